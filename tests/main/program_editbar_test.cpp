// The tool edit bar behind the program's stand-ins (Qt offscreen, the real
// frame, strip and drawing window): the shell's start-up step makes it on the
// bottom strip, the work plane sets its coordinate mode, the window table
// clears it and lays it out, the input layer hands it typed characters and
// presses in the strip, whose work-plane menu (answered from a journal) saves
// the active plane as a new one, and the row draws the picture of its
// coordinate mode into the strip.
#include <gtest/gtest.h>

#include <QImage>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/cad_entities/workplane/cp_planes.h"
#include "modeling/cad_entities/workplane/cp_services.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/window/window_document.h"
#include "modeling/display/window/window_services.h"
#include "modeling/display/window/window_table.h"
#include "modeling/editbar/editbar.h"
#include "modeling/files/doc_services.h"
#include "modeling/input/input_services.h"
#include "modeling/keys/keyset.h"
#include "modeling/main/program_selection.h"
#include "modeling/main/program_services.h"
#include "modeling/shell/shell_services.h"
#include "modeling/windows/journal.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winprocs.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winapp.h"
#include "platform/win/winmessages.h"
#include "platform/win/winpaint.h"
#include "platform/win/winwindow.h"
#include "tests/main/program_windows_fixture.h"
#include "tests/support/folder_roots.h"
#include "tests/support/harness/journal_builder.h"
#include "tests/support/harness/script_journal.h"
#include "tests/support/program_texts.h"
#include "tests/support/qt_app.h"

namespace torvex::test {
namespace {

class ProgramEditBar : public ProgramWindowsFixture {
  protected:
    // The program's own texts and pictures.
    void WriteTexts() override {
        WriteProgramTexts(dir_.file("share"), TORVEX_SOURCE_DATA_DIR);
        std::filesystem::copy(std::string(TORVEX_SOURCE_DATA_DIR) + "/Bitmaps",
                              dir_.file("share") + "/Bitmaps");
    }
    void SetUp() override {
        ProgramWindowsFixture::SetUp();
        ShellServices& shell = shell_Services();
        shell.StatusBarCreateLower();
        ASSERT_NE(gEditBarWindow, -1);
        shell.EditBarCreate();
        shell.CreateDrawingWindow(1);
        ASSERT_NE(ActivePlane, nullptr);
        bar_ = editbar_Get();
        ASSERT_NE(bar_, nullptr);
    }
    void TearDown() override {
        Journal::SetBackend(nullptr);
        shell_Services().EditBarDelete();
        ProgramWindowsFixture::TearDown();
        gLeaveTool = 0;
    }
    void Points() {
        const uint8_t kinds[3] = {5, 6, 7};
        EditBar_SetValues(3, {"X", "Y", "Z"}, nullptr, kinds);
        EditBar_Setup(
            [this](const EditBarTexts& t, const uint8_t*, int16_t, int16_t) -> int16_t {
                committed_.push_back(t[0] + " " + t[1] + " " + t[2]);
                return 0;
            },
            false);
    }
    // The share of the picture's rectangle left of the fields painted in the colour.
    double PictureShare(QRgb colour) {
        QImage* image = qwin_WindowImage(win_TableWindow(gEditBarWindow));
        if (image == nullptr)
            return 0;
        int hits = 0, all = 0;
        for (int y = bar_->Top() + 1; y < bar_->Top() + bar_->Height() - 1; ++y)
            for (int x = 22; x < bar_->Left() - 1; ++x, ++all)
                hits += (image->pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
        return all > 0 ? static_cast<double>(hits) / all : 0;
    }

    EditBar* bar_ = nullptr;
    std::vector<std::string> committed_;
};

TEST_F(ProgramEditBar, TheShellMakesTheBarOnTheStripAndTheLowerLayersReachIt) {
    EXPECT_EQ(bar_->HostWindow(), gEditBarWindow);
    EXPECT_EQ(win_EditBar(), bar_);
    EXPECT_TRUE(cp_Services().HasEditBar());
    EXPECT_TRUE(win_WindowServices().EditBarExists());
    EXPECT_EQ(GetParent(bar_->EditWindow(0)), win_TableWindow(gEditBarWindow));

    Points();
    EXPECT_TRUE(bar_->IsShown(2));
    // A named plane made active puts the bar into plane coordinates, the world plane back.
    CPClass* named = cp_FindNamedPlane("Tilted", true);
    ASSERT_NE(named, nullptr);
    named->Origin() = Pt3D(1, 2, 3);
    cp_SetActive(named, false);
    EXPECT_EQ(bar_->CoordMode(), EDITBAR_PLANE);
    EXPECT_TRUE(bar_->IsActive()) << "set up again with its callback";
    cp_SetActive(cp_GetGlobalPlane(true), false);
    EXPECT_EQ(bar_->CoordMode(), EDITBAR_WORLD);

    // Typed characters reach it through the input layer (with a shortcut set, so '5' is free).
    KEY_Init();
    InputServices& input = input_Services();
    ASSERT_TRUE(input.KeyIsFree('5'));
    EXPECT_TRUE(input.EditBarTakeChar('5'));
    EXPECT_EQ(bar_->FieldText(0), "5");
    bar_->Commit(0);
    ASSERT_EQ(committed_.size(), 1u);
    EXPECT_DOUBLE_EQ(std::stod(committed_[0].substr(0, committed_[0].find(' '))), 5.0);
    KEY_Exit();

    link_Services().EditBarLayout();
    EXPECT_TRUE(bar_->IsShown(0));
    // A new document empties the bar.
    win_WindowServices().EditBarReset();
    EXPECT_FALSE(bar_->IsActive());
    EXPECT_FALSE(IsWindowVisible(bar_->EditWindow(0)));
}

// Logs the selection calls that reach the selection port.
class SelectionLog : public SelectionPort {
  public:
    void Select(EntData*, bool, int, bool) override { calls.push_back("select"); }
    void DeselectAll(bool) override { calls.push_back("deselect all"); }
    void BeginEndUpdate(int phase) override { calls.push_back("update " + std::to_string(phase)); }
    std::vector<std::string> calls;
};

TEST_F(ProgramEditBar, TheAttachedEntityIsSelectedAndReleasedThroughTheInputLayer) {
    SelectionLog log;
    selection_SetPort(&log);
    const Pt3D ends[2] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0)};
    LineClass line(ends, 2);
    bar_->SetEntity(&line);
    EXPECT_EQ(bar_->GetEntity(false), &line);
    bar_->ReleaseEntity(false);
    EXPECT_EQ(bar_->GetEntity(false), nullptr);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"select", "deselect all", "update 2"}));
    program_InstallSelection();
}

TEST_F(ProgramEditBar, APressLeftOfTheFieldsOpensTheWorkPlaneMenuThatSavesThePlane) {
    Points();
    ScriptJournal script;
    Journal::SetBackend(&script);
    // The menu's choice comes from the journal: world, current, (separator), save, (separator), show.
    JournalEvent choice;
    choice.lParam = JOURNAL_MENU_COMMAND;
    choice.message = 249 * 256 + 3;
    script.Start(JournalBuilder().Record(choice).Empty().Events());
    EXPECT_TRUE(input_Services().HandleWindowClick(gEditBarWindow, 30, 10));
    Journal::SetBackend(nullptr);
    CPClass* saved = cp_FindNamedPlane("Plane01", false);
    ASSERT_NE(saved, nullptr) << "the active plane saved under a new name";
    EXPECT_NE(cp_GetGlobalPlane(false), nullptr);
    EXPECT_NE(cp_GetCurrentPlane(false), nullptr);
    // Presses beside the row or below it are not the bar's.
    EXPECT_FALSE(bar_->OnClick(10, 10));
    EXPECT_FALSE(bar_->OnClick(30, 22));
}

TEST_F(ProgramEditBar, TheRowDrawsThePictureOfItsCoordinateMode) {
    Points();
    const QRgb world = qRgb(64, 128, 224);
    const QRgb plane = qRgb(40, 150, 60);
    bar_->Draw(true);
    EXPECT_GT(PictureShare(world), 0.1);
    EXPECT_EQ(PictureShare(plane), 0.0);
    CPClass* named = cp_FindNamedPlane("Other", true);
    cp_SetActive(named, false);
    bar_->Draw(true);
    EXPECT_GT(PictureShare(plane), 0.05);
    EXPECT_EQ(PictureShare(world), 0.0);
}

}  // namespace
}  // namespace torvex::test
