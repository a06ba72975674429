/*
 * Turns hatch and multiline records into plain geometry. ExplodeHatch reads the boundary loops
 * into edges and, unless the hatch is solid, flattens them with LoopPolygon and cuts each family
 * of pattern lines against them in ClipPatternLines, which hands the inside spans to EmitDashes.
 * ExplodeMline builds one polyline per element. Both read through a Cursor that moves forward
 * only, so the calls must follow the order of the groups in the record.
 */
#include "platform/dwg/dxf_explode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/dwg/dxf_database.h"

namespace dwg {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerDegree = kPi / 180.0;
// Chords of an ellipse boundary per full turn.
constexpr int kEllipseChords = 96;
// Edges and vertices one loop may claim.
constexpr int64_t kMostEdges = 1000000;

// Reads the groups of a record one after another.
class Cursor {
  public:
    explicit Cursor(const std::vector<Group>& groups) : g_(groups) {}

    // Moves to the first group of the code from here on; false at the end.
    bool Seek(int code) {
        // The search starts at the current group, so groups already passed are not found again. A
        // missing code leaves the cursor at the end, where later reads fail.
        while (at_ < g_.size() && g_[at_].code != code)
            ++at_;
        return at_ < g_.size();
    }
    // The next group when it has the code.
    bool Take(int code, double* value) {
        // A refused group stays in place and *value is untouched, so a caller may try another code
        // next. Infinite and NaN values are refused here, which keeps them out of the geometry.
        if (at_ >= g_.size() || g_[at_].code != code || !std::isfinite(g_[at_].number))
            return false;
        *value = g_[at_++].number;
        return true;
    }
    bool TakeInt(int code, int64_t* value) {
        double v = 0.0;
        // The limit keeps the cast below within range; a fraction is cut off.
        if (!Take(code, &v) || std::fabs(v) > 1e9)
            return false;
        *value = static_cast<int64_t>(v);
        return true;
    }
    bool TakePoint(int xCode, Point2* p) { return Take(xCode, &p->x) && Take(xCode + 10, &p->y); }
    // Steps over the groups of the code that come next.
    void Skip(int code) {
        while (at_ < g_.size() && g_[at_].code == code)
            ++at_;
    }
    // For optional groups: when the code is not next, the caller's default stays.
    bool Maybe(int code, double* value) {
        return at_ < g_.size() && g_[at_].code == code && Take(code, value);
    }

  private:
    // A reference, so the record must outlive the cursor.
    const std::vector<Group>& g_;
    std::size_t at_ = 0;
};

Point2 Polar(const Point2& c, double r, double radians) {
    return Point2{c.x + r * std::cos(radians), c.y + r * std::sin(radians)};
}

// An arc about c from angle a0 turning by `sweep` (radians, signed), as edges
// of at most half a turn each.
void AddArc(HatchLoop* loop, const Point2& c, double r, double a0, double sweep) {
    // An edge stores its arc as a bulge, the tangent of a quarter of the turn. A whole turn in one
    // edge would have equal ends and no finite bulge; as two halves each has the bulge tan(45
    // degrees) = 1.
    const int arcs = std::fabs(sweep) > kPi ? 2 : 1;
    const double step = sweep / arcs;
    for (int i = 0; i < arcs; ++i) {
        const double from = a0 + step * i;
        loop->edges.push_back(HatchEdge{Polar(c, r, from), Polar(c, r, from + step), std::tan(step / 4.0)});
    }
}

// The turn from a to b in degrees, into (0, 360].
double Sweep(double a, double b) {
    // From 300 to 30 the remainder is -270, which becomes 90. Equal angles, or 0 and 360, leave 0
    // and become a whole turn.
    double s = std::fmod(b - a, 360.0);
    if (s <= 1e-12)
        s += 360.0;
    return s;
}

bool ReadPolylineLoop(Cursor& c, HatchLoop* loop) {
    int64_t hasBulge = 0, closed = 0, count = 0;
    // The count is bounded before it sizes the two vectors below.
    if (!c.TakeInt(72, &hasBulge) || !c.TakeInt(73, &closed) || !c.TakeInt(93, &count) || count < 1 ||
        count > kMostEdges)
        return false;
    std::vector<Point2> points(static_cast<std::size_t>(count));
    std::vector<double> bulges(points.size(), 0.0);
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!c.TakePoint(10, &points[i]))
            return false;
        // A vertex without its own group 42 keeps bulge 0, a straight edge.
        c.Maybe(42, &bulges[i]);
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The modulo joins the last point to the first, which closes the loop.
        const Point2& q = points[(i + 1) % points.size()];
        // Edges without length are dropped, such as the closing one when the drawing repeats the
        // first point at the end. A loop of a single point therefore gets no edge, and ReadLoop
        // refuses it.
        if (q.x != points[i].x || q.y != points[i].y)
            loop->edges.push_back(HatchEdge{points[i], q, std::isfinite(bulges[i]) ? bulges[i] : 0.0});
    }
    return true;
}

bool ReadEdge(Cursor& c, HatchLoop* loop) {
    int64_t type = 0;
    if (!c.TakeInt(72, &type))
        return false;
    // Each case has to take all groups of its edge, because the next edge is read from where this
    // one stops.
    switch (type) {
        case 1: {
            HatchEdge e;
            if (!c.TakePoint(10, &e.from) || !c.TakePoint(11, &e.to))
                return false;
            loop->edges.push_back(e);
            return true;
        }
        case 2: {
            Point2 centre;
            double r = 0, a = 0, b = 0;
            int64_t ccw = 1;
            // A clockwise arc from 0 to 90 starts at angle 0 and turns by -90 degrees, so it ends
            // straight below the centre.
            if (!c.TakePoint(10, &centre) || !c.Take(40, &r) || !c.Take(50, &a) || !c.Take(51, &b) ||
                !c.TakeInt(73, &ccw) || !(r > 0.0))
                return false;
            // A clockwise arc keeps its angles mirrored.
            if (ccw != 0)
                AddArc(loop, centre, r, a * kRadiansPerDegree, Sweep(a, b) * kRadiansPerDegree);
            else
                AddArc(loop, centre, r, -a * kRadiansPerDegree, -Sweep(a, b) * kRadiansPerDegree);
            return true;
        }
        case 3: {
            Point2 centre, major;
            double ratio = 0, a = 0, b = 0;
            int64_t ccw = 1;
            if (!c.TakePoint(10, &centre) || !c.TakePoint(11, &major) || !c.Take(40, &ratio) ||
                !c.Take(50, &a) || !c.Take(51, &b) || !c.TakeInt(73, &ccw))
                return false;
            const double sign = ccw != 0 ? 1.0 : -1.0;
            const double from = sign * a * kRadiansPerDegree, sweep = sign * Sweep(a, b) * kRadiansPerDegree;
            // The minor axis is the major one turned a quarter counter-clockwise and scaled by the
            // ratio. The angles then act as the ellipse's parameter, not as directions seen from
            // the centre.
            const Point2 minor{-major.y * ratio, major.x * ratio};
            auto at = [&](double t) {
                return Point2{centre.x + major.x * std::cos(t) + minor.x * std::sin(t),
                              centre.y + major.y * std::cos(t) + minor.y * std::sin(t)};
            };
            // The chords are shared out by the turn, so a quarter turn gets about 24 of the 96; a
            // tiny arc still gets two.
            const int chords =
                std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / (2 * kPi) * kEllipseChords)));
            // One chord's end and the next one's start come from the same expression, so the
            // chords meet exactly.
            for (int i = 0; i < chords; ++i)
                loop->edges.push_back(
                    HatchEdge{at(from + sweep * i / chords), at(from + sweep * (i + 1) / chords), 0.0});
            return true;
        }
        case 4: {
            // A spline edge is followed through its control points.
            int64_t degree = 0, rational = 0, periodic = 0, knots = 0, controls = 0;
            if (!c.TakeInt(94, &degree) || !c.TakeInt(73, &rational) || !c.TakeInt(74, &periodic) ||
                !c.TakeInt(95, &knots) || !c.TakeInt(96, &controls) || controls < 2 ||
                controls > kMostEdges || knots < 0 || knots > kMostEdges)
                return false;
            // Knots and weights do not shape the path; they are read only to reach the groups
            // behind them.
            double skipped = 0;
            for (int64_t i = 0; i < knots; ++i)
                if (!c.Take(40, &skipped))
                    return false;
            Point2 previous;
            for (int64_t i = 0; i < controls; ++i) {
                Point2 p;
                if (!c.TakePoint(10, &p))
                    return false;
                c.Maybe(42, &skipped);
                if (i > 0)
                    loop->edges.push_back(HatchEdge{previous, p, 0.0});
                previous = p;
            }
            int64_t fits = 0;
            // Fit points are stepped over too, and so are the two tangents after them, which may
            // be absent.
            if (c.TakeInt(97, &fits))
                for (int64_t i = 0; i < fits && i < kMostEdges; ++i) {
                    Point2 p;
                    if (!c.TakePoint(11, &p))
                        return false;
                }
            Point2 tangent;
            if (c.TakePoint(12, &tangent))
                c.TakePoint(13, &tangent);
            return true;
        }
        default:
            return false;
    }
}

bool ReadLoop(Cursor& c, HatchLoop* loop) {
    int64_t flags = 0;
    if (!c.TakeInt(92, &flags))
        return false;
    // Bit 2 of the flags marks a boundary stored as one polyline; otherwise a count of separate
    // edges follows.
    if ((flags & 2) != 0) {
        if (!ReadPolylineLoop(c, loop))
            return false;
    } else {
        int64_t edges = 0;
        if (!c.TakeInt(93, &edges) || edges < 0 || edges > kMostEdges)
            return false;
        for (int64_t i = 0; i < edges; ++i)
            if (!ReadEdge(c, loop))
                return false;
    }
    int64_t sources = 0;
    // The references to source objects are passed over by their code, not by the count, so that
    // the cursor reaches the next loop's group 92.
    if (c.TakeInt(97, &sources))
        c.Skip(330);
    // Refusing a loop without edges means that each loop kept yields a polygon with at least one
    // point.
    return !loop->edges.empty();
}

double Dot(const Point2& a, const Point2& b) {
    return a.x * b.x + a.y * b.y;
}

Point2 Minus(const Point2& a, const Point2& b) {
    return Point2{a.x - b.x, a.y - b.y};
}

// Emits the dashes of [t0, t1] on the line through o along d.
void EmitDashes(const Point2& o, const Point2& d, double t0, double t1, const std::vector<double>& dashes,
                double period, std::vector<HatchSegment>* out, std::size_t most) {
    // Also filters: a dash that lies outside the span arrives with b below a and is dropped, and
    // nothing is added beyond `most`.
    auto emit = [&](double a, double b) {
        if (b - a > 1e-12 && out->size() < most)
            out->push_back(HatchSegment{{o.x + d.x * a, o.y + d.y * a}, {o.x + d.x * b, o.y + d.y * b}});
    };
    // A pattern too fine to draw dash by dash is drawn whole.
    if (dashes.empty() || period <= 1e-12 || (t1 - t0) / period > static_cast<double>(most)) {
        emit(t0, t1);
        return;
    }
    // Dashes are counted from o and not from the boundary, so they stay in step across separate
    // spans. With dashes 2 and -1 (period 3) and t0 = 4, pos starts at 3 and the first dash, 3 to
    // 5, is clipped to 4 to 5.
    for (double pos = std::floor(t0 / period) * period; pos < t1 && out->size() < most;) {
        for (const double dash : dashes) {
            const double length = std::fabs(dash);
            // A positive entry draws and a negative one is a gap; a zero entry neither draws nor
            // advances.
            if (dash > 0.0)
                emit(std::max(pos, t0), std::min(pos + length, t1));
            pos += length;
            if (pos >= t1)
                break;
        }
    }
}

}  // namespace

std::vector<Point2> LoopPolygon(const HatchLoop& loop, double tolerance) {
    std::vector<Point2> polygon;
    // The tolerance is the gap between chord and arc as a fraction of the radius. For 1e-4 the
    // step is about 0.0283 radians, so a half circle becomes 112 chords.
    const double step = 2.0 * std::acos(1.0 - std::clamp(tolerance, 1e-9, 0.5));
    for (const HatchEdge& e : loop.edges) {
        // Only the start of an edge is stored, since its end is the start of the next; users of
        // the polygon join the last point to the first.
        polygon.push_back(e.from);
        const double b = e.bulge;
        // A straight edge needs no more points, and the division by b below needs b away from
        // zero.
        if (std::fabs(b) <= 1e-12)
            continue;
        const double dx = e.to.x - e.from.x, dy = e.to.y - e.from.y;
        // The centre lies off the chord's middle by w half chords. For a quarter circle from (1,0)
        // to (0,1) b is about 0.4142, w is 1 and the centre comes out at (0,0); for a half circle
        // w is 0 and the centre is the middle itself.
        const double w = (1.0 / b - b) / 2.0;
        const Point2 centre{(e.from.x + e.to.x - dy * w) / 2.0, (e.from.y + e.to.y + dx * w) / 2.0};
        const double r = std::hypot(e.from.x - centre.x, e.from.y - centre.y);
        const double a0 = std::atan2(e.from.y - centre.y, e.from.x - centre.x);
        // The sign of the bulge carries over: a negative one turns clockwise.
        const double sweep = 4.0 * std::atan(b);
        const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / step)));
        for (int i = 1; i < n; ++i)
            polygon.push_back(Polar(centre, r, a0 + sweep * i / n));
    }
    return polygon;
}

void ClipPatternLines(const std::vector<std::vector<Point2>>& polygons, double degrees, Point2 base,
                      Point2 offset, const std::vector<double>& dashes, std::vector<HatchSegment>* out,
                      std::size_t most) {
    const double a = degrees * kRadiansPerDegree;
    const Point2 d{std::cos(a), std::sin(a)};
    const Point2 n{-d.y, d.x};
    // The distance between neighbouring lines, measured across them. An offset that runs along the
    // lines gives 0 and would put them all on top of each other, so nothing is drawn.
    const double spacing = Dot(offset, n);
    if (!std::isfinite(spacing) || std::fabs(spacing) <= 1e-9)
        return;
    double low = INFINITY, high = -INFINITY;
    for (const auto& polygon : polygons)
        for (const Point2& p : polygon) {
            const double v = Dot(Minus(p, base), n) / spacing;
            low = std::min(low, v);
            high = std::max(high, v);
        }
    // Without any vertex low stays above high. The second test bounds the number of lines tried.
    if (!(low <= high) || high - low > static_cast<double>(most))
        return;
    double period = 0.0;
    for (const double dash : dashes)
        period += std::fabs(dash);
    std::vector<double> cuts;
    for (double k = std::floor(low); k <= std::ceil(high) && out->size() < most; k += 1.0) {
        // The whole offset is applied, including its part along the line, which shifts the dashes
        // from one line to the next.
        const Point2 o{base.x + k * offset.x, base.y + k * offset.y};
        cuts.clear();
        for (const auto& polygon : polygons)
            for (std::size_t i = 0; i < polygon.size(); ++i) {
                const Point2& p = polygon[i];
                const Point2& q = polygon[(i + 1) % polygon.size()];
                const double dp = Dot(Minus(p, o), n), dq = Dot(Minus(q, o), n);
                // A vertex on the line counts on the positive side, so a
                // line through a corner crosses once or not at all.
                if ((dp >= 0.0) == (dq >= 0.0))
                    continue;
                // The signs of dp and dq differ here, so the divisor is not zero. With dp = 3 and
                // dq = -1 the crossing lies at 0.75 of the edge.
                const double f = dp / (dp - dq);
                const Point2 x{p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f};
                cuts.push_back(Dot(Minus(x, o), d));
            }
        // Cuts of all loops are sorted together and taken in pairs, so a loop inside another
        // leaves a hole: cuts 0, 2, 5 and 9 draw 0 to 2 and 5 to 9.
        std::sort(cuts.begin(), cuts.end());
        for (std::size_t i = 0; i + 1 < cuts.size(); i += 2)
            EmitDashes(o, d, cuts[i], cuts[i + 1], dashes, period, out, most);
    }
}

// A bad boundary sets error and gives no loops, while bad pattern data sets only a note and keeps
// the loops and the lines made so far.
ExplodedHatch ExplodeHatch(const Record& hatch) {
    ExplodedHatch result;
    result.solid = hatch.Int(70) == 1;
    Cursor c(hatch.groups);
    int64_t loops = 0;
    if (!c.Seek(91) || !c.TakeInt(91, &loops) || loops < 1 || loops > kMostEdges) {
        result.error = "it has no boundary";
        return result;
    }
    for (int64_t i = 0; i < loops; ++i) {
        HatchLoop loop;
        if (!ReadLoop(c, &loop)) {
            result.error = "a boundary loop has no edge or is cut short";
            result.loops.clear();
            return result;
        }
        result.loops.push_back(std::move(loop));
    }
    if (result.solid)
        return result;
    int64_t families = 0;
    // A hatch without pattern data returns its loops with no lines and no note.
    if (!c.Seek(78) || !c.TakeInt(78, &families) || families < 0 || families > 1000)
        return result;
    std::vector<std::vector<Point2>> polygons;
    // Only these copies are flattened; the loops in the result keep their bulges.
    for (const HatchLoop& loop : result.loops)
        polygons.push_back(LoopPolygon(loop, 1e-4));
    for (int64_t f = 0; f < families; ++f) {
        double angle = 0;
        Point2 base, offset;
        int64_t count = 0;
        if (!c.Take(53, &angle) || !c.Take(43, &base.x) || !c.Take(44, &base.y) || !c.Take(45, &offset.x) ||
            !c.Take(46, &offset.y) || !c.TakeInt(79, &count) || count < 0 || count > 1000) {
            result.note = "its pattern data is cut short";
            break;
        }
        std::vector<double> dashes(static_cast<std::size_t>(count));
        bool whole = true;
        // After the first missing dash the && stops further reads, and the family is not drawn
        // with a partial pattern.
        for (double& dash : dashes)
            whole = whole && c.Take(49, &dash);
        if (!whole) {
            result.note = "its pattern data is cut short";
            break;
        }
        ClipPatternLines(polygons, angle, base, offset, dashes, &result.lines, HATCH_MOST_SEGMENTS);
    }
    if (result.lines.size() >= HATCH_MOST_SEGMENTS)
        result.note = "its pattern has too many lines; the rest is left out";
    return result;
}

// Gives one polyline per element, each with a point for every vertex. On failure the list is empty
// and *error says why.
std::vector<std::vector<Point3>> ExplodeMline(const Record& mline, std::string* error) {
    std::vector<std::vector<Point3>> elements;
    Cursor c(mline.groups);
    int64_t vertices = 0, count = 0;
    if (!c.Seek(72) || !c.TakeInt(72, &vertices) || !c.TakeInt(73, &count) || vertices < 1 ||
        vertices > kMostEdges || count < 1 || count > 1000) {
        *error = "it has no vertex or no element";
        return {};
    }
    elements.resize(static_cast<std::size_t>(count));
    for (int64_t v = 0; v < vertices; ++v) {
        Point3 at, direction, miter;
        auto take3 = [&](int code, Point3* p) {
            // Seeks first, so groups standing between the vertex fields are passed over.
            return c.Seek(code) && c.Take(code, &p->x) && c.Take(code + 10, &p->y) &&
                   c.Take(code + 20, &p->z);
        };
        if (!take3(11, &at) || !take3(12, &direction) || !take3(13, &miter)) {
            *error = "its vertex data is cut short";
            return {};
        }
        // Elements come in the same order at each vertex, so the position in the list ties an
        // element's points together.
        for (auto& element : elements) {
            int64_t params = 0, fills = 0;
            double offset = 0.0, skipped = 0.0;
            if (!c.TakeInt(74, &params) || params < 0 || params > 1000) {
                *error = "its vertex data is cut short";
                return {};
            }
            // The first parameter is the element's offset along the miter; the rest are stepped
            // over. An element without parameters keeps offset 0 and runs through the vertex
            // itself.
            for (int64_t i = 0; i < params; ++i)
                if (!c.Take(41, i == 0 ? &offset : &skipped)) {
                    *error = "its vertex data is cut short";
                    return {};
                }
            if (c.TakeInt(75, &fills))
                for (int64_t i = 0; i < fills && i < 1000; ++i)
                    c.Take(42, &skipped);
            // With the vertex at (10,0,0), miter (0,1,0) and offset 0.5 the point is (10,0.5,0).
            element.push_back(
                Point3{at.x + miter.x * offset, at.y + miter.y * offset, at.z + miter.z * offset});
        }
    }
    // Bit 2 of group 71 marks a closed multiline, whose first point is repeated at the end. At
    // least one vertex was read, so front() exists.
    if ((mline.Int(71) & 2) != 0)
        for (auto& element : elements)
            element.push_back(element.front());
    return elements;
}

}  // namespace dwg
