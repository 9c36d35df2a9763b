#!/usr/bin/env python3
"""Writes assets/data/world/cell_table.json: the cell table that populates the dive.

The sea (x 0..1300, y 0..-300) is cut into cells of STEP metres. Each cell above the
sea floor may hold a few objects drawn by depth band: small fish near the surface,
bass, tuna and octopus in the middle water, sharks, scary fish, flesh sharks and
orcas in the deep; fuel barrels and ammunition boxes along the way, and now and then
a buoy further out; loose rocks on the floor. The first stretch beside the pier stays quiet, and the places listed in
RESERVED are left empty for the story's own cells, which come from story_cells.json and are
written first, so that their indices in the table stay put. Fish and rocks come back whenever
their cell is populated again; barrels, boxes and buoys are there once per launch.
Buoys draw from a random source of their own, so adding or moving them leaves every
other object where it was.

Run it again after changing the bands; the output is the same for the same seed.
The map editor (scene "MapEditor") edits the written table in the game.
"""
import json
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_sea_floor  # noqa: E402
from tool_args import output_path  # noqa: E402

STEP = 10
WIDTH, DEPTH = 1300, 300
SEED = 2024
QUIET_UNTIL = 40  # no fish before this x: the first dives meet the floor first
# The share of cells holding fish grows from FISH_NEAR just past the quiet stretch to
# FISH_FAR at FISH_RAMP metres out: a bite costs a life, and the first models have three.
FISH_NEAR, FISH_FAR, FISH_RAMP = 0.08, 0.14, 900
# No fish around the home base (x 1262, depth 67) and its spawn point, where a dive
# resumes after a visit: (x0, y0, x1, y1).
FISH_FREE = [(1230, -100, 1300, -30)]
RESERVED = [(140, -120, 180, -80)]  # (x0, y0, x1, y1): story content

CREATURES = "templates/creatures/"
# (template, lowest depth, deepest depth, weight, how many at once)
FISH = [
    ("little_fish1", 3, 60, 6, 1),
    ("little_fish2", 3, 60, 5, 1),
    ("bass", 10, 120, 4, 1),
    ("tuna", 25, 160, 3, 1),
    ("octopus", 30, 200, 2, 1),
    ("shark", 50, 300, 2, 1),
    ("scary_fish", 70, 300, 2, 1),
    ("flesh_shark", 80, 300, 1, 1),
    ("orca", 120, 300, 1, 1),
]
ITEMS = [("templates/items/fuel.json", 5), ("templates/items/bullet.json", 2),
         ("templates/items/torpedo.json", 2), ("templates/items/etorpedo.json", 1)]
ROCK = "templates/world/rock.json"
BUOY = "templates/items/buoy.json"
BUOY_SEED = 7
BUOY_FROM = 200  # no buoys before this x
BUOY_CHANCE = 0.005


def floor_heights():
    """The sea floor's top edge, sampled as make_sea_floor.py builds it."""
    rng = random.Random(make_sea_floor.SEED)
    xs = [-40 + i * make_sea_floor.STEP for i in range(int((1300 + 40) / make_sea_floor.STEP) + 1)]
    hs = []
    for x in xs:
        noise = rng.uniform(-1.2, 1.2) if x > -8 else 0.0
        hs.append(round(make_sea_floor.profile(x, noise), 2))
    return xs, hs


def floor_at(x, xs, hs):
    i = max(0, min(len(xs) - 2, int((x - xs[0]) // make_sea_floor.STEP)))
    t = (x - xs[i]) / (xs[i + 1] - xs[i])
    return hs[i] + (hs[i + 1] - hs[i]) * t


def digits(v):
    return str(abs(round(10 * v)))


def cell_id(cx, cy):
    """The probe-form ID: sign, digits of 10x, sign, digits of 10y."""
    return int(("1" if cx >= 0 else "2") + digits(cx) + ("1" if cy >= 0 else "2") + digits(cy))


def reserved(x, y):
    return any(x0 <= x <= x1 and y0 <= y <= y1 for x0, y0, x1, y1 in RESERVED)


def cell_centre(p):
    """The centre of the cell holding the point p (a point inside a cell, never on a boundary)."""
    return tuple(STEP * (v // STEP) + STEP / 2 for v in p)


def story_cells():
    """The dormant story cells of story_cells.json, each with its one story object."""
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "story_cells.json"), encoding="utf-8") as f:
        entries = json.load(f)["cells"]
    cells = []
    for e in entries:
        cx, cy = cell_centre(e["position"])
        chamber, mission, step = e["story"]
        cells.append({"HaveStoryObject": True, "Coordinate": [cx, cy],
                      "position": [int(cx // STEP), int(-cy // STEP)], "StepGrid": STEP,
                      "ID": cell_id(cx, cy), "NumberMonster": 1,
                      "monster": [{"name": os.path.basename(e["template"])[:-5] + "_0", "Monster": e["template"],
                                   "position": e["position"], "StoryObject": True,
                                   "Chamber": chamber, "Mission": mission, "ActiveOBJ": step}]})
    return cells

def fish_free(x, y):
    return any(x0 <= x <= x1 and y0 <= y <= y1 for x0, y0, x1, y1 in FISH_FREE)


def fish_share(x):
    t = min(1.0, max(0.0, (x - QUIET_UNTIL) / (FISH_RAMP - QUIET_UNTIL)))
    return FISH_NEAR + (FISH_FAR - FISH_NEAR) * t


def pick(rng, depth):
    bands = [f for f in FISH if f[1] <= depth <= f[2]]
    total = sum(f[3] for f in bands)
    r = rng.uniform(0, total)
    for f in bands:
        r -= f[3]
        if r <= 0:
            return f
    return bands[-1]


def main(out):
    rng = random.Random(SEED)
    buoys = random.Random(BUOY_SEED)
    xs, hs = floor_heights()
    cells = story_cells()
    story_ids = {c["ID"] for c in cells}
    for ix in range(WIDTH // STEP):
        for iy in range(DEPTH // STEP):
            cx, cy = STEP * ix + STEP / 2, -(STEP * iy + STEP / 2)
            floor = floor_at(cx, xs, hs)
            if cy - STEP / 2 < floor + 1.5 and not (cy + STEP / 2 > floor > cy - STEP / 2) or reserved(cx, cy):
                continue
            lowest = max(floor + 2.0, cy - STEP / 2 + 1.5)
            objects = []

            def add(template, x, y, regenerable):
                o = {"name": f"{os.path.basename(template)[:-5]}_{len(objects)}", "Monster": template,
                     "position": [round(x, 2), round(y, 2)]}
                if regenerable:
                    o["Regenerateble"] = True
                objects.append(o)

            def spot(r):
                return (cx + r.uniform(-STEP / 2 + 1.5, STEP / 2 - 1.5),
                        r.uniform(lowest, cy + STEP / 2 - 1.5))

            on_floor = cy + STEP / 2 > floor > cy - STEP / 2
            if on_floor and rng.random() < 0.12 and cx > 20:
                add(ROCK, cx + rng.uniform(-3, 3), floor + 0.6, True)
            if lowest < cy + STEP / 2 - 1.5:
                if cx > QUIET_UNTIL and rng.random() < fish_share(cx) and not fish_free(cx, cy):
                    name, _, _, _, count = pick(rng, -cy)
                    for _ in range(count):
                        x, y = spot(rng)
                        add(CREATURES + name + ".json", x, y, True)
                if cx > 20 and rng.random() < 0.035:
                    total = sum(w for _, w in ITEMS)
                    r = rng.uniform(0, total)
                    for template, w in ITEMS:
                        r -= w
                        if r <= 0:
                            break
                    x, y = spot(rng)
                    add(template, x, y, False)
                if cx > BUOY_FROM and buoys.random() < BUOY_CHANCE:
                    x, y = spot(buoys)
                    add(BUOY, x, y, False)
            if objects and cell_id(cx, cy) not in story_ids:  # drawn all the same, so the sea stays put
                cells.append({"Coordinate": [cx, cy], "position": [ix, iy], "StepGrid": STEP,
                              "ID": cell_id(cx, cy), "NumberMonster": len(objects), "monster": objects})
    text = ('{"type": "GameCell",\n "_comment": "Written by tools/make_cell_table.py or the MapEditor scene.",\n'
            ' "gameCell": [\n' + ",\n".join("  " + json.dumps(c, ensure_ascii=False) for c in cells) + "\n ]}\n")
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)
    print(f"{out}: {len(cells)} cells, {sum(len(c['monster']) for c in cells)} objects")


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    main(output_path(os.path.join(here, "..", "assets", "data", "world", "cell_table.json"), "the cell table"))
