#!/usr/bin/env python3
"""The peers of bench_Charsets on the same pages (bench/BenchPages.h builds
them the same way): Python's bytes.decode and str.encode, MB/s of the page's
bytes, best of several runs."""
import os
import time

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data", "marketplace-real")


def body_of(page):
    start, end = page.find("<body"), page.rfind("</body>")
    return page if start < 0 or end < start else page[start:end]


def head(charset):
    return ('<!DOCTYPE html><html><head><meta http-equiv="Content-Type" content="text/html; charset=' + charset +
            '" /><title>手机 - 商品搜索 - 京东</title>\n<script>var pageConfig = {};</script></head>\n')


def page(size, gbk):
    enc = (lambda s: s.encode("gbk", "replace")) if gbk else (lambda s: s.encode("utf-8"))
    read = lambda name: open(os.path.join(DATA, name), encoding="utf-8").read()
    h = enc(head("gbk" if gbk else "utf-8"))
    unit = enc(body_of(read("search-2024.html")) + body_of(read("item-1.html")))
    tail = b"</body></html>\n"
    out = bytearray(h)
    while len(out) + len(unit) + len(tail) <= size:
        out += unit
    room = size - len(out) - len(tail)
    cut = unit.rfind(b"<", 0, room + 1)
    if cut > 0:
        out += unit[:cut]
    return bytes(out + tail)


def rate(fn, nbytes, seconds=1.0):
    best, end = float("inf"), time.perf_counter() + seconds
    while time.perf_counter() < end:
        t = time.perf_counter()
        fn()
        best = min(best, time.perf_counter() - t)
    return nbytes / best / (1024 * 1024)


for kb in (512, 2048, 8192):
    utf8, gbk = page(kb * 1024, False), page(kb * 1024, True)
    text = gbk.decode("gbk")
    print(f"{kb / 1024:g} MB  utf-8 decode {rate(lambda: utf8.decode('utf-8'), len(utf8)):7.0f} MB/s"
          f"  gbk decode {rate(lambda: gbk.decode('gbk'), len(gbk)):7.0f} MB/s"
          f"  gbk encode {rate(lambda: text.encode('gbk'), len(gbk)):7.0f} MB/s")
