// The group's record in documents (see group.h): version 1 holds the four
// kept points, the group text and the reserved bytes; version 2 adds the
// member-layer flag, the two catalogue texts, the order number and the
// accumulated transform.
#include <cstring>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/cad_entities/groups/group.h"

namespace {

constexpr int16_t kRecordV1 = 1;
constexpr int16_t kRecordV2 = 2;

void WriteText(FILE* stream, signed char mode, const std::optional<std::string>& text) {
    if (!text) {
        FIO_WriteLong(stream, mode, 0);
        return;
    }
    FIO_WriteLong(stream, mode, static_cast<int32_t>(text->size() + 1));
    FIO_WriteBytes(stream, mode, text->c_str(), text->size() + 1);
}

// A catalogue text: false when its length is negative or runs past the
// record's end, so that a damaged length never sizes a buffer.
bool ReadText(FILE* stream, signed char mode, long end, std::optional<std::string>* out) {
    const int32_t n = FIO_ReadLong(stream, mode);
    if (FIO_Failed(stream) || n < 0)
        return false;
    if (n == 0) {
        out->reset();
        return true;
    }
    const long here = std::ftell(stream);
    if (here < 0 || end < 0 || n > end - here)
        return false;
    std::vector<char> buffer(static_cast<std::size_t>(n) + 1, 0);
    FIO_ReadBytes(stream, mode, buffer.data(), static_cast<std::size_t>(n));
    buffer[static_cast<std::size_t>(n)] = 0;
    *out = std::string(buffer.data());
    return !FIO_Failed(stream);
}

}  // namespace

int GroupClass::WriteData(FILE* stream, signed char mode, int generation) {
    if (stream == nullptr)
        return 0;
    const int16_t version = generation > 2 ? kRecordV2 : kRecordV1;
    const long start = FIO_BeginBlock(stream, mode);
    FIO_WriteShort(stream, mode, version);
    for (const Pt3D& p : points_)
        p.Write(stream, mode);
    FIO_WriteBytes(stream, mode, text_.data(), text_.size());
    FIO_WriteBytes(stream, mode, reserved_.data(), reserved_.size());
    if (version == kRecordV2) {
        FIO_WriteShort(stream, mode, memberLayerFlag_);
        WriteText(stream, mode, catalogue1_);
        WriteText(stream, mode, catalogue2_);
        FIO_WriteLong(stream, mode, orderNumber_);
        transform_.Write(stream, mode);
    }
    FIO_EndBlock(stream, mode, start);
    return FIO_Failed(stream) ? 0 : ENT_READ_OK;
}

int GroupClass::ReadData(FILE* stream, signed char mode) {
    if (mode == FIO_MODE_PLAIN)
        return ENT_READ_DECLINED;
    if (stream == nullptr)
        return ENT_READ_FAILED;
    FIO_BlockHead head;
    if (!FIO_ReadBlockHead(stream, mode, &head))
        return ENT_READ_FAILED;
    if (head.version <= 0)
        return ENT_READ_DECLINED;
    const long end = FIO_BlockEnd(stream, head);

    // Read into locals so that a refused record leaves the group as it was.
    std::array<Pt3D, 4> points{};
    for (Pt3D& p : points)
        p.Read(stream, mode);
    std::array<char, GROUP_TEXT_SIZE> text{};
    FIO_ReadBytes(stream, mode, text.data(), text.size());
    text.back() = 0;  // a full field from a file carries no terminator of its own
    std::array<unsigned char, GROUP_RESERVED_SIZE> reserved{};
    FIO_ReadBytes(stream, mode, reserved.data(), reserved.size());
    if (FIO_Failed(stream))
        return ENT_READ_FAILED;

    int16_t layerFlag = memberLayerFlag_;
    std::optional<std::string> first = catalogue1_;
    std::optional<std::string> second = catalogue2_;
    int32_t order = orderNumber_;
    Matrix3D transform = transform_;
    if (head.version >= kRecordV2) {
        layerFlag = FIO_ReadShort(stream, mode);
        if (!ReadText(stream, mode, end, &first) || !ReadText(stream, mode, end, &second))
            return FIO_Failed(stream) ? ENT_READ_FAILED : ENT_READ_DECLINED;
        order = FIO_ReadLong(stream, mode);
        transform.Read(stream, mode);
        if (FIO_Failed(stream))
            return ENT_READ_FAILED;
    }
    // A later version's fields beyond these are stepped over, so that the
    // next record is read from its own start.
    if (head.length > 0 && !FIO_SkipBlockFrom(stream, mode, head.start, head.level))
        return ENT_READ_FAILED;
    points_ = points;
    text_ = text;
    reserved_ = reserved;
    memberLayerFlag_ = layerFlag;
    catalogue1_ = std::move(first);
    catalogue2_ = std::move(second);
    orderNumber_ = order;
    transform_ = transform;
    return ENT_READ_OK;
}
