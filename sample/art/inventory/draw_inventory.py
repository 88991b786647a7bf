#!/usr/bin/env python3
"""Draws the items' icons and the flying throwing star as PNG files beside
this script.

inventory-icons: one 32 x 32 icon per item, each a sequence of one frame,
in the order of inventory_icons.txt beside this script (the item table
names an item's icon by that sequence number). An icon is built from
shapes, each shaded (a light edge up and left, a dark edge down and
right), then the whole icon gets a dark outline so that it reads on any
panel.
shuriken-(bronze): the star a thrown shuriken flies as, 16 x 16, one
sequence "spin" of four frames, each turned a sixteenth of a turn on from
the one before: a four-pointed star looks the same after a quarter turn.

Every picture is RGBA; fully transparent pixels are the sprites' clear
colour, and no drawn pixel is black.

Usage: draw_inventory.py [OUTPUT_DIR] [--preview SHEET.png]
The PNG files are committed; the build only packs them.
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import art_canvas  # noqa: E402  (the art folder's shared canvas)
import art_files  # noqa: E402  (the art folder's shared writer)
import figure_kit  # noqa: E402  (the heroine's shapes)

SHAPES = figure_kit.load()
disc, ellipse, capsule, polygon = SHAPES.disc, SHAPES.ellipse, SHAPES.capsule, SHAPES.polygon
ellipse_arc, shifted = SHAPES.ellipse_arc, SHAPES.shifted

ICON = 32
STAR = 16
OUTLINE = (34, 24, 38)

# Materials: light, base, dark.
MATERIALS = {
    "wood": ((206, 156, 98), (164, 112, 62), (112, 72, 38)),
    "darkwood": ((150, 100, 60), (112, 72, 42), (76, 46, 26)),
    "copper": ((246, 170, 120), (204, 112, 64), (138, 66, 34)),
    "bronze": ((244, 204, 124), (206, 150, 70), (146, 96, 38)),
    "brass": ((252, 232, 140), (220, 184, 74), (160, 122, 40)),
    "gold": ((255, 246, 180), (246, 200, 60), (180, 130, 24)),
    "iron": ((178, 182, 192), (128, 132, 146), (82, 86, 100)),
    "steel": ((238, 244, 252), (186, 198, 216), (116, 128, 152)),
    "leather": ((196, 140, 92), (150, 98, 58), (102, 64, 36)),
    "cloth": ((246, 238, 214), (222, 208, 172), (168, 150, 112)),
    "green_cloth": ((120, 182, 96), (70, 136, 64), (40, 88, 44)),
    "robe": ((112, 128, 236), (64, 78, 196), (38, 44, 130)),
    "red": ((246, 110, 96), (206, 52, 48), (136, 28, 32)),
    "white": ((255, 255, 255), (232, 236, 240), (170, 176, 190)),
    "magic": ((196, 236, 255), (110, 170, 250), (70, 90, 200)),
    "glass": ((236, 248, 255), (196, 226, 240), (140, 180, 206)),
    "cork": ((220, 176, 120), (180, 132, 80), (128, 90, 52)),
    "parchment": ((255, 248, 220), (240, 224, 180), (196, 170, 120)),
    "leaf": ((150, 222, 110), (86, 168, 60), (46, 108, 36)),
    "vine": ((132, 196, 84), (82, 142, 50), (50, 94, 32)),
    "seed": ((222, 178, 124), (168, 118, 72), (110, 74, 42)),
    "peach": ((255, 218, 172), (250, 156, 108), (214, 94, 76)),
    "chick": ((255, 246, 150), (250, 214, 72), (206, 156, 40)),
    "beak": ((255, 190, 90), (240, 140, 40), (180, 90, 24)),
    "straw": ((236, 208, 130), (198, 162, 84), (140, 108, 50)),
    "skin": ((252, 222, 190), (242, 198, 160), (212, 158, 122)),
    "tunic": ((146, 100, 206), (112, 64, 172), (78, 42, 128)),
    "lips": ((236, 120, 120), (200, 70, 80), (140, 40, 56)),
    "wave": ((250, 252, 255), (200, 236, 255), (120, 190, 240)),
    "spark": ((255, 255, 236), (255, 244, 180), (240, 200, 96)),
}


def tones(colour):
    """A material for stones and drinks from one middle colour."""
    return (art_canvas.mix(colour, (255, 255, 255), 0.45), colour,
            art_canvas.mix(colour, (20, 10, 30), 0.4))


# The stones and drinks by what they raise: a ring and a stat potion of one
# stat share its colour.
STAT_COLOURS = {
    "Strength": (236, 110, 30),
    "Dex": (90, 200, 60),
    "Evade": (90, 220, 236),
    "Defense": (70, 100, 220),
    "MagicStr": (200, 60, 200),
    "MagicDef": (40, 170, 150),
    "Health": (220, 36, 52),
    "Magic": (140, 80, 236),
    "Power": (250, 214, 40),
}


class Icon:
    """A square picture of shaded shapes; what is not drawn is clear."""

    def __init__(self, size=ICON):
        self.size = size
        self.colour = {}

    def _inside(self, pixels):
        return {p for p in pixels if 0 <= p[0] < self.size and 0 <= p[1] < self.size}

    def paint(self, pixels, material):
        """One shape, lit from the upper left."""
        light, base, dark = MATERIALS[material] if isinstance(material, str) else material
        shape = self._inside(pixels)
        for (x, y) in shape:
            if (x + 1, y) not in shape or (x, y + 1) not in shape:
                self.colour[(x, y)] = dark
            elif (x - 1, y) not in shape or (x, y - 1) not in shape:
                self.colour[(x, y)] = light
            else:
                self.colour[(x, y)] = base

    def flat(self, pixels, colour):
        for pixel in self._inside(pixels):
            self.colour[pixel] = colour

    def paint_in_front(self, pixels, material):
        """A shape set apart from what lies behind it by a dark line."""
        shape = self._inside(pixels)
        rim = {(x + dx, y + dy) for (x, y) in shape
               for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1))} - shape
        self.flat({p for p in rim if p in self.colour}, OUTLINE)
        self.paint(shape, material)

    def erase(self, pixels):
        for pixel in pixels:
            self.colour.pop(pixel, None)

    def rows(self):
        """The icon outlined: every clear pixel beside a drawn one is dark."""
        outlined = dict(self.colour)
        for (x, y) in self.colour:
            for n in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
                if n not in self.colour and 0 <= n[0] < self.size and 0 <= n[1] < self.size:
                    outlined[n] = OUTLINE
        return art_canvas.rgba_rows([[outlined.get((x, y)) for x in range(self.size)]
                                     for y in range(self.size)])


def rect(left, top, right, bottom):
    return {(x, y) for y in range(top, bottom) for x in range(left, right)}


def band(cx, cy, rx, ry, thickness):
    return ellipse(cx, cy, rx, ry) - ellipse(cx, cy, rx - thickness, ry - thickness)


def arc(cx, cy, r, width, start, end):
    return ellipse_arc(cx, cy, r, r, width, start, end)


def along(p, q, t, side=0.0):
    """The point a fraction t from p to q, moved `side` across the line."""
    dx, dy = q[0] - p[0], q[1] - p[1]
    length = math.hypot(dx, dy) or 1.0
    return (p[0] + dx * t - dy / length * side, p[1] + dy * t + dx / length * side)


def sparkle(icon, x, y, size):
    icon.flat(capsule((x - size, y), (x + size, y), 0.5), MATERIALS["spark"][1])
    icon.flat(capsule((x, y - size), (x, y + size), 0.5), MATERIALS["spark"][1])
    icon.flat({(int(x), int(y))}, MATERIALS["spark"][0])


# --- Weapons ----------------------------------------------------------------


def dagger(blade, guard="brass"):
    icon = Icon()
    hilt, tip = (10.0, 22.0), (26.5, 5.5)
    icon.paint(capsule(along(hilt, tip, 0.05), tip, 2.6, 0.5), blade)
    icon.flat(capsule(along(hilt, tip, 0.1), along(hilt, tip, 0.7), 0.45),
              MATERIALS[blade][0])
    icon.paint(capsule((6.0, 18.0), (14.0, 26.0), 1.5), guard)
    icon.paint(capsule((9.0, 23.0), (5.0, 27.0), 1.5), "leather")
    icon.paint(disc(4.0, 28.0, 2.0), guard)
    return icon


def spear(head, shaft="wood", binding=True):
    icon = Icon()
    butt, neck, tip = (3.5, 28.5), (19.0, 13.0), (28.5, 3.5)
    icon.paint(capsule(butt, along(neck, tip, 0.2), 1.3), shaft)
    icon.paint(polygon([neck, along(neck, tip, 0.35, 3.6), tip, along(neck, tip, 0.35, -3.6)]),
               head)
    icon.flat(capsule(along(neck, tip, 0.15), along(neck, tip, 0.8), 0.4), MATERIALS[head][0])
    if binding:
        icon.paint(capsule(along(butt, neck, 0.86), along(butt, neck, 0.97), 1.9), "leather")
    return icon


def star_points(cx, cy, outer, inner, points, turn):
    corners = []
    for i in range(points * 2):
        angle = math.radians(turn + i * 180.0 / points - 90.0)
        r = outer if i % 2 == 0 else inner
        corners.append((cx + r * math.cos(angle), cy + r * math.sin(angle)))
    return corners


def throwing_star(icon, metal, points, turn=0.0, waist=0.34):
    """A throwing star filling the icon, with a hole through its middle; its
    points meet `waist` of the way out."""
    c = icon.size / 2
    outer = c - 1.2
    icon.paint(polygon(star_points(c, c, outer, outer * waist, points, turn)), metal)
    edge = star_points(c, c, outer - 1.5, outer * waist, points, turn)
    for point in edge[::2]:
        icon.flat(capsule((c, c), point, 0.4), MATERIALS[metal][0])
    icon.erase(disc(c, c, max(1.2, outer * 0.16)))
    return icon


def shuriken(metal, points):
    return throwing_star(Icon(), metal, points, 45.0 if points == 4 else 0.0)


def claws(metal):
    icon = Icon()
    icon.paint(capsule((7.0, 26.0), (25.0, 26.0), 2.5), "leather")
    for i in range(3):
        root = (10.0 + 6.0 * i, 21.0)
        bend = (11.5 + 6.0 * i, 12.0)
        tip = (15.5 + 6.0 * i, 3.5)
        icon.paint(capsule(root, bend, 1.9, 1.5) | capsule(bend, tip, 1.5, 0.4), metal)
        icon.flat(capsule(shifted(root, -0.6, -2), shifted(bend, -0.6, 0), 0.35),
                  MATERIALS[metal][0])
    icon.paint(capsule((6.0, 21.5), (26.0, 21.5), 2.2), metal)
    for x in (9, 16, 23):
        icon.flat({(x, 21)}, MATERIALS[metal][0])
    return icon


def knuckles():
    icon = Icon()
    icon.paint(capsule((6.5, 22.0), (25.5, 22.0), 3.2), "brass")
    for i in range(4):
        icon.paint(band(7.5 + 5.7 * i, 13.0, 3.6, 4.4, 1.6), "brass")
    icon.flat(capsule((7.0, 21.0), (25.0, 21.0), 0.5), MATERIALS["brass"][0])
    return icon


# --- Shields --------------------------------------------------------------


def round_shield(face, rim, planks=False, boss="iron"):
    icon = Icon()
    icon.paint(disc(16.0, 16.0, 14.0), rim)
    icon.paint(disc(16.0, 16.0, 12.0), face)
    if planks:
        for x in (9, 14, 19, 24):
            icon.flat({(x, y) for y in range(4, 28)} & disc(16.0, 16.0, 11.5),
                      MATERIALS[face][2])
    else:
        icon.flat(band(16.0, 16.0, 8.5, 8.5, 1.0), MATERIALS[face][2])
    icon.paint(disc(16.0, 16.0, 4.0), boss)
    icon.flat({(14, 14), (15, 14), (14, 15)}, MATERIALS[boss][0])
    return icon


HEATER = [(4.0, 3.5), (28.0, 3.5), (28.0, 15.0), (24.0, 23.0), (16.0, 29.5), (8.0, 23.0),
          (4.0, 15.0)]
KITE = [(16.0, 1.5), (25.0, 5.0), (27.0, 10.0), (22.0, 20.0), (16.0, 30.5), (10.0, 20.0),
        (5.0, 10.0), (7.0, 5.0)]


def inset(points, amount, cx=16.0, cy=15.0):
    return [(x + (cx - x) * amount, y + (cy - y) * amount) for x, y in points]


def iron_shield():
    icon = Icon()
    icon.paint(polygon(HEATER), "iron")
    icon.paint(polygon(inset(HEATER, 0.16)), "steel")
    icon.paint(rect(14, 6, 18, 26) & polygon(inset(HEATER, 0.16)), "iron")
    icon.paint(rect(8, 12, 24, 15), "iron")
    for x, y in ((6, 6), (25, 6), (6, 14), (25, 14), (16, 27)):
        icon.flat({(x, y)}, MATERIALS["steel"][0])
    return icon


def kite_shield():
    icon = Icon()
    icon.paint(polygon(KITE), "gold")
    icon.paint(polygon(inset(KITE, 0.18, 16.0, 13.0)), "red")
    icon.flat(rect(15, 5, 17, 25) & polygon(inset(KITE, 0.18, 16.0, 13.0)),
              MATERIALS["gold"][1])
    icon.flat(rect(9, 10, 23, 12), MATERIALS["gold"][1])
    return icon


def magic_shield():
    icon = round_shield("magic", "steel", boss="white")
    for point in star_points(16.0, 16.0, 10.0, 4.0, 4, 0.0)[::2]:
        icon.flat(capsule((16.0, 16.0), point, 0.6), MATERIALS["magic"][0])
    icon.paint(disc(16.0, 16.0, 3.0), "white")
    for x, y, size in ((4, 4, 2), (28, 5, 1.5), (27, 27, 2)):
        sparkle(icon, x, y, size)
    return icon


# --- Helmets ----------------------------------------------------------------


def dome(icon, material, top=6.0, bottom=22.0):
    """A rounded cap from `top` down to its rim at `bottom`."""
    icon.paint(ellipse(16.0, bottom, 12.0, bottom - top) & rect(0, 0, ICON, int(bottom) + 1),
               material)


def cap(material, nasal=False, ridge=None):
    icon = Icon()
    dome(icon, material)
    if ridge:
        icon.paint(band(16.0, 22.0, 12.0, 16.0, 2.5) & rect(0, 0, ICON, 21), ridge)
        icon.paint(rect(14, 6, 18, 21), ridge)
    icon.paint(capsule((3.5, 22.5), (28.5, 22.5), 2.2), material)
    icon.flat({(x, 22) for x in range(6, 27, 4)}, MATERIALS[material][0])
    if nasal:
        icon.paint(capsule((16.0, 20.0), (16.0, 29.0), 1.5), material)
    return icon


def iron_helm():
    icon = Icon()
    dome(icon, "iron", 3.0, 18.0)
    icon.paint(rect(4, 16, 28, 29) | ellipse(16.0, 28.0, 12.0, 2.5), "iron")
    icon.paint(capsule((16.0, 4.0), (16.0, 27.0), 1.4), "steel")
    icon.flat(rect(7, 17, 14, 19) | rect(18, 17, 25, 19), OUTLINE)
    for x in (9, 12, 20, 23):
        icon.flat({(x, 23), (x, 25)}, MATERIALS["iron"][2])
    return icon


def leather_helm():
    icon = Icon()
    dome(icon, "leather", 5.0, 20.0)
    for side in (-1, 1):
        icon.paint(capsule((16.0 + side * 9.5, 19.0), (16.0 + side * 9.0, 27.0), 3.0), "leather")
    icon.flat({(16, y) for y in range(7, 20, 2)}, MATERIALS["leather"][0])
    icon.flat({(x, 15) for x in range(7, 26, 2)}, MATERIALS["leather"][2])
    return icon


def hood():
    icon = Icon()
    icon.paint(polygon([(16.0, 1.5), (26.0, 8.0), (29.0, 22.0), (27.0, 30.5), (5.0, 30.5),
                        (3.0, 22.0), (6.0, 8.0)]), "green_cloth")
    icon.paint(ellipse(16.0, 18.0, 7.0, 8.5), "darkwood")
    icon.flat(ellipse(16.0, 19.5, 5.5, 6.5), (52, 34, 30))
    icon.flat({(13, 18), (19, 18)}, (210, 200, 150))
    return icon


# --- Body armour ------------------------------------------------------------

TORSO = [(5.0, 6.0), (12.0, 4.0), (16.0, 7.5), (20.0, 4.0), (27.0, 6.0), (29.0, 14.0),
         (24.5, 15.0), (24.0, 29.0), (8.0, 29.0), (7.5, 15.0), (3.0, 14.0)]
VEST = [(7.0, 5.0), (12.0, 4.0), (16.0, 10.0), (20.0, 4.0), (25.0, 5.0), (25.5, 29.0),
        (6.5, 29.0)]
ROBE = [(5.0, 6.0), (12.0, 3.5), (16.0, 7.0), (20.0, 3.5), (27.0, 6.0), (30.0, 19.0),
        (24.5, 19.5), (27.5, 30.5), (4.5, 30.5), (7.5, 19.5), (2.0, 19.0)]


def garment(outline, material):
    icon = Icon()
    icon.paint(polygon(outline), material)
    return icon


def cloth_shirt():
    icon = garment(TORSO, "cloth")
    for y in (9, 12):
        icon.flat({(15, y), (17, y)}, MATERIALS["leather"][2])
    icon.flat({(x, 27) for x in range(9, 24)}, MATERIALS["cloth"][2])
    return icon


def leather_armour():
    icon = garment(VEST, "leather")
    icon.paint(rect(7, 20, 26, 23), "darkwood")
    icon.flat({(16, 21)}, MATERIALS["brass"][1])
    icon.flat({(x, y) for x in (9, 23) for y in range(8, 28, 2)}, MATERIALS["leather"][0])
    return icon


def ring_mail():
    icon = garment(TORSO, "iron")
    shape = polygon(inset(TORSO, 0.08))
    links = set()
    for y in range(7, 29, 3):
        for x in range(4 + (y // 3) % 2 * 2, 29, 4):
            links |= band(x + 0.5, y + 0.5, 1.6, 1.4, 0.8)
    icon.flat(links & shape, MATERIALS["steel"][1])
    return icon


def chain_mail():
    icon = garment(TORSO, "iron")
    shape = polygon(inset(TORSO, 0.08))
    mesh = {(x, y) for (x, y) in shape if (x + y) % 3 == 0 or (x - y) % 3 == 0}
    icon.flat(mesh, MATERIALS["iron"][2])
    icon.paint(rect(8, 26, 25, 29), "iron")
    return icon


CUIRASS = [(6.0, 7.0), (11.0, 6.0), (16.0, 9.0), (21.0, 6.0), (26.0, 7.0), (27.5, 16.0),
           (26.0, 26.0), (16.0, 29.0), (6.0, 26.0), (4.5, 16.0)]


def breastplate():
    icon = Icon()
    for x in (8, 24):
        icon.paint(rect(x - 2, 2, x + 2, 9), "leather")
    icon.paint(polygon(CUIRASS), "bronze")
    icon.flat(arc(11.5, 13.0, 4.5, 1.0, 10, 170) | arc(20.5, 13.0, 4.5, 1.0, 10, 170),
              MATERIALS["bronze"][2])
    icon.flat({(16, y) for y in range(11, 27)}, MATERIALS["bronze"][2])
    icon.flat({(15, y) for y in range(11, 27)}, MATERIALS["bronze"][0])
    icon.flat(ellipse(9.5, 11.0, 1.5, 1.0), MATERIALS["bronze"][0])
    return icon


def plate_mail():
    icon = garment(VEST, "steel")
    for y in (19, 23):
        icon.paint(rect(7, y, 26, y + 3), "steel")
    for side in (-1, 1):
        icon.paint(ellipse(16.0 + side * 10.5, 8.5, 5.0, 4.5), "steel")
    icon.flat({(16, y) for y in range(11, 19)}, MATERIALS["steel"][2])
    return icon


def robe():
    icon = garment(ROBE, "robe")
    icon.flat({(x, y) for y in range(8, 31) for x in (15, 16)} & polygon(ROBE),
              MATERIALS["gold"][1])
    icon.flat({(x, 29) for x in range(6, 27)}, MATERIALS["gold"][1])
    icon.paint(rect(9, 16, 24, 18), "gold")
    return icon


# --- Gloves and rings ---------------------------------------------------------


def glove(material, cuff):
    icon = Icon()
    icon.paint(capsule((9.0, 17.0), (2.5, 11.0), 2.4), material)
    for i, (x, top) in enumerate(((9.5, 5.5), (14.0, 3.5), (18.5, 4.0), (22.5, 7.0))):
        icon.paint(capsule((x, 15.0), (x + 0.4 * i, top), 2.2), material)
    icon.paint(ellipse(16.0, 19.0, 8.5, 6.5), material)
    icon.paint(rect(8, 24, 25, 31), cuff)
    return icon


def power_glove():
    icon = glove("red", "gold")
    for x, y, size in ((4, 4, 2.5), (27, 16, 2), (28, 3, 1.5)):
        sparkle(icon, x, y, size)
    return icon


def ring(stat):
    icon = Icon()
    icon.paint(band(16.0, 20.0, 10.0, 8.0, 2.6), "gold")
    icon.paint(polygon([(11.0, 12.0), (21.0, 12.0), (19.0, 15.5), (13.0, 15.5)]), "gold")
    icon.paint(disc(16.0, 9.0, 5.2), tones(STAT_COLOURS[stat]))
    icon.flat({(14, 6), (14, 7), (15, 6)}, (255, 255, 255))
    return icon


# --- Drinks -------------------------------------------------------------------


def flask(liquid, glint=True):
    """A round flask for what restores HP, MP or health."""
    icon = Icon()
    body = disc(16.0, 20.5, 9.5)
    icon.paint(body | rect(13, 6, 19, 13), "glass")
    icon.paint({p for p in disc(16.0, 20.5, 8.0) if p[1] >= 17}, tones(liquid))
    icon.paint(rect(12, 2, 20, 7), "cork")
    if glint:
        icon.flat(arc(16.0, 20.5, 6.0, 1.2, 200, 250), (255, 255, 255))
    return icon


def bottle(liquid):
    """A tall bottle for a drink that raises a stat for a while."""
    icon = Icon()
    body = rect(9, 13, 23, 30) | ellipse(16.0, 13.5, 7.0, 3.5)
    icon.paint(body | rect(13, 5, 19, 12), "glass")
    icon.paint(rect(10, 16, 22, 29), tones(liquid))
    icon.paint(rect(11, 20, 21, 25), "parchment")
    icon.flat(disc(16.0, 22.5, 1.6), liquid)
    icon.paint(rect(12, 1, 20, 6), "cork")
    icon.flat({(11, y) for y in range(14, 28)}, (255, 255, 255))
    return icon


def cure_all():
    icon = flask((246, 240, 200))
    for i, colour in enumerate(((230, 60, 60), (250, 200, 40), (70, 190, 80), (70, 120, 230))):
        icon.flat({(x, 19 + i * 2) for x in range(10, 23)} & disc(16.0, 20.5, 7.5), colour)
    sparkle(icon, 25, 6, 2)
    return icon


def invisible():
    icon = Icon()
    icon.paint(band(16.0, 20.5, 9.5, 9.5, 1.4) | rect(13, 6, 19, 12), "glass")
    icon.paint(rect(12, 2, 20, 7), "cork")
    for x, y in ((13, 18), (19, 22), (15, 25), (18, 16)):
        icon.flat({(x, y)}, (226, 240, 250))
    sparkle(icon, 24, 8, 1.5)
    return icon


def experience():
    icon = flask((246, 200, 60), glint=False)
    icon.flat(polygon(star_points(16.0, 21.5, 5.5, 2.3, 5, 0.0)), (255, 250, 210))
    return icon


# --- Food, things found and key items ------------------------------------------


def herb():
    icon = Icon()
    icon.flat(capsule((16.0, 29.0), (16.0, 5.0), 0.6), MATERIALS["leaf"][2])
    for cx, cy, side in ((10.5, 9.0, -1), (21.5, 13.0, 1), (10.5, 18.0, -1), (21.5, 22.0, 1)):
        icon.paint(ellipse(cx, cy, 5.5, 2.8), "leaf")
        icon.flat(capsule((16.0, cy + 1), (cx - side * 2.5, cy), 0.4), MATERIALS["leaf"][2])
    icon.paint(ellipse(16.0, 4.5, 2.5, 3.5), "leaf")
    return icon


def fig_seed():
    icon = Icon()
    icon.paint(polygon([(16.0, 3.0), (22.0, 12.0), (24.5, 20.0), (22.0, 27.0), (16.0, 29.5),
                        (10.0, 27.0), (7.5, 20.0), (10.0, 12.0)]), "seed")
    icon.flat(capsule((16.0, 6.0), (16.0, 26.0), 0.5), MATERIALS["seed"][2])
    icon.flat(ellipse(12.5, 17.0, 1.5, 4.0), MATERIALS["seed"][0])
    return icon


def peach():
    icon = Icon()
    icon.paint(disc(16.0, 18.5, 11.5), "peach")
    icon.flat(arc(22.0, 18.5, 8.0, 1.0, 150, 210), MATERIALS["peach"][2])
    icon.flat(ellipse(11.0, 14.0, 3.0, 2.5), MATERIALS["peach"][0])
    icon.paint(capsule((16.0, 9.0), (17.0, 4.0), 1.0), "darkwood")
    icon.paint(ellipse(22.0, 4.5, 5.0, 2.3), "leaf")
    return icon


def flute():
    icon = Icon()
    end, mouth = (3.5, 28.5), (28.5, 3.5)
    icon.paint(capsule(end, mouth, 2.5), "straw")
    for t in (0.12, 0.88):
        icon.paint(capsule(along(end, mouth, t - 0.03), along(end, mouth, t + 0.03), 2.7),
                   "darkwood")
    for t in (0.3, 0.42, 0.54, 0.66):
        x, y = along(end, mouth, t)
        icon.flat(disc(x, y, 1.0), (70, 44, 26))
    return icon


def baby_bird():
    icon = Icon()
    icon.paint(ellipse(16.0, 25.0, 13.5, 5.5), "straw")
    icon.flat({(x, y) for x in range(3, 30) for y in range(22, 29) if (x * 2 + y) % 5 == 0}
              & ellipse(16.0, 25.0, 12.5, 4.5), MATERIALS["straw"][2])
    icon.paint(ellipse(16.0, 18.0, 8.0, 6.5), "chick")
    icon.paint(disc(18.0, 9.5, 5.5), "chick")
    icon.paint(polygon([(23.0, 8.5), (28.5, 10.0), (23.0, 11.5)]), "beak")
    icon.flat({(19, 8), (19, 9)}, OUTLINE)
    icon.paint(ellipse(11.0, 17.0, 3.5, 2.5), "chick")
    return icon


def glass_jar():
    icon = Icon()
    icon.paint(rect(7, 9, 25, 30) | ellipse(16.0, 29.0, 9.0, 2.0), "glass")
    icon.paint(rect(6, 4, 26, 9), "iron")
    icon.flat({(9, y) for y in range(11, 27)} | {(10, y) for y in range(11, 18)},
              (255, 255, 255))
    icon.flat({(x, 27) for x in range(10, 23)}, MATERIALS["glass"][2])
    return icon


def basket():
    icon = Icon()
    icon.paint(arc(16.0, 15.0, 10.5, 2.4, 180, 360), "wood")
    body = polygon([(3.0, 14.0), (29.0, 14.0), (25.0, 30.0), (7.0, 30.0)])
    icon.paint(body, "straw")
    weave = {(x, y) for (x, y) in body if (y % 4 == 0) or ((x + (y // 4) * 2) % 4 == 0)}
    icon.flat(weave, MATERIALS["straw"][2])
    icon.paint(rect(2, 13, 30, 16), "wood")
    return icon


def poetry():
    icon = Icon()
    icon.paint(rect(7, 5, 25, 27), "parchment")
    for y in (4.5, 27.5):
        icon.paint(capsule((5.0, y), (27.0, y), 2.2), "parchment")
        icon.paint(disc(4.0, y, 2.0) | disc(28.0, y, 2.0), "wood")
    ink = (70, 60, 90)
    for i, (x0, x1) in enumerate(((10, 20), (10, 23), (10, 17), (10, 22), (10, 19))):
        icon.flat({(x, 9 + i * 3) for x in range(x0, x1) if x % 5 != 3}, ink)
    return icon


def golden_sphere():
    icon = Icon()
    icon.paint(disc(16.0, 16.0, 13.0), "gold")
    icon.flat(ellipse(16.0, 16.0, 12.5, 3.0) - ellipse(16.0, 16.0, 11.5, 2.0),
              MATERIALS["gold"][2])
    icon.flat(ellipse(11.0, 10.0, 3.5, 2.5), MATERIALS["gold"][0])
    icon.flat({(10, 9), (11, 9)}, (255, 255, 255))
    return icon


def vine():
    icon = Icon()
    points = [(4.0 + t * 0.9, 16.0 + 9.0 * math.sin(t * 0.42)) for t in range(0, 27)]
    stem = set()
    for p, q in zip(points, points[1:]):
        stem |= capsule(p, q, 1.4)
    icon.paint(stem, "vine")
    for i in (3, 9, 15, 21):
        x, y = points[i]
        side = -1 if i % 2 else 1
        icon.paint(ellipse(x + 1.5, y + side * 4.0, 3.0, 2.0), "leaf")
    icon.flat(arc(27.5, 9.0, 2.5, 0.9, 90, 360), MATERIALS["vine"][1])
    return icon


# --- The power moves ----------------------------------------------------------


def fist(icon, cx, cy):
    """A clenched fist seen knuckles first, above its sleeve."""
    icon.paint_in_front(rect(int(cx - 4), int(cy + 4), int(cx + 5), int(cy + 11)), "tunic")
    icon.paint_in_front(ellipse(cx, cy, 6.5, 6.0), "skin")
    for i in range(4):
        icon.paint(disc(cx - 4.5 + 3.0 * i, cy - 3.5, 1.9), "skin")
    icon.flat({(int(cx - 3 + 3 * i), y) for i in range(3) for y in range(int(cy - 4), int(cy))},
              MATERIALS["skin"][2])
    icon.paint(capsule((cx - 5.0, cy + 1.5), (cx + 1.0, cy + 1.5), 1.6), "skin")


def power_blow():
    icon = Icon()
    for point in star_points(16.0, 8.0, 8.0, 2.5, 8, 0.0)[::2]:
        icon.paint(capsule((16.0, 8.0), point, 0.9), "spark")
    fist(icon, 22.0, 15.0)
    fist(icon, 10.0, 19.0)
    return icon


def ululating():
    icon = Icon()
    icon.paint(ellipse(9.0, 16.0, 7.0, 8.0), "lips")
    icon.flat(ellipse(9.0, 16.5, 4.5, 5.5), (70, 24, 40))
    icon.flat(rect(6, 11, 13, 13), (255, 255, 255))
    icon.flat(ellipse(9.0, 20.0, 2.5, 1.5), MATERIALS["lips"][0])
    for r in (10.0, 14.5, 19.0):
        icon.paint(arc(7.0, 16.0, r, 2.0, 305, 55), "wave")
    return icon


# Each item's icon, by the stem that names it in inventory_icons.txt.
ICONS = {
    "BabyBirdInv": baby_bird,
    "Basket": basket,
    "BrassKnuckles": knuckles,
    "BronzeBreastPlate": breastplate,
    "BronzeCap": lambda: cap("bronze", ridge="gold"),
    "BronzeShield": lambda: round_shield("bronze", "darkwood", boss="gold"),
    "BronzeShuriken": lambda: shuriken("bronze", 4),
    "BronzeSpear": lambda: spear("bronze"),
    "ChainMail": chain_mail,
    "ClothShirt": cloth_shirt,
    "CopperDagger": lambda: dagger("copper"),
    "CurePotion": lambda: flask((70, 190, 80)),
    "FigSeed": fig_seed,
    "Flute": flute,
    "GlassJar": glass_jar,
    "GoldenSphere": golden_sphere,
    "HealPotion": lambda: flask((220, 40, 50)),
    "Herb": herb,
    "Hood": hood,
    "InvVine": vine,
    "IronCap": lambda: cap("iron", nasal=True),
    "IronClaws": lambda: claws("iron"),
    "IronDagger": lambda: dagger("iron"),
    "IronHelm": iron_helm,
    "IronShield": iron_shield,
    "IronShuriken": lambda: shuriken("iron", 6),
    "IronSpear": lambda: spear("iron"),
    "KiteShield": kite_shield,
    "LeatherArmor": leather_armour,
    "LeatherGlove": lambda: glove("leather", "darkwood"),
    "LeatherHelm": leather_helm,
    "MagicPotion": lambda: flask((60, 100, 230)),
    "MagicShield": magic_shield,
    "Peach": peach,
    "PlateMail": plate_mail,
    "Poetry": poetry,
    "PotionCureAll": cure_all,
    "PotionDefense": lambda: bottle(STAT_COLOURS["Defense"]),
    "PotionDex": lambda: bottle(STAT_COLOURS["Dex"]),
    "PotionEvade": lambda: bottle(STAT_COLOURS["Evade"]),
    "PotionExperience": experience,
    "PotionInvisible": invisible,
    "PotionMagicDef": lambda: bottle(STAT_COLOURS["MagicDef"]),
    "PotionMagicStr": lambda: bottle(STAT_COLOURS["MagicStr"]),
    "PotionStrength": lambda: bottle(STAT_COLOURS["Strength"]),
    "PowerBlow": power_blow,
    "PowerGlove": power_glove,
    "RingDefense": lambda: ring("Defense"),
    "RingDex": lambda: ring("Dex"),
    "RingEvade": lambda: ring("Evade"),
    "RingHealth": lambda: ring("Health"),
    "RingMagic": lambda: ring("Magic"),
    "RingMagicDef": lambda: ring("MagicDef"),
    "RingMagicStr": lambda: ring("MagicStr"),
    "RingMail": ring_mail,
    "RingPower": lambda: ring("Power"),
    "RingStrength": lambda: ring("Strength"),
    "Robe": robe,
    "SteelClaws": lambda: claws("steel"),
    "SteelDagger": lambda: dagger("steel"),
    "SteelShuriken": lambda: shuriken("steel", 8),
    "SteelSpear": lambda: spear("steel"),
    "Ululating": ululating,
    "WoodenCap": lambda: cap("wood"),
    "WoodenDagger": lambda: dagger("wood", "darkwood"),
    "WoodenShield": lambda: round_shield("wood", "iron", planks=True),
    "WoodenSpear": lambda: spear("darkwood", binding=False),
}


def icon_stems():
    """The stems of inventory_icons.txt in order: sequence n is the n-th."""
    with open(os.path.join(HERE, "inventory_icons.txt")) as f:
        return [line.strip() for line in f if line.strip() and not line.startswith("#")]


def star_frame(frame):
    return throwing_star(Icon(STAR), "bronze", 4, frame * 22.5, 0.3)


def frames():
    """(file stem, sequence name, frame pictures) in the order of the sets."""
    for stem in icon_stems():
        yield "inventory-icons", stem, [ICONS[stem]()]
    yield "shuriken-(bronze)", "spin", [star_frame(i) for i in range(4)]


def main(argv):
    out, preview = art_files.command_line(argv, __file__)
    written = art_files.write_frames(out, frames())
    art_files.write_preview(written, preview, "10x", "300%")


if __name__ == "__main__":
    main(sys.argv[1:])
