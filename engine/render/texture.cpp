/*
 * Wraps an SDL texture in a single owner that destroys it once, whether it ends by destructor or
 * by being assigned over.
 */
#include "engine/render/texture.h"

#include <utility>

namespace eng {

Texture Texture::FromSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  if (!texture) return {};
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return Texture(texture, surface->w, surface->h);
}

Texture::~Texture() {
  if (texture_) SDL_DestroyTexture(texture_);
}

// Taking the pointer out of the source leaves it invalid, so its destructor frees nothing; its
// width and height remain.
Texture::Texture(Texture&& other) noexcept
    : texture_(std::exchange(other.texture_, nullptr)), width_(other.width_), height_(other.height_) {}

Texture& Texture::operator=(Texture&& other) noexcept {
  if (this != &other) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = std::exchange(other.texture_, nullptr);
    width_ = other.width_;
    height_ = other.height_;
  }
  return *this;
}

}  // namespace eng
