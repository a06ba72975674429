// Exact hidden lines: the visible and hidden intervals of the edges of bodies, and of the
// outlines of their curved faces, as one camera sees them, on the exact geometry.
//
// Drawing views need their hidden-line curves on the model's own curves, so that a line
// of a view is the model edge itself and a dimension on it measures the model. This
// module runs OpenCASCADE's exact hidden-line algorithm (HLRBRep_Algo) over the bodies and
// reads back, per model edge, the parameter intervals on the edge's 3D curve that are
// visible and hidden, with the body, the edge's position and persistent id. Outlines of
// curved faces (a cylinder's silhouette) are curves the algorithm makes: each comes back
// as a wire body of its own with the face it lies on.
//
// Hiding runs body by body (each body against itself, then against every other body) and
// the interrupt callback is asked between the steps: an interrupted computation fails and
// gives nothing.
//
// This header carries no OpenCASCADE types.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "platform/kernel/bodies/body.h"
#include "platform/kernel/bodies/core.h"

namespace tvk {

struct HlrExactView {
    Point3 eye;
    Point3 target;
    // A central projection from the eye (the focus is the eye's distance to the target);
    // otherwise a parallel one along the line from the eye to the target.
    bool perspective = false;
    // Outlines of curved faces are computed and reported.
    bool outlines = true;
    // Edges between faces that meet tangentially are reported (marked smooth); without,
    // they are left out.
    bool smoothEdges = true;
};

// How an interval is seen.
enum class HlrExactKind {
    visible,  // a visible interval of an edge
    hidden,   // an interval that other material hides
};

struct HlrExactPiece {
    int body = -1;  // index into the bodies given
    int edge = -1;  // position of the model edge; -1 for an outline
    int face = -1;  // for an outline, the position of its face (-1 when unknown)
    Id edgeId = kNoId;
    HlrExactKind kind = HlrExactKind::visible;
    bool outline = false;  // an interval of an outline of a curved face
    bool smooth = false;   // an edge between faces meeting tangentially
    // The interval as parameters on the 3D curve of the model edge (for an outline, of
    // the outline's own curve) and its end points in world coordinates.
    double t0 = 0.0;
    double t1 = 0.0;
    Point3 start;
    Point3 end;
    // For an outline: the wire body of the whole outline curve (shared by its pieces).
    BodyPtr outlineCurve;
};

// Answers true when the computation should stop.
using HlrAbortCheck = std::function<bool()>;

// Computes the pieces of every edge and outline of the bodies. Seams of periodic faces,
// degenerate edges and edges seen end on give no piece; a body given twice counts once.
// Fails for no body with faces, an eye on the target, an interruption (Code::interrupted,
// no pieces) or when the algorithm fails; never throws.
Outcome computeExactHiddenLines(std::span<const BodyPtr> bodies, const HlrExactView& view,
                                const HlrAbortCheck& abort, std::vector<HlrExactPiece>& out);

// The length of a piece as the view projects it (on the plane across the line of sight for
// a parallel view), measured along its curve.
double projectedPieceLength(std::span<const BodyPtr> bodies, const HlrExactView& view,
                            const HlrExactPiece& piece);

// Whether the edge of a body lies between two faces whose normals at the edge's start are
// parallel within 0.999 (the faces meet tangentially); false for fewer than two faces or
// when the kernel cannot evaluate them.
bool edgeIsSmooth(const Body& body, int edge);

}  // namespace tvk
