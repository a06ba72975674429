// The common entity header on the typed field stream: header version, def-point
// count, misc size, display kind, the FlagData record, def points, misc bytes,
// two spare words, the name and the version-dependent tail.
//
// Counts read from a file are never trusted: each is checked against the bytes
// left in the file (at the smallest size its items can take on the stream)
// before anything is allocated, so a damaged header cannot ask for gigabytes.
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/base/mem.h"
#include "modeling/base/msglog.h"
#include "modeling/base/nativetag.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlinks_port.h"
#include "modeling/cad_entities/links/linktypes.h"

namespace {

// Whether `count` items of at least `itemBytes` bytes each can still be in the
// file. The stream keeps the file's size, so the check costs no system call.
bool FitsInFile(FILE* stream, long long count, long long itemBytes) {
    if (count < 0)
        return false;
    const long pos = std::ftell(stream);
    if (pos < 0)
        return true;  // not a seekable file: the sticky error catches short input
    return FIO_FitsInFile(stream, pos, count * itemBytes);
}

// The same for the points and then the misc bytes, each checked on its own
// from one position (as two separate checks would).
bool FitsInFile(FILE* stream, long long count, long long itemBytes, long long miscSize) {
    if (count < 0 || miscSize < 0)
        return false;
    const long pos = std::ftell(stream);
    if (pos < 0)
        return true;
    return FIO_FitsInFile(stream, pos, count * itemBytes) && FIO_FitsInFile(stream, pos, miscSize);
}

// Points up to this count are read in one block.
constexpr int32_t kBlockPoints = 8;

uint32_t BigEndian32(const unsigned char* at) {
    return static_cast<uint32_t>(at[0]) << 24 | static_cast<uint32_t>(at[1]) << 16 |
           static_cast<uint32_t>(at[2]) << 8 | at[3];
}

uint64_t BigEndian64(const unsigned char* at) {
    return static_cast<uint64_t>(BigEndian32(at)) << 32 | BigEndian32(at + 4);
}

// The low `bytes` bytes of value, most significant first.
void PutBigEndian(unsigned char* at, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * (bytes - 1 - i)));
}

bool IsBinaryMode(signed char mode) {
    return mode == FIO_MODE_BINARY_DOC || mode == FIO_MODE_BINARY;
}

}  // namespace

int ent_HeaderVersionFor(int generation) {
    if (generation <= 1)
        return 2;
    if (generation <= 5)
        return 3;
    if (generation <= 8)
        return 4;
    return 6;
}

int WriteBinaryHeader(FILE* stream, signed char mode, EntData* entity, int generation) {
    if (stream == nullptr || entity == nullptr)
        return 0;
    FlagData& flags = entity->Flags();
    const int version = ent_HeaderVersionFor(generation);

    int32_t count = entity->NumDefPts();
    bool lineDowngraded = false;
    if (generation <= 8 && flags.typeCode == ENT_SURF && flags.subType == 10) {
        count = 1;
    } else if (generation <= 7 && flags.typeCode == ENT_PICT) {
        count = 2;
    } else if (flags.typeCode == ENT_LINE && flags.subType == 7) {
        if (version >= 5) {
            count = 3;
        } else {
            lineDowngraded = true;  // older readers know no subtype 7
        }
    }
    // Never write more points than exist: the reader would take the next fields as points.
    count = std::min(count, entity->AllocatedPts());
    const bool binary = IsBinaryMode(mode);
    if (binary) {
        // The version, the counts and the display kind in one write.
        unsigned char data[12];
        PutBigEndian(data, static_cast<uint16_t>(version), 2);
        PutBigEndian(data + 2, static_cast<uint32_t>(count), 4);
        PutBigEndian(data + 6, static_cast<uint32_t>(entity->MiscSize()), 4);
        PutBigEndian(data + 10, static_cast<uint16_t>(entity->DisplayKind()), 2);
        FIO_BinWrite(stream, data, sizeof data);
    } else {
        FIO_WriteShort(stream, mode, static_cast<int16_t>(version));
        FIO_WriteLong(stream, mode, count);
        FIO_WriteLong(stream, mode, entity->MiscSize());
        FIO_WriteShort(stream, mode, entity->DisplayKind());
    }

    const int32_t savedType = flags.typeCode;
    const uint8_t savedSubType = flags.subType;
    if (flags.typeCode == ENT_GENERIC && entity->GenericStandsFor() != 0)
        flags.typeCode = entity->GenericStandsFor();
    // The reader expects the edge-id record by the type code it reads, so a
    // generic record standing for a curve writes one as well.
    const bool edgeIdRecord = ent_IsCurveType(flags.typeCode);
    if (lineDowngraded)
        flags.subType = 1;
    const int flagsOk = flags.Write(stream, mode, generation);
    flags.typeCode = savedType;
    flags.subType = savedSubType;
    if (!flagsOk)
        return 0;

    if (binary && count > 0 && count <= kBlockPoints) {
        unsigned char data[kBlockPoints * 24];
        const Pt3D* pts = entity->AccessPts(ENT_PTS_START);
        for (int32_t i = 0; i < count; ++i) {
            unsigned char* at = data + 24 * i;
            PutBigEndian(at, std::bit_cast<uint64_t>(pts[i].x), 8);
            PutBigEndian(at + 8, std::bit_cast<uint64_t>(pts[i].y), 8);
            PutBigEndian(at + 16, std::bit_cast<uint64_t>(pts[i].z), 8);
        }
        FIO_BinWrite(stream, data, static_cast<std::size_t>(count) * 24);
    } else {
        for (int32_t i = 0; i < count; ++i)
            entity->AccessPts(ENT_PTS_START)[i].Write(stream, mode);
    }
    const unsigned char* misc = entity->MiscData();
    for (int32_t i = 0; i < entity->MiscSize(); ++i)
        FIO_WriteChar(stream, mode, misc[i]);
    FIO_WriteHex(stream, mode, 0);
    FIO_WriteHex(stream, mode, 0);

    const char* name = entity->Name();
    const std::size_t nameLength = name != nullptr ? std::strlen(name) : 0;
    if (nameLength + 1 > 32767)
        return 0;  // the length field is a short
    const int16_t length = name != nullptr ? static_cast<int16_t>(nameLength + 1) : 0;
    FIO_WriteShort(stream, mode, length);
    if (length > 0)
        FIO_WriteBytes(stream, mode, name, static_cast<std::size_t>(length));

    if (version >= 3 && edgeIdRecord)
        entity->WriteEdgeId(stream, mode);
    if (version >= 4)
        FIO_WriteChar(stream, mode, entity->GroupDraw());
    if (version >= 6)
        FIO_WriteFloat(stream, mode, static_cast<float>(entity->FormatVersion()));
    return FIO_Failed(stream) ? 0 : 1;
}

int ReadBinaryHeader(FILE* stream, signed char mode, EntData* entity) {
    if (mode == FIO_MODE_PLAIN)
        return ENT_READ_DECLINED;
    if (entity == nullptr || stream == nullptr)
        return 0;
    const int version = FIO_ReadShort(stream, mode);
    if (version < 1 || version > 6) {
        LOGGER_Error("Incorrect version of ReadBinaryHeader()", nullptr, -1);
        return 0;
    }
    const bool binary = IsBinaryMode(mode);
    int32_t count = 0;
    int32_t miscSize = 0;
    int16_t displayKind = 0;
    if (binary) {
        // The counts and the display kind in one read.
        unsigned char data[10];
        if (FIO_BinRead(stream, data, sizeof data) != static_cast<long>(sizeof data))
            return 0;
        count = static_cast<int32_t>(BigEndian32(data));
        miscSize = static_cast<int32_t>(BigEndian32(data + 4));
        displayKind = static_cast<int16_t>(data[8] << 8 | data[9]);
    } else {
        count = FIO_ReadLong(stream, mode);
        miscSize = FIO_ReadLong(stream, mode);
        displayKind = FIO_ReadShort(stream, mode);
    }
    if (FIO_Failed(stream))
        return 0;
    // Smallest stream size of a point (three doubles) and of a char field.
    const long long pointBytes = binary ? 24 : 3;
    if (!FitsInFile(stream, count, pointBytes, miscSize)) {
        LOGGER_Error("ReadBinaryHeader: point or data count exceeds the file", __FILE__, __LINE__);
        return 0;
    }

    entity->ClearDPoints();
    entity->SetDisplayKind(displayKind);
    entity->AssignPts(nullptr, count);
    if (entity->LinkHead() != nullptr)
        ent_LinkPort().RemoveAll(entity, 0, 0);
    entity->SetSnapCache(nullptr);
    entity->FreeMiscData();

    // The type code belongs to the entity's class: code elsewhere picks the class
    // by it, so a damaged record must not turn, say, a line into a work plane.
    // A generic entity takes the code it stands for and sorts it out itself.
    const int32_t ownType = entity->Type();
    if (!entity->Flags().Read(stream, mode))
        return 0;
    if (ownType != ENT_TYPE_NONE && ownType != ENT_GENERIC && entity->Flags().typeCode != ownType) {
        LOGGER_Warning("ReadBinaryHeader: the record names another entity type; the entity keeps its own",
                       __FILE__, __LINE__);
        entity->Flags().typeCode = ownType;
    }
    if (count > 0) {
        if (entity->AllocatedPts() < count)
            return 0;
        Pt3D* pts = entity->AccessPts(ENT_PTS_START);
        if (binary && count <= kBlockPoints) {
            // A few points (the common case) in one read.
            unsigned char data[kBlockPoints * 24];
            const std::size_t size = static_cast<std::size_t>(count) * 24;
            if (FIO_BinRead(stream, data, size) != static_cast<long>(size))
                return 0;
            for (int32_t i = 0; i < count; ++i) {
                const unsigned char* at = data + 24 * i;
                pts[i].x = std::bit_cast<double>(BigEndian64(at));
                pts[i].y = std::bit_cast<double>(BigEndian64(at + 8));
                pts[i].z = std::bit_cast<double>(BigEndian64(at + 16));
            }
        } else {
            for (int32_t i = 0; i < count; ++i)
                pts[i].Read(stream, mode);
        }
    }
    if (miscSize > 0) {
        entity->AssignMiscData(miscSize);
        if (entity->MiscSize() < miscSize)
            return 0;
        unsigned char* misc = entity->MiscData();
        for (int32_t i = 0; i < miscSize; ++i)
            misc[i] = FIO_ReadChar(stream, mode);
    }
    (void)FIO_ReadHex(stream, mode);
    (void)FIO_ReadHex(stream, mode);
    if (FIO_Failed(stream))
        return 0;
    if (version <= 1)
        return 1;

    const int16_t length = FIO_ReadShort(stream, mode);
    entity->SetName(nullptr);
    entity->SetFormatVersion(FILE_GetReadVersion());
    // A name of no bytes always fits: only a real name costs the check.
    const long long nameBytes = binary ? length : 0;
    if (length < 0 || (nameBytes > 0 && !FitsInFile(stream, nameBytes, 1)))
        return 0;
    if (length > 0) {
        std::vector<char> name(static_cast<std::size_t>(length) + 1, '\0');
        if (FIO_ReadBytes(stream, mode, name.data(), static_cast<std::size_t>(length)) < 0)
            return 0;
        name[static_cast<std::size_t>(length)] = '\0';
        entity->SetName(name.data());
    }
    if (FIO_Failed(stream))
        return 0;
    if (version <= 2)
        return 1;
    // A record the curve steps over (another version) is not an error: the
    // header goes on with its next field.
    if (entity->Category() == 1) {
        entity->ReadEdgeId(stream, mode);
        if (FIO_Failed(stream))
            return 0;
    }
    if (version <= 3)
        return 1;
    entity->SetGroupDraw(FIO_ReadChar(stream, mode));
    if (version >= 6)
        entity->SetFormatVersion(FIO_ReadFloat(stream, mode));
    return FIO_Failed(stream) ? 0 : 1;
}

// ---- the curve's edge-id record ------------------------------------------------

namespace {

constexpr int16_t kEdgeIdRecordVersion = 1;

bool HasBlocks(signed char mode) {
    return mode == FIO_MODE_TEXT_DOC || mode == FIO_MODE_BINARY_DOC;
}

}  // namespace

int16_t ent_WriteEdgeIdRecord(FILE* stream, signed char mode, int32_t edgeId) {
    const long start = FIO_BeginBlock(stream, mode);
    FIO_WriteShort(stream, mode, kEdgeIdRecordVersion);
    FIO_WriteRecordStart(stream, mode, "CURVE");
    FIO_WriteRecordStart(stream, mode, "Edge Id");
    FIO_WriteLong(stream, mode, edgeId);
    FIO_WriteRecordEnd(stream, mode);
    FIO_WriteRecordEnd(stream, mode);
    FIO_EndBlock(stream, mode, start);
    return ENT_READ_OK;
}

int16_t ent_ReadEdgeIdRecord(FILE* stream, signed char mode, int32_t* edgeId) {
    if (stream == nullptr)
        return ENT_READ_DECLINED;
    const bool blocks = HasBlocks(mode);
    const long start = std::ftell(stream);
    if (blocks)
        (void)FIO_ReadBlockLength(stream, mode);
    const int16_t version = FIO_ReadShort(stream, mode);
    if (FIO_Failed(stream))
        return ENT_READ_DECLINED;
    if (version != kEdgeIdRecordVersion) {
        // A record of another version: step over the whole block, so that the
        // header's next field is read where it starts. Without a block length the
        // next field cannot be found, and the stream is marked failed.
        if (!blocks || start < 0 || FIO_Seek(stream, start) != 0 || !FIO_SkipBlock(stream, mode))
            FIO_MarkFailed(stream, FIO_ERR_MALFORMED, "a curve record of an unknown version");
        return ENT_READ_DECLINED;
    }
    FIO_ReadRecordStart(stream, mode);
    FIO_ReadRecordStart(stream, mode);
    const int32_t id = FIO_ReadLong(stream, mode);
    FIO_ReadRecordEnd(stream, mode);
    FIO_ReadRecordEnd(stream, mode);
    if (FIO_Failed(stream))
        return ENT_READ_DECLINED;
    if (edgeId != nullptr)
        *edgeId = id;
    return ENT_READ_OK;
}
