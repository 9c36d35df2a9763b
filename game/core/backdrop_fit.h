#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

// A still screen's backdrop (a sprite on its object) keeps covering the main camera's
// view on screens wider or taller than it was drawn for: it grows from its authored
// size about its own position, keeping its shape; it never shrinks.
class BackdropFit : public eng::Component {
 public:
  void Awake() override;
  void LateUpdate() override;

 private:
  eng::Vec2 authored_;
};

}  // namespace game
