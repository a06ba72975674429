// Steps shared by the kernel's shape modifications (BRepTools_Modification
// subclasses that give faces new surfaces), for the kernel's own sources only.
#pragma once

#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

namespace tvk {

// A copy of the edge's own parameter curve on the face, for the modified
// shape; false (c untouched) when the edge has none there. Used where the new
// surface keeps the face's parameterisation, so the old curve stays valid.
inline bool copyCurveOnSurface(const TopoDS_Edge& edge, const TopoDS_Face& face, Handle(Geom2d_Curve) & c) {
    double first = 0, last = 0;
    Handle(Geom2d_Curve) own = BRep_Tool::CurveOnSurface(edge, face, first, last);
    if (own.IsNull())
        return false;
    c = Handle(Geom2d_Curve)::DownCast(own->Copy());
    return true;
}

}  // namespace tvk
