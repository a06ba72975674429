// The Match Surface entry and the matched surface (subtype 62) on real kernel
// surfaces: two patches meeting with a crease, matched G1 and G2; the iteration
// limits; a bilinear surface raised to bicubic; an unknown edge refused before
// loading; the matched surface rebuilt after an edit of its reference.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "modeling/acis/queries/body_check.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/surfaces/spline_faces.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/nurbs_bridge.h"
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"
#include "modeling/cad_entities/surfaces/geometry/surface_match_entry.h"
#include "modeling/math/nurbs/bspl_eval.h"
#include "modeling/math/nurbs/surface_match.h"
#include "modeling/ports/message_port.h"
#include "tests/cad_entities/curves/freeform_fixture.h"
#include "tests/cad_entities/surfaces/geometry/surf_test_support.h"

namespace torvex::test {
namespace {

// A patch of degree p x p over x in [x0, x0 + 1], y in [0, 1]: z rises along y,
// bends by `bend` per row, or tilts by `slope` away from x0.
std::unique_ptr<ASurfClass> Patch(int p, int n, double x0, double slope, const std::vector<double>& bend,
                                  double rise = 0.15) {
    std::vector<double> k(static_cast<size_t>(p) + 1, 0.0);
    for (int i = 1; i < n - p; ++i)
        k.push_back(static_cast<double>(i) / (n - p));
    k.insert(k.end(), static_cast<size_t>(p) + 1, 1.0);
    std::vector<double> ku = k, kv = k;
    std::vector<Pt3D> points;
    std::vector<double> w;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double x = x0 + static_cast<double>(i) / (n - 1);
            const double y = static_cast<double>(j) / (n - 1);
            const double z = rise * y * y + (bend.empty() ? (x - x0) * slope : bend[i]);
            points.emplace_back(x, y, z);
            w.push_back(1.0);
        }
    auto s = std::make_unique<ASurfClass>();
    if (!GEI_MakeSplineFaceFromArrays(p, 0, n, static_cast<int32_t>(ku.size()), ku.data(), p, 0, n,
                                      static_cast<int32_t>(kv.size()), kv.data(), points.data(), w.data(),
                                      s.get(), 0))
        return nullptr;
    s->Tessellate(1, 0, 0);
    return s;
}

// The id of the edge curve of s whose middle lies at x.
int EdgeAtX(const ASurfClass& s, double x) {
    for (const auto& c : s.EdgeCurves()) {
        Pt3D m;
        c->Evaluate(1, 0.5, &m, nullptr);
        if (std::fabs(m.x - x) < 1e-6)
            return c->EdgeId();
    }
    return 0;
}

NurbsSurface Reduced(const EntData* e) {
    NurbsSurface s;
    EXPECT_EQ(Srf_LoadFromEntity(e, -1, s, nullptr, nullptr), 1);
    int a = 0, b = 0;
    Knots_StripEnds(s.uDegree, s.uCount, s.uKnotCount, s.uKnots, s.uMult, a);
    Knots_StripEnds(s.vDegree, s.vCount, s.vKnotCount, s.vKnots, s.vMult, b);
    return s;
}

// The smallest |cos| of the normals of o (at u = 0) and r (at u = 1) along the edge.
double WorstCosine(const NurbsSurface& o, const NurbsSurface& r) {
    double worst = 1.0;
    for (int k = 0; k <= 20; ++k) {
        double c = 1.0;
        Match_NormalCosine(2, r, SurfParam{1.0, k / 20.0}, o, SurfParam{0.0, k / 20.0}, c);
        worst = std::min(worst, std::fabs(c));
    }
    return worst;
}

const std::vector<double> kBend{0.15, 0.05, 0.0, 0.0};
const double kSlope = std::tan(10 * std::numbers::pi / 180);
const double kCos1 = std::cos(std::numbers::pi / 180);

class SurfaceMatchEntry : public FreeformFixture {
  protected:
    void SetUp() override {
        FreeformFixture::SetUp();
        surfgeom_InstallBuilders();
    }
    void TearDown() override {
        surfgeom_RemoveBuilders();
        FreeformFixture::TearDown();
    }
};

TEST_F(SurfaceMatchEntry, CreasedPatchesAreMatchedG1AndG2) {
    auto a = Patch(3, 4, -1, 0, kBend);
    auto b = Patch(3, 4, 0, kSlope, {});
    ASSERT_TRUE(a && b);
    const int edge = EdgeAtX(*b, 0.0);
    ASSERT_NE(edge, 0);
    const double start = WorstCosine(Reduced(b.get()), Reduced(a.get()));
    const auto before = Reduced(b.get()).points;
    for (int mode : {0, 1}) {
        ASurfClass* made = nullptr;
        ASSERT_EQ(Srf_MatchSurface(a.get(), b.get(), edge, mode, &made), 1) << mode;
        std::unique_ptr<ASurfClass> keep(made);
        EXPECT_EQ(made->IsSubType(), ASURF_FREE);
        const NurbsSurface o = Reduced(made);
        const double end = WorstCosine(o, Reduced(a.get()));
        EXPECT_GT(end, start) << mode;
        if (mode == 0) {
            EXPECT_GE(end, kCos1 - 1e-6);
        }
        EXPECT_EQ(GEI_CheckBody(made, nullptr, nullptr), 1) << mode;
    }
    EXPECT_EQ(Reduced(b.get()).points, before) << "the changed surface itself is untouched";
}

TEST_F(SurfaceMatchEntry, RefusalsLimitsAndRaising) {
    auto a = Patch(3, 4, -1, 0, kBend);
    auto b = Patch(3, 4, 0, kSlope, {});
    ASSERT_TRUE(a && b);
    ASurfClass* made = reinterpret_cast<ASurfClass*>(1);
    EXPECT_EQ(Srf_MatchSurface(a.get(), b.get(), 99999, 0, &made), 0) << "unknown edge";
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(Srf_MatchSurface(a.get(), b.get(), EdgeAtX(*b, 0.0), 2, &made), 0) << "unknown mode";
    {
        // B's far edge is not shared with A: refused with one message.
        Boxes boxes;
        EXPECT_EQ(Srf_MatchSurface(a.get(), b.get(), EdgeAtX(*b, 1.0), 0, &made), 0);
        EXPECT_EQ(made, nullptr);
        EXPECT_EQ(boxes.shown,
                  (std::vector<std::string>{"Match Surface: The edge is not shared by the two surfaces."}));
    }
    // The iteration limits.
    NurbsSurface s;
    s.uCount = 4;
    s.vCount = 6;
    EXPECT_EQ(Srf_MatchLimit(s), 30);
    s.uCount = 15;
    s.vCount = 10;
    EXPECT_EQ(Srf_MatchLimit(s), 70);
    // A bilinear surface is raised to bicubic before matching.
    // (Both without the rise along y, so that the straight edge is shared.)
    auto level = Patch(3, 4, -1, 0, kBend, 0.0);
    auto flat = Patch(1, 2, 0, kSlope, {}, 0.0);
    ASSERT_TRUE(level && flat);
    ASSERT_EQ(Srf_MatchSurface(level.get(), flat.get(), EdgeAtX(*flat, 0.0), 0, &made), 1);
    std::unique_ptr<ASurfClass> keep(made);
    const NurbsSurface raised = Reduced(made);
    EXPECT_EQ(raised.uDegree, 3);
    EXPECT_EQ(raised.vDegree, 3);
}

TEST_F(SurfaceMatchEntry, TheMatchedSurfaceFollowsItsReference) {
    auto a = Patch(3, 4, -1, 0, kBend);
    auto b = Patch(3, 4, 0, kSlope, {});
    ASSERT_TRUE(a && b);
    ASurfClass matched;
    matched.SetSubType(SURF_MATCHED);
    matched.fields.Param[0] = EdgeAtX(*b, 0.0);
    matched.fields.ShortParam1 = 0;
    link_Add(a.get(), &matched, LINK_SURFACE_MATCH, 0, 1);
    link_Add(b.get(), &matched, LINK_SURFACE_MATCH, 0, 2);
    ASSERT_EQ(matched.Update(), 1);
    ASSERT_TRUE(matched.body.body);
    EXPECT_GE(WorstCosine(Reduced(&matched), Reduced(a.get())), kCos1 - 1e-6);
    // The reference is bent the other way: the matched surface follows.
    auto bent = Patch(3, 4, -1, 0, {0.3, 0.1, 0.0, 0.0});
    ASSERT_TRUE(bent);
    GEI_CopyBodyTo(bent.get(), a.get(), false);
    a->Tessellate(1, 0, 0);
    ASSERT_EQ(matched.Update(), 1);
    EXPECT_GE(WorstCosine(Reduced(&matched), Reduced(a.get())), kCos1 - 1e-6);
    EXPECT_EQ(GEI_CheckBody(&matched, nullptr, nullptr), 1);
    link_RemoveAll(&matched, 0, 0);
}

}  // namespace
}  // namespace torvex::test
