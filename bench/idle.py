#!/usr/bin/env python3
"""Idle: the program sitting on its main window against a plain Qt window of
the same parts.

Runs build/cenwu and build/bench/bench_idle_skeleton (a main window with a
strip whose logo moves one pixel every 20 ms, a tab widget and a browser view
on the page that is not shown) in alternating rounds, one window on the
display at a time, and the skeleton a second time with Qt Quick's software
renderer (QT_QUICK_BACKEND=software), what a plain window costs at its best.
Each run starts, settles (its home page fails at once: every marketplace
address points at a closed loopback port), then its processor time (user +
system, from /proc, the process and its helper processes) is taken over the
measuring window. Prints each one's share of one core (median over the
rounds), the display server's share meanwhile, and the program's ratio to each
skeleton; the target is at most 0.02 of a core for the program.

The environment is the default one (QT_QUICK_BACKEND and QT_XCB_GL_INTEGRATION
are removed, the browser engine gets no --disable-gpu); --no-gl runs all
three with QT_XCB_GL_INTEGRATION=none. Runs itself under xvfb-run when there
is no display: there the GL renderer is Mesa's software one (llvmpipe). Take
it under the bench lock (flock /tmp/cenwu-bench.lock).

    python3 bench/idle.py [--no-gl] [--seconds 20] [--settle 8] [--rounds 2] [build folder]
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from startup import prepare

CHROMIUM_FLAGS = "--disable-background-networking --disable-component-update --no-first-run --disable-sync"
HOME_PAGE = "http://127.0.0.1:9"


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


def server_ticks(pid):
    if pid is None:
        return 0
    with open(f"/proc/{pid}/stat") as f:
        stat = f.read()
    fields = stat[stat.rfind(")") + 2:].split()
    return int(fields[11]) + int(fields[12])


def measure(command, env, scratch, label, settle, seconds, server):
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
    try:
        time.sleep(settle)
        if process.poll() is not None:
            raise SystemExit(f"{label} ended early with {process.returncode}")
        before, server_before, start = tree_ticks(process.pid), server_ticks(server), time.monotonic()
        time.sleep(seconds)
        after, server_after, wall = tree_ticks(process.pid), server_ticks(server), time.monotonic() - start
    finally:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()
        shutil.rmtree(home, ignore_errors=True)
    used = sum(ticks - before.get(pid, 0) for pid, ticks in after.items())
    hz = ticks_per_second()
    return used / hz / wall, (server_after - server_before) / hz / wall


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--settle", type=float, default=8)
    parser.add_argument("--rounds", type=int, default=2)
    parser.add_argument("--no-gl", action="store_true")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY") and shutil.which("xvfb-run"):
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", sys.executable] + sys.argv)
    build = os.path.abspath(args.build)
    base = {k: v for k, v in os.environ.items() if k not in ("QT_QUICK_BACKEND", "QT_XCB_GL_INTEGRATION")}
    base["QT_QPA_PLATFORM"] = "xcb"
    base["QTWEBENGINE_CHROMIUM_FLAGS"] = CHROMIUM_FLAGS
    if args.no_gl:
        base["QT_XCB_GL_INTEGRATION"] = "none"
    server = display_server()
    with tempfile.TemporaryDirectory(prefix="cenwu-idle-") as scratch:
        skeleton = [os.path.join(build, "bench", "bench_idle_skeleton"), HOME_PAGE]
        runs = {
            "program": ([prepare(build, scratch)], base),
            "skeleton": (skeleton, base),
            "skeleton, software Qt Quick": (skeleton, dict(base, QT_QUICK_BACKEND="software")),
        }
        shares = {label: ([], []) for label in runs}
        for _ in range(args.rounds):
            for label, (command, env) in runs.items():
                own, display = measure(command, env, scratch, label.split(",")[0], args.settle, args.seconds, server)
                shares[label][0].append(own)
                shares[label][1].append(display)
    with open("/proc/loadavg") as f:
        load = f.read().split()[0]
    print(f"idle share of one core over {args.seconds:g} s, median of {args.rounds} alternating rounds "
          f"({'no GL' if args.no_gl else 'default environment'}, load average {load}):")
    median = {label: statistics.median(own) for label, (own, _) in shares.items()}
    for label, (own, display) in shares.items():
        server_text = f"   display server {statistics.median(display):.3f}" if server else ""
        print(f"  {label:28s} {median[label]:.3f}{server_text}")
    for label in list(runs)[1:]:
        ratio = median["program"] / median[label] if median[label] > 0 else float("inf")
        print(f"  ratio to the {label}: {ratio:.2f}")
    print(f"  program {median['program']:.3f} (target at most 0.02)")


if __name__ == "__main__":
    main()
