"""fanyi.exe in a Wine virtual desktop of its own, worked through the GUI driver
(tests/support/gui_driver.cpp), which joins that desktop and answers one command a
line. Texts travel as hex of their GBK bytes."""

import re
import shutil
import subprocess
import tempfile
from pathlib import Path

from support.waiting import PATIENCE, Timeout
from support.wine import new_desktop_name, windows_path

GBK = "gbk"


def ms(seconds):
    return int(seconds * 1000)


class Program:
    """The program started in a fresh desktop, with the GUI driver joined to it."""

    def __init__(self, wine, exe, gui_driver, scratch=None, place="fanyi.exe", beside=None, cwd=None,
                 launcher=None):
        """With `scratch`, the program runs from a copy at `place` in a fresh folder under
        it, with the files of `beside` ({name: file}) copied next to it first; without,
        it runs where it is. `cwd` is the folder it is started from. `launcher`, a
        command that starts the program (such as cmd /c and a .cmd file), runs in the
        desktop in its stead."""
        self.wine = wine
        self.scratch = None
        if scratch:
            Path(scratch).mkdir(parents=True, exist_ok=True)
            self.scratch = Path(tempfile.mkdtemp(prefix="run-", dir=scratch))
            self.exe = self.scratch / place
            self.exe.parent.mkdir(parents=True, exist_ok=True)
            shutil.copy(exe, self.exe)
            for name, source in (beside or {}).items():
                shutil.copy(source, self.exe.parent / name)
        else:
            self.exe = Path(exe)
        desktop = new_desktop_name("fanyi")
        command = launcher or [windows_path(self.exe)]
        self.desktop = wine.start(*command, desktop=desktop, cwd=cwd)
        self.driver = wine.start(gui_driver, desktop, stream=True)
        answer = self.ask(f"wait_window {ms(PATIENCE)}")
        if answer != "ok":
            self.close()
            raise Timeout(f"the main window did not appear ({answer})")

    def ask(self, command):
        self.driver.stdin.write(command + "\n")
        self.driver.stdin.flush()
        answer = self.driver.stdout.readline()
        if not answer:
            raise RuntimeError(f"the GUI driver ended during {command!r}")
        return answer.rstrip("\n")

    def do(self, command):
        answer = self.ask(command)
        if answer != "ok":
            raise AssertionError(f"{command!r} gave {answer!r}")

    def expect(self, command, what):
        answer = self.ask(command)
        if answer != "ok":
            raise Timeout(f"waiting for {what}: {answer}")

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

    def window_rect(self):
        """(left, top, right, bottom) of the main window on the screen."""
        return self.layout()["window"]["rect"]

    def look(self):
        """The colours the driver reads off the screen once the window has painted."""
        answer = self.ask(f"look {ms(PATIENCE)}")
        if answer == "timeout":
            raise Timeout("the window did not finish painting")
        fields = answer.split()
        return dict(zip(fields[::2], fields[1::2]))

    def wait_painted(self):
        """Waits until the window has painted and its picture is on the screen."""
        self.expect(f"painted {ms(PATIENCE)}", "the window to paint")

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
        subprocess.run(["xdotool", "mousemove", x, y, "click", "1"], env=self.wine.env, check=True)

    def wait_focus(self, control, timeout=PATIENCE):
        self.expect(f"wait_focus {control} {ms(timeout)}", f"focus on {control}")

    def wait_text(self, control, text, timeout=PATIENCE):
        self.expect(f"wait_text {control} {text.encode(GBK).hex() or '-'} {ms(timeout)}",
                    f"{control} to read {text!r}")

    def responsive(self, timeout=PATIENCE):
        """True when the window both answers a message and repaints within timeout."""
        return self.ask(f"ping {ms(timeout)}") == "ok" and self.ask(f"repaint {ms(timeout)}") == "ok"

    def wait_gone(self, timeout=PATIENCE):
        """Waits until the main window no longer exists; tells whether the process
        was still running then."""
        answer = self.ask(f"wait_gone {ms(timeout)}")
        if not answer.startswith("gone "):
            raise Timeout(f"the window was not destroyed within {timeout} s")
        return answer == "gone running"

    def running(self):
        return self.ask("wait_exit 0") == "timeout"

    def wait_exit(self, timeout=PATIENCE):
        """The program's exit code once it has ended."""
        answer = self.ask(f"wait_exit {ms(timeout)}")
        match = re.fullmatch(r"exit (-?\d+)", answer)
        if not match:
            raise Timeout(f"the program did not end within {timeout} s")
        return int(match[1])

    def close(self):
        """Ends the session; a program still running (a failed test) is terminated."""
        if self.driver.poll() is None:
            if self.running():
                self.ask("terminate")
            self.driver.stdin.close()
        self.driver.wait(timeout=PATIENCE)
        self.driver.stdout.close()
        # The desktop ends with its last program.
        try:
            self.desktop.wait(timeout=PATIENCE)
        except subprocess.TimeoutExpired:
            self.desktop.kill()
            self.desktop.wait()
        if self.scratch:
            shutil.rmtree(self.scratch, ignore_errors=True)
