"""The fighting units: one model each, with a silhouette of its own from the battle camera.

Player troops: footman (round shield, short sword), spearman (tall spear, tower shield), archer
(hood, bow, quiver), wizard (pointed hat, long robe, staff), knight (great helm with a plume,
kite shield, long sword), champion (big, golden armour, cape, horned helm, great axe) and the
skeleton a wizard raises. Enemies: raider (turban, scimitar, buckler), brute (huge, bald, spiked
club) and the enemy archer (head wrap, long robe, bow).
"""
from gltf_writer import Model
from humanoid import Humanoid, HAND
from shapes import box, prism, ball, wedge, rotate, translate


def footman():
    m = Model("footman")
    h = Humanoid(m, 1.2)
    h.torso()
    h.face()
    h.head.parts.append(h.part("steel", ball(0.27, (0, 0.38, 0), rings=3, segments=8, squash=(1, 0.8, 1))))
    h.head.parts.append(h.part("steel", box((0.46, 0.05, 0.46), (0, 0.38, 0))))
    shield = h.in_hand(h.arm_l, shift=(-0.1, 0.2, 0.06), rotation=(0, -70, 0))
    shield.parts += [h.part("team", prism(8, 0.36, 0.06, angle=22.5)),
                     h.part("team trim", prism(8, 0.38, 0.04, angle=22.5)),
                     h.part("steel", prism(8, 0.1, 0.1, (0, 0.04, 0), angle=22.5))]
    _rotate_parts(shield, (90, 0, 0))
    sword = h.in_hand(h.arm_r, rotation=(-35, 0, 0))
    sword.parts += _sword(h, 0.75)
    h.walk()
    h.swing()
    h.die()
    h.finish()
    return m


def spearman():
    m = Model("spearman")
    h = Humanoid(m, 1.2)
    h.torso()
    h.face()
    h.head.parts += [h.part("steel", prism(8, 0.25, 0.5, (0, 0.62, 0), top_radius=0.0, angle=22.5)),
                     h.part("steel", prism(8, 0.25, 0.12, (0, 0.4, 0), angle=22.5)),
                     h.part("steel", box((0.05, 0.2, 0.05), (0, 0.24, 0.21)))]
    shield = h.in_hand(h.arm_l, shift=(-0.12, 0.25, 0.05))
    shield.parts += [h.part("team", box((0.06, 0.95, 0.5), (0, 0, 0))),
                     h.part("team trim", box((0.08, 0.14, 0.52), (0, 0.25, 0))),
                     h.part("team trim", box((0.08, 0.14, 0.52), (0, -0.25, 0)))]
    # Levelled: with the arm raised to -55 degrees the spear points straight ahead.
    spear = h.in_hand(h.arm_r, rotation=(145, 0, 0))
    spear.parts += [h.part("wood", prism(6, 0.04, 2.5, (0, 0.55, 0))),
                    h.part("steel", prism(4, 0.085, 0.34, (0, 1.95, 0), top_radius=0.0))]
    h.walk(carry_r=(-55, 0, 8))
    h.thrust()
    h.die()
    h.finish()
    return m


def archer(name="archer", hood="team trim", robe=False):
    m = Model(name)
    h = Humanoid(m, 1.2)
    h.torso(skirt=not robe)
    if robe:
        h.body.parts.append(h.part("team", prism(8, 0.44, 0.86, (0, -0.3, 0), top_radius=0.36, angle=22.5)))
    h.face()
    if name == "archer":  # a hood that ends in a point behind the head
        h.head.parts += [h.part(hood, box((0.48, 0.3, 0.48), (0, 0.42, -0.02), top_scale=(0.8, 0.8))),
                         h.part(hood, wedge((0.3, 0.3, 0.32), (0, 0.3, -0.32)))]
    else:  # a head wrap with its tail hanging down the back
        h.head.parts += [h.part(hood, box((0.46, 0.2, 0.46), (0, 0.42, 0), top_scale=(0.92, 0.92))),
                         h.part(hood, box((0.16, 0.5, 0.06), (0, 0.12, -0.24))),
                         h.part(hood, box((0.42, 0.16, 0.06), (0, 0.12, 0.21)))]
    h.body.parts += [h.part("leather", prism(6, 0.11, 0.66, (0.12, 0.5, -0.27), angle=30)),
                     h.part("feather", box((0.2, 0.1, 0.12), (0.12, 0.88, -0.27)))]
    # The bow turns in the hand: upright at the side while walking, upright ahead when drawn.
    bow = h.in_hand(h.arm_l, shift=(0, 0.04, 0), node="Bow")
    bow.parts += _bow(h, recurve=(name != "archer"))
    arrow = h.in_hand(h.arm_r, shift=(0, 0.02, 0), node="Hand arrow")
    arrow.parts += [h.part("wood", box((0.035, 0.85, 0.035), (0, -0.42, 0))),
                    h.part("steel", prism(4, 0.05, 0.12, (0, -0.9, 0), top_radius=0.0)),
                    h.part("feather", box((0.1, 0.14, 0.02), (0, -0.04, 0)))]
    m.node("Arrow spawner", position=(0.12 * h.s, 1.62 * h.s, 0.75 * h.s))
    h.walk(carry_l=(-10, 0, -10), extra={bow: {"rotation": [(0, (0, 0, 0)), (0.8, (0, 0, 0))]}})
    h.shoot(extra={bow: {"rotation": [(0, (90, 0, 0)), (1.2, (90, 0, 0))]}})
    h.die()
    h.finish()
    return m


def wizard():
    m = Model("wizard")
    h = Humanoid(m, 1.2)
    h.torso(skirt=False, width=0.6)
    h.body.parts.append(h.part("team", prism(8, 0.5, 0.98, (0, -0.36, 0), top_radius=0.36, angle=22.5)))
    h.face()
    h.head.parts += [h.part("cloth white", wedge((0.34, 0.36, 0.12), (0, 0.06, 0.24))),
                     h.part("team trim", prism(10, 0.42, 0.05, (0, 0.45, 0))),
                     h.part("team trim", prism(8, 0.26, 0.62, (0, 0.78, -0.02), top_radius=0.06, angle=22.5)),
                     h.part("team trim", rotate(prism(6, 0.07, 0.26, (0, 1.14, -0.02), top_radius=0.0), (-30, 0, 0), (0, 1.05, -0.02)))]
    staff = h.in_hand(h.arm_r)
    staff.parts += [h.part("wood", prism(6, 0.05, 2.2, (0, 0.3, 0))),
                    h.part("wood", box((0.16, 0.2, 0.16), (0, 1.42, 0), top_scale=(1.4, 1.4))),
                    h.part("orb", ball(0.15, (0, 1.64, 0), rings=3, segments=6))]
    h.walk(carry_r=(-12, 0, 8))
    h.swing(length=0.8, overhead=(-150, 0, 0), strike=(-60, 0, 6), twist=10)
    h.cast()
    h.die()
    h.finish()
    return m


def knight():
    m = Model("knight")
    h = Humanoid(m, 1.25, arms="steel", legs="dark steel")
    h.torso(colour="steel")
    h.body.parts += [h.part("team", box((0.5, 0.86, 0.03), (0, 0.35, 0.22))),
                     h.part("team", box((0.5, 0.86, 0.03), (0, 0.35, -0.22))),
                     h.part("steel", ball(0.2, (-0.4, 0.72, 0), rings=3, segments=6)),
                     h.part("steel", ball(0.2, (0.4, 0.72, 0), rings=3, segments=6))]
    h.head.parts += [h.part("steel", box((0.44, 0.5, 0.44), (0, 0.25, 0), top_scale=(0.9, 0.9))),
                     h.part("eyes", box((0.34, 0.05, 0.03), (0, 0.3, 0.22))),
                     h.part("team", wedge((0.08, 0.3, 0.5), (0, 0.62, -0.05)))]
    shield = h.in_hand(h.arm_l, shift=(-0.12, 0.28, 0.08))
    shield.parts += [h.part("team", box((0.06, 0.5, 0.52), (0, 0.12, 0))),
                     h.part("team", box((0.06, 0.42, 0.12), (0, -0.34, 0), top_scale=(1, 4.3))),
                     h.part("cloth white", box((0.08, 0.7, 0.1), (0, -0.02, 0))),
                     h.part("cloth white", box((0.08, 0.1, 0.42), (0, 0.16, 0)))]
    sword = h.in_hand(h.arm_r, rotation=(-40, 0, 0))
    sword.parts += _sword(h, 1.05)
    h.walk()
    h.swing(length=0.7)
    h.die()
    h.finish()
    return m


def champion():
    m = Model("champion")
    h = Humanoid(m, 1.42, shoulders=1.1, arms="gold", legs="dark steel")
    h.torso(colour="gold", belt="leather")
    h.body.parts += [h.part("gold", ball(0.24, (-0.46, 0.74, 0), rings=3, segments=6, squash=(1.1, 0.8, 1.1))),
                     h.part("gold", ball(0.24, (0.46, 0.74, 0), rings=3, segments=6, squash=(1.1, 0.8, 1.1))),
                     h.part("team", box((0.74, 1.15, 0.05), (0, 0.2, -0.28), top_scale=(0.82, 1))),
                     h.part("team trim", box((0.66, 0.1, 0.44), (0, 0.08, 0)))]
    h.face()
    h.head.parts += [h.part("steel", box((0.46, 0.26, 0.46), (0, 0.42, 0), top_scale=(0.85, 0.85))),
                     h.part("bone", _horn(-50, (0.3, 0.55, 0))),
                     h.part("bone", _horn(50, (-0.3, 0.55, 0)))]
    axe = h.in_hand(h.arm_r, rotation=(-60, 0, 0))
    axe.parts += [h.part("wood", prism(6, 0.05, 1.7, (0, 0.45, 0))),
                  h.part("steel", box((0.05, 0.5, 0.36), (0, 1.1, 0.2), top_scale=(1, 1.3))),
                  h.part("steel", box((0.05, 0.24, 0.16), (0, 1.1, -0.1)))]
    h.walk(stride=22)
    h.smash(length=1.0)
    h.die()
    h.finish()
    return m


def skeleton():
    m = Model("skeleton")
    h = Humanoid(m, 1.1, arms="bone", legs="bone", boots="bone")
    # Thin limbs: the humanoid's arms and legs replaced by bones.
    for leg in (h.leg_l, h.leg_r):
        leg.parts = [h.part("bone", box((0.11, 0.8, 0.11), (0, -0.45, 0))), h.part("bone", box((0.16, 0.08, 0.26), (0, -0.86, 0.05)))]
    for arm in (h.arm_l, h.arm_r):
        arm.parts = [h.part("bone", box((0.09, 0.62, 0.09), (0, -0.3, 0))), h.part("bone", box((0.13, 0.13, 0.13), (0, HAND + 0.04, 0)))]
    h.body.parts += [h.part("bone", box((0.5, 0.46, 0.3), (0, 0.52, 0), top_scale=(1.15, 1))),
                     h.part("eyes", box((0.52, 0.04, 0.32), (0, 0.42, 0))),
                     h.part("eyes", box((0.52, 0.04, 0.32), (0, 0.58, 0))),
                     h.part("bone", box((0.1, 0.4, 0.1), (0, 0.15, -0.05))),
                     h.part("bone", box((0.4, 0.12, 0.22), (0, -0.02, 0))),
                     h.part("team", box((0.56, 0.12, 0.34), (0, 0.72, 0))),
                     h.part("team", box((0.3, 0.3, 0.04), (0, -0.18, 0.14), top_scale=(1.3, 1)))]
    h.head.parts += [h.part("bone", box((0.38, 0.36, 0.38), (0, 0.26, 0), top_scale=(1.05, 1.05))),
                     h.part("bone", box((0.26, 0.1, 0.3), (0, 0.05, 0.03))),
                     h.part("eyes", box((0.1, 0.1, 0.04), (-0.09, 0.27, 0.19))),
                     h.part("eyes", box((0.1, 0.1, 0.04), (0.09, 0.27, 0.19)))]
    sword = h.in_hand(h.arm_r, rotation=(-30, 0, 0))
    sword.parts += _sword(h, 0.7, blade="rust")
    h.walk(stride=30, arm_swing=30)
    h.swing(length=0.55)
    h.die()
    h.finish()
    return m


def raider():
    m = Model("raider")
    h = Humanoid(m, 1.2, legs="cloth white")
    h.torso()
    h.face()
    h.head.parts += [h.part("cloth white", box((0.48, 0.26, 0.48), (0, 0.44, 0), top_scale=(1.08, 1.08))),
                     h.part("cloth white", ball(0.16, (0.0, 0.6, -0.04), rings=3, segments=6)),
                     h.part("team", box((0.42, 0.14, 0.05), (0, 0.13, 0.2)))]
    buckler = h.in_hand(h.arm_l, shift=(-0.08, 0.1, 0.06), rotation=(0, -70, 0))
    buckler.parts += [h.part("leather", prism(8, 0.24, 0.05, angle=22.5)),
                      h.part("steel", prism(6, 0.07, 0.09, (0, 0.03, 0)))]
    _rotate_parts(buckler, (90, 0, 0))
    blade = h.in_hand(h.arm_r, rotation=(-35, 0, 0))
    blade.parts += [h.part("leather", box((0.06, 0.06, 0.22), (0, 0, 0.06))),
                    h.part("gold", box((0.24, 0.05, 0.05), (0, 0, 0.18))),
                    h.part("steel", rotate(box((0.03, 0.1, 0.44), (0, 0, 0.42)), (-6, 0, 0), (0, 0, 0.2))),
                    h.part("steel", rotate(box((0.03, 0.12, 0.32), (0, 0.08, 0.76)), (-24, 0, 0), (0, 0.04, 0.62)))]
    h.walk()
    h.swing()
    h.die()
    h.finish()
    return m


def brute():
    m = Model("brute")
    h = Humanoid(m, 1.45, shoulders=1.25, arms="skin", legs="leather")
    h.body.parts += [h.part("skin", box((0.86, 0.74, 0.5), (0, 0.44, 0), top_scale=(1.22, 1.08))),
                     h.part("leather", box((0.12, 0.8, 0.54), (0.1, 0.46, 0), top_scale=(1, 1))),
                     h.part("team", box((0.9, 0.16, 0.54), (0, 0.08, 0))),
                     h.part("team", box((0.6, 0.34, 0.06), (0, -0.12, 0.25), top_scale=(1.1, 1)))]
    for arm in (h.arm_l, h.arm_r):
        arm.parts = [h.part("skin", box((0.26, 0.66, 0.27), (0, -0.3, 0), top_scale=(1.2, 1.15))),
                     h.part("leather", box((0.24, 0.16, 0.25), (0, -0.52, 0))),
                     h.part("skin", box((0.24, 0.2, 0.24), (0, HAND + 0.02, 0)))]
    h.head.parts += [h.part("skin", box((0.38, 0.38, 0.4), (0, 0.2, 0.04), top_scale=(0.9, 0.9))),
                     h.part("eyes", box((0.26, 0.05, 0.02), (0, 0.27, 0.24))),
                     h.part("hair", box((0.3, 0.08, 0.06), (0, 0.08, 0.24)))]
    club = h.in_hand(h.arm_r, rotation=(-70, 0, 0))
    club.parts += [h.part("wood", prism(6, 0.06, 0.6, (0, 0.2, 0), top_radius=0.09)),
                   h.part("wood", prism(6, 0.12, 0.6, (0, 0.75, 0), top_radius=0.2))]
    # Spikes pointing out of the club's head: +x, -x, +z, -z.
    for turn, at in (((0, 0, -90), (0.2, 0.85, 0)), ((0, 0, 90), (-0.2, 0.85, 0)),
                     ((90, 0, 0), (0, 0.85, 0.2)), ((-90, 0, 0), (0, 0.85, -0.2))):
        club.parts.append(h.part("steel", translate(rotate(prism(4, 0.045, 0.18, top_radius=0.0), turn), at)))
    h.walk(stride=20, arm_swing=14)
    h.smash()
    h.die()
    h.finish()
    return m


def enemy_archer():
    return archer("enemy archer", hood="team trim", robe=True)


UNITS = [footman, spearman, archer, wizard, knight, champion, skeleton, raider, brute, enemy_archer]


# Pieces more than one unit carries --------------------------------------------------------

def _sword(h, length, blade="steel"):
    """Grip in the hand, guard, and a blade along +z that narrows to its point."""
    edge = rotate(box((0.1, length, 0.03), (0, length / 2, 0), top_scale=(0.35, 1)), (90, 0, 0))
    return [h.part("leather", box((0.06, 0.06, 0.2), (0, 0, 0.04))),
            h.part("gold" if blade == "steel" else "rust", box((0.3, 0.06, 0.06), (0, 0, 0.16))),
            h.part(blade, translate(edge, (0, 0, 0.19)))]


def _horn(roll, at):
    return translate(rotate(prism(5, 0.07, 0.42, top_radius=0.0), (0, 0, roll)), at)


def _bow(h, recurve=False):
    """A bow in the bow hand: the limbs run along y and curve back from the grip, belly forward
    (+z), the string straight behind from tip to tip; a recurve bow's tips flick forward again."""
    pieces = []
    tip = 0.22 if not recurve else 0.16
    segments = [(0.0, 0.3, 0.02), (0.3, 0.58, 0.09), (0.58, 0.8, tip)]
    for y0, y1, back in segments:
        for sign in (1, -1):
            lo, hi = sorted((sign * y0, sign * y1))
            pieces.append(h.part("wood", box((0.07, hi - lo + 0.03, 0.08), (0, (lo + hi) / 2, 0.1 - back))))
    if recurve:
        for sign in (1, -1):
            pieces.append(h.part("wood", box((0.07, 0.1, 0.12), (0, sign * 0.84, 0.0))))
    pieces.append(h.part("leather", box((0.09, 0.18, 0.11), (0, 0, 0.1))))
    pieces.append(h.part("string", box((0.02, 1.62, 0.02), (0, 0, 0.1 - tip - 0.03))))
    return pieces


def _rotate_parts(node, degrees):
    for p in node.parts:
        p.triangles = [tuple(v for v in t) for t in rotate(p.triangles, degrees)]

