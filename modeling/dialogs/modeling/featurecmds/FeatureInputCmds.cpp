// The feature input commands of the Feature Tree (see FeatureInputCmds.h).
#include "modeling/dialogs/modeling/featurecmds/FeatureInputCmds.h"

#include <algorithm>
#include <array>

#include "modeling/acis/queries/body_query.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/calc.h"
#include "modeling/base/kellist.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/features/feature_chain.h"
#include "modeling/cad_entities/links/linkedit.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/symbols/symbol.h"
#include "modeling/clipboard/clip_copy.h"
#include "modeling/dialogs/modeling/featurecmds/FeatureCmdSteps.h"
#include "modeling/dialogs/modeling/featurecmds/FeatureCmdTexts.h"
#include "modeling/dialogs/modeling/featuretree/DEObjectsCtlPg.h"
#include "modeling/dialogs/modeling/featuretree/FeatureTreeSelect.h"
#include "modeling/editbar/editbar.h"
#include "modeling/ports/status_port.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/solids/solid_input.h"
#include "modeling/tools/symbols/symtool.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/undo/hook/undo_types.h"

namespace {

// A placement of a hole is a parent linked with this type. Collecting, adding, replacing and
// moving placements all use it, so they agree on which parents count.
constexpr uint8_t kHoleLink = LINK_FEATURE_POINT;
// These three are compared with IsSubType(). kSlot is also the upper end of the range that IsHole
// accepts, so a slot goes through the same commands as the other holes.
constexpr uint8_t kNet = 251;
constexpr uint8_t kSkin = 13;
constexpr uint8_t kSlot = 215;
// Pick filter entries: the curve group, groups and polygons.
constexpr int kCurveEntry = 1;
constexpr int kGroupEntry = 22;
constexpr int kPolygonEntry = 7;

// The hole whose move is in progress: set by FeatureTree_FillEditBarFromHole and cleared at the
// end of FeatureTree_MoveHole. While it is null the edit bar's callback does nothing.
EntData* g_movedHole = nullptr;

// Accepts null and answers false for it. Both ends of the range count: 212 and 215 are holes, 211
// and 216 are not.
bool IsHole(const EntData* e) {
    return e != nullptr && e->Type() == ENT_SOLID && e->IsSubType() >= 212 && e->IsSubType() <= 215;
}

// A record with the child role in an entity's list names a parent of that entity, so this searches
// the dependent's own list. LINK_ALL matches a record of whatever type. The result points into
// that list and must not be used once the record is unlinked.
LinkRecord* ParentRecord(EntData* dependent, const EntData* parent, uint8_t type) {
    for (LinkRecord* r = dependent != nullptr ? dependent->LinkHead() : nullptr; r != nullptr; r = r->next)
        if (r->other == parent && r->role == LINK_ROLE_CHILD && (type == LINK_ALL || r->type == type))
            return r;
    return nullptr;
}

// Null when the entity is null or has no dependent of the type. Where several dependents share the
// type, only the first found is given.
EntData* FirstDependent(EntData* e, uint8_t type) {
    EntData* child = nullptr;
    link_FindChild(e != nullptr ? e->LinkHead() : nullptr, type, 1, &child);
    return child;
}

// Both ends of a link hold a record of it, so an edit of a link saves the parent and the dependent
// alike. The step must already be open.
void SaveLinks(EntData* e) {
    if (e != nullptr)
        link_Services().SaveLinks(*e);
}

// What a change of the entity's inputs rebuilds, recorded before the change:
// the entity and, for a solid, its chain after it with the chain's holder.
void RecordRebuilt(EntData* entity) {
    kelList changed;
    changed.Add(entity);
    if (entity != nullptr && entity->Type() == ENT_SOLID) {
        feat_CollectChain(entity, &changed);
        changed.Add(featcmd_Holder(entity));
    }
    featcmd_RecordStates(&changed);
}

// The change is propagated first, because the second call rebuilds only what is marked by then.
// Callers pass 0 with a newly linked parent and 1 with the changed feature itself. The result
// tells EndStep whether to keep the edit.
bool Regenerate(int opt, EntData* changed) {
    link_Propagate(opt, changed);
    return link_RegenerateDirty(1);
}

// The picked entities, in pick order; empty when the pick was cancelled.
std::vector<EntData*> Pick(uint32_t statusId, std::initializer_list<int> entries, bool several) {
    std::vector<EntData*> picked;
    if (gSelect == nullptr)
        return picked;
    // A copy, so the entries and counts set below do not alter the selection's own mask.
    PickRequest request = gSelect->SelectionMask;
    // The first entry is set alone and the later ones are added to it. For {1, 22, 7}, entry 1
    // goes in with SELFILTER_ONLY, then 22 and 7 with SELFILTER_SET; using ONLY for each would
    // leave just the last.
    int mode = SELFILTER_ONLY;
    for (const int entry : entries) {
        SelectFilter::Set(request, entry, mode);
        mode = SELFILTER_SET;
    }
    request.minimumCount = 1;
    request.maximumCount = several ? 32000 : 1;
    status_Port().ui_ShowStatus(1, 0, featcmd_Text(statusId).c_str());
    gSelect->DeselectAll(false);
    // A pick that reports success still counts as cancelled when the tool is being left, so both
    // conditions must hold before a result is read.
    const bool ok = pick_PickEntities(*gSelect, request, false) && gLeaveTool == 0;
    // The prompt is taken down whether or not the pick succeeded.
    status_Port().ui_ShowStatus(5, 0, "");
    if (ok)
        for (const PickResult& r : gSelect->SelList())
            if (r.entity != nullptr)
                picked.push_back(r.entity);
    return picked;
}

// When the page is not active this only marks it, and the rebuild happens once the page is
// activated; calling it after each command is therefore cheap while the tree is hidden.
void UpdateTree() {
    DesignExplorer_UpdateTree(FEATURETREE_REBUILD);
}

// Ends a command's step: kept when the edit held, taken back whole when it
// did not; the tree shows the outcome either way. 1 when kept.
int16_t EndStep(FeatureCmdStep& step, bool held) {
    if (held)
        step.Close();
    else
        step.Fail();
    UpdateTree();
    return held ? 1 : 0;
}

// The placements in link order, whatever their entity type. The vector is the caller's own, so a
// loop over it may unlink points without disturbing the walk. The hole must not be null.
std::vector<EntData*> HolePoints(EntData* hole) {
    std::vector<EntData*> points;
    for (LinkRecord* r = hole->LinkHead(); r != nullptr; r = r->next)
        if (r->role == LINK_ROLE_CHILD && r->type == kHoleLink && r->other != nullptr)
            points.push_back(r->other);
    return points;
}

}  // namespace

// ---- links ----

bool FeatureTree_InsertParentLink(EntData* dependent, uint8_t type, EntData* beside, EntData* parent,
                                  int order) {
    // An entity can't be its own parent; refusing it here keeps the simplest cycle out of the
    // links.
    if (dependent == nullptr || parent == nullptr || dependent == parent)
        return false;
    // `beside` must be a parent of the given type for all three orders, even for order 1, which
    // does not otherwise use its position.
    LinkRecord* at = ParentRecord(dependent, beside, type);
    if (at == nullptr || (order == 2 && dependent->LinkHead() == at))
        return false;
    // The id is taken from the parent's list and given to both records, which is how the two
    // halves of the link match.
    const int16_t id = link_NextFreeId(parent->LinkHead());
    // The dependent's record is obtained before the parent's list is touched, so a failure here
    // leaves both entities as they were. If the parent's record then fails, only this unattached
    // one has to be released.
    LinkRecord* own = link_NewRecord();
    if (own == nullptr)
        return false;
    LinkRecord* other =
        link_AddRecordExact(parent, dependent, type, LINK_ROLE_PARENT, LINK_STATE_NORMAL, id, 0, nullptr);
    if (other == nullptr) {
        link_FreeRecord(own);
        return false;
    }
    own->type = type;
    own->role = LINK_ROLE_CHILD;
    own->state = LINK_STATE_NORMAL;
    own->id = id;
    link_SetRecordTarget(parent, own);
    // The slot is the pointer that will lead to the new record; left alone it is the head, which
    // is order 1. With the list A, B, C and `beside` B, order 0 gives A, B, new, C; order 1 gives
    // new, A, B, C; order 2 gives A, new, B, C.
    LinkRecord** slot = &dependent->LinkHead();
    if (order == 0) {
        slot = &at->next;
    } else if (order == 2) {
        // Ends without a null test because the record was found in this same list above.
        while (*slot != at)
            slot = &(*slot)->next;
    }
    own->next = *slot;
    *slot = own;
    return true;
}

// Records of other types do not count, so the place is the one within the type and not within the
// whole list. With a net link to P, a group link to G and a net link to Q, the net place of Q is
// 2. An entity linked twice gives its first place.
int32_t FeatureTree_ParentIndex(EntData* dependent, EntData* entity, uint8_t type) {
    int32_t n = 0;
    for (LinkRecord* r = dependent != nullptr ? dependent->LinkHead() : nullptr; r != nullptr; r = r->next) {
        if (r->role != LINK_ROLE_CHILD || r->type != type)
            continue;
        ++n;
        if (r->other == entity)
            return n;
    }
    return 0;
}

// ---- profiles and sections ----

namespace {

// The entity reached by following the first dependent from the profile to
// the end (a dependent met twice ends the walk).
EntData* LastDependent(EntData* profile) {
    // The profile is put in at the start, so a chain that leads back to it ends as well. A profile
    // without dependents is returned itself.
    std::vector<EntData*> seen{profile};
    EntData* at = profile;
    for (EntData* next = FirstDependent(at, LINK_ALL);
         next != nullptr && std::find(seen.begin(), seen.end(), next) == seen.end();
         next = FirstDependent(at, LINK_ALL)) {
        seen.push_back(next);
        at = next;
    }
    return at;
}

// The profile of a feature inside a symbol is replaced in the symbol's
// definition: copies of the picked entity, made through the program's
// clipboard, join the definition's members and the old profile is deleted,
// all in one undo step.
int16_t ReplaceProfileInSymbol(EntData* profile, SymbolClass& symbol, EntData* picked) {
    // An instance only refers to its definition, so the edit goes to the definition; a symbol that
    // is not an instance is edited directly.
    SymbolClass* definition = &symbol;
    if (symbol.IsInstance() && !symbol_GetDefinition(&symbol, &definition))
        return 0;
    // Checked before the step is opened, so a refusal leaves nothing to take back. Replacement is
    // also refused while a symbol is being edited.
    if (definition == nullptr || symbol_EditingOn() || gSelect == nullptr)
        return 0;
    FeatureCmdStep step;
    if (!step.Open(FEATCMD_TEXT_EDIT_INPUTS))
        return 0;
    // The picked entity is made the whole selection, so that the copy takes it and nothing left
    // over from before.
    gSelect->DeselectAll(true);
    gSelect->Select(picked, false, 1, false);
    clip_Copy(CLIP_COPY);
    gSelect->DeselectAll(true);
    // Nothing copied (no clipboard list, or the picked entity could not be
    // copied): the profile stays, and nothing is recorded.
    if (globals == nullptr || globals->ClipboardList == nullptr ||
        globals->ClipboardList->GetHead() == nullptr) {
        step.Fail();
        return 0;
    }
    // Deleted rather than left temporary: the model list purges a temporary
    // entity for good, and Undo could not bring the profile back.
    featcmd_RecordState(profile);
    profile->Flags().SetDeleteState(ENT_DELETED);
    // Counted before the paste, because the call's own result does not show whether a member
    // arrived. With 4 members before, there must be at least 5 afterwards; otherwise the step
    // fails and the profile's deletion is taken back with it.
    const int32_t members = link_CountOfType(definition, LINK_ROLE_CHILD, LINK_SYMBOL);
    const bool added = symbol_AddMembersWith(*definition, [] { clip_Paste(CLIP_PASTE); }) &&
                       link_CountOfType(definition, LINK_ROLE_CHILD, LINK_SYMBOL) > members;
    gSelect->DeselectAll(true);
    return EndStep(step, added);
}

}  // namespace

int16_t FeatureTree_ReplaceProfileWith(EntData* profile, EntData* above, EntData* picked) {
    if (profile == nullptr || picked == nullptr || picked == profile)
        return 0;
    // Tested before `above` is looked at: for a profile whose dependents end at a symbol, `above`
    // plays no part.
    if (SymbolClass* symbol = symbol_Of(LastDependent(profile)))
        return ReplaceProfileInSymbol(profile, *symbol, picked);
    std::vector<EntData*> dependents;
    if (above != nullptr) {
        // An `above` that does not depend directly on the profile leaves the list empty, and the
        // command ends without a step.
        if (ParentRecord(above, profile, LINK_ALL) != nullptr)
            dependents.push_back(above);
    } else {
        // The dependents are collected first because retargeting changes the links being walked
        // here. A dependent linked by two records is listed once, so it is recorded and retargeted
        // once.
        for (LinkRecord* r = profile->LinkHead(); r != nullptr; r = r->next)
            if (r->role == LINK_ROLE_PARENT && r->other != nullptr &&
                std::find(dependents.begin(), dependents.end(), r->other) == dependents.end())
                dependents.push_back(r->other);
    }
    if (dependents.empty())
        return 0;
    FeatureCmdStep step;
    if (!step.Open(FEATCMD_TEXT_EDIT_INPUTS))
        return 0;
    SaveLinks(profile);
    SaveLinks(picked);
    // Each dependent's state and links are recorded before its own link moves. Nothing is
    // regenerated inside the loop; one pass afterwards starts from the picked entity, on which
    // they all depend by then.
    for (EntData* d : dependents) {
        RecordRebuilt(d);
        SaveLinks(d);
        link_Retarget(profile, picked, d);
    }
    return EndStep(step, Regenerate(0, picked));
}

int16_t FeatureTree_ReplaceProfile(EntData* profile, EntData* above) {
    const std::vector<EntData*> picked =
        Pick(FEATCMD_TEXT_PICK_PROFILE, {kCurveEntry, kGroupEntry, kPolygonEntry}, false);
    if (picked.empty())
        return 0;
    return FeatureTree_ReplaceProfileWith(profile, above, picked.front());
}

int16_t FeatureTree_InsertSectionWith(EntData* section, EntData* picked) {
    if (section == nullptr || picked == nullptr || picked == section)
        return 0;
    // A section may feed both a net and a skin. The net is tried first, and the skin is reached
    // only when there is no net or its sub-type is 7.
    EntData* net = FirstDependent(section, LINK_SURFACE_NET);
    auto* netSurface = net != nullptr ? dynamic_cast<ASurfClass*>(net) : nullptr;
    EntData* skin = FirstDependent(section, LINK_SURFACE_SKIN);
    if (netSurface != nullptr && net->IsSubType() != 7) {
        // The net's curves stand in one list, first direction first, and ShortParam1 says how many
        // belong to it. With a count of 3 and 5 curves, places 1 to 3 are the first direction and
        // 4 and 5 the second, so the question is asked at places 1 and 4.
        const int32_t k = FeatureTree_ParentIndex(net, section, LINK_SURFACE_NET);
        const int32_t first = netSurface->fields.ShortParam1;
        int order = 0;
        if (k == 1 || k == first + 1) {
            // Before the first curve of all means the head of the list (order 1), since order 2
            // refuses a record that is already the head. Before the second direction's first curve
            // means just ahead of its record (order 2).
            if (msgbox_Show(2, featcmd_Text(FEATCMD_TEXT_NET_BEFORE).c_str(),
                            featcmd_Text(FEATCMD_TEXT_INSERT_TITLE).c_str()))
                order = k == 1 ? 1 : 2;
        }
        FeatureCmdStep step;
        if (!step.Open(FEATCMD_TEXT_EDIT_INPUTS))
            return 0;
        // Recorded before the list and ShortParam1 change: the two must go back together, or the
        // border between the directions would shift.
        RecordRebuilt(net);
        SaveLinks(net);
        SaveLinks(section);
        SaveLinks(picked);
        const bool inserted = FeatureTree_InsertParentLink(net, LINK_SURFACE_NET, section, picked, order);
        // A curve beside one of the first direction joins that direction;
        // one put before the second direction's first curve belongs to the second.
        if (inserted && k <= first)
            ++netSurface->fields.ShortParam1;
        // When the insertion was refused, nothing is regenerated and the step fails.
        return EndStep(step, inserted && Regenerate(0, picked));
    }
    if (skin == nullptr)
        return 0;
    // Only the first section needs the question: a place before a later one can be reached by
    // inserting after the section ahead of it.
    int order = 0;
    if (FeatureTree_ParentIndex(skin, section, LINK_SURFACE_SKIN) == 1 &&
        msgbox_Show(2, featcmd_Text(FEATCMD_TEXT_SKIN_BEFORE).c_str(),
                    featcmd_Text(FEATCMD_TEXT_INSERT_TITLE).c_str()))
        order = 1;
    FeatureCmdStep step;
    if (!step.Open(FEATCMD_TEXT_EDIT_INPUTS))
        return 0;
    RecordRebuilt(skin);
    SaveLinks(skin);
    SaveLinks(section);
    SaveLinks(picked);
    return EndStep(step, FeatureTree_InsertParentLink(skin, LINK_SURFACE_SKIN, section, picked, order) &&
                             Regenerate(0, picked));
}

int16_t FeatureTree_InsertSection(EntData* section) {
    const std::vector<EntData*> picked =
        Pick(FEATCMD_TEXT_PICK_SECTIONS, {kCurveEntry, kPolygonEntry}, false);
    const int16_t result = picked.empty() ? 0 : FeatureTree_InsertSectionWith(section, picked.front());
    // A cancelled pick opens no step, so EndStep never runs and the tree is refreshed here
    // instead.
    if (picked.empty())
        UpdateTree();
    return result;
}

int16_t FeatureTree_RemoveSection(EntData* section, EntData* above) {
    // The first dependent decides which rule applies. `above` is used only when that dependent is
    // neither a skin nor a net.
    EntData* dependent = FirstDependent(section, LINK_ALL);
    EntData* from = nullptr;
    auto* surface = dependent != nullptr && dependent->Type() == ENT_ASURF
                        ? dynamic_cast<ASurfClass*>(dependent)
                        : nullptr;
    ASurfClass* net = nullptr;
    if (surface != nullptr && dependent->IsSubType() == kSkin) {
        // A skin keeps at least two sections.
        int32_t sections = 0;
        // Counted with the section still linked, hence the limit of 3: with 3 sections the removal
        // leaves 2, with 2 it would leave 1.
        for (LinkRecord* r = dependent->LinkHead(); r != nullptr; r = r->next)
            sections += r->role == LINK_ROLE_CHILD && r->type == LINK_SURFACE_SKIN ? 1 : 0;
        if (sections < 3)
            return 0;
        from = dependent;
    } else if (surface != nullptr && dependent->IsSubType() == kNet) {
        // Place, first-direction count and total together tell which direction loses a curve. With
        // a count of 3 and a total of 5, removing place 2 leaves 2 and is allowed, while removing
        // place 4 would leave 1 of 2 and is refused.
        const int32_t k = FeatureTree_ParentIndex(dependent, section, LINK_SURFACE_NET);
        const int32_t first = surface->fields.ShortParam1;
        const int32_t all = link_CountOfType(dependent, LINK_ROLE_CHILD, LINK_SURFACE_NET);
        // Each direction keeps at least two curves.
        if (k == 0 || (k <= first && first <= 2) || (k > first && all - first <= 2))
            return 0;
        from = dependent;
        // Remembered so that the direction count can follow the removal; it stays null for a skin
        // and for other dependents.
        net = surface;
    } else if (above != nullptr && ParentRecord(above, section, LINK_ALL) != nullptr) {
        from = above;
    }
    if (from == nullptr)
        return 0;
    FeatureCmdStep step;
    if (!step.Open(FEATCMD_TEXT_EDIT_INPUTS))
        return 0;
    RecordRebuilt(from);
    SaveLinks(section);
    SaveLinks(from);
    // The place has to be read before the unlink. Afterwards it would be 0, which passes this test
    // for a curve of either direction, and the count would drop even for one of the second.
    if (net != nullptr && FeatureTree_ParentIndex(from, section, LINK_SURFACE_NET) <= net->fields.ShortParam1)
        --net->fields.ShortParam1;
    link_Unlink(section, from);
    return EndStep(step, Regenerate(1, from));
}

int16_t FeatureTree_AddCurvesWith(EntData* surface, const std::vector<EntData*>& picked) {
    // The first parent serves as the pattern: new links take its type and state. A surface without
    // a parent offers no pattern and is refused.
    const LinkRecord* first = nullptr;
    for (LinkRecord* r = surface != nullptr ? surface->LinkHead() : nullptr; r != nullptr && first == nullptr;
         r = r->next)
        if (r->role == LINK_ROLE_CHILD && r->other != nullptr)
            first = r;
    if (first == nullptr)
        return 0;
    // Drops nulls, the surface itself, entities it is linked with already and repeats within the
    // pick, while keeping the pick order.
    std::vector<EntData*> fresh;
    for (EntData* e : picked)
        if (e != nullptr && e != surface && link_FindRecordTo(surface, e) == nullptr &&
            std::find(fresh.begin(), fresh.end(), e) == fresh.end())
            fresh.push_back(e);
    // Nothing new to add: no step.
    if (fresh.empty())
        return 0;
    // Copied out because the record belongs to the surface's list, which is about to be edited.
    const uint8_t type = first->type;
    const uint8_t state = first->state;
    FeatureCmdStep step;
    if (!step.Open(FEATCMD_TEXT_ADD_CURVES))
        return 0;
    RecordRebuilt(surface);
    SaveLinks(surface);
    for (EntData* e : fresh) {
        SaveLinks(e);
        link_Add(e, surface, type, 0, state);
    }
    return EndStep(step, Regenerate(1, surface));
}

int16_t FeatureTree_AddCurves(EntData* surface) {
    const std::vector<EntData*> picked = Pick(FEATCMD_TEXT_PICK_SECTIONS, {kCurveEntry, kPolygonEntry}, true);
    const int16_t result = picked.empty() ? 0 : FeatureTree_AddCurvesWith(surface, picked);
    if (picked.empty())
        UpdateTree();
    return result;
}

int16_t FeatureTree_ReplaceCurvesWith(EntData* surface, const std::vector<EntData*>& picked) {
    const LinkRecord* first = nullptr;
    for (LinkRecord* r = surface != nullptr ? surface->LinkHead() : nullptr; r != nullptr && first == nullptr;
         r = r->next)
        if (r->role == LINK_ROLE_CHILD && r->other != nullptr)
            first = r;
    // Unlike when curves are added, a curve that already feeds the surface is kept here: all old
    // parents are unlinked first, so it has to be linked again to stay.
    std::vector<EntData*> curves;
    for (EntData* e : picked)
        if (e != nullptr && e != surface && std::find(curves.begin(), curves.end(), e) == curves.end())
            curves.push_back(e);
    if (first == nullptr || curves.empty())
        return 0;
    // These copies are needed, since the loop below unlinks the very record they come from.
    const uint8_t type = first->type;
    const uint8_t state = first->state;
    // Gathers parents of every link type into a separate list, so the unlinking does not walk the
    // records it removes.
    kelList parents;
    link_CollectOfType(&parents, surface, LINK_ROLE_CHILD, LINK_ALL);
    FeatureCmdStep step;
    if (!step.Open(FEATCMD_TEXT_EDIT_INPUTS))
        return 0;
    RecordRebuilt(surface);
    SaveLinks(surface);
    for (int32_t i = 0; i < parents.GetCount(); ++i) {
        auto* parent = static_cast<EntData*>(parents.GetAt(i));
        SaveLinks(parent);
        link_Unlink(parent, surface);
    }
    // Ids are numbered from 1 in pick order, so three picked curves get 1, 2 and 3.
    int16_t id = 1;
    for (EntData* e : curves) {
        SaveLinks(e);
        link_Add(e, surface, type, id++, state);
    }
    return EndStep(step, Regenerate(1, surface));
}

int16_t FeatureTree_ReplaceCurves(EntData* surface) {
    const std::vector<EntData*> picked =
        Pick(FEATCMD_TEXT_PICK_CURVES, {kCurveEntry, kGroupEntry, kPolygonEntry}, true);
    const int16_t result = picked.empty() ? 0 : FeatureTree_ReplaceCurvesWith(surface, picked);
    if (picked.empty())
        UpdateTree();
    return result;
}

// ---- holes ----

void FeatureTree_RebuildHolePoints(EntData* hole) {
    auto* solid = IsHole(hole) ? dynamic_cast<SolidClass*>(hole) : nullptr;
    if (solid == nullptr)
        return;
    // One definition point for each placement, in the same order. A placement that is not a point
    // still takes an entry, so the later ones keep their positions.
    std::vector<Pt3D> at;
    for (EntData* p : HolePoints(hole))
        at.push_back(p->Type() == ENT_POINT && p->NumDefPts() > 0 ? p->RefPts(0) : Pt3D());
    // With no placement linked, the definition points stay as they are instead of being emptied;
    // the references are still updated.
    if (!at.empty())
        solid->AssignPts(at.data(), static_cast<int32_t>(at.size()));
    solid->UpdateFeatureRefs();
}

namespace {

// The hole's points changed inside the open step: its definition points
// follow, then it and what depends on it are rebuilt.
int16_t FinishHolePoints(FeatureCmdStep& step, EntData* hole) {
    // The definition points must be made again from the links before regeneration, or the hole
    // would be rebuilt at its former places.
    FeatureTree_RebuildHolePoints(hole);
    return EndStep(step, Regenerate(1, hole));
}

}  // namespace

int16_t FeatureTree_AddHolePointsWith(EntData* hole, const std::vector<EntData*>& picked) {
    if (!IsHole(hole))
        return 0;
    // Read once before the filter, which drops non-points, points that place this hole already and
    // repeats within the pick. If none remains, no step is opened.
    const std::vector<EntData*> placing = HolePoints(hole);
    std::vector<EntData*> fresh;
    for (EntData* e : picked)
        if (e != nullptr && e->Type() == ENT_POINT &&
            std::find(placing.begin(), placing.end(), e) == placing.end() &&
            std::find(fresh.begin(), fresh.end(), e) == fresh.end())
            fresh.push_back(e);
    if (fresh.empty())
        return 0;
    FeatureCmdStep step;
    if (!step.Open(FEATCMD_TEXT_ADD_HOLE_POINTS))
        return 0;
    RecordRebuilt(hole);
    SaveLinks(hole);
    for (EntData* p : fresh) {
        SaveLinks(p);
        link_Add(p, hole, kHoleLink, 0, LINK_STATE_NORMAL);
    }
    return FinishHolePoints(step, hole);
}

int16_t FeatureTree_AddHolePoints(EntData* hole) {
    // Tested before the pick, so the user is not asked for points that could not be used.
    if (!IsHole(hole))
        return 0;
    const std::vector<EntData*> picked = Pick(FEATCMD_TEXT_PICK_HOLE_POINTS, {ENT_POINT}, true);
    return picked.empty() ? 0 : FeatureTree_AddHolePointsWith(hole, picked);
}

int16_t FeatureTree_RemoveHolePoint(EntData* point) {
    // Where a point places several holes, only the first one found is changed.
    EntData* hole = FirstDependent(point, kHoleLink);
    if (hole == nullptr) {
        LOGGER_Error("Cannot find Hole", __FILE__, __LINE__);
        UpdateTree();
        return 0;
    }
    FeatureCmdStep step;
    if (!step.Open(FEATCMD_TEXT_REMOVE_HOLE_POINT))
        return 0;
    RecordRebuilt(hole);
    SaveLinks(point);
    SaveLinks(hole);
    link_Unlink(hole, point);
    return FinishHolePoints(step, hole);
}

int16_t FeatureTree_ReplaceHolePointWith(EntData* point, EntData* picked) {
    EntData* hole = FirstDependent(point, kHoleLink);
    if (hole == nullptr || picked == nullptr || picked == point || picked->Type() != ENT_POINT)
        return 0;
    // A point that places the hole already is not linked twice.
    const std::vector<EntData*> placing = HolePoints(hole);
    if (std::find(placing.begin(), placing.end(), picked) != placing.end())
        return 0;
    FeatureCmdStep step;
    if (!step.Open(FEATCMD_TEXT_REPLACE_HOLE_POINT))
        return 0;
    RecordRebuilt(hole);
    SaveLinks(point);
    SaveLinks(hole);
    SaveLinks(picked);
    link_Unlink(hole, point);
    link_Add(picked, hole, kHoleLink, 0, LINK_STATE_NORMAL);
    return FinishHolePoints(step, hole);
}

int16_t FeatureTree_ReplaceHolePoint(EntData* point) {
    const std::vector<EntData*> picked = Pick(FEATCMD_TEXT_PICK_HOLE_POINTS, {ENT_POINT}, false);
    return picked.empty() ? 0 : FeatureTree_ReplaceHolePointWith(point, picked.front());
}

bool FeatureTree_RegenerateAfterEdit(EntData* hole) {
    // The hole itself is updated first; its dependents are regenerated only if that worked. A null
    // hole counts as a failure and shows the message too. The step is left open, so taking it back
    // is up to the caller.
    const bool ok = hole != nullptr && hole->Update() != 0 && link_RegenerateDirty(1);
    if (!ok)
        msgbox_Show(1, featcmd_Text(FEATCMD_TEXT_HOLE_FAILED).c_str(),
                    featcmd_Text(FEATCMD_TEXT_HOLE_TITLE).c_str());
    return ok;
}

bool FeatureTree_ReadHoleValues(const std::vector<std::string>& texts, Pt3D* out) {
    // Values are gathered here and copied out only when all three are good, so a failure leaves
    // the caller's point untouched.
    std::array<double, 3> v{};
    // A missing or empty text is refused like a malformed one. The first bad value ends the loop,
    // so one message appears however many are wrong.
    for (size_t i = 0; i < v.size(); ++i) {
        const char* end = nullptr;
        // Numbers use the decimal point whatever the user's locale: a comma
        // would be taken for a list and give a value the user did not mean.
        if (i >= texts.size() || texts[i].empty() || texts[i].find(',') != std::string::npos ||
            calc_Evaluate(texts[i].c_str(), &end, &v[i], false) == 0) {
            msgbox_Show(1, featcmd_Text(FEATCMD_TEXT_BAD_COORDINATE).c_str(),
                        featcmd_Text(FEATCMD_TEXT_HOLE_TITLE).c_str());
            return false;
        }
    }
    // With a null `out` the call only checks the texts.
    if (out != nullptr)
        *out = Pt3D(v[0], v[1], v[2]);
    return true;
}

int16_t FeatureTree_MoveHoleTo(EntData* hole, const Pt3D& point) {
    auto* solid = IsHole(hole) ? dynamic_cast<SolidClass*>(hole) : nullptr;
    if (solid == nullptr || hole->NumDefPts() == 0)
        return 0;
    // The body the hole is cut into is that of the previous feature; the chain's result stands in
    // when there is none.
    EntData* base = nullptr;
    link_FindHistoryParent(hole, 1, &base);
    if (base == nullptr)
        base = Solid_FindFeatureOwner(hole, false, false);
    Pt3D onBody;
    double u = 0, v = 0;
    int32_t face = -1;
    // The given point need not lie on the body: the nearest point on it is used. This is done
    // before the step opens, so a failed projection changes nothing.
    if (base == nullptr || GEI_ClosestPoint(base, point, &onBody, &u, &v, &face) == 0)
        return 0;
    FeatureCmdStep step;
    if (!step.Open(FEATCMD_TEXT_MOVE_HOLE))
        return 0;
    // The snapshot comes before the hole changes, so that Undo gives back the old point.
    RecordRebuilt(hole);
    // A hole is cut where the points that place it stand: the moved hole has
    // one placement, at the new point, in place of them all.
    SaveLinks(hole);
    for (EntData* p : HolePoints(hole)) {
        SaveLinks(p);
        link_Unlink(p, hole);
    }
    solid->AssignPts(&onBody, 1);
    HoleBossFields fields = solid->HoleBossData();
    fields.faceId = face;
    fields.u = u;
    fields.v = v;
    // The placement is a visible point already standing there, or a new one,
    // as the hole tool places its holes. The point links to the hole as it is
    // found or made, before its links could be recorded: that link is made
    // again once they are, so that Undo leaves the point no link to the hole.
    EntData* anchor = nullptr;
    soltool_FindOrMakeAnchorPoint(hole, &anchor, 0);
    if (anchor != nullptr) {
        // The state is read off the link made by the call above before that link is removed, so
        // the one made again carries the same state.
        const LinkRecord* made = ParentRecord(hole, anchor, kHoleLink);
        const uint8_t state = made != nullptr ? made->state : LINK_STATE_NORMAL;
        link_Unlink(anchor, hole);
        SaveLinks(anchor);
        link_Add(anchor, hole, kHoleLink, 0, state);
    }
    // The old placements are already unlinked here, so the step must fail to give them back.
    if (anchor == nullptr) {
        step.Fail();
        return 0;
    }
    solid->UpdateFeatureRefs();
    if (!FeatureTree_RegenerateAfterEdit(hole)) {
        step.Fail();
        return 0;
    }
    step.Close();
    UpdateTree();
    return 1;
}

void FeatureTree_FillEditBarFromHole(EntData* hole) {
    if (hole == nullptr || hole->NumDefPts() == 0)
        return;
    const Pt3D p = hole->RefPts(0);
    const double values[3] = {p.x, p.y, p.z};
    const uint8_t kinds[3] = {5, 6, 7};
    EditBar_SetValues(3, {featcmd_Text(134), featcmd_Text(135), featcmd_Text(136)}, values, kinds);
    EditBar_Setup(
        [](const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
            return FeatureTree_OnHoleValuesTyped({texts[0], texts[1], texts[2]}, live);
        },
        false);
    // Set once the bar is ready; the callback refuses values until it names a hole.
    g_movedHole = hole;
}

namespace {
// Holds a meaningful value only while g_hasTyped is true.
Pt3D g_typed;
bool g_hasTyped = false;
}  // namespace

int16_t FeatureTree_OnHoleValuesTyped(const std::vector<std::string>& texts, int16_t flag) {
    // A non-zero flag comes from values still being typed and is ignored; only a finished entry is
    // read.
    if (flag != 0 || g_movedHole == nullptr || g_movedHole->NumDefPts() == 0)
        return 0;
    Pt3D typed;
    if (!FeatureTree_ReadHoleValues(texts, &typed))
        return 0;
    // The point is kept aside until the move records the hole.
    g_typed = typed;
    g_hasTyped = true;
    // Ends the running point pick. FeatureTree_MoveHole recognises 101, together with g_hasTyped,
    // as typed values and not as the user leaving the tool.
    gLeaveTool = 101;
    return 1;
}

int16_t FeatureTree_MoveHole(EntData* hole, EntData* owner) {
    if (!IsHole(hole) || hole->NumDefPts() == 0)
        return 0;
    // Cleared before the bar is set up, so a point typed during an earlier move cannot be taken
    // for this one.
    g_hasTyped = false;
    FeatureTree_FillEditBarFromHole(hole);
    status_Port().ui_ShowStatus(4, 0,
                                featcmd_Text(hole->IsSubType() == kSlot ? FEATCMD_TEXT_MOVE_SLOT_PROMPT
                                                                        : FEATCMD_TEXT_MOVE_HOLE_PROMPT)
                                    .c_str());
    int16_t result = 0;
    EntData* result0 = Solid_FindFeatureOwner(hole, false, false);
    if (result0 != nullptr) {
        // Raised only for the length of the face pick, so other picks are not affected by it.
        FeatureTree_PointEdit = 1;
        const int32_t face = soltool_PickFaceOfSolid(result0, 0);
        FeatureTree_PointEdit = 0;
        // Typed values are looked at first and the leave code is reset, since it was set only to
        // end the pick. With another leave code neither branch runs, the code stays set and the
        // hole does not move.
        if (gLeaveTool == 101 && g_hasTyped) {
            gLeaveTool = 0;
            result = FeatureTree_MoveHoleTo(hole, g_typed);
        } else if (gLeaveTool == 0 && face > 0 && gSelect->Count() > 0) {
            // A face picked without typed values: the pick's record keeps
            // where the click met the face, and the hole goes there. The face
            // leaves the selection before the rebuild gives it a new id.
            const Pt3D clicked = gSelect->Record(0).Point(0);
            gSelect->DeselectAll(true);
            result = FeatureTree_MoveHoleTo(hole, clicked);
        }
    }
    (void)owner;
    // Reached after a move, a failed move or a cancelled pick alike. Forgetting the hole stops the
    // callback from acting on it later, and the edit bar loses its callback below.
    g_movedHole = nullptr;
    g_hasTyped = false;
    EditBar_Setup(nullptr, true);
    status_Port().ui_ShowStatus(5, 0, "");
    return result;
}
