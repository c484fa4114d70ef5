"""A throw-away folder in which the real program runs for a window test.

The folder holds a copy of the program and its help documents, small good and broken
pictures and text files beside them (the file dialogs start in HOME at first),
its own HOME, and harmless stand-ins for the programs that the Help menu starts. The
program runs inside bubblewrap, which shows it the whole file system read-only except
this folder, so nothing that random input does can change a file elsewhere. Every file
is written the same way each time, so that a list of events replays alike.
"""

import functools
import os
import shutil
import stat
import struct
import subprocess
import urllib.parse
import zlib
from pathlib import Path

HELP_DOCUMENTS = ("HowToUse.txt", "License.txt")
# What Help > How To Use and License may start.
STARTED_PROGRAMS = ("xdg-open", "gedit", "mousepad", "kate", "xed", "pluma", "gnome-text-editor")

# Names, in the sandbox, that a test types into file dialogs: files that are there
# and names that are not yet.
EXISTING_NAMES = (
    "good.bmp", "palette.bmp", "tiny.bmp", "wide.bmp", "photo.png", "not-a-picture.bmp",
    "empty.bmp", "message.txt", "unhideable.txt", "windows-1252.txt", "empty.txt",
    "long.txt", "too-large.txt", "notes.txt.bak", "with space.txt", "folder.bmp",
    "more/copy.bmp", "more/lines.txt", "broken/pixel_data_cut_short.bmp",
    "broken/header_size_zero.bmp", "broken/colour_table_count_huge.bmp",
    "broken/rle8_jump_past_last_row.bmp", "picture.data", "turned.jpg", "pipe.bmp", "pipe.txt",
)
# Files whose names are not UTF-8 (a Latin-1 e-acute, one byte E9): nobody can type
# them, but a file manager drops them. Written percent-encoded, so that the list of
# events stays text (file_name gives the name itself).
DROPPED_ONLY_NAMES = ("lat1%E9.bmp", "lat1%E9.txt")


def file_name(name):
    """The name of a sandbox file as the system holds it, bytes as surrogates."""
    return os.fsdecode(urllib.parse.unquote_to_bytes(name))


MALFORMED_BITMAPS = Path(__file__).resolve().parents[2] / "data" / "malformed_bitmaps"
# Leaks inside libraries that the program cannot change.
LEAK_SUPPRESSIONS = Path(__file__).resolve().parents[2] / "lsan.supp"
# An 8 x 4 JPEG whose orientation tag says "turn a quarter clockwise", as a phone writes it.
TURNED_JPEG = bytes.fromhex(
    "ffd8ffe000104a46494600010100000100010000ffe100224578696600004d4d002a0000000800010112"
    "0003000000010006000000000000ffdb0043000302020302020303030304030304050805050404050a07"
    "0706080c0a0c0c0b0a0b0b0d0e12100d0e110e0b0b1016101113141515150c0f171816141812141514ff"
    "db00430103040405040509050509140d0b0d141414141414141414141414141414141414141414141414"
    "1414141414141414141414141414141414141414141414141414ffc00011080004000803012200021101"
    "031101ffc4001f0000010501010101010100000000000000000102030405060708090a0bffc400b51000"
    "02010303020403050504040000017d01020300041105122131410613516107227114328191a1082342b1"
    "c11552d1f02433627282090a161718191a25262728292a3435363738393a434445464748494a53545556"
    "5758595a636465666768696a737475767778797a838485868788898a92939495969798999aa2a3a4a5a6"
    "a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae1e2e3e4e5e6e7e8e9eaf1"
    "f2f3f4f5f6f7f8f9faffc4001f0100030101010101010101010000000000000102030405060708090a0b"
    "ffc400b51100020102040403040705040400010277000102031104052131061241510761711322328108"
    "144291a1b1c109233352f0156272d10a162434e125f11718191a262728292a35363738393a4344454647"
    "48494a535455565758595a636465666768696a737475767778797a82838485868788898a929394959697"
    "98999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae2e3e4"
    "e5e6e7e8e9eaf2f3f4f5f6f7f8f9faffda000c03010002110311003f00f02a28a2bf323fb8cfffd9"
)
NEW_NAMES = ("saved.bmp", "new name.bmp", "SHOUT.BMP", "no-extension", "saved.png",
             "SAVED.PNG", "missing/inside.bmp", "more/", "saved.jpg", "holiday.JPEG",
             "saved.webp", "saved.gif", "saved.tiff")


class Sandbox:
    def __init__(self, root, program, malformed_bitmaps=MALFORMED_BITMAPS):
        self.root = Path(root).resolve()
        self.source_program = Path(program).resolve()
        self.malformed_bitmaps = Path(malformed_bitmaps)
        self.program = self.root / self.source_program.name
        self.home = self.root / "home"
        # Copied in: the program sees nothing of /tmp outside the sandbox.
        self.leak_suppressions = self.root / LEAK_SUPPRESSIONS.name
        self.stubs = self.root / "bin"

    def build(self):
        self.root.mkdir(parents=True, exist_ok=True)
        shutil.copy2(self.source_program, self.program)
        shutil.copy2(LEAK_SUPPRESSIONS, self.leak_suppressions)
        for document in HELP_DOCUMENTS:
            beside = self.source_program.parent / document
            if beside.exists():
                shutil.copy2(beside, self.root / document)
        for folder in (".config", ".cache", ".local/share", "runtime"):
            (self.home / folder).mkdir(parents=True, exist_ok=True)
        (self.home / "runtime").chmod(0o700)
        self._write_stubs()
        self._write_pictures()
        self._write_texts()
        return self

    def path_of(self, name):
        """The full name of a file in the sandbox, as typed into a file dialog."""
        return str(self.root / file_name(name))

    def started_programs(self):
        log = self.home / "started-programs.log"
        return log.read_text().splitlines() if log.exists() else []

    def command(self):
        """The program inside bubblewrap: everything read-only but the sandbox and an
        empty /tmp of its own, the program and its documents read-only too, and a
        session bus of its own, as on a desktop. Where bubblewrap cannot work (no user
        namespaces for this user), the program runs unconfined in the sandbox folder,
        with its HOME, its stand-ins and its session bus all the same."""
        session = ["dbus-run-session", "--", str(self.program)]
        if not bubblewrap_works():
            return session
        command = ["bwrap", "--ro-bind", "/", "/", "--dev", "/dev", "--proc", "/proc",
                   "--tmpfs", "/tmp", "--ro-bind", "/tmp/.X11-unix", "/tmp/.X11-unix",
                   "--bind", str(self.root), str(self.root)]
        fixed = [self.program, self.leak_suppressions] + [self.root / d for d in HELP_DOCUMENTS]
        for path in fixed:
            if path.exists():
                command += ["--ro-bind", str(path), str(path)]
        return command + ["--unshare-pid", "--die-with-parent", "--chdir", str(self.root)] + session

    def environment(self, display_name):
        """A clean environment: nothing of the caller's but the sanitizers' options."""
        environment = {
            "PATH": f"{self.stubs}:/usr/bin:/bin",
            "HOME": str(self.home),
            "XDG_CONFIG_HOME": str(self.home / ".config"),
            "XDG_CACHE_HOME": str(self.home / ".cache"),
            "XDG_DATA_HOME": str(self.home / ".local/share"),
            "XDG_RUNTIME_DIR": str(self.home / "runtime"),
            "DISPLAY": display_name,
            "QT_QPA_PLATFORM": "xcb",
            "LANG": "C.UTF-8",
        }
        for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
            if name in os.environ:
                environment[name] = os.environ[name]
        environment["LSAN_OPTIONS"] = ":".join(filter(None, [
            environment.get("LSAN_OPTIONS"), f"suppressions={self.leak_suppressions}",
            "print_suppressions=0"]))
        return environment

    def _write_stubs(self):
        self.stubs.mkdir(exist_ok=True)
        for name in STARTED_PROGRAMS:
            stub = self.stubs / name
            stub.write_text('#!/bin/sh\necho "$(basename "$0") $*" >>"$HOME/started-programs.log"\n')
            stub.chmod(stub.stat().st_mode | stat.S_IXUSR | stat.S_IXGRP | stat.S_IXOTH)

    def _write_pictures(self):
        write = self._write
        write("good.bmp", bitmap_24(40, 30))
        write("wide.bmp", bitmap_24(600, 20))
        write("tiny.bmp", bitmap_24(1, 1))
        write("palette.bmp", bitmap_8(16, 12))
        write("photo.png", png_24(32, 24))
        # A bitmap under a name that only "All files" lists, and a photo stored turned.
        write("picture.data", bitmap_24(12, 9))
        write("turned.jpg", TURNED_JPEG)
        write("more/copy.bmp", bitmap_24(40, 30))
        write("not-a-picture.bmp", b"This is text with a picture's name.\n")
        write("empty.bmp", b"")
        (self.root / "folder.bmp").mkdir(exist_ok=True)
        # FIFOs that nobody writes to: opening one must not wait for a writer.
        for fifo in ("pipe.bmp", "pipe.txt"):
            if not (self.root / fifo).exists():
                os.mkfifo(self.root / fifo)
        write(file_name("lat1%E9.bmp"), bitmap_24(24, 16))
        broken = self.root / "broken"
        broken.mkdir(exist_ok=True)
        for picture in sorted(self.malformed_bitmaps.glob("*.bmp")):
            shutil.copy2(picture, broken / picture.name)

    def _write_texts(self):
        write = self._write
        write("message.txt", b"Meet me at the old mill.\r\nBring the map!\r\n")
        write("unhideable.txt", "Gr\u00fc\u00dfe \u2013 \u20ac5 {ok} #1 \u4e2d\n".encode())
        write("windows-1252.txt", b"caf\xe9 na\xefve \x80 10\r\n")
        write("empty.txt", b"")
        write("long.txt", b"The quick brown fox jumps over the lazy dog. " * 80)
        write("notes.txt.bak", b"a backup of notes\n")
        write("with space.txt", b"a name with a space\n")
        write("more/lines.txt", b"one\ntwo\r\nthree\rfour\n")
        write(file_name("lat1%E9.txt"), b"a message from a file named in Latin-1\n")
        # Larger than a message file may be, without taking the room.
        with open(self.root / "too-large.txt", "wb") as large:
            large.truncate(17 * 1024 * 1024)

    def _write(self, name, data):
        path = self.root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)


@functools.cache
def bubblewrap_works():
    """Whether bubblewrap can make a sandbox here (it needs user namespaces or root)."""
    try:
        return subprocess.run(["bwrap", "--ro-bind", "/", "/", "true"],
                              capture_output=True, timeout=30).returncode == 0
    except (OSError, subprocess.TimeoutExpired):
        return False


def _pattern(width, height):
    """Rows of blue, green, red bytes, top row first: a fixed, varied picture."""
    return [bytes(((x * 37 + y * 11 + c * 101) * 7) % 256 for x in range(width) for c in range(3))
            for y in range(height)]


def bitmap_24(width, height):
    stride = (width * 3 + 3) // 4 * 4
    rows = b"".join(row + bytes(stride - len(row)) for row in reversed(_pattern(width, height)))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    offset = 14 + len(header)
    return b"BM" + struct.pack("<IHHI", offset + len(rows), 0, 0, offset) + header + rows


def bitmap_8(width, height):
    stride = (width + 3) // 4 * 4
    table = b"".join(struct.pack("<BBBB", i, 255 - i, (i * 5) % 256, 0) for i in range(256))
    rows = b"".join(bytes((x * 13 + y * 29) % 256 for x in range(width)) + bytes(stride - width)
                    for y in range(height))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(rows), 2835, 2835, 256, 0)
    offset = 14 + len(header) + len(table)
    return (b"BM" + struct.pack("<IHHI", offset + len(rows), 0, 0, offset) + header + table
            + rows)


def png_24(width, height):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = b"".join(b"\0" + bytes(row[i + 2 - 2 * (i % 3)] for i in range(len(row)))
                   for row in _pattern(width, height))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw))
            + chunk(b"IEND", b""))
