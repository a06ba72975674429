// The edge relation test (see relation.h).
#include "modeling/acis/surfaces/relation.h"

#include "platform/kernel/sweeps/sweep_features.h"

uint8_t GEI_EdgeInEntity(const KernelObject& edge, const KernelObject& entity, int kind) {
    const int position = edge.EdgePosition();
    // A negative position or an entity without a body ends here, ahead of the dereferences in the
    // kernel call.
    if (position < 0 || !entity.body)
        return 0;
    const bool onFace = entity.kind == tvk::TopoKind::face;
    if (onFace && (entity.index < 0 || entity.index >= entity.body->faceCount()))
        return 0;
    tvk::EdgeRelation relation;
    if (!tvk::edgeRelation(*edge.body, position, *entity.body, onFace ? entity.index : -1, relation).ok())
        return 0;
    // Kind 4 shows where the two lists differ: for a face it asks for second code 3, while for an
    // edge or a body it falls to the test that the first code is 0.
    bool holds = false;
    if (onFace)
        holds = kind >= 1 && kind <= 4 ? relation.second == kind - 1 : relation.first == 0;
    else if (entity.kind == tvk::TopoKind::edge || entity.kind == tvk::TopoKind::body)
        holds = kind >= 1 && kind <= 3 ? relation.second == kind - 1 : relation.first == 0;
    else
        holds = relation.second == 0;
    return holds ? 1 : 0;
}
