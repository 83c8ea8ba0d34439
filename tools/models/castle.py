"""Castle pieces in the look of the menu's castles: crenellated walls, round towers with pointed
roofs, a gatehouse, a keep with turrets, flags in the side's colour; and a broken version of each.

Every piece stands on the ground at its origin with its front towards +z (the player's castle
faces the enemy; the enemy's pieces are the same turned round). Three colours are painted per
side, each on nodes of its own: "stone" (with its darker courses), "roof" (the "Roof" nodes) and
"flag" (the "Flag" nodes); wood, iron and windows keep their colours. Footprints match the castle
parts' colliders: wall 14 x 2, tower 5 x 5, gate 8 x 2, keep 10 x 8.
"""
import math

from gltf_writer import Model
from shapes import Part, box, prism, rock, rotate, translate

STONE = (0.784, 0.584, 0.361)  # the player's sandstone
PAINTS = {
    "stone": ("stone", 1.0, STONE),
    "stone dark": ("stone", 0.78, STONE),
    "roof": ("roof", 1.0, (0.647, 0.271, 0.184)),
    "flag": ("flag", 1.0, (0.184, 0.435, 0.839)),
}
COLOURS = {
    "wood": (0.478, 0.322, 0.196),
    "iron": (0.22, 0.22, 0.24),
    "window": (0.16, 0.11, 0.08),
}


def _model(name):
    m = Model(name)
    for n, p in PAINTS.items():
        m.paint(n, *p)
    for n, c in COLOURS.items():
        m.colour(n, c)
    return m


def _roof(m, parent, tris, name="Roof"):
    m.node(name, parent).parts.append(Part("roof", tris))


def _merlons(length, y, z, step=1.6, size=(0.9, 0.9, 0.5), centre_x=0.0):
    """Merlons along x at height y (their base) on the line z."""
    count = int(length // step)
    start = centre_x - (count - 1) * step / 2
    tris = []
    for i in range(count):
        tris += box(size, (start + i * step, y + size[1] / 2, z))
    return tris


def _ring_merlons(radius, y, count=8, size=(0.9, 0.9, 0.5)):
    tris = []
    for i in range(count):
        a = 360.0 * i / count
        piece = box(size, (0, y + size[1] / 2, radius))
        tris += rotate(piece, (0, a, 0))
    return tris


def _flag(m, parent, at, pole=2.6, size=(1.7, 1.0)):
    """A pole and a flag; the flag is a node of its own ("Flag") so a side can colour it."""
    x, y, z = at
    parent.parts.append(Part("wood", prism(6, 0.09, pole, (x, y + pole / 2, z))))
    flag = m.node("Flag", parent, position=(x, y + pole - size[1] / 2 - 0.1, z))
    flag.parts.append(Part("flag", box((size[0], size[1], 0.08), (size[0] / 2 + 0.08, 0, 0), top_scale=(1, 1))))
    return flag


def wall():
    m = _model("castle wall")
    w = m.node("Wall")
    w.parts += [Part("stone", box((14, 5.4, 2.0), (0, 2.7, 0))),
                Part("stone dark", box((14.2, 0.8, 2.4), (0, 0.4, 0))),
                Part("stone dark", box((14.1, 0.35, 2.3), (0, 5.45, 0))),
                Part("stone", _merlons(14, 5.6, 0.78) + _merlons(14, 5.6, -0.78)),
                Part("window", box((0.35, 1.3, 0.1), (-3.5, 3.3, 1.0)) + box((0.35, 1.3, 0.1), (3.5, 3.3, 1.0)))]
    # Buttresses on the outer face break the long flat side.
    for x in (-5.5, 0.0, 5.5):
        w.parts.append(Part("stone dark", box((0.9, 4.5, 0.5), (x, 2.25, 1.2), top_scale=(0.8, 0.5))))
    return m


def tower():
    m = _model("castle tower")
    t = m.node("Tower")
    t.parts += [Part("stone", prism(10, 2.5, 9.0, (0, 4.5, 0), top_radius=2.3)),
                Part("stone dark", prism(10, 2.65, 0.9, (0, 0.45, 0))),
                Part("stone dark", prism(10, 2.75, 0.6, (0, 9.2, 0), top_radius=2.85)),
                Part("stone", _ring_merlons(2.55, 9.5, count=10)),
                Part("window", box((0.4, 1.2, 0.2), (0, 5.5, 2.4)) + rotate(box((0.4, 1.2, 0.2), (0, 3.0, 2.45)), (0, 70, 0)))]
    _roof(m, t, prism(10, 2.9, 4.6, (0, 12.2, 0), top_radius=0.0))
    _flag(m, t, (0, 14.4, 0))
    return m


def gate():
    m = _model("castle gate")
    g = m.node("Gate")
    roofs = []
    for side in (-1, 1):
        x = side * 2.85
        g.parts += [Part("stone", box((2.3, 7.4, 2.6), (x, 3.7, 0))),
                    Part("stone dark", box((2.5, 0.8, 2.8), (x, 0.4, 0))),
                    Part("stone dark", box((2.5, 0.35, 2.8), (x, 7.5, 0))),
                    Part("window", box((0.35, 0.9, 0.1), (x, 5.4, 1.32)))]
        roofs += prism(4, 1.9, 2.6, (x, 8.95, 0), top_radius=0.0, angle=45)
    _roof(m, g, roofs, "Roofs")
    g.parts += [Part("stone", box((3.4, 2.3, 2.0), (0, 4.85, 0))),
                Part("stone", _merlons(3.4, 6.0, 0.75, step=1.1, size=(0.7, 0.8, 0.45)) +
                     _merlons(3.4, 6.0, -0.75, step=1.1, size=(0.7, 0.8, 0.45))),
                Part("stone dark", box((3.5, 0.3, 2.1), (0, 5.95, 0))),
                Part("wood", box((3.3, 3.7, 0.3), (0, 1.85, 0.05))),
                Part("iron", box((3.3, 0.14, 0.12), (0, 1.2, 0.3)) + box((3.3, 0.14, 0.12), (0, 2.6, 0.3)))]
    m.node("Flag", g).parts.append(Part("flag", box((1.6, 1.5, 0.06), (0, 4.7, 1.05))))
    return m


def keep():
    m = _model("castle keep")
    k = m.node("Keep")
    k.parts += [Part("stone", box((10, 11, 8), (0, 5.5, 0))),
                Part("stone dark", box((10.4, 1.0, 8.4), (0, 0.5, 0))),
                Part("stone dark", box((10.3, 0.45, 8.3), (0, 11.1, 0))),
                Part("stone", _merlons(10, 11.3, 3.78) + _merlons(10, 11.3, -3.78) +
                     rotate(_merlons(8, 11.3, 4.78) + _merlons(8, 11.3, -4.78), (0, 90, 0))),
                Part("window", box((0.6, 1.6, 0.1), (-2.5, 7.5, 4.02)) + box((0.6, 1.6, 0.1), (2.5, 7.5, 4.02)) +
                     box((0.6, 1.6, 0.1), (0, 4.2, 4.02)))]
    roofs = []
    for x in (-4.6, 4.6):
        for z in (-3.6, 3.6):
            k.parts += [Part("stone", prism(8, 1.25, 4.2, (x, 11.6, z), angle=22.5)),
                        Part("stone dark", prism(8, 1.4, 0.4, (x, 13.7, z), angle=22.5))]
            roofs += prism(8, 1.6, 3.0, (x, 15.4, z), top_radius=0.0, angle=22.5)
    _roof(m, k, roofs, "Roofs")
    _flag(m, k, (0, 11.3, 0), pole=5.0, size=(2.4, 1.4))
    return m


# Broken pieces: what stands after a part falls. Stumps of uneven height and heaps of stones in
# the same colours; symmetric front to back, since a gate's broken copy is never turned round.

def _heap(seed, centre, spread, count, size):
    tris = []
    for i in range(count):
        a = (seed * 37 + i * 71) % 360
        r = spread * (0.3 + 0.7 * ((seed * 13 + i * 29) % 10) / 10)
        x = centre[0] + math.cos(math.radians(a)) * r
        z = centre[2] + math.sin(math.radians(a)) * r * 0.6
        s = size * (0.6 + 0.5 * ((i * 17 + seed) % 7) / 7)
        tris += rock(s, seed * 100 + i, (x, s * 0.3, z), squash=(1.1, 0.6, 1.0))
    return tris


def _jagged(length, depth, base, heights, centre_x=0.0):
    """A ragged wall top: blocks along x of the given heights above `base`."""
    step = length / len(heights)
    tris = []
    for i, h in enumerate(heights):
        x = centre_x - length / 2 + step * (i + 0.5)
        tris += box((step * 1.02, base + h, depth), (x, (base + h) / 2, 0))
    return tris


def wall_broken():
    m = _model("castle wall broken")
    w = m.node("Wall")
    w.parts += [Part("stone", _jagged(14, 1.9, 1.2, [1.6, 2.4, 0.9, 0.3, 1.8, 2.9, 1.1, 0.5, 1.4, 2.2])),
                Part("stone dark", box((14.2, 0.8, 2.4), (0, 0.4, 0))),
                Part("stone", _heap(3, (-3, 0, 2.2), 2.4, 6, 0.8) + _heap(5, (3.5, 0, -2.0), 2.2, 5, 0.7)),
                Part("stone dark", _heap(7, (0.5, 0, 2.6), 2.0, 4, 0.6) + _heap(9, (-4.5, 0, -2.4), 1.6, 3, 0.6))]
    return m


def tower_broken():
    m = _model("castle tower broken")
    t = m.node("Tower")
    stump = []
    for i, h in enumerate([3.6, 2.2, 4.4, 2.8, 1.6, 3.9, 2.5, 3.1, 1.9, 4.0]):
        a = 36 * i
        stump += rotate(box((1.7, h, 0.9), (0, h / 2, 2.05)), (0, a, 0))
    t.parts += [Part("stone", stump + prism(10, 2.0, 1.8, (0, 0.9, 0))),
                Part("stone dark", prism(10, 2.65, 0.9, (0, 0.45, 0))),
                Part("stone", _heap(11, (-2.6, 0, 2.0), 2.2, 6, 0.7)),
                Part("stone dark", _heap(13, (1.5, 0, -3.0), 2.0, 5, 0.6))]
    _roof(m, t, translate(rotate(prism(10, 2.5, 3.8, top_radius=0.0), (70, 25, 0)), (2.6, 1.6, 3.2)))
    return m


def gate_broken():
    m = _model("castle gate broken")
    g = m.node("Gate")
    for side, hs in ((-1, [3.8, 2.6]), (1, [2.2, 3.4])):
        g.parts.append(Part("stone", _jagged(2.3, 2.6, 0.8, hs, centre_x=side * 2.85)))
        g.parts.append(Part("stone dark", box((2.5, 0.8, 2.8), (side * 2.85, 0.4, 0))))
    g.parts += [Part("wood", rotate(box((3.0, 0.25, 1.4), (0, 0.2, 0)), (0, 12, 6)) + rotate(box((1.6, 0.25, 1.2), (0.8, 0.45, 0.6)), (0, -25, 0))),
                Part("stone", _heap(17, (0, 0, 1.6), 2.0, 5, 0.7) + _heap(19, (0, 0, -1.6), 2.0, 5, 0.7))]
    return m


def keep_broken():
    m = _model("castle keep broken")
    k = m.node("Keep")
    k.parts += [Part("stone", translate(_jagged(10, 1.4, 2.0, [4.5, 6.0, 3.2, 1.5, 5.2]), (0, 0, 3.3)) +
                     translate(_jagged(10, 1.4, 2.0, [2.4, 1.2, 4.8, 6.5, 3.0]), (0, 0, -3.3)) +
                     rotate(translate(_jagged(5.2, 1.4, 2.0, [3.5, 1.0, 2.6]), (0, 0, 4.3)), (0, 90, 0)) +
                     rotate(translate(_jagged(5.2, 1.4, 2.0, [1.8, 4.4, 2.2]), (0, 0, -4.3)), (0, 90, 0))),
                Part("stone dark", box((10.4, 1.0, 8.4), (0, 0.5, 0))),
                Part("stone", _heap(23, (0, 0, 0), 3.0, 8, 1.0) + _heap(29, (5.5, 0, 4.8), 2.2, 5, 0.8)),
                Part("stone dark", _heap(31, (-5.0, 0, -5.0), 2.4, 5, 0.8))]
    _roof(m, k, translate(rotate(prism(8, 1.5, 2.8, top_radius=0.0), (-65, -30, 0)), (-5.2, 1.3, 5.5)))
    return m


def block():
    """One stone of the falling debris, about a metre across."""
    m = _model("castle block")
    m.node("Block").parts.append(Part("stone", box((1.0, 0.7, 0.8), (0, 0, 0), top_scale=(0.9, 0.85))))
    return m


PIECES = [wall, tower, gate, keep, wall_broken, tower_broken, gate_broken, keep_broken, block]
