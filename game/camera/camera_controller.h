#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {
class AudioSource;
class BoxCollider2D;
class Camera;
class Joystick;
class RectTransform;
class VirtualCamera;
}  // namespace eng

namespace game {

class PlayerControl;

// The dive's view: zooms the follow camera out when the submarine is fast and in
// when it is slow, darkens the sea with depth, slides the mountain and sea backdrops
// with the camera, keeps the field-of-view trigger at the visible area, fits the
// joystick and dashboard to the safe area, and plays the music while sound is on.
class CameraController : public eng::Component {
 public:
  static constexpr eng::Color C_Onsurface{0.03921569f, 0.254902f, 0.654902f, 1};
  static constexpr eng::Color C_OnDeep{0, 0, 0, 1};
  // The zoom range, fixed whatever the editor fields say.
  static constexpr float kMinSize = 6;
  static constexpr float kMaxSize = 13;

  eng::Ref<PlayerControl> player;
  eng::Ref<eng::Transform> Tr_player;
  eng::Ref<eng::Transform> Cam;
  eng::Ref<eng::BoxCollider2D> FieldOfView;
  eng::Ref<eng::VirtualCamera> VCamera;
  eng::Ref<eng::Camera> MC;
  eng::Ref<eng::Joystick> SwimControl;
  eng::Ref<eng::RectTransform> Dashboard;
  eng::Ref<eng::RectTransform> RT_SwimControl;
  eng::Ref<eng::RectTransform> RT_J_Handle;
  eng::Ref<eng::Transform> Mountains_L;
  eng::Ref<eng::Transform> Mountains_R;
  eng::Ref<eng::Transform> Sea;
  float SizeCamera = 0;
  float SizeLast = 0;
  float delt = 0;
  float deltLmount = 0;
  float deltSea = 0;
  eng::Vec2 Pl_onStart;
  eng::Ref<eng::AudioSource> BackGroundMusic;
  float maxSizeCam = 13;
  float minSizeCam = 6;
  float SpeedSizeUp = 0.5f;
  float SpeedSizeDown = 0.5f;
  float SizeCamTransition = 1;
  float SecurityDelta = 1.0f;
  bool IncreasSizeCamera = false;
  bool DecreasSizeCamera = false;
  float bufff = 0;

  // The sea colour at a depth of |y| (blue at the surface, black from 150 down).
  static eng::Color DepthColour(float y);
  // One frame of the zoom at speed S over DT seconds; true when the size was set.
  bool Zoom(float s, float dt);

  void Start() override;
  void Update() override;

 private:
  void FitFieldOfView();
  void FitHud();
};

}  // namespace game
