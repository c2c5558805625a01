#!/usr/bin/python3
"""Closes the real program as a window manager does, again and again.

Each run starts the program (build/cenwu) under xvfb-run on a settings folder
of its own, waits for its main window, sends WM_PROTOCOLS/WM_DELETE_WINDOW as a
ClientMessage (what a window manager sends for the close button), and checks
that the program exits within the time limit with its settings file written.
Busy loops (and, with --compile, a parallel compile loop) load the machine
meanwhile.

    tools/close-check.py [--runs 20] [--busy N] [--compile] [--no-gl] [--timeout 5] [--export-dialog]

With --export-dialog the close comes while the export's save dialog is open
(opened by a click on "导出" through XTEST): the dialog is cancelled and the
program closes as without it.

Needs python3-xlib and xvfb (both in ./dev's PACKAGES). The program reaches no
network: every marketplace address points at a closed port on 127.0.0.1.
"""

import argparse
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SETTINGS_NAME = "软件配置.ini"
CHROMIUM_FLAGS = ("--disable-gpu --disable-background-networking --disable-component-update "
                  "--no-first-run --disable-sync --no-proxy-server")
# A closed port: the home page the program opens at start fails at once.
DEAD_ADDRESS = "http://127.0.0.1:9"


def seed_settings(folder):
    lines = ["[商城地址]", "主域名=127.0.0.1"]
    lines += ["%s=%s" % (k, DEAD_ADDRESS) for k in ("首页", "搜索", "评论", "商品", "店铺", "详情", "登录")]
    text = "\r\n".join(lines) + "\r\n"
    with open(os.path.join(folder, SETTINGS_NAME), "wb") as f:
        f.write(b"\xff\xfe" + text.encode("utf-16-le"))


def settings_written(folder):
    """True when the close wrote the main window's section into the file."""
    try:
        with open(os.path.join(folder, SETTINGS_NAME), "rb") as f:
            data = f.read()
    except OSError:
        return False
    text = data.decode("utf-16-le", errors="replace") if data[:2] == b"\xff\xfe" else ""
    return "[主界面]" in text


# ---- inside xvfb-run: one start, one close -------------------------------

def find_main_window(display, pid, viewable_only):
    """The top-level window of pid with the program's title that takes
    WM_DELETE_WINDOW (found the way a script finds a window by its name: shown
    or not yet shown, unless viewable_only)."""
    from Xlib import X, error
    net_pid = display.intern_atom("_NET_WM_PID")
    protocols = display.intern_atom("WM_PROTOCOLS")
    delete = display.intern_atom("WM_DELETE_WINDOW")
    try:
        children = display.screen().root.query_tree().children
    except error.XError:
        return None
    for w in children:
        try:
            prop = w.get_full_property(net_pid, X.AnyPropertyType)
            if not prop or prop.value[0] != pid:
                continue
            if viewable_only and w.get_attributes().map_state != X.IsViewable:
                continue
            taken = w.get_full_property(protocols, X.AnyPropertyType)
            if not taken or delete not in taken.value:
                continue
            name = w.get_wm_name() or ""
            if isinstance(name, bytes):
                name = name.decode("utf-8", "replace")
            net_name = w.get_full_property(display.intern_atom("_NET_WM_NAME"), X.AnyPropertyType)
            if net_name:
                name = net_name.value.decode("utf-8", "replace") if isinstance(net_name.value, bytes) else name
            if "岑雾" not in name:
                continue
            return w
        except error.XError:
            continue
    return None


def send_delete_window(display, window):
    from Xlib import X, protocol
    protocols = display.intern_atom("WM_PROTOCOLS")
    delete = display.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                         data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event, event_mask=X.NoEventMask)
    display.flush()


def find_dialog(display, pid, main):
    """A shown top-level window of pid that belongs to main (a dialog)."""
    from Xlib import X, Xatom, error
    net_pid = display.intern_atom("_NET_WM_PID")
    for w in display.screen().root.query_tree().children:
        try:
            if w.id == main.id:
                continue
            prop = w.get_full_property(net_pid, X.AnyPropertyType)
            if not prop or prop.value[0] != pid:
                continue
            attrs = w.get_attributes()
            if attrs.map_state != X.IsViewable or attrs.override_redirect:
                continue
            if w.get_full_property(Xatom.WM_TRANSIENT_FOR, Xatom.WINDOW):
                return w
        except error.XError:
            continue
    return None


def click(display, x, y):
    from Xlib import X
    from Xlib.ext import xtest
    xtest.fake_input(display, X.MotionNotify, x=x, y=y)
    xtest.fake_input(display, X.ButtonPress, 1)
    xtest.fake_input(display, X.ButtonRelease, 1)
    display.sync()


def open_export_dialog(display, pid, main, wait):
    """Clicks "导出" (the second button of the bar along the window's bottom)
    and waits for the save dialog."""
    root = display.screen().root
    origin = root.translate_coords(main, 0, 0)
    height = main.get_geometry().height
    click(display, origin.x + 198, origin.y + height - 27)
    deadline = time.monotonic() + wait
    while time.monotonic() < deadline:
        dialog = find_dialog(display, pid, main)
        if dialog is not None:
            return dialog
        time.sleep(0.05)
    return None


def backtrace(pid, path):
    if not shutil.which("gdb"):
        return
    with open(path, "w") as out:
        subprocess.run(["gdb", "-p", str(pid), "-batch", "-ex", "thread apply 1 bt"], stdout=out,
                       stderr=subprocess.STDOUT, timeout=120)


def inner(args):
    from Xlib import display as xdisplay
    folder = args.inner
    env = dict(os.environ)
    env["XDG_DATA_HOME"] = os.path.join(folder, "data")
    env["XDG_CONFIG_HOME"] = os.path.join(folder, "config")
    env.setdefault("QTWEBENGINE_CHROMIUM_FLAGS", CHROMIUM_FLAGS)
    env["QT_QPA_PLATFORM"] = "xcb"
    if args.no_gl:
        env["QT_XCB_GL_INTEGRATION"] = "none"
        env.pop("QT_QUICK_BACKEND", None)
    log = open(os.path.join(folder, "program.log"), "w")
    program = subprocess.Popen([os.path.join(folder, "cenwu")], env=env, stdout=log, stderr=subprocess.STDOUT)
    d = xdisplay.Display()
    window = None
    deadline = time.monotonic() + args.start_timeout
    while window is None and time.monotonic() < deadline and program.poll() is None:
        window = find_main_window(d, program.pid, args.viewable)
        if window is None:
            time.sleep(0.05)
    if window is None:
        program.kill()
        program.wait()
        print("FAIL no window (exit %s)" % program.returncode)
        return 1
    time.sleep(args.delay)
    if args.export_dialog:
        if open_export_dialog(d, program.pid, window, 10) is None:
            program.kill()
            program.wait()
            print("FAIL the export's save dialog did not open")
            return 1
        time.sleep(0.5)
    started = time.monotonic()
    send_delete_window(d, window)
    # The close handler writes the settings; the exit follows once the browser
    # engine has gone. Both are timed, so that a slow exit is told from a lost close.
    saved_at = None
    deadline = started + args.timeout
    while program.poll() is None and time.monotonic() < deadline:
        if saved_at is None and settings_written(folder):
            saved_at = time.monotonic() - started
        time.sleep(0.05)
    rc = program.poll()
    if rc is None:
        if saved_at is None and settings_written(folder):
            saved_at = time.monotonic() - started
        if saved_at is None:
            backtrace(program.pid, os.path.join(folder, "stuck-backtrace.txt"))
        try:
            rc = program.wait(timeout=30)
        except subprocess.TimeoutExpired:
            pass
    elapsed = time.monotonic() - started
    if rc is None:
        program.kill()
        program.wait()
        if saved_at is None:
            print("FAIL close ignored (killed after %.1f s, settings not written)" % elapsed)
        else:
            print("FAIL settings written after %.1f s but no exit (killed after %.1f s)" % (saved_at, elapsed))
        return 1
    if rc != 0:
        print("FAIL exit code %d after %.1f s" % (rc, elapsed))
        return 1
    if not settings_written(folder):
        print("FAIL settings not written (exit after %.1f s)" % elapsed)
        return 1
    saved = "settings written after %.2f s, " % saved_at if saved_at is not None else ""
    if elapsed > args.timeout:
        print("FAIL slow: %sexit after %.1f s" % (saved, elapsed))
        return 1
    print("ok %sclosed in %.2f s" % (saved, elapsed))
    return 0


# ---- outside: the runs and the load ----------------------------------------

def start_load(args):
    load = []
    for _ in range(args.busy):
        load.append(subprocess.Popen(["sh", "-c", "while :; do :; done"], start_new_session=True))
    if args.compile:
        # Compiler processes, memory and disk traffic: the contention busy loops lack.
        source = os.path.join(ROOT, "grid", "CenWuChaoLieKuang.cpp")
        out = tempfile.mkdtemp(prefix="close-check-cc-")
        script = ("while :; do for i in $(seq %d); do "
                  "c++ -std=c++20 -O2 -I%s -fsyntax-only %s -o %s/$i.o 2>/dev/null & done; wait; done"
                  % (os.cpu_count() or 4, ROOT, source, out))
        load.append(subprocess.Popen(["sh", "-c", script], start_new_session=True))
    return load


def stop_load(load):
    for p in load:
        try:
            os.killpg(p.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        p.wait()


def outer(args):
    program = os.path.abspath(args.program)
    if not os.access(program, os.X_OK):
        print("no program at %s (build it first)" % program)
        return 2
    base = os.path.join(os.path.dirname(program), "close-check")
    os.makedirs(base, exist_ok=True)
    load = start_load(args)
    failures = 0
    try:
        for run in range(1, args.runs + 1):
            folder = tempfile.mkdtemp(prefix="run-", dir=base)
            # The settings folder is the program's own folder when writable: a
            # link of the program in a folder of its own gives each run its own.
            try:
                os.link(program, os.path.join(folder, "cenwu"))
            except OSError:
                shutil.copy2(program, os.path.join(folder, "cenwu"))
            seed_settings(folder)
            # The close lands in start-up, in its waits or in the idle main loop.
            delay = random.Random(run).uniform(0, args.delay)
            cmd = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", sys.executable, os.path.abspath(__file__),
                   "--inner", folder, "--timeout", str(args.timeout), "--delay", "%.2f" % delay]
            if args.no_gl:
                cmd.append("--no-gl")
            if args.viewable or args.export_dialog:
                cmd.append("--viewable")
            if args.export_dialog:
                cmd.append("--export-dialog")
            result = subprocess.run(cmd, capture_output=True, text=True)
            line = (result.stdout.strip().splitlines() or ["FAIL no report (%d)" % result.returncode])[-1]
            ok = result.returncode == 0 and line.startswith("ok")
            failures += 0 if ok else 1
            with open("/proc/loadavg") as f:
                loadavg = f.read().split()[0]
            print("run %2d/%d (load %s, close %.1f s after the window): %s" % (run, args.runs, loadavg, delay, line),
                  flush=True)
            if ok and not args.keep:
                shutil.rmtree(folder, ignore_errors=True)
            elif not ok:
                print("    kept %s" % folder, flush=True)
    finally:
        stop_load(load)
    print("%d of %d closed" % (args.runs - failures, args.runs))
    return 1 if failures else 0


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--program", default=os.path.join(ROOT, "build", "cenwu"))
    p.add_argument("--runs", type=int, default=20)
    p.add_argument("--busy", type=int, default=2 * (os.cpu_count() or 4), help="busy loops (default 2 x cores)")
    p.add_argument("--compile", action="store_true", help="also run a parallel compile loop")
    p.add_argument("--no-gl", action="store_true", help="QT_XCB_GL_INTEGRATION=none, no QT_QUICK_BACKEND")
    p.add_argument("--timeout", type=float, default=5.0, help="seconds the program has to exit")
    p.add_argument("--delay", type=float, default=6.0,
                   help="longest wait between the window showing and the close (each run draws its own)")
    p.add_argument("--start-timeout", type=float, default=120.0)
    p.add_argument("--viewable", action="store_true", help="wait until the window is shown before closing")
    p.add_argument("--export-dialog", action="store_true",
                   help="open the export's save dialog first; the close comes while it is open")
    p.add_argument("--keep", action="store_true", help="keep the folders of passed runs too")
    p.add_argument("--inner", help=argparse.SUPPRESS)
    args = p.parse_args()
    return inner(args) if args.inner else outer(args)


if __name__ == "__main__":
    sys.exit(main())
