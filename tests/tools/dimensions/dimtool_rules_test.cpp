// The rules of the dimension tools that need no input: the linear kind that
// the cursor's place calls for, the offset of the next baseline dimension,
// the links a new dimension gets from the smart tool's picks, the creators'
// undo and discarding, the checked references that an Undo may empty, and
// the typed values of the bars (numbers read in the C locale, a typo
// ignored, every applied change one undo step of its own).
#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/dimensions/dim_constraint_port.h"
#include "modeling/cad_entities/dimensions/dim_style.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/editbar/editbar.h"
#include "modeling/sketch/sketch_state.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/dimensions/dim_defaults.h"
#include "modeling/tools/dimensions/dimtool_create.h"
#include "modeling/tools/dimensions/dimtool_linear.h"
#include "modeling/tools/dimensions/dimtool_radial.h"
#include "modeling/tools/dimensions/dimtool_smart.h"
#include "modeling/tools/dimensions/dimtool_state.h"
#include "modeling/tools/dimensions/dimtool_value.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/undo/undolist.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

TEST(DimensionToolRules, LinearKindFollowsTheCursor) {
    struct Case {
        Pt3D p0, p1, cursor;
        uint8_t kind;
    };
    const Case cases[] = {
        {{0, 0, 0}, {10, 10, 0}, {5, 30, 0}, 'M'},  {{0, 0, 0}, {10, 10, 0}, {30, 5, 0}, 'N'},
        {{0, 0, 0}, {10, 10, 0}, {5, 5, 0}, 'O'},   {{0, 0, 0}, {10, 10, 0}, {40, 40, 0}, 'O'},
        {{0, 0, 0}, {10, 0, 0}, {5, 20, 0}, 'M'},   {{0, 0, 0}, {10, 0, 0}, {5, -20, 0}, 'M'},
        {{0, 0, 0}, {10, 0, 0}, {30, 0.5, 0}, 'O'}, {{0, 0, 0}, {0, 10, 0}, {20, 5, 0}, 'N'},
    };
    CPClass* savedPlane = ActivePlane;
    ActivePlane = nullptr;
    for (const Case& c : cases)
        EXPECT_EQ(dimtool_LinearKindAt(c.p0, c.p1, c.cursor), c.kind)
            << c.cursor.x << "," << c.cursor.y << " about " << c.p1.x << "," << c.p1.y;
    ActivePlane = savedPlane;
}

TEST(DimensionToolRules, CrossingLinesAreLinesThatAreNotParallel) {
    const Pt3D o(0, 0, 0), x(10, 0, 0), y(0, 10, 0), x2(0, 5, 0), x3(10, 5, 0);
    LineClass a(&o, &x), b(&o, &y), parallel(&x2, &x3);
    CircleClass circle(Pt3D(0, 0, 0), 2.0);
    EXPECT_TRUE(dimtool_LinesCross(&a, &b));
    EXPECT_FALSE(dimtool_LinesCross(&a, &parallel));
    EXPECT_FALSE(dimtool_LinesCross(&a, &circle));
    EXPECT_FALSE(dimtool_LinesCross(&a, nullptr));
}

TEST(DimensionToolRules, TypedNumbersAreReadInTheCLocaleAndTyposAreRefused) {
    const char* before = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = before != nullptr ? before : "C";
    // A comma-decimal locale, where sscanf would have read "2.5" as 2.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    double v = -1;
    EXPECT_TRUE(dimtool_ReadNumber("2.5", &v));
    EXPECT_DOUBLE_EQ(v, 2.5);
    EXPECT_TRUE(dimtool_ReadNumber("1/4", &v));
    EXPECT_DOUBLE_EQ(v, 0.25);
    v = 7;
    EXPECT_FALSE(dimtool_ReadNumber("0.0x1", &v));
    EXPECT_FALSE(dimtool_ReadNumber("", &v));
    EXPECT_DOUBLE_EQ(v, 7);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// The modes of the option bars go out and come back with the other tool options.
TEST(DimensionToolRules, ModeKeysSurviveARestart) {
    AppSettingsScope app;
    const std::string path = ::testing::TempDir() + "/dimtool_options.ini";
    std::remove(path.c_str());
    LastHorzOption = 2;
    LastVertOption = 1;
    LastOrdOption = 1;
    toolopt_Save(path);
    LastHorzOption = 0;
    LastVertOption = 0;
    LastOrdOption = 0;
    toolopt_Load(path);
    EXPECT_EQ(LastHorzOption, 2);
    EXPECT_EQ(LastVertOption, 1);
    EXPECT_EQ(LastOrdOption, 1);
    LastHorzOption = 0;
    LastVertOption = 0;
    LastOrdOption = 0;
}

// The model, undo and the tools' state of the running program, without input.
class DimensionToolModel : public DrawingSessionTest {
  protected:
    LineClass* AddLine(const Pt3D& a, const Pt3D& b) {
        auto* l = new LineClass(&a, &b);
        EXPECT_TRUE(ModelList->Append(l));
        l->Update();
        return l;
    }
    CircleClass* AddCircle(const Pt3D& c, double r) {
        auto* circle = new CircleClass(c, r);
        EXPECT_TRUE(ModelList->Append(circle));
        return circle;
    }
    int16_t UndoCount() const { return undo_GetCurrent()->CountUndo(); }
};

TEST_F(DimensionToolModel, OnePickLinksOnceFromStartToEndAndTwoPicksLinkEach) {
    LineClass* line = AddLine({0, 0, 0}, {10, 0, 0});
    LineClass* other = AddLine({0, 5, 0}, {10, 5, 0});
    const Pt3D ends[2] = {{0, 0, 0}, {10, 0, 0}};
    dimtool_ClearPicks();
    DimPickEntity1 = DimPickCurve1 = line;
    DimPickPoint1 = Pt3D(3, 0, 0);
    DimenClass* single = dimtool_NewLinearDim('M', true, ends, 2, 0.0);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->CurveIndex[0], -1);
    EXPECT_EQ(single->CurveIndex[1], -3);
    EXPECT_EQ(single->EdgeIds[0], 0);
    EXPECT_EQ(link_CountOfType(single, 2, LINK_DIM_TEXT), 1);
    // The picks are used once.
    EXPECT_EQ(DimPickCurve1, nullptr);

    DimPickEntity1 = DimPickCurve1 = line;
    DimPickEntity2 = DimPickCurve2 = other;
    DimPickPoint1 = Pt3D(0, 0, 0);
    DimPickPoint2 = Pt3D(10, 5, 0);
    const Pt3D between[2] = {{0, 0, 0}, {10, 5, 0}};
    DimenClass* pair = dimtool_NewLinearDim('L', true, between, 2, 0.0);
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(link_CountOfType(pair, 2, LINK_DIM_TEXT), 2);
    EXPECT_EQ(UndoCount(), 2);
    EXPECT_EQ(UndoNames().back(), dimtool_Text(DIMTOOL_UNDO_LINEAR));
}

// A point entity lying where the pick on a solid snapped is what the user
// aimed at: it becomes both the picked entity and the measured curve.
TEST_F(DimensionToolModel, APointOnASolidWinsOverTheSolid) {
    auto* solid = new SolidClass();
    ASSERT_TRUE(ModelList->Append(solid));
    auto* point = new PointClass(Pt3D(1, 2, 0));
    ASSERT_TRUE(ModelList->Append(point));
    point->Update();
    EntData* savedEntity = gSCData->snapEntity;
    EntData* savedCurve = gSCData->snapCurve;
    gSCData->snapEntity = solid;
    gSCData->snapCurve = nullptr;
    gSCData->snap.point = Pt3D(1, 2, 0);
    EntData *entity = nullptr, *curve = nullptr;
    Pt3D at;
    dimtool_ResolvePick(&entity, &curve, &at);
    EXPECT_EQ(entity, point);
    EXPECT_EQ(curve, point);
    // Away from the point, the solid stays; it has no edge there.
    gSCData->snap.point = Pt3D(5, 5, 0);
    dimtool_ResolvePick(&entity, &curve, &at);
    EXPECT_EQ(entity, solid);
    EXPECT_EQ(curve, nullptr);
    gSCData->snapEntity = savedEntity;
    gSCData->snapCurve = savedCurve;
}

TEST_F(DimensionToolModel, WithoutUndoTheDimensionStaysInTheModelAndUndoLeavesIt) {
    CircleClass* circle = AddCircle({0, 0, 0}, 5.0);
    DimenClass* d = dimtool_NewDiameterDim(circle, Pt3D(5, 0, 0), false);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Kind(), DIMTOOL_DIAMETER_IN);
    EXPECT_TRUE(dimtool_IsLive(d));
    EXPECT_EQ(UndoCount(), 0);
    DimenClass* r = dimtool_NewRadiusDim(circle, Pt3D(0, 5, 0), true);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Kind(), DIMTOOL_RADIAL_IN);
    EXPECT_EQ(r->GetText(), dimtool_Options().RadialText);
    EXPECT_EQ(UndoNames(), std::vector<std::string>{dimtool_Text(DIMTOOL_UNDO_RADIUS)});
    // The radial creators do not keep a dimension they could not lay out.
    EXPECT_EQ(dimtool_NewRadiusDim(nullptr, Pt3D(), true), nullptr);
    EXPECT_EQ(UndoCount(), 1);
}

TEST_F(DimensionToolModel, AReferenceLetsGoOfADimensionThatAnUndoTookAway) {
    const Pt3D ends[2] = {{0, 0, 0}, {4, 0, 0}};
    DimenClass* d = dimtool_NewLinearDim('M', true, ends, 2, 0.0);
    ASSERT_NE(d, nullptr);
    LastToolDim.Set(d);
    EXPECT_EQ(LastToolDim.Get(), d);
    undo_Undo(0);
    EXPECT_EQ(LastToolDim.Get(), nullptr);
}

TEST_F(DimensionToolModel, BaselineStepsOutByNextOffset) {
    const Pt3D ends[2] = {{0, 0, 0}, {10, 0, 0}};
    DimenClass* first = dimtool_NewLinearDim('M', true, ends, 2, 0.0);
    ASSERT_NE(first, nullptr);
    const double next = first->GetNextOffset(1);
    const double line = first->LayoutPts[4].y;
    ASSERT_GT(std::fabs(line), 1e-6);
    const double side = line > 0 ? 1.0 : -1.0;
    struct Case {
        const char* name;
        double y;  // of the next point, along the extension lines
        double offset;
    };
    // The measured point lies on the baseline (distance |line| from the
    // dimension line): a point nearer the line steps from itself, one
    // farther away from the previous offset, one beyond the line gets 0.
    const Case cases[] = {
        {"d1 < d2", line - side * 0.25 * std::fabs(line), next + 0.25 * std::fabs(line)},
        {"d1 >= d2", -side * 2.0, next + first->GetFirstOffset(1)},
        {"beyond the line, e.b <= 0", line + side * 1.0, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(dimtool_BaselineOffset(*first, *first, Pt3D(20, c.y, 0)), c.offset, 1e-9) << c.name;
}

TEST_F(DimensionToolModel, TextBarChangesRememberBeforeADimensionAndAreOneUndoStepAfter) {
    EditBarTexts texts{};
    texts[0] = "A #";
    texts[1] = "0.02";
    texts[2] = "oops";
    TextSlot = 1;
    const double lowerBefore = DefaultDimStyle.LowerTolerance;
    EditBar_SetEntity(nullptr);
    dimtool_TextBarTyped(texts, nullptr, 0, 0);
    EXPECT_EQ(dimtool_Options().LinearText, "A #");
    EXPECT_DOUBLE_EQ(DefaultDimStyle.UpperTolerance, 0.02);
    // The typo keeps the tolerance it had.
    EXPECT_DOUBLE_EQ(DefaultDimStyle.LowerTolerance, lowerBefore);
    EXPECT_EQ(UndoCount(), 0);

    const Pt3D ends[2] = {{0, 0, 0}, {4, 0, 0}};
    DimenClass* d = dimtool_NewLinearDim('M', true, ends, 2, 0.0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetText(), "A #");
    EditBar_AttachSelected(d);
    texts[0] = "B #";
    texts[2] = "-0.01";
    dimtool_TextBarTyped(texts, nullptr, 0, 0);
    EXPECT_EQ(d->GetText(), "B #");
    EXPECT_DOUBLE_EQ(d->GetLowerTolerance(), -0.01);
    EXPECT_EQ(UndoNames().back(), dimtool_Text(DIMTOOL_UNDO_TEXT));
    // Undo takes the change back and keeps the dimension.
    undo_Undo(0);
    EXPECT_TRUE(dimtool_IsLive(d));
    EXPECT_EQ(d->GetText(), "A #");
    dimtool_Options().LinearText = "#";
    DefaultDimStyle.UpperTolerance = 0;
    DefaultDimStyle.LowerTolerance = lowerBefore;
    EditBar_AttachSelected(nullptr);
}

// Sketch mode on for the life of a scope, as the link services answer it.
class SketchModeOn {
  public:
    SketchModeOn() : before_(link_Services().SketchIsActive()) { Set(true); }
    ~SketchModeOn() { Set(before_); }
    SketchModeOn(const SketchModeOn&) = delete;
    SketchModeOn& operator=(const SketchModeOn&) = delete;

  private:
    static void Set(bool on) {
        if (globals != nullptr)
            globals->SketchMode = on ? 1 : 0;
        sketch_State().active = on ? 1 : 0;
    }
    bool before_;
};

// A sketch as the constraint port reports it: its solid regenerates or
// fails, and a typed value holds or is refused with a reason.
class TestSketch : public DimConstraintPort {
  public:
    class Solid : public LineClass {
      public:
        int Update() override { return fails ? 0 : 1; }
        bool fails = false;
    };
    EntData* FindOwnerSolid(EntData*) override { return &solid; }
    int16_t ApplyTypedValue(EntData*, std::string* why) override {
        ++applied;
        *why = refusal;
        return refusal.empty() ? 1 : 0;
    }
    Solid solid;
    std::string refusal;
    int applied = 0;
};

TEST_F(DimensionToolModel, ModifyValueIsOneStepAndASketchTakesOnlyValuesItsGeometryHolds) {
    const Pt3D ends[2] = {{0, 0, 0}, {4, 0, 0}};
    DimenClass* d = dimtool_NewLinearDim('M', true, ends, 2, 0.0);
    ASSERT_NE(d, nullptr);
    dimtool_AttachValueBar(d);
    EditBarTexts texts{};
    texts[0] = "12.5";
    // Values handed over while the tool waits change nothing.
    EXPECT_EQ(dimtool_ModifyValue(texts, nullptr, 0, 1), 0);
    EXPECT_EQ(UndoCount(), 1);
    // Outside a sketch a typed text is the dimension's text.
    EXPECT_EQ(dimtool_ModifyValue(texts, nullptr, 0, 0), 1);
    EXPECT_EQ(d->GetText(), "12.5");
    EXPECT_EQ(UndoNames().back(), DIMTOOL_MODIFY_VALUE);

    TestSketch sketch;
    dim_SetConstraintPort(&sketch);
    EditBar_AttachSelected(d);
    // A sketch dimension that only measures takes no value (a text with the
    // measured mark stays a text).
    texts[0] = "20";
    EXPECT_EQ(dimtool_ModifyValue(texts, nullptr, 0, 0), 0);
    EXPECT_EQ(sketch.applied, 0);
    EXPECT_EQ(d->GetText(), "12.5");
    EXPECT_EQ(UndoCount(), 2);
    // Driving: a value the solver refuses, or a solid that fails, is taken back.
    d->Style.DimFlags |= DIMFLAG_TYPED_VALUE;
    sketch.refusal = "conflicts with D1";
    EXPECT_EQ(dimtool_ModifyValue(texts, nullptr, 0, 0), 0);
    EXPECT_EQ(sketch.applied, 1);
    EXPECT_EQ(d->GetText(), "12.5");
    EXPECT_EQ(UndoCount(), 2);
    sketch.refusal.clear();
    sketch.solid.fails = true;
    EXPECT_EQ(dimtool_ModifyValue(texts, nullptr, 0, 0), 0);
    EXPECT_EQ(d->GetText(), "12.5");
    EXPECT_EQ(UndoCount(), 2);
    // A value that holds is one Modify Value step.
    sketch.solid.fails = false;
    EXPECT_EQ(dimtool_ModifyValue(texts, nullptr, 0, 0), 1);
    EXPECT_EQ(d->GetText(), "20");
    EXPECT_EQ(UndoCount(), 3);
    EXPECT_EQ(UndoNames().back(), DIMTOOL_MODIFY_VALUE);
    dim_SetConstraintPort(nullptr);
    // While a sketch is edited, a dimension that does not drive takes no value either.
    d->Style.DimFlags &= static_cast<uint16_t>(~DIMFLAG_TYPED_VALUE);
    EditBar_AttachSelected(d);
    {
        SketchModeOn sketching;
        texts[0] = "30";
        EXPECT_EQ(dimtool_ModifyValue(texts, nullptr, 0, 0), 0);
    }
    EXPECT_EQ(d->GetText(), "20");
    EXPECT_EQ(UndoCount(), 3);
    for (const auto& [text, value] : std::vector<std::pair<std::string, bool>>{
             {"20", true}, {"R1.5", true}, {"# TYP", false}, {"2X #", false}, {"TYP", false}, {"", false}})
        EXPECT_EQ(dimtool_IsTypedValue(text), value) << text;
    // A bar without a dimension shows 0.0 and applies nothing.
    dimtool_AttachValueBar(nullptr);
    std::string shown;
    EditBar_GetFieldText(0, &shown);
    EXPECT_EQ(shown, "0.0");
    EXPECT_EQ(dimtool_ModifyValue(texts, nullptr, 0, 0), 0);
    EditBar_Setup(nullptr, true);
}

TEST_F(DimensionToolModel, CenterMarkSizesAreAbsoluteAndZeroChangesNothing) {
    const double before = dimtool_Options().CenterMarkSize;
    EditBar_SetEntity(nullptr);
    struct Case {
        const char* typed;
        double size;
    };
    const Case cases[] = {{"-2", 2.0}, {"0", 2.0}, {"nonsense", 2.0}, {"0.5", 0.5}};
    for (const Case& c : cases) {
        EditBarTexts texts{};
        texts[0] = c.typed;
        dimtool_CenterMarkTyped(texts, nullptr, 0, 0);
        EXPECT_DOUBLE_EQ(dimtool_Options().CenterMarkSize, c.size) << c.typed;
    }
    CircleClass* circle = AddCircle({0, 0, 0}, 3.0);
    DimenClass* mark = dimtool_MakeCenterMark(circle);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->Kind(), DIM_KIND_CENTER_MARK);
    EXPECT_EQ(UndoNames().back(), dimtool_Text(452));
    // A plain line is no circle.
    LineClass* line = AddLine({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(dimtool_MakeCenterMark(line), nullptr);
    dimtool_Options().CenterMarkSize = before;
}

TEST_F(DimensionToolModel, AngleQuadrantFollowsTheReferencePoint) {
    LineClass* a = AddLine({-10, 0, 0}, {10, 0, 0});
    LineClass* b = AddLine({0, -10, 0}, {0, 10, 0});
    struct Case {
        Pt3D reference;
    };
    for (const Pt3D& r : {Pt3D(3, 3, 0), Pt3D(-3, 3, 0), Pt3D(-3, -3, 0), Pt3D(3, -3, 0)}) {
        DimenClass* d = dimtool_MakeAngular(a, b, r);
        ASSERT_NE(d, nullptr);
        EXPECT_NEAR(d->GetMeasuredValue(), 90.0, 1e-6);
        // The text sits in the quadrant of the reference point.
        Pt3D box[5];
        ASSERT_EQ(d->GetTextBox(0, box), 1);
        const Pt3D centre = (box[0] + box[2]) * 0.5;
        EXPECT_GT(centre.x * r.x, 0.0) << r.x << "," << r.y;
        EXPECT_GT(centre.y * r.y, 0.0) << r.x << "," << r.y;
    }
    LineClass* parallel = AddLine({-10, 2, 0}, {10, 2, 0});
    const int16_t before = UndoCount();
    EXPECT_EQ(dimtool_MakeAngular(a, parallel, Pt3D(0, 1, 0)), nullptr);
    EXPECT_EQ(UndoCount(), before);
}

}  // namespace
}  // namespace torvex::test
