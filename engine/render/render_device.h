#pragma once
#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/pixel_buffer.h"
#include "engine/render/render_types.h"
#include "engine/render/sdl_video.h"
#include "engine/render/text_renderer.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"

namespace eng {

struct WindowOptions {
  std::string title = "Sheep";
  int width = 1280, height = 720;  // window size in screen units (the output may have more pixels)
  bool resizable = true;
  bool fullscreen = false;  // desktop full screen
  bool vsync = true;
  std::string driver;  // SDL render driver to force ("opengl", "software", ...); empty: SDL's choice
};

// Where frames are drawn: a window with SDL's renderer, or an offscreen software
// renderer on a surface (headless screenshots; it needs no display nor SDL video).
// It owns the texture cache and the text renderer of its renderer.
//
// Every coordinate is in output pixels, origin at the top left, y down, floats.
// Colours are straight (not premultiplied) alpha; everything is alpha-blended.
// A frame is Clear, draw calls, then ReadPixels or SaveScreenshot if wanted, then
// Present (a window's frame cannot be read back after Present).
class RenderDevice {
 public:
  // Throws std::runtime_error with SDL's reason when the window or renderer fails.
  //
  // ALONGSIDE, when given, runs on a helper thread while the renderer is made, which on
  // GL drivers is most of a window's start (the driver is loaded, its shaders built):
  // work that needs no renderer (building the first scene) is done meanwhile. It gets
  // the window's size in pixels, must not touch SDL's video, the window or anything
  // this thread uses, and has finished when OpenWindow returns or throws; what it
  // throws is thrown again here.
  static std::unique_ptr<RenderDevice> OpenWindow(const WindowOptions& options,
                                                  const std::function<void(SizeI windowPixels)>& alongside = {});
  // WIDTH × HEIGHT pixels, at least 1 × 1. Throws std::runtime_error if SDL fails.
  static std::unique_ptr<RenderDevice> OpenOffscreen(int width, int height);
  ~RenderDevice();
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  bool Offscreen() const { return window_ == nullptr; }
  SDL_Window* Window() const { return window_; }  // nullptr when offscreen
  SDL_Renderer* Renderer() const { return renderer_; }
  TextureCache& Textures() { return *textures_; }
  TextRenderer& Text() { return *text_; }

  // The drawable size in pixels; on high-DPI screens larger than the window's size.
  SizeI OutputSize() const;
  // A window is resized (in screen units); an offscreen target is made anew at
  // WIDTH × HEIGHT pixels, which drops every texture (they are made again on use).
  void Resize(int width, int height);
  // Desktop full screen or back to the window; does nothing offscreen.
  void SetFullscreen(bool on);
  bool Fullscreen() const;
  // Call for every SDL event: a render-targets or device reset drops the cached
  // textures, which are then made again on use.
  void HandleEvent(const SDL_Event& event);

  // Fills the whole target, whatever the clip; starts the frame's counts anew.
  // Draws that fall wholly outside the target or the clip are skipped (not counted).
  void Clear(Color color);
  // Shows the frame. Every PushClip must have been popped.
  void Present();

  // TEXTURE stretched to SIZE, centred on CENTER, turned ANGLEDEGREES clockwise on
  // screen (SDL's sense) about its centre, mirrored across its own axes, its colour
  // and alpha multiplied by TINT. A size that is not positive draws nothing.
  void DrawTexture(const Texture& texture, Vec2 center, Vec2 size, float angleDegrees = 0, bool flipX = false,
                   bool flipY = false, Color tint = {});
  // The part SRCUV of TEXTURE (in 0..1 of its width and height) stretched to DST:
  // a fill amount cuts both the same way.
  void DrawTextureRect(const Texture& texture, RectF srcUv, RectF dst, Color tint = {});
  // DrawTexture and DrawTextureRect for the part of a texture that REGION holds (an
  // atlas sprite): the region stands for the whole texture.
  void DrawRegion(const TextureRegion& region, Vec2 center, Vec2 size, float angleDegrees = 0, bool flipX = false,
                  bool flipY = false, Color tint = {});
  void DrawRegionRect(const TextureRegion& region, RectF srcUv, RectF dst, Color tint = {});
  // A segment WIDTHPX thick (at least one pixel) with square, unextended ends.
  void DrawLine(Vec2 a, Vec2 b, Color color, float widthPx = 1);
  void FillRect(RectF rect, Color color);
  // An outline THICKNESSPX wide drawn inside RECT.
  void DrawRect(RectF rect, Color color, float thicknessPx = 1);
  void FillCircle(Vec2 center, float radius, Color color);
  // Triangles, three INDICES each into VERTICES (or the vertices in threes when
  // INDICES is empty), coloured per vertex and textured when TEXTURE is given.
  void DrawGeometry(std::span<const Vertex> vertices, std::span<const int> indices = {},
                    const Texture* texture = nullptr);
  // TEXT laid out in BOX under STYLE (it may overflow the box); returns where it went.
  RectF DrawText(std::string_view text, RectF box, const TextStyle& style);

  // Limits drawing to RECT within the current clip until the matching PopClip.
  void PushClip(RectF rect);
  void PopClip();

  // What a frame asked of SDL: draw calls, and how many of them used another texture
  // than the draw before (the first draw of a frame counts as one; untextured shapes
  // count as one texture of their own). SDL merges a run of draws with one texture
  // into one batch, so the changes are about the batches the frame costs.
  // PIXELS is the area the draws cover, which llvmpipe and phones fill pixel by pixel:
  // within the target and the clip for upright rectangles, whole for turned ones.
  struct FrameStats {
    int drawCalls = 0;
    int textureChanges = 0;
    double pixels = 0;
  };
  // One draw as SDL was asked for it: a copy of SRC of TEXTURE to DST turned ANGLE
  // about CENTER (from DST's corner) with FLIP (a fill of DST when there is no
  // texture), or, when VERTICES is not empty, triangles (three vertices each).
  struct RecordedDraw {
    SDL_Texture* texture = nullptr;  // null for a solid shape
    SDL_Rect src{};
    SDL_FRect dst{};
    double angle = 0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color color{255, 255, 255, 255};
    std::vector<SDL_Vertex> vertices;
    SDL_FPoint center{};
  };
  // Notes every draw from now on in INTO (null: no more), so that a benchmark can
  // replay a frame through raw SDL.
  void RecordDraws(std::vector<RecordedDraw>* into) { record_ = into; }

  // The counts of the frame under way (since the last Clear), and of the last one presented.
  const FrameStats& CurrentFrameStats() const { return frame_; }
  const FrameStats& LastFrameStats() const { return lastFrame_; }

  // The frame drawn so far.
  PixelBuffer ReadPixels() const;
  // Writes the frame drawn so far as a PNG, making missing folders; logs and
  // returns false when it cannot.
  bool SaveScreenshot(const std::filesystem::path& file) const;

 private:
  RenderDevice() = default;
  void MakeOffscreenTarget(int width, int height);
  void ApplyClip();
  // Whether anything inside the box X0..X1 × Y0..Y1 (or the bounds of VERTICES) can
  // land on the target within the clip: draws that cannot are not handed to SDL.
  bool Shows(float x0, float y0, float x1, float y1) const;
  bool Shows(std::span<const SDL_Vertex> vertices) const;
  // The area of R within the target and the clip.
  double Covered(const SDL_FRect& r) const;
  void CountDraw(SDL_Texture* texture, double pixels);

  std::optional<SdlVideo> video_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<TextRenderer> text_;
  std::vector<SDL_Rect> clips_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  FrameStats frame_, lastFrame_;
  SizeI target_;  // the output size at the frame's Clear
  std::vector<RecordedDraw>* record_ = nullptr;
  bool drewThisFrame_ = false;
  SDL_Texture* lastTexture_ = nullptr;
};

}  // namespace eng
