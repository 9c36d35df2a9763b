/*
 * Checks where a line renderer puts its pixels: along its segments, at its width, in world or
 * local space, and after code moves its points. Each test loads one object with a line, renders a
 * frame and samples pixels just inside and just outside the expected edges. The frame is 200
 * pixels for 10 world units, so a unit is 20 pixels and the world origin is at pixel (100, 100).
 */
#include "engine/render/line_renderer.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/render/world_render_fixture.h"

using namespace eng;
using namespace render_test;

namespace {

using LineRendering = WorldRender;

TEST_F(LineRendering, AWorldLineCoversItsSegmentAndWidthOnly) {
  // Were the points taken as local, the object's position would move the line to y = 7, outside
  // the view that ends at 5, and the centre would be black.
  LoadWorld(R"({"name": "Tracer", "position": [7, 7], "components": [{"type": "LineRenderer",
    "positions": [[-2, 0], [2, 0]], "width": 0.5, "color": [0, 1, 0]}]})"_json);
  PixelBuffer p = RenderFrame();
  // From pixel 60 to 140 across, 10 pixels thick around row 100; the object's own
  // position does not matter in world space.
  EXPECT_TRUE(Near(p.At(100, 100), kGreen));
  EXPECT_TRUE(Near(p.At(62, 100), kGreen));
  EXPECT_TRUE(Near(p.At(138, 97), kGreen));
  EXPECT_TRUE(Near(p.At(100, 103), kGreen));
  EXPECT_TRUE(Near(p.At(57, 100), kBlack)) << "square ends do not reach past the points";
  EXPECT_TRUE(Near(p.At(143, 100), kBlack));
  EXPECT_TRUE(Near(p.At(100, 92), kBlack));
  EXPECT_TRUE(Near(p.At(100, 108), kBlack));
}

TEST_F(LineRendering, LocalPointsMoveAndTurnWithTheObject) {
  LoadWorld(R"({"name": "Gun", "position": [0, 2], "rotation": 90, "components": [{"type": "LineRenderer",
    "useWorldSpace": false, "positions": [[0, 0], [1.5, 0]], "width": 0.2, "color": [1, 0, 0]}]})"_json);
  PixelBuffer p = RenderFrame();
  // Local +x is world +y here: from (0, 2) up to (0, 3.5).
  EXPECT_TRUE(Near(At(p, 0, 2.5f), kRed));
  EXPECT_TRUE(Near(At(p, 0, 3.3f), kRed));
  EXPECT_TRUE(Near(At(p, 0, 3.8f), kBlack));
  // An unturned line would run from (0, 2) to (1.5, 2) and cover this point.
  EXPECT_TRUE(Near(At(p, 1, 2), kBlack));
}

TEST_F(LineRendering, PointsSetByCodeShowOnTheNextFrameAndHidingRemovesTheLine) {
  LoadWorld(R"({"name": "Tracer", "components": [{"type": "LineRenderer", "width": 0.2, "color": [1, 1, 1]}]})"_json);
  auto* line = Find<LineRenderer>("Tracer");
  EXPECT_EQ(line->positionCount(), 2);
  EXPECT_TRUE(Near(At(RenderFrame(), 0, 0), kBlack)) << "two points at the origin draw nothing";

  // A 5-unit shot to the left, as a bullet tracer that hit nothing.
  line->SetPosition(0, {0, 1, 0});
  line->SetPosition(1, Vec3{0, 1, 0} + Vec3{-5, 0, 0});
  PixelBuffer p = RenderFrame();
  EXPECT_TRUE(Near(At(p, -4.5f, 1), kWhite));
  EXPECT_TRUE(Near(At(p, 0.5f, 1), kBlack));

  line->SetPositionCount(3);
  // Growing the count adds the new point at the origin and keeps the earlier two.
  EXPECT_EQ(line->GetPosition(2), (Vec3{}));
  line->SetPosition(2, {-5, -3, 0});
  p = RenderFrame();
  // World x = -5 is the left edge of the view, so only the right half of this segment's width, 0.1
  // units or 2 pixels, is in the frame.
  EXPECT_TRUE(Near(At(p, -5, -1), kWhite)) << "the third point adds a segment down";

  line->SetEnabled(false);
  p = RenderFrame();
  EXPECT_TRUE(Near(At(p, -4.5f, 1), kBlack));
  EXPECT_TRUE(Near(At(p, -5, -1), kBlack));
}

}  // namespace
