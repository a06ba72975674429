// Typed values of a sketch's driving dimensions, on real curves drawn in
// sketch mode (the automatic constraints made as the drawing tools make
// them) and the sketch's sheet body rebuilt on the real kernel: plates with
// holes and discs beside them, concentric circles, and a slot of lines
// tangent to its end arcs. Every value the geometry can reach is taken: the
// dimension measures it, and the sheet is rebuilt with its faces.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/dimensions/dim_kinds.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/constraints/dcm_dimension_names.h"
#include "modeling/constraints/dcm_driving.h"
#include "modeling/constraints/dcm_equation.h"
#include "modeling/sketch/sketch_autocon.h"
#include "modeling/sketch/sketch_constrain.h"
#include "modeling/sketch/sketch_support.h"
#include "modeling/undo/undo_services.h"
#include "platform/kernel/bodies/body.h"
#include "tests/sketch/sketch_mode_fixture.h"

namespace torvex::test {
namespace {

// The program's adoption of new entities: the open sketch takes them.
class AdoptingUndo : public UndoServices {
  public:
    void AdoptNewEntity(EntData& entity) override { sketch_AttachNewEntity(&entity); }
};

class SketchValuesFixture;

struct Typed {
    int dimension;  // which of the case's dimensions
    const char* value;
};

struct Case {
    const char* what;
    // Draws the sketch and places its dimensions, in order.
    std::function<std::vector<DimenClass*>(SketchValuesFixture&)> build;
    std::vector<Typed> typed;
    int faces;  // of the sheet
};

class SketchValuesFixture : public SketchModeFixture {
  public:
    void SetUp() override {
        SketchModeFixture::SetUp();
        // Circles and arcs give the kernel edges of their sheet.
        acis_RegisterAnalyticCurves();
        undo_SetServices(&undo_);
        equation_SetCurrentList(&equations_);
        DcmDrivingServices driving;
        driving.activeSketch = &sketch_GetActive;
        driving.recordSketchForUndo = &sketch_RecordForUndo;
        sketch_SetDrivingServices(driving);
        sketch_ = sketch_Create(Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D());
        ASSERT_NE(sketch_, nullptr);
        globals->InPaletteLoop = 1;
    }
    void TearDown() override {
        globals->InPaletteLoop = 0;
        sketch_SetDrivingServices({});
        equation_SetCurrentList(nullptr);
        undo_SetServices(nullptr);
        acis_UnregisterAnalyticCurves();
        SketchModeFixture::TearDown();
        equations_.Clear();
    }

    // Curves drawn with a palette tool: one command each, adopted by the
    // sketch with the constraints the drawing makes.
    LineClass* Draw(double x0, double y0, double x1, double y1) {
        UndoList* h = undo_GetCurrent();
        h->InitList("Line", 1);
        LineClass* line = AddLine(Pt3D(x0, y0, 0), Pt3D(x1, y1, 0));
        undo_SaveRemove(line, 0);
        h->CloseList();
        return line;
    }
    CircleClass* Circle(double x, double y, double r) {
        UndoList* h = undo_GetCurrent();
        h->InitList("Circle", 1);
        auto* circle = new CircleClass(Pt3D(x, y, 0), r);
        circle->Update();
        model_.Append(circle);
        undo_SaveRemove(circle, 0);
        h->CloseList();
        return circle;
    }
    CircleClass* Arc(double x, double y, double r, double from, double to) {
        CircleArcRecord arc;
        arc.center = Pt3D(x, y, 0);
        arc.radius = r;
        arc.startAngle = from;
        arc.endAngle = to;
        auto* circle = new CircleClass(arc);
        circle->Update();
        model_.Append(circle);
        link_Add(circle, sketch_, LINK_SKETCH, 0, 2);
        return circle;
    }
    // A 4 x 2 rectangle from the origin, drawn side by side.
    void Rectangle() {
        side_[0] = Draw(0, 0, 4, 0);
        side_[1] = Draw(4, 0, 4, 2);
        side_[2] = Draw(4, 2, 0, 2);
        side_[3] = Draw(0, 2, 0, 0);
    }
    // A dimension placed by a dimension tool on the geometry, at the points
    // it measures, made driving as it is placed.
    DimenClass* Place(uint8_t kind, EntData* geometry, const std::vector<Pt3D>& points, bool ends = false) {
        auto* d = new DimenClass();
        d->SetKind(kind);
        model_.Append(d);
        if (ends) {
            d->CurveIndex[0] = 0;
            d->CurveIndex[1] = 1;
            link_Add(geometry, d, LINK_DIM_TEXT, 0, LINK_STATE_NORMAL);
        } else {
            link_Add(geometry, d, LINK_DIMENSION, 0, LINK_STATE_NORMAL);
        }
        d->SetPtsArray(std::vector<Pt3D>(points));
        d->Update();
        sketch_AddDrivingDimension(d, sketch_);
        EXPECT_TRUE(sketch_IsDrivingDimension(d));
        return d;
    }
    // A length between a line's ends, attached to them as the dimension
    // tools attach it, so that it follows the line.
    DimenClass* Length(LineClass* line) {
        const Pt3D a = line->RefPts(0), b = line->RefPts(1);
        return Place(DIM_KIND_LINEAR, line, {a, b, b + Pt3D(0.5, -0.5, 0)}, true);
    }
    DimenClass* Across(CircleClass* circle, uint8_t kind = '^') {
        const Pt3D c = circle->GetCenter();
        const double r = circle->GetRadius();
        return Place(kind, circle, {c, c + Pt3D(r * 0.6, r * 0.8, 0), c + Pt3D(r * 1.5, r * 1.5, 0)});
    }

    AdoptingUndo undo_;
    EquationList equations_;
    EntData* sketch_ = nullptr;
    LineClass* side_[4] = {};
};

const Case kCases[] = {
    {"a plate with a disc beside it",
     [](SketchValuesFixture& t) {
         t.Rectangle();
         return std::vector<DimenClass*>{t.Length(t.side_[0]), t.Length(t.side_[1]),
                                         t.Across(t.Circle(10, 1, 1))};
     },
     {{2, "1"}, {0, "6"}, {1, "3"}, {2, "2.5"}},
     2},
    {"two discs",
     [](SketchValuesFixture& t) {
         return std::vector<DimenClass*>{t.Across(t.Circle(0, 0, 1)), t.Across(t.Circle(4, 0, 0.5))};
     },
     {{0, "3"}, {1, "0.5"}, {1, "1.5"}},
     2},
    {"a plate with a hole",
     [](SketchValuesFixture& t) {
         t.Rectangle();
         return std::vector<DimenClass*>{t.Length(t.side_[0]), t.Length(t.side_[1]),
                                         t.Across(t.Circle(2, 1, 0.5))};
     },
     {{2, "1.5"}, {0, "5"}, {1, "2.5"}, {2, "0.5"}},
     1},
    {"a hole by its radius",
     [](SketchValuesFixture& t) {
         t.Rectangle();
         return std::vector<DimenClass*>{t.Length(t.side_[0]), t.Across(t.Circle(2, 1, 0.5), '\\')};
     },
     {{1, "0.75"}, {0, "5"}},
     1},
    {"a washer of concentric circles",
     [](SketchValuesFixture& t) {
         CircleClass* outer = t.Circle(0, 0, 2);
         CircleClass* inner = t.Circle(0, 0, 1);
         return std::vector<DimenClass*>{t.Across(outer), t.Across(inner)};
     },
     {{1, "3"}, {0, "6"}, {1, "1"}},
     1},
    {"a slot of lines tangent to its end arcs",
     [](SketchValuesFixture& t) {
         LineClass* low = t.Draw(0, 0, 4, 0);
         LineClass* high = t.Draw(4, 2, 0, 2);
         CircleClass* right = t.Arc(4, 1, 1, 270, 90);
         CircleClass* left = t.Arc(0, 1, 1, 90, 270);
         for (CircleClass* arc : {right, left})
             for (LineClass* line : {low, high}) {
                 const Pt3D a = line->RefPts(0), b = line->RefPts(1);
                 const Pt3D s = arc->GetStartPoint(), e = arc->GetEndPoint();
                 const Pt3D& on = (a - s).Length() < 1e-9 || (a - e).Length() < 1e-9 ? a : b;
                 const Pt3D& end = (on - s).Length() < 1e-9 ? s : e;
                 constr_AddCoincident(line, arc, &on, &end, CONSTR_FIT_TOLERANCE);
                 constr_AddTangent(line, arc, 0, 0);
             }
         return std::vector<DimenClass*>{t.Length(low), t.Across(right, '\\')};
     },
     {{1, "1.5"}, {0, "6"}, {1, "0.5"}},
     1},
};

class SketchTypedValues : public SketchValuesFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(SketchTypedValues, EveryReachableValueIsTakenAndTheSheetFollows) {
    const Case& c = GetParam();
    const std::vector<DimenClass*> dimensions = c.build(*this);
    ASSERT_EQ(sketch_SolveActive(false), 1);
    for (const Typed& t : c.typed) {
        SCOPED_TRACE(t.value);
        DimenClass* d = dimensions[static_cast<size_t>(t.dimension)];
        d->SetText(t.value);
        ASSERT_EQ(equation_UpdateFromDimension(d), 1);
        std::vector<EntData*> contradicting;
        EXPECT_EQ(sketch_ApplyTypedValue(d, &contradicting), 1);
        EXPECT_TRUE(contradicting.empty());
        EXPECT_NEAR(d->GetMeasuredValue(), std::atof(t.value), 1e-6);
        ASSERT_EQ(dcm_RebuildSketchBody(sketch_, true), 1);
        const KernelObject sheet = GEI_GetBody(sketch_);
        ASSERT_TRUE(sheet.IsBody());
        EXPECT_EQ(sheet.body->faceCount(), c.faces);
    }
}

// A side typed longer than the other two together: the value cannot hold. It
// is refused, the sketch stays as it was, and the refusal names what the
// value conflicts with: the other sides' dimensions and the corners, never
// the typed dimension itself.
TEST_F(SketchValuesFixture, AnUnreachableValueIsRefusedNamingWhatItConflictsWith) {
    LineClass* sides[3] = {Draw(0, 0, 4, 1), Draw(4, 1, 1, 3), Draw(1, 3, 0, 0)};
    DimenClass* lengths[3];
    for (int i = 0; i < 3; ++i)
        lengths[i] = Length(sides[i]);
    ASSERT_EQ(sketch_SolveActive(false), 1);
    double before[3];
    for (int i = 0; i < 3; ++i)
        before[i] = lengths[i]->GetMeasuredValue();
    lengths[2]->SetText("20");
    ASSERT_EQ(equation_UpdateFromDimension(lengths[2]), 1);
    std::vector<EntData*> contradicting;
    EXPECT_EQ(sketch_ApplyTypedValue(lengths[2], &contradicting), 0);
    const std::string names =
        sketch_NameConstraints(contradicting, [](int32_t) { return std::string("Coincident"); });
    EXPECT_EQ(names, "Coincident, D1, D2");
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(Pt3D_Distance(sides[i]->RefPts(0), sides[i]->RefPts(1)), before[i], 1e-9);
}

// A hole given a new diameter from its page: the driving dimension on it
// takes the value (its diameter, or its radius when it shows that) and the
// sketch is solved to it, as when the value is typed in the sketch. A circle
// no driving dimension holds is left to its caller.
TEST_F(SketchValuesFixture, ANewDiameterForACircleDrivesItsDimension) {
    const struct {
        uint8_t kind;
        const char* shown;
        double measured;
    } cases[] = {{'^', "1.5", 1.5}, {'\\', "0.75", 0.75}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        Rectangle();
        Length(side_[0]);
        Length(side_[1]);
        CircleClass* hole = Circle(2, 1, 0.5);
        DimenClass* across = Across(hole, c.kind);
        CircleClass* loose = Circle(10, 1, 0.5);
        ASSERT_EQ(sketch_SolveActive(false), 1);
        std::vector<EntData*> contradicting;
        EXPECT_EQ(sketch_ApplyCurveDiameter(loose, 3, &contradicting), -1);
        EXPECT_DOUBLE_EQ(loose->GetRadius(), 0.5);
        EXPECT_EQ(sketch_ApplyCurveDiameter(hole, 1.5, &contradicting), 1);
        EXPECT_TRUE(contradicting.empty());
        EXPECT_NEAR(hole->GetRadius(), 0.75, 1e-6);
        EXPECT_EQ(across->GetText(), c.shown);
        EXPECT_NEAR(across->GetMeasuredValue(), c.measured, 1e-6);
        EXPECT_NEAR(Pt3D_Distance(side_[0]->RefPts(0), side_[0]->RefPts(1)), 4.0, 1e-6);
        ASSERT_EQ(dcm_RebuildSketchBody(sketch_, true), 1);
        ASSERT_TRUE(GEI_GetBody(sketch_).IsBody());
        EXPECT_EQ(GEI_GetBody(sketch_).body->faceCount(), 2);
        TearDown();
        SetUp();
    }
}

INSTANTIATE_TEST_SUITE_P(Sketches, SketchTypedValues, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p != '\0'; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             return name;
                         });

}  // namespace
}  // namespace torvex::test
