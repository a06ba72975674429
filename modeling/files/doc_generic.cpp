// The generic entity's record: header, length and kept bytes.
#include "modeling/files/doc_generic.h"

#include <sys/stat.h>

#include "modeling/base/fio.h"
#include "modeling/base/msglog.h"

namespace {

// Bytes from the current position to the end of the file; -1 when unknown.
long RemainingBytes(FILE* stream) {
    struct stat st {};
    const long pos = std::ftell(stream);
    if (pos < 0 || fstat(fileno(stream), &st) != 0)
        return -1;
    return static_cast<long>(st.st_size) - pos;
}

}  // namespace

GenericClass::GenericClass() {
    SetType(ENT_GENERIC);
}

void GenericClass::SetStandsFor(int32_t type, std::vector<unsigned char> bytes) {
    rememberedType_ = type;
    standsFor_ = type == ENT_GENERIC ? 0 : type;
    bytes_ = std::move(bytes);
}

int GenericClass::WriteData(FILE* stream, signed char mode, int) {
    if (stream == nullptr)
        return 0;
    FIO_WriteLong(stream, mode, static_cast<int32_t>(bytes_.size() + 4));
    if (!bytes_.empty())
        FIO_WriteRaw(stream, mode, bytes_.data(), bytes_.size());
    return FIO_Failed(stream) ? 0 : ENT_READ_OK;
}

int GenericClass::Read(FILE* stream, signed char mode) {
    const int header = ReadBinaryHeader(stream, mode, this);
    if (header != 1)
        return ENT_READ_FAILED;
    rememberedType_ = Flags().typeCode;
    standsFor_ = rememberedType_ == ENT_GENERIC ? 0 : rememberedType_;
    SetType(ENT_GENERIC);
    bytes_.clear();
    const int32_t length = FIO_ReadLong(stream, mode);
    if (FIO_Failed(stream))
        return ENT_READ_FAILED;
    if (length == 0)
        return ENT_READ_OK;
    // The length counts its own 4 bytes: anything shorter cannot be a record.
    if (length < 4) {
        LOGGER_Error("Generic entity: record length below its own size", __FILE__, __LINE__);
        return ENT_READ_FAILED;
    }
    const std::size_t count = static_cast<std::size_t>(length) - 4;
    // A text file holds at least two characters per byte, a binary one one byte.
    const long remaining = RemainingBytes(stream);
    const long long needed = static_cast<long long>(count) * (mode == FIO_MODE_BINARY_DOC || mode == FIO_MODE_BINARY ? 1 : 2);
    if (remaining >= 0 && needed > remaining) {
        LOGGER_Error("Generic entity: record length runs past the end of the file", __FILE__, __LINE__);
        return ENT_READ_FAILED;
    }
    bytes_.resize(count);
    if (count > 0 && FIO_ReadRaw(stream, mode, bytes_.data(), count) != static_cast<long>(count)) {
        bytes_.clear();
        return ENT_READ_FAILED;
    }
    return FIO_Failed(stream) ? ENT_READ_FAILED : ENT_READ_OK;
}
