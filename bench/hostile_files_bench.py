#!/usr/bin/env python3
"""What hostile pictures cost zarventa-cli: wall time and peak resident memory of
`capacity` on PNG bombs, of `decode -` on endless streams, and, for scale, of a real
7000 x 7000 picture, for one or more programs side by side (an older build first, say).

    python3 bench/hostile_files_bench.py [--timeout 120] CLI [CLI...]

The bombs are made by tests/support/hostile_pngs.py: 2,000 zTXt chunks of 2.5 MB
inflated each, 2,000 iTXt chunks likewise, one 100 MB tEXt chunk, a colour profile
that inflates to 200 MB, a flat 16384 x 16384 picture; the streams are "BM" and the
PNG signature followed by 1 GiB of zeros on a pipe; and a run-length bitmap of a few
bytes that claims 16384 x 16384 pixels. A run that exceeds --timeout is
stopped (SIGTERM) and shown as such. Each program's picture module is the one beside it.
"""

import argparse
import os
import random
import subprocess
import sys
import tempfile
import threading
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "support"))
import hostile_pngs  # noqa: E402

GIB = 1 << 30


def noisy_png(width, height):
    """A real photo-sized picture: rows of noise (repeated, to make it quickly)."""
    noise = random.Random(7).randbytes(3 * width * 64)
    rows = b"".join(b"\0" + noise[(y % 64) * 3 * width:(y % 64 + 1) * 3 * width]
                    for y in range(height))
    return hostile_pngs.picture(width, height, idat=zlib.compress(rows, 1))


def measure(args, timeout, stdin_start=None):
    """Wall seconds, peak resident MiB and exit status of one run, by /usr/bin/time
    around `timeout` (whose peak is that of its largest child); status None: stopped.
    timeout's SIGTERM lets the peak of the stopped run count, where SIGKILL lost it."""
    command = ["/usr/bin/time", "-f", "%e %M", "timeout", str(timeout)] + args
    process = subprocess.Popen(command, stdin=subprocess.PIPE if stdin_start else None,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    if stdin_start:
        def feed():
            try:
                process.stdin.write(stdin_start)
                zeros = bytes(1 << 20)
                for _ in range(GIB >> 20):
                    process.stdin.write(zeros)
                process.stdin.close()
            except (BrokenPipeError, ValueError):
                pass

        threading.Thread(target=feed, daemon=True).start()
    err = process.stderr.read().decode(errors="replace")
    process.wait()
    seconds, peak = err.strip().splitlines()[-1].split()
    status = process.returncode
    return float(seconds), int(peak) / 1024, None if status == 124 else status


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--timeout", type=float, default=120)
    parser.add_argument("programs", nargs="+")
    options = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        makers = {
            "zTXt bomb": hostile_pngs.ztxt_bomb,
            "iTXt bomb": hostile_pngs.itxt_bomb,
            "tEXt 100 MB": hostile_pngs.text_bomb,
            "iCCP bomb": hostile_pngs.iccp_bomb,
            "flat 16384^2": hostile_pngs.flat_bomb,
            "RLE8 bitmap 16384^2": hostile_pngs.rle8_bomb,
            "real 7000^2": lambda: noisy_png(7000, 7000),
        }
        cases = []
        for number, (name, make) in enumerate(makers.items()):
            path = os.path.join(folder, f"{number}.{'bmp' if 'bitmap' in name else 'png'}")
            with open(path, "wb") as file:
                file.write(make())
            size = os.path.getsize(path)
            cases.append((f"{name} ({size / 1e6:.1f} MB file)", ["capacity", path], None))
        cases.append(("BM + 1 GiB of zeros on stdin", ["decode", "-"], b"BM"))
        cases.append(("PNG signature + 1 GiB of zeros", ["decode", "-"], hostile_pngs.SIGNATURE))
        print(f"{'input':44}" + "".join(f"{os.path.basename(os.path.dirname(p)) or p:>28}"
                                          for p in options.programs))
        for name, args, start in cases:
            row = f"{name:44}"
            for program in options.programs:
                seconds, peak, status = measure([program] + args, options.timeout, start)
                how = "stopped" if status is None else f"exit {status}"
                row += f"{seconds:9.2f} s {peak:7.0f} MiB {how:>7}"
            print(row, flush=True)


if __name__ == "__main__":
    main()
