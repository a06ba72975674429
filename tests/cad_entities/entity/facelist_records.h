// Face-list records made by hand, field by field through the stream's writers
// (never through FaceListClass::Write), as an older release laid them out
// inside its solids and surfaces, with knobs that damage them the ways a
// hostile file would: counts beyond the record, indices outside their arrays,
// records of unknown versions, a record cut short.
#pragma once

#include <cstdint>
#include <cstdio>

#include <gtest/gtest.h>

#include "modeling/base/fio.h"
#include "modeling/cad_entities/entity/facelist.h"

namespace torvex::test {

// A list of two faces: face 901 (colour 200, 100, 50) with three points
// (k, 0.5, 4) for k = 0, 1, 2, one normal (0, 0, 1) and the facet below; face
// 902 (colour 1, 2, 3) without arrays.
struct HandFaceList {
    int16_t listVersion = 1;
    int32_t faceCount = 2;    // as announced; the faces written are the two above
    int32_t pointCount = 3;   // announced for face 901; three are written
    int32_t normalCount = 1;  // one is written
    int32_t facetCount = 1;   // the facet is written once
    FacetRec facet{0, 1, 2, -1, 0, 0, 0, -1, 0};
    int16_t secondFaceVersion = 1;
    // The record stops after face 901's first point, its marks left open.
    bool cutShort = false;
};

// The coordinates of face 901's points: long in the text encoding, so that a
// point takes more than the fewest bytes a reader assumes.
inline float HandPointX(int k) {
    return 1.2345678f + static_cast<float>(k);
}

inline void WriteHandFaceList(FILE* out, signed char mode, const HandFaceList& h) {
    FIO_WriteRecordStart(out, mode, "FaceListClass");
    FIO_WriteShort(out, mode, h.listVersion);
    FIO_WriteHex(out, mode, 1);
    FIO_WriteLong(out, mode, h.faceCount);

    FIO_WriteRecordStart(out, mode, "PerFaceInfo");
    FIO_WriteShort(out, mode, 1);
    FIO_WriteLong(out, mode, 901);
    Color8(200, 100, 50).Write(out, mode);
    for (uint32_t marker : {1u, 1u, 1u, 0u})
        FIO_WriteHex(out, mode, marker);
    FIO_WriteLong(out, mode, h.pointCount);
    for (int k = 0; k < 3; ++k) {
        DPt3D(HandPointX(k), 0.5f, 4.0f).Write(out, mode);
        if (h.cutShort)
            return;
    }
    FIO_WriteLong(out, mode, h.normalCount);
    DPt3D(0, 0, 1).Write(out, mode);
    FIO_WriteLong(out, mode, h.facetCount);
    const FacetRec& f = h.facet;
    for (int32_t v : {f.point0, f.point1, f.point2, f.point3, f.normal0, f.normal1, f.normal2, f.normal3})
        FIO_WriteLong(out, mode, v);
    FIO_WriteRecordEnd(out, mode);

    FIO_WriteRecordStart(out, mode, "PerFaceInfo");
    FIO_WriteShort(out, mode, h.secondFaceVersion);
    FIO_WriteLong(out, mode, 902);
    Color8(1, 2, 3).Write(out, mode);
    for (int i = 0; i < 4; ++i)
        FIO_WriteHex(out, mode, 0);
    FIO_WriteRecordEnd(out, mode);
    FIO_WriteRecordEnd(out, mode);
}

// What a reader of the list above must find.
inline void ExpectHandFaceList(const FaceListClass& list) {
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetFaceId(0), 901);
    EXPECT_EQ(list.GetFaceId(1), 902);
    EXPECT_TRUE(list.FaceAt(0)->color.Equal(Color8(200, 100, 50)));
    EXPECT_TRUE(list.FaceAt(1)->color.Equal(Color8(1, 2, 3)));
    ASSERT_EQ(list.GetVertexCountAt(0), 3);
    EXPECT_FLOAT_EQ(list.GetVerticesAt(0)[2].x, HandPointX(2));
    EXPECT_EQ(list.GetNormalCountAt(0), 1);
    ASSERT_EQ(list.GetFacetCountAt(0), 1);
    EXPECT_EQ(list.GetFacetsAt(0)[0].point2, 2);
    EXPECT_EQ(list.GetFacetsAt(0)[0].faceId, 0);
    EXPECT_FALSE(list.FaceAt(1)->points.has_value());
    EXPECT_FALSE(list.FaceAt(1)->facets.has_value());
}

}  // namespace torvex::test
