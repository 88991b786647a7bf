#!/usr/bin/env python3
"""Draws the chest's and the loot's sprite frames as PNG files beside this script.

chest: a wooden chest with iron bands, 32 x 32; one sequence, "lid": frame 0
closed, frame 1 open with its gold showing.
money: loot lying on the ground, 32 x 32, one sequence each: gold by amount
("few" a few coins, "small" a small pile, "pile" a pile, "heap" a heap, two
glinting frames each), then "herb" a sprig of herb, "fig" a fig seed and
"peach" a peach, one frame each.

Every picture is RGBA; fully transparent pixels are the sprites' clear
colour, and no drawn pixel is black.

Usage: draw_loot.py [OUTPUT_DIR] [--preview SHEET.png]
The PNG files are committed; the build only packs them.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import art_files  # noqa: E402  (the art folder's shared writer)
import art_canvas  # noqa: E402

SIZE = 32
WOOD = [(196, 140, 84), (160, 104, 56), (118, 74, 38), (80, 48, 24)]
IRON = [(188, 192, 200), (130, 134, 146), (80, 84, 96)]
GOLD = [(255, 250, 196), (252, 216, 72), (222, 168, 32), (160, 110, 20)]
LEAF = [(150, 220, 110), (90, 170, 60), (50, 110, 36)]
SEED = [(214, 170, 120), (160, 112, 70), (104, 70, 40)]
PEACH = [(255, 214, 170), (250, 160, 110), (226, 104, 80), (70, 130, 50)]
SHADOW = (40, 60, 36)


class Canvas(art_canvas.Canvas):
    def __init__(self):
        super().__init__(SIZE, SIZE)

    def ellipse(self, cx, cy, rx, ry, colour):
        for y in range(SIZE):
            for x in range(SIZE):
                if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1:
                    self.pixels[y][x] = colour


# --- The chest ------------------------------------------------------------


def chest_body(canvas):
    """The box from row 14 down: planks, two iron bands and the lock plate."""
    canvas.ellipse(16, 29.5, 14, 2.5, SHADOW)
    canvas.rect(3, 14, 29, 29, WOOD[3])
    canvas.rect(4, 15, 28, 28, WOOD[1])
    for y in (18, 22, 26):
        canvas.rect(4, y, 28, y + 1, WOOD[2])
    for x in (7, 24):
        canvas.rect(x, 14, x + 2, 29, IRON[2])
        canvas.rect(x, 15, x + 1, 28, IRON[1])


def lock(canvas, top):
    canvas.rect(14, top, 18, top + 5, IRON[1])
    canvas.rect(15, top + 1, 17, top + 2, IRON[0])
    canvas.put(16, top + 3, IRON[2])


def closed_chest():
    canvas = Canvas()
    chest_body(canvas)
    # The rounded lid over it.
    canvas.ellipse(16, 14, 13, 7, WOOD[3])
    canvas.ellipse(16, 14, 12, 6, WOOD[0])
    canvas.rect(3, 14, 29, 16, WOOD[3])
    for x in (7, 24):
        for y in range(8, 15):
            canvas.put(x, y, IRON[2])
            canvas.put(x + 1, y, IRON[1])
    lock(canvas, 12)
    return canvas


def open_chest():
    canvas = Canvas()
    # The lid stands up behind the box, its inside dark.
    canvas.rect(4, 2, 28, 12, WOOD[3])
    canvas.rect(5, 3, 27, 11, WOOD[2])
    for x in (7, 24):
        canvas.rect(x, 2, x + 2, 12, IRON[2])
    canvas.rect(3, 11, 29, 15, WOOD[3])
    # Gold heaped inside, above the box's rim.
    canvas.ellipse(16, 15, 11, 3, GOLD[2])
    canvas.ellipse(14, 14.5, 5, 1.5, GOLD[1])
    canvas.put(19, 14, GOLD[0])
    chest_body(canvas)
    lock(canvas, 15)
    return canvas


# --- The loot -------------------------------------------------------------


def coin(canvas, cx, cy, glint):
    canvas.ellipse(cx, cy, 3, 2, GOLD[3])
    canvas.ellipse(cx, cy - 0.5, 2.5, 1.5, GOLD[2])
    canvas.put(cx - 1, cy - 1, GOLD[0] if glint else GOLD[1])


# Coins of each amount, bottom rows first so that upper coins lie on top.
GOLD_PILES = {
    "few": [(12, 24), (19, 25), (16, 21)],
    "small": [(10, 25), (16, 26), (22, 25), (13, 22), (19, 22), (16, 19)],
    "pile": [(8, 26), (14, 27), (20, 27), (25, 25), (11, 23), (17, 24), (23, 22),
             (14, 20), (20, 19), (17, 16)],
    "heap": [(6, 27), (12, 28), (18, 28), (24, 27), (9, 24), (15, 25), (21, 25), (27, 24),
             (12, 21), (18, 22), (24, 21), (9, 19), (15, 18), (21, 18), (13, 15), (19, 14),
             (16, 11)],
}


def gold_frame(amount, frame):
    canvas = Canvas()
    coins = GOLD_PILES[amount]
    canvas.ellipse(16, 27, 4 + len(coins) * 0.7, 3, SHADOW)
    for index, (x, y) in enumerate(coins):
        coin(canvas, x, y, (index + frame) % 3 == 0)
    return canvas


def herb_frame():
    canvas = Canvas()
    canvas.ellipse(16, 28, 7, 2, SHADOW)
    for y in range(10, 28):
        canvas.put(16, y, LEAF[2])
    for cx, cy, side in ((12, 13, -1), (20, 16, 1), (12, 20, -1), (20, 23, 1)):
        canvas.ellipse(cx, cy, 4, 2, LEAF[2])
        canvas.ellipse(cx + side * 0.5, cy - 0.5, 3, 1.3, LEAF[1])
        canvas.put(cx - side, cy - 1, LEAF[0])
    canvas.ellipse(16, 9, 2, 3, LEAF[1])
    return canvas


def fig_frame():
    canvas = Canvas()
    canvas.ellipse(16, 26, 6, 2, SHADOW)
    canvas.ellipse(16, 21, 5, 4, SEED[2])
    canvas.ellipse(16, 20.5, 4, 3, SEED[1])
    canvas.ellipse(14.5, 19.5, 1.5, 1, SEED[0])
    return canvas


def peach_frame():
    canvas = Canvas()
    canvas.ellipse(16, 28, 9, 2, SHADOW)
    canvas.ellipse(16, 19, 9, 8, PEACH[2])
    canvas.ellipse(15, 18, 8, 7, PEACH[1])
    canvas.ellipse(12, 15, 3, 2.5, PEACH[0])
    for y in range(12, 26):
        canvas.put(16, y, PEACH[2])
    canvas.ellipse(19, 9, 4, 1.8, PEACH[3])
    canvas.rect(16, 8, 17, 12, SEED[2])
    return canvas


# --- Sets -----------------------------------------------------------------


def frames():
    """(file stem, sequence name, frame pictures) in the order of the sets."""
    yield "chest", "lid", [closed_chest(), open_chest()]
    for amount in ("few", "small", "pile", "heap"):
        yield "money", amount, [gold_frame(amount, i) for i in range(2)]
    yield "money", "herb", [herb_frame()]
    yield "money", "fig", [fig_frame()]
    yield "money", "peach", [peach_frame()]


def main(argv):
    out, preview = art_files.command_line(argv, __file__)
    written = art_files.write_frames(out, frames())
    art_files.write_preview(written, preview, "6x", "400%")


if __name__ == "__main__":
    main(sys.argv[1:])
