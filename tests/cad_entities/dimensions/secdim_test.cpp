// Section-view and aligned section markers against a recording draw port:
// the display points of each kind, reversed or not; what styles 0 and 1
// draw and export; the labels' places (the 0.2 H gap of kind 'c' on both
// sides, kind 'e' placed in model space); sliding ends, the cut point and
// all points moving the whole; the section view named from a short label
// only (a spy view); a bent path with legs square to its end segments, its
// own drags, and too few points.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/dimensions/dim_draw_port.h"
#include "modeling/cad_entities/dimensions/secdim.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "tests/cad_entities/dimensions/dim_fixture.h"
#include "tests/cad_entities/dimensions/dim_recording_port.h"
#include "tests/math/expect_point.h"

namespace torvex::test {
namespace {

// Remembers the names given to section views.
class SpyViews : public DimViewPort {
  public:
    // Mutable because the port's method is const and still has to record the call.
    mutable std::vector<std::string> names;
    // Stores the label as a string of its own, so the record does not depend on the caller's
    // buffer.
    void NameViewFromLabel(EntData&, const char* label) const override { names.emplace_back(label); }
};

// Common ground for the section marker tests. Make gives a marker with both labels set but not yet
// regenerated; after Update the tests compare display points, the recorded drawing and the
// exported pieces. LabelBox measures a label where it stands.
class SectionMarkerTest : public DimFixture {
  protected:
    void SetUp() override {
        DimFixture::SetUp();
        dim_SetDrawPort(&port_);
    }
    void TearDown() override {
        // A test may install a view port that lives on its own stack, so the pointer is reset here
        // for every test, along with the draw port.
        dim_SetViewPort(nullptr);
        dim_SetDrawPort(nullptr);
        DimFixture::TearDown();
    }

    // Slots 0 and 1 receive the same label, one for each end of the marker. AutoText is switched
    // off so that the labels count as given text and not as text made from a value.
    static std::unique_ptr<DimenClass> Make(uint8_t kind, std::vector<Pt3D> pts, const char* label = "A") {
        auto d = std::make_unique<DimenClass>(DefaultDimStyle, kind);
        DimStyleRecord& s = d->Style;
        s.SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        // The length of each leg: it shows up below as the 0.5 between the ends of the line and
        // the ends of the legs.
        s.FirstOffset = 0.5;
        s.FontHeight = 0.25;
        s.FontIndex = DIM_STROKE_FONT;
        s.MarkerStyle = 0;
        s.DimFlags = DIMFLAG_PIECES_IN_PLANE;
        secdim_SetReversed(*d, 0);
        d->AssignPts(pts.data(), static_cast<int32_t>(pts.size()));
        d->SetPiece(0, label);
        d->SetPiece(1, label);
        d->Style.AutoText = 0;
        return d;
    }

    // Returns void because the ASSERT macros need a function without a return value. The box is
    // laid out at the piece's own reference point, so its corners are in model space.
    static void LabelBox(const DimenClass& d, int slot, Pt3D box[5]) {
        const TextClass* piece = d.GetPiece(slot);
        ASSERT_NE(piece, nullptr);
        piece->Layout(0, piece->RefPts(0), box);
    }

    RecordingDimPort port_;
};

TEST_F(SectionMarkerTest, DisplayPointsOfEachKindReversedOrNot) {
    struct Case {
        const char* name;
        uint8_t kind;
        Pt3D p0, p2;
        bool reversed;
        Pt3D legVL;  // V times L
    };
    // Legs stand to the left of the direction from P0 to P2, and to the right when reversed. For
    // kind 'e' that direction is (3, 4) / 5 = (0.6, 0.8), its left normal (-0.8, 0.6), and times
    // 0.5 this gives (-0.4, 0.3).
    const Case cases[] = {
        {"c", 'c', {0, 0, 0}, {4, 0, 0}, false, {0, 0.5, 0}},
        {"c reversed", 'c', {0, 0, 0}, {4, 0, 0}, true, {0, -0.5, 0}},
        {"d", 'd', {0, 4, 0}, {0, 0, 0}, false, {0.5, 0, 0}},
        {"d reversed", 'd', {0, 4, 0}, {0, 0, 0}, true, {-0.5, 0, 0}},
        {"e", 'e', {0, 0, 0}, {3, 4, 0}, false, {-0.4, 0.3, 0}},
        {"e reversed", 'e', {0, 0, 0}, {3, 4, 0}, true, {0.4, -0.3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = Make(c.kind, {c.p0, (c.p0 + c.p2) * 0.5, c.p2});
        secdim_SetReversed(*d, c.reversed ? 7 : 0);
        // The reversed state is kept in the style's ToleranceMode, and a value other than 0, such
        // as the 7 passed here, is stored as 1.
        EXPECT_EQ(d->Style.ToleranceMode, c.reversed ? 1 : 0);
        ASSERT_EQ(d->Update(), 1);
        ASSERT_EQ(d->NumDPoints(), 6);
        // D1 and D2 are the ends of the line, D0 and D3 the leg ends on one side, D4 and D5 the
        // ends mirrored to the other side. The later tests pick their arrow tips by these indexes.
        const Pt3D want[6] = {c.p0 + c.legVL, c.p0, c.p2, c.p2 + c.legVL, c.p0 - c.legVL, c.p2 - c.legVL};
        for (int i = 0; i < 6; ++i)
            ExpectPt(DPoint(*d, i), want[i], "D" + std::to_string(i), kDimPointTol);
    }
}

TEST_F(SectionMarkerTest, StylesDrawAndExportTheirArrowsOnOppositeSides) {
    struct Case {
        int16_t style;
        bool reversed;
        int tips[2];  // display points of the arrow tips
        std::size_t polylines;
        std::size_t lines;
    };
    // Style 0 puts its tips on the line (D1, D2) and exports two legs, the line and two end marks,
    // five in all. Style 1 puts its tips at the mirrored ends (D4, D5) and has no end marks, which
    // leaves three.
    const Case cases[] = {
        {0, false, {1, 2}, 3, 5},
        {0, true, {1, 2}, 3, 5},
        {1, false, {4, 5}, 1, 3},
        {1, true, {4, 5}, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("style " + std::to_string(c.style) + (c.reversed ? " reversed" : ""));
        auto d = Make('c', {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}});
        d->Style.MarkerStyle = c.style;
        secdim_SetReversed(*d, c.reversed);
        ASSERT_EQ(d->Update(), 1);
        port_.Clear();
        d->Draw(1);
        ASSERT_EQ(port_.arrows.size(), 2u);
        for (int k = 0; k < 2; ++k)
            ExpectPt(port_.arrows[k].tip, DPoint(*d, c.tips[k]), "arrow tip", kDimPointTol);
        EXPECT_EQ(port_.polylines.size(), c.polylines) << "the line, and style 0's two end marks";
        // Whichever the style, the arrows point the same way across the line.
        const double across = (port_.arrows[0].tip - port_.arrows[0].body).y;
        // Legs on +Y mean arrows pointing to -Y, so tip minus body is negative. Reversing flips
        // the sign, which the factor undoes.
        EXPECT_LT(across * (c.reversed ? -1 : 1), 0);
        // Exported as drawn: the legs with their arrowheads, the line, end marks.
        std::vector<std::unique_ptr<EntData>> pieces;
        d->GetDisplayPieces(&pieces);
        std::size_t lines = 0;
        int arrows = 0;
        for (const auto& p : pieces)
            if (p->Type() == ENT_LINE) {
                ++lines;
                // An arrowhead may sit at either end of an exported line, so both ends are
                // counted.
                arrows += (p->Pen().GetArrowStartShow() ? 1 : 0) + (p->Pen().GetArrowEndShow() ? 1 : 0);
            }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(arrows, 2);
    }
}

TEST_F(SectionMarkerTest, KindCLabelsStandAFifthOfTheirHeightOffTheLegOnBothSides) {
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed" : "not reversed");
        auto d = Make('c', {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}});
        d->Style.MarkerStyle = 1;
        secdim_SetReversed(*d, reversed);
        ASSERT_EQ(d->Update(), 1);
        Pt3D box[5];
        LabelBox(*d, 0, box);
        const double H = (box[1] - box[0]).Length();
        // D4 is the leg's end on the arrow side, at y = -0.5, or +0.5 when reversed. The label
        // lies beyond it.
        const Pt3D legEnd = DPoint(*d, 4);
        // Takes the larger and smaller y of one side of the box, so the check does not depend on
        // which corner is listed first.
        const double top = std::fmax(box[0].y, box[1].y), bottom = std::fmin(box[0].y, box[1].y);
        // Measured from the leg's end to the facing edge of the label: its top when the label
        // hangs below, its bottom when it stands above. A positive result also proves that the
        // label does not overlap the leg.
        const double gap = reversed ? bottom - legEnd.y : legEnd.y - top;
        EXPECT_NEAR(gap, 0.2 * H, 1e-6);
        EXPECT_NEAR((box[0].x + box[3].x) / 2, 0, 1e-6) << "centred on the leg";
    }
}

TEST_F(SectionMarkerTest, AlignedCutLabelsOfStyleZeroArePlacedInTextHeights) {
    auto d = Make('e', {{0, 0, 0}, {1.5, 2, 0}, {3, 4, 0}});
    ASSERT_EQ(d->Update(), 1);
    for (int k = 0; k < 2; ++k) {
        Pt3D box[5];
        LabelBox(*d, k, box);
        const double H = (box[1] - box[0]).Length();
        // The label's centre is reckoned from a point 0.6 of the way out along the leg; for the
        // first leg that is 0.6 * (-0.4, 0.3) = (-0.24, 0.18).
        const Pt3D legPoint = k == 0 ? DPoint(*d, 1) + (DPoint(*d, 0) - DPoint(*d, 1)) * 0.6
                                     : DPoint(*d, 2) + (DPoint(*d, 3) - DPoint(*d, 2)) * 0.6;
        const Pt3D along(0.6, 0.8, 0);
        // From there the label moves 1.5 heights along the line and outward: backward at the first
        // end, forward at the second. Using H keeps the place in proportion to the text.
        const Pt3D want = legPoint + along * (k == 0 ? -1.5 * H : 1.5 * H);
        ExpectPt((box[0] + box[2]) * 0.5, want, "label " + std::to_string(k), 1e-5);
    }
}

TEST_F(SectionMarkerTest, EndsSlideTheCutPointMovesAll) {
    struct Case {
        const char* name;
        std::vector<int32_t> marks;
        Pt3D p0, p1, p2;
    };
    // The move is (1, 1). An end keeps just the part along the line, so (0, 0) becomes (1, 0) and
    // the cut point stays. Marking the cut point applies the full move to all three points.
    const Case cases[] = {
        {"start slides along the line", {0}, {1, 0, 0}, {2, 0, 0}, {4, 0, 0}},
        {"end slides along the line", {2}, {0, 0, 0}, {2, 0, 0}, {5, 0, 0}},
        {"the cut point moves the whole", {1}, {1, 1, 0}, {3, 1, 0}, {5, 1, 0}},
        {"all three marked move the whole", {0, 1, 2}, {1, 1, 0}, {3, 1, 0}, {5, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = Make('c', {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}});
        ASSERT_EQ(d->Update(), 1);
        d->SetPointMarks(static_cast<int32_t>(c.marks.size()), c.marks.data(), 1);
        Matrix3D move;
        move.Translate(1, 1, 0);
        d->Transform(1, move);
        ExpectPt(d->RefPts(0), c.p0, "P0", kDimPointTol);
        ExpectPt(d->RefPts(1), c.p1, "P1", kDimPointTol);
        ExpectPt(d->RefPts(2), c.p2, "P2", kDimPointTol);
        // Read straight after Transform, without an Update in the test, so the drag itself has to
        // refresh the display points.
        ExpectPt(DPoint(*d, 0), c.p0 + Pt3D(0, 0.5, 0), "the legs follow", kDimPointTol);
    }
}

TEST_F(SectionMarkerTest, OnlyLabelsOfThreeCharactersOrFewerNameTheSectionView) {
    SpyViews spy;
    dim_SetViewPort(&spy);
    struct Case {
        const char* label;
        bool named;
    };
    // Three and four characters are tested because the limit lies between them.
    for (const Case& c : {Case{"A", true}, Case{"AB3", true}, Case{"ABCD", false}}) {
        SCOPED_TRACE(c.label);
        spy.names.clear();
        EntData view;
        auto d = Make('d', {{0, 4, 0}, {0, 2, 0}, {0, 0, 0}}, c.label);
        // The marker is the first argument and the view the second; this link is how Update finds
        // the view to name.
        link_Add(d.get(), &view, LINK_AUXVIEW_DIMENSION, 0, 0);
        ASSERT_EQ(d->Update(), 1);
        if (c.named) {
            // Must come before back(), which is undefined on an empty vector. Just the last name
            // is compared, so naming the view more than once is allowed.
            ASSERT_FALSE(spy.names.empty());
            EXPECT_EQ(spy.names.back(), c.label);
        } else {
            EXPECT_TRUE(spy.names.empty());
        }
        // Both ends of the link are still alive here; the view and the marker go out of scope
        // right after.
        link_RemoveAll(d.get(), 0, 0);
    }
    // Without a section view nothing is named.
    spy.names.clear();
    auto loose = Make('d', {{0, 4, 0}, {0, 2, 0}, {0, 0, 0}});
    ASSERT_EQ(loose->Update(), 1);
    EXPECT_TRUE(spy.names.empty());
}

TEST_F(SectionMarkerTest, BentPathHasLegsSquareToItsEndSegments) {
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed" : "not reversed");
        // The path is the first three points. The last two, both (9, 9, 0), are stored with the
        // marker but are not part of the path, and must not appear in the display.
        auto d = Make('j', {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {9, 9, 0}, {9, 9, 0}});
        secdim_SetReversed(*d, reversed);
        ASSERT_EQ(d->Update(), 1);
        ASSERT_EQ(d->NumDPoints(), 4);
        // Carries the side as a sign. The first segment runs along +X, so its left is +Y and the
        // leg ends at (0, 0.5). The last one runs along +Y, so its left is -X and the leg ends at
        // 2 - 0.5 = 1.5. Reversed, they end at y = -0.5 and x = 2.5.
        const double L = reversed ? -0.5 : 0.5;
        ExpectPt(DPoint(*d, 0), Pt3D(0, L, 0), "first leg square to the first segment", kDimPointTol);
        ExpectPt(DPoint(*d, 1), Pt3D(0, 0, 0), "D1", kDimPointTol);
        ExpectPt(DPoint(*d, 2), Pt3D(2, 2, 0), "D2", kDimPointTol);
        ExpectPt(DPoint(*d, 3), Pt3D(2 - L, 2, 0), "last leg square to the last segment", kDimPointTol);
        port_.Clear();
        d->Draw(1);
        ASSERT_GE(port_.polylines.size(), 1u);
        // Display points hold just the two ends of the path, so the corner at (2, 0, 0) has to
        // come from the definition points.
        EXPECT_EQ(port_.polylines[0].size(), 3u) << "the bent path, not the chord";
        ASSERT_EQ(port_.arrows.size(), 2u);
        ExpectPt(port_.arrows[0].tip, Pt3D(0, 0, 0), "arrow at the start", kDimPointTol);
        ExpectPt(port_.arrows[1].tip, Pt3D(2, 2, 0), "arrow at the end", kDimPointTol);
        // The labels at the legs' outer ends, on the legs' side.
        Pt3D box[5];
        LabelBox(*d, 0, box);
        const double centreY = (box[0].y + box[2].y) / 2;
        // A product above 0 means that the label's centre and the leg lie on the same side of the
        // first segment, whichever way the marker is turned.
        EXPECT_GT(centreY * L, 0) << "the first label follows its leg";
        std::vector<std::unique_ptr<EntData>> pieces;
        d->GetDisplayPieces(&pieces);
        int pathPoints = 0;
        for (const auto& p : pieces)
            if (p->Type() == ENT_LINE && p->NumDefPts() > 2)
                pathPoints = p->NumDefPts();
        // Legs are lines of two points, so a line with more than two is the path, exported as one
        // entity with its corner and not as separate segments.
        EXPECT_EQ(pathPoints, 3) << "exported as drawn";
    }
}

TEST_F(SectionMarkerTest, BentPathDragsAndTooFewPoints) {
    auto d = Make('j', {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {9, 9, 0}, {9, 9, 0}});
    ASSERT_EQ(d->Update(), 1);
    const int32_t middle = 1;
    d->SetPointMarks(1, &middle, 1);
    Matrix3D move;
    move.Translate(1, -1, 0);
    d->Transform(1, move);
    // Unlike the cut point of the straight kinds, a middle point of a path takes the full move,
    // (2, 0) to (3, -1), and leaves its neighbours in place.
    ExpectPt(d->RefPts(1), Pt3D(3, -1, 0), "a middle point moves alone", kDimPointTol);
    ExpectPt(d->RefPts(0), Pt3D(0, 0, 0), "the start stays", kDimPointTol);
    ExpectPt(d->RefPts(2), Pt3D(2, 2, 0), "the end stays", kDimPointTol);
    const int32_t start = 0;
    d->SetPointMarks(1, &start, 1);
    Matrix3D slide;
    // Mostly across the segment on purpose: a start that simply took the move would leave the
    // segment's direction.
    slide.Translate(0.3, 5, 0);
    d->Transform(1, slide);
    // The start was at the origin before the drag, so this is the direction of the first segment,
    // with the middle point already at (3, -1).
    const Pt3D first = d->RefPts(1) - Pt3D(0, 0, 0);
    const Pt3D moved = d->RefPts(0);
    // The cross product has length 0 when the two vectors are parallel, so the check covers the
    // direction of the slide and not its distance.
    EXPECT_NEAR((moved ^ first).Length(), 0, 1e-9) << "the start slid along its segment";
    ExpectPt(d->RefPts(3), Pt3D(9, 9, 0), "stored points stay", kDimPointTol);

    // Three points are no path: nothing is built from them.
    auto few = Make('j', {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}});
    // Update still reports 1 for too few points; the sign that nothing was built is the count of 0
    // display points.
    EXPECT_EQ(few->Update(), 1);
    EXPECT_EQ(few->NumDPoints(), 0);
    // Drawing must cope with a marker that has no display points.
    few->Draw(1);
    std::vector<std::unique_ptr<EntData>> pieces;
    few->GetDisplayPieces(&pieces);
    // Other pieces, such as the labels, may still be exported. What must not appear is a line, and
    // an empty list passes as well.
    for (const auto& p : pieces)
        EXPECT_NE(p->Type(), ENT_LINE);
}

}  // namespace
}  // namespace torvex::test
