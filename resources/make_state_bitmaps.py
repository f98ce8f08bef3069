#!/usr/bin/env python3
"""Draws the properties dialog's state bitmaps as 30 x 21 pixel, 24-bit
uncompressed BMP files: a small teal certificate on white (a sheet with lines
of text and a rosette seal) for the valid state, and the same certificate
struck through by two red diagonals for every other state.

usage: make_state_bitmaps.py VALID.bmp OTHER.bmp
"""
import struct
import sys

WIDTH, HEIGHT = 30, 21
WHITE = (255, 255, 255)
TEAL = (0, 128, 128)
PALE_TEAL = (214, 238, 238)
DARK_TEAL = (0, 92, 92)
RED = (220, 0, 0)


def certificate():
    pixels = [[WHITE] * WIDTH for _ in range(HEIGHT)]

    def put(x, y, colour):
        if 0 <= x < WIDTH and 0 <= y < HEIGHT:
            pixels[y][x] = colour

    # The sheet: a teal frame around a pale face.
    left, top, right, bottom = 3, 2, 26, 18
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            edge = x in (left, right) or y in (top, bottom)
            put(x, y, TEAL if edge else PALE_TEAL)
    # A heading and three lines of text.
    for x in range(9, 21):
        put(x, 4, DARK_TEAL)
    for y, end in ((7, 22), (9, 22), (11, 16)):
        for x in range(6, end + 1):
            put(x, y, TEAL)
    # The rosette: a disc with a light centre and two ribbon tails.
    cx, cy = 20, 14
    for y in range(cy - 3, cy + 4):
        for x in range(cx - 3, cx + 4):
            d = (x - cx) ** 2 + (y - cy) ** 2
            if d <= 10:
                put(x, y, TEAL)
            if d <= 1:
                put(x, y, PALE_TEAL)
    for i in range(3):
        put(cx - 2 - i // 2, cy + 3 + i, DARK_TEAL)
        put(cx + 2 + i // 2, cy + 3 + i, DARK_TEAL)
    return pixels


def struck_through(pixels):
    pixels = [row[:] for row in pixels]
    for x in range(WIDTH):
        y = round(x * (HEIGHT - 1) / (WIDTH - 1))
        for dy in (0, 1):
            for yy in (y + dy, HEIGHT - 1 - y - dy):
                if 0 <= yy < HEIGHT:
                    pixels[yy][x] = RED
    return pixels


def write_bmp(path, pixels):
    stride = (WIDTH * 3 + 3) // 4 * 4
    data = bytearray()
    for row in reversed(pixels):  # bottom-up
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        data += line + bytes(stride - len(line))
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    valid = certificate()
    write_bmp(sys.argv[1], valid)
    write_bmp(sys.argv[2], struck_through(valid))


if __name__ == "__main__":
    main()
