// Every picture button a tool puts on the data-entry bar shows a picture the
// program ships: each item of every palette the start-up builds is pressed as
// a user presses it (through the real getter, main-loop passes running the
// tool it makes current), the bar is read while the tool waits for input, and
// each picture button's bitmap must be a readable file with a drawing on its
// face. The hole-kind, blend and chamfer buttons of the Features tools
// must be among those seen (under xvfb-run, since the view tools draw with
// OpenGL).
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>

#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/tools/tool_dispatch.h"
#include "tests/main/program_session_fixture.h"
#include "tests/main/shipped_pictures.h"
#include "tests/main/sweep_watchdog.h"

namespace torvex::test {
namespace {

constexpr std::chrono::seconds kPressLimit(60);
const std::string kData = TORVEX_SOURCE_DATA_DIR;

// The bar's picture buttons are 30 x 24 pixels.
constexpr int kButtonWidth = 30;
constexpr int kButtonHeight = 24;

// The session with the data-entry bar the start-up makes beside the status line.
class ProgramBarPictures : public ProgramSessionFixture {
  protected:
    void SetUp() override {
        ProgramSessionFixture::SetUp();
        if (HasFatalFailure())
            return;
        shell_Services().DataEntryBarCreate();
        ASSERT_NE(gDataEntryBar, nullptr);
    }
    void TearDown() override {
        ui_DestroyDataEntryBar();
        ProgramSessionFixture::TearDown();
    }
};

TEST_F(ProgramBarPictures, EveryPictureButtonOfEveryToolsBarShowsAShippedPicture) {
    SweepWatchdog watchdog(kPressLimit);
    // Each picture seen on the bar, with the first palette item whose tool showed it.
    std::map<int, std::string> seen;
    std::string current;
    script_.observe = [&] {
        if (gDataEntryBar == nullptr)
            return;
        const DataEntryBar& bar = *gDataEntryBar;
        for (int i = 0; i < ENTRYBAR_FIELDS; ++i)
            if (bar.fieldInUse[static_cast<size_t>(i)] != 0 &&
                bar.fieldKind[static_cast<size_t>(i)] == ENTRYBAR_PICTURE)
                seen.emplace(std::abs(static_cast<int>(bar.fieldValue[static_cast<size_t>(i)])), current);
    };
    std::vector<int16_t> ids;
    for (int slot = 0; slot < POPUP_TABLE_SIZE; ++slot)
        if (PopUpClass* p = popup_Slot(slot))
            ids.push_back(p->GetMenuId());
    int pressed = 0;
    for (int16_t id : ids) {
        PopUpClass* palette = nullptr;
        if (!popup_FindById(id, &palette))
            continue;
        const int16_t count = palette->GetNumItems();
        for (int16_t item = 0; item < count; ++item) {
            if (!popup_FindById(id, &palette))
                break;
            popup_ManageWindows(id, -1, -1, POPUP_OP_SHOW);
            int x = 0, y = 0;
            if (!ItemPoint(palette, item, &x, &y))
                continue;
            current = "palette " + std::to_string(id) + " \"" + palette->GetKey() + "\" item " +
                      std::to_string(item) + " (\"" + palette->GetTooltip(item) + "\")";
            SCOPED_TRACE(current);
            JournalBuilder journal(palette->GetWindowId());
            journal.At(1000 + 10000 * pressed).Press(x, y).Release(x, y).Empty();
            journal.Window(window_)
                .Wait(300)
                .Move(200, 150)
                .Empty()
                .Wait(100)
                .Escape()
                .Wait(100)
                .Escape()
                .Empty();
            watchdog.Begin(current);
            EXPECT_TRUE(Play(journal)) << "the main loop's passes did not read the press";
            watchdog.End();
            ++pressed;
            EXPECT_EQ(win_ModalDepth(), 0u);
            globals->CurrentTool = TOOL_MAIN;
            globals->CurrentSubTool = 0;
        }
    }
    script_.observe = nullptr;
    EXPECT_GE(pressed, 100);
    for (const auto& [picture, where] : seen) {
        const std::string fault = PictureFault(kData, picture, kButtonWidth, kButtonHeight);
        EXPECT_EQ(fault, "") << "picture " << picture << " of the bar of " << where;
    }
    // The Hole tool's kinds (plain, counterbored, countersunk), the Blend and
    // the Chamfer tools' constant and variable forms.
    for (int picture : {1071, 1070, 264, 133, 160, 265, 266})
        EXPECT_EQ(seen.count(picture), 1u) << "no tool showed the bar picture " << picture;
}

}  // namespace
}  // namespace torvex::test
