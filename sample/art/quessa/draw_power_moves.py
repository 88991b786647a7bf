#!/usr/bin/env python3
"""Draws the heroine's two power moves as PNG files beside this script, in
her figure, build and palette (draw_quessa.py).

While a move lasts the game draws its picture 15 pixels left of and 11
pixels above her 32 by 64 frame, so each picture is 62 by 75, centred on
her feet like her other large pictures.

quessa1-2punch, the power blow: one sequence per facing (down, right, up,
left), five frames: the guard, a jab with the lead hand, the guard, a
lunging cross with the rear hand that lands with a burst, the guard.
quessa-specialmove01, the ululating attack: four stages of four facings
(sequence = facing + 4 x stage), four frames each: she gathers her breath;
she spins with her arms flung out; she cries out, patting her mouth, as
sound waves roll from her; she strikes with both palms and a burst.

Usage: draw_power_moves.py [OUTPUT_DIR] [--preview SHEET.png]
The PNG files are committed; the build only packs them.
"""

import math
import os
import sys

import draw_quessa as q

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import art_files  # noqa: E402  (the art folder's shared writer)

# Where the moves put her picture's corner against the frame.
MOVE_OFFSET = (-15, -11)

q.PALETTE.update({"wave": ((200, 236, 255), (250, 252, 255), (120, 190, 240))})

# The sound waves' radii, clear of her head and inside her picture.
FIRST_WAVE, LAST_WAVE = 9.0, 25.0
# Her mouth by view, in frame coordinates, where the cry comes from.
MOUTH = {"front": (15.5, 23.0), "side": (21.0, 23.0), "back": (16.0, 20.0)}


def view_of(facing):
    return {0: "front", 1: "side", 2: "back"}[facing]


# --- Extras -------------------------------------------------------------------


def burst(x, y, size):
    """A star of rays where a blow lands, larger than an ordinary impact."""
    def draw(canvas):
        part = canvas.paint(q.disc(x, y, size * 0.35), "spark")
        for ray in range(8):
            angle = math.radians(ray * 45.0 + 22.5)
            reach = size if ray % 2 == 0 else size * 0.6
            canvas.paint(q.capsule((x, y), (x + reach * math.cos(angle),
                                            y + reach * math.sin(angle)), 0.8, 0.4),
                         "spark", part)
    return draw


def waves(x, y, radii, start, end):
    """Sound rolling out from (x, y): an arc at each radius."""
    def draw(canvas):
        for radius in radii:
            canvas.paint(q.ellipse_arc(x, y, radius, radius, 1.6, start, end), "wave")
    return draw


def swirl(frame):
    """The front half of a ring of wind about her waist, turning."""
    def draw(canvas):
        start = 10 + frame * 25
        canvas.paint(q.ellipse_arc(16.0, 38.0, 21.0, 6.0, 1.4, start, start + 110), "wave")
        canvas.paint(q.ellipse_arc(16.0, 30.0, 18.0, 5.0, 1.2, start + 60, start + 150), "wave")
    return draw


# --- Poses --------------------------------------------------------------------


def guard(facing):
    return q.fighting_pose(facing, q.guard_arms(facing))


def punch_arms(facing, lead):
    """One arm thrown out towards the facing, the other at the guard: the
    lead (the far arm in the side view, her left seen from the front) or the
    rear one."""
    far, near = q.guard_arms(facing)
    if facing == 1:
        tucked = ((16.5, 30.0), (14.0, 35.0), (17.5, 33.0))
        if lead:
            return [((16.5, 30.0), (22.5, 30.0), (29.5, 29.5)), near]
        return [tucked, ((15.5, 30.0), (24.0, 30.5), (32.5, 30.0))]
    if facing == 0:
        if lead:
            return [((10.3, 30.0), (9.5, 35.0), (12.5, 38.5)), near]
        return [far, ((21.7, 30.0), (22.5, 35.0), (19.5, 38.5))]
    if lead:
        return [((10.3, 30.0), (8.0, 23.0), (10.5, 14.0)), near]
    return [far, ((21.7, 30.0), (24.0, 23.0), (21.5, 14.0))]


def punch(facing, lead):
    """A blow landing: the pose and the fist and burst drawn over it."""
    pose = q.fighting_pose(facing, punch_arms(facing, lead))
    pose.mouth = True
    size = 4.5 if lead else 6.5
    if facing == 1:
        pose = q.lunging(pose, 1.0 if lead else 3.0)
        return pose, (burst(36.0 if lead else 38.5, 30.0, size),)
    if facing == 0:
        x = 12.5 if lead else 19.5
        return pose, (q.fist(x, 40.5), burst(x, 50.0, size))
    x = 10.5 if lead else 21.5
    return pose, (burst(x, 5.0, size),)


def punch_frames(facing):
    rest = (guard(facing), ())
    return [rest, punch(facing, True), rest, punch(facing, False), rest]


def flung_arms(facing):
    """Both arms stretched out level with the shoulders."""
    if facing == 1:
        return [((16.5, 30.0), (21.5, 30.0), (26.5, 29.0)),
                ((15.5, 30.0), (10.5, 30.0), (5.5, 29.0))]
    return [((10.3, 30.0), (5.0, 29.5), (0.0, 28.5)), ((21.7, 30.0), (27.0, 29.5), (32.0, 28.5))]


def crossed_arms(facing):
    """The arms folded before the chest, drawing breath."""
    if facing == 1:
        return [((16.5, 30.0), (20.0, 35.0), (17.0, 32.5)),
                ((15.5, 30.0), (19.0, 36.0), (16.0, 33.5))]
    return [((10.3, 30.0), (13.0, 36.0), (20.0, 33.0)), ((21.7, 30.0), (19.0, 36.0), (12.0, 33.0))]


def gather_frames(facing):
    low = q.crouched(q.fighting_pose(facing, crossed_arms(facing), 0), 3)
    lower = q.crouched(q.fighting_pose(facing, crossed_arms(facing), 0), 5)
    lower.eyes = "shut"
    rising = q.fighting_pose(facing, flung_arms(facing), 1)
    crying = q.fighting_pose(facing, flung_arms(facing), 0).moved(0, -1)
    crying.mouth = True
    x, y = MOUTH[view_of(facing)]
    return [(low, ()), (lower, ()), (rising, ()), (crying, cry_waves(facing, x, y, (FIRST_WAVE,)))]


def spin_frames(facing):
    """A whole turn, a quarter a frame, with the wind about her."""
    canvases = []
    for frame in range(4):
        view = (facing + frame) % 4
        pose = q.fighting_pose(1 if view == 3 else view, flung_arms(1 if view == 3 else view), 1)
        pose.mouth = True
        canvas = q.draw_figure(pose, (swirl(frame),))
        canvases.append(canvas.mirrored() if view == 3 else canvas)
    return canvases


def cry_waves(facing, x, y, radii):
    """Waves rolling towards the facing; from the front and behind they roll
    out on both sides of her head."""
    if facing == 1:
        return (waves(x, y, radii, 300, 60),)
    if facing == 2:
        return (waves(x, y - 4, radii, 210, 330),)
    return (waves(x, y, radii, 310, 40), waves(x, y, radii, 140, 230))


def hand_to_mouth(facing, arms, patting):
    """The near hand (the right seen from the front) at the mouth or just off it."""
    x, y = MOUTH[view_of(facing)]
    off = 0.0 if patting else 2.5
    if facing == 1:
        return [arms[0], ((15.5, 30.0), (21.0, 32.0), (x + 1.0 + off, y + 0.5))]
    if facing == 0:
        return [arms[0], ((21.7, 30.0), (23.0, 28.0), (x + 2.5 + off, y + 0.5))]
    # From behind, the hand shows beside her head.
    return [arms[0], ((21.7, 30.0), (25.5, 26.0), (x + 6.5 + off * 0.4, y + 2.0))]


def cry_frames(facing):
    frames = []
    x, y = MOUTH[view_of(facing)]
    for frame in range(4):
        arms = hand_to_mouth(facing, flung_arms(facing), frame % 2 == 0)
        pose = q.fighting_pose(facing, arms, 0)
        pose.mouth = True
        pose.eyes = "shut" if frame % 2 else "open"
        radii = [FIRST_WAVE + 5.0 * (frame + i) for i in range(3)
                 if FIRST_WAVE + 5.0 * (frame + i) <= LAST_WAVE]
        frames.append((pose, cry_waves(facing, x, y, radii)))
    return frames


def palms_arms(facing, reach):
    """Both hands pushed out towards the facing, `reach` pixels out."""
    if facing == 1:
        return [((16.5, 30.0), (20.0 + reach * 0.5, 31.0), (23.0 + reach, 30.0)),
                ((15.5, 30.0), (19.0 + reach * 0.5, 33.0), (22.0 + reach, 33.0))]
    if facing == 0:
        return [((10.3, 30.0), (10.0, 35.0), (13.0, 38.0 + reach * 0.2)),
                ((21.7, 30.0), (22.0, 35.0), (19.0, 38.0 + reach * 0.2))]
    return [((10.3, 30.0), (9.5, 24.0), (12.0, 16.0 - reach * 0.3)),
            ((21.7, 30.0), (22.5, 24.0), (20.0, 16.0 - reach * 0.3))]


def strike_burst(facing, size):
    if facing == 1:
        return burst(45.0 - size, 31.5, size)
    if facing == 0:
        return burst(16.0, 51.0, size)
    return burst(16.0, 3.0, size)


def blow_frames(facing):
    back = q.fighting_pose(facing, palms_arms(facing, -4.0), 3)
    strike = q.fighting_pose(facing, palms_arms(facing, 9.0), 2)
    strike.mouth = True
    if facing == 1:
        strike = q.lunging(strike, 3.0)
        back.lean = -1.0
    held = strike.moved(0, 0)
    held.mouth = False
    return [(back, ()), (strike, (strike_burst(facing, 9.0),)),
            (held, (strike_burst(facing, 5.0),)), (guard(facing), ())]


STAGES = [("gather", gather_frames), ("spin", spin_frames), ("cry", cry_frames),
          ("blow", blow_frames)]


def ululating_sets():
    """Four stages, each by facing: sequence facing + 4 x stage."""
    sequences = []
    for stage, frames in STAGES:
        sequences += [(stage + name, canvases) for name, canvases in q.by_facing(frames)]
    return sequences


SETS = [
    ("quessa1-2punch", lambda: q.by_facing(punch_frames)),
    ("quessa-specialmove01", ululating_sets),
]


def main(argv):
    out, preview = art_files.command_line(argv, __file__)
    width, height = q.picture_size(MOVE_OFFSET)
    written = []
    for stem, make in SETS:
        for name, canvases in make():
            for index, canvas in enumerate(canvases):
                path = os.path.join(out, "%s_%s%d.png" % (stem, name, index))
                art_files.write_png(path, canvas.cut(MOVE_OFFSET[0], MOVE_OFFSET[1], width,
                                                     height))
                written.append(path)
    art_files.write_preview(written, preview, "10x", "200%")


if __name__ == "__main__":
    main(sys.argv[1:])
