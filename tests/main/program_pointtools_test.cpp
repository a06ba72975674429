// The point tools in the program (Qt offscreen): a click played from a
// journal through the real event getter places a point, a typed value moves
// it; counts along curves and on surfaces are kept in range with a beep and a
// new count redoes only the placement's own command; a click on a layer
// button changes the current layer; the marker style dialog; the option of
// the Point tool kept in the preferences file.
#include <gtest/gtest.h>

#include <QTimer>
#include <QtTest/QTest>

#include <filesystem>
#include <functional>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/points/point_generators.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/window/window_document.h"
#include "modeling/display/window/window_table.h"
#include "modeling/editbar/editbar.h"
#include "modeling/files/doc_services.h"
#include "modeling/input/input_services.h"
#include "modeling/keys/keyset.h"
#include "modeling/main/program_services.h"
#include "modeling/palettes/popup.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_services.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/points/point_tools.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/native/dlgproc.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/undo/undolist.h"
#include "modeling/windows/journal.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/winprocs.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winapp.h"
#include "platform/win/winmessages.h"
#include "platform/win/winwindow.h"
#include "tests/main/program_windows_fixture.h"
#include "tests/support/folder_roots.h"
#include "tests/support/harness/journal_builder.h"
#include "tests/support/harness/script_journal.h"
#include "tests/support/program_texts.h"
#include "tests/support/qt_app.h"

namespace torvex::test {
namespace {

// Picks given by the test: each pick runs the next step, whose answer is
// the pick; no step left ends the tool.
class ScriptedPicks : public PointToolServices {
  public:
    std::vector<std::function<std::vector<EntData*>()>> steps;
    size_t next = 0;
    int16_t dialogStyle = 0;  // 0: the dialog is cancelled
    int dialogs = 0;

    bool PickEntities(PointPickKind, std::vector<EntData*>* picked) override {
        if (next >= steps.size()) {
            gLeaveTool = 1;
            return false;
        }
        *picked = steps[next++]();
        return !picked->empty();
    }
    bool PointStyleDialog(int16_t* style) override {
        ++dialogs;
        if (dialogStyle == 0)
            return false;
        *style = dialogStyle;
        return true;
    }
};

// The chooser's button of the ring marker (its layout id).
constexpr int32_t kRingButton = 1011;

class ProgramPointTools : public ProgramWindowsFixture {
  protected:
    void WriteTexts() override { WriteProgramTexts(dir_.file("share"), TORVEX_SOURCE_DATA_DIR); }
    void SetUp() override {
        ProgramWindowsFixture::SetUp();
        if (HasFatalFailure())
            return;
        win_InstallDialogProcedures();
        point_ResetTools();
        ShellServices& shell = shell_Services();
        shell.StatusBarCreateLower();
        shell.EditBarCreate();
        window_ = shell.CreateDrawingWindow(1);
        ASSERT_GE(window_, 0);
        bar_ = editbar_Get();
        ASSERT_NE(bar_, nullptr);
        ASSERT_NE(gCurView, nullptr);
        ASSERT_NE(ModelList, nullptr);
        ASSERT_NE(undo_GetCurrent(), nullptr);
        gCurView->SetEyeAndTarget(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        gCurView->SetViewWindow(-50, -50, -100, 50, 50, 100);
        gLeaveTool = 0;
        pointtool_SetServices(&picks_);
    }
    void TearDown() override {
        pointtool_SetServices(nullptr);
        script_.Stop();
        Journal::SetBackend(nullptr);
        gWindowsReady = 0;
        shell_Services().EditBarDelete();
        ProgramWindowsFixture::TearDown();
        gLeaveTool = 0;
        point_ResetTools();
    }
    // Plays the records through the real getter while `run` runs.
    void Play(const JournalBuilder& journal, const std::function<void()>& run) {
        gWindowsReady = 1;
        Journal::SetBackend(&script_);
        script_.Start(journal.Events());
        run();
        script_.Stop();
        Journal::SetBackend(nullptr);
        gWindowsReady = 0;
        gLeaveTool = 0;
    }
    std::vector<PointClass*> Points(uint8_t subType = POINT_PLAIN) const {
        std::vector<PointClass*> out;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            if (auto* p = dynamic_cast<PointClass*>(e->GetEntity());
                p != nullptr && p->Flags().subType == subType && p->Flags().deleteState == ENT_LIVE)
                out.push_back(p);
        return out;
    }
    LineClass* Line(const Pt3D& a, const Pt3D& b) {
        const Pt3D pts[2] = {a, b};
        auto* line = new LineClass(pts, 2);
        ModelList->Append(line);
        line->Update();
        return line;
    }
    std::string TopCommandName() const {
        const UndoCmd* top = undo_GetCurrent()->TopUndoCmd();
        return top != nullptr ? top->Name() : "";
    }
    static std::string Text(uint32_t id) {
        const char* t = IString_GetString(id);
        std::string s = t != nullptr ? t : "";
        IString_ReleaseString(id);
        return s;
    }
    // Typed into the field's box, as the user types, and committed.
    void Type(int16_t field, const char* text) {
        SetWindowText(bar_->EditWindow(field), text);
        bar_->Commit(0);
    }

    int16_t window_ = -1;
    EditBar* bar_ = nullptr;
    ScriptJournal script_;
    ScriptedPicks picks_;
};

TEST_F(ProgramPointTools, AClickPlacesAPointAndTypedValuesMoveIt) {
    int16_t h = 0, v = 0;
    gCurView->WorldToScreen(10, 20, 0, &h, &v);
    // The Point tool with its single-point option: a click, then 7 typed and Enter.
    KEY_Init();
    Play(JournalBuilder(window_).At(1000).Click(h, v).Key('7').Enter(), [] { point_PointTool(); });
    KEY_Exit();
    std::vector<PointClass*> points = Points();
    ASSERT_EQ(points.size(), 1u);
    PointClass* point = points[0];
    const Pt3D p = point->RefPts(0);
    EXPECT_NEAR(p.x, 7.0, 1e-9) << "the typed X moved the attached point";
    EXPECT_NEAR(p.y, 20.0, 0.5);
    EXPECT_EQ(TopCommandName(), Text(POINT_TEXT_MOVE_UNDO));
    EXPECT_EQ(undo_GetCurrent()->CountUndo(), 2);
    undo_GetCurrent()->PerformUndo(0);
    EXPECT_NEAR(point->RefPts(0).x, 10.0, 0.5);
    undo_GetCurrent()->PerformRedo();

    // Unreadable text is refused with a beep; the point stays.
    point_BindEditBar(point);
    EditBarTexts texts;
    texts[0] = "abc";
    texts[1] = "1";
    texts[2] = "2";
    const unsigned long beeps = qwin_BeepCount();
    point_EditBarHandler(texts, nullptr, 0, 0);
    EXPECT_EQ(qwin_BeepCount(), beeps + 1);
    EXPECT_NEAR(point->RefPts(0).x, 7.0, 1e-9);
    EXPECT_EQ(undo_GetCurrent()->CountUndo(), 2);

    // With no point attached, each typed point is a new one.
    EditBar_SetEntity(nullptr);
    texts[0] = "1";
    point_EditBarHandler(texts, nullptr, 0, 0);
    point_EditBarHandler(texts, nullptr, 0, 0);
    EXPECT_EQ(Points().size(), 3u);
    EXPECT_EQ(TopCommandName(), Text(POINT_TEXT_TYPED_UNDO));
    EXPECT_EQ(point_LastSelect, POINT_OPTION_SINGLE);
}

TEST_F(ProgramPointTools, ANewCountRedoesOnlyThePlacementsOwnCommand) {
    LineClass* line = Line({0, 0, 0}, {12, 0, 0});
    UndoList* history = undo_GetCurrent();
    picks_.steps = {
        [&] { return std::vector<EntData*>{line}; },
        [&] {
            EXPECT_EQ(Points().size(), 5u);
            // After another command the new count waits for the next placement.
            history->InitList("other", 1);
            line->Undo(UNDO_PTS, 0);
            history->CloseList();
            Type(0, "3");
            EXPECT_EQ(TopCommandName(), "other");
            EXPECT_EQ(point_AlongCount, 3);
            EXPECT_EQ(Points().size(), 5u);
            return std::vector<EntData*>{line};
        },
        [&] {
            EXPECT_EQ(Points().size(), 8u);
            const int16_t commands = history->CountUndo();
            // 0 becomes 1 with a beep, and the last placement is made again with it.
            const unsigned long beeps = qwin_BeepCount();
            Type(0, "0");
            EXPECT_EQ(qwin_BeepCount(), beeps + 1);
            EXPECT_EQ(point_AlongCount, 1);
            EXPECT_EQ(Points().size(), 6u);
            EXPECT_EQ(history->CountUndo(), commands) << "the placement was replaced";
            EXPECT_EQ(TopCommandName(), Text(POINT_TEXT_RECOUNT_UNDO));
            Type(0, "300");
            EXPECT_EQ(qwin_BeepCount(), beeps + 2);
            EXPECT_EQ(point_AlongCount, 255);
            return std::vector<EntData*>{};
        },
    };
    point_LastSelect = POINT_OPTION_ALONG_CURVES;
    point_PointTool();
    EXPECT_EQ(picks_.next, 3u);
    EXPECT_EQ(point_AlongCurves().GetCount(), 0) << "emptied when the option ends";
}

TEST_F(ProgramPointTools, SurfaceCountsBelowTwoAreRefusedWithABeep) {
    point_LastSelect = POINT_OPTION_ON_SURFACES;
    picks_.steps = {[&] {
        const unsigned long beeps = qwin_BeepCount();
        Type(0, "1.5");
        EXPECT_EQ(qwin_BeepCount(), beeps + 1);
        EXPECT_EQ(point_SurfaceRows, 5.0);
        SetWindowText(bar_->EditWindow(0), "2.9");
        Type(1, "3");
        EXPECT_EQ(static_cast<int>(point_SurfaceRows), 2);
        EXPECT_EQ(point_SurfaceColumns, 3.0);
        // A plain entity is no kernel surface: nothing is made for it.
        return std::vector<EntData*>{Line({0, 0, 0}, {1, 0, 0})};
    }};
    const int16_t before = undo_GetCurrent()->CountUndo();
    point_PointTool();
    EXPECT_TRUE(Points(POINT_ON_SURFACE_GENERATOR).empty());
    EXPECT_EQ(undo_GetCurrent()->CountUndo(), before);
}

TEST_F(ProgramPointTools, AClickOnALayerButtonMakesTheNextLayerCurrent) {
    ASSERT_NE(CurrentLayerTable, nullptr);
    const int16_t first = CurrentLayerTable->GetCurrentIndex();
    const int16_t second = CurrentLayerTable->AddLayer("Second", 0, 0);
    ASSERT_GE(second, 0);
    auto* button = new PointClass(Pt3D(0, 0, 0));
    button->SetSubType(POINT_NEXT_LAYER_BUTTON);
    ModelList->Append(button);
    int16_t h = 0, v = 0;
    gCurView->WorldToScreen(0, 0, 0, &h, &v);

    // 30 pixels right is outside the button: the single-point option places a point there.
    Play(JournalBuilder(window_).At(1000).Click(h + 30, v), [] { point_SingleTool(); });
    EXPECT_EQ(CurrentLayerTable->GetCurrentIndex(), first);
    EXPECT_EQ(Points().size(), 1u);
    // The same press in another window (the bottom strip) is that window's.
    Play(JournalBuilder(gEditBarWindow).At(5000).Click(h + 29, v), [] { point_SingleTool(); });
    EXPECT_EQ(CurrentLayerTable->GetCurrentIndex(), first);
    // 29 pixels right is on it: the next layer, and the tool ends without a point.
    Play(JournalBuilder(window_).At(9000).Click(h + 29, v).Click(h, v + 50), [] { point_SingleTool(); });
    EXPECT_EQ(CurrentLayerTable->GetCurrentIndex(), second);
    EXPECT_EQ(Points().size(), 1u);
}

TEST_F(ProgramPointTools, ControlOpensTheStyleDialogForLaterPoints) {
    auto* old = new PointClass(Pt3D(1, 1, 0));
    ModelList->Append(old);
    globals->KeyState(KEY_CONTROL_STATE) = 5;
    picks_.dialogStyle = POINT_STYLE_SQUARE;
    EXPECT_EQ(point_StyleKeyHook(0), 0);
    EXPECT_EQ(picks_.dialogs, 1);
    EXPECT_EQ(globals->KeyState(KEY_CONTROL_STATE), 0);
    EXPECT_EQ(point_StyleKeyHook(0), 1) << "Control is no longer down";
    EXPECT_EQ(point_DefaultStyle, POINT_STYLE_SQUARE);
    EXPECT_EQ(PointClass(Pt3D(0, 0, 0)).MarkerStyle(), POINT_STYLE_SQUARE);
    EXPECT_EQ(old->MarkerStyle(), POINT_STYLE_PLUS);

    // Without a services of its own the hook runs the dialog toolkit's chooser:
    // the circle, then OK.
    pointtool_SetServices(nullptr);
    globals->KeyState(KEY_CONTROL_STATE) = 5;
    std::function<void(int)> press = [&](int step) {
        QTimer::singleShot(5, [&, step] {
            kelDialog* chooser = nullptr;
            for (int32_t i = gDialogList.GetCount() - 1; i >= 0 && chooser == nullptr; --i)
                if (kelDialog* d = gDialogList.GetAt(i); d != nullptr && d->IsOpen())
                    chooser = d;
            if (chooser == nullptr) {
                press(step);
                return;
            }
            const int32_t id = step == 0 ? kRingButton : KEL_ID_OK;
            QTest::mouseClick(qwin_Widget(chooser->FindControl(id)->GetHwnd()), Qt::LeftButton,
                              Qt::NoModifier, QPoint(3, 3));
            if (step == 0)
                press(1);
        });
    };
    press(0);
    EXPECT_EQ(point_StyleKeyHook(0), 0);
    EXPECT_EQ(point_DefaultStyle, POINT_STYLE_CIRCLE);
}

TEST_F(ProgramPointTools, TheOptionIsKeptWithTheToolOptions) {
    point_LastSelect = POINT_OPTION_ON_SURFACES;
    program_RemoveServices();
    point_LastSelect = POINT_OPTION_SINGLE;
    program_InstallServices();
    EXPECT_EQ(point_LastSelect, POINT_OPTION_ON_SURFACES);
    {
        IniFile options(toolopt_FilePath(), true);
        options.WriteString(TOOLOPT_SECTION, "LastPointSelect", "300");
    }
    toolopt_Load();
    EXPECT_EQ(point_LastSelect, POINT_OPTION_HOT_BUTTON) << "a value beyond the options is held to the last";

    // The point palette is built with the others at start-up.
    shell_Services().PaletteBuild();
    PopUpClass* palette = point_Palette();
    ASSERT_NE(palette, nullptr);
    ASSERT_EQ(palette->GetNumItems(), 4);
    EXPECT_EQ(palette->GetCommandKey(0), "XYZ");
    EXPECT_EQ(palette->GetCommandKey(3), "HOT Button");
    shell_Services().PopupDeleteAll();
}

TEST_F(ProgramPointTools, TheSpacePanGestureOfTheInputLayerReachesTheViewTools) {
    ASSERT_EQ(gCurView, gWindowView);
    const ViewData before = gCurView->Data();
    int16_t h = 0, v = 0;
    gCurView->WorldToScreen(0, 0, 0, &h, &v);
    // The primary button pressed at the origin is the gesture's first event;
    // the drag that follows is played through the real getter.
    JournalBuilder journal(window_);
    journal.At(1000).Move(h + 10, v, 1).Move(h + 20, v, 1).Move(h + 40, v, 1).Release(h + 40, v);
    const int16_t window = window_;
    bool changed = false;
    Play(journal, [&] { changed = input_Services().DynamicViewChange(10, 1, h, v, window, WIN_KEY_NONE); });
    EXPECT_TRUE(changed);
    const ViewData& after = gCurView->Data();
    const double width = before.viewMax.x - before.viewMin.x;
    EXPECT_LT(after.viewMin.x, before.viewMin.x - 1e-3) << "the model followed the pointer to the right";
    EXPECT_NEAR(after.viewMax.x - after.viewMin.x, width, 1e-9) << "a pan keeps the view's size";
    EXPECT_NEAR(after.viewMin.y, before.viewMin.y, 1e-6);
}

TEST_F(ProgramPointTools, ASpaceDragInsideTheRunningPointToolPansTheView) {
    ASSERT_EQ(gCurView, gWindowView);
    const ViewData before = gCurView->Data();
    int16_t h = 0, v = 0;
    gCurView->WorldToScreen(0, 0, 0, &h, &v);
    // While the Point tool waits for its point: Space held, the primary button
    // dragged 40 pixels to the right, Space let go, then Escape leaves the tool.
    JournalEvent space;
    space.window = window_;
    space.message = WM_CHAR;
    space.wParam = ' ';
    space.lParam = 1;
    space.key = ' ';
    space.time = 1001;
    JournalBuilder journal(window_);
    journal.At(1000)
        .KeyDown(VK_SPACE)
        .Record(space)
        .At(1002)
        .Drag(h, v, h + 40, v, 200)
        .KeyUp(VK_SPACE)
        .Escape();
    KEY_Init();
    Play(journal, [] { point_PointTool(); });
    KEY_Exit();
    const ViewData& after = gCurView->Data();
    const double width = before.viewMax.x - before.viewMin.x;
    EXPECT_LT(after.viewMin.x, before.viewMin.x - 1e-3) << "the model followed the pointer to the right";
    EXPECT_NEAR(after.viewMax.x - after.viewMin.x, width, 1e-9) << "a pan keeps the view's size";
    EXPECT_NEAR(after.viewMin.y, before.viewMin.y, 1e-6);
    EXPECT_TRUE(Points().empty()) << "the drag placed no point";
}

}  // namespace
}  // namespace torvex::test
