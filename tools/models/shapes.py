"""Low-poly shapes as flat-coloured triangle lists, in the game's axes (x right, y up, z forward).

Every triangle (a, b, c) winds so that cross(b - a, c - a) points out of the solid, the rule the
game's own primitives follow. Shapes are built around the origin and then moved with the helpers
at the bottom; nothing is random unless a seed is given, so the output never changes by itself.
"""
import math
import random


class Part:
    """Triangles drawn in one colour (a name from the model's palette)."""

    def __init__(self, colour, triangles):
        self.colour = colour
        self.triangles = [tuple(tuple(float(x) for x in v) for v in t) for t in triangles]

    def key(self):
        return tuple(tuple(round(x, 5) for v in t for x in v) for t in self.triangles)

    def moved(self, fn):
        return Part(self.colour, [tuple(fn(v) for v in t) for t in self.triangles])


def face(*corners):
    """A flat polygon as a fan of triangles; the solids turn them outward afterwards."""
    tris = []
    for i in range(1, len(corners) - 1):
        tris.append((corners[0], corners[i], corners[i + 1]))
    return tris


def box(size, centre=(0, 0, 0), top_scale=(1, 1), top_shift=(0, 0)):
    """A box, optionally tapering: the top face scaled by top_scale (x, z) and shifted."""
    sx, sy, sz = (s / 2 for s in size)
    cx, cy, cz = centre
    tx, tz = top_scale
    ox, oz = top_shift
    b = [(cx - sx, cy - sy, cz - sz), (cx + sx, cy - sy, cz - sz), (cx + sx, cy - sy, cz + sz), (cx - sx, cy - sy, cz + sz)]
    t = [(cx - sx * tx + ox, cy + sy, cz - sz * tz + oz), (cx + sx * tx + ox, cy + sy, cz - sz * tz + oz),
         (cx + sx * tx + ox, cy + sy, cz + sz * tz + oz), (cx - sx * tx + ox, cy + sy, cz + sz * tz + oz)]
    return _solid(b, t)


def _solid(bottom, top):
    """A convex solid between two rings of corners, one below the other."""
    n = len(bottom)
    tris = []
    tris += face(*bottom)
    tris += face(*top)
    for i in range(n):
        j = (i + 1) % n
        tris += face(bottom[i], top[i], top[j], bottom[j])
    return _outward(tris, _centroid(bottom + top))


def _centroid(points):
    return tuple(sum(p[i] for p in points) / len(points) for i in range(3))


def _outward(tris, centre):
    """Turns each triangle so that its normal points away from the centre of a convex solid."""
    out = []
    for a, b, c in tris:
        n = _cross(_sub(b, a), _sub(c, a))
        mid = _centroid([a, b, c])
        if _dot(n, _sub(mid, centre)) < 0:
            b, c = c, b
        out.append((a, b, c))
    return out


def prism(sides, radius, height, centre=(0, 0, 0), top_radius=None, angle=0.0, squash=(1, 1)):
    """An n-sided column (cylinder, frustum or, with top_radius 0, a cone) standing on y."""
    top_radius = radius if top_radius is None else top_radius
    cx, cy, cz = centre
    h = height / 2
    ring = []
    for i in range(sides):
        a = math.radians(angle) + 2 * math.pi * i / sides
        ring.append((math.cos(a) * squash[0], math.sin(a) * squash[1]))
    bottom = [(cx + x * radius, cy - h, cz + z * radius) for x, z in ring]
    if top_radius <= 1e-6:
        tip = (cx, cy + h, cz)
        tris = face(*bottom)
        for i in range(sides):
            tris += [(bottom[i], tip, bottom[(i + 1) % sides])]
        return _outward(tris, (cx, cy - h / 2, cz))
    top = [(cx + x * top_radius, cy + h, cz + z * top_radius) for x, z in ring]
    return _solid(bottom, top)


def ball(radius, centre=(0, 0, 0), rings=4, segments=6, squash=(1, 1, 1)):
    """A faceted ball: a few rings of a sphere."""
    cx, cy, cz = centre
    pts = []
    for r in range(1, rings):
        phi = math.pi * r / rings
        pts.append([(cx + math.sin(phi) * math.cos(2 * math.pi * s / segments + r * 0.5) * radius * squash[0],
                     cy + math.cos(phi) * radius * squash[1],
                     cz + math.sin(phi) * math.sin(2 * math.pi * s / segments + r * 0.5) * radius * squash[2])
                    for s in range(segments)])
    top, bottom = (cx, cy + radius * squash[1], cz), (cx, cy - radius * squash[1], cz)
    tris = []
    for s in range(segments):
        t = (s + 1) % segments
        tris.append((top, pts[0][s], pts[0][t]))
        tris.append((bottom, pts[-1][t], pts[-1][s]))
        for r in range(len(pts) - 1):
            tris += face(pts[r][s], pts[r + 1][s], pts[r + 1][t], pts[r][t])
    return _outward(tris, centre)


def rock(radius, seed, centre=(0, 0, 0), squash=(1, 0.7, 1)):
    """A boulder: a ball with its corners pushed in and out by a seeded hand."""
    rng = random.Random(seed)
    base = ball(1.0, rings=4, segments=7)
    bumps = {}
    def bump(v):
        key = tuple(round(x, 4) for x in v)
        if key not in bumps:
            bumps[key] = 0.75 + 0.45 * rng.random()
        k = bumps[key]
        return (centre[0] + v[0] * radius * k * squash[0], centre[1] + max(v[1], -0.35) * radius * k * squash[1],
                centre[2] + v[2] * radius * k * squash[2])
    tris = [tuple(bump(v) for v in t) for t in base]
    return _outward(tris, centre)


def wedge(size, centre=(0, 0, 0)):
    """A ramp: full height at -z, nothing at +z (roof halves, blades)."""
    sx, sy, sz = (s / 2 for s in size)
    cx, cy, cz = centre
    a, b = (cx - sx, cy - sy, cz - sz), (cx + sx, cy - sy, cz - sz)
    c, d = (cx + sx, cy - sy, cz + sz), (cx - sx, cy - sy, cz + sz)
    e, f = (cx - sx, cy + sy, cz - sz), (cx + sx, cy + sy, cz - sz)
    tris = face(a, b, c, d) + face(a, e, f, b) + face(d, c, f, e) + [(a, d, e), (b, f, c)]
    return _outward(tris, (cx, cy - sy / 2, cz - sz / 2))


# Moving shapes -----------------------------------------------------------------------------

def translate(tris, offset):
    ox, oy, oz = offset
    return [tuple((v[0] + ox, v[1] + oy, v[2] + oz) for v in t) for t in tris]


def scale(tris, factors):
    fx, fy, fz = factors
    out = [tuple((v[0] * fx, v[1] * fy, v[2] * fz) for v in t) for t in tris]
    if fx * fy * fz < 0:  # a mirror turns the winding
        out = [(a, c, b) for a, b, c in out]
    return out


def rotate(tris, degrees, pivot=(0, 0, 0)):
    """Turns by Euler degrees in the game's order (yaw, then pitch, then roll) about a pivot."""
    m = _matrix(degrees)
    def turn(v):
        p = _sub(v, pivot)
        return tuple(pivot[i] + sum(m[i][j] * p[j] for j in range(3)) for i in range(3))
    return [tuple(turn(v) for v in t) for t in tris]


def _matrix(degrees):
    x, y, z = (math.radians(d) for d in degrees)
    rx = [[1, 0, 0], [0, math.cos(x), -math.sin(x)], [0, math.sin(x), math.cos(x)]]
    ry = [[math.cos(y), 0, math.sin(y)], [0, 1, 0], [-math.sin(y), 0, math.cos(y)]]
    rz = [[math.cos(z), -math.sin(z), 0], [math.sin(z), math.cos(z), 0], [0, 0, 1]]
    return _mm(_mm(ry, rx), rz)


def _mm(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def _sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def _dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])
