// The input layer's services and their defaults (see input_services.h).
#include "modeling/input/input_services.h"

#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/display/view/view.h"

namespace {

InputServices gDefault;
InputServices* gServices = nullptr;

}  // namespace

InputServices& input_Services() {
    return gServices ? *gServices : gDefault;
}

// The pointer is kept as given, so the installed object must outlive its use.
void input_SetServices(InputServices* services) {
    gServices = services;
}

Pt3D input_PointerToModel(int16_t h, int16_t v) {
    if (gCurView == nullptr)
        return Pt3D(h, v, 0.0);
    // The order matters: the pixel becomes a world point first, and only that is handed to the
    // plane.
    Pt3D p = gCurView->ScreenToWorld(h, v);
    return ActivePlane != nullptr ? ActivePlane->WorldToPlane(p) : p;
}

// Button and key play no part in the default.
void InputServices::Track(int16_t h, int16_t v, int16_t, uint8_t) {
    SetCursorPoint(input_PointerToModel(h, v));
}

ViewClass* InputServices::BeginViewChange() {
    return gCurView;
}
