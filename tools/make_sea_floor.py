#!/usr/bin/env python3
"""Writes assets/templates/world/sea_floor.json: the rocky sea floor of the dive.

The floor runs from the shore (x = -40) to the land under the right mountains (x = 1340).
Its top edge is a seeded, bumpy profile: shallow beside the pier, deep (down to about
290 m) in the middle, rising again towards the right edge. The sea ends in a 32-degree bank
under the pier and a cliff at x = 1288 under the right mountains, with dry land behind: a
submarine that ran onto a gentle beach would have no thrust out of the water and lie there
for good, while on a bank steeper than the rock's friction allows it slides back into the
sea. Each 4 m piece is a static convex polygon tagged "Ground" on the Ground layer, with a
rock tile along its top and blocks of rock under it.

Run it again after changing the profile; the output is the same for the same seed.
"""
import json
import math
import os
import random

from tool_args import output_path

STEP = 4.0
BOTTOM = -330.0
LAND = 1.5          # height of the dry land behind the walls
SEA_RIGHT = 1288.0  # the right wall's foot, under the right mountains' cliff
NOISE_RIGHT = 1300.0  # the floor's bumps are drawn up to here, so the seeded profile stays as it was
LAND_RIGHT = 1340.0
FILL_BLOCK = 16.0   # height of one block of rock under the floor
FILL_BELOW = 15.0   # a view reaches at most this far under the floor beneath the submarine
VIEW_REACH = 30.0   # and this far to either side
SEED = 1971


def profile(x, rng_noise):
    """Depth of the floor's top edge at x (negative below the surface)."""
    if x > SEA_RIGHT:
        return LAND
    if x < -23:
        base = LAND                                  # the shore behind the pier's wall
    elif x < -12:
        base = LAND + (x + 24) / 12 * (-6.0 - LAND)  # the wall, too steep to lie on out of the water
    elif x < -8:
        base = -6.0 + (x + 12) / 4 * (-2.0)          # down to -8 beside the pier
    elif x < 60:
        base = -8 + (x + 8) / 68 * (-32.0)           # gentle slope to -40
    elif x < 300:
        base = -40 - 80 * (x - 60) / 240 - 12 * math.sin(x / 23.0)
    elif x < 1000:
        base = -150 - 120 * math.sin((x - 300) / 700 * math.pi) - 18 * math.sin(x / 37.0)
    else:
        base = -150 + 90 * (x - 1000) / 300 - 10 * math.sin(x / 29.0)
    return base + rng_noise


def fill(i, xs, heights):
    """Rock under piece i's tile, so that the floor reads as solid ground and not as a band
    over open water: stacked blocks of one size (one texture), from just under the tile
    down to FILL_BELOW under the lowest floor within VIEW_REACH, as far as a view can see."""
    h0, h1 = heights[i], heights[i + 1]
    top = min(h0, h1) - 0.5
    near = [h for x, h in zip(xs, heights) if abs(x - xs[i]) <= VIEW_REACH]
    bottom = min(near) - FILL_BELOW
    blocks = []
    if 1.3 < abs(h1 - h0) < 10:
        # On a steep piece the blocks start under its low end: a band along the slope,
        # under the tile, covers the wedge above them.
        a = math.atan2(h1 - h0, STEP)
        length = math.hypot(STEP, h1 - h0)
        blocks.append({"name": "Fill", "position": [round(2.0 * math.sin(a), 2),
                                                    round((h0 + h1) / 2 - 0.85 - 2.0 * math.cos(a), 2)],
                       "rotation": round(math.degrees(a), 2),
                       "components": [{"type": "SpriteRenderer", "sprite": "art/world/rock_fill.svg",
                                       "size": [round(length + 0.1, 2), 2.5], "sortingOrder": 3}]})
    y = top
    while y > bottom:
        blocks.append({"name": "Fill", "position": [0, round(y - FILL_BLOCK / 2, 2)],
                       "components": [{"type": "SpriteRenderer", "sprite": "art/world/rock_fill.svg",
                                       "size": [STEP + 0.1, FILL_BLOCK], "sortingOrder": 3}]})
        y -= FILL_BLOCK
    return blocks


def main(out):
    rng = random.Random(SEED)
    xs = [-40 + i * STEP for i in range(int((NOISE_RIGHT + 40) / STEP) + 1)]
    heights = []
    for x in xs:
        noise = rng.uniform(-1.2, 1.2) if x > -8 else 0.0
        heights.append(round(profile(x, noise), 2))
    # The land behind the right wall draws no noise, so the sea's floor stays as it was.
    while xs[-1] < LAND_RIGHT:
        xs.append(xs[-1] + STEP)
        heights.append(profile(xs[-1], 0.0))
    pieces = []
    for i in range(len(xs) - 1):
        x0, x1 = xs[i], xs[i + 1]
        h0, h1 = heights[i], heights[i + 1]
        cx = (x0 + x1) / 2
        angle = math.degrees(math.atan2(h1 - h0, x1 - x0))
        length = math.hypot(x1 - x0, h1 - h0)
        pieces.append({
            "name": f"Rock{i}",
            "tag": "Ground",
            "layer": 9,
            "position": [cx, 0],
            "components": [
                {"type": "PolygonCollider2D", "friction": 0.5,
                 "points": [[x0 - cx, h0], [x1 - cx, h1], [x1 - cx, BOTTOM], [x0 - cx, BOTTOM]]}
            ],
            "children": [
                {"name": "Tile", "position": [0, (h0 + h1) / 2 - 0.85], "rotation": round(angle, 2),
                 "components": [{"type": "SpriteRenderer", "sprite": "art/world/rock_floor_tile.svg",
                                 "size": [round(length + 0.1, 2), 2], "sortingOrder": 6}]}
            ] + fill(i, xs, heights)
        })
    # Rocks and weed along the floor, for something to look at on the way down.
    deco = []
    for i in range(0, len(xs) - 1, 3):
        x = xs[i] + rng.uniform(0, STEP)
        if x < -6 or x > SEA_RIGHT:
            continue
        t = (x - xs[i]) / STEP
        h = heights[i] + (heights[i + 1] - heights[i]) * t
        kind = rng.choice(["rock_small", "rock_large", "seaweed", "seaweed_short", "sand_tile"])
        size = {"rock_small": [1.2, 0.8], "rock_large": [2.5, 1.6], "seaweed": [0.6, 2],
                "seaweed_short": [0.6, 1.2], "sand_tile": [4, 1]}[kind]
        sprite = {"type": "SpriteRenderer", "sprite": f"art/world/{kind}.svg", "size": size, "sortingOrder": 5}
        if kind.startswith("seaweed"):
            sprite["pivot"] = [0.5, 0]  # weed stands on its foot
        deco.append({"name": "Decor", "position": [round(x, 2), round(h + 0.1, 2)], "components": [sprite]})
    floor = {"_comment": "Written by tools/make_sea_floor.py; edit the profile there and run it again.",
             "name": "SeaFloor", "tag": "Ground", "layer": 9,
             "children": pieces + deco}
    with open(out, "w") as f:
        json.dump(floor, f, ensure_ascii=False, separators=(",", ":"))
        f.write("\n")


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    main(output_path(os.path.join(here, "..", "assets", "templates", "world", "sea_floor.json"), "the sea floor's template"))
