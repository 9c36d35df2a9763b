#!/usr/bin/env python3
"""Writes assets/scenes/MapEditor.json: the scene in which designers lay out the cell table.

A column of template buttons on the left (SetCurr), the eraser, clear and save buttons on
the right, and a drag surface under them all that pans the camera and takes the clicks.
Run it again after changing TEMPLATES; the editor's own behaviour is game/world/map_editor.
"""
import json
import os

from tool_args import output_path

TEMPLATES = [
    ("templates/creatures/little_fish1.json", "Рыбка 1"),
    ("templates/creatures/little_fish2.json", "Рыбка 2"),
    ("templates/creatures/bass.json", "Окунь"),
    ("templates/creatures/tuna.json", "Тунец"),
    ("templates/creatures/octopus.json", "Осьминог"),
    ("templates/creatures/shark.json", "Акула"),
    ("templates/creatures/flesh_shark.json", "Акула (пушка)"),
    ("templates/creatures/scary_fish.json", "Страшная рыба"),
    ("templates/creatures/orca.json", "Косатка"),
    ("templates/items/fuel.json", "Топливо"),
    ("templates/items/bullet.json", "Патроны"),
    ("templates/items/torpedo.json", "Торпеды"),
    ("templates/items/etorpedo.json", "Э-торпеды"),
    ("templates/items/buoy.json", "Буй"),
    ("templates/world/rock.json", "Камень"),
]


def rect(anchor, pos, size, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": anchor, "anchorMax": anchor, "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def button(ident, caption, anchor, pos, call, pivot):
    target, method, arg = call
    on_click = {"target": target, "component": "MapEditor", "method": method}
    if arg is not None:
        on_click["argument"] = arg
    return {"id": ident, "name": ident, "components": [
        rect(anchor, pos, (210, 38), pivot),
        {"type": "Image", "sprite": "art/hud/panel.svg"},
        {"type": "Button", "targetGraphic": ident, "onClick": [on_click]}],
        "children": [{"name": "Caption", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "Text", "text": caption, "fontSize": 18, "alignment": "MiddleCenter",
             "color": [1, 1, 1, 1], "raycastTarget": False}]}]}


def main(out):
    buttons = [button(f"Template{i}", caption, [0, 1], (12, -12 - 44 * i), ("editor", "SetCurr", i), (0, 1))
               for i, (_, caption) in enumerate(TEMPLATES)]
    for k, (ident, caption, method) in enumerate([("Eraser", "Удалить", "SetEraser"),
                                                   ("Clear", "Очистить", "ClearAllMassive"),
                                                   ("Save", "Save", "Save")]):
        buttons.append(button(ident, caption, [1, 1], (-12, -12 - 44 * k), ("editor", method, None), (1, 1)))
    scene = {
        "_comment": "Written by tools/make_map_editor_scene.py. The map editor of the cell table.",
        "objects": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [60, -40, -10],
             "components": [{"type": "Camera", "orthographicSize": 30, "backgroundColor": [0.039, 0.255, 0.655]}]},
            {"id": "vcam", "name": "EditorCamera", "position": [60, -40],
             "components": [{"type": "VirtualCamera", "orthographicSize": 30, "damping": [0, 0]}]},
            {"template": "templates/world/sea_floor.json"},
            {"id": "world", "name": "World", "components": [
                {"type": "Generator", "WigthArea": 1300, "HeigthArea": 300, "StepGrid": 10,
                 "W_GameCell": "data/world/cell_table.json"}]},
            {"id": "editor", "name": "MapEditor", "components": [
                {"type": "MapEditor", "VCamera": "vcam", "generator": "world",
                 "Monster": [path for path, _ in TEMPLATES]}]},
            {"name": "HUD", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                {"type": "Canvas"}],
             "children": [
                 {"name": "MapSurface", "components": [
                     {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                     {"type": "Image", "color": [0, 0, 0, 0]},
                     {"type": "EventTrigger",
                      "onPointerDown": [{"target": "editor", "component": "MapEditor", "method": "MouseDown"}],
                      "onDrag": [{"target": "editor", "component": "MapEditor", "method": "Drag"}]}]}
             ] + buttons}]}
    with open(out, "w", encoding="utf-8") as f:
        json.dump(scene, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    main(output_path(os.path.join(here, "..", "assets", "scenes", "MapEditor.json"), "the map editor's scene"))
