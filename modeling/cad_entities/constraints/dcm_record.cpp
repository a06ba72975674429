// The constraint entity's record in documents (see dcm_class.h).
//
// One length-prefixed block: version 1, the "DCM" record with the kind, the
// value, both help parameters, the reference point, the shown flag, both edge
// ids and point selectors, the reserved word, two presence words and each
// edge reference that is present. A record is read whole before the entity
// changes: one that is damaged (fields or references running past the block,
// an unknown kind) is declined and kept by the document as it stands.
#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "modeling/base/fio.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/constraints/dcm_class.h"

namespace {

bool HasBlocks(signed char mode) {
    return mode == FIO_MODE_TEXT_DOC || mode == FIO_MODE_BINARY_DOC;
}

}  // namespace

int DCMClass::WriteData(FILE* stream, signed char mode, int generation) {
    if (stream == nullptr)
        return 0;
    // Below the first generation that carries edge references neither the
    // references nor their presence is written, so that a reader never waits
    // for a record that is not there.
    const bool withEdges = generation != 0;
    const long start = FIO_BeginBlock(stream, mode);
    FIO_WriteShort(stream, mode, DCM_RECORD_VERSION);
    FIO_WriteRecordStart(stream, mode, "DCM");
    FIO_WriteShort(stream, mode, kind_);
    FIO_WriteDouble(stream, mode, Value);
    FIO_WriteDouble(stream, mode, HelpParam1);
    FIO_WriteDouble(stream, mode, HelpParam2);
    RefPoint.WriteRecord(stream, mode, "dcm pt");
    FIO_WriteShort(stream, mode, Shown);
    FIO_WriteLong(stream, mode, EdgeIds[0]);
    FIO_WriteLong(stream, mode, EdgeIds[1]);
    FIO_WriteLong(stream, mode, PointSelectors[0]);
    FIO_WriteLong(stream, mode, PointSelectors[1]);
    FIO_WriteLong(stream, mode, Reserved);
    for (const std::unique_ptr<EdgeRef>& edge : EdgeRefs)
        FIO_WriteHex(stream, mode, withEdges && edge ? 1u : 0u);
    if (withEdges)
        for (const std::unique_ptr<EdgeRef>& edge : EdgeRefs)
            if (edge)
                edgeref_Write(stream, mode, *edge);
    FIO_WriteRecordEnd(stream, mode);
    FIO_EndBlock(stream, mode, start);
    return FIO_Failed(stream) ? 0 : ENT_READ_OK;
}

int DCMClass::ReadData(FILE* stream, signed char mode) {
    if (mode == FIO_MODE_PLAIN)
        return ENT_READ_DECLINED;
    if (stream == nullptr)
        return ENT_READ_FAILED;
    FIO_BlockHead head;
    if (!FIO_ReadBlockHead(stream, mode, &head))
        return ENT_READ_FAILED;
    const long end = FIO_BlockEnd(stream, head);
    const auto decline = [&](const char* why) {
        const std::string message =
            "The constraint record of entity " + std::to_string(GetId()) + " is kept as it was: " + why + ".";
        LOGGER_Error(message.c_str(), __FILE__, __LINE__);
        FIO_ClearError(stream);
        if (HasBlocks(mode) && FIO_SkipBlockFrom(stream, mode, head.start, head.level))
            return ENT_READ_DECLINED;
        FIO_MarkFailed(stream, FIO_ERR_MALFORMED, message.c_str());
        return ENT_READ_FAILED;
    };
    const auto pastEnd = [&] {
        const long here = std::ftell(stream);
        return FIO_Failed(stream) || here < 0 || (end >= 0 && here > end);
    };

    // Version 0 is what a block kept as bytes by a reader that could not take it reads as.
    if (head.version <= 0)
        return decline("its block holds no record of a known version");
    FIO_ReadRecordStart(stream, mode);
    const int16_t kind = FIO_ReadShort(stream, mode);
    const double value = FIO_ReadDouble(stream, mode);
    const double help1 = FIO_ReadDouble(stream, mode);
    const double help2 = FIO_ReadDouble(stream, mode);
    Pt3D ref;
    ref.ReadRecord(stream, mode);
    const int16_t shown = FIO_ReadShort(stream, mode);
    std::array<int32_t, 2> edgeIds{}, selectors{};
    edgeIds[0] = FIO_ReadLong(stream, mode);
    edgeIds[1] = FIO_ReadLong(stream, mode);
    selectors[0] = FIO_ReadLong(stream, mode);
    selectors[1] = FIO_ReadLong(stream, mode);
    const int32_t reserved = FIO_ReadLong(stream, mode);
    const bool present[2] = {FIO_ReadHex(stream, mode) != 0, FIO_ReadHex(stream, mode) != 0};
    if (pastEnd())
        return decline("its fields run past its block");
    if (!dcm_IsKnownKind(kind))
        return decline(("its kind " + std::to_string(kind) + " is unknown").c_str());
    std::array<std::unique_ptr<EdgeRef>, 2> edges;
    for (size_t e = 0; e < 2; ++e)
        if (present[e]) {
            edges[e].reset(new (std::nothrow) EdgeRef());
            if (!edges[e])
                return decline("an edge reference cannot be made");
            edgeref_Read(stream, mode, edges[e].get());
            if (pastEnd())
                return decline("its edge references run past its block");
        }
    FIO_ReadRecordEnd(stream, mode);
    if (pastEnd())
        return decline("its record runs past its block");
    // Whatever a later version adds behind these fields is stepped over.
    const long here = std::ftell(stream);
    if (HasBlocks(mode) && end >= 0 && here < end && !FIO_SkipBlockFrom(stream, mode, head.start, head.level))
        return ENT_READ_FAILED;

    kind_ = kind;
    Value = value;
    HelpParam1 = help1;
    HelpParam2 = help2;
    RefPoint = ref;
    Shown = shown;
    EdgeIds = edgeIds;
    PointSelectors = selectors;
    Reserved = reserved;
    EdgeRefs = std::move(edges);
    return ENT_READ_OK;
}
