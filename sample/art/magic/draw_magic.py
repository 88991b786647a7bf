#!/usr/bin/env python3
"""Draws the spells' sprite frames as PNG files beside this script.

Fireball: a glowing core with a flame trailing behind it, by facing (down,
right, up, left), three flickering frames each; then its burst, a ring of
fire that spreads and fades.
Dazer: a small star that spins, four frames.
Frostbite: a block of ice shards around a standing figure's frame, whole and
cracked, three shimmering frames each.

Every picture is RGBA; fully transparent pixels are the sprites' clear
colour, and no drawn pixel is black.

Usage: draw_magic.py [OUTPUT_DIR]
The PNG files are committed; the build only packs them.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import art_files  # noqa: E402  (the art folder's shared writer)
import art_canvas  # noqa: E402

FACINGS = ("down", "right", "up", "left")
# The way each facing flies, in picture coordinates (y grows downwards).
HEADINGS = {"down": (0, 1), "right": (1, 0), "up": (0, -1), "left": (-1, 0)}

FIRE = [(255, 252, 214), (255, 230, 110), (255, 170, 40), (232, 96, 24), (160, 40, 16)]
DAZE = [(255, 250, 200), (250, 220, 90), (200, 130, 230), (120, 70, 170)]
ICE = [(240, 252, 255), (190, 232, 252), (128, 196, 240), (70, 140, 210), (40, 90, 160)]


class Canvas(art_canvas.Canvas):
    def ring(self, cx, cy, r0, r1, colour):
        for y in range(self.height):
            for x in range(self.width):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if r0 <= d <= r1:
                    self.pixels[y][x] = colour

    def polygon(self, points, colour):
        for y in range(self.height):
            for x in range(self.width):
                if inside(points, x + 0.5, y + 0.5):
                    self.pixels[y][x] = colour

    def line(self, p, q, colour):
        steps = int(max(abs(q[0] - p[0]), abs(q[1] - p[1]))) + 1
        for i in range(steps + 1):
            t = i / steps
            self.put(p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t, colour)


def inside(points, x, y):
    """Even-odd test of a point against a polygon."""
    found = False
    for i, (x0, y0) in enumerate(points):
        x1, y1 = points[i - 1]
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            found = not found
    return found


# --- Fireball -------------------------------------------------------------


def fireball_frame(facing, frame):
    size = 16
    canvas = Canvas(size, size)
    hx, hy = HEADINGS[facing]
    # The core sits ahead of the middle; the flame trails behind it.
    cx, cy = 8 + hx * 2.5, 8 + hy * 2.5
    flicker = (0.0, 0.8, -0.6)[frame]
    for layer, (length, width) in enumerate(((9.5, 4.6), (7.5, 3.4), (5.0, 2.2))):
        length += flicker
        side = (-hy, hx)
        tip = (cx - hx * length, cy - hy * length)
        wobble = ((frame + layer) % 3 - 1) * 0.9
        tip = (tip[0] + side[0] * wobble, tip[1] + side[1] * wobble)
        canvas.polygon([(cx + side[0] * width, cy + side[1] * width), tip,
                        (cx - side[0] * width, cy - side[1] * width)], FIRE[3 - layer])
    canvas.disc(cx, cy, 4.6, FIRE[3])
    canvas.disc(cx, cy, 3.6, FIRE[2])
    canvas.disc(cx + hx * 0.6, cy + hy * 0.6, 2.4, FIRE[1])
    canvas.disc(cx + hx * 0.9, cy + hy * 0.9, 1.2, FIRE[0])
    return canvas


def burst_frame(frame):
    size = 24
    canvas = Canvas(size, size)
    c = size / 2
    radius = 4 + frame * 2.6
    colours = FIRE[frame:] + [FIRE[-1]] * frame
    canvas.ring(c, c, radius - 2.5, radius, colours[2])
    canvas.ring(c, c, radius - 1.2, radius - 0.4, colours[1])
    if frame < 2:
        canvas.disc(c, c, 3.5 - frame, colours[0])
    for spark in range(8):
        angle = spark * math.pi / 4 + frame * 0.4
        reach = radius + 1.5 + frame
        canvas.put(c + math.cos(angle) * reach, c + math.sin(angle) * reach, colours[1])
    return canvas


# --- Dazer ----------------------------------------------------------------


def dazer_frame(frame):
    size = 16
    canvas = Canvas(size, size)
    c = size / 2
    turn = frame * math.pi / 8
    points = []
    for corner in range(10):
        r = 7.0 if corner % 2 == 0 else 3.0
        angle = turn + corner * math.pi / 5
        points.append((c + math.cos(angle) * r, c + math.sin(angle) * r))
    canvas.disc(c, c, 6.5, DAZE[3])
    canvas.polygon(points, DAZE[1])
    canvas.disc(c, c, 2.2, DAZE[0])
    for dot in range(3):
        angle = -turn * 2 + dot * 2 * math.pi / 3
        canvas.put(c + math.cos(angle) * 5.0, c + math.sin(angle) * 5.0, DAZE[2])
    return canvas


# --- Frostbite ------------------------------------------------------------

# The ice stands over a 32 by 64 frame, a few pixels wider on each side.
FROST_W, FROST_H = 40, 68
SHARDS = [  # base x, base width, height, lean
    (4, 10, 40, -3), (11, 12, 58, -1), (19, 12, 66, 1), (27, 11, 52, 3), (33, 7, 34, 2),
]
CRACKS = [[(14, 20), (18, 30), (15, 40), (19, 52)], [(26, 14), (23, 26), (27, 36)]]


def frost_frame(frame, cracked):
    canvas = Canvas(FROST_W, FROST_H)
    for index, (x, width, height, lean) in enumerate(SHARDS):
        base = FROST_H - 1
        top = (x + width / 2 + lean, base - height)
        shade = ICE[3] if index % 2 else ICE[2]
        canvas.polygon([(x, base + 1), (x + width, base + 1), top], shade)
        canvas.line((x + width * 0.35, base - 2), (top[0] - 0.5, top[1] + 3), ICE[1])
    # A glint runs up the ice from frame to frame.
    glint_y = FROST_H - 12 - frame * 18
    for dx in range(-2, 3):
        canvas.put(20 + dx, glint_y - dx, ICE[0])
    if cracked:
        for crack in CRACKS:
            for p, q in zip(crack, crack[1:]):
                canvas.line(p, q, ICE[4])
    return canvas


# --- Sets -----------------------------------------------------------------


def frames():
    """(file stem, sequence name, frame pictures) in the order of the sets."""
    for facing in FACINGS:
        yield "Fireball", facing, [fireball_frame(facing, i) for i in range(3)]
    yield "Fireball", "burst", [burst_frame(i) for i in range(4)]
    yield "Dazer", "spin", [dazer_frame(i) for i in range(4)]
    yield "Frostbite", "whole", [frost_frame(i, False) for i in range(3)]
    yield "Frostbite", "cracked", [frost_frame(i, True) for i in range(3)]



def main(argv):
    out, _ = art_files.command_line(argv, __file__)
    art_files.write_frames(out, frames())


if __name__ == "__main__":
    main(sys.argv[1:])
