#!/usr/bin/env python3
"""Runs skin_engine_tests.exe on a private display, each case in a process and a
Wine desktop of its own (attaching a skin changes the whole process for good).

usage: engine_behaviour_test.py --wine-run W --prefix P --tests skin_engine_tests.exe --scratch DIR
"""
import argparse
import pathlib
import sys
import xml.etree.ElementTree as ElementTree

from support.display import Display
from support.waiting import PATIENCE
from support.wine import Wine, new_desktop_name, windows_path


def case_names(wine, tests):
    _, listing = wine.run(tests, "--gtest_list_tests")
    names, suite = [], ""
    for line in listing.splitlines():
        if not line.startswith(" "):
            suite = line.strip()
        elif line.strip():
            names.append(suite + line.split()[0])
    return names


def run_case(wine, tests, name, scratch):
    report = scratch / f"{name}.xml"
    report.unlink(missing_ok=True)
    desktop = wine.start(tests, f"--gtest_filter={name}", f"--gtest_output=xml:{windows_path(report)}",
                         desktop=new_desktop_name("engine"), capture=True)
    output, _ = desktop.communicate(timeout=PATIENCE)
    if not report.exists():
        return False, output
    failures = ElementTree.parse(report).getroot().get("failures")
    return failures == "0", output


def main():
    parser = argparse.ArgumentParser()
    for name in ("wine-run", "prefix", "tests", "scratch"):
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()
    scratch = pathlib.Path(args.scratch)
    scratch.mkdir(parents=True, exist_ok=True)
    failed = []
    with Display() as display:
        wine = Wine(args.wine_run, args.prefix, display)
        names = case_names(wine, args.tests)
        if not names:
            sys.exit("no test cases found")
        for name in names:
            passed, output = run_case(wine, args.tests, name, scratch)
            print(f"{'ok    ' if passed else 'FAILED'} {name}")
            if not passed:
                print(output)
                failed.append(name)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
