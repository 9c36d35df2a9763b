#include "engine/render/raster_disk_cache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/render/render_device.h"
#include "engine/render/render_test_util.h"
#include "support/temp_dir.h"

using namespace eng;
using namespace render_test;

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

class DiskCaching : public ::testing::Test {
 protected:
  void SetUp() override {
    svg = WriteFile(dir.path() / "art" / "quadrants.svg", kQuadrantsSvg);
    disk = std::make_shared<RasterDiskCache>(dir.path() / "cache");
  }
  // A fresh start: a new device and texture cache on the same disk cache, drawing
  // the sprite once. Returns how many rasters it had to make.
  int Start(const std::string& file = {}) {
    device = RenderDevice::OpenOffscreen(64, 64);
    device->Textures().SetDiskCache(disk);
    device->Clear({0, 0, 0, 1});
    device->DrawRegion(device->Textures().GetRegion(file.empty() ? svg : file, 40, 40), {32, 32}, {40, 40});
    return device->Textures().RasterisedCount();
  }
  bool ShowsQuadrants() {
    PixelBuffer p = device->ReadPixels();
    return Near(p.At(22, 22), kRed) && Near(p.At(42, 22), kBlue) && Near(p.At(22, 42), kGreen) &&
           Near(p.At(42, 42), kYellow);
  }
  fs::path Entry() const { return disk->EntryPath(ReadAll(svg), 40); }

  TempDir dir;
  std::string svg;
  std::shared_ptr<RasterDiskCache> disk;
  std::unique_ptr<RenderDevice> device;
};

TEST_F(DiskCaching, ASecondStartReadsTheRasterInsteadOfMakingIt) {
  EXPECT_EQ(Start(), 1);
  EXPECT_TRUE(ShowsQuadrants());
  ASSERT_TRUE(fs::exists(Entry()));
  EXPECT_EQ(Entry().parent_path(), dir.path() / "cache");
  EXPECT_EQ(Start(), 0);
  EXPECT_TRUE(ShowsQuadrants());
  // Only the entry is left behind: no temporary files.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "cache"), fs::directory_iterator()), 1);
}

TEST_F(DiskCaching, ADamagedEntryIsMadeAnewAndNeverDrawn) {
  using Damage = std::function<std::string(std::string)>;
  struct Case {
    const char* name;
    Damage damage;
  };
  const std::size_t header = 56;
  const Case cases[] = {
      {"empty", [](std::string) { return std::string(); }},
      {"cut short", [](std::string b) { return b.substr(0, b.size() / 2); }},
      {"header only", [&](std::string b) { return b.substr(0, header); }},
      {"a pixel changed", [](std::string b) { return b.replace(b.size() - 100, 1, 1, '\x5a'); }},
      {"longer", [](std::string b) { return b + "x"; }},
      {"another magic", [](std::string b) { return b.replace(0, 1, 1, 'X'); }},
      {"a size changed", [](std::string b) { return b.replace(16, 1, 1, '\x29'); }},
      {"a huge size", [](std::string b) { return b.replace(19, 1, 1, '\x7f').replace(23, 1, 1, '\x7f'); }},
      {"junk", [](std::string) { return std::string(4000, '\xff'); }},
  };
  ASSERT_EQ(Start(), 1);
  const std::string good = ReadAll(Entry());
  ASSERT_GT(good.size(), header + 40 * 40 * 4 - 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAll(Entry(), c.damage(good));
    EXPECT_EQ(disk->Load(ReadAll(svg), 40), nullptr);
    EXPECT_EQ(Start(), 1) << "rasterised again";
    EXPECT_TRUE(ShowsQuadrants());
    EXPECT_EQ(ReadAll(Entry()), good) << "and the entry written anew";
    EXPECT_EQ(Start(), 0);
  }
}

TEST_F(DiskCaching, AnEntryOfOtherArtIsNotTaken) {
  ASSERT_EQ(Start(), 1);
  // A changed file is other content: a new raster, whatever stays on disk.
  std::string green = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">
<rect x="0" y="0" width="40" height="40" fill="#00ff00"/></svg>)";
  std::string other = WriteFile(dir.path() / "art" / "green.svg", green);
  fs::path greenEntry = disk->EntryPath(green, 40);
  EXPECT_NE(greenEntry, Entry());
  // Even under the other art's name, the quadrants' entry says whose it is.
  fs::copy_file(Entry(), greenEntry);
  EXPECT_EQ(Start(other), 1);
  EXPECT_TRUE(Near(device->ReadPixels().At(22, 22), kGreen));
  EXPECT_EQ(Start(other), 0);
  EXPECT_TRUE(Near(device->ReadPixels().At(42, 42), kGreen));
  // Another size is another entry.
  EXPECT_NE(disk->EntryPath(green, 48), greenEntry);
}

TEST_F(DiskCaching, AFolderThatCannotBeWrittenOnlyCostsTheCache) {
  WriteAll(dir.path() / "blocked", "a file where the folder should be");
  disk = std::make_shared<RasterDiskCache>(dir.path() / "blocked" / "cache");
  EXPECT_EQ(Start(), 1);
  EXPECT_TRUE(ShowsQuadrants());
  EXPECT_EQ(Start(), 1);
  EXPECT_TRUE(ShowsQuadrants());
}

// As the start's workers and the writer after a frame do (./run tsan watches it):
// each thread stores rasters in the rasteriser's format and reads them back, all of
// them also storing one entry in common.
TEST_F(DiskCaching, ThreadsStoreAndLoadAtOnce) {
  // As the texture cache does: the rasteriser's format stays held meanwhile.
  SDL_PixelFormat* held = SDL_AllocFormat(SDL_PIXELFORMAT_RGBA32);
  constexpr int kThreads = 8, kRounds = 12, kSide = 16;
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int r = 0; r < kRounds; ++r) {
        SDL_Surface* raster = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
        const Uint32 colour = SDL_MapRGBA(raster->format, static_cast<Uint8>(t * 30), static_cast<Uint8>(r * 20), 7, 255);
        SDL_FillRect(raster, nullptr, colour);
        const std::string own = "<svg thread='" + std::to_string(t) + "' round='" + std::to_string(r) + "'/>";
        if (!disk->Store(own, kSide, raster) || !disk->Store("<svg shared/>", kSide, raster)) ++wrong;
        SDL_FreeSurface(raster);
        SDL_Surface* back = disk->Load(own, kSide);
        Uint8 red = 0, green = 0, blue = 0, alpha = 0;
        if (back) SDL_GetRGBA(*static_cast<Uint32*>(back->pixels), back->format, &red, &green, &blue, &alpha);
        if (!back || red != t * 30 || green != r * 20 || blue != 7) ++wrong;
        SDL_FreeSurface(back);
        if (SDL_Surface* shared = disk->Load("<svg shared/>", kSide))
          SDL_FreeSurface(shared);
        else
          ++wrong;
      }
    });
  for (std::thread& t : threads) t.join();
  SDL_FreeFormat(held);
  EXPECT_EQ(wrong.load(), 0);
}

TEST(RasterDiskCacheFolder, FollowsTheUsersCacheFolder) {
  const char* savedXdg = std::getenv("XDG_CACHE_HOME");
  std::string saved = savedXdg ? savedXdg : "";
  setenv("XDG_CACHE_HOME", "/tmp/xdg-cache", 1);
  EXPECT_EQ(RasterDiskCache::UserFolder(), fs::path("/tmp/xdg-cache/SheepStudio/Sheep/sprites"));
  unsetenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  if (home && *home) {
    EXPECT_EQ(RasterDiskCache::UserFolder(), fs::path(home) / ".cache/SheepStudio/Sheep/sprites");
  }
  if (savedXdg) setenv("XDG_CACHE_HOME", saved.c_str(), 1);
}

}  // namespace

// What a prepared first frame rasterised is listed for the next start, which reads it
// ahead: from memory, as long as the art is what it was.
TEST_F(DiskCaching, AFirstFrameIsReadAheadByTheNextStartOfItsScene) {
  device = RenderDevice::OpenOffscreen(64, 64);
  device->Textures().SetDiskCache(disk);
  device->Textures().BeginPreparing();
  device->Textures().GetRegion(svg, 40, 40);
  device->Textures().FinishPreparing();
  // The prepared frame writes its new rasters after it has them.
  device->Textures().FinishBackgroundWork();
  ASSERT_TRUE(fs::exists(Entry()));
  const std::vector<RasterDiskCache::Wanted> wanted{{svg, 40}};
  ASSERT_EQ(device->Textures().PreparedRasters(), wanted);
  ASSERT_TRUE(disk->RememberFirstFrame("Dive", wanted));
  EXPECT_EQ(disk->FirstFrame("Dive"), wanted);
  EXPECT_TRUE(disk->FirstFrame("Dive2").empty());
  EXPECT_TRUE(disk->FirstFrame("Di/ve").empty()) << "a name of its own, whatever its characters";

  ASSERT_EQ(disk->ReadAhead("Dive"), 1);
  fs::remove(Entry());
  EXPECT_EQ(Start(), 0) << "taken from memory, not the disk";
  EXPECT_TRUE(ShowsQuadrants());
  EXPECT_EQ(Start(), 1) << "and taken once";

  // Art changed after the read-ahead is drawn as it is now.
  ASSERT_EQ(disk->ReadAhead("Dive"), 1);
  std::string green = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">
<rect x="0" y="0" width="40" height="40" fill="#00ff00"/></svg>)";
  WriteAll(svg, green);
  EXPECT_EQ(Start(), 1);
  EXPECT_TRUE(Near(device->ReadPixels().At(42, 42), kGreen));
  disk->DropReadAhead();
}

TEST_F(DiskCaching, ADamagedFirstFrameListReadsNothingAhead) {
  ASSERT_EQ(Start(), 1);
  ASSERT_TRUE(disk->RememberFirstFrame("Dive", {{svg, 40}}));
  fs::path list;
  for (const auto& entry : fs::directory_iterator(dir.path() / "cache"))
    if (entry.path().extension() == ".list") list = entry.path();
  ASSERT_FALSE(list.empty());
  const std::string good = ReadAll(list);
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"another header", "sheep first frame 0\n40 " + svg + "\n"},
      {"no size", "sheep first frame 1\n" + svg + "\n"},
      {"a size of 0", "sheep first frame 1\n0 " + svg + "\n"},
      {"a huge size", "sheep first frame 1\n99999999 " + svg + "\n"},
      {"no path", "sheep first frame 1\n40 \n"},
      {"junk", std::string(300, '\xff')},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    WriteAll(list, text);
    EXPECT_TRUE(disk->FirstFrame("Dive").empty());
    EXPECT_EQ(disk->ReadAhead("Dive"), 0);
  }
  // A list naming a file that is gone, or a raster never stored, reads nothing either.
  WriteAll(list, "sheep first frame 1\n40 " + (dir.path() / "gone.svg").string() + "\n48 " + svg + "\n");
  EXPECT_EQ(disk->FirstFrame("Dive").size(), 2u);
  EXPECT_EQ(disk->ReadAhead("Dive"), 0);
  WriteAll(list, good);
  EXPECT_EQ(disk->ReadAhead("Dive"), 1);
}
