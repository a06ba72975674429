// The legacy document's sheets: each sheet is read and dropped, each of its
// views becomes the description of a drawing view of its level. Every sheet
// is read with all of its views (the family's writers write them all).
#include <cmath>

#include "modeling/files/legacy/legacy_read_state.h"

namespace {

inline constexpr int32_t kNoViews = 100000;

bool Ok(const LegacyStream& stream) {
    return !stream.failed && !stream.in.overrun;
}

// The camera block: scale, pan, eye, target and up, then four matrices; the
// scale and the pan are taken from the third matrix.
void ReadCamera(LegacyStream& stream, LegacyEntity& view) {
    double scale = 1.0;
    double pan[2] = {0.0, 0.0};
    double matrices[4][16];
    LegacyStream_Fields(stream, "d 2d 3d 3d 3d",
                        {scale, LegacyField(pan, 2), view.points[0], view.points[1], view.points[2]});
    for (auto& m : matrices)
        LegacyStream_Fields(stream, "16d", {m});
    view.matrix[4] = matrices[2][0];
    view.matrix[5] = matrices[2][3];
    view.matrix[6] = matrices[2][7];
}

void ReadSheetView(ReadState& state, LegacyStream& stream, int16_t V) {
    LegacyEntity view;
    view.shape = LegacyShape::SheetView;
    Legacy_ReadName(&view.name, stream);
    int32_t level = 0;
    int32_t tag = 0;
    LegacyStream_Fields(stream, "dddd i",
                        {view.matrix[0], view.matrix[1], view.matrix[2], view.matrix[3], level});
    if (V >= 2)
        LegacyStream_Fields(stream, "i", {tag});
    if (V >= 12) {
        int16_t s[3];
        Pt3D a;
        Pt3D b;
        double d[2];
        LegacyStream_Fields(stream, "s s 3d s 3d d d", {s[0], s[1], a, s[2], b, d[0], d[1]});
    }
    ReadCamera(stream, view);
    if (!Ok(stream))
        return;
    view.tag = ((level & 0xFFFF) << 16) | (tag & 0xFFFF);
    for (const double v : view.matrix)
        if (!std::isfinite(v))
            return;
    view.owner = -1;
    state.result.entities.push_back(std::move(view));
}

void ReadSheet(ReadState& state, LegacyStream& stream, int16_t V) {
    std::string name;
    Legacy_ReadName(&name, stream);
    uint8_t raw = 0;
    int16_t values[4];
    int32_t views = 0;
    LegacyStream_Fields(stream, "cssss i",
                        {LegacyField(&raw, 1), values[0], values[1], values[2], values[3], views});
    if (!Ok(stream))
        return;
    if (views > 0 && views < kNoViews)
        for (LegacyEntity& e : state.result.entities)
            if (e.shape != LegacyShape::SheetView && e.tag == views)
                e.tag = 0;
    if (views >= 0 && views < kNoViews) {
        // Each view takes more than one byte: a count past the file is damage.
        if (static_cast<size_t>(views) > stream.in.Remaining()) {
            stream.in.overrun = true;
            return;
        }
        for (int32_t i = 0; i < views && Ok(stream); ++i)
            ReadSheetView(state, stream, V);
    }
    Pt3D point;
    int32_t integers[2];
    double points = 0.0;
    double matrices[2][16];
    LegacyStream_Fields(stream, "3d ll d 16d 16d",
                        {point, integers[0], integers[1], points, matrices[0], matrices[1]});
    if (V >= 3) {
        double four[4];
        double one = 0.0;
        LegacyStream_Fields(stream, "4d d", {four, one});
    }
    if (V >= 11) {
        uint8_t three[3];
        LegacyStream_Fields(
            stream, "ccc", {LegacyField(&three[0], 1), LegacyField(&three[1], 1), LegacyField(&three[2], 1)});
    }
}

}  // namespace

void Legacy_ReadSheets(ReadState& state, LegacyStream& stream) {
    const int16_t V = Legacy_FileVersion(stream);
    int32_t sheets = 0;
    LegacyStream_Fields(stream, "i", {sheets});
    const size_t before = state.result.entities.size();
    // A sheet takes more than one byte.
    if (!Ok(stream) || sheets < 0 || static_cast<size_t>(sheets) > stream.in.Remaining()) {
        stream.in.overrun = sheets != 0;
    } else {
        for (int32_t i = 0; i < sheets && Ok(stream); ++i)
            ReadSheet(state, stream, V);
    }
    if (!Ok(stream) && !stream.failed) {
        // The sheets end before their fields: their views are left out and the
        // drawing comes in without them.
        Legacy_DropFrom(state, before);
        stream.in.overrun = false;
        state.log.push_back("the sheets of the file are damaged and were not read");
    }
}
