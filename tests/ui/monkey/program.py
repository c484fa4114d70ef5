"""The real program in its sandbox on a virtual display, watched for crashes and hangs."""

import os
import signal
import subprocess
import time
from pathlib import Path

HANG_SECONDS = 10
START_SECONDS = 60
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "AddressSanitizer:DEADLYSIGNAL", "SUMMARY: UndefinedBehaviorSanitizer")


class Finding(Exception):
    """The program crashed, aborted, reported a sanitizer finding or hung."""


class ProgramUnderTest:
    """The program in its sandbox on the display; started again after a normal exit."""

    def __init__(self, sandbox, desktop, display_name, log_dir):
        self.sandbox = sandbox
        self.desktop = desktop
        self.display_name = display_name
        self.log_dir = log_dir
        self.process = None
        self.starts = 0
        self.log_path = None
        # Since when the running program has shown no main window.
        self.windowless_since = None

    def start(self):
        self.starts += 1
        self.windowless_since = None
        self.log_path = self.log_dir / f"program-{self.starts}.log"
        environment = self.sandbox.environment(self.display_name)
        # On a hang the test sends SIGABRT, and the sanitizer prints where the program was.
        environment["ASAN_OPTIONS"] = ":".join(
            filter(None, [environment.get("ASAN_OPTIONS"), "handle_abort=1"]))
        with open(self.log_path, "wb") as log:
            self.process = subprocess.Popen(self.sandbox.command(), env=environment,
                                            cwd=self.sandbox.root,
                                            stdin=subprocess.DEVNULL, stdout=log,
                                            stderr=subprocess.STDOUT, start_new_session=True)
        deadline = time.monotonic() + START_SECONDS
        while time.monotonic() < deadline:
            self.check()
            if self.desktop.main_window() is not None:
                return
            time.sleep(0.1)
        raise Finding(f"the program showed no window within {START_SECONDS} s")

    def running(self):
        return self.process is not None and self.process.poll() is None

    def check(self):
        """Raises Finding when the program ended other than normally; True when it
        ended normally (Exit or closing), False while it runs."""
        if self.running():
            return False
        status = self.process.returncode
        report = self.report()
        if status == 0 and report is None:
            return True
        raise Finding(f"the program ended with status {status}" +
                      (f":\n{report}" if report else ""))

    def report(self):
        """The first sanitizer report in the program's output, or None."""
        text = self.log_path.read_text(errors="replace")
        starts = [text.find(mark) for mark in SANITIZER_MARKS if mark in text]
        if not starts:
            return None
        start = text.rfind("\n", 0, min(starts)) + 1
        lines = text[start:].splitlines()
        end = next((i for i, line in enumerate(lines) if "SUMMARY:" in line), len(lines))
        return "\n".join(lines[:min(end + 1, 80)])

    def probe(self):
        """Raises Finding when the program's GUI thread does not answer a probe in time,
        or when the program has gone on without its main window for as long."""
        if not self.running():
            return
        windows = self.desktop.windows()
        main = self.desktop.main_window(windows)
        if main is not None:
            self.windowless_since = None
        elif self.windowless_since is None:
            self.windowless_since = time.monotonic()
        elif time.monotonic() - self.windowless_since > HANG_SECONDS:
            raise Finding(f"the program went on for {HANG_SECONDS} s without its window, "
                          f"showing {[w.title for w in windows]}")
        target = main if main is not None else (windows[-1] if windows else None)
        if target is None:
            return
        answered = self.desktop.answers(target.id, HANG_SECONDS, self.running)
        if answered is False:
            self._show_where_it_hangs()
            report = self.report()
            raise Finding(f"the window did not answer a probe within {HANG_SECONDS} s" +
                          (f":\n{report}" if report else ""))

    def settle(self):
        """After the last event: gives it time to take effect, then raises Finding unless
        the program still answers with its window shown, or has ended normally."""
        time.sleep(1)
        deadline = time.monotonic() + HANG_SECONDS + 2
        while self.running() and time.monotonic() < deadline:
            self.probe()
            if self.desktop.main_window() is not None:
                break
            time.sleep(0.2)
        self.check()

    def _show_where_it_hangs(self):
        program = self._program_process()
        if program is None:
            return
        os.kill(program, signal.SIGABRT)
        try:
            self.process.wait(20)
        except subprocess.TimeoutExpired:
            pass

    def _program_process(self):
        """The program's process id, below bubblewrap's."""
        waiting = [self.process.pid]
        while waiting:
            pid = waiting.pop()
            try:
                if Path(f"/proc/{pid}/exe").resolve() == self.sandbox.program:
                    return pid
                children = Path(f"/proc/{pid}/task/{pid}/children").read_text().split()
            except OSError:
                continue
            waiting += [int(child) for child in children]
        return None

    def stop(self):
        if self.running():
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
