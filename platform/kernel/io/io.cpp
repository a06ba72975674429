// Writing and reading the native kernel block.
#include "platform/kernel/io/io.h"

#include <BRep_CurveRepresentation.hxx>
#include <BRep_GCurve.hxx>
#include <BRep_ListIteratorOfListOfCurveRepresentation.hxx>
#include <BRep_TEdge.hxx>
#include <BRep_Tool.hxx>
#include <BinTools.hxx>
#include <BinTools_FormatVersion.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Surface.hxx>
#include <Precision.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <istream>
#include <ostream>
#include <streambuf>
#include <string>

#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/io/io_shapecheck.h"

namespace tvk {
namespace {

constexpr char kTag[4] = {'T', 'V', 'K', 'B'};
constexpr uint8_t kHasColor = 1;

// The checksum of blocks of versions 1 and 2: FNV-1a, one byte at a time.
uint64_t byteChecksum(const uint8_t* p, size_t n) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

// The checksum of version 3 blocks: four independent multiply-and-rotate lanes over
// 32-byte stripes (little-endian 64-bit words), then the remaining words and bytes
// and a final mix. The byte checksum is a chain of one multiplication per byte; the
// lanes take a word each, so a block is checked many times faster, and a changed,
// lost or moved byte changes the sum as surely.
constexpr uint64_t kMix1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t kMix2 = 0xC2B2AE3D27D4EB4Full;
constexpr uint64_t kMix3 = 0x165667B19E3779F9ull;
constexpr uint64_t kMix4 = 0x85EBCA77C2B2AE63ull;

uint64_t word(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::big)
        v = __builtin_bswap64(v);
    return v;
}

uint64_t lane(uint64_t acc, uint64_t v) {
    return std::rotl(acc + v * kMix2, 31) * kMix1;
}

uint64_t wordChecksum(const uint8_t* p, size_t n) {
    const uint8_t* const end = p + n;
    uint64_t h;
    if (n >= 32) {
        uint64_t a[4] = {kMix1 + kMix2, kMix2, 0, 0 - kMix1};
        for (; end - p >= 32; p += 32)
            for (int k = 0; k < 4; ++k)
                a[k] = lane(a[k], word(p + 8 * k));
        h = std::rotl(a[0], 1) + std::rotl(a[1], 7) + std::rotl(a[2], 12) + std::rotl(a[3], 18);
        for (const uint64_t v : a)
            h = (h ^ lane(0, v)) * kMix1 + kMix4;
    } else {
        h = kMix3;
    }
    h += static_cast<uint64_t>(n);
    for (; end - p >= 8; p += 8)
        h = std::rotl(h ^ lane(0, word(p)), 27) * kMix1 + kMix4;
    for (; p < end; ++p)
        h = std::rotl(h ^ (*p * kMix3), 11) * kMix1;
    h ^= h >> 33;
    h *= kMix2;
    h ^= h >> 29;
    h *= kMix3;
    h ^= h >> 32;
    return h;
}

uint64_t checksum(uint16_t version, const uint8_t* p, size_t n) {
    return version >= 3 ? wordChecksum(p, n) : byteChecksum(p, n);
}

class Writer {
  public:
    explicit Writer(std::vector<uint8_t>& out) : out_(out) {}
    void u8(uint8_t v) { out_.push_back(v); }
    void u16(uint16_t v) { be(v, 2); }
    void u32(uint32_t v) { be(v, 4); }
    void u64(uint64_t v) { be(v, 8); }
    void i32(int32_t v) { be(static_cast<uint32_t>(v), 4); }
    void f64(double v) { u64(std::bit_cast<uint64_t>(v)); }
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        out_.insert(out_.end(), b, b + n);
    }

  private:
    void be(uint64_t v, int n) {
        for (int i = n - 1; i >= 0; --i)
            out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    std::vector<uint8_t>& out_;
};

// Reads from a bounded range; every read checks what is left first.
class Reader {
  public:
    Reader(const uint8_t* p, size_t n) : p_(p), end_(p + n) {}
    size_t left() const { return static_cast<size_t>(end_ - p_); }
    bool u8(uint8_t& v) { return be(v, 1); }
    bool u16(uint16_t& v) { return be(v, 2); }
    bool u32(uint32_t& v) { return be(v, 4); }
    bool u64(uint64_t& v) { return be(v, 8); }
    bool i32(int32_t& v) {
        uint32_t u;
        if (!be(u, 4))
            return false;
        v = static_cast<int32_t>(u);
        return true;
    }
    bool f64(double& v) {
        uint64_t u;
        if (!be(u, 8))
            return false;
        v = std::bit_cast<double>(u);
        return true;
    }
    const uint8_t* take(size_t n) {
        if (n > left())
            return nullptr;
        const uint8_t* at = p_;
        p_ += n;
        return at;
    }
    // A count of items of `itemSize` bytes each, refused when the rest cannot hold them.
    bool count(uint32_t& n, size_t itemSize) {
        return u32(n) && static_cast<uint64_t>(n) * itemSize <= left();
    }

  private:
    template <class T>
    bool be(T& v, int n) {
        if (left() < static_cast<size_t>(n))
            return false;
        uint64_t acc = 0;
        for (int i = 0; i < n; ++i)
            acc = (acc << 8) | p_[i];
        p_ += n;
        v = static_cast<T>(acc);
        return true;
    }
    const uint8_t* p_;
    const uint8_t* end_;
};

void writeAttrs(Writer& w, const EntityAttrs& a) {
    w.u8(a.color ? kHasColor : 0);
    if (a.color) {
        w.f64(a.color->r);
        w.f64(a.color->g);
        w.f64(a.color->b);
    }
    w.u32(a.flags);
}

// A colour component that is not a number (NaN or infinite) has no meaning as a colour
// and would travel on into display and export code: neither written nor accepted.
bool finiteColor(const EntityAttrs& a) {
    return !a.color || (std::isfinite(a.color->r) && std::isfinite(a.color->g) && std::isfinite(a.color->b));
}

bool finiteColors(const Attributes& a) {
    if (!finiteColor(a.body))
        return false;
    for (const EntityAttrs& f : a.faces) {
        if (!finiteColor(f))
            return false;
    }
    for (const EntityAttrs& e : a.edges) {
        if (!finiteColor(e))
            return false;
    }
    return true;
}

bool readAttrs(Reader& r, EntityAttrs& a) {
    uint8_t bits;
    if (!r.u8(bits) || (bits & ~kHasColor) != 0)
        return false;
    if (bits & kHasColor) {
        Color c;
        if (!r.f64(c.r) || !r.f64(c.g) || !r.f64(c.b))
            return false;
        if (!std::isfinite(c.r) || !std::isfinite(c.g) || !std::isfinite(c.b))
            return false;
        a.color = c;
    }
    return r.u32(a.flags);
}

void writeAttrList(Writer& w, const std::vector<EntityAttrs>& list) {
    w.u32(static_cast<uint32_t>(list.size()));
    for (const EntityAttrs& a : list)
        writeAttrs(w, a);
}

bool readAttrList(Reader& r, std::vector<EntityAttrs>& list, size_t expected) {
    uint32_t n;
    // An attribute takes at least 5 bytes; the list is empty or one per face (edge).
    if (!r.count(n, 5) || (n != 0 && n != expected))
        return false;
    list.resize(n);
    for (EntityAttrs& a : list) {
        if (!readAttrs(r, a))
            return false;
    }
    return true;
}

void writeIds(Writer& w, const std::vector<Id>& ids) {
    w.u32(static_cast<uint32_t>(ids.size()));
    for (Id id : ids)
        w.i32(id);
}

bool readIds(Reader& r, std::vector<Id>& ids, size_t expected) {
    uint32_t n;
    if (!r.count(n, 4) || n != expected)
        return false;
    ids.resize(n);
    for (Id& id : ids) {
        if (!r.i32(id))
            return false;
    }
    return true;
}

// The parameter domain a face's surface allows, by direction: at most one period
// on a periodic surface, the surface's own bounds on a bounded one (with a slack
// for the tolerances they are drawn with), anything on an unbounded one.
struct SurfaceDomain {
    bool periodic[2] = {false, false};
    double period[2] = {0, 0};
    bool bounded[2] = {false, false};
    double low[2] = {0, 0};
    double high[2] = {0, 0};

    explicit SurfaceDomain(const Geom_Surface& s) {
        s.Bounds(low[0], high[0], low[1], high[1]);
        periodic[0] = s.IsUPeriodic();
        periodic[1] = s.IsVPeriodic();
        period[0] = periodic[0] ? s.UPeriod() : 0.0;
        period[1] = periodic[1] ? s.VPeriod() : 0.0;
        for (int d = 0; d < 2; ++d)
            bounded[d] = !Precision::IsInfinite(low[d]) && !Precision::IsInfinite(high[d]);
    }
    bool Unlimited() const { return !periodic[0] && !periodic[1] && !bounded[0] && !bounded[1]; }
    bool Holds(int d, double lo, double hi) const {
        if (periodic[d])
            return hi - lo <= period[d] * (1 + 1e-6) + 1e-3;
        if (!bounded[d])
            return true;
        const double slack = 1e-3 * (high[d] - low[d]) + 1e-7;
        return lo >= low[d] - slack && hi <= high[d] + slack;
    }
};

// An edge on its own, as OpenCASCADE's edge check (BRepCheck_Edge) finds it at
// construction: a same-parameter flag needs the same range; an edge that is not
// degenerated has a 3D curve representation, and no edge more than one; a
// degenerated edge has no 3D curve; the curve the edge is measured along (its 3D
// curve, else, when it is not degenerated, its first curve on a surface) has a
// range that is not empty. The check object itself also copies each 3D curve
// into place for the checks against faces that are not made here; that copy of
// every B-spline cost more than reading the shape, so the same questions are
// asked of the edge's representations directly.
std::string edgeFault(const TopoDS_Edge& edge) {
    const Handle(BRep_TEdge) data = Handle(BRep_TEdge)::DownCast(edge.TShape());
    if (data.IsNull())
        return "an edge holds no edge data";
    const bool degenerated = data->Degenerated();
    if (data->SameParameter() && !data->SameRange())
        return "an edge is same-parameter without the same range";
    Handle(BRep_CurveRepresentation) measured;
    int curves3d = 0;
    for (BRep_ListIteratorOfListOfCurveRepresentation it(data->Curves()); it.More(); it.Next()) {
        const Handle(BRep_CurveRepresentation)& r = it.Value();
        if (!r->IsCurve3D())
            continue;
        ++curves3d;
        if (measured.IsNull() && !r->Curve3D().IsNull())
            measured = r;
    }
    if (curves3d == 0 && !degenerated)
        return "an edge has no 3D curve";
    if (curves3d > 1)
        return "an edge has more than one 3D curve";
    if (!measured.IsNull() && degenerated)
        return "a degenerated edge has a 3D curve";
    if (measured.IsNull() && !degenerated) {
        for (BRep_ListIteratorOfListOfCurveRepresentation it(data->Curves()); it.More(); it.Next()) {
            if (it.Value()->IsCurveOnSurface()) {
                measured = it.Value();
                break;
            }
        }
    }
    if (const Handle(BRep_GCurve) curve = Handle(BRep_GCurve)::DownCast(measured); !curve.IsNull()) {
        double first = 0, last = 0;
        curve->Range(first, last);
        if (!(last > first))
            return "an edge's range is empty";
    }
    return {};
}

// Every distinct edge and face checked on its own (an edge's flags, curves and
// range, edgeFault; a face's surface, as OpenCASCADE's face check asks it at
// construction), and every face's parameter domain: what the bounding box and the
// mass integrations walk. 2D curves far outside a periodic surface's first period
// pass every check of an edge on its own, yet make those walks go on without end.
// The domain is sampled at the ends of each edge's 2D curve, which finds such
// faults (they are off by orders of magnitude) at a fraction of the cost of exact
// bounds. Edges in a face hang in its wires (a face holds wires, and internal
// vertices). Faces and edges are told apart by their shared data (what the checks
// read), gathered on a stack of the shape's own and sorted, so that a shape of many
// small bodies costs no map per body.
// What is found first is named. The other checks cost more than reading the
// shape (a vertex against every curve through it, wires against each other
// within a face, a shell's closure) and are the validity query's to make.
std::string firstFault(const TopoDS_Shape& shape) {
    std::vector<TopoDS_Face> faces;
    std::vector<TopoDS_Edge> edges;
    std::vector<TopoDS_Shape> stack{shape};
    while (!stack.empty()) {
        const TopoDS_Shape s = std::move(stack.back());
        stack.pop_back();
        if (s.IsNull())
            continue;
        switch (s.ShapeType()) {
            case TopAbs_FACE:
                faces.push_back(TopoDS::Face(s));
                break;
            case TopAbs_EDGE:
                edges.push_back(TopoDS::Edge(s));  // an edge on no face (a wire, a loose edge)
                break;
            case TopAbs_VERTEX:
                break;
            default:
                for (TopoDS_Iterator it(s); it.More(); it.Next())
                    stack.push_back(it.Value());
        }
    }
    auto byData = [](const TopoDS_Shape& x, const TopoDS_Shape& y) {
        return x.TShape().get() < y.TShape().get();
    };
    auto sameData = [](const TopoDS_Shape& x, const TopoDS_Shape& y) {
        return x.TShape().get() == y.TShape().get();
    };
    std::sort(faces.begin(), faces.end(), byData);
    faces.erase(std::unique(faces.begin(), faces.end(), sameData), faces.end());
    for (const TopoDS_Face& face : faces) {
        TopLoc_Location where;
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(face, where);
        if (surface.IsNull())
            return "a face has no surface";
        const SurfaceDomain domain(*surface);
        double lo[2] = {0, 0}, hi[2] = {0, 0};
        bool sampled = false;
        for (TopoDS_Iterator w(face); w.More(); w.Next()) {
            if (w.Value().ShapeType() != TopAbs_WIRE)
                continue;
            for (TopoDS_Iterator e(w.Value()); e.More(); e.Next()) {
                if (e.Value().ShapeType() != TopAbs_EDGE)
                    continue;
                const TopoDS_Edge& edge = TopoDS::Edge(e.Value());
                edges.push_back(edge);
                if (domain.Unlimited())
                    continue;
                double first = 0, last = 0;
                const Handle(Geom2d_Curve) curve = BRep_Tool::CurveOnSurface(edge, face, first, last);
                if (curve.IsNull())
                    continue;
                for (const double t : {first, last}) {
                    const gp_Pnt2d uv = curve->Value(t);
                    const double at[2] = {uv.X(), uv.Y()};
                    for (int d = 0; d < 2; ++d) {
                        if (!std::isfinite(at[d]))
                            return "a face's parameters are not finite";
                        lo[d] = sampled ? std::min(lo[d], at[d]) : at[d];
                        hi[d] = sampled ? std::max(hi[d], at[d]) : at[d];
                    }
                    sampled = true;
                }
            }
        }
        if (sampled && !(domain.Holds(0, lo[0], hi[0]) && domain.Holds(1, lo[1], hi[1])))
            return "a face's parameters lie outside its surface";
    }
    std::sort(edges.begin(), edges.end(), byData);
    edges.erase(std::unique(edges.begin(), edges.end(), sameData), edges.end());
    for (const TopoDS_Edge& edge : edges) {
        const std::string fault = edgeFault(edge);
        if (!fault.empty())
            return fault;
    }
    return {};
}

// A read-only stream buffer over bytes in memory, so the shape reader reads the
// block where it lies instead of from a copy.
class MemoryBuffer : public std::streambuf {
  public:
    MemoryBuffer() = default;
    MemoryBuffer(const uint8_t* data, size_t size) { reset(data, size); }
    void reset(const uint8_t* data, size_t size) {
        char* p = const_cast<char*>(reinterpret_cast<const char*>(data));
        setg(p, p, p + size);
    }

  protected:
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override {
        if (!(which & std::ios_base::in))
            return pos_type(off_type(-1));
        char* base = dir == std::ios_base::beg ? eback() : dir == std::ios_base::cur ? gptr() : egptr();
        const off_type target = (base - eback()) + off;
        if (target < 0 || target > egptr() - eback())
            return pos_type(off_type(-1));
        setg(eback(), eback() + target, egptr());
        return pos_type(target);
    }
    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override {
        return seekoff(off_type(pos), std::ios_base::beg, which);
    }
};

// Writes `v` as an n-byte big-endian number at `at`.
void putBigEndian(uint8_t* at, uint64_t v, int n) {
    for (int i = n - 1; i >= 0; --i, v >>= 8)
        at[i] = static_cast<uint8_t>(v);
}

// A write-only stream buffer that appends to a byte vector, so the shape writer
// writes its form straight into the block instead of into a string that is then
// copied. Its put area is the vector's own room past what was written, first as
// large as the last form written (bodies saved together tend to be alike);
// finish() trims the vector to what was written.
class AppendBuffer : public std::streambuf {
  public:
    explicit AppendBuffer(std::vector<uint8_t>& out) : out_(out), start_(out.size()) { grow(lastSize()); }
    void finish() {
        const size_t end = used();
        lastSize() = std::max<size_t>(end - start_, 4096);
        out_.resize(end);
        setp(nullptr, nullptr);
    }

  protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        grow(1);
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        if (n <= 0)
            return 0;
        if (epptr() - pptr() < n)
            grow(static_cast<size_t>(n));
        std::memcpy(pptr(), s, static_cast<size_t>(n));
        if (n <= INT_MAX) {
            pbump(static_cast<int>(n));
        } else {
            char* base = reinterpret_cast<char*>(out_.data());
            setp(pptr() + n, base + out_.size());
        }
        return n;
    }
    // Only the position, as the writer asks for it.
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override {
        if (off != 0 || dir != std::ios_base::cur || !(which & std::ios_base::out))
            return pos_type(off_type(-1));
        return pos_type(static_cast<off_type>(used() - start_));
    }

  private:
    static size_t& lastSize() {
        static thread_local size_t size = 4096;
        return size;
    }
    size_t used() const {
        return pptr() == nullptr ? out_.size()
                                 : static_cast<size_t>(pptr() - reinterpret_cast<char*>(out_.data()));
    }
    // Room for at least `need` more bytes: the vector grows by at least what it holds.
    void grow(size_t need) {
        const size_t u = used();
        out_.resize(u + std::max({need, u - start_, size_t{4096}}));
        char* base = reinterpret_cast<char*>(out_.data());
        setp(base + u, base + out_.size());
    }

    std::vector<uint8_t>& out_;
    size_t start_;
};

// The file information at the head of a version 2 payload: the product id (a length
// and its bytes), the units and the save version.
void writeFileInfo(Writer& w, const FileInfo& info) {
    w.u32(static_cast<uint32_t>(info.productId.size()));
    w.bytes(info.productId.data(), info.productId.size());
    w.f64(info.units);
    w.u16(static_cast<uint16_t>(info.version.major));
    w.u16(static_cast<uint16_t>(info.version.minor));
}

bool readFileInfo(Reader& r, FileInfo& info) {
    uint32_t n;
    if (!r.count(n, 1))
        return false;
    const uint8_t* text = r.take(n);
    uint16_t major, minor;
    if (!r.f64(info.units) || !r.u16(major) || !r.u16(minor))
        return false;
    if (!std::isfinite(info.units) || info.units <= 0.0)
        return false;
    info.productId.assign(reinterpret_cast<const char*>(text), n);
    info.version = {major, minor};
    return true;
}

Outcome damaged(const std::string& detail) {
    return Outcome::failure(Code::badData, Fault::blockDamaged, "kernel block: " + detail);
}

}  // namespace

Outcome writeBlock(const std::vector<const Body*>& bodies, std::vector<uint8_t>& out) {
    // The block is written in place at the end of `out`: the header with its length
    // and checksum left open, each shape's form straight behind its length. Whatever
    // fails takes `out` back to where it was.
    const size_t start = out.size();
    Outcome o = guarded("kernel block write", Fault::blockWrite, [&] {
        Writer w(out);
        w.bytes(kTag, 4);
        w.u16(kBlockVersion);
        w.u32(0);
        w.u64(0);
        const FileInfo& info = fileInfo();
        if (info.productId.size() > UINT32_MAX || info.version.major > UINT16_MAX ||
            info.version.minor > UINT16_MAX)
            return Outcome::failure(Code::invalidArgument,
                                    "kernel block write: the file information does not fit");
        writeFileInfo(w, info);
        w.u32(static_cast<uint32_t>(bodies.size()));
        for (const Body* body : bodies) {
            if (body && !finiteColors(body->attributes()))
                return Outcome::failure(Code::invalidArgument,
                                        "kernel block write: a colour component is not a number");
            const size_t lengthAt = out.size();
            w.u32(0);
            if (body && !body->topology().readForm.empty()) {
                // OpenCASCADE's reader does not give back the exact numbers it read (it
                // normalises directions and derives an axis's third direction anew), so
                // the shape written anew would differ in last bits (a zero may become a
                // tiny number) at every save of a reopened document. The bytes it was
                // read from passed the reader's checks and are written back as they are.
                const std::vector<uint8_t>& form = body->topology().readForm;
                w.bytes(form.data(), form.size());
            } else if (body && !shapeOf(*body).IsNull()) {
                AppendBuffer buffer(out);
                std::ostream s(&buffer);
                BinTools::Write(shapeOf(*body), s, Standard_False, Standard_False,
                                BinTools_FormatVersion_VERSION_3);
                buffer.finish();
                if (!s)
                    return Outcome::failure(Code::kernelError,
                                            "kernel block write: the shape could not be written");
                // What a reader would refuse is not written: the same walk over the form
                // (a number beyond the model's range or subnormal, after a sweep of a
                // damaged profile, say) and the same check of its edges and faces.
                const size_t formAt = lengthAt + 4;
                const Outcome form = checkShapeBytes(out.data() + formAt, out.size() - formAt);
                if (!form.ok())
                    return Outcome::failure(
                        Code::invalidResult,
                        "kernel block write: a reader would refuse the body: " + form.message);
                const std::string fault = firstFault(shapeOf(*body));
                if (!fault.empty())
                    return Outcome::failure(
                        Code::invalidResult,
                        "kernel block write: a reader would refuse the body: it is not valid (" + fault +
                            ")");
            }
            const size_t shapeLength = out.size() - lengthAt - 4;
            if (shapeLength > UINT32_MAX)
                return Outcome::failure(Code::failed, "kernel block write: body too large");
            putBigEndian(out.data() + lengthAt, shapeLength, 4);
            w.i32(body ? body->bodyId() : kNoId);
            writeIds(w, body ? body->faceIds() : std::vector<Id>{});
            writeIds(w, body ? body->edgeIds() : std::vector<Id>{});
            const Attributes none;
            const Attributes& a = body ? body->attributes() : none;
            writeAttrs(w, a.body);
            writeAttrList(w, a.faces);
            writeAttrList(w, a.edges);
        }
        return Outcome::success();
    });
    const size_t payloadAt = start + kBlockHeaderSize;
    if (o.ok() && out.size() - payloadAt > UINT32_MAX)
        o = Outcome::failure(Code::failed, "kernel block write: block too large");
    if (!o.ok()) {
        out.resize(start);
        return o;
    }
    const size_t length = out.size() - payloadAt;
    putBigEndian(out.data() + start + 6, length, 4);
    putBigEndian(out.data() + start + 10, checksum(kBlockVersion, out.data() + payloadAt, length), 8);
    return Outcome::success();
}

namespace {

// The stream the shape reader reads a body's bytes through: made once for each thread
// (a stream costs more to make than a small body costs to read) and pointed at each
// body's bytes in turn, its state cleared.
struct ShapeStream {
    MemoryBuffer buffer;
    std::istream stream{&buffer};
};

ShapeStream& shapeStream() {
    thread_local ShapeStream s;
    return s;
}

}  // namespace

Outcome readBlock(const uint8_t* data, size_t size, std::vector<BodyPtr>& bodies, size_t& consumed,
                  FileInfo* info) {
    bodies.clear();
    consumed = 0;
    if (!data && size != 0)
        return damaged("no data");
    Reader head(data, size);
    const uint8_t* tag = head.take(4);
    uint16_t version;
    uint32_t length;
    uint64_t sum;
    if (!tag || !head.u16(version) || !head.u32(length) || !head.u64(sum))
        return damaged("the block is truncated");
    if (std::memcmp(tag, kTag, 4) != 0)
        return damaged("not a kernel block");
    if (length > head.left())
        return damaged("the block is truncated");
    consumed = kBlockHeaderSize + length;
    if (version < 1 || version > kBlockVersion)
        return damaged("unknown block version " + std::to_string(version));
    const uint8_t* payload = head.take(length);
    if (checksum(version, payload, length) != sum)
        return damaged("the block is damaged (checksum mismatch)");

    std::vector<BodyPtr> read;
    FileInfo written;
    Outcome o = guarded("kernel block read", Fault::blockRead, [&] {
        Reader r(payload, length);
        if (version >= 2 && !readFileInfo(r, written))
            return damaged("the file information is invalid");
        uint32_t count;
        // Each body takes at least 4 + 4 + 4 + 4 + 5 + 4 + 4 bytes.
        if (!r.count(count, 29))
            return damaged("bad body count");
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t shapeLength;
            if (!r.u32(shapeLength))
                return damaged("truncated body");
            const uint8_t* shapeBytes = r.take(shapeLength);
            if (!shapeBytes)
                return damaged("truncated shape");
            TopoDS_Shape shape;
            if (shapeLength > 0) {
                // OpenCASCADE's reader trusts its input: the bytes are walked with
                // bounds checks first, and the shape read is checked before the
                // topology is indexed.
                const Outcome form = checkShapeBytes(shapeBytes, shapeLength);
                if (!form.ok())
                    return form;
                ShapeStream& in = shapeStream();
                in.buffer.reset(shapeBytes, shapeLength);
                in.stream.clear();
                BinTools::Read(shape, in.stream);
                in.buffer.reset(nullptr, 0);
                if (shape.IsNull())
                    return damaged("a shape could not be read");
                const std::string fault = firstFault(shape);
                if (!fault.empty())
                    return damaged("a shape read is not a valid body (" + fault + ")");
            }
            auto topology = makeTopology(shape);
            if (shapeLength > 0)
                std::const_pointer_cast<Body::Topology>(topology)->readForm.assign(shapeBytes,
                                                                                   shapeBytes + shapeLength);
            Id bodyId;
            std::vector<Id> faceIds, edgeIds;
            Attributes attrs;
            if (!r.i32(bodyId) || !readIds(r, faceIds, topology->faces.size()) ||
                !readIds(r, edgeIds, topology->edges.size()) || !readAttrs(r, attrs.body) ||
                !readAttrList(r, attrs.faces, topology->faces.size()) ||
                !readAttrList(r, attrs.edges, topology->edges.size()))
                return damaged("the id table or attributes are invalid or do not fit the shape");
            read.push_back(std::make_shared<const Body>(std::move(topology), std::move(faceIds),
                                                        std::move(edgeIds), bodyId, std::move(attrs)));
        }
        if (r.left() != 0)
            return damaged("unexpected data after the bodies");
        return Outcome::success();
    });
    if (o.ok()) {
        bodies = std::move(read);
        if (info != nullptr)
            *info = std::move(written);
    }
    return o;
}

}  // namespace tvk
