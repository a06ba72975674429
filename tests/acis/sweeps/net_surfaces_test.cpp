// Net surfaces, lofts, branched and multi-guide skins and plane disks called with
// parent lists as a surface's regeneration passes them: every result a valid,
// single-sided sheet given to the surface; every refusal one message (or none where
// the call is silent) with the surface's old body kept.
#include "modeling/acis/sweeps/net_surfaces.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomLProp_SLProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/surfaces/cover.h"
#include "modeling/acis/sweeps/skinned_surfaces.h"
#include "modeling/cad_entities/curves/circle.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/mesh/faceting.h"
#include "platform/kernel/sweeps/skins.h"
#include "platform/kernel/sweeps/surface_build.h"
#include "tests/acis/acis_feature_fakes.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;

using Curves = std::vector<std::unique_ptr<EntData>>;

std::unique_ptr<EntData> Line(const Pt3D& a, const Pt3D& b) {
    return Polyline({a, b});
}
std::unique_ptr<EntData> Arc(const Pt3D& a, const Pt3D& mid, const Pt3D& b, const Pt3D& normal) {
    return std::make_unique<CircleClass>(CIRCLE_ARC_THREE_POINTS_2, mid, Pt3D(), a, b, normal);
}

void FillList(kelList* list, const Curves& curves) {
    for (const auto& c : curves)
        list->Add(c.get());
}

TopoDS_Face FirstFace(const tvk::Body& body) {
    TopExp_Explorer ex(tvk::shapeOf(body), TopAbs_FACE);
    return ex.More() ? TopoDS::Face(ex.Current()) : TopoDS_Face();
}

// The largest distance from points along the curve entity's wire to the sheet's first
// face surface.
double Deviation(EntData* curve, const tvk::Body& sheet) {
    tvk::BodyPtr wire;
    if (!GEI_MakeCurveWire(curve, &wire) || !wire)
        return 1e9;
    const Handle(Geom_Surface) s = BRep_Tool::Surface(FirstFace(sheet));
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    s->Bounds(u0, u1, v0, v1);
    GeomAPI_ProjectPointOnSurf proj;
    proj.Init(s, u0, u1, v0, v1);
    double worst = 0.0;
    for (int e = 0; e < wire->edgeCount(); ++e) {
        std::vector<tvk::Point3> pts;
        if (!tvk::sampleEdge(*wire, e, 12, pts))
            return 1e9;
        for (const tvk::Point3& p : pts) {
            proj.Perform(gp_Pnt(p.x, p.y, p.z));
            worst = std::max(worst, proj.NbPoints() > 0 ? proj.LowerDistance() : 1e9);
        }
    }
    return worst;
}

// A valid sheet flagged single-sided on every face.
void ExpectSingleSidedSheet(const EntData* surface) {
    const tvk::BodyPtr body = BodyOf(surface);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->kind(), tvk::BodyKind::sheet);
    EXPECT_TRUE(ValidBody(surface));
    ASSERT_EQ(body->attributes().faces.size(), static_cast<size_t>(body->faceCount()));
    for (const auto& f : body->attributes().faces)
        EXPECT_NE(f.flags & GEI_FACE_SINGLE_SIDED, 0u);
}

// A 3 x 3 net over the square of side 10: the first family along x at y = 0, 5, 10,
// the second along y at x = 0, 5, 10; `arcs` bends the middle curves up through (5, 5, 3).
struct NetCurves {
    Curves first, second;
};
NetCurves ThreeByThree(bool arcs, double lift = 0.0) {
    NetCurves n;
    for (double y : {0.0, 5.0, 10.0}) {
        if (arcs && y == 5.0)
            n.first.push_back(Arc({0, 5, 0}, {5, 5, 3}, {10, 5, 0}, {0, 1, 0}));
        else
            n.first.push_back(Line({0, y, 0}, {10, y, 0}));
    }
    for (double x : {0.0, 5.0, 10.0}) {
        if (arcs && x == 5.0)
            n.second.push_back(Arc({5, 0, 0}, {5, 5, 3 + lift}, {5, 10, 0}, {1, 0, 0}));
        else
            n.second.push_back(Line({x, 0, lift}, {x, 10, lift}));
    }
    return n;
}

class NetsAndLofts : public FeatureBuilderTest {
  protected:
    // The surface starts with a body of its own, which a refusal must leave.
    void SetUp() override {
        FeatureBuilderTest::SetUp();
        acis_RegisterAnalyticCurves();
        GiveBody(&surface_, tvk::makeBlock(tvk::Frame{}, 1, 1, 1).body);
        old_ = BodyOf(&surface_);
    }
    void TearDown() override {
        acis_UnregisterAnalyticCurves();
        FeatureBuilderTest::TearDown();
    }
    void ExpectRefusedKeepingBody(size_t messages) {
        EXPECT_EQ(BodyOf(&surface_), old_);
        EXPECT_EQ(services_.boxes.size(), messages);
    }
    FakeSurfaceEntity surface_;
    tvk::BodyPtr old_;
    GEI_SurfaceBuild fields_;
};

TEST_F(NetsAndLofts, ANetOfCurvesPassesThroughAllSix) {
    for (bool arcs : {false, true}) {
        SCOPED_TRACE(arcs ? "arcs in the middle" : "lines");
        NetCurves n = ThreeByThree(arcs);
        kelList a, b;
        FillList(&a, n.first);
        FillList(&b, n.second);
        ASSERT_EQ(GEI_NetSurface(&a, &b, &surface_, fields_, 1), 1);
        ExpectSingleSidedSheet(&surface_);
        for (const Curves* family : {&n.first, &n.second})
            for (const auto& c : *family)
                EXPECT_LT(Deviation(c.get(), *BodyOf(&surface_)), 1e-6);
    }
    EXPECT_TRUE(services_.boxes.empty());
}

TEST_F(NetsAndLofts, ANetRefusesCurvesApartAndEmptyFamilies) {
    NetCurves apart = ThreeByThree(false, 1.0);
    kelList a, b, none;
    FillList(&a, apart.first);
    FillList(&b, apart.second);
    EXPECT_EQ(GEI_NetSurface(&a, &b, &surface_, fields_, 1), 0);
    ExpectRefusedKeepingBody(1);
    EXPECT_EQ(GEI_NetSurface(&a, &b, &surface_, fields_, 0), 0);
    ExpectRefusedKeepingBody(1);
    EXPECT_EQ(GEI_NetSurface(&none, &b, &surface_, fields_, 1), 0);
    ExpectRefusedKeepingBody(1);
}

TEST_F(NetsAndLofts, ASurfaceInAFamilyTakesTheNetFromSectionEdges) {
    // A sheet whose edge runs along the line x = 0 of the second family stands in for it.
    NetCurves n = ThreeByThree(false);
    FakeSurfaceEntity strip;
    GiveBody(&strip, tvk::extrudeWire(*tvk::geom::makeSegment({0, 0, 0}, {0, 10, 0}).body, {-3, 0, 0}).body);
    const tvk::BodyPtr sb = BodyOf(&strip);
    int along = -1;
    for (int e = 0; e < sb->edgeCount(); ++e) {
        std::vector<tvk::Point3> p;
        ASSERT_TRUE(tvk::sampleEdge(*sb, e, 2, p));
        if (std::abs(p.front().x) < 1e-9 && std::abs(p.back().x) < 1e-9)
            along = e;
    }
    ASSERT_GE(along, 0);
    kelList a, b;
    FillList(&a, n.first);
    Fill(&b, {&strip, n.second[1].get(), n.second[2].get()});
    struct Case {
        const char* name;
        double edgeId;
        int16_t made;
    };
    for (const Case& c : {Case{"the strip's edge", static_cast<double>(sb->edgeId(along)), 1},
                          Case{"an id the strip has not", 9999, 0}}) {
        SCOPED_TRACE(c.name);
        fields_.Param[2] = c.edgeId;
        EXPECT_EQ(GEI_NetSurface(&a, &b, &surface_, fields_, 1), c.made);
    }
    // The wire form would have made the second net of curves too: the section form
    // was taken, and it failed once, reported.
    EXPECT_EQ(services_.boxes.size(), 1u);
    EXPECT_TRUE(ValidBody(&surface_));
}

// The worst angle (degrees) between the sheet's normal and the radial direction of the
// circle of radius r about the z axis at height z.
double WorstAngle(const tvk::Body& sheet, double z, double r) {
    const Handle(Geom_Surface) s = BRep_Tool::Surface(FirstFace(sheet));
    double worst = 0.0;
    for (int k = 0; k < 16; ++k) {
        const double a = 2 * kPi * k / 16.0;
        GeomAPI_ProjectPointOnSurf proj(gp_Pnt(r * std::cos(a), r * std::sin(a), z), s);
        if (proj.NbPoints() == 0 || proj.LowerDistance() > 1e-5)
            return 90.0;
        double u = 0, v = 0;
        proj.LowerDistanceParameters(u, v);
        GeomLProp_SLProps props(s, u, v, 1, 1e-9);
        if (!props.IsNormalDefined())
            return 90.0;
        const double c = std::abs(props.Normal().Dot(gp_Dir(std::cos(a), std::sin(a), 0)));
        worst = std::max(worst, std::acos(std::min(1.0, c)) * 180.0 / kPi);
    }
    return worst;
}

// The id of the solid's circular edge at height z and of its cylindrical face.
void CylinderIds(const tvk::Body& body, double z, tvk::Id* edge, tvk::Id* face) {
    for (int e = 0; e < body.edgeCount(); ++e) {
        std::vector<tvk::Point3> p;
        if (tvk::sampleEdge(body, e, 3, p) && std::abs(p[1].z - z) < 1e-9 &&
            std::abs(p[1].x) + std::abs(p[1].y) > 0.1)
            *edge = body.edgeId(e);
    }
    for (int f = 0; f < body.faceCount(); ++f)
        if (BRepAdaptor_Surface(tvk::faceAt(body, f)).GetType() == GeomAbs_Cylinder)
            *face = body.faceId(f);
}

TEST_F(NetsAndLofts, ALoftBetweenCylinderEndsIsTangentToBoth) {
    FakeFeatureSolid lower, upper;
    GiveBody(&lower, tvk::makeCylinderCone({0, 0, 0}, {0, 0, 10}, 5, 5, 5, {1, 0, 0}).body);
    GiveBody(&upper, tvk::makeCylinderCone({0, 0, 20}, {0, 0, 30}, 3, 3, 3, {1, 0, 0}).body);
    tvk::Id e1 = -1, f1 = -1, e2 = -1, f2 = -1;
    CylinderIds(*BodyOf(&lower), 10, &e1, &f1);
    CylinderIds(*BodyOf(&upper), 20, &e2, &f2);
    ASSERT_TRUE(e1 > 0 && f1 > 0 && e2 > 0 && f2 > 0);
    fields_.Param[0] = fields_.Param[1] = 1.0;
    fields_.Param[2] = e1;
    fields_.Param[3] = e2;
    fields_.Param[4] = f1;
    fields_.Param[5] = f2;
    ASSERT_EQ(GEI_LoftTwoSections(&lower, &upper, &surface_, fields_), 1);
    ExpectSingleSidedSheet(&surface_);
    EXPECT_LT(WorstAngle(*BodyOf(&surface_), 10, 5), 0.5);
    EXPECT_LT(WorstAngle(*BodyOf(&surface_), 20, 3), 0.5);

    // The same through the list form; the ids rebuilt again keep the surface's ids.
    const std::vector<tvk::Id> ids = BodyOf(&surface_)->faceIds();
    kelList row;
    Fill(&row, {&lower, &upper});
    ASSERT_EQ(GEI_LoftSections(&row, &surface_, fields_), 1);
    EXPECT_EQ(BodyOf(&surface_)->faceIds(), ids);
    EXPECT_LT(WorstAngle(*BodyOf(&surface_), 10, 5), 0.5);
    EXPECT_TRUE(services_.boxes.empty());

    // A face id the solid has not: the two-section form finds no edge and is silent.
    fields_.Param[4] = 9999;
    const tvk::BodyPtr kept = BodyOf(&surface_);
    EXPECT_EQ(GEI_LoftTwoSections(&lower, &upper, &surface_, fields_), 0);
    EXPECT_EQ(BodyOf(&surface_), kept);
    EXPECT_TRUE(services_.boxes.empty());
}

TEST_F(NetsAndLofts, ALoftOfOneUsableSectionReportsErrorOne) {
    FakeFeatureSolid noBody;
    const auto circle = std::make_unique<CircleClass>(Pt3D(0, 0, 0), 2.0);
    kelList row;
    Fill(&row, {&noBody, circle.get(), &noBody});
    EXPECT_EQ(GEI_LoftSections(&row, &surface_, fields_), 0);
    ExpectRefusedKeepingBody(1);
}

TEST_F(NetsAndLofts, AnApexLoftMeetsItsPointAndLeavesOutMissingEdges) {
    FakeSurfaceEntity disk, other;
    CircleClass rim(Pt3D(0, 0, 0), 4.0);
    tvk::BodyPtr rimWire;
    ASSERT_EQ(GEI_MakeCurveWire(&rim, &rimWire), 1);
    GiveBody(&disk, tvk::geom::coverPlanarWire(*rimWire, {0, 0, 1}).body);
    GiveBody(&other, tvk::makeBlock(tvk::Frame{}, 1, 1, 1).body);
    fields_.IntParam2 = BodyOf(&disk)->edgeId(0);
    fields_.IntParam1 = 9999;  // the second boundary entity has no such edge: left out
    fields_.points = {Pt3D(0, 0, 6)};
    kelList boundary;
    Fill(&boundary, {&disk, &other});
    ASSERT_EQ(GEI_LoftToApex(&surface_, &boundary, fields_), 1);
    ExpectSingleSidedSheet(&surface_);
    const tvk::Box3 box = tvk::boundingBox(*BodyOf(&surface_));
    EXPECT_NEAR(box.max.z, 6.0, 1e-6);
    EXPECT_NEAR(box.max.x, 4.0, 1e-6);

    // No boundary edge at all: reported once, the body kept.
    const tvk::BodyPtr kept = BodyOf(&surface_);
    fields_.IntParam2 = 9999;
    EXPECT_EQ(GEI_LoftToApex(&surface_, &boundary, fields_), 0);
    EXPECT_EQ(BodyOf(&surface_), kept);
    EXPECT_EQ(services_.boxes.size(), 1u);
    // A boundary entity without a body to copy ends the loft silently.
    CircleClass loose(Pt3D(0, 0, 0), 1.0);
    kelList curves;
    Fill(&curves, {&loose});
    EXPECT_EQ(GEI_LoftToApex(&surface_, &curves, fields_), 0);
    EXPECT_EQ(services_.boxes.size(), 1u);
}

TEST_F(NetsAndLofts, ASkinAlongTwoGuidesPassesThroughThem) {
    // Two straight sections across two arched guides.
    Curves sections, guides;
    sections.push_back(Line({0, 0, 0}, {10, 0, 0}));
    sections.push_back(Line({0, 10, 0}, {10, 10, 0}));
    guides.push_back(Arc({0, 0, 0}, {0, 5, 3}, {0, 10, 0}, {1, 0, 0}));
    guides.push_back(Arc({10, 0, 0}, {10, 5, 3}, {10, 10, 0}, {1, 0, 0}));
    kelList s, g;
    FillList(&s, sections);
    FillList(&g, guides);
    ASSERT_EQ(GEI_SkinSections(&s, &g, &surface_, fields_, 1), 1);
    ExpectSingleSidedSheet(&surface_);
    for (const auto& guide : guides)
        EXPECT_LT(Deviation(guide.get(), *BodyOf(&surface_)), 1e-4);
    for (const auto& section : sections)
        EXPECT_LT(Deviation(section.get(), *BodyOf(&surface_)), 1e-4);
}

TEST_F(NetsAndLofts, BranchedSkins) {
    // A trunk from y = 0 to y = 5, and two branches on to y = 10 at z = 4 and z = -4.
    Curves curves;
    curves.push_back(Line({0, 0, 0}, {10, 0, 0}));
    curves.push_back(Line({0, 5, 0}, {10, 5, 0}));
    curves.push_back(Line({0, 10, 4}, {10, 10, 4}));
    curves.push_back(Line({0, 10, -4}, {10, 10, -4}));
    kelList list;
    FillList(&list, curves);
    struct Case {
        const char* name;
        int16_t sections, groups;
        double size1, size2;
        int16_t made;
        size_t messages;  // in all so far
    };
    const Case cases[] = {
        {"no sections", 0, 2, 1, 1, 0, 0},  {"201 sections", 201, 2, 1, 1, 0, 0},
        {"one group", 2, 1, 2, 0, 0, 1},    {"groups past the list", 2, 2, 1, 2, 0, 2},
        {"two branches", 2, 2, 1, 1, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fields_.ShortParam1 = c.sections;
        fields_.ShortParam2 = c.groups;
        fields_.Param[0] = c.size1;
        fields_.Param[1] = c.size2;
        EXPECT_EQ(GEI_SkinBranched(&list, &surface_, fields_), c.made);
        EXPECT_EQ(services_.boxes.size(), c.messages);
        if (c.made == 0)
            EXPECT_EQ(BodyOf(&surface_), old_);
    }
    EXPECT_EQ(BodyOf(&surface_)->faceCount(), 3);
    EXPECT_TRUE(ValidBody(&surface_));
}

TEST_F(NetsAndLofts, ThePlainSkinTurnsCornerMatchingOffForItsCallOnly) {
    GEI_SetCornerOptions(0);
    EXPECT_FALSE(tvk::skinCornerMatching());
    GEI_SetCornerOptions(1);
    EXPECT_TRUE(tvk::skinCornerMatching());
    // Two squares 3 apart, the second starting at another corner. Matched, the skin
    // runs straight between them (four 2 x 3 sides); taken as they start, it twists
    // and narrows between them. The plain section skin takes them as they start.
    const auto low = Outline({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
    const auto high = Outline({{1, -1, 3}, {1, 1, 3}, {-1, 1, 3}, {-1, -1, 3}});
    tvk::BodyPtr lw, hw;
    ASSERT_EQ(GEI_MakeCurveWire(low.get(), &lw), 1);
    ASSERT_EQ(GEI_MakeCurveWire(high.get(), &hw), 1);
    tvk::SkinOptions open;
    open.solid = false;
    const std::vector<tvk::BodyPtr> pair{lw, hw};
    auto areaOf = [](const tvk::OpResult& made) {
        double a = 0;
        return made.ok() && tvk::area(*made.body, a) ? a : -1.0;
    };
    EXPECT_NEAR(areaOf(tvk::skinWires(pair, open)), 24.0, 1e-6);
    double twisted = 0;
    {
        const tvk::SkinCornerScope off(false);
        twisted = areaOf(tvk::skinWires(pair, open));
    }
    EXPECT_GT(std::abs(twisted - 24.0), 1.0);
    EXPECT_TRUE(tvk::skinCornerMatching());
    kelList s;
    Fill(&s, {low.get(), high.get()});
    ASSERT_EQ(GEI_SkinSections(&s, nullptr, &surface_, fields_, 1), 1);
    double plain = 0;
    ASSERT_TRUE(tvk::area(*BodyOf(&surface_), plain));
    EXPECT_NEAR(plain, twisted, 1e-6);
    EXPECT_TRUE(tvk::skinCornerMatching());
    // A failing plain skin puts the matching back as well.
    tvk::setSkinFaultHook([](const tvk::SkinOptions&) { return true; });
    EXPECT_EQ(GEI_SkinSections(&s, nullptr, &surface_, fields_, 1), 0);
    tvk::setSkinFaultHook(nullptr);
    EXPECT_TRUE(tvk::skinCornerMatching());
    EXPECT_EQ(services_.boxes.size(), 1u);
}
// A plane surface of category 2 with a subtype of its choosing.
class FakePlane : public FakeBodyEntity, public KernelPlaneSurface {
  public:
    explicit FakePlane(uint8_t subtype) : FakeBodyEntity(ENT_SURF), subtype_(subtype) {}
    uint8_t SurfaceSubtype() const override { return subtype_; }
    bool SurfacePlane(Pt3D* point, Pt3D* normal) const override {
        *point = Pt3D(1, 2, 3);
        *normal = Pt3D(0, 0, 1);
        return true;
    }

  private:
    uint8_t subtype_;
};

TEST_F(NetsAndLofts, PlaneDisksOnlyForPlanes) {
    FakePlane plane(GEI_PLANE_SURFACE), other(73);
    const tvk::BodyPtr disk = GEI_MakePlaneDisk(&plane, 20.0);
    ASSERT_TRUE(disk);
    EXPECT_EQ(disk->faceCount(), 1);
    double area = 0;
    ASSERT_TRUE(tvk::area(*disk, area));
    EXPECT_NEAR(area, kPi * 400.0, 1e-6);
    const tvk::Box3 box = tvk::boundingBox(*disk);
    EXPECT_NEAR(box.min.z, 3.0, 1e-9);
    EXPECT_NEAR(box.max.x, 21.0, 1e-6);
    FakeFeatureSolid solid;
    const auto line = Line({0, 0, 0}, {1, 0, 0});
    for (EntData* e : {static_cast<EntData*>(&other), static_cast<EntData*>(&solid), line.get()})
        EXPECT_FALSE(GEI_MakePlaneDisk(e, 20.0));
    EXPECT_FALSE(GEI_MakePlaneDisk(&plane, 0.0));
    EXPECT_TRUE(services_.boxes.empty());
}

}  // namespace
}  // namespace torvex::test
