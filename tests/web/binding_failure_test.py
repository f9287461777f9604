"""A function that cannot be bound by name stops the program with an error box
(error icon) naming the library and the function, then exit code -1: whether the
library lacks the function or cannot be loaded at all. Runs web_probe under the
skin tests' start driver, in a Wine desktop on a private Xvfb, so the box really
shows and can be read.

Usage: binding_failure_test.py WINE_RUN PREFIX START_DRIVER WEB_PROBE SCRATCH"""

import os
import sys
import unittest

from support.display import Display
from support.start_driver import drive
from support.wine import Wine

WINE_RUN, PREFIX, DRIVER, PROBE, SCRATCH = sys.argv[1:6]

CASES = [
    # probe mode, library named, function named
    ("bind-missing", "wininet.dll", "InternetNoSuchFunctionA"),
    ("bind-missing-library", "nosuchlibrary.dll", "InternetOpenA"),
]


class BindingFailure(unittest.TestCase):
    def test_error_box_names_library_and_function_then_exit_minus_one(self):
        os.makedirs(SCRATCH, exist_ok=True)
        with Display() as display:
            wine = Wine(WINE_RUN, PREFIX, display)
            for mode, library, function in CASES:
                with self.subTest(mode):
                    lines = drive(wine, DRIVER, PROBE, mode, workdir=SCRATCH)
                    boxes = [line.split(" ") for line in lines if line.startswith("box ")]
                    self.assertEqual(len(boxes), 1, lines)
                    text = bytes.fromhex(boxes[0][3]).decode("latin-1")
                    self.assertIn(library, text)
                    self.assertIn(function, text)
                    self.assertEqual(boxes[0][4], "error")
                    self.assertEqual(lines[-1], "exit -1")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
