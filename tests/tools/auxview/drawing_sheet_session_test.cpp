// Drawing views in the running program, as a user drives them. Model To Sheet: a block
// picked by a click in the fixed top view, the Sheet Tools palette's Model To Sheet
// pressed, the shipped title block read in around it with its front and top views and the
// right and isometric views made beside them, framed, at one scale, the block's layer
// hidden; Save As, the saved document read back; one Undo takes the whole sheet away. Pressed, or chosen from
// the Layout menu, with nothing picked it says so and changes nothing. The Drawing tool's rubber band makes a
// view that a click activates, whose handle a drag moves and from which Control drags project turned copies,
// and whose tab opens its menu (Explode, Change Orientation to Top); Regen Views regenerates a view that
// missed a regeneration.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/cad_entities/views/auxview_display.h"
#include "modeling/display/view/view.h"
#include "modeling/ports/status_port.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/tools/auxview/auxview_input.h"
#include "modeling/tools/auxview/auxview_palette.h"
#include "modeling/tools/auxview/auxview_tools.h"
#include "modeling/tools/auxview/changeview.h"
#include "modeling/tools/auxview/drawing_sheet.h"
#include "modeling/tools/tool_dispatch.h"
#include "modeling/undo/undolist.h"
#include "tests/support/harness/drawing_session.h"
#include "tests/support/harness/solid_scene.h"

namespace torvex::test {
namespace {

class StatusSpy : public StatusPort {
  public:
    StatusSpy() : base_(&status_Port()) { status_SetPort(this); }
    ~StatusSpy() override { status_SetPort(base_); }
    StatusSpy(const StatusSpy&) = delete;
    StatusSpy& operator=(const StatusSpy&) = delete;
    void ui_ShowStatus(int16_t kind, int16_t level, const char* text) override {
        shown.emplace_back(text != nullptr ? text : "");
        base_->ui_ShowStatus(kind, level, text);
    }
    void ui_SpinBusy(const std::string& text, int32_t total, int32_t position) override {
        base_->ui_SpinBusy(text, total, position);
    }
    void ui_EndProgress() override { base_->ui_EndProgress(); }
    bool Showed(uint32_t id) const {
        return std::find(shown.begin(), shown.end(), IString_Text(id)) != shown.end();
    }
    std::vector<std::string> shown;

  private:
    StatusPort* base_;
};

// The dialog left as it opens, on the template the source tree ships (the sessions'
// data folder is a fresh one of their own).
class ShippedTemplate : public DrawingSheetDialog {
  public:
    bool Run(DrawingSheetSettings* s) override {
        s->templatePath = std::string(TORVEX_SOURCE_DATA_DIR) + "/Layouts/" + DRAWINGSHEET_TEMPLATE_NAME;
        return true;
    }
};

class DrawingSheetSession : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        drawingsheet_SetDialog(&dialog_);
    }
    void TearDown() override {
        drawingsheet_SetDialog(nullptr);
        DrawingSessionTest::TearDown();
    }
    ShippedTemplate dialog_;
    std::vector<AuxViewClass*> Views() {
        std::vector<AuxViewClass*> out;
        for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr; el = el->Next())
            if (AuxViewClass* v = auxview_Of(el->GetEntity()); v != nullptr && v->Flags().deleteState == 0)
                out.push_back(v);
        return out;
    }
    int Live() {
        int n = 0;
        for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr; el = el->Next())
            n += el->GetEntity() != nullptr && el->GetEntity()->Flags().deleteState == 0 ? 1 : 0;
        return n;
    }
    static DrawingSession& Press(DrawingSession& s) {
        return s.Palette(AUXVIEW_PALETTE_ID, AUXVIEW_ITEM_MODEL_TO_SHEET).Move({-30, -20, 0});
    }
};

constexpr int16_t kLayoutMenu = 131;
constexpr int16_t kDrawingSheetRow = 12;

// The block 10 x 10 x 4 about the origin: its right edge at x = 5 in the top view.
const Pt3D kOnBlockEdge{5, 1, 0};

TEST_F(DrawingSheetSession, ModelToSheetOnAPickedBlockIsOneUndoableSheet) {
    BlockClass* block = nullptr;
    int liveBefore = 0;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] { block = Add(new BlockClass(Pt3D(0, 0, 0), 10, 10, 4)); });
        liveBefore = Live();
    });
    s.Wait(300).Click(kOnBlockEdge).Wait(300).Do([&] {
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->Flags().selected, 1) << "the click did not pick the block";
    });
    Press(s);
    s.Wait(500).Do([&] {
        // The template's front and top views and the right and isometric views made
        // beside them, each framed with its label and scale, all at one scale.
        const std::vector<AuxViewClass*> views = Views();
        ASSERT_EQ(views.size(), 4u);
        char name[256];
        EXPECT_STREQ(views[0]->GetName(name, sizeof name), "Front");
        EXPECT_STREQ(views[1]->GetName(name, sizeof name), "Top");
        EXPECT_STREQ(views[2]->GetName(name, sizeof name), "Right");
        EXPECT_STREQ(views[3]->GetName(name, sizeof name), "Isometric");
        for (const AuxViewClass* v : views) {
            EXPECT_EQ(v->Settings().showFrame, 1);
            EXPECT_EQ(v->Settings().showLabel, 1);
            EXPECT_EQ(v->Settings().showScale, 1);
            EXPECT_DOUBLE_EQ(v->GetScale(), views[0]->GetScale());
        }
        // The block's layer is hidden: the sheet shows its views, not the block itself.
        EXPECT_EQ(CurrentLayerTable->IsVisible(block->GetLayer()), 0);
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, IString_Text(DRAWINGSHEET_TEXT_UNDO)}));
        EXPECT_NE(CurrentLayerTable->FindByName("Drawing 1", 1, -1), -1);
    });
    s.SaveAs();
    s.Do([&] {
        const std::vector<EntityRow> rows = Saved();
        int views = 0, texts = 0, solids = 0;
        for (const EntityRow& r : rows) {
            views += r.type == ENT_AUXVIEW ? 1 : 0;
            solids += r.type == ENT_SOLID ? 1 : 0;
            if (r.type == ENT_TEXT) {
                ++texts;
                EXPECT_EQ(r.layer, "Title Block 1");
            }
            if (r.type == ENT_AUXVIEW)
                EXPECT_EQ(r.layer, "Drawing 1");
        }
        EXPECT_EQ(views, 4);
        EXPECT_EQ(texts, 2);
        EXPECT_EQ(solids, 1);
    });
    s.Undo().Do([&] {
        EXPECT_TRUE(Views().empty());
        EXPECT_NE(CurrentLayerTable->IsVisible(block->GetLayer()), 0) << "Undo left the block's layer hidden";
        EXPECT_EQ(Live(), liveBefore);
        EXPECT_EQ(CurrentLayerTable->FindByName("Drawing 1", 1, -1), -1);
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo}));
    });
    ASSERT_TRUE(Run(s));
}

// The Drawing tool's rubber band from (10, 20) to (40, 0) makes a framed front view of
// the block; with the selection tool, a click inside the frame activates it, the
// bottom-right handle dragged by (+10, +5) pixels moves only the frame's right and bottom
// edges in one undo step; the
// saved document holds the moved corner; Undo puts the frame back, a second Undo takes
// the view away.
TEST_F(DrawingSheetSession, ADrawnViewIsActivatedAndItsCornerHandleDragged) {
    const Pt3D topLeft{10, 20, 0}, bottomRight{40, 0, 0};
    AuxViewClass* view = nullptr;
    AuxScreenRect drawn;
    const auto rect = [](AuxViewClass& v) {
        AuxScreenRect r;
        EXPECT_TRUE(auxview_FrameScreenRect(v, *gWindowView, &r));
        return r;
    };
    DrawingSession s = Session();
    s.Do([&] { InScene([&] { Add(new BlockClass(Pt3D(0, 0, 0), 10, 10, 4)); }); });
    s.Palette(AUXVIEW_PALETTE_ID, AUXVIEW_ITEM_DRAWING).Move(topLeft).Wait(300).Click(topLeft).Wait(300);
    s.Move({25, 10, 0}).Move(bottomRight).Wait(300).Click(bottomRight).Wait(500).Do([&] {
        const std::vector<AuxViewClass*> views = Views();
        ASSERT_EQ(views.size(), 1u);
        view = views[0];
        EXPECT_EQ(view->Flags().subType, AUXVIEW_MODEL);
        EXPECT_EQ(view->Settings().showFrame, 1);
        kelList children;
        view->CollectChildren(LINK_AUXVIEW_CHILD, &children);
        EXPECT_GE(children.GetCount(), 4) << "the block's front edges";
        EXPECT_EQ(UndoNames().size(), 2u);
        drawn = rect(*view);
    });
    // The selection tool from the Tools palette, then a click inside the frame.
    s.Palette(TOOL_MAIN, 0).Wait(600).Click({13, 17, 0}).Wait(600).Do([&] {
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(globals->ActiveDrawingView, view) << "the click did not activate the view";
    });
    // The bottom-right handle lies inside the frame's corner: pressed one pixel in (the
    // top-left corner is the tab that opens the view's menu).
    constexpr double kPixel = 1.0 / 8;
    const Pt3D press = bottomRight + Pt3D(-kPixel, kPixel, 0);
    s.Wait(600).Drag(press, press + Pt3D(10 * kPixel, -5 * kPixel, 0)).Wait(600).Do([&] {
        ASSERT_NE(view, nullptr);
        const AuxScreenRect moved = rect(*view);
        EXPECT_EQ(moved.left, drawn.left);
        EXPECT_EQ(moved.top, drawn.top);
        EXPECT_EQ(moved.right, drawn.right + 10);
        EXPECT_EQ(moved.bottom, drawn.bottom + 5);
        EXPECT_EQ(UndoNames().size(), 3u) << "the drag is one undo step";
    });
    s.SaveAs().Do([&] {
        const std::vector<EntityRow> rows = Saved();
        const auto at =
            std::find_if(rows.begin(), rows.end(), [](const EntityRow& r) { return r.type == ENT_AUXVIEW; });
        ASSERT_NE(at, rows.end());
        ASSERT_GE(at->points.size(), 2u);
        EXPECT_NEAR(at->points[0].x, topLeft.x, 1e-9);
        EXPECT_NEAR(at->points[0].y, topLeft.y, 1e-9);
        EXPECT_NEAR(at->points[1].x, bottomRight.x + 10 * kPixel, 2 * kPixel);
        EXPECT_NEAR(at->points[1].y, bottomRight.y - 5 * kPixel, 2 * kPixel);
    });
    s.Undo().Do([&] {
        ASSERT_NE(view, nullptr);
        const AuxScreenRect back = rect(*view);
        EXPECT_EQ(back.right, drawn.right);
        EXPECT_EQ(back.bottom, drawn.bottom);
    });
    s.Undo().Do([&] { EXPECT_TRUE(Views().empty()); });
    ASSERT_TRUE(Run(s));
}

// A drawn front view, activated by a click; Control held and the view dragged by its top
// edge to the
// right gives a copy turned +90 degrees about its vertical axis (looking from +x), the
// active view, one undo step; dragged straight down, one turned about its horizontal
// axis (looking from below). Saved and read back: three views. Undo takes the copies.
TEST_F(DrawingSheetSession, ControlDragsMakeProjectedViews) {
    const Pt3D topLeft{10, 20, 0}, bottomRight{40, 0, 0}, inside{18, 14, 0};
    // The frame's top edge, away from its handles: the edges move the view.
    const Pt3D onEdge{15, 20 - 1.0 / 8, 0};
    DrawingSession s = Session();
    s.Do([&] { InScene([&] { Add(new BlockClass(Pt3D(0, 0, 0), 10, 10, 4)); }); });
    s.Palette(AUXVIEW_PALETTE_ID, AUXVIEW_ITEM_DRAWING).Move(topLeft).Wait(300).Click(topLeft).Wait(300);
    s.Move({25, 10, 0}).Move(bottomRight).Wait(300).Click(bottomRight).Wait(500);
    s.Palette(TOOL_MAIN, 0).Wait(600).Click(inside).Wait(600);
    const auto eyeOf = [](AuxViewClass* v) {
        const ViewData& d = v->Camera()->Data();
        Pt3D e = d.eye - d.reference;
        e.Normalize();
        return e;
    };
    struct Turn {
        Pt3D to;
        Pt3D eye;
    };
    const Turn turns[] = {{{55, 20, 0}, {1, 0, 0}}, {{15, -25, 0}, {0, 0, -1}}};
    size_t made = 1;
    for (const Turn& t : turns) {
        s.Wait(600).ControlDown().Drag(onEdge, t.to).ControlUp().Wait(600).Do([&, t, made] {
            const std::vector<AuxViewClass*> views = Views();
            ASSERT_EQ(views.size(), made + 1);
            AuxViewClass* copy = views.back();
            const Pt3D e = eyeOf(copy);
            EXPECT_NEAR(e.x, t.eye.x, 1e-6);
            EXPECT_NEAR(e.y, t.eye.y, 1e-6);
            EXPECT_NEAR(e.z, t.eye.z, 1e-6);
            EXPECT_EQ(UndoNames().size(), made + 2);
            const Pt3D source = eyeOf(views.front());
            EXPECT_NEAR(source.y, -1, 1e-6);
        });
        // The source activated again for the next drag.
        s.Wait(600).Click(inside).Wait(600);
        ++made;
    }
    s.SaveAs().Do([&] {
        int views = 0;
        for (const EntityRow& r : Saved())
            views += r.type == ENT_AUXVIEW ? 1 : 0;
        EXPECT_EQ(views, 3);
    });
    s.Undo().Undo().Do([&] { EXPECT_EQ(Views().size(), 1u); });
    ASSERT_TRUE(Run(s));
}

// Live model-space lines (no view owns them), generated curves aside.
int SheetLines() {
    int n = 0;
    for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr; el = el->Next()) {
        EntData* e = el->GetEntity();
        n += e != nullptr && e->Flags().deleteState == 0 && ent_IsCurveType(e->Type()) &&
                     e->Flags().ownerViewId == 0
                 ? 1
                 : 0;
    }
    return n;
}

// The view's menu opens from its tab: a press one pixel past the tab's far corner opens
// nothing, a press on the corner itself opens the menu, whose Explode row puts the view's
// curves on the sheet in model space and takes the view away; saved and read back, the
// document holds no view and the curves; one Undo gives the view back.
TEST_F(DrawingSheetSession, TheTabOpensTheViewsMenuAndExplodeFlattensTheView) {
    const Pt3D topLeft{10, 20, 0}, bottomRight{40, 0, 0}, inside{18, 14, 0};
    constexpr double kPixel = 1.0 / 8;
    constexpr int16_t kViewMenu = 33, kExplodeRow = 7;
    const Pt3D tabCorner = topLeft + Pt3D(20 * kPixel, -10 * kPixel, 0);
    int linesBefore = 0;
    DrawingSession s = Session();
    s.Do([&] { InScene([&] { Add(new BlockClass(Pt3D(0, 0, 0), 10, 10, 4)); }); });
    s.Palette(AUXVIEW_PALETTE_ID, AUXVIEW_ITEM_DRAWING).Move(topLeft).Wait(300).Click(topLeft).Wait(300);
    s.Move({25, 10, 0}).Move(bottomRight).Wait(300).Click(bottomRight).Wait(500);
    s.Palette(TOOL_MAIN, 0).Wait(600).Click(inside).Wait(600).Do([&] { linesBefore = SheetLines(); });
    // One pixel further: no menu opens, so the Explode choice recorded after the press
    // reaches no menu and the view stays.
    const Pt3D further = tabCorner + Pt3D(kPixel, 0, 0);
    s.Wait(600).Press(further).Menu(kViewMenu, kExplodeRow).Release(further).Wait(600).Do([&] {
        ASSERT_EQ(Views().size(), 1u);
        EXPECT_EQ(UndoNames().size(), 2u);
    });
    s.Wait(600).Click(inside).Wait(600);
    s.Wait(600).Press(tabCorner).Menu(kViewMenu, kExplodeRow).Release(tabCorner).Wait(600).Do([&] {
        EXPECT_TRUE(Views().empty()) << "Explode left the view";
        EXPECT_GE(SheetLines(), linesBefore + 4) << "the view's curves in model space";
        EXPECT_EQ(UndoNames().size(), 3u);
    });
    s.SaveAs().Do([&] {
        int views = 0, curves = 0;
        for (const EntityRow& r : Saved()) {
            views += r.type == ENT_AUXVIEW ? 1 : 0;
            curves += ent_IsCurveType(r.type) ? 1 : 0;
        }
        EXPECT_EQ(views, 0);
        EXPECT_GE(curves, 4);
    });
    s.Undo().Do([&] {
        EXPECT_EQ(Views().size(), 1u);
        EXPECT_EQ(SheetLines(), linesBefore);
    });
    ASSERT_TRUE(Run(s));
}

// The program's input of the drawing views with the Change View dialog answered: the
// list's Top row chosen and OK pressed, as the dialog's own tests drive it.
class ChangeViewToTop : public AuxViewInputPort {
  public:
    ChangeViewToTop() : base_(&auxview_Input()) { auxview_SetInput(this); }
    ~ChangeViewToTop() override { auxview_SetInput(base_); }
    ChangeViewToTop(const ChangeViewToTop&) = delete;
    ChangeViewToTop& operator=(const ChangeViewToTop&) = delete;
    bool ViewsDrawn() const override { return base_->ViewsDrawn(); }
    void SetViewsDrawn() override { base_->SetViewsDrawn(); }
    int16_t CurrentWindow() const override { return base_->CurrentWindow(); }
    bool ControlDown() const override { return base_->ControlDown(); }
    bool NextDrag(int16_t* x, int16_t* y) override { return base_->NextDrag(x, y); }
    void WaitButtonUp() override { base_->WaitButtonUp(); }
    bool NextHover(int16_t* x, int16_t* y, int16_t* button) override {
        return base_->NextHover(x, y, button);
    }
    bool PointerPosition(int16_t* x, int16_t* y) override { return base_->PointerPosition(x, y); }
    void SetCursor(int16_t id) override { base_->SetCursor(id); }
    void RestoreCursor() override { base_->RestoreCursor(); }
    void RedrawWindow() override { base_->RedrawWindow(); }
    bool PicksViews() const override { return base_->PicksViews(); }
    void ResetSnap() override { base_->ResetSnap(); }
    void ScreenToWindow(int16_t* x, int16_t* y) override { base_->ScreenToWindow(x, y); }
    int32_t TrackMenu(int32_t base, const std::vector<std::string>& items, int16_t x, int16_t y) override {
        return base_->TrackMenu(base, items, x, y);
    }
    bool RunChangeViewDialog(int16_t preselect, int16_t* index) override {
        shownWith = preselect;
        *index = ChangeView_CodeToIndex(kTopCode);
        return true;
    }
    static constexpr int16_t kTopCode = 3;
    int16_t shownWith = -100;

  private:
    AuxViewInputPort* base_;
};

// The view's menu, Change Orientation: the dialog is asked, Top chosen turns the camera to look from above in
// one undo step and names the view; Undo gives the front camera back.
TEST_F(DrawingSheetSession, ChangeOrientationToTopAndUndo) {
    ChangeViewToTop dialog;
    const Pt3D topLeft{10, 20, 0}, bottomRight{40, 0, 0}, inside{18, 14, 0};
    constexpr double kPixel = 1.0 / 8;
    constexpr int16_t kViewMenu = 33, kChangeOrientationRow = 5;
    const Pt3D tab = topLeft + Pt3D(10 * kPixel, -5 * kPixel, 0);
    const auto eyeOf = [](AuxViewClass* v) {
        const ViewData& d = v->Camera()->Data();
        Pt3D e = d.eye - d.reference;
        e.Normalize();
        return e;
    };
    DrawingSession s = Session();
    s.Do([&] { InScene([&] { Add(new BlockClass(Pt3D(0, 0, 0), 10, 10, 4)); }); });
    s.Palette(AUXVIEW_PALETTE_ID, AUXVIEW_ITEM_DRAWING).Move(topLeft).Wait(300).Click(topLeft).Wait(300);
    s.Move({25, 10, 0}).Move(bottomRight).Wait(300).Click(bottomRight).Wait(500);
    s.Palette(TOOL_MAIN, 0).Wait(600).Click(inside).Wait(600);
    s.Wait(600).Press(tab).Menu(kViewMenu, kChangeOrientationRow).Release(tab).Wait(600).Do([&] {
        const std::vector<AuxViewClass*> views = Views();
        ASSERT_EQ(views.size(), 1u);
        EXPECT_NE(dialog.shownWith, -100) << "the dialog was not asked";
        const Pt3D e = eyeOf(views[0]);
        EXPECT_NEAR(e.z, 1, 1e-6) << "the view looks from above";
        EXPECT_EQ(UndoNames().size(), 3u);
    });
    s.SaveAs().Do([&] {
        int views = 0;
        for (const EntityRow& r : Saved())
            views += r.type == ENT_AUXVIEW ? 1 : 0;
        EXPECT_EQ(views, 1);
    });
    s.Undo().Do([&] {
        const std::vector<AuxViewClass*> views = Views();
        ASSERT_EQ(views.size(), 1u);
        EXPECT_NEAR(eyeOf(views[0]).y, -1, 1e-6) << "Undo gives the front camera back";
        EXPECT_EQ(UndoNames().size(), 2u);
    });
    ASSERT_TRUE(Run(s));
}

struct Asked {
    int kind;
    std::string text;
};
std::vector<Asked> g_asked;
bool AnswerYes(int kind, const std::string& text, const std::string&) {
    g_asked.push_back({kind, text});
    return true;
}

// A sheet of four views, one of them held after it missed a regeneration: Regen Views
// asks about one stale view, and on yes regenerates it and holds it again (1.0); the
// others are left as they were. Saved and read back, all four views are there.
TEST_F(DrawingSheetSession, RegenViewsRegeneratesTheViewThatMissedARegeneration) {
    g_asked.clear();
    globals->Quiet = 0;
    app_SetMessageBoxHandler(AnswerYes);
    BlockClass* block = nullptr;
    DrawingSession s = Session();
    s.Do([&] { InScene([&] { block = Add(new BlockClass(Pt3D(0, 0, 0), 10, 10, 4)); }); });
    s.Wait(300).Click(kOnBlockEdge).Wait(300);
    Press(s);
    s.Wait(500).Do([&] {
        const std::vector<AuxViewClass*> views = Views();
        ASSERT_EQ(views.size(), 4u);
        // The front view was held and a change of the model reached it.
        views[0]->Settings().regenHold = 2.0;
    });
    s.Palette(AUXVIEW_PALETTE_ID, AUXVIEW_ITEM_REGEN).Move({-30, -20, 0}).Wait(500).Do([&] {
        const std::vector<AuxViewClass*> views = Views();
        ASSERT_EQ(views.size(), 4u);
        ASSERT_EQ(g_asked.size(), 1u) << "Regen Views asks once";
        EXPECT_EQ(g_asked[0].kind, 2);
        EXPECT_EQ(g_asked[0].text.rfind("1 ", 0), 0u) << g_asked[0].text;
        EXPECT_DOUBLE_EQ(views[0]->Settings().regenHold, 1.0);
        for (size_t i = 1; i < views.size(); ++i)
            EXPECT_DOUBLE_EQ(views[i]->Settings().regenHold, 0.0) << i;
        EXPECT_EQ(auxview_CountStale(), 0);
    });
    s.SaveAs().Do([&] {
        int views = 0;
        for (const EntityRow& r : Saved())
            views += r.type == ENT_AUXVIEW ? 1 : 0;
        EXPECT_EQ(views, 4);
    });
    ASSERT_TRUE(Run(s));
    app_SetMessageBoxHandler(nullptr);
}

TEST_F(DrawingSheetSession, ModelToSheetWithNothingPickedSaysSo) {
    StatusSpy status;
    int liveBefore = 0;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] { Add(new BlockClass(Pt3D(0, 0, 0), 10, 10, 4)); });
        liveBefore = Live();
    });
    // By the palette's button and by Layout > Drawing Sheet.
    Press(s);
    s.Wait(300).Menu(kLayoutMenu, kDrawingSheetRow).Wait(500).Do([&] {
        EXPECT_EQ(std::count(status.shown.begin(), status.shown.end(),
                             IString_Text(DRAWINGSHEET_TEXT_NOTHING_SELECTED)),
                  2);
        EXPECT_TRUE(Views().empty());
        EXPECT_EQ(Live(), liveBefore);
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo}));
    });
    ASSERT_TRUE(Run(s));
}

}  // namespace
}  // namespace torvex::test
