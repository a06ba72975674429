// The text's record in documents (entity type 5), inside its length-prefixed
// block after the common header:
//   version (short: 2 for save generations 6 and later, else 1), the text (255
//   bytes), the font name (64 bytes), the pixel size (short, recomputed from the
//   height before writing), the style (char), the height and the angle
//   (floats), the normal, the X axis (its length the width factor) and the Y
//   axis (three doubles each); version 2 adds the justification (char), the
//   long text's length plus one (short, 0 for none) and its bytes, zero
//   included.
// The reader checks every length against what is left of the block, and reads
// into locals, so that a refused record leaves the text as it was.
#include <cmath>
#include <cstring>
#include <vector>

#include "modeling/base/check.h"
#include "modeling/base/fio.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/win2d/win2d_fonts.h"

namespace {

constexpr int16_t kRecordV1 = 1;
constexpr int16_t kRecordV2 = 2;
constexpr int kFirstV2Generation = 6;
constexpr std::size_t kTextBytes = 255;
constexpr std::size_t kFontNameBytes = 64;

bool Finite(const Pt3D& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

int TextClass::WriteData(FILE* stream, signed char mode, int generation) {
    if (stream == nullptr)
        return 0;
    // The length travels as a short: a longer text would come back wrapped.
    if (!TVX_CHECK(!block_.longText || block_.longText->size() <= TEXT_LONG_MAX,
                   "a long text longer than its record can hold"))
        return 0;
    const int16_t version = generation >= kFirstV2Generation ? kRecordV2 : kRecordV1;
    const long start = FIO_BeginBlock(stream, mode);
    FIO_WriteShort(stream, mode, version);
    FIO_WriteBytes(stream, mode, block_.text.data(), kTextBytes);

    char fontName[kFontNameBytes] = {};
    const std::string name = block_.font.GetFontId() == block_.storedFontId && !block_.storedFontName.empty()
                                 ? block_.storedFontName
                                 : font_GetName(block_.font.GetFontId());
    std::strncpy(fontName, name.c_str(), kFontNameBytes - 1);
    FIO_WriteBytes(stream, mode, fontName, kFontNameBytes);

    UpdateSize();
    FIO_WriteShort(stream, mode, block_.font.GetPixelSize());
    FIO_WriteChar(stream, mode, block_.font.GetStyle());
    FIO_WriteFloat(stream, mode, block_.font.GetHeight());
    FIO_WriteFloat(stream, mode, block_.font.GetAngle());
    block_.normal.Write(stream, mode);
    block_.xAxis.Write(stream, mode);
    block_.yAxis.Write(stream, mode);
    if (version == kRecordV2) {
        FIO_WriteChar(stream, mode, block_.justification);
        if (block_.longText) {
            const std::size_t n = block_.longText->size() + 1;
            FIO_WriteShort(stream, mode, static_cast<int16_t>(n));
            FIO_WriteBytes(stream, mode, block_.longText->c_str(), n);
        } else {
            FIO_WriteShort(stream, mode, 0);
        }
    }
    FIO_EndBlock(stream, mode, start);
    return FIO_Failed(stream) ? 0 : ENT_READ_OK;
}

int TextClass::ReadData(FILE* stream, signed char mode) {
    if (mode == FIO_MODE_PLAIN)
        return ENT_READ_DECLINED;
    if (stream == nullptr)
        return ENT_READ_FAILED;
    FIO_BlockHead head;
    if (!FIO_ReadBlockHead(stream, mode, &head))
        return ENT_READ_FAILED;
    if (head.version != kRecordV1 && head.version != kRecordV2)
        return ENT_READ_DECLINED;
    const long end = FIO_BlockEnd(stream, head);

    TextBlock b = block_;
    b.text.fill(0);
    FIO_ReadBytes(stream, mode, b.text.data(), kTextBytes);
    char fontName[kFontNameBytes + 1] = {};
    FIO_ReadBytes(stream, mode, fontName, kFontNameBytes);
    FIO_ReadShort(stream, mode);  // the pixel size: made again for this view from the height
    const uint8_t style = FIO_ReadChar(stream, mode);
    const float height = FIO_ReadFloat(stream, mode);
    const float angle = FIO_ReadFloat(stream, mode);
    b.normal.Read(stream, mode);
    b.xAxis.Read(stream, mode);
    b.yAxis.Read(stream, mode);
    if (FIO_Failed(stream))
        return ENT_READ_FAILED;
    // Numbers no text can have: the record is kept as it is, unread.
    if (!std::isfinite(height) || !std::isfinite(angle) || !Finite(b.normal) || !Finite(b.xAxis) ||
        !Finite(b.yAxis))
        return ENT_READ_DECLINED;

    b.justification = 0;
    b.longText.reset();
    if (head.version == kRecordV2) {
        const uint8_t justification = FIO_ReadChar(stream, mode);
        if (justification < 3)
            b.justification = justification;
        const int16_t length = FIO_ReadShort(stream, mode);
        if (FIO_Failed(stream))
            return ENT_READ_FAILED;
        const long here = std::ftell(stream);
        if (length < 0 || (length > 0 && (here < 0 || end < 0 || length > end - here)))
            return ENT_READ_DECLINED;
        if (length > 0) {
            std::vector<char> bytes(static_cast<std::size_t>(length), 0);
            FIO_ReadBytes(stream, mode, bytes.data(), bytes.size());
            if (FIO_Failed(stream))
                return ENT_READ_FAILED;
            // The stored zero ends the text; a record without one keeps every byte.
            b.longText = std::string(bytes.data(), strnlen(bytes.data(), bytes.size() - 1));
        }
    }

    b.font.SetStyle(style);
    b.font.SetHeight(height, 1.0f);
    b.font.SetAngle(angle);
    b.font.SetFontId(font_Find(fontName));
    b.storedFontName = fontName;
    b.storedFontId = b.font.GetFontId();
    b.extentsViewKind = 0;
    block_ = std::move(b);
    UpdateSize();
    FreeGlyphs();
    return ENT_READ_OK;
}
