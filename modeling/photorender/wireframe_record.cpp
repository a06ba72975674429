// The wireframe and edge render record's document form.
#include "modeling/photorender/wireframe_record.h"

#include "modeling/base/fio.h"
#include "modeling/base/msglog.h"

namespace {

// Writes and reads the wireframe options as a versioned run of flags, colours and floats. Both
// directions keep one item order, so a change to one needs the same change in the other. Reading
// fills a copy and assigns it to the record only after the version, the stream and the block's end
// have been checked. A flag travels as one char, and any non-zero char reads back as 1.
int16_t Flag(FILE* stream, signed char mode) {
    return FIO_ReadChar(stream, mode) != 0 ? 1 : 0;
}

void WriteFlag(FILE* stream, signed char mode, int16_t flag) {
    FIO_WriteChar(stream, mode, flag ? 1 : 0);
}

}  // namespace

// Every item is written whatever the switches hold, since kVersion promises them all to the
// reader.
void WireframeRenderRecord::Write(FILE* stream, signed char mode) const {
    FIO_WriteShort(stream, mode, kVersion);
    WriteFlag(stream, mode, on);
    WriteFlag(stream, mode, wireframeOn);
    WriteFlag(stream, mode, useCommonWeight);
    FIO_WriteFloat(stream, mode, commonWeight);
    WriteFlag(stream, mode, useCommonColour);
    commonColour.Write(stream, mode);
    WriteFlag(stream, mode, shadowCast);
    WriteFlag(stream, mode, shadowReceive);
    WriteFlag(stream, mode, edgesOn);
    edgesColour.Write(stream, mode);
    WriteFlag(stream, mode, visibleEdges);
    WriteFlag(stream, mode, silhouetteEdges);
    WriteFlag(stream, mode, hiddenEdges);
    FIO_WriteFloat(stream, mode, edgesWeight);
}

bool WireframeRenderRecord::Read(FILE* stream, signed char mode, bool release805, long blockEnd) {
    const int16_t version = FIO_ReadShort(stream, mode);
    if (FIO_Failed(stream))
        return false;
    if (version < 1 || version > kVersion) {
        LOGGER_Error(("Wireframe render options: version " + std::to_string(version) +
                      " is not known; the options are not read")
                         .c_str(),
                     __FILE__, __LINE__);
        FIO_MarkFailed(stream, FIO_ERR_MALFORMED, "wireframe options of an unknown version");
        return false;
    }
    WireframeRenderRecord r = *this;
    // A version 1 or 2 record with release805 false has no such flag: reading one there would take
    // the wireframeOn flag for it and shift every later item.
    if (version >= 3 || release805)
        r.on = Flag(stream, mode);
    r.wireframeOn = Flag(stream, mode);
    r.useCommonWeight = Flag(stream, mode);
    r.commonWeight = FIO_ReadFloat(stream, mode);
    r.useCommonColour = Flag(stream, mode);
    r.commonColour.Read(stream, mode);
    r.shadowCast = Flag(stream, mode);
    r.shadowReceive = Flag(stream, mode);
    if (version >= 2) {
        r.edgesOn = Flag(stream, mode);
        r.edgesColour.Read(stream, mode);
        r.visibleEdges = Flag(stream, mode);
        r.silhouetteEdges = Flag(stream, mode);
        r.hiddenEdges = Flag(stream, mode);
    }
    if (version >= 4)
        r.edgesWeight = FIO_ReadFloat(stream, mode);
    // Stopping at or before blockEnd passes and running beyond it fails; a negative blockEnd skips
    // the test.
    if (FIO_Failed(stream) || (blockEnd >= 0 && std::ftell(stream) > blockEnd)) {
        LOGGER_Error("Wireframe render options: the record is damaged; the options are left as they were",
                     __FILE__, __LINE__);
        // A stream that has already failed keeps its own fault; only an overrun is marked here.
        if (!FIO_Failed(stream))
            FIO_MarkFailed(stream, FIO_ERR_MALFORMED, "wireframe options running past their block");
        return false;
    }
    *this = r;
    return true;
}
