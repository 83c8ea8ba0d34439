"""The body every fighting unit is built on, and the clips that move it.

Node tree (names are what the game's templates and animation files refer to):

    Body            hips; the torso and the head
      ArmL          shoulder pivot; the hand, and a shield or a bow, at the end of the arm
      ArmR          the weapon in the hand
    LegL, LegR      hip pivots

The head, shields and weapons are pieces of the body and arms, not nodes of their own: every
node is one draw for all units of its kind, so a unit is four (the legs share one mesh). A piece
that must show and hide by itself (the archer's arrow in the hand) is a node.

Sizes are given for a unit of scale 1 (about 2.1 tall) and multiplied by the unit's scale, so a
brute is a bigger man, not a stretched one. Rotations are Euler degrees in the game's order; a
negative x turn swings a hanging arm or leg forward.
"""
from shapes import Part, box, rotate, translate, scale as scaled

HIP = 0.9
SHOULDER = (0.42, 0.74)  # x from the middle, y above the hips
NECK = 0.8
HAND = -0.68             # along the arm, below the shoulder


class Piece:
    """Parts placed in a node's space at a position and turn, merged into the node by finish()."""

    def __init__(self, parent, position=(0, 0, 0), rotation=(0, 0, 0)):
        self.parent = parent
        self.position = position
        self.rotation = rotation
        self.parts = []


class Humanoid:
    def __init__(self, model, s, shoulders=1.0, legs="team trim", arms="team", boots="boots"):
        self.model = model
        self.s = s
        self.w = shoulders
        self.pieces = []
        m = model
        self.body = m.node("Body", position=(0, HIP * s, 0))
        self.head = self.piece(self.body, position=(0, NECK * s, 0))
        self.arm_l = m.node("ArmL", self.body, position=(-SHOULDER[0] * s * shoulders, SHOULDER[1] * s, 0))
        self.arm_r = m.node("ArmR", self.body, position=(SHOULDER[0] * s * shoulders, SHOULDER[1] * s, 0))
        self.leg_l = m.node("LegL", position=(-0.17 * s * shoulders, HIP * s, 0))
        self.leg_r = m.node("LegR", position=(0.17 * s * shoulders, HIP * s, 0))
        for leg in (self.leg_l, self.leg_r):
            leg.parts += [self.part(legs, box((0.24, 0.74, 0.26), (0, -0.4, 0), top_scale=(1.1, 1.05))),
                          self.part(boots, box((0.26, 0.16, 0.36), (0, -0.82, 0.04)))]
        for arm, side in ((self.arm_l, -1), (self.arm_r, 1)):
            arm.rotation = (0, 0, 8 * side)
            arm.parts += [self.part(arms, box((0.19, 0.62, 0.21), (0, -0.3, 0), top_scale=(1.15, 1.1))),
                          self.part("skin", box((0.18, 0.17, 0.19), (0, HAND + 0.02, 0)))]

    def part(self, colour, tris):
        """A part at this unit's scale."""
        if colour in PAINTS:
            self.model.paint(colour, *PAINTS[colour])
        else:
            self.model.colour(colour, PALETTE[colour])
        return Part(colour, scaled(tris, (self.s,) * 3))

    def piece(self, parent, position=(0, 0, 0), rotation=(0, 0, 0)):
        p = Piece(parent, position, rotation)
        self.pieces.append(p)
        return p

    def finish(self):
        """Merges the pieces into their nodes."""
        for p in self.pieces:
            for part in p.parts:
                tris = translate(rotate(part.triangles, p.rotation), p.position)
                p.parent.parts.append(Part(part.colour, tris))
        self.pieces = []

    def torso(self, colour="team", belt="leather", skirt=True, width=0.64, depth=0.38):
        w = width * self.w
        self.body.parts += [self.part(colour, box((w, 0.74, depth), (0, 0.42, 0), top_scale=(1.18, 1.06))),
                            self.part(belt, box((w + 0.04, 0.11, depth + 0.04), (0, 0.08, 0)))]
        if skirt:
            self.body.parts.append(self.part(colour, box((w + 0.02, 0.3, depth + 0.04), (0, -0.1, 0), top_scale=(0.96, 0.96))))

    def face(self, colour="skin", eyes="eyes"):
        self.head.parts += [self.part(colour, box((0.4, 0.42, 0.4), (0, 0.23, 0), top_scale=(0.95, 0.95))),
                            self.part(eyes, box((0.07, 0.07, 0.02), (-0.09, 0.27, 0.2))),
                            self.part(eyes, box((0.07, 0.07, 0.02), (0.09, 0.27, 0.2)))]

    def in_hand(self, arm, shift=(0, 0, 0), rotation=(0, 0, 0), node=None):
        """What the hand holds: a piece of the arm, or a node of its own when named."""
        s = self.s
        at = (shift[0] * s, (HAND + shift[1]) * s, shift[2] * s)
        if node:
            return self.model.node(node, arm, position=at, rotation=rotation)
        return self.piece(arm, at, rotation)

    # Clips ---------------------------------------------------------------------------------

    def rest(self, node):
        return node.position, node.rotation

    def walk(self, length=0.8, stride=26, arm_swing=22, carry_r=None, carry_l=None, extra=None):
        """Legs stride, the arms swing against them, the body bobs. carry_*: a held arm's own
        angle instead of a swing (a spear held upright, a bow at the side)."""
        t = [0, length / 4, length / 2, 3 * length / 4, length]
        hip = self.body.position
        bob = 0.035 * self.s
        tracks = {
            self.leg_l: {"rotation": [(t[0], (-stride, 0, 0)), (t[1], (0, 0, 0)), (t[2], (stride, 0, 0)),
                                      (t[3], (0, 0, 0)), (t[4], (-stride, 0, 0))]},
            self.leg_r: {"rotation": [(t[0], (stride, 0, 0)), (t[1], (0, 0, 0)), (t[2], (-stride, 0, 0)),
                                      (t[3], (0, 0, 0)), (t[4], (stride, 0, 0))]},
            self.body: {"position": [(t[0], _up(hip, -bob)), (t[1], _up(hip, bob)), (t[2], _up(hip, -bob)),
                                     (t[3], _up(hip, bob)), (t[4], _up(hip, -bob))],
                        "rotation": [(t[0], (4, -5, 0)), (t[2], (4, 5, 0)), (t[4], (4, -5, 0))]},
        }
        for arm, sign, carry in ((self.arm_r, -1, carry_r), (self.arm_l, 1, carry_l)):
            roll = arm.rotation[2]
            if carry is not None:
                tracks[arm] = {"rotation": [(t[0], carry), (t[4], carry)]}
            else:
                tracks[arm] = {"rotation": [(t[0], (sign * arm_swing, 0, roll)), (t[2], (-sign * arm_swing, 0, roll)),
                                            (t[4], (sign * arm_swing, 0, roll))]}
        tracks.update(extra or {})
        self.model.clip("Walk", tracks)

    def stance(self, tracks, length, lunge=0.0, at=None):
        """Feet apart for a blow; the body leans into it at time `at`."""
        hip = self.body.position
        tracks[self.leg_l] = {"rotation": [(0, (-16, 0, -3)), (length, (-16, 0, -3))]}
        tracks[self.leg_r] = {"rotation": [(0, (14, 0, 3)), (length, (14, 0, 3))]}
        if lunge and at is not None:
            tracks.setdefault(self.body, {})["position"] = [
                (0, _up(hip, -0.05 * self.s)), (at, _fwd(_up(hip, -0.1 * self.s), lunge * self.s)),
                (length, _up(hip, -0.05 * self.s))]
        return tracks

    def swing(self, length=0.6, guard=(-50, 0, -8), overhead=(-165, 0, -10), strike=(-35, 0, 12), twist=18):
        """A cut: the sword arm goes back over the head and comes down in front."""
        tracks = {
            self.arm_r: {"rotation": [(0, (-25, 0, 8)), (length * 0.4, overhead), (length * 0.62, strike),
                                      (length, (-25, 0, 8))]},
            self.arm_l: {"rotation": [(0, guard), (length, guard)]},
            self.body: {"rotation": [(0, (6, 0, 0)), (length * 0.4, (0, -twist, 0)), (length * 0.62, (14, twist, 0)),
                                     (length, (6, 0, 0))]},
        }
        self.model.clip("Attack", self.stance(tracks, length, lunge=0.12, at=length * 0.62))

    def thrust(self, length=0.7, guard=(-45, 0, -8)):
        """A stab with a levelled spear: drawn back, then driven straight ahead."""
        shoulder = self.arm_r.position
        back = (shoulder[0], shoulder[1], shoulder[2] - 0.25 * self.s)
        ahead = (shoulder[0], shoulder[1], shoulder[2] + 0.3 * self.s)
        tracks = {
            self.arm_r: {"rotation": [(0, (-55, 0, 8)), (length * 0.35, (-48, 0, 8)), (length * 0.55, (-62, 0, 4)),
                                      (length, (-55, 0, 8))],
                         "position": [(0, shoulder), (length * 0.35, back), (length * 0.55, ahead), (length, shoulder)]},
            self.arm_l: {"rotation": [(0, guard), (length, guard)]},
            self.body: {"rotation": [(0, (8, -10, 0)), (length * 0.35, (0, -18, 0)), (length * 0.55, (16, 6, 0)),
                                     (length, (8, -10, 0))]},
        }
        self.model.clip("Attack", self.stance(tracks, length, lunge=0.22, at=length * 0.55))

    def smash(self, length=0.9):
        """An overhead blow with both arms, the body bending into it."""
        up, down = (-170, 0, 0), (-40, 0, 0)
        tracks = {
            self.arm_r: {"rotation": [(0, (-60, 0, 10)), (length * 0.45, (up[0], 0, 4)), (length * 0.62, (down[0], 0, 6)),
                                      (length, (-60, 0, 10))]},
            self.arm_l: {"rotation": [(0, (-60, 0, -10)), (length * 0.45, (up[0], 0, -4)), (length * 0.62, (down[0], 0, -6)),
                                      (length, (-60, 0, -10))]},
            self.body: {"rotation": [(0, (5, 0, 0)), (length * 0.45, (-14, 0, 0)), (length * 0.62, (28, 0, 0)),
                                     (length, (5, 0, 0))]},
        }
        self.model.clip("Attack", self.stance(tracks, length, lunge=0.1, at=length * 0.62))

    def shoot(self, length=1.2, extra=None):
        """Draw and loose (one arrow a cycle). The archer behaviour shows the arrow in the hand
        from a quarter of the cycle and looses at 95 %, so the pull fills that stretch."""
        s = self.s
        shoulder = self.arm_r.position
        back = (shoulder[0] - 0.08 * s, shoulder[1], shoulder[2] - 0.42 * s)
        tracks = {
            self.arm_l: {"rotation": [(0, (-88, 12, -4)), (length, (-88, 12, -4))]},
            self.arm_r: {"rotation": [(0, (-70, 0, 20)), (length * 0.25, (-92, 18, 0)), (length * 0.9, (-86, 28, 0)),
                                      (length * 0.95, (-86, 28, 0)), (length * 0.97, (-70, 0, 30)), (length, (-70, 0, 20))],
                         "position": [(0, shoulder), (length * 0.25, shoulder), (length * 0.9, back), (length * 0.95, back),
                                      (length * 0.97, shoulder), (length, shoulder)]},
            self.body: {"rotation": [(0, (2, -22, 0)), (length * 0.9, (0, -30, 0)), (length, (2, -22, 0))]},
        }
        tracks.update(extra or {})
        self.model.clip("Shoot", self.stance(tracks, length))

    def cast(self, length=1.0):
        """Both arms and the staff raised; the body rocks as the dead rise."""
        hip = self.body.position
        tracks = {
            self.arm_r: {"rotation": [(0, (-160, 0, 12)), (length / 2, (-172, 0, 22)), (length, (-160, 0, 12))]},
            self.arm_l: {"rotation": [(0, (-150, 0, -18)), (length / 2, (-165, 0, -30)), (length, (-150, 0, -18))]},
            self.body: {"position": [(0, hip), (length / 2, _up(hip, 0.06 * self.s)), (length, hip)],
                        "rotation": [(0, (-6, 0, 0)), (length, (-6, 0, 0))]},
        }
        self.model.clip("Cast", self.stance(tracks, length))

    def die(self, fall=0.55, lie=1.6, sink=2.6):
        """Falls on its back, lies a moment and sinks into the sand (not looping)."""
        s = self.s
        ground = 0.22 * s
        hip = self.body.position
        down = (hip[0], ground, hip[2])
        tracks = {
            self.body: {"rotation": [(0, (0, 0, 0)), (fall * 0.6, (-50, 0, 4)), (fall, (-86, 0, 6)), (sink, (-86, 0, 6))],
                        "position": [(0, hip), (fall, down), (lie, down), (sink, _up(down, -1.0 * s))]},
            self.arm_l: {"rotation": [(0, (0, 0, -8)), (fall, (-20, 0, -75)), (sink, (-20, 0, -75))]},
            self.arm_r: {"rotation": [(0, (0, 0, 8)), (fall, (-30, 0, 70)), (sink, (-30, 0, 70))]},
        }
        for leg, spread in ((self.leg_l, -8), (self.leg_r, 10)):
            p = leg.position
            tracks[leg] = {"rotation": [(0, (0, 0, 0)), (fall, (-80, 0, spread)), (sink, (-80, 0, spread))],
                           "position": [(0, p), (fall, (p[0], ground, p[2])), (lie, (p[0], ground, p[2])),
                                        (sink, (p[0], ground - 1.0 * s, p[2]))]}
        self.model.clip("Die", tracks, loop=False)


def _up(p, dy):
    return (p[0], p[1] + dy, p[2])


def _fwd(p, dz):
    return (p[0], p[1], p[2] + dz)


# The side's colours: "team" and its darker trim are painted in the colour each template gives
# the material "team" (the player's blue by default).
PAINTS = {
    "team": ("team", 1.0, (0.184, 0.435, 0.839)),
    "team trim": ("team", 0.55, (0.184, 0.435, 0.839)),
}

# Colours every unit shares, on the vertices; those named like a material file of the game
# carry its colour, so a model's steel is the game's steel.
PALETTE = {
    "skin": (0.878, 0.706, 0.549),
    "steel": (0.722, 0.737, 0.761),
    "wood": (0.478, 0.322, 0.196),
    "gold": (0.886, 0.710, 0.251),
    "bone": (0.910, 0.886, 0.816),
    "leather": (0.40, 0.25, 0.13),
    "boots": (0.24, 0.16, 0.10),
    "eyes": (0.09, 0.07, 0.06),
    "dark steel": (0.36, 0.37, 0.40),
    "cloth white": (0.93, 0.90, 0.82),
    "string": (0.90, 0.86, 0.74),
    "feather": (0.95, 0.95, 0.92),
    "orb": (0.50, 0.92, 1.00),
    "rust": (0.55, 0.38, 0.26),
    "hair": (0.18, 0.12, 0.08),
}
