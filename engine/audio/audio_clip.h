#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace eng {

// A sound file (WAV or Ogg Vorbis) under assets/. Clips are loaded once per process
// and shared until a live reload reads them again (a changed file then gives a new
// clip); the samples themselves are decoded by the device that plays them.
class AudioClip {
 public:
  // PATH lies under assets/, such as "sound/shot.wav". Throws DataError naming the
  // file when it is missing, unreadable, or not a WAV or Ogg Vorbis sound.
  static std::shared_ptr<const AudioClip> Load(const std::string& path);

  // What the file was when the clip was read (its time of last change and its size):
  // the same text for the same contents, so a device decodes a file again only once
  // it has changed.
  const std::string& Version() const { return version_; }

  // The path as given to Load.
  const std::string& Path() const { return path_; }
  // Where the file was read from.
  const std::filesystem::path& File() const { return file_; }
  // Seconds of sound in one pass through the clip.
  double Length() const { return length_; }

 private:
  AudioClip(std::string path, std::filesystem::path file, std::string version, double length)
      : path_(std::move(path)), file_(std::move(file)), version_(std::move(version)), length_(length) {}

  std::string path_;
  std::filesystem::path file_;
  std::string version_;
  double length_;
};

}  // namespace eng
