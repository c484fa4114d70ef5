#!/usr/bin/env python3
"""zarventa-cli encode and decode of a 100-character message in a 640 x 480 bitmap,
protected (encode --protect, Argon2id at opslimit 3 and 256 MiB) against unprotected,
as whole processes.

    python3 bench/protected_bench.py [--cli build/cli/zarventa-cli] [--rounds 5]

Runs the four commands in turn, --rounds times each after a warm-up, with warm file
caches, and prints the median wall and processor time of each, the ratios protected /
unprotected, and the peak memory of each process (maximum resident set size from
/usr/bin/time -v). Every decode's output is checked against the message.
"""

import argparse
import os
import random
import re
import statistics
import subprocess
import sys
import tempfile
import time

from batch_decode_bench import HEIGHT, WIDTH, noisy_bitmap

KEYWORD = "TamiXYZa"  # eight characters: no warning about a weak keyword
ALPHABET = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 !\"$%'()+,-./=?@^"


def measured(command):
    """Wall seconds, processor seconds and peak resident KiB of one run, and its output."""
    start = time.perf_counter()
    run = subprocess.run(["/usr/bin/time", "-v", *command], capture_output=True, check=True)
    seconds = time.perf_counter() - start
    err = run.stderr.decode()
    peak = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", err).group(1))
    user = float(re.search(r"User time \(seconds\): ([\d.]+)", err).group(1))
    system = float(re.search(r"System time \(seconds\): ([\d.]+)", err).group(1))
    return seconds, user + system, peak, run.stdout


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", default="build/cli/zarventa-cli")
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()
    message = "".join(random.Random(2).choice(ALPHABET) for _ in range(100))
    with tempfile.TemporaryDirectory() as folder:
        picture = os.path.join(folder, "picture.bmp")
        with open(picture, "wb") as file:
            file.write(noisy_bitmap())
        plain = os.path.join(folder, "plain.bmp")
        sealed = os.path.join(folder, "sealed.bmp")
        base = [args.cli]
        commands = {
            "encode": base + ["encode", "--key", KEYWORD, "--message", message, picture, plain],
            "encode --protect": base + ["encode", "--protect", "--key", KEYWORD, "--message",
                                        message, picture, sealed],
            "decode": base + ["decode", "--key", KEYWORD, plain],
            "decode (protected)": base + ["decode", "--key", KEYWORD, sealed],
        }
        results = {name: [] for name in commands}
        for round_number in range(args.rounds + 1):
            for name, command in commands.items():
                result = measured(command)
                if name.startswith("decode") and result[3].decode() != message:
                    sys.exit(f"{name} did not give the message back")
                if round_number > 0:  # the first round warms up
                    results[name].append(result)
    print(f"{args.rounds} rounds, 100 characters in {WIDTH} x {HEIGHT}, median of each:")
    medians = {}
    for name, runs in results.items():
        wall = statistics.median(r[0] for r in runs)
        cpu = statistics.median(r[1] for r in runs)
        peak = max(r[2] for r in runs)
        medians[name] = (wall, cpu, peak)
        print(f"  {name:20} wall {wall * 1000:8.1f} ms  processor {cpu * 1000:8.1f} ms  "
              f"peak {peak / 1024:7.1f} MiB")
    for protected, plain_name in [("encode --protect", "encode"),
                                  ("decode (protected)", "decode")]:
        a, b = medians[protected], medians[plain_name]
        # /usr/bin/time counts processor time in hundredths of a second.
        processor = (f"{a[1] / b[1]:.1f}x" if b[1] >= 0.01 else
                     f"{a[1] * 1000:.0f} ms against under 10 ms")
        print(f"  {protected} / {plain_name}: wall {a[0] / b[0]:.1f}x, processor {processor}, "
              f"peak memory {a[2] / b[2]:.1f}x")


if __name__ == "__main__":
    main()
