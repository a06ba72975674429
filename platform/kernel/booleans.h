// Booleans: unite, subtract, intersect and split, with one tool or many at once.
#pragma once

#include <vector>

#include "platform/kernel/ops.h"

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
};

// False when no two neighbouring faces of the body can lie on one surface and no two
// edges meeting alone at a vertex can lie on one curve: then merging would change
// nothing, and the Booleans skip it. True when a merge may be possible.
bool mayMergeSameDomain(const Body& body);

// The history's input 0 is the blank, inputs 1.. the tools in order. A result that
// is empty (an intersection of disjoint bodies) is an empty body, not a failure.
OpResult booleanOp(BooleanKind kind, const Body& blank, const std::vector<const Body*>& tools,
                   const BooleanOptions& options = {});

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
