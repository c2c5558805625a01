#!/usr/bin/python3
"""Closes the real program as a window manager does, again and again.

Each run starts the program (build/cenwu) under xvfb-run on a settings folder
of its own, waits for its main window, sends WM_PROTOCOLS/WM_DELETE_WINDOW as a
ClientMessage (what a window manager sends for the close button), and checks
that the program exits within the time limit with its settings file written.
Busy loops (and, with --compile, a parallel compile loop) load the machine
meanwhile.

    tools/close-check.py [--runs 20] [--busy N] [--compile] [--no-gl] [--timeout 5] [--export-dialog]
                         [--export-message N | --export-during N [--gallery PATH]
                          | --input-box [--closes N] [--gap S] [--to main|box|both]
                          | --save-box [--closes N] [--gap S] | --under-question run|export|confirm
                          | --no-result] [--read 3] [--grace 60] [--work DIR]

Buttons are found on the screen, not at fixed places: the rows of buttons
along the bottom of the main window and of the input box are read from their
pixels (xprogram.bottom_buttons), and a click goes to a part of the button no
other window of the program covers. The settings area's check boxes and list
buttons lie at their places from the left end of that row.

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

The input box's scenarios each open a list's input box ("设置", the list's
check box checked, then the button beside it) and type a text into it:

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

A late exit is still waited for (--grace seconds) to time it. Every
marketplace address points at a closed port on 127.0.0.1, except for
--under-question run|export and --no-result: they get a loopback marketplace
of this script's (every search finds four products whose images lie on a host
that never answers, or finds nothing). The runs' folders go to --work (by
default close-check in the temporary folder).

Needs python3-xlib and xvfb (both in ./dev's PACKAGES).
"""

import argparse
import html
import http.server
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

from xprogram import (ROOT, bottom_buttons, click_in, click_ok, find_main_window, find_message, focus, is_shown, pixel,
                      place_program, press_key, press_return, program_env, read_clipboard, save_screenshot, seed_settings,
                      send_delete_window, settings_text, settings_written, shown_windows, start_load, stop_load,
                      type_text, uncovered_x, window_title)

# ---- inside xvfb-run: one start, one close -------------------------------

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
    try:
        Session(args, d, program, window).open_export_dialog()
    except Failure as e:
        print("FAIL %s" % e)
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


class Marketplace:
    """A loopback marketplace (http.server on 127.0.0.1). Every search finds
    `products` products on one pager page (two result pages), their images
    on a host that takes the connection and never answers; with products=0 it
    says that it found nothing. The review counts are answered, anything else
    with an empty page. It keeps the keywords searched and counts the image
    requests begun."""

    def __init__(self, products):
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
                '<span class="fp-text"><b>1</b><em>/</em><i>1</i></span></div>'
                '<div id="J_goodsList"><ul class="gl-warp clearfix">\n%s</ul></div></body></html>'
                % (html.escape(keyword), items))

    @staticmethod
    def review_counts(query):
        skus = [s for s in query.get("referenceIds", [""])[0].split(",") if s]
        entries = ",".join('{"SkuId":%s,"ProductId":%s,"CommentCountStr":"1万+","CommentCount":10000}' % (s, s)
                           for s in skus)
        return '%s({"CommentsCount":[%s]});' % (query.get("callback", [""])[0], entries)


INPUT_BOX_TEXT = "127.0.0.1:8080"
QUESTION_WAIT = 20
# Places in the settings area, from the left end and the button row of the
# bar along the main window's bottom: (x, y) of a check box's square and of
# the list button beside it.
LIST_PLACES = {"proxy": ((116, -95), (201, -95)), "shop": ((885, -103), (1010, -103))}
# The shop list's file in the settings folder's "ini" (written when the list changed).
SHOP_LIST = "[主界面.关键词商品信息]岑雾按钮过滤店铺名称"


class Failure(Exception):
    pass


def wait_for_window(d, program, main, caption, wait):
    deadline = time.monotonic() + wait
    while time.monotonic() < deadline and program.poll() is None:
        box = find_message(d, program.pid, main, caption)
        if box is not None:
            return box
        time.sleep(0.05)
    return None


class Session:
    """The program as a user drives it: the buttons found along the bottom of
    its main window (设置, 导出, 复制, 开始采集), the list's input box once
    opened and the buttons along its bottom (…, 确定, 取消)."""

    def __init__(self, args, d, program, main):
        self.args, self.d, self.program, self.main = args, d, program, main
        bar = bottom_buttons(main, 4)
        if bar is None:
            raise Failure("the main window's four buttons were not found")
        self.bar_y, spans = bar
        self.buttons = dict(zip(("settings", "export", "copy", "start"), spans))
        self.box = None
        self.box_buttons = None

    def alive(self):
        return self.program.poll() is None

    def click_button(self, window, span, y):
        """Clicks the button where no other window of the program covers it."""
        x = uncovered_x(self.d, self.program.pid, window, span[0], span[1], y)
        if x is None:
            raise Failure("the button at %s is covered" % (span,))
        click_in(self.d, window, x, y)

    def press(self, name):
        self.click_button(self.main, self.buttons[name], self.bar_y)

    def windows(self):
        """The ids of the program's shown windows other than the main window."""
        return {w.id for w in shown_windows(self.d, self.program.pid, self.main)}

    def new_window(self, known, wait, accept=lambda w: True):
        """A shown window of the program that is none of known (ids), within wait seconds."""
        deadline = time.monotonic() + wait
        while time.monotonic() < deadline and self.alive():
            for w in shown_windows(self.d, self.program.pid, self.main):
                if w.id not in known and accept(w):
                    return w
            time.sleep(0.05)
        return None

    def open_export_dialog(self):
        """Clicks 导出; the save dialog once it is up."""
        known = self.windows()
        self.press("export")
        dialog = self.new_window(known, 10)
        if dialog is None:
            raise Failure("the export's save dialog did not open (exit %s)" % self.program.poll())
        time.sleep(0.5)
        return dialog

    def check(self, place):
        """Checks the settings area's check box at place (clicked until drawn red)."""
        x, y = self.buttons["settings"][0] + place[0], self.bar_y + place[1]
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline and self.alive():
            red, green, _ = pixel(self.main, x, y)
            if red > 200 and green < 160:
                return
            # Until the settings area is up this lands on the keyword list,
            # which takes no harm from a click.
            click_in(self.d, self.main, x, y)
            time.sleep(1)
        raise Failure("the check box at %s did not take (exit %s)" % (place, self.program.poll()))

    def open_list_box(self, which):
        """Opens the settings area, checks the list's check box (its button is
        off without it) and clicks the button until the input box is up."""
        check_place, button_place = LIST_PLACES[which]
        self.press("settings")
        time.sleep(1)
        self.check(check_place)
        x, y = self.buttons["settings"][0] + button_place[0], self.bar_y + button_place[1]
        for _ in range(10):
            click_in(self.d, self.main, x, y)
            box = wait_for_window(self.d, self.program, self.main, "输入：", 2)
            if box is not None:
                self.box = box
                # 恢复, 清空, 粘贴, 确定, 取消
                found = bottom_buttons(box, 5)
                if found is None:
                    raise Failure("the input box's five buttons were not found")
                self.box_buttons = found
                return box
        raise Failure("the input box did not open (exit %s)" % self.program.poll())

    def confirm_box(self):
        """Clicks the input box's 确定 (the last but one button along its bottom)."""
        y, spans = self.box_buttons
        self.click_button(self.box, spans[-2], y)

    def type_in_box(self, text):
        time.sleep(0.5)
        focus(self.d, self.box)
        time.sleep(0.3)
        type_text(self.d, text)
        time.sleep(0.3)
        typed = self.box_text()
        if typed != text:
            raise Failure("the input box took %r, not the text typed" % typed)

    def box_text(self):
        """The input box's text, read through the clipboard (Ctrl+A, Ctrl+C)."""
        focus(self.d, self.box)
        time.sleep(0.3)
        press_key(self.d, "a", "Control_L")
        press_key(self.d, "c", "Control_L")
        time.sleep(0.3)
        return read_clipboard(self.d)

    def send_closes(self, first, count, gap, to):
        """count closes gap seconds apart, the first to first; the others to
        the main window, to the input box, or to each in turn."""
        targets = {"main": [self.main], "box": [self.box], "both": [self.main, self.box]}[to]
        send_delete_window(self.d, first)
        for i in range(1, count):
            time.sleep(gap)
            send_delete_window(self.d, targets[i % len(targets)])

    def question(self, wait=QUESTION_WAIT):
        return wait_for_window(self.d, self.program, self.main, "信息:", wait)

    def answer(self, question, key):
        """Answers the question (or message) with key: Escape for Cancel, Return for OK."""
        time.sleep(0.3)
        focus(self.d, question)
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

    def kept_after(self, what, with_text=True):
        """After a cancelled close: the input box and its text there, the settings unwritten."""
        if with_text:
            kept = self.box_text()
            if kept != INPUT_BOX_TEXT:
                raise Failure("the input box holds %r %.1f s after %s" % (kept, self.args.read, what))
        if settings_written(self.args.inner):
            raise Failure("the cancelled close wrote the settings")

    def exit_after(self, since, what, answer_boxes=False):
        """The seconds from since to the exit, which must come within the time
        limit with exit code 0 and the settings written. A late exit is still
        waited for (--grace seconds), answering the boxes that come meanwhile
        if answer_boxes, so that its time can be told."""
        limit = since + self.args.timeout
        answered = 0
        while self.alive() and time.monotonic() < since + self.args.timeout + self.args.grace:
            if answer_boxes and time.monotonic() > limit:
                box = find_message(self.d, self.program.pid, self.main)
                if box is not None:
                    self.answer(box, "Return")
                    answered += 1
                    time.sleep(0.5)
            time.sleep(0.02)
        gone = time.monotonic() - since
        boxes = " (%d box(es) answered OK meanwhile)" % answered if answered else ""
        if self.alive():
            raise Failure("no exit %.0f s after %s%s" % (gone, what, boxes))
        if gone > self.args.timeout:
            raise Failure("slow: gone %.2f s after %s%s" % (gone, what, boxes))
        wrong = ended_badly(self.args, self.program)
        if wrong:
            raise Failure("%s after %s" % (wrong, what))
        return gone

    def close_and_confirm(self, what):
        """Closes the main window, answers the question OK and times the exit."""
        send_delete_window(self.d, self.main)
        question = self.question()
        if question is None:
            raise Failure("no question at the close %s (exit %s)" % (what, self.program.poll()))
        self.answer(question, "Return")
        return self.exit_after(time.monotonic(), "the question's OK")


def edited_box(s, which="proxy"):
    s.open_list_box(which)
    s.type_in_box(INPUT_BOX_TEXT)


def cancel_then_check(s, extra=None, with_text=True):
    """Cancels the question and checks that the program, the main window, the
    input box (and extra, {name: window}) and its text stayed --read seconds
    with nothing saved."""
    question = s.question()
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
    edited_box(s)
    a = s.args
    s.send_closes(s.box if a.to == "box" else s.main, a.closes, a.gap, a.to)
    cancel_then_check(s)
    gone = s.close_and_confirm("after the Cancel")
    return "box and text kept %.1f s after Cancel of %d close(s) to %s; gone %.2f s after OK" % (
        a.read, a.closes, a.to, gone)


def save_box_closes(s):
    """Confirms an edited shop list, makes its save fail (a folder at the
    list file's name), closes (--closes to the main window, --gap apart) and
    checks that the close's save box and the main window stay until its OK."""
    a = s.args
    s.open_list_box("shop")
    s.type_in_box("shop-a")
    s.confirm_box()
    deadline = time.monotonic() + 5
    while is_shown(s.d, s.box) and time.monotonic() < deadline:
        time.sleep(0.05)
    if is_shown(s.d, s.box):
        raise Failure("the input box stayed after its 确定")
    # A folder where the list's file goes fails its save, also for root.
    path = os.path.join(a.inner, "ini", SHOP_LIST)
    if os.path.isfile(path):
        os.remove(path)
    os.makedirs(path, exist_ok=True)
    s.send_closes(s.main, a.closes, a.gap, "main")
    box = s.question()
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
        s.press("start")
        end = s.new_window(s.windows(), 90, lambda w: window_title(s.d, w) == "信息:")
        if end is None or not market.products_served:
            raise Failure("the run before the export collected nothing (exit %s)" % s.program.poll())
        s.answer(end, "Return")
        time.sleep(1)
    # A proxy list would be used by the run: the shop list is only read by exports.
    edited_box(s, "shop" if a.under_question == "run" else "proxy")
    send_delete_window(s.d, s.main)
    question = s.question()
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
            deadline = time.monotonic() + 10
            while not market.image_asks and time.monotonic() < deadline and s.alive():
                time.sleep(0.05)
            if market.image_asks:
                started = "the export ran"
    else:
        deadline = time.monotonic() + 3
        while len(market.searches) == searches and time.monotonic() < deadline and s.alive():
            time.sleep(0.05)
        if len(market.searches) > searches:
            started = "the run searched"
    time.sleep(1)
    if not is_shown(s.d, question):
        raise Failure("%s; the question went with the click" % started)
    ok_at = time.monotonic()
    s.answer(question, "Return")
    try:
        gone = s.exit_after(ok_at, "the question's OK", answer_boxes=True)
    except Failure as e:
        raise Failure("%s; %s" % (started, e))
    return "%s at a click on %s under the question; gone %.2f s after its OK" % (
        started, "开始采集" if a.under_question == "run" else "导出", gone)


def confirm_under_question(s, question):
    """确定 clicked in the input box under the close's question: it must
    change nothing; the question's Cancel then leaves all as before and the
    next close asks again."""
    s.confirm_box()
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
    again = s.question(5)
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


def export_dialog_with_box(s):
    """With an edited input box and the export's save dialog open, a close and
    Cancel: the dialog, the box and its text must stay. Then the dialog is
    cancelled, and a close with OK times the exit."""
    edited_box(s)
    dialog = s.open_export_dialog()
    send_delete_window(s.d, s.main)
    # The text is read once the dialog, which holds the keyboard, has gone.
    cancel_then_check(s, {"the save dialog": dialog}, with_text=False)
    s.answer(dialog, "Escape")
    time.sleep(0.5)
    s.kept_after("the question's Cancel and the dialog's")
    gone = s.close_and_confirm("after the Cancel")
    return "save dialog, box and text kept %.1f s after Cancel; gone %.2f s after OK" % (s.args.read, gone)


def no_result_with_box(s):
    """A run that finds nothing, first with the input box closed, then with an
    edited box open: the failure must show (a window of its own) within about
    the time it took with the box closed, and the box keep its text."""
    a = s.args

    def failure_after_start(known):
        """Clicks 开始采集; the failure's window (one of its own, not the
        input box) and the seconds until it showed."""
        searches = len(s.market.searches)
        s.press("start")
        clicked = time.monotonic()
        wait = a.failure_wait if closed is None else max(a.failure_wait, 4 * closed)
        window = s.new_window(known, wait,
                              lambda w: window_title(s.d, w).startswith("失败代码") or window_title(s.d, w) == "信息:")
        if len(s.market.searches) == searches:
            raise Failure("the run searched nothing (exit %s)" % s.program.poll())
        return window, time.monotonic() - clicked

    closed = None
    window, closed = failure_after_start(s.windows())
    if window is None:
        raise Failure("no failure shown %.0f s after a run with the box closed" % closed)
    send_delete_window(s.d, window)
    deadline = time.monotonic() + 5
    while is_shown(s.d, window) and time.monotonic() < deadline:
        time.sleep(0.05)
    edited_box(s, "shop")
    window, opened = failure_after_start(s.windows())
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


def ended_badly(args, program):
    """What is wrong with a program that ended: its exit code or its settings
    file; None when it exited 0 with the settings written."""
    if program.returncode != 0:
        return "exit code %d" % program.returncode
    if not settings_written(args.inner):
        return "settings not written"
    return None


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
    wrong = ended_badly(args, program)
    if wrong:
        print("FAIL %s after the message's OK" % wrong)
        return 1
    print("ok message up %.1f s after %s; gone %.2f s after its OK" % (args.read, closes, gone))
    return 0


def backtrace(pid, path):
    if not shutil.which("gdb"):
        return
    with open(path, "w") as out:
        subprocess.run(["gdb", "-p", str(pid), "-batch", "-ex", "thread apply 1 bt"], stdout=out,
                       stderr=subprocess.STDOUT, timeout=120)


def scenario_of(args):
    """The input box's scenario the flags name, or None."""
    if args.save_box:
        return save_box_closes
    if args.under_question:
        return click_under_question
    if args.no_result:
        return no_result_with_box
    if args.input_box:
        return export_dialog_with_box if args.export_dialog else input_box_closes
    return None


def inner(args):
    from Xlib import display as xdisplay
    folder = args.inner
    env = program_env(folder, args.no_gl)
    log = open(os.path.join(folder, "program.log"), "w")
    market = None
    if args.under_question in ("run", "export") or args.no_result:
        market = Marketplace(0 if args.no_result else 4)
        # A run clicked under the question goes on long on its own (four
        # result pages, 10 s apart); the run that gives an export its rows is quick.
        interval = "10" if args.under_question == "run" else "0.2"
        seed_settings(folder, market.address, ["编辑框间隔秒=" + interval, "岑雾选中框导出时下载商品图片=真"])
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
    if args.export_message or args.export_during:
        run = export_during_closes if args.export_during else export_message_closes
        rc = run(args, d, program, window)
        if program.poll() is None:
            program.kill()
            program.wait()
        return rc
    scenario = scenario_of(args)
    if scenario or args.export_dialog:
        try:
            session = Session(args, d, program, window)
            session.market = market
            if not scenario:
                session.open_export_dialog()
            else:
                print("ok " + scenario(session))
                return 0
        except Failure as e:
            print("FAIL %s" % e)
            return 1
        finally:
            if scenario and program.poll() is None:
                program.kill()
                program.wait()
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
    base = os.path.abspath(args.work)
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
            if args.viewable or args.export_dialog or args.export_message or args.export_during or scenario_of(args):
                cmd.append("--viewable")
            for flag in ("input_box", "export_dialog", "save_box", "no_result"):
                if getattr(args, flag):
                    cmd.append("--" + flag.replace("_", "-"))
            if args.under_question:
                cmd += ["--under-question", args.under_question]
            cmd += ["--read", str(args.read), "--closes", str(args.closes), "--gap", str(args.gap), "--to", args.to,
                    "--grace", str(args.grace), "--failure-wait", str(args.failure_wait),
                    "--failure-margin", str(args.failure_margin)]
            if args.shot:
                cmd += ["--shot", os.path.abspath(args.shot)]
            if args.export_message:
                cmd += ["--export-message", str(args.export_message)]
            if args.export_during:
                cmd += ["--export-during", str(args.export_during),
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
                   help="type into the proxy list's input box, close (--closes, --gap, --to), cancel its question "
                        "and check that all stayed --read seconds; then close, answer OK and check the exit; with "
                        "--export-dialog the close comes while the export's save dialog is open too")
    p.add_argument("--closes", type=int, default=1, help="closes sent with --input-box or --save-box")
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
    p.add_argument("--failure-wait", type=float, default=60.0,
                   help="seconds --no-result waits for the failure at least")
    p.add_argument("--failure-margin", type=float, default=5.0,
                   help="seconds the failure may take longer with the box open")
    p.add_argument("--grace", type=float, default=60.0,
                   help="seconds a late exit is still waited for, to time it")
    p.add_argument("--gallery", help="the gallery for --export-during (default: tools/cenwu_gallery beside --program)")
    p.add_argument("--read", type=float, default=3.0,
                   help="seconds the export's message (or the input box after its question's Cancel) must "
                        "stay up")
    p.add_argument("--work", default=os.path.join(tempfile.gettempdir(), "close-check"),
                   help="folder of the runs' settings folders")
    p.add_argument("--keep", action="store_true", help="keep the folders of passed runs too")
    p.add_argument("--shot", help="a screenshot of the screen while the close's question is up (PNG)")
    p.add_argument("--inner", help=argparse.SUPPRESS)
    args = p.parse_args()
    return inner(args) if args.inner else outer(args)


if __name__ == "__main__":
    sys.exit(main())
