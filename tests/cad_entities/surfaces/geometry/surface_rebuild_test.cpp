// The surface rebuild on real kernel surfaces: a four-sided trimmed patch as one
// net close to its source with one deviation message, an untrimmed patch as an
// isoline net, and surfaces that cannot be rebuilt refused with one message and
// no new surface; the curve tests the edge sorting relies on.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "modeling/acis/queries/body_query.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/base/mem.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/surfaces/geometry/surface_rebuild.h"
#include "modeling/cad_entities/surfaces/geometry/trim_iges.h"
#include "tests/cad_entities/surfaces/geometry/local_fixture.h"

namespace torvex::test {
namespace {

double Dome(double x, double y) {
    return 0.02 * (x * (10 - x) + y * (10 - y));
}

// A gently domed bicubic patch over [0, 10]^2.
std::unique_ptr<ASurfClass> DomePatch() {
    return LocalPatch(3, 3, 5, 5, 10.0, 10.0, Dome);
}

// A twisted bilinear patch over [0, 10]^2: its lines of constant parameter are
// straight, so chords between its points are its own boundary curves.
double Twist(double x, double y) {
    return 0.04 * (x - 5) * (y - 5);
}

// The patch trimmed by loops given in its parameter square, through the round trip.
std::unique_ptr<EntData> Trimmed(const std::vector<std::vector<Pt3D>>& polygons, bool withCircle = false) {
    auto source = LocalPatch(1, 1, 2, 2, 10.0, 10.0, Twist);
    TrimData record;
    TrimData::Clear(&record);
    EXPECT_EQ(GEI_GetFaceSplineData(source.get(), &record), 1);
    std::vector<std::unique_ptr<EntData>> owned;
    kelList param, model;
    auto onPatch = [&](const Pt3D& uv) {
        // The patch's parameters run over [0, 1] as x and y run over [0, 10].
        Pt3D closest;
        double u = 0, v = 0;
        int32_t face = -1;
        Pt3D p(10 * uv.x, 10 * uv.y, Twist(10 * uv.x, 10 * uv.y));
        GEI_ClosestPoint(source.get(), p, &closest, &u, &v, &face);
        return closest;
    };
    for (const auto& polygon : polygons)
        for (size_t i = 0; i < polygon.size(); ++i) {
            const Pt3D& a = polygon[i];
            const Pt3D& b = polygon[(i + 1) % polygon.size()];
            owned.emplace_back(new LineClass(&a, &b));
            param.Add(owned.back().get());
            // Model-space sides: the chord between the surface points lies on the
            // twisted patch.
            const Pt3D pa = onPatch(a), pb = onPatch(b);
            owned.emplace_back(new LineClass(&pa, &pb));
            model.Add(owned.back().get());
        }
    if (withCircle) {
        owned.emplace_back(new CircleClass(Pt3D(0.5, 0.5, 0), 0.1));
        param.Add(owned.back().get());
        owned.emplace_back(new CircleClass(onPatch(Pt3D(0.5, 0.5, 0)), 1.0));
        model.Add(owned.back().get());
    }
    EntData* made = nullptr;
    EXPECT_EQ(TRIMIGES_MakeTrimmedSurface(&record, &param, &model, &made, 1), 1);
    TrimData::Free(&record);
    return std::unique_ptr<EntData>(made);
}

using SurfaceRebuild = LocalModel;

TEST_F(SurfaceRebuild, AFourSidedTrimmedPatchBecomesOneCloseNet) {
    auto source = Trimmed({{{0.2, 0.2, 0}, {0.8, 0.2, 0}, {0.8, 0.8, 0}, {0.2, 0.8, 0}}});
    ASSERT_NE(source, nullptr);
    EntData* made = nullptr;
    SURF_Rebuild(source.get(), &made);
    std::unique_ptr<EntData> owned(made);
    ASSERT_NE(made, nullptr);
    double deviation = -1.0;
    ASSERT_TRUE(SURF_MaxDeviation(source.get(), made, &deviation));
    EXPECT_LE(deviation, SURF_REBUILD_NET_GOOD);
    ASSERT_EQ(messages_.boxes.size(), 1u) << ::testing::PrintToString(messages_.boxes);
    EXPECT_EQ(messages_.boxes[0].rfind(IString_Text(SURF_TEXT_REBUILD_TITLE) + ": ", 0), 0u);
    EXPECT_NE(messages_.boxes[0].find(IString_Text(SURF_TEXT_NET_DEVIATION)), std::string::npos);
    EXPECT_EQ(ModelCount(), 0);
}

TEST_F(SurfaceRebuild, AnUntrimmedPatchIsRebuiltFromItsIsolines) {
    auto source = DomePatch();
    EntData* made = nullptr;
    SURF_Rebuild(source.get(), &made);
    std::unique_ptr<EntData> owned(made);
    ASSERT_NE(made, nullptr);
    double deviation = -1.0;
    ASSERT_TRUE(SURF_MaxDeviation(source.get(), made, &deviation));
    EXPECT_LE(deviation, 0.01);
    ASSERT_EQ(messages_.boxes.size(), 1u);
    EXPECT_EQ(messages_.boxes[0].rfind(IString_Text(SURF_TEXT_ISO_TITLE) + ": ", 0), 0u);
    // The number shown is the deviation of the body kept.
    const std::string& box = messages_.boxes[0];
    const double shown = std::stod(box.substr(box.rfind(' ') + 1));
    EXPECT_NEAR(shown, deviation, 1e-5);
}

TEST_F(SurfaceRebuild, TwoLoopsAreRefusedWithOneMessage) {
    auto source = Trimmed({{{0.1, 0.1, 0}, {0.9, 0.1, 0}, {0.9, 0.9, 0}, {0.1, 0.9, 0}}}, true);
    ASSERT_NE(source, nullptr);
    EntData* made = reinterpret_cast<EntData*>(this);
    SURF_Rebuild(source.get(), &made);
    EXPECT_EQ(made, nullptr);
    ASSERT_EQ(messages_.boxes.size(), 1u);
    EXPECT_NE(messages_.boxes[0].find(IString_Text(SURF_TEXT_REBUILD_FAILED)), std::string::npos);
    EXPECT_EQ(ModelCount(), 0);
}

TEST_F(SurfaceRebuild, AThreeSidedPatchWithAStraightMiddleSideIsSkinned) {
    // On the twisted patch the sides along constant parameters are straight.
    auto source = Trimmed({{{0.2, 0.2, 0}, {0.8, 0.2, 0}, {0.8, 0.8, 0}}});
    ASSERT_NE(source, nullptr);
    auto* surface = dynamic_cast<ASurfClass*>(source.get());
    int16_t rebuildCase = SURF_REBUILD_NONE;
    SurfFamily a, b;
    ASSERT_TRUE(SURF_RebuildSortEdges(surface, &rebuildCase, &a, &b));
    EXPECT_EQ(a.size(), 3u);
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(rebuildCase, SURF_REBUILD_SKIN);
    EntData* made = nullptr;
    SURF_Rebuild(source.get(), &made);
    std::unique_ptr<EntData> owned(made);
    ASSERT_NE(made, nullptr);
    // A skin reports no deviation.
    EXPECT_TRUE(messages_.boxes.empty()) << ::testing::PrintToString(messages_.boxes);
    double deviation = -1.0;
    ASSERT_TRUE(SURF_MaxDeviation(source.get(), made, &deviation));
    EXPECT_LT(deviation, 0.5);
}

TEST(SurfaceRebuildCurves, StraightAndClearTests) {
    const Pt3D a(0, 0, 0), b(4, 0, 0), c(4, 3, 0), d(2, 0.0005, 0);
    LineClass ab(&a, &b), bc(&b, &c), ad(&a, &d);
    CircleClass arc(Pt3D(0, 0, 0), 2.0);
    EXPECT_TRUE(SURF_CurveIsStraight(&ab));
    EXPECT_FALSE(SURF_CurveIsStraight(&arc));
    // bc starts on ab: not clear of it; a line 3 above ab is.
    EXPECT_FALSE(SURF_CurveClearOf(&ab, &bc));
    const Pt3D e(0, 3, 0), f(4, 3, 0);
    LineClass ef(&e, &f);
    EXPECT_TRUE(SURF_CurveClearOf(&ab, &ef));
    EXPECT_FALSE(SURF_CurveClearOf(&ab, &ad));
}

}  // namespace
}  // namespace torvex::test
