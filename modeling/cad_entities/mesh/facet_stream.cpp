// The facet stream (see facet_stream.h).
#include "modeling/cad_entities/mesh/facet_stream.h"

#include <new>

#include "modeling/base/fio.h"

namespace {

// The narrowest a number can be written: four bytes in binary; in text at least
// one digit and one line-end byte.
int64_t NumberBytes(signed char mode) {
    return mode == FIO_MODE_TEXT_DOC || mode == FIO_MODE_TEXT ? 2 : 4;
}

}  // namespace

void facet_WriteArrays(FILE* stream, signed char mode, const std::vector<DPt3D>& points,
                       const std::vector<DPt3D>& normals, const std::vector<FacetRec>& facets) {
    if (facets.empty())
        return;
    for (const DPt3D& p : points)
        p.Write(stream, mode);
    for (const DPt3D& n : normals)
        n.Write(stream, mode);
    for (const FacetRec& f : facets) {
        for (int32_t index : {f.point0, f.point1, f.point2, f.point3, f.normal0, f.normal1, f.normal2, f.normal3})
            FIO_WriteLong(stream, mode, index);
    }
}

int64_t facet_MinimumBytes(signed char mode, int32_t pointCount, int32_t normalCount, int32_t facetCount) {
    const int64_t n = NumberBytes(mode);
    return 3 * n * (int64_t{pointCount} + normalCount) + 8 * n * int64_t{facetCount};
}

FacetReadResult facet_ReadArrays(FILE* stream, signed char mode, int32_t pointCount, int32_t normalCount,
                                 int32_t facetCount, int64_t available, std::vector<DPt3D>* points,
                                 std::vector<DPt3D>* normals, std::vector<FacetRec>* facets) {
    points->clear();
    normals->clear();
    facets->clear();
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
        points->clear();
        normals->clear();
        facets->clear();
        return FacetReadResult::tooLarge;
    }
    for (DPt3D& p : *points)
        p.Read(stream, mode);
    for (DPt3D& n : *normals)
        n.Read(stream, mode);
    const bool triangles = pointCount == 3;
    for (FacetRec& f : *facets) {
        f.point0 = FIO_ReadLong(stream, mode);
        f.point1 = FIO_ReadLong(stream, mode);
        f.point2 = FIO_ReadLong(stream, mode);
        f.point3 = FIO_ReadLong(stream, mode);
        f.normal0 = FIO_ReadLong(stream, mode);
        f.normal1 = FIO_ReadLong(stream, mode);
        f.normal2 = FIO_ReadLong(stream, mode);
        f.normal3 = FIO_ReadLong(stream, mode);
        f.faceId = 0;
        if (triangles) {
            f.point3 = -1;
            f.normal3 = -1;
        }
        if (FIO_Failed(stream))
            break;
    }
    return FacetReadResult::read;
}
