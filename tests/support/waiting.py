"""Waiting for a state a test can observe, never for a guessed time."""

import time

# How long anything may take before a test gives up: long, because a busy machine
# can make a single step of a Wine program take many seconds. Only a test that
# fails waits this long.
PATIENCE = 120


class Timeout(AssertionError):
    pass


def wait_until(condition, what, timeout=PATIENCE):
    """Polls `condition` until it gives a true value, which is returned."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Timeout(f"timed out after {timeout} s waiting for {what}")
        time.sleep(0.02)
