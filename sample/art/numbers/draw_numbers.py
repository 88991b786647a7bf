#!/usr/bin/env python3
"""Draws the damage numbers' digits, their spark and the footprints as PNG
files beside this script.

rednumbers, purplenumbers: the digits 0 to 9, small (sequence "small") and
bolder for values of 100 and more (sequence "bold"), each 8 x 12 with a dark
rim; red for the players, purple for the monsters.
FlashNumbers01: the same digits in white and yellow, the flash of a number's
first moments.
hit-thing: a small glint (sequence 0) and the spark burst behind a fresh
number (sequence 1), 24 x 24.
Footprints: faint prints by facing (down, right, up, left), fading over
three frames, 12 x 8.

Every picture is RGBA; fully transparent pixels are the sprites' clear
colour, and no drawn pixel is black.

Usage: draw_numbers.py [OUTPUT_DIR] [--preview SHEET.png]
The PNG files are committed; the build only packs them.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import art_files  # noqa: E402  (the art folder's shared writer)
import art_canvas  # noqa: E402
from art_canvas import mix  # noqa: E402

DIGIT_W, DIGIT_H = 8, 12
# The seven strokes of each digit: top, upper right, lower right, bottom,
# lower left, upper left, middle.
STROKES = {
    0: "abcdef", 1: "bc", 2: "abdeg", 3: "abcdg", 4: "bcfg",
    5: "acdfg", 6: "acdefg", 7: "abc", 8: "abcdefg", 9: "abcdfg",
}
# (fill at the top, fill at the bottom, rim) of each set of digits.
INKS = {
    "rednumbers": ((255, 120, 100), (214, 28, 28), (86, 10, 10)),
    "purplenumbers": ((226, 150, 255), (150, 60, 210), (48, 12, 72)),
    "FlashNumbers01": ((255, 255, 255), (255, 226, 70), (196, 128, 16)),
}
FACINGS = ("down", "right", "up", "left")


class Canvas(art_canvas.Canvas):
    def block(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, colour)

    def rim(self, colour):
        """Colours every clear pixel beside a drawn one."""
        drawn = [(x, y) for y in range(self.height) for x in range(self.width)
                 if self.pixels[y][x]]
        for x, y in drawn:
            for dy in (-1, 0, 1):
                for dx in (-1, 0, 1):
                    nx, ny = x + dx, y + dy
                    if 0 <= nx < self.width and 0 <= ny < self.height and \
                            self.pixels[ny][nx] is None:
                        self.pixels[ny][nx] = colour


def digit_frame(digit, ink, thickness):
    """The digit's strokes between columns 1..6 and rows 1..10, shaded from
    the top fill to the bottom fill, inside a rim."""
    top, bottom, rim = ink
    canvas = Canvas(DIGIT_W, DIGIT_H)
    left, right, high, low = 1, DIGIT_W - 2, 1, DIGIT_H - 2
    middle = (high + low) // 2
    t = thickness - 1
    strokes = {
        "a": (left, high, right, high + t),
        "b": (right - t, high, right, middle),
        "c": (right - t, middle, right, low),
        "d": (left, low - t, right, low),
        "e": (left, middle, left + t, low),
        "f": (left, high, left + t, middle),
        "g": (left, middle - t // 2, right, middle + (t + 1) // 2),
    }
    for stroke in STROKES[digit]:
        x0, y0, x1, y1 = strokes[stroke]
        for y in range(y0, y1 + 1):
            shade = mix(top, bottom, (y - high) / (low - high))
            canvas.block(x0, y, x1, y, shade)
    canvas.rim(rim)
    # Rounded corners: the picture's corners stay clear.
    for x, y in ((0, 0), (DIGIT_W - 1, 0), (0, DIGIT_H - 1), (DIGIT_W - 1, DIGIT_H - 1)):
        canvas.pixels[y][x] = None
    return canvas


def spark_frame(radius, rays):
    """A white-hot core with rays of yellow and orange around it."""
    canvas = Canvas(24, 24)
    centre = 11.5
    for ray in range(rays):
        angle = 2 * math.pi * ray / rays + 0.3
        length = radius if ray % 2 == 0 else radius * 0.6
        for step in range(int(length * 2) + 1):
            d = step / 2
            colour = mix((255, 244, 160), (240, 120, 30), d / max(radius, 1))
            canvas.put(centre + math.cos(angle) * d, centre + math.sin(angle) * d, colour)
    core = max(1.5, radius / 4)
    for y in range(24):
        for x in range(24):
            if math.hypot(x - centre, y - centre) <= core:
                canvas.pixels[y][x] = (255, 255, 236)
    return canvas


def footprint_frame(facing, fade):
    """Two soft prints, heel and toes, pointing the way of the facing."""
    colour = mix((132, 100, 70), (176, 150, 118), fade / 2)
    canvas = Canvas(12, 8)
    # Drawn pointing right; turned for the other facings on a 12 x 8 ground.
    points = [(x, y) for x in range(3, 9) for y in range(2, 6)
              if ((x - 5.5) / 3.2) ** 2 + ((y - 3.5) / 2.0) ** 2 <= 1]
    points += [(10, 2), (10, 3), (10, 4), (10, 5)]
    for x, y in points:
        if facing == "right":
            px, py = x, y
        elif facing == "left":
            px, py = 11 - x, y
        elif facing == "down":
            px, py = 2 + y, x * 7 // 11
        else:
            px, py = 2 + y, 7 - x * 7 // 11
        canvas.put(px + (2 if facing in ("down", "up") else 0), py, colour)
    return canvas


def frames():
    """(file stem, sequence name, frame pictures) in the order of the sets."""
    for stem, ink in INKS.items():
        yield stem, "small", [digit_frame(d, ink, 1) for d in range(10)]
        yield stem, "bold", [digit_frame(d, ink, 2) for d in range(10)]
    yield "hit-thing", "glint", [spark_frame(5, 4)]
    yield "hit-thing", "burst", [spark_frame(11, 8)]
    for facing in FACINGS:
        yield "Footprints", facing, [footprint_frame(facing, fade) for fade in range(3)]


def main(argv):
    out, preview = art_files.command_line(argv, __file__)
    written = art_files.write_frames(out, frames())
    art_files.write_preview(written, preview, "10x", "400%")


if __name__ == "__main__":
    main(sys.argv[1:])
