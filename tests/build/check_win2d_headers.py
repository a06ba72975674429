#!/usr/bin/env python3
"""Checks that the public headers of modeling/win2d carry no Qt type.

Every header of modeling/win2d except the internal ones (named *_qt.h) is read
with the project headers it includes, followed through the tree; the check
fails when any of them includes a Qt header or names a Qt type or helper in
code (comments and string literals are not code). Such a header would hand Qt
to every file that draws, and the layer's Qt link would leak.

usage: check_win2d_headers.py <source dir>
       check_win2d_headers.py --self-test
"""
import os
import re
import sys
import tempfile

LAYER = "modeling/win2d"
INTERNAL_SUFFIX = "_qt.h"

QT_INCLUDE = re.compile(r'^\s*#\s*include\s*<(Q\w*|Qt\w*/\w+|q\w+\.h)>', re.M)
PROJECT_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
QT_NAME = re.compile(r"\b(Q[A-Z]\w*|Qt|qreal|qsizetype|q(u?int)(8|16|32|64)|qRgba?|qRed|qGreen|qBlue|qAlpha|"
                     r"qwin_\w+)\b")


def code_of(text, keep_strings=False):
    """The text with comments blanked out, and string and character literals too
    unless asked to keep them (include lines need theirs)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
            out.append(" ")
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1] if keep_strings else c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def findings(source, header):
    """(chain, what) for each Qt include or name reachable from the header."""
    found = []
    seen = set()

    def visit(rel, chain):
        if rel in seen:
            return
        seen.add(rel)
        path = os.path.join(source, rel)
        if not os.path.isfile(path):
            return  # a system or generated header of the project's own: not ours to read
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        lines = code_of(text, keep_strings=True)
        code = code_of(text)
        here = chain + [rel]
        for m in QT_INCLUDE.finditer(lines):
            found.append((here, f"includes <{m.group(1)}>"))
        for m in QT_NAME.finditer(QT_INCLUDE.sub("", code)):
            found.append((here, f"names {m.group(1)}"))
        for m in PROJECT_INCLUDE.finditer(lines):
            visit(m.group(1), here)

    visit(header, [])
    return found


def public_headers(source):
    folder = os.path.join(source, LAYER)
    return sorted(f"{LAYER}/{name}" for name in os.listdir(folder)
                  if name.endswith(".h") and not name.endswith(INTERNAL_SUFFIX))


def check(source):
    headers = public_headers(source)
    if not headers:
        print(f"no public header found under {LAYER}")
        return 1
    # The internal header must be seen to carry Qt; if not, this check is
    # blind and would pass whatever the public headers held.
    probe = f"{LAYER}/win2d_qt.h"
    if os.path.isfile(os.path.join(source, probe)) and not findings(source, probe):
        print(f"{probe} shows no Qt to this check: the detector is broken")
        return 1
    leaks = []
    for header in headers:
        for chain, what in findings(source, header):
            leaks.append(f"  {' -> '.join(chain)}: {what}")
    if leaks:
        print(f"public headers of {LAYER} carry Qt ({len(leaks)} finding(s)):")
        print("\n".join(sorted(set(leaks))))
        return 1
    print(f"{len(headers)} public headers of {LAYER} carry no Qt type")
    return 0


def self_test():
    """Plants leaks of every kind in a small tree and expects each to be found."""
    cases = {
        # name: (files, expected to pass)
        "clean": ({"a.h": '#include <vector>\n#include "modeling/win2d/b.h"\n// a QImage in a comment\n'
                          'const char* s = "QString";\nint Width();\n',
                   "b.h": "struct RECT { int left; };\n"}, True),
        "qt include": ({"a.h": "#include <QImage>\n"}, False),
        "qt module include": ({"a.h": "#include <QtGui/QFont>\n"}, False),
        "qt type": ({"a.h": "class Win2dDC { QFont font; };\n"}, False),
        "forward declared": ({"a.h": "class QImage;\nvoid f(const QImage*);\n"}, False),
        "through another header": ({"a.h": '#include "platform/x/y.h"\n'}, False),
        "internal header may": ({"a.h": "int x;\n", "a_qt.h": "#include <QImage>\n"}, True),
    }
    failures = 0
    for name, (files, passes) in cases.items():
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, LAYER))
            os.makedirs(os.path.join(root, "platform/x"))
            with open(os.path.join(root, "platform/x/y.h"), "w") as f:
                f.write("class QString;\nQString qwin_Text();\n")
            with open(os.path.join(root, LAYER, "win2d_qt.h"), "w") as f:
                f.write("#include <QImage>\n")
            for rel, text in files.items():
                with open(os.path.join(root, LAYER, rel), "w") as f:
                    f.write(text)
            sys.stdout = open(os.devnull, "w")
            try:
                result = check(root)
            finally:
                sys.stdout.close()
                sys.stdout = sys.__stdout__
            if (result == 0) != passes:
                print(f"case '{name}': expected {'pass' if passes else 'failure'}, got the other")
                failures += 1
    if failures == 0:
        print(f"{len(cases)} planted cases judged right")
    return 1 if failures else 0


def main():
    if len(sys.argv) == 2 and sys.argv[1] == "--self-test":
        return self_test()
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    return check(os.path.normpath(os.path.abspath(sys.argv[1])))


if __name__ == "__main__":
    sys.exit(main())
