#!/usr/bin/env python3
"""What zarventa-cli decode gives with wrong keywords, and how long it takes.

    python3 bench/wrong_keyword_bench.py [--cli build/cli/zarventa-cli] [--cli OTHER ...]
                                         [--rounds 5] [--keywords 40]

Makes two 1000 x 1000 pictures in a temporary folder:
  noisy   random pixels (fixed seed) holding a 2,000-character message hidden with the
          keyword "Sunflower7" (by the first --cli)
  plasma  ImageMagick's `convert -seed 7 -size 1000x1000 plasma:`, holding no message
and draws 40 wrong keywords (fixed seed; 5 to 12 characters from a-z A-Z 0-9; each with
a step, a walk that reaches at least four pixels inside the picture, and a step
different from the right keyword's). Each --cli decodes both pictures with every
keyword; the outcomes are counted: "no hidden message" (exit 3 with that text), a
message printed (exit 0; its bytes are summed), or anything else.

Timing: every round decodes everything once with each --cli, the programs taking turns
decode by decode (the order alternating between rounds); the total of a round is the
sum of its decodes' wall times. Prints each program's median round total and the ratio
to the first program's.
"""

import argparse
import math
import random
import statistics
import struct
import subprocess
import sys
import tempfile
import time
from pathlib import Path

SIDE = 1000
RIGHT_KEYWORD = "Sunflower7"
KEYWORD_CHARACTERS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
MESSAGE_CHARACTERS = KEYWORD_CHARACTERS + " !\"$%'()+,-./=?@^"
NO_MESSAGE = "No hidden message was found with this keyword."

# The alphabet in storage order; entry k (1-based) has the code value k/3 written with
# two decimals.
ALPHABET = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 !\"$%'()*+,-./=?@^\r"


def code_value(k):
    n = k // 3
    return [float(n), n + 0.33, n + 0.67][k % 3]


VALUES = {symbol: code_value(i + 1) for i, symbol in enumerate(ALPHABET)}


def keyword_step(keyword):
    """The step of a keyword made of alphabet characters other than the line break, by
    the formula of docs/format.md; None when it has no finite value."""
    c = [VALUES[ch] for ch in keyword]
    if len(c) < 4 or c[0] == 1:
        return None
    try:
        ratio = math.log(100 * c[1]) / math.log(c[0])
        exponent = (1 / c[2]) * 4
        if ratio < 0 and exponent != math.floor(exponent):
            return None
        base = c[3] * abs(math.pow(ratio, exponent))
        angle = 0.0
        if len(c) == 5:
            angle = math.cos(math.pow(c[4], -1))
        elif len(c) == 6:
            angle = math.cos(math.pow(c[4], -1)) + math.sin(math.pow(c[5], -1))
        elif len(c) == 7:
            angle = (math.cos(math.pow(c[4], -1)) + math.sin(math.pow(c[5], -1))) + \
                math.tan(math.pow(c[6], -1))
        tail = 0.0
        for value in c[7:]:
            tail += value
        step = math.floor((base + angle) + tail)
    except (OverflowError, ValueError, ZeroDivisionError):
        return None
    return step


def positions_inside(step, count):
    """Distinct positions inside a picture of `count` pixels that the walk reaches."""
    if 0 <= step <= count:
        return count // math.gcd(step, count)
    if count < step < 2 * count:
        return (count - 1) // (step - count)
    return 0


def wrong_keywords(number, right_step):
    rng = random.Random(40)
    keywords = []
    while len(keywords) < number:
        keyword = "".join(rng.choice(KEYWORD_CHARACTERS) for _ in range(rng.randint(5, 12)))
        step = keyword_step(keyword)
        if step is None or step == right_step or positions_inside(step, SIDE * SIDE) < 4:
            continue
        keywords.append(keyword)
    return keywords


def write_noisy_bitmap(path):
    row = SIDE * 3
    padded = (row + 3) & ~3
    image = random.Random(7).randbytes(padded * SIDE)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(image), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, SIDE, SIDE, 1, 24, 0, len(image), 2835, 2835, 0, 0)
    path.write_bytes(header + info + image)


def make_pictures(folder, cli):
    noisy = folder / "noisy.bmp"
    write_noisy_bitmap(noisy)
    message = "".join(random.Random(2000).choice(MESSAGE_CHARACTERS) for _ in range(2000))
    carrier = folder / "noisy_message.bmp"
    subprocess.run([cli, "encode", "--key", RIGHT_KEYWORD, "--message", message, str(noisy),
                    str(carrier)], check=True)
    decoded = subprocess.run([cli, "decode", "--key", RIGHT_KEYWORD, str(carrier)], check=True,
                             capture_output=True, text=True).stdout
    if decoded != message + "\n":
        sys.exit("the right keyword does not read the message back")
    plasma = folder / "plasma.bmp"
    subprocess.run(["convert", "-seed", "7", "-size", f"{SIDE}x{SIDE}", "plasma:",
                    f"bmp3:{plasma}"], check=True)
    return {"noisy with a message": carrier, "plasma without one": plasma}


def decode(cli, keyword, picture):
    """The outcome and the wall time of one decode."""
    start = time.perf_counter()
    run = subprocess.run([cli, "decode", "--key", keyword, str(picture)], capture_output=True)
    wall = time.perf_counter() - start
    if run.returncode == 3 and NO_MESSAGE.encode() in run.stderr:
        return ("no message", 0), wall
    if run.returncode == 0:
        return ("message", len(run.stdout)), wall
    return (f"exit {run.returncode}", 0), wall


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--cli", action="append", help="a zarventa-cli (repeatable)")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--keywords", type=int, default=40)
    arguments = parser.parse_args()
    clis = arguments.cli or ["build/cli/zarventa-cli"]

    right_step = keyword_step(RIGHT_KEYWORD)
    keywords = wrong_keywords(arguments.keywords, right_step)
    print(f"right keyword {RIGHT_KEYWORD!r} (step {right_step}); "
          f"{len(keywords)} wrong keywords, steps "
          f"{min(keyword_step(k) for k in keywords)} to {max(keyword_step(k) for k in keywords)}")

    with tempfile.TemporaryDirectory() as temporary:
        pictures = make_pictures(Path(temporary), clis[0])
        outcomes = {}
        totals = {cli: [] for cli in clis}
        for round_number in range(arguments.rounds):
            order = clis if round_number % 2 == 0 else list(reversed(clis))
            round_total = {cli: 0.0 for cli in clis}
            for name, picture in pictures.items():
                for keyword in keywords:
                    for cli in order:
                        outcome, wall = decode(cli, keyword, picture)
                        round_total[cli] += wall
                        outcomes.setdefault((cli, name, keyword), outcome)
            for cli in clis:
                totals[cli].append(round_total[cli])

    for cli in clis:
        print(f"\n{cli}")
        for name in pictures:
            results = [outcomes[(cli, name, keyword)] for keyword in keywords]
            none = sum(1 for kind, _ in results if kind == "no message")
            printed = [size for kind, size in results if kind == "message"]
            other = len(results) - none - len(printed)
            print(f"  {name}: {none}/{len(keywords)} no hidden message; "
                  f"{len(printed)} printed a message ({sum(printed):,} bytes in all, "
                  f"largest {max(printed, default=0):,}); {other} other")
    first = statistics.median(totals[clis[0]])
    print(f"\nTotal wall time of the {2 * len(keywords)} decodes, median of "
          f"{arguments.rounds} interleaved rounds:")
    for cli in clis:
        median = statistics.median(totals[cli])
        print(f"  {median:8.3f} s  ({median / first:.3f} x the first)  {cli}")


if __name__ == "__main__":
    main()
