// The installable services of the link code and their defaults (see linkservices.h).
#include "modeling/cad_entities/links/linkservices.h"

#include <unordered_set>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/math/matrix3d.h"
#include "modeling/ports/message_port.h"
#include "modeling/ports/solid_port.h"
#include "modeling/ports/status_port.h"
#include "modeling/undo/hook/undo.h"

namespace {
LinkServices g_defaultServices;
LinkServices* g_services = nullptr;

bool IsSolid(const EntData* e) {
    return e != nullptr && e->Type() == ENT_SOLID;
}
}  // namespace

LinkServices& link_Services() {
    return g_services != nullptr ? *g_services : g_defaultServices;
}

void link_SetServices(LinkServices* services) {
    g_services = services;
}

LinkServicesScope::LinkServicesScope(LinkServices* services) : previous_(g_services) {
    g_services = services;
}

LinkServicesScope::~LinkServicesScope() {
    g_services = previous_;
}

std::string LinkServices::GetText(int textId) {
    if (textId <= 0)
        return std::string();
    const char* text = IString_GetString(static_cast<uint32_t>(textId));
    std::string result = text != nullptr ? text : "";
    IString_ReleaseString(static_cast<uint32_t>(textId));
    return result;
}

void LinkServices::SaveLinks(EntData& entity) {
    undo_SaveLinks(&entity);
}

void LinkServices::ClearUndo() {
    undo_ClearHistory();
}

int16_t link_RecordUndo(EntData* entity, int32_t type, int32_t value) {
    if (entity == nullptr)
        return 0;
    const int16_t recorded = entity->Undo(type, value);
    return recorded != 0 ? recorded : undo_RecordEntity(entity, type, value);
}

bool LinkServices::SketchIsActive() {
    return globals != nullptr && globals->SketchMode != 0;
}

bool LinkServices::SketchSolveActive() {
    link_RegenerateSketchMarked();
    return true;
}

void link_ShowStatus(int textId) {
    status_Port().ui_ShowStatus(1, 0, link_Services().GetText(textId).c_str());
}

void link_ShowMessage(int textId, int titleId) {
    LinkServices& s = link_Services();
    message_Port().MessageBox(1, s.GetText(textId), s.GetText(titleId));
}

bool link_AskYesNo(int textId1, int textId2, int titleId) {
    LinkServices& s = link_Services();
    return message_Port().MessageBox(2, s.GetText(textId1) + "\n" + s.GetText(textId2), s.GetText(titleId)) !=
           0;
}

// The first solid of the chain: the first live history parent that is a
// solid, again and again. A chain that loops back ends where it started over.
EntData* LinkServices::Solid_FindTopSolid(EntData* entity) {
    if (!IsSolid(entity))
        return entity;
    std::unordered_set<const EntData*> seen{entity};
    EntData* current = entity;
    for (;;) {
        EntData* next = nullptr;
        for (LinkRecord* r = current->LinkHead(); r != nullptr; r = r->next) {
            if (r->role == LINK_ROLE_CHILD && r->state == LINK_STATE_HISTORY && IsSolid(r->other) &&
                r->other->Flags().deleteState == ENT_LIVE) {
                next = r->other;
                break;
            }
        }
        if (next == nullptr || !seen.insert(next).second)
            return current;
        current = next;
    }
}

// The last solid along feature children: the first history child, or through
// a live split solid its first split piece. Deleted and hidden solids stop the
// walk unless allowed.
EntData* LinkServices::Solid_FindFeatureOwner(EntData* solid, bool allowDeleted, bool allowHidden) {
    if (!IsSolid(solid))
        return solid;
    std::unordered_set<const EntData*> seen{solid};
    EntData* current = solid;
    for (;;) {
        EntData* next = nullptr;
        EntData* split = nullptr;
        if (link_FindChild(current->LinkHead(), LINK_SOLID_SPLIT, 1, &split) && IsSolid(split) &&
            split->Flags().deleteState == ENT_LIVE && split->IsSubType(SOLID_SPLIT)) {
            link_FindChild(split->LinkHead(), LINK_SOLID_SPLIT, 1, &next);
        } else {
            for (LinkRecord* r = current->LinkHead(); r != nullptr; r = r->next) {
                if (r->role == LINK_ROLE_PARENT && r->state == LINK_STATE_HISTORY && r->other != nullptr) {
                    next = r->other;
                    break;
                }
            }
        }
        if (!IsSolid(next) || !seen.insert(next).second)
            return current;
        if (!allowDeleted && next->Flags().deleteState != ENT_LIVE)
            return current;
        if (!allowHidden && next->Flags().hiddenState != 0)
            return current;
        current = next;
    }
}

EntData* LinkServices::Solid_GetRootSolid(EntData* solid, bool create, bool* created) {
    if (created != nullptr)
        *created = false;
    if (!IsSolid(solid))
        return nullptr;
    if (solid->IsSubType(SOLID_HISTORY_HOLDER) || solid->IsSubType(SOLID_SKETCH))
        return solid;
    // The holder is linked to the chain's first solid by LINK_SOLID_HISTORY,
    // as its parent; a holder linked the other way round is accepted too.
    EntData* first = Solid_FindTopSolid(solid);
    for (EntData* e : {first, solid}) {
        for (LinkRecord* r = e->LinkHead(); r != nullptr; r = r->next) {
            if (r->type == LINK_SOLID_HISTORY && IsSolid(r->other) &&
                r->other->IsSubType(SOLID_HISTORY_HOLDER) && r->other->Flags().deleteState == ENT_LIVE)
                return r->other;
        }
    }
    EntData* root = nullptr;
    if (!create || ModelList == nullptr)
        return nullptr;
    root = solid_Port().Solid_MakeHistoryHolder();
    if (root == nullptr)
        return nullptr;
    if (!ModelList->Append(root)) {
        delete root;
        return nullptr;
    }
    // Recorded so that undoing the command removes the holder and gives both
    // lists back without the new link: the holder as a new entity, then both
    // lists before the link is made.
    link_RecordUndo(root, UNDO_REMOVE, 0);
    SaveLinks(*first);
    SaveLinks(*root);
    link_Add(root, first, LINK_SOLID_HISTORY, 0, LINK_STATE_NORMAL);
    if (created != nullptr)
        *created = true;
    return root;
}

EntData* LinkServices::Solid_Copy(const EntData& solid) {
    EntData* copy = solid.Clone(Matrix3D());
    if (copy != nullptr)
        copy->SetSubType(solid.IsSubType());
    return copy;
}

bool LinkServices::IsCurve(const EntData& entity) {
    return entity.Category() == 1 || entity.Type() == ENT_POINT;
}
