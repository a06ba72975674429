// Which entities' kernel objects a write takes (see collect.h).
#include "modeling/acis/documents/collect.h"

#include "modeling/acis/curves/kernel_geometry.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "platform/kernel/bodies/body_attrs.h"
#include "platform/kernel/geometry/geom.h"

namespace {

// Null for a null entity and for one whose class does not hold a kernel body. The const is cast
// away just to reach the holder's queries; nothing may be changed through the result.
KernelBodyHolder* HolderOf(const EntData* entity) {
    return dynamic_cast<KernelBodyHolder*>(const_cast<EntData*>(entity));
}

// A body of one edge of a larger body, carrying the edge's id and attributes.
tvk::BodyPtr EdgeAlone(const tvk::Body& body, int edge) {
    const tvk::OpResult wire = tvk::geom::edgeWire(body, edge);
    if (!wire.ok())
        return nullptr;
    // The wire has a single edge, so the id and the attributes of the source edge go in at
    // position 0. No face ids are given.
    tvk::BodyPtr alone = wire.body->withIds({}, {body.edgeId(edge)});
    tvk::Attributes attrs;
    attrs.edges.push_back(tvk::edgeAttrs(body, edge));
    return alone->withAttributes(std::move(attrs));
}

// What one walk through a group carries across the void pointer of the link callback. The visited
// set is shared by all nesting levels, so a member found in two nested groups is collected once.
struct GroupWalk {
    KernelWriteList* list;
    bool rebuild;
    std::unordered_set<const EntData*> visited;
};

void CollectMembers(EntData* group, GroupWalk& walk);

int CollectMember(EntData* member, void* argument) {
    auto& walk = *static_cast<GroupWalk*>(argument);
    // The member is marked before it is descended into, which ends the walk when groups contain
    // each other in a circle.
    if (member == nullptr || !walk.visited.insert(member).second)
        return 1;
    // A nested group goes on with the same walk. Through GEI_CollectEntity it would start a fresh
    // visited set, and a circle of groups would never end.
    if (member->Type() == ENT_GROUP)
        CollectMembers(member, walk);
    else
        GEI_CollectEntity(member, walk.list, walk.rebuild);
    return 1;
}

void CollectMembers(EntData* group, GroupWalk& walk) {
    link_ForEachParent(group, LINK_GROUP, CollectMember, &walk);
}

}  // namespace

bool GEI_SaveFilterMatches(const EntData* entity, int16_t criterion) {
    if (entity == nullptr)
        return false;
    const FlagData& f = entity->Flags();
    switch (criterion) {
        case GEI_SAVE_SELECTED_LIVE:
            return f.selected != 0 && f.deleteState == ENT_LIVE;
        case GEI_SAVE_VISIBLE:
            return entity->IsVisible();
        case GEI_SAVE_NOT_HIDDEN:
            // Looks at the hidden byte alone, so a deleted entity can pass. A caller that wants
            // live entities tests for that itself.
            return f.hiddenState == 0;
        default:
            return true;
    }
}

bool GEI_CarriesBody(const EntData* entity) {
    const KernelBodyHolder* holder = HolderOf(entity);
    // Also catches a null entity, whose cast gives null, before its type is asked for.
    if (holder == nullptr)
        return false;
    switch (entity->Type()) {
        case ENT_SOLID:
        case ENT_ASURF:
            return true;
        case ENT_ACURVE:
            return !holder->BorrowsKernelObject();
        case ENT_GENERIC: {
            // The type of a generic entity says nothing about its body, so the kind its holder
            // reports decides.
            const int32_t kind = holder->KernelKind();
            return kind == ENT_SOLID || kind == ENT_ASURF || kind == ENT_ACURVE;
        }
        default:
            return false;
    }
}

bool KernelWriteList::Add(EntData* entity, const KernelObject& object) {
    if (!object || sources_.count(object.body.get()) != 0)
        return false;
    sources_.insert(object.body.get());
    KernelObject coloured = KernelObject::OfBody(object.body);
    GEI_PushColor(entity, &coloured);
    bodies_.push_back(coloured.body);
    // Tags and bodies run in step: position i of one belongs to position i of the other.
    tags_.push_back(entity != nullptr ? entity->GetId() : tvk::kNoId);
    return true;
}

bool KernelWriteList::AddBody(const tvk::BodyPtr& body, tvk::Id tag) {
    if (!body || !sources_.insert(body.get()).second)
        return false;
    bodies_.push_back(body);
    tags_.push_back(tag);
    return true;
}

// The pointers are borrowed: they hold only while the list lives and Replace does not release the
// body behind them.
std::vector<const tvk::Body*> KernelWriteList::Pointers() const {
    std::vector<const tvk::Body*> out;
    out.reserve(bodies_.size());
    for (const tvk::BodyPtr& b : bodies_)
        out.push_back(b.get());
    return out;
}

void GEI_EnsureBuilt(EntData* entity) {
    if (entity != nullptr && entity->Type() == ENT_SOLID && !GEI_GetBody(entity))
        link_Services().feat_EnsureBody(*entity);
}

void GEI_CollectBody(EntData* entity, KernelWriteList* list) {
    if (list == nullptr)
        return;
    GEI_EnsureBuilt(entity);
    const KernelObject object = GEI_GetBody(entity);
    if (object)
        list->Add(entity, KernelObject::OfBody(object.body));
}

void GEI_CollectCurve(EntData* entity, KernelWriteList* list, bool rebuildCurveWires) {
    if (list == nullptr || entity == nullptr)
        return;
    if (rebuildCurveWires) {
        tvk::BodyPtr wire;
        // A wire that cannot be made leaves the curve out; its own object is not taken instead.
        if (GEI_MakeWireBody(entity, &wire) == 1 && wire)
            list->Add(entity, KernelObject::OfBody(wire));
        return;
    }
    const KernelObject object = GEI_GetBody(entity);
    if (!object)
        return;
    const tvk::Body& body = *object.body;
    // An edge of a larger body goes alone; the curve's own one-edge wire goes as it is.
    if (object.kind == tvk::TopoKind::edge && !(body.edgeCount() == 1 && body.faceCount() == 0)) {
        // Edge 3 of a box (12 edges, 6 faces) comes here, while a wire with 1 edge and no face is
        // added whole below. If the edge cannot be extracted, nothing is added.
        if (tvk::BodyPtr alone = EdgeAlone(body, object.index))
            list->Add(entity, KernelObject::OfBody(alone));
        return;
    }
    list->Add(entity, KernelObject::OfBody(object.body));
}

void GEI_CollectGroup(EntData* group, KernelWriteList* list, bool rebuildCurveWires) {
    if (group == nullptr || list == nullptr)
        return;
    // The group itself counts as visited, so a nested group that leads back to it does not walk it
    // again.
    GroupWalk walk{list, rebuildCurveWires, {group}};
    CollectMembers(group, walk);
}

void GEI_CollectEntity(EntData* entity, KernelWriteList* list, bool rebuildCurveWires) {
    // A null list is not tested here, since each collector called below tests it.
    if (entity == nullptr)
        return;
    switch (entity->Type()) {
        case ENT_SOLID:
        case ENT_ASURF:
            GEI_CollectBody(entity, list);
            break;
        case ENT_ACURVE:
            GEI_CollectCurve(entity, list, rebuildCurveWires);
            break;
        case ENT_GROUP:
            GEI_CollectGroup(entity, list, rebuildCurveWires);
            break;
        default:
            break;
    }
}
