// Collecting and building groups (see group_members.h).
#include "modeling/cad_entities/groups/group_members.h"

#include <algorithm>
#include <new>
#include <vector>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curveutils/curve_chains.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/groups/group.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/xform/xform_apply.h"

namespace {

bool IsGroup(const EntData* e) {
    return e != nullptr && e->Type() == ENT_GROUP;
}

// The members of any type-22 entity, in link order: its LINK_GROUP parents.
std::vector<EntData*> MembersOf(EntData* group) {
    std::vector<EntData*> out;
    for (LinkRecord* r = group->LinkHead(); r != nullptr; r = r->next) {
        if (r->type == LINK_GROUP && r->role == LINK_ROLE_CHILD && r->other != nullptr && r->other != group)
            out.push_back(r->other);
    }
    return out;
}

// `path` holds the groups being walked: a group that is already on it is a
// cycle and is skipped instead of walked for ever.
void Collect(EntData* group, kelList* list, bool recurse, kelList* owners, std::vector<EntData*>* path) {
    path->push_back(group);
    // The links are walked in place: collecting changes no link, and the
    // walk makes no list of its own for each group it enters.
    for (const LinkRecord* r = group->LinkHead(); r != nullptr; r = r->next) {
        EntData* member = r->other;
        if (r->type != LINK_GROUP || r->role != LINK_ROLE_CHILD || member == nullptr || member == group)
            continue;
        if (recurse && IsGroup(member)) {
            if (std::find(path->begin(), path->end(), member) == path->end())
                Collect(member, list, recurse, owners, path);
            continue;
        }
        list->Add(member);
        if (owners != nullptr)
            owners->Add(group);
    }
    path->pop_back();
}

}  // namespace

bool group_CollectMembers(EntData* group, kelList* list, int16_t recurse, kelList* owners) {
    if (!IsGroup(group) || list == nullptr)
        return false;
    std::vector<EntData*> path;
    Collect(group, list, recurse != 0, owners, &path);
    return list->GetCount() > 0;
}

EntData* group_CreateFromList(kelList* list) {
    auto* group = new (std::nothrow) GroupClass();
    if (group == nullptr)
        return nullptr;
    group->SetSubType(GROUP_SUBTYPE_LIVE);
    group->SetText("");
    if (list != nullptr) {
        for (int32_t i = 0; i < list->GetCount(); ++i)
            group->AddMember(static_cast<EntData*>(list->GetAt(i)));
    }
    group->Update();
    return group;
}

namespace {

// Sets the selection of the group's drawn-through members, to any depth;
// `path` ends a LINK_GROUP cycle.
void PropagateInto(EntData* group, uint8_t value, std::vector<EntData*>* path) {
    path->push_back(group);
    for (EntData* member : MembersOf(group)) {
        if (member->Flags().hiddenState != 0)
            member->Flags().selected = value;
        if (IsGroup(member) && std::find(path->begin(), path->end(), member) == path->end())
            PropagateInto(member, value, path);
    }
    path->pop_back();
}

// Calls test on every group the entity belongs to, walking up the LINK_GROUP
// links (each group once), until one answers true.
template <typename Test>
bool AnyOwningGroup(const EntData& entity, Test test) {
    std::vector<const EntData*> seen{&entity};
    std::vector<const EntData*> todo{&entity};
    while (!todo.empty()) {
        const EntData* e = todo.back();
        todo.pop_back();
        for (const LinkRecord* r = e->LinkHead(); r != nullptr; r = r->next) {
            if (r->type != LINK_GROUP || r->role != LINK_ROLE_PARENT || !IsGroup(r->other))
                continue;
            if (std::find(seen.begin(), seen.end(), r->other) != seen.end())
                continue;
            if (test(*r->other))
                return true;
            seen.push_back(r->other);
            todo.push_back(r->other);
        }
    }
    return false;
}

}  // namespace

void group_PropagateSelection(int16_t onlySelected, int16_t value) {
    if (ModelList == nullptr)
        return;
    const auto byte = static_cast<uint8_t>(value & 0xFF);
    for (EntListElement* el = ModelList->GetHead(); el != nullptr; el = EntListClass::Next(el)) {
        EntData* e = el->GetEntity();
        if (!IsGroup(e) || (onlySelected != 0 && e->Flags().selected == 0))
            continue;
        std::vector<EntData*> path;
        PropagateInto(e, byte, &path);
    }
}

bool group_InSelectedGroup(const EntData& entity) {
    return AnyOwningGroup(entity, [](const EntData& g) {
        return g.Flags().deleteState == ENT_LIVE && g.Flags().selected != 0;
    });
}

bool group_LockedByGroup(const EntData& entity) {
    return AnyOwningGroup(entity, [](const EntData& g) { return g.Flags().pickLock != 0; });
}

namespace {

// The group's record naming the member, or null.
LinkRecord* GroupRecordTo(EntData* group, const EntData* member) {
    for (LinkRecord* r = group->LinkHead(); r != nullptr; r = r->next)
        if (r->type == LINK_GROUP && r->role == LINK_ROLE_CHILD && r->other == member)
            return r;
    return nullptr;
}

// The group's link to the member moves over to the replacement in place:
// the member's record goes, the group's record names the replacement, and
// the replacement gets the counterpart with the same id.
void MoveLink(EntData* group, EntData* member, EntData* replacement) {
    LinkRecord* onGroup = GroupRecordTo(group, member);
    if (onGroup == nullptr)
        return;
    for (LinkRecord* r = member->LinkHead(); r != nullptr; r = r->next) {
        if (r->type == LINK_GROUP && r->role == LINK_ROLE_PARENT && r->other == group) {
            link_RemoveRecord(member, r);
            break;
        }
    }
    onGroup->other = replacement;
    onGroup->otherId = replacement->GetId();
    link_AddRecordExact(replacement, group, LINK_GROUP, LINK_ROLE_PARENT, onGroup->state, onGroup->id, 0,
                        nullptr);
}

}  // namespace

void group_TransformMembers(EntData* group, const Matrix3D& matrix, int16_t flag) {
    if (!IsGroup(group))
        return;
    const std::vector<EntData*> members = MembersOf(group);
    for (std::size_t i = 0; i < members.size(); ++i) {
        EntData* member = members[i];
        EntData* replacement = nullptr;
        xform_ApplyToEntity(member, matrix, 0, flag, &replacement, nullptr);
        if (replacement != nullptr && replacement != member)
            MoveLink(group, member, replacement);
    }
    // Whatever took a member's place (here or through the link graph's
    // replacement of a curve) is drawn through the group as the member was.
    for (EntData* now : MembersOf(group)) {
        if (std::find(members.begin(), members.end(), now) != members.end())
            continue;
        now->Flags().ownerSubType = static_cast<int8_t>(group->IsSubType());
        now->Flags().hiddenState = GROUP_HIDE_MEMBER;
        now->Flags().selected = 0;
    }
    group->Update();
}

namespace {

std::vector<EntData*> LiveMembersOf(EntData* group) {
    std::vector<EntData*> out = MembersOf(group);
    out.erase(std::remove_if(out.begin(), out.end(),
                             [](const EntData* e) { return e->Flags().deleteState != ENT_LIVE; }),
              out.end());
    return out;
}

// path ends a LINK_GROUP cycle.
void SetWeight(EntData* group, float weight, std::vector<EntData*>* path) {
    path->push_back(group);
    group->Pen().SetWeight(weight);
    for (EntData* m : LiveMembersOf(group)) {
        if (IsGroup(m)) {
            if (std::find(path->begin(), path->end(), m) == path->end())
                SetWeight(m, weight, path);
        } else {
            m->Pen().SetWeight(m->Pen().GetWeight() * weight);
        }
    }
    path->pop_back();
}

}  // namespace

void group_SaveMemberHeaders(EntData* group) {
    if (!IsGroup(group))
        return;
    for (EntData* m : LiveMembersOf(group))
        m->Undo(UNDO_FLAGS, 0);
}

void group_SetPenWeight(EntData* group, float weight) {
    if (!IsGroup(group))
        return;
    std::vector<EntData*> path;
    SetWeight(group, weight, &path);
}

void group_SetLayer(EntData* group, int16_t layer) {
    if (!IsGroup(group))
        return;
    group->SetLayer(layer, group);
    for (EntData* m : LiveMembersOf(group))
        m->SetLayer(layer, m);
}

int16_t group_DeselectMembers(EntData* group) {
    if (!IsGroup(group))
        return 1;
    for (EntData* m : LiveMembersOf(group)) {
        m->Flags().selected = 0;
        m->DrawAs(0);
    }
    return 1;
}

bool group_ChainCurves(EntData* group, kelList* out) {
    if (!IsGroup(group) || out == nullptr)
        return false;
    kelList curves;
    for (EntData* m : LiveMembersOf(group))
        if (m->Category() == 1 || m->Type() == ENT_POINT)
            curves.Add(m);
    curve_SortChain(&curves, out, 1e-4, 0);
    return true;
}

int16_t group_DrawTextMembers(int16_t mode, EntData* group) {
    if (!IsGroup(group))
        return 1;
    const GroupClass* g = group_Of(group);
    const bool layersMatter = g != nullptr && g->MemberLayerFlag() != 0;
    for (EntData* m : LiveMembersOf(group)) {
        if (m->Type() != ENT_TEXT)
            continue;
        if (layersMatter && !ent_Services().LayerIsVisible(m->GetLayer()))
            continue;
        m->Draw(mode);
        m->Flags().redrawMark = 1;
        m->Flags().hiddenState = GROUP_HIDE_MEMBER;
    }
    return 1;
}
