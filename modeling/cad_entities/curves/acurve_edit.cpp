// ACurveClass editing: adding and removing points, transforms, assignment and
// copies, reversal, and the edge copy's search for its parent's edge.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/curve_util.h"
#include "modeling/cad_entities/curves/freeform_kernel.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/math/matrix3d.h"

namespace {

bool Same(const Pt3D& a, const Pt3D& b) {
    return std::abs(a.x - b.x) < 1e-6 && std::abs(a.y - b.y) < 1e-6 && std::abs(a.z - b.z) < 1e-6;
}

// The foot of p on the line through e along d (e itself for a zero direction).
Pt3D FootOnLine(const Pt3D& p, const Pt3D& e, const Pt3D& d) {
    const double dd = d * d;
    if (dd <= 1e-24)
        return e;
    return e + d * (((p - e) * d) / dd);
}

}  // namespace

// ---- points ---------------------------------------------------------------------------------------

void ACurveClass::AddPoint(const Pt3D& point) {
    if (IsSubType(ACURVE_NURBS) == 0 && IsSubType(ACURVE_THROUGH_POINTS) == 0)
        return;
    const int32_t n = AllocatedPts();
    if (n < 2)
        return;
    std::vector<Pt3D> pts(curve_ReadPts(*this), curve_ReadPts(*this) + n);
    Pt3D foot, tangent;
    double t = 0.0;
    ClosestPoint(0, point, &foot, &tangent, &t);
    if (t > 0.0 && t < 1.0) {
        int32_t at = -1;
        for (int32_t i = 0; i < n && at < 0; ++i) {
            double ti = 0.0;
            ClosestPoint(0, pts[static_cast<std::size_t>(i)], nullptr, nullptr, &ti);
            if (std::abs(ti - t) < 1e-7)
                return;  // a point is already there
            if (ti > t)
                at = i;
        }
        if (at < 0)
            return;
        pts.insert(pts.begin() + at, foot);
    } else if (t == 0.0 || t == 1.0) {
        Pt3D end, direction;
        Evaluate(2, t, &end, &direction);
        const Pt3D beyond = FootOnLine(point, end, direction);
        // Beyond the end the new point goes before the last two (for subtype 2,
        // the end handles).
        pts.insert(t == 0.0 ? pts.begin() : pts.end() - std::min<int32_t>(2, n), beyond);
    } else {
        return;
    }
    SetPtsArray(std::move(pts));
    if (IsSubType(ACURVE_NURBS) != 0)
        RebuildNurbData(curve_ReadPts(*this));
    Update();
}

void ACurveClass::RemovePoint(const Pt3D& point) {
    const bool nurbs = IsSubType(ACURVE_NURBS) != 0;
    if (!nurbs && IsSubType(ACURVE_THROUGH_POINTS) == 0)
        return;
    const int32_t n = AllocatedPts();
    if (n < 5)
        return;
    const int32_t searched = nurbs ? n : n - 2;  // the handles of subtype 2 stay
    std::vector<Pt3D> pts(curve_ReadPts(*this), curve_ReadPts(*this) + n);
    for (int32_t i = 0; i < searched; ++i) {
        if (Same(pts[static_cast<std::size_t>(i)], point)) {
            pts.erase(pts.begin() + i);
            SetPtsArray(std::move(pts));
            if (nurbs)
                RebuildNurbData(curve_ReadPts(*this));
            Update();
            return;
        }
    }
}

// ---- transforms and copies -----------------------------------------------------------------------

void ACurveClass::Transform(int kind, Matrix3D matrix) {
    DestroyRenderPrimitive();
    // A NURBS curve made from its record has no def points until they are
    // first needed; they are taken now, so that the record moves with them
    // and the edge rebuilt from it below is the transformed one.
    if (nurb_ && !HasPoints())
        MakeNurbData();
    const std::vector<PointMark> marks = PointMarks();
    if (marks.empty())
        kind = 2;
    const int32_t n = AllocatedPts();
    if (kind == 1) {
        const Pt3D move(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
        Pt3D* pts = AccessPts(ENT_PTS_START);
        for (const PointMark& mark : marks) {
            const int32_t i = mark.index;
            if (i < 0 || i >= n)
                continue;
            pts[i] += move;
            if (IsSubType(ACURVE_HELIX) != 0)
                RefreshHelixHeight();
            if (IsSubType(ACURVE_THROUGH_POINTS) != 0) {
                if (i == n - 2)
                    data_.s1 = 1;
                else if (i == n - 1)
                    data_.s2 = 1;
            }
        }
        SyncNurbData();
    } else {
        Pt3D_TransformArray(n, n > 0 ? AccessPts(ENT_PTS_START) : nullptr, matrix);
        if (IsSubType(ACURVE_HELIX) != 0)
            RefreshHelixHeight();
        SyncNurbData();
        if (KernelField()) {
            bool newEdge = false;
            if (curve_FreeformKernel().TransformByKind(*this, matrix, &newEdge) == 0)
                return;
            if (newEdge && IsSubType(ACURVE_NURBS) != 0 && nurb_) {
                // A non-uniform scale made a new edge: the record follows it.
                auto record = std::make_unique<NurbDataClass>();
                if (curve_FreeformKernel().EdgeToSplineArray(*this, record.get(), true) != 0) {
                    nurb_ = std::move(record);
                    SetPtsArray(std::vector<Pt3D>(nurb_->controlPoints));
                }
            }
        }
    }
    Update();
    if (kind != 3)
        link_Propagate(0, this);
}

int ACurveClass::Assign(const EntData* from) {
    const auto* source = dynamic_cast<const ACurveClass*>(from);
    if (source == nullptr)
        return 0;
    AssignPts(curve_ReadPts(*source), source->AllocatedPts());
    data_ = source->data_;
    nurb_ = source->nurb_ ? std::make_unique<NurbDataClass>(*source->nurb_) : nullptr;
    KernelField() = {};
    SetPreparedEdge(nullptr);
    curve_FreeformKernel().CopyBodyTo(*source, *this, false);
    Update();
    return 1;
}

EntData* ACurveClass::Clone(const Matrix3D& matrix) const {
    auto* copy = new (std::nothrow) ACurveClass();
    if (copy == nullptr)
        return nullptr;
    if (AllocatedPts() > 0)
        copy->AssignPts(curve_ReadPts(*this), AllocatedPts());
    copy->data_ = data_;
    if (nurb_)
        copy->nurb_ = std::make_unique<NurbDataClass>(*nurb_);
    FlagData::Duplicate(&copy->Flags(), &Flags());
    curve_FreeformKernel().CopyBodyTo(*this, *copy, true);
    copy->Transform(2, matrix);
    return copy;
}

void ACurveClass::Reverse(int16_t mode) {
    if (mode == 1) {
        CurveClass::Reverse(int16_t{1});
        return;
    }
    if (mode != 0)
        return;
    if (IsSubType(ACURVE_NURBS) != 0 && nurb_) {
        Pt3D* pts = AccessPts(ENT_PTS_START);
        if (pts != nullptr)
            std::reverse(pts, pts + AllocatedPts());
        std::reverse(nurb_->controlPoints.begin(), nurb_->controlPoints.end());
        std::reverse(nurb_->weights.begin(), nurb_->weights.end());
        // The knots are mirrored too, so that the curve is the same one traced
        // backwards whatever its knot spacing; the edge follows at once.
        if (!nurb_->knots.empty()) {
            const double low = nurb_->knots.front();
            const double high = nurb_->knots.back();
            std::reverse(nurb_->knots.begin(), nurb_->knots.end());
            for (double& k : nurb_->knots)
                k = low + high - k;
        }
        curve_Kernel().RebuildCurveBody(*this);
        return;
    }
    curve_FreeformKernel().ReverseCurve(*this);
}

// ---- following the parent's edge -----------------------------------------------------------------

void ACurveClass::MatchParentEdge() {
    EntData* parent = nullptr;
    if (!link_FindParent(LinkHead(), LINK_EDGE_SURF, 1, &parent) || parent == nullptr)
        return;
    FreeformKernel& kernel = curve_FreeformKernel();
    std::vector<int32_t> ids;
    kernel.EdgeIds(*parent, &ids);
    if (std::find(ids.begin(), ids.end(), data_.pId) != ids.end())
        return;
    EdgeEnds ends;
    if (kernel.GetEdgeEnds(*this, -1, &ends) == 0)
        return;
    const int32_t found = kernel.FindMatchingEdge(*parent, ends);
    if (found != 0)
        data_.pId = found;
}
