// Reading the head of a curve kind's record block (see curve_record.h).
#include "modeling/cad_entities/curves/curve_record.h"

#include <sys/stat.h>

#include "modeling/base/fio.h"

namespace {

// Only these two modes store a block length, so only they can step over a block whose contents are
// not understood.
bool HasBlocks(signed char mode) {
    return mode == FIO_MODE_TEXT_DOC || mode == FIO_MODE_BINARY_DOC;
}

}  // namespace

int curve_ReadRecordHead(FILE* s, signed char mode, bool (*known)(int16_t), const char* what,
                         CurveRecordHead* head) {
    // Tested before the stream, so this mode declines even when the stream is null.
    if (mode == FIO_MODE_PLAIN)
        return ENT_READ_DECLINED;
    if (s == nullptr || head == nullptr)
        return ENT_READ_FAILED;
    // Position and level are taken before anything is read, because skipping the block needs both
    // as they were here.
    head->start = std::ftell(s);
    head->level = FIO_GetRecordLevel(s);
    head->length = HasBlocks(mode) ? FIO_ReadBlockLength(s, mode) : 0;
    head->version = FIO_ReadBlockVersion(s, mode);
    // After a failed read the version means nothing, so it must not reach known().
    if (FIO_Failed(s))
        return ENT_READ_FAILED;
    if (known(head->version))
        return ENT_READ_OK;
    if (FIO_SkipBlockFrom(s, mode, head->start, head->level))
        return ENT_READ_DECLINED;
    FIO_MarkFailed(s, FIO_ERR_MALFORMED, what);
    return ENT_READ_FAILED;
}

int curve_ReadRecordVersion(FILE* s, signed char mode, bool (*known)(int16_t), const char* what,
                            int16_t* version) {
    CurveRecordHead head;
    const int result = curve_ReadRecordHead(s, mode, known, what, &head);
    // Also set when the version was refused, and 0 when the head was never read.
    if (version != nullptr)
        *version = head.version;
    return result;
}

bool curve_ToRecordEnd(FILE* s, signed char mode, const CurveRecordHead& head) {
    return !HasBlocks(mode) || FIO_SkipBlockFrom(s, mode, head.start, head.level);
}

long curve_RecordEnd(signed char mode, const CurveRecordHead& head) {
    // The length counts from the block's start: 100 and 40 give 140.
    return HasBlocks(mode) ? head.start + head.length : -1;
}

bool curve_Fits(FILE* stream, long long count, long long fieldBytes) {
    if (count < 0)
        return false;
    struct stat st {};
    const long pos = stream != nullptr ? std::ftell(stream) : -1;
    // A pipe or other stream without a file size cannot be checked, so the count is accepted.
    if (pos < 0 || fstat(fileno(stream), &st) != 0 || !S_ISREG(st.st_mode))
        return true;
    // With 100 bytes left, 12 fields of 8 bytes fit (96) and 13 do not (104).
    return count * fieldBytes <= static_cast<long long>(st.st_size) - pos;
}
