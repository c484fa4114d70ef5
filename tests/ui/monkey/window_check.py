"""The frame of a single check of the real program: a virtual display, a sandbox, the
program in it, and the outcome printed as the tests under CTest print it."""

import shutil
import signal
import sys
import tempfile
from pathlib import Path

from program import Finding, ProgramUnderTest
from sandbox import Sandbox
from xdisplay import Desktop, VirtualDisplay


def run_window_check(program_path, name, check, passed):
    """Runs check(desktop, sandbox, program, folder), which starts the program and raises
    Finding on a fault; prints "ok: `passed`" and returns 0, or the finding and 1. The
    folder is kept when the check fails."""
    # Ended from outside (CTest's timeout): the display and the program end too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    folder = Path(tempfile.mkdtemp(prefix=f"zarventa-{name}-"))
    with VirtualDisplay(folder / "xvfb.log") as screen:
        desktop = Desktop(screen.name)
        sandbox = Sandbox(folder / "sandbox", program_path).build()
        program = ProgramUnderTest(sandbox, desktop, screen.name, folder)
        try:
            check(desktop, sandbox, program, folder)
        except Finding as finding:
            print(f"FAILED: {finding}\nProgram output: {program.log_path}", file=sys.stderr)
            return 1
        finally:
            program.stop()
            desktop.close()
    shutil.rmtree(folder)
    print(f"ok: {passed}")
    return 0
