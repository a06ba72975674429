// The pen and render settings dialogs on the desktop, as a user meets them:
// Pen > Pen Styles > Pen Styles... opens the Pen Style dialog, a name typed
// and the widest weight row chosen, OK; the new style's row of the Pen
// Styles menu makes it the default pen's, and a line drawn then is drawn
// wider than one drawn before. Render > Wireframe Settings... opens the
// wireframe geometry settings; a common width of 3 chosen there and OK, the
// saved document holds it. Text > Font's last row
// opens the text font strip; its Bold box clicked with nothing selected
// makes the default style bold, and a text placed then is saved bold.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "tests/desktop/text_desktop.h"

namespace torvex::desktop {
namespace {

constexpr size_t kPenMenu = 5;
constexpr size_t kPenStylesRow = 0;
// The Pen Styles menu: Pen Styles..., two lists, the nine built-in styles,
// then the user's styles.
constexpr size_t kFirstUserStyleRow = 12;
constexpr size_t kRenderMenu = 10;
constexpr size_t kWireframeSettingsRow = 17;

class PenTextDialogs : public TextDesktopTest {
  protected:
    // A dialog that was not among the windows before, named as asked, within 15 s.
    bool WaitForNamed(const std::set<xcb_window_t>& before, const std::string& name, WindowInfo* out) {
        return WaitUntil(
            [&] {
                for (const WindowInfo& w : desktop_->Windows())
                    if (!before.count(w.id) && IsDialog(w) && w.name == name) {
                        *out = w;
                        return true;
                    }
                return false;
            },
            15000);
    }
    // A point of a dialog given in its own units (w x h of them).
    void ClickIn(const WindowInfo& d, int x, int y, int w, int h) {
        desktop_->Click(d.rect.x + d.rect.w * x / w, d.rect.y + d.rect.h * y / h);
        desktop_->Settle(500);
    }
    // A line drawn with the Tools palette's Line button at height y, the
    // tool left; the number of picture rows across the line at its middle
    // that differ from the picture before it.
    int DrawnThickness(int cx, int y) {
        WindowInfo tools;
        const std::vector<Rect> cells = ToolsButtons(&tools);
        EXPECT_GE(cells.size(), 2u) << "the Tools palette shows no Line button";
        if (cells.size() < 2)
            return -1;
        const QImage before = Still();
        desktop_->Click(tools.rect.x + cells[1].CentreX(), tools.rect.y + cells[1].CentreY());
        desktop_->Settle(1000);
        desktop_->Click(cx - 150, y);
        desktop_->Settle(700);
        desktop_->Click(cx + 150, y);
        desktop_->Settle(700);
        desktop_->Key("Escape");
        desktop_->Settle(700);
        desktop_->Click(tools.rect.x + cells[0].CentreX(), tools.rect.y + cells[0].CentreY());
        desktop_->Settle(1000);
        const QImage after = Still();
        int rows = 0;
        for (int yy = y - 25; yy <= y + 25; ++yy)
            rows += before.pixel(cx, yy) != after.pixel(cx, yy) ? 1 : 0;
        return rows;
    }
};

TEST_F(PenTextDialogs, ANewPenStyleOfTheWidestWeightDrawsWiderLines) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() + 150;
    const int cy = frame.rect.CentreY();
    const int thin = DrawnThickness(cx, cy - 100);
    ASSERT_GT(thin, 0) << "the first line was not drawn";

    std::set<xcb_window_t> before = WindowIds();
    WindowInfo styles = OpenMenu(kPenMenu, {kPenStylesRow});
    ASSERT_NE(styles.id, XCB_WINDOW_NONE) << "the Pen Styles menu did not open";
    std::vector<MenuRow> rows = RowsOf(styles);
    ASSERT_FALSE(rows.empty());
    EXPECT_TRUE(rows[0].enabled) << "Pen Styles... is greyed";
    desktop_->Click(rows[0].rect.x + 40, rows[0].rect.CentreY());
    WindowInfo dialog;
    ASSERT_TRUE(WaitForNamed(before, "Pen Style", &dialog)) << "no Pen Style dialog";
    desktop_->Settle(1500);
    KeepPicture(desktop_->Capture(), "penstyle-open.png");
    // The dialog's 175 x 282 units: the name field at (11, 21)-(144, 42), the
    // weight list at (11, 112), OK at (5, 255)-(82, 278).
    ClickIn(dialog, 77, 31, 175, 282);
    desktop_->Type("wide");
    ClickIn(dialog, 77, 122, 175, 282);
    for (int i = 0; i < 7; ++i) {
        desktop_->Key("Down");
        desktop_->Settle(150);
    }
    desktop_->Key("Return");
    desktop_->Settle(500);
    ClickIn(dialog, 43, 266, 175, 282);
    EXPECT_TRUE(WaitUntil([&] { return !desktop_->FindWindow("Pen Style", false, &dialog); }, 10000))
        << "OK did not close the dialog";
    desktop_->Settle(1000);

    // The new style's row, with nothing selected, makes it the default pen's.
    styles = OpenMenu(kPenMenu, {kPenStylesRow});
    ASSERT_NE(styles.id, XCB_WINDOW_NONE);
    rows = RowsOf(styles);
    ASSERT_GT(rows.size(), kFirstUserStyleRow) << "the new style has no row";
    desktop_->Click(rows[kFirstUserStyleRow].rect.x + 40, rows[kFirstUserStyleRow].rect.CentreY());
    desktop_->Settle(1000);
    const int wide = DrawnThickness(cx, cy + 100);
    EXPECT_GT(wide, thin) << "the line of the new style is not drawn wider";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

TEST_F(PenTextDialogs, RenderWireframeSettingsKeepACommonWidthOfThreeInTheSavedDocument) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const std::set<xcb_window_t> before = WindowIds();
    const WindowInfo menu = OpenMenu(kRenderMenu);
    ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "the Render menu did not open";
    const std::vector<MenuRow> rows = RowsOf(menu);
    ASSERT_GT(rows.size(), kWireframeSettingsRow);
    EXPECT_TRUE(rows[kWireframeSettingsRow].enabled) << "Wireframe Settings... is greyed";
    desktop_->Click(rows[kWireframeSettingsRow].rect.x + 40, rows[kWireframeSettingsRow].rect.CentreY());
    WindowInfo dialog;
    ASSERT_TRUE(WaitForNamed(before, "Wireframe Geometry", &dialog)) << "no Wireframe Geometry dialog";
    desktop_->Settle(1500);
    KeepPicture(desktop_->Capture(), "wireframe-geometry-open.png");
    // Of the dialog's 425 x 220 units: the common-width box at (10, 30)-(190, 43),
    // the width list below it at (60, 50)-(190, 65), OK at (117, 190)-(192, 213).
    // The box turns the list on; the list's third row is a width of 3.
    ClickIn(dialog, 18, 36, 425, 220);
    ClickIn(dialog, 125, 57, 425, 220);
    for (int i = 0; i < 2; ++i) {
        desktop_->Key("Down");
        desktop_->Settle(150);
    }
    desktop_->Key("Return");
    desktop_->Settle(500);
    KeepPicture(desktop_->Capture(dialog.rect), "wireframe-geometry-width-3.png");
    ClickIn(dialog, 154, 201, 425, 220);
    EXPECT_TRUE(WaitUntil([&] { return !desktop_->FindWindow("Wireframe Geometry", false, &dialog); }, 10000))
        << "OK did not close the dialog";
    desktop_->Settle(1000);

    const std::string path = Scratch() + "/wireframe.tx";
    ASSERT_TRUE(SaveAs(path)) << "File > Save As saved nothing";
    std::string error;
    std::vector<SavedEntity> saved;
    ASSERT_TRUE(ReadSavedDocument(path, Scratch() + "/reader", &saved, &error)) << error;
    int records = 0;
    for (const SavedEntity& e : saved) {
        if (!e.wireframe)
            continue;
        ++records;
        EXPECT_TRUE(e.wireframeCommonWidth) << "the common width is not switched on in the saved document";
        EXPECT_EQ(e.wireframeWidth, 3.0) << "the saved common width";
    }
    EXPECT_EQ(records, 1) << "the saved document holds no render settings with a wireframe record\n" << error;
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

TEST_F(PenTextDialogs, TheFontMenusLastRowOpensTheFontStripWhoseBoldMakesNewTextsBold) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const std::set<xcb_window_t> before = WindowIds();
    const WindowInfo fonts = OpenMenu(kTextMenu, {kFontRow});
    ASSERT_NE(fonts.id, XCB_WINDOW_NONE) << "the Font menu did not open";
    const std::vector<MenuRow> rows = RowsOf(fonts);
    ASSERT_GE(rows.size(), 2u);
    EXPECT_TRUE(rows.back().enabled) << "the Font menu's last row is greyed";
    desktop_->Click(rows.back().rect.x + 40, rows.back().rect.CentreY());
    WindowInfo strip;
    ASSERT_TRUE(WaitUntil([&] { return desktop_->FindWindow("Text Font", false, &strip); }, 10000))
        << "the Font menu's last row opened no strip";
    EXPECT_EQ(before.count(strip.id), 0u);
    desktop_->Settle(1500);
    const QImage plain = desktop_->Capture(strip.rect);
    // The Bold box at (272, 3)-(315, 20) of the strip's 392 x 23 units.
    ClickIn(strip, 278, 11, 392, 23);
    const QImage checked = desktop_->Capture(strip.rect);
    KeepPicture(checked, "font-strip-bold.png");
    const Rect box{strip.rect.w * 270 / 392, 0, strip.rect.w * 20 / 392, strip.rect.h};
    EXPECT_GT(DifferingPixels(plain, checked, box), 4) << "the Bold box does not show its check";

    PlacedText placed;
    ASSERT_NO_FATAL_FAILURE(TypeText("Bold", &placed));
    const std::vector<SavedEntity> texts = SavedTexts("bold-default.tx");
    ASSERT_EQ(texts.size(), 1u) << Describe(texts);
    EXPECT_EQ(texts[0].text, "Bold");
    EXPECT_EQ(texts[0].textStyle, kBold) << "the strip's Bold did not reach the new text";
    EXPECT_TRUE(desktop_->FindWindow("Text Font", false, nullptr)) << "the strip did not stay";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
