"""The events that a window test sends, drawn at random or read back from a list.

An event is a small dict, written as one JSON line, so that a run can be replayed:

    {"do": "key", "keys": "ctrl+v"}
    {"do": "type", "text": "Meet me"}
    {"do": "type_path", "name": "good.bmp"}        typed as the sandbox's full name
    {"do": "click", "window": "main", "x": 120, "y": 60, "button": 1, "count": 2}
    {"do": "click", "window": "top", ...}           the topmost window: a dialog or a menu
    {"do": "drag", "window": "main", "x": ..., "y": ..., "to_x": ..., "to_y": ...}
    {"do": "close", "window": "top"}               a window manager's close button
    {"do": "drop", "window": "main", "x": ..., "y": ..., "names": ["good.bmp"]}
                                                    links to sandbox files dropped (XDND);
                                                    "links" adds links that are no files
    {"do": "click", "window": "picture", ...}       the picture window
    {"do": "pause", "seconds": 0.8}
    {"do": "start"}                                 the program was started (again)

Clicks are placed in pixels from the window's top-left corner. Every event that a run
wrote also carries "at", its time in seconds from the run's start, and "on", what was
on top when it was sent ("main", "menu", "dialog <title>"): a replay waits a little
for the same before it sends the event. A "target" only explains a click.
"""

import time
from pathlib import Path

from sandbox import DROPPED_ONLY_NAMES, EXISTING_NAMES, NEW_NAMES
from xdisplay import is_picture_window

# The window's fixed layout: client-area rectangles (left, top, width, height).
CONTROLS = {
    "lblKey": (0, 0, 49, 17),
    "txtKey": (56, 0, 345, 19),
    "lblMsg": (0, 24, 49, 17),
    "rtbMsg": (56, 24, 345, 65),
    "lblLn": (0, 40, 49, 17),
    "lblLnP": (0, 72, 49, 17),
    "picSteg": (0, 96, 400, 300),
}
CLIENT_HEIGHT = 397

SHORTCUTS = ("ctrl+o", "ctrl+s", "ctrl+c", "ctrl+d", "ctrl+e", "ctrl+p", "ctrl+v", "shift+Insert")
# The picture window's zoom keys, its switch's access key, and keys that reach its view.
PICTURE_KEYS = ("ctrl+plus", "ctrl+equal", "ctrl+minus", "ctrl+0", "ctrl+KP_Add",
                "ctrl+KP_Subtract", "alt+s", "space", "Tab", "Left", "Right", "Up", "Down",
                "Prior", "Next", "Home", "End", "Escape", "ctrl+w", "ctrl+c", "ctrl+p")
# Links that are not files on this computer.
OTHER_LINKS = ("https://example.org/picture.bmp", "file://elsewhere.example/picture.bmp",
               "mailto:someone@example.org")
EDITING_KEYS = (
    "Tab", "shift+Tab", "Return", "KP_Enter", "Escape", "Left", "Right", "Up", "Down", "Home",
    "End", "Prior", "Next", "BackSpace", "Delete", "Insert", "space", "ctrl+a", "ctrl+z",
    "ctrl+shift+z", "ctrl+y", "ctrl+x", "ctrl+Insert", "shift+Delete", "shift+Return",
    "ctrl+Return", "ctrl+Home", "ctrl+End", "shift+Home", "shift+End", "ctrl+shift+Left",
    "ctrl+BackSpace", "ctrl+Delete", "Menu", "shift+F10", "F10", "F1", "Alt_L",
)
# Undo, redo and redo again, as the message box knows them.
UNDO_KEYS = ("ctrl+z", "ctrl+shift+z", "ctrl+y")
MENU_KEYS = ("alt+f", "alt+u", "alt+h")
# Access keys of the menu items, and what moves through an open menu.
MENU_ITEM_KEYS = ("o", "s", "a", "x", "c", "d", "e", "m", "h", "l", "Up", "Down", "Left",
                  "Right", "Return", "Escape")
# Keys that answer a question: the default button, Escape, and the access keys and
# focus moves among Save, Discard and Cancel.
QUESTION_KEYS = ("Return", "Escape", "alt+s", "alt+d", "alt+c", "Tab", "shift+Tab", "space",
                 "Left", "Right")
# What throws a picture's changes away once asked: Open, Exit, closing, a dropped picture.
LEAVING = ("ctrl+o", "alt+f x", "close", "drop")
HIDEABLE = ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
            " !\"$%'()*+,-./=?@^\n")
UNHIDEABLE = "#&:;<>[\\]_`{|}~\u00e9\u00fc\u00df\u00f1\u20ac\u2013\u201c\u201d\u2026\u4e2d\u00a0\U0001F600"
WORDS = ("Tamik", "key", "abc", "Secret message", "***", "a***b", "Meet me at noon.", "x")


class RandomInput:
    """Draws the next events from a seeded random generator, given what is on screen."""

    def __init__(self, rng):
        self.rng = rng

    def next_events(self, windows, main):
        """A list of one or a few events that belong together."""
        top = windows[-1] if windows else None
        if top is None:
            return [{"do": "pause", "seconds": 0.3}]
        if main is None or (top.id != main.id and self.rng.random() < 0.7):
            if is_picture_window(top):
                return self._on_picture(top)
            return self._answer(top)
        return self._on_main(main)

    def _on_main(self, main):
        return self._choose({
            self._shortcut: 12, self._editing_key: 15, self._menu_key: 5, self._hideable: 12,
            self._unhideable: 4, self._typed_path: 3, self._word: 4, self._click_control: 28,
            self._drag_in_message: 3, self._scroll: 2, self._pause: 3, self._close_main: 0.5,
            self._run_then_escape: 4, self._undo_in_message: 4, self._change_then_undo: 3,
            self._drop: 3, self._encode_then_leave: 3,
        })(main)

    def _on_picture(self, picture):
        """Zooming and panning in the picture window, its switch, drops and closing it."""
        return self._choose({
            self._picture_key: 10, self._wheel_in_picture: 6, self._drag_in_picture: 5,
            self._click_in_picture: 5, self._drop: 1, self._close_top: 1.5, self._pause: 1,
        })(picture)

    def _answer(self, top):
        """Events for a dialog, a file dialog or a menu on top of the main window."""
        if top.popup:
            return self._choose({self._click_top: 5, self._menu_item_key: 4,
                                 self._editing_key: 1})(top)
        return self._choose({
            self._click_top: 30, self._double_click_top: 8, self._answer_with_name: 16,
            self._return: 10, self._escape: 7, self._editing_key: 8, self._menu_item_key: 3,
            self._hideable: 2, self._close_top: 4, self._pause: 2, self._question_key: 6,
            self._switch_filter: 4,
        })(top)

    def _choose(self, weighted):
        choices = list(weighted)
        return self.rng.choices(choices, weights=[weighted[c] for c in choices])[0]

    # Keys

    def _shortcut(self, _):
        return [{"do": "key", "keys": self.rng.choice(SHORTCUTS)}]

    def _editing_key(self, _):
        return [{"do": "key", "keys": self.rng.choice(EDITING_KEYS)}]

    def _menu_key(self, _):
        return [{"do": "key", "keys": self.rng.choice(MENU_KEYS)}]

    def _menu_item_key(self, _):
        return [{"do": "key", "keys": self.rng.choice(MENU_ITEM_KEYS)}]

    def _return(self, _):
        return [{"do": "key", "keys": "Return"}]

    def _escape(self, _):
        return [{"do": "key", "keys": "Escape"}]

    def _run_then_escape(self, _):
        """An Encode or Decode, and Escape while it may still run."""
        return [{"do": "key", "keys": self.rng.choice(("ctrl+e", "ctrl+d"))},
                {"do": "pause", "seconds": self.rng.choice((0.0, 0.05, 0.2, 0.6, 1.5))},
                {"do": "key", "keys": "Escape"}]

    def _encode_then_leave(self, main):
        """Unsaved changes (an Encode, finished or still running), then what would throw
        them away, which asks first."""
        events = [{"do": "key", "keys": "ctrl+e"},
                  {"do": "pause", "seconds": self.rng.choice((0.0, 0.1, 0.5, 1.5))}]
        leaving = self.rng.choice(LEAVING)
        if leaving == "close":
            events.append({"do": "close", "window": "main"})
        elif leaving == "drop":
            events.append({"do": "drop", "window": "main", "x": self.rng.randrange(main.width),
                           "y": self.rng.randrange(main.height), "names": [self._name()]})
        else:
            events += [{"do": "key", "keys": key} for key in leaving.split()]
        return events

    def _question_key(self, _):
        return [{"do": "key", "keys": self.rng.choice(QUESTION_KEYS)}]

    def _switch_filter(self, _):
        """In a file dialog: to the list of file types (a few Tabs on), and another one."""
        events = [{"do": "key", "keys": "Tab"} for _ in range(self.rng.randrange(1, 7))]
        events += [{"do": "key", "keys": self.rng.choice(("Down", "Up", "End", "Home"))}]
        return events

    def _undo_in_message(self, main):
        """Into the message box, then undo and redo in a burst."""
        keys = self.rng.choices(UNDO_KEYS, weights=(6, 2, 1), k=self.rng.choice((1, 2, 4, 8)))
        return [self._click_at("rtbMsg", main)] + [{"do": "key", "keys": k} for k in keys]

    def _change_then_undo(self, main):
        """A change of the message that the user did not type, then Ctrl+Z in the box."""
        change = self.rng.choice(("lblMsg", "ctrl+d", "ctrl+o", "alt+u m"))
        if change == "lblMsg":
            events = [dict(self._click_at("lblMsg", main), count=2)]
        else:
            events = [{"do": "key", "keys": key} for key in change.split()]
        return events + [{"do": "pause", "seconds": 0.3}, self._click_at("rtbMsg", main),
                         {"do": "key", "keys": "ctrl+z"}]

    def _click_at(self, control, main):
        left, top, width, height = CONTROLS[control]
        return {"do": "click", "window": "main", "target": control,
                "x": left + self.rng.randrange(width),
                "y": main.height - CLIENT_HEIGHT + top + self.rng.randrange(height),
                "button": 1, "count": 1}

    # Typing

    def _hideable(self, _):
        length = self.rng.choice((1, 2, 5, 12, 40, 150))
        return [{"do": "type", "text": "".join(self.rng.choices(HIDEABLE, k=length))}]

    def _unhideable(self, _):
        length = self.rng.choice((1, 3, 8))
        text = "".join(self.rng.choices(HIDEABLE + UNHIDEABLE * 3, k=length))
        return [{"do": "type", "text": text}]

    def _word(self, _):
        return [{"do": "type", "text": self.rng.choice(WORDS)}]

    def _name(self):
        return self.rng.choice(EXISTING_NAMES + NEW_NAMES)

    def _dropped_name(self):
        return self.rng.choice(EXISTING_NAMES + NEW_NAMES + DROPPED_ONLY_NAMES)

    def _typed_path(self, _):
        return [{"do": "type_path", "name": self._name()}]

    def _answer_with_name(self, _):
        """What a user does in a file dialog: replace the name, then press Return."""
        events = [{"do": "key", "keys": "ctrl+a"}, {"do": "type_path", "name": self._name()}]
        if self.rng.random() < 0.8:
            events.append({"do": "key", "keys": "Return"})
        return events

    # Mouse

    def _button(self):
        return self.rng.choices((1, 3, 2), weights=(70, 20, 10))[0]

    def _click_control(self, main):
        menu_height = main.height - CLIENT_HEIGHT
        target = self.rng.choices(list(CONTROLS) + ["menu bar", "anywhere"],
                                  weights=[4, 6, 4, 8, 2, 2, 3, 8, 1])[0]
        if target == "menu bar":
            width = 150 if self.rng.random() < 0.8 else main.width
            x, y = self.rng.randrange(width), self.rng.randrange(max(1, menu_height))
        elif target == "anywhere":
            x, y = self.rng.randrange(main.width), self.rng.randrange(main.height)
        else:
            left, top, width, height = CONTROLS[target]
            x = left + self.rng.randrange(width)
            y = menu_height + top + self.rng.randrange(height)
        count = 2 if self.rng.random() < 0.2 else 1
        return [{"do": "click", "window": "main", "target": target, "x": x, "y": y,
                 "button": self._button(), "count": count}]

    def _drag_in_message(self, main):
        left, top, width, height = CONTROLS["rtbMsg"]
        top += main.height - CLIENT_HEIGHT
        return [{"do": "drag", "window": "main", "target": "rtbMsg",
                 "x": left + self.rng.randrange(width), "y": top + self.rng.randrange(height),
                 "to_x": left + self.rng.randrange(width),
                 "to_y": top + self.rng.randrange(height)}]

    def _scroll(self, main):
        left, top, width, height = CONTROLS["rtbMsg"]
        return [{"do": "click", "window": "main", "target": "rtbMsg",
                 "x": left + width // 2, "y": main.height - CLIENT_HEIGHT + top + height // 2,
                 "button": self.rng.choice((4, 5)), "count": self.rng.choice((1, 3))}]

    def _point_in(self, window):
        """Anywhere, or in the bottom band where dialogs keep their buttons."""
        x = self.rng.randrange(window.width)
        if not window.popup and self.rng.random() < 0.5:
            band = max(1, window.height // 4)
            return x, window.height - band + self.rng.randrange(band)
        return x, self.rng.randrange(window.height)

    def _click_top(self, top):
        x, y = self._point_in(top)
        button = 1 if top.popup else self._button()
        return [{"do": "click", "window": "top", "x": x, "y": y,
                 "button": button, "count": 1}]

    def _double_click_top(self, top):
        x, y = self._point_in(top)
        return [{"do": "click", "window": "top", "x": x, "y": y,
                 "button": 1, "count": 2}]

    # The picture window

    def _picture_key(self, _):
        return [{"do": "key", "keys": self.rng.choice(PICTURE_KEYS)}]

    def _wheel_in_picture(self, picture):
        x, y = self.rng.randrange(picture.width), self.rng.randrange(picture.height)
        return [{"do": "click", "window": "picture", "x": x, "y": y,
                 "button": self.rng.choice((4, 5)), "count": self.rng.choice((1, 2, 6))}]

    def _drag_in_picture(self, picture):
        x, y = self.rng.randrange(picture.width), self.rng.randrange(picture.height)
        return [{"do": "drag", "window": "picture", "x": x, "y": y,
                 "to_x": self.rng.randrange(picture.width),
                 "to_y": self.rng.randrange(picture.height)}]

    def _click_in_picture(self, picture):
        x, y = self._point_in(picture)
        return [{"do": "click", "window": "picture", "x": x, "y": y, "button": self._button(),
                 "count": 2 if self.rng.random() < 0.2 else 1}]

    # Dropped files

    def _drop(self, window):
        count = self.rng.choices((1, 2, 3), weights=(85, 10, 5))[0]
        event = {"do": "drop", "window": "picture" if is_picture_window(window) else "main",
                 "x": self.rng.randrange(window.width), "y": self.rng.randrange(window.height),
                 "names": [self._dropped_name() for _ in range(count)]}
        if self.rng.random() < 0.1:
            event["links"] = [self.rng.choice(OTHER_LINKS)]
        return [event]

    # Windows

    def _close_top(self, top):
        return [{"do": "close", "window": "top"}]

    def _close_main(self, _):
        return [{"do": "close", "window": "main"}]

    def _pause(self, _):
        return [{"do": "pause", "seconds": self.rng.choice((0.2, 0.5, 1.0, 2.0))}]


def send(desktop, sandbox, event):
    """Sends one event; False when its window is not there."""
    kind = event["do"]
    if kind == "key":
        desktop.press(event["keys"])
    elif kind == "type":
        desktop.type_text(event["text"])
    elif kind == "type_path":
        desktop.type_text(f"{sandbox.root}/{event['name']}")
    elif kind == "pause":
        time.sleep(event["seconds"])
    elif kind in ("click", "drag", "close", "drop"):
        window = _window(desktop, event["window"])
        if window is None:
            return False
        if kind == "drop":
            links = [Path(sandbox.path_of(name)).as_uri() for name in event["names"]]
            x, y = min(event["x"], window.width - 1), min(event["y"], window.height - 1)
            desktop.drop(window.x + x, window.y + y, links + event.get("links", []))
        elif kind == "close":
            desktop.close_window(window.id)
        elif kind == "drag":
            desktop.drag(window.x + event["x"], window.y + event["y"],
                         window.x + event["to_x"], window.y + event["to_y"])
        else:
            # A replayed click stays inside its window, however large that is now.
            x, y = min(event["x"], window.width - 1), min(event["y"], window.height - 1)
            desktop.click(window.x + x, window.y + y, event["button"], event["count"])
    return True


def _window(desktop, which):
    if which == "main":
        return desktop.main_window()
    windows = desktop.windows()
    if which == "picture":
        return next((w for w in reversed(windows) if is_picture_window(w)), None)
    return windows[-1] if windows else None
