#!/usr/bin/env python3
"""Start to the first window: the program against a bare Qt window of its shape.

Times build/cenwu and build/bench/bench_startup_skeleton (a main window with a
tab widget, a 13-column table and a browser view on one page) in alternating
rounds, each from its start until its first window is on the screen (both end
there: the program through CENWU_EXIT_AT_FIRST_WINDOW). Prints the median wall
time and the main process's CPU time of each, and their ratios (the target is
at most 1.05). Each run gets fresh settings and browser folders in a temporary
folder; the program's marketplace addresses point at a closed loopback port,
so nothing leaves the machine. Runs itself under xvfb-run when there is no
display.

The skeleton's browser uses the default off-the-record profile, while the
program keeps a named profile on disk (for the login). With
--with-stored-profile a third run joins each round, the skeleton with such a
profile in its fresh home (bench_startup_skeleton --persistent-profile), and
the ratios to it are printed after the others.

    python3 bench/startup.py [--with-stored-profile] [build folder] [rounds]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ADDRESS_KEYS = ["首页", "搜索", "评论", "商品", "店铺", "详情", "登录"]


def settings_text():
    lines = ["[商城地址]", "主域名=127.0.0.1"]
    lines += [f"{key}=http://127.0.0.1:9" for key in ADDRESS_KEYS]
    return "\r\n".join(lines) + "\r\n"


def prepare(build, scratch):
    """The program copied into a folder of its own (its settings live beside it)."""
    program_dir = os.path.join(scratch, "program")
    os.makedirs(program_dir)
    program = os.path.join(program_dir, "cenwu")
    shutil.copy2(os.path.join(build, "cenwu"), program)
    with open(os.path.join(program_dir, "软件配置.ini"), "wb") as f:
        f.write(b"\xff\xfe" + settings_text().encode("utf-16-le"))
    return program


def run_once(command, scratch, label):
    home = tempfile.mkdtemp(prefix=label + "-", dir=scratch)
    env = dict(os.environ)
    env.update({
        "HOME": home,
        "XDG_CONFIG_HOME": os.path.join(home, "config"),
        "XDG_DATA_HOME": os.path.join(home, "data"),
        "XDG_CACHE_HOME": os.path.join(home, "cache"),
        "CENWU_EXIT_AT_FIRST_WINDOW": "1",
        "QTWEBENGINE_CHROMIUM_FLAGS": "--disable-gpu --disable-background-networking --disable-component-update "
                                      "--no-first-run --disable-sync --no-proxy-server",
    })
    start = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.monotonic() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    shutil.rmtree(home, ignore_errors=True)
    if process.returncode != 0:
        raise SystemExit(f"{label} ended with {process.returncode}")
    return wall * 1000, (usage.ru_utime + usage.ru_stime) * 1000


def main():
    stored_profile = "--with-stored-profile" in sys.argv[1:]
    args = [a for a in sys.argv[1:] if a != "--with-stored-profile"]
    build = os.path.abspath(args[0] if len(args) > 0 else "build")
    rounds = int(args[1]) if len(args) > 1 else 15
    if not os.environ.get("DISPLAY") and shutil.which("xvfb-run"):
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", sys.executable] + sys.argv)
    with tempfile.TemporaryDirectory(prefix="cenwu-startup-") as scratch:
        commands = {
            "program": [prepare(build, scratch)],
            "skeleton": [os.path.join(build, "bench", "bench_startup_skeleton")],
        }
        if stored_profile:
            commands["stored"] = commands["skeleton"] + ["--persistent-profile"]
        for label, command in commands.items():  # a first start of each fills the caches
            run_once(command, scratch, label)
        times = {label: ([], []) for label in commands}
        for _ in range(rounds):
            for label, command in commands.items():
                wall, cpu = run_once(command, scratch, label)
                times[label][0].append(wall)
                times[label][1].append(cpu)
    with open("/proc/loadavg") as f:
        load = f.read().split()[0]
    print(f"start to the first window, median of {rounds} alternating rounds (load average {load}):")
    for label in ["program", "skeleton"]:
        wall, cpu = times[label]
        print(f"  {label:9s} wall {statistics.median(wall):7.1f} ms   cpu {statistics.median(cpu):7.1f} ms")
    for i, name in enumerate(["wall", "cpu"]):
        ratio = statistics.median(times["program"][i]) / statistics.median(times["skeleton"][i])
        print(f"  ratio ({name}): {ratio:.3f} (target at most 1.05)")
    if stored_profile:
        wall, cpu = times["stored"]
        print(f"  skeleton with a stored profile: wall {statistics.median(wall):7.1f} ms   "
              f"cpu {statistics.median(cpu):7.1f} ms")
        ratios = [statistics.median(times["program"][i]) / statistics.median(times["stored"][i]) for i in (0, 1)]
        print(f"  ratio to a skeleton with a stored profile: wall {ratios[0]:.3f}, cpu {ratios[1]:.3f}")


if __name__ == "__main__":
    main()
