#!/usr/bin/env python3
"""Writes the malformed bitmaps of this folder and outcomes.txt, the outcome that a
strict reader must give for each. Run it from anywhere after changing a case:

    python3 tests/data/malformed_bitmaps/make_files.py

Each picture claims more pixels than its file holds bytes, so that a reader which
allocates before it checks shows up in the test over this folder.
"""

import struct
from pathlib import Path

HERE = Path(__file__).resolve().parent

BI_RGB, BI_RLE8, BI_RLE4, BI_BITFIELDS, BI_JPEG, BI_PNG, BI_ALPHABITFIELDS = range(7)


def file_header(size, offset, signature=b"BM"):
    return signature + struct.pack("<IHHI", size, 0, 0, offset)


def info_header(width, height, bits, compression=BI_RGB, colours_used=0, size=40,
                masks=(0, 0, 0, 0), planes=1, image_size=0):
    header = struct.pack("<IiiHHIIiiII", size, width, height, planes, bits, compression,
                         image_size, 2835, 2835, colours_used, 0)
    if size >= 52:
        header += struct.pack("<III", *masks[:3])
    if size >= 56:
        header += struct.pack("<I", masks[3])
    return header + bytes(size - len(header))


def core_header(width, height, bits, planes=1):
    return struct.pack("<IHHHH", 12, width, height, planes, bits)


def palette(count):
    return b"".join(struct.pack("<BBBB", 40 * i % 256, 80 * i % 256, 120 * i % 256, 0)
                    for i in range(count))


def row_bytes(width, bits):
    return (width * bits + 31) // 32 * 4


def bitmap(header, table=b"", pixels=b"", offset=None, file_size=None, signature=b"BM"):
    start = 14 + len(header) + len(table)
    offset = start if offset is None else offset
    gap = bytes(max(0, offset - start))
    body = header + table + gap + pixels
    size = 14 + len(body) if file_size is None else file_size
    return file_header(size, offset, signature) + body


# A 24-bit picture of 32 x 16 pixels (1536 bytes of pixels, a carrier of 2048 bytes).
W24, H24 = 32, 16
PIXELS24 = bytes((x * 7 + y * 13) % 256 for y in range(H24) for x in range(row_bytes(W24, 24)))


def rgb24(**changes):
    fields = dict(width=W24, height=H24, bits=24)
    fields.update(changes)
    return info_header(**fields)


# An 8-bit picture of 64 x 32 pixels with a four-colour table (2048 bytes of pixels, a
# carrier of 8192 bytes).
W8, H8 = 64, 32


def indexes8(largest=3, padding=0):
    rows = []
    for y in range(H8):
        row = bytes((x + y) % (largest + 1) for x in range(W8))
        rows.append(row + bytes([padding]) * (row_bytes(W8, 8) - W8))
    return b"".join(rows)


def pal8(colours_used=4, **changes):
    fields = dict(width=W8, height=H8, bits=8, colours_used=colours_used)
    fields.update(changes)
    return info_header(**fields)


# A 16-bit bit-field picture of 32 x 16 pixels.
W16, H16 = 32, 16
PIXELS16 = bytes(i % 256 for i in range(row_bytes(W16, 16) * H16))


def bitfields16(masks, size=40, compression=BI_BITFIELDS):
    header = info_header(W16, H16, 16, compression, size=size, masks=masks)
    after = struct.pack("<III", *masks[:3]) if size == 40 else b""
    return header, after


# Run-length pictures of 64 x 32 pixels; every stream below is complete except for its
# one fault.
WR, HR = 64, 32
EOL, EOP = b"\x00\x00", b"\x00\x01"


GOOD_RLE8_ROW = bytes([WR, 1]) + EOL


def rle8(stream, height=HR, colours=4):
    header = info_header(WR, height, 8, BI_RLE8, colours_used=colours, image_size=len(stream))
    return bitmap(header, palette(colours), stream)


def rle4(stream, colours=4):
    header = info_header(WR, HR, 4, BI_RLE4, colours_used=colours, image_size=len(stream))
    return bitmap(header, palette(colours), stream)


def refused(text):
    return "refused: " + text


CASES = [
    # The signature and the headers.
    ("signature_not_bm", bitmap(rgb24(), pixels=PIXELS24, signature=b"BA"),
     refused("the file is not a Windows bitmap")),
    ("file_header_cut_short", b"BM\x36\x06\x00\x00\x00\x00",
     refused("the file ends inside the bitmap's header")),
    ("info_header_cut_short", file_header(54, 54) + rgb24()[:20],
     refused("the file ends inside the bitmap's header")),
    ("header_size_64_os2_v2", bitmap(rgb24(size=64), pixels=PIXELS24),
     refused("the bitmap's header has an unknown size (64 bytes)")),
    ("header_size_zero", bitmap(struct.pack("<I", 0) + rgb24()[4:], pixels=PIXELS24),
     refused("the bitmap's header has an unknown size (0 bytes)")),
    ("header_size_beyond_file", bitmap(rgb24(size=124)[:60]),
     refused("the file ends inside the bitmap's header")),
    ("planes_zero", bitmap(rgb24(planes=0), pixels=PIXELS24),
     refused("the bitmap has 0 colour planes, where a bitmap has exactly 1")),
    ("planes_two", bitmap(rgb24(planes=2), pixels=PIXELS24),
     refused("the bitmap has 2 colour planes, where a bitmap has exactly 1")),
    ("bit_depth_2", bitmap(rgb24(bits=2), palette(4), PIXELS24),
     refused("the bitmap has 2 bits per pixel, which Zarventa does not read")),
    ("bit_depth_zero", bitmap(rgb24(bits=0), pixels=PIXELS24),
     refused("the bitmap has 0 bits per pixel, which Zarventa does not read")),
    ("bit_depth_64", bitmap(rgb24(bits=64), pixels=PIXELS24 * 3),
     refused("the bitmap has 64 bits per pixel, which Zarventa does not read")),
    ("compression_unknown_7", bitmap(rgb24(compression=7), pixels=PIXELS24),
     refused("the bitmap uses an unknown compression (method 7)")),
    ("compression_jpeg", bitmap(rgb24(compression=BI_JPEG, bits=0), pixels=b"\xff\xd8\xff"),
     refused("the bitmap holds a JPEG picture, which Zarventa does not read")),
    ("compression_png", bitmap(rgb24(compression=BI_PNG, bits=0), pixels=b"\x89PNG"),
     refused("the bitmap holds a PNG picture, which Zarventa does not read")),
    ("rle8_with_24_bits", bitmap(rgb24(compression=BI_RLE8), pixels=EOP),
     refused("RLE8 compression needs 8 bits per pixel, but the bitmap has 24")),
    ("rle4_with_8_bits", bitmap(pal8(compression=BI_RLE4), palette(4), EOP),
     refused("RLE4 compression needs 4 bits per pixel, but the bitmap has 8")),
    ("bit_fields_with_8_bits", bitmap(pal8(compression=BI_BITFIELDS), palette(4), indexes8()),
     refused("bit-field pixels need 16 or 32 bits, but the bitmap has 8")),

    # Dimensions.
    ("width_zero", bitmap(rgb24(width=0), pixels=PIXELS24),
     refused("the picture is 0 pixels wide")),
    ("height_zero", bitmap(rgb24(height=0), pixels=PIXELS24),
     refused("the picture is 0 pixels high")),
    ("width_negative", bitmap(rgb24(width=-W24), pixels=PIXELS24),
     refused("the picture's width is negative (-32 pixels)")),
    ("height_most_negative", bitmap(rgb24(height=-2**31), pixels=PIXELS24),
     refused("the picture is too large: 32 × 2147483648 pixels, more than Zarventa can hold")),
    ("carrier_just_over_1_gib", bitmap(rgb24(width=65536, height=4097), pixels=PIXELS24),
     refused("the picture is too large: 65536 × 4097 pixels, more than Zarventa can hold")),
    ("row_size_overflows_32_bits", bitmap(rgb24(width=2**31 - 1, height=1, bits=32),
                                          pixels=PIXELS24),
     refused("the picture is too large: 2147483647 × 1 pixels, more than Zarventa can hold")),
    ("pixel_count_overflows_32_bits", bitmap(rgb24(width=65536, height=65536), pixels=PIXELS24),
     refused("the picture is too large: 65536 × 65536 pixels, more than Zarventa can hold")),

    # Where the pixel data lies.
    ("pixel_data_cut_short", bitmap(rgb24(), pixels=PIXELS24[:-1]),
     refused("the file ends before its pixel data")),
    ("pixel_data_missing", bitmap(rgb24()),
     refused("the file ends before its pixel data")),
    ("pixel_offset_beyond_file",
     file_header(54 + len(PIXELS24), 4096) + rgb24() + PIXELS24,
     refused("the file ends before its pixel data")),
    ("pixel_offset_wraps_32_bits",
     file_header(54 + len(PIXELS24), 0xFFFFFFF0) + rgb24() + PIXELS24,
     refused("the file ends before its pixel data")),
    ("pixel_offset_inside_header",
     file_header(54 + len(PIXELS24), 30) + rgb24() + PIXELS24,
     refused("the pixel data starts inside the bitmap's header")),
    ("pixel_offset_inside_colour_table",
     file_header(0, 54 + 8) + pal8() + palette(4) + indexes8(),
     refused("the pixel data starts inside the colour table")),

    # Colour tables and indexes.
    ("colour_table_beyond_file", bitmap(pal8(colours_used=200), palette(4), b"")[:54 + 16],
     refused("the file ends inside the colour table")),
    ("colour_table_larger_than_4_bits_allow",
     bitmap(info_header(W8, H8, 4, colours_used=17), palette(17), bytes(row_bytes(W8, 4) * H8)),
     refused("the colour table has 17 entries, more than 4 bits per pixel can use")),
    ("colour_table_count_huge", bitmap(pal8(colours_used=0x12345678), palette(4), indexes8()),
     refused("the colour table has 305419896 entries, more than 8 bits per pixel can use")),
    ("core_header_without_colour_table", bitmap(core_header(W8, H8, 8), b"", indexes8()),
     refused("the bitmap has no colour table")),
    ("colour_index_beyond_table_8_bits", bitmap(pal8(), palette(4), indexes8(largest=9)),
     refused("a pixel uses colour 9, but the colour table has only 4 entries")),
    ("colour_index_beyond_table_4_bits",
     bitmap(info_header(W8, H8, 4, colours_used=3), palette(3),
            bytes([0x12, 0x03]) * (row_bytes(W8, 4) * H8 // 2)),
     refused("a pixel uses colour 3, but the colour table has only 3 entries")),
    ("colour_index_beyond_table_1_bit",
     bitmap(info_header(W8, H8, 1, colours_used=1), palette(1),
            bytes([0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01]) * H8),
     refused("a pixel uses colour 1, but the colour table has only 1 entry")),
    ("colour_index_beyond_table_rle8", rle8(bytes([WR, 7]) + EOL + EOP),
     refused("a pixel uses colour 7, but the colour table has only 4 entries")),
    ("colour_index_beyond_table_rle4_literal",
     rle4(bytes([0, 4, 0x01, 0x25]) + EOL + EOP),
     refused("a pixel uses colour 5, but the colour table has only 4 entries")),

    # Bit fields.
    ("bit_fields_overlap", bitmap(*bitfields16((0xF800, 0x0FE0, 0x001F, 0)), PIXELS16),
     refused("the colour masks overlap")),
    ("bit_fields_green_empty", bitmap(*bitfields16((0xF800, 0, 0x001F, 0)), PIXELS16),
     refused("the green colour mask is empty")),
    ("bit_fields_red_not_one_run", bitmap(*bitfields16((0xD800, 0x07E0, 0x001F, 0)), PIXELS16),
     refused("the red colour mask is not one run of bits")),
    ("bit_fields_blue_beyond_16_bits",
     bitmap(*bitfields16((0xF800, 0x07E0, 0x1F0000, 0)), PIXELS16),
     refused("the blue colour mask lies outside the pixel's 16 bits")),
    ("bit_fields_alpha_overlaps_red",
     bitmap(*bitfields16((0x7C00, 0x03E0, 0x001F, 0xC000), size=124), PIXELS16),
     refused("the colour masks overlap")),
    ("bit_fields_alpha_beyond_16_bits",
     bitmap(*bitfields16((0x7C00, 0x03E0, 0x001F, 0x18000), size=124), PIXELS16),
     refused("the alpha mask lies outside the pixel's 16 bits")),
    ("bit_fields_masks_cut_off",
     file_header(0, 66) + info_header(W16, H16, 16, BI_BITFIELDS) + struct.pack("<I", 0xF800),
     refused("the file ends inside the bitmap's header")),
    ("bit_fields_masks_missing",
     file_header(0, 54) + info_header(W16, H16, 16, BI_BITFIELDS) + PIXELS16,
     refused("the pixel data starts inside the bitmap's header")),

    # Run-length data.
    ("rle8_top_down", rle8(GOOD_RLE8_ROW * HR + EOP, height=-HR),
     refused("the bitmap is compressed and stored top to bottom, which is not allowed")),
    ("rle8_run_past_row_end", rle8(bytes([WR, 1, 1, 2]) + EOL + EOP),
     refused("a run in the compressed pixel data goes past the end of its row")),
    ("rle8_literal_past_row_end",
     rle8(bytes([WR - 2, 1, 0, 4, 1, 2, 3, 0]) + EOL + EOP),
     refused("a run in the compressed pixel data goes past the end of its row")),
    ("rle8_jump_past_last_row", rle8(bytes([0, 2, 0, HR + 1]) + EOP),
     refused("a jump in the compressed pixel data leaves the picture")),
    ("rle8_jump_past_row_end", rle8(bytes([10, 1, 0, 2, WR - 9, 0]) + EOP),
     refused("a jump in the compressed pixel data leaves the picture")),
    ("rle8_rows_past_last_row", rle8(GOOD_RLE8_ROW * (HR + 1) + EOP),
     refused("the compressed pixel data goes on past the end of the picture")),
    ("rle8_run_below_last_row", rle8(GOOD_RLE8_ROW * HR + bytes([1, 1]) + EOP),
     refused("the compressed pixel data goes on past the end of the picture")),
    ("rle8_without_end_of_picture", rle8(GOOD_RLE8_ROW * HR),
     refused("the file ends before the end of its compressed pixel data")),
    ("rle8_literal_cut_by_file_end", rle8(bytes([0, 10, 1, 2, 3])),
     refused("the file ends before the end of its compressed pixel data")),
    ("rle8_jump_cut_by_file_end", rle8(bytes([0, 2, 1])),
     refused("the file ends before the end of its compressed pixel data")),
    ("rle8_no_data", rle8(b""),
     refused("the file ends before its pixel data")),
    ("rle4_run_past_row_end", rle4(bytes([WR + 1, 0x12]) + EOL + EOP),
     refused("a run in the compressed pixel data goes past the end of its row")),

    # Faults in fields that no pixel depends on: these load.
    ("file_size_field_wrong", bitmap(rgb24(), pixels=PIXELS24, file_size=0x7FFFFFFF),
     "loads 32 x 16"),
    ("image_size_field_wrong", bitmap(rgb24(image_size=0x7EEEEEEE), pixels=PIXELS24),
     "loads 32 x 16"),
    ("large_index_only_in_row_padding",
     bitmap(info_header(W8 - 3, H8, 8, colours_used=4), palette(4),
            b"".join(bytes((x + y) % 4 for x in range(W8 - 3)) + b"\xff\xff\xff"
                     for y in range(H8))),
     "loads 61 x 32"),
]


def main():
    for old in HERE.glob("*.bmp"):
        old.unlink()
    lines = []
    for name, data, outcome in CASES:
        (HERE / f"{name}.bmp").write_bytes(data)
        lines.append(f"{name}.bmp\t{outcome}")
    (HERE / "outcomes.txt").write_text(
        "# file<TAB>outcome: \"refused: <the reader's text>\" or \"loads <width> x <height>\"\n"
        + "\n".join(lines) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
