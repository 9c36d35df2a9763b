/*
 * Tells each creature's AreaSee when an object tagged "Player" or "Fence" comes into its circle. A
 * sight enters through Add and gets a place, an index shared by entries_ and circles_. FixedStep
 * first refreshes the circles, then passes the tagged objects to Look, which turns their colliders
 * into world outlines and tests them against the circles. A hit goes to Touch, which compares step
 * numbers to tell a new contact from a lasting one. See may run game code that destroys objects or
 * adds sights, so the loops hold references and check them again.
 */
#include "game/creatures/sight_field.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_system.h"
#include "game/creatures/area_see.h"

namespace game {

namespace {

// Set by the constructor, so the newest field wins.
SightField* current = nullptr;

// The initialiser does the registering while the program's statics are set up; the flag itself is
// not read.
const bool registered = eng::EngineSystems::Register("sight", 20, [] { return std::make_unique<SightField>(); });

// A collider's outline in the world: a round shape (a segment swept by a radius; a
// circle when both ends meet) or a polygon.
struct Outline {
  // Says which fields count: a, b and radius when true, points when false.
  bool round = true;
  eng::Vec2 a, b;
  float radius = 0;
  std::vector<eng::Vec2> points;
};

// Projects p onto the segment and clamps to its ends. With a = (0,0), b = (4,0), p = (6,0), t is
// 24 / 16 = 1.5, clamped to 1, so the distance is 2. Equal ends give t = 0, which avoids dividing
// by zero.
float SegmentDistance(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b) {
  eng::Vec2 ab = b - a;
  float len = ab.SqrLength();
  float t = len > 0 ? std::clamp(eng::Vec2::Dot(p - a, ab) / len, 0.0f, 1.0f) : 0.0f;
  return eng::Vec2::Distance(p, a + ab * t);
}

// Even-odd test: each edge crossed to the right of p flips the answer, so the winding of the
// points does not matter. The first condition also rules out level edges, for which the division
// would be by zero.
bool Inside(eng::Vec2 p, const std::vector<eng::Vec2>& poly) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const eng::Vec2 &u = poly[i], &v = poly[j];
    if ((u.y > p.y) != (v.y > p.y) && p.x < (v.x - u.x) * (p.y - u.y) / (v.y - u.y) + u.x) in = !in;
  }
  return in;
}

bool Touches(const Outline& o, eng::Vec2 centre, float radius) {
  if (o.round) return SegmentDistance(centre, o.a, o.b) <= radius + o.radius;
  if (o.points.size() < 3) return false;
  // A small circle deep inside a polygon is far from its edges, so the edge distances alone would
  // miss it.
  if (Inside(centre, o.points)) return true;
  // j starts at the last point, so the closing edge is tested too.
  for (std::size_t i = 0, j = o.points.size() - 1; i < o.points.size(); j = i++)
    if (SegmentDistance(centre, o.points[j], o.points[i]) <= radius) return true;
  return false;
}

// Returns false for collider types it has no outline for. The caller may reuse out: its points are
// cleared here.
bool OutlineOf(const eng::Collider2D& c, Outline& out) {
  const eng::Transform& t = *c.transform();
  auto world = [&](eng::Vec2 local) { return t.TransformPoint(eng::Vec3(local + c.offset)).xy(); };
  eng::Vec2 scale = t.lossyScale();
  // A round shape stays round under uneven scale by taking the larger factor; fabs copes with
  // mirrored objects. Scale (-2, 1) doubles the radius.
  float grow = std::max(std::fabs(scale.x), std::fabs(scale.y));
  out.points.clear();
  if (auto* circle = dynamic_cast<const eng::CircleCollider2D*>(&c)) {
    out.round = true;
    out.a = out.b = world({});
    out.radius = circle->radius * grow;
  } else if (auto* capsule = dynamic_cast<const eng::CapsuleCollider2D*>(&c)) {
    bool vertical = capsule->direction == eng::CapsuleDirection::Vertical;
    float across = vertical ? capsule->size.x : capsule->size.y;
    float along = vertical ? capsule->size.y : capsule->size.x;
    // Half the distance between the centres of the two caps. A vertical 1 by 3 capsule gives (3 -
    // 1) / 2 = 1, so caps of radius 0.5 sit at -1 and 1. A capsule wider than long is clamped to a
    // circle.
    float reach = std::max(along - across, 0.0f) * 0.5f;
    eng::Vec2 axis = vertical ? eng::Vec2{0, reach} : eng::Vec2{reach, 0};
    out.round = true;
    out.a = world(axis * -1.0f);
    out.b = world(axis);
    out.radius = across * 0.5f * grow;
  } else if (auto* box = dynamic_cast<const eng::BoxCollider2D*>(&c)) {
    eng::Vec2 h = box->size * 0.5f;
    out.round = false;
    out.points = {world({-h.x, -h.y}), world({h.x, -h.y}), world({h.x, h.y}), world({-h.x, h.y})};
  } else if (auto* polygon = dynamic_cast<const eng::PolygonCollider2D*>(&c)) {
    out.round = false;
    for (eng::Vec2 p : polygon->points) out.points.push_back(world(p));
  } else {
    return false;
  }
  return true;
}

// The lower-left and upper-right corners of the box round an outline.
void BoundsOf(const Outline& o, eng::Vec2& lo, eng::Vec2& hi) {
  if (o.round) {
    lo = {std::min(o.a.x, o.b.x) - o.radius, std::min(o.a.y, o.b.y) - o.radius};
    hi = {std::max(o.a.x, o.b.x) + o.radius, std::max(o.a.y, o.b.y) + o.radius};
    return;
  }
  // Needs at least one point; Look has dropped polygons with fewer than three by then.
  lo = hi = o.points[0];
  for (eng::Vec2 p : o.points) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
}

}  // namespace

SightField* SightField::Current() { return current; }

SightField::SightField() { current = this; }

SightField::~SightField() {
  // A field that has since been replaced must not clear its successor's pointer.
  if (current == this) current = nullptr;
}

// Reuses a freed place before growing both arrays together, so one index fits both.
int SightField::Add(AreaSee* sight) {
  int place;
  if (free_.empty()) {
    place = static_cast<int>(entries_.size());
    entries_.emplace_back();
    circles_.emplace_back();
  } else {
    place = free_.back();
    free_.pop_back();
  }
  Entry& entry = entries_[place];
  entry.sight = eng::Ref<AreaSee>(sight);
  entry.live = true;
  entry.seen.clear();
  circles_[place] = {sight->Centre(), sight->Radius()};
  return place;
}

void SightField::Remove(int place) {
  // Without the live check a second Remove would put the place in free_ twice, and two sights
  // would then share it.
  if (place < 0 || place >= static_cast<int>(entries_.size()) || !entries_[place].live) return;
  entries_[place] = Entry{};
  circles_[place] = Circle{};
  free_.push_back(place);
}

// The three go together, because free_ holds indices into the other two.
void SightField::OnSceneDestroyed(eng::Scene&) {
  entries_.clear();
  circles_.clear();
  free_.clear();
}

void SightField::FixedStep() {
  ++step_;
  for (int place = 0; place < static_cast<int>(entries_.size()); ++place) {
    if (!entries_[place].live) continue;
    AreaSee* sight = entries_[place].sight.Get();
    // The sight died without calling Remove, so its place is freed here.
    if (!sight) {
      Remove(place);
      continue;
    }
    circles_[place] = {sight->Centre(), sight->Radius()};
  }
  if (!eng::Engine::Exists()) return;
  // Held by reference: a look may destroy what the field looks for.
  lookers_.clear();
  eng::Scene& scene = eng::Engine::Get().scene();
  for (const char* tag : {"Player", "Fence"})
    for (eng::GameObject* object : scene.FindGameObjectsWithTag(tag)) lookers_.emplace_back(object);
  for (const eng::Ref<eng::GameObject>& looker : lookers_)
    if (eng::GameObject* object = looker.Get()) Look(*object);
}

void SightField::Look(eng::GameObject& object) {
  if (!eng::PhysicsSystem::Exists()) return;
  const eng::PhysicsSettings& settings = eng::PhysicsSystem::Get().world().Settings();
  // See may destroy the object, after which neither its colliders nor its layer may be read.
  eng::Ref<eng::GameObject> alive(&object);
  Outline outline;
  for (eng::Collider2D* collider : object.GetComponents<eng::Collider2D>()) {
    if (!collider->isActiveAndEnabled() || !OutlineOf(*collider, outline)) continue;
    if (!outline.round && outline.points.size() < 3) continue;
    eng::Vec2 lo, hi;
    BoundsOf(outline, lo, hi);
    // Circles a sight adds while it is told are looked at from the next collider on.
    for (int place = 0, places = static_cast<int>(circles_.size()); place < places; ++place) {
      const Circle circle = circles_[place];
      const float r = circle.radius;
      // Free places and circles clear of the box are passed over on the circles alone.
      if (r < 0 || circle.centre.x + r < lo.x || circle.centre.x - r > hi.x || circle.centre.y + r < lo.y ||
          circle.centre.y - r > hi.y)
        continue;
      AreaSee* sight = entries_[place].sight.Get();
      if (!sight || !sight->isActiveAndEnabled()) continue;
      if (!settings.Collides(sight->gameObject()->layer, object.layer)) continue;
      // The exact test comes last, after the cheaper ones have thinned out the circles.
      if (!Touches(outline, circle.centre, r)) continue;
      Touch(place, object);
      if (!alive) return;
    }
  }
}

// Keeps one record for each object met. Contact at steps 10 and 11 calls See once; after a gap at
// 12, contact at 13 is fresh, since 11 + 1 < 13.
void SightField::Touch(int place, eng::GameObject& object) {
  Entry& entry = entries_[place];
  for (Seen& seen : entry.seen) {
    if (seen.object.Get() != &object) continue;
    bool fresh = seen.step + 1 < step_;
    if (seen.step == step_) return;  // another of its colliders touched this step
    seen.step = step_;
    if (fresh) entry.sight->See(&object);
    return;
  }
  // Drops records of destroyed objects before adding one, so the list does not keep growing.
  entry.seen.erase(std::remove_if(entry.seen.begin(), entry.seen.end(), [](const Seen& s) { return !s.object; }),
                   entry.seen.end());
  entry.seen.push_back({eng::Ref<eng::GameObject>(&object), step_});
  // See comes last: it may add a sight, and if entries_ grows, the entry reference no longer
  // holds.
  entry.sight->See(&object);
}

}  // namespace game
