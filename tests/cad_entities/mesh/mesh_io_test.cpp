// The mesh's saved form: meshes with and without facets reopen exactly from
// documents in both encodings; a record of another version is stepped over with
// the next record read where it starts; damaged counts and indices are reported
// and the record kept as a generic one, never a crash; and the facet stream's
// own rules.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "modeling/base/filetypes.h"
#include "modeling/base/fio.h"
#include "modeling/cad_entities/mesh/facet_stream.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/mesh/mesh_doc.h"
#include "modeling/files/doc_generic.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "tests/files/doc_test_support.h"
#include "tests/support/log_capture.h"

namespace torvex::test {
namespace {

constexpr int32_t kSentinel = 0x5EED;

// Everything a mesh keeps, as bytes: the header's kind and def points, then the
// snapshot of its fields and arrays.
std::vector<unsigned char> Describe(EntData& e) {
    auto* m = dynamic_cast<MeshClass*>(&e);
    if (m == nullptr)
        return {};
    std::vector<unsigned char> out = m->MakeSnapshot();
    out.push_back(m->IsSubType());
    for (int32_t i = 0; i < m->AllocatedPts(); ++i) {
        const Pt3D p = m->RefPts(i);
        const auto* bytes = reinterpret_cast<const unsigned char*>(&p);
        out.insert(out.end(), bytes, bytes + sizeof p);
    }
    return out;
}

// A mesh of two quadrilaterals and a triangle with every field set, at values
// that the text encoding keeps exactly.
MeshClass* FullMesh() {
    auto* m = new MeshClass();
    const Pt3D quad[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0.5}, {0, 1, 0.5}};
    m->AddFacet(4, quad, 0);
    const Pt3D tri[3] = {{1, 0, 0}, {2, 0, 0.25}, {1, 1, 0.5}};
    m->AddFacet(3, tri, 0);
    MeshFields& f = m->Fields();
    f.reversed = 1;
    f.samplingKind = MESH_SAMPLE_DENSE_END;
    f.reservedShorts[1] = 7;
    f.extrusion = Pt3D(0.5, -2, 3.25);
    f.reservedVector = Pt3D(1, 2, 3);
    f.curveCount = 3;
    f.pointsPerCurve = 12;
    f.reservedDoubles[4] = -1.5;
    f.reservedByte = 9;
    return m;
}

class MeshDocumentTest : public DocFixture {
  protected:
    void SetUp() override {
        DocFixture::SetUp();
        DOC_ResetEntityKinds();
        mesh_RegisterDocumentKind();
    }
    void Add(EntData* e) {
        e->Flags().layer = document->layers->GetCurrentIndex();
        document->model->Append(e);
    }
    std::vector<std::vector<unsigned char>> Model() const {
        std::vector<std::vector<unsigned char>> out;
        for (EntData* e : Entities(document->model.get()))
            out.push_back(Describe(*e));
        return out;
    }
};

TEST_F(MeshDocumentTest, MeshesReopenExactlyInBothEncodings) {
    Add(FullMesh());
    // Without facets: the record carries its fields and no arrays.
    auto* bare = new MeshClass();
    bare->SetSubType(MESH_EXTRUDED);
    bare->Fields().extrusion = Pt3D(0, 0, 4);
    bare->Fields().pointsPerCurve = 5;
    Add(bare);
    const Pt3D nodes[3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
    Add(new MeshClass(nodes, 3));
    const auto before = Model();
    ASSERT_EQ(before.size(), 3u);
    for (short type : {FILETYPE_NATIVE, FILETYPE_NATIVE_TEXT}) {
        const std::string name = type == FILETYPE_NATIVE ? "mesh.tx" : "mesh.asc";
        ASSERT_EQ(DOC_SaveNative(Spec(name), type, DOC_SAVE), 1);
        ASSERT_EQ(DOC_ImportNative(Spec(name), type, DOC_READ_OPEN), 1);
        EXPECT_EQ(Model(), before) << name;
        for (EntData* e : Entities(document->model.get()))
            EXPECT_NE(dynamic_cast<MeshClass*>(e), nullptr) << name;
    }
    EXPECT_TRUE(messages.empty());
}

// One mesh record (header and block) written in a mode, then the sentinel.
std::string WriteRecord(const std::string& path, signed char mode, MeshClass& mesh, long* blockStart) {
    FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
    EXPECT_NE(out, nullptr);
    WriteBinaryHeader(out, mode, &mesh, FILE_SAVE_GENERATION_CURRENT);
    *blockStart = std::ftell(out);
    mesh.WriteData(out, mode, FILE_SAVE_GENERATION_CURRENT);
    FIO_WriteLong(out, mode, kSentinel);
    EXPECT_TRUE(FIO_Close(out, mode));
    return path;
}

// Reads one record of type 3 through the document's factory; the result, and
// the sentinel must follow whenever the record was kept.
struct ReadOutcome {
    int result = 0;
    bool mesh = false;
    bool generic = false;
    bool aligned = false;
};
ReadOutcome ReadRecord(const std::string& path, signed char mode) {
    ReadOutcome r;
    FILE* in = FIO_Open(mode, FIO_OP_READ, path.c_str());
    if (in == nullptr)
        return r;
    EntListClass list(EntListOwnership::Owning);
    r.result = DOC_ReadEntity(in, mode, ENT_MESH, -1, list);
    if (r.result == ENT_READ_OK) {
        EntData* e = EntListClass::GetHead(&list)->GetEntity();
        auto* m = dynamic_cast<MeshClass*>(e);
        r.mesh = m != nullptr;
        r.generic = dynamic_cast<GenericClass*>(e) != nullptr;
        // A mesh that was kept always holds indices within its arrays.
        if (m != nullptr) {
            EXPECT_TRUE(mesh_FacetsFit(m->Facets(), m->Vertices().size(), m->Normals().size()));
        }
        r.aligned = FIO_ReadLong(in, mode) == kSentinel && !FIO_Failed(in);
    }
    FIO_Close(in, mode);
    list.Clear(1);
    return r;
}

void Patch(const std::string& path, long offset, const void* bytes, std::size_t n) {
    FILE* f = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fseek(f, offset, SEEK_SET);
    std::fwrite(bytes, 1, n, f);
    std::fclose(f);
}

void PatchLong(const std::string& path, long offset, int32_t value) {
    const unsigned char be[4] = {static_cast<unsigned char>(value >> 24),
                                 static_cast<unsigned char>(value >> 16),
                                 static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
    Patch(path, offset, be, 4);
}

class MeshRecordTest : public ::testing::Test {
  protected:
    void SetUp() override {
        DOC_ResetEntityKinds();
        mesh_RegisterDocumentKind();
    }
    void TearDown() override { DOC_ResetEntityKinds(); }
    TempDir dir;
};

TEST_F(MeshRecordTest, AnotherVersionIsSteppedOverInBothBlockEncodings) {
    for (signed char mode : {FIO_MODE_BINARY_DOC, FIO_MODE_TEXT_DOC}) {
        SCOPED_TRACE(static_cast<int>(mode));
        std::unique_ptr<MeshClass> mesh(FullMesh());
        long block = 0;
        const std::string path = WriteRecord(dir.file("v2.rec"), mode, *mesh, &block);
        if (mode == FIO_MODE_BINARY_DOC) {
            const unsigned char two[2] = {0, 2};
            Patch(path, block + 4, two, 2);
        } else {
            // The text block: the length line (13 bytes), then the version line.
            Patch(path, block + 13, "2", 1);
        }
        // Read directly, the record answers 100 and leaves the stream at the next record.
        FILE* in = FIO_Open(mode, FIO_OP_READ, path.c_str());
        ASSERT_NE(in, nullptr);
        MeshClass fresh;
        EXPECT_EQ(fresh.Read(in, mode), ENT_READ_DECLINED);
        EXPECT_EQ(FIO_ReadLong(in, mode), kSentinel);
        EXPECT_FALSE(FIO_Failed(in));
        FIO_Close(in, mode);
        EXPECT_EQ(fresh.FacetCount(), 0);
        // Through the document's factory it is kept as a generic record.
        const ReadOutcome r = ReadRecord(path, mode);
        EXPECT_EQ(r.result, ENT_READ_OK);
        EXPECT_TRUE(r.generic);
        EXPECT_TRUE(r.aligned);
    }
}

TEST_F(MeshRecordTest, CountsAndIndicesThatDoNotFitAreReportedAndKeptGeneric) {
    std::unique_ptr<MeshClass> mesh(FullMesh());
    long block = 0;
    const std::string clean = dir.file("clean.rec");
    WriteRecord(clean, FIO_MODE_BINARY_DOC, *mesh, &block);
    const long counts = block + 4 + 2;  // after the length slot and the version
    FILE* probe = std::fopen(clean.c_str(), "rb");
    std::fseek(probe, 0, SEEK_END);
    const long end = std::ftell(probe) - 4;  // the sentinel follows the block
    std::fclose(probe);
    struct Case {
        const char* name;
        long offset;
        int32_t value;
    };
    const Case cases[] = {
        {"vertex count far beyond the block", counts, 0x7FFFFFFF},
        {"negative normal count", counts + 4, -3},
        {"facet count one too many", counts + 8, 3},
        {"facet count one too few", counts + 8, 1},
        {"a vertex index past the vertices", end - 32 + 4, 7},
        {"a normal index below zero", end - 32 + 16, -2},
        {"a triangle's fourth normal set", end - 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("damaged.rec");
        std::filesystem::copy_file(clean, path, std::filesystem::copy_options::overwrite_existing);
        PatchLong(path, c.offset, c.value);
        ErrorCapture errors;
        const ReadOutcome r = ReadRecord(path, FIO_MODE_BINARY_DOC);
        EXPECT_EQ(r.result, ENT_READ_OK);
        EXPECT_TRUE(r.generic);
        EXPECT_TRUE(r.aligned);
        EXPECT_TRUE(errors.Contains("Mesh record")) << errors.Text();
    }
    // The clean record reads as a mesh.
    const ReadOutcome r = ReadRecord(clean, FIO_MODE_BINARY_DOC);
    EXPECT_TRUE(r.mesh);
    EXPECT_TRUE(r.aligned);
}

// Random damage anywhere in the record: every read ends in a kept mesh whose
// indices fit, a generic record, or a failed read, in every encoding.
TEST_F(MeshRecordTest, FuzzedRecordsNeverCrash) {
    std::mt19937 random(38);
    for (signed char mode : {FIO_MODE_BINARY_DOC, FIO_MODE_TEXT_DOC, FIO_MODE_BINARY, FIO_MODE_TEXT}) {
        std::unique_ptr<MeshClass> mesh(FullMesh());
        long block = 0;
        const std::string clean = dir.file("fuzz_clean.rec");
        WriteRecord(clean, mode, *mesh, &block);
        const auto size = static_cast<long>(std::filesystem::file_size(clean));
        int kept = 0;
        for (int round = 0; round < 300; ++round) {
            const std::string path = dir.file("fuzz.rec");
            std::filesystem::copy_file(clean, path, std::filesystem::copy_options::overwrite_existing);
            std::uniform_int_distribution<long> where(block, size - 1);
            const int flips = 1 + round % 4;
            for (int k = 0; k < flips; ++k) {
                const unsigned char byte = static_cast<unsigned char>(random());
                Patch(path, where(random), &byte, 1);
            }
            const ReadOutcome r = ReadRecord(path, mode);
            EXPECT_TRUE(r.result == ENT_READ_OK || r.result == ENT_READ_FAILED);
            kept += r.mesh ? 1 : 0;
        }
        // In binary, damage to the coordinates alone still reads.
        if (mode == FIO_MODE_BINARY_DOC || mode == FIO_MODE_BINARY) {
            EXPECT_GT(kept, 0) << static_cast<int>(mode);
        }
    }
}

TEST(FacetStream, ArraysAsWrittenAndTheThreePointRule) {
    TempDir dir;
    const std::string path = dir.file("facets.bin");
    std::vector<DPt3D> points(8), normals(8);
    for (int i = 0; i < 8; ++i) {
        points[i] = DPt3D(i, i * 0.5f, -i);
        normals[i] = DPt3D(0, 0, i % 2 ? 1.0f : -1.0f);
    }
    std::vector<FacetRec> facets(12);
    for (int i = 0; i < 12; ++i) {
        facets[i].point0 = i % 8, facets[i].point1 = (i + 1) % 8, facets[i].point2 = (i + 2) % 8;
        facets[i].point3 = i % 3 ? -1 : (i + 3) % 8;
        facets[i].normal0 = facets[i].point0, facets[i].normal1 = facets[i].point1;
        facets[i].normal2 = facets[i].point2, facets[i].normal3 = facets[i].point3;
    }
    const signed char mode = FIO_MODE_BINARY;
    FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
    facet_WriteArrays(out, mode, points, normals, facets);
    FIO_Close(out, mode);
    EXPECT_EQ(std::filesystem::file_size(path), (8u + 8u) * 12u + 12u * 32u);

    std::vector<DPt3D> p, n;
    std::vector<FacetRec> f;
    FILE* in = FIO_Open(mode, FIO_OP_READ, path.c_str());
    EXPECT_EQ(facet_ReadArrays(in, mode, 8, 8, 12, 1000, &p, &n, &f), FacetReadResult::read);
    FIO_Close(in, mode);
    ASSERT_EQ(f.size(), 12u);
    EXPECT_EQ(std::memcmp(p.data(), points.data(), sizeof(DPt3D) * 8), 0);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(f[i].point3, facets[i].point3);  // a triangle keeps its -1
        EXPECT_EQ(f[i].normal2, facets[i].normal2);
    }
    // With exactly three points every fourth index is -1, whatever was stored.
    in = FIO_Open(mode, FIO_OP_READ, path.c_str());
    EXPECT_EQ(facet_ReadArrays(in, mode, 3, 3, 2, 1000, &p, &n, &f), FacetReadResult::read);
    FIO_Close(in, mode);
    EXPECT_EQ(f[0].point3, -1);
    EXPECT_EQ(f[0].normal3, -1);
    // A zero count reads nothing; counts beyond the bytes left read nothing.
    EXPECT_EQ(facet_ReadArrays(nullptr, mode, 4, 0, 2, 1000, &p, &n, &f), FacetReadResult::empty);
    EXPECT_TRUE(p.empty() && n.empty() && f.empty());
    EXPECT_EQ(facet_ReadArrays(nullptr, mode, 8, 8, 12, 575, &p, &n, &f), FacetReadResult::tooLarge);
    // Nothing is written without facets.
    out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
    facet_WriteArrays(out, mode, points, normals, {});
    FIO_Close(out, mode);
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

}  // namespace
}  // namespace torvex::test
