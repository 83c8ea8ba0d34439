"""Binary glTF 2.0 (.glb) files from models described in the game's own axes.

The game's axes are left-handed (x right, y up, z forward); glTF's are right-handed with the
asset facing +Z. Everything is mirrored in x on writing (positions, rotations, winding), so the
files look right in any glTF viewer and the game's reader mirrors them back.

Output is byte-for-byte reproducible: no time stamps, no dictionaries in hash order, floats
packed as 32-bit values.
"""
import json
import math
import struct

from shapes import Part


def quat_from_euler(degrees):
    """The game's Euler order: yaw (y), then pitch (x), then roll (z); returns (x, y, z, w)."""
    def axis(a, v):
        h = math.radians(v) / 2
        s = math.sin(h)
        return (a[0] * s, a[1] * s, a[2] * s, math.cos(h))
    qy = axis((0, 1, 0), degrees[1])
    qx = axis((1, 0, 0), degrees[0])
    qz = axis((0, 0, 1), degrees[2])
    return quat_mul(quat_mul(qy, qx), qz)


def quat_mul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw,
            aw * bw - ax * bx - ay * by - az * bz)


def mirror_point(p):
    return (-p[0], p[1], p[2])


def mirror_quat(q):
    return (q[0], -q[1], -q[2], q[3])


class Node:
    def __init__(self, name, parent=None, position=(0, 0, 0), rotation=(0, 0, 0), parts=(), cast_shadows=True):
        self.name = name
        self.parent = parent
        self.position = tuple(position)
        self.rotation = tuple(rotation)  # Euler degrees in the game's order
        self.parts = list(parts)         # Part objects: triangles with one colour each
        self.cast_shadows = cast_shadows
        self.children = []
        if parent is not None:
            parent.children.append(self)

    def path(self):
        return self.name if self.parent is None else self.parent.path() + "/" + self.name


class Model:
    """Named colours, a tree of nodes and node animations."""

    def __init__(self, name):
        self.name = name
        self.colours = {}  # name -> (r, g, b)
        self.top = []
        self.nodes = []
        self.clips = []    # (name, loop, tracks); a track is (node, property, [(time, value)])

    def colour(self, name, rgb):
        self.colours.setdefault(name, rgb)
        return name

    def node(self, name, parent=None, **kw):
        n = Node(name, parent, **kw)
        self.nodes.append(n)
        if parent is None:
            self.top.append(n)
        return n

    def clip(self, name, tracks, loop=True):
        """tracks: {node: {"rotation": [(t, euler)], "position": [(t, xyz)], "scale": [(t, xyz)]}}"""
        self.clips.append((name, loop, tracks))

    def write(self, path):
        with open(path, "wb") as f:
            f.write(_GlbPacker(self).pack())


class _GlbPacker:
    def __init__(self, model):
        self.model = model
        self.bin = bytearray()
        self.views = []
        self.accessors = []
        self.meshes = []
        self.mesh_of = {}

    def pack(self):
        m = self.model
        colour_names = sorted(m.colours)
        materials = [{"name": n, "pbrMetallicRoughness": {
            "baseColorFactor": [_f(c) for c in m.colours[n]] + [1.0],
            "metallicFactor": 0.0, "roughnessFactor": 1.0}} for n in colour_names]
        colour_index = {n: i for i, n in enumerate(colour_names)}
        order = []
        def visit(n):
            order.append(n)
            for c in n.children:
                visit(c)
        for n in m.top:
            visit(n)
        index_of = {id(n): i for i, n in enumerate(order)}
        nodes = []
        for n in order:
            entry = {"name": n.name}
            if any(n.position):
                entry["translation"] = [_f(v) for v in mirror_point(n.position)]
            if any(n.rotation):
                entry["rotation"] = [_f(v) for v in mirror_quat(quat_from_euler(n.rotation))]
            if n.children:
                entry["children"] = [index_of[id(c)] for c in n.children]
            if n.parts:
                entry["mesh"] = self.mesh(n.parts, colour_index, n.name)
            if not n.cast_shadows:
                entry["extras"] = {"castShadows": False}
            nodes.append(entry)
        doc = {
            "asset": {"version": "2.0", "generator": "Sandkeep tools/models"},
            "scene": 0,
            "scenes": [{"name": m.name, "nodes": [index_of[id(n)] for n in m.top]}],
            "nodes": nodes,
            "meshes": self.meshes,
            "materials": materials,
        }
        animations = [self.animation(c, index_of) for c in m.clips]
        if animations:
            doc["animations"] = animations
        doc["accessors"] = self.accessors
        doc["bufferViews"] = self.views
        doc["buffers"] = [{"byteLength": len(self.bin)}]
        return _glb(json.dumps(doc, separators=(",", ":")).encode(), bytes(self.bin))

    def view(self, data, target=None):
        while len(self.bin) % 4:
            self.bin.append(0)
        v = {"buffer": 0, "byteOffset": len(self.bin), "byteLength": len(data)}
        if target:
            v["target"] = target
        self.bin.extend(data)
        self.views.append(v)
        return len(self.views) - 1

    def accessor(self, values, kind, components, target=None, bounds=False):
        data = struct.pack("<%df" % len(values), *values)
        a = {"bufferView": self.view(data, target), "componentType": 5126,
             "count": len(values) // components, "type": kind}
        if bounds:
            a["min"] = [_f(min(values[i::components])) for i in range(components)]
            a["max"] = [_f(max(values[i::components])) for i in range(components)]
        self.accessors.append(a)
        return len(self.accessors) - 1

    def mesh(self, parts, colour_index, name):
        key = tuple((p.colour, p.key()) for p in parts)
        if key in self.mesh_of:
            return self.mesh_of[key]
        primitives = []
        for p in parts:
            positions, normals = [], []
            for tri in p.triangles:
                a, b, c = (mirror_point(v) for v in tri)
                b, c = c, b  # mirroring turns the winding; turn it back
                n = _normal(a, b, c)
                for v in (a, b, c):
                    positions.extend(_f(x) for x in v)
                    normals.extend(n)
            primitives.append({
                "attributes": {"POSITION": self.accessor(positions, "VEC3", 3, 34962, bounds=True),
                               "NORMAL": self.accessor(normals, "VEC3", 3, 34962)},
                "material": colour_index[p.colour], "mode": 4})
        self.meshes.append({"name": name, "primitives": primitives})
        self.mesh_of[key] = len(self.meshes) - 1
        return self.mesh_of[key]

    def animation(self, clip, index_of):
        name, loop, tracks = clip
        samplers, channels = [], []
        for node in sorted(tracks, key=lambda n: index_of[id(n)]):
            for prop in ("translation", "rotation", "scale"):
                keys = tracks[node].get({"translation": "position"}.get(prop, prop))
                if not keys:
                    continue
                times = [_f(t) for t, _ in keys]
                if prop == "rotation":
                    values = [_f(x) for _, e in keys for x in mirror_quat(quat_from_euler(e))]
                    kind, n = "VEC4", 4
                elif prop == "translation":
                    values = [_f(x) for _, p in keys for x in mirror_point(p)]
                    kind, n = "VEC3", 3
                else:
                    values = [_f(x) for _, s in keys for x in s]
                    kind, n = "VEC3", 3
                samplers.append({"input": self.accessor(times, "SCALAR", 1, bounds=True),
                                 "output": self.accessor(values, kind, n), "interpolation": "LINEAR"})
                channels.append({"sampler": len(samplers) - 1,
                                 "target": {"node": index_of[id(node)], "path": prop}})
        entry = {"name": name, "samplers": samplers, "channels": channels}
        if not loop:
            entry["extras"] = {"loop": False}
        return entry


def _f(v):
    """Rounded through a 32-bit float, so JSON numbers and packed values agree."""
    return struct.unpack("<f", struct.pack("<f", v))[0]


def _normal(a, b, c):
    u = [b[i] - a[i] for i in range(3)]
    v = [c[i] - a[i] for i in range(3)]
    n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
    length = math.sqrt(sum(x * x for x in n)) or 1.0
    return [_f(x / length) for x in n]


def _glb(json_bytes, bin_bytes):
    json_bytes += b" " * (-len(json_bytes) % 4)
    bin_bytes += b"\0" * (-len(bin_bytes) % 4)
    total = 12 + 8 + len(json_bytes) + 8 + len(bin_bytes)
    return (struct.pack("<4sII", b"glTF", 2, total) + struct.pack("<I4s", len(json_bytes), b"JSON") + json_bytes +
            struct.pack("<I4s", len(bin_bytes), b"BIN\0") + bin_bytes)
