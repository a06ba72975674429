#!/usr/bin/env python3
"""Checks that the files of a library include only headers of that library and of
the libraries it links, directly or through the libraries they link.

The link order is checked when the project is configured (cmake/TorvexLayers.cmake),
but a link says nothing of what a file includes: a header of a library above, or of
one beside it, can be included and its inline code or declarations used without a
link, and the layers would then run in a circle that no link shows. This reads the
table of libraries that configuring writes (torvex_libraries.txt: name, type, source
folder, sources, links) and every project include of the library's sources and of
the headers beside them.

A header belongs to the library whose source of the same name it sits beside, or
else to the only library with sources in its folder; headers of folders with no
library (or with several and no source of the same name) are not judged.

usage: check_layer_includes.py <source dir> <libraries table> <folder> [<folder> ...]
       check_layer_includes.py --self-test
Only the libraries whose source folder lies under one of the folders are checked.
"""
import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def read_table(path, source):
    """{name: (folder, [sources], [links])}, folders and sources relative to source."""
    libraries = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if len(fields) != 5:
                continue
            name, _type, folder, sources, links = fields
            folder = os.path.relpath(folder, source)
            files = []
            for s in filter(None, sources.split(";")):
                full = s if os.path.isabs(s) else os.path.join(source, folder, s)
                files.append(os.path.relpath(os.path.normpath(full), source))
            libraries[name] = (folder, files, [l for l in links.split(";") if l])
    return libraries


def closure(libraries, name):
    """Every library that name links, directly or through others."""
    seen = set()
    todo = list(libraries[name][2])
    while todo:
        lib = todo.pop()
        if lib in seen or lib not in libraries:
            continue
        seen.add(lib)
        todo.extend(libraries[lib][2])
    return seen


def owners(libraries):
    """{header or source path: library} for the files that can be told."""
    by_stem = {}
    by_folder = {}
    for name, (_folder, files, _links) in libraries.items():
        for f in files:
            by_stem[os.path.splitext(f)[0]] = name
            if f.endswith(".cpp"):
                by_folder.setdefault(os.path.dirname(f), set()).add(name)
    return by_stem, by_folder


def owner_of(path, by_stem, by_folder):
    stem = os.path.splitext(path)[0]
    if stem in by_stem:
        return by_stem[stem]
    libs = by_folder.get(os.path.dirname(path), set())
    return next(iter(libs)) if len(libs) == 1 else None


def findings(source, libraries, folders):
    by_stem, by_folder = owners(libraries)
    found = []
    for name, (folder, files, _links) in sorted(libraries.items()):
        if not any(folder == f or folder.startswith(f + "/") for f in folders):
            continue
        allowed = closure(libraries, name) | {name}
        own = set(files)
        for d in {os.path.dirname(f) for f in files}:
            full = os.path.join(source, d)
            for entry in os.listdir(full) if os.path.isdir(full) else []:
                rel = os.path.join(d, entry)
                if entry.endswith(".h") and owner_of(rel, by_stem, by_folder) == name:
                    own.add(rel)
        for rel in sorted(own):
            path = os.path.join(source, rel)
            if not os.path.isfile(path):
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for included in INCLUDE.findall(text):
                lib = owner_of(included, by_stem, by_folder)
                if lib is not None and lib not in allowed:
                    found.append(f"{rel} ({name}) includes {included} of {lib}, which {name} does not link")
    return found


def self_test():
    """A small tree: a base, a middle on it and a top on both; the middle includes a
    header of the top, and a header of the base includes one of the middle."""
    with tempfile.TemporaryDirectory() as root:
        files = {
            "a/base.cpp": '#include "a/base.h"\n',
            "a/base.h": '#include "b/middle.h"\n',
            "b/middle.cpp": '#include "a/base.h"\n#include "c/top.h"\n',
            "b/middle.h": "",
            "b/loose.h": '#include "a/base.h"\n',
            "c/top.cpp": '#include "b/middle.h"\n#include "a/base.h"\n#include <vector>\n',
            "c/top.h": "",
        }
        for rel, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w", encoding="utf-8") as f:
                f.write(text)
        table = os.path.join(root, "libraries.txt")
        with open(table, "w", encoding="utf-8") as f:
            f.write(f"base\tSTATIC_LIBRARY\t{root}/a\tbase.cpp\t\n")
            f.write(f"middle\tSTATIC_LIBRARY\t{root}/b\t{root}/b/middle.cpp\tbase\n")
            f.write(f"top\tSTATIC_LIBRARY\t{root}/c\ttop.cpp\tmiddle\n")
            f.write(f"group\tINTERFACE_LIBRARY\t{root}\t\ttop;middle;base\n")
        got = sorted(findings(root, read_table(table, root), ["a", "b", "c"]))
        expected = [
            "a/base.h (base) includes b/middle.h of middle, which base does not link",
            "b/middle.cpp (middle) includes c/top.h of top, which middle does not link",
        ]
        if got != expected:
            print("the check found:\n  " + "\n  ".join(got) + "\nexpected:\n  " + "\n  ".join(expected))
            return 1
    print("the check finds includes of libraries not linked, and passes the rest")
    return 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    if len(sys.argv) < 4:
        print(__doc__)
        return 2
    source = os.path.normpath(os.path.abspath(sys.argv[1]))
    libraries = read_table(sys.argv[2], source)
    folders = [os.path.normpath(f) for f in sys.argv[3:]]
    checked = [n for n, (d, _f, _l) in libraries.items() if any(d == f or d.startswith(f + "/") for f in folders)]
    if not checked:
        print("no library lies under " + ", ".join(folders) + ": wrong folders or table?")
        return 1
    found = findings(source, libraries, folders)
    if found:
        print(f"{len(found)} include(s) of libraries not linked:")
        for line in found:
            print("  " + line)
        return 1
    print(f"{len(checked)} libraries include only headers of what they link")
    return 0


if __name__ == "__main__":
    sys.exit(main())
