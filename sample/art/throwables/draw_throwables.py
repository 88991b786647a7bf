#!/usr/bin/env python3
"""Draws the throwable rock's, its shadow's and the splash's sprite frames as
PNG files beside this script.

rock: 32 by 32 frames. Sequence 0 the rock lying on the ground; 1 the spot
it leaves, a patch of bare earth with a pebble; 2 the rock carried and
flying, turned a little; 3 its shattering, four frames of shards flying
apart and fading, played once.
shadow: one soft ellipse, 32 by 10, darker in the middle than at its rim.
splash: 32 by 32. Sequence 0 a ring of ripples; 1 the splash, five frames
of a column of water that rises, falls and leaves spreading rings, played
once.

Every picture is RGBA; fully transparent pixels are the sprites' clear
colour, and no drawn pixel is black.

Usage: draw_throwables.py [OUTPUT_DIR] [--preview SHEET.png]
The PNG files are committed; the build only packs them.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import art_files  # noqa: E402  (the art folder's shared writer)
import art_canvas  # noqa: E402

SIZE = 32
STONE = [(196, 190, 178), (150, 144, 134), (112, 106, 100), (78, 74, 70)]
EARTH = [(132, 100, 64), (104, 78, 50), (80, 60, 40)]
SHADE = [(40, 44, 36), (58, 64, 52), (76, 84, 68)]
WATER = [(236, 248, 255), (170, 214, 246), (96, 160, 220), (52, 110, 180)]


class Canvas(art_canvas.Canvas):
    def ellipse(self, cx, cy, rx, ry, colour):
        for y in range(self.height):
            for x in range(self.width):
                if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1.0:
                    self.pixels[y][x] = colour

    def ring(self, cx, cy, rx, ry, thickness, colour):
        for y in range(self.height):
            for x in range(self.width):
                d = math.hypot((x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry)
                if 1.0 - thickness <= d <= 1.0:
                    self.pixels[y][x] = colour


# --- Rock -----------------------------------------------------------------


def stone(canvas, cx, cy, rx, ry, tilt):
    """A rounded stone lit from the upper left: dark rim, body, highlight."""
    canvas.ellipse(cx, cy, rx, ry, STONE[3])
    canvas.ellipse(cx - 0.5, cy - 0.5, rx - 1.2, ry - 1.2, STONE[2])
    canvas.ellipse(cx - 1.5 + tilt, cy - 1.5, rx - 3.5, ry - 3.0, STONE[1])
    canvas.ellipse(cx - 3.5 + tilt, cy - ry / 2.5, 2.6, 1.6, STONE[0])
    # A crack across its face.
    for i in range(5):
        canvas.put(cx + 1 + i - tilt, cy + 1 + (i % 2), STONE[3])


def lying_frame():
    canvas = Canvas(SIZE, SIZE)
    stone(canvas, 16, 20, 11, 8, 0)
    return canvas


def spot_frame():
    canvas = Canvas(SIZE, SIZE)
    canvas.ellipse(16, 22, 11, 6, EARTH[2])
    canvas.ellipse(15.5, 21.5, 9.5, 4.8, EARTH[1])
    canvas.ellipse(14, 21, 5, 2.2, EARTH[0])
    canvas.disc(22, 23, 1.4, STONE[2])
    return canvas


def carried_frame():
    canvas = Canvas(SIZE, SIZE)
    stone(canvas, 16, 16, 10, 9, 1)
    return canvas


# The shards: angle of flight in degrees and size.
SHARDS = [(200, 3.0), (250, 2.4), (300, 3.2), (345, 2.2), (20, 2.8), (120, 2.0), (160, 2.6)]


def shatter_frame(frame):
    canvas = Canvas(SIZE, SIZE)
    spread = 2.5 + frame * 3.2
    shade = STONE[min(frame, 2)]
    rim = STONE[min(frame + 1, 3)]
    for angle, size in SHARDS:
        a = math.radians(angle)
        # Shards fly out and drop a little as they go.
        x = 16 + math.cos(a) * spread
        y = 18 + math.sin(a) * spread * 0.8 + frame * frame * 0.6
        r = max(size - frame * 0.45, 0.9)
        canvas.disc(x, y, r, rim)
        canvas.disc(x - 0.4, y - 0.4, r * 0.6, shade)
    if frame < 2:
        canvas.disc(16, 18, 3.5 - frame * 1.5, STONE[0])
    return canvas


# --- Shadow ---------------------------------------------------------------


def shadow_frame():
    canvas = Canvas(SIZE, 10)
    canvas.ellipse(16, 5, 14, 4.6, SHADE[2])
    canvas.ellipse(16, 5, 11, 3.4, SHADE[1])
    canvas.ellipse(16, 5, 7, 2.2, SHADE[0])
    return canvas


# --- Splash ---------------------------------------------------------------


def ripple_frame():
    canvas = Canvas(SIZE, SIZE)
    canvas.ring(16, 24, 10, 4, 0.25, WATER[2])
    canvas.ring(16, 24, 6, 2.4, 0.35, WATER[1])
    return canvas


def splash_frame(frame):
    canvas = Canvas(SIZE, SIZE)
    # The rings spread from the first frame on.
    for ring in range(min(frame + 1, 3)):
        rx = 4 + (frame - ring) * 2.6 + ring
        if rx < 15:
            canvas.ring(16, 26, rx, rx * 0.38, 0.3, WATER[2 + ring % 2])
    # The column rises for two frames and falls back as drops.
    height = (10, 18, 14, 6, 0)[frame]
    if height:
        canvas.ellipse(16, 26 - height / 2, 3.2, height / 2, WATER[2])
        canvas.ellipse(15.5, 26 - height / 2 - 1, 1.6, height / 2 - 1, WATER[1])
        canvas.disc(16, 26 - height, 1.8, WATER[0])
    for side in (-1, 1):
        drop_x = 16 + side * (4 + frame * 2.2)
        drop_y = 24 - (8, 12, 10, 5, 2)[frame]
        canvas.disc(drop_x, drop_y, 1.4, WATER[1])
    return canvas


# --- Sets -----------------------------------------------------------------


def frames():
    """(file stem, sequence name, frame pictures) in the order of the sets."""
    yield "rock", "lying", [lying_frame()]
    yield "rock", "spot", [spot_frame()]
    yield "rock", "carried", [carried_frame()]
    yield "rock", "shatter", [shatter_frame(i) for i in range(4)]
    yield "shadow", "shadow", [shadow_frame()]
    yield "splash", "ripple", [ripple_frame()]
    yield "splash", "splash", [splash_frame(i) for i in range(5)]


def main(argv):
    out, preview = art_files.command_line(argv, __file__)
    written = art_files.write_frames(out, frames())
    art_files.write_preview(written, preview, "7x", "400%")


if __name__ == "__main__":
    main(sys.argv[1:])
