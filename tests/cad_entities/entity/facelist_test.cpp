// The face list: building by id and by position, lookups that find the first face
// of an id (through the id index, whatever ids change), out-of-range answers,
// appends that say when nothing was appended, the deep copy, the merged arrays,
// the unshared copy and the reversing steps.
#include "modeling/cad_entities/entity/facelist.h"

#include <gtest/gtest.h>

#include <functional>

namespace torvex::test {
namespace {

DPt3D Up() {
    return DPt3D(0, 0, 1);
}

// A face of `points` points on the line y = id, each with the normal +z, and
// the facets given.
void AddFaceOf(FaceListClass& list, int32_t id, int points, std::initializer_list<FacetRec> facets) {
    // AddFace appends only while the id is new to the list. With an id already there it empties
    // that face instead, so each call on one list needs its own id.
    list.AddFace(id, 0, 0, 0);
    for (int k = 0; k < points; ++k) {
        // The id goes into y so that a point in a merged array still tells which face it came
        // from, and k goes into x so that a corner can be traced to its place in the face.
        list.AddVertex(id, k, id, 0.0);
        const DPt3D n = Up();
        list.AddNormal(id, &n);
    }
    // The record's own faceId is not handed over. AddFacet stamps the id of the face it appends
    // to, so the 0 in kTriangle reads as 6 once it is added to face 6.
    for (const FacetRec& f : facets)
        list.AddFacet(id, f.point0, f.point1, f.point2, f.point3, f.normal0, f.normal1, f.normal2, f.normal3);
}

// The fields are four points, four normals and the face id. A -1 in the fourth slot of both groups
// marks a triangle. The normal indices equal the point indices because AddFaceOf adds one normal
// with each point.
constexpr FacetRec kTriangle{0, 1, 2, -1, 0, 1, 2, -1, 0};
constexpr FacetRec kQuad{0, 1, 2, 3, 0, 1, 2, 3, 0};

// The edge cases of the face list, one row each.
TEST(FaceList, EdgeCases) {
    // Each row builds its own list, so the rows can be reordered or removed freely. An ASSERT that
    // fails inside a row's lambda returns from that lambda only, and the rows after it still run.
    const struct {
        const char* name;
        std::function<void()> check;
    } rows[] = {
        {"a new list answers nothing",
         [] {
             const FaceListClass list;
             EXPECT_EQ(list.GetCount(), 0);
             // Position 0 equals the count here and is already out of range. An answer of -1 alone
             // does not prove that a face is missing, since AddFaceRecord also accepts -1 as an
             // id.
             EXPECT_EQ(list.GetFaceId(0), -1);
             EXPECT_EQ(list.GetFaceId(-1), -1);
             EXPECT_EQ(list.FindFace(1), nullptr);
             EXPECT_EQ(list.GetVertices(1), nullptr);
             EXPECT_EQ(list.GetNormals(1), nullptr);
             EXPECT_EQ(list.GetFacets(1), nullptr);
             EXPECT_EQ(list.GetVertexCount(1), 0);
             EXPECT_EQ(list.GetNormalCount(1), 0);
             EXPECT_EQ(list.GetFacetCount(1), 0);
             EXPECT_EQ(list.GetVerticesAt(0), nullptr);
         }},
        {"AddFace with hints 0, then two vertices at 0 and 1 in room for 10",
         [] {
             FaceListClass list;
             // Hints of 0 do not mean empty arrays: a hint of 10 is put in their place, which
             // gives the room for 10 checked below.
             list.AddFace(7, 0, 0, 0);
             const DPt3D p(1, 2, 3);
             EXPECT_EQ(list.AddVertex(7, &p), 0);
             EXPECT_EQ(list.AddVertex(7, 4.0, 5.0, 6.0), 1);
             EXPECT_EQ(list.GetVertexCount(7), 2);
             EXPECT_EQ(list.FindFace(7)->points->Capacity(), 10);
             EXPECT_EQ(list.FindFace(7)->points->Hint(), 10);
             EXPECT_FLOAT_EQ(list.GetVertices(7)[1].y, 5.0f);
             // Face 8 does not exist. Its facet must vanish without landing in face 7, whose count
             // is exactly one after the next call.
             list.AddFacet(8, 0, 1, 2, -1, 0, 1, 2, -1);
             list.AddFacet(7, 0, 1, 2, -1, 0, 1, 2, -1);
             EXPECT_EQ(list.GetFacetCount(8), 0);
             ASSERT_EQ(list.GetFacetCount(7), 1);
             EXPECT_EQ(list.GetFacets(7)[0].faceId, 7);
         }},
        {"nothing appended answers -1, never an index",
         [] {
             FaceListClass list;
             list.AddFace(7, 0, 0, 0);
             const DPt3D p(1, 2, 3);
             // Both forms of AddVertex, by pointer and by coordinates, have to report the unknown
             // id. An answer of 0 would look like the index of a first point.
             EXPECT_EQ(list.AddVertex(8, &p), -1);
             EXPECT_EQ(list.AddVertex(8, 1.0, 2.0, 3.0), -1);
             EXPECT_EQ(list.AddNormal(8, &p), -1);
             // Here the face exists and the point is missing, which must also leave the arrays as
             // they were.
             EXPECT_EQ(list.AddVertex(7, nullptr), -1);
             EXPECT_EQ(list.AddNormal(7, nullptr), -1);
             EXPECT_EQ(list.GetVertexCount(7), 0);
             PerFaceInfo bare;  // a face without arrays
             // Appending does not create a missing array. A face made without Init or AddFace has
             // none, so the point has nowhere to go.
             EXPECT_EQ(bare.AddVertex(p), -1);
             EXPECT_EQ(bare.AddNormal(p), -1);
             // The first real appends still answer 0.
             EXPECT_EQ(list.AddVertex(7, &p), 0);
             EXPECT_EQ(list.AddNormal(7, &p), 0);
         }},
        {"a repeated id re-initialises the face in place",
         [] {
             FaceListClass list;
             list.AddFace(1, 0, 0, 0);
             list.AddFace(2, 0, 0, 0);
             list.FindFace(2)->color = Color8(1, 2, 3);
             list.AddVertex(2, 0.0, 0.0, 0.0);
             list.AddFacet(2, 0, 0, 0, -1, 0, 0, 0, -1);
             // Face 2 keeps its place, its colour and its growth hint and loses only its contents.
             // The 50s are dropped because the arrays were already set up with 10.
             list.AddFace(2, 50, 50, 50);
             EXPECT_EQ(list.GetCount(), 2);
             int32_t position = -1;
             const PerFaceInfo* face = list.FindFace(2, &position);
             EXPECT_EQ(position, 1);
             EXPECT_EQ(face->VertexCount(), 0);
             EXPECT_EQ(face->FacetCount(), 0);
             EXPECT_EQ(face->points->Hint(), 10);  // the hints are not used again
             EXPECT_TRUE(face->color.Equal(Color8(1, 2, 3)));
         }},
        {"two faces of one id: every by-id call reaches the first",
         [] {
             FaceListClass list;
             // Unlike AddFace, AddFaceRecord appends even when the id is taken, which is how a
             // list comes to hold two faces numbered 4.
             list.AddFaceRecord(4, 0, 0, 0);
             list.AddFaceRecord(4, 0, 0, 0);
             const DPt3D p(1, 0, 0);
             EXPECT_EQ(list.AddVertex(4, &p), 0);
             EXPECT_EQ(list.AddVertex(4, &p), 1);
             EXPECT_EQ(list.AddNormal(4, &p), 0);
             list.AddFacet(4, 0, 1, 0, -1, 0, 0, 0, -1);
             list.AddFace(4, 0, 0, 0);  // empties the first only
             EXPECT_EQ(list.GetVertexCountAt(0), 0);
             // The emptied face is still the first of its id, so this point goes to position 0 and
             // the second face stays empty.
             list.AddVertex(4, &p);
             EXPECT_EQ(list.GetVertexCount(4), 1);
             EXPECT_EQ(list.GetVertexCountAt(1), 0);
             EXPECT_EQ(list.GetNormalCountAt(1), 0);
             EXPECT_EQ(list.GetFacetCountAt(1), 0);
             int32_t position = -1;
             EXPECT_EQ(list.FindFace(4, &position), list.FaceAt(0));
             EXPECT_EQ(position, 0);
         }},
        {"positions -1 and the count answer nothing",
         [] {
             FaceListClass list;
             AddFaceOf(list, 3, 3, {kTriangle});
             // The list holds one face, so -1 and 1 lie directly on either side of the only valid
             // position, 0.
             for (int32_t at : {-1, list.GetCount()}) {
                 EXPECT_EQ(list.GetFaceId(at), -1);
                 EXPECT_EQ(list.FaceAt(at), nullptr);
                 EXPECT_EQ(list.GetVerticesAt(at), nullptr);
                 EXPECT_EQ(list.GetNormalsAt(at), nullptr);
                 EXPECT_EQ(list.GetFacetsAt(at), nullptr);
                 EXPECT_EQ(list.GetVertexCountAt(at), 0);
                 EXPECT_EQ(list.GetNormalCountAt(at), 0);
                 EXPECT_EQ(list.GetFacetCountAt(at), 0);
             }
         }},
        {"merging a 4-point and a 3-point face raises the second face's indices by 4",
         [] {
             FaceListClass list;
             AddFaceOf(list, 5, 4, {kQuad});
             AddFaceOf(list, 6, 3, {kTriangle});
             int32_t points = 0, facets = 0, normals = 0;
             const DPt3D* p = nullptr;
             const DPt3D* n = nullptr;
             const FacetRec* f = nullptr;
             // The counts come in the order points, facets, normals, but the blocks in the order
             // points, normals, facets. The three counts share one type, as do the point and
             // normal blocks, so a swap would compile unnoticed.
             list.GetFacetMesh(&points, &facets, &normals, &p, &n, &f);
             EXPECT_EQ(points, 7);
             EXPECT_EQ(normals, 7);
             ASSERT_EQ(facets, 2);
             EXPECT_EQ(f[0].point3, 3);
             const FacetRec& second = f[1];
             // Face 5 puts four points and four normals ahead of face 6, so the indices 0, 1, 2
             // become 4, 5, 6.
             EXPECT_EQ((std::vector<int32_t>{second.point0, second.point1, second.point2, second.normal0,
                                             second.normal1, second.normal2}),
                       (std::vector<int32_t>{4, 5, 6, 4, 5, 6}));
             // The -1 must be left out of the shift. Raised by 4 it would become 3, a valid index,
             // and the triangle would turn into a quadrilateral with a corner in face 5.
             EXPECT_EQ(second.point3, -1);
             EXPECT_EQ(second.normal3, -1);
             EXPECT_EQ(second.faceId, 6);
             EXPECT_FLOAT_EQ(p[4].y, 6.0f);
         }},
        {"merging with missing block outputs stores the totals and keeps the merged blocks",
         [] {
             FaceListClass list;
             AddFaceOf(list, 5, 4, {kQuad});
             int32_t points = 0, facets = 0, normals = 0;
             const DPt3D* p = nullptr;
             const DPt3D* n = nullptr;
             const FacetRec* f = nullptr;
             list.GetFacetMesh(&points, &facets, &normals, &p, &n, &f);
             const DPt3D* before = p;
             // Adding a face does not touch blocks that are already merged; they change only with
             // a merge that is given its outputs.
             AddFaceOf(list, 6, 3, {kTriangle});
             // The totals now describe two faces while p still leads to the four points of the
             // first merge. A caller must not walk that block with the new total of 7.
             list.GetFacetMesh(&points, &facets, &normals, &p, nullptr, &f);
             EXPECT_EQ(points, 7);
             EXPECT_EQ(facets, 2);
             EXPECT_EQ(normals, 7);
             EXPECT_EQ(p, before);
             EXPECT_FLOAT_EQ(p[3].x, 3.0f);  // the blocks still hold the first merge
             // Without a count output nothing at all is done.
             int32_t untouched = -5;
             list.GetFacetMesh(&untouched, nullptr, &normals, &p, &n, &f);
             EXPECT_EQ(untouched, -5);
         }},
        {"the unshared copy of two triangles sharing an edge",
         [] {
             FaceListClass list;
             // The second triangle shares the edge from point 0 to point 2 with the first. The
             // copy gives every corner its own point, so four points become 2 x 3 = 6.
             AddFaceOf(list, 9, 4, {kTriangle, FacetRec{0, 2, 3, -1, 0, 2, 3, -1, 0}});
             list.FindFace(9)->color = Color8(10, 20, 30);
             const std::unique_ptr<FaceListClass> copy = list.CopyUnshared();
             ASSERT_NE(copy, nullptr);
             ASSERT_EQ(copy->GetCount(), 1);
             // The copy is numbered 0 and coloured white: neither the id 9 nor the colour 10, 20,
             // 30 is carried over.
             EXPECT_EQ(copy->GetFaceId(0), 0);
             EXPECT_EQ(copy->GetVertexCountAt(0), 6);
             EXPECT_EQ(copy->GetNormalCountAt(0), 6);
             ASSERT_EQ(copy->GetFacetCountAt(0), 2);
             EXPECT_TRUE(copy->FaceAt(0)->color.Equal(Color8(255, 255, 255)));
             // Corners are appended last first: the first triangle's corner 2 is point 0.
             const FacetRec& first = copy->GetFacetsAt(0)[0];
             EXPECT_EQ((std::vector<int32_t>{first.point0, first.point1, first.point2, first.point3}),
                       (std::vector<int32_t>{2, 1, 0, -1}));
             // AddFaceOf gave point k the x value k, so an x of 2 shows that the source's corner 2
             // was written first.
             EXPECT_FLOAT_EQ(copy->GetVerticesAt(0)[0].x, 2.0f);
             const FacetRec& second = copy->GetFacetsAt(0)[1];
             // The first triangle used normals 0 to 2, so the second gets 3 to 5. Appended last
             // corner first, its corner 2 has 3 and its corner 0 has 5.
             EXPECT_EQ((std::vector<int32_t>{second.normal0, second.normal1, second.normal2, second.normal3}),
                       (std::vector<int32_t>{5, 4, 3, -1}));
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.check();
    }
}

TEST(FaceList, SharedIdsKeepTheirOwnRecordsAndLookupsFindTheFirst) {
    FaceListClass list;
    // The return value is the position of the new face, not its id. With a shared id, the position
    // is the only way to reach the second face.
    const int32_t a = list.AddFaceRecord(-1, 4, 4, 2);
    const int32_t b = list.AddFaceRecord(-1, 4, 4, 2);
    ASSERT_EQ(a, 0);
    ASSERT_EQ(b, 1);
    list.FaceAt(a)->AddVertex(DPt3D(1, 0, 0));
    list.FaceAt(b)->AddVertex(DPt3D(2, 0, 0));
    list.FaceAt(b)->AddVertex(DPt3D(3, 0, 0));
    // Face a holds one point and face b two, so an answer of 1 shows that the lookup chose a and
    // did not add the two together.
    EXPECT_EQ(list.GetVertexCount(-1), 1);
    EXPECT_EQ(list.GetVertexCountAt(1), 2);
    EXPECT_EQ(list.FaceAt(2), nullptr);
}

// The id index follows every change of the table and of the faces' ids: a
// lookup always answers what a scan of the table in order would.
TEST(FaceList, LookupsByIdFollowTheTableWhateverChanges) {
    FaceListClass list;
    for (int32_t id : {10, 20, 30})
        list.AddFaceRecord(id, 0, 0, 0);
    EXPECT_EQ(list.FindFace(99), nullptr);  // a miss remembered...
    list.AddFaceRecord(99, 0, 0, 0);        // ...is forgotten once the id is added
    int32_t position = -1;
    ASSERT_NE(list.FindFace(99, &position), nullptr);
    EXPECT_EQ(position, 3);

    // A later face given an earlier face's id does not take its place; an
    // earlier face given a later face's id does.
    EXPECT_EQ(list.GetFaceId(2), 30);
    // The ids go from 10, 20, 30, 99 to 10, 20, 30, 20. A scan meets position 1 before the renamed
    // face at position 3.
    list.FaceAt(3)->SetId(20);
    list.FindFace(20, &position);
    EXPECT_EQ(position, 1);
    // Init changes the id through the face itself, and the list's lookups still have to notice.
    // The ids are now 30, 20, 30, 20, so position 0 wins over position 2, and 10 and 99 belong to
    // no face.
    list.FaceAt(0)->Init(30, 0, 0, 0);
    list.FindFace(30, &position);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(list.FindFace(10), nullptr);
    EXPECT_EQ(list.FindFace(99), nullptr);
    const DPt3D p(1, 1, 1);
    EXPECT_EQ(list.AddVertex(30, &p), 0);
    EXPECT_EQ(list.GetVertexCountAt(0), 1);
    EXPECT_EQ(list.GetVertexCountAt(2), 0);

    // A face numbered by its position, and a cleared table.
    list.AppendFace(std::make_unique<PerFaceInfo>());
    // Four faces were in the table, so the appended one gets the id 4, whatever id it had before.
    EXPECT_EQ(list.FindFace(4), list.FaceAt(4));
    list.ClearFaces();
    // A lookup entry that outlived the clearing would lead to a face that is gone. The AddFace
    // below could then re-initialise that face where it should append a new one.
    EXPECT_EQ(list.FindFace(30), nullptr);
    list.AddFace(30, 0, 0, 0);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_NE(list.FindFace(30), nullptr);

    // A face that belongs to no list may change its id freely.
    PerFaceInfo loose;
    loose.SetId(5);
    EXPECT_EQ(loose.Id(), 5);
}

TEST(FaceList, CopyIsDeepAndMergedArraysShiftIndices) {
    FaceListClass list;
    // The second facet is a quadrilateral whose fourth index is 1. Next to the triangle's -1 it
    // shows that a real fourth index is shifted by the merge while the marker is not.
    for (int32_t id : {5, 6})
        AddFaceOf(list, id, 4, {kTriangle, FacetRec{0, 2, 3, 1, 0, 2, 3, 1, 0}});
    const FaceListClass copy(list);
    // The write goes straight into the original's array, so a copy that shared its storage would
    // read 99 here.
    list.FindFace(5)->points->Items()[0].x = 99;
    EXPECT_FLOAT_EQ(copy.GetVertices(5)[0].x, 0.0f);
    // The copy keeps each array's hint and spare room, and finds its faces by id.
    EXPECT_EQ(copy.FindFace(6)->points->Capacity(), list.FindFace(6)->points->Capacity());
    EXPECT_EQ(copy.FindFace(6)->facets->Hint(), 10);
    EXPECT_EQ(copy.GetCount(), 2);

    int32_t points = 0, facets = 0, normals = 0;
    const DPt3D* p = nullptr;
    const DPt3D* n = nullptr;
    const FacetRec* f = nullptr;
    list.GetFacetMesh(&points, &facets, &normals, &p, &n, &f);
    EXPECT_EQ(points, 8);
    EXPECT_EQ(normals, 8);
    ASSERT_EQ(facets, 4);
    // Each face has two facets, so f[2] is the first facet of face 6, whose points start after the
    // four of face 5.
    EXPECT_EQ(f[2].point0, 4);
    EXPECT_EQ(f[2].point3, -1);
    // The fourth index 1 plus the offset 4 gives 5.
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
    // The list takes ownership of the face and numbers it by its position, 1; the 40 before it has
    // no influence.
    list.AppendFace(std::make_unique<PerFaceInfo>());
    EXPECT_EQ(list.GetFaceId(1), 1);
}

// The unshared copy never reads past a face's arrays: a facet with a corner
// point outside them is left out, a missing corner normal stays -1.
TEST(FaceList, TheUnsharedCopyLeavesOutFacetsOutsideTheirFace) {
    FaceListClass list;
    // The face has points and normals 0 to 2. The second facet names point 7 and is dropped whole,
    // while the third is wrong only in the normal 9 and is kept.
    AddFaceOf(list, 1, 3,
              {kTriangle, FacetRec{0, 1, 7, -1, 0, 1, 2, -1, 0}, FacetRec{0, 1, 2, -1, 0, 9, 2, -1, 0}});
    const std::unique_ptr<FaceListClass> copy = list.CopyUnshared();
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetFacetCountAt(0), 2);
    EXPECT_EQ(copy->GetVertexCountAt(0), 6);
    // The first facet brings three normals and the last one two, hence 5 against 6 points. After a
    // missing normal, the point and normal indices of the copy no longer run in step.
    EXPECT_EQ(copy->GetNormalCountAt(0), 5);
    // The facet left out leaves no gap, so position 1 holds the source's third facet.
    EXPECT_EQ(copy->GetFacetsAt(0)[1].normal1, -1);
}

// Reversing steps: normals negated, windings reversed with their normal
// indices, the owning face kept; twice gives back the same records.
TEST(FaceList, ReversingStepsAreTheirOwnInverse) {
    // Points, normals and face ids use different numbers, so that an index moved into the wrong
    // group would show.
    FacetRec facets[] = {{0, 1, 2, -1, 3, 4, 5, -1, 7}, {0, 1, 2, 3, 4, 5, 6, 7, 8}};
    // A triangle swaps only its first and third corners: 0, 1, 2, -1 becomes 2, 1, 0, -1.
    // Reversing all four slots would put the -1 first, where no marker is allowed. A quadrilateral
    // does reverse all four.
    Facet_ReverseWinding(2, facets);
    EXPECT_EQ((std::vector<int32_t>{facets[0].point0, facets[0].point2, facets[0].normal0, facets[0].normal2,
                                    facets[0].point3, facets[0].faceId}),
              (std::vector<int32_t>{2, 0, 5, 3, -1, 7}));
    EXPECT_EQ(
        (std::vector<int32_t>{facets[1].point0, facets[1].point1, facets[1].point2, facets[1].point3,
                              facets[1].normal0, facets[1].normal1, facets[1].normal2, facets[1].normal3}),
        (std::vector<int32_t>{3, 2, 1, 0, 7, 6, 5, 4}));
    Facet_ReverseWinding(2, facets);
    EXPECT_EQ(facets[1].point0, 0);
    EXPECT_EQ(facets[1].normal3, 7);
    DPt3D normals[] = {DPt3D(1, -2, 0.5f)};
    Facet_NegateNormals(1, normals);
    EXPECT_FLOAT_EQ(normals[0].x, -1.0f);
    EXPECT_FLOAT_EQ(normals[0].y, 2.0f);
    EXPECT_FLOAT_EQ(normals[0].z, -0.5f);
    // A null array is passed over even though the count says 1.
    Facet_NegateNormals(1, nullptr);
    Facet_ReverseWinding(1, nullptr);
}

TEST(FaceList, IndicesFitTheirArrays) {
    const struct {
        const char* name;
        FacetRec facet;
        bool fits;
    } rows[] = {
        {"triangle", kTriangle, true},
        {"quadrilateral", kQuad, true},
        {"point past the end", {0, 1, 4, -1, 0, 1, 2, -1, 0}, false},
        {"negative point", {-2, 1, 2, -1, 0, 1, 2, -1, 0}, false},
        {"-1 in a first slot", {0, 1, 2, -1, -1, 1, 2, -1, 0}, false},
        {"normal past the end", {0, 1, 2, -1, 0, 1, 4, -1, 0}, false},
        {"triangle with a fourth normal", {0, 1, 2, -1, 0, 1, 2, 1, 0}, false},
        {"quadrilateral without a fourth normal", {0, 1, 2, 3, 0, 1, 2, -1, 0}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The facet is held against four points and four normals, so 0 to 3 fit and 4 is the first
        // index outside. A -1 is accepted only in the fourth slots, and there the point and the
        // normal must both be -1 or both be real indices.
        EXPECT_EQ(facet_IndicesFit(&row.facet, 1, 4, 4), row.fits);
    }
}

}  // namespace
}  // namespace torvex::test
