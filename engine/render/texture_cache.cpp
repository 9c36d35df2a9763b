/*
 * Turns image paths into textures or atlas regions, rasterising SVGs near the size they are drawn
 * at. A path is first loaded into a Source that is kept with its size or its error; MakeRaster
 * then produces the pixels, possibly on a worker, and the upload stays on the calling thread.
 * GetSvg and GetImage serve whole textures, while GetRegion packs into an atlas and may answer
 * with another size or an empty region while work is under way. Between BeginPreparing and
 * FinishPreparing missing regions are noted, then rasterised together. A change of generation_
 * tells memos that their regions are gone.
 */
#include "engine/render/texture_cache.h"
#include "engine/core/check.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string_view>
#include <thread>

#include "engine/core/log.h"
#include "engine/data/asset_path.h"
#include "engine/data/data_error.h"

namespace eng {
namespace {

constexpr int kFallbackSize = 16;
constexpr int kMinRaster = 8;

std::filesystem::path Resolve(const std::string& path) {
  std::filesystem::path p(path);
  return p.is_absolute() ? p : AssetPath(path);
}

bool EndsWithSvg(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold in a non-ASCII path.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".svg";
}

// A length attribute in CSS pixels (96 per inch); nothing for percentages or junk.
std::optional<float> ParseLength(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  float value = std::strtof(begin, &end);
  // Written as a negation so that NaN is refused along with zero and negative lengths.
  if (end == begin || !(value > 0)) return std::nullopt;
  std::string unit(end);
  unit.erase(std::remove_if(unit.begin(), unit.end(), [](unsigned char c) { return std::isspace(c); }), unit.end());
  if (unit.empty() || unit == "px") return value;
  // An inch is 96 px and 72 pt, so "36pt" gives 36 * 96 / 72 = 48. Units that depend on context,
  // such as "em" or "%", reach the end and give nothing.
  if (unit == "pt") return value * 96.0f / 72.0f;
  if (unit == "pc") return value * 16.0f;
  if (unit == "mm") return value * 96.0f / 25.4f;
  if (unit == "cm") return value * 96.0f / 2.54f;
  if (unit == "in") return value * 96.0f;
  return std::nullopt;
}

// Compiled once: building a std::regex costs far more than matching a tag.
const std::regex& AttributePattern(const char* name) {
  auto make = [](const char* n) {
    // The name must follow whitespace or the start of the tag, which keeps "width" from matching
    // inside "stroke-width".
    return std::regex(std::string(R"((?:^|\s))") + n + R"(\s*=\s*["']([^"']*)["'])");
  };
  static const std::regex width = make("width"), height = make("height"), viewBox = make("viewBox");
  std::string_view n(name);
  SHEEP_CHECK((n == "width" || n == "height" || n == "viewBox"), "an SVG attribute the cache reads");
  return n == "width" ? width : n == "height" ? height : viewBox;
}

std::optional<std::string> Attribute(const std::string& tag, const char* name) {
  std::smatch match;
  if (!std::regex_search(tag, match, AttributePattern(name))) return std::nullopt;
  return match[1].str();
}

// The size the root <svg> element declares, from width and height, or the viewBox
// for what they leave out. Nothing when it declares neither.
std::optional<Vec2> DeclaredSvgSize(const std::string& text) {
  std::size_t open = text.find("<svg");
  if (open == std::string::npos) return std::nullopt;
  std::size_t close = text.find('>', open);
  if (close == std::string::npos) return std::nullopt;
  std::string tag = text.substr(open + 4, close - open - 4);

  std::optional<float> w, h;
  if (auto a = Attribute(tag, "width")) w = ParseLength(*a);
  if (auto a = Attribute(tag, "height")) h = ParseLength(*a);
  std::optional<Vec2> box;
  if (auto a = Attribute(tag, "viewBox")) {
    std::string list = *a;
    // A viewBox may separate its numbers by commas or spaces; turning commas into spaces lets the
    // stream read both forms.
    std::replace(list.begin(), list.end(), ',', ' ');
    std::istringstream in(list);
    float x, y, bw, bh;
    if (in >> x >> y >> bw >> bh && bw > 0 && bh > 0) box = Vec2{bw, bh};
  }
  if (w && h) return Vec2{*w, *h};
  if (!box) return std::nullopt;
  // The missing side follows the aspect of the viewBox: width 200 with a viewBox of 100 by 50
  // gives a height of 200 * 50 / 100 = 100.
  if (w) return Vec2{*w, *w * box->y / box->x};
  if (h) return Vec2{*h * box->x / box->y, *h};
  return box;
}

// Rounds up to a multiple of 8 below 64 px, and to one of four steps per doubling above.
int Quantise(int px) {
  // Coarse steps let nearby sizes share one raster, so a sprite that grows slowly does not need a
  // new one for each pixel. For 100 the power of two is 64 and the step 16, which gives 112; for
  // 20 the step is held at 8, which gives 24.
  if (px <= kMinRaster) return kMinRaster;
  int pow2 = 1;
  while (pow2 * 2 <= px) pow2 *= 2;
  int step = std::max(kMinRaster, pow2 / 4);
  return (px + step - 1) / step * step;
}

// One count for every cache, so that a memo of a cache gone never matches another
// that happens to take its place in memory.
std::uint64_t NextGeneration() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

static_assert(RasterDiskCache::kFormat == SpriteAtlas::kFormat, "rasters read from disk go into the atlas as they are");

// The stream reads straight from TEXT without a copy, so TEXT must outlive the call. The SVG
// loader leaves the stream open, hence the explicit close. The surface belongs to the caller; null
// means failure.
SDL_Surface* RasteriseSvg(const std::string& text, int width, int height) {
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  if (!rw) return nullptr;
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
  SDL_RWclose(rw);
  return surface;
}

}  // namespace

std::size_t TextureCache::KeyHash::operator()(const Key& k) const {
  return std::hash<std::string>()(k.path) * 31 + std::hash<int>()(k.longSide);
}

TextureCache::TextureCache(SDL_Renderer* renderer)
    : renderer_(renderer), generation_(NextGeneration()), rasterFormat_(SDL_AllocFormat(SDL_PIXELFORMAT_RGBA32)) {
  rasterCap_ = ComputeRasterCap();
}

// Both kinds of background task have to end before the members go, since the raster jobs use this
// object. Their surfaces were not yet handed to the atlas, so they are freed here.
TextureCache::~TextureCache() {
  FinishStoring();
  for (Job& job : jobs_)
    if (SDL_Surface* s = job.result.get().surface) SDL_FreeSurface(s);
  if (rasterFormat_) SDL_FreeFormat(rasterFormat_);
}

// The drop comes first so that the old textures are destroyed while their renderer is still there.
// The cap is worked out again because texture limits belong to the renderer.
void TextureCache::SetRenderer(SDL_Renderer* renderer) {
  DropTextures();
  renderer_ = renderer;
  rasterCap_ = ComputeRasterCap();
}

void TextureCache::DropTextures() {
  // get() waits for a job still running; its raster is thrown away rather than added to an atlas
  // about to go.
  for (Job& job : jobs_)
    if (SDL_Surface* s = job.result.get().surface) SDL_FreeSurface(s);
  jobs_.clear();
  regions_.clear();
  generation_ = NextGeneration();
  atlas_.reset();
  textures_.Clear();
  fallback_.reset();
}

void TextureCache::ForgetFiles() {
  // Notes taken while preparing point into sources_, so clearing it then would leave them
  // dangling. Running jobs hold such pointers too, and DropTextures waits for them before the
  // clear.
  SHEEP_CHECK(!preparing_, "ForgetFiles between BeginPreparing and FinishPreparing");
  DropTextures();
  sources_.clear();
}

void TextureCache::SetMaxRasterSize(int px) {
  SHEEP_CHECK(px >= kMinRaster, "the raster cap must allow a visible texture");
  maxRaster_ = px;
  rasterCap_ = ComputeRasterCap();
}

// Reads a file far enough to know its size, or records why it cannot be drawn in source.error. An
// SVG keeps its text for later rasterising; a bitmap is decoded here for its size and its pixels
// are discarded.
TextureCache::Source TextureCache::LoadSource(const std::string& path) const {
  Source source;
  source.svg = EndsWithSvg(path);
  std::filesystem::path file = Resolve(path);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    source.error = "no such file (" + file.string() + ")";
    return source;
  }
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A stream that failed to open has its fail bit set without the end-of-file bit, which tells it
  // apart from one read to its end.
  if (!in && !in.eof()) {
    source.error = "the file cannot be read (" + file.string() + ")";
    return source;
  }

  if (source.svg) {
    // Without a declared size SDL_image sizes the SVG by its shapes, and leaks on one
    // with none; art always declares its size.
    std::optional<Vec2> declared = DeclaredSvgSize(bytes);
    if (!declared) {
      source.error = "not a readable SVG image: no <svg> element with a width and height or a viewBox";
      return source;
    }
    // The SVG is parsed once, by the rasteriser, when it is first drawn: one that
    // declares its size but does not parse then logs and draws as the checker.
    source.natural = *declared;
    source.svgText = std::move(bytes);
    return source;
  }

  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes SDL_image close the stream, on failure as well, so no SDL_RWclose follows.
  SDL_Surface* image = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!image) {
    source.error = std::string("not a readable image: ") + IMG_GetError();
    return source;
  }
  source.natural = {static_cast<float>(image->w), static_cast<float>(image->h)};
  SDL_FreeSurface(image);
  return source;
}

// Loads a path on first request and keeps the result, failures included. A file changed on disk is
// therefore not noticed until ForgetFiles.
TextureCache::Source& TextureCache::SourceFor(const std::string& path) {
  auto it = sources_.find(path);
  if (it == sources_.end()) it = sources_.emplace(path, LoadSource(path)).first;
  return it->second;
}

// The flag belongs to the Source, so a sprite drawn each frame logs its first error and stays
// quiet until ForgetFiles discards the Source.
void TextureCache::LogOnce(Source& source, const std::string& path, const std::string& error) {
  if (source.errorLogged) return;
  source.errorLogged = true;
  Log::Error("Cannot draw image " + path + ": " + error);
}

const Texture& TextureCache::Failed(Source& source, const std::string& path, const std::string& error) {
  LogOnce(source, path, error);
  return Fallback();
}

int TextureCache::RasterCap() const { return rasterCap_; }

// The smallest of maxRaster_ and the renderer's two texture limits. A limit of 0 means the
// renderer names none, and a failed query leaves maxRaster_ as it is.
int TextureCache::ComputeRasterCap() const {
  int cap = maxRaster_;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    if (info.max_texture_width > 0) cap = std::min(cap, info.max_texture_width);
    if (info.max_texture_height > 0) cap = std::min(cap, info.max_texture_height);
  }
  return cap;
}

int TextureCache::RasterLongSide(const Source& source, float widthPx, float heightPx, int cap) const {
  return LongSide(source.natural, widthPx, heightPx, cap);
}

// The long side in pixels at which art of natural size N is rasterised. With no size asked for it
// is the art's own long side, not quantised. Otherwise the larger scale wins, so the raster covers
// both sides asked for: 100 by 50 art wanted 150 wide gets scale 1.5, a long side of 150, and 160
// after Quantise.
int TextureCache::LongSide(Vec2 n, float widthPx, float heightPx, int cap) {
  double ownLongSide = std::max(n.x, n.y);
  if (!(widthPx > 0) && !(heightPx > 0)) return std::clamp(static_cast<int>(std::ceil(ownLongSide)), 1, cap);
  float scale = std::max(widthPx > 0 ? widthPx / n.x : 0.0f, heightPx > 0 ? heightPx / n.y : 0.0f);
  // The small subtraction absorbs float noise: 64.0001 would otherwise round up to 65 and be
  // quantised to 80 instead of 64.
  double wanted = std::min<double>(std::ceil(ownLongSide * scale - 1e-3), cap);
  // Capped a second time because Quantise rounds up: with a cap of 1000, a wanted 1000 becomes
  // 1024.
  return std::min(Quantise(static_cast<int>(wanted)), cap);
}

const Texture& TextureCache::GetSvg(const std::string& path, float widthPx, float heightPx) {
  SHEEP_CHECK(renderer_, "the texture cache has no renderer");
  Source& source = SourceFor(path);
  if (!source.error.empty()) return Failed(source, path, source.error);
  if (!source.svg) return Failed(source, path, "not an .svg file");

  Key key{path, RasterLongSide(source, widthPx, heightPx, RasterCap())};
  // The key holds the quantised long side, so requests that round to the same size end in the same
  // texture.
  if (Texture* cached = textures_.Find(key)) return *cached;

  std::string error;
  SDL_Surface* surface = MakeRaster(source, path, key.longSide, error);
  if (!surface) return Failed(source, path, error);
  Texture texture = Texture::FromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (!texture.Valid()) return Failed(source, path, std::string("the renderer refused the texture: ") + SDL_GetError());
  std::size_t bytes = texture.Bytes();
  return textures_.Insert(key, std::move(texture), bytes);
}

const Texture& TextureCache::GetImage(const std::string& path) {
  SHEEP_CHECK(renderer_, "the texture cache has no renderer");
  Source& source = SourceFor(path);
  if (!source.error.empty()) return Failed(source, path, source.error);
  if (source.svg) return GetSvg(path);

  // A bitmap has a single size, so its key carries 0 and the size asked for plays no part.
  Key key{path, 0};
  if (Texture* cached = textures_.Find(key)) return *cached;
  SDL_Surface* surface = IMG_Load(Resolve(path).c_str());
  if (!surface) return Failed(source, path, std::string("not a readable image: ") + IMG_GetError());
  Texture texture = Texture::FromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (!texture.Valid()) return Failed(source, path, std::string("the renderer refused the texture: ") + SDL_GetError());
  std::size_t bytes = texture.Bytes();
  return textures_.Insert(key, std::move(texture), bytes);
}

const Texture& TextureCache::Get(const std::string& path, float widthPx, float heightPx) {
  return EndsWithSvg(path) ? GetSvg(path, widthPx, heightPx) : GetImage(path);
}

// Makes the pixels for one image, which the caller then owns; null comes with a text in ERROR. It
// runs on worker threads, several at once in FinishPreparing, so it must keep away from the
// textures, the atlas and the maps. When STORELATER is given, a new raster is not written to disk
// here: the flag tells the caller to do it.
SDL_Surface* TextureCache::MakeRaster(const Source& source, const std::string& path, int longSide,
                                      std::string& error, bool* storeLater) {
  if (!source.svg) {
    SDL_Surface* image = IMG_Load(Resolve(path).c_str());
    if (!image) error = std::string("not a readable image: ") + IMG_GetError();
    return image;
  }
  if (disk_)
    if (SDL_Surface* kept = disk_->Load(source.svgText, longSide)) return kept;
  // Asked for a square, the rasteriser fits the SVG inside it keeping its aspect.
  SDL_Surface* surface = RasteriseSvg(source.svgText, longSide, longSide);
  if (!surface) {
    error = std::string("not a readable SVG image: ") + IMG_GetError();
    return nullptr;
  }
  // Into the atlas's format here, on the worker, rather than on the renderer's thread.
  if (surface->format->format != SpriteAtlas::kFormat) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SpriteAtlas::kFormat, 0);
    SDL_FreeSurface(surface);
    if (!converted) {
      error = std::string("no memory for the raster: ") + SDL_GetError();
      return nullptr;
    }
    surface = converted;
  }
  ++rasterised_;
  if (storeLater)
    *storeLater = disk_ != nullptr;
  else if (disk_)
    disk_->Store(source.svgText, longSide, surface);
  return surface;
}

void TextureCache::SetAtlasEnabled(bool on) {
  if (on == atlasEnabled_) return;
  // Jobs end by adding to the atlas, so they are collected before it is reset. With the atlas off,
  // FindRegion returns before it would collect them.
  FinishBackgroundWork();
  atlasEnabled_ = on;
  regions_.clear();
  generation_ = NextGeneration();
  atlas_.reset();
}

// Moves finished rasters into the atlas, on the calling thread. With WAIT it blocks until each job
// is done; without, the zero timeout just polls and skips those still running.
void TextureCache::CollectJobs(bool wait) {
  for (std::size_t i = 0; i < jobs_.size();) {
    if (!wait && jobs_[i].result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      ++i;
      continue;
    }
    Pending done = jobs_[i].result.get();
    // The index stays put after an erase, because the next job has moved into this place.
    jobs_.erase(jobs_.begin() + static_cast<std::ptrdiff_t>(i));
    AddRegion(done.key, SourceFor(done.key.path), done.surface, done.error);
  }
}

void TextureCache::FinishBackgroundWork() {
  CollectJobs(true);
  FinishStoring();
}

// A region of the same image at whatever size comes first in the map, to be shown stretched until
// the right one is ready.
std::optional<TextureRegion> TextureCache::OtherSize(const std::string& path) const {
  for (const auto& [key, region] : regions_)
    if (key.path == path) return region;
  return std::nullopt;
}

// Packs a surface into the atlas and files its region under KEY. It takes over the surface and
// frees it, unless KEEPSURFACE leaves it to the caller. A failure yields the checker and is not
// filed in regions_.
TextureRegion TextureCache::AddRegion(const Key& key, Source& source, SDL_Surface* surface, const std::string& error,
                                      bool keepSurface) {
  if (!surface) return TextureRegion::Whole(Failed(source, key.path, error));
  if (!atlas_) atlas_ = std::make_unique<SpriteAtlas>(renderer_);
  TextureRegion region = atlas_->Add(surface);
  // Past the budget the atlas starts afresh: what is still drawn comes back on use.
  if (region.Valid() && atlas_->Bytes() > textures_.Budget() && atlas_->PageCount() > 1) {
    regions_.clear();
    generation_ = NextGeneration();
    atlas_->Clear();
    region = atlas_->Add(surface);
  }
  if (!keepSurface) SDL_FreeSurface(surface);
  if (!region.Valid())
    return TextureRegion::Whole(
        Failed(source, key.path, std::string("the renderer refused the atlas texture: ") + SDL_GetError()));
  regions_[key] = region;
  return region;
}

// A sprite needs no more pixels than the longer side of the output: on a 1280 by 720 target a
// raster cap of 4096 becomes 1280. If the output size is unknown, the raster cap alone holds.
int TextureCache::RegionCap() const {
  int cap = RasterCap();
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && std::max(w, h) > 0) cap = std::min(cap, std::max(w, h));
  return cap;
}

TextureRegion TextureCache::GetRegion(const std::string& path, float widthPx, float heightPx, RegionMemo& memo) {
  // The same raster size, not the same float: a size worked out anew every frame
  // wavers in its last bits.
  const int cap = RegionCap();
  // Worked out from the natural size held in the memo, so a hit needs no lookup in sources_.
  auto longSide = [&](const RegionMemo& m) { return m.svg ? LongSide(m.natural, widthPx, heightPx, cap) : 0; };
  if (memo.cache == this && memo.generation == generation_ && memo.cap == cap && memo.path == path &&
      longSide(memo) == memo.longSide)
    return memo.region;
  bool lasting = false;
  TextureRegion region = FindRegion(path, widthPx, heightPx, lasting);
  memo.cache = lasting ? this : nullptr;
  if (lasting) {
    const Source& source = SourceFor(path);
    // Read after FindRegion, which may have started the atlas afresh and changed the generation.
    memo.generation = generation_;
    if (memo.path != path) memo.path = path;
    memo.svg = source.svg;
    memo.natural = source.natural;
    memo.cap = cap;
    memo.longSide = longSide(memo);
    memo.region = region;
  }
  return region;
}

TextureRegion TextureCache::GetRegion(const std::string& path, float widthPx, float heightPx) {
  bool lasting = false;
  return FindRegion(path, widthPx, heightPx, lasting);
}

// Tries the cheapest answer first: a filed region, then a note while preparing, then another size
// with a job started for the right one, and last a raster made on the spot. LASTING is set when
// the result holds until the generation changes, which is what lets GetRegion put it in a memo.
TextureRegion TextureCache::FindRegion(const std::string& path, float widthPx, float heightPx, bool& lasting) {
  SHEEP_CHECK(renderer_, "the texture cache has no renderer");
  Source& source = SourceFor(path);
  if (!source.error.empty()) return TextureRegion::Whole(Failed(source, path, source.error));
  const int cap = RegionCap();
  Key key{path, source.svg ? RasterLongSide(source, widthPx, heightPx, cap) : 0};
  // Without the atlas the answers are whole textures from textures_, which a later insertion may
  // evict, so LASTING stays false.
  if (!atlasEnabled_) {
    if (!source.svg) return TextureRegion::Whole(GetImage(path));
    if (Texture* cached = textures_.Find(key)) return TextureRegion::Whole(*cached);
    std::string error;
    SDL_Surface* surface = MakeRaster(source, path, key.longSide, error);
    if (!surface) return TextureRegion::Whole(Failed(source, path, error));
    Texture texture = Texture::FromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!texture.Valid())
      return TextureRegion::Whole(
          Failed(source, path, std::string("the renderer refused the texture: ") + SDL_GetError()));
    std::size_t bytes = texture.Bytes();
    return TextureRegion::Whole(textures_.Insert(key, std::move(texture), bytes));
  }
  if (!jobs_.empty()) CollectJobs(false);
  if (auto it = regions_.find(key); it != regions_.end()) {
    lasting = true;
    return it->second;
  }
  if (preparing_) {
    // Several sprites may ask for the same raster in one pass; it is noted once. The empty region
    // means there is nothing to draw yet.
    bool noted = std::any_of(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.key == key; });
    if (!noted) pending_.push_back({key, &source, nullptr, {}});
    return {};
  }
  std::optional<TextureRegion> stand = OtherSize(path);
  if (stand || newInBackground_) {
    // The image is asked for again each frame until its job is collected, so a job with the same
    // key must not be started twice.
    bool running = std::any_of(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.key == key; });
    if (!running)
      jobs_.push_back({key, std::async(std::launch::async, [this, key, src = &source] {
                         Pending done{key, src, nullptr, {}};
                         done.surface = MakeRaster(*src, key.path, key.longSide, done.error);
                         return done;
                       })});
    return stand ? *stand : TextureRegion{};
  }
  std::string error;
  SDL_Surface* surface = MakeRaster(source, path, key.longSide, error);
  // Set even if the raster fails: the memo then holds the checker, and its caller does not retry
  // the file each frame.
  lasting = true;
  return AddRegion(key, source, surface, error);
}

void TextureCache::BeginPreparing() {
  preparing_ = true;
  pending_.clear();
}

void TextureCache::FinishPreparing() {
  // Earlier jobs are collected and earlier disk writes finished first, so at most one batch of
  // writes is in flight at a time.
  preparing_ = false;
  FinishBackgroundWork();
  std::vector<Pending> work;
  work.swap(pending_);
  prepared_.clear();
  if (work.empty()) {
    if (disk_) disk_->DropReadAhead();
    return;
  }
  // Surfaces on the workers; textures only here, on the renderer's thread.
  std::atomic<std::size_t> next{0};
  // New rasters go to the disk cache after the frame has them: the frame does not
  // wait for the writes.
  auto rasterise = [&] {
    // The shared counter hands each index to one thread, so the threads write to separate elements
    // of WORK and need no lock.
    for (std::size_t i = next++; i < work.size(); i = next++)
      work[i].surface =
          MakeRaster(*work[i].source, work[i].key.path, work[i].key.longSide, work[i].error, &work[i].storeLater);
  };
  // hardware_concurrency may report 0, hence the floor of 1. The calling thread counts as a
  // worker: three images on a 16-thread machine give three workers, two of them new threads.
  unsigned workers = std::min<unsigned>(std::max(1u, std::thread::hardware_concurrency()), 8);
  workers = std::min<unsigned>(workers, static_cast<unsigned>(work.size()));
  std::vector<std::thread> threads;
  for (unsigned i = 1; i < workers; ++i) threads.emplace_back(rasterise);
  rasterise();
  for (std::thread& t : threads) t.join();
  std::vector<Unstored> unstored;
  for (Pending& p : work) {
    if (p.surface && p.source->svg) prepared_.push_back({p.key.path, p.key.longSide});
    if (p.surface && p.storeLater) unstored.push_back({p.source->svgText, p.key.longSide, p.surface});
    // A surface still to be stored is kept alive here, and the writing task frees it; the others
    // are freed by AddRegion.
    AddRegion(p.key, SourceFor(p.key.path), p.surface, p.error, p.storeLater);
  }
  if (disk_) disk_->DropReadAhead();
  if (!unstored.empty())
    storing_.push_back(std::async(std::launch::async, [disk = disk_, unstored = std::move(unstored)] {
      for (const Unstored& u : unstored) {
        disk->Store(u.svgText, u.request, u.surface);
        SDL_FreeSurface(u.surface);
      }
    }));
}

void TextureCache::FinishStoring() {
  for (std::future<void>& f : storing_) f.get();
  storing_.clear();
}

// An unreadable image reports the checker's own size, so layout has a usable, non-zero size for
// what will be drawn.
Vec2 TextureCache::NaturalSize(const std::string& path) {
  Source& source = SourceFor(path);
  if (!source.error.empty()) {
    LogOnce(source, path, source.error);
    return {static_cast<float>(kFallbackSize), static_cast<float>(kFallbackSize)};
  }
  return source.natural;
}

// Tells why a file failed to load, without logging. An SVG that declares a size but does not parse
// passes, since its shapes are not read until it is rasterised.
std::optional<std::string> TextureCache::Probe(const std::string& path) {
  const Source& source = SourceFor(path);
  if (source.error.empty()) return std::nullopt;
  return source.error;
}

void TextureCache::Check(const std::string& path, const std::string& file, const std::string& place) {
  if (auto error = Probe(path)) throw DataError(file, place, "a readable image at " + path + " (" + *error + ")");
}

// Builds the checker on first use and again after DropTextures. If the upload is refused, an
// invalid texture is returned and the next call tries once more.
const Texture& TextureCache::Fallback() {
  SHEEP_CHECK(renderer_, "the texture cache has no renderer");
  if (fallback_ && fallback_->Valid()) return *fallback_;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kFallbackSize, kFallbackSize, 32, SDL_PIXELFORMAT_RGBA32);
  SHEEP_CHECK(surface, "out of memory for the fallback texture");
  const int cell = kFallbackSize / 4;
  for (int y = 0; y < kFallbackSize; ++y) {
    // Rows are stepped by pitch, in bytes, because a surface may pad its rows beyond the width.
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < kFallbackSize; ++x) {
      // Cells are 4 px wide: pixel (0, 0) has sum 0 and is magenta, (4, 0) has sum 1 and is black.
      bool magenta = ((x / cell) + (y / cell)) % 2 == 0;
      row[x] = magenta ? SDL_MapRGBA(surface->format, 255, 0, 255, 255) : SDL_MapRGBA(surface->format, 0, 0, 0, 255);
    }
  }
  fallback_ = Texture::FromSurface(renderer_, surface);
  if (fallback_->Valid()) SDL_SetTextureScaleMode(fallback_->Sdl(), SDL_ScaleModeNearest);
  SDL_FreeSurface(surface);
  return *fallback_;
}

}  // namespace eng
