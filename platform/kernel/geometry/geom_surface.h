// The B-spline control data of a face's surface, and a sheet of one face made
// from such data: how the program's free surfaces show and edit their control
// nets. This header carries no OpenCASCADE types.
#pragma once

#include <span>
#include <vector>

#include "platform/kernel/bodies/body.h"
#include "platform/kernel/bodies/core.h"
#include "platform/kernel/bodies/ops.h"

namespace tvk::geom {

// One tensor-product B-spline surface. Pole (i, j), i along u and j along v, is
// poles[i * countV + j]; weights follow the poles (1.0 each for a surface that
// is rational in neither direction). The knot vectors are whole: each knot
// repeated by its multiplicity, countU + degreeU + 1 values in u and likewise in v.
struct SurfaceSplineRecord {
    int degreeU = 3, degreeV = 3;
    bool rationalU = false, rationalV = false;
    int countU = 0, countV = 0;
    std::vector<Point3> poles;
    std::vector<double> weights;
    std::vector<double> knotsU, knotsV;
};

// The control data of the face's surface, in model space (the body's placement
// applied; the body is not changed). A B-spline surface is read whole, a
// periodic one as the same surface opened at its seam; a surface of another
// kind (a plane, a cylinder, a surface of revolution, ...) is converted over
// the face's parameter box. The surface is rational in u when its weights
// change along u (and likewise in v). Fails for a face position out of range
// or a surface the kernel cannot convert.
Outcome faceSplineData(const Body& body, int face, SurfaceSplineRecord& out);

// A sheet of one face on the whole B-spline surface of the record. Fails for
// counts below degree + 1, degrees outside 1 .. 25, arrays of the wrong size,
// knots that decrease, weights that are not positive and finite, poles that are
// not finite, or a surface the kernel refuses.
OpResult makeSplineSheet(const SurfaceSplineRecord& record);

// The same data read where the caller holds them, so that a large net is not copied
// on its way to the kernel: `poles` u-major, `weights` empty (all 1) or one per pole,
// the knots in full (each repeated by its multiplicity).
struct SurfaceSplineView {
    int degreeU = 3, degreeV = 3;
    int countU = 0, countV = 0;
    std::span<const Point3> poles;
    std::span<const double> weights;
    std::span<const double> knotsU, knotsV;
};

// makeSplineSheet of a view; fails as above.
OpResult makeSplineSheet(const SurfaceSplineView& view);

}  // namespace tvk::geom
