// Reading the head of a curve kind's record block (see curve_record.h).
#include "modeling/cad_entities/curves/curve_record.h"

#include <sys/stat.h>

#include "modeling/base/fio.h"

int curve_ReadRecordVersion(FILE* s, signed char mode, bool (*known)(int16_t), const char* what,
                            int16_t* version, int32_t* blockLength) {
    if (mode == FIO_MODE_PLAIN)
        return ENT_READ_DECLINED;
    if (s == nullptr || version == nullptr)
        return ENT_READ_FAILED;
    const long blockStart = std::ftell(s);
    const int level = FIO_GetRecordLevel(s);
    const int32_t length =
        mode == FIO_MODE_TEXT_DOC || mode == FIO_MODE_BINARY_DOC ? FIO_ReadBlockLength(s, mode) : 0;
    if (blockLength != nullptr)
        *blockLength = length;
    *version = FIO_ReadShort(s, mode);
    if (FIO_Failed(s))
        return ENT_READ_FAILED;
    if (known(*version))
        return ENT_READ_OK;
    if (FIO_SkipBlockFrom(s, mode, blockStart, level))
        return ENT_READ_DECLINED;
    FIO_MarkFailed(s, FIO_ERR_MALFORMED, what);
    return ENT_READ_FAILED;
}

bool curve_Fits(FILE* stream, long long count, long long fieldBytes) {
    if (count < 0)
        return false;
    struct stat st {};
    const long pos = stream != nullptr ? std::ftell(stream) : -1;
    if (pos < 0 || fstat(fileno(stream), &st) != 0 || !S_ISREG(st.st_mode))
        return true;
    return count * fieldBytes <= static_cast<long long>(st.st_size) - pos;
}
