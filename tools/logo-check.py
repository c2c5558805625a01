#!/usr/bin/env python3
"""Checks that the brand strip's logo moves during every run, whenever the
start was clicked: the real program under xvfb-run, one start per run.

    tools/logo-check.py [--runs 10] [--busy N] [--hold] [--program build/cenwu]
                        [--pages 1] [--interval 0.5] [--work DIR] [--shots DIR]

Each run starts the program on close-check's loopback marketplace (every
search finds four products on --pages result pages, --interval seconds
apart), waits a random moment (up to 2 s) after the window shows and clicks
开始采集 at its place (the gallery's "mainwindow-places" page). With --hold
the program is stopped (SIGSTOP) while the click is sent and for 60 ms more,
so that the click and the logo's 20 ms tick wait together, then let go
(SIGCONT). From the click to the run's end message the logo's band of the
window (the strip's top 80 pixels) is read back every 0.2 s: a run whose
band never changes had its logo standing still. A run passes when the band
changed between at least half of the consecutive reads. --shots saves the
screen at the run's first read and after its last (run-N-first.png,
run-N-last.png).

Needs python3-xlib and xvfb (both in ./dev's PACKAGES).
"""

import argparse
import importlib.util
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import zlib

from xprogram import (ROOT, ControlPlaces, click_in, end_program, find_message, place_program, save_screenshot,
                      seed_settings, start_load, start_program, stop_load, wait_main_window)


def close_check():
    """tools/close-check.py as a module (its loopback marketplace)."""
    spec = importlib.util.spec_from_file_location("close_check", os.path.join(os.path.dirname(__file__),
                                                                              "close-check.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def band(display, window, height=80):
    """A digest of the window's top rows (the brand strip with its logo)."""
    from Xlib import X
    geometry = window.get_geometry()
    data = window.get_image(0, 0, geometry.width, min(height, geometry.height), X.ZPixmap, 0xFFFFFFFF).data
    return zlib.crc32(data)


def inner(args):
    from Xlib import display as xdisplay
    market = close_check().Marketplace(4, pages=args.pages)
    folder = args.inner
    seed_settings(folder, market.address, ["编辑框间隔秒=%g" % args.interval])
    program = start_program(folder)
    try:
        d = xdisplay.Display()
        window = wait_main_window(d, program, 120)
        if window is None:
            print("FAIL no window (exit %s)" % program.poll())
            return 1
        scratch = os.path.join(folder, "places")
        os.makedirs(scratch, exist_ok=True)
        places = ControlPlaces(args.places, scratch, "mainwindow-places", os.path.join(args.work, "places"))
        x, y, w, h = places.place(window, "start")
        time.sleep(args.delay)
        if args.hold:
            os.kill(program.pid, signal.SIGSTOP)
        click_in(d, window, x + w // 2, y + h // 2)
        if args.hold:
            time.sleep(0.06)
            os.kill(program.pid, signal.SIGCONT)
        reads = []
        deadline = time.monotonic() + 60 + args.pages * args.interval * 4
        while time.monotonic() < deadline and program.poll() is None:
            time.sleep(0.2)
            if find_message(d, program.pid, window) is not None:
                break
            reads.append(band(d, window))
            if args.shots and len(reads) == 1:
                save_screenshot(d, os.path.join(args.shots, "run-%d-first.png" % args.run))
        else:
            print("FAIL no end message of the run (exit %s)" % program.poll())
            return 1
        if args.shots:
            save_screenshot(d, os.path.join(args.shots, "run-%d-last.png" % args.run))
        changes = sum(1 for a, b in zip(reads, reads[1:]) if a != b)
        pairs = max(len(reads) - 1, 0)
        line = "%d searches, the logo's band changed in %d of %d reads" % (len(market.searches), changes, pairs)
        if pairs < 3 or changes * 2 < pairs:
            print("FAIL " + line)
            return 1
        print("ok " + line)
        return 0
    finally:
        if program.poll() is None:
            os.kill(program.pid, signal.SIGCONT)
        end_program(program)


def outer(args):
    program = os.path.abspath(args.program)
    if not os.access(program, os.X_OK):
        print("no program at %s (build it first)" % program)
        return 2
    places = os.path.join(os.path.dirname(program), "tools", "cenwu_gallery")
    base = os.path.abspath(args.work)
    os.makedirs(base, exist_ok=True)
    load = start_load(args.busy)
    failures = 0
    try:
        for run in range(1, args.runs + 1):
            folder = tempfile.mkdtemp(prefix="run-", dir=base)
            place_program(program, folder)
            delay = random.Random(run).uniform(0, 2)
            cmd = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", sys.executable, os.path.abspath(__file__),
                   "--inner", folder, "--places", places, "--work", base, "--delay", "%.2f" % delay,
                   "--pages", str(args.pages), "--interval", str(args.interval), "--run", str(run)]
            cmd += (["--hold"] if args.hold else []) + (["--shots", os.path.abspath(args.shots)] if args.shots else [])
            result = subprocess.run(cmd, capture_output=True, text=True)
            errors = result.stderr.strip().splitlines()
            line = (result.stdout.strip().splitlines() or
                    ["FAIL no report (%d)%s" % (result.returncode, ": " + errors[-1] if errors else "")])[-1]
            ok = result.returncode == 0 and line.startswith("ok")
            failures += 0 if ok else 1
            print("run %2d/%d (click %.2f s after the window%s): %s"
                  % (run, args.runs, delay, ", held" if args.hold else "", line), flush=True)
            if ok:
                shutil.rmtree(folder, ignore_errors=True)
            else:
                print("    kept %s" % folder, flush=True)
    finally:
        stop_load(load)
    print("%d of %d runs with a moving logo" % (args.runs - failures, args.runs))
    return 1 if failures else 0


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--program", default=os.path.join(ROOT, "build", "cenwu"))
    p.add_argument("--runs", type=int, default=10)
    p.add_argument("--busy", type=int, default=0, help="busy loops beside the program")
    p.add_argument("--hold", action="store_true", help="SIGSTOP the program while the click is sent")
    p.add_argument("--pages", type=int, default=1, help="result pages per search")
    p.add_argument("--interval", type=float, default=0.5, help="seconds between the run's pages")
    p.add_argument("--work", default=os.path.join(tempfile.gettempdir(), "logo-check"))
    p.add_argument("--shots", help="folder for a screenshot at each run's first and last read")
    p.add_argument("--inner", help=argparse.SUPPRESS)
    p.add_argument("--run", type=int, default=1, help=argparse.SUPPRESS)
    p.add_argument("--places", help=argparse.SUPPRESS)
    p.add_argument("--delay", type=float, default=0.0, help=argparse.SUPPRESS)
    args = p.parse_args()
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    return inner(args) if args.inner else outer(args)


if __name__ == "__main__":
    sys.exit(main())
