// The mesh generators: grid indices by winding and normal mode, the collapse of
// degenerate quadrilaterals, extrusions of a curve and of an open polygon, a
// mesh from a row of curves, the five samplers' positions, and what keeps a
// mesh's arrays when it cannot be rebuilt.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/mesh/mesh_generators.h"
#include "tests/cad_entities/mesh/mesh_fakes.h"

namespace torvex::test {
namespace {

using Ix = std::vector<int32_t>;

// A flat grid of (rows + 1) x (columns + 1) points, point (i, j) at (j, i, 0).
std::vector<Pt3D> FlatGrid(int rows, int columns) {
    std::vector<Pt3D> p;
    for (int i = 0; i <= rows; ++i)
        for (int j = 0; j <= columns; ++j)
            p.emplace_back(j, i, 0);
    return p;
}

Pt3D VertexAt(const MeshClass& m, int32_t i) {
    const DPt3D& v = m.Vertices().at(static_cast<std::size_t>(i));
    return Pt3D(v.x, v.y, v.z);
}

Pt3D NormalAt(const MeshClass& m, int32_t i) {
    const DPt3D& v = m.Normals().at(static_cast<std::size_t>(i));
    return Pt3D(v.x, v.y, v.z);
}

LineClass* NewLine(const Pt3D& a, const Pt3D& b) {
    return new LineClass(&a, &b);
}

using MeshGenerators = MeshFixture;

TEST_F(MeshGenerators, GridIndicesByWindingAndNormalMode) {
    const std::vector<Pt3D> points = FlatGrid(2, 3);
    const std::vector<Pt3D> normals(points.size(), Pt3D(0, 0, 1));
    MeshClass m;
    ASSERT_TRUE(m.BuildGrid(2, 3, points.data(), normals.data(), 1, 1));
    EXPECT_EQ(m.VertexCount(), 12);
    EXPECT_EQ(m.NormalCount(), 12);
    ASSERT_EQ(m.FacetCount(), 6);
    // Facet (i, j) is the (i * 3 + j)-th, from b = i * 4 + j.
    EXPECT_EQ(Indices(m, 0), (Ix{0, 1, 5, 4, 0, 1, 5, 4}));
    EXPECT_EQ(Indices(m, 5), (Ix{6, 7, 11, 10, 6, 7, 11, 10}));
    ASSERT_TRUE(m.BuildGrid(2, 3, points.data(), normals.data(), 2, 0));
    EXPECT_EQ(Indices(m, 4), (Ix{5, 9, 10, 6, 5, 5, 5, 5}));
    // Without normals the mesh keeps its own.
    ASSERT_TRUE(m.BuildGrid(2, 3, points.data(), nullptr, 1, 1));
    EXPECT_EQ(m.NormalCount(), 12);
    EXPECT_FALSE(m.BuildGrid(0, 3, points.data(), nullptr, 1, 1));
}

TEST_F(MeshGenerators, DegenerateQuadrilateralsCollapseOnce) {
    // One quadrilateral of points p0 (0,0) p1 (0,1) p2 (1,0) p3 (1,1); winding 1
    // orders its corners p0, p1, p3, p2.
    struct Case {
        const char* name;
        Pt3D p[4];
        Ix expected;
    };
    const Pt3D a(0, 0, 0), b(1, 0, 0), c(0, 1, 0), d(1, 1, 0);
    const Case cases[] = {
        {"corners 0 and 3 coincide", {a, b, a, d}, {0, 1, 3, -1, 0, 1, 3, -1}},
        {"corners 0 and 1 coincide", {a, a, c, d}, {0, 3, 2, -1, 0, 3, 2, -1}},
        {"corners 1 and 2 coincide", {a, d, c, d}, {0, 1, 2, -1, 0, 1, 2, -1}},
        {"corners 2 and 3 coincide", {a, b, d, d}, {0, 1, 3, -1, 0, 1, 3, -1}},
        // Two coincident pairs: only the first test applies; the other degenerate edge stays.
        {"corners 0, 1 and 2, 3 coincide", {a, a, d, d}, {0, 3, 2, -1, 0, 3, 2, -1}},
        {"1e-6 apart is not coincident", {a, Pt3D(1e-6, 0, 0), c, d}, {0, 1, 3, 2, 0, 1, 3, 2}},
        {"a proper quadrilateral", {a, b, c, d}, {0, 1, 3, 2, 0, 1, 3, 2}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        MeshClass m;
        const std::vector<Pt3D> normals(4, Pt3D(0, 0, 1));
        ASSERT_TRUE(m.BuildGrid(1, 1, k.p, normals.data(), 1, 1));
        EXPECT_EQ(Indices(m, 0), k.expected);
    }
}

TEST_F(MeshGenerators, ExtrusionOfACurve) {
    auto* line = Add(NewLine(Pt3D(0, 0, 0), Pt3D(4, 0, 0)));
    auto* mesh = Add(new MeshClass());
    mesh->SetSubType(MESH_EXTRUDED);
    mesh->Fields().extrusion = Pt3D(0, 0, 2);
    link_Add(line, mesh, LINK_EXTRUDE_MESH, 0, LINK_STATE_NORMAL);
    // Points per curve 0 or 1 are taken as 2: one facet, and the field reads 2.
    for (double ppc : {0.0, 1.0}) {
        mesh->Fields().pointsPerCurve = ppc;
        mesh->Update();
        EXPECT_EQ(mesh->Fields().pointsPerCurve, 2.0);
        ASSERT_EQ(mesh->FacetCount(), 1);
        EXPECT_EQ(VertexAt(*mesh, 3), Pt3D(4, 0, 2));
    }
    mesh->Fields().pointsPerCurve = 5;
    mesh->Update();
    ASSERT_EQ(mesh->VertexCount(), 10);
    EXPECT_EQ(mesh->FacetCount(), 4);
    EXPECT_EQ(VertexAt(*mesh, 2), Pt3D(2, 0, 0));
    EXPECT_EQ(VertexAt(*mesh, 7), Pt3D(2, 0, 2));
    // The normal of each point: tangent x extrusion vector.
    EXPECT_EQ(NormalAt(*mesh, 2), Pt3D(0, -1, 0));
    EXPECT_EQ(Indices(*mesh, 0), (Ix{0, 1, 6, 5, 0, 1, 6, 5}));
}

// A polygon entity: its corners are its display points.
class FakePolygon : public EntData {
  public:
    explicit FakePolygon(const std::vector<Pt3D>& corners) {
        SetType(ENT_POLY);
        AssignDPoints(corners.data(), 1, static_cast<int32_t>(corners.size()));
    }
};

TEST_F(MeshGenerators, ExtrusionOfAnOpenPolygonHasOneNormalPerEdge) {
    FakePolygon poly({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 3, 0}});
    MeshClass m;
    m.SetSubType(MESH_EXTRUDED);
    m.Fields().extrusion = Pt3D(0, 0, 1);
    m.Fields().pointsPerCurve = 9;
    ASSERT_TRUE(m.BuildExtrusion(&poly));
    ASSERT_EQ(m.FacetCount(), 4);
    EXPECT_EQ(m.Fields().pointsPerCurve, 9.0);  // a polygon leaves the field alone
    const Pt3D edgeNormals[4] = {{0, -1, 0}, {1, 0, 0}, {0, -1, 0}, {1, 0, 0}};
    for (int f = 0; f < 4; ++f) {
        const Ix ix = Indices(m, f);
        EXPECT_EQ(ix[3], f + 5);
        for (int c = 4; c < 8; ++c)
            EXPECT_EQ(ix[c], f);
        EXPECT_EQ(NormalAt(m, ix[4]), edgeNormals[f]) << f;
    }
}

TEST_F(MeshGenerators, ThreeCurvesOfTwentyFivePoints) {
    auto* mesh = Add(new MeshClass());
    mesh->SetSubType(MESH_FROM_CURVES);
    mesh->Fields().pointsPerCurve = 25;
    for (int k = 0; k < 3; ++k)
        link_Add(Add(NewLine(Pt3D(0, k, 0), Pt3D(24, k, 0))), mesh, LINK_CMESH, 0, LINK_STATE_NORMAL);
    mesh->Update();
    EXPECT_EQ(mesh->VertexCount(), 75);
    EXPECT_EQ(mesh->FacetCount(), 48);
    EXPECT_EQ(mesh->Fields().samplingKind, MESH_SAMPLE_ARC_LENGTH);
    // Rows follow the links' order; the facet of rows 1, 2 and columns 3, 4 is the 27th.
    EXPECT_EQ(VertexAt(*mesh, 25 + 3), Pt3D(3, 1, 0));
    EXPECT_EQ(Indices(*mesh, 1 * 24 + 3), (Ix{28, 53, 54, 29, 28, 53, 54, 29}));
    // Across the curves (+y) cross the tangent (+x): the normals face -z.
    EXPECT_EQ(NormalAt(*mesh, 0), Pt3D(0, 0, -1));
    EXPECT_EQ(NormalAt(*mesh, 74), Pt3D(0, 0, -1));

    // The reversed byte negates the normals and keeps the winding.
    const std::vector<MeshFacet> facets = mesh->Facets();
    mesh->Fields().reversed = 1;
    mesh->Update();
    EXPECT_EQ(NormalAt(*mesh, 30), Pt3D(0, 0, 1));
    for (int f = 0; f < mesh->FacetCount(); ++f)
        EXPECT_EQ(Indices(*mesh, f)[0], facets[static_cast<std::size_t>(f)].point0);
}

TEST_F(MeshGenerators, ARowThatIsOnePointMakesTriangles) {
    auto* mesh = Add(new MeshClass());
    mesh->SetSubType(MESH_FROM_CURVES);
    mesh->Fields().pointsPerCurve = 4;
    link_Add(Add(new PointClass(Pt3D(1, 1, 1))), mesh, LINK_CMESH, 0, LINK_STATE_NORMAL);
    link_Add(Add(NewLine(Pt3D(0, 0, 0), Pt3D(3, 0, 0))), mesh, LINK_CMESH, 0, LINK_STATE_NORMAL);
    mesh->Update();
    ASSERT_EQ(mesh->FacetCount(), 3);
    for (int f = 0; f < 3; ++f)
        EXPECT_EQ(Indices(*mesh, f)[3], -1) << f;
}

TEST_F(MeshGenerators, SamplerPositions) {
    const Pt3D ends[2] = {{0, 0, 0}, {8, 0, 0}};
    LineClass line(&ends[0], &ends[1]);
    const double L = 8, q = std::numbers::pi / 8;
    struct Case {
        const char* name;
        int16_t (*sample)(Pt3D*, Pt3D*, int32_t, CurveClass&);
        std::vector<double> x;
    };
    const Case cases[] = {
        {"by parameter", mesh_SampleByParameter, {0, 2, 4, 6, 8}},
        {"by arc length", mesh_SampleByArcLength, {0, 2, 4, 6, 8}},
        {"dense at start",
         mesh_SampleDenseAtStart,
         {0, L * (1 - std::cos(q)), L * (1 - std::cos(2 * q)), L * (1 - std::cos(3 * q)), L}},
        {"dense at end",
         mesh_SampleDenseAtEnd,
         {0, L * std::sin(q), L * std::sin(2 * q), L * std::sin(3 * q), L}},
        {"dense at both ends",
         mesh_SampleDenseAtEnds,
         {0, L * (0.5 - 0.5 * std::cos(2 * q)), L / 2, L * (0.5 + 0.5 * std::cos(2 * q)), L}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pt3D p[5], t[5];
        ASSERT_EQ(c.sample(p, t, 5, line), 1);
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(p[i].x, c.x[static_cast<std::size_t>(i)], 1e-9) << i;
        // Fewer than two points would divide by zero: nothing is sampled.
        Pt3D one(7, 7, 7), tangent;
        EXPECT_EQ(c.sample(&one, &tangent, 1, line), 0);
        EXPECT_EQ(one, Pt3D(7, 7, 7));
    }
    Pt3D p[3], t[3];
    mesh_SampleDenseAtEnds(p, t, 3, line);
    EXPECT_DOUBLE_EQ(p[1].x, L / 2);
}

TEST_F(MeshGenerators, WhatCannotBeRebuiltKeepsTheArrays) {
    const Pt3D square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    struct Case {
        const char* name;
        uint8_t subType;
        double pointsPerCurve;
        int curves;        // LINK_CMESH lines
        bool otherParent;  // a LINK_EXTRUDE_MESH parent that is neither curve nor polygon
    };
    const Case cases[] = {
        {"a single curve", MESH_FROM_CURVES, 10, 1, false},
        {"one point per curve", MESH_FROM_CURVES, 1, 3, false},
        {"points per curve beyond any row", MESH_FROM_CURVES, 1e300, 2, false},
        {"no curves", MESH_FROM_CURVES, 10, 0, false},
        {"the old kind that samples nothing", MESH_CURVES_OLD, 10, 3, false},
        {"an extrusion of neither curve nor polygon", MESH_EXTRUDED, 5, 0, true},
        {"an extrusion without parent", MESH_EXTRUDED, 5, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* mesh = Add(new MeshClass());
        mesh->AddFacet(4, square, 0);
        mesh->SetSubType(c.subType);
        mesh->Fields().pointsPerCurve = c.pointsPerCurve;
        for (int k = 0; k < c.curves; ++k)
            link_Add(Add(NewLine(Pt3D(0, k, 0), Pt3D(5, k, 0))), mesh, LINK_CMESH, 0, LINK_STATE_NORMAL);
        if (c.otherParent) {
            mesh->Fields().extrusion = Pt3D(0, 0, 1);
            link_Add(Add(new ShownEntity(ENT_GROUP)), mesh, LINK_EXTRUDE_MESH, 0, LINK_STATE_NORMAL);
        }
        const std::vector<unsigned char> before = mesh->MakeSnapshot();
        EXPECT_EQ(mesh->Update(), 1);
        EXPECT_EQ(mesh->MakeSnapshot(), before);
    }
}

}  // namespace
}  // namespace torvex::test
