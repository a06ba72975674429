// The constant family of the Blend tool: the edge blend (edges, one face, two
// faces, an edge and a face, a whole solid), the two-value blend oriented
// round its face loops, and the corner blend (see blendtools.h).
#include <vector>

#include "modeling/acis/blends/edge_blends.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/input/input_track.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/tools/blends/blend_feature.h"
#include "modeling/tools/blends/blend_state.h"
#include "modeling/tools/blends/blendtools.h"
#include "modeling/tools/blends/edge_loops.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/options/toolopt.h"
#include "platform/kernel/bodies/body.h"

namespace {

// Runs the picking loops of the constant blends and turns each accepted pick into a blend feature.
// A Run function sets up the control hook and the edit bar, then repeats pick and make until
// gLeaveTool is set. The edge loop first classifies the selection to choose a maker; the other two
// go straight to theirs. Makers read the picks from the shared selection gSelect and the values
// from the gBlend globals, fill a new feature and hand it to soltool_CreateBlendFeature. They
// return 1 when a feature was made and 0 otherwise, and on 0 the loop clears the selection.
constexpr uint32_t kEdgeBlendPrompt = 1192, kHelpPointPrompt = 1191, kTwoValuePrompt = 3050;
constexpr uint32_t kTwoValueAttachedPrompt = 5281, kCornerPrompt = 3104;
constexpr uint32_t kReferencePrompt = 3056, kHoldlinePrompt = 3057;
constexpr int16_t kMostPicks = 1000;

void Message(uint32_t text) {
    app_MessageBox(1, IString_Text(text), IString_Text(BLEND_TEXT_TITLE));
}

// Needs a selection and an index below Items(); callers test Items() first, which also covers a
// null gSelect.
const PickResult& Item(int32_t i) {
    return gSelect->Record(i);
}

int32_t Items() {
    return gSelect != nullptr ? gSelect->Count() : 0;
}

// Answers 0 for an entity that is no solid or has no body, so a caller comparing counts must rule
// out 0 itself.
int32_t FaceCount(EntData* entity) {
    auto* solid = dynamic_cast<SolidClass*>(entity);
    return solid != nullptr && solid->Body() ? solid->Body()->faceCount() : 0;
}

// Picks one curve and links it to the feature after its source; false when
// the user left or picked nothing.
bool AskCurve(SolidClass* feature, uint32_t prompt) {
    // Starts from the selection's own mask and narrows it to exactly one pick.
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    SelectFilter::Set(request, 1, SELFILTER_ONLY);
    request.minimumCount = 1;
    request.maximumCount = 1;
    request.endWhenShiftUp = 0;
    request.selectionValue = 1;
    if (!soltool_BlendPick(request, prompt))
        return false;
    // The curve is read as record 0, the place the source's pick had before. Whatever a maker
    // needs from the earlier picks must therefore be taken before this call.
    EntData* curve = gSelect->Record(0).entity;
    if (curve == nullptr)
        return false;
    link_Add(curve, feature, LINK_SOLID_FILLET, 0, SOLTOOL_LINK_HISTORY_PARENT);
    return true;
}

// The shared start of a picking kind's loop.
void StartKind(int16_t (*hook)(int16_t)) {
    soltool_ClearControlShiftStamp();
    soltool_SetControlHook(hook);
}

}  // namespace

// Tests run from the narrow cases to the broad one, and the order of picking counts: an edge
// followed by a face is accepted as that pair, a face followed by an edge is not. When the answer
// is 0, pickKind is left unset; an empty selection gives 0 without a message.
int16_t soltool_ClassifyBlendPick(int16_t* pickKind) {
    const int32_t n = Items();
    if (n == 0)
        return 0;
    bool allEdges = true;
    for (int32_t i = 0; i < n; ++i)
        allEdges = allEdges && Item(i).kind == PICK_KIND_EDGE;
    if (allEdges) {
        // One feature has one source here, so edges of different entities are refused.
        for (int32_t i = 1; i < n; ++i)
            if (Item(i).entity != Item(0).entity) {
                Message(BLEND_TEXT_TWO_SOLIDS);
                return 0;
            }
        *pickKind = BLEND_PICK_EDGES;
        return 1;
    }
    const PickResult& a = Item(0);
    // One record can hold several ids, so the count is tested too: a record with all the faces of
    // a box must not pass as one face.
    if (n == 1 && a.kind == PICK_KIND_FACE && a.Count() == 1) {
        *pickKind = BLEND_PICK_ONE_FACE;
        return 1;
    }
    if (n == 2 && a.kind == PICK_KIND_FACE && Item(1).kind == PICK_KIND_FACE) {
        *pickKind = BLEND_PICK_TWO_FACES;
        return 1;
    }
    if (n == 2 && a.kind == PICK_KIND_EDGE && Item(1).kind == PICK_KIND_FACE) {
        *pickKind = BLEND_PICK_EDGE_FACE;
        return 1;
    }
    // A record holding as many ids as the body has faces means the whole solid, for example 6 ids
    // on a box. The test for more than 0 keeps an entity without a body, where both counts are 0,
    // from matching.
    if (n == 1 && a.Count() > 0 && a.Count() == FaceCount(a.entity)) {
        *pickKind = BLEND_PICK_SOLID;
        return 1;
    }
    Message(BLEND_TEXT_BAD_PICK);
    return 0;
}

// With wholeSolid 0 the edges are the picked ones; otherwise they come from the source itself,
// because the selection then holds the solid as one record and not its edges. Until the source is
// linked a failed feature can simply be deleted; after that it has to go through
// soltool_DiscardBlendFeature.
int16_t soltool_MakeEdgeBlend(int16_t wholeSolid) {
    if (Items() == 0)
        return 0;
    EntData* source = Item(0).entity;
    BlendSolidClass* feature = soltool_NewBlendSolid();
    if (feature == nullptr || source == nullptr) {
        delete feature;
        return 0;
    }
    if (wholeSolid == 0) {
        for (int32_t i = 0; i < Items(); ++i) {
            const int32_t id = Item(i).FirstId();
            // Each pick is tested as its record is added, so one bad edge in the middle drops the
            // whole feature, including the records already set.
            if (Item(i).kind != PICK_KIND_EDGE || GEI_IsSharpEdge(source, id) == 0) {
                Message(BLEND_TEXT_NOT_SHARP);
                delete feature;
                return 0;
            }
            int32_t f1 = -1, f2 = -1;
            soltool_EdgeFaces(source, id, &f1, &f2);
            feature->SetEdgeBlend(id, f1, f2, gBlendRadius, gBlendChain);
        }
        if (gBlendChain != 0)
            soltool_DrawEdgeChain(source, Item(0).FirstId());
    } else {
        IdList ids;
        GEI_GetSubEntityIds(source, 2, &ids);
        for (const int32_t id : ids) {
            int32_t f1 = -1, f2 = -1;
            soltool_EdgeFaces(source, id, &f1, &f2);
            feature->SetEdgeBlend(id, f1, f2, gBlendRadius, gBlendChain);
        }
    }
    // Linked before any curve is asked for, so that the source comes first among the feature's
    // links and the curves follow. Since the link already exists, c.linked is set below.
    link_Add(source, feature, LINK_SOLID_FILLET, 0, SOLTOOL_LINK_HISTORY_PARENT);
    feature->SetSubType(BLEND_SUB_EDGE);
    feature->data.S3 = gBlendRemoteInts;
    feature->data.D1 = gBlendRadius;
    feature->data.D2 = 0.0;
    feature->data.D3 = 0.0;
    // The type decides which fields carry meaning: 259 sets only S2, 260 needs a picked curve and
    // the first picked id, and the rest store gBlendSecondValue in D2.
    if (gFilletType == 259) {
        feature->data.S2 = 1;
    } else if (gFilletType == 260) {
        feature->data.S2 = 0;
        feature->data.S4 = 21;
        // Taken before AskCurve, which puts the curve in record 0.
        feature->RefFace1() = Item(0).FirstId();
        if (!AskCurve(feature, kHoldlinePrompt)) {
            soltool_DiscardBlendFeature(feature, source, false);
            return 0;
        }
    } else {
        feature->data.D2 = gBlendSecondValue;
        feature->data.S2 = 0;
        feature->data.S4 = 22;
    }
    // Comes after the type's own settings and replaces their S4: with type 260 and a reference, S4
    // goes from 21 to 20 and two curves are linked, the holdline first.
    if (gBlendReference != 0) {
        feature->data.S4 = 20;
        if (!AskCurve(feature, kReferencePrompt)) {
            soltool_DiscardBlendFeature(feature, source, false);
            return 0;
        }
    }
    BlendCreation c;
    c.feature = feature;
    c.source = source;
    c.undoText = BLEND_TEXT_UNDO;
    c.linked = true;
    return soltool_CreateBlendFeature(c) != nullptr ? 1 : 0;
}

namespace {

// Shared by the two pair kinds: mode 2 is two faces, mode 1 an edge and a face. Item(0) gives the
// source and the first reference id, Item(1) the second, so the order of picking carries through
// to the feature.
int16_t MakeFaceBlend(const Pt3D& helpPoint, int16_t mode) {
    if (Items() < 2)
        return 0;
    EntData* first = Item(0).entity;
    EntData* second = Item(1).entity;
    SolidClass* feature = soltool_NewPlainSolid();
    if (feature == nullptr || first == nullptr) {
        delete feature;
        return 0;
    }
    feature->AssignPts(&helpPoint, 1);
    BlendCreation c;
    c.feature = feature;
    c.source = first;
    // Only two faces on different entities need a second input, which is then hidden along with
    // the source. When both lie on one solid, the source link already covers them.
    if (mode == 2 && second != nullptr && second != first) {
        c.inputs.push_back({second, LINK_SOLID_FILLET, SOLTOOL_LINK_INPUT});
        c.alsoHidden.push_back(second);
    }
    feature->SetSubType(BLEND_SUB_FACES);
    feature->data.S1 = mode;
    feature->RefFace1() = Item(0).FirstId();
    feature->RefFace2() = Item(1).FirstId();
    feature->data.D1 = gBlendRadius;
    feature->data.S3 = gBlendRemoteInts;
    c.undoText = BLEND_TEXT_UNDO;
    c.eraseSource = false;
    return soltool_CreateBlendFeature(c) != nullptr ? 1 : 0;
}

}  // namespace

int16_t soltool_MakeFacePairBlend(const Pt3D& helpPoint) {
    return MakeFaceBlend(helpPoint, 2);
}

int16_t soltool_MakeEdgeFaceBlend(const Pt3D& helpPoint) {
    return MakeFaceBlend(helpPoint, 1);
}

// Keeps just the id of the picked face and the radius; no edge records are made, which is why a
// plain solid feature is enough.
int16_t soltool_MakeOneFaceBlend() {
    if (Items() == 0)
        return 0;
    EntData* source = Item(0).entity;
    SolidClass* feature = soltool_NewPlainSolid();
    if (feature == nullptr || source == nullptr) {
        delete feature;
        return 0;
    }
    feature->SetSubType(BLEND_SUB_ONE_FACE);
    feature->data.D1 = gBlendRadius;
    feature->RefFace1() = Item(0).FirstId();
    feature->data.S3 = gBlendRemoteInts;
    BlendCreation c;
    c.feature = feature;
    c.source = source;
    c.undoText = BLEND_TEXT_UNDO;
    c.copyDisplay = false;
    return soltool_CreateBlendFeature(c) != nullptr ? 1 : 0;
}

// Both radii go into each record in the same order, so with 2 and 5 an edge gets 2, 5 whichever
// way it runs. The option, 1 for a reversed edge and 0 otherwise, is what tells the sides apart
// round a loop. A feature of another class gets no records, and the answer is still 1.
int16_t soltool_AddOrientedRecords(EntData* source, SolidClass* feature) {
    auto* blend = dynamic_cast<BlendSolidClass*>(feature);
    if (blend == nullptr)
        return 1;
    EdgeIdSet edges;
    // Picks may be faces as well as edges; they are gathered into one set of edge ids before the
    // loops are oriented, so each edge gets one record.
    soltool_GatherPickedEdges(source, &edges);
    EdgeReversedMap reversed;
    soltool_OrientEdgeLoops(source, edges, &reversed);
    for (int32_t e : edges) {
        int32_t f1 = -1, f2 = -1;
        soltool_EdgeFaces(source, e, &f1, &f2);
        blend->SetEdgeOption(e, reversed[e] ? 1 : 0);
        blend->SetEdgeBlend2(e, f1, f2, gBlendRadius, gBlendRadius2, gBlendChain);
    }
    return 1;
}

int16_t soltool_MakeTwoValueBlend() {
    if (Items() == 0)
        return 0;
    EntData* source = Item(0).entity;
    BlendSolidClass* feature = soltool_NewBlendSolid();
    if (feature == nullptr || source == nullptr) {
        delete feature;
        return 0;
    }
    // The second radius lives in these records only; the data fields below hold just the first.
    soltool_AddOrientedRecords(source, feature);
    if (gBlendChain != 0)
        soltool_DrawEdgeChain(source, Item(0).FirstId());
    feature->SetSubType(BLEND_SUB_EDGE);
    feature->data.S3 = gBlendRemoteInts;
    feature->data.D1 = gBlendRadius;
    feature->data.D2 = 0.0;
    feature->data.D3 = 0.5;
    feature->data.S2 = 0;
    BlendCreation c;
    c.feature = feature;
    c.source = source;
    c.undoText = BLEND_TEXT_UNDO;
    return soltool_CreateBlendFeature(c) != nullptr ? 1 : 0;
}

// Adds one record for each edge that meets at the corner, three on a box, all with the same
// distance. The face ids are passed as -1, since no face pair is looked up here. A corner without
// edges adds nothing and still answers 1.
int16_t soltool_AddCornerRecords(EntData* source, SolidClass* feature, const Pt3D& corner, double distance) {
    auto* blend = dynamic_cast<BlendSolidClass*>(feature);
    if (blend == nullptr)
        return 1;
    for (int32_t id : soltool_VertexEdgeIds(source, corner))
        blend->SetEdgeBlend(id, -1, -1, distance, gBlendChain);
    return 1;
}

int16_t soltool_MakeCornerBlend(const Pt3D& corner, EntData* source) {
    BlendSolidClass* feature = soltool_NewBlendSolid();
    if (feature == nullptr || source == nullptr) {
        delete feature;
        return 0;
    }
    // The same radius goes to the records and to D1, so the two must be changed together.
    soltool_AddCornerRecords(source, feature, corner, gBlendRadius);
    feature->data.D1 = gBlendRadius;
    feature->SetSubType(BLEND_SUB_CORNER);
    feature->data.S3 = gBlendRemoteInts;
    BlendCreation c;
    c.feature = feature;
    c.source = source;
    c.undoText = BLEND_TEXT_UNDO;
    return soltool_CreateBlendFeature(c) != nullptr ? 1 : 0;
}

void soltool_RunEdgeBlend() {
    Pt3D help(0, 0, 0);
    StartKind(soltool_BlendOptionsKey);
    soltool_LoadBlendBar(nullptr);
    EditBar_Setup(soltool_BlendBarHandler, true);
    while (gLeaveTool == 0) {
        // A pick that fails only returns to the loop test, so leaving the tool is decided by
        // gLeaveTool alone.
        PickRequest request = soltool_BlendRequest(PICK_SUB_EDGES | PICK_SUB_FACES, kMostPicks, true, true);
        if (!soltool_BlendPick(request, kEdgeBlendPrompt))
            continue;
        int16_t kind = 0;
        bool accepted = soltool_ClassifyBlendPick(&kind) != 0;
        if (accepted && (kind == BLEND_PICK_TWO_FACES || kind == BLEND_PICK_EDGE_FACE)) {
            // A help point is asked for only when neither picked entity is a surface.
            const bool surface =
                Item(0).entity->Type() == ENT_ASURF || (Items() > 1 && Item(1).entity->Type() == ENT_ASURF);
            if (!surface) {
                drawtool_Status(1, kHelpPointPrompt);
                std::vector<Pt3D> points(1);
                int32_t count = 1;
                int16_t button = 0;
                input_PickPoints(&count, points, 1, &button, 0, nullptr);
                // Leaving the tool or giving no point rejects the pick; made then stays 0 and the
                // selection is cleared for the next round.
                accepted = gLeaveTool == 0 && count >= 1;
                if (accepted)
                    help = points[0];
            }
        }
        int16_t made = 0;
        if (accepted) {
            switch (kind) {
                case BLEND_PICK_EDGES:
                    made = soltool_MakeEdgeBlend(0);
                    break;
                case BLEND_PICK_TWO_FACES:
                    made = soltool_MakeFacePairBlend(help);
                    break;
                case BLEND_PICK_EDGE_FACE:
                    made = soltool_MakeEdgeFaceBlend(help);
                    break;
                case BLEND_PICK_ONE_FACE:
                    made = soltool_MakeOneFaceBlend();
                    break;
                case BLEND_PICK_SOLID:
                    made = soltool_MakeEdgeBlend(1);
                    break;
                default:
                    break;
            }
        }
        if (made == 0)
            soltool_BlendClearSelection();
    }
    soltool_EndBlendKind();
}

void soltool_RunTwoValueBlend() {
    StartKind(soltool_BlendOptionsKey);
    soltool_LoadTwoValueBar();
    EditBar_Setup(soltool_TwoValueBarHandler, true);
    while (gLeaveTool == 0) {
        uint32_t prompt = kTwoValuePrompt;
        // Checked on each round, because a feature may have become attached to the bar since the
        // last one; the control hook then switches sides instead of opening the options.
        if (soltool_BarFeature() != nullptr) {
            soltool_SetControlHook(soltool_ToggleBlendSide);
            prompt = kTwoValueAttachedPrompt;
        }
        PickRequest request = soltool_BlendRequest(PICK_SUB_EDGES | PICK_SUB_FACES, kMostPicks, true, false);
        if (!soltool_BlendPick(request, prompt))
            continue;
        if (soltool_MakeTwoValueBlend() == 0)
            soltool_BlendClearSelection();
    }
    soltool_EndBlendKind();
}

void soltool_RunCornerBlend() {
    StartKind(nullptr);
    soltool_LoadCornerBar();
    EditBar_Setup(soltool_CornerBarHandler, true);
    // Set after the bar is loaded, so loading cannot put another value back;
    // soltool_AddCornerRecords passes it on with each edge.
    gBlendChain = 0;
    while (gLeaveTool == 0) {
        PickRequest request = soltool_BlendRequest(1, kMostPicks, true, false);
        if (!soltool_BlendPick(request, kCornerPrompt))
            continue;
        // Only the first record counts: its first point names the corner and its entity is the
        // source.
        if (soltool_MakeCornerBlend(Item(0).Point(0), Item(0).entity) == 0)
            soltool_BlendClearSelection();
    }
    soltool_EndBlendKind();
}
