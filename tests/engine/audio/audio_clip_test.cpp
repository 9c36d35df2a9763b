/*
 * Checks that a clip's length is worked out from the sound file itself, that clips are shared per
 * file, and that unreadable files end in a DataError. The fixture points the asset root at a
 * temporary folder, so a test writes bytes there and then loads them by relative path. WAV and Ogg
 * inputs are built in memory by the sound_files helpers, and one real encoded tone is compared
 * with what SDL_mixer decodes. The reload test drives LiveReload through both of its endings,
 * release after success and restore after a failure.
 */
#include "engine/audio/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "engine/audio/mixer_audio_device.h"
#include "engine/data/asset_path.h"
#include "engine/data/data_error.h"
#include "engine/data/live_reload.h"
#include "support/temp_dir.h"
#include "sound_files.h"

using namespace eng;
using namespace sound_files;

namespace {

// Made once with libvorbisenc: a 440 Hz tone, mono, 8000 Hz, 2600 sample frames.
const std::filesystem::path kTone = std::filesystem::path(__FILE__).parent_path() / "tone.ogg";
// 2600 / 8000 gives 0.325 s, the length the loader has to find in the encoded file.
constexpr double kToneLength = 2600.0 / 8000.0;

class AudioClipTest : public ::testing::Test {
 protected:
  // The asset root is global to the process, so the old one is kept here and put back in TearDown,
  // before the temporary folder is deleted with the fixture.
  void SetUp() override {
    oldRoot_ = AssetRoot();
    SetAssetRoot(dir_.path());
  }
  void TearDown() override { SetAssetRoot(oldRoot_); }

  void Write(const std::string& path, const std::string& bytes) { WriteFile(dir_.path() / path, bytes); }

  // The message of the DataError that loading PATH throws, or "" when it loads.
  std::string LoadError(const std::string& path) {
    // Only DataError is caught; an exception of another type escapes and fails the test that
    // called this.
    try {
      AudioClip::Load(path);
    } catch (const DataError& e) {
      // The error carries the full normalized path under the asset root, while the callers look
      // for the relative path in its message.
      EXPECT_EQ(e.file(), (dir_.path() / path).lexically_normal().string()) << e.what();
      return e.what();
    }
    return "";
  }

  TempDir dir_;
  std::filesystem::path oldRoot_;
};

TEST_F(AudioClipTest, WavLengthComesFromItsFramesWhateverTheSampleFormat) {
  struct Case {
    int rate, channels, bits, frames, format;
  };
  const Case cases[] = {
      {11025, 1, 8, 5513, 1},   // unsigned bytes
      {44100, 2, 16, 22050, 1},  // the usual CD layout
      {22050, 2, 24, 7350, 1},   // SDL widens 24-bit samples to 32 while loading
      {48000, 1, 32, 12000, 3},  // float
      {8000, 6, 16, 80, 1},      // many channels, a few milliseconds
  };
  for (const Case& c : cases) {
    // Bits and channels together make each case's name unique. Clips are remembered by file, so a
    // repeated name would hand back an earlier case's clip.
    const std::string path = "sound/" + std::to_string(c.bits) + "_" + std::to_string(c.channels) + ".wav";
    Write(path, Wav(c.rate, c.channels, c.bits, c.frames, c.format));
    auto clip = AudioClip::Load(path);
    // Frames are counted per channel set: the six-channel case has 80 frames at 8000 Hz, so 0.01
    // s, however many samples that makes.
    EXPECT_DOUBLE_EQ(clip->Length(), double(c.frames) / c.rate) << path;
    EXPECT_EQ(clip->Path(), path);
    EXPECT_EQ(clip->File(), dir_.path() / path);
  }
}

TEST_F(AudioClipTest, UpperCaseExtensionsAreSounds) {
  Write("sound/LOUD.WAV", Wav(8000, 1, 16, 4000));
  EXPECT_DOUBLE_EQ(AudioClip::Load("sound/LOUD.WAV")->Length(), 0.5);
}

TEST_F(AudioClipTest, OneClipPerFileIsShared) {
  Write("sound/shot.wav", Wav(8000, 1, 16, 800));
  auto first = AudioClip::Load("sound/shot.wav");
  EXPECT_EQ(AudioClip::Load("sound/shot.wav"), first);
  // Another spelling of the same path has to lead to the same clip, not to a second copy.
  EXPECT_EQ(AudioClip::Load("sound/../sound/shot.wav"), first);
  // Once loaded the clip stays: the game never re-reads an asset.
  std::filesystem::remove(dir_.path() / "sound/shot.wav");
  EXPECT_EQ(AudioClip::Load("sound/shot.wav"), first);
}

TEST_F(AudioClipTest, EncodedOggLengthMatchesWhatTheMixerDecodes) {
  std::filesystem::copy_file(kTone, dir_.path() / "tone.ogg");
  auto clip = AudioClip::Load("tone.ogg");
  EXPECT_DOUBLE_EQ(clip->Length(), kToneLength);

  std::string why;
  // The mixer must be open before Mix_LoadWAV, which converts the sound to the output's own rate,
  // format and channels.
  auto mixer = MixerAudioDevice::Open(why);
  ASSERT_TRUE(mixer) << why;
  Mix_Chunk* chunk = Mix_LoadWAV(clip->File().string().c_str());
  ASSERT_TRUE(chunk) << Mix_GetError();
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  // Bytes divided by the bytes of one frame give frames, and those divided by the rate give
  // seconds. With 16-bit stereo output a frame is 4 bytes. At 44100 Hz the tone would need 14332.5
  // frames, which is why the check below allows a difference of two.
  const double decoded = double(chunk->alen) / (SDL_AUDIO_BITSIZE(format) / 8 * channels) / rate;
  Mix_FreeChunk(chunk);
  // Resampling to the output rate rounds to whole frames.
  EXPECT_NEAR(decoded, clip->Length(), 2.0 / rate);
}

TEST_F(AudioClipTest, OggLengthIsTheLastGranuleOfEachVorbisStream) {
  const std::string header = OggPage(kFirst, 0, 7, 0, VorbisId(2, 22050)) + OggPage(0, 0, 7, 1, "comment+setup");
  // Audio over several pages, one of them carrying only a packet's middle (granule -1).
  Write("multi.ogg", header + OggPage(0, 4096, 7, 2, std::string(600, 'a')) + OggPage(0, -1, 7, 3, "b") +
                         OggPage(kContinued, 9000, 7, 4, "c") + OggPage(kLast, 11025, 7, 5, "d"));
  // The last granule counts, 11025 / 22050 = 0.5 s; the -1 page in the middle marks no position
  // and must not disturb it.
  EXPECT_DOUBLE_EQ(AudioClip::Load("multi.ogg")->Length(), 0.5);

  // A chained file plays its streams one after another.
  Write("chain.ogg", OggPage(kFirst, 0, 1, 0, VorbisId(1, 8000)) + OggPage(kLast, 4000, 1, 1, "a") +
                         OggPage(kFirst, 0, 2, 0, VorbisId(1, 16000)) + OggPage(kLast, 4000, 2, 1, "b"));
  // Each stream is measured at its own rate before adding: 4000 / 8000 + 4000 / 16000 = 0.5 +
  // 0.25.
  EXPECT_DOUBLE_EQ(AudioClip::Load("chain.ogg")->Length(), 0.75);

  // Pages of another codec interleaved with the Vorbis stream do not count.
  const std::string theora = "\x80theora" + std::string(40, 't');
  Write("muxed.ogg", OggPage(kFirst, 0, 1, 0, VorbisId(1, 8000)) + OggPage(kFirst, 0, 9, 0, theora) +
                         OggPage(0, 99999, 9, 1, "frame") + OggPage(kLast, 2000, 1, 1, "a") +
                         OggPage(kLast, 123456, 9, 2, "frame"));
  // Stream 9 ends the file with granule 123456, yet only stream 1 counts: 2000 / 8000 = 0.25 s.
  EXPECT_DOUBLE_EQ(AudioClip::Load("muxed.ogg")->Length(), 0.25);
}

TEST_F(AudioClipTest, BadSoundFilesAreDataErrorsNamingTheFile) {
  const std::string vorbis = OggPage(kFirst, 0, 3, 0, VorbisId(1, 8000));
  // The whole tone is read as binary so that a case can drop its last 10 bytes and leave the final
  // page incomplete.
  const std::string tone = [] {
    std::ifstream in(kTone, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  struct Case {
    std::string path;
    std::string bytes;  // not written when empty
    std::string expected;
  };
  const Case cases[] = {
      {"sound/missing.wav", "", "does not exist"},
      {"sound/missing.ogg", "", "does not exist"},
      {"sound/shot.mp3", "ID3", "expected a .wav or .ogg sound file"},
      {"sound/noext", "RIFF", "expected a .wav or .ogg sound file"},
      {"sound/text.wav", "just some text, not a sound", "expected a WAV sound"},
      {"sound/cut.wav", Wav(8000, 1, 16, 100).substr(0, 30), "expected a WAV sound"},
      {"sound/wav.ogg", Wav(8000, 1, 16, 100), "expected an Ogg page"},
      {"sound/short.ogg", "OggS", "cut short"},
      {"sound/cut.ogg", tone.substr(0, tone.size() - 10), "cut short"},
      {"sound/opus.ogg", OggPage(kFirst, 0, 3, 0, "OpusHead" + std::string(11, '\1')) + OggPage(kLast, 960, 3, 1, "x"),
       "expected an Ogg Vorbis stream"},
      {"sound/headers.ogg", vorbis + OggPage(0, 0, 3, 1, "comment+setup"), "expected Vorbis audio"},
      {"sound/norate.ogg", OggPage(kFirst, 0, 3, 0, VorbisId(1, 0)) + OggPage(kLast, 100, 3, 1, "a"),
       "channels and a sample rate"},
      {"sound/twice.ogg", vorbis + vorbis + OggPage(kLast, 100, 3, 1, "a"), "one first page per Ogg stream"},
  };
  for (const Case& c : cases) {
    // An empty entry leaves the file absent, which is what the two missing-file cases need.
    if (!c.bytes.empty()) Write(c.path, c.bytes);
    const std::string message = LoadError(c.path);
    EXPECT_NE(message.find(c.path), std::string::npos) << message;
    EXPECT_NE(message.find(c.expected), std::string::npos) << c.path << ": " << message;
  }
}

// A live reload reads a changed sound again and keeps an unchanged one; a broken one
// stops the reload and the clips from before come back.
TEST_F(AudioClipTest, ALiveReloadReadsChangedSoundsAgain) {
  Write("sound/shot.wav", Wav(8000, 1, 16, 800));
  Write("sound/hum.wav", Wav(8000, 1, 16, 4000));
  const auto shot = AudioClip::Load("sound/shot.wav");
  const auto hum = AudioClip::Load("sound/hum.wav");
  Write("sound/shot.wav", Wav(8000, 1, 16, 2000));

  // The three steps go in this order. When LoadAgainAll throws, RestoreAll takes the place of
  // ReleaseAll, as in the second half of this test.
  LiveReload::SetAsideAll();
  LiveReload::LoadAgainAll();
  LiveReload::ReleaseAll();
  const auto newShot = AudioClip::Load("sound/shot.wav");
  EXPECT_NE(newShot, shot);
  EXPECT_DOUBLE_EQ(newShot->Length(), 0.25);
  EXPECT_NE(newShot->Version(), shot->Version()) << "a device decodes it again";
  EXPECT_DOUBLE_EQ(shot->Length(), 0.1) << "the old clip stays whole for whoever still holds it";
  // Versions are compared here, not pointers: what matters is that the content counts as the same
  // sound.
  EXPECT_EQ(AudioClip::Load("sound/hum.wav")->Version(), hum->Version()) << "an unchanged file is the same sound";

  Write("sound/shot.wav", "RIFF, but nothing after it");
  LiveReload::SetAsideAll();
  // The broken file is reported by the reload itself, while the earlier clips are still set aside
  // and can be brought back.
  EXPECT_THROW(LiveReload::LoadAgainAll(), DataError);
  LiveReload::RestoreAll();
  // The clip that returns is the one from the successful reload, not the very first one.
  EXPECT_EQ(AudioClip::Load("sound/shot.wav"), newShot) << "the reload failed: the clip from before stays";
}

TEST_F(AudioClipTest, AFailedLoadIsNotRemembered) {
  // The file does not exist yet, so this load fails; the next one has to look at the disk again
  // instead of repeating the failure.
  EXPECT_NE(LoadError("sound/later.wav"), "");
  Write("sound/later.wav", Wav(8000, 1, 16, 2000));
  EXPECT_DOUBLE_EQ(AudioClip::Load("sound/later.wav")->Length(), 0.25);
}

}  // namespace
