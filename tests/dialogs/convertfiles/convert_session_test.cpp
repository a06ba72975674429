// File > Batch Convert in the running program (under xvfb-run), played as a
// journal through the real getter: the menu row opens the "Convert" dialog,
// the two formats are chosen in its lists, Enter presses OK, and the real
// file helper answers the open and the save request in turn, or the source
// and the destination folder when the folder box is ticked. The drawing
// window of the conversion is gone, frame and all, by the time the count is
// said. The native document written is read back by our reader:
//   - a DXF drawing of two lines and an arc on two layers keeps its three
//     entities and their layers;
//   - a block and a torus written by the SAT filter in version 7.0 and in
//     16.0 come back as two bodies of the same volumes and extents within 1e-6;
//   - of a folder's a.stl, b.STL and c.old.stl only a.stl is converted, into
//     a destination folder the conversion creates, with its facets; of ten
//     STL files three damaged ones are each named and seven counted.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/link.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/iniutils.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/files/filters/satfilter.h"
#include "tests/dialogs/convertfiles/convert_session.h"
#include "tests/platform/dwg/dxf_fixture.h"

namespace torvex::test {
namespace {

namespace fs = std::filesystem;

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
    const std::string source = dir_.file("plan.dxf");
    std::ofstream(source, std::ios::binary) << DxfPlanOfTwoLayers();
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

// The index of a version in the SAT filter's version list.
int32_t SatVersionIndex(const std::string& text) {
    for (int32_t i = 0; i < SAT_VERSION_COUNT; ++i)
        if (sat_VersionText(i) == text)
            return i;
    return -1;
}

TEST_F(BatchConvertSession, SatBodiesOfEitherSaveVersionBecomeANativeDocumentOfTheSameBodies) {
    auto* block = new BlockClass(Pt3D(1, 2, 0), 4, 3, 2);
    auto* torus = new TorusClass(Pt3D(10, 0, 0), 2, 0.5);
    std::vector<BodyFigures> written;
    for (SolidClass* solid : {static_cast<SolidClass*>(block), static_cast<SolidClass*>(torus)}) {
        ASSERT_EQ(solid->Update(), 1);
        ASSERT_TRUE(ModelList->Append(solid));
        written.push_back(Figures(solid));
    }
    // The version and the number the SAT header starts with (the version times 100).
    for (const auto& [version, header] : {std::pair{"7.0", "700 "}, std::pair{"16.0", "1600 "}}) {
        SCOPED_TRACE(version);
        const std::string source = dir_.file(std::string("parts-") + version + ".sat");
        {
            // The version is the filter's stored choice in the dialogs' settings.
            kelSATFilterC sat(nullptr, nullptr, "*.SAT");
            const int32_t index = SatVersionIndex(version);
            ASSERT_GE(index, 0);
            IniFile(FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS), true)
                .WriteUINT32(sat.SectionName().c_str(), "FlavorExport", static_cast<uint32_t>(index));
            sat.LoadAllOptions();
            ASSERT_EQ(sat.FlavorExport, index);
            FileSpec spec;
            spec.SetPath(source);
            ASSERT_EQ(sat.Export(spec), 1);
        }
        std::string first;
        std::getline(std::ifstream(source), first);
        EXPECT_EQ(first.rfind(header, 0), 0u) << "SAT header " << first;
        const std::string target = dir_.file(std::string("parts-") + version + ".tx");

        g_messages.clear();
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
}

// An ASCII STL file of `facets` facets stacked along z.
void WriteStl(const std::string& path, int facets) {
    std::ofstream out(path, std::ios::binary);
    out << "solid part\n";
    for (int z = 0; z < facets; ++z)
        out << "facet normal 0 0 1\nouter loop\nvertex 0 0 " << z << "\nvertex 1 0 " << z << "\nvertex 0 1 "
            << z << "\nendloop\nendfacet\n";
    out << "endsolid part\n";
}

std::set<std::string> FolderNames(const std::string& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST_F(BatchConvertSession, AFolderConvertsOnlyItsFilesOfTheInputExtensionIntoACreatedFolder) {
    const std::string source = dir_.file("parts");
    fs::create_directories(source);
    WriteStl(source + "/a.stl", 3);
    WriteStl(source + "/b.STL", 1);
    WriteStl(source + "/c.old.stl", 1);
    const std::string target = dir_.file("parts") + "/converted";

    // The extension is taken in any case; what follows the first dot decides.
    Convert("*.STL", "*.TX", source, target, true);
    EXPECT_EQ(g_messages, std::vector<std::string>{"2 files converted"});
    EXPECT_EQ(FolderNames(target), (std::set<std::string>{"a.tx", "b.tx"}));
    int facets = 0;
    ASSERT_TRUE(session_VisitDocument(target + "/a.tx", [&](const std::vector<EntData*>& entities) {
        for (EntData* entity : entities)
            if (auto* mesh = dynamic_cast<MeshClass*>(entity))
                facets += mesh->FacetCount();
    }));
    EXPECT_EQ(facets, 3);
}

TEST_F(BatchConvertSession, DamagedFilesOfAFolderAreEachNamedAndTheRestCounted) {
    const std::string source = dir_.file("ten");
    fs::create_directories(source);
    std::vector<std::string> expected;
    for (int i = 0; i < 10; ++i) {
        const std::string name = "f" + std::to_string(i) + ".stl";
        if (i % 3 == 1) {
            std::ofstream(source + "/" + name, std::ios::binary) << "damaged";
            expected.push_back("This file could not be converted:\n" + name);
        } else {
            WriteStl(source + "/" + name, 2);
        }
    }
    expected.push_back("7 files converted");
    const std::string target = dir_.file("ten-out");

    Convert("*.STL", "*.TX", source, target, true);
    EXPECT_EQ(g_messages, expected) << "one message a damaged file, in name order, then the count";
    EXPECT_EQ(FolderNames(target).size(), 7u) << "no output for a damaged file";
}

}  // namespace
}  // namespace torvex::test
