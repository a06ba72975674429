// Every menu of the frame's menu bar opened by a click on its title, and
// every enabled row (sub-menus followed) clicked as a user clicks it: each
// row opens a window, changes what the screen shows, or changes its own
// check mark; each window it opens is painted and answered by its buttons;
// no window turns black or carries a bare string id as its title; and the
// program's logs name no string id without text nor a command that is not
// there. One test per title (per row of the Pen menu), so the menus are
// swept side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <sstream>
#include <thread>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

// The titles of the menu bar with a drawing open: File, Edit, Layout, View,
// Work Plane, Pen, Text, Dimension, Information, Window, Render, Movie, Help.
constexpr size_t kTitleCount = 13;

// Rows whose effect a user cannot see on the start-up drawing (empty, one
// window, nothing selected, the default pen), by the row's place: the title,
// then the rows followed into sub-menus ("5/0/" takes every row of that
// sub-menu). Any other row that shows nothing fails the sweep.
struct QuietRow {
    const char* place;
    const char* why;
};
constexpr QuietRow kQuietRows[] = {
    {"1/0", "Can't Undo: the row says there is nothing to undo"},
    {"1/1", "Can't Redo: the row says there is nothing to redo"},
    {"1/2", "Cut: the start-up drawing has nothing selected to cut"},
    {"1/3", "Copy: the start-up drawing has nothing selected to copy"},
    {"1/6", "Select All: the start-up drawing holds nothing to select"},
    {"1/7", "Select Connected: nothing is selected to walk from"},
    {"2/2", "Previous Layer: the first layer has none before it"},
    {"2/8", "Drawing Sheet: nothing is selected; the status line asks for a selection"},
    {"3/0", "Redraw: draws the same picture again"},
    {"3/12", "Turn Around: the empty grid looks the same from behind"},
    {"3/22", "Zoom to Start Scale: the start-up view is at the start scale"},
    {"3/25", "Fit Selection: nothing is selected"},
    {"4/0", "World Plane: the world plane is the work plane at start-up"},
    {"4/4", "Align with View: the start-up view looks down on the top plane, the work plane already"},
    {"4/18",
     "Turn About Y Axis: after the turn about X the top view sees the plane edge-on, and an edge-on "
     "plane shows the view's own axes"},
    {"4/19", "Turn About Normal: the plane is still seen edge-on, showing the view's own axes"},
    {"5/0/", "Pen Styles: sets the style of what is drawn next"},
    {"5/1/", "Color: the current colour chosen again, or the colour of what is drawn next"},
    {"5/2/", "Weight: the current weight chosen again, or the weight of what is drawn next"},
    {"5/3/", "Pattern: the current pattern chosen again, or the pattern of what is drawn next"},
    {"5/8/", "Fill Pattern: the current fill chosen again, or the fill of what is drawn next"},
    {"5/9/", "Fill Color: the current fill colour chosen again, or that of what is drawn next"},
    {"6/0/", "Font: makes the chosen font the font of the texts made next"},
    {"6/2/0", "Style > Plain: the texts made next are plain already, and Plain stays checked"},
    // The Dimension menu's value rows with nothing selected set the defaults
    // of the dimensions made next (each writes its preference at once).
    {"7/1/", "Linear precision: the current precision chosen again, or that of dimensions made next"},
    {"7/2/", "Tolerance precision: the current one chosen again, or that of dimensions made next"},
    {"7/3/", "Angular precision: the current one chosen again, or that of dimensions made next"},
    {"7/4/", "Text placement: the current placement chosen again, or that of dimensions made next"},
    {"7/5/", "Font: makes the chosen font the font of the dimensions made next"},
    {"7/6/", "Text size: the current size chosen again, or that of dimensions made next"},
    {"7/7/", "Text style: the style of the dimensions made next"},
    {"7/8/", "Standard: the current standard chosen again, or that of dimensions made next"},
    {"7/9/", "Color: the current colour chosen again, or the colour of dimensions made next"},
    {"7/10/", "Weight: the current weight chosen again, or the weight of dimensions made next"},
    {"7/11/0", "Dimension layer: the row names the dimension layer, which stays checked"},
    {"7/12/", "Arrowheads: the current style chosen again, or that of dimensions made next"},
    {"7/14/", "Extension lines: whether the dimensions made next draw them"},
    {"9/23", "Tile Vertically: one drawing window fills the area either way"},
    {"9/24", "Tile Horizontally: one drawing window fills the area either way"},
    // The Render menu's mode rows render the start-up drawing, an empty
    // grid: the render of no entities is the paper again (the render tests
    // render a block in each).
    {"10/0", "Preview render: the empty start-up drawing renders as its paper"},
    {"10/1", "Preview render with shadows: the empty drawing renders as its paper"},
    {"10/2", "Ray-traced render: the empty drawing renders as its paper"},
    {"10/3", "Ray-traced render with shadows: the empty drawing renders as its paper"},
    {"10/4", "Anti-aliased render: the empty drawing renders as its paper"},
    {"10/5", "Photorealistic render: the empty drawing renders as its paper"},
    {"10/6", "The user's render mode: the empty drawing renders as its paper"},
    {"10/8", "Redisplay: the renders of the empty drawing are its paper"},
    // The Movie menu's camera-path movies ask for a pick on the status line
    // first; the sweep's Escape ends it.
    {"11/0", "Walk Through Movie: waits for the curves to be picked"},
    {"11/1", "Fly By Movie: waits for the curves to be picked"},
    {"11/2", "Path Movie: waits for the eye's curves to be picked"},
    {"11/3", "Static Movie: waits for the camera's position to be picked"},
};

// Sub-menus that list the system's fonts, one row per family: a few of their
// rows stand for all, as every row does the same with another font.
struct SampledMenu {
    const char* place;
    size_t rows;
};
constexpr SampledMenu kSampledMenus[] = {{"6/0", 3}, {"7/5", 3}};

size_t RowsToSweep(const std::string& place, size_t rows) {
    for (const SampledMenu& m : kSampledMenus)
        if (place == m.place)
            return std::min(rows, m.rows + 2);  // the font dialog's row and its separator's neighbours
    return rows;
}

const char* QuietWhy(const std::string& place) {
    for (const QuietRow& q : kQuietRows) {
        const std::string known = q.place;
        if (known == place || (known.back() == '/' && place.rfind(known, 0) == 0))
            return q.why;
    }
    return nullptr;
}

// A menu to sweep: its title, and one top row only (its sub-menu), or all rows.
struct Sweep {
    size_t title;
    int onlyRow;
};

class MenuSweep : public DesktopTest, public ::testing::WithParamInterface<Sweep> {
  protected:
    // The screen as the sweep compares it: the frame without its bottom
    // strip, where the pointer's coordinates and the memory readout change
    // by themselves.
    Rect Compared() {
        const WindowInfo frame = Frame();
        return {frame.rect.x, frame.rect.y, frame.rect.w, frame.rect.h - 40};
    }

    // Back to the start-up state when a row ended the program or closed the
    // drawing (the bar then has other titles).
    void Restore() {
        CloseMenus();
        if (program_->Running() && Titles().size() == kTitleCount)
            return;
        ASSERT_NO_FATAL_FAILURE(StartProgram());
    }

    // Runs one enabled row; sub-menus are swept in turn.
    void SweepRow(size_t title, const std::vector<size_t>& path, size_t row, const QImage& menuPicture,
                  const Rect& menuRect, const MenuRow& menuRow) {
        std::ostringstream where, place;
        where << "menu " << title;
        place << title;
        for (size_t p : path) {
            where << " > row " << p;
            place << "/" << p;
        }
        where << " > row " << row;
        place << "/" << row;
        SCOPED_TRACE(where.str());

        Park();
        const QImage before = desktop_->Settle(2000);
        const std::set<xcb_window_t> windowsBefore = WindowIds();
        WindowInfo menu = OpenMenu(title, path);
        ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "the menu did not open again";
        std::vector<MenuRow> rows = RowsOf(menu);
        ASSERT_GT(rows.size(), row) << "the menu lost rows";
        std::set<xcb_window_t> menusOpen = WindowIds();
        desktop_->Click(rows[row].rect.x + 40, rows[row].rect.CentreY());
        // What the row opens is on the screen once the program and the
        // window manager are idle.
        desktop_->WaitIdle();

        // A row that opens a sub-menu: its rows are swept.
        for (const WindowInfo& w : desktop_->Windows())
            if (IsMenu(w) && !menusOpen.count(w.id) && program_->Running()) {
                CloseMenus();
                std::vector<size_t> deeper = path;
                deeper.push_back(row);
                SweepMenu(title, deeper);
                return;
            }

        if (!program_->Running()) {
            // Ending the program is what the row did.
            Restore();
            return;
        }
        Park();
        // A window of another program (the file picker) comes once that
        // program has started: the row did all it does when the program is
        // idle with no such program running.
        WaitUntil(
            [&] {
                for (const WindowInfo& w : desktop_->Windows())
                    if (!windowsBefore.count(w.id) && !w.overrideRedirect)
                        return true;
                if (!program_->Running() || DifferingPixels(before, desktop_->Capture(), Compared()) > 20)
                    return true;
                return desktop_->WaitIdle() && !program_->HasHelpers();
            },
            15000);
        if (!program_->Running()) {
            Restore();
            return;
        }
        const QImage after = desktop_->Settle(3000);
        bool visible = false;
        for (const std::string& fault : WindowFaults())
            ADD_FAILURE() << fault;
        std::set<xcb_window_t> opened;
        for (const WindowInfo& w : desktop_->Windows())
            if (!windowsBefore.count(w.id) && !w.overrideRedirect) {
                visible = true;
                opened.insert(w.id);
                if (IsDialog(w))
                    KeepPicture(desktop_->Capture(w.rect),
                                "menu-" + std::to_string(title) + "-window-" + std::to_string(w.id) + ".png");
            }
        if (!visible)
            visible = DifferingPixels(before, after, Compared()) > 20;
        for (const std::string& stuck : AnswerNewWindows(windowsBefore))
            ADD_FAILURE() << stuck;
        // A tool the row started waits for the drawing: Escape ends it.
        desktop_->Key("Escape");
        if (!visible && program_->Running() && Titles().size() == kTitleCount) {
            // A row that only ticks itself shows it in the menu.
            const WindowInfo again = OpenMenu(title, path);
            if (again.id != XCB_WINDOW_NONE && again.rect == menuRect) {
                const QImage now = desktop_->Capture(menuRect);
                const Rect band{menuRow.rect.x - menuRect.x, menuRow.rect.y - menuRect.y, menuRow.rect.w,
                                menuRow.rect.h};
                visible = DifferingPixels(menuPicture, now, band) > 4;
            }
            CloseMenus();
        }
        const char* quiet = QuietWhy(place.str());
        if (!visible && quiet == nullptr)
            KeepPicture(after, "silent-row-" + std::to_string(title) + "-" + std::to_string(row) + ".png");
        EXPECT_TRUE(visible || quiet != nullptr) << "the row did nothing a user could see";
        if (!visible && quiet != nullptr)
            std::cerr << where.str() << ": nothing to see (" << quiet << ")\n";
        Restore();
    }

    void SweepMenu(size_t title, const std::vector<size_t>& path, int onlyRow = -1) {
        const WindowInfo menu = OpenMenu(title, path);
        ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "menu " << title << " did not open";
        const QImage picture = desktop_->Capture(menu.rect);
        const std::vector<MenuRow> rows = RowsOf(menu);
        const Rect menuRect = menu.rect;
        CloseMenus();
        ASSERT_FALSE(rows.empty()) << "menu " << title << " shows no rows";
        EXPECT_EQ(UnpaintedWhy(picture), "");
        if (path.empty())
            KeepPicture(picture, "menu-" + std::to_string(title) + ".png");
        std::ostringstream place;
        place << title;
        for (size_t p : path)
            place << "/" << p;
        const size_t swept = RowsToSweep(place.str(), rows.size());
        for (size_t row = 0; row < swept; ++row) {
            if (!rows[row].enabled || (onlyRow >= 0 && static_cast<int>(row) != onlyRow))
                continue;
            SweepRow(title, path, row, picture, menuRect, rows[row]);
            if (HasFatalFailure())
                return;
        }
    }
};

TEST_P(MenuSweep, EveryEnabledRowDoesSomethingVisible) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_EQ(Titles().size(), kTitleCount) << "the menu bar shows other titles than the sweep knows";
    SweepMenu(GetParam().title, {}, GetParam().onlyRow);
    const std::string logs = program_->Logs();
    EXPECT_EQ(logs.find("no text for string id"), std::string::npos) << "a shown text has no string:\n"
                                                                     << logs;
    EXPECT_EQ(logs.find("Not implemented"), std::string::npos) << "a row runs a missing command:\n" << logs;
}

std::string SweepName(const ::testing::TestParamInfo<Sweep>& info) {
    return info.param.onlyRow < 0
               ? std::to_string(info.param.title)
               : std::to_string(info.param.title) + "_" + std::to_string(info.param.onlyRow);
}

// The Pen menu (title 5) and the Dimension menu (title 7) have a sub-menu
// of choices under most rows: one test per row keeps each within its time
// (the Dimension menu's two dialog rows wait for their dialogs, greyed).
INSTANTIATE_TEST_SUITE_P(Titles, MenuSweep,
                         ::testing::Values(Sweep{0, -1}, Sweep{1, -1}, Sweep{2, -1}, Sweep{3, -1},
                                           Sweep{4, -1}, Sweep{6, -1}, Sweep{7, 1}, Sweep{7, 2}, Sweep{7, 3},
                                           Sweep{7, 4}, Sweep{7, 5}, Sweep{7, 6}, Sweep{7, 7}, Sweep{7, 8},
                                           Sweep{7, 9}, Sweep{7, 10}, Sweep{7, 11}, Sweep{7, 12},
                                           Sweep{7, 14}, Sweep{8, -1}, Sweep{9, -1}, Sweep{10, -1},
                                           Sweep{11, -1}, Sweep{12, -1}, Sweep{5, 0}, Sweep{5, 1},
                                           Sweep{5, 2}, Sweep{5, 3}, Sweep{5, 4}, Sweep{5, 5}, Sweep{5, 6},
                                           Sweep{5, 7}, Sweep{5, 8}, Sweep{5, 9}),
                         SweepName);

}  // namespace
}  // namespace torvex::desktop
