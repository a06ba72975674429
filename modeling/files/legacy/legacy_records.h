// The record layouts of the legacy format that every drawing has: the common
// object header and the curve records (line, the arc family, point, ellipse,
// chain). Each layout is one function that reads or writes the record's
// fields with the stream's mode, gated by its class version; the structs start
// from the format's initial values, which the reader keeps for fields an old
// version does not carry and the writer writes for fields it does not set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/files/legacy/legacy_stream.h"

struct LegacyHeaderRec {
    int16_t pattern = 0;
    int16_t weight = 2;
    uint8_t colour = 0;
    uint8_t flags = 0;
    int16_t layer = 0;
    int32_t tag = 0;
    int32_t value24 = 0;
};

struct LegacyArrowRec {
    uint32_t flags = 0;  // 0x4000 start arrowhead, 0x8000 end arrowhead
    uint8_t style = 0;
    float size = 1.0f;
    double direction[3] = {0.0, 0.0, 1.0};
};

struct LegacyLineRec {
    LegacyHeaderRec header;
    Pt3D start;
    Pt3D end;
    uint8_t bytes[2] = {0, 16};
    LegacyArrowRec arrow;
};

struct LegacyArcRec {
    LegacyHeaderRec header;
    Pt3D center;
    Pt3D start;
    Pt3D end;
    Pt3D inPlane;
    Pt3D fifth;
    uint8_t clockwise = 0;
    double radius = 1.0;  // version 0: radius, start angle and sweep (radians)
    double startAngle = 0.0;
    double sweep = 0.0;
    LegacyArrowRec arrow;
};

struct LegacyPointRec {
    LegacyHeaderRec header;
    Pt3D position;
};

struct LegacyEllipseRec {
    LegacyHeaderRec header;
    double matrix[9] = {};  // rows of (X semi-axis, Y semi-axis, centre) columns
    double angles[2] = {};  // radians
    int16_t values[2] = {};
};

struct LegacyChainRec {
    LegacyHeaderRec header;
    std::vector<double> coordinates;  // x, y, z of each point
};

// Default class versions of the writer.
inline constexpr int16_t LEGACY_VERSION_GOBJECT = 3;
inline constexpr int16_t LEGACY_VERSION_LINE = 3;
inline constexpr int16_t LEGACY_VERSION_ARC = 4;
inline constexpr int16_t LEGACY_VERSION_ELLIPSE = 1;
inline constexpr int16_t LEGACY_VERSION_CHAIN = 3;

// Each answers false once the stream failed or the record ran past its end.
bool LegacyRec_HeaderFields(LegacyStream& stream, LegacyHeaderRec& header);
bool LegacyRec_LineFields(LegacyStream& stream, LegacyLineRec& line);
// Every arc class is laid out with the version of class "arc".
bool LegacyRec_ArcFields(LegacyStream& stream, LegacyArcRec& arc);
bool LegacyRec_PointFields(LegacyStream& stream, LegacyPointRec& point);
bool LegacyRec_EllipseFields(LegacyStream& stream, LegacyEllipseRec& ellipse);
bool LegacyRec_ChainFields(LegacyStream& stream, LegacyChainRec& chain);
