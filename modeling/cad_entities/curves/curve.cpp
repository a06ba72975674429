// CurveClass: construction, the EntData operations every curve shares, and its
// own members (closure, facet option, trim arrows, render primitive, kernel edge).
#include "modeling/cad_entities/curves/curve.h"

#include <algorithm>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/math/matrix3d.h"
#include "modeling/ports/solid_port.h"
#include "modeling/undo/hook/undo.h"

// Keeps what curves share in step with their geometry: display points, extents, snap data and
// render primitive. Transform, TransformDefPoints and Update first destroy the primitive, because
// it shows the old shape. A kind with fields of its own calls TransformDefPoints, moves those
// fields by the kind it answers, then calls FinishTransform, which runs the kind's Update before
// dependents follow. Faceting goes through FacetEdge, which hands the curve and a tolerance from
// the display mode to the kernel.
EntData* gBreakFirst = nullptr;
EntData* gBreakSecond = nullptr;

// The modes do not run from coarse to fine: 5 (0.005) lies between 3 (0.01) and 4 (0.001), so
// compare the tolerances, not the mode numbers.
double curve_FacetTolerance(int displayMode) {
    switch (displayMode) {
        case 1:
            return 0.075;
        case 2:
            return 0.05;
        case 3:
            return 0.01;
        case 4:
            return 0.001;
        case 5:
            return 0.005;
        default:
            return 0.0;
    }
}

CurveClass* curve_Cast(EntData* entity) {
    return dynamic_cast<CurveClass*>(entity);
}

CurveClass::CurveClass() {
    const int preferred = curve_Services().CurveDisplayPreference();
    // A preference outside 0 to 5 falls back to mode 2, which facets at 0.05; 0 is accepted and
    // gives tolerance 0.0.
    Flags().displayMode = static_cast<uint8_t>(preferred >= 0 && preferred <= 5 ? preferred : 2);
}

CurveClass::~CurveClass() {
    // The derived part is already destroyed here, so virtual calls made from DropBody reach
    // CurveClass's own versions. The field is cleared only after the call, since DropBody is given
    // the curve and not the body.
    if (kernelObject_)
        curve_Kernel().DropBody(*this);
    kernelObject_ = {};
    preparedEdge_.reset();
    DestroyRenderPrimitive();
}

// ---- EntData operations ---------------------------------------------------------

int16_t CurveClass::Undo(int action, int32_t value) {
    return undo_RecordPointsEntity(this, action, value, __FILE__, __LINE__);
}

void CurveClass::SetDisplayMode(int mode) {
    EntData::SetDisplayMode(mode);
    // Kind 0 refills the display points at the new mode's tolerance and leaves the extents and
    // snap data alone, as the geometry has not changed.
    Tessellate(0, 0, 0);
}

void CurveClass::Tessellate(int kind, double, double) {
    const int32_t type = Type();
    if (type != ENT_POINT && type != ENT_LINE) {
        double tolerance = curve_FacetTolerance(Flags().displayMode);
        // In mode 2 a helix gets 0.05 / 5 = 0.01; mode 4 keeps its 0.001.
        if (type == ENT_ACURVE && IsSubType(ENT_QUERY_VALUE) == 10 && Flags().displayMode != 4)
            tolerance /= 5.0;  // helices need the finer chord to look round
        FacetEdge(tolerance);
    }
    // Stands outside the type test, so points and lines refresh their extents and snap data too.
    if (kind == 2) {
        ComputeExtents(17);
        SetSnapCache(ent_Services().SCData_RebuildSnapCache(*this));
    }
}

void CurveClass::FacetEdge(double tolerance) {
    curve_Kernel().FacetCurve(*this, tolerance);
}

void CurveClass::Transform(int kind, Matrix3D matrix) {
    DestroyRenderPrimitive();
    EntData::Transform(kind, matrix);
}

int CurveClass::TransformDefPoints(int kind, const Matrix3D& matrix) {
    DestroyRenderPrimitive();
    const std::vector<PointMark>& marks = PointMarks();
    const int32_t n = AllocatedPts();
    // Without marks there is nothing to move singly, so a stretch becomes a move of the whole
    // curve.
    if (marks.empty() || n == 0)
        kind = 2;
    if (kind == 1) {
        // The translation sits in the matrix's fourth row, so only that row is read and any
        // rotation or scale is ignored for marked points.
        const Pt3D move(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
        Pt3D* pts = AccessPts(ENT_PTS_START);
        for (const PointMark& mark : marks) {
            // Marks keep plain indexes, so each is checked against the allocated count before it
            // is used to write.
            if (mark.index >= 0 && mark.index < n)
                pts[mark.index] += move;
        }
    } else if (kind == 2 || kind == 3) {
        Pt3D_TransformArray(n, n > 0 ? AccessPts(ENT_PTS_START) : nullptr, matrix);
    }
    // May differ from the kind passed in: 1 comes back as 2 when there were no marks, and the
    // caller must then transform its own fields as well.
    return kind;
}

void CurveClass::FinishTransform(int kind) {
    // Virtual, so the kind's own fields are derived again before link_Propagate lets dependents
    // read the curve.
    Update();
    if (kind != 3)
        link_Propagate(0, this);
}

int CurveClass::Assign(const EntData* from) {
    const int result = EntData::Assign(from);
    renderPrimitive_ = 0;
    return result;
}

EntData* CurveClass::Clone(const Matrix3D& matrix) const {
    EntData* copy = EntData::Clone(matrix);
    // The destructor frees whatever handle it holds, so a handle shared with the source would be
    // destroyed twice.
    if (CurveClass* curve = curve_Cast(copy))
        curve->renderPrimitive_ = 0;
    return copy;
}

int CurveClass::Update() {
    DestroyRenderPrimitive();
    return EntData::Update();
}

// ---- members ------------------------------------------------------------------

bool CurveClass::IsClosed() {
    Pt3D a, b;
    // A curve that cannot be evaluated at either end counts as open. The comparison is strict: a
    // gap of 0.000009 is closed, one of 0.00001 is not.
    if (Evaluate(1, 0.0, &a, nullptr) == 0 || Evaluate(1, 1.0, &b, nullptr) == 0)
        return false;
    return Pt3D_Distance(a, b) < CURVE_CLOSED_TOLERANCE;
}

void CurveClass::SetFacetOption(bool on) {
    if (on) {
        Flags().SetBits(CURVE_FACET_OPTION);
    } else {
        Flags().ClearBits(CURVE_FACET_OPTION);
    }
}

bool CurveClass::HasFacetOption() const {
    return Flags().TestBits(CURVE_FACET_OPTION, 1);
}

void CurveClass::SetTrimArrows(int16_t on, const Pt3D* direction) {
    trimArrows_ = on;
    if (on == 0) {
        trimDirection_.reset();
        return;
    }
    Pt3D d;
    if (direction != nullptr) {
        d = *direction;
    } else if (!ent_Services().CurrentViewDirection(&d)) {
        return;  // no view: an earlier direction stays
    }
    if (!trimDirection_)
        trimDirection_ = std::make_unique<Pt3D>();
    *trimDirection_ = d;
}

void CurveClass::DrawTrimArrows() {
    // The arrows can be on without a direction, when none was passed and no view could give one.
    if (!trimDirection_)
        return;
    const Pt3D direction = *trimDirection_;
    solid_Port().solid_DrawTrimArrows(*this, direction);
}

void CurveClass::RefreshAfterUpdate() {
    ComputeExtents(17);
    // Only hidden states 0 and 2 carry snap data; in any other state the old cache is dropped.
    if (Flags().hiddenState == 0 || Flags().hiddenState == 2) {
        SetSnapCache(ent_Services().SCData_RebuildSnapCache(*this));
    } else {
        SetSnapCache(nullptr);
    }
    link_Propagate(0, this);
    Flags().SetNeedsRegen(0);
}

void CurveClass::DestroyRenderPrimitive() {
    if (renderPrimitive_ != 0)
        curve_Services().ren_DestroyPrimitive(renderPrimitive_);
    // Zero means no primitive, so repeated calls, such as Transform followed by Update, do nothing
    // the second time.
    renderPrimitive_ = 0;
}
