#pragma once
#include <SDL.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/lru_cache.h"
#include "engine/render/raster_disk_cache.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/texture.h"

namespace eng {

// Textures of image files for one renderer, loaded on first use and kept under a
// memory budget. A path is absolute or relative to the asset root ("art/sub.svg").
//
// SVGs must declare their size (width and height, or a viewBox). They are rasterised
// at the size they are drawn, rounded up to a step (multiples of 8 px below 64, then
// four steps per doubling) so that a zoom does not rasterise every frame, and capped
// at MaxRasterSize on the long side. The texture keeps the SVG's own aspect ratio
// whatever size is asked; draw it stretched to the size wanted.
//
// A file that is missing or cannot be read logs one error naming it and draws as a
// magenta checker. Loaders that must fail at scene load use Probe or Check.
//
// Sprites (GetRegion) are packed into a few atlas textures, so that the draws of many
// sprites share one texture and SDL batches them; their rasters are also capped at
// the renderer's output size, as nothing needs more pixels than the screen has.
// Rasters come from a disk cache when one is set (RasterDiskCache), and a frame's
// worth of them can be made at once on worker threads (BeginPreparing).
//
// Returned references and regions stay valid until the next call on the cache (a
// later load may evict them) or until the textures are dropped: use them at once, do
// not keep them.
class TextureCache {
 public:
  static constexpr std::size_t kDefaultBudgetBytes = std::size_t{256} << 20;
  static constexpr int kDefaultMaxRasterSize = 2048;

  explicit TextureCache(SDL_Renderer* renderer);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Drops every texture and creates new ones on RENDERER from now on.
  void SetRenderer(SDL_Renderer* renderer);
  // Drops every texture (they are made again on use); what is known of the files stays.
  void DropTextures();
  // Drops every texture and what is known of the files: images are read from their
  // files again on use (a live reload). Not while preparing.
  void ForgetFiles();

  // The SVG at PATH rasterised for drawing at WIDTHPX × HEIGHTPX screen pixels.
  // A size of 0 follows the other one through the SVG's aspect ratio; both 0 is the
  // SVG's own size.
  const Texture& GetSvg(const std::string& path, float widthPx = 0, float heightPx = 0);
  // A bitmap image (PNG) at its own size.
  const Texture& GetImage(const std::string& path);
  // GetSvg for a path ending in .svg, GetImage (size ignored) for anything else.
  const Texture& Get(const std::string& path, float widthPx = 0, float heightPx = 0);

  // The image at PATH for drawing at WIDTHPX × HEIGHTPX (sized as Get, and at most the
  // output's long side), as a region of an atlas page; the whole fallback texture
  // when the file cannot be drawn. While preparing, an image not made yet gives an
  // empty region and is made by FinishPreparing. A new size of an image that has
  // another one (a zoom) is made on a worker thread while the other size stands in,
  // so that no frame waits for the rasteriser; an image of no size yet is made at once
  // (or see SetNewImagesInBackground).
  TextureRegion GetRegion(const std::string& path, float widthPx = 0, float heightPx = 0);
  // What one caller asked for last and got: the same request again takes the region
  // from here without the lookups (a sprite asks every frame), until the regions are
  // dropped. A stand-in, or an image still being made, is asked for again. Kept by
  // the caller, one per place that asks.
  struct RegionMemo {
    const TextureCache* cache = nullptr;
    std::uint64_t generation = 0;
    std::string path;
    bool svg = false;
    Vec2 natural;
    int cap = 0;
    int longSide = 0;
    TextureRegion region;
  };
  TextureRegion GetRegion(const std::string& path, float widthPx, float heightPx, RegionMemo& memo);
  // On: an image of no size yet is made on a worker thread too, and draws as nothing
  // until it is ready, so that no frame waits for the rasteriser (window runs, where a
  // creature seen for the first time would otherwise stall a frame). Off (the default):
  // it is made at once, and every frame shows all it asks for (pictures, tests).
  void SetNewImagesInBackground(bool on) { newInBackground_ = on; }
  // Off: every region is a texture of its own, as Get makes them (to compare the two).
  void SetAtlasEnabled(bool on);
  bool AtlasEnabled() const { return atlasEnabled_; }
  int AtlasPageCount() const { return atlas_ ? atlas_->PageCount() : 0; }

  // Between these two, GetRegion only notes the images it lacks; FinishPreparing then
  // rasterises them all on worker threads and adds them in the order they were asked,
  // and drops what the disk cache read ahead that none of them took.
  void BeginPreparing();
  void FinishPreparing();
  // Waits for the sizes being made on workers and adds them, and for the disk cache's
  // writes (tests, shut-down).
  void FinishBackgroundWork();
  // Rasters are read from, and written to, this cache (null: none).
  void SetDiskCache(std::shared_ptr<const RasterDiskCache> disk) {
    FinishBackgroundWork();
    disk_ = std::move(disk);
  }
  // Rasters made by the rasteriser, not the disk cache, since the cache was made.
  int RasterisedCount() const { return rasterised_; }
  // The SVG rasters the last FinishPreparing made or read, in the order asked (the
  // disk cache's list of a first frame).
  const std::vector<RasterDiskCache::Wanted>& PreparedRasters() const { return prepared_; }

  // The image's own size in pixels (an SVG's width and height, or its viewBox). A file
  // that cannot be read gives the fallback's size, after its one logged error.
  Vec2 NaturalSize(const std::string& path);

  // Why PATH cannot be drawn, or nothing when it can. Logs nothing.
  std::optional<std::string> Probe(const std::string& path);
  // Throws DataError(FILE, PLACE, ...) naming PATH when Probe finds it unusable.
  void Check(const std::string& path, const std::string& file, const std::string& place);

  // The magenta checker drawn for images that cannot be read.
  const Texture& Fallback();

  void SetBudgetBytes(std::size_t bytes) { textures_.SetBudget(bytes); }
  void SetMaxRasterSize(int px);
  int MaxRasterSize() const { return maxRaster_; }
  std::size_t TextureCount() const { return textures_.Count(); }
  std::size_t Bytes() const { return textures_.Bytes(); }

 private:
  struct Source {
    std::string error;  // empty when the file is usable
    bool errorLogged = false;
    bool svg = false;
    std::string svgText;
    Vec2 natural;
  };
  struct Key {
    std::string path;
    int longSide;  // 0 for bitmaps
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };

  struct Pending {
    Key key;
    const Source* source;
    SDL_Surface* surface = nullptr;
    std::string error;
    bool storeLater = false;
  };
  // A raster still to be written to the disk cache; the writer frees it.
  struct Unstored {
    std::string svgText;
    int request;
    SDL_Surface* surface;
  };
  struct Job {
    Key key;
    std::future<Pending> result;
  };

  Source& SourceFor(const std::string& path);
  Source LoadSource(const std::string& path) const;
  void LogOnce(Source& source, const std::string& path, const std::string& error);
  const Texture& Failed(Source& source, const std::string& path, const std::string& error);
  // GetRegion; LASTING says whether the answer stands until the regions are dropped.
  TextureRegion FindRegion(const std::string& path, float widthPx, float heightPx, bool& lasting);
  // MaxRasterSize within the renderer's texture limits, kept: every sprite asks for it
  // every frame, and it changes only with the renderer or the size.
  int RasterCap() const;
  int ComputeRasterCap() const;
  // RasterCap, and for atlas regions at most the output's long side.
  int RegionCap() const;
  int RasterLongSide(const Source& source, float widthPx, float heightPx, int cap) const;
  // The raster's long side for an image of NATURAL size drawn at WIDTHPX × HEIGHTPX.
  static int LongSide(Vec2 natural, float widthPx, float heightPx, int cap);
  // A new raster of SOURCE (from the disk cache when it has one), or null with ERROR.
  // Touches nothing of the cache but the counter: safe on worker threads. With
  // STORELATER a new raster is not written to the disk cache; *STORELATER says whether
  // it should be.
  SDL_Surface* MakeRaster(const Source& source, const std::string& path, int longSide, std::string& error,
                          bool* storeLater = nullptr);
  // Frees SURFACE unless KEEPSURFACE.
  TextureRegion AddRegion(const Key& key, Source& source, SDL_Surface* surface, const std::string& error,
                          bool keepSurface = false);
  void FinishStoring();
  // Adds what the workers have finished; WAIT: all of it.
  void CollectJobs(bool wait);
  // Another size of PATH already made, or nothing.
  std::optional<TextureRegion> OtherSize(const std::string& path) const;

  SDL_Renderer* renderer_;
  int maxRaster_ = kDefaultMaxRasterSize;
  int rasterCap_ = kDefaultMaxRasterSize;
  bool atlasEnabled_ = true;
  bool preparing_ = false;
  bool newInBackground_ = false;
  std::unique_ptr<SpriteAtlas> atlas_;
  std::unordered_map<Key, TextureRegion, KeyHash> regions_;
  std::vector<Pending> pending_;
  std::vector<RasterDiskCache::Wanted> prepared_;
  std::vector<Job> jobs_;
  std::vector<std::future<void>> storing_;
  std::shared_ptr<const RasterDiskCache> disk_;
  std::atomic<int> rasterised_{0};
  // Changes whenever regions are dropped: RegionMemo's check.
  std::uint64_t generation_;
  // SDL shares one pixel format among its surfaces, counted, and frees it with the
  // last: held here, workers making surfaces never free it under another's feet.
  SDL_PixelFormat* rasterFormat_;
  std::unordered_map<std::string, Source> sources_;
  LruCache<Key, Texture, KeyHash> textures_{kDefaultBudgetBytes};
  std::optional<Texture> fallback_;
};

}  // namespace eng
