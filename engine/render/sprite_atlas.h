#pragma once
#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace eng {

// A part of a texture that holds one image: the atlas page and the pixels in it.
struct TextureRegion {
  const Texture* texture = nullptr;
  // The whole image in the texture's pixels, as if nothing of it were left out: what
  // sizes and parts of the image refer to. It may reach past what the page holds.
  SDL_Rect rect{};
  // Which atlas page holds it, counted from 1; 0 for a texture of its own.
  int page = 0;
  // The part of RECT the texture holds. An atlas leaves out an image's border of fully
  // transparent pixels, which would cost every draw pixels filled with nothing; the
  // draws take only this part, placed where it sits in the whole image.
  SDL_Rect kept{};

  bool Valid() const { return texture && texture->Valid() && rect.w > 0 && rect.h > 0 && kept.w > 0 && kept.h > 0; }
  Vec2 Size() const { return {static_cast<float>(rect.w), static_cast<float>(rect.h)}; }
  // The whole of TEXTURE.
  static TextureRegion Whole(const Texture& texture) {
    SDL_Rect all{0, 0, texture.Width(), texture.Height()};
    return {&texture, all, 0, all};
  }
};

// One axis of a draw: the texels S0..S1 of a texture land on D0..D1 of the target
// (D1 below D0 when mirrored), linearly.
struct DrawSpan {
  float s0, s1, d0, d1;
  // Cuts the span to the texels K0..K1 and the target with them, so that every texel
  // left lands where it did. False when nothing is left.
  bool CutTo(float k0, float k1) {
    float n0 = std::max(s0, k0), n1 = std::min(s1, k1);
    if (!(n1 > n0) || !(s1 > s0)) return false;
    float scale = (d1 - d0) / (s1 - s0);
    float from = d0;
    d0 = from + (n0 - s0) * scale;
    d1 = from + (n1 - s0) * scale;
    s0 = n0;
    s1 = n1;
    return true;
  }
};

// Images packed into a few large textures of one renderer, so that draws of many
// different sprites use one texture and SDL merges them into one batch. Each image
// sits in a border of its own edge pixels repeated, so that linear filtering at its
// edge samples as it would from a texture of its own. With trimming on, an image's
// border of fully transparent pixels stays out of the page but for one row or column
// on each side, which filtering samples as the transparent pixels beyond it
// (TextureRegion::kept).
class SpriteAtlas {
 public:
  static constexpr int kDefaultPageSize = 1024;
  static constexpr int kBorder = 2;
  // The pages' pixel format: a surface already in it is copied in without a conversion.
  static constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;

  // Pages of PAGESIZE pixels square, or the renderer's largest texture if smaller.
  // Trimming is on unless the renderer is SDL's software one, which puts every draw on
  // whole pixels: a part drawn alone would land up to a pixel off the whole image.
  SpriteAtlas(SDL_Renderer* renderer, int pageSize = kDefaultPageSize);
  SpriteAtlas(const SpriteAtlas&) = delete;
  SpriteAtlas& operator=(const SpriteAtlas&) = delete;

  // Copies SURFACE (which stays the caller's) into a page with room, a new page when
  // none has; an image over half a page on a side gets a page of its own size. An
  // empty region when the renderer refuses the texture. A wholly transparent image is
  // kept whole, as is every image without trimming.
  TextureRegion Add(SDL_Surface* surface);
  // Drops every page: every region handed out so far is gone.
  void Clear();

  int PageSize() const { return pageSize_; }
  bool Trims() const { return trim_; }
  int PageCount() const { return static_cast<int>(pages_.size()); }
  std::size_t Bytes() const;

 private:
  struct Shelf {
    int y, height, x;
  };
  struct Page {
    Texture texture;
    std::vector<Shelf> shelves;
    int used = 0;  // rows taken by shelves
    bool own = false;  // holds one large image
  };
  bool Place(Page& page, int w, int h, SDL_Point& at);
  bool NewPage(int width, int height, bool own);

  SDL_Renderer* renderer_;
  int pageSize_;
  bool trim_ = true;
  std::vector<std::unique_ptr<Page>> pages_;
};

}  // namespace eng
