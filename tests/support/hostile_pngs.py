"""PNG files shaped to cost a reader far more than their size: text and colour profile
chunks that inflate to gigabytes, and pictures whose header claims a huge size (and one
such bitmap, run-length compressed). Shared by
the command line's tests and the fuzzers' seeds (`scale` shrinks them for a seed)."""

import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def picture(width, height, extra=b"", idat=None):
    """An 8-bit RGB PNG; `extra` goes between IHDR and IDAT."""
    if idat is None:
        raw = b"".join(b"\0" + bytes((x * 5 + y * 11) % 256 for x in range(width * 3))
                       for y in range(height))
        idat = zlib.compress(raw)
    return (SIGNATURE + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            extra + chunk(b"IDAT", idat) + chunk(b"IEND", b""))


def ztxt_bomb(chunks=2000, inflated=2_500_000):
    """Many zTXt chunks, each a few kilobytes that inflate to megabytes."""
    text = zlib.compress(b"A" * inflated, 9)
    return picture(16, 16, b"".join(chunk(b"zTXt", b"Comment\0\0" + text)
                                    for _ in range(chunks)))


def itxt_bomb(chunks=2000, inflated=2_500_000):
    text = zlib.compress(b"A" * inflated, 9)
    return picture(16, 16, b"".join(chunk(b"iTXt", b"Comment\0\1\0en\0\0" + text)
                                    for _ in range(chunks)))


def text_bomb(size=100_000_000):
    """One tEXt chunk as large as the file."""
    return picture(16, 16, chunk(b"tEXt", b"Comment\0" + b"B" * size))


def iccp_bomb(inflated=200_000_000):
    """A colour profile that inflates to far more than any real one."""
    return picture(16, 16, chunk(b"iCCP", b"icc\0\0" + zlib.compress(b"\0" * inflated, 9)))


def flat_bomb(width=16384, height=16384, whole=True):
    """A picture of one colour whose small file claims width x height pixels; without
    `whole`, its pixel data is cut short after the header."""
    if not whole:
        return picture(width, height, idat=zlib.compress(b"\0" * 1024))
    compressor = zlib.compressobj(9)
    row = b"\0" + bytes(3 * width)
    data = b"".join(compressor.compress(row) for _ in range(height)) + compressor.flush()
    return picture(width, height, idat=data)


def rle8_bomb(width=16384, height=16384):
    """A run-length bitmap of a few bytes that ends at once and claims width x height."""
    palette = bytes(4 * 256)
    pixels = b"\x00\x01"  # end of bitmap: every pixel is the first colour
    offset = 14 + 40 + len(palette)
    header = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 1, len(pixels), 2835, 2835,
                       256, 0)
    return header + info + palette + pixels
