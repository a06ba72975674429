// What the records and undo of the curve kinds with fields of their own (circles,
// conics, ellipses) share: reading the version at the head of a record block, and
// recording and restoring the kind's field block for undo.
#pragma once

#include <cstdint>
#include <cstdio>
#include <type_traits>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/undo/hook/undo.h"

// Reads the length slot and the version at the head of a kind's record block.
// ENT_READ_OK with *version when `known` accepts it; ENT_READ_DECLINED when the
// stream mode carries no records, or after stepping over a whole block of another
// version (the next record is then read where it starts); ENT_READ_FAILED for a
// damaged stream, or a version it does not know in a stream without block lengths
// (nothing after it can be found; the stream is marked failed with `what`).
int curve_ReadRecordVersion(FILE* stream, signed char mode, bool (*known)(int16_t), const char* what,
                            int16_t* version);

// Writes a kind's record block: the length slot, the version, then one record
// named `name` whose contents body() writes. 0 for a null stream or a failed
// write, else ENT_READ_OK.
template <typename Body>
int curve_WriteRecordBlock(FILE* stream, signed char mode, int16_t version, const char* name, Body body) {
    if (stream == nullptr)
        return 0;
    const long start = FIO_BeginBlock(stream, mode);
    FIO_WriteShort(stream, mode, version);
    FIO_WriteRecordStart(stream, mode, name);
    body();
    FIO_WriteRecordEnd(stream, mode);
    FIO_EndBlock(stream, mode, start);
    return FIO_Failed(stream) ? 0 : ENT_READ_OK;
}

// Reads a block that curve_WriteRecordBlock wrote into a copy of *fields: the
// head as curve_ReadRecordVersion reads it (any answer but ENT_READ_OK is passed
// on), then the record, whose contents read(version, &copy) reads. The fields
// take the copy only when the stream has not failed; ENT_READ_FAILED otherwise.
// *version, when given, is the version read.
template <typename Data, typename Body>
int curve_ReadFieldsBlock(FILE* stream, signed char mode, bool (*known)(int16_t), const char* what,
                          Data* fields, Body read, int16_t* version = nullptr) {
    int16_t found = 0;
    const int head = curve_ReadRecordVersion(stream, mode, known, what, &found);
    if (head != ENT_READ_OK)
        return head;
    Data copy = *fields;
    FIO_ReadRecordStart(stream, mode);
    read(found, &copy);
    FIO_ReadRecordEnd(stream, mode);
    if (FIO_Failed(stream))
        return ENT_READ_FAILED;
    *fields = copy;
    if (version != nullptr)
        *version = found;
    return ENT_READ_OK;
}

// The head of a record block as read, with what it takes to step to the block's
// end: where the block starts, its length and the record nesting level there.
struct CurveRecordHead {
    long start = -1;
    int level = 0;
    int32_t length = 0;  // 0 in stream modes without blocks
    int16_t version = 0;
};
// curve_ReadRecordVersion keeping the head.
int curve_ReadRecordHead(FILE* stream, signed char mode, bool (*known)(int16_t), const char* what,
                         CurveRecordHead* head);
// Moves to the end of the block (whatever its version left unread) and puts the
// record level back; true at once in stream modes without blocks.
bool curve_ToRecordEnd(FILE* stream, signed char mode, const CurveRecordHead& head);
// The offset just past the block, or -1 in stream modes without blocks.
long curve_RecordEnd(signed char mode, const CurveRecordHead& head);

// Whether `count` fields of at least `fieldBytes` bytes each can still be in the
// stream's file (true when its size is unknown): counts read from a file are
// checked before anything is allocated for them.
bool curve_Fits(FILE* stream, long long count, long long fieldBytes);

// The undo mapping of a curve kind whose own data is not a plain struct: the
// points action and the misc-data action both record the kind's data as bytes
// (`Pack` (const Kind&) gives them), given back by `Restore` (entity, bytes,
// size) on undo and taken again for redo, and then the def points; every other
// action maps as for curves of def points only.
template <typename Kind, auto Pack, auto Restore>
int16_t curve_UndoPacked(Kind* curve, int action, int32_t value, const char* source, int line) {
    if (action == UNDO_PTS || action == UNDO_MISC_DATA) {
        UndoMiscCallbacks callbacks;
        callbacks.restore = [](EntData* entity, void* block, int32_t size) {
            Restore(entity, static_cast<const unsigned char*>(block), static_cast<std::size_t>(size));
        };
        callbacks.capture = [](EntData* entity, std::vector<unsigned char>* out) {
            const auto* kind = dynamic_cast<const Kind*>(entity);
            if (kind == nullptr || out == nullptr)
                return false;
            *out = Pack(*kind);
            return true;
        };
        const std::vector<unsigned char> block = Pack(*curve);
        undo_SaveMiscData(curve, block.data(), static_cast<int32_t>(block.size()), callbacks);
    }
    return undo_RecordPointsEntity(curve, action, value, source, line);
}

// The undo mapping of a curve kind that keeps a block of fields (Kind::Data(), a
// plain copyable struct): a misc-data action records a copy of the block, given back
// by `Restore` (which checks the entity's kind) on undo and taken again for redo,
// and then the def points; every other action maps as for curves of def points
// only. An action outside the valid range is reported under source and line.
template <typename Kind, auto Restore>
int16_t curve_UndoFields(Kind* curve, int action, int32_t value, const char* source, int line) {
    using Data = std::decay_t<decltype(curve->Data())>;
    static_assert(std::is_trivially_copyable_v<Data>, "field blocks are copied as bytes");
    if (action == UNDO_MISC_DATA) {
        UndoMiscCallbacks callbacks;
        callbacks.restore = [](EntData* entity, void* block, int32_t size) {
            if (size == static_cast<int32_t>(sizeof(Data)))
                Restore(entity, static_cast<const Data*>(block));
        };
        callbacks.capture = [](EntData* entity, std::vector<unsigned char>* out) {
            const auto* kind = dynamic_cast<const Kind*>(entity);
            if (kind == nullptr || out == nullptr)
                return false;
            const auto* bytes = reinterpret_cast<const unsigned char*>(&kind->Data());
            out->assign(bytes, bytes + sizeof(Data));
            return true;
        };
        const Data copy = curve->Data();
        if (undo_SaveMiscData(curve, &copy, static_cast<int32_t>(sizeof copy), callbacks) == 0)
            return 0;
    }
    return undo_RecordPointsEntity(curve, action, value, source, line);
}

// Undo's restore of a kind's field block: 0 for a null entity or block or an
// entity that is not of `type` (or not a Kind); else Kind::SetData(*block) and 1.
template <typename Kind, typename Data>
int16_t curve_RestoreFields(EntData* entity, const Data* block, int type) {
    if (entity == nullptr || block == nullptr || entity->Type() != type)
        return 0;
    auto* kind = dynamic_cast<Kind*>(entity);
    if (kind == nullptr)
        return 0;
    kind->SetData(*block);
    return 1;
}
