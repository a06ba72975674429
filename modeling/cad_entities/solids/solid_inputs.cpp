// How the solid builders read their inputs (see solid_inputs.h).
#include "modeling/cad_entities/solids/solid_inputs.h"

#include <unordered_set>

#include "modeling/cad_entities/curveutils/curve_chains.h"
#include "modeling/cad_entities/curveutils/curveutils_services.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_build_services.h"
#include "modeling/cad_entities/solids/solid_ops.h"

namespace {

// A group that contains itself, directly or through its members, is walked once.
using Seen = std::unordered_set<const EntData*>;

// Counts the additions the list accepted, not the members met. The seen set is shared by the whole
// descent, so a group reachable through two member groups contributes once and its second visit
// returns 0.
int32_t AddGroupSolids(EntData* group, kelList* list, bool recurse, Seen* seen) {
    if (!seen->insert(group).second)
        return 0;
    int32_t added = 0;
    for (EntData* member : Solid_Parents(group, LINK_GROUP)) {
        if (solid_IsGroup(member)) {
            if (recurse)
                added += AddGroupSolids(member, list, recurse, seen);
        } else if (member->Type() == ENT_SOLID || member->Type() == ENT_ASURF) {
            if (list->Add(member))
                ++added;
        }
    }
    return added;
}

bool AddGroupMembers(EntData* group, kelList* list, Seen* seen) {
    if (!seen->insert(group).second)
        return false;
    bool any = false;
    for (EntData* member : Solid_Parents(group, LINK_GROUP)) {
        if (solid_IsGroup(member))
            any = AddGroupMembers(member, list, seen) || any;
        else
            any = list->Add(member) || any;
    }
    return any;
}

}  // namespace

EntData* Solid_Parent(EntData* solid, uint8_t type, int n) {
    EntData* parent = nullptr;
    if (solid == nullptr || !link_FindParent(solid->LinkHead(), type, n, &parent))
        return nullptr;
    return parent;
}

std::vector<EntData*> Solid_Parents(EntData* solid, uint8_t type, int from) {
    std::vector<EntData*> out;
    if (solid == nullptr)
        return out;
    int n = 0;
    for (LinkRecord* r = solid->LinkHead(); r != nullptr; r = r->next) {
        if (r->role != LINK_ROLE_CHILD || r->type != type)
            continue;
        // The number is advanced before the entity is tested, so a record without an entity still
        // uses up its index, as in Solid_Parent. With records A, (none), B and from = 2, the empty
        // record is #2 and the result is just B.
        if (++n >= from && r->other != nullptr)
            out.push_back(r->other);
    }
    return out;
}

// Null answers false here and in the two tests below, so a lookup result can be passed straight
// in.
bool solid_IsGroup(const EntData* entity) {
    return entity != nullptr && entity->Type() == ENT_GROUP;
}

bool solid_IsSketch(const EntData* entity) {
    return entity != nullptr && entity->Type() == ENT_SOLID && entity->IsSubType() == solidsub::sketch;
}

bool solid_IsText(const EntData* entity) {
    return entity != nullptr && entity->Type() == ENT_TEXT;
}

int32_t Solid_CollectGroupSolids(kelList* list, EntData* group, bool recurse) {
    if (list == nullptr || !solid_IsGroup(group))
        return 0;
    // The set lives for one call: a group passed in two separate calls is walked both times.
    Seen seen;
    return AddGroupSolids(group, list, recurse, &seen);
}

void Solid_AppendGroupSolids(EntData* group, kelList* list) {
    Solid_CollectGroupSolids(list, group, true);
}

bool Solid_CollectGroupMembers(EntData* group, kelList* list) {
    if (list == nullptr || !solid_IsGroup(group))
        return false;
    Seen seen;
    return AddGroupMembers(group, list, &seen);
}

void Solid_AddSolidInput(EntData* input, kelList* list) {
    if (input == nullptr)
        return;
    if (solid_IsGroup(input))
        Solid_AppendGroupSolids(input, list);
    else
        list->Add(input);
}

void Solid_AddCurveInput(EntData* input, kelList* list) {
    if (input == nullptr)
        return;
    if (solid_IsGroup(input)) {
        // The members are gathered in a list of their own first, because a sketch among them must
        // be replaced by its curves before anything reaches the caller's list.
        kelList members;
        Solid_CollectGroupMembers(input, &members);
        for (int32_t i = 0; i < members.GetCount(); ++i) {
            auto* member = static_cast<EntData*>(members.GetAt(i));
            if (solid_IsSketch(member))
                Solid_CollectSketchCurves(solid_Of(member), list);
            else
                list->Add(member);
        }
    } else if (solid_IsSketch(input)) {
        Solid_CollectSketchCurves(solid_Of(input), list);
    } else {
        list->Add(input);
    }
}

void Solid_CollectSketchCurves(SolidClass* sketch, kelList* list) {
    if (sketch == nullptr || list == nullptr)
        return;
    kelList curves;
    for (EntData* e : Solid_Parents(sketch, LINK_SKETCH)) {
        // No null test is needed, since Solid_Parents leaves out records without an entity.
        const FlagData& f = e->Flags();
        if (e->Category() != 1 || f.deleteState != ENT_LIVE || f.shown == 0 || f.hiddenState != 0)
            continue;
        if (e->GetLayer() == sketch->data.S4)
            continue;
        curves.Add(e);
    }
    // The final 1 keeps the connected run only: with the tolerance of 1e-4, a gap of 0.001 between
    // two curve ends breaks the chain, and a gap of 0.00005 does not.
    curve_SortChain(&curves, list, SOLID_CHAIN_TOLERANCE, 1);
}

void Solid_SortChain(kelList* in, kelList* out, bool connectedOnly, bool orient) {
    curve_SortChain(in, out, SOLID_CHAIN_TOLERANCE, connectedOnly ? 1 : 0);
    // Turning works on the sorted list, so it has to follow the sort.
    if (orient)
        curve_OrientChain(out, SOLID_CHAIN_TOLERANCE);
}

// The list must own its entities and hold each one once, as a duplicate would be deleted twice.
// Emptying it afterwards leaves no dangling pointers behind.
void Solid_DeleteListEntities(kelList* list) {
    if (list == nullptr)
        return;
    for (int32_t i = 0; i < list->GetCount(); ++i)
        delete static_cast<EntData*>(list->GetAt(i));
    list->RemoveAll();
}

SolidTextProfile::SolidTextProfile(EntData& text, EntData* solid) {
    // On this early exit any curves already collected stay in curves_, and the destructor deletes
    // them.
    if (!solid_BuildServices().TextOutlineCurves(text, &curves_, nullptr) || curves_.GetCount() == 0)
        return;
    ProfileSurface* surface = curveutil_Services().NewSurface();
    if (surface == nullptr)
        return;
    surface_ = &surface->Entity();
    // A result of 0 means the cover failed. The surface is then deleted and the pointer cleared,
    // so Surface() answers null and the destructor's delete does nothing.
    if (SOLID_OP(ACIS_CoverCurves, solid, &curves_, surface_) == 0) {
        delete surface_;
        surface_ = nullptr;
    }
}

// A pointer obtained from Surface() ends here, so the profile object must outlive every use of it.
SolidTextProfile::~SolidTextProfile() {
    delete surface_;
    Solid_DeleteListEntities(&curves_);
}
