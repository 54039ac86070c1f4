#!/usr/bin/env python3
"""The window program's end as a session ends it: a signal, or the display server going away.

On Xvfb with openbox and a tray on a session bus (and on headless weston), `korvex --simulate` is
started, a DPI label is clicked (the change reaches the mouse at once, the files only by the deferred
save 10 s later), and within those 10 s the program is ended from outside: SIGTERM, SIGINT, SIGHUP or
the end of the display server. Each time the change must be in the profile file, the program must end
with exit code 0 and its tray item must be gone. A writer lock left by a killed window must not keep
the next start from running. Exits 77 (skipped) only when the display server cannot start, and never
in CI (CI=true), where that fails the run.

usage: exit_test.py x11|wayland --korvex PATH --work DIR
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import time

from desktop_support import Failure, Skip, log, skip_outcome, wait_for
from desktop_test import DPI_LABEL_3, Desktop

# The profile file's line of the current DPI level (an index): 01 at start, 02 after the click.
LEVEL_KEY = "\tCurrentDPILevelValue="


def current_level(data):
    """The current DPI level stored in the first profile's file, or None while it cannot be read."""
    try:
        with open(os.path.join(data, "config", "default0.psf"), "rb") as file:
            text = file.read().decode("utf-16")
    except (OSError, UnicodeDecodeError):
        return None
    for line in text.split("\n"):
        if line.startswith(LEVEL_KEY):
            return line[len(LEVEL_KEY):]
    return None


def data_folder(desktop):
    return os.path.join(desktop.work, "data-%d" % desktop.starts)


def changed_then_ended(desktop, end, name):
    """Starts the program, clicks the third DPI label, ends it with end() within the 10 s wait of the
    deferred save; fails unless the level is in the file, the exit code is 0 and the tray item gone."""
    trace = os.path.join(desktop.work, "trace-%s.txt" % name.replace(" ", "-"))
    program = desktop.start_program(trace)
    data = data_folder(desktop)
    window = wait_for("the window to be shown", desktop.window)
    if desktop.bus:
        wait_for("the tray item to register", desktop.tray_item, 10)
    wait_for("the files written at start", lambda: current_level(data) == "01", 10)
    desktop.click(desktop.geometry(window), DPI_LABEL_3)
    wait_for("the DPI level's packets", lambda: os.path.exists(trace) and os.path.getsize(trace) > 0, 10)
    began = time.monotonic()
    if current_level(data) != "01":
        raise Failure("%s: the level was saved before the program was ended" % name)
    end(program)
    try:
        code = program.wait(10)
    except subprocess.TimeoutExpired:
        raise Failure("%s: the program did not end within 10 s" % name)
    if time.monotonic() - began > 9:
        raise Failure("%s: the program ended only after the deferred save's wait" % name)
    if code != 0:
        raise Failure("%s: the program ended with exit code %d, not 0" % (name, code))
    level = current_level(data)
    if level != "02":
        raise Failure("%s: the profile file holds DPI level %s, not the clicked 02" % (name, level))
    if desktop.bus and desktop.tray_item() is not None:
        raise Failure("%s: the tray item is still registered" % name)
    log("ok   %s: the clicked level is in the file, exit code 0%s"
        % (name, ", the tray item gone" if desktop.bus else ""))


def stale_lock_does_not_block(desktop):
    program = desktop.start_program()
    wait_for("the window to be shown", desktop.window)
    data = data_folder(desktop)
    wait_for("the writer lock", lambda: os.path.exists(os.path.join(data, "writer.lock")), 10)
    program.kill()
    program.wait(10)
    if not os.path.exists(os.path.join(data, "writer.lock")):
        raise Failure("the killed window left no writer.lock: the case proves nothing")
    # The next start on the same data folder.
    again = desktop.spawn([desktop.korvex, "--simulate", "--data-dir", data], stdout=subprocess.DEVNULL,
                          stderr=open(os.path.join(desktop.work, "korvex-again.log"), "w"))
    wait_for("the window of the start after a killed one", lambda: desktop.window() or again.poll() is not None, 10)
    if again.poll() is not None:
        with open(os.path.join(desktop.work, "korvex-again.log")) as log_file:
            raise Failure("the start after a killed window ended (%d): %s" % (again.returncode, log_file.read().strip()))
    again.terminate()
    if again.wait(10) != 0:
        raise Failure("the start after a killed window ended with exit code %d" % again.returncode)
    log("ok   a writer.lock left by a killed window does not keep the next start from running")


def x11_tests(work, korvex):
    cases = [
        ("SIGTERM", lambda program: program.send_signal(signal.SIGTERM)),
        ("SIGINT", lambda program: program.send_signal(signal.SIGINT)),
        ("SIGHUP", lambda program: program.send_signal(signal.SIGHUP)),
    ]
    desktop = Desktop("x11", korvex, os.path.join(work, "signals"))
    try:
        desktop.start()
        for name, end in cases:
            changed_then_ended(desktop, end, name)
        stale_lock_does_not_block(desktop)
    finally:
        desktop.stop()
    # The X server goes away: a desktop of its own, ended under the program.
    desktop = Desktop("x11", korvex, os.path.join(work, "lost"))
    try:
        desktop.start()
        server = desktop.processes[0]

        def end_server(_):
            desktop.bus = None  # the tray's bus stays, but the item leaves with the program
            server.terminate()

        changed_then_ended(desktop, end_server, "the X server ended")
    finally:
        desktop.stop()


def wayland_tests(work, korvex):
    # No input can be sent to weston's headless output: the program must end in order, and in time,
    # when the compositor goes.
    desktop = Desktop("wayland", korvex, os.path.join(work, "lost"))
    try:
        desktop.start()
        program = desktop.start_program()
        data = data_folder(desktop)
        wait_for("the files written at start", lambda: current_level(data) == "01", 15)
        time.sleep(1)
        desktop.processes[0].terminate()
        try:
            code = program.wait(10)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end within 10 s of the compositor")
        if code != 0:
            raise Failure("the program ended with exit code %d when the compositor went, not 0" % code)
        log("ok   the compositor ended: the program ended in order, exit code 0")
    finally:
        desktop.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("kind", choices=("x11", "wayland"))
    parser.add_argument("--korvex", required=True)
    parser.add_argument("--work", required=True)
    options = parser.parse_args()
    work = os.path.abspath(options.work)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    try:
        if options.kind == "x11":
            x11_tests(work, options.korvex)
        else:
            wayland_tests(work, options.korvex)
    except Skip as reason:
        return skip_outcome(str(reason))
    except Failure as failure:
        log("FAILED: %s" % failure)
        return 1
    except Exception as error:
        log("FAILED: %s: %s" % (type(error).__name__, error))
        return 1
    return 0


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main())
