#!/usr/bin/env python3
"""The window program on a real display server, driven as a user drives it.

Starts `korvex --simulate` on Xvfb with the openbox window manager (and a session bus with a
StatusNotifierItem watcher and host, as desktops run the tray) or on headless weston, drives it with
xdotool and compares what the display shows with what `korvex --screenshot` renders for the same
state. Exits 77 (skipped) only when the display server cannot start, and fails instead when CI=true.

usage: desktop_test.py x11|wayland --korvex PATH --lang-file Lan_En.txt --work DIR
"""

import argparse
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import time

from desktop_support import Failure, Skip, log, skip_outcome, wait_for

# A frame matches the render when the mean absolute difference of its pixels is under 3 % and under
# 0.05 % of its pixels differ by more than a quarter of the range: a popup left behind or a dialog
# that did not open moves the mean little on the dark skin, but over a thousand pixels strongly.
MEAN_LIMIT = 0.03
STRONG_LIMIT = 0.0005
# The battery icon and its level text change on the battery display's first tick, a second after the
# link; the render is made before it. Left out of every comparison (window pixels, scale 1).
BATTERY = (48, 433, 123, 498)
SCREEN = (1600, 1000)  # the UI scale is 1 on this screen, as the renders are made
WINDOW = (1127, 740)
TITLE = "^Korvex Mouse$"
WESTON_PANEL = 32  # the height of the panel of weston's desktop shell
STARTS = 3  # the first frame of several starts: a race shows only on some of them


def run(args, env=None, check=True):
    done = subprocess.run(args, env=env, capture_output=True, text=True)
    if check and done.returncode != 0:
        raise Failure("%s failed (%d): %s" % (" ".join(args), done.returncode, done.stderr.strip()))
    return done


def without_battery(path):
    masked = path[:-4] + "-compared.png"
    run(["convert", path, "-alpha", "off", "-fill", "black", "-draw", "rectangle %d,%d %d,%d" % BATTERY, masked])
    return masked


def difference(shown, rendered):
    """(mean absolute difference, share of strongly differing pixels) of two pictures of one size."""
    shown, rendered = without_battery(shown), without_battery(rendered)
    mean = run(["compare", "-metric", "MAE", shown, rendered, "null:"], check=False)
    strong = run(["compare", "-fuzz", "25%", "-metric", "AE", shown, rendered, "null:"], check=False)
    if mean.returncode > 1 or strong.returncode > 1:
        raise Failure("cannot compare %s with %s: %s%s" % (shown, rendered, mean.stderr, strong.stderr))
    share = float(re.search(r"\(([0-9.e+-]+)\)", mean.stderr).group(1))
    pixels = float(strong.stderr.split()[0])
    return share, pixels / (WINDOW[0] * WINDOW[1])


class Desktop:
    """One desktop for the tests: the display server, its window manager or shell, a session bus with
    a tray, and the programs started on it. Everything it starts it ends."""

    def __init__(self, kind, korvex, work, tray=True):
        self.kind = kind
        self.tray = tray
        self.korvex = korvex
        self.work = work
        self.processes = []
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE",
                                 "XDG_CURRENT_DESKTOP", "DBUS_SESSION_BUS_ADDRESS", "QT_SCALE_FACTOR")}
        runtime = os.path.join(work, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        home = os.path.join(work, "home")
        os.makedirs(home, exist_ok=True)
        self.env.update(XDG_RUNTIME_DIR=runtime, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                        XDG_DATA_HOME=os.path.join(home, ".local/share"))
        self.starts = 0
        self.bus = None

    # --- the desktop ---------------------------------------------------------------------------

    def start(self):
        if self.kind == "x11":
            self.start_x11()
            self.start_bus()
            if self.tray:
                self.start_tray()
        elif self.kind == "wayland-x11":
            self.start_weston_on_x11()
        else:
            self.start_wayland()

    def spawn(self, args, env=None, **kwargs):
        process = subprocess.Popen(args, env=env or self.env, **kwargs)
        self.processes.append(process)
        return process

    def start_x11(self):
        self.start_xvfb()
        self.env["QT_QPA_PLATFORM"] = "xcb"
        self.spawn(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                   stderr=open(os.path.join(self.work, "openbox.log"), "w"))
        wait_for("openbox to manage the screen",
                 lambda: "window id" in run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], self.env,
                                            check=False).stdout)
        self.pointer_away()

    def start_xvfb(self):
        if not shutil.which("Xvfb"):
            raise Skip("Xvfb is not installed (scripts/setup.sh installs it)")
        read, write = os.pipe()
        server = self.spawn(["Xvfb", "-displayfd", str(write), "-screen", "0", "%dx%dx24" % SCREEN,
                             "-nolisten", "tcp", "-noreset"], pass_fds=(write,),
                            stderr=open(os.path.join(self.work, "xvfb.log"), "w"))
        os.close(write)
        number = b""
        with os.fdopen(read, "rb") as pipe:
            number = pipe.readline().strip()
        if not number or server.poll() is not None:
            raise Skip("Xvfb could not start a display (see %s/xvfb.log)" % self.work)
        self.env["DISPLAY"] = ":" + number.decode()

    def start_bus(self):
        """A session bus with a notification daemon (a stand-in recording each Notify call)."""
        import dbus  # python3-dbus

        bus = self.spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                         stdout=subprocess.PIPE, stderr=open(os.path.join(self.work, "dbus.log"), "w"), text=True)
        address = bus.stdout.readline().strip()
        if not address:
            raise Failure("dbus-daemon gave no address")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        self.bus = dbus.bus.BusConnection(address)
        self.notify_record = os.path.join(self.work, "notifications-%s.jsonl" % ("tray" if self.tray else "no-tray"))
        open(self.notify_record, "w").close()
        self.spawn([sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)), "notification_daemon.py"),
                    self.notify_record], stderr=open(os.path.join(self.work, "notification-daemon.log"), "w"))
        wait_for("the notification daemon on the bus",
                 lambda: self.bus.name_has_owner("org.freedesktop.Notifications"))

    def notifications(self):
        """The Notify calls the daemon received, in order."""
        with open(self.notify_record) as file:
            return [json.loads(line) for line in file if line.strip()]

    def start_tray(self):
        """The StatusNotifierItem watcher and a host on the session bus, as a desktop's panel has."""
        self.start_watcher()
        self.register_host()

    def start_watcher(self):
        self.spawn(["status-notifier-watcher"], stdout=subprocess.DEVNULL,
                   stderr=open(os.path.join(self.work, "watcher.log"), "w"))
        wait_for("the StatusNotifierWatcher on the bus",
                 lambda: self.bus.name_has_owner("org.kde.StatusNotifierWatcher"))

    def register_host(self):
        """A panel's tray (a StatusNotifier host) registers with the watcher."""
        host = "org.kde.StatusNotifierHost-%d" % os.getpid()
        self.bus.request_name(host)
        self.watcher().RegisterStatusNotifierHost(host, dbus_interface="org.kde.StatusNotifierWatcher")

    def start_wayland(self):
        if not shutil.which("weston"):
            raise Skip("weston is not installed (scripts/setup.sh installs it)")
        socket = "korvex-test-%d" % os.getpid()
        # The output is as wide as the window and as high as the window under weston's panel: the
        # desktop shell can place the window only at the panel's lower left corner.
        compositor = self.spawn(["weston", "--backend=headless-backend.so", "--use-pixman", "--debug",
                                 "--no-config", "--idle-time=0", "--socket=" + socket,
                                 "--width=%d" % WINDOW[0], "--height=%d" % (WESTON_PANEL + WINDOW[1])],
                                stdout=subprocess.DEVNULL, stderr=open(os.path.join(self.work, "weston.log"), "w"))
        path = os.path.join(self.env["XDG_RUNTIME_DIR"], socket)
        try:
            wait_for("weston's socket", lambda: os.path.exists(path) or compositor.poll() is not None, 10)
        except Failure:
            pass
        if compositor.poll() is not None or not os.path.exists(path):
            raise Skip("weston could not start a headless output (see %s/weston.log)" % self.work)
        self.env["WAYLAND_DISPLAY"] = socket
        self.env["QT_QPA_PLATFORM"] = "wayland"

    def start_weston_on_x11(self):
        """weston in a window on Xvfb (its X11 backend): xdotool drives the X pointer and keyboard, and
        weston hands them to its clients as a Wayland seat. The window program is a Wayland client."""
        if not shutil.which("weston"):
            raise Skip("weston is not installed (scripts/setup.sh installs it)")
        self.start_xvfb()
        socket = "korvex-test-x11-%d" % os.getpid()
        compositor = self.spawn(["weston", "--backend=x11-backend.so", "--use-pixman", "--no-config",
                                 "--idle-time=0", "--socket=" + socket, "--width=%d" % WINDOW[0],
                                 "--height=%d" % (WESTON_PANEL + WINDOW[1])],
                                stdout=subprocess.DEVNULL, stderr=open(os.path.join(self.work, "weston-x11.log"), "w"))
        path = os.path.join(self.env["XDG_RUNTIME_DIR"], socket)
        window = None
        try:
            wait_for("weston's socket", lambda: os.path.exists(path) or compositor.poll() is not None, 10)
            window = wait_for("weston's window", lambda: run(["xdotool", "search", "--class", "^Weston Compositor$"],
                                                            self.env, check=False).stdout.split(), 10)[0]
        except Failure:
            pass
        if compositor.poll() is not None or not os.path.exists(path) or not window:
            raise Skip("weston could not start on Xvfb (see %s/weston-x11.log)" % self.work)
        # weston's seat has the keyboard while its window has the X focus.
        run(["xdotool", "windowfocus", "--sync", window], self.env)
        self.env["WAYLAND_DISPLAY"] = socket
        self.env["QT_QPA_PLATFORM"] = "wayland"
        # weston moves its pointer by the X pointer's moves, held inside its output: one move to each
        # corner puts the two at the same place, and each later move lands where it is sent.
        for corner in ((0, 0), (WINDOW[0] - 1, WESTON_PANEL + WINDOW[1] - 1), (0, 0)):
            run(["xdotool", "mousemove", "--sync", str(corner[0]), str(corner[1])], self.env)
            time.sleep(0.1)
        self.pointer_away()

    def sub_dialogs(self):
        """The ids of the shown sub-dialogs (dialogs and notices over the main window)."""
        found = run(["xdotool", "search", "--onlyvisible", "--name", "^Gaming Mouse$"], self.env, check=False)
        return found.stdout.split()

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()

    # --- the window program --------------------------------------------------------------------

    def start_program(self, trace=None, extra=(), env=None):
        """Starts korvex --simulate with a fresh data folder (and its packet trace, the extra
        arguments and environment variables); returns the process."""
        self.starts += 1
        data = os.path.join(self.work, "data-%d" % self.starts)
        shutil.rmtree(data, ignore_errors=True)
        return self.spawn([self.korvex, "--simulate", "--data-dir", data] + (["--trace", trace] if trace else [])
                          + list(extra), env=dict(self.env, **env) if env else None,
                          stdout=subprocess.DEVNULL,
                          stderr=open(os.path.join(self.work, "korvex-%d.log" % self.starts), "w"))

    def end_program(self, program):
        program.terminate()
        program.wait(10)

    def end_programs(self):
        """Ends every window program still running (one instance per user: a new start would only
        bring the old one forward)."""
        for process in self.processes:
            if process.args[0] == self.korvex and process.poll() is None:
                self.end_program(process)

    def window_state(self):
        """The WM_STATE of the window program's main window as the window manager keeps it ("Normal",
        "Iconic"), or None while no window of that name is managed (never made, or hidden)."""
        found = run(["xdotool", "search", "--name", TITLE], self.env, check=False)
        for window in found.stdout.split():
            state = run(["xprop", "-id", window, "WM_STATE"], self.env, check=False).stdout
            match = re.search(r"window state: (\w+)", state)
            if match and match.group(1) in ("Normal", "Iconic"):
                return match.group(1)
        return None

    def window(self):
        """The id of the window program's main window while it is shown, else None."""
        found = run(["xdotool", "search", "--onlyvisible", "--name", TITLE], self.env, check=False)
        ids = found.stdout.split()
        return ids[0] if ids else None

    def geometry(self, window):
        shell = run(["xdotool", "getwindowgeometry", "--shell", window], self.env).stdout
        values = dict(line.split("=", 1) for line in shell.split())
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def capture(self, name, where=None):
        """What the display shows of the window (with anything over it), as a PNG."""
        path = os.path.join(self.work, "shown-%s.png" % name)
        if self.kind == "wayland":
            for old in os.listdir(self.work):
                if old.startswith("wayland-screenshot"):
                    os.remove(os.path.join(self.work, old))
            subprocess.run(["weston-screenshooter"], cwd=self.work, env=self.env, capture_output=True)
            shots = [f for f in os.listdir(self.work) if f.startswith("wayland-screenshot")]
            if not shots:
                return None
            run(["convert", os.path.join(self.work, shots[0]), "-crop",
                 "%dx%d+0+%d" % (WINDOW[0], WINDOW[1], WESTON_PANEL), "+repage", path])
            return path
        x, y, width, height = where
        run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (width, height, x, y), "+repage", path],
            self.env)
        return path

    def pointer_away(self):
        """Moves the pointer off the window, so no control shows its hover look (on weston's panel,
        away from its launcher, whose tooltip would cover the window)."""
        if self.kind == "wayland-x11":
            run(["xdotool", "mousemove", str(WINDOW[0] // 2), str(WESTON_PANEL // 2)], self.env)
        else:
            run(["xdotool", "mousemove", "2", "2"], self.env)

    def click(self, where, point):
        x, y = where[0] + point[0], where[1] + point[1]
        run(["xdotool", "mousemove", "--sync", str(x), str(y)], self.env)
        time.sleep(0.1)  # the hover the window shows before a press, as with a hand on the mouse
        run(["xdotool", "click", "1"], self.env)
        time.sleep(0.2)
        self.pointer_away()

    def matches(self, name, rendered, where=None, seconds=8.0):
        """Waits until the display shows what the render shows; fails with the last difference."""
        last = [None]

        def probe():
            shown = self.capture(name, where)
            if not shown:
                return False
            last[0] = difference(shown, rendered)
            return last[0][0] < MEAN_LIMIT and last[0][1] < STRONG_LIMIT

        try:
            wait_for(name, probe, seconds, 0.3)
        except Failure:
            mean, strong = last[0] if last[0] else (1.0, 1.0)
            raise Failure("%s: the display differs from the render (mean %.2f %%, %.2f %% of the pixels "
                          "strongly; see %s)" % (name, mean * 100, strong * 100,
                                                 os.path.join(self.work, "shown-%s.png" % name)))
        mean, strong = last[0]
        log("ok   %s (mean difference %.2f %%, strong %.2f %%)" % (name, mean * 100, strong * 100))

    # --- the tray ------------------------------------------------------------------------------

    def watcher(self):
        return self.bus.get_object("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher")

    def tray_item(self):
        """(bus name, object path) of the one item registered with the watcher, else None."""
        items = self.watcher().Get("org.kde.StatusNotifierWatcher", "RegisteredStatusNotifierItems",
                                   dbus_interface="org.freedesktop.DBus.Properties")
        if len(items) != 1:
            return None
        item = str(items[0])
        service, _, path = item.partition("/")
        return service, "/" + path if path else "/StatusNotifierItem"


def render(korvex, work, name, args):
    """Starts the render of a state by `korvex --screenshot`; returns (process, picture path)."""
    path = os.path.join(work, "render-%s.png" % name)
    data = os.path.join(work, "render-data-%s" % name)
    shutil.rmtree(data, ignore_errors=True)
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["QT_QPA_PLATFORM"] = "offscreen"
    process = subprocess.Popen([korvex, "--simulate", "--data-dir", data, "--screenshot", path, "--scale", "1"]
                               + args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    return process, path


def rendered(renders, name):
    process, path = renders[name]
    if process.wait(60) != 0:
        raise Failure("the render of %s failed: %s" % (name, process.stderr.read().strip()))
    return path


def language_texts(path):
    texts = {}
    with open(path, encoding="utf-8") as file:
        for line in file:
            number, _, text = line.rstrip("\n").partition("=")
            if number.isdigit():
                texts[int(number)] = text
    return texts


# Points of the window the user clicks, in window pixels at scale 1.
DPI_BAR = (903, 150)            # the current DPI level's bar (level 2 of a new profile): its value
DIALOG_CANCEL = (653, 419)      # the value dialog's cancel button
DPI_LABEL_3 = (933, 217)        # the third DPI level's label: makes the level current
PROFILE_BUTTON = (70, 710)      # button 3502: the profile list
POLLING_HEADER = (950, 274)     # the polling-rate section's header
MINIMISE = (1079, 19)

# What --screenshot renders for each state the tests reach: name -> its arguments.
RENDERS = {
    "start": [],
    "dpi-value": ["--dialog", "dpi-value"],
    "profile-list": ["--dialog", "profile-list"],
    "polling": ["--section", "polling"],
}


def x11_tests(desktop, renders, texts):
    # The first frame of several starts.
    trace = os.path.join(desktop.work, "trace.txt")
    for start in range(1, STARTS + 1):
        program = desktop.start_program(trace if start == STARTS else None)
        window = wait_for("the window to be shown", desktop.window)
        where = desktop.geometry(window)
        if where[2:] != WINDOW:
            raise Failure("the window is %dx%d, not %dx%d" % (where[2], where[3], WINDOW[0], WINDOW[1]))
        desktop.matches("first frame of start %d" % start, rendered(renders, "start"), where)
        if start < STARTS:
            desktop.end_program(program)

    # The tray item as a desktop's panel sees it.
    item = wait_for("the tray item to register with the watcher", desktop.tray_item)
    menu = desktop.bus.get_object(item[0], "/MenuBar")
    _, layout = menu.GetLayout(0, -1, [], dbus_interface="com.canonical.dbusmenu")
    def label(child):
        return str(child[1].get("label", "")).replace("&", "").replace("_", "")

    children = [child for child in layout[2] if str(child[1].get("type", "standard")) != "separator"]
    labels = [label(child) for child in children]
    expected = [texts[1], texts[450], texts[451], texts[452], texts[440], texts[2]]
    if labels != expected:
        raise Failure("the tray menu lists %s, not %s" % (labels, expected))
    toggles = [label(child) for child in children if str(child[1].get("toggle-type", "")) == "checkmark"]
    if toggles != [texts[450], texts[452], texts[440]]:
        raise Failure("the tray menu's check items are %s" % toggles)
    languages = [label(child) for child in children[2][2]]
    if languages != ["English", "Русский", "中文"]:
        raise Failure("the language submenu lists %s" % languages)
    log("ok   the tray item registered; its menu lists %s; languages %s"
        % (", ".join(expected), ", ".join(languages)))

    # The states a user reaches with the mouse, in order, each against its render.
    steps = [
        ("a dialog opened by a click", lambda: desktop.click(where, DPI_BAR), "dpi-value"),
        ("the dialog closed", lambda: desktop.click(where, DIALOG_CANCEL), "start"),
        ("a popup opened by a click", lambda: desktop.click(where, PROFILE_BUTTON), "profile-list"),
        ("the popup closed", lambda: run(["xdotool", "key", "Escape"], desktop.env), "start"),
        ("a section opened by a click", lambda: desktop.click(where, POLLING_HEADER), "polling"),
    ]
    before = "start"
    for name, act, state in steps:
        # Each step changes the picture by more than a match allows, or the step would prove nothing.
        change = difference(rendered(renders, before), rendered(renders, state))
        if change[1] < 2 * STRONG_LIMIT:
            raise Failure("%s: the renders of %s and %s hardly differ (%.2f %% of the pixels)"
                          % (name, before, state, change[1] * 100))
        act()
        desktop.matches(name, rendered(renders, state), where)
        before = state

    desktop.click(where, MINIMISE)
    wait_for("the minimised window to leave the screen", lambda: not desktop.window(), 10)
    service, path = item
    desktop.bus.get_object(service, path).Activate(0, 0, dbus_interface="org.kde.StatusNotifierItem")
    window = wait_for("the tray's Activate to show the window", desktop.window, 10)
    where = desktop.geometry(window)
    desktop.matches("the window back from the tray", rendered(renders, "polling"), where)

    # What the window sent to the mouse (--trace): nothing for looking around, the levels for a click
    # on a DPI label.
    # The lines of sets; the others ('@' first) tell of gets, reads and times.
    def lines():
        with open(trace) as file:
            return [line for line in file.read().splitlines() if not line.startswith("@")]

    sent = lines()
    if sent:
        raise Failure("opening and closing sent %d packets to the mouse: %s" % (len(sent), sent[0]))
    desktop.click(where, DPI_LABEL_3)
    sent = wait_for("the DPI level's packets in the trace", lines, 10)
    wrong = [line for line in sent if not re.fullmatch(r"wired ([0-9a-f]{2})+", line)]
    if wrong:
        raise Failure("trace lines not in korvexctl's format: %s" % wrong)
    log("ok   a click on a DPI label sent %d packets, traced one line each" % len(sent))

    # --hidden (the start with the desktop): the tray item and no window, until the tray asks for it.
    desktop.end_program(program)
    wait_for("the tray item of the ended program to go", lambda: desktop.tray_item() is None, 10)
    hidden = desktop.start_program(extra=["--hidden"])
    item = wait_for("the tray item of the hidden start to register", desktop.tray_item, 15)
    time.sleep(2)  # the simulated mouse answers at once; its answer must not show the window
    if desktop.window():
        raise Failure("korvex --hidden showed its window without being asked")
    service, path = item
    desktop.bus.get_object(service, path).Activate(0, 0, dbus_interface="org.kde.StatusNotifierItem")
    wait_for("the tray's Activate to show the hidden start's window", desktop.window, 10)
    log("ok   korvex --hidden waits in the tray and opens its window from it")
    desktop.end_program(hidden)
    wait_for("the tray item of the hidden start to go", lambda: desktop.tray_item() is None, 10)
    mouse_changes(desktop, texts)
    mouse_rows(desktop, renders)


BUTTON_4 = (160, 178)           # the function combo of button 4
DPI_BAR_7 = (1101, 150)         # the bar of DPI level 7, whose column cannot be switched on
UPDATES_HEADER = (950, 455)     # with every section shown: the updates section's header
FIRMWARE_BUTTON = (976, 485)    # its "Firmware Update" button once open
MACRO_MANAGER = (150, 332)
DEBOUNCE_HEADER = (950, 335)    # with every section shown
DEBOUNCE_THUMB = (883, 389)     # the debounce slider's thumb at 2 ms once its section is open
LIBRARY_BELOW_ROWS = (399, 487)  # the macro manager's library tree, below its rows


def mouse_rows(desktop, renders):
    """Wrong results and dead ends a user reached with the mouse: each must now leave the mouse and the
    window as they were."""
    trace = os.path.join(desktop.work, "trace-rows.txt")
    program = desktop.start_program(trace)
    window = wait_for("the window of the mouse rows", desktop.window)
    where = desktop.geometry(window)
    desktop.matches("the window before the mouse rows", rendered(renders, "start"), where)

    def sets():
        with open(trace) as file:
            return [line for line in file.read().splitlines() if not line.startswith("@")]

    # The function menu opened by a click: Right on a plain entry assigns nothing.
    desktop.click(where, BUTTON_4)
    run(["xdotool", "key", "--delay", "200", "Down", "Down", "Right"], desktop.env)
    time.sleep(0.5)
    run(["xdotool", "key", "Escape"], desktop.env)
    desktop.matches("the function menu closed, nothing assigned", rendered(renders, "start"), where)
    if sets():
        raise Failure("Right in the function menu sent %d packets: %s" % (len(sets()), sets()[0]))
    log("ok   Right on a function menu entry without submenu assigns nothing")

    # The bar of level 7 opens no value dialog.
    desktop.click(where, DPI_BAR_7)
    time.sleep(0.5)
    desktop.matches("a click on the bar of level 7", rendered(renders, "start"), where)
    log("ok   the bar of level 7 opens no dialog")
    desktop.end_program(program)

    # Every section shown: the firmware button asks before anything is written to the mouse.
    trace = os.path.join(desktop.work, "trace-firmware.txt")
    program = desktop.start_program(trace, extra=["--all-sections"])
    window = wait_for("the window with every section", desktop.window)
    where = desktop.geometry(window)

    def shown_windows():
        found = run(["xdotool", "search", "--onlyvisible", "--pid", str(program.pid)], desktop.env, check=False)
        return set(found.stdout.split())

    def firmware_sets():
        with open(trace) as file:
            return [line for line in file.read().splitlines() if re.fullmatch(r"wired bf.*", line)]

    wait_for("the main window alone on the screen", lambda: len(shown_windows()) == 1, 15)
    desktop.click(where, UPDATES_HEADER)
    before = shown_windows()
    desktop.click(where, FIRMWARE_BUTTON)
    wait_for("the question of the firmware button", lambda: shown_windows() - before, 10)
    time.sleep(1.5)  # the firmware dialog would have started writing by now
    if firmware_sets():
        raise Failure("the firmware button wrote %d firmware reports before any answer" % len(firmware_sets()))
    run(["xdotool", "key", "Escape"], desktop.env)
    wait_for("the question to close", lambda: shown_windows() == before, 10)
    time.sleep(1.0)
    if firmware_sets():
        raise Failure("the firmware was written after the question was cancelled")
    log("ok   the firmware button asks first; Escape writes nothing")

    # The debounce slider dragged past its end and released outside it: the value shown is sent.
    def all_sets():
        with open(trace) as file:
            return [line for line in file.read().splitlines() if not line.startswith("@")]

    desktop.click(where, DEBOUNCE_HEADER)
    time.sleep(0.3)
    sent_before = len(all_sets())
    thumb = (where[0] + DEBOUNCE_THUMB[0], where[1] + DEBOUNCE_THUMB[1])
    run(["xdotool", "mousemove", "--sync", str(thumb[0]), str(thumb[1])], desktop.env)
    time.sleep(0.1)
    run(["xdotool", "mousedown", "1"], desktop.env)
    for dx in (40, 100, 160, 230):
        run(["xdotool", "mousemove", "--sync", str(thumb[0] + dx), str(thumb[1])], desktop.env)
        time.sleep(0.05)
    run(["xdotool", "mousemove", "--sync", str(thumb[0] + 230), str(thumb[1] + 60)], desktop.env)
    time.sleep(0.05)
    run(["xdotool", "mouseup", "1"], desktop.env)
    desktop.pointer_away()
    wait_for("the debounce time in the trace after a release outside the slider",
             lambda: len(all_sets()) > sent_before, 10)
    log("ok   a debounce drag released outside the slider is sent (%d packets)" % (len(all_sets()) - sent_before))

    # An empty macro library still has its menu, by a right click below the (missing) rows.
    desktop.click(where, MACRO_MANAGER)
    wait_for("the macro manager", lambda: shown_windows() - before, 10)
    manager = shown_windows()
    x, y = where[0] + LIBRARY_BELOW_ROWS[0], where[1] + LIBRARY_BELOW_ROWS[1]
    run(["xdotool", "mousemove", "--sync", str(x), str(y)], desktop.env)
    time.sleep(0.1)
    run(["xdotool", "click", "3"], desktop.env)
    wait_for("the library menu after a right click in the empty library", lambda: shown_windows() - manager, 10)
    run(["xdotool", "key", "Escape"], desktop.env)
    wait_for("the library menu to close", lambda: shown_windows() == manager, 10)
    log("ok   a right click in the empty macro library opens its menu")
    desktop.end_program(program)

    # A high-density screen too small for the window at scale 1: the window still fits the screen.
    program = desktop.start_program(env={"QT_SCALE_FACTOR": "2"})
    window = wait_for("the window at QT_SCALE_FACTOR=2", desktop.window)
    x, y, width, height = desktop.geometry(window)
    if width > SCREEN[0] or height > SCREEN[1] or x < 0 or y < 0 or x + width > SCREEN[0] or y + height > SCREEN[1]:
        raise Failure("at QT_SCALE_FACTOR=2 the window is %dx%d at %d,%d on a %dx%d screen"
                      % (width, height, x, y, SCREEN[0], SCREEN[1]))
    log("ok   at QT_SCALE_FACTOR=2 the window is %dx%d on the %dx%d screen" % (width, height, SCREEN[0], SCREEN[1]))
    desktop.end_program(program)


def tray_tooltip(desktop):
    """The tray item's tooltip text (title and description), or "" while no item is registered."""
    item = desktop.tray_item()
    if not item:
        return ""
    tip = desktop.bus.get_object(*item).Get("org.kde.StatusNotifierItem", "ToolTip",
                                            dbus_interface="org.freedesktop.DBus.Properties")
    return "%s\n%s" % (tip[2], tip[3])


def mouse_changes(desktop, texts):
    """The simulated mouse's own changes, made through --sim-control, as the user sees them."""
    control = os.path.join(desktop.work, "mouse-control")
    if os.path.exists(control):
        os.remove(control)
    os.mkfifo(control)
    program = desktop.start_program(extra=["--simulate=receiver", "--sim-control", control])
    window = wait_for("the receiver start's window", desktop.window)
    where = desktop.geometry(window)

    def send(line):
        with open(control, "w") as fifo:
            fifo.write(line + "\n")

    # The mouse's changes reach the program once it reads the mouse's reports: the tooltip shows the
    # battery from then on.
    full = texts[460].replace("%1", "100")
    wait_for("the tray tooltip of the linked mouse (%r)" % full, lambda: full in tray_tooltip(desktop), 15)
    # Battery level and charging in the tray's tooltip.
    # (A level above the low-battery step: the low-battery notice is not what is checked here.)
    for line, text in (("battery 55", texts[460]), ("charging 1", texts[461])):
        send(line)
        wanted = text.replace("%1", "55")
        wait_for("'%s' in the tray tooltip after '%s'" % (wanted, line), lambda: wanted in tray_tooltip(desktop), 10)
        log("ok   '%s' shows in the tray tooltip: %r" % (line, wanted))

    # The DPI button: the on-screen display, a window of its own beside the main window.
    def shown_windows():
        found = run(["xdotool", "search", "--onlyvisible", "--pid", str(program.pid)], desktop.env, check=False)
        return found.stdout.split()

    # An on-screen display of an earlier change hides itself first.
    wait_for("the main window alone on the screen", lambda: len(shown_windows()) == 1, 15)
    before = set(shown_windows())
    send("dpi-button")
    wait_for("the on-screen display after the DPI button (windows before: %s)" % sorted(before),
             lambda: set(shown_windows()) - before, 10)
    log("ok   the DPI button shows the on-screen display")

    # The receiver's link: its text under the mouse picture comes and goes with the link.
    link_text = (where[0] + 470, where[1] + 600, 200, 18)

    def link_area(name):
        return desktop.capture(name, link_text)

    linked = link_area("link-found")
    send("link 0")

    def text_shown():
        # A share of the window's pixels: the text's letters make some hundred of them.
        _, strong = difference(link_area("link-lost"), linked)
        return strong * WINDOW[0] * WINDOW[1] > 100

    wait_for("the receiver's link text after 'link 0'", text_shown, 10, 0.3)
    send("link 1")
    wait_for("the link text to go after 'link 1'", lambda: not text_shown(), 10, 0.3)
    log("ok   the receiver's link text shows while the link is lost")

    # With a tray too, the low battery is told by the notification daemon, once.
    low_battery_notice(desktop, send, texts)
    desktop.end_program(program)


APP_ID = "io.github.korvex.Korvex"


def low_battery_notice(desktop, send, texts):
    """The battery falls to 12 %: one Notify, critical, with the program's name, icon and desktop
    entry, and no other notification since the start (the start's connection is not news). Returns it."""
    before = desktop.notifications()
    if before:
        raise Failure("notifications before the battery ran low: %s" % before)
    send("charging 0")
    send("battery 12")
    wanted = texts[466].replace("%1", "12")
    calls = wait_for("the low-battery Notify", desktop.notifications, 10)
    time.sleep(1.5)  # a second notice (the tray's own, a repeat) would come now
    calls = desktop.notifications()
    if len(calls) != 1:
        raise Failure("the low battery gave %d Notify calls: %s" % (len(calls), calls))
    call = calls[0]
    icon = call["app_icon"]
    icon_found = icon == "korvex" or (icon.startswith("file://") and os.path.isfile(icon[len("file://"):]))
    problems = [what for what, ok in (
        ("summary %r" % call["summary"], call["summary"] == texts[465]),
        ("body %r" % call["body"], call["body"] == wanted),
        ("urgency %r" % call["hints"].get("urgency"), call["hints"].get("urgency") == 2),
        ("desktop-entry %r" % call["hints"].get("desktop-entry"), call["hints"].get("desktop-entry") == APP_ID),
        ("app_icon %r" % icon, icon_found),
        ("app_name %r" % call["app_name"], call["app_name"] == "Korvex")) if not ok]
    if problems:
        raise Failure("the low-battery Notify has %s: %s" % (", ".join(problems), call))
    log("ok   'battery 12' sent one critical Notify with icon %s and desktop-entry %s" % (icon, APP_ID))
    return call


def no_tray_tests(korvex, work, texts):
    """A desktop with a session bus and a notification daemon but no StatusNotifier host (stock GNOME, a
    panel without a tray)."""
    desktop = Desktop("x11", korvex, os.path.join(work, "no-tray"), tray=False)
    os.makedirs(desktop.work, exist_ok=True)
    try:
        desktop.start()
        control = os.path.join(desktop.work, "mouse-control")
        if os.path.exists(control):
            os.remove(control)
        os.mkfifo(control)
        program = desktop.start_program(extra=["--simulate=receiver", "--sim-control", control])
        wait_for("the window without a tray", desktop.window)

        def send(line):
            with open(control, "w") as fifo:
                fifo.write(line + "\n")

        time.sleep(2)  # the simulated mouse's first reports: its start is no news
        first = low_battery_notice(desktop, send, texts)
        # The cable plugged in: a new connection, told in the same notification.
        send("plug wired")
        calls = wait_for("the Notify of the cable plugged in", lambda: desktop.notifications()[1:], 10)
        if calls[0]["summary"] != texts[420] or calls[0]["body"] != texts[421]:
            raise Failure("plugging the cable in told %s" % calls[0])
        if calls[0]["replaces_id"] != first["id"]:
            raise Failure("the second notification stacked instead of replacing the first (replaces_id %d, "
                          "shown %d)" % (calls[0]["replaces_id"], first["id"]))
        log("ok   the cable plugged in is told once, replacing the shown notification")
        # The receiver's link lost and found as the mouse sleeps: not a new connection.
        send("unplug wired")
        send("link 0")
        time.sleep(1)
        send("link 1")
        time.sleep(1.5)
        if len(desktop.notifications()) != 2:
            raise Failure("the receiver's link lost and found was told: %s" % desktop.notifications()[2:])
        log("ok   the receiver's link lost and found is no connection notice")
        desktop.end_program(program)

        # --hidden (the start with the desktop) with no tray: the window shows, minimised, and says why.
        hidden = desktop.start_program(extra=["--hidden"])
        state = wait_for("the --hidden start's window without a tray", desktop.window_state, 15)
        desktop.end_program(hidden)
        log("ok   korvex --hidden without a notification area maps its window (%s)" % state)

        # The tray of a panel that goes and comes back: while it is gone, hiding minimises (the window
        # stays reachable); once it is back, hiding hides into the tray again.
        desktop.start_tray()
        hidden = desktop.start_program(extra=["--hidden"])
        item = wait_for("the --hidden start's tray item", desktop.tray_item, 15)
        time.sleep(1)
        if desktop.window_state():
            raise Failure("korvex --hidden with a tray mapped its window (%s)" % desktop.window_state())
        host = "org.kde.StatusNotifierHost-%d" % os.getpid()
        desktop.bus.release_name(host)
        wait_for("the host to leave the watcher", lambda: not desktop.watcher().Get(
            "org.kde.StatusNotifierWatcher", "IsStatusNotifierHostRegistered",
            dbus_interface="org.freedesktop.DBus.Properties"), 10)

        def hide_from_the_title_bar():
            desktop.bus.get_object(*item).Activate(0, 0, dbus_interface="org.kde.StatusNotifierItem")
            window = wait_for("the tray's Activate to show the window", desktop.window, 10)
            time.sleep(0.5)
            desktop.click(desktop.geometry(window), MINIMISE)

        hide_from_the_title_bar()
        wait_for("the window minimised, not hidden, while no tray shows", lambda: desktop.window_state() == "Iconic", 10)
        log("ok   without a tray the minimise button leaves the window minimised, not hidden")
        desktop.register_host()
        hide_from_the_title_bar()
        wait_for("the window hidden again once the tray is back", lambda: not desktop.window_state(), 10)
        log("ok   the tray back: the minimise button hides the window into it again")
        desktop.end_program(hidden)
    finally:
        desktop.stop()


# Points of the window with every section shown (--all-sections; the simulated sensor, 0x3311, has no
# lift-off header), in window pixels at scale 1.
BACKGROUND = (300, 600)           # no control: a press here moves the window
PAIRING_HEADER = (965, 425)       # the pairing section's header
PAIRING_BUTTON = (977, 467)       # button 2054 of the open pairing section: the pairing dialog
POLLING_HEADER_ALL = (965, 305)   # the polling-rate section's header, beside the pairing dialog
PAIR_IN_DIALOG = (304, 140)       # the pairing dialog's Pair button, in dialog pixels
NOTICE_OK = (45, 22)              # the notice's OK button, from the notice's lower right corner


def x11_pointer_tests(desktop):
    """The pointer as a quick hand uses it: a click on the background, a notice raised under a modal
    dialog, a click where the pointer rests after a dialog closed by a key."""
    desktop.end_programs()
    program = desktop.start_program(extra=["--all-sections"])
    window = wait_for("the window to be shown", desktop.window)
    time.sleep(1)
    where = desktop.geometry(window)

    # Press and release without a pause between them: nothing moves the window afterwards.
    x, y = where[0] + BACKGROUND[0], where[1] + BACKGROUND[1]
    for attempt in range(1, 4):
        run(["xdotool", "mousemove", "--sync", str(x), str(y), "mousedown", "1", "mouseup", "1"], desktop.env)
        time.sleep(0.3)
        run(["xdotool", "mousemove", "--sync", str(x + 150), str(y - 200)], desktop.env)
        time.sleep(0.5)
        now = desktop.geometry(window)
        if now[:2] != where[:2]:
            raise Failure("a quick click on the background (%d of 3) left the window following the pointer: "
                          "it moved from %s to %s" % (attempt, where[:2], now[:2]))
    desktop.pointer_away()
    log("ok   three quick clicks on the background left the window where it was")

    # The notice the pairing dialog raises (no receiver is connected) takes a click on its OK.
    desktop.click(where, PAIRING_HEADER)
    desktop.click(where, PAIRING_BUTTON)
    dialog = wait_for("the pairing dialog", lambda: desktop.sub_dialogs()[0] if len(desktop.sub_dialogs()) == 1
                      else None)
    place = desktop.geometry(dialog)
    desktop.click(place, PAIR_IN_DIALOG)
    wait_for("the notice over the pairing dialog", lambda: len(desktop.sub_dialogs()) == 2)
    notice = [d for d in desktop.sub_dialogs() if d != dialog][0]
    box = desktop.geometry(notice)
    desktop.click(box, (box[2] - NOTICE_OK[0], box[3] - NOTICE_OK[1]))
    wait_for("the notice to take the click on its OK", lambda: desktop.sub_dialogs() == [dialog], 5)
    log("ok   the notice over the pairing dialog took a click on its OK")

    # The pointer rests beside the dialog; Escape closes it; a click there, without moving, counts.
    run(["xdotool", "mousemove", "--sync", str(where[0] + POLLING_HEADER_ALL[0]),
         str(where[1] + POLLING_HEADER_ALL[1])], desktop.env)
    time.sleep(0.3)
    run(["xdotool", "key", "Escape"], desktop.env)
    wait_for("Escape to close the pairing dialog", lambda: not desktop.sub_dialogs(), 5)
    time.sleep(0.5)
    before = desktop.capture("before the click at the resting pointer", where)
    run(["xdotool", "click", "1"], desktop.env)
    time.sleep(1)
    after = desktop.capture("after the click at the resting pointer", where)
    change = difference(before, after)
    if change[1] < 2 * STRONG_LIMIT:
        raise Failure("a click at the resting pointer after Escape closed the pairing dialog did not open the "
                      "polling-rate section (%.2f %% of the pixels changed)" % (change[1] * 100))
    log("ok   a click at the resting pointer after Escape closed a dialog opened the section under it")
    desktop.end_program(program)


def wayland_tests(desktop, renders):
    desktop.start_program()
    desktop.matches("first frame on weston", rendered(renders, "start"), seconds=15)


def wayland_pointer_tests(desktop, renders):
    """The window on weston driven by the pointer and keyboard of Xvfb (weston's X11 backend)."""
    desktop.start_program()
    where = (0, WESTON_PANEL) + WINDOW
    desktop.matches("first frame on weston in a window", rendered(renders, "start"), where, seconds=15)
    desktop.click(where, PROFILE_BUTTON)
    desktop.matches("a popup opened by a click on weston", rendered(renders, "profile-list"), where)
    run(["xdotool", "key", "Escape"], desktop.env)
    # Back over the window's background: the compositor tells the window of the pointer only then.
    run(["xdotool", "mousemove", "--sync", str(where[0] + BACKGROUND[0]), str(where[1] + BACKGROUND[1])],
        desktop.env)
    desktop.matches("the popup closed by Escape on weston", rendered(renders, "start"), where)
    desktop.click(where, POLLING_HEADER)
    desktop.matches("the first click after the popup closed", rendered(renders, "polling"), where)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("kind", choices=("x11", "wayland"))
    parser.add_argument("--korvex", required=True)
    parser.add_argument("--lang-file", required=True)
    parser.add_argument("--work", required=True)
    options = parser.parse_args()
    work = os.path.abspath(options.work)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)

    began = time.monotonic()
    names = list(RENDERS)
    renders = {name: render(options.korvex, work, name, RENDERS[name]) for name in names}
    desktop = Desktop(options.kind, options.korvex, work)
    try:
        desktop.start()
        if options.kind == "x11":
            x11_tests(desktop, renders, language_texts(options.lang_file))
            x11_pointer_tests(desktop)
            desktop.stop()
            no_tray_tests(options.korvex, work, language_texts(options.lang_file))
        else:
            wayland_tests(desktop, renders)
            desktop.stop()
            desktop = Desktop("wayland-x11", options.korvex, work)
            desktop.start()
            wayland_pointer_tests(desktop, renders)
    except Skip as reason:
        return skip_outcome(str(reason))
    except Failure as failure:
        log("FAILED: %s" % failure)
        return 1
    except Exception as error:  # a tool missing or a bus call refused: a failure with its reason
        log("FAILED: %s: %s" % (type(error).__name__, error))
        return 1
    finally:
        desktop.stop()
        for process, _ in renders.values():
            if process.poll() is None:
                process.kill()
    log("all states match their renders (%.1f s)" % (time.monotonic() - began))
    return 0


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main())
