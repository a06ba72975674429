// The generic entity's record: header, length and kept bytes.
#include "modeling/files/doc_generic.h"

#include "modeling/base/fio.h"
#include "modeling/base/fio_text.h"
#include "modeling/base/msglog.h"

namespace {

// Whether needed bytes can still follow the current position in the file
// (true when the position or size cannot be known: short input is caught by
// the stream's sticky error). The stream keeps the file's size.
bool FitsInFile(FILE* stream, long long needed) {
    const long pos = std::ftell(stream);
    return pos < 0 || FIO_FitsInFile(stream, pos, needed);
}

}  // namespace

GenericClass::GenericClass() {
    SetType(ENT_GENERIC);
}

void GenericClass::SetStandsFor(int32_t type, std::vector<unsigned char> bytes) {
    rememberedType_ = type;
    standsFor_ = type == ENT_GENERIC ? 0 : type;
    bytes_ = std::move(bytes);
    keepsText_ = false;
}

int GenericClass::WriteData(FILE* stream, signed char mode, int) {
    if (stream == nullptr)
        return 0;
    if (mode == FIO_MODE_TEXT_DOC) {
        const long start = FIO_BeginBlock(stream, mode);
        if (keepsText_) {
            if (!bytes_.empty())
                FIO_TextPut(stream, bytes_.data(), bytes_.size());
        } else if (!bytes_.empty()) {
            FIO_WriteRaw(stream, mode, bytes_.data(), bytes_.size());
        }
        FIO_EndBlock(stream, mode, start);
        return FIO_Failed(stream) ? 0 : ENT_READ_OK;
    }
    if (keepsText_) {
        LOGGER_Error("Generic entity: a record kept as text cannot be written in binary", __FILE__, __LINE__);
        return 0;
    }
    FIO_WriteLong(stream, mode, static_cast<int32_t>(bytes_.size() + 4));
    if (!bytes_.empty())
        FIO_WriteRaw(stream, mode, bytes_.data(), bytes_.size());
    return FIO_Failed(stream) ? 0 : ENT_READ_OK;
}

int GenericClass::ReadTextBlock(FILE* stream, signed char mode) {
    const long before = std::ftell(stream);
    const int32_t length = FIO_ReadBlockLength(stream, mode);
    const long after = std::ftell(stream);
    if (length == 0 || FIO_Failed(stream) || before < 0 || after < 0)
        return ENT_READ_FAILED;
    // The slot is the last 11 characters before the line end just read.
    long lineEnd = after;
    for (int i = 0; i < 2 && lineEnd > before; ++i) {
        if (FIO_Seek(stream, lineEnd - 1) != 0)
            return ENT_READ_FAILED;
        const int c = std::fgetc(stream);
        if (c != '\r' && c != '\n')
            break;
        --lineEnd;
    }
    const long start = lineEnd - 11;
    const long end = start + length;
    if (start < before || end < after || FIO_Seek(stream, after) != 0)
        return ENT_READ_FAILED;
    bytes_.resize(static_cast<std::size_t>(end - after));
    if (!bytes_.empty() && std::fread(bytes_.data(), 1, bytes_.size(), stream) != bytes_.size()) {
        bytes_.clear();
        return ENT_READ_FAILED;
    }
    keepsText_ = true;
    return ENT_READ_OK;
}

int GenericClass::Read(FILE* stream, signed char mode) {
    const int header = ReadBinaryHeader(stream, mode, this);
    if (header != 1)
        return ENT_READ_FAILED;
    rememberedType_ = Flags().typeCode;
    standsFor_ = rememberedType_ == ENT_GENERIC ? 0 : rememberedType_;
    SetType(ENT_GENERIC);
    bytes_.clear();
    keepsText_ = false;
    if (mode == FIO_MODE_TEXT_DOC)
        return ReadTextBlock(stream, mode);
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
    const long long needed =
        static_cast<long long>(count) * (mode == FIO_MODE_BINARY_DOC || mode == FIO_MODE_BINARY ? 1 : 2);
    if (!FitsInFile(stream, needed)) {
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
