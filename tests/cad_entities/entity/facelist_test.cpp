// The face list: building by id and by position, lookups that find the first face
// of an id, out-of-range answers, the deep copy and the merged arrays.
#include "modeling/cad_entities/entity/facelist.h"

#include <gtest/gtest.h>

namespace torvex::test {
namespace {

TEST(FaceList, NewListAnswersNothing) {
    const FaceListClass list;
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetFaceId(0), -1);
    EXPECT_EQ(list.GetFaceId(-1), -1);
    EXPECT_EQ(list.GetVertices(1), nullptr);
    EXPECT_EQ(list.GetFacetCount(1), 0);
    EXPECT_EQ(list.GetVerticesAt(0), nullptr);
}

TEST(FaceList, AppendsAnswerIndicesWithinTheHintedRoom) {
    FaceListClass list;
    list.AddFace(7, 0, 0, 0);
    const DPt3D p(1, 2, 3);
    EXPECT_EQ(list.AddVertex(7, &p), 0);
    EXPECT_EQ(list.AddVertex(7, 4.0, 5.0, 6.0), 1);
    EXPECT_EQ(list.GetVertexCount(7), 2);
    EXPECT_EQ(list.FindFace(7)->points->Capacity(), 10);
    EXPECT_FLOAT_EQ(list.GetVertices(7)[1].y, 5.0f);
    // Unknown ids and null points append nothing and answer 0.
    EXPECT_EQ(list.AddVertex(8, &p), 0);
    EXPECT_EQ(list.AddNormal(7, nullptr), 0);
    list.AddFacet(8, 0, 1, 2, -1, 0, 1, 2, -1);
    list.AddFacet(7, 0, 1, 2, -1, 0, 1, 2, -1);
    EXPECT_EQ(list.GetFacetCount(8), 0);
    ASSERT_EQ(list.GetFacetCount(7), 1);
    EXPECT_EQ(list.GetFacets(7)[0].faceId, 7);
}

TEST(FaceList, AddFaceOfAKnownIdEmptiesItInPlace) {
    FaceListClass list;
    list.AddFace(1, 0, 0, 0);
    list.AddFace(2, 0, 0, 0);
    list.FindFace(2)->color = Color8(1, 2, 3);
    list.AddVertex(2, 0.0, 0.0, 0.0);
    list.AddFace(2, 50, 50, 50);
    EXPECT_EQ(list.GetCount(), 2);
    int32_t position = -1;
    const PerFaceInfo* face = list.FindFace(2, &position);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(face->VertexCount(), 0);
    EXPECT_TRUE(face->color.Equal(Color8(1, 2, 3)));
}

TEST(FaceList, SharedIdsKeepTheirOwnRecordsAndLookupsFindTheFirst) {
    FaceListClass list;
    const int32_t a = list.AddFaceRecord(-1, 4, 4, 2);
    const int32_t b = list.AddFaceRecord(-1, 4, 4, 2);
    ASSERT_EQ(a, 0);
    ASSERT_EQ(b, 1);
    list.FaceAt(a)->AddVertex(DPt3D(1, 0, 0));
    list.FaceAt(b)->AddVertex(DPt3D(2, 0, 0));
    list.FaceAt(b)->AddVertex(DPt3D(3, 0, 0));
    EXPECT_EQ(list.GetVertexCount(-1), 1);
    EXPECT_EQ(list.GetVertexCountAt(1), 2);
    EXPECT_EQ(list.FaceAt(2), nullptr);
}

TEST(FaceList, CopyIsDeepAndMergedArraysShiftIndices) {
    FaceListClass list;
    for (int32_t id : {5, 6}) {
        list.AddFace(id, 0, 0, 0);
        for (int k = 0; k < 4; ++k) {
            list.AddVertex(id, k, id, 0.0);
            const DPt3D n(0, 0, 1);
            list.AddNormal(id, &n);
        }
        list.AddFacet(id, 0, 1, 2, -1, 0, 1, 2, -1);
        list.AddFacet(id, 0, 2, 3, 1, 0, 2, 3, 1);
    }
    const FaceListClass copy(list);
    list.FindFace(5)->points->Items()[0].x = 99;
    EXPECT_FLOAT_EQ(copy.GetVertices(5)[0].x, 0.0f);

    int32_t points = 0, facets = 0, normals = 0;
    const DPt3D* p = nullptr;
    const DPt3D* n = nullptr;
    const FacetRec* f = nullptr;
    list.GetFacetMesh(&points, &facets, &normals, &p, &n, &f);
    EXPECT_EQ(points, 8);
    EXPECT_EQ(normals, 8);
    ASSERT_EQ(facets, 4);
    EXPECT_EQ(f[2].point0, 4);
    EXPECT_EQ(f[2].point3, -1);
    EXPECT_EQ(f[3].point3, 5);
    EXPECT_EQ(f[3].normal3, 5);
    EXPECT_EQ(f[3].faceId, 6);
    EXPECT_FLOAT_EQ(p[4].y, 6.0f);
    // Without the block outputs only the totals are given.
    int32_t onlyPoints = 0;
    list.GetFacetMesh(&onlyPoints, &facets, &normals, nullptr, nullptr, nullptr);
    EXPECT_EQ(onlyPoints, 8);
}

TEST(FaceList, AppendFaceNumbersByPosition) {
    FaceListClass list;
    list.AddFace(40, 0, 0, 0);
    list.AppendFace(std::make_unique<PerFaceInfo>());
    EXPECT_EQ(list.GetFaceId(1), 1);
}

}  // namespace
}  // namespace torvex::test
