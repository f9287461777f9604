"""Running Windows programs of the build under Wine for the skin tests: a private
X display, a Wine desktop per run, and the start driver (start_driver.cpp) that
reports what a program shows and answers it."""
import contextlib
import itertools
import os
import pathlib
import resource
import select
import signal
import subprocess
import time

SCREEN = "1024x768"
_desktops = itertools.count(1)


def windows_path(path):
    """The Wine name of a Linux path (drive Z: is the Linux root)."""
    return "Z:" + str(pathlib.Path(path).resolve()).replace("/", "\\")


@contextlib.contextmanager
def virtual_display():
    """A private Xvfb for the duration; yields its DISPLAY value."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{SCREEN}x24", "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    try:
        ready, _, _ = select.select([read_end], [], [], 30)
        number = os.read(read_end, 16).decode().strip() if ready else ""
        if not number:
            raise RuntimeError("Xvfb did not start")
        yield ":" + number
    finally:
        os.close(read_end)
        server.terminate()
        server.wait()


def _limited(file_size):
    """preexec_fn: a file-size limit that makes writes fail (as on a full disk)
    instead of killing the process."""
    def apply():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        if file_size is not None:
            resource.setrlimit(resource.RLIMIT_FSIZE, (file_size, file_size))
    return apply


class Wine:
    def __init__(self, wine_run, prefix, display=None):
        self.wine_run = str(wine_run)
        self.prefix = str(pathlib.Path(prefix).resolve())
        self.env = dict(os.environ)
        if display:
            self.env["DISPLAY"] = display

    def run(self, program, *args, cwd=None, file_size=None, timeout=120):
        """Runs a console program; returns (exit code as a signed 32-bit number, stdout)."""
        if file_size is not None:
            self.start_server()  # never under the limit: the server writes the registry
        done = subprocess.run([self.wine_run, self.prefix, str(program), *map(str, args)], cwd=cwd, env=self.env,
                              capture_output=True, text=True, errors="replace", timeout=timeout,
                              preexec_fn=_limited(file_size))
        code = done.returncode
        return (code - 256 if code > 127 else code), done.stdout

    def start_server(self):
        subprocess.run([self.wine_run, self.prefix, "cmd", "/c", "rem"], env=self.env, capture_output=True,
                       timeout=120)

    def in_desktop(self, program, *args, cwd=None, file_size=None):
        """Starts a program in a fresh Wine desktop; returns the Popen of the desktop."""
        if file_size is not None:
            self.start_server()
        desktop = f"skin{os.getpid()}_{next(_desktops)}"
        return subprocess.Popen([self.wine_run, self.prefix, "explorer", f"/desktop={desktop},{SCREEN}",
                                 str(program), *map(str, args)],
                                cwd=cwd, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                preexec_fn=_limited(file_size), start_new_session=True)

    def drive(self, driver, program, *args, workdir, on_event=None, file_size=None, timeout=120):
        """Runs program under the start driver in its own desktop. on_event(line) is
        called for each "shown"/"box" line while the screen still shows it.
        Returns the driver's lines."""
        workdir = pathlib.Path(workdir)
        result, hold = workdir / "driver_result.txt", workdir / "driver_hold"
        for stale in (result, hold):
            stale.unlink(missing_ok=True)
        desktop = self.in_desktop(driver, windows_path(result), windows_path(hold), windows_path(program), *args,
                                  cwd=workdir, file_size=file_size)
        handled = 0
        deadline = time.monotonic() + timeout
        try:
            while True:
                lines = result.read_text().splitlines() if result.exists() else []
                for line in lines[handled:]:
                    if line.split(" ", 1)[0] in ("shown", "box"):
                        if on_event:
                            on_event(line)
                        hold.touch()
                handled = len(lines)
                if desktop.poll() is not None and (lines and lines[-1].split(" ", 1)[0] in ("exit", "timeout")
                                                   or time.monotonic() > deadline):
                    return lines
                if time.monotonic() > deadline:
                    raise TimeoutError(f"{program} did not end: {lines}")
                time.sleep(0.05)
        finally:
            if desktop.poll() is None:
                os.killpg(desktop.pid, signal.SIGTERM)
            desktop.wait()
            desktop.stdout.close()


def screenshot(display, path):
    """The whole screen, cut down to what differs from the desktop's own colour."""
    subprocess.run(["import", "-display", display, "-window", "root", "-trim", "+repage", str(path)], check=True)
