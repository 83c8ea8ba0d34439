"""Binary glTF 2.0 (.glb) files from models described in the game's own axes.

The game's axes are left-handed (x right, y up, z forward); glTF's are right-handed with the
asset facing +Z. Everything is mirrored in x on writing (positions, rotations, winding), so the
files look right in any glTF viewer and the game's reader mirrors them back.

Each node's mesh is one primitive with vertex colours (COLOR_0): the game draws a whole node in
one go whatever its colours. Colours a side repaints ("team", "stone", "roof", "flag") are marked
with the vertex attribute _PAINT = 1 and a shade in COLOR_0; the node's material is then named
after them, and a template maps that name to its side's colour. A node holds at most one such.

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
    def __init__(self, name, parent=None, position=(0, 0, 0), rotation=(0, 0, 0), parts=(), cast_shadows=True,
                 material="plain"):
        self.name = name
        self.parent = parent
        self.position = tuple(position)
        self.rotation = tuple(rotation)  # Euler degrees in the game's order
        self.parts = list(parts)         # Part objects: triangles with one colour each
        self.cast_shadows = cast_shadows
        self.material = material         # for nodes with no painted part ("sky": a material file)
        self.children = []
        if parent is not None:
            parent.children.append(self)

    def path(self):
        return self.name if self.parent is None else self.parent.path() + "/" + self.name


class Model:
    """Named colours, a tree of nodes and node animations."""

    def __init__(self, name):
        self.name = name
        self.colours = {}  # name -> (r, g, b) fixed on the vertices
        self.paints = {}   # name -> (material, shade, default (r, g, b)): repainted per side
        self.top = []
        self.nodes = []
        self.clips = []    # (name, loop, tracks); a track is (node, property, [(time, value)])

    def colour(self, name, rgb):
        if name not in self.paints:
            self.colours.setdefault(name, rgb)
        return name

    def paint(self, name, material, shade, rgb):
        """A colour drawn in the side's colour for `material`, times `shade`; `rgb` is the
        material's colour where no side is given (and what a glTF viewer shows)."""
        self.paints.setdefault(name, (material, shade, rgb))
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
        self.materials = []
        self.material_index = {}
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
                entry["mesh"] = self.mesh(n)
            if not n.cast_shadows:
                entry["extras"] = {"castShadows": False}
            nodes.append(entry)
        doc = {
            "asset": {"version": "2.0", "generator": "Sandkeep tools/models"},
            "scene": 0,
            "scenes": [{"name": m.name, "nodes": [index_of[id(n)] for n in m.top]}],
            "nodes": nodes,
            "meshes": self.meshes,
            "materials": self.materials,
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

    def index_accessor(self, indices, count):
        wide = count > 65535
        data = struct.pack("<%d%s" % (len(indices), "I" if wide else "H"), *indices)
        self.accessors.append({"bufferView": self.view(data, 34963), "componentType": 5125 if wide else 5123,
                               "count": len(indices), "type": "SCALAR"})
        return len(self.accessors) - 1

    def material(self, name, rgb):
        if name not in self.material_index:
            self.material_index[name] = len(self.materials)
            self.materials.append({"name": name, "pbrMetallicRoughness": {
                "baseColorFactor": [_f(c) for c in rgb] + [1.0], "metallicFactor": 0.0, "roughnessFactor": 1.0}})
        return self.material_index[name]

    def mesh(self, node):
        """All of a node's parts as one primitive: colours on the vertices, painted ones marked."""
        m = self.model
        painted = {m.paints[p.colour][0] for p in node.parts if p.colour in m.paints}
        if len(painted) > 1:
            raise SystemExit(f"{m.name}: node '{node.name}' mixes paints {sorted(painted)}; give each its own node")
        if painted:
            material = painted.pop()
            default = next(m.paints[p.colour][2] for p in node.parts if m.paints.get(p.colour, ("",))[0] == material)
        else:
            material, default = node.material, (1.0, 1.0, 1.0)
        # Shared corners, no normals: glTF readers then give every triangle its own flat normal,
        # the faceted look, from a file a quarter of the size.
        vertices, index_of, indices = [], {}, []
        for p in node.parts:
            if p.colour in m.paints:
                shade = m.paints[p.colour][1]
                rgb, weight = (shade, shade, shade), 1.0
            else:
                rgb, weight = m.colours[p.colour], 0.0
            for tri in p.triangles:
                a, b, c = (mirror_point(v) for v in tri)
                b, c = c, b  # mirroring turns the winding; turn it back
                for v in (a, b, c):
                    key = (tuple(_f(x) for x in v), tuple(_f(x) for x in rgb), weight)
                    if key not in index_of:
                        index_of[key] = len(vertices)
                        vertices.append(key)
                    indices.append(index_of[key])
        key = (material, tuple(vertices), tuple(indices))
        if key in self.mesh_of:
            return self.mesh_of[key]
        positions = [x for v in vertices for x in v[0]]
        colours = [x for v in vertices for x in v[1]]
        paint = [v[2] for v in vertices]
        attributes = {"POSITION": self.accessor(positions, "VEC3", 3, 34962, bounds=True),
                      "COLOR_0": self.accessor(colours, "VEC3", 3, 34962)}
        if any(paint):
            attributes["_PAINT"] = self.accessor(paint, "SCALAR", 1, 34962)
        primitive = {"attributes": attributes, "indices": self.index_accessor(indices, len(vertices)),
                     "material": self.material(material, default), "mode": 4}
        self.meshes.append({"name": node.name, "primitives": [primitive]})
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


def _glb(json_bytes, bin_bytes):
    json_bytes += b" " * (-len(json_bytes) % 4)
    bin_bytes += b"\0" * (-len(bin_bytes) % 4)
    total = 12 + 8 + len(json_bytes) + 8 + len(bin_bytes)
    return (struct.pack("<4sII", b"glTF", 2, total) + struct.pack("<I4s", len(json_bytes), b"JSON") + json_bytes +
            struct.pack("<I4s", len(bin_bytes), b"BIN\0") + bin_bytes)
