/*
 * Start records where the camera and the layer stand, and LateUpdate places the layer from those
 * two origins each time instead of adding steps, so rounding errors do not build up. With
 * multiplier 0.5, a camera 10 units right of its start puts the layer 5 units right of its own.
 */
#include "game/camera/parallax_layer.h"

#include "engine/core/engine.h"
#include "engine/data/type_registry.h"
#include "engine/render/camera.h"

namespace game {

void ParallaxLayer::Start() {
  if (eng::Camera* cam = eng::Camera::main()) cameraTransform = cam->transform();
  if (cameraTransform) startCameraPos = cameraTransform->position();
  startPos = transform()->position();
}

void ParallaxLayer::LateUpdate() {
  eng::Transform* cam = cameraTransform.Get();
  if (!cam) return;
  eng::Vec3 d = cam->position() - startCameraPos;
  if (horizontalOnly)
    transform()->SetPosition({startPos.x + multiplier * d.x, startPos.y, startPos.z});
  else
    transform()->SetPosition(startPos + d * multiplier);
}

SHEEP_COMPONENT(ParallaxLayer, [](eng::TypeBuilder<ParallaxLayer>& t) {
  t.Field("multiplier", &ParallaxLayer::multiplier);
  t.Field("horizontalOnly", &ParallaxLayer::horizontalOnly);
});

}  // namespace game
