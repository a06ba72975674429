// Net surfaces and lofts between sections (see surface_nets.h).
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRep_Tool.hxx>
#include <Extrema_LocateExtCC.hxx>
#include <Extrema_POnCurv.hxx>
#include <GeomAPI_ExtremaCurveCurve.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomConvert_CompCurveToBSplineCurve.hxx>
#include <GeomFill_BSplineCurves.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Surface.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_HArray1OfBoolean.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array1OfVec.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Pnt2d.hxx>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "platform/kernel/bodies/ops_occt.h"
#include "platform/kernel/sweeps/section_curve_occt.h"
#include "platform/kernel/sweeps/surface_nets.h"

namespace tvk {
namespace {

// Samples taken along each span of a net curve between two crossings, for each piece
// of the curve (between its own knots) the span holds. The span is interpolated
// through them with the curve's end derivatives: a polynomial piece of degree 3 or less
// comes out exactly, and the deviation of any other falls with the fourth power of the
// count.
constexpr int kNetSamplesPolynomial = 4;
constexpr int kNetSamplesOther = 32;
// Samples taken along each loft section.
constexpr int kLoftSamples = 64;

using Curve = Handle(Geom_BSplineCurve);
using Surface = Handle(Geom_BSplineSurface);

// The cubic interpolation of the points at the parameters, with optional derivatives
// at the two ends. Null when the kernel cannot make it. The knots depend on the
// parameters and on which ends carry a derivative only: interpolations that agree in
// those have the same basis, so their poles are linear in the data.
Curve interpolate(const std::vector<gp_Pnt>& points, const std::vector<double>& params, const gp_Vec* start,
                  const gp_Vec* end) {
    const int n = static_cast<int>(points.size());
    Handle(TColgp_HArray1OfPnt) pts = new TColgp_HArray1OfPnt(1, n);
    Handle(TColStd_HArray1OfReal) ts = new TColStd_HArray1OfReal(1, n);
    for (int i = 0; i < n; ++i) {
        pts->SetValue(i + 1, points[i]);
        ts->SetValue(i + 1, params[i]);
    }
    GeomAPI_Interpolate interp(pts, ts, Standard_False, 1e-12);
    if (start != nullptr || end != nullptr) {
        TColgp_Array1OfVec tangents(1, n);
        Handle(TColStd_HArray1OfBoolean) flags = new TColStd_HArray1OfBoolean(1, n);
        for (int i = 1; i <= n; ++i) {
            tangents(i) = gp_Vec(0, 0, 0);
            flags->SetValue(i, Standard_False);
        }
        if (start != nullptr) {
            tangents(1) = *start;
            flags->SetValue(1, Standard_True);
        }
        if (end != nullptr) {
            tangents(n) = *end;
            flags->SetValue(n, Standard_True);
        }
        interp.Load(tangents, flags, Standard_False);
    }
    interp.Perform();
    return interp.IsDone() ? interp.Curve() : Curve();
}

// Chord-length parameters of the points, from 0 to 1; empty when they all coincide.
std::vector<double> chordParams(const std::vector<gp_Pnt>& points) {
    std::vector<double> t(points.size(), 0.0);
    for (size_t i = 1; i < points.size(); ++i)
        t[i] = t[i - 1] + points[i].Distance(points[i - 1]);
    if (t.back() < 1e-12)
        return {};
    for (double& v : t)
        v /= t.back();
    return t;
}

bool sameBasis(const Curve& a, const Curve& b) {
    if (a->Degree() != b->Degree() || a->NbPoles() != b->NbPoles() || a->NbKnots() != b->NbKnots())
        return false;
    for (int i = 1; i <= a->NbKnots(); ++i)
        if (std::abs(a->Knot(i) - b->Knot(i)) > 1e-12 || a->Multiplicity(i) != b->Multiplicity(i))
            return false;
    return true;
}

// The interpolations of every list of points at the same parameters, without end
// derivatives. The kernel's interpolation is linear in the points for fixed
// parameters, and its knots depend on the parameters only: the poles of every list
// are one matrix times its points. The matrix comes from a few interpolations of
// probe data: points along a line (the kernel refuses coincident neighbours), then
// the same with three of them moved by one unit, one in each coordinate; the
// difference of the poles is three columns of the matrix. A family of many lists
// then costs a third as many interpolations as it has points instead of one per
// list. The basis curve (its degree and knots) and each list's poles; false when the
// kernel cannot interpolate.
bool interpolateAll(const std::vector<std::vector<gp_Pnt>>& lists, const std::vector<double>& params,
                    Curve* basis, std::vector<std::vector<gp_Pnt>>* poles) {
    const size_t n = params.size();
    if (lists.empty() || n < 2)
        return false;
    std::vector<gp_Pnt> line(n);
    for (size_t i = 0; i < n; ++i) {
        const double d = 4.0 * static_cast<double>(i);
        line[i] = gp_Pnt(d, d, d);
    }
    *basis = interpolate(line, params, nullptr, nullptr);
    if (basis->IsNull())
        return false;
    const Curve& b = *basis;
    const size_t np = static_cast<size_t>(b->NbPoles());
    // weights[k * n + i]: the share of point i in pole k.
    std::vector<double> weights(np * n, 0.0);
    for (size_t first = 0; first < n; first += 3) {
        std::vector<gp_Pnt> moved = line;
        for (size_t c = 0; c < 3 && first + c < n; ++c)
            moved[first + c].SetCoord(static_cast<int>(c) + 1,
                                      moved[first + c].Coord(static_cast<int>(c) + 1) + 1.0);
        Curve u = interpolate(moved, params, nullptr, nullptr);
        if (u.IsNull() || !sameBasis(u, b))
            return false;
        for (size_t k = 0; k < np; ++k) {
            const gp_XYZ d = u->Pole(static_cast<int>(k) + 1).XYZ() - b->Pole(static_cast<int>(k) + 1).XYZ();
            for (size_t c = 0; c < 3 && first + c < n; ++c)
                weights[k * n + first + c] = d.Coord(static_cast<int>(c) + 1);
        }
    }
    poles->assign(lists.size(), std::vector<gp_Pnt>(np));
    for (size_t l = 0; l < lists.size(); ++l) {
        const std::vector<gp_Pnt>& list = lists[l];
        if (list.size() != n)
            return false;
        for (size_t k = 0; k < np; ++k) {
            gp_XYZ sum(0, 0, 0);
            const double* w = &weights[k * n];
            for (size_t i = 0; i < n; ++i)
                sum += list[i].XYZ() * w[i];
            (*poles)[l][k] = gp_Pnt(sum);
        }
    }
    return true;
}

// The curves through each list of points at the same parameters (see interpolateAll);
// empty when the kernel cannot interpolate them.
std::vector<Curve> interpolateRows(const std::vector<std::vector<gp_Pnt>>& lists,
                                   const std::vector<double>& params) {
    Curve basis;
    std::vector<std::vector<gp_Pnt>> poles;
    if (!interpolateAll(lists, params, &basis, &poles))
        return {};
    std::vector<Curve> out;
    out.reserve(lists.size());
    TColgp_Array1OfPnt p(1, basis->NbPoles());
    for (const std::vector<gp_Pnt>& list : poles) {
        for (int i = 1; i <= basis->NbPoles(); ++i)
            p(i) = list[static_cast<size_t>(i - 1)];
        out.push_back(new Geom_BSplineCurve(p, basis->Knots(), basis->Multiplicities(), basis->Degree()));
    }
    return out;
}

// The tensor surface whose v-rows are the given curves (one basis) at the u parameters,
// each column of poles interpolated across them. Null when the rows do not share a basis.
Surface skinRows(const std::vector<Curve>& rows, const std::vector<double>& u,
                 const std::vector<gp_Vec>* start, const std::vector<gp_Vec>* end) {
    for (const Curve& r : rows)
        if (!sameBasis(r, rows.front()))
            return {};
    const Curve& r0 = rows.front();
    const int nv = r0->NbPoles();
    if (start == nullptr && end == nullptr) {
        // Without end derivatives every column shares one basis: one solve for all.
        std::vector<std::vector<gp_Pnt>> columns(static_cast<size_t>(nv));
        for (int m = 1; m <= nv; ++m) {
            std::vector<gp_Pnt>& pts = columns[static_cast<size_t>(m - 1)];
            pts.reserve(rows.size());
            for (const Curve& r : rows)
                pts.push_back(r->Pole(m));
        }
        Curve c0;
        std::vector<std::vector<gp_Pnt>> poles;
        if (!interpolateAll(columns, u, &c0, &poles))
            return {};
        TColgp_Array2OfPnt grid(1, c0->NbPoles(), 1, nv);
        for (int m = 1; m <= nv; ++m)
            for (int k = 1; k <= c0->NbPoles(); ++k)
                grid(k, m) = poles[static_cast<size_t>(m - 1)][static_cast<size_t>(k - 1)];
        return new Geom_BSplineSurface(grid, c0->Knots(), r0->Knots(), c0->Multiplicities(),
                                       r0->Multiplicities(), c0->Degree(), r0->Degree());
    }
    std::vector<Curve> columns;
    columns.reserve(nv);
    for (int m = 1; m <= nv; ++m) {
        std::vector<gp_Pnt> pts;
        for (const Curve& r : rows)
            pts.push_back(r->Pole(m));
        Curve c = interpolate(pts, u, start ? &(*start)[m - 1] : nullptr, end ? &(*end)[m - 1] : nullptr);
        if (c.IsNull() || (!columns.empty() && !sameBasis(c, columns.front())))
            return {};
        columns.push_back(c);
    }
    const Curve& c0 = columns.front();
    TColgp_Array2OfPnt poles(1, c0->NbPoles(), 1, nv);
    for (int m = 1; m <= nv; ++m)
        for (int k = 1; k <= c0->NbPoles(); ++k)
            poles(k, m) = columns[m - 1]->Pole(k);
    return new Geom_BSplineSurface(poles, c0->Knots(), r0->Knots(), c0->Multiplicities(),
                                   r0->Multiplicities(), c0->Degree(), r0->Degree());
}

// The same surface with the u and v directions exchanged.
Surface transposed(const Surface& s) {
    TColgp_Array2OfPnt poles(1, s->NbVPoles(), 1, s->NbUPoles());
    for (int i = 1; i <= s->NbUPoles(); ++i)
        for (int j = 1; j <= s->NbVPoles(); ++j)
            poles(j, i) = s->Pole(i, j);
    return new Geom_BSplineSurface(poles, s->VKnots(), s->UKnots(), s->VMultiplicities(),
                                   s->UMultiplicities(), s->VDegree(), s->UDegree());
}

// Raises the surfaces to one degree and one knot vector in each direction (all on the
// same parameter square), so that their poles can be added.
void makeCompatible(std::vector<Surface>& surfaces) {
    int ud = 0, vd = 0;
    for (const Surface& s : surfaces) {
        ud = std::max(ud, s->UDegree());
        vd = std::max(vd, s->VDegree());
    }
    for (Surface& s : surfaces)
        s->IncreaseDegree(ud, vd);
    auto merged = [&](bool inU) {
        std::vector<std::pair<double, int>> knots;
        for (const Surface& s : surfaces) {
            const int n = inU ? s->NbUKnots() : s->NbVKnots();
            for (int i = 1; i <= n; ++i) {
                const double k = inU ? s->UKnot(i) : s->VKnot(i);
                const int m = inU ? s->UMultiplicity(i) : s->VMultiplicity(i);
                auto it = std::find_if(knots.begin(), knots.end(),
                                       [&](const auto& e) { return std::abs(e.first - k) < 1e-10; });
                if (it == knots.end())
                    knots.emplace_back(k, m);
                else
                    it->second = std::max(it->second, m);
            }
        }
        std::sort(knots.begin(), knots.end());
        return knots;
    };
    for (int pass = 0; pass < 2; ++pass) {
        const auto knots = merged(pass == 0);
        TColStd_Array1OfReal ks(1, static_cast<int>(knots.size()));
        TColStd_Array1OfInteger ms(1, static_cast<int>(knots.size()));
        for (size_t i = 0; i < knots.size(); ++i) {
            ks(static_cast<int>(i) + 1) = knots[i].first;
            ms(static_cast<int>(i) + 1) = knots[i].second;
        }
        for (Surface& s : surfaces) {
            if (pass == 0)
                s->InsertUKnots(ks, ms, 1e-10, Standard_False);
            else
                s->InsertVKnots(ks, ms, 1e-10, Standard_False);
        }
    }
}

// The face on the whole of the surface. Its boundary is the surface's own four
// isoparametric edges with their parameter lines, closed and oriented as made, so
// the face is valid when the surface is: a surface with a pole or weight that is
// not a finite number (an interpolation that broke down) is refused instead of
// running the full topological check, which costs more than the surface itself.
OpResult sheetOf(const Surface& surface, const char* what) {
    for (int i = 1; i <= surface->NbUPoles(); ++i)
        for (int j = 1; j <= surface->NbVPoles(); ++j) {
            const gp_XYZ p = surface->Pole(i, j).XYZ();
            if (!std::isfinite(p.X()) || !std::isfinite(p.Y()) || !std::isfinite(p.Z()) ||
                !std::isfinite(surface->Weight(i, j)) || surface->Weight(i, j) <= 0.0)
                return failedOp(Code::invalidResult, Fault::resultNotValid,
                                std::string(what) + ": the sheet is not valid");
        }
    BRepBuilderAPI_MakeFace face(surface, 1e-7);
    if (!face.IsDone())
        return failedOp(Code::failed, std::string(what) + ": no face could be made on the surface");
    return sheetOfFace(face.Face());
}

// The closest approach of two curves: the parameter on each and the distance.
struct Crossing {
    double s = 0.0, t = 0.0, distance = 1e300;
};
// The coarse samples the crossing search starts from.
constexpr int kCoarse = 48;

// A curve's points the crossing search reads: its ends and kCoarse + 1 samples
// evenly over its range. A curve of a net crosses every curve of the other family:
// taken once per curve, not once per pair.
struct CurveSamples {
    gp_Pnt first, last;
    std::vector<gp_Pnt> points;

    explicit CurveSamples(const Curve& c)
        : first(c->Value(c->FirstParameter())), last(c->Value(c->LastParameter())) {
        points.reserve(kCoarse + 1);
        for (int i = 0; i <= kCoarse; ++i)
            points.push_back(
                c->Value(c->FirstParameter() + (c->LastParameter() - c->FirstParameter()) * i / kCoarse));
    }
};

Crossing closest(const Curve& a, const Curve& b, const CurveSamples& sa, const CurveSamples& sb) {
    Crossing best;
    // Curves that meet at their ends (the boundaries of a four-sided net) cross
    // there: found from the four end pairs before any sampling.
    for (const bool aFirst : {true, false})
        for (const bool bFirst : {true, false}) {
            const gp_Pnt& pa = aFirst ? sa.first : sa.last;
            const gp_Pnt& pb = bFirst ? sb.first : sb.last;
            if (pa.SquareDistance(pb) < 1e-20) {
                best.s = aFirst ? a->FirstParameter() : a->LastParameter();
                best.t = bFirst ? b->FirstParameter() : b->LastParameter();
                best.distance = pa.Distance(pb);
                return best;
            }
        }
    // The nearest pair of a coarse sampling of both, refined to the local extremum
    // from there; the full extremum search only when the refinement fails.
    const std::vector<gp_Pnt>& pa = sa.points;
    const std::vector<gp_Pnt>& pb = sb.points;
    int bi = 0, bj = 0;
    double bd = 1e300;
    for (int i = 0; i <= kCoarse; ++i)
        for (int j = 0; j <= kCoarse; ++j) {
            const double d = pa[i].SquareDistance(pb[j]);
            if (d < bd) {
                bd = d;
                bi = i;
                bj = j;
            }
        }
    const double s0 = a->FirstParameter() + (a->LastParameter() - a->FirstParameter()) * bi / kCoarse;
    const double t0 = b->FirstParameter() + (b->LastParameter() - b->FirstParameter()) * bj / kCoarse;
    if (bd < 1e-20) {
        // Two samples coincide (curves meeting at their ends, say): that is the crossing.
        best.s = s0;
        best.t = t0;
        best.distance = std::sqrt(bd);
        return best;
    }
    GeomAdaptor_Curve ca(a), cb(b);
    Extrema_LocateExtCC local(ca, cb, s0, t0);
    if (local.IsDone()) {
        Extrema_POnCurv p1, p2;
        local.Point(p1, p2);
        best.s = p1.Parameter();
        best.t = p2.Parameter();
        best.distance = std::sqrt(local.SquareDistance());
    }
    if (best.distance > 1e-7) {
        GeomAPI_ExtremaCurveCurve ext(a, b);
        for (int i = 1; i <= ext.NbExtrema(); ++i) {
            const double d = ext.Distance(i);
            if (d < best.distance) {
                best.distance = d;
                ext.Parameters(i, best.s, best.t);
            }
        }
    }
    // Ends touching the other curve are not always extrema of the pair.
    auto tryEnd = [&](const Curve& from, double at, const Curve& onto, bool fromIsA) {
        GeomAPI_ProjectPointOnCurve proj(from->Value(at), onto);
        if (proj.NbPoints() > 0 && proj.LowerDistance() < best.distance) {
            best.distance = proj.LowerDistance();
            best.s = fromIsA ? at : proj.LowerDistanceParameter();
            best.t = fromIsA ? proj.LowerDistanceParameter() : at;
        }
    };
    if (best.distance > 1e-7) {
        tryEnd(a, a->FirstParameter(), b, true);
        tryEnd(a, a->LastParameter(), b, true);
        tryEnd(b, b->FirstParameter(), a, false);
        tryEnd(b, b->LastParameter(), a, false);
    }
    return best;
}

// The same for a pair whose curves have no samples kept (a curve just moved).
Crossing closest(const Curve& a, const Curve& b) {
    return closest(a, b, CurveSamples(a), CurveSamples(b));
}

// A closed curve crossed at its seam by the first or the last curve of the other
// family (a ring closed by listing its first curve again, whose cross curves start
// and end there): that crossing is taken at the end of the curve where the run of
// crossings meets it, so that they follow each other from one end to the other.
void atSeamEnds(const Curve& c, std::vector<double>& at) {
    const double first = c->FirstParameter(), last = c->LastParameter();
    if (at.size() < 2 || c->StartPoint().SquareDistance(c->EndPoint()) > 1e-14)
        return;
    const double eps = 1e-9 * std::max(1.0, last - first);
    auto onSeam = [&](double p) { return std::abs(p - first) < eps || std::abs(p - last) < eps; };
    // The run's direction from the crossings off the seam; rising when there are
    // fewer than two of them.
    std::vector<double> inside;
    for (double p : at)
        if (!onSeam(p))
            inside.push_back(p);
    const bool rising = inside.size() < 2 || inside.back() > inside.front();
    if (onSeam(at.front()))
        at.front() = rising ? first : last;
    if (onSeam(at.back()))
        at.back() = rising ? last : first;
}

// The curve's derivative at `at`, taken from the side facing `towards`: at a corner of
// the curve (a knot where it turns), the derivative of the span that runs on.
gp_Vec insideDerivative(const Curve& c, double at, double towards) {
    const double inside = at + (towards - at) * 1e-6;
    int i1 = 0, i2 = 0;
    c->LocateU(inside, 0.0, i1, i2);
    if (i1 < c->FirstUKnotIndex() || i2 > c->LastUKnotIndex() || i1 >= i2)
        return c->DN(at, 1);
    gp_Pnt p;
    gp_Vec v;
    c->LocalD1(at, i1, i2, p, v);
    return v;
}

// The interpolation of a span sampled at m + 1 even steps with derivatives at both
// ends, as a matrix: the kernel's interpolation is linear in its points and
// derivatives, and a span's parameters are an even division of its range, so the
// interpolation over [0, 1] serves every span once its derivatives are given per unit
// of that range (times the span's length) and its knots are carried onto the span.
// Built from a few interpolations of probe data (points along a line, the kernel
// refusing coincident neighbours; then three inputs moved by one unit, one in each
// coordinate) and kept for each m: a net resamples every curve of both families,
// span by span, at every rebuild.
struct SpanMap {
    std::vector<double> knots;  // over [0, 1]
    std::vector<int> mults;
    size_t poles = 0;
    size_t inputs = 0;            // m + 1 points, the start and the end derivative
    std::vector<double> weights;  // weights[k * inputs + i]: the share of input i in pole k
};

// The span's interpolation with its derivatives: null when the kernel cannot make it.
Curve unitSpan(const std::vector<gp_XYZ>& in, const std::vector<double>& ts) {
    const size_t n = ts.size();
    std::vector<gp_Pnt> pts(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(n));
    const gp_Vec d0(in[n]), d1(in[n + 1]);
    return interpolate(pts, ts, &d0, &d1);
}

const SpanMap* spanMap(int m) {
    thread_local std::map<int, std::unique_ptr<SpanMap>> maps;
    auto it = maps.find(m);
    if (it != maps.end())
        return it->second.get();
    std::unique_ptr<SpanMap>& made = maps[m];
    const size_t n = static_cast<size_t>(m) + 1;
    std::vector<double> ts(n);
    for (size_t j = 0; j < n; ++j)
        ts[j] = static_cast<double>(j) / m;
    // Points 4 apart along the diagonal, and the derivatives of that line.
    std::vector<gp_XYZ> line(n + 2);
    for (size_t j = 0; j < n; ++j)
        line[j] = gp_XYZ(1, 1, 1) * (4.0 * static_cast<double>(j));
    line[n] = line[n + 1] = gp_XYZ(1, 1, 1) * (4.0 * m);
    const Curve base = unitSpan(line, ts);
    if (base.IsNull() || base->Degree() != 3)
        return nullptr;
    auto map = std::make_unique<SpanMap>();
    map->poles = static_cast<size_t>(base->NbPoles());
    map->inputs = n + 2;
    map->weights.assign(map->poles * map->inputs, 0.0);
    for (int i = 1; i <= base->NbKnots(); ++i) {
        map->knots.push_back(base->Knot(i));
        map->mults.push_back(base->Multiplicity(i));
    }
    for (size_t first = 0; first < map->inputs; first += 3) {
        std::vector<gp_XYZ> moved = line;
        for (size_t c = 0; c < 3 && first + c < map->inputs; ++c)
            moved[first + c].SetCoord(static_cast<int>(c) + 1,
                                      moved[first + c].Coord(static_cast<int>(c) + 1) + 1.0);
        const Curve probe = unitSpan(moved, ts);
        if (probe.IsNull() || !sameBasis(probe, base))
            return nullptr;
        for (size_t k = 0; k < map->poles; ++k) {
            const gp_XYZ d =
                probe->Pole(static_cast<int>(k) + 1).XYZ() - base->Pole(static_cast<int>(k) + 1).XYZ();
            for (size_t c = 0; c < 3 && first + c < map->inputs; ++c)
                map->weights[k * map->inputs + first + c] = d.Coord(static_cast<int>(c) + 1);
        }
    }
    made = std::move(map);
    return made.get();
}

// The curve resampled through its crossings `nodes` (parameters `at` on it, in order)
// with node k at parameter `common[k]`: each span sampled evenly and interpolated with
// the curve's own end derivatives (scaled to the span), the spans joined end to end.
// The joins keep the curve's shape while its speed changes there; every curve
// resampled on the same common parameters has the same knots.
Curve throughNodes(const Curve& c, const std::vector<double>& at, const std::vector<gp_Pnt>& nodes,
                   const std::vector<double>& common, const std::vector<int>& samples) {
    std::vector<gp_Pnt> poles;
    std::vector<double> knots;
    std::vector<int> mults;
    const size_t spans = nodes.size() - 1;
    for (size_t k = 0; k < spans; ++k) {
        const int m = samples[k];
        const double length = common[k + 1] - common[k];
        const double speed = (at[k + 1] - at[k]) / length;
        const gp_Vec d0 = insideDerivative(c, at[k], at[k + 1]) * speed;
        const gp_Vec d1 = insideDerivative(c, at[k + 1], at[k]) * speed;
        std::vector<gp_XYZ> in(static_cast<size_t>(m) + 3);
        for (int j = 0; j <= m; ++j) {
            const double f = static_cast<double>(j) / m;
            in[static_cast<size_t>(j)] = (j == 0   ? nodes[k]
                                          : j == m ? nodes[k + 1]
                                                   : c->Value(at[k] + (at[k + 1] - at[k]) * f))
                                             .XYZ();
        }
        std::vector<gp_Pnt> spanPoles;
        std::vector<double> spanKnots;
        std::vector<int> spanMults;
        if (const SpanMap* map = spanMap(m)) {
            // Derivatives per unit of the span's own range.
            in[static_cast<size_t>(m) + 1] = d0.XYZ() * length;
            in[static_cast<size_t>(m) + 2] = d1.XYZ() * length;
            spanPoles.resize(map->poles);
            for (size_t p = 0; p < map->poles; ++p) {
                gp_XYZ sum(0, 0, 0);
                const double* w = &map->weights[p * map->inputs];
                for (size_t i = 0; i < map->inputs; ++i)
                    sum += in[i] * w[i];
                spanPoles[p] = gp_Pnt(sum);
            }
            for (size_t i = 0; i < map->knots.size(); ++i)
                spanKnots.push_back(i == 0                       ? common[k]
                                    : i + 1 == map->knots.size() ? common[k + 1]
                                                                 : common[k] + length * map->knots[i]);
            spanMults = map->mults;
        } else {
            std::vector<gp_Pnt> pts;
            std::vector<double> ts;
            for (int j = 0; j <= m; ++j) {
                pts.emplace_back(in[static_cast<size_t>(j)]);
                ts.push_back(common[k] + length * (static_cast<double>(j) / m));
            }
            Curve span = interpolate(pts, ts, &d0, &d1);
            if (span.IsNull() || span->Degree() != 3)
                return {};
            for (int i = 1; i <= span->NbPoles(); ++i)
                spanPoles.push_back(span->Pole(i));
            for (int i = 1; i <= span->NbKnots(); ++i) {
                spanKnots.push_back(span->Knot(i));
                spanMults.push_back(span->Multiplicity(i));
            }
        }
        // The spans' poles in a row (each join's pole once) on their knots, each join
        // a knot of multiplicity 3.
        for (size_t i = (k == 0 ? 0 : 1); i < spanPoles.size(); ++i)
            poles.push_back(spanPoles[i]);
        for (size_t i = (k == 0 ? 0 : 1); i < spanKnots.size(); ++i) {
            knots.push_back(spanKnots[i]);
            mults.push_back(spanMults[i]);
        }
        if (k + 1 < spans)
            mults.back() = 3;
    }
    TColgp_Array1OfPnt p(1, static_cast<int>(poles.size()));
    TColStd_Array1OfReal kn(1, static_cast<int>(knots.size()));
    TColStd_Array1OfInteger mu(1, static_cast<int>(knots.size()));
    for (size_t i = 0; i < poles.size(); ++i)
        p(static_cast<int>(i) + 1) = poles[i];
    for (size_t i = 0; i < knots.size(); ++i) {
        kn(static_cast<int>(i) + 1) = knots[i];
        mu(static_cast<int>(i) + 1) = mults[i];
    }
    return new Geom_BSplineCurve(p, kn, mu, 3);
}

// The samples each span between crossings needs on the curve (parameters `at`).
void samplesNeeded(const Curve& c, const std::vector<double>& at, std::vector<int>* samples) {
    const bool polynomial = !c->IsRational() && c->Degree() <= 3;
    const int per = polynomial ? kNetSamplesPolynomial : kNetSamplesOther;
    for (size_t k = 0; k + 1 < at.size(); ++k) {
        int pieces = 1;
        for (int i = 1; i <= c->NbKnots(); ++i)
            if (c->Knot(i) > at[k] + 1e-12 && c->Knot(i) < at[k + 1] - 1e-12)
                ++pieces;
        (*samples)[k] = std::max((*samples)[k], std::min(per * pieces, 4 * kNetSamplesOther));
    }
}

}  // namespace

OpResult netSurface(std::span<const BodyPtr> first, std::span<const BodyPtr> second,
                    const NetOptions& options) {
    return guardedOp("net surface", Fault::netCurvesApart, [&]() -> OpResult {
        if (first.size() < 2 || second.size() < 2)
            return failedOp(Code::invalidArgument, Fault::tooFewSections,
                            "net surface: each family needs two curves or more");
        auto curvesOf = [](std::span<const BodyPtr> family, std::vector<Curve>* out) {
            for (const BodyPtr& b : family) {
                Curve c = b ? sectionCurve(*b, true) : Curve();
                if (c.IsNull())
                    return false;
                out->push_back(c);
            }
            return true;
        };
        std::vector<Curve> u, v;
        if (!curvesOf(first, &u) || !curvesOf(second, &v))
            return failedOp(Code::invalidArgument, Fault::sectionNotChained,
                            "net surface: a curve is not one chain of edges");
        const size_t nu = u.size(), nv = v.size();
        // Where every curve of the first family crosses every curve of the second.
        std::vector<std::vector<Crossing>> x(nu, std::vector<Crossing>(nv));
        std::vector<std::vector<gp_Pnt>> q(nu, std::vector<gp_Pnt>(nv));
        std::vector<CurveSamples> samplesU, samplesV;
        samplesU.reserve(nu);
        samplesV.reserve(nv);
        for (const Curve& c : u)
            samplesU.emplace_back(c);
        for (const Curve& c : v)
            samplesV.emplace_back(c);
        for (size_t i = 0; i < nu; ++i)
            for (size_t j = 0; j < nv; ++j) {
                x[i][j] = closest(u[i], v[j], samplesU[i], samplesV[j]);
                if (x[i][j].distance > options.meetTolerance)
                    return failedOp(Code::invalidArgument, Fault::netCurvesApart,
                                    "net surface: two curves of the net do not meet");
                q[i][j] = gp_Pnt((u[i]->Value(x[i][j].s).XYZ() + v[j]->Value(x[i][j].t).XYZ()) * 0.5);
            }
        // A closed curve whose first and last crossings are one point away from its
        // seam (a guide round a closed skin, drawn from anywhere) starts there instead.
        auto startAtFirstCrossing = [&](Curve& c, auto crossingAt, size_t partners, auto partner,
                                        auto setCrossing) {
            if (partners < 2 || c->StartPoint().SquareDistance(c->EndPoint()) > 1e-14)
                return;
            const double at = crossingAt(0), again = crossingAt(partners - 1);
            const double eps = 1e-9 * std::max(1.0, c->LastParameter() - c->FirstParameter());
            const bool onSeam =
                std::abs(at - c->FirstParameter()) < eps || std::abs(at - c->LastParameter()) < eps;
            if (onSeam || c->Value(at).Distance(c->Value(again)) > options.meetTolerance)
                return;
            // The same closed curve made periodic, its origin moved to the crossing
            // (a knot inserted there), and clamped again.
            Curve moved = Curve::DownCast(c->Copy());
            try {
                if (!moved->IsPeriodic())
                    moved->SetPeriodic();
                moved->SetOrigin(at, Precision::PConfusion());
                moved->SetNotPeriodic();
            } catch (const Standard_Failure&) {
                return;
            }
            if (moved->StartPoint().Distance(c->Value(at)) > options.meetTolerance)
                return;
            c = moved;
            for (size_t k = 0; k < partners; ++k)
                setCrossing(k, closest(c, partner(k)));
        };
        for (size_t i = 0; i < nu; ++i)
            startAtFirstCrossing(
                u[i], [&](size_t j) { return x[i][j].s; }, nv, [&](size_t j) { return v[j]; },
                [&](size_t j, const Crossing& c) { x[i][j] = c; });
        for (size_t j = 0; j < nv; ++j)
            startAtFirstCrossing(
                v[j], [&](size_t i) { return x[i][j].t; }, nu, [&](size_t i) { return u[i]; },
                [&](size_t i, const Crossing& c) {
                    x[i][j].s = c.t;
                    x[i][j].t = c.s;
                    x[i][j].distance = c.distance;
                });
        // Each curve turned to run the way the other family is listed; the crossings
        // must then follow each other along it.
        auto inOrder = [](std::vector<double> params) {
            for (size_t k = 1; k < params.size(); ++k)
                if (params[k] <= params[k - 1])
                    return false;
            return true;
        };
        std::vector<std::vector<double>> su(nu), tv(nv);
        for (size_t i = 0; i < nu; ++i) {
            for (size_t j = 0; j < nv; ++j)
                su[i].push_back(x[i][j].s);
            atSeamEnds(u[i], su[i]);
            if (su[i].back() < su[i].front()) {
                for (double& s : su[i])
                    s = u[i]->ReversedParameter(s);
                u[i]->Reverse();
            }
            if (!inOrder(su[i]))
                return failedOp(Code::invalidArgument, Fault::netCurvesApart,
                                "net surface: the curves do not cross in the order they are listed");
        }
        for (size_t j = 0; j < nv; ++j) {
            for (size_t i = 0; i < nu; ++i)
                tv[j].push_back(x[i][j].t);
            atSeamEnds(v[j], tv[j]);
            if (tv[j].back() < tv[j].front()) {
                for (double& t : tv[j])
                    t = v[j]->ReversedParameter(t);
                v[j]->Reverse();
            }
            if (!inOrder(tv[j]))
                return failedOp(Code::invalidArgument, Fault::netCurvesApart,
                                "net surface: the curves do not cross in the order they are listed");
        }
        // The common parameters of the crossings: chord lengths averaged over the family.
        std::vector<double> U(nu, 0.0), V(nv, 0.0);
        for (size_t j = 0; j < nv; ++j) {
            std::vector<gp_Pnt> pts;
            for (size_t i = 0; i < nu; ++i)
                pts.push_back(q[i][j]);
            const std::vector<double> t = chordParams(pts);
            if (t.empty())
                return failedOp(Code::invalidArgument, Fault::netCurvesApart,
                                "net surface: the crossings of a curve coincide");
            for (size_t i = 0; i < nu; ++i)
                U[i] += t[i] / static_cast<double>(nv);
        }
        for (size_t i = 0; i < nu; ++i) {
            const std::vector<double> t = chordParams(q[i]);
            if (t.empty())
                return failedOp(Code::invalidArgument, Fault::netCurvesApart,
                                "net surface: the crossings of a curve coincide");
            for (size_t j = 0; j < nv; ++j)
                V[j] += t[j] / static_cast<double>(nu);
        }
        U.front() = V.front() = 0.0;
        U.back() = V.back() = 1.0;
        // Every curve made to pass its crossings at the common parameters; curves of
        // one family then share one basis.
        // Four curves that meet at their ends: the Coons patch of the four boundaries,
        // which passes through all of them as the general net does.
        auto endsAtCrossings = [](const Curve& c, const std::vector<double>& at) {
            const double tol = 1e-9 * std::max(1.0, c->LastParameter() - c->FirstParameter());
            return std::abs(at.front() - c->FirstParameter()) < tol &&
                   std::abs(at.back() - c->LastParameter()) < tol;
        };
        if (nu == 2 && nv == 2 && endsAtCrossings(u[0], su[0]) && endsAtCrossings(u[1], su[1]) &&
            endsAtCrossings(v[0], tv[0]) && endsAtCrossings(v[1], tv[1])) {
            Curve c1 = Curve::DownCast(u[0]->Copy()), c2 = Curve::DownCast(v[1]->Copy());
            Curve c3 = Curve::DownCast(u[1]->Reversed()), c4 = Curve::DownCast(v[0]->Reversed());
            // The corners shared exactly, as the patch needs them.
            c1->SetPole(1, q[0][0]);
            c1->SetPole(c1->NbPoles(), q[0][1]);
            c2->SetPole(1, q[0][1]);
            c2->SetPole(c2->NbPoles(), q[1][1]);
            c3->SetPole(1, q[1][1]);
            c3->SetPole(c3->NbPoles(), q[1][0]);
            c4->SetPole(1, q[1][0]);
            c4->SetPole(c4->NbPoles(), q[0][0]);
            // Boundaries the patch cannot take (it may throw, or make an invalid face)
            // go the general way below.
            try {
                GeomFill_BSplineCurves patch(c1, c2, c3, c4, GeomFill_CoonsStyle);
                if (!patch.Surface().IsNull()) {
                    OpResult coons = sheetOf(patch.Surface(), "net surface");
                    if (coons.ok())
                        return coons;
                }
            } catch (const Standard_Failure&) {
            }
        }
        // Every curve of a family takes as many samples per span as its neediest.
        std::vector<int> mu(nv - 1, 1), mv(nu - 1, 1);
        for (size_t i = 0; i < nu; ++i)
            samplesNeeded(u[i], su[i], &mu);
        for (size_t j = 0; j < nv; ++j)
            samplesNeeded(v[j], tv[j], &mv);
        std::vector<Curve> ru, rv;
        for (size_t i = 0; i < nu; ++i) {
            Curve c = throughNodes(u[i], su[i], q[i], V, mu);
            if (c.IsNull())
                return failedOp(Code::failed, "net surface: a curve could not be resampled");
            ru.push_back(c);
        }
        for (size_t j = 0; j < nv; ++j) {
            std::vector<gp_Pnt> nodes;
            for (size_t i = 0; i < nu; ++i)
                nodes.push_back(q[i][j]);
            Curve c = throughNodes(v[j], tv[j], nodes, U, mv);
            if (c.IsNull())
                return failedOp(Code::failed, "net surface: a curve could not be resampled");
            rv.push_back(c);
        }
        // The skins through each family and the tensor surface through the crossings.
        Surface lu = skinRows(ru, U, nullptr, nullptr);
        Surface lvT = skinRows(rv, V, nullptr, nullptr);
        const std::vector<Curve> gridRows = interpolateRows(q, V);
        if (gridRows.size() != nu)
            return failedOp(Code::failed, "net surface: the crossings could not be interpolated");
        Surface t = skinRows(gridRows, U, nullptr, nullptr);
        if (lu.IsNull() || lvT.IsNull() || t.IsNull())
            return failedOp(Code::failed, "net surface: the families could not be skinned");
        std::vector<Surface> parts{lu, transposed(lvT), t};
        makeCompatible(parts);
        const Surface& a = parts[0];
        for (const Surface& s : parts)
            if (s->NbUPoles() != a->NbUPoles() || s->NbVPoles() != a->NbVPoles())
                return failedOp(Code::failed, "net surface: the skins could not be made compatible");
        TColgp_Array2OfPnt poles(1, a->NbUPoles(), 1, a->NbVPoles());
        for (int i = 1; i <= a->NbUPoles(); ++i)
            for (int j = 1; j <= a->NbVPoles(); ++j)
                poles(i, j) = gp_Pnt(parts[0]->Pole(i, j).XYZ() + parts[1]->Pole(i, j).XYZ() -
                                     parts[2]->Pole(i, j).XYZ());
        Surface net = new Geom_BSplineSurface(poles, a->UKnots(), a->VKnots(), a->UMultiplicities(),
                                              a->VMultiplicities(), a->UDegree(), a->VDegree());
        return sheetOf(net, "net surface");
    });
}

namespace {

// One loft section sampled into points, the same count and direction as its neighbour.
struct SampledSection {
    std::vector<gp_Pnt> points;
    gp_Pnt centre;
    // A closed section's derivative at its seam, per unit of the row's parameter.
    gp_Vec seam;
};

// The section's points: kLoftSamples spans evenly in its parameter; a closed section
// starts at the point nearest `startNear` and runs the way `quarterNear` lies.
bool sampleSection(const Curve& c, bool closed, const SampledSection* previous, SampledSection* out) {
    const double a = c->FirstParameter(), b = c->LastParameter(), len = b - a;
    auto valueAt = [&](double t) {
        if (closed) {
            t = a + std::fmod(t - a, len);
            if (t < a)
                t += len;
        }
        return c->Value(t);
    };
    double start = a, way = 1.0;
    if (previous != nullptr && closed) {
        GeomAPI_ProjectPointOnCurve proj(previous->points.front(), c);
        if (proj.NbPoints() > 0)
            start = proj.LowerDistanceParameter();
        const gp_Pnt& quarter = previous->points[kLoftSamples / 4];
        if (valueAt(start - len / 4).Distance(quarter) < valueAt(start + len / 4).Distance(quarter))
            way = -1.0;
    } else if (previous != nullptr) {
        const gp_Pnt& p0 = previous->points.front();
        const gp_Pnt& p1 = previous->points.back();
        const gp_Pnt s = c->Value(a), e = c->Value(b);
        if (s.Distance(p1) + e.Distance(p0) < s.Distance(p0) + e.Distance(p1)) {
            start = b;
            way = -1.0;
        }
    }
    out->points.clear();
    gp_XYZ sum(0, 0, 0);
    for (int k = 0; k <= kLoftSamples; ++k) {
        const gp_Pnt p = (closed && k == kLoftSamples) ? out->points.front()
                                                       : valueAt(start + way * len * k / kLoftSamples);
        out->points.push_back(p);
        if (k < kLoftSamples)
            sum += p.XYZ();
    }
    out->centre = gp_Pnt(sum / kLoftSamples);
    out->seam = c->DN(closed ? a + std::fmod(start - a + len, len) : start, 1) * (way * len);
    return true;
}

// The interpolation across a section of its samples (points or vectors kept as points);
// a closed row carries its derivative at the seam at both ends, so every row shares one
// basis.
Curve interpolateRow(const std::vector<gp_Pnt>& pts, bool closed, const gp_Vec& seam) {
    std::vector<double> params(pts.size());
    for (size_t k = 0; k < pts.size(); ++k)
        params[k] = static_cast<double>(k) / kLoftSamples;
    if (!closed)
        return interpolate(pts, params, nullptr, nullptr);
    return interpolate(pts, params, &seam, &seam);
}

// The unit direction, at each sample, that leaves the face across the section: in the
// face's tangent plane, square to the section, pointing away from the face's material.
bool leavingDirections(const SampledSection& section, const TopoDS_Face& face, double size,
                       std::vector<gp_Vec>* out) {
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    if (surface.IsNull())
        return false;
    const double tol = std::max(1e-4, BRep_Tool::Tolerance(face) * 10.0);
    const size_t n = section.points.size();
    out->assign(n, gp_Vec());
    std::vector<char> decided(n, 0);
    for (size_t k = 0; k < n; ++k) {
        const gp_Pnt& p = section.points[k];
        GeomAPI_ProjectPointOnSurf proj(p, surface);
        if (proj.NbPoints() == 0 || proj.LowerDistance() > tol * std::max(1.0, size))
            return false;
        // On the face itself, not only on its surface.
        if (BRepClass_FaceClassifier(face, p, tol * std::max(1.0, size)).State() == TopAbs_OUT)
            return false;
        double pu = 0.0, pv = 0.0;
        proj.LowerDistanceParameters(pu, pv);
        gp_Pnt at;
        gp_Vec du, dv;
        surface->D1(pu, pv, at, du, dv);
        const gp_Vec normal = du.Crossed(dv);
        const gp_Vec along = k == 0       ? gp_Vec(p, section.points[1])
                             : k + 1 == n ? gp_Vec(section.points[k - 1], p)
                                          : gp_Vec(section.points[k - 1], section.points[k + 1]);
        gp_Vec across = normal.Crossed(along);
        if (across.Magnitude() < 1e-14)
            return false;
        across.Normalize();
        // The side of the face: a short step each way, classified on the face.
        const double step = 1e-3 * std::max(size, 1e-3);
        auto inside = [&](const gp_Vec& dir) {
            GeomAPI_ProjectPointOnSurf there(p.Translated(dir * step), surface);
            if (there.NbPoints() == 0)
                return false;
            double a = 0.0, b = 0.0;
            there.LowerDistanceParameters(a, b);
            BRepClass_FaceClassifier cls(face, gp_Pnt2d(a, b), Precision::PConfusion());
            return cls.State() == TopAbs_IN;
        };
        // A sample at a corner of the face has no side a short step can tell (both
        // steps land on the boundary): it takes its side from the nearest sample that
        // has one below.
        if (inside(across)) {
            across.Reverse();
            decided[k] = 1;
        } else {
            decided[k] = inside(-across) ? 1 : 0;
        }
        (*out)[k] = across;
    }
    for (size_t k = 0; k < n; ++k) {
        if (decided[k] != 0)
            continue;
        for (size_t d = 1; d < n; ++d) {
            size_t near = n;
            if (k >= d && decided[k - d] != 0)
                near = k - d;
            else if (k + d < n && decided[k + d] != 0)
                near = k + d;
            if (near == n)
                continue;
            if ((*out)[k].Dot((*out)[near]) < 0.0)
                (*out)[k].Reverse();
            break;
        }
    }
    return true;
}

TopoDS_Face firstFace(const Body& body) {
    TopExp_Explorer ex(shapeOf(body), TopAbs_FACE);
    return ex.More() ? TopoDS::Face(ex.Current()) : TopoDS_Face();
}

}  // namespace

OpResult loftSections(std::span<const LoftSection> sections) {
    return guardedOp("loft", Fault::loft, [&]() -> OpResult {
        if (sections.size() < 2)
            return failedOp(Code::invalidArgument, Fault::tooFewSections, "loft: a loft needs two sections");
        std::vector<Curve> curves;
        for (const LoftSection& s : sections) {
            Curve c = s.curve ? sectionCurve(*s.curve, true) : Curve();
            if (c.IsNull())
                return failedOp(Code::invalidArgument, Fault::sectionNotChained,
                                "loft: a section is not one chain of curves");
            curves.push_back(c);
        }
        auto isClosed = [](const Curve& c) { return c->StartPoint().Distance(c->EndPoint()) < 1e-7; };
        const bool closed = isClosed(curves.front());
        for (const Curve& c : curves)
            if (isClosed(c) != closed)
                return failedOp(Code::invalidArgument,
                                "loft: open and closed sections cannot be lofted together");
        const size_t n = curves.size();
        std::vector<SampledSection> sampled(n);
        for (size_t k = 0; k < n; ++k)
            sampleSection(curves[k], closed, k == 0 ? nullptr : &sampled[k - 1], &sampled[k]);
        // The sections' parameters along the loft: the chain of their mean chords.
        std::vector<double> along(n, 0.0);
        for (size_t k = 1; k < n; ++k) {
            double d = 0.0;
            for (size_t j = 0; j < sampled[k].points.size(); ++j)
                d += sampled[k].points[j].Distance(sampled[k - 1].points[j]);
            along[k] = along[k - 1] + std::max(d / sampled[k].points.size(), 1e-9);
        }
        const double total = along.back();
        for (double& a : along)
            a /= total;
        std::vector<Curve> rows;
        for (const SampledSection& s : sampled) {
            Curve r = interpolateRow(s.points, closed, s.seam);
            if (r.IsNull())
                return failedOp(Code::failed, "loft: a section could not be interpolated");
            rows.push_back(r);
        }
        // The cross derivative at a tangent end: the face's leaving direction, as long
        // as the factor times the distance to the neighbouring section per unit of the
        // loft's parameter.
        auto endDerivative = [&](size_t k, size_t neighbour, bool arriving,
                                 std::vector<gp_Vec>* poles) -> int {
            const LoftSection& s = sections[k];
            if (!s.face)
                return 0;
            const TopoDS_Face face = firstFace(*s.face);
            if (face.IsNull())
                return -1;
            const double size = sampled[k].centre.Distance(sampled[neighbour].centre) + 1.0;
            std::vector<gp_Vec> dirs;
            if (!leavingDirections(sampled[k], face, size, &dirs))
                return -1;
            const double factor = std::abs(s.factor) < 1e-9 ? 1.0 : s.factor;
            // The distance to the neighbour over its span of the parameter: the loft's
            // own speed across that span, which is the chain length.
            const double magnitude = factor * total;
            // The derivatives are interpolated as points carried from the section's own
            // (which never coincide, as the derivatives themselves may); the section's
            // row is then taken off again, the interpolation being linear.
            const double signedMagnitude = arriving ? -magnitude : magnitude;
            std::vector<gp_Pnt> carried;
            for (size_t j = 0; j < dirs.size(); ++j)
                carried.emplace_back(sampled[k].points[j].XYZ() + dirs[j].XYZ() * signedMagnitude);
            // The directions' own change across the seam, by central difference.
            const gp_Vec turn = (dirs[1] - dirs[kLoftSamples - 1]) * (kLoftSamples / 2.0 * signedMagnitude);
            Curve r = interpolateRow(carried, closed, sampled[k].seam + turn);
            if (r.IsNull() || !sameBasis(r, rows[k]))
                return -1;
            poles->clear();
            for (int m = 1; m <= r->NbPoles(); ++m)
                poles->emplace_back(r->Pole(m).XYZ() - rows[k]->Pole(m).XYZ());
            return 1;
        };
        std::vector<gp_Vec> startPoles, endPoles;
        const int st = endDerivative(0, 1, false, &startPoles);
        const int en = endDerivative(n - 1, n - 2, true, &endPoles);
        if (st < 0 || en < 0)
            return failedOp(Code::invalidArgument,
                            "loft: a tangent section does not lie on the edge of its face");
        Surface loft = skinRows(rows, along, st > 0 ? &startPoles : nullptr, en > 0 ? &endPoles : nullptr);
        if (loft.IsNull())
            return failedOp(Code::failed, "loft: the sections could not be interpolated");
        return sheetOf(loft, "loft");
    });
}

OpResult netSkin(std::span<const BodyPtr> sections, std::span<const BodyPtr> guides,
                 const SkinOptions& options, const NetOptions& net) {
    std::vector<BodyPtr> first(sections.begin(), sections.end()), second(guides.begin(), guides.end());
    if (options.closed && !first.empty())
        first.push_back(first.front());
    // Closed sections are run round by the guides too: the first guide again at the end.
    bool closedSections = !first.empty();
    for (const BodyPtr& b : first) {
        const Curve c = b ? sectionCurve(*b) : Curve();
        closedSections =
            closedSections && !c.IsNull() && c->StartPoint().SquareDistance(c->EndPoint()) <= 1e-14;
    }
    if (closedSections && !second.empty())
        second.push_back(second.front());
    OpResult made = netSurface(first, second, net);
    if (!made.ok() || !options.solid)
        return made;
    return guardedOp("net skin", Fault::skin, [&]() -> OpResult {
        TopExp_Explorer ex(shapeOf(*made.body), TopAbs_FACE);
        if (!ex.More())
            return failedOp(Code::failed, "net skin: the net has no face");
        const TopoDS_Face face = TopoDS::Face(ex.Current());
        std::vector<TopoDS_Face> caps;
        if (!options.closed) {
            // The caps lie on the skin's own end curves (its first and last rows), so
            // that they share its boundary exactly.
            const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
            double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
            surface->Bounds(u0, u1, v0, v1);
            for (const double u : {u0, u1}) {
                const Handle(Geom_Curve) end = surface->UIso(u);
                if (end->Value(v0).Distance(end->Value(v1)) > Precision::Confusion())
                    return failedOp(Code::invalidArgument, Fault::skin,
                                    "net skin: an end section of a solid is not a closed curve");
                BRepBuilderAPI_MakeFace cap(
                    BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(end, v0, v1).Edge()).Wire(),
                    Standard_True);
                if (!cap.IsDone())
                    return failedOp(Code::invalidArgument, Fault::skin,
                                    "net skin: an end section of a solid is not planar");
                caps.push_back(cap.Face());
            }
        }
        const TopoDS_Shape closed = skinSolid(face, caps);
        if (closed.IsNull())
            return failedOp(Code::failed, Fault::skin, "net skin: the skin did not close into a solid");
        if (!BRepCheck_Analyzer(closed).IsValid())
            return failedOp(Code::invalidResult, Fault::resultNotValid, "net skin: the solid is not valid");
        OpResult r;
        r.body = makeBody(closed);
        return r;
    });
}

OpResult loftToApex(const Body& boundary, const Point3& apex) {
    return guardedOp("apex loft", Fault::loft, [&]() -> OpResult {
        if (!finite({apex.x, apex.y, apex.z}))
            return failedOp(Code::invalidArgument, Fault::beyondModelRange,
                            "apex loft: the apex is not a number");
        const TopoDS_Wire wire = sectionWire(boundary);
        if (wire.IsNull())
            return failedOp(Code::invalidArgument, Fault::sectionNotChained,
                            "apex loft: the boundary has no edges");
        BRepOffsetAPI_ThruSections thru(Standard_False, Standard_False, 1e-6);
        thru.AddWire(wire);
        thru.AddVertex(BRepBuilderAPI_MakeVertex(gp_Pnt(apex.x, apex.y, apex.z)).Vertex());
        thru.CheckCompatibility(Standard_False);
        thru.Build();
        if (!thru.IsDone())
            return failedOp(Code::failed, "apex loft: the boundary could not be lofted to the apex");
        const TopoDS_Shape made = thru.Shape();
        if (!BRepCheck_Analyzer(made).IsValid())
            return failedOp(Code::invalidResult, Fault::resultNotValid, "apex loft: the sheet is not valid");
        OpResult r;
        r.body = makeBody(made);
        return r;
    });
}

int coincidentEdge(const Body& owner, int edge, const Body& body, double tolerance) {
    if (edge < 0 || edge >= owner.edgeCount())
        return -1;
    double a0 = 0.0, a1 = 0.0;
    const Handle(Geom_Curve) given = BRep_Tool::Curve(edgeAt(owner, edge), a0, a1);
    if (given.IsNull())
        return -1;
    for (int e = 0; e < body.edgeCount(); ++e) {
        double s = 0.0, t = 0.0;
        const Handle(Geom_Curve) candidate = BRep_Tool::Curve(edgeAt(body, e), s, t);
        if (candidate.IsNull())
            continue;
        bool same = true;
        for (int k = 0; k < 10 && same; ++k) {
            const double at = s + (t - s) * k / 10.0;
            try {
                same = given->Value(at).Distance(candidate->Value(at)) <= tolerance;
            } catch (const Standard_Failure&) {
                same = false;
            }
        }
        if (same)
            return e;
    }
    return -1;
}

}  // namespace tvk
