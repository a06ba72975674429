// The rules every surface page shares (see surface_page.h).
#include "modeling/dialogs/properties/surface/surface_page.h"

#include <algorithm>

#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/dialogs/properties/entedit_dimension.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/undo/hook/undo_types.h"

namespace {

// Helpers carry a value from the selected objects to a control and back. The offer functions
// filter what a page accepts, the gather functions merge the objects' values, and the read
// functions tell whether the user changed the result. SurfPage_WriteEach then applies the page's
// own write to the live objects. A SurfPageSwitch keeps its state between these steps, so Gather,
// Show and Read must run in that order.
constexpr uint8_t kSurfaceType = 15;

}  // namespace

// Values are compared with the first object's, and varies stays set once a difference is found: 1,
// 0, 1 ends with value 1 and varies 1.
void SurfPageSwitch::Gather(int16_t v, bool first) {
    if (first) {
        value = v;
        varies = 0;
    } else if (v != value) {
        varies = 1;
    }
}

void SurfPageSwitch::Show(kelCheckBtnControl* box, bool checked) {
    if (box == nullptr)
        return;
    if (varies != 0) {
        box->SetIndeterminate();
        // With -1 here, Read takes either a checked or a clear box as a change, since neither
        // equals the value.
        value = -1;
        return;
    }
    box->SetCheck(checked ? 1 : 0);
}

// The new state is stored in value, so a second Read of the same box reports no change. From value
// 1, a clear box gives value 0 and true; an indeterminate box matches neither test and keep stays
// 1.
bool SurfPageSwitch::Read(const kelCheckBtnControl* box) {
    keep = 1;
    if (box == nullptr)
        return false;
    if (box->IsChecked() && value != 1) {
        value = 1;
        keep = 0;
    } else if (box->IsUnchecked() && value != 0) {
        value = 0;
        keep = 0;
    }
    return keep == 0;
}

// The event is matched by its code alone, so the caller must first check that the control id is
// this box's.
bool SurfPage_ClickThreeState(kelCheckBtnControl* box, kelEvent* event) {
    if (box == nullptr || event == nullptr || event->code != KEL_CHECK_CLICKED)
        return false;
    if (box->IsIndeterminate())
        box->Uncheck();
    event->result = 1;
    return true;
}

EntData* SurfPage_Offered(kelEntEditCtlPage* page, EntData* object, uint8_t type,
                          std::initializer_list<uint8_t> subtypes) {
    // Neither case calls Refuse: a null object leaves the page accepting.
    if (object == nullptr || !page->IsAccepting())
        return nullptr;
    const bool ofKind = object->Type() == type &&
                        std::find(subtypes.begin(), subtypes.end(), object->IsSubType()) != subtypes.end();
    if (!ofKind) {
        page->Refuse();
        return nullptr;
    }
    return object;
}

ASurfClass* SurfPage_OfferedSurface(kelEntEditCtlPage* page, EntData* object,
                                    std::initializer_list<uint8_t> subtypes) {
    EntData* offered = SurfPage_Offered(page, object, kSurfaceType, subtypes);
    ASurfClass* surface = asurf_Of(offered);
    // An object of the right type and subtype but without surface data makes the page drop out
    // too.
    if (offered != nullptr && surface == nullptr)
        page->Refuse();
    return surface;
}

kelEditControl* SurfPage_AddField(kelEntEditCtlPage* page, const SolidPageField& f, int32_t labelControl) {
    DimPage_AddLabel(page, f.labelText, kelRect(f.labelLeft, f.labelTop, f.labelRight, f.labelBottom),
                     labelControl);
    auto* edit =
        new kelEditControl(page->OwnerDialog(), f.id, 0, "", kelRect(f.left, f.top, f.right, f.bottom));
    page->AddControl(edit, false);
    return edit;
}

kelFloatControl* SurfPage_AddNumber(kelEntEditCtlPage* page, const SolidPageField& f) {
    DimPage_AddLabel(page, f.labelText, kelRect(f.labelLeft, f.labelTop, f.labelRight, f.labelBottom));
    return DimPage_AddNumber(page, f.id, kelRect(f.left, f.top, f.right, f.bottom));
}

void SurfPage_BindTriple(kelEntEditCtlPage* page, MixedValue* mv, int16_t mode, int32_t firstId) {
    MixedValue_Init(mv, mode);
    mv->xControl = page->FindControl(firstId);
    mv->yControl = page->FindControl(firstId + 1);
    mv->zControl = page->FindControl(firstId + 2);
}

void SurfPage_GatherNumber(kelFloatControl* field, double value, bool first) {
    if (field == nullptr)
        return;
    if (first)
        field->SetValue(value);
    else
        field->AddValue(value);
}

bool SurfPage_ReadNumber(const kelFloatControl* field, double* value) {
    *value = 0.0;
    return field != nullptr && field->GetChangedValue(value);
}

int SurfPage_WriteEach(kelEntEditCtlPage* page, const std::function<bool(EntData&)>& write) {
    int marked = 0;
    for (EntData* object : page->LiveObjects()) {
        // The record must precede the write to hold the old values, and it is taken even when
        // write answers false. Callers therefore return early when nothing changed.
        object->Undo(UNDO_MISC_DATA, 0);
        if (write(*object)) {
            link_Propagate(1, object);
            ++marked;
        }
    }
    return marked;
}
