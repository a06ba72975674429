// The common object header and the curve record layouts in both directions.
#include "modeling/files/legacy/legacy_records.h"

#include <cmath>

namespace {

// Two flags are tested because a read past the end shows in the input's overrun flag, apart from
// the stream's own failed flag. The record functions end on this test.
bool Ok(LegacyStream& stream) {
    return !stream.failed && !stream.in.overrun;
}

// The arrowhead fields of lines (from version 2) and arcs (from version 4);
// the direction follows from directionVersion.
void ArrowFields(LegacyStream& stream, LegacyArrowRec& arrow, bool withDirection) {
    // Both fields go to the same flags word, each owning one bit, so a start and an end arrowhead
    // can be set independently.
    LegacyStream_Fields(stream, ".s .s",
                        {LegacyField::Bit(0x4000, arrow.flags), LegacyField::Bit(0x8000, arrow.flags)});
    // With both bits clear the record holds no style, size or direction. Reading them anyway would
    // take bytes that belong to whatever follows.
    if ((arrow.flags & 0xC000) == 0)
        return;
    LegacyStream_Fields(stream, "bf", {arrow.style, arrow.size});
    if (withDirection)
        LegacyStream_Fields(stream, "3d", {arrow.direction});
}

}  // namespace

bool LegacyRec_HeaderFields(LegacyStream& stream, LegacyHeaderRec& h) {
    const int16_t version = LegacyStream_ClassVersion(stream, LEGACY_CLASS_GOBJECT, LEGACY_VERSION_GOBJECT);
    if (version >= 3)
        LegacyStream_Fields(stream, "ssbbLil",
                            {h.pattern, h.weight, h.colour, h.flags, h.layer, h.tag, h.value24});
    else if (version == 2)
        LegacyStream_Fields(stream, "ssbbLi", {h.pattern, h.weight, h.colour, h.flags, h.layer, h.tag});
    else if (version == 1)
        LegacyStream_Fields(stream, "ssbbL", {h.pattern, h.weight, h.colour, h.flags, h.layer});
    else
        LegacyStream_Fields(stream, "ss", {h.pattern, h.weight});
    // Masking happens on reading only: a pattern of 0x23 becomes 3 and the weight stays within 0
    // to 7. It must precede the return to the line record, which tests the pattern to learn
    // whether two more bytes follow.
    if (stream.mode == 'r') {
        h.pattern &= 0x1F;
        h.weight &= 0x7;
        if (version < 3)
            h.value24 = 0;
        // Only the low 24 bits count, so 0x01000005 is kept as 5.
        h.value24 &= 0xFFFFFF;
    }
    if (version < 3)
        return Ok(stream);
    // The attribute list: read and dropped (the writer writes none).
    int32_t error = 0;
    int32_t value = 0;
    int16_t count = 0;
    int16_t size = 0;
    LegacyStream_Fields(stream, "iiss", {error, value, count, size});
    // Pairs of strings follow only when error is zero and count or size is not. They must be read
    // even though they are dropped, since the fields of the curve itself come after them.
    if (stream.mode == 'r' && error == 0 && (count != 0 || size != 0)) {
        if (count < 0) {
            stream.Fail("a negative attribute count");
            return false;
        }
        // Testing the stream on each pass stops a large count at the end of a short record.
        for (int i = 0; i < count && Ok(stream); ++i) {
            std::string name;
            std::string text;
            LegacyStream_Fields(stream, "CC", {LegacyField(name, 256), LegacyField(text, 256)});
        }
    }
    return Ok(stream);
}

bool LegacyRec_LineFields(LegacyStream& stream, LegacyLineRec& line) {
    const int16_t version = LegacyStream_ClassVersion(stream, LEGACY_CLASS_LINE, LEGACY_VERSION_LINE);
    if (!LegacyRec_HeaderFields(stream, line.header))
        return false;
    LegacyStream_Fields(stream, "VV", {line.start, line.end});
    // A line of pattern 3 or below carries no such bytes and keeps 0 and 16; pattern 4 is the
    // first that has them.
    if (version >= 1 && line.header.pattern > 3)
        LegacyStream_Fields(stream, "bb", {line.bytes[0], line.bytes[1]});
    if (version >= 2)
        ArrowFields(stream, line.arrow, version >= 3);
    return Ok(stream);
}

bool LegacyRec_ArcFields(LegacyStream& stream, LegacyArcRec& arc) {
    const int16_t version = LegacyStream_ClassVersion(stream, LEGACY_CLASS_ARC, LEGACY_VERSION_ARC);
    if (!LegacyRec_HeaderFields(stream, arc.header))
        return false;
    // The layouts grow by version: 1 has four points, 2 adds the fifth, 3 the clockwise byte and 4
    // the arrowheads. Version 0 shares only the centre with them.
    if (version >= 3) {
        LegacyStream_Fields(stream, "VVVVVb",
                            {arc.center, arc.start, arc.end, arc.inPlane, arc.fifth, arc.clockwise});
    } else if (version == 2) {
        LegacyStream_Fields(stream, "VVVVV", {arc.center, arc.start, arc.end, arc.inPlane, arc.fifth});
    } else if (version == 1) {
        LegacyStream_Fields(stream, "VVVV", {arc.center, arc.start, arc.end, arc.inPlane});
    } else {
        LegacyStream_Fields(stream, "Vddd", {arc.center, arc.radius, arc.startAngle, arc.sweep});
    }
    if (version >= 4)
        ArrowFields(stream, arc.arrow, true);
    // What follows derives values for the reader only; a writer's record is left as it was given.
    if (stream.mode != 'r' || !Ok(stream))
        return Ok(stream);
    if (version == 0) {
        // The ends follow from radius and angles in the XY plane; the sweep's
        // sign gives the side of the normal.
        const Pt3D& c = arc.center;
        // Angles are in radians. With centre (0,0,0), radius 2, start angle 0 and sweep pi/2,
        // start is (2,0,0), end (0,2,0) and inPlane (0,1,0). A sweep of -pi/2 turns the normal
        // over, giving end (0,-2,0) and inPlane (0,-1,0).
        const double a0 = arc.startAngle;
        const double a1 = arc.startAngle + arc.sweep;
        arc.start = Pt3D(c.x + arc.radius * std::cos(a0), c.y + arc.radius * std::sin(a0), c.z);
        arc.end = Pt3D(c.x + arc.radius * std::cos(a1), c.y + arc.radius * std::sin(a1), c.z);
        const Pt3D normal(0.0, 0.0, arc.sweep >= 0.0 ? 1.0 : -1.0);
        Pt3D radial = arc.start - c;
        // If the radial direction cannot be normalized, inPlane keeps its earlier value.
        if (radial.Normalize()) {
            const Pt3D inPlane = normal ^ radial;
            if (inPlane.Length() > 1e-8 && (inPlane - arc.inPlane).Length() > 1e-16)
                arc.inPlane = inPlane;
        }
        arc.fifth = arc.start;
    } else {
        // Later versions store no radius: centre (1,1,0) and start (4,5,0) give 5.
        arc.radius = (arc.start - arc.center).Length();
    }
    return true;
}

bool LegacyRec_PointFields(LegacyStream& stream, LegacyPointRec& point) {
    if (!LegacyRec_HeaderFields(stream, point.header))
        return false;
    // A point has no class version of its own. In format version 0 it is a header alone, and the
    // position stays as the caller passed it.
    if (stream.formatVersion != 0)
        LegacyStream_Fields(stream, "V", {point.position});
    return Ok(stream);
}

bool LegacyRec_EllipseFields(LegacyStream& stream, LegacyEllipseRec& ellipse) {
    // The version is not kept because one layout serves them all.
    LegacyStream_ClassVersion(stream, LEGACY_CLASS_ELLIPSE, LEGACY_VERSION_ELLIPSE);
    if (!LegacyRec_HeaderFields(stream, ellipse.header))
        return false;
    // The matrix is stored row by row, so the centre's x, y and z are elements 2, 5 and 8.
    LegacyStream_Fields(
        stream, "9dxxss",
        {ellipse.matrix, ellipse.angles[0], ellipse.angles[1], ellipse.values[0], ellipse.values[1]});
    return Ok(stream);
}

bool LegacyRec_ChainFields(LegacyStream& stream, LegacyChainRec& chain) {
    LegacyStream_ClassVersion(stream, LEGACY_CLASS_CHAIN, LEGACY_VERSION_CHAIN);
    if (!LegacyRec_HeaderFields(stream, chain.header))
        return false;
    // When writing, the count comes from the vector: six coordinates make two points. When
    // reading, the next call replaces it.
    int32_t count = static_cast<int32_t>(chain.coordinates.size() / 3);
    LegacyStream_Fields(stream, "i", {count});
    if (stream.mode == 'r') {
        // Each coordinate takes at least one byte: a count the record cannot
        // hold is refused before anything is allocated.
        if (count < 0 || static_cast<size_t>(count) > stream.in.Remaining() / 3) {
            stream.Fail("the point count of a chain passes the end of its record");
            return false;
        }
        // The vector must have its final size before the next call, which takes its data pointer
        // and length.
        chain.coordinates.assign(static_cast<size_t>(count) * 3, 0.0);
    }
    LegacyStream_Fields(
        stream, "*d",
        {LegacyField::Count(count * 3),
         LegacyField(chain.coordinates.data(), static_cast<int32_t>(chain.coordinates.size()))});
    // On false the vector still has its full size, so callers must check the answer before using
    // the points.
    return Ok(stream);
}
