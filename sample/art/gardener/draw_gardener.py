#!/usr/bin/env python3
"""Draws the garden's gardener as PNG files beside this script.

He stands and walks in the heroine's poses (sample/art/quessa/draw_quessa.py,
whose joints, shapes, canvas and shading this script uses), but is dressed
for the beds: green dungarees over a cream shirt with rolled sleeves, brown
trousers and boots, a wide straw hat with a red band, and a white beard.

Sets: "gardener-stand" (one frame per facing) and "gardener-walk" (four
frames per facing: a stride, passing, the other stride, passing), facings in
the order down, right, up, left. Every frame is the 32 by 64 frame whose
bottom row holds the feet; left-facing frames are the right-facing ones
mirrored.

Usage: draw_gardener.py [OUTPUT_DIR] [--preview SHEET.png]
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

# His materials, shaded by the kit's canvas: base, light, shade.
MATERIALS = {
    "dungarees": ((66, 122, 58), (96, 156, 82), (44, 86, 40)),
    "shirt": ((226, 212, 168), (244, 234, 200), (186, 170, 128)),
    "trousers": ((112, 84, 54), (140, 108, 72), (82, 60, 38)),
    "gboots": ((74, 50, 32), (100, 70, 46), (52, 34, 22)),
    "straw": ((224, 192, 112), (246, 222, 150), (180, 148, 76)),
    "band": ((164, 48, 40), (196, 80, 64), (120, 32, 28)),
    "beard": ((214, 212, 204), (240, 238, 232), (170, 168, 160)),
}
figure_kit.add_materials(kit, MATERIALS)
EYE = kit.EYE
BUCKLE = (236, 212, 120)

FACINGS = ["down", "right", "up", "left"]


def draw_leg(canvas, leg, side_view, far=""):
    hip, knee, foot = leg
    part = canvas.paint(capsule(hip, knee, 2.4, 2.2), "trousers" + far)
    shin = capsule(knee, foot, 2.2, 2.0)
    canvas.paint(shin, "trousers" + far, part)
    boot = {p for p in shin if p[1] + 0.5 > foot[1] - 3.5}
    canvas.recolour(boot, "gboots" + far)
    if side_view:
        canvas.paint(ellipse(foot[0] + 1.5, foot[1] + 0.6, 3.4, 1.6), "gboots" + far, part)
    else:
        canvas.paint(ellipse(foot[0], foot[1] + 0.8, 2.6, 1.5), "gboots" + far, part)


def draw_arm(canvas, arm, far=""):
    """A shirt sleeve rolled to the elbow, a bare forearm and hand."""
    shoulder, elbow, hand = arm
    part = canvas.paint(capsule(shoulder, elbow, 2.1, 1.9), "shirt" + far)
    canvas.paint(capsule(elbow, hand, 1.6, 1.5), "skin" + far, part)
    canvas.paint(disc(hand[0], hand[1], 1.8), "skin" + far, part)


def draw_body(canvas, pose):
    """The shirt from the shoulders, the dungarees from the chest to the hips."""
    (nx, ny), (hx, hy) = pose.neck, pose.hip
    side = pose.view == "side"
    half = 4.6 if side else 6.6
    hem_half = half + 1.0
    shirt = polygon([(nx - half, ny), (nx + half, ny), (hx + hem_half, hy + 2.5),
                     (hx - hem_half, hy + 2.5)])
    part = canvas.paint(shirt, "shirt")
    bib_top = ny + 4.0
    bib = {p for p in shirt if p[1] + 0.5 > bib_top and
           (p[1] + 0.5 > ny + 10.0 or abs(p[0] + 0.5 - nx) < half - 2.0)}
    canvas.recolour(bib, "dungarees")
    if pose.view == "front":
        # The straps' buckles at the top of the bib.
        top = int(bib_top) + 1
        canvas.dot([(int(nx) - 4, top), (int(nx) + 3, top)], BUCKLE)
    elif pose.view == "back":
        # The straps crossing the shirt's back.
        cross = {p for p in shirt if ny < p[1] + 0.5 < bib_top + 6.0 and
                 abs(abs(p[0] + 0.5 - nx) - (p[1] + 0.5 - ny) * 0.5) < 1.0}
        canvas.recolour(cross, "dungarees")
    return part


def draw_head(canvas, pose):
    hx, hy = pose.head
    nx, ny = pose.neck
    part = canvas.paint(capsule((hx, hy + 4), (nx, ny - 1.8), 1.7), "neck")
    head = disc(hx, hy, 6.2)
    canvas.paint(head, "skin", part)
    if pose.view == "front":
        beard = {p for p in head if p[1] + 0.5 > hy + 3.0 and abs(p[0] + 0.5 - hx) < 4.5}
        beard |= ellipse(hx, hy + 5.5, 3.6, 2.6)
        # A grey fringe at the temples below the brim.
        beard |= {p for p in head if abs(p[0] + 0.5 - hx) > 4.6 and p[1] + 0.5 < hy + 2.0}
    elif pose.view == "side":
        beard = {p for p in head if p[1] + 0.5 > hy + 3.0 and p[0] + 0.5 > hx - 1.0}
        beard |= ellipse(hx + 2.5, hy + 5.5, 2.8, 2.4)
        beard |= {p for p in head if p[0] + 0.5 < hx - 2.5 and p[1] + 0.5 > hy - 3.0}
    else:
        beard = {p for p in head if p[1] + 0.5 > hy - 3.0}
    canvas.paint(beard, "beard", part)


def draw_hat(canvas, pose):
    """A wide straw brim and a round crown with a red band."""
    hx, hy = pose.head
    brim_y = hy - 4.8
    brim = ellipse(hx, brim_y, 10.5 if pose.view != "side" else 9.5, 2.4)
    crown = ellipse(hx, brim_y - 2.8, 5.6, 3.6)
    part = canvas.paint(crown, "straw")
    canvas.paint(brim, "straw", part)
    band = {p for p in crown if brim_y - 2.2 < p[1] + 0.5 < brim_y - 0.4}
    canvas.recolour(band, "band")


def draw_face(canvas, pose):
    hx, hy = pose.head
    ex, ey = int(hx), int(hy)
    if pose.view == "front":
        canvas.dot([(ex - 3, ey), (ex + 2, ey), (ex - 3, ey + 1), (ex + 2, ey + 1)], EYE)
    elif pose.view == "side":
        canvas.dot([(ex + 3, ey), (ex + 3, ey + 1)], EYE)


def draw_gardener(pose):
    canvas = Canvas()
    if pose.view == "side":
        draw_leg(canvas, pose.legs[0], True, "_far")
        draw_leg(canvas, pose.legs[1], True)
        draw_arm(canvas, pose.arms[0], "_far")
        draw_body(canvas, pose)
        draw_head(canvas, pose)
        draw_arm(canvas, pose.arms[1])
    else:
        for leg in pose.legs:
            draw_leg(canvas, leg, False)
        draw_body(canvas, pose)
        for arm in pose.arms:
            draw_arm(canvas, arm)
        draw_head(canvas, pose)
    draw_hat(canvas, pose)
    draw_face(canvas, pose)
    return canvas


def by_facing(poses):
    """Four sequences by facing; `poses(facing)` gives the poses of facing 0,
    1 or 2, and left is right mirrored."""
    sequences = []
    for facing in range(4):
        canvases = [draw_gardener(pose) for pose in poses(1 if facing == 3 else facing)]
        if facing == 3:
            canvases = [canvas.mirrored() for canvas in canvases]
        sequences.append((FACINGS[facing], canvases))
    return sequences


def sets():
    return [
        ("gardener-stand", by_facing(lambda facing: [kit.base_pose(facing)])),
        ("gardener-walk", by_facing(lambda facing: [kit.walk_pose(facing, frame)
                                                    for frame in range(4)])),
    ]


def main(argv):
    out, preview = art_files.command_line(argv, __file__)
    written = []
    for stem, sequences in sets():
        for name, canvases in sequences:
            for index, canvas in enumerate(canvases):
                path = os.path.join(out, "%s_%s%d.png" % (stem, name, index))
                art_files.write_png(path, canvas.cut(0, 0, FRAME_W, FRAME_H))
                written.append(path)
    art_files.write_preview(written, preview, "5x", "400%")


if __name__ == "__main__":
    main(sys.argv[1:])
