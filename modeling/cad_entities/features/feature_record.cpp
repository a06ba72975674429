// Feature reference records and lists on the typed field stream, and the
// feature side of an entity (see feature_solid.h and feature_refs.h).
#include <new>

#include "modeling/base/fio.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/features/feature_refs.h"

namespace {

constexpr int16_t kRecordVersion = 1;

// The fewest bytes a record takes, in either encoding: its version alone (a
// record of version 0), a two-byte short or one digit and a line end.
constexpr long long kMinimumRecordBytes = 2;

}  // namespace

FeatureSolid* feat_SolidOf(EntData* entity) {
    if (entity == nullptr || entity->Type() != ENT_SOLID)
        return nullptr;
    return dynamic_cast<FeatureSolid*>(entity);
}

FeatureSolidData* feat_DataOf(EntData* entity) {
    FeatureSolid* solid = feat_SolidOf(entity);
    return solid != nullptr ? &solid->FeatureData() : nullptr;
}

int FeatureRefRecord::Write(FILE* stream, signed char mode, int saveLevel) const {
    if (saveLevel == 0)
        return 1;
    FIO_WriteShort(stream, mode, kRecordVersion);
    a.Write(stream, mode);
    b.Write(stream, mode);
    c.Write(stream, mode);
    d.Write(stream, mode);
    FIO_WriteLong(stream, mode, id1);
    FIO_WriteLong(stream, mode, id2);
    FIO_WriteDouble(stream, mode, number);
    FIO_WriteLong(stream, mode, kind);
    FIO_WriteLong(stream, mode, id);
    FIO_WriteLong(stream, mode, count);
    return ENT_READ_OK;
}

int FeatureRefRecord::Read(FILE* stream, signed char mode) {
    *this = FeatureRefRecord{};
    const int16_t version = FIO_ReadShort(stream, mode);
    if (version <= 0)
        return ENT_READ_OK;
    FeatureRefRecord read;
    read.a.Read(stream, mode);
    read.b.Read(stream, mode);
    read.c.Read(stream, mode);
    read.d.Read(stream, mode);
    read.id1 = FIO_ReadLong(stream, mode);
    read.id2 = FIO_ReadLong(stream, mode);
    read.number = FIO_ReadDouble(stream, mode);
    read.kind = FIO_ReadLong(stream, mode);
    read.id = FIO_ReadLong(stream, mode);
    read.count = FIO_ReadLong(stream, mode);
    if (!FIO_Failed(stream))
        *this = read;
    return ENT_READ_OK;
}

int16_t feat_WriteRefList(EntData* solid, FILE* stream, signed char mode, int saveLevel) {
    const FeatureSolidData* data = feat_DataOf(solid);
    // Records of save level 0 write nothing, so their count must not be written either.
    const bool any = data != nullptr && data->refs.has_value() && saveLevel != 0;
    FIO_WriteLong(stream, mode, any ? static_cast<int32_t>(data->refs->size()) : 0);
    if (any) {
        for (const FeatureRefRecord& r : *data->refs)
            r.Write(stream, mode, saveLevel);
    }
    return 1;
}

int16_t feat_ReadRefList(EntData* solid, FILE* stream, signed char mode) {
    const int32_t count = FIO_ReadLong(stream, mode);
    if (FIO_Failed(stream) || count > FEAT_MAX_REFS)
        return 0;
    if (count <= 0)
        return 1;
    // A count the rest of the file cannot hold is damage, not a list.
    if (!FIO_FitsInFile(stream, std::ftell(stream), count * kMinimumRecordBytes)) {
        LOGGER_Error("feat_ReadRefList: the reference count runs past the end of the file", __FILE__,
                     __LINE__);
        return 0;
    }
    for (int32_t i = 0; i < count; ++i) {
        FeatureRefRecord r;
        r.Read(stream, mode);
        if (FIO_Failed(stream))
            return 0;
        feat_AddRef(solid, r);
    }
    return 1;
}

void feat_AddRef(EntData* solid, const FeatureRefRecord& record) {
    FeatureSolidData* data = feat_DataOf(solid);
    if (data == nullptr)
        return;
    if (!data->refs)
        data->refs.emplace();
    data->refs->push_back(record);
}
