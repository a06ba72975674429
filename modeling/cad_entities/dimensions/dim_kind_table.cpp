// The table of kind routines.
#include "modeling/cad_entities/dimensions/dim_kind_table.h"

#include "modeling/cad_entities/dimensions/dim_kinds.h"
#include "modeling/cad_entities/dimensions/hvpdim.h"

namespace {

// The dimension-line halves G4-G5 and G6-G7 and the extension lines G0-G1 and G2-G3.
constexpr int kLinearSegments[] = {4, 5, 6, 7, 0, 1, 2, 3, -1};

DimKindRoutines LinearRow() {
    DimKindRoutines r;
    r.regenerate = [](DimenClass& d, bool full) { return hvpdim_Regenerate(d, full); };
    r.tessellate = [](DimenClass& d, int) { return hvpdim_Tessellate(d); };
    r.draw = hvpdim_Draw;
    r.transform = hvpdim_Transform;
    r.displayPieces = hvpdim_GetDisplayPieces;
    r.extents = hvpdim_GetExtents;
    r.measure = hvpdim_MeasuredValue;
    r.placeFirstOffset = hvpdim_PlaceFirstOffset;
    r.pickSegments = kLinearSegments;
    return r;
}

}  // namespace

const DimKindRoutines& dim_KindRoutines(uint8_t kind) {
    static const DimKindRoutines empty;
    static const DimKindRoutines linear = LinearRow();
    if (dim_IsLinearKind(kind))
        return linear;
    return empty;
}

bool dim_KindHasRoutines(uint8_t kind) {
    return &dim_KindRoutines(kind) != &dim_KindRoutines(0);
}
