// The facet file: the exact text written, every corner and colour kept on the
// way back, and damaged or hostile files refused without touching the model.
#include "modeling/files/fac/facfile.h"

#include <chrono>
#include <clocale>

#include "modeling/acis/mesh/facets.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/display/colortable/colortable.h"
#include "modeling/files/doc_exchange.h"
#include "modeling/math/geom_context.h"
#include "modeling/preferences/prefs_colors.h"
#include "modeling/preferences/prefs_manager.h"
#include "tests/files/doc_test_support.h"
#include "tests/support/folder_roots.h"

namespace torvex::test {
namespace {

// Checks the facet file both ways. Meshes are saved as text with DOC_Save and read back with
// FAC_Read, while hand-made bytes go to FAC_Read as files or straight to FAC_ReadBuffer. The
// fixture first installs what both directions look up globally: the facet source, the file type
// and the colour table. MeshFacets is that source: it lends pointers into the mesh's own arrays,
// so a view holds only while the mesh keeps them, and it refuses a mesh without facets.
bool MeshFacets(EntData* entity, FacetMeshView* out) {
    const auto* mesh = dynamic_cast<const MeshClass*>(entity);
    if (mesh == nullptr || mesh->FacetCount() == 0)
        return false;
    *out = {mesh->VertexCount(),     mesh->NormalCount(),    mesh->FacetCount(),
            mesh->Vertices().data(), mesh->Normals().data(), mesh->Facets().data()};
    return true;
}

// Corner numbers count from 0, and -1 as the fourth marks a triangle. The fourth normal must
// follow it: Facet(0, 1, 2) gets normal3 -1, Facet(0, 1, 2, 3) gets 0. The other normals are 0
// because AddMesh gives each mesh a single normal.
MeshFacet Facet(int32_t a, int32_t b, int32_t c, int32_t d = -1) {
    MeshFacet f;
    f.point0 = a, f.point1 = b, f.point2 = c, f.point3 = d;
    f.normal0 = f.normal1 = f.normal2 = 0;
    f.normal3 = d == -1 ? -1 : 0;
    return f;
}

// The two-triangle plate of the format's description, and a square of four
// corners beside it.
const std::vector<DPt3D> kSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5f, -2.25f, 3}};

// Installs global hooks for the length of one test and puts them back, so tests do not see each
// other's facet source or colour table.
class FacFileTest : public DocFixture {
  protected:
    void SetUp() override {
        DocFixture::SetUp();
        previousSource_ = Ent_SetFacetMeshSource(ENT_MESH, MeshFacets);
        FAC_Register();
        gColorTable = &table_;
    }
    // Undoes SetUp in reverse. gColorTable points at a member of this fixture, so it must be
    // cleared before the fixture is destroyed.
    void TearDown() override {
        gColorTable = nullptr;
        FAC_Unregister();
        Ent_SetFacetMeshSource(ENT_MESH, previousSource_);
        DocFixture::TearDown();
    }
    // Each mesh gets its own copy of the five points of kSquare and one normal, so corner numbers
    // 0 to 4 are valid here. The default colour matches no table entry.
    MeshClass* AddMesh(const char* name, std::vector<MeshFacet> facets,
                       const Color8& color = Color8(1, 2, 250)) {
        auto* mesh = new MeshClass();
        mesh->TakeArrays(std::vector<DPt3D>(kSquare), {DPt3D(0, 0, 1)}, std::move(facets));
        mesh->SetName(name);
        mesh->SetColor(color);
        mesh->Flags().layer = document->layers->GetCurrentIndex();
        document->model->Append(mesh);
        return mesh;
    }
    std::vector<MeshClass*> Meshes() const {
        std::vector<MeshClass*> out;
        for (EntData* e : Entities(ModelList))
            if (auto* m = dynamic_cast<MeshClass*>(e))
                out.push_back(m);
        return out;
    }
    // Writes the model, clears it and reads the file back.
    std::vector<MeshClass*> RoundTrip() {
        // The model is cleared between saving and reading, or the saved meshes would be counted
        // beside those read. FAC_Read also answers 1 for a file with a damaged record, so callers
        // must check the number of meshes themselves.
        EXPECT_EQ(DOC_Save(Spec("r.fac"), FAC_FILE_TYPE, -1), 1);
        document->model->Clear(1);
        EXPECT_EQ(FAC_Read(Spec("r.fac")), 1);
        return Meshes();
    }

    ColorTable table_;

  private:
    FacetMeshSource previousSource_ = nullptr;
};

TEST_F(FacFileTest, TwoTrianglesWriteTheDocumentedTextInTheCLocale) {
    AddMesh("Plate", {Facet(0, 1, 2), Facet(0, 2, 3)});
    // A comma-decimal locale where one is installed: the file keeps points.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    // A null answer means the locale is not installed and the current one stays in force. The test
    // then still runs, but proves nothing about commas.
    const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    ASSERT_EQ(DOC_Save(Spec("p.fac"), FAC_FILE_TYPE, -1), 1);
    // The name was copied into a string because a later setlocale call may overwrite the buffer it
    // returned.
    std::setlocale(LC_NUMERIC, before.c_str());
    if (!comma)
        std::printf("no comma-decimal locale installed: the C locale only\n");
    // Corners are written counting from 1, so Facet(0, 2, 3) becomes "1 3 4". The -1 ending each
    // facet line is the colour number of a colour found in no table entry. All five points are
    // written, including the one no facet uses.
    EXPECT_EQ(ReadFileBytes(dir.file("p.fac")),
              "FACET FILE Torvex\r\n1\r\nPlate\r\n9\r\n5 0 0\r\n"
              "     0.00000      0.00000      0.00000\r\n"
              "     1.00000      0.00000      0.00000\r\n"
              "     1.00000      1.00000      0.00000\r\n"
              "     0.00000      1.00000      0.00000\r\n"
              "     0.50000     -2.25000      3.00000\r\n"
              "1\r\nAllFaces\r\n2 3\r\n1 2 3 -1\r\n1 3 4 -1\r\n");
}

TEST_F(FacFileTest, QuadAndMixedMeshesKeepEveryCorner) {
    struct Case {
        const char* what;
        std::vector<MeshFacet> facets;
    };
    // The order of the facets matters: code that took the corner count from the first facet alone
    // would lose the fourth corner of a quadrilateral that follows a triangle.
    const Case cases[] = {
        {"quadrilaterals", {Facet(0, 1, 2, 3), Facet(1, 4, 2, 3)}},
        {"a quadrilateral first", {Facet(0, 1, 2, 3), Facet(0, 4, 1)}},
        {"a triangle first", {Facet(0, 4, 1), Facet(0, 1, 2, 3), Facet(1, 2, 4)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        document->model->Clear(1);
        AddMesh("m", c.facets);
        const auto meshes = RoundTrip();
        ASSERT_EQ(meshes.size(), 1u);
        ASSERT_EQ(meshes[0]->FacetCount(), static_cast<int32_t>(c.facets.size()));
        for (std::size_t i = 0; i < c.facets.size(); ++i) {
            const MeshFacet& read = meshes[0]->Facets()[i];
            const MeshFacet& written = c.facets[i];
            // A triangle must come back with -1 as its fourth corner, not with a repeated or zero
            // corner.
            EXPECT_EQ((std::vector<int32_t>{read.point0, read.point1, read.point2, read.point3}),
                      (std::vector<int32_t>{written.point0, written.point1, written.point2, written.point3}));
        }
        // An exact comparison is possible because -2.25 is exact both in binary and in the five
        // decimals written.
        EXPECT_EQ(meshes[0]->Vertices()[4].y, -2.25f);
    }
}

// The file keeps a colour number, not the colour itself. The colour of entry 3 is found again
// through the table, while the second mesh is written with -1 and so reads back with the colour of
// a newly made mesh.
TEST_F(FacFileTest, ColoursComeBackFromTheTableOrStayTheMeshDefault) {
    Color8 tableColor;
    int16_t valid = 0;
    table_.GetRGB(&tableColor, 3, &valid);
    AddMesh("a", {Facet(0, 1, 2), Facet(0, 2, 3)}, tableColor);
    AddMesh("b", {Facet(0, 1, 2), Facet(0, 2, 3)}, Color8(1, 2, 250));  // in no entry: -1
    Color8 defaultColor;
    MeshClass().GetColor(&defaultColor);
    const auto meshes = RoundTrip();
    ASSERT_EQ(meshes.size(), 2u);
    Color8 a, b;
    meshes[0]->GetColor(&a);
    meshes[1]->GetColor(&b);
    EXPECT_TRUE(a.red == tableColor.red && a.green == tableColor.green && a.blue == tableColor.blue);
    EXPECT_TRUE(b.red == defaultColor.red && b.green == defaultColor.green && b.blue == defaultColor.blue);
}

TEST_F(FacFileTest, ATableColourLikeTheBackgroundReadsAsTheForeground) {
    FolderRoots roots(dir.file("roots"));
    kelPrefsMgr manager;
    auto group = std::make_unique<kelColorPrefsGroup>();
    Color8 entry;
    int16_t valid = 0;
    table_.GetRGB(&entry, 5, &valid);
    group->SetBackgroundColor({entry.red, entry.green, entry.blue});
    group->SetForegroundColor({7, 8, 9});
    // The plain pointer is taken before the move below, which leaves group empty.
    manager.colors = group.get();
    ASSERT_TRUE(manager.AddGroup(std::move(group)));
    gPrefsMgr = &manager;
    // Both records differ only in colour number. Entry 5 was made the background above, so the
    // first mesh must turn to the foreground 7, 8, 9, while entry 6 keeps its table colour. The
    // plain line feeds are accepted like the CR LF pairs the writer makes.
    WriteFileBytes(dir.file("c.fac"),
                   "FACET FILE\n2\nm\n9\n3 0 0\n0 0 0\n1 0 0\n0 1 0\n1\nAllFaces\n2 3\n1 2 3 5\n3 2 1 5\n"
                   "n\n9\n3 0 0\n0 0 0\n1 0 0\n0 1 0\n1\nAllFaces\n2 3\n1 2 3 6\n3 2 1 6\n");
    // EXPECT lets the test go on after a failure, so the global pointer to the local manager is
    // still cleared below.
    EXPECT_EQ(FAC_Read(Spec("c.fac")), 1);
    gPrefsMgr = nullptr;
    const auto meshes = Meshes();
    ASSERT_EQ(meshes.size(), 2u);
    Color8 first, second, other;
    meshes[0]->GetColor(&first);
    meshes[1]->GetColor(&second);
    table_.GetRGB(&other, 6, &valid);
    EXPECT_TRUE(first.red == 7 && first.green == 8 && first.blue == 9);
    EXPECT_TRUE(second.red == other.red && second.green == other.green && second.blue == other.blue);
}

TEST_F(FacFileTest, ManyRecordsAndOneFacetRecordsReadBack) {
    std::string text = "FACET FILE other\n40000\n";
    for (int i = 0; i < 40000; ++i)
        text += "r\n9\n3 0 0\n0 0 0\n1 0 0\n0 1 0\n1\nAllFaces\n1 3\n1 2 3 -1\n";
    WriteFileBytes(dir.file("many.fac"), text);
    // The facets' outlines are drawn as progress, at most once in 50 ms.
    struct Outlines : GeomContext {
        int drawn = 0;
        // Only four-point polylines are counted, enough for a triangle closed back to its first
        // corner.
        void draw_PolyLine3D(const Pt3D*, int count, int) override { drawn += count == 4 ? 1 : 0; }
    } outlines;
    GeomContext* previous = GEOM_SetContext(&outlines);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(FAC_Read(Spec("many.fac")), 1);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // The context is a local object and must be replaced before the test ends.
    GEOM_SetContext(previous);
    EXPECT_GE(outlines.drawn, 1);
    // One outline may come at once and one more for each full 50 ms. A read of 420 ms allows 1 + 8
    // = 9, since the division drops the remainder.
    EXPECT_LE(outlines.drawn, 1 + elapsed / std::chrono::milliseconds(50));
    const auto meshes = Meshes();
    ASSERT_EQ(meshes.size(), 40000u);
    EXPECT_EQ(meshes.back()->FacetCount(), 1);
    EXPECT_EQ(meshes.back()->VertexCount(), 3);
    EXPECT_TRUE(messages.empty());
}

// Two good records, then one that the case damages.
TEST_F(FacFileTest, ADamagedRecordEndsTheReadingWithAMessageKeepingTheMeshesBefore) {
    const std::string good = "g\n9\n3 0 0\n0 0 0\n1 0 0\n0 1 0\n1\nAllFaces\n2 3\n1 2 3 -1\n3 2 1 -1\n";
    struct Case {
        const char* what;
        std::string record;
    };
    // With three vertices the valid corner numbers are 1 to 3, so 0, 4 and 9 must all be refused.
    // The huge counts are valid 32-bit numbers that the few bytes left in the file cannot fill.
    const Case cases[] = {
        {"a vertex number above the count", "b\n9\n3 0 0\n0 0 0\n1 0 0\n0 1 0\n1\nAllFaces\n1 3\n1 2 4 -1\n"},
        {"a vertex number of 0", "b\n9\n3 0 0\n0 0 0\n1 0 0\n0 1 0\n1\nAllFaces\n1 3\n0 2 3 -1\n"},
        {"a fourth corner out of range", "b\n9\n3 0 0\n0 0 0\n1 0 0\n0 1 0\n1\nAllFaces\n1 4\n1 2 3 9 -1\n"},
        {"a vertex count of 0", "b\n9\n0 0 0\n1\nAllFaces\n0 3\n"},
        {"a vertex count beyond the file", "b\n9\n2000000000 0 0\n0 0 0\n"},
        {"a facet count beyond the file",
         "b\n9\n3 0 0\n0 0 0\n1 0 0\n0 1 0\n1\nAllFaces\n2000000000 3\n1 2 3 0\n"},
        {"a group count beyond the file", "b\n9\n3 0 0\n0 0 0\n1 0 0\n0 1 0\n999999999\n"},
        {"a vertex line without numbers", "b\n9\n3 0 0\n0 0 0\nx y z\n0 1 0\n1\nAllFaces\n1 3\n1 2 3 -1\n"},
        {"a cut facet line", "b\n9\n3 0 0\n0 0 0\n1 0 0\n0 1 0\n1\nAllFaces\n1 3\n1 2\n"},
        {"a file cut inside the vertices", "b\n9\n3 0 0\n0 0 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        document->model->Clear(1);
        messages.clear();
        WriteFileBytes(dir.file("bad.fac"), "FACET FILE x\n3\n" + good + good + c.record);
        // The answer stays 1 because the two good meshes are kept. Only the message tells that the
        // third record was lost.
        EXPECT_EQ(FAC_Read(Spec("bad.fac")), 1);
        EXPECT_EQ(Meshes().size(), 2u);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(dir.file("bad.fac")), std::string::npos);
    }
}

TEST_F(FacFileTest, HostileBuffersAppendNothing) {
    // Among the cases, 1e39 is beyond the largest float, about 3.4e38, and 2147483648 is one more
    // than int32_t holds. The last string is given its length because construction from the
    // literal alone would stop at the zero byte.
    const std::string cases[] = {
        "",
        "FACET FILE\n",
        "FACET FILE\n1\nn\n9\n-5 0 0\n",
        "FACET FILE\n1\nn\n9\n3 0 0\n1e39 0 0\n0 0 0\n0 0 0\n1\nA\n1 3\n1 2 3 0\n",
        "FACET FILE\n1\nn\n9\n3 0 0\n0 0 0\n0 0 0\n0 0 0\n-1\n",
        "FACET FILE\n1\nn\n9\n3 0 0\n0 0 0\n0 0 0\n0 0 0\n1\nA\n-7 3\n",
        "FACET FILE\n1\nn\n9\n3 0 0\n0 0 0\n0 0 0\n0 0 0\n1\nA\n1 3\n2147483648 1 1 0\n",
        std::string("FACET FILE\n1\nn\n9\n3\0 0 0\n", 23),
    };
    EntListClass model;
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes);
        std::string error;
        EXPECT_EQ(FAC_ReadBuffer(bytes.data(), bytes.size(), &model, &error), 0);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(model.GetHead(), nullptr);
    }
    // The text is set beforehand to show that a successful read empties it.
    std::string error = "x";
    EXPECT_EQ(FAC_ReadBuffer("FACET FILE\n0\n", 13, &model, &error), 0);
    EXPECT_TRUE(error.empty()) << "a file of no record is whole";
}

// Every cut of a file and every digit of it made 9: each mesh read keeps its
// facets inside its arrays, a cut record adds nothing of itself.
TEST_F(FacFileTest, CutAndChangedFilesReadOnlyWholeRecords) {
    const std::string file =
        "FACET FILE x\r\n2\r\na\r\n9\r\n3 0 0\r\n0 0 0\r\n1 0 0\r\n0 1 0\r\n1\r\nAllFaces\r\n1 3\r\n1 2 3 "
        "-1\r\n"
        "b\r\n9\r\n4 0 0\r\n0 0 0\r\n1 0 0\r\n1 1 0\r\n0 1 0\r\n1\r\nAllFaces\r\n2 4\r\n1 2 3 4 5\r\n1 3 4 0 "
        "5\r\n";
    // The answer may be anything from 0 to `most`, depending on where the damage falls, but it
    // must equal the number of meshes listed. A failed ASSERT leaves only this lambda, so the
    // remaining cases still run.
    auto check = [](const std::string& bytes, int32_t most) {
        EntListClass model(EntListOwnership::Owning);
        std::string error;
        const int32_t made = FAC_ReadBuffer(bytes.data(), bytes.size(), &model, &error);
        EXPECT_LE(made, most);
        int32_t listed = 0;
        for (EntListElement* e = model.GetHead(); e != nullptr; e = e->Next(), ++listed) {
            const auto* mesh = dynamic_cast<const MeshClass*>(e->GetEntity());
            ASSERT_NE(mesh, nullptr);
            EXPECT_TRUE(mesh_FacetsFit(mesh->Facets(), mesh->Vertices().size(), mesh->Normals().size()));
        }
        EXPECT_EQ(listed, made);
    };
    // The bound is inclusive, so both the empty buffer and the whole file are tried.
    for (std::size_t length = 0; length <= file.size(); ++length) {
        SCOPED_TRACE(length);
        check(file.substr(0, length), 2);
    }
    // A 9 is skipped because it would not change. Other digits become too large a count or corner,
    // or just another valid value: corner 3 of the first record turns into 9, beyond its three
    // vertices.
    for (std::size_t i = 0; i < file.size(); ++i)
        if (file[i] >= '0' && file[i] <= '8') {
            SCOPED_TRACE(i);
            std::string changed = file;
            changed[i] = '9';
            check(changed, 2);
        }
}

TEST_F(FacFileTest, AnUnwritableTargetFailsAndLeavesNoFile) {
    AddMesh("m", {Facet(0, 1, 2), Facet(0, 2, 3)});
    EXPECT_EQ(DOC_Save(Spec("missing/m.fac"), FAC_FILE_TYPE, -1), 0);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
    // The folder must be entirely empty, so a leftover temporary file would fail the test too.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 0);
}

}  // namespace
}  // namespace torvex::test
