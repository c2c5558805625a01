#!/usr/bin/python3
"""Closes the real program as a window manager does, again and again.

Each run starts the program (build/cenwu) under xvfb-run on a settings folder
of its own, waits for its main window, sends WM_PROTOCOLS/WM_DELETE_WINDOW as a
ClientMessage (what a window manager sends for the close button), and checks
that the program exits within the time limit with its settings file written.
Busy loops (and, with --compile, a parallel compile loop) load the machine
meanwhile.

    tools/close-check.py [--runs 20] [--busy N] [--compile] [--no-gl] [--timeout 5] [--export-dialog]
                         [--export-message N | --export-during N
                          | --export-replace idle|run [--closes N] [--gap S]
                          | --input-box [--closes N] [--gap S] [--to main|box|both]
                          | --save-box [--closes N] [--gap S] | --under-question run|export|confirm
                          | --no-result | --list-under-run during|end | --list-beside-failure
                          | --two-lists-in-run | --info-box-kept start|run [--closes N] [--gap S]]
                         [--read 3] [--grace 60] [--work DIR] [--gallery FILE] [--places FILE]

Controls are clicked where the program lays them out: the gallery's places
pages ("mainwindow-places" for the main window's buttons, the settings
area's list buttons and their check boxes; "inputbox-places" for the input
box's 确定 and 取消) are run on the program's display for the window's size
(the gallery beside --program, or --places FILE; the places are kept in
--work for the next runs). A click goes to a part of the control no other
window of the program covers. Message boxes are answered from the keyboard
(Return for OK, Escape for Cancel) once they have the focus.

With --export-dialog the close comes while the export's save dialog is open
(opened by a click on "导出"): the dialog is cancelled and the program closes
as without it.

With --export-message N the save dialog is answered ("export.csv" typed, then
Return) and the closes come while the export's "已导出" message is up: N of
them, 0.3 s apart. The message must still be up, and the program running,
--read seconds later; then its OK is pressed, and the program must be gone
within the time limit after that (the time printed is from the OK).
With --export-during N the program is the gallery's "program-export-close"
scene (--gallery, by default the one beside --program: the real start-up,
window and message boxes, with four rows whose first image lies on a host
that never answers; it presses "导出" itself): the N closes come while the
export waits on that host, and its message is checked the same way.
With --export-replace the save dialog gets the name of a file that exists
(kept.csv in the run's folder, typed as a whole path, then Return), after a
run ("idle") or during one ("run"); the closes (--closes N, --gap S apart)
come while the dialog asks whether to replace it. The question and the
dialog must end as cancelled, the file keep its bytes, and the program exit
within the time limit with its settings written (a run's end message that
comes meanwhile is answered). A question still up after the time limit gets
its 是, and the line says what became of the file.

The input box's scenarios each open a list's input box ("设置", then the
button beside the list's check box, which is checked first where the button
is off) and type a text into it:

  --input-box       --closes N closes, --gap S apart, the first to the main
                    window (to the box with --to box), the others to the main
                    window, the box, or each in turn (--to both). The box's
                    question ("内容已经修改，确认要放弃？") must come and its Cancel
                    leave the program, the main window, the box and its text
                    (read back through the clipboard) there --read seconds
                    later, with nothing saved. Then the main window is closed
                    again, the question answered OK, and the program must be
                    gone within the time limit with its settings written. With
                    --export-dialog the export's save dialog is open at the
                    close too and must stay after the Cancel.
  --save-box        the shop list is confirmed (确定) and its file made
                    unwritable (a folder at its name, which fails for root
                    too); the close's save box ("列表文件保存失败…") must come and,
                    with --closes N to the main window meanwhile, it and the
                    main window stay --read seconds; after its OK the program
                    must be gone within the time limit.
  --under-question  with the question up, 开始采集 (run) or 导出 (export: rows
                    from a run first, the save dialog answered if it opens) is
                    clicked on the main window; after the question's OK the
                    program must be gone within the time limit (the line says
                    what the click started). "confirm" clicks the box's 确定
                    instead: it must change nothing (the question, the box and
                    its text stay, the next close asks again).
  --no-result       a run that finds nothing, first with the box closed, then
                    with it open: the failure ("失败代码" or a message box) must
                    show within --failure-margin seconds of its time with the
                    box closed, the box keeping its text.
  --list-under-run  the price list's box gets ",9999", 开始采集 is clicked with
                    the box open, then the box's 确定 while the run goes on;
                    the main window is closed during the run ("during") or
                    while the run's end message ("采集完成！…") is up, then
                    its OK ("end").
  --list-beside-failure
                    the price list's box gets ",9999" and a run that finds
                    nothing shows its "失败代码" box beside it (moved aside, as
                    a user drags it); the box's 确定, then the close.
  --two-lists-in-run
                    the price list's box gets ",9999" and 开始采集 is clicked
                    with the box open; during the run the box's 确定, then the
                    shop list's box gets "shopX" and 确定; the close comes
                    after the run's end message is answered.
  --info-box-kept   a "信息:" box is up and the main window is closed --closes N
                    times (--gap S apart) meanwhile: the box and the program
                    must stay --read seconds; after its OK the close goes on.
                    "start": the settings file is made immutable, and the box
                    is the start's "软件配置无法保存…" (the settings are then not
                    required at the exit). "run": the shop list is confirmed,
                    its file made unwritable, and the box is the one 开始采集's
                    save shows ("列表文件保存失败…"); the run the close
                    stopped must ask for no search page.

After the close of --list-under-run, --list-beside-failure and
--two-lists-in-run the boxes that come are answered (OK; a "失败代码" box is
closed), the program must be gone within the time limit of the last answer,
and each list file edited ("ini/[主界面.关键词商品信息]岑雾按钮过滤价格" and
"…过滤店铺名称", UTF-16LE) must hold its own text.

A late exit is still waited for (--grace seconds) to time it. Every
marketplace address points at a closed port on 127.0.0.1, except for the
scenarios that run: they get a loopback marketplace of this script's (every
search finds four products whose images lie on a host that never answers, or
finds nothing). The runs' folders go to --work (by default close-check in the
temporary folder).

Needs python3-xlib and xvfb (both in ./dev's PACKAGES).
"""

import argparse
import html
import http.server
import json
import os
import random
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

from xprogram import (ROOT, ControlPlaces, click_in, end_program, find_main_window, find_message, find_shown, focus,
                      is_shown, place_program, press_key, press_return, read_clipboard, save_screenshot,
                      seed_settings, send_delete_window, set_immutable, settings_text, settings_written,
                      shown_windows, start_load, start_program, stop_load, type_text, uncovered_x, window_title)

INPUT_BOX_TEXT = "127.0.0.1:8080"
QUESTION_WAIT = 20
# The list files in the settings folder's "ini" (written when the list changed).
LIST_FILES = {"shop": "[主界面.关键词商品信息]岑雾按钮过滤店铺名称", "price": "[主界面.关键词商品信息]岑雾按钮过滤价格"}
SETTINGS_FILE = "软件配置.ini"


class Failure(Exception):
    pass


class Marketplace:
    """A loopback marketplace (http.server on 127.0.0.1). Every search finds
    `products` products on a pager of `pages` pages (two result pages each),
    their images on a host that takes the connection and never answers; with
    products=0 it says that it found nothing. The review counts are answered,
    anything else with an empty page. It keeps the keywords searched and
    counts the image requests begun. bench/idle.py runs a paused run on it."""

    def __init__(self, products, pages=1):
        self.pages = pages
        self.searches = []
        self.products_served = 0
        self.image_asks = 0
        self.held = []
        self.images = socket.socket()
        self.images.bind(("127.0.0.1", 0))
        self.images.listen(16)
        threading.Thread(target=self._hold_images, daemon=True).start()
        image_base = "http://127.0.0.1:%d/img/" % self.images.getsockname()[1]
        market = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                url = urllib.parse.urlsplit(self.path)
                query = urllib.parse.parse_qs(url.query)
                if url.path in ("/Search", "/s_new.php") and "keyword" in query:
                    body = market.search_page(query, products, image_base)
                elif url.path.endswith("CommentSummaries.action"):
                    body = market.review_counts(query)
                else:
                    body = "<html><head><title></title></head><body></body></html>"
                data = body.encode("utf-8")
                self.send_response(200)
                self.send_header("Content-Type", "text/html; charset=utf-8")
                self.send_header("Content-Length", str(len(data)))
                self.send_header("Connection", "close")
                self.end_headers()
                self.wfile.write(data)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.address = "http://127.0.0.1:%d" % self.server.server_address[1]

    def _hold_images(self):
        while True:
            connection, _ = self.images.accept()
            self.held.append(connection)
            self.image_asks += 1

    def search_page(self, query, products, image_base):
        keyword = query["keyword"][0]
        self.searches.append(keyword)
        if not products:
            return ('<html><head><meta charset="utf-8"></head><body><div class="check-error">'
                    '<div class="item-not-found">没有找到</div></div></body></html>')
        items = ""
        for _ in range(products):
            self.products_served += 1
            sku = str(2000000 + self.products_served)
            items += ('<li class="gl-item" data-sku="%s" data-spu="%s"><div class="gl-i-wrap">'
                      '<div class="p-img"><a href="//item.jd.com/%s.html"><img width="220" data-lazy-img="%s%s.jpg" />'
                      '</a></div><div class="p-price"><strong class="J_%s"><em>￥</em><i data-price="%s">9.90</i>'
                      '</strong></div><div class="p-name p-name-type-2"><a><em>商品%s</em></a></div>'
                      '<div class="p-shop"><span class="J_im_icon"><a href="//mall.jd.com/index-900.html" '
                      'title="店铺900">店铺900</a></span></div></div></li>\n'
                      % (sku, sku, sku, image_base, sku, sku, sku, sku))
        return ('<html><head><meta charset="utf-8"><title>%s - 商品搜索</title></head><body>'
                '<div id="J_resCount" class="num">100+</div><div id="J_topPage" class="f-pager">'
                '<span class="fp-text"><b>1</b><em>/</em><i>%d</i></span></div>'
                '<div id="J_goodsList"><ul class="gl-warp clearfix">\n%s</ul></div></body></html>'
                % (html.escape(keyword), self.pages, items))

    @staticmethod
    def review_counts(query):
        skus = [s for s in query.get("referenceIds", [""])[0].split(",") if s]
        entries = ",".join('{"SkuId":%s,"ProductId":%s,"CommentCountStr":"1万+","CommentCount":10000}' % (s, s)
                           for s in skus)
        return '%s({"CommentsCount":[%s]});' % (query.get("callback", [""])[0], entries)


def list_text(folder, which):
    """The text of a list's file (UTF-16LE, its mark dropped), or None without a readable file."""
    try:
        with open(os.path.join(folder, "ini", LIST_FILES[which]), "rb") as f:
            data = f.read()
    except OSError:
        return None
    return (data[2:] if data[:2] == b"\xff\xfe" else data).decode("utf-16-le", errors="replace")


def make_unsavable(folder, which):
    """A folder where the list's file goes: its save fails, also for root."""
    path = os.path.join(folder, "ini", LIST_FILES[which])
    if os.path.isfile(path):
        os.remove(path)
    os.makedirs(path, exist_ok=True)


class Session:
    """The program as a user drives it: its main window's controls and, once
    opened, a list's input box, each clicked at its place (ControlPlaces);
    its boxes, closes and exit. Every wait polls through wait()."""

    def __init__(self, args, d, program, main, market):
        self.args, self.d, self.program, self.main, self.market = args, d, program, main, market
        # The gallery keeps what Qt writes in the run's folder; the places it
        # printed are kept for the next runs.
        scratch = os.path.join(args.inner, "places")
        os.makedirs(scratch, exist_ok=True)
        self.places = {page: ControlPlaces(args.places, scratch, page, os.path.join(args.work, "places"))
                       for page in ("mainwindow-places", "inputbox-places")}
        self.box = None
        self.settings_open = False

    # ---- waiting and windows ---------------------------------------------------

    def alive(self):
        return self.program.poll() is None

    def wait(self, found, seconds, step=0.05):
        """found()'s first true answer within seconds while the program runs, else None."""
        deadline = time.monotonic() + seconds
        while True:
            value = found()
            if value:
                return value
            if time.monotonic() >= deadline or not self.alive():
                return None
            time.sleep(step)

    def windows(self):
        """The ids of the program's shown windows other than the main window."""
        return {w.id for w in shown_windows(self.d, self.program.pid, self.main)}

    def new_window(self, known, seconds, accept=lambda w: True):
        """A shown window of the program that is none of known (ids), within seconds."""
        return self.wait(lambda: find_shown(self.d, self.program.pid, self.main,
                                            lambda w: w.id not in known and accept(w)), seconds)

    def message(self, seconds=QUESTION_WAIT, caption="信息:"):
        """A shown window of the program with that caption, within seconds."""
        return self.wait(lambda: find_message(self.d, self.program.pid, self.main, caption), seconds)

    def gone(self, window, seconds=5):
        return self.wait(lambda: not is_shown(self.d, window), seconds) is not None

    def answer(self, box, key):
        """Answers a question or message with key: Escape for Cancel, Return for OK."""
        time.sleep(0.3)
        focus(self.d, box)
        time.sleep(0.2)
        press_key(self.d, key)

    def stays(self, seconds, what, windows):
        """The program runs on and each of windows ({name: window}) stays up for seconds."""
        since = time.monotonic()
        while time.monotonic() < since + seconds:
            if not self.alive():
                raise Failure("the program ended %.2f s after %s (exit %d)"
                              % (time.monotonic() - since, what, self.program.returncode))
            gone = [name for name, window in windows.items() if not is_shown(self.d, window)]
            if gone:
                after = time.monotonic() - since
                gone = " and ".join(gone)
                raise Failure("%s gone by %s" % (gone, what) if after < 0.1 else
                              "%s went %.2f s after %s" % (gone, after, what))
            time.sleep(0.05)

    # ---- clicks at the controls' places ----------------------------------------

    def click(self, window, page, name):
        """Clicks the control where no other window of the program covers it."""
        try:
            x, y, w, h = self.places[page].place(window, name)
        except (RuntimeError, subprocess.SubprocessError) as e:
            raise Failure("no places: %s" % e)
        except KeyError:
            raise Failure("%s --page %s names no %s (an older gallery? --places names another)"
                          % (self.args.places, page, name))
        middle = y + h // 2
        free = uncovered_x(self.d, self.program.pid, window, x, x + w, middle)
        if free is None:
            raise Failure("%s is covered" % name)
        click_in(self.d, window, free, middle)

    def press(self, name):
        """Clicks a control of the main window (settings, export, start, shop-list, ...)."""
        self.click(self.main, "mainwindow-places", name)

    def press_in_box(self, name):
        """Clicks a control of the input box (ok, cancel, ...)."""
        self.click(self.box, "inputbox-places", name)

    # ---- closes and the exit -----------------------------------------------------

    def send_closes(self, count, gap, first=None, to="main"):
        """count closes gap seconds apart, the first to first (the main window
        if None); the others to the main window, to the input box, or to each in turn."""
        targets = {"main": [self.main], "box": [self.box], "both": [self.main, self.box]}[to]
        for i in range(count):
            if i:
                time.sleep(gap)
            send_delete_window(self.d, (first or self.main) if i == 0 else targets[i % len(targets)])

    def ended_badly(self, settings=True):
        """What is wrong with a program that ended: its exit code or (if
        settings) its settings file; None when all is well."""
        if self.program.returncode != 0:
            return "exit code %d" % self.program.returncode
        if settings and not settings_written(self.args.inner):
            return "settings not written"
        return None

    def exit_after(self, since, what, answer=None, settings=True):
        """The seconds from since to the exit, which must come within the time
        limit with exit code 0 (and the settings written). A late exit is still
        waited for (--grace seconds) to time it. The boxes that come meanwhile
        are answered OK (a "失败代码" box closed) once the time limit passed
        (answer "late") or at once ("now": the limit then runs from the last
        answer); never with answer None."""
        answered = 0
        while self.alive() and time.monotonic() < since + self.args.timeout + self.args.grace:
            if answer == "now" or (answer == "late" and time.monotonic() > since + self.args.timeout):
                box = self.answer_one()
                if box is not None:
                    answered += 1
                    since = time.monotonic() if answer == "now" else since
                    # Answered once: the box is given time to go before it is looked for again.
                    self.wait(lambda: not is_shown(self.d, box), 0.5, 0.02)
            time.sleep(0.02)
        gone = time.monotonic() - since
        boxes = " (%d box(es) answered meanwhile)" % answered if answered else ""
        if self.alive():
            raise Failure("no exit %.0f s after %s%s" % (gone, what, boxes))
        if gone > self.args.timeout:
            raise Failure("slow: gone %.2f s after %s%s" % (gone, what, boxes))
        wrong = self.ended_badly(settings)
        if wrong:
            raise Failure("%s after %s%s" % (wrong, what, boxes))
        return gone

    def answer_one(self):
        """Answers one box of the program that is up: a message OK, a
        "失败代码" box closed. The box, or None when none was up."""
        box = find_shown(self.d, self.program.pid, self.main, lambda w: is_failure_window(self.d, w))
        if box is None:
            return None
        if window_title(self.d, box) == "信息:":
            self.answer(box, "Return")
        else:
            send_delete_window(self.d, box)
        return box

    def close_and_confirm(self, what):
        """Closes the main window, answers the question OK and times the exit."""
        send_delete_window(self.d, self.main)
        question = self.message()
        if question is None:
            raise Failure("no question at the close %s (exit %s)" % (what, self.program.poll()))
        self.answer(question, "Return")
        return self.exit_after(time.monotonic(), "the question's OK")

    def read_then_ok(self, box, closes):
        """The message must stay up --read seconds with the program running;
        then its OK, and the program gone within the time limit."""
        self.stays(self.args.read, "the close", {"the message": box})
        ok_at = time.monotonic()
        self.answer(box, "Return")
        gone = self.exit_after(ok_at, "the message's OK", answer=None)
        return "message up %.1f s after %s; gone %.2f s after its OK" % (self.args.read, closes, gone)

    # ---- the export and the lists ------------------------------------------------

    def open_export_dialog(self):
        """Clicks 导出; the save dialog once it is up."""
        known = self.windows()
        self.press("export")
        dialog = self.new_window(known, 10)
        if dialog is None:
            raise Failure("the export's save dialog did not open (exit %s)" % self.program.poll())
        time.sleep(0.5)
        return dialog

    def open_list_box(self, which):
        """Opens the settings area (once) and clicks the list's button until the
        input box is up; the button is off until its check box is checked, so
        the check box is clicked between the tries."""
        if not self.settings_open:
            self.press("settings")
            self.settings_open = True
            time.sleep(1)
        for _ in range(10):
            box = self.message(0, "输入：")
            if box is None:
                self.press("%s-list" % which)
                box = self.message(3, "输入：")
            if box is not None:
                self.box = box
                # The box's places are read now, before anything is typed into it.
                self.places["inputbox-places"].place(box, "ok")
                return box
            self.press("%s-check" % which)
            time.sleep(0.5)
        raise Failure("the %s list's input box did not open (exit %s)" % (which, self.program.poll()))

    def type_in_box(self, text):
        time.sleep(0.5)
        focus(self.d, self.box)
        time.sleep(0.3)
        type_text(self.d, text)
        time.sleep(0.3)
        typed = self.box_text()
        if typed != text:
            raise Failure("the input box took %r, not the text typed" % typed)

    def edit_list(self, which, text):
        self.open_list_box(which)
        self.type_in_box(text)

    def box_text(self):
        """The input box's text, read through the clipboard (Ctrl+A, Ctrl+C)."""
        focus(self.d, self.box)
        time.sleep(0.3)
        press_key(self.d, "a", "Control_L")
        press_key(self.d, "c", "Control_L")
        time.sleep(0.3)
        return read_clipboard(self.d)

    def confirm_box(self, must_go=True):
        """Clicks the input box's 确定; the box must go if must_go."""
        self.press_in_box("ok")
        if must_go and not self.gone(self.box):
            raise Failure("the input box stayed after its 确定")

    def kept_after(self, what, with_text=True):
        """After a cancelled close: the input box and its text there, the settings unwritten."""
        if with_text:
            kept = self.box_text()
            if kept != INPUT_BOX_TEXT:
                raise Failure("the input box holds %r %.1f s after %s" % (kept, self.args.read, what))
        if settings_written(self.args.inner):
            raise Failure("the cancelled close wrote the settings")

    # ---- runs --------------------------------------------------------------------

    def start_run(self):
        """Clicks 开始采集 and waits for the run's first search."""
        searches = len(self.market.searches)
        self.press("start")
        if not self.wait(lambda: len(self.market.searches) > searches, 60):
            raise Failure("the run searched nothing (exit %s)" % self.program.poll())

    def end_message(self, known, seconds=120):
        """The run's end message ("信息:"), a window none of known, within seconds."""
        box = self.new_window(known, seconds, lambda w: window_title(self.d, w) == "信息:")
        if box is None:
            raise Failure("no end message of the run (exit %s)" % self.program.poll())
        return box

    def lists_hold(self, texts, seen):
        """Each list file ({which: text}) holds its text, else a Failure with seen."""
        found = {which: list_text(self.args.inner, which) for which in texts}
        wrong = ["the %s list holds %r" % (which, found[which]) for which in texts if found[which] != texts[which]]
        if wrong:
            raise Failure("%s; %s" % (seen, ", ".join(wrong)))
        return "%s; %s" % (seen, ", ".join("%s list %r" % (w, t) for w, t in texts.items()))


# ---- scenarios: each drives a session and returns its "ok" line, or raises Failure

def plain_close(s):
    """Closes the main window (with --export-dialog while the export's save
    dialog is open) and times the settings' write and the exit."""
    if s.args.export_dialog:
        s.open_export_dialog()
    folder = s.args.inner
    started = time.monotonic()
    send_delete_window(s.d, s.main)
    # The close handler writes the settings; the exit follows once the browser
    # engine has gone. Both are timed, so that a slow exit is told from a lost close.
    saved_at = s.wait(lambda: settings_written(folder) and time.monotonic() - started, s.args.timeout)
    s.wait(lambda: not s.alive(), started + s.args.timeout - time.monotonic())
    if s.alive():
        if saved_at is None and settings_written(folder):
            saved_at = time.monotonic() - started
        if saved_at is None:
            backtrace(s.program.pid, os.path.join(folder, "stuck-backtrace.txt"))
        try:
            s.program.wait(timeout=30)
        except subprocess.TimeoutExpired:
            elapsed = time.monotonic() - started
            if saved_at is None:
                raise Failure("close ignored (killed after %.1f s, settings not written)" % elapsed)
            raise Failure("settings written after %.1f s but no exit (killed after %.1f s)" % (saved_at, elapsed))
    elapsed = time.monotonic() - started
    if s.program.returncode != 0:
        raise Failure("exit code %d after %.1f s" % (s.program.returncode, elapsed))
    if not settings_written(folder):
        raise Failure("settings not written (exit after %.1f s)" % elapsed)
    saved = "settings written after %.2f s, " % saved_at if saved_at is not None else ""
    if elapsed > s.args.timeout:
        raise Failure("slow: %sexit after %.1f s" % (saved, elapsed))
    return "%sclosed in %.2f s" % (saved, elapsed)


def backtrace(pid, path):
    if not shutil.which("gdb"):
        return
    with open(path, "w") as out:
        subprocess.run(["gdb", "-p", str(pid), "-batch", "-ex", "thread apply 1 bt"], stdout=out,
                       stderr=subprocess.STDOUT, timeout=120)


def export_message_closes(s):
    """Answers the save dialog, closes during the export's message, then
    presses its OK."""
    s.open_export_dialog()
    time.sleep(0.5)
    type_text(s.d, "export.csv")
    press_return(s.d)
    box = s.message()
    if box is None:
        raise Failure("no export message (exit %s)" % s.program.poll())
    s.send_closes(s.args.export_message, 0.3)
    return s.read_then_ok(box, "%d close(s) at it" % s.args.export_message)


def export_during_closes(s):
    """Closes while the gallery's export waits on a hanging image host, then
    checks its message as --export-message does."""
    waits = os.path.join(s.args.inner, "export-waits")
    if not s.wait(lambda: os.path.exists(waits), 30):
        raise Failure("the export did not reach its image host (exit %s)" % s.program.poll())
    s.send_closes(s.args.export_during, 0.3)
    box = s.message()
    if box is None:
        raise Failure("no export message (exit %s)" % s.program.poll())
    return s.read_then_ok(box, "%d close(s) during the export" % s.args.export_during)


REPLACED_BYTES = b"kept,bytes\r\n"


def export_replace_closes(s):
    """Rows from a run, then 导出 and the name of a file that exists, so that
    the save dialog asks whether to replace it; --closes N to the main window
    while that question is up. The question and the dialog must go as
    cancelled, the file keep its bytes and the program exit with its settings
    written."""
    a = s.args
    known = s.windows()
    if a.export_replace == "run":
        # The export is asked for while the run goes on, once it has rows.
        s.start_run()
        if not s.wait(lambda: s.market.products_served, 60):
            raise Failure("the run collected nothing (exit %s)" % s.program.poll())
        time.sleep(1)
    else:
        s.press("start")
        end = s.end_message(known, 90)
        if not s.market.products_served:
            raise Failure("the run before the export collected nothing (exit %s)" % s.program.poll())
        s.answer(end, "Return")
        time.sleep(1)
    kept = os.path.join(a.inner, "kept.csv")
    with open(kept, "wb") as f:
        f.write(REPLACED_BYTES)
    dialog = s.open_export_dialog()
    focus(s.d, dialog)
    time.sleep(0.3)
    # The whole name, whatever folder the dialog shows.
    press_key(s.d, "a", "Control_L")
    type_text(s.d, kept)
    press_return(s.d)
    question = s.new_window(known | {dialog.id}, 10)
    if question is None:
        raise Failure("no question whether to replace the file (exit %s)" % s.program.poll())
    time.sleep(0.5)
    if a.shot:
        save_screenshot(s.d, a.shot)
    since = time.monotonic()
    s.send_closes(a.closes, a.gap)
    if s.wait(lambda: not is_shown(s.d, question), a.timeout) is None and s.alive():
        # Left up, the question takes a 是: does it hand the file to an export?
        focus(s.d, question)
        time.sleep(0.2)
        press_key(s.d, "y", "Alt_L")
        time.sleep(3)
        with open(kept, "rb") as f:
            held = f.read()
        raise Failure("the question stayed %.0f s after %d close(s); after its 是 (question %s, program %s) the "
                      "file %s" % (a.timeout, a.closes, "up" if is_shown(s.d, question) else "gone",
                                   "running" if s.alive() else "ended %d" % s.program.returncode,
                                   "kept its bytes" if held == REPLACED_BYTES else "holds %r" % held[:40]))
    try:
        # A run's end message may come meanwhile: it is answered.
        gone = s.exit_after(since, "%d close(s) at the question" % a.closes,
                            answer="now" if a.export_replace == "run" else None)
    except Failure as e:
        raise Failure("%s; the file holds %r" % (e, open(kept, "rb").read()[:40]))
    with open(kept, "rb") as f:
        held = f.read()
    if held != REPLACED_BYTES:
        raise Failure("gone %.2f s after the close(s), but the file holds %r" % (gone, held[:40]))
    return "gone %.2f s after %d close(s) at the replace question%s; the file kept its %d bytes" % (
        gone, a.closes, " during a run" if a.export_replace == "run" else "", len(held))


def cancel_then_check(s, extra=None, with_text=True):
    """Cancels the question and checks that the program, the main window, the
    input box (and extra, {name: window}) and its text stayed --read seconds
    with nothing saved."""
    question = s.message()
    if question is None:
        raise Failure("no question after the close (exit %s)" % s.program.poll())
    if s.args.shot:
        save_screenshot(s.d, s.args.shot)
    s.answer(question, "Escape")
    windows = {"the main window": s.main, "the input box": s.box}
    windows.update(extra or {})
    s.stays(s.args.read, "the question's Cancel", windows)
    if find_message(s.d, s.program.pid, s.main) is not None:
        raise Failure("a question is up %.1f s after the Cancel" % s.args.read)
    s.kept_after("the question's Cancel", with_text)


def input_box_closes(s):
    """Closes with an edited input box (--closes, --gap, --to), cancels the
    question and checks that all stayed; then closes, answers OK and times the exit."""
    a = s.args
    s.edit_list("proxy", INPUT_BOX_TEXT)
    s.send_closes(a.closes, a.gap, s.box if a.to == "box" else s.main, a.to)
    cancel_then_check(s)
    gone = s.close_and_confirm("after the Cancel")
    return "box and text kept %.1f s after Cancel of %d close(s) to %s; gone %.2f s after OK" % (
        a.read, a.closes, a.to, gone)


def export_dialog_with_box(s):
    """With an edited input box and the export's save dialog open, a close and
    Cancel: the dialog, the box and its text must stay. Then the dialog is
    cancelled, and a close with OK times the exit."""
    s.edit_list("proxy", INPUT_BOX_TEXT)
    dialog = s.open_export_dialog()
    send_delete_window(s.d, s.main)
    # The text is read once the dialog, which holds the keyboard, has gone.
    cancel_then_check(s, {"the save dialog": dialog}, with_text=False)
    s.answer(dialog, "Escape")
    time.sleep(0.5)
    s.kept_after("the question's Cancel and the dialog's")
    gone = s.close_and_confirm("after the Cancel")
    return "save dialog, box and text kept %.1f s after Cancel; gone %.2f s after OK" % (s.args.read, gone)


def save_box_closes(s):
    """Confirms an edited shop list, makes its save fail, closes (--closes to
    the main window, --gap apart) and checks that the close's save box and the
    main window stay until its OK."""
    a = s.args
    s.edit_list("shop", "shop-a")
    s.confirm_box()
    make_unsavable(a.inner, "shop")
    s.send_closes(a.closes, a.gap)
    box = s.message()
    if box is None:
        raise Failure("no save box after the close (exit %s)" % s.program.poll())
    s.stays(a.read, "the last close at the save box", {"the main window": s.main, "the save box": box})
    ok_at = time.monotonic()
    s.answer(box, "Return")
    gone = s.exit_after(ok_at, "the save box's OK")
    return "main window and save box up %.1f s after %d close(s); gone %.2f s after its OK" % (
        a.read, a.closes, gone)


def click_under_question(s):
    """With the close's question up, clicks 开始采集 or 导出 on the main
    window, or 确定 in the input box (--under-question run|export|confirm),
    then answers: OK for the first two, Cancel and a close with OK for the
    last. Reports what the click started."""
    a = s.args
    market = s.market
    if a.under_question == "export":
        # Rows to export: a run first, its end message answered.
        known = s.windows()
        s.press("start")
        end = s.end_message(known, 90)
        if not market.products_served:
            raise Failure("the run before the export collected nothing (exit %s)" % s.program.poll())
        s.answer(end, "Return")
        time.sleep(1)
    # A proxy list would be used by the run: the shop list is only read by exports.
    s.edit_list("shop" if a.under_question == "run" else "proxy", INPUT_BOX_TEXT)
    send_delete_window(s.d, s.main)
    question = s.message()
    if question is None:
        raise Failure("no question after the close (exit %s)" % s.program.poll())
    time.sleep(0.5)
    if a.under_question == "confirm":
        return confirm_under_question(s, question)
    searches = len(market.searches)
    known = s.windows()
    s.press("start" if a.under_question == "run" else "export")
    started = "nothing started"
    if a.under_question == "export":
        dialog = s.new_window(known, 3)
        if dialog is not None:
            started = "the save dialog opened"
            time.sleep(0.5)
            focus(s.d, dialog)
            type_text(s.d, "export.csv")
            press_return(s.d)
            if s.wait(lambda: market.image_asks, 10):
                started = "the export ran"
    elif s.wait(lambda: len(market.searches) > searches, 3):
        started = "the run searched"
    time.sleep(1)
    if not is_shown(s.d, question):
        raise Failure("%s; the question went with the click" % started)
    ok_at = time.monotonic()
    s.answer(question, "Return")
    try:
        gone = s.exit_after(ok_at, "the question's OK", answer="late")
    except Failure as e:
        raise Failure("%s; %s" % (started, e))
    return "%s at a click on %s under the question; gone %.2f s after its OK" % (
        started, "开始采集" if a.under_question == "run" else "导出", gone)


def confirm_under_question(s, question):
    """确定 clicked in the input box under the close's question: it must
    change nothing; the question's Cancel then leaves all as before and the
    next close asks again."""
    s.confirm_box(must_go=False)
    time.sleep(1)
    asked = is_shown(s.d, question)
    seen = "after 确定: question %s, box %s" % ("up" if asked else "gone", "up" if is_shown(s.d, s.box) else "gone")
    if asked:
        s.answer(question, "Escape")
        time.sleep(s.args.read)
    box_up = is_shown(s.d, s.box)
    text = s.box_text() if box_up else None
    seen += "; %.0f s after Cancel: box %s%s" % (s.args.read, "up" if box_up else "gone",
                                                ", text %s" % ("kept" if text == INPUT_BOX_TEXT else repr(text))
                                                if box_up else "")
    since = time.monotonic()
    send_delete_window(s.d, s.main)
    again = s.message(5)
    seen += "; next close %s" % ("asks" if again else "asks nothing")
    if again is not None:
        since = time.monotonic()
        s.answer(again, "Return")
    after = "the OK" if again is not None else "the close"
    try:
        gone = s.exit_after(since, after)
    except Failure as e:
        raise Failure("%s; %s" % (seen, e))
    kept = "岑雾按钮=" + INPUT_BOX_TEXT in settings_text(s.args.inner)
    seen += "; gone %.2f s after %s, the list %s" % (gone, after, "kept" if kept else "not kept")
    # 确定 under the question must do nothing: the question, the box and its text stay.
    if not (asked and box_up and text == INPUT_BOX_TEXT and again is not None and not kept):
        raise Failure(seen)
    return seen


def is_failure_window(d, w):
    """A run's failure: its "失败代码" box or a message."""
    title = window_title(d, w)
    return title.startswith("失败代码") or title == "信息:"


def no_result_with_box(s):
    """A run that finds nothing, first with the input box closed, then with an
    edited box open: the failure must show (a window of its own) within about
    the time it took with the box closed, and the box keep its text."""
    a = s.args

    def failure_after_start(closed):
        """Clicks 开始采集; the failure's window (one of its own, not the
        input box) and the seconds until it showed."""
        known = s.windows()
        searches = len(s.market.searches)
        s.press("start")
        clicked = time.monotonic()
        wait = a.failure_wait if closed is None else max(a.failure_wait, 4 * closed)
        window = s.new_window(known, wait, lambda w: is_failure_window(s.d, w))
        if len(s.market.searches) == searches:
            raise Failure("the run searched nothing (exit %s)" % s.program.poll())
        return window, time.monotonic() - clicked

    window, closed = failure_after_start(None)
    if window is None:
        raise Failure("no failure shown %.0f s after a run with the box closed" % closed)
    send_delete_window(s.d, window)
    s.gone(window)
    s.edit_list("shop", INPUT_BOX_TEXT)
    window, opened = failure_after_start(closed)
    seen = "failure shown %.1f s after the start with the box closed" % closed
    if window is None:
        raise Failure("%s, none in %.0f s with the box open" % (seen, opened))
    seen += ", %.1f s with it open (%s)" % (opened, window_title(s.d, window))
    if not is_shown(s.d, s.box):
        raise Failure("%s; the input box went" % seen)
    text = s.box_text()
    if text != INPUT_BOX_TEXT:
        raise Failure("%s; the input box holds %r" % (seen, text))
    if opened > closed + a.failure_margin:
        raise Failure("slow: " + seen)
    return seen + "; box and text kept"


PRICE_TEXT = ",9999"


def list_under_run(s):
    """The price list edited, 开始采集 with its box open, the box's 确定
    during the run; the close during the run or at its end message. The
    price list file must hold the edit after the exit."""
    s.edit_list("price", PRICE_TEXT)
    known = s.windows() | {s.box.id}
    s.start_run()
    s.confirm_box()
    if s.args.list_under_run == "during":
        if s.new_window(known, 0, lambda w: window_title(s.d, w) == "信息:"):
            raise Failure("the run had ended before the close")
        seen = "closed during the run (%d searches done)" % len(s.market.searches)
        send_delete_window(s.d, s.main)
    else:
        end = s.end_message(known)
        seen = "closed at the end message, then its OK"
        send_delete_window(s.d, s.main)
        time.sleep(0.5)
        s.answer(end, "Return")
    gone = s.exit_after(time.monotonic(), "the close", answer="now")
    return s.lists_hold({"price": PRICE_TEXT}, "%s; gone %.2f s after the last answer" % (seen, gone))


def list_beside_failure(s):
    """The price list edited and its box open while a run that finds nothing
    shows its "失败代码" box; the input box's 确定, then the close. The price
    list file must hold the edit after the exit."""
    s.edit_list("price", PRICE_TEXT)
    known = s.windows() | {s.box.id}
    s.press("start")
    failure = s.new_window(known, s.args.failure_wait, lambda w: is_failure_window(s.d, w))
    if failure is None:
        raise Failure("no failure shown beside the box (exit %s)" % s.program.poll())
    seen = "failure shown (%s)" % window_title(s.d, failure)
    # Dragged aside, as a user would, where it covers the box's buttons.
    failure.configure(x=0, y=0)
    s.d.sync()
    time.sleep(0.5)
    s.confirm_box()
    send_delete_window(s.d, s.main)
    gone = s.exit_after(time.monotonic(), "the close", answer="now")
    return s.lists_hold({"price": PRICE_TEXT}, "%s, 确定, close; gone %.2f s after the last answer" % (seen, gone))


def two_lists_in_run(s):
    """The price list's box opened with ",9999" before the run and 开始采集
    clicked under it (the run holds that box's loop), its 确定 during the run;
    then the shop list's box, opened again in the same run, gets "shopX" and
    确定; the close after the run. Each file must hold its own text."""
    s.edit_list("price", PRICE_TEXT)
    known = s.windows() | {s.box.id}
    s.start_run()
    s.confirm_box()
    s.edit_list("shop", "shopX")
    s.confirm_box()
    searched = len(s.market.searches)
    if s.new_window(known, 0, lambda w: window_title(s.d, w) == "信息:"):
        raise Failure("the run had ended before the second 确定")
    end = s.end_message(known)
    seen = "both confirmed during the run (%d of its %d searches done), closed after it" % (
        searched, len(s.market.searches))
    s.answer(end, "Return")
    time.sleep(0.5)
    send_delete_window(s.d, s.main)
    gone = s.exit_after(time.monotonic(), "the close", answer="now")
    return s.lists_hold({"shop": "shopX", "price": PRICE_TEXT}, "%s; gone %.2f s after the last answer" % (seen, gone))


def info_box_kept(s):
    """A "信息:" box up (the start's about the settings file, or a run
    start's about a list file), --closes closes to the main window: the box
    and the program stay --read seconds; after its OK the program ends."""
    a = s.args
    if a.info_box_kept == "run":
        s.edit_list("shop", "shop-a")
        s.confirm_box()
        make_unsavable(a.inner, "shop")
        known = s.windows()
        s.press("start")
        box = s.new_window(known, QUESTION_WAIT, lambda w: window_title(s.d, w) == "信息:")
        what = "the run start's save box"
    else:
        box = s.message()
        what = "the start's box"
    if box is None:
        raise Failure("no %s (exit %s)" % (what, s.program.poll()))
    s.send_closes(a.closes, a.gap)
    s.stays(a.read, "%d close(s)" % a.closes, {what: box})
    if a.shot:
        save_screenshot(s.d, a.shot)
    ok_at = time.monotonic()
    s.answer(box, "Return")
    gone = s.exit_after(ok_at, "its OK", answer="now", settings=a.info_box_kept == "run")
    line = "%s up %.1f s after %d close(s); gone %.2f s after the last answer" % (what, a.read, a.closes, gone)
    if a.info_box_kept != "run":
        return line
    # The close stopped the run under its box: it ends before its first request.
    if s.market.searches:
        raise Failure("%s; yet the run asked for %d search page(s)" % (line, len(s.market.searches)))
    return line + "; 0 searches"


# Each scenario: the flag that names it, its function, its loopback
# marketplace (products per search, None for none) with the run's page
# interval, and whether it waits for the main window to show.
SCENARIOS = [
    ("export_message", export_message_closes, None, None),
    ("export_during", export_during_closes, None, None),
    ("export_replace", export_replace_closes, 4, None),
    ("save_box", save_box_closes, None, None),
    ("under_question", click_under_question, 4, None),
    ("no_result", no_result_with_box, 0, "0.2"),
    ("list_under_run", list_under_run, 4, "3"),
    ("list_beside_failure", list_beside_failure, 0, "0.2"),
    ("two_lists_in_run", two_lists_in_run, 4, "5"),
    ("info_box_kept", info_box_kept, 4, "10"),
    ("input_box", None, None, None),
]


def scenario_of(args):
    """(function, products, page interval) of the scenario the flags name;
    plain_close when they name none."""
    for flag, run, products, interval in SCENARIOS:
        if getattr(args, flag):
            if flag == "input_box":
                run = export_dialog_with_box if args.export_dialog else input_box_closes
            if flag == "export_replace":
                # The run under the dialog goes on (four result pages, 3 s apart).
                interval = "3" if args.export_replace == "run" else "0.2"
            if flag == "under_question":
                # A run clicked under the question goes on long on its own (four
                # result pages, 10 s apart); the run that gives an export its rows is quick.
                interval = "10" if args.under_question == "run" else "0.2"
                products = 4 if args.under_question in ("run", "export") else None
            return run, products, interval
    return plain_close, None, None


# ---- inside xvfb-run: one start, one scenario -----------------------------------

def inner(folder):
    from Xlib import display as xdisplay
    with open(os.path.join(folder, "check.json")) as f:
        args = argparse.Namespace(**json.load(f))
    args.inner = folder
    run, products, interval = scenario_of(args)
    market = None
    if products is not None:
        market = Marketplace(products)
        seed_settings(folder, market.address, ["编辑框间隔秒=" + interval, "岑雾选中框导出时下载商品图片=真"])
    settings_locked = args.info_box_kept == "start" and set_immutable(os.path.join(folder, SETTINGS_FILE))
    if args.info_box_kept == "start" and not settings_locked:
        print("FAIL the settings file could not be made immutable here")
        return 1
    # The working folder is the run's: a file named in the save dialog lands there.
    command = [os.path.join(folder, "cenwu")]
    if args.export_during:
        command = [args.gallery, "--page", "program-export-close", "--folder", folder]
    program = start_program(folder, command, args.no_gl)
    try:
        d = xdisplay.Display()
        # The start's box may come before the window is shown.
        viewable = args.viewable or args.export_dialog or (run is not plain_close and not settings_locked)
        s = Session(args, d, program, None, market)
        window = s.wait(lambda: find_main_window(d, program.pid, viewable), args.start_timeout)
        if window is None:
            print("FAIL no window (exit %s)" % program.poll())
            return 1
        s.main = window
        time.sleep(args.delay)
        print("ok " + run(s))
        return 0
    except Failure as e:
        print("FAIL %s" % e)
        return 1
    finally:
        end_program(program)
        if settings_locked:
            set_immutable(os.path.join(folder, SETTINGS_FILE), False)


# ---- outside: the runs and the load ----------------------------------------

def outer(args):
    program = args.program = os.path.abspath(args.program)
    if not os.access(program, os.X_OK):
        print("no program at %s (build it first)" % program)
        return 2
    beside = os.path.join(os.path.dirname(program), "tools", "cenwu_gallery")
    args.gallery = os.path.abspath(args.gallery or beside)
    args.places = os.path.abspath(args.places or beside)
    for path in (args.gallery, args.places) if args.export_during else (args.places,):
        if not os.access(path, os.X_OK):
            print("no gallery at %s (build it, or name one with --gallery/--places)" % path)
            return 2
    if args.shot:
        args.shot = os.path.abspath(args.shot)
    base = args.work = os.path.abspath(args.work)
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
            # The inner run reads every option from the folder: each is forwarded here, once.
            with open(os.path.join(folder, "check.json"), "w") as f:
                json.dump(dict(vars(args), delay=round(delay, 2)), f)
            cmd = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", sys.executable, os.path.abspath(__file__),
                   "--inner", folder]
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
            # A file left immutable would keep the folder from going.
            set_immutable(os.path.join(folder, SETTINGS_FILE), False)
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
    p.add_argument("--export-replace", choices=("idle", "run"),
                   help="export over a file that exists (after a run, or during one) and close (--closes, --gap) "
                        "while the save dialog asks whether to replace it: it must end as cancelled, the file keep "
                        "its bytes, the program exit with its settings written")
    p.add_argument("--input-box", action="store_true",
                   help="type into the proxy list's input box, close (--closes, --gap, --to), cancel its question "
                        "and check that all stayed --read seconds; then close, answer OK and check the exit; with "
                        "--export-dialog the close comes while the export's save dialog is open too")
    p.add_argument("--closes", type=int, default=1,
                   help="closes sent with --input-box, --save-box, --info-box-kept or --export-replace")
    p.add_argument("--gap", type=float, default=0.5, help="seconds between those closes")
    p.add_argument("--to", choices=("main", "box", "both"), default="main",
                   help="--input-box's closes go to the main window, the input box, or to each in turn")
    p.add_argument("--save-box", action="store_true",
                   help="confirm an edited shop list whose file cannot be written, close the main window "
                        "(--closes, --gap) and check that the save box and the window stay until its OK")
    p.add_argument("--under-question", choices=("run", "export", "confirm"),
                   help="with the close's question up, click 开始采集 or 导出 (then answer OK and time the exit), "
                        "or the input box's 确定 (then Cancel and close again)")
    p.add_argument("--no-result", action="store_true",
                   help="a run that finds nothing, with the input box closed and then open: the failure must "
                        "show within --failure-margin seconds of its time with the box closed")
    p.add_argument("--list-under-run", choices=("during", "end"),
                   help="type ',9999' into the price list's box, start a run, 确定 during it, close during the run "
                        "or at its end message; the price list file must hold ',9999' after the exit")
    p.add_argument("--list-beside-failure", action="store_true",
                   help="with the price list's box edited, a run that finds nothing shows its failure beside it; "
                        "确定, close: the price list file must hold the edit after the exit")
    p.add_argument("--two-lists-in-run", action="store_true",
                   help="during a run the shop list gets 'shopX' and the price list ',9999', each confirmed; "
                        "close after the run: each file must hold its own text")
    p.add_argument("--info-box-kept", choices=("start", "run"),
                   help="close --closes times while the start's box (settings file immutable) or a run start's save "
                        "box is up: it must stay --read seconds, and the program end after its OK")
    p.add_argument("--failure-wait", type=float, default=60.0,
                   help="seconds --no-result and --list-beside-failure wait for the failure at least")
    p.add_argument("--failure-margin", type=float, default=5.0,
                   help="seconds the failure may take longer with the box open")
    p.add_argument("--grace", type=float, default=60.0,
                   help="seconds a late exit is still waited for, to time it")
    p.add_argument("--gallery", help="the gallery for --export-during (default: tools/cenwu_gallery beside --program)")
    p.add_argument("--places", help="the gallery whose places pages say where the controls are (default: "
                                    "tools/cenwu_gallery beside --program)")
    p.add_argument("--read", type=float, default=3.0,
                   help="seconds the export's message, the input box after its question's Cancel, or a box "
                        "closed under must stay up")
    p.add_argument("--work", default=os.path.join(tempfile.gettempdir(), "close-check"),
                   help="folder of the runs' settings folders (and of the places read)")
    p.add_argument("--keep", action="store_true", help="keep the folders of passed runs too")
    p.add_argument("--shot", help="a screenshot of the screen while the close's question (--input-box) or the "
                        "kept box (--info-box-kept) is up (PNG)")
    p.add_argument("--inner", help=argparse.SUPPRESS)
    args = p.parse_args()
    return inner(args.inner) if args.inner else outer(args)


if __name__ == "__main__":
    sys.exit(main())
