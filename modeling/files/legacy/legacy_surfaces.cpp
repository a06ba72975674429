// The legacy NURBS surface and volume records: a surface's net, knots and
// the trim curves of its loops (described as curves the surface owns), and a
// volume's faces (the surfaces it owns). Every count is bounded by the bytes
// left in its record before anything is allocated by it.
#include <cmath>

#include "modeling/files/legacy/legacy_read_state.h"

namespace {

// The kernel's B-splines stop at degree 25.
inline constexpr int32_t kMaxOrder = 26;
// Trim counts above this end the trim data of the surface.
inline constexpr int32_t kMaxTrimCount = 0xFFF0;
inline constexpr int16_t kVersionNurbs = 4;

bool Ok(const LegacyStream& stream) {
    return !stream.failed && !stream.in.overrun;
}

bool Fits(const LegacyStream& stream, int64_t count, size_t itemBytes) {
    return count >= 0 && static_cast<uint64_t>(count) <= stream.in.Remaining() / itemBytes;
}

bool Rising(const std::vector<double>& knots) {
    for (size_t i = 1; i < knots.size(); ++i)
        if (!(knots[i] >= knots[i - 1]))
            return false;
    return knots.size() >= 2 && knots.back() > knots.front() && std::isfinite(knots.front()) &&
           std::isfinite(knots.back());
}

// The trim data after the net: loops of curve groups of complete curve
// records, described as curves owned by the surface at `surface`. A loop
// whose flag word has bit 0 set gives nothing. A count past 65 520 or past
// the record, or a record that ends the record loop, stops the trim data.
void ReadTrims(ReadState& state, LegacyStream& stream, int32_t surface) {
    auto stop = [&](const char* why) { state.log.push_back(why); };
    int32_t loops = 0;
    LegacyStream_Fields(stream, "i", {loops});
    if (!Ok(stream) || loops > kMaxTrimCount || !Fits(stream, loops, 6))
        return stop("the trim loop count of a surface passes the end of its record");
    if (state.depth >= LEGACY_MAX_NESTING)
        return stop("a surface nested too deeply was left untrimmed");
    ++state.depth;
    const int32_t previous = state.openGroup;
    state.openGroup = surface;
    bool reading = true;
    for (int32_t l = 0; l < loops && reading; ++l) {
        int16_t flag = 0;
        int32_t groups = 0;
        LegacyStream_Fields(stream, "si", {flag, groups});
        if (!Ok(stream) || groups > kMaxTrimCount || !Fits(stream, groups, 4)) {
            stop("the curve groups of a trim loop pass the end of its record");
            break;
        }
        const size_t loopStart = state.result.entities.size();
        for (int32_t g = 0; g < groups && reading; ++g) {
            int32_t records = 0;
            LegacyStream_Fields(stream, "i", {records});
            if (!Ok(stream) || records > kMaxTrimCount || !Fits(stream, records, 2)) {
                stop("the curves of a trim loop pass the end of its record");
                reading = false;
                break;
            }
            for (int32_t r = 0; r < records; ++r) {
                int32_t status = 0;
                LegacyStream_ReadRecord(stream, &status);
                if (status != 0 || !Ok(stream)) {
                    reading = false;
                    break;
                }
            }
        }
        if ((flag & 1) != 0)
            Legacy_DropFrom(state, loopStart);
    }
    state.openGroup = previous;
    --state.depth;
}

}  // namespace

void LegacyRec_NurbsSurface(ReadState& state, LegacyStream& stream) {
    const int16_t version = LegacyStream_ClassVersion(stream, LEGACY_CLASS_NURBSURF, kVersionNurbs);
    LegacyHeaderRec header;
    if (!LegacyRec_HeaderFields(stream, header)) {
        Legacy_SkipRecord(state, stream, "a surface record shorter than its header was skipped");
        return;
    }
    int32_t orderU = 0, orderV = 0, countU = 0, countV = 0, values[2] = {0, 0};
    uint8_t flags = 0;
    LegacyStream_Fields(stream, "iiiiiib", {orderU, orderV, countU, countV, values[0], values[1], flags});
    if (!Ok(stream)) {
        Legacy_SkipRecord(state, stream, "a surface record shorter than its fields was skipped");
        return;
    }
    if (orderU < 1 || orderU > kMaxOrder || orderV < 1 || orderV > kMaxOrder) {
        Legacy_SkipRecord(state, stream,
                          "a surface of orders " + std::to_string(orderU) + " and " + std::to_string(orderV) +
                              " was skipped");
        return;
    }
    const bool rational = (flags & 1) != 0;
    const int64_t points = static_cast<int64_t>(countU) * countV;
    // Each point takes at least a byte and three reals of a byte; each knot a byte.
    if (countU < orderU || countV < orderV ||
        !Fits(stream, points * (rational ? 5 : 4) + countU + orderU + countV + orderV, 1)) {
        Legacy_SkipRecord(state, stream, "the points of a surface pass the end of its record");
        return;
    }
    LegacyEntity e;
    e.shape = LegacyShape::Surface;
    e.order = static_cast<int16_t>(orderU);
    e.orderV = static_cast<int16_t>(orderV);
    e.countU = countU;
    e.countV = countV;
    e.controlPoints.reserve(static_cast<size_t>(points));
    e.weights.assign(static_cast<size_t>(points), 1.0);
    bool finite = true;
    for (int64_t i = 0; i < points && Ok(stream); ++i) {
        uint8_t byte = 0;
        Pt3D p;
        LegacyStream_Fields(stream, "b3d", {byte, p});
        if (rational)
            LegacyStream_Fields(stream, "d", {e.weights[static_cast<size_t>(i)]});
        finite = finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) &&
                 e.weights[static_cast<size_t>(i)] > 0.0;
        e.controlPoints.push_back(p);
    }
    const int32_t knotsU = countU + orderU;
    const int32_t knotsV = countV + orderV;
    e.knots.assign(static_cast<size_t>(knotsU), 0.0);
    e.knotsV.assign(static_cast<size_t>(knotsV), 0.0);
    LegacyStream_Fields(stream, "*d", {LegacyField::Count(knotsU), LegacyField(e.knots.data(), knotsU)});
    LegacyStream_Fields(stream, "*d", {LegacyField::Count(knotsV), LegacyField(e.knotsV.data(), knotsV)});
    if (!Ok(stream)) {
        Legacy_SkipRecord(state, stream, "a surface record shorter than its points was skipped");
        return;
    }
    if (!finite || !Rising(e.knots) || !Rising(e.knotsV)) {
        Legacy_SkipRecord(state, stream,
                          "a surface whose knots do not rise or whose points are not numbers was skipped");
        return;
    }
    const size_t index = state.result.entities.size();
    e.owner = state.openGroup;
    state.result.entities.push_back(std::move(e));
    if ((flags & 2) != 0 && version >= 4)
        ReadTrims(state, stream, static_cast<int32_t>(index));
    if (!stream.failed && stream.in.overrun)
        Legacy_SkipRecord(state, stream, "the trim data of a surface ends before its counts");
    Legacy_ApplyHeaderAt(state, index, header);
}

void LegacyRec_Volume(ReadState& state, LegacyStream& stream) {
    LegacyHeaderRec header;
    if (!LegacyRec_HeaderFields(stream, header)) {
        Legacy_SkipRecord(state, stream, "a volume record shorter than its header was skipped");
        return;
    }
    int32_t values[2] = {0, 0};
    int32_t faces = 0;
    LegacyStream_Fields(stream, "iii", {values[0], values[1], faces});
    // A face takes its flag byte and at least a two-byte record header.
    if (!Ok(stream) || !Fits(stream, faces, 3)) {
        Legacy_SkipRecord(state, stream, "the faces of a volume pass the end of its record");
        return;
    }
    if (state.depth >= LEGACY_MAX_NESTING) {
        Legacy_SkipRecord(state, stream, "a volume nested too deeply was left out");
        return;
    }
    const size_t index = state.result.entities.size();
    LegacyEntity volume;
    volume.shape = LegacyShape::Volume;
    volume.name = "Volume";
    volume.owner = state.openGroup;
    state.result.entities.push_back(volume);
    const int32_t previous = state.openGroup;
    state.openGroup = static_cast<int32_t>(index);
    ++state.depth;
    for (int32_t i = 0; i < faces && Ok(stream); ++i) {
        uint8_t flag = 0;
        LegacyStream_Fields(stream, "b", {flag});
        const size_t before = state.result.entities.size();
        int32_t status = 0;
        LegacyStream_ReadRecord(stream, &status);
        if (status != 0)
            break;
        if (flag == 1) {
            // Edge curves only serve to bound the faces, which carry their
            // own trim curves.
            Legacy_DropFrom(state, before);
            continue;
        }
        // What is not a surface stands on its own.
        for (size_t j = before; j < state.result.entities.size(); ++j) {
            LegacyEntity& member = state.result.entities[j];
            if (member.owner == static_cast<int32_t>(index) && member.shape != LegacyShape::Surface)
                member.owner = previous;
        }
    }
    --state.depth;
    state.openGroup = previous;
    if (!Ok(stream)) {
        Legacy_DropFrom(state, index);
        Legacy_SkipRecord(state, stream,
                          "a volume record whose faces pass the end of its record was skipped");
        return;
    }
    // The twelve reals of a transform that may follow are not used: the
    // record's length steps over them.
    Legacy_ApplyHeaderAt(state, index, header);
}
