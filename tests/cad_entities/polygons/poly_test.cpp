// The polygon entity: the outline of each construction (rounded, circular
// and conic corners, regular polygons and stars within their counts,
// rectangles of signed sizes, chains of curves), sizes that move the def
// points, the record of both versions in both encodings, moves and copies,
// conversion to curves, undo snapshots that each keep their own copy, and an
// outline of thousands of points drawn whole.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/math/matrix3d.h"
#include "modeling/math/ptseq.h"
#include "modeling/undo/undolist.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// Builds polygons from a subtype and def points and compares their outlines, sizes, records and
// curves with coordinates worked out by hand. BuildVertices makes the outline from the def points
// and the block, and Update brings the two in line, for example by measuring a rectangle's width
// from its points. A test therefore sets the block first, calls Update where sizes come from
// points, and reads the outline last. Tests that need links, undo or drawing use a fixture with an
// owning model list and a current history.
std::unique_ptr<PolyClass> Polygon(uint8_t subType, std::vector<Pt3D> points) {
    auto p = std::make_unique<PolyClass>();
    p->SetSubType(subType);
    p->AssignPts(points.data(), static_cast<int32_t>(points.size()));
    return p;
}

// An empty result means that no outline can be built from the polygon's values, such as a count of
// sides out of range.
std::vector<Pt3D> Outline(PolyClass* p) {
    std::vector<Pt3D> out;
    PolyClass::BuildVertices(p, &out);
    return out;
}

void ExpectNear(const Pt3D& a, const Pt3D& b, double tolerance = 1e-9) {
    EXPECT_NEAR(Pt3D_Distance(a, b), 0.0, tolerance)
        << "(" << a.x << ", " << a.y << ", " << a.z << ") against (" << b.x << ", " << b.y << ", " << b.z
        << ")";
}

// The angle in the XY plane in degrees, from -180 to 180, without regard to z.
double Angle(const Pt3D& v) {
    return std::atan2(v.y, v.x) * 180.0 / M_PI;
}

// A rectangle 10 wide and 4 high from its centre (one def point).
std::unique_ptr<PolyClass> CentredRectangle(uint8_t subType) {
    // The sizes go straight into the block and Update is not called, so the corners lie at (-5,
    // -2) to (5, 2).
    auto p = Polygon(subType, {{0, 0, 0}});
    p->Block().width = 10;
    p->Block().height = 4;
    return p;
}

TEST(PolygonOutline, RoundedCornersTakeAQuarterOfTheShortSideWhenTheRadiusDoesNotFit) {
    struct Case {
        double radius, used;
    } cases[] = {{3, 1}, {2, 2}, {0.5, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        auto p = CentredRectangle(POLY_RECT_ROUNDED);
        p->Block().cornerRadius = c.radius;
        const std::vector<Pt3D> out = Outline(p.get());
        // Four arcs of eight points and the first point again: 4 * 8 + 1 = 33.
        ASSERT_EQ(out.size(), 33u);
        ExpectNear(out.front(), out.back());
        // The first arc is about the top-left corner (-5, 2): its first point
        // lies the radius below it, its last the radius to the right.
        ExpectNear(out[0], {-5, 2 - c.used, 0});
        ExpectNear(out[7], {-5 + c.used, 2, 0});
        EXPECT_DOUBLE_EQ(p->Block().cornerRadius, c.radius) << "the member is not changed";
    }
}

TEST(PolygonOutline, TheInscribedCircleHas25PointsAndStoresItsRadius) {
    auto p = CentredRectangle(POLY_RECT_CIRCLE);
    const std::vector<Pt3D> out = Outline(p.get());
    ASSERT_EQ(out.size(), 25u);
    for (const Pt3D& q : out)
        EXPECT_NEAR(Pt3D_Distance(q, {0, 0, 0}), 2.0, 1e-9);
    // Building this outline writes the radius, half of the short side, back into the block. The
    // rounded rectangle leaves that member alone.
    EXPECT_DOUBLE_EQ(p->Block().cornerRadius, 2.0);
}

TEST(PolygonOutline, ConicCornersCloseThroughTheEdgeMiddles) {
    auto p = CentredRectangle(POLY_RECT_CONIC);
    // The same member holds the number of sides for regular polygons and stars and the shape value
    // for conic corners.
    p->Block().countOrShape = 0.6;
    const std::vector<Pt3D> out = Outline(p.get());
    ASSERT_GE(out.size(), 9u);
    // Without the closing point the outline splits into four corners with equally many points.
    EXPECT_EQ((out.size() - 1) % 4, 0u);
    ExpectNear(out.front(), out.back());
    ExpectNear(out.front(), {-5, 0, 0});  // the middle of the left edge
}

// For the inscribed kind the second def point is a vertex, for the circumscribed kind the middle
// of a side. A hexagon of the second kind therefore starts at 30 degrees with radius 1 / cos(30),
// about 1.155, and a triangle at 60 degrees with radius 2.
TEST(PolygonOutline, RegularPolygonsWithinThreeToAHundredSides) {
    struct Case {
        uint8_t subType;
        double sides;
        size_t points;
        double firstRadius, firstAngle;
    } cases[] = {
        {POLY_CIRCUMSCRIBED, 6, 7, 1.0 / std::cos(M_PI / 6), 30},
        {POLY_INSCRIBED, 6, 7, 1.0, 0},
        {POLY_CIRCUMSCRIBED, 3, 4, 2.0, 60},
        {POLY_INSCRIBED, 100, 101, 1.0, 0},
        {POLY_INSCRIBED, 2, 0, 0, 0},
        {POLY_INSCRIBED, 101, 0, 0, 0},
        {POLY_CIRCUMSCRIBED, 2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.subType) + " with " + std::to_string(c.sides));
        auto p = Polygon(c.subType, {{0, 0, 0}, {1, 0, 0}});
        p->Block().countOrShape = c.sides;
        const std::vector<Pt3D> out = Outline(p.get());
        ASSERT_EQ(out.size(), c.points);
        // Counts of 2 and 101 give an empty outline, which has no first point to look at.
        if (c.points == 0)
            continue;
        EXPECT_NEAR(out[0].Length(), c.firstRadius, 1e-9);
        EXPECT_NEAR(Angle(out[0]), c.firstAngle, 1e-9);
        ExpectNear(out.front(), out.back());
        if (c.subType == POLY_CIRCUMSCRIBED)
            ExpectNear((out[0] + out[static_cast<size_t>(c.sides) - 1]) * 0.5, {1, 0, 0});
    }
}

TEST(PolygonOutline, AStarInModeZeroPutsItsInnerPointHalfAStepBeforeTheOuter) {
    auto p = Polygon(POLY_STAR, {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}});
    p->Block().countOrShape = 5;
    // Update moves the inner def point from 90 degrees to -36 and keeps its distance of 1 from the
    // centre. Five points are 72 degrees apart, so half a step is 36.
    p->Update();
    const std::vector<Pt3D> out = Outline(p.get());
    // Five outer and five inner vertices and the closing point.
    ASSERT_EQ(out.size(), 11u);
    EXPECT_NEAR(p->RefPts(2).Length(), 1.0, 1e-9);
    EXPECT_NEAR(Angle(p->RefPts(2)), -36.0, 1e-9);
    // The inner vertices lie halfway between the outer ones.
    EXPECT_NEAR(Angle(out[1]), 36.0, 1e-9);
    // With a nonzero mode the inner point keeps its angle.
    auto kept = Polygon(POLY_STAR, {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}});
    kept->Block().countOrShape = 5;
    kept->Block().starMode = 1;
    kept->Update();
    ExpectNear(kept->RefPts(2), {0, 1, 0});
    // Fifty-one points or two make no star.
    for (double n : {2.0, 51.0}) {
        kept->Block().countOrShape = n;
        EXPECT_TRUE(Outline(kept.get()).empty()) << n;
    }
}

TEST(PolygonOutline, ACentredRectangleMeasuredAgainstItsAxesHasNegativeSizesAndTheSameOutline) {
    auto negative = Polygon(POLY_RECT_CENTRE, {{0, 0, 0}, {-2, -1, 0}});
    negative->Update();
    // The size is twice the signed distance from the centre to the second point: 2 * -2 = -4 and 2
    // * -1 = -2.
    EXPECT_DOUBLE_EQ(negative->Block().width, -4);
    EXPECT_DOUBLE_EQ(negative->Block().height, -2);
    auto positive = Polygon(POLY_RECT_CENTRE, {{0, 0, 0}, {2, 1, 0}});
    positive->Update();
    EXPECT_DOUBLE_EQ(positive->Block().width, 4);
    const std::vector<Pt3D> a = Outline(negative.get()), b = Outline(positive.get());
    ASSERT_EQ(a.size(), 5u);
    ASSERT_EQ(b.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        ExpectNear(a[i], b[(i + 2) % 4]);
}

TEST(PolygonOutline, SetWidthOfARotatedRectangleMovesItsSideMiddleAndCorner) {
    auto p = Polygon(POLY_RECT_ROT_CENTRE, {{0, 0, 0}, {1, 0, 0}, {1, 3, 0}});
    p->Update();
    // The points are the centre, the middle of a side and a corner. The corner is 3 away from the
    // side's middle, so the full height is 6.
    EXPECT_DOUBLE_EQ(p->Block().height, 6);
    EXPECT_EQ(p->SetWidth(4), 1);
    ExpectNear(p->RefPts(1), {2, 0, 0});
    ExpectNear(p->RefPts(2), {2, 3, 0});
    // Update measures the width again from the moved points, so this proves that the points and
    // the member agree.
    p->Update();
    EXPECT_DOUBLE_EQ(p->Block().width, 4);
}

TEST(PolygonOutline, ANormalFollowsTheAxesAndReverseTurnsIt) {
    PolyClass p;
    ExpectNear(p.GetNormal(), {0, 0, 1});
    p.Reverse();
    ExpectNear(p.GetNormal(), {0, 0, -1});
    p.Reverse();
    ExpectNear(p.GetNormal(), {0, 0, 1});
}

TEST(PolygonPointRuns, ThinningDropsRepeatsAndPointsOnTheWay) {
    std::vector<Pt3D> run = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 1, 0}};
    int kept = 0;
    ASSERT_TRUE(GEOM_ThinPointRun(1e-5, run.data(), static_cast<int>(run.size()), &kept));
    // The thinning works in place and only reports how many points it kept; the rest of the vector
    // has to be cut off here.
    run.resize(static_cast<size_t>(kept));
    // (1, 0, 0) goes because it lies on the straight line from (0, 0, 0) to (2, 0, 0), while (2,
    // 0, 0) stays because the run turns there.
    EXPECT_EQ(run, (std::vector<Pt3D>{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}}));
    EXPECT_FALSE(GEOM_ThinPointRun(1e-5, nullptr, 3, &kept));
}

class PolygonRecord : public ::testing::TestWithParam<signed char> {
  protected:
    std::string Path() const { return dir_.file("polygon"); }
    TempDir dir_;
};

// Generation 8 writes version 1 without the star mode; generation 9 and
// later version 2 with it.
TEST_P(PolygonRecord, TheStarModeTravelsFromVersionTwo) {
    struct Case {
        int generation;
        int32_t starModeBack;
    } cases[] = {{8, 0}, {9, 3}, {10, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.generation);
        auto p = Polygon(POLY_STAR, {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}});
        PolyBlock& b = p->Block();
        // The fields get values that differ from one another where possible, so a lost or swapped
        // field shows up after reading.
        b.starMode = 3;
        b.outline = 0;
        b.fillPattern = 7;
        b.normalReversed = 1;
        b.cornerRadius = 0.25;
        b.countOrShape = 5;
        b.xAxis = Pt3D(0, 1, 0);
        b.yAxis = Pt3D(-1, 0, 0);
        b.fillColor = Color8(10, 20, 30);
        b.secondColor = Color8(1, 2, 3);
        b.thirdColor = Color8(4, 5, 6);
        // A negative width is valid and must keep its sign in the record.
        b.width = -2.5;
        b.height = 7;
        FILE* f = FIO_Open(GetParam(), FIO_OP_WRITE, Path().c_str());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(p->WriteData(f, GetParam(), c.generation), ENT_READ_OK);
        // The file must be closed before it is opened for reading, so that everything written has
        // reached it.
        ASSERT_TRUE(FIO_Close(f, GetParam()));
        PolyClass back;
        back.SetSubType(POLY_STAR);
        f = FIO_Open(GetParam(), FIO_OP_READ, Path().c_str());
        ASSERT_NE(f, nullptr);
        // Reading takes no generation, so the record itself must tell which version it has.
        EXPECT_EQ(back.ReadData(f, GetParam()), ENT_READ_OK);
        FIO_Close(f, GetParam());
        const PolyBlock& r = back.Block();
        EXPECT_EQ(r.starMode, c.starModeBack);
        EXPECT_EQ(r.outline, 0);
        EXPECT_EQ(r.fillPattern, 7);
        EXPECT_EQ(r.normalReversed, 1);
        EXPECT_DOUBLE_EQ(r.cornerRadius, 0.25);
        EXPECT_DOUBLE_EQ(r.countOrShape, 5);
        EXPECT_EQ(r.xAxis, Pt3D(0, 1, 0));
        EXPECT_EQ(r.yAxis, Pt3D(-1, 0, 0));
        EXPECT_EQ(r.fillColor, Color8(10, 20, 30));
        EXPECT_EQ(r.secondColor, Color8(1, 2, 3));
        EXPECT_EQ(r.thirdColor, Color8(4, 5, 6));
        EXPECT_DOUBLE_EQ(r.width, -2.5);
        EXPECT_DOUBLE_EQ(r.height, 7);
    }
}

// The test runs once for text and once for binary documents.
INSTANTIATE_TEST_SUITE_P(Encodings, PolygonRecord, ::testing::Values(FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC));

class PolygonModel : public ::testing::Test {
  protected:
    void SetUp() override {
        ModelList = &model_;
        undo_SetCurrent(&history_);
    }
    void TearDown() override {
        // Both globals point to members of the fixture, so they are cleared before those members
        // are destroyed.
        undo_SetCurrent(nullptr);
        ModelList = nullptr;
    }
    LineClass* Line(Pt3D a, Pt3D b) {
        // The list is an owning one, so the lines a test makes here are not deleted by the test.
        auto* line = new LineClass(&a, &b);
        model_.Append(line);
        return line;
    }
    EntListClass model_{EntListOwnership::Owning};
    // Members are destroyed in reverse order, so the history goes before the list with the
    // entities it refers to.
    UndoList history_;
};

TEST_F(PolygonModel, TwoLinesChainIntoOneClosedOutlineWithTheSharedPointOnce) {
    LineClass* a = Line({0, 0, 0}, {1, 0, 0});
    // This line runs towards the shared point, so its points have to be taken in reverse to
    // continue from (1, 0, 0).
    LineClass* b = Line({1, 1, 0}, {1, 0, 0});
    PolyClass polygon;
    polygon.SetSubType(POLY_CURVES);
    link_Add(a, &polygon, LINK_POLYGON, 0, 1);
    link_Add(b, &polygon, LINK_POLYGON, 0, 1);
    ASSERT_TRUE(PolyClass::UpdateFromCurves(&polygon));
    std::vector<Pt3D> points;
    for (int32_t i = 0; i < polygon.NumDefPts(); ++i)
        points.push_back(polygon.RefPts(i));
    // The two lines leave a gap between (1, 1, 0) and the start. Here the start is added to close
    // the outline, whereas FromCurves refuses such a chain.
    EXPECT_EQ(points, (std::vector<Pt3D>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}));
    // The polygon is a local object and goes before the lines in the model, so the links have to
    // be cut while both sides exist.
    link_RemoveAll(&polygon, 0, 0);
}

TEST_F(PolygonModel, FromCurvesTakesOnlyCurvesThatCloseOneOutline) {
    // Three lines of a triangle, in any order and direction, make one polygon linked to each.
    LineClass* a = Line({0, 0, 0}, {4, 0, 0});
    LineClass* b = Line({0, 3, 0}, {0, 0, 0});
    LineClass* c = Line({0, 3, 0}, {4, 0, 0});
    std::unique_ptr<PolyClass> triangle(PolyClass::FromCurves({a, c, b}));
    ASSERT_NE(triangle, nullptr);
    EXPECT_EQ(triangle->IsSubType(), POLY_CURVES);
    EXPECT_EQ(triangle->NumDefPts(), 4);
    EXPECT_EQ(triangle->NumDPoints(), 4);
    int links = 0;
    for (EntData* l : {a, b, c}) {
        EntData* child = nullptr;
        // Adds 1 for a line whose first polygon child is the new triangle.
        links += link_FindChild(l->LinkHead(), LINK_POLYGON, 1, &child) && child == triangle.get();
    }
    EXPECT_EQ(links, 3);
    // An open chain, or one with a gap, makes none and links nothing.
    LineClass* d = Line({10, 0, 0}, {11, 0, 0});
    LineClass* e = Line({11, 0, 0}, {11, 1, 0});
    LineClass* far = Line({20, 0, 0}, {21, 0, 0});
    EXPECT_EQ(PolyClass::FromCurves({d, e}), nullptr);
    EXPECT_EQ(PolyClass::FromCurves({d, e, far}), nullptr);
    EXPECT_EQ(PolyClass::FromCurves({}), nullptr);
    EntData* none = nullptr;
    EXPECT_FALSE(link_FindChild(d->LinkHead(), LINK_POLYGON, 1, &none) && none != nullptr);
    // A copy of a polygon from curves is a free polygon with its outline and no links.
    std::unique_ptr<EntData> copy(triangle->Clone(Matrix3D()));
    ASSERT_NE(poly_Of(copy.get()), nullptr);
    EXPECT_EQ(copy->IsSubType(), POLY_FREE);
    EXPECT_EQ(copy->NumDefPts(), 4);
    EXPECT_EQ(copy->LinkHead(), nullptr);
    EXPECT_NE(copy->GetId(), triangle->GetId());
    // Cuts the links before the unique_ptr deletes the triangle, as the three lines live on in the
    // model.
    link_RemoveAll(triangle.get(), 0, 0);
}

TEST_F(PolygonModel, MovingTwoMarkedPointsOfARectangleMovesTheWholeRectangle) {
    auto p = Polygon(POLY_RECT_CORNERS, {{0, 0, 0}, {4, 2, 0}});
    p->Update();
    const int32_t marks[2] = {0, 1};
    // Transform moves the marked points in this mode. With both corners marked they shift
    // together, and the width stays 4.
    p->SetPointMarks(2, marks, 0);
    Matrix3D move;
    move.Translate(1, 1, 0);
    p->Transform(1, move);
    ExpectNear(p->RefPts(0), {1, 1, 0});
    ExpectNear(p->RefPts(1), {5, 3, 0});
    EXPECT_DOUBLE_EQ(p->Block().width, 4);
    // One marked point moves alone.
    const int32_t one[1] = {1};
    // The new marks replace the old ones, so point 0 stays at (1, 1). Point 1 goes from (5, 3) to
    // (6, 4), and the width becomes 6 - 1 = 5.
    p->SetPointMarks(1, one, 0);
    p->Transform(1, move);
    ExpectNear(p->RefPts(0), {1, 1, 0});
    ExpectNear(p->RefPts(1), {6, 4, 0});
    EXPECT_DOUBLE_EQ(p->Block().width, 5);
}

TEST_F(PolygonModel, ARectangleExplodesIntoFourLinesWhoseEndsMeet) {
    auto p = Polygon(POLY_RECT_CORNERS, {{0, 0, 0}, {4, 2, 0}});
    p->Update();
    std::vector<EntData*> curves;
    EXPECT_EQ(PolyClass::ExplodeToCurves(p.get(), &curves), 1);
    ASSERT_EQ(curves.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(curves[i]->Type(), ENT_LINE);
        // The index wraps, so the end of the fourth line is compared with the start of the first.
        ExpectNear(curves[i]->RefPts(1), curves[(i + 1) % 4]->RefPts(0));
    }
    // The new lines belong to the caller and are in no list, so they are deleted here.
    for (EntData* c : curves)
        delete c;
}

TEST_F(PolygonModel, EachUndoSnapshotKeepsItsOwnCopyOfThePolygon) {
    // The owning list takes the polygon over, so the unique_ptr has to let go of it.
    auto* p = Polygon(POLY_INSCRIBED, {{0, 0, 0}, {1, 0, 0}}).release();
    p->Block().countOrShape = 6;
    model_.Append(p);
    for (double sides : {8.0, 10.0}) {
        history_.InitList("sides", 1);
        // The snapshot is taken before the change, so the two commands hold 6 and 8. If they
        // shared one copy of the block, both undos would bring back the same number.
        p->Undo(UNDO_MISC_DATA, 0);
        p->Block().countOrShape = sides;
        history_.CloseList();
    }
    history_.PerformUndo(0);
    EXPECT_DOUBLE_EQ(p->Block().countOrShape, 8);
    history_.PerformUndo(0);
    EXPECT_DOUBLE_EQ(p->Block().countOrShape, 6);
    history_.PerformRedo();
    EXPECT_DOUBLE_EQ(p->Block().countOrShape, 8);
}

// The outline's polylines as the entity draws them.
class DrawnLines : public EntServices {
  public:
    void draw_PolyLine3D(const Pt3D*, int count, const LineFont&) override {
        // Adds up points and not segments, so the total can be compared with the number of outline
        // points.
        drawn += count;
        ++calls;
    }
    int drawn = 0;
    int calls = 0;
};

TEST_F(PolygonModel, AFreePolygonOfFiveThousandPointsDrawsItsWholeOutline) {
    std::vector<Pt3D> points;
    for (int i = 0; i < 5000; ++i) {
        // Dividing by 4999 makes the last point fall on the first again, so the run of 5000 is
        // closed.
        const double a = 2 * M_PI * i / 4999;
        points.emplace_back(std::cos(a), std::sin(a), 0);
    }
    auto p = Polygon(POLY_FREE, points);
    p->Update();
    EXPECT_EQ(p->NumDPoints(), 5000);
    DrawnLines lines;
    // The services are a global, so the old ones are remembered and put back before the local
    // counter goes out of scope.
    EntServices& before = ent_Services();
    ent_SetServices(&lines);
    p->Draw(1);
    ent_SetServices(&before);
    EXPECT_EQ(lines.drawn, 5000);
    // One call for the whole outline shows that it is not cut into pieces.
    EXPECT_EQ(lines.calls, 1);
    // Highlighted, an outline that is switched off is drawn too.
    p->Block().outline = 0;
    DrawnLines highlighted;
    ent_SetServices(&highlighted);
    p->Draw(1);
    EXPECT_EQ(highlighted.drawn, 0);
    p->Draw(10);
    ent_SetServices(&before);
    EXPECT_EQ(highlighted.drawn, 5000);
}

TEST_F(PolygonModel, TheKernelProfileGivesTheOutlineAndRoundedSidesAsCurves) {
    auto p = Polygon(POLY_RECT_CORNERS, {{0, 0, 0}, {2, 2, 0}});
    p->Update();
    const KernelPolygonProfile* profile = GEI_PolygonOf(p.get());
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->PolygonSubtype(), POLY_RECT_CORNERS);
    std::vector<Pt3D> corners;
    ASSERT_TRUE(profile->PolygonPoints(&corners));
    EXPECT_EQ(corners.size(), 5u);
    std::vector<std::unique_ptr<EntData>> sides;
    // A plain rectangle has no side curves to give and answers false; its corner points are
    // enough. The rounded one gives four sides and four arcs.
    EXPECT_FALSE(profile->PolygonSideCurves(&sides));
    auto rounded = CentredRectangle(POLY_RECT_ROUNDED);
    rounded->Block().cornerRadius = 1;
    EXPECT_TRUE(GEI_PolygonOf(rounded.get())->PolygonSideCurves(&sides));
    EXPECT_EQ(sides.size(), 8u);
}

// The model curves of a rounded rectangle (its kernel profile) use the radius its
// outline shows: each side keeps its direction and the wire its outline's length.
TEST(PolygonCurves, RoundedRectangleCurvesUseTheOutlinesRadius) {
    // The same three radii as in the outline test: 3 does not fit the short side of 4 and becomes
    // 1, while 2 and 0.5 are used as they are.
    struct Case {
        double radius, used;
    } cases[] = {{3, 1}, {2, 2}, {0.5, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        auto p = CentredRectangle(POLY_RECT_ROUNDED);
        p->Block().cornerRadius = c.radius;
        Pt3D corners[5];
        PolyClass::RectCorners(p.get(), corners);
        const std::vector<std::unique_ptr<EntData>> curves = PolyClass::MakeCurves(p.get());
        ASSERT_EQ(curves.size(), 8u);
        double length = 0;
        for (int k = 0; k < 4; ++k) {
            // Sides and arcs alternate, so side k is at 2k and the arc after it at 2k + 1.
            auto* side = dynamic_cast<LineClass*>(curves[2 * k].get());
            auto* arc = dynamic_cast<CircleClass*>(curves[2 * k + 1].get());
            ASSERT_NE(side, nullptr);
            ASSERT_NE(arc, nullptr);
            const Pt3D run = side->RefPts(1) - side->RefPts(0);
            // A radius of half the short side leaves that side no length, never a reversed one.
            EXPECT_GE(run * (corners[k + 1] - corners[k]), -1e-12) << "side " << k << " reversed";
            EXPECT_NEAR(arc->GetRadius(), c.used, 1e-9);
            length += run.Length() + arc->GetRadius() * M_PI / 2;
        }
        // Each side loses a radius at both ends, eight in all, and the four quarter arcs make one
        // full circle. For a given radius of 3 that is 28 - 8 * 1 + 2 * pi, about 26.28.
        EXPECT_NEAR(length, 2 * (10 + 4) - 8 * c.used + 2 * M_PI * c.used, 1e-9);
        EXPECT_DOUBLE_EQ(p->Block().cornerRadius, c.radius);  // the member stays
    }
}

}  // namespace
}  // namespace torvex::test
