"""Writes the online battle's content: the battle scene, the castle, the troops (made from the
campaign's units: the same models, walk and attack clips and path agents), the effects sent over
the room, the broken castle pieces, the battle screen's small templates and the touch layout.

Usage: python3 tools/scenes/make_online.py [--assets assets]

The castle's front faces -x in its own axes: the client's castle stands at x = +40 unturned, the
master client's at x = -40 turned half round, so each castle faces the other and each player's
camera (a child of the own castle) looks from behind it across the field.
"""
import argparse, json, os

SIDE_TAGS = {"masterClientCastle": "Master castle", "clientCastle": "Client castle",
             "masterClientUnit": "Master unit", "clientUnit": "Client unit"}
MASTER_COLOUR = "#d9483b"
CLIENT_COLOUR = "#3f7fe0"
GOLD = "#f3c95a"
INK = "#2a1606"
PAPER = "#f3d9a4"

# Troops in button order: (campaign template, price, unit type, castle stopping distance). The
# first row of buttons holds the first three.
TROOPS = [("Footman", 100, 8), ("Archer", 150, 16), ("Knight", 250, 8),
          ("Spearman", 175, 8), ("Wizard", 300, 12), ("Champion", 450, 8)]
SKELETON = ("Skeleton", 8)
# A troop card (portrait above, figures strip below) and the gap between cards, in canvas units.
CARD, CARD_GAP = (112, 104), 8

# The castle's parts in their fixed order (the part index on the wire): name, model, position and
# footprint in the castle's axes (front towards -x), strength, broken version.
PARTS = [
    ("Castle gate", "castle gate", (-6, 0, 0), (8, 9, 2), 900, "Online gate rubble"),
    ("Wall left", "castle wall", (-6, 0, 11), (14, 6, 2), 700, "Online wall rubble"),
    ("Wall right", "castle wall", (-6, 0, -11), (14, 6, 2), 700, "Online wall rubble"),
    ("Tower left", "castle tower", (-6, 0, 20), (5, 12, 5), 600, "Online tower rubble"),
    ("Tower right", "castle tower", (-6, 0, -20), (5, 12, 5), 600, "Online tower rubble"),
    ("Castle keep", "castle keep", (1, 0, 0), (10, 16, 8), 1000, "Online keep rubble"),
]
CASTLE_MATERIALS = {"stone": "sandstone", "stone dark": "sandstone dark", "roof": "roof red", "flag": "team blue"}
UNIT_MATERIALS = {"team": "team blue", "team trim": "team blue trim"}
WALL_HEIGHT = 6
FACING = [0, -90, 0]  # the pieces' fronts (+z in their models) towards the castle's -x

# Each player's camera, in the castle's axes: behind and above the own castle, looking across.
CAMERA_AT = [22, 44, 0]
CAMERA_TURN = [35, -90, 0]


def rect(size=(0, 0), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), offset=(0, 0)):
    return {"type": "LayoutRect", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "size": list(size), "offset": list(offset)}


def fill_rect():
    return rect(anchor=(0, 0), anchor_max=(1, 1))


def label(name, text, font, colour=PAPER, align=4, outline=False, **place):
    comps = [rect(**place) if place else fill_rect(),
             {"type": "Label", "text": text, "fontSize": font, "color": colour, "align": align, "raycastTarget": False}]
    if outline:  # readable over bright sand and dark dunes alike
        comps.append({"type": "Outline", "color": "#2b1d12e0", "distance": [2, -2]})
    return {"name": name, "components": comps}


def image(name, colour, children=(), sprite=None, catches=False, extra=(), **place):
    img = {"type": "Image", "color": colour, "raycastTarget": catches}
    if sprite:
        img["sprite"] = sprite
    comps = [rect(**place) if place else fill_rect(), img] + list(extra)
    o = {"name": name, "components": comps}
    if children:
        o["children"] = list(children)
    return o


def bar(name, colour, from_end=False):
    """A filled bar: the castle strengths, the gold, the bomb charge."""
    fill = {"type": "Image", "color": colour, "fill": 1, "fillFraction": 1, "raycastTarget": False}
    if from_end:
        fill["fillFromEnd"] = True
    return {"name": name, "components": [fill_rect(), fill]}


def hint(name, text):
    return {"name": name, "components": [rect((900, 60), offset=(0, 120)),
            {"type": "Image", "color": "#2b1d12d0", "raycastTarget": False}],
            "children": [label(name + " text", text, 28)]}


# ---- The battle screen ----------------------------------------------------------------------

def strength_panel(side):
    left = side == "left"
    anchor = (0, 1) if left else (1, 1)
    x = 24 if left else -24
    title = "Your castle" if left else "Enemy castle"
    key = "Own" if left else "Other"
    return {"name": key + " strength", "components": [rect((380, 74), anchor, pivot=anchor, offset=(x, -16))],
            "children": [
                label(key + " castle title", title, 24, "#ffffff", 0 if left else 2, True, size=(380, 30),
                      anchor=(0.5, 1), pivot=(0.5, 1)),
                image(key + " strength back", "#2b1d12d8", [
                    bar(key + " strength bar", MASTER_COLOUR if left else CLIENT_COLOUR, from_end=not left),
                    label(key + " strength text", "", 22, "#ffffff"),
                ], size=(380, 36), anchor=(0.5, 0), pivot=(0.5, 0)),
            ]}


def gold_panel():
    return {"name": "Gold panel", "components": [rect((304, 64), (1, 1), pivot=(1, 1), offset=(-24, -98))],
            "children": [
                label("Gold title", "Gold", 24, GOLD, 0, True, size=(304, 28), anchor=(0.5, 1), pivot=(0.5, 1)),
                image("Gold back", "#2b1d12d8", [bar("Gold bar", "#e0ac2e"), label("Gold text", "0", 22, "#ffffff")],
                      size=(304, 32), anchor=(0.5, 0), pivot=(0.5, 0)),
            ]}


# The bomb, its charge and the selection button, stacked from the bottom at each height (the
# desktop's from the right edge's middle, the touch layout's from the bottom-right corner).
BOMB_STACK = (("Bomb button", 0), ("Bomb loading bar back", 90), ("Selection button", 114))
DESKTOP_BOMB_BOTTOM = -90  # below the right edge's middle: above the own castle's tower, below the gold
TOUCH_BOMB_BOTTOM = 18


def bomb_controls():
    at = {name: (-24, DESKTOP_BOMB_BOTTOM + y) for name, y in BOMB_STACK}
    place = {"anchor": (1, 0.5), "pivot": (1, 0)}
    return [
        image("Bomb loading bar back", "#2b1d12d8", [bar("Bomb loading bar", "#ff0000")],
              size=(150, 14), offset=at["Bomb loading bar back"], **place),
        image("Bomb button", "#ffffff", sprite="bomb", catches=True, size=(150, 86), offset=at["Bomb button"],
              extra=[{"type": "Button"}], **place),
        image("Selection button", "#ffffff", sprite="selection", catches=True, size=(150, 64),
              offset=at["Selection button"], extra=[{"type": "Button"}], **place),
    ]


def result_panel():
    def row(name, caption, y):
        return {"name": name + " row", "components": [rect((440, 40), offset=(0, y))], "children": [
            label(name + " caption", caption, 26, PAPER, 3, size=(300, 40), anchor=(0, 0.5), pivot=(0, 0.5)),
            label(name, "", 28, "#ffffff", 5, size=(140, 40), anchor=(1, 0.5), pivot=(1, 0.5))]}
    button = image("Menu button", "#b77a2e", [label("Menu button label", "Back to the online menu", 26, "#ffffff")],
                   catches=True, size=(360, 64), offset=(0, -130),
                   extra=[{"type": "Button", "onClick": [{"object": "Start", "component": "InitializeGame",
                                                           "operation": "LoadMenu"}]}])
    return image("Result panel", "#2b1d12e8", [
        label("Result title", "", 68, "#ffffff", size=(520, 90), offset=(0, 120)),
        row("Result duration", "Battle time", 40),
        row("Result enemies", "Enemies killed", -10),
        row("Result allies", "Own units lost", -60),
        button,
    ], catches=True, size=(560, 400))


def banner():
    names = [label("Own name", "", 38, "#ffb3a8", size=(320, 70), offset=(-200, 10)),
             label("Versus", "vs", 34, PAPER, size=(100, 70), offset=(0, 10)),
             label("Other name", "", 38, "#a8c8ff", size=(320, 70), offset=(200, 10)),
             label("Banner caption", "The battle begins!", 24, PAPER, size=(700, 40), offset=(0, -55))]
    o = image("Start banner", "#2b1d12e0", names, size=(760, 180), offset=(0, 120))
    o["components"].append({"type": "AnimationController", "controller": "banner"})
    return o


def battle_screen():
    game_panel = {"name": "Game panel", "components": [fill_rect()], "children": [
        strength_panel("left"), strength_panel("right"),
        {"name": "Kill list", "components": [rect((420, 240), (1, 0.5), pivot=(1, 1), offset=(-190, 110))]},
        gold_panel(),
        {"name": "Troop buttons", "components": [rect((3 * CARD[0] + 2 * CARD_GAP, 2 * CARD[1] + CARD_GAP),
                                                       (0, 1), pivot=(0, 1), offset=(24, -100))]},
        *bomb_controls(),
        hint("Gold warning", "Not enough gold for this troop"),
        hint("Wrong side warning west", "Place your troops on your own side of the field"),
        hint("Wrong side warning east", "Place your troops on your own side of the field"),
        hint("Selection mode label", "Drag over your units to select them, then right-click where they should go"),
    ]}
    screen = {"name": "Battle UI", "components": [
        {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0, "sortOrder": 0}, fill_rect(),
        {"type": "GameUI",
         "leftCastleStrengthText": "Own strength text", "rightCastleStrengthText": "Other strength text",
         "leftCastleStrengthBar": "Own strength bar", "rightCastleStrengthBar": "Other strength bar",
         "battleResultPanel": "Result panel", "battleResultTitle": "Result title",
         "battleResultDuration": "Result duration", "battleResultKilledEnemies": "Result enemies",
         "battleResultKilledAllies": "Result allies", "gamePanel": "Game panel",
         "selectionModeLabel": "Selection mode label", "goldWarning": "Gold warning",
         "wrongSideWarnings": ["Wrong side warning east", "Wrong side warning west"],
         "characterList": "Troop buttons", "killList": "Kill list", "killLabel": "Kill line",
         "button": "Online troop button", "goldBar": "Gold bar", "goldText": "Gold text",
         "selectionBox": "Selection box", "selectionCanvas": "Battle UI", "selectionButton": "Selection button",
         "boxSelectTarget": "Move target", "bombLoadingBar": "Bomb loading bar", "bombButton": "Bomb button",
         "bombRange": "Bomb range"}],
        "children": [game_panel, image("Selection box", "#ffe9a040", size=(10, 10)), banner(), result_panel()]}
    return screen


# ---- The field --------------------------------------------------------------------------------

def model_object(name, model, position, scale=None, rotation=None, materials=None):
    o = {"name": name, "position": list(position)}
    if rotation:
        o["rotation"] = list(rotation)
    if scale:
        o["scale"] = list(scale)
    o["model"] = {"name": model, "materials": materials} if materials else model
    return o


def banners():
    """Two flags beside each castle's front corners; they take the colour of the castle on their side."""
    out = []
    for side, x in (("West", -31), ("East", 31)):
        for end, z in (("north", 27), ("south", -27)):
            out.append({"name": f"{side} banner {end}", "position": [x, 0, z], "children": [
                {"name": "Pole", "position": [0, 4, 0], "scale": [0.25, 4, 0.25],
                 "components": [{"type": "MeshRenderer", "mesh": "cylinder", "material": "wood"}]},
                {"name": "Flag", "tag": "Flag", "position": [0, 6.6, 1.3], "scale": [0.12, 1.6, 2.4],
                 "components": [{"type": "MeshRenderer", "mesh": "box", "material": "cloth red"}]}]})
    return out


def scenery():
    out = [model_object("Sky", "sky", (0, 0, 0), scale=(520, 520, 520)),
           model_object("Desert", "desert", (0, 0, 0), rotation=(0, 90, 0))]
    palms = [(-30, 44), (-12, 47), (9, 45), (27, 48), (-24, -46), (-3, -48), (18, -45), (35, -47),
             (-70, 18), (-72, -12), (70, 14), (73, -16)]
    for i, (x, z) in enumerate(palms):
        out.append(model_object(f"Palm {i + 1}", "palm bent" if i % 3 == 0 else "palm", (x, 0, z),
                                rotation=(0, (i * 47) % 360, 0), scale=(1.3, 1.3, 1.3)))
    rocks = [(-44, 40, 1), (40, -40, 2), (-58, -36, 3), (60, 38, 1), (0, 52, 2), (4, -53, 3)]
    for i, (x, z, kind) in enumerate(rocks):
        out.append(model_object(f"Rock {i + 1}", f"rock {kind}", (x, 0.3, z), rotation=(0, i * 61, 0),
                                scale=(2.2, 2.2, 2.2)))
    for i, (x, z) in enumerate([(-20, 41), (22, -42), (-66, 30), (66, -30)]):
        out.append(model_object(f"Cactus {i + 1}", "cactus", (x, 0, z), rotation=(0, i * 80, 0)))
    return out


def battle_scene():
    ground = {"name": "Ground", "tag": "Battle ground", "position": [0, -0.5, 0], "scale": [150, 1, 100],
              "components": [{"type": "BoxShape"}, {"type": "WalkableSurface", "size": [1, 0, 1], "center": [0, 0.5, 0]},
                             {"type": "MeshRenderer", "mesh": "box", "material": "sand"}]}
    middle = {"name": "Middle strip", "position": [0, 0.01, 0], "scale": [4, 0.02, 100],
              "components": [{"type": "MeshRenderer", "mesh": "box", "material": "dune", "castShadows": False}]}
    objects = [
        {"name": "Sun", "position": [0, 60, 0], "rotation": [52, 24, 0], "components": [
            {"type": "Light", "kind": "directional", "color": "#fff1d6", "intensity": 1.1, "castShadows": True}]},
        ground, middle, *scenery(), *banners(),
        {"name": "Start", "components": [{"type": "RoomView", "viewId": 1}, {"type": "InitializeGame",
            "menuScene": "Start Menu", "startUI": "Battle UI/Start banner",
            "localPlayerName": ["Battle UI/Start banner/Own name"],
            "enemyPlayerName": ["Battle UI/Start banner/Other name"]}]},
        {"name": "Lobby", "components": [{"type": "Lobby", "menuScene": "Start Menu", "gameScene": "Online battle",
                                          "castleTemplate": "Online castle"}]},
        {"name": "Bomb range", "position": [0, 75, 0], "rotation": [90, 0, 0], "components": [
            {"type": "Light", "kind": "spot", "color": "#ff6040", "intensity": 3, "range": 120, "spotAngle": 20,
             "castShadows": False}]},
        model_object("Move target", "order flag", (0, 0, 0)),
        battle_screen(),
    ]
    return {"settings": {"touchLayout": "Mobile multiplayer", "adBanner": False,
                         "walkMesh": {"agentRadius": 0.45, "cellSize": 0.4, "maxAgents": 512}},
            "objects": objects}


# ---- The castle ---------------------------------------------------------------------------------

def castle():
    parts, children = [], []
    for name, model, at, size, strength, broken in PARTS:
        # Taps on the castle place nothing; above the walls' height they reach the ground beyond,
        # so the tall keep never hides the field just in front of the gate.
        tap = [size[0], min(size[1], WALL_HEIGHT), size[2]]
        children.append({"name": name, "position": list(at), "rotation": FACING,
                         "model": {"name": model, "materials": CASTLE_MATERIALS},
                         "components": [{"type": "BoxShape", "size": tap, "center": [0, tap[1] / 2, 0]},
                                        {"type": "WalkObstacle", "size": list(size), "center": [0, size[1] / 2, 0]}]})
        parts.append({"castlePart": name, "fractured": broken, "strength": strength})
    children.append({"name": "Camera", "tag": "MainCamera", "position": CAMERA_AT, "rotation": CAMERA_TURN,
                     "components": [{"type": "Camera", "fieldOfView": 45, "farClip": 900, "drawOrder": -1,
                                     "clearColor": "#d9c29a"}, {"type": "CamController"}]})
    controller = {"type": "CastleMultiplayer",
                  "troops": [{"deployableTroops": "Online " + t.lower(), "troopCosts": price,
                              "buttonImage": t.lower()} for t, price, _ in TROOPS],
                  "skeleton": "Online skeleton", "maxGold": 1000, "goldDelay": 2, "goldAmount": 50,
                  "spawnEffect": "Online spawn effect", "ownHalfOnly": True, "highlightSelectedButton": True,
                  "buttonHighlight": [1, 0.85, 0.2, 1], "bombLoadingSpeed": 0.04, "bombRange": 20,
                  "bombExplosion": "Online bomb explosion", "toggleSelectionMode": "Space", "clearSelection": "D",
                  "spawnCircle": "Spawn marker", "clientColor": CLIENT_COLOUR, "masterClientColor": MASTER_COLOUR,
                  "loseColor": "#7a2a22e8", "victoryColor": "#2f6d3ae8", "castleParts": parts, **SIDE_TAGS}
    return {"name": "Online castle", "position": [-40, 0, 0],
            "components": [{"type": "RoomView"}, controller, {"type": "BoxSelectUnits"}], "children": children}


def rubble(name, model):
    return {"name": name, "model": {"name": model, "materials": CASTLE_MATERIALS}}


# ---- The troops -------------------------------------------------------------------------------------

def health_panel(campaign):
    """The campaign's health bar, as a frame, a thin even inset and the fill: the fill's third
    ancestor is the panel, turned flat in the camera's picture."""
    health = next(c for c in campaign["children"] if c["name"] == "Health")
    fill = {"name": "Fill", "components": [fill_rect(), {"type": "Image", "color": "#4caf50", "fill": 1,
                                                          "raycastTarget": False}]}
    inset = {"name": "Health inset", "components": [rect((-6, -6), (0, 0), (1, 1))], "children": [fill]}
    frame = {"name": "Health frame", "components": [fill_rect(), {"type": "Image", "color": "#3b1e14",
                                                                   "raycastTarget": False}], "children": [inset]}
    return {"name": "Health", "position": health["position"], "scale": health["scale"],
            "components": [{"type": "Canvas", "space": 1, "receivesPointer": False, "facesCamera": True},
                           rect((100, 20))]
            + [c for c in health["components"] if c["type"] == "ScreenHeightClamp"],
            "children": [frame]}


def troop(campaign_name, stopping):
    campaign = json.load(open(os.path.join(ASSETS, "templates", campaign_name + ".json")))
    character = next(c for c in campaign["components"] if c["type"] == "Character")
    kept = [c for c in campaign["components"] if c["type"] in ("PathAgent", "CapsuleShape", "AnimationController")]
    unit = {"type": "Unit", "health": character["lives"], "damage": character["damage"],
            "minAttackDistance": character["minAttackDistance"], "castleStoppingDistance": stopping,
            "dieEffect": "Online death effect", "healthBar": "Fill", "masterClientColor": MASTER_COLOUR,
            "clientColor": CLIENT_COLOUR, "unitType": campaign_name, "selectedObject": "selected object",
            **SIDE_TAGS}
    children = [health_panel(campaign)] + [c for c in campaign["children"] if c["name"] in ("selected object",
                                                                                          "Spawn effect")]
    if character.get("wizard"):
        unit.update({"wizard": True, "spawnEffect": "Spawn effect", "skeletonCount": character["skeletonAmount"],
                     "skeletonDelay": character["newSkeletonsWaitTime"]})
    components = [{"type": "RoomView"}, unit] + kept
    for c in campaign["components"]:
        if c["type"] == "archer":
            components.append({"type": "Archer", "arrow": c["arrow"], "arrowSpawner": c["arrowSpawner"],
                               "animationArrow": c["animationArrow"]})
    return {"name": "Online " + campaign_name.lower(), "position": [0, 0, 0],
            "model": {"name": campaign["model"]["name"], "materials": UNIT_MATERIALS},
            "components": components, "children": children}


def effect(name, campaign_effect, lifetime):
    """An effect made over the room: the master client removes it everywhere after its lifetime."""
    return {"name": name, "components": [{"type": "RoomView"}, {"type": "MultiplayerDelete", "lifetime": lifetime}],
            "children": [{"name": "Effect", "template": campaign_effect}]}


# ---- Small templates of the battle screen and the field --------------------------------------------

def troop_button():
    """One troop button: the troop's picture, its outline when chosen, its figures along the bottom."""
    return {"name": "Online troop button", "components": [
        rect(CARD, (0, 1), pivot=(0, 1)), {"type": "Image", "color": "#ffffff", "raycastTarget": True},
        {"type": "Outline", "color": [1, 0.85, 0.2, 1], "distance": [3, -3]}, {"type": "Button"}],
        "children": [image("Figures back", "#2b1d12c0", [label("Figures", "", 15, "#ffffff", 3)],
                           size=(0, 56), anchor=(0, 0), anchor_max=(1, 0), pivot=(0.5, 0))]}


def kill_line():
    return {"name": "Kill line", "components": [rect((420, 30), (1, 1), pivot=(1, 1)),
            {"type": "Label", "text": "", "fontSize": 22, "color": GOLD, "align": 5, "raycastTarget": False},
            {"type": "Outline", "color": "#2b1d12e0", "distance": [2, -2]}, {"type": "DeleteParticles", "lifetime": 6}]}


def spawn_marker():
    return {"name": "Spawn marker", "model": "selection ring",
            "scale": [1.6, 1, 1.6],
            "components": [{"type": "SimpleRotation", "speed": 180}, {"type": "DeleteParticles", "lifetime": 1.2}]}


# The player's camera sees the own castle across the bottom of the screen, its towers' tops some
# 110 to 136 units below the screen's middle, and the enemy's castle in the top middle, from some
# 120 above the middle up; on the desktop at 16:9 the own castle spans nearly the whole width, the
# touch layout frames the camera as on an 800x360 phone, so at 16:9 the castle spans only 259 to
# 1021 of the canvas's 1280 units there. The own half of the field, where troops are placed, lies
# in between. Both layouts keep their controls off both castles and that middle: the troop cards
# under the own strength in the top-left corner, beside the enemy's castle; the gold under the
# enemy's strength; the kill lines, newest on top, right of the field's middle, below the enemy's
# castle. On the desktop the bomb and selection buttons stand at the right edge's middle, above
# the own castle's tower; the touch layout puts them in the bottom-right corner, right of its
# narrower castle, under its own mode buttons, with its camera arrows left of the castle.
def touch_places():
    return [{"object": name, "anchor": [1, 0], "pivot": [1, 0], "offset": [-24, TOUCH_BOMB_BOTTOM + y]}
            for name, y in BOMB_STACK]


def touch_layout():
    def arrow(direction, **place):
        return image(f"Camera {direction} button", "#ffffff", sprite=f"camera {direction}", catches=True,
                     size=(70, 70), extra=[{"type": "PressRelay",
                         "onPress": [{"object": "Mobile multiplayer", "operation": "MoveCameraButtonDown",
                                      "argument": direction}],
                         "onRelease": [{"object": "Mobile multiplayer", "operation": "MoveCameraButtonUp",
                                        "argument": direction}]}], **place)

    def switch(name, sprite, operation, y, caption):
        return image(name, "#ffffff", [label(name + " caption", caption, 18, INK, size=(0, 0), anchor=(0.4, 0),
                                              anchor_max=(1, 1))],
                     sprite=sprite, catches=True, size=(150, 64), anchor=(1, 0), pivot=(1, 0), offset=(-24, y),
                     extra=[{"type": "Button", "onClick": [{"object": "Mobile multiplayer", "operation": operation}]}])
    buttons = {"name": "Buttons", "components": [fill_rect()], "children": [
        switch("Deploy units button", "deploy", "ToggleDeployMode", 206, ""),
        switch("Switch selection mode button", "select units", "SwitchSelectionMode", 280, ""),
        # The camera arrows as a cross in the bottom-left corner, left of the own castle.
        arrow("left", anchor=(0, 0), pivot=(0, 0), offset=(24, 86)),
        arrow("right", anchor=(0, 0), pivot=(0, 0), offset=(164, 86)),
        arrow("up", anchor=(0, 0), pivot=(0, 0), offset=(94, 156)),
        arrow("down", anchor=(0, 0), pivot=(0, 0), offset=(94, 16)),
    ]}
    return {"name": "Mobile multiplayer", "components": [
        {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0, "sortOrder": 1}, fill_rect(),
        {"type": "MobileMultiplayer", "moveUnits": "move units", "selectUnits": "select units",
         "widestAspect": round(800 / 360, 4)},
        {"type": "TouchPlaces", "places": touch_places()}],
        "children": [buttons]}


def write(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    global ASSETS
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default="assets", help="the content folder to write into (default: assets)")
    ASSETS = parser.parse_args().assets
    scenes, templates = os.path.join(ASSETS, "scenes"), os.path.join(ASSETS, "templates")
    write(os.path.join(scenes, "Online battle.json"), battle_scene())
    write(os.path.join(templates, "Online castle.json"), castle())
    for name, _, stopping in TROOPS:
        write(os.path.join(templates, f"Online {name.lower()}.json"), troop(name, stopping))
    write(os.path.join(templates, "Online skeleton.json"), troop(*SKELETON))
    for name, campaign_effect, lifetime in (("Online spawn effect", "Landing effect", 1.5),
                                            ("Online death effect", "Death effect", 2),
                                            ("Online bomb explosion", "Bomb explosion", 3)):
        write(os.path.join(templates, name + ".json"), effect(name, campaign_effect, lifetime))
    for name, model in (("Online gate rubble", "castle gate broken"), ("Online wall rubble", "castle wall broken"),
                        ("Online tower rubble", "castle tower broken"), ("Online keep rubble", "castle keep broken")):
        write(os.path.join(templates, name + ".json"), rubble(name, model))
    write(os.path.join(templates, "Online troop button.json"), troop_button())
    write(os.path.join(templates, "Kill line.json"), kill_line())
    write(os.path.join(templates, "Spawn marker.json"), spawn_marker())
    write(os.path.join(templates, "Mobile multiplayer.json"), touch_layout())


ASSETS = "assets"
if __name__ == "__main__":
    main()
