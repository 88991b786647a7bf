#!/usr/bin/env python3
"""Draws the door's and the bush's sprite frames as PNG files beside this
script.

door: one sequence, 64 by 64: a wooden door in a stone frame, closed (frame
0) and open (frame 1); the doorway is the middle half, x 16 to 48.
bush: a round green bush, 32 by 32, one frame; then its
cut, 48 by 48, five frames of leaves flying apart over a stump, drawn 8
pixels up and left of the bush (LeafX, LeafY = -8, -8 on the map).

Every picture is RGBA; fully transparent pixels are the sprites' clear
colour, and no drawn pixel is black.

Usage: draw_doors.py [OUTPUT_DIR] [--preview SHEET.png]
The PNG files are committed; the build only packs them.
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import art_files  # noqa: E402  (the art folder's shared writer)
from art_canvas import Canvas  # noqa: E402

STONE = [(150, 146, 140), (120, 116, 112), (92, 88, 86)]
WOOD = [(166, 112, 64), (136, 88, 48), (104, 64, 34)]
IRON = (70, 70, 78)
DARK = (34, 26, 22)
LEAF = [(120, 200, 90), (72, 160, 60), (40, 118, 44), (26, 84, 34)]
STUMP = [(140, 100, 60), (104, 72, 40)]


# --- Door -----------------------------------------------------------------

DOOR_SIZE = 64
DOORWAY = (16, 48)


def stone_frame(canvas):
    """The wall around the doorway, in courses of offset blocks."""
    for y in range(DOOR_SIZE):
        course = y // 8
        for x in range(DOOR_SIZE):
            if DOORWAY[0] <= x < DOORWAY[1] and y >= 8:
                continue
            joint = (x + (course % 2) * 8) % 16 == 0 or y % 8 == 0
            canvas.put(x, y, STONE[2] if joint else STONE[(x // 16 + course) % 2])


def door_frame(open_):
    canvas = Canvas(DOOR_SIZE, DOOR_SIZE)
    stone_frame(canvas)
    left, right = DOORWAY
    if open_:
        # The dark room beyond, the door swung in against the left jamb.
        canvas.rect(left, 8, right, DOOR_SIZE, DARK)
        canvas.rect(left, 8, left + 4, DOOR_SIZE, WOOD[2])
        canvas.rect(left + 4, 8, left + 5, DOOR_SIZE, WOOD[1])
    else:
        for x in range(left, right):
            plank = (x - left) // 8
            shade = WOOD[2] if (x - left) % 8 == 0 else WOOD[plank % 2]
            canvas.rect(x, 8, x + 1, DOOR_SIZE, shade)
        for band in (16, 48):
            canvas.rect(left, band, right, band + 2, IRON)
        canvas.disc(right - 6, 36, 1.6, IRON)
    return canvas


# --- Bush -----------------------------------------------------------------

BUSH_SIZE = 32
CUT_SIZE = 48
# The cut is drawn this far up and left of the bush, so that it centres on it.
CUT_OFFSET = (CUT_SIZE - BUSH_SIZE) // 2


def bush_frame():
    canvas = Canvas(BUSH_SIZE, BUSH_SIZE)
    canvas.disc(16, 18, 13, LEAF[3])
    canvas.disc(16, 17, 12, LEAF[2])
    for cx, cy, r in ((11, 14, 5), (20, 12, 5), (15, 21, 5), (23, 20, 4)):
        canvas.disc(cx, cy, r, LEAF[1])
    for cx, cy in ((10, 12), (19, 10), (14, 19)):
        canvas.disc(cx, cy, 1.8, LEAF[0])
    return canvas


def cut_frame(frame, count):
    canvas = Canvas(CUT_SIZE, CUT_SIZE)
    cx, cy = CUT_SIZE / 2, CUT_SIZE / 2 + 4
    # The stump the bush leaves.
    canvas.rect(int(cx) - 5, int(cy) + 6, int(cx) + 5, int(cy) + 12, STUMP[1])
    canvas.rect(int(cx) - 4, int(cy) + 6, int(cx) + 4, int(cy) + 8, STUMP[0])
    # Leaves fly out from the middle, fewer and further each frame.
    rng = random.Random(7)
    spread = 4 + frame * 5
    for leaf in range(24 - frame * 4):
        angle = rng.uniform(0, 2 * math.pi)
        distance = spread * rng.uniform(0.5, 1.0)
        x = cx + math.cos(angle) * distance
        y = cy + math.sin(angle) * distance - frame * 2
        colour = LEAF[rng.randrange(3)] if frame < count - 1 else LEAF[2]
        canvas.put(x, y, colour)
        canvas.put(x + 1, y, colour)
        canvas.put(x, y + 1, LEAF[3])
    return canvas


# --- Sets -----------------------------------------------------------------

CUT_FRAMES = 5


def frames():
    """(file stem, sequence name, frame pictures) in the order of the sets."""
    yield "door", "door", [door_frame(False), door_frame(True)]
    yield "bush", "bush", [bush_frame()]
    yield "bush", "bushcut", [cut_frame(i, CUT_FRAMES) for i in range(CUT_FRAMES)]


def main(argv):
    out, preview = art_files.command_line(argv, __file__)
    written = art_files.write_frames(out, frames())
    art_files.write_preview(written, preview, "9x1", "300%")


if __name__ == "__main__":
    main(sys.argv[1:])
