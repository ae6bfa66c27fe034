#!/usr/bin/env python3
"""Draws the desktop program's artwork and writes it as PNG files:

  src/control/ui/images/toolbar-normal.png    ten 30 x 19 toolbar images side by side (300 x 19, RGB)
  src/control/ui/images/toolbar-disabled.png  the same images greyed out
  share/icons/hicolor/<n>x<n>/apps/kapmaker.png  the program's icon (RGBA)

The toolbar strips keep the convention of the toolbar loader: the background is the light grey 192, 192,
192 (replaced by the button colour at run time) and pure black is the mask colour, so no image uses it.

Run from anywhere: python3 tools/draw_images.py. Only the standard library is needed.
"""

import math
import os
import struct
import zlib

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GREY = (192, 192, 192)


# ---------------------------------------------------------------- shapes: functions (x, y) -> inside?

def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r_outer, r_inner):
    return lambda x, y: r_inner * r_inner < (x - cx) ** 2 + (y - cy) ** 2 <= r_outer * r_outer


def polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return inside


def segment(xa, ya, xb, yb, width):
    dx, dy = xb - xa, yb - ya
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - xa) * dx + (y - ya) * dy) / length2))
        px, py = xa + t * dx, ya + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2
    return inside


def arc(cx, cy, r_outer, r_inner, start_deg, end_deg):
    band = ring(cx, cy, r_outer, r_inner)

    def inside(x, y):
        if not band(x, y):
            return False
        angle = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return (angle - start_deg) % 360 <= (end_deg - start_deg) % 360
    return inside


def union(*shapes):
    return lambda x, y: any(shape(x, y) for shape in shapes)


def minus(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


def moved(shape, dx, dy):
    return lambda x, y: shape(x - dx, y - dy)


def scaled(shape, factor):
    return lambda x, y: shape(x / factor, y / factor)


# ---------------------------------------------------------------- canvas

class Canvas:
    """An RGBA picture drawn with supersampled coverage. Crisp canvases (the toolbar's, which must not
    blend into the grey background) set a pixel when at least half of it is covered."""

    def __init__(self, width, height, background, crisp, samples=4):
        self.width, self.height, self.crisp, self.samples = width, height, crisp, samples
        self.pixels = [list(background) for _ in range(width * height)]

    def coverage(self, shape, px, py):
        n = self.samples
        hits = sum(shape(px + (i + 0.5) / n, py + (j + 0.5) / n) for i in range(n) for j in range(n))
        return hits / (n * n)

    def fill(self, shape, color, box=None):
        x0, y0, x1, y1 = box if box else (0, 0, self.width, self.height)
        for py in range(max(0, y0), min(self.height, y1)):
            for px in range(max(0, x0), min(self.width, x1)):
                c = self.coverage(shape, px, py)
                if self.crisp:
                    c = 1.0 if c >= 0.5 else 0.0
                if c <= 0:
                    continue
                pixel = self.pixels[py * self.width + px]
                alpha = color[3] / 255 if len(color) > 3 else 1.0
                a = c * alpha
                for k in range(3):
                    pixel[k] = round(pixel[k] * (1 - a) + color[k] * a)
                pixel[3] = round(255 * (a + pixel[3] / 255 * (1 - a)))

    def outlined(self, shape, color, outline, width=1.0):
        """Fills the shape and draws an outline of the given width inside its edge."""
        self.fill(shape, outline)
        self.fill(inset(shape, width), color)


def inset(shape, width):
    offsets = [(dx * width, dy * width) for dx in (-1, 0, 1) for dy in (-1, 0, 1)]
    return lambda x, y: all(shape(x + dx, y + dy) for dx, dy in offsets)


def write_png(path, width, height, pixels, alpha):
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            p = pixels[y * width + x]
            raw.extend(p[:4] if alpha else p[:3])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


# ---------------------------------------------------------------- toolbar images (30 x 19 each)

INK = (40, 44, 52)
PAPER = (255, 255, 255)
TEXT = (92, 112, 160)
GREEN = (36, 150, 60)
RED = (204, 40, 40)
LABEL = (240, 200, 40)
BOX = (196, 150, 92)
BOX_TOP = (222, 184, 128)
BLUE = (40, 100, 190)
STEEL = (96, 112, 136)


def page(c, x0, y0, x1, y1, lines=True, exhibit=False):
    corner = 3
    body = polygon([(x0, y0), (x1 - corner, y0), (x1, y0 + corner), (x1, y1), (x0, y1)])
    c.outlined(body, PAPER, INK)
    c.fill(polygon([(x1 - corner, y0), (x1 - corner, y0 + corner), (x1, y0 + corner)]), INK)
    if lines:
        for y in range(y0 + 4, y1 - 2, 2):
            if exhibit and y >= y1 - 6:
                break
            c.fill(rect(x0 + 2, y, x1 - 2, y + 1), TEXT)
    if exhibit:
        c.outlined(rect(x0 + 2, y1 - 5, x0 + 8, y1 - 1), LABEL, INK)


def plus(c, cx, cy, color=GREEN):
    c.fill(union(rect(cx - 4, cy - 1, cx + 5, cy + 2), rect(cx - 1, cy - 4, cx + 2, cy + 5)), INK)
    c.fill(union(rect(cx - 3, cy, cx + 4, cy + 1), rect(cx, cy - 3, cx + 1, cy + 4)), color)


def package(c, x0, y0, x1, y1):
    depth = 4
    top = polygon([(x0, y0 + depth), (x0 + depth, y0), (x1, y0), (x1 - depth, y0 + depth)])
    side = polygon([(x1 - depth, y0 + depth), (x1, y0), (x1, y1 - depth), (x1 - depth, y1)])
    front = rect(x0, y0 + depth, x1 - depth, y1)
    c.fill(union(top, side, front), INK)
    c.fill(inset(front, 1), BOX)
    c.fill(inset(top, 0.8), BOX_TOP)
    c.fill(inset(side, 0.8), (168, 124, 72))
    c.fill(rect((x0 + x1 - depth) // 2 - 1, y0 + depth + 1, (x0 + x1 - depth) // 2 + 1, y1 - 1), LABEL)


def pencil(c, xa, ya, xb, yb):
    c.fill(segment(xa, ya, xb, yb, 4.2), INK)
    c.fill(segment(xa + (xb - xa) * 0.25, ya + (yb - ya) * 0.25, xb, yb, 2.2), (240, 150, 40))
    c.fill(circle(xa, ya, 1.0), INK)


def toolbar_images():
    images = []

    def image(draw):
        c = Canvas(30, 19, GREY + (255,), crisp=True)
        draw(c)
        images.append(c)

    image(lambda c: (page(c, 7, 1, 20, 18), plus(c, 22, 13)))  # Add Transcript
    image(lambda c: (page(c, 7, 1, 20, 18, exhibit=True), plus(c, 22, 13)))  # Add Exhibits

    def sort(c):
        for i, length in enumerate((5, 8, 11, 14)):
            c.outlined(rect(6, 2 + i * 4, 6 + length, 5 + i * 4), BLUE, INK)
        c.fill(polygon([(22, 2), (25, 2), (25, 12), (28, 12), (23.5, 17.5), (19, 12), (22, 12)]), INK)
        c.fill(polygon([(23, 3), (24, 3), (24, 13), (26, 13), (23.5, 16), (21, 13), (23, 13)]), GREEN)
    image(sort)  # Sort Exhibits
    image(lambda c: (page(c, 5, 1, 18, 18, exhibit=True), pencil(c, 16, 17, 26, 6)))  # Edit Exhibit

    def remove(c):
        page(c, 5, 1, 18, 18, exhibit=True)
        cross = union(segment(17, 7, 26, 16, 3.2), segment(26, 7, 17, 16, 3.2))
        c.fill(cross, INK)
        c.fill(union(segment(17.6, 7.6, 25.4, 15.4, 1.4), segment(25.4, 7.6, 17.6, 15.4, 1.4)), RED)
    image(remove)  # Remove Exhibit

    def view(c):
        page(c, 5, 1, 18, 18, exhibit=True)
        c.fill(segment(23, 12, 27, 17, 3.4), INK)
        c.fill(circle(20, 9, 5.2), INK)
        c.fill(circle(20, 9, 3.8), (200, 228, 250))
        c.fill(circle(18.8, 7.8, 1.2), PAPER)
    image(view)  # View Exhibit

    def new_kap(c):
        package(c, 6, 3, 22, 18)
        star = [(24 + (4.5 if i % 2 == 0 else 1.8) * math.cos(math.radians(-90 + i * 45)),
                 5 + (4.5 if i % 2 == 0 else 1.8) * math.sin(math.radians(-90 + i * 45))) for i in range(8)]
        c.fill(polygon(star), (250, 210, 30))
    image(new_kap)  # New KAP
    image(lambda c: (package(c, 4, 3, 20, 18), pencil(c, 17, 17, 27, 5)))  # Edit KAP

    def options(c):
        teeth = [segment(15 + 5.5 * math.cos(math.radians(a)), 9.5 + 5.5 * math.sin(math.radians(a)),
                         15 + 8 * math.cos(math.radians(a)), 9.5 + 8 * math.sin(math.radians(a)), 3.2)
                 for a in range(0, 360, 45)]
        gear = minus(union(circle(15, 9.5, 6.5), *teeth), circle(15, 9.5, 2.6))
        c.fill(gear, INK)
        c.fill(minus(union(circle(15, 9.5, 5.6), *[inset(t, 0.7) for t in teeth]), circle(15, 9.5, 3.4)), STEEL)
    image(options)  # Options

    def help_image(c):
        c.fill(circle(15, 9.5, 8.6), INK)
        c.fill(circle(15, 9.5, 7.6), BLUE)
        question = union(arc(15, 7, 3.6, 1.8, 180, 90), segment(16.5, 9.5, 15, 11, 1.8),
                         rect(14.1, 10.6, 15.9, 12.6))
        c.fill(question, PAPER)
        c.fill(circle(15, 15, 1.2), PAPER)
    image(help_image)  # Help
    return images


def disabled(image):
    """The classic greyed look: the shape in mid grey with a white shadow one pixel down and right."""
    c = Canvas(30, 19, GREY + (255,), crisp=True)
    shape = [tuple(p[:3]) != GREY for p in image.pixels]
    for y in range(19):
        for x in range(30):
            if shape[y * 30 + x] and x + 1 < 30 and y + 1 < 19 and not shape[(y + 1) * 30 + x + 1]:
                c.pixels[(y + 1) * 30 + x + 1] = [255, 255, 255, 255]
    for i, inside in enumerate(shape):
        if inside:
            p = image.pixels[i]
            light = (p[0] * 299 + p[1] * 587 + p[2] * 114) // 1000
            grey = 120 if light < 160 else 160
            c.pixels[i] = [grey, grey, grey, 255]
    return c


def strip(images):
    out = []
    for y in range(19):
        for image in images:
            out.extend(image.pixels[y * 30:(y + 1) * 30])
    return out


# ---------------------------------------------------------------- program icon

def program_icon(size):
    """A transcript page with a yellow exhibit label, tied to a package box: the package made from them."""
    c = Canvas(size, size, (0, 0, 0, 0), crisp=False, samples=4 if size <= 64 else 2)
    k = size / 64.0

    def s(shape):
        return scaled(shape, k)

    shadow = s(rounded_rect(6, 50, 60, 60, 5))
    c.fill(shadow, (0, 0, 0, 60))
    # package box
    top = s(polygon([(8, 30), (18, 22), (58, 22), (48, 30)]))
    side = s(polygon([(48, 30), (58, 22), (58, 50), (48, 58)]))
    front = s(rect(8, 30, 48, 58))
    c.fill(union(top, side, front), INK + (255,))
    c.fill(s(inset(rect(8, 30, 48, 58), 1.5)), BOX + (255,))
    c.fill(s(inset(polygon([(8, 30), (18, 22), (58, 22), (48, 30)]), 1.2)), BOX_TOP + (255,))
    c.fill(s(inset(polygon([(48, 30), (58, 22), (58, 50), (48, 58)]), 1.2)), (168, 124, 72, 255))
    # transcript page rising out of the box
    body = s(polygon([(16, 4), (38, 4), (46, 12), (46, 40), (16, 40)]))
    c.fill(body, INK + (255,))
    c.fill(s(inset(polygon([(16, 4), (38, 4), (46, 12), (46, 40), (16, 40)]), 1.5)), PAPER + (255,))
    c.fill(s(polygon([(38, 4), (38, 12), (46, 12)])), INK + (255,))
    for i, y in enumerate(range(11, 36, 4)):
        c.fill(s(rect(19, y, 22, y + 1.6)), (160, 160, 170, 255))
        c.fill(s(rect(24, y, 42 - (6 if i % 3 == 2 else 0), y + 1.6)), TEXT + (255,))
    # the front of the box over the page
    c.fill(s(rect(8, 34, 48, 58)), INK + (255,))
    c.fill(s(inset(rect(8, 34, 48, 58), 1.5)), BOX + (255,))
    # exhibit label on the box
    c.fill(s(rounded_rect(14, 40, 36, 52, 2)), INK + (255,))
    c.fill(s(rounded_rect(15.5, 41.5, 34.5, 50.5, 1.5)), LABEL + (255,))
    c.fill(s(rect(18, 44, 32, 45.5)), (150, 110, 20, 255))
    c.fill(s(rect(18, 47, 27, 48.5)), (150, 110, 20, 255))
    return c


def main():
    images = toolbar_images()
    folder = os.path.join(TOP, "src", "control", "ui", "images")
    write_png(os.path.join(folder, "toolbar-normal.png"), 300, 19, strip(images), alpha=False)
    write_png(os.path.join(folder, "toolbar-disabled.png"), 300, 19, strip([disabled(i) for i in images]),
              alpha=False)
    for size in (16, 32, 48, 64, 128, 256):
        icon = program_icon(size)
        path = os.path.join(TOP, "share", "icons", "hicolor", "%dx%d" % (size, size), "apps", "kapmaker.png")
        write_png(path, size, size, icon.pixels, alpha=True)


if __name__ == "__main__":
    main()
