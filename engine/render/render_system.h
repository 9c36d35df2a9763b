#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/render_device.h"

namespace eng {

class Camera;
class Renderer;
class VirtualCamera;

// Draws the world through the main camera, then the overlays (the HUD), onto the
// device the application hands over. Without a device (a plain headless run)
// rendering does nothing while cameras, particles and animators still run.
//
// A rendered frame: clear with the main camera's background colour (black without a
// camera, and then no world), every enabled renderer in drawing order (renderer.h),
// the overlays in ascending order, a requested screenshot, Present.
class RenderSystem : public EngineSystem {
 public:
  // The system of the running engine, or null when there is none.
  static RenderSystem* Find();
  // Asserts that an engine runs.
  static RenderSystem& Get();

  RenderSystem();
  ~RenderSystem() override;

  // Takes the device to draw on from now on (null: stop rendering). The device
  // lives as long as the engine unless taken back.
  void SetDevice(std::unique_ptr<RenderDevice> device);
  std::unique_ptr<RenderDevice> ReleaseDevice();
  RenderDevice* device() const { return device_.get(); }

  // The output size in pixels: the device's, or without one eng::Screen's, so that
  // camera maths work the same in headless runs.
  SizeI ScreenSize() const;
  // Sets eng::Screen's size, the screen of a run without a device (at least 1 × 1).
  void SetHeadlessScreenSize(SizeI size);

  // DRAW runs after the world in every rendered frame, in ascending ORDER (equal orders
  // in the order added), with the device in its own pixels (origin top left, y down).
  // Overlays stay across scene loads until removed. Returns an id for RemoveOverlay.
  // With PREPARES the overlay is also drawn in the frame that learns which images a new
  // scene needs (DrawFrame), so that its images are made with the scene's.
  int AddOverlay(int order, std::function<void(RenderDevice&)> draw, bool prepares = false);
  void RemoveOverlay(int id);

  // Writes the last frame as a PNG (folders are made). An offscreen device still holds
  // the frame it presented; a window's frame is drawn again from the current state
  // first. Nothing rendered yet draws a frame now. False (logged) without a device
  // or when the file cannot be written.
  bool Screenshot(const std::filesystem::path& file);
  // On demand, frames are drawn only for screenshots (headless runs, where nobody
  // watches the frames in between); otherwise every frame is drawn and presented.
  void SetDrawOnDemand(bool onDemand) { drawOnDemand_ = onDemand; }
  // Saves FILE from the next rendered frame, just before it is presented.
  void RequestScreenshot(std::filesystem::path file) { pendingShot_ = std::move(file); }

  // Clear, world and overlays, without presenting. The first frame drawn after a scene
  // is made (or a device set) makes every image it needs first, at once, on worker
  // threads, so that no later frame pays for them one by one.
  void DrawFrame();
  void Render() override;
  void OnSceneCreated(Scene& scene) override { prepare_ = true; }

  // Registries kept by the components themselves as they are enabled and disabled.
  void AddRenderer(Renderer* r);
  void RemoveRenderer(Renderer* r);
  void AddCamera(Camera* c);
  void RemoveCamera(Camera* c);
  void AddVirtualCamera(VirtualCamera* v);
  void RemoveVirtualCamera(VirtualCamera* v);
  // Enabled cameras and virtual cameras, in the order they were enabled.
  std::vector<Camera*> Cameras() const;
  std::vector<VirtualCamera*> VirtualCameras() const;
  size_t RendererCount() const { return renderers_.size() - holes_; }

 private:
  struct Overlay {
    int id, order;
    std::function<void(RenderDevice&)> draw;
    bool prepares;
  };
  struct DrawItem {
    int order;
    float depth;
    int batch;
    uint64_t serial;
    Renderer* renderer;
  };
  void DrawWorld(const Camera& camera);
  void DrawEverything(bool preparing);

  std::unique_ptr<RenderDevice> device_;
  std::vector<Overlay> overlays_;
  std::vector<int> overlayIds_;  // DrawEverything's list, kept for its capacity
  int nextOverlayId_ = 1;
  std::filesystem::path pendingShot_;
  bool framePresented_ = false;
  bool drawOnDemand_ = false;
  bool prepare_ = true;
  std::vector<Ref<Renderer>> renderers_;
  size_t holes_ = 0;
  std::vector<Ref<Camera>> cameras_;
  std::vector<Ref<VirtualCamera>> virtualCameras_;
  std::vector<DrawItem> items_;  // the last frame's drawing order
};

}  // namespace eng
