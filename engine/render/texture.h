#pragma once
#include <SDL.h>

#include <cstddef>

#include "engine/core/math.h"

namespace eng {

// An SDL texture of one renderer, owned. Move-only; destroy it before its renderer.
class Texture {
 public:
  Texture() = default;
  // Takes ownership of TEXTURE.
  Texture(SDL_Texture* texture, int width, int height) : texture_(texture), width_(width), height_(height) {}
  // Uploads SURFACE (which stays the caller's) with alpha blending and linear filtering.
  // Empty when the renderer refuses it.
  static Texture FromSurface(SDL_Renderer* renderer, SDL_Surface* surface);
  ~Texture();
  Texture(Texture&& other) noexcept;
  Texture& operator=(Texture&& other) noexcept;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  bool Valid() const { return texture_ != nullptr; }
  SDL_Texture* Sdl() const { return texture_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  Vec2 Size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  // Memory the pixels take, for cache budgets.
  std::size_t Bytes() const { return static_cast<std::size_t>(width_) * height_ * 4; }

 private:
  SDL_Texture* texture_ = nullptr;
  int width_ = 0, height_ = 0;
};

}  // namespace eng
