#!/usr/bin/env python3
"""Draws the sample game's two monsters, the ooze and the hornet, as PNG
files beside this script.

Every frame is 32 by 32 and is drawn at the monster's position, its top left
corner; the monster's 10-pixel body box is the square at the frame's centre,
so each body sits over the middle of its frame. Sets with facings list them
down, right, up, left; left-facing frames are the right-facing ones mirrored.

ooze, a green slime on its own shadow:
  ooze-stand   2 frames per facing, a slow wobble;
  ooze-walk    4 frames per facing, squash and stretch;
  ooze-attack  3 frames per facing, a lunge: drawn back, thrown forward
               with its mouth open, settling;
  ooze-hit     2 frames per facing, flattened with its eyes shut, the first
               flashing white;
  ooze-death   one sequence, "melt", of 6 frames: it sinks into a puddle
               that spreads and fades away.
hornet, a big striped hornet hovering over a small shadow, its wings a
crisp pair in one place and a blur in the other, the two swapping from
frame to frame:
  hornet-stand   2 frames per facing, hovering;
  hornet-walk    4 frames per facing, flying on, nose down, bobbing;
  hornet-attack  3 frames per facing, the sting thrust: drawn back, the
                 abdomen curled forward with the sting out, recovering;
  hornet-hit     2 frames per facing, knocked back, the first flashing white;
  hornet-death   one sequence, "fall", of 6 frames: it tips over, falls to
                 the ground onto its back and curls up, fading at the end.

Every picture is RGBA; fully transparent pixels are the sprites' clear
colour, and no drawn pixel is black.

Usage: draw_monsters.py [OUTPUT_DIR] [--preview SHEET.png]
The PNG files are committed; the build only packs them.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import art_files  # noqa: E402  (the art folder's shared writer)
import art_canvas  # noqa: E402

SIZE = 32
FACINGS = ("down", "right", "up", "left")
# The way each facing looks, in picture coordinates (y grows downwards).
HEADINGS = {"down": (0, 1), "right": (1, 0), "up": (0, -1), "left": (-1, 0)}
# Ordered dither thresholds: a fading picture keeps the pixels below its level.
BAYER = ((0, 8, 2, 10), (12, 4, 14, 6), (3, 11, 1, 9), (15, 7, 13, 5))
WHITE = (255, 255, 255)


# --- Shapes: tests of a point in a figure's own coordinates ----------------


def ellipse(cx, cy, rx, ry, angle=0.0):
    c, s = math.cos(angle), math.sin(angle)

    def inside(x, y):
        dx, dy = x - cx, y - cy
        u, v = dx * c + dy * s, -dx * s + dy * c
        return (u / rx) ** 2 + (v / ry) ** 2 <= 1.0

    return inside


def capsule(p, q, r):
    """The points within r of the segment from p to q."""
    length2 = (q[0] - p[0]) ** 2 + (q[1] - p[1]) ** 2 or 1e-9

    def inside(x, y):
        t = ((x - p[0]) * (q[0] - p[0]) + (y - p[1]) * (q[1] - p[1])) / length2
        t = max(0.0, min(1.0, t))
        return math.hypot(x - p[0] - t * (q[0] - p[0]), y - p[1] - t * (q[1] - p[1])) <= r

    return inside


def both(a, b):
    return lambda x, y: a(x, y) and b(x, y)


def checker(x, y):
    return (x + y) % 2 == 0


class Figure:
    """Pixels of a picture, each of a material. Shapes are given in the
    figure's own coordinates, scaled by `scale` and turned by `turn` radians
    about `pivot`, then moved by `offset`; later shapes cover earlier ones."""

    def __init__(self, turn=0.0, pivot=(16.0, 16.0), offset=(0.0, 0.0), scale=1.0):
        self.cells = {}
        self.cos, self.sin = math.cos(-turn) / scale, math.sin(-turn) / scale
        self.pivot, self.offset = pivot, offset

    def local(self, x, y):
        dx, dy = x - self.offset[0] - self.pivot[0], y - self.offset[1] - self.pivot[1]
        return (self.pivot[0] + dx * self.cos - dy * self.sin,
                self.pivot[1] + dx * self.sin + dy * self.cos)

    def paint(self, shape, material, pattern=None):
        for y in range(SIZE):
            for x in range(SIZE):
                if (pattern is None or pattern(x, y)) and shape(*self.local(x + 0.5, y + 0.5)):
                    self.cells[(x, y)] = material


class Look:
    """A monster's colours: each material's (base, light, shade), the outline
    drawn around its solid materials, and the loose materials (shadows,
    blurs) that are neither shaded nor outlined."""

    def __init__(self, materials, outline, loose):
        self.materials, self.outline, self.loose = materials, outline, loose

    def render(self, figure, flash=0.0, keep=1.0, mirror=False):
        """The figure's picture: edges lit on the upper left and shaded on the
        lower right, outlined; `flash` of the way to white; dithered down to
        `keep` of its pixels; mirrored left to right when asked."""
        cells = figure.cells
        solid = {p for p, m in cells.items() if m not in self.loose}
        colours = {}
        for (x, y), material in cells.items():
            base, light, shade = self.materials[material]
            if material in self.loose:
                colours[(x, y)] = base
            elif (x - 1, y) not in solid or (x, y - 1) not in solid:
                colours[(x, y)] = light
            elif (x + 1, y) not in solid or (x, y + 1) not in solid:
                colours[(x, y)] = shade
            else:
                colours[(x, y)] = base
        for x, y in solid:
            for n in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
                if 0 <= n[0] < SIZE and 0 <= n[1] < SIZE and n not in solid:
                    colours[n] = self.outline
        canvas = art_canvas.Canvas(SIZE, SIZE)
        for (x, y), colour in colours.items():
            if BAYER[y % 4][x % 4] < keep * 16:
                canvas.put(SIZE - 1 - x if mirror else x, y, art_canvas.mix(colour, WHITE, flash))
        return canvas


def by_facing(draw, count):
    """Sequences of `count` frames for down, right, up and left, each frame
    draw(facing, frame)."""
    for facing in FACINGS:
        yield facing, [draw(facing, frame) for frame in range(count)]


# --- Ooze -----------------------------------------------------------------

OOZE = Look({
    "slime": ((86, 184, 70), (150, 226, 112), (48, 126, 52)),
    "core": ((64, 156, 58), (86, 184, 70), (48, 126, 52)),
    "gloss": ((222, 252, 204), (222, 252, 204), (222, 252, 204)),
    "bubble": ((168, 234, 136), (168, 234, 136), (168, 234, 136)),
    "eye": ((244, 250, 236), (255, 255, 255), (204, 222, 198)),
    "pupil": ((26, 48, 32), (26, 48, 32), (26, 48, 32)),
    "mouth": ((34, 72, 40), (34, 72, 40), (34, 72, 40)),
    "shadow": ((42, 76, 40),) * 3,
}, outline=(26, 66, 34), loose={"shadow"})
OOZE_FOOT = 25.0  # the row the slime rests on


class Slime:
    """One pose of the slime: `width` its half width at the foot, `height`
    its height, `lean` how far its top leans toward a side view's facing,
    `shift` its move from the middle of the frame (facing-relative, forward
    first), `eyes` "open", "shut", "droop" or None, `mouth` open or not."""

    def __init__(self, width, height, lean=0.0, shift=(0.0, 0.0), eyes="open", mouth=False,
                 bubbles=0):
        self.width, self.height, self.lean = width, height, lean
        self.shift, self.eyes, self.mouth, self.bubbles = shift, eyes, mouth, bubbles


def dome(cx, foot, width, height, lean):
    """A dome of half width `width` on row `foot`, rounded on top, its top
    leaning `lean` pixels right."""

    def inside(x, y):
        t = (foot - y) / height
        if t < -0.12 or t > 1.0:
            return False
        half = width * (1.0 - max(t, 0.0) ** 2.2) ** 0.5
        return abs(x - cx - lean * max(t, 0.0)) <= half + (0.6 if t < 0.15 else 0.0)

    return inside


def slime_frame(facing, pose, flash=0.0, keep=1.0):
    side = facing in ("right", "left")
    hx, hy = HEADINGS["right" if side else facing]
    forward, across = pose.shift
    cx = 16.0 + hx * forward + across
    foot = OOZE_FOOT + hy * forward
    width, height, lean = pose.width, pose.height, pose.lean if side else 0.0

    def at(t, along):
        """A point on the dome: `t` of the way up, `along` of its half width right."""
        return cx + lean * t + along * width, foot - t * height

    figure = Figure()
    figure.paint(ellipse(cx, foot + 0.8, width + 2.0, 2.6), "shadow")
    figure.paint(dome(cx, foot, width, height, lean), "slime")
    figure.paint(ellipse(*at(0.32, 0.05), width * 0.62, height * 0.26), "core")
    for n in range(2):
        bx, by = at(0.2 + 0.14 * ((pose.bubbles + n) % 3), (-0.35, 0.3)[n])
        figure.paint(ellipse(bx, by, 0.9, 0.9), "bubble")
    if facing != "up" or height < 6:
        figure.paint(ellipse(*at(0.78, -0.42), 2.0, 1.2, -0.6), "gloss")
    else:
        # Its back: a broad shine across the top.
        figure.paint(ellipse(*at(0.7, -0.1), width * 0.5, 1.4, -0.15), "gloss")
    if facing != "up":
        draw_ooze_face(figure, side, at, pose)
    return OOZE.render(figure, flash, keep, mirror=(facing == "left"))


def draw_ooze_face(figure, side, at, pose):
    eye_t = 0.56 if pose.eyes != "droop" else 0.42
    spots = (0.12, 0.56) if side else (-0.38, 0.38)
    for n, along in enumerate(spots):
        ex, ey = at(eye_t, along)
        far = side and n == 1
        if pose.eyes == "shut":
            # Screwed shut: a chevron each, pointing inwards.
            point = 1.3 if along < 0 else -1.3
            figure.paint(capsule((ex - point, ey - 1.3), (ex + point, ey), 0.5), "pupil")
            figure.paint(capsule((ex + point, ey), (ex - point, ey + 1.3), 0.5), "pupil")
        elif pose.eyes:
            ry = 2.9 if pose.eyes == "open" else 1.7
            figure.paint(ellipse(ex, ey, 1.7 if far else 2.4, ry), "eye")
            look = 0.7 if side else 0.0
            figure.paint(ellipse(ex + look, ey + ry * 0.3, 1.25, ry * 0.6), "pupil")
    if pose.mouth:
        mx, my = at(0.28, 0.58 if side else 0.0)
        figure.paint(ellipse(mx, my, 1.5 if side else 3.0, 1.6 if side else 2.0), "mouth")


def ooze_stand(facing, frame):
    return slime_frame(facing, (Slime(9.0, 15.0, bubbles=0), Slime(9.7, 14.0, bubbles=1))[frame])


def ooze_walk(facing, frame):
    poses = (Slime(10.6, 11.5, 0.0, bubbles=0), Slime(9.0, 15.0, 1.2, bubbles=1),
             Slime(7.8, 17.5, 2.4, bubbles=2), Slime(9.4, 14.0, 1.0, bubbles=3))
    return slime_frame(facing, poses[frame])


def ooze_attack(facing, frame):
    poses = (Slime(11.0, 11.0, -1.5, shift=(-1.5, 0.0), eyes="droop"),
             Slime(7.6, 17.0, 4.0, shift=(2.5, 0.0), mouth=True),
             Slime(9.2, 15.0, 1.5, shift=(1.5, 0.0), mouth=True, bubbles=1))
    return slime_frame(facing, poses[frame])


def ooze_hit(facing, frame):
    poses = (Slime(12.5, 8.5, shift=(-1.0, 0.0), eyes="shut"),
             Slime(11.0, 11.0, shift=(-0.5, 0.0), eyes="shut", bubbles=1))
    return slime_frame(facing, poses[frame], flash=(0.8, 0.0)[frame])


def ooze_death(frame):
    heights = (13.0, 9.5, 6.5, 4.5, 3.0, 2.2)
    widths = (10.0, 11.0, 12.0, 12.5, 13.0, 13.0)
    eyes = ("droop", "droop", "droop", None, None, None)
    keep = (1.0, 1.0, 0.9, 0.7, 0.45, 0.2)
    pose = Slime(widths[frame], heights[frame], eyes=eyes[frame], bubbles=frame)
    return slime_frame("down", pose, keep=keep[frame])


# --- Hornet ---------------------------------------------------------------

HORNET = Look({
    "yellow": ((234, 188, 44), (252, 224, 116), (176, 128, 26)),
    "band": ((78, 50, 30), (112, 78, 46), (52, 34, 22)),
    "thorax": ((128, 76, 36), (168, 110, 56), (88, 52, 26)),
    "head": ((226, 164, 46), (248, 200, 96), (170, 112, 30)),
    "eye": ((100, 36, 28), (150, 64, 48), (68, 24, 20)),
    "sting": ((60, 46, 38), (92, 72, 58), (44, 34, 28)),
    "leg": ((96, 64, 38), (96, 64, 38), (96, 64, 38)),
    "wing": ((206, 226, 240), (238, 246, 255), (166, 192, 214)),
    "blur": ((218, 232, 244),) * 3,
    "shadow": ((40, 70, 38),) * 3,
}, outline=(46, 30, 24), loose={"shadow", "blur"})
HORNET_SHADOW = (16.0, 28.6)  # the shadow's middle, on the ground
HOVER = 1.0  # how far below its shapes' place the hovering body is drawn
HORNET_SCALE = 0.88  # drawn a little smaller than its shapes, to keep clear of the frame's edges


class Flight:
    """One pose of the hornet: `bob` its height change (up negative), `wings`
    0 or 1 for which of the two wing places is crisp (the other a blur),
    `curl` 0 to 1 how far the abdomen is curled forward with the sting out,
    `turn` its nose-down tilt in radians, `shift` its move (facing-relative,
    forward first), `blur` whether the other wing place shows a blur."""

    def __init__(self, bob=0.0, wings=0, curl=0.0, turn=0.0, shift=(0.0, 0.0), blur=True):
        self.bob, self.wings, self.curl, self.turn = bob, wings, curl, turn
        self.shift, self.blur = shift, blur


def swept(a, b):
    """Wing places (an ellipse's middle, radii and angle) from place a to
    place b: the area a beating wing sweeps."""
    for step in range(5):
        t = step / 4.0
        yield tuple(a[i] + (b[i] - a[i]) * t for i in range(5))


def mirror_place(place, sign):
    """A wing place on the left (sign -1) or mirrored to the right (sign 1)."""
    cx, cy, rx, ry, angle = place
    return 16.0 + sign * (cx - 16.0), cy, rx, ry, -sign * angle


def hornet_side(figure, pose):
    """The hornet seen from its right, nose to the right."""
    wing_places = ((15.0, 6.6, 7.0, 2.5, -0.95), (11.2, 10.2, 7.5, 2.3, -0.22))
    if pose.blur:
        for place in swept(*wing_places):
            figure.paint(ellipse(*place), "blur", checker)
    figure.paint(ellipse(*wing_places[pose.wings]), "wing")
    for foot in ((13.0, 20.5), (16.8, 21.5), (20.6, 20.8)):
        figure.paint(capsule((foot[0] + 1.5, 16.0), foot, 0.6), "leg")
    # The abdomen swings on its waist from trailing back to curled forward.
    hinge = (14.0, 14.6)
    angle = math.radians(158.0 - 88.0 * pose.curl)
    axis = (math.cos(angle), math.sin(angle))

    def along(d):
        return hinge[0] + axis[0] * d, hinge[1] + axis[1] * d

    tip = along(13.2 + 3.0 * pose.curl)
    figure.paint(capsule(along(11.0), tip, 0.75), "sting")
    abdomen = ellipse(*along(6.2), 6.6, 4.3, angle)
    figure.paint(abdomen, "yellow")
    for d in (3.6, 6.6, 9.4):
        x, y = along(d)
        band = capsule((x - axis[1] * 6, y + axis[0] * 6), (x + axis[1] * 6, y - axis[0] * 6), 0.8)
        figure.paint(both(abdomen, band), "band")
    figure.paint(ellipse(17.6, 13.0, 4.3, 3.7), "thorax")
    figure.paint(ellipse(23.0, 12.4, 3.4, 3.7), "head")
    figure.paint(ellipse(24.0, 11.4, 1.6, 2.4, 0.2), "eye")
    figure.paint(capsule((25.4, 15.0), (26.8, 16.2), 0.6), "band")
    figure.paint(capsule((23.6, 9.0), (26.6, 5.2), 0.5), "band")


def hornet_front(figure, pose, back):
    """The hornet seen from the front (facing down) or from behind (facing up)."""
    near = 1.0 if back else -1.0  # where the abdomen lies: below (behind) or above
    wing_places = ((7.6, 8.6, 6.6, 2.4, 0.62), (7.2, 12.8, 6.6, 2.3, 0.08))
    for sign in (-1.0, 1.0):
        if pose.blur:
            for place in swept(*wing_places):
                figure.paint(ellipse(*mirror_place(place, sign)), "blur", checker)
        if not back:
            figure.paint(ellipse(*mirror_place(wing_places[pose.wings], sign)), "wing")
        for top, foot in (((13.6, 16.4), (11.6, 21.6)), ((14.8, 17.2), (14.2, 22.6))):
            figure.paint(capsule((16.0 + sign * (top[0] - 16.0), top[1]),
                                 (16.0 + sign * (foot[0] - 16.0), foot[1]), 0.6), "leg")
    # The abdomen shortens as it curls under, the sting coming out ahead.
    shrink = pose.curl * (0.5 if back else 1.0)
    abdomen_y = 14.0 + near * (5.2 - 2.4 * shrink)
    reach = 5.8 - 2.6 * shrink
    abdomen = ellipse(16.0, abdomen_y, 5.0, reach)
    if back and pose.curl <= 0.3:
        figure.paint(capsule((16.0, abdomen_y + reach - 1.0), (16.0, abdomen_y + reach + 2.2), 0.8),
                     "sting")
    figure.paint(abdomen, "yellow")
    for d in (-2.6, 0.4, 3.2):
        band_y = abdomen_y + near * d * reach / 5.8
        band = capsule((10.0, band_y), (22.0, band_y), 0.8)
        figure.paint(both(abdomen, band), "band")
    figure.paint(ellipse(16.0, 14.0, 4.0, 3.2), "thorax")
    head_y = 14.0 - near * (4.6 if back else 5.2)
    figure.paint(ellipse(16.0, head_y, 3.8 if back else 4.5, 3.4 if back else 3.9), "head")
    if back:
        for sign in (-1.0, 1.0):
            figure.paint(ellipse(16.0 + sign * 3.4, head_y + 0.4, 1.0, 1.8), "eye")
            figure.paint(capsule((16.0 + sign * 1.4, head_y - 3.0),
                                 (16.0 + sign * 3.6, head_y - 6.0), 0.5), "band")
        for sign in (-1.0, 1.0):
            figure.paint(ellipse(*mirror_place(wing_places[pose.wings], sign)), "wing")
    else:
        for sign in (-1.0, 1.0):
            figure.paint(ellipse(16.0 + sign * 3.1, head_y - 0.5, 1.3, 2.4, sign * 0.2), "eye")
            figure.paint(capsule((16.0 + sign * 1.4, head_y + 3.0),
                                 (16.0 + sign * 0.6, head_y + 4.4), 0.55), "band")
            figure.paint(capsule((16.0 + sign * 1.2, head_y - 3.0),
                                 (16.0 + sign * 4.2, head_y - 5.6), 0.5), "band")
    if pose.curl > 0.3:
        # The sting out past the head.
        start = head_y - near * 2.5
        reach = (1.5 + 2.5 * pose.curl) if back else (2.0 + 3.5 * pose.curl)
        figure.paint(capsule((16.0, start), (16.0, start - near * reach), 0.8), "sting")


def hornet_frame(facing, pose, flash=0.0, keep=1.0, ground=None):
    """One picture of the hornet: its shadow on the ground, the hornet over
    it. `ground` replaces the shadow's size when it lies close above it."""
    side = facing in ("right", "left")
    hx, hy = HEADINGS["right" if side else facing]
    forward, across = pose.shift
    offset = (hx * forward + across, HOVER + hy * forward + pose.bob)
    figure = Figure(turn=pose.turn, pivot=(16.0, 14.0), offset=offset, scale=HORNET_SCALE)
    shadow_rx, shadow_ry = ground or (5.5, 1.8)
    shadow = Figure()
    shadow.paint(ellipse(HORNET_SHADOW[0] + offset[0], HORNET_SHADOW[1], shadow_rx, shadow_ry),
                 "shadow")
    figure.cells = dict(shadow.cells)
    if side:
        hornet_side(figure, pose)
    else:
        hornet_front(figure, pose, back=(facing == "up"))
    return HORNET.render(figure, flash, keep, mirror=(facing == "left"))


def hornet_stand(facing, frame):
    return hornet_frame(facing, Flight(bob=(0.0, -1.0)[frame], wings=frame))


def hornet_walk(facing, frame):
    turn = 0.14 if facing in ("right", "left") else 0.0
    bobs = (0.0, -1.0, -1.5, -0.5)
    return hornet_frame(facing, Flight(bob=bobs[frame], wings=frame % 2, turn=turn))


def hornet_attack(facing, frame):
    side = facing in ("right", "left")
    poses = (Flight(bob=-1.0, wings=0, curl=0.0, turn=-0.2 if side else 0.0, shift=(-1.5, 0.0)),
             Flight(bob=0.0, wings=1, curl=1.0, turn=0.2 if side else 0.0,
                    shift=(2.5 if side else 1.5, 0.0)),
             Flight(bob=-0.5, wings=0, curl=0.45, shift=(1.0, 0.0)))
    return hornet_frame(facing, poses[frame])


def hornet_hit(facing, frame):
    side = facing in ("right", "left")
    poses = (Flight(bob=-1.0, wings=1, turn=-0.35 if side else 0.0, shift=(-2.5, 0.0), blur=False),
             Flight(bob=0.0, wings=0, turn=-0.15 if side else 0.0, shift=(-1.0, 0.0)))
    return hornet_frame(facing, poses[frame], flash=(0.8, 0.0)[frame])


def hornet_death(frame):
    # Tipping over, falling to the ground, on its back, curling up.
    turns = (-0.4, 0.9, 2.0, math.pi, math.pi, math.pi)
    drops = (0.0, 3.5, 7.0, 9.5, 9.5, 9.5)
    curls = (0.0, 0.1, 0.2, -0.25, 1.0, 1.0)
    grounds = ((5.5, 1.8), (6.0, 2.0), (7.0, 2.2), (8.0, 2.4), (7.0, 2.2), (7.0, 2.2))
    keep = (1.0, 1.0, 1.0, 1.0, 1.0, 0.5)
    pose = Flight(bob=drops[frame], wings=1, curl=curls[frame], turn=turns[frame],
                  blur=frame == 0)
    return hornet_frame("right", pose, keep=keep[frame], ground=grounds[frame])


# --- Sets -----------------------------------------------------------------

# Each monster's sets by facing (set name, drawing, frames per facing), then
# its death (set name, sequence name, drawing, frames).
MONSTERS = (
    ((("ooze-stand", ooze_stand, 2), ("ooze-walk", ooze_walk, 4),
      ("ooze-attack", ooze_attack, 3), ("ooze-hit", ooze_hit, 2)),
     ("ooze-death", "melt", ooze_death, 6)),
    ((("hornet-stand", hornet_stand, 2), ("hornet-walk", hornet_walk, 4),
      ("hornet-attack", hornet_attack, 3), ("hornet-hit", hornet_hit, 2)),
     ("hornet-death", "fall", hornet_death, 6)),
)
SHEET_COLUMNS = 16  # the preview's row: the longest set, four facings of four frames


def frames():
    """(file stem, sequence name, frame pictures) in the order of the sets."""
    for sets, (death_stem, death_name, death, death_count) in MONSTERS:
        for stem, draw, count in sets:
            for facing, pictures in by_facing(draw, count):
                yield stem, facing, pictures
        yield death_stem, death_name, [death(frame) for frame in range(death_count)]


def main(argv):
    out, preview = art_files.command_line(argv, __file__)
    written = art_files.write_frames(out, frames())
    # One row a set, its facings side by side; empty tiles fill it out.
    sheet = []
    for stem in dict.fromkeys(os.path.basename(path).split("_")[0] for path in written):
        row = [path for path in written if os.path.basename(path).startswith(stem + "_")]
        sheet += row + ["null:"] * (SHEET_COLUMNS - len(row))
    art_files.write_preview(sheet, preview, "%dx" % SHEET_COLUMNS, "300%")


if __name__ == "__main__":
    main(sys.argv[1:])
