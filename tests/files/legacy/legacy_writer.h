// Legacy files for the tests, written by the stream itself: a document body
// of the given file version with its levels, each level's records written by
// a callback, and the sections the stream keeps (layers, views).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modeling/files/legacy/legacy_records.h"
#include "modeling/files/legacy/legacy_stream.h"

namespace torvex::test {

struct LegacyLevel {
    std::string name;
    int32_t objects = 0;  // the count written before the records
    std::function<void(LegacyStream&)> records;
    // When set, the level carries a named-record block written by it.
    std::function<void(LegacyStream&)> endBlock = {};
};

class LegacyWriter {
  public:
    explicit LegacyWriter(int16_t fileVersion = 14) {
        LegacyStream_Open(&stream_, "/nonexistent/unused.trk", LEGACY_MODE_WRITE);
        LegacyStream_SetClassVersion(*stream_, LEGACY_CLASS_FILE, fileVersion);
    }
    LegacyStream& stream() { return *stream_; }

    // The body: name, owner records, the fixed integers, one empty opaque
    // block, no entries, the levels (each with its world plane) and no sheets.
    void Body(const std::vector<LegacyLevel>& levels, const std::vector<LegacyViewEntry>& bodyViews = {}) {
        LegacyStream& s = *stream_;
        const int16_t V = Legacy_FileVersion(s);
        std::string name = "/tmp/fixture.trk";
        Legacy_ReadName(&name, s);
        if (V >= 14) {
            for (int i = 0; i < 2; ++i) {
                LegacyStream_BeginRecord(s, LEGACY_CLASS_OWNER);
                LegacyStream_EndRecord(s, true);
            }
        }
        int32_t fixed[4] = {5, 45, 640, 480};
        int32_t zero = 0;
        int32_t one = 1;
        if (V >= 4)
            LegacyStream_Fields(s, "llll", {fixed[0], fixed[1], fixed[2], fixed[3]});
        if (V >= 5) {
            if (V >= 15)
                LegacyStream_Fields(s, "i", {one});
            LegacyStream_Fields(s, "i", {zero});
        }
        if (V >= 1)
            LegacyStream_Fields(s, "i", {zero});
        if (V == 8) {
            int32_t count = static_cast<int32_t>(bodyViews.size());
            LegacyStream_Fields(s, "i", {count});
            for (LegacyViewEntry view : bodyViews) {
                Legacy_ReadName(&view.name, s);
                LegacyStream_Fields(s, "i 3d 3d 3d", {view.value, view.target, view.eye, view.up});
            }
        }
        if (V >= 13)
            LegacyStream_Fields(s, "l", {zero});
        int32_t count = static_cast<int32_t>(levels.size());
        LegacyStream_Fields(s, "i", {count});
        for (const LegacyLevel& level : levels) {
            std::string levelName = level.name;
            Legacy_ReadName(&levelName, s);
            if (V >= 6 && level.endBlock) {
                LegacyStream_Fields(s, "i", {one});
                level.endBlock(s);
            } else if (V >= 6) {
                LegacyStream_Fields(s, "i", {zero});
            }
            if (V >= 10) {
                LegacyStream_Fields(s, "ii", {one, zero});
                LegacyStream_BeginRecord(s, LEGACY_CLASS_WPLANE);
                std::string world = "World";
                Legacy_ReadName(&world, s);
                int16_t four = 4;
                double plane[4] = {0, 0, 1, 0};
                Pt3D origin;
                Pt3D up(0, 1, 0);
                LegacyStream_Fields(s, "s 4d 3d 3d", {four, plane, origin, up});
                LegacyStream_EndRecord(s, true);
            }
            int32_t objects = level.objects;
            LegacyStream_Fields(s, "l", {objects});
            if (level.records)
                level.records(s);
        }
        LegacyStream_Fields(s, "i", {zero});
    }

    std::vector<uint8_t> Finish() {
        LegacyStream_Finish(*stream_);
        return stream_->out;
    }

  private:
    std::unique_ptr<LegacyStream> stream_;
};

template <typename Rec, typename Layout>
void WriteRecord(LegacyStream& s, int16_t classNumber, Rec rec, Layout layout) {
    LegacyStream_BeginRecord(s, classNumber);
    layout(s, rec);
    LegacyStream_EndRecord(s, true);
}

inline void WriteLine(LegacyStream& s, const Pt3D& a, const Pt3D& b, LegacyHeaderRec header = {}) {
    LegacyLineRec line;
    line.header = header;
    line.start = a;
    line.end = b;
    WriteRecord(s, LEGACY_CLASS_LINE, line, LegacyRec_LineFields);
}

}  // namespace torvex::test
