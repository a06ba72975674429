// The feature history commands of the Feature Tree (see FeatureHistoryCmds.h).
#include "modeling/dialogs/modeling/featurecmds/FeatureHistoryCmds.h"

#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/kellist.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/features/feature_chain.h"
#include "modeling/cad_entities/features/feature_refs.h"
#include "modeling/cad_entities/features/feature_solid.h"
#include "modeling/cad_entities/links/linkedit.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/dialogs/modeling/featurecmds/FeatureCmdSteps.h"
#include "modeling/dialogs/modeling/featurecmds/FeatureCmdTexts.h"
#include "modeling/dialogs/modeling/featuretree/DEObjectsCtlPg.h"
#include "modeling/dialogs/modeling/featuretree/DEObjsTreeItem.h"
#include "modeling/ports/status_port.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/windows/winevents.h"

namespace {

// Except for kFeatureInstanceLink, a link type, and kButtonPollLimit, these are subtypes compared
// with IsSubType() of a solid.
constexpr uint8_t kHolder = 53;
constexpr uint8_t kInstanceVariant = 248;
constexpr uint8_t kSplitPiece = 204;
constexpr uint8_t kSurfaceSolid = 223;
constexpr uint8_t kChainSolid = 226;
constexpr uint8_t kFeatureInstanceLink = LINK_SOLID_FEATURE_INSTANCE;
// Bounds the two loops that wait for the mouse button to come up: after 10000 polls the command
// goes on even if the button still reads as pressed.
constexpr int kButtonPollLimit = 10000;

bool IsSolid(const EntData* e) {
    return e != nullptr && e->Type() == ENT_SOLID;
}

// Null for a null entity and for one that is no solid, so the commands use it as their entry check
// before they touch feature data.
SolidClass* SolidOf(EntData* e) {
    return IsSolid(e) ? dynamic_cast<SolidClass*>(e) : nullptr;
}

// The index is not checked here; callers keep it below GetCount() or test the count first.
EntData* At(kelList* list, int32_t i) {
    return static_cast<EntData*>(list->GetAt(i));
}

bool HasDrawWindow() {
    return globals != nullptr && globals->CurDrawWindow != -1;
}

// Null entities and a session without a drawing window are passed over, so callers hand in the
// result of TopOwner() or Owner() unchecked.
void Draw(EntData* e, int mode) {
    if (e != nullptr && HasDrawWindow())
        e->DrawAs(mode);
}

EntData* Owner(EntData* solid) {
    return solid != nullptr ? Solid_FindFeatureOwner(solid, false, false) : nullptr;
}

// Reads the links as they are now. A command that changes the chain has to ask again afterwards,
// since the result may then be another solid.
EntData* TopOwner(EntData* solid) {
    return Owner(Solid_FindTopSolid(solid));
}

EntData* Previous(EntData* feature) {
    EntData* previous = nullptr;
    link_FindHistoryParent(feature, 1, &previous);
    return previous;
}

EntData* FirstParent(EntData* e) {
    EntData* parent = nullptr;
    link_FindParent(e != nullptr ? e->LinkHead() : nullptr, LINK_ALL, 1, &parent);
    return parent;
}

// A feature reported as its own reference counts as having none. Otherwise
// FeatureTree_CanUnsuppress would find the suppressed feature itself as the obstacle and refuse
// every time.
EntData* ReferencedFeature(EntData* feature) {
    EntData* referenced = nullptr;
    Solid_FindReferenceOwner(feature, &referenced);
    return referenced != feature ? referenced : nullptr;
}

void Select(EntData* e, bool deselectFirst) {
    if (gSelect != nullptr && e != nullptr)
        gSelect->Select(e, deselectFirst, 1, false);
}

void RefreshTree() {
    DesignExplorer_RefreshTree(FEATURETREE_REBUILD);
}

// What a chain rebuild may change, recorded before anything changes: the
// chain from the entity on, the chain's result and its history holder.
void RecordChain(kelList* chain) {
    if (chain->GetCount() == 0)
        return;
    // The owner and the holder go into a copy: Suppress and FeatureTree_Unsuppress later pass
    // their own list to feat_RegenerateList, which must see the chain alone.
    kelList all(*chain);
    EntData* first = At(chain, 0);
    all.Add(TopOwner(first));
    all.Add(featcmd_Holder(first));
    featcmd_RecordStates(&all);
}

// Does nothing for an entity without feature data.
void SetState(EntData* feature, uint8_t state) {
    if (FeatureSolidData* data = feat_DataOf(feature))
        data->featureState = state;
}

// An entity without feature data reads as active, so it never blocks an unsuppress as a reference.
uint8_t StateOf(EntData* feature) {
    const FeatureSolidData* data = feat_DataOf(feature);
    return data != nullptr ? data->featureState : FEAT_STATE_ACTIVE;
}

// The subtype-248 toggle: the instance's state flips and the one feature it
// places is rebuilt.
int16_t ToggleInstance(EntData* instance) {
    kelList dependents;
    const int32_t count = link_CollectOfType(&dependents, instance, LINK_ROLE_PARENT, kFeatureInstanceLink);
    // Two or more dependents are logged but not refused: the command goes on with the first one. A
    // count of 0 is logged too and then ends below, before a step is opened.
    if (count != 1)
        LOGGER_Error(("SuppressFeature Error, n1 != " + std::to_string(count)).c_str(), __FILE__, __LINE__);
    // Without the feature it places there is nothing to rebuild: the model
    // and the history stay as they are.
    if (count < 1)
        return 0;
    EntData* dependent = At(&dependents, 0);
    FeatureCmdStep step;
    if (!step.Open(FEATCMD_TEXT_SUPPRESS))
        return 0;
    kelList chain;
    // The instance leads the list because RecordChain looks up the result and the holder from the
    // first entry, and because its own state is about to change.
    chain.Add(instance);
    featcmd_ChainFrom(dependent, &chain);
    RecordChain(&chain);
    // Any state other than active turns active, a failed one included; only an active instance
    // becomes suppressed.
    SetState(instance, StateOf(instance) != FEAT_STATE_ACTIVE ? FEAT_STATE_ACTIVE : FEAT_STATE_SUPPRESSED);
    Draw(instance, 0);
    // The placed feature is rebuilt directly first. Only when that succeeds are its dependents
    // marked and regenerated; a failure at either stage takes the whole step back.
    bool done = dependent->Update() != 0;
    if (done) {
        link_Propagate(1, dependent);
        done = link_RegenerateDirty(1);
    }
    if (!done) {
        step.Fail();
        RefreshTree();
        return 0;
    }
    instance->Flags().SetSelected(0);
    EntData* owner = TopOwner(dependent);
    Select(owner, true);
    Draw(owner, 1);
    step.Close();
    RefreshTree();
    return 1;
}

// Records the chain, marks the feature and those that work on it, then rebuilds. The marks come
// before the rebuild so that it already sees the dependent features as suppressed.
int16_t Suppress(EntData* feature) {
    kelList chain;
    featcmd_ChainFrom(feature, &chain);
    FeatureCmdStep step;
    if (!step.Open(FEATCMD_TEXT_SUPPRESS))
        return 0;
    RecordChain(&chain);
    // Has to be read before the next line overwrites the state; it chooses the kind of rebuild
    // below.
    const bool failed = StateOf(feature) == FEAT_STATE_FAILED;
    SetState(feature, FEAT_STATE_SUPPRESSED);
    FeatureTree_SuppressReferencing(feature);
    Draw(feature, 0);
    Draw(TopOwner(feature), 0);
    link_Propagate(1, feature);
    bool done = false;
    // A feature that had failed only needs what is marked to be regenerated. For the others the
    // collected chain is rebuilt in full first, and the marked rest follows only if that
    // succeeded.
    if (failed)
        done = link_RegenerateDirty(0);
    else
        done = feat_RegenerateList(&chain) != 0 && link_RegenerateDirty(1);
    if (!done) {
        step.Fail();
        RefreshTree();
        return 0;
    }
    // Asked for again after the rebuild instead of keeping the solid drawn above.
    EntData* owner = TopOwner(feature);
    Select(owner, true);
    Draw(owner, 1);
    step.Close();
    RefreshTree();
    return 1;
}

}  // namespace

int16_t FeatureTree_Regenerate(EntData* entity) {
    if (entity == nullptr)
        return 0;
    // The rows without a logical parent are gathered before the rebuild, while every entity in the
    // table loses its selected flag; only the gathered ones are selected again at the end.
    std::vector<EntData*> top;
    for (const auto& [e, item] : FeatureTree_ItemTable()) {
        if (e == nullptr)
            continue;
        e->Flags().SetSelected(0);
        if (item != nullptr && item->LogicalParent() == nullptr)
            top.push_back(e);
    }
    if (!IsSolid(entity)) {
        entity->Update();
    } else {
        EntData* solid = entity;
        // A history holder stands for the solid linked to it as its history, and the regeneration
        // starts from that solid.
        if (solid->IsSubType() == kHolder) {
            solid = nullptr;
            link_FindParent(entity->LinkHead(), LINK_SOLID_HISTORY, 1, &solid);
            if (solid == nullptr)
                return 0;
        }
        link_Propagate(1, solid);
        feat_RegenerateChain(solid, true);
    }
    for (EntData* e : top) {
        EntData* shown = e;
        // A hidden solid would be selected without being visible, so its chain's owner takes its
        // place; if no owner is found, the entity itself is selected.
        if (e->Flags().hiddenState != 0 && IsSolid(e)) {
            EntData* solid = e;
            if (e->IsSubType() == kHolder)
                link_FindParent(e->LinkHead(), LINK_SOLID_HISTORY, 1, &solid);
            if (EntData* owner = Owner(solid))
                shown = owner;
        }
        // Passing false keeps the earlier entries, so the selection grows with each pass of the
        // loop.
        Select(shown, false);
    }
    RefreshTree();
    link_Services().EditBarLayout();
    return 1;
}

// Works through a list instead of recursing. With B working on A and C on B, starting at A takes B
// but skips C, whose reference is not A; when B comes off the list, C is taken. A feature that was
// suppressed already is skipped and passes nothing on.
void FeatureTree_SuppressReferencing(EntData* entity) {
    std::vector<EntData*> pending{entity};
    // Each suppressed feature passes the walk on to the features after it;
    // a feature is handled once, so a chain that loops ends.
    kelList seen;
    while (!pending.empty()) {
        EntData* source = pending.back();
        pending.pop_back();
        kelList later;
        feat_CollectChain(source, &later);
        for (int32_t i = 0; i < later.GetCount(); ++i) {
            EntData* f = At(&later, i);
            if (seen.Find(f) || ReferencedFeature(f) != source || StateOf(f) == FEAT_STATE_SUPPRESSED)
                continue;
            seen.Add(f);
            // Recorded before the state changes, which needs the caller's step to be open: without
            // one nothing is recorded and Undo could not bring the old state back.
            featcmd_RecordState(f);
            SetState(f, FEAT_STATE_SUPPRESSED);
            link_Propagate(1, f);
            pending.push_back(f);
        }
    }
}

bool FeatureTree_CanUnsuppress(EntData* entity) {
    EntData* referenced = ReferencedFeature(entity);
    if (referenced == nullptr)
        return true;
    // Being unsuppressed is not enough: a referenced feature still marked for regeneration does
    // not yet have the body the entity would be rebuilt on.
    if (StateOf(referenced) != FEAT_STATE_SUPPRESSED && referenced->Flags().needsRegen == 0)
        return true;
    featcmd_Message(featcmd_Text(FEATCMD_TEXT_REFERENCE_SUPPRESSED) + " " + featcmd_Name(referenced) + "!",
                    FEATCMD_TEXT_UNSUPPRESS_TITLE);
    return false;
}

// The feature passes through FEAT_STATE_RESTORING while its chain is rebuilt and becomes active
// only when that worked. The refusal comes before the step opens, so it leaves no trace in the
// history.
int16_t FeatureTree_Unsuppress(EntData* entity) {
    if (SolidOf(entity) == nullptr || !FeatureTree_CanUnsuppress(entity))
        return 0;
    kelList chain;
    featcmd_ChainFrom(entity, &chain);
    // Kept from before the change because the failure branch draws and selects it again.
    EntData* owner = TopOwner(entity);
    FeatureCmdStep step;
    if (!step.Open(FEATCMD_TEXT_UNSUPPRESS))
        return 0;
    RecordChain(&chain);
    SetState(entity, FEAT_STATE_RESTORING);
    // For a split piece the marking starts at the feature before it, so that whatever else depends
    // on that feature is regenerated as well.
    if (entity->IsSubType() == kSplitPiece)
        link_Propagate(1, Previous(entity));
    Draw(owner, 0);
    bool done = feat_RegenerateList(&chain) != 0;
    if (done) {
        entity->Flags().SetSelected(0);
        SetState(entity, FEAT_STATE_ACTIVE);
        SolidOf(entity)->RefreshSubEntityIds(true);
        // Without a result solid there is nothing further to update, and the command ends as done.
        if (EntData* result = TopOwner(entity)) {
            link_Propagate(1, entity);
            done = result->Update() != 0 && link_RegenerateDirty(1);
            if (done) {
                Draw(result, 1);
                Select(result, true);
            }
        }
    }
    if (!done) {
        // The states come back first; the old owner is drawn and selected only after that, with
        // its restored body.
        step.Fail();
        Draw(owner, 1);
        Select(owner, true);
        RefreshTree();
        return 0;
    }
    step.Close();
    RefreshTree();
    return 1;
}

int16_t FeatureTree_ToggleSuppress(EntData* entity) {
    if (SolidOf(entity) == nullptr)
        return 0;
    // Tested before the state, because an instance toggles both ways in ToggleInstance; a
    // suppressed one must not reach FeatureTree_Unsuppress.
    if (entity->IsSubType() == kInstanceVariant)
        return ToggleInstance(entity);
    if (StateOf(entity) == FEAT_STATE_SUPPRESSED)
        return FeatureTree_Unsuppress(entity);
    return Suppress(entity);
}

// ---- delete ----

int16_t FeatureTree_Delete(EntData* entity) {
    if (entity == nullptr)
        return 1;
    // The root is used only to select something after a render-properties entity or a view is
    // deleted. If A has parent B and B has parent A, the walk goes B, A and stops at B, leaving
    // root equal to A; hence the comparison with the entity further down.
    EntData* root = entity;
    {
        // The walk to the root input ends where a parent comes back.
        kelList seen;
        for (EntData* parent = FirstParent(root); parent != nullptr && !seen.Find(parent);
             parent = FirstParent(root)) {
            seen.Add(parent);
            root = parent;
        }
    }
    if (IsSolid(entity)) {
        // The chain delete answers 0 for subtypes it does not handle, and the single-feature
        // delete then takes over. Its result is not passed on: this entry returns 1 either way.
        if (FeatureTree_DeleteChain(entity) == 0)
            FeatureTree_DeleteFeature(entity);
        return 1;
    }
    const bool render = entity->Type() == ENT_RENDER_PROPS;
    if (!render && entity->Type() != ENT_AUXVIEW)
        return 1;
    FeatureCmdStep step;
    if (!step.Open(render ? FEATCMD_TEXT_DELETE_RENDER : FEATCMD_TEXT_DELETE_VIEW))
        return 1;
    // Must be read before link_RemoveAll, after which the entity has no parent left to find.
    const bool hadParent = FirstParent(entity) != nullptr;
    link_RemoveAll(entity, 1, 0);
    // The history's own record of the header: an entity class without an
    // undo operation of its own still comes back.
    undo_RecordEntity(entity, UNDO_FLAGS, 0);
    // Deleting is a state in the header; the object itself stays, which lets Undo bring it back
    // from the record made just before.
    entity->Flags().SetDeleteState(ENT_DELETED);
    step.Close();
    if (gSelect != nullptr) {
        // Emptied so that the selection does not go on holding the deleted entity.
        gSelect->DeselectAll(false);
        if (hadParent && root != entity)
            Select(root, true);
    }
    RefreshTree();
    return 1;
}

int16_t FeatureTree_DeleteChain(EntData* entity) {
    if (!IsSolid(entity) || (entity->IsSubType() != kChainSolid && entity->IsSubType() != kSurfaceSolid))
        return 0;
    // Parents and chain are both collected before the loops, since link_RemoveAll cuts the links
    // they are read from.
    kelList parents;
    link_CollectOfType(&parents, entity, LINK_ROLE_CHILD, LINK_ALL);
    kelList chain;
    featcmd_ChainFrom(entity, &chain);
    FeatureCmdStep step;
    if (!step.Open(FEATCMD_TEXT_DELETE_CHAIN))
        return 0;
    for (int32_t i = 0; i < chain.GetCount(); ++i) {
        EntData* f = At(&chain, i);
        // The order matters: the header is recorded before it changes, and the propagation runs
        // while the links it follows still exist.
        f->Undo(UNDO_FLAGS, 0);
        f->Flags().SetDeleteState(ENT_DELETED);
        link_Propagate(0, f);
        link_RemoveAll(f, 1, 0);
        Draw(f, 0);
    }
    for (int32_t i = 0; i < parents.GetCount(); ++i) {
        EntData* p = At(&parents, i);
        // Inputs that are already visible are left alone and are not added to the selection.
        if (p->Flags().hiddenState == 0)
            continue;
        p->Undo(UNDO_FLAGS, 0);
        p->Flags().hiddenState = 0;
        Draw(p, 0);
        Select(p, false);
    }
    step.Close();
    RefreshTree();
    return 1;
}

void FeatureTree_ReleaseBooleanTools(EntData* entity) {
    if (!IsSolid(entity))
        return;
    uint8_t type = 0;
    switch (entity->IsSubType()) {
        case 200:
            type = LINK_SOLID_UNION;
            break;
        case 201:
            type = LINK_SOLID_SUBTRACT;
            break;
        case 202:
            type = LINK_SOLID_INTERSECT;
            break;
        default:
            return;
    }
    kelList tools;
    // Collected as a list up front because the loop unlinks as it goes. With three parents,
    // entries 1 and 2 are released and entry 0 stays; with one parent nothing happens.
    link_CollectOfType(&tools, entity, LINK_ROLE_CHILD, type);
    // The first parent is the body the Boolean changed; the others are its tools.
    for (int32_t i = 1; i < tools.GetCount(); ++i) {
        EntData* tool = At(&tools, i);
        tool->Undo(UNDO_FLAG, UNDO_FLAG_SHOW);
        tool->Flags().hiddenState = 0;
        Draw(tool, 1);
        // The links are saved before the unlink, so that Undo can restore them.
        link_Services().SaveLinks(*tool);
        link_Unlink(tool, entity);
    }
}

// Unlike the Boolean's tools, the surfaces are only shown again here; their links stay for the
// caller to remove.
void FeatureTree_ReleaseSurfaces(EntData* entity) {
    if (!IsSolid(entity) || entity->IsSubType() != kSurfaceSolid)
        return;
    kelList surfaces;
    link_CollectOfType(&surfaces, entity, LINK_ROLE_CHILD, LINK_SOLID_SURFACE);
    for (int32_t i = 0; i < surfaces.GetCount(); ++i) {
        EntData* surface = At(&surfaces, i);
        surface->Undo(UNDO_FLAG, UNDO_FLAG_SHOW);
        surface->Flags().hiddenState = 0;
        Draw(surface, 1);
    }
}

// With F1, F2 and F3 listed and F2 failing, F2 leaves the chain, F3 is then tried without it, and
// the result is F2's name alone. A null list gives an empty string.
std::string FeatureTree_PurgeFailed(kelList* downstream) {
    std::string names;
    for (int32_t i = 0; downstream != nullptr && i < downstream->GetCount(); ++i) {
        EntData* f = At(downstream, i);
        if (f == nullptr || f->Flags().deleteState != ENT_LIVE)
            continue;
        const FeatureSolidData* data = feat_DataOf(f);
        // The references are found again before the rebuild that uses them. A feature without data
        // or references passes; if they cannot be found, Update() is not tried at all.
        const bool refsFound = data == nullptr || !data->refs || FeatureSolid_UpdateRefs(f) != 0;
        if (refsFound && f->Update() != 0)
            continue;
        // A feature that cannot be taken out of the history stays and is not named.
        if (link_RemoveFromHistory(f) == 0)
            continue;
        if (!names.empty())
            names += ", ";
        names += featcmd_Name(f);
    }
    return names;
}

void FeatureTree_SelectNewOwner(EntData* previous, EntData* deleted) {
    EntData* owner = Owner(previous);
    if (owner == nullptr)
        return;
    owner->Flags().SetSelected(1);
    owner->Flags().redrawMark = 1;
    Draw(owner, 1);
    // The selection changes only if the deleted feature was in it, and the owner is added only
    // when it has no record yet, so it does not appear twice.
    if (gSelect != nullptr && deleted != nullptr && gSelect->HasAnyRecord(deleted)) {
        gSelect->RemoveRecord(deleted, false);
        if (!gSelect->HasAnyRecord(owner))
            Select(owner, false);
    }
}

int16_t FeatureTree_DeleteFeature(EntData* entity) {
    // The feature's input in its chain; a solid outside a chain by its first input.
    EntData* previous = Previous(entity);
    if (previous == nullptr)
        previous = FirstParent(entity);
    if (previous == nullptr)
        return 0;
    // The refusals up to here happen before a step is opened.
    EntData* owner = Owner(previous);
    if (owner == nullptr)
        return 0;
    const bool last = entity == owner;
    // What waits for regeneration is settled first, so that what follows
    // fails only on account of the delete.
    if (!last)
        link_RegenerateDirty(1);
    kelList downstream;
    // Has to be collected while the entity is still linked, because the walk starts from it.
    feat_CollectChain(entity, &downstream);
    EntData* holder = featcmd_Holder(entity);
    FeatureCmdStep step;
    if (!step.Open(FEATCMD_TEXT_DELETE_FEATURE))
        return 0;
    Draw(owner, 4);
    kelList changed;
    changed.Add(previous);
    changed.Add(entity);
    for (int32_t i = 0; i < downstream.GetCount(); ++i)
        changed.Add(At(&downstream, i));
    changed.Add(owner);
    changed.Add(holder);
    featcmd_RecordStates(&changed);
    if (holder != nullptr && holder != entity)
        link_Propagate(1, holder);
    // Saved before the release helpers and the removal below cut links. Both helpers find their
    // solids through the entity's links, so they must run before link_RemoveFromHistory.
    link_Services().SaveLinks(*entity);
    FeatureTree_ReleaseBooleanTools(entity);
    FeatureTree_ReleaseSurfaces(entity);
    bool ok = link_RemoveFromHistory(entity) != 0;
    std::string purged;
    if (ok) {
        // Marked first: the purge rebuilds the chain after the deleted
        // feature in order, and what it rebuilt is not rebuilt again.
        link_Propagate(0, previous);
        if (!last)
            purged = FeatureTree_PurgeFailed(&downstream);
        if (!last)
            ok = link_RegenerateDirty(1);
        else if (holder != nullptr && holder != entity)
            holder->Update();
    }
    if (!ok) {
        Draw(owner, 1);
        // The model is restored before the message box appears.
        step.Fail();
        featcmd_Message(featcmd_Text(FEATCMD_TEXT_DELETE_FAILED), FEATCMD_TEXT_DELETE_TITLE);
        return 0;
    }
    if (owner->Flags().hiddenState != 0 && !last) {
        owner->Undo(UNDO_FLAG, UNDO_FLAG_SHOW);
        owner->Flags().hiddenState = 0;
    }
    // When the deleted feature was the chain's result, the feature before it takes that place and
    // inherits its layer: a result on layer 5 leaves the previous solid on layer 5.
    if (last) {
        previous->Undo(UNDO_FLAG, UNDO_FLAG_LAYER);
        previous->SetLayer(owner->GetLayer(), nullptr);
    }
    FeatureTree_SelectNewOwner(previous, entity);
    step.Close();
    RefreshTree();
    // Shown after the step is closed, so the names are reported for a finished delete.
    if (!purged.empty())
        featcmd_Message(featcmd_Text(FEATCMD_TEXT_PURGED) + " " + purged, FEATCMD_TEXT_DELETE_TITLE);
    return 1;
}

// ---- move ----

bool FeatureTree_CanMoveFeature(EntData* entity, EntData* target, kelList* moved) {
    auto refuse = [](const std::string& text) {
        featcmd_Message(text, FEATCMD_TEXT_MOVE_TITLE);
        return false;
    };
    const std::string notFeature = featcmd_Text(FEATCMD_TEXT_NOT_A_FEATURE) + ": " + featcmd_Name(target);
    if (!IsSolid(target) || !IsSolid(entity))
        return refuse(notFeature);
    if (entity->IsSubType() == kHolder || target->IsSubType() == kHolder)
        return refuse(notFeature);
    // A solid of another chain cannot be followed.
    if (Solid_FindTopSolid(entity) != Solid_FindTopSolid(target))
        return refuse(notFeature);
    if (entity == target || Previous(entity) == target)
        return refuse(featcmd_Text(FEATCMD_TEXT_ALREADY_THERE));
    // In a chain A B C D, moving D behind B passes B, C and D as the moved features. D is refused
    // if it works on C, which it would then precede, and also if it works on B; working on A is
    // allowed.
    EntData* referenced = ReferencedFeature(entity);
    if (referenced != nullptr && moved != nullptr && moved->Find(referenced))
        return refuse(featcmd_Text(FEATCMD_TEXT_REFERENCE_MOVED) + ":" + featcmd_Name(referenced));
    return true;
}

int16_t FeatureTree_MoveFeatureAfter(EntData* entity, EntData* target) {
    if (entity == nullptr || target == nullptr)
        return 0;
    // Finds the earlier of the two features and steps back one more, because feat_CollectChain
    // lists what comes after its argument. In A B C D E with D moving behind B, the base is A and
    // the moved list B C D E.
    EntData* base = feat_FirstInChain(entity, target);
    if (base == nullptr)
        base = entity;
    if (EntData* before = Previous(base))
        base = before;
    kelList moved;
    if (feat_CollectChain(base, &moved) == 0 || !FeatureTree_CanMoveFeature(entity, target, &moved))
        return 0;
    EntData* owner = TopOwner(entity);
    // Direction and the target's next feature are read now, since relinking changes both.
    const bool forward = feat_FirstInChain(entity, target) == entity;
    EntData* afterTarget = nullptr;
    link_FindHistoryChild(target, 1, &afterTarget, false);

    FeatureCmdStep step;
    if (!step.Open(FEATCMD_TEXT_MOVE_FEATURE))
        return 0;
    kelList changed;
    // The base goes in first: RecordChain looks up the result and the holder from the first entry.
    changed.Add(base);
    for (int32_t i = 0; i < moved.GetCount(); ++i)
        changed.Add(At(&moved, i));
    RecordChain(&changed);
    // The chain is regenerated in its old order first, so one that cannot be rebuilt fails before
    // anything is relinked.
    bool ok = feat_RegenerateChain(base, false) != 0;
    if (ok) {
        // The link code swaps a feature forward behind one that has a next
        // feature; the other moves relink around it here.
        if (forward && afterTarget != nullptr)
            link_SwapHistory(entity, target);
        else
            Feature_MoveAfter(entity, target);
        // Success is judged by the links, not by either call: the entity must now come directly
        // after the target.
        ok = Previous(entity) == target;
    }
    if (ok) {
        kelList rebuilt;
        // Collected anew because the order has changed: B C D E has become B D C E, while the
        // earlier list still has the old order.
        feat_CollectChain(base, &rebuilt);
        for (int32_t i = 0; i < rebuilt.GetCount(); ++i) {
            EntData* f = At(&rebuilt, i);
            // All of them are hidden here; the chain's result is shown again once the rebuild has
            // succeeded.
            f->Flags().hiddenState = 1;
            f->Flags().SetSelected(0);
        }
        ok = Feature_RebuildMovedChain(&rebuilt) != 0 && link_RegenerateDirty(1);
    }
    if (!ok) {
        step.Fail();
        RefreshTree();
        return 0;
    }
    Draw(owner, 5);
    // The result may have changed: moving C behind D, the last feature, makes C the end of the
    // chain.
    if (EntData* result = TopOwner(entity)) {
        result->Flags().hiddenState = 0;
        Select(result, true);
        Draw(result, 5);
    }
    step.Close();
    RefreshTree();
    return 1;
}

int16_t FeatureTree_MoveFeature(EntData* entity) {
    if (entity == nullptr || gSelect == nullptr)
        return 0;
    // Lets a button that is still down come up first, so that it is not taken for a press in the
    // wait below.
    for (int polls = 0; polls < kButtonPollLimit && win_PollMouseButton() != 0; ++polls) {
    }
    status_Port().ui_ShowStatus(4, 0, featcmd_Text(FEATCMD_TEXT_PICK_TARGET).c_str());
    // The user chooses the target in the tree: its select handler makes the
    // row's entity the selection's first entry. Every event comes through the
    // getter, so a journal can end the wait.
    EntData* target = nullptr;
    int16_t before = win_EventState().ButtonState;
    while (gLeaveTool == 0 && gQuit == 0) {
        // Looked at before waiting as well: if another entity already leads the selection, it
        // becomes the target without any event.
        if (gSelect->Count() > 0 && gSelect->Record(0).entity != entity) {
            target = gSelect->Record(0).entity;
            break;
        }
        int16_t buttons = 0;
        int16_t window = -1;
        win_GetNextEvent(nullptr, nullptr, nullptr, &buttons, &window, WIN_WAIT);
        // Checked ahead of the cancel test, so an event that both selects a row and reports a
        // press counts as a choice.
        if (gSelect->Count() > 0 && gSelect->Record(0).entity != entity) {
            target = gSelect->Record(0).entity;
            break;
        }
        // A press in the drawing window gives up the choice.
        if (buttons != 0 && before == 0 && window != -1 && HasDrawWindow() &&
            window == globals->CurDrawWindow)
            break;
        // Only the change from up to down cancels: readings of 0, 1, 1 make one press, and a
        // button held since before the loop makes none.
        before = buttons;
    }
    for (int polls = 0; polls < kButtonPollLimit && win_PollMouseButton() != 0; ++polls) {
    }
    // Runs before the target is tested, so the prompt is replaced after a cancel too.
    status_Port().ui_ShowStatus(5, 0, "");
    if (target == nullptr)
        return 0;
    // No step is open during the wait; the checks and the undo step belong to this call, so a
    // cancelled choice leaves the history untouched.
    return FeatureTree_MoveFeatureAfter(entity, target);
}
