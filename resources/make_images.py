#!/usr/bin/env python3
"""Draws the application's pictures (graph backgrounds and button icons)
into the images/ folder beside this script, from whatever folder it is run.
Plain Python, no imaging library.

  make_images.py
"""
import argparse
import math
import os
import struct
import sys
import zlib


def write_png(path, width, height, pixel, level=9):
    rows = []
    for y in range(height):
        row = bytearray([0])
        for x in range(width):
            row.extend(pixel(x, y))
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, level))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def srgb(v):
    v = max(0.0, min(1.0, v))
    v = 12.92 * v if v <= 0.0031308 else 1.055 * v ** (1 / 2.4) - 0.055
    return int(round(v * 255))


def lab_to_rgb(L, a, b):
    fy = (L + 16) / 116
    fx = fy + a / 500
    fz = fy - b / 200

    def finv(t):
        return t ** 3 if t > 6 / 29 else 3 * (6 / 29) ** 2 * (t - 4 / 29)

    X, Y, Z = 0.95047 * finv(fx), finv(fy), 1.08883 * finv(fz)
    r = 3.2406 * X - 1.5372 * Y - 0.4986 * Z
    g = -0.9689 * X + 1.8758 * Y + 0.0415 * Z
    bl = 0.0557 * X - 0.2040 * Y + 1.0570 * Z
    return srgb(r), srgb(g), srgb(bl)


def ab_plane(x, y):
    # a* and b* from -127.5 to 127.5 at L* 75, light grey outside the display gamut.
    a = x - 127.5
    b = 127.5 - y
    if abs(a) < 0.6 or abs(b) < 0.6:
        return (120, 120, 120)
    r, g, bl = lab_to_rgb(75, a, b)
    return (r, g, bl)


def wavelength_rgb(nm):
    if nm < 440:
        r, g, b = -(nm - 440) / 60, 0.0, 1.0
    elif nm < 490:
        r, g, b = 0.0, (nm - 440) / 50, 1.0
    elif nm < 510:
        r, g, b = 0.0, 1.0, -(nm - 510) / 20
    elif nm < 580:
        r, g, b = (nm - 510) / 70, 1.0, 0.0
    elif nm < 645:
        r, g, b = 1.0, -(nm - 645) / 65, 0.0
    else:
        r, g, b = 1.0, 0.0, 0.0
    fade = 1.0
    if nm < 420:
        fade = 0.3 + 0.7 * (nm - 380) / 40
    elif nm > 700:
        fade = 0.3 + 0.7 * (780 - nm) / 80
    # Pale, so spectra drawn over it stay readable.
    return tuple(int(255 - (255 - 255 * c * fade) * 0.45) for c in (r, g, b))


def spectrum(x, y):
    return wavelength_rgb(380 + x)


def cvg(x, y):
    # Sixteen hue-bin wedges around the centre of a 300 x 300 square.
    cx = cy = 149.5
    dx, dy = x - cx, cy - y
    radius = math.hypot(dx, dy)
    if radius > 140:
        return (255, 255, 255)
    angle = math.degrees(math.atan2(dy, dx)) % 360
    hue = (int(angle // 22.5) + 0.5) * 22.5
    r, g, b = lab_to_rgb(70, 35 * math.cos(math.radians(hue)), 35 * math.sin(math.radians(hue)))
    fade = 0.55
    return tuple(int(255 - (255 - c) * fade) for c in (r, g, b))


def grid_icon(size, by_rows):
    cells = 3
    margin = size // 8
    step = (size - 2 * margin) / cells

    def pixel(x, y):
        if not (margin <= x < size - margin and margin <= y < size - margin):
            return (255, 255, 255)
        col = int((x - margin) // step)
        row = int((y - margin) // step)
        inx = (x - margin) - col * step
        iny = (y - margin) - row * step
        if inx < 1 or iny < 1:
            return (60, 60, 60)
        order = row * cells + col if by_rows else col * cells + row
        shade = 230 - order * 20
        return (shade, shade, 255)

    return pixel


def chart1d(x, y):
    size = 48
    if 6 <= y < 42:
        band = min(5, x * 6 // size)
        v = int(band * 255 / 5)
        return (v, v, v)
    return (255, 255, 255)


def chart3d(x, y):
    size = 48
    if 4 <= x < 44 and 4 <= y < 44:
        col = (x - 4) // 10
        row = (y - 4) // 10
        if (x - 4) % 10 == 0 or (y - 4) % 10 == 0:
            return (40, 40, 40)
        return (int(col * 85), int(row * 85), int(255 - (col + row) * 42))
    return (255, 255, 255)


def main(argv):
    argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter).parse_args(argv)
    images = os.path.join(os.path.dirname(os.path.abspath(__file__)), "images")
    # Stored without compression: every new collection window reads it, and
    # inflating it took longer than the rest of its reading.
    write_png(os.path.join(images, "ab_T25_255x255.png"), 255, 255, ab_plane, level=0)
    write_png(os.path.join(images, "spectrum_background.png"), 401, 60, spectrum)
    write_png(os.path.join(images, "CVG_Background"), 300, 300, cvg)
    write_png(os.path.join(images, "by_rows.png"), 30, 30, grid_icon(30, True))
    write_png(os.path.join(images, "by_columns.png"), 30, 30, grid_icon(30, False))
    write_png(os.path.join(images, "chart1D_icon.png"), 48, 48, chart1d)
    write_png(os.path.join(images, "chart3D_icon.png"), 48, 48, chart3d)


if __name__ == "__main__":
    main(sys.argv[1:])
