#!/usr/bin/python3
"""zarventa-cli as scripts use it: several INPUTs, --json read by a real JSON parser,
exact bytes through pipes, "-" for standard input and output, checked writes to
standard output, and a run on bitmaps that loads no Qt.

Usage: cli_scripting_test.py ZARVENTA_CLI
Every run has a HOME and XDG folders of its own, inside a throw-away folder.
"""

import json
import os
import struct
import subprocess
import sys
import unittest
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from scratch_folder import ScratchFolderTest  # noqa: E402

CLI = None
NO_MESSAGE = "No hidden message was found with this keyword."


def bitmap(width, height, seed):
    """A 24-bit bottom-up bitmap of varied colours."""
    pad = (4 - width * 3 % 4) % 4
    rows = b"".join(
        bytes((x * 7 + y * 13 + seed * 29) % 251 for x in range(width * 3)) + b"\0" * pad
        for y in range(height))
    header = b"BM" + struct.pack("<IHHI", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    return header + info + rows


def png(width, height):
    raw = b"".join(b"\0" + bytes((x * 5 + y * 11) % 256 for x in range(width * 3))
                   for y in range(height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


class CliScripting(ScratchFolderTest):
    def setUp(self):
        super().setUp()
        self.dir = os.fsencode(self.dir)  # names are bytes here, as a script may give them
        home = os.path.join(self.dir, b"home")
        self.env = {k: v for k, v in os.environb.items()
                    if k not in (b"ZARVENTA_KEY", b"LD_DEBUG")}
        self.env[b"HOME"] = home
        for name in (b"XDG_CONFIG_HOME", b"XDG_DATA_HOME", b"XDG_CACHE_HOME",
                     b"XDG_STATE_HOME", b"XDG_RUNTIME_DIR"):
            self.env[name] = os.path.join(home, name.lower())
            os.makedirs(self.env[name], mode=0o700)
        self.plain = self.write(b"plain.bmp", bitmap(40, 30, 1))

    def cli(self, *args, stdin=b"", extra_env=None, stdout=subprocess.PIPE):
        env = dict(self.env)
        env.update(extra_env or {})
        return subprocess.run([CLI, *args], input=stdin, stdout=stdout,
                              stderr=subprocess.PIPE, env=env, timeout=120, check=False)

    def encoded(self, name, message, key=b"Tamik"):
        out = self.path(name)
        run = self.cli(b"encode", b"--key", key, b"--message", message, self.plain, out)
        self.assertEqual(run.returncode, 0, run.stderr)
        return out

    # --- several INPUTs -------------------------------------------------------------

    def test_several_inputs_give_each_result_and_the_worst_status(self):
        found = self.encoded(b"found.bmp", b"first\nsecond")
        other = self.encoded(b"other.bmp", b"more")
        missing = self.path(b"missing.bmp")
        broken = self.write(b"broken.bmp", b"BM" + b"\0" * 20)
        tiny = self.write(b"tiny.bmp", bitmap(1, 1, 3))
        cases = [
            # inputs, exit status, the result lines on standard output
            ([found, other], 0, [found + b": first\\nsecond", other + b": more"]),
            ([found, self.plain], 3, [found + b": first\\nsecond"]),
            ([missing, found], 2, [found + b": first\\nsecond"]),
            ([self.plain, broken, other], 2, [other + b": more"]),
            ([tiny, found], 3, [found + b": first\\nsecond"]),
            ([missing, self.plain], 2, []),
        ]
        for inputs, status, lines in cases:
            with self.subTest(inputs=inputs):
                run = self.cli(b"decode", *inputs)
                self.assertEqual(run.returncode, status, run.stderr)
                self.assertEqual(run.stdout.splitlines(), lines)
                failed = len(inputs) - len(lines)
                self.assertEqual(len(run.stderr.splitlines()), failed, run.stderr)

    def test_capacity_measures_several_inputs(self):
        big = self.write(b"big.bmp", bitmap(80, 30, 2))
        run = self.cli(b"capacity", self.plain, big)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout, self.plain + b": 297\n" + big + b": 597\n")

    def test_a_label_splits_at_its_last_colon_whatever_the_name(self):
        odd = self.path(b"a: b\\c.bmp")
        refused = self.cli(b"encode", b"--message", b"x: y", self.plain, odd)
        self.assertEqual(refused.returncode, 3)  # no message holds a colon
        self.assertEqual(self.cli(b"encode", b"--message", b"x", self.plain, odd).returncode, 0)
        run = self.cli(b"decode", odd, odd)
        self.assertEqual(run.returncode, 0, run.stderr)
        name, _, message = run.stdout.splitlines()[0].rpartition(b": ")
        self.assertEqual(name, self.path(b"a: b\\\\c.bmp"))
        self.assertEqual(message, b"x")

    # --- JSON lines -----------------------------------------------------------------

    def test_json_lines_parse_and_give_back_every_name(self):
        latin1 = self.encoded(b"caf\xe9.bmp", b"bonjour")
        broken_line = self.encoded(b"two\nlines.bmp", b"a\nb")
        missing = self.path(b"gone\xff.bmp")
        inputs = [latin1, broken_line, self.plain, missing]
        run = self.cli(b"decode", b"--json", *inputs)
        self.assertEqual(run.returncode, 2, run.stderr)
        lines = run.stdout.decode("ascii").splitlines()  # every non-ASCII byte escaped
        self.assertEqual(len(lines), 4)
        objects = [json.loads(line) for line in lines]
        for obj, name in zip(objects, inputs):
            self.assertEqual(obj["file"].encode("utf-8", "surrogateescape"), name)
        self.assertEqual(objects[0], {"file": objects[0]["file"], "status": "found",
                                      "message": "bonjour"})
        self.assertEqual(objects[1]["message"], "a\nb")
        self.assertEqual(objects[2]["status"], "none")
        self.assertEqual(objects[2]["error"], NO_MESSAGE)
        self.assertEqual(objects[3]["status"], "error")
        self.assertIn("No such file or directory", objects[3]["error"])
        self.assertNotIn("message", objects[3])

    def test_search_json_parses_and_gives_back_every_name(self):
        latin1 = self.encoded(b"caf\xe9.bmp", b"bonjour")
        tab = self.encoded(b"tab\there\x7f.bmp", b"salut")
        run = self.cli(b"search", b"--json", latin1, tab)
        self.assertIn(run.returncode, (0, 3), run.stderr)
        # One object a line, as decode --json writes.
        pictures = [json.loads(line) for line in run.stdout.splitlines()]
        self.assertEqual([p["file"].encode("utf-8", "surrogateescape") for p in pictures],
                         [latin1, tab])

    def test_json_for_capacity_and_refusals(self):
        run = self.cli(b"capacity", b"--json", b"--key", b"dddd", self.plain)
        self.assertEqual(run.returncode, 3, run.stderr)
        self.assertEqual(json.loads(run.stdout)["status"], "refused")
        run = self.cli(b"decode", b"--json", b"--key", b"ab", self.plain)
        self.assertEqual(run.returncode, 3)
        self.assertEqual(json.loads(run.stdout)["status"], "refused")
        run = self.cli(b"capacity", b"--json", self.plain)
        self.assertEqual(run.returncode, 0)
        obj = json.loads(run.stdout)
        self.assertEqual((obj["status"], obj["symbols"]), ("found", 297))

    # --- exact bytes ----------------------------------------------------------------

    def test_messages_come_back_byte_for_byte_through_pipes(self):
        cases = [
            (b"A\nB", b"A\nB"),
            (b"A\nB\n", b"A\nB\n"),
            (b"A\r\nB\r\n", b"A\nB\n"),  # line breaks come back as LF
            (b"one line", b"one line"),
            (b"\n\n", b"\n\n"),
            (b"", b""),
        ]
        out = self.path(b"out.bmp")
        for given, expected in cases:
            with self.subTest(given=given):
                encode = self.cli(b"encode", self.plain, out, stdin=given)
                self.assertEqual(encode.returncode, 0, encode.stderr)
                decode = self.cli(b"decode", out)
                self.assertEqual(decode.returncode, 0, decode.stderr)
                self.assertEqual(decode.stdout, expected)
                message_file = self.write(b"m.txt", given)
                self.assertEqual(
                    self.cli(b"encode", b"--message-file", message_file, self.plain, out).returncode, 0)
                written = self.path(b"written.txt")
                self.assertEqual(self.cli(b"decode", b"--output", written, out).returncode, 0)
                with open(written, "rb") as file:
                    self.assertEqual(file.read(), expected)

    def test_output_file_stays_as_it_was_when_nothing_is_found(self):
        written = self.write(b"keep.txt", b"earlier")
        run = self.cli(b"decode", b"--output", written, self.plain)
        self.assertEqual(run.returncode, 3)
        with open(written, "rb") as file:
            self.assertEqual(file.read(), b"earlier")

    # --- "-" both ways ----------------------------------------------------------------

    def test_pictures_flow_through_pipes(self):
        with open(self.plain, "rb") as file:
            plain = file.read()
        encode = self.cli(b"encode", b"--message", b"piped", b"-", b"-", stdin=plain)
        self.assertEqual(encode.returncode, 0, encode.stderr)
        self.assertEqual(encode.stdout[:2], b"BM")
        self.assertEqual(len(encode.stdout), len(plain))
        decode = self.cli(b"decode", b"-", stdin=encode.stdout)
        self.assertEqual((decode.returncode, decode.stdout), (0, b"piped"))
        # The same bytes as a file written by name.
        named = self.path(b"named.bmp")
        self.cli(b"encode", b"--message", b"piped", self.plain, named)
        with open(named, "rb") as file:
            self.assertEqual(file.read(), encode.stdout)
        # A PNG on standard input goes through Qt's readers.
        decode = self.cli(b"capacity", b"-", stdin=png(40, 30))
        self.assertEqual((decode.returncode, decode.stdout), (0, b"297\n"), decode.stderr)

    def on_terminal(self, *args):
        """Runs with standard output on a pseudo-terminal: the run and what it showed."""
        leader, follower = os.openpty()
        try:
            run = self.cli(*args, stdout=follower)
        finally:
            os.close(follower)
        os.set_blocking(leader, False)
        try:
            shown = os.read(leader, 4096)
        except (BlockingIOError, OSError):
            shown = b""
        os.close(leader)
        return run, shown

    def test_a_picture_is_never_written_onto_a_terminal(self):
        run, shown = self.on_terminal(b"encode", b"--message", b"x", self.plain, b"-")
        self.assertEqual(run.returncode, 1, run.stderr)
        self.assertIn(b"terminal", run.stderr)
        self.assertEqual(shown, b"")

    def test_a_terminal_gets_the_line_ended(self):
        found = self.encoded(b"found.bmp", b"hello")
        run, shown = self.on_terminal(b"decode", found)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(shown, b"hello\r\n")  # the terminal shows LF as CR LF

    def test_standard_input_serves_one_thing(self):
        for args in ([b"encode", b"-", b"out.bmp"], [b"decode", b"-", b"-"],
                     [b"encode", b"--message-file", b"-", b"-", b"out.bmp"]):
            with self.subTest(args=args):
                run = self.cli(*args)
                self.assertEqual(run.returncode, 1)
                self.assertIn(b"standard input", run.stderr)

    def test_png_output_by_name_or_by_format_on_standard_output(self):
        by_name = self.path(b"out.png")
        run = self.cli(b"encode", b"--message", b"x", self.plain, by_name)
        self.assertEqual(run.returncode, 0, run.stderr)
        with open(by_name, "rb") as written:
            self.assertEqual(written.read(8), b"\x89PNG\r\n\x1a\n")
        piped = self.cli(b"encode", b"--message", b"y", b"--format", b"png", self.plain, b"-")
        self.assertEqual(piped.returncode, 0, piped.stderr)
        self.assertEqual(piped.stdout[:8], b"\x89PNG\r\n\x1a\n")
        self.assertEqual(self.cli(b"decode", b"-", stdin=piped.stdout).stdout, b"y")

    def test_a_refused_or_contradicted_output_name_writes_nothing(self):
        for args in ([self.plain, self.path(b"out.jpg")],
                     [b"--format", b"bmp", self.plain, self.path(b"out.png")],
                     [b"--format", b"png", self.plain, self.path(b"out.bmp")],
                     [b"--format", b"gif", self.plain, b"-"]):
            with self.subTest(args=args):
                run = self.cli(b"encode", b"--message", b"x", *args)
                self.assertEqual(run.returncode, 1)
                self.assertEqual(run.stdout, b"")
                self.assertFalse(os.path.exists(args[-1]))

    # --- checked writes -------------------------------------------------------------

    def test_a_full_standard_output_is_an_error(self):
        found = self.encoded(b"found.bmp", b"hello")
        for args in ([b"decode", found], [b"capacity", found], [b"decode", b"--json", found],
                     [b"decode", found, found], [b"--help"], [b"--version"],
                     [b"encode", b"--message", b"x", self.plain, b"-"]):
            with self.subTest(args=args), open("/dev/full", "wb") as full:
                run = self.cli(*args, stdout=full)
                self.assertEqual(run.returncode, 2, run.stderr)
                self.assertIn(b"No space left on device", run.stderr)

    # --- keyword refusals -----------------------------------------------------------

    def test_capacity_refuses_a_keyword_as_encode_does(self):
        key_file = self.write(b"key.txt", b"Tamik" * 209716)  # 1 MiB
        capacity = self.cli(b"capacity", b"--key-file", key_file, self.plain)
        encode = self.cli(b"encode", b"--key-file", key_file, b"--message", b"",
                          self.plain, self.path(b"x.bmp"))
        self.assertEqual((capacity.returncode, encode.returncode), (3, 3))
        self.assertEqual(capacity.stdout, b"")
        self.assertEqual(capacity.stderr, encode.stderr)

    # --- start-up -------------------------------------------------------------------

    def test_a_run_on_bitmaps_loads_no_qt(self):
        found = self.encoded(b"found.bmp", b"quick")
        debug = {b"LD_DEBUG": b"files"}
        run = self.cli(b"decode", found, extra_env=debug)
        self.assertEqual(run.stdout, b"quick")
        loaded = [line for line in run.stderr.splitlines() if b"file=" in line]
        self.assertTrue(loaded, run.stderr[:2000])
        for library in (b"libQt6Gui", b"libQt6Core", b"libQt6DBus", b"libdbus", b"imageformats"):
            self.assertFalse([line for line in loaded if library in line], library)
        run = self.cli(b"search", found, extra_env=debug)
        self.assertIn(run.returncode, (0, 3), run.stderr[-2000:])
        for library in (b"libQt6Gui", b"libQt6Core"):
            self.assertNotIn(library, run.stderr)
        # A PNG needs Qt's readers, and gets them.
        picture = self.write(b"p.png", png(40, 30))
        run = self.cli(b"capacity", picture, extra_env=debug)
        self.assertEqual(run.stdout, b"297\n")
        self.assertIn(b"libQt6Gui", run.stderr)


if __name__ == "__main__":
    CLI = os.fsencode(sys.argv.pop(1))
    unittest.main(verbosity=2)
