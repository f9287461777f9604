"""A program's start watched from inside its Wine desktop by the start driver
(tests/support/start_driver.cpp), which reports each window it shows and each
message box, answers them, and reports how the program ended."""

import os
import pathlib
import signal
import time

from support.waiting import PATIENCE, Timeout
from support.wine import new_desktop_name, windows_path


def complete_lines(path):
    """The lines of a file that another process is writing, without a last line it
    has not finished yet."""
    try:
        text = pathlib.Path(path).read_text()
    except FileNotFoundError:
        return []
    return text[:text.rfind("\n") + 1].splitlines()


def drive(wine, start_driver, program, *args, workdir, on_event=None, file_size=None, timeout=PATIENCE):
    """Runs `program` under the start driver in a desktop of its own and returns the
    driver's lines ("shown CLASS", "box ...", "exit CODE" or "timeout"). on_event(line)
    is called for each "shown" or "box" line while the screen still shows it (the
    window has painted by then)."""
    workdir = pathlib.Path(workdir)
    result, hold = workdir / "driver_result.txt", workdir / "driver_hold"
    for stale in (result, hold):
        stale.unlink(missing_ok=True)
    desktop = wine.start(start_driver, windows_path(result), windows_path(hold), windows_path(program), *args,
                         desktop=new_desktop_name("start"), cwd=workdir, file_size=file_size)
    handled = 0
    deadline = time.monotonic() + timeout
    try:
        while True:
            lines = complete_lines(result)
            for line in lines[handled:]:
                if line.split(" ", 1)[0] in ("shown", "box"):
                    if on_event:
                        on_event(line)
                    hold.touch()
            handled = len(lines)
            if lines and lines[-1].split(" ", 1)[0] in ("exit", "timeout", "cannot-start"):
                return lines
            if desktop.poll() is not None and not complete_lines(result)[handled:]:
                raise RuntimeError(f"the start driver ended without saying how {program} ended: {lines}")
            if time.monotonic() > deadline:
                raise Timeout(f"{program} did not end within {timeout} s: {lines}")
            time.sleep(0.05)
    finally:
        if desktop.poll() is None:
            # The desktop lives on until its last program ends; the driver has ended.
            try:
                desktop.wait(timeout=PATIENCE)
            except Exception:
                os.killpg(desktop.pid, signal.SIGTERM)
                desktop.wait()
