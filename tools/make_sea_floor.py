#!/usr/bin/env python3
"""Writes assets/templates/world/sea_floor.json: the rocky sea floor of the dive.

The floor runs from the shore (x = -40) to the right mountains (x = 1300). Its top edge
is a seeded, bumpy profile: shallow beside the pier, deep (down to about 290 m) in the
middle, rising again towards the right edge. Each 4 m piece is a static convex
polygon tagged "Ground" on the Ground layer, with a rock tile along its top.

Run it again after changing the profile; the output is the same for the same seed.
"""
import json
import math
import os
import random

from tool_args import output_path

STEP = 4.0
BOTTOM = -330.0
SEED = 1971


def profile(x, rng_noise):
    """Depth of the floor's top edge at x (negative below the surface)."""
    if x < -30:
        base = 1.0
    elif x < -8:
        base = 1.0 + (x + 30) / 22 * (-9.0)          # beach down to -8 beside the pier
    elif x < 60:
        base = -8 + (x + 8) / 68 * (-32.0)           # gentle slope to -40
    elif x < 300:
        base = -40 - 80 * (x - 60) / 240 - 12 * math.sin(x / 23.0)
    elif x < 1000:
        base = -150 - 120 * math.sin((x - 300) / 700 * math.pi) - 18 * math.sin(x / 37.0)
    else:
        base = -150 + 90 * (x - 1000) / 300 - 10 * math.sin(x / 29.0)
    return base + rng_noise


def main(out):
    rng = random.Random(SEED)
    xs = [-40 + i * STEP for i in range(int((1300 + 40) / STEP) + 1)]
    heights = []
    for x in xs:
        noise = rng.uniform(-1.2, 1.2) if x > -8 else 0.0
        heights.append(round(profile(x, noise), 2))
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
            ]
        })
    # Rocks and weed along the floor, for something to look at on the way down.
    deco = []
    for i in range(0, len(xs) - 1, 3):
        x = xs[i] + rng.uniform(0, STEP)
        if x < -6:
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
