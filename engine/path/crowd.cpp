#include "engine/path/crowd.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/engine.h"

namespace eng {

namespace {

Crowd* current = nullptr;

// Owns the crowd of each scene, made with the scene and gone with it.
class CrowdSystem : public EngineSystem {
 public:
  ~CrowdSystem() override {
    if (current == crowd_.get()) current = nullptr;
  }
  void OnSceneCreated(Scene&) override {
    crowd_ = std::make_unique<Crowd>();
    current = crowd_.get();
  }
  void OnSceneDestroyed(Scene&) override {
    if (current == crowd_.get()) current = nullptr;
    crowd_.reset();
  }

 private:
  std::unique_ptr<Crowd> crowd_;
};

const bool registered = EngineSystems::Register("crowd", 5, [] { return std::make_unique<CrowdSystem>(); });

// In a packed shoal an agent minds this many others it overlaps at most, and looks
// at this many in all, so that a step's cost stays linear in the crowd. The first
// limit is on those it overlaps: one that stopped looking among near neighbours it
// does not touch would miss those it does, and a growing shoal would pack ever tighter.
constexpr int kMaxMind = 24;
constexpr int kMaxLook = 96;
// Overlaps are undone over this many seconds: soon enough that a crowd pressing
// after one target stays loose.
constexpr float kSeparateIn = 0.1f;
// Side of a cell of the crowd's grid, in world units: about a fish across, so a
// packed crowd gives each agent few neighbours to look at.
constexpr float kCell = 1.0f;

// The cell of V: its floor, without a call into the maths library.
std::int32_t Coord(float v) {
  v = Mathf::Clamp(v / kCell, -1e9f, 1e9f);
  const auto i = static_cast<std::int32_t>(v);
  return i - (v < static_cast<float>(i) ? 1 : 0);
}

}  // namespace

Crowd* Crowd::Current() { return current; }

float Crowd::NextPhase() {
  // Steps of the golden ratio keep any run evenly apart.
  phase_ = std::fmod(phase_ + 0.6180339887, 1.0);
  return static_cast<float>(phase_);
}

Vec2 Crowd::Join(const void* agent, Vec2 at, float radius, float maxSpeed) {
  double step = Time::fixedTime();
  if (step != step_) {
    previous_.swap(current_);
    current_.clear();
    IndexPrevious();
    previousReach_ = currentReach_;
    currentReach_ = 0;
    step_ = step;
  }
  current_.push_back({at, radius, Coord(at.x), Coord(at.y), agent});
  currentReach_ = std::max(currentReach_, radius);
  Vec2 push;
  if (!(radius > 0) || byCell_.empty()) return push;
  const float reach = radius + previousReach_;
  std::int64_t x0 = Coord(at.x - reach), x1 = Coord(at.x + reach);
  std::int64_t y0 = Coord(at.y - reach), y1 = Coord(at.y + reach);
  if (dense_) {
    // Rows and cells off the grid hold nobody.
    x0 = std::max(x0, minX_);
    x1 = std::min(x1, minX_ + width_ - 1);
    y0 = std::max(y0, minY_);
    y1 = std::min(y1, minY_ + height_ - 1);
    if (x0 > x1) y1 = y0 - 1;
  }
  int looked = 0, minded = 0;
  // Cells are looked at row by row, and along a row from left to right.
  const Member* const base = byCell_.data();
  const std::uint32_t* row = dense_ ? starts_.data() + (y0 - minY_) * width_ - minX_ : nullptr;
  for (std::int64_t y = y0; y <= y1; ++y) {
    const Member *m, *last;
    if (dense_) {
      m = base + row[x0];
      last = base + row[x1 + 1];
      row += width_;
    } else {
      SparseRow(y, x0, x1, m, last);
    }
    // Only the first kMaxLook members are looked at.
    if (last - m > kMaxLook - looked) last = m + (kMaxLook - looked);
    looked += static_cast<int>(last - m);
    for (; m != last; ++m) {
      if (m->agent == agent) continue;
      const float ax = at.x - m->at.x, ay = at.y - m->at.y;
      const float touch = radius + m->radius, sqr = ax * ax + ay * ay;
      if (sqr >= touch * touch) continue;
      const float d = std::sqrt(sqr);
      Vec2 dir = d > 1e-4f ? Vec2{ax / d, ay / d} : Vec2{agent < m->agent ? 1.0f : -1.0f, 0.0f};
      push = push + dir * ((touch - d) / kSeparateIn);
      if (++minded == kMaxMind) goto done;
    }
    if (looked == kMaxLook) break;
  }
done:
  float speed = push.Length();
  return speed > maxSpeed && speed > 0 ? push * (maxSpeed / speed) : push;
}

// The last step's members in the cells X0..X1 of row Y, when they are sorted but not
// counted into a grid.
void Crowd::SparseRow(std::int64_t y, std::int64_t x0, std::int64_t x1, const Member*& first,
                      const Member*& last) const {
  const Member* begin = byCell_.data();
  auto before = [](const Member& a, std::pair<std::int64_t, std::int64_t> cell) {
    return a.y != cell.second ? a.y < cell.second : a.x < cell.first;
  };
  auto after = [](std::pair<std::int64_t, std::int64_t> cell, const Member& a) {
    return a.y != cell.second ? cell.second < a.y : cell.first < a.x;
  };
  const Member* end = begin + byCell_.size();
  first = std::lower_bound(begin, end, std::pair{x0, y}, before);
  last = std::upper_bound(first, end, std::pair{x1, y}, after);
}

// Orders the last step's members by cell, row by row (within a cell, in the order
// they joined). Where the crowd's cells fit a grid not much larger than the crowd,
// a counting sort also gives where each cell begins; a crowd strewn far apart is
// sorted and searched instead.
void Crowd::IndexPrevious() {
  dense_ = false;
  if (previous_.empty()) {
    byCell_.clear();
    return;
  }
  std::int64_t maxX = previous_[0].x, maxY = previous_[0].y;
  minX_ = maxX;
  minY_ = maxY;
  for (const Member& m : previous_) {
    minX_ = std::min<std::int64_t>(minX_, m.x);
    maxX = std::max<std::int64_t>(maxX, m.x);
    minY_ = std::min<std::int64_t>(minY_, m.y);
    maxY = std::max<std::int64_t>(maxY, m.y);
  }
  width_ = maxX - minX_ + 1;
  height_ = maxY - minY_ + 1;
  const std::int64_t cells = width_ * height_;
  if (cells > 8 * static_cast<std::int64_t>(previous_.size()) + 4096) {
    byCell_ = previous_;
    std::stable_sort(byCell_.begin(), byCell_.end(),
                     [](const Member& a, const Member& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return;
  }
  dense_ = true;
  byCell_.resize(previous_.size());
  starts_.assign(static_cast<std::size_t>(cells) + 1, 0);
  for (const Member& m : previous_) ++starts_[Index(m.x, m.y)];
  for (std::size_t c = 1; c < static_cast<std::size_t>(cells); ++c) starts_[c] += starts_[c - 1];
  // Each cell's count summed up to its end; filled from the back, every end comes down
  // to its cell's start and the members of a cell keep the order they joined in.
  for (std::size_t i = previous_.size(); i-- > 0;)
    byCell_[--starts_[Index(previous_[i].x, previous_[i].y)]] = previous_[i];
  starts_[static_cast<std::size_t>(cells)] = static_cast<std::uint32_t>(previous_.size());
}

}  // namespace eng
