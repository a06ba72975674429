// Hatches taken apart into plain geometry: the boundary loops of a HATCH
// record (polyline loops with bulges, and edge loops of lines, arcs,
// ellipses and splines) and its pattern lines clipped to them by the
// even-odd rule, dashes included. Everything lies in the hatch's object
// coordinates (its plane), as the record holds it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace dwg {

struct Record;

struct Point2 {
    double x = 0.0, y = 0.0;
};

// One boundary edge: a straight piece, or an arc from `from` to `to` of the
// bulge (the tangent of a quarter of its turn, positive counter-clockwise).
struct HatchEdge {
    Point2 from, to;
    double bulge = 0.0;
};

struct HatchLoop {
    std::vector<HatchEdge> edges;
};

struct HatchSegment {
    Point2 from, to;
};

struct ExplodedHatch {
    std::vector<HatchLoop> loops;
    std::vector<HatchSegment> lines;  // the pattern lines inside the boundary
    bool solid = false;               // a solid fill: its boundary only
    // Why the hatch gives nothing, or empty; a note such as cut pattern
    // lines in `note` when something was left out but the rest stands.
    std::string error;
    std::string note;
};

// The most pattern segments one hatch gives; beyond it the rest is left out.
inline constexpr std::size_t HATCH_MOST_SEGMENTS = 200000;

// Takes a HATCH record apart. A loop with no edge, an edge of an unknown
// kind or data cut short leaves the error set and nothing else.
ExplodedHatch ExplodeHatch(const Record& hatch);

// The pattern lines of one family clipped to closed polygons by the even-odd
// rule: lines through `base` at `degrees`, repeated by `offset`, drawn by
// `dashes` (positive a dash, negative a gap, zero a dot; none: solid).
void ClipPatternLines(const std::vector<std::vector<Point2>>& polygons, double degrees, Point2 base,
                      Point2 offset, const std::vector<double>& dashes, std::vector<HatchSegment>* out,
                      std::size_t most);

// A loop as a closed polygon, arcs cut into chords whose sagitta stays below
// `tolerance` times their radius.
std::vector<Point2> LoopPolygon(const HatchLoop& loop, double tolerance);

struct Point3 {
    double x = 0.0, y = 0.0, z = 0.0;
};

// The element lines of an MLINE record, one polyline per element of its
// style: each vertex moved along its miter direction by the element's
// offset there (the first of its 41 values), closed when the record says so.
// Empty, with `error` set, for data cut short or without elements.
std::vector<std::vector<Point3>> ExplodeMline(const Record& mline, std::string* error);

}  // namespace dwg
