#pragma once
#include <SDL.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace eng {

// A part of a texture that holds one image: the atlas page and the pixels in it.
struct TextureRegion {
  const Texture* texture = nullptr;
  SDL_Rect rect{};
  // Which atlas page holds it, counted from 1; 0 for a texture of its own.
  int page = 0;

  bool Valid() const { return texture && texture->Valid() && rect.w > 0 && rect.h > 0; }
  Vec2 Size() const { return {static_cast<float>(rect.w), static_cast<float>(rect.h)}; }
  // The whole of TEXTURE.
  static TextureRegion Whole(const Texture& texture) {
    return {&texture, SDL_Rect{0, 0, texture.Width(), texture.Height()}, 0};
  }
};

// Images packed into a few large textures of one renderer, so that draws of many
// different sprites use one texture and SDL merges them into one batch. Each image
// sits in a border of its own edge pixels repeated, so that linear filtering at its
// edge samples as it would from a texture of its own.
class SpriteAtlas {
 public:
  static constexpr int kDefaultPageSize = 1024;
  static constexpr int kBorder = 2;
  // The pages' pixel format: a surface already in it is copied in without a conversion.
  static constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;

  // Pages of PAGESIZE pixels square, or the renderer's largest texture if smaller.
  SpriteAtlas(SDL_Renderer* renderer, int pageSize = kDefaultPageSize);
  SpriteAtlas(const SpriteAtlas&) = delete;
  SpriteAtlas& operator=(const SpriteAtlas&) = delete;

  // Copies SURFACE (which stays the caller's) into a page with room, a new page when
  // none has; an image over half a page on a side gets a page of its own size. An
  // empty region when the renderer refuses the texture.
  TextureRegion Add(SDL_Surface* surface);
  // Drops every page: every region handed out so far is gone.
  void Clear();

  int PageSize() const { return pageSize_; }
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
  std::vector<std::unique_ptr<Page>> pages_;
};

}  // namespace eng
