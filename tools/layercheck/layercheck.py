#!/usr/bin/env python3
"""Checks the include structure of the source trees; fails on any fault.

Usage: layercheck.py [--large-cycles-in TREE]... [ROOT]
  ROOT defaults to the repository; each --large-cycles-in adds a tree to
  those held to the limit of modules in a cycle (LARGE_CYCLE_TREES).

The checks, each fault printed as "file:line: ..." (exit status 1):

- Layers: every .h and .cpp under ROOT/source and ROOT/game/tumblix belongs to
  a layer of the table beside this script, and includes only files of its
  own layer or of earlier ones. A folder missing from the table is a fault.
- Namesakes: an include whose first path component (folder or file) exists
  in more than one of the places the compiler searches for it - the
  including file's own folder (quoted includes only) and the include roots
  that apply to that file - could be supplied by either, so search order
  picks the file. A quoted include that none of them supplies is a fault
  too. Also checked in ROOT/tests, ROOT/bench and ROOT/tools.
- Cycles: the includes between the modules of ROOT/game/tumblix (a header
  with its .cpp files; "LevelInput.cpp" belongs to "Level.h") must not close
  a cycle that spans two folders; nor, in the trees of LARGE_CYCLE_TREES,
  one of more than four modules inside a folder.
- Folder cycles: the includes between the folders of ROOT/source and
  ROOT/game/tumblix run one way: no two folders include each other, however
  indirectly.
- Macro includes: an include must name its file ("#include SOME_MACRO"
  hides it from these checks).
- Library links: each library built from the layered trees (the CMake files
  name its folders) links only libraries of its own layer or lower ones. A
  library's layer is the highest of its folders'; a target with no layered
  sources (a tool, an interface) takes the highest of what it links.
- Test layers: each test and benchmark program declares its layer (LAYER,
  a path of the layer table) and links no library above it; a file of its
  folders includes no header above it. The files the programs share (the
  support headers, the mains) have their layers in testlayers.txt beside
  this script and include nothing above them.
- Files as the build sees them: a source file of another suffix than .h
  and .cpp is refused; an included file is read whatever its suffix; where
  a build folder holds a compile database (build/<preset>/
  compile_commands.json), each file it compiles is read, and an include
  root the build gives a file that the check does not know is a fault.
  link_libraries(), link properties and generator expressions in links are
  refused: the check could not tell what they link.

Includes resolve as the compiler's do: a quoted one in the including file's
own folder first, then in the include roots in order; an angle-bracket one
in the roots only. An angle-bracket one that no project place supplies is
a system header.
"""

import json
import os
import re
import shlex
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# The layered trees, and those checked for namesakes only.
LAYERED = ("source", "game/tumblix")
OTHERS = ("tests", "bench", "tools")
SUFFIXES = (".h", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*(["<])([^">]+)[">]')
# The game's tree is included as "tumblix/..." from game/, which holds only
# game/tumblix.
GAME_ROOT = "game"
# Shared test headers are included as "support/<name>.h", and the game's
# tests' shared headers as "gamesupport/<name>.h", from tests/include, which
# holds only those two.
TEST_ROOT = "tests/include"
# The tools built as libraries: each one's folder is an include root of
# whatever links it (tests, benchmarks and the other tools).
TOOL_LIBRARIES = ("texpack", "soundpack", "fontmake", "skeletonc", "levelwriter", "terraingen")
# The game tree whose modules the cycle check reads.
CYCLE_TREE = "game/tumblix"
# The trees whose folders are held to LARGEST_CYCLE modules in a cycle.
LARGE_CYCLE_TREES = ("game/tumblix", "source")
# The most modules an include cycle inside one folder may join.
LARGEST_CYCLE = 4
# Suffixes of sources the build's globs and this check would pass over.
OTHER_SOURCE_SUFFIXES = (".hpp", ".hh", ".hxx", ".h++", ".inc", ".inl", ".ipp", ".tcc", ".cc",
                         ".cxx", ".c++", ".c", ".cp")
# The folders of files that the test and benchmark programs share: their
# layers are in testlayers.txt. The mains are .cpp files; of the support
# folders, the headers (a .cpp there is a test of its folder's program).
SHARED_TEST_FOLDERS = ("tests/include/support", "tests/include/gamesupport", "tests/main", "bench/main")


class Root:
    """A place the compiler searches: a folder, or a folder holding one link.
    `only`, when given, names the first folders of the names it supplies."""

    def __init__(self, root, folder, link=None, only=None):
        self.root, self.folder, self.link, self.only = root, folder, link, only

    def key(self):
        return (self.folder, self.link)

    def has_first(self, name):
        first = name.split("/", 1)[0]
        if self.link is not None:
            return first == self.link
        if self.only is not None and first not in self.only:
            return False
        return os.path.exists(os.path.join(self.root, self.folder, first))

    def resolve(self, name):
        """The repository-relative file the name reaches here, or None."""
        if self.link is not None:
            if not name.startswith(self.link + "/"):
                return None
            name = name[len(self.link) + 1:]
        elif self.only is not None and name.split("/", 1)[0] not in self.only:
            return None
        path = os.path.normpath(os.path.join(self.folder, name))
        return path if os.path.isfile(os.path.join(self.root, path)) else None

    def __str__(self):
        return f"{self.folder} (as {self.link}/)" if self.link else f"{self.folder}/"


def roots_of(root, rel):
    """The include roots that apply to a repository-relative file, in order."""
    top = rel.split("/", 1)[0]
    roots = [Root(root, "source")]
    if rel.startswith("game/") or top in OTHERS:
        roots.append(Root(root, GAME_ROOT))
    if top in ("tests", "bench"):
        # Only the game's tests reach the game's shared headers.
        shared = ("support", "gamesupport") if rel.startswith("tests/game/") else ("support",)
        roots.append(Root(root, TEST_ROOT, only=shared))
    if top in OTHERS:
        roots += [Root(root, "tools/" + tool) for tool in TOOL_LIBRARIES]
    return roots


def read_table(path):
    layers = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f):
            line = line.split("#", 1)[0].split()
            for entry in line:
                layers[entry.rstrip("/")] = number
    return layers


def layer_of(path, layers):
    """The layer of a repository-relative path: its longest listed prefix."""
    best, best_len = None, -1
    for entry, layer in layers.items():
        if (path == entry or path.startswith(entry + "/")) and len(entry) > best_len:
            best, best_len = layer, len(entry)
    return best


def source_files(root, trees):
    for tree in trees:
        base = os.path.join(root, tree)
        for folder, dirs, files in os.walk(base):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SUFFIXES):
                    yield os.path.relpath(os.path.join(folder, name), root)


def includes(root, rel):
    """(line number, quoted, name) of each include of a file."""
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1) == '"', m.group(2)


def places(root, rel, quoted):
    """The searched places of an include, without repeats: own folder first."""
    found, seen = [], set()
    own = [Root(root, os.path.dirname(rel))] if quoted else []
    for place in own + roots_of(root, rel):
        if place.key() not in seen:
            seen.add(place.key())
            found.append(place)
    return found


def supplies(place, name):
    # A name that starts at "." or ".." names one path, not a folder entry.
    if name.split("/", 1)[0] in (".", ".."):
        return place.resolve(name) is not None
    return place.has_first(name)


class Include:
    def __init__(self, rel, line, name, target):
        self.rel, self.line, self.name, self.target = rel, line, name, target

    def where(self):
        return f"{self.rel}:{self.line}: includes {self.name}"


def scan(root, compiled=()):
    """Every include of every checked file, resolved; and the namesake
    faults. The files are those of the trees, those the build compiles, and
    every project file one of them includes, whatever its suffix."""
    found, faults = {}, []
    pending = list(source_files(root, LAYERED + OTHERS)) + sorted(compiled)
    while pending:
        rel = pending.pop(0)
        if rel in found:
            continue
        found[rel] = []
        for line, quoted, name in includes(root, rel):
            searched = places(root, rel, quoted)
            target = next((t for t in (p.resolve(name) for p in searched) if t), None)
            suppliers = [p for p in searched if supplies(p, name)]
            if quoted and target is None:
                # Quoted names are the project's own: one the check cannot
                # place relies on a root the build should not have.
                faults.append(f"{rel}:{line}: includes {name}, which none of its "
                              "include roots supplies")
            elif len(suppliers) > 1:
                faults.append(f"{rel}:{line}: includes {name}, which "
                              + " and ".join(str(p) for p in suppliers) + " could both supply")
            found[rel].append(Include(rel, line, name, target))
            if target is not None and target not in found:
                pending.append(target)
    return found, faults


def check_suffixes(root):
    """A source of another suffix is neither collected by the build's globs
    nor read by these checks unless something includes it."""
    faults = []
    for tree in LAYERED + OTHERS:
        for folder, dirs, files in os.walk(os.path.join(root, tree)):
            dirs.sort()
            for name in sorted(files):
                suffix = os.path.splitext(name)[1]
                if suffix.lower() in OTHER_SOURCE_SUFFIXES:
                    rel = os.path.relpath(os.path.join(folder, name), root)
                    faults.append(f"{rel}:1: a {suffix} file: the project's sources are "
                                  ".h and .cpp")
    return faults


def compile_databases(root):
    """(file, [include folder]) of each entry of the build folders' compile
    databases, absolute paths; none without a build."""
    entries = []
    build = os.path.join(root, "build")
    if not os.path.isdir(build):
        return entries
    for preset in sorted(os.listdir(build)):
        path = os.path.join(build, preset, "compile_commands.json")
        if not os.path.isfile(path):
            continue
        with open(path, encoding="utf-8") as f:
            for entry in json.load(f):
                words = entry.get("arguments") or shlex.split(entry.get("command", ""))
                here = entry.get("directory", root)
                folders, i = [], 0
                while i < len(words):
                    word = words[i]
                    for flag in ("-I", "-isystem", "-iquote"):
                        if word == flag and i + 1 < len(words):
                            folders.append(words[i + 1])
                            i += 1
                        elif word.startswith(flag) and word != flag:
                            folders.append(word[len(flag):])
                    i += 1
                entries.append((os.path.join(here, entry["file"]),
                                [os.path.normpath(os.path.join(here, f)) for f in folders]))
    return entries


def build_roots(root, folder):
    """The project places an include folder of the build stands for: the
    folder itself when it is one of the repository's, each link it holds
    into the repository when it is one of the build's; none for a system
    folder."""
    rel = os.path.relpath(os.path.realpath(folder), os.path.realpath(root))
    if rel.startswith(".."):
        return []
    if rel.split(os.sep, 1)[0] != "build":
        return [Root(root, rel)]
    found = []
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else ():
        link = os.path.join(folder, name)
        if os.path.islink(link):
            target = os.path.relpath(os.path.realpath(link), os.path.realpath(root))
            if not target.startswith(".."):
                found.append(Root(root, target, name))
    return found


def read_compiled(root):
    """The repository files the build compiles, and the faults of its
    include folders: one the check's own roots for that file lack, or a
    file compiled from outside the checked trees."""
    compiled, faults = set(), []
    for path, folders in compile_databases(root):
        rel = os.path.relpath(os.path.realpath(path), os.path.realpath(root))
        # A file gone since the last build's configure is no longer compiled.
        if rel.startswith("..") or rel in compiled or not os.path.isfile(path):
            continue
        compiled.add(rel)
        if not rel.startswith(tuple(t + "/" for t in LAYERED + OTHERS)):
            faults.append(f"{rel}:1: compiled by the build, outside the trees the check reads")
            continue
        known = {r.key() for r in roots_of(root, rel)}
        for folder in folders:
            for place in build_roots(root, folder):
                if place.key() not in known:
                    faults.append(f"{rel}:1: the build searches {place} for its includes, "
                                  "which the check does not")
                    known.add(place.key())
    return compiled, faults


def check_layers(layers, found):
    faults = []
    for rel, incs in found.items():
        tree = next((t for t in LAYERED if rel.startswith(t + "/")), None)
        if tree is None:
            continue
        own = layer_of(rel, layers)
        if own is None:
            # Files directly in a tree's root (none today) are not layered.
            if os.path.dirname(rel) != tree:
                faults.append(f"{rel}:1: folder not in the layer table")
            continue
        for inc in incs:
            if inc.target is None:
                continue
            theirs = layer_of(inc.target, layers)
            if theirs is None:
                faults.append(f"{inc.where()}, which is in no layer")
            elif theirs > own:
                faults.append(f"{inc.where()}, from a higher layer")
    return faults


def module_of(rel, headers):
    """A header's module is itself; a .cpp belongs to the header of its folder
    whose name is the longest prefix of its own that ends a word there."""
    folder, name = os.path.split(rel)
    stem = os.path.splitext(name)[0]
    if name.endswith(".h"):
        return rel
    best = None
    for header in headers.get(folder, ()):
        if stem.startswith(header) and (len(stem) == len(header) or stem[len(header)].isupper()):
            if best is None or len(header) > len(best):
                best = header
    return os.path.join(folder, best + ".h") if best else rel


def strongly_connected(nodes, edges):
    """Tarjan's components, iteratively; each component a sorted list."""
    index, low, stack, on_stack, components = {}, {}, [], set(), []
    counter = 0
    for start in nodes:
        if start in index:
            continue
        work = [(start, iter(sorted(edges.get(start, ()))))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, successors = work[-1]
            advanced = False
            for nxt in successors:
                if nxt not in index:
                    index[nxt] = low[nxt] = counter
                    counter += 1
                    stack.append(nxt)
                    on_stack.add(nxt)
                    work.append((nxt, iter(sorted(edges.get(nxt, ())))))
                    advanced = True
                    break
                if nxt in on_stack:
                    low[node] = min(low[node], index[nxt])
            if advanced:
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
                components.append(sorted(component))
    return components


def module_graph(found, tree=CYCLE_TREE):
    """The modules of a tree and the includes between them: each file's
    module, the modules each module includes, and an include that makes
    each such edge."""
    prefix = tree + "/"
    files = [rel for rel in found if rel.startswith(prefix)]
    headers = {}
    for rel in files:
        if rel.endswith(".h"):
            headers.setdefault(os.path.dirname(rel), []).append(os.path.basename(rel)[:-2])
    module = {rel: module_of(rel, headers) for rel in files}
    edges, why = {}, {}
    for rel in files:
        for inc in found[rel]:
            if inc.target not in module:
                continue
            a, b = module[rel], module[inc.target]
            if a != b:
                edges.setdefault(a, set()).add(b)
                why.setdefault((a, b), inc)
    return module, edges, why


def check_cycles(found):
    prefix = CYCLE_TREE + "/"
    module, edges, why = module_graph(found)
    faults = []
    for component in strongly_connected(sorted(set(module.values())), edges):
        folders = sorted({os.path.dirname(m)[len(prefix):] for m in component})
        if len(folders) < 2:
            continue
        members = set(component)
        names = ", ".join(m[len(prefix):-2] if m.endswith(".h") else m[len(prefix):]
                          for m in component)
        lines = [f"{component[0]}:1: include cycle across {', '.join(folders)}: {names}"]
        crossings = {}
        for a in component:
            for b in sorted(edges.get(a, ())):
                if b in members and os.path.dirname(a) != os.path.dirname(b):
                    crossings.setdefault((os.path.dirname(a), os.path.dirname(b)), why[(a, b)])
        for _, inc in sorted(crossings.items()):
            lines.append(f"  {inc.where()}")
        faults.append("\n".join(lines))
    return faults


def check_large_cycles(found, trees=LARGE_CYCLE_TREES):
    """A cycle of more than LARGEST_CYCLE modules inside one folder of the
    trees: each of them reaches every other's header, so a change to any of
    those headers rebuilds them all. Named at the module that the most of
    the others include, where such a cycle is usually cut."""
    faults = []
    for tree in trees:
        prefix = tree + "/"
        module, edges, _ = module_graph(found, tree)
        inside = {a: {b for b in bs if os.path.dirname(a) == os.path.dirname(b)}
                  for a, bs in edges.items()}
        for component in strongly_connected(sorted(set(module.values())), inside):
            if len(component) <= LARGEST_CYCLE:
                continue
            includers = {m: sum(1 for a in component if m in inside.get(a, ())) for m in component}
            hub = min(component, key=lambda m: (-includers[m], m))
            names = ", ".join(os.path.basename(m)[:-2] if m.endswith(".h") else os.path.basename(m)
                              for m in component)
            folder = os.path.dirname(component[0])[len(prefix):]
            faults.append(f"{hub}:1: include cycle of {len(component)} modules in {folder} "
                          f"(more than {LARGEST_CYCLE}), {includers[hub]} of them including "
                          f"{os.path.basename(hub)}: {names}")
    return faults


MACRO_INCLUDE = re.compile(r'^\s*#\s*include\s*([^"<\s].*?)\s*$')


def check_macro_includes(root, files):
    """An include written through a macro names no file the check can place."""
    faults = []
    for rel in sorted(files):
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = MACRO_INCLUDE.match(line.split("//", 1)[0])
                if m:
                    faults.append(f"{rel}:{number}: includes {m.group(1)}, a macro: "
                                  "name the header itself")
    return faults


# The CMake files that define the project's targets, and the commands read
# from them: libraries and programs with the folders their sources lie in,
# and the libraries each links.
CMAKE_TREES = ("source", "game/tumblix", "tools", "tests", "bench", "cmake")
LINK_KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE"}
# The test and benchmark programs: each collects the files of its folders
# (under tests/ or bench/) and links its LIBS, the engine's builtins with
# BINDINGS and the language's with BUILTINS. LAYER is its layer, a path of
# the layer table.
PROGRAM_FUNCTIONS = {"corvane_test": "tests", "corvane_bench": "bench"}
PROGRAM_KEYWORDS = {"BUILTINS", "BINDINGS", "ROOT", "TIMEOUT", "LAYER", "DIRS", "LIBS"}
# Ways of linking the check cannot follow: every later target, or a target's
# link property set directly.
HIDDEN_LINKS = {"link_libraries": "links every target defined after it",
                "set_property": "sets a link property", "set_target_properties":
                "sets a link property"}


class Target:
    def __init__(self, name, where):
        self.name, self.where = name, where
        self.folders, self.links = set(), []
        self.program = False
        # A program's declared layer: (path of the table, where), or None.
        self.layer = None


def cmake_files(root):
    """The repository's own CMake files: the top one, and those of the trees."""
    found = ["CMakeLists.txt"] if os.path.isfile(os.path.join(root, "CMakeLists.txt")) else []
    for tree in CMAKE_TREES:
        for folder, dirs, files in os.walk(os.path.join(root, tree)):
            dirs.sort()
            for name in sorted(files):
                if name == "CMakeLists.txt" or name.endswith(".cmake"):
                    found.append(os.path.relpath(os.path.join(folder, name), root))
    return found


def check_hidden_links(root):
    """link_libraries(), a link property set directly, and a generator
    expression where a target links: each refused, in function bodies too."""
    faults = []
    for rel in cmake_files(root):
        for command, args in cmake_commands(root, rel, bodies=True):
            if not args:
                continue
            line = args[0][1]
            words = [t for t, _ in args]
            if command == "link_libraries" or (
                    command in HIDDEN_LINKS and any("LINK_LIBRARIES" in w for w in words)):
                faults.append(f"{rel}:{line}: {command}() {HIDDEN_LINKS[command]}, which the "
                              "check cannot follow: name the links with target_link_libraries")
            links = args[1:] if command == "target_link_libraries" else []
            if command == "corvane_library":
                links = keyword_lists(args[1:], {"ROOT", "INCLUDE", "DIRS", "DEPS"}).get("DEPS", [])
            elif command in PROGRAM_FUNCTIONS:
                links = keyword_lists(args[1:], PROGRAM_KEYWORDS).get("LIBS", [])
            for token, where in links:
                if "$<" in token:
                    faults.append(f"{rel}:{where}: links {token}, a generator expression the "
                                  "check cannot follow: name the library")
    return faults


def cmake_commands(root, rel, bodies=False):
    """(name, [(token, line)]) of each command of a CMake file outside the
    bodies of functions (inside them too with bodies); comments dropped."""
    with open(os.path.join(root, rel), encoding="utf-8") as f:
        text = f.read()
    tokens, line = [], 1
    for raw in text.split("\n"):
        code, quoted = [], False
        for ch in raw:
            if ch == '"':
                quoted = not quoted
            elif ch == "#" and not quoted:
                break
            code.append(ch)
        for m in re.finditer(r'"[^"]*"|[()]|[^\s()"]+', "".join(code)):
            tokens.append((m.group(0), line))
        line += 1
    commands, i, depth = [], 0, 0
    while i < len(tokens):
        name = tokens[i][0]
        if i + 1 < len(tokens) and tokens[i + 1][0] == "(":
            args, level, j = [], 1, i + 2
            while j < len(tokens) and level:
                tok = tokens[j]
                level += tok[0] == "("
                level -= tok[0] == ")"
                if level and tok[0] not in "()":
                    args.append((tok[0].strip('"'), tok[1]))
                j += 1
            lower = name.lower()
            if lower in ("function", "macro"):
                depth += 1
            elif lower in ("endfunction", "endmacro"):
                depth -= 1
            elif depth == 0 or bodies:
                commands.append((lower, args))
            i = j
        else:
            i += 1
    return commands


def keyword_lists(args, keywords):
    """The values after each keyword of a CMake call; flags as empty lists."""
    lists, current = {}, None
    for token, line in args:
        if token in keywords:
            current = token
            lists.setdefault(current, [])
        elif current:
            lists[current].append((token, line))
    return lists


def read_targets(root):
    """The targets of the CMake files; the links of a target made in a file
    read before its definition count too."""
    targets, later = {}, []
    for rel in cmake_files(root):
        read_cmake(root, rel, targets, later)
    for name, links in later:
        if name in targets:
            targets[name].links += links
    return targets


def read_cmake(root, rel, targets, later):
    here = os.path.dirname(rel)
    variables = {"CMAKE_CURRENT_SOURCE_DIR": here, "PROJECT_SOURCE_DIR": "."}

    def expand(args):
        out = []
        for token, line in args:
            m = re.fullmatch(r"\$\{(\w+)\}", token)
            if m and isinstance(variables.get(m.group(1)), list):
                out += [(t, line) for t, _ in variables[m.group(1)]]
            elif m and m.group(1) in variables:
                out.append((variables[m.group(1)], line))
            else:
                out.append((token, line))
        return out

    for command, args in cmake_commands(root, rel):
        args = expand(args)
        if not args:
            continue
        name, line = args[0]
        if command == "set" and len(args) > 1:
            variables[name] = args[1:]
        elif command == "corvane_library":
            target = targets.setdefault(name, Target(name, f"{rel}:{line}"))
            lists = keyword_lists(args[1:], {"ROOT", "INCLUDE", "DIRS", "DEPS"})
            base = lists["ROOT"][0][0] if lists.get("ROOT") else "source"
            target.folders |= {os.path.normpath(os.path.join(base, d)) for d, _ in
                               lists.get("DIRS", [])}
            target.links += [(d, f"{rel}:{l}") for d, l in lists.get("DEPS", [])]
        elif command in ("add_library", "add_executable"):
            target = targets.setdefault(name, Target(name, f"{rel}:{line}"))
            target.folders |= {os.path.normpath(os.path.join(here, os.path.dirname(t)))
                               for t, _ in args[1:] if t.endswith(SUFFIXES)}
        elif command == "target_link_libraries":
            later.append((name, [(d, f"{rel}:{l}") for d, l in args[1:]
                                 if d not in LINK_KEYWORDS]))
        elif command in PROGRAM_FUNCTIONS:
            target = targets.setdefault(name, Target(name, f"{rel}:{line}"))
            target.program = True
            lists = keyword_lists(args[1:], PROGRAM_KEYWORDS)
            if lists.get("LAYER"):
                target.layer = (lists["LAYER"][0][0], f"{rel}:{lists['LAYER'][0][1]}")
            base = PROGRAM_FUNCTIONS[command]
            target.folders |= {os.path.join(base, d) for d, _ in lists.get("DIRS", [])}
            target.links += [(d, f"{rel}:{l}") for d, l in lists.get("LIBS", [])]
            if "BINDINGS" in lists:
                target.links.append(("corvane_bindings", f"{rel}:{line}"))
            if "BUILTINS" in lists:
                target.links.append(("corvane_quipbuiltins", f"{rel}:{line}"))


def layered(folder):
    return folder.startswith(tuple(t + "/" for t in LAYERED))


def folder_layer(folder, layers):
    """The highest layer of a folder's own files (the folder's when it has none)."""
    best = layer_of(folder, layers)
    for entry, layer in layers.items():
        if os.path.dirname(entry) == folder and entry.endswith(SUFFIXES):
            best = layer if best is None else max(best, layer)
    return best


def target_layer(name, targets, layers, seen=()):
    """A library's layer is the highest of its folders'; a target without
    layered sources (a tool, a test program, an interface) takes the highest
    layer of what it links. None when nothing places it."""
    target = targets.get(name)
    if target is None or name in seen:
        return None
    if target.program and target.layer:
        return layer_of(target.layer[0], layers)
    own = [folder_layer(f, layers) for f in target.folders if layered(f)]
    if own:
        return max((l for l in own if l is not None), default=None)
    linked = [target_layer(d, targets, layers, seen + (name,)) for d, _ in target.links]
    return max((l for l in linked if l is not None), default=None)


def check_library_links(targets, layers):
    """A library of the layered trees links only libraries of its own layer
    or lower ones."""
    faults = []
    for name in sorted(targets):
        target = targets[name]
        if not any(layered(f) for f in target.folders):
            continue
        own = target_layer(name, targets, layers)
        for dep, where in target.links:
            if dep not in targets:
                continue
            theirs = target_layer(dep, targets, layers)
            if theirs is not None and own is not None and theirs > own:
                faults.append(f"{where}: {name} links {dep}, from a higher layer")
    return faults


def read_shared_table(path, layers):
    """The shared test files and the path of the layer table each takes;
    and the faults of the table itself."""
    shared, faults = {}, []
    if not os.path.isfile(path):
        return shared, faults
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0]
            if not line.strip():
                continue
            entry, _, files = line.partition(":")
            entry = entry.strip().rstrip("/")
            if layer_of(entry, layers) is None:
                faults.append(f"{os.path.basename(path)}:{number}: {entry} is in no layer")
                continue
            for name in files.split():
                shared[name] = entry
    return shared, faults


def shared_file(rel):
    """A file that programs of more than one folder share: a support header
    or a main."""
    folder = os.path.dirname(rel)
    if folder in ("tests/main", "bench/main"):
        return True
    return folder in SHARED_TEST_FOLDERS and rel.endswith(".h")


def file_layer(rel, layers, shared):
    """The layer of a file of the layered trees or of a shared test file;
    None for any other."""
    if rel in shared:
        return layer_of(shared[rel], layers)
    return layer_of(rel, layers) if layered(rel) else None


def check_shared_layers(found, layers, shared):
    """Each shared test file has its layer, and includes nothing above it."""
    faults = []
    for rel in sorted(found):
        if not shared_file(rel):
            continue
        if rel not in shared:
            faults.append(f"{rel}:1: shared by the test programs, and not in testlayers.txt")
            continue
        own = file_layer(rel, layers, shared)
        for inc in found[rel]:
            theirs = None if inc.target is None else file_layer(inc.target, layers, shared)
            if theirs is not None and theirs > own:
                faults.append(f"{inc.where()}, above its layer {shared[rel]}")
    return faults


def check_program_layers(targets, layers):
    """Each test and benchmark program declares its layer and links no
    library above it: linking one cannot raise what its tests may include."""
    faults = []
    for name in sorted(targets):
        target = targets[name]
        if not target.program:
            continue
        if target.layer is None:
            faults.append(f"{target.where}: {name} declares no LAYER")
            continue
        entry, where = target.layer
        own = layer_of(entry, layers)
        if own is None:
            faults.append(f"{where}: {name} declares the layer {entry}, which is in no layer")
            continue
        for dep, at in target.links:
            theirs = target_layer(dep, targets, layers)
            if theirs is not None and theirs > own:
                faults.append(f"{at}: {name} links {dep}, above its declared layer {entry}")
    return faults


def check_test_layers(found, targets, layers, shared):
    """A test or benchmark includes no header above the declared layer of
    its program."""
    owners = {}
    for target in targets.values():
        if target.program:
            for folder in target.folders:
                owners.setdefault(folder, []).append(target.name)
    faults = []
    for rel, incs in found.items():
        names = owners.get(os.path.dirname(rel))
        # The shared files have layers of their own.
        if not names or shared_file(rel):
            continue
        levels = [layer_of(targets[n].layer[0], layers) for n in names if targets[n].layer]
        levels = [l for l in levels if l is not None]
        if not levels:
            continue
        own = min(levels)
        for inc in incs:
            theirs = None if inc.target is None else file_layer(inc.target, layers, shared)
            if theirs is not None and theirs > own:
                faults.append(f"{inc.where()}, above the layer of "
                              f"{' and '.join(sorted(names))}")
    return faults


def folder_graph(found):
    """The includes between the folders of the layered trees, each edge with
    the first include that makes it."""
    edges, why = {}, {}
    for rel in sorted(found):
        if not rel.startswith(tuple(t + "/" for t in LAYERED)):
            continue
        a = os.path.dirname(rel)
        for inc in found[rel]:
            if inc.target is None or not inc.target.startswith(tuple(t + "/" for t in LAYERED)):
                continue
            b = os.path.dirname(inc.target)
            if a != b:
                edges.setdefault(a, set()).add(b)
                why.setdefault((a, b), inc)
    return edges, why


def check_folder_cycles(found):
    """No two folders of source/ or game/tumblix include each other, however
    indirectly."""
    edges, why = folder_graph(found)
    nodes = sorted(set(edges) | {b for bs in edges.values() for b in bs})
    faults = []
    for component in strongly_connected(nodes, edges):
        if len(component) < 2:
            continue
        members = set(component)
        lines = [f"{component[0]}:1: include cycle between folders {', '.join(component)}"]
        for a in component:
            for b in sorted(edges.get(a, ())):
                if b in members:
                    lines.append(f"  {why[(a, b)].where()}")
        faults.append("\n".join(lines))
    return faults


def check(root, layers, shared_table=os.path.join(HERE, "testlayers.txt"),
          large_cycle_trees=LARGE_CYCLE_TREES):
    shared, faults = read_shared_table(shared_table, layers)
    compiled, build_faults = read_compiled(root)
    found, namesakes = scan(root, compiled)
    targets = read_targets(root)
    return (faults + check_layers(layers, found) + namesakes + check_cycles(found)
            + check_large_cycles(found, large_cycle_trees) + check_folder_cycles(found)
            + check_macro_includes(root, found) + check_suffixes(root) + build_faults
            + check_hidden_links(root) + check_library_links(targets, layers)
            + check_program_layers(targets, layers) + check_shared_layers(found, layers, shared)
            + check_test_layers(found, targets, layers, shared))


def main():
    args, trees = sys.argv[1:], list(LARGE_CYCLE_TREES)
    while args and args[0] == "--large-cycles-in" and len(args) > 1:
        trees.append(args[1].rstrip("/"))
        args = args[2:]
    if len(args) > 1 or (args and args[0].startswith("-")):
        print(__doc__.split("\n\n", 1)[1].split("\n\n", 1)[0], file=sys.stderr)
        return 2
    root = os.path.abspath(args[0] if args else os.path.join(HERE, "..", ".."))
    faults = check(root, read_table(os.path.join(HERE, "layers.txt")),
                   large_cycle_trees=tuple(dict.fromkeys(trees)))
    for fault in faults:
        print(fault)
    if faults:
        print(f"layercheck: {len(faults)} fault(s) in the include structure", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
