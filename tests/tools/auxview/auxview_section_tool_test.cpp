// The Section tool's steps on a front view whose curves span x 0..4 and z 0..3: the new
// section view and its cutting line for each mode, the mark across what the parent shows
// lengthened by a tenth at both ends, the placement directions, one undo step for view
// and mark, and a cutting line that misses every body.
#include "modeling/tools/auxview/auxview_section_tool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "modeling/acis/session/link.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/dimensions/dim_kinds.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/display/view/view.h"
#include "modeling/tools/auxview/auxview_input.h"
#include "modeling/undo/undolist.h"
#include "platform/kernel/features/primitives.h"
#include "tests/acis/acis_fakes.h"

namespace torvex::test {
namespace {

void ExpectNear(const Pt3D& a, const Pt3D& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-9) << what;
    EXPECT_NEAR(a.y, b.y, 1e-9) << what;
    EXPECT_NEAR(a.z, b.z, 1e-9) << what;
}

class SectionTool : public ::testing::Test {
  protected:
    void SetUp() override {
        ModelList = &model_;
        undo_SetCurrent(&history_);
        parent_.SetSubType(AUXVIEW_MODEL);
        auto camera = std::make_unique<ViewClass>();
        camera->SetEyeAndTarget(Pt3D(0, -100, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
        parent_.SetCamera(std::move(camera));
        parent_.SetPtsArray({Pt3D(0, 50, 0), Pt3D(100, 0, 0)});
        parent_.Settings().frameMinX = -50, parent_.Settings().frameMaxX = 50;
        parent_.Settings().frameMinY = -25, parent_.Settings().frameMaxY = 25;
        model_.Append(&parent_);
        // What the parent shows: the outline x 0..4, z 0..3 in the plane y = 0.
        const Pt3D corners[] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(4, 0, 3), Pt3D(0, 0, 3)};
        for (int i = 0; i < 4; ++i) {
            lines_.push_back(std::make_unique<LineClass>(&corners[i], &corners[(i + 1) % 4]));
            model_.Append(lines_.back().get());
            link_Add(&parent_, lines_.back().get(), LINK_AUXVIEW_CHILD, 0, LINK_STATE_NORMAL);
        }
    }
    void TearDown() override {
        undo_SetCurrent(nullptr);
        history_.Clear();
        model_.Clear(0);
        for (EntData* e : made_)
            delete e;
        ModelList = savedModel_;
    }
    AuxViewClass* NewView(int16_t mode, Pt3D points[2], Pt3D* x, Pt3D* y) {
        AuxViewClass* v = auxview_NewSectionView(parent_, mode, points, "A", x, y);
        if (v != nullptr)
            made_.push_back(v);
        return v;
    }

    AppSettingsScope app_;
    UndoList history_;
    EntListClass model_;
    EntListClass* savedModel_ = ModelList;
    AuxViewClass parent_;
    std::vector<std::unique_ptr<LineClass>> lines_;
    std::vector<EntData*> made_;
};

TEST_F(SectionTool, EachModeGivesItsCuttingLineMarkAndPlacement) {
    struct Case {
        int16_t mode;
        Pt3D first, second;  // the points given; modes 0 and 1 give one
        Pt3D lineEnd;        // the second cutting-line point made
        uint8_t kind;
        Pt3D markFirst, markMiddle, markLast;
    };
    const Case cases[] = {
        // Across the outline's bottom and top edges at x = 1, each end a tenth further.
        {AUXVIEW_CUT_VERTICAL, Pt3D(1, 0, 1.5), Pt3D(), Pt3D(1, 0, 2.5), 'd', Pt3D(1, 0, -0.3),
         Pt3D(1, 0, 1.5), Pt3D(1, 0, 3.3)},
        // Across the left and right edges at z = 2.
        {AUXVIEW_CUT_HORIZONTAL, Pt3D(3, 0, 2), Pt3D(), Pt3D(4, 0, 2), 'c', Pt3D(-0.4, 0, 2), Pt3D(3, 0, 2),
         Pt3D(4.4, 0, 2)},
        // Along the two points.
        {AUXVIEW_CUT_TWO_POINTS, Pt3D(0, 0, 1), Pt3D(2, 0, 1), Pt3D(2, 0, 1), 'e', Pt3D(-0.2, 0, 1),
         Pt3D(0, 0, 1), Pt3D(2.2, 0, 1)},
    };
    for (const Case& c : cases) {
        Pt3D points[2] = {c.first, c.second};
        Pt3D x, y;
        AuxViewClass* view = NewView(c.mode, points, &x, &y);
        ASSERT_NE(view, nullptr) << c.mode;
        EXPECT_EQ(view->IsSubType(), AUXVIEW_SECTION);
        EXPECT_EQ(view->Settings().sectionStyle, c.mode);
        EXPECT_EQ(view->Settings().sectionOptionA, 1);
        ASSERT_EQ(view->NumDefPts(), 4);
        ExpectNear(*view->AccessPts(2), c.first, "first cutting point");
        ExpectNear(*view->AccessPts(3), c.lineEnd, "second cutting point");
        EXPECT_EQ(auxview_ParentView(*view), &parent_);
        ExpectNear(x, Pt3D(1, 0, 0), "x axis");
        ExpectNear(y, Pt3D(0, 0, 1), "y axis");

        DimenClass* mark = auxview_NewSectionMark(parent_, *view, c.mode, x, y, "A");
        ASSERT_NE(mark, nullptr);
        made_.push_back(mark);
        EXPECT_EQ(mark->IsSubType(), c.kind);
        ASSERT_EQ(mark->NumDefPts(), 3);
        ExpectNear(*mark->AccessPts(0), c.markFirst, "mark start");
        ExpectNear(*mark->AccessPts(1), c.markMiddle, "mark middle");
        ExpectNear(*mark->AccessPts(2), c.markLast, "mark end");
        EXPECT_EQ(auxview_ViewMark(*view), mark);
        // The mark lies in the parent's model space: the parent owns it and draws it.
        EXPECT_EQ(mark->Flags().ownerViewId, parent_.GetId());
        EntData* owner = nullptr;
        EXPECT_TRUE(link_FindParent(mark->LinkHead(), LINK_AUXVIEW_VIEWDEPEND, 1, &owner) &&
                    owner == &parent_)
            << "the parent does not draw the mark";
    }
}

TEST_F(SectionTool, PlacementFollowsTheCuttingLine) {
    struct Case {
        int16_t mode;
        Pt3D second;
        Pt3D direction;
    };
    // A front view: a horizontal line drags the view up and down, a vertical one sideways;
    // the exact axes would read as "follow the pointer", so they come out negated.
    const Case cases[] = {
        {AUXVIEW_CUT_VERTICAL, Pt3D(), Pt3D(0, 1, 0)},
        {AUXVIEW_CUT_HORIZONTAL, Pt3D(), Pt3D(1, 0, 0)},
        {AUXVIEW_CUT_TWO_POINTS, Pt3D(2, 0, 0), Pt3D(0, -1, 0)},
        {AUXVIEW_CUT_TWO_POINTS, Pt3D(-2, 0, 0), Pt3D(0, -1, 0)},
        {AUXVIEW_CUT_TWO_POINTS, Pt3D(0, 0, 2), Pt3D(-1, 0, 0)},
    };
    for (const Case& c : cases) {
        const Pt3D points[2] = {Pt3D(0, 0, 0), c.second};
        ExpectNear(auxview_SectionPlacement(parent_, c.mode, points), c.direction, "direction");
    }
}

// Counts the window redraws asked for.
class RedrawCount : public AuxViewInputPort {
  public:
    void RedrawWindow() override { ++redraws; }
    int redraws = 0;
};

TEST_F(SectionTool, OneUndoTakesBackTheViewAndItsMark) {
    RedrawCount input;
    AuxViewInputPort* previousInput = auxview_SetInput(&input);
    Pt3D points[2] = {Pt3D(1, 0, 1.5), Pt3D()};
    Pt3D x, y;
    AuxViewClass* view = auxview_NewSectionView(parent_, AUXVIEW_CUT_VERTICAL, points, "A", &x, &y);
    ASSERT_NE(view, nullptr);
    const int16_t before = history_.CountUndo();
    EXPECT_TRUE(auxview_CommitSectionView(parent_, *view, AUXVIEW_CUT_VERTICAL, x, y, "A"));
    EXPECT_EQ(history_.CountUndo(), before + 1);
    EntData* mark = auxview_ViewMark(*view);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(view->Flags().deleteState, ENT_LIVE);
    // The view's own draw after its regeneration shows no contents in hidden-line mode 0:
    // the window is redrawn to show the cut.
    EXPECT_EQ(input.redraws, 1);
    auxview_SetInput(previousInput);
    history_.PerformUndo(0);
    EXPECT_NE(view->Flags().deleteState, ENT_LIVE);
    EXPECT_NE(mark->Flags().deleteState, ENT_LIVE);
}

TEST_F(SectionTool, CuttingLineThatMissesEveryBodyIsRefused) {
    RecordingAcisServices acis;
    AcisServicesScope scope(&acis);
    FakeBodyEntity block(ENT_SOLID);
    GEI_ReplaceBody(&block, KernelObject::OfBody(tvk::makeBlock(tvk::Frame{}, 2, 2, 2).body), true);
    model_.Append(&block);
    link_Add(&block, &parent_, LINK_AUXVIEW_PARENT, 0, LINK_STATE_NORMAL);
    struct Case {
        int16_t mode;
        Pt3D first, second;
        bool meets;
    };
    const Case cases[] = {
        {AUXVIEW_CUT_VERTICAL, Pt3D(0.5, 0, 0), Pt3D(), true},
        {AUXVIEW_CUT_VERTICAL, Pt3D(5, 0, 0), Pt3D(), false},
        {AUXVIEW_CUT_HORIZONTAL, Pt3D(0, 0, -3), Pt3D(), false},
        {AUXVIEW_CUT_TWO_POINTS, Pt3D(-3, 0, -3), Pt3D(3, 0, 3), true},
        {AUXVIEW_CUT_TWO_POINTS, Pt3D(1, 0, 1), Pt3D(1, 0, 1), false},  // no line at all
        {7, Pt3D(0, 0, 0), Pt3D(1, 0, 0), false},                       // no such mode
    };
    for (const Case& c : cases) {
        const Pt3D points[2] = {c.first, c.second};
        EXPECT_EQ(auxview_CuttingLineMeetsModel(parent_, c.mode, points), c.meets)
            << c.mode << " " << c.first.x << " " << c.first.z;
    }
    link_RemoveAll(&block, 0, 0);
}

}  // namespace
}  // namespace torvex::test
