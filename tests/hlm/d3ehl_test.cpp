// The hidden-line driver: the edge classes and pens of a box, a cylinder, a drilled plate
// and a blended box, curves on the model's edges with their ids, the refusals, the
// perspective shift and the user's interruption.
#include "modeling/hlm/d3ehl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/base/lasterror.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/drafting/patterns/pattern_table.h"
#include "platform/kernel/blends/blend.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "tests/acis/acis_fakes.h"
#include "tests/acis/curve_kinds.h"
#include "tests/acis/hidden/kernel_views.h"
#include "tests/base/language_file.h"
#include "tests/support/folder_roots.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// Number of the language string that holds the hidden pattern's name. SetUp must put the same name
// there as in the pattern file, and its table of 5000 texts must reach this far.
constexpr int kHiddenStringId = 4155;

// Sets up strings, patterns, settings and kernel services for the driver, and owns the solids it
// is given and the curves it returns.
class HiddenLineDriver : public ::testing::Test {
  protected:
    void SetUp() override {
        // A language table naming the hidden pattern, and a pattern table that has it.
        const std::string win = dir_.file("share") + "/Strings/win/";
        std::filesystem::create_directories(win);
        std::vector<std::string> texts(5000);
        texts[0] = "Torvex";
        texts[kHiddenStringId - 1] = "HIDDEN";  // records are numbered from 1
        WriteFileBytes(win + "Strings_English USA.lng", NumberedLanguageFile(texts));
        // Reads the language file just written, so it comes after it. The strings must be loaded
        // before the hidden pattern is asked for, since the pattern is found by its name in them.
        ASSERT_EQ(IString_Init(), 1);
        WriteFileBytes(dir_.file("voda.lin"), "HIDDEN, __ __ __\r\nA,0.25,-0.125\r\n");
        pattern_InitTableFrom(dir_.file("voda.lin"));
        ASSERT_GE(pattern_HiddenPattern(), 1);
        // Starts from a clear error, so that a test reading the last error sees what its own run
        // left.
        SYS_SetLastError(0);
    }
    // The list holds bare pointers, so the curves are deleted here, while patterns and strings
    // still exist. The interrupt is removed here too: a test's callback may refer to its local
    // variables, and this runs even when the test ends early.
    void TearDown() override {
        for (int32_t i = 0; i < out_.GetCount(); ++i)
            delete static_cast<EntData*>(out_.GetAt(i));
        pattern_FreeTable();
        IString_Term();
        GEI_InstallInterrupt(nullptr);
        SYS_SetLastError(0);
    }

    // Wraps a kernel body in an entity that the driver accepts. The entity is held by pointer, so
    // the returned reference stays good when more solids are added. The check is an EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    FakeBodyEntity& Solid(const tvk::OpResult& made) {
        EXPECT_TRUE(made.ok()) << made.outcome.message;
        solids_.push_back(std::make_unique<FakeBodyEntity>(ENT_SOLID));
        FakeBodyEntity& e = *solids_.back();
        GEI_ReplaceBody(&e, KernelObject::OfBody(made.body), true);
        // A distinct colour, so that a test can see whether a visible curve took over the pen of
        // its solid.
        e.Pen().SetColor(Color8(10, 20, 30));
        e.Flags().shown = 1;
        return e;
    }

    // One computation of the entities from a direction; the result, classes counted.
    int16_t Run(std::vector<EntData*> entities, const Pt3D& from, const Pt3D& target,
                std::array<uint8_t, 5> pens, int16_t hiddenLine = 1, double patternScale = 0.5) {
        kelList list;
        for (EntData* e : entities)
            list.Add(e);
        // The eye lies 100 times the direction away from the target; the direction need not have
        // length 1, so (1, -1, 1) puts it about 173 away.
        view_ = std::make_unique<FixedKernelView>(target + from * 100.0, target, UpFor(from), false);
        const D3ehlCamera camera{view_.get(), hiddenLine};
        // New curves are added behind those already in out_, while the classes cover the last
        // computation only. Curve i therefore matches class i only if out_ was empty before the
        // call.
        const int16_t result = d3ehl_ComputeHiddenLines(camera, patternScale, 0, &list, &out_, pens.data());
        classes_.clear();
        for (int c : d3ehl_LastClasses())
            ++classes_[c];
        return result;
    }
    // An up vector parallel to the line of sight would leave the view without a sideways axis.
    // Directions within about 26 degrees of the z axis (cosine above 0.9) take y as up: (0, 0, 1)
    // does, while the plate's 30 degree direction, with 0.87, keeps z.
    static Pt3D UpFor(const Pt3D& from) {
        return std::abs(from.z) > 0.9 * std::sqrt(from.x * from.x + from.y * from.y + from.z * from.z)
                   ? Pt3D(0, 1, 0)
                   : Pt3D(0, 0, 1);
    }
    // Gives null when the entity is not a curve, which the box test checks before using it.
    CurveClass* CurveAt(int32_t i) const {
        return dynamic_cast<CurveClass*>(static_cast<EntData*>(out_.GetAt(i)));
    }

    // The order of the members matters: roots_ is built from the path of dir_, and scope_ takes
    // the address of services_. Destruction runs backwards, so the solids go before the services.
    TempDir dir_;
    FolderRoots roots_{dir_.path().string()};
    AppSettingsScope app_;
    CurveKindsScope kinds_;
    RecordingAcisServices services_;
    AcisServicesScope scope_{&services_};
    std::vector<std::unique_ptr<FakeBodyEntity>> solids_;
    std::unique_ptr<FixedKernelView> view_;
    kelList out_;
    std::map<int, int> classes_;
};

// Seen towards a corner, a box shows three faces with nine edges between them; the three edges
// meeting at the far corner are hidden. A non-zero pen 1 is what brings the hidden ones into the
// result.
TEST_F(HiddenLineDriver, BoxGivesNineVisibleAndThreeHiddenWholeEdgesWithItsIds) {
    FakeBodyEntity& box = Solid(tvk::makeBlock(tvk::Frame{{1, 1.5, 2}}, 2, 3, 4));
    ASSERT_EQ(Run({&box}, Pt3D(1, -1, 1), Pt3D(1, 1.5, 2), {255, 255, 0, 0, 0}), 1);
    EXPECT_EQ(classes_, (std::map<int, int>{{D3EHL_VISIBLE, 9}, {D3EHL_HIDDEN, 3}}));
    ASSERT_EQ(out_.GetCount(), 12);
    const tvk::BodyPtr& body = box.object.body;
    std::set<int32_t> ids;
    const std::vector<int>& classes = d3ehl_LastClasses();
    for (int32_t i = 0; i < out_.GetCount(); ++i) {
        CurveClass* curve = CurveAt(i);
        ASSERT_NE(curve, nullptr);
        ids.insert(curve->EdgeId());
        // Whole edges: every edge of the box is 2, 3 or 4 long.
        const double length = curve->Length(0.0, 1.0);
        EXPECT_TRUE(std::abs(length - 2) < 1e-9 || std::abs(length - 3) < 1e-9 || std::abs(length - 4) < 1e-9)
            << length;
        // out_ was empty before this run, so the class at i belongs to curve i.
        if (classes[static_cast<size_t>(i)] == D3EHL_HIDDEN)
            EXPECT_EQ(curve->Pen().GetPattern(), pattern_HiddenPattern());
        else
            EXPECT_EQ(curve->Pen().GetColor(), box.Pen().GetColor());
    }
    std::set<int32_t> boxIds;
    for (int e = 0; e < body->edgeCount(); ++e)
        boxIds.insert(static_cast<int32_t>(body->edgeId(e)));
    // Twelve curves carrying the ids of the box's twelve edges means that each edge came back
    // once, neither split nor missing.
    EXPECT_EQ(ids, boxIds);
}

// The box's hidden edges are dashed at the view's pattern scale; a view that gives none
// (0) leaves the pen's own scale rather than a pattern of zero length.
TEST_F(HiddenLineDriver, HiddenEdgesTakeTheViewsPatternScaleOrKeepThePensOwn) {
    struct Case {
        double given, expected;
    };
    // The last case compares with the scale of a newly made pen, so it does not rely on a fixed
    // number.
    const Case cases[] = {{0.5, 0.5}, {2.5, 2.5}, {0.0, LineFont().GetPatScale()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        FakeBodyEntity& box = Solid(tvk::makeBlock(tvk::Frame{{1, 1.5, 2}}, 2, 3, 4));
        // Emptied in each round, because the classes restart with each computation and the indices
        // have to match again.
        out_.RemoveAll();
        ASSERT_EQ(Run({&box}, Pt3D(1, -1, 1), Pt3D(1, 1.5, 2), {255, 255, 0, 0, 0}, 1, c.given), 1);
        const std::vector<int>& classes = d3ehl_LastClasses();
        int hidden = 0;
        for (int32_t i = 0; i < out_.GetCount(); ++i)
            if (classes[static_cast<size_t>(i)] == D3EHL_HIDDEN) {
                ++hidden;
                EXPECT_FLOAT_EQ(CurveAt(i)->Pen().GetPatScale(), static_cast<float>(c.expected));
            }
        // Without this count the test would pass even if no hidden edge had come back and the
        // check above had never run.
        EXPECT_EQ(hidden, 3);
    }
}

// Runs the same few solids with different pens and compares which classes appear. Pen 0 is set
// throughout; pen 2 adds hidden circles, pen 3 smooth edges and pen 4 outlines, while pen 1 stays
// 0, so no plain hidden edge is expected.
TEST_F(HiddenLineDriver, EdgeClassesFollowThePens) {
    FakeBodyEntity& cylinder = Solid(tvk::makeCylinderCone({0, 0, 0}, {0, 0, 3}, 1, 1, 1, {1, 0, 0}));
    const tvk::BodyPtr plainPlate = tvk::makeBlock(tvk::Frame{{0, 0, 0.5}}, 10, 10, 1).body;
    // The cylinder runs from z = -1 to 2 and so passes right through the plate, which is 1 thick.
    // Its end faces do not coincide with the plate's faces in the subtraction.
    const tvk::BodyPtr hole = tvk::makeCylinderCone({0, 0, -1}, {0, 0, 2}, 1.5, 1.5, 1.5, {1, 0, 0}).body;
    FakeBodyEntity& plate = Solid(tvk::booleanOp(tvk::BooleanKind::subtract, *plainPlate, {hole.get()}));
    const tvk::BodyPtr cube = tvk::makeBlock(tvk::Frame{{2, 2, 2}}, 4, 4, 4).body;
    // The four upright edges rounded: the rounds meet the sides tangentially, the top
    // and bottom edges stay sharp.
    std::vector<int> upright;
    // An edge is upright when both its ends have the same x and y. The block has four of these,
    // and the check after the loop makes sure that none was missed.
    for (int e = 0; e < cube->edgeCount(); ++e) {
        const std::array<int, 2> ends = cube->edgeVertices(e);
        const tvk::Point3 a = cube->vertexPoint(ends[0]), b = cube->vertexPoint(ends[1]);
        if (std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9)
            upright.push_back(e);
    }
    ASSERT_EQ(upright.size(), 4u);
    FakeBodyEntity& blended = Solid(tvk::filletEdges(*cube, upright, 0.5));

    // at30 has length 1 and leans 30 degrees away from the plate's axis, so the view goes into the
    // hole at a slant and its far rim is partly covered.
    const Pt3D side(1, 0, 0), at30(0, -0.5, std::sqrt(3.0) / 2), iso(1, -1, 1);
    struct Case {
        std::string name;
        EntData* entity;
        Pt3D from;
        Pt3D target;
        std::array<uint8_t, 5> pens;
        std::map<int, int> expected;  // a count, or -1 for "some"
    };
    const Case cases[] = {
        // The cylinder seen side on: its two outlines a class of their own only when pen
        // 4 asks for it; without, they are visible edges.
        {"cylinder outlines",
         &cylinder,
         side,
         Pt3D(0, 0, 1.5),
         {255, 0, 0, 0, 4},
         {{D3EHL_VISIBLE, -1}, {D3EHL_OUTLINE, 2}}},
        {"cylinder no outlines", &cylinder, side, Pt3D(0, 0, 1.5), {255, 0, 0, 0, 0}, {{D3EHL_VISIBLE, -1}}},
        // The plate's hole at 30 degrees: hidden circles, no other hidden edge.
        {"plate hidden circles",
         &plate,
         at30,
         Pt3D(0, 0, 0.5),
         {255, 0, 7, 0, 0},
         {{D3EHL_VISIBLE, -1}, {D3EHL_HIDDEN_CIRCLE, -1}}},
        // The blended box: smooth edges only with pen 3 set and unlike pen 0.
        {"blended smooth",
         &blended,
         iso,
         Pt3D(2, 2, 2),
         {255, 0, 0, 3, 0},
         {{D3EHL_VISIBLE, -1}, {D3EHL_SMOOTH, -1}}},
        {"blended pen 3 as pen 0", &blended, iso, Pt3D(2, 2, 2), {255, 0, 0, 255, 0}, {{D3EHL_VISIBLE, -1}}},
        {"blended no tangent edges", &blended, iso, Pt3D(2, 2, 2), {255, 0, 0, 0, 0}, {{D3EHL_VISIBLE, -1}}},
    };
    std::map<std::string, int> curves;
    for (const Case& c : cases) {
        // out_ keeps growing over the cases, so the curves of one case are the difference between
        // two counts.
        const int32_t before = out_.GetCount();
        ASSERT_EQ(Run({c.entity}, c.from, c.target, c.pens), 1) << c.name;
        curves[c.name] = out_.GetCount() - before;
        std::set<int> seen, wanted;
        // Collected before the loop below, because looking up a missing class in classes_ adds it
        // with count 0 and it would then seem to have been seen.
        for (const auto& [cls, count] : classes_)
            seen.insert(cls);
        for (const auto& [cls, count] : c.expected) {
            wanted.insert(cls);
            if (count >= 0)
                EXPECT_EQ(classes_[cls], count) << c.name << " class " << cls;
        }
        // The two sets must be equal: a class nobody expected fails, and so does an expected one
        // with no curve. That is how a count of -1 still demands at least one.
        EXPECT_EQ(seen, wanted) << c.name;
    }
    // Pen 4 only moves the two outlines to another class; the number of curves stays the same.
    EXPECT_EQ(curves["cylinder no outlines"], curves["cylinder outlines"]);
    // Without tangent edges the blends' boundaries are gone; with pen 3 like pen 0 they
    // are ordinary visible edges.
    EXPECT_LT(curves["blended no tangent edges"], curves["blended pen 3 as pen 0"]);
    EXPECT_EQ(curves["blended smooth"], curves["blended pen 3 as pen 0"]);
}

// Two different answers: -1 when the list holds no solid to compute, 0 when the camera does not
// ask for hidden lines. Neither adds a curve.
TEST_F(HiddenLineDriver, RefusesCurvesOnlyAndComputesNothingWithoutTheHiddenLineFlag) {
    const Pt3D a(0, 0, 0), b(1, 0, 0);
    LineClass line(&a, &b);
    EXPECT_EQ(Run({&line}, Pt3D(0, 0, 1), Pt3D(0, 0, 0), {255, 255, 0, 0, 0}), -1);
    FakeBodyEntity& box = Solid(tvk::makeBlock(tvk::Frame{}, 1, 1, 1));
    EXPECT_EQ(Run({&box}, Pt3D(1, -1, 1), Pt3D(0, 0, 0), {255, 255, 0, 0, 0}, 0), 0);
    EXPECT_EQ(out_.GetCount(), 0);
}

// The eye looks down the z axis with y up, so the window's centre (2, 0) is a shift of 2 along x.
// Eye and target move together, which keeps the direction and the distance of 10. With the flag at
// 0 the target stays at the origin.
TEST_F(HiddenLineDriver, PerspectiveMovesEyeAndTargetToTheWindowCentre) {
    FixedKernelView view(Pt3D(0, 0, 10), Pt3D(0, 0, 0), Pt3D(0, 1, 0), true);
    view.SetWindow(1, 3, -2, 2);  // centre (2, 0)
    Pt3D eye, target;
    d3ehl_ViewEyeAndTarget(view, 0, &eye, &target);
    EXPECT_EQ(target, Pt3D(0, 0, 0));
    d3ehl_ViewEyeAndTarget(view, 1, &eye, &target);
    EXPECT_NEAR(target.x, 2, 1e-12);
    EXPECT_NEAR(eye.x, 2, 1e-12);
    EXPECT_NEAR(eye.z - target.z, 10, 1e-12);
}

TEST_F(HiddenLineDriver, EscapeLeavesNoCurveAndTheNextComputationCompletes) {
    std::vector<EntData*> blocks;
    // A grid of ten by five unit blocks at a spacing of 2, so neighbours do not touch: block 37
    // sits at (14, 6, 0). The count gives the computation enough work to be stopped midway.
    for (int i = 0; i < 50; ++i)
        blocks.push_back(&Solid(tvk::makeBlock(tvk::Frame{{2.0 * (i % 10), 2.0 * (i / 10), 0}}, 1, 1, 1)));
    int polls = 0;
    // Lets three polls pass and asks to stop from the fourth on, so the stop comes once the work
    // has begun.
    GEI_InstallInterrupt([&polls] { return ++polls > 3; });
    GEI_BeginKernelOperation();
    // The result 0 is also what a view without the hidden-line flag gives; the last error is what
    // marks the interruption.
    EXPECT_EQ(Run(blocks, Pt3D(1, -1, 1), Pt3D(9, 4, 0), {255, 255, 0, 0, 0}), 0);
    EXPECT_EQ(SYS_GetLastError(), GEI_KERNEL_STOPPED);
    // Nothing of the stopped run may remain, neither curves nor classes, or the next run's curves
    // would be mixed with leftovers.
    EXPECT_EQ(out_.GetCount(), 0);
    EXPECT_TRUE(d3ehl_LastClasses().empty());

    GEI_InstallInterrupt(nullptr);
    GEI_BeginKernelOperation();
    EXPECT_EQ(Run(blocks, Pt3D(1, -1, 1), Pt3D(9, 4, 0), {255, 255, 0, 0, 0}), 1);
    // A lower bound of 450 curves, nine for each block. The exact number is left open, because
    // blocks in front can split the edges of those behind and hidden edges are added.
    EXPECT_GE(out_.GetCount(), 50 * 9);
}

}  // namespace
}  // namespace torvex::test
