#!/usr/bin/python3
"""Writes a table of PNG kinds and, beside each, the picture that a reader must give.

Usage: png_kinds.py FOLDER

Every PNG is made here from known samples with zlib alone: grey, grey with alpha, RGB,
RGB with alpha and palette pictures at every bit depth the format allows, with and
without a tRNS chunk, interlaced (Adam7) and not, and with an eXIf orientation of 1 to 8.
Beside NAME.png, NAME.rgb holds the expected carrier: width and height as two 32-bit
big-endian numbers, then 8-bit red, green and blue for each pixel row by row, with
16-bit samples rounded to 8 bits, lower depths scaled to 0..255, transparency composed
onto white and the orientation applied. When pngcheck is installed, every file written
is checked by it too, and when Pillow is, every kind of 8 bits or fewer is read by it and
must give the same picture. Pillow is wrong for two kinds, which are left to the
reference here: it cuts 16-bit samples to their high byte instead of rounding them, and
it compares a 2- or 4-bit grey picture's colour key with the samples scaled to 8 bits
without scaling the key.
"""

import os
import random
import shutil
import struct
import subprocess
import sys
import zlib

GREY, RGB, PALETTE, GREY_ALPHA, RGBA = 0, 2, 3, 4, 6
CHANNELS = {GREY: 1, RGB: 3, PALETTE: 1, GREY_ALPHA: 2, RGBA: 4}
ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
         (0, 1, 1, 2)]


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def packed_row(samples, depth):
    if depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    if depth == 8:
        return bytes(samples)
    out, bits, filled = bytearray(), 0, 0
    for s in samples:
        bits = (bits << depth) | s
        filled += depth
        if filled == 8:
            out.append(bits)
            bits, filled = 0, 0
    if filled:
        out.append(bits << (8 - filled))
    return bytes(out)


def raw_data(rows, width, height, depth, interlaced):
    """rows[y][x] is a list of samples; gives the filtered (type 0) image data."""
    def scanlines(xs, ys):
        return b"".join(b"\0" + packed_row([s for x in xs for s in rows[y][x]], depth)
                        for y in ys)
    if not interlaced:
        return scanlines(range(width), range(height))
    data = b""
    for x0, y0, dx, dy in ADAM7:
        xs, ys = range(x0, width, dx), range(y0, height, dy)
        if len(xs) and len(ys):
            data += scanlines(xs, ys)
    return data


def exif_block(orientation):
    entry = struct.pack(">HHIHH", 0x0112, 3, 1, orientation, 0)
    return b"MM\0*" + struct.pack(">I", 8) + struct.pack(">H", 1) + entry + struct.pack(">I", 0)


def png_file(rows, width, height, colour, depth, interlaced, extra_chunks=b""):
    header = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 1 if interlaced else 0)
    data = zlib.compress(raw_data(rows, width, height, depth, interlaced))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra_chunks +
            chunk(b"IDAT", data) + chunk(b"IEND", b""))


def to8(sample, depth):
    if depth == 16:
        return (2 * sample + 257) // 514  # sample / 257, rounded
    return sample * 255 // ((1 << depth) - 1)


def on_white(channel, alpha):
    return (alpha * channel + (255 - alpha) * 255 + 127) // 255


def oriented(pixels, width, height, orientation):
    """pixels[y][x]; the picture as a viewer shows it for the Exif orientation."""
    def at(x, y):
        return pixels[y][x]
    turned = orientation in (5, 6, 7, 8)
    w, h = (height, width) if turned else (width, height)
    source = {
        1: lambda x, y: at(x, y),
        2: lambda x, y: at(width - 1 - x, y),
        3: lambda x, y: at(width - 1 - x, height - 1 - y),
        4: lambda x, y: at(x, height - 1 - y),
        5: lambda x, y: at(y, x),
        6: lambda x, y: at(y, height - 1 - x),
        7: lambda x, y: at(width - 1 - y, height - 1 - x),
        8: lambda x, y: at(width - 1 - y, x),
    }[orientation]
    return [[source(x, y) for x in range(w)] for y in range(h)], w, h


def expected_file(pixels, width, height):
    return struct.pack(">II", width, height) + b"".join(bytes(p) for row in pixels for p in row)


class Kind:
    def __init__(self, name, colour, depth, transparent, interlaced=False, orientation=0,
                 extra=b""):
        self.name, self.colour, self.depth = name, colour, depth
        self.transparent, self.interlaced, self.orientation = transparent, interlaced, orientation
        self.extra = extra

    def make(self, rng, width=13, height=9):
        top = (1 << self.depth) - 1
        colour, depth = self.colour, self.depth
        chunks = b""
        if colour == PALETTE:
            entries = 1 << depth
            palette = [tuple(rng.randrange(256) for _ in range(3)) for _ in range(entries)]
            alphas = [rng.choice((0, 255, rng.randrange(256))) for _ in range(entries)]
            chunks += chunk(b"PLTE", b"".join(bytes(p) for p in palette))
            if self.transparent:
                chunks += chunk(b"tRNS", bytes(alphas))
        channels = CHANNELS[colour]
        rows = [[[rng.randrange(top + 1) for _ in range(channels)] for _ in range(width)]
                for _ in range(height)]
        key = None
        if self.transparent and colour in (GREY, RGB):
            key = [rng.randrange(top + 1) for _ in range(channels)]
            chunks += chunk(b"tRNS", b"".join(struct.pack(">H", k) for k in key))
            for y in range(height):
                for x in range(width):
                    choice = rng.randrange(4)
                    if choice == 0:
                        rows[y][x] = list(key)
                    elif choice == 1 and depth == 16:
                        # The key's high bytes with other low bytes: an opaque pixel.
                        rows[y][x] = [(k & 0xff00) | ((k + 1 + c) & 0xff)
                                      for c, k in enumerate(key)]
        if self.orientation:
            chunks += chunk(b"eXIf", exif_block(self.orientation))
        chunks += self.extra

        def shown(samples):
            if colour == PALETTE:
                index = samples[0]
                alpha = alphas[index] if self.transparent else 255
                return [on_white(c, alpha) for c in palette[index]]
            if key is not None and samples == key:
                return [255, 255, 255]
            values = [to8(s, depth) for s in samples]
            if colour == GREY:
                return values * 3
            if colour == RGB:
                return values
            if colour == GREY_ALPHA:
                return [on_white(values[0], values[1])] * 3
            return [on_white(c, values[3]) for c in values[:3]]

        pixels = [[shown(rows[y][x]) for x in range(width)] for y in range(height)]
        if self.orientation:
            pixels, w, h = oriented(pixels, width, height, self.orientation)
        else:
            w, h = width, height
        png = png_file(rows, width, height, colour, depth, self.interlaced, chunks)
        return png, expected_file(pixels, w, h)


def kinds():
    table = []
    depths = {GREY: (1, 2, 4, 8, 16), RGB: (8, 16), PALETTE: (1, 2, 4, 8),
              GREY_ALPHA: (8, 16), RGBA: (8, 16)}
    names = {GREY: "grey", RGB: "rgb", PALETTE: "palette", GREY_ALPHA: "greyalpha",
             RGBA: "rgba"}
    for colour, colour_depths in depths.items():
        for depth in colour_depths:
            keys = (False, True) if colour in (GREY, RGB, PALETTE) else (False,)
            for transparent in keys:
                for interlaced in (False, True):
                    name = "%s%d%s%s" % (names[colour], depth, "_trns" if transparent else "",
                                         "_interlaced" if interlaced else "")
                    table.append(Kind(name, colour, depth, transparent, interlaced))
    # The public suite's tbbn2c16 and tbgn2c16: 16-bit RGB with a colour key and a
    # background colour (black, grey), which a carrier ignores: transparent is white.
    for name, grey in (("tbbn2c16", 0), ("tbgn2c16", 0xaaaa)):
        table.append(Kind(name, RGB, 16, True, extra=chunk(b"bKGD", struct.pack(">HHH", grey,
                                                                                 grey, grey))))
    for orientation in range(1, 9):
        table.append(Kind("exif%d" % orientation, RGB, 8, False, orientation=orientation))
    table.append(Kind("exif6_rgb16_trns", RGB, 16, True, orientation=6))
    return table


def pillow_reading(path):
    """The picture as Pillow shows it, as an expected file; None without Pillow."""
    try:
        from PIL import Image, ImageOps
    except ImportError:
        return None
    with Image.open(path) as image:
        image = ImageOps.exif_transpose(image).convert("RGBA")
        pixels = [[[on_white(c, a) for c in (r, g, b)]
                   for r, g, b, a in (image.getpixel((x, y)) for x in range(image.width))]
                  for y in range(image.height)]
        return expected_file(pixels, image.width, image.height)


def main():
    folder = sys.argv[1]
    rng = random.Random(32)
    pngcheck = shutil.which("pngcheck")
    for kind in kinds():
        png, expected = kind.make(rng)
        path = os.path.join(folder, kind.name + ".png")
        with open(path, "wb") as out:
            out.write(png)
        with open(os.path.join(folder, kind.name + ".rgb"), "wb") as out:
            out.write(expected)
        if pngcheck:
            subprocess.run([pngcheck, "-q", path], check=True, stdout=subprocess.DEVNULL)
        pillow_wrong = kind.colour == GREY and kind.depth in (2, 4) and kind.transparent
        if kind.depth <= 8 and not pillow_wrong:
            pillow = pillow_reading(path)
            if pillow is not None and pillow != expected:
                sys.exit("Pillow reads %s otherwise than the reference" % kind.name)


if __name__ == "__main__":
    main()
