// Measures the surface benches compare their results by: faces and area of an
// OpenCASCADE shape, the area of a kernel surface's body, and a relative
// tolerance for two areas.
#pragma once

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Shape.hxx>

#include <algorithm>
#include <cmath>

#include "modeling/cad_entities/surfaces/asurf.h"
#include "platform/kernel/bodies/query.h"

namespace bench {

inline int Faces(const TopoDS_Shape& s) {
    int n = 0;
    for (TopExp_Explorer ex(s, TopAbs_FACE); ex.More(); ex.Next())
        ++n;
    return n;
}

inline double Area(const TopoDS_Shape& s) {
    GProp_GProps p;
    BRepGProp::SurfaceProperties(s, p);
    return p.Mass();
}

// The area of the surface's body; -1 when it has none or it cannot be measured.
inline double AreaOf(const ASurfClass& s) {
    double a = 0;
    return s.body.body && tvk::area(*s.body.body, a) ? a : -1;
}

// Within a thousandth of the larger of the two.
inline bool Near(double a, double b) {
    return std::fabs(a - b) <= 1e-3 * std::max(std::fabs(a), std::fabs(b));
}

}  // namespace bench
