// The creation and re-application steps of the blend and chamfer features
// (see blend_feature.h).
#include "modeling/tools/blends/blend_feature.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "modeling/acis/blends/edge_blends.h"
#include "modeling/acis/session/fingerprints.h"
#include "modeling/appstate/appstate.h"
#include "modeling/base/istring.h"
#include "modeling/base/mem.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/solids/solid_services.h"
#include "modeling/editbar/editbar.h"
#include "modeling/tools/blends/blend_state.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/solids/typed_change.h"
#include "modeling/undo/undolist.h"
#include "platform/kernel/bodies/body.h"

namespace {

// DeleteState is read only after the null test, so a null pointer counts as not live.
bool Live(const EntData* entity) {
    return entity != nullptr && entity->Flags().DeleteState() == ENT_LIVE;
}

// Compares addresses only and never reads through the pointer it is given; the walk is linear in
// the length of the model list.
bool InModel(const EntData* entity) {
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (e->GetEntity() == entity)
            return true;
    return false;
}

// Both tests are needed: Update has to report success and a body has to exist afterwards. Body is
// not asked when Update returned 0.
bool Built(SolidClass* feature) {
    return feature->Update() != 0 && feature->Body();
}

// One typed change of the feature (typed_change.h): true when the feature
// holds the values afterwards (rebuilt with them, or they were in force
// already), false when the kernel refused them.
template <typename Write>
bool ChangeWithUndo(SolidClass* feature, uint32_t undoText, Write&& write) {
    // Without a feature the answer is false, the same as a refusal, so callers need no null test
    // of their own.
    if (feature == nullptr)
        return false;
    SolTypedChange change;
    change.solid = feature;
    change.undoText = undoText;
    change.write = std::forward<Write>(write);
    return soltool_ApplyTypedChange(change) != SolTypedOutcome::kRefused;
}

// Null for a null pointer and for a solid of another class; callers use that to skip the edge
// records, which are reached through BlendSolidClass.
BlendSolidClass* AsBlend(SolidClass* feature) {
    return dynamic_cast<BlendSolidClass*>(feature);
}

// The records' keys in list order, taken before any is rewritten.
std::vector<int32_t> RecordKeys(const SolidClass& feature) {
    // The result is a copy, so a loop over it does not depend on the record list staying unchanged
    // while records are set. A feature without a list gives an empty vector, and such loops do
    // nothing.
    std::vector<int32_t> keys;
    if (feature.data.BlendEdges)
        for (const BlendEdgeRec& r : *feature.data.BlendEdges)
            keys.push_back(r.EdgeId);
    return keys;
}

// The two values of a two-ends record: exchanged for a record whose values
// run the other way (chain flag set), each record from its own copy, so the
// feature's fields stay as typed.
void WriteTwoEnds(SolidClass& feature, double first, double second) {
    // A solid that is not a blend solid has no records to write here; the caller has already set
    // its D1 and D2.
    BlendSolidClass* blend = AsBlend(&feature);
    if (blend == nullptr)
        return;
    for (int32_t key : RecordKeys(feature)) {
        int32_t f1 = -1, f2 = -1;
        double v1 = 0, v2 = 0;
        int16_t chain = 0;
        // The record is read for its faces and chain flag, which go back unchanged; the old values
        // v1 and v2 are dropped. A key whose record cannot be read is passed over and the others
        // are still written.
        if (!blend->GetEdgeBlend2(key, &f1, &f2, &v1, &v2, &chain))
            continue;
        // Start and end are fresh for each record, so one exchange does not carry over to the
        // next. With first 0.25 and second 0.5, a record with chain 0 gets 0.25 and 0.5, one with
        // chain 1 gets 0.5 and 0.25.
        double start = first, end = second;
        if (chain != 0)
            std::swap(start, end);
        blend->SetEdgeBlend2(key, f1, f2, start, end, chain);
    }
}

}  // namespace

// The nothrow form gives null instead of an exception, and that null is returned after the report.
// soltool_CreateBlendFeature accepts it as a null feature and answers null in turn.
BlendSolidClass* soltool_NewBlendSolid() {
    auto* solid = new (std::nothrow) BlendSolidClass();
    if (!MEM_CheckAlloc(solid, "BlendSolidClass"))
        LOGGER_Error("Out of memory: the blend feature solid could not be made", __FILE__, __LINE__);
    return solid;
}

SolidClass* soltool_NewPlainSolid() {
    auto* solid = new (std::nothrow) SolidClass();
    if (!MEM_CheckAlloc(solid, "SolidClass"))
        LOGGER_Error("Out of memory: the blend feature solid could not be made", __FILE__, __LINE__);
    return solid;
}

// The order matters: links and list entry are taken away while the feature still exists, so
// neither is left pointing at freed memory. The caller's pointer is invalid afterwards. A null
// feature is allowed, and then only the source is drawn again.
void soltool_DiscardBlendFeature(SolidClass* feature, EntData* source, bool sourceErased) {
    if (feature != nullptr) {
        link_RemoveAll(feature, 0, 0);
        if (ModelList != nullptr)
            ModelList->RemoveEntity(feature);
        delete feature;
    }
    if (source != nullptr && sourceErased)
        source->DrawAs(1);
}

SolidClass* soltool_CreateBlendFeature(BlendCreation& c) {
    SolidClass* feature = c.feature;
    // Ownership moves here: the field is cleared at once, so the caller's struct holds no pointer
    // to a feature that a later failure destroys.
    c.feature = nullptr;
    if (feature == nullptr || c.source == nullptr) {
        // Nothing has been erased yet, so no source is passed on to be redrawn; a feature that
        // came without a source is still destroyed.
        soltool_DiscardBlendFeature(feature, nullptr, false);
        return nullptr;
    }
    // The links have to be in place before the build below, whether made here or by the caller.
    // Inputs with a null entity are skipped.
    if (!c.linked) {
        link_Add(c.source, feature, LINK_SOLID_FILLET, 0, SOLTOOL_LINK_HISTORY_PARENT);
        for (const SolFeatureInput& input : c.inputs)
            if (input.entity != nullptr)
                link_Add(input.entity, feature, input.linkType, 0, input.state);
    }
    if (c.copyDisplay)
        solid_CopyDisplayAttributes(*c.source, *feature);
    if (c.eraseSource)
        c.source->DrawAs(0);
    // From here on every failure goes through the discard step, which undoes the links and the
    // list entry and redraws the source only if it was erased above.
    if (ModelList == nullptr || !ModelList->Append(feature)) {
        soltool_DiscardBlendFeature(feature, c.source, c.eraseSource);
        return nullptr;
    }
    // Hidden while it is built, so that no view shows a half-made feature.
    feature->Flags().hiddenState = 1;
    if (!Built(feature)) {
        soltool_DiscardBlendFeature(feature, c.source, c.eraseSource);
        return nullptr;
    }
    // The flag is cleared only after a successful build; the feature itself is drawn at the very
    // end, once the sources are hidden.
    feature->Flags().hiddenState = 0;
    for (EntData* other : c.alsoHidden)
        if (other != nullptr)
            other->DrawAs(0);
    // A source that stayed visible during the build is erased now; with eraseSource set that
    // happened earlier. Either way it is off the screen before the feature is drawn.
    if (!c.eraseSource)
        c.source->DrawAs(0);
    UndoList* history = undo_GetCurrent();
    // The command is opened only after the build succeeded, so a failed creation adds nothing to
    // the history. It stays false without a current undo list or when InitList returns 0.
    const bool open = history != nullptr && history->InitList(IString_Text(c.undoText).c_str(), 1) != 0;
    Ent_CopyAttributes(c.source, feature);
    // The main source and the further ones are hidden by the same loop, so one undo command covers
    // them all.
    std::vector<EntData*> hidden{c.source};
    hidden.insert(hidden.end(), c.alsoHidden.begin(), c.alsoHidden.end());
    for (EntData* source : hidden) {
        if (source == nullptr)
            continue;
        // With an open command the hiding goes through Undo and is recorded; without one the flag
        // is set directly, so the sources end up hidden but nothing can be undone.
        if (open)
            source->Undo(UNDO_FLAG, UNDO_FLAG_HIDE);
        else
            source->Flags().hiddenState = 1;
    }
    if (open) {
        // Recorded in the same command as the hidden sources, so that undoing takes the feature
        // away and brings the sources back together. CloseList has to come last.
        feature->Undo(UNDO_REMOVE, 0);
        history->CloseList();
    }
    // Attached and selected, so that typed values and the side toggle find it.
    if (c.attachToBar)
        EditBar_SetEntity(feature);
    feature->DrawAs(1);
    return feature;
}

SolidClass* soltool_BarFeature() {
    return soltool_AttachedFeature();
}

SolidClass* soltool_EditedOrAttached() {
    // The remembered feature counts only while it is not deleted and is still in the model list;
    // otherwise the bar's entity is used.
    if (editedFeature != nullptr && Live(editedFeature) && InModel(editedFeature))
        return editedFeature;
    return soltool_BarFeature();
}

bool soltool_ReapplyBlend(SolidClass* feature, uint32_t undoText, bool withSecond) {
    return ChangeWithUndo(feature, undoText, [withSecond](SolidClass& f) {
        // D1, and D2 when asked for, are written before the subtype is looked at, so a feature
        // whose records are not handled below still takes the typed values.
        f.data.D1 = gBlendRadius;
        if (withSecond)
            f.data.D2 = gBlendSecondValue;
        const uint8_t sub = f.IsSubType();
        BlendSolidClass* blend = AsBlend(&f);
        if (blend == nullptr ||
            (sub != BLEND_SUB_EDGE && sub != CHAMFER_SUB_KINDS && sub != BLEND_SUB_CORNER))
            return;
        // Mode 4 is the two-ends blend: D2 takes the second radius, replacing what withSecond may
        // have put there, and the records are written with the exchange for reversed ones.
        if (sub == BLEND_SUB_EDGE && f.data.S1 == 4) {
            f.data.D2 = gBlendRadius2;
            WriteTwoEnds(f, f.data.D1, f.data.D2);
            return;
        }
        // A nonzero D3 marks an edge blend with two values per record; D2 is then the second
        // radius. With radii 0.5 and 0.75 each record gets 0.5 and 0.75, unexchanged whatever its
        // chain flag, while with D3 at 0 it gets 0.5 alone.
        const bool twoValues = sub == BLEND_SUB_EDGE && f.data.D3 != 0.0;
        if (twoValues)
            f.data.D2 = gBlendRadius2;
        for (int32_t key : RecordKeys(f)) {
            int32_t f1 = -1, f2 = -1;
            double v1 = 0, v2 = 0;
            int16_t chain = 0;
            if (!blend->GetEdgeBlend2(key, &f1, &f2, &v1, &v2, &chain))
                continue;
            if (twoValues)
                blend->SetEdgeBlend2(key, f1, f2, f.data.D1, f.data.D2, chain);
            else
                blend->SetEdgeBlend(key, f1, f2, f.data.D1, chain);
        }
    });
}

bool soltool_ReapplyChamfer(SolidClass* feature, uint32_t undoText) {
    if (feature == nullptr)
        return false;
    // The kind is the feature's own: its subtype and option (mode 4 for two ends).
    const uint8_t sub = feature->IsSubType();
    // Subtype, option and mode are read before the change starts, and the resulting kind is
    // captured by value. Subtype 175 with option 40 gives 258, for example; subtype 176 with mode
    // 4 gives 256 whatever its option, since that test comes before option 30. A combination not
    // listed stays -1, and the write then changes nothing.
    const int16_t option = feature->data.S2;
    const int16_t mode = feature->data.S1;
    int kind = -1;
    if (sub == CHAMFER_SUB_KINDS && option == 0)
        kind = 0;
    else if (sub == CHAMFER_SUB_KINDS && option == 20)
        kind = 1;
    else if (sub == CHAMFER_SUB_ANGLE && option == 0)
        kind = 2;
    else if (sub == CHAMFER_SUB_KINDS && option == 21)
        kind = 3;
    else if (sub == CHAMFER_SUB_VARYING && mode == 4)
        kind = 256;
    else if (sub == CHAMFER_SUB_VARYING && option == 30)
        kind = 257;
    else if (sub == CHAMFER_SUB_ANGLE && option == 40)
        kind = 258;
    else if (sub == CHAMFER_SUB_KINDS && option == 51)
        kind = 260;
    // The point kind (option 22) keeps a distance at each of its points,
    // which one typed distance does not give: nothing is rewritten.
    return ChangeWithUndo(feature, undoText, [kind](SolidClass& f) {
        BlendSolidClass* blend = AsBlend(&f);
        const std::vector<int32_t> keys = RecordKeys(f);
        // Sets the same four values in every record. On a solid that is not a blend solid both
        // helpers do nothing, and only the feature's own fields change.
        auto values = [&](double a, double b, double c, double d) {
            if (blend != nullptr)
                for (int32_t key : keys)
                    blend->SetEdgeValues(key, a, b, c, d);
        };
        // The records of one distance: each keeps its faces and chain.
        auto distance = [&](double d) {
            if (blend != nullptr)
                for (int32_t key : keys) {
                    int32_t f1 = -1, f2 = -1;
                    double v1 = 0;
                    int16_t chain = 0;
                    if (blend->GetEdgeBlend(key, &f1, &f2, &v1, &chain))
                        blend->SetEdgeBlend(key, f1, f2, d, chain);
                }
        };
        switch (kind) {
            // The equal-distance kind is the only one that also takes the bar's second field, into
            // D6; its records get the distance alone.
            case 0:
                f.data.D1 = gChamferDist1;
                f.data.D6 = gBlendSecondValue;
                distance(gChamferDist1);
                break;
            case 1:
                f.data.D1 = gChamferDist1;
                f.data.D2 = gChamferDist2;
                values(gChamferDist1, gChamferDist2, gChamferDist1, gChamferDist2);
                break;
            // The records take four values, so the one pair is given twice: 0.5 and 45 become 0.5,
            // 45, 0.5, 45. The feature itself keeps the pair once, in D1 and D2.
            case 2:
                f.data.D1 = gChamferDist1;
                f.data.D2 = gChamferAngle1;
                values(gChamferDist1, gChamferAngle1, gChamferDist1, gChamferAngle1);
                break;
            case 3:
            case 260:
                // The corner and fixed-width kinds build from their records'
                // distance: the typed one goes there too.
                f.data.D1 = gChamferDist1;
                distance(gChamferDist1);
                break;
            case 256:
                f.data.D1 = gChamferDist1;
                f.data.D2 = gChamferDist2;
                WriteTwoEnds(f, f.data.D1, f.data.D2);
                break;
            case 257:
                f.data.D1 = gChamferDist1;
                f.data.D2 = gChamferDist2;
                f.data.D3 = gChamferDist3;
                f.data.D4 = gChamferDist4;
                values(gChamferDist1, gChamferDist2, gChamferDist3, gChamferDist4);
                break;
            // Distances and angles alternate here, in the fields as in the records: D1 and D3 are
            // distances, D2 and D4 angles.
            case 258:
                f.data.D1 = gChamferDist1;
                f.data.D2 = gChamferAngle1;
                f.data.D3 = gChamferDist2;
                f.data.D4 = gChamferAngle2;
                values(gChamferDist1, gChamferAngle1, gChamferDist2, gChamferAngle2);
                break;
            default:
                break;
        }
    });
}

int16_t soltool_ToggleBlendSide(int16_t keyState) {
    // Acts only for key state 0 with a control stamp of -1; otherwise, and when no selected
    // feature is attached, it answers 0 and changes nothing.
    if (keyState != 0 || drawtool_ControlStamp() != -1)
        return 0;
    SolidClass* feature = soltool_BarFeature();
    if (feature == nullptr || feature->Flags().selected == 0)
        return 0;
    const bool done = ChangeWithUndo(feature, BLEND_TEXT_CHANGE, [](SolidClass& f) {
        // D7 is treated as a switch with a tolerance: 0 or 0.00005 becomes 1, while 1 or -1
        // becomes 0.
        f.data.D7 = std::fabs(f.data.D7) < 0.0001 ? 1.0 : 0.0;
    });
    if (!done)
        return 0;
    EditBar_AttachSelected(feature);
    return 1;
}

namespace {

bool g_dialogOpen = false;

int16_t OptionsKey(int16_t keyState, bool chamfer) {
    // The open flag keeps a second key event from starting another dialog while Run is still busy.
    // The answer is 1 whether or not a dialog was shown.
    if (keyState != 0 || drawtool_ControlStamp() != -1 || g_dialogOpen)
        return 1;
    g_dialogOpen = true;
    // The dialog works on a copy, so Cancel leaves the shared options untouched. After OK each
    // value is reduced to 0 or 1, and the chamfer form never writes the reference option back.
    BlendOptionValues values;
    values.chain = gBlendChain;
    values.reference = gBlendReference;
    values.remoteInts = gBlendRemoteInts;
    if (soltool_BlendOptionsDialog().Run(chamfer, &values)) {
        gBlendChain = values.chain != 0 ? 1 : 0;
        gBlendRemoteInts = values.remoteInts != 0 ? 1 : 0;
        if (!chamfer)
            gBlendReference = values.reference != 0 ? 1 : 0;
    }
    g_dialogOpen = false;
    return 1;
}

}  // namespace

int16_t soltool_BlendOptionsKey(int16_t keyState) {
    return OptionsKey(keyState, false);
}

int16_t soltool_ChamferOptionsKey(int16_t keyState) {
    return OptionsKey(keyState, true);
}

void soltool_SetControlHook(int16_t (*hook)(int16_t)) {
    if (AppState* state = app_State())
        state->SetControlKeyHook(hook);
}

void soltool_ClearControlShiftStamp() {
    if (AppState* state = app_State())
        state->KeyState(KEY_CONTROL_SHIFT_STATE) = 0;
}

// Both results are set to -1 before the query, so they hold a defined value if it fills in
// nothing. They are written unconditionally and must not be null.
int16_t soltool_EdgeFaces(EntData* solid, int32_t edgeId, int32_t* face1, int32_t* face2) {
    *face1 = -1;
    *face2 = -1;
    return GEI_GetEdgeFaceIds(solid, edgeId, face1, face2);
}

std::vector<int32_t> soltool_VertexEdgeIds(EntData* solid, const Pt3D& point) {
    std::vector<int32_t> out;
    auto* s = dynamic_cast<SolidClass*>(solid);
    if (s == nullptr || !s->Body())
        return out;
    const tvk::Body& body = *s->Body();
    for (int v = 0; v < body.vertexCount(); ++v) {
        const tvk::Point3 p = body.vertexPoint(v);
        // Each axis is tested on its own: a point 0.0000005 off in x still matches, one 0.000002
        // off does not.
        if (std::fabs(p.x - point.x) > BLEND_TINY || std::fabs(p.y - point.y) > BLEND_TINY ||
            std::fabs(p.z - point.z) > BLEND_TINY)
            continue;
        for (int edge : body.vertexEdges(v)) {
            const tvk::Id id = body.edgeId(edge);
            // Edges without an id are left out, and an id that the vertex lists more than once is
            // returned once, in the order first met.
            if (id != tvk::kNoId && std::find(out.begin(), out.end(), id) == out.end())
                out.push_back(id);
        }
        // Only the first matching vertex is used; later ones within the same tolerance are not
        // looked at.
        break;
    }
    return out;
}

void soltool_DrawEdgeChain(EntData* solid, int32_t edgeId) {
    GEI_GetSmoothEdgeChain(solid, 1, edgeId, nullptr);
}
