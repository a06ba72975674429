// The drafting dialogs on the desktop, reached from the menus by real clicks:
// Window > Snap Filters shows the snap filters window, a box clicked there
// shows its new state and keeps it when the window is shown again (the box
// mirrors the snap state); Pen > Arrowhead Size opens Arrow Sizes with its
// pictures drawn; Layout > Construction Line with a Y typed makes a
// construction line there, as the saved document shows; Dimension > Standards opens the standards and Cancel
// closes them.
#include <gtest/gtest.h>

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
    KeepPicture(Still(), "construction-line-made.png");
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

}  // namespace
}  // namespace torvex::desktop
