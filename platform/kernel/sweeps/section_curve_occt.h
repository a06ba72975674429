// The curve of a section or net curve given as a wire body, for the constructions that
// work on B-spline curves rather than on edges.
#pragma once

#include <Geom_BSplineCurve.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>

#include <span>

#include "platform/kernel/bodies/body.h"

namespace tvk {

// The body's wire (a lone edge made one); null when it has none.
TopoDS_Wire sectionWire(const Body& body);

// The wire's edges joined into one B-spline curve in the wire's direction; null when
// they cannot be. With `evenSpeed` circles and ellipses become curves whose speed
// changes smoothly (no kinks in the parameter at their knots), for constructions that
// sample them evenly in the parameter.
Handle(Geom_BSplineCurve) sectionCurve(const Body& body, bool evenSpeed = false);

// The skin's face and the planar caps of its ends (none for a skin closed on
// itself) sewn into one shell and made a solid facing outward. A null shape
// when they do not close.
TopoDS_Shape skinSolid(const TopoDS_Face& skin, std::span<const TopoDS_Face> caps);

}  // namespace tvk
