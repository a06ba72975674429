// The menu-command dispatcher with spies: the tool hears every command before
// (phase 1) and after (phase 0), also when no handler owns the menu; the
// cursor state is reset; each menu reaches its handler and each of the
// shell's items the entry it names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/shell/app_menu.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_services.h"
#include "modeling/windows/winclasses.h"
#include "platform/win/winmessages.h"
#include "tests/support/qt_app.h"
#include "tests/support/temp_dir.h"

namespace {

// One journal for everything: the hook, the spy and the handler a test installs all append here,
// so comparing it with an expected list checks the order between them as well as the calls. It is
// global because the hook and the message box are plain functions with no object to carry it.
std::vector<std::string> gCalls;

void Heard(const std::string& call) {
    gCalls.push_back(call);
}

// The phase comes last in the text, so "hook 129:5 1" is the call before the command and "hook
// 129:5 0" the one after it.
int16_t Hook(int16_t menu, int16_t item, int16_t phase) {
    Heard("hook " + std::to_string(menu) + ":" + std::to_string(item) + " " + std::to_string(phase));
    return 0;
}

// Stands in for the shell's services: nearly every override only writes a short text with its
// arguments. OpenByType leaves its file out of the text, so the journal shows the type and mode
// but not which path was opened.
class Spy : public ShellServices {
  public:
    void SnapReset() override { Heard("reset"); }
    void BatchConvertDialog() override { Heard("batch"); }
    std::optional<std::string> RecentGet(int position) override {
        Heard("recent " + std::to_string(position));
        return recent;
    }
    void RecentRemove(int position) override { Heard("forget " + std::to_string(position)); }
    int16_t FindWindowOfDocument(const std::string& path) override {
        Heard("find " + path);
        return openWindow;
    }
    void ActivateWindow(int16_t index, int16_t mode) override {
        Heard("activate " + std::to_string(index) + " " + std::to_string(mode));
    }
    void BringWindowToFront(int16_t index) override { Heard("front " + std::to_string(index)); }
    void RedrawAllWindows() override { Heard("redraw all"); }
    bool OpenByType(const FileSpec&, short type, int mode) override {
        Heard("open " + std::to_string(type) + " " + std::to_string(mode));
        return true;
    }
    // std::to_string writes six decimals, so 0.75 becomes "0.750000" and the first four characters
    // give "0.75". A factor of 10 or more would keep only one decimal.
    void ViewZoom(double factor) override { Heard("zoom " + std::to_string(factor).substr(0, 4)); }
    void ViewCommand(int16_t code) override { Heard("view " + std::to_string(code)); }
    void WorkPlaneMenuRefresh() override { Heard("plane menu"); }
    void SketchLeave() override { Heard("sketch leave"); }
    void SaveDocument(int16_t mode) override { Heard("save " + std::to_string(mode)); }
    void LinkUpdateAll() override { Heard("links"); }
    void Undo() override { Heard("undo"); }
    // Answers false without a journal entry, so the regeneration test sees the failure through the
    // message box and not through its call list.
    bool RegenerateDirty() override { return false; }
    void RefreshSubObjects() override { Heard("subobjects"); }
    void PaletteShow(int16_t id, bool show) override {
        Heard("palette " + std::to_string(id) + (show ? " show" : " hide"));
    }
    void MenuCheck(int16_t menu, int16_t item, bool on) override {
        Heard("check " + std::to_string(menu) + ":" + std::to_string(item) + " " + std::to_string(on));
    }
    void RefreshExtents(bool) override { Heard("extents"); }

    // The answer for every position. Empty means no such file, and the command then ends after its
    // "recent" entry, as the routing table expects.
    std::optional<std::string> recent;
    // -1 means no window shows the document, which leads to opening it; another index leads to
    // that window being activated.
    int16_t openWindow = -1;
};

std::vector<std::string> gBoxes;
int gBoxAnswer = IDYES;

// Replaces the real box, which would wait for a user. Caption and text are kept in one string, so
// a test can search both at once.
int Box(HWND, const char* text, const char* caption, UINT) {
    gBoxes.push_back(std::string(caption) + "|" + text);
    return gBoxAnswer;
}

class Menus : public ::testing::Test {
  protected:
    void SetUp() override {
        torvex::test::QtApp();
        ASSERT_TRUE(state_.Ok());
        globals->SetMenuCommandHook(Hook);
        shell_SetServices(&spy_);
        win_SetMessageBoxHandler(Box);
        app_ResetState();
        // Cleared after the installing and resetting above, so nothing those steps log counts for
        // the test.
        gCalls.clear();
        gBoxes.clear();
        gBoxAnswer = IDYES;
    }
    // The spy is a member of the fixture and dies with it, so the services must let go of its
    // address first. The handler of menu 136 is dropped too, or it would outlive the test that
    // installed it.
    void TearDown() override {
        win_SetMessageBoxHandler(nullptr);
        shell_SetServices(nullptr);
        app_SetMenuHandler(136, nullptr);
    }
    // Clears first, so the result holds this one command only. The journal stays filled
    // afterwards, and a test may read gCalls instead of the result.
    std::vector<std::string> Run(int16_t menu, int16_t item) {
        gCalls.clear();
        app_DoMenuCommand(menu, item);
        return gCalls;
    }

    AppSettingsScope state_;
    Spy spy_;
};

using Calls = std::vector<std::string>;

TEST_F(Menus, RoutingTable) {
    // Writes both numbers it receives, which shows that they arrive unchanged.
    app_SetMenuHandler(136, [](int16_t menu, int16_t item) {
        Heard("dimension " + std::to_string(menu) + ":" + std::to_string(item));
    });
    struct Case {
        int16_t menu, item;
        Calls calls;
    };
    // Recent files start at item 24: item 24 asks for position 0 and item 100 for 100 - 24 = 76.
    // Items 5 and 6 update the links before saving and differ only in the save mode. Menu 132
    // refreshes the plane menu even for item 99, which has no view command.
    const Case cases[] = {
        // A menu nobody registered: the hooks and the reset still happen.
        {250, 3, {"hook 250:3 1", "reset", "hook 250:3 0"}},
        {136, 2, {"hook 136:2 1", "reset", "dimension 136:2", "hook 136:2 0"}},
        // 101 is the batch conversion, not a recent file.
        {129, 101, {"hook 129:101 1", "reset", "batch", "hook 129:101 0"}},
        {129, 24, {"hook 129:24 1", "reset", "recent 0", "hook 129:24 0"}},
        {129, 100, {"hook 129:100 1", "reset", "recent 76", "hook 129:100 0"}},
        {129, 5, {"hook 129:5 1", "reset", "links", "save 1", "hook 129:5 0"}},
        {129, 6, {"hook 129:6 1", "reset", "links", "save 2", "hook 129:6 0"}},
        {129, 3, {"hook 129:3 1", "reset", "hook 129:3 0"}},
        // The wheel: one way and the other.
        {132, 65, {"hook 132:65 1", "reset", "zoom 0.75", "plane menu", "hook 132:65 0"}},
        {132, 66, {"hook 132:66 1", "reset", "zoom 1.25", "plane menu", "hook 132:66 0"}},
        {132, 17, {"hook 132:17 1", "reset", "view 150", "plane menu", "hook 132:17 0"}},
        {132, 99, {"hook 132:99 1", "reset", "plane menu", "hook 132:99 0"}},
        {130, 1, {"hook 130:1 1", "reset", "undo", "hook 130:1 0"}},
        {139, 7, {"hook 139:7 1", "reset", "hook 139:7 0"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.menu, c.item), c.calls) << c.menu << ":" << c.item;
    // Menu 129 is served by the shell itself, so a handler for it is refused.
    EXPECT_FALSE(app_SetMenuHandler(129, [](int16_t, int16_t) {}));
}

TEST_F(Menus, ExitCloseAndLeaveTheTool) {
    Run(129, 22);
    EXPECT_EQ(globals->WindowRequest, APP_REQUEST_QUIT);
    EXPECT_EQ(gLeaveTool, 1);
    EXPECT_EQ(gCalls, (Calls{"hook 129:22 1", "reset", "sketch leave", "hook 129:22 0"}));
    // Set back by hand, so that the check below proves item 4 sets the flag and does not just see
    // what item 22 left.
    gLeaveTool = 0;
    Run(129, 4);
    EXPECT_EQ(globals->WindowRequest, APP_REQUEST_CLOSE_WINDOW);
    EXPECT_EQ(gLeaveTool, 1);
}

TEST_F(Menus, RecentFiles) {
    torvex::test::TempDir dir;
    const std::string path = dir.file("Part.tx");
    // The content does not matter, as the spy opens nothing; the file only has to exist to avoid
    // the question asked for a missing one.
    torvex::test::WriteFileBytes(path, "x");
    spy_.recent = path;
    // Already shown in a drawing window: that window comes forward, no second copy.
    spy_.openWindow = 3;
    // Item 26 is position 26 - 24 = 2.
    EXPECT_EQ(Run(129, 26), (Calls{"hook 129:26 1", "reset", "recent 2", "find " + path, "activate 3 2",
                                   "front 3", "redraw all", "hook 129:26 0"}));
    // Not shown: opened.
    spy_.openWindow = -1;
    EXPECT_EQ(Run(129, 26),
              (Calls{"hook 129:26 1", "reset", "recent 2", "find " + path, "open 1 103", "hook 129:26 0"}));
    // Gone: the user is asked and a yes takes it off the list; a no keeps it.
    spy_.recent = dir.file("Gone.tx");
    // There is no "find" entry: a missing file is noticed before any window is looked up.
    EXPECT_EQ(Run(129, 24), (Calls{"hook 129:24 1", "reset", "recent 0", "forget 0", "hook 129:24 0"}));
    // Run does not clear gBoxes, so the count is checked before the second question adds another
    // box.
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_NE(gBoxes[0].find(dir.file("Gone.tx")), std::string::npos);
    gBoxAnswer = IDNO;
    EXPECT_EQ(Run(129, 24), (Calls{"hook 129:24 1", "reset", "recent 0", "hook 129:24 0"}));
}

TEST_F(Menus, RegenerationFailureIsShownAndPalettesToggle) {
    EXPECT_EQ(Run(130, 21), (Calls{"hook 130:21 1", "reset", "subobjects", "hook 130:21 0"}));
    EXPECT_EQ(gBoxes.size(), 1u);
    EXPECT_EQ(gLeaveTool, 1);

    // Items count from one and the flags from zero: item 3 uses the id 120 set here and
    // PaletteShown[2]. The second run hides the palette because the first left that flag at 1.
    globals->SetPaletteId(3, 120);
    EXPECT_EQ(Run(138, 3), (Calls{"hook 138:3 1", "reset", "palette 120 show", "hook 138:3 0"}));
    EXPECT_EQ(globals->PaletteShown[2], 1);
    EXPECT_EQ(Run(138, 3), (Calls{"hook 138:3 1", "reset", "palette 120 hide", "hook 138:3 0"}));
    EXPECT_EQ(globals->PaletteShown[2], 0);
}

TEST_F(Menus, StaleExtentsAreRefreshedAfterTheCommand) {
    // The refresh comes after the closing hook call, so the tool has heard the end of the command
    // by then.
    globals->ExtentsStale = 1;
    EXPECT_EQ(Run(250, 1), (Calls{"hook 250:1 1", "reset", "hook 250:1 0", "extents"}));
}

}  // namespace
