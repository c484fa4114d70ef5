#!/usr/bin/env python3
"""zarventa-cli in German and French: its help, a refusal, "no hidden message" and a
plural are translated, English stays as it is, and --json is the same in every language.

    cli_translation_test.py ZARVENTA_CLI LOCALE_FOLDER
"""
import os
import struct
import subprocess
import sys
import tempfile

CLI, LOCALES = sys.argv[1], sys.argv[2]


def bitmap(width, height, colour=(0x40, 0x80, 0xC0)):
    """A 24-bit bitmap of one colour."""
    row = bytes(colour[::-1]) * width
    row += b"\0" * (-len(row) % 4)
    pixels = row * height
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def run(language, *args, stdin=b""):
    env = {k: v for k, v in os.environ.items() if not k.startswith("LC_") and k != "LANGUAGE"}
    env["LOCPATH"] = LOCALES
    env["LANG"] = language
    done = subprocess.run([CLI, *args], input=stdin, capture_output=True, env=env, timeout=60)
    return done.returncode, done.stdout.decode(), done.stderr.decode()


def main():
    for locale in ("de_DE.UTF-8", "fr_FR.UTF-8"):
        if not os.path.isdir(os.path.join(LOCALES, locale)):
            print(f"SKIPPED: the locale {locale} could not be made (see translation_locales)")
            return 77
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        flat = os.path.join(folder, "flat.bmp")
        with open(flat, "wb") as f:
            f.write(bitmap(40, 30))
        tiny = os.path.join(folder, "tiny.bmp")
        with open(tiny, "wb") as f:
            f.write(bitmap(2, 2))
        # 16 pixels, of which the default keyword's step 4 reaches 4: one symbol fits.
        small = os.path.join(folder, "small.bmp")
        with open(small, "wb") as f:
            f.write(bitmap(4, 4))
        # (what, arguments, {language: (exit status, words expected on stdout+stderr)})
        cases = [
            ("--help", ["--help"], {
                "C.UTF-8": (0, "Usage:\n  zarventa-cli encode"),
                "de_DE.UTF-8": (0, "Aufruf:\n  zarventa-cli encode"),
                "fr_FR.UTF-8": (0, "Utilisation\u00a0:\n  zarventa-cli encode"),
            }),
            ("a usage error", ["decode", "--frobnicate", flat], {
                "C.UTF-8": (1, "unknown option --frobnicate\nTry 'zarventa-cli --help'."),
                "de_DE.UTF-8": (1, "unbekannte Option --frobnicate\n»zarventa-cli --help«"),
                "fr_FR.UTF-8": (1, "option inconnue --frobnicate\nEssayez"),
            }),
            ("a refused keyword", ["decode", "--key", "abc", flat], {
                "C.UTF-8": (3, "Key is invalid (bad length)!"),
                "de_DE.UTF-8": (3, "Schlüssel ist ungültig (falsche Länge)!"),
                "fr_FR.UTF-8": (3, "Clé non valable (mauvaise longueur)\u00a0!"),
            }),
            ("no hidden message", ["decode", "--key", "Tamik", flat], {
                "C.UTF-8": (3, "No hidden message was found with this keyword."),
                "de_DE.UTF-8": (3, "Mit diesem Schlüsselwort wurde keine versteckte Nachricht gefunden."),
                "fr_FR.UTF-8": (3, "Aucun message caché n'a été trouvé avec ce mot-clé."),
            }),
            ("a picture too small", ["encode", "--key", "Tamik", "--message", "Hello", tiny,
                          os.path.join(folder, "out.bmp")], {
                "C.UTF-8": (3, "Image is too small."),
                "de_DE.UTF-8": (3, "Bild ist zu klein."),
                "fr_FR.UTF-8": (3, "L'image est trop petite."),
            }),
            # The warning comes before the picture is refused: no key is derived.
            ("a weak keyword for --protect", ["encode", "--protect", "--key", "Tamik", "--message",
                                              "Hi", tiny, os.path.join(folder, "out.bmp")], {
                "C.UTF-8": (3, "zarventa-cli: warning: This keyword is weak"),
                "de_DE.UTF-8": (3, "zarventa-cli: Warnung: Dieses Schlüsselwort ist schwach"),
                "fr_FR.UTF-8": (3, "zarventa-cli: avertissement\u00a0: Ce mot-clé est faible"),
            }),
            ("a plural and a singular", ["encode", "--key", "Tamik", "--message", "Hi", small,
                                         os.path.join(folder, "out.bmp")], {
                "C.UTF-8": (3, "The message has 2 symbols, but only 1 fits"),
                "de_DE.UTF-8": (3, "Die Nachricht hat 2 Symbole, aber nur 1 passt"),
                "fr_FR.UTF-8": (3, "Le message a 2 symboles, mais seulement 1 tient"),
            }),
        ]
        for what, args, expected in cases:
            for language, (status, words) in expected.items():
                code, out, err = run(language, *args)
                if code != status or words not in out + err:
                    failures.append(f"{what} in {language}: status {code}, said:\n{out}{err}")

        # JSON lines are for scripts: byte for byte the same in every language.
        json_args = ["decode", "--json", "--key", "Tamik", flat, tiny, "missing.bmp"]
        outputs = {lang: run(lang, *json_args)[1] for lang in ("C.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8")}
        if len(set(outputs.values())) != 1 or '"status": "none"' not in outputs["C.UTF-8"]:
            failures.append(f"--json differs between languages: {outputs}")
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
