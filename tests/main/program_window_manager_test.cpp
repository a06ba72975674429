// The real program under a reparenting window manager (openbox on an Xvfb
// server of the test's own), seen as a user sees it: the frame with its
// title bar inside the screen, an error box that the window manager keeps
// above the frame (WM_TRANSIENT_FOR) and that stays on top when the user
// clicks the frame (real XTest input through xdotool), with its text painted.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/desktop/processes.h"
#include "tests/support/installed_marker.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

constexpr int kScreenWidth = 1600;
constexpr int kScreenHeight = 1000;

using desktop::BaseEnvironment;
using desktop::OnPath;
using desktop::Spawn;
using desktop::StartXvfb;
using desktop::Stop;
using desktop::WaitUntil;

// An Xvfb server with openbox managing it, and a connection to it.
class Desktop {
  public:
    Desktop() {
        const std::string screen = std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
        xvfb_ = StartXvfb({"-screen", "0", screen, "-nolisten", "tcp", "-noreset"}, &display_);
        if (display_.empty())
            return;
        connection_ = xcb_connect(display_.c_str(), nullptr);
        if (xcb_connection_has_error(connection_))
            return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        std::vector<std::string> env = BaseEnvironment();
        env.push_back("HOME=" + home_.path().string());
        env.push_back("XDG_CONFIG_HOME=" + home_.path().string() + "/config");
        env.push_back("XDG_CACHE_HOME=" + home_.path().string() + "/cache");
        env.push_back("DISPLAY=" + display_);
        openbox_ = Spawn({"openbox", "--sm-disable"}, env);
        // openbox names itself on the root window once it manages the screen.
        managed_ = openbox_ > 0 &&
                   WaitUntil([this] { return !Cardinals(root_, "_NET_SUPPORTING_WM_CHECK").empty(); }, 10000);
    }
    ~Desktop() {
        if (connection_)
            xcb_disconnect(connection_);
        Stop(openbox_);
        Stop(xvfb_);
    }
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    bool Managed() const { return managed_; }
    const std::string& Display() const { return display_; }

    xcb_atom_t Atom(const char* name) {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        free(r);
        return atom;
    }
    std::vector<uint32_t> Cardinals(xcb_window_t w, const char* name) {
        std::vector<uint32_t> out;
        xcb_get_property_reply_t* p = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, w, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
            nullptr);
        if (p && p->format == 32) {
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(p));
            out.assign(v, v + xcb_get_property_value_length(p) / 4);
        }
        free(p);
        return out;
    }
    std::string Name(xcb_window_t w) {
        std::string out;
        xcb_get_property_reply_t* p = xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
            nullptr);
        if (p)
            out.assign(static_cast<const char*>(xcb_get_property_value(p)), xcb_get_property_value_length(p));
        free(p);
        return out;
    }
    // The children of a window, bottom of the stack first, and its parent.
    std::vector<xcb_window_t> Children(xcb_window_t w, xcb_window_t* parent = nullptr) {
        std::vector<xcb_window_t> out;
        xcb_query_tree_reply_t* t =
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, w), nullptr);
        if (t) {
            const xcb_window_t* c = xcb_query_tree_children(t);
            out.assign(c, c + xcb_query_tree_children_length(t));
            if (parent)
                *parent = t->parent;
        }
        free(t);
        return out;
    }
    // A mapped window of the programs, by its exact title or a title's start.
    xcb_window_t FindClient(const std::string& title, bool prefix) {
        for (xcb_window_t top : Children(root_)) {
            std::vector<xcb_window_t> candidates{top};
            for (xcb_window_t c : Children(top))
                candidates.push_back(c);
            for (xcb_window_t c : candidates) {
                const std::string name = Name(c);
                if ((prefix ? name.rfind(title, 0) == 0 : name == title) && Viewable(c))
                    return c;
            }
        }
        return XCB_WINDOW_NONE;
    }
    bool Viewable(xcb_window_t w) {
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, w), nullptr);
        const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        free(a);
        return viewable;
    }
    // The root's child that holds the window: the window manager's frame.
    xcb_window_t TopLevelOf(xcb_window_t w) {
        for (;;) {
            xcb_window_t parent = XCB_WINDOW_NONE;
            Children(w, &parent);
            if (parent == root_ || parent == XCB_WINDOW_NONE)
                return w;
            w = parent;
        }
    }
    // A window's rectangle on the screen: x, y, width, height.
    std::vector<int> ScreenRect(xcb_window_t w) {
        xcb_get_geometry_reply_t* g =
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, w), nullptr);
        xcb_translate_coordinates_reply_t* t = xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, w, root_, 0, 0), nullptr);
        std::vector<int> r;
        if (g && t)
            r = {t->dst_x, t->dst_y, g->width, g->height};
        free(g);
        free(t);
        return r;
    }
    // The screen's pixels in a rectangle, as 0xRRGGBB.
    std::vector<uint32_t> Pixels(const std::vector<int>& r) {
        std::vector<uint32_t> out;
        xcb_get_image_reply_t* img =
            xcb_get_image_reply(connection_,
                                xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_,
                                              static_cast<int16_t>(r[0]), static_cast<int16_t>(r[1]),
                                              static_cast<uint16_t>(r[2]), static_cast<uint16_t>(r[3]), ~0u),
                                nullptr);
        if (img && img->depth == 24 && xcb_get_image_data_length(img) >= r[2] * r[3] * 4) {
            const auto* d = reinterpret_cast<const uint32_t*>(xcb_get_image_data(img));
            for (int i = 0; i < r[2] * r[3]; ++i)
                out.push_back(d[i] & 0xFFFFFF);
        }
        free(img);
        return out;
    }
    xcb_window_t Root() const { return root_; }

  private:
    TempDir home_;
    std::string display_;
    pid_t xvfb_ = -1, openbox_ = -1;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    bool managed_ = false;
};

class ProgramWindowManager : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* program : {"Xvfb", "openbox", "xdotool"})
            if (!OnPath(program))
                GTEST_SKIP() << program << " is not installed (scripts/install-deps installs it)";
        desktop_ = std::make_unique<Desktop>();
        ASSERT_TRUE(desktop_->Managed()) << "no Xvfb server with openbox managing it could be started";
    }
    void TearDown() override {
        Stop(program_, true);
        desktop_.reset();
    }

    // Starts the program in folders of the test's own with the arguments.
    void Start(const std::vector<std::string>& args) {
        const std::string base = dir_.path().string();
        for (const char* sub : {"/config", "/data", "/run", "/all", "/cache", "/state"})
            std::filesystem::create_directories(base + sub);
        chmod((base + "/run").c_str(), 0700);
        torvex::test::WriteInstalledMarker(base + "/all");
        std::vector<std::string> env = BaseEnvironment();
        env.push_back("HOME=" + base);
        env.push_back("XDG_CONFIG_HOME=" + base + "/config");
        env.push_back("XDG_DATA_HOME=" + base + "/data");
        env.push_back("XDG_RUNTIME_DIR=" + base + "/run");
        env.push_back("XDG_CACHE_HOME=" + base + "/cache");
        env.push_back("XDG_STATE_HOME=" + base + "/state");
        env.push_back("TORVEX_ALLUSERS_DIR=" + base + "/all");
        env.push_back(std::string("TORVEX_DATA_DIR=") + TORVEX_SOURCE_DATA_DIR);
        env.push_back("QT_QPA_PLATFORM=xcb");
        env.push_back("DISPLAY=" + desktop_->Display());
        std::vector<std::string> argv{TORVEX_PROGRAM_PATH};
        argv.insert(argv.end(), args.begin(), args.end());
        program_ = Spawn(argv, env, true);
        ASSERT_GT(program_, 0) << "the program could not be started";
    }
    // Real pointer input: a click of the first button at a screen point.
    void Click(int x, int y) {
        std::vector<std::string> env = BaseEnvironment();
        env.push_back("DISPLAY=" + desktop_->Display());
        pid_t pid = Spawn(
            {"xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"}, env);
        ASSERT_GT(pid, 0);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "xdotool failed";
    }
    // Position of a window's top-level in the screen's stack (higher is above).
    int StackIndex(xcb_window_t w) {
        const std::vector<xcb_window_t> tops = desktop_->Children(desktop_->Root());
        const auto it = std::find(tops.begin(), tops.end(), desktop_->TopLevelOf(w));
        return it == tops.end() ? -1 : static_cast<int>(it - tops.begin());
    }
    // Whether a screen rectangle shows a painted window: not one colour, and
    // mostly not black.
    static std::string PaintedOrWhy(const std::vector<uint32_t>& pixels) {
        if (pixels.empty())
            return "no pixels";
        const size_t black = static_cast<size_t>(std::count(pixels.begin(), pixels.end(), 0u));
        if (black * 2 > pixels.size())
            return std::to_string(black) + " of " + std::to_string(pixels.size()) + " pixels are black";
        if (std::set<uint32_t>(pixels.begin(), pixels.end()).size() < 2)
            return "one colour only";
        return "";
    }

    TempDir dir_;
    std::unique_ptr<Desktop> desktop_;
    pid_t program_ = -1;
};

TEST_F(ProgramWindowManager, TheFrameFitsTheScreenAndAnErrorBoxStaysAboveIt) {
    const std::string damaged = (dir_.path() / "damaged.tx").string();
    std::ofstream(damaged) << "this is not a drawing\n";
    Start({damaged});
    xcb_window_t frame = XCB_WINDOW_NONE, box = XCB_WINDOW_NONE;
    ASSERT_TRUE(WaitUntil(
        [&] {
            frame = desktop_->FindClient("Torvex", true);
            box = desktop_->FindClient("Error", false);
            return frame != XCB_WINDOW_NONE && box != XCB_WINDOW_NONE;
        },
        30000))
        << "the frame and the error box about the damaged file did not appear";
    // Let the window manager finish placing both.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    // The frame with the window manager's title bar and borders lies inside the screen.
    const std::vector<int> outer = desktop_->ScreenRect(desktop_->TopLevelOf(frame));
    ASSERT_EQ(outer.size(), 4u);
    EXPECT_GE(outer[0], 0);
    EXPECT_GE(outer[1], 0) << "the frame's title bar lies above the screen";
    EXPECT_LE(outer[0] + outer[2], kScreenWidth);
    EXPECT_LE(outer[1] + outer[3], kScreenHeight);
    EXPECT_NE(desktop_->TopLevelOf(frame), frame) << "the window manager did not frame the program's window";

    // The box belongs to the frame, and shows its text and button.
    const std::vector<uint32_t> transientFor = desktop_->Cardinals(box, "WM_TRANSIENT_FOR");
    EXPECT_EQ(transientFor, std::vector<uint32_t>{frame}) << "the error box names not the frame as its owner";
    const std::vector<int> boxRect = desktop_->ScreenRect(box);
    ASSERT_EQ(boxRect.size(), 4u);
    EXPECT_GT(StackIndex(box), StackIndex(frame));
    EXPECT_EQ(PaintedOrWhy(desktop_->Pixels(boxRect)), "");

    // A click on the frame beside the box leaves the box on top, painted.
    const int x = outer[0] + 60;
    const int y = outer[1] + outer[3] / 2;
    ASSERT_FALSE(x >= boxRect[0] && x < boxRect[0] + boxRect[2] && y >= boxRect[1] &&
                 y < boxRect[1] + boxRect[3]);
    Click(x, y);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_GT(StackIndex(box), StackIndex(frame)) << "the frame was raised over the error box";
    EXPECT_EQ(PaintedOrWhy(desktop_->Pixels(desktop_->ScreenRect(box))), "");
}

}  // namespace
}  // namespace torvex::test
