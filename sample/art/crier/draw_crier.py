#!/usr/bin/env python3
"""Draws the town crier's sprite frames as PNG files beside this script.

She is built and shaded as the heroine is (sample/art/quessa/draw_quessa.py,
whose shapes, canvas and PNG writer this script uses): a long scarlet coat
with gold trim down to her boots, a tricorn hat over grey hair, and a brass
hand bell raised in one hand. Each facing has two idle frames, the bell
swung one way and then the other, with a breath between them.

Every frame is the 32 by 64 frame whose bottom row holds the feet.
Left-facing frames are the right-facing ones mirrored.

Usage: draw_crier.py [OUTPUT_DIR] [--preview SHEET.png]
The PNG files are committed; the build only packs them.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import art_files  # noqa: E402  (the art folder's shared writer)
import figure_kit  # noqa: E402  (the heroine's shapes and shading)

kit = figure_kit.load()
Canvas, capsule, disc, ellipse, polygon = kit.Canvas, kit.capsule, kit.disc, kit.ellipse, kit.polygon
FRAME_W, FRAME_H = kit.FRAME_W, kit.FRAME_H

# Her materials, shaded by the kit's canvas: base, light, shade.
MATERIALS = {
    "coat": ((170, 34, 44), (206, 68, 72), (118, 22, 32)),
    "lapel": ((236, 196, 84), (252, 228, 140), (186, 142, 48)),
    "hat": ((46, 56, 96), (70, 82, 128), (30, 36, 66)),
    "greyhair": ((196, 196, 204), (226, 226, 232), (150, 150, 162)),
    "bell": ((214, 168, 54), (248, 218, 120), (158, 112, 30)),
    "handle": ((110, 70, 40), (140, 96, 58), (80, 50, 28)),
    "stockings": ((232, 228, 214), (248, 246, 236), (190, 186, 172)),
}
figure_kit.add_materials(kit, MATERIALS)
EYE = kit.EYE
MOUTH = kit.MOUTH
BUTTON = (252, 232, 150)

FACINGS = ["down", "right", "up", "left"]


def draw_legs(canvas, view, breath):
    """Boots and a hand of stocking below the hem."""
    if view == "side":
        feet = [(17.5, 59.5, "_far"), (14.5, 59.5, "")]
    else:
        feet = [(13.0, 59.5, ""), (19.0, 59.5, "")]
    for x, y, far in feet:
        part = canvas.paint(capsule((x, 52.0), (x, y - 1.5), 1.9), "stockings" + far)
        boot = capsule((x, 56.0), (x, y - 0.5), 2.1)
        canvas.paint(boot, "boots" + far, part)
        toe = 1.6 if view == "side" else 0.0
        canvas.paint(ellipse(x + toe, y + 0.6, 3.0 if view == "side" else 2.4, 1.5),
                     "boots" + far, part)


def draw_coat(canvas, view, breath):
    """The long coat from the shoulders to below the knees, flaring at the hem."""
    neck_y = 27.0 + breath
    half = 6.8 if view != "side" else 4.8
    hem_half = 8.6 if view != "side" else 6.6
    hem_x = 16.0 if view != "side" else 15.0
    outline = [(16.0 - half, neck_y), (16.0 + half, neck_y), (16.0 + half - 0.5, 40.0),
               (hem_x + hem_half, 54.5), (hem_x - hem_half, 54.5), (16.0 - half + 0.5, 40.0)]
    part = canvas.paint(polygon(outline), "coat")
    pixels = {p for p, owner in canvas.part.items() if owner == part}
    bottom = max(p[1] for p in pixels)
    canvas.recolour({p for p in pixels if p[1] >= bottom - 1}, "lapel")
    if view == "front":
        # The gold edges of the opening and a row of buttons beside it.
        canvas.recolour({p for p in pixels if p[0] in (15, 16) and p[1] > neck_y + 1}, "lapel")
        canvas.dot([(13, int(neck_y) + 6 + 5 * n) for n in range(4)], BUTTON)
    elif view == "side":
        canvas.recolour({p for p in pixels if p[0] == max(q[0] for q in pixels if q[1] == p[1])
                         and p[1] > neck_y + 2}, "lapel")
    else:
        # The seam and the vent up the back.
        canvas.recolour({p for p in pixels if p[0] == 16 and p[1] > 44}, "coat_far")
    return part


def draw_head(canvas, view, breath):
    hx, hy = (16.5 if view == "side" else 16.0), 19.5 + breath
    part = canvas.paint(capsule((hx, hy + 4), (16.0, 26.0 + breath), 1.7), "neck")
    head = disc(hx, hy, 6.0)
    canvas.paint(head, "skin", part)
    # Grey hair below the hat: at the back of the head, and a bun at the nape.
    if view == "back":
        hair = {p for p in head if p[1] + 0.5 > hy - 4}
        hair |= disc(hx, hy + 5.0, 2.6)
    elif view == "side":
        hair = {p for p in head if p[0] + 0.5 < hx - 1.0 and p[1] + 0.5 > hy - 4}
        hair |= disc(hx - 5.0, hy + 4.0, 2.4)
    else:
        hair = {p for p in head if abs(p[0] + 0.5 - hx) > 4.0 and p[1] + 0.5 < hy + 3}
    canvas.paint(hair, "greyhair", part)
    return hx, hy


def draw_hat(canvas, view, hx, hy):
    """A tricorn: a wide brim turned up at the sides, a low crown, a gold edge."""
    brim_y = hy - 4.5
    if view == "side":
        brim = polygon([(hx - 8.0, brim_y - 2.5), (hx + 8.0, brim_y - 1.0), (hx + 7.0, brim_y + 1.4),
                        (hx - 7.0, brim_y + 1.2)])
    else:
        brim = polygon([(hx - 9.0, brim_y - 3.0), (hx, brim_y - 0.6), (hx + 9.0, brim_y - 3.0),
                        (hx + 8.0, brim_y + 1.3), (hx - 8.0, brim_y + 1.3)])
    crown = ellipse(hx, brim_y - 3.0, 5.2, 3.6)
    part = canvas.paint(crown, "hat")
    canvas.paint(brim, "hat", part)
    edge = {p for p in brim if p[1] == max(q[1] for q in brim if q[0] == p[0])}
    canvas.recolour(edge, "lapel")


def draw_face(canvas, view, hx, hy):
    ex, ey = int(hx), int(hy)
    if view == "front":
        eyes, mouth = [(ex - 3, ey), (ex + 2, ey)], [(ex - 1, ey + 3), (ex, ey + 3)]
    elif view == "side":
        eyes, mouth = [(ex + 3, ey)], [(ex + 4, ey + 3)]
    else:
        return
    canvas.dot([p for x, y in eyes for p in ((x, y), (x, y + 1))], EYE)
    # She is calling out the news.
    canvas.dot(mouth, MOUTH)


def draw_sleeve(canvas, shoulder, elbow, hand, far=""):
    part = canvas.paint(capsule(shoulder, elbow, 2.1, 1.9), "coat" + far)
    canvas.paint(capsule(elbow, hand, 1.9, 1.7), "coat" + far, part)
    cuff = capsule(kit.lerp(elbow, hand, 0.7), hand, 1.9)
    canvas.recolour(cuff, "lapel" + far)
    canvas.paint(disc(hand[0], hand[1], 1.7), "skin" + far, part)
    return part


def draw_bell(canvas, hand, swing):
    """The bell below the raised hand, its mouth tipped by the swing."""
    hx, hy = hand
    part = canvas.paint(capsule((hx, hy - 2.5), (hx, hy + 1.0), 0.9), "handle")
    top = (hx + swing * 0.6, hy + 2.0)
    mouth = (hx + swing * 1.6, hy + 6.5)
    cup = polygon([(top[0] - 1.6, top[1]), (top[0] + 1.6, top[1]), (mouth[0] + 3.0, mouth[1]),
                   (mouth[0] - 3.0, mouth[1])])
    canvas.paint(cup | disc(top[0], top[1], 1.7), "bell", part)
    canvas.paint(disc(mouth[0], mouth[1] + 0.8, 1.0), "handle", part)


def crier_frame(facing, frame):
    """Facing 0 down, 1 right, 2 up; frame 0 or 1 of her idle ringing."""
    view = {0: "front", 1: "side", 2: "back"}[facing]
    breath = 0.5 * frame
    swing = -1.0 if frame == 0 else 1.0
    canvas = Canvas()
    draw_legs(canvas, view, breath)
    if view == "side":
        # The far arm hangs behind the coat; the near one rings in front.
        draw_sleeve(canvas, (15.0, 30.0 + breath), (14.0, 36.0), (14.5, 41.0 + breath), "_far")
        draw_coat(canvas, view, breath)
        hx, hy = draw_head(canvas, view, breath)
        hand = (24.0, 23.0 + breath)
        draw_sleeve(canvas, (17.0, 30.0 + breath), (22.5, 31.5), hand)
        draw_bell(canvas, hand, swing)
    else:
        ringing_x = 6.5 if view == "front" else 25.5
        other_x = 25.5 if view == "front" else 6.5
        side = -1 if view == "front" else 1
        draw_coat(canvas, view, breath)
        hx, hy = draw_head(canvas, view, breath)
        draw_sleeve(canvas, (16.0 - side * 6.2, 29.5 + breath), (other_x, 36.0),
                    (other_x + side * 0.5, 41.5 + breath))
        hand = (ringing_x, 22.0 + breath)
        draw_sleeve(canvas, (16.0 + side * 6.2, 29.5 + breath), (ringing_x + side * 0.5, 32.0),
                    hand)
        draw_bell(canvas, hand, swing)
    draw_hat(canvas, view, hx, hy)
    draw_face(canvas, view, hx, hy)
    return canvas


def sequences():
    found = []
    for facing in range(4):
        frames = [crier_frame(1 if facing == 3 else facing, frame) for frame in range(2)]
        if facing == 3:
            frames = [canvas.mirrored() for canvas in frames]
        found.append((FACINGS[facing], frames))
    return found


def main(argv):
    out, preview = art_files.command_line(argv, __file__)
    written = []
    for name, canvases in sequences():
        for index, canvas in enumerate(canvases):
            path = os.path.join(out, "crier_%s%d.png" % (name, index))
            art_files.write_png(path, canvas.cut(0, 0, FRAME_W, FRAME_H))
            written.append(path)
    art_files.write_preview(written, preview, "8x", "400%")


if __name__ == "__main__":
    main(sys.argv[1:])
