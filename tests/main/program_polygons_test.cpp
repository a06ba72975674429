// Polygons under the program's wiring: the pen and fill menus' questions
// answered by the polygon itself (fill colour, fill pattern, the default
// pattern of new polygons), the redraw's display bytes, the snap points of
// the outline as drawn (a polygon of 74 vertices snaps, one of 75 does not),
// the curve utilities' outline points and the importers' free polygons.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "modeling/cad_entities/curveutils/curveutils_services.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entapi/entapi_makers.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/display/redraw/redraw_services.h"
#include "modeling/penui/penui_services.h"
#include "modeling/snap/scdata.h"
#include "modeling/snap/snap_cache.h"
#include "tests/main/program_doc_fixture.h"

namespace torvex::test {
namespace {

// The points of a snap cache's groups of a kind.
std::vector<Pt3D> SnapPoints(const EntData& entity, SnapKind kind) {
    std::vector<Pt3D> out;
    const SnapCacheBlock* cache = snap_CacheOf(entity);
    if (cache == nullptr)
        return out;
    const auto& e = cache->entries;
    for (size_t i = 0; i < e.size();) {
        const auto n = static_cast<size_t>(e[i].x);
        if (static_cast<SnapKind>(e[i].y) == kind)
            out.insert(out.end(), e.begin() + static_cast<long>(i) + 1,
                       e.begin() + static_cast<long>(i + 1 + n));
        i += n + 1;
    }
    return out;
}

std::unique_ptr<PolyClass> Rectangle() {
    auto p = std::make_unique<PolyClass>();
    p->SetSubType(POLY_RECT_CORNERS);
    p->SetPtsArray({Pt3D(0, 0, 0), Pt3D(4, 2, 0)});
    p->Update();
    return p;
}

class ProgramPolygons : public ProgramDocFixture {};

TEST_F(ProgramPolygons, ThePenAndFillMenusReadAndSetAPolygonsFill) {
    PenUiServices& s = penui_Services();
    std::unique_ptr<PolyClass> p = Rectangle();
    Color8 colour;
    uint8_t pattern = 99;
    ASSERT_TRUE(s.PolygonFill(*p, &colour, &pattern));
    EXPECT_EQ(pattern, 0);
    s.SetPolygonFillColor(*p, Color8(0, 128, 255));
    s.SetPolygonFillPattern(*p, 3);
    ASSERT_TRUE(s.PolygonFill(*p, &colour, &pattern));
    EXPECT_EQ(colour, Color8(0, 128, 255));
    EXPECT_EQ(pattern, 3);
    EntData line;
    line.SetType(ENT_LINE);
    EXPECT_FALSE(s.PolygonFill(line, &colour, &pattern));
    // The default pattern: new polygons are filled with it while it is not 0.
    s.SetDefaultFillPattern(5);
    EXPECT_EQ(s.DefaultFillPattern(), 5);
    EXPECT_EQ(PolyClass().Block().fillPattern, 5);
    s.SetDefaultFillPattern(0);
    EXPECT_EQ(PolyClass().Block().fillPattern, 0);
}

TEST_F(ProgramPolygons, TheRedrawDrawsFilledPolygonsInTheSecondPass) {
    std::unique_ptr<PolyClass> p = Rectangle();
    uint8_t first = 9, second = 9;
    redraw_Services().PolygonDisplayBytes(*p, &first, &second);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    p->Block().fillPattern = 3;
    redraw_Services().PolygonDisplayBytes(*p, &first, &second);
    EXPECT_EQ(second, 3);
}

TEST_F(ProgramPolygons, APolygonSnapsToTheVerticesOfItsOutline) {
    std::unique_ptr<PolyClass> p = Rectangle();
    SCData::RebuildSnapCache(p.get());
    std::vector<Pt3D> ends = SnapPoints(*p, SNAP_ENDPOINT);
    // The four corners as drawn, then the two def points.
    ASSERT_EQ(ends.size(), 6u);
    EXPECT_EQ(ends[2], Pt3D(4, 2, 0));
    EXPECT_EQ(ends[3], Pt3D(0, 2, 0));
    EXPECT_EQ(SnapPoints(*p, SNAP_MIDPOINT).size(), 3u);
    // A free polygon of 74 vertices snaps to them; one of 75 offers nothing.
    for (int n : {74, 75}) {
        SCOPED_TRACE(n);
        std::vector<Pt3D> points;
        for (int i = 0; i <= n; ++i) {
            const double a = 2 * M_PI * (i % n) / n;
            points.emplace_back(std::cos(a), std::sin(a), 0);
        }
        PolyClass free;
        free.SetSubType(POLY_FREE);
        free.SetPtsArray(std::move(points));
        free.Update();
        SCData::RebuildSnapCache(&free);
        EXPECT_EQ(SnapPoints(free, SNAP_ENDPOINT).size(), n == 74 ? 74u : 0u);
    }
}

TEST_F(ProgramPolygons, TheCurveUtilitiesAndTheImportersReachPolygons) {
    std::unique_ptr<PolyClass> p = Rectangle();
    std::vector<Pt3D> points;
    ASSERT_TRUE(curveutil_Services().poly_GetPoints(p.get(), &points));
    EXPECT_EQ(points.size(), 5u);
    std::unique_ptr<EntData> made(entapi_Makers().MakePolygon());
    ASSERT_NE(poly_Of(made.get()), nullptr);
    EXPECT_EQ(made->IsSubType(), POLY_FREE);
    EXPECT_EQ(poly_Of(made.get())->Block().outline, 1);
    // The importers' polygon of points: a free polygon through them, its outline built.
    const Pt3D corners[4] = {{0, 0, 0}, {3, 0, 0}, {3, 2, 0}, {0, 0, 0}};
    EntData* out = nullptr;
    ASSERT_EQ(entapi_CreatePolygon(nullptr, corners, 4, &out), 0);
    std::unique_ptr<EntData> imported(out);
    ASSERT_NE(poly_Of(imported.get()), nullptr);
    EXPECT_EQ(imported->NumDefPts(), 4);
    EXPECT_EQ(imported->NumDPoints(), 4);
}

}  // namespace
}  // namespace torvex::test
