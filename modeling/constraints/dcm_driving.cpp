// Driving and reference dimensions of sketches (see dcm_driving.h).
#include "modeling/constraints/dcm_driving.h"

#include "modeling/cad_entities/dimensions/dim_style.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/constraints/dcm_equation.h"
#include "modeling/constraints/dcm_equations.h"
#include "modeling/undo/hook/undo_types.h"

namespace {

DimenClass* AsDimension(EntData* e) {
    return dynamic_cast<DimenClass*>(e);
}

void RecordForUndo(DimenClass* d) {
    link_RecordUndo(d, UNDO_MISC_DATA, 0);
    link_RecordUndo(d, UNDO_FLAGS, 0);
}

void MarkEquation(DimenClass* d, bool driving) {
    char name[DCM_NAME_FIELD + 1] = {};
    d->GetName(name, static_cast<int>(sizeof name));
    if (name[0] == '\0')
        return;
    if (DCMEquation* eq = equation_FindByName(name, 0))
        eq->notDriving = driving ? 0 : 1;
}

}  // namespace

bool sketch_IsDrivingDimension(const EntData* dimension) {
    const auto* d = dynamic_cast<const DimenClass*>(dimension);
    return d != nullptr && (d->Style.DimFlags & DIMFLAG_TYPED_VALUE) != 0;
}

void sketch_MakeDimensionDriving(EntData* dimension) {
    DimenClass* d = AsDimension(dimension);
    if (d == nullptr || sketch_IsDrivingDimension(d))
        return;
    RecordForUndo(d);
    // With the flag clear the driving value is the measured one.
    const double measured = d->GetDrivingValue(nullptr, false);
    char text[64];
    dcm_FormatDimensionValue(measured, d->Kind() == 'S', text, sizeof text);
    d->SetText(text);
    d->Style.DimFlags |= DIMFLAG_TYPED_VALUE;
    d->SetColorRGB(0, 0, 255);
    MarkEquation(d, true);
    d->Update();
}

void sketch_MakeDimensionReference(EntData* dimension) {
    DimenClass* d = AsDimension(dimension);
    if (d == nullptr)
        return;
    RecordForUndo(d);
    d->SetText("(#)");
    d->Style.DimFlags &= static_cast<uint16_t>(~DIMFLAG_TYPED_VALUE);
    d->SetColorRGB(0, 0, 0);
    MarkEquation(d, false);
    d->Update();
}
