#!/usr/bin/env python3
"""What CMake itself makes of the project, for tools/check-layering.sh.

    tools/layering-cmake.py SOURCE_DIR SCRATCH_BUILD_DIR

Configures the project into the scratch folder (Ninja, tests and benchmarks
on) with CMake's graph output and its file API, and prints one line per fact:

    link TARGET LIBRARY    every link edge of the graph, imported targets and
                           plain library names included (variables, generator
                           expressions, link_libraries already applied)
    root TARGET PATH       a C++ include folder of the target, in search order
    source TARGET PATH     a source file of the target
PATH is relative to SOURCE_DIR when it lies inside it, else absolute.

The configure is skipped while the CMake files and the list of project files
(which the source globs read) are what they were at the last one. Exit status
2, with CMake's own messages, when the configure fails.
"""
import glob
import hashlib
import json
import os
import re
import subprocess
import sys

SKIP_DIRS = {".git", ".cache"}


def project_stamp(source):
    """A digest of every CMake file's text and of every file's path."""
    digest = hashlib.sha256()
    for folder, dirs, files in os.walk(source):
        dirs[:] = sorted(d for d in dirs if d not in SKIP_DIRS and not (folder == source and d.startswith("build")))
        for name in sorted(files):
            path = os.path.join(folder, name)
            digest.update(os.path.relpath(path, source).encode() + b"\0")
            if name == "CMakeLists.txt" or name.endswith(".cmake"):
                with open(path, "rb") as f:
                    digest.update(f.read() + b"\0")
    return digest.hexdigest()


def configure(source, build):
    os.makedirs(os.path.join(build, ".cmake", "api", "v1", "query"), exist_ok=True)
    open(os.path.join(build, ".cmake", "api", "v1", "query", "codemodel-v2"), "a").close()
    # One graph file, not one per target.
    with open(os.path.join(build, "CMakeGraphVizOptions.cmake"), "w") as f:
        f.write("set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)\nset(GRAPHVIZ_GENERATE_DEPENDERS FALSE)\n")
    run = subprocess.run(
        ["cmake", "-S", source, "-B", build, "-G", "Ninja", "-DCENWU_BUILD_TESTS=ON", "-DCENWU_BUILD_BENCH=ON",
         "-DCENWU_SANITIZE=OFF", "--graphviz=" + os.path.join(build, "links.dot")],
        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if run.returncode != 0:
        sys.stderr.write(run.stdout)
        sys.stderr.write("layering: CMake could not configure the project\n")
        sys.exit(2)


def relative(path, source):
    path = os.path.normpath(path)
    inside = os.path.relpath(path, source)
    return path if inside == ".." or inside.startswith("../") else inside


def main():
    source = os.path.realpath(sys.argv[1])
    build = os.path.abspath(sys.argv[2])
    stamp_file = os.path.join(build, "layering.stamp")
    stamp = project_stamp(source)
    try:
        with open(stamp_file) as f:
            fresh = f.read() == stamp
    except OSError:
        fresh = False
    replies = sorted(glob.glob(os.path.join(build, ".cmake", "api", "v1", "reply", "codemodel-v2-*.json")))
    if not fresh or not replies or not os.path.exists(os.path.join(build, "links.dot")):
        if os.path.exists(stamp_file):
            os.remove(stamp_file)
        configure(source, build)
        replies = sorted(glob.glob(os.path.join(build, ".cmake", "api", "v1", "reply", "codemodel-v2-*.json")),
                         key=os.path.getmtime)
        with open(stamp_file, "w") as f:
            f.write(stamp)

    out = []
    edge = re.compile(r'^\s*"[^"]*"\s*->\s*"[^"]*".*//\s*(.+?) -> (.+?)\s*$')
    with open(os.path.join(build, "links.dot")) as f:
        for line in f:
            m = edge.match(line)
            if m:
                out.append(f"link {m.group(1)} {m.group(2)}")

    reply_dir = os.path.dirname(replies[-1])
    with open(replies[-1]) as f:
        model = json.load(f)
    for target in model["configurations"][0]["targets"]:
        with open(os.path.join(reply_dir, target["jsonFile"])) as f:
            detail = json.load(f)
        name = detail["name"]
        roots = []
        for group in detail.get("compileGroups", []):
            if group.get("language") != "CXX":
                continue
            for include in group.get("includes", []):
                if include["path"] not in roots:
                    roots.append(include["path"])
        out += [f"root {name} {relative(r, source)}" for r in roots]
        for src in detail.get("sources", []):
            path = src["path"]
            out.append(f"source {name} {relative(os.path.join(source, path), source)}")
    print("\n".join(out))


if __name__ == "__main__":
    main()
