#!/usr/bin/python3
"""The window as a screen reader and a keyboard-only user meet it.

Starts `korvex --simulate --trace FILE` on Xvfb with openbox, a session bus and the accessibility
bus, reads the window's accessibility tree from outside through AT-SPI (as Orca does) and checks the
DPI section's level buttons, the polling-rate dial and the button list: their names and states, and
that pressing a DPI level through its accessible action makes it current and sends the level to the
mouse. Then drives the keyboard with xdotool: Tab until a header has the focus, Space opens its
section. Exits 77 (skipped) only when a tool it needs is missing or the display cannot start, and
fails instead when CI=true.

usage: atspi_test.py --korvex PATH --work DIR
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import time

from desktop_support import Failure, Skip, log, skip_outcome, wait_for

SCREEN = (1600, 1000)
TITLE = "^Korvex Mouse$"
BUS_LAUNCHERS = ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher")


class Session:
    """Xvfb, openbox, a session bus with the accessibility bus, and the program. Ends what it starts."""

    def __init__(self, korvex, work):
        self.korvex = korvex
        self.work = work
        self.processes = []
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS",
                                 "AT_SPI_BUS_ADDRESS", "QT_SCALE_FACTOR")}
        runtime = os.path.join(work, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        home = os.path.join(work, "home")
        os.makedirs(home, exist_ok=True)
        self.env.update(XDG_RUNTIME_DIR=runtime, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                        XDG_DATA_HOME=os.path.join(home, ".local/share"))

    def spawn(self, args, **kwargs):
        process = subprocess.Popen(args, env=self.env, **kwargs)
        self.processes.append(process)
        return process

    def run(self, args, check=True):
        done = subprocess.run(args, env=self.env, capture_output=True, text=True)
        if check and done.returncode != 0:
            raise Failure("%s failed (%d): %s" % (" ".join(args), done.returncode, done.stderr.strip()))
        return done

    def start(self):
        for tool in ("Xvfb", "openbox", "xdotool", "xprop", "dbus-daemon"):
            if not shutil.which(tool):
                raise Skip(tool + " is not installed (scripts/setup.sh installs it)")
        launcher = next((path for path in BUS_LAUNCHERS if os.access(path, os.X_OK)), None)
        if not launcher:
            raise Skip("at-spi-bus-launcher is not installed (package at-spi2-core)")
        read, write = os.pipe()
        server = self.spawn(["Xvfb", "-displayfd", str(write), "-screen", "0", "%dx%dx24" % SCREEN,
                             "-nolisten", "tcp", "-noreset"], pass_fds=(write,),
                            stderr=open(os.path.join(self.work, "xvfb.log"), "w"))
        os.close(write)
        with os.fdopen(read, "rb") as pipe:
            number = pipe.readline().strip()
        if not number or server.poll() is not None:
            raise Skip("Xvfb could not start a display (see %s/xvfb.log)" % self.work)
        self.env["DISPLAY"] = ":" + number.decode()
        self.env["QT_QPA_PLATFORM"] = "xcb"
        self.spawn(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                   stderr=open(os.path.join(self.work, "openbox.log"), "w"))
        wait_for("openbox to manage the screen",
                 lambda: "window id" in self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                                 check=False).stdout)
        bus = self.spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"], stdout=subprocess.PIPE,
                         stderr=open(os.path.join(self.work, "dbus.log"), "w"), text=True)
        address = bus.stdout.readline().strip()
        if not address:
            raise Failure("dbus-daemon gave no address")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        self.spawn([launcher, "--launch-immediately"], stdout=subprocess.DEVNULL,
                   stderr=open(os.path.join(self.work, "at-spi.log"), "w"))
        wait_for("the accessibility bus on the session bus", lambda: self.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], check=False).returncode == 0)

    def start_program(self, trace):
        data = os.path.join(self.work, "data")
        shutil.rmtree(data, ignore_errors=True)
        self.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        self.env["QT_ACCESSIBILITY"] = "1"
        return self.spawn([self.korvex, "--simulate", "--trace", trace, "--data-dir", data],
                          stdout=open(os.path.join(self.work, "korvex.log"), "w"), stderr=subprocess.STDOUT)

    def window(self):
        found = self.run(["xdotool", "search", "--onlyvisible", "--name", TITLE], check=False)
        ids = found.stdout.split()
        return ids[0] if ids else None

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


# --- reading the tree as a screen reader does ---------------------------------------------------

def controls(window):
    """(role name, name, accessible) of the window's children, read afresh."""
    window.clearCache()
    return [(child.getRoleName(), child.name, child) for child in window if child is not None]


def find(window, role, name):
    for role_name, child_name, child in controls(window):
        if role_name == role and child_name == name:
            return child
    return None


def states(accessible):
    import pyatspi
    state = accessible.getState()
    return {word for word, value in (("checked", pyatspi.STATE_CHECKED), ("focused", pyatspi.STATE_FOCUSED),
                                     ("expanded", pyatspi.STATE_EXPANDED),
                                     ("enabled", pyatspi.STATE_ENABLED)) if state.contains(value)}


def do_action(accessible, wanted):
    action = accessible.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if wanted not in names:
        raise Failure("%s has no %s action (%s)" % (accessible.name, wanted, names))
    action.doAction(names.index(wanted))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--korvex", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    session = Session(args.korvex, args.work)
    try:
        session.start()
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = session.env["DBUS_SESSION_BUS_ADDRESS"]
        os.environ["DISPLAY"] = session.env["DISPLAY"]
        try:
            import pyatspi  # python3-pyatspi
        except ImportError:
            raise Skip("pyatspi is not installed (package python3-pyatspi)")
        trace = os.path.join(args.work, "trace.txt")
        session.start_program(trace)
        wait_for("the window", session.window, 20)

        def program():
            desktop = pyatspi.Registry.getDesktop(0)
            for app in desktop:
                if app is not None and app.name == "korvex":
                    return app
            return None

        app = wait_for("korvex on the accessibility bus", program, 20)
        window = wait_for("the window in the tree",
                          lambda: next((w for w in app if w is not None and w.name == "Korvex Mouse"), None))
        read = wait_for("the window's controls", lambda: controls(window))
        names = [(role, name) for role, name, _ in read]
        with open(os.path.join(args.work, "tree.txt"), "w") as file:
            file.writelines("%s: %s %s\n" % (role, name, sorted(states(child))) for role, name, child in read)
        log("ok   the window shows %d controls to a screen reader (%s/tree.txt)" % (len(names), args.work))
        unnamed = [role for role, name in names if not name]
        if unnamed:
            raise Failure("controls without a name: %s" % unnamed)

        # The DPI section's level buttons: named by their DPI, one of them current.
        levels = [(name, child) for role, name, child in read if role == "radio button" and re.fullmatch(r"\d+", name)]
        if len(levels) < 4:
            raise Failure("the DPI level buttons are missing: %s" % names)
        current = [name for name, child in levels if "checked" in states(child)]
        if len(current) != 1:
            raise Failure("not exactly one current DPI level: %s" % current)
        log("ok   DPI levels %s, current %s" % ([name for name, _ in levels], current[0]))

        # The button list: one combo box per button, named, showing its function.
        buttons = [(name, child) for role, name, child in read if role == "combo box" and name.startswith("Button ")]
        if len(buttons) < 6:
            raise Failure("the button list is missing: %s" % names)
        log("ok   button list %s" % [name for name, _ in buttons])

        # The polling-rate dial, once its header is pressed through the header's action.
        header = find(window, "push button", "Polling Rate")
        if header is None:
            raise Failure("no Polling Rate header: %s" % names)
        do_action(header, "Press")
        wait_for("the Polling Rate header to read expanded", lambda: "expanded" in states(find(window, "push button", "Polling Rate")))
        dial = wait_for("the polling-rate dial", lambda: find(window, "dial", "Polling Rate"))
        value = dial.queryValue()
        log("ok   polling-rate dial %r at %d of %d..%d" % (dial.name, value.currentValue, value.minimumValue,
                                                         value.maximumValue))

        # Pressing another DPI level through its action makes it current and sends it to the mouse.
        with open(trace) as file:
            before = file.read().splitlines()
        target_index = next(i for i, (name, child) in enumerate(levels) if name != current[0])
        target_name = levels[target_index][0]
        do_action(find(window, "radio button", target_name), "Toggle")
        wait_for("level %s to read checked" % target_name,
                 lambda: "checked" in states(find(window, "radio button", target_name)))

        def dpi_packets():
            with open(trace) as file:
                lines = file.read().splitlines()[len(before):]
            return [line for line in lines if re.fullmatch(r"wired ([0-9a-f]{2})+", line)
                    and line.split()[1][2:4] == "02"]

        packets = wait_for("the DPI packet in the trace", dpi_packets, 10)
        level = int(packets[-1].split()[1][10:12], 16)
        if level != target_index:
            raise Failure("the mouse was sent level %d, not %d: %s" % (level, target_index, packets[-1]))
        log("ok   the accessible action on %s sent level %d: %s" % (target_name, level, packets[-1]))

        # Keyboard only: Tab until the Sensor Options header has the focus, then Space opens it.
        window_id = session.window()
        session.run(["xdotool", "windowactivate", "--sync", window_id], check=False)
        session.run(["xdotool", "windowfocus", "--sync", window_id], check=False)
        wanted = "Sensor Options"
        for _ in range(200):
            focused = [name for role, name, child in controls(window) if "focused" in states(child)]
            if focused == [wanted]:
                break
            session.run(["xdotool", "key", "--window", window_id, "Tab"])
            time.sleep(0.05)
        else:
            raise Failure("Tab never reached the %s header" % wanted)
        if "expanded" in states(find(window, "push button", wanted)):
            raise Failure("the %s header was open before Space" % wanted)
        session.run(["xdotool", "key", "--window", window_id, "space"])
        wait_for("Space to open the %s section" % wanted,
                 lambda: "expanded" in states(find(window, "push button", wanted)), 5)
        log("ok   Tab reached the %s header and Space opened its section" % wanted)
        return 0
    except Skip as skip:
        return skip_outcome(str(skip))
    except Failure as failure:
        log("FAIL " + str(failure))
        return 1
    finally:
        session.stop()


if __name__ == "__main__":
    sys.exit(main())
