// The Planar Area Properties dialog driven by its own events: the figures of
// a real face in its fields, the eight-line report, the centroid point and
// the two one-inch axis lines OK makes in one undo command (also in a
// millimetre document), and a dialog given nothing to show.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/dialogs/analysis/planar_area.h"
#include "modeling/ui/controls/checkbox.h"
#include "platform/kernel/mesh/facet_body.h"
#include "tests/dialogs/analysis/massprop_fixture.h"

namespace torvex::test {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Tests build a sheet, hand the dialog a PlanarProperties record and then act through events.
// Start has to come before the fields are read, and boxes are ticked before OK is pushed.
class PlanarAreaDialog : public DocDialogFixture {
  protected:
    // The display preferences provider is global and outlives a test, so it is removed here before
    // the document goes, or later tests would run in the last unit set.
    void TearDown() override {
        TXT_SetDisplayPrefsProvider(nullptr);
        DocDialogFixture::TearDown();
    }
    // A w x h rectangle sheet centred at the point, turned by the angle about Z.
    SolidClass* AddRectangle(double cx, double cy, double w, double h, double degrees) {
        // Each corner is turned about the centre and then moved. For the 10 x 4 plate at (5, 2)
        // turned by 30 degrees, the corner (5, 2) from the centre lands at x = 5 + 4.330 - 1 =
        // 8.330 and y = 2 + 2.5 + 1.732 = 6.232.
        const double a = degrees * kPi / 180.0;
        const auto corner = [&](double u, double v) {
            return tvk::Point3{cx + u * std::cos(a) - v * std::sin(a), cy + u * std::sin(a) + v * std::cos(a),
                               0};
        };
        return AddSolid(tvk::makeQuadSheet(corner(-w / 2, -h / 2), corner(w / 2, -h / 2),
                                           corner(w / 2, h / 2), corner(-w / 2, h / 2)),
                        "Plate");
    }
    static void Start(kelMassProp2DDlgC& d) {
        kelEventDlg start(KEL_DLG_INIT);
        kelDialog::SendEvent(&d, d.GetId(), &start);
    }
    // This sets the box's state without sending an event, so the choice takes effect only when OK
    // is pushed.
    static void Check(kelMassProp2DDlgC& d, int32_t id) {
        dynamic_cast<kelCheckBtnControl*>(d.FindControl(id))->SetCheck(1);
    }
    static void Push(kelMassProp2DDlgC& d, int32_t id) {
        kelEventPushBtn pushed(KEL_BTN_PRESSED);
        kelDialog::SendEvent(&d, id, &pushed);
    }
    // The text is returned as displayed, already rounded, so numeric checks on it need a tolerance
    // that fits the shown decimals.
    static std::string Field(kelMassProp2DDlgC& d, int32_t id) {
        char text[128] = {};
        d.GetItemText(id, text, sizeof text);
        return text;
    }

    TempDir scratch_;
};

// The angle of a direction in the XY plane, folded into [0, 180).
double FoldedDegrees(const double* v) {
    // An axis and its opposite are the same line, so both must give one angle. A direction at -150
    // degrees becomes 30, and one at exactly 180 becomes 0.
    double d = std::atan2(v[1], v[0]) * 180.0 / kPi;
    while (d < 0)
        d += 180.0;
    while (d >= 180.0)
        d -= 180.0;
    return d;
}

TEST_F(PlanarAreaDialog, ShowsTheFiguresOfATurnedRectangleWithItsAxesTurnedToo) {
    SolidClass* plate = AddRectangle(5, 2, 10, 4, 30);
    PlanarProperties record{};
    ASSERT_EQ(GEI_PlanarProperties(plate, nullptr, &record), 1);
    EXPECT_NEAR(record.area, 40.0, 1e-6);
    EXPECT_NEAR(record.perimeter, 28.0, 1e-6);
    EXPECT_NEAR(record.centroid[0], 5.0, 1e-6);
    EXPECT_NEAR(record.centroid[1], 2.0, 1e-6);
    // The long side's axis carries the smaller moment (h^3 w / 12 against w^3 h / 12).
    const double* weak = record.moment1 < record.moment2 ? record.axis1 : record.axis2;
    // Which of the two moments comes first is not assumed, so the axes are paired with their
    // moments before the angles are compared.
    const double* strong = record.moment1 < record.moment2 ? record.axis2 : record.axis1;
    EXPECT_NEAR(FoldedDegrees(weak), 30.0, 1e-4);
    EXPECT_NEAR(FoldedDegrees(strong), 120.0, 1e-4);
    // With h = 4 and w = 10 the smaller moment is 64 * 10 / 12 = 53.33, while the other is 1000 *
    // 4 / 12 = 333.33.
    EXPECT_NEAR(std::min(record.moment1, record.moment2), 64.0 * 10 / 12, 1e-4);

    kelMassProp2DDlgC d(plate, &record, "inches", 0, 0);
    Start(d);
    EXPECT_NEAR(std::stod(Field(d, PLANAR_AREA)), 40.0, 1e-9);
    EXPECT_NEAR(std::stod(Field(d, PLANAR_PERIMETER)), 28.0, 1e-9);
    EXPECT_NEAR(std::stod(Field(d, PLANAR_CENTROID)), 5.0, 1e-3);
    EXPECT_NEAR(std::stod(Field(d, PLANAR_CENTROID + 1)), 2.0, 1e-3);
    // A component such as cos 30 = 0.8660254 is displayed rounded, hence the wider tolerance than
    // for the area and perimeter.
    EXPECT_NEAR(std::stod(Field(d, PLANAR_AXIS_X)), record.axis1[0], 1e-3);
    EXPECT_NEAR(std::stod(Field(d, PLANAR_AXIS_Y + 1)), record.axis2[1], 1e-3);
    EXPECT_EQ(Field(d, PLANAR_LENGTH_UNIT), "inches");
    // The dialog is given only the length unit's name and forms the area and moment units by
    // adding a power to it.
    EXPECT_EQ(Field(d, PLANAR_AREA_UNIT), "inches^2");
    EXPECT_EQ(Field(d, PLANAR_MOMENT_UNIT), "inches^4");
}

TEST_F(PlanarAreaDialog, TheReportIsEightLinesWithSixDecimals) {
    SolidClass* plate = AddRectangle(0, 0, 10, 10, 0);
    PlanarProperties record{};
    ASSERT_EQ(GEI_PlanarProperties(plate, nullptr, &record), 1);
    // Only the figures the report prints are fixed here: a square's principal
    // axes are any pair in its plane.
    record.axis1[0] = 1, record.axis1[1] = 0, record.axis1[2] = 0;
    record.axis2[0] = 0, record.axis2[1] = 1, record.axis2[2] = 0;
    // A tiny negative remainder would print as -0.000000 and break the exact comparison of the
    // text.
    record.centroid[2] = 0;
    kelMassProp2DDlgC d(plate, &record, "inches", 0, 0);
    const std::string path = scratch_.file("planar.log");
    ASSERT_TRUE(d.WriteReport(path));
    // For a side of 10 the perimeter is 40, the area 100 and both moments 10000 / 12 = 833.333333.
    // The blanks before most line ends belong to the format, as the file is compared byte for
    // byte.
    const std::string expected =
        "Properties for 'Plate'\n"
        "--------------------------------------\n"
        "Perimeter    40.000000  inches \n"
        "Area         100.000000  inches^2 \n"
        "Centroid     0.000000  0.000000  0.000000 \n"
        "Pr. Moments  833.333333  833.333333 inches^4\n"
        "Pr. X Axis   1.000000  0.000000  0.000000 \n"
        "Pr. Y Axis   0.000000  1.000000  0.000000 \n";
    EXPECT_EQ(ReadFileBytes(path), expected);
    // A folder that does not exist is said, not written.
    EXPECT_FALSE(d.WriteReport(scratch_.file("missing/planar.log")));
}

TEST_F(PlanarAreaDialog, OkMakesThePointAndAxesInOneUndoCommandInEveryUnit) {
    // The first case ticks nothing and must leave no undo command. The others cover both boxes in
    // two units, and the axes without the point.
    const struct {
        int16_t unit;
        double scale;  // display units per inch
        bool point, axes;
        size_t points, lines;
    } cases[] = {
        {UNIT_INCH, 1.0, false, false, 0, 0},
        {UNIT_INCH, 1.0, true, true, 1, 2},
        {UNIT_MM, 25.4, true, true, 1, 2},
        {UNIT_MM, 25.4, false, true, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.unit) + (c.point ? " point" : "") + (c.axes ? " axes" : ""));
        // The unit is captured by value, so the provider stays valid after the loop variable is
        // gone.
        TXT_SetDisplayPrefsProvider([unit = c.unit] {
            TXT_DisplayPrefs p;
            p.UnitType = unit;
            return p;
        });
        // Read before the plate is added, so adding the plate must not leave an undo command
        // either.
        const int32_t undoBefore = history.CountUndo();
        PlanarProperties record{};
        // The record holds display units, while the model is checked in inches. In millimetres the
        // centroid is (25.4, 50.8, 12.7), and the point must still land at (1, 2, 0.5).
        record.area = 6 * c.scale * c.scale;
        record.centroid[0] = 1 * c.scale, record.centroid[1] = 2 * c.scale,
        record.centroid[2] = 0.5 * c.scale;
        // The axes are directions of length one and take no scale. Their z components stay zero
        // from the record's initialisation.
        record.axis1[0] = std::cos(kPi / 6), record.axis1[1] = std::sin(kPi / 6);
        record.axis2[0] = -std::sin(kPi / 6), record.axis2[1] = std::cos(kPi / 6);
        // The plate is centred on the origin while the record puts the centroid elsewhere, so a
        // point at (1, 2, 0.5) shows that the dialog works from the record and not from the body.
        SolidClass* plate = AddRectangle(0, 0, 2, 3, 0);
        {
            kelMassProp2DDlgC d(plate, &record, "units", 0, 0);
            Start(d);
            if (c.point)
                Check(d, PLANAR_MAKE_POINT);
            if (c.axes)
                Check(d, PLANAR_MAKE_AXES);
            Push(d, KEL_ID_OK);
            EXPECT_EQ(d.GetResult(), 1);
        }
        // The counts hold for this case alone, because each earlier case undid what it had made.
        const auto points = Live<PointClass>();
        const auto lines = Live<LineClass>();
        ASSERT_EQ(points.size(), c.points);
        ASSERT_EQ(lines.size(), c.lines);
        // The undo count rises by one whether the dialog made two entities or three, and stays as
        // it was when it made none.
        EXPECT_EQ(history.CountUndo(), undoBefore + (c.points + c.lines > 0 ? 1 : 0));
        if (c.point) {
            const Pt3D p = points[0]->RefPts(0);
            EXPECT_NEAR(p.x, 1.0, 1e-9);
            EXPECT_NEAR(p.y, 2.0, 1e-9);
            EXPECT_NEAR(p.z, 0.5, 1e-9);
        }
        // The line of the first axis is red and comes first in the model, and the line of the
        // second is blue. The loop relies on that order to choose the axis it compares with.
        const Color8 colours[2] = {{255, 0, 0}, {0, 0, 255}};
        for (size_t i = 0; i < lines.size(); ++i) {
            Color8 colour;
            lines[i]->GetColor(&colour);
            EXPECT_EQ(colour.red, colours[i].red) << i;
            EXPECT_EQ(colour.blue, colours[i].blue) << i;
            Pt3D a, b;
            // Parameters 0 and 1 give the two ends. The line has to start at the centroid and run
            // along the positive axis, so a reversed line fails too.
            lines[i]->Evaluate(0, 0.0, &a, nullptr);
            lines[i]->Evaluate(0, 1.0, &b, nullptr);
            // One inch whatever the unit: 25.4 mm in a millimetre document.
            EXPECT_NEAR(Pt3D_Distance(a, b), 1.0, 1e-9) << i;
            EXPECT_NEAR(a.x, 1.0, 1e-9) << i;
            const double* axis = i == 0 ? record.axis1 : record.axis2;
            EXPECT_NEAR(b.x - a.x, axis[0], 1e-9) << i;
            EXPECT_NEAR(b.y - a.y, axis[1], 1e-9) << i;
        }
        if (c.points + c.lines > 0) {
            // A single undo must remove the point and both axes together, which also empties the
            // model of them for the next case.
            history.PerformUndo(0);
            EXPECT_TRUE(Live<PointClass>().empty());
            EXPECT_TRUE(Live<LineClass>().empty());
        }
    }
}

TEST_F(PlanarAreaDialog, NothingToShowOrCancelMakesNothing) {
    SolidClass* plate = AddRectangle(0, 0, 2, 2, 0);
    {
        // Without a record the dialog ends with result 0 during the init event and says why in
        // exactly one message box.
        kelMassProp2DDlgC d(plate, nullptr, "inches", 0, 0);
        Start(d);
        EXPECT_EQ(d.GetResult(), 0);
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0], "There are no planar area properties to show.");
    }
    PlanarProperties record{};
    record.area = 4;
    kelMassProp2DDlgC d(plate, &record, "inches", 0, 0);
    Start(d);
    // Both boxes are ticked before Cancel, so an empty model shows that Cancel overrides the
    // choices and not that nothing was chosen.
    Check(d, PLANAR_MAKE_POINT);
    Check(d, PLANAR_MAKE_AXES);
    Push(d, KEL_ID_CANCEL);
    EXPECT_EQ(d.GetResult(), 0);
    EXPECT_TRUE(Live<PointClass>().empty());
    EXPECT_TRUE(Live<LineClass>().empty());
    EXPECT_EQ(history.CountUndo(), 0);
}

}  // namespace
}  // namespace torvex::test
