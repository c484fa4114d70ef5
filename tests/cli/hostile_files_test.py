#!/usr/bin/python3
"""zarventa-cli against hostile files and a hostile root: a link that another user
planted in a shared folder, PNG bombs, endless streams, a damaged picture module, a save
killed halfway, standard output closed, and names deeper than PATH_MAX.

Usage: hostile_files_test.py ZARVENTA_CLI PICTURE_MODULE
Memory is checked with generous limits (peak resident size), never time.
"""

import os
import pwd
import shutil
import signal
import stat
import struct
import subprocess
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import hostile_pngs  # noqa: E402
from scratch_folder import ScratchFolderTest  # noqa: E402

CLI = None
MODULE = None
MIB = 1 << 20


def bitmap(width, height):
    pad = (4 - width * 3 % 4) % 4
    row = bytes((x * 7) % 251 for x in range(width * 3)) + b"\0" * pad
    rows = row * height
    header = b"BM" + struct.pack("<IHHI", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    return header + info + rows


def run(args, cli=None):
    """Runs the program: its exit status, standard output and standard error."""
    process = subprocess.run([cli or CLI] + args, capture_output=True, check=False)
    return process.returncode, process.stdout, process.stderr.decode(errors="replace")


class Hostile(ScratchFolderTest):
    def peak(self, args, **kwargs):
        """Runs the program; returns status, stderr and its peak resident size in MiB."""
        process = subprocess.Popen([CLI] + args, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE, **kwargs)
        err = process.stderr.read().decode(errors="replace")
        process.stderr.close()
        _, status, usage = os.wait4(process.pid, 0)
        process.returncode = os.waitstatus_to_exitcode(status)
        return process.returncode, err, usage.ru_maxrss / 1024

    # A planted link: root writes nothing through it, for every command that writes.
    def test_a_link_planted_in_a_shared_folder_is_not_followed(self):
        if os.geteuid() != 0:
            self.skipTest("needs root, to plant a link as the user nobody")
        nobody = pwd.getpwnam("nobody")
        daemon = pwd.getpwnam("daemon")
        shared = self.path("shared")
        os.mkdir(shared)
        os.chmod(shared, 0o1777)
        victim = self.write("victim", b"another user's file")
        os.chown(victim, daemon.pw_uid, daemon.pw_gid)
        picture = self.write("in.bmp", bitmap(40, 30))
        hidden = self.path("hidden.bmp")
        self.assertEqual(run(["encode", "--message", "hi", picture, hidden])[0], 0)
        for name, args in (("encode.bmp", ["encode", "--message", "hi", picture]),
                           ("encode.png", ["encode", "--message", "hi", picture]),
                           ("decode.txt", ["decode", hidden, "--output"]),
                           ("capacity.txt", ["capacity", picture, "--output"])):
            with self.subTest(name):
                link = os.path.join(shared, name)
                os.symlink(victim, link)
                os.lchown(link, nobody.pw_uid, nobody.pw_gid)
                status, _, err = run(args + [link])
                self.assertEqual(status, 2, err)
                self.assertIn("another user made in a shared folder", err)
                with open(victim, "rb") as file:
                    self.assertEqual(file.read(), b"another user's file")
                self.assertTrue(os.path.islink(link))
        # Root's own link there, and a link in a folder that is not shared, are followed.
        own = os.path.join(shared, "own.txt")
        os.symlink(victim, own)
        self.assertEqual(run(["capacity", picture, "--output", own])[0], 0)
        with open(victim, "rb") as file:
            self.assertNotEqual(file.read(), b"another user's file")

    def test_png_bombs_are_read_within_their_bounds(self):
        # Made one at a time: a child's peak counts what this process held when it forked.
        cases = (
            ("ztxt", hostile_pngs.ztxt_bomb, 0),
            ("itxt", lambda: hostile_pngs.itxt_bomb(chunks=300), 0),
            ("text", lambda: hostile_pngs.text_bomb(size=20_000_000), 0),
            ("iccp", hostile_pngs.iccp_bomb, 0),
            ("flat", lambda: hostile_pngs.flat_bomb(10000, 10000), 2),
            ("rle8", lambda: hostile_pngs.rle8_bomb(10000, 10000), 2),
        )
        for name, make, expected in cases:
            with self.subTest(name):
                path = self.write(name + (".bmp" if name == "rle8" else ".png"), make())
                size = os.path.getsize(path)
                status, err, peak = self.peak(["capacity", path])
                self.assertEqual(status, expected, err)
                # Far below what the bombs cost unbounded (gigabytes), with room to spare
                # above the file itself.
                self.assertLess(peak, 400 + size * 2 / MIB, name)
                if expected:
                    self.assertIn("10000 × 10000 pixels, more than the 50,000,000", err)

    def test_a_stream_that_its_start_rules_out_is_refused_before_its_end(self):
        for name, start in (("bitmap", b"BM"), ("png", hostile_pngs.SIGNATURE)):
            with self.subTest(name):
                process = subprocess.Popen([CLI, "decode", "-"], stdin=subprocess.PIPE,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                written = [0]

                def feed():
                    try:
                        process.stdin.write(start)
                        zeros = bytes(MIB)
                        for _ in range(200):
                            process.stdin.write(zeros)
                            written[0] += len(zeros)
                        process.stdin.flush()
                    except BrokenPipeError:
                        pass

                writer = threading.Thread(target=feed)
                writer.start()
                err = process.stderr.read().decode()
                process.stderr.close()
                process.wait()
                writer.join()
                process.stdin.close()
                self.assertEqual(process.returncode, 2, err)
                self.assertIn("cannot read the picture from standard input", err)
                self.assertLess(written[0], 16 * MIB)

    def test_a_damaged_picture_module_gives_a_message(self):
        folder = self.path("program")
        os.mkdir(folder)
        cli = os.path.join(folder, "zarventa-cli")
        shutil.copy(CLI, cli)
        picture = self.write("in.png", hostile_pngs.picture(8, 8))
        with open(MODULE, "rb") as source:
            module = source.read()
        for size in (10, 100, 4096, len(module) // 2, len(module) - 1):
            with self.subTest(size=size):
                self.write("program/zarventa-pictures.so", module[:size])
                status, _, err = run(["capacity", picture], cli=cli)
                self.assertEqual(status, 2, err)
                self.assertIn("zarventa-pictures.so is damaged", err)
        os.remove(os.path.join(folder, "zarventa-pictures.so"))
        # Writing a PNG without the module: the words are about writing.
        bitmap_in = self.write("in.bmp", bitmap(16, 16))
        status, _, err = run(["encode", "--message", "hi", bitmap_in, self.path("o.png")],
                                cli=cli)
        self.assertEqual(status, 2, err)
        self.assertIn("PNG cannot be written here", err)
        self.assertNotIn("cannot be read", err)

    def test_a_save_killed_halfway_leaves_no_part_file(self):
        picture = self.write("big.bmp", bitmap(2000, 2000))
        out = self.path("out")
        os.mkdir(out)
        for number, kill in enumerate([signal.SIGKILL, signal.SIGTERM] * 4):
            process = subprocess.Popen([CLI, "encode", "--message", "hi", picture,
                                        os.path.join(out, "saved.bmp")],
                                       stderr=subprocess.DEVNULL)
            time.sleep(0.01 + 0.03 * number)
            process.send_signal(kill)
            process.wait()
            self.assertEqual([name for name in os.listdir(out) if name.endswith(".part")], [])

    def test_a_file_written_while_standard_output_is_closed_counts_as_written(self):
        picture = self.write("in.bmp", bitmap(16, 16))
        out = self.path("out.bmp")
        process = subprocess.run([CLI, "encode", "--message", "hi", picture, out],
                                 stderr=subprocess.PIPE, check=False, preexec_fn=lambda: os.close(1))
        self.assertEqual(process.returncode, 0, process.stderr)
        self.assertTrue(os.path.getsize(out) > 0)
        # A message that has to go to the closed output is still a failure.
        process = subprocess.run([CLI, "decode", out], stderr=subprocess.PIPE, check=False,
                                 preexec_fn=lambda: os.close(1))
        self.assertEqual(process.returncode, 2, process.stderr)

    def test_a_fifo_without_a_writer_is_called_a_fifo(self):
        fifo = self.path("pipe.png")
        os.mkfifo(fifo)
        status, _, err = run(["capacity", fifo])
        self.assertEqual(status, 2, err)
        self.assertIn("FIFO (named pipe)", err)

    def test_a_relative_link_deeper_than_path_max_works_as_a_plain_name(self):
        picture = self.write("in.bmp", bitmap(16, 16))
        folder = os.open(self.dir, os.O_RDONLY)
        depth = 0
        try:
            while depth < 25:  # 25 x 201 bytes: beyond PATH_MAX (4096)
                os.mkdir("d" * 200, dir_fd=folder)
                inner = os.open("d" * 200, os.O_RDONLY, dir_fd=folder)
                os.close(folder)
                folder = inner
                depth += 1
            target = os.open("target.bmp", os.O_WRONLY | os.O_CREAT, 0o644, dir_fd=folder)
            os.write(target, b"old")
            os.close(target)
            os.symlink("target.bmp", "link.bmp", dir_fd=folder)
            process = subprocess.run([CLI, "encode", "--message", "hi", picture, "link.bmp"],
                                     stderr=subprocess.PIPE, check=False,
                                     preexec_fn=lambda: os.fchdir(folder))
            self.assertEqual(process.returncode, 0, process.stderr)
            self.assertGreater(os.stat("target.bmp", dir_fd=folder).st_size, 100)
            self.assertTrue(stat.S_ISLNK(os.lstat("link.bmp", dir_fd=folder).st_mode))
        finally:
            os.close(folder)
            subprocess.run(["rm", "-rf", os.path.join(self.dir, "d" * 200)], cwd=self.dir)


if __name__ == "__main__":
    CLI = os.path.abspath(sys.argv.pop(1))
    MODULE = os.path.abspath(sys.argv.pop(1))
    unittest.main()
