#!/usr/bin/python3
"""Random input into the real window, to find crashes and hangs ("monkey" test).

    monkey.py run PROGRAM [--seconds N] [--seed S] [--out DIR]
    monkey.py replay PROGRAM EVENTS [--out DIR]
    monkey.py shrink PROGRAM EVENTS [--out DIR]

`run` starts PROGRAM on a virtual X display inside a sandbox (sandbox.py), then for N
seconds (MONKEY_SECONDS, 60 by default) sends keys, typing and clicks drawn from seed S
(MONKEY_SEED, 1 by default), answering every dialog it meets at random, zooming and
panning in the picture window, and dropping files and other links on the windows. `replay` sends
the events of a list that a run wrote, and `shrink` leaves out as many of them as it
can while the replay still fails the same way. Runs and replays fail when the program crashes, aborts,
reports a sanitizer finding, or stops answering: its GUI thread does not answer a probe
(_NET_WM_PING) within 10 seconds. Choosing Exit, or closing the window, ends the program
normally; it is then started again.

Every run writes the events it sent to DIR/<name>/events.jsonl and keeps that folder
(the sandbox and the program's output too) when it fails; its path is printed.
"""

import argparse
import json
import os
import random
import shutil
import signal
import sys
import time
from pathlib import Path

# Keeps the source folder free of compiled modules.
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))

from events import RandomInput, send  # noqa: E402
from program import Finding, ProgramUnderTest  # noqa: E402
from sandbox import Sandbox, bubblewrap_works  # noqa: E402
from xdisplay import Desktop, VirtualDisplay, is_picture_window  # noqa: E402

PROBE_EVERY_SECONDS = 1.0
# A run or replay that takes this much longer than asked has got stuck itself.
WATCHDOG_SECONDS = 600


class Session:
    """One run or replay: its folder, display, sandbox, program and event list."""

    def __init__(self, program, folder):
        self.folder = Path(folder)
        if self.folder.exists():
            shutil.rmtree(self.folder)
        self.folder.mkdir(parents=True)
        self.sandbox = Sandbox(self.folder / "sandbox", program).build()
        self.events_path = self.folder / "events.jsonl"
        self.sent = 0
        self.began = None
        # Starts made that a replayed list has not yet come to.
        self.unmatched_starts = 0

    def drive(self, events):
        """Sends every event from the iterable `events` (which may look at the desktop),
        starting the program again after a normal exit and probing it every second."""
        if not bubblewrap_works():
            print("monkey: bubblewrap cannot confine the program here; it runs in its "
                  "throw-away folder without the read-only file system", file=sys.stderr)
        with VirtualDisplay(self.folder / "xvfb.log") as screen, \
                open(self.events_path, "w") as record:
            self.desktop = Desktop(screen.name)
            self.program = ProgramUnderTest(self.sandbox, self.desktop, screen.name, self.folder)
            self.began = time.monotonic()
            self.record = record
            try:
                self._start()
                last_probe = time.monotonic()
                for event in events(self):
                    if event.get("do") == "start":
                        self._await_start()
                        continue
                    if "on" in event:
                        self._await_screen(event["on"])
                    self._write(dict(event, on=self._screen()))
                    send(self.desktop, self.sandbox, event)
                    self.sent += 1
                    if self.program.check():
                        self._start()
                    if time.monotonic() - last_probe >= PROBE_EVERY_SECONDS:
                        self.program.probe()
                        last_probe = time.monotonic()
                self.program.settle()
            finally:
                self.program.stop()
                self.desktop.close()

    def attempt(self, events):
        """Drives the events; the finding's text, or None when there was none."""
        try:
            self.drive(events)
        except Finding as finding:
            return str(finding)
        return None

    def _screen(self):
        """What is on top when an event is sent: the main window, a menu or a dialog."""
        windows = self.desktop.windows()
        main = self.desktop.main_window(windows)
        if not windows or main is None:
            return "nothing"
        top = windows[-1]
        if top.id == main.id:
            return "main"
        if is_picture_window(top):
            return "picture"  # its title follows the zoom
        return "menu" if top.popup else f"dialog {top.title}"

    def _await_screen(self, expected, seconds=3):
        """A replay sends each event once the same window is on top as when it was
        recorded, or after a few seconds all the same."""
        deadline = time.monotonic() + seconds
        while self._screen() != expected and time.monotonic() < deadline:
            time.sleep(0.05)

    def _start(self):
        self._write({"do": "start"})
        self.program.start()
        self.unmatched_starts += 1

    def _await_start(self):
        """A replayed list started the program (again) here. Unless that has happened
        already, the program should end by now, or very soon, and start again."""
        if self.unmatched_starts == 0:
            deadline = time.monotonic() + 10
            while self.program.running() and time.monotonic() < deadline:
                time.sleep(0.1)
            if self.program.check():
                self._start()
        self.unmatched_starts = max(0, self.unmatched_starts - 1)

    def _write(self, event):
        event = dict(event, at=round(time.monotonic() - self.began, 3))
        self.record.write(json.dumps(event, ensure_ascii=False) + "\n")
        self.record.flush()

    def elapsed(self):
        return time.monotonic() - self.began


def run(arguments):
    seconds, seed = arguments.seconds, arguments.seed
    session = Session(arguments.program, Path(arguments.out) / f"seed-{seed}")
    rng = random.Random(seed)
    monkey = RandomInput(rng)

    def events(session):
        while session.elapsed() < seconds:
            windows = session.desktop.windows()
            for event in monkey.next_events(windows, session.desktop.main_window(windows)):
                yield event
            time.sleep(rng.choice((0.01, 0.03, 0.08, 0.15)))

    signal.alarm(int(seconds) + WATCHDOG_SECONDS)
    return conclude(session, session.attempt(events), f"seed {seed}, {seconds:.0f} s")


def read_events(path):
    return [json.loads(line) for line in Path(path).read_text().splitlines()
            if line.strip() and not line.startswith("#")]


def replayed(listed):
    """The events of a list, each after the same pause as when it was recorded."""
    def events(_):
        previous_at = listed[0].get("at", 0.0) if listed else 0.0
        previous_sent = time.monotonic()
        for event in listed:
            at = event.get("at", previous_at)
            pause = (at - previous_at) - (time.monotonic() - previous_sent)
            if pause > 0:
                time.sleep(min(pause, 5))
            previous_at = at
            yield {key: value for key, value in event.items() if key != "at"}
            previous_sent = time.monotonic()
    return events


def replay(arguments):
    listed = read_events(arguments.events)
    session = Session(arguments.program, Path(arguments.out) / Path(arguments.events).stem)
    signal.alarm(int(listed[-1].get("at", 0) if listed else 0) + WATCHDOG_SECONDS)
    return conclude(session, session.attempt(replayed(listed)),
                    f"replay of {arguments.events}")


def shrink(arguments):
    """Leaves out ever smaller runs of events while the replay still fails the same way,
    and writes what is left beside the list as <name>.shrunk.jsonl."""
    listed = read_events(arguments.events)
    folder = Path(arguments.out) / (Path(arguments.events).stem + "-shrinking")

    def failure(events):
        found = Session(arguments.program, folder).attempt(replayed(events))
        return signature(found) if found else None

    wanted = failure(listed)
    if wanted is None:
        print("the list does not fail when replayed; nothing to shrink", file=sys.stderr)
        return 1
    print(f"shrinking {len(listed)} events that fail with: {wanted}", flush=True)
    chunk = max(1, len(listed) // 2)
    while True:
        index = 0
        while index < len(listed):
            candidate = listed[:index] + listed[index + chunk:]
            if candidate and failure(candidate) == wanted:
                listed = candidate
                print(f"  {len(listed)} events", flush=True)
            else:
                index += chunk
        if chunk == 1:
            break
        chunk //= 2
    target = Path(arguments.events).with_suffix(".shrunk.jsonl")
    target.write_text("".join(json.dumps(e, ensure_ascii=False) + "\n" for e in listed))
    shutil.rmtree(folder, ignore_errors=True)
    print(f"{len(listed)} events in {target}")
    return 0


def signature(finding):
    """What tells one finding from another: the sanitizer's summary, else the first line."""
    lines = finding.splitlines()
    return next((line.strip() for line in lines if "SUMMARY:" in line), lines[0])


def conclude(session, finding, what):
    if finding is not None:
        print(f"FAILED ({what}) after {session.sent} events, {session.elapsed():.0f} s: "
              f"{finding}", file=sys.stderr)
        print(f"Events sent: {session.events_path}\nProgram output: {session.program.log_path}\n"
              f"Replay: {sys.argv[0]} replay PROGRAM {session.events_path}", file=sys.stderr)
        return 1
    print(f"ok ({what}): {session.sent} events in {session.elapsed():.0f} s, program started "
          f"{session.program.starts} times, help programs started "
          f"{len(session.sandbox.started_programs())} times; events in {session.events_path}")
    shutil.rmtree(session.sandbox.root, ignore_errors=True)
    return 0


def stuck(*_):
    raise TimeoutError("the test itself got stuck")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    commands = parser.add_subparsers(dest="command", required=True)
    run_parser = commands.add_parser("run", help="send random input")
    run_parser.add_argument("--seconds", type=float,
                            default=float(os.environ.get("MONKEY_SECONDS", 60)))
    run_parser.add_argument("--seed", type=int, default=int(os.environ.get("MONKEY_SEED", 1)))
    replay_parser = commands.add_parser("replay", help="send the events of a list again")
    shrink_parser = commands.add_parser("shrink", help="shorten a list that fails")
    for command in (run_parser, replay_parser, shrink_parser):
        command.add_argument("program")
        if command is not run_parser:
            command.add_argument("events")
        command.add_argument("--out", default="monkey-runs")
    arguments = parser.parse_args()
    signal.signal(signal.SIGALRM, stuck)
    # Ended from outside (CTest's timeout): the display and the program end too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    return {"run": run, "replay": replay, "shrink": shrink}[arguments.command](arguments)


if __name__ == "__main__":
    sys.exit(main())
