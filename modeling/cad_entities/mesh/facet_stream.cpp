// The facet stream (see facet_stream.h).
#include "modeling/cad_entities/mesh/facet_stream.h"

#include <new>

#include "modeling/base/fio.h"
#include "modeling/cad_entities/entity/facet_fields.h"

// Neither the counts nor a marker goes into the stream, so the reader depends on this order:
// points, then normals, then facets, each array straight after the one before.
void facet_WriteArrays(FILE* stream, signed char mode, std::span<const DPt3D> points,
                       std::span<const DPt3D> normals, std::span<const FacetRec> facets) {
    if (facets.empty())
        return;
    facet_WritePoints(stream, mode, points.data(), points.size());
    facet_WritePoints(stream, mode, normals.data(), normals.size());
    facet_WriteIndices(stream, mode, facets.data(), facets.size());
}

int64_t facet_MinimumBytes(signed char mode, int32_t pointCount, int32_t normalCount, int32_t facetCount) {
    // The point count is widened before the addition, so two counts near 2147483647 do not wrap
    // around in 32 bits.
    return facet_PointBytes(mode) * (int64_t{pointCount} + normalCount) + facet_IndexBytes(mode) * facetCount;
}

FacetReadResult facet_ReadArrays(FILE* stream, signed char mode, int32_t pointCount, int32_t normalCount,
                                 int32_t facetCount, int64_t available, std::vector<DPt3D>* points,
                                 std::vector<DPt3D>* normals, std::vector<FacetRec>* facets) {
    // The outputs are emptied first, so a reused vector never keeps old data when the answer is
    // empty or tooLarge.
    points->clear();
    normals->clear();
    facets->clear();
    // Zero is tested before the sign: counts of 0, -5 and 3 answer empty, not tooLarge.
    if (pointCount == 0 || normalCount == 0 || facetCount == 0)
        return FacetReadResult::empty;
    // Counts from a file are believed only as far as the bytes behind them go.
    if (pointCount < 0 || normalCount < 0 || facetCount < 0 ||
        facet_MinimumBytes(mode, pointCount, normalCount, facetCount) > available)
        return FacetReadResult::tooLarge;
    try {
        points->resize(static_cast<std::size_t>(pointCount));
        normals->resize(static_cast<std::size_t>(normalCount));
        facets->resize(static_cast<std::size_t>(facetCount));
    } catch (const std::bad_alloc&) {
        facelist_NoteAllocationFailure();
        // An earlier resize may have succeeded before a later one threw, so all three are emptied
        // together.
        points->clear();
        normals->clear();
        facets->clear();
        return FacetReadResult::tooLarge;
    }
    // A stream that ends early shows in FIO_Failed, which the owner checks.
    if (facet_ReadPoints(stream, mode, points->data(), points->size()) &&
        facet_ReadPoints(stream, mode, normals->data(), normals->size()))
        facet_ReadIndices(stream, mode, facets->data(), facets->size());
    // Three points can only make triangles, so whatever was read for corner 3 is overwritten:
    // points 0, 1, 2, 0 become 0, 1, 2, -1.
    if (pointCount == 3) {
        for (FacetRec& f : *facets) {
            f.point3 = -1;
            f.normal3 = -1;
        }
    }
    return FacetReadResult::read;
}
