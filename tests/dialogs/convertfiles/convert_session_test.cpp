// File > Batch Convert in the running program (under xvfb-run), played as a
// journal through the real getter and file helper. The drawing window of the
// conversion is gone, frame and all, by the time the count is said. The native
// document written is read back by our reader:
//   - a DXF drawing of two lines and an arc on two layers keeps its three
//     entities and their layers;
//   - a block and a torus written by the SAT filter come back as two bodies
//     of the same volumes and extents within 1e-6.
#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/link.h"
#include "modeling/base/filespecs.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/files/filters/satfilter.h"
#include "tests/dialogs/convertfiles/convert_session.h"
#include "tests/platform/dwg/dxf_fixture.h"

namespace torvex::test {
namespace {

// A body's volume and extents.
struct BodyFigures {
    double volume = -1;
    Pt3D min, max;
};

BodyFigures Figures(EntData* entity) {
    BodyFigures f;
    GEI_BodyVolume(GEI_GetBody(entity), &f.volume);
    GEI_GetBodyExtents(entity, 0, &f.min, &f.max);
    return f;
}

TEST_F(BatchConvertSession, ADxfDrawingBecomesANativeDocumentWithItsEntitiesAndLayers) {
    DxfGroups drawing = {{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"},   {2, "LAYER"},   {0, "LAYER"},
                         {2, "Walls"},   {62, "1"},     {0, "LAYER"},   {2, "Doors"},   {62, "3"},
                         {0, "ENDTAB"},  {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}};
    DxfAppend(drawing, DxfLine("10", "Walls", 0, 0, 4, 0));
    DxfAppend(drawing, DxfLine("11", "Walls", 4, 0, 4, 3));
    DxfAppend(drawing, {{0, "ARC"},
                        {5, "12"},
                        {8, "Doors"},
                        {10, "1"},
                        {20, "0"},
                        {30, "0"},
                        {40, "1"},
                        {50, "0"},
                        {51, "90"},
                        {0, "ENDSEC"},
                        {0, "EOF"}});
    const std::string source = dir_.file("plan.dxf");
    std::ofstream(source, std::ios::binary) << DxfAscii(drawing);
    const std::string target = dir_.file("plan.tx");
    const int16_t windows = DrawingWindows();
    const int frames = SubWindowFrames();

    Convert("*.DXF", "*.TX", source, target);
    EXPECT_EQ(g_messages, std::vector<std::string>{"1 file converted"});
    EXPECT_EQ(DrawingWindows(), windows) << "the drawing of the conversion was closed";
    EXPECT_EQ(g_framesAtMessage, std::vector<int>{frames})
        << "its frame was deleted before the count was said";

    std::multiset<int32_t> kinds;
    std::set<std::string> layers;
    for (const EntityRow& row : session_ReadDocument(target)) {
        kinds.insert(row.type);
        layers.insert(row.layer);
    }
    EXPECT_EQ(kinds.count(ENT_LINE), 2u);
    EXPECT_EQ(kinds.size(), 3u) << "two lines and the arc";
    EXPECT_TRUE(layers.count("Walls") == 1 && layers.count("Doors") == 1);
}

TEST_F(BatchConvertSession, SatBodiesBecomeANativeDocumentOfTheSameBodies) {
    auto* block = new BlockClass(Pt3D(1, 2, 0), 4, 3, 2);
    auto* torus = new TorusClass(Pt3D(10, 0, 0), 2, 0.5);
    std::vector<BodyFigures> written;
    for (SolidClass* solid : {static_cast<SolidClass*>(block), static_cast<SolidClass*>(torus)}) {
        ASSERT_EQ(solid->Update(), 1);
        ASSERT_TRUE(ModelList->Append(solid));
        written.push_back(Figures(solid));
    }
    const std::string source = dir_.file("parts.sat");
    {
        kelSATFilterC sat(nullptr, nullptr, "*.SAT");
        FileSpec spec;
        spec.SetPath(source);
        ASSERT_EQ(sat.Export(spec), 1);
    }
    const std::string target = dir_.file("parts.tx");

    Convert("*.SAT", "*.TX", source, target);
    EXPECT_EQ(g_messages, std::vector<std::string>{"1 file converted"});

    std::vector<BodyFigures> read;
    ASSERT_TRUE(session_VisitDocument(target, [&](const std::vector<EntData*>& entities) {
        for (EntData* entity : entities)
            if (GEI_GetBody(entity).IsBody())
                read.push_back(Figures(entity));
    }));
    ASSERT_EQ(read.size(), 2u) << "a block and a torus";
    std::sort(read.begin(), read.end(),
              [](const BodyFigures& a, const BodyFigures& b) { return a.min.x < b.min.x; });
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(read[i].volume, written[i].volume, 1e-6 * written[i].volume) << "body " << i;
        EXPECT_LT(Pt3D_Distance(read[i].min, written[i].min), 1e-6) << "body " << i;
        EXPECT_LT(Pt3D_Distance(read[i].max, written[i].max), 1e-6) << "body " << i;
    }
}

}  // namespace
}  // namespace torvex::test
