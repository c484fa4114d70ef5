#!/usr/bin/env python3
"""Whole-process figures of zarventa-cli on an 8000 x 6000 picture against a 2000 x 2000 one.

    python3 bench/large_picture_bench.py [--build build] [--runs 5]

Makes noisy 24-bit bitmaps of both sizes, ImageMagick plasma: pictures of both sizes
(skipped when `convert` is missing) and a noisy 8000 x 6000 RLE8 bitmap, hides a
1,000-character message in each 24-bit picture, then runs, interleaved (one warm-up
each, then --runs rounds of every command in turn):
  decode of the 1,000-character message,
  decode with a wrong keyword (noisy and plasma pictures),
  capacity,
  encode of 1,000 characters into the 8000 x 6000 picture, and `cp` of that file
  followed by `sync` of the copy (our save syncs the file it writes; cp alone does not),
  decode of the RLE8 bitmap (which is loaded whole),
and prints the median wall time of each, the ratios large / small, encode / (cp + sync),
and the RLE8 decode's peak resident memory against its carrier (4 bytes a pixel).
"""

import argparse
import os
import random
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time

LARGE = (8000, 6000)
SMALL = (2000, 2000)
ALPHABET = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 !\"$%'()+,-./=?@^"
KEY = "Tamik"
WRONG_KEY = "zebra crossing"


def bitmap_headers(width, height, bits, compression, pixel_bytes, palette=b""):
    offset = 54 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + pixel_bytes, 0, 0, offset)
    colours = len(palette) // 4
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, pixel_bytes,
                       2835, 2835, colours, 0)
    return header + info + palette


def write_noisy_bitmap(path, size, seed):
    width, height = size
    padded = (width * 3 + 3) & ~3
    with open(path, "wb") as f:
        f.write(bitmap_headers(width, height, 24, 0, padded * height))
        rng = random.Random(seed)
        padding = bytes(padded - width * 3)
        for _ in range(height):
            f.write(rng.randbytes(width * 3) + padding)


def write_noisy_rle8(path, size, seed):
    """Noise of 256 colours as RLE8: every row in literal stretches of 254 indexes."""
    width, height = size
    rng = random.Random(seed)
    palette = rng.randbytes(256 * 4)
    data = bytearray()
    for _ in range(height):
        row = rng.randbytes(width)
        for start in range(0, width, 254):
            piece = row[start:start + 254]
            if len(piece) >= 3:
                data += bytes([0, len(piece)]) + piece + bytes(len(piece) % 2)
            else:
                data += b"".join(bytes([1, value]) for value in piece)
        data += bytes([0, 0])
    data += bytes([0, 1])
    with open(path, "wb") as f:
        f.write(bitmap_headers(width, height, 8, 1, len(data), palette) + data)


def write_plasma(path, size):
    convert = shutil.which("convert")
    if convert is None:
        return False
    subprocess.run([convert, "-seed", "14", "-size", f"{size[0]}x{size[1]}", "plasma:",
                    "-type", "TrueColor", f"BMP3:{path}"], check=True)
    return True


def write_message(path, length):
    rng = random.Random(length)
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write("".join(rng.choice(ALPHABET) for _ in range(length)))


def run_once(commands):
    """Wall seconds and peak resident memory (bytes) of a sequence of whole processes,
    each started through /usr/bin/time (a child forked from Python would count Python's
    own memory in its peak)."""
    start = time.perf_counter()
    peak = 0
    for command in commands:
        process = subprocess.run(["/usr/bin/time", "-f", "%M"] + command,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        errors = process.stderr.decode()
        if process.returncode not in (0, 3):  # 3: a wrong keyword finds no message
            sys.exit(f"{' '.join(command)} failed: {errors}")
        peak = max(peak, int(errors.strip().splitlines()[-1]) * 1024)
    return time.perf_counter() - start, peak


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    cli = os.path.abspath(os.path.join(args.build, "cli", "zarventa-cli"))

    with tempfile.TemporaryDirectory(dir=os.environ.get("TMPDIR", "/var/tmp")) as work:
        path = lambda name: os.path.join(work, name)
        message = path("message.txt")
        write_message(message, 1000)
        pictures = {}
        for name, size in (("large", LARGE), ("small", SMALL)):
            write_noisy_bitmap(path(f"noisy_{name}.bmp"), size, seed=len(name))
            subprocess.run([cli, "encode", "--key", KEY, "--message-file", message,
                            path(f"noisy_{name}.bmp"), path(f"message_{name}.bmp")], check=True)
            pictures[name] = path(f"message_{name}.bmp")
        plasma = all(write_plasma(path(f"plasma_{name}.bmp"), size)
                     for name, size in (("large", LARGE), ("small", SMALL)))
        write_noisy_rle8(path("rle8_large.bmp"), LARGE, seed=8)

        cases = {}
        for name in ("large", "small"):
            cases[f"decode {name}"] = [[cli, "decode", "--key", KEY, pictures[name]]]
            cases[f"wrong key noisy {name}"] = [[cli, "decode", "--key", WRONG_KEY,
                                                 path(f"noisy_{name}.bmp")]]
            if plasma:
                cases[f"wrong key plasma {name}"] = [[cli, "decode", "--key", WRONG_KEY,
                                                      path(f"plasma_{name}.bmp")]]
            cases[f"capacity {name}"] = [[cli, "capacity", "--key", KEY, pictures[name]]]
        cases["encode large"] = [[cli, "encode", "--key", KEY, "--message-file", message,
                                  path("noisy_large.bmp"), path("encoded.bmp")]]
        cases["cp + sync large"] = [["cp", path("noisy_large.bmp"), path("copied.bmp")],
                                    ["sync", path("copied.bmp")]]
        # An RLE8 bitmap is loaded whole: the figure is the peak memory of that load.
        cases["decode rle8 large"] = [[cli, "decode", "--key", WRONG_KEY, path("rle8_large.bmp")]]

        for commands in cases.values():
            run_once(commands)  # warm-up: the files in the page cache
        times = {name: [] for name in cases}
        peaks = {name: [] for name in cases}
        for _ in range(args.runs):
            for name, commands in cases.items():
                wall, peak = run_once(commands)
                times[name].append(wall)
                peaks[name].append(peak)

        median = {name: statistics.median(values) for name, values in times.items()}
        for name in cases:
            print(f"{name:24s} median {median[name] * 1000:9.1f} ms   "
                  f"peak {statistics.median(peaks[name]) / 2**20:8.1f} MiB")
        print()
        for what in ("decode", "wrong key noisy", "wrong key plasma", "capacity"):
            if f"{what} large" in median:
                print(f"{what}: 8000 x 6000 / 2000 x 2000 = "
                      f"{median[f'{what} large'] / median[f'{what} small']:.2f}")
        print(f"encode of 1,000 characters / (cp + sync) = "
              f"{median['encode large'] / median['cp + sync large']:.2f}")
        carrier = LARGE[0] * LARGE[1] * 4
        print(f"RLE8 decode peak / carrier = "
              f"{statistics.median(peaks['decode rle8 large']) / carrier:.3f}")


if __name__ == "__main__":
    main()
