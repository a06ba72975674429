// The control data of a face's surface and sheets made from it (see geom_surface.h).
#include "platform/kernel/geometry/geom_surface.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Precision.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Pnt.hxx>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/ops_occt.h"

namespace tvk::geom {
namespace {

constexpr int kMaxDegree = 25;

// The surface of the face as a B-spline: its own whole surface when it is one
// (also under a trimming wrapper), else the surface over the face's box converted.
Handle(Geom_BSplineSurface) SplineOf(const TopoDS_Face& face) {
    Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    if (surface.IsNull())
        return nullptr;
    Handle(Geom_Surface) basis = surface;
    if (auto trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(surface); !trimmed.IsNull())
        basis = trimmed->BasisSurface();
    if (auto spline = Handle(Geom_BSplineSurface)::DownCast(basis); !spline.IsNull())
        return Handle(Geom_BSplineSurface)::DownCast(spline->Copy());
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    if (!(u1 > u0) || !(v1 > v0))
        return nullptr;
    return GeomConvert::SurfaceToBSplineSurface(new Geom_RectangularTrimmedSurface(surface, u0, u1, v0, v1));
}

// Whole knot vector -> distinct knots and their multiplicities.
void SplitKnots(std::span<const double> whole, std::vector<double>* knots, std::vector<int>* mults) {
    for (double k : whole) {
        if (!knots->empty() && std::fabs(k - knots->back()) <= Precision::PConfusion())
            ++mults->back();
        else {
            knots->push_back(k);
            mults->push_back(1);
        }
    }
}

// Two doubles at a time, and the lane masks of comparing them (all bits set where true):
// the checks of a large net below take it two values a step without branches, so that
// they run about as fast as the net is read.
using DoublePair = double __attribute__((vector_size(16)));
using BitsPair = uint64_t __attribute__((vector_size(16)));
using MaskPair = int64_t __attribute__((vector_size(16)));

// Whether all the values are finite: v - v is 0 for a finite value and NaN otherwise.
bool AllFinite(std::span<const double> values) {
    const DoublePair zero = {0.0, 0.0};
    MaskPair ok = {-1, -1};
    size_t i = 0;
    for (; i + 2 <= values.size(); i += 2) {
        DoublePair v;
        std::memcpy(&v, values.data() + i, sizeof v);
        ok &= (v - v) == zero;
    }
    bool all = ok[0] != 0 && ok[1] != 0;
    for (; i < values.size(); ++i)
        all = all && std::isfinite(values[i]);
    return all;
}

// Whether every weight is exactly 1 (true of none).
bool WeightsAllOne(std::span<const double> weights) {
    constexpr uint64_t kOne = 0x3FF0000000000000ULL;  // the bits of 1.0
    static_assert(std::bit_cast<uint64_t>(1.0) == kOne);
    const BitsPair one = {kOne, kOne};
    BitsPair other = {0, 0};
    size_t i = 0;
    for (; i + 2 <= weights.size(); i += 2) {
        BitsPair w;
        std::memcpy(&w, weights.data() + i, sizeof w);
        other |= w ^ one;
    }
    bool all = other[0] == 0 && other[1] == 0;
    for (; i < weights.size(); ++i)
        all = all && weights[i] == 1.0;
    return all;
}

// Whether the weights change along u (with the u index, some v index held)
// and along v.
void WeightsVary(const SurfaceSplineRecord& r, bool* alongU, bool* alongV) {
    constexpr double kSame = 1e-12;
    *alongU = *alongV = false;
    const auto w = [&](int i, int j) { return r.weights[static_cast<size_t>(i) * r.countV + j]; };
    for (int i = 0; i < r.countU; ++i)
        for (int j = 0; j < r.countV; ++j) {
            *alongU = *alongU || std::fabs(w(i, j) - w(0, j)) > kSame * std::fabs(w(0, j));
            *alongV = *alongV || std::fabs(w(i, j) - w(i, 0)) > kSame * std::fabs(w(i, 0));
        }
}

bool Increasing(std::span<const double> knots) {
    for (size_t i = 0; i < knots.size(); ++i)
        if (!std::isfinite(knots[i]) || (i > 0 && knots[i] < knots[i - 1]))
            return false;
    return true;
}

}  // namespace

Outcome faceSplineData(const Body& body, int face, SurfaceSplineRecord& out) {
    if (face < 0 || face >= body.faceCount())
        return Outcome::failure(Code::invalidArgument, "face spline data: no face at that position");
    return guarded("face spline data", [&] {
        Handle(Geom_BSplineSurface) spline = SplineOf(faceAt(body, face));
        if (spline.IsNull())
            return Outcome::failure(Code::failed,
                                    "face spline data: the face's surface has no B-spline form");
        if (spline->IsUPeriodic())
            spline->SetUNotPeriodic();
        if (spline->IsVPeriodic())
            spline->SetVNotPeriodic();
        SurfaceSplineRecord r;
        r.degreeU = spline->UDegree();
        r.degreeV = spline->VDegree();
        r.countU = spline->NbUPoles();
        r.countV = spline->NbVPoles();
        const bool rational = spline->IsURational() || spline->IsVRational();
        r.poles.reserve(static_cast<size_t>(r.countU) * r.countV);
        r.weights.reserve(r.poles.capacity());
        for (int i = 1; i <= r.countU; ++i) {
            for (int j = 1; j <= r.countV; ++j) {
                const gp_Pnt p = spline->Pole(i, j);
                r.poles.push_back({p.X(), p.Y(), p.Z()});
                r.weights.push_back(rational ? spline->Weight(i, j) : 1.0);
            }
        }
        // The kernel's own per-direction flags follow its rows of weights
        // (a row holds one u index): a surface whose weights change along u
        // comes back as rational in v. The record names the direction in
        // which the surface itself is rational, read from the weights.
        WeightsVary(r, &r.rationalU, &r.rationalV);
        TColStd_Array1OfReal ku(1, r.countU + r.degreeU + 1), kv(1, r.countV + r.degreeV + 1);
        spline->UKnotSequence(ku);
        spline->VKnotSequence(kv);
        r.knotsU.assign(ku.begin(), ku.end());
        r.knotsV.assign(kv.begin(), kv.end());
        out = std::move(r);
        return Outcome::success();
    });
}

OpResult makeSplineSheet(const SurfaceSplineRecord& r) {
    SurfaceSplineView view;
    view.degreeU = r.degreeU;
    view.degreeV = r.degreeV;
    view.countU = r.countU;
    view.countV = r.countV;
    view.poles = r.poles;
    view.weights = r.weights;
    view.knotsU = r.knotsU;
    view.knotsV = r.knotsV;
    return makeSplineSheet(view);
}

static_assert(sizeof(gp_Pnt) == sizeof(Point3) && sizeof(Point3) == 3 * sizeof(double) &&
              std::is_trivially_copyable_v<gp_Pnt> && std::is_standard_layout_v<Point3> &&
              offsetof(Point3, z) == 2 * sizeof(double));

OpResult makeSplineSheet(const SurfaceSplineView& r) {
    const auto sized = [](int count, int degree, std::span<const double> knots) {
        return degree >= 1 && degree <= kMaxDegree && count >= degree + 1 &&
               knots.size() == static_cast<size_t>(count) + degree + 1 && Increasing(knots);
    };
    if (!sized(r.countU, r.degreeU, r.knotsU) || !sized(r.countV, r.degreeV, r.knotsV))
        return failedOp(Code::invalidArgument,
                        "spline sheet: the counts, degrees or knots do not fit together");
    const size_t n = static_cast<size_t>(r.countU) * r.countV;
    if (r.poles.size() != n || (!r.weights.empty() && r.weights.size() != n))
        return failedOp(Code::invalidArgument, "spline sheet: the poles or weights do not fill the net");
    bool rational = false;
    if (!WeightsAllOne(r.weights)) {
        // Weights are only laid out when some weight is not 1: a polynomial net (the
        // common case, and one whose weights are all 1) needs none.
        bool sound = true;
        for (double w : r.weights) {
            sound &= (w > 0.0) & (w < HUGE_VAL);
            rational |= std::fabs(w - 1.0) > 1e-12;
        }
        if (!sound)
            return failedOp(Code::invalidArgument, "spline sheet: a weight is not positive");
    }
    if (!AllFinite({&r.poles.data()->x, 3 * n}))
        return failedOp(Code::invalidArgument, "spline sheet: a pole is not a number");
    return guardedOp("spline sheet", [&] {
        // The surface copies the poles: the net is lent to it where it lies (a pole of
        // ours and one of the kernel are both x, y, z), u-major as the kernel's rows.
        const TColgp_Array2OfPnt poles(*reinterpret_cast<const gp_Pnt*>(r.poles.data()), 1, r.countU, 1,
                                       r.countV);
        TColStd_Array2OfReal weights;
        if (rational) {
            weights.Resize(1, r.countU, 1, r.countV, Standard_False);
            for (int i = 0; i < r.countU; ++i)
                for (int j = 0; j < r.countV; ++j)
                    weights.SetValue(i + 1, j + 1, r.weights[static_cast<size_t>(i) * r.countV + j]);
        }
        std::vector<double> ku, kv;
        std::vector<int> mu, mv;
        SplitKnots(r.knotsU, &ku, &mu);
        SplitKnots(r.knotsV, &kv, &mv);
        TColStd_Array1OfReal knotsU(1, static_cast<int>(ku.size())), knotsV(1, static_cast<int>(kv.size()));
        TColStd_Array1OfInteger multsU(1, static_cast<int>(mu.size())),
            multsV(1, static_cast<int>(mv.size()));
        for (size_t i = 0; i < ku.size(); ++i) {
            knotsU.SetValue(static_cast<int>(i) + 1, ku[i]);
            multsU.SetValue(static_cast<int>(i) + 1, mu[i]);
        }
        for (size_t i = 0; i < kv.size(); ++i) {
            knotsV.SetValue(static_cast<int>(i) + 1, kv[i]);
            multsV.SetValue(static_cast<int>(i) + 1, mv[i]);
        }
        Handle(Geom_BSplineSurface) surface =
            rational ? new Geom_BSplineSurface(poles, weights, knotsU, knotsV, multsU, multsV, r.degreeU,
                                               r.degreeV)
                     : new Geom_BSplineSurface(poles, knotsU, knotsV, multsU, multsV, r.degreeU, r.degreeV);
        BRepBuilderAPI_MakeFace face(surface, Precision::Confusion());
        if (!face.IsDone())
            return failedOp(Code::failed, "spline sheet: the kernel could not make the face");
        return sheetOfFace(face.Face());
    });
}

}  // namespace tvk::geom
