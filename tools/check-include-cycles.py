#!/usr/bin/env python3
"""No include circles between the program's classes.

A class is a header and the sources that implement it (each source belongs to
the header it includes first, its own by the project's habit: the keyword
panel's five sources are one class). Class A uses class B when a file of A
includes B's header. A circle of uses (the panel including the main window
that holds the panel) means neither side can be built or tested without the
other; this check fails on one and prints the includes that close it.

  tools/check-include-cycles.py [FOLDER...]   (default: app)
  tools/check-include-cycles.py --selftest    plants a circle and proves it is found

The program's own classes in app/ are held to it; the layers below keep small
knots of types that are one unit by design (the core types, a JSON node and
its holder, the grid and its snapshot), which the folders given on the command
line show.

Exit status 1 when a circle exists, 0 otherwise.
"""
import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s*["<]([^">]+)[">]', re.M)


def project_files(root, folders):
    for folder in folders:
        for base, _, names in os.walk(os.path.join(root, folder)):
            for name in sorted(names):
                if name.endswith((".h", ".cpp")):
                    yield os.path.relpath(os.path.join(base, name), root)


def resolve(root, including, target):
    # Relative to the including file first, then from the project root.
    for candidate in (os.path.join(os.path.dirname(including), target), target):
        path = os.path.normpath(candidate)
        if not path.startswith("..") and os.path.isfile(os.path.join(root, path)):
            return path
    return None


def find_circles(root, folders):
    includes = {}
    for path in project_files(root, folders):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        includes[path] = [p for p in (resolve(root, path, t) for t in INCLUDE.findall(text)) if p]

    def owner(path):
        # A source belongs to the header it includes first; a header is its own.
        if path.endswith(".cpp"):
            own = [p for p in includes.get(path, []) if p.endswith(".h")]
            if own and os.path.dirname(own[0]) == os.path.dirname(path):
                return own[0]
        return path

    uses = {}   # class -> {used class: (file, included header)}
    for path, targets in includes.items():
        cls = owner(path)
        uses.setdefault(cls, {})
        for target in targets:
            if target in includes and owner(target) != cls:
                uses[cls].setdefault(owner(target), (path, target))

    # Tarjan's strongly connected components, without recursion.
    index, low, on_stack, stack, circles, counter = {}, {}, set(), [], [], [0]
    for start in sorted(uses):
        if start in index:
            continue
        work = [(start, iter(sorted(uses[start])))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in index:
                    index[child] = low[child] = counter[0]
                    counter[0] += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(uses.get(child, {})))))
                elif child in on_stack:
                    low[node] = min(low[node], index[child])
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    members = set(component)
                    lines = sorted(f"{f} includes {h}" for c in members
                                   for used, (f, h) in uses[c].items() if used in members)
                    circles.append((sorted(component), lines))
    return circles


def report(circles):
    for classes, lines in circles:
        print("include circle between " + ", ".join(classes) + ":")
        for line in lines:
            print("  " + line)


def selftest():
    with tempfile.TemporaryDirectory() as root:
        def write(path, text):
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write(text)
        write("app/Panel.h", '#pragma once\n#include "app/Host.h"\n')
        write("app/Panel.cpp", '#include "app/Panel.h"\n')
        write("app/PanelGrid.cpp", '#include "app/Panel.h"\n')
        write("app/Window.h", '#pragma once\n#include "app/Panel.h"\n#include "app/Host.h"\n')
        write("app/Host.h", "#pragma once\n")
        write("app/Window.cpp", '#include "app/Window.h"\n')
        if find_circles(root, ["app"]):
            print("selftest: a tree without a circle was reported")
            return 1
        # The panel's second source reaches back into the window that holds it,
        # through a relative include.
        write("app/PanelGrid.cpp", '#include "app/Panel.h"\n#include "../app/Window.h"\n')
        circles = find_circles(root, ["app"])
        if [c for c, _ in circles] != [["app/Panel.h", "app/Window.h"]]:
            print("selftest: the planted circle was not found:", circles)
            return 1
    print("selftest: the planted circle is found")
    return 0


def main(argv):
    if argv[1:] == ["--selftest"]:
        return selftest()
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    circles = find_circles(root, argv[1:] or ["app"])
    report(circles)
    return 1 if circles else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
