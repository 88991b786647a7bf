#!/usr/bin/env python3
"""Draws the follower's light ball as PNG files beside this script.

The ball is a soft disc of pale light: a white-hot core fading through
pale blue to a darker rim, its radius breathing over the frames. Pixels
below half opacity are left out, so the packed sprite keeps only the ball.

lightball-stand: per facing (down, right, up, left) three pulsing frames,
  a small highlight shifted towards the facing; then "burst", four frames
  of the ball flaring into rays; then "glow", two frames of a faint halo,
  larger than the ball, drawn half-transparent beneath it.
lightball-walk: per facing four frames of the ball with a glowing trail
  behind it, away from the facing.

Usage: draw_lightball.py [OUTPUT_DIR]
The PNG files are committed; the build only packs them.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import art_files  # noqa: E402  (the art folder's shared writer)
from art_canvas import mix, rgba_rows  # noqa: E402

SIZE = 16
GLOW_SIZE = 24
FACINGS = ["down", "right", "up", "left"]
# The direction of each facing, in picture coordinates (y grows down).
AHEAD = {"down": (0, 1), "right": (1, 0), "up": (0, -1), "left": (-1, 0)}

CORE = (255, 255, 240)
LIGHT = (170, 220, 255)
RIM = (70, 120, 220)


def shade(distance, radius):
    """The colour of the ball at that distance from its centre."""
    t = distance / radius
    if t < 0.45:
        return mix(CORE, LIGHT, t / 0.45)
    return mix(LIGHT, RIM, (t - 0.45) / 0.55)


def blank(size):
    return [[None] * size for _ in range(size)]


def put(picture, x, y, colour):
    if 0 <= y < len(picture) and 0 <= x < len(picture[0]):
        picture[y][x] = colour


def ball(picture, cx, cy, radius, highlight=(0, 0)):
    size = len(picture)
    for y in range(size):
        for x in range(size):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if d <= radius:
                colour = shade(d, radius)
                hx, hy = cx + highlight[0], cy + highlight[1]
                if math.hypot(x + 0.5 - hx, y + 0.5 - hy) < radius * 0.3:
                    colour = CORE
                put(picture, x, y, colour)


def stand_frame(facing, frame):
    picture = blank(SIZE)
    radius = [5.0, 5.8, 6.5][frame]
    dx, dy = AHEAD[facing]
    ball(picture, SIZE / 2, SIZE / 2, radius, (dx * 1.5, dy * 1.5))
    return picture


def burst_frame(frame):
    picture = blank(SIZE)
    radius = [6.5, 5.0, 3.5, 2.0][frame]
    ball(picture, SIZE / 2, SIZE / 2, radius)
    reach = [3, 5, 7, 8][frame]
    for angle in range(0, 360, 45):
        ax, ay = math.cos(math.radians(angle)), math.sin(math.radians(angle))
        for step in range(int(radius), int(radius) + reach):
            put(picture, int(SIZE / 2 + ax * step), int(SIZE / 2 + ay * step),
                mix(CORE, LIGHT, step / (radius + reach)))
    return picture


def glow_frame(frame):
    picture = blank(GLOW_SIZE)
    radius = [10.0, 11.5][frame]
    centre = GLOW_SIZE / 2
    for y in range(GLOW_SIZE):
        for x in range(GLOW_SIZE):
            d = math.hypot(x + 0.5 - centre, y + 0.5 - centre)
            if d <= radius:
                put(picture, x, y, mix(LIGHT, RIM, d / radius))
    return picture


def walk_frame(facing, frame):
    picture = blank(SIZE)
    dx, dy = AHEAD[facing]
    cx, cy = SIZE / 2 + dx * 2, SIZE / 2 + dy * 2
    # The trail: fading sparks behind the ball, shifting with the frame.
    for n in range(1, 5):
        distance = 3 + n * 1.5 + (frame % 2) * 0.5
        tx, ty = cx - dx * distance, cy - dy * distance
        wobble = math.sin((frame + n) * math.pi / 2)
        tx += dy * wobble
        ty += dx * wobble
        ball(picture, tx, ty, max(1.0, 3.0 - n * 0.5))
    ball(picture, cx, cy, [5.0, 5.5, 6.0, 5.5][frame], (dx * 1.5, dy * 1.5))
    return picture


def main(argv):
    out, _ = art_files.command_line(argv[1:], __file__)
    pictures = {}
    for facing in FACINGS:
        for frame in range(3):
            pictures["lightball-stand_%s%d" % (facing, frame)] = stand_frame(facing, frame)
        for frame in range(4):
            pictures["lightball-walk_%s%d" % (facing, frame)] = walk_frame(facing, frame)
    for frame in range(4):
        pictures["lightball-stand_burst%d" % frame] = burst_frame(frame)
    for frame in range(2):
        pictures["lightball-stand_glow%d" % frame] = glow_frame(frame)
    for name, picture in pictures.items():
        art_files.write_png(os.path.join(out, name + ".png"), rgba_rows(picture))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
