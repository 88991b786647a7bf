#!/usr/bin/env python3
"""Draws the heroine's weapon sprites, "quessa-weapon", as PNG files beside
this script.

The game draws these over her stance and attack pictures: the item's
sequence (2 the spear, 5 the shuriken), a frame and a place given by her
weapon tables against her picture's corner. Each weapon is drawn here so
that, put where its table entry puts it, it lies in the hands of the pose
that draw_quessa.py draws: the hands are taken from those poses.

Sequences 0, 1, 3 and 4 belong to no weapon of the sample; each holds one
plain frame, a short staff, so that the set is regular. The spear's frames
that no entry names hold the same staff.

The files are named "quessa-weapon_<sequence><frame>.png", the sequences
plain0, plain1, spear, plain3, plain4 and shuriken in that order.

Usage: draw_weapon.py [OUTPUT_DIR]
The PNG files are committed; the build only packs them.
"""

import math
import os
import sys

import draw_quessa as q

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import art_files  # noqa: E402  (the art folder's shared writer)

SIZE = 64
SPEAR_FRAMES = 16
SHURIKEN_FRAMES = 2
PLAIN_SEQUENCES = (0, 1, 3, 4)
SPEAR, SHURIKEN = 2, 5

q.PALETTE.update({
    "wood": ((150, 104, 60), (186, 138, 86), (108, 72, 40)),
    "bronze": ((204, 150, 70), (240, 200, 120), (150, 100, 40)),
    "steel": ((168, 176, 190), (226, 232, 240), (110, 116, 132)),
})

# Where her weapon animations put her picture's corner against the frame.
SPEAR_OFFSET = (-32, -16)
STAND_OFFSET = (0, 0)

# The spear's frames: the pose whose hands hold it (stance or attack, by
# facing), the table's dx and dy for the pose's first frame, and the way the
# point goes.
SPEAR_POSES = {
    6: ("stance", 0, (23, 21), "up"),
    5: ("stance", 1, (21, 24), "right"),
    15: ("stance", 2, (6, 11), "up"),
    11: ("stance", 3, (11, 24), "left"),
    8: ("attack", 0, (23, 36), "down"),
    4: ("attack", 1, (38, 22), "right"),
    0: ("attack", 2, (6, 3), "up"),
    12: ("attack", 3, (-6, 22), "left"),
}
# The shuriken's frames: where the hand that throws it is, in the weapon
# picture, for the stances that show it (down and the sides frame 0, up 1).
SHURIKEN_CENTRES = {0: (15.5, 32.0), 1: (18.0, 19.5)}


def hands(kind, facing):
    """Her two hands in the first frame of the pose, in frame coordinates."""
    make = q.spear_stance_frames if kind == "stance" else q.spear_attack_frames
    pose = make(1 if facing == 3 else facing)[0][0]
    found = [arm[2] for arm in pose.arms]
    if facing == 3:
        found = [q.mirror_x(p) for p in found]
    return found


def pointing(first, second, way):
    """The two hands ordered (back hand, front hand) for the point's way."""
    key = {"up": lambda p: -p[1], "down": lambda p: p[1], "right": lambda p: p[0],
           "left": lambda p: -p[0]}[way]
    return sorted([first, second], key=key)


def inside(p):
    return 3 <= p[0] <= SIZE - 4 and 3 <= p[1] <= SIZE - 4


def spear(canvas, back, front, point=22.0, butt=14.0):
    """A wooden shaft through both hands, a bronze head beyond the front hand;
    both ends drawn in as far as the picture needs."""
    dx, dy = front[0] - back[0], front[1] - back[1]
    length = math.hypot(dx, dy) or 1.0
    ux, uy = dx / length, dy / length
    while point > 4 and not inside((front[0] + ux * point, front[1] + uy * point)):
        point -= 1
    while butt > 2 and not inside((back[0] - ux * butt, back[1] - uy * butt)):
        butt -= 1
    tip = (front[0] + ux * point, front[1] + uy * point)
    neck = (front[0] + ux * (point - 6), front[1] + uy * (point - 6))
    end = (back[0] - ux * butt, back[1] - uy * butt)
    canvas.paint(q.capsule(end, neck, 0.9), "wood")
    side = (-uy * 2.2, ux * 2.2)
    canvas.paint(q.polygon([tip, (neck[0] + side[0], neck[1] + side[1]),
                            (neck[0] - side[0], neck[1] - side[1])]), "bronze")


def staff(canvas):
    canvas.paint(q.capsule((SIZE / 2, 20), (SIZE / 2, 44), 0.9), "wood")


def shuriken(canvas, centre):
    """A four-pointed steel star with a hole in its middle."""
    x, y = centre
    points = []
    for i in range(8):
        angle = math.pi / 4 * i
        r = 4.2 if i % 2 == 0 else 1.6
        points.append((x + r * math.cos(angle), y + r * math.sin(angle)))
    canvas.paint(q.polygon(points), "steel")
    canvas.dot({(math.floor(x), math.floor(y))}, q.OUTLINE)


def spear_frame(frame):
    canvas = q.Canvas()
    if frame not in SPEAR_POSES:
        staff(canvas)
        return canvas
    kind, facing, (dx, dy), way = SPEAR_POSES[frame]
    corner = (SPEAR_OFFSET[0] + dx, SPEAR_OFFSET[1] + dy)
    held = [(x - corner[0], y - corner[1]) for x, y in hands(kind, facing)]
    spear(canvas, *pointing(held[0], held[1], way))
    return canvas


def name_of(sequence):
    return {SPEAR: "spear", SHURIKEN: "shuriken"}.get(sequence, "plain%d" % sequence)


def sequences():
    """(name, [canvases]) for every sequence of the set, in order."""
    result = []
    for sequence in range(SHURIKEN + 1):
        if sequence == SPEAR:
            frames = [spear_frame(frame) for frame in range(SPEAR_FRAMES)]
        elif sequence == SHURIKEN:
            frames = []
            for frame in range(SHURIKEN_FRAMES):
                canvas = q.Canvas()
                shuriken(canvas, SHURIKEN_CENTRES[frame])
                frames.append(canvas)
        else:
            canvas = q.Canvas()
            staff(canvas)
            frames = [canvas]
        result.append((name_of(sequence), frames))
    return result


def main(argv):
    out, _ = art_files.command_line(argv, __file__)
    for name, frames in sequences():
        for index, canvas in enumerate(frames):
            path = os.path.join(out, "quessa-weapon_%s%d.png" % (name, index))
            art_files.write_png(path, canvas.cut(0, 0, SIZE, SIZE))


if __name__ == "__main__":
    main(sys.argv[1:])
