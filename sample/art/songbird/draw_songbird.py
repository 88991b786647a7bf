#!/usr/bin/env python3
"""Draws the heroine's songbird and its shadow as PNG files beside this script.

The bird is a small blue songbird with a white breast and an orange beak,
built from ellipses and triangles, shaded light on the upper left and dark
on the lower right, with a dark outline around it. Its pictures are 32 by 32
and sit at the top of the heroine's 32 by 64 frame, where the bird hovers;
its shadow is a 32 by 64 picture whose soft dark ellipse lies at the frame's
feet. Left-facing pictures are the right-facing ones mirrored.

Files: "<set>_<facing><frame>.png" for the sets songbird-stand (4 frames of
hovering), songbird-walk (4 frames of flying on), songbird-attack (3 frames
of a peck), songbird-hit (2 frames, ruffled) and bird-shadow (1 frame), by
facing down, right, up, left.

Usage: draw_songbird.py [OUTPUT_DIR] [--preview SHEET.png]
The PNG files are committed; the build only packs them.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import art_files  # noqa: E402  (the art folder's shared writer)

BIRD_W, BIRD_H = 32, 32
SHADOW_W, SHADOW_H = 32, 64
FACINGS = ("down", "right", "up", "left")

OUTLINE = (34, 30, 52)
# Material: base, light, shade. Never pure black: black is transparent.
PALETTE = {
    "feather": ((70, 136, 222), (120, 180, 246), (44, 92, 170)),
    "wing": ((48, 100, 188), (86, 146, 228), (30, 66, 136)),
    "breast": ((238, 240, 246), (255, 255, 255), (196, 204, 222)),
    "beak": ((244, 160, 48), (255, 204, 104), (200, 112, 28)),
    "eye": ((26, 22, 40), (26, 22, 40), (26, 22, 40)),
    "hurt": ((236, 96, 96), (255, 150, 140), (180, 60, 70)),
}
SHADOW_CORE = (22, 26, 30)
SHADOW_RIM = (44, 50, 54)


class Canvas:
    """Pixels with a material each; later shapes cover earlier ones."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.cells = {}

    def fill(self, pixels, material):
        for p in pixels:
            if 0 <= p[0] < self.width and 0 <= p[1] < self.height:
                self.cells[p] = material

    def mirrored(self):
        other = Canvas(self.width, self.height)
        other.cells = {(self.width - 1 - x, y): m for (x, y), m in self.cells.items()}
        return other

    def rows(self, colours):
        rows = []
        for y in range(self.height):
            row = bytearray()
            for x in range(self.width):
                colour = colours.get((x, y))
                row += bytes(colour + (255,)) if colour else b"\x00\x00\x00\x00"
            rows.append(bytes(row))
        return rows


def ellipse(cx, cy, rx, ry):
    found = set()
    for y in range(math.floor(cy - ry) - 1, math.ceil(cy + ry) + 1):
        for x in range(math.floor(cx - rx) - 1, math.ceil(cx + rx) + 1):
            if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1:
                found.add((x, y))
    return found


def triangle(a, b, c):
    def side(p, q, x, y):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])

    found = set()
    xs = [a[0], b[0], c[0]]
    ys = [a[1], b[1], c[1]]
    for y in range(math.floor(min(ys)) - 1, math.ceil(max(ys)) + 1):
        for x in range(math.floor(min(xs)) - 1, math.ceil(max(xs)) + 1):
            px, py = x + 0.5, y + 0.5
            s = [side(a, b, px, py), side(b, c, px, py), side(c, a, px, py)]
            if all(v >= 0 for v in s) or all(v <= 0 for v in s):
                found.add((x, y))
    return found


def shade(canvas):
    """The colours of the canvas: light edges up and left, shade down and
    right, and the outline around it all."""
    colours = {}
    for (x, y), material in canvas.cells.items():
        base, light, dark = PALETTE[material]
        if (x - 1, y) not in canvas.cells or (x, y - 1) not in canvas.cells:
            colours[(x, y)] = light
        elif (x + 1, y) not in canvas.cells or (x, y + 1) not in canvas.cells:
            colours[(x, y)] = dark
        else:
            colours[(x, y)] = base
    for (x, y) in list(canvas.cells):
        for n in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
            inside = 0 <= n[0] < canvas.width and 0 <= n[1] < canvas.height
            if inside and n not in canvas.cells and n not in colours:
                colours[n] = OUTLINE
    return colours


# --- The bird, by facing: `flap` is the wings' height, -1 (down) to 1 (up);
# `lean` tips the body forward for the peck; `hurt` ruffles it red. --------


def front(flap, lean=0.0, hurt=False, back=False):
    canvas = Canvas(BIRD_W, BIRD_H)
    cy = 17 + lean * 3
    wing_tip_y = cy - 2 - flap * 7
    for sign in (-1, 1):
        canvas.fill(triangle((16 + sign * 3, cy - 3), (16 + sign * 3, cy + 3),
                             (16 + sign * 14, wing_tip_y)), "wing")
    canvas.fill(triangle((13, cy + 5), (19, cy + 5), (16, cy + 11)), "wing")  # tail
    body = "hurt" if hurt else "feather"
    canvas.fill(ellipse(16, cy + 1, 6, 7), body)
    if not back:
        canvas.fill(ellipse(16, cy + 3, 4, 4.5), "breast")
    canvas.fill(ellipse(16, cy - 6, 4.5, 4.2), body)
    if not back:
        canvas.fill({(14, int(cy - 7)), (18, int(cy - 7))}, "eye")
        canvas.fill(triangle((14.5, cy - 5), (17.5, cy - 5), (16, cy - 2 + lean * 2)), "beak")
    return canvas


def side(flap, lean=0.0, hurt=False):
    canvas = Canvas(BIRD_W, BIRD_H)
    cy = 18 + lean * 2
    head_x = 19 + lean * 3
    head_y = cy - 6 + lean * 3
    canvas.fill(triangle((9, cy), (9, cy + 4), (2, cy + 5)), "wing")  # tail
    body = "hurt" if hurt else "feather"
    canvas.fill(ellipse(13, cy + 1, 8, 5.5), body)
    canvas.fill(ellipse(15, cy + 3, 5, 3), "breast")
    canvas.fill(ellipse(head_x, head_y, 4.5, 4.2), body)
    canvas.fill({(int(head_x + 1), int(head_y - 1))}, "eye")
    canvas.fill(triangle((head_x + 3.5, head_y - 1.5), (head_x + 3.5, head_y + 1.5),
                         (head_x + 8, head_y + 0.5 + lean)), "beak")
    # The near wing, raised or lowered from the shoulder.
    shoulder = (12, cy - 1)
    canvas.fill(triangle((shoulder[0] - 5, shoulder[1]), (shoulder[0] + 4, shoulder[1]),
                         (shoulder[0] - 2, shoulder[1] - flap * 10 + 1)), "wing")
    return canvas


def by_facing(pose):
    """A pose's canvases for down, right, up and left."""
    right = pose("right")
    return [pose("down"), right, pose("up"), [c.mirrored() for c in right]]


def bird_pose(flaps, lean=None, hurt=False):
    lean = lean or [0.0] * len(flaps)

    def pose(facing):
        if facing == "right":
            return [side(f, l, hurt) for f, l in zip(flaps, lean)]
        return [front(f, l, hurt, back=(facing == "up")) for f, l in zip(flaps, lean)]

    return pose


def shadow_rows():
    colours = {}
    core = ellipse(16, 59.5, 6, 2.2)
    rim = ellipse(16, 59.5, 9, 3.4)
    for (x, y) in rim:
        if (x, y) in core:
            colours[(x, y)] = SHADOW_CORE
        elif (x + y) % 2 == 0:
            colours[(x, y)] = SHADOW_RIM
    canvas = Canvas(SHADOW_W, SHADOW_H)
    return canvas.rows(colours)


SETS = [
    ("songbird-stand", bird_pose([1.0, 0.3, -1.0, 0.3])),
    ("songbird-walk", bird_pose([1.0, 0.0, -1.0, 0.0], [0.4, 0.4, 0.4, 0.4])),
    ("songbird-attack", bird_pose([0.6, -0.4, 0.6], [0.0, 1.0, 0.3])),
    ("songbird-hit", bird_pose([-0.6, 0.8], [0.5, -0.5], hurt=True)),
]


# --- PNG -----------------------------------------------------------------



def write(path, rows, written):
    art_files.write_png(path, rows)
    written.append(path)


def main(argv):
    out, preview = art_files.command_line(argv, __file__)
    written = []
    for stem, pose in SETS:
        for facing, canvases in zip(FACINGS, by_facing(pose)):
            for index, canvas in enumerate(canvases):
                path = os.path.join(out, "%s_%s%d.png" % (stem, facing, index))
                write(path, canvas.rows(shade(canvas)), written)
    for facing in FACINGS:
        write(os.path.join(out, "bird-shadow_%s0.png" % facing), shadow_rows(), written)
    art_files.write_preview(written, preview, "4x", "300%")


if __name__ == "__main__":
    main(sys.argv[1:])
