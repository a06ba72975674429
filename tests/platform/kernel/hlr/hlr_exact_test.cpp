// Exact hidden lines: whole visible and hidden edges of a box with their ids, outlines of a
// cylinder with their face, smooth edges of a blended box, lengths equal to those of
// OpenCASCADE's own extraction, interruption between hiding steps, and the refusals.
#include "platform/kernel/hlr/hlr_exact.h"

#include <gtest/gtest.h>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>

#include <cmath>
#include <set>
#include <string>

#include "tests/platform/kernel/kernel_test_util.h"

namespace tvk {
namespace {

// The box has one corner at the origin and the opposite one at (2, 3, 4), so its centre is (1,
// 1.5, 2), which the visibility test below uses as its target. The counter is local, so numbering
// starts afresh on each call.
BodyPtr box234() {
    IdCounter counter;
    return test::numbered(makeBody(BRepPrimAPI_MakeBox(2, 3, 4).Shape()), counter);
}

BodyPtr cylinder() {
    IdCounter counter;
    return test::numbered(
        makeBody(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 1.0, 3.0).Shape()),
        counter);
}

BodyPtr plateWithHole() {
    const TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(-5, -5, 0), 10, 10, 1).Shape();
    // The tool runs from z = -1 to z = 2, past both faces of the plate at z = 0 and z = 1, so the
    // cut never has to deal with coincident end faces.
    const TopoDS_Shape hole =
        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -1), gp_Dir(0, 0, 1)), 1.5, 3).Shape();
    IdCounter counter;
    return test::numbered(makeBody(BRepAlgoAPI_Cut(plate, hole).Shape()), counter);
}

BodyPtr blendedBox() {
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(4, 4, 4).Shape();
    BRepFilletAPI_MakeFillet fillet(box);
    // The explorer reaches an edge once from each face that holds it, so each of the 12 box edges
    // comes up twice; the second Add asks for the same radius again.
    for (TopExp_Explorer it(box, TopAbs_EDGE); it.More(); it.Next())
        fillet.Add(0.5, TopoDS::Edge(it.Current()));
    IdCounter counter;
    return test::numbered(makeBody(fillet.Shape()), counter);
}

// The direction need not be of unit length: it is scaled by 100 and added to the target, so {1,
// -1, 1} puts the eye about 173 away. A zero direction would put the eye on the target.
HlrExactView viewFrom(Point3 direction, Point3 target = {0, 0, 0}) {
    HlrExactView view;
    view.target = target;
    view.eye = {target.x + 100 * direction.x, target.y + 100 * direction.y, target.z + 100 * direction.z};
    return view;
}

TEST(ExactHiddenLines, BoxGivesWholeVisibleAndHiddenEdgesWithIds) {
    const BodyPtr body = box234();
    const BodyPtr bodies[] = {body};
    std::vector<HlrExactPiece> pieces;
    // Seen from +x, -y and +z, the three faces towards the eye hold 9 different edges. The other 3
    // meet at the far corner (0, 3, 0) and are hidden.
    ASSERT_TRUE(computeExactHiddenLines(bodies, viewFrom({1, -1, 1}, {1, 1.5, 2}), {}, pieces).ok());
    std::set<int> visible, hidden;
    for (const HlrExactPiece& p : pieces) {
        ASSERT_GE(p.edge, 0);
        EXPECT_EQ(p.edgeId, body->edgeId(p.edge));
        EXPECT_FALSE(p.outline);
        EXPECT_FALSE(p.smooth);
        // Whole edges: every interval spans its edge.
        const BodyPtr& b = bodies[0];
        double first = 0, last = 0;
        // Curve fills first and last with the edge's parameter range. The piece's t0 and t1 are
        // compared with it directly, so they are parameters of the edge's own curve, not fractions
        // from 0 to 1.
        BRep_Tool::Curve(edgeAt(*b, p.edge), first, last);
        EXPECT_NEAR(p.t0, first, 1e-7);
        EXPECT_NEAR(p.t1, last, 1e-7);
        (p.kind == HlrExactKind::visible ? visible : hidden).insert(p.edge);
    }
    EXPECT_EQ(visible.size(), 9u);
    EXPECT_EQ(hidden.size(), 3u);
    // With 9 and 3 distinct edges in the sets, 12 pieces in total means that no edge was split or
    // reported twice.
    EXPECT_EQ(pieces.size(), 12u);
}

TEST(ExactHiddenLines, CylinderSideOnHasTwoOutlinesOnItsSide) {
    const BodyPtr body = cylinder();
    const BodyPtr bodies[] = {body};
    struct Case {
        Point3 from;
        bool outlines;
        size_t expected;
    };
    // From the front the seam (at +x) runs where one outline is: the seam stands for it.
    for (const Case c : {Case{{1, 0, 0}, true, 2}, Case{{0, -1, 0}, true, 2}, Case{{1, 0, 0}, false, 0}}) {
        // The target is at half the height and the directions are horizontal, so the view is
        // square to the axis and the outlines keep their full length of 3 in projection.
        HlrExactView view = viewFrom(c.from, {0, 0, 1.5});
        view.outlines = c.outlines;
        std::vector<HlrExactPiece> pieces;
        ASSERT_TRUE(computeExactHiddenLines(bodies, view, {}, pieces).ok());
        // Distinct curves are counted by address, so an outline cut into several pieces counts
        // once while the lengths of its pieces still add up.
        std::set<const Body*> outlineCurves;
        double outlineLength = 0;
        for (const HlrExactPiece& p : pieces) {
            if (!p.outline)
                continue;
            EXPECT_EQ(p.kind, HlrExactKind::visible);
            // An outline lies inside a face and has no model edge, so the edge index is -1, and
            // the face index and the piece's own curve say where it is.
            EXPECT_EQ(p.edge, -1);
            ASSERT_GE(p.face, 0);
            ASSERT_TRUE(p.outlineCurve);
            outlineCurves.insert(p.outlineCurve.get());
            outlineLength += projectedPieceLength(bodies, view, p);
        }
        EXPECT_EQ(outlineCurves.size(), c.expected) << c.outlines << " from y " << c.from.y;
        EXPECT_NEAR(outlineLength, 3.0 * static_cast<double>(c.expected), 1e-6);
    }
}

TEST(ExactHiddenLines, BlendedBoxMarksTangentEdgesSmoothOrLeavesThemOut) {
    const BodyPtr body = blendedBox();
    const BodyPtr bodies[] = {body};
    for (const bool smoothEdges : {true, false}) {
        HlrExactView view = viewFrom({1, -1, 1}, {2, 2, 2});
        view.smoothEdges = smoothEdges;
        std::vector<HlrExactPiece> pieces;
        ASSERT_TRUE(computeExactHiddenLines(bodies, view, {}, pieces).ok());
        int smooth = 0;
        for (const HlrExactPiece& p : pieces) {
            if (p.smooth) {
                ++smooth;
                EXPECT_TRUE(edgeIsSmooth(*body, p.edge));
            }
        }
        if (smoothEdges)
            EXPECT_GT(smooth, 0);
        else
            EXPECT_EQ(smooth, 0);
    }
    // The box's own corners are sharp.
    const BodyPtr box = box234();
    for (int e = 0; e < box->edgeCount(); ++e)
        EXPECT_FALSE(edgeIsSmooth(*box, e));
}

// The length of every edge of a compound of OpenCASCADE's extraction.
double compoundLength(const TopoDS_Shape& compound) {
    double length = 0;
    // The extraction gives a null shape when a group has no lines, which counts as length 0.
    if (compound.IsNull())
        return 0;
    for (TopExp_Explorer it(compound, TopAbs_EDGE); it.More(); it.Next()) {
        // The extracted edges lie in the projection plane, so these are projected lengths. They
        // may carry just a curve on that plane and no 3D curve; the adaptor reads either.
        BRepAdaptor_Curve curve(TopoDS::Edge(it.Current()));
        length += GCPnts_AbscissaPoint::Length(curve, 1e-10);
    }
    return length;
}

TEST(ExactHiddenLines, LengthsEqualThoseOfTheKernelsOwnExtraction) {
    struct Case {
        std::string name;
        std::vector<BodyPtr> bodies;
        Point3 direction;
        // The seam of a periodic face is no edge to the program, though the kernel's
        // extraction gives it among the sharp edges: the plate's hole has one, 1 long,
        // hidden, seen at 30 degrees, where the hole's outline runs; ours is that outline.
        double hiddenSeam = 0.0;
    };
    IdCounter counter;
    // This box starts at y = 6, behind the first one as seen from -y, and is partly covered by it,
    // so the last case has edges of one body hidden by another.
    const BodyPtr far =
        test::numbered(makeBody(BRepPrimAPI_MakeBox(gp_Pnt(-1, 6, -1), 3, 3, 3).Shape()), counter);
    const Case cases[] = {
        {"box", {box234()}, {1, -1, 1}},
        {"cylinder", {cylinder()}, {1, 0.3, 0.2}},
        {"plate", {plateWithHole()}, {0, -0.5, std::sqrt(3.0) / 2}, 0.5},
        {"blended", {blendedBox()}, {1, -0.7, 0.6}},
        {"two bodies", {box234(), far}, {0.2, -1, 0.3}},
    };
    for (const Case& c : cases) {
        const HlrExactView view = viewFrom(c.direction, {1, 1, 1});
        std::vector<HlrExactPiece> pieces;
        ASSERT_TRUE(computeExactHiddenLines(c.bodies, view, {}, pieces).ok()) << c.name;
        double ours[4][2] = {};  // sharp, smooth, outline, unused by visibility
        for (const HlrExactPiece& p : pieces) {
            // Outline is tested first, so a piece marked both outline and smooth counts as an
            // outline. The indices match the rows of theirs below.
            const int group = p.outline ? 2 : p.smooth ? 1 : 0;
            ours[group][p.kind == HlrExactKind::visible ? 0 : 1] += projectedPieceLength(c.bodies, view, p);
        }

        // At 30 degrees to the axis, the seam of length 1 projects to 1 * sin 30 = 0.5. That
        // length moves from our hidden outlines to our hidden sharp edges, as the kernel's
        // extraction counts it; the total is unchanged.
        ours[0][1] += c.hiddenSeam;
        ours[2][1] -= c.hiddenSeam;
        Handle(HLRBRep_Algo) algo = new HLRBRep_Algo();
        for (const BodyPtr& b : c.bodies)
            algo->Add(shapeOf(*b));
        const gp_Vec toEye(toPnt(view.target), toPnt(view.eye));
        // An axis system alone gives a parallel projection, so the eye's distance has no effect.
        // Its main direction must point from the target to the eye, or the body would be seen from
        // behind. The x axis is left to the kernel, since turning the picture changes no length.
        algo->Projector(HLRAlgo_Projector(gp_Ax2(toPnt(view.target), gp_Dir(toEye))));
        // Update prepares the projected data that Hide works on, so it has to come first, and
        // after the projector is set.
        algo->Update();
        algo->Hide();
        HLRBRep_HLRToShape extract(algo);
        const double theirs[3][2] = {
            {compoundLength(extract.VCompound()), compoundLength(extract.HCompound())},
            {compoundLength(extract.Rg1LineVCompound()), compoundLength(extract.Rg1LineHCompound())},
            {compoundLength(extract.OutLineVCompound()), compoundLength(extract.OutLineHCompound())},
        };
        for (int g = 0; g < 3; ++g) {
            for (int v = 0; v < 2; ++v) {
                // The tolerance is relative for lengths above 1 and absolute below, so a group
                // with no lines must still agree within 1e-6, while a length of 40 may differ by
                // 4e-5.
                const double scale = std::max(1.0, theirs[g][v]);
                EXPECT_NEAR(ours[g][v], theirs[g][v], 1e-6 * scale)
                    << c.name << " group " << g << " hidden " << v;
            }
        }
    }
}

TEST(ExactHiddenLines, InterruptionStopsBetweenHidingStepsAndGivesNothing) {
    std::vector<BodyPtr> bodies;
    // The boxes are 2 wide and start 3 apart, leaving gaps of 1, so they stay separate bodies.
    for (int i = 0; i < 6; ++i) {
        IdCounter counter;
        bodies.push_back(
            test::numbered(makeBody(BRepPrimAPI_MakeBox(gp_Pnt(3.0 * i, 0, 0), 2, 2, 2).Shape()), counter));
    }
    std::vector<HlrExactPiece> whole;
    ASSERT_TRUE(computeExactHiddenLines(bodies, viewFrom({1, -1, 1}), {}, whole).ok());
    int asked = 0;
    // The check counts its calls and says stop on the third. The count must still be 3 afterwards,
    // which shows that nothing asks again once told to stop.
    const HlrAbortCheck abortOnThird = [&]() { return ++asked >= 3; };
    // Starting with four pieces makes the emptiness check below meaningful: an interrupted run
    // must clear what the caller passed in.
    std::vector<HlrExactPiece> pieces(4);
    const Outcome stopped = computeExactHiddenLines(bodies, viewFrom({1, -1, 1}), abortOnThird, pieces);
    EXPECT_FALSE(stopped.ok());
    EXPECT_EQ(stopped.code, Code::interrupted);
    EXPECT_TRUE(pieces.empty());
    EXPECT_EQ(asked, 3);
    // The next computation runs through.
    ASSERT_TRUE(computeExactHiddenLines(bodies, viewFrom({1, -1, 1}), {}, pieces).ok());
    // The same count as in the uninterrupted run shows that the stopped one left nothing behind
    // that changes the next.
    EXPECT_EQ(pieces.size(), whole.size());
}

TEST(ExactHiddenLines, Refusals) {
    std::vector<HlrExactPiece> pieces;
    EXPECT_FALSE(computeExactHiddenLines({}, viewFrom({0, 0, 1}), {}, pieces).ok());
    const BodyPtr bodies[] = {box234()};
    // This view keeps its defaults, with neither eye nor target set, and must be refused even
    // though there is a body to draw.
    HlrExactView onTarget;
    EXPECT_FALSE(computeExactHiddenLines(bodies, onTarget, {}, pieces).ok());
    EXPECT_TRUE(pieces.empty());
}

}  // namespace
}  // namespace tvk
