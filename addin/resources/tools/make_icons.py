#!/usr/bin/env python3
"""Draws the add-in's button icons and dialog logos as PNG files.

Uses only the standard library (zlib + struct), so the images can be redrawn anywhere:

    python3 addin/resources/tools/make_icons.py addin/resources

Every picture is described once in unit coordinates (0..1, y pointing down) as a list of
filled shapes painted in order; each size is rendered from that description with 4x4
supersampling, so small icons stay smooth instead of being scaled-down bitmaps.
"""

import math
import os
import struct
import sys
import zlib

SUPERSAMPLE = 4

# --- shapes: each is a predicate inside(x, y) over unit coordinates -------------------------


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r_inner, r_outer):
    return lambda x, y: r_inner * r_inner <= (x - cx) ** 2 + (y - cy) ** 2 <= r_outer * r_outer


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def rounded_rect(x0, y0, x1, y1, radius):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        nx = min(max(x, x0 + radius), x1 - radius)
        ny = min(max(y, y0 + radius), y1 - radius)
        return (x - nx) ** 2 + (y - ny) ** 2 <= radius * radius

    return inside


def polygon(points):
    """Even-odd fill of a closed polygon."""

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


def capsule(x0, y0, x1, y1, half_width):
    """A thick line segment with round ends."""
    dx, dy = x1 - x0, y1 - y0
    length_sq = dx * dx + dy * dy

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length_sq))
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= half_width * half_width

    return inside


def rotated(shape, cx, cy, degrees):
    """The shape turned by `degrees` about (cx, cy)."""
    a = math.radians(-degrees)
    c, s = math.cos(a), math.sin(a)

    def inside(x, y):
        dx, dy = x - cx, y - cy
        return shape(cx + dx * c - dy * s, cy + dx * s + dy * c)

    return inside


def both(a, b):
    return lambda x, y: a(x, y) and b(x, y)


# --- colours (r, g, b, a) -------------------------------------------------------------------

STEEL = (150, 158, 168, 255)
STEEL_DARK = (88, 96, 108, 255)
STEEL_LIGHT = (205, 211, 218, 255)
BLUE = (33, 102, 172, 255)
BLUE_DARK = (20, 62, 110, 255)
GLASS = (170, 215, 245, 150)
HOLE = (40, 44, 52, 255)
PLATE = (196, 202, 210, 255)
PLATE_EDGE = (120, 128, 140, 255)
BRASS = (206, 164, 62, 255)
ALUMINIUM = (214, 220, 226, 255)
COPPER = (190, 104, 64, 255)
EDGE = (60, 66, 76, 255)
GREEN = (46, 150, 72, 255)
RED = (200, 52, 48, 255)
WHITE = (255, 255, 255, 255)
BADGE = (236, 241, 247, 255)
BADGE_EDGE = (33, 102, 172, 255)

# --- pictures -------------------------------------------------------------------------------


def drill():
    """A twist drill pointing down into a plate."""
    body = rect(0.40, 0.22, 0.60, 0.66)
    flutes = [
        both(body, rotated(rect(0.20, y, 0.80, y + 0.045), 0.5, y + 0.02, -28))
        for y in (0.26, 0.36, 0.46, 0.56)
    ]
    return [
        (rounded_rect(0.08, 0.74, 0.92, 0.94, 0.04), PLATE_EDGE),
        (rounded_rect(0.10, 0.76, 0.90, 0.92, 0.03), PLATE),
        (rect(0.41, 0.76, 0.59, 0.92), HOLE),
        (rounded_rect(0.43, 0.04, 0.57, 0.24, 0.02), STEEL_DARK),
        (body, STEEL),
    ] + [(f, STEEL_DARK) for f in flutes] + [
        (polygon([(0.40, 0.655), (0.60, 0.655), (0.50, 0.80)]), STEEL_DARK),
        (polygon([(0.42, 0.66), (0.58, 0.66), (0.50, 0.77)]), STEEL),
    ]


def magnifier_over_hole():
    """A magnifying glass over a plate with a drilled hole."""
    return [
        (rounded_rect(0.04, 0.30, 0.80, 0.96, 0.06), PLATE_EDGE),
        (rounded_rect(0.06, 0.32, 0.78, 0.94, 0.05), PLATE),
        (circle(0.40, 0.58, 0.17), PLATE_EDGE),
        (circle(0.40, 0.58, 0.14), HOLE),
        (circle(0.42, 0.46, 0.28), GLASS),
        (ring(0.42, 0.46, 0.26, 0.33), BLUE_DARK),
        (ring(0.42, 0.46, 0.27, 0.31), BLUE),
        (capsule(0.66, 0.70, 0.90, 0.93, 0.075), BLUE_DARK),
        (capsule(0.67, 0.71, 0.89, 0.92, 0.055), BLUE),
    ]


def material_swatch():
    """A fan of three material sample cards (aluminium, brass, copper)."""
    cards = []
    for angle, colour in ((-24, ALUMINIUM), (0, BRASS), (24, COPPER)):
        outline = rotated(rounded_rect(0.36, 0.08, 0.64, 0.84, 0.05), 0.5, 0.84, angle)
        face = rotated(rounded_rect(0.38, 0.10, 0.62, 0.82, 0.04), 0.5, 0.84, angle)
        cards += [(outline, EDGE), (face, colour)]
    return cards + [(circle(0.5, 0.76, 0.05), EDGE), (circle(0.5, 0.76, 0.03), WHITE)]


def plus_button():
    return [
        (circle(0.5, 0.5, 0.46), GREEN),
        (rect(0.44, 0.22, 0.56, 0.78), WHITE),
        (rect(0.22, 0.44, 0.78, 0.56), WHITE),
    ]


def delete_button():
    return [
        (circle(0.5, 0.5, 0.46), RED),
        (capsule(0.31, 0.31, 0.69, 0.69, 0.065), WHITE),
        (capsule(0.31, 0.69, 0.69, 0.31, 0.065), WHITE),
    ]


def badge(picture):
    """A dialog logo: the picture on a light rounded badge with a blue rim."""
    inset = [(scaled(shape, 0.12, 0.76), colour) for shape, colour in picture]
    return [
        (rounded_rect(0.0, 0.0, 1.0, 1.0, 0.16), BADGE_EDGE),
        (rounded_rect(0.03, 0.03, 0.97, 0.97, 0.14), BADGE),
    ] + inset


def scaled(shape, offset, factor):
    return lambda x, y: shape((x - offset) / factor, (y - offset) / factor)


# --- rendering and PNG encoding -------------------------------------------------------------


def render(picture, size):
    pixels = bytearray()
    step = 1.0 / (size * SUPERSAMPLE)
    for row in range(size):
        pixels.append(0)  # PNG filter type "none" for this row
        for col in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]  # premultiplied r, g, b and alpha
            for sy in range(SUPERSAMPLE):
                y = (row * SUPERSAMPLE + sy + 0.5) * step
                for sx in range(SUPERSAMPLE):
                    x = (col * SUPERSAMPLE + sx + 0.5) * step
                    r = g = b = a = 0.0
                    for shape, (cr, cg, cb, ca) in picture:
                        if shape(x, y):
                            alpha = ca / 255.0
                            r = cr * alpha + r * (1 - alpha)
                            g = cg * alpha + g * (1 - alpha)
                            b = cb * alpha + b * (1 - alpha)
                            a = alpha + a * (1 - alpha)
                    acc[0] += r
                    acc[1] += g
                    acc[2] += b
                    acc[3] += a
            samples = SUPERSAMPLE * SUPERSAMPLE
            alpha = acc[3] / samples
            if alpha <= 0.0:
                pixels += bytes(4)
                continue
            pixels += bytes(
                [
                    min(255, round(acc[0] / samples / alpha)),
                    min(255, round(acc[1] / samples / alpha)),
                    min(255, round(acc[2] / samples / alpha)),
                    min(255, round(alpha * 255)),
                ]
            )
    return bytes(pixels)


def png_bytes(size, raw_rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", header)
        + chunk(b"IDAT", zlib.compress(raw_rows, 9))
        + chunk(b"IEND", b"")
    )


def write_png(path, picture, size):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(png_bytes(size, render(picture, size)))


BUTTON_SIZES = (16, 32, 64)
LOGO_SIZE = 96

# Button resource folders (named after the command ids and the editor's buttons) and the
# dialog logos, as the add-in looks them up in its resources folder.
BUTTON_FOLDERS = {
    "OstrelTools_Drill_v1": drill,
    "OstrelTools_Search_v1": magnifier_over_hole,
    "OstrelTools_Material_v1": material_swatch,
    "newBtn": plus_button,
    "deleteBtn": delete_button,
}
LOGOS = {
    "icon.png": drill,
    "iconSearch.png": magnifier_over_hole,
    "IconMat.png": material_swatch,
}


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: make_icons.py RESOURCES_DIR\n")
        return 2
    out_dir = argv[1]
    for folder, picture in BUTTON_FOLDERS.items():
        for size in BUTTON_SIZES:
            write_png(os.path.join(out_dir, folder, f"{size}x{size}.png"), picture(), size)
    for name, picture in LOGOS.items():
        write_png(os.path.join(out_dir, name), badge(picture()), LOGO_SIZE)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
