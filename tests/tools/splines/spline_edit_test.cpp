// The Sketch tool and the spline editing tools in the running program (Qt
// offscreen), driven as a user drives them: the "Spline:" palette's items
// pressed, strokes dragged and curves picked at world points of a fixed
// view, message boxes answered by a script, Undo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "modeling/acis/curves/control_data.h"
#include "modeling/acis/curves/edge_eval.h"
#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/nurbdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/display/view/view_services.h"
#include "modeling/input/input_services.h"
#include "modeling/keys/keyset.h"
#include "modeling/selection/selection.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/splines/spline_edit.h"
#include "modeling/tools/splines/spline_palette.h"
#include "modeling/tools/splines/spline_sketch.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "platform/kernel/geometry/geom_fit.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The message boxes shown, answered yes.
std::vector<std::string>& Shown() {
    static std::vector<std::string> shown;
    return shown;
}
int16_t AnswerYes(const char* text, const char*, uint16_t) {
    Shown().push_back(text != nullptr ? text : "");
    return 1;
}
int16_t AnswerNo(const char* text, const char*, uint16_t) {
    Shown().push_back(text != nullptr ? text : "");
    return 0;
}

class SplineEdit : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(spline_Palette(), nullptr);
        Shown().clear();
        msgbox_SetAnswerHook(AnswerYes);
    }
    void TearDown() override {
        msgbox_SetAnswerHook(nullptr);
        DrawingSessionTest::TearDown();
    }
    template <typename T>
    static std::vector<T*> Live(int32_t type) {
        std::vector<T*> out;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
            EntData* entity = e->GetEntity();
            if (entity != nullptr && entity->Type() == type && entity->Flags().DeleteState() == ENT_LIVE)
                out.push_back(static_cast<T*>(entity));
        }
        return out;
    }
    static std::vector<ACurveClass*> Sketches() { return Live<ACurveClass>(ENT_ACURVE); }
    static std::vector<BSplClass*> Splines() { return Live<BSplClass>(ENT_BSPL); }
};

// Samples along an arc about the origin, from angle a0 to a1 (degrees).
std::vector<Pt3D> Arc(double radius, double a0, double a1, int steps) {
    std::vector<Pt3D> points;
    for (int i = 0; i <= steps; ++i) {
        const double a = (a0 + (a1 - a0) * i / steps) * kPi / 180.0;
        points.push_back(Pt3D(radius * std::cos(a), radius * std::sin(a), 0));
    }
    return points;
}

// A stroke dragged through the points; Control held before the release when asked.
void Stroke(DrawingSession& s, const std::vector<Pt3D>& points, bool control = false) {
    s.Move(points.front()).Press(points.front());
    for (size_t i = 1; i < points.size(); ++i)
        s.Move(points[i]);
    if (control)
        s.ControlDown();
    s.Release(points.back());
    if (control)
        s.ControlUp();
    s.Wait(60);
}

double Distance(CurveClass* curve, const Pt3D& p) {
    Pt3D foot;
    curve->ClosestPoint(0, p, &foot, nullptr, nullptr);
    return Pt3D_Distance(foot, p);
}

// A point of the curve at a parameter, as a click there finds it.
Pt3D OnCurve(CurveClass* curve, double t) {
    Pt3D p;
    curve->Evaluate(1, t, &p, nullptr);
    int x = 0, y = 0;
    DrawingSession::Pixel(p, &x, &y);
    return input_PointerToModel(static_cast<int16_t>(x), static_cast<int16_t>(y));
}

Pt3D Unit(Pt3D v) {
    v.Normalize();
    return v;
}

// A dragged stroke becomes one NURBS curve lying within 0.008 view widths of
// its samples; Control at its end closes it with one tangent at the seam,
// and a stroke that ends on its start is closed too; under five samples
// nothing is made.
TEST_F(SplineEdit, ASketchedStrokeBecomesASmoothCurveNearItsSamples) {
    const double width = std::fabs(view_CurrentWidth());
    ASSERT_GT(width, 0.0);
    struct Case {
        const char* name;
        std::vector<Pt3D> stroke;
        bool control;
        bool closed;
    };
    const Case cases[] = {
        {"open arc", Arc(20, 0, 180, 180), false, false},
        {"Control at the end", Arc(15, 0, 330, 330), true, true},
        {"ends on its start", Arc(10, 0, 360, 120), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = Sketches().size();
        DrawingSession s = Session();
        s.Palette(SPLINE_PALETTE_ID, SPLINE_ITEM_SKETCH);
        Stroke(s, c.stroke, c.control);
        s.Escape();
        ASSERT_TRUE(Run(s));
        ASSERT_EQ(Sketches().size(), before + 1);
        ACurveClass* curve = Sketches().back();
        EXPECT_TRUE(curve->IsSubType(ACURVE_NURBS) != 0);
        for (const Pt3D& p : c.stroke)
            EXPECT_LT(Distance(curve, p), 0.008 * width + 1e-9) << p.x << " " << p.y;
        Pt3D start, end, ts, te;
        ASSERT_EQ(curve->Evaluate(2, 0.0, &start, &ts), 1);
        ASSERT_EQ(curve->Evaluate(2, 1.0, &end, &te), 1);
        if (c.closed) {
            EXPECT_LT(Pt3D_Distance(start, end), 1e-9);
            if (c.control) {
                EXPECT_LT(Pt3D_Distance(Unit(ts), Unit(te)), 1e-6) << "one tangent at the seam";
            }
        } else {
            EXPECT_GT(Pt3D_Distance(start, end), 1.0);
        }
        EXPECT_EQ(UndoNames().back(), "New Sketch");
    }

    const size_t before = Sketches().size();
    DrawingSession s = Session();
    s.Palette(SPLINE_PALETTE_ID, SPLINE_ITEM_SKETCH);
    Stroke(s, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    s.Escape();
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(Sketches().size(), before) << "four samples make nothing";
}

// The resampling count stays within the buffer for strokes short and long
// against the view; very short and very long fits stay valid curves.
TEST_F(SplineEdit, TheResampledCountIsBoundedAndExtremeStrokesStayValid) {
    struct Count {
        double length, width;
        int32_t expected;
    };
    for (const Count& c : {Count{0.01, 100, 2}, Count{100, 100, 40}, Count{250, 100, 100},
                           Count{1e6, 1, SKETCH_CAPACITY - 1}, Count{5, 0, 2}}) {
        SCOPED_TRACE(std::to_string(c.length) + " in " + std::to_string(c.width));
        EXPECT_EQ(spline_ResampleCount(c.length, c.width), c.expected);
    }
    for (double radius : {0.01, 400.0}) {
        SCOPED_TRACE(radius);
        const std::vector<Pt3D> samples = Arc(radius, 0, 90, 30);
        ACurveClass* curve =
            spline_FitStroke(samples.data(), static_cast<int32_t>(samples.size()), false, 100);
        ASSERT_NE(curve, nullptr);
        EXPECT_GE(curve->NumDefPts(), 2);
        Pt3D end;
        ASSERT_EQ(curve->Evaluate(1, 1.0, &end, nullptr), 1);
        EXPECT_LT(Pt3D_Distance(end, samples.back()), 0.008 * 100 + 1e-9);
        delete curve;
    }
}

// The mode a run leaves is the first stroke's mode of the next: on a body
// the stroke waits for the body to be picked and a stroke in empty space
// makes nothing; freely it makes a curve.
TEST_F(SplineEdit, TheSketchModeIsTheFirstStrokesModeInTheNextRun) {
    for (uint8_t mode : {SKETCH_MODE_ON_FACE, SKETCH_MODE_FREE}) {
        SCOPED_TRACE(static_cast<int>(mode));
        LastSketchSelect = mode;
        const size_t before = Sketches().size();
        DrawingSession s = Session();
        s.Palette(SPLINE_PALETTE_ID, SPLINE_ITEM_SKETCH);
        Stroke(s, Arc(20, 0, 90, 90));
        s.Escape();
        ASSERT_TRUE(Run(s));
        EXPECT_EQ(Sketches().size(), before + (mode == SKETCH_MODE_FREE ? 1 : 0));
        EXPECT_EQ(LastSketchSelect, mode);
    }
}

// A body stand-in: the view's line meets it where z = 0; a solid's face is
// 1 left of x = 0 and 2 right of it.
class FakeBody : public SketchGeometryPort {
  public:
    bool misses = false;
    bool CurveBodyIntersect(EntData*, const Pt3D& a, const Pt3D& b, int, std::vector<Pt3D>* hits) override {
        if (misses || std::fabs(b.z - a.z) < 1e-12)
            return false;
        const double t = -a.z / (b.z - a.z);
        hits->push_back(a + (b - a) * t);
        return true;
    }
    bool FaceAt(EntData*, const Pt3D& point, int32_t* face) override {
        *face = point.x < 0.0 ? 1 : 2;
        return true;
    }
};

// On a surface the stroke is projected and accepted; on a solid a stroke
// that crosses from one face to another is refused, as is one that leaves
// the body.
TEST_F(SplineEdit, ASketchOnABodyStaysOnOneFace) {
    FakeBody body;
    SketchGeometryPort* program = &sketch_GeometryPort();
    sketch_SetGeometryPort(&body);
    const Pt3D ends[2] = {{-50, -50, 0}, {50, 50, 0}};
    LineClass surface(ends, 2);
    SolidClass solid;
    std::vector<Pt3D> left, across;
    for (int i = 0; i <= 20; ++i) {
        left.push_back(Pt3D(-30 + i, 5 + 0.1 * i * i, 3));
        across.push_back(Pt3D(-10 + i, 5 + 0.1 * i * i, 3));
    }
    struct Case {
        const char* name;
        EntData* entity;
        const std::vector<Pt3D>* samples;
        bool misses;
        bool made;
        const char* message;
    };
    for (const Case& c :
         {Case{"surface", &surface, &across, false, true, ""},
          Case{"one face of a solid", &solid, &left, false, true, ""},
          Case{"two faces of a solid", &solid, &across, false, false,
               "A sketch on a solid must stay on one face."},
          Case{"off the body", &surface, &left, true, false, "The stroke leaves the body."}}) {
        SCOPED_TRACE(c.name);
        Shown().clear();
        body.misses = c.misses;
        std::unique_ptr<CurveClass> curve(spline_ProjectStroke(
            c.entity, c.samples->data(), static_cast<int32_t>(c.samples->size()), false));
        EXPECT_EQ(curve != nullptr, c.made);
        if (curve != nullptr) {
            for (const Pt3D& p : *c.samples)
                EXPECT_LT(Distance(curve.get(), Pt3D(p.x, p.y, 0)), 1e-6) << "on the body, below the sample";
            EXPECT_TRUE(Shown().empty());
        } else {
            EXPECT_EQ(Shown(), (std::vector<std::string>{c.message}));
        }
    }
    sketch_SetGeometryPort(program);
}

// The program's own port answers where the view's line meets a block from the
// kernel, and the face under a point; a stroke over the block's top face is
// projected onto it.
TEST_F(SplineEdit, TheProgramsPortFindsWhereALineMeetsABlock) {
    BlockClass block(Pt3D(5, 0, -5), 10, 10, 10);  // x 0 .. 10, y -5 .. 5, z -5 .. 5
    block.Update();
    std::vector<Pt3D> hits;
    ASSERT_TRUE(sketch_GeometryPort().CurveBodyIntersect(&block, Pt3D(5, 1, 50), Pt3D(5, 1, -50), 10, &hits));
    ASSERT_EQ(hits.size(), 2u);
    std::sort(hits.begin(), hits.end(), [](const Pt3D& a, const Pt3D& b) { return a.z < b.z; });
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(hits[static_cast<std::size_t>(i)].x, 5, 1e-9);
        EXPECT_NEAR(hits[static_cast<std::size_t>(i)].y, 1, 1e-9);
        EXPECT_NEAR(hits[static_cast<std::size_t>(i)].z, i == 0 ? -5 : 5, 1e-9);
    }
    ASSERT_TRUE(
        sketch_GeometryPort().CurveBodyIntersect(&block, Pt3D(50, 1, 50), Pt3D(50, 1, -50), 10, &hits));
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(sketch_GeometryPort().CurveBodyIntersect(&block, Pt3D(5, 1, 50), Pt3D(5, 1, -50), 1, &hits),
              true);
    EXPECT_EQ(hits.size(), 1u);

    std::vector<Pt3D> stroke;
    for (int i = 0; i <= 20; ++i)
        stroke.push_back(Pt3D(1 + 0.4 * i, -3 + 0.2 * i, 8));
    Shown().clear();
    std::unique_ptr<CurveClass> curve(
        spline_ProjectStroke(&block, stroke.data(), static_cast<int32_t>(stroke.size()), false));
    ASSERT_NE(curve, nullptr);
    for (const Pt3D& p : stroke)
        EXPECT_LT(Distance(curve.get(), Pt3D(p.x, p.y, 5)), 1e-6) << "on the top face, below the sample";
    EXPECT_TRUE(Shown().empty());
}

// The installed port names the face under a point of a block (each side its
// own face, the same face for two points of one side) and of a kernel sheet,
// and answers none for an entity without a body or one that is no solid or
// kernel surface.
TEST_F(SplineEdit, TheProgramsPortNamesTheFaceUnderAPoint) {
    BlockClass block(Pt3D(5, 0, -5), 10, 10, 10);  // x 0 .. 10, y -5 .. 5, z -5 .. 5
    block.Update();
    SketchGeometryPort& port = sketch_GeometryPort();
    struct Case {
        const char* name;
        Pt3D point, other;  // two points of the same side
    };
    const Case sides[] = {{"top", {5, 1, 5}, {2, -3, 5}},    {"bottom", {5, 1, -5}, {8, 4, -5}},
                          {"left", {0, 1, 0}, {0, -2, 3}},   {"right", {10, 1, 0}, {10, 4, -4}},
                          {"front", {5, -5, 0}, {1, -5, 2}}, {"back", {5, 5, 0}, {9, 5, -1}}};
    std::vector<int32_t> faces;
    for (const Case& c : sides) {
        SCOPED_TRACE(c.name);
        int32_t face = -1;
        ASSERT_TRUE(port.FaceAt(&block, c.point, &face));
        Pt3D on;
        int32_t same = face;
        ASSERT_EQ(GEI_ClosestPoint(&block, c.point, &on, nullptr, nullptr, &same), 1);
        EXPECT_LT(Pt3D_Distance(on, c.point), 1e-9) << "the named face holds the point";
        faces.push_back(face);
        int32_t again = -1;
        ASSERT_TRUE(port.FaceAt(&block, c.other, &again));
        EXPECT_EQ(again, face);
    }
    std::sort(faces.begin(), faces.end());
    EXPECT_EQ(std::unique(faces.begin(), faces.end()), faces.end()) << "six sides, six faces";

    auto flat = [](double u, double v, tvk::Point3* p) {
        *p = tvk::Point3{u, v, 0.0};
        return true;
    };
    const tvk::OpResult made = tvk::geom::fitSurfaceFunction(flat, 0, 10, 0, 10, 1e-4);
    ASSERT_TRUE(made.ok());
    ASurfClass sheet;
    sheet.SetSubType(ASURF_FREE);
    ASSERT_EQ(GEI_ReplaceBody(&sheet, KernelObject::OfBody(made.body), true), 1);
    int32_t face = -1;
    ASSERT_TRUE(port.FaceAt(&sheet, Pt3D(4, 6, 0), &face));
    ASSERT_TRUE(sheet.body.IsBody());
    ASSERT_EQ(sheet.body.body->faceCount(), 1);
    EXPECT_EQ(face, sheet.body.body->faceId(0)) << "the id the sheet gave its face";

    ASurfClass empty;
    const Pt3D ends[2] = {{0, 0, 0}, {1, 0, 0}};
    LineClass line(ends, 2);
    for (EntData* none : {static_cast<EntData*>(&empty), static_cast<EntData*>(&line)}) {
        int32_t unchanged = 77;
        EXPECT_FALSE(port.FaceAt(none, Pt3D(0, 0, 0), &unchanged));
        EXPECT_EQ(unchanged, 77);
    }
    EXPECT_FALSE(port.FaceAt(&block, Pt3D(5, 1, 5), nullptr));
}

// A through spline of three clicks gives up one point, then refuses; a
// Vector spline of three clicks refuses, one of four gives up one point.
TEST_F(SplineEdit, RemovePointKeepsEachKindAtItsMinimum) {
    struct Case {
        const char* name;
        int16_t item;
        std::vector<Pt3D> clicks;
        std::vector<int32_t> defPointsAfter;  // after each of two removals
        size_t refusals;
    };
    // The ends lie inside the curve's screen box (neither rightmost nor
    // lowest), where a click finds the curve.
    const Case cases[] = {
        {"through, 3 clicks", SPLINE_ITEM_BSPLINE, {{-20, 0, 0}, {0, -10, 0}, {-10, 5, 0}}, {4, 4}, 1},
        {"vector, 3 clicks", SPLINE_ITEM_VECTOR, {{-20, 0, 0}, {0, -10, 0}, {-10, 5, 0}}, {4, 4}, 2},
        {"vector, 4 clicks",
         SPLINE_ITEM_VECTOR,
         {{-20, 0, 0}, {-5, -10, 0}, {5, -5, 0}, {-8, 5, 0}},
         {4, 4},  // three points left: p0, p1, p1, p2
         1},
    };
    double shift = -25.0;
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        // Each case on a place of its own, inside the drawing window: a
        // click left of it would not reach the curve.
        for (Pt3D& p : c.clicks) {
            p.x += shift;
            int x = 0, y = 0;
            DrawingSession::Pixel(p, &x, &y);
            ASSERT_GE(x, 0);
            ASSERT_GE(y, 0);
        }
        shift += 25.0;
        Shown().clear();
        DrawingSession s = Session();
        s.Palette(SPLINE_PALETTE_ID, c.item);
        for (const Pt3D& p : c.clicks)
            s.Click(p);
        s.SecondaryClick({30, 30, 0}).Escape();
        ASSERT_TRUE(Run(s));
        ASSERT_FALSE(Splines().empty());
        BSplClass* spline = Splines().back();
        EXPECT_LT(Pt3D_Distance(spline->RefPts(0), c.clicks[0]), 1e-9);
        // The ends are defining points every kind lets a pick hit; each
        // removal is a run of the tool of its own.
        const Pt3D picks[2] = {c.clicks.back(), c.clicks[0]};
        for (int k = 0; k < 2; ++k) {
            DrawingSession r = Session();
            r.Palette(SPLINE_PALETTE_ID, SPLINE_ITEM_REMOVE_POINT).Click(picks[k]).Wait(300).Escape();
            ASSERT_TRUE(Run(r));
            EXPECT_EQ(spline->NumDefPts(), c.defPointsAfter[static_cast<size_t>(k)]) << "removal " << k + 1;
        }
        EXPECT_EQ(Shown().size(), c.refusals);
        for (const std::string& text : Shown())
            EXPECT_EQ(text, "The curve has too few points to give one up.");
    }
}

// Set Slope: reversing an end twice gives its slope back; freeing an end
// frees that end only, and a pick on an inner point changes nothing. Each
// pick is one command.
TEST_F(SplineEdit, SetSlopeReversesAndFreesThePickedEnd) {
    // Neither rightmost nor lowest: the picks find the curve at these points.
    const std::vector<Pt3D> clicks = {{-20, 0, 0}, {-12, 6, 0}, {0, -8, 0}, {-8, -2, 0}};
    DrawingSession s = Session();
    s.Palette(SPLINE_PALETTE_ID, SPLINE_ITEM_BSPLINE);
    for (const Pt3D& p : clicks)
        s.Click(p);
    s.SecondaryClick({30, 30, 0}).Escape();
    ASSERT_TRUE(Run(s));
    ASSERT_EQ(Splines().size(), 1u);
    BSplClass* spline = Splines()[0];
    const int32_t n = spline->PointCount();
    const Pt3D start = spline->RefPts(n), end = spline->RefPts(n + 1);
    const size_t commands = UndoNames().size();

    SlopeMethod = 3;
    DrawingSession r = Session();
    r.Palette(SPLINE_PALETTE_ID, SPLINE_ITEM_SET_SLOPE).Click(clicks[0]).Wait(1500);
    r.Do([&] {
        EXPECT_LT(Pt3D_Distance(spline->RefPts(n), clicks[0] * 2.0 - start), 1e-9) << "mirrored through p0";
        EXPECT_EQ(spline->SlopeStatus(0), 1);
        EXPECT_EQ(spline->RefPts(n + 1), end);
    });
    r.Click(clicks[0]).Wait(1500).Do([&] { EXPECT_LT(Pt3D_Distance(spline->RefPts(n), start), 1e-9); });
    // Both ends set, then the start freed.
    r.Click(clicks[3]).Wait(1500).Do([&] {
        EXPECT_EQ(spline->SlopeStatus(1), 1);
        SlopeMethod = 1;
    });
    r.Click(clicks[1]).Wait(1500).Do([&] {
        EXPECT_EQ(spline->SlopeStatus(0), 1) << "an inner point frees nothing";
        EXPECT_EQ(spline->SlopeStatus(1), 1);
    });
    r.Click(clicks[0]).Wait(1500).Escape();
    ASSERT_TRUE(Run(r));
    SlopeMethod = 1;
    EXPECT_EQ(spline->SlopeStatus(0), 0);
    EXPECT_EQ(spline->SlopeStatus(1), 1);
    ASSERT_EQ(UndoNames().size(), commands + 5);
    EXPECT_EQ(UndoNames().back(), "Change Spline");
}

// Fair Spline fairs a Vector spline in place as one command; a line is first
// offered for conversion, and declining leaves it as it was.
TEST_F(SplineEdit, FairingAVectorSplineIsInPlaceAndALineAsksFirst) {
    DrawingSession s = Session();
    s.Palette(SPLINE_PALETTE_ID, SPLINE_ITEM_VECTOR);
    const std::vector<Pt3D> wavy = {{-20, 0, 0}, {-15, 6, 0}, {-10, -6, 0}, {-5, 6, 0}, {0, 0, 0}};
    for (const Pt3D& p : wavy)
        s.Click(p);
    s.SecondaryClick({30, 30, 0}).Escape();
    ASSERT_TRUE(Run(s));
    ASSERT_EQ(Splines().size(), 1u);
    BSplClass* spline = Splines()[0];
    const size_t commands = UndoNames().size();
    DrawingSession f = Session();
    f.Palette(SPLINE_PALETTE_ID, SPLINE_ITEM_FAIR);
    f.TypeAll({{0, "1"}});
    f.Click(OnCurve(spline, 0.3)).Wait(100).Escape();
    ASSERT_TRUE(Run(f));
    EXPECT_DOUBLE_EQ(spline_FairTolerance(), 1.0);
    ASSERT_EQ(Splines().size(), 1u);
    EXPECT_EQ(Splines()[0], spline) << "faired in place";
    EXPECT_EQ(UndoNames().size(), commands + 1);
    EXPECT_EQ(UndoNames().back(), "Change Curve");
    EXPECT_TRUE(Shown().empty()) << "no question for a control-point spline";
    double moved = 0.0;
    for (size_t i = 0; i < wavy.size(); ++i)
        moved += Pt3D_Distance(spline->RefPts(static_cast<int32_t>(i)), wavy[i]);
    EXPECT_GT(moved, 0.0);
    for (size_t i = 0; i < wavy.size(); ++i)
        EXPECT_LE(Pt3D_Distance(spline->RefPts(static_cast<int32_t>(i)), wavy[i]), 1.0 + 1e-9);

    msgbox_SetAnswerHook(AnswerNo);
    const Pt3D ends[2] = {{-10, -20, 0}, {10, -20, 0}};
    auto* line = new LineClass(ends, 2);
    ASSERT_TRUE(ModelList->Append(line));
    line->Update();
    const size_t before = UndoNames().size();
    DrawingSession fair = Session();
    fair.Palette(SPLINE_PALETTE_ID, SPLINE_ITEM_FAIR).Click({0, -20, 0}).Wait(100).Escape();
    ASSERT_TRUE(Run(fair));
    EXPECT_EQ(Shown().size(), 1u) << "the conversion question";
    EXPECT_EQ(UndoNames().size(), before);
    EXPECT_EQ(line->Flags().DeleteState(), ENT_LIVE);
}

// Add Point puts a clicked point into a through spline as one command.
TEST_F(SplineEdit, AddPointInsertsTheClickedPoint) {
    DrawingSession s = Session();
    s.Palette(SPLINE_PALETTE_ID, SPLINE_ITEM_BSPLINE);
    for (const Pt3D& p : {Pt3D(-20, 0, 0), Pt3D(-10, 10, 0), Pt3D(0, 0, 0)})
        s.Click(p);
    s.SecondaryClick({30, 30, 0});
    BSplClass* spline = nullptr;
    s.Do([&] {
        ASSERT_EQ(Splines().size(), 1u);
        spline = Splines()[0];
        EXPECT_EQ(spline->PointCount(), 3);
    });
    // On the curve between its second and third point.
    s.Palette(SPLINE_PALETTE_ID, SPLINE_ITEM_ADD_POINT).Click({-10, 10, 0}).Wait(100);
    Pt3D on;
    s.Do([&] {
        ASSERT_NE(spline, nullptr);
        spline->Evaluate(1, 0.75, &on, nullptr);
    });
    s.Escape();
    ASSERT_TRUE(Run(s));
    DrawingSession add = Session();
    int x = 0, y = 0;
    DrawingSession::Pixel(on, &x, &y);
    const Pt3D at = input_PointerToModel(static_cast<int16_t>(x), static_cast<int16_t>(y));
    // The location a while after the pick, so the two presses are no double click.
    add.Palette(SPLINE_PALETTE_ID, SPLINE_ITEM_ADD_POINT).Click(on).Wait(1500).Click(at).Wait(100).Escape();
    ASSERT_TRUE(Run(add));
    ASSERT_NE(spline, nullptr);
    EXPECT_EQ(spline->PointCount(), 4);
    EXPECT_EQ(UndoNames().back(), "Add Spline Point");
}

// Elevate Curve puts the elevated curve in the picked one's place; a curve
// whose degree cannot be raised is refused and leaves the history as it was.
class FakeDegree : public CurveDegreePort {
  public:
    int16_t answer = 1;
    int16_t ElevateDegree(EntData* curve, ACurveClass** elevated) override {
        *elevated = nullptr;
        if (answer != 1)
            return answer;
        std::vector<Pt3D> points;
        for (int32_t i = 0; i < curve->NumDefPts(); ++i)
            points.push_back(curve->RefPts(i));
        auto* made =
            new ACurveClass(points.data(), static_cast<int32_t>(points.size()), ACURVE_THROUGH_POINTS);
        *elevated = made;
        return 1;
    }
};

TEST_F(SplineEdit, ElevateReplacesTheCurveOrLeavesTheHistoryAlone) {
    FakeDegree fake;
    curve_SetDegreePort(&fake);
    DrawingSession s = Session();
    s.Palette(SPLINE_PALETTE_ID, SPLINE_ITEM_BSPLINE);
    for (const Pt3D& p : {Pt3D(-20, 0, 0), Pt3D(0, -10, 0), Pt3D(-10, 5, 0)})
        s.Click(p);
    s.SecondaryClick({30, 30, 0}).Escape();
    ASSERT_TRUE(Run(s));
    ASSERT_EQ(Splines().size(), 1u);
    const Pt3D at = OnCurve(Splines()[0], 0.3);
    const size_t commands = UndoNames().size();
    fake.answer = -1;
    DrawingSession e = Session();
    e.Palette(SPLINE_PALETTE_ID, SPLINE_ITEM_ELEVATE).Click(at).Wait(100);
    e.Do([&] {
        EXPECT_EQ(UndoNames().size(), commands) << "a refusal records nothing";
        EXPECT_EQ(Shown(), (std::vector<std::string>{"The curve's degree cannot be raised further."}));
        EXPECT_EQ(Splines().size(), 1u);
        fake.answer = 1;
    });
    e.Wait(1500).Click(at).Wait(100).Escape();
    ASSERT_TRUE(Run(e));
    curve_SetDegreePort(nullptr);
    EXPECT_TRUE(Splines().empty()) << "the spline gave its place";
    EXPECT_EQ(Sketches().size(), 1u);
    EXPECT_EQ(UndoNames().size(), commands + 1);
    DrawingSession undo = Session();
    undo.Undo();
    ASSERT_TRUE(Run(undo));
    EXPECT_EQ(Splines().size(), 1u);
    EXPECT_TRUE(Sketches().empty());
}

// Elevate Curve with the program's own degree raise: a cubic B-spline gives its
// place to a NURBS curve of degree 4 on the same shape, in one command that Undo
// takes back; a curve of degree 22 is refused and records nothing.
TEST_F(SplineEdit, ElevateRaisesTheDegreeWithTheProgramsOwnPort) {
    DrawingSession s = Session();
    s.Palette(SPLINE_PALETTE_ID, SPLINE_ITEM_BSPLINE);
    for (const Pt3D& p : {Pt3D(-20, 0, 0), Pt3D(-5, -10, 0), Pt3D(5, 8, 0), Pt3D(20, 0, 0)})
        s.Click(p);
    s.SecondaryClick({30, 30, 0}).Escape();
    ASSERT_TRUE(Run(s));
    ASSERT_EQ(Splines().size(), 1u);
    BSplClass* spline = Splines()[0];
    NurbDataClass before;
    ASSERT_EQ(GEI_EdgeToSplineArray(spline, &before, 1), 1);
    EXPECT_EQ(before.degree, 3);
    std::vector<Pt3D> samples;
    for (int k = 0; k <= 20; ++k) {
        Pt3D p;
        spline->Evaluate(1, k / 20.0, &p, nullptr);
        samples.push_back(p);
    }
    const size_t sketches = Sketches().size();
    const size_t commands = UndoNames().size();
    const Pt3D at = OnCurve(spline, 0.3);
    DrawingSession e = Session();
    e.Palette(SPLINE_PALETTE_ID, SPLINE_ITEM_ELEVATE).Click(at).Wait(100).Escape();
    ASSERT_TRUE(Run(e));
    EXPECT_TRUE(Splines().empty()) << "the spline gave its place";
    ASSERT_EQ(Sketches().size(), sketches + 1);
    EXPECT_EQ(UndoNames().size(), commands + 1);
    ACurveClass* raised = Sketches().back();
    NurbDataClass after;
    ASSERT_EQ(GEI_EdgeToSplineArray(raised, &after, 1), 1);
    EXPECT_EQ(after.degree, 4);
    for (int k = 0; k <= 20; ++k) {
        Pt3D p;
        raised->Evaluate(1, k / 20.0, &p, nullptr);
        EXPECT_LT(Pt3D_Distance(p, samples[k]), 1e-9) << k;
    }
    DrawingSession undo = Session();
    undo.Undo();
    ASSERT_TRUE(Run(undo));
    EXPECT_EQ(Splines().size(), 1u);
    EXPECT_EQ(Sketches().size(), sketches);

    // Degree 22: refused with the tool's message, nothing recorded.
    NurbDataClass record;
    record.degree = 22;
    for (int i = 0; i < 23; ++i) {
        record.controlPoints.emplace_back(-20 + 40.0 * i / 22, 10 + 3 * std::sin(i * 0.5), 0);
        record.weights.push_back(1.0);
    }
    record.knots.assign(22, 0.0);
    record.knots.insert(record.knots.end(), 22, 1.0);
    record.paramEnd = 1;
    auto* high = new ACurveClass(record);
    high->MakeNurbData();
    ASSERT_EQ(high->Update(), 1);
    ASSERT_TRUE(ModelList->Append(high));
    const size_t held = UndoNames().size();
    Shown().clear();
    DrawingSession r = Session();
    r.Palette(SPLINE_PALETTE_ID, SPLINE_ITEM_ELEVATE).Click(OnCurve(high, 0.5)).Wait(100).Escape();
    ASSERT_TRUE(Run(r));
    EXPECT_EQ(UndoNames().size(), held);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"The curve's degree cannot be raised further."}));
}

// The bridge takes the end of each curve nearest its pick (a pick at the
// parameter 0.5 takes the start) and meets both curves along their tangents.
TEST_F(SplineEdit, TheBridgeJoinsTheNearestEndsAlongTheirTangents) {
    const Pt3D aEnds[2] = {{0, 0, 0}, {4, 0, 0}};
    const Pt3D bEnds[2] = {{10, 2, 0}, {10, 8, 0}};
    LineClass a(aEnds, 2);
    LineClass b(bEnds, 2);
    a.Update();
    b.Update();
    struct Case {
        Pt3D pa, pb;
        Pt3D p0, p3;
    };
    for (const Case& c : {Case{{3.5, 0, 0}, {10, 2.5, 0}, {4, 0, 0}, {10, 2, 0}},
                          Case{{2, 0, 0}, {10, 7, 0}, {0, 0, 0}, {10, 8, 0}}}) {
        Pt3D points[4];
        ASSERT_TRUE(spline_BridgePoints(&a, c.pa, &b, c.pb, points));
        EXPECT_LT(Pt3D_Distance(points[0], c.p0), 1e-9);
        EXPECT_LT(Pt3D_Distance(points[3], c.p3), 1e-9);
        BSplClass bridge(points, 4, BSPL_CONTROL_POINTS);
        ASSERT_NE(bridge.Update(), 0);
        Pt3D s, ts, e, te, as, at, bs, bt;
        bridge.Evaluate(2, 0.0, &s, &ts);
        bridge.Evaluate(2, 1.0, &e, &te);
        a.Evaluate(2, c.p0 == Pt3D(0, 0, 0) ? 0.0 : 1.0, &as, &at);
        b.Evaluate(2, c.p3 == Pt3D(10, 8, 0) ? 1.0 : 0.0, &bs, &bt);
        EXPECT_LT(Pt3D_Distance(s, c.p0), 1e-9);
        EXPECT_LT(Pt3D_Distance(e, c.p3), 1e-9);
        // Tangent-continuous: the bridge leaves a and enters b along their lines.
        const Pt3D ua = Unit(at), ub = Unit(bt), us = Unit(ts), ue = Unit(te);
        EXPECT_LT(std::fabs(std::fabs(ua.x * us.x + ua.y * us.y + ua.z * us.z) - 1.0), 1e-9);
        EXPECT_LT(std::fabs(std::fabs(ub.x * ue.x + ub.y * ue.y + ub.z * ue.z) - 1.0), 1e-9);
        // It leaves away from a and arrives from outside b.
        EXPECT_GT(Pt3D_Distance(points[1], a.RefPts(0) + (a.RefPts(1) - a.RefPts(0)) * 0.5), 2.0);
    }
    Pt3D points[4];
    ASSERT_TRUE(spline_BridgePoints(&a, Pt3D(2, 0, 0), &b, Pt3D(10, 5, 0), points));
    EXPECT_LT(Pt3D_Distance(points[0], Pt3D(0, 0, 0)), 1e-9) << "t = 0.5 takes the start";
    EXPECT_LT(Pt3D_Distance(points[3], Pt3D(10, 2, 0)), 1e-9);
}

// The bridge between two arcs is faired: it meets each with its tangent and
// its curvature vector, and is added in one command.
TEST_F(SplineEdit, TheBridgeMeetsTwoArcsWithTheirCurvature) {
    CircleArcRecord first;
    first.center = Pt3D(0, 2, 0);
    first.radius = 2;
    first.startAngle = 180;
    first.endAngle = 270;
    CircleArcRecord second;
    second.center = Pt3D(6, -1, 0);
    second.radius = 3;
    second.startAngle = 90;
    second.endAngle = 180;
    auto* a = new CircleClass(first);
    auto* b = new CircleClass(second);
    ASSERT_TRUE(ModelList->Append(a));
    ASSERT_TRUE(ModelList->Append(b));
    const size_t commands = UndoNames().size();
    EntData* bridge = spline_BridgePicked(a, Pt3D(-0.1, 0.05, 0), b, Pt3D(5.9, 2.05, 0));
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(UndoNames().size(), commands + 1);
    Pt3D s, ks, e, ke, ts, te;
    ASSERT_TRUE(GEI_EvalEdgeCurvature(bridge, 0.0, &s, &ks));
    ASSERT_TRUE(GEI_EvalEdgeCurvature(bridge, 1.0, &e, &ke));
    ASSERT_TRUE(GEI_EvalEdgeDerivs(bridge, 0.0, nullptr, &ts, nullptr));
    ASSERT_TRUE(GEI_EvalEdgeDerivs(bridge, 1.0, nullptr, &te, nullptr));
    EXPECT_LT(Pt3D_Distance(s, Pt3D(0, 0, 0)), 1e-6);
    EXPECT_LT(Pt3D_Distance(e, Pt3D(6, 2, 0)), 1e-6);
    // Tangents along the arcs' (both run along x there) and curvature towards their centres.
    EXPECT_LT(std::fabs(ts.y) / ts.Length(), 1e-6);
    EXPECT_LT(std::fabs(te.y) / te.Length(), 1e-6);
    EXPECT_LT(Pt3D_Distance(ks, Pt3D(0, 0.5, 0)), 1e-6);
    EXPECT_LT(Pt3D_Distance(ke, Pt3D(0, -1.0 / 3.0, 0)), 1e-6);
}

// The bridge has no button: the shortcut catalogue lists it after the
// palette's buttons, and a key given to that row makes it the current item,
// so picking two curves joins them in one command.
TEST_F(SplineEdit, AKeyGivenToTheBridgeRowRunsTheBridge) {
    KeySet* set = KEY_CurrentSet();
    ASSERT_NE(set, nullptr);
    int16_t row = -1;
    for (int16_t i = 0; i < set->Count(); ++i) {
        const std::string& name = set->Row(i)->keyName;
        if (name.size() >= std::string(SPLINE_BRIDGE_KEY_NAME).size() &&
            name.compare(name.size() - std::string(SPLINE_BRIDGE_KEY_NAME).size(), std::string::npos,
                         SPLINE_BRIDGE_KEY_NAME) == 0)
            row = i;
    }
    ASSERT_NE(row, -1) << "the bridge is a catalogue row";
    EXPECT_EQ(set->Row(row)->option, SPLINE_ITEM_BRIDGE);
    ASSERT_TRUE(set->SetRowKey(row, 'j'));
    const Pt3D aEnds[2] = {{-20, 0, 0}, {-5, 0, 0}};
    const Pt3D bEnds[2] = {{5, 10, 0}, {5, 25, 0}};
    for (const Pt3D* ends : {aEnds, bEnds}) {
        auto* line = new LineClass(ends, 2);
        ASSERT_TRUE(ModelList->Append(line));
        line->Update();
    }
    const size_t commands = UndoNames().size();
    DrawingSession s = Session();
    s.Palette(SPLINE_PALETTE_ID, SPLINE_ITEM_BSPLINE).Key('j').Wait(100);
    s.Click({-7, 0, 0}).Wait(1500).Click({5, 12, 0}).Wait(100).Escape();
    ASSERT_TRUE(Run(s));
    ASSERT_EQ(Splines().size(), 1u);
    BSplClass* bridge = Splines()[0];
    // The faired bridge: a quintic through six control points.
    ASSERT_EQ(bridge->NumDefPts(), 6);
    EXPECT_LT(Pt3D_Distance(bridge->RefPts(0), Pt3D(-5, 0, 0)), 1e-9);
    EXPECT_LT(Pt3D_Distance(bridge->RefPts(5), Pt3D(5, 10, 0)), 1e-9);
    EXPECT_EQ(UndoNames().size(), commands + 1);
    EXPECT_EQ(spline_Palette()->GetSelection(), SPLINE_ITEM_BRIDGE);
}

}  // namespace
}  // namespace torvex::test

namespace torvex::test {
namespace {

// Set Slope from a reference surface: the slope at the picked end turns along
// the surface's parameter direction nearer to it at the clicked point, keeping
// its length and its sense.
TEST_F(SplineEdit, SetSlopeTakesADirectionOfAReferenceSurface) {
    const std::vector<Pt3D> clicks = {{-20, 0, 0}, {-12, 6, 0}, {0, -8, 0}, {-8, -2, 0}};
    DrawingSession s = Session();
    s.Palette(SPLINE_PALETTE_ID, SPLINE_ITEM_BSPLINE);
    for (const Pt3D& p : clicks)
        s.Click(p);
    s.SecondaryClick({30, 30, 0}).Escape();
    ASSERT_TRUE(Run(s));
    ASSERT_EQ(Splines().size(), 1u);
    BSplClass* spline = Splines()[0];
    const int32_t n = spline->PointCount();
    const Pt3D p0 = spline->RefPts(0), before = spline->RefPts(n) - p0;
    // A flat sheet right of the spline: its parameter directions are x and y.
    auto flat = [](double u, double v, tvk::Point3* p) {
        *p = tvk::Point3{u, v, 0.0};
        return true;
    };
    const tvk::OpResult made = tvk::geom::fitSurfaceFunction(flat, 10, 30, -10, 10, 1e-4);
    ASSERT_TRUE(made.ok());
    auto* sheet = new ASurfClass();
    sheet->SetSubType(ASURF_FREE);
    ASSERT_EQ(GEI_ReplaceBody(sheet, KernelObject::OfBody(made.body), true), 1);
    ASSERT_TRUE(ModelList->Append(sheet));
    // Its extents as its first draw would make them: the picks find it by them.
    sheet->ComputeExtents(17);

    SlopeMethod = 2;
    DrawingSession r = Session();
    r.Palette(SPLINE_PALETTE_ID, SPLINE_ITEM_SET_SLOPE)
        .Click(clicks[0])
        .Wait(500)
        .Click({20, 2, 0})  // the reference: the sheet
        .Wait(500)
        .Click({20, 3, 0})  // the point on it
        .Wait(800)
        .Escape();
    ASSERT_TRUE(Run(r));
    SlopeMethod = 1;
    const Pt3D after = spline->RefPts(n) - p0;
    EXPECT_NEAR(after.Length(), before.Length(), 1e-6);
    // Along x or y, whichever lies nearer the slope's line, in its sense.
    const bool alongX = std::fabs(before.x) > std::fabs(before.y);
    EXPECT_NEAR(alongX ? after.y : after.x, 0.0, 1e-6);
    EXPECT_GT((alongX ? after.x * before.x : after.y * before.y), 0.0);
    EXPECT_EQ(spline->SlopeStatus(0), 1);
}

}  // namespace
}  // namespace torvex::test
