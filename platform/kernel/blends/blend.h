// Rounds and bevels of a body's edges, and the edge questions the blend tools ask.
//
// Fillets and chamfers are made by OpenCASCADE's fillet builders; faces and edges that
// continue the body's keep their ids and attributes, the new blend faces carry none until
// the body is given to its entity. A blend the builder could not close everywhere (a
// faulty contour or corner), or that turns a solid into something else, fails
// (Code::failed, Code::invalidResult), so callers can retry in another form instead of
// storing a broken solid. Long builds poll the interrupt hook.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "platform/kernel/bodies/ops.h"

namespace tvk {

// One edge to round, by position, with its radius.
struct FilletEdge {
    int edge = -1;
    double radius = 0.0;
};

struct FilletOptions {
    // Build with the coarser approximation and confusion tolerances (5e-4 for points,
    // 5e-3 for surface fitting) that let a round through where the default ones fail.
    // Also on while a LoosenedBlendTolerances lives.
    bool loosened = false;
};

// While one lives, every fillet and chamfer is built with the loosened tolerances; the
// previous state comes back when it ends, whatever the blends answered.
class LoosenedBlendTolerances {
  public:
    LoosenedBlendTolerances();
    ~LoosenedBlendTolerances();
    LoosenedBlendTolerances(const LoosenedBlendTolerances&) = delete;
    LoosenedBlendTolerances& operator=(const LoosenedBlendTolerances&) = delete;

  private:
    bool before_;
};
bool blendTolerancesLoosened();

// Rounds the edges at the given positions with a fillet of `radius`. Fails for an empty
// list, a position out of range, a radius that is not positive, or when the kernel cannot
// round an edge.
OpResult filletEdges(const Body& body, std::span<const int> edges, double radius);
// The same with a radius per edge; an edge listed twice is rounded once (its first entry).
OpResult filletEdges(const Body& body, std::span<const FilletEdge> edges, const FilletOptions& options = {});

// One edge to bevel: `d1` is measured on the face at position `face` (-1: the edge's
// first face in list order), `d2` on the other face.
struct ChamferEdge {
    int edge = -1;
    int face = -1;
    double d1 = 0.0;
    double d2 = 0.0;
};

// Bevels the edges with flat chamfers. Fails for an empty list, a position out of range,
// a face that is not beside its edge, a distance that is not positive, or when the kernel
// cannot bevel an edge.
OpResult chamferEdges(const Body& body, std::span<const ChamferEdge> edges);

// A seam for tests: when set, every fillet and chamfer first asks it and fails
// (Code::failed) without building when it answers true. Answers the hook it replaces.
enum class BlendKind : int { fillet = 0, chamfer };
struct BlendCall {
    BlendKind kind = BlendKind::fillet;
    int edgeCount = 0;
    double firstValue = 0.0;  // the first edge's radius or first distance
    bool loosened = false;
};
using BlendFaultHook = std::function<bool(const BlendCall& call)>;
BlendFaultHook setBlendFaultHook(BlendFaultHook hook);
// True when the test seam refuses this call; every fillet and chamfer builder asks it first.
bool blendFaultInjected(const BlendCall& call);

// The edges that continue the edge tangentially (G1) through its vertices, the edge
// included: walking from each end while exactly one other edge leaves the vertex along the
// same line. Listed from one end of the chain to the other; empty for a position out of
// range.
std::vector<int> smoothEdgeChain(const Body& body, int edge);

// The absolute dot product of the unit normals of the edge's first two faces at the
// edge's middle; false when the edge has fewer than two faces or the normals cannot be
// evaluated.
bool edgeFaceNormalDot(const Body& body, int edge, double& absDot, bool atStart = false);

// The point at arc length `length` along the edge, measured from its vertex at position
// `vertex`; fails for a position out of range, a vertex not on the edge or a length beyond
// the edge.
Outcome pointAlongEdge(const Body& body, int edge, int vertex, double length, Point3& out);

}  // namespace tvk
