// Curves on bodies: sections of two bodies and of a plane with the face each curve lies
// on, one split by several tools at once (ids kept on whole faces, shared by the pieces of
// a divided face, none on the new edges), and wires projected along a direction (only
// onto the faces met first) or onto one face along its normals. Every body is checked.
#include "platform/kernel/booleans/body_sections.h"

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRep_CurveRepresentation.hxx>
#include <BRep_ListOfCurveRepresentation.hxx>
#include <BRep_TEdge.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_PointsToBSplineSurface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Surface.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/history.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/booleans/parting.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/geom.h"
#include "tests/platform/kernel/kernel_test_util.h"

namespace tvk {
namespace {

BodyPtr box(Point3 lo, Point3 hi) {
    const Frame f{{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2}};
    return makeBlock(f, hi.x - lo.x, hi.y - lo.y, hi.z - lo.z).body;
}

BodyPtr segment(Point3 a, Point3 b) {
    return geom::makeSegment(a, b).body;
}

// The face of the body whose box centre is nearest the point.
int faceNear(const Body& body, const Point3& p) {
    int best = -1;
    double bestD = 1e300;
    for (int f = 0; f < body.faceCount(); ++f) {
        const Point3 c = test::faceCentre(body, f);
        const double dx = c.x - p.x, dy = c.y - p.y, dz = c.z - p.z;
        const double d = dx * dx + dy * dy + dz * dz;
        if (d < bestD) {
            bestD = d;
            best = f;
        }
    }
    return best;
}

TEST(BodySections, EachSectionCurveNamesTheFaceOfTheFirstBodyItLiesOn) {
    const BodyPtr block = box({0, 0, 0}, {10, 10, 10});
    ASSERT_TRUE(block);
    // A plane through the middle: four lines, one on each side face.
    const BodySection plane = planeSectionFaces(*block, {5, 5, 5}, {0, 0, 1});
    ASSERT_TRUE(plane.ok()) << plane.outcome.message;
    ASSERT_EQ(plane.edges->edgeCount(), 4);
    std::set<int> faces(plane.firstFaces.begin(), plane.firstFaces.end());
    EXPECT_EQ(faces, (std::set<int>{faceNear(*block, {0, 5, 5}), faceNear(*block, {10, 5, 5}),
                                    faceNear(*block, {5, 0, 5}), faceNear(*block, {5, 10, 5})}));
    // A slab through the block meets it in two loops of four lines.
    const BodyPtr slab = box({-5, -5, 4}, {15, 15, 6});
    const BodySection two = sectionBodies(*block, *slab);
    ASSERT_TRUE(two.ok()) << two.outcome.message;
    EXPECT_EQ(two.edges->edgeCount(), 8);
    EXPECT_TRUE(std::none_of(two.firstFaces.begin(), two.firstFaces.end(), [](int f) { return f < 0; }));

    struct Case {
        const char* name;
        BodySection section;
        bool ok;
        int edges;
    } cases[] = {
        {"bodies apart: a success without curves", sectionBodies(*block, *box({20, 0, 0}, {30, 5, 5})), true,
         0},
        {"a plane beside the body", planeSectionFaces(*block, {0, 0, 20}, {0, 0, 1}), true, 0},
        {"a zero normal", planeSectionFaces(*block, {0, 0, 5}, {0, 0, 0}), false, 0},
        {"an empty body", sectionBodies(*block, *makeBody(TopoDS_Shape())), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.section.ok(), c.ok) << c.section.outcome.message;
        if (c.section.ok()) {
            EXPECT_EQ(c.section.edges->edgeCount(), c.edges);
        }
    }
}

TEST(BodySections, ASplitByManyToolsKeepsWholeFacesAndSharesTheDividedOnes) {
    IdCounter counter;
    const BodyPtr block = test::numbered(box({0, 0, 0}, {10, 10, 10}), counter);
    const int top = faceNear(*block, {5, 5, 10});
    const Id topId = block->faceId(top);
    // Two lines across the top and a sheet cutting the side x = 0 along z = 5.
    const BodyPtr sheet = box({-1, -1, 4.5}, {1, 11, 5.5});
    const BodyPtr tools[] = {segment({3, -1, 10}, {3, 11, 10}), segment({7, -1, 10}, {7, 11, 10}), sheet};
    const OpResult split = splitFacesByTools(*block, tools);
    ASSERT_TRUE(split.ok()) << split.outcome.message;
    EXPECT_TRUE(test::isValid(*split.body));
    // The top in three by the lines; the slab crosses the side x = 0 (then in three) and
    // cuts a notch out of the sides y = 0 and y = 10 at their edge with it (each in two).
    EXPECT_EQ(split.body->faceCount(), 6 + 2 + 2 + 1 + 1);
    int topPieces = 0;
    for (Id id : split.body->faceIds())
        topPieces += id == topId ? 1 : 0;
    EXPECT_EQ(topPieces, 3);
    const int bottom = faceNear(*block, {5, 5, 0});
    EXPECT_EQ(std::count(split.body->faceIds().begin(), split.body->faceIds().end(), block->faceId(bottom)),
              1);
    EXPECT_FALSE(imprintedEdges(split).empty());

    // Tools that miss leave the body as it was; no tools and no faces are refused.
    const BodyPtr far[] = {segment({50, 0, 0}, {60, 0, 0}), box({40, 40, 40}, {41, 41, 41})};
    const OpResult missed = splitFacesByTools(*block, far);
    ASSERT_TRUE(missed.ok()) << missed.outcome.message;
    EXPECT_EQ(missed.body->faceCount(), 6);
    EXPECT_EQ(missed.body->faceIds(), block->faceIds());
    EXPECT_FALSE(splitFacesByTools(*block, {}).ok());
    const BodyPtr wire = segment({0, 0, 0}, {1, 0, 0});
    const BodyPtr one[] = {wire};
    EXPECT_EQ(splitFacesByTools(*wire, one).outcome.code, Code::invalidArgument);
}

TEST(BodySections, AWireProjectedAlongADirectionLandsOnlyOnTheFacesItMeetsFirst) {
    const BodyPtr block = box({0, 0, 0}, {10, 10, 10});
    const BodyPtr above = segment({5, -5, 20}, {5, 15, 20});
    struct Case {
        const char* name;
        Point3 direction;
        double z;  // where the projected edges lie
    } cases[] = {
        {"down onto the top", {0, 0, -1}, 10},
        {"down, any length", {0, 0, -7}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OpResult along = projectWireAlong(*block, *above, c.direction);
        ASSERT_TRUE(along.ok()) << along.outcome.message;
        ASSERT_EQ(along.body->edgeCount(), 1);
        const Box3 b = boundingBox(*along.body);
        EXPECT_NEAR(b.min.z, c.z, 1e-6);
        EXPECT_NEAR(b.max.z, c.z, 1e-6);
        EXPECT_NEAR(b.max.y - b.min.y, 10, 1e-6);
    }
    // Upwards from above the block the wire meets nothing; a zero direction is refused.
    EXPECT_FALSE(projectWireAlong(*block, *above, {0, 0, 1}).ok());
    EXPECT_EQ(projectWireAlong(*block, *above, {0, 0, 0}).outcome.code, Code::invalidArgument);
    EXPECT_FALSE(projectWireAlong(*block, *segment({50, 0, 20}, {60, 0, 20}), {0, 0, -1}).ok());
}

TEST(BodySections, AWireProjectedOntoOneFaceAlongItsNormals) {
    const BodyPtr block = box({0, 0, 0}, {10, 10, 10});
    const int top = faceNear(*block, {5, 5, 10});
    const OpResult onTop = projectWireOnFace(*block, top, *segment({2, 2, 15}, {8, 8, 15}));
    ASSERT_TRUE(onTop.ok()) << onTop.outcome.message;
    ASSERT_GE(onTop.body->edgeCount(), 1);
    const Box3 b = boundingBox(*onTop.body);
    EXPECT_NEAR(b.min.z, 10, 1e-6);
    EXPECT_NEAR(b.max.z, 10, 1e-6);
    EXPECT_NEAR(b.min.x, 2, 1e-4);
    EXPECT_NEAR(b.max.x, 8, 1e-4);
    EXPECT_EQ(projectWireOnFace(*block, 6, *segment({0, 0, 0}, {1, 1, 1})).outcome.code,
              Code::invalidArgument);
    EXPECT_FALSE(projectWireOnFace(*block, top, *segment({50, 50, 15}, {60, 60, 15})).ok());
}

TEST(BodySections, PointsOnTheBodyAndOneSheetPerFace) {
    const BodyPtr block = box({0, 0, 0}, {10, 10, 10});
    struct Case {
        const char* name;
        std::vector<Point3> points;
        bool on;
    } cases[] = {
        {"inside the top and on its edge", {{5, 5, 10}, {0, 5, 10}, {10, 10, 10}}, true},
        {"within the tolerance above the top", {{5, 5, 10.0005}}, true},
        {"just beyond the tolerance", {{5, 5, 10.002}}, false},
        {"on the top's plane beyond the face", {{5, 5, 10}, {15, 5, 10}}, false},
        {"inside the block", {{5, 5, 5}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pointsOnBody(*block, c.points, 0.001), c.on);
    }
    EXPECT_FALSE(pointsOnBody(*segment({0, 0, 0}, {1, 0, 0}), std::vector<Point3>{{0, 0, 0}}, 0.001));

    // All the sets at once give each set's own answer; an empty set is not on the body.
    std::vector<std::vector<Point3>> sets;
    std::vector<bool> expected;
    for (const Case& c : cases) {
        sets.push_back(c.points);
        expected.push_back(c.on);
    }
    sets.emplace_back();
    expected.push_back(false);
    EXPECT_EQ(pointSetsOnBody(*block, sets, 0.001), expected);
    EXPECT_EQ(pointSetsOnBody(*segment({0, 0, 0}, {1, 0, 0}), sets, 0.001),
              std::vector<bool>(sets.size(), false));

    const FaceSheets sheets = faceSheets(*block);
    ASSERT_TRUE(sheets.ok());
    ASSERT_EQ(sheets.sheets.size(), 6u);
    for (int f = 0; f < 6; ++f) {
        const BodyPtr& sheet = sheets.sheets[static_cast<size_t>(f)];
        EXPECT_EQ(sheet->faceCount(), 1);
        EXPECT_EQ(sheet->edgeCount(), 4);
        EXPECT_TRUE(test::isValid(*sheet));
        const Point3 a = test::faceCentre(*sheet, 0), b = test::faceCentre(*block, f);
        EXPECT_NEAR(a.x, b.x, 1e-9);
        EXPECT_NEAR(a.y, b.y, 1e-9);
        EXPECT_NEAR(a.z, b.z, 1e-9);
        // The geometry is copied: the sheet shares no face with the block.
        EXPECT_FALSE(faceAt(*sheet, 0).IsSame(faceAt(*block, f)));
    }
    EXPECT_FALSE(faceSheets(*segment({0, 0, 0}, {1, 0, 0})).ok());
}

// On a curved sheet (a wavy B-spline of many knots), whole and trimmed to the middle of
// its parameter box, a point is on the body exactly when the general distance to the
// face is within the tolerance: points on the surface, just above it within and beyond
// the tolerance, and over the part trimmed away; asked twice, the second time over the
// samples the body keeps from the first.
TEST(BodySections, PointsOnACurvedSheetAgreeWithTheGeneralDistance) {
    TColgp_Array2OfPnt net(1, 30, 1, 30);
    for (int i = 1; i <= 30; ++i)
        for (int j = 1; j <= 30; ++j) {
            const double x = 10.0 * (i - 1) / 29, y = 10.0 * (j - 1) / 29;
            net(i, j) = gp_Pnt(x, y, 0.4 * std::sin(1.3 * x) * std::cos(0.9 * y));
        }
    const Handle(Geom_BSplineSurface) surface = GeomAPI_PointsToBSplineSurface(net).Surface();
    ASSERT_FALSE(surface.IsNull());
    double u0, u1, v0, v1;
    surface->Bounds(u0, u1, v0, v1);
    const double tolerance = 0.001;
    const TopoDS_Face whole = BRepBuilderAPI_MakeFace(surface, 1e-7);
    const TopoDS_Face middle = BRepBuilderAPI_MakeFace(surface, u0 + (u1 - u0) * 0.25, u0 + (u1 - u0) * 0.75,
                                                       v0 + (v1 - v0) * 0.25, v0 + (v1 - v0) * 0.75, 1e-7);
    // Surface points at these fractions of the parameter box, moved along the normal.
    const double at[] = {0.1, 0.3, 0.43, 0.5, 0.61, 0.9};
    const double off[] = {0.0, 0.5 * tolerance, 3 * tolerance, 0.2};
    for (const TopoDS_Face& face : {whole, middle}) {
        const BodyPtr sheet = makeBody(face);
        int on = 0, notOn = 0;
        for (int round = 0; round < 2; ++round)
            for (double a : at)
                for (double b : at)
                    for (double h : off) {
                        gp_Pnt p;
                        gp_Vec du, dv;
                        surface->D1(u0 + (u1 - u0) * a, v0 + (v1 - v0) * b, p, du, dv);
                        const gp_Pnt q = p.Translated(du.Crossed(dv).Normalized() * h);
                        BRepExtrema_DistShapeShape general(BRepBuilderAPI_MakeVertex(q), face);
                        ASSERT_TRUE(general.IsDone());
                        const bool expected = general.Value() <= tolerance;
                        const std::vector<Point3> point{{q.X(), q.Y(), q.Z()}};
                        EXPECT_EQ(pointsOnBody(*sheet, point, tolerance), expected)
                            << a << " " << b << " " << h << (face.IsSame(whole) ? " whole" : " middle");
                        (expected ? on : notOn) += 1;
                    }
        EXPECT_GT(on, 0);
        EXPECT_GT(notOn, 0);
    }
}

// The imprint that only splits faces gives the faces, edges and ids of the full imprint,
// in the same order, whatever the curves do: cross a face, end on a vertex, run over an
// edge onto the next face, dangle inside a face, or miss the body.
TEST(BodySections, TheFaceOnlyImprintAgreesWithTheFullOne) {
    IdCounter counter;
    const BodyPtr block = test::numbered(box({0, 0, 0}, {10, 10, 10}), counter);
    std::vector<Point3> outline;
    for (int i = 0; i < 40; ++i)
        outline.push_back({20 * std::cos(i * 2 * M_PI / 40), 20 * std::sin(i * 2 * M_PI / 40), 0});
    const BodyPtr prism = test::numbered(makeSlab(outline, {0, 0, 5}, 0.0).body, counter);
    struct Case {
        const char* what;
        BodyPtr body;
        std::vector<BodyPtr> wires;
    };
    const Case cases[] = {
        {"across the top", block, {segment({3, 0, 10}, {3, 10, 10})}},
        {"corner to corner", block, {segment({0, 0, 10}, {10, 10, 10})}},
        {"over an edge", block, {segment({5, 5, 10}, {10, 5, 10}), segment({10, 5, 10}, {10, 5, 4})}},
        {"dangling", block, {segment({2, 2, 10}, {4, 4, 10})}},
        {"missing", block, {segment({20, 20, 20}, {30, 30, 30})}},
        {"chords",
         prism,
         {segment({-5, -19, 5}, {-5, 19, 5}), segment({0, -19, 5}, {0, 19, 5}),
          segment({6, -19, 5}, {6, 19, 5})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const OpResult full = imprintEdges(*c.body, c.wires);
        const OpResult faces = splitFacesAlongEdges(*c.body, c.wires);
        ASSERT_TRUE(full.ok()) << full.outcome.message;
        ASSERT_TRUE(faces.ok()) << faces.outcome.message;
        EXPECT_TRUE(test::isValid(*faces.body));
        ASSERT_EQ(faces.body->faceCount(), full.body->faceCount());
        ASSERT_EQ(faces.body->edgeCount(), full.body->edgeCount());
        EXPECT_EQ(faces.body->faceIds(), full.body->faceIds());
        EXPECT_EQ(faces.body->edgeIds(), full.body->edgeIds());
        EXPECT_EQ(imprintedEdges(faces), imprintedEdges(full));
        EXPECT_NEAR(test::volumeOf(*faces.body), test::volumeOf(*full.body), 1e-6);
        for (int f = 0; f < full.body->faceCount(); ++f) {
            double a = 0, b = 0;
            ASSERT_TRUE(faceArea(*faces.body, f, a).ok());
            ASSERT_TRUE(faceArea(*full.body, f, b).ok());
            EXPECT_NEAR(a, b, 1e-9) << "face " << f;
            EXPECT_TRUE(test::near(test::faceCentre(*faces.body, f), test::faceCentre(*full.body, f), 1e-9));
        }
        for (int e = 0; e < full.body->edgeCount(); ++e)
            EXPECT_TRUE(test::near(test::edgeCentre(*faces.body, e), test::edgeCentre(*full.body, e), 1e-9));
    }
}

// One sheet per face of a body with a closed face: each sheet is valid, keeps the seam as
// one edge used twice, carries no curve of a neighbouring face and shares nothing with the
// other sheets or the body.
TEST(BodySections, SheetsOfACylinderStandAlone) {
    const BodyPtr cylinder = makeCylinderCone({0, 0, 0}, {0, 0, 8}, 3, 3, 3, {1, 0, 0}).body;
    ASSERT_TRUE(cylinder);
    const FaceSheets sheets = faceSheets(*cylinder);
    ASSERT_TRUE(sheets.ok()) << sheets.outcome.message;
    ASSERT_EQ(static_cast<int>(sheets.sheets.size()), cylinder->faceCount());
    TopTools_IndexedMapOfShape seen;
    for (int f = 0; f < cylinder->faceCount(); ++f) {
        const BodyPtr& sheet = sheets.sheets[static_cast<size_t>(f)];
        ASSERT_EQ(sheet->faceCount(), 1);
        EXPECT_TRUE(test::isValid(*sheet));
        double a = 0, b = 0;
        ASSERT_TRUE(faceArea(*sheet, 0, a).ok());
        ASSERT_TRUE(faceArea(*cylinder, f, b).ok());
        EXPECT_NEAR(a, b, 1e-9);
        const TopoDS_Face& face = faceAt(*sheet, 0);
        TopLoc_Location where;
        const Handle(Geom_Surface)& surface = BRep_Tool::Surface(face, where);
        for (int e = 0; e < sheet->edgeCount(); ++e) {
            const TopoDS_Edge& edge = edgeAt(*sheet, e);
            EXPECT_FALSE(seen.Contains(edge)) << "an edge shared between sheets";
            seen.Add(edge);
            for (int g = 0; g < cylinder->edgeCount(); ++g)
                EXPECT_FALSE(edge.IsSame(edgeAt(*cylinder, g)));
            const auto& curves = Handle(BRep_TEdge)::DownCast(edge.TShape())->Curves();
            for (BRep_ListIteratorOfListOfCurveRepresentation it(curves); it.More(); it.Next())
                if (it.Value()->IsCurveOnSurface())
                    EXPECT_EQ(it.Value()->Surface(), surface);
        }
    }
    // A seam stays one edge used twice: the sheet's face has as many edges as the body's,
    // and the side's seam is still closed on it.
    int seams = 0;
    for (int f = 0; f < cylinder->faceCount(); ++f) {
        const TopoDS_Face& face = faceAt(*sheets.sheets[static_cast<size_t>(f)], 0);
        TopTools_IndexedMapOfShape own, copied;
        TopExp::MapShapes(faceAt(*cylinder, f), TopAbs_EDGE, own);
        TopExp::MapShapes(face, TopAbs_EDGE, copied);
        EXPECT_EQ(copied.Extent(), own.Extent());
        for (int e = 1; e <= copied.Extent(); ++e)
            seams += BRep_Tool::IsClosed(TopoDS::Edge(copied(e)), face) ? 1 : 0;
    }
    EXPECT_GE(seams, 1);
}

}  // namespace
}  // namespace tvk
