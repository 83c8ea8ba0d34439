"""The world around the battlefield and the small markers on it: the sky, the desert floor with
its dunes, palms, rocks, cacti, the selection ring and the move-order flag."""
import math

from gltf_writer import Model
from shapes import Part, box, prism, ball, rock, rotate, translate

SAND = {"sand": (0.847, 0.725, 0.541), "dune": (0.788, 0.639, 0.420)}  # the game's "sand" and "dune"


def sky():
    """A dome of bands from the hazy horizon to the blue above, drawn with the material "sky"
    (no light, no fog). It reaches below the horizon so that the desert's far edge always
    meets it; the lowest band is the fog's colour."""
    m = Model("sky")
    bands = [(-12, 2, "sky horizon"), (2, 7, "sky low"), (7, 16, "sky mid"), (16, 32, "sky high"), (32, 90, "sky top")]
    colours = {"sky horizon": (0.937, 0.863, 0.737), "sky low": (0.86, 0.85, 0.80), "sky mid": (0.74, 0.82, 0.88),
               "sky high": (0.60, 0.75, 0.89), "sky top": (0.47, 0.66, 0.87)}
    dome = m.node("Sky", cast_shadows=False, material="sky")
    radius, segments = 1.0, 24
    for lo, hi, name in bands:
        m.colour(name, colours[name])
        tris = []
        for s in range(segments):
            a0, a1 = 2 * math.pi * s / segments, 2 * math.pi * (s + 1) / segments
            def at(a, e):
                e = math.radians(e)
                return (math.cos(a) * math.cos(e) * radius, math.sin(e) * radius, math.sin(a) * math.cos(e) * radius)
            p0, p1, p2, p3 = at(a0, lo), at(a1, lo), at(a1, hi), at(a0, hi)
            # Seen from inside: the faces turn towards the middle.
            tris.append((p0, p1, p2))
            if hi < 90:
                tris.append((p0, p2, p3))
        dome.parts.append(Part(name, _inward(tris)))
    return m


def _inward(tris):
    out = []
    for a, b, c in tris:
        n = _cross(_sub(b, a), _sub(c, a))
        mid = [(a[i] + b[i] + c[i]) / 3 for i in range(3)]
        if sum(n[i] * mid[i] for i in range(3)) > 0:
            b, c = c, b
        out.append((a, b, c))
    return out


def desert():
    """The desert floor around the field, out to the horizon: flat sand beside the field and
    dunes that rise further out. Its middle (the field and a strip round it) stays flat just
    under the battleground, which lies on top."""
    m = Model("desert")
    for n, c in SAND.items():
        m.colour(n, c)
    floor = m.node("Desert floor", cast_shadows=False)
    extent, cell = 480.0, 20.0
    n = int(2 * extent / cell)
    def height(x, z):
        away = max(abs(x) - 46.0, abs(z) - 72.0, 0.0)
        rise = min(max((away - 6.0) / 50.0, 0.0), 1.0)
        rise = rise * rise * (3 - 2 * rise)
        dunes = (math.sin(x * 0.021 + 1.3) * math.cos(z * 0.017 - 0.4) * 7.0 +
                 math.sin(x * 0.047 - z * 0.031 + 2.0) * 3.2 + math.cos(z * 0.058 + x * 0.012) * 1.8)
        return -0.06 + rise * (dunes + 5.0)
    pts = [[(-extent + i * cell, height(-extent + i * cell, -extent + j * cell), -extent + j * cell)
            for j in range(n + 1)] for i in range(n + 1)]
    low, high = [], []
    for i in range(n):
        for j in range(n):
            a, b, c, d = pts[i][j], pts[i + 1][j], pts[i + 1][j + 1], pts[i][j + 1]
            for tri in ((a, d, c), (a, c, b)):
                tri = _upward(tri)
                (high if max(v[1] for v in tri) > 3.0 else low).append(tri)
    floor.parts += [Part("sand", low), Part("dune", high)]  # corners shared within each colour
    return m


def _upward(tri):
    a, b, c = tri
    if _cross(_sub(b, a), _sub(c, a))[1] < 0:
        b, c = c, b
    return (a, b, c)


def dune():
    """One big soft dune to set beside the field: a low faceted mound, 1 across before scaling."""
    m = Model("dune")
    m.colour("dune", SAND["dune"])
    m.node("Dune", cast_shadows=False).parts.append(
        Part("dune", ball(0.5, (0, 0, 0), rings=5, segments=9, squash=(1, 0.5, 1))))
    return m


def palm(name="palm", lean=12.0, height=7.0):
    m = Model(name)
    for n, c in {"trunk": (0.55, 0.41, 0.26), "trunk dark": (0.43, 0.31, 0.19), "palm": (0.31, 0.48, 0.23),
                 "palm light": (0.43, 0.62, 0.29), "leather": (0.40, 0.25, 0.13)}.items():
        m.colour(n, c)
    tree = m.node("Palm")
    segments = 6
    x = y = 0.0
    step = height / segments
    for i in range(segments):
        r = 0.32 - 0.025 * i
        tilt = lean * (i + 1) / segments
        seg = rotate(prism(6, r, step * 1.05, (0, step / 2, 0), top_radius=r * 0.88), (0, 0, -tilt))
        tree.parts.append(Part("trunk" if i % 2 == 0 else "trunk dark", translate(seg, (x, y, 0))))
        x += math.sin(math.radians(tilt)) * step
        y += math.cos(math.radians(tilt)) * step
    crown = (x, y, 0.0)
    for k in range(8):
        yaw = 45 * k + 10
        leaf = box((0.55, 0.06, 1.5), (0, 0, 0.75), top_scale=(0.8, 1)) + \
            translate(rotate(box((0.45, 0.06, 1.4), (0, 0, 0.7), top_scale=(0.3, 1)), (38, 0, 0)), (0, 0, 1.45))
        leaf = rotate(leaf, (-18, yaw, 0))
        tree.parts.append(Part("palm" if k % 2 == 0 else "palm light", translate(leaf, crown)))
    for k in range(3):
        a = math.radians(120 * k)
        tree.parts.append(Part("leather", ball(0.16, (crown[0] + math.cos(a) * 0.25, crown[1] - 0.2, math.sin(a) * 0.25),
                                               rings=3, segments=5)))
    return m


def rocks():
    out = []
    for i, (radius, squash) in enumerate(((1.0, (1.2, 0.7, 1.0)), (1.0, (0.9, 0.9, 1.1)), (1.0, (1.4, 0.5, 0.9)))):
        m = Model("rock %d" % (i + 1))
        m.colour("rock", (0.66, 0.53, 0.40))
        m.colour("rock dark", (0.52, 0.41, 0.31))
        r = m.node("Rock")
        r.parts.append(Part("rock", rock(radius, 40 + i, (0, 0, 0), squash=squash)))
        r.parts.append(Part("rock dark", rock(radius * 0.45, 90 + i, (radius * 0.8, 0, radius * 0.3), squash=squash)))
        out.append(m)
    return out


def cactus():
    m = Model("cactus")
    m.colour("cactus", (0.36, 0.52, 0.30))
    m.colour("cactus light", (0.47, 0.63, 0.36))
    c = m.node("Cactus")
    c.parts.append(Part("cactus", prism(8, 0.34, 3.4, (0, 1.7, 0), top_radius=0.3) + prism(8, 0.3, 0.3, (0, 3.5, 0), top_radius=0.12)))
    arms = []
    for side, up, h in ((1, 1.4, 1.2), (-1, 1.9, 0.9)):  # an elbow out of the trunk, then upwards
        arms += translate(rotate(prism(8, 0.19, 0.6), (0, 0, 90)), (side * 0.5, up, 0))
        arms += prism(8, 0.19, h, (side * 0.75, up - 0.1 + h / 2, 0), top_radius=0.15)
    c.parts.append(Part("cactus light", arms))
    return m


def selection_ring():
    """The marker under a selected unit: a bright ring on the sand."""
    m = Model("selection ring")
    m.colour("marker", (1.0, 0.88, 0.4))
    ring = m.node("Ring", cast_shadows=False, material="marker")
    pieces = []
    count = 16
    for i in range(count):
        pieces += rotate(box((0.42, 0.05, 0.14), (0, 0.025, 1.0)), (0, 360.0 * i / count, 0))
    ring.parts.append(Part("marker", pieces))
    return m


def order_flag():
    """Where selected units were sent: a little flag on a pole inside a ring."""
    m = Model("order flag")
    m.colour("marker", (1.0, 0.88, 0.4))
    m.colour("wood", (0.48, 0.32, 0.20))
    f = m.node("Order flag", cast_shadows=False, material="marker")
    ring = []
    for i in range(12):
        ring += rotate(box((0.5, 0.05, 0.14), (0, 0.025, 1.1)), (0, 30.0 * i, 0))
    f.parts += [Part("marker", ring + box((0.9, 0.55, 0.05), (0.46, 2.0, 0))),
                Part("wood", prism(6, 0.05, 2.4, (0, 1.2, 0)))]
    return m


def _sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def all_scenery():
    return [sky(), desert(), dune(), palm(), palm("palm bent", lean=24.0, height=6.0), *rocks(), cactus(),
            selection_ring(), order_flag()]
