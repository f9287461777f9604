#!/usr/bin/env python3
"""Shows that a release zip runs: unpacks it into a fresh folder, starts the
program from there under Wine on a headless display with the local translation
service on the port the release was built for, and checks that the window
appears, that SkinEngine.dll is written beside the program, that a translation
typed and clicked as a user would reaches the output box, and that closing the
window ends the program with exit code 0. Saves a picture of the window after
the translation.

usage: check_release.py --zip Z --wine-run W --prefix P --driver gui_driver.exe
         --host HOST[:PORT] --scratch DIR --screenshot PNG
"""

import argparse
import pathlib
import shutil
import sys
import tempfile
import zipfile

from support.display import Display
from support.program import Program
from support.service import TranslationService
from support.wine import Wine

TYPED, TRANSLATION, TRANSLATED = "你好世界", "Hello world", "已翻译"
EXPECTED_FILES = {"fanyi.exe", "README.md", "LICENSE", "screenshot.png"}


class Failed(Exception):
    pass


def expect(condition, what):
    if not condition:
        raise Failed(what)
    print(f"ok: {what}")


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
    service = TranslationService(port=int(port or 80), built_in=True)
    try:
        with Display() as display:
            # Started from elsewhere: the program must find its own folder.
            program = Program(Wine(args.wine_run, args.prefix, display), exe, args.driver, cwd="/")
            try:
                print("ok: the main window appears")
                expect(engine.is_file() and engine.read_bytes()[:2] == b"MZ",
                       "SkinEngine.dll is written beside fanyi.exe")
                program.click("input")
                program.wait_focus("input")
                print("ok: a click puts the focus into the input box")
                program.type(TYPED)
                print(f"ok: typed {TYPED}")
                program.click("button")
                program.wait_text("button", TRANSLATED)
                print(f"ok: a click on the button translates; it reads {TRANSLATED}")
                expect(program.text("output") == TRANSLATION, f"the output box reads {TRANSLATION!r}")
                expect(len(service.requests()) == 1, "the service received one request")
                program.wait_painted()
                display.screenshot(args.screenshot, crop=program.window_rect())
                print(f"screenshot: {args.screenshot}")
                program.do("close")
                print("ok: closed through the system menu's Close")
                expect(program.wait_exit() == 0, "the program ends with exit code 0")
            finally:
                program.close()
    finally:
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
