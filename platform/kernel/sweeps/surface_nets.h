// Surfaces spanned over networks of curves and lofted between edges: the net (Gordon)
// surface through two crossing families of curves, the loft through a row of section
// curves that can leave and reach the faces its end sections bound tangentially, and
// the loft from a boundary to an apex point.
//
// The net and the tangent loft are our own constructions on B-spline surfaces: the
// net is the sum of the skins through each family less the tensor surface through
// their crossing points, so it passes through every curve of both families; the loft
// interpolates its sections with cross-boundary derivatives taken from the faces.
#pragma once

#include <span>

#include "platform/kernel/bodies/ops.h"
#include "platform/kernel/sweeps/skins.h"

namespace tvk {

struct NetOptions {
    // How far apart a curve of one family and a curve of the other may pass and still
    // count as crossing.
    double meetTolerance = 1e-4;
};

// The net surface through the curves of both families (each a wire body: a chain of
// edges, or one edge). Each family needs two curves or more, given in order across the
// other family; every curve of one family must cross every curve of the other, in the
// same order along each. A one-face sheet. Fails (Fault::netCurvesApart) when two curves
// do not meet, or when the crossings do not run in order.
OpResult netSurface(std::span<const BodyPtr> first, std::span<const BodyPtr> second,
                    const NetOptions& options = {});

// The skin through the sections along two or more guides: the net surface with the
// sections as its first family and the guides as its second. A closed skin
// (options.closed) runs on from the last section back to the first: its guides are
// closed curves through every section. A solid (options.solid) is closed with planar
// caps on the end sections of an open skin (which must then be closed, planar curves);
// a closed skin of closed sections closes on itself. noTwist, ruled and the tolerance
// are not read: the net passes through every curve given. Fails as the net does, and
// for a solid that does not close.
OpResult netSkin(std::span<const BodyPtr> sections, std::span<const BodyPtr> guides,
                 const SkinOptions& options, const NetOptions& net = {});

// A section of a loft: a wire body (a chain of edges, or one edge) and, for a section
// that should leave (or reach) a face tangentially, a sheet whose first face the
// section's curve bounds.
struct LoftSection {
    BodyPtr curve;
    BodyPtr face;  // null: no tangency
    // The length of the cross derivative at a tangent section, as a multiple of the
    // distance to the next section.
    double factor = 1.0;
};

// The loft through the sections in order (two or more; closed sections run round
// together). A first or last section with a face leaves, or reaches, that face along
// its surface, away from the face: the loft meets the face with G1 continuity. Middle
// sections' faces are not read. A one-face sheet. Fails for fewer than two sections, a
// section that is not one chain of curves, or an end face the section does not lie on.
OpResult loftSections(std::span<const LoftSection> sections);

// The loft from the boundary (a wire body, its edges chained) to the apex point: a cone
// over the boundary. Fails for an empty boundary or an apex the boundary cannot be
// lofted to (one lying on it).
OpResult loftToApex(const Body& boundary, const Point3& apex);

// The position of the first edge of `body` that runs along edge `edge` of `owner`:
// both curves, evaluated at ten parameters evenly across the candidate's range (its
// end excluded), give the same points within `tolerance`. -1 when none does. A
// candidate is dropped at its first point apart.
int coincidentEdge(const Body& owner, int edge, const Body& body, double tolerance = 1e-6);

}  // namespace tvk
