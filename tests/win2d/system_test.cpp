// System services: view names, web pages and help through an injected
// launcher, free memory, the system description and the masked bevel button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/base/filemgr.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_services.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/win2d/win2d_system.h"
#include "tests/support/temp_dir.h"
#include "tests/win2d/win2d_fixture.h"

namespace torvex::test {
namespace {

// The first calls of the process: the counter starts at 1.
TEST(SystemServices, ViewNamesCountFromOne) {
    std::string name;
    EXPECT_EQ(win_NextViewName(&name), 1);
    EXPECT_EQ(name, "UserView1");
    // The return value is ignored here, so the name alone shows that the counter moved on.
    win_NextViewName(&name);
    EXPECT_EQ(name, "UserView2");
}

// Stands in for the desktop: each request becomes one line of text in call order and reports
// success, so nothing is really opened or started and a test can compare the whole list at once.
class RecordingLauncher : public ShellLauncher {
  public:
    std::vector<std::string> calls;
    bool Open(const std::string& verb, const std::string& target) override {
        calls.push_back(verb + " " + target);
        return true;
    }
    bool Start(const std::string& program, const std::vector<std::string>& arguments) override {
        std::string call = "start " + program;
        // Brackets show where each argument begins and ends: "[two words]" is one argument, while
        // "[two] [words]" would be two.
        for (const std::string& a : arguments)
            call += " [" + a + "]";
        calls.push_back(call);
        return true;
    }
};

class WebTest : public ::testing::Test {
  protected:
    void SetUp() override { win_SetLauncher(&launcher_); }
    void TearDown() override {
        // The launcher is a member of the fixture, so it is detached before the fixture is
        // destroyed; otherwise later calls would reach a dead object.
        win_SetLauncher(nullptr);
        // Settings left behind would change the verb or browser in the next test. The result is
        // ignored because a test may have written no file.
        std::remove(WebIni().c_str());
    }
    static std::string WebIni() { return FILE_GetFilePath(FOLDERID_ENVIRON, 26); }
    static void WriteWebIni(const std::string& text) {
        // Keeps everything up to and including the last slash, so "a/b.ini" gives the folder "a/".
        FILE_CreateFolder(WebIni().substr(0, WebIni().rfind('/') + 1));
        WriteFileBytes(WebIni(), text);
    }
    RecordingLauncher launcher_;
};

TEST_F(WebTest, VerbAndBrowserFromTheWebSettings) {
    EXPECT_TRUE(win_OpenWebPage("https://example.org/a b"));
    WriteWebIni("[settings]\r\nShellCmd=edit\r\n");
    EXPECT_TRUE(win_OpenWebPage("http://example.org/"));  // http:// always opens
    EXPECT_TRUE(win_OpenWebPage("/tmp/page.html"));
    WriteWebIni("[settings]\r\nbrowser=/usr/bin/my browser\r\n");
    // With a browser set, the address goes through Start as a single argument, its space and
    // semicolon intact.
    EXPECT_TRUE(win_OpenWebPage("http://x/?q=1;rm -rf"));
    EXPECT_FALSE(win_OpenWebPage(""));
    // Five calls leave four entries: the empty address returns false before reaching the launcher.
    EXPECT_EQ(launcher_.calls,
              (std::vector<std::string>{"open https://example.org/a b", "open http://example.org/",
                                        "edit /tmp/page.html",
                                        "start /usr/bin/my browser [http://x/?q=1;rm -rf]"}));
}

TEST_F(WebTest, DocumentsShellAndHelp) {
    EXPECT_TRUE(win_OpenDocument("/tmp/a.pdf"));
    EXPECT_TRUE(win_ShellOpen("/usr/bin/tool", "-x \"two words\""));
    // Without arguments the target goes to Open with the verb "open" instead of to Start.
    EXPECT_TRUE(win_ShellOpen("/tmp/b.txt", nullptr));
    EXPECT_TRUE(win_ShowHelp("/help/index.html", true));
    EXPECT_FALSE(win_ShowHelp("", false));
    EXPECT_EQ(launcher_.calls,
              (std::vector<std::string>{"open /tmp/a.pdf", "start /usr/bin/tool [-x] [two words]",
                                        "open /tmp/b.txt", "open /help/index.html"}));
}

TEST(SystemServices, DesktopLauncherKnowsOnlyOpen) {
    // The real launcher is called directly, and only with requests it must refuse, so the test
    // opens nothing on the desktop.
    ShellLauncher desktop;
    EXPECT_FALSE(desktop.Open("print", "/tmp/x"));
    EXPECT_FALSE(desktop.Open("open", ""));
}

TEST(SystemServices, FreeMemoryAndDescription) {
    uint64_t physical = 0;
    const uint64_t free = win_GetFreeMemory(&physical);
    EXPECT_GT(free, 0u);
    EXPECT_EQ(free, physical);
    EnsureQtApp();
    SystemDescription d;
    // Preset so that the non-empty check below holds whether the call fills this field or leaves
    // it alone.
    d.processor = "kept";
    EXPECT_EQ(win_DescribeSystem(&d), 1);
    EXPECT_FALSE(d.os.empty());
    // The sizes are decimal text; std::stoull throws if no number can be read, which also fails
    // the test.
    EXPECT_GT(std::stoull(d.totalMemory), 0u);
    EXPECT_GE(std::stoull(d.totalMemory), std::stoull(d.availMemory));
    EXPECT_FALSE(d.processor.empty());
    EXPECT_EQ(win_GetWindowsVersion(), 0);
    EXPECT_EQ(win_CompactMemory(), 0);
}

// Draws just the top and bottom edges and leaves the inside untouched, so the test can tell masked
// pixels from drawn ones.
class Bevel : public Win2dServices {
  public:
    int calls = 0;
    void DrawBevelButton(int left, int top, int right, int bottom, int) override {
        ++calls;
        win2d_SetColor(Color8(0, 0, 0));
        win2d_FillRect(2, left, top, right, top + 1, 0);  // a black top edge
        win2d_FillRect(2, left, bottom - 1, right, bottom, 0);
    }
};

class BevelTest : public Win2dTest {};

TEST_F(BevelTest, BevelIsMaskedOntoThePort) {
    Bevel bevel;
    win2d_SetServices(&bevel);
    // Grey differs from both the black edges and the white inside, so a white pixel copied by
    // mistake would be counted.
    NewImage(40, 40, 0xFF808080u);
    win_BlitBevelButton(5, 5, 25, 15, 0);
    EXPECT_EQ(bevel.calls, 1);
    EXPECT_EQ(win2d_GetCurrentDC(), dc_.get());
    EXPECT_EQ(Pixel(5, 5), kBlack);
    // Right and bottom are exclusive: 25 and 15 make (24, 14) the last pixel drawn.
    EXPECT_EQ(Pixel(24, 14), kBlack);
    EXPECT_EQ(Pixel(10, 10), 0xFF808080u);  // white in the picture leaves the port alone
    EXPECT_EQ(Pixel(25, 5), 0xFF808080u);
    // Two edges, each 25 - 5 = 20 pixels wide and one high, give 40.
    EXPECT_EQ(CountNot(0xFF808080u), 40);
}

}  // namespace
}  // namespace torvex::test
