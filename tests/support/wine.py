"""Windows programs of a build under Wine: paths as Wine names them, console runs and
virtual desktops, all in the build's prefix through cmake/wine-run."""

import itertools
import os
import pathlib
import resource
import signal
import subprocess

from support.display import SCREEN
from support.waiting import PATIENCE

_desktops = itertools.count(1)


def windows_path(path):
    """The Wine name of a Linux path (drive Z: is the Linux root)."""
    return "Z:" + str(pathlib.Path(path).resolve()).replace("/", "\\")


def new_desktop_name(kind):
    """A desktop name no other program of this machine uses."""
    return f"{kind}{os.getpid()}x{next(_desktops)}"


def _limited(file_size):
    """preexec_fn: a file-size limit that makes writes fail (as on a full disk)
    instead of killing the process."""
    def apply():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        if file_size is not None:
            resource.setrlimit(resource.RLIMIT_FSIZE, (file_size, file_size))
    return apply


class Wine:
    """The build's Wine prefix, reached through its emulator script (cmake/wine-run)."""

    def __init__(self, wine_run, prefix, display=None):
        self.wine_run = str(wine_run)
        self.prefix = str(pathlib.Path(prefix).resolve())
        self.env = dict(os.environ)
        if display:
            self.env["DISPLAY"] = display.name

    def command(self, program, *args):
        return [self.wine_run, self.prefix, str(program), *map(str, args)]

    def run(self, program, *args, cwd=None, file_size=None, timeout=PATIENCE):
        """Runs a console program to its end; returns (exit code as a signed 32-bit
        number, stdout). `file_size` limits the size of the files it writes."""
        if file_size is not None:
            self.start_server()  # never under the limit: the server writes the registry
        done = subprocess.run(self.command(program, *args), cwd=cwd, env=self.env, capture_output=True, text=True,
                              errors="replace", timeout=timeout, preexec_fn=_limited(file_size))
        code = done.returncode
        return (code - 256 if code > 127 else code), done.stdout

    def start_server(self):
        subprocess.run(self.command("cmd", "/c", "rem"), env=self.env, capture_output=True, timeout=PATIENCE)

    def start(self, program, *args, desktop=None, cwd=None, file_size=None, stream=False, capture=False):
        """Starts a program and returns its Popen. With `desktop`, the program runs in
        a new virtual desktop of that name (the Popen is then the desktop's). With
        `stream` the program keeps pipes for a caller that talks to it line by line;
        with `capture` its output (stdout and stderr) is read at its end
        (communicate()); otherwise its output is dropped."""
        if file_size is not None:
            self.start_server()
        if desktop:
            args = (f"/desktop={desktop},{SCREEN[0]}x{SCREEN[1]}", program, *args)
            program = "explorer"
        if stream:
            pipes = dict(stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                         encoding="ascii")
        elif capture:
            pipes = dict(stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                         errors="replace")
        else:
            pipes = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        env = dict(self.env, WINE_RUN_STREAM="1") if stream else self.env
        return subprocess.Popen(self.command(program, *args), cwd=cwd, env=env, preexec_fn=_limited(file_size),
                                start_new_session=True, **pipes)
