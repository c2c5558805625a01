#!/usr/bin/python3
"""Checks that the real program searches the keyword its list file holds.

Each scenario prepares a settings folder with the real program (BUILD/cenwu,
linked into the folder, which makes it the settings folder) and a loopback
marketplace that logs every request; then starts the program there again and
again. A start waits for the main window, clicks "开始采集", reads the keyword
of the search request the marketplace got, and closes the program as a window
manager does, answering its message boxes. The keyword list is changed the way
a user does it: the clipboard (owned by this script) and the list's "粘贴".
The buttons are clicked where the program lays them out for the window's size
(BUILD/tools/cenwu_gallery's "mainwindow-places", xprogram.ControlPlaces).

  two-copies            a list of the earlier version's form (正常 as 63 6B 38 5E,
                        no mark, no list records); the program started twice on
                        the folder, the second pastes 男装 and closes, the first
                        (which changed nothing) closes last: 男装 must be searched
  mark-less-over-record a list the program wrote, then 手机 in the program's form
                        without a mark (4B 62 3A 67) put over it: 手机; the same
                        with 堃 (03 58, "\x03X" as UTF-8): 堃, and with Korean
                        beside Chinese, 윕撮 (15 C7 AE 64, "\x15Ǯd"): 윕撮
  mark-like             the program writes 믯亿 (EF BB BF 4E without a mark) and
                        U+FEFF 正常 (FF FE 63 6B 38 5E): each as written
  editor-utf8           a list the program wrote, then an editor's UTF-8 "iphone",
                        "ipad pro", "iphone\\nsky" (no closing line break), "€100",
                        "האב", a zero-width space and "jgi", "❤️", "รองเท้า", "iphone" and
                        "sony" with a VT on CR LF lines, "ipad" and "ai" with a DEL, "ipad"
                        and "air" with a Windows-1252 quote taken as Latin-1 (U+0094) on
                        LF lines over it: the first line as written
  own-lists-records     the program writes 正常; its list records then kept, deleted,
                        damaged, or replaced by another copy's (which names the list
                        with another digest, read as UTF-8): 正常. And an earlier
                        version's 機器 without a mark (5F 6A 68 56, which a record
                        saying it changed would have read as "_jhV"), read once,
                        its records then kept, deleted, or damaged (a line naming it
                        as read as UTF-8 before, beside a line the program never
                        writes, a second line for it, a cut last line or another
                        header): 機器

Every prepared folder then gets --starts starts with a run; one line each:
the keywords searched and the list file's bytes in hex. The price and shop
lists are not looked at: only an export of collected rows reads them.

    tools/list-check.py [--build DIR] [--gallery FILE] [--scenario NAME|all] [--busy N] [--runs K]
                        [--starts 3] [--keep]

Exit 1 when a scenario does not hold. Needs python3-xlib and xvfb.
"""

import argparse
import hashlib
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

from xprogram import (ROOT, Clipboard, ControlPlaces, click_ok, end_program, is_shown, place_program, save_screenshot,
                      seed_settings, send_delete_window, shown_windows, start_load, start_program, stop_load,
                      wait_main_window)

KEYWORD_LIST = "[主界面.关键词商品信息]岑雾超级编辑框关键词列表"
RECORDS = "列表记录"


class Marketplace:
    """An http.server on 127.0.0.1 that answers every request with an empty
    page and keeps its path and query."""

    def __init__(self):
        requests = self.requests = []

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                requests.append(self.path)
                body = b"<html><head><title></title></head><body></body></html>"
                self.send_response(200)
                self.send_header("Content-Type", "text/html; charset=utf-8")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            do_POST = do_GET

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.address = "http://127.0.0.1:%d" % self.server.server_address[1]

    def keyword_since(self, count):
        """The keyword of the first search request after the first count requests."""
        for path in self.requests[count:]:
            query = urllib.parse.urlsplit(path).query
            words = urllib.parse.parse_qs(query, keep_blank_values=True).get("keyword")
            if words:
                return words[0]
        return None


class Failure(Exception):
    pass


class Program:
    """One start of the program in a folder, as a user drives it."""

    def __init__(self, check, folder):
        self.check = check
        self.display = check.display
        self.process = start_program(folder, log_mode="a")
        self.window = wait_main_window(self.display, self.process, 180)
        if self.window is None:
            self.kill()
            raise Failure("no main window (exit %s)" % self.process.returncode)
        time.sleep(1)  # its first layout

    def paste(self, text):
        """Puts text on the clipboard and clicks "粘贴" until the program took it."""
        clipboard = Clipboard(text)
        try:
            for _ in range(6):
                self.check.places.click(self.display, self.window, "paste")
                if clipboard.served.wait(15):
                    time.sleep(0.5)
                    return
        finally:
            clipboard.stop()
        self.check.screenshot("no-paste")
        raise Failure("the paste did not read the clipboard")

    def search(self):
        """Clicks "开始采集"; the keyword the marketplace was asked for."""
        market = self.check.market
        before = len(market.requests)
        self.check.places.click(self.display, self.window, "start")
        deadline = time.monotonic() + 90
        while time.monotonic() < deadline and self.process.poll() is None:
            keyword = market.keyword_since(before)
            if keyword is not None:
                return keyword
            time.sleep(0.1)
        self.check.screenshot("no-search")
        raise Failure("no search request (exit %s)" % self.process.poll())

    def close(self):
        """Closes the window as a window manager does and answers every box
        until the program is gone."""
        d = self.display
        sent = 0.0
        deadline = time.monotonic() + 120
        while self.process.poll() is None and time.monotonic() < deadline:
            boxes = shown_windows(d, self.process.pid, self.window)
            for box in boxes:
                click_ok(d, box)
                time.sleep(0.5)
                if is_shown(d, box):
                    send_delete_window(d, box)
            if not boxes and time.monotonic() - sent > 5:
                send_delete_window(d, self.window)
                sent = time.monotonic()
            time.sleep(0.2)
        if self.process.poll() is None:
            self.check.screenshot("no-exit")
            self.kill()
            raise Failure("no exit after the close")

    def kill(self):
        end_program(self.process)


class Check:
    def __init__(self, args):
        from Xlib import display as xdisplay
        self.args = args
        self.display = xdisplay.Display()
        self.market = Marketplace()
        self.base = args.inner
        self.shots = 0
        places = os.path.join(self.base, "places")
        os.makedirs(places, exist_ok=True)
        self.places = ControlPlaces(args.gallery, places)

    def folder(self, name):
        """A settings folder with the program and its marketplace addresses."""
        folder = os.path.join(self.base, name)
        os.makedirs(os.path.join(folder, "ini"))
        place_program(self.args.program, folder)
        seed_settings(folder, self.market.address)
        return folder

    def screenshot(self, what):
        self.shots += 1
        save_screenshot(self.display, os.path.join(self.base, "%d-%s.png" % (self.shots, what)))

    def start(self, folder, paste=None, run=False):
        """One start: a paste, a run, the close. The keyword searched, if run."""
        program = Program(self, folder)
        try:
            if paste is not None:
                program.paste(paste)
            keyword = program.search() if run else None
            program.close()
            return keyword
        finally:
            program.kill()


def list_path(folder, name=KEYWORD_LIST):
    return os.path.join(folder, "ini", name)


def write_list(folder, data):
    with open(list_path(folder), "wb") as f:
        f.write(data)


def written_by_program(check, name, text):
    """A folder whose keyword list the program wrote (a paste, then the close)."""
    folder = check.folder(name)
    check.start(folder, paste=text)
    return folder


# ---- scenarios: each prepares folders and names the keyword each must search

def two_copies(check):
    folder = check.folder("two-copies")
    write_list(folder, "正常".encode("utf-16-le"))
    first = Program(check, folder)
    try:
        check.start(folder, paste="男装")
        first.close()
    finally:
        first.kill()
    return [("two-copies", folder, "男装")]


def mark_less_over_record(check):
    cases = []
    for name, text in (("", "手机"), ("-rare", "堃"), ("-korean", "윕撮")):
        folder = written_by_program(check, "mark-less-over-record" + name, "女装")
        write_list(folder, text.encode("utf-16-le"))
        cases.append(("mark-less-over-record " + text, folder, text))
    return cases


def mark_like(check):
    cases = []
    for name, text in (("", "믯亿"), ("-bom", "\ufeff正常")):
        # The clipboard's UTF-8 loses a leading U+FEFF on its way into the
        # program: it is offered twice, so one arrives.
        folder = written_by_program(check, "mark-like" + name, "\ufeff" + text if text[0] == "\ufeff" else text)
        cases.append(("mark-like %r" % text, folder, text))
    return cases


def editor_utf8(check):
    cases = []
    # The last ones hold characters beyond the program's own lists, whose
    # bytes read as Chinese too: "€100" is 苢ㆬ〰 as UTF-16LE, "האב" 铗郗釗.
    # The last ones hold a stray control (a VT, a DEL, a C1 control), which no
    # longer sends their bytes to the reading of no record (灩潨敮...); the DEL
    # and the C1 control make rare characters as UTF-16LE (瀩摡愊罩, 瀩摡愊物铂).
    for i, text in enumerate(("iphone", "ipad pro", "iphone\nsky", "€100", "האב", "\u200bjgi", "❤️", "รองเท้า",
                              "iphone\r\nsony\x0b\r\n", "ipad\nai\x7f", "ipad\nair\u0094")):
        folder = written_by_program(check, "editor-utf8-%d" % i, "女装")
        write_list(folder, text.encode("utf-8"))
        cases.append(("editor-utf8 %r" % text, folder, text.split("\r\n")[0].split("\n")[0]))
    return cases


# An earlier version's list without a mark that the program reads right with no
# record and with its own, but as "_jhV" once a record says it changed.
EARLIER = "機器"


def own_lists_records(check):
    cases = []
    for variant in ("kept", "deleted", "damaged", "other-copy"):
        folder = written_by_program(check, "own-lists-records-" + variant, "正常")
        records = list_path(folder, RECORDS)
        if variant == "deleted":
            os.remove(records)
        elif variant == "damaged":
            with open(records, "ab") as f:
                f.write(b"not a record\n")
        elif variant == "other-copy":
            write_records(records, [(hashlib.sha1("其它".encode("utf-16-le")).hexdigest(), "UTF-8")])
        cases.append(("own-lists-records " + variant, folder, "正常"))
    data = EARLIER.encode("utf-16-le")
    trap = (hashlib.sha1(data).hexdigest(), "UTF-8")  # believed, it has the list judged again
    damages = {"kept": None, "deleted": None,
               "damaged": ([trap], "not a record\n"),
               "named-twice": ([trap, (hashlib.sha1(b"other").hexdigest(), "UTF-16LE")], ""),
               "cut": ([trap], "- UTF-16LE [s]m"),
               "other-header": ([trap], None)}
    for variant, damage in damages.items():
        folder = check.folder("own-lists-records-earlier-" + variant)
        write_list(folder, data)
        check.start(folder)  # reads it once: its record says it was read as UTF-16LE
        records = list_path(folder, RECORDS)
        if variant == "deleted":
            os.remove(records)
        elif damage is not None:
            lines, tail = damage
            write_records(records, lines, tail, header="CenWu list records 0" if tail is None else None)
        cases.append(("own-lists-records earlier %s" % variant, folder, EARLIER))
    return cases


def write_records(path, lines, tail="", header=None):
    """The records with the keyword list named by each (digest, form) of lines,
    the other lists' lines kept, then tail as it is; header in place of the
    first line if given."""
    kept = []
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            kept = [line for line in f.read().splitlines() if not line.endswith(KEYWORD_LIST)]
    kept = kept or ["CenWu list records 1"]
    if header is not None:
        kept[0] = header
    kept += ["%s %s %s" % (digest, form, KEYWORD_LIST) for digest, form in lines]
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(kept) + "\n" + (tail or ""))


SCENARIOS = {"two-copies": two_copies, "mark-less-over-record": mark_less_over_record, "mark-like": mark_like,
             "editor-utf8": editor_utf8, "own-lists-records": own_lists_records}


def list_bytes(folder):
    try:
        with open(list_path(folder), "rb") as f:
            return f.read().hex(" ")
    except OSError:
        return "(none)"


def inner(args):
    check = Check(args)
    failures = 0
    try:
        cases = SCENARIOS[args.scenario](check)
    except Failure as e:
        print("FAIL %s: setting up: %s" % (args.scenario, e), flush=True)
        return 1
    for name, folder, expected in cases:
        searched = []
        try:
            for _ in range(args.starts):
                searched.append(check.start(folder, run=True))
        except Failure as e:
            searched.append("(%s)" % e)
        ok = searched == [expected] * args.starts
        failures += 0 if ok else 1
        print("%s %-30s searched %s | list file %s" % ("ok  " if ok else "FAIL", name,
                                                      " ".join(repr(k) for k in searched), list_bytes(folder)),
              flush=True)
    return 1 if failures else 0


def outer(args):
    program = os.path.abspath(os.path.join(args.build, "cenwu"))
    gallery = os.path.abspath(args.gallery or os.path.join(args.build, "tools", "cenwu_gallery"))
    for path in (program, gallery):
        if not os.access(path, os.X_OK):
            print("no program at %s (build it first)" % path)
            return 2
    names = list(SCENARIOS) if args.scenario == "all" else [args.scenario]
    load = start_load(args.busy)
    failures = 0
    try:
        for run in range(1, args.runs + 1):
            for name in names:
                base = tempfile.mkdtemp(prefix="list-check-")
                cmd = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", sys.executable, os.path.abspath(__file__),
                       "--inner", base, "--program", program, "--gallery", gallery, "--scenario", name,
                       "--starts", str(args.starts)]
                result = subprocess.run(cmd, stdout=subprocess.PIPE, text=True)
                lines = (result.stdout.strip().splitlines()
                         or ["FAIL %s: no report (exit %d)" % (name, result.returncode)])
                for line in lines:
                    print(("run %d: " % run if args.runs > 1 else "") + line, flush=True)
                if result.returncode != 0:
                    failures += 1
                    print("    kept %s" % base, flush=True)
                elif not args.keep:
                    shutil.rmtree(base, ignore_errors=True)
    finally:
        stop_load(load)
    return 1 if failures else 0


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--build", default=os.path.join(ROOT, "build"), help="the build folder holding cenwu")
    p.add_argument("--gallery", help="the gallery that says where the controls are (BUILD/tools/cenwu_gallery)")
    p.add_argument("--scenario", default="all", choices=["all"] + list(SCENARIOS))
    p.add_argument("--busy", type=int, default=0, help="busy loops meanwhile (the load: 2 x cores)")
    p.add_argument("--runs", type=int, default=1, help="times each scenario is played")
    p.add_argument("--starts", type=int, default=3, help="starts with a run after each scenario's set-up")
    p.add_argument("--keep", action="store_true", help="keep the folders of scenarios that held too")
    p.add_argument("--inner", help=argparse.SUPPRESS)
    p.add_argument("--program", help=argparse.SUPPRESS)
    args = p.parse_args()
    return inner(args) if args.inner else outer(args)


if __name__ == "__main__":
    sys.exit(main())
