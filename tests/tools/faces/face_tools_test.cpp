// The face tools in the running program, driven as a user drives them: the
// Solids palette's Face Opts item and a "SolLocal:" item pressed, faces
// clicked in an oblique view (the top, front and right faces of a block are
// in sight), values typed into the edit bar, Undo and Save As; the saved
// document read back and rebuilt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "modeling/acis/features/deformable_faces.h"
#include "modeling/acis/features/warp.h"
#include "modeling/acis/queries/body_check.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_inputs.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/solids/solid_ops.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/display/view/view.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/tools/faces/facetools.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/solids/solid_palette.h"
#include "modeling/undo/undolist.h"
#include "platform/kernel/bodies/body.h"
#include "platform/kernel/bodies/face_sheet.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/features/local_ops.h"
#include "tests/support/harness/drawing_session.h"
#include "tests/support/harness/solid_scene.h"

namespace torvex::test {
namespace {

// ---- the program's answers the tests look at ----

std::vector<std::string> g_messages;

bool Answer(int, const std::string& text, const std::string&) {
    g_messages.push_back(text);
    return true;
}

// ---- the scene ----

size_t LiveLines() {
    size_t n = 0;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (Live(e->GetEntity()) && e->GetEntity()->Type() == ENT_LINE)
            ++n;
    return n;
}

// The face values of a feature's records, in record order.
std::vector<double> RecordValues(const SolidClass& solid) {
    std::vector<double> out;
    for (const BlendRecord& r : solid.BlendRecords())
        out.push_back(r.value1);
    return out;
}

// A Boolean feature of the target and the tools (the inputs hidden).
SolidClass* Boolean(uint8_t subType, uint8_t link, SolidClass* target,
                    const std::vector<SolidClass*>& tools) {
    auto* result = new SolidClass();
    result->SetSubType(subType);
    link_Add(target, result, link, 0, LINK_STATE_HISTORY);
    for (SolidClass* tool : tools)
        link_Add(tool, result, link, 0, LINK_STATE_NORMAL);
    target->Flags().hiddenState = 1;
    for (SolidClass* tool : tools)
        tool->Flags().hiddenState = 1;
    return Add(result);
}

// ---- the saved document ----

// The solids of a saved document of the subtype: their face records and
// their volume after a rebuild from nothing.
struct SavedFeature {
    size_t records = 0;
    size_t parentLinks = 0;
    double volume = -1;
    bool valid = false;
};

std::vector<SavedFeature> ReadFeatures(const std::string& path, uint8_t subType, uint8_t link) {
    std::vector<SavedFeature> out;
    DocModel* previous = DOC_CurrentDocument();
    DocModel document;
    DOC_BindDocument(&document);
    FileSpec spec;
    spec.SetPath(path);
    if (DOC_ImportNative(spec, FILETYPE_NATIVE, DOC_READ_OPEN) == 1) {
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
            SolidClass* solid = solid_Of(e->GetEntity());
            if (!Live(solid) || solid->IsSubType() != subType)
                continue;
            SavedFeature f;
            f.records = solid->BlendRecords().size();
            f.parentLinks = Solid_Parents(solid, link).size();
            solid->Update();
            f.volume = Volume(solid);
            f.valid = GEI_IsBodyValid(solid) == 1;
            out.push_back(f);
        }
    }
    DOC_BindDocument(previous);
    return out;
}

// ---- the fixture ----

class FaceTools : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(soltool_SolidsPalette(), nullptr);
        // Seen from the front right and above: the top, front (-y) and right
        // (+x) faces of a block about the origin are in sight.
        gCurView->SetEyeAndTarget(Pt3D(60, -80, 100), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
        g_messages.clear();
        globals->Quiet = 0;
        app_SetMessageBoxHandler(Answer);
        savedOps_ = solid_Ops();
        soltool_ResetFaceTools();
    }
    void TearDown() override {
        solid_Ops() = savedOps_;
        app_SetMessageBoxHandler(nullptr);
        toolopt_SetDefaults();
        DrawingSessionTest::TearDown();
    }
    // Solids > Face Opts, then the item of "SolLocal:": the program's own tool runs.
    DrawingSession Start(int16_t item) {
        DrawingSession s = Session();
        s.Palette(SOLIDS_PALETTE_ID, SOLIDS_ITEM_FACE_OPTS).Move({-30, -20, 0});
        s.Palette(SOLLOCAL_PALETTE_ID, item).Move({-30, -20, 0});
        return s;
    }
    static DrawingSession& Pick(DrawingSession& s, const Pt3D& at) { return s.Wait(500).Click(at); }

    SolidOps savedOps_;
};

// The block every case but two starts from: 4 x 4 x 2 about the origin.
const Pt3D kTop{0.5, 0.5, 2}, kFront{0.5, -2, 1}, kRight{2, 0.5, 1};
// A point of the work plane away from everything.
const Pt3D kEmpty{-30, 20, 0};

// Every face tool is registered for its item of the Face Opts group.
TEST_F(FaceTools, EveryFaceOptsItemRunsItsTool) {
    const struct {
        int16_t item;
        SolGroupTool tool;
    } kItems[] = {
        {SOLLOCAL_DRAFT, soltool_RunDraft},
        {SOLLOCAL_MATCH, soltool_RunMatchFace},
        {SOLLOCAL_MOVE, soltool_RunMoveFaces},
        {SOLLOCAL_OFFSET, soltool_RunOffsetFaces},
        {SOLLOCAL_REMOVE, soltool_RunRemoveFaces},
        {SOLLOCAL_REPLACE, soltool_RunReplaceFace},
        {SOLLOCAL_PARTING_LINE, soltool_RunPartingLine},
        {SOLLOCAL_DEFORM, soltool_RunDeform},
        {SOLLOCAL_STRETCH, soltool_RunStretch},
    };
    for (const auto& entry : kItems)
        EXPECT_EQ(soltool_GroupTool(SOLIDS_ITEM_FACE_OPTS, entry.item), entry.tool) << entry.item;
}

// Three dimples of a plate clicked with Shift held: one removal feature with
// three face records, the plate closed again; one Undo gives the dimpled
// plate back. The saved feature rebuilds the same closed plate.
TEST_F(FaceTools, ThreeFacesRemovedMakeOneFeatureWithThreeRecordsAndOneUndo) {
    SolidClass* dimpled = nullptr;
    const double xs[3] = {-3, 0, 3};
    DrawingSession s = Start(SOLLOCAL_REMOVE);
    s.Do([&] {
        InScene([&] {
            SolidClass* plate = Block({0, 0, 0}, 10, 6, 2);
            std::vector<SolidClass*> balls;
            for (double x : xs)
                balls.push_back(Add(new SphereClass(Pt3D(x, 0, 2.3), 0.8)));
            dimpled = Boolean(201, LINK_SOLID_SUBTRACT, plate, balls);
        });
        ASSERT_NE(dimpled, nullptr);
        EXPECT_LT(Volume(dimpled), 120.0 - 0.1);
    });
    // Shift held for the first two: the third click ends the pick.
    s.ShiftDown();
    Pick(s, {xs[0], 0, 1.5});
    Pick(s, {xs[1], 0, 1.5});
    s.ShiftUp();
    Pick(s, {xs[2], 0, 1.5});
    s.Wait(300).Do([&] {
        const std::vector<SolidClass*> made = LiveSolids(FACETOOL_SUBTYPE_REMOVE);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->BlendRecords().size(), 3u);
        EXPECT_NEAR(Volume(made[0]), 120.0, 1e-6);
        EXPECT_TRUE(GEI_IsBodyValid(made[0]) == 1);
        EXPECT_FALSE(Shown(dimpled));
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, app_Text(FACETOOL_TEXT_REMOVE_UNDO)}));
    });
    s.SaveAs();
    s.Undo().Wait(200).Do([&] {
        EXPECT_TRUE(LiveSolids(FACETOOL_SUBTYPE_REMOVE).empty());
        EXPECT_TRUE(Shown(dimpled));
        EXPECT_EQ(UndoNames(), std::vector<std::string>{kSceneUndo});
    });
    s.Escape();
    ASSERT_TRUE(Run(s));
    const std::vector<SavedFeature> saved =
        ReadFeatures(savedPath_, FACETOOL_SUBTYPE_REMOVE, LINK_SOLID_REMOVE_FACE);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].records, 3u);
    EXPECT_NEAR(saved[0].volume, 120.0, 1e-6);
    EXPECT_TRUE(saved[0].valid);
}

// A match whose reference face lies on the solid itself: the feature has
// one link only, so the build takes both faces from the solid. (The build is
// a stand-in that counts the links and keeps the solid's body: the kernel's
// face offset refuses the faces of this bumped plate.)
TEST_F(FaceTools, AMatchOnTheSameSolidAddsNoSecondLink) {
    static std::vector<size_t> links;
    links.clear();
    solid_Ops().ACIS_ReplaceFace = [](EntData*, EntData* solid) -> int16_t {
        links.push_back(Solid_Parents(solid, LINK_SOLID_REPLACE_FACE).size());
        tvk::BodyPtr body;
        EntData* first = Solid_Parent(solid, LINK_SOLID_REPLACE_FACE, 1);
        return first != nullptr && GEI_WorkingBody(first, &body) != 0 ? GEI_HandOver(solid, body) : 0;
    };
    SolidClass* stepped = nullptr;
    DrawingSession s = Start(SOLLOCAL_MATCH);
    s.Do([&] {
        InScene([&] {
            SolidClass* plate = Block({0, 0, 0}, 8, 4, 1);
            SolidClass* low = Block({-2, 0, 1}, 2, 2, 1);
            SolidClass* high = Block({2, 0, 1}, 2, 2, 2);
            stepped = Boolean(200, LINK_SOLID_UNION, plate, {low, high});
        });
        ASSERT_NE(stepped, nullptr);
    });
    Pick(s, {-2, 0.5, 2});
    Pick(s, {2, 0.5, 3});
    int32_t lowTop = -1, highTop = -1;
    s.Wait(300).Do([&] {
        const std::vector<SolidClass*> made = LiveSolids(FACETOOL_SUBTYPE_MATCH);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(Solid_Parents(made[0], LINK_SOLID_REPLACE_FACE).size(), 1u);
        EXPECT_EQ(links, std::vector<size_t>{1});
        EXPECT_EQ(made[0]->data.S1, 1);
        lowTop = made[0]->data.Feature.faceId;
        highTop = made[0]->data.Feature.secondFaceId;
        EXPECT_NE(lowTop, highTop);
        EXPECT_FALSE(Shown(stepped));
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, app_Text(FACETOOL_TEXT_MATCH_UNDO)}));
    });
    s.SaveAs();
    s.Escape();
    ASSERT_TRUE(Run(s));
    const std::vector<SavedFeature> saved =
        ReadFeatures(savedPath_, FACETOOL_SUBTYPE_MATCH, LINK_SOLID_REPLACE_FACE);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].parentLinks, 1u);
}

// A face replaced by the face of another body: the other body is linked
// like the solid (as the feature's history, state 4), but only the solid is
// hidden; the other stays in sight. (The build is a stand-in that keeps the
// solid's body: the kernel's replacement takes a sheet's faces, and there is
// no kernel surface entity to pick yet.)
TEST_F(FaceTools, AReplacingBodyIsLinkedButStaysVisible) {
    solid_Ops().ACIS_ReplaceFaces = [](EntData*, EntData* solid) -> int16_t {
        tvk::BodyPtr body;
        EntData* first = Solid_Parent(solid, LINK_SOLID_REPLACE_FACE, 1);
        return first != nullptr && GEI_WorkingBody(first, &body) != 0 ? GEI_HandOver(solid, body) : 0;
    };
    SolidClass* block = nullptr;
    SolidClass* other = nullptr;
    DrawingSession s = Start(SOLLOCAL_REPLACE);
    s.Do([&] {
        InScene([&] {
            block = Block({0, 0, 0}, 4, 4, 2);
            other = Block({8, 0, 0}, 2, 2, 3);
        });
    });
    Pick(s, kTop);
    Pick(s, {8, 0.5, 3});
    s.Wait(300).Do([&] {
        const std::vector<SolidClass*> made = LiveSolids(FACETOOL_SUBTYPE_REPLACE);
        ASSERT_EQ(made.size(), 1u);
        std::vector<std::pair<EntData*, uint8_t>> parents;
        for (const LinkRecord* r = made[0]->LinkHead(); r != nullptr; r = r->next)
            if (r->type == LINK_SOLID_REPLACE_FACE && r->role == LINK_ROLE_CHILD)
                parents.emplace_back(r->other, r->state);
        EXPECT_EQ(parents, (std::vector<std::pair<EntData*, uint8_t>>{{block, LINK_STATE_HISTORY},
                                                                      {other, LINK_STATE_HISTORY}}));
        EXPECT_GT(made[0]->data.Feature.faceId, 0);
        EXPECT_GT(made[0]->data.Feature.secondFaceId, 0);
        EXPECT_FALSE(Shown(block));
        EXPECT_TRUE(Shown(other));
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, app_Text(FACETOOL_TEXT_REPLACE_UNDO)}));
    });
    s.Undo().Wait(200).Do([&] {
        EXPECT_TRUE(LiveSolids(FACETOOL_SUBTYPE_REPLACE).empty());
        EXPECT_TRUE(Shown(block));
        EXPECT_TRUE(Shown(other));
    });
    s.Escape();
    ASSERT_TRUE(Run(s));
}

// The draft's direction marker (the work plane's normal, as the direction
// click hit nothing) stands while the faces are picked, goes at the next
// cycle and is never recorded. A typed angle then changes the feature's
// angle and every face's in one undoable step.
TEST_F(FaceTools, DraftMarkerGoesAtTheNextCycleAndATypedAngleChangesEveryFace) {
    SolidClass* block = nullptr;
    DrawingSession s = Start(SOLLOCAL_DRAFT);
    s.Do([&] { InScene([&] { block = Block({0, 0, 0}, 4, 4, 2); }); });
    Pick(s, kEmpty);
    s.Wait(200).Do([&] {
        EXPECT_EQ(LiveLines(), 1u) << "the marker";
        EXPECT_EQ(UndoNames(), std::vector<std::string>{kSceneUndo});
    });
    s.ShiftDown();
    Pick(s, kFront);
    s.ShiftUp();
    Pick(s, kRight);
    Pick(s, {0, 0, 0});  // the root point
    const double two = std::tan(2.0 * std::numbers::pi / 180);
    s.Wait(300).Do([&] {
        const std::vector<SolidClass*> made = LiveSolids(FACETOOL_SUBTYPE_DRAFT);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->data.D1, -2.0);
        EXPECT_EQ(RecordValues(*made[0]), (std::vector<double>{-2.0, -2.0}));
        EXPECT_EQ(made[0]->data.XAxis, Pt3D(0, 0, 1));
        EXPECT_NEAR(std::abs(Volume(made[0]) - 32.0), 16 * two, 0.05);
        EXPECT_TRUE(GEI_IsBodyValid(made[0]) == 1);
        EXPECT_EQ(LiveLines(), 0u) << "the marker went with the next cycle";
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, app_Text(FACETOOL_TEXT_DRAFT_UNDO)}));
    });
    s.Type(0, "-5");
    const double five = std::tan(5.0 * std::numbers::pi / 180);
    s.Wait(300).Do([&] {
        const std::vector<SolidClass*> made = LiveSolids(FACETOOL_SUBTYPE_DRAFT);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->data.D1, -5.0);
        EXPECT_EQ(RecordValues(*made[0]), (std::vector<double>{-5.0, -5.0}));
        EXPECT_NEAR(std::abs(Volume(made[0]) - 32.0), 16 * five, 0.1);
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, app_Text(FACETOOL_TEXT_DRAFT_UNDO),
                                                         app_Text(FACETOOL_TEXT_DRAFT_CHANGE)}));
    });
    s.Undo().Wait(200).Do([&] {
        const std::vector<SolidClass*> made = LiveSolids(FACETOOL_SUBTYPE_DRAFT);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(RecordValues(*made[0]), (std::vector<double>{-2.0, -2.0}));
        EXPECT_NEAR(std::abs(Volume(made[0]) - 32.0), 16 * two, 0.05);
    });
    s.Escape().Wait(200).Do([&] { EXPECT_EQ(LiveLines(), 0u); });
    ASSERT_TRUE(Run(s));
    EXPECT_FALSE(Shown(block));
}

// A direction picked on an edge: the pull and the marker run along the
// edge's tangent from its start.
TEST_F(FaceTools, ADraftDirectionOnAnEdgeFollowsTheEdge) {
    DrawingSession s = Start(SOLLOCAL_DRAFT);
    s.Do([&] { InScene([&] { Block({0, 0, 0}, 4, 4, 2); }); });
    // The upright edge between the front and the right face.
    Pick(s, {2, -2, 1});
    s.Wait(300).Do([&] {
        const LineClass* marker = nullptr;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            if (Live(e->GetEntity()) && e->GetEntity()->Type() == ENT_LINE)
                marker = static_cast<const LineClass*>(e->GetEntity());
        ASSERT_NE(marker, nullptr);
        const Pt3D from = marker->RefPts(0), along = marker->RefPts(1) - from;
        EXPECT_NEAR(from.x, 2, 1e-9);
        EXPECT_NEAR(from.y, -2, 1e-9);
        EXPECT_NEAR(std::abs(from.z - 1), 1, 1e-9) << "the edge's start is one of its ends";
        EXPECT_GT(along.Length(), 0);
        EXPECT_NEAR(std::abs(along.z), along.Length(), 1e-9);
    });
    s.Escape().Wait(200).Do([&] { EXPECT_EQ(LiveLines(), 0u); });
    ASSERT_TRUE(Run(s));
}

// A vector typed while the move's points are asked for ends the input and
// moves the picked face by it, measured from the solid's first definition
// point; a vector typed once the move is made changes that move.
TEST_F(FaceTools, ATypedMoveVectorAppliesDuringTheInput) {
    LastMoveSelect = FACETOOL_MOVE_FACES;
    SolidClass* block = nullptr;
    DrawingSession s = Start(SOLLOCAL_MOVE);
    s.Do([&] { InScene([&] { block = Block({0, 0, 0}, 4, 4, 2); }); });
    Pick(s, kTop);
    s.Wait(300).TypeAll({{0, "0"}, {1, "0"}, {2, "1"}}).Wait(200).Move(kEmpty).Wait(200).Move({-29, 20, 0});
    s.Wait(300).Do([&] {
        const std::vector<SolidClass*> made = LiveSolids(FACETOOL_SUBTYPE_MOVE);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->data.S4, FACETOOL_MOVE_FACES);
        ASSERT_EQ(made[0]->NumDefPts(), 2);
        EXPECT_EQ(made[0]->RefPts(1) - made[0]->RefPts(0), Pt3D(0, 0, 1));
        EXPECT_EQ(made[0]->RefPts(0), block->NumDefPts() > 0 ? block->RefPts(0) : Pt3D());
        EXPECT_NEAR(Volume(made[0]), 48.0, 1e-6);
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, app_Text(FACETOOL_TEXT_MOVE_UNDO)}));
    });
    // With the move attached to the bar, a vector typed next changes it.
    s.Wait(300).TypeAll({{0, "0"}, {1, "0"}, {2, "2"}}).Wait(200).Move(kEmpty);
    s.Wait(300).Do([&] {
        const std::vector<SolidClass*> made = LiveSolids(FACETOOL_SUBTYPE_MOVE);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->RefPts(1) - made[0]->RefPts(0), Pt3D(0, 0, 2));
        EXPECT_NEAR(Volume(made[0]), 64.0, 1e-6);
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, app_Text(FACETOOL_TEXT_MOVE_UNDO),
                                                         app_Text(FACETOOL_TEXT_MOVE_CHANGE)}));
    });
    s.Escape();
    ASSERT_TRUE(Run(s));
}

// An offset of a picked face by the remembered distance, then changed by a
// typed one; a typed distance the build cannot use (0) is rolled back.
TEST_F(FaceTools, OffsetFacesFollowTheTypedDistanceAndAFailedOneIsRolledBack) {
    DrawingSession s = Start(SOLLOCAL_OFFSET);
    s.Do([&] { InScene([&] { Block({0, 0, 0}, 4, 4, 2); }); });
    Pick(s, kTop);
    s.Wait(300).Do([&] {
        const std::vector<SolidClass*> made = LiveSolids(FACETOOL_SUBTYPE_OFFSET);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_NEAR(Volume(made[0]), 16 * (2 + soltool_FaceToolValues().offsetDistance), 1e-6);
    });
    s.Type(0, "1");
    s.Wait(300).Do([&] {
        const std::vector<SolidClass*> made = LiveSolids(FACETOOL_SUBTYPE_OFFSET);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(RecordValues(*made[0]), std::vector<double>{1.0});
        EXPECT_NEAR(Volume(made[0]), 48.0, 1e-6);
    });
    s.Type(0, "0");
    s.Wait(300).Do([&] {
        const std::vector<SolidClass*> made = LiveSolids(FACETOOL_SUBTYPE_OFFSET);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(RecordValues(*made[0]), std::vector<double>{1.0});
        EXPECT_NEAR(Volume(made[0]), 48.0, 1e-6);
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, app_Text(FACETOOL_TEXT_OFFSET_UNDO),
                                                         app_Text(FACETOOL_TEXT_OFFSET_CHANGE)}));
    });
    s.Escape();
    ASSERT_TRUE(Run(s));
}

// The stretch with the remembered popup choice 2: the feature keeps the
// choice, which the build reads as continuity 1, and the block is longer by
// the stretch distance between the two points.
TEST_F(FaceTools, StretchChoiceTwoGivesContinuityOne) {
    static std::vector<double> choices;
    choices.clear();
    solid_Ops().ACIS_Stretch = [](EntData* input, EntData* solid) -> int16_t {
        choices.push_back(solid_Of(solid)->data.D3);
        return GEI_BuildStretch(input, solid);
    };
    ASSERT_EQ(LastStretchSelected, 2);
    DrawingSession s = Start(SOLLOCAL_STRETCH);
    s.Do([&] { InScene([&] { Block({0, 0, 0}, 4, 4, 2); }); });
    Pick(s, kTop);
    Pick(s, {-1, 0, 0});
    Pick(s, {1, 0, 0});
    s.Wait(300).Do([&] {
        const std::vector<SolidClass*> made = LiveSolids(FACETOOL_SUBTYPE_STRETCH);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->data.D3, 2.0);
        EXPECT_EQ(made[0]->data.D2, 1.0);
        EXPECT_NEAR(Volume(made[0]), 40.0, 0.2);
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, app_Text(FACETOOL_TEXT_STRETCH_UNDO)}));
    });
    s.Escape();
    ASSERT_TRUE(Run(s));
    ASSERT_FALSE(choices.empty());
    EXPECT_EQ(choices.front(), 2.0);
}

// Parting curves that do not lie on the solid: the build says so and
// nothing is kept.
TEST_F(FaceTools, APartingLineOffTheSolidFailsAndNothingIsKept) {
    SolidClass* block = nullptr;
    DrawingSession s = Start(SOLLOCAL_PARTING_LINE);
    s.Do([&] {
        InScene([&] {
            block = Block({0, 0, 0}, 4, 4, 2);
            const Pt3D a(10, 10, 0), b(16, 10, 0);
            Add(new LineClass(&a, &b));
        });
    });
    Pick(s, kTop);
    Pick(s, {13, 10, 0});
    s.Wait(300).Do([&] {
        EXPECT_TRUE(LiveSolids(FACETOOL_SUBTYPE_PARTING).empty());
        EXPECT_TRUE(Shown(block));
        EXPECT_EQ(UndoNames(), std::vector<std::string>{kSceneUndo});
        EXPECT_FALSE(g_messages.empty());
    });
    s.Escape();
    ASSERT_TRUE(Run(s));
}

// ---- the deform ----

// How far the solid's body reaches along x (the pull of a handle shows there: a pull
// changes no volume by its part along the face).
double ReachX(const SolidClass* solid) {
    const tvk::BodyPtr body = solid != nullptr ? solid->OwnBody().body : nullptr;
    return body ? tvk::boundingBox(*body).max.x : -1.0;
}

// The deform of a kernel surface makes a deform surface (58) that bulges the
// sheet's face, recorded as one command, the sheet hidden; a strength typed on the bar
// rebuilds it as one more command, which one Undo takes back.
TEST_F(FaceTools, ADeformOfAKernelSurfaceMakesTheDeformedSurface) {
    EntData* deform = nullptr;
    double first = 0.0;
    DrawingSession s = Start(SOLLOCAL_DEFORM);
    s.Do([&] {
        ASurfClass* sheet = nullptr;
        InScene([&] {
            const tvk::BodyPtr block = GEI_GetBody(Block({0, 0, 0}, 4, 4, 2)).body;
            ASSERT_TRUE(block);
            int top = 0;
            for (int f = 0; f < block->faceCount(); ++f) {
                tvk::ClosestPoint c;
                if (tvk::closestPointOnFaces(*block, {0, 0, 2}, f, c).ok() && c.distance < 1e-9)
                    top = f;
            }
            auto* made = new ASurfClass();
            made->SetSubType(ASURF_FREE);
            ASSERT_EQ(GEI_ReplaceBody(made, KernelObject::OfBody(tvk::sheetFromFace(*block, top).body), true),
                      1);
            sheet = Add(made, false);
        });
        ASSERT_NE(sheet, nullptr);
        const tvk::BodyPtr before = GEI_GetBody(sheet).body;
        deform = soltool_MakeDeform(FACETOOL_DEFORM_MIDDLE, sheet, nullptr, before->faceId(0), nullptr);
        ASSERT_NE(deform, nullptr);
        EXPECT_EQ(deform->Type(), ENT_ASURF);
        EXPECT_EQ(deform->IsSubType(), ASURF_DEFORM);
        const tvk::BodyPtr after = GEI_GetBody(deform).body;
        ASSERT_TRUE(after);
        EXPECT_TRUE(tvk::isValid(*after));
        EXPECT_EQ(after->faceIds(), before->faceIds());
        EXPECT_GT(tvk::boundingBox(*after).max.z, 2.01);
        EXPECT_FALSE(Shown(sheet));
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, app_Text(FACETOOL_TEXT_DEFORM_UNDO)}));
        first = tvk::boundingBox(*after).max.z;
    });
    // Twice the strength: the bulge grows, the ids stay.
    s.Type(0, "1000");
    s.Wait(300).Do([&] {
        ASSERT_NE(deform, nullptr);
        const auto* surface = static_cast<const ASurfClass*>(deform);
        EXPECT_EQ(surface->fields.Param[0], 1000.0);
        const tvk::BodyPtr after = GEI_GetBody(deform).body;
        ASSERT_TRUE(after);
        EXPECT_TRUE(tvk::isValid(*after));
        EXPECT_GT(tvk::boundingBox(*after).max.z - 2.0, 1.5 * (first - 2.0));
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, app_Text(FACETOOL_TEXT_DEFORM_UNDO),
                                                         app_Text(FACETOOL_TEXT_DEFORM_CHANGE)}));
    });
    s.Undo().Wait(300).Do([&] {
        ASSERT_NE(deform, nullptr);
        EXPECT_EQ(static_cast<const ASurfClass*>(deform)->fields.Param[0], 500.0);
        const tvk::BodyPtr after = GEI_GetBody(deform).body;
        ASSERT_TRUE(after);
        EXPECT_NEAR(tvk::boundingBox(*after).max.z, first, 1e-9);
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, app_Text(FACETOOL_TEXT_DEFORM_UNDO)}));
    });
    s.Escape();
    ASSERT_TRUE(Run(s));
}

// Without a deform operation the update fails with a message and nothing
// is kept; on the real one the face-middle method bulges the top, (0.5, 0.5).
TEST_F(FaceTools, ADeformWithoutTheOperationFailsWithAMessage) {
    solid_Ops().GEI_DeformFace = nullptr;
    LastDeformSelect = FACETOOL_DEFORM_MIDDLE;
    SolidClass* block = nullptr;
    DrawingSession s = Start(SOLLOCAL_DEFORM);
    s.Do([&] { InScene([&] { block = Block({0, 0, 0}, 4, 4, 2); }); });
    Pick(s, kTop);
    s.Wait(300).Do([&] {
        EXPECT_TRUE(LiveSolids(FACETOOL_SUBTYPE_DEFORM).empty());
        EXPECT_TRUE(Shown(block));
        EXPECT_FALSE(g_messages.empty());
        EXPECT_EQ(UndoNames(), std::vector<std::string>{kSceneUndo});
        solid_Ops().GEI_DeformFace = &GEI_DeformFace;
    });
    Pick(s, kTop);
    s.Wait(300).Do([&] {
        const std::vector<SolidClass*> made = LiveSolids(FACETOOL_SUBTYPE_DEFORM);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->data.S1, FACETOOL_DEFORM_MIDDLE);
        EXPECT_EQ(made[0]->data.D4, 0.5);
        EXPECT_EQ(made[0]->data.D5, 0.5);
        EXPECT_EQ(made[0]->data.S3, 20);
        // The top bulges out on the real operation; the block is 4 x 4 x 2.
        EXPECT_GT(Volume(made[0]), 32.5);
    });
    s.Escape();
    ASSERT_TRUE(Run(s));
}

// A deform towards a handle point on the real operation, the handle then
// dragged: the deform follows it, and one Undo puts the handle back and the
// deform is rebuilt as it was.
TEST_F(FaceTools, ADraggedDeformHandleIsUndoneInOneStep) {
    solid_Ops().GEI_DeformFace = &GEI_DeformFace;
    LastDeformSelect = FACETOOL_DEFORM_HANDLE;
    EntData* handle = nullptr;
    double first = 0.0, reach = 0.0;
    DrawingSession s = Start(SOLLOCAL_DEFORM);
    s.Do([&] { InScene([&] { Block({0, 0, 0}, 4, 4, 2); }); });
    Pick(s, kTop);
    Pick(s, kTop);
    Pick(s, {4, 0, 0});
    s.Wait(300).Do([&] {
        const std::vector<SolidClass*> made = LiveSolids(FACETOOL_SUBTYPE_DEFORM);
        ASSERT_EQ(made.size(), 1u);
        handle = Solid_Parent(made[0], LINK_SOLID_DEFORM, 2);
        ASSERT_NE(handle, nullptr);
        EXPECT_LT(Pt3D_Distance(handle->RefPts(0), Pt3D(4, 0, 0)), 0.3);
        first = Volume(made[0]);
        reach = ReachX(made[0]);
        EXPECT_GT(std::abs(first - 32.0), 1e-3);
        EXPECT_GT(reach, 2.5);
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, app_Text(FACETOOL_TEXT_DEFORM_UNDO)}));
    });
    s.Wait(500).Drag({4, 0, 0}, {8, 0, 0});
    s.Wait(300).Do([&] {
        const std::vector<SolidClass*> made = LiveSolids(FACETOOL_SUBTYPE_DEFORM);
        ASSERT_EQ(made.size(), 1u);
        ASSERT_NE(handle, nullptr);
        EXPECT_LT(Pt3D_Distance(handle->RefPts(0), Pt3D(8, 0, 0)), 0.3);
        EXPECT_GT(ReachX(made[0]), reach + 1.0);
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, app_Text(FACETOOL_TEXT_DEFORM_UNDO),
                                                         app_Text(FACETOOL_TEXT_DEFORM_HANDLE_UNDO)}));
    });
    s.Undo().Wait(300).Do([&] {
        const std::vector<SolidClass*> made = LiveSolids(FACETOOL_SUBTYPE_DEFORM);
        ASSERT_EQ(made.size(), 1u);
        ASSERT_NE(handle, nullptr);
        EXPECT_LT(Pt3D_Distance(handle->RefPts(0), Pt3D(4, 0, 0)), 0.3);
        EXPECT_NEAR(Volume(made[0]), first, 1e-6);
        EXPECT_NEAR(ReachX(made[0]), reach, 1e-6);
    });
    s.Escape();
    ASSERT_TRUE(Run(s));
}

}  // namespace
}  // namespace torvex::test
