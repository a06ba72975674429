// The pattern of a hatch: families of parallel, optionally dashed lines
// (HLayer) in the plane of the hatch's boundaries, with the pattern's scale
// and rotation (HatchDef). Plain data: the hatch entity, its record, its undo
// snapshot and the generation of its lines (hatch_lines.cpp) share it.
//
// Lengths are in drawing units and are multiplied by the pattern scale when
// lines are made. A family's dashes alternate dash, gap, dash, ... from the
// first entry; the used entries are the leading ones above 0.0001, and a
// family whose second entry is not positive draws solid lines.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "modeling/math/pt3d.h"

inline constexpr int HATCH_DASHES = 8;
inline constexpr int HATCH_NAME_CHARS = 63;
// The shortest dash kept and the most lines one family makes.
inline constexpr double HATCH_MIN_DASH = 0.0001;
inline constexpr int HATCH_MAX_LINES_PER_FAMILY = 20000;
// The most segments one hatch makes, over all its families and dashes.
inline constexpr int HATCH_MAX_SEGMENTS = 200000;

struct HLayer {
    std::array<double, HATCH_DASHES> dashes{1.0, 0, 0, 0, 0, 0, 0, 0};
    double OrigXOffset = 0;
    double OrigYOffset = 0;
    double LayerRotation = 0;
    double LayerHeight = 1.0;
    int32_t LineCnt = 1;
    double LineSpacing = 0;

    // Sets the dashes from a comma-separated list of words: numbers (typed
    // values), "SOLID" (one dash 1.0) and "DASHED" (0.5 and 0.5), any case;
    // null means "SOLID". The answer is that of the last piece: false for a
    // word that is neither (which ends the parse), a value that is not stored
    // (too small, or beyond the eighth entry) and an empty text.
    bool SetDashSpec(const char* text);
    // Stores the value after the last used entry when it exceeds 0.0001 and
    // an entry is free.
    bool AppendDash(double value);
    int DashCount() const;
    double PatternLength() const;
    bool IsSolid() const { return !(dashes[1] > 0); }
    // Whether a family read from a file can be drawn: finite values, a
    // positive height, a line count of at least 1, and for a dashed family a
    // used dash and a positive pattern length.
    bool IsUsable() const;

    // The lines of one family cut into dashes: crossings are the sorted
    // crossings of one scan line, filled in pairs; `origin` anchors the dash
    // phase. True when anything was appended to `out` (end points in pairs).
    bool ApplyDashes(const Pt3D& origin, double scale, const Pt3D* crossings, int count,
                     std::vector<Pt3D>* out) const;
    // The dash phase at a position along a line: true in a dash; *next the
    // position where the current entry ends, *entry its index.
    bool DashStart(double position, double* next, int* entry, double scale, double patternLength) const;

    bool operator==(const HLayer& o) const;
};

class EntData;

struct HatchDef {
    std::string name;  // at most 63 characters
    Pt3D origin{0, 0, 0};
    Pt3D normal{0, 0, 0};
    Pt3D xAxis{1, 0, 0};
    Pt3D yAxis{0, 1, 0};
    double scale = 1.0;
    double rotation = 0.0;
    std::vector<HLayer> layers;

    bool operator==(const HatchDef& o) const;

    // The lines of every family over the closed boundaries, end points in
    // pairs appended to `out`; the frame (origin, normal, axes) is recomputed
    // first, and nothing is made when it cannot be found.
    void GenerateLines(const std::vector<EntData*>& boundaries, std::vector<Pt3D>* out);
    bool SetupFrame(const std::vector<EntData*>& boundaries);
    // One family over the boundaries marked closed; true when it made lines.
    bool GenerateFamily(const HLayer& layer, const std::vector<EntData*>& boundaries,
                        const std::vector<char>& closed, std::vector<Pt3D>* out) const;
    void GetLayerAxes(const HLayer& layer, Pt3D* u, Pt3D* v) const;
    // The box of the boundaries along u, v and the normal, from the origin.
    void ComputeBounds(const std::vector<EntData*>& boundaries, const Pt3D& u, const Pt3D& v, Pt3D* min,
                       Pt3D* max) const;
    // The lattice point nearest the middle of the box, from which lines are counted.
    Pt3D ComputeCenter(const HLayer& layer, const Pt3D& u, const Pt3D& v, const Pt3D& min,
                       const Pt3D& max) const;
};

// The plane of the boundaries: its normal (turned to point along +x, +y or
// +z rather than against them) and the start of the first boundary.
bool hatch_FindPlane(const std::vector<EntData*>& boundaries, Pt3D* normal, Pt3D* point);
// Whether open boundary i closes through the other curve boundaries, from
// its start `from` back to its end `to` (a depth-first search; `visiting`
// marks the boundaries on the path).
bool hatch_IsClosedChain(const std::vector<EntData*>& boundaries, int i, const Pt3D& from, const Pt3D& to,
                         std::vector<char>* visiting);
// Which boundaries take part in the fill: circles, ellipses, B-splines and
// polygons, and curves that close through the others.
std::vector<char> hatch_ClosedBoundaries(const std::vector<EntData*>& boundaries);
