"""Writes the level-select scene: a sandstone wall of level tablets in the desert.

Usage: python3 tools/scenes/make_levelselect.py assets/scenes/levelselect.json
"""
import argparse, json, math

PITCH = 6.0
BOARD_CENTRE = [0.0, 11.43, 6.6]  # the footing rests on the sand, the wall in front of the palms
DIST = 30.0
LOOK_ABOVE = 3.6  # the camera aims this far above the board's centre: room for the title
COLS = 7
COL_STEP = 5.9
ROWS_Y = [8.0, 4.8, 1.6, -1.6, -4.8]
ONLINE_Y = -8.4
BUTTON = [5.0, 0.001, 2.4]
FRAME = [5.35, 0.12, 2.75]
INK = "#3b2210"

def r3(v): return [round(x, 3) for x in v]

fwd = [0, -math.sin(math.radians(PITCH)), math.cos(math.radians(PITCH))]
up = [0, math.cos(math.radians(PITCH)), math.sin(math.radians(PITCH))]
centre = BOARD_CENTRE
CAM_POS = r3([centre[i] + LOOK_ABOVE * up[i] - DIST * fwd[i] for i in range(3)])

def rect(size=None, anchorMin=None, anchorMax=None, offset=None, pivot=None):
    c = {"type": "LayoutRect"}
    if anchorMin is not None: c["anchorMin"] = anchorMin
    if anchorMax is not None: c["anchorMax"] = anchorMax
    if pivot is not None: c["pivot"] = pivot
    c["size"] = size if size is not None else [0, 0]
    if offset is not None: c["offset"] = offset
    return c

def label(text, size, color, name="Text", anchorMin=(0, 0), anchorMax=(1, 1)):
    return {"name": name, "components": [
        rect([0, 0], list(anchorMin), list(anchorMax)),
        {"type": "Label", "text": text, "fontSize": size, "color": color, "align": 4, "raycastTarget": False}]}

def world_canvas(name, pos, size, children, sort=0, extra=()):
    comps = [{"type": "Canvas", "space": 1, "receivesPointer": False}]
    if sort: comps[0]["sortOrder"] = sort
    comps += [rect(size), {"type": "GroupOpacity", "alpha": 1, "blocksPointer": False}, {"type": "LoadingFadeLink"}]
    comps += list(extra)
    return {"name": name, "position": r3(pos), "scale": [0.01, 0.01, 0.01], "components": comps, "children": children}

def box(name, pos, scale, material, rot=(-90, 0, 0), shape=False, shadows=True):
    comps = []
    if shape: comps.append({"type": "BoxShape"})
    mr = {"type": "MeshRenderer", "mesh": "box", "material": material}
    if not shadows: mr["castShadows"] = False
    comps.append(mr)
    o = {"name": name, "position": r3(pos)}
    if rot is not None: o["rotation"] = list(rot)
    o["scale"] = r3(scale)
    o["components"] = comps
    return o

def tablet(name, x, y, text, font, material):
    return [
        box(name + " frame", [x, y, 0.02], FRAME, "menu button frame"),
        box(name, [x, y, -0.05], BUTTON, material, shape=True, shadows=False),
        world_canvas(name + " label", [x, y, -0.08], [500, 240], [label(text, font, INK)]),
    ]

def slot(level):
    row, col = divmod(level - 1, COLS)
    in_row = min(COLS, 34 - row * COLS)
    return (col - (in_row - 1) / 2) * COL_STEP, ROWS_Y[row]

def cover(level):
    x, y = slot(level)
    name = f"Level {level} cover"
    plate = {"name": "Plate", "components": [rect([0, 0], [0, 0], [1, 1]),
                                             {"type": "Image", "color": "#7d5230", "raycastTarget": False}]}
    return {"name": name, "position": r3([x, y, -0.35]), "children": [
        box(name + " slab", [0, 0, 0], [5.6, 0.2, 2.9], "sandstone dark", shape=True),
        world_canvas(name + " label", [0, 0, -0.12], [500, 235], [
            plate,
            label(str(level), 96, "#c9a46e", "Number", (0, 0.34), (1, 1)),
            label("LOCKED", 46, "#ecd2a0", "Locked", (0, 0.04), (1, 0.38)),
        ], sort=1)]}

board_children = [
    box("Board wall", [0, 0.4, 0.6], [45, 23.2, 1.0], "sandstone", rot=None),
    box("Board footing", [0, -11.3, 0.3], [47.5, 1.4, 2.2], "sandstone dark", rot=None),
]
for i in range(11):
    board_children.append(box(f"Board merlon {i + 1}", [-21 + i * 4.2, 12.8, 0.6], [2.3, 1.6, 1.0], "sandstone", rot=None))
for level in range(1, 35):
    x, y = slot(level)
    board_children += tablet(f"MenuButton_{level:02d}", x, y, str(level), 130, "menu button")
board_children += tablet("multiplayer", 0, ONLINE_Y, "Online", 96, "menu button gold")
for level in range(2, 26):
    board_children.append(cover(level))

locks = {"type": "MenuLevelLock"}
for level in range(2, 26):
    locks[f"level{level}Unlocked"] = f"Level {level} cover"

def screen_text(name, text, size, color, anchor_y, height, offset_y, fade_with_overlay=True, show_loading=False, alpha=1):
    comps = [rect([0, height], [0, anchor_y], [1, anchor_y], [0, offset_y], [0.5, 0.5]),
             {"type": "Label", "text": text, "fontSize": size, "color": color, "align": 4, "raycastTarget": False},
             {"type": "GroupOpacity", "blocksPointer": False}, {"type": "LoadingFadeLink"}]
    return {"name": name, "components": comps}

scene = {"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": CAM_POS, "rotation": [PITCH, 0, 0],
     "components": [{"type": "Camera", "fieldOfView": 55, "farClip": 400, "clearColor": "#f0d2a4"}]},
    {"name": "Backdrop", "template": "Menu backdrop"},
    {"name": "Music starter", "components": [{"type": "musicPlayerAlwaysAlive", "musicPlayerObject": "Music player"}]},
    {"name": "Loading overlay", "template": "Loading overlay", "rotation": [PITCH, 0, 0]},
    {"name": "Menu manager", "components": [
        {"type": "AudioSource", "playOnStart": False, "volume": 0.8},
        {"type": "levelselectmanager", "menuTapSfx": "click"}]},
    {"name": "Level locks", "components": [locks]},
    {"name": "Level board", "position": centre, "rotation": [PITCH, 0, 0], "children": board_children},
    {"name": "Title", "components": [
        {"type": "Canvas", "referenceResolution": [1280, 720], "sortOrder": 0, "receivesPointer": False},
        rect([0, 0], [0, 0], [1, 1])], "children": [
        screen_text("Screen title", "Choose a level", 54, "#5a2e0c", 1, 80, -92),
        screen_text("Hint", "Esc: back", 22, "#3b2210", 0, 35.2, 18)]},
    {"name": "Loading note", "components": [
        {"type": "Canvas", "referenceResolution": [1280, 720], "sortOrder": 10, "receivesPointer": False},
        rect([0, 0], [0, 0], [1, 1])], "children": [
        {"name": "Loading text", "components": [
            rect([0, 0], [0, 0], [1, 1]), {"type": "GroupOpacity", "alpha": 0, "blocksPointer": False},
            {"type": "LoadingFadeLink", "showWhileLoading": True},
            {"type": "Label", "text": "Loading...", "fontSize": 44, "color": "#f3dcb0", "align": 4, "raycastTarget": False}]}]},
]}
parser = argparse.ArgumentParser(description="Writes the level-select scene file.")
parser.add_argument("output", help="the scene file to write, e.g. assets/scenes/levelselect.json")
args = parser.parse_args()
with open(args.output, "w") as f:
    json.dump(scene, f, indent=1)
    f.write("\n")
