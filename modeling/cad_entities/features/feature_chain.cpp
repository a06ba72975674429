// Feature chain regeneration, list regeneration, history replay and the body a
// solid borrows from its chain (see feature_chain.h).
#include "modeling/cad_entities/features/feature_chain.h"

#include <cstring>
#include <unordered_set>
#include <vector>

#include "modeling/acis/session/link.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/features/feature_refs.h"
#include "modeling/cad_entities/features/feature_services.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/ports/message_port.h"
#include "modeling/ports/refresh_port.h"
#include "modeling/ports/status_port.h"
#include "modeling/undo/hook/undo.h"

namespace {

// Stands in whenever no services object is installed, so feat_Services() can return a reference
// without its callers testing for null.
FeatureServices g_defaultServices;
// Null means the default object. The pointer is borrowed: nothing here deletes it, so an installed
// object has to outlive its use.
FeatureServices* g_services = nullptr;

bool IsSolid(const EntData* e) {
    return e != nullptr && e->Type() == ENT_SOLID;
}

bool HasBody(const EntData* e) {
    return GEI_GetBody(e).IsBody();
}

bool NeedsRegen(const EntData* e) {
    return e->Flags().needsRegen != 0;
}

// The cast is unchecked, so a list passed to the chain functions must hold entities and nothing
// else.
EntData* At(kelList* list, int32_t i) {
    return static_cast<EntData*>(list->GetAt(i));
}

// The entity's whole name (or its default name), however long.
std::string NameOf(EntData* e) {
    if (e == nullptr)
        return std::string();
    if (e->HasName())
        return e->Name();
    char buffer[256] = {0};
    const char* name = e->GetName(buffer, static_cast<int>(sizeof buffer));
    return name != nullptr ? name : "";
}

// The name a user is told: the entity's own, or its kind's without the
// entity's number.
std::string ToldNameOf(EntData* e) {
    if (e == nullptr)
        return std::string();
    if (e->HasName())
        return e->Name();
    char buffer[256] = {0};
    const char* name = e->DefaultName(buffer, static_cast<int>(sizeof buffer), 0);
    return name != nullptr ? name : "";
}

// No entity, no current layer table, no item for the layer and a null or empty name all give the
// placeholder, so a failure text can be built even when the chain has no last solid.
std::string LayerNameOf(const EntData* e) {
    if (e == nullptr || CurrentLayerTable == nullptr)
        return FEAT_UNNAMED_LAYER;
    const LayerItem* item = CurrentLayerTable->GetItem(e->GetLayer());
    return item != nullptr && item->HasName() && item->Name()[0] != '\0' ? item->Name() : FEAT_UNNAMED_LAYER;
}

std::string Text(int id) {
    return link_Services().GetText(id);
}

// The solid that follows one in its chain: its first live history child, or
// through a live split solid that solid's first piece.
EntData* NextInChain(EntData* solid, bool throughSplit) {
    // Passing 1 asks for the first child, so where a solid has several history children the walk
    // follows one branch and the others are not visited.
    EntData* next = nullptr;
    if (!link_FindHistoryChild(solid, 1, &next, throughSplit))
        return nullptr;
    return next;
}

}  // namespace

FeatureServices& feat_Services() {
    return g_services != nullptr ? *g_services : g_defaultServices;
}

void feat_SetServices(FeatureServices* services) {
    g_services = services;
}

// The old pointer is saved in the initializer list, before the body overwrites it. Nested scopes
// therefore unwind in reverse order, each putting back what it found, including null for the
// default.
FeatureServicesScope::FeatureServicesScope(FeatureServices* services) : previous_(g_services) {
    g_services = services;
}

FeatureServicesScope::~FeatureServicesScope() {
    g_services = previous_;
}

// With a text "Rebuild failed", a failing solid "Hole", a root "Block" and a layer "Base" this
// gives "Rebuild failed: Hole (Block, on layer Base)". Without a root name, the name and its comma
// are dropped, leaving "(on layer Base)".
std::string feat_ChainFailureText(int textId, EntData* failing, EntData* root, EntData* last) {
    const std::string rootName = ToldNameOf(root);
    return Text(textId) + ": " + ToldNameOf(failing) + " (" + (rootName.empty() ? "" : rootName + ", ") +
           "on layer " + LayerNameOf(last) + ")";
}

// The list is appended to, not cleared, and first itself is not added, so a caller that wants it
// must add it beforehand. The result tests the whole list: it is 1 for a list that already held
// something even when no solid follows first.
int16_t feat_CollectChain(EntData* first, kelList* list) {
    if (first == nullptr || list == nullptr)
        return 0;
    const FeatureSolidData* data = feat_DataOf(first);
    // A missing list is captured now, while the solid still has its present geometry, so that a
    // later FeatureSolid_UpdateRefs has records to look for. An existing list is kept, since
    // capturing would replace it.
    if (data != nullptr && !data->refs)
        FeatureSolid_CaptureRefs(first);
    // A chain that loops back on itself ends where it would repeat.
    std::unordered_set<const EntData*> seen{first};
    for (EntData* current = first;;) {
        EntData* next = NextInChain(current, true);
        if (next == nullptr || !seen.insert(next).second)
            break;
        if (!list->Add(next))
            break;
        const FeatureSolidData* nextData = feat_DataOf(next);
        if (nextData != nullptr && !nextData->refs)
            FeatureSolid_CaptureRefs(next);
        current = next;
    }
    return list->GetCount() > 0 ? 1 : 0;
}

namespace {

// A solid's failure marks as an undo record: the command that tried the
// rebuild takes them back with it (a taken-back change leaves every feature
// marked as it was before), and redo marks them again.
struct FailureMarks {
    // The struct is stored and read back as raw bytes, so its fields must stay plain values. A
    // pointer or string member would not survive the copy.
    uint8_t featureState = 0;
    uint8_t needsRegen = 0;
};

FailureMarks MarksOf(EntData* solid) {
    FailureMarks marks;
    if (const FeatureSolidData* data = feat_DataOf(solid))
        marks.featureState = data->featureState;
    marks.needsRegen = solid->Flags().needsRegen;
    return marks;
}

// A block of any other size is ignored, so the fields are not filled from data with a different
// layout. The bytes are copied into a local because the block need not be aligned for the struct.
void RestoreMarks(EntData* solid, void* block, int32_t size) {
    if (solid == nullptr || block == nullptr || size != static_cast<int32_t>(sizeof(FailureMarks)))
        return;
    FailureMarks marks;
    std::memcpy(&marks, block, sizeof marks);
    if (FeatureSolidData* data = feat_DataOf(solid))
        data->featureState = marks.featureState;
    solid->Flags().SetNeedsRegen(marks.needsRegen);
}

// Takes the solid's marks as they are at the time of the call, in the same layout RestoreMarks
// reads.
bool CaptureMarks(EntData* solid, std::vector<unsigned char>* out) {
    if (solid == nullptr || out == nullptr)
        return false;
    const FailureMarks marks = MarksOf(solid);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&marks);
    out->assign(bytes, bytes + sizeof marks);
    return true;
}

// Must run before the marks are changed, because it records their current values. Without an open
// undo command nothing is recorded and the later change cannot be taken back this way.
void RecordMarks(EntData* solid) {
    if (!undo_IsOpen())
        return;
    const FailureMarks marks = MarksOf(solid);
    UndoMiscCallbacks callbacks;
    callbacks.restore = &RestoreMarks;
    callbacks.capture = &CaptureMarks;
    undo_SaveMiscData(solid, &marks, static_cast<int32_t>(sizeof marks), callbacks);
}

}  // namespace

int32_t feat_MarkChainFailed(kelList* list) {
    if (list == nullptr)
        return 0;
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        EntData* solid = At(list, i);
        // A solid whose needsRegen is already 0 keeps its feature state. The return value still
        // counts it: a list of three with one solid marked answers 3.
        if (solid == nullptr || !NeedsRegen(solid))
            continue;
        RecordMarks(solid);
        // One left without a body could not be rebuilt: it stays marked.
        if (HasBody(solid))
            solid->Flags().SetNeedsRegen(0);
        if (FeatureSolidData* data = feat_DataOf(solid))
            data->featureState = FEAT_STATE_FAILED;
    }
    return list->GetCount();
}

// Any solid of the chain may be passed, since the work starts from its top solid. The solids are
// rebuilt from first to last, because a later feature builds on the result of the earlier ones.
int16_t feat_RegenerateChain(EntData* solid, bool showProgress) {
    LinkServices& links = link_Services();
    EntData* first = links.Solid_FindTopSolid(solid);
    if (!IsSolid(first))
        return 0;
    kelList chain;
    // The first solid joins the list just when it has work to do, while its followers are always
    // collected. A first solid in good order with two followers gives a count of 2, which is also
    // the total the progress display shows.
    if (NeedsRegen(first) || !HasBody(first))
        chain.Add(first);
    feat_CollectChain(first, &chain);
    EntData* root = links.Solid_GetRootSolid(first, false, nullptr);
    const int32_t count = chain.GetCount();
    if (count == 0)
        return 1;
    EntData* last = At(&chain, count - 1);
    // A history holder alone in the list has no feature to rebuild, so clearing its flag is enough
    // and counts as success.
    if (count == 1 && last->IsSubType(SOLID_HISTORY_HOLDER) != 0) {
        last->Flags().SetNeedsRegen(0);
        return 1;
    }
    bool shown = false;
    // Captures by reference, so it sees shown as it stands at the moment of failure and ends the
    // progress display only if one was started. The explicit int16_t lets callers return its
    // result directly.
    auto fail = [&](int textId, EntData* failing) {
        feat_ShowRegenError(feat_ChainFailureText(textId, failing, root, last));
        if (shown)
            status_Port().ui_EndProgress();
        return int16_t{0};
    };
    for (int32_t i = 0; i < count; ++i) {
        EntData* s = At(&chain, i);
        if (showProgress) {
            status_Port().ui_SpinBusy(Text(FEAT_TEXT_REGENERATING) + ToldNameOf(s), count, i);
            shown = true;
        }
        // A solid without a body is rebuilt even when its flag is clear, except a split solid,
        // which may lack a body without needing work.
        if (!NeedsRegen(s) && (HasBody(s) || s->IsSubType(SOLID_SPLIT) != 0))
            continue;
        const FeatureSolidData* data = feat_DataOf(s);
        // References come before the update: this call writes the found edge and face ids into the
        // solid, and the rebuild uses them. Updating first would work from ids of the parent's
        // earlier body.
        if (data != nullptr && data->refs && FeatureSolid_UpdateRefs(s) == 0)
            return fail(FEAT_TEXT_REFS_NOT_FOUND, s);
        const bool visible = s->IsVisible();
        if (visible)
            s->DrawAs(0);
        if (s->Update() == 0) {
            const int16_t result = fail(FEAT_TEXT_REBUILD_FAILED, s);
            // Passes the whole list, so solids after the failing one that still carry needsRegen
            // are marked failed too, although the loop did not reach them.
            feat_MarkChainFailed(&chain);
            return result;
        }
        if (visible)
            s->DrawAs(1);
    }
    if (shown)
        status_Port().ui_EndProgress();
    return 1;
}

namespace {

// The loop of both list regenerations. Quiet: solids already failed are passed
// over without a message, and a failed update shows the restore text.
int16_t RegenerateList(kelList* list, bool quiet) {
    if (list == nullptr)
        return 0;
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        EntData* s = At(list, i);
        if (s == nullptr)
            continue;
        const FeatureSolidData* data = feat_DataOf(s);
        // Sampled before the references and the update are tried, so it tells whether the solid
        // had failed earlier, not whether it fails now. A solid failing for the first time is
        // reported in quiet mode too and ends the loop.
        const bool silent = quiet && data != nullptr && data->featureState == FEAT_STATE_FAILED;
        if (FeatureSolid_UpdateRefs(s) == 0) {
            if (silent)
                continue;
            feat_ShowRegenError(Text(FEAT_TEXT_REFS_NOT_FOUND) + ": " + ToldNameOf(s));
            return 0;
        }
        if (s->Update() == 0) {
            if (silent)
                continue;
            feat_ShowRegenError(Text(quiet ? FEAT_TEXT_RESTORE_FAILED : FEAT_TEXT_UPDATE_FAILED) + ": " +
                                ToldNameOf(s));
            return 0;
        }
    }
    // Reached once the loop has run to its end; a reported failure returns earlier and leaves the
    // other dirty entities alone. With the preference on, their regeneration decides the result.
    if (feat_Services().AutoRegen())
        return link_RegenerateDirty(0) ? 1 : 0;
    return 1;
}

}  // namespace

int16_t feat_RegenerateList(kelList* list) {
    return RegenerateList(list, false);
}

int16_t feat_RegenerateListQuiet(kelList* list) {
    return RegenerateList(list, true);
}

void feat_ShowRegenError(const std::string& text) {
    message_Port().MessageBox(1, text, Text(FEAT_TEXT_REGEN_CAPTION));
}

int16_t feat_RegenerateDependents(EntData* entity) {
    if (entity == nullptr)
        return 1;
    EntData* child = nullptr;
    // Link positions count from 1, and the loop ends at the first position without a child. Each
    // chain's result is ignored, so a failure, already shown by feat_RegenerateChain, does not
    // keep the remaining dependents from being tried.
    for (int n = 1; link_FindChild(entity->LinkHead(), LINK_ALL, n, &child); ++n) {
        if (IsSolid(child))
            feat_RegenerateChain(child, true);
    }
    return 1;
}

EntData* feat_FirstInChain(EntData* a, EntData* b) {
    EntData* first = link_Services().Solid_FindTopSolid(a);
    if (first == nullptr)
        return nullptr;
    if (first == a || first == b)
        return first;
    // Walks down from the top solid and returns the first match. In a chain S1, S2, S3 with a = S3
    // and b = S2 it meets S2 first and answers b. The set ends the walk on a looping chain, and a
    // null b simply never matches.
    std::unordered_set<const EntData*> seen{first};
    for (EntData* current = first;;) {
        current = NextInChain(current, false);
        if (current == nullptr || !seen.insert(current).second)
            return nullptr;
        if (current == a || current == b)
            return current;
    }
}

EntData* feat_ShowStep(EntData* solid, bool show) {
    LinkServices& links = link_Services();
    EntData* owner = links.Solid_FindFeatureOwner(solid, false, false);
    if (solid == nullptr || owner == nullptr)
        return owner;
    if (owner != solid) {
        GEI_CopyBodyTo(solid, owner, false);
        owner->Flags().hiddenState = 1;
        solid->Flags().hiddenState = 0;
    }
    if (FeatureSolidData* data = feat_DataOf(solid))
        data->bodyHeld = 0;
    refresh_Port().RedrawCurrentView();
    if (show) {
        message_Port().MessageBox(1, Text(FEAT_TEXT_REPLAY_STEP) + " " + ToldNameOf(solid),
                                  Text(FEAT_TEXT_REPLAY_CAPTION));
        feat_Services().WaitForUserEvent();
    }
    // The flags are set to fixed values, not put back to what they were before: after a step the
    // solid has hiddenState 1 and the owner 0. When the solid is its own owner, neither is
    // touched.
    if (owner != solid) {
        solid->Flags().hiddenState = 1;
        owner->Flags().hiddenState = 0;
    }
    return owner;
}

void feat_ReplayChain(EntData* solid) {
    EntData* first = link_Services().Solid_FindTopSolid(solid);
    if (first == nullptr)
        return;
    kelList chain;
    // feat_CollectChain leaves out the solid it starts from, so it is added here to make the
    // replay begin with the first feature.
    chain.Add(first);
    feat_CollectChain(first, &chain);
    for (int32_t i = 0; i < chain.GetCount(); ++i)
        feat_ShowStep(At(&chain, i), true);
}

int16_t feat_EnsureBody(EntData* solid) {
    if (solid == nullptr)
        return 0;
    if (HasBody(solid))
        return 1;
    LinkServices& links = link_Services();
    EntData* owner = links.Solid_FindFeatureOwner(solid, false, false);
    // The chain's last solid is preferred and the root is the fallback for when that one has no
    // body. Once a source is chosen, the result is whether the solid really has a body after the
    // copy, and no second source is tried.
    if (owner != nullptr && owner != solid && HasBody(owner)) {
        GEI_CopyBodyTo(owner, solid, false);
        return HasBody(solid) ? 1 : 0;
    }
    EntData* root = links.Solid_GetRootSolid(solid, false, nullptr);
    if (root != nullptr && root != solid && HasBody(root)) {
        GEI_CopyBodyTo(root, solid, false);
        return HasBody(solid) ? 1 : 0;
    }
    return 0;
}

// Unlike feat_RegenerateChain it does not look at needsRegen: the move changed what the features
// build on, so each listed solid is updated. An empty list answers 1, null entries are skipped,
// and solids rebuilt before a failure stay rebuilt.
int16_t Feature_RebuildMovedChain(kelList* list) {
    if (list == nullptr)
        return 0;
    const int32_t count = list->GetCount();
    EntData* last = count > 0 ? At(list, count - 1) : nullptr;
    EntData* root = last != nullptr ? link_Services().Solid_GetRootSolid(last, false, nullptr) : nullptr;
    for (int32_t i = 0; i < count; ++i) {
        EntData* s = At(list, i);
        if (s == nullptr)
            continue;
        const FeatureSolidData* data = feat_DataOf(s);
        if (data != nullptr && data->refs && FeatureSolid_UpdateRefs(s) == 0) {
            feat_ShowRegenError(feat_ChainFailureText(FEAT_TEXT_REFS_NOT_FOUND, s, root, last));
            return 0;
        }
        if (s->Update() == 0) {
            feat_ShowRegenError(feat_ChainFailureText(FEAT_TEXT_REBUILD_FAILED, s, root, last));
            return 0;
        }
    }
    return 1;
}

namespace {

// The history record of the holder naming other in the role, or null.
LinkRecord* HistoryRecord(EntData* holder, const EntData* other, uint8_t role) {
    if (holder == nullptr || other == nullptr)
        return nullptr;
    for (LinkRecord* r = holder->LinkHead(); r != nullptr; r = r->next)
        if (r->other == other && r->role == role && r->state == LINK_STATE_HISTORY)
            return r;
    return nullptr;
}

// A new record on the holder: a copy of the pattern naming other.
bool AppendCopy(EntData* holder, EntData* other, const LinkRecord& pattern) {
    LinkRecord* record = link_NewRecord();
    if (record == nullptr)
        return false;
    link_CopyRecord(&pattern, record);
    link_SetRecordTarget(other, record);
    link_AppendRecord(holder, record);
    return true;
}

}  // namespace

// Each history link is held as two records, one on either solid, and both ends must be changed
// together or the chain would read differently forwards and backwards. The lookups and checks come
// first, so a refusal happens before anything is saved or relinked.
int16_t Feature_MoveAfter(EntData* feature, EntData* target) {
    if (feature == nullptr || target == nullptr || feature == target)
        return 0;
    // P -> E -> D and T -> X become P -> D and T -> E -> X.
    EntData* p = nullptr;
    EntData* d = nullptr;
    EntData* x = nullptr;
    link_FindHistoryParent(feature, 1, &p);
    link_FindHistoryChild(feature, 1, &d, false);
    link_FindHistoryChild(target, 1, &x, false);
    if (p == nullptr || x == feature)
        return 0;
    LinkRecord* pToE = HistoryRecord(p, feature, LINK_ROLE_PARENT);
    LinkRecord* eToP = HistoryRecord(feature, p, LINK_ROLE_CHILD);
    LinkRecord* eToD = HistoryRecord(feature, d, LINK_ROLE_PARENT);
    LinkRecord* dToE = HistoryRecord(d, feature, LINK_ROLE_CHILD);
    LinkRecord* tToX = HistoryRecord(target, x, LINK_ROLE_PARENT);
    LinkRecord* xToT = HistoryRecord(x, target, LINK_ROLE_CHILD);
    // A chain that lacks a record is left exactly as it was.
    if (pToE == nullptr || eToP == nullptr || (d != nullptr && (eToD == nullptr || dToE == nullptr)) ||
        (x != nullptr && (tToX == nullptr || xToT == nullptr)))
        return 0;

    LinkServices& links = link_Services();
    // Saved after the last check and before the first change, so undo holds the old links and a
    // refused move leaves no undo entries.
    for (EntData* e : {p, feature, d, target, x})
        if (e != nullptr)
            links.SaveLinks(*e);
    link_Propagate(1, feature);
    if (d != nullptr)
        link_Propagate(1, d);

    // The links that made E, D and X, copied before any record changes: the
    // records may be the same ones (D is T, or X is P).
    LinkRecord linkOfE;
    LinkRecord linkOfD;
    LinkRecord linkOfX;
    link_CopyRecord(pToE, &linkOfE);
    if (eToD != nullptr)
        link_CopyRecord(eToD, &linkOfD);
    if (tToX != nullptr)
        link_CopyRecord(tToX, &linkOfX);

    // Closes the gap: P's record naming E now names D with the contents of D's former link, and
    // D's record names P. If E was last, P has no follower and its record goes. When D is T, P ->
    // E -> T -> X becomes P -> T at this point, and the steps below make it P -> T -> E -> X.
    if (d != nullptr) {
        link_OverwriteRecord(d, pToE, &linkOfD);
        link_SetRecordTarget(p, dToE);
    } else {
        link_RemoveRecord(p, pToE);
    }
    link_SetRecordTarget(target, eToP);
    // Records are reused: T's record for X now names E, X's names E, and E's old record for D
    // names X. If E was the last feature it has no such record to spare, so a copy is appended
    // instead.
    if (x != nullptr) {
        link_OverwriteRecord(feature, tToX, &linkOfE);
        link_SetRecordTarget(feature, xToT);
        if (eToD != nullptr)
            link_OverwriteRecord(x, eToD, &linkOfX);
        else
            AppendCopy(feature, x, linkOfX);
        link_Propagate(1, x);
    } else {
        // The target was last and has no record to reuse, so it gets a new one carrying E's link.
        // E becomes the last feature, and its record naming D has to go or the chain would
        // continue from E back to D.
        AppendCopy(target, feature, linkOfE);
        if (eToD != nullptr)
            link_RemoveRecord(feature, eToD);
    }
    return 1;
}
