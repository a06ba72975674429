// VRML files: the 1.0 and 2.0 layouts of a small scene compared with golden
// files, the 2.0 file read back by OpenCASCADE's own VRML reader, which
// entities and lights each version takes, the document unit for vertices and
// light locations whatever the locale, meshes whose facets index past their
// arrays left out, and a target that is never left empty or half written.

#include <clocale>
#include <cstdio>
#include <filesystem>

#include "modeling/acis/session/session.h"
#include "modeling/appstate/pen.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/display/light/light.h"
#include "modeling/files/vrml/vrml_filter.h"
#include "modeling/files/vrml/vrml_writer.h"
#include "tests/acis/array_mesh.h"
#include "tests/files/doc_test_support.h"
#include "tests/platform/kernel/io/outside_readers.h"

namespace torvex::test {
namespace {

constexpr uint8_t kSpot = 2, kPoint = 1;

// The drawing windows' background the 2.0 sky takes.
class SkyPrefs : public PrefsPort {
  public:
    // Dividing the channels by 255 gives the sky colour the tests expect: 51 becomes 0.200000, 102
    // becomes 0.400000 and 255 becomes 1.000000.
    Color8 GetBackgroundColor() const override { return Color8(51, 102, 255); }
};

// Resumes one character past each hit, so overlapping matches count too: "aa" is found twice in
// "aaa". It matches plain substrings, so a search text must not occur inside a longer keyword of
// the file.
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Swaps process-wide hooks for the length of one test: the facet source of mesh entities, the
// preferences port and the product name. What SetUp replaces, TearDown puts back or clears, so one
// test's settings do not reach the next. The helpers build entities straight into the fixture's
// document.
class VrmlFiles : public DocFixture {
  protected:
    void SetUp() override {
        DocFixture::SetUp();
        previousSource_ = Ent_SetFacetMeshSource(ENT_MESH, ArrayMeshSource);
        prefs_SetPort(&sky_);
        // Copied into the fixture's own string before the name is replaced. The name is printed in
        // the "created by" line of the file, so the byte comparisons need a fixed one.
        previousName_ = GEI_GetProductName();
        GEI_SetProductName("Torvex");
    }
    void TearDown() override {
        GEI_SetProductName(previousName_);
        prefs_SetPort(nullptr);
        TXT_SetDisplayPrefsProvider({});
        Ent_SetFacetMeshSource(ENT_MESH, previousSource_);
        DocFixture::TearDown();
    }
    // Returns the pointer with its own type so that callers can go on setting fields after the
    // entity is in the model. The shown flag is set here, so a caller that wants a hidden entity
    // must clear it afterwards.
    template <class Entity>
    Entity* Add(Entity* entity) {
        entity->Flags().layer = document->layers->GetCurrentIndex();
        entity->Flags().shown = 1;
        document->model->Append(entity);
        return entity;
    }
    // A unit cube of twelve triangles, each corner indexing its side's normal.
    ArrayMesh* AddBlock(const Color8& color) {
        auto* block = Add(new ArrayMesh());
        block->points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                         {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
        block->normals = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
        // Row n lists the corners of the side whose normal is normals[n], counter-clockwise seen
        // from outside. Side 0 starts 0, 3, 2: the edges (0,1,0) and (1,0,0) have the cross
        // product (0,0,-1), which is its normal. Reordering one table without the other would give
        // sides the wrong normals.
        const int32_t sides[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                     {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
        for (int32_t side = 0; side < 6; ++side) {
            const int32_t* c = sides[side];
            // Cuts the side along the diagonal from c[0] to c[2] and keeps the winding in both
            // halves: side 0 gives 0, 3, 2 and 2, 1, 0.
            for (const auto& corners : {std::array{c[0], c[1], c[2]}, std::array{c[2], c[3], c[0]}}) {
                block->Triangle(corners[0], corners[1], corners[2]);
                FacetRec& f = block->facets.back();
                f.normal0 = f.normal1 = f.normal2 = side;
            }
        }
        block->Pen().SetColor(color);
        return block;
    }
    // One four-cornered facet beside the block.
    ArrayMesh* AddQuad() {
        auto* quad = Add(new ArrayMesh());
        quad->points = {{2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {2, 1, 0}};
        quad->Quad(0, 1, 2, 3);
        // No normals are given to the quad here, so it uses what a new ArrayMesh starts with. The
        // tests below treat index 0 as valid and index 1 as past the end.
        quad->facets.back().normal3 = 0;
        quad->Pen().SetColor(Color8(0, 128, 255));
        return quad;
    }
    LightClass* AddLight(uint8_t kind, const Pt3D& at, bool shown) {
        auto* light = Add(new LightClass(kind, at, Pt3D(0, 0, -1), 0.5));
        light->Pen().SetColor(Color8(255, 255, 0));
        // Must follow Add, which sets the flag to 1 for whatever it is given.
        light->Flags().shown = shown ? 1 : 0;
        return light;
    }
    // The golden scene: a red block, a visible spot light, a hidden point
    // light and a quad.
    void AddScene() {
        AddBlock(Color8(255, 0, 0));
        AddLight(kSpot, Pt3D(0.5, 0.5, 4), true);
        AddLight(kPoint, Pt3D(9, 9, 9), false);
        AddQuad();
    }
    // Exports through a filter of the given instance and version.
    int16_t Export(const std::string& path, int16_t version1, int16_t scope = VRML_SCOPE_ALL,
                   const char* instance = "*.WRL") {
        kelVRMLFilterC filter(nullptr, 0, nullptr, instance);
        filter.ExportFormat = version1;
        return VRML_Export(SpecOf(path), scope, filter);
    }
    static std::string Golden(const char* name) {
        return ReadFileBytes(
            (std::filesystem::path(TORVEX_SOURCE_DIR) / "tests/fixtures/vrml" / name).string());
    }
    static void SetUnit(int16_t unit) {
        // The lambda holds the unit by value because it is called during a later export, after
        // SetUnit has returned.
        TXT_SetDisplayPrefsProvider([unit]() {
            TXT_DisplayPrefs prefs;
            prefs.UnitType = unit;
            return prefs;
        });
    }

  private:
    FacetMeshSource previousSource_ = nullptr;
    SkyPrefs sky_;
    std::string previousName_;
};

TEST_F(VrmlFiles, BothVersionsOfASmallSceneMatchTheirGoldenFiles) {
    AddScene();
    struct Case {
        int16_t version1;
        const char* golden;
    } cases[] = {{1, "scene_1.wrl"}, {0, "scene_2.wrl"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        const std::string path = dir.file(c.golden);
        ASSERT_EQ(Export(path, c.version1), 1) << (messages.empty() ? "" : messages.back());
        EXPECT_EQ(ReadFileBytes(path), Golden(c.golden));
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(VrmlFiles, OpenCascadesReaderTakesTheVersion2FileWithEveryTriangle) {
    AddScene();
    const std::string path = dir.file("scene.wrl");
    ASSERT_EQ(Export(path, 0), 1);
    const outside::VrmlScene read = outside::ReadVrml(path);
    ASSERT_TRUE(read.read) << "reader status " << read.status;
    EXPECT_EQ(read.faces, 2) << "the block and the quad";
    EXPECT_EQ(read.triangles, 12 + 2) << "the quad splits in two";
    // Eight and four are the points of the two meshes as stored: a corner shared by several facets
    // is written once, although the cube's corners carry three different normals.
    EXPECT_EQ(read.nodes, 8 + 4);
}

// Which version is written, which lights and entities it takes.
TEST_F(VrmlFiles, EachVersionTakesItsOwnPartsOfTheModel) {
    ArrayMesh* block = AddBlock(Color8(255, 0, 0));
    AddLight(kSpot, Pt3D(0, 0, 4), true);
    AddLight(kPoint, Pt3D(9, 9, 9), false);
    AddQuad()->Flags().SetSelected(1);
    // Hidden again after AddBlock showed it, so the quad is the one shape left in each row below.
    // The quad is also the one selected entity; the spot light is not, yet the selection row
    // expects it.
    block->Flags().shown = 0;
    struct Case {
        const char* what;
        int16_t version1;
        int16_t scope;
        const char* instance;
        const char* header;
        size_t shapes, spots, points, skies;
    } cases[] = {
        {"1.0: the visible light only, the hidden block left out", 1, VRML_SCOPE_ALL, "*.WRL",
         "#VRML V1.0 ascii\n", 1, 1, 0, 0},
        {"1.0 of the selection: lights whatever the selection", 1, VRML_SCOPE_SELECTION, "*.WRL",
         "#VRML V1.0 ascii\n", 1, 1, 0, 0},
        {"2.0: no lights, the sky", 0, VRML_SCOPE_ALL, "*.WRL", "#VRML V2.0 utf8\n", 1, 0, 0, 1},
        {"I-DEAS is 2.0 whatever ExportFormat says", 1, VRML_SCOPE_ALL, "I-DEAS", "#VRML V2.0 utf8\n", 1, 0,
         0, 1},
        {"Think3 likewise", 1, VRML_SCOPE_ALL, "Think3", "#VRML V2.0 utf8\n", 1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("parts.wrl");
        ASSERT_EQ(Export(path, c.version1, c.scope, c.instance), 1);
        const std::string text = ReadFileBytes(path);
        EXPECT_EQ(text.rfind(c.header, 0), 0u) << text.substr(0, 40);
        EXPECT_EQ(Count(text, "IndexedFaceSet"), c.shapes);
        EXPECT_EQ(Count(text, "SpotLight"), c.spots);
        EXPECT_EQ(Count(text, "PointLight"), c.points);
        EXPECT_EQ(Count(text, "skyColor [ 0.200000 0.400000 1.000000 ]"), c.skies);
        EXPECT_EQ(Count(text, "normalIndex"), c.shapes) << "facets index their normals apart";
    }
}

TEST_F(VrmlFiles, AnEmptyModelStillWritesTheFrameOfEachVersion) {
    const std::string path = dir.file("empty.wrl");
    // An empty model counts as a success and returns 1, unlike an empty selection, which returns 0
    // and leaves the file alone.
    ASSERT_EQ(Export(path, 1), 1);
    EXPECT_EQ(ReadFileBytes(path),
              "#VRML V1.0 ascii\n#\n# created by: Quilmark Trisk Torvex\n#\nSeparator\n{\n}\n");
    ASSERT_EQ(Export(path, 0), 1);
    EXPECT_EQ(ReadFileBytes(path),
              "#VRML V2.0 utf8\n#\n# created by: Quilmark Trisk Torvex\n#\nBackground\n{\n"
              "\tskyColor [ 0.200000 0.400000 1.000000 ]\n}\n");
}

TEST_F(VrmlFiles, VerticesAndLightLocationsAreInTheDocumentUnitWhateverTheLocale) {
    auto* mesh = Add(new ArrayMesh());
    mesh->points = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    mesh->Triangle(0, 1, 2);
    AddLight(kSpot, Pt3D(0, 0, 2), true);
    SetUnit(4);  // millimetres
    // Copied into a string, since a later setlocale call may overwrite the text the returned
    // pointer leads to.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    const int16_t written = Export(dir.file("mm.wrl"), 1);
    // Put back before the first assertion: a failed ASSERT leaves the function at once and would
    // leave comma decimals to the tests that follow.
    std::setlocale(LC_NUMERIC, before.c_str());
    if (!comma)
        std::printf("no comma-decimal locale installed: the C locale only\n");
    ASSERT_EQ(written, 1);
    const std::string text = ReadFileBytes(dir.file("mm.wrl"));
    // One model unit is 25.4 in the file: the vertex at x = 1 is written as 25.40000 and the light
    // at height 2 as 50.8000. If the comma locale leaked in, the text would read 25,40000 and the
    // search would fail.
    EXPECT_NE(text.find("point [25.40000  0.00000  0.00000,"), std::string::npos) << text;
    EXPECT_NE(text.find("\t\tlocation\t0.0000 0.0000 50.8000\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\t\tdirection\t0.0000 0.0000 -1.0000\n"), std::string::npos) << "a unit vector";
    EXPECT_NE(text.find("vector [ 0.00000  0.00000  1.00000]"), std::string::npos) << "normals as they are";
}

TEST_F(VrmlFiles, AnEmptySelectionOrAFailedWriteLeavesTheTargetAsItWas) {
    const std::string path = dir.file("kept.wrl");
    WriteFileBytes(path, "the user's file");
    AddQuad();
    EXPECT_EQ(Export(path, 1, VRML_SCOPE_SELECTION), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], DOC_Text(696, "Select the entities first."));
    EXPECT_EQ(ReadFileBytes(path), "the user's file");
    // A folder that does not exist: a message naming the file, nothing made.
    const std::string missing = dir.file("no-such-folder/x.wrl");
    EXPECT_EQ(Export(missing, 0), 0);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[1].find(missing), std::string::npos) << messages[1];
    // Counts the folder's entries; the one expected is kept.wrl, so neither export left a second
    // file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary left";
}

// Facets that index past their points or normals, or index arrays the mesh
// lacks, would make a file no reader takes: such a mesh is left out, the rest
// written, and one message counts it.
TEST_F(VrmlFiles, AMeshWhoseFacetsIndexPastItsArraysIsLeftOutAndCounted) {
    AddQuad();
    // The quad is already in the model, and the change reaches the export through the returned
    // pointer. With four points the valid indices are 0 to 3, so 4 is one too many.
    AddQuad()->facets.back().point2 = 4;
    AddQuad()->facets.back().normal1 = 1;
    AddQuad()->normals.clear();
    AddQuad()->points.clear();
    const std::string path = dir.file("partly.wrl");
    // Leaving meshes out is not a failure: the call returns 1 and the user gets one message, with
    // four of the five quads counted.
    ASSERT_EQ(Export(path, 0), 1);
    EXPECT_EQ(Count(ReadFileBytes(path), "IndexedFaceSet"), 1u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("left out: 4"), std::string::npos)
        << messages[0] << " (no normals, no points)";
    EXPECT_TRUE(outside::ReadVrml(path).read);
}

}  // namespace
}  // namespace torvex::test
