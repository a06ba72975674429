"""Counts, for each DXF drawing named on standard input (one path a line),
the entities by kind that a reader converting every layout and block meets:
model and paper space, and every block but the layout blocks and the
pictures of dimensions. Files are read in parallel; one line per file:

    <path>\tok\tARC=3 CIRCLE=1 ...
    <path>\trefused\t<ezdxf's message>

so that a test can compare what another reader brings in with what ezdxf,
a reader nobody here wrote, finds in the same file.
"""
import collections
import multiprocessing
import sys

import ezdxf

KINDS = ("ARC", "CIRCLE", "LINE", "LWPOLYLINE", "POLYLINE", "ELLIPSE", "SPLINE", "TEXT", "MTEXT",
         "INSERT", "DIMENSION", "HATCH")


def count(path):
    try:
        doc = ezdxf.readfile(path)
    except Exception as error:  # ezdxf refuses the file
        return f"{path}\trefused\t{type(error).__name__}: {error}".replace("\n", " ")
    counts = collections.Counter()
    pictures = set()
    spaces = [layout for layout in doc.layouts]
    for space in spaces:
        for e in space:
            if e.dxftype() == "DIMENSION" and e.dxf.hasattr("geometry"):
                pictures.add(e.dxf.geometry.upper())
    for block in doc.blocks:
        for e in block:
            if e.dxftype() == "DIMENSION" and e.dxf.hasattr("geometry"):
                pictures.add(e.dxf.geometry.upper())
    walked = list(spaces)
    walked += [b for b in doc.blocks if not b.is_any_layout and b.name.upper() not in pictures]
    for space in walked:
        for e in space:
            if e.dxftype() in KINDS:
                counts[e.dxftype()] += 1
    return f"{path}\tok\t" + " ".join(f"{k}={counts[k]}" for k in KINDS)


def main():
    paths = [line.rstrip("\n") for line in sys.stdin if line.strip()]
    with multiprocessing.Pool(int(sys.argv[1]) if len(sys.argv) > 1 else 4) as pool:
        for line in pool.imap(count, paths, chunksize=8):
            print(line, flush=False)
    return 0


if __name__ == "__main__":
    sys.exit(main())
