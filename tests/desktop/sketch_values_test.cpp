// Sketches on the desktop, as a user makes them, each on the work plane from
// the constraint palette's Sketch Mode:
// - a circle with a smart diameter dimension takes a typed 1.5 and, after a
//   click on the dimension's text with the select tool, a typed 3; one
//   Edit > Undo takes the 3 back and Redo gives it again; made a reference
//   from the dimension's menu it takes no typed value;
// - a rectangle with a smart dimension on its bottom side is extruded by one
//   click on the sketch (no question comes), then Edit Sketch from the
//   solid's menu, a click on the dimension's text and a typed 5 make the
//   sketch 5 wide and its extrusion 5 long;
// - the same rectangle takes a typed width of 4 through the Horizontal
//   dimension tool, picked from corner to corner;
// - the corner of a selected side dragged with the select tool reshapes the
//   rectangle (its other sides stay), and the Edit menu names the drag for
//   Undo and then for Redo;
// - Equal between two sides of a square shows its sign by both;
// - the Diameter tool's typed 3 makes a sketch circle 3 across.
// Each ends in the saved document read back or the screen probed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/saved_document.h"
#include "tests/desktop/sketch_values_desktop.h"

namespace torvex::desktop {
namespace {

using SketchValues = SketchValuesDesktopTest;

TEST_F(SketchValues, ACircleInASketchTakesATypedDiameterOf3) {
    int cx = 0, cy = 0;
    ASSERT_NO_FATAL_FAILURE(StartSketching(&cx, &cy));

    ASSERT_NO_FATAL_FAILURE(DrawCircle(cx, cy, kRadius));
    KeepPicture(Parked(), "values-circle.png");

    // The smart dimension: the circle picked on its outline, the text placed
    // outside it, then 3 typed and Enter.
    ASSERT_NO_FATAL_FAILURE(ChooseSmartDimension());
    ClickAt(cx, cy - kRadius, 1000);
    PlaceAfterApproach(cx + kRadius + 50, cy - kRadius - 50, cx + kRadius + 40, cy - kRadius - 40);
    KeepPicture(Parked(), "values-circle-dimensioned.png");
    const QImage placed = Parked();
    // 1.5 first, then 3: each typed value moves the circle.
    ASSERT_NO_FATAL_FAILURE(TypeValue("1.5", cx - 200, cy + 150));
    const QImage small = Parked();
    KeepPicture(small, "values-circle-1.5.png");
    const Rect around{cx - 4 * kRadius, cy - 4 * kRadius, 8 * kRadius, 8 * kRadius};
    EXPECT_GT(DifferingPixels(placed, small, around), 100) << "the circle did not take 1.5";
    // Then the dimension selected by a click on its text with the select
    // tool: its value goes into the bar, and 3 typed there moves the circle.
    desktop_->Key("Escape");
    desktop_->Settle(1000);
    ASSERT_NO_FATAL_FAILURE(ChooseSelectTool());
    // The circle's sides on the row of its centre; the text is the blue
    // right of the leader above the circle.
    const int width = WidthOnRow(small, cx, cy, 4 * kRadius);
    ASSERT_GT(width, 10) << "the circle does not show";
    const int left = cx - width / 2, top = cy - width / 2;
    int textX = -1, textY = -1;
    for (int y = cy - 4 * kRadius; y < top - 4; ++y)
        for (int x = left; x <= cx + 4 * kRadius; ++x)
            if (DimensionBlue(small.pixel(x, y)) && x > textX)
                textX = x, textY = y;
    ASSERT_GE(textX, 0) << "the dimension's text does not show";
    ClickAt(textX - 3, textY + 4, 1500);
    KeepPicture(desktop_->Capture(Frame().rect), "values-circle-selected.png");
    ASSERT_NO_FATAL_FAILURE(TypeValue("3", cx - 200, cy + 150));
    const QImage large = Parked();
    KeepPicture(large, "values-circle-3.png");
    EXPECT_GT(DifferingPixels(small, large, around), 100) << "the circle did not take 3";
    // One Edit > Undo takes the value back with the circle; Redo gives it again.
    const int smallWidth = WidthOnRow(small, cx, cy, 4 * kRadius);
    const int largeWidth = WidthOnRow(large, cx, cy, 4 * kRadius);
    EXPECT_NEAR(largeWidth, 2 * smallWidth, 4);
    ASSERT_NO_FATAL_FAILURE(EditRow(0));
    const QImage undone = Parked();
    KeepPicture(undone, "values-circle-undone.png");
    EXPECT_NEAR(WidthOnRow(undone, cx, cy, 4 * kRadius), smallWidth, 3) << "Undo did not take 3 back";
    ASSERT_NO_FATAL_FAILURE(EditRow(1));
    const QImage redone = Parked();
    EXPECT_NEAR(WidthOnRow(redone, cx, cy, 4 * kRadius), largeWidth, 3) << "Redo did not give 3 again";

    // Made a reference by the last row of the dimension's menu (Driving), the
    // dimension takes no typed value: 2 typed changes nothing.
    int refX = -1, refY = -1;
    for (int y = cy - 4 * kRadius; y < cy - largeWidth / 2 - 4; ++y)
        for (int x = cx - largeWidth / 2; x <= cx + 4 * kRadius; ++x)
            if (DimensionBlue(redone.pixel(x, y)) && x > refX)
                refX = x, refY = y;
    ASSERT_GE(refX, 0) << "the dimension's text does not show";
    {
        const WindowInfo menu = RightClickMenu(refX - 3, refY + 4);
        ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "no menu opened on the dimension";
        const std::vector<MenuRow> rows = RowsOf(menu);
        ASSERT_FALSE(rows.empty());
        ASSERT_TRUE(rows.back().enabled) << "the Driving row is greyed";
        desktop_->Click(rows.back().rect.x + 30, rows.back().rect.CentreY());
        desktop_->Settle(1500);
    }
    ClickAt(refX - 3, refY + 4, 1500);
    const QImage reference = Parked();
    KeepPicture(reference, "values-circle-reference.png");
    ASSERT_NO_FATAL_FAILURE(TypeValue("2", cx - 200, cy + 150));
    const QImage refused = Parked();
    KeepPicture(refused, "values-circle-refused.png");
    EXPECT_EQ(WidthOnRow(refused, cx, cy, 4 * kRadius), WidthOnRow(reference, cx, cy, 4 * kRadius))
        << "a typed value changed a reference dimension's circle";
    desktop_->Key("Escape");
    desktop_->Settle(1000);
    ASSERT_NO_FATAL_FAILURE(LeaveSketchMode());

    const std::vector<SavedEntity> entities = SavedAs("circle.tx");
    ASSERT_NO_FATAL_FAILURE(ExpectOneCircleOfRadius(entities, 1.5));
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

// The Diameter tool of "Dimen:" on a circle of a sketch, with the sketch's dimensions
// driving: 3 typed into the bar makes the circle 3 across at once (half as wide again as
// the 2 it was drawn), as its dimension then reads, and it is saved with radius 1.5.
TEST_F(SketchValues, TheDiameterToolsTypedValueDrivesTheCirclesDiameter) {
    int cx = 0, cy = 0;
    ASSERT_NO_FATAL_FAILURE(StartSketching(&cx, &cy));
    ASSERT_NO_FATAL_FAILURE(DrawCircle(cx, cy, kRadius));
    ASSERT_NO_FATAL_FAILURE(ChooseDimensionTool(kDiameterDimension));
    ClickAt(cx, cy - kRadius, 1000);
    PlaceAfterApproach(cx + kRadius + 50, cy - kRadius - 50, cx + kRadius + 40, cy - kRadius - 40);
    const QImage placed = Parked();
    ASSERT_NO_FATAL_FAILURE(TypeValue("3", cx - 200, cy + 150));
    const QImage three = Parked();
    KeepPicture(three, "values-diameter-3.png");
    EXPECT_NEAR(WidthOnRow(three, cx, cy, 4 * kRadius) * 2, WidthOnRow(placed, cx, cy, 4 * kRadius) * 3, 12)
        << "the circle did not grow from 2 to 3 across";
    desktop_->Key("Escape");
    desktop_->Settle(1000);
    ASSERT_NO_FATAL_FAILURE(LeaveSketchMode());
    const std::vector<SavedEntity> entities = SavedAs("diameter.tx");
    ASSERT_NO_FATAL_FAILURE(ExpectOneCircleOfRadius(entities, 1.5));
    EXPECT_TRUE(program_->Running());
}

TEST_F(SketchValues, ARectangleInASketchTakesATypedWidthOf5AndItsExtrusionIs5Long) {
    int cx = 0, cy = 0;
    ASSERT_NO_FATAL_FAILURE(StartSketching(&cx, &cy));

    ASSERT_NO_FATAL_FAILURE(DrawRectangle(cx, cy));
    const int left = cx - 160, right = cx + 160, bottom = cy + 90, top = cy - 90;

    // The smart dimension on the bottom side, placed below it.
    ASSERT_NO_FATAL_FAILURE(ChooseSmartDimension());
    DimensionPlacedBelow(cx + 40, bottom);
    ASSERT_NO_FATAL_FAILURE(LeaveSketchMode());
    const QImage dimensioned = Parked();
    KeepPicture(dimensioned, "values-rectangle-dimensioned.png");

    // Window > Solids, its Profiles button: Extrude; one click on the
    // sketch's left side takes the sketch, 2 typed and Enter extrude it.
    ASSERT_NO_FATAL_FAILURE(ChooseExtrudeTool());
    ClickAt(left, cy + 20, 1500);
    // The side and its sketch are both under the pointer: the chooser asks,
    // and its last row, the sketch, is the profile.
    WindowInfo chooser;
    ASSERT_TRUE(WaitForChooser(&chooser)) << "the click on the sketch's side opened no chooser";
    QImage list = desktop_->Capture(chooser.rect);
    KeepPicture(list, "values-rectangle-profile-chooser.png");
    std::vector<std::pair<int, int>> choices = ChooserRows(list);
    ASSERT_GE(choices.size(), 2u) << "the chooser shows fewer than two rows";
    ASSERT_TRUE(ChooseRow(chooser, choices.back())) << "the chooser stayed after its row was clicked";
    ASSERT_NO_FATAL_FAILURE(TypeValue("2", cx + 10, top - 60));
    desktop_->Key("Escape");
    desktop_->Settle(700);
    desktop_->Key("Escape");
    const QImage extruded = Parked();
    KeepPicture(extruded, "values-rectangle-extruded.png");

    // A secondary click on the sketch's left side, where the extrusion's edge
    // lies over it: the click is ambiguous and the pick object chooser asks.
    // Its last row is the extrusion (the sketch's side comes before it in
    // the model); the solid's menu follows, whose Edit Sketch row comes
    // before its last row, Transparent.
    desktop_->Click(left, cy + 20, 3);
    ASSERT_TRUE(WaitForChooser(&chooser)) << "the click over the side and the edge opened no chooser";
    list = desktop_->Capture(chooser.rect);
    KeepPicture(list, "values-rectangle-chooser.png");
    choices = ChooserRows(list);
    ASSERT_GE(choices.size(), 2u) << "the chooser shows fewer than two rows";
    ASSERT_TRUE(ChooseRow(chooser, choices.back())) << "the chooser stayed after its row was clicked";
    const WindowInfo menu = WaitForMenu();
    ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "no menu opened on the sketch";
    KeepPicture(desktop_->Capture(menu.rect), "values-rectangle-menu.png");
    const std::vector<MenuRow> rows = RowsOf(menu);
    ASSERT_GE(rows.size(), 2u);
    desktop_->Click(rows[rows.size() - 2].rect.x + 30, rows[rows.size() - 2].rect.CentreY());
    Rect badge;
    ASSERT_TRUE(WaitUntil([&] { return Badge(&badge); }, 15000)) << "no badge after Edit Sketch";
    const QImage editing = Parked();
    KeepPicture(editing, "values-rectangle-edit-sketch.png");

    // The dimension's text, below the bottom side, selected with the select
    // tool: 5 typed there.
    ASSERT_NO_FATAL_FAILURE(ChooseSelectTool());
    int textX = -1, textY = -1;
    for (int y = bottom + 12; y < bottom + 120 && textX < 0; ++y)
        for (int x = left; x <= right && textX < 0; ++x)
            if (DimensionBlue(editing.pixel(x, y)))
                textX = x, textY = y;
    ASSERT_GE(textX, 0) << "the dimension's text does not show";
    ClickAt(textX + 2, textY + 4, 1500);
    KeepPicture(Parked(), "values-rectangle-selected.png");
    ASSERT_NO_FATAL_FAILURE(TypeValue("5", cx - 200, top - 120));
    KeepPicture(Parked(), "values-rectangle-typed.png");
    ASSERT_NO_FATAL_FAILURE(LeaveSketchMode());
    KeepPicture(Parked(), "values-rectangle-left.png");

    const std::vector<SavedEntity> entities = SavedAs("rectangle.tx");
    const std::vector<const SavedEntity*> sides = ShownLines(entities);
    ASSERT_EQ(sides.size(), 4u) << Describe(entities);
    EXPECT_NEAR(std::abs(sides[0]->points[1].x - sides[0]->points[0].x), 5.0, 1e-6) << Describe(entities);
    EXPECT_EQ(CountConstraints(entities, kDrivingLength), 1) << Describe(entities);
    const SavedEntity* extrusion = nullptr;
    for (const SavedEntity& e : entities)
        if (e.type == kSavedSolid && !e.hidden && e.HasBody())
            extrusion = &e;
    ASSERT_NE(extrusion, nullptr) << "no extrusion was saved: " << Describe(entities);
    EXPECT_NEAR(extrusion->Size(0), 5.0, 1e-4) << Describe(*extrusion);
    EXPECT_NEAR(extrusion->Size(2), 2.0, 1e-4) << Describe(*extrusion);
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

// The "Dimen:" palette's Horizontal tool from corner to corner of the
// bottom side, the dimension placed below it: 4 typed right after makes the
// rectangle 4 wide, as the smart tool's dimension does.
TEST_F(SketchValues, ARectangleInASketchTakesATypedWidthOf4FromTheHorizontalTool) {
    int cx = 0, cy = 0;
    ASSERT_NO_FATAL_FAILURE(StartSketching(&cx, &cy));
    ASSERT_NO_FATAL_FAILURE(DrawRectangle(cx, cy));
    const int left = cx - 160, right = cx + 160, bottom = cy + 90, top = cy - 90;

    ASSERT_NO_FATAL_FAILURE(ChooseDimensionTool(kHorizontalDimension));
    ClickAt(left, bottom, 1000);
    desktop_->Move(right - 10, bottom - 10);
    desktop_->Settle(500);
    ClickAt(right, bottom, 1000);
    PlaceAfterApproach(cx, bottom + 60, cx, bottom + 50);
    KeepPicture(Parked(), "values-horizontal-placed.png");
    ASSERT_NO_FATAL_FAILURE(TypeValue("4", cx - 200, top - 120));
    KeepPicture(Parked(), "values-horizontal-typed.png");
    desktop_->Key("Escape");
    desktop_->Settle(1000);
    ASSERT_NO_FATAL_FAILURE(LeaveSketchMode());

    const std::vector<SavedEntity> entities = SavedAs("horizontal.tx");
    const std::vector<const SavedEntity*> sides = ShownLines(entities);
    ASSERT_NO_FATAL_FAILURE(ExpectClosedRectangle(sides, entities));
    EXPECT_NEAR(std::abs(sides[0]->points[1].x - sides[0]->points[0].x), 4.0, 1e-6) << Describe(entities);
    EXPECT_EQ(CountConstraints(entities, kDrivingLength), 1) << Describe(entities);
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

TEST_F(SketchValues, ACornerDraggedWithTheSelectToolReshapesTheSketch) {
    int cx = 0, cy = 0;
    ASSERT_NO_FATAL_FAILURE(StartSketching(&cx, &cy));
    ASSERT_NO_FATAL_FAILURE(DrawRectangle(cx, cy));
    ASSERT_NO_FATAL_FAILURE(ChooseSelectTool());
    // The sides as drawn (the clicks snap to the grid).
    const QImage drawn = Parked();
    const int topRow = BlueRow(drawn, cx - 80, cy - 90), bottomRow = BlueRow(drawn, cx - 80, cy + 90);
    const int leftColumn = BlueColumn(drawn, cx - 160, cy), rightColumn = BlueColumn(drawn, cx + 160, cy);
    ASSERT_TRUE(topRow >= 0 && bottomRow >= 0 && leftColumn >= 0 && rightColumn >= 0)
        << "the rectangle does not show";
    // The top side selected by a click, then its right end, the upper right
    // corner, pressed and dragged up and to the right.
    ClickAt(cx - 80, topRow, 1200);
    desktop_->Press(rightColumn, topRow);
    desktop_->Settle(300);
    for (int step = 1; step <= 6; ++step) {
        desktop_->Move(rightColumn + step * 10, topRow - step * 10);
        desktop_->Settle(150);
    }
    desktop_->Release(rightColumn + 60, topRow - 60);
    desktop_->Settle(1500);
    desktop_->Key("Escape");
    desktop_->Settle(700);
    const QImage dragged = Parked();
    KeepPicture(dragged, "values-corner-dragged.png");
    // The corner went up and to the right; the other sides stayed.
    const int newTop = BlueRow(dragged, cx - 80, topRow - 50),
              newRight = BlueColumn(dragged, rightColumn + 50, cy);
    EXPECT_LT(newTop, topRow - 30) << "the top side did not go up";
    EXPECT_GT(newRight, rightColumn + 30) << "the right side did not go right";
    EXPECT_EQ(BlueRow(dragged, cx - 80, bottomRow), bottomRow) << "the bottom side moved";
    EXPECT_EQ(BlueColumn(dragged, leftColumn, cy), leftColumn) << "the left side moved";

    // Edit > Undo takes the drag back as one step; Redo does it again.
    // The Edit menu names the drag, also after the Tools palette and the
    // drawing were clicked (the drawing window activated again): its Undo
    // row reads longer than "Can't Redo" below it.
    std::vector<int> labels;
    ASSERT_NO_FATAL_FAILURE(ClickToolsAndDrawing());
    ASSERT_NO_FATAL_FAILURE(EditLabels(&labels, "values-corner-edit-menu.png"));
    EXPECT_GT(labels[0], labels[1] + 15) << "the Edit menu does not name the drag it undoes";
    ASSERT_NO_FATAL_FAILURE(EditRow(0));
    const QImage undone = Parked();
    KeepPicture(undone, "values-corner-undone.png");
    EXPECT_EQ(BlueColumn(undone, rightColumn, cy), rightColumn) << "Undo did not take the drag back";
    // Now Redo names the drag: its row reads longer than "Can't Redo" did.
    std::vector<int> after;
    ASSERT_NO_FATAL_FAILURE(ClickToolsAndDrawing());
    ASSERT_NO_FATAL_FAILURE(EditLabels(&after, "values-corner-edit-menu-undone.png"));
    EXPECT_GT(after[1], labels[1] + 15) << "the Edit menu does not name the drag it redoes";
    ASSERT_NO_FATAL_FAILURE(EditRow(1));
    EXPECT_EQ(BlueColumn(Parked(), newRight, cy), newRight) << "Redo did not drag again";
    ASSERT_NO_FATAL_FAILURE(LeaveSketchMode());

    // The saved rectangle: closed, its sides level or upright, the lower
    // left corner where it was drawn and the upper right one moved away.
    const std::vector<SavedEntity> entities = SavedAs("corner.tx");
    const std::vector<const SavedEntity*> sides = ShownLines(entities);
    ASSERT_NO_FATAL_FAILURE(ExpectClosedRectangle(sides, entities));
    const SavedPoint &lowerLeft = sides[0]->points[0], &upperRight = sides[1]->points[1];
    const double drawnRatio = static_cast<double>(rightColumn - leftColumn) / (bottomRow - topRow);
    const double savedRatio = (upperRight.x - lowerLeft.x) / (upperRight.y - lowerLeft.y);
    EXPECT_GT(upperRight.x, lowerLeft.x);
    EXPECT_GT(upperRight.y, lowerLeft.y);
    EXPECT_LT(savedRatio, drawnRatio * 0.95) << "the rectangle kept its shape: it was moved, not reshaped";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

TEST_F(SketchValues, EqualMarksBothLines) {
    int cx = 0, cy = 0;
    ASSERT_NO_FATAL_FAILURE(StartSketching(&cx, &cy));
    // A square, so that Equal moves nothing and only its signs show.
    ASSERT_NO_FATAL_FAILURE(DrawRectangle(cx, cy, 90));
    const QImage drawn = Parked();
    const int bottomRow = BlueRow(drawn, cx, cy + 90), rightColumn = BlueColumn(drawn, cx + 90, cy);
    const int leftColumn = BlueColumn(drawn, cx - 90, cy), topRow = BlueRow(drawn, cx, cy - 90);
    ASSERT_TRUE(bottomRow >= 0 && rightColumn >= 0 && leftColumn >= 0 && topRow >= 0)
        << "the square does not show";

    // The constraint palette's Equal item, then the bottom side and the right side.
    WindowInfo palette;
    ASSERT_TRUE(desktop_->FindWindow("Sketch", false, &palette)) << "no constraint palette in sketch mode";
    constexpr int kItems = 15, kEqualItem = 12;
    ASSERT_GE(palette.rect.h, kItems * 24);
    const int itemsTop = palette.rect.h - kItems * 24;
    ClickAt(palette.rect.x + 15, palette.rect.y + itemsTop + kEqualItem * 24 + 12, 1500);
    const QImage before = Parked();
    ClickAt((leftColumn + 3 * rightColumn) / 4 - 30, bottomRow, 1200);
    ClickAt(rightColumn, (3 * topRow + bottomRow) / 4 - 30, 2000);
    desktop_->Key("Escape");
    desktop_->Settle(1000);
    const QImage equal = Parked();
    KeepPicture(equal, "values-equal.png");

    // A sign beside each side, none by the left one.
    const int width = rightColumn - leftColumn, height = bottomRow - topRow;
    const Rect bySide{leftColumn + 10, bottomRow - 30, width - 20, 28};
    const Rect byRight{rightColumn - 30, topRow + 10, 60, height - 20};
    const Rect byLeft{leftColumn - 30, topRow + 10, 60, height - 20};
    EXPECT_GT(DifferingPixels(before, equal, bySide), 15) << "no sign by the bottom side";
    EXPECT_GT(DifferingPixels(before, equal, byRight), 15) << "no sign by the right side";
    EXPECT_LT(DifferingPixels(before, equal, byLeft), 15) << "the left side changed";
    ASSERT_NO_FATAL_FAILURE(LeaveSketchMode());
    const std::vector<SavedEntity> entities = SavedAs("equal.tx");
    EXPECT_EQ(CountConstraints(entities, kEqualLength), 1) << Describe(entities);
    EXPECT_TRUE(program_->Running());
}

}  // namespace
}  // namespace torvex::desktop
