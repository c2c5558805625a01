"""Drives the real program under an X server as a user and a window manager do.

Shared by the checks of the real program: the settings a check seeds, the
environment the program runs in, files made unwritable also for root,
finding its windows by pid, the close a window manager sends, where the main
window's and the input box's controls are (the gallery's places pages),
clicks, keys and focus through XTEST, the clipboard (given and read), and the
busy loops that load the machine. Needs python3-xlib.
"""

import os
import signal
import subprocess
import tempfile
import threading
import time
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SETTINGS_NAME = "软件配置.ini"
CHROMIUM_FLAGS = ("--disable-gpu --disable-background-networking --disable-component-update "
                  "--no-first-run --disable-sync --no-proxy-server")
# A closed port: the home page the program opens at start fails at once.
DEAD_ADDRESS = "http://127.0.0.1:9"
MARKETPLACE_KEYS = ("首页", "搜索", "评论", "商品", "店铺", "详情", "登录")


def seed_settings(folder, address=DEAD_ADDRESS, panel=()):
    """A settings file (in the program's own form) that points every
    marketplace address at address, with the keyword panel's options in
    panel ("key=value" lines) if given."""
    lines = ["[商城地址]", "主域名=127.0.0.1"]
    lines += ["%s=%s" % (k, address) for k in MARKETPLACE_KEYS]
    if panel:
        lines += ["[主界面.关键词商品信息]"] + list(panel)
    text = "\r\n".join(lines) + "\r\n"
    with open(os.path.join(folder, SETTINGS_NAME), "wb") as f:
        f.write(b"\xff\xfe" + text.encode("utf-16-le"))


def settings_text(folder):
    """The settings file's text when it is in the program's own form, else ""."""
    try:
        with open(os.path.join(folder, SETTINGS_NAME), "rb") as f:
            data = f.read()
    except OSError:
        return ""
    return data.decode("utf-16-le", errors="replace") if data[:2] == b"\xff\xfe" else ""


def settings_written(folder):
    """True when a close wrote the main window's section into the file."""
    return "[主界面]" in settings_text(folder)


def set_immutable(path, on=True):
    """Sets or clears the kernel's immutable flag (chattr +i) on a file or
    folder: no write, rename or removal gets through, also for root. False
    when this process or the file system cannot."""
    import fcntl
    get_flags, set_flags, immutable = 0x80086601, 0x40086602, 0x10  # FS_IOC_*FLAGS, FS_IMMUTABLE_FL
    try:
        fd = os.open(path, os.O_RDONLY | os.O_NONBLOCK)
    except OSError:
        return False
    try:
        buf = bytearray(8)
        fcntl.ioctl(fd, get_flags, buf)
        flags = int.from_bytes(buf[:4], "little")
        flags = flags | immutable if on else flags & ~immutable
        fcntl.ioctl(fd, set_flags, bytearray(flags.to_bytes(4, "little") + bytes(4)))
        return True
    except OSError:
        return False
    finally:
        os.close(fd)


def place_program(program, folder, name="cenwu"):
    """The program in folder (a link, else a copy): the folder becomes its settings folder."""
    target = os.path.join(folder, name)
    try:
        os.link(program, target)
    except OSError:
        import shutil
        shutil.copy2(program, target)
    return target


def program_env(folder, no_gl=False):
    """The environment of a start whose browser data stays in folder."""
    env = dict(os.environ)
    env["XDG_DATA_HOME"] = os.path.join(folder, "data")
    env["XDG_CONFIG_HOME"] = os.path.join(folder, "config")
    env.setdefault("QTWEBENGINE_CHROMIUM_FLAGS", CHROMIUM_FLAGS)
    env["QT_QPA_PLATFORM"] = "xcb"
    if no_gl:
        env["QT_XCB_GL_INTEGRATION"] = "none"
        env.pop("QT_QUICK_BACKEND", None)
    return env


def start_program(folder, command=None, no_gl=False, log_mode="w"):
    """Starts the program placed in folder (or command) with folder as its
    working and settings folder, its output in folder/program.log."""
    log = open(os.path.join(folder, "program.log"), log_mode)
    return subprocess.Popen(command or [os.path.join(folder, "cenwu")], env=program_env(folder, no_gl),
                            stdout=log, stderr=subprocess.STDOUT, cwd=folder)


def end_program(program):
    """Kills a start that is still running and waits for it."""
    if program.poll() is None:
        program.kill()
        program.wait()


# ---- windows ------------------------------------------------------------------

def window_title(display, w):
    """The window's title; "" for a window that has gone."""
    from Xlib import X, error
    try:
        net_name = w.get_full_property(display.intern_atom("_NET_WM_NAME"), X.AnyPropertyType)
        if net_name:
            value = net_name.value
            return value.decode("utf-8", "replace") if isinstance(value, bytes) else str(value)
        name = w.get_wm_name() or ""
    except error.XError:
        return ""
    return name.decode("utf-8", "replace") if isinstance(name, bytes) else name


def top_windows(display):
    """The top-level windows of the screen's clients: the root's children and,
    under a window manager that puts them in frames of its own, the frames'
    children too."""
    from Xlib import error
    found = []
    for w in display.screen().root.query_tree().children:
        found.append(w)
        try:
            found.extend(w.query_tree().children)
        except error.XError:
            continue
    return found


def find_main_window(display, pid, viewable_only):
    """The top-level window of pid with the program's title that takes
    WM_DELETE_WINDOW (found the way a script finds a window by its name: shown
    or not yet shown, unless viewable_only)."""
    from Xlib import X, error
    net_pid = display.intern_atom("_NET_WM_PID")
    protocols = display.intern_atom("WM_PROTOCOLS")
    delete = display.intern_atom("WM_DELETE_WINDOW")
    try:
        children = top_windows(display)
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
            if "岑雾" in window_title(display, w):
                return w
        except error.XError:
            continue
    return None


def wait_main_window(display, program, timeout, viewable_only=True):
    """The program's main window once it is there, else None."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline and program.poll() is None:
        window = find_main_window(display, program.pid, viewable_only)
        if window is not None:
            return window
        time.sleep(0.05)
    return None


def send_delete_window(display, window):
    from Xlib import X, protocol
    protocols = display.intern_atom("WM_PROTOCOLS")
    delete = display.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                         data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event, event_mask=X.NoEventMask)
    display.flush()


def shown_windows(display, pid, main):
    """The shown top-level windows of pid other than main."""
    from Xlib import X, error
    net_pid = display.intern_atom("_NET_WM_PID")
    found = []
    try:
        children = top_windows(display)
    except error.XError:
        return found
    for w in children:
        try:
            if main is not None and w.id == main.id:
                continue
            prop = w.get_full_property(net_pid, X.AnyPropertyType)
            if not prop or prop.value[0] != pid:
                continue
            attrs = w.get_attributes()
            if attrs.map_state != X.IsViewable or attrs.override_redirect:
                continue
            found.append(w)
        except error.XError:
            continue
    return found


def find_shown(display, pid, main, accept):
    """A shown top-level window of pid, other than main, that accept(window) takes."""
    from Xlib import error
    for w in shown_windows(display, pid, main):
        try:
            if accept(w):
                return w
        except error.XError:
            continue
    return None


def find_dialog(display, pid, main):
    """A shown top-level window of pid that belongs to main (a dialog)."""
    from Xlib import Xatom
    return find_shown(display, pid, main, lambda w: w.get_full_property(Xatom.WM_TRANSIENT_FOR, Xatom.WINDOW))


def find_message(display, pid, main, caption="信息:"):
    """A shown top-level window of pid, other than main, with that caption."""
    return find_shown(display, pid, main, lambda w: window_title(display, w) == caption)


def is_shown(display, window):
    from Xlib import X, error
    try:
        return window.get_attributes().map_state == X.IsViewable
    except error.XError:
        return False


def save_screenshot(display, path):
    """The whole screen as a PNG (24-bit TrueColor servers such as Xvfb's)."""
    from Xlib import X
    root = display.screen().root
    geometry = root.get_geometry()
    w, h = geometry.width, geometry.height
    data = root.get_image(0, 0, w, h, X.ZPixmap, 0xFFFFFFFF).data
    rows = b"".join(b"\x00" + bytes(data[y * w * 4 + x * 4 + c] for x in range(w) for c in (2, 1, 0))
                    for y in range(h))

    def chunk(kind, body):
        return (len(body).to_bytes(4, "big") + kind + body
                + zlib.crc32(kind + body).to_bytes(4, "big"))

    header = w.to_bytes(4, "big") + h.to_bytes(4, "big") + bytes([8, 2, 0, 0, 0])
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows))
                + chunk(b"IEND", b""))


# ---- places -------------------------------------------------------------------

def uncovered_x(display, pid, window, left, right, y):
    """An x between left and right on row y of window that no other shown
    window of pid covers (the middle of the widest such stretch), or None."""
    root = display.screen().root
    origin = root.translate_coords(window, 0, 0)
    covers = []
    for w in shown_windows(display, pid, window):
        corner, size = root.translate_coords(w, 0, 0), w.get_geometry()
        covers.append((corner.x - origin.x, corner.y - origin.y, size.width, size.height))
    best, run = None, None
    for x in range(left + 3, right - 2):
        free = not any(cx <= x < cx + cw and cy <= y < cy + ch for cx, cy, cw, ch in covers)
        run = (run[0], x) if free and run else (x, x) if free else None
        if run and (best is None or run[1] - run[0] > best[1] - best[0]):
            best = run
    return None if best is None else (best[0] + best[1]) // 2


class ControlPlaces:
    """Where a window's controls are, as the program lays them out: a places
    page of the gallery (BUILD/tools/cenwu_gallery), "mainwindow-places" for
    the main window (paste, keywords, settings, export, copy, start, and in
    the settings area proxy-check, proxy-list, shop-check, shop-list,
    price-check, price-list) or "inputbox-places" for a list's input box
    (edit, restore, clear, paste, ok, cancel), run on this display for the
    window's client size, once per size. With a cache folder the places are
    kept there too, for the next run on the same gallery."""

    def __init__(self, gallery, folder, page="mainwindow-places", cache=None):
        self.gallery = gallery
        self.folder = folder  # where the gallery keeps what Qt writes
        self.page = page
        self.cache = cache
        self.known = {}

    def places(self, size):
        """{name: (x, y, width, height)} for a client area of size (width, height)."""
        if size in self.known:
            return self.known[size]
        stamp = os.stat(self.gallery)
        saved = None
        if self.cache:
            tag = "%x-%x" % (zlib.crc32(os.path.abspath(self.gallery).encode()), int(stamp.st_mtime))
            saved = os.path.join(self.cache, "%s-%dx%d-%s.txt" % (self.page, size[0], size[1], tag))
        if saved and os.path.exists(saved):
            with open(saved) as f:
                text = f.read()
        else:
            result = subprocess.run([self.gallery, "--page", self.page, "--size", "%dx%d" % size],
                                    env=program_env(self.folder), cwd=self.folder, stdout=subprocess.PIPE,
                                    stderr=subprocess.DEVNULL, text=True, timeout=180)
            text = result.stdout
            if saved and result.returncode == 0:
                os.makedirs(self.cache, exist_ok=True)
                # Checks on one folder may run side by side: each writes its own copy first.
                fresh = "%s.%d" % (saved, os.getpid())
                with open(fresh, "w") as f:
                    f.write(text)
                os.replace(fresh, saved)
        places = {}
        for line in text.splitlines():
            parts = line.split()
            if len(parts) == 5:
                places[parts[0]] = tuple(int(v) for v in parts[1:])
        if not places:
            raise RuntimeError("%s --page %s gave no places" % (self.gallery, self.page))
        self.known[size] = places
        return places

    def place(self, window, name):
        """(x, y, width, height) of the control in window's client coordinates."""
        geometry = window.get_geometry()
        return self.places((geometry.width, geometry.height))[name]

    def click(self, display, window, name, button=1):
        """Clicks the middle of the control (button 3: a right click)."""
        x, y, w, h = self.place(window, name)
        click_in(display, window, x + w // 2, y + h // 2, button)


# ---- input --------------------------------------------------------------------

def click(display, x, y, button=1):
    """Clicks with button (1 left, 3 right) at (x, y) of the screen."""
    from Xlib import X
    from Xlib.ext import xtest
    xtest.fake_input(display, X.MotionNotify, x=x, y=y)
    xtest.fake_input(display, X.ButtonPress, button)
    xtest.fake_input(display, X.ButtonRelease, button)
    display.sync()


def click_in(display, window, x, y, button=1):
    """Clicks at (x, y) of window; a negative y counts from its bottom."""
    origin = display.screen().root.translate_coords(window, 0, 0)
    if y < 0:
        y += window.get_geometry().height
    click(display, origin.x + x, origin.y + y, button)


def click_ok(display, box):
    """Clicks a message box's only button, at its bottom right."""
    geometry = box.get_geometry()
    click_in(display, box, geometry.width - 55, geometry.height - 24)


KEYSYMS = {".": "period", ",": "comma", "-": "minus", "/": "slash", " ": "space", ":": "colon", "_": "underscore"}


def type_text(display, text):
    """Types ASCII letters, digits and a few marks through XTEST (a US keymap)."""
    from Xlib import XK
    shift = display.keysym_to_keycode(XK.string_to_keysym("Shift_L"))
    for ch in text:
        keysym = XK.string_to_keysym(KEYSYMS.get(ch, ch))
        code = display.keysym_to_keycode(keysym)
        tap(display, code, shift if display.keycode_to_keysym(code, 0) != keysym else None)
    display.sync()


def tap(display, code, held=None):
    """Presses and releases the key code, with the key code held down if given."""
    from Xlib import X
    from Xlib.ext import xtest
    if held:
        xtest.fake_input(display, X.KeyPress, held)
    xtest.fake_input(display, X.KeyPress, code)
    xtest.fake_input(display, X.KeyRelease, code)
    if held:
        xtest.fake_input(display, X.KeyRelease, held)


def press_key(display, name, modifier=None):
    """Presses a key by its keysym name ("Return", "a"), with a modifier held ("Control_L")."""
    from Xlib import XK
    held = display.keysym_to_keycode(XK.string_to_keysym(modifier)) if modifier else None
    tap(display, display.keysym_to_keycode(XK.string_to_keysym(name)), held)
    display.sync()


def press_return(display):
    press_key(display, "Return")


def focus(display, window):
    """Gives window the keyboard, as a window manager does on a click."""
    from Xlib import X
    window.set_input_focus(X.RevertToParent, X.CurrentTime)
    display.sync()


def read_clipboard(display, wait=5):
    """The text on the CLIPBOARD selection (asked for as UTF-8), or None when
    nobody gives it within wait seconds."""
    from Xlib import X
    screen = display.screen()
    requestor = screen.root.create_window(0, 0, 1, 1, 0, screen.root_depth)
    target = display.intern_atom("XPROGRAM_CLIPBOARD")
    requestor.convert_selection(display.intern_atom("CLIPBOARD"), display.intern_atom("UTF8_STRING"), target,
                                X.CurrentTime)
    display.flush()
    deadline = time.monotonic() + wait
    try:
        while time.monotonic() < deadline:
            while display.pending_events():
                event = display.next_event()
                if event.type != X.SelectionNotify or event.requestor != requestor:
                    continue
                if event.property == X.NONE:
                    return None
                prop = requestor.get_full_property(target, X.AnyPropertyType)
                value = prop.value if prop else b""
                return value.decode("utf-8", "replace") if isinstance(value, bytes) else str(value)
            time.sleep(0.02)
        return None
    finally:
        requestor.destroy()
        display.flush()


class Clipboard:
    """Owns the CLIPBOARD selection with a text (UTF-8) until stopped, as a
    clipboard manager would: a paste in the program reads it from here."""

    def __init__(self, text):
        from Xlib import display as xdisplay
        self.text = text.encode("utf-8")
        self.display = xdisplay.Display()
        self.window = self.display.screen().root.create_window(0, 0, 1, 1, 0, self.display.screen().root_depth)
        self.selection = self.display.intern_atom("CLIPBOARD")
        self.window.set_selection_owner(self.selection, 0)
        self.display.sync()
        self.running = True
        self.served = threading.Event()  # set once the text was handed out
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()

    def _serve(self):
        from Xlib import X, Xatom, protocol
        d = self.display
        utf8 = d.intern_atom("UTF8_STRING")
        targets = d.intern_atom("TARGETS")
        offered = {utf8, Xatom.STRING, d.intern_atom("text/plain;charset=utf-8"), d.intern_atom("TEXT")}
        while self.running:
            if not d.pending_events():
                time.sleep(0.02)
                continue
            e = d.next_event()
            if e.type != X.SelectionRequest:
                continue
            prop = e.property or e.target
            if e.target == targets:
                e.requestor.change_property(prop, Xatom.ATOM, 32, [targets] + sorted(offered))
            elif e.target in offered:
                e.requestor.change_property(prop, e.target, 8, self.text)
                self.served.set()
            else:
                prop = X.NONE
            reply = protocol.event.SelectionNotify(time=e.time, requestor=e.requestor, selection=e.selection,
                                                   target=e.target, property=prop)
            e.requestor.send_event(reply)
            d.flush()

    def stop(self):
        self.running = False
        self.thread.join()
        self.display.close()


# ---- load ---------------------------------------------------------------------

def start_load(busy, compile_loop=False):
    """busy loops (and a parallel compile loop) in sessions of their own."""
    load = []
    for _ in range(busy):
        load.append(subprocess.Popen(["sh", "-c", "while :; do :; done"], start_new_session=True))
    if compile_loop:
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
