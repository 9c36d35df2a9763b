/*
 * Draws textures, rectangles, circles, lines, text and triangles through an SDL renderer, onto a
 * window or a surface in memory. A draw is first dropped if it is empty or lies outside the
 * current clip or target, then counted for the frame's statistics, appended to record_ when that
 * is set, and handed to SDL. Clear opens a frame by taking the target size that culling relies on;
 * Present closes it and needs the clip stack to be empty. The textures in the two caches belong to
 * the current renderer, so they are dropped before that renderer is destroyed or replaced.
 */
#include "engine/render/render_device.h"
#include "engine/core/check.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <stdexcept>

#include "engine/core/log.h"

namespace eng {
namespace {

// Reads SDL's last error, so it has to be called before another SDL call can replace the message.
[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what + ": " + SDL_GetError()); }

void SetDrawColor(SDL_Renderer* renderer, Color color) {
  SDL_Color c = ToSdlColor(color);
  SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
}

// The modulation stays on the SDL texture until it is set again, so a textured draw sets it first,
// or it would inherit the colour of the draw before.
void Tint(const Texture& texture, Color tint) {
  SDL_Color c = ToSdlColor(tint);
  SDL_SetTextureColorMod(texture.Sdl(), c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture.Sdl(), c.a);
}

SDL_Vertex ToSdl(const Vertex& v) {
  return {{v.position.x, v.position.y}, ToSdlColor(v.color), {v.uv.x, v.uv.y}};
}

}  // namespace

// Runs ALONGSIDE on a second thread while this one creates the renderer, and waits for it before
// returning. An exception thrown in it comes out of here; the device is already owned by the
// unique_ptr, so its destructor then releases the window.
std::unique_ptr<RenderDevice> RenderDevice::OpenWindow(const WindowOptions& options,
                                                       const std::function<void(SizeI windowPixels)>& alongside) {
  std::unique_ptr<RenderDevice> device(new RenderDevice());
  device->video_.emplace(SdlVideo::Mode::Display);

  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  device->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     options.width, options.height, flags);
  if (!device->window_) Fail("Cannot open the window");

  // SDL merges runs of draws from one texture only with batching on, and turns it off
  // when a driver is forced: ask for it always. Hints are set before the helper starts:
  // SDL's hint list takes no lock.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  if (!options.driver.empty()) SDL_SetHint(SDL_HINT_RENDER_DRIVER, options.driver.c_str());
  std::future<void> helper;
  if (alongside) {
    // Asked from SDL and not taken from the options, which are in window units: on a display
    // scaled by 2, a window 800 wide has 1600 pixels.
    SizeI pixels;
    SDL_GetWindowSizeInPixels(device->window_, &pixels.width, &pixels.height);
    helper = std::async(std::launch::async, alongside, pixels);
  }
  device->renderer_ = SDL_CreateRenderer(device->window_, -1, options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  // Copied at once, because the calls below may replace SDL's message before it is thrown.
  const std::string rendererError = device->renderer_ ? "" : SDL_GetError();
  // Waits before the driver hint is reset, so the hint list does not change under the helper. It
  // comes before the renderer check too, so the helper's exception wins over a renderer error.
  if (helper.valid()) helper.get();
  // The hint is global to SDL; reset, it does not bind renderers made later.
  if (!options.driver.empty()) SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
  if (!device->renderer_) throw std::runtime_error("Cannot create a renderer for the window: " + rendererError);
  if (!options.driver.empty()) {
    SDL_RendererInfo info;
    // SDL falls back to another driver when the one asked for cannot be used, so this is a warning
    // and not a failure.
    if (SDL_GetRendererInfo(device->renderer_, &info) == 0 && options.driver != info.name)
      Log::Warning("Render driver " + options.driver + " is not available; using " + info.name);
  }
  // Applies to fills and untextured triangles; textures carry a blend mode of their own.
  SDL_SetRenderDrawBlendMode(device->renderer_, SDL_BLENDMODE_BLEND);
  device->textures_ = std::make_unique<TextureCache>(device->renderer_);
  device->text_ = std::make_unique<TextRenderer>(device->renderer_);
  return device;
}

// Leaves window_ unset, which is how Resize, SetFullscreen and Fullscreen recognise an offscreen
// device.
std::unique_ptr<RenderDevice> RenderDevice::OpenOffscreen(int width, int height) {
  std::unique_ptr<RenderDevice> device(new RenderDevice());
  device->MakeOffscreenTarget(width, height);
  device->textures_ = std::make_unique<TextureCache>(device->renderer_);
  device->text_ = std::make_unique<TextRenderer>(device->renderer_);
  return device;
}

// Makes the new surface and renderer in full before giving up the old pair, so a failure throws
// with the old target still in place. Textures of the old renderer must be dropped beforehand,
// since SDL frees them with it.
void RenderDevice::MakeOffscreenTarget(int width, int height) {
  SHEEP_CHECK(width >= 1 && height >= 1, "an offscreen target needs at least one pixel");
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) Fail("Cannot make an offscreen surface");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    SDL_FreeSurface(surface);
    Fail("Cannot make an offscreen renderer");
  }
  // The renderer draws into the surface, so it goes first.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = surface;
  renderer_ = renderer;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

RenderDevice::~RenderDevice() {
  // SDL frees a renderer's textures with it: ours must go first.
  text_.reset();
  textures_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
}

// In pixels; 0 by 0 when SDL cannot tell, which Shows and Covered take as unknown.
SizeI RenderDevice::OutputSize() const {
  SizeI size;
  if (SDL_GetRendererOutputSize(renderer_, &size.width, &size.height) != 0) return {};
  return size;
}

void RenderDevice::Resize(int width, int height) {
  // A window is only asked to change, in window units; culling uses the new size from the next
  // Clear on.
  if (window_) {
    SDL_SetWindowSize(window_, width, height);
    return;
  }
  // The new renderer starts without a clip, so rectangles still on the stack would no longer be in
  // force.
  SHEEP_CHECK(clips_.empty(), "resize between frames, not inside a clip");
  // The order matters: the textures go while their renderer still exists, then the target is
  // replaced, then both caches get the new renderer.
  text_->DropTextures();
  textures_->DropTextures();
  MakeOffscreenTarget(width, height);
  textures_->SetRenderer(renderer_);
  text_->SetRenderer(renderer_);
}

// Does nothing offscreen. A failed switch is logged and the window stays as it is.
void RenderDevice::SetFullscreen(bool on) {
  if (!window_) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Warning(std::string("Cannot switch full screen: ") + SDL_GetError());
}

bool RenderDevice::Fullscreen() const {
  // The desktop flag has several bits and includes the one for exclusive full screen, so the whole
  // mask is compared; a test for non-zero would accept either mode.
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

// Has to see these two events, since textures made before a reset may have lost their contents.
// Other events are ignored.
void RenderDevice::HandleEvent(const SDL_Event& event) {
  if (event.type != SDL_RENDER_TARGETS_RESET && event.type != SDL_RENDER_DEVICE_RESET) return;
  Log::Info(event.type == SDL_RENDER_DEVICE_RESET ? "Render device reset: textures are made anew"
                                                  : "Render targets reset: textures are made anew");
  textures_->DropTextures();
  text_->DropTextures();
}

void RenderDevice::Clear(Color color) {
  frame_ = {};
  drewThisFrame_ = false;
  // Read once per frame, so culling need not ask SDL at every draw. A window resized in mid-frame
  // is culled by the old size until the next Clear.
  target_ = OutputSize();
  SetDrawColor(renderer_, color);
  SDL_RenderClear(renderer_);
}

void RenderDevice::Present() {
  // A clip left over would also cut the next frame.
  SHEEP_CHECK(clips_.empty(), "every PushClip needs its PopClip before Present");
  SDL_RenderPresent(renderer_);
  // The finished counts move to lastFrame_, where they stay readable while frame_ starts again
  // from zero.
  lastFrame_ = frame_;
  frame_ = {};
  drewThisFrame_ = false;
}

// Tests a box against the innermost clip, or the whole target without one. Touching an edge is not
// enough: with an area from 0 to 100, a box from 100 to 120 is outside.
bool RenderDevice::Shows(float x0, float y0, float x1, float y1) const {
  SDL_Rect area = clips_.empty() ? SDL_Rect{0, 0, target_.width, target_.height} : clips_.back();
  // An unknown target size (no Clear yet) culls nothing.
  if (clips_.empty() && (area.w <= 0 || area.h <= 0)) return true;
  return x1 > static_cast<float>(area.x) && y1 > static_cast<float>(area.y) &&
         x0 < static_cast<float>(area.x + area.w) && y0 < static_cast<float>(area.y + area.h);
}

// Needs at least one vertex, as the first starts the bounds. It tests the box around them all, so
// triangles may pass although none of them reaches the area.
bool RenderDevice::Shows(std::span<const SDL_Vertex> vertices) const {
  float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
  for (const SDL_Vertex& v : vertices) {
    x0 = std::min(x0, v.position.x);
    x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y);
    y1 = std::max(y1, v.position.y);
  }
  return Shows(x0, y0, x1, y1);
}

// The area of R that falls inside the clip or target, for the statistics: in an area of 100 by
// 100, a rectangle at x 90, y 0 of 20 by 10 covers 100 pixels. With the target size unknown, R
// counts in full.
double RenderDevice::Covered(const SDL_FRect& r) const {
  SDL_Rect area = clips_.empty() ? SDL_Rect{0, 0, target_.width, target_.height} : clips_.back();
  if (clips_.empty() && (area.w <= 0 || area.h <= 0)) return double(r.w) * r.h;
  float x0 = std::max(r.x, float(area.x)), x1 = std::min(r.x + r.w, float(area.x + area.w));
  float y0 = std::max(r.y, float(area.y)), y1 = std::min(r.y + r.h, float(area.y + area.h));
  return x1 > x0 && y1 > y0 ? double(x1 - x0) * (y1 - y0) : 0.0;
}

// A null texture stands for untextured drawing and counts as a texture of its own: draws with A,
// A, null, A make three changes, the first draw of a frame included.
void RenderDevice::CountDraw(SDL_Texture* texture, double pixels) {
  ++frame_.drawCalls;
  frame_.pixels += pixels;
  if (!drewThisFrame_ || texture != lastTexture_) ++frame_.textureChanges;
  drewThisFrame_ = true;
  lastTexture_ = texture;
}

void RenderDevice::DrawTexture(const Texture& texture, Vec2 center, Vec2 size, float angleDegrees, bool flipX,
                               bool flipY, Color tint) {
  if (!texture.Valid()) return;
  DrawRegion(TextureRegion::Whole(texture), center, size, angleDegrees, flipX, flipY, tint);
}

void RenderDevice::DrawRegion(const TextureRegion& region, Vec2 center, Vec2 size, float angleDegrees, bool flipX,
                              bool flipY, Color tint) {
  // Written as a negated comparison so that a NaN size is rejected too.
  if (!region.Valid() || !(size.x > 0) || !(size.y > 0)) return;
  SDL_Color color = ToSdlColor(tint);
  if (color.a == 0) return;
  float radians = angleDegrees * (Mathf::PI / 180.0f);
  float c = std::fabs(std::cos(radians)), s = std::fabs(std::sin(radians));
  // Half the width and height of the upright box around the turned image: 40 by 20 at 90 degrees
  // reaches 10 across and 20 down. The full image is tested here, before it is cut to the part
  // kept.
  Vec2 reach{0.5f * (size.x * c + size.y * s), 0.5f * (size.x * s + size.y * c)};
  if (!Shows(center.x - reach.x, center.y - reach.y, center.x + reach.x, center.y + reach.y)) return;
  // The part the texture keeps, where it lies in the whole image's place (mirrored
  // with the image), turned about the whole image's centre.
  const SDL_Rect& all = region.rect;
  const SDL_Rect& kept = region.kept;
  float left = center.x - size.x * 0.5f, top = center.y - size.y * 0.5f;
  // Each span pairs the two source ends with the places they land. Mirroring swaps the places:
  // centred at 100 and 40 wide, the left texel edge lands at 120 and the right at 80, so cutting
  // the source trims the correct side on screen.
  DrawSpan x{float(all.x), float(all.x + all.w), flipX ? left + size.x : left, flipX ? left : left + size.x};
  DrawSpan y{float(all.y), float(all.y + all.h), flipY ? top + size.y : top, flipY ? top : top + size.y};
  if (!x.CutTo(float(kept.x), float(kept.x + kept.w)) || !y.CutTo(float(kept.y), float(kept.y + kept.h))) return;
  // A mirrored span runs backwards; the minimum and absolute difference make it a normal
  // rectangle, and the flip flag does the mirroring.
  SDL_FRect dst{std::min(x.d0, x.d1), std::min(y.d0, y.d1), std::fabs(x.d1 - x.d0), std::fabs(y.d1 - y.d0)};
  // SDL measures the pivot from the corner of dst, and it may lie outside it: if an image 100 wide
  // centred at 50 keeps only texels 60 to 100, dst starts at 60 and the pivot is at -10.
  SDL_FPoint pivot{center.x - dst.x, center.y - dst.y};
  const Texture& texture = *region.texture;
  SDL_SetTextureColorMod(texture.Sdl(), color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture.Sdl(), color.a);
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  // Covered handles upright rectangles only, so a turned image counts its full area, even what
  // lies off screen.
  CountDraw(texture.Sdl(), angleDegrees == 0 ? Covered(dst) : double(dst.w) * dst.h);
  if (record_)
    record_->push_back({texture.Sdl(), kept, dst, angleDegrees, static_cast<SDL_RendererFlip>(flip), color, {}, pivot});
  // SDL_RenderCopyF takes neither an angle nor a flip, so only a draw without both may use it.
  if (angleDegrees == 0 && flip == 0)
    SDL_RenderCopyF(renderer_, texture.Sdl(), &kept, &dst);
  else
    SDL_RenderCopyExF(renderer_, texture.Sdl(), &kept, &dst, angleDegrees, &pivot,
                      static_cast<SDL_RendererFlip>(flip));
}

void RenderDevice::DrawTextureRect(const Texture& texture, RectF srcUv, RectF dst, Color tint) {
  if (!texture.Valid()) return;
  DrawRegionRect(TextureRegion::Whole(texture), srcUv, dst, tint);
}

// SRCUV is a fraction of the region's whole rectangle, not of the texture or of the part kept.
void RenderDevice::DrawRegionRect(const TextureRegion& region, RectF srcUv, RectF dst, Color tint) {
  if (!region.Valid() || !(dst.w > 0) || !(dst.h > 0) || !(srcUv.w > 0) || !(srcUv.h > 0)) return;
  SDL_Color color = ToSdlColor(tint);
  if (color.a == 0) return;
  float tw = static_cast<float>(region.rect.w), th = static_cast<float>(region.rect.h);
  // Clamped to the region, then rounded to whole texels: in a region 64 wide, x 0.25 and width 0.5
  // give texels 16 to 48. DST is not reduced when the clamp bites, so the remaining texels stretch
  // over it.
  int x0 = static_cast<int>(std::lround(Mathf::Clamp01(srcUv.x) * tw));
  int y0 = static_cast<int>(std::lround(Mathf::Clamp01(srcUv.y) * th));
  int x1 = static_cast<int>(std::lround(Mathf::Clamp01(srcUv.x + srcUv.w) * tw));
  int y1 = static_cast<int>(std::lround(Mathf::Clamp01(srcUv.y + srcUv.h) * th));
  // A slice that rounds to no texel at all draws nothing.
  if (x1 <= x0 || y1 <= y0) return;
  if (!Shows(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h)) return;
  const SDL_Rect& kept = region.kept;
  // The texel positions are moved to where the region lies in its texture, which is how
  // region.kept is measured.
  DrawSpan x{float(region.rect.x + x0), float(region.rect.x + x1), dst.x, dst.x + dst.w};
  DrawSpan y{float(region.rect.y + y0), float(region.rect.y + y1), dst.y, dst.y + dst.h};
  if (!x.CutTo(float(kept.x), float(kept.x + kept.w)) || !y.CutTo(float(kept.y), float(kept.y + kept.h))) return;
  const Texture& texture = *region.texture;
  SDL_SetTextureColorMod(texture.Sdl(), color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture.Sdl(), color.a);
  // Whole texels both ways: the cut only moves the ends onto the part kept.
  SDL_Rect src{static_cast<int>(x.s0), static_cast<int>(y.s0), static_cast<int>(x.s1 - x.s0),
               static_cast<int>(y.s1 - y.s0)};
  SDL_FRect to{x.d0, y.d0, x.d1 - x.d0, y.d1 - y.d0};
  CountDraw(texture.Sdl(), Covered(to));
  if (record_) record_->push_back({texture.Sdl(), src, to, 0, SDL_FLIP_NONE, color, {}, {to.w * 0.5f, to.h * 0.5f}});
  SDL_RenderCopyF(renderer_, texture.Sdl(), &src, &to);
}

void RenderDevice::DrawLine(Vec2 a, Vec2 b, Color color, float widthPx) {
  Vec2 d = b - a;
  float length = d.Length();
  // Also keeps the division by length below away from zero.
  if (length < 1e-4f) return;
  float half = std::max(widthPx, 1.0f) * 0.5f;
  // Perpendicular to the line and half its width long: from (0,0) to (10,0) at width 2 it is
  // (0,1), so the corners lie at y 1 and -1. Widths under one pixel are drawn as one.
  Vec2 n = Vec2{-d.y, d.x} * (half / length);
  const Vertex quad[4] = {{a + n, color, {}}, {a - n, color, {}}, {b - n, color, {}}, {b + n, color, {}}};
  static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
  DrawGeometry(quad, kQuad);
}

void RenderDevice::FillRect(RectF rect, Color color) {
  if (!(rect.w > 0) || !(rect.h > 0)) return;
  if (!Shows(rect.x, rect.y, rect.x + rect.w, rect.y + rect.h)) return;
  SDL_Color c = ToSdlColor(color);
  // An alpha that converts to 0 changes no pixel, so the call is neither counted nor recorded.
  if (c.a == 0) return;
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
  CountDraw(nullptr, Covered(r));
  if (record_) record_->push_back({nullptr, {}, r, 0, SDL_FLIP_NONE, c, {}});
  SDL_RenderFillRectF(renderer_, &r);
}

void RenderDevice::DrawRect(RectF rect, Color color, float thicknessPx) {
  if (!(rect.w > 0) || !(rect.h > 0)) return;
  // At most half of either side, so opposite edges do not cross: a 10 by 4 rectangle with
  // thickness 3 gets 2. Top and bottom then fill it, and the sides have height 0, which FillRect
  // rejects.
  float t = std::min({std::max(thicknessPx, 1.0f), rect.w * 0.5f, rect.h * 0.5f});
  // Four pieces that do not overlap, so a translucent outline stays even.
  FillRect({rect.x, rect.y, rect.w, t}, color);
  FillRect({rect.x, rect.y + rect.h - t, rect.w, t}, color);
  FillRect({rect.x, rect.y + t, t, rect.h - 2 * t}, color);
  FillRect({rect.x + rect.w - t, rect.y + t, t, rect.h - 2 * t}, color);
}

void RenderDevice::FillCircle(Vec2 center, float radius, Color color) {
  if (!(radius > 0)) return;
  if (!Shows(center.x - radius, center.y - radius, center.x + radius, center.y + radius)) return;
  // About one segment per three pixels of outline, between 12 and 96: a radius of 30 gives 63.
  int segments = std::clamp(static_cast<int>(std::ceil(2 * Mathf::PI * radius / 3)), 12, 96);
  SDL_Color c = ToSdlColor(color);
  // The two buffers are members that keep their capacity between calls; their contents matter only
  // until this draw is handed to SDL.
  vertices_.clear();
  indices_.clear();
  vertices_.push_back({{center.x, center.y}, c, {0, 0}});
  for (int i = 0; i < segments; ++i) {
    float angle = 2 * Mathf::PI * i / segments;
    vertices_.push_back({{center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)}, c, {0, 0}});
    // A triangle of the centre and two neighbours on the rim; the remainder brings the last one
    // back to rim vertex 1 and closes the circle.
    indices_.insert(indices_.end(), {0, 1 + i, 1 + (i + 1) % segments});
  }
  CountDraw(nullptr, Mathf::PI * radius * radius);
  if (record_) {
    RecordedDraw draw;
    // The indices are resolved here, so a recorded draw is a plain list of triangle corners.
    for (int i : indices_) draw.vertices.push_back(vertices_[static_cast<std::size_t>(i)]);
    record_->push_back(std::move(draw));
  }
  SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
}

// Without indices, each three vertices in a row form a triangle. Indices are not checked against
// the vertex count, so the caller must keep them in range.
void RenderDevice::DrawGeometry(std::span<const Vertex> vertices, std::span<const int> indices, const Texture* texture) {
  SHEEP_CHECK((indices.empty() ? vertices.size() : indices.size()) % 3 == 0, "triangles need three corners each");
  if (vertices.empty()) return;
  if (texture && !texture->Valid()) return;
  vertices_.clear();
  for (const Vertex& v : vertices) vertices_.push_back(ToSdl(v));
  if (!Shows(vertices_)) return;
  SDL_Texture* sdlTexture = nullptr;
  if (texture) {
    // Replaces the modulation an earlier sprite may have left on this texture; the colours come
    // from the vertices.
    Tint(*texture, {});
    sdlTexture = texture->Sdl();
  }
  double pixels = 0;
  // Adds up half the cross product of two edges per triangle: (0,0), (10,0), (0,4) gives 20. The
  // absolute value makes the winding irrelevant; overlaps count twice and nothing is clipped.
  for (std::size_t i = 0, n = indices.empty() ? vertices_.size() : indices.size(); i + 2 < n; i += 3) {
    auto at = [&](std::size_t k) { return vertices_[indices.empty() ? k : static_cast<std::size_t>(indices[k])].position; };
    SDL_FPoint a = at(i), b = at(i + 1), c = at(i + 2);
    pixels += 0.5 * std::fabs(double(b.x - a.x) * (c.y - a.y) - double(c.x - a.x) * (b.y - a.y));
  }
  CountDraw(sdlTexture, pixels);
  if (record_) {
    RecordedDraw draw;
    draw.texture = sdlTexture;
    if (indices.empty())
      draw.vertices = vertices_;
    else
      for (int i : indices) draw.vertices.push_back(vertices_[static_cast<std::size_t>(i)]);
    record_->push_back(std::move(draw));
  }
  SDL_RenderGeometry(renderer_, sdlTexture, vertices_.data(), static_cast<int>(vertices_.size()),
                     indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
}

RectF RenderDevice::DrawText(std::string_view text, RectF box, const TextStyle& style) {
  // 0 is passed for no wrapping, so a wrapped box narrower than one pixel is raised to 1.
  int wrap = style.wrap ? std::max(1, static_cast<int>(box.w)) : 0;
  const Texture* texture = text_->Get(text, style.sizePx, style.bold, wrap, style.align);
  // Nothing to draw gives an empty rectangle at the corner of the box, so the caller still gets a
  // position.
  if (!texture) return {box.x, box.y, 0, 0};
  RectF at = TextRenderer::Place(texture->Size(), box, style);
  // The colour is not part of what Get is asked for; it is applied here as a tint.
  DrawTextureRect(*texture, {0, 0, 1, 1}, at, style.color);
  return at;
}

void RenderDevice::PushClip(RectF rect) {
  // Rounded outwards so that partly covered pixels stay inside: x 10.4 with width 5.2 becomes 10
  // to 16.
  int x0 = static_cast<int>(std::floor(rect.x)), y0 = static_cast<int>(std::floor(rect.y));
  int x1 = static_cast<int>(std::ceil(rect.x + rect.w)), y1 = static_cast<int>(std::ceil(rect.y + rect.h));
  SDL_Rect clip{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  if (!clips_.empty()) {
    SDL_Rect both;
    // A nested clip can only narrow the one around it. Without overlap an empty rectangle is still
    // pushed, so that each PushClip keeps its PopClip.
    clip = SDL_IntersectRect(&clip, &clips_.back(), &both) ? both : SDL_Rect{0, 0, 0, 0};
  }
  clips_.push_back(clip);
  ApplyClip();
}

void RenderDevice::PopClip() {
  SHEEP_CHECK(!clips_.empty(), "PopClip without PushClip");
  clips_.pop_back();
  ApplyClip();
}

// Null turns clipping off once the last clip is gone.
void RenderDevice::ApplyClip() { SDL_RenderSetClipRect(renderer_, clips_.empty() ? nullptr : &clips_.back()); }

// For a window, call it before Present, after which SDL leaves the contents of the back buffer
// undefined. Failure is logged and gives an empty buffer, which SaveScreenshot tests for.
PixelBuffer RenderDevice::ReadPixels() const {
  PixelBuffer pixels;
  SizeI size = OutputSize();
  pixels.width = size.width;
  pixels.height = size.height;
  pixels.rgba.resize(static_cast<std::size_t>(size.width) * size.height * 4);
  if (pixels.rgba.empty() ||
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.rgba.data(), size.width * 4) != 0) {
    Log::Error(std::string("Cannot read the frame back: ") + SDL_GetError());
    return {};
  }
  return pixels;
}

bool RenderDevice::SaveScreenshot(const std::filesystem::path& file) const {
  PixelBuffer pixels = ReadPixels();
  if (pixels.rgba.empty()) return false;
  std::error_code ec;
  // The error is not looked at: a folder that could not be made shows up as a failed save below.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // The surface borrows the pixel memory without copying it, so PIXELS must outlive it; freeing
  // the surface leaves the buffer alone.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.rgba.data(), pixels.width, pixels.height, 32,
                                                            pixels.width * 4, SDL_PIXELFORMAT_RGBA32);
  bool saved = surface && IMG_SavePNG(surface, file.c_str()) == 0;
  if (!saved) Log::Error("Cannot save the screenshot " + file.string() + ": " + IMG_GetError());
  if (surface) SDL_FreeSurface(surface);
  return saved;
}

}  // namespace eng
