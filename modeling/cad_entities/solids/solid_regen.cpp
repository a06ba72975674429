// SolidClass::Update and the builder stages (see solid_regen.h).
#include "modeling/cad_entities/solids/solid_regen.h"

#include <string>
#include <unordered_set>

#include "modeling/acis/session/link.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/features/feature_refs.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_builders.h"
#include "modeling/cad_entities/solids/solid_primitives.h"
#include "modeling/xform/instances/instances.h"

namespace {

// A count and not a flag, because updates nest: regenerating the parents can update other solids,
// and the end of an inner update must not make the outer one look finished.
int g_updating = 0;
// Counts the living SolidRestoreScope objects, so an inner scope that ends leaves the outer one in
// force.
int g_restoring = 0;
SolidDerivedBuilder g_assembly = nullptr;

int16_t NoBuilder(SolidClass& solid, const char* what) {
    const std::string text = std::string("Solid: no ") + what + " builder for subtype " +
                             std::to_string(solid.IsSubType()) + "; the solid keeps its body";
    LOGGER_Warning(text.c_str(), __FILE__, __LINE__);
    // Nothing here touches the body, so the failure branch of Update finds the old one still in
    // place.
    return SOLID_STAGE_FAILED;
}

// The body's ids come in the body's order, without the entries equal to kNoId. The stored list is
// used when there is no body, and also when the body yields no usable id.
void Collect(const SolidClass& solid, bool faces, std::vector<int32_t>* out) {
    out->clear();
    const tvk::BodyPtr& body = solid.Body();
    if (body) {
        const std::vector<tvk::Id>& ids = faces ? body->faceIds() : body->edgeIds();
        out->reserve(ids.size());
        for (tvk::Id id : ids)
            if (id != tvk::kNoId)
                out->push_back(id);
    }
    if (out->empty())
        *out = faces ? solid.FaceIds() : solid.data.EdgeIds;
}

// With own ids 3, 5, 8 and parent ids 3, 8, the created list becomes 5. Without a parent solid
// every id counts as created. The old list is replaced in both cases, so repeating the call does
// not pile up ids.
void RecordCreated(SolidClass& solid, bool faces) {
    std::vector<int32_t>& created = faces ? solid.data.CreatedFaceIds : solid.data.CreatedEdgeIds;
    std::vector<int32_t> own;
    Collect(solid, faces, &own);
    EntData* parentEntity = nullptr;
    link_FindParent(solid.LinkHead(), 255, 1, &parentEntity);
    const SolidClass* parent = solid_Of(parentEntity);
    if (parent == nullptr) {
        created = std::move(own);
        return;
    }
    std::vector<int32_t> theirs;
    Collect(*parent, faces, &theirs);
    // The set serves only the lookup; the loop runs over the solid's own list, which keeps the
    // order of the result.
    const std::unordered_set<int32_t> known(theirs.begin(), theirs.end());
    created.clear();
    for (int32_t id : own)
        if (known.count(id) == 0)
            created.push_back(id);
}

}  // namespace

bool solid_UpdateRunning() {
    return g_updating > 0;
}

SolidRestoreScope::SolidRestoreScope() {
    ++g_restoring;
}

SolidRestoreScope::~SolidRestoreScope() {
    --g_restoring;
}

SolidDerivedBuilder solid_SetAssemblyBuilder(SolidDerivedBuilder builder) {
    // The previous builder is handed back so that a caller can install its own for a while and
    // then restore it. Null uninstalls.
    SolidDerivedBuilder old = g_assembly;
    g_assembly = builder;
    return old;
}

SolidStages solid_DefaultStages() {
    // The entries fill SolidStages by position and all share one function type, so two swapped
    // entries would still compile and change the order of the rebuild.
    return {&Solid_BuildPassThrough, &Solid_BuildPrimitive,     &Solid_BuildProfileSolid,
            &Solid_BuildFeature,     &Solid_BuildHistoryHolder, &Solid_BuildOther};
}

SolidStages& solid_Stages() {
    // Made on first use and returned by reference, so a replaced entry stays in force for later
    // updates until it is set back.
    static SolidStages stages = solid_DefaultStages();
    return stages;
}

// ---- stages -------------------------------------------------------------------------

int16_t Solid_BuildPassThrough(SolidClass& solid) {
    const uint8_t state = solid.SuppressState();
    // Any other state hands the solid its parent's body whatever its subtype, because this stage
    // is asked before the builders.
    if (state == 0 || state == 2 || state == 3)
        return SOLID_STAGE_NOT_MINE;
    EntData* parent = nullptr;
    if (!link_FindHistoryParent(&solid, 1, &parent) || parent == nullptr)
        return SOLID_STAGE_FAILED;
    // The split builder puts its results into piece solids and not into the holder, so the body is
    // taken from the holder's own history parent. One holder is stepped over, not a chain of them.
    if (parent->Type() == ENT_SOLID && parent->IsSubType(solidsub::split)) {
        EntData* above = nullptr;
        if (!link_FindHistoryParent(parent, 1, &above) || above == nullptr)
            return SOLID_STAGE_FAILED;
        parent = above;
    }
    GEI_CopyBodyTo(parent, &solid, false);
    return solid.Body() ? 1 : SOLID_STAGE_FAILED;
}

int16_t Solid_BuildHistoryHolder(SolidClass& solid) {
    if (solid.IsSubType() != solidsub::historyHolder)
        return SOLID_STAGE_NOT_MINE;
    EntData* parent = nullptr;
    // A holder whose history is gone deletes what is linked to it and then marks itself deleted.
    // It answers 1, so Update does not treat this as a failed build.
    if (!link_FindParent(solid.LinkHead(), LINK_SOLID_HISTORY, 1, &parent) || parent == nullptr) {
        link_DeleteLinked(&solid, 0, 0);
        solid.Flags().SetDeleteState(ENT_DELETED);
        return 1;
    }
    EntData* end = link_Services().Solid_FindFeatureOwner(parent, false, false);
    if (end == nullptr)
        return SOLID_STAGE_FAILED;
    GEI_CopyBodyTo(end, &solid, false);
    // The holder's dependents are marked before the lights are updated; each light then passes the
    // change on to its own dependents. Children under LINK_LIGHT that are not lights are skipped
    // without ending the search.
    link_Propagate(0, &solid);
    EntData* light = nullptr;
    for (int n = 1; link_FindChild(solid.LinkHead(), LINK_LIGHT, n, &light) && light != nullptr; ++n) {
        if (light->Type() != ENT_LIGHT)
            continue;
        light->Update();
        link_Propagate(0, light);
    }
    return 1;
}

int16_t Solid_BuildOther(SolidClass& solid) {
    const uint8_t s = solid.IsSubType();
    // A plain solid has nothing to be built from, so its existing body is the result, and having
    // none is a failure.
    if (s == solidsub::plain)
        return solid.Body() ? 1 : SOLID_STAGE_FAILED;
    if (s == solidsub::assembly) {
        if (g_assembly == nullptr)
            return NoBuilder(solid, "assembly");
        const int16_t built = g_assembly(solid);
        // A positive answer is not enough: the assembly must also have a body. This also turns a
        // "not mine" from the installed builder into a failure, since no stage follows.
        return built > 0 && solid.Body() ? built : SOLID_STAGE_FAILED;
    }
    const int16_t derived = Solid_BuildDerived(solid);
    // A subtype that nobody claims counts as built with the body it has, which is why this last
    // stage does not answer -1.
    return derived != SOLID_STAGE_NOT_MINE ? derived : 1;
}

// ---- the success steps ------------------------------------------------------------------

void Solid_SyncHistoryHolder(SolidClass& solid) {
    if (solid.IsSubType() == solidsub::historyHolder || solid.LinkHead() == nullptr)
        return;
    EntData* root = link_Services().Solid_GetRootSolid(&solid, false, nullptr);
    if (root == nullptr || root == &solid)
        return;
    link_Propagate(0, root);
    // The holder shows the end of the history. In a chain A, B, C, an update of C copies its body
    // into the holder at once, while an update of A only marks the holder, since B and C have yet
    // to follow.
    if (link_Services().Solid_FindFeatureOwner(&solid, false, false) == &solid) {
        if (SolidClass* holder = solid_Of(root))
            Solid_BuildHistoryHolder(*holder);
        root->Flags().SetNeedsRegen(0);
    } else {
        root->Flags().SetNeedsRegen(1);
    }
}

void Solid_CollectEdgeIds(const SolidClass& solid, std::vector<int32_t>* out) {
    Collect(solid, false, out);
}

void Solid_CollectFaceIds(const SolidClass& solid, std::vector<int32_t>* out) {
    Collect(solid, true, out);
}

void Solid_RecordCreatedEdges(SolidClass& solid) {
    RecordCreated(solid, false);
}

void Solid_RecordCreatedFaces(SolidClass& solid) {
    RecordCreated(solid, true);
}

// ---- Update ------------------------------------------------------------------------------

int SolidClass::Update() {
    if (globals == nullptr)
        return 0;
    // With kernel updates switched off the call reports success but leaves the body, the marks and
    // the build state as they were.
    if (globals->KernelUpdateEnabled == 0)
        return 1;

    // From here on there must be no early return: the hidden state and the update count are put
    // back only at the end of the method.
    const uint8_t hidden = Flags().hiddenState;
    Flags().hiddenState = 1;
    ++g_updating;
    // Read before the stages run, because afterwards a new body would hide the answer. Both the
    // restore test and the refresh of the sub-entity ids depend on it.
    const bool hadNoBody = !Body();
    // A body made again from an unchanged record changes nothing its dependents see.
    const bool restoring = g_restoring > 0 && hadNoBody && Flags().NeedsRegen() == 0;
    // Stands for the length of the build. It goes back to 0 on success, or on failure if a body is
    // left; a solid that ends without a body keeps the 2.
    data.BuildState = 2;

    int16_t result = 0;
    // The parents come first because the builders work from them. If they fail, no stage is asked
    // and the result stays 0.
    if (link_RegenerateParents(this)) {
        // Step 4 drops what was drawn from the old body; the facets go with the
        // display data on success.
        if (LinkHead() != nullptr)
            FeatureSolid_UpdateRefs(this);

        const SolidStages& stages = solid_Stages();
        for (SolidStage stage : {stages.passThrough, stages.primitive, stages.profileSolid, stages.feature,
                                 stages.historyHolder, stages.other}) {
            if (stage == nullptr)
                continue;
            result = stage(*this);
            if (result != SOLID_STAGE_NOT_MINE)
                break;
        }
        // A negative result is left only when no stage claimed the solid; it counts as a failure.
        if (result < 0)
            result = 0;
    }

    if (result > 0) {
        // Only the failed state is lifted; a suppressed solid that took its parent's body stays
        // suppressed.
        if (SuppressState() == SOLID_FAILED)
            SuppressState() = SOLID_ACTIVE;
        ClearDisplayData();
        RefreshSubEntityIds(hadNoBody);
        FreeExtents();
        // A split is left out because its builder already propagates from each piece it fills.
        if (IsSubType() != solidsub::split && LinkHead() != nullptr && !restoring)
            link_Propagate(0, this);
        Flags().SetNeedsRegen(0);
        data.BuildState = 0;
        Solid_SyncHistoryHolder(*this);
        Flags().pickMark = 1;
        // The created lists are compared only now, when the body and its sub-entity ids are the
        // new ones.
        Solid_RecordCreatedEdges(*this);
        Solid_RecordCreatedFaces(*this);
    } else {
        // Parents that failed end the same way as a builder that failed: the
        // dependents rebuild from the last good body. A solid that keeps its last
        // good body is done with; one left without a body could not be rebuilt
        // and stays marked, so that Edit > Regenerate tries it again and says
        // so, and a save keeps the mark.
        if (LinkHead() != nullptr)
            link_Propagate(0, this);
        Flags().SetNeedsRegen(Body() ? 0 : 1);
        SuppressState() = SOLID_FAILED;
        if (Body())
            data.BuildState = 0;
    }
    Flags().hiddenState = hidden;
    --g_updating;
    // Callers see 1 for any positive stage result, not the stage's own number.
    return result > 0 ? 1 : 0;
}
