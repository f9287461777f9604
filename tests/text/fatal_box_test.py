"""The fatal stops of the value operations on Windows: an error box (error icon,
no owner window) that says what went wrong, then exit code -1. Runs fatal_probe
under the skin tests' start driver in a Wine desktop on a private Xvfb, so the box
really shows and can be read.

Usage: fatal_box_test.py WINE_RUN PREFIX START_DRIVER FATAL_PROBE SCRATCH"""

import os
import sys
import unittest

from support.display import Display
from support.start_driver import drive
from support.wine import Wine

WINE_RUN, PREFIX, DRIVER, PROBE, SCRATCH = sys.argv[1:6]

CASES = [
    # mode, what the box says
    ("byte-at-below", "byte index 0 is below 1"),
    ("byte-at-beyond", "byte index 3 is beyond the last byte (2)"),
    ("out-of-memory", f"out of memory: {1 << 63} bytes could not be had"),
]


class FatalBox(unittest.TestCase):
    def test_each_fatal_stop_shows_an_error_box_then_exits_minus_one(self):
        os.makedirs(SCRATCH, exist_ok=True)
        with Display() as display:
            wine = Wine(WINE_RUN, PREFIX, display)
            for mode, message in CASES:
                with self.subTest(mode):
                    lines = drive(wine, DRIVER, PROBE, mode, workdir=SCRATCH)
                    self.assertEqual(len(lines), 2, lines)
                    kind, _shown, _title, text, icon = lines[0].split(" ")
                    self.assertEqual((kind, icon), ("box", "error"))
                    self.assertIn(message, bytes.fromhex(text).decode("latin-1"))
                    self.assertEqual(lines[1], "exit -1")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
