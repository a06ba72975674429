// The free-form curve kinds registered with the kernel interface and the curve
// entities (see freeform_curves.h).
#include "modeling/acis/registry/freeform_curves.h"

#include <cmath>
#include <new>

#include "modeling/acis/curves/control_data.h"
#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/curves/edge_curves.h"
#include "modeling/acis/curves/freeform.h"
#include "modeling/acis/curves/kernel_curves.h"
#include "modeling/acis/curves/law.h"
#include "modeling/acis/documents/record_data.h"
#include "modeling/acis/session/body_xform.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/acis/session/report.h"
#include "modeling/acis/session/services.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/freeform_kernel.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/mesh/faceting.h"

namespace {

// A scaling whose three factors differ: the kernel makes a new edge for it.
bool IsNonUniformScale(const Matrix3D& m) {
    // The kind is tested first because other matrices can have unequal diagonals too: a quarter
    // turn about z has 0, 0, 1 there and must not be taken for a scale.
    if (m.GetType() != MATRIX3D_SCALE)
        return false;
    // Factors 2, 2, 3 differ in the second comparison, 2, 2, 2 in neither. The limit is much
    // tighter than the 1e-6 of GEI_ScaleBody: 1 and 1.000000001 already count as different here.
    return std::abs(m.m[0][0] - m.m[1][1]) > 1e-12 || std::abs(m.m[0][0] - m.m[2][2]) > 1e-12;
}

// Holds no state of its own, so one instance is enough. Most overrides only adapt their arguments
// to the GEI_* calls; TransformByKind, EdgeIds and SetErrorReporting add steps of their own.
class AcisFreeformKernel : public FreeformKernel {
  public:
    int16_t WireFromControlPoints(CurveClass& curve, int degree, const std::vector<Pt3D>& poles,
                                  const std::vector<double>& weights,
                                  const std::vector<double>& knots) override {
        // Four poles with four weights pass 1 and the weight array; four poles without weights
        // pass 0 and a null pointer.
        return GEI_MakeSplineFromControlPoints(
            degree, weights.empty() ? 0 : 1, static_cast<int>(poles.size()), static_cast<int>(knots.size()),
            knots.data(), poles.data(), weights.size() == poles.size() ? weights.data() : nullptr, &curve);
    }
    int16_t FacetCurve(CurveClass& curve, double tolerance) override {
        return GEI_FacetFreeformCurve(&curve, tolerance);
    }
    int16_t EdgeToSplineArray(CurveClass& curve, NurbDataClass* record, bool reparameterise) override {
        return GEI_EdgeToSplineArray(&curve, record, reparameterise ? 1 : 0);
    }
    int16_t ReverseCurve(CurveClass& curve) override { return GEI_ReverseCurve(&curve); }
    int16_t TransformEntityBody(CurveClass& curve, const Matrix3D& matrix) override {
        return GEI_TransformEntityBody(&curve, matrix);
    }
    int16_t TransformByKind(CurveClass& curve, const Matrix3D& matrix, bool* newEdge) override {
        if (newEdge != nullptr)
            *newEdge = false;
        // Rigid motions, mirrors and uniform scales are exact general transforms of
        // the body; only a non-uniform scale needs a new edge.
        if (IsNonUniformScale(matrix)) {
            // A nonzero answer means both success and a new edge, so *newEdge stays false when the
            // kernel fails.
            const int16_t made = GEI_TransformSplineControlPoints(&curve, matrix);
            if (newEdge != nullptr)
                *newEdge = made != 0;
            return made;
        }
        // A scale of 2, 2, 2 ends here, as a translation does, and *newEdge keeps the false set
        // above.
        return GEI_TransformEntityBody(&curve, matrix);
    }
    void CopyBodyTo(const EntData& from, EntData& to, bool renumber) override {
        GEI_CopyBodyTo(&from, &to, renumber);
    }
    int16_t WriteKernelField(CurveClass& curve, FILE* stream, signed char mode) override {
        return GEI_WriteKernelField(&curve, stream, mode);
    }
    int16_t RestoreEntityBodies(CurveClass& curve, FILE* stream, signed char mode, long recordEnd) override {
        return GEI_RestoreEntityBodies(&curve, stream, mode, recordEnd);
    }
    void EdgeIds(EntData& entity, std::vector<int32_t>* out) override {
        if (out == nullptr)
            return;
        // The ids are gathered first and then replace what the vector held; an entity without such
        // ids leaves it empty, not unchanged.
        IdList ids;
        GEI_GetSubEntityIds(&entity, 2, &ids);
        out->clear();
        for (int32_t i = 0; i < ids.GetCount(); ++i)
            out->push_back(*ids.GetAt(i));
    }
    int32_t GetEdgeEnds(EntData& entity, int32_t edgeId, EdgeEnds* out) override {
        return GEI_GetEdgeEnds(&entity, edgeId, out);
    }
    int32_t FindMatchingEdge(EntData& entity, const EdgeEnds& ends) override {
        return GEI_FindMatchingEdge(&entity, ends);
    }
    CurveClass* CurveFromEdgeId(EntData& entity, int32_t edgeId) override {
        return GEI_CurveFromEdgeId(&entity, edgeId);
    }
    CurveClass* MakeSpaceCurve(CurveClass& first, CurveClass& second, const Pt3D& firstDirection,
                               const Pt3D& secondDirection) override {
        return GEI_MakeSpaceCurve(&first, &second, firstDirection, secondDirection);
    }
    bool SetErrorReporting(bool on) override {
        // Read before the switch changes, so that a caller can silence the kernel for a few calls
        // and then pass the returned value back to restore the earlier setting.
        const bool previous = GEI_GetErrorReporting() != 0;
        GEI_SetErrorReporting(on ? 1 : 0);
        return previous;
    }
    int16_t LawCurve(const char* formula, double start, double end, EntData** out) override {
        return GEI_LawCurve(formula, start, end, out);
    }
    int16_t LawSurface(const char* formula, double uStart, double uEnd, double vStart, double vEnd,
                       EntData** out) override {
        return GEI_LawSurface(formula, uStart, uEnd, vStart, vEnd, out);
    }
};

}  // namespace

FreeformKernel& acis_FreeformKernel() {
    // Built on the first call and kept until the program ends, so the address handed to
    // curve_SetFreeformKernel needs no owner.
    static AcisFreeformKernel kernel;
    return kernel;
}

// ---- registration ----------------------------------------------------------------------------

namespace {

// The slot that registration fills, CurveFromEdge calls through and unregistration empties. Null
// means that no other maker is known. The reference lets callers assign to it.
EdgeCurveMaker& PreviousEdgeMaker() {
    static EdgeCurveMaker maker = nullptr;
    return maker;
}

bool IsFreeForm(const tvk::BodyPtr& wire) {
    // Without this test edge 0 below might not exist. A null or empty wire counts as not free-form
    // and so goes to the previous maker.
    if (!wire || wire->edgeCount() == 0)
        return false;
    const tvk::EdgeCurveKind kind = tvk::edgeCurveKind(*wire, 0);
    // The test names the kinds that are not free-form, so a kind added to the enumeration later
    // counts as free-form until it is listed here.
    return kind != tvk::EdgeCurveKind::straight && kind != tvk::EdgeCurveKind::ellipse &&
           kind != tvk::EdgeCurveKind::none;
}

// The maker of GEI_CurveFromEdgeBody: free-form edges become B-splines of their
// own data; other edges go to the maker registered before.
CurveClass* CurveFromEdge(const tvk::BodyPtr& wire) {
    if (IsFreeForm(wire)) {
        // From here on a failure answers null; the previous maker is not tried for a free-form
        // edge.
        const std::shared_ptr<tvk::geom::CurveEdge> edge = tvk::geom::CurveEdge::make(wire);
        EntData* made = nullptr;
        if (!edge || GEI_IntcurveEdgeToCurve(*edge, 2, 1, &made) == 0)
            return nullptr;
        // A curve passes to the caller, who then owns it. An entity of another class is deleted
        // below, as nothing else here would free it.
        if (auto* curve = dynamic_cast<CurveClass*>(made))
            return curve;
        delete made;
        return nullptr;
    }
    return PreviousEdgeMaker() != nullptr ? PreviousEdgeMaker()(wire) : nullptr;
}

EntData* NewKernelCurve() {
    // Answers null instead of throwing when there is no memory for the object.
    return new (std::nothrow) ACurveClass();
}

}  // namespace

void acis_RegisterFreeformCurves() {
    GEI_SetCurveEdgeBuilder(ENT_SPLINE, &GEI_MakeSplineEdge);
    GEI_SetCurveEdgeBuilder(ENT_BSPL, &acis_MakeBSplEdge);
    GEI_SetCurveEdgeBuilder(ENT_ACURVE, &GEI_MakeACurveEdge);
    acis_SetEntityMaker(AcisEntityKind::kernelCurve, &NewKernelCurve);
    const EdgeCurveMaker previous = GEI_SetEdgeCurveMaker(&CurveFromEdge);
    // On a second registration the maker handed back is CurveFromEdge itself. Storing it would
    // make CurveFromEdge call itself without end for a straight edge.
    if (previous != &CurveFromEdge)
        PreviousEdgeMaker() = previous;
    curve_SetFreeformKernel(&acis_FreeformKernel());
}

void acis_UnregisterFreeformCurves() {
    GEI_SetCurveEdgeBuilder(ENT_SPLINE, nullptr);
    GEI_SetCurveEdgeBuilder(ENT_BSPL, nullptr);
    GEI_SetCurveEdgeBuilder(ENT_ACURVE, nullptr);
    // Cleared only while it is still the maker set here, so one registered later by someone else
    // survives.
    if (acis_EntityMaker(AcisEntityKind::kernelCurve) == &NewKernelCurve)
        acis_SetEntityMaker(AcisEntityKind::kernelCurve, nullptr);
    // The saved maker has to be read here, before the slot is emptied below. Setting it also tells
    // which maker was in place, and that decides whether the swap is undone.
    const EdgeCurveMaker current = GEI_SetEdgeCurveMaker(PreviousEdgeMaker());
    if (current != &CurveFromEdge)
        GEI_SetEdgeCurveMaker(current);  // a later maker stays in place
    PreviousEdgeMaker() = nullptr;
    curve_SetFreeformKernel(nullptr);
}
