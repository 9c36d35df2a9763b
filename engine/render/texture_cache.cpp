#include "engine/render/texture_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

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
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".svg";
}

// A length attribute in CSS pixels (96 per inch); nothing for percentages or junk.
std::optional<float> ParseLength(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  float value = std::strtof(begin, &end);
  if (end == begin || !(value > 0)) return std::nullopt;
  std::string unit(end);
  unit.erase(std::remove_if(unit.begin(), unit.end(), [](unsigned char c) { return std::isspace(c); }), unit.end());
  if (unit.empty() || unit == "px") return value;
  if (unit == "pt") return value * 96.0f / 72.0f;
  if (unit == "pc") return value * 16.0f;
  if (unit == "mm") return value * 96.0f / 25.4f;
  if (unit == "cm") return value * 96.0f / 2.54f;
  if (unit == "in") return value * 96.0f;
  return std::nullopt;
}

std::optional<std::string> Attribute(const std::string& tag, const char* name) {
  std::regex pattern(std::string(R"((?:^|\s))") + name + R"(\s*=\s*["']([^"']*)["'])");
  std::smatch match;
  if (!std::regex_search(tag, match, pattern)) return std::nullopt;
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
    std::replace(list.begin(), list.end(), ',', ' ');
    std::istringstream in(list);
    float x, y, bw, bh;
    if (in >> x >> y >> bw >> bh && bw > 0 && bh > 0) box = Vec2{bw, bh};
  }
  if (w && h) return Vec2{*w, *h};
  if (!box) return std::nullopt;
  if (w) return Vec2{*w, *w * box->y / box->x};
  if (h) return Vec2{*h * box->x / box->y, *h};
  return box;
}

// Rounds up to a multiple of 8 below 64 px, and to one of four steps per doubling above.
int Quantise(int px) {
  if (px <= kMinRaster) return kMinRaster;
  int pow2 = 1;
  while (pow2 * 2 <= px) pow2 *= 2;
  int step = std::max(kMinRaster, pow2 / 4);
  return (px + step - 1) / step * step;
}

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

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}

void TextureCache::SetRenderer(SDL_Renderer* renderer) {
  DropTextures();
  renderer_ = renderer;
}

void TextureCache::DropTextures() {
  textures_.Clear();
  fallback_.reset();
}

void TextureCache::SetMaxRasterSize(int px) {
  assert(px >= kMinRaster && "the raster cap must allow a visible texture");
  maxRaster_ = px;
}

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
    // A tiny raster proves that the SVG parses without paying for a full one.
    SDL_Surface* probe = RasteriseSvg(bytes, kMinRaster, kMinRaster);
    if (!probe) {
      source.error = std::string("not a readable SVG image: ") + IMG_GetError();
      return source;
    }
    SDL_FreeSurface(probe);
    source.natural = *declared;
    source.svgText = std::move(bytes);
    return source;
  }

  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* image = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!image) {
    source.error = std::string("not a readable image: ") + IMG_GetError();
    return source;
  }
  source.natural = {static_cast<float>(image->w), static_cast<float>(image->h)};
  SDL_FreeSurface(image);
  return source;
}

TextureCache::Source& TextureCache::SourceFor(const std::string& path) {
  auto it = sources_.find(path);
  if (it == sources_.end()) it = sources_.emplace(path, LoadSource(path)).first;
  return it->second;
}

void TextureCache::LogOnce(Source& source, const std::string& path, const std::string& error) {
  if (source.errorLogged) return;
  source.errorLogged = true;
  Log::Error("Cannot draw image " + path + ": " + error);
}

const Texture& TextureCache::Failed(Source& source, const std::string& path, const std::string& error) {
  LogOnce(source, path, error);
  return Fallback();
}

int TextureCache::RasterLongSide(const Source& source, float widthPx, float heightPx) const {
  int cap = maxRaster_;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    if (info.max_texture_width > 0) cap = std::min(cap, info.max_texture_width);
    if (info.max_texture_height > 0) cap = std::min(cap, info.max_texture_height);
  }
  Vec2 n = source.natural;
  double ownLongSide = std::max(n.x, n.y);
  if (!(widthPx > 0) && !(heightPx > 0)) return std::clamp(static_cast<int>(std::ceil(ownLongSide)), 1, cap);
  float scale = std::max(widthPx > 0 ? widthPx / n.x : 0.0f, heightPx > 0 ? heightPx / n.y : 0.0f);
  double wanted = std::min<double>(std::ceil(ownLongSide * scale - 1e-3), cap);
  return std::min(Quantise(static_cast<int>(wanted)), cap);
}

const Texture& TextureCache::GetSvg(const std::string& path, float widthPx, float heightPx) {
  assert(renderer_ && "the texture cache has no renderer");
  Source& source = SourceFor(path);
  if (!source.error.empty()) return Failed(source, path, source.error);
  if (!source.svg) return Failed(source, path, "not an .svg file");

  Key key{path, RasterLongSide(source, widthPx, heightPx)};
  if (Texture* cached = textures_.Find(key)) return *cached;

  // Asked for a square, the rasteriser fits the SVG inside it keeping its aspect.
  SDL_Surface* surface = RasteriseSvg(source.svgText, key.longSide, key.longSide);
  if (!surface) return Failed(source, path, std::string("rasterising failed: ") + IMG_GetError());
  Texture texture = Texture::FromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (!texture.Valid()) return Failed(source, path, std::string("the renderer refused the texture: ") + SDL_GetError());
  std::size_t bytes = texture.Bytes();
  return textures_.Insert(key, std::move(texture), bytes);
}

const Texture& TextureCache::GetImage(const std::string& path) {
  assert(renderer_ && "the texture cache has no renderer");
  Source& source = SourceFor(path);
  if (!source.error.empty()) return Failed(source, path, source.error);
  if (source.svg) return GetSvg(path);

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

Vec2 TextureCache::NaturalSize(const std::string& path) {
  Source& source = SourceFor(path);
  if (!source.error.empty()) {
    LogOnce(source, path, source.error);
    return {static_cast<float>(kFallbackSize), static_cast<float>(kFallbackSize)};
  }
  return source.natural;
}

std::optional<std::string> TextureCache::Probe(const std::string& path) {
  const Source& source = SourceFor(path);
  if (source.error.empty()) return std::nullopt;
  return source.error;
}

void TextureCache::Check(const std::string& path, const std::string& file, const std::string& place) {
  if (auto error = Probe(path)) throw DataError(file, place, "a readable image at " + path + " (" + *error + ")");
}

const Texture& TextureCache::Fallback() {
  assert(renderer_ && "the texture cache has no renderer");
  if (fallback_ && fallback_->Valid()) return *fallback_;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kFallbackSize, kFallbackSize, 32, SDL_PIXELFORMAT_RGBA32);
  assert(surface && "out of memory for the fallback texture");
  const int cell = kFallbackSize / 4;
  for (int y = 0; y < kFallbackSize; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < kFallbackSize; ++x) {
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
