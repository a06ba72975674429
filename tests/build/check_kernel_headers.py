#!/usr/bin/env python3
"""Checks that OpenCASCADE's include path reaches only the kernel layer.

Reads the build's compile_commands.json and fails when any translation unit
outside the kernel layer, the kernel's own tests and the kernel benchmarks is
compiled with OpenCASCADE's include folder on its path: such a file could
include an OpenCASCADE header, and the layer would leak.

usage: check_kernel_headers.py <source dir> <build dir> <OpenCASCADE include dir>
"""
import json
import os
import shlex
import sys

# Folders (relative to the source or the build tree) whose files may see
# OpenCASCADE: the kernel layer, its own tests, the program-side kernel tests
# that build shapes directly, and the benchmarks against raw OpenCASCADE.
ALLOWED = ("platform/kernel/", "tests/platform/kernel/", "tests/acis/", "bench/")


def relative(path, source, build):
    path = os.path.normpath(path)
    for root in (build, source):  # the build tree may sit inside the source tree
        if path.startswith(root + os.sep):
            return os.path.relpath(path, root)
    return path


def sees_include(args, include):
    for i, arg in enumerate(args):
        for flag in ("-I", "-isystem"):
            if arg == flag and i + 1 < len(args) and os.path.normpath(args[i + 1]) == include:
                return True
            if arg.startswith(flag) and os.path.normpath(arg[len(flag):]) == include:
                return True
    return False


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    source, build, include = (os.path.normpath(os.path.abspath(a)) for a in sys.argv[1:])
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    if not entries:
        print("compile_commands.json lists no files")
        return 1
    leaks = []
    kernel_units = 0
    for entry in entries:
        args = entry.get("arguments") or shlex.split(entry["command"])
        path = os.path.join(entry.get("directory", ""), entry["file"])
        rel = relative(path, source, build)
        if not sees_include(args, include):
            continue
        if rel.startswith(ALLOWED):
            kernel_units += 1
        else:
            leaks.append(rel)
    if kernel_units == 0:
        # The kernel itself must be compiled with the path; if not, this check
        # is looking for the wrong folder and would pass whatever happened.
        print(f"no kernel file is compiled with {include}: wrong include folder?")
        return 1
    if leaks:
        print(f"{len(leaks)} file(s) outside the kernel layer see OpenCASCADE's headers:")
        for rel in sorted(leaks):
            print("  " + rel)
        return 1
    print(f"OpenCASCADE's headers reach {kernel_units} kernel file(s) and no other")
    return 0


if __name__ == "__main__":
    sys.exit(main())
