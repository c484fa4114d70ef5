#!/usr/bin/env python3
"""zarventa-cli decode against sha256sum of the same files, as whole processes.

    python3 bench/batch_decode_bench.py [--cli build/cli/zarventa-cli] [--runs 41] [--rounds 7]

Writes 1,000 bitmaps of 640 x 480 (24 bits) into a temporary folder, each holding a
different 100-character message hidden with the default keyword, then measures side
by side, interleaved, with warm file caches:
  (1)  zarventa-cli decode of one of them against sha256sum of the same file
       (--runs pairs of runs);
  (1k) one zarventa-cli decode of all 1,000 against one sha256sum of the same 1,000
       (--rounds pairs of runs);
and prints the median wall time of each and the ratios decode / sha256sum. Every
decode's output is checked against its message first.
"""

import argparse
import os
import random
import statistics
import struct
import subprocess
import sys
import tempfile
import time

WIDTH, HEIGHT = 640, 480
FILES = 1000
MESSAGE_LENGTH = 100
ALPHABET = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 !\"$%'()+,-./=?@^"


def noisy_bitmap():
    row = WIDTH * 3
    padded = (row + 3) & ~3
    pixels = random.Random(1).randbytes(padded * HEIGHT)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(pixels), 2835, 2835,
                       0, 0)
    return header + info + pixels


def wall(command):
    start = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


def side_by_side(first, second, runs):
    """Median wall seconds of each, the two run in turn after a warm-up each."""
    wall(first)
    wall(second)
    a, b = [], []
    for _ in range(runs):
        a.append(wall(first))
        b.append(wall(second))
    return statistics.median(a), statistics.median(b)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", default="build/cli/zarventa-cli")
    parser.add_argument("--runs", type=int, default=41)
    parser.add_argument("--rounds", type=int, default=7)
    args = parser.parse_args()
    cli = os.path.abspath(args.cli)
    sha = "/usr/bin/sha256sum"

    with tempfile.TemporaryDirectory() as folder:
        base = os.path.join(folder, "base.bmp")
        with open(base, "wb") as f:
            f.write(noisy_bitmap())
        rng = random.Random(2)
        pictures, messages = [], []
        for i in range(FILES):
            message = "".join(rng.choice(ALPHABET) for _ in range(MESSAGE_LENGTH))
            picture = os.path.join(folder, f"picture{i:04d}.bmp")
            subprocess.run([cli, "encode", "--message", message, base, picture], check=True)
            pictures.append(picture)
            messages.append(message)
        os.remove(base)

        # Every picture reads back its own message.
        out = subprocess.run([cli, "decode", *pictures], capture_output=True, check=True).stdout
        expected = "".join(f"{p}: {m}\n" for p, m in zip(pictures, messages)).encode()
        if out != expected:
            sys.exit("decode of the 1,000 pictures did not give their messages")

        one_cli, one_sha = side_by_side([cli, "decode", pictures[0]], [sha, pictures[0]],
                                        args.runs)
        all_cli, all_sha = side_by_side([cli, "decode", *pictures], [sha, *pictures],
                                        args.rounds)

    print(f"one 640 x 480 bitmap ({args.runs} runs each, medians):")
    print(f"  zarventa-cli decode  {one_cli * 1000:8.2f} ms")
    print(f"  sha256sum            {one_sha * 1000:8.2f} ms")
    print(f"  ratio                {one_cli / one_sha:8.2f}  (at most 1.5)")
    print(f"1,000 such bitmaps in one call ({args.rounds} runs each, medians):")
    print(f"  zarventa-cli decode  {all_cli * 1000:8.1f} ms")
    print(f"  sha256sum            {all_sha * 1000:8.1f} ms")
    print(f"  ratio                {all_cli / all_sha:8.2f}  (at most 0.5)")


if __name__ == "__main__":
    main()
