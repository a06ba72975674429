// Center marks and detail-view markers against a recording draw port: the
// mark's 13 points and six segments, following its circle, a drawing view's
// line of a circular edge (a fake view), a lost or unusable parent,
// transforms of a parented and a free mark, the size accessors, display
// pieces and snap points; the detail marker's label below its circle, a
// dragged label that stays, its point counts by display mode; records of
// every kind of this family with too few def points refused and named.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/base/nativetag.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/dimensions/cmark.h"
#include "modeling/cad_entities/dimensions/detdim.h"
#include "modeling/cad_entities/dimensions/dim_draw_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "tests/cad_entities/dimensions/dim_fixture.h"
#include "tests/math/expect_point.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// Tolerance for plain numbers such as radii and sizes; points and directions are compared through
// ExpectPt with kDimPointTol instead.
constexpr double kEps = 1e-9;

// Stands in for the screen: whatever a dimension draws as polylines is kept as numbers the tests
// can compare. Dashed lines and arrowheads are swallowed, so a test on this port says nothing
// about them.
class RecordingDimPort : public DimDrawPort {
  public:
    struct Segment {
        Pt3D a, b;
    };
    std::vector<Segment> lines;
    std::vector<int> polylineSizes;
    // A polyline of n points adds n - 1 segments in drawing order, and its point count is kept
    // apart. A detail circle of 50 points thus gives one entry of 50 and 49 segments, while a call
    // with one point adds a size but no segment.
    void PolyLine(const Pt3D* p, int n, const LineFont&) override {
        polylineSizes.push_back(n);
        for (int i = 0; i + 1 < n; ++i)
            lines.push_back({p[i], p[i + 1]});
    }
    void DashedLine(const Pt3D&, const Pt3D&) override {}
    void Arrowhead(const Pt3D&, const Pt3D&, const Pt3D&, double, double, int16_t, int16_t) override {}
    void Clear() {
        lines.clear();
        polylineSizes.clear();
    }
};

// A view whose lines of subtype 2 stand for one circle.
class FakeView : public DimViewPort {
  public:
    // Set to false to play a view that finds no circle behind the line; the output arguments are
    // then left untouched.
    bool answers = true;
    // The entity passed in is ignored, subtype included. Telling a view's line from a plain one is
    // therefore left to the mark's own code, which the plain-line case below relies on.
    bool EdgeCircle(EntData&, Pt3D* centre, double* radius, Pt3D* normal) const override {
        if (!answers)
            return false;
        *centre = Pt3D(5, 6, 0);
        *radius = 1.5;
        *normal = Pt3D(0, 0, -1);
        return true;
    }
};

class DimMarksTest : public DimFixture {
  protected:
    void SetUp() override {
        DimFixture::SetUp();
        // The port is installed as a bare pointer to a fixture member, so it has to be taken out
        // again in TearDown before the fixture goes.
        dim_SetDrawPort(&port_);
    }
    void TearDown() override {
        // Resets the view port for every test, since one of them installs a view that lives on its
        // own stack and may leave early through a failed ASSERT.
        dim_SetViewPort(nullptr);
        dim_SetDrawPort(nullptr);
        DimFixture::TearDown();
    }

    // A mark in the XY plane with its one def point at the origin. It is not regenerated here, so
    // a test can link a parent or change the style first and then call Update itself.
    static std::unique_ptr<DimenClass> MakeMark(double size) {
        auto m = std::make_unique<DimenClass>(DefaultDimStyle, DIM_KIND_CENTER_MARK);
        m->SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        cmark_SetSize(*m, size, 1);
        const Pt3D origin(0, 0, 0);
        m->AssignPts(&origin, 1);
        return m;
    }

    // p0 is the circle's centre and p1 a point on it, so their distance is the radius. The stroke
    // font at height 0.25 fixes the label's drop below the circle at 1.2 * 0.25 = 0.3. The third
    // def point, the label's, appears only with Update.
    static std::unique_ptr<DimenClass> MakeDetail(const Pt3D& p0, const Pt3D& p1) {
        auto d = std::make_unique<DimenClass>(DefaultDimStyle, DIM_KIND_DETAIL);
        d->SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        d->Style.FontIndex = DIM_STROKE_FONT;
        d->Style.FontHeight = 0.25;
        d->SetPiece(DIM_PIECE_VALUE, "A");
        const Pt3D pts[2] = {p0, p1};
        d->AssignPts(pts, 2);
        return d;
    }

    RecordingDimPort port_;
};

// ---- center marks ----

TEST_F(DimMarksTest, MarkOnACircleHasItsThirteenPointsAndSixSegments) {
    // The centre is off the origin so that a mark left at its initial point would be noticed. With
    // radius 2 and size 0.5 the arms must end at 2 + 0.5 = 2.5 from the centre.
    CircleClass circle(Pt3D(1, 2, 0), 2.0, Pt3D(0, 0, 1));
    auto m = MakeMark(0.5);
    link_Add(&circle, m.get(), LINK_DIMENSION, 0, 0);
    ASSERT_EQ(m->Update(), 1);
    ASSERT_EQ(m->NumDefPts(), 1);
    EXPECT_NEAR(m->Style.FirstOffset, 2.0, kEps);
    const Pt3D c(1, 2, 0);
    // The expected points are built on the circle's own X axis, so the test does not depend on
    // which direction the circle picks for it.
    const Pt3D X = circle.GetXAxis(), Y = Pt3D(0, 0, 1) ^ X;
    ExpectPt(m->Style.PlaneY, Y, "PlaneY = normal x X", kDimPointTol);
    // Index: where the table puts it, as distance along +-X, +-Y.
    const Pt3D want[CMARK_POINT_COUNT] = {c,           c + X * 0.1, c - Y * 0.1, c - X * 0.1, c + Y * 0.1,
                                          c + X * 0.3, c - Y * 0.3, c - X * 0.3, c + Y * 0.3, c + X * 2.5,
                                          c - Y * 2.5, c - X * 2.5, c + Y * 2.5};
    ASSERT_EQ(m->NumDPoints(), CMARK_POINT_COUNT);
    for (int i = 0; i < CMARK_POINT_COUNT; ++i)
        ExpectPt(DPoint(*m, i), want[i], "display point " + std::to_string(i), kDimPointTol);

    // The cross of half-length 0.1 r and four arms from 0.15 r to r + e.
    m->Draw(1);
    ASSERT_EQ(port_.lines.size(), 6u);
    // Indices into the table above: 1-3 and 2-4 are the strokes of the cross, then come the arms
    // along +X, -X, +Y and -Y. The arms are not drawn in the table's own order, which is +X, -Y,
    // -X, +Y. Point 0, the centre, ends no segment.
    const int pairs[6][2] = {{1, 3}, {2, 4}, {5, 9}, {7, 11}, {8, 12}, {6, 10}};
    for (int i = 0; i < 6; ++i) {
        ExpectPt(port_.lines[i].a, want[pairs[i][0]], "segment start " + std::to_string(i), kDimPointTol);
        ExpectPt(port_.lines[i].b, want[pairs[i][1]], "segment end " + std::to_string(i), kDimPointTol);
    }
    // The exporters get the same six lines.
    std::vector<std::unique_ptr<EntData>> pieces;
    m->GetDisplayPieces(&pieces);
    ASSERT_EQ(pieces.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(pieces[i]->Type(), ENT_LINE);
        ExpectPt(pieces[i]->RefPts(0), want[pairs[i][0]], "piece start " + std::to_string(i), kDimPointTol);
        ExpectPt(pieces[i]->RefPts(1), want[pairs[i][1]], "piece end " + std::to_string(i), kDimPointTol);
    }
    // The snap points: the centre and the arm ends 9 to 12.
    Pt3D centre, arms[4];
    // The arms come back in table order, +X, -Y, -X, +Y, not in the order they are drawn.
    ASSERT_TRUE(cmark_SnapPoints(*m, &centre, arms));
    ExpectPt(centre, c, "snap centre", kDimPointTol);
    for (int i = 0; i < 4; ++i)
        ExpectPt(arms[i], want[9 + i], "snap arm " + std::to_string(i), kDimPointTol);
    // The link is dropped while circle and mark are both still alive.
    link_RemoveAll(m.get(), 0, 0);
}

TEST_F(DimMarksTest, MarkSizeIsStoredWithoutItsSign) {
    auto m = MakeMark(1.0);
    struct Case {
        double given;
        double stored;
    };
    for (const Case& c : {Case{-1.5, 1.5}, Case{0.25, 0.25}, Case{0.0, 0.0}}) {
        cmark_SetSize(*m, c.given, 0);
        // A center mark keeps its size in the style's NextOffset and its radius in FirstOffset,
        // fields that other kinds use for spacing.
        EXPECT_NEAR(m->Style.NextOffset, c.stored, kEps) << c.given;
        EXPECT_NEAR(cmark_GetSize(*m, 1), c.stored, kEps) << c.given;
        EXPECT_NEAR(cmark_GetSize(*m, 0), c.stored, kEps) << "no drawing view: scale 1";
    }
    // A size that is no number leaves the size alone.
    cmark_SetSize(*m, std::nan(""), 1);
    // Zero is what the last case of the loop stored, so the NaN must not have replaced it.
    EXPECT_NEAR(m->Style.NextOffset, 0.0, kEps);
    // A new mark starts at size 1, whatever its template says.
    DimStyleRecord style = DefaultDimStyle;
    // A value far from 1, so that a size copied from the template would show.
    style.NextOffset = 7;
    CenterMark made(style);
    EXPECT_EQ(made.Kind(), DIM_KIND_CENTER_MARK);
    EXPECT_NEAR(made.GetSize(1), 1.0, kEps);
    made.SetSize(-2.5);
    EXPECT_NEAR(made.GetSize(), 2.5, kEps);
}

TEST_F(DimMarksTest, MarkFollowsItsCircleAndIgnoresItsOwnTransforms) {
    CircleClass circle(Pt3D(0, 0, 0), 2.0, Pt3D(0, 0, 1));
    auto m = MakeMark(0.5);
    link_Add(&circle, m.get(), LINK_DIMENSION, 0, 0);
    ASSERT_EQ(m->Update(), 1);

    Matrix3D move;
    move.Translate(3, 4, 0);
    // Mode 2 transforms the whole dimension, as opposed to mode 1, which moves marked points only.
    // With a live parent the centre belongs to the circle, so nothing may change.
    m->Transform(2, move);
    ExpectPt(m->RefPts(0), Pt3D(0, 0, 0), "a parented mark does not move", kDimPointTol);
    Matrix3D scale;
    scale.ScaleUniform(2);
    // The matrix carries both the factor 2 and the scale type. The same matrix later doubles the
    // free mark's size, which shows that here it is the parent that holds the size at 0.5.
    scale.SetType(MATRIX3D_SCALE);
    m->Transform(2, scale);
    EXPECT_NEAR(cmark_GetSize(*m, 1), 0.5, kEps) << "nor scale its size";

    // The circle moves and grows: the mark follows at its next regeneration.
    circle.Transform(2, move);
    // The move has put the circle's centre at (3, 4), so a circle point at (6, 4) makes the radius
    // 3.
    circle.SetPts(1, 6, 4, 0);
    circle.Update();
    ASSERT_NEAR(circle.GetRadius(), 3.0, kEps);
    ASSERT_EQ(m->Update(), 1);
    ExpectPt(m->RefPts(0), Pt3D(3, 4, 0), "centre followed", kDimPointTol);
    EXPECT_NEAR(m->Style.FirstOffset, 3.0, kEps);

    // The circle deleted: the mark keeps its place and size and moves freely.
    circle.Flags().SetDeleteState(1);
    // The circle is only flagged as deleted; the test does not remove the link. Update must still
    // succeed and fall back on the centre and radius it last took over.
    ASSERT_EQ(m->Update(), 1);
    ExpectPt(m->RefPts(0), Pt3D(3, 4, 0), "kept after the circle went", kDimPointTol);
    EXPECT_NEAR(m->Style.FirstOffset, 3.0, kEps);
    EXPECT_NEAR(cmark_GetSize(*m, 1), 0.5, kEps);
    m->Transform(2, move);
    ExpectPt(m->RefPts(0), Pt3D(6, 8, 0), "a free mark moves", kDimPointTol);
    m->Transform(2, scale);
    // Scaling is about the origin: (6, 8) becomes (12, 16).
    ExpectPt(m->RefPts(0), Pt3D(12, 16, 0), "and scales", kDimPointTol);
    EXPECT_NEAR(cmark_GetSize(*m, 1), 1.0, kEps) << "its size scales with it";
    EXPECT_NEAR(m->Style.FirstOffset, 3.0, kEps) << "its radius does not";
    Matrix3D turn;
    // A quarter turn about Z, taking (x, y) to (-y, x): the centre goes from (12, 16) to (-16,
    // 12).
    turn.RotationBetween(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    const Pt3D before = m->RefPts(0);
    m->Transform(2, turn);
    ExpectPt(m->RefPts(0), Pt3D(-before.y, before.x, 0), "a free mark turns", kDimPointTol);
    ExpectPt(m->Style.PlaneX, Pt3D(0, 1, 0), "and its arms with it", kDimPointTol);
    link_RemoveAll(m.get(), 0, 0);
}

// Each parent here is a line, which has no centre of its own. Only a line of subtype 2 for which
// the view port reports a circle may move the mark; otherwise centre, radius and normal stay as
// set.
TEST_F(DimMarksTest, MarkOnOtherParentsTable) {
    struct Case {
        const char* name;
        uint8_t lineSubtype;
        bool viewAnswers;
        Pt3D centre;
        double radius;
        Pt3D normal;
    };
    const Case cases[] = {
        {"a view's line of a circular edge", 2, true, {5, 6, 0}, 1.5, {0, 0, -1}},
        {"a view's line of no circle", 2, false, {7, 8, 0}, 0.75, {0, 0, 1}},
        {"a plain line keeps the centre (not the origin)", 0, true, {7, 8, 0}, 0.75, {0, 0, 1}},
    };
    FakeView view;
    dim_SetViewPort(&view);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Pt3D a(0, 0, 0), b(1, 0, 0);
        LineClass line(&a, &b);
        line.SetSubType(c.lineSubtype);
        auto m = MakeMark(0.5);
        // The centre (7, 8) and radius 0.75 differ from both the line's ends and the view's
        // circle, so each source of a wrong value can be told apart.
        m->SetPts(0, 7, 8, 0);
        m->Style.FirstOffset = 0.75;
        // Unit arms turned away from the axes, with +Z as their normal. When the view reports -Z,
        // the normal must flip while PlaneX stays, so the arms do not snap back to the world axes.
        m->SetPlane(Pt3D(0.6, 0.8, 0), Pt3D(-0.8, 0.6, 0));
        view.answers = c.viewAnswers;
        link_Add(&line, m.get(), LINK_DIMENSION, 0, 0);
        ASSERT_EQ(m->Update(), 1);
        ExpectPt(m->RefPts(0), c.centre, "centre", kDimPointTol);
        EXPECT_NEAR(m->Style.FirstOffset, c.radius, kEps);
        ExpectPt(m->Style.PlaneNormal, c.normal, "normal", kDimPointTol);
        ExpectPt(m->Style.PlaneX, Pt3D(0.6, 0.8, 0), "the arms keep their directions", kDimPointTol);
        link_RemoveAll(m.get(), 0, 0);
    }
    // The default port knows no view: the mark keeps its centre.
    dim_SetViewPort(nullptr);
    const Pt3D a(0, 0, 0), b(1, 0, 0);
    LineClass line(&a, &b);
    // The same subtype as the first table row, so the absent view is the only reason left for the
    // mark to stay put.
    line.SetSubType(2);
    auto m = MakeMark(0.5);
    m->SetPts(0, 7, 8, 0);
    link_Add(&line, m.get(), LINK_DIMENSION, 0, 0);
    ASSERT_EQ(m->Update(), 1);
    ExpectPt(m->RefPts(0), Pt3D(7, 8, 0), "default port", kDimPointTol);
    link_RemoveAll(m.get(), 0, 0);
}

// ---- detail-view markers ----

TEST_F(DimMarksTest, DetailLabelSitsCentredBelowTheCircle) {
    auto d = MakeDetail(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    ASSERT_EQ(d->Update(), 1);
    // Two points went in; Update added the third, the label's.
    ASSERT_EQ(d->NumDefPts(), 3);
    const TextClass* label = d->GetPiece(DIM_PIECE_VALUE);
    ASSERT_NE(label, nullptr);
    // The width depends on the font, so it is read from the label instead of being written down.
    // The label point is the text's left end, hence -w / 2 to centre it.
    const double h = label->GetFontScale(true), w = label->GetTextWidth();
    EXPECT_NEAR(h, 0.25, kEps);
    ASSERT_GT(w, 0.0);
    // 1.2 text heights below the circle's lowest point, centred.
    ExpectPt(d->RefPts(2), Pt3D(-w / 2, -2.3, 0), "label point", kDimPointTol);
    ExpectPt(label->RefPts(0), Pt3D(-w / 2, -2.3, 0), "the label piece", kDimPointTol);
    // The circle is drawn as one closed polyline.
    d->SetDisplayMode(0);
    d->Draw(1);
    ASSERT_EQ(port_.polylineSizes.size(), 1u);
    EXPECT_EQ(port_.polylineSizes[0], 50);
    for (const auto& s : port_.lines)
        EXPECT_NEAR(s.a.Length(), 2.0, 1e-5);
    // The last of the 50 points repeats the first, which is what closes the circle.
    ExpectPt(port_.lines.front().a, port_.lines.back().b, "closed", kDimPointTol);
}

TEST_F(DimMarksTest, DetailLabelDraggedStaysAndACirclePointDragMovesOnlyThatPoint) {
    auto d = MakeDetail(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    ASSERT_EQ(d->Update(), 1);
    const double w = d->GetPiece(DIM_PIECE_VALUE)->GetTextWidth();

    // The circle point dragged alone: only it moves, the label follows.
    const int32_t circlePoint = 1;
    // Marks def point 1 alone, which Transform with mode 1 then moves; the other def points are
    // not dragged.
    d->SetPointMarks(1, &circlePoint, 1);
    Matrix3D grow;
    grow.Translate(1, 0, 0);
    d->Transform(1, grow);
    ExpectPt(d->RefPts(0), Pt3D(0, 0, 0), "centre stays", kDimPointTol);
    ExpectPt(d->RefPts(1), Pt3D(3, 0, 0), "circle point moved", kDimPointTol);
    // The radius is now 3, so the label drops to -3 - 0.3 = -3.3. No Update is called in between:
    // Transform has to regenerate the marker itself.
    ExpectPt(d->RefPts(2), Pt3D(-w / 2, -3.3, 0), "label follows the bigger circle", kDimPointTol);
    // A label that moves because the circle grew is still placed automatically; only dragging its
    // own point may set the flag.
    EXPECT_EQ(d->Style.DimFlags & DETDIM_LABEL_MOVED, 0);

    // The label dragged: it stays there when the circle changes again.
    const int32_t labelPoint = 2;
    d->SetPointMarks(1, &labelPoint, 1);
    Matrix3D drag;
    drag.Translate(4, 1, 0);
    d->Transform(1, drag);
    // From (-w / 2, -3.3) the drag by (4, 1) leads to (4 - w / 2, -2.3).
    const Pt3D dragged(4 - w / 2, -2.3, 0);
    ExpectPt(d->RefPts(2), dragged, "label dragged", kDimPointTol);
    EXPECT_EQ(d->Style.DimFlags & DETDIM_LABEL_MOVED, DETDIM_LABEL_MOVED);
    d->SetPointMarks(0, nullptr, 0);
    // Radius 5 would put an automatic label at -5.3, so a label still at -2.3 proves that the flag
    // is honoured.
    d->SetPts(1, 5, 0, 0);
    ASSERT_EQ(d->Update(), 1);
    ExpectPt(d->RefPts(2), dragged, "the dragged label stays", kDimPointTol);
    ExpectPt(d->GetPiece(DIM_PIECE_VALUE)->RefPts(0), dragged, "and its piece", kDimPointTol);

    // Moving the whole marker moves the label with it.
    Matrix3D move;
    move.Translate(0, 10, 0);
    d->Transform(2, move);
    // The flag keeps the label from being placed anew, not from being transformed: as a def point
    // it goes along with the other two.
    ExpectPt(d->RefPts(2), dragged + Pt3D(0, 10, 0), "moved whole", kDimPointTol);
}

TEST_F(DimMarksTest, DetailPointCountsFollowTheDisplayMode) {
    struct Case {
        int mode;
        int points;
    };
    // The counts do not rise steadily with the mode: mode 5 has half the points of mode 4.
    const Case cases[] = {{0, 50}, {1, 55}, {2, 70}, {3, 95}, {4, 250}, {5, 125}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        auto d = MakeDetail(Pt3D(1, 1, 0), Pt3D(1, 3, 0));
        ASSERT_EQ(d->Update(), 1);
        // Set after Update on purpose: the new count must show without another regeneration.
        d->SetDisplayMode(c.mode);
        EXPECT_EQ(d->NumDPoints(), c.points);
        std::vector<std::unique_ptr<EntData>> pieces;
        d->GetDisplayPieces(&pieces);
        int lines = 0;
        for (const auto& p : pieces)
            if (p->Type() == ENT_LINE) {
                ++lines;
                EXPECT_NEAR((p->RefPts(0) - Pt3D(1, 1, 0)).Length(), 2.0, 1e-9);
            }
        // n points make n - 1 lines, and the label brings the pieces back to n: in mode 1, 54
        // lines and one text make 55.
        EXPECT_EQ(lines, c.points - 1);
        EXPECT_EQ(pieces.size(), static_cast<std::size_t>(c.points)) << "the lines and the label";
    }
}

// ---- records with too few def points ----

TEST_F(DimMarksTest, RecordsWithTooFewDefPointsAreRefusedAndTheNextReads) {
    struct Case {
        uint8_t kind;
        int points;
        int result;
    };
    // Center mark, detail, angular and aligned section are tried on both sides of their minimum of
    // 1, 2, 4 and 4 points. The remaining kinds get a single case each.
    const Case cases[] = {{DIM_KIND_CENTER_MARK, 0, ENT_READ_DECLINED},
                          {DIM_KIND_CENTER_MARK, 1, ENT_READ_OK},
                          {DIM_KIND_DETAIL, 1, ENT_READ_DECLINED},
                          {DIM_KIND_DETAIL, 2, ENT_READ_OK},
                          {'\\', 0, ENT_READ_DECLINED},
                          {'_', 1, ENT_READ_OK},
                          {DIM_KIND_ANGULAR, 3, ENT_READ_DECLINED},
                          {DIM_KIND_ANGULAR, 4, ENT_READ_OK},
                          {'`', 1, ENT_READ_DECLINED},
                          {'a', 2, ENT_READ_OK},
                          {'c', 2, ENT_READ_DECLINED},
                          {'e', 3, ENT_READ_OK},
                          {DIM_KIND_ALIGNED_SECTION, 3, ENT_READ_DECLINED},
                          {DIM_KIND_ALIGNED_SECTION, 4, ENT_READ_OK}};
    TempDir dir;
    // Declared outside the loops, so it gathers the messages of both encodings for the check at
    // the end.
    const LogCapture log;
    // Written straight after each record. Reading it back proves that a refused record was still
    // consumed to its end, so that the next one in a document can be read.
    constexpr int32_t kSentinel = 0x5EED;
    for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(1, static_cast<char>(c.kind)) + " with " + std::to_string(c.points) +
                         " points in " + std::to_string(mode));
            // Never regenerated before writing, because Update may add def points, as it does for
            // a detail marker, and the record would no longer have the count under test.
            DimenClass d(DefaultDimStyle, c.kind);
            std::vector<Pt3D> pts;
            for (int i = 0; i < c.points; ++i)
                pts.emplace_back(i, 2 * i, 0);
            if (!pts.empty())
                d.AssignPts(pts.data(), c.points);
            const std::string path = dir.file("record");
            FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
            ASSERT_NE(out, nullptr);
            // Writing succeeds even with too few points; only the reader refuses.
            ASSERT_EQ(d.Write(out, mode, FILE_SAVE_GENERATION_CURRENT), ENT_READ_OK);
            FIO_WriteLong(out, mode, kSentinel);
            ASSERT_TRUE(FIO_Close(out, mode));
            FILE* in = FIO_Open(mode, FIO_OP_READ, path.c_str());
            ASSERT_NE(in, nullptr);
            // Built without a kind, so the kind that decides the minimum has to come from the
            // record.
            DimenClass read;
            EXPECT_EQ(read.Read(in, mode), c.result);
            EXPECT_EQ(FIO_ReadLong(in, mode), kSentinel) << "the reader stands after the record";
            // A declined record is not a stream error: the file must remain usable after it.
            EXPECT_FALSE(FIO_Failed(in));
            FIO_Close(in, mode);
        }
    }
    // Each refused record is named with its kind.
    for (const Case& c : cases)
        if (c.result == ENT_READ_DECLINED)
            EXPECT_TRUE(log.Contains(std::string("(kind '") + static_cast<char>(c.kind) + "')"))
                << static_cast<char>(c.kind);
}

}  // namespace
}  // namespace torvex::test
