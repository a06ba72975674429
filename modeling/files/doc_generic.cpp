// The generic entity's record: header, length and kept bytes.
#include "modeling/files/doc_generic.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "modeling/base/fio.h"
#include "modeling/base/fio_text.h"
#include "modeling/base/msglog.h"
#include "modeling/files/doc_factory.h"

namespace {

// Whether needed bytes can still follow the current position in the file
// (true when the position or size cannot be known: short input is caught by
// the stream's sticky error). The stream keeps the file's size.
// The lines FIO_WriteRaw writes in the text encoding: 40 pairs of upper-case
// hexadecimal digits a line, each line ending in CR LF, the last one shorter
// (empty after a multiple of 40 bytes); no text at all for no bytes. False for
// any other text.
bool DecodeHexLines(const std::vector<unsigned char>& text, std::vector<unsigned char>* out) {
    auto digit = [](unsigned char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    out->clear();
    if (text.empty())
        return true;  // no bytes were kept
    std::size_t at = 0;
    for (;;) {
        std::size_t end = at;
        while (end < text.size() && text[end] != '\r')
            ++end;
        const std::size_t pairs = (end - at) / 2;
        if (end + 1 >= text.size() || text[end + 1] != '\n' || (end - at) % 2 != 0 || pairs > 40)
            return false;
        for (std::size_t k = 0; k < pairs; ++k) {
            const int high = digit(text[at + 2 * k]);
            const int low = digit(text[at + 2 * k + 1]);
            if (high < 0 || low < 0)
                return false;
            out->push_back(static_cast<unsigned char>(high << 4 | low));
        }
        at = end + 2;
        if (pairs < 40)
            return at == text.size();
    }
}

// In the binary encoding the bytes kept of a record that a registered kind reads
// follow this mark inside the record's length: its first two bytes read as
// version 0, which no reader knows, so the kind's reader declines the record
// again and the document keeps it, byte for byte, however often it is saved. The
// mark is not part of the kept bytes: it is taken off when the record is read and
// put back when it is written. (In the text encoding kept bytes are hexadecimal
// lines, which the readers decline as they are.)
constexpr unsigned char kKeptMark[6] = {0x00, 0x00, 'K', 'E', 'P', 'T'};

// In the text encoding a record kept as text of a kind a registered reader
// reads starts with this line, the same mark in hexadecimal pairs: the block's
// version reads as 0 there (FIO_ReadBlockVersion), so the kind's reader
// declines it again. The line is not part of the kept text.
constexpr char kKeptTextMark[] = "00004B455054\r\n";
constexpr std::size_t kKeptTextMarkLength = sizeof kKeptTextMark - 1;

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
    // A record standing for a curve is read by the curve's reader, which
    // expects the edge-id record in the header.
    hasEdgeRecord_ = ent_IsCurveType(type);
    headerWithoutEdgeRecord_ = false;
    edgeId_ = 0;
    bytes_ = std::move(bytes);
    keepsText_ = false;
}

int16_t GenericClass::WriteEdgeId(FILE* stream, signed char mode) {
    // A curve record read under a header too old to carry the edge-id record
    // goes back under a current header, whose curve readers expect one: it
    // gets one with no edge.
    if (hasEdgeRecord_ || (headerWithoutEdgeRecord_ && ent_IsCurveType(standsFor_)))
        return ent_WriteEdgeIdRecord(stream, mode, edgeId_);
    return ENT_READ_OK;
}

int16_t GenericClass::ReadEdgeId(FILE* stream, signed char mode) {
    edgeId_ = 0;
    hasEdgeRecord_ = EdgeRecordFollows(stream, mode);
    if (!hasEdgeRecord_)
        return ENT_READ_OK;
    return ent_ReadEdgeIdRecord(stream, mode, &edgeId_);
}

bool GenericClass::EdgeRecordFollows(FILE* stream, signed char mode) {
    if (stream == nullptr || (mode != FIO_MODE_TEXT_DOC && mode != FIO_MODE_BINARY_DOC))
        return false;
    const long start = std::ftell(stream);
    if (start < 0)
        return false;
    bool follows = false;
    if (mode == FIO_MODE_BINARY_DOC) {
        // Length 10 (itself, the version and the id), then version 1.
        unsigned char head[6];
        follows = std::fread(head, 1, sizeof head, stream) == sizeof head && head[0] == 0 && head[1] == 0 &&
                  head[2] == 0 && head[3] == 10 && head[4] == 0 && head[5] == 1;
    } else {
        // The length line, the version line, then the record's label "# CURVE".
        std::string line;
        for (int i = 0; i < 6 && FIO_TextReadLine(stream, line) != 0; ++i) {
            const std::size_t first = line.find_first_not_of(' ');
            if (first != std::string::npos && line[first] == '#') {
                follows = line.compare(first, 7, "# CURVE") == 0;
                break;
            }
        }
    }
    if (FIO_Seek(stream, start) != 0) {
        FIO_MarkFailed(stream, FIO_ERR_MALFORMED, "a generic record cannot be read again");
        return false;
    }
    return follows;
}

int GenericClass::WriteData(FILE* stream, signed char mode, int) {
    if (stream == nullptr)
        return 0;
    if (mode == FIO_MODE_TEXT_DOC) {
        const long start = FIO_BeginBlock(stream, mode);
        if (keepsText_) {
            if (DOC_KindReadsType(standsFor_))
                FIO_TextPut(stream, kKeptTextMark, kKeptTextMarkLength);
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
    const bool marked = mode == FIO_MODE_BINARY_DOC && DOC_KindReadsType(standsFor_);
    const std::size_t mark = marked ? sizeof kKeptMark : 0;
    FIO_WriteLong(stream, mode, static_cast<int32_t>(bytes_.size() + mark + 4));
    if (marked)
        FIO_WriteRaw(stream, mode, kKeptMark, sizeof kKeptMark);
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
    if (bytes_.size() >= kKeptTextMarkLength &&
        std::equal(kKeptTextMark, kKeptTextMark + kKeptTextMarkLength, bytes_.begin())) {
        bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(kKeptTextMarkLength));
        return ENT_READ_OK;  // text kept by an earlier read, never bytes
    }
    // Bytes kept from a binary record were written as hexadecimal pairs: they
    // are bytes again, so the record can go back into either encoding.
    if (std::vector<unsigned char> raw; DecodeHexLines(bytes_, &raw)) {
        bytes_ = std::move(raw);
        keepsText_ = false;
    }
    return ENT_READ_OK;
}

int GenericClass::Read(FILE* stream, signed char mode) {
    // The header's version opens the record: below 3 a header has no edge-id
    // record, whatever the record's type.
    headerWithoutEdgeRecord_ = false;
    if (stream != nullptr && (mode == FIO_MODE_TEXT_DOC || mode == FIO_MODE_BINARY_DOC)) {
        const long start = std::ftell(stream);
        const int16_t headerVersion = FIO_ReadShort(stream, mode);
        if (start < 0 || FIO_Failed(stream) || FIO_Seek(stream, start) != 0)
            return ENT_READ_FAILED;
        headerWithoutEdgeRecord_ = headerVersion < 3;
    }
    const int header = ReadBinaryHeader(stream, mode, this);
    if (header != 1)
        return ENT_READ_FAILED;
    rememberedType_ = Flags().typeCode;
    // The type is written back as the record's type code, which the reader
    // takes only up to DOC_MAX_ENTITY_TYPE: a header naming another type
    // would turn into a save that cannot be opened.
    if (rememberedType_ < 0 || rememberedType_ > DOC_MAX_ENTITY_TYPE) {
        LOGGER_Error("Generic entity: the record names a type beyond the document's", __FILE__, __LINE__);
        SetType(ENT_GENERIC);
        return ENT_READ_FAILED;
    }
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
    if (mode == FIO_MODE_BINARY_DOC && count >= sizeof kKeptMark &&
        std::equal(std::begin(kKeptMark), std::end(kKeptMark), bytes_.begin()))
        bytes_.erase(bytes_.begin(), bytes_.begin() + sizeof kKeptMark);
    return FIO_Failed(stream) ? ENT_READ_FAILED : ENT_READ_OK;
}
