// The shared solid input steps in the running program: test tools on the
// Utils palette call a step and keep what it answered, while the session
// clicks at world points of the fixed top view; the anchor search and the
// side arrows are checked on the model and in the drawing window's picture.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/input/input_cursor.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/shell/shell_services.h"
#include "modeling/tools/solids/solid_input.h"
#include "modeling/tools/solids/solid_palette.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winpaint.h"
#include "tests/support/harness/drawing_session.h"
#include "tests/tools/solids/prompt_recorder.h"

namespace torvex::test {
namespace {

std::vector<std::string> g_messages;
bool g_answer = true;
bool KeepMessage(int, const std::string& text, const std::string&) {
    g_messages.push_back(text);
    return g_answer;
}

EntData* g_target = nullptr;
int16_t g_kind = 0;
std::vector<Pt3D> g_directions;
std::vector<int32_t> g_faces;
struct AskResult {
    bool found;
    SolSurfaceHit hit;
};
std::vector<AskResult> g_asks;

void DirectionTool() {
    g_directions.push_back(soltool_GetDirection(g_kind, 1));
    input_WaitForClick();
}
void FaceTool() {
    g_faces.push_back(soltool_PickFaceOfSolid(g_target, 0));
}
void AskTool() {
    AskResult r;
    r.found = soltool_PickPointOnSolidAsk(g_target, g_kind, &r.hit);
    if (gLeaveTool == 0)
        g_asks.push_back(r);
}

BlockClass* NewBlock(const Pt3D& corner, double depth = 2) {
    auto* block = new BlockClass(corner, corner + Pt3D(4, depth, 0), 3, Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    block->Flags().shown = 1;
    block->Update();
    if (!ModelList->Append(block)) {
        delete block;
        return nullptr;
    }
    // On the screen as a drawn block is, so that a click picks it.
    block->ComputeExtents(17);
    block->DrawAs(1);
    return block;
}

class SolidInput : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        g_messages.clear();
        g_answer = true;
        g_target = nullptr;
        g_kind = 0;
        g_directions.clear();
        g_faces.clear();
        g_asks.clear();
        globals->Quiet = 0;
        app_SetMessageBoxHandler(KeepMessage);
        soltool_SetGroupTool(SOLIDS_ITEM_UTILS, SOLMISC_TRIM, DirectionTool);
        soltool_SetGroupTool(SOLIDS_ITEM_UTILS, SOLMISC_SPLIT, FaceTool);
        soltool_SetGroupTool(SOLIDS_ITEM_UTILS, SOLMISC_STITCH, AskTool);
    }
    void TearDown() override {
        for (int16_t item : {SOLMISC_TRIM, SOLMISC_SPLIT, SOLMISC_STITCH})
            soltool_SetGroupTool(SOLIDS_ITEM_UTILS, item, nullptr);
        app_SetMessageBoxHandler(nullptr);
        DrawingSessionTest::TearDown();
    }
    static DrawingSession& Tool(DrawingSession& s, int16_t item) {
        return s.Palette(SOLIDS_PALETTE_ID, SOLIDS_ITEM_UTILS)
            .Move({-40, -30, 0})
            .Palette(SOLMISC_PALETTE_ID, item)
            .Move({-40, -30, 0});
    }
};

// The world axes without any prompt; kinds without a direction give zero.
TEST_F(SolidInput, DirectionKindsGiveTheAxesOrZero) {
    struct Case {
        int16_t kind;
        Pt3D expected;
    };
    const Case kCases[] = {{0, {0, 0, 0}}, {1, {1, 0, 0}}, {2, {0, 1, 0}}, {3, {0, 0, 1}},
                           {5, {0, 0, 0}}, {7, {0, 0, 0}}, {-1, {0, 0, 0}}};
    PromptRecorder prompts;
    for (const Case& c : kCases)
        EXPECT_EQ(soltool_GetDirection(c.kind, 0), c.expected) << "kind " << c.kind;
    EXPECT_TRUE(prompts.prompts.empty());
}

// Kind 4 asks for two points and gives the unit vector between them.
TEST_F(SolidInput, TwoPickedPointsGiveTheUnitDirectionBetweenThem) {
    g_kind = SOLDIR_TWO_POINTS;
    DrawingSession s = Session();
    Tool(s, SOLMISC_TRIM).Click({1, 1, 0}).Click({1, 4, 0}).Do([] {
        ASSERT_FALSE(g_directions.empty());
        EXPECT_NEAR(Pt3D_Distance(g_directions.front(), Pt3D(0, 1, 0)), 0, 1e-12);
    });
    ASSERT_TRUE(Run(s));
}

// A face of another solid is refused with 1214 and picking goes on; a face
// of the solid is taken; Escape ends the tool with 0.
TEST_F(SolidInput, AFaceOfAnotherSolidIsRefusedAndPickingGoesOn) {
    BlockClass* target = nullptr;
    BlockClass* other = nullptr;
    DrawingSession s = Session();
    s.Do([&] {
        // Clicks go to the middles of their top faces.
        target = NewBlock({0, 0, 0}, 8);
        other = NewBlock({10, 0, 0}, 8);
        ASSERT_NE(target, nullptr);
        ASSERT_NE(other, nullptr);
        g_target = target;
        // Split was the Utils tool chosen last: pressing the group runs it.
        soltool_GroupPalette(SOLIDS_ITEM_UTILS)->SetSelection(SOLMISC_SPLIT);
    });
    s.Palette(SOLIDS_PALETTE_ID, SOLIDS_ITEM_UTILS).Move({-40, -30, 0}).Click({12, 4, 0}).Do([] {
        EXPECT_EQ(g_messages, std::vector<std::string>{app_Text(SOLTOOL_TEXT_OTHER_SOLID)});
        EXPECT_TRUE(g_faces.empty()) << "picking goes on";
    });
    s.Click({2, 4, 0}).Do([&] {
        ASSERT_EQ(g_faces.size(), 1u);
        const std::vector<int32_t>& ids = target->FaceIds();
        EXPECT_NE(std::find(ids.begin(), ids.end(), g_faces[0]), ids.end()) << g_faces[0];
    });
    s.Escape().Wait(100).Do([] {
        ASSERT_EQ(g_faces.size(), 2u);
        EXPECT_EQ(g_faces[1], 0);
    });
    ASSERT_TRUE(Run(s));
}

// A click asks whether to use the closest surface point only when it
// snapped off the solid; a yes follows the kind (closest point, the kind's
// axis), a no or a kind without an axis (4) casts the view ray; a click that
// did not snap asks nothing and casts the view ray.
struct AskCase {
    const char* name;
    int16_t kind;
    bool answer;
    bool snapped;  // onto a guide line left of the block at z = 1
    bool asked;
    bool found;
    Pt3D point;
};

class SolidInputAsk : public SolidInput, public ::testing::WithParamInterface<AskCase> {};

TEST_P(SolidInputAsk, TheClickTheAnswerAndTheKindChooseTheSurfacePoint) {
    const AskCase& c = GetParam();
    CurveSnap snap;
    LineClass guide(std::vector<Pt3D>{{-2, -5, 1}, {-2, 5, 1}}.data(), 2);
    g_kind = c.kind;
    g_answer = c.answer;
    DrawingSession s = Session();
    s.Do([&] {
        g_target = NewBlock({0, 0, 0});
        if (c.snapped)
            snap.Add(&guide);
    });
    Tool(s, SOLMISC_STITCH).Click(c.snapped ? Pt3D(-2, 1, 0) : Pt3D(2, 1, 0)).Do([&] {
        ASSERT_EQ(g_asks.size(), 1u);
        EXPECT_EQ(g_messages.size(), c.asked ? 1u : 0u);
        EXPECT_EQ(g_asks[0].found, c.found);
        if (c.found) {
            EXPECT_NEAR(Pt3D_Distance(g_asks[0].hit.point, c.point), 0, 1e-6);
            EXPECT_GT(g_asks[0].hit.faceId, 0);
        }
    });
    ASSERT_TRUE(Run(s));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SolidInputAsk,
    ::testing::Values(AskCase{"ClosestYes", 0, true, true, true, true, {0, 1, 1}},
                      AskCase{"XAxisYes", 1, true, true, true, true, {0, 1, 1}},
                      AskCase{"XAxisNo", 1, false, true, true, false, {}},
                      AskCase{"ZAxisMissesThenViewRay", 3, true, true, true, false, {}},
                      AskCase{"TwoPointKindSkipsTheAxisRays", 4, true, true, true, false, {}},
                      AskCase{"UnsnappedUsesTheViewRay", 1, true, false, false, true, {2, 1, 3}}),
    [](const ::testing::TestParamInfo<AskCase>& param) { return std::string(param.param.name); });

// The anchor of a solid's point: the visible point or circle centred there
// latest in the model list, nothing made; without one a new point; either
// way linked to the solid.
TEST_F(SolidInput, TheLastAnchorInListOrderWinsAndNoneIsMade) {
    BlockClass* block = NewBlock({0, 0, 0});
    ASSERT_NE(block, nullptr);
    const Pt3D at = block->RefPts(0);
    auto* point = new PointClass(at);
    auto* circle = new CircleClass(at, 1.0);
    auto* hidden = new PointClass(at);
    hidden->Flags().hiddenState = 1;
    for (EntData* e : std::initializer_list<EntData*>{point, circle, hidden})
        ASSERT_TRUE(ModelList->Append(e));
    const int32_t count = ModelList->Count();
    EntData* anchor = nullptr;
    EXPECT_FALSE(soltool_FindOrMakeAnchorPoint(block, &anchor, 0));
    EXPECT_EQ(anchor, circle);
    EXPECT_EQ(ModelList->Count(), count);
    EXPECT_NE(link_FindRecordOfType(circle, block, SOLTOOL_LINK_ANCHOR), nullptr);

    // Point 1 has no anchor yet: a new point is made there.
    const Pt3D at1 = block->RefPts(1);
    EXPECT_TRUE(soltool_FindOrMakeAnchorPoint(block, &anchor, 1));
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->Type(), ENT_POINT);
    EXPECT_EQ(anchor->RefPts(0), at1);
    EXPECT_EQ(ModelList->Count(), count + 1);
    EXPECT_NE(link_FindRecordOfType(anchor, block, SOLTOOL_LINK_ANCHOR), nullptr);

    // A point the solid does not have: no anchor.
    EXPECT_FALSE(soltool_FindOrMakeAnchorPoint(block, &anchor, 99));
    EXPECT_EQ(anchor, nullptr);
    EXPECT_EQ(ModelList->Count(), count + 1);
}

// The side arrows as the window shows them: a line's on the normal x
// tangent side (trim side 0), a counter-clockwise circle's pointing away
// from its centre.
TEST_F(SolidInput, SideArrowsOfALineAndACircleShowOnTheirSides) {
    const Pt3D normal(0, 0, 1);
    QImage picture;
    DrawingSession s = Session();
    s.Do([&] {
        soltool_SetTrimSide(0);
        auto* line = new LineClass(std::vector<Pt3D>{{-30, 10, 0}, {-12, 10, 0}}.data(), 2);
        auto* circle = new CircleClass(Pt3D(20, 0, 0), 8.0, normal);
        for (CurveClass* curve : std::initializer_list<CurveClass*>{line, circle}) {
            curve->SetTrimArrows(1, &normal);
            ASSERT_TRUE(ModelList->Append(curve));
        }
        shell_Services().RedrawAllWindows();
    });
    s.Wait(200).Do([&] {
        if (QImage* shown = qwin_WindowImage(win_TableWindow(globals->CurDrawWindow)))
            picture = shown->copy();
    });
    ASSERT_TRUE(Run(s));
    ASSERT_FALSE(picture.isNull());
    // Whether a dark (drawn) pixel lies within a pixel of the world point.
    auto drawn = [&](const Pt3D& p) {
        int x = 0, y = 0;
        DrawingSession::Pixel(p, &x, &y);
        const QColor background(picture.pixel(2, 2));
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const QColor c(picture.pixel(x + dx, y + dy));
                if (c != background)
                    return true;
            }
        return false;
    };
    // The arrows are 0.04 of the view's width long; probe halfway along.
    const double half =
        0.02 * (gCurView != nullptr ? gCurView->Data().viewMax.x - gCurView->Data().viewMin.x : 0);
    ASSERT_GT(half, 0.5);
    EXPECT_TRUE(drawn({-30 + 2, 10 + half, 0})) << "line: above, normal x tangent";
    EXPECT_FALSE(drawn({-30 + 2, 10 - half, 0})) << "line: nothing below";
    EXPECT_TRUE(drawn({28 + half, 0, 0})) << "circle: outside at its start";
    EXPECT_FALSE(drawn({28 - half, 0, 0})) << "circle: nothing inside";
}

}  // namespace
}  // namespace torvex::test
