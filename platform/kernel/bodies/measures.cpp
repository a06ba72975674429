// Areas, volumes and their moments integrated face by face (see measures_occt.h).
//
// Over a face's parameter domain D the integral of f(u, v) du dv is, by Green's
// theorem, the integral along D's boundary of F(u, v) dv, where F(u, v) is the
// integral of f(s, v) ds from the domain's low u edge u1 to u. The boundary runs
// along each edge's curve on the surface with the face on its left, so the outer
// loop walks the edges in their orientation on the face and the inner one crosses
// the surface at each of its points.
//
// What is integrated: for areas |N| times 1, x, y, z and their products; for
// volumes (X . N) times 1, x, ... divided by 3, 4 or 5 (the divergence of m(X) X
// is (3 + degree of m) m(X) for a monomial m), X the point less the reference
// location and N = Su x Sv the face's normal as the face is turned.
#include "platform/kernel/bodies/measures_occt.h"

#include <BRepBndLib.hxx>
#include <BRepGProp_Face.hxx>
#include <Bnd_Box.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Mat.hxx>
#include <math.hxx>
#include <math_Vector.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tvk {
namespace {

// The integrals of one face or shape: 1, x, y, z, xx, yy, zz, xy, yz, zx.
using Integrals = std::array<double, 10>;

// Two passes agree when no integral changed by more than this part of its scale.
constexpr double kAgreement = 1e-9;
// The passes a face gets at most: orders rising by half each pass up to the
// largest Gauss rule, then the intervals halved.
constexpr int kMaxPasses = 12;
// The first pass takes half the points OpenCASCADE's fixed rule gives the surface
// and the curve (and at least this many): analytic faces agree at once, spline
// faces after a pass or two more.
constexpr int kFirstOrder = 6;
constexpr double kFirstShare = 0.5;
constexpr double kGrowth = 1.5;
// The surface evaluations one pass of a face may take. A pass costs at most four
// times the one before (the intervals halved along the boundary and across the
// surface), so a face whose integrand is not smooth (a kink or a singular point
// inside its domain, or beyond it where the integral across starts) stops where
// the next pass would pass this instead of growing without bound, and the shape is
// left to the caller's other way: about a second of work at most, far beyond what
// smooth faces need to agree.
constexpr long kPassBudget = 1L << 22;
constexpr long kMostGrowth = 4;

// The Gauss-Legendre rule of n points on [-1, 1], made once for every order.
struct GaussRule {
    std::vector<double> points, weights;
};
const GaussRule& gaussRule(int n) {
    static const std::vector<GaussRule> rules = [] {
        std::vector<GaussRule> made(static_cast<size_t>(math::GaussPointsMax()) + 1);
        for (int order = 1; order <= math::GaussPointsMax(); ++order) {
            math_Vector p(1, order), w(1, order);
            math::GaussPoints(order, p);
            math::GaussWeights(order, w);
            GaussRule& rule = made[static_cast<size_t>(order)];
            for (int i = 1; i <= order; ++i) {
                rule.points.push_back(p(i));
                rule.weights.push_back(w(i));
            }
        }
        return made;
    }();
    return rules[static_cast<size_t>(std::clamp(n, 1, math::GaussPointsMax()))];
}

// The order and the pieces per span of a pass.
struct PassShape {
    int order = kFirstOrder;
    int pieces = 1;
};
PassShape passShape(int pass, int firstOrder) {
    PassShape shape;
    shape.order = std::clamp(firstOrder, 1, math::GaussPointsMax());
    for (int p = 0; p < pass; ++p) {
        if (shape.order >= math::GaussPointsMax())
            shape.pieces *= 2;
        else
            shape.order =
                std::min(math::GaussPointsMax(), static_cast<int>(std::ceil(shape.order * kGrowth)));
    }
    return shape;
}

class FaceIntegrator {
  public:
    FaceIntegrator(const TopoDS_Face& face, MeasureKind kind, const gp_Pnt& location, int count)
        : face_(face), kind_(kind), location_(location.XYZ()), count_(count), surface_(face, Standard_True) {
        surface_.Bounds(u1_, u2_, v1_, v2_);
        surface_.GetUKnots(u1_, u2_, uKnots_);
        firstOrder_ =
            std::max(kFirstOrder, static_cast<int>(std::ceil(kFirstShare * surface_.UIntegrationOrder())));
    }

    // One pass of the face's integrals; false when an edge has no curve on the face.
    bool Pass(int pass, Integrals& out) {
        out.fill(0.0);
        evaluations_ = 0;
        const PassShape shape = passShape(pass, firstOrder_);
        const GaussRule& across = gaussRule(shape.order);
        // The face's own orientation turns N (BRepGProp_Face does it); its boundary is
        // walked as the forward face has it, so that D lies on the left.
        for (TopExp_Explorer ex(face_.Oriented(TopAbs_FORWARD), TopAbs_EDGE); ex.More(); ex.Next()) {
            const TopoDS_Edge& edge = TopoDS::Edge(ex.Current());
            // An edge inside the face or outside it bounds nothing.
            if (edge.Orientation() != TopAbs_FORWARD && edge.Orientation() != TopAbs_REVERSED)
                continue;
            if (!surface_.Load(edge))
                return false;
            const double t0 = surface_.FirstParameter(), t1 = surface_.LastParameter();
            if (!(std::fabs(t1 - t0) > 0.0) || !std::isfinite(t0) || !std::isfinite(t1))
                continue;
            Handle(TColStd_HArray1OfReal) tKnots;
            surface_.GetTKnots(t0, t1, tKnots);
            const PassShape along = passShape(
                pass, std::max(kFirstOrder,
                               static_cast<int>(std::ceil(kFirstShare * surface_.IntegrationOrder()))));
            const GaussRule& rule = gaussRule(along.order);
            for (int k = tKnots->Lower(); k < tKnots->Upper(); ++k) {
                const double a = tKnots->Value(k), b = tKnots->Value(k + 1);
                const double step = (b - a) / along.pieces;
                for (int piece = 0; piece < along.pieces; ++piece) {
                    const double half = step / 2.0, mid = a + step * piece + half;
                    for (size_t j = 0; j < rule.points.size(); ++j) {
                        gp_Pnt2d uv;
                        gp_Vec2d d;
                        surface_.D12d(mid + half * rule.points[j], uv, d);
                        if (d.Y() == 0.0)
                            continue;
                        Integrals inner{};
                        Across(uv.X(), uv.Y(), across, shape.pieces, inner);
                        const double w = rule.weights[j] * half * d.Y();
                        for (int q = 0; q < count_; ++q)
                            out[static_cast<size_t>(q)] += w * inner[static_cast<size_t>(q)];
                    }
                }
            }
        }
        return true;
    }

    // Whether one more pass stays within the budget of evaluations.
    bool MayRefine() const { return evaluations_ * kMostGrowth <= kPassBudget; }

  private:
    // The integrals across the surface at v from u1 to u, over the surface's spans.
    void Across(double u, double v, const GaussRule& rule, int pieces, Integrals& out) {
        const double lo = std::min(u1_, u), hi = std::max(u1_, u);
        const double sign = u >= u1_ ? 1.0 : -1.0;
        if (!(hi > lo))
            return;
        // The spans between the face's u knots that [lo, hi] meets (the knots start
        // at u1 and end at u2; a point a little beyond either belongs to the end span).
        const int first = uKnots_->Lower(), last = uKnots_->Upper();
        for (int k = first; k < last; ++k) {
            const double a = k == first ? lo : std::max(lo, uKnots_->Value(k));
            const double b = k + 1 == last ? hi : std::min(hi, uKnots_->Value(k + 1));
            if (!(b > a))
                continue;
            const double step = (b - a) / pieces;
            for (int piece = 0; piece < pieces; ++piece) {
                const double half = step / 2.0, mid = a + step * piece + half;
                for (size_t i = 0; i < rule.points.size(); ++i)
                    Add(mid + half * rule.points[i], v, sign * rule.weights[i] * half, out);
            }
            evaluations_ += static_cast<long>(pieces) * static_cast<long>(rule.points.size());
        }
    }

    // The integrand at (u, v), weighted, added to out.
    void Add(double u, double v, double weight, Integrals& out) {
        gp_Pnt p;
        gp_Vec n;
        surface_.Normal(u, v, p, n);
        const gp_XYZ x = p.XYZ() - location_;
        double m = 0.0, first = 0.0, second = 0.0;
        if (kind_ == MeasureKind::area) {
            m = first = second = n.Magnitude();
        } else {
            const double xn = x.Dot(n.XYZ());
            m = xn / 3.0;
            first = xn / 4.0;
            second = xn / 5.0;
        }
        out[0] += weight * m;
        if (count_ == 1)
            return;
        const double f = weight * first, s = weight * second;
        out[1] += f * x.X();
        out[2] += f * x.Y();
        out[3] += f * x.Z();
        out[4] += s * x.X() * x.X();
        out[5] += s * x.Y() * x.Y();
        out[6] += s * x.Z() * x.Z();
        out[7] += s * x.X() * x.Y();
        out[8] += s * x.Y() * x.Z();
        out[9] += s * x.Z() * x.X();
    }

    TopoDS_Face face_;
    MeasureKind kind_;
    gp_XYZ location_;
    int count_;
    BRepGProp_Face surface_;
    double u1_ = 0.0, u2_ = 0.0, v1_ = 0.0, v2_ = 0.0;
    Handle(TColStd_HArray1OfReal) uKnots_;
    int firstOrder_ = kFirstOrder;
    long evaluations_ = 0;  // of the last pass
};

// Each face with the passes it has had: the latest result and its change from the one before.
struct FaceState {
    TopoDS_Face face;
    int passes = 0;
    Integrals last{}, change{};
};

// The properties object with its fields filled from the integrals, or given.
class MeasuredProps : public GProp_GProps {
  public:
    MeasuredProps(double mass, const gp_Pnt& centre, const gp_Mat& tensor) : GProp_GProps(centre) {
        dim = mass;
        inertia = tensor;
    }
    MeasuredProps(const gp_Pnt& location, const Integrals& i, bool moments) : GProp_GProps(location) {
        dim = i[0];
        if (!moments || !(std::fabs(dim) > 0.0))
            return;
        // The centre is kept relative to the location.
        g.SetXYZ(gp_XYZ(i[1], i[2], i[3]) / dim);
        // About the location, in the form OpenCASCADE keeps: the moments on the
        // diagonal, the negated products off it.
        inertia = gp_Mat(i[5] + i[6], -i[7], -i[9], -i[7], i[4] + i[6], -i[8], -i[9], -i[8], i[4] + i[5]);
    }
};

}  // namespace

bool measureShape(const TopoDS_Shape& shape, MeasureKind kind, const gp_Pnt& location, bool moments,
                  GProp_GProps& out, double* accuracy) {
    const int count = moments ? 10 : 1;
    std::vector<FaceState> faces;
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next())
        faces.push_back({TopoDS::Face(ex.Current())});
    std::vector<FaceIntegrator> integrators;
    integrators.reserve(faces.size());
    for (FaceState& f : faces)
        integrators.emplace_back(f.face, kind, location, count);

    // One more pass of face i: its result and how far it moved.
    auto step = [&](size_t i) {
        FaceState& f = faces[i];
        Integrals now{};
        if (!integrators[i].Pass(f.passes, now))
            return false;
        for (size_t q = 0; q < now.size(); ++q)
            f.change[q] = now[q] - f.last[q];
        f.last = now;
        ++f.passes;
        return true;
    };
    // Two passes of every face give the body's size: the sum of the faces' own
    // measures (whatever their signs); the reach of its moments is the farthest
    // corner of its box from the location.
    for (size_t i = 0; i < faces.size(); ++i)
        if (!step(i) || !step(i))
            return false;
    double scale = 0.0, reach = 0.0;
    for (const FaceState& f : faces)
        scale += std::fabs(f.last[0]);
    if (moments) {
        Bnd_Box box;
        BRepBndLib::Add(shape, box, /*useTriangulation=*/false);
        if (!box.IsVoid())
            for (const gp_Pnt& corner : {box.CornerMin(), box.CornerMax()})
                for (int axis = 1; axis <= 3; ++axis)
                    reach = std::max(reach, std::fabs(corner.Coord(axis) - location.Coord(axis)));
        reach *= std::sqrt(3.0);
    }
    const double share = faces.empty() ? 0.0 : scale / static_cast<double>(faces.size());
    // How far each integral may still move: a small part of the face's own value and of
    // its share of the body's, so that small faces stop early.
    auto settled = [&](const FaceState& f) {
        for (int q = 0; q < count; ++q) {
            const double reachPower = q == 0 ? 1.0 : (q < 4 ? reach : reach * reach);
            const double bound =
                kAgreement * (std::fabs(f.last[static_cast<size_t>(q)]) + share * reachPower);
            if (!(std::fabs(f.change[static_cast<size_t>(q)]) <= bound))
                return false;
        }
        return true;
    };
    Integrals total{};
    double moved = 0.0;
    for (size_t i = 0; i < faces.size(); ++i) {
        while (!settled(faces[i]) && faces[i].passes < kMaxPasses) {
            // A face that has not settled when its next pass would pass the budget
            // is not one these rules integrate well: the caller measures the shape
            // by its other way.
            if (!integrators[i].MayRefine() || !step(i))
                return false;
        }
        for (int q = 0; q < count; ++q)
            total[static_cast<size_t>(q)] += faces[i].last[static_cast<size_t>(q)];
        moved += std::fabs(faces[i].change[0]);
    }
    // A surface that answers no number leaves the measure to the caller's other way.
    for (double value : total)
        if (!std::isfinite(value))
            return false;
    out = MeasuredProps(location, total, moments);
    if (accuracy != nullptr)
        *accuracy = std::fabs(total[0]) > 0.0 ? moved / std::fabs(total[0]) : 0.0;
    return true;
}

GProp_GProps propertiesAbout(double mass, const gp_Pnt& centre, const gp_Mat& tensor) {
    return MeasuredProps(mass, centre, tensor);
}

}  // namespace tvk
