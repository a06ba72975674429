// Fillets whose radius varies along the rounded edges.
//
// The kernel rounds an edge together with every edge that continues it tangentially: one
// such chain is a contour, and a contour's radius follows a law given by stations along
// it. A station is placed by its relative place on the contour (0 at one end, 1 at the
// other, by arc length), by a fraction of one edge's parameter range, or by a point near
// the contour; between stations the radius is interpolated. Contours rounded in one call
// meet at their corners as the kernel fills them. Results carry ids as filletEdges does:
// faces and edges that continue the body's keep their ids and attributes; the blend faces
// are new and carry none.
#pragma once

#include <span>
#include <vector>

#include "platform/kernel/bodies/ops.h"

namespace tvk {

struct RadiusStation {
    enum class Place {
        along,      // `along` is the relative place on the contour
        onEdge,     // `along` is a fraction of the parameter range of edge `edge`
        nearPoint,  // the contour's point nearest to `point`
    };
    Place place = Place::along;
    double along = 0.0;
    int edge = -1;
    Point3 point;
    double radius = 0.0;
};

struct FilletContour {
    int edge = -1;  // an edge of the contour (its tangent chain is rounded with it)
    // One station: a constant radius. Relative places run the way `edge` runs: 0 is the
    // contour's end behind the edge's start.
    std::vector<RadiusStation> stations;
    // When positive, the stations are not used: the round keeps this chord width, its
    // radius taken from the faces' angle at five places on every edge of the chain (see
    // filletFixedWidth).
    double width = 0.0;
};

// Rounds the contours in one kernel call. Fails for no contour, an edge position out of
// range, a contour without stations, a radius that is not positive, two contours on the
// same chain, or when the kernel cannot round them.
OpResult filletContours(const Body& body, std::span<const FilletContour> contours);

// Rounds the chains of `edges` with a radius running linearly from `startRadius` at the
// start of each chain to `endRadius` at its end, "start" being the end behind the first
// listed edge of that chain.
OpResult filletTwoRadii(const Body& body, std::span<const int> edges, double startRadius, double endRadius);

// The interior angle (radians, inside the material) between the two faces of an edge at a
// fraction of its parameter range: pi/2 on a block's edge, both convex and concave. False
// when the edge does not have two faces or a normal cannot be evaluated.
bool edgeInteriorAngle(const Body& body, int edge, double fraction, double& angle);

// Whether the edge is convex at a fraction of its parameter range: the material between
// its two faces spans less than a half turn there (a block's edges are convex, the inner
// edge of an L-shaped block is not). Decided from the faces' outward normals and the
// edge's direction along the first face's boundary, without classifying any point
// against the whole body. False when the edge does not have two faces or a normal or
// tangent cannot be evaluated.
bool edgeIsConvex(const Body& body, int edge, double fraction, bool& convex);

// The contour of `edge` with the stations of a fixed-width round (see below). False with
// the reason in `why` when the edge's faces cannot be measured or meet tangentially.
bool fixedWidthContour(const Body& body, int edge, double width, FilletContour& out, Outcome& why);

// Rounds the chains of `edges` so that the chord between the two lines where the round
// meets the faces is `width` everywhere: the radius at each place is
// width / (2 cos(theta / 2)) for the faces' interior angle theta there, constant where the
// angle is. Fails for a width that is not positive or where the faces are tangent.
OpResult filletFixedWidth(const Body& body, std::span<const int> edges, double width);

// Bevels the chains of `edges` with a flat chamfer whose chord is `width`: equal
// distances width / (2 sin(theta / 2)) on both faces. A chamfer's distance cannot vary
// along an edge here, so an edge whose faces' angle changes along it is refused.
OpResult chamferFixedWidth(const Body& body, std::span<const int> edges, double width);

// The positions of the result's faces that continue no face of the input (the blend
// faces a fillet made).
std::vector<int> newFaces(const OpResult& result);

}  // namespace tvk
