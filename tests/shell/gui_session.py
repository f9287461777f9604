"""Runs fanyi.exe the way a user meets it, for the GUI tests and tools/run: a
headless X server, a Wine virtual desktop of 1024 x 768, the local translation
service on loopback, and the test driver inside the same desktop."""

import itertools
import os
import re
import shutil
import subprocess
import tempfile
import time
from pathlib import Path

SCREEN = (1024, 768)
GBK = "gbk"


class Timeout(AssertionError):
    pass


def wait_until(condition, timeout, what):
    """Polls `condition` until it gives a true value, which is returned."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Timeout(f"timed out after {timeout} s waiting for {what}")
        time.sleep(0.02)


class Display:
    """A headless X server on a display number of its own."""

    def __init__(self):
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24",
             "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as numbers:
            self.name = ":" + numbers.readline().strip()

    def screenshot(self, path):
        subprocess.run(["import", "-display", self.name, "-window", "root", str(path)], check=True)

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=10)


class Service:
    """The local translation service, answering on 127.0.0.1:port."""

    def __init__(self, script, port, *switches):
        self.log = Path(tempfile.mkstemp(prefix="fanyi-requests-", suffix=".log")[1])
        self.process = subprocess.Popen(
            ["python3", str(script), "--port", str(port), "--log", str(self.log), *switches],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        line = self.process.stdout.readline()
        if not line.startswith("listening on"):
            self.process.kill()
            raise RuntimeError(f"service did not start: {line}{self.process.stdout.read()}")

    def requests(self):
        """Request targets received so far, as raw bytes."""
        return self.log.read_bytes().splitlines()

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=10)
        self.process.stdout.close()
        self.log.unlink(missing_ok=True)


class Program:
    """fanyi.exe copied into a scratch directory and started in a virtual desktop
    of its own, with the driver joined to that desktop."""

    _desktops = itertools.count()

    def __init__(self, wine_run, prefix, exe, driver, display, scratch, place="fanyi.exe", beside=None):
        """place: where the copy goes, relative to a fresh scratch directory;
        beside: {name: file} copied beside it first."""
        self.scratch = Path(tempfile.mkdtemp(prefix="run-", dir=scratch))
        self.exe = self.scratch / place
        self.exe.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy(exe, self.exe)
        for name, source in (beside or {}).items():
            shutil.copy(source, self.exe.parent / name)
        desktop = f"fanyi{os.getpid()}x{next(self._desktops)}"
        env = self.env = dict(os.environ, DISPLAY=display.name)
        launcher = [str(wine_run), str(prefix)]
        windows_exe = "Z:" + str(self.exe).replace("/", "\\")
        self.desktop = subprocess.Popen(
            launcher + ["explorer", f"/desktop={desktop},{SCREEN[0]}x{SCREEN[1]}", windows_exe],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The driver answers line by line, so it keeps its own pipes.
        self.driver = subprocess.Popen(
            launcher + [str(driver), desktop], env=dict(env, WINE_RUN_STREAM="1"), stdin=subprocess.PIPE,
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, encoding="ascii")
        answer = self.ask("wait_window 30000")
        if answer != "ok":
            self.close()
            raise Timeout(f"the main window did not appear ({answer})")

    def ask(self, command):
        self.driver.stdin.write(command + "\n")
        self.driver.stdin.flush()
        answer = self.driver.stdout.readline()
        if not answer:
            raise RuntimeError(f"driver ended during {command!r}")
        return answer.rstrip("\n")

    def do(self, command):
        answer = self.ask(command)
        if answer != "ok":
            raise AssertionError(f"{command!r} gave {answer!r}")

    def layout(self):
        """{"window": {...}, <control>: {...}}: rectangles in screen coordinates,
        styles, and for the window its client origin and title."""
        self.driver.stdin.write("layout\n")
        self.driver.stdin.flush()
        result = {}
        for line in iter(self.driver.stdout.readline, "end\n"):
            fields = line.split()
            entry = dict(zip(fields[5::2], fields[6::2]))
            entry["rect"] = tuple(map(int, fields[1:5]))
            entry["style"] = int(entry["style"], 16)
            entry["exstyle"] = int(entry["exstyle"], 16)
            if "title" in entry:
                entry["title"] = bytes.fromhex(entry["title"].strip("-")).decode(GBK)
                entry["client"] = (int(entry.pop("client_x")), int(entry.pop("client_y")))
            result[fields[0]] = entry
        return result

    def look(self):
        """What the driver's "look" command tells, as a dict of strings."""
        fields = self.ask("look").split()
        return dict(zip(fields[::2], fields[1::2]))

    def focus(self):
        return self.ask("focus")

    def text(self, control):
        """The control's text as it holds it, decoded from GBK."""
        return bytes.fromhex(self.ask(f"text {control}")).decode(GBK)

    def set_text(self, control, text):
        self.do(f"settext {control} {text.encode(GBK).hex() or '-'}")

    def type(self, text):
        self.do(f"type {text.encode(GBK).hex()}")

    def key(self, chord):
        self.do(f"key {chord}")

    def click(self, control):
        """A left click on the control's middle through the X server, which moves the
        pointer before it presses. The desktop covers the screen from its corner, so
        desktop and screen coordinates agree."""
        x, y = self.ask(f"center {control}").split()
        subprocess.run(["xdotool", "mousemove", x, y, "click", "1"],
                       env=self.env, check=True)

    def wait_focus(self, control, timeout=10):
        self.expect(f"wait_focus {control} {int(timeout * 1000)}", f"focus on {control}")

    def wait_text(self, control, text, timeout=10):
        self.expect(f"wait_text {control} {text.encode(GBK).hex() or '-'} {int(timeout * 1000)}",
                    f"{control} to read {text!r}")

    def expect(self, command, what):
        answer = self.ask(command)
        if answer != "ok":
            raise Timeout(f"waiting for {what}: {answer}")

    def responsive(self, timeout=5):
        """True when the window both answers a message and repaints within timeout."""
        ms = int(timeout * 1000)
        return self.ask(f"ping {ms}") == "ok" and self.ask(f"repaint {ms}") == "ok"

    def wait_gone(self, timeout=10):
        """Waits until the main window no longer exists; tells whether the process
        was still running then."""
        answer = self.ask(f"wait_gone {int(timeout * 1000)}")
        if not answer.startswith("gone "):
            raise Timeout(f"the window was not destroyed within {timeout} s")
        return answer == "gone running"

    def wait_exit(self, timeout=30):
        """The program's exit code once it has ended."""
        answer = self.ask(f"wait_exit {int(timeout * 1000)}")
        match = re.fullmatch(r"exit (-?\d+)", answer)
        if not match:
            raise Timeout(f"the program did not end within {timeout} s")
        return int(match[1])

    def close(self):
        """Ends the session; a program still running (a failed test) is terminated."""
        if self.driver.poll() is None and self.ask("wait_exit 0") == "timeout":
            self.ask("terminate")
        self.driver.stdin.close()
        self.driver.wait(timeout=10)
        self.driver.stdout.close()
        try:
            self.desktop.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.desktop.kill()
            self.desktop.wait()
        shutil.rmtree(self.scratch, ignore_errors=True)
