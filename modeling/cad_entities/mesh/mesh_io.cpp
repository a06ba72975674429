// The mesh's file record: one length-prefixed block after the entity header,
// version 1, the same fields in the text and binary encodings:
//   short version (1); long vertex, normal and facet counts; char reversed;
//   short sampling kind and three reserved shorts; the extrusion vector and a
//   reserved vector (three doubles each); double curve count and points per
//   curve; five reserved doubles; char reserved; then the facet stream
//   (facet_stream.h) when all three counts are nonzero.
//
// Counts and indices come from the file: they are believed only when the arrays
// they describe fill the rest of the block exactly and every index lies within
// its array. A record that does not fit is stepped over by its length, reported,
// and declined, so the document keeps it as a generic record and reads on.
#include <cstdint>

#include "modeling/base/fio.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/mesh/facet_stream.h"
#include "modeling/cad_entities/mesh/mesh.h"

namespace {

constexpr int16_t kMeshRecordVersion = 1;

bool HasBlocks(signed char mode) {
    return mode == FIO_MODE_TEXT_DOC || mode == FIO_MODE_BINARY_DOC;
}

}  // namespace

int MeshClass::WriteData(FILE* stream, signed char mode, int /*generation*/) {
    const long start = FIO_BeginBlock(stream, mode);
    FIO_WriteShort(stream, mode, kMeshRecordVersion);
    FIO_WriteLong(stream, mode, VertexCount());
    FIO_WriteLong(stream, mode, NormalCount());
    FIO_WriteLong(stream, mode, FacetCount());
    FIO_WriteChar(stream, mode, fields_.reversed);
    FIO_WriteShort(stream, mode, fields_.samplingKind);
    for (int16_t s : fields_.reservedShorts)
        FIO_WriteShort(stream, mode, s);
    fields_.extrusion.Write(stream, mode);
    fields_.reservedVector.Write(stream, mode);
    FIO_WriteDouble(stream, mode, fields_.curveCount);
    FIO_WriteDouble(stream, mode, fields_.pointsPerCurve);
    for (double d : fields_.reservedDoubles)
        FIO_WriteDouble(stream, mode, d);
    FIO_WriteChar(stream, mode, fields_.reservedByte);
    // The reader reads arrays only when all three counts are nonzero; the writer
    // keeps to the same rule, so the two never disagree about what follows.
    if (!vertices_.empty() && !normals_.empty() && !facets_.empty())
        facet_WriteArrays(stream, mode, vertices_, normals_, facets_);
    FIO_EndBlock(stream, mode, start);
    return FIO_Failed(stream) ? 0 : ENT_READ_OK;
}

int MeshClass::ReadData(FILE* stream, signed char mode) {
    if (mode == FIO_MODE_PLAIN)
        return ENT_READ_DECLINED;
    if (stream == nullptr)
        return ENT_READ_FAILED;
    const long blockStart = std::ftell(stream);
    const int level = FIO_GetRecordLevel(stream);
    int32_t blockLength = 0;
    if (HasBlocks(mode)) {
        blockLength = FIO_ReadBlockLength(stream, mode);
        if (blockLength == 0 || FIO_Failed(stream))
            return ENT_READ_FAILED;
    }
    // Steps over the rest of the record; without block lengths nothing after it
    // can be found, and the read fails.
    auto decline = [&](const char* why) {
        LOGGER_Error(why, __FILE__, __LINE__);
        if (HasBlocks(mode) && FIO_SkipBlockFrom(stream, mode, blockStart, level))
            return ENT_READ_DECLINED;
        FIO_MarkFailed(stream, FIO_ERR_MALFORMED, why);
        return ENT_READ_FAILED;
    };

    const int16_t version = FIO_ReadBlockVersion(stream, mode);
    if (FIO_Failed(stream))
        return ENT_READ_FAILED;
    if (version != kMeshRecordVersion)
        return decline("Mesh record of an unknown version stepped over");

    const int32_t vertexCount = FIO_ReadLong(stream, mode);
    const int32_t normalCount = FIO_ReadLong(stream, mode);
    const int32_t facetCount = FIO_ReadLong(stream, mode);
    MeshFields fields;
    fields.reversed = FIO_ReadChar(stream, mode);
    fields.samplingKind = FIO_ReadShort(stream, mode);
    for (int16_t& s : fields.reservedShorts)
        s = FIO_ReadShort(stream, mode);
    fields.extrusion.Read(stream, mode);
    fields.reservedVector.Read(stream, mode);
    fields.curveCount = FIO_ReadDouble(stream, mode);
    fields.pointsPerCurve = FIO_ReadDouble(stream, mode);
    for (double& d : fields.reservedDoubles)
        d = FIO_ReadDouble(stream, mode);
    fields.reservedByte = FIO_ReadChar(stream, mode);
    if (FIO_Failed(stream))
        return ENT_READ_FAILED;

    std::vector<DPt3D> vertices, normals;
    std::vector<MeshFacet> facets;
    // The bytes the arrays may take: the rest of the block, or without blocks
    // whatever the file still holds.
    int64_t left = INT64_MAX;
    const long here = std::ftell(stream);
    if (HasBlocks(mode))
        left = int64_t{blockStart} + blockLength - here;
    else if (!FIO_FitsInFile(stream, here, facet_MinimumBytes(mode, vertexCount, normalCount, facetCount)))
        left = 0;
    const FacetReadResult arrays = facet_ReadArrays(stream, mode, vertexCount, normalCount, facetCount, left,
                                                    &vertices, &normals, &facets);
    if (arrays == FacetReadResult::tooLarge)
        return decline("Mesh record: its counts do not fit the record; kept as a generic record");
    if (FIO_Failed(stream))
        return ENT_READ_FAILED;
    if (HasBlocks(mode) && std::ftell(stream) != long{blockStart} + blockLength)
        return decline("Mesh record: its arrays do not fill the record; kept as a generic record");
    if (!mesh_FacetsFit(facets, vertices.size(), normals.size()))
        return decline("Mesh record: a facet index lies outside the arrays; kept as a generic record");

    fields_ = fields;
    TakeArrays(std::move(vertices), std::move(normals), std::move(facets));
    DropDisplayData(true);
    return ENT_READ_OK;
}
