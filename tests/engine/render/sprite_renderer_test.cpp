/*
 * Loads small JSON scenes, renders them and compares single pixels of the frame with expected
 * colours, so that reading the fields, transforms, sorting and drawing are tested together.
 * LoadWorld builds the scene, Find fetches a component where a test needs one, and RenderFrame
 * returns the pixels. Unless a test changes the camera, a unit is 20 pixels and the origin is at
 * pixel (100, 100) with y up, so world (x, y) lands at (100 + 20x, 100 - 20y). The written pixel
 * numbers depend on that. The last two tests render nothing and check how images are found and how
 * failures are reported.
 */
#include "engine/render/sprite_renderer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/transform.h"
#include "engine/data/data_error.h"
#include "engine/render/world_render_fixture.h"

using namespace eng;
using namespace render_test;

namespace {

using SpriteRendering = WorldRender;

TEST_F(SpriteRendering, ASpriteShowsItsArtWhereItStandsAtItsOwnSize) {
  LoadWorld(R"({"name": "Crate", "position": [2, 1], "components": [{"type": "SpriteRenderer", "sprite": "art/red.svg"}]})"_json);
  auto* sr = Find<SpriteRenderer>("Crate");
  EXPECT_EQ(sr->DrawnSize(), (Vec2{1, 1})) << "100 SVG units are one world unit";
  PixelBuffer p = RenderFrame();
  // The unit square around (2, 1): pixels 130..150 across, 70..90 down.
  EXPECT_TRUE(Near(p.At(140, 80), kRed));
  EXPECT_TRUE(Near(p.At(131, 71), kRed));
  EXPECT_TRUE(Near(p.At(149, 89), kRed));
  // The samples keep off the edges, where colours may blend: the left edge is at 130, so 131 must
  // be red and 127 black.
  EXPECT_TRUE(Near(p.At(127, 80), kBlack));
  EXPECT_TRUE(Near(p.At(153, 80), kBlack));
  EXPECT_TRUE(Near(p.At(140, 67), kBlack)) << "y is up: the sprite is above the centre row";
  // The sprite would show here if y grew downwards, and at (100, 100) if its position were
  // ignored.
  EXPECT_TRUE(Near(p.At(140, 120), kBlack));
  EXPECT_TRUE(Near(p.At(100, 100), kBlack));
}

TEST_F(SpriteRendering, SizesFollowTheFieldOrTheArtsAspect) {
  // A zero side is worked out from the other by the art's 2:1 shape: [4, 0] gets the height 4 / 2
  // = 2, and [0, 0.5] the width 0.5 * 2 = 1. With both zero the art's own 2 x 1 stands; with
  // neither zero the shape is not kept.
  struct Case {
    const char* size;
    Vec2 want;
  };
  const Case cases[] = {{"[0, 0]", {2, 1}}, {"[3, 0.5]", {3, 0.5f}}, {"[4, 0]", {4, 2}}, {"[0, 0.5]", {1, 0.5f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    LoadWorld(scene_json::WithComponent(
        R"({"name": "S", "components": [{"type": "SpriteRenderer", "sprite": "art/wide.svg"}]})"_json, "SpriteRenderer",
        {{"size", scene_json::Json::parse(c.size)}}));
    EXPECT_EQ(Find<SpriteRenderer>("S")->DrawnSize(), c.want);
  }
  // A stretched size covers exactly its rectangle.
  LoadWorld(R"({"name": "S", "components": [{"type": "SpriteRenderer", "sprite": "art/wide.svg", "size": [1, 3]}]})"_json);
  // 1 x 3 units are 20 x 60 pixels: 90..110 across and 70..130 down. The black samples lie two
  // pixels beyond the top and left edges.
  PixelBuffer p = RenderFrame();
  EXPECT_TRUE(Near(p.At(100, 72), kGreen));
  EXPECT_TRUE(Near(p.At(91, 128), kGreen));
  EXPECT_TRUE(Near(p.At(100, 68), kBlack));
  EXPECT_TRUE(Near(p.At(88, 100), kBlack));
}

// What shows at the top-left, top-right and bottom-left of a 2 × 2 quadrant sprite
// (red, blue / green, yellow as drawn) at the origin.
struct Pose {
  const char* name;
  // These go into the SpriteRenderer, while transform goes into the object itself. Both are JSON
  // text parsed for each case, and {} changes nothing.
  const char* fields;
  const char* transform;
  // The bottom-right needs no field: the four colours differ, so three known corners settle the
  // fourth, and they tell a mirroring from a turn.
  Rgba8 topLeft, topRight, bottomLeft;
};

TEST_F(SpriteRendering, FlipsAndNegativeScalesMirrorAndRotationsTurnCounterClockwise) {
  // A quarter turn counter-clockwise carries the top-right corner to the top-left, hence blue,
  // yellow / red. The last case fixes the order of the two steps: mirroring gives blue, red /
  // yellow, green, and turning that gives red, green / blue. Turning first and mirroring
  // afterwards would put yellow at the top-left.
  const Pose poses[] = {
      {"as drawn", "{}", "{}", kRed, kBlue, kGreen},
      {"flipX", R"({"flipX": true})", "{}", kBlue, kRed, kYellow},
      {"negative x scale", "{}", R"({"scale": [-1, 1]})", kBlue, kRed, kYellow},
      {"flipX undone by a negative x scale", R"({"flipX": true})", R"({"scale": [-1, 1]})", kRed, kBlue, kGreen},
      {"flipY", R"({"flipY": true})", "{}", kGreen, kYellow, kRed},
      {"negative y scale", "{}", R"({"scale": [1, -1]})", kGreen, kYellow, kRed},
      {"both negative", "{}", R"({"scale": -1})", kYellow, kGreen, kBlue},
      {"quarter turn", "{}", R"({"rotation": 90})", kBlue, kYellow, kRed},
      {"mirrored, then turned", R"({"flipX": true})", R"({"rotation": 90})", kRed, kGreen, kBlue},
  };
  for (const Pose& pose : poses) {
    SCOPED_TRACE(pose.name);
    scene_json::Json q = R"({"name": "Q",
      "components": [{"type": "SpriteRenderer", "sprite": "art/quadrants.svg", "size": [2, 2]}]})"_json;
    q = scene_json::With(q, scene_json::Json::parse(pose.transform));
    LoadWorld(scene_json::WithComponent(q, "SpriteRenderer", scene_json::Json::parse(pose.fields)));
    PixelBuffer p = RenderFrame();
    // The 2 x 2 sprite covers 80..120 on both axes, so 90 and 110 are the middles of its
    // quadrants, away from the seams.
    EXPECT_TRUE(Near(p.At(90, 90), pose.topLeft));
    EXPECT_TRUE(Near(p.At(110, 90), pose.topRight));
    EXPECT_TRUE(Near(p.At(90, 110), pose.bottomLeft));
  }
}

TEST_F(SpriteRendering, AChildUnderAMirroredParentIsMirroredAndMovedToTheOtherSide) {
  LoadWorld(R"({"name": "Sub", "scale": [-1, 1], "children": [
    {"name": "Prop", "position": [2, 0], "components": [{"type": "SpriteRenderer", "sprite": "art/quadrants.svg", "size": [2, 2]}]}]})"_json);
  PixelBuffer p = RenderFrame();
  // Centred on (-2, 0): pixel (60, 100), with red and blue swapped.
  EXPECT_TRUE(Near(p.At(50, 90), kBlue));
  EXPECT_TRUE(Near(p.At(70, 90), kRed));
  // World (2, 0) is where the child would show if the parent's scale mirrored only the art and not
  // the child's position.
  EXPECT_TRUE(Near(p.At(140, 100), kBlack));
}

TEST_F(SpriteRendering, ThePivotStandsAtThePositionAndFlipsMirrorAcrossIt) {
  struct Case {
    const char* fields;
    // Each point is half a unit from the position on one or both axes, well inside the unit square
    // or well outside it.
    Vec2 inside, outside;  // world points
  };
  // The pivot is a fraction of the sprite counted from the left and the bottom. [1, 1] puts the
  // top-right corner on the position, so the square spans -1..0 on both axes and (-0.5, -0.5) is
  // its middle. With pivot [0, 0.5], flipX turns the span 0..1 into -1..0; mirroring the art in
  // place would leave it on the right.
  const Case cases[] = {
      {R"({"pivot": [0.5, 0]})", {0, 0.5f}, {0, -0.5f}},                  // bottom centre: above the point
      {R"({"pivot": [0, 0.5]})", {0.5f, 0}, {-0.5f, 0}},                  // left middle: to the right
      {R"({"pivot": [0, 0.5], "flipX": true})", {-0.5f, 0}, {0.5f, 0}},   // mirrored: to the left
      {R"({"pivot": [1, 1]})", {-0.5f, -0.5f}, {0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    LoadWorld(scene_json::WithComponent(
        R"({"name": "P", "components": [{"type": "SpriteRenderer", "sprite": "art/red.svg"}]})"_json, "SpriteRenderer",
        scene_json::Json::parse(c.fields)));
    PixelBuffer p = RenderFrame();
    EXPECT_TRUE(Near(At(p, c.inside.x, c.inside.y), kRed));
    EXPECT_TRUE(Near(At(p, c.outside.x, c.outside.y), kBlack));
  }
}

TEST_F(SpriteRendering, HigherSortingOrderThenNearerZThenLaterCreationDrawsOnTop) {
  struct Case {
    const char* name;
    float redZ;
    int redOrder;
    float blueZ;  // blue is made after red
    int blueOrder;
    Rgba8 top;
  };
  // Wherever red wins, creation order alone would favour blue. In the second case red is also
  // farther away (5 against -5), and its order 1 still beats 0. The last case ties on order and z,
  // which leaves only creation.
  const Case cases[] = {
      {"order wins over creation", 0, 1, 0, 0, kRed},
      {"order wins over z", 5, 1, -5, 0, kRed},
      {"a negative order goes below", 0, 0, 0, -1, kRed},
      {"nearer (lower) z on top", -1, 0, 0, 0, kRed},
      {"later made on top", 0, 0, 0, 0, kBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both sprites stand at x 0, y 0, so the centre pixel shows the one drawn last. Json::array
    // states that the single component is a list, which nested braces alone can leave open.
    auto object = [](const char* sprite, float z, int order) {
      return scene_json::Json{{"position", {0, 0, z}},
                              {"components", scene_json::Json::array({{{"type", "SpriteRenderer"}, {"sprite", sprite},
                                                                       {"sortingOrder", order}}})}};
    };
    LoadWorld(scene_json::Objects({object("art/red.svg", c.redZ, c.redOrder), object("art/blue.svg", c.blueZ, c.blueOrder)}));
    EXPECT_TRUE(Near(RenderFrame().At(100, 100), c.top));
  }
}

TEST_F(SpriteRendering, DisabledRenderersAndInactiveObjectsAreNotDrawn) {
  LoadWorld(R"([{"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "art/red.svg", "enabled": false}]},
    {"name": "B", "active": false, "position": [2, 0], "components": [{"type": "SpriteRenderer", "sprite": "art/red.svg"}]},
    {"name": "C", "position": [-2, 0], "components": [{"type": "SpriteRenderer", "sprite": "art/red.svg"}]}])"_json);
  // A is off by its own flag and B through its object. C is the control: it proves that the scene
  // draws at all.
  PixelBuffer p = RenderFrame();
  EXPECT_TRUE(Near(At(p, 0, 0), kBlack));
  EXPECT_TRUE(Near(At(p, 2, 0), kBlack));
  EXPECT_TRUE(Near(At(p, -2, 0), kRed));

  // The flags change on the loaded scene without a reload, so the next frame has to follow
  // SetEnabled alone.
  Find<SpriteRenderer>("C")->SetEnabled(false);
  Find<SpriteRenderer>("A")->SetEnabled(true);
  p = RenderFrame();
  EXPECT_TRUE(Near(At(p, 0, 0), kRed));
  EXPECT_TRUE(Near(At(p, -2, 0), kBlack));
  // Three renderers exist, but only A counts now: B's object is still inactive and C is disabled.
  EXPECT_EQ(RenderSystem::Get().RendererCount(), 1u);
}

TEST_F(SpriteRendering, TheColourTintsTheArt) {
  LoadWorld(R"([{"name": "G", "components": [{"type": "SpriteRenderer", "sprite": "art/white.svg", "color": [0, 1, 0]}]},
    {"name": "H", "position": [2, 0], "components": [{"type": "SpriteRenderer", "sprite": "art/white.svg", "color": [1, 1, 1, 0.5]}]}])"_json);
  PixelBuffer p = RenderFrame();
  // The tint multiplies the art, so white becomes green. This colour has only three numbers and
  // still comes out opaque, so a left-out alpha counts as 1.
  EXPECT_TRUE(Near(At(p, 0, 0), kGreen));
  // Alpha 0.5 over black leaves about 255 * 0.5 = 128 in each colour channel; the tolerance of 3
  // allows for rounding.
  EXPECT_TRUE(Near(At(p, 2, 0), {128, 128, 128, 255}, 3));
}

TEST_F(SpriteRendering, TheCameraPlacesAndZoomsTheView) {
  LoadWorld(R"({"name": "S", "position": [3, 1], "components": [{"type": "SpriteRenderer", "sprite": "art/red.svg"}]})"_json,
            R"({"orthographicSize": 2.5})"_json);
  // With the camera over x = 3 the sprite comes to the middle column, and y = 0 keeps it one unit
  // above the centre.
  scene().Find("Main Camera")->transform()->SetPosition({3, 0, -10});
  PixelBuffer p = RenderFrame();
  // 40 pixels a unit now; (3, 1) is one unit above the centre.
  EXPECT_TRUE(Near(p.At(100, 60), kRed));
  // The sprite now covers 80..120 across and 40..80 down, so 81 is inside, 77 is outside, and the
  // centre of the frame is below it.
  EXPECT_TRUE(Near(p.At(81, 60), kRed));
  EXPECT_TRUE(Near(p.At(77, 60), kBlack));
  EXPECT_TRUE(Near(p.At(100, 100), kBlack));
}

TEST_F(SpriteRendering, AMissingImageFailsTheSceneLoadNamingTheFileAndPlace) {
  const char* fields[] = {R"({"sprite": "art/nope.svg"})", R"({"sprite": 3})", R"({"sprite": ""})"};
  for (const char* f : fields) {
    SCOPED_TRACE(f);
    // The camera takes index 0 and the sprite's object index 1, so the place asserted below also
    // shows that the index is counted and not fixed.
    scene_json::Json objects = R"([{"name": "Cam", "components": [{"type": "Camera"}]},
      {"name": "S", "components": [{"type": "SpriteRenderer"}]}])"_json;
    objects[1] = scene_json::WithComponent(objects[1], "SpriteRenderer", scene_json::Json::parse(f));
    WriteJson("scenes/Broken.json", scene_json::Scene(objects));
    try {
      engine().LoadSceneNow("Broken");
      // Reached only when nothing was thrown; without it a load that succeeds would pass
      // unnoticed.
      ADD_FAILURE() << "the scene loaded";
    } catch (const DataError& e) {
      std::string m = e.what();
      EXPECT_NE(m.find("scenes/Broken.json"), std::string::npos) << m;
      EXPECT_NE(m.find("/objects/1/components/0/sprite"), std::string::npos) << m;
      // Only the first case asks for a file that does not exist, so only there must the message
      // also carry the path and the reason.
      if (std::string(f).find("nope") != std::string::npos) {
        EXPECT_NE(m.find("art/nope.svg"), std::string::npos) << m;
        EXPECT_NE(m.find("no such file"), std::string::npos) << m;
      }
    }
  }
  WriteAsset("art/junk.svg", "this is no svg");
  // Outside a scene load the failure is a DataError too, and a bad file does not stop the next
  // good one from loading.
  EXPECT_THROW(Sprite::Load("art/junk.svg"), DataError);
  EXPECT_EQ(Sprite::Load("art/wide.svg").worldSize(), (Vec2{2, 1}));
}

TEST_F(SpriteRendering, ARelativeAssetRootFindsTheImages) {
  std::filesystem::path saved = std::filesystem::current_path();
  // Moving to the root's parent makes its bare folder name a valid relative path. This has to come
  // before SetAssetRoot, while AssetRoot() still has that parent. The working directory belongs to
  // the whole process, so it is put back at the end.
  std::filesystem::current_path(AssetRoot().parent_path());
  SetAssetRoot(AssetRoot().filename());
  EXPECT_EQ(Sprite::Load("art/wide.svg").worldSize(), (Vec2{2, 1}));
  std::filesystem::current_path(saved);
}

}  // namespace
