#!/usr/bin/env python3
"""Shows that a release zip runs: unpacks it into a fresh folder, starts the
program from there under Wine on a headless display with the local translation
service on the port the release was built for, and checks that the window
appears, that SkinEngine.dll is written beside the program, that a translation
typed and clicked as a user would reaches the output box, and that closing the
window ends the program with exit code 0. Saves a picture of the window after
the translation.

usage: check_release.py --zip Z --wine-run W --prefix P --driver fanyi_gui_driver.exe
         --host HOST[:PORT] --scratch DIR --screenshot PNG
"""

import argparse
import itertools
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import zipfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tests" / "shell"))
from gui_session import GBK, SCREEN, Display, Service, wait_until  # noqa: E402

TYPED, TRANSLATION, TRANSLATED = "你好世界", "Hello world", "已翻译"
EXPECTED_FILES = {"fanyi.exe", "README.md", "LICENSE", "screenshot.png"}


class Failed(Exception):
    pass


def expect(condition, what):
    if not condition:
        raise Failed(what)
    print(f"ok: {what}")


class InstalledProgram:
    """The program started where it was unpacked, in a Wine desktop of its own,
    worked through the GUI tests' driver (see tests/shell/driver.cpp)."""

    _desktops = itertools.count()

    def __init__(self, wine_run, prefix, exe, driver, display):
        desktop = f"release{os.getpid()}x{next(self._desktops)}"
        self.env = dict(os.environ, DISPLAY=display.name)
        launcher = [str(wine_run), str(prefix)]
        # Started from elsewhere: the program must find its own folder.
        self.desktop = subprocess.Popen(
            launcher + ["explorer", f"/desktop={desktop},{SCREEN[0]}x{SCREEN[1]}",
                        "Z:" + str(exe).replace("/", "\\")],
            cwd="/", env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The driver answers line by line, so it keeps its own pipes.
        self.driver = subprocess.Popen(
            launcher + [str(driver), desktop], env=dict(self.env, WINE_RUN_STREAM="1"), stdin=subprocess.PIPE,
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, encoding="ascii")

    def ask(self, command):
        self.driver.stdin.write(command + "\n")
        self.driver.stdin.flush()
        answer = self.driver.stdout.readline()
        if not answer:
            raise Failed(f"the driver ended during {command!r}")
        return answer.rstrip("\n")

    def text(self, control):
        return bytes.fromhex(self.ask(f"text {control}")).decode(GBK)

    def click(self, control):
        x, y = self.ask(f"center {control}").split()
        subprocess.run(["xdotool", "mousemove", x, y, "click", "1"], env=self.env, check=True)

    def window_rect(self):
        """(left, top, right, bottom) of the main window on the screen."""
        self.driver.stdin.write("layout\n")
        self.driver.stdin.flush()
        lines = list(iter(self.driver.stdout.readline, "end\n"))
        fields = next(line.split() for line in lines if line.startswith("window "))
        return tuple(map(int, fields[1:5]))

    def close(self):
        """Ends the session; a program still running (a failed check) is terminated."""
        if self.driver.poll() is None:
            if self.ask("wait_exit 0") == "timeout":
                self.ask("terminate")
            self.driver.stdin.close()
        self.driver.wait(timeout=10)
        try:
            self.desktop.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.desktop.kill()
            self.desktop.wait()


def photograph(display, rect, path):
    left, top, right, bottom = rect
    subprocess.run(["import", "-display", display.name, "-window", "root",
                    "-crop", f"{right - left}x{bottom - top}+{left}+{top}", "+repage", str(path)], check=True)


def check(args, folder):
    with zipfile.ZipFile(args.zip) as archive:
        archive.extractall(folder)
    (top,) = folder.iterdir()
    expect({p.name for p in top.iterdir()} == EXPECTED_FILES,
           f"the zip unpacks to {top.name}/ holding {', '.join(sorted(EXPECTED_FILES))}")
    exe, engine = top / "fanyi.exe", top / "SkinEngine.dll"

    host, _, port = args.host.partition(":")
    if host not in ("127.0.0.1", "localhost"):
        raise Failed(f"the release asks {args.host}; the local service answers only on 127.0.0.1")
    service = Service(ROOT / "service" / "translator.py", int(port or 80))
    display = Display()
    try:
        program = InstalledProgram(args.wine_run, args.prefix, exe, args.driver, display)
        try:
            expect(program.ask("wait_window 20000") == "ok", "the main window appears")
            expect(engine.is_file() and engine.read_bytes()[:2] == b"MZ", "SkinEngine.dll is written beside fanyi.exe")
            program.click("input")
            expect(program.ask("wait_focus input 5000") == "ok", "a click puts the focus into the input box")
            expect(program.ask(f"type {TYPED.encode(GBK).hex()}") == "ok", f"typed {TYPED}")
            program.click("button")
            expect(wait_until(lambda: program.text("button") == TRANSLATED, 30, "the button to read " + TRANSLATED),
                   f"a click on the button translates; it reads {TRANSLATED}")
            expect(program.text("output") == TRANSLATION, f"the output box reads {TRANSLATION!r}")
            expect(len(service.requests()) == 1, "the service received one request")
            photograph(display, program.window_rect(), args.screenshot)
            print(f"screenshot: {args.screenshot}")
            expect(program.ask("close") == "ok", "closed through the system menu's Close")
            expect(program.ask("wait_exit 20000") == "exit 0", "the program ends with exit code 0")
        finally:
            program.close()
    finally:
        display.close()
        service.close()


def main():
    parser = argparse.ArgumentParser()
    for name in ("zip", "wine-run", "prefix", "driver", "scratch", "screenshot"):
        parser.add_argument("--" + name, required=True, type=lambda path: pathlib.Path(path).resolve())
    parser.add_argument("--host", required=True)
    args = parser.parse_args()
    args.scratch.mkdir(parents=True, exist_ok=True)
    folder = pathlib.Path(tempfile.mkdtemp(prefix="unpacked-", dir=args.scratch))
    print(f"checking {args.zip} in {folder}")
    try:
        check(args, folder)
    except Exception as error:  # every failure is reported the same way
        print(f"FAILED: {type(error).__name__}: {error} (the unpacked folder is kept: {folder})")
        return 1
    shutil.rmtree(folder)
    print("the release runs from a fresh folder")
    return 0


if __name__ == "__main__":
    sys.exit(main())
