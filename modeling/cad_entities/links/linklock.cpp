// Locked curves (see linklock.h).
#include "modeling/cad_entities/links/linklock.h"

#include <string>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entutils.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/ports/message_port.h"

namespace {

constexpr uint32_t kTextDriven = 885;
constexpr uint32_t kTextHowToFree = 886;
constexpr uint32_t kTextCaption = 4479;
constexpr uint8_t kAnyLink = 255;

// Stops at the first parent and keeps it.
int TakeFirst(EntData* other, void* argument) {
    *static_cast<EntData**>(argument) = other;
    return 0;
}

// Stays null when link_ForEachParent visits nobody; that walk passes over records without a
// partner and records naming the entity itself.
EntData* FirstParent(EntData* entity, uint8_t type) {
    EntData* parent = nullptr;
    link_ForEachParent(entity, type, TakeFirst, &parent);
    return parent;
}

std::string Text(uint32_t id) {
    return IString_Text(id);
}

}  // namespace

bool Ent_IsLockedCurve(EntData* entity, bool showMessage) {
    if (entity == nullptr || !ent_IsCurveOrPolygon(entity))
        return false;
    // This test must come before the general one: the view-dependence parent is a parent of any
    // kind too, so the curve would otherwise count as locked by it.
    if (entity->Flags().ownerViewId != 0 && FirstParent(entity, LINK_AUXVIEW_VIEWDEPEND) != nullptr)
        return false;
    // The first parent in list order decides alone: when it is deleted the curve is free, whatever
    // parents follow it.
    EntData* parent = FirstParent(entity, kAnyLink);
    if (parent == nullptr || parent->Flags().DeleteState() != ENT_LIVE)
        return false;
    if (showMessage)
        message_Port().MessageBox(1, Text(kTextDriven) + "\n" + Text(kTextHowToFree), Text(kTextCaption));
    return true;
}
