#!/usr/bin/env python3
"""Idle: the program sitting on its main window against a plain Qt window of
the same parts, and the program idle with a list's input box open and with a
run paused.

Runs build/cenwu and build/bench/bench_idle_skeleton (a main window with a
strip whose logo moves one pixel every 20 ms, a tab widget and a browser view
on the page that is not shown) in alternating rounds, one window on the
display at a time, and the skeleton a second time with Qt Quick's software
renderer (QT_QUICK_BACKEND=software), what a plain window costs at its best.
Each run starts, settles (its home page fails at once: every marketplace
address points at a closed loopback port), then its processor time (user +
system, from /proc, the process and its helper processes) is taken over the
measuring window. Prints each one's share of one core (median over the
rounds, and the rounds' spread; the process itself and its helper processes
apart too), the display server's share meanwhile, how often the user-interface
thread woke a second (its voluntary context switches: what a poll costs shows
there without the noise of the shares), and the program's ratio to each
skeleton; the target is at most 0.02 of a core for the program.

Two more runs of the program join each round: "list box open" opens the
proxy list's input box (the settings area's button, where the gallery's
"mainwindow-places" says the program lays it out) and leaves it open;
"paused run" starts a run against a loopback marketplace of many result pages
(tools/close-check.py's) and pauses it with a right click on 开始采集 (the
marketplace must get no search while it is measured). The target for both is
at or below the main window alone ("program"). --scenes picks the runs
(program, box, paused, skeleton); --gallery names the gallery that gives the
places (by default the build's).

The environment is the default one (QT_QUICK_BACKEND and QT_XCB_GL_INTEGRATION
are removed, the browser engine gets no --disable-gpu); --no-gl runs all
three with QT_XCB_GL_INTEGRATION=none. Runs itself under xvfb-run when there
is no display: there the GL renderer is Mesa's software one (llvmpipe). Take
it under the bench lock (flock /tmp/cenwu-bench.lock). The box and the pause
need python3-xlib.

    python3 bench/idle.py [--no-gl] [--seconds 20] [--settle 8] [--rounds 2]
                          [--scenes program,box,paused,skeleton] [--gallery FILE] [build folder]
"""
import argparse
import importlib.util
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from startup import prepare

TOOLS = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tools")
sys.path.insert(0, TOOLS)

CHROMIUM_FLAGS = "--disable-background-networking --disable-component-update --no-first-run --disable-sync"
HOME_PAGE = "http://127.0.0.1:9"
KEYWORD_LIST = "[主界面.关键词商品信息]岑雾超级编辑框关键词列表"


def ticks_per_second():
    return os.sysconf("SC_CLK_TCK")


def process_table():
    """pid -> (parent pid, user + system ticks) of every process."""
    table = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        fields = stat[stat.rfind(")") + 2:].split()
        table[int(name)] = (int(fields[1]), int(fields[11]) + int(fields[12]))
    return table


def tree_ticks(root):
    """pid -> ticks of root and every process below it."""
    table = process_table()
    below = {root}
    grew = True
    while grew:
        grew = False
        for pid, (parent, _) in table.items():
            if parent in below and pid not in below:
                below.add(pid)
                grew = True
    return {pid: table[pid][1] for pid in below if pid in table}


def display_server():
    """The pid of the X server of $DISPLAY (Xvfb), or None."""
    display = os.environ.get("DISPLAY", "")
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/cmdline", "rb") as f:
                args = f.read().split(b"\0")
        except OSError:
            continue
        if args and os.path.basename(args[0]).startswith(b"X") and display.encode() in args[1:]:
            return int(name)
    return None


def thread_wakeups(pid):
    """How often the process's main thread (the user-interface thread) has gone
    to sleep and woken: its voluntary context switches."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("voluntary_ctxt_switches:"):
                return int(line.split()[1])
    return 0


def server_ticks(pid):
    if pid is None:
        return 0
    with open(f"/proc/{pid}/stat") as f:
        stat = f.read()
    fields = stat[stat.rfind(")") + 2:].split()
    return int(fields[11]) + int(fields[12])


class ListBoxScene:
    """The proxy list's input box opened from the settings area and left open."""

    def __init__(self, display, places):
        self.display, self.places = display, places

    def seed(self, folder):
        from xprogram import seed_settings
        # The list's button is off while its check box is not checked.
        seed_settings(folder, HOME_PAGE, ["岑雾选中框使用代理=真"])

    def drive(self, process):
        from xprogram import find_message, wait_main_window
        main = wait_main_window(self.display, process, 180)
        if main is None:
            raise SystemExit("box: no main window")
        time.sleep(1)
        self.places.click(self.display, main, "settings")
        time.sleep(1)
        for _ in range(10):
            self.places.click(self.display, main, "proxy-list")
            deadline = time.monotonic() + 3
            while time.monotonic() < deadline:
                if find_message(self.display, process.pid, main, "输入：") is not None:
                    return
                time.sleep(0.1)
        raise SystemExit("box: the proxy list's input box did not open")

    def fault(self):
        return None


class PausedRunScene:
    """A run on a loopback marketplace of many result pages, paused with a
    right click on 开始采集 once its first search came."""

    def __init__(self, display, places):
        self.display, self.places = display, places
        spec = importlib.util.spec_from_file_location("close_check", os.path.join(TOOLS, "close-check.py"))
        close_check = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(close_check)
        self.market = close_check.Marketplace(30, pages=50)
        # A program killed after its measure leaves replies half sent: no traceback for them.
        self.market.server.handle_error = lambda request, address: None
        self.searches = 0

    def seed(self, folder):
        from xprogram import seed_settings
        seed_settings(folder, self.market.address, ["编辑框间隔秒=2"])
        os.makedirs(os.path.join(folder, "ini"), exist_ok=True)
        with open(os.path.join(folder, "ini", KEYWORD_LIST), "wb") as f:
            f.write(b"\xff\xfe" + "跑鞋".encode("utf-16-le"))

    def drive(self, process):
        from xprogram import wait_main_window
        main = wait_main_window(self.display, process, 180)
        if main is None:
            raise SystemExit("paused: no main window")
        time.sleep(1)
        before = len(self.market.searches)
        self.places.click(self.display, main, "start")
        deadline = time.monotonic() + 60
        while len(self.market.searches) == before:
            if time.monotonic() > deadline:
                raise SystemExit("paused: the run made no search")
            time.sleep(0.1)
        time.sleep(1)
        self.places.click(self.display, main, "start", button=3)
        self.searches = len(self.market.searches)

    def fault(self):
        if len(self.market.searches) != self.searches:
            return "paused: the run searched on while it was measured (not paused)"
        return None


def measure(command, env, scratch, label, settle, seconds, server, scene=None, folder=None):
    home = tempfile.mkdtemp(prefix=label + "-", dir=scratch)
    env = dict(env)
    env.update({
        "HOME": home,
        "XDG_CONFIG_HOME": os.path.join(home, "config"),
        "XDG_DATA_HOME": os.path.join(home, "data"),
        "XDG_CACHE_HOME": os.path.join(home, "cache"),
    })
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
    fault = None
    try:
        if scene:
            scene.drive(process)
        time.sleep(settle)
        if process.poll() is not None:
            raise SystemExit(f"{label} ended early with {process.returncode}")
        before, server_before, start = tree_ticks(process.pid), server_ticks(server), time.monotonic()
        wakeups_before = thread_wakeups(process.pid)
        time.sleep(seconds)
        after, server_after, wall = tree_ticks(process.pid), server_ticks(server), time.monotonic() - start
        wakeups = thread_wakeups(process.pid) - wakeups_before
        fault = scene.fault() if scene else None
    finally:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()
        shutil.rmtree(home, ignore_errors=True)
        if folder:
            shutil.rmtree(folder, ignore_errors=True)
    if fault:
        raise SystemExit(fault)
    used = sum(ticks - before.get(pid, 0) for pid, ticks in after.items())
    own = after.get(process.pid, 0) - before.get(process.pid, 0)
    hz = ticks_per_second()
    return used / hz / wall, (server_after - server_before) / hz / wall, own / hz / wall, wakeups / wall


def scene_program(build, scratch, scene):
    """The program in a settings folder of its own that the scene seeds."""
    from xprogram import place_program
    folder = tempfile.mkdtemp(prefix="program-", dir=scratch)
    program = place_program(os.path.join(build, "cenwu"), folder)
    scene.seed(folder)
    return [program], folder


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--settle", type=float, default=8)
    parser.add_argument("--rounds", type=int, default=2)
    parser.add_argument("--no-gl", action="store_true")
    parser.add_argument("--scenes", default="program,box,paused,skeleton")
    parser.add_argument("--gallery", help="the gallery that prints the places (default: the build's)")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY") and shutil.which("xvfb-run"):
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", sys.executable] + sys.argv)
    build = os.path.abspath(args.build)
    scenes = set(args.scenes.split(","))
    base = {k: v for k, v in os.environ.items() if k not in ("QT_QUICK_BACKEND", "QT_XCB_GL_INTEGRATION")}
    base["QT_QPA_PLATFORM"] = "xcb"
    base["QTWEBENGINE_CHROMIUM_FLAGS"] = CHROMIUM_FLAGS
    if args.no_gl:
        base["QT_XCB_GL_INTEGRATION"] = "none"
    server = display_server()
    with tempfile.TemporaryDirectory(prefix="cenwu-idle-") as scratch:
        skeleton = [os.path.join(build, "bench", "bench_idle_skeleton"), HOME_PAGE]
        runs = {}
        if "program" in scenes:
            runs["program"] = ([prepare(build, scratch)], base, None)
        if scenes & {"box", "paused"}:
            from Xlib import display as xdisplay
            from xprogram import ControlPlaces
            display = xdisplay.Display()
            places_folder = os.path.join(scratch, "places")
            os.makedirs(places_folder)
            places = ControlPlaces(os.path.abspath(args.gallery or os.path.join(build, "tools", "cenwu_gallery")),
                                   places_folder)
            if "box" in scenes:
                runs["program, list box open"] = (None, base, ListBoxScene(display, places))
            if "paused" in scenes:
                runs["program, paused run"] = (None, base, PausedRunScene(display, places))
        if "skeleton" in scenes:
            runs["skeleton"] = (skeleton, base, None)
            runs["skeleton, software Qt Quick"] = (skeleton, dict(base, QT_QUICK_BACKEND="software"), None)
        shares = {label: ([], [], [], []) for label in runs}
        for _ in range(args.rounds):
            for label, (command, env, scene) in runs.items():
                folder = None
                if scene:
                    command, folder = scene_program(build, scratch, scene)
                own, display_share, main_process, wakeups = measure(command, env, scratch, label.split(",")[0],
                                                                     args.settle, args.seconds, server, scene, folder)
                shares[label][0].append(own)
                shares[label][1].append(display_share)
                shares[label][2].append(main_process)
                shares[label][3].append(wakeups)
    with open("/proc/loadavg") as f:
        load = f.read().split()[0]
    print(f"idle share of one core over {args.seconds:g} s, median of {args.rounds} alternating rounds "
          f"({'no GL' if args.no_gl else 'default environment'}, load average {load}):")
    median = {label: statistics.median(own) for label, (own, _, _, _) in shares.items()}
    woken = {label: statistics.median(w) for label, (_, _, _, w) in shares.items()}
    for label, (own, display_share, main_process, _) in shares.items():
        server_text = f"   display server {statistics.median(display_share):.3f}" if server else ""
        print(f"  {label:28s} {median[label]:.3f} (rounds {min(own):.3f}-{max(own):.3f})"
              f"   own process {statistics.median(main_process):.3f}"
              f"   helpers {statistics.median(a - b for a, b in zip(own, main_process)):.3f}{server_text}"
              f"   UI thread wake-ups {woken[label]:.1f}/s")
    if "program" not in median:
        return
    for label in runs:
        if label.startswith("skeleton"):
            ratio = median["program"] / median[label] if median[label] > 0 else float("inf")
            print(f"  ratio to the {label}: {ratio:.2f}")
    for label in runs:
        if label.startswith("program,"):
            verdict = "at or below" if median[label] <= median["program"] else "above"
            print(f"  {label}: {median[label]:.3f}, {verdict} the main window alone ({median['program']:.3f});"
                  f" UI thread wake-ups {woken[label]:.1f}/s against {woken['program']:.1f}/s")
    print(f"  program {median['program']:.3f} (target at most 0.02)")


if __name__ == "__main__":
    main()
