#!/usr/bin/python3
"""Looks at the real program's hover looks as a user meets them, with a
window manager (openbox) on the display when one is installed.

    tools/hover-check.py --way WAY [--tries 20] [--busy N] [--program build/cenwu] [--places GALLERY]
                         [--shots DIR] [--work DIR]

One start of the program (under xvfb-run) per call, on a loopback marketplace
of close-check's; each try rests the pointer on a button (its middle), takes
the button's picture at rest off it and under it, goes the way, and takes the
picture again with the pointer where the way left it. A try counts "lit" when
that picture is nearer the hover picture than the normal one.

Ways back (the pointer stays where it rested; the look must come back):
  fail-escape     开始采集 clicked on a marketplace that finds nothing; its
                  "失败代码" box closed with Escape
  end-return      开始采集 clicked on one that finds products; the run's end
                  message answered with Return
  list-escape     a list's 输入.. clicked; its box closed with Escape
  export-escape   导出 (after a run) clicked; the save dialog closed with Escape
  reactivate      another program's window takes the activation, away from the
                  pointer, and gives it back
Ways off (the pointer goes; no look may stay):
  list-ok         a list's 输入.. clicked; its box's 确定 clicked
  fail-close      the "失败代码" box's 关闭 clicked
  other-window    another program's window comes over 导出 under the pointer,
                  the pointer moves in it off 导出's place, the window goes
  edge            a rest on 导出's last pixel, then on the one past its right
                  edge, then a move away
  walk            a walk off 导出's bottom, one pixel every 30 ms

Needs python3-xlib and xvfb; openbox if the window manager is wanted.
"""

import argparse
import importlib.util
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

from xprogram import (end_program, focus, place_program, press_key, save_screenshot, seed_settings, start_load,
                      start_program, stop_load, wait_main_window, window_title)

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("close_check", os.path.join(HERE, "close-check.py"))
close_check = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(close_check)

WAYS_BACK = ("fail-escape", "end-return", "list-escape", "export-escape", "reactivate")
WAYS_OFF = ("list-ok", "fail-close", "other-window", "edge", "walk")


class Try(Exception):
    pass


class Pointer:
    def __init__(self, d):
        self.d = d

    def to(self, x, y):
        from Xlib import X
        from Xlib.ext import xtest
        xtest.fake_input(self.d, X.MotionNotify, x=x, y=y)
        self.d.sync()

    def click(self):
        from Xlib import X
        from Xlib.ext import xtest
        xtest.fake_input(self.d, X.ButtonPress, 1)
        xtest.fake_input(self.d, X.ButtonRelease, 1)
        self.d.sync()


def picture(d, rect):
    """The screen's bytes over rect (x, y, w, h on the screen)."""
    from Xlib import X
    x, y, w, h = rect
    return d.screen().root.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF).data


def distance(a, b):
    return sum(abs(p - q) for p, q in zip(a, b))


class Check:
    def __init__(self, args, d, program, main, market):
        s = close_check.Session(args, d, program, main, market)
        self.s, self.d, self.args = s, d, args
        self.pointer = Pointer(d)

    def rect(self, name, window=None, page="mainwindow-places"):
        window = window or self.s.main
        x, y, w, h = self.s.places[page].place(window, name)
        origin = self.d.screen().root.translate_coords(window, 0, 0)
        return origin.x + x, origin.y + y, w, h

    def rest_on(self, rect):
        """Pictures of rect's button at rest off it and under the pointer (its middle)."""
        x, y, w, h = rect
        self.pointer.to(x + w // 2, y + h + 60)
        time.sleep(0.6)
        normal = picture(self.d, rect)
        self.pointer.to(x + w // 2 + 1, y + h // 2)
        time.sleep(0.1)
        self.pointer.to(x + w // 2, y + h // 2)
        time.sleep(0.6)
        hover = picture(self.d, rect)
        if normal == hover:
            raise Try("no hover look to compare")
        return normal, hover

    def lit(self, rect, normal, hover, settle=1.0):
        time.sleep(settle)
        now = picture(self.d, rect)
        return distance(now, hover) < distance(now, normal)

    def new_window(self, accept, seconds=30):
        known = self.s.windows()
        return lambda: self.s.new_window(known, seconds, accept)

    def gone(self, window):
        if not self.s.gone(window, 10):
            raise Try("the window stayed")

    # ---- the ways ------------------------------------------------------------

    def fail_box(self, rect):
        wait = self.new_window(lambda w: close_check.is_failure_window(self.d, w), 60)
        self.pointer.click()
        box = wait()
        if box is None:
            raise Try("no failure box")
        time.sleep(0.5)
        return box

    def fail_escape(self, rect):
        box = self.fail_box(rect)
        focus(self.d, box)
        press_key(self.d, "Escape")
        self.gone(box)

    def fail_close(self, rect):
        box = self.fail_box(rect)
        # 关闭 is the reading box's last button, at its bottom right.
        self.s.box = box
        bx, by, bw, bh = self.rect("cancel", box, "inputbox-places")
        self.pointer.to(bx + bw // 2, by + bh // 2)
        time.sleep(0.2)
        self.pointer.click()
        self.gone(box)

    def end_return(self, rect):
        wait = self.new_window(lambda w: window_title(self.d, w) == "信息:", 120)
        self.pointer.click()
        box = wait()
        if box is None:
            raise Try("no end message")
        time.sleep(0.5)
        focus(self.d, box)
        press_key(self.d, "Return")
        self.gone(box)

    def list_box(self):
        wait = self.new_window(lambda w: window_title(self.d, w) == "输入：", 10)
        self.pointer.click()
        box = wait()
        if box is None:
            raise Try("no list box")
        time.sleep(0.5)
        return box

    def list_escape(self, rect):
        box = self.list_box()
        focus(self.d, box)
        press_key(self.d, "Escape")
        self.gone(box)

    def list_ok(self, rect):
        box = self.list_box()
        self.s.box = box
        bx, by, bw, bh = self.rect("ok", box, "inputbox-places")
        self.pointer.to(bx + bw // 2, by + bh // 2)
        time.sleep(0.2)
        self.pointer.click()
        self.gone(box)

    def export_escape(self, rect):
        wait = self.new_window(lambda w: True, 10)
        self.pointer.click()
        dialog = wait()
        if dialog is None:
            raise Try("no save dialog")
        time.sleep(0.8)
        focus(self.d, dialog)
        press_key(self.d, "Escape")
        self.gone(dialog)

    def other_window(self, x, y, w, h):
        from Xlib import X
        screen = self.d.screen()
        window = screen.root.create_window(x, y, w, h, 0, screen.root_depth, background_pixel=screen.white_pixel,
                                           event_mask=X.ExposureMask)
        window.set_wm_name("other")
        window.map()
        self.d.sync()
        return window

    def reactivate(self, rect):
        x, y, w, h = rect
        other = self.other_window(x + 400, y - 200 if y > 300 else y + 200, 120, 80)
        time.sleep(0.5)
        other.set_input_focus(0, 0)
        self.d.sync()
        time.sleep(0.6)
        self.activate(self.s.main)
        other.destroy()
        self.d.sync()

    def activate(self, window):
        """Activates window as a task bar does (_NET_ACTIVE_WINDOW to the window manager)."""
        from Xlib import X, protocol
        atom = self.d.intern_atom("_NET_ACTIVE_WINDOW")
        event = protocol.event.ClientMessage(window=window, client_type=atom, data=(32, [2, X.CurrentTime, 0, 0, 0]))
        root = self.d.screen().root
        root.send_event(event, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.d.sync()
        time.sleep(0.3)
        window.set_input_focus(0, 0)  # without a window manager
        self.d.sync()

    def covered(self, rect):
        x, y, w, h = rect
        other = self.other_window(x - 20, y - 20, w + 40, h + 120)
        time.sleep(0.6)
        self.pointer.to(x + w // 2, y + h + 60)
        time.sleep(0.4)
        other.destroy()
        self.d.sync()

    def edge(self, rect):
        x, y, w, h = rect
        self.pointer.to(x + w - 1, y + h // 2)
        time.sleep(0.4)
        self.pointer.to(x + w, y + h // 2)
        time.sleep(0.4)
        self.pointer.to(x + w + 20, y + h // 2)

    def walk(self, rect):
        x, y, w, h = rect
        for yy in range(y + h // 2, y + h + 3):
            self.pointer.to(x + w // 2, yy)
            time.sleep(0.03)


def run(args, d, program, main, market):
    c = Check(args, d, program, main, market)
    way = args.way
    button = {"fail-escape": "start", "end-return": "start", "fail-close": "start", "list-escape": "shop-list",
              "list-ok": "shop-list"}.get(way, "export")
    if button == "shop-list":
        c.s.open_list_box("shop")
        focus(d, c.s.box)
        press_key(d, "Escape")
        c.s.gone(c.s.box)
        time.sleep(0.5)
    if way == "export-escape":
        # Rows to export: one run first.
        known = c.s.windows()
        c.s.start_run()
        end = c.s.end_message(known)
        c.s.answer(end, "Return")
        c.s.gone(end)
    rect = c.rect(button)
    step = {"fail-escape": c.fail_escape, "end-return": c.end_return, "list-escape": c.list_escape,
            "export-escape": c.export_escape, "reactivate": c.reactivate, "list-ok": c.list_ok,
            "fail-close": c.fail_close, "other-window": c.covered, "edge": c.edge, "walk": c.walk}[way]
    lit = broken = 0
    for i in range(args.tries):
        try:
            normal, hover = c.rest_on(rect)
            step(rect)
            on = c.lit(rect, normal, hover)
            lit += on
            if args.shots and i < 2:
                save_screenshot(d, os.path.join(args.shots, "%s-%d-%s.png" % (way, i, "lit" if on else "unlit")))
        except (Try, close_check.Failure) as e:
            broken += 1
            print("try %d: %s" % (i + 1, e), flush=True)
            for w in close_check.shown_windows(d, program.pid, main):
                close_check.send_delete_window(d, w)
            time.sleep(1)
    done = args.tries - broken
    return "%s: %d of %d lit, %d of %d unlit%s" % (way, lit, done, done - lit, done,
                                                   " (%d tries broken)" % broken if broken else "")


def inner(folder):
    from Xlib import display as xdisplay
    with open(os.path.join(folder, "check.json")) as f:
        args = argparse.Namespace(**json.load(f))
    args.inner = folder
    wm = None
    if shutil.which("openbox"):
        wm = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1)
    products = 0 if args.way in ("fail-escape", "fail-close") else 4
    market = close_check.Marketplace(products)
    seed_settings(folder, market.address, ["编辑框间隔秒=0"])
    program = start_program(folder)
    try:
        d = xdisplay.Display()
        main = wait_main_window(d, program, 120)
        if main is None:
            print("FAIL no window")
            return 1
        time.sleep(2)
        print("ok " + run(args, d, program, main, market))
        return 0
    except close_check.Failure as e:
        print("FAIL %s" % e)
        return 1
    finally:
        end_program(program)
        if wm:
            wm.kill()
            wm.wait()


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--program", default=os.path.join(os.path.dirname(HERE), "build", "cenwu"))
    p.add_argument("--places", help="the gallery (default: tools/cenwu_gallery beside --program)")
    p.add_argument("--way", choices=WAYS_BACK + WAYS_OFF)
    p.add_argument("--tries", type=int, default=20)
    p.add_argument("--busy", type=int, default=0)
    p.add_argument("--shots", help="a folder for screenshots of the first tries")
    p.add_argument("--work", default=os.path.join(tempfile.gettempdir(), "hover-check"))
    p.add_argument("--inner", help=argparse.SUPPRESS)
    args = p.parse_args()
    if args.inner:
        return inner(args.inner)
    if not args.way:
        p.error("--way is needed")
    program = os.path.abspath(args.program)
    args.places = os.path.abspath(args.places or os.path.join(os.path.dirname(program), "tools", "cenwu_gallery"))
    args.work = os.path.abspath(args.work)
    if args.shots:
        args.shots = os.path.abspath(args.shots)
        os.makedirs(args.shots, exist_ok=True)
    # What close-check's session reads.
    args.timeout, args.grace, args.read = 5.0, 10.0, 1.0
    os.makedirs(args.work, exist_ok=True)
    folder = tempfile.mkdtemp(prefix="hover-", dir=args.work)
    place_program(program, folder)
    with open(os.path.join(folder, "check.json"), "w") as f:
        json.dump(vars(args), f)
    load = start_load(args.busy)
    try:
        result = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", sys.executable,
                                 os.path.abspath(__file__), "--inner", folder], capture_output=True, text=True)
    finally:
        stop_load(load)
    out = result.stdout.strip()
    print(out if out else "FAIL no report: %s" % result.stderr.strip()[-300:])
    return 0 if out.splitlines() and out.splitlines()[-1].startswith("ok") else 1


if __name__ == "__main__":
    sys.exit(main())
