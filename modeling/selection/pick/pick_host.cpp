// The default answers of the pick's interfaces (see pick_host.h).
#include "modeling/selection/pick/pick_host.h"

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/display/view/view.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/pick_result.h"

namespace {

PickHost g_defaultHost;
PickObjectChooser g_defaultChooser;
PickHost* g_host = nullptr;
PickObjectChooser* g_chooser = nullptr;

}  // namespace

Pt3D PickHost::EyePoint() const {
    if (gCurView == nullptr)
        return Pt3D{0.0, 0.0, 1e6};
    Pt3D eye, target;
    double nearDistance = 0.0, farDistance = 0.0;
    gCurView->GetEyeAndTarget(&eye, &target, &nearDistance, &farDistance, 0);
    return eye;
}

Pt3D PickHost::ViewNormal() const {
    return gCurView != nullptr ? gCurView->ViewNormal() : Pt3D{0.0, 0.0, 1.0};
}

Pt3D PickHost::WorldToView(const Pt3D& point) const {
    Pt3D p = point;
    if (gCurView != nullptr)
        gCurView->WorldToViewPoints(1, &p);
    return p;
}

int PickObjectChooser::Choose(PickResult* hits, int count, const PickRequest&, bool, const std::string&) {
    if (hits == nullptr || count <= 0)
        return -1;
    // A face answers any click over it, an edge, a curve or a point only a
    // click within the aperture of it: what lies that near the cursor is
    // what the user aimed at, an edge first, then a curve or point, and the
    // faces under it last.
    int curve = -1;
    for (int i = 0; i < count; ++i) {
        if (hits[i].entity == nullptr)
            continue;
        if (hits[i].kind == PICK_KIND_EDGE)
            return i;
        if (curve < 0 && hits[i].kind != PICK_KIND_FACE)
            curve = i;
    }
    return curve >= 0 ? curve : 0;
}

PickHost& pick_Host() {
    return g_host != nullptr ? *g_host : g_defaultHost;
}

void pick_SetHost(PickHost* host) {
    g_host = host;
}

PickObjectChooser& pick_Chooser() {
    return g_chooser != nullptr ? *g_chooser : g_defaultChooser;
}

void pick_SetChooser(PickObjectChooser* chooser) {
    g_chooser = chooser;
}
