"""Pictures of the battle's buttons, drawn as flat shapes in the battle's sandstone palette.

Faces are light with dark glyphs: the game tints some of these buttons (red while a mode is on,
grey while disabled), and a dark glyph keeps reading on any tint.
"""
import math

from PIL import Image, ImageDraw

SCALE = 4  # drawn this many times larger, then scaled down for smooth edges
SAND = (232, 210, 166, 255)
SAND_LIGHT = (246, 232, 200, 255)
SAND_SHADE = (196, 162, 112, 255)
INK = (48, 30, 16, 255)
NIGHT = (30, 20, 12, 160)
WHITE = (255, 244, 224, 255)


class Canvas:
    """A picture of w × h pixels, drawn in units of those pixels."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.image = Image.new("RGBA", (w * SCALE, h * SCALE), (0, 0, 0, 0))
        self.draw = ImageDraw.Draw(self.image)

    def box(self, x0, y0, x1, y1):
        return [x0 * SCALE, y0 * SCALE, x1 * SCALE, y1 * SCALE]

    def points(self, pts):
        return [(x * SCALE, y * SCALE) for x, y in pts]

    def width(self, w):
        return max(1, round(w * SCALE))

    def finish(self):
        return self.image.resize((self.w, self.h), Image.Resampling.LANCZOS)


def face(c):
    """A raised sandstone button face with a dark rim."""
    r = min(c.w, c.h) * 0.18
    rim = max(2.0, min(c.w, c.h) * 0.04)
    c.draw.rounded_rectangle(c.box(0, 0, c.w, c.h), radius=r * SCALE, fill=INK)
    c.draw.rounded_rectangle(c.box(rim, rim, c.w - rim, c.h - rim), radius=(r - rim) * SCALE, fill=SAND_SHADE)
    c.draw.rounded_rectangle(c.box(rim, rim, c.w - rim, c.h - rim * 2.2), radius=(r - rim) * SCALE, fill=SAND)
    c.draw.rounded_rectangle(c.box(rim * 2, rim * 1.6, c.w - rim * 2, c.h * 0.42), radius=(r - rim) * SCALE,
                             fill=SAND_LIGHT)


def figure(c, x, y, s, colour=INK):
    """A small soldier: head and body, standing on (x, y), s high."""
    head = s * 0.17
    c.draw.ellipse(c.box(x - head, y - s, x + head, y - s + 2 * head), fill=colour)
    top, half_top, half_bottom = y - s + 2.3 * head, s * 0.2, s * 0.28
    c.draw.polygon(c.points([(x - half_top, top), (x + half_top, top), (x + half_bottom, y), (x - half_bottom, y)]),
                   fill=colour)


def arrow(c, cx, cy, length, angle, colour, width):
    """A thick arrow through (cx, cy), pointing at `angle` degrees (0 = right, 90 = up)."""
    a = math.radians(angle)
    dx, dy = math.cos(a), -math.sin(a)
    px, py = -dy, dx
    tip = (cx + dx * length / 2, cy + dy * length / 2)
    tail = (cx - dx * length / 2, cy - dy * length / 2)
    head = length * 0.45
    base = (tip[0] - dx * head, tip[1] - dy * head)
    half_shaft, half_head = width / 2, width * 1.25
    c.draw.polygon(c.points([
        (tail[0] + px * half_shaft, tail[1] + py * half_shaft),
        (base[0] + px * half_shaft, base[1] + py * half_shaft),
        (base[0] + px * half_head, base[1] + py * half_head),
        tip,
        (base[0] - px * half_head, base[1] - py * half_head),
        (base[0] - px * half_shaft, base[1] - py * half_shaft),
        (tail[0] - px * half_shaft, tail[1] - py * half_shaft),
    ]), fill=colour)


def camera_arrow(angle):
    """A see-through round pad with a light arrow: the battlefield stays visible under it."""
    c = Canvas(128, 128)
    c.draw.ellipse(c.box(4, 4, 124, 124), fill=NIGHT, outline=SAND, width=c.width(5))
    arrow(c, 64, 64, 70, angle, WHITE, 20)
    return c.finish()


def wide_face(w, h):
    """A face for a button with its picture on the left and its caption on the right."""
    c = Canvas(w, h)
    face(c)
    return c, h / 2, h / 2  # the glyph's square centre


def deploy():
    c, cx, cy = wide_face(280, 120)
    c.draw.ellipse(c.box(cx - 34, cy + 20, cx + 34, cy + 40), outline=INK, width=c.width(6))
    arrow(c, cx, cy - 6, 56, -90, INK, 16)
    return c.finish()


def move_units():
    c, cx, cy = wide_face(280, 120)
    figure(c, cx - 28, cy + 34, 50)
    arrow(c, cx + 2, cy + 10, 30, 0, INK, 10)
    pole = cx + 30
    c.draw.line(c.box(pole, cy - 36, pole, cy + 36), fill=INK, width=c.width(5))
    c.draw.polygon(c.points([(pole, cy - 36), (pole + 26, cy - 27), (pole, cy - 16)]), fill=INK)
    return c.finish()


def dashed_box(c, x0, y0, x1, y1, dash, width):
    for (ax, ay), (bx, by) in (((x0, y0), (x1, y0)), ((x1, y0), (x1, y1)), ((x1, y1), (x0, y1)),
                               ((x0, y1), (x0, y0))):
        steps = max(1, int(math.hypot(bx - ax, by - ay) / dash))
        for i in range(0, steps, 2):
            t0, t1 = i / steps, min(1, (i + 1) / steps)
            c.draw.line(c.box(ax + (bx - ax) * t0, ay + (by - ay) * t0, ax + (bx - ax) * t1, ay + (by - ay) * t1),
                        fill=INK, width=c.width(width))


def select_units():
    c, cx, cy = wide_face(280, 120)
    dashed_box(c, cx - 40, cy - 38, cx + 40, cy + 38, 8, 5)
    figure(c, cx - 16, cy + 28, 44)
    figure(c, cx + 16, cy + 28, 44)
    return c.finish()


def selection():
    c, cx, cy = wide_face(280, 120)
    for dx in (-20, 20):
        c.draw.ellipse(c.box(cx + dx - 19, cy + 24, cx + dx + 19, cy + 40), outline=INK, width=c.width(5))
        figure(c, cx + dx, cy + 32, 56)
    return c.finish()


def bomb():
    c, cx, cy = wide_face(280, 160)
    cy -= 8  # above the charge bar
    c.draw.ellipse(c.box(cx - 34, cy - 24, cx + 34, cy + 44), fill=INK)
    c.draw.ellipse(c.box(cx - 22, cy - 12, cx - 6, cy + 4), fill=SAND_SHADE)
    c.draw.rectangle(c.box(cx + 10, cy - 36, cx + 30, cy - 20), fill=INK)
    c.draw.arc(c.box(cx + 20, cy - 64, cx + 60, cy - 24), 180, 260, fill=INK, width=c.width(6))
    for a in range(0, 360, 45):
        r = math.radians(a)
        sx, sy = cx + 34, cy - 60
        c.draw.line(c.box(sx, sy, sx + 11 * math.cos(r), sy + 11 * math.sin(r)), fill=INK, width=c.width(4))
    return c.finish()


def units():
    """Three soldiers, low and to the left: the top right corner keeps room for the button's +/- caption."""
    c = Canvas(80, 80)
    face(c)
    for dx in (-14, 0, 14):
        figure(c, 27 + dx, 62, 30)
    return c.finish()


def minimap():
    c = Canvas(80, 80)
    face(c)
    x0, x1, y0, y1 = 8, 44, 24, 66  # low and to the left, clear of the +/- caption
    third = (x1 - x0) / 3
    folds = [(x0, y0 + 4), (x0 + third, y0), (x0 + 2 * third, y0 + 4), (x1, y0), (x1, y1 - 4),
             (x0 + 2 * third, y1), (x0 + third, y1 - 4), (x0, y1)]
    c.draw.polygon(c.points(folds), outline=INK, width=c.width(4))
    for i in (1, 2):
        x = x0 + i * third
        c.draw.line(c.box(x, y0 + (4 if i == 2 else 0), x, y1 - (4 if i == 1 else 0)), fill=INK, width=c.width(3))
    return c.finish()


def turn_camera():
    """A three-quarter circle with an arrow head: the camera's quarter turn round the field."""
    c = Canvas(80, 80)
    face(c)
    cx, cy, r = 38, 38, 17
    c.draw.arc(c.box(cx - r, cy - r, cx + r, cy + r), 200, 110 + 360, fill=INK, width=c.width(6))
    a = math.radians(110)
    tip = (cx + r * math.cos(a), cy + r * math.sin(a))
    c.draw.polygon(c.points([(tip[0] - 10, tip[1] - 2), (tip[0] + 6, tip[1] - 10), (tip[0] + 4, tip[1] + 8)]), fill=INK)
    return c.finish()


def coin():
    """A gold coin, beside the purse and on each troop card's price."""
    c = Canvas(48, 48)
    c.draw.ellipse(c.box(2, 2, 46, 46), fill=(150, 98, 24, 255))
    c.draw.ellipse(c.box(5, 4, 43, 42), fill=(242, 190, 64, 255))
    c.draw.ellipse(c.box(11, 10, 37, 36), outline=(176, 118, 30, 255), width=c.width(3))
    c.draw.rectangle(c.box(21, 15, 27, 31), fill=(176, 118, 30, 255))
    return c.finish()


def all_icons():
    """Sprite name → picture."""
    return {
        "camera right": camera_arrow(0),
        "camera up": camera_arrow(90),
        "camera left": camera_arrow(180),
        "camera down": camera_arrow(270),
        "deploy": deploy(),
        "move units": move_units(),
        "select units": select_units(),
        "selection": selection(),
        "bomb": bomb(),
        "units": units(),
        "map": minimap(),  # "minimap" is the minimap camera's own picture
        "turn camera": turn_camera(),
        "coin": coin(),
    }
