// The pick request's type-filter edits (see pick_request.h).
#include "modeling/selection/pick_request.h"

#include "modeling/cad_entities/entity/flagdata.h"

namespace {

// The curve types that entry 1 of the type filter stands for.
constexpr int kCurveGroup[] = {ENT_POINT,  ENT_LINE,    ENT_CIRCLE, ENT_CONIC,
                               ENT_SPLINE, ENT_ELLIPSE, ENT_ACURVE, ENT_BSPL};

// Edits the per-type bytes of a request, treating entry 1 as a group switch that carries its value
// on to eight curve types. The link runs one way: clearing ENT_LINE alone leaves entry 1 set, so a
// reader must not infer the members from entry 1.
void SetEntry(PickRequest& request, int index, uint8_t value) {
    if (index < 0 || index >= PICK_TYPE_ENTRIES)
        return;
    request.typeFilter[static_cast<size_t>(index)] = value;
    if (index == 1) {
        for (int type : kCurveGroup)
            request.typeFilter[static_cast<size_t>(type)] = value;
    }
}

}  // namespace

bool PickRequest::AllTypesAllowed() const {
    for (uint8_t entry : typeFilter) {
        // One zero among the 41 entries is enough for false, entry 1 included.
        if (entry == 0)
            return false;
    }
    return true;
}

void SelectFilter::Set(PickRequest& request, int index, int mode) {
    switch (mode) {
        case SELFILTER_CLEAR_ALL:
            request.typeFilter.fill(0);
            break;
        case SELFILTER_SET:
            SetEntry(request, index, 1);
            break;
        case SELFILTER_CLEAR:
            SetEntry(request, index, 0);
            break;
        case SELFILTER_ONLY:
            // The wipe comes first, or it would erase the entry just set. With index 1, nine
            // entries end up non-zero.
            request.typeFilter.fill(0);
            SetEntry(request, index, 1);
            break;
        default:
            break;
    }
}
