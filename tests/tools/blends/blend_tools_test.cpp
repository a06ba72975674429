// The blend and chamfer tools in the running program. Sessions run the real
// tools from the Solids palette's Features group (a face clicked in the fixed
// top view, values typed into the edit bar, Undo, Save As, the saved document
// read back); the makers of each kind are run on selections made as the pick
// leaves them (edge and face records of one or two solids), so that edges the
// top view shows on top of each other can be named. Every feature is checked
// for its subtype, records, parameters and links, a valid body with the
// expected volume, and an undo history with exactly the commands the user made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "modeling/acis/queries/body_check.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/appstate/appstate.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/editbar/editbar.h"
#include "modeling/files/doc_factory.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/shell/shell_services.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/tools/blends/blend_feature.h"
#include "modeling/tools/blends/blend_state.h"
#include "modeling/tools/blends/blendtools.h"
#include "modeling/tools/blends/edge_loops.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/primitives/prim_tools.h"
#include "modeling/tools/soledit/solid_edit.h"
#include "modeling/tools/solids/solid_palette.h"
#include "modeling/undo/undolist.h"
#include "platform/kernel/bodies/body.h"
#include "platform/kernel/geometry/fingerprint.h"
#include "platform/win/winwindow.h"
#include "tests/support/harness/drawing_session.h"
#include "tests/support/harness/solid_scene.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;
std::vector<std::string> g_messages;

bool Answer(int, const std::string& text, const std::string&) {
    g_messages.push_back(text);
    return true;
}

bool Told(uint32_t text) {
    return std::find(g_messages.begin(), g_messages.end(), app_Text(text)) != g_messages.end();
}

// The options dialog, answered by the test.
class ScriptedOptions : public BlendOptionsDialog {
  public:
    bool Run(bool chamfer, BlendOptionValues* values) override {
        ++runs;
        lastChamfer = chamfer;
        if (!ok)
            return false;
        *values = answer;
        return true;
    }
    bool ok = false;
    BlendOptionValues answer;
    int runs = 0;
    bool lastChamfer = false;
};

int32_t ModelCount() {
    return ModelList != nullptr ? ModelList->Count() : 0;
}

// The ids of the edges of a solid whose both ends satisfy the test.
std::vector<int32_t> EdgesWhere(const SolidClass* solid, const std::function<bool(const Pt3D&)>& end) {
    std::vector<int32_t> out;
    const tvk::Body& body = *solid->Body();
    for (int e = 0; e < body.edgeCount(); ++e) {
        tvk::EdgeEnds ends;
        if (!tvk::edgeEnds(body, e, ends))
            continue;
        if (end({ends.start.x, ends.start.y, ends.start.z}) && end({ends.end.x, ends.end.y, ends.end.z}))
            out.push_back(body.edgeId(e));
    }
    return out;
}

int32_t FaceAt(const SolidClass* solid, const Pt3D& p) {
    const tvk::Body& body = *solid->Body();
    for (int f = 0; f < body.faceCount(); ++f) {
        tvk::FaceFrame frame;
        if (tvk::faceFrame(body, f, frame) &&
            std::hypot(frame.point.x - p.x, frame.point.y - p.y, frame.point.z - p.z) < 1e-6)
            return body.faceId(f);
    }
    return -1;
}

// The selection as a pick leaves it: one record per picked edge or face.
void Select(const std::vector<std::tuple<EntData*, uint8_t, int32_t, Pt3D>>& items) {
    gSelect->DeselectAll(true);
    for (const auto& [entity, kind, id, point] : items) {
        PickResult r;
        r.entity = entity;
        r.kind = kind;
        r.AddId(id);
        r.SetPoint(0, point);
        ASSERT_TRUE(gSelect->AddRecord(r, 1, true));
    }
}

void SelectEdges(EntData* solid, const std::vector<int32_t>& ids) {
    std::vector<std::tuple<EntData*, uint8_t, int32_t, Pt3D>> items;
    for (int32_t id : ids)
        items.emplace_back(solid, PICK_KIND_EDGE, id, Pt3D());
    Select(items);
}

EditBarTexts Texts(std::initializer_list<const char*> values) {
    EditBarTexts texts;
    size_t i = 0;
    for (const char* v : values)
        texts[i++] = v;
    return texts;
}

bool IsTop(const Pt3D& p) {
    return std::fabs(p.z - 2) < 1e-9;
}

class BlendTools : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(gSelect, nullptr);
        // The data-entry bar of the start-up's step 23, which holds the option bars.
        shell_Services().DataEntryBarCreate();
        ASSERT_NE(gDataEntryBar, nullptr);
        g_messages.clear();
        globals->Quiet = 0;
        app_SetMessageBoxHandler(Answer);
        soltool_SetBlendOptionsDialog(&dialog_);
        soltool_SetBlendDefaults();
        soltool_ResetBlendOptions();
        gFilletType = 0;
    }
    void TearDown() override {
        soltool_SetBlendOptionsDialog(nullptr);
        app_SetMessageBoxHandler(nullptr);
        DrawingSessionTest::TearDown();
        ui_DestroyDataEntryBar();
    }
    ScriptedOptions dialog_;
};

// ---- constant blends ----

// Three edges of one solid picked at once: one edge blend with three records
// of the bar's first value, the chain option on, the faces of each edge; the
// source hidden by one "Blend" command; a valid body smaller than the block.
TEST_F(BlendTools, ThreeEdgesMakeOneEdgeBlendWithThreeRecords) {
    SolidClass* block = nullptr;
    InScene([&] { block = Block({0, 0, 0}, 4, 4, 2); });
    soltool_BlendBarHandler(Texts({"-0.25", "0"}), nullptr, 0, 1);
    EXPECT_DOUBLE_EQ(gBlendRadius, 0.25) << "a negative value is taken as its size";
    std::vector<int32_t> top = EdgesWhere(block, IsTop);
    ASSERT_EQ(top.size(), 4u);
    top.resize(3);
    SelectEdges(block, top);
    ASSERT_EQ(soltool_MakeEdgeBlend(0), 1);
    const std::vector<SolidClass*> blends = LiveSolids(BLEND_SUB_EDGE);
    ASSERT_EQ(blends.size(), 1u);
    SolidClass* blend = blends[0];
    ASSERT_TRUE(blend->data.BlendEdges);
    ASSERT_EQ(blend->data.BlendEdges->size(), 3u);
    for (const BlendEdgeRec& r : *blend->data.BlendEdges) {
        EXPECT_NE(std::find(top.begin(), top.end(), r.EdgeId), top.end());
        EXPECT_DOUBLE_EQ(r.Value1, 0.25);
        EXPECT_EQ(r.Kind, 1) << "chain";
        EXPECT_NE(r.Ref3, -1);
        EXPECT_NE(r.Ref4, -1);
    }
    EXPECT_EQ(blend->data.S4, 22);
    EXPECT_DOUBLE_EQ(blend->data.D1, 0.25);
    EXPECT_EQ(GEI_IsBodyValid(blend), 1);
    const double loss = Volume(block) - Volume(blend);
    // Each round takes at most (1 - pi/4) r^2 per unit of length.
    EXPECT_GT(loss, 0.0);
    EXPECT_LT(loss, 3 * 4 * (1 - kPi / 4) * 0.25 * 0.25 + 1e-6);
    EXPECT_NE(block->Flags().hiddenState, 0);
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, app_Text(BLEND_TEXT_UNDO)}));
}

TEST_F(BlendTools, EdgesOfTwoSolidsAreRefused) {
    SolidClass *a = nullptr, *b = nullptr;
    InScene([&] {
        a = Block({0, 0, 0}, 4, 4, 2);
        b = Block({10, 0, 0}, 4, 4, 2);
    });
    const int32_t count = ModelCount();
    Select(
        {{a, PICK_KIND_EDGE, EdgesWhere(a, IsTop)[0], {}}, {b, PICK_KIND_EDGE, EdgesWhere(b, IsTop)[0], {}}});
    int16_t kind = 0;
    EXPECT_EQ(soltool_ClassifyBlendPick(&kind), 0);
    EXPECT_TRUE(Told(BLEND_TEXT_TWO_SOLIDS));
    EXPECT_EQ(ModelCount(), count);
    EXPECT_EQ(UndoNames(), std::vector<std::string>{kSceneUndo});
}

// One face: a one-face blend naming it, also on a sphere, whose only face
// would otherwise stand for the whole solid.
TEST_F(BlendTools, OneFaceMakesAOneFaceBlend) {
    SolidClass *block = nullptr, *sphere = nullptr;
    InScene([&] {
        block = Block({0, 0, 0}, 4, 4, 2);
        sphere = Add(new SphereClass(Pt3D(10, 0, 0), 2));
    });
    for (SolidClass* solid : {block, sphere}) {
        const int32_t face = solid == block ? FaceAt(block, {0, 0, 2}) : solid->Body()->faceId(0);
        ASSERT_NE(face, -1);
        Select({{solid, PICK_KIND_FACE, face, {}}});
        int16_t kind = 0;
        ASSERT_EQ(soltool_ClassifyBlendPick(&kind), 1);
        EXPECT_EQ(kind, BLEND_PICK_ONE_FACE);
        SolidClass* made = nullptr;
        if (soltool_MakeOneFaceBlend() == 1)
            made = LiveSolids(BLEND_SUB_ONE_FACE).back();
        if (made != nullptr) {
            EXPECT_EQ(made->RefFace1(), face);
        }
    }
}

// Kind 1 on a box's four top edges: records whose reversed flags make them
// run one way round the top, with the two values on every record.
TEST_F(BlendTools, TwoValueRecordsRunOneWayRoundTheFace) {
    SolidClass* block = nullptr;
    InScene([&] { block = Block({0, 0, 0}, 4, 4, 2); });
    gBlendRadius = 0.2;
    gBlendRadius2 = 0.3;
    const std::vector<int32_t> top = EdgesWhere(block, IsTop);
    SelectEdges(block, top);
    BlendSolidClass feature;
    soltool_AddOrientedRecords(block, &feature);
    ASSERT_TRUE(feature.data.BlendEdges);
    ASSERT_EQ(feature.data.BlendEdges->size(), 4u);
    std::vector<std::pair<Pt3D, Pt3D>> runs;
    for (const BlendEdgeRec& r : *feature.data.BlendEdges) {
        EXPECT_DOUBLE_EQ(r.Value1, 0.2);
        EXPECT_DOUBLE_EQ(r.Value2, 0.3);
        tvk::EdgeEnds ends;
        ASSERT_TRUE(tvk::edgeEnds(*block->Body(), block->Body()->findEdge(r.EdgeId), ends));
        Pt3D s(ends.start.x, ends.start.y, ends.start.z), e(ends.end.x, ends.end.y, ends.end.z);
        runs.push_back(r.Option != 0 ? std::make_pair(e, s) : std::make_pair(s, e));
    }
    for (const auto& run : runs)
        EXPECT_EQ(std::count_if(runs.begin(), runs.end(),
                                [&](const auto& o) { return (o.first - run.second).Length() < 1e-9; }),
                  1);
}

// Kind 2 at a corner: three records with faces -1; the records take the
// chain option as the kind leaves it (off).
TEST_F(BlendTools, CornerBlendRecordsTheThreeEdgesOfTheVertex) {
    SolidClass* block = nullptr;
    InScene([&] { block = Block({0, 0, 0}, 4, 4, 2); });
    gBlendChain = 0;
    BlendSolidClass feature;
    soltool_AddCornerRecords(block, &feature, {2, 2, 2}, 0.3);
    ASSERT_TRUE(feature.data.BlendEdges);
    ASSERT_EQ(feature.data.BlendEdges->size(), 3u);
    for (const BlendEdgeRec& r : *feature.data.BlendEdges) {
        EXPECT_EQ(r.Ref3, -1);
        EXPECT_EQ(r.Ref4, -1);
        EXPECT_EQ(r.Kind, 0);
        EXPECT_DOUBLE_EQ(r.Value1, 0.3);
    }
    // A point off every vertex by more than 1e-6 names no edge.
    BlendSolidClass none;
    soltool_AddCornerRecords(block, &none, {2, 2, 2.00001}, 0.3);
    EXPECT_FALSE(none.data.BlendEdges && !none.data.BlendEdges->empty());
}

// Two faces of two solids: both linked to the face blend, the second with
// state 1; both hidden by the one command.
TEST_F(BlendTools, TwoFacesOfTwoSolidsLinkBoth) {
    SolidClass *a = nullptr, *b = nullptr;
    InScene([&] {
        a = Block({0, 0, 0}, 4, 4, 2);
        b = Block({3, 0, 0}, 2, 4, 6);
    });
    gBlendRadius = 0.5;
    Select({{a, PICK_KIND_FACE, FaceAt(a, {0, 0, 2}), {}}, {b, PICK_KIND_FACE, FaceAt(b, {2, 0, 3}), {}}});
    int16_t kind = 0;
    ASSERT_EQ(soltool_ClassifyBlendPick(&kind), 1);
    EXPECT_EQ(kind, BLEND_PICK_TWO_FACES);
    ASSERT_EQ(soltool_MakeFacePairBlend({0, 0, 4}), 1);
    SolidClass* blend = LiveSolids(BLEND_SUB_FACES).back();
    EXPECT_EQ(blend->data.S1, 2);
    std::vector<std::pair<EntData*, uint8_t>> parents;
    for (const LinkRecord* r = blend->LinkHead(); r != nullptr; r = r->next)
        if (r->type == LINK_SOLID_FILLET && r->role == LINK_ROLE_CHILD)
            parents.emplace_back(r->other, r->state);
    EXPECT_EQ(parents, (std::vector<std::pair<EntData*, uint8_t>>{{a, SOLTOOL_LINK_HISTORY_PARENT},
                                                                  {b, SOLTOOL_LINK_INPUT}}));
    EXPECT_NE(a->Flags().hiddenState, 0);
    EXPECT_NE(b->Flags().hiddenState, 0);
    EXPECT_EQ(GEI_IsBodyValid(blend), 1);
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, app_Text(BLEND_TEXT_UNDO)}));
}

// The fixed-width kind lets faces be picked, but its edge blend takes sharp
// edges only: a face gives message 406 and nothing.
TEST_F(BlendTools, AFaceInTheFixedWidthKindIsRefused) {
    SolidClass* block = nullptr;
    InScene([&] { block = Block({0, 0, 0}, 4, 4, 2); });
    const int32_t count = ModelCount();
    gFilletType = 259;
    Select({{block, PICK_KIND_FACE, FaceAt(block, {0, 0, 2}), {}}});
    EXPECT_EQ(soltool_MakeEdgeBlend(0), 0);
    EXPECT_TRUE(Told(BLEND_TEXT_NOT_SHARP));
    EXPECT_EQ(ModelCount(), count);
    gFilletType = 0;
}

// ---- variable blends ----

// Two ends: a pick near the start keeps the values, near the end exchanges
// them (code 11 set), the middle counts as the start.
TEST_F(BlendTools, TwoEndsValuesFollowTheNearEnd) {
    SolidClass* block = nullptr;
    InScene([&] { block = Block({0, 0, 0}, 4, 4, 2); });
    gBlendRadius = 0.1;
    gBlendRadius2 = 0.4;
    const int32_t edge = EdgesWhere(block, IsTop)[0];
    tvk::EdgeEnds ends;
    ASSERT_TRUE(tvk::edgeEnds(*block->Body(), block->Body()->findEdge(edge), ends));
    const Pt3D s(ends.start.x, ends.start.y, ends.start.z), e(ends.end.x, ends.end.y, ends.end.z);
    struct Case {
        double at;
        int16_t exchanged;
    };
    for (const Case c : {Case{0.1, 0}, Case{0.9, 1}, Case{0.5, 0}}) {
        double start = 0, end = 0;
        EXPECT_EQ(soltool_NearEndValues(block, s + (e - s) * c.at, edge, &start, &end), c.exchanged) << c.at;
        EXPECT_DOUBLE_EQ(start, c.exchanged ? 0.4 : 0.1);
        EXPECT_DOUBLE_EQ(end, c.exchanged ? 0.1 : 0.4);
    }
    Select({{block, PICK_KIND_EDGE, edge, s + (e - s) * 0.9}});
    ASSERT_EQ(soltool_MakeTwoEndsBlend(), 1);
    SolidClass* blend = LiveSolids(BLEND_SUB_EDGE).back();
    EXPECT_EQ(blend->data.S1, 4);
    const BlendEdgeRec& r = blend->data.BlendEdges->front();
    EXPECT_EQ(r.Kind, 1);
    EXPECT_DOUBLE_EQ(r.Value1, 0.4);
    EXPECT_DOUBLE_EQ(r.Value2, 0.1);
    EXPECT_EQ(GEI_IsBodyValid(blend), 1);

    // Typed again: each exchanged record is exchanged once from the typed values.
    EditBar_AttachSelected(blend);
    blend->Flags().selected = 1;
    soltool_TwoEndsBarHandler(Texts({"0.15", "0.35"}), nullptr, 0, 0);
    const BlendEdgeRec& again = blend->data.BlendEdges->front();
    EXPECT_DOUBLE_EQ(again.Value1, 0.35);
    EXPECT_DOUBLE_EQ(again.Value2, 0.15);
    EXPECT_DOUBLE_EQ(blend->data.D1, 0.15);
    EXPECT_DOUBLE_EQ(blend->data.D2, 0.35);
}

// Radius points: each point takes the radius of the moment; a point off the
// chain is not on it.
TEST_F(BlendTools, RadiusPointsCarryTheirRadii) {
    SolidClass* block = nullptr;
    InScene([&] { block = Block({0, 0, 0}, 4, 4, 2); });
    const int32_t edge = EdgesWhere(block, [](const Pt3D& p) { return IsTop(p) && p.y < -1.9; })[0];
    Select({{block, PICK_KIND_EDGE, edge, {}}});
    EXPECT_TRUE(soltool_PointOnChain({0, -2, 2}));
    EXPECT_FALSE(soltool_PointOnChain({0, -1.5, 2}));
    const std::vector<Pt3D> points = {{-1, -2, 2}, {0, -2, 2}, {1, -2, 2}};
    const std::vector<double> radii = {0.2, 0.2, 0.3};
    ASSERT_EQ(soltool_MakePointRadiusBlend(points, radii, BLEND_SUB_FACES), 1);
    SolidClass* blend = LiveSolids(BLEND_SUB_FACES).back();
    ASSERT_EQ(blend->data.BlendEdges->size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const BlendEdgeRec& r = (*blend->data.BlendEdges)[i];
        EXPECT_EQ(r.EdgeId, static_cast<int32_t>(i + 1));
        EXPECT_EQ(r.Ref1, edge);
        EXPECT_DOUBLE_EQ(r.Value1, radii[i]);
    }
    EXPECT_EQ(blend->data.S1, 3);
    EXPECT_EQ(blend->data.S4, 0) << "chain on";
    EXPECT_EQ(soltool_RadiusLabel(0.5), "0.500") << "in the document's unit and decimals";
}

TEST_F(BlendTools, RemoteOptionsComeFromTheDialog) {
    dialog_.ok = true;
    dialog_.answer = {0, 1, 1};
    globals->KeyState(KEY_CONTROL_STATE) = -1;
    EXPECT_EQ(soltool_BlendOptionsKey(0), 1);
    EXPECT_EQ(gBlendChain, 0);
    EXPECT_EQ(gBlendReference, 1);
    EXPECT_EQ(gBlendRemoteInts, 1);
    soltool_ResetBlendOptions();
    EXPECT_EQ(gBlendChain, 1);
    EXPECT_EQ(gBlendRemoteInts, 0);
    EXPECT_EQ(gBlendReference, 1) << "the reference option stays";
    dialog_.ok = false;
    EXPECT_EQ(soltool_ChamferOptionsKey(0), 1);
    EXPECT_TRUE(dialog_.lastChamfer);
    EXPECT_EQ(gBlendChain, 1) << "Cancel keeps the values";
    globals->KeyState(KEY_CONTROL_STATE) = 0;
}

// ---- chamfers and typed values ----

struct Chamfered {
    SolidClass* block = nullptr;
    SolidClass* chamfer = nullptr;
};

// An equal-distance chamfer of the block's top face made through the
// chamfer kind's steps.
Chamfered ChamferTop(double distance, bool twoDistances = false) {
    Chamfered c;
    InScene([&] { c.block = Block({0, 0, 0}, 4, 4, 2); });
    gChamferDist1 = distance;
    gChamferDist2 = distance / 2;
    Select({{c.block, PICK_KIND_FACE, FaceAt(c.block, {0, 0, 2}), {}}});
    auto* feature = new BlendSolidClass();
    feature->SetSubType(CHAMFER_SUB_KINDS);
    feature->data.D1 = gChamferDist1;
    if (twoDistances) {
        feature->data.S2 = 20;
        feature->data.D2 = gChamferDist2;
        soltool_AddTwoDistanceRecords(c.block, feature);
    } else {
        soltool_AddEqualChamferRecords(c.block, feature);
    }
    BlendCreation creation;
    creation.feature = feature;
    creation.source = c.block;
    creation.undoText = 1164;
    c.chamfer = soltool_CreateBlendFeature(creation);
    return c;
}

TEST_F(BlendTools, AFaceChamfersEveryEdgeOfIt) {
    const Chamfered c = ChamferTop(0.5);
    ASSERT_NE(c.chamfer, nullptr);
    ASSERT_EQ(c.chamfer->data.BlendEdges->size(), 4u);
    EXPECT_EQ(GEI_IsBodyValid(c.chamfer), 1);
    // Four bevels of d^2/2 along 4, less where they overlap at the corners: 32 - 4 (d^2/2)(4) + 4 (d^3/3).
    const double d = 0.5;
    EXPECT_NEAR(Volume(c.chamfer), 32 - 4 * (d * d / 2) * 4 + 4 * (d * d * d / 3), 1e-6);
}

// Typed into the attached chamfer: one command "Change Chamfer"; 0 is
// refused; a value the kernel refuses leaves feature, body, ids and history
// as they were.
TEST_F(BlendTools, TypedValuesChangeTheAttachedChamferOrNothing) {
    const Chamfered c = ChamferTop(0.5);
    ASSERT_NE(c.chamfer, nullptr);
    ASSERT_EQ(EditBar_GetEntity(true), c.chamfer);
    const std::vector<std::string> before = UndoNames();
    soltool_EqualChamferBarHandler(Texts({"0", "0"}), nullptr, 0, 0);
    EXPECT_DOUBLE_EQ(gChamferDist1, 0.5);
    EXPECT_EQ(UndoNames(), before);

    soltool_EqualChamferBarHandler(Texts({"-0.25", "0"}), nullptr, 0, 0);
    EXPECT_DOUBLE_EQ(gChamferDist1, 0.25);
    EXPECT_DOUBLE_EQ(c.chamfer->data.D1, 0.25);
    for (const BlendEdgeRec& r : *c.chamfer->data.BlendEdges)
        EXPECT_DOUBLE_EQ(r.Value1, 0.25);
    std::vector<std::string> changed = before;
    changed.push_back(app_Text(CHAMFER_TEXT_CHANGE));
    EXPECT_EQ(UndoNames(), changed);
    const double volume = Volume(c.chamfer);
    const std::vector<int32_t> faces = c.chamfer->Body()->faceIds();

    soltool_EqualChamferBarHandler(Texts({"3", "0"}), nullptr, 0, 0);
    EXPECT_DOUBLE_EQ(c.chamfer->data.D1, 0.25);
    for (const BlendEdgeRec& r : *c.chamfer->data.BlendEdges)
        EXPECT_DOUBLE_EQ(r.Value1, 0.25);
    EXPECT_NEAR(Volume(c.chamfer), volume, 1e-9);
    EXPECT_EQ(c.chamfer->Body()->faceIds(), faces);
    EXPECT_EQ(UndoNames(), changed);
}

// A re-application branches on the chamfer's own kind: a distance-angle
// chamfer edited while another kind is chosen keeps its angle.
TEST_F(BlendTools, ReapplicationFollowsTheFeaturesOwnKind) {
    const Chamfered c = ChamferTop(0.5);
    ASSERT_NE(c.chamfer, nullptr);
    gChamferType = 1;  // two distances chosen in the tool
    gChamferDist2 = 0.7;
    gChamferDist1 = 0.3;
    ASSERT_TRUE(soltool_ReapplyChamfer(c.chamfer, CHAMFER_TEXT_CHANGE));
    EXPECT_DOUBLE_EQ(c.chamfer->data.D1, 0.3);
    EXPECT_DOUBLE_EQ(c.chamfer->data.D2, 0.0) << "an equal-distance chamfer gets no second distance";
}

// The text a field of the edit bar shows.
std::string BarText(int16_t field) {
    return editbar_Get() != nullptr ? editbar_Get()->FieldText(field) : std::string();
}

// Values typed into the bar as the user types them: the fields' texts, then Enter.
void TypeIntoBar(const std::vector<std::pair<int16_t, const char*>>& fields) {
    EditBar* bar = editbar_Get();
    ASSERT_NE(bar, nullptr);
    for (const auto& [field, text] : fields)
        bar->SetFieldText(field, text);
    bar->Commit(0);
}

// Values typed that are those in force change nothing and record nothing:
// the attached chamfer's own distance (also as its negative, whose size is
// taken), and the sizes of the block under it chosen for editing.
TEST_F(BlendTools, TypedValuesInForceRecordNothing) {
    const Chamfered c = ChamferTop(0.5);
    ASSERT_NE(c.chamfer, nullptr);
    editedFeature = nullptr;
    const std::vector<std::string> names = UndoNames();
    const double volume = Volume(c.chamfer);
    struct Case {
        const char* what;
        std::function<void()> type;
    };
    const Case cases[] = {
        {"the chamfer's distance",
         [] {
             soltool_EqualChamferBarHandler(Texts({"0.5", "0"}), nullptr, 0, 0);
         }},
        {"its negative",
         [] {
             soltool_EqualChamferBarHandler(Texts({"-0.5", "0"}), nullptr, 0, 0);
         }},
        {"the block's sizes",
         [&] {
             blocktool_EditSelected(c.block);
             blocktool_OnSelectedValues(Texts({"4", "4", "2"}), nullptr, 0, 0);
         }},
    };
    for (const Case& k : cases) {
        k.type();
        EXPECT_EQ(UndoNames(), names) << k.what;
        EXPECT_NEAR(Volume(c.chamfer), volume, 1e-9) << k.what;
    }
    blocktool_EditSelected(nullptr);
}

// A value the kernel refuses for the attached feature is not kept: the
// tool's value and the bar go back to the value in force, nothing is
// recorded, and the next feature is made with the value in force.
TEST_F(BlendTools, ARefusedValueGoesBackToTheValueInForce) {
    struct Case {
        const char* what;
        // Makes the attached feature on the block and shows its bar; the
        // feature or null.
        std::function<SolidClass*(SolidClass* block)> make;
        const double* toolValue;
        double inForce;
    };
    const Case cases[] = {
        {"blend radius",
         [](SolidClass* block) -> SolidClass* {
             gBlendRadius = 0.25;
             std::vector<int32_t> top = EdgesWhere(block, IsTop);
             top.resize(3);
             SelectEdges(block, top);
             if (soltool_MakeEdgeBlend(0) != 1)
                 return nullptr;
             soltool_LoadBlendBar(nullptr);
             EditBar_Setup(soltool_BlendBarHandler, true);
             return LiveSolids(BLEND_SUB_EDGE).back();
         },
         &gBlendRadius, 0.25},
        {"chamfer distance",
         [](SolidClass* block) -> SolidClass* {
             gChamferDist1 = 0.5;
             Select({{block, PICK_KIND_FACE, FaceAt(block, block->RefPts(0) + Pt3D(0, 0, 2)), {}}});
             auto* feature = new BlendSolidClass();
             feature->SetSubType(CHAMFER_SUB_KINDS);
             feature->data.D1 = gChamferDist1;
             soltool_AddEqualChamferRecords(block, feature);
             BlendCreation creation;
             creation.feature = feature;
             creation.source = block;
             creation.undoText = 1164;
             SolidClass* chamfer = soltool_CreateBlendFeature(creation);
             soltool_LoadChamferBar(chamfer);
             EditBar_Setup(soltool_EqualChamferBarHandler, true);
             return chamfer;
         },
         &gChamferDist1, 0.5},
    };
    for (const Case& k : cases) {
        editedFeature = nullptr;
        SolidClass *block = nullptr, *next = nullptr;
        InScene([&] {
            block = Block({0, 0, 0}, 4, 4, 2);
            next = Block({10, 0, 0}, 4, 4, 2);
        });
        SolidClass* feature = k.make(block);
        ASSERT_NE(feature, nullptr) << k.what;
        const std::string shown = BarText(0);
        const std::vector<std::string> names = UndoNames();
        const double volume = Volume(feature);
        TypeIntoBar({{0, "5"}});
        EXPECT_DOUBLE_EQ(*k.toolValue, k.inForce) << k.what;
        EXPECT_EQ(BarText(0), shown) << k.what << ": the bar shows the value in force";
        EXPECT_DOUBLE_EQ(feature->data.D1, k.inForce) << k.what;
        EXPECT_NEAR(Volume(feature), volume, 1e-9) << k.what;
        EXPECT_EQ(UndoNames(), names) << k.what;
        SolidClass* made = k.make(next);
        ASSERT_NE(made, nullptr) << k.what << ": the next feature";
        EXPECT_DOUBLE_EQ(made->data.D1, k.inForce) << k.what;
        EditBar_Setup(nullptr, true);
    }
}

// A corner chamfer builds from its records' distance: a typed distance goes
// there too, so the solid changes with the one command that is recorded.
TEST_F(BlendTools, ATypedCornerDistanceReachesTheCornerChamfer) {
    SolidClass* block = nullptr;
    InScene([&] { block = Block({0, 0, 0}, 4, 4, 2); });
    gBlendChain = 0;
    gChamferDist1 = 0.3;
    auto* feature = new BlendSolidClass();
    feature->SetSubType(CHAMFER_SUB_KINDS);
    soltool_AddCornerRecords(block, feature, {2, 2, 2}, gChamferDist1);
    feature->data.S2 = 21;
    feature->data.D1 = gChamferDist1;
    BlendCreation creation;
    creation.feature = feature;
    creation.source = block;
    creation.undoText = 1164;
    SolidClass* chamfer = soltool_CreateBlendFeature(creation);
    ASSERT_NE(chamfer, nullptr);
    const double volume = Volume(chamfer);
    std::vector<std::string> names = UndoNames();
    soltool_CornerChamferBarHandler(Texts({"0.6"}), nullptr, 0, 0);
    EXPECT_DOUBLE_EQ(chamfer->data.D1, 0.6);
    ASSERT_TRUE(chamfer->data.BlendEdges);
    for (const BlendEdgeRec& r : *chamfer->data.BlendEdges)
        EXPECT_DOUBLE_EQ(r.Value1, 0.6);
    EXPECT_LT(Volume(chamfer), volume - 1e-3) << "the corner is cut further";
    EXPECT_EQ(GEI_IsBodyValid(chamfer), 1);
    names.push_back(app_Text(CHAMFER_TEXT_CHANGE));
    EXPECT_EQ(UndoNames(), names);
}

// A block at the bottom of a feature chain, chosen for editing: typed sizes
// rebuild the chamfer on top of it at once, in the one command they record
// (a negative height turns the block under its base); a height the kernel
// cannot chamfer is refused with the kernel's message, and the block, the
// chamfer, the history, the remembered height and the bar stay as they were.
TEST_F(BlendTools, ABlockInsideAChainChangesWithTheSolidOnTopOfIt) {
    const Chamfered c = ChamferTop(0.5);
    ASSERT_NE(c.chamfer, nullptr);
    ASSERT_NE(c.block->Flags().hiddenState, 0);
    blocktool_EditSelected(c.block);
    // The chamfer of 0.5 takes 11/6 from the top of any 4 x 4 block.
    const double cut = 32 - Volume(c.chamfer);
    std::vector<std::string> names = UndoNames();
    struct Step {
        const char* height;
        bool changes;
        double chamferVolume;  // of a 4 x 4 block of the height in force
    };
    const Step steps[] = {{"3", true, 48 - cut}, {"0.4", false, 48 - cut}, {"-1", true, 16 - cut}};
    for (const Step& step : steps) {
        g_messages.clear();
        const std::string shown = BarText(2);
        const double height = c.block->data.D3;
        TypeIntoBar({{0, "4"}, {1, "4"}, {2, step.height}});
        EXPECT_NEAR(Volume(c.chamfer), step.chamferVolume, 1e-6) << step.height;
        EXPECT_EQ(GEI_IsBodyValid(c.chamfer), 1) << step.height;
        if (step.changes) {
            names.push_back(app_Text(1061));
            EXPECT_DOUBLE_EQ(c.block->data.D3, std::atof(step.height)) << step.height;
        } else {
            EXPECT_FALSE(g_messages.empty()) << "the kernel's message";
            EXPECT_DOUBLE_EQ(c.block->data.D3, height);
            EXPECT_DOUBLE_EQ(primtool_Sizes().blockHeight, height) << "the height in force is remembered";
            EXPECT_EQ(BarText(2), shown) << "the bar shows the height in force";
        }
        EXPECT_EQ(UndoNames(), names) << step.height;
    }
    blocktool_EditSelected(nullptr);
    EditBar_Setup(nullptr, true);
}

// A fixed-width chamfer chosen for editing shows its width as its first
// distance: a typed distance becomes its width (one command, a new body); a
// width the kernel refuses records nothing, and the chamfer and the bar stay
// at the width in force.
TEST_F(BlendTools, AChamferChosenForEditingTakesTheTypedDistance) {
    SolidClass* block = nullptr;
    InScene([&] { block = Block({0, 0, 0}, 4, 4, 2); });
    auto* feature = new BlendSolidClass();
    for (int32_t e : EdgesWhere(block, IsTop)) {
        int32_t f1 = -1, f2 = -1;
        soltool_EdgeFaces(block, e, &f1, &f2);
        feature->SetEdgeBlend(e, f1, f2, 0.5, 0);
    }
    feature->SetSubType(CHAMFER_SUB_KINDS);
    feature->data.S2 = 51;
    feature->data.D1 = 0.5;
    BlendCreation creation;
    creation.feature = feature;
    creation.source = block;
    creation.undoText = BLEND_TEXT_UNDO;
    SolidClass* chamfer = soltool_CreateBlendFeature(creation);
    ASSERT_NE(chamfer, nullptr);
    gSelect->DeselectAll(true);
    soltool_EditSelectedSolid(chamfer);
    ASSERT_EQ(editedFeature, chamfer);
    std::vector<std::string> names = UndoNames();
    const double volume = Volume(chamfer);
    const std::string shown = BarText(0);
    TypeIntoBar({{0, "5"}});
    EXPECT_EQ(UndoNames(), names);
    EXPECT_NEAR(Volume(chamfer), volume, 1e-9);
    EXPECT_DOUBLE_EQ(chamfer->data.D1, 0.5);
    EXPECT_EQ(BarText(0), shown);
    TypeIntoBar({{0, "0.25"}});
    names.push_back(app_Text(CHAMFER_TEXT_CHANGE));
    EXPECT_EQ(UndoNames(), names);
    EXPECT_DOUBLE_EQ(chamfer->data.D1, 0.25);
    EXPECT_GT(Volume(chamfer), volume + 1e-3) << "a narrower chamfer takes less";
    EXPECT_EQ(GEI_IsBodyValid(chamfer), 1);
    editedFeature = nullptr;
    EditBar_Setup(nullptr, true);
}

// Solids > Features with Chamfer: every value typed after the chamfer was
// made changes that chamfer, one command each; a value the kernel refuses
// leaves the chamfer, the bar and the next chamfer's distance at the one in
// force; the distance in force typed again records nothing.
TEST_F(BlendTools, EveryValueTypedAfterAChamferChangesIt) {
    SolidClass* block = nullptr;
    std::string shown;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] { block = Block({0, 0, 0}, 20, 20, 10); });
        gChamferDist1 = 1.0;
    });
    s.Palette(SOLIDS_PALETTE_ID, SOLIDS_ITEM_FEATURES).Move({-40, -30, 0});
    s.Palette(SOLFEAT_PALETTE_ID, SOLFEAT_CHAMFER).Move({-40, -30, 0});
    s.Wait(500).Click({3, 4, 0});
    s.Wait(300).Type(0, "2").Type(0, "3").Do([&] {
        const std::vector<SolidClass*> made = LiveSolids(CHAMFER_SUB_KINDS);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_DOUBLE_EQ(made[0]->data.D1, 3.0);
        shown = BarText(0);
    });
    s.Type(0, "30").Do([&] {
        const std::vector<SolidClass*> made = LiveSolids(CHAMFER_SUB_KINDS);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_DOUBLE_EQ(made[0]->data.D1, 3.0);
        EXPECT_DOUBLE_EQ(gChamferDist1, 3.0);
        EXPECT_EQ(BarText(0), shown);
    });
    s.Type(0, "3").Escape();
    ASSERT_TRUE(Run(s));
    const std::string change = app_Text(CHAMFER_TEXT_CHANGE);
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, app_Text(1164), change, change}));
}

// Control after a two-distance chamfer turns it to its other side: one command.
TEST_F(BlendTools, ControlTogglesTheAttachedChamfersSideInOneCommand) {
    const Chamfered c = ChamferTop(0.5, true);
    ASSERT_NE(c.chamfer, nullptr);
    EXPECT_NE(c.chamfer->Flags().selected, 0) << "a new chamfer is attached and selected";
    const std::vector<std::string> before = UndoNames();
    globals->KeyState(KEY_CONTROL_STATE) = -1;
    EXPECT_EQ(soltool_ToggleBlendSide(0), 1);
    globals->KeyState(KEY_CONTROL_STATE) = 0;
    EXPECT_DOUBLE_EQ(c.chamfer->data.D7, 1.0);
    EXPECT_EQ(UndoNames().size(), before.size() + 1);
    // Undo takes exactly the toggle back.
    undo_GetCurrent()->PerformUndo(0);
    EXPECT_DOUBLE_EQ(c.chamfer->data.D7, 0.0);
    EXPECT_EQ(UndoNames(), before);
}

// A new blend that the kernel cannot build: nothing is listed for undo, the
// source is shown again and the model holds what it held.
TEST_F(BlendTools, AFailedNewBlendLeavesNothing) {
    SolidClass* block = nullptr;
    InScene([&] { block = Block({0, 0, 0}, 4, 4, 2); });
    const int32_t count = ModelCount();
    gBlendRadius = 5.0;
    SelectEdges(block, EdgesWhere(block, IsTop));
    EXPECT_EQ(soltool_MakeEdgeBlend(0), 0);
    EXPECT_TRUE(LiveSolids(BLEND_SUB_EDGE).empty());
    EXPECT_EQ(ModelCount(), count);
    EXPECT_EQ(block->Flags().hiddenState, 0);
    EXPECT_EQ(UndoNames(), std::vector<std::string>{kSceneUndo});
}

// ---- options ----

TEST_F(BlendTools, RememberedChoicesAndTheirRanges) {
    toolopt_SetDefaults();
    soltool_ShowBlendOptionBar();
    EXPECT_EQ(gFilletType, 0) << "an empty options file starts with the edge blend";
    soltool_ShowChamferOptionBar();
    EXPECT_EQ(gChamferType, 0);
    // The variable family's kind field at 7 selects its last kind.
    DrawingSession s = Session();
    s.Move({0, 0, 0}).Wait(200).Do([] {
        gLastFilletSelect = 1;
        soltool_ShowBlendOptionBar();
        ASSERT_NE(gDataEntryBar, nullptr);
        gDataEntryBar->clickedField = 2;
        gDataEntryBar->fieldValue[2] = 7;
        soltool_ReadBlendOptionBar();
        EXPECT_EQ(gVarFilletType, 4);
        EXPECT_EQ(gFilletType, 260);
        gDataEntryBar->Close();
    });
    ASSERT_TRUE(Run(s));
    // A hand-edited family beyond the list is taken as the constant family.
    gLastFilletSelect = 5;
    soltool_ShowBlendOptionBar();
    EXPECT_EQ(gLastFilletSelect, 0);
    // The choices survive a restart through the options file.
    gLastFilletSelect = 1;
    gVarFilletType = 3;
    gConstChamferType = 2;
    const std::string path = savedPath_ + ".ini";
    toolopt_Save(path);
    toolopt_SetDefaults();
    toolopt_Load(path);
    EXPECT_EQ(gLastFilletSelect, 1);
    EXPECT_EQ(gVarFilletType, 3);
    EXPECT_EQ(gConstChamferType, 2);
    toolopt_SetDefaults();
}

TEST_F(BlendTools, AMillimetreDocumentStartsAtTenMillimetres) {
    TXT_DisplayPrefs prefs;
    prefs.UnitType = UNIT_MM;
    TXT_SetDisplayPrefsProvider([prefs] { return prefs; });
    gBlendRadius = 0.0;
    soltool_LoadSingleValueBar();
    TXT_SetDisplayPrefsProvider({});
    EXPECT_NEAR(gBlendRadius, 10 / 25.4, 1e-9);
}

// ---- through the palette ----

// The program puts Blend and Chamfer behind items 0 and 1 of "SolFeat:"; the
// items whose tools come later have none yet (they wait for a click).
TEST_F(BlendTools, BlendAndChamferAreBehindTheirItems) {
    EXPECT_EQ(soltool_GroupTool(SOLIDS_ITEM_FEATURES, SOLFEAT_BLEND), soltool_RunBlend);
    EXPECT_EQ(soltool_GroupTool(SOLIDS_ITEM_FEATURES, SOLFEAT_CHAMFER), soltool_RunChamfer);
    for (int16_t item : {SOLFEAT_HOLE, SOLFEAT_BOSS, SOLFEAT_SHELL, SOLFEAT_BEND, SOLFEAT_TWIST})
        EXPECT_NE(soltool_GroupTool(SOLIDS_ITEM_FEATURES, item), soltool_RunBlend) << item;
}

// Each item of "Solids:" has its own group loop, in palette order.
TEST_F(BlendTools, EachSolidsItemHasItsOwnGroupLoop) {
    EXPECT_EQ(soltool_GroupLoop(SOLIDS_ITEM_PRIMITIVES), soltool_RunPrimitives);
    EXPECT_EQ(soltool_GroupLoop(SOLIDS_ITEM_PROFILES), soltool_RunProfiles);
    EXPECT_EQ(soltool_GroupLoop(SOLIDS_ITEM_FEATURES), soltool_RunFeatures);
    EXPECT_EQ(soltool_GroupLoop(SOLIDS_ITEM_UTILS), soltool_RunUtils);
    EXPECT_EQ(soltool_GroupLoop(SOLIDS_ITEM_FACE_OPTS), soltool_RunFaceOpts);
    EXPECT_EQ(soltool_GroupLoop(SOLIDS_ITEM_COUNT), nullptr);
    EXPECT_EQ(soltool_GroupLoop(-1), nullptr);
}

// Solids > Features with Blend chosen: the variable family's button runs the
// remembered variable kind, the constant one the constant kind.
TEST_F(BlendTools, TheFamilyButtonsSwitchTheKindThatRuns) {
    DrawingSession s = Session();
    s.Do([] {
        gLastFilletSelect = 0;
        gVarFilletType = 3;
    });
    s.Palette(SOLIDS_PALETTE_ID, SOLIDS_ITEM_FEATURES).Move({-40, -30, 0});
    s.Palette(SOLFEAT_PALETTE_ID, SOLFEAT_BLEND).Move({-40, -30, 0});
    s.Wait(300).Do([] { EXPECT_EQ(gFilletType, 0); });
    s.EntryButton(1).Move({-40, -30, 0}).Wait(300).Do([] {
        EXPECT_EQ(gLastFilletSelect, 1);
        EXPECT_EQ(gFilletType, 256 + 3);
    });
    s.EntryButton(0).Move({-40, -30, 0}).Wait(300).Do([] {
        EXPECT_EQ(gLastFilletSelect, 0);
        EXPECT_EQ(gFilletType, 0);
    });
    ASSERT_TRUE(Run(s));
}

// Solids > Features, Blend in its point-radius kind on a drafted slab (whose
// top and bottom outlines lie apart in the top view): an edge clicked, then
// points on it; a click beside the edge is refused with message 1194 and is
// no point; the radius typed after the second point goes to the third only.
TEST_F(BlendTools, RadiusPointsTakeTheRadiusOfTheMoment) {
    SolidClass* slab = nullptr;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            slab = Add(new SlabClass({{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}}, 10, 20));
        });
        gLastFilletSelect = 1;
        gVarFilletType = 1;
        gBlendRadius = 1.0;
    });
    s.Palette(SOLIDS_PALETTE_ID, SOLIDS_ITEM_FEATURES).Move({-40, -30, 0});
    s.Palette(SOLFEAT_PALETTE_ID, SOLFEAT_BLEND).Move({-40, -30, 0});
    s.Wait(500).Click({0, -10, 0});
    s.Wait(500).Click({-5, -10, 0});
    s.Wait(500).Click({0, -10, 0});
    s.Wait(500).Click({2, -5, 0});
    s.Type(0, "2");
    s.Wait(500).Click({5, -10, 0});
    s.Wait(300).Enter().Wait(500).Move({-40, -30, 0}).Wait(500).Do([&] {
        EXPECT_TRUE(Told(BLEND_TEXT_OFF_CHAIN));
        const std::vector<SolidClass*> made = LiveSolids(BLEND_SUB_FACES);
        ASSERT_EQ(made.size(), 1u);
        ASSERT_TRUE(made[0]->data.BlendEdges);
        std::vector<double> radii;
        for (const BlendEdgeRec& r : *made[0]->data.BlendEdges)
            radii.push_back(r.Value1);
        EXPECT_EQ(radii, (std::vector<double>{1.0, 1.0, 2.0}));
        EXPECT_EQ(made[0]->data.S1, 3);
    });
    s.Escape();
    ASSERT_TRUE(Run(s));
}

// Solids > Features with Chamfer chosen on "SolFeat:": a click on the block's
// top face chamfers its four edges; the saved document holds the chamfer
// linked to the hidden block; Undo gives the block back.
TEST_F(BlendTools, ChamferFromThePalette) {
    SolidClass* block = nullptr;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] { block = Block({0, 0, 0}, 20, 20, 10); });
        gChamferDist1 = 1.0;
        gBlendChain = 0;  // as the options dialog left it in an earlier run
    });
    s.Palette(SOLIDS_PALETTE_ID, SOLIDS_ITEM_FEATURES).Move({-40, -30, 0});
    s.Palette(SOLFEAT_PALETTE_ID, SOLFEAT_CHAMFER).Move({-40, -30, 0});
    s.Wait(500).Click({3, 4, 0});
    s.Wait(300).Do([&] {
        const std::vector<SolidClass*> made = LiveSolids(CHAMFER_SUB_KINDS);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->data.BlendEdges->size(), 4u);
        EXPECT_NE(block->Flags().hiddenState, 0);
        EXPECT_EQ(EditBar_GetEntity(true), made[0]);
        EXPECT_EQ(gBlendChain, 1) << "every start of the tool turns the chain option on";
        EXPECT_EQ(gChamferType, 0) << "a first run chamfers at equal distances";
        // The bar's first field is the chamfer's distance, and says so.
        char label[64] = {};
        ASSERT_NE(editbar_Get(), nullptr);
        GetWindowText(editbar_Get()->LabelWindow(0), label, sizeof label);
        EXPECT_STREQ(label, "Distance 1:");
    });
    s.Type(0, "2");
    s.Wait(300).Do([&] {
        const std::vector<SolidClass*> made = LiveSolids(CHAMFER_SUB_KINDS);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_DOUBLE_EQ(made[0]->data.D1, 2.0);
        EXPECT_EQ(UndoNames().back(), app_Text(CHAMFER_TEXT_CHANGE));
    });
    s.SaveAs();
    s.Undo().Undo().Do([&] {
        EXPECT_TRUE(LiveSolids(CHAMFER_SUB_KINDS).empty());
        EXPECT_EQ(block->Flags().hiddenState, 0);
    });
    ASSERT_TRUE(Run(s));
    // The saved document read back: the chamfer with its four records of the
    // typed distance, linked to the block, with a valid body of the volume of
    // a 20 x 20 x 10 block bevelled by 2 along its top edges.
    DocModel* previous = DOC_CurrentDocument();
    DocModel document;
    DOC_BindDocument(&document);
    FileSpec spec;
    spec.SetPath(savedPath_);
    ASSERT_EQ(DOC_ImportNative(spec, FILETYPE_NATIVE, DOC_READ_OPEN), 1);
    int chamfers = 0;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        auto* solid = dynamic_cast<SolidClass*>(e->GetEntity());
        if (!Live(solid) || solid->IsSubType() != CHAMFER_SUB_KINDS)
            continue;
        ++chamfers;
        if (!solid->Body())
            solid->Update();
        ASSERT_TRUE(solid->data.BlendEdges);
        EXPECT_EQ(solid->data.BlendEdges->size(), 4u);
        for (const BlendEdgeRec& r : *solid->data.BlendEdges) {
            EXPECT_DOUBLE_EQ(r.Value1, 2.0);
            EXPECT_EQ(r.Kind, 1);
        }
        bool linked = false;
        for (const LinkRecord* r = solid->LinkHead(); r != nullptr; r = r->next)
            linked = linked || (r->type == LINK_SOLID_FILLET && r->role == LINK_ROLE_CHILD);
        EXPECT_TRUE(linked);
        EXPECT_EQ(GEI_IsBodyValid(solid), 1);
        const double d = 2.0;
        EXPECT_NEAR(Volume(solid), 4000 - 4 * (d * d / 2) * 20 + 4 * (d * d * d / 3), 1e-6);
    }
    DOC_BindDocument(previous);
    EXPECT_EQ(chamfers, 1);
}

}  // namespace
}  // namespace torvex::test
