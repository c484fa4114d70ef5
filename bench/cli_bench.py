#!/usr/bin/env python3
"""Whole-process figures of zarventa-cli on a 2000 x 2000 24-bit bitmap.

    python3 bench/cli_bench.py [--build build] [--runs 7]

Runs, side by side (interleaved, after one warm-up each):
  (a)  picture_roundtrip: load and save with the project's code and nothing else
  (a') picture_roundtrip: load only
  (b)  zarventa-cli encode of a 5,000-character message
  (c)  zarventa-cli encode of a 100,000-character message
  (d5) zarventa-cli decode of the result of (b)
  (d100) zarventa-cli decode of the result of (c)
and prints each one's median wall time and peak resident memory, and the ratios
b/a, c/a, d/a' and peak(b) / the decoded picture's size (2000 x 2000 x 4 bytes).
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

SIDE = 2000
ALPHABET = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 !\"$%'()+,-./=?@^"


def write_noisy_bitmap(path):
    row = SIDE * 3
    padded = (row + 3) & ~3
    image = bytearray(random.Random(1).randbytes(padded * SIDE))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(image), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, SIDE, SIDE, 1, 24, 0, len(image), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + image)


def write_message(path, length):
    rng = random.Random(length)
    text = "".join(rng.choice(ALPHABET) for _ in range(length))
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(text)


def run_once(command):
    """Wall seconds, CPU seconds and peak resident memory (bytes) of one whole process.

    The peak comes from /usr/bin/time, whose small process starts the command: a child
    forked from this Python process would carry Python's own memory in its peak."""
    start = time.perf_counter()
    process = subprocess.Popen(["/usr/bin/time", "-f", "%M"] + command,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    errors = process.stderr.read().decode()
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{' '.join(command)} failed: {errors}")
    peak = int(errors.strip().splitlines()[-1]) * 1024
    return wall, usage.ru_utime + usage.ru_stime, peak


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--runs", type=int, default=7)
    args = parser.parse_args()
    roundtrip = os.path.join(args.build, "bench", "picture_roundtrip")
    cli = os.path.join(args.build, "cli", "zarventa-cli")

    with tempfile.TemporaryDirectory() as work:
        picture = os.path.join(work, "picture.bmp")
        write_noisy_bitmap(picture)
        short_message = os.path.join(work, "short.txt")
        long_message = os.path.join(work, "long.txt")
        write_message(short_message, 5000)
        write_message(long_message, 100000)
        out = {name: os.path.join(work, name + ".bmp") for name in ("a", "b", "c")}
        commands = {
            "a": [roundtrip, picture, out["a"]],
            "a'": [roundtrip, picture],
            "b": [cli, "encode", "--message-file", short_message, picture, out["b"]],
            "c": [cli, "encode", "--message-file", long_message, picture, out["c"]],
            "d5": [cli, "decode", out["b"]],
            "d100": [cli, "decode", out["c"]],
        }
        for command in commands.values():  # warm-up, and the inputs of (d)
            run_once(command)
        walls = {name: [] for name in commands}
        cpus = {name: [] for name in commands}
        peaks = {name: [] for name in commands}
        for _ in range(args.runs):
            for name, command in commands.items():
                wall, cpu, peak = run_once(command)
                walls[name].append(wall)
                cpus[name].append(cpu)
                peaks[name].append(peak)

    wall = {name: statistics.median(values) for name, values in walls.items()}
    cpu = {name: statistics.median(values) for name, values in cpus.items()}
    print(f"{'run':6} {'median wall (ms)':>17} {'median CPU (ms)':>16} {'peak RSS (MiB)':>15}")
    for name in commands:
        print(f"{name:6} {wall[name] * 1000:17.1f} {cpu[name] * 1000:16.1f} "
              f"{max(peaks[name]) / 2**20:15.1f}")
    print()
    print(f"{'ratio':18} {'wall':>6} {'CPU':>6}   target")
    for label, top, bottom, target in (("b / a", "b", "a", 1.10), ("c / a", "c", "a", 1.5),
                                       ("d5 / a'", "d5", "a'", 1.10),
                                       ("d100 / a'", "d100", "a'", 1.10)):
        print(f"{label:18} {wall[top] / wall[bottom]:6.2f} {cpu[top] / cpu[bottom]:6.2f}"
              f"   at most {target}")
    picture_bytes = SIDE * SIDE * 4
    print(f"peak(b) / picture  {max(peaks['b']) / picture_bytes:6.2f}          at most 3")


if __name__ == "__main__":
    main()
