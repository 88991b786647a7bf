#!/usr/bin/env python3
"""Draws the heroine's sprite frames as PNG files beside this script.

The figure is built from simple shapes placed by a pose (head, torso, two
arms and two legs given by their joints), then shaded: a light edge on the
left, a dark edge on the right and below, a dark line where a nearer part
overlaps a farther one, and a dark outline around the whole figure.

Every frame is drawn in the coordinates of the 32 by 64 frame whose bottom
row holds the feet; a larger picture is cut out around it, centred on the
feet as the character file's picture offsets place it. Left-facing frames
are the right-facing ones mirrored.

Usage: draw_quessa.py [OUTPUT_DIR] [--preview SHEET.png]
The PNG files are committed; the build only packs them.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import art_files  # noqa: E402  (the art folder's shared writer)

FRAME_W, FRAME_H = 32, 64
# The canvas reaches 16 pixels beyond the frame on every side but the bottom.
MARGIN = 16
CANVAS_W, CANVAS_H = FRAME_W + 2 * MARGIN, FRAME_H + MARGIN

OUTLINE = (40, 26, 44)


def darker(colour, amount=0.72):
    return tuple(int(c * amount) for c in colour)


# Material: base, light, shade.
PALETTE = {
    "skin": ((242, 198, 160), (252, 222, 190), (212, 158, 122)),
    "neck": ((212, 158, 122), (226, 176, 140), (190, 136, 104)),
    "hair": ((190, 76, 40), (226, 120, 66), (138, 48, 30)),
    "tunic": ((112, 64, 172), (146, 100, 206), (78, 42, 128)),
    "trim": ((232, 188, 72), (250, 222, 120), (184, 138, 44)),
    "belt": ((122, 78, 42), (150, 100, 58), (92, 56, 30)),
    "legs": ((58, 58, 100), (82, 82, 128), (40, 40, 72)),
    "boots": ((132, 84, 46), (164, 112, 66), (94, 58, 32)),
    "glow": ((168, 228, 255), (236, 250, 255), (110, 168, 236)),
    "spark": ((255, 244, 180), (255, 255, 236), (240, 200, 96)),
}
# The limbs on the far side of the body, a shade darker.
for _name in list(PALETTE):
    _base, _light, _shade = PALETTE[_name]
    PALETTE[_name + "_far"] = (_shade, _base, darker(_shade))
EYE = (44, 32, 60)
MOUTH = (176, 86, 86)


# --- Shapes: sets of canvas pixels, given in frame coordinates -------------


def _pixels(test, x0, y0, x1, y1):
    found = set()
    for y in range(math.floor(y0) - 1, math.ceil(y1) + 1):
        for x in range(math.floor(x0) - 1, math.ceil(x1) + 1):
            if test(x + 0.5, y + 0.5):
                found.add((x, y))
    return found


def disc(cx, cy, r):
    return _pixels(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r,
                   cx - r, cy - r, cx + r, cy + r)


def ellipse(cx, cy, rx, ry):
    return _pixels(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1,
                   cx - rx, cy - ry, cx + rx, cy + ry)


def ellipse_arc(cx, cy, rx, ry, width, start, end):
    """A stroke `width` thick along an ellipse from angle start to end
    (degrees, 0 to the right, growing clockwise on the screen)."""
    def inside(x, y):
        dx, dy = (x - cx) / rx, (y - cy) / ry
        angle = math.degrees(math.atan2(dy, dx)) % 360
        return (abs(math.hypot(dx, dy) - 1.0) * min(rx, ry) <= width / 2
                and (angle - start) % 360 <= (end - start) % 360)

    return _pixels(inside, cx - rx - width, cy - ry - width, cx + rx + width, cy + ry + width)


def _along(p, q, x, y):
    """The position of (x, y) along p-q, 0 to 1, and its distance from it."""
    dx, dy = q[0] - p[0], q[1] - p[1]
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((x - p[0]) * dx + (y - p[1]) * dy) / length))
    return t, math.hypot(x - p[0] - t * dx, y - p[1] - t * dy)


def capsule(p, q, r0, r1=None):
    """A stroke from p to q, r0 thick at p and r1 at q."""
    r1 = r0 if r1 is None else r1

    def inside(x, y):
        t, distance = _along(p, q, x, y)
        return distance <= r0 + (r1 - r0) * t

    r = max(r0, r1)
    return _pixels(inside, min(p[0], q[0]) - r, min(p[1], q[1]) - r,
                   max(p[0], q[0]) + r, max(p[1], q[1]) + r)


def polygon(points):
    def inside(x, y):
        crossings = False
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                crossings = not crossings
        return crossings

    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return _pixels(inside, min(xs), min(ys), max(xs), max(ys))


def lerp(p, q, t):
    return (p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t)


def shifted(p, dx, dy):
    return (p[0] + dx, p[1] + dy)


# --- The canvas --------------------------------------------------------------


class Canvas:
    """Pixels by part (for depth lines and shading) and material, then colour."""

    def __init__(self):
        self.part = {}
        self.material = {}
        self.colour = {}
        self.dots = {}
        self.parts = 0

    def paint(self, pixels, material, part=None):
        """Paints a new part, or more of `part`, with one material."""
        if part is None:
            self.parts += 1
            part = self.parts
        for pixel in pixels:
            self.part[pixel] = part
            self.material[pixel] = material
        return part

    def recolour(self, pixels, material):
        """Changes the material of pixels already painted, keeping their part."""
        for pixel in pixels:
            if pixel in self.part:
                self.material[pixel] = material

    def finished(self):
        """Gives the pixels their colours: shading, depth lines, the outline,
        then the details dotted on top."""
        if not self.colour:
            self.shade()
            self.colour.update(self.dots)
        return self

    def turned(self, clockwise):
        """The unshaded figure turned a quarter about its feet, laid on the
        ground across the frame's middle with its lowest row at the bottom."""
        def turn(x, y):
            return (-y, x) if clockwise else (y, -x)

        other = Canvas()
        other.parts = self.parts
        turned = {turn(*p): p for p in self.part}
        xs, ys = [p[0] for p in turned], [p[1] for p in turned]
        dx = FRAME_W // 2 - (min(xs) + max(xs) + 1) // 2
        dy = FRAME_H - 2 - max(ys)
        for (x, y), p in turned.items():
            other.part[(x + dx, y + dy)] = self.part[p]
            other.material[(x + dx, y + dy)] = self.material[p]
        for p, colour in self.dots.items():
            x, y = turn(*p)
            other.dots[(x + dx, y + dy)] = colour
        return other

    def shade(self):
        for (x, y), part in self.part.items():
            base, light, dark = PALETTE[self.material[(x, y)]]
            neighbours = [(x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)]
            if any(self.part.get(n, 0) > part for n in neighbours):
                colour = OUTLINE
            elif self.part.get((x + 1, y)) != part or self.part.get((x, y + 1)) != part:
                colour = dark
            elif self.part.get((x - 1, y)) != part:
                colour = light
            else:
                colour = base
            self.colour[(x, y)] = colour
        for (x, y) in list(self.part):
            for n in [(x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)]:
                if n not in self.part:
                    self.colour[n] = OUTLINE

    def dot(self, pixels, colour):
        for pixel in pixels:
            self.dots[pixel] = colour

    def mirrored(self):
        """The finished canvas mirrored about the frame's middle column."""
        other = Canvas()
        other.colour = {(FRAME_W - 1 - x, y): c for (x, y), c in self.finished().colour.items()}
        return other

    def cut(self, x0, y0, width, height):
        """The rows of RGBA pixels of that rectangle of frame coordinates."""
        for (x, y) in self.finished().colour:
            if not (x0 <= x < x0 + width and y0 <= y < y0 + height):
                raise ValueError("figure outside its %dx%d picture at %d,%d" %
                                 (width, height, x, y))
        rows = []
        self.finished()
        for y in range(y0, y0 + height):
            row = bytearray()
            for x in range(x0, x0 + width):
                colour = self.colour.get((x, y))
                row += bytes(colour + (255,)) if colour else bytes(4)
            rows.append(bytes(row))
        return rows


# --- The figure ------------------------------------------------------------


class Pose:
    """Joints in frame coordinates. Front and back views list the arms and
    legs left then right on the screen; the side view (facing right) lists
    the far limb then the near one."""

    def __init__(self, view, head, neck, hip, arms, legs):
        self.view = view
        self.head = head
        self.neck = neck
        self.hip = hip
        self.arms = arms  # [(shoulder, elbow, hand)] * 2
        self.legs = legs  # [(hip, knee, foot)] * 2
        self.hair_up = False  # the ponytail blown upwards in a fall (front view)
        self.eyes = "open"  # open, shut
        self.mouth = False
        self.lean = 0.0  # the torso's tilt in the side view, in pixels at the hem

    def moved(self, dx, dy):
        """The whole figure moved, for a bob or a hop."""
        pose = Pose(self.view, shifted(self.head, dx, dy), shifted(self.neck, dx, dy),
                    shifted(self.hip, dx, dy),
                    [tuple(shifted(p, dx, dy) for p in arm) for arm in self.arms],
                    [tuple(shifted(p, dx, dy) for p in leg) for leg in self.legs])
        pose.hair_up, pose.eyes, pose.mouth, pose.lean = (self.hair_up, self.eyes, self.mouth,
                                                          self.lean)
        return pose


HEAD_R = 6.4


def draw_leg(canvas, leg, side_view, far=""):
    hip, knee, foot = leg
    part = canvas.paint(capsule(hip, knee, 2.2, 2.0), "legs" + far)
    shin = capsule(knee, foot, 2.0, 1.8)
    canvas.paint(shin, "legs" + far, part)
    boot = {p for p in shin if _along(knee, foot, p[0] + 0.5, p[1] + 0.5)[0] > 0.4}
    canvas.recolour(boot, "boots" + far)
    if side_view:
        canvas.paint(ellipse(foot[0] + 1.5, foot[1] + 0.6, 3.2, 1.6), "boots" + far, part)
    else:
        canvas.paint(ellipse(foot[0], foot[1] + 0.8, 2.4, 1.5), "boots" + far, part)


def draw_arm(canvas, arm, far=""):
    shoulder, elbow, hand = arm
    part = canvas.paint(capsule(shoulder, elbow, 1.9, 1.6), "tunic" + far)
    canvas.paint(capsule(elbow, hand, 1.5, 1.4), "skin" + far, part)
    cuff = {p for p in capsule(elbow, hand, 1.6) if _along(elbow, hand, p[0] + 0.5,
                                                          p[1] + 0.5)[0] < 0.25}
    canvas.paint(cuff, "trim" + far, part)
    canvas.paint(disc(hand[0], hand[1], 1.7), "skin" + far, part)


def draw_torso(canvas, pose):
    (nx, ny), (hx, hy) = pose.neck, pose.hip
    half = 6.0 if pose.view != "side" else 4.0
    waist_half = half - 1.0
    hem_half = half + 1.2
    lean = pose.lean
    waist_y = ny + (hy - ny) * 0.72
    waist_x = nx + (hx - nx) * 0.72 + lean * 0.5
    hem = (hx + lean, hy + 2.5)
    outline = [(nx - half, ny), (nx + half, ny), (waist_x + waist_half, waist_y),
               (hem[0] + hem_half, hem[1]), (hem[0] - hem_half, hem[1]),
               (waist_x - waist_half, waist_y)]
    part = canvas.paint(polygon(outline), "tunic")
    pixels = [p for p, owner in canvas.part.items() if owner == part]
    # The belt at the waist, the trim at the hem.
    canvas.recolour({p for p in pixels if abs(p[1] + 0.5 - waist_y) < 1.0}, "belt")
    bottom = max(p[1] for p in pixels)
    canvas.recolour({p for p in pixels if p[1] == bottom}, "trim")
    if pose.view == "front":
        # A gold clasp at the collar.
        canvas.recolour({(math.floor(nx) - 1, math.floor(ny)), (math.floor(nx), math.floor(ny)),
                         (math.floor(nx) - 1, math.floor(ny) + 1),
                         (math.floor(nx), math.floor(ny) + 1)}, "trim")


def draw_ponytail(canvas, pose):
    hx, hy = pose.head
    if pose.view == "back":
        root, middle, tip = (hx, hy - 2), (hx + 1.0, hy + 7), (hx + 0.5, hy + 16)
    elif pose.view == "side":
        root, middle, tip = (hx - 4.5, hy - 3), (hx - 8, hy + 5), (hx - 9, hy + 13)
    elif pose.hair_up:
        # Seen from the front only when a fall blows it up behind her head.
        root, middle, tip = (hx + 1, hy - 3), (hx + 3.5, hy - 10), (hx + 1.0, hy - 16)
    else:
        return
    part = canvas.paint(capsule(root, middle, 2.8, 2.4), "hair")
    canvas.paint(capsule(middle, tip, 2.4, 1.2), "hair", part)
    if pose.view != "front":
        canvas.paint(disc(root[0], root[1] + (1 if pose.view == "back" else 0), 1.3), "trim",
                     part)


def draw_head(canvas, pose):
    hx, hy = pose.head
    (nx, ny) = pose.neck
    # The neck in the chin's shadow, ending at the collar.
    part = canvas.paint(capsule((hx, hy + 4), (nx, ny - 1.8), 1.6), "neck")
    head = disc(hx, hy, HEAD_R)
    canvas.paint(head, "skin", part)
    # Hair: a cap a little larger than the head, and locks at the sides.
    cap = disc(hx, hy - 0.6, HEAD_R + 0.8)
    if pose.view == "back":
        hair = cap | head
        hair |= capsule((hx - 5.2, hy), (hx - 5.0, hy + 6), 1.6)
        hair |= capsule((hx + 5.2, hy), (hx + 5.0, hy + 6), 1.6)
    elif pose.view == "front":
        fringe_y = hy - 1.5
        hair = {p for p in cap if p[1] + 0.5 < fringe_y or abs(p[0] + 0.5 - hx) > 4.2}
        hair |= capsule((hx - 5.6, hy - 1), (hx - 6.0, hy + 4.5), 1.3, 1.0)
        hair |= capsule((hx + 5.6, hy - 1), (hx + 6.0, hy + 4.5), 1.3, 1.0)
        # The fringe falls in three points over the brow.
        for fx in (hx - 3.0, hx + 0.5, hx + 3.0):
            hair |= {(math.floor(fx), math.floor(fringe_y))}
    else:
        face = {p for p in cap
                if p[0] + 0.5 > hx - 0.5 and p[1] + 0.5 > hy - 2.5 and p in head}
        hair = (cap - face) | capsule((hx - 4.0, hy), (hx - 4.5, hy + 6), 1.6)
        hair |= {(math.floor(hx + 1.5), math.floor(hy - 2.5))}
    canvas.paint(hair, "hair", part)
    band = {p for p in hair if math.floor(hy - 5.0) == p[1] and p in cap}
    if pose.view != "back":
        canvas.recolour(band, "trim")


def draw_face(canvas, pose):
    hx, hy = pose.head
    ex, ey = math.floor(hx), math.floor(hy)
    if pose.view == "front":
        eyes = [(ex - 3, ey), (ex + 2, ey)]
        mouth = [(ex - 1, ey + 3), (ex, ey + 3)]
    elif pose.view == "side":
        eyes = [(ex + 3, ey)]
        mouth = [(ex + 4, ey + 3)]
    else:
        return
    for x, y in eyes:
        if pose.eyes == "open":
            canvas.dot([(x, y), (x, y + 1)], EYE)
        else:
            canvas.dot([(x, y + 1)], EYE)
    # A faint smile, or the mouth open in a cry.
    canvas.dot(mouth, MOUTH if pose.mouth else PALETTE["skin"][2])


def draw_figure(pose, extras=()):
    canvas = Canvas()
    # Hands raised over the shoulders come in front of the head.
    raised = min(arm[2][1] for arm in pose.arms) < pose.neck[1] - 4
    if pose.view == "side":
        draw_leg(canvas, pose.legs[0], True, "_far")
        draw_leg(canvas, pose.legs[1], True)
        draw_arm(canvas, pose.arms[0], "_far")
        draw_torso(canvas, pose)
        draw_ponytail(canvas, pose)
        near = [lambda: draw_arm(canvas, pose.arms[1])]
        head = [lambda: draw_head(canvas, pose)]
    else:
        for leg in pose.legs:
            draw_leg(canvas, leg, False)
        if pose.view == "front":
            draw_ponytail(canvas, pose)
        draw_torso(canvas, pose)
        near = [lambda arm=arm: draw_arm(canvas, arm) for arm in pose.arms]
        head = [lambda: draw_head(canvas, pose)]
        if pose.view == "back":
            head.append(lambda: draw_ponytail(canvas, pose))
    for draw in (head + near if raised else near + head):
        draw()
    for extra in extras:
        extra(canvas)
    draw_face(canvas, pose)
    return canvas


# --- Poses ---------------------------------------------------------------


def mirror_x(p):
    return (FRAME_W - p[0], p[1])


def front_pose(view="front"):
    """Standing, seen from the front (or the back)."""
    left_arm = ((10.3, 30.0), (9.4, 35.0), (9.4, 40.0))
    left_leg = ((13.6, 44.0), (13.6, 52.0), (13.6, 59.5))
    arms = [left_arm, tuple(mirror_x(p) for p in left_arm)]
    legs = [left_leg, tuple(mirror_x(p) for p in left_leg)]
    return Pose(view, (16.0, 19.5), (16.0, 28.0), (16.0, 43.0), arms, legs)


def side_pose():
    """Standing, facing right."""
    arms = [((16.5, 30.0), (17.0, 35.0), (17.5, 40.0)), ((15.5, 30.0), (15.0, 35.0), (15.5, 40.0))]
    legs = [((16.8, 44.0), (17.0, 52.0), (17.0, 59.5)), ((15.2, 44.0), (15.0, 52.0), (15.0, 59.5))]
    return Pose("side", (16.5, 19.5), (16.0, 28.0), (16.0, 43.0), arms, legs)


def base_pose(facing):
    """Facing 0 down, 1 right, 2 up (3, left, is drawn as right, mirrored)."""
    return {0: front_pose, 1: side_pose, 2: lambda: front_pose("back")}[facing]()


def lifted_leg(leg, lift):
    """A leg whose foot is raised by `lift`, its knee bent forward."""
    hip, knee, foot = leg
    return (hip, shifted(knee, 0, -lift * 0.5), shifted(foot, 0, -lift))


def with_limbs(pose, arms=None, legs=None):
    new = pose.moved(0, 0)
    if arms is not None:
        new.arms = arms
    if legs is not None:
        new.legs = legs
    return new


def walk_pose(facing, frame, arms_up=False):
    """Four frames of a step cycle: a stride, passing, the other stride, passing."""
    pose = base_pose(facing)
    if facing == 1:
        stride = [5.0, 0.0, -5.0, 0.0][frame]
        passing_lift = 3.0 if frame in (1, 3) else 0.0
        far_first = frame < 2
        hip = (16.0, 44.0)

        def leg(reach, lift):
            foot = (16.0 + reach, 59.5 - lift)
            knee = (16.0 + reach * 0.5 + (1.5 if lift else 0.0), 52.0 - lift * 0.6)
            return (hip, knee, foot)

        front, back = leg(stride, 0), leg(-stride, passing_lift)
        legs = [front, back] if far_first else [back, front]
        swing = -stride * 0.6
        arms = [((16.5, 30.0), (17.0 + swing * 0.4, 35.0), (17.5 + swing, 39.5)),
                ((15.5, 30.0), (15.5 - swing * 0.4, 35.0), (15.5 - swing, 39.5))]
        pose = with_limbs(pose, arms=arms, legs=legs)
    else:
        lifts = [(0.0, 3.0), (0.0, 0.0), (3.0, 0.0), (0.0, 0.0)][frame]
        legs = [lifted_leg(leg, lift) for leg, lift in zip(pose.legs, lifts)]
        # The arm opposite the lifted leg swings forward: its hand comes in
        # and down, the other goes out and back.
        swing = [1.0, 0.0, -1.0, 0.0][frame]
        (ls, le, lh), (rs, re, rh) = pose.arms
        arms = [(ls, le, shifted(lh, 0.6 * swing, 0.8 * swing)),
                (rs, re, shifted(rh, 0.6 * swing, -0.8 * swing))]
        pose = with_limbs(pose, arms=arms, legs=legs)
    if arms_up:
        pose.arms = raised_arms(pose)
    return pose.moved(0, -1 if frame in (1, 3) else 0)


def raised_arms(pose, height=0.0):
    """Both hands at the top of the head, as when carrying something, or
    `height` higher still."""
    hx, hy = pose.head
    nx, ny = pose.neck
    top = hy - HEAD_R - height
    if pose.view == "side":
        # The elbows reach out past the face.
        return [((nx + 0.5, ny + 2), (nx + 8.0, hy + 3.0), (hx + 4.5, top + 1.5)),
                ((nx - 0.5, ny + 2), (nx + 9.0, hy + 3.0), (hx + 5.5, top + 0.5))]
    return [((nx - 5.7, ny + 2), (nx - 9.5, hy + 2.0), (hx - 5.5, top)),
            ((nx + 5.7, ny + 2), (nx + 9.5, hy + 2.0), (hx + 5.5, top))]


def crouched(pose, depth):
    """The body lowered by `depth` with the knees bent outwards (or forwards)."""
    low = pose.moved(0, depth)
    legs = []
    for index, (hip, knee, foot) in enumerate(pose.legs):
        out = (-1 if index == 0 else 1) if pose.view != "side" else 1
        bend = depth * 0.9
        legs.append((shifted(hip, 0, depth), shifted(knee, out * bend, depth * 0.55), foot))
    low.legs = legs
    return low


def arms_forward(pose, reach, height=34.0):
    """Both hands held out in front (towards the facing)."""
    if pose.view == "side":
        sx, sy = pose.neck[0], pose.neck[1] + 2
        return [((sx + 0.5, sy), (sx + reach * 0.5 + 0.5, height), (sx + reach + 0.5, height - 1)),
                ((sx - 0.5, sy), (sx + reach * 0.5 - 0.5, height + 1), (sx + reach - 0.5, height))]
    (ls, _, _), (rs, _, _) = pose.arms
    drop = 4.0 if pose.view == "front" else 3.0
    return [(ls, shifted(ls, 0.5, drop), (ls[0] + 3.0, ls[1] + drop + 2)),
            (rs, shifted(rs, -0.5, drop), (rs[0] - 3.0, rs[1] + drop + 2))]


# --- Extras drawn beside the figure ----------------------------------------


def sparkle(x, y, size):
    def draw(canvas):
        part = canvas.paint(capsule((x - size, y), (x + size, y), 0.6), "spark")
        canvas.paint(capsule((x, y - size), (x, y + size), 0.6), "spark", part)
        canvas.paint(disc(x, y, 1.2), "spark", part)
    return draw


def glow(x, y, r):
    def draw(canvas):
        canvas.paint(disc(x, y, r), "glow")
    return draw


def impact(x, y):
    def draw(canvas):
        part = canvas.paint(capsule((x - 3, y - 3), (x + 3, y + 3), 0.8), "spark")
        canvas.paint(capsule((x - 3, y + 3), (x + 3, y - 3), 0.8), "spark", part)
        canvas.paint(capsule((x - 4, y), (x + 4, y), 0.7), "spark", part)
    return draw


# --- The sets ----------------------------------------------------------------

FACINGS = ["down", "right", "up", "left"]


def by_facing(make):
    """Four sequences by facing; left is right mirrored. `make(facing)` gives
    the frames of a facing as (pose, extras) pairs or canvases."""
    sequences = []
    for facing in range(4):
        frames = make(1 if facing == 3 else facing)
        canvases = [frame if isinstance(frame, Canvas) else draw_figure(*frame)
                    for frame in frames]
        if facing == 3:
            canvases = [c.mirrored() for c in canvases]
        sequences.append((FACINGS[facing], canvases))
    return sequences


def stand_frames(facing):
    pose = base_pose(facing)
    breath = pose.moved(0, 0)
    breath.head = shifted(breath.head, 0, 1)
    breath.neck = shifted(breath.neck, 0, 0.5)
    breath.arms = [tuple(shifted(p, 0, 0.6) for p in arm) for arm in breath.arms]
    return [(pose, ()), (breath, ())]


def walk_frames(facing):
    return [(walk_pose(facing, frame), ()) for frame in range(4)]


def fall_sets():
    """Start (a crouch and a hop), falling (arms up, hair blown up), landing."""
    stand = base_pose(0)
    crouch = crouched(stand, 4)
    hop = stand.moved(0, -3)
    hop.arms = raised_arms(hop, 1)
    start = [crouch, hop, hop.moved(0, 1)]
    falling = []
    for frame in range(2):
        pose = stand.moved(0, -2)
        pose.arms = raised_arms(pose, 3 + frame)
        pose.legs = [lifted_leg(leg, lift) for leg, lift in zip(pose.legs,
                                                                [(2.0, 0.0), (0.0, 2.0)][frame])]
        pose.hair_up = True
        pose.mouth = True
        falling.append(pose)
    land = crouched(stand, 6)
    land.arms = [((10.3, 36), (7.5, 40.0), (7.0, 45.0)), ((21.7, 36), (24.5, 40.0), (25.0, 45.0))]
    land.eyes = "shut"
    landing = [land, crouched(stand, 3), stand]
    return [(name, [draw_figure(pose) for pose in poses])
            for name, poses in (("start", start), ("falling", falling), ("landing", landing))]


def hit_frames(facing):
    """Thrown back by a blow: leaning away from the facing, an impact star."""
    pose = base_pose(facing)
    frames = []
    for frame in range(2):
        recoil = pose.moved(0, 0)
        if facing == 1:
            recoil.head = shifted(recoil.head, -2.5 - frame, 1)
            recoil.neck = shifted(recoil.neck, -1.5 - frame * 0.5, 0.5)
            recoil.lean = 1.0
            recoil.arms = [((15.5, 31), (12.0, 30.0), (9.5, 27.0 + frame)),
                           ((14.5, 31), (11.0, 33.0), (8.0, 31.0 + frame))]
            star = impact(24.5, 26 + frame)
        else:
            recoil.head = shifted(recoil.head, 0, -1 + frame)
            (ls, _, _), (rs, _, _) = recoil.arms
            recoil.arms = [(ls, (6.5, 29.0), (4.5, 25.0 + frame)),
                           (rs, (25.5, 29.0), (27.5, 25.0 + frame))]
            star = impact(16.0, 35.0) if facing == 0 else impact(16.0, 14.0)
        recoil.eyes = "shut"
        recoil.mouth = True
        frames.append((recoil, (star,) if frame == 0 else ()))
    return frames


def recover_frames(facing):
    """Finding the feet again: bent over, then upright."""
    pose = base_pose(facing)
    bent = crouched(pose, 3)
    if facing == 1:
        bent.head = shifted(bent.head, 2, 1)
        bent.arms = [((16.5, 33), (18.5, 38.0), (19.5, 43.0)), ((15.5, 33), (17.5, 38.0),
                                                                 (18.5, 43.0))]
    else:
        bent.head = shifted(bent.head, 0, 1.5)
    bent.eyes = "shut"
    half = crouched(pose, 1)
    return [(bent, ()), (half, ()), (pose, ())]


def pick_frames(facing):
    """Stooping to take something up in front of her."""
    pose = base_pose(facing)
    frames = []
    for depth, reach in ((3, 4), (7, 7), (3, 4)):
        low = crouched(pose, depth)
        if facing == 1:
            low.head = shifted(low.head, depth * 0.4, 0)
            low.arms = arms_forward(low, reach, 40 + depth)
        else:
            low.arms = [(s, shifted(s, 0.6, 4), (16.0 + (-2.5 if i == 0 else 2.5), s[1] + 8.5))
                        for i, (s, _, _) in enumerate(low.arms)]
        frames.append((low, ()))
    return frames


def hold_stand_frames(facing):
    pose = base_pose(facing)
    pose.arms = raised_arms(pose)
    return [(pose, ())]


def hold_walk_frames(facing):
    return [(walk_pose(facing, frame, arms_up=True), ()) for frame in range(4)]


def throw_frames(facing):
    """Arms above the head, swinging forward, let go."""
    pose = base_pose(facing)
    up = pose.moved(0, 0)
    up.arms = raised_arms(up)
    frames = [(up, ())]
    if facing == 1:
        swing = pose.moved(0, 0)
        swing.lean = 1.5
        swing.head = shifted(swing.head, 1.5, 0.5)
        swing.arms = [((16.5, 30), (21.0, 28.0), (25.5, 25.0)), ((15.5, 30), (20.0, 29.0),
                                                                 (24.5, 26.0))]
        out = pose.moved(0, 0)
        out.lean = 2.0
        out.head = shifted(out.head, 2.0, 1)
        out.arms = arms_forward(out, 13, 31)
        out.legs = [((16.8, 44), (19.0, 52), (21.0, 59.5)), ((15.2, 44), (14.0, 52), (12.0, 59.5))]
        frames += [(swing, ()), (out, ())]
    else:
        swing = pose.moved(0, 0)
        swing.arms = [(s, shifted(s, -2.5 if i == 0 else 2.5, -5), (16.0 - 3.0 + 6 * i, 17.0))
                      for i, (s, _, _) in enumerate(swing.arms)]
        out = pose.moved(0, 1)
        out.arms = arms_forward(out, 0)
        frames += [(swing, ()), (out, ())]
    return frames


def magic_frames(facing):
    """Arms raised to call up a glow that grows and sparkles."""
    pose = base_pose(facing)
    frames = []
    places = [(-6, 6), (38, 10), (-4, 34), (36, 40), (6, -8), (28, -10)]
    for frame in range(4):
        cast = pose.moved(0, 0)
        cast.arms = raised_arms(cast, 2 + frame % 2)
        cast.eyes = "shut" if frame % 2 else "open"
        extras = [glow(16.0, 6.0 - frame * 0.5, 2.0 + frame * 1.0)]
        for index in range(frame + 1, frame + 4):
            x, y = places[index % len(places)]
            extras.append(sparkle(x, y, 1.5 + (index + frame) % 2))
        frames.append((cast, extras))
    return frames


def lying(facing, pose):
    """A figure laid on the ground: the pose drawn, then turned a quarter,
    the head to the right (to the left when she faced up)."""
    return draw_figure(pose).turned(clockwise=facing != 2)


def die_sets():
    """Dying by facing (a stagger, the knees, a slump, lying), then lying dead."""
    def dying(facing):
        pose = base_pose(facing)
        stagger, _ = hit_frames(facing)[1]
        knees = crouched(pose, 8)
        knees.head = shifted(knees.head, 0, 2)
        knees.eyes = "shut"
        if facing == 1:
            knees.arms = arms_forward(knees, 4, 44)
        slump = crouched(pose, 11)
        slump.head = shifted(slump.head, 2 if facing == 1 else 0, 6)
        slump.neck = shifted(slump.neck, 0, 3)
        slump.eyes = "shut"
        return [(stagger, ()), (knees, ()), (slump, ()), dead(facing)]

    def dead(facing):
        pose = base_pose(facing)
        pose.eyes = "shut"
        (ls, _, _), (rs, _, _) = pose.arms
        pose.arms = [(ls, (8.0, 33.0), (6.5, 37.0)), (rs, (24.0, 33.0), (25.5, 37.0))]
        return lying(facing, pose)

    sequences = by_facing(dying)
    sequences += [("dead" + name, [dead(facing) if facing != 3 else dead(1).mirrored()])
                  for facing, name in enumerate(FACINGS)]
    return sequences


def climb_frames(facing):
    """Hand over hand, seen from behind (up and down) or the side."""
    frames = []
    for frame in range(4):
        pose = base_pose(2 if facing == 0 else facing)
        reach = [1.0, 0.0, -1.0, 0.0][frame]
        hx, hy = pose.head
        if facing == 1:
            pose.arms = [((16.5, 30), (23.5, 27.0 + reach), (24.5, 18.0 + 3 * reach)),
                         ((15.5, 30), (22.5, 28.0 - reach), (23.5, 19.0 - 3 * reach))]
            pose.legs = [lifted_leg(((16.8, 44), (18.5, 52), (18.5, 59.5)), max(0, reach) * 4),
                         lifted_leg(((15.2, 44), (17.0, 52), (17.0, 59.5)), max(0, -reach) * 4)]
        else:
            # One hand high, the other low, then the other way about.
            (left, _, _), (right, _, _) = pose.arms
            pose.arms = [(left, (hx - 8.0, 26.5), (hx - 5.0, hy - 4.5 - 4.5 * reach)),
                         (right, (hx + 8.0, 26.5), (hx + 5.0, hy - 4.5 + 4.5 * reach))]
            lifts = (max(0, -reach) * 4, max(0, reach) * 4)
            pose.legs = [lifted_leg(leg, lift) for leg, lift in zip(pose.legs, lifts)]
        frames.append((pose.moved(0, -1 if frame % 2 else 0), ()))
    return frames


def push_frames(facing):
    """Leaning into something, arms out, feet digging in."""
    frames = []
    for frame in range(4):
        pose = walk_pose(facing, frame)
        if facing == 1:
            pose.lean = 3.0
            pose.head = shifted(pose.head, 4.5, 2)
            pose.neck = shifted(pose.neck, 3.0, 1.5)
            pose.arms = arms_forward(pose, 10, 33)
            pose.legs = [(hip, shifted(knee, -1.5, 0), shifted(foot, -3.0, 0))
                         for hip, knee, foot in pose.legs]
        else:
            pose.arms = arms_forward(pose, 0)
            if facing == 2:
                pose.head = shifted(pose.head, 0, -1)
        frames.append((pose, ()))
    return frames


# --- Fighting: the stances and attacks of her weapons ------------------------
#
# The weapons themselves are drawn over these pictures from a set of their
# own, so the spear and the shuriken are left out: the hands hold them.


def fist(x, y, r=2.3):
    """A clenched fist thrown towards the viewer, larger than a resting hand."""
    def draw(canvas):
        canvas.paint(disc(x, y, r), "skin")
    return draw


def fighting_pose(facing, arms, depth=2):
    """Feet planted apart, knees bent by `depth`, the arms as given."""
    pose = base_pose(facing)
    if facing == 1:
        pose.legs = [((16.8, 44.0), (20.0, 51.5), (21.5, 59.5)),
                     ((15.2, 44.0), (13.0, 52.0), (10.5, 59.5))]
    else:
        left = ((13.6, 44.0), (11.8, 52.0), (11.0, 59.5))
        pose.legs = [left, tuple(mirror_x(p) for p in left)]
    pose = crouched(pose, depth)
    pose.arms = [tuple(shifted(p, 0, depth) for p in arm) for arm in arms]
    return pose


def guard_arms(facing):
    """Both fists up before the chin (beside the head, seen from behind)."""
    if facing == 1:
        return [((16.5, 30.0), (20.5, 34.5), (23.5, 28.5)),
                ((15.5, 30.0), (18.0, 36.0), (21.0, 31.5))]
    if facing == 0:
        return [((10.3, 30.0), (8.0, 35.5), (12.5, 29.0)),
                ((21.7, 30.0), (24.0, 35.5), (19.5, 29.0))]
    return [((10.3, 30.0), (7.0, 33.0), (9.0, 26.5)),
            ((21.7, 30.0), (25.0, 33.0), (23.0, 26.5))]


def bobbing(pose):
    """The two frames of a stance: as drawn, then sunk a pixel with the
    arms a pixel lower still."""
    low = crouched(pose, 1)
    low.arms = [tuple(shifted(p, 0, 1) for p in arm) for arm in low.arms]
    return [(pose, ()), (low, ())]


def glove_stance_frames(facing):
    return bobbing(fighting_pose(facing, guard_arms(facing)))


def shuriken_stance_frames(facing):
    """One hand held back at the chest ready to throw, the other forward."""
    guard = guard_arms(facing)
    if facing == 1:
        arms = [guard[0], ((15.5, 30.0), (12.5, 35.0), (15.0, 33.5))]
    elif facing == 0:
        arms = [((10.3, 30.0), (7.5, 35.0), (10.0, 38.5)), ((21.7, 30.0), (24.5, 34.0),
                                                            (21.0, 32.5))]
    else:
        arms = [guard[0], ((21.7, 30.0), (25.0, 35.0), (24.0, 39.0))]
    return bobbing(fighting_pose(facing, arms, 3))


def spear_grip(facing, reach=0.0, lift=0.0):
    """Both hands on one shaft, `reach` further out and `lift` higher."""
    if facing == 1:
        return [((16.5, 30.0), (21.0 + reach * 0.5, 36.0 - lift * 0.5),
                 (24.0 + reach, 34.5 - lift)),
                ((15.5, 30.0), (15.0 + reach * 0.5, 37.0 - lift * 0.5),
                 (19.0 + reach, 37.5 - lift))]
    if facing == 0:
        return [((10.3, 30.0), (11.0, 36.0 + reach * 0.5), (16.5, 38.0 + reach)),
                ((21.7, 30.0), (24.5, 34.0 + reach * 0.5), (22.5, 33.0 + reach))]
    return [((10.3, 30.0), (11.0, 34.5 - reach * 0.5), (16.0, 35.0 - reach)),
            ((21.7, 30.0), (25.0, 31.0 - reach), (22.5, 27.0 - reach * 1.5))]


def spear_stance_frames(facing):
    return bobbing(fighting_pose(facing, spear_grip(facing)))


def lunging(pose, forward):
    """The body carried `forward` pixels towards the facing (side view)."""
    pose.lean = forward * 0.6
    pose.head = shifted(pose.head, forward, 0.5)
    pose.neck = shifted(pose.neck, forward * 0.6, 0)
    (hip, knee, foot), back = pose.legs
    pose.legs = [(hip, shifted(knee, forward * 0.5, 0), shifted(foot, forward, 0)), back]
    return pose


def spear_attack_frames(facing):
    """Drawn back, thrust, drawn back."""
    back = fighting_pose(facing, spear_grip(facing, -2.0), 2)
    if facing == 1:
        thrust = lunging(fighting_pose(facing, spear_grip(facing, 9.0, 1.0), 3), 3.0)
    else:
        thrust = fighting_pose(facing, spear_grip(facing, 6.0), 3)
        thrust.mouth = True
    return [(back, ()), (thrust, ()), (back, ())]


def shuriken_attack_frames(facing):
    """The throwing hand drawn back, whipped over, let go towards the facing."""
    guard = guard_arms(facing)
    if facing == 1:
        throws = [((15.5, 30.0), (11.0, 27.0), (10.5, 21.0)),
                  ((15.5, 30.0), (20.0, 24.5), (25.5, 19.0)),
                  ((15.5, 30.0), (22.0, 31.0), (29.0, 31.0))]
        arms = [[((16.5, 30.0), (20.5, 33.0), (24.0, 34.0)), throw] for throw in throws]
    elif facing == 0:
        throws = [((21.7, 30.0), (25.5, 25.0), (24.0, 17.0)),
                  ((21.7, 30.0), (24.5, 28.0), (21.5, 27.5)),
                  ((21.7, 30.0), (22.5, 35.0), (19.5, 38.5))]
        arms = [[guard[0], throw] for throw in throws]
    else:
        throws = [((21.7, 30.0), (25.0, 35.0), (25.0, 39.5)),
                  ((21.7, 30.0), (26.0, 27.0), (24.5, 21.0)),
                  ((21.7, 30.0), (23.5, 22.0), (21.5, 12.0))]
        arms = [[guard[0], throw] for throw in throws]
    frames = [fighting_pose(facing, pair, 2) for pair in arms]
    if facing == 1:
        frames[0].lean = -1.0
        frames[2] = lunging(frames[2], 2.0)
    return [(pose, ()) for pose in frames]


def jab_frames(facing):
    """A straight punch with an impact where it lands."""
    guard = fighting_pose(facing, guard_arms(facing))
    far, near = guard_arms(facing)
    if facing == 1:
        arms = [((16.5, 30.0), (14.0, 35.0), (17.5, 33.0)),
                ((15.5, 30.0), (23.0, 30.5), (30.5, 30.0))]
        punch = lunging(fighting_pose(facing, arms), 2.0)
        extras = (impact(36.0, 30.0),)
    elif facing == 0:
        arms = [((10.3, 30.0), (7.5, 36.0), (9.5, 41.0)),
                ((21.7, 30.0), (22.5, 35.0), (19.5, 38.5))]
        punch = fighting_pose(facing, arms)
        extras = (fist(19.5, 40.5), impact(24.0, 49.0))
    else:
        arms = [((10.3, 30.0), (7.0, 35.0), (8.0, 40.0)),
                ((21.7, 30.0), (24.0, 23.0), (21.5, 14.0))]
        punch = fighting_pose(facing, arms)
        extras = (impact(22.0, 6.0),)
    punch.mouth = True
    return [(guard, ()), (punch, extras), (guard, ())]


def kick_frames(facing):
    """The knee drawn up, the leg shot out with an impact at the foot, the
    knee drawn back: to the front in the side view, to the side otherwise."""
    guard = fighting_pose(facing, guard_arms(facing), 0)
    chamber = guard.moved(0, 0)
    kick = guard.moved(0, 0)
    if facing == 1:
        chamber.legs = [((16.8, 44.0), (17.5, 52.0), (16.0, 59.5)),
                        ((15.2, 44.0), (22.0, 45.0), (18.5, 53.0))]
        kick.legs = [((16.8, 44.0), (15.5, 52.0), (14.0, 59.5)),
                     ((15.2, 43.0), (23.0, 41.0), (31.0, 38.0))]
        kick.arms = [guard.arms[0], ((15.5, 30.0), (12.0, 34.0), (9.0, 37.5))]
        kick.lean = -2.0
        kick.head = shifted(kick.head, -2.0, 0.5)
        kick.neck = shifted(kick.neck, -1.0, 0)
        extras = (impact(37.0, 38.0),)
    else:
        support = ((13.6, 44.0), (14.0, 52.0), (14.5, 59.5))
        chamber.legs = [support, ((18.4, 44.0), (23.0, 47.0), (21.5, 54.0))]
        kick.legs = [support, ((18.4, 43.0), (25.0, 43.5), (33.0, 43.0))]
        kick.arms = [((10.3, 30.0), (6.0, 33.0), (3.0, 35.5)), guard.arms[1]]
        extras = (impact(37.5, 42.5),)
    kick.mouth = True
    return [(chamber, ()), (kick, extras), (chamber, ())]


def uppercut_frames(facing):
    """Low, a rising blow above the head with a hop, back to the guard."""
    guard = fighting_pose(facing, guard_arms(facing))
    low = crouched(fighting_pose(facing, guard_arms(facing)), 2)
    if facing == 1:
        low.arms = [low.arms[0], ((15.5, 33.0), (17.0, 39.0), (20.0, 42.0))]
        rise = [((16.5, 30.0), (14.0, 35.0), (17.5, 33.0)),
                ((15.5, 30.0), (21.0, 25.0), (23.5, 16.0))]
        star = impact(27.5, 10.0)
    else:
        (shoulder, _, _), other = low.arms
        low.arms = [(shoulder, (8.5, 39.0), (12.0, 42.0)), other]
        rise = [((10.3, 30.0), (6.5, 24.0), (9.0, 13.0)), guard_arms(facing)[1]]
        star = impact(8.5, 6.0)
    up = fighting_pose(facing, rise, 0).moved(0, -2)
    up.mouth = True
    return [(low, ()), (up, (star,)), (guard, ())]


def glove_attack_sets():
    """Three blows, each by facing: sequence facing + 4 x blow."""
    sequences = []
    for blow, frames in (("jab", jab_frames), ("kick", kick_frames),
                         ("uppercut", uppercut_frames)):
        sequences += [(blow + name, canvases) for name, canvases in by_facing(frames)]
    return sequences


# Each set: its file stem, the picture offset it is drawn for (from
# sample/characters/quessa.character) and its sequences.
SETS = [
    ("quessastand", (0, 0), lambda: by_facing(stand_frames)),
    ("quessawalk", (0, 0), lambda: by_facing(walk_frames)),
    ("quessa-fall", (0, -8), fall_sets),
    ("quessa-hit01a", (-4, 0), lambda: by_facing(hit_frames)),
    ("quessa-hit01b", (0, 0), lambda: by_facing(recover_frames)),
    ("quessa-pick", (0, 4), lambda: by_facing(pick_frames)),
    ("quessa-hold-stand", (0, -8), lambda: by_facing(hold_stand_frames)),
    ("quessa-hold-walk", (0, -8), lambda: by_facing(hold_walk_frames)),
    ("quessa-throw", (-8, -8), lambda: by_facing(throw_frames)),
    ("quessa-magic", (-16, -16), lambda: by_facing(magic_frames)),
    ("quessa-die", None, die_sets),
    ("quessa-climb", (0, -4), lambda: by_facing(climb_frames)),
    ("quessa-push", (-8, 0), lambda: by_facing(push_frames)),
    # The weapons' offsets are the game's own, not the character file's; the
    # glove and shuriken stances use those of STAND.
    ("quessa-glove-stance", (0, 0), lambda: by_facing(glove_stance_frames)),
    ("quessa-shuriken-stance", (0, 0), lambda: by_facing(shuriken_stance_frames)),
    ("quessa-spear-stance", (-32, -16), lambda: by_facing(spear_stance_frames)),
    ("quessa-glove-attack", (-16, 0), glove_attack_sets),
    ("quessa-spear-attack", (-32, -16), lambda: by_facing(spear_attack_frames)),
    ("quessa-shuriken-attack", (-16, 0), lambda: by_facing(shuriken_attack_frames)),
]
# The dying pictures stand, the dead ones lie: their offsets differ.
DIE_OFFSETS = {"dying": (-16, 0), "dead": (-16, 16)}


def picture_size(offset):
    """A picture larger than the frame is centred on the frame's feet."""
    return FRAME_W - 2 * offset[0], FRAME_H - offset[1]



def main(argv):
    out, preview = art_files.command_line(argv, __file__)
    written = []
    for stem, offset, make in SETS:
        for name, canvases in make():
            if offset is None:
                set_offset = DIE_OFFSETS["dead" if name.startswith("dead") else "dying"]
            else:
                set_offset = offset
            width, height = picture_size(set_offset)
            for index, canvas in enumerate(canvases):
                path = os.path.join(out, "%s_%s%d.png" % (stem, name, index))
                art_files.write_png(path, canvas.cut(set_offset[0], set_offset[1], width, height))
                written.append(path)
    art_files.write_preview(written, preview, "8x", "300%")


if __name__ == "__main__":
    main(sys.argv[1:])
