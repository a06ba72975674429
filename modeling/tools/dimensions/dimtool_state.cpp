// The shared state of the dimension tools (see dimtool_state.h).
#include "modeling/tools/dimensions/dimtool_state.h"

#include <cmath>

#include "modeling/base/calc.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/input/input_cursor.h"
#include "modeling/tools/draw/draw_frame.h"

// Holds the picks, dimension references and text slot that the dimension tools share, and wraps
// text lookup, prompts and number reading for them. A DimRef keeps an address with an id; Get
// first asks dimtool_IsLive whether the address is still listed, and only then reads the entity to
// compare ids.
EntData* DimPickEntity1 = nullptr;
EntData* DimPickEntity2 = nullptr;
EntData* DimPickCurve1 = nullptr;
EntData* DimPickCurve2 = nullptr;
Pt3D DimPickPoint1;
Pt3D DimPickPoint2;
DimRef LastToolDim;
DimRef BaseOrdinate;
int16_t TextSlot = 1;

void dimtool_ClearPicks() {
    DimPickEntity1 = DimPickEntity2 = nullptr;
    DimPickCurve1 = DimPickCurve2 = nullptr;
}

bool dimtool_IsLive(const EntData* entity) {
    if (entity == nullptr || ModelList == nullptr)
        return false;
    // A linear walk, so the cost grows with the model. An entity still listed but flagged deleted
    // answers false.
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (e->GetEntity() == entity)
            return entity->Flags().deleteState == 0;
    return false;
}

void DimRef::Set(DimenClass* dimension) {
    entity_ = dimension;
    id_ = dimension != nullptr ? dimension->GetId() : 0;
}

DimenClass* DimRef::Get() {
    // The address alone could be a new entity's after the old one was freed:
    // the id must match too.
    if (entity_ == nullptr || !dimtool_IsLive(entity_) || entity_->GetId() != id_) {
        // After a failed lookup the reference stays empty until the next Set, even if the
        // dimension is restored later.
        entity_ = nullptr;
        id_ = 0;
        return nullptr;
    }
    return dim_Of(entity_);
}

std::string dimtool_Text(uint32_t id) {
    return IString_Text(id);
}

void dimtool_Status(int16_t kind, uint32_t id) {
    drawtool_Status(kind, id);
}

void dimtool_Prompt(int16_t cursor, uint32_t id) {
    win_SetCursorShape(cursor);
    drawtool_Status(1, id);
}

bool dimtool_ReadNumber(const std::string& text, double* value) {
    if (value == nullptr || text.empty())
        return false;
    // Evaluated into a local, so a caller can preload value with the old number and keep it on
    // failure.
    double v = 0.0;
    const char* end = nullptr;
    if (calc_Evaluate(text.c_str(), &end, &v, false) == 0 || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}
