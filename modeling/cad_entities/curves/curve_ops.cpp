// The base versions of the curve operations: points and lines answer from their
// definition points, every other kind through the kernel's curve services.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/curve_util.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/line_index.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/math/lines.h"
#include "modeling/math/matrix3d.h"

namespace {

// Long kernel work must not show the busy indicator or stop at Escape: both
// application switches are off for the scope and restored after.
class KernelQuietScope {
  public:
    // Scopes may nest: an inner one saves the zeros the outer one set and puts zeros back, so the
    // switches return to the application's values only when the outermost scope ends. With no
    // globals nothing is saved and the members keep their 1.
    KernelQuietScope() {
        if (globals != nullptr) {
            busy_ = globals->BusyIndicator;
            interruptible_ = globals->KernelInterruptible;
            globals->BusyIndicator = 0;
            globals->KernelInterruptible = 0;
        }
    }
    ~KernelQuietScope() {
        if (globals != nullptr) {
            globals->BusyIndicator = busy_;
            globals->KernelInterruptible = interruptible_;
        }
    }
    // A copy would restore the saved values a second time, at the end of its own life, so copying
    // is ruled out.
    KernelQuietScope(const KernelQuietScope&) = delete;
    KernelQuietScope& operator=(const KernelQuietScope&) = delete;

  private:
    uint8_t busy_ = 1;
    uint8_t interruptible_ = 1;
};

// The pieces of one kernel split of a curve, in order; the caller owns them.
std::vector<EntData*> KernelSplit(CurveClass& curve, const Pt3D& at) {
    // Null entries are left out, so the size of the result is the number of usable pieces. A
    // kernel that cannot split leaves the list empty, and the callers read that from the size.
    kelList pieces;
    curve_Kernel().SplitCurve(curve, at, &pieces);
    std::vector<EntData*> out;
    for (int32_t i = 0; i < pieces.GetCount(); ++i) {
        if (auto* e = static_cast<EntData*>(pieces.GetAt(i)))
            out.push_back(e);
    }
    return out;
}

void DeleteAll(const std::vector<EntData*>& entities) {
    for (EntData* e : entities)
        delete e;
}

}  // namespace

// The mode is ignored here. A point has no direction, so it answers the x axis as its tangent
// whatever t is, and 0 only when it has no definition point.
int16_t CurveClass::Evaluate(int16_t, double t, Pt3D* point, Pt3D* tangent) {
    if (Type() == ENT_POINT) {
        if (!HasPoints())
            return 0;
        if (point != nullptr)
            *point = RefPts(0);
        if (tangent != nullptr)
            tangent->Set(1, 0, 0);
        return 1;
    }
    // The scope must be a named local: it then lives until the kernel call in the return statement
    // has finished.
    KernelQuietScope quiet;
    return curve_Kernel().EvalCurveAt(*this, t, point, tangent);
}

// FootOf writes through all its pointers, so null ones are replaced by scratch. A null t becomes
// 0.0, which asks for the clamped foot; a caller who wants the foot on the extended curve must
// pass a t holding CURVE_UNCLAMPED.
bool CurveClass::ClosestPoint(int16_t mode, Pt3D p, Pt3D* foot, Pt3D* tangent, double* t) {
    Pt3D footScratch, tangentScratch;
    double tScratch = 0.0;
    return FootOf(mode, p, foot != nullptr ? foot : &footScratch,
                  tangent != nullptr ? tangent : &tangentScratch, t != nullptr ? t : &tScratch);
}

bool CurveClass::FootOf(int16_t mode, const Pt3D& p, Pt3D* foot, Pt3D* tangent, double* t) {
    // *t is input as well as output, so the request has to be read before anything is stored
    // there.
    const bool clamping = *t != CURVE_UNCLAMPED;
    if (clamping)
        *t = 0.0;
    foot->Zero();
    tangent->Zero();

    bool onCurve = true;
    if (Type() == ENT_POINT) {
        if (HasPoints())
            *foot = RefPts(0);
        *t = 0.0;
        return HasPoints();
    }
    if (Type() == ENT_LINE) {
        // An unclamped request overrides the caller's mode with 1 for lines.
        onCurve = static_cast<const LineClass*>(this)->ClosestPointRule(clamping ? mode : int16_t{1}, p, foot,
                                                                        tangent, t);
    } else {
        if (curve_Kernel().CurveClosestPoint(*this, p, foot, tangent, t) == 0)
            return false;
        // Mode 0 pulls a foot beyond an end back to that end: a kernel answer of t = 1.3 becomes
        // 1.0, and point and tangent are evaluated again there. The result must turn false here,
        // because the range test below sees only the corrected 1.0. Other modes keep 1.3 and fail
        // that test.
        if (clamping && mode == 0 && (*t < 0.0 || *t > 1.0)) {
            *t = *t < 0.0 ? 0.0 : 1.0;
            Evaluate(2, *t, foot, tangent);
            onCurve = false;
        }
    }
    // A foot beyond either end is not on the curve, whatever the mode.
    if (*t < 0.0 || *t > 1.0)
        onCurve = false;
    return onCurve;
}

// 0.0 stands both for a point and for a length the kernel could not compute.
double CurveClass::Length(double t0, double t1) {
    if (Type() == ENT_POINT)
        return 0.0;
    double length = 0.0;
    if (curve_Kernel().CurveLength(*this, CURVE_KERNEL_ACCURACY, &length, t0, t1) == 0)
        return 0.0;
    return length;
}

// The answer is 1 on every path, so it does not tell whether the kernel found a point.
int16_t CurveClass::ParamAtLength(double length, Pt3D* point, Pt3D* tangent, double* t) {
    Pt3D pointScratch, tangentScratch;
    double tScratch = 0.0;
    if (point == nullptr)
        point = &pointScratch;
    if (tangent == nullptr)
        tangent = &tangentScratch;
    if (t == nullptr)
        t = &tScratch;
    *t = 0.0;
    if (length == 0.0 || Type() == ENT_POINT) {
        Evaluate(2, 0.0, point, tangent);
        return 1;
    }
    if (Type() == ENT_LINE) {
        auto* line = static_cast<LineClass*>(this);
        const int32_t n = std::min(NumDefPts(), AllocatedPts());
        const Pt3D* pts = curve_ReadPts(*this);
        // walk[i] is the length from the start to definition point i. With walk 0, 3, 7 and length
        // 5 the search finds the 7 at index 2, so i is 1, the segment is 4 long and u is (5 - 3) /
        // 4 = 0.5. Searching from the second entry keeps i from becoming -1, and the min covers an
        // empty walk.
        const std::vector<double>& walk = line->Segments().Walk();
        // The first segment whose end reaches the length (sum >= length).
        const auto reach =
            std::lower_bound(walk.begin() + std::min<std::ptrdiff_t>(1, walk.size()), walk.end(), length);
        if (n >= 2 && reach != walk.end()) {
            const int32_t i = static_cast<int32_t>(reach - walk.begin()) - 1;
            const double segment = walk[i + 1] - walk[i];
            // A segment of no length, from two equal points, would divide by zero; its start is
            // taken.
            const double u = segment > 0.0 ? (length - walk[i]) / segment : 0.0;
            Pt3D on;
            Pt3D_Lerp(u, pts[i], pts[i + 1], &on);
            // The interpolated point is only a position; the closest point search turns it into
            // the parameter and tangent of the whole line.
            ClosestPoint(0, on, point, tangent, t);
            return 1;
        }
        *t = 1.0;
        Evaluate(2, 1.0, point, tangent);
        return 1;
    }
    curve_Kernel().CurvePointAtLength(*this, CURVE_KERNEL_ACCURACY, length, t, point, tangent);
    return 1;
}

CurveClass* CurveClass::Offset(int16_t mode, double distance, const Pt3D* normal, const Pt3D* side) {
    if (normal == nullptr)
        return nullptr;
    // In modes 1 and 3 the side point chooses the direction. Mode 1 also takes the distance from
    // it, while mode 3 keeps the size the caller gave. Other modes use the signed distance as it
    // comes.
    if ((mode == 1 || mode == 3) && side != nullptr) {
        Pt3D foot, tangent;
        ClosestPoint(0, *side, &foot, &tangent, nullptr);
        if (mode == 1)
            distance = Pt3D_Distance(*side, foot);
        // A negative distance lies towards normal x tangent. With normal (0,0,1) and tangent
        // (1,0,0), r is (0,1,0); a side point above the curve gives a positive product, so the
        // sign is turned.
        const Pt3D r = Pt3D_Unit(*normal ^ tangent);
        const Pt3D q = Pt3D_Unit(*side - foot);
        if (r * q > 0.0)
            distance = -distance;
    }
    CurveClass* made = nullptr;
    curve_Kernel().OffsetCurve(*this, *normal, distance, CURVE_OFFSET_TOLERANCE, &made);
    return made;
}

void CurveClass::BreakAt(int, double, const Pt3D* at) {
    // The pieces are handed back through these two globals. Clearing them first makes a null point
    // or a failed split read as no pieces.
    gBreakFirst = nullptr;
    gBreakSecond = nullptr;
    if (at == nullptr)
        return;
    std::vector<EntData*> pieces = KernelSplit(*this, *at);
    EntData* stored[2] = {nullptr, nullptr};
    // The slot follows the piece's place in the split, so if the model refuses the first piece,
    // the second still lands in stored[1].
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EntData* piece = pieces[i];
        // Only the first two are kept; a piece the model cannot take goes.
        if (i < 2 && ModelList != nullptr && ModelList->Append(piece)) {
            piece->Update();
            stored[i] = piece;
        } else {
            delete piece;
        }
    }
    gBreakFirst = stored[0];
    gBreakSecond = stored[1];
}

// Takes over the piece: it either enters the model or is deleted, and the slot is written only in
// the first case. Append is not tried for a piece that did not update.
void CurveClass::KeepBreakPiece(EntData* piece, bool updated, EntData** slot) {
    if (piece == nullptr)
        return;
    if (!updated || ModelList == nullptr || !ModelList->Append(piece)) {
        delete piece;
        return;
    }
    piece->Pen() = Pen();
    *slot = piece;
}

void CurveClass::SplitAt(const Pt3D* points, int count, kelList* out) {
    if (points == nullptr || out == nullptr)
        return;
    if (count == 1) {
        for (EntData* piece : KernelSplit(*this, points[0]))
            out->Add(piece);
        return;
    }
    if (count != 2)
        return;
    std::vector<EntData*> first = KernelSplit(*this, points[0]);
    std::vector<EntData*> second;
    // Split at A and then B, the curve gives start-A and A-end, and the second of these gives A-B
    // and B-end, so out receives three pieces in order.
    if (first.size() == 2) {
        out->Add(first[0]);
        if (CurveClass* rest = curve_Cast(first[1]))
            second = KernelSplit(*rest, points[1]);
        delete first[1];  // split again: its pieces stand for it
    } else {
        // The first point did not cut the curve in two, so the second is tried on the whole curve
        // and out receives two pieces at most.
        DeleteAll(first);
        second = KernelSplit(*this, points[1]);
    }
    if (second.size() == 2) {
        out->Add(second[0]);
        out->Add(second[1]);
    } else {
        DeleteAll(second);
    }
}

int16_t CurveClass::MoveEndTo(const Pt3D*, int16_t) {
    return 0;
}

// The base treats the curve as a single segment, so t passes through unchanged with index 0.
void CurveClass::ParamToSegment(double t, double* localT, int16_t* segment) {
    if (localT != nullptr)
        *localT = t;
    if (segment != nullptr)
        *segment = 0;
}

void CurveClass::Reverse(int16_t mode) {
    if (mode == 1) {
        DrawDirection(1);
        return;
    }
    if (mode != 0 || Type() != ENT_LINE)
        return;
    const int32_t n = AllocatedPts();
    // This non-const access counts as a change of the points, unlike curve_ReadPts, so data
    // derived from the old order is not taken as valid.
    Pt3D* pts = AccessPts(ENT_PTS_START);
    if (pts != nullptr)
        std::reverse(pts, pts + std::min(n, NumDefPts()));
}

CurveClass* CurveClass::ProjectToPlane(const Pt3D* planePoint, const Pt3D* planeNormal, int16_t option) {
    if (planePoint == nullptr || planeNormal == nullptr)
        return nullptr;
    const Pt3D n = Pt3D_Unit(*planeNormal);
    CurveServices& services = curve_Services();
    if (Type() == ENT_BSPL) {
        Pt3D origin, own;
        // The absolute value accepts opposite normals, and the limit allows about 0.08 degrees
        // between the planes. For parallel planes projection only shifts the curve, so moving its
        // definition points is enough.
        if (services.curve_GetPlane(*this, &origin, &own) && std::abs(Pt3D_Unit(own) * n) > 0.999999) {
            CurveClass* curve = curve_ProjectedCopy<CurveClass>(*this, n, *planePoint);
            if (curve == nullptr)
                return nullptr;
            curve->Update();
            return curve;
        }
    }
    if (Type() == ENT_POINT) {
        if (!HasPoints())
            return nullptr;
        auto* point = new PointClass();
        Pt3D at;
        Pt3D_ProjectOnPlane(&at, RefPts(0), n, *planePoint);
        point->AssignPts(&at, 1);
        return point;
    }
    // The kernel is the fallback, and the only route that uses the option.
    if (CurveClass* made = services.curve_ProjectToPlane(*this, *planePoint, n))
        return made;
    return curve_Kernel().ProjectCurveToPlane(*this, n, *planePoint, option);
}

int16_t CurveClass::TangentPoints(Pt3D from, Pt3D* out, int16_t* count) {
    int16_t scratch = 0;
    if (count == nullptr)
        count = &scratch;
    *count = 0;
    if (out == nullptr || Type() == ENT_LINE || Type() == ENT_POINT)
        return 0;
    const Pt3D normal = ActivePlane != nullptr ? ActivePlane->GetNormal() : Pt3D(0, 0, 1);
    curve_Kernel().CurveTangentPoints(*this, from, normal, out, count);
    *count = std::clamp<int16_t>(*count, 0, 10);
    // Points the curve's own closest point does not confirm are dropped; the one
    // that moves into a dropped place is tested too.
    for (int16_t i = 0; i < *count;) {
        Pt3D foot;
        // Mode 0 with a null t keeps the foot within the ends, so a tangent point on the curve's
        // extension is dropped as well.
        ClosestPoint(0, out[i], &foot, nullptr, nullptr);
        if (Pt3D_Distance(foot, out[i]) > CURVE_KERNEL_ACCURACY) {
            std::copy(out + i + 1, out + *count, out + i);
            --*count;
        } else {
            ++i;
        }
    }
    return *count;
}
