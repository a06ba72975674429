// STL files: the reader's choice of encoding, its size and count checks, its
// blocks, units and corner order; the writers' triangles (quads split,
// degenerate ones left out, corners turned to the mean corner normal) in the
// document's unit, checked by OpenCASCADE's own STL reader; and a target that
// is never left empty or half written.

#include <array>
#include <clocale>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "modeling/acis/mesh/facets.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/files/stl/stl_filter.h"
#include "modeling/files/stl/stl_reader.h"
#include "modeling/files/stl/stl_writer.h"
#include "tests/files/doc_test_support.h"
#include "tests/platform/kernel/io/outside_readers.h"
#include "tests/support/folder_roots.h"

namespace torvex::test {
namespace {

using Tri = std::array<Pt3D, 3>;

// ---- fixtures in bytes ----

void PutFloat(std::string& out, float v) {
    // The bits are copied unchanged and written lowest byte first, whatever the machine's own
    // order: 1.0f is 0x3F800000 and becomes 00 00 80 3F.
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

// Same byte order as PutFloat, so a count of 10 becomes 0A 00 00 00.
void PutCount(std::string& out, uint32_t n) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
}

// A binary file: the header (padded with blanks), the stored count and one
// record per triangle with a normal of (0, 0, -1), whatever the corners say.
std::string Binary(const std::vector<Tri>& tris, uint32_t stored, const std::string& header = "") {
    std::string out = header;
    // A shorter header is padded and a longer one cut, so the count always starts at byte 80 and
    // the records at byte 84.
    out.resize(80, ' ');
    PutCount(out, stored);
    for (const Tri& t : tris) {
        for (float v : {0.0f, 0.0f, -1.0f})
            PutFloat(out, v);
        for (const Pt3D& p : t)
            for (double v : {p.x, p.y, p.z})
                PutFloat(out, static_cast<float>(v));
        // Two filler bytes complete the record: twelve floats take 48 bytes, which makes 50. One
        // triangle thus gives a file of 80 + 4 + 50 = 134 bytes.
        out += "  ";
    }
    return out;
}

// Stores the true count; the other overload lets a test store a wrong one.
std::string Binary(const std::vector<Tri>& tris) {
    return Binary(tris, static_cast<uint32_t>(tris.size()));
}

// One ASCII block in the common layout.
std::string Block(const std::vector<Tri>& tris, const std::string& name = "part") {
    // std::to_string writes six decimals, enough for the smallest coordinate used here, 0.0254.
    // The normal is fixed at (0, 0, -1), as in Binary.
    std::string out = "solid " + name + "\n";
    for (const Tri& t : tris) {
        out += "  facet normal 0 0 -1\n    outer loop\n";
        for (const Pt3D& p : t)
            out += "      vertex " + std::to_string(p.x) + " " + std::to_string(p.y) + " " +
                   std::to_string(p.z) + "\n";
        out += "    endloop\n  endfacet\n";
    }
    return out + "endsolid " + name + "\n";
}

// The two halves of a unit square. Both wind about +z, against the normal written to the files, so
// a reader that trusted the stored normal would be found out.
const Tri kTri = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)};
const Tri kTri2 = {Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)};

// Triangle i is shifted by i along x, so all are distinct and none is degenerate.
std::vector<Tri> Many(int n) {
    std::vector<Tri> tris;
    for (int i = 0; i < n; ++i)
        tris.push_back({Pt3D(i, 0, 0), Pt3D(i + 1, 0, 0), Pt3D(i, 1, 0)});
    return tris;
}

// The triangles of each mesh handed out, with a check of its arrays.
class RecordingSink : public StlMeshSink {
  public:
    bool AddMesh(std::vector<DPt3D>&& vertices, std::vector<DPt3D>&& normals,
                 std::vector<MeshFacet>&& facets) override {
        // Checks the indices against the array sizes first; the at() calls below then throw on a
        // bad index instead of reading outside the arrays.
        EXPECT_TRUE(mesh_FacetsFit(facets, vertices.size(), normals.size()));
        std::vector<Tri>& tris = meshes.emplace_back();
        for (const MeshFacet& f : facets) {
            auto at = [&](int32_t i) {
                const DPt3D& v = vertices.at(static_cast<std::size_t>(i));
                return Pt3D(v.x, v.y, v.z);
            };
            tris.push_back({at(f.point0), at(f.point1), at(f.point2)});
            // Only the first corner's normal is kept, one entry per facet.
            normalsOfFacets.push_back(normals.at(static_cast<std::size_t>(f.normal0)));
        }
        return true;
    }
    std::vector<std::vector<Tri>> meshes;
    // One flat list over all meshes, so entry 0 belongs to the first facet of the first mesh.
    std::vector<DPt3D> normalsOfFacets;
};

// The default unit code 1 is inches, so coordinates come back as the numbers in the file.
StlReadResult Read(const std::string& bytes, RecordingSink* sink, int16_t unit = 1) {
    return STL_ReadBuffer(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), unit, *sink);
}

TEST(StlReader, TellsTheEncodingChecksSizesAndCountsAndReadsEachBlock) {
    std::string cut = Binary(Many(2));
    // 184 bytes less 7 leaves 177: one whole record and 43 bytes of the second.
    cut.resize(cut.size() - 7);
    std::string nan = Binary({kTri, {Pt3D(0, 0, std::nan("")), Pt3D(1, 0, 0), Pt3D(0, 1, 0)}});
    // One record and three stray bytes under the largest possible count. The size 84 + 50 * count
    // does not fit in 32 bits here and would wrap to 34, so the case also covers that arithmetic.
    std::string oversized = Binary(Many(1), 0xFFFFFFFFu);
    oversized += "xyz";
    // Begins with the word that opens an ASCII file, yet its 134 bytes are exactly one binary
    // record. The expected result is binary, so the first word alone must not decide.
    std::string solidHeader = Binary({kTri}, 1, "solid made by a binary writer");
    // The layout of the format's description: a "Created by" header, and
    // "%9.6f" fields with a blank before each vertex's numbers.
    const std::string described =
        "solid Mesh_7\n facet normal  0.000000  0.000000 -1.000000\n  outer loop\n"
        "   vertex   0.000000  0.000000  0.000000\n   vertex   1.000000  0.000000  0.000000\n"
        "   vertex   0.000000  1.000000  0.000000\n  endloop\n endfacet\nendsolid\n";
    struct Case {
        const char* what;
        std::string bytes;
        // "damaged" is for text that does not parse, such as the word x in place of a number.
        // "notNumbers" is for values that parse but cannot be used: nan, or 1e39, which is beyond
        // the largest float of about 3.4e38.
        StlReadStatus status;
        // The encoding is expected for refused files too; even an empty file is reported as
        // binary. A mismatch is not an error: with a stored count of 10 and 600 bytes of records,
        // 600 / 50 = 12 triangles are read and the flag is set.
        bool binary, mismatch;
        // Triangles expected in each mesh, in file order. Empty for every refused file.
        std::vector<std::size_t> meshSizes;
    } cases[] = {
        {"134 bytes: one record", Binary({kTri}), StlReadStatus::ok, true, false, {1}},
        {"133 bytes", Binary({kTri}).substr(0, 133), StlReadStatus::wrongSize, true, false, {}},
        {"84 bytes", Binary({}), StlReadStatus::wrongSize, true, false, {}},
        {"empty", "", StlReadStatus::wrongSize, true, false, {}},
        {"count 10, 12 records", Binary(Many(12), 10), StlReadStatus::ok, true, true, {12}},
        {"cut in a record", cut, StlReadStatus::wrongSize, true, false, {}},
        {"oversized count, cut", oversized, StlReadStatus::wrongSize, true, false, {}},
        {"a coordinate not a number", nan, StlReadStatus::notNumbers, true, false, {}},
        {"binary header starting with solid", solidHeader, StlReadStatus::ok, true, false, {1}},
        {"binary Created by header",
         Binary({kTri, kTri2}, 2, "Created by Torvex"),
         StlReadStatus::ok,
         true,
         false,
         {2}},
        {"two ASCII blocks",
         Block({kTri}, "a") + Block({kTri, kTri2}, "b"),
         StlReadStatus::ok,
         false,
         false,
         {1, 2}},
        {"upper case words",
         "SOLID X\n FACET NORMAL 0 0 1\n OUTER LOOP\n VERTEX 0 0 0\n VERTEX 1 0 0\n"
         " VERTEX 0 1 0\n ENDLOOP\n ENDFACET\nENDSOLID X\n",
         StlReadStatus::ok,
         false,
         false,
         {1}},
        {"CR LF line ends, no endsolid",
         "solid\r\nfacet normal 0 0 1\r\nouter loop\r\nvertex 0 0 0\r\n"
         "vertex 1 0 0\r\nvertex 0 1 0\r\nendloop\r\nendfacet\r\n",
         StlReadStatus::ok,
         false,
         false,
         {1}},
        {"the format description's layout", described, StlReadStatus::ok, false, false, {1}},
        {"ASCII with a word for a number",
         "solid a\nfacet normal 0 0 1\nouter loop\nvertex 0 0 x\nvertex 1 0 0\n"
         "vertex 0 1 0\nendloop\nendfacet\nendsolid\n",
         StlReadStatus::damaged,
         false,
         false,
         {}},
        {"ASCII nan",
         "solid a\nfacet normal 0 0 1\nouter loop\nvertex 0 0 nan\nvertex 1 0 0\n"
         "vertex 0 1 0\nendloop\nendfacet\nendsolid\n",
         StlReadStatus::notNumbers,
         false,
         false,
         {}},
        {"ASCII beyond single precision",
         "solid a\nfacet normal 0 0 1\nouter loop\nvertex 0 0 1e39\n"
         "vertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\nendsolid\n",
         StlReadStatus::notNumbers,
         false,
         false,
         {}},
        {"a block without facets", "solid a\nendsolid a\n", StlReadStatus::noTriangles, false, false, {}},
        // Keywords and numbers are what count, not where the lines break.
        {"one facet per line",
         "solid a\nfacet normal 0 0 1 outer loop vertex 0 0 0 vertex 1 0 0 vertex 0 1 0 endloop endfacet\n"
         "facet normal 0 0 1 outer loop vertex 1 0 0 vertex 1 1 0 vertex 0 1 0 endloop endfacet\nendsolid "
         "a\n",
         StlReadStatus::ok,
         false,
         false,
         {2}},
        {"a whole file on one line, words in mixed case, tabs and no normal",
         "Solid x\tFacet Outer Loop Vertex 0 0 0 Vertex +1 0 0 Vertex 0 1.0e0 0 EndLoop EndFacet EndSolid x "
         "solid y facet normal 0 0 1 outer loop vertex 0 0 0 vertex 1 0 0 vertex 0 1 0 endloop endfacet "
         "endsolid",
         StlReadStatus::ok,
         false,
         false,
         {1, 1}},
        {"a facet of two corners",
         "solid a\nfacet normal 0 0 1 outer loop vertex 0 0 0 vertex 1 0 0 endloop endfacet\nendsolid\n",
         StlReadStatus::damaged,
         false,
         false,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingSink sink;
        const StlReadResult r = Read(c.bytes, &sink);
        EXPECT_EQ(r.status, c.status) << r.reason;
        EXPECT_EQ(r.binary, c.binary);
        EXPECT_EQ(r.countMismatch, c.mismatch);
        // Stays empty when the status is not ok, so the comparison with meshSizes below serves
        // accepted and refused files alike.
        std::vector<std::size_t> sizes;
        if (r.status == StlReadStatus::ok)
            for (const auto& m : sink.meshes)
                sizes.push_back(m.size());
        else
            EXPECT_TRUE(sink.meshes.empty()) << "a refused file hands out nothing";
        EXPECT_EQ(sizes, c.meshSizes);
        EXPECT_EQ(r.meshes, static_cast<int32_t>(c.meshSizes.size()));
    }
}

TEST(StlReader, ConvertsTheFileUnitToInchesAndKeepsTheCornerOrder) {
    struct Case {
        int16_t unit;
        // The file's number and the inches it must become: 25.4 under code 4 gives 1, and 1 under
        // code 2 gives 12.
        double x, inches;
    } cases[] = {{1, 3, 3}, {4, 25.4, 1.0}, {2, 1, 12.0}, {5, 2.54, 1.0}, {6, 0.0254, 1.0}};
    for (const Case& c : cases) {
        for (bool binary : {true, false}) {
            SCOPED_TRACE(std::to_string(c.unit) + (binary ? " binary" : " ascii"));
            // Each corner has its own place, x on the first, y on the second and zero on the
            // third, so a changed order shows. They wind about +z, which gives the normal of +1
            // expected below.
            const Tri t = {Pt3D(c.x, 0, 0), Pt3D(0, c.x, 0), Pt3D(0, 0, 0)};
            RecordingSink sink;
            ASSERT_EQ(Read(binary ? Binary({t}) : Block({t}), &sink, c.unit).status, StlReadStatus::ok);
            const Tri& read = sink.meshes.at(0).at(0);
            EXPECT_NEAR(read[0].x, c.inches, 1e-6);
            EXPECT_NEAR(read[1].y, c.inches, 1e-6);
            EXPECT_EQ(read[2].x, 0.0);
            EXPECT_FLOAT_EQ(sink.normalsOfFacets.at(0).z, 1.0f) << "the file's (0, 0, -1) is not used";
        }
    }
    // Index 2 in the list stands for unit code 4. The second argument is the code to keep when the
    // index is out of range, as 7 is.
    EXPECT_EQ(STL_UnitCodeOfIndex(2, 1), 4);
    EXPECT_EQ(STL_UnitCodeOfIndex(7, 5), 5) << "another index leaves the code";
}

// ---- the model: meshes handed out as their facets ----

bool MeshFacets(EntData* entity, FacetMeshView* out) {
    // Gives the writers a mesh's arrays as raw pointers, so the view must not be used after the
    // mesh is gone or its arrays change. Returns false and leaves the output alone for another
    // entity type or a mesh without facets.
    const auto* mesh = dynamic_cast<const MeshClass*>(entity);
    if (mesh == nullptr || mesh->FacetCount() == 0)
        return false;
    *out = {mesh->VertexCount(),     mesh->NormalCount(),    mesh->FacetCount(),
            mesh->Vertices().data(), mesh->Normals().data(), mesh->Facets().data()};
    return true;
}

// A fourth corner of -1 marks a triangle, and its fourth normal index must then be -1 as well. All
// other corners share one normal: Facet(4, 5, 6, -1, 1) is a triangle using normal 1 throughout.
MeshFacet Facet(int32_t a, int32_t b, int32_t c, int32_t d = -1, int32_t normal = 0) {
    MeshFacet f;
    f.point0 = a, f.point1 = b, f.point2 = c, f.point3 = d;
    f.normal0 = f.normal1 = f.normal2 = normal;
    f.normal3 = d == -1 ? -1 : normal;
    return f;
}

// Puts meshes into a document for the writers and the importer. The facet source and the
// preferences provider are set through global functions and outlast a test, so TearDown has to put
// both back.
class StlFiles : public DocFixture {
  protected:
    void SetUp() override {
        DocFixture::SetUp();
        // Setting a source returns the one it replaces, which is kept for TearDown.
        previousSource_ = Ent_SetFacetMeshSource(ENT_MESH, MeshFacets);
    }
    void TearDown() override {
        // Cleared every time, whether or not the test called SetUnit, so a unit never carries over
        // into the next test.
        TXT_SetDisplayPrefsProvider({});
        Ent_SetFacetMeshSource(ENT_MESH, previousSource_);
        DocFixture::TearDown();
    }
    // The arrays are moved in before the mesh joins the model. The mesh is put on the current
    // layer and marked as shown, but not selected, which the selection test relies on. The
    // returned pointer is for looking only; no test deletes it.
    MeshClass* AddMesh(std::vector<DPt3D> vertices, std::vector<DPt3D> normals,
                       std::vector<MeshFacet> facets) {
        auto* mesh = new MeshClass();
        mesh->TakeArrays(std::move(vertices), std::move(normals), std::move(facets));
        mesh->Flags().layer = document->layers->GetCurrentIndex();
        mesh->Flags().shown = 1;
        document->model->Append(mesh);
        return mesh;
    }
    static void SetUnit(int16_t unit) {
        // The unit is captured by value because the provider is called later, during the export,
        // when this function has returned.
        TXT_SetDisplayPrefsProvider([unit]() {
            TXT_DisplayPrefs prefs;
            prefs.UnitType = unit;
            return prefs;
        });
    }
    // The file read back by OpenCASCADE's reader (nodes merged) and by ours.
    static outside::StlMesh Outside(const std::string& path) { return outside::ReadStl(path); }
    // Reads with unit code 1, so the result is the numbers as written, in whatever unit the writer
    // used. A file must hold exactly one mesh; if it holds none, an empty list is returned and the
    // caller's size check fails.
    std::vector<Tri> Ours(const std::string& path) {
        const std::string bytes = ReadFileBytes(path);
        RecordingSink sink;
        const StlReadResult r = Read(bytes, &sink);
        EXPECT_EQ(r.status, StlReadStatus::ok) << r.reason;
        EXPECT_EQ(sink.meshes.size(), 1u);
        return sink.meshes.empty() ? std::vector<Tri>{} : sink.meshes[0];
    }

  private:
    FacetMeshSource previousSource_ = nullptr;
};

// A unit square as a quad with its normal up, a triangle whose corner normal
// points against its winding, and a sliver whose first and third corners lie
// 5e-7 apart.
TEST_F(StlFiles, BothWritersSplitQuadsDropDegenerateTrianglesAndFollowTheCornerNormals) {
    // Vertices 0 to 3 are the square and 4 to 6 the triangle, which winds about +z but uses normal
    // 1, (0, 0, -1). Vertex 7 lies 5e-7 from vertex 0, so the last facet is the sliver.
    AddMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {3, 0, 0}, {2, 1, 0}, {5e-7f, 0, 0}},
            {{0, 0, 1}, {0, 0, -1}}, {Facet(0, 1, 2, 3), Facet(4, 5, 6, -1, 1), Facet(0, 1, 7)});
    for (bool binary : {true, false}) {
        SCOPED_TRACE(binary ? "binary" : "ascii");
        const std::string path = dir.file(binary ? "b.stl" : "a.stl");
        ASSERT_EQ(binary ? STL_ExportBinary(SpecOf(path), STL_SCOPE_ALL)
                         : STL_ExportAscii(SpecOf(path), STL_SCOPE_ALL),
                  1);
        const std::vector<Tri> tris = Ours(path);
        ASSERT_EQ(tris.size(), 3u) << "two of the quad, one triangle, no sliver";
        // Compares corner by corner, so the same triangle starting at another corner counts as
        // different.
        auto same = [](const Tri& t, const Tri& expected) {
            for (int k = 0; k < 3; ++k)
                if (std::fabs(t[k].x - expected[k].x) > 1e-6 || std::fabs(t[k].y - expected[k].y) > 1e-6 ||
                    std::fabs(t[k].z - expected[k].z) > 1e-6)
                    return false;
            return true;
        };
        EXPECT_TRUE(same(tris[0], {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0)})) << "corners 0 1 2";
        EXPECT_TRUE(same(tris[1], {Pt3D(1, 1, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 0)})) << "corners 2 3 0";
        // Stored as vertices 4, 5, 6 and written as 4, 6, 5: the first corner stays and the other
        // two change places.
        EXPECT_TRUE(same(tris[2], {Pt3D(2, 0, 0), Pt3D(2, 1, 0), Pt3D(3, 0, 0)}))
            << "turned: its winding now agrees with the corner normal (0, 0, -1)";
        if (binary) {
            const std::string bytes = ReadFileBytes(path);
            // Three records after the 84 bytes of header and count make 234 bytes. The sliver must
            // be missing from the stored count as well as from the records.
            ASSERT_EQ(bytes.size(), 84u + 3 * 50);
            uint32_t count = 0;
            std::memcpy(&count, bytes.data() + 80, 4);
            EXPECT_EQ(count, 3u);
            // The stored normal of the turned facet agrees with its corners.
            float nz = 0;
            // The third record starts at 84 + 2 * 50 = 184, and the z of its normal lies 8 bytes
            // further on, after x and y.
            std::memcpy(&nz, bytes.data() + 84 + 2 * 50 + 8, 4);
            EXPECT_NEAR(nz, -1.0f, 1e-6);
        }
        // This reader merges equal nodes, so the square's shared corners appear once and each
        // corner has to be reached through its triangle's index. Order of triangles and corners
        // must still match our own reading.
        const outside::StlMesh read = Outside(path);
        ASSERT_TRUE(read.read);
        ASSERT_EQ(read.triangles.size(), 3u);
        for (std::size_t i = 0; i < read.triangles.size(); ++i)
            for (std::size_t k = 0; k < 3; ++k) {
                const std::array<double, 3>& p =
                    read.nodes.at(static_cast<std::size_t>(read.triangles[i][k]));
                const Pt3D& q = tris[i][k];
                EXPECT_NEAR(p[0], q.x, 1e-6);
                EXPECT_NEAR(p[1], q.y, 1e-6);
                EXPECT_NEAR(p[2], q.z, 1e-6);
            }
    }
}

TEST_F(StlFiles, CoordinatesAreInTheDocumentUnitWhateverTheLocale) {
    AddMesh({{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 0, 1}}, {Facet(0, 1, 2)});
    SetUnit(4);  // millimetres
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    // Returns null and changes nothing when the locale is not installed; the test then runs with
    // the locale already in force.
    const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    const int16_t ascii = STL_ExportAscii(Spec("mm.stl"), STL_SCOPE_ALL);
    const int16_t binary = STL_ExportBinary(Spec("mm-b.stl"), STL_SCOPE_ALL);
    // Restored before the first ASSERT, which would leave the function on failure and let the
    // comma locale reach later tests.
    std::setlocale(LC_NUMERIC, before.c_str());
    if (!comma)
        std::printf("no comma-decimal locale installed: the C locale only\n");
    ASSERT_EQ(ascii, 1);
    ASSERT_EQ(binary, 1);
    const std::string text = ReadFileBytes(dir.file("mm.stl"));
    // One inch is 25.4 mm, written with six decimals and an exponent. A comma anywhere in the text
    // would mean that the locale got into the numbers.
    EXPECT_NE(text.find("2.540000e+01"), std::string::npos) << text;
    EXPECT_EQ(text.find(','), std::string::npos) << text;
    const std::string bytes = ReadFileBytes(dir.file("mm-b.stl"));
    float x = 0;
    // Skips header and count, then the 12 bytes of the normal, to reach the x of the first corner.
    std::memcpy(&x, bytes.data() + 84 + 12, 4);
    EXPECT_FLOAT_EQ(x, 25.4f);
}

TEST_F(StlFiles, NothingToWriteOrAFailedWriteLeavesTheTargetAsItWas) {
    const std::string path = dir.file("kept.stl");
    WriteFileBytes(path, "the user's file");
    // Nothing selected, then nothing at all.
    AddMesh({{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 0, 1}}, {Facet(0, 1, 2)});
    // The model has a mesh but none is selected, so the selection scope finds nothing although the
    // other scope would.
    EXPECT_EQ(STL_ExportBinary(SpecOf(path), STL_SCOPE_SELECTION), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Nothing selected"), std::string::npos) << messages[0];
    // Now the model itself is empty, so even the widest scope has nothing to write.
    document->model->Clear(1);
    EXPECT_EQ(STL_ExportAscii(SpecOf(path), STL_SCOPE_ALL), 0);
    // The list is not emptied between the steps: each failed export must add exactly one message,
    // giving 1, 2 and then 3.
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(ReadFileBytes(path), "the user's file");
    // A folder that does not exist: a message naming the file, nothing made.
    AddMesh({{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 0, 1}}, {Facet(0, 1, 2)});
    const std::string missing = dir.file("no-such-folder/x.stl");
    EXPECT_EQ(STL_ExportAscii(SpecOf(missing), STL_SCOPE_ALL), 0);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_NE(messages[2].find(missing), std::string::npos) << messages[2];
    // The one entry allowed is kept.stl. A leftover temporary file or a newly made folder would
    // raise the count.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary left";
}

TEST_F(StlFiles, ImportMakesMeshesWhoseNormalsFollowTheCornersOrNamesTheFile) {
    WriteFileBytes(dir.file("two.stl"), Block({kTri}, "a") + Block({kTri2}, "b"));
    // Without a filter the import takes no unit from any options page. Each solid block becomes a
    // mesh of its own.
    ASSERT_EQ(STL_Import(Spec("two.stl"), nullptr), 1);
    std::vector<MeshClass*> meshes;
    for (EntData* e : Entities(ModelList))
        if (auto* m = dynamic_cast<MeshClass*>(e))
            meshes.push_back(m);
    ASSERT_EQ(meshes.size(), 2u);
    // The file says (0, 0, -1); the corners wind about +z.
    EXPECT_FLOAT_EQ(meshes[0]->Normals().at(0).z, 1.0f);
    EXPECT_EQ(meshes[1]->FacetCount(), 1);

    kelSTLFilterC filter(nullptr, 0, nullptr, "*.STL");
    // Index 2 is unit code 4, millimetres, so the 25.4 in the next file must arrive as 1 inch.
    filter.SetImportUnitIndex(2);
    WriteFileBytes(dir.file("mm.stl"), Binary({{Pt3D(25.4, 0, 0), Pt3D(0, 25.4, 0), Pt3D(0, 0, 0)}}));
    ASSERT_EQ(STL_Import(Spec("mm.stl"), &filter), 1);
    // The import leaves the unit code it used in this global.
    EXPECT_EQ(STL_FileUnit, 4);
    // New meshes are appended, so the one just read is the last entity in the list.
    EXPECT_NEAR(dynamic_cast<MeshClass*>(ModelList->TailEntity())->Vertices().at(0).x, 1.0f, 1e-6);

    // Taken after the successful imports, so that the two failures below are measured against a
    // list that already holds meshes.
    const std::size_t before = Entities(ModelList).size();
    messages.clear();
    for (const char* name : {"absent.stl", "short.stl"}) {
        // The first name is never written, so that file does not exist. The second is cut to 100
        // of its 134 bytes, which leaves no whole record.
        if (std::strcmp(name, "short.stl") == 0)
            WriteFileBytes(dir.file(name), Binary({kTri}).substr(0, 100));
        EXPECT_EQ(STL_Import(Spec(name), nullptr), 0) << name;
        ASSERT_FALSE(messages.empty());
        // Messages are not cleared between the two names. If the second import reported nothing,
        // the last message would still name the first file and this check would fail.
        EXPECT_NE(messages.back().find(name), std::string::npos) << messages.back();
    }
    EXPECT_EQ(Entities(ModelList).size(), before);
}

}  // namespace
}  // namespace torvex::test
