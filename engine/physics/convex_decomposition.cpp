/*
 * Splits a polygon outline into convex pieces, or says why it cannot. The corners are cleaned and
 * put in counter-clockwise order, and crossing edges end the work. A convex outline with few
 * enough corners stays whole; otherwise EarClip cuts triangles and TryMerge joins them greedily.
 * Pieces are rings of indices into the one cleaned corner list, so a shared edge is found by
 * comparing integers, not coordinates. Coordinates return only at the end, where Solid drops
 * pieces that are too small.
 */
#include "engine/physics/convex_decomposition.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Box2D's linear slop: it welds corners closer than half of it, so pieces keep
// their corners farther apart than that.
constexpr float kWeld = 0.005f;
constexpr float kMinArea = 1e-5f;
constexpr float kTurnEpsilon = 1e-6f;

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
float Turn(Vec2 o, Vec2 a, Vec2 b) { return Cross(a - o, b - o); }

// Positive for a left turn at B beyond rounding, relative to the edge lengths.
int TurnSign(Vec2 a, Vec2 b, Vec2 c) {
  // The product of both edge lengths and the sine of the turn, so comparing it with the scale
  // makes the test independent of size. A zero-length edge gives 0 for both and returns 0.
  float t = Turn(a, b, c);
  float scale = (b - a).Length() * (c - b).Length();
  if (t > kTurnEpsilon * scale) return 1;
  if (t < -kTurnEpsilon * scale) return -1;
  return 0;
}

// Shoelace sum, positive for counter-clockwise corners. The square (0,0), (1,0), (1,1), (0,1) sums
// to 0 + 1 + 1 + 0 = 2 and gives 1; reversed it gives -1.
float SignedArea(const std::vector<Vec2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) a += Cross(p[i], p[(i + 1) % p.size()]);
  return a * 0.5f;
}

// Drops repeated corners and corners on a straight line until none is left.
std::vector<Vec2> Clean(std::vector<Vec2> p) {
  // Removing a corner gives its neighbours a new edge, which may make them straight or too close,
  // so passes repeat until one removes nothing. Fewer than 3 corners can remain; DecomposePolygon
  // reports that.
  bool changed = true;
  while (changed && p.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
      Vec2 prev = p[(i + p.size() - 1) % p.size()];
      Vec2 next = p[(i + 1) % p.size()];
      if (Vec2::Distance(prev, p[i]) < kWeld || TurnSign(prev, p[i], next) == 0) {
        p.erase(p.begin() + static_cast<long>(i));
        changed = true;
      }
    }
  }
  return p;
}

// Touching at an end counts, so the caller must leave out edges that share a corner. The signs are
// exact here, without TurnSign's tolerance.
bool SegmentsTouch(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  auto side = [](Vec2 o, Vec2 p, Vec2 q) {
    float t = Turn(o, p, q);
    return t > 0 ? 1 : (t < 0 ? -1 : 0);
  };
  auto within = [](Vec2 o, Vec2 p, Vec2 q) {  // q on the line o-p: inside the segment?
    return std::min(o.x, p.x) <= q.x && q.x <= std::max(o.x, p.x) && std::min(o.y, p.y) <= q.y &&
           q.y <= std::max(o.y, p.y);
  };
  int d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
  if (d1 * d2 < 0 && d3 * d4 < 0) return true;
  return (d1 == 0 && within(c, d, a)) || (d2 == 0 && within(c, d, b)) || (d3 == 0 && within(a, b, c)) ||
         (d4 == 0 && within(a, b, d));
}

// Needs A, B, C counter-clockwise. A point on the border counts as inside, so EarClip does not
// take an ear whose new edge runs through another corner.
bool InsideOrOn(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Turn(a, b, p) >= 0 && Turn(b, c, p) >= 0 && Turn(c, a, p) >= 0;
}

using Ring = std::vector<int>;

// Needs a counter-clockwise outline. Each round cuts one corner off the ring, so n corners give n
// - 2 triangles: an L with 6 corners gives 4.
std::vector<Ring> EarClip(const std::vector<Vec2>& p) {
  Ring ring(p.size());
  for (size_t i = 0; i < p.size(); ++i) ring[i] = static_cast<int>(i);
  std::vector<Ring> triangles;
  while (ring.size() > 3) {
    size_t n = ring.size();
    size_t ear = n;
    float bestTurn = -1e30f;
    size_t mostConvex = 0;
    for (size_t i = 0; i < n && ear == n; ++i) {
      int a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
      float turn = Turn(p[a], p[b], p[c]);
      if (turn > bestTurn) {
        bestTurn = turn;
        mostConvex = i;
      }
      if (TurnSign(p[a], p[b], p[c]) <= 0) continue;
      bool empty = true;
      for (int k : ring) {
        if (k != a && k != b && k != c && InsideOrOn(p[k], p[a], p[b], p[c])) {
          empty = false;
          break;
        }
      }
      if (empty) ear = i;
    }
    // Rounding can leave no clean ear in a nearly degenerate polygon: cut the
    // sharpest corner so the loop always ends.
    if (ear == n) ear = mostConvex;
    triangles.push_back({ring[(ear + n - 1) % n], ring[ear], ring[(ear + 1) % n]});
    ring.erase(ring.begin() + static_cast<long>(ear));
  }
  triangles.push_back(ring);
  return triangles;
}

// The union of two pieces sharing the edge A-B (A-B in P, B-A in Q), if it is
// convex and small enough.
bool TryMerge(const std::vector<Vec2>& p, const Ring& pr, const Ring& qr, Ring& merged) {
  // Both rings run counter-clockwise, so a shared edge appears in opposite directions. With P =
  // {0, 1, 2} and Q = {0, 2, 3}, i = 2 gives a = 2 and b = 0, and Q has 0 just before 2; the
  // joined ring is 0, 1, 2, 3.
  for (size_t i = 0; i < pr.size(); ++i) {
    int a = pr[i], b = pr[(i + 1) % pr.size()];
    auto qa = std::find(qr.begin(), qr.end(), a);
    if (qa == qr.end()) continue;
    size_t j = static_cast<size_t>(qa - qr.begin());
    if (qr[(j + qr.size() - 1) % qr.size()] != b) continue;
    Ring ring;
    for (size_t k = 0; k < pr.size(); ++k) ring.push_back(pr[(i + 1 + k) % pr.size()]);  // b .. a
    for (size_t k = 1; k + 1 < qr.size(); ++k) ring.push_back(qr[(j + k) % qr.size()]);  // after a, before b
    // A straight corner where the pieces meet is dropped, any reflex one refuses.
    Ring kept;
    for (size_t k = 0; k < ring.size(); ++k) {
      int s = TurnSign(p[ring[(k + ring.size() - 1) % ring.size()]], p[ring[k]], p[ring[(k + 1) % ring.size()]]);
      if (s < 0) return false;
      if (s > 0) kept.push_back(ring[k]);
    }
    if (kept.size() < 3 || kept.size() > static_cast<size_t>(ConvexDecomposition::kMaxCorners)) return false;
    merged = std::move(kept);
    return true;
  }
  return false;
}

// Compares every pair, not just neighbours, because a cut can join corners that are far apart
// along the outline. A clockwise piece has a negative area and is refused too.
bool Solid(const std::vector<Vec2>& piece) {
  if (SignedArea(piece) < kMinArea) return false;
  for (size_t i = 0; i < piece.size(); ++i) {
    for (size_t j = i + 1; j < piece.size(); ++j) {
      if (Vec2::Distance(piece[i], piece[j]) < kWeld) return false;
    }
  }
  return true;
}

}  // namespace

ConvexDecomposition DecomposePolygon(const std::vector<Vec2>& points) {
  ConvexDecomposition out;
  std::vector<Vec2> p = Clean(points);
  if (p.size() < 3) {
    out.problem = "a polygon needs at least 3 corners that are not on one line";
    return out;
  }
  float area = SignedArea(p);
  if (std::fabs(area) < kMinArea) {
    out.problem = "the polygon's corners enclose no area";
    return out;
  }
  // EarClip, InsideOrOn and Solid all count on counter-clockwise order.
  if (area < 0) std::reverse(p.begin(), p.end());
  size_t n = p.size();
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = i + 1; j < n; ++j) {
      if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // neighbours share a corner
      if (SegmentsTouch(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) {
        out.problem = "the polygon's edges " + std::to_string(i) + " and " + std::to_string(j) + " cross";
        return out;
      }
    }
  }

  std::vector<Ring> rings;
  bool convex = true;
  // Left turns all round prove convexity only because crossing edges were ruled out above: a
  // five-pointed star drawn in one stroke also turns left at every tip.
  for (size_t i = 0; i < n && convex; ++i) convex = TurnSign(p[(i + n - 1) % n], p[i], p[(i + 1) % n]) > 0;
  if (convex && n <= static_cast<size_t>(ConvexDecomposition::kMaxCorners)) {
    Ring all(n);
    for (size_t i = 0; i < n; ++i) all[i] = static_cast<int>(i);
    rings.push_back(all);
  } else {
    rings = EarClip(p);
    bool merged = true;
    while (merged) {
      merged = false;
      // A merge ends both loops and starts over, since erasing shifts the indices and the grown
      // ring may now fit an earlier one. Each merge removes a ring, so this ends.
      for (size_t i = 0; i < rings.size() && !merged; ++i) {
        for (size_t j = i + 1; j < rings.size() && !merged; ++j) {
          Ring joined;
          if (TryMerge(p, rings[i], rings[j], joined) || TryMerge(p, rings[j], rings[i], joined)) {
            rings[i] = std::move(joined);
            rings.erase(rings.begin() + static_cast<long>(j));
            merged = true;
          }
        }
      }
    }
  }

  for (const Ring& ring : rings) {
    std::vector<Vec2> piece;
    for (int k : ring) piece.push_back(p[k]);
    if (Solid(piece)) out.pieces.push_back(std::move(piece));
  }
  if (out.pieces.empty()) out.problem = "the polygon is thinner than 5 mm everywhere";
  return out;
}

}  // namespace eng
