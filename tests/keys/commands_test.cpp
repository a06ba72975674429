// The keyboard-only commands of menu 166, through the dispatcher: the
// cursor-state toggles, the line tools and area shadows as calls, the shading
// toggles of the render options, the page display with and without a window,
// and the single-page fit with its message.
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/window/page_setup.h"
#include "modeling/input/input_services.h"
#include "modeling/keys/key_commands.h"
#include "modeling/ports/status_port.h"
#include "modeling/shell/app_menu.h"
#include "tests/keys/keys_fixture.h"
#include "tests/support/qt_app.h"

namespace torvex::test {
namespace {

// Drives menu 166 through app_DoMenuCommand and app_DoKeyCommand and compares what reaches the
// fakes. Calls on the palettes and cursor state land in the log of services_, and status texts
// land in this spy. Shading and page changes are read back from a RenderOptions and a PageSetup
// that the tests own. The fixture points the program's globals at these objects after the base
// set-up and takes them away before the base tear-down.
class StatusSpy : public InputServices, public StatusPort {
  public:
    void ui_ShowStatus(int16_t kind, int16_t, const char* text) override {
        // The third argument is dropped. A null text is logged as "(none)", because building a
        // string from a null pointer is undefined.
        lines.push_back(std::to_string(kind) + " " + (text ? text : "(none)"));
    }
    std::vector<std::string> lines;
};

class KeyCommandsTest : public KeysTest {
  protected:
    void SetUp() override {
        QtApp();
        KeysTest::SetUp();
        key_RegisterCommands();
        input_SetServices(&status_);
        status_SetPort(&status_);
        // The global pointer is swapped for options_, which lives only as long as the fixture, so
        // TearDown must put the old pointer back.
        previousOptions_ = gRenderOptions;
        gRenderOptions = &options_;
    }
    void TearDown() override {
        gRenderOptions = previousOptions_;
        input_SetServices(nullptr);
        status_SetPort(nullptr);
        key_UnregisterCommands();
        KeysTest::TearDown();
    }
    // Runs item n of menu 166 as the dispatcher does; the calls it made.
    std::vector<std::string> Run(int16_t item) {
        // Emptied first, so the returned list holds the calls of this one item and an empty list
        // means it asked nothing of the services.
        services_.calls.clear();
        app_DoMenuCommand(KEY_COMMAND_MENU, item);
        return services_.calls;
    }

    AppSettingsScope app_;
    StatusSpy status_;
    RenderOptions options_;
    RenderOptions* previousOptions_ = nullptr;
};

// Each row is the complete call log of one item: 18 must make its two snap calls in that order,
// and the empty rows must make none.
TEST_F(KeyCommandsTest, ItemsToggleTheCursorStateAndRunToolsOrDoNothing) {
    using Calls = std::vector<std::string>;
    const std::pair<int16_t, Calls> table[] = {
        {2, {"line tool 2"}},
        {3, {"line tool 3"}},
        {4, {"snap 20"}},
        {5, {"snap 5"}},
        {6, {"snap 18"}},
        {7, {"snap 8"}},
        {8, {"snap 4"}},
        {9, {"option 1"}},
        {15, {"snap 2"}},
        {16, {"snap 1"}},
        {17, {"snap 3"}},
        {18, {"snap 11", "snap 12"}},
        {24, {"snap 9"}},
        {27, {"shadows 1 1"}},
        {32, {"shadows 6 1"}},
        {0, {}},
        {1, {}},
        {11, {}},
        {20, {}},
        {21, {}},
        {23, {}},
        {33, {}},
    };
    for (const auto& [item, calls] : table)
        EXPECT_EQ(Run(item), calls) << "item " << item;
    EXPECT_EQ(app_DoKeyCommand(11), 11) << "nothing done answers the item";
    EXPECT_EQ(app_DoKeyCommand(20), 20);
    // The 7 comes from the fake's AxisLineTool, so a command that ran a tool passes on the tool's
    // answer instead of the item number.
    EXPECT_EQ(app_DoKeyCommand(2), 7) << "the tool's answer";
    // The fake remembers the mode and starts at 0, so the first run sets 1 and the second sets 0.
    // The two lines depend on their order.
    EXPECT_EQ(Run(19), Calls{"plane snap 1"});
    EXPECT_EQ(Run(19), Calls{"plane snap 0"});
}

TEST_F(KeyCommandsTest, ShadingKeysToggleBetweenWireframeAndTheirMode) {
    options_.staticMode = RENDER_WIREFRAME;
    Run(25);
    EXPECT_EQ(options_.staticMode, RENDER_GOURAUD);
    // Leaving the shading mode refreshes the view tools once and calls nothing else.
    EXPECT_EQ(Run(25), (std::vector<std::string>{"view tools"}));
    EXPECT_EQ(options_.staticMode, RENDER_WIREFRAME);
    options_.staticMode = RENDER_PHONG_EDGES;
    Run(25);
    EXPECT_EQ(options_.staticMode, RENDER_WIREFRAME) << "from another shading mode to wireframe, not Gouraud";
    // Pairs of item and staticMode value. Each pass relies on starting in wireframe, which the
    // check above and the second Run of the previous pass leave behind.
    const std::pair<int16_t, uint8_t> modes[] = {{13, 4}, {14, 6}, {26, 5}};
    for (const auto& [item, mode] : modes) {
        Run(item);
        EXPECT_EQ(options_.staticMode, mode);
        Run(item);
        EXPECT_EQ(options_.staticMode, RENDER_WIREFRAME);
    }
    options_.staticMode = RENDER_ANALYSIS_COLORS;
    EXPECT_TRUE(Run(25).empty());
    EXPECT_EQ(options_.staticMode, RENDER_ANALYSIS_COLORS) << "the analysis colours stay";
}

TEST_F(KeyCommandsTest, PageCommandsNeedAWindowsPageAndSinglePageShowsTheFittedScale) {
    // FitSingleSheet now hands out 8 by 10, while fitScale is still 0, so FitScale reports
    // failure.
    services_.sheet = true;
    services_.sheetWidth = 8;
    services_.sheetHeight = 10;
    ASSERT_EQ(globals->CurrentPageSetup, nullptr);
    // Without a current page both commands answer their own number, even though a sheet is
    // available.
    EXPECT_EQ(app_DoKeyCommand(10), 10);
    EXPECT_EQ(app_DoKeyCommand(12), 12);
    EXPECT_TRUE(status_.lines.empty());

    PageSetup page;
    globals->CurrentPageSetup = &page;
    page.layoutFlags = {0, 1, 0, 0};
    Run(10);
    EXPECT_EQ(page.layoutFlags[0], 1);
    Run(10);
    EXPECT_EQ(page.layoutFlags[0], 0);

    // A scale other than 1 beforehand, so that the 1.0 expected below must have been set by the
    // command.
    page.SetScale(2.5);
    Run(12);
    EXPECT_EQ(page.layoutFlags[0], 1) << "shown";
    EXPECT_EQ(page.layoutFlags[1], 0) << "one sheet";
    // The page holds the sheet's 8 by 10 with the sign reversed.
    EXPECT_EQ(page.GetWidth(false), -8.0);
    EXPECT_EQ(page.GetHeight(false), -10.0);
    EXPECT_EQ(page.GetScale(), 1.0) << "no fitted scale: 1";
    ASSERT_EQ(status_.lines.size(), 2u);
    EXPECT_EQ(status_.lines[0], "4 Drawing scale (fit to one page = 1.000000)");
    // The message is followed by a second status call of kind 5 with a null text.
    EXPECT_EQ(status_.lines[1], "5 (none)");

    services_.fitScale = 0.25;
    status_.lines.clear();
    Run(12);
    EXPECT_EQ(page.GetScale(), 0.25);
    EXPECT_EQ(status_.lines[0], "4 Drawing scale (fit to one page = 0.250000)");

    services_.sheet = false;
    status_.lines.clear();
    EXPECT_EQ(app_DoKeyCommand(12), 12) << "no sheet: nothing";
    EXPECT_TRUE(status_.lines.empty());
    // The page is a local variable, so the global must let go of it before it leaves scope.
    globals->CurrentPageSetup = nullptr;
}

}  // namespace
}  // namespace torvex::test
