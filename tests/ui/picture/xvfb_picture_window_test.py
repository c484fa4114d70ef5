#!/usr/bin/python3
"""The real program under Xvfb: a picture dropped on the message box as a file manager
drops it (XDND), a message encoded, the picture window opened with Ctrl+P and "Show
changes" switched on with its access key. A pixel that the
Encode changed shows in the marks' magenta on the screen, and did not before the switch;
a pixel it left alone shows the picture's own colour. Which pixels an Encode changes is
learnt from zarventa-cli, which runs the same command.

    xvfb_picture_window_test.py PROGRAM CLI
"""

import struct
import subprocess
import sys
import time
from pathlib import Path

# Keeps the source folder free of compiled modules.
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "monkey"))

from Xlib import X  # noqa: E402

from events import CLIENT_HEIGHT, CONTROLS  # noqa: E402
from program import Finding  # noqa: E402
from window_check import run_window_check  # noqa: E402

WIDTH, HEIGHT = 40, 30
COLOUR = (32, 128, 192)  # red, green, blue
MARK = (255, 0, 255)
MESSAGE = "Meet me at noon."
MAIN_TITLE = "Zarventa v1.60"


def uniform_bitmap(width, height, colour):
    red, green, blue = colour
    row = bytes((blue, green, red)) * width
    row += bytes((4 - len(row) % 4) % 4)
    rows = row * height
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    offset = 14 + len(header)
    return b"BM" + struct.pack("<IHHI", offset + len(rows), 0, 0, offset) + header + rows


def bitmap_pixels(data):
    """(red, green, blue) of every pixel of a bottom-up 24-bit bitmap, top row first."""
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    assert bits == 24 and height > 0, "expected a bottom-up 24-bit bitmap"
    stride = (width * 3 + 3) // 4 * 4
    pixels = []
    for y in range(height):
        start = offset + (height - 1 - y) * stride
        pixels.append([tuple(reversed(data[start + 3 * x:start + 3 * x + 3])) for x in range(width)])
    return pixels


def changed_pixels(cli, picture, folder):
    encoded = folder / "encoded.bmp"
    subprocess.run([cli, "encode", "--key", "Tamik", "--message", MESSAGE, str(picture),
                    str(encoded)], check=True, capture_output=True)
    before = bitmap_pixels(picture.read_bytes())
    after = bitmap_pixels(encoded.read_bytes())
    return [(x, y) for y in range(HEIGHT) for x in range(WIDTH) if before[y][x] != after[y][x]]


def wait_for_window(desktop, program, condition, what, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        program.check()
        found = [w for w in desktop.windows() if condition(w)]
        if found:
            return found[-1]
        time.sleep(0.1)
    raise Finding(f"no {what} within {seconds} s: {[w.title for w in desktop.windows()]}")


def wait_until(condition, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.1)
    return False


def screenshot(desktop, window):
    """The window's pixels as rows of (red, green, blue)."""
    image = desktop.root.get_image(window.x, window.y, window.width, window.height, X.ZPixmap,
                                   0xFFFFFFFF)
    data = image.data
    return [[(data[i + 2], data[i + 1], data[i]) for i in range(row * window.width * 4,
                                                               (row + 1) * window.width * 4, 4)]
            for row in range(window.height)]


def picture_cells(shot):
    """Where the picture lies in a screenshot and the size of one of its pixels there,
    from the screen pixels of the picture's own colour."""
    places = [(x, y) for y, row in enumerate(shot) for x, colour in enumerate(row) if colour == COLOUR]
    if not places:
        raise Finding("the picture's colour shows nowhere in the picture window")
    left = min(x for x, _ in places)
    top = min(y for _, y in places)
    right = max(x for x, _ in places) + 1
    bottom = max(y for _, y in places) + 1
    return left, top, (right - left) / WIDTH, (bottom - top) / HEIGHT


def colour_of_pixel(shot, cells, x, y):
    left, top, cell_width, cell_height = cells
    return shot[int(top + (y + 0.5) * cell_height)][int(left + (x + 0.5) * cell_width)]


def check(cli, desktop, sandbox, program, folder):
    picture = sandbox.root / "uniform.bmp"
    picture.write_bytes(uniform_bitmap(WIDTH, HEIGHT, COLOUR))
    changed = changed_pixels(cli, picture, folder)
    if not changed:
        raise Finding("zarventa-cli changed no pixel")
    unchanged = next((x, y) for y in range(HEIGHT) for x in range(WIDTH)
                     if (x, y) not in changed and 0 < x < WIDTH - 1 and 0 < y < HEIGHT - 1)
    program.start()
    main_window = wait_for_window(desktop, program, lambda w: w.title == MAIN_TITLE,
                                  "main window")
    left, top, width, height = CONTROLS["rtbMsg"]
    message_box = (main_window.x + left + width // 2,
                   main_window.y + main_window.height - CLIENT_HEIGHT + top + height // 2)
    if not desktop.drop(*message_box, [picture.as_uri()]):
        raise Finding("the window did not accept the dropped picture")
    time.sleep(0.5)
    desktop.click(*message_box)
    desktop.type_text(MESSAGE)
    desktop.press("ctrl+e")
    wait_for_window(desktop, program, lambda w: w.dialog, "Encode's dialog")
    # A key pressed in the moment the dialog is mapped may still reach the main window,
    # which has the focus until the dialog takes it: press again while the dialog stands.
    for _ in range(5):
        desktop.press("Return")
        if wait_until(lambda: not any(w.dialog for w in desktop.windows()), seconds=2):
            break
    wait_for_window(desktop, program, lambda w: w.title.startswith("Encoding:") and not w.dialog,
                    "main window after the Encode")
    time.sleep(0.5)
    if any(w.dialog for w in desktop.windows()):
        raise Finding("the Encode's dialog did not close")

    desktop.click(*message_box)
    desktop.press("ctrl+p")
    picture_window = wait_for_window(desktop, program, lambda w: w.title.startswith("Picture "),
                                     "picture window")
    time.sleep(1)
    shot = screenshot(desktop, picture_window)
    cells = picture_cells(shot)
    print(f"picture window {picture_window.width}x{picture_window.height}, picture at "
          f"{cells[0]},{cells[1]}, {cells[2]:.2f}x{cells[3]:.2f} screen pixels a pixel; "
          f"{len(changed)} pixels changed")
    x, y = changed[0]
    if colour_of_pixel(shot, cells, x, y) == MARK:
        raise Finding("a changed pixel is marked before Show changes is on")

    desktop.press("alt+s")
    time.sleep(1)
    shot = screenshot(desktop, picture_window)
    for x, y in changed:
        colour = colour_of_pixel(shot, cells, x, y)
        if colour != MARK:
            raise Finding(f"changed pixel {x},{y} shows {colour}, not the marks' {MARK}")
    colour = colour_of_pixel(shot, cells, *unchanged)
    if colour != COLOUR:
        raise Finding(f"unchanged pixel {unchanged} shows {colour}, not {COLOUR}")
    program.probe()


if __name__ == "__main__":
    program_path, cli_path = sys.argv[1], sys.argv[2]
    sys.exit(run_window_check(
        program_path, "picture-window",
        lambda *arguments: check(cli_path, *arguments),
        "the changed pixels show in the marks' colour"))
