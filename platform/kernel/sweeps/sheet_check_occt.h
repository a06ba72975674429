// The short check of a sheet whose builder records its geometry: what a builder of
// faces along existing curves (an offset, a pipe, a skin) can get wrong, checked
// directly, in place of the full analyzer. OpenCASCADE stays inside the kernel.
#pragma once

#include <TopoDS_Shape.hxx>

namespace tvk {

// The largest edge tolerance the short check takes as recorded geometry.
inline constexpr double kRecordedSheetTolerance = 1e-3;

// The builder's records of the edges' and faces' geometry: true when every edge is
// flagged same-parameter and same-range with a 3D curve (or is degenerate) and a finite
// tolerance within `worst`, and every face has a surface. A builder that ends by making
// its edges same-parameter (BRepLib measures each edge's curves against each other and
// sets its tolerance and flags) has done the geometric edge check the analyzer would
// repeat.
bool geometryRecorded(const TopoDS_Shape& made, double worst);

// Every wire of every face closes (each of its vertices met an even number of times),
// and every edge bounds one face or two (a sheet stays manifold).
bool topologySound(const TopoDS_Shape& made);

}  // namespace tvk
