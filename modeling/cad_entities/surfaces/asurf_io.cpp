// The kernel surface's record in the native document, and its document kind.
//
// The record is one length-prefixed block: its version (1 for generations 0
// to 2, 2 for 3 to 5, 3 from 6 on), three facet counts, the construction
// numbers, the frame, the display settings and states, the facets, a body
// marker, and from version 3 the failure state and the kernel field with the
// body when the surface cannot be rebuilt from its parents (a body flag of 0
// otherwise, which is no failure). No facets are written (they are made again
// from the body when needed): the counts are 0 and the later layouts say so
// with a marker of 0. Facets that an older
// document holds (the facet stream of the first layout, the face-list record
// of the later ones) are read through their own readers, which check every
// count against the block and every index against its array, and dropped.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modeling/acis/documents/record_data.h"
#include "modeling/acis/mesh/facets.h"
#include "modeling/acis/session/services.h"
#include "modeling/base/fio.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/files/doc_factory.h"

namespace {

// Kinds that are never rebuilt from parents: their body always goes into the record.
constexpr uint8_t kKeepsBody[] = {29, 224, 225, 227};
constexpr int kNewestVersion = 3;

int RecordVersionFor(int generation) {
    if (generation <= 2)
        return 1;
    if (generation <= 5)
        return 2;
    return 3;
}

int Damaged(const char* what) {
    DOC_SetEntityReadError(std::string("A surface's record is damaged (") + what + ").");
    return ENT_READ_FAILED;
}

void WritePoint(FILE* stream, signed char mode, const Pt3D& p) {
    FIO_WriteDouble(stream, mode, p.x);
    FIO_WriteDouble(stream, mode, p.y);
    FIO_WriteDouble(stream, mode, p.z);
}

Pt3D ReadPoint(FILE* stream, signed char mode) {
    Pt3D p;
    p.x = FIO_ReadDouble(stream, mode);
    p.y = FIO_ReadDouble(stream, mode);
    p.z = FIO_ReadDouble(stream, mode);
    return p;
}

bool HasRole(const EntData& entity, bool parent) {
    EntData* other = nullptr;
    auto* self = const_cast<EntData*>(&entity);
    return parent ? link_FindParent(self->LinkHead(), 255, 1, &other)
                  : link_FindChild(self->LinkHead(), 255, 1, &other);
}

}  // namespace

bool ASurfClass::NeedsBodyInFile(int generation) const {
    if (!acis_Services().CompactFile() || Flags().NeedsRegen() != 0 || fields.FailureState != 0 ||
        generation <= 0)
        return true;
    for (uint8_t kind : kKeepsBody)
        if (IsSubType() == kind)
            return true;
    const bool parent = HasRole(*this, true);
    return !parent || HasRole(*this, false);
}

int ASurfClass::WriteData(FILE* stream, signed char mode, int generation) {
    const int v = RecordVersionFor(generation);
    const long start = FIO_BeginBlock(stream, mode);
    FIO_WriteShort(stream, mode, static_cast<int16_t>(v));
    for (int i = 0; i < 3; ++i)
        FIO_WriteLong(stream, mode, 0);  // no facets are stored
    FIO_WriteLong(stream, mode, fields.IntParam1);
    FIO_WriteLong(stream, mode, fields.IntParam2);
    FIO_WriteLong(stream, mode, fields.ShortParam1);
    FIO_WriteLong(stream, mode, fields.ShortParam2);
    FIO_WriteLong(stream, mode, fields.IsoU);
    FIO_WriteLong(stream, mode, fields.IsoV);
    WritePoint(stream, mode, fields.FirstAxis);
    WritePoint(stream, mode, fields.SecondAxis);
    for (double p : fields.Param)
        FIO_WriteDouble(stream, mode, p);
    FIO_WriteChar(stream, mode, fields.Reversed);
    FIO_WriteChar(stream, mode, fields.Silhouette);
    FIO_WriteChar(stream, mode, fields.FacetState);
    if (v >= 2)
        FIO_WriteHex(stream, mode, 0);
    FIO_WriteHex(stream, mode, body ? 1u : 0u);
    if (v >= 3) {
        FIO_WriteChar(stream, mode, fields.FailureState);
        if (body && NeedsBodyInFile(generation))
            GEI_WriteKernelField(this, stream, mode);
        else
            FIO_WriteShort(stream, mode, 0);
    }
    FIO_EndBlock(stream, mode, start);
    return ENT_READ_OK;
}

int ASurfClass::ReadData(FILE* stream, signed char mode) {
    if (mode == FIO_MODE_PLAIN)
        return ENT_READ_DECLINED;
    FIO_BlockHead head;
    if (!FIO_ReadBlockHead(stream, mode, &head))
        return Damaged("its head cannot be read");
    const long end = head.length > 0 ? head.start + head.length : -1;
    const int v = head.version;
    if (v < 1 || v > kNewestVersion) {
        LOGGER_Error("Unsupported surface version!", nullptr, 0);
        FIO_SkipBlockFrom(stream, mode, head.start, head.level);
        return ENT_READ_DECLINED;
    }
    const int32_t vertices = FIO_ReadLong(stream, mode);
    const int32_t normals = FIO_ReadLong(stream, mode);
    const int32_t facets = FIO_ReadLong(stream, mode);
    ASurfFields f;
    f.IntParam1 = FIO_ReadLong(stream, mode);
    f.IntParam2 = FIO_ReadLong(stream, mode);
    f.ShortParam1 = static_cast<int16_t>(FIO_ReadLong(stream, mode));
    f.ShortParam2 = static_cast<int16_t>(FIO_ReadLong(stream, mode));
    f.IsoU = static_cast<int16_t>(FIO_ReadLong(stream, mode));
    f.IsoV = static_cast<int16_t>(FIO_ReadLong(stream, mode));
    f.FirstAxis = ReadPoint(stream, mode);
    f.SecondAxis = ReadPoint(stream, mode);
    for (double& p : f.Param)
        p = FIO_ReadDouble(stream, mode);
    f.Reversed = FIO_ReadChar(stream, mode);
    f.Silhouette = FIO_ReadChar(stream, mode);
    f.FacetState = FIO_ReadChar(stream, mode);
    if (FIO_Failed(stream))
        return Damaged("its fields");
    if (v >= 2) {
        if (FIO_ReadHex(stream, mode) != 0) {
            // A face list an older release stored: read and dropped (the facets
            // are made again from the body), the fields after it read on.
            FaceListClass stored;
            if (!stored.Read(stream, mode, end))
                return Damaged("stored facets");
        }
    } else if (vertices < 0 || normals < 0 || facets < 0) {
        return Damaged("facet counts");
    } else if (facets > 0) {
        // The facet stream of the first layout (nothing when there is no
        // facet): dropped as well. Facets index the points and normals, so
        // facets without both are damage.
        std::vector<DPt3D> storedPoints, storedNormals;
        std::vector<FacetRec> storedFacets;
        if (vertices == 0 || normals == 0 ||
            MESH_ReadFacetArrays(stream, mode, vertices, normals, facets, end, &storedPoints, &storedNormals,
                                 &storedFacets) == 0)
            return Damaged("facet counts");
    }
    const uint32_t marker = FIO_ReadHex(stream, mode);
    fields = f;
    fields.FacetState = 1;
    expectsDocumentBody = v <= 2 && marker != 0;
    if (v >= 3) {
        fields.FailureState = FIO_ReadChar(stream, mode);
        if (FIO_Failed(stream))
            return Damaged("its fields");
        // The body flag says whether a body was written: a surface saved without
        // one (rebuilt from its parents) is not a failure; only a body that was
        // written and cannot be read is.
        const int16_t bodyFlag = FIO_ReadShort(stream, mode);
        if (FIO_Failed(stream))
            return Damaged("its fields");
        body = {};
        if (bodyFlag != 0 && GEI_RestoreEntityBodies(this, stream, mode, end) == 0) {
            if (FIO_Failed(stream))
                return ENT_READ_FAILED;
            // A body that was meant to be here and cannot be read: the surface
            // stays, failed, and the read rebuilds it once the document is in
            // (asurf_RebuildLostBodies) and says so.
            body = {};
            fields.FailureState = ASURF_FAILED;
            DOC_NoteKernelDataLost(this);
            if (end >= 0)
                FIO_Seek(stream, mode, end);
        }
    }
    if (end >= 0 && !FIO_Failed(stream))
        FIO_Seek(stream, mode, end);
    if (!body && marker != 0)
        Flags().SetNeedsRegen(1);
    return FIO_Failed(stream) ? ENT_READ_FAILED : ENT_READ_OK;
}

void asurf_RegisterDocumentKind() {
    DOC_RegisterEntityKind(ENT_ASURF, {[](int subType) {
                                           auto surface = std::make_unique<ASurfClass>();
                                           if (subType >= 0)
                                               surface->SetSubType(static_cast<uint8_t>(subType));
                                           return surface;
                                       },
                                       {}});
}

void asurf_UnregisterDocumentKind() {
    DOC_RegisterEntityKind(ENT_ASURF, {});
}
