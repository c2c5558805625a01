#!/usr/bin/python3
"""Closes the real program as a window manager does, again and again.

Each run starts the program (build/cenwu) under xvfb-run on a settings folder
of its own, waits for its main window, sends WM_PROTOCOLS/WM_DELETE_WINDOW as a
ClientMessage (what a window manager sends for the close button), and checks
that the program exits within the time limit with its settings file written.
Busy loops (and, with --compile, a parallel compile loop) load the machine
meanwhile.

    tools/close-check.py [--runs 20] [--busy N] [--compile] [--no-gl] [--timeout 5] [--export-dialog]
                         [--export-message N | --export-during N [--gallery PATH] | --input-box] [--read 3]

With --export-dialog the close comes while the export's save dialog is open
(opened by a click on "导出" through XTEST): the dialog is cancelled and the
program closes as without it.

With --export-message N the save dialog is answered ("export.csv" typed, then
Return) and the closes come while the export's "已导出" message is up: N of
them, 0.3 s apart. The message must still be up, and the program running,
--read seconds later; then its OK is clicked, and the program must be gone
within the time limit after that click (the time printed is from the OK).
With --export-during N the program is the gallery's "program-export-close"
scene (the real start-up, window and message boxes, with four rows whose first
image lies on a host that never answers; it presses "导出" itself): the N
closes come while the export waits on that host, and its message is checked
the same way.

With --input-box the proxy list's input box is opened ("设置", "使用代理" checked,
then the button beside it), a text typed into it and the main window closed:
the box's question ("内容已经修改，确认要放弃？") must come, and its Cancel must
leave the program running, the box up and its text in it (read back through
the clipboard) --read seconds later, with nothing saved. Then the main window
is closed again, the question answered OK, and the program must be gone within
the time limit with its settings written.

Needs python3-xlib and xvfb (both in ./dev's PACKAGES). The program reaches no
network: every marketplace address points at a closed port on 127.0.0.1.
"""

import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

from xprogram import (ROOT, click_in, click_ok, find_dialog, find_main_window, find_message, focus, is_shown, pixel,
                      place_program, press_key, press_return, program_env, read_clipboard, seed_settings,
                      send_delete_window, settings_written, start_load, stop_load, type_text)

# ---- inside xvfb-run: one start, one close -------------------------------

def open_export_dialog(display, pid, main, wait):
    """Clicks "导出" (the second button of the bar along the window's bottom)
    and waits for the save dialog."""
    click_in(display, main, 198, -27)
    deadline = time.monotonic() + wait
    while time.monotonic() < deadline:
        dialog = find_dialog(display, pid, main)
        if dialog is not None:
            return dialog
        time.sleep(0.05)
    return None


def send_closes(display, window, count):
    for i in range(count):
        if i:
            time.sleep(0.3)
        send_delete_window(display, window)


def wait_for_message(d, program, window):
    """The export's message once it is up, else None with the line printed."""
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline and program.poll() is None:
        box = find_message(d, program.pid, window)
        if box is not None:
            return box
        time.sleep(0.05)
    print("FAIL no export message (exit %s)" % program.poll())
    return None


def export_message_closes(args, d, program, window):
    """Answers the save dialog, closes during the export's message, then
    clicks its OK. Returns 0 (ok) or 1 with the line printed."""
    if open_export_dialog(d, program.pid, window, 10) is None:
        print("FAIL the export's save dialog did not open")
        return 1
    time.sleep(0.5)
    type_text(d, "export.csv")
    press_return(d)
    box = wait_for_message(d, program, window)
    if box is None:
        return 1
    send_closes(d, window, args.export_message)
    return read_then_ok(args, d, program, box, "%d close(s) at it" % args.export_message)


def export_during_closes(args, d, program, window):
    """Closes while the gallery's export waits on a hanging image host, then
    checks its message as --export-message does."""
    waits = os.path.join(args.inner, "export-waits")
    deadline = time.monotonic() + 30
    while not os.path.exists(waits) and time.monotonic() < deadline and program.poll() is None:
        time.sleep(0.05)
    if not os.path.exists(waits):
        print("FAIL the export did not reach its image host (exit %s)" % program.poll())
        return 1
    send_closes(d, window, args.export_during)
    box = wait_for_message(d, program, window)
    if box is None:
        return 1
    return read_then_ok(args, d, program, box, "%d close(s) during the export" % args.export_during)


INPUT_BOX_TEXT = "127.0.0.1:8080"
QUESTION_WAIT = 20


def wait_for_window(d, program, main, caption, wait):
    deadline = time.monotonic() + wait
    while time.monotonic() < deadline and program.poll() is None:
        box = find_message(d, program.pid, main, caption)
        if box is not None:
            return box
        time.sleep(0.05)
    return None


def open_input_box(d, program, main):
    """Shows the settings area, checks "使用代理" (its list button is off
    without it) and clicks that button until the input box is up; None when
    it never came."""
    # "设置", the first button of the bar along the bottom; the settings area
    # opens above the bar, the proxy check box and its button 101 pixels
    # above the window's bottom.
    click_in(d, main, 64, -27)
    check_x, button_x, y = 120, 205, main.get_geometry().height - 101
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline and program.poll() is None:
        time.sleep(1)
        red, green, _ = pixel(main, check_x, y)
        # A checked box is drawn red; until the settings area is up this
        # lands on the keyword list, which takes no harm from a click.
        checked = red > 200 and green < 160
        click_in(d, main, button_x if checked else check_x, y)
        if not checked:
            continue
        box = wait_for_window(d, program, main, "输入：", 1)
        if box is not None:
            return box
    return None


def text_in(d, box):
    """The input box's text, read through the clipboard (Ctrl+A, Ctrl+C)."""
    focus(d, box)
    time.sleep(0.3)
    press_key(d, "a", "Control_L")
    press_key(d, "c", "Control_L")
    time.sleep(0.3)
    return read_clipboard(d)


def answer_question(d, program, main, key):
    """Waits for the input box's question and answers it with key (Escape:
    Cancel, Return: OK); the question's window, or None."""
    question = wait_for_window(d, program, main, "信息:", QUESTION_WAIT)
    if question is None:
        return None
    time.sleep(0.3)
    focus(d, question)
    time.sleep(0.2)
    press_key(d, key)
    return question


def input_box_closes(args, d, program, window):
    """Types into the input box, closes the main window, cancels the question
    and checks that all stayed; then closes again, answers OK and times the exit."""
    box = open_input_box(d, program, window)
    if box is None:
        print("FAIL the input box did not open (exit %s)" % program.poll())
        return 1
    time.sleep(0.5)
    focus(d, box)
    time.sleep(0.3)
    type_text(d, INPUT_BOX_TEXT)
    time.sleep(0.3)
    typed = text_in(d, box)
    if typed != INPUT_BOX_TEXT:
        print("FAIL the input box took %r, not the text typed" % typed)
        return 1
    send_delete_window(d, window)
    question = answer_question(d, program, window, "Escape")
    if question is None:
        print("FAIL no question after the close (exit %s)" % program.poll())
        return 1
    cancelled = time.monotonic()
    while time.monotonic() < cancelled + args.read:
        if program.poll() is not None:
            print("FAIL the program ended %.2f s after the question's Cancel (exit %d)"
                  % (time.monotonic() - cancelled, program.returncode))
            return 1
        time.sleep(0.05)
    if is_shown(d, question):
        print("FAIL the question is still up %.1f s after its Cancel" % args.read)
        return 1
    if not is_shown(d, window) or not is_shown(d, box):
        print("FAIL %s gone %.1f s after the question's Cancel"
              % ("the main window" if not is_shown(d, window) else "the input box", args.read))
        return 1
    kept = text_in(d, box)
    if kept != INPUT_BOX_TEXT:
        print("FAIL the input box holds %r after the question's Cancel" % kept)
        return 1
    if settings_written(args.inner):
        print("FAIL the cancelled close wrote the settings")
        return 1
    send_delete_window(d, window)
    if answer_question(d, program, window, "Return") is None:
        print("FAIL no question at the second close (exit %s)" % program.poll())
        return 1
    ok_at = time.monotonic()
    while program.poll() is None and time.monotonic() < ok_at + args.timeout:
        time.sleep(0.02)
    gone = time.monotonic() - ok_at
    if program.poll() is None:
        print("FAIL no exit %.1f s after the question's OK" % gone)
        return 1
    if not ended_well(args, program, "the question's OK"):
        return 1
    print("ok box and text kept %.1f s after Cancel; gone %.2f s after OK" % (args.read, gone))
    return 0


def ended_well(args, program, after):
    """Whether the program that ended after `after` exited 0 with its settings
    written; the failure is printed."""
    if program.returncode != 0:
        print("FAIL exit code %d after %s" % (program.returncode, after))
        return False
    if not settings_written(args.inner):
        print("FAIL settings not written")
        return False
    return True


def read_then_ok(args, d, program, box, closes):
    """The message must stay up --read seconds with the program running; then
    its OK, and the program gone within the time limit."""
    closed = time.monotonic()
    while time.monotonic() < closed + args.read:
        if program.poll() is not None:
            print("FAIL the program ended %.2f s after the close, its message unread (exit %d)"
                  % (time.monotonic() - closed, program.returncode))
            return 1
        if not is_shown(d, box):
            print("FAIL the message went %.2f s after the close" % (time.monotonic() - closed))
            return 1
        time.sleep(0.05)
    ok_at = time.monotonic()
    click_ok(d, box)
    while program.poll() is None and time.monotonic() < ok_at + args.timeout:
        if time.monotonic() > ok_at + 1 and is_shown(d, box):
            # The click missed the button: the key does what OK does.
            press_return(d)
        time.sleep(0.02)
    gone = time.monotonic() - ok_at
    if program.poll() is None:
        try:
            program.wait(timeout=30)
        except subprocess.TimeoutExpired:
            program.kill()
            program.wait()
            print("FAIL no exit after the message's OK (killed after %.1f s)" % (time.monotonic() - ok_at))
            return 1
        print("FAIL slow: gone %.2f s after the message's OK" % (time.monotonic() - ok_at))
        return 1
    if not ended_well(args, program, "the message's OK"):
        return 1
    print("ok message up %.1f s after %s; gone %.2f s after its OK" % (args.read, closes, gone))
    return 0


def backtrace(pid, path):
    if not shutil.which("gdb"):
        return
    with open(path, "w") as out:
        subprocess.run(["gdb", "-p", str(pid), "-batch", "-ex", "thread apply 1 bt"], stdout=out,
                       stderr=subprocess.STDOUT, timeout=120)


def inner(args):
    from Xlib import display as xdisplay
    folder = args.inner
    env = program_env(folder, args.no_gl)
    log = open(os.path.join(folder, "program.log"), "w")
    # The working folder is the run's: a file named in the save dialog lands there.
    command = [os.path.join(folder, "cenwu")]
    if args.export_during:
        command = [args.gallery, "--page", "program-export-close", "--folder", folder]
    program = subprocess.Popen(command, env=env, stdout=log, stderr=subprocess.STDOUT, cwd=folder)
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
    if args.export_message or args.export_during or args.input_box:
        run = (export_during_closes if args.export_during else
               input_box_closes if args.input_box else export_message_closes)
        rc = run(args, d, program, window)
        if program.poll() is None:
            program.kill()
            program.wait()
        return rc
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

def outer(args):
    program = os.path.abspath(args.program)
    if not os.access(program, os.X_OK):
        print("no program at %s (build it first)" % program)
        return 2
    base = os.path.join(os.path.dirname(program), "close-check")
    os.makedirs(base, exist_ok=True)
    load = start_load(args.busy, args.compile)
    failures = 0
    try:
        for run in range(1, args.runs + 1):
            folder = tempfile.mkdtemp(prefix="run-", dir=base)
            # The settings folder is the program's own folder when writable: a
            # link of the program in a folder of its own gives each run its own.
            place_program(program, folder)
            seed_settings(folder)
            # The close lands in start-up, in its waits or in the idle main loop.
            delay = random.Random(run).uniform(0, args.delay)
            cmd = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", sys.executable, os.path.abspath(__file__),
                   "--inner", folder, "--timeout", str(args.timeout), "--delay", "%.2f" % delay]
            if args.no_gl:
                cmd.append("--no-gl")
            if args.viewable or args.export_dialog or args.export_message or args.export_during or args.input_box:
                cmd.append("--viewable")
            if args.input_box:
                cmd += ["--input-box", "--read", str(args.read)]
            if args.export_dialog:
                cmd.append("--export-dialog")
            if args.export_message:
                cmd += ["--export-message", str(args.export_message), "--read", str(args.read)]
            if args.export_during:
                cmd += ["--export-during", str(args.export_during), "--read", str(args.read),
                        "--gallery", os.path.abspath(args.gallery or os.path.join(os.path.dirname(program), "tools",
                                                                                  "cenwu_gallery"))]
            result = subprocess.run(cmd, capture_output=True, text=True)
            # Without a report the last line of the errors says what broke (xvfb-run, the script).
            errors = result.stderr.strip().splitlines()
            no_report = "FAIL no report (%d)%s" % (result.returncode, ": " + errors[-1] if errors else "")
            line = (result.stdout.strip().splitlines() or [no_report])[-1]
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
    p.add_argument("--export-message", type=int, default=0, metavar="N",
                   help="answer the save dialog and close N times while the export's message is up")
    p.add_argument("--export-during", type=int, default=0, metavar="N",
                   help="close N times while an export (the gallery's program-export-close) waits on a hanging "
                        "image host, then check its message as --export-message does")
    p.add_argument("--input-box", action="store_true",
                   help="type into the proxy list's input box, close, cancel its question and check that all "
                        "stayed --read seconds; then close, answer OK and check the exit")
    p.add_argument("--gallery", help="the gallery for --export-during (default: tools/cenwu_gallery beside --program)")
    p.add_argument("--read", type=float, default=3.0,
                   help="seconds the export's message (or the input box after its question's Cancel) must "
                        "stay up")
    p.add_argument("--keep", action="store_true", help="keep the folders of passed runs too")
    p.add_argument("--inner", help=argparse.SUPPRESS)
    args = p.parse_args()
    return inner(args) if args.inner else outer(args)


if __name__ == "__main__":
    sys.exit(main())
