// Booleans: unite, subtract, intersect and split, with one tool or many at once.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/kernel/bodies/ops.h"

namespace tvk {

enum class BooleanKind : int {
    unite,      // the blank together with every tool
    subtract,   // the blank without any tool
    intersect,  // the part of the blank inside the tools (inside any of them when several)
    split,      // the blank cut into pieces by the tools; the pieces stay in one body, each
                // cut face shared by the two pieces it separates
};

struct BooleanOptions {
    // Merge faces that lie on one surface and edges on one curve after the operation,
    // so that coplanar faces of blank and tool become one face.
    bool mergeFaces = true;
    // Shapes closer than this count as touching (OpenCASCADE's fuzzy value); 0 uses the
    // shapes' own tolerances. A coarser value lets near-coincident faces meet.
    double fuzzy = 0.0;
    // From this many tools on, OpenCASCADE's intersections, face and solid building run on
    // several threads. Its parallel loops keep every result in its task's place, so the
    // result's faces and edges come in the same order as on one thread, and get the same
    // ids. With fewer tools its threads spend more time waiting on its shared locks than
    // they save (a plate less 1,600 holes takes half the time; less 400, or 200 cylinders
    // united, take longer).
    size_t parallelTools = 1000;
};

// A seam for tests: when set, every Boolean first asks it and fails (Code::failed) when it
// answers true, without running. Answers the hook it replaces.
using BooleanFaultHook = std::function<bool(BooleanKind kind, const BooleanOptions& options)>;
BooleanFaultHook setBooleanFaultHook(BooleanFaultHook hook);

// False when no two neighbouring faces of the body can lie on one surface and no two
// edges meeting alone at a vertex can lie on one curve: then merging would change
// nothing, and the Booleans skip it. True when a merge may be possible.
bool mayMergeSameDomain(const Body& body);

// The history's input 0 is the blank, inputs 1.. the tools in order. A result that
// is empty (an intersection of disjoint bodies) is an empty body, not a failure.
OpResult booleanOp(BooleanKind kind, const Body& blank, const std::vector<const Body*>& tools,
                   const BooleanOptions& options = {});

// The blank without the half-spaces behind the sheets' faces (each sheet bounds the
// material on the side its faces turn away from, as a solid's faces do): the blank is
// split by the sheets and every piece lying behind a sheet is dropped. Fails when no
// piece lies behind a sheet (a sheet that does not cut the blank apart).
OpResult subtractBehindSheets(const Body& blank, const std::vector<const Body*>& sheets);

// The number of edges where the two bodies' boundaries meet (0 for bodies apart).
int sectionEdgeCount(const Body& a, const Body& b);

inline OpResult unite(const Body& blank, const Body& tool) {
    return booleanOp(BooleanKind::unite, blank, {&tool});
}
inline OpResult subtract(const Body& blank, const Body& tool) {
    return booleanOp(BooleanKind::subtract, blank, {&tool});
}
inline OpResult intersect(const Body& blank, const Body& tool) {
    return booleanOp(BooleanKind::intersect, blank, {&tool});
}

}  // namespace tvk
