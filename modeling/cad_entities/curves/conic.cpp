// ConicClass: rho and shoulder maths, construction, the update from the def
// points, exact splitting of the rational Bezier, and the edits built on it.
#include "modeling/cad_entities/curves/conic.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/curve_util.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/math/lines.h"
#include "modeling/math/matrix3d.h"
#include "modeling/math/num.h"

namespace {

// The rho that puts the shoulder S on the conic through P0, P1 with slope control
// A: the middle weight of the rational Bezier form is wA / (2 sqrt(w0 w1)) for the
// weights of any curve point in the triangle P0, A, P1.
double RhoOf(const Pt3D& p0, const Pt3D& p1, const Pt3D& a, const Pt3D& s) {
    double w0 = ((a - s) ^ (p1 - s)).Length();
    double wA = ((p1 - s) ^ (p0 - s)).Length();
    double w1 = ((p0 - s) ^ (a - s)).Length();
    const double sum = w0 + wA + w1;
    if (sum < 1e-6)
        return 1.0;
    w0 /= sum;
    wA /= sum;
    w1 /= sum;
    const double twice = 2.0 * NUM_Sqrt(w0 * w1);
    const double c = twice < 1e-7 ? 1000.0 : std::clamp(wA / twice, 0.001, 1000.0);
    double rho = (c + 0.5) / (c + 1.0);
    conic_CheckRho(&rho, true);
    return rho;
}

double RhoOfWeight(double w) {
    return (w + 0.5) / (w + 1.0);
}

// A homogeneous control point of the rational Bezier.
struct Weighted {
    Pt3D p;  // the point times its weight
    double w = 1.0;
    Pt3D Point() const { return p * (1.0 / w); }
};

Weighted Lerp(const Weighted& a, const Weighted& b, double t) {
    return {a.p * (1.0 - t) + b.p * t, a.w * (1.0 - t) + b.w * t};
}

// A new subtype-3 conic from P0, P1, A and S, updated; *updated is the update's result.
ConicClass* NewFourPointConic(const Pt3D points[4], int* updated) {
    *updated = 0;
    auto* conic = new (std::nothrow) ConicClass();
    if (conic == nullptr)
        return nullptr;
    conic->AssignPts(points, 4);
    conic->SetSubType(CONIC_FOUR_POINTS);
    conic->SetShoulder(points[3]);
    conic->SetSlopeControl(points[2]);
    conic->SetRhoValue(conic->RhoFromShoulder());
    *updated = conic->Update();
    return conic;
}

}  // namespace

int16_t conic_CheckRho(double* rho, bool clamp) {
    if (rho == nullptr)
        return 0;
    if (clamp) {
        if (*rho <= 0.5)
            *rho = 0.501;
        else if (*rho >= 1.0)
            *rho = 0.999;
    }
    return *rho >= 0.5 && *rho <= 1.0 ? 1 : 0;
}

Pt3D conic_ShoulderPoint(double rho, const Pt3D& p0, const Pt3D& p1, const Pt3D& a) {
    const Pt3D w = p0 + p1 - a;
    return w + (a - w) * rho;
}

double conic_WeightOfRho(double rho) {
    double k = 2.0 * rho - 1.0;
    if (!(k > 0.0))
        k = 0.001;
    else if (k >= 0.99999999)
        k = 0.999;
    return k / (1.0 - k);
}

// ---- construction and fields -----------------------------------------------------

ConicClass::ConicClass() {
    SetType(ENT_CONIC);
    if (ActivePlane != nullptr)
        data_.xAxis = ActivePlane->GetXAxis();
}

ConicClass::~ConicClass() = default;

int16_t ConicClass::SetRho(double rho) {
    const int16_t valid = conic_CheckRho(&rho, true);
    if (valid == 0)
        return 0;
    switch (Flags().subType) {
        case CONIC_TWO_POINTS:
        case CONIC_THREE_POINTS:
            data_.rho = rho;
            break;
        case CONIC_FOUR_POINTS:
            if (AllocatedPts() >= 4) {
                const Pt3D s = ShoulderFromRho(rho);
                SetPts(3, s.x, s.y, s.z);
            }
            break;
        default:
            break;
    }
    return valid;
}

Pt3D ConicClass::ShoulderFromRho(double rho) const {
    if (AllocatedPts() < 2)
        return data_.shoulder;
    return conic_ShoulderPoint(rho, RefPts(0), RefPts(1), data_.slopeControl);
}

double ConicClass::RhoFromShoulder() const {
    if (AllocatedPts() < 2)
        return 1.0;
    return RhoOf(RefPts(0), RefPts(1), data_.slopeControl, data_.shoulder);
}

ConicClass* conic_MakeFrom4Points(const Pt3D points[4]) {
    if (points == nullptr)
        return nullptr;
    int updated = 0;
    return NewFourPointConic(points, &updated);
}

ConicClass* conic_MakeFrom3Points(const Pt3D points[3], double rho) {
    if (points == nullptr)
        return nullptr;
    auto* conic = new (std::nothrow) ConicClass();
    if (conic == nullptr)
        return nullptr;
    conic->AssignPts(points, 3);
    conic->SetSubType(CONIC_THREE_POINTS);
    conic->SetRhoValue(rho);
    if (conic->Update() == 0) {
        delete conic;
        return nullptr;
    }
    return conic;
}

// ---- update ---------------------------------------------------------------------

bool ConicClass::Derive(ConicData* d) const {
    const int32_t n = AllocatedPts();
    switch (Flags().subType) {
        case CONIC_TWO_POINTS: {
            if (n < 2)
                return false;
            const Pt3D p0 = RefPts(0), p1 = RefPts(1);
            const Pt3D x = d->xAxis;
            const Pt3D normal = (p1 - p0) ^ x;
            if (normal.Length() <= 0.0001)
                return false;  // the chord runs along the start direction
            const Pt3D v = normal ^ x;
            if (v.Length() <= 0.0001)
                return false;
            // A: where the start tangent meets the end tangent, square to it.
            Pt3D a = p0;
            if (!GEOM_IntersectLines(p0, p0 + x, p1, p1 + v, &a, nullptr, GEOM_PLANE_CHOOSE, 1, 0.0001))
                return false;
            d->slopeControl = a;
            d->shoulder = conic_ShoulderPoint(d->rho, p0, p1, a);
            return true;
        }
        case CONIC_THREE_POINTS:
            if (n < 3)
                return false;
            d->slopeControl = RefPts(2);
            d->shoulder = conic_ShoulderPoint(d->rho, RefPts(0), RefPts(1), d->slopeControl);
            return true;
        case CONIC_FOUR_POINTS:
            if (n < 4)
                return false;
            d->shoulder = RefPts(3);
            d->slopeControl = RefPts(2);
            d->rho = RhoOf(RefPts(0), RefPts(1), d->slopeControl, d->shoulder);
            return true;
        default:
            return true;
    }
}

int ConicClass::Update() {
    // The fields change only when the def points give a conic the kernel builds.
    return UpdateKernelFields(&data_, [this](ConicData* d) { return Derive(d); });
}

// ---- exact splitting ----------------------------------------------------------------

bool ConicClass::SplitExactly(double t, Piece* first, Piece* second) const {
    if (!(t > 0.0 && t < 1.0) || AllocatedPts() < 2)
        return false;
    const double w = conic_WeightOfRho(data_.rho);
    // de Casteljau on the homogeneous control points (P0, 1), (w A, w), (P1, 1).
    const Weighted q0{RefPts(0), 1.0};
    const Weighted q1{data_.slopeControl * w, w};
    const Weighted q2{RefPts(1), 1.0};
    const Weighted left = Lerp(q0, q1, t);
    const Weighted right = Lerp(q1, q2, t);
    const Weighted middle = Lerp(left, right, t);
    // Each piece in the form with end weights 1: its middle weight over the root of
    // the product of its end weights.
    first->start = q0.Point();
    first->end = middle.Point();
    first->slopeControl = left.Point();
    first->rho = RhoOfWeight(left.w / std::sqrt(q0.w * middle.w));
    second->start = middle.Point();
    second->end = q2.Point();
    second->slopeControl = right.Point();
    second->rho = RhoOfWeight(right.w / std::sqrt(middle.w * q2.w));
    return true;
}

void ConicClass::BreakAt(int, double t, const Pt3D*) {
    gBreakFirst = nullptr;
    gBreakSecond = nullptr;
    Piece pieces[2];
    if (!SplitExactly(t, &pieces[0], &pieces[1]))
        return;
    EntData** results[2] = {&gBreakFirst, &gBreakSecond};
    for (int k = 0; k < 2; ++k) {
        const Piece& p = pieces[k];
        const Pt3D four[4] = {p.start, p.end, p.slopeControl,
                              conic_ShoulderPoint(p.rho, p.start, p.end, p.slopeControl)};
        int updated = 0;
        ConicClass* piece = NewFourPointConic(four, &updated);
        KeepBreakPiece(piece, updated != 0, results[k]);
    }
}

int16_t ConicClass::MoveEndTo(const Pt3D* point, int16_t end) {
    if (point == nullptr)
        return 0;
    double t = 0.0;
    ClosestPoint(0, *point, nullptr, nullptr, &t);
    if (t < 1e-05 || t > 0.9999)
        return 0;
    Piece pieces[2];
    if (!SplitExactly(t, &pieces[0], &pieces[1]))
        return 0;
    // The conic becomes the piece that stays, keeping its links and its id.
    const Piece& kept = end == 1 ? pieces[1] : pieces[0];
    if (Flags().subType == CONIC_FOUR_POINTS) {
        const Pt3D four[4] = {kept.start, kept.end, kept.slopeControl,
                              conic_ShoulderPoint(kept.rho, kept.start, kept.end, kept.slopeControl)};
        AssignPts(four, 4);
    } else {
        // A moved end of a two-point conic no longer meets its start direction
        // square: it keeps its slope control point instead.
        const Pt3D three[3] = {kept.start, kept.end, kept.slopeControl};
        AssignPts(three, 3);
        SetSubType(CONIC_THREE_POINTS);
        data_.rho = kept.rho;
    }
    return Update() != 0 ? 1 : 0;
}

void ConicClass::Reverse(int16_t mode) {
    if (mode == 1) {
        DrawDirection(1);
        return;
    }
    if (mode != 0 || AllocatedPts() < 2)
        return;
    // The reversed two-point conic starts square to its old start direction.
    if (Flags().subType == CONIC_TWO_POINTS)
        data_.xAxis = Pt3D_Unit(data_.slopeControl - RefPts(1));
    const Pt3D p0 = RefPts(0), p1 = RefPts(1);
    SetPts(0, p1.x, p1.y, p1.z);
    SetPts(1, p0.x, p0.y, p0.z);
    Update();
}

// ---- transforms and copies ------------------------------------------------------------

void ConicClass::Transform(int kind, Matrix3D matrix) {
    kind = TransformDefPoints(kind, matrix);
    if (kind == 2 || kind == 3) {
        Matrix3D_TransformPoint(&data_.shoulder, data_.shoulder, matrix);
        Matrix3D_TransformPoint(&data_.slopeControl, data_.slopeControl, matrix);
        Pt3D_TransformDirections(1, &data_.xAxis, matrix);
    }
    FinishTransform(kind);
}

EntData* ConicClass::Clone(const Matrix3D& matrix) const {
    return curve_CloneWithFields(*this, matrix, true);
}

CurveClass* ConicClass::ProjectToPlane(const Pt3D* planePoint, const Pt3D* planeNormal, int16_t option) {
    if (planePoint == nullptr || planeNormal == nullptr || AllocatedPts() < 2)
        return nullptr;
    const Pt3D m = Pt3D_Unit(*planeNormal);
    const Pt3D own = Pt3D_Unit((data_.slopeControl - RefPts(0)) ^ (RefPts(1) - RefPts(0)));
    if (std::abs(m * own) > 0.999999) {
        ConicClass* copy = curve_ProjectedCopy(*this, m, *planePoint);
        if (copy == nullptr)
            return nullptr;
        copy->Update();
        return copy;
    }
    if (CurveClass* made = curve_Services().curve_ProjectToPlane(*this, *planePoint, m))
        return made;
    return curve_Kernel().ProjectCurveToPlane(*this, m, *planePoint, option);
}

void ConicClass::Draw(int mode) {
    EntData::Draw(mode);
    const uint8_t subType = Flags().subType;
    if ((subType == CONIC_THREE_POINTS || subType == CONIC_FOUR_POINTS) &&
        (Flags().displayOptions & 1) != 0 && AllocatedPts() >= 3) {
        // The construction lines from each end to the slope control point.
        int penMode = mode == 4 ? 0 : mode;
        if (penMode == 1 && Flags().selected != 0)
            penMode = 10;
        SetupPen(this, penMode, nullptr);
        EntServices& s = ent_Services();
        s.draw_DashedLine3D(RefPts(0), RefPts(2));
        s.draw_DashedLine3D(RefPts(1), RefPts(2));
    }
    DrawAids(mode);
}

bool conic_FromCurve(CurveClass& curve, double tolerance, ConicClass** out) {
    *out = nullptr;
    constexpr int kSamples = 50;
    Pt3D samples[kSamples + 1];
    for (int i = 0; i <= kSamples; ++i)
        if (curve.Evaluate(1, i / double(kSamples), &samples[i], nullptr) != 1)
            return false;
    const Pt3D p0 = samples[0], p1 = samples[kSamples];
    const Pt3D chord = p1 - p0;
    const double span = chord.Length();
    if (span <= tolerance)
        return false;
    auto offChord = [&](const Pt3D& at) {
        const Pt3D d = at - p0;
        return (d - chord * ((d * chord) / (span * span))).Length();
    };
    // The shoulder: the point farthest from the chord, from the samples and
    // refined by golden sections.
    int best = 1;
    for (int i = 1; i < kSamples; ++i)
        if (offChord(samples[i]) > offChord(samples[best]))
            best = i;
    auto offChordAt = [&](double t) {
        Pt3D at;
        return curve.Evaluate(1, t, &at, nullptr) == 1 ? offChord(at) : -1.0;
    };
    const double g = (std::sqrt(5.0) - 1.0) / 2.0;
    double lo = (best - 1) / double(kSamples), hi = (best + 1) / double(kSamples);
    for (int i = 0; i < 60; ++i) {
        const double m1 = hi - g * (hi - lo), m2 = lo + g * (hi - lo);
        if (offChordAt(m1) < offChordAt(m2))
            lo = m1;
        else
            hi = m2;
    }
    Pt3D shoulder;
    if (curve.Evaluate(1, (lo + hi) / 2.0, &shoulder, nullptr) != 1 || offChord(shoulder) <= tolerance)
        return false;
    // The slope control point lies beyond the shoulder on the line from the
    // chord's middle, A = M + k (S - M) with k = 1 / (2 rho - 1) above 1: the
    // k whose conic keeps closest to the samples.
    const Pt3D middle = (p0 + p1) * 0.5;
    auto worst = [&](double k) {
        const Pt3D apex = middle + (shoulder - middle) * k;
        const double rho = (1.0 + 1.0 / k) / 2.0;
        const double w = (rho - 0.5) / (1.0 - rho);
        constexpr int kConicSamples = 400;
        Pt3D on[kConicSamples + 1];
        for (int j = 0; j <= kConicSamples; ++j) {
            const double t = j / double(kConicSamples), a = (1 - t) * (1 - t), b = 2 * t * (1 - t) * w,
                         c = t * t;
            on[j] = (p0 * a + apex * b + p1 * c) * (1.0 / (a + b + c));
        }
        double far = 0.0;
        for (const Pt3D& p : samples) {
            double nearest = 1e300;
            for (const Pt3D& q : on)
                nearest = std::min(nearest, (p - q).Length());
            far = std::max(far, nearest);
        }
        return far;
    };
    double kLo = 1.0 + 1e-6, kHi = 50.0;
    for (int i = 0; i < 60; ++i) {
        const double m1 = kHi - g * (kHi - kLo), m2 = kLo + g * (kHi - kLo);
        if (worst(m1) < worst(m2))
            kHi = m2;
        else
            kLo = m1;
    }
    const Pt3D points[4] = {p0, p1, middle + (shoulder - middle) * ((kLo + kHi) / 2.0), shoulder};
    std::unique_ptr<ConicClass> conic(conic_MakeFrom4Points(points));
    if (conic == nullptr || conic->Update() == 0)
        return false;
    for (const Pt3D& at : samples) {
        Pt3D foot;
        double t = 0.0;
        if (!conic->ClosestPoint(0, at, &foot, nullptr, &t) || (foot - at).Length() > tolerance)
            return false;
    }
    *out = conic.release();
    return true;
}
