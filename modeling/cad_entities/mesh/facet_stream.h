// The facet stream: the flat form in which a facet mesh (float points, float
// normals and facet records) is stored in the native document, inside its
// owner's record. The stream holds only the arrays, in this order: every point
// as three floats, every normal as three floats, then per facet its eight
// indices (points 0 to 3, normals 0 to 3) as longs. The owner writes the three
// counts earlier in its own record and hands them back to the reader. The
// fields themselves are those of the face-list record (facet_fields.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

#include "modeling/cad_entities/entity/facelist.h"
#include "modeling/math/dpt3d.h"

// Writes the arrays; nothing when there is no facet (the owner's counts then say
// there is nothing to read). Stream failures show in FIO_Failed.
void facet_WriteArrays(FILE* stream, signed char mode, std::span<const DPt3D> points,
                       std::span<const DPt3D> normals, std::span<const FacetRec> facets);

// What facet_ReadArrays found.
enum class FacetReadResult {
    read,      // the three arrays were read (the stream may still have failed: check FIO_Failed)
    empty,     // a count was 0: nothing read, the outputs empty
    tooLarge,  // the counts need more bytes than `available`, or more memory than there is: nothing read
};

// The least number of bytes the arrays of these counts take in a stream mode.
int64_t facet_MinimumBytes(signed char mode, int32_t pointCount, int32_t normalCount, int32_t facetCount);

// Reads arrays of the given counts, which must fit in the `available` bytes left
// of the owner's record (negative counts never do). With exactly three points
// every facet's fourth point and normal index become -1; facet ids are 0. The
// indices are not checked here: the owner checks them (facet_IndicesFit)
// before anything indexes with them.
FacetReadResult facet_ReadArrays(FILE* stream, signed char mode, int32_t pointCount, int32_t normalCount,
                                 int32_t facetCount, int64_t available, std::vector<DPt3D>* points,
                                 std::vector<DPt3D>* normals, std::vector<FacetRec>* facets);
