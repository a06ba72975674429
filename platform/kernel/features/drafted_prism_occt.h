// The drafted prism of a planar face bounded by straight edges, built side by
// side (kernel-internal).
#pragma once

#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>
#include <gp_Vec.hxx>

namespace tvk {

// The solid swept from `profile` (whose facing normal is `normal`) along `along`,
// square to it, its sides leaning out by `draftRadians` (in by a negative angle):
// each side is the plane through its profile edge at that angle, and the top
// outline is where neighbouring sides meet the top plane. The profile face and
// its edges are the solid's foot. Faces outward when swept along the normal,
// inside out when against it.
//
// Null when the profile has an edge that is not straight, or when the top
// outline (or the outline half way up) would fold: an edge shrinking to
// nothing or turning over, or two edges crossing. The general taper of faces
// then decides.
TopoDS_Shape draftedPrismOfLines(const TopoDS_Face& profile, const gp_Dir& normal, const gp_Vec& along,
                                 double draftRadians);

}  // namespace tvk
