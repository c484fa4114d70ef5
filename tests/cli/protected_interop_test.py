#!/usr/bin/python3
"""Protected messages against an independent implementation, PyNaCl (python3-nacl):
one that zarventa-cli hid is read from the picture and opened with nothing but the rules
of docs/format.md, and one that PyNaCl sealed, hidden as an ordinary message, is opened
by zarventa-cli decode.

Usage: protected_interop_test.py ZARVENTA_CLI
"""

import base64
import json
import os
import random
import struct
import subprocess
import sys
import tempfile
import unittest

try:
    import nacl.bindings
    import nacl.pwhash
    import nacl.utils
except ImportError:
    nacl = None

CLI = None
KEYWORD = "TamiXYZa"
# The alphabet in code-value order, k = 1 .. 81 (docs/format.md); "\r" is the line break.
ALPHABET = ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 "
            "!\"$%'()*+,-./=?@^\r")


def noise_bitmap(width, height):
    """A 24-bit bottom-up bitmap of random colours."""
    pad = (4 - width * 3 % 4) % 4
    rng = random.Random(29)
    rows = b"".join(bytes(rng.randrange(256) for _ in range(width * 3)) + b"\0" * pad
                    for _ in range(height))
    header = b"BM" + struct.pack("<IHHI", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    return header + info + rows


def pixel(data, index):
    """(R, G, B) of pixel `index`, counted row by row from the top-left, of a 24-bit
    bottom-up bitmap."""
    offset, = struct.unpack_from("<I", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    stride = (width * 3 + 3) // 4 * 4
    x, y = index % width, index // width
    at = offset + (height - 1 - y) * stride + x * 3
    blue, green, red = data[at:at + 3]
    return red, green, blue


def symbol_of(red, green, blue):
    """The pixel code of docs/format.md: the smallest channel (the last of tied ones in
    the order R, G, B) modulo 28, and the parities of the other two for the third."""
    channels = [red, green, blue]
    carrying = max(i for i in range(3) if channels[i] == min(channels))
    partners = [channels[i] for i in range(3) if i != carrying]
    whole = channels[carrying] % 28
    if partners[0] % 2 == 0 and partners[1] % 2 == 0:
        k = 3 * whole + 1
    elif partners[0] % 2 == 1 and partners[1] % 2 == 1:
        k = 3 * whole + 2
    else:
        k = 3 * whole
    return ALPHABET[k - 1] if 1 <= k <= 81 else None


def hidden_text(data, step):
    width, height = struct.unpack_from("<ii", data, 18)
    count = width * height
    text = ""
    position = 0
    while not text.endswith("***"):
        position = (position + step) % count
        symbol = symbol_of(*pixel(data, position))
        if symbol is None or len(text) > count:
            raise AssertionError("no terminator on the walk")
        text += symbol
    return text[:-3]


def open_envelope(text, keyword):
    sealed = base64.b64decode(text, validate=True)
    header, cipher = sealed[:51], sealed[51:]
    assert header[:3] == b"ZV\x01"
    opslimit, memlimit_kib = struct.unpack(">II", header[3:11])
    salt, nonce = header[11:27], header[27:51]
    key = nacl.pwhash.argon2id.kdf(32, keyword.encode("utf-8"), salt, opslimit=opslimit,
                                   memlimit=memlimit_kib * 1024)
    return nacl.bindings.crypto_aead_xchacha20poly1305_ietf_decrypt(cipher, header, nonce, key)


def seal_envelope(message, keyword, opslimit, memlimit_kib):
    salt = nacl.utils.random(16)
    nonce = nacl.utils.random(24)
    header = b"ZV\x01" + struct.pack(">II", opslimit, memlimit_kib) + salt + nonce
    key = nacl.pwhash.argon2id.kdf(32, keyword.encode("utf-8"), salt, opslimit=opslimit,
                                   memlimit=memlimit_kib * 1024)
    cipher = nacl.bindings.crypto_aead_xchacha20poly1305_ietf_encrypt(message, header, nonce,
                                                                      key)
    return base64.b64encode(header + cipher).decode("ascii")


def cli(*arguments):
    return subprocess.run([CLI, *arguments], capture_output=True, check=False)


@unittest.skipIf(nacl is None, "PyNaCl is missing: install python3-nacl (scripts/setup.sh test)")
class ProtectedInterop(unittest.TestCase):

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.picture = os.path.join(self.dir.name, "picture.bmp")
        self.output = os.path.join(self.dir.name, "out.bmp")
        with open(self.picture, "wb") as file:
            file.write(noise_bitmap(160, 120))

    def tearDown(self):
        self.dir.cleanup()

    def test_pynacl_opens_what_encode_protect_hid(self):
        message = "Grüße aus 東京 🎉\r\nline two\n".encode("utf-8")
        message_file = os.path.join(self.dir.name, "message.txt")
        with open(message_file, "wb") as file:
            file.write(message)
        run = cli("encode", "--protect", "--key", KEYWORD, "--message-file", message_file,
                  self.picture, self.output)
        self.assertEqual(run.returncode, 0, run.stderr)
        # The search finds the walk and says what it holds, without its Base64.
        search = json.loads(cli("search", "--json", self.output).stdout.splitlines()[0])
        found = search["candidates"][0]
        self.assertEqual(found["message"],
                         f"protected message ({len(message)} bytes), needs its keyword")
        with open(self.output, "rb") as file:
            text = hidden_text(file.read(), found["step"])
        self.assertTrue(text.startswith("WlYB"))
        self.assertEqual(struct.unpack(">II", base64.b64decode(text)[3:11]), (3, 256 * 1024))
        self.assertEqual(open_envelope(text, KEYWORD), message)

    def test_decode_opens_what_pynacl_sealed(self):
        message = "sealed by PyNaCl: naïve\tcafé\n".encode("utf-8")
        # The header carries the limits: cheap ones keep the test quick.
        text = seal_envelope(message, KEYWORD, 1, 8)
        run = cli("encode", "--key", KEYWORD, "--message", text, self.picture, self.output)
        self.assertEqual(run.returncode, 0, run.stderr)
        decoded = cli("decode", "--key", KEYWORD, self.output)
        self.assertEqual(decoded.returncode, 0, decoded.stderr)
        self.assertEqual(decoded.stdout, message)
        # A keyword of the same step does not open it.
        wrong = cli("decode", "--json", "--key", "TamiQRSa", self.output)
        self.assertEqual(wrong.returncode, 3)
        self.assertEqual(json.loads(wrong.stdout)["status"], "protected")


if __name__ == "__main__":
    CLI = sys.argv.pop(1)
    unittest.main()
