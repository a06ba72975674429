// The mass properties rows against hand figures: a cube in every unit family,
// a cylinder's moments, the total row's composition about the common centre of
// mass, densities that count as equal or mixed, bodies the kernel cannot
// integrate; writing densities and materials back under undo; the highlight.
#include "modeling/dialogs/analysis/massprop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "modeling/base/units.h"
#include "modeling/dialogs/analysis/massprop_report.h"
#include "modeling/ports/message_port.h"
#include "platform/kernel/blends/blend_faces.h"
#include "platform/kernel/bodies/face_sheet.h"
#include "tests/dialogs/analysis/massprop_fixture.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kLbKg = 0.45359237;

void ExpectRelative(double actual, double expected, double tolerance, const char* what) {
    EXPECT_NEAR(actual, expected, std::fabs(expected) * tolerance) << what;
}

class MassPropRows : public MassPropFixture {
  protected:
    // The entities of the model that are not deleted.
    int32_t LiveCount() const {
        int32_t n = 0;
        for (EntListElement* e = document->model->GetHead(); e != nullptr; e = e->Next())
            if (e->GetEntity() != nullptr && e->GetEntity()->Flags().deleteState == ENT_LIVE)
                ++n;
        return n;
    }
};

TEST_F(MassPropRows, AnInchCubeAtSteelDensityInEveryUnitFamily) {
    MassPropNode row(AddBlock({0.5, 0.5, 0.5}, 1, 1, 1));
    ASSERT_TRUE(row.HasResult());
    row.SetDensity(0.284);
    const struct {
        int16_t unit;
        double volume, density, mass, ixx, centroidX;
    } cases[] = {
        {UNIT_INCH, 1, 0.284, 0.284, 0.284 / 6, 0.5},
        {UNIT_FOOT, 1.0 / 1728, 0.284 * 1728, 0.284, 0.284 / 6 / 144, 0.5 / 12},
        {UNIT_CM, std::pow(2.54, 3), 0.284 * kLbKg / std::pow(2.54, 3), 0.284 * kLbKg,
         0.284 / 6 * kLbKg * 2.54 * 2.54, 1.27},
        {UNIT_YARD, 1.0 / 46656, 0.284 * 1728, 0.284, 0.284 / 6 / 144, 0.5 / 36},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        ExpectRelative(row.GetVolume(c.unit), c.volume, 1e-6, "volume");
        ExpectRelative(row.GetDensity(c.unit), c.density, 1e-6, "density");
        ExpectRelative(row.GetMass(c.unit), c.mass, 1e-6, "mass");
        ExpectRelative(row.GetIxx(c.unit), c.ixx, 1e-6, "Ixx");
        ExpectRelative(row.GetPrincipalMoment1(c.unit), c.ixx, 1e-6, "principal moment");
        ExpectRelative(row.GetCentroidX(c.unit), c.centroidX, 1e-6, "centroid");
    }
    // A cylinder of radius 1 and height 3 about its own axes, times the density.
    MassPropNode cylinder(AddSolid(tvk::makeCylinderCone({0, 0, 0}, {0, 0, 3}, 1, 1, 1, {1, 0, 0})));
    cylinder.SetDensity(0.1);
    const double mass = kPi * 3 * 0.1;
    ExpectRelative(cylinder.GetMass(UNIT_INCH), mass, 1e-3, "cylinder mass");
    ExpectRelative(cylinder.GetIzz(UNIT_INCH), mass / 2, 1e-3, "cylinder Izz");
    ExpectRelative(cylinder.GetIxx(UNIT_INCH), mass * (3 + 9) / 12, 1e-3, "cylinder Ixx");
}

// Two solid rows and their total.
struct TwoRows {
    TwoRows(EntData* first, EntData* second) : a(first), b(second), total(nullptr) {
        total.AddChild(&a);
        total.AddChild(&b);
    }
    MassPropNode a, b, total;
};

TEST_F(MassPropRows, TheTotalComposesItsChildrenAboutTheirCommonCentre) {
    using Getter = double (MassPropNode::*)(int16_t) const;
    const Getter tensor[6] = {&MassPropNode::GetIxx, &MassPropNode::GetIyy, &MassPropNode::GetIzz,
                              &MassPropNode::GetIyz, &MassPropNode::GetIzx, &MassPropNode::GetIxy};
    const Getter principal[3] = {&MassPropNode::GetPrincipalMoment1, &MassPropNode::GetPrincipalMoment2,
                                 &MassPropNode::GetPrincipalMoment3};
    struct Case {
        const char* name;
        tvk::Point3 a, b;
        double densityA, densityB;
        Pt3D centroid;
        double tensor[6];  // xx, yy, zz, yz, zx, xy
        double principal[3];
    };
    const double own = 1.0 / 6;  // a unit cube's moment about its centre, unit density
    // clang-format off
    const Case cases[] = {
        // Equal masses 10 apart: centroid in the middle, Iyy and Izz gain m d^2 each.
        {"apart in x", {0, 0, 0}, {10, 0, 0}, 1, 1, {5, 0, 0},
         {2 * own, 2 * own + 50, 2 * own + 50, 0, 0, 0}, {2 * own, 2 * own + 50, 2 * own + 50}},
        // Off the axes: the product of the offsets shows as the negated tensor element.
        {"off-centre", {0, 0, 0}, {2, 4, 0}, 1, 1, {1, 2, 0},
         {2 * own + 8, 2 * own + 2, 2 * own + 10, 0, 0, -4}, {2 * own, 2 * own + 10, 2 * own + 10}},
        // Masses weigh the centre: three times the density pulls it to 7.5.
        {"weighted", {0, 0, 0}, {10, 0, 0}, 1, 3, {7.5, 0, 0},
         {4 * own, 4 * own + 75, 4 * own + 75, 0, 0, 0}, {4 * own, 4 * own + 75, 4 * own + 75}},
        // No mass at all: every composed value is 0.
        {"massless", {0, 0, 0}, {10, 0, 0}, 0, 0, {0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoRows rows(AddBlock(c.a, 1, 1, 1), AddBlock(c.b, 1, 1, 1));
        rows.total.AddChild(&rows.a);  // once only
        ASSERT_TRUE(rows.total.IsTotal());
        EXPECT_EQ(rows.total.ChildCount(), 2);
        rows.a.SetDensity(c.densityA);
        rows.b.SetDensity(c.densityB);
        Pt3D centroid;
        rows.total.GetCentroid(&centroid, UNIT_INCH);
        EXPECT_NEAR(Pt3D_Distance(centroid, c.centroid), 0, 1e-9);
        EXPECT_NEAR(rows.total.GetMass(UNIT_INCH), c.densityA + c.densityB, 1e-9);
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR((rows.total.*tensor[i])(UNIT_INCH), c.tensor[i], 1e-6) << "tensor element " << i;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR((rows.total.*principal[i])(UNIT_INCH), c.principal[i], 1e-6) << "principal " << i;
    }
}

TEST_F(MassPropRows, DensitiesWithinAMillionthAreOneDensityOthersAreMixed) {
    const struct {
        double a, b;
        bool mixed;
        double shown;
    } cases[] = {
        {0.1, 0.1000005, false, 0.1},
        {0.1, 0.2, true, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.b);
        TwoRows rows(AddBlock({0, 0, 0}, 1, 1, 1), AddBlock({5, 0, 0}, 2, 1, 1));
        rows.a.SetDensity(c.a);
        rows.b.SetDensity(c.b);
        rows.a.SetMaterialId(1);
        rows.b.SetMaterialId(c.mixed ? 2 : 1);
        bool mixed = !c.mixed;
        EXPECT_NEAR(rows.total.GetDensity(UNIT_INCH, &mixed), c.shown, 1e-12);
        EXPECT_EQ(mixed, c.mixed);
        EXPECT_EQ(rows.total.GetMaterialId(&mixed), c.mixed ? -1 : 1);
        EXPECT_EQ(mixed, c.mixed);
        EXPECT_EQ(MassProp_DensityEqual(c.a, c.b), !c.mixed);
        // The masses are each child's own, mixed or not.
        EXPECT_NEAR(rows.total.GetMass(UNIT_INCH), c.a * 1 + c.b * 2, 1e-9);
    }
    // A density given to the total goes to every child.
    TwoRows rows(AddBlock({0, 0, 0}, 1, 1, 1), AddBlock({5, 0, 0}, 1, 1, 1));
    rows.total.SetDensity(0.3);
    rows.total.SetMaterialId(257);
    EXPECT_EQ(rows.b.GetDensity(0), 0.3);
    EXPECT_EQ(rows.b.GetMaterialId(), 257);
}

// The kernel's reports, recorded.
class KernelReports : public MessagePort {
  public:
    KernelReports() : previous_(message_PortInstalled() ? &message_Port() : nullptr) {
        message_SetPort(this);
    }
    ~KernelReports() override { message_SetPort(previous_); }
    int MessageBox(int, const std::string& text, const std::string&) override {
        texts.push_back(text);
        return 1;
    }
    std::vector<std::string> texts;

  private:
    MessagePort* previous_;
};

TEST_F(MassPropRows, BodiesThatEncloseNoVolumeGiveNoResult) {
    tvk::Frame frame;
    const tvk::BodyPtr box = tvk::makeBlock(frame, 1, 1, 1).body;
    const struct {
        const char* name;
        tvk::OpResult body;
    } cases[] = {
        {"open shell", tvk::sheetOfFaces(*box, {0, 1, 2, 3, 4})},
        {"sheet", tvk::sheetFromFace(*box, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KernelReports reports;
        SolidClass* solid = AddSolid(c.body);
        MassPropNode row(solid);
        row.SetDensity(1);
        EXPECT_FALSE(row.HasResult());
        EXPECT_EQ(row.GetVolume(UNIT_INCH), 0.0);
        EXPECT_EQ(row.GetIxx(UNIT_INCH), 0.0);
        // The kernel's refusal is shown once.
        EXPECT_EQ(reports.texts.size(), 1u);
    }
    // Without a body nothing is asked of the kernel.
    auto* empty = new SolidClass();
    ASSERT_TRUE(document->model->Append(empty));
    MassPropNode none(empty);
    EXPECT_FALSE(none.HasResult());
}

TEST_F(MassPropRows, ApplyWritesBackInOneUndoableCommandOnlyWhatChanged) {
    SolidClass* a = AddBlock({0, 0, 0}, 1, 1, 1, "A");
    SolidClass* b = AddBlock({3, 0, 0}, 1, 1, 1, "B");
    const int32_t entities = LiveCount();
    {
        // Opened and closed: the model and the history are as they were.
        kelMassProp3DDlgC report({a, b});
        ASSERT_EQ(report.RowCount(), 3);
        EXPECT_FALSE(report.ApplyRows());
    }
    EXPECT_EQ(LiveCount(), entities);
    EXPECT_EQ(history.CountUndo(), 0);
    {
        kelMassProp3DDlgC report({a, b});
        report.Row(0)->SetDensity(0.1);
        report.Row(0)->SetMaterialId(1);
        EXPECT_TRUE(report.ApplyRows());
    }
    EXPECT_EQ(history.CountUndo(), 1);
    {
        kelMassProp3DDlgC report({a, b});
        EXPECT_EQ(report.Row(1)->GetDensity(0), 0.1);
        EXPECT_EQ(report.Row(2)->GetMaterialId(), 1);
        EXPECT_FALSE(report.ApplyRows());  // nothing changed: no command
        report.Row(1)->SetDensity(0.3);
        report.Row(1)->SetMaterialId(257);
        EXPECT_TRUE(report.ApplyRows());
    }
    EXPECT_EQ(history.CountUndo(), 2);
    history.PerformUndo(0);
    MassPropNode again(a);
    EXPECT_EQ(again.GetDensity(0), 0.1);
    EXPECT_EQ(again.GetMaterialId(), 1);
    history.PerformUndo(0);
    // The first command made the root solids: undone, the solids have no density again.
    EXPECT_EQ(LiveCount(), entities);
    MassPropNode first(a);
    EXPECT_EQ(first.GetDensity(0), 0.0);
    EXPECT_EQ(first.GetMaterialId(), -1);
}

TEST_F(MassPropRows, HighlightIsThickerLinesUndoneExactly) {
    SolidClass* solid = AddBlock({0, 0, 0}, 1, 1, 1);
    solid->Pen().SetWeight(2.0f);
    solid->Pen().SetPenStyleIndex(5);
    solid->Flags().SetSelected(1);
    {
        MassPropNode row(solid);
        row.Highlight(true);
        row.Highlight(true);
        EXPECT_FLOAT_EQ(solid->Pen().GetWeight(), 6.0f);
        EXPECT_EQ(solid->Pen().GetPenStyle(), 5);
        EXPECT_EQ(solid->Flags().IsSelected(), 0);
        row.Highlight(false);
        row.Highlight(false);
        EXPECT_FLOAT_EQ(solid->Pen().GetWeight(), 2.0f);
        EXPECT_EQ(solid->Pen().GetPenStyle(), 5);
        EXPECT_EQ(solid->Flags().IsSelected(), 1);
        row.Highlight(true);
    }
    // Closing the report leaves the solid as it was.
    EXPECT_FLOAT_EQ(solid->Pen().GetWeight(), 2.0f);
    EXPECT_EQ(solid->Pen().GetPenStyle(), 5);
    EXPECT_EQ(solid->Flags().IsSelected(), 1);
}

}  // namespace
}  // namespace torvex::test
