// The attribute's record in documents (see attribute.h): version 1, the
// title, the field limit and count, then per field its name, kind, value and
// text, each text as a Short length (terminator included) and its bytes.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/base/fio_state.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/attributes/attribute.h"
#include "modeling/cad_entities/entity/entutils.h"

namespace {

constexpr int16_t kRecordVersion = 1;

void WriteText(FILE* stream, signed char mode, const std::string& text) {
    FIO_WriteShort(stream, mode, static_cast<int16_t>(text.size() + 1));
    FIO_WriteBytes(stream, mode, text.c_str(), text.size() + 1);
}

// A text of the stored length, cut to the field's size; false when the length
// is no length or runs past the block.
bool ReadText(FILE* stream, signed char mode, long end, int size, std::string* out) {
    const int16_t length = FIO_ReadShort(stream, mode);
    if (FIO_Failed(stream) || length < 1)
        return false;
    const long here = std::ftell(stream);
    if (end >= 0 && here >= 0 && length > end - here)
        return false;
    std::vector<char> bytes(static_cast<std::size_t>(length) + 1, 0);
    if (FIO_ReadBytes(stream, mode, bytes.data(), static_cast<std::size_t>(length)) < 0 || FIO_Failed(stream))
        return false;
    std::string text(bytes.data());
    if (text.size() >= static_cast<std::size_t>(size))
        text.resize(static_cast<std::size_t>(size - 1));
    *out = std::move(text);
    return true;
}

// The trailing slots of a table record, when it has them.
bool TableSlotsInRange(uint8_t subType, const std::vector<AttributeField>& fields, int32_t count) {
    if (subType != ATTR_SUBTYPE_TABLE || count < ATTR_TABLE_SLOTS ||
        static_cast<int32_t>(fields.size()) < count)
        return true;
    const int32_t n = count - ATTR_TABLE_SLOTS;
    for (int i = 0; i < ATTR_TABLE_SLOTS; ++i)
        if (!ent_InModelRange(fields[static_cast<std::size_t>(n + i)].value))
            return false;
    // The corner and the row order are taken as shorts.
    for (int i : {4, 7}) {
        const double v = fields[static_cast<std::size_t>(n + i)].value;
        if (!(v >= INT16_MIN && v <= INT16_MAX))
            return false;
    }
    return true;
}

}  // namespace

bool attr_TableSlotsInRange(const AttributeClass& record) {
    std::vector<AttributeField> fields;
    for (int32_t i = 0; i < record.FieldCount(); ++i)
        fields.push_back(record.Field(i));
    return TableSlotsInRange(record.IsSubType(), fields, record.FieldCount());
}

int AttributeClass::WriteData(FILE* stream, signed char mode, int /*generation*/) {
    if (stream == nullptr)
        return 0;
    // What the reader would decline is not written.
    if (!TableSlotsInRange(IsSubType(), fields_, fieldCount_)) {
        const std::string message = "The table record " + std::to_string(GetId()) +
                                    " is not saved: its stored settings or picked point are not numbers "
                                    "a table can be rebuilt from.";
        LOGGER_Error(message.c_str(), __FILE__, __LINE__);
        return 0;
    }
    const long start = FIO_BeginBlock(stream, mode);
    FIO_WriteShort(stream, mode, kRecordVersion);
    WriteText(stream, mode, title_);
    FIO_WriteLong(stream, mode, fieldLimit_);
    FIO_WriteLong(stream, mode, fieldCount_);
    for (int32_t i = 0; i < fieldCount_; ++i) {
        const AttributeField& f = fields_[static_cast<std::size_t>(i)];
        WriteText(stream, mode, f.name);
        FIO_WriteShort(stream, mode, f.kind);
        FIO_WriteDouble(stream, mode, f.value);
        WriteText(stream, mode, f.text);
    }
    FIO_EndBlock(stream, mode, start);
    return FIO_Failed(stream) ? 0 : ENT_READ_OK;
}

int AttributeClass::ReadData(FILE* stream, signed char mode) {
    if (mode == FIO_MODE_PLAIN)
        return ENT_READ_DECLINED;
    if (stream == nullptr)
        return ENT_READ_FAILED;
    FIO_BlockHead head;
    if (!FIO_ReadBlockHead(stream, mode, &head))
        return ENT_READ_FAILED;
    const auto skip = [&] {
        FIO_ClearError(stream);
        return head.length > 0 && FIO_SkipBlockFrom(stream, mode, head.start, head.level) ? ENT_READ_DECLINED
                                                                                          : ENT_READ_FAILED;
    };
    if (head.version != kRecordVersion)
        return skip();
    const long end = FIO_BlockEnd(stream, head);

    // Into locals, so that a refused record leaves the entity as it was.
    Snapshot s;
    if (!ReadText(stream, mode, end, ATTR_TITLE_SIZE, &s.title))
        return skip();
    s.fieldLimit = FIO_ReadLong(stream, mode);
    s.fieldCount = FIO_ReadLong(stream, mode);
    // A count the storage cannot hold, or a limit no writer sets, is no record of ours.
    if (FIO_Failed(stream) || s.fieldLimit < 0 || s.fieldLimit > ATTR_MAX_LIMIT || s.fieldCount < 0 ||
        s.fieldCount > ATTR_MAX_LIMIT)
        return skip();
    for (int32_t i = 0; i < s.fieldCount; ++i) {
        AttributeField f;
        if (!ReadText(stream, mode, end, ATTR_TEXT_SIZE, &f.name))
            return skip();
        f.kind = FIO_ReadShort(stream, mode);
        f.value = FIO_ReadDouble(stream, mode);
        if (FIO_Failed(stream) || !ReadText(stream, mode, end, ATTR_TEXT_SIZE, &f.text))
            return skip();
        s.fields.push_back(std::move(f));
    }
    // A table whose settings or picked point are out of range would be rebuilt
    // at infinity (or its corner taken from a number no short holds).
    if (!TableSlotsInRange(IsSubType(), s.fields, s.fieldCount)) {
        const std::string message =
            "The table record of entity " + std::to_string(GetId()) +
            " is kept as it was: its stored settings or picked point are out of range.";
        LOGGER_Error(message.c_str(), __FILE__, __LINE__);
        return skip();
    }
    if (head.length > 0 && !FIO_SkipBlockFrom(stream, mode, head.start, head.level))
        return ENT_READ_FAILED;
    RestoreSnapshot(s);
    EnsureCapacity(std::max<int32_t>(ATTR_SLOTS, fieldLimit_));
    return ENT_READ_OK;
}
