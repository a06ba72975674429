// Sketches with dimensioned circles on the desktop, as a user makes them on
// the work plane from the constraint palette's Sketch Mode: a rectangle whose
// width and height are dimensioned and typed with a hole inside it whose
// diameter is dimensioned and typed, both sides retyped, extruded, and the
// hole changed on Edit Object's circle tab; a disc beside a rectangle; two
// circles alone. Every value holds; the saved document is read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/desktop/saved_document.h"
#include "tests/desktop/sketch_values_desktop.h"

namespace torvex::desktop {
namespace {

// The Apply button's centre in the Edit Object window's client area.
constexpr int kApplyX = 91, kApplyY = 381;

// The top row of the first white field on the window's page (the diameter
// field of the circle tab); -1 when none shows.
int FirstFieldRow(const QImage& screen, const Rect& window) {
    for (int y = window.y + 30; y < window.y + 160; ++y) {
        int white = 0;
        for (int x = window.x + 80; x < window.x + 180; ++x)
            white += qGray(screen.pixel(x, y)) > 245 ? 1 : 0;
        if (white > 95)
            return y;
    }
    return -1;
}

class SketchHoles : public SketchValuesDesktopTest {
  protected:
    // A dimension's line found right of a column (or below a row) on the
    // screen and clicked with the select tool, the value typed.
    void RetypeDimensionRightOf(const QImage& image, int column, int row, const std::string& value) {
        int line = -1;
        for (int x = column + 8; x < column + 140 && line < 0; ++x)
            if (DimensionBlue(image.pixel(x, row)))
                line = x;
        ASSERT_GE(line, 0) << "no dimension shows right of column " << column;
        ClickAt(line, row, 1500);
        ASSERT_NO_FATAL_FAILURE(TypeValue(value, line - 400, row - 200));
        desktop_->Key("Escape");
        desktop_->Settle(1000);
    }
    void RetypeDimensionBelow(const QImage& image, int column, int row, const std::string& value) {
        int line = -1;
        for (int y = row + 8; y < row + 140 && line < 0; ++y)
            if (DimensionBlue(image.pixel(column, y)))
                line = y;
        ASSERT_GE(line, 0) << "no dimension shows below row " << row;
        ClickAt(column, line, 1500);
        ASSERT_NO_FATAL_FAILURE(TypeValue(value, column - 100, line - 400));
        desktop_->Key("Escape");
        desktop_->Settle(1000);
    }
    // A 4 by 2 rectangle by the Rectangle tool about (cx, cy), its width and
    // height dimensioned and typed, and a circle 400 pixels to its right
    // whose diameter is dimensioned and typed as 1.
    void DrawDiscBesideARectangle(int cx, int cy) {
        WindowInfo tools;
        const std::vector<Rect> cells = ToolsButtons(&tools);
        ASSERT_GT(cells.size(), 5u);
        ClickAt(tools.rect.x + cells[5].CentreX(), tools.rect.y + cells[5].CentreY(), 1500);
        ClickAt(cx - 160, cy + 90, 700);
        desktop_->Move(cx + 160, cy - 90);
        desktop_->Settle(700);
        ClickAt(cx + 160, cy - 90, 700);
        desktop_->Key("Escape");
        desktop_->Settle(1000);
        KeepPicture(Parked(), "rt-rect.png");
        ASSERT_NO_FATAL_FAILURE(DimensionRectangle(cx, cy, "4", "2", "rt"));
        ASSERT_NO_FATAL_FAILURE(DrawCircle(cx + 400, cy, kRadius));
        const QImage circle = Parked();
        KeepPicture(circle, "rt-circle.png");
        const int r = WidthOnRow(circle, cx + 400, cy, kRadius + 20) / 2;
        ASSERT_GT(r, kRadius / 2);
        ASSERT_NO_FATAL_FAILURE(ChooseSmartDimension());
        ClickAt(cx + 400 - r * 707 / 1000, cy + r * 707 / 1000, 1000);
        PlaceAfterApproach(cx + 400 - r - 40, cy + r + 40, cx + 400 - r - 30, cy + r + 30);
        KeepPicture(Parked(), "rt-circle-dimensioned.png");
        ASSERT_NO_FATAL_FAILURE(TypeValue("1", cx - 200, cy - 220));
        KeepPicture(Parked(), "rt-circle-1.png");
        desktop_->Key("Escape");
        desktop_->Settle(1000);
    }
    static const SavedEntity* ShownSolid(const std::vector<SavedEntity>& entities) {
        const SavedEntity* found = nullptr;
        for (const SavedEntity& e : entities)
            if (e.type == kSavedSolid && !e.hidden && e.HasBody())
                found = &e;
        return found;
    }
};

// The most common first sketch: a rectangle with its width and height
// dimensioned and typed, a hole in it whose diameter is dimensioned and
// typed, both sides retyped, the sketch extruded, and the hole's diameter
// changed on Edit Object's circle tab: every value holds and the saved
// solid's volume follows each.
TEST_F(SketchHoles, ARectangleWithADimensionedHoleTakesEveryValueAndItsExtrusionFollows) {
    int cx = 0, cy = 0;
    ASSERT_NO_FATAL_FAILURE(StartSketching(&cx, &cy));
    ASSERT_NO_FATAL_FAILURE(DrawRectangle(cx, cy));
    ASSERT_NO_FATAL_FAILURE(DimensionRectangle(cx, cy, "4", "2", "holes"));
    ASSERT_NO_FATAL_FAILURE(DrawCircle(cx, cy, kRadius));
    const QImage circle = Parked();
    KeepPicture(circle, "holes-circle.png");
    // The circle (snapped to the grid) picked low on its left, clear of the rectangle's sides.
    const int r = WidthOnRow(circle, cx, cy, kRadius + 20) / 2;
    ASSERT_GT(r, kRadius / 2);
    ASSERT_NO_FATAL_FAILURE(ChooseSmartDimension());
    ClickAt(cx - r * 707 / 1000, cy + r * 707 / 1000, 1000);
    PlaceAfterApproach(cx - 90, cy + 20, cx - 80, cy + 20);
    KeepPicture(Parked(), "holes-circle-dimensioned.png");
    ASSERT_NO_FATAL_FAILURE(TypeValue("1", cx - 200, cy - 220));
    const QImage small = Parked();
    KeepPicture(small, "holes-circle-1.png");
    desktop_->Key("Escape");
    desktop_->Settle(1000);
    const int hole = WidthOnRow(small, cx, cy, kRadius + 20) / 2;
    ASSERT_GT(hole, 5) << "the hole does not show";
    ASSERT_LT(hole, r) << "the hole did not shrink to its typed diameter";

    // The width's dimension below the bottom side, then the height's right
    // of the right side, each clicked with the select tool and retyped.
    ASSERT_NO_FATAL_FAILURE(ChooseSelectTool());
    Sides sides = SidesAround(small, cx + hole + 25, cy);
    ASSERT_GE(sides.bottom, 0);
    ASSERT_NO_FATAL_FAILURE(RetypeDimensionBelow(small, (sides.left + cx) / 2, sides.bottom, "6"));
    const QImage six = Parked();
    KeepPicture(six, "holes-width-6.png");
    sides = SidesAround(six, cx + hole + 25, cy);
    ASSERT_GE(sides.right, 0);
    ASSERT_NO_FATAL_FAILURE(RetypeDimensionRightOf(six, sides.right, sides.top + 15, "3"));
    const QImage three = Parked();
    KeepPicture(three, "holes-height-3.png");
    sides = SidesAround(three, cx + hole + 25, cy);
    ASSERT_GE(sides.left, 0);
    ASSERT_GE(sides.top, 0);
    ASSERT_NO_FATAL_FAILURE(LeaveSketchMode());

    // Extruded 2 deep from its left side.
    ASSERT_NO_FATAL_FAILURE(ExtrudeSketch(sides.left, sides.top + 30, "2"));
    KeepPicture(Parked(), "holes-extruded.png");
    std::vector<SavedEntity> entities = SavedAs("holes-extruded.tx");
    ASSERT_NO_FATAL_FAILURE(ExpectOneCircleOfRadius(entities, 0.5));
    const SavedEntity* solid = ShownSolid(entities);
    ASSERT_NE(solid, nullptr) << "no extrusion was saved: " << Describe(entities);
    const double pi = std::acos(-1.0);
    EXPECT_NEAR(solid->volume, 6 * 3 * 2 - pi * 0.5 * 0.5 * 2, 1e-4) << Describe(*solid);

    // Edit Sketch from the solid's menu (a secondary click on its left
    // side: where the chooser asks, its last row is the extrusion; the menu's
    // Edit Sketch row comes before its last row), the hole picked at its top
    // with the select tool, Window > Edit Object, 1.5 typed as its diameter
    // and Apply.
    desktop_->Click(sides.left, sides.top + 30, 3);
    WindowInfo chooser;
    if (WaitForChooser(&chooser, 3000)) {
        const std::vector<std::pair<int, int>> choices = ChooserRows(desktop_->Capture(chooser.rect));
        ASSERT_GE(choices.size(), 1u);
        ASSERT_TRUE(ChooseRow(chooser, choices.back())) << "the chooser stayed after its row was clicked";
    }
    const WindowInfo menu = WaitForMenu();
    ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "no menu opened on the extrusion";
    KeepPicture(desktop_->Capture(menu.rect), "holes-menu.png");
    const std::vector<MenuRow> rows = RowsOf(menu);
    ASSERT_GE(rows.size(), 2u);
    desktop_->Click(rows[rows.size() - 2].rect.x + 30, rows[rows.size() - 2].rect.CentreY());
    Rect badge;
    ASSERT_TRUE(WaitUntil([&] { return Badge(&badge); }, 15000)) << "no badge after Edit Sketch";
    ASSERT_NO_FATAL_FAILURE(ChooseSelectTool());
    const QImage editing = Parked();
    KeepPicture(editing, "holes-edit-sketch.png");
    // The hole's rim up and left of its centre, across from its diameter's
    // line and text.
    int rim = -1;
    for (int t = 8; t < 3 * hole && rim < 0; ++t)
        if (SketchBlue(editing.pixel(cx - t * 707 / 1000, cy - t * 707 / 1000)))
            rim = t * 707 / 1000;
    ASSERT_GE(rim, 0) << "the hole does not show in the sketch";
    ClickAt(cx - rim, cy - rim, 1500);
    WindowInfo pick;
    if (WaitForChooser(&pick, 3000)) {
        const QImage list = desktop_->Capture(pick.rect);
        KeepPicture(list, "holes-circle-chooser.png");
        const std::vector<std::pair<int, int>> choices = ChooserRows(list);
        ASSERT_GE(choices.size(), 1u);
        ASSERT_TRUE(ChooseRow(pick, choices.front()));
    }
    KeepPicture(Parked(), "holes-circle-picked.png");
    WindowInfo window;
    ASSERT_NO_FATAL_FAILURE(OpenEditObject(&window));
    const QImage open = desktop_->Capture();
    KeepPicture(open, "holes-edit-object.png");
    const int field = FirstFieldRow(open, window.rect);
    ASSERT_GE(field, 0) << "the circle tab shows no diameter field";
    desktop_->Click(window.rect.x + 130, field + 6);
    desktop_->Settle(500);
    desktop_->Key("End");
    desktop_->Key("shift+Home");
    desktop_->Type("1.5");
    desktop_->Settle(500);
    desktop_->Click(window.rect.x + kApplyX, window.rect.y + kApplyY);
    desktop_->Settle(3000);
    KeepPicture(desktop_->Capture(), "holes-edit-object-applied.png");
    ASSERT_NO_FATAL_FAILURE(LeaveSketchMode());
    entities = SavedAs("holes-edited.tx");
    ASSERT_NO_FATAL_FAILURE(ExpectOneCircleOfRadius(entities, 0.75));
    solid = ShownSolid(entities);
    ASSERT_NE(solid, nullptr) << "no extrusion was saved: " << Describe(entities);
    EXPECT_NEAR(solid->volume, 6 * 3 * 2 - pi * 0.75 * 0.75 * 2, 1e-4) << Describe(*solid);
    EXPECT_TRUE(program_->Running());
}

// A disc beside a dimensioned rectangle: its typed diameter holds with the
// rectangle's dimensions in the sketch.
TEST_F(SketchHoles, ADiscBesideARectangleTakesItsTypedDiameter) {
    int cx = 0, cy = 0;
    ASSERT_NO_FATAL_FAILURE(StartSketching(&cx, &cy));
    ASSERT_NO_FATAL_FAILURE(DrawDiscBesideARectangle(cx, cy));
    ASSERT_NO_FATAL_FAILURE(LeaveSketchMode());
    const std::vector<SavedEntity> entities = SavedAs("rt.tx");
    ASSERT_NO_FATAL_FAILURE(ExpectOneCircleOfRadius(entities, 0.5));
}

// A disc whose diameter is dimensioned, beside a rectangle whose width and
// height are, picked and deleted in sketch mode:
// the deletion is a step of its own, so that Edit > Undo brings the disc
// back with its diameter and the rectangle stays; nothing is left
// unrecorded.
TEST_F(SketchHoles, DeletingADimensionedDiscIsOneUndoStepOfItsOwn) {
    int cx = 0, cy = 0;
    ASSERT_NO_FATAL_FAILURE(StartSketching(&cx, &cy));
    ASSERT_NO_FATAL_FAILURE(DrawDiscBesideARectangle(cx, cy));
    const int dx = cx + 400;
    const QImage small = Parked();
    KeepPicture(small, "delete-disc-1.png");
    const int disc = WidthOnRow(small, dx, cy, kRadius + 20) / 2;
    ASSERT_GT(disc, 5) << "the disc does not show";

    // The disc picked at its top, clear of its dimension, and deleted; the
    // question about what hangs on it answered yes.
    ASSERT_NO_FATAL_FAILURE(ChooseSelectTool());
    ClickAt(dx, BlueRow(small, dx, cy - disc), 1500);
    WindowInfo pick;
    if (WaitForChooser(&pick, 3000)) {
        const std::vector<std::pair<int, int>> choices = ChooserRows(desktop_->Capture(pick.rect));
        ASSERT_GE(choices.size(), 1u);
        ASSERT_TRUE(ChooseRow(pick, choices.front()));
    }
    KeepPicture(Parked(), "delete-disc-picked.png");
    WindowInfo box;
    if (DialogOpens([&] { desktop_->Key("Delete"); }, &box)) {
        KeepPicture(desktop_->Capture(box.rect), "delete-disc-question.png");
        desktop_->Key("Return");
        ASSERT_TRUE(DialogCloses(box)) << "the question stayed after Return";
    }
    const QImage deleted = Parked();
    KeepPicture(deleted, "delete-disc-deleted.png");
    EXPECT_LT(WidthOnRow(deleted, dx, cy, kRadius + 20), 4) << "the disc still shows after Delete";
    EXPECT_EQ(program_->Logs().find("no undo command is open"), std::string::npos)
        << "the deletion left changes unrecorded";

    // One Edit > Undo: the disc is back at its diameter, the rectangle with it.
    UndoFromEditMenu();
    const QImage undone = Parked();
    KeepPicture(undone, "delete-disc-undone.png");
    EXPECT_NEAR(WidthOnRow(undone, dx, cy, kRadius + 20) / 2, disc, 2) << "Undo did not bring the disc back";
    ASSERT_NO_FATAL_FAILURE(LeaveSketchMode());
    const std::vector<SavedEntity> entities = SavedAs("delete-disc.tx");
    ASSERT_NO_FATAL_FAILURE(ExpectOneCircleOfRadius(entities, 0.5));
    EXPECT_EQ(ShownLines(entities).size(), 4u) << Describe(entities);
    EXPECT_TRUE(program_->Running());
}

}  // namespace
}  // namespace torvex::desktop
