// COB files written here byte by byte: faces of three and four corners, holes,
// faces left out and counted, the material colour and its map blocks, the
// position matrix, refused and cut files, and the import into a drawing.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/files/cob/cob_reader.h"
#include "modeling/files/doc_exchange.h"
#include "modeling/files/doc_layout.h"
#include "modeling/undo/undolist.h"
#include "tests/files/cob_bytes.h"
#include "tests/files/doc_test_support.h"

namespace torvex::test {
namespace {

// Collects the meshes that COB_ReadBuffer hands over, in file order, so a test can inspect them
// after the read. The sink owns them: it must outlive each pointer that AddMesh returned. Growth
// of the vector moves the unique_ptrs, not the meshes, so those pointers stay valid while more
// meshes arrive.
class KeptMeshes : public CobMeshSink {
  public:
    MeshClass* AddMesh(std::unique_ptr<MeshClass> mesh) override {
        meshes.push_back(std::move(mesh));
        return meshes.back().get();
    }
    std::vector<std::unique_ptr<MeshClass>> meshes;
};

// Passes the bytes to the reader without a drawing or a file on disk. Meshes finished before an
// error stay in the sink, which is why tests check status and mesh count separately.
CobReadResult Read(const std::string& file, KeptMeshes* sink) {
    return COB_ReadBuffer(reinterpret_cast<const unsigned char*>(file.data()), file.size(), *sink);
}

using CobRead = DocFixture;

TEST_F(CobRead, FacesBecomeFacetsAndThoseLeftOutAreCounted) {
    struct Case {
        const char* name;
        std::vector<Face> faces;
        int32_t facets;
        // Faces left out and reported. A dropped hole does not count, so "hole dropped" expects 0.
        // PolH has five points, 0 to 4, which puts index 9 past the list.
        int64_t skipped;
    } cases[] = {
        {"triangle", {{{0, 1, 2}}}, 1, 0},
        {"quadrilateral", {{{0, 1, 2, 3}}}, 2, 0},
        {"hole dropped", {{{0, 1, 2}}, {{0, 1, 2}, true}}, 1, 0},
        {"five corners and an index past the list", {{{0, 1, 2, 3, 4}}, {{0, 1, 9}}, {{0, 1, 2}}}, 1, 2},
        {"two corners and a negative index", {{{0, 1}}, {{-1, 1, 2}}}, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeptMeshes sink;
        const CobReadResult r = Read(Header() + PolH(c.faces) + End(), &sink);
        EXPECT_EQ(r.status, CobReadStatus::ok);
        // The mesh arrives even when none of its faces could be used, as in the last case with 0
        // facets.
        ASSERT_EQ(sink.meshes.size(), 1u);
        EXPECT_EQ(sink.meshes[0]->FacetCount(), c.facets);
        EXPECT_EQ(r.facesSkipped, c.skipped);
    }
}

TEST_F(CobRead, MaterialsColourTheMeshBeforeThemAndKeepTheNextChunk) {
    struct Case {
        const char* name;
        std::string materials;
        // Components are cut, not rounded: 0.5 * 255 = 127.5 gives 127. Of two materials in a row
        // the later one wins.
        Color8 want;
    } cases[] = {
        {"the last of two", Mat1(1, 0, 0) + Mat1(0, 0.5f, 1), Color8(0, 127, 255)},
        {"environment then bump", Mat1(0, 1, 0, MapBlock("e:", 0) + MapBlock("b:", 5)), Color8(0, 255, 0)},
        {"all three maps", Mat1(0, 0, 1, MapBlock("e:", 0) + MapBlock("t:", 4) + MapBlock("b:", 5)),
         Color8(0, 0, 255)},
        {"no map block", Mat1(1, 1, 0), Color8(255, 255, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeptMeshes sink;
        // A second object after the materials proves the chunk header after
        // them was read whole.
        const CobReadResult r =
            Read(Header() + PolH({{{0, 1, 2}}}) + c.materials + PolH({{{0, 1, 2}}}) + End(), &sink);
        EXPECT_EQ(r.status, CobReadStatus::ok);
        ASSERT_EQ(sink.meshes.size(), 2u);
        Color8 got;
        sink.meshes[0]->GetColor(&got);
        EXPECT_EQ(got.red, c.want.red);
        EXPECT_EQ(got.green, c.want.green);
        EXPECT_EQ(got.blue, c.want.blue);
    }
}

TEST_F(CobRead, ThePositionMatrixPlacesTheMesh) {
    KeptMeshes sink;
    // The group chunk, a name and 24 zero floats, must be stepped over: it yields no mesh, and its
    // name "g" must not reach the polygon object.
    Read(Header() + Chunk("Grou", Bytes().Name("g").b + std::string(24 * 4, '\0')) + PolH({{{0, 1, 2}}}, 5) +
             End(),
         &sink);
    ASSERT_EQ(sink.meshes.size(), 1u);
    double minX = 1e9;
    for (const DPt3D& v : sink.meshes[0]->Vertices())
        minX = std::min(minX, static_cast<double>(v.x));
    // The face uses x values 0 and 1, shifted by dx = 5 to 5 and 6.
    EXPECT_NEAR(minX, 5, 1e-6);
    EXPECT_STREQ(sink.meshes[0]->Name(), "Cube");
}

TEST_F(CobRead, RefusedAndCutFiles) {
    const std::string good = PolH({{{0, 1, 2}}});
    std::string hugeCount = PolH({{{0, 1, 2}}});
    // The vertex count (after name, axes and matrix) made far larger than the file.
    std::memcpy(hugeCount.data() + 20 + 8 + 24 * 4, "\xff\xff\xff\x7f", 4);
    // A bad head gives no meshes. A file cut later keeps the object read before the cut, and a
    // missing end chunk alone is no error, as "header only" shows.
    struct Case {
        const char* name;
        std::string file;
        CobReadStatus status;
        std::size_t meshes;
    } cases[] = {
        {"ascii variant", Header('A') + good + End(), CobReadStatus::notCob, 0},
        {"not caligari", std::string(64, 'x'), CobReadStatus::notCob, 0},
        {"cut inside the second object", Header() + good + good.substr(0, good.size() - 3),
         CobReadStatus::truncated, 1},
        {"count past the file", Header() + good + hugeCount + End(), CobReadStatus::truncated, 1},
        {"name of 10,000 bytes cut", Header() + PolH({{{0, 1, 2}}}, 0, std::string(10000, 'n')) + End(),
         CobReadStatus::ok, 1},
        {"header only", Header(), CobReadStatus::ok, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeptMeshes sink;
        EXPECT_EQ(Read(c.file, &sink).status, c.status);
        EXPECT_EQ(sink.meshes.size(), c.meshes);
        for (const auto& m : sink.meshes)
            EXPECT_LE(std::strlen(m->Name()), COB_NAME_CHARS);
    }
}

TEST_F(CobRead, AMergeIsOneUndoStepAndFacesLeftOutAreToldOnce) {
    UndoList history;
    undo_SetCurrent(&history);
    DocServices s = DOC_Services();
    // Ties the import's begin and end calls to this local history, which is what groups all its
    // meshes into one step. The lambdas hold it by reference.
    s.beginUndoCommand = [&](const std::string& name) { history.InitList(name.c_str(), 1); };
    s.endUndoCommand = [&] { history.CloseList(); };
    DOC_SetServices(s);
    DOC_RegisterImporter(COB_FILE_TYPE, [](const FileSpec& spec, int) -> short { return COB_Import(spec); });
    // An entity from before the merge: it makes the total 1 + 2 meshes = 3 and must be the one
    // that survives the undo.
    AddLine(1);
    WriteFileBytes(dir.file("two.cob"),
                   Header() + PolH({{{0, 1, 2}}, {{0, 1, 9}}, {{0, 1}}}) + PolH({{{0, 1, 2, 3}}}) + End());
    ASSERT_EQ(FILE_Import(Spec("two.cob"), COB_FILE_TYPE, DOC_READ_MERGE), 1);
    EXPECT_EQ(Entities(ModelList).size(), 3u);
    EXPECT_EQ(messages.size(), 1u) << "two faces left out, one message";
    ASSERT_EQ(history.CountUndo(), 1);
    history.PerformUndo(0);
    // Undone entities can remain in the list marked as deleted, so the live ones are counted by
    // their state instead of the list's size.
    int live = 0;
    for (EntData* e : Entities(ModelList))
        live += e->Flags().deleteState == ENT_LIVE ? 1 : 0;
    EXPECT_EQ(live, 1);

    messages.clear();
    WriteFileBytes(dir.file("ascii.cob"), Header('A'));
    // Called directly, without FILE_Import: a refused file returns 0 and gives one message of its
    // own.
    EXPECT_EQ(COB_Import(Spec("ascii.cob")), 0);
    EXPECT_EQ(messages.size(), 1u);
    // Puts back an empty importer and detaches the history, which is about to go out of scope, so
    // that later tests meet neither.
    DOC_RegisterImporter(COB_FILE_TYPE, {});
    undo_SetCurrent(nullptr);
}

}  // namespace
}  // namespace torvex::test
