// The desktop suite's fixture: the program on a desktop of the test's own,
// and what a user does and sees there.
#include "tests/desktop/desktop_fixture.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <thread>

#include <sys/wait.h>

namespace torvex::desktop {
namespace {

// Weighs red, green and blue 3:6:1 and divides by 10, so the result stays within 0 to 255: pure
// green (0, 255, 0) gives 1530 / 10 = 153. The callers' thresholds are on this scale.
int Lum(QRgb p) {
    return (qRed(p) * 3 + qGreen(p) * 6 + qBlue(p)) / 10;
}

// The buttons in the bottom strip of a dialog's picture: outlined boxes
// 40 to 240 pixels wide and 18 to 36 high, found by their top and bottom
// edges (long runs of the outline's grey, one above the other).
std::vector<Rect> BottomButtons(const QImage& dialog) {
    // A horizontal stretch of outline grey on one scan line. Both x0 and x1 belong to the stretch,
    // so its length is x1 - x0 + 1.
    struct Run {
        int x0, x1, y;
    };
    std::vector<Run> runs;
    const int w = dialog.width(), h = dialog.height();
    // Reads the last 90 scan lines but for the final two: a picture 200 high is read from 110 to
    // 197. The max keeps the start inside a dialog lower than 90 pixels.
    for (int y = std::max(0, h - 90); y < h - 2; ++y) {
        int start = -1;
        // The loop goes one step past the last column. There `edge` is false without a pixel being
        // read, so a stretch that reaches the right border is still closed and measured.
        for (int x = 0; x <= w; ++x) {
            const bool edge = x < w && Lum(dialog.pixel(x, y)) >= 0x50 && Lum(dialog.pixel(x, y)) <= 0xC8;
            if (edge && start < 0)
                start = x;
            if (!edge && start >= 0) {
                // Here x is the first column after the stretch. One that starts at 10 and stops
                // before 90 measures 80, passes, and is stored as 10 to 89.
                if (x - start >= 40 && x - start <= 240)
                    runs.push_back({start, x - 1, y});
                start = -1;
            }
        }
    }
    std::vector<Rect> buttons;
    // Tries each stretch as a top edge against each other stretch as its bottom edge. The ends may
    // differ by 3 pixels, which tolerates corners drawn a little shorter or longer on one side.
    for (const Run& top : runs)
        for (const Run& bottom : runs)
            if (bottom.y - top.y >= 18 && bottom.y - top.y <= 36 && std::abs(bottom.x0 - top.x0) <= 3 &&
                std::abs(bottom.x1 - top.x1) <= 3) {
                // Both edge lines are part of the box, hence the + 1: edges at y 120 and 143 are
                // 23 apart and give a height of 24.
                const Rect r{top.x0, top.y, top.x1 - top.x0 + 1, bottom.y - top.y + 1};
                // An outline with more than one grey line pairs up several times for the same
                // button. A box within 4 pixels across and 8 down of one already kept is taken as
                // that button again, and the first found stays.
                const bool known = std::any_of(buttons.begin(), buttons.end(), [&](const Rect& b) {
                    return std::abs(b.x - r.x) <= 4 && std::abs(b.y - r.y) <= 8;
                });
                if (!known)
                    buttons.push_back(r);
            }
    return buttons;
}

}  // namespace

// A skip or a failed assertion returns from here at once, so desktop_ or program_ can still be
// null afterwards; TearDown has to cope with that.
void DesktopTest::SetUp() {
    for (const char* program : {"Xvfb", "openbox", "xdotool"})
        if (!OnPath(program))
            GTEST_SKIP() << program << " is not installed (scripts/install-deps installs it)";
    desktop_ = std::make_unique<Desktop>(kScreenWidth, kScreenHeight);
    ASSERT_TRUE(desktop_->Managed()) << "no Xvfb server with openbox managing it could be started";
    // The run is built on the desktop by reference, so the desktop has to exist first and has to
    // outlive it.
    program_ = std::make_unique<ProgramRun>(*desktop_, home_.path().string());
}

// The logs are printed before anything is reset, since they are read through program_. A passing
// test prints nothing, and a skipped one has no program_ to ask.
void DesktopTest::TearDown() {
    if (program_ && HasFailure())
        std::cerr << "The program's logs:\n"
                  << program_->Logs() << "\nIts output:\n"
                  << program_->Output() << "\n";
    // The reverse of the order in SetUp: the program's run refers to the desktop and has to go
    // before it.
    program_.reset();
    desktop_.reset();
}

// The assertion returns from this helper alone, not from the test that calls it. A caller that
// must not go on without a frame wraps the call in ASSERT_NO_FATAL_FAILURE, as
// StartWithWrittenScene does.
void DesktopTest::StartProgram(const std::vector<std::string>& args) {
    ASSERT_TRUE(program_->Start(args)) << "the program's frame did not appear; its output:\n"
                                       << program_->Output();
    Park();
}

// Takes the lowest window in the stack that has the title's start, the normal type and more than
// 400 by 300 pixels. With none it returns a default WindowInfo, whose id is XCB_WINDOW_NONE;
// callers test for that. IsDialog repeats these conditions and has to change with them.
WindowInfo DesktopTest::Frame() {
    for (const WindowInfo& w : desktop_->Windows())
        if (w.name.rfind("Torvex", 0) == 0 && w.type == "_NET_WM_WINDOW_TYPE_NORMAL" && w.rect.w > 400 &&
            w.rect.h > 300)
            return w;
    return {};
}

// The titles are found by picture and returned in screen coordinates, in which OpenMenu clicks
// them. An empty list means no frame or no title recognised.
std::vector<Rect> DesktopTest::Titles() {
    const WindowInfo frame = Frame();
    if (frame.id == XCB_WINDOW_NONE)
        return {};
    // The menu bar is the frame's top strip, 18 pixels high.
    const Rect band{frame.rect.x, frame.rect.y + 1, frame.rect.w, 17};
    // A tooltip lying over the bar would split or hide its titles. The
    // pointer moves into the drawing, as a user's would, which takes a
    // tooltip away, and comes back to rest; the bar is read once clear.
    auto covered = [&] {
        // Counts a window as lying over the bar from 4 overlapping rows on, so one that just
        // touches the bar's lower edge does not set the pointer moving.
        for (const WindowInfo& w : desktop_->Windows())
            if (w.overrideRedirect && w.rect.Intersected(band).h >= 4)
                return true;
        return false;
    };
    if (covered()) {
        desktop_->Move(frame.rect.CentreX(), frame.rect.CentreY());
        desktop_->Move(frame.rect.CentreX() + 8, frame.rect.CentreY() + 8);
        Park();
        // The result is not used: if something still covers the bar after 5 seconds, the bar is
        // read as it is and the caller sees too few titles.
        WaitUntil([&] { return !covered(); }, 5000);
    }
    return MenuBarTitles(desktop_->Capture(), band);
}

// Rests the pointer at the right end of the menu bar, halfway down its 18 pixels: for a frame at
// (0, 0) and 1200 wide that is (1170, 9). There it is off the palettes and the drawing, so
// pictures taken next are not changed by what a hover would show. Without a frame the pointer
// stays where it is.
void DesktopTest::Park() {
    const WindowInfo frame = Frame();
    if (frame.id != XCB_WINDOW_NONE)
        desktop_->Move(frame.rect.x + frame.rect.w - 30, frame.rect.y + 9);
}

// Opens the menu at the zero-based index `title`, then goes down through the submenus by clicking
// the rows listed in `rows`, and returns the last menu opened. A missing title or row, or a menu
// that does not come, gives a WindowInfo with the id XCB_WINDOW_NONE. Menus opened up to then may
// still be up; the next OpenMenu closes them.
WindowInfo DesktopTest::OpenMenu(size_t title, const std::vector<size_t>& rows) {
    // The bar is read once the program has done what came before (a mode it
    // left changes the bar's titles), and a busy program's bar can still be
    // late to paint all its titles.
    desktop_->WaitIdle();
    std::vector<Rect> titles = Titles();
    WaitUntil(
        [&] {
            titles = Titles();
            return title < titles.size();
        },
        5000);
    if (title >= titles.size())
        return {};
    // A menu keeps its window when it opens again: none may be open before.
    CloseMenus();
    // Gets the id of each menu on the way down before its row is clicked. The parent stays on the
    // screen beside its submenu and would otherwise be found as the next menu.
    std::set<xcb_window_t> seen;
    // The next menu that opens: a window that bypasses the window manager
    // and was not there before.
    auto next = [&](WindowInfo* menu, int ms) {
        return WaitUntil(
            [&] {
                for (const WindowInfo& w : desktop_->Windows())
                    if (IsMenu(w) && !seen.count(w.id)) {
                        *menu = w;
                        return true;
                    }
                return false;
            },
            ms);
    };
    // A click while the program is still busy may be taken before the bar
    // answers: the title is clicked again, as a user would, once the program
    // has taken the click before (clicked again while its menu is on its way,
    // the title would close it).
    WindowInfo menu;
    bool opened = false;
    for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
        if (attempt > 0) {
            // A menu that came after the last attempt's 1500 ms is taken away first, so that the
            // click below opens it afresh instead of closing it.
            CloseMenus();
            desktop_->Settle(1000);
        }
        desktop_->Click(titles[title].CentreX(), titles[title].CentreY());
        desktop_->WaitIdle();
        opened = next(&menu, 1500);
    }
    if (!opened)
        return {};
    for (size_t row : rows) {
        desktop_->Settle(1000);
        // The rows are read again for each level, since `menu` is by now the submenu that opened
        // last.
        const std::vector<MenuRow> found = RowsOf(menu);
        if (row >= found.size())
            return {};
        seen.insert(menu.id);
        // RowsOf gives screen coordinates, so the row is clicked without adding the menu's place.
        // 40 pixels in from the left falls inside a row of any menu IsMenu accepts that is wider
        // than that.
        desktop_->Click(found[row].rect.x + 40, found[row].rect.CentreY());
        if (!next(&menu, 3000))
            return {};
    }
    desktop_->Settle(1000);
    return menu;
}

// Returns the rows top left in screen coordinates, unlike PaletteCells' results, to which callers
// add the palette's place themselves.
std::vector<MenuRow> DesktopTest::RowsOf(const WindowInfo& menu) {
    // A menu mapped on a busy machine can stay blank, or half painted, for a
    // while: its rows are read once two pictures, each taken when the
    // programs were idle, show the same rows, and a menu that never shows
    // any answers none.
    auto same = [](const std::vector<MenuRow>& a, const std::vector<MenuRow>& b) {
        // The sizes are compared first because std::equal with three iterators reads as many
        // elements from b as a has. The rows' left edge and width are left out of the comparison.
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](const MenuRow& x, const MenuRow& y) {
                   return x.enabled == y.enabled && x.rect.y == y.rect.y && x.rect.h == y.rect.h;
               });
    };
    // This first picture is taken without waiting and serves as the one the next is compared with,
    // so at least two pictures are taken.
    std::vector<MenuRow> rows = MenuRows(desktop_->Capture(menu.rect));
    WaitUntil(
        [&] {
            desktop_->WaitIdle();
            std::vector<MenuRow> next = MenuRows(desktop_->Capture(menu.rect));
            const bool settled = !next.empty() && same(rows, next);
            // The newest reading replaces the older one each time round, so two consecutive
            // pictures are compared. After 5 seconds without agreement the last reading is what
            // the caller gets.
            rows = std::move(next);
            return settled;
        },
        5000);
    // Moves the rows from the menu picture's coordinates to the screen's: a row at y 20 in a menu
    // at y 18 ends up at y 38.
    for (MenuRow& r : rows) {
        r.rect.x += menu.rect.x;
        r.rect.y += menu.rect.y;
    }
    return rows;
}

// Sends Escape up to four times, for menus open within menus. With no menu up none is sent, which
// matters because Escape also ends a running tool. When an Escape closes just the innermost menu,
// the wait runs its full second before the next one.
void DesktopTest::CloseMenus() {
    auto none = [&] {
        const std::vector<WindowInfo> windows = desktop_->Windows();
        return std::none_of(windows.begin(), windows.end(), IsMenu);
    };
    for (int i = 0; i < 4 && !none(); ++i) {
        desktop_->Key("Escape");
        WaitUntil(none, 1000);
    }
}

// Returns the first row of the Edit menu as pixels, for callers that compare how it looks before
// and after a step. The image is null when the menu showed no rows.
QImage DesktopTest::UndoRowPicture() {
    constexpr size_t kEditMenu = 1;
    const std::vector<MenuRow> rows = RowsOf(OpenMenu(kEditMenu));
    QImage row;
    if (!rows.empty()) {
        const Rect& r = rows[0].rect;
        // Cut from a picture of the whole screen, because the row's rectangle is in screen
        // coordinates. Still moves the pointer to the bar's end first, with the menu still open.
        row = Still().copy(r.x, r.y, r.w, r.h);
    }
    CloseMenus();
    desktop_->Settle(500);
    return row;
}

// Chooses the row whose picture UndoRowPicture takes. The wait at the end lets the drawing repaint
// before the caller looks at it.
void DesktopTest::UndoFromEditMenu() {
    constexpr size_t kEditMenu = 1;
    const WindowInfo edit = OpenMenu(kEditMenu);
    ASSERT_NE(edit.id, XCB_WINDOW_NONE) << "the Edit menu did not open";
    const std::vector<MenuRow> rows = RowsOf(edit);
    ASSERT_FALSE(rows.empty());
    desktop_->Click(rows[0].rect.x + 40, rows[0].rect.CentreY());
    Park();
    desktop_->Settle(2000);
}

// WaitForMenu takes whatever menu it finds, so none may be left from before. An old one gets 3
// seconds to go by itself and is then closed with Escape.
WindowInfo DesktopTest::RightClickMenu(int x, int y) {
    auto none = [&] {
        const std::vector<WindowInfo> windows = desktop_->Windows();
        return std::none_of(windows.begin(), windows.end(), IsMenu);
    };
    if (!WaitUntil(none, 3000))
        CloseMenus();
    desktop_->Click(x, y, 3);
    return WaitForMenu();
}

// Keeps no list of earlier windows: a menu already open when this is called is returned as the
// answer. Callers see to it that none is up before the action that opens theirs.
WindowInfo DesktopTest::WaitForMenu(int ms) {
    WindowInfo menu;
    auto opened = [&] {
        for (const WindowInfo& w : desktop_->Windows())
            if (IsMenu(w)) {
                menu = w;
                return true;
            }
        return false;
    };
    if (!WaitUntil(opened, ms))
        return {};
    desktop_->Settle(1000);
    return menu;
}

// The smallest size, 40 by 16, keeps out slivers and other tiny windows. An empty type passes.
bool DesktopTest::IsMenu(const WindowInfo& w) {
    // Qt names a menu's type when it first shows, not always again later:
    // any window that bypasses the window manager and is no tooltip.
    return w.overrideRedirect && w.type.find("TOOLTIP") == std::string::npos && w.rect.w >= 40 &&
           w.rect.h >= 16;
}

// Tells a dialog by what it is not: no menu or tooltip, no palette (utility or toolbar type) and
// not the frame. A box titled "Torvex" of 300 by 150 pixels still counts, because the frame has to
// be larger than 400 by 300.
bool DesktopTest::IsDialog(const WindowInfo& w) {
    if (w.overrideRedirect)
        return false;
    if (w.type == "_NET_WM_WINDOW_TYPE_UTILITY" || w.type == "_NET_WM_WINDOW_TYPE_TOOLBAR")
        return false;
    // The frame is the program's big normal window; a box may carry the
    // program's name as its title too.
    const bool frame = w.name.rfind("Torvex", 0) == 0 && w.type == "_NET_WM_WINDOW_TYPE_NORMAL" &&
                       w.rect.w > 400 && w.rect.h > 300;
    return !frame;
}

// A snapshot taken before an action. WaitForDialog and AnswerNewWindows take it to tell the
// windows the action brought from those that were there.
std::set<xcb_window_t> DesktopTest::WindowIds() {
    std::set<xcb_window_t> ids;
    for (const WindowInfo& w : desktop_->Windows())
        ids.insert(w.id);
    return ids;
}

// Gives each screen pixel to the topmost window over it, then counts per window how many pixels
// show and how many of those are nearly black. Covered parts are not held against a window, and
// one that is wholly covered is judged by its title alone.
std::vector<std::string> DesktopTest::WindowFaults() {
    std::vector<std::string> faults;
    const std::vector<WindowInfo> windows = desktop_->Windows();
    const QImage screen = desktop_->Capture();
    // Which window shows at each pixel: the top of the stack wins.
    const int w = screen.width(), h = screen.height();
    // One entry per pixel, row by row: the index in `windows` of the window that shows there, or
    // -1 where none does.
    std::vector<int> owner(static_cast<size_t>(w * h), -1);
    // Windows come bottom first, so this goes from the top down and a pixel already taken is left
    // alone. The index is signed because the loop ends by going below zero.
    for (int i = static_cast<int>(windows.size()) - 1; i >= 0; --i) {
        // Clipped to the screen, since a window can lie partly outside it and its pixels would
        // index outside `owner`.
        const Rect r = windows[static_cast<size_t>(i)].rect.Intersected({0, 0, w, h});
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                if (owner[static_cast<size_t>(y * w + x)] < 0)
                    owner[static_cast<size_t>(y * w + x)] = i;
    }
    std::vector<int> shown(windows.size(), 0), black(windows.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int i = owner[static_cast<size_t>(y * w + x)];
            if (i < 0)
                continue;
            ++shown[static_cast<size_t>(i)];
            if (Lum(screen.pixel(x, y)) < 8)
                ++black[static_cast<size_t>(i)];
        }
    for (size_t i = 0; i < windows.size(); ++i) {
        const WindowInfo& win = windows[i];
        if (HasBareStringId(win.name))
            faults.push_back("a window is titled \"" + win.name + "\"");
        // Windows with fewer than 400 pixels showing are not judged. The share is compared by
        // multiplying, without division: with 1000 pixels showing, 970 black ones are a fault and
        // 969 are not.
        if (shown[i] >= 400 && black[i] * 100 >= shown[i] * 97)
            faults.push_back("the window \"" + win.name + "\" shows a uniform black area (" +
                             std::to_string(black[i]) + " of " + std::to_string(shown[i]) + " pixels)");
    }
    return faults;
}

// Answers the dialogs that are not in `before`, one a round, for up to eight rounds, counting
// again each round because an answer can bring another window. An empty result means none is left;
// otherwise there is one message for each window still up.
std::vector<std::string> DesktopTest::AnswerNewWindows(const std::set<xcb_window_t>& before) {
    auto pending = [&] {
        std::vector<WindowInfo> out;
        for (const WindowInfo& w : desktop_->Windows())
            if (!before.count(w.id) && IsDialog(w))
                out.push_back(w);
        return out;
    };
    // A window whose bottom button opened another window (a settings button,
    // not Cancel) is answered by its keys the next time.
    std::set<xcb_window_t> clicked;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::vector<WindowInfo> open = pending();
        if (open.empty())
            return {};
        // The window on top is answered first.
        const WindowInfo& top = open.back();
        const xcb_window_t id = top.id;
        // Waits for this very window to leave the list of viewable windows, by id, so another
        // window with the same title does not confuse it. Hidden counts as gone.
        auto gone = [&] {
            return WaitUntil(
                [&] {
                    for (const WindowInfo& w : desktop_->Windows())
                        if (w.id == id)
                            return false;
                    return true;
                },
                2500);
        };
        // Its last button in the bottom row: Cancel, or the only OK.
        const std::vector<Rect> buttons = BottomButtons(desktop_->Capture(top.rect));
        // The insert succeeds once per id, so a window's button is clicked one time at most. When
        // no button is found the insert is not reached, and the next round looks for buttons
        // again.
        if (!buttons.empty() && clicked.insert(id).second) {
            // Orders buttons by row and then from left to right, so the maximum is the rightmost
            // in the lowest row. With buttons at (100, 10) and (200, 12) the tops differ by 2,
            // which counts as one row, and the second wins.
            const Rect last =
                *std::max_element(buttons.begin(), buttons.end(), [](const Rect& a, const Rect& b) {
                    return a.y + a.h / 2 < b.y - 4 || (std::abs(a.y - b.y) <= 4 && a.x < b.x);
                });
            // The buttons were found in the dialog's own picture, so the dialog's place is added
            // to get screen coordinates.
            desktop_->Click(top.rect.x + last.CentreX(), top.rect.y + last.CentreY());
            if (gone())
                continue;
        }
        // Escape comes before Return, so that a box which can be cancelled is cancelled rather
        // than accepted.
        desktop_->Key("Escape");
        if (gone())
            continue;
        desktop_->Key("Return");
        if (gone())
            continue;
    }
    std::vector<std::string> stuck;
    for (const WindowInfo& w : pending())
        stuck.push_back("the window \"" + w.name + "\" could not be answered by its buttons or keys");
    return stuck;
}

std::vector<std::string> DesktopTest::PaletteNames() {
    std::vector<std::string> names;
    for (const WindowInfo& w : desktop_->Windows())
        if (IsPalette(w))
            names.push_back(w.name);
    return names;
}

// Returns the buttons relative to the palette's top left; add palette->rect to click one.
// `palette` has to be non-null and is updated to where the window is now. The list is empty when
// the window does not come within 15 seconds, and can be shorter than `fewest` when the face is
// not painted in time, so callers check the size.
std::vector<Rect> DesktopTest::ButtonsOfPalette(const std::string& name, WindowInfo* palette, size_t fewest,
                                                QImage* picture, bool prefix) {
    if (!WaitUntil([&] { return desktop_->FindWindow(name, prefix, palette); }, 15000))
        return {};
    desktop_->Raise(palette->id);
    desktop_->Settle(1500);
    // A raised palette paints its face again when the program next runs its loop.
    std::vector<Rect> cells;
    WaitUntil(
        [&] {
            // Looked up again each time, so that the picture is cut where the palette is after
            // being raised.
            desktop_->FindWindow(name, prefix, palette);
            const QImage shot = desktop_->Capture(palette->rect);
            cells = PaletteCells(shot);
            // The caller gets the same picture the cells were read from, so the two fit together.
            if (picture != nullptr)
                *picture = shot;
            return cells.size() >= fewest;
        },
        5000);
    return cells;
}

// Drags the group's button at index `item` to (x, y) and returns the title of the palette that
// comes off, which the caller need not know beforehand. The result is empty when the button is not
// there or three drags bring nothing.
std::string DesktopTest::TearOffGroup(WindowInfo* group, size_t item, size_t fewest, int x, int y) {
    // Taken once, before the first drag, so a palette that comes late from one attempt still
    // counts as new in the next. It goes by titles: a palette whose title was already showing is
    // not noticed as new.
    const std::vector<std::string> before = PaletteNames();
    std::string torn;
    for (int attempt = 0; attempt < 3 && torn.empty(); ++attempt) {
        const std::vector<Rect> cells = ButtonsOfPalette(group->name, group, fewest);
        if (cells.size() <= item)
            return "";
        // The press is held until the screen is still, because the flyout has to be showing before
        // it can be dragged off.
        desktop_->HeldDrag(group->rect.x + cells[item].CentreX(), group->rect.y + cells[item].CentreY(), x,
                           y);
        WaitUntil(
            [&] {
                for (const std::string& name : PaletteNames())
                    if (std::find(before.begin(), before.end(), name) == before.end()) {
                        torn = name;
                        return true;
                    }
                return false;
            },
            8000);
        Park();
    }
    return torn;
}

// Reads the Tools buttons afresh for the second try, since the palette's place and its cells are
// needed again after a failed drag. A button index past the cells found ends it at once.
bool DesktopTest::TearOffToolsButton(size_t button, const std::string& name, int x, int y,
                                     WindowInfo* palette) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        WindowInfo tools;
        const std::vector<Rect> cells = ToolsButtons(&tools);
        if (cells.size() <= button)
            return false;
        if (DragOffPalette(name, tools.rect.x + cells[button].CentreX(),
                           tools.rect.y + cells[button].CentreY(), x, y, palette))
            return true;
    }
    return false;
}

bool DesktopTest::DragOffPalette(const std::string& name, int x0, int y0, int x1, int y1,
                                 WindowInfo* palette) {
    desktop_->HeldDrag(x0, y0, x1, y1);
    // The result is left unused; the look after the screen has settled decides, so a palette that
    // shows for a moment and goes again counts as a failure.
    WaitUntil([&] { return desktop_->FindWindow(name, false, palette); }, 8000);
    Park();
    desktop_->Settle(2000);
    if (desktop_->FindWindow(name, false, palette))
        return true;
    // Takes away a flyout the failed drag may have left open, so that a second try starts clean.
    desktop_->Key("Escape");
    desktop_->Settle(1000);
    return false;
}

// Drags off the first Tools button and drops it near the frame's lower left, 140 pixels in and 90
// up from the bottom. `select` is filled in by the wait that follows the drag.
void DesktopTest::TearOffSelectPalette(WindowInfo* select) {
    const WindowInfo frame = Frame();
    WindowInfo tools;
    const std::vector<Rect> cells = ToolsButtons(&tools);
    ASSERT_FALSE(cells.empty()) << "the Tools palette does not show";
    bool torn = false;
    for (int attempt = 0; attempt < 2 && !torn; ++attempt) {
        desktop_->HeldDrag(tools.rect.x + cells[0].CentreX(), tools.rect.y + cells[0].CentreY(),
                           frame.rect.x + 140, frame.rect.y + frame.rect.h - 90);
        torn = WaitUntil([&] { return desktop_->FindWindow("Select", false, select); }, 8000);
    }
    ASSERT_TRUE(torn) << "the Select palette did not come off the Tools palette";
    Park();
    desktop_->Settle(1500);
}

// Expects the Select palette to be off already, as TearOffSelectPalette leaves it, and clicks its
// second button. The place is looked up again after raising, because the click is worked out from
// it.
void DesktopTest::ChooseEyeDropper(WindowInfo* select) {
    desktop_->Raise(select->id);
    desktop_->Settle(1000);
    desktop_->FindWindow("Select", false, select);
    const std::vector<Rect> cells = PaletteCells(desktop_->Capture(select->rect));
    ASSERT_GE(cells.size(), 2u) << "the Select palette shows no eye dropper";
    desktop_->Click(select->rect.x + cells[1].CentreX(), select->rect.y + cells[1].CentreY());
    desktop_->Settle(1500);
}

// The usual way to get a picture for comparing: with the pointer always at the same resting place,
// two pictures do not differ by a highlight under it.
QImage DesktopTest::Still() {
    Park();
    return desktop_->Settle(2000);
}

// Works like ButtonsOfPalette for the Tools palette with at least two cells asked for. The cells
// are relative to the palette, and the list is empty when the palette does not show.
std::vector<Rect> DesktopTest::ToolsButtons(WindowInfo* palette) {
    // The palette shows some time after the frame on a busy machine.
    if (!WaitUntil([&] { return desktop_->FindWindow("Tools", false, palette); }, 15000))
        return {};
    desktop_->Raise(palette->id);
    desktop_->Settle(1500);
    std::vector<Rect> cells;
    WaitUntil(
        [&] {
            desktop_->FindWindow("Tools", false, palette);
            cells = PaletteCells(desktop_->Capture(palette->rect));
            return cells.size() >= 2;
        },
        5000);
    return cells;
}

// Clicks the centre, then a point `radius` to its right, and ends the tool with Escape. `tools`
// and `cells` are filled for the caller to use again; `settle` is the last wait in milliseconds,
// for drawings that take longer to come to rest.
void DesktopTest::DrawCircleFromTools(int cx, int cy, int radius, int settle, WindowInfo* tools,
                                      std::vector<Rect>* cells) {
    constexpr size_t kCircleButton = 3;
    *cells = ToolsButtons(tools);
    ASSERT_GT(cells->size(), kCircleButton) << "the Tools palette shows no Circle button";
    const Rect& circle = (*cells)[kCircleButton];
    desktop_->Click(tools->rect.x + circle.CentreX(), tools->rect.y + circle.CentreY());
    desktop_->Settle(1500);
    desktop_->Click(cx, cy);
    desktop_->Settle(700);
    // The pointer goes to the second point and rests before the click, so the tool has followed it
    // there when the click comes.
    desktop_->Move(cx + radius, cy);
    desktop_->Settle(500);
    desktop_->Click(cx + radius, cy);
    desktop_->Settle(700);
    desktop_->Key("Escape");
    desktop_->Settle(settle);
}

void DesktopTest::DrawLineFromTools(int cx, int y, WindowInfo* tools, std::vector<Rect>* cells) {
    constexpr size_t kLineButton = 1;
    WindowInfo ownTools;
    std::vector<Rect> ownCells;
    // Both outputs have to be given to be used. With one missing, the local pair stands in for
    // both, so the place and the cells stay together.
    if (!tools || !cells) {
        tools = &ownTools;
        cells = &ownCells;
    }
    // Cells passed in from an earlier call are reused without raising the palette or reading it
    // again. They are good as long as the palette has not moved since and `tools` belongs to them.
    if (cells->empty())
        *cells = ToolsButtons(tools);
    ASSERT_GT(cells->size(), kLineButton) << "the Tools palette shows no Line button";
    const Rect& line = (*cells)[kLineButton];
    desktop_->Click(tools->rect.x + line.CentreX(), tools->rect.y + line.CentreY());
    desktop_->Settle(1500);
    desktop_->Click(cx - 100, y);
    desktop_->Settle(700);
    desktop_->Click(cx + 100, y);
    desktop_->Settle(700);
    desktop_->Key("Escape");
    desktop_->Settle(700);
}

// Needs at least one cell, and `tools` as it was when the cells were read; neither is checked
// here.
void DesktopTest::ClickSelectButton(const WindowInfo& tools, const std::vector<Rect>& cells) {
    desktop_->Click(tools.rect.x + cells[0].CentreX(), tools.rect.y + cells[0].CentreY());
    desktop_->Settle(700);
}

// Chooses a row of the Window menu and waits for the palette `name` to show. `count` is the exact
// number of buttons waited for, but a different number is no failure here: the last cells read are
// handed over, and the caller compares them.
void DesktopTest::ShowPaletteFromWindowMenu(size_t row, const std::string& name, size_t count,
                                            WindowInfo* palette, std::vector<Rect>* buttons,
                                            QImage* picture) {
    const WindowInfo menu = OpenMenu(kWindowMenu);
    ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "the Window menu did not open";
    const std::vector<MenuRow> rows = RowsOf(menu);
    ASSERT_GT(rows.size(), row);
    desktop_->Click(rows[row].rect.x + 40, rows[row].rect.CentreY());
    Park();
    ASSERT_TRUE(WaitUntil([&] { return desktop_->FindWindow(name, false, palette); }, 8000))
        << "Window > " << name << " showed no " << name << " palette";
    desktop_->Raise(palette->id);
    desktop_->Settle(1500);
    QImage shot;
    WaitUntil(
        [&] {
            desktop_->FindWindow(name, false, palette);
            shot = desktop_->Capture(palette->rect);
            *buttons = PaletteCells(shot);
            return buttons->size() == count;
        },
        4000);
    if (picture != nullptr)
        *picture = shot;
}

// The title need just start with "Solids". `solids` then holds the full title, which later lookups
// by exact name need.
bool DesktopTest::ShowSolids(WindowInfo* solids) {
    return ShowGroupPalette(kSolidsRow, "Solids", true, solids);
}

// If the first click leaves no such palette showing, as when it takes away one that was up, the
// row is clicked a second time. The menu is opened anew for that, because choosing a row closes
// it.
bool DesktopTest::ShowGroupPalette(size_t row, const std::string& name, bool prefix, WindowInfo* palette) {
    for (int click = 0; click < 2; ++click) {
        const WindowInfo menu = OpenMenu(kWindowMenu);
        if (menu.id == XCB_WINDOW_NONE)
            return false;
        const std::vector<MenuRow> rows = RowsOf(menu);
        if (rows.size() <= row)
            return false;
        desktop_->Click(rows[row].rect.x + 40, rows[row].rect.CentreY());
        Park();
        desktop_->Settle(2000);
        if (WaitUntil([&] { return desktop_->FindWindow(name, prefix, palette); }, 5000))
            return true;
    }
    return desktop_->FindWindow(name, prefix, palette);
}

// The left half of a band 28 pixels high that starts 24 below the frame's top, under the menu bar:
// for a frame at (0, 0) and 1200 wide, (0, 24) with 600 by 28 pixels.
Rect DesktopTest::PromptStrip() {
    const WindowInfo frame = Frame();
    return {frame.rect.x, frame.rect.y + 24, frame.rect.w / 2, 28};
}

// Tells that a tool has started by the change of pixels in the prompt strip. `idle` has to be a
// picture of that same strip with no tool running, since whole images are compared. After three
// tries without a change it returns without failing, so callers check the tool's effect
// themselves.
void DesktopTest::PressUntilPrompt(const std::string& name, size_t button, size_t fewest, const QImage& idle,
                                   bool mayRun) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        WindowInfo palette;
        const std::vector<Rect> cells = ButtonsOfPalette(name, &palette, fewest);
        ASSERT_GT(cells.size(), button) << "the " << name << " palette shows too few buttons";
        Park();
        desktop_->Settle(1500);
        const Rect strip = PromptStrip();
        // Taken with the pointer parked and the screen still, so that a difference later comes
        // from the press.
        const QImage before = desktop_->Capture(strip);
        desktop_->Click(palette.rect.x + cells[button].CentreX(), palette.rect.y + cells[button].CentreY());
        Park();
        auto started = [&] {
            const QImage now = desktop_->Capture(strip);
            return now != before && now != idle;
        };
        // The comma lets the screen settle and then looks once more, so a text that shows briefly
        // while the button is pressed does not count as a prompt.
        if (WaitUntil(started, 4000) && (desktop_->Settle(1500), started()))
            return;
        // With mayRun the tool may have been running before the press. The strip then looks the
        // same as before, and it is enough that it does not look idle.
        if (mayRun && desktop_->Capture(strip) != idle)
            return;
    }
    // The tool the press starts may show the prompt that was there.
    desktop_->Settle(1500);
}

// Finds the palette's row by trial: it chooses each enabled Window menu row in turn until the
// palette shows. Rows above the right one are chosen too, so other palettes may appear or go on
// the way. The menu is opened again for each row, up to 40.
bool DesktopTest::ShowPaletteNamed(const std::string& name, WindowInfo* palette) {
    for (size_t row = 0; row < 40 && !desktop_->FindWindow(name, false, palette); ++row) {
        const WindowInfo menu = OpenMenu(kWindowMenu);
        const std::vector<MenuRow> rows = RowsOf(menu);
        if (row >= rows.size()) {
            CloseMenus();
            return false;
        }
        // A disabled row would do nothing when clicked and the menu would stay up, so the menu is
        // closed and the next row tried.
        if (!rows[row].enabled) {
            CloseMenus();
            continue;
        }
        desktop_->Click(rows[row].rect.x + 40, rows[row].rect.CentreY());
        Park();
        desktop_->Settle(2000);
    }
    return desktop_->FindWindow(name, false, palette);
}

void DesktopTest::DrawBlock(int x, int y) {
    constexpr size_t kBlockButton = 2;
    WindowInfo solids;
    ASSERT_TRUE(ShowSolids(&solids)) << "Window > Solids showed no Solids palette";
    // Tears the first group off the Solids palette to a place 250 right of and 150 above the
    // frame's centre. The flyout's title is not assumed but taken from the palette that appears.
    const std::string primitivesName =
        TearOffGroup(&solids, 0, 1, Frame().rect.CentreX() + 250, Frame().rect.CentreY() - 150);
    ASSERT_FALSE(primitivesName.empty()) << "the Primitives flyout did not come off as a palette";
    WindowInfo primitives;
    const std::vector<Rect> kinds = ButtonsOfPalette(primitivesName, &primitives);
    ASSERT_GE(kinds.size(), 9u);
    desktop_->Click(primitives.rect.x + kinds[kBlockButton].CentreX(),
                    primitives.rect.y + kinds[kBlockButton].CentreY());
    desktop_->Settle(1500);
    desktop_->Click(x, y);
    desktop_->Settle(700);
    // The second click sets the corner and the third, 30 pixels higher, the height. For (500, 400)
    // the three clicks are at (500, 400), (660, 300) and (660, 270).
    for (const int rise : {100, 130}) {
        desktop_->Move(x + 160, y - rise);
        desktop_->Settle(700);
        desktop_->Click(x + 160, y - rise);
        desktop_->Settle(rise == 100 ? 700 : 1000);
    }
    desktop_->Key("Escape");
}

// The share, from 0 to 1, of pixels in `r` that are light and nearly grey. With 0xC8 = 200 and
// 0x10 = 16, (250, 250, 240) counts, while (255, 255, 200) spreads by 55 and does not. `r` has to
// lie inside the picture and must not be empty, as its area is the divisor.
double DesktopTest::PaperShare(const QImage& screen, const Rect& r) {
    int paper = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            const QRgb p = screen.pixel(x, y);
            const int lo = std::min({qRed(p), qGreen(p), qBlue(p)});
            const int hi = std::max({qRed(p), qGreen(p), qBlue(p)});
            if (lo >= 0xC8 && hi - lo <= 0x10)
                ++paper;
        }
    return static_cast<double>(paper) / (r.w * r.h);
}

// True means the row was clicked, not that its effect has shown; the caller waits for that. The
// pointer stays where the row was. A missing or disabled row closes the menu again, so false
// leaves none open.
bool DesktopTest::ChooseMenuRow(size_t title, size_t row) {
    const WindowInfo menu = OpenMenu(title);
    if (menu.id == XCB_WINDOW_NONE)
        return false;
    const std::vector<MenuRow> rows = RowsOf(menu);
    if (rows.size() <= row || !rows[row].enabled) {
        CloseMenus();
        return false;
    }
    desktop_->Click(rows[row].rect.x + 40, rows[row].rect.CentreY());
    return true;
}

void DesktopTest::ShowShaded() {
    // After four view tools and three display modes.
    constexpr size_t kShadedButton = 7;
    WindowInfo viewTools;
    ASSERT_TRUE(ShowPaletteNamed("View Tools", &viewTools)) << "the View Tools palette cannot be shown";
    const std::vector<Rect> buttons = ButtonsOfPalette("View Tools", &viewTools, kShadedButton + 1);
    ASSERT_GT(buttons.size(), kShadedButton) << "the View Tools palette shows no Shaded button";
    desktop_->Click(viewTools.rect.x + buttons[kShadedButton].CentreX(),
                    viewTools.rect.y + buttons[kShadedButton].CentreY());
    desktop_->Settle(1500);
    // ShowPaletteNamed may have chosen other rows on its way to View Tools and taken the Tools
    // palette away, so it is brought back if it is not showing.
    WindowInfo tools;
    ASSERT_TRUE(ShowPaletteNamed("Tools", &tools)) << "the Tools palette cannot be shown";
}

void DesktopTest::ChooseExtrudeTool() {
    // The Solids palette's Profiles group: its first item shown is Extrude.
    constexpr size_t kProfilesGroup = 1;
    WindowInfo solids;
    ASSERT_TRUE(ShowSolids(&solids)) << "Window > Solids showed no Solids palette";
    // Looked up by the full title ShowSolids found, because this lookup matches the whole name and
    // not a prefix.
    const std::vector<Rect> groups = ButtonsOfPalette(solids.name, &solids, kProfilesGroup + 1);
    ASSERT_GT(groups.size(), kProfilesGroup) << "the Solids palette shows no Profiles button";
    desktop_->Click(solids.rect.x + groups[kProfilesGroup].CentreX(),
                    solids.rect.y + groups[kProfilesGroup].CentreY());
    desktop_->Settle(1500);
}

void DesktopTest::ExtrudeProfileAt(int pickX, int pickY, int restX, int restY, const std::string& length) {
    // A failed assertion in ChooseExtrudeTool returns from there alone. The wrapper stops here
    // too, before the clicks below go to whatever tool is active.
    ASSERT_NO_FATAL_FAILURE(ChooseExtrudeTool());
    // A length typed into the drawing window goes into the tool's length
    // field; Enter makes the extrusion of the picked profile.
    desktop_->Click(pickX, pickY);
    desktop_->Settle(1500);
    // The pointer rests away from the pick before the length is typed, at a place the caller
    // chooses over the drawing.
    desktop_->Move(restX, restY);
    desktop_->Settle(500);
    desktop_->Type(length);
    desktop_->Settle(500);
    desktop_->Key("Return");
    desktop_->Settle(1500);
    desktop_->Key("Escape");
    desktop_->Settle(700);
    desktop_->Key("Escape");
}

// `picture` has to be of the whole screen: the pixel found is clicked as a screen position.
// Nothing is clicked when no pixel within the rectangle passes the test.
bool DesktopTest::ClickFirstPixelWhere(const QImage& picture, const Rect& within, bool (*test)(QRgb)) {
    int x = -1, y = -1;
    if (!FirstPixelWhere(picture, within, test, &x, &y))
        return false;
    desktop_->Click(x, y);
    desktop_->Settle(1000);
    return true;
}

// An alternative to Park for when the pointer should rest inside the frame: 20 pixels in from its
// lower left corner.
QImage DesktopTest::ParkInFrame(const WindowInfo& frame) {
    desktop_->Move(frame.rect.x + 20, frame.rect.y + frame.rect.h - 20);
    return desktop_->Settle(1000);
}

// Moves first and waits `rest` milliseconds at most for the screen to be still, so that what the
// tool shows under the pointer is there before the click.
void DesktopTest::ClickAfterRest(int x, int y, int rest, int settle) {
    desktop_->Move(x, y);
    desktop_->Settle(rest);
    desktop_->Click(x, y);
    desktop_->Settle(settle);
}

// The top 100 pixels of the frame's left half, cut short where the palette begins if it reaches
// in. For a frame at x 0 and 1200 wide, a palette at x 400 in the band leaves 400 pixels and one
// at x 700 leaves the full 600. A repaint of the palette is thus not taken for the tool's bar.
Rect DesktopTest::ToolBarArea(const WindowInfo& frame, const WindowInfo& palette) {
    const Rect band{frame.rect.x, frame.rect.y, frame.rect.w / 2, 100};
    const bool inBand = !band.Intersected(palette.rect).Empty();
    return Rect{band.x, band.y, inBand ? std::min(band.w, palette.rect.x - frame.rect.x) : band.w, band.h};
}

// Starts the Section tool and makes three clicks at the height y: the view at pickX, the cut at
// cutX and the new view's place at placeX. `before` has to be a picture of the whole screen from
// before the press, as the bar is found by comparing with it.
void DesktopTest::CutVerticalSection(const WindowInfo& frame, const WindowInfo& palette,
                                     const std::vector<Rect>& cells, const QImage& before, int pickX,
                                     int cutX, int placeX, int y) {
    ASSERT_GT(cells.size(), kSectionButton);
    // The tool's bar (the three cutting-line pictures and the label) shows under the menus.
    const Rect bar = ToolBarArea(frame, palette);
    desktop_->Click(palette.rect.x + cells[kSectionButton].CentreX(),
                    palette.rect.y + cells[kSectionButton].CentreY());
    EXPECT_TRUE(WaitUntil([&] { return DifferingPixels(before, desktop_->Capture(), bar) > 0; }, 8000))
        << "the Section button showed no bar";
    desktop_->Settle(1500);
    // Taken once the tool has started, so that windows opened by the clicks stand out from those
    // already there.
    const std::set<xcb_window_t> ids = WindowIds();
    ClickAfterRest(pickX, y, 300, 1500);
    EXPECT_TRUE(WindowIds() == ids) << "the click on the view opened a window";
    ClickAfterRest(cutX, y, 300, 1500);
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << "the cutting line was refused: " << stuck;
    // Stops halfway to the last point, so the tool sees the pointer travel: from 600 to 800 it
    // pauses at 700.
    desktop_->Move((cutX + placeX) / 2, y);
    desktop_->Settle(300);
    ClickAfterRest(placeX, y, 800, 2500);
    desktop_->Key("Escape");
}

// The close box belongs to the window manager's frame, outside window.rect, so it is looked for
// above the top right corner. For a window at (300, 200) and 400 wide, the area searched starts at
// (680, 182) and is 19 by 16; the middle of the dark pixels there is clicked.
void DesktopTest::ClickCloseBox(const WindowInfo& window) {
    const QImage top = desktop_->Capture();
    const Rect box = InkBox(top, Rect{window.rect.x + window.rect.w - 20, window.rect.y - 18, 19, 16},
                            [](QRgb p) { return qGray(p) < 160; });
    ASSERT_FALSE(box.Empty()) << "no close box above the window's right end";
    desktop_->Click(box.CentreX(), box.CentreY());
}

void DesktopTest::OpenEditObject(WindowInfo* window) {
    const WindowInfo menu = OpenMenu(kWindowMenu);
    ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "the Window menu did not open";
    const std::vector<MenuRow> rows = RowsOf(menu);
    ASSERT_GT(rows.size(), kEditObjectRow);
    desktop_->Click(rows[kEditObjectRow].rect.x + 40, rows[kEditObjectRow].rect.CentreY());
    ASSERT_TRUE(WaitUntil([&] { return desktop_->FindWindow("Edit Object", false, window); }, 10000))
        << "the row opened no window";
    desktop_->Settle(1500);
}

// Saves under the suite's artefacts folder, making it when needed. A second picture of the same
// name replaces the first, so callers number or prefix theirs.
void DesktopTest::KeepPicture(const QImage& picture, const std::string& name) {
    const std::string folder = std::string(TORVEX_DESKTOP_ARTEFACTS);
    std::filesystem::create_directories(folder);
    picture.save(QString::fromStdString(folder + "/" + name), "PNG");
}

bool DesktopTest::OpenPreferences(WindowInfo* dialog) {
    constexpr size_t kFileMenu = 0, kPreferencesRow = 10;
    const WindowInfo menu = OpenMenu(kFileMenu);
    if (menu.id == XCB_WINDOW_NONE)
        return false;
    const std::vector<MenuRow> rows = RowsOf(menu);
    if (rows.size() <= kPreferencesRow)
        return false;
    const std::set<xcb_window_t> before = WindowIds();
    desktop_->Click(rows[kPreferencesRow].rect.x + 40, rows[kPreferencesRow].rect.CentreY());
    if (!WaitForDialog(before, dialog))
        return false;
    desktop_->Settle(1500);
    return true;
}

// Clicks the File menu's last row. A program still running after 20 seconds is taken to be asking
// something: the windows that came since are answered, and it gets 10 more seconds.
bool DesktopTest::QuitFromTheFileMenu() {
    const std::set<xcb_window_t> ids = WindowIds();
    const WindowInfo menu = OpenMenu(0);
    if (menu.id == XCB_WINDOW_NONE)
        return false;
    const std::vector<MenuRow> rows = RowsOf(menu);
    if (rows.empty())
        return false;
    desktop_->Click(rows.back().rect.x + 40, rows.back().rect.CentreY());
    // WaitExit's -1 stands for a program that has not ended in the time given.
    if (program_->WaitExit(20000) != -1)
        return true;
    AnswerNewWindows(ids);
    return program_->WaitExit(10000) != -1;
}

// `before` has to be taken before the action that opens the dialog, or the dialog counts as old.
// `box` is written on success alone. Of several new dialogs the lowest in the stack is returned.
bool DesktopTest::WaitForDialog(const std::set<xcb_window_t>& before, WindowInfo* box, int ms) {
    return WaitUntil(
        [&] {
            for (const WindowInfo& w : desktop_->Windows())
                if (!before.count(w.id) && IsDialog(w)) {
                    *box = w;
                    return true;
                }
            return false;
        },
        ms);
}

// Typed keys go to the window with the focus, and a window can be on the screen before it has it.
// The idle wait after that lets the program take in the focus before the first key.
bool DesktopTest::WaitForKeys(const WindowInfo& window, int ms) {
    if (!WaitUntil([&] { return desktop_->HasFocus(window.id); }, ms))
        return false;
    desktop_->WaitIdle();
    return true;
}

bool DesktopTest::DialogOpens(const std::function<void()>& act, WindowInfo* dialog) {
    const std::set<xcb_window_t> before = WindowIds();
    act();
    if (!WaitForDialog(before, dialog))
        return false;
    desktop_->Settle(800);
    return true;
}

// Goes by the title and not the id: while another window of the same title is up, the dialog
// counts as open.
bool DesktopTest::DialogCloses(const WindowInfo& dialog, int ms) {
    return WaitUntil([&] { return !desktop_->FindWindow(dialog.name, false, nullptr); }, ms);
}

bool DesktopTest::WaitForChooser(WindowInfo* chooser, int ms, const std::string& title) {
    if (!WaitUntil([&] { return desktop_->FindWindow(title, false, chooser); }, ms))
        return false;
    desktop_->Settle(800);
    return true;
}

// Finds lines of text as bands of scan lines with a dark pixel in the left half, skipping the
// first 4 columns. Each pair is a band's first and last scan line, counted from the picture's top.
std::vector<std::pair<int, int>> DesktopTest::ChooserRows(const QImage& list) {
    std::vector<std::pair<int, int>> rows;
    for (int y = 0; y < list.height(); ++y) {
        bool text = false;
        for (int x = 4; x < list.width() / 2 && !text; ++x)
            text = qGray(list.pixel(x, y)) < 90;
        // A single blank scan line does not split a band. After a last dark line at 20, text at 22
        // joins it, while text at 23, after two blank lines, starts a new one.
        if (text && (rows.empty() || rows.back().second < y - 2))
            rows.push_back({y, y});
        else if (text)
            rows.back().second = y;
    }
    // An underscore's line under a name is no row of its own.
    std::erase_if(rows, [](const std::pair<int, int>& band) { return band.second - band.first < 3; });
    return rows;
}

// The row is counted from the chooser's top, so it has to come from a picture that starts there.
// The pointer rests on the row before the click, and success means that the chooser has gone.
bool DesktopTest::ChooseRow(WindowInfo chooser, const std::pair<int, int>& row) {
    const int y = chooser.rect.y + (row.first + row.second) / 2;
    desktop_->Move(chooser.rect.x + 30, y);
    desktop_->Settle(600);
    desktop_->Click(chooser.rect.x + 30, y);
    desktop_->Settle(1500);
    return WaitUntil([&] { return !desktop_->FindWindow(chooser.name, false, &chooser); }, 5000);
}

namespace {

// The first letters of the Import and Export dialog's formats row that
// takes files of the path's extension; empty for none known.
std::string FormatRowPrefix(const std::string& path) {
    static const std::map<std::string, std::string> rows = {
        {"tx", "*.TX"},    {"dxf", "*.DXF"},   {"dwg", "*.DWG"},  {"fac", "*.FAC"}, {"igs", "*.IGS"},
        {"iges", "*.IGS"}, {"stp", "*.STP"},   {"step", "*.STP"}, {"sat", "*.SAT"}, {"stl", "*.STL"},
        {"3ds", "*.3DS"},  {"ccad", "*.CCAD"}, {"trk", "*.TRK"},  {"tk6", "*.TRK"}, {"model", "*.EXP"},
        {"pdf", "*.PDF"},  {"eps", "*.EPS"},   {"cgm", "*.CGM"},  {"wrl", "*.WRL"}, {"ai", "*.AI"},
        {"qm", "*.QM"},    {"txt", "*.TXT"},   {"raw", "*.RAW"},  {"w3d", "*.W3D"}, {"png", "Raster"},
        {"bmp", "Raster"}, {"jpg", "Raster"},
    };
    std::string extension = std::filesystem::path(path).extension().string();
    // The path's extension comes with its dot, which the table leaves out. "Part.STEP" becomes
    // "STEP", then "step", and finds "*.STP".
    if (!extension.empty())
        extension.erase(0, 1);
    // std::tolower takes values of unsigned char; a plain char above 127 can be negative, hence
    // the cast.
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto found = rows.find(extension);
    return found != rows.end() ? found->second : std::string();
}

}  // namespace

// Opens a file box from a File menu row and leaves it in `picker` with the keys. Import and Export
// show a formats dialog first: the format for forFile's extension is chosen there, beforeOk runs
// while it is up, and Return leads on to the picker. For an extension with no format known the
// dialog's own choice stays.
bool DesktopTest::ChooseFileRow(size_t row, WindowInfo* picker, const std::string& forFile,
                                const std::function<void(const WindowInfo&)>& beforeOk) {
    constexpr size_t kFileTitle = 0, kImportRow = 6, kExportRow = 7;
    // The Import and Export dialog in dialog units: its size and a place in
    // its formats list.
    constexpr double kUnitsWide = 449, kUnitsHigh = 265;
    constexpr double kListX = 60, kListY = 60;
    std::set<xcb_window_t> before = WindowIds();
    const WindowInfo menu = OpenMenu(kFileTitle);
    const std::vector<MenuRow> rows = RowsOf(menu);
    if (rows.size() <= row || !rows[row].enabled) {
        CloseMenus();
        return false;
    }
    desktop_->Click(rows[row].rect.x + 40, rows[row].rect.CentreY());
    if (!WaitForDialog(before, picker) || !WaitForKeys(*picker))
        return false;
    desktop_->Settle(2000);
    if (row != kImportRow && row != kExportRow)
        return true;
    // A copy, because `picker` is overwritten once the file picker opens, while the clicks and
    // beforeOk still need the formats dialog.
    const WindowInfo dialog = *picker;
    const Rect& r = dialog.rect;
    // Scales dialog units to the size the dialog has on the screen: 898 pixels wide, x 60 becomes
    // 60 * 898 / 449 = 120.
    auto at = [&](double x, double y) {
        desktop_->Click(r.x + static_cast<int>(x * r.w / kUnitsWide),
                        r.y + static_cast<int>(y * r.h / kUnitsHigh));
    };
    const std::string prefix = FormatRowPrefix(forFile);
    if (!prefix.empty()) {
        // The click gives the formats list the keys, so that the letters typed next pick a row in
        // it.
        at(kListX, kListY);
        desktop_->Settle(800);
        desktop_->Type(prefix);
        desktop_->Settle(800);
    }
    KeepPicture(desktop_->Capture(r), row == kImportRow ? "impexp-import-row.png" : "impexp-export-row.png");
    if (beforeOk)
        beforeOk(dialog);
    // OK by Return, the dialog's default button: a click would leave the
    // pointer above the drawing once the dialog is hidden.
    before = WindowIds();
    desktop_->Key("Return");
    // The snapshot was taken again with the formats dialog up. Against the earlier one that dialog
    // would itself count as new and be returned as the picker.
    if (!WaitForDialog(before, picker) || !WaitForKeys(*picker))
        return false;
    desktop_->Settle(2000);
    // The picker's name field takes what is typed next, as when the picker
    // opens straight from the menu.
    desktop_->Click(picker->rect.x + picker->rect.w / 2, picker->rect.y + picker->rect.h - 54);
    desktop_->Settle(500);
    return true;
}

// Chooses the file type, then types the path and accepts. Places are counted from the picker's
// bottom edge, so they hold for any height. `chooseType` sends its keys while the type list is
// open; the Return after it closes the list, not the picker.
void DesktopTest::ChooseTypeAndName(const WindowInfo& picker, const std::function<void()>& chooseType,
                                    const std::string& path, const std::string& picture) {
    // The list of types along the picker's bottom, the name field above it.
    const Rect& p = picker.rect;
    desktop_->Click(p.x + p.w / 2, p.y + p.h - 24);
    desktop_->Settle(1000);
    chooseType();
    desktop_->Key("Return");
    desktop_->Settle(1000);
    KeepPicture(desktop_->Capture(picker.rect), picture);
    desktop_->Click(p.x + p.w / 2, p.y + p.h - 54);
    // Selects what the name field already holds, so that the path replaces it instead of being
    // added to it.
    desktop_->Key("ctrl+a");
    desktop_->Type(path);
    desktop_->Key("Return");
}

// Picks the type by pressing Down `typeDowns` times from the entry selected at the start; 0 keeps
// that entry.
void DesktopTest::ChooseTypeAndName(const WindowInfo& picker, int typeDowns, const std::string& path,
                                    const std::string& picture) {
    ChooseTypeAndName(
        picker,
        [&] {
            for (int i = 0; i < typeDowns; ++i)
                desktop_->Key("Down");
        },
        path, picture);
}

bool DesktopTest::ExportThroughPicker(int typeDowns, const std::string& path, const std::string& picture) {
    return ExportThroughPicker(
        [&](const WindowInfo& picker) { ChooseTypeAndName(picker, typeDowns, path, picture); }, path);
}

// Picks the type by typing the start of its entry, which does not depend on where the entry stands
// in the list.
bool DesktopTest::ExportThroughPicker(const std::string& typeTyped, const std::string& path,
                                      const std::string& picture) {
    return ExportThroughPicker(
        [&](const WindowInfo& picker) {
            ChooseTypeAndName(
                picker, [&] { desktop_->Type(typeTyped); }, path, picture);
        },
        path);
}

// Success is the file being there, so the path must not exist beforehand. A reader that needs the
// whole content waits for its end itself, as WrittenPdfPages does.
bool DesktopTest::ExportThroughPicker(const std::function<void(const WindowInfo&)>& choose,
                                      const std::string& path) {
    constexpr size_t kExportRow = 7;
    WindowInfo picker;
    if (!ChooseFileRow(kExportRow, &picker, path))
        return false;
    choose(picker);
    return WaitUntil([&] { return std::filesystem::exists(path); }, kFileWaitMs);
}

bool DesktopTest::AnswerMeshParameters(QImage* countBefore, QImage* countAfter) {
    // The dialog's client layout: Preview, the polygon count and OK.
    constexpr int kPreviewX = 46, kPreviewY = 147, kOkX = 334, kOkY = 18;
    // Counted from the dialog's top left; the dialog's place on the screen is added below.
    const Rect kCount{192, 141, 54, 13};
    WindowInfo dialog;
    if (!WaitUntil([&] { return desktop_->FindWindow("Mesh Parameters", false, &dialog); }, 15000))
        return false;
    desktop_->Settle(1500);
    const Rect& r = dialog.rect;
    const Rect count{r.x + kCount.x, r.y + kCount.y, kCount.w, kCount.h};
    // Preview is pressed only when both pictures are wanted; otherwise the dialog is simply
    // accepted. The count is compared as pixels, so a preview that leaves the number the same
    // waits the full 15 seconds before going on.
    if (countBefore != nullptr && countAfter != nullptr) {
        *countBefore = desktop_->Capture(count);
        desktop_->Click(r.x + kPreviewX, r.y + kPreviewY);
        WaitUntil([&] { return desktop_->Capture(count) != *countBefore; }, 15000);
        desktop_->Settle(1000);
        *countAfter = desktop_->Capture(count);
        KeepPicture(desktop_->Capture(r), "mesh-parameters-preview.png");
    }
    desktop_->Click(r.x + kOkX, r.y + kOkY);
    return WaitUntil([&] { return !desktop_->FindWindow("Mesh Parameters", false, nullptr); }, 8000);
}

// Counts the words that open a facet; "endfacet" does not match, so each facet counts once. A file
// that cannot be read gives 0.
size_t DesktopTest::AsciiStlFacets(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    size_t facets = 0;
    for (size_t at = text.find("facet normal"); at != std::string::npos;
         at = text.find("facet normal", at + 1))
        ++facets;
    return facets;
}

// Closes the current drawing, makes a new one, and imports the file into it with a picture before
// and after. False means the picker could not be reached; `empty` is set by then, `imported` is
// not. With `boxes` given, up to three boxes that follow are noted by title and accepted with
// Return.
bool DesktopTest::ImportIntoNewDrawing(const std::string& path, const std::string& name, QImage* empty,
                                       QImage* imported, std::vector<std::string>* boxes,
                                       std::vector<QImage>* boxPictures) {
    constexpr size_t kImportRow = 6;
    // Taken before the old drawing closes and used to the end, so the windows of each step count
    // as new.
    const std::set<xcb_window_t> ids = WindowIds();
    desktop_->Key("ctrl+F4");
    desktop_->Settle(2000);
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck << " when the drawing's window closed";
    desktop_->Key("ctrl+n");
    desktop_->Settle(3000);
    *empty = Still();
    KeepPicture(*empty, name + "-new.png");
    WindowInfo picker;
    if (!ChooseFileRow(kImportRow, &picker, path))
        return false;
    // Typed straight away, because ChooseFileRow has left the keys in the picker's name field.
    desktop_->Type(path);
    desktop_->Key("Return");
    desktop_->Settle(4000);
    WindowInfo box;
    // Stops once 4 seconds pass without a new box. With `boxes` null nothing is accepted here, and
    // what comes up is left to AnswerNewWindows below.
    for (int n = 0; boxes != nullptr && n < 3 && WaitForDialog(ids, &box, 4000); ++n) {
        KeepPicture(desktop_->Capture(), name + "-box-" + std::to_string(n) + ".png");
        boxes->push_back(box.name);
        if (boxPictures != nullptr)
            boxPictures->push_back(desktop_->Capture(box.rect));
        desktop_->Key("Return");
        desktop_->Settle(2000);
    }
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck << " after the import";
    *imported = Still();
    KeepPicture(*imported, name + "-imported.png");
    return true;
}

// Returns the number of page objects, or -1 when the file is not finished within 15 seconds or
// does not start as a PDF.
int DesktopTest::WrittenPdfPages(const std::string& path) {
    std::string bytes;
    const auto complete = [&] {
        // The whole file is read again on each try, as it may still be growing; the end marker
        // shows that the writer got to the end.
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return bytes.find("%%EOF") != std::string::npos;
    };
    if (!WaitUntil(complete, 15000) || bytes.rfind("%PDF-", 0) != 0)
        return -1;
    // Page objects, with or without a blank between the key and the name.
    int pages = 0;
    // "/Type /Pages" names a node of the page tree, not a page, so a match followed by "s" is left
    // out. At the very end of the data the comparison is with nothing and the match counts.
    for (const std::string key : {"/Type /Page", "/Type/Page"})
        for (size_t at = bytes.find(key); at != std::string::npos; at = bytes.find(key, at + 1))
            pages += bytes.compare(at + key.size(), 1, "s") != 0 ? 1 : 0;
    return pages;
}

// Needs red, green and blue all below 40, so dark but strongly coloured lines are not counted as
// ink.
int DesktopTest::DrawingInkPixels(const QImage& screen) {
    return DrawingPixels(screen, [](QRgb p) { return qRed(p) < 40 && qGreen(p) < 40 && qBlue(p) < 40; });
}

// Leaves out the frame's margins, 80 pixels at the top, 60 at the bottom and left and 30 at the
// right, so that menus and bars do not count. `screen` has to be of the whole screen, with the
// frame where it is now.
int DesktopTest::DrawingPixels(const QImage& screen, bool (*test)(QRgb)) {
    const Rect r = Frame().rect;
    int n = 0;
    for (int y = r.y + 80; y < r.y + r.h - 60; ++y)
        for (int x = r.x + 60; x < r.x + r.w - 30; ++x)
            n += test(screen.pixel(x, y)) ? 1 : 0;
    return n;
}

// Writes a document with the suite's writer, starts the program, opens the document and sends
// ctrl+f. `before` gets the windows from just before the opening, so the caller can tell the boxes
// it brought from the rest.
void DesktopTest::StartWithWrittenScene(const std::string& scene, const std::string& file,
                                        std::set<xcb_window_t>* before) {
    const std::string path = Scratch() + "/" + file;
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, scene, path))
        << "the suite's writer made no document";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const std::set<xcb_window_t> ids = WindowIds();
    if (before != nullptr)
        *before = ids;
    ASSERT_TRUE(OpenByCtrlO(path, ids)) << "Ctrl+O showed no box";
    desktop_->Key("ctrl+f");
    desktop_->Settle(2000);
}

void DesktopTest::OpenAndFit(const std::string& path) {
    const std::set<xcb_window_t> ids = WindowIds();
    ASSERT_TRUE(OpenByCtrlO(path, ids)) << "Ctrl+O showed no box";
    // Boxes left by the opening are answered first, or they would take the ctrl+f meant for the
    // drawing.
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck;
    desktop_->Key("ctrl+f");
    desktop_->Settle(2000);
}

// Types the path into the box that ctrl+O opens and accepts one question that may follow. Further
// boxes are left to the caller, who has the same `before` to find them with. True says that the
// box came, not that the document loaded.
bool DesktopTest::OpenByCtrlO(const std::string& path, const std::set<xcb_window_t>& before) {
    desktop_->Key("ctrl+o");
    WindowInfo box;
    if (!WaitForDialog(before, &box) || !WaitForKeys(box))
        return false;
    desktop_->Type(path);
    desktop_->Key("Return");
    desktop_->Settle(2000);
    WindowInfo question;
    if (WaitForDialog(before, &question))
        desktop_->Key("Return");
    desktop_->Settle(3000);
    return true;
}

// Like OpenByCtrlO, but keeps the title and a picture of up to three boxes that follow, accepting
// each with Return. Any beyond those are answered by AnswerNewWindows, and one that stays is a
// failure.
bool DesktopTest::OpenTakingBoxes(const std::string& path, const std::string& picture,
                                  std::vector<std::string>* titles) {
    const std::set<xcb_window_t> ids = WindowIds();
    desktop_->Key("ctrl+o");
    WindowInfo box;
    if (!WaitForDialog(ids, &box) || !WaitForKeys(box))
        return false;
    desktop_->Type(path);
    desktop_->Key("Return");
    desktop_->Settle(3000);
    WindowInfo next;
    for (int n = 0; n < 3 && WaitForDialog(ids, &next, 4000); ++n) {
        KeepPicture(desktop_->Capture(), picture + "-" + std::to_string(n) + ".png");
        titles->push_back(next.name);
        desktop_->Key("Return");
        desktop_->Settle(2000);
    }
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck;
    return true;
}

// Runs the writer as a process of its own with home, settings and cache folders under the scratch
// folder, so it leaves nothing in the tested program's home. The offscreen platform lets it work
// without a window.
bool DesktopTest::RunDocumentWriter(const std::string& writer, const std::string& scene,
                                    const std::string& path) {
    std::vector<std::string> env = BaseEnvironment();
    const std::string folder = Scratch() + "/writer";
    std::filesystem::create_directories(folder);
    env.push_back("HOME=" + folder);
    env.push_back("XDG_CONFIG_HOME=" + folder + "/config");
    env.push_back("XDG_DATA_HOME=" + folder + "/data");
    env.push_back("XDG_CACHE_HOME=" + folder + "/cache");
    env.push_back("TORVEX_DATA_DIR=" TORVEX_SOURCE_DATA_DIR);
    env.push_back("QT_QPA_PLATFORM=offscreen");
    pid_t pid = Spawn({writer, scene, path}, env, false, folder + "/output.txt");
    if (pid <= 0)
        return false;
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the writer runs and its pid once it has ended, so each
    // poll returns at once. One that runs longer than 60 seconds is stopped and counts as failed.
    if (!WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 60000)) {
        Stop(pid);
        return false;
    }
    // The exit status has a meaning only after a normal exit, so that is tested first. The file
    // has to be there as well, even after a status of 0.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && std::filesystem::exists(path);
}

// Reports its own failures, each saying which step went wrong, besides returning false. The path
// must not exist beforehand: the file's appearance is what tells that the save is done.
bool DesktopTest::SaveAs(const std::string& path) {
    // The File menu's fifth row.
    constexpr size_t kFileMenu = 0, kSaveAsRow = 4;
    const std::set<xcb_window_t> before = WindowIds();
    const WindowInfo menu = OpenMenu(kFileMenu);
    const std::vector<MenuRow> rows = RowsOf(menu);
    if (rows.size() <= kSaveAsRow) {
        ADD_FAILURE() << "Save As: the File menu showed " << rows.size() << " rows (" << Titles().size()
                      << " titles on the bar; the screen is in save-as-no-menu.png)";
        KeepPicture(desktop_->Capture(), "save-as-no-menu.png");
        CloseMenus();
        return false;
    }
    desktop_->Click(rows[kSaveAsRow].rect.x + 40, rows[kSaveAsRow].rect.CentreY());
    // The path is typed once the box has the keys: typed before the window
    // manager gave it the focus, it would go to the drawing.
    WindowInfo box;
    if (!WaitForDialog(before, &box)) {
        ADD_FAILURE() << "Save As: no box came";
        return false;
    }
    if (!WaitForKeys(box)) {
        ADD_FAILURE() << "Save As: the box \"" << box.name << "\" never took the keys";
        return false;
    }
    desktop_->Type(path);
    desktop_->Key("Return");
    // The save writes beside the file and renames it: once the path is there
    // the document is whole.
    const bool saved = WaitUntil([&] { return std::filesystem::exists(path); }, kFileWaitMs);
    if (!saved)
        ADD_FAILURE() << "Save As: " << path << " was not written";
    desktop_->Settle(2000);
    return saved;
}

// Takes the source's Render.ini, replaces the first occurrence of each `from` in the order given,
// and writes the result to the test's own home. A text that is not found stops it before anything
// is written. Later changes see the result of earlier ones.
void DesktopTest::UserRenderSettings(const std::vector<std::pair<std::string, std::string>>& changes) {
    std::ifstream in(TORVEX_SOURCE_DATA_DIR "/Environ/Render.ini");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const auto& [from, to] : changes) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    // Written under both the config and the data folder, replacing what is there, so the settings
    // are the same wherever of the two they are read.
    for (const char* root : {"/config/torvex/Environ", "/data/torvex/Environ"}) {
        const std::string folder = home_.path().string() + root;
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/Render.ini") << text;
    }
}

// `text` becomes the whole preferences file in both folders; nothing is merged with an earlier
// one.
void DesktopTest::UserPreferences(const std::string& text) {
    for (const char* root : {"/config/torvex/Environ", "/data/torvex/Environ"}) {
        const std::string folder = home_.path().string() + root;
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/txPrefs.ini") << text;
    }
}

// Clicks a row that may lie in a submenu: title 0, through {3} and row 2 open the first menu, then
// its fourth row's submenu, and click the third row there. Unlike ChooseMenuRow it parks the
// pointer afterwards.
bool DesktopTest::ChooseRow(size_t title, const std::vector<size_t>& through, size_t row) {
    const WindowInfo menu = OpenMenu(title, through);
    if (menu.id == XCB_WINDOW_NONE)
        return false;
    const std::vector<MenuRow> rows = RowsOf(menu);
    if (rows.size() <= row || !rows[row].enabled) {
        CloseMenus();
        return false;
    }
    desktop_->Click(rows[row].rect.x + 40, rows[row].rect.CentreY());
    Park();
    return true;
}

}  // namespace torvex::desktop
