// Detail and auxiliary views in the running program, as a user drives them on a front view
// of a block drawn with the Drawing tool. Detail: the view picked by a click, the circle's
// centre and a point on it clicked, the new view placed by a click; its scale is the
// detail scale times the parent's, a scale typed in the bar changes it, a refused one
// beeps and changes nothing, and a second detail takes the next label. Auxiliary: a fold
// line along the parent's x axis, the view dragged only up and down. Bad circles and fold
// lines say so and leave the model and the history as they were. Each is saved and read
// back, and one Undo takes a view away with its mark.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/dimensions/dim_kinds.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/hatches/hatch.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/cad_entities/views/auxview_display.h"
#include "modeling/display/view/view.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ports/message_port.h"
#include "modeling/tools/auxview/auxview_auxiliary_tool.h"
#include "modeling/tools/auxview/auxview_detail_tool.h"
#include "modeling/tools/auxview/auxview_frame_edit.h"
#include "modeling/tools/auxview/auxview_palette.h"
#include "modeling/tools/auxview/auxview_section_tool.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/undo/undolist.h"
#include "tests/support/harness/drawing_session.h"
#include "tests/support/harness/solid_scene.h"

namespace torvex::test {
namespace {

class MessageSpy : public MessagePort {
  public:
    int MessageBox(int, const std::string& text, const std::string&) override {
        texts.push_back(text);
        return 1;
    }
    std::vector<std::string> texts;
};

class CountingBeep : public BeepPort {
  public:
    void win_Beep() override { ++beeps; }
    int beeps = 0;
};

// The block 10 x 10 x 4 about the origin and a front view of it in the frame (10, 20) -
// (40, 0) of the sheet, centred on the block's front at (25, 10).
const Pt3D kFrameTopLeft{10, 20, 0}, kFrameBottomRight{40, 0, 0};
const Pt3D kInsideFrame{13, 17, 0};
const Pt3D kFrontCentre{25, 10, 0};
const Pt3D kCorner{27.5, 11, 0};

class DerivedViews : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        previousMessages_ = message_PortInstalled() ? &message_Port() : nullptr;
        message_SetPort(&messages_);
        previousBeep_ = beep_PortInstalled() ? &beep_Port() : nullptr;
        beep_SetPort(&beep_);
        auxview_DetailState().scale = 2.0;
    }
    void TearDown() override {
        beep_SetPort(previousBeep_);
        message_SetPort(previousMessages_);
        DrawingSessionTest::TearDown();
    }

    static std::vector<AuxViewClass*> Views(uint8_t kind) {
        std::vector<AuxViewClass*> out;
        for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr; el = el->Next())
            if (AuxViewClass* v = auxview_Of(el->GetEntity());
                v != nullptr && v->Flags().deleteState == 0 && v->Flags().subType == kind)
                out.push_back(v);
        return out;
    }
    static int Live() {
        int n = 0;
        for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr; el = el->Next())
            n += el->GetEntity() != nullptr && el->GetEntity()->Flags().deleteState == 0 ? 1 : 0;
        return n;
    }
    static std::string Piece(EntData* mark, int i) {
        auto* d = dynamic_cast<DimenClass*>(mark);
        TextClass* t = d != nullptr ? d->GetPiece(i) : nullptr;
        return t != nullptr ? t->Text() : std::string();
    }
    // A mark lies in its parent's model space: the parent owns it and draws it.
    static bool DrawnBy(EntData& mark, AuxViewClass& parent) {
        EntData* owner = nullptr;
        return mark.Flags().ownerViewId == parent.GetId() &&
               link_FindParent(mark.LinkHead(), LINK_AUXVIEW_VIEWDEPEND, 1, &owner) && owner == &parent;
    }
    static std::string Name(AuxViewClass& v) {
        char name[256] = {};
        return v.GetName(name, sizeof name);
    }
    bool Said(uint32_t id) const {
        return std::find(messages_.texts.begin(), messages_.texts.end(), IString_Text(id)) !=
               messages_.texts.end();
    }

    // The block and its front view drawn with the Drawing tool; the view's scale set.
    void DrawFront(DrawingSession& s, double scale) {
        s.Do([&] { InScene([&] { Add(new BlockClass(Pt3D(0, 0, 0), 10, 10, 4)); }); });
        s.Palette(AUXVIEW_PALETTE_ID, AUXVIEW_ITEM_DRAWING)
            .Move(kFrameTopLeft)
            .Wait(300)
            .Click(kFrameTopLeft);
        s.Wait(300).Move({25, 10, 0}).Move(kFrameBottomRight).Wait(300).Click(kFrameBottomRight).Wait(500);
        s.Do([this, scale] {
            const std::vector<AuxViewClass*> fronts = Views(AUXVIEW_MODEL);
            ASSERT_EQ(fronts.size(), 1u);
            front_ = fronts[0];
            if (scale != 1.0) {
                front_->SetScale(scale);
                front_->SyncCamera();
                front_->Update();
                front_->FitFrame(false);
                front_->SyncCamera();
            }
            undoBefore_ = UndoNames();
            liveBefore_ = Live();
        });
    }

    MessageSpy messages_;
    CountingBeep beep_;
    AuxViewClass* front_ = nullptr;
    std::vector<std::string> undoBefore_;
    int liveBefore_ = 0;

  private:
    MessagePort* previousMessages_ = nullptr;
    BeepPort* previousBeep_ = nullptr;
};

TEST_F(DerivedViews, DetailScaleFollowsTheParentAndTheBar) {
    DrawingSession s = Session();
    DrawFront(s, 0.5);
    AuxViewClass* first = nullptr;
    s.Palette(AUXVIEW_PALETTE_ID, AUXVIEW_ITEM_DETAIL)
        .Move(kInsideFrame)
        .Wait(300)
        .Click(kInsideFrame)
        .Wait(400);
    // The circle about the block's top right corner (the front is 5 x 2 at half scale).
    s.Move(kCorner).Wait(200).Click(kCorner).Wait(200);
    s.Move({28, 11, 0}).Move({28.5, 11, 0}).Wait(200).Click({28.5, 11, 0}).Wait(400);
    s.Move({40, 25, 0}).Move({60, 40, 0}).Wait(200).Click({60, 40, 0}).Wait(600).Do([&] {
        const std::vector<AuxViewClass*> details = Views(AUXVIEW_DETAIL);
        ASSERT_EQ(details.size(), 1u);
        first = details[0];
        EXPECT_DOUBLE_EQ(first->GetScale(), 1.0) << "detail scale 2.0 on a parent at 0.5";
        EXPECT_EQ(auxview_ParentView(*first), front_);
        EntData* mark = auxview_ViewMark(*first);
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->IsSubType(), DIM_KIND_DETAIL);
        EXPECT_TRUE(DrawnBy(*mark, *front_)) << "the front does not draw the detail mark";
        EXPECT_EQ(Piece(mark, 0), "A");
        ASSERT_GE(mark->NumDefPts(), 2);
        EXPECT_NEAR(std::hypot(mark->AccessPts(1)->x - mark->AccessPts(0)->x,
                               mark->AccessPts(1)->z - mark->AccessPts(0)->z),
                    1.0 / 0.5, 0.2)
            << "one sheet unit of radius on a parent at half scale";
        EXPECT_NE(Name(*first).find('A'), std::string::npos);
        kelList shown;
        first->CollectChildren(LINK_AUXVIEW_CHILD, &shown);
        EXPECT_GT(shown.GetCount(), 0) << "the detail shows the corner of the block";
        std::vector<std::string> expected = undoBefore_;
        expected.push_back(IString_Text(AUXVIEW_TEXT_DETAIL_UNDO));
        EXPECT_EQ(UndoNames(), expected);
        EXPECT_EQ(globals->ActiveDrawingView, first);
    });
    s.Type(1, "3").Wait(300).Do([&] {
        ASSERT_NE(first, nullptr);
        EXPECT_DOUBLE_EQ(first->GetScale(), 3.0) << "the typed value itself";
        EXPECT_DOUBLE_EQ(auxview_DetailState().scale, 3.0);
        EXPECT_EQ(beep_.beeps, 0);
        EXPECT_EQ(Piece(auxview_ViewMark(*first), 0), "A") << "a typed scale does not rename the view";
    });
    s.Type(1, "x").Wait(200).Type(1, "-2").Wait(200).Type(1, "0").Wait(300).Do([&] {
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(beep_.beeps, 3);
        EXPECT_DOUBLE_EQ(first->GetScale(), 3.0);
        EXPECT_DOUBLE_EQ(auxview_DetailState().scale, 3.0);
    });
    // A second detail, of the first (the active view), takes the next label.
    s.Move({60, 40, 0}).Wait(200).Click({60, 40, 0}).Wait(200).Move({60.3, 40, 0}).Wait(200);
    s.Click({60.3, 40, 0})
        .Wait(400)
        .Move({70, 30, 0})
        .Move({80, 10, 0})
        .Wait(200)
        .Click({80, 10, 0})
        .Wait(600);
    s.Do([&] {
        const std::vector<AuxViewClass*> details = Views(AUXVIEW_DETAIL);
        ASSERT_EQ(details.size(), 2u);
        EXPECT_EQ(Piece(auxview_ViewMark(*details[0]), 0), "A");
        EXPECT_EQ(Piece(auxview_ViewMark(*details[1]), 0), "B");
        EXPECT_EQ(auxview_ParentView(*details[1]), details[0]);
    });
    s.SaveAs().Do([&] {
        int details = 0, marks = 0;
        for (const EntityRow& r : Saved()) {
            details += r.type == ENT_AUXVIEW && r.subType == AUXVIEW_DETAIL ? 1 : 0;
            marks += r.type == ENT_DIMENSION && r.subType == DIM_KIND_DETAIL ? 1 : 0;
        }
        EXPECT_EQ(details, 2);
        EXPECT_EQ(marks, 2);
    });
    s.Undo().Wait(300).Do([&] {
        EXPECT_EQ(Views(AUXVIEW_DETAIL).size(), 1u) << "the second detail went";
        int marks = 0;
        for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr; el = el->Next())
            marks += el->GetEntity()->Flags().deleteState == 0 && el->GetEntity()->Type() == ENT_DIMENSION &&
                             el->GetEntity()->IsSubType() == DIM_KIND_DETAIL
                         ? 1
                         : 0;
        EXPECT_EQ(marks, 1) << "with its mark";
    });
    ASSERT_TRUE(Run(s));
}

TEST_F(DerivedViews, AFoldLineAlongXPlacesTheAuxiliaryViewOnlyVertically) {
    DrawingSession s = Session();
    DrawFront(s, 1.0);
    const Pt3D foldA{20, 10, 0}, foldB{30, 10, 0};
    AuxScreenRect placed;
    s.Palette(AUXVIEW_PALETTE_ID, AUXVIEW_ITEM_AUXILIARY).Move(kInsideFrame).Wait(300).Click(kInsideFrame);
    s.Wait(400).Move(foldA).Wait(200).Click(foldA).Wait(200).Move(foldB).Wait(200).Click(foldB).Wait(400);
    s.Move({35, 0, 0}).Move({45, -15, 0}).Move({55, -30, 0}).Wait(200).Click({55, -30, 0}).Wait(600).Do([&] {
        const std::vector<AuxViewClass*> aux = Views(AUXVIEW_AUXILIARY);
        ASSERT_EQ(aux.size(), 1u);
        AuxViewClass& view = *aux[0];
        EXPECT_EQ(auxview_ParentView(view), front_);
        ASSERT_TRUE(auxview_FrameScreenRect(view, *gWindowView, &placed));
        int fx = 0, fy = 0;
        DrawingSession::Pixel(kFrontCentre, &fx, &fy);
        const int cx = (placed.left + placed.right) / 2, cy = (placed.top + placed.bottom) / 2;
        EXPECT_NEAR(cx, fx, 3) << "the pointer went 25 units right, the view stayed under its parent";
        EXPECT_GT(cy, fy + 40) << "the view went down with the pointer";
        EntData* mark = auxview_ViewMark(view);
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->IsSubType(), DIM_KIND_SECTION_LAST);
        EXPECT_TRUE(DrawnBy(*mark, *front_)) << "the front does not draw the auxiliary mark";
        EXPECT_EQ(Piece(mark, 0), "A");
        EXPECT_EQ(Piece(mark, 1), "A");
        std::vector<std::string> expected = undoBefore_;
        expected.push_back(IString_Text(AUXVIEW_TEXT_AUX_UNDO));
        EXPECT_EQ(UndoNames(), expected);
    });
    s.SaveAs().Do([&] {
        int aux = 0, marks = 0;
        for (const EntityRow& r : Saved()) {
            aux += r.type == ENT_AUXVIEW && r.subType == AUXVIEW_AUXILIARY ? 1 : 0;
            marks += r.type == ENT_DIMENSION && r.subType == DIM_KIND_SECTION_LAST ? 1 : 0;
        }
        EXPECT_EQ(aux, 1);
        EXPECT_EQ(marks, 1);
    });
    s.Undo().Wait(300).Do([&] {
        EXPECT_TRUE(Views(AUXVIEW_AUXILIARY).empty());
        EXPECT_EQ(Live(), liveBefore_) << "the mark went with the view";
        EXPECT_EQ(UndoNames(), undoBefore_);
    });
    ASSERT_TRUE(Run(s));
}

// Each bad input says so, and the model and the history stay as they were.
TEST_F(DerivedViews, BadCirclesAndFoldLinesAreRefused) {
    DrawingSession s = Session();
    DrawFront(s, 1.0);
    // A circle centred outside the front view's frame, by clicks.
    s.Palette(AUXVIEW_PALETTE_ID, AUXVIEW_ITEM_DETAIL)
        .Move(kInsideFrame)
        .Wait(300)
        .Click(kInsideFrame)
        .Wait(400);
    s.Move({45, 30, 0}).Wait(200).Click({45, 30, 0}).Wait(200).Move({46, 30, 0}).Wait(200);
    s.Click({46, 30, 0}).Wait(400).Do([&] {
        EXPECT_TRUE(Said(AUXVIEW_TEXT_DETAIL_OUTSIDE));
        EXPECT_EQ(Live(), liveBefore_);
        EXPECT_EQ(UndoNames(), undoBefore_);
    });
    // Circles and fold lines that clicks seldom give, checked as the tools check them.
    s.Do([&] {
        ASSERT_NE(front_, nullptr);
        ASSERT_NE(front_->Camera(), nullptr);
        const Pt3D centre(0, 0, 2);  // the middle of the block's front
        struct Case {
            Pt3D a, b;
            uint32_t circle, fold;
        } cases[] = {
            {centre, centre, AUXVIEW_TEXT_DETAIL_NO_RADIUS, AUXVIEW_TEXT_FOLD_NO_LENGTH},
            {centre, centre + Pt3D(0.000005, 0, 0), AUXVIEW_TEXT_DETAIL_NO_RADIUS,
             AUXVIEW_TEXT_FOLD_NO_LENGTH},
            {centre, centre + Pt3D(1, 0, 0), 0, 0},
            {Pt3D(200, 0, 0), Pt3D(201, 0, 0), AUXVIEW_TEXT_DETAIL_OUTSIDE, 0},
        };
        for (const Case& c : cases) {
            const Pt3D points[2] = {c.a, c.b};
            EXPECT_EQ(auxview_DetailCircleProblem(*front_, points), c.circle) << c.a.x << " " << c.b.x;
            EXPECT_EQ(auxview_FoldLineProblem(points), c.fold) << c.a.x << " " << c.b.x;
        }
    });
    ASSERT_TRUE(Run(s));
}

// A view that could not be projected leaves its parent's links and the model list.
TEST_F(DerivedViews, ADiscardedAuxiliaryViewLeavesNoLinkBehind) {
    DrawingSession s = Session();
    DrawFront(s, 1.0);
    s.Do([&] {
        ASSERT_NE(front_, nullptr);
        auxview_Activate(front_);
        const Pt3D fold[2] = {Pt3D(-2, 0, 0), Pt3D(2, 0, 1)};
        AuxViewClass* view = auxview_NewAuxiliaryView(fold);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(auxview_ParentView(*view), front_);
        ASSERT_TRUE(view->Regenerate(false));
        auxview_DiscardView(view);
        for (const LinkRecord* link = front_->LinkHead(); link != nullptr; link = link->next)
            EXPECT_FALSE(link->type == LINK_AUXVIEW_PARENT && link->role == LINK_ROLE_PARENT)
                << "the parent still holds a link to the discarded view";
        EXPECT_EQ(Live(), liveBefore_);
        EXPECT_EQ(UndoNames(), undoBefore_);
    });
    ASSERT_TRUE(Run(s));
}

// Section, vertical cut: the view picked by a click, the cutting line by a click through
// the front's middle, the new view dragged to the right and up, placed by a click. The
// mark runs across the front (z from -2 to 2) a tenth further at each end, labelled "A" at
// both ends; the cut hatched; the section stays level with its parent; saved and read back
// with its hatch; one Undo takes
// view and mark away.
TEST_F(DerivedViews, ASectionAcrossTheFrontIsMarkedAndPlacedOnlyAcross) {
    LastSectionSelect = AUXVIEW_CUT_VERTICAL;
    DrawingSession s = Session();
    DrawFront(s, 1.0);
    AuxViewClass* section = nullptr;
    AuxScreenRect parentRect;
    s.Palette(AUXVIEW_PALETTE_ID, AUXVIEW_ITEM_SECTION)
        .Move(kInsideFrame)
        .Wait(300)
        .Click(kInsideFrame)
        .Wait(400);
    // Away from the picking click: a second click on its pixel would be a double click.
    s.Move(kFrontCentre).Wait(200).Click(kFrontCentre).Wait(400);
    s.Move({45, 12, 0}).Move({65, 16, 0}).Wait(300).Click({65, 16, 0}).Wait(600).Do([&] {
        EXPECT_TRUE(messages_.texts.empty()) << messages_.texts.front();
        const std::vector<AuxViewClass*> sections = Views(AUXVIEW_SECTION);
        ASSERT_EQ(sections.size(), 1u);
        section = sections[0];
        EXPECT_EQ(auxview_ParentView(*section), front_);
        auto* mark = dynamic_cast<DimenClass*>(auxview_ViewMark(*section));
        ASSERT_NE(mark, nullptr) << "the section view has no mark";
        EXPECT_EQ(mark->IsSubType(), 'd');
        EXPECT_TRUE(DrawnBy(*mark, *front_)) << "the front does not draw the section mark";
        EXPECT_EQ(Piece(mark, 0), "A");
        EXPECT_EQ(Piece(mark, 1), "A");
        ASSERT_EQ(mark->NumDefPts(), 3);
        // The block's front runs from z = 0 to 4.
        const Pt3D ends[] = {{0, 0, -0.4}, {0, 0, 2}, {0, 0, 4.4}};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(mark->AccessPts(i)->x, ends[i].x, 0.15) << "mark point " << i;
            EXPECT_NEAR(mark->AccessPts(i)->z, ends[i].z, 0.15) << "mark point " << i;
        }
        kelList shown;
        section->CollectChildren(LINK_AUXVIEW_CHILD, &shown);
        EXPECT_GT(shown.GetCount(), 0) << "the section shows the cut";
        // The cut is hatched: one section hatch of the view, bounded by its cut curves.
        int hatches = 0;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
            auto* h = dynamic_cast<HatchClass*>(e->GetEntity());
            if (h == nullptr || h->Flags().deleteState != ENT_LIVE || h->IsSubType() != HATCH_SECTION)
                continue;
            ++hatches;
            EXPECT_EQ(h->Flags().ownerViewId, section->GetId());
            std::vector<EntData*> bounds;
            EXPECT_TRUE(h->CollectBoundaries(&bounds)) << "the section hatch has no boundary";
        }
        EXPECT_EQ(hatches, 1);
        // The mark's label names its view; a text longer than a label leaves the name.
        EXPECT_EQ(Name(*section), "Section A-A");
        mark->SetPiece(0, "C");
        mark->SetPiece(1, "C");
        mark->Update();
        EXPECT_EQ(Name(*section), "Section C-C");
        mark->SetPiece(0, "CUT 1");
        mark->Update();
        EXPECT_EQ(Name(*section), "Section C-C");
        mark->SetPiece(0, "A");
        mark->SetPiece(1, "A");
        mark->Update();
        AuxScreenRect placed;
        ASSERT_TRUE(auxview_FrameScreenRect(*front_, *gWindowView, &parentRect));
        ASSERT_TRUE(auxview_FrameScreenRect(*section, *gWindowView, &placed));
        EXPECT_NEAR((placed.top + placed.bottom) / 2.0, (parentRect.top + parentRect.bottom) / 2.0, 1.0)
            << "the section left its parent's level";
        EXPECT_GT(placed.left, parentRect.left);
        std::vector<std::string> expected = undoBefore_;
        expected.push_back(IString_Text(AUXVIEW_TEXT_SECTION_UNDO));
        EXPECT_EQ(UndoNames(), expected);
    });
    s.SaveAs().Do([&] {
        int sections = 0, marks = 0, hatches = 0;
        for (const EntityRow& r : Saved()) {
            sections += r.type == ENT_AUXVIEW && r.subType == AUXVIEW_SECTION ? 1 : 0;
            marks += r.type == ENT_DIMENSION && r.subType == 'd' ? 1 : 0;
            hatches += r.type == ENT_HATCH && r.subType == HATCH_SECTION && !r.links.empty() ? 1 : 0;
        }
        EXPECT_EQ(sections, 1);
        EXPECT_EQ(marks, 1);
        EXPECT_EQ(hatches, 1) << "the saved document lost the section's hatch or its boundary";
    });
    s.Undo().Wait(300).Do([&] {
        EXPECT_TRUE(Views(AUXVIEW_SECTION).empty());
        EXPECT_EQ(Live(), liveBefore_) << "the section's curves, hatches or mark are left";
        EXPECT_EQ(UndoNames(), undoBefore_);
    });
    ASSERT_TRUE(Run(s));
}

}  // namespace
}  // namespace torvex::test
