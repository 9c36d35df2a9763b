/*
 * Packs images into shared textures as shelves: rows stacked down a page, each filled from left to
 * right. Add converts a surface to the page format, picks the part worth keeping, has Place
 * reserve room (on a page from NewPage when none fits) and has Upload write the pixels and their
 * border. Room once reserved is not reused; Clear drops whole pages. Regions point at a page's
 * texture, so pages are held by pointer and stay put while the list grows.
 */
#include "engine/render/sprite_atlas.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace eng {
namespace {

// The pitch counts bytes and may exceed four times the width, so the row offset is added before
// the cast to pixels.
const Uint32* Row(const SDL_Surface* s, int y) {
  return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
}

// The part of S (in the page's format) worth keeping: its pixels that are not fully
// transparent with one more row and column around them, which a filtered draw
// samples. All of S when it is wholly transparent.
SDL_Rect Inked(const SDL_Surface* s) {
  // The box starts inside out; x1 still at -1 after the loop means that no row had ink.
  int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
  for (int y = 0; y < s->h; ++y) {
    const Uint32* row = Row(s, y);
    int first = 0;
    while (first < s->w && (row[first] >> 24) == 0) ++first;
    if (first == s->w) continue;
    int last = s->w - 1;
    while ((row[last] >> 24) == 0) --last;
    x0 = std::min(x0, first);
    x1 = std::max(x1, last);
    y0 = std::min(y0, y);
    y1 = y;
  }
  if (x1 < 0) return {0, 0, s->w, s->h};
  // Ink in columns 3 to 5 of a 10 pixel wide image keeps columns 2 to 6, a width of 5. The clamps
  // keep the extra pixel inside the surface.
  x0 = std::max(0, x0 - 1);
  y0 = std::max(0, y0 - 1);
  x1 = std::min(s->w - 1, x1 + 1);
  y1 = std::min(s->h - 1, y1 + 1);
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Uploads the part PART of SRC (in the page's format) at AT with a border of BORDER
// pixels around it that repeats its edge pixels.
bool Upload(SDL_Texture* page, const SDL_Surface* src, const SDL_Rect& part, SDL_Point at, int border) {
  const int w = part.w, h = part.h, bw = w + 2 * border;
  auto pixel = [&](int x, int y) { return Row(src, part.y + y) + part.x + x; };
  SDL_Rect body{at.x + border, at.y + border, w, h};
  if (SDL_UpdateTexture(page, &body, pixel(0, 0), src->pitch) != 0) return false;
  // One buffer serves all four sides. For a 10 × 10 part and a border of 2 it holds 14 × 2 pixels
  // for top and bottom, which include the corners, then 2 × 10 for left and right.
  std::vector<Uint32> strip(static_cast<std::size_t>(bw) * border);
  auto row = [&](int y) {
    const Uint32* from = pixel(0, y);
    for (int r = 0; r < border; ++r) {
      Uint32* to = strip.data() + static_cast<std::size_t>(r) * bw;
      std::fill(to, to + border, from[0]);
      std::memcpy(to + border, from, static_cast<std::size_t>(w) * 4);
      std::fill(to + border + w, to + bw, from[w - 1]);
    }
  };
  auto column = [&](int x) {
    for (int y = 0; y < h; ++y)
      std::fill_n(strip.data() + static_cast<std::size_t>(y) * border, border, *pixel(x, y));
  };
  const int pitch = bw * 4;
  SDL_Rect top{at.x, at.y, bw, border}, bottom{at.x, at.y + border + h, bw, border};
  row(0);
  bool ok = SDL_UpdateTexture(page, &top, strip.data(), pitch) == 0;
  row(h - 1);
  ok = ok && SDL_UpdateTexture(page, &bottom, strip.data(), pitch) == 0;
  strip.resize(static_cast<std::size_t>(border) * h);
  SDL_Rect left{at.x, at.y + border, border, h}, right{at.x + border + w, at.y + border, border, h};
  column(0);
  ok = ok && SDL_UpdateTexture(page, &left, strip.data(), border * 4) == 0;
  column(w - 1);
  return ok && SDL_UpdateTexture(page, &right, strip.data(), border * 4) == 0;
}

}  // namespace

SpriteAtlas::SpriteAtlas(SDL_Renderer* renderer, int pageSize) : renderer_(renderer), pageSize_(pageSize) {
  SDL_RendererInfo info;
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
    if (info.max_texture_width > 0) pageSize_ = std::min(pageSize_, info.max_texture_width);
    if (info.max_texture_height > 0) pageSize_ = std::min(pageSize_, info.max_texture_height);
    trim_ = (info.flags & SDL_RENDERER_SOFTWARE) == 0;
  }
}

void SpriteAtlas::Clear() { pages_.clear(); }

std::size_t SpriteAtlas::Bytes() const {
  std::size_t bytes = 0;
  for (const auto& page : pages_) bytes += page->texture.Bytes();
  return bytes;
}

bool SpriteAtlas::Place(Page& page, int w, int h, SDL_Point& at) {
  const int size = page.texture.Width(), height = page.texture.Height();
  // The lowest shelf that takes it without wasting much of its height.
  Shelf* best = nullptr;
  // An image 20 high, border included, accepts shelves from 20 to 38 high (20 + 10 + 8).
  for (Shelf& s : page.shelves)
    if (s.height >= h && s.height <= h + h / 2 + 8 && s.x + w <= size && (!best || s.height < best->height)) best = &s;
  if (!best) {
    // Failing here leaves the page unchanged, so Add can go on to the next one.
    if (page.used + h > height || w > size) return false;
    page.shelves.push_back({page.used, h, 0});
    page.used += h;
    best = &page.shelves.back();
  }
  at = {best->x, best->y};
  best->x += w;
  return true;
}

bool SpriteAtlas::NewPage(int pw, int ph, bool own) {
  SDL_Texture* texture = SDL_CreateTexture(renderer_, kFormat, SDL_TEXTUREACCESS_STATIC, pw, ph);
  if (!texture) return false;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  auto page = std::make_unique<Page>();
  page->texture = Texture(texture, pw, ph);
  page->own = own;
  pages_.push_back(std::move(page));
  return true;
}

TextureRegion SpriteAtlas::Add(SDL_Surface* surface) {
  if (!surface || surface->w <= 0 || surface->h <= 0) return {};
  SDL_Surface* converted =
      surface->format->format == kFormat ? nullptr : SDL_ConvertSurfaceFormat(surface, kFormat, 0);
  const SDL_Surface* src = converted ? converted : surface;
  if (surface->format->format != kFormat && !converted) return {};
  const SDL_Rect part = trim_ ? Inked(src) : SDL_Rect{0, 0, src->w, src->h};
  const int w = part.w + 2 * kBorder, h = part.h + 2 * kBorder;
  SDL_Point at{};
  int index = -1;
  // A large image gains nothing from sharing: it gets a page of just its size, so that
  // no page is much larger than what it holds.
  bool own = std::max(part.w, part.h) > pageSize_ / 2;
  // With pages of 1024, a kept part 512 wide still shares a page, while one of 513 gets its own.
  for (int i = 0; !own && i < PageCount() && index < 0; ++i)
    if (!pages_[i]->own && Place(*pages_[i], w, h, at)) index = i;
  if (index < 0 && NewPage(own ? w : pageSize_, own ? h : pageSize_, own) && Place(*pages_.back(), w, h, at))
    index = PageCount() - 1;
  TextureRegion region;
  if (index >= 0) {
    const Texture& page = pages_[index]->texture;
    if (Upload(page.Sdl(), src, part, at, kBorder)) {
      SDL_Rect kept{at.x + kBorder, at.y + kBorder, part.w, part.h};
      // The whole image's origin is worked back from the kept part: a part starting at (10, 5) and
      // stored at (102, 202) puts it at (92, 197). The origin can be negative near a page's edge.
      region = {&page, SDL_Rect{kept.x - part.x, kept.y - part.y, src->w, src->h}, index + 1, kept};
    }
  }
  // The source may be this converted copy, so it is freed only after the upload.
  if (converted) SDL_FreeSurface(converted);
  return region;
}

}  // namespace eng
