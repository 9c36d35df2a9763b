#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/data/data_asset.h"
#include "engine/data/template_library.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/render/render_test_util.h"
#include "support/engine_fixture.h"

namespace render_test {

// A flat rectangle of one colour, W × H SVG units (100 to a world unit).
inline std::string SolidSvg(const std::string& fill, int w = 100, int h = 100) {
  std::string size = "width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"";
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + size + " viewBox=\"0 0 " + std::to_string(w) + " " +
         std::to_string(h) + "\"><rect x=\"0\" y=\"0\" width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\" fill=\"" + fill + "\"/></svg>";
}

// An engine whose render system draws on a 200 × 200 offscreen device, with a few
// sprites under art/ of its private assets folder. The scenes it loads hold a black
// camera at the origin of orthographic size 5, so one world unit is 20 pixels and the
// world point (x, y) lands on the pixel (100 + 20x, 100 − 20y).
class WorldRender : public EngineTest {
 protected:
  static constexpr int kSize = 200;
  static constexpr float kPixelsPerUnit = 20;

  void SetUp() override {
    EngineTest::SetUp();
    eng::RenderSystem::Get().SetDevice(eng::RenderDevice::OpenOffscreen(kSize, kSize));
    WriteAsset("art/red.svg", SolidSvg("#ff0000"));
    WriteAsset("art/blue.svg", SolidSvg("#0000ff"));
    WriteAsset("art/white.svg", SolidSvg("#ffffff"));
    WriteAsset("art/wide.svg", SolidSvg("#00ff00", 200, 100));
    WriteAsset("art/quadrants.svg", kQuadrantsSvg);
  }

  // Loads a scene of the camera, with the Camera fields CAMERA, and OBJECTS (one object
  // or an array of them).
  void LoadWorld(const scene_json::Json& objects,
                 const scene_json::Json& camera = R"({"orthographicSize": 5})"_json) {
    auto cameraObject = R"({"id": "camera", "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
      "components": [{"type": "Camera", "backgroundColor": [0, 0, 0]}]})"_json;
    WriteJson("scenes/World.json",
              scene_json::Scene(scene_json::Objects({scene_json::WithComponent(cameraObject, "Camera", camera), objects})));
    engine().LoadSceneNow("World");
  }
  eng::RenderDevice& device() { return *eng::RenderSystem::Get().device(); }
  eng::PixelBuffer RenderFrame() {
    Frames(1);
    return device().ReadPixels();
  }
  static eng::Rgba8 At(const eng::PixelBuffer& p, float worldX, float worldY) {
    return p.At(static_cast<int>(kSize / 2 + worldX * kPixelsPerUnit), static_cast<int>(kSize / 2 - worldY * kPixelsPerUnit));
  }
  template <class T>
  T* Find(const std::string& name) {
    eng::GameObject* o = scene().Find(name);
    EXPECT_NE(o, nullptr) << name;
    return o ? o->GetComponent<T>() : nullptr;
  }
};

}  // namespace render_test
