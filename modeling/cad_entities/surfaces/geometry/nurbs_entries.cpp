/*
 * Runs each edit on copies of an entity's spline data and makes a new entity from the result. The
 * surface edits follow one order: load, check, strip the end knots, work, restore the end knots,
 * make the entity; the flags from the strip have to reach the restore. The curve edit strips but
 * does not restore, since curve records are kept without end knots. Data that fail the check bring
 * up one message, while a failed load or a degree over the limit is told only by the return value.
 * TrimData_AddEndKnots stands apart and changes a caller's record in place.
 */
#include "modeling/cad_entities/surfaces/geometry/nurbs_entries.h"

#include <cstring>
#include <string>
#include <vector>

#include "modeling/acis/surfaces/spline_faces.h"
#include "modeling/base/istring.h"
#include "modeling/base/mem.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/nurbdata.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/nurbs_bridge.h"
#include "modeling/cad_entities/surfaces/geometry/nurbs_texts.h"
#include "modeling/math/nurbs/degree_elevate.h"
#include "modeling/math/nurbs/knot_insert.h"
#include "modeling/ports/message_port.h"

namespace {

// One message naming why the data cannot be worked on.
void ReportFault(NurbsFault fault) {
    std::string why;
    // Each case supplies only the reason, which is joined to a common opening below. A fault
    // without a case of its own gets the text about shape.
    switch (fault) {
        case NurbsFaultPoint:
            why = IString_Text(NURBS_TEXT_POINT, "a control point is not a finite number.");
            break;
        case NurbsFaultWeight:
            why = IString_Text(NURBS_TEXT_WEIGHT, "a weight is not above zero.");
            break;
        case NurbsFaultKnotOrder:
            why = IString_Text(NURBS_TEXT_KNOT_ORDER, "the knots are not in increasing order.");
            break;
        case NurbsFaultKnotCount:
            why = IString_Text(NURBS_TEXT_KNOT_COUNT,
                               "the number of knots does not match the control points and the degree.");
            break;
        default:
            why =
                IString_Text(NURBS_TEXT_SHAPE, "there are too few control points or the degree is below 1.");
            break;
    }
    message_Port().MessageBox(1,
                              IString_Text(NURBS_TEXT_CANNOT_WORK, "The B-spline data cannot be worked on:") +
                                  std::string(" ") + why,
                              IString_Text(NURBS_TEXT_CAPTION, "B-Spline"));
}

// The entity's surface, checked; false (reported) when it cannot be worked on.
bool LoadChecked(EntData* entity, NurbsSurface& s, SurfaceForms& forms) {
    // A failed load shows no message; only a surface that loaded and then failed the check is
    // reported.
    if (Srf_LoadFromEntity(entity, -1, s, nullptr, &forms) == 0)
        return false;
    // The fault value doubles as the condition: zero means that the data passed.
    if (const NurbsFault fault = NurbsSurface_Fault(s)) {
        ReportFault(fault);
        return false;
    }
    return true;
}

// Element 0 of the flags belongs to u and element 1 to v. They record what was done to each
// direction, and RestoreBoth needs the same pair.
void StripBoth(NurbsSurface& s, int flags[2]) {
    Knots_StripEnds(s.uDegree, s.uCount, s.uKnotCount, s.uKnots, s.uMult, flags[0]);
    Knots_StripEnds(s.vDegree, s.vCount, s.vKnotCount, s.vKnots, s.vMult, flags[1]);
}

void RestoreBoth(NurbsSurface& s, const int flags[2]) {
    NurbsSurface_ReserveEndKnots(s);
    Knots_RestoreEnds(s.uKnotCount, s.uKnots, s.uMult, flags[0]);
    Knots_RestoreEnds(s.vKnotCount, s.vKnots, s.vMult, flags[1]);
}

// A knot vector without end knots given its two ends, in a new MEM_Alloc array.
double* WithEndKnots(const double* knots, int32_t count) {
    // The first and last knots are doubled: 0 0 0 1 1 1 with count 6 becomes 0 0 0 0 1 1 1 1. The
    // count must be at least 1, since knots[0] and knots[count - 1] are read; the caller checks
    // that.
    auto* grown = static_cast<double*>(MEM_Alloc((static_cast<size_t>(count) + 2) * sizeof(double)));
    if (grown == nullptr)
        return nullptr;
    std::memcpy(grown + 1, knots, static_cast<size_t>(count) * sizeof(double));
    grown[0] = knots[0];
    grown[count + 1] = knots[count - 1];
    return grown;
}

}  // namespace

int16_t Srf_AddKnot(EntData* entity, int direction, double t, ASurfClass** result) {
    if (result == nullptr)
        return 0;
    *result = nullptr;
    NurbsSurface s;
    SurfaceForms forms;
    if (!LoadChecked(entity, s, forms))
        return 0;
    int flags[2] = {0, 0};
    StripBoth(s, flags);
    // Any direction other than 0 is taken as v. On failure the working copy is dropped with its
    // end knots still stripped, which touches nothing outside this function.
    const int code = NurbsSurface_InsertKnot(direction == 0 ? 0 : 1, s, t);
    if (code != 0)
        return static_cast<int16_t>(code);
    RestoreBoth(s, flags);
    // A return of 1 can also be the insertion's code for running out of memory, so a caller knows
    // that it has a surface only from a *result that is not null.
    return static_cast<int16_t>(Srf_MakeEntity(s, forms, result));
}

int16_t Srf_ElevateDegree(EntData* entity, ASurfClass** result) {
    if (result == nullptr)
        return 0;
    *result = nullptr;
    NurbsSurface s;
    SurfaceForms forms;
    if (Srf_LoadFromEntity(entity, -1, s, nullptr, &forms) == 0)
        return 0;
    // The limit is tested before the data check, so a surface of too high a degree returns -1
    // without a message even if its data are faulty too. Degree 22 still passes and becomes 23.
    if (s.uDegree > SRF_ELEVATE_MAX_DEGREE || s.vDegree > SRF_ELEVATE_MAX_DEGREE)
        return -1;
    if (const NurbsFault fault = NurbsSurface_Fault(s)) {
        ReportFault(fault);
        return 0;
    }
    int flags[2] = {0, 0};
    StripBoth(s, flags);
    // The work goes through two surfaces: u is raised from s into t, then v from t into q. The
    // flags taken from s are applied to q.
    NurbsSurface t, q;
    if (const int code = NurbsSurface_ElevateDegree(0, s, t))
        return static_cast<int16_t>(code);
    if (const int code = NurbsSurface_ElevateDegree(1, t, q))
        return static_cast<int16_t>(code);
    RestoreBoth(q, flags);
    return static_cast<int16_t>(Srf_MakeEntity(q, forms, result));
}

int16_t Crv_ElevateDegree(EntData* curveEntity, ACurveClass** result) {
    if (result == nullptr)
        return 0;
    *result = nullptr;
    NurbsCurve c;
    if (NurbsCurve_LoadFromEntity(curveEntity, c) == 0)
        return 0;
    if (c.degree > CRV_ELEVATE_MAX_DEGREE)
        return -1;
    // The records' convention holds points + degree - 1 knots; a full vector is
    // accepted as well and stripped first.
    const bool reduced = c.knotCount == c.count + c.degree - 1;
    // The check has to know which knot count to expect: for degree 3 and 4 points, 4 + 3 - 1 = 6
    // knots are the reduced form and 8 the full one.
    if (const NurbsFault fault = NurbsCurve_Fault(c, reduced)) {
        ReportFault(fault);
        return 0;
    }
    int stripped = 0;
    // The flag is not used again, because the new curve record keeps its knots without the ends.
    Knots_StripEnds(c.degree, c.count, c.knotCount, c.knots, c.mult, stripped);
    NurbsCurve d;
    if (NurbsCurve_ElevateDegree(c, d) != 0)
        return 0;
    // The elevation writes into a fresh curve, so the tags are copied over from the source.
    d.dataTag1 = c.dataTag1;
    d.dataTag2 = c.dataTag2;
    NurbDataClass record;
    NurbsCurve_ToNurbData(d, record);
    *result = new ACurveClass(record);
    return 1;
}

int16_t TrimData_AddEndKnots(TrimData* record) {
    if (record == nullptr || record->knotsU == nullptr || record->knotsV == nullptr ||
        record->knotCountU < 1 || record->knotCountV < 1)
        return 0;
    // Both new arrays are made before either old one is released, so a failure in one direction
    // leaves the whole record as it was.
    double* u = WithEndKnots(record->knotsU, record->knotCountU);
    double* v = WithEndKnots(record->knotsV, record->knotCountV);
    if (u == nullptr || v == nullptr) {
        if (u != nullptr)
            MEM_Free(u);
        if (v != nullptr)
            MEM_Free(v);
        return 0;
    }
    // The old arrays go back through MEM_Free, so they must have come from MEM_Alloc. Nothing
    // marks a record as already extended: a second call would add another pair of knots in each
    // direction.
    MEM_Free(record->knotsU);
    MEM_Free(record->knotsV);
    record->knotsU = u;
    record->knotsV = v;
    record->knotCountU += 2;
    record->knotCountV += 2;
    return 1;
}
