"""A virtual X display for tests of the real window, and what a test does on it.

VirtualDisplay starts Xvfb on a free display. Desktop is one client connection to it:
it lists the top-level windows, sends keys and mouse buttons as a user would (through
the XTEST extension), drops links on a window as a file manager does (XDND), asks a
window's GUI thread for an answer (_NET_WM_PING), closes a window as a window manager's
close button does, and reads the text of a selection.
"""

import os
import select
import subprocess
import time
from dataclasses import dataclass

from Xlib import X, XK, Xatom, display, error, protocol
from Xlib.ext import xtest

MODIFIER_KEYS = {"ctrl": "Control_L", "shift": "Shift_L", "alt": "Alt_L"}


class VirtualDisplay:
    """Xvfb on the first free display, for as long as the `with` block lasts."""

    def __init__(self, log_path, width=1024, height=768):
        self.log_path = log_path
        self.size = (width, height)
        self.name = None
        self.process = None

    def __enter__(self):
        read_end, write_end = os.pipe()
        width, height = self.size
        with open(self.log_path, "wb") as log:
            # The server writes the number of the display it took to write_end.
            self.process = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
                 "-nolisten", "tcp"],
                pass_fds=[write_end], stdout=log, stderr=log)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 30
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            ready, _, _ = select.select([read_end], [], [], 0.5)
            if ready:
                chunk = os.read(read_end, 16)
                if not chunk:
                    break
                number += chunk
        os.close(read_end)
        if not number.strip():
            self.__exit__()
            raise RuntimeError(f"Xvfb did not start, see {self.log_path}")
        self.name = ":" + number.decode().strip()
        return self

    def __exit__(self, *_):
        if self.process is not None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


@dataclass(frozen=True)
class TopWindow:
    """A mapped top-level window, in root coordinates."""
    id: int
    x: int
    y: int
    width: int
    height: int
    popup: bool  # override-redirect: a menu, a drop-down list, a completer
    dialog: bool  # transient for another window
    title: str

    def contains(self, x, y):
        return self.x <= x < self.x + self.width and self.y <= y < self.y + self.height


class Desktop:
    """The test's own connection to the display."""

    def __init__(self, display_name):
        self.display = display.Display(display_name)
        # Requests for windows that have just gone fail; that is expected here.
        self.display.set_error_handler(lambda *_: None)
        self.root = self.display.screen().root
        # A window answers _NET_WM_PING by sending the message back to the root window
        # for StructureNotify.
        self.root.change_attributes(event_mask=X.StructureNotifyMask)
        atom = self.display.intern_atom
        self.atoms = {name: atom(name) for name in (
            "WM_PROTOCOLS", "WM_DELETE_WINDOW", "_NET_WM_PING", "_NET_WM_NAME", "UTF8_STRING",
            "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_TOOLTIP", "ZARVENTA_TEST_SELECTION",
            "XdndAware", "XdndSelection", "XdndEnter", "XdndPosition", "XdndStatus", "XdndLeave",
            "XdndDrop", "XdndFinished", "XdndActionCopy", "text/uri-list", "TARGETS")}
        self.requestor = self.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        self.display.sync()
        self.spare_keycode = self._spare_keycode()
        self.ping_serial = 0

    def close(self):
        self.display.close()

    # Windows

    def windows(self):
        """The mapped top-level windows, bottom to top, without tooltips."""
        found = []
        for child in self.root.query_tree().children:
            try:
                attributes = child.get_attributes()
                if attributes.map_state != X.IsViewable or attributes.win_class != X.InputOutput:
                    continue
                if self._is_tooltip(child):
                    continue
                geometry = child.get_geometry()
                transient = child.get_full_property(Xatom.WM_TRANSIENT_FOR, Xatom.WINDOW)
                found.append(TopWindow(child.id, geometry.x, geometry.y, geometry.width,
                                       geometry.height, bool(attributes.override_redirect),
                                       transient is not None, self._title(child)))
            except (error.BadWindow, error.BadDrawable, error.BadValue):
                continue  # gone while we looked
        return found

    def main_window(self, windows=None):
        """The one top-level window that is neither a popup, a dialog nor the picture
        window."""
        windows = self.windows() if windows is None else windows
        candidates = [w for w in windows
                      if not w.popup and not w.dialog and not is_picture_window(w)]
        return max(candidates, key=lambda w: w.width * w.height) if candidates else None

    def _is_tooltip(self, window):
        types = window.get_full_property(self.atoms["_NET_WM_WINDOW_TYPE"], Xatom.ATOM)
        return types is not None and self.atoms["_NET_WM_WINDOW_TYPE_TOOLTIP"] in types.value

    def _title(self, window):
        name = window.get_full_property(self.atoms["_NET_WM_NAME"], self.atoms["UTF8_STRING"])
        if name is not None:
            value = name.value
            return value.decode("utf-8", "replace") if isinstance(value, bytes) else str(value)
        return ""

    # Input

    def move(self, x, y):
        xtest.fake_input(self.display, X.MotionNotify, x=int(x), y=int(y))
        self.display.sync()

    def click(self, x, y, button=1, count=1):
        self.move(x, y)
        for _ in range(count):
            xtest.fake_input(self.display, X.ButtonPress, button)
            xtest.fake_input(self.display, X.ButtonRelease, button)
            self.display.sync()
            time.sleep(0.03)

    def drag(self, x, y, to_x, to_y, button=1):
        self.move(x, y)
        xtest.fake_input(self.display, X.ButtonPress, button)
        self.display.sync()
        for step in range(1, 5):
            time.sleep(0.02)
            self.move(x + (to_x - x) * step / 4, y + (to_y - y) * step / 4)
        xtest.fake_input(self.display, X.ButtonRelease, button)
        self.display.sync()

    def press(self, combination):
        """Presses a combination such as "ctrl+v", "shift+Insert" or "Return"."""
        *modifiers, key = combination.split("+")
        held = [self._keycode(XK.string_to_keysym(MODIFIER_KEYS[m]))[0] for m in modifiers]
        keysym = XK.string_to_keysym(key)
        if keysym == X.NoSymbol and len(key) == 1:
            keysym = _keysym_of(key)
        self._tap(keysym, held)

    def type_text(self, text):
        """Types text key by key; a line feed is the Return key."""
        for character in text:
            keysym = XK.string_to_keysym("Return") if character == "\n" else _keysym_of(character)
            self._tap(keysym, [])

    def _tap(self, keysym, held):
        keycode, shifted = self._keycode(keysym)
        if shifted:
            held = held + [self._keycode(XK.string_to_keysym("Shift_L"))[0]]
        for modifier in held:
            xtest.fake_input(self.display, X.KeyPress, modifier)
        xtest.fake_input(self.display, X.KeyPress, keycode)
        xtest.fake_input(self.display, X.KeyRelease, keycode)
        for modifier in reversed(held):
            xtest.fake_input(self.display, X.KeyRelease, modifier)
        self.display.sync()

    def _keycode(self, keysym):
        """A keycode that gives keysym, and whether it needs Shift. A character that the
        keyboard map lacks is put on a spare keycode first, as typing tools do."""
        for keycode, index in self.display.keysym_to_keycodes(keysym):
            if index in (0, 1):
                return keycode, index == 1
        self.display.change_keyboard_mapping(self.spare_keycode, [(keysym, keysym)])
        self.display.sync()
        time.sleep(0.02)  # lets the program read the new map before the next change
        return self.spare_keycode, False

    def _spare_keycode(self):
        first = self.display.display.info.min_keycode
        count = self.display.display.info.max_keycode - first + 1
        mapping = self.display.get_keyboard_mapping(first, count)
        for offset in range(count - 1, -1, -1):
            if not any(mapping[offset]):
                return first + offset
        return first + count - 1

    # Drag and drop

    def drop(self, x, y, links, timeout=3):
        """Drags `links` (URIs) from a source window of the test's own to (x, y) and drops
        them on the top-level window there, as a file manager does (XDND version 5),
        answering the target's requests for the data. True when the target accepted."""
        target = next((w for w in reversed(self.windows()) if w.contains(x, y)), None)
        if target is None:
            return False
        window = self.display.create_resource_object("window", target.id)
        if window.get_full_property(self.atoms["XdndAware"], Xatom.ATOM) is None:
            return False
        data = "".join(link + "\r\n" for link in links).encode()
        self.requestor.set_selection_owner(self.atoms["XdndSelection"], X.CurrentTime)
        self.move(x, y)
        self._send_xdnd(window, "XdndEnter", [5 << 24, self.atoms["text/uri-list"], 0, 0])
        self._send_xdnd(window, "XdndPosition",
                        [0, (x << 16) | y, X.CurrentTime, self.atoms["XdndActionCopy"]])
        status = self._serve_drag(data, "XdndStatus", timeout)
        if status is None or not status.data[1][1] & 1:
            self._send_xdnd(window, "XdndLeave", [0, 0, 0, 0])
            return False
        self._send_xdnd(window, "XdndDrop", [0, X.CurrentTime, 0, 0])
        # A dialog that the drop opens keeps the target from finishing until it closes:
        # once the data has been given, the test goes on.
        self._serve_drag(data, "XdndFinished", timeout, after_data=0.5)
        return True

    def _send_xdnd(self, window, kind, words):
        message = protocol.event.ClientMessage(
            window=window, client_type=self.atoms[kind],
            data=(32, [self.requestor.id] + words))
        window.send_event(message, event_mask=0)
        self.display.flush()

    def _serve_drag(self, data, awaited, timeout, after_data=None):
        """Answers requests for the dragged data until the target sends `awaited`,
        which it returns; None on timeout, or `after_data` seconds after the data was
        given."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            while self.display.pending_events():
                event = self.display.next_event()
                if event.type == X.ClientMessage and event.client_type == self.atoms[awaited]:
                    return event
                if event.type == X.SelectionRequest:
                    if self._give_dragged(event, data) and after_data is not None:
                        deadline = min(deadline, time.monotonic() + after_data)
            select.select([self.display], [], [], 0.05)
        return None

    def _give_dragged(self, request, data):
        """Answers one SelectionRequest for the dragged links; True when it gave them."""
        requestor = request.requestor
        target_property = request.property if request.property != X.NONE else request.target
        given = False
        if request.target == self.atoms["text/uri-list"]:
            requestor.change_property(target_property, request.target, 8, data)
            given = True
        elif request.target == self.atoms["TARGETS"]:
            requestor.change_property(target_property, Xatom.ATOM, 32,
                                      [self.atoms["TARGETS"], self.atoms["text/uri-list"]])
        else:
            target_property = X.NONE
        notify = protocol.event.SelectionNotify(
            time=request.time, requestor=requestor, selection=request.selection,
            target=request.target, property=target_property)
        requestor.send_event(notify, event_mask=0)
        self.display.flush()
        return given

    # Window manager's messages

    def close_window(self, window_id):
        """What a window manager's close button does."""
        self._send_protocol(window_id, "WM_DELETE_WINDOW", X.CurrentTime)
        self.display.flush()

    def answers(self, window_id, timeout, still_running=lambda: True):
        """Whether the window's GUI thread answers a _NET_WM_PING within timeout seconds.
        None when still_running() turns false while waiting."""
        self.ping_serial += 1
        serial = self.ping_serial
        self._send_protocol(window_id, "_NET_WM_PING", serial)
        self.display.flush()
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            while self.display.pending_events():
                event = self.display.next_event()
                if (event.type == X.ClientMessage
                        and event.client_type == self.atoms["WM_PROTOCOLS"]
                        and event.data[1][0] == self.atoms["_NET_WM_PING"]
                        and event.data[1][1] == serial):
                    return True
            if not still_running():
                return None
            select.select([self.display], [], [], 0.05)
        return False

    def _send_protocol(self, window_id, protocol_name, argument):
        window = self.display.create_resource_object("window", window_id)
        message = protocol.event.ClientMessage(
            window=window, client_type=self.atoms["WM_PROTOCOLS"],
            data=(32, [self.atoms[protocol_name], argument, window_id, 0, 0]))
        window.send_event(message, event_mask=0)

    # Selections

    def selection_text(self, selection="PRIMARY", timeout=10):
        """The text of a selection as its owner gives it, or None when nobody owns it."""
        property_atom = self.atoms["ZARVENTA_TEST_SELECTION"]
        self.requestor.convert_selection(self.display.intern_atom(selection),
                                         self.atoms["UTF8_STRING"], property_atom, X.CurrentTime)
        self.display.flush()
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            while self.display.pending_events():
                event = self.display.next_event()
                if event.type != X.SelectionNotify or event.requestor != self.requestor:
                    continue
                if event.property == X.NONE:
                    return None
                value = self.requestor.get_full_property(property_atom, X.AnyPropertyType)
                self.requestor.delete_property(property_atom)
                if value is None:
                    return None
                data = value.value
                return data.decode("utf-8") if isinstance(data, bytes) else str(data)
            select.select([self.display], [], [], 0.05)
        raise TimeoutError(f"nobody answered for the {selection} selection in {timeout} s")


def is_picture_window(window):
    """Whether a top-level window is the program's picture window (by its title)."""
    return window.title.startswith("Picture ")


def _keysym_of(character):
    """Latin-1 characters have their code as keysym; all others 0x01000000 plus it."""
    code = ord(character)
    if 0x20 <= code <= 0x7E or 0xA0 <= code <= 0xFF:
        return code
    return 0x01000000 | code
