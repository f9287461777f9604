#!/usr/bin/env python3
"""Photographs the skinned windows on a private display: the program with skin
28, the gallery (every button state) for a few skins, and a skinned message box.

usage: take_screenshots.py --wine-run W --prefix P --program fanyi.exe --driver D.exe
         --gallery skin_gallery.exe --out DIR [--skins 28 12 23]
"""
import argparse
import pathlib
import shutil

from support.display import Display
from support.start_driver import drive
from support.wine import Wine


def photograph_when_shown(display, path):
    """The driver reports a window once it has painted, so the picture is whole."""
    def on_event(line):
        display.screenshot(path, trim=True)
        print(f"{path}: {line.split(' ', 1)[0]}")
    return on_event


def main():
    parser = argparse.ArgumentParser()
    for name in ("wine-run", "prefix", "program", "driver", "gallery", "out"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("--skins", nargs="+", type=int, default=[28, 12, 23])
    args = parser.parse_args()
    out = pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)

    with Display() as display:
        wine = Wine(args.wine_run, args.prefix, display)
        # The program writes its engine beside itself: give it a directory of its own.
        run_dir = out / "program"
        shutil.rmtree(run_dir, ignore_errors=True)
        run_dir.mkdir()
        program = shutil.copy(args.program, run_dir / "fanyi.exe")
        drive(wine, args.driver, program, workdir=run_dir, on_event=photograph_when_shown(display, out / "skin28-program.png"))

        gallery = pathlib.Path(args.gallery)
        for number in args.skins:
            drive(wine, args.driver, gallery, str(number), workdir=out,
                       on_event=photograph_when_shown(display, out / f"skin{number:02d}-gallery.png"))
        drive(wine, args.driver, gallery, str(args.skins[0]), "--box", workdir=out,
                   on_event=photograph_when_shown(display, out / f"skin{args.skins[0]:02d}-box.png"))


if __name__ == "__main__":
    main()
