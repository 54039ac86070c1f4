"""What the real-desktop tests share: their outcomes, their log line and their polling wait."""

import os
import time

SKIPPED = 77  # ctest's SKIP_RETURN_CODE of these tests


class Skip(Exception):
    """The display server or a tool the test needs cannot start here (ctest SKIP, exit 77)."""


class Failure(Exception):
    """What the test checks does not hold."""


def skip_outcome(reason):
    """The exit code of a test that cannot run here: skipped, except in CI (CI=true), where every
    test must run and a skip fails the run."""
    if os.environ.get("CI") == "true":
        log("FAILED: CI=true and the test cannot run: %s" % reason)
        return 1
    log("SKIPPED: %s" % reason)
    return SKIPPED


def log(text):
    print(text, flush=True)


def wait_for(what, probe, seconds=15.0, step=0.1):
    """Polls probe until it returns a true value; fails with what when the time is up."""
    end = time.monotonic() + seconds
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > end:
            raise Failure("timed out waiting for " + what)
        time.sleep(step)
