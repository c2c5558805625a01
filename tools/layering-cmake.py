#!/usr/bin/env python3
"""What CMake and the compiler make of the project, for tools/check-layering.sh.

    tools/layering-cmake.py SOURCE_DIR SCRATCH_BUILD_DIR cmake|compiler

Configures the project into the scratch folder (Ninja, tests and benchmarks
on, tools/layering-probes.cmake giving every library a probe program) with
CMake's graph output and file API; with "compiler" it then runs the compiler's
preprocessor (and nothing else) over every compile command of that configure.
Prints one line per fact, its fields separated by tabs; with "cmake":

    target  NAME            a target of the project (not an imported one, not a probe)
    link    TARGET LIBRARY  a link edge of CMake's graph, imported targets and
                            plain library names included
    root    TARGET PATH     an include folder of the target: its include
                            directories and every -I, -iquote, -isystem or
                            -idirafter of its compile options
    force   TARGET PATH     a file put before every source of the target: an
                            -include or -imacros of its compile options, or a
                            precompiled header
    source  TARGET PATH     a source file of the target
    passes  TARGET OPTION   a link option the target hands to whoever links it
with "compiler":
    reads   TARGET PATH BY  a project file the preprocessor reads for an object
                            of the target, BY the file whose include directive
                            named it ("-" for the source and the command line's
                            files)
    includes FILE PATH      an include directive of the project file FILE names
                            PATH, a file outside the project
    fails   TARGET SOURCE MESSAGE  the preprocessor stopped on SOURCE
A probe's facts are given under the name of the library it links; the bare
probe (no library) shows what the toolchain itself brings, and only the link
options beyond it are "passes" facts. PATH is relative to SOURCE_DIR when it
lies there (files generated into the scratch folder are not project files),
else absolute.

The includes are the preprocessor's own (its -dI output and line markers), so
every spelling it accepts, macros, -include options and precompiled headers
count as they do in a build. The configure is repeated only when a CMake file
the last one read changed or a source glob would now find other files, and
an object is preprocessed again only when its compile command, a file it read
last time or a response file its command names changed, or a file appeared or
went under a name it looked for (an include or __has_include) in a folder it
searched, so a new header found ahead of the one it read counts
(build/layering/preprocessed.json; the cache keys hold no absolute paths, so a
copy of the project can start from it). Exit status 2, with CMake's own
messages, when the configure fails.
"""
import concurrent.futures
import glob
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys

PROBE = "layering_probe"
CACHE = "preprocessed.json"
CACHE_VERSION = 2


def reply_files(build, kind):
    return sorted(glob.glob(os.path.join(build, ".cmake", "api", "v1", "reply", kind + "-*.json")),
                  key=os.path.getmtime)


def inside(path, folder):
    return path == folder or path.startswith(folder + os.sep)


def configure_stamp(source, build, args):
    """A digest of the configure's arguments and of every project CMake file
    the last configure read, or None when there was none."""
    replies = reply_files(build, "cmakeFiles-v1")
    if not replies:
        return None
    with open(replies[-1]) as f:
        inputs = json.load(f)["inputs"]
    digest = hashlib.sha256("\0".join(args).encode())
    for item in inputs:
        if item.get("isExternal") or item.get("isGenerated"):
            continue
        path = os.path.join(source, item["path"])
        digest.update(item["path"].encode() + b"\0")
        try:
            with open(path, "rb") as f:
                digest.update(f.read() + b"\0")
        except OSError:
            return None
    return digest.hexdigest()


def globs_unchanged(build):
    """Whether every CONFIGURE_DEPENDS glob still finds what it found."""
    verify = os.path.join(build, "CMakeFiles", "VerifyGlobs.cmake")
    if not os.path.exists(verify):
        return True
    run = subprocess.run(["cmake", "-P", verify], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return run.returncode == 0 and "GLOB mismatch" not in run.stdout


def configure(source, build, args):
    query = os.path.join(build, ".cmake", "api", "v1", "query")
    os.makedirs(query, exist_ok=True)
    for kind in ("codemodel-v2", "cmakeFiles-v1"):
        open(os.path.join(query, kind), "a").close()
    # One graph file, not one per target.
    with open(os.path.join(build, "CMakeGraphVizOptions.cmake"), "w") as f:
        f.write("set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)\nset(GRAPHVIZ_GENERATE_DEPENDERS FALSE)\n")
    run = subprocess.run(["cmake", "-S", source, "-B", build] + args +
                         ["--graphviz=" + os.path.join(build, "links.dot")],
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if run.returncode != 0:
        sys.stderr.write(run.stdout)
        sys.stderr.write("layering: CMake could not configure the project\n")
        sys.exit(2)


class Places:
    """Paths as the facts give them."""

    def __init__(self, source, build):
        self.source = source
        self.build = build

    def project(self, path):
        """The project-relative form of an absolute path, None when the path
        lies outside the project or in the scratch folder."""
        if inside(path, self.build) or not inside(path, self.source):
            return None
        return path[len(self.source) + 1:] or "."

    def shown(self, path):
        return self.project(path) or path


FOLDER_FLAGS = ("-I", "-iquote", "-isystem", "-idirafter")
FILE_FLAGS = ("-include", "-imacros")


def option_values(words):
    """(flag, value) for every include folder and forced file the compile
    options name, the value as written."""
    i = 0
    while i < len(words):
        word = words[i]
        for flag in FOLDER_FLAGS + FILE_FLAGS:
            if word == flag and i + 1 < len(words):
                yield flag, words[i + 1]
                i += 1
            elif word.startswith(flag) and len(word) > len(flag):
                yield flag, word[len(flag):]
            else:
                continue
            break
        i += 1


def option_paths(words, directory):
    """The include folders and forced files named by compile options."""
    folders, forced = [], []
    for flag, value in option_values(words):
        value = os.path.normpath(os.path.join(directory, value))
        (forced if flag in FILE_FLAGS else folders).append(value)
    return folders, forced


def expand_responses(words, directory, named, depth=0):
    """The words with each response file (@file, relative to the compile's
    folder, and those it names in turn) put in its place, as the compiler
    reads them; every response file's path goes to named, a missing one too
    (the compiler keeps its word as it is, and the file may appear)."""
    out = []
    for word in words:
        if not word.startswith("@") or len(word) == 1 or depth > 16:
            out.append(word)
            continue
        path = os.path.normpath(os.path.join(directory, word[1:]))
        named.append(path)
        try:
            with open(path, encoding="utf-8", errors="surrogateescape") as f:
                text = f.read()
        except OSError:
            out.append(word)
            continue
        try:
            inner = shlex.split(text)
        except ValueError:
            inner = text.split()
        out += expand_responses(inner, directory, named, depth + 1)
    return out


def cmake_facts(source, build, places):
    out = []
    node = re.compile(r'^\s*"([^"]*)"\s*\[\s*label\s*=\s*"(.*)",\s*shape\s*=\s*(\w+)')
    edge = re.compile(r'^\s*"[^"]*"\s*->\s*"([^"]*)".*//\s*(.+?) -> (.+?)\s*$')
    programs = set()
    with open(os.path.join(build, "links.dot")) as f:
        for line in f:
            m = node.match(line)
            if m and m.group(3) == "egg":
                programs.add(m.group(1))
            m = edge.match(line)
            # An edge to a program (moc, rcc) is a build step, not a link.
            if m and m.group(1) not in programs and not m.group(2).startswith(PROBE):
                out.append(("link", m.group(2), m.group(3)))

    model_file = reply_files(build, "codemodel-v2")[-1]
    with open(model_file) as f:
        model = json.load(f)
    details = {}
    for target in model["configurations"][0]["targets"]:
        with open(os.path.join(os.path.dirname(model_file), target["jsonFile"])) as f:
            detail = json.load(f)
        details[detail["name"]] = detail

    def flags_of(detail):
        words = []
        for fragment in (detail.get("link") or {}).get("commandFragments", []):
            if fragment.get("role") == "flags":
                words += shlex.split(fragment["fragment"])
        return words

    with open(os.path.join(build, "layering-targets.txt")) as f:
        out += [("target", name) for name in f.read().split() if name]
    bare = set(flags_of(details[PROBE])) if PROBE in details else set()
    for name, detail in sorted(details.items()):
        if name == PROBE:
            continue
        probe = name.startswith(PROBE + ".")
        shown = name[len(PROBE) + 1:] if probe else name
        if not probe:
            for src in detail.get("sources", []):
                out.append(("source", name, places.shown(os.path.normpath(os.path.join(source, src["path"])))))
        else:
            for flag in flags_of(detail):
                if flag not in bare:
                    out.append(("passes", shown, flag))
        roots, forced = [], []
        for group in detail.get("compileGroups", []):
            if group.get("language") != "CXX":
                continue
            roots += [os.path.normpath(os.path.join(source, i["path"])) for i in group.get("includes", [])]
            forced += [os.path.normpath(os.path.join(source, h["header"])) for h in group.get("precompileHeaders", [])]
            words = []
            for fragment in group.get("compileCommandFragments", []):
                words += shlex.split(fragment["fragment"])
            more_roots, more_forced = option_paths(words, build)
            roots += more_roots
            forced += more_forced
        for kind, paths in (("root", roots), ("force", forced)):
            for path in dict.fromkeys(paths):
                out.append((kind, shown, places.shown(path)))
    return out


# ---- The preprocessor ------------------------------------------------------

HAS_INCLUDE = re.compile(rb'__has_include(?:_next)?\s*\(\s*(?:<([^>\n]*)>|"([^"\n]*)")')
LINE_MARKER = re.compile(rb'^# \d+ "((?:[^"\\]|\\.)*)"((?: \d+)*)\s*$')
DIRECTIVE = re.compile(rb'^#\s*(include|include_next|import)\s*([<"])(.*)[>"]\s*$')
OBJECT = re.compile(r'(?:^|[\s/"\'])CMakeFiles/([^/\s]+)\.dir/')


def unquote(raw):
    """A line marker's file name: C escapes taken out, bytes read as UTF-8."""
    out = bytearray()
    i = 0
    while i < len(raw):
        c = raw[i]
        if c == 0x5C and i + 1 < len(raw):
            nxt = raw[i + 1]
            if 0x30 <= nxt <= 0x37:
                j = i + 1
                while j < len(raw) and j < i + 4 and 0x30 <= raw[j] <= 0x37:
                    j += 1
                out.append(int(raw[i + 1:j], 8) & 0xFF)
                i = j
                continue
            out.append(nxt)
            i += 2
            continue
        out.append(c)
        i += 1
    return out.decode("utf-8", "surrogateescape")


class Compiler:
    """What the preprocessor reads for one compile command."""

    def __init__(self, places):
        self.places = places
        self.system_dirs = {}
        self.tested = {}

    def tested_names(self, path):
        """The names a file tests with __has_include, as (name, angle): a
        file that appears under one of them changes what is read."""
        if path not in self.tested:
            try:
                with open(path, "rb") as f:
                    text = f.read()
            except OSError:
                text = b""
            names = []
            if b"__has_include" in text:
                for angle, quoted in HAS_INCLUDE.findall(text):
                    name = angle or quoted
                    names.append((name.decode("utf-8", "surrogateescape"), bool(angle)))
            self.tested[path] = names
        return self.tested[path]

    def builtin_dirs(self, compiler):
        # The folders the compiler searches on its own, after the command's.
        if compiler not in self.system_dirs:
            run = subprocess.run([compiler, "-xc++", "-E", "-v", os.devnull],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            dirs, on = [], False
            for line in run.stderr.splitlines():
                if line.startswith("#include <...> search starts here"):
                    on = True
                elif line.startswith("End of search list"):
                    on = False
                elif on:
                    dirs.append(os.path.normpath(line.strip()))
            self.system_dirs[compiler] = dirs
        return self.system_dirs[compiler]

    @staticmethod
    def preprocess_words(words):
        """The compile command turned into one that only preprocesses, with
        the include directives kept in its output."""
        out, i = [], 0
        while i < len(words):
            word = words[i]
            if word in ("-o", "-MF", "-MT", "-MQ"):
                i += 2
                continue
            if word in ("-c", "-MD", "-MMD"):
                i += 1
                continue
            out.append(word)
            i += 1
        return out + ["-E", "-dI", "-o", "-"]

    def run(self, entry):
        words = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
        directory = entry["directory"]
        source = os.path.normpath(os.path.join(directory, entry["file"]))
        compiler = subprocess.Popen(self.preprocess_words(words), cwd=directory,
                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        # Only the directives and line markers matter; grep drops the text.
        lines = subprocess.Popen(["grep", "-a", "^#"], stdin=compiler.stdout, stdout=subprocess.PIPE)
        compiler.stdout.close()
        output = lines.communicate()[0]
        errors = compiler.stderr.read().decode("utf-8", "replace")
        status = compiler.wait()
        # The compiler reads the response files itself; the search below
        # needs the options they hold.
        responses = []
        words = expand_responses(words, directory, responses)
        return self.read_output(output, words, directory, source, status, errors) + (responses,)

    def read_output(self, output, words, directory, source, status, errors):
        """(facts, files read, lookups): a lookup is (folders, name), a name
        the preprocessor looked for in those folders, in their order; a file
        that appears under it in one of them may change what is read."""
        places = self.places
        folders, _ = option_paths(words, directory)
        quote_dirs = [os.path.normpath(os.path.join(directory, v)) for f, v in option_values(words) if f == "-iquote"]
        search = [f for f in folders if f not in quote_dirs] + self.builtin_dirs(words[0])
        # The folders a name is looked for in: "" names in the includer's
        # folder first. (A superset of the compiler's order does: a lookup
        # notes a file appearing in any of them.)
        bracket_chain = tuple(search)
        quote_tail = tuple(quote_dirs) + bracket_chain
        lookups = set()

        def chain(includer, angle):
            return bracket_chain if angle else (os.path.dirname(includer),) + quote_tail

        # -include names the compile's folder first.
        for flag, value in option_values(words):
            if flag in FILE_FLAGS and not os.path.isabs(value):
                lookups.add(((directory,) + quote_tail, value))
        entered = {}      # directive -> the file it entered, for the same directive skipped later
        files = {source}
        reads = {}        # project file -> the file that named it
        includes = set()  # (project file, outside file)
        current = source
        pending = None    # (file with the directive, name, angle)

        def absolute(path):
            return os.path.normpath(os.path.join(directory, path))

        def seen_as(includer, name, angle):
            return (name, angle, None if angle else os.path.dirname(includer))

        def resolve(includer, name, angle):
            # A directive whose file was read before is skipped by its guard:
            # find it as the compiler would have.
            if seen_as(includer, name, angle) in entered:
                return entered[seen_as(includer, name, angle)]
            dirs = ([] if angle else [os.path.dirname(includer)] + quote_dirs) + search
            for folder in dirs:
                candidate = os.path.normpath(os.path.join(folder, name))
                if candidate != includer and os.path.isfile(candidate):
                    return candidate
            return None

        def settle(found):
            nonlocal pending
            if pending is None:
                return
            includer, name, angle = pending
            pending = None
            if found is None:
                found = resolve(includer, name, angle)
            else:
                entered.setdefault(seen_as(includer, name, angle), found)
            if found is None:
                return
            if places.project(includer) is not None and places.project(found) is None:
                includes.add((includer, found))

        for line in output.split(b"\n"):
            marker = LINE_MARKER.match(line)
            if marker:
                name = unquote(marker.group(1))
                flags = marker.group(2).split()
                if name.startswith("<") and name.endswith(">"):
                    continue
                path = absolute(name)
                if b"1" in flags:
                    by = pending[0] if pending else None
                    settle(path)
                    files.add(path)
                    if places.project(path) is not None and path not in reads:
                        reads[path] = by
                elif b"2" in flags:
                    settle(None)
                current = path
                continue
            directive = DIRECTIVE.match(line)
            if directive:
                settle(None)
                pending = (current, directive.group(3).decode("utf-8", "surrogateescape"),
                           directive.group(2) == b"<")
                lookups.add((chain(pending[0], pending[2]), pending[1]))
        settle(None)
        for path in files:
            for name, angle in self.tested_names(path):
                lookups.add((chain(path, angle), name))

        facts = []
        if places.project(source) is not None:
            facts.append(("reads", source, None))
        facts += [("reads", path, by) for path, by in reads.items() if path != source]
        facts += [("includes", includer, found) for includer, found in sorted(includes)]
        if status != 0:
            message = next((l for l in errors.splitlines() if "error" in l), errors.strip().split("\n")[0])
            facts.append(("fails", source, message.strip()))
        return facts, files, lookups


class Cache:
    """Preprocessed results by compile command, valid while every file they
    read and every response file they name is as it was, and no file has
    appeared or gone under a name they looked for in a folder they searched
    (a new header earlier on the search path shadows the one found). Paths
    are stored with the project and scratch folders replaced by markers, so
    a copy of the project can use another's cache."""

    def __init__(self, places, path):
        self.places = places
        self.path = path
        self.hashes = {}
        self.stamps = {}
        self.listings = {}
        self.entries = {}
        self.used = {}
        self.stored = False
        # The lookups of every object, shared: chains of folders and probes,
        # a probe being a name looked for in a chain, with where it was found
        # (the positions in the chain that held a file of that name).
        self.chains, self.chain_ids, self.chain_of = [], {}, {}
        self.listed = {}  # (chain, a name's folder part) -> the listing of each folder of the chain
        self.probes, self.probe_ids, self.seen, self.now = [], {}, [], {}
        self.changed = None
        try:
            with open(path) as f:
                data = json.load(f)
            if data.get("version") == CACHE_VERSION:
                self.entries = data["objects"]
                for chain in data["chains"]:
                    self.chain_ids[tuple(chain)] = len(self.chains)
                    self.chains.append(tuple(chain))
                for chain, name, seen in data["probes"]:
                    self.probe_ids[(chain, name)] = len(self.probes)
                    self.probes.append((chain, name))
                    self.seen.append(seen)
        except (OSError, ValueError, KeyError, TypeError):
            self.entries = {}
            self.chains, self.chain_ids, self.probes, self.probe_ids, self.seen = [], {}, [], {}, []

    def portable(self, text):
        return text.replace(self.places.build, "@BUILD@").replace(self.places.source, "@SOURCE@")

    def local(self, text):
        return text.replace("@BUILD@", self.places.build).replace("@SOURCE@", self.places.source)

    def digest(self, path):
        if path not in self.hashes:
            try:
                with open(path, "rb") as f:
                    self.hashes[path] = hashlib.sha1(f.read()).hexdigest()
            except OSError:
                self.hashes[path] = None
        return self.hashes[path]

    def stamp(self, folder):
        # Files outside the project are packages: a folder's time changes
        # when a package replaces a file in it.
        if folder not in self.stamps:
            try:
                self.stamps[folder] = os.stat(folder).st_mtime_ns
            except OSError:
                self.stamps[folder] = None
        return self.stamps[folder]

    def listing(self, folder):
        """The names of the files in a folder (none when it is not there)."""
        if folder not in self.listings:
            try:
                with os.scandir(folder) as found:
                    self.listings[folder] = frozenset(e.name for e in found if e.is_file())
            except OSError:
                self.listings[folder] = frozenset()
        return self.listings[folder]

    def found(self, probe):
        """The positions of a probe's chain that hold a file of its name now."""
        if probe not in self.now:
            chain, name = self.probes[probe]
            head, base = os.path.split(name)
            # Names share their folder part: list each chain's folders once for it.
            if (chain, head) not in self.listed:
                self.listed[(chain, head)] = [
                    self.listing(os.path.join(self.local(folder), head) if head else self.local(folder))
                    for folder in self.chains[chain]]
            self.now[probe] = [i for i, names in enumerate(self.listed[(chain, head)]) if base in names]
        return self.now[probe]

    def probe(self, folders, name):
        """The probe of a name looked for in folders (local paths)."""
        if folders not in self.chain_of:
            chain = tuple(self.portable(folder) for folder in folders)
            if chain not in self.chain_ids:
                self.chain_ids[chain] = len(self.chains)
                self.chains.append(chain)
            self.chain_of[folders] = self.chain_ids[chain]
        key = (self.chain_of[folders], name)
        if key not in self.probe_ids:
            self.probe_ids[key] = len(self.probes)
            self.probes.append(key)
            self.seen.append(None)
        return self.probe_ids[key]

    def changed_probes(self):
        # Every probe the last run kept belongs to an object it kept, so one
        # pass over them all serves every lookup.
        if self.changed is None:
            self.changed = {i for i, seen in enumerate(self.seen) if seen is not None and self.found(i) != seen}
        return self.changed

    @staticmethod
    def key(entry):
        return json.dumps([entry["directory"], entry.get("command") or entry.get("arguments"), entry["file"]])

    def lookup(self, entry):
        key = self.portable(self.key(entry))
        cached = self.entries.get(key)
        if cached is None:
            return None
        for path, digest in cached["files"].items():
            if self.digest(self.local(path)) != digest:
                return None
        for folder, stamp in cached["folders"].items():
            if self.stamp(folder) != stamp:
                return None
        if not self.changed_probes().isdisjoint(cached["probes"]):
            return None
        self.used[key] = cached
        return [tuple(None if v is None else self.local(v) for v in fact) for fact in cached["facts"]]

    def store(self, entry, facts, files, lookups, responses):
        if any(fact[0] == "fails" for fact in facts):
            return  # a missing header may appear: try again next time
        inner, outer = {}, {}
        for path in files:
            if inside(path, self.places.source):
                inner[self.portable(path)] = self.digest(path)
            else:
                folder = os.path.dirname(path)
                outer[folder] = self.stamp(folder)
        # The command stays the same when a response file it names changes.
        for path in responses:
            inner[self.portable(path)] = self.digest(path)
        probes = sorted({self.probe(folders, name) for folders, name in lookups})
        for i in probes:
            self.found(i)
        self.stored = True
        self.used[self.portable(self.key(entry))] = {
            "files": inner, "folders": outer, "probes": probes,
            "facts": [[None if v is None else self.portable(v) for v in fact] for fact in facts]}

    def save(self):
        if not self.stored and self.used.keys() == self.entries.keys():
            return  # nothing to write: every object was found as it was
        # Only what the kept objects refer to, numbered afresh.
        probes = sorted({i for cached in self.used.values() for i in cached["probes"]})
        probe_number = {old: new for new, old in enumerate(probes)}
        chains = sorted({self.probes[i][0] for i in probes})
        chain_number = {old: new for new, old in enumerate(chains)}
        objects = {key: dict(cached, probes=[probe_number[i] for i in cached["probes"]])
                   for key, cached in self.used.items()}
        temporary = self.path + ".tmp"
        with open(temporary, "w") as f:
            json.dump({"version": CACHE_VERSION, "objects": objects,
                       "chains": [self.chains[c] for c in chains],
                       "probes": [[chain_number[self.probes[i][0]], self.probes[i][1], self.found(i)]
                                  for i in probes]}, f)
        os.replace(temporary, self.path)


def compiler_facts(build, places):
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    cache = Cache(places, os.path.join(build, CACHE))
    compiler = Compiler(places)
    results, todo = {}, []
    for entry in entries:
        # The object's folder names its target (the first word that names one).
        command = entry["command"] if "command" in entry else shlex.join(entry["arguments"])
        target = OBJECT.search(command)
        target = target and target.group(1)
        source = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
        # Sources generated while building (moc, resources) are not there yet.
        if target is None or not os.path.exists(source):
            continue
        if target.startswith(PROBE + "."):
            target = target[len(PROBE) + 1:]
        facts = cache.lookup(entry)
        if facts is None:
            todo.append((target, entry))
        else:
            results.setdefault(target, []).append(facts)
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        for (target, entry), (facts, files, lookups, responses) in zip(
                todo, pool.map(lambda job: compiler.run(job[1]), todo)):
            cache.store(entry, facts, files, lookups, responses)
            results.setdefault(target, []).append(facts)
    cache.save()

    out, seen = [], set()
    for target in sorted(results):
        for facts in results[target]:
            for kind, path, other in facts:
                if kind == "reads":
                    key = (kind, target, path)
                    fact = ("reads", target, places.shown(path), places.shown(other) if other else "-")
                elif kind == "includes":
                    key = (kind, path, other)
                    fact = ("includes", places.shown(path), other)
                else:
                    key = (kind, target, path, other)
                    fact = ("fails", target, places.shown(path), other)
                if key not in seen:
                    seen.add(key)
                    out.append(fact)
    return out


def main():
    source = os.path.realpath(sys.argv[1])
    build = os.path.abspath(sys.argv[2])
    here = os.path.dirname(os.path.realpath(__file__))
    args = ["-G", "Ninja", "-DCENWU_BUILD_TESTS=ON", "-DCENWU_BUILD_BENCH=ON", "-DCENWU_SANITIZE=OFF",
            "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON",
            "-DCMAKE_PROJECT_INCLUDE=" + os.path.join(here, "layering-probes.cmake")]
    stamp_file = os.path.join(build, "layering.stamp")
    try:
        with open(stamp_file) as f:
            fresh = f.read() == configure_stamp(source, build, args)
    except OSError:
        fresh = False
    if not (fresh and os.path.exists(os.path.join(build, "links.dot")) and globs_unchanged(build)):
        if os.path.exists(stamp_file):
            os.remove(stamp_file)
        configure(source, build, args)
        with open(stamp_file, "w") as f:
            f.write(configure_stamp(source, build, args) or "")

    places = Places(source, build)
    facts = cmake_facts(source, build, places) if sys.argv[3] == "cmake" else compiler_facts(build, places)
    sys.stdout.write("".join("\t".join(fact) + "\n" for fact in dict.fromkeys(facts)))


if __name__ == "__main__":
    main()
