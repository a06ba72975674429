// The facets of any entity: when Ent_GetFacetMesh facets a solid again (its
// refresh mode, stale facets in mode 2, a failed faceting, the stale code around a run), what
// Ent_CountFacets counts (never faceting; faces by position; other kinds
// through their registered count source), and the mesh facet stream of an entity written and read
// back, hostile arrays refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "modeling/acis/mesh/facets.h"
#include "modeling/base/fio.h"
#include "tests/acis/acis_fakes.h"
#include "tests/acis/array_mesh.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// Adds a face of `points` points (a fan of triangles, one normal per point)
// with `facets` facets.
void AddFan(FaceListClass& list, int32_t id, int32_t points, int32_t facets) {
    PerFaceInfo* face = list.FaceAt(list.AddFaceRecord(id, points, points, facets));
    for (int32_t k = 0; k < points; ++k) {
        face->AddVertex(DPt3D(static_cast<float>(k), static_cast<float>(id), 0));
        face->AddNormal(DPt3D(0, 0, 1));
    }
    for (int32_t f = 0; f < facets; ++f)
        face->AddFacet(FacetRec{0, f + 1, f + 2, -1, 0, f + 1, f + 2, -1, id});
}

// A solid that counts the facetings asked of it and the stale codes it is
// given; a faceting makes two faces of one id (3 + 4 points, 1 + 2 facets), or
// nothing when it is told to fail.
class CountingSolid : public FakeBodyEntity {
  public:
    CountingSolid() : FakeBodyEntity(ENT_SOLID) {}
    void RefreshFacets() override {
        ++facetings;
        codeAtFaceting = code;
        faces.reset();
        if (fail)
            return;
        AddFan(*FacetList(true), 5, 3, 1);
        AddFan(*FacetList(true), 5, 4, 2);
    }
    void SetFacetStaleCode(uint8_t c) override { code = c; }
    bool FacetsStale() const override { return code != 0; }

    int facetings = 0;
    bool fail = false;
    uint8_t code = 2;  // adjusted parameters asked for earlier
    uint8_t codeAtFaceting = 0;
};

class FacetAccess : public ::testing::Test {
  protected:
    void SetUp() override { previous_ = Ent_SetFacetMeshSource(ENT_MESH, ArrayMeshSource); }
    void TearDown() override { Ent_SetFacetMeshSource(ENT_MESH, previous_); }

    FacetMeshSource previous_ = nullptr;
};

TEST_F(FacetAccess, RefreshModeDecidesWhenASolidIsFacetedAgain) {
    CountingSolid solid;
    FacetMeshView view;
    // Mode 0 facets a solid that was never faceted, once, with a stale code of 1.
    ASSERT_TRUE(Ent_GetFacetMesh(&solid, &view, 0));
    EXPECT_EQ(solid.facetings, 1);
    EXPECT_EQ(solid.codeAtFaceting, 1);
    EXPECT_EQ(solid.code, 0);
    EXPECT_EQ(view.pointCount, 7);
    EXPECT_EQ(view.normalCount, 7);
    EXPECT_EQ(view.facetCount, 3);
    // The second face's facets index the merged arrays past the first face's points.
    EXPECT_EQ(view.facets[1].point1, 3 + 1);
    // A second mode-0 call hands out the facets without faceting; so does mode 2
    // while they are up to date.
    ASSERT_TRUE(Ent_GetFacetMesh(&solid, &view, 0));
    ASSERT_TRUE(Ent_GetFacetMesh(&solid, &view, 2));
    EXPECT_EQ(solid.facetings, 1);
    EXPECT_EQ(view.facetCount, 3);
    // Stale facets: mode 0 still hands them out, mode 2 facets again first.
    solid.code = 1;
    ASSERT_TRUE(Ent_GetFacetMesh(&solid, &view, 0));
    EXPECT_EQ(solid.facetings, 1);
    ASSERT_TRUE(Ent_GetFacetMesh(&solid, &view, 2));
    EXPECT_EQ(solid.facetings, 2);
    EXPECT_EQ(solid.code, 0);
    // Mode 1 facets again, also with no outputs at all.
    ASSERT_TRUE(Ent_GetFacetMesh(&solid, &view, 1));
    EXPECT_EQ(solid.facetings, 3);
    EXPECT_FALSE(Ent_GetFacetMesh(&solid, nullptr, 1));
    EXPECT_EQ(solid.facetings, 4);
    EXPECT_EQ(solid.code, 0);
}

TEST_F(FacetAccess, AFailedFacetingHandsOutNothingAndTheNextCallTriesAgain) {
    CountingSolid solid;
    solid.fail = true;
    FacetMeshView view;
    view.facetCount = 99;
    view.points = reinterpret_cast<const DPt3D*>(&view);
    EXPECT_FALSE(Ent_GetFacetMesh(&solid, &view, 0));
    EXPECT_EQ(solid.facetings, 1);
    EXPECT_EQ(view.pointCount, 0);
    EXPECT_EQ(view.normalCount, 0);
    EXPECT_EQ(view.facetCount, 0);
    EXPECT_EQ(view.points, nullptr);
    EXPECT_EQ(view.normals, nullptr);
    EXPECT_EQ(view.facets, nullptr);
    EXPECT_EQ(solid.code, 0);
    // An empty face list is faceted again even in mode 0.
    solid.FacetList(true);
    EXPECT_FALSE(Ent_GetFacetMesh(&solid, &view, 0));
    EXPECT_EQ(solid.facetings, 2);
    solid.fail = false;
    EXPECT_TRUE(Ent_GetFacetMesh(&solid, &view, 0));
    EXPECT_EQ(solid.facetings, 3);
}

TEST_F(FacetAccess, OtherKindsHandOutNothing) {
    ArrayMesh empty;
    FakeBodyEntity line(ENT_LINE), oldSurface(2), group(ENT_GROUP);
    for (EntData* e : std::initializer_list<EntData*>{&empty, &line, &oldSurface, &group, nullptr}) {
        FacetMeshView view;
        view.pointCount = 3;
        EXPECT_FALSE(Ent_GetFacetMesh(e, &view, 1));
        EXPECT_EQ(view.pointCount, 0);
        EXPECT_EQ(view.facets, nullptr);
        int32_t points = -1, facets = -1;
        Ent_CountFacets(e, &points, &facets);
        EXPECT_EQ(points, 0);
        EXPECT_EQ(facets, 0);
    }
    Ent_CountFacets(&line, nullptr, nullptr);
}

// Counting never facets, and counts every face by its position: two faces of
// one id are both counted, each once.
TEST_F(FacetAccess, CountingNeverFacetsAndCountsEveryFace) {
    CountingSolid solid;
    int32_t points = -1, facets = -1;
    Ent_CountFacets(&solid, &points, &facets);
    EXPECT_EQ(points, 0);
    EXPECT_EQ(facets, 0);
    EXPECT_EQ(solid.facetings, 0);

    AddFan(*solid.FacetList(true), 5, 3, 1);
    AddFan(*solid.FacetList(true), 5, 10, 8);
    AddFan(*solid.FacetList(true), 6, 4, 2);
    Ent_CountFacets(&solid, &points, &facets);
    EXPECT_EQ(points, 17);
    EXPECT_EQ(facets, 11);
    EXPECT_EQ(solid.facetings, 0);
    // What the merged arrays hold, so that buffers sized by the count fit them.
    FacetMeshView view;
    ASSERT_TRUE(Ent_GetFacetMesh(&solid, &view, 0));
    EXPECT_EQ(view.pointCount, points);
    EXPECT_EQ(view.facetCount, facets);
}

// Kinds without a face list of their own (groups) are counted by the source
// registered for their type; removing it counts them 0 again.
bool CountSeven(EntData*, int32_t* points, int32_t* facets) {
    *points = 7;
    *facets = 3;
    return true;
}

TEST_F(FacetAccess, ARegisteredCountSourceAnswersForItsType) {
    EntData group;
    group.SetType(ENT_GROUP);
    const FacetCountSource before = Ent_SetFacetCountSource(ENT_GROUP, CountSeven);
    int32_t points = -1, facets = -1;
    Ent_CountFacets(&group, &points, &facets);
    EXPECT_EQ(points, 7);
    EXPECT_EQ(facets, 3);
    Ent_SetFacetCountSource(ENT_GROUP, nullptr);
    Ent_CountFacets(&group, &points, &facets);
    EXPECT_EQ(points, 0);
    EXPECT_EQ(facets, 0);
    Ent_SetFacetCountSource(ENT_GROUP, before);
}

// ---- the mesh facet stream of an entity ----

class EntityFacetStream : public FacetAccess {
  protected:
    // Writes inside a length-prefixed block; answers the block's payload size.
    template <typename Body>
    long Write(signed char mode, Body body) {
        FILE* out = FIO_Open(mode, FIO_OP_WRITE, path_.c_str());
        EXPECT_NE(out, nullptr);
        const long start = FIO_BeginBlock(out, mode);
        const long first = std::ftell(out);
        body(out);
        const long size = std::ftell(out) - first;
        FIO_EndBlock(out, mode, start);
        FIO_Close(out, mode);
        return size;
    }
    // Reads the block with the counts; the answer and where the stream stopped
    // within the block.
    int16_t Read(signed char mode, int32_t points, int32_t normals, int32_t facets,
                 long* consumed = nullptr) {
        FILE* in = FIO_Open(mode, FIO_OP_READ, path_.c_str());
        EXPECT_NE(in, nullptr);
        const long start = std::ftell(in);
        const long end = start + FIO_ReadBlockLength(in, mode);
        const long first = std::ftell(in);
        const int16_t result =
            MESH_ReadFacetArrays(in, mode, points, normals, facets, end, &points_, &normals_, &facets_);
        if (consumed != nullptr)
            *consumed = std::ftell(in) - first;
        FIO_Close(in, mode);
        return result;
    }

    // A mesh of 8 points, 8 normals and 12 facets, some of them quadrilaterals.
    static void FillCube(ArrayMesh& m) {
        m.points.clear();
        m.normals.clear();
        for (int k = 0; k < 8; ++k) {
            m.points.emplace_back(k & 1 ? 1.5f : -1.5f, k & 2 ? 0.25f : -0.25f, k & 4 ? 3.0f : 0.0f);
            m.normals.emplace_back(0, k & 1 ? 1.0f : -1.0f, 0);
        }
        for (int32_t f = 0; f < 12; ++f) {
            if (f % 3 == 0)
                m.Quad(f % 8, (f + 1) % 8, (f + 2) % 8, (f + 3) % 8);
            else
                m.Triangle(f % 8, (f + 5) % 8, (f + 6) % 8);
            FacetRec& r = m.facets.back();
            r.normal0 = 7 - r.point0;
            r.normal1 = 7 - r.point1;
            r.normal2 = 7 - r.point2;
            r.normal3 = r.point3 == -1 ? -1 : 7 - r.point3;
        }
    }

    TempDir dir_;
    std::string path_ = dir_.file("facets.tx");
    std::vector<DPt3D> points_, normals_;
    std::vector<FacetRec> facets_;
};

TEST_F(EntityFacetStream, AMeshRoundTripsInBothEncodings) {
    ArrayMesh mesh;
    FillCube(mesh);
    for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const long size =
            Write(mode, [&](FILE* out) { EXPECT_EQ(MESH_WriteFacetArrays(out, mode, &mesh), 1); });
        if (mode == FIO_MODE_BINARY_DOC)
            EXPECT_EQ(size, (8 + 8) * 3 * 4 + 12 * 8 * 4);
        ASSERT_EQ(Read(mode, 8, 8, 12), 1);
        ASSERT_EQ(points_.size(), 8u);
        ASSERT_EQ(normals_.size(), 8u);
        ASSERT_EQ(facets_.size(), 12u);
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(points_[k].x, mesh.points[k].x);
            EXPECT_EQ(points_[k].z, mesh.points[k].z);
            EXPECT_EQ(normals_[k].y, mesh.normals[k].y);
        }
        for (int f = 0; f < 12; ++f) {
            const FacetRec& a = mesh.facets[f];
            const FacetRec& b = facets_[f];
            EXPECT_EQ((std::vector<int32_t>{b.point0, b.point1, b.point2, b.point3, b.normal0, b.normal1,
                                            b.normal2, b.normal3, b.faceId}),
                      (std::vector<int32_t>{a.point0, a.point1, a.point2, a.point3, a.normal0, a.normal1,
                                            a.normal2, a.normal3, 0}));
        }
    }
}

TEST_F(EntityFacetStream, ASolidsFacetsAreWrittenAsTheyAreAndNothingWithoutFacets) {
    CountingSolid solid;
    for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC}) {
        // Without facets nothing is written, and the solid is not faceted for it.
        EXPECT_EQ(Write(mode, [&](FILE* out) { EXPECT_EQ(MESH_WriteFacetArrays(out, mode, &solid), 1); }), 0);
        EXPECT_EQ(solid.facetings, 0);
    }
    AddFan(*solid.FacetList(true), 5, 3, 1);
    AddFan(*solid.FacetList(true), 5, 4, 2);
    for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC}) {
        Write(mode, [&](FILE* out) { MESH_WriteFacetArrays(out, mode, &solid); });
        ASSERT_EQ(Read(mode, 7, 7, 3), 1);
        EXPECT_EQ(facets_[2].point2, 3 + 3);
        EXPECT_FLOAT_EQ(points_[6].x, 3.0f);
    }
    EXPECT_EQ(solid.facetings, 0);
}

TEST_F(EntityFacetStream, ThreePointMeshesReadAsTriangles) {
    for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC}) {
        Write(mode, [&](FILE* out) {
            for (int k = 0; k < 6; ++k)
                DPt3D(static_cast<float>(k), 0, 0).Write(out, mode);
            for (int f = 0; f < 2; ++f)
                for (int32_t v : {0, 1, 2, 2, 0, 1, 2, 1})  // fourth indices that are not -1
                    FIO_WriteLong(out, mode, v);
        });
        ASSERT_EQ(Read(mode, 3, 3, 2), 1);
        for (const FacetRec& f : facets_) {
            EXPECT_EQ(f.point3, -1);
            EXPECT_EQ(f.normal3, -1);
            EXPECT_EQ(f.point2, 2);
        }
    }
}

TEST_F(EntityFacetStream, ACountOfZeroReadsNothing) {
    ArrayMesh mesh;
    FillCube(mesh);
    for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC}) {
        Write(mode, [&](FILE* out) { MESH_WriteFacetArrays(out, mode, &mesh); });
        long consumed = -1;
        points_.resize(2);
        EXPECT_EQ(Read(mode, 4, 0, 2, &consumed), 0);
        EXPECT_EQ(consumed, 0);
        EXPECT_TRUE(points_.empty() && normals_.empty() && facets_.empty());
    }
}

TEST_F(EntityFacetStream, HostileArraysAreRefused) {
    const struct {
        const char* name;
        int32_t points, normals, facets;
        int32_t badIndex;  // put into facet 4's normal 1 when not 0
        const char* message;
    } rows[] = {
        {"index past the normals", 8, 8, 12, 8, "a facet indexes outside"},
        {"negative index", 8, 8, 12, -1, "a facet indexes outside"},
        {"fewer points than the facets use", 4, 8, 12, 0, "refused"},
        {"counts beyond the block", 8, 8, 1000, 0, "do not fit"},
        {"negative count", 8, -8, 12, 0, "do not fit"},
    };
    for (const auto& row : rows) {
        for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC}) {
            SCOPED_TRACE(std::string(row.name) + " " + std::to_string(mode));
            ArrayMesh damaged;
            FillCube(damaged);
            if (row.badIndex != 0)
                damaged.facets[4].normal1 = row.badIndex;
            Write(mode, [&](FILE* out) { MESH_WriteFacetArrays(out, mode, &damaged); });
            const LogCapture log;
            EXPECT_EQ(Read(mode, row.points, row.normals, row.facets), 0);
            EXPECT_TRUE(points_.empty() && normals_.empty() && facets_.empty());
            EXPECT_TRUE(log.Contains("Facet arrays refused")) << log.Text();
            EXPECT_TRUE(log.Contains(row.message)) << log.Text();
        }
    }
}

}  // namespace
}  // namespace torvex::test
