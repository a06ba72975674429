// Reading SAT text into bodies (see sat_read.h).
//
// The text is first cut into records (its tokens viewed in place, strings by
// their stated length), so that the record count is known before any pointer is
// followed; then each body record is built by following its pointers, every one
// checked against that count and every chain walked at most once per record.
// Faces are made from their surface and the 3D edges of their loops; the curves
// of the edges on the faces (which the text may leave out) are made afterwards:
// straight from the edges on planes, and on cylinders, cones, spheres and tori
// bounded by circles and lines about their axis, and otherwise by the shape
// fixer, which also closes the loops where a seam or a pole needs it.
#include "platform/kernel/io/sat_read.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_Edge.hxx>
#include <BRepCheck_ListOfStatus.hxx>
#include <BRepCheck_Wire.hxx>
#include <BRepLib.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Bnd_Box2d.hxx>
#include <ElCLib.hxx>
#include <ElSLib.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Ellipse.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Conic.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Precision.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeFix_Face.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <queue>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/io/sat_format.h"

namespace tvk {
namespace {

constexpr double kMaxCoordinate = 1e10;
constexpr int kMaxDegree = 25;
constexpr double kEdgeTolerance = 1e-7;

struct Token {
    std::string_view text;
    bool string = false;  // an "@length text" string
};

// A record: its type and its fields, a run of the text's one list of tokens.
struct Record {
    std::string_view type;
    size_t first = 0, count = 0;  // where its fields start in that list, and how many
    const Token* fields = nullptr;
};

// A failure while reading: the text is damaged (or of a kind not read here).
struct Refused {
    Code code;
    std::string message;
};

std::string recordName(size_t index, std::string_view type) {
    return "record " + std::to_string(index) + " (" + std::string(type) + ")";
}

// Cuts the text into its header and records.
class Scanner {
  public:
    Scanner(const char* text, size_t size) : p_(text), begin_(text), end_(text + size) {}

    void skipSpace() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\r' || *p_ == '\n'))
            ++p_;
    }
    bool atEnd() {
        skipSpace();
        return p_ >= end_;
    }
    std::string_view word() {
        skipSpace();
        const char* start = p_;
        while (p_ < end_ && !(*p_ == ' ' || *p_ == '\t' || *p_ == '\r' || *p_ == '\n'))
            ++p_;
        return {start, static_cast<size_t>(p_ - start)};
    }
    // A string: "@N text" or "N text", N characters after the one blank.
    std::optional<std::string_view> string(const char* what) {
        std::string_view count = word();
        if (!count.empty() && count.front() == '@')
            count.remove_prefix(1);
        size_t n = 0;
        const auto r = std::from_chars(count.data(), count.data() + count.size(), n);
        if (r.ec != std::errc() || r.ptr != count.data() + count.size() || p_ >= end_ ||
            n > static_cast<size_t>(end_ - p_ - 1))
            throw Refused{Code::badData,
                          std::string("SAT: the header's ") + what + " is cut short or damaged"};
        ++p_;
        std::string_view s(p_, n);
        p_ += n;
        return s;
    }
    size_t offset() const { return static_cast<size_t>(p_ - begin_); }
    // The rest of the current line, the line break included.
    void skipLine() {
        while (p_ < end_ && *p_ != '\n')
            ++p_;
        if (p_ < end_)
            ++p_;
    }
    // One record's tokens up to its "#", added to `tokens`; false at the end marker.
    bool record(size_t index, Record& out, std::vector<Token>& tokens) {
        out.first = tokens.size();
        out.count = 0;
        std::string_view first = word();
        if (first == sat::kEndMarker) {
            skipLine();
            return false;
        }
        // Records may start with their index ("-12 face ...").
        if (first.size() > 1 && first.front() == '-' && first[1] >= '0' && first[1] <= '9')
            first = word();
        out.type = first;
        for (;;) {
            skipSpace();
            if (p_ >= end_)
                throw Refused{Code::badData, "SAT: " + recordName(index, out.type) + " is cut short"};
            if (*p_ == '@') {
                tokens.push_back({string("string").value(), true});
                ++out.count;
                continue;
            }
            const std::string_view w = word();
            if (w == "#")
                return true;
            tokens.push_back({w, false});
            ++out.count;
        }
    }

  private:
    const char* p_;
    const char* begin_;
    const char* end_;
};

bool parseDouble(std::string_view s, double& v) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Reads one record's fields in order, naming the record in every complaint.
class Fields {
  public:
    Fields(const std::vector<Record>& records, size_t index, int version)
        : records_(records), index_(index), r_(records[index]) {
        pointer();  // attributes, not read
        if (version >= sat::kHistoryFieldsFrom && i_ < r_.count && !isPointer(r_.fields[i_].text)) {
            ++i_;
            pointer();
        }
    }
    [[noreturn]] void fail(const std::string& what) const {
        throw Refused{Code::badData, "SAT: " + recordName(index_, r_.type) + " " + what};
    }
    bool more() const { return i_ < r_.count; }
    std::string_view word() {
        if (i_ >= r_.count)
            fail("has too few fields");
        return r_.fields[i_++].text;
    }
    bool nextIsString() const { return i_ < r_.count && r_.fields[i_].string; }
    int pointer() {
        const std::string_view w = word();
        if (!isPointer(w))
            fail("has \"" + std::string(w) + "\" where a pointer belongs");
        long long v = 0;
        const auto r = std::from_chars(w.data() + 1, w.data() + w.size(), v);
        if (r.ec != std::errc() || r.ptr != w.data() + w.size())
            fail("has a damaged pointer \"" + std::string(w) + "\"");
        if (v < -1 || v >= static_cast<long long>(records_.size()))
            fail("points at $" + std::to_string(v) + ", past the entity count " +
                 std::to_string(records_.size()));
        return static_cast<int>(v);
    }
    // A pointer that must be to a record of one of the given types (or none).
    int pointerTo(std::initializer_list<std::string_view> types, bool optional = true) {
        const int p = pointer();
        if (p < 0) {
            if (!optional)
                fail("lacks a pointer it needs");
            return p;
        }
        for (std::string_view t : types)
            if (records_[p].type == t)
                return p;
        fail("points at " + recordName(p, records_[p].type) + " where another kind belongs");
    }
    double number() {
        const std::string_view w = word();
        double v = 0;
        if (!parseDouble(w, v))
            fail("has \"" + std::string(w) + "\" where a number belongs");
        if (!std::isfinite(v) || std::fabs(v) > kMaxCoordinate)
            fail("has a number that is not finite or out of range");
        return v;
    }
    int integer(int low, int high, const char* what) {
        const std::string_view w = word();
        long long v = 0;
        const auto r = std::from_chars(w.data(), w.data() + w.size(), v);
        if (r.ec != std::errc() || r.ptr != w.data() + w.size())
            fail(std::string("has a damaged ") + what);
        if (v < low || v > high)
            fail(std::string("has a ") + what + " of " + std::to_string(v) + ", outside " +
                 std::to_string(low) + " to " + std::to_string(high));
        return static_cast<int>(v);
    }
    gp_XYZ xyz() {
        const double x = number(), y = number(), z = number();
        return {x, y, z};
    }
    gp_Dir direction() {
        const gp_XYZ v = xyz();
        if (v.Modulus() < 1e-12)
            fail("has a direction of length 0");
        return gp_Dir(v);
    }
    // A parameter bound: "I" (none), "F value", or a value.
    void bound() {
        const std::string_view w = word();
        if (w == "I")
            return;
        if (w == "F")
            number();
    }
    bool sense() {
        const std::string_view w = word();
        if (w == "forward" || w == "forward_v")
            return false;
        if (w == "reversed" || w == "reversed_v")
            return true;
        fail("has \"" + std::string(w) + "\" where a sense belongs");
    }
    size_t remaining() const { return r_.count - i_; }

  private:
    static bool isPointer(std::string_view w) { return !w.empty() && w.front() == '$'; }
    const std::vector<Record>& records_;
    size_t index_;
    const Record& r_;
    size_t i_ = 0;
};

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

bool knownType(std::string_view t) {
    static const std::string_view known[] = {"body",    "lump",   "shell",     "face",    "loop",    "coedge",
                                             "tcoedge", "edge",   "tedge",     "vertex",  "tvertex", "point",
                                             "wire",    "pcurve", "transform", "subshell"};
    for (std::string_view k : known)
        if (t == k)
            return true;
    return endsWith(t, "-surface") || endsWith(t, "-curve") || t.find("attrib") != std::string_view::npos;
}

class Builder {
  public:
    Builder(const std::vector<Record>& records, int version) : records_(records), version_(version) {
        edges_.resize(records.size());
        edgeMade_.assign(records.size(), 0);
        used_.assign(records.size(), 0);
        vertices_.resize(records.size());
    }

    TopoDS_Shape body(size_t index, int bodyNumber) {
        bodyNumber_ = bodyNumber;
        faceNumber_ = 0;
        Fields f(records_, index, version_);
        const int lump = f.pointerTo({"lump"});
        const int wire = f.pointerTo({"wire"});
        if (f.pointerTo({"transform"}) >= 0)
            f.fail("has a transform, which this program does not read");
        std::vector<TopoDS_Shape> parts;
        for (int l = lump; l >= 0; l = next(l, "lump"))
            lumpShapes(l, parts);
        for (int w = wire; w >= 0; w = next(w, "wire"))
            parts.push_back(wireShape(w));
        if (parts.empty())
            f.fail("holds no lump, shell, face, wire or vertex");
        if (parts.size() == 1)
            return parts.front();
        TopoDS_Compound compound;
        builder_.MakeCompound(compound);
        for (const TopoDS_Shape& s : parts)
            builder_.Add(compound, s);
        return compound;
    }

  private:
    // Marks a lump, shell, face, loop or coedge as met: each belongs to one owner,
    // so one met twice is a damaged chain (and would otherwise loop for ever).
    void meet(int index) {
        if (used_[index])
            Fields(records_, index, version_).fail("is met twice in its chains");
        used_[index] = 1;
    }
    // The record a chain's "next" pointer leads to.
    int next(int index, std::string_view type) {
        meet(index);
        Fields f(records_, index, version_);
        return f.pointerTo({type});
    }

    void lumpShapes(int lump, std::vector<TopoDS_Shape>& parts) {
        Fields f(records_, lump, version_);
        f.pointerTo({"lump"});
        const int shell = f.pointerTo({"shell"});
        std::vector<TopoDS_Shell> closed, open;
        for (int s = shell; s >= 0; s = next(s, "shell")) {
            TopoDS_Shell made = shellShape(s);
            if (made.IsNull())
                continue;
            (BRep_Tool::IsClosed(made) ? closed : open).push_back(made);
        }
        if (!closed.empty()) {
            TopoDS_Solid solid;
            builder_.MakeSolid(solid);
            for (const TopoDS_Shell& s : closed)
                builder_.Add(solid, s);
            parts.push_back(solid);
        }
        for (const TopoDS_Shell& s : open)
            parts.push_back(s);
    }

    TopoDS_Shell shellShape(int shell) {
        Fields f(records_, shell, version_);
        f.pointerTo({"shell"});
        if (f.pointerTo({"subshell"}) >= 0)
            f.fail("has subshells, which this program does not read");
        const int face = f.pointerTo({"face"});
        TopoDS_Shell made;
        builder_.MakeShell(made);
        int count = 0;
        for (int fc = face; fc >= 0; fc = next(fc, "face")) {
            builder_.Add(made, faceShape(fc));
            ++count;
        }
        if (count == 0)
            return {};
        made.Closed(BRep_Tool::IsClosed(made));
        return made;
    }

    [[noreturn]] void refuseFace(const std::string& kind) const {
        throw Refused{Code::failed, "SAT: face " + std::to_string(faceNumber_) + " of body " +
                                        std::to_string(bodyNumber_) + " is a " + kind +
                                        " surface, which this program cannot read"};
    }

    TopoDS_Face faceShape(int face) {
        ++faceNumber_;
        Fields f(records_, face, version_);
        f.pointerTo({"face"});
        const int loop = f.pointerTo({"loop"});
        f.pointerTo({"shell"});
        f.pointerTo({"subshell"});
        const int surfaceRec = f.pointer();
        if (surfaceRec < 0)
            f.fail("has no surface");
        const bool reversed = f.sense();
        Handle(Geom_Surface) surface = makeSurface(surfaceRec);
        TopoDS_Face made;
        if (loop < 0) {
            BRepBuilderAPI_MakeFace natural(surface, kEdgeTolerance);
            if (!natural.IsDone())
                f.fail("has no loops and a surface without bounds");
            made = natural.Face();
        } else {
            builder_.MakeFace(made, surface, kEdgeTolerance);
            for (int l = loop; l >= 0; l = next(l, "loop"))
                builder_.Add(made, loopWire(l));
        }
        return TopoDS::Face(reversed ? made.Reversed() : made);
    }

    // The coedges of a loop or wire, from its first by their "next" pointers
    // round to the first again.
    std::vector<int> ring(int owner) {
        Fields f(records_, owner, version_);
        f.pointer();
        const int first = f.pointerTo({"coedge", "tcoedge"}, false);
        std::vector<int> out;
        int c = first;
        do {
            if (used_[c])
                Fields(records_, owner, version_).fail("has coedges that do not come round to the first");
            used_[c] = 1;
            out.push_back(c);
            Fields cf(records_, c, version_);
            c = cf.pointerTo({"coedge", "tcoedge"}, false);
        } while (c != first);
        return out;
    }

    TopoDS_Wire loopWire(int owner) {
        TopoDS_Wire wire;
        builder_.MakeWire(wire);
        for (int c : ring(owner)) {
            Fields f(records_, c, version_);
            f.pointer();
            f.pointer();
            f.pointer();
            const int edge = f.pointerTo({"edge", "tedge"}, false);
            const bool reversed = f.sense();
            const TopoDS_Edge& e = edgeShape(edge);
            if (e.IsNull())
                continue;  // a degenerate edge: the fixer makes the faces' own
            builder_.Add(wire, reversed ? e.Reversed() : TopoDS_Shape(e));
        }
        return wire;
    }

    // A wire body's wire: its edges, or its vertex when it is an acorn.
    TopoDS_Shape wireShape(int owner) {
        const std::vector<int> coedges = ring(owner);
        TopoDS_Wire wire;
        builder_.MakeWire(wire);
        int count = 0;
        for (int c : coedges) {
            Fields f(records_, c, version_);
            f.pointer();
            f.pointer();
            f.pointer();
            const int edge = f.pointerTo({"edge", "tedge"}, false);
            const bool reversed = f.sense();
            const TopoDS_Edge& e = edgeShape(edge);
            if (e.IsNull()) {
                if (coedges.size() == 1)
                    return vertexShape(edgeStart(edge));
                continue;
            }
            builder_.Add(wire, reversed ? e.Reversed() : TopoDS_Shape(e));
            ++count;
        }
        if (count == 0)
            Fields(records_, owner, version_).fail("holds no edge with a curve");
        return wire;
    }

    int edgeStart(int edge) {
        Fields f(records_, edge, version_);
        return f.pointerTo({"vertex", "tvertex"}, false);
    }

    const TopoDS_Vertex& vertexShape(int vertex) {
        if (!vertices_[vertex].IsNull())
            return vertices_[vertex];
        Fields f(records_, vertex, version_);
        f.pointerTo({"edge", "tedge"});
        const int point = f.pointerTo({"point"}, false);
        double tolerance = kEdgeTolerance;
        if (records_[vertex].type == "tvertex" && f.more())
            tolerance = std::max(f.number(), kEdgeTolerance);
        Fields p(records_, point, version_);
        builder_.MakeVertex(vertices_[vertex], gp_Pnt(p.xyz()), tolerance);
        return vertices_[vertex];
    }

    // The edge of a record (null for one without a curve), made once.
    const TopoDS_Edge& edgeShape(int edge) {
        if (edgeMade_[edge])
            return edges_[edge];
        edgeMade_[edge] = 1;
        Fields f(records_, edge, version_);
        const int v0 = f.pointerTo({"vertex", "tvertex"}, false);
        const double t0 = f.number();
        const int v1 = f.pointerTo({"vertex", "tvertex"}, false);
        const double t1 = f.number();
        f.pointerTo({"coedge", "tcoedge"});
        const int curveRec = f.pointer();
        const bool reversed = f.sense();
        double tolerance = kEdgeTolerance;
        if (records_[edge].type == "tedge") {
            while (f.nextIsString())
                f.word();
            if (f.more())
                tolerance = std::max(f.number(), kEdgeTolerance);
        }
        const TopoDS_Vertex start = vertexShape(v0);
        const TopoDS_Vertex end = vertexShape(v1);
        if (curveRec < 0)
            return edges_[edge];
        if (!(t0 < t1))
            f.fail("has a parameter range that is empty or reversed");
        const Handle(Geom_Curve) curve = makeCurve(curveRec);
        if (!curve->IsPeriodic() &&
            (t0 < curve->FirstParameter() - 1e-9 || t1 > curve->LastParameter() + 1e-9))
            f.fail("has a parameter range outside its curve's");
        TopoDS_Edge made;
        builder_.MakeEdge(made, curve, tolerance);
        // The vertex at each end of the range is the one nearer to it; each is
        // given the tolerance that covers its end.
        const gp_Pnt p0 = curve->Value(t0), p1 = curve->Value(t1);
        TopoDS_Vertex a = start, b = end;
        if (!reversed && p0.Distance(BRep_Tool::Pnt(a)) > p0.Distance(BRep_Tool::Pnt(b)) + kEdgeTolerance)
            std::swap(a, b);
        if (reversed)
            std::swap(a, b);
        const double da = p0.Distance(BRep_Tool::Pnt(a)), db = p1.Distance(BRep_Tool::Pnt(b));
        if (da > 1e-3 * (1 + p0.XYZ().Modulus()) || db > 1e-3 * (1 + p1.XYZ().Modulus()))
            f.fail("has end vertices away from its curve");
        if (da > BRep_Tool::Tolerance(a))
            builder_.UpdateVertex(a, da * 1.01);
        if (db > BRep_Tool::Tolerance(b))
            builder_.UpdateVertex(b, db * 1.01);
        builder_.Add(made, a.Oriented(TopAbs_FORWARD));
        builder_.Add(made, b.Oriented(TopAbs_REVERSED));
        builder_.Range(made, t0, t1);
        edges_[edge] = reversed ? TopoDS::Edge(made.Reversed()) : made;
        return edges_[edge];
    }

    // Knots with multiplicities: the format counts an open spline's end knots once
    // less than OpenCASCADE.
    void knotVector(Fields& f, int count, int degree, bool periodic, TColStd_Array1OfReal& knots,
                    TColStd_Array1OfInteger& mults, int& poles) {
        if (static_cast<size_t>(count) * 2 > f.remaining())
            f.fail("has a knot count larger than the record holds");
        knots.Resize(1, count, false);
        mults.Resize(1, count, false);
        int sum = 0;
        for (int i = 1; i <= count; ++i) {
            knots(i) = f.number();
            mults(i) = f.integer(1, degree + 1, "knot multiplicity");
            if (i > 1 && !(knots(i) > knots(i - 1)))
                f.fail("has knots that do not increase");
            if (!periodic && (i == 1 || i == count))
                mults(i) += 1;
            if (mults(i) > degree + 1)
                f.fail("has a knot multiplicity above its degree");
            sum += mults(i);
        }
        poles = periodic ? sum - mults(count) : sum - degree - 1;
        if (poles < (periodic ? 2 : degree + 1) || poles < 2)
            f.fail("has a knot vector too short for its degree");
    }

    // Opens a spline's subtype ("forward { exactsur ..." or "exactcur"); the kind
    // of subtype is answered.
    static std::string_view subtype(Fields& f, bool& reversed) {
        reversed = f.sense();
        if (f.word() != "{")
            f.fail("lacks its spline data");
        return f.word();
    }
    static void closeSubtype(Fields& f) {
        int depth = 1;
        while (depth > 0) {
            const std::string_view w = f.word();
            if (w == "{")
                ++depth;
            else if (w == "}")
                --depth;
        }
    }

    Handle(Geom_Surface) makeSurface(int index) {
        const std::string_view type = records_[index].type;
        Fields f(records_, index, version_);
        if (type == "plane-surface") {
            const gp_Pnt o(f.xyz());
            const gp_Dir n = f.direction();
            const gp_Dir x = f.direction();
            const bool rev = f.sense();
            if (n.IsParallel(x, 1e-9))
                f.fail("has its axes parallel");
            gp_Ax3 a(o, n, x);
            if (rev)
                a.YReverse();
            return new Geom_Plane(a);
        }
        if (type == "cone-surface") {
            const gp_Pnt c(f.xyz());
            const gp_Dir axis = f.direction();
            const gp_XYZ major = f.xyz();
            const double ratio = f.number();
            f.bound();
            f.bound();
            const double sine = f.number(), cosine = f.number(), scale = f.number();
            const bool rev = f.sense();
            if (major.Modulus() < 1e-12 || axis.IsParallel(gp_Dir(major), 1e-9))
                f.fail("has a major axis of length 0 or along its axis");
            if (std::fabs(ratio - 1.0) > 1e-9)
                refuseFace("elliptical cone");
            if (!(cosine > 0))
                f.fail("has a half angle outside the range of a cone");
            gp_Ax3 a(c, axis, gp_Dir(major));
            if (rev)
                a.YReverse();
            const double radius = scale == 0.0 ? 0.0 : major.Modulus();
            const double angle = std::atan2(sine, cosine);
            if (std::fabs(angle) < 1e-12) {
                if (radius <= 0)
                    f.fail("is a cylinder of radius 0");
                return new Geom_CylindricalSurface(a, radius);
            }
            if (std::fabs(angle) >= M_PI / 2 - 1e-9)
                f.fail("has a half angle outside the range of a cone");
            return new Geom_ConicalSurface(a, angle, radius);
        }
        if (type == "sphere-surface") {
            const gp_Pnt c(f.xyz());
            const double r = f.number();
            const gp_Dir x = f.direction();
            const gp_Dir pole = f.direction();
            const bool rev = f.sense();
            if (!(r > 0) || pole.IsParallel(x, 1e-9))
                f.fail("has a radius not above 0 or its axes parallel");
            gp_Ax3 a(c, pole, x);
            if (rev)
                a.YReverse();
            return new Geom_SphericalSurface(a, r);
        }
        if (type == "torus-surface") {
            const gp_Pnt c(f.xyz());
            const gp_Dir n = f.direction();
            const double major = f.number(), minor = f.number();
            const gp_Dir x = f.direction();
            const bool rev = f.sense();
            if (!(major > 0) || !(minor > 0) || n.IsParallel(x, 1e-9))
                f.fail("has a radius not above 0 or its axes parallel");
            gp_Ax3 a(c, n, x);
            if (rev)
                a.YReverse();
            return new Geom_ToroidalSurface(a, major, minor);
        }
        if (type == "spline-surface")
            return splineSurface(f);
        refuseFace(std::string(type.substr(0, type.find('-'))));
    }

    Handle(Geom_Surface) splineSurface(Fields& f) {
        bool reversed = false;
        const std::string_view kind = subtype(f, reversed);
        if (kind == "rotsur")
            refuseFace("revolved");
        if (kind == "offsur")
            refuseFace("offset");
        if (kind == "sweepsur")
            refuseFace("swept");
        if (kind != "exactsur")
            refuseFace("procedural");
        const std::string_view form = f.word();
        if (form != "nurbs" && form != "nubs")
            f.fail("has a spline form other than nurbs or nubs");
        const bool rational = form == "nurbs";
        const int du = f.integer(1, kMaxDegree, "degree");
        const int dv = f.integer(1, kMaxDegree, "degree");
        const bool pu = f.word() == "periodic";
        const bool pv = f.word() == "periodic";
        f.word();
        f.word();
        const int nku = f.integer(2, 1 << 24, "knot count");
        const int nkv = f.integer(2, 1 << 24, "knot count");
        TColStd_Array1OfReal ku(1, 2), kv(1, 2);
        TColStd_Array1OfInteger mu(1, 2), mv(1, 2);
        int nu = 0, nv = 0;
        knotVector(f, nku, du, pu, ku, mu, nu);
        knotVector(f, nkv, dv, pv, kv, mv, nv);
        const size_t per = rational ? 4 : 3;
        if (static_cast<size_t>(nu) * static_cast<size_t>(nv) * per > f.remaining())
            f.fail("has more control points than the record holds");
        TColgp_Array2OfPnt poles(1, nu, 1, nv);
        TColStd_Array2OfReal weights(1, nu, 1, nv);
        for (int i = 1; i <= nu; ++i) {
            for (int j = 1; j <= nv; ++j) {
                poles(i, j) = gp_Pnt(f.xyz());
                weights(i, j) = rational ? f.number() : 1.0;
                if (!(weights(i, j) > 0))
                    f.fail("has a weight not above 0");
            }
        }
        closeSubtype(f);
        Handle(Geom_BSplineSurface) s =
            rational ? new Geom_BSplineSurface(poles, weights, ku, kv, mu, mv, du, dv, pu, pv)
                     : new Geom_BSplineSurface(poles, ku, kv, mu, mv, du, dv, pu, pv);
        if (reversed)
            s->UReverse();
        return s;
    }

    Handle(Geom_Curve) makeCurve(int index) {
        const std::string_view type = records_[index].type;
        Fields f(records_, index, version_);
        if (type == "straight-curve") {
            const gp_Pnt p(f.xyz());
            return new Geom_Line(p, f.direction());
        }
        if (type == "ellipse-curve") {
            const gp_Pnt c(f.xyz());
            const gp_Dir n = f.direction();
            const gp_XYZ major = f.xyz();
            const double ratio = f.number();
            const double r = major.Modulus();
            if (r < 1e-12 || n.IsParallel(gp_Dir(major), 1e-9))
                f.fail("has a major axis of length 0 or along its normal");
            if (!(ratio > 0) || ratio > 1 + 1e-12)
                f.fail("has a radius ratio outside 0 to 1");
            const gp_Ax2 a(c, n, gp_Dir(major));
            if (std::fabs(ratio - 1.0) <= 1e-12)
                return new Geom_Circle(a, r);
            return new Geom_Ellipse(a, r, r * ratio);
        }
        if (type == "intcurve-curve") {
            bool reversed = false;
            if (subtype(f, reversed) != "exactcur")
                f.fail("is a procedural curve, which this program cannot read");
            if (reversed)
                f.fail("is a reversed curve, which this program cannot read");
            const std::string_view form = f.word();
            if (form != "nurbs" && form != "nubs")
                f.fail("has a spline form other than nurbs or nubs");
            const bool rational = form == "nurbs";
            const int degree = f.integer(1, kMaxDegree, "degree");
            const bool periodic = f.word() == "periodic";
            const int nk = f.integer(2, 1 << 24, "knot count");
            TColStd_Array1OfReal knots(1, 2);
            TColStd_Array1OfInteger mults(1, 2);
            int n = 0;
            knotVector(f, nk, degree, periodic, knots, mults, n);
            if (static_cast<size_t>(n) * (rational ? 4 : 3) > f.remaining())
                f.fail("has more control points than the record holds");
            TColgp_Array1OfPnt poles(1, n);
            TColStd_Array1OfReal weights(1, n);
            for (int i = 1; i <= n; ++i) {
                poles(i) = gp_Pnt(f.xyz());
                weights(i) = rational ? f.number() : 1.0;
                if (!(weights(i) > 0))
                    f.fail("has a weight not above 0");
            }
            closeSubtype(f);
            if (rational)
                return new Geom_BSplineCurve(poles, weights, knots, mults, degree, periodic);
            return new Geom_BSplineCurve(poles, knots, mults, degree, periodic);
        }
        f.fail("is a curve of a kind this program cannot read");
    }

    const std::vector<Record>& records_;
    int version_;
    BRep_Builder builder_;
    std::vector<TopoDS_Edge> edges_;
    std::vector<char> edgeMade_;
    std::vector<char> used_;
    std::vector<TopoDS_Vertex> vertices_;
    int bodyNumber_ = 0;
    int faceNumber_ = 0;
};

// The most loops a face may have for the whole-face fixes and checks, which
// compare every pair of a face's loops; a face with more (a plate of many holes)
// has its loops taken as the modeller oriented them and its edges and loops
// checked one by one.
constexpr int kPairwiseLoops = 8;

int mostLoops(const TopoDS_Shape& shape) {
    int most = 0;
    for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
        int n = 0;
        for (TopExp_Explorer w(f.Current(), TopAbs_WIRE); w.More(); w.Next())
            ++n;
        most = std::max(most, n);
    }
    return most;
}

bool noFaults(const BRepCheck_ListOfStatus& list) {
    for (BRepCheck_ListIteratorOfListOfStatus it(list); it.More(); it.Next())
        if (it.Value() != BRepCheck_NoError)
            return false;
    return true;
}

// A face's loop as pieces of lines and arcs of circles on the face, to tell how
// many times it winds about a point.
class Winder {
  public:
    // False for a loop of other curves.
    bool load(const TopoDS_Wire& loop, const TopoDS_Face& face) {
        for (TopoDS_Iterator e(loop); e.More(); e.Next()) {
            if (e.Value().ShapeType() != TopAbs_EDGE)
                return false;
            const TopoDS_Edge& edge = TopoDS::Edge(e.Value());
            double first = 0, last = 0;
            const Handle(Geom2d_Curve) curve = BRep_Tool::CurveOnSurface(edge, face, first, last);
            if (curve.IsNull() || !(last > first))
                return false;
            Piece piece;
            piece.sense = edge.Orientation() == TopAbs_REVERSED ? -1.0 : 1.0;
            piece.a = curve->Value(first);
            piece.b = curve->Value(last);
            if (curve->IsKind(STANDARD_TYPE(Geom2d_Circle))) {
                const gp_Circ2d circle = static_cast<const Geom2d_Circle&>(*curve).Circ2d();
                piece.arc = true;
                piece.centre = circle.Location();
                piece.radius = circle.Radius();
                piece.direct = circle.XAxis().Direction().Crossed(circle.YAxis().Direction()) > 0;
                piece.whole = last - first >= 2 * M_PI - 1e-12;
                piece.middle = curve->Value(0.5 * (first + last));
            } else if (!curve->IsKind(STANDARD_TYPE(Geom2d_Line))) {
                return false;
            }
            pieces_.push_back(piece);
        }
        return !pieces_.empty();
    }

    // How many times the loop winds about p; nullopt for a point too near it to tell.
    std::optional<int> around(const gp_Pnt2d& p) const {
        double angle = 0;
        for (const Piece& piece : pieces_) {
            const gp_Vec2d pa(p, piece.a), pb(p, piece.b);
            double part = std::atan2(pa.Crossed(pb), pa.Dot(pb));
            if (piece.arc) {
                // The arc turns as its chord does, and a whole turn more where p
                // lies between the chord and the arc.
                const double r = piece.radius, d = p.Distance(piece.centre);
                const gp_Vec2d chord(piece.a, piece.b);
                const double side = chord.Crossed(gp_Vec2d(piece.a, p));
                const double arcSide = chord.Crossed(gp_Vec2d(piece.a, piece.middle));
                if (std::abs(d - r) <= 1e-9 * r || (!piece.whole && std::abs(side) <= 1e-12 * r * r))
                    return std::nullopt;
                if (d < r && (piece.whole || (side > 0) == (arcSide > 0)))
                    part += piece.direct ? 2 * M_PI : -2 * M_PI;
            }
            angle += piece.sense * part;
        }
        const double turns = angle / (2 * M_PI);
        if (std::abs(turns - std::round(turns)) > 0.25)
            return std::nullopt;
        return static_cast<int>(std::lround(turns));
    }

  private:
    struct Piece {
        gp_Pnt2d a, b, centre, middle;
        double sense = 1, radius = 0;
        bool arc = false, direct = true, whole = false;
    };
    std::vector<Piece> pieces_;
};

// The box on the face of a loop whose curves are lines and arcs of circles, from
// their ends and the points where an arc turns back in u or v; false for a loop
// of other curves.
bool loopBox(const TopoDS_Wire& loop, const TopoDS_Face& face, double& umin, double& vmin, double& umax,
             double& vmax, gp_Pnt2d& start) {
    umin = vmin = std::numeric_limits<double>::infinity();
    umax = vmax = -umin;
    auto add = [&](const gp_Pnt2d& p) {
        umin = std::min(umin, p.X());
        umax = std::max(umax, p.X());
        vmin = std::min(vmin, p.Y());
        vmax = std::max(vmax, p.Y());
    };
    for (TopoDS_Iterator e(loop); e.More(); e.Next()) {
        if (e.Value().ShapeType() != TopAbs_EDGE)
            return false;
        double first = 0, last = 0;
        const Handle(Geom2d_Curve) curve =
            BRep_Tool::CurveOnSurface(TopoDS::Edge(e.Value()), face, first, last);
        if (curve.IsNull() || !(last >= first))
            return false;
        const gp_Pnt2d from = curve->Value(first);
        if (umin > umax)
            start = from;
        add(from);
        if (curve->IsKind(STANDARD_TYPE(Geom2d_Circle))) {
            const gp_Circ2d circle = static_cast<const Geom2d_Circle&>(*curve).Circ2d();
            if (last - first >= 2 * M_PI - 1e-12) {
                const gp_Pnt2d c = circle.Location();
                const double r = circle.Radius();
                add({c.X() - r, c.Y() - r});
                add({c.X() + r, c.Y() + r});
                continue;
            }
            add(curve->Value(last));
            const gp_Dir2d x = circle.XAxis().Direction(), y = circle.YAxis().Direction();
            // Where the arc's u (or v), cos t x + sin t y, turns back: at t = atan2(y, x) and half a turn on.
            for (const double t0 : {std::atan2(y.X(), x.X()), std::atan2(y.Y(), x.Y())})
                for (const double t : {t0, t0 + M_PI}) {
                    const double at = first + std::fmod(std::fmod(t - first, 2 * M_PI) + 2 * M_PI, 2 * M_PI);
                    if (at <= last)
                        add(curve->Value(at));
                }
        } else if (curve->IsKind(STANDARD_TYPE(Geom2d_Line))) {
            add(curve->Value(last));
        } else {
            return false;
        }
    }
    return umin <= umax && vmin <= vmax;
}

// A face of many loops whose curves are lines and arcs whose holes lie apart
// from each other and inside the outer loop, told in time that grows with the
// loops' edges, not with their pairs: the loop of the largest box on the face is
// the outer one; the boxes of the others lie strictly inside its box, off the
// boxes of its edges and apart from each other (so that no two can cross or
// nest), and a point of each lies within the outer loop. False where this cannot
// be told (boxes that touch or overlap, a hole reaching out of the outer box, a
// point outside), which the whole check of the face then judges.
bool holesApart(const TopoDS_Face& face) {
    struct Loop {
        TopoDS_Wire wire;
        double umin, vmin, umax, vmax;
        gp_Pnt2d start;  // a point of the loop
    };
    TopoDS_Iterator second(face);
    if (second.More())
        second.Next();
    if (!second.More())
        return true;
    std::vector<Loop> loops;
    for (TopoDS_Iterator w(face); w.More(); w.Next()) {
        if (w.Value().ShapeType() != TopAbs_WIRE)
            return false;
        Loop loop{TopoDS::Wire(w.Value()), 0, 0, 0, 0, {}};
        if (!loopBox(loop.wire, face, loop.umin, loop.vmin, loop.umax, loop.vmax, loop.start)) {
            // A loop of other curves, boxed by the general means.
            Bnd_Box2d box;
            BRepTools::AddUVBounds(face, loop.wire, box);
            TopoDS_Iterator e(loop.wire);
            if (box.IsVoid() || !e.More() || e.Value().ShapeType() != TopAbs_EDGE)
                return false;
            box.Get(loop.umin, loop.vmin, loop.umax, loop.vmax);
            double first = 0, last = 0;
            const Handle(Geom2d_Curve) curve =
                BRep_Tool::CurveOnSurface(TopoDS::Edge(e.Value()), face, first, last);
            if (curve.IsNull())
                return false;
            loop.start = curve->Value(first);
        }
        loops.push_back(loop);
    }
    const auto outer = std::max_element(loops.begin(), loops.end(), [](const Loop& a, const Loop& b) {
        return (a.umax - a.umin) * (a.vmax - a.vmin) < (b.umax - b.umin) * (b.vmax - b.vmin);
    });
    const Loop out = *outer;
    loops.erase(outer);
    for (const Loop& l : loops)
        if (!(l.umin > out.umin && l.vmin > out.vmin && l.umax < out.umax && l.vmax < out.vmax))
            return false;
    // A hole inside the outer box may still cross the outer loop where it turns
    // in (a notch): each hole's box is kept off the box of every outer edge.
    // The outer loop of most faces has few edges, so this costs little.
    for (TopoDS_Iterator e(out.wire); e.More(); e.Next()) {
        Bnd_Box2d edgeBox;
        BRepTools::AddUVBounds(face, TopoDS::Edge(e.Value()), edgeBox);
        if (edgeBox.IsVoid())
            return false;
        double umin = 0, vmin = 0, umax = 0, vmax = 0;
        edgeBox.Get(umin, vmin, umax, vmax);
        for (const Loop& l : loops)
            if (l.umin <= umax && umin <= l.umax && l.vmin <= vmax && vmin <= l.vmax)
                return false;
    }
    // Sweep across u: the boxes the sweep is within lie apart in v, so a new box
    // need only be compared with the one below its top among them.
    std::sort(loops.begin(), loops.end(), [](const Loop& a, const Loop& b) { return a.umin < b.umin; });
    std::multimap<double, const Loop*> across;  // by vmin
    std::priority_queue<std::pair<double, const Loop*>, std::vector<std::pair<double, const Loop*>>,
                        std::greater<>>
        ending;  // by umax
    for (const Loop& l : loops) {
        while (!ending.empty() && ending.top().first < l.umin) {
            const Loop* gone = ending.top().second;
            ending.pop();
            for (auto it = across.find(gone->vmin); it != across.end(); ++it)
                if (it->second == gone) {
                    across.erase(it);
                    break;
                }
        }
        auto below = across.upper_bound(l.vmax);
        if (below != across.begin() && std::prev(below)->second->vmax >= l.vmin)
            return false;
        across.emplace(l.vmin, &l);
        ending.push({l.umax, &l});
    }
    Winder winder;
    if (!winder.load(out.wire, face))
        return false;
    for (const Loop& l : loops) {
        const std::optional<int> around = winder.around(l.start);
        if (!around || *around == 0)
            return false;
    }
    return true;
}

// Every edge on its own and within each face it bounds, and every loop closed in
// space and on its face: the checker's findings less those that compare the
// loops of one face with each other. On a plane of many loops the edges and loops
// are not checked within the face (the checker looks each edge up among all the
// face's edges, and measures the whole face for each loop): its curves were made
// from the edges themselves, which the plane maps without distortion.
bool validByParts(const TopoDS_Shape& shape) {
    for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
        const TopoDS_Face& face = TopoDS::Face(f.Current());
        int loops = 0;
        for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next())
            ++loops;
        const bool inFace =
            loops <= kPairwiseLoops || !BRep_Tool::Surface(face)->IsKind(STANDARD_TYPE(Geom_Plane));
        if (!inFace && !holesApart(face) && !BRepCheck_Analyzer(face).IsValid())
            return false;
        for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next()) {
            BRepCheck_Wire wire(TopoDS::Wire(w.Current()));
            if (wire.Closed() != BRepCheck_NoError || (inFace && wire.Closed2d(face) != BRepCheck_NoError))
                return false;
        }
        for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
            BRepCheck_Edge edge(TopoDS::Edge(e.Current()));
            if (!noFaults(edge.Status()))
                return false;
            if (!inFace)
                continue;
            edge.InContext(face);
            if (!noFaults(edge.StatusOnShape(face)))
                return false;
        }
    }
    return true;
}

// The curves on a face on a surface of revolution (cylinder, cone, sphere or
// torus) whose edges are all circles about its axis, lines along it and circles
// around it in a plane through the axis (a drilled hole, a countersink, a round
// between two planes, a band of a sphere, a quarter of a torus), made straight
// from the edges: a circle about the axis is a line across u at its height, the
// others lines up v at their angle, at the same parameters as the edge's own
// curve (a circle about the axis runs one unit of u, and the other edges one unit
// of v, for each unit of their own parameter); the edge a loop uses twice (the
// seam) gets both, a turn apart. The loop's curves follow on from each other, a
// turn added or taken where an angle comes round. False, with the face left to
// the fixer, for an edge of any other kind or off the surface, a face of more than
// one loop, a loop of more than 64 edges, one that does not close on the surface
// (at a pole or a cone's point, whose edge the text leaves out) or one whose next
// edge is not the only one to follow on, or a placed edge or surface.
bool revolvedCurves(const TopoDS_Face& face, BRep_Builder& builder) {
    TopLoc_Location where;
    const Handle(Geom_Surface)& base = BRep_Tool::Surface(face, where);
    if (base.IsNull() || !where.IsIdentity())
        return false;
    const Handle(Geom_CylindricalSurface) cylinder = Handle(Geom_CylindricalSurface)::DownCast(base);
    const Handle(Geom_ConicalSurface) cone = Handle(Geom_ConicalSurface)::DownCast(base);
    const Handle(Geom_SphericalSurface) sphere = Handle(Geom_SphericalSurface)::DownCast(base);
    const Handle(Geom_ToroidalSurface) torus = Handle(Geom_ToroidalSurface)::DownCast(base);
    gp_Ax3 frame;
    double radius = 0, second = 0;  // the radius, and the cone's angle or the torus's tube
    if (!cylinder.IsNull()) {
        frame = cylinder->Position();
        radius = cylinder->Radius();
    } else if (!cone.IsNull()) {
        frame = cone->Position();
        radius = cone->RefRadius();
        second = cone->SemiAngle();
    } else if (!sphere.IsNull()) {
        frame = sphere->Position();
        radius = sphere->Radius();
    } else if (!torus.IsNull()) {
        frame = torus->Position();
        radius = torus->MajorRadius();
        second = torus->MinorRadius();
    } else {
        return false;
    }
    const gp_Dir axis = frame.Direction();
    constexpr double kTurn = 2 * M_PI;
    const bool turnsInV = !torus.IsNull();
    const double near = 1e-9 * std::max(1.0, radius);
    auto parameters = [&](const gp_Pnt& p, double& u, double& v) {
        if (!cylinder.IsNull())
            ElSLib::CylinderParameters(frame, radius, p, u, v);
        else if (!cone.IsNull())
            ElSLib::ConeParameters(frame, radius, second, p, u, v);
        else if (!sphere.IsNull())
            ElSLib::SphereParameters(frame, radius, p, u, v);
        else
            ElSLib::TorusParameters(frame, radius, second, p, u, v);
    };
    auto derivatives = [&](double u, double v, gp_Pnt& p, gp_Vec& du, gp_Vec& dv) {
        if (!cylinder.IsNull())
            ElSLib::CylinderD1(u, v, frame, radius, p, du, dv);
        else if (!cone.IsNull())
            ElSLib::ConeD1(u, v, frame, radius, second, p, du, dv);
        else if (!sphere.IsNull())
            ElSLib::SphereD1(u, v, frame, radius, p, du, dv);
        else
            ElSLib::TorusD1(u, v, frame, radius, second, p, du, dv);
    };
    struct Use {
        TopoDS_Edge edge;
        Handle(Geom2d_Curve) curve;
        double first = 0, last = 0;
    };
    // The curve of an edge on the surface at the edge's own parameters; null for
    // an edge of another kind or off the surface.
    auto curveOf = [&](const TopoDS_Edge& edge, double& f, double& l) -> Handle(Geom2d_Curve) {
        TopLoc_Location edgeWhere;
        const Handle(Geom_Curve)& curve = BRep_Tool::Curve(edge, edgeWhere, f, l);
        if (curve.IsNull() || !edgeWhere.IsIdentity())
            return nullptr;
        if (const Handle(Geom_Circle) circle = Handle(Geom_Circle)::DownCast(curve); !circle.IsNull()) {
            const gp_Circ c = circle->Circ();
            const gp_Vec fromAxis(frame.Location(), c.Location());
            const gp_Vec across = fromAxis - gp_Vec(axis) * fromAxis.Dot(gp_Vec(axis));
            if (!c.Axis().Direction().IsParallel(axis, 1e-12) || across.Magnitude() > near) {
                // Around the axis in a plane through it (a sphere's or torus's
                // meridian): at the middle of the edge on the surface, running
                // along v at v's own speed, with its ends on the surface at the
                // same angle about the axis.
                if (sphere.IsNull() && torus.IsNull())
                    return nullptr;
                const double mid = 0.5 * (f + l);
                double um = 0, vm = 0;
                const gp_Pnt pm = ElCLib::Value(mid, c);
                parameters(pm, um, vm);
                gp_Pnt p;
                gp_Vec du, dv;
                derivatives(um, vm, p, du, dv);
                const gp_Vec tangent = ElCLib::DN(mid, c, 1);
                if (p.Distance(pm) > near || du.Magnitude() < near ||
                    !c.Axis().Direction().IsParallel(gp_Dir(du), 1e-12) ||
                    std::fabs(dv.Magnitude() - c.Radius()) > near || !tangent.IsParallel(dv, 1e-12))
                    return nullptr;
                const double sense = tangent.Dot(dv) > 0 ? 1.0 : -1.0;
                // On a sphere the edge stays on one side of the poles.
                if (!sphere.IsNull() &&
                    (vm + sense * (f - mid) < -M_PI / 2 - 1e-12 ||
                     vm + sense * (f - mid) > M_PI / 2 + 1e-12 ||
                     vm + sense * (l - mid) < -M_PI / 2 - 1e-12 || vm + sense * (l - mid) > M_PI / 2 + 1e-12))
                    return nullptr;
                const Handle(Geom2d_Line) made =
                    new Geom2d_Line(gp_Pnt2d(um, vm - sense * mid), gp_Dir2d(0, sense));
                for (const double t : {f, l}) {
                    const gp_Pnt2d uv = made->Value(t);
                    if (base->Value(uv.X(), uv.Y()).Distance(ElCLib::Value(t, c)) > near)
                        return nullptr;
                }
                return Handle(Geom2d_Curve)(made);
            }
            const gp_Pnt start = ElCLib::Value(0, c);
            double u0 = 0, v = 0;
            parameters(start, u0, v);
            gp_Pnt p;
            gp_Vec du, dv;
            derivatives(u0, v, p, du, dv);
            if (p.Distance(start) > near || std::fabs(du.Magnitude() - c.Radius()) > near)
                return nullptr;
            const double sense = du.Dot(gp_Vec(c.YAxis().Direction())) > 0 ? 1.0 : -1.0;
            return new Geom2d_Line(gp_Pnt2d(u0, v), gp_Dir2d(sense, 0));
        }
        if (const Handle(Geom_Line) line = Handle(Geom_Line)::DownCast(curve); !line.IsNull()) {
            // Through a point of the surface along its line there (of unit length).
            const gp_Lin g = line->Lin();
            double u = 0, v0 = 0;
            parameters(g.Location(), u, v0);
            gp_Pnt p;
            gp_Vec du, dv;
            derivatives(u, v0, p, du, dv);
            if (p.Distance(g.Location()) > near || dv.Magnitude() < 0.5 ||
                !g.Direction().IsParallel(gp_Dir(dv), 1e-12))
                return nullptr;
            return new Geom2d_Line(gp_Pnt2d(u, v0), gp_Dir2d(0, g.Direction().Dot(dv) > 0 ? 1.0 : -1.0));
        }
        return nullptr;
    };
    // The uses of a loop's edges in the order of travel, found edge by edge (the
    // wire need not hold them in that order), each curve a whole number of turns
    // along so that it starts where the one before ends; false when no edge
    // follows on or the last does not come round to the first.
    constexpr size_t kMostEdges = 64;
    auto chain = [&](const std::vector<TopoDS_Edge>& edges, std::vector<Use>& loop) {
        loop.clear();
        if (edges.empty() || edges.size() > kMostEdges)
            return false;
        std::vector<Use> uses(edges.size());
        for (size_t i = 0; i < edges.size(); ++i) {
            uses[i].edge = edges[i];
            uses[i].curve = curveOf(edges[i], uses[i].first, uses[i].last);
            if (uses[i].curve.IsNull())
                return false;
        }
        loop.reserve(uses.size());
        auto startOf = [](const Use& u) {
            return u.curve->Value(u.edge.Orientation() == TopAbs_REVERSED ? u.last : u.first);
        };
        auto endOf = [](const Use& u) {
            return u.curve->Value(u.edge.Orientation() == TopAbs_REVERSED ? u.first : u.last);
        };
        std::vector<char> taken(uses.size(), 0);
        taken[0] = 1;
        loop.push_back(std::move(uses[0]));
        while (loop.size() < uses.size()) {
            const gp_Pnt2d end = endOf(loop.back());
            size_t next = uses.size();
            gp_Vec2d shift;
            for (size_t j = 0; j < uses.size(); ++j) {
                // Never straight back along the edge just run (the seam, whose
                // other use starts at the same point as the edge after it).
                if (taken[j] || uses[j].edge.IsSame(loop.back().edge))
                    continue;
                const gp_Pnt2d start = startOf(uses[j]);
                const gp_Vec2d turns(std::round((end.X() - start.X()) / kTurn) * kTurn,
                                     turnsInV ? std::round((end.Y() - start.Y()) / kTurn) * kTurn : 0.0);
                if (start.Translated(turns).Distance(end) > near)
                    continue;
                if (next != uses.size())
                    return false;  // two edges follow on: which one is not known
                next = j;
                shift = turns;
            }
            if (next == uses.size())
                return false;
            if (shift.Magnitude() > 0)
                uses[next].curve->Translate(shift);
            taken[next] = 1;
            loop.push_back(std::move(uses[next]));
        }
        return endOf(loop.back()).Distance(startOf(loop.front())) <= near;
    };
    std::vector<std::vector<Use>> loops;
    const TopoDS_Face forward = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
    for (TopoDS_Iterator w(forward); w.More(); w.Next()) {
        if (w.Value().ShapeType() != TopAbs_WIRE)
            return false;
        std::vector<TopoDS_Edge> edges;
        for (TopoDS_Iterator e(w.Value()); e.More(); e.Next())
            edges.push_back(TopoDS::Edge(e.Value()));
        std::vector<Use> loop;
        if (!loops.empty() || !chain(edges, loop))
            return false;
        loops.push_back(std::move(loop));
    }
    if (loops.empty())
        return false;
    // An edge used twice goes in with both its curves, the one of its forward use first.
    std::vector<const Use*> made;
    for (const std::vector<Use>& loop : loops)
        for (const Use& use : loop)
            made.push_back(&use);
    for (size_t i = 0; i < made.size(); ++i) {
        const Use& use = *made[i];
        const Use* twin = nullptr;
        for (size_t j = 0; j < made.size(); ++j)
            if (j != i && made[j]->edge.IsSame(use.edge))
                twin = made[j];
        if (twin == nullptr) {
            builder.UpdateEdge(use.edge, use.curve, face, kEdgeTolerance);
        } else if (use.edge.Orientation() == TopAbs_FORWARD && twin->edge.Orientation() == TopAbs_REVERSED) {
            builder.UpdateEdge(use.edge, use.curve, twin->curve, face, kEdgeTolerance);
        } else if (use.edge.Orientation() == twin->edge.Orientation()) {
            return false;
        }
    }
    return true;
}

// The curve of an edge on a plane it lies in: a line, circle or ellipse is the
// same curve in the plane's coordinates, at the same parameters (true). An edge
// of another kind, out of the plane or placed is projected by OpenCASCADE
// (false: the face is then checked as a whole).
bool planeCurve(const TopoDS_Edge& edge, const TopoDS_Face& face, const Geom_Plane& plane,
                BRep_Builder& builder) {
    const gp_Ax3 frame = plane.Position();
    const gp_Dir normal = frame.Direction();
    auto at = [&](const gp_Pnt& p) {
        const gp_Vec d(frame.Location(), p);
        return gp_Pnt2d(d.Dot(gp_Vec(frame.XDirection())), d.Dot(gp_Vec(frame.YDirection())));
    };
    auto along = [&](const gp_Dir& d) { return gp_XY(d.Dot(frame.XDirection()), d.Dot(frame.YDirection())); };
    TopLoc_Location where;
    double first = 0, last = 0;
    const Handle(Geom_Curve)& curve = BRep_Tool::Curve(edge, where, first, last);
    Handle(Geom2d_Curve) made;
    constexpr double kFlat = 1e-12;
    if (!curve.IsNull() && where.IsIdentity()) {
        auto inPlane = [&](const gp_Pnt& p) {
            return std::fabs(gp_Vec(frame.Location(), p).Dot(gp_Vec(normal))) <= kEdgeTolerance * 1e-2;
        };
        if (const Handle(Geom_Line) line = Handle(Geom_Line)::DownCast(curve); !line.IsNull()) {
            const gp_Lin g = line->Lin();
            if (std::fabs(g.Direction().Dot(normal)) <= kFlat && inPlane(g.Location()))
                made = new Geom2d_Line(at(g.Location()), gp_Dir2d(along(g.Direction())));
        } else if (const Handle(Geom_Conic) conic = Handle(Geom_Conic)::DownCast(curve);
                   !conic.IsNull() && conic->Axis().Direction().IsParallel(normal, kFlat) &&
                   inPlane(conic->Location())) {
            const gp_Ax22d axes(at(conic->Location()), gp_Dir2d(along(conic->XAxis().Direction())),
                                gp_Dir2d(along(conic->YAxis().Direction())));
            if (const Handle(Geom_Circle) circle = Handle(Geom_Circle)::DownCast(conic); !circle.IsNull())
                made = new Geom2d_Circle(axes, circle->Radius());
            else if (const Handle(Geom_Ellipse) ellipse = Handle(Geom_Ellipse)::DownCast(conic);
                     !ellipse.IsNull())
                made = new Geom2d_Ellipse(axes, ellipse->MajorRadius(), ellipse->MinorRadius());
        }
    }
    if (made.IsNull()) {
        BRepLib::BuildPCurveForEdgeOnPlane(edge, face);
        return false;
    }
    builder.UpdateEdge(edge, made, face, BRep_Tool::Tolerance(edge));
    return true;
}

// A loop closed in space: at each of its vertices as many of its edges end as
// start, and its edges all meet, one after another, in one ring.
bool closedInSpace(const TopoDS_Wire& wire) {
    std::vector<std::pair<const TopoDS_TShape*, int>> ends;  // vertex, +1 start, -1 end
    std::vector<std::pair<const TopoDS_TShape*, const TopoDS_TShape*>> links;
    for (TopoDS_Iterator e(wire); e.More(); e.Next()) {
        if (e.Value().ShapeType() != TopAbs_EDGE)
            return false;
        const TopoDS_TShape* from = nullptr;
        const TopoDS_TShape* to = nullptr;
        for (TopoDS_Iterator v(e.Value()); v.More(); v.Next()) {
            // The iterator turns the vertex with its edge: forward where the edge,
            // as the loop runs it, starts.
            const TopAbs_Orientation o = v.Value().Orientation();
            if (o == TopAbs_FORWARD)
                from = v.Value().TShape().get();
            else if (o == TopAbs_REVERSED)
                to = v.Value().TShape().get();
        }
        if (from == nullptr || to == nullptr)
            return false;
        ends.push_back({from, 1});
        ends.push_back({to, -1});
        links.push_back({from, to});
    }
    if (ends.empty())
        return false;
    std::sort(ends.begin(), ends.end());
    for (size_t i = 0; i < ends.size();) {
        int sum = 0;
        size_t j = i;
        for (; j < ends.size() && ends[j].first == ends[i].first; ++j)
            sum += ends[j].second;
        if (sum != 0) {
            return false;
        }
        i = j;
    }
    // One ring: every vertex reached from the first edge's.
    std::unordered_set<const TopoDS_TShape*> reached{links.front().first};
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [a, b] : links) {
            const bool hasA = reached.count(a) != 0, hasB = reached.count(b) != 0;
            if (hasA != hasB) {
                reached.insert(hasA ? b : a);
                grew = true;
            }
        }
    }
    for (const auto& link : links)
        if (reached.count(link.first) == 0)
            return false;
    return true;
}

// A shell whose faces agree: an edge bounds at most two of its faces, once each
// way (an edge that one face uses both ways, its seam, bounds that face alone),
// the faces hang together by their edges, and a shell that bounds a solid has
// every edge bounding two faces or a face's seam.
bool shellAgrees(const TopoDS_Shape& shell, bool bounding) {
    struct Use {
        int face;
        TopAbs_Orientation sense;
    };
    std::unordered_map<const TopoDS_TShape*, std::vector<Use>> uses;
    int faces = 0;
    for (TopExp_Explorer f(shell, TopAbs_FACE); f.More(); f.Next(), ++faces)
        for (TopExp_Explorer e(f.Current(), TopAbs_EDGE); e.More(); e.Next())
            if (!BRep_Tool::Degenerated(TopoDS::Edge(e.Current())))
                uses[e.Current().TShape().get()].push_back({faces, e.Current().Orientation()});
    if (faces == 0)
        return false;
    std::vector<int> parent(static_cast<size_t>(faces));
    for (int i = 0; i < faces; ++i)
        parent[static_cast<size_t>(i)] = i;
    auto root = [&](int i) {
        while (parent[static_cast<size_t>(i)] != i)
            i = parent[static_cast<size_t>(i)] = parent[static_cast<size_t>(parent[static_cast<size_t>(i)])];
        return i;
    };
    for (const auto& [edge, list] : uses) {
        if (list.size() > 2)
            return false;
        if (list.size() == 1) {
            if (bounding || (list[0].sense != TopAbs_FORWARD && list[0].sense != TopAbs_REVERSED))
                return false;
            continue;
        }
        if (list[0].sense == list[1].sense ||
            (list[0].sense != TopAbs_FORWARD && list[0].sense != TopAbs_REVERSED) ||
            (list[1].sense != TopAbs_FORWARD && list[1].sense != TopAbs_REVERSED))
            return false;
        parent[static_cast<size_t>(root(list[0].face))] = root(list[1].face);
    }
    for (int i = 1; i < faces; ++i)
        if (root(i) != root(0))
            return false;
    return true;
}

// The faces whose curves were made straight from their edges, by their shared
// part (which a face keeps when no neighbour of it was replaced).
using ExactFaces = std::unordered_set<const TopoDS_TShape*>;

// The check of a body whose curves on planes, and on cylinders and cones of
// circles and lines, were made straight from the edges. Those curves are exact by
// how they were made (a plane maps its edges without distortion; on the cylinder
// or cone each curve was placed on the surface and each loop closed on it), so
// such a face
// has its loops checked closed in space and its edges on their own, and its
// loops taken as the modeller nested them. Every other face is checked as the
// whole-body check would, within its own context. Shells that bound solids must
// be closed, and every shell's faces agree in orientation where they meet. Each
// edge is checked once, however many faces it bounds.
bool validAsMade(const TopoDS_Shape& shape, const ExactFaces& exact, bool pairwise) {
    std::unordered_set<const TopoDS_TShape*> edgesSeen;
    for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
        const TopoDS_Face& face = TopoDS::Face(f.Current());
        const bool made = exact.count(face.TShape().get()) != 0;
        if (!made && pairwise) {
            if (!BRepCheck_Analyzer(face).IsValid())
                return false;
            continue;
        }
        // The loops of one face against each other, which a face made from its
        // edges otherwise takes as the modeller nested them.
        if (made && !holesApart(face) && !BRepCheck_Analyzer(face).IsValid())
            return false;
        for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next()) {
            if (made) {
                if (!closedInSpace(TopoDS::Wire(w.Current())))
                    return false;
                continue;
            }
            BRepCheck_Wire wire(TopoDS::Wire(w.Current()));
            if (wire.Closed() != BRepCheck_NoError || wire.Closed2d(face) != BRepCheck_NoError)
                return false;
        }
        for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
            const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
            const bool first = edgesSeen.insert(edge.TShape().get()).second;
            if (!first && made)
                continue;
            BRepCheck_Edge check(edge);
            if (first && !noFaults(check.Status()))
                return false;
            if (made)
                continue;
            check.InContext(face);
            if (!noFaults(check.StatusOnShape(face)))
                return false;
        }
    }
    if (!pairwise)
        return true;
    std::unordered_set<const TopoDS_TShape*> inSolids;
    for (TopExp_Explorer s(shape, TopAbs_SOLID); s.More(); s.Next())
        for (TopoDS_Iterator shell(s.Current()); shell.More(); shell.Next())
            inSolids.insert(shell.Value().TShape().get());
    for (TopExp_Explorer s(shape, TopAbs_SHELL); s.More(); s.Next())
        if (!shellAgrees(s.Current(), inSolids.count(s.Current().TShape().get()) != 0))
            return false;
    return true;
}

// A box holding the solid: its edges (lines by their ends, circles whole), and
// its faces on other surfaces than planes, cylinders and cones. A face on those
// lies within its edges' box: each of its points is on a line of the surface
// that leaves the face through its boundary on both sides.
Bnd_Box reachOf(const TopoDS_Solid& solid) {
    Bnd_Box box;
    for (TopExp_Explorer f(solid, TopAbs_FACE); f.More(); f.Next()) {
        const TopoDS_Face& face = TopoDS::Face(f.Current());
        const Handle(Geom_Surface)& surface = BRep_Tool::Surface(face);
        if (surface.IsNull())
            return Bnd_Box();
        if (!surface->IsKind(STANDARD_TYPE(Geom_Plane)) &&
            !surface->IsKind(STANDARD_TYPE(Geom_CylindricalSurface)) &&
            !surface->IsKind(STANDARD_TYPE(Geom_ConicalSurface)))
            BRepBndLib::Add(face, box, false);
    }
    for (TopExp_Explorer e(solid, TopAbs_EDGE); e.More(); e.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
        TopLoc_Location where;
        double first = 0, last = 0;
        const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, where, first, last);
        if (curve.IsNull()) {
            if (!BRep_Tool::Degenerated(edge))
                BRepBndLib::Add(edge, box, false);
            continue;
        }
        const double tolerance = BRep_Tool::Tolerance(edge);
        if (curve->IsKind(STANDARD_TYPE(Geom_Line))) {
            box.Add(curve->Value(first).Transformed(where.Transformation()));
            box.Add(curve->Value(last).Transformed(where.Transformation()));
        } else if (curve->IsKind(STANDARD_TYPE(Geom_Circle))) {
            const gp_Circ circle =
                static_cast<const Geom_Circle&>(*curve).Circ().Transformed(where.Transformation());
            const gp_XYZ c = circle.Location().XYZ(), n = circle.Axis().Direction().XYZ();
            const double r = circle.Radius();
            gp_XYZ half;
            for (int k = 1; k <= 3; ++k)
                half.SetCoord(k, r * std::sqrt(std::max(0.0, 1 - n.Coord(k) * n.Coord(k))));
            box.Add(gp_Pnt(c - half));
            box.Add(gp_Pnt(c + half));
        } else {
            BRepBndLib::Add(edge, box, false);
        }
        box.Enlarge(tolerance);
    }
    return box;
}

// Where a closed solid's matter lies, told from a plane face on its box: all of
// the solid lies on one side of that face's plane, so its matter does, and the
// face's normal points away from the matter where the solid faces outward. 1 for
// a solid facing outward, -1 for one inside out, 0 where no plane face lies on
// the box (which a test from a point far off then tells).
int matterSide(const TopoDS_Solid& solid) {
    Bnd_Box box = reachOf(solid);
    if (box.IsVoid())
        return 0;
    double lo[3], hi[3];
    box.Get(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
    const double size = std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});
    const double slack = box.GetGap() + 1e-9 * size + Precision::Confusion();
    if (!(size > 1000 * slack))
        return 0;
    for (TopExp_Explorer f(solid, TopAbs_FACE); f.More(); f.Next()) {
        const TopoDS_Face& face = TopoDS::Face(f.Current());
        TopLoc_Location where;
        const Handle(Geom_Surface)& surface = BRep_Tool::Surface(face, where);
        if (surface.IsNull() || !surface->IsKind(STANDARD_TYPE(Geom_Plane)))
            continue;
        const gp_Pln plane =
            static_cast<const Geom_Plane&>(*surface).Pln().Transformed(where.Transformation());
        gp_Dir normal = plane.Axis().Direction();
        if (face.Orientation() == TopAbs_REVERSED)
            normal.Reverse();
        for (int k = 0; k < 3; ++k) {
            const double along = normal.Coord(k + 1);
            if (std::abs(along) < 1 - 1e-12)
                continue;
            const double at = plane.Location().Coord(k + 1);
            if (at >= hi[k] - slack)
                return along > 0 ? 1 : -1;
            if (at <= lo[k] + slack)
                return along < 0 ? 1 : -1;
        }
    }
    return 0;
}

// The shape's closed solids with their matter inside, whatever the senses of
// their faces said: an inside-out solid has its shells turned (its voids with
// them), the solid itself kept forward.
void orientSolids(TopoDS_Shape& shape) {
    BRep_Builder builder;
    auto outward = [&](const TopoDS_Solid& solid) -> TopoDS_Shape {
        const int side = matterSide(solid);
        if (side > 0)
            return solid;
        TopoDS_Solid turned = solid;
        if (side < 0)
            turned.Reverse();
        else if (!BRepLib::OrientClosedSolid(turned) || turned.Orientation() == solid.Orientation())
            return solid;
        TopoDS_Solid made;
        builder.MakeSolid(made);
        for (TopoDS_Iterator shell(turned); shell.More(); shell.Next())
            builder.Add(made, shell.Value());
        made.Orientation(solid.Orientation());
        return made;
    };
    if (shape.ShapeType() == TopAbs_SOLID) {
        shape = outward(TopoDS::Solid(shape));
        return;
    }
    if (shape.ShapeType() != TopAbs_COMPOUND)
        return;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (TopoDS_Iterator part(shape); part.More(); part.Next())
        builder.Add(compound, part.Value().ShapeType() == TopAbs_SOLID ? outward(TopoDS::Solid(part.Value()))
                                                                       : part.Value());
    shape = compound;
}

// The shape with the curves of its edges on its faces made, its loops closed
// where a seam or pole needs it, and checked. `direct`: the curves on cylinders
// and cones of circles and lines are made straight from the edges
// (revolvedCurves), the
// other curved faces go through the fixer, and the check takes the curves made
// straight as exact (validAsMade); otherwise every curved face goes through the
// fixer and the whole body is checked.
Outcome fixAndCheck(TopoDS_Shape& shape, int bodyNumber, bool direct) {
    const bool pairwise = mostLoops(shape) <= kPairwiseLoops;
    BRep_Builder builder;
    ExactFaces exact;
    if (shape.ShapeType() != TopAbs_VERTEX && shape.ShapeType() != TopAbs_WIRE) {
        // The curves on planes are made straight from the edges; the other faces go
        // through the face fixer, one by one with one record of what it replaced, so
        // that neighbouring faces keep sharing their edges.
        Handle(ShapeBuild_ReShape) context;
        for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
            const TopoDS_Face& face = TopoDS::Face(f.Current());
            if (BRep_Tool::Surface(face)->IsKind(STANDARD_TYPE(Geom_Plane)) &&
                face.Closed() == Standard_False && TopoDS_Iterator(face).More()) {
                const auto& plane = static_cast<const Geom_Plane&>(*BRep_Tool::Surface(face));
                bool straight = true;
                for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next())
                    straight = planeCurve(TopoDS::Edge(e.Current()), face, plane, builder) && straight;
                if (straight)
                    exact.insert(face.TShape().get());
                continue;
            }
            if (direct && revolvedCurves(face, builder)) {
                exact.insert(face.TShape().get());
                continue;
            }
            if (context.IsNull())
                context = new ShapeBuild_ReShape();
            ShapeFix_Face fix;
            fix.SetContext(context);
            fix.Init(face);
            fix.SetPrecision(kEdgeTolerance);
            if (!pairwise) {
                fix.FixIntersectingWiresMode() = 0;
                fix.FixOrientationMode() = 0;
            }
            fix.Perform();
        }
        // With no face through the fixer nothing was replaced.
        if (!context.IsNull())
            shape = context->Apply(shape);
    }
    bool valid = false;
    if (direct)
        valid = validAsMade(shape, exact, pairwise);
    else
        valid = pairwise ? BRepCheck_Analyzer(shape).IsValid() : validByParts(shape);
    if (!valid)
        return Outcome::failure(Code::badData,
                                "SAT: body " + std::to_string(bodyNumber) + " does not make a valid body");
    orientSolids(shape);
    return Outcome::success();
}

// The header: version, counts, the three strings, units and resolutions.
struct Header {
    int version = 0;
    long long records = 0;
    double units = 25.4;
};

Header readHeader(Scanner& s, size_t size) {
    Header h;
    auto integer = [&](const char* what) {
        const std::string_view w = s.word();
        long long v = 0;
        const auto r = std::from_chars(w.data(), w.data() + w.size(), v);
        if (w.empty() || r.ec != std::errc() || r.ptr != w.data() + w.size())
            throw Refused{Code::badData, std::string("SAT: the header's ") + what + " is missing or damaged"};
        return v;
    };
    const long long version = integer("version");
    if (version < 100 || version > 9999)
        throw Refused{Code::badData,
                      "SAT: the header's version " + std::to_string(version) + " is not a SAT version"};
    h.version = static_cast<int>(version);
    h.records = integer("entity count");
    if (h.records < 0 || static_cast<unsigned long long>(h.records) > size / 2)
        throw Refused{Code::badData, "SAT: the header's entity count " + std::to_string(h.records) +
                                         " is more than the text can hold"};
    integer("body count");
    integer("history flag");
    s.string("product");
    s.string("kernel version");
    s.string("date");
    double values[3] = {};
    for (double& v : values) {
        if (!parseDouble(s.word(), v) || !std::isfinite(v))
            throw Refused{Code::badData, "SAT: the header's units or resolutions are missing or damaged"};
    }
    if (!(values[0] > 0) || values[0] > 1e12)
        throw Refused{Code::badData, "SAT: the header's units are not a positive number"};
    h.units = values[0];
    return h;
}

}  // namespace

Outcome readSat(const char* text, size_t size, std::vector<BodyPtr>& bodies, double& units,
                std::vector<std::string>& diagnostics, size_t* consumed) {
    if (text == nullptr || size == 0)
        return Outcome::failure(Code::badData, "SAT: the text is empty");
    std::vector<BodyPtr> made;
    std::vector<std::string> notes;
    Header header;
    size_t used = 0;
    try {
        Scanner scanner(text, size);
        header = readHeader(scanner, size);
        std::vector<Record> records;
        if (header.records > 0)
            records.reserve(static_cast<size_t>(header.records));
        // The tokens of all records in one list, each record's fields a run of it
        // (pointed at once the list has stopped growing).
        std::vector<Token> tokens;
        tokens.reserve(size / 16);
        Record r;
        while (!scanner.atEnd() && scanner.record(records.size(), r, tokens))
            records.push_back(r);
        for (Record& record : records)
            record.fields = tokens.data() + record.first;
        used = scanner.offset();
        if (header.records > 0 && static_cast<long long>(records.size()) < header.records)
            throw Refused{Code::badData, "SAT: the text is cut short: " + std::to_string(records.size()) +
                                             " of " + std::to_string(header.records) + " records"};
        for (size_t i = 0; i < records.size(); ++i) {
            if (!knownType(records[i].type))
                throw Refused{Code::badData, "SAT: " + recordName(i, records[i].type) +
                                                 " is of a type this program does not know"};
            if (records[i].type.find("attrib") != std::string_view::npos || records[i].type == "pcurve")
                notes.push_back("SAT: " + recordName(i, records[i].type) + " stepped over");
        }
        Builder builder(records, header.version);
        int number = 0;
        std::string failure;
        for (size_t i = 0; i < records.size(); ++i) {
            if (records[i].type != "body")
                continue;
            ++number;
            const Outcome built = guarded("SAT read", [&] {
                TopoDS_Shape shape;
                try {
                    shape = builder.body(i, number);
                } catch (const Refused& refused) {
                    return Outcome::failure(refused.code, refused.message);
                }
                Outcome checked = fixAndCheck(shape, number, true);
                if (!checked.ok()) {
                    // The body again with every curved face through the fixer, in
                    // case a curve made straight was what the check refused.
                    Builder again(records, header.version);
                    try {
                        shape = again.body(i, number);
                    } catch (const Refused& refused) {
                        return Outcome::failure(refused.code, refused.message);
                    }
                    checked = fixAndCheck(shape, number, false);
                }
                if (checked.ok())
                    made.push_back(makeBody(shape));
                return checked;
            });
            if (!built.ok())
                return built;
        }
        if (made.empty())
            throw Refused{Code::badData, "SAT: the text holds no body"};
    } catch (const Refused& refused) {
        return Outcome::failure(refused.code, refused.message);
    }
    bodies.insert(bodies.end(), made.begin(), made.end());
    units = header.units;
    diagnostics.insert(diagnostics.end(), notes.begin(), notes.end());
    if (consumed != nullptr)
        *consumed = used;
    return Outcome::success();
}

}  // namespace tvk
