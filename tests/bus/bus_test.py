#!/usr/bin/env python3
"""The window program on a private session bus: the real korvex over the simulated mouse (with its
packet trace and control channel), called with gdbus as scripts and the desktop call it."""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "desktop"))
from desktop_support import Failure, log, skip_outcome, wait_for  # noqa: E402

NAME = "io.github.korvex.Korvex"
PATH = "/io/github/korvex/Korvex"
IFACE = "io.github.korvex.Korvex1"
TYPES = {"Connected": "b", "Connection": "s", "Linked": "b", "BatteryPercent": "i", "Charging": "b",
         "CurrentProfile": "u", "ProfileNames": "as", "DpiLevel": "u", "Dpi": "u", "ReportRate": "u",
         "Sensor": "s"}


class Session:
    """A private bus, and korvex on it with its own data, runtime and cache folders."""

    def __init__(self, korvex, korvexctl, work):
        self.korvex = korvex
        self.korvexctl = korvexctl
        self.work = work
        self.trace = os.path.join(work, "trace.txt")
        self.fifo = os.path.join(work, "control")
        self.data = os.path.join(work, "data")
        run = os.path.join(work, "run")
        os.makedirs(run, mode=0o700)
        os.mkfifo(self.fifo)
        self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"],
                                    stdout=subprocess.PIPE, text=True)
        address = self.bus.stdout.readline().strip()
        self.env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=address, XDG_RUNTIME_DIR=run,
                        XDG_CACHE_HOME=os.path.join(work, "cache"), QT_QPA_PLATFORM="offscreen")
        self.env.pop("DISPLAY", None)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.signals = []
        self.watch_left = None
        self.monitor = subprocess.Popen(["gdbus", "monitor", "--session", "-d", NAME], env=self.env,
                                        stdout=subprocess.PIPE, text=True)
        threading.Thread(target=self._read_signals, daemon=True).start()
        self.window = subprocess.Popen(
            [korvex, "--simulate", "--trace", self.trace, "--sim-control", self.fifo, "--data-dir", self.data],
            env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        # The control channel is opened for writing once, so the program never sees its end.
        self.control = open(self.fifo, "w")
        wait_for("the window's name on the bus", lambda: self.gdbus_ok("Get", IFACE, "Linked"))
        wait_for("the first status reply", lambda: "true" in self.get("Linked"))

    def _read_signals(self):
        for line in self.monitor.stdout:
            if "PropertiesChanged" in line:
                self.signals.append((time.monotonic(), line.strip()))

    def gdbus(self, method, *args, check=True):
        done = subprocess.run(["gdbus", "call", "--session", "-d", NAME, "-o", PATH, "-m", method, *args],
                              env=self.env, capture_output=True, text=True, timeout=30)
        if check and done.returncode != 0:
            raise Failure("%s %s failed: %s" % (method, args, done.stderr.strip()))
        return done

    def gdbus_ok(self, member, *args):
        return self.gdbus("org.freedesktop.DBus.Properties." + member, *args, check=False).returncode == 0

    def get(self, name):
        return self.gdbus("org.freedesktop.DBus.Properties.Get", IFACE, name).stdout.strip()

    def sets(self):
        with open(self.trace) as f:
            return [line for line in f if not line.startswith("@")]

    def send(self, command):
        self.control.write(command + "\n")
        self.control.flush()

    def close(self):
        for process in (self.window, self.monitor):
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
        self.control.close()
        self.bus.terminate()
        self.bus.wait()


def check(condition, what):
    if not condition:
        raise Failure(what)


def introspection(s):
    xml = s.gdbus("org.freedesktop.DBus.Introspectable.Introspect").stdout
    for interface in ("org.freedesktop.Application", IFACE, "org.freedesktop.DBus.Properties"):
        check('name=\\"%s\\"' % interface in xml or 'name="%s"' % interface in xml, "no interface " + interface)
    for name, kind in TYPES.items():
        check(re.search(r'property name=\\?"%s\\?" type=\\?"%s\\?" access=\\?"read' % (name, re.escape(kind)),
                        xml), "property %s (%s) not introspected as read-only" % (name, kind))
    for method in ("Activate", "Open", "ActivateAction", "SelectProfile", "SetDpiLevel", "Show", "Quit"):
        check("method name=\\\"%s" % method in xml or 'method name="%s' % method in xml, "no method " + method)
    check(s.gdbus("org.freedesktop.DBus.Properties.Set", IFACE, "DpiLevel", "<uint32 1>",
                  check=False).returncode != 0, "a property could be set")


def dpi_level(s):
    before = len(s.sets())
    seen = len(s.signals)
    s.gdbus(IFACE + ".SetDpiLevel", "1")
    check(s.get("DpiLevel") == "(<uint32 1>,)", "DpiLevel is %s after SetDpiLevel 1" % s.get("DpiLevel"))
    wait_for("the DPI packet", lambda: len(s.sets()) > before, seconds=3)
    wait_for("PropertiesChanged for DpiLevel",
             lambda: any("'DpiLevel': <uint32 1>" in line for _, line in s.signals[seen:]), seconds=1)


def select_profile(s):
    # Profile 1 is now on level 1; profile 2 keeps level 2, so its switch sends a DPI packet.
    before = len(s.sets())
    seen = len(s.signals)
    s.gdbus(IFACE + ".SelectProfile", "2")
    check(s.get("CurrentProfile") == "(<uint32 2>,)", "CurrentProfile is %s" % s.get("CurrentProfile"))
    wait_for("the profile's packets", lambda: len(s.sets()) > before, seconds=3)
    wait_for("PropertiesChanged for CurrentProfile",
             lambda: any("'CurrentProfile': <uint32 2>" in line for _, line in s.signals[seen:]), seconds=1)
    # The new current profile's level is the one shown.
    before = len(s.sets())
    s.gdbus(IFACE + ".SetDpiLevel", "3")
    check(s.get("DpiLevel") == "(<uint32 3>,)", "DpiLevel of profile 2 is %s" % s.get("DpiLevel"))
    wait_for("the DPI packet of profile 2", lambda: len(s.sets()) > before, seconds=3)


def refusals(s):
    before = len(s.sets())
    cases = [("SetDpiLevel", "7", "1..6"), ("SetDpiLevel", "0", "1..6"),
             ("SelectProfile", "5", "profile 5 is hidden"), ("SelectProfile", "9", "no profile 9")]
    for method, value, text in cases:
        done = s.gdbus(IFACE + "." + method, value, check=False)
        check(done.returncode != 0 and text in done.stderr, "%s %s: %s" % (method, value, done.stderr.strip()))
    check(s.get("CurrentProfile") == "(<uint32 2>,)", "a refused call changed the profile")
    check(len(s.sets()) == before, "a refused call sent packets")


def battery(s):
    seen = len(s.signals)
    s.send("battery 42")
    wait_for("PropertiesChanged for the battery",
             lambda: any("'BatteryPercent': <42>" in line for _, line in s.signals[seen:]), seconds=5)
    check(s.get("BatteryPercent") == "(<42>,)", "BatteryPercent is %s" % s.get("BatteryPercent"))


def second_start(s):
    # Without the single-instance socket, only the bus can carry the request.
    run = s.env["XDG_RUNTIME_DIR"]
    for name in os.listdir(run):
        if name.endswith(".socket"):
            os.unlink(os.path.join(run, name))
    done = subprocess.run([s.korvex, "--simulate", "--data-dir", s.data], env=s.env, capture_output=True,
                          text=True, timeout=20)
    check(done.returncode == 0 and not done.stderr.strip(),
          "the second start: %d %s" % (done.returncode, done.stderr.strip()))
    check(s.window.poll() is None, "the first window ended")
    s.gdbus("org.freedesktop.Application.Activate", "{}")
    s.gdbus(IFACE + ".Show")


class Watch:
    """korvexctl watch running beside the window, its lines as they come with the time they came."""

    def __init__(self, s, *options):
        self.process = subprocess.Popen([s.korvexctl, "watch", *options], env=s.env, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True)
        self.lines = []
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.append((time.monotonic(), line.rstrip("\n")))


def watch_json(s):
    import json
    watch = Watch(s, "--json")
    first = wait_for("watch's first line", lambda: watch.lines[:1], seconds=10)[0][1]
    now = json.loads(first)
    check(now.get("schema") == 1 and now.get("dpiLevel") == 3 and now.get("currentProfile") == 2
          and now.get("connection") == "wired" and now.get("batteryPercent") == 42,
          "watch's first line: " + first)
    changed = time.monotonic()
    sets = len(s.sets())
    s.gdbus(IFACE + ".SetDpiLevel", "2")
    at, line = wait_for("watch's line for the change", lambda: watch.lines[1:2], seconds=5)[0]
    check(at - changed < 1.0, "watch printed the change %.2f s after it" % (at - changed))
    check(json.loads(line).get("dpiLevel") == 2, "watch's change line: " + line)
    # The mouse's next report is taken once the level is on the mouse.
    wait_for("the DPI packet", lambda: len(s.sets()) > sets, seconds=3)
    watch.process.send_signal(signal.SIGINT)
    check(watch.process.wait(timeout=10) == 0, "watch did not end with 0 on Ctrl+C")
    check(len(watch.lines) == 2, "watch printed more than the change: %s" % watch.lines)


def watch_text(s):
    watch = Watch(s)
    first = wait_for("watch's first line", lambda: watch.lines[:1], seconds=10)[0][1]
    dpi = s.get("Dpi").split()[-1].rstrip(">,)")
    check(first == "wired, linked, battery 42 %%, profile 1, DPI level 2 (%s dpi), 1000 Hz" % dpi,
          "watch's text line: " + first)
    s.send("charging 1")
    line = wait_for("watch's line for charging", lambda: watch.lines[1:2], seconds=5)[0][1]
    check("(charging)" in line, "watch's charging line: " + line)
    s.watch_left = watch


def quit_saves(s):
    s.gdbus(IFACE + ".Quit")
    code = s.window.wait(timeout=15)
    check(code == 0, "korvex ended with %d after Quit" % code)
    # A watch ends with the program, saying so.
    watch = s.watch_left.process
    check(watch.wait(timeout=10) == 1 and "the window program ended" in watch.stderr.read(),
          "watch did not end with the program")
    done = subprocess.run([s.korvexctl, "watch"], env=s.env, capture_output=True, text=True, timeout=20)
    check(done.returncode == 1 and "needs the window program" in done.stderr,
          "watch without the program: %d %s" % (done.returncode, done.stderr.strip()))
    with open(os.path.join(s.data, "config", "default1.psf"), "rb") as f:
        profile = f.read().decode("utf-16")
    check("CurrentDPILevelValue=01" in profile, "profile 2's file lacks level 2 after Quit")
    with open(os.path.join(s.data, "config", "config.ini"), "rb") as f:
        check("CurrentProfile=1" in f.read().decode("utf-16"), "config.ini lacks profile 2 after Quit")


# In this order: each case starts from the state the previous one left.
# The mouse's reports come before any write: they are passed over while a write waits for the mouse.
CASES = [introspection, battery, watch_text, dpi_level, select_profile, refusals, second_start, watch_json,
         quit_saves]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--korvex", required=True)
    parser.add_argument("--korvexctl", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    for tool in ("dbus-daemon", "gdbus"):
        if not shutil.which(tool):
            return skip_outcome(tool + " is not installed")
    os.makedirs(args.work, exist_ok=True)
    work = tempfile.mkdtemp(dir=args.work)
    session = Session(args.korvex, args.korvexctl, work)
    failed = 0
    try:
        for case in CASES:
            try:
                case(session)
                log("ok: " + case.__name__)
            except (Failure, ValueError, OSError, subprocess.SubprocessError) as failure:
                failed += 1
                log("FAILED: %s: %s" % (case.__name__, failure))
    finally:
        session.close()
        if failed:
            log("korvex said: " + session.window.stderr.read())
    if not failed:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
