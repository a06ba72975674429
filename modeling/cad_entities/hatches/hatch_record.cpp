// The hatch's record in the native document: its definition and families;
// the lines are not stored, they are made again when the hatch is next drawn.
#include <cmath>
#include <string>

#include "modeling/base/fio.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/hatches/hatch.h"

namespace {

constexpr int16_t kRecordVersion = 1;
// The fewest bytes one family takes in the binary encoding.
constexpr long kFamilyBytes = 4 * 8 + 4 + 8 + HATCH_DASHES * 8;

void WritePoint(FILE* f, signed char mode, const Pt3D& p) {
    FIO_WriteDouble(f, mode, p.x);
    FIO_WriteDouble(f, mode, p.y);
    FIO_WriteDouble(f, mode, p.z);
}

Pt3D ReadPoint(FILE* f, signed char mode) {
    Pt3D p;
    p.x = FIO_ReadDouble(f, mode);
    p.y = FIO_ReadDouble(f, mode);
    p.z = FIO_ReadDouble(f, mode);
    return p;
}

// A family a document may hold: finite values, a positive height and pattern
// length, a line count that is not negative.
bool Acceptable(const HLayer& l) {
    const double values[] = {l.OrigXOffset, l.OrigYOffset, l.LayerRotation, l.LayerHeight, l.LineSpacing};
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    for (double d : l.dashes)
        if (!std::isfinite(d))
            return false;
    return l.LayerHeight > 0 && l.PatternLength() > HATCH_MIN_DASH && l.LineCnt >= 0;
}

}  // namespace

int HatchClass::WriteData(FILE* stream, signed char mode, int /*generation*/) {
    if (stream == nullptr)
        return 0;
    const long start = FIO_BeginBlock(stream, mode);
    FIO_WriteShort(stream, mode, kRecordVersion);
    FIO_WriteRecordStart(stream, mode, "Hatch");
    const HatchDef& d = Definition();
    FIO_WriteString(stream, mode, d.name.c_str());
    WritePoint(stream, mode, d.origin);
    WritePoint(stream, mode, d.normal);
    WritePoint(stream, mode, d.xAxis);
    WritePoint(stream, mode, d.yAxis);
    FIO_WriteDouble(stream, mode, d.scale);
    FIO_WriteDouble(stream, mode, d.rotation);
    FIO_WriteLong(stream, mode, static_cast<int32_t>(d.layers.size()));
    for (const HLayer& l : d.layers) {
        FIO_WriteDouble(stream, mode, l.OrigXOffset);
        FIO_WriteDouble(stream, mode, l.OrigYOffset);
        FIO_WriteDouble(stream, mode, l.LayerRotation);
        FIO_WriteDouble(stream, mode, l.LayerHeight);
        FIO_WriteLong(stream, mode, l.LineCnt);
        FIO_WriteDouble(stream, mode, l.LineSpacing);
        for (double dash : l.dashes)
            FIO_WriteDouble(stream, mode, dash);
    }
    FIO_WriteRecordEnd(stream, mode);
    FIO_EndBlock(stream, mode, start);
    return FIO_Failed(stream) ? 0 : ENT_READ_OK;
}

int HatchClass::ReadData(FILE* stream, signed char mode) {
    if (mode == FIO_MODE_PLAIN)
        return ENT_READ_DECLINED;
    const auto Decline = [this](const std::string& why) {
        const std::string message =
            "The hatch record of entity " + std::to_string(GetId()) + " is kept as it was: " + why + ".";
        LOGGER_Error(message.c_str(), __FILE__, __LINE__);
        return ENT_READ_DECLINED;
    };
    if (stream == nullptr)
        return ENT_READ_FAILED;
    FIO_BlockHead head;
    if (!FIO_ReadBlockHead(stream, mode, &head))
        return ENT_READ_FAILED;
    if (head.version != kRecordVersion)
        return ENT_READ_DECLINED;
    FIO_ReadRecordStart(stream, mode);
    HatchDef d;
    char name[HATCH_NAME_CHARS + 1] = {};
    FIO_ReadString(stream, mode, name, sizeof name);
    d.name = name;
    d.origin = ReadPoint(stream, mode);
    d.normal = ReadPoint(stream, mode);
    d.xAxis = ReadPoint(stream, mode);
    d.yAxis = ReadPoint(stream, mode);
    d.scale = FIO_ReadDouble(stream, mode);
    d.rotation = FIO_ReadDouble(stream, mode);
    const int32_t count = FIO_ReadLong(stream, mode);
    if (FIO_Failed(stream) || count < 0 || (head.length > 0 && count > head.length / kFamilyBytes + 1))
        return ENT_READ_FAILED;
    for (int32_t i = 0; i < count; ++i) {
        HLayer l;
        l.OrigXOffset = FIO_ReadDouble(stream, mode);
        l.OrigYOffset = FIO_ReadDouble(stream, mode);
        l.LayerRotation = FIO_ReadDouble(stream, mode);
        l.LayerHeight = FIO_ReadDouble(stream, mode);
        l.LineCnt = FIO_ReadLong(stream, mode);
        l.LineSpacing = FIO_ReadDouble(stream, mode);
        for (double& dash : l.dashes)
            dash = FIO_ReadDouble(stream, mode);
        if (FIO_Failed(stream))
            return ENT_READ_FAILED;
        // A family that cannot be drawn declines the record, which the document
        // keeps as it was, unread, and reads on past it.
        if (!Acceptable(l))
            return Decline("its family " + std::to_string(i + 1) + " of " + std::to_string(count) +
                           " cannot be drawn (a height or pattern length that is not positive, or a "
                           "negative line count)");
        d.layers.push_back(l);
    }
    FIO_ReadRecordEnd(stream, mode);
    if (FIO_Failed(stream))
        return ENT_READ_FAILED;
    if (!std::isfinite(d.scale) || !std::isfinite(d.rotation))
        return Decline("its scale or rotation is not a number");
    SetDefinition(d);
    // The lines are made again when the hatch is next drawn; the display kind
    // the header carried stays, so that a hatch that has none (an empty section
    // hatch) shows as it was saved.
    const int16_t displayKind = DisplayKind();
    ClearDPoints();
    SetDisplayKind(displayKind);
    return ENT_READ_OK;
}
