#!/usr/bin/env python3
"""Checks that the headers of platform/solver2d carry no outside type.

Every header of the 2D constraint solver is read with the project headers it
includes, followed through the tree; the check fails when any of them includes
an Eigen, Qt or OpenCASCADE header or a header of the program (modeling/), or
names Eigen or a Qt type in code (comments are not code). Eigen stays private
to the solver's sources, so the constraint driver builds without it.

usage: check_solver2d_headers.py <source dir>
       check_solver2d_headers.py --self-test
"""
import os
import re
import sys
import tempfile

LAYER = "platform/solver2d"

OUTSIDE_INCLUDE = re.compile(
    r'^\s*#\s*include\s*[<"]((Eigen|unsupported/Eigen)/[^>"]*|Q\w*|Qt\w*/\w+|'
    r'(Standard|gp|TopoDS|BRep|Geom|TopExp|TopAbs)\w*\.hxx|modeling/[^>"]*)[>"]', re.M)
PROJECT_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
OUTSIDE_NAME = re.compile(r"\b(Eigen|Q[A-Z]\w*|Handle\(\w+\)|Standard_\w+|TopoDS_\w+)\b")


def code_of(text):
    """The text with comments blanked out."""
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    return re.sub(r"//[^\n]*", " ", text)


def problems(source_dir):
    found = []
    seen = set()
    layer = os.path.join(source_dir, LAYER)
    todo = sorted(os.path.join(LAYER, f) for f in os.listdir(layer) if f.endswith(".h"))
    while todo:
        rel = todo.pop()
        if rel in seen:
            continue
        seen.add(rel)
        path = os.path.join(source_dir, rel)
        if not os.path.exists(path):
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        code = code_of(text)
        for m in OUTSIDE_INCLUDE.finditer(code):
            found.append(f"{rel}: includes {m.group(1)}")
        for line_no, line in enumerate(code.splitlines(), 1):
            if line.lstrip().startswith("#"):
                continue
            for m in OUTSIDE_NAME.finditer(line):
                found.append(f"{rel}:{line_no}: names {m.group(1)}")
        for m in PROJECT_INCLUDE.finditer(code):
            todo.append(m.group(1))
    return found


def self_test():
    """Plants one leak of each kind and expects the check to find each."""
    leaks = {
        "eigen_include.h": "#include <Eigen/Dense>\n",
        "program_include.h": '#include "modeling/base/log.h"\n',
        "qt_name.h": "struct a { QString name; };\n",
        "eigen_name.h": "struct b { Eigen::VectorXd v; };\n",
        "occt_include.h": "#include <TopoDS_Shape.hxx>\n",
        "through_include.h": '#include "platform/solver2d/deep/leak.h"\n',
    }
    ok = True
    for name, text in leaks.items():
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, LAYER, "deep"))
            with open(os.path.join(root, LAYER, "deep", "leak.h"), "w") as f:
                f.write("#include <QWidget>\n")
            with open(os.path.join(root, LAYER, name), "w") as f:
                f.write("// Eigen and QString in a comment are fine.\n" + text)
            with open(os.path.join(root, LAYER, "clean.h"), "w") as f:
                f.write("// Eigen is named in this comment only.\n#include <vector>\nstruct c { int x; };\n")
            if not problems(root):
                print(f"self-test: the leak in {name} was not found")
                ok = False
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, LAYER))
        with open(os.path.join(root, LAYER, "clean.h"), "w") as f:
            f.write("// Eigen is named in this comment only.\n#include <vector>\nstruct c { int x; };\n")
        if problems(root):
            print("self-test: a clean header was reported")
            ok = False
    return ok


def main():
    if len(sys.argv) == 2 and sys.argv[1] == "--self-test":
        return 0 if self_test() else 1
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    found = problems(sys.argv[1])
    for p in found:
        print(p)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
