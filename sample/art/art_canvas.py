"""The pixel canvas and colour blend the sample's art generators draw with."""


def mix(a, b, t):
    """The colour a fraction t (held to 0..1) of the way from a to b."""
    t = max(0.0, min(1.0, t))
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def rgba_rows(pixels):
    """Rows of RGB colours as RGBA bytes, None pixels fully transparent."""
    out = []
    for row in pixels:
        data = bytearray()
        for colour in row:
            data += bytes(colour) + b"\xff" if colour else b"\x00\x00\x00\x00"
        out.append(bytes(data))
    return out


class Canvas:
    """A picture of RGB colours; None is a clear pixel."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [[None] * width for _ in range(height)]

    def put(self, x, y, colour):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def rect(self, left, top, right, bottom, colour):
        for y in range(top, bottom):
            for x in range(left, right):
                self.put(x, y, colour)

    def disc(self, cx, cy, r, colour):
        for y in range(self.height):
            for x in range(self.width):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.pixels[y][x] = colour

    def rows(self):
        return rgba_rows(self.pixels)
