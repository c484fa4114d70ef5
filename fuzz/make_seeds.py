#!/usr/bin/python3
"""Writes the seed corpora in fuzz/corpus/<target>/: small inputs of our own making that
reach each target's main paths. Run it after changing a target's input layout:

    fuzz/make_seeds.py

Needs Debian's Pillow (python3-pil, hence /usr/bin/python3) for the PNG and JPEG seeds. The output is the same on every
run, so committed seeds change only when this script does.
"""

import io
import random
import struct
import sys
from pathlib import Path

from PIL import Image

CORPUS = Path(__file__).resolve().parent / "corpus"

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "support"))
import hostile_pngs  # noqa: E402

BI_RGB, BI_RLE8, BI_RLE4, BI_BITFIELDS = 0, 1, 2, 3

# The alphabet in storage order; entry k (1-based) has the code value k/3.
ALPHABET = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 !\"$%'()*+,-./=?@^\r"


def write(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


# Bitmaps ---------------------------------------------------------------------------

W, H = 5, 3  # an odd width, so that rows need padding at every depth


def row_bytes(width, bits):
    return (width * bits + 31) // 32 * 4


def info_header(width, height, bits, compression=BI_RGB, colours=0, size=40, masks=None,
                image_size=0):
    header = struct.pack("<IiiHHIIiiII", size, width, height, 1, bits, compression,
                         image_size, 2835, 2835, colours, 0)
    if masks is not None and size > 40:
        header += struct.pack("<IIII", *masks)
    return header + bytes(size - len(header))


def palette(count, entry_size=4):
    entries = [((37 * i) % 256, (91 * i) % 256, (153 * i) % 256) for i in range(count)]
    if entry_size == 3:
        return b"".join(bytes([b, g, r]) for r, g, b in entries)
    return b"".join(bytes([b, g, r, 0]) for r, g, b in entries)


def bitmap(header, table=b"", pixels=b"", extra=b""):
    offset = 14 + len(header) + len(table) + len(extra)
    body = header + table + extra + pixels
    return b"BM" + struct.pack("<IHHI", 14 + len(body), 0, 0, offset) + body


def packed_rows(width, height, bits, value):
    rows = b""
    for y in range(height):
        bits_row = 0
        for x in range(width):
            bits_row = (bits_row << bits) | value(x, y)
        total = row_bytes(width, bits) * 8
        bits_row <<= total - width * bits
        rows += bits_row.to_bytes(total // 8, "big")
    return rows


def word_rows(width, height, value):
    """16-bit pixels, little-endian, rows padded to four bytes."""
    rows = b""
    for y in range(height):
        row = b"".join(struct.pack("<H", value(x, y)) for x in range(width))
        rows += row + bytes(row_bytes(width, 16) - len(row))
    return rows


def bitmaps():
    index = lambda x, y: (x + 2 * y)
    yield "pal1.bmp", bitmap(info_header(W, H, 1, colours=2), palette(2),
                             packed_rows(W, H, 1, lambda x, y: index(x, y) % 2))
    yield "pal4.bmp", bitmap(info_header(W, H, 4, colours=16), palette(16),
                             packed_rows(W, H, 4, lambda x, y: index(x, y) % 16))
    yield "pal8.bmp", bitmap(info_header(W, H, 8, colours=6), palette(6),
                             packed_rows(W, H, 8, lambda x, y: index(x, y) % 6))
    yield "pal8_top_down.bmp", bitmap(info_header(W, -H, 8, colours=6), palette(6),
                                      packed_rows(W, H, 8, lambda x, y: index(x, y) % 6))
    core = struct.pack("<IHHHH", 12, W, H, 1, 8)
    yield "pal8_core_header.bmp", bitmap(core, palette(4, entry_size=3),
                                         packed_rows(W, H, 8, lambda x, y: index(x, y) % 4))
    # RLE8: a run, a literal, a jump (delta) and the end of a line and of the picture.
    rle8 = bytes([3, 1, 0, 2]) + bytes([0, 3, 2, 0, 3, 0]) + bytes([0, 0])
    rle8 += bytes([0, 2, 1, 0]) + bytes([5, 2]) + bytes([0, 0]) + bytes([0, 1])
    yield "rle8.bmp", bitmap(info_header(W, H, 8, BI_RLE8, colours=4, image_size=len(rle8)),
                             palette(4), rle8)
    rle4 = bytes([5, 0x12, 0, 0]) + bytes([0, 5, 0x34, 0x50, 0, 0]) + bytes([0, 0])
    rle4 += bytes([3, 0x21]) + bytes([0, 1])
    yield "rle4.bmp", bitmap(info_header(W, H, 4, BI_RLE4, colours=6, image_size=len(rle4)),
                             palette(6), rle4)
    rgb555 = lambda x, y: (x * 0x1111 + y * 0x0421) & 0x7FFF
    yield "rgb16_555.bmp", bitmap(info_header(W, H, 16), b"", word_rows(W, H, rgb555))
    masks565 = (0xF800, 0x07E0, 0x001F, 0)
    rgb565 = lambda x, y: (x * 0x0841 + y * 0x1000) & 0xFFFF
    yield "rgb16_565_bit_fields.bmp", bitmap(
        info_header(W, H, 16, BI_BITFIELDS, size=56, masks=masks565), b"",
        word_rows(W, H, rgb565))
    rgb24 = b"".join(bytes((x * 50 + y * 7 + c * 30) % 256 for x in range(W) for c in range(3))
                     + bytes(row_bytes(W, 24) - 3 * W) for y in range(H))
    yield "rgb24.bmp", bitmap(info_header(W, H, 24), b"", rgb24)
    yield "rgb24_top_down.bmp", bitmap(info_header(W, -H, 24), b"", rgb24)
    rgb32 = b"".join(bytes([(x * 40) % 256, (y * 80) % 256, (x * y * 20) % 256, 0xFF])
                     for y in range(H) for x in range(W))
    yield "rgb32.bmp", bitmap(info_header(W, H, 32), b"", rgb32)
    masks32 = (0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    yield "rgb32_v5_bit_fields.bmp", bitmap(
        info_header(W, H, 32, BI_BITFIELDS, size=124, masks=masks32), b"", rgb32)
    yield "rgb32_info_bit_fields.bmp", bitmap(
        info_header(W, H, 32, BI_BITFIELDS), b"",
        rgb32, extra=struct.pack("<III", 0x0000FF00, 0x00FF0000, 0xFF000000))


def other_pictures():
    image = Image.new("RGB", (W, H))
    image.putdata([((x * 50) % 256, (y * 90) % 256, (x * y * 30) % 256)
                   for y in range(H) for x in range(W)])
    for name, fmt, options in [("picture.png", "PNG", {}), ("picture.jpg", "JPEG",
                                                            {"quality": 90})]:
        out = io.BytesIO()
        image.save(out, fmt, **options)
        yield name, out.getvalue()
    rgba = image.convert("RGBA")
    out = io.BytesIO()
    rgba.save(out, "PNG")
    yield "picture_alpha.png", out.getvalue()
    out = io.BytesIO()
    image.convert("P").save(out, "PNG")
    yield "picture_palette.png", out.getvalue()
    yield "picture.ppm", f"P6\n{W} {H}\n255\n".encode() + image.tobytes()
    ascii_pixels = " ".join(str(v) for v in image.tobytes())
    yield "picture_ascii.ppm", f"P3\n# comment\n{W} {H}\n255\n{ascii_pixels}\n".encode()
    yield "picture.pgm", f"P5\n{W} {H}\n255\n".encode() + image.convert("L").tobytes()
    yield "picture.pbm", f"P4\n{W} {H}\n".encode() + bytes([0b10100000, 0b01010000, 0b11100000])


def hostile_pictures():
    # The shapes that cost a reader far more than their size, shrunk to seeds: text and
    # profile chunks beyond their allowance, headers that claim too many pixels, and the
    # starts of endless streams.
    yield "bomb_ztxt.png", hostile_pngs.ztxt_bomb(chunks=300, inflated=8_000)
    yield "bomb_itxt.png", hostile_pngs.itxt_bomb(chunks=3, inflated=600_000)
    yield "bomb_text.png", hostile_pngs.picture(16, 16, b"".join(
        hostile_pngs.chunk(b"tEXt", b"Comment\0" + bytes([65 + n % 26]) * 10) for n in range(300)))
    yield "bomb_iccp.png", hostile_pngs.iccp_bomb(inflated=5_000_000)
    yield "bomb_flat.png", hostile_pngs.flat_bomb(20000, 20000, whole=False)
    yield "png_signature_zeros.png", hostile_pngs.SIGNATURE + bytes(4096)
    yield "bitmap_zeros.bmp", b"BM" + bytes(4096)
    yield "bomb_rle8.bmp", hostile_pngs.rle8_bomb()
    yield "jpeg_huge.jpg", (b"\xff\xd8\xff\xc0\x00\x11\x08\xff\xff\xff\xff\x03" +
                            bytes(9) + b"\xff\xd9")


# Messages --------------------------------------------------------------------------

MESSAGES = {
    "utf8_lines.txt": "First line\nsecond line\r\nthird, after CR LF\rlast\n".encode(),
    "utf8_bom.txt": b"\xef\xbb\xbf" + "Café, naïve, €5 and 😀\n".encode(),
    "windows_1252.txt": b"Caf\xe9 \x80 \x93quoted\x94 \x85 na\xefve\r\n",
    "mixed.txt": "zürich ".encode() + b"\xfc\xe9 \xc3( \xe2\x82 \xf0\x9f\x98" + b"\r\r\n\n",
    "invalid_utf8.txt": b"\xc0\xaf \xed\xa0\x80 \xf4\x90\x80\x80 \xf8\x88\x80\x80\x80",
    "hidden_alphabet.txt": ALPHABET.replace("\r", "\r\n").encode(),
    "utf16le.txt": "\ufeffHello\r\nworld \U0001F600\n".encode("utf-16-le"),
    "utf16be.txt": "\ufeffHello\rworld \u20ac\n".encode("utf-16-be"),
    "utf16_malformed.txt": b"\xff\xfe" + "a\ud800b".encode("utf-16-le", "surrogatepass") + b"c",
}


# Keywords --------------------------------------------------------------------------

def utf16le(text):
    return text.encode("utf-16-le", "surrogatepass")


KEYWORDS = {
    "tamik.txt": utf16le("Tamik"),
    "four.txt": utf16le("abcd"),
    "line_break.txt": utf16le("Ta\r\nmik\rxyz"),
    "line_break_at_7.txt": utf16le("abcdef\rghij"),
    "long.txt": utf16le("correct horse battery staple"),
    "negative_step.txt": utf16le("^a^aa"),  # 27, 0.33, 27, 0.33, 0.33 gives -1
    "no_code_value.txt": utf16le("ab:d"),
    "lone_surrogate.txt": utf16le("Tam\ud800ik"),
    "outside_ascii.txt": utf16le("Zürich!"),
    "short.txt": utf16le("Tam"),
}


# Decode and round trip -------------------------------------------------------------

def code_value_channels(symbol):
    """Red, green and blue that read as `symbol`: blue carries the whole part and the
    parities of red and green hold the third."""
    k = ALPHABET.index(symbol) + 1
    whole, third = divmod(k, 3)
    red, green = {0: (100, 101), 1: (100, 102), 2: (101, 103)}[third]
    return red, green, whole


def planted_picture(width, height, step, symbols, rng):
    pixels = [[rng.randrange(256) for _ in range(3)] for _ in range(width * height)]
    position = 0
    for symbol in symbols:
        position = (position + step) % (width * height)
        pixels[position] = list(code_value_channels(symbol))
    return bytes(v for pixel in pixels for v in pixel)


def decode_seeds(rng):
    # "Tamik" gives the step 4.
    message = "Hello\rworld, ***"
    picture = planted_picture(20, 15, 4, message, rng)
    head = bytes([19, 14, 5]) + b"Tamik"
    yield "hidden_message.bin", head + b"\0" + picture
    yield "cancel_at_third_yield.bin", head + b"\3" + picture
    yield "noise.bin", head + b"\0" + bytes(rng.randrange(256) for _ in range(96))
    yield "short_key.bin", bytes([7, 7, 3]) + b"Tam\0" + bytes(range(30))
    yield "no_step.bin", bytes([7, 7, 5]) + b"cat's\0" + bytes(range(30))
    yield "walk_leaves.bin", bytes([3, 2, 5]) + b"Tamik\0" + bytes([0, 0, 23, 100, 100, 23])
    yield "negative_step.bin", bytes([9, 9, 5]) + b"^a^aa\0" + bytes(range(60))


def round_trip_seeds(rng):
    def message_bytes(text):
        return bytes(ALPHABET.index(c) for c in text)

    noise = bytes(rng.randrange(256) for _ in range(90))
    for name, width, height, key, text in [
        ("hello.bin", 20, 15, b"Tamik", "Hello, world!"),
        ("lines.bin", 16, 16, b"Tamik", "two\rlines\r"),
        ("empty_message.bin", 3, 2, b"Tamik", ""),
        ("asterisks.bin", 24, 24, b"correct horse", "a**b*c**d"),
        ("exact_fit.bin", 4, 4, b"Tamik", "abcdefghijkl"),
        ("gray.bin", 30, 30, b"abcdefgh", "0123456789 !\"$%'()+,-./=?@^"),
    ]:
        head = bytes([width - 1, height - 1, len(key)]) + key
        yield name, head + bytes([len(text)]) + message_bytes(text) + noise
    yield "uniform_picture.bin", bytes([31, 31, 5]) + b"Tamik" + bytes([3]) + \
        message_bytes("abc") + bytes([255, 255, 255])
    # Refused before anything changes. Message bytes from 243 on stand for characters
    # that cannot come back as written: 243 a lone CR, 245 a colon, 252 an emoji.
    for name, width, height, key, message in [
        ("colon.bin", 20, 15, b"Tamik", message_bytes("ab") + bytes([245]) + message_bytes("c")),
        ("lone_cr.bin", 20, 15, b"Tamik", message_bytes("ab") + bytes([243])),
        ("emoji.bin", 20, 15, b"Tamik", bytes([252])),
        ("three_asterisks.bin", 20, 15, b"Tamik", message_bytes("a***b")),
        ("trailing_asterisk.bin", 20, 15, b"Tamik", message_bytes("ab*")),
        ("too_many.bin", 20, 15, b"Tamik", message_bytes("x" * 73)),  # 75 positions
        ("walk_leaves.bin", 20, 15, b"aacj", message_bytes("abcdefgh")),  # 10 inside
        ("short_key.bin", 20, 15, b"Tam", message_bytes("abc")),
    ]:
        head = bytes([width - 1, height - 1, len(key)]) + key
        yield name, head + bytes([len(message)]) + message + noise


def search_seeds(rng):
    def message_bytes(text):
        return bytes(ALPHABET.index(c) for c in text)

    noise = bytes(rng.randrange(256) for _ in range(120))
    for name, width, height, key, text, pixels in [
        ("noise.bin", 40, 30, b"Tamik", "meet me at noon", noise),
        ("prime.bin", 37, 1, b"correct horse", "hi there", noise),
        ("divisors.bin", 36, 20, b"Zr4!qP", "under the stone\rby the gate", noise),
        ("white.bin", 30, 20, b"Tamik", "a white picture", bytes([255, 255, 255])),
        ("asterisk_grey.bin", 24, 24, b"abcdefgh", "flat", bytes([0x33, 0x33, 0x33])),
        ("tiny.bin", 3, 2, b"Tamik", "", noise),
        ("refused.bin", 20, 15, b"aacj", "abcdefgh", noise),
    ]:
        head = bytes([width - 1, height - 1, len(key)]) + key
        yield name, head + bytes([len(text)]) + message_bytes(text) + pixels


def pixel_paths_seeds(rng):
    # Every bitmap kind, then those that are read pixel by pixel with their padding: a
    # full 8-bit colour table, and a 24-bit bitmap with "Hi" hidden for "Tamik" (step 4).
    yield from bitmaps()
    width, height = 20, 15
    yield "pal8_full_table.bmp", bitmap(
        info_header(W, H, 8), palette(256),
        packed_rows(W, H, 8, lambda x, y: (x * 51 + y * 17) % 256))
    pixels = planted_picture(width, height, 4, "Hi***", rng)
    padding = bytes(row_bytes(width, 24) - 3 * width)
    rows = b"".join(
        b"".join(bytes(reversed(pixels[3 * (y * width + x):3 * (y * width + x) + 3]))
                 for x in range(width)) + padding
        for y in reversed(range(height)))
    yield "rgb24_hidden_message.bmp", bitmap(info_header(width, height, 24), b"", rows)


def main():
    rng = random.Random(1)
    for name, data in list(bitmaps()) + list(other_pictures()) + list(hostile_pictures()):
        write("picture_load", name, data)
    for name, data in pixel_paths_seeds(random.Random(2)):
        write("pixel_paths", name, data)
    for name, data in MESSAGES.items():
        write("message_text", name, data)
    for name, data in KEYWORDS.items():
        write("keyword_stride", name, data)
    for name, data in decode_seeds(rng):
        write("decode", name, data)
    for name, data in round_trip_seeds(rng):
        write("round_trip", name, data)
    for name, data in search_seeds(random.Random(3)):
        write("search", name, data)


if __name__ == "__main__":
    main()
