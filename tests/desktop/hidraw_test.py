#!/usr/bin/python3
"""The shipping korvex and korvexctl over their hidraw backend, with the mouse plugged in and out.

mouse_bed (beside this file) makes a umockdev testbed with mocked hidraw nodes of the mouse's three
connections, plugs them in and out and feeds them while the programs run under umockdev-wrapper; the
simulated mouse answers every feature report. Each case of the table is checked from outside: the
packets each node received (the bed's packet log), the programs' exit and output, and the window
through the accessibility bus (AT-SPI, as a screen reader reads it) on Xvfb. Exits 77 (skipped) only
when a tool it needs is missing, and fails instead when CI=true.

usage: hidraw_test.py --korvex PATH --korvexctl PATH --bed PATH --wrapper PATH --work DIR
       hidraw_test.py --missing WHAT
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import time

from atspi_test import Session, controls, do_action, find, states
from desktop_support import Failure, Skip, log, skip_outcome, wait_for

NOBODY = 65534
# A mouse plugged in after start is scanned and used within this time (milliseconds).
USED_WITHIN = 1000
NOT_LINKED = "The mouse is not linked"


class Bed:
    """One mouse_bed process with its testbed; commands answer with the packet log's time."""

    def __init__(self, tools, work):
        self.log_path = os.path.join(work, "packets.log")
        self.process = subprocess.Popen([tools.wrapper, tools.bed, self.log_path], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=open(os.path.join(work, "bed.log"), "w"),
                                        text=True)
        first = self.process.stdout.readline().split()
        if len(first) != 2 or first[0] != "dir":
            raise Failure("mouse_bed did not start (see %s/bed.log)" % work)
        self.dir = first[1]

    def do(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        reply = self.process.stdout.readline().split()
        if not reply or reply[0] != "ok":
            raise Failure("mouse_bed refused %r: %s" % (line, " ".join(reply) or "no answer"))
        if len(reply) > 2:
            self.node = reply[2]
        return int(reply[1])

    def packets(self, kind=None, since=0):
        """(ms, node, call, hex, failed) of the packets a connection received, oldest first."""
        found = []
        with open(self.log_path) as file:
            for line in file:
                words = line.split()
                if len(words) < 5:
                    continue
                ms, node, where, call, data = int(words[0]), words[1], words[2], words[3], words[4]
                if ms >= since and (kind is None or where == kind):
                    found.append((ms, node, call, data, len(words) > 5))
        return found

    def stop(self):
        if self.process.poll() is None:
            try:
                self.process.stdin.write("quit\n")
                self.process.stdin.flush()
                self.process.wait(5)
            except (BrokenPipeError, subprocess.TimeoutExpired):
                self.process.kill()
                self.process.wait()


def status_reads(bed, kind, since=0):
    return [p for p in bed.packets(kind, since) if p[2] == "get" and p[3].startswith("05")]


def dpi_sets(bed, node=None, since=0):
    return [p for p in bed.packets(node, since) if p[2] == "set" and p[3][2:4] == "02"]


class Case:
    """One row of the table: its own testbed, data folder and programs."""

    def __init__(self, tools, session, name):
        self.tools = tools
        self.session = session
        self.work = os.path.join(tools.work, name)
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(self.work)
        self.data = os.path.join(self.work, "data")
        self.bed = Bed(tools, self.work)
        self.programs = []

    def env(self, display=True, extra=None):
        env = dict(self.session.env)
        env["UMOCKDEV_DIR"] = self.bed.dir
        if not display:
            env["QT_QPA_PLATFORM"] = "offscreen"
        env.update(extra or {})
        return env

    def korvex(self, *args, display=True, user=None, name="korvex", data=None, extra=None):
        command = [self.tools.wrapper] + (as_user(user) if user else []) + [self.tools.korvex, "--data-dir",
                                                                            data or self.data] + list(args)
        output = os.path.join(self.work, name + ".log")
        process = subprocess.Popen(command, env=self.env(display, extra), stdout=open(output, "w"),
                                   stderr=subprocess.STDOUT)
        process.output = output
        self.programs.append(process)
        return process

    def korvexctl(self, *args, user=None, data=None):
        command = [self.tools.wrapper] + (as_user(user) if user else []) + [self.tools.korvexctl, "--data-dir",
                                                                            data or self.data] + list(args)
        return subprocess.run(command, env=self.env(False), capture_output=True, text=True, timeout=60)

    def stop(self):
        for process in self.programs:
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.bed.stop()


def as_user(uid):
    return ["setpriv", "--reuid=%d" % uid, "--regid=%d" % uid, "--clear-groups"]


def output_of(process):
    with open(process.output) as file:
        return file.read()


def ended(process, seconds):
    try:
        return process.wait(seconds)
    except subprocess.TimeoutExpired:
        return None


# --- the window through the accessibility bus ----------------------------------------------------

def window_of(process):
    import pyatspi

    def found():
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == "korvex" and app.get_process_id() == process.pid:
                return next((w for w in app if w is not None and w.name == "Korvex Mouse"), None)
        return None
    window = wait_for("korvex %d on the accessibility bus" % process.pid, found, 20)
    wait_for("the window's controls", lambda: controls(window))
    return window


def dpi_levels(window):
    """The DPI section's level buttons, named by their DPI, in level order."""
    return [child for role, name, child in controls(window) if role == "radio button" and re.fullmatch(r"\d+", name)]


def current_dpi_level(window):
    checked = [i for i, child in enumerate(dpi_levels(window)) if "checked" in states(child)]
    return checked[0] if len(checked) == 1 else None


def battery_level(window):
    bar = find(window, "progress bar", "Battery")
    return None if bar is None else int(bar.queryValue().currentValue)


def link_text_shown(window):
    return any(role == "label" and name.startswith(NOT_LINKED) for role, name, _ in controls(window))


def press_dpi_level(window, index):
    do_action(dpi_levels(window)[index], "Toggle")


def window_shown(session, process):
    """Whether the main window is on the screen (the attention notice without a mouse is another)."""
    found = session.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(process.pid), "--name",
                         "^Korvex Mouse$"], check=False)
    return bool(found.stdout.split())


# How long a wait for what must happen may take: a bound only (a passing wait ends as soon as it is
# seen), generous for a loaded two-core machine running the whole suite in parallel.
LOADED_WAIT = 30


# --- the cases -------------------------------------------------------------------------------------

def plugged_in_after_start(kind):
    def run(case):
        korvex = case.korvex()
        window = window_of(korvex)
        time.sleep(0.5)  # the start's own scan is over: only the arrival can find the mouse
        if case.bed.packets():
            raise Failure("packets before any mouse was plugged in: %s" % case.bed.packets())
        added = case.bed.do("add " + kind)
        reads = wait_for("a status read on the %s node" % kind, lambda: status_reads(case.bed, kind), LOADED_WAIT)
        if reads[0][0] - added > USED_WITHIN:
            raise Failure("the %s node was first used %d ms after it came" % (kind, reads[0][0] - added))
        # Used for commands too: a DPI level pressed in the window goes to this node.
        level = 2 if current_dpi_level(window) != 2 else 3
        press_dpi_level(window, level)
        sets = wait_for("the DPI level sent to the %s node" % kind, lambda: dpi_sets(case.bed, kind), LOADED_WAIT)
        if int(sets[-1][3][10:12], 16) != level or sets[-1][4]:
            raise Failure("the %s node got %s" % (kind, sets[-1]))
        if korvex.poll() is not None:
            raise Failure("korvex ended (%d)" % korvex.returncode)
        return "used %d ms after the plug" % (reads[0][0] - added)
    return run


def one_of_two_removed(case):
    case.bed.do("add wired")
    case.bed.do("add receiver")
    korvex = case.korvex()
    window = window_of(korvex)
    wait_for("the status read on the cable", lambda: status_reads(case.bed, "wired"), LOADED_WAIT)
    removed = case.bed.do("remove wired")
    time.sleep(0.5)
    press_dpi_level(window, 3 if current_dpi_level(window) != 3 else 2)
    wait_for("the DPI level sent to the receiver", lambda: dpi_sets(case.bed, "receiver", removed), LOADED_WAIT)
    late = case.bed.packets("wired", removed)
    if late:
        raise Failure("packets to the removed cable node: %s" % late)
    if korvex.poll() is not None:
        raise Failure("korvex ended (%d) with the receiver still there" % korvex.returncode)
    return "the receiver took over; nothing went to the removed cable node"


def losses_follow_the_priority(case):
    for kind in ("receiver", "ble", "wired"):
        case.bed.do("add " + kind)
    korvex = case.korvex()
    window = window_of(korvex)
    wait_for("the status read on the cable", lambda: status_reads(case.bed, "wired"), LOADED_WAIT)
    level = 1
    # Cable first, then Bluetooth LE, then the receiver: each loss moves the commands to the next.
    for gone, next_kind in (("wired", "ble"), ("ble", "receiver")):
        removed = case.bed.do("remove " + gone)
        time.sleep(0.5)
        level = 2 if level != 2 else 3
        press_dpi_level(window, level)
        wait_for("the DPI level sent to %s once %s went" % (next_kind, gone),
                 lambda: dpi_sets(case.bed, next_kind, removed), LOADED_WAIT)
        node = case.bed.packets(next_kind)[-1][1]
        wrong = [p for p in case.bed.packets(since=removed) if p[2] == "set" and p[1] != node]
        if wrong:
            raise Failure("after %s went, commands also went elsewhere: %s" % (gone, wrong))
    return "cable -> Bluetooth LE -> receiver"


def all_removed_ends(case):
    case.bed.do("add wired")
    case.bed.do("add ble")
    korvex = case.korvex()
    wait_for("the status read on the cable", lambda: status_reads(case.bed, "wired"), LOADED_WAIT)
    case.bed.do("remove ble")
    case.bed.do("remove wired")
    code = ended(korvex, LOADED_WAIT)
    if code is None:
        raise Failure("korvex still runs 5 s after the last mouse went")
    if code != 0:
        raise Failure("korvex ended with %d: %s" % (code, output_of(korvex)))
    return "ended (0)"


def all_removed_waits_hidden(case):
    case.bed.do("add receiver")
    korvex = case.korvex("--hidden")
    wait_for("the status read on the receiver", lambda: status_reads(case.bed, "receiver"), LOADED_WAIT)
    removed = case.bed.do("remove receiver")
    if ended(korvex, 2) is not None:
        raise Failure("korvex --hidden ended (%d) when the last mouse went" % korvex.returncode)
    if window_shown(case.session, korvex):
        raise Failure("the window shows while korvex --hidden waits for the mouse")
    added = case.bed.do("add wired")
    reads = wait_for("the cable used after the wait", lambda: status_reads(case.bed, "wired", removed), LOADED_WAIT)
    if reads[0][0] - added > USED_WITHIN:
        raise Failure("the cable was used %d ms after it came" % (reads[0][0] - added))
    time.sleep(0.3)
    if window_shown(case.session, korvex):
        raise Failure("the window showed by itself in --hidden")
    # A second start asks for the window.
    second = case.korvex(name="second")
    if ended(second, LOADED_WAIT) != 0:
        raise Failure("the second start did not end cleanly: %s" % output_of(second))
    wait_for("the window after a second start", lambda: window_shown(case.session, korvex), LOADED_WAIT)
    return "waited in the tray, took the cable, showed on the second start"


def replugged_within_a_second(case):
    case.bed.do("add receiver")  # the program stays: the cable is not its last mouse
    case.bed.do("add wired")
    korvex = case.korvex()
    window = window_of(korvex)
    wait_for("the status read on the cable", lambda: status_reads(case.bed, "wired"), LOADED_WAIT)
    case.bed.do("remove wired")
    time.sleep(0.3)
    added = case.bed.do("add wired")
    wait_for("the cable read again", lambda: status_reads(case.bed, "wired", added), LOADED_WAIT)
    if ended(korvex, 1) is not None:
        raise Failure("korvex ended (%d) on the quick replug" % korvex.returncode)
    press_dpi_level(window, 1 if current_dpi_level(window) != 1 else 2)
    sets = wait_for("the DPI level sent to the cable", lambda: dpi_sets(case.bed, "wired", added), LOADED_WAIT)
    if any(p[4] for p in case.bed.packets("wired", added)):
        raise Failure("calls on the replugged node failed: %s" % sets)
    return "the replugged cable is used"


def receiver_link_lost_and_found(case):
    case.bed.do("add receiver")
    korvex = case.korvex()
    window = window_of(korvex)
    wait_for("the status read on the receiver", lambda: status_reads(case.bed, "receiver"), LOADED_WAIT)
    if link_text_shown(window):
        raise Failure("the link text shows while the mouse is linked")
    case.bed.do("link 0")
    wait_for("the link text", lambda: link_text_shown(window), LOADED_WAIT)
    status = case.korvexctl("status", data=os.path.join(case.work, "ctl"))
    if "not linked" not in status.stdout + status.stderr:
        raise Failure("korvexctl status does not say the mouse is not linked: %s%s" % (status.stdout, status.stderr))
    case.bed.do("link 1")
    wait_for("the link text to go", lambda: not link_text_shown(window), LOADED_WAIT)
    return "link text shown and hidden; korvexctl status: not linked"


def window_back_while_the_mouse_is_off(case):
    case.bed.do("add receiver")
    korvex = case.korvex()
    window_of(korvex)
    wait_for("the window shown by the mouse's answer", lambda: window_shown(case.session, korvex), LOADED_WAIT)
    case.bed.do("link 0")
    time.sleep(0.3)
    # Each further start asks for the window; with the mouse off it still comes, and stays.
    for start in range(2):
        second = case.korvex(name="start%d" % start)
        if ended(second, LOADED_WAIT) != 0:
            raise Failure("start %d did not end cleanly: %s" % (start + 2, output_of(second)))
        wait_for("the window after start %d" % (start + 2), lambda: window_shown(case.session, korvex), LOADED_WAIT)
        time.sleep(0.5)
        if not window_shown(case.session, korvex):
            raise Failure("the window went again after start %d" % (start + 2))
    return "shown after each start with the mouse off"


def reports_from_the_mouse(case):
    case.bed.do("add wired")
    korvex = case.korvex()
    window = window_of(korvex)
    wait_for("the status read on the cable", lambda: status_reads(case.bed, "wired"), LOADED_WAIT)
    # The level the window picks is the mouse's; its DPI button moves it on to the next one.
    wait_for("a current DPI level", lambda: current_dpi_level(window) is not None, LOADED_WAIT)
    before = 3
    press_dpi_level(window, before)
    wait_for("the DPI level sent to the cable", lambda: dpi_sets(case.bed, "wired"), LOADED_WAIT)
    # While a change is on its way the mouse's reports do not overwrite it; a hand is slower.
    time.sleep(0.5)
    case.bed.do("dpi-button")
    wait_for("the DPI button's level in the window", lambda: current_dpi_level(window) == before + 1, LOADED_WAIT)
    case.bed.do("battery 12")
    wait_for("the battery at 12 %", lambda: battery_level(window) == 12, LOADED_WAIT)
    header = find(window, "push button", "Polling Rate")
    do_action(header, "Press")
    dial = wait_for("the polling-rate dial", lambda: find(window, "dial", "Polling Rate"), LOADED_WAIT)
    rate = dial.queryValue().currentValue
    case.bed.do("rate-button")
    wait_for("the report-rate button's rate in the window",
             lambda: find(window, "dial", "Polling Rate").queryValue().currentValue != rate, LOADED_WAIT)
    return "DPI level %d -> %d, battery 12 %%, rate %d -> %d" % (
        before, current_dpi_level(window), rate, find(window, "dial", "Polling Rate").queryValue().currentValue)


def profile_value(case, key):
    """The value of key in the current profile's file (profile 1: default0.psf), or None."""
    path = os.path.join(case.data, "config", "default0.psf")
    try:
        with open(path, "rb") as file:
            text = file.read().decode("utf-16")
    except (OSError, UnicodeDecodeError):
        return None
    found = re.search(r"^\s*" + re.escape(key) + r"=(\w+)", text, re.M)
    return found.group(1) if found else None


def mouse_change_saved(case):
    case.bed.do("add wired")
    korvex = case.korvex()
    window = window_of(korvex)
    wait_for("the status read on the cable", lambda: status_reads(case.bed, "wired"), LOADED_WAIT)
    time.sleep(0.5)
    # The mouse starts at level 1; its first report of level 2 is the start value and changes nothing.
    case.bed.do("dpi-button")
    case.bed.do("dpi-button")
    wait_for("the mouse's level 3 in the window", lambda: current_dpi_level(window) == 3, LOADED_WAIT)
    pressed = time.monotonic()
    wait_for("level 3 in the profile file", lambda: profile_value(case, "CurrentDPILevelValue") == "03", 13)
    if korvex.poll() is not None:
        raise Failure("korvex ended (%d)" % korvex.returncode)
    return "on disk %.1f s after the mouse's change" % (time.monotonic() - pressed)


def node_not_permitted(case):
    case.bed.do("add wired")
    # The testbed is opened to the other user; the mouse's node alone is closed to everyone.
    share(case.bed.dir)
    node = case.bed.node
    os.chmod(os.path.join(case.bed.dir, "dev", node), 0)
    user = NOBODY if os.geteuid() == 0 else None
    data = os.path.join(case.work, "user")
    os.makedirs(data)
    runtime = os.path.join(data, "runtime")
    os.makedirs(runtime, mode=0o700)
    if user is not None:
        for folder in (data, runtime):
            os.chown(folder, NOBODY, NOBODY)
    status = case.korvexctl("status", user=user, data=os.path.join(data, "ctl"))
    said = status.stdout + status.stderr
    # Exit code 4: the mouse is there, but this user may not open it.
    if status.returncode != 4 or "/dev/" + node not in said:
        raise Failure("korvexctl status (%d) does not name the node: %s" % (status.returncode, said))
    doctor = case.korvexctl("doctor", user=user, data=os.path.join(data, "ctl"))
    if doctor.returncode != 4 or "70-korvex-mouse.rules" not in doctor.stdout + doctor.stderr:
        raise Failure("korvexctl doctor does not name the udev rule: %s%s" % (doctor.stdout, doctor.stderr))
    korvex = case.korvex(display=False, user=user, data=os.path.join(data, "window"),
                         extra={"XDG_RUNTIME_DIR": runtime, "HOME": data})
    wait_for("korvex to name the node and the rule",
             lambda: "/dev/" + node in output_of(korvex) and "70-korvex-mouse.rules" in output_of(korvex), LOADED_WAIT)
    if case.bed.packets("wired"):
        raise Failure("packets reached the closed node: %s" % case.bed.packets("wired"))
    return "korvexctl and korvex name /dev/%s and the udev rule (as uid %d)" % (node, os.geteuid() if user is None else user)


def foreign_product_never_opened(case):
    case.bed.do("add foreign")
    case.bed.do("add wired")
    korvex = case.korvex()
    window = window_of(korvex)
    wait_for("the status read on the cable", lambda: status_reads(case.bed, "wired"), LOADED_WAIT)
    press_dpi_level(window, 4 if current_dpi_level(window) != 4 else 2)
    wait_for("the DPI level sent to the cable", lambda: dpi_sets(case.bed, "wired"), LOADED_WAIT)
    status = case.korvexctl("status", data=os.path.join(case.work, "ctl"))
    if status.returncode != 0:
        raise Failure("korvexctl status failed: %s" % status.stderr)
    if case.bed.packets("foreign"):
        raise Failure("the other product's node got commands: %s" % case.bed.packets("foreign"))
    return "nothing reached the other product's node"


def pair_over_the_receiver(case):
    case.bed.do("add receiver")
    case.bed.do("link 0")
    paired = case.korvexctl("pair")
    if paired.returncode != 0 or "paired" not in paired.stdout:
        raise Failure("korvexctl pair (%d): %s%s" % (paired.returncode, paired.stdout, paired.stderr))
    if not [p for p in case.bed.packets("receiver") if p[2] == "set"]:
        raise Failure("no pairing request reached the receiver")
    return "paired"


def pair_through_a_replugged_receiver(case):
    case.bed.do("add receiver")
    case.bed.do("link 0")
    case.bed.do("pairable 0")  # the mouse is switched on only later
    command = [case.tools.wrapper, case.tools.korvexctl, "--data-dir", case.data, "pair"]
    output = os.path.join(case.work, "pair.log")
    pair = subprocess.Popen(command, env=case.env(False), stdout=open(output, "w"), stderr=subprocess.STDOUT)
    case.programs.append(pair)
    wait_for("the pairing request", lambda: [p for p in case.bed.packets("receiver") if p[2] == "set"], LOADED_WAIT)
    removed = case.bed.do("remove receiver")
    time.sleep(0.3)
    case.bed.do("add receiver")
    case.bed.do("link 1")
    code = ended(pair, LOADED_WAIT)
    with open(output) as file:
        said = file.read()
    if code != 0 or "paired" not in said:
        raise Failure("korvexctl pair (%s) did not take the receiver back: %s" % (code, said))
    # The link came as a report of the new node: the removed one is fed nothing more.
    old = {p[1] for p in case.bed.packets("receiver") if p[0] < removed}
    late = [p for p in case.bed.packets("receiver", removed) if p[1] in old]
    if late:
        raise Failure("packets went to the removed receiver node after its removal: %s" % late)
    return "paired on the link reported by the receiver's new node"


def share(folder):
    """Opens the testbed to every user (root's files are private)."""
    for root, dirs, files in os.walk(folder):
        os.chmod(root, 0o777)
        for name in files:
            path = os.path.join(root, name)
            if not os.path.islink(path):
                os.chmod(path, 0o666)
    for node in os.listdir(os.path.join(folder, "dev")):
        os.chmod(os.path.join(folder, "dev", node), 0o666)


CASES = [
    ("plugged in after start: cable", plugged_in_after_start("wired")),
    ("plugged in after start: receiver", plugged_in_after_start("receiver")),
    ("plugged in after start: Bluetooth LE", plugged_in_after_start("ble")),
    ("one of two removed", one_of_two_removed),
    ("three connections lost one by one", losses_follow_the_priority),
    ("all removed: ends", all_removed_ends),
    ("all removed: waits with --hidden", all_removed_waits_hidden),
    ("removed and plugged in again within 1 s", replugged_within_a_second),
    ("the receiver's link lost and found", receiver_link_lost_and_found),
    ("the window brought back while the receiver's mouse is off", window_back_while_the_mouse_is_off),
    ("reports from the mouse: DPI button, battery, report-rate button", reports_from_the_mouse),
    ("the mouse's own change saved", mouse_change_saved),
    ("a node the user may not open", node_not_permitted),
    ("the same vendor with another product id", foreign_product_never_opened),
    ("korvexctl pair over the receiver", pair_over_the_receiver),
    ("korvexctl pair while the receiver is replugged", pair_through_a_replugged_receiver),
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--korvex")
    parser.add_argument("--korvexctl")
    parser.add_argument("--bed")
    parser.add_argument("--wrapper")
    parser.add_argument("--work")
    parser.add_argument("--missing")
    parser.add_argument("--only", help="run the cases whose name contains this text")
    tools = parser.parse_args()
    if tools.missing:
        return skip_outcome("not built: " + tools.missing + " is missing (scripts/setup.sh installs it)")
    tools.work = os.path.abspath(tools.work)
    os.makedirs(tools.work, exist_ok=True)
    session = Session(tools.korvex, tools.work)
    failures = 0
    try:
        if not tools.wrapper or not shutil.which(tools.wrapper):
            raise Skip("umockdev-wrapper is not installed (package umockdev)")
        if not shutil.which("setpriv"):
            raise Skip("setpriv is not installed (package util-linux)")
        session.start()
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = session.env["DBUS_SESSION_BUS_ADDRESS"]
        os.environ["DISPLAY"] = session.env["DISPLAY"]
        session.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        session.env["QT_ACCESSIBILITY"] = "1"
        try:
            import pyatspi  # noqa: F401 (python3-pyatspi)
        except ImportError:
            raise Skip("pyatspi is not installed (package python3-pyatspi)")
        for number, (name, run) in enumerate(CASES):
            if tools.only and tools.only not in name:
                continue
            case = Case(tools, session, "case%02d" % number)
            began = time.monotonic()
            try:
                log("ok   %s: %s (%.1f s)" % (name, run(case), time.monotonic() - began))
            except Failure as failure:
                failures += 1
                log("FAIL %s: %s (see %s)" % (name, failure, case.work))
            finally:
                case.stop()
    except Skip as reason:
        return skip_outcome(str(reason))
    finally:
        session.stop()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
