#!/usr/bin/python3
"""The real program on a display where nothing has been copied yet, so that neither
the clipboard nor the primary selection has an owner. Text typed into the message box
survives every way of pasting (Ctrl+V, Shift+Insert, the context menu's Paste, the
middle mouse button), and the program keeps running and answering.

    empty_clipboard_test.py PROGRAM
"""

import sys
import time
from pathlib import Path

# Keeps the source folder free of compiled modules.
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))

from events import CLIENT_HEIGHT, CONTROLS  # noqa: E402
from program import Finding  # noqa: E402
from window_check import run_window_check  # noqa: E402

TYPED = "Hello, world\nsecond line"


def paste_every_way(desktop, box_x, box_y):
    yield "Ctrl+V", lambda: desktop.press("ctrl+v")
    yield "Shift+Insert", lambda: desktop.press("shift+Insert")
    yield "the middle button", lambda: desktop.click(box_x, box_y, button=2)
    # The context menu's Paste has the access key P; Escape closes the menu if it
    # offers no Paste.
    yield "the context menu", lambda: (desktop.press("Menu"), time.sleep(0.5),
                                       desktop.press("p"), time.sleep(0.2),
                                       desktop.press("Escape"))


def check(desktop, sandbox, program, _):
    for selection in ("CLIPBOARD", "PRIMARY"):
        if desktop.selection_text(selection) is not None:
            raise Finding(f"the {selection} selection has an owner before the test")
    program.start()
    window = desktop.main_window()
    left, top, width, height = CONTROLS["rtbMsg"]
    box_x = window.x + left + width // 2
    box_y = window.y + window.height - CLIENT_HEIGHT + top + height // 2
    desktop.click(box_x, box_y)
    desktop.type_text(TYPED)
    for way, paste in paste_every_way(desktop, box_x, box_y):
        paste()
        time.sleep(0.5)
        if program.check():
            raise Finding(f"the program ended after pasting with {way}")
        program.probe()
    desktop.press("ctrl+a")
    time.sleep(0.3)
    text = desktop.selection_text("PRIMARY")
    if text != TYPED:
        raise Finding(f"the message box holds {text!r}, not the typed {TYPED!r}")


if __name__ == "__main__":
    sys.exit(run_window_check(sys.argv[1], "paste", check,
                              "pasting from an empty clipboard and selection changed nothing"))
