"""Reads a DXF drawing with ezdxf, audits it and lists its model-space
entities one per line, so that tests can compare what an outside reader sees.

Output: "version <ACADVER>", "audit <errors>" (each error on its own
"error ..." line), then one line per entity: its type, layer and numbers
rounded to nine decimals (a DIMENSION's definition points 10, 13, 14 and 15,
zero when missing).
"""
import sys

import ezdxf


def fmt(values):
    return " ".join(f"{round(float(v), 9) + 0.0:.9f}" for v in values)


def describe(e):
    t = e.dxftype()
    d = e.dxf
    if t == "POINT":
        return fmt(d.location)
    if t == "LINE":
        return fmt(list(d.start) + list(d.end))
    if t == "CIRCLE":
        return fmt(list(d.center) + [d.radius] + list(d.extrusion))
    if t == "ARC":
        return fmt(list(d.center) + [d.radius, d.start_angle, d.end_angle] + list(d.extrusion))
    if t == "ELLIPSE":
        return fmt(list(d.center) + list(d.major_axis) + [d.ratio, d.start_param, d.end_param] +
                   list(d.extrusion))
    if t == "3DFACE":
        return fmt([c for v in (d.vtx0, d.vtx1, d.vtx2, d.vtx3) for c in v])
    if t == "SPLINE":
        tool = e.construction_tool()
        lo, hi = tool.knots()[0], tool.knots()[-1]
        samples = [tool.point(lo + (hi - lo) * k / 4) for k in range(5)]
        return f"degree={d.degree} " + fmt([c for p in samples for c in p])
    if t == "POLYLINE":
        return f"vertices={len(e.vertices)} " + fmt([c for v in e.vertices for c in v.dxf.location])
    if t == "TEXT":
        return f"text={d.text.replace(' ', '_')} " + fmt(list(d.insert) + [d.height, d.rotation])
    if t == "DIMENSION":
        points = [c for name in ("defpoint", "defpoint2", "defpoint3", "defpoint4")
                  for c in d.get(name, (0, 0, 0))]
        return f"block={d.geometry} style={d.dimstyle} type={d.dimtype} points={fmt(points)} end"
    if t in ("3DSOLID", "BODY", "REGION"):
        data = e.acis_data
        return f"sat={data[0].split()[0] if data else ''} lines={len(data)}"
    if t == "INSERT":
        ends = []
        for v in e.virtual_entities():
            if v.dxftype() == "LINE":
                ends += list(v.dxf.start) + list(v.dxf.end)
        return f"block={d.name} " + fmt(ends)
    return ""


def main():
    doc = ezdxf.readfile(sys.argv[1])
    auditor = doc.audit()
    print("version", doc.loaded_dxfversion or doc.dxfversion)
    print("audit", len(auditor.errors))
    for error in auditor.errors:
        print("error", error.message)
    for e in doc.modelspace():
        print(e.dxftype(), e.dxf.layer, describe(e))
    return 0


if __name__ == "__main__":
    sys.exit(main())
