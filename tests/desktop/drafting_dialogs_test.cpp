// The drafting dialogs on the desktop, reached from the menus by real clicks:
// Window > Snap Filters shows the snap filters window, a box clicked there
// shows its new state and keeps it when the window is shown again (the box
// mirrors the snap state); Pen > Arrowhead Size opens Arrow Sizes with its
// pictures drawn; Layout > Construction Line with a Y typed makes a
// construction line there, drawn on screen and kept in the saved document;
// Dimension > Standards opens the standards and Cancel closes them;
// Layout > Change Current Layer opens Change Layer; a drawing view's tab
// opens its menu, whose Properties row opens Draw View Properties.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/saved_document.h"
#include "tests/desktop/screen_reading.h"

namespace torvex::desktop {
namespace {

constexpr size_t kLayoutMenu = 2;
constexpr size_t kPenMenu = 5;
constexpr size_t kDimensionMenu = 7;
// Layout item 10, Pen item 8, Dimension item 1 and Window item 14, counted
// as rows of their menus.
constexpr size_t kConstructionLineRow = 6;
constexpr size_t kArrowSizeRow = 7;
constexpr size_t kStandardsRow = 0;
constexpr size_t kSnapFiltersRow = 11;
// Layout item 1.
constexpr size_t kChangeLayerRow = 0;

class DraftingDialogs : public DesktopTest {
  protected:
    // A new dialog whose title holds the text, within 15 s.
    bool WaitForTitled(const std::set<xcb_window_t>& before, const std::string& text, WindowInfo* out) {
        return WaitUntil(
            [&] {
                for (const WindowInfo& w : desktop_->Windows())
                    if (!before.count(w.id) && w.name.find(text) != std::string::npos) {
                        *out = w;
                        return true;
                    }
                return false;
            },
            15000);
    }
    bool Gone(const std::string& title) {
        return WaitUntil(
            [&] {
                for (const WindowInfo& w : desktop_->Windows())
                    if (w.name.find(title) != std::string::npos)
                        return false;
                return true;
            },
            10000);
    }
    // The menu row clicked and the dialog it opens waited for.
    bool OpenFromMenu(size_t menu, size_t row, const std::string& title, WindowInfo* dialog) {
        const std::set<xcb_window_t> before = WindowIds();
        if (!ChooseMenuRow(menu, row))
            return false;
        if (!WaitForTitled(before, title, dialog))
            return false;
        desktop_->Settle(1500);
        return true;
    }
    // A point given in the dialog's own units (w x h of them).
    void ClickIn(const WindowInfo& d, int x, int y, int w, int h) {
        desktop_->Click(d.rect.x + d.rect.w * x / w, d.rect.y + d.rect.h * y / h);
        desktop_->Settle(700);
    }
    static Rect UnitRect(const WindowInfo& d, int l, int t, int r, int b, int w, int h) {
        return {d.rect.x + d.rect.w * l / w, d.rect.y + d.rect.h * t / h, d.rect.w * (r - l) / w,
                d.rect.h * (b - t) / h};
    }
    static bool Magenta(QRgb p) { return qRed(p) > 180 && qBlue(p) > 180 && qGreen(p) < 110; }
    static int DarkPixels(const QImage& picture, const Rect& r) {
        int dark = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                if (picture.valid(x, y) && qGray(picture.pixel(x, y)) < 80)
                    ++dark;
        return dark;
    }
};

TEST_F(DraftingDialogs, SnapFiltersArrowSizesConstructionLineAndStandardsFromTheirMenus) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());

    // Window > Snap Filters: the XYZ Alignment box (the sixth of twelve rows
    // in the window's 106 x 182 units) clicked.
    WindowInfo filters;
    ASSERT_TRUE(OpenFromMenu(kWindowMenu, kSnapFiltersRow, "Snap Filters", &filters))
        << "Window > Snap Filters showed no window";
    KeepPicture(desktop_->Capture(filters.rect), "snap-filters-open.png");
    const Rect box = UnitRect(filters, 6, 74, 20, 87, 106, 182);
    const QImage before = desktop_->Capture();
    ClickIn(filters, 12, 80, 106, 182);
    const QImage clicked = desktop_->Capture();
    KeepPicture(desktop_->Capture(filters.rect), "snap-filters-clicked.png");
    EXPECT_GT(DifferingPixels(before, clicked, box), 4) << "the box does not show its new state";
    // Hidden and shown again, the box shows what the snap state now holds.
    ASSERT_TRUE(ChooseMenuRow(kWindowMenu, kSnapFiltersRow));
    EXPECT_TRUE(Gone("Snap Filters")) << "Window > Snap Filters did not hide the window";
    ASSERT_TRUE(OpenFromMenu(kWindowMenu, kSnapFiltersRow, "Snap Filters", &filters));
    EXPECT_LE(DifferingPixels(clicked, desktop_->Capture(), box), 4)
        << "shown again, the box lost the state its click gave the snap filters";
    ASSERT_TRUE(ChooseMenuRow(kWindowMenu, kSnapFiltersRow));

    // Pen > Arrowhead Size: the three pictures drawn; Cancel closes it.
    WindowInfo arrows;
    ASSERT_TRUE(OpenFromMenu(kPenMenu, kArrowSizeRow, "Arrow Sizes", &arrows))
        << "Pen > Arrowhead Size opened no Arrow Sizes dialog";
    const QImage arrowScreen = desktop_->Capture();
    KeepPicture(desktop_->Capture(arrows.rect), "arrow-sizes-open.png");
    struct Picture {
        int l, t;
        const char* what;
    };
    for (const Picture& p : {Picture{88, 24, "dot"}, Picture{10, 84, "length"}, Picture{10, 142, "side"}})
        EXPECT_GT(DarkPixels(arrowScreen, UnitRect(arrows, p.l, p.t, p.l + 28, p.t + 16, 178, 209)), 20)
            << "the " << p.what << " picture is empty";
    ClickIn(arrows, 131, 194, 178, 209);
    EXPECT_TRUE(Gone("Arrow Sizes")) << "Cancel did not close Arrow Sizes";

    // Layout > Construction Line: Y typed, Create makes a line along the
    // work plane's X axis there; Close ends the dialog. The saved document
    // holds it.
    WindowInfo line;
    ASSERT_TRUE(OpenFromMenu(kLayoutMenu, kConstructionLineRow, "Construction Line", &line))
        << "Layout > Construction Line opened no dialog";
    ClickIn(line, 130, 90, 189, 132);
    desktop_->Key("ctrl+a");
    desktop_->Type("2");
    desktop_->Settle(500);
    KeepPicture(desktop_->Capture(line.rect), "construction-line-open.png");
    ClickIn(line, 49, 116, 189, 132);
    ClickIn(line, 139, 116, 189, 132);
    EXPECT_TRUE(Gone("Construction Line")) << "Close did not close the dialog";
    const QImage made = Still();
    KeepPicture(made, "construction-line-made.png");
    // On screen: one row of the drawing window dotted in magenta across it.
    const WindowInfo frame = Frame();
    int longest = 0;
    for (int y = frame.rect.y + 40; y < frame.rect.y + frame.rect.h - 20; ++y) {
        int magenta = 0;
        for (int x = frame.rect.x; x < frame.rect.x + frame.rect.w; ++x)
            magenta += Magenta(made.pixel(x, y)) ? 1 : 0;
        longest = std::max(longest, magenta);
    }
    EXPECT_GT(longest, frame.rect.w / 4) << "the construction line made does not show";
    const std::string path = Scratch() + "/construction.tx";
    ASSERT_TRUE(SaveAs(path)) << "File > Save As saved nothing";
    std::vector<SavedEntity> saved;
    std::string why;
    ASSERT_TRUE(ReadSavedDocument(path, Scratch() + "/reader", &saved, &why)) << why;
    int lines = 0;
    for (const SavedEntity& e : saved) {
        if (e.type != kSavedLine)
            continue;
        ++lines;
        EXPECT_EQ(e.subType, 3) << "not a construction line";
        for (const SavedPoint& p : e.points)
            EXPECT_NEAR(p.y, 2.0, 1e-9) << Describe(e);
    }
    EXPECT_EQ(lines, 1) << Describe(saved);

    // Dimension > Standards: the standards open; Cancel closes them.
    WindowInfo standards;
    ASSERT_TRUE(OpenFromMenu(kDimensionMenu, kStandardsRow, "Standards Settings", &standards))
        << "Dimension > Standards opened no Standards Settings dialog";
    KeepPicture(desktop_->Capture(standards.rect), "standards-open.png");
    ClickIn(standards, 53, 318, 339, 330);
    EXPECT_TRUE(Gone("Standards Settings")) << "Cancel did not close the standards";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

// Layout > Change Current Layer opens Change Layer on the dimension layer;
// Cancel leaves the status area's current layer as it was, OK makes the
// dimension layer current and the status area shows it.
TEST_F(DraftingDialogs, ChangeCurrentLayerFromTheLayoutMenu) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    // The layer box at the main window's lower left.
    const WindowInfo main = Frame();
    const Rect status{main.rect.x, main.rect.y + main.rect.h - 24, 320, 24};
    const QImage before = Still();

    WindowInfo dialog;
    ASSERT_TRUE(OpenFromMenu(kLayoutMenu, kChangeLayerRow, "Change Layer", &dialog))
        << "Layout > Change Current Layer opened no Change Layer dialog";
    KeepPicture(desktop_->Capture(dialog.rect), "change-layer-open.png");
    desktop_->Key("Escape");
    EXPECT_TRUE(Gone("Change Layer")) << "Cancel did not close Change Layer";
    EXPECT_LE(DifferingPixels(before, Still(), status), 4) << "Cancel changed the current layer";

    ASSERT_TRUE(OpenFromMenu(kLayoutMenu, kChangeLayerRow, "Change Layer", &dialog));
    desktop_->Key("Return");
    EXPECT_TRUE(Gone("Change Layer")) << "OK did not close Change Layer";
    const QImage after = Still();
    KeepPicture(after, "change-layer-chosen.png");
    EXPECT_GT(DifferingPixels(before, after, status), 20)
        << "the status area does not show the dimension layer made current";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

// A drawing view's tab: a click inside the view activates it, a click on the
// tab at its frame's top-left corner opens the view's menu, whose Properties
// row opens Draw View Properties; choosing no hidden lines greys the pen
// group, and Cancel leaves the sheet as it was.
TEST_F(DraftingDialogs, DrawViewPropertiesFromTheViewsTab) {
    const std::string path = Scratch() + "/drawingview.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "drawingview", path))
        << "the suite's writer made no document";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(OpenAndFit(path));
    const WindowInfo frame = Frame();
    const auto park = [&] {
        desktop_->Move(frame.rect.x + 20, frame.rect.y + frame.rect.h - 20);
        return desktop_->Settle(1000);
    };
    const QImage shown = park();
    // The view's red curves: the right half of the red on the sheet.
    const auto red = [](QRgb p) { return qRed(p) > 160 && qGreen(p) < 90 && qBlue(p) < 90; };
    int x0 = 1 << 20, x1 = -1, y0 = 1 << 20, y1 = -1;
    for (int y = frame.rect.y + 60; y < frame.rect.y + frame.rect.h - 30; ++y)
        for (int x = frame.rect.x + 5; x < frame.rect.x + frame.rect.w - 5; ++x)
            if (red(shown.pixel(x, y)))
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    ASSERT_GT(x1, x0) << "the sheet shows no red curves";
    int vx0 = 1 << 20, vy0 = 1 << 20, vx1 = -1, vy1 = -1;
    for (int y = y0; y <= y1; ++y)
        for (int x = (x0 + x1) / 2; x <= x1; ++x)
            if (red(shown.pixel(x, y)))
                vx0 = std::min(vx0, x), vx1 = std::max(vx1, x), vy0 = std::min(vy0, y),
                vy1 = std::max(vy1, y);
    ASSERT_GT(vx1, vx0) << "the view shows no curves right of the block";
    const int cx = (vx0 + vx1) / 2, cy = (vy0 + vy1) / 2;
    // The frame's dashes: the first dark pixels left of and above the curves,
    // over a few rows and columns so that a gap between dashes is covered.
    const auto dark = [&](QRgb p) { return qGray(p) < 100 && !red(p); };
    int left = -1, top = -1;
    for (int k = -6; k <= 6; ++k) {
        for (int x = vx0 - 2; x > frame.rect.x; --x)
            if (dark(shown.pixel(x, cy + k))) {
                left = std::max(left, x);
                break;
            }
        for (int y = vy0 - 2; y > frame.rect.y; --y)
            if (dark(shown.pixel(cx + k, y))) {
                top = std::max(top, y);
                break;
            }
    }
    ASSERT_GT(left, 0) << "no frame left of the view's curves";
    ASSERT_GT(top, 0) << "no frame above the view's curves";

    desktop_->Click(cx, cy);
    desktop_->Settle(1500);
    const QImage active = park();
    const std::set<xcb_window_t> before = WindowIds();
    desktop_->Click(left + 8, top + 5);
    desktop_->Settle(1500);
    WindowInfo menu;
    bool found = false;
    for (const WindowInfo& w : desktop_->Windows())
        if (before.count(w.id) == 0 && IsMenu(w))
            menu = w, found = true;
    if (!found)
        KeepPicture(desktop_->Capture(), "view-tab-no-menu.png");
    ASSERT_TRUE(found) << "a click on the view's tab opened no menu";
    const std::vector<MenuRow> rows = RowsOf(menu);
    ASSERT_EQ(rows.size(), 8u);
    const std::set<xcb_window_t> beforeDialog = WindowIds();
    desktop_->Click(rows[0].rect.x + 40, rows[0].rect.CentreY());
    WindowInfo dialog;
    ASSERT_TRUE(WaitForDialog(beforeDialog, &dialog)) << "Properties... opened no dialog";
    EXPECT_EQ(dialog.name, "Draw View Properties");
    desktop_->Settle(1500);
    const QImage open = desktop_->Capture(dialog.rect);
    KeepPicture(open, "view-tab-properties.png");
    // The pen group (408..544 x 4..150 of the dialog's 613 x 224 units) is
    // live while hidden lines are removed; Home in the hidden-line list (278,
    // 32) chooses none and greys it.
    const Rect pens = UnitRect(dialog, 412, 14, 540, 146, 613, 224);
    const QImage beforeChoice = desktop_->Capture();
    ClickIn(dialog, 340, 40, 613, 224);
    desktop_->Key("Home");
    desktop_->Key("Return");
    desktop_->Settle(800);
    const QImage afterChoice = desktop_->Capture();
    KeepPicture(desktop_->Capture(dialog.rect), "view-tab-properties-no-hidden-lines.png");
    EXPECT_GT(DifferingPixels(beforeChoice, afterChoice, pens), 50) << "the pen group did not grey";
    // Neither shading nor hidden lines: nothing would show, so OK greys too.
    const Rect ok = UnitRect(dialog, 552, 8, 604, 24, 613, 224);
    EXPECT_GT(DifferingPixels(beforeChoice, afterChoice, ok), 20) << "OK did not grey";
    // Cancel (550..606 x 32..52): the dialog goes and the sheet is as it was.
    ClickIn(dialog, 578, 42, 613, 224);
    EXPECT_TRUE(Gone("Draw View Properties")) << "Cancel did not close the dialog";
    const QImage after = park();
    KeepPicture(active, "view-tab-active.png");
    KeepPicture(after, "view-tab-cancelled.png");
    // The view's contents (the snap's label of the tab click stays apart).
    const Rect contents{vx0 - 20, vy0 - 20, vx1 - vx0 + 40, vy1 - vy0 + 40};
    EXPECT_LE(DifferingPixels(active, after, contents), 4) << "Cancel changed the view";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
