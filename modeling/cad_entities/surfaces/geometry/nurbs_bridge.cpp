/*
 * Copies spline data between entities and the work records, going through an intermediate kernel
 * record each way. A surface is read as entity, TrimData, NurbsSurface, and its knot
 * multiplicities are built last; Srf_MakeEntity runs the same path backwards and gives the new
 * entity to the caller. Curves pass through NurbDataClass instead, and their way back ends at that
 * record, from which the caller makes the entity. The calls share no state, and the loading and
 * making functions report failure only by returning 0.
 */
#include "modeling/cad_entities/surfaces/geometry/nurbs_bridge.h"

#include <new>

#include "modeling/acis/curves/control_data.h"
#include "modeling/acis/surfaces/spline_faces.h"
#include "modeling/base/mem.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/nurbdata.h"
#include "modeling/cad_entities/surfaces/asurf.h"

namespace {

constexpr double kLoadTolerance = 0.001;

}  // namespace

void NurbsSurface_FromTrimData(const TrimData& r, NurbsSurface& s) {
    // Starting from an empty surface drops whatever an earlier load left. The multiplicities stay
    // empty here; Srf_LoadFromEntity fills them afterwards, so another caller has to build them
    // itself.
    s = NurbsSurface{};
    s.uDegree = r.degreeU;
    s.vDegree = r.degreeV;
    s.uCount = r.countU;
    s.vCount = r.countV;
    s.uKnotCount = r.knotCountU;
    s.vKnotCount = r.knotCountV;
    // Rational in either direction keeps the weights: dropping them would change
    // the shape of a surface rational in u only.
    s.rational = (r.rationalU != 0 || r.rationalV != 0) ? 1 : 0;
    if (r.knotsU != nullptr)
        s.uKnots.assign(r.knotsU, r.knotsU + r.knotCountU);
    if (r.knotsV != nullptr)
        s.vKnots.assign(r.knotsV, r.knotsV + r.knotCountV);
    s.points.assign(static_cast<size_t>(r.countU), std::vector<Pt3D>(static_cast<size_t>(r.countV)));
    // Weights start at 1.0, so a record without a weight array still gives a full grid that
    // formulas for rational surfaces can read.
    s.weights.assign(static_cast<size_t>(r.countU), std::vector<double>(static_cast<size_t>(r.countV), 1.0));
    for (int i = 0; i < r.countU; ++i)
        for (int j = 0; j < r.countV; ++j) {
            // The flat arrays run along v first: with countV 4, the point i = 2, j = 1 is at index
            // 2 * 4 + 1 = 9. Srf_MakeEntity writes with the same formula, and the two must stay
            // alike.
            const size_t k = static_cast<size_t>(i) * r.countV + j;
            if (r.points != nullptr)
                s.points[i][j] = r.points[k];
            if (r.weights != nullptr)
                s.weights[i][j] = r.weights[k];
        }
    s.reserved = 0;
}

int Srf_LoadFromEntity(const EntData* entity, int edgeId, NurbsSurface& surface, NurbsCurve* curve,
                       SurfaceForms* forms) {
    // Boundary curves in a face's parameter space are not delivered by the kernel
    // interface: a load that asks for one fails instead of handing back an empty
    // curve the matching would read.
    if (edgeId != -1 || entity == nullptr)
        return 0;
    TrimData record;
    TrimData::Clear(&record);
    if (GEI_GetFaceSplineData(entity, &record) == 0)
        return 0;
    int ok = 1;
    // Running out of memory while the vectors grow is caught here so that control still reaches
    // the Free of the record below; a half-filled surface is emptied first.
    try {
        NurbsSurface_FromTrimData(record, surface);
        Knots_Multiplicities(surface.uKnots, kLoadTolerance, surface.uMult);
        Knots_Multiplicities(surface.vKnots, kLoadTolerance, surface.vMult);
        if (forms != nullptr)
            *forms = SurfaceForms{record.formU, record.formV, record.poleU, record.poleV};
        // Only loads without an edge get this far, so a caller that passes a curve gets it back
        // empty instead of with old data.
        if (curve != nullptr)
            *curve = NurbsCurve{};
    } catch (const std::bad_alloc&) {
        NurbsSurface_Free(surface);
        ok = 0;
    }
    TrimData::Free(&record);
    return ok;
}

int NurbsCurve_LoadFromEntity(EntData* curveEntity, NurbsCurve& curve) {
    if (curveEntity == nullptr)
        return 0;
    NurbDataClass record;
    record.Clear();
    if (GEI_EdgeToSplineArray(curveEntity, &record, 1) == 0)
        return 0;
    try {
        curve = NurbsCurve{};
        // The two tags are carried along untouched, and NurbsCurve_ToNurbData puts them back into
        // the same reserved words.
        curve.dataTag1 = record.reserved0;
        curve.dataTag2 = record.reserved1;
        curve.degree = record.degree;
        curve.rational = record.rational;
        curve.count = static_cast<int>(record.controlPoints.size());
        curve.points = record.controlPoints;
        curve.weights = record.weights;
        // A weight list that does not pair up with the points is replaced as a whole by ones, so
        // that points and weights can be indexed together.
        if (curve.weights.size() != curve.points.size())
            curve.weights.assign(curve.points.size(), 1.0);
        curve.knots = record.knots;
        curve.knotCount = static_cast<int>(record.knots.size());
        Knots_Multiplicities(curve.knots, kLoadTolerance, curve.mult);
    } catch (const std::bad_alloc&) {
        NurbsCurve_Free(curve);
        return 0;
    }
    record.Free();
    return 1;
}

int Srf_MakeEntity(const NurbsSurface& s, const SurfaceForms& forms, ASurfClass** result) {
    if (result == nullptr)
        return 0;
    *result = nullptr;
    TrimData record;
    TrimData::Clear(&record);
    record.countU = s.uCount;
    record.countV = s.vCount;
    // The knot counts come from the vectors themselves and not from uKnotCount and vKnotCount, so
    // they match the arrays copied below. The vectors must be in the full form again by now, with
    // any stripped end knots restored.
    record.knotCountU = static_cast<int32_t>(s.uKnots.size());
    record.knotCountV = static_cast<int32_t>(s.vKnots.size());
    record.degreeU = static_cast<int16_t>(s.uDegree);
    record.degreeV = static_cast<int16_t>(s.vDegree);
    record.rationalU = record.rationalV = static_cast<int16_t>(s.rational ? 1 : 0);
    // A rational surface has four numbers per point, the weight being the fourth, though the
    // weights travel in their own array.
    record.dimension = s.rational ? 4 : 3;
    record.formU = forms.formU;
    record.formV = forms.formV;
    record.poleU = forms.poleU;
    record.poleV = forms.poleV;
    const size_t total = static_cast<size_t>(s.uCount) * s.vCount;
    record.points = static_cast<Pt3D*>(MEM_Alloc(total * sizeof(Pt3D)));
    record.weights = static_cast<double*>(MEM_Alloc(total * sizeof(double)));
    record.knotsU = static_cast<double*>(MEM_Alloc(s.uKnots.size() * sizeof(double)));
    record.knotsV = static_cast<double*>(MEM_Alloc(s.vKnots.size() * sizeof(double)));
    // One check after all four allocations is enough because Clear ran first and Free takes the
    // record in whatever state it is.
    if (record.points == nullptr || record.weights == nullptr || record.knotsU == nullptr ||
        record.knotsV == nullptr) {
        TrimData::Free(&record);
        return 0;
    }
    for (int i = 0; i < s.uCount; ++i)
        for (int j = 0; j < s.vCount; ++j) {
            const size_t k = static_cast<size_t>(i) * s.vCount + j;
            record.points[k] = s.points[i][j];
            // The weight array is filled for a surface that is not rational too, with ones,
            // whatever s.weights holds.
            record.weights[k] = s.rational ? s.weights[i][j] : 1.0;
        }
    for (size_t k = 0; k < s.uKnots.size(); ++k)
        record.knotsU[k] = s.uKnots[k];
    for (size_t k = 0; k < s.vKnots.size(); ++k)
        record.knotsV[k] = s.vKnots[k];
    // The entity belongs to this function until the kernel accepts the record; after that the
    // caller owns it through *result.
    auto* entity = new ASurfClass();
    if (GEI_MakeSplineFace(&record, entity) != 0) {
        *result = entity;
    } else {
        delete entity;
    }
    TrimData::Free(&record);
    return *result != nullptr ? 1 : 0;
}

void NurbsCurve_ToNurbData(const NurbsCurve& c, NurbDataClass& d) {
    d.Clear();
    d.reserved0 = static_cast<int16_t>(c.dataTag1);
    d.reserved1 = static_cast<int16_t>(c.dataTag2);
    d.degree = static_cast<int16_t>(c.degree);
    d.rational = static_cast<int16_t>(c.rational ? 1 : 0);
    d.controlPoints = c.points;
    d.weights = c.rational ? c.weights : std::vector<double>(c.points.size(), 1.0);
    d.knots = c.knots;
    // The ends of the domain are read by the index rule for knots without end knots: degree 3, 4
    // points and knots 0 0 0 1 1 1 give knots[2] = 0 and knots[3] = 1. A full vector 0 0 0 0 1 1 1
    // 1 is long enough to pass this test too, but would give 0 and 0, so strip the knots before
    // the call. If the test fails, the range stays as Clear left it.
    if (c.degree >= 1 && c.count >= 2 && static_cast<int>(c.knots.size()) >= c.count + c.degree - 1) {
        d.paramStart = c.knots[c.degree - 1];
        d.paramEnd = c.knots[c.count - 1];
    }
}
