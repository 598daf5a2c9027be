#!/usr/bin/env python3
"""Checks that the icon's PNG pictures have no seams inside its shapes.

The drawing is rendered again at 768 pixels, where every edge of the
96-unit drawing falls on the pixel grid; a pixel of a smaller picture whose
whole square is white there must be white in the picture too. Shapes that
meet off a picture's pixel grid leave grey lines there instead.

    icon_seams.py SVG PICTURE...   (each picture square, its size dividing 768)
"""

import os
import struct
import subprocess
import sys
import tempfile
import zlib

LARGE = 768


def read_png(path):
    """(width, height, rows of (r, g, b, a)) of an 8-bit RGB or RGBA PNG."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s: not a PNG" % path)
    at, idat = 8, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError("%s: not an 8-bit RGB(A) picture without interlacing" % path)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[i:i + channels]) + ((255,) if channels == 3 else ())
                     for i in range(0, stride, channels)])
        previous = line
    return width, height, rows


def white(pixel):
    return all(value >= 250 for value in pixel)


def main():
    svg, pictures = sys.argv[1], sys.argv[2:]
    with tempfile.TemporaryDirectory() as folder:
        large_path = os.path.join(folder, "large.png")
        subprocess.run(["rsvg-convert", "--width", str(LARGE), "--height", str(LARGE), "--output", large_path, svg],
                       check=True)
        _, _, large = read_png(large_path)
    failures = 0
    for path in pictures:
        size, height, rows = read_png(path)
        if size != height or LARGE % size:
            print("FAIL: %s is %dx%d, not a square whose size divides %d" % (path, size, height, LARGE))
            failures += 1
            continue
        block = LARGE // size
        seams = [(x, y) for y in range(size) for x in range(size)
                 if not white(rows[y][x])
                 and all(white(large[y * block + j][x * block + i]) for j in range(block) for i in range(block))]
        if seams:
            print("FAIL: %dx%d: %d pixels inside the white shapes are not white, such as %s (%s)" %
                  (size, size, len(seams), seams[:4], [rows[y][x] for x, y in seams[:4]]))
            failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
