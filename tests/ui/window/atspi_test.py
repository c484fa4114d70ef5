#!/usr/bin/env python3
"""The real program as a screen reader meets it: on a virtual X display, with a D-Bus
session of its own and the accessibility bus (AT-SPI) with its registry, read through
Debian's pyatspi.

It fails when the program never appears on the accessibility bus (the test would pass
silently otherwise), when any showing control of the main window, the picture window or
a dialog has no name, and when a message cannot be hidden and read back through
accessible actions and text alone: the keyword and the message set as text, Encode and
Decode chosen from the menus, the dialogs read and answered.

    atspi_test.py PROGRAM
"""

import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "monkey"))

INNER = "ZARVENTA_ATSPI_SESSION"
KEYWORD = "Zephyr7"
MESSAGE = "Meet me at noon by the old mill."
WAIT_SECONDS = 30


class Finding(Exception):
    pass


def wait_for(what, probe, seconds=WAIT_SECONDS):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = probe()
        if found:
            return found
        time.sleep(0.2)
    raise Finding(f"no {what} within {seconds} s")


def children(node):
    try:
        return [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:  # a node that went away while it was read
        return []


def walk(node):
    yield node
    for child in children(node):
        if child is not None:
            yield from walk(child)


def showing(pyatspi, node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def role_name(node):
    try:
        return node.getRoleName()
    except Exception:
        return "?"


# What a user reads or works; frames that only hold others need no name.
CONTAINER_ROLES = {"application", "frame", "dialog", "alert", "filler", "panel", "menu bar",
                   "window", "grouping", "separator", "unknown", "layered pane",
                   "root pane", "popup menu", "tool bar", "scroll pane", "viewport"}


def unnamed_controls(pyatspi, top, least=1):
    """The showing controls below `top` without a name. Fewer than `least` controls at
    all means the walk saw nothing, which is a finding too."""
    missing = []
    seen = 0
    for node in walk(top):
        if not showing(pyatspi, node):
            continue
        role = role_name(node)
        if role in CONTAINER_ROLES:
            continue
        seen += 1
        if not (node.name or "").strip():
            missing.append(f"{role} (parent {role_name(node.parent)} '{node.parent.name}')")
    if seen < least:
        raise Finding(f"only {seen} showing controls in '{top.name}', not {least}")
    return missing


def find(pyatspi, top, role, name=None, showing_only=True):
    for node in walk(top):
        if role_name(node) == role and (name is None or node.name == name):
            if not showing_only or showing(pyatspi, node):
                return node
    return None


def application(pyatspi, process_id):
    """The program's node on the bus, found by its process."""
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        try:
            if app is not None and app.get_process_id() == process_id:
                return app
        except Exception:
            continue
    return None


def choose(pyatspi, app, menu, item):
    """Chooses `item` of `menu` through accessible actions, as a screen reader does."""
    bar_item = wait_for(f"menu {menu}", lambda: find(pyatspi, app, "menu item", menu, False)
                        or find(pyatspi, app, "menu", menu, False))
    entry = find(pyatspi, bar_item, "menu item", item, False)
    if entry is None:
        do_action(bar_item)
        entry = wait_for(f"menu item {item}",
                         lambda: find(pyatspi, app, "menu item", item, False))
    do_action(entry)


def do_action(node):
    """Does the node's first action. A menu item's action that opens a modal dialog
    answers only once the dialog closes (Qt 6.4 replies to DoAction after the action has
    run), so the answer is waited for briefly, and a missing one is not a failure: what
    the action did is checked on the screen reader's side."""
    from gi.repository import Atspi, GLib

    action = node.queryAction()
    if action.nActions < 1:
        raise Finding(f"{role_name(node)} '{node.name}' offers no action")
    Atspi.set_timeout(1500, -1)
    try:
        action.doAction(0)
    except GLib.GError as error:
        if "reply" not in str(error):
            raise
    finally:
        Atspi.set_timeout(25000, -1)


def dialog_texts(pyatspi, dialog):
    """Every text of the dialog that a screen reader reads: names and text contents."""
    texts = []
    for node in walk(dialog):
        if node.name:
            texts.append(node.name)
        try:
            texts.append(node.queryText().getText(0, -1))
        except (NotImplementedError, Exception):
            pass
    return texts


def answer_dialog(pyatspi, app, expected):
    """Waits for the dialog that says `expected`, checks that it is fully named, and
    presses its OK button."""
    def dialog_saying():
        for node in children(app):
            if node is None or role_name(node) not in ("dialog", "alert", "frame", "window"):
                continue
            if node.name and node.name.startswith("Zarventa v"):
                continue
            if any(expected in text for text in dialog_texts(pyatspi, node)):
                return node
        return None
    dialog = wait_for(f"dialog saying '{expected}'", dialog_saying)
    missing = unnamed_controls(pyatspi, dialog, least=2)
    if missing:
        raise Finding(f"unnamed controls in the dialog '{expected}': {missing}")
    ok = wait_for("OK button", lambda: find(pyatspi, dialog, "push button", "OK"))
    do_action(ok)
    wait_for("the dialog to close", lambda: not showing(pyatspi, ok) or
             dialog_saying() is None, 10)


def check(program):
    from xdisplay import VirtualDisplay

    folder = Path(tempfile.mkdtemp(prefix="zarventa-atspi-"))
    home = folder / "home"
    for sub in (".config", ".cache", ".local/share", "runtime"):
        (home / sub).mkdir(parents=True, exist_ok=True)
    (home / "runtime").chmod(0o700)
    with VirtualDisplay(folder / "xvfb.log") as screen:
        os.environ["DISPLAY"] = screen.name
        environment = {
            "PATH": "/usr/bin:/bin",
            "HOME": str(home),
            "XDG_CONFIG_HOME": str(home / ".config"),
            "XDG_CACHE_HOME": str(home / ".cache"),
            "XDG_DATA_HOME": str(home / ".local/share"),
            "XDG_RUNTIME_DIR": str(home / "runtime"),
            "DISPLAY": screen.name,
            "DBUS_SESSION_BUS_ADDRESS": os.environ["DBUS_SESSION_BUS_ADDRESS"],
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
            "LANG": "C.UTF-8",
        }
        for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
            if name in os.environ:
                environment[name] = os.environ[name]
        # The registry, on the accessibility bus that the session bus starts.
        subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                        "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                       check=True, stdout=subprocess.DEVNULL, timeout=30)
        import pyatspi

        log = open(folder / "program.log", "wb")
        process = subprocess.Popen([program], env=environment, cwd=home,
                                   stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
        try:
            app = wait_for("program on the accessibility bus",
                           lambda: application(pyatspi, process.pid))
            frame = wait_for("main window", lambda: next(
                (node for node in children(app)
                 if node is not None and (node.name or "").startswith("Zarventa v")), None))
            # Two labels, two boxes, two counters and the three menus at least.
            missing = unnamed_controls(pyatspi, frame, least=9)
            if missing:
                raise Finding(f"unnamed controls in the main window: {missing}")

            keyword = wait_for("keyword box", lambda: find(pyatspi, frame, "text", "Keyword:"))
            message = wait_for("message box", lambda: find(pyatspi, frame, "text", "Message:"))
            keyword.queryEditableText().setTextContents(KEYWORD)
            message.queryEditableText().setTextContents(MESSAGE)
            wait_for("the keyword as set",
                     lambda: keyword.queryText().getText(0, -1) == KEYWORD, 10)
            wait_for("the message as set",
                     lambda: message.queryText().getText(0, -1) == MESSAGE, 10)

            choose(pyatspi, app, "Function", "Encode Message")
            answer_dialog(pyatspi, app, "Encoding Complete!")

            message.queryEditableText().setTextContents("")
            wait_for("an empty message", lambda: message.queryText().getText(0, -1) == "", 10)
            choose(pyatspi, app, "Function", "Decode Message")
            answer_dialog(pyatspi, app, "Decoding Complete!")
            decoded = message.queryText().getText(0, -1)
            if decoded != MESSAGE:
                raise Finding(f"Decode gave {decoded!r}, not {MESSAGE!r}")

            # The picture window.
            choose(pyatspi, app, "Function", "Show Picture\u2026")
            picture_window = wait_for("picture window", lambda: next(
                (node for node in children(app)
                 if node is not None and (node.name or "").startswith("Picture ")), None))
            canvas = wait_for("picture", lambda: find(pyatspi, picture_window, "image", "Picture"))
            if "pixels at" not in (canvas.description or ""):
                raise Finding(f"the picture is described as {canvas.description!r}")
            missing = unnamed_controls(pyatspi, picture_window, least=3)
            if missing:
                raise Finding(f"unnamed controls in the picture window: {missing}")
        finally:
            process.terminate()
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
            log.close()
    print(f"program output: {folder / 'program.log'}")


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    if os.environ.get(INNER) != "1":
        # A session bus of our own, which starts the accessibility bus and its registry
        # when asked for them, and ends with the test.
        environment = dict(os.environ, **{INNER: "1"})
        return subprocess.run(["dbus-run-session", "--", sys.executable, __file__, sys.argv[1]],
                              env=environment).returncode
    try:
        check(str(Path(sys.argv[1]).resolve()))
    except Finding as finding:
        print(f"FAILED: {finding}", file=sys.stderr)
        return 1
    print("ok: the program is named throughout on the accessibility bus, and hides and reads "
          "back a message through it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
