// The spline editing tools: Add Point and Remove Point (splines, NURBS
// curves and B-splines), Elevate Curve (the curve replaced by a NURBS curve
// of higher degree), Fair Spline (the control polygon smoothed within a
// typed tolerance; other curves after their conversion to NURBS) and the
// curve bridge (a cubic control-point spline from an end of one curve to an
// end of another, meeting both along their tangents). Each change is one
// undo command.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/editbar/editbar.h"
#include "modeling/math/pt3d.h"

class ACurveClass;
class BSplClass;
class CurveClass;
class EntData;

// A Remove Point on a curve with fewer def points is refused; 10000 for a
// kind that never gives one up.
int32_t spline_RemoveMinimum(const EntData* curve);
// Inserts (removes) the defining point at a location, by the curve's kind;
// false for a kind without points to edit.
bool spline_InsertPointAt(EntData* curve, const Pt3D& location);
bool spline_RemovePointAt(EntData* curve, const Pt3D& location);

// Remove Point on one curve as one command; false (with the refusal shown
// when the curve is at its minimum) when nothing changed.
bool spline_RemovePicked(EntData* curve, const Pt3D& location);
// Add Point on one curve as one command.
bool spline_AddPicked(EntData* curve, const Pt3D& location);

// The curve to fair: a control-point B-spline or a NURBS curve as it is;
// any other curve converted to a new NURBS curve once the user agrees
// (null when declined or when it cannot be converted).
EntData* spline_FairableCurve(EntData* curve);
// Fairs one picked curve as one command (a converted curve takes the
// picked one's place); false when nothing changed.
bool spline_FairPicked(EntData* curve, double tolerance);
// The fairing tolerance bar and its handler (a positive value is taken).
void spline_FillFairBar(double tolerance);
int16_t spline_FairBarApply(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t live);

// Elevates one curve and puts the result in its place (the caller's command).
// 1 replaced, -1 refused (degree 22 or more: the message shown), 0 nothing.
int16_t spline_ElevateReplace(EntData* curve);

// The bridge from the end of a nearest the pick pa to the end of b nearest
// pb: P0, P0 + T0, P3 + T3, P3, with the ends' tangents T0 and T3 (an end
// is the start when the pick's parameter is at most 0.5). False when either
// curve cannot be evaluated.
bool spline_BridgePoints(CurveClass* a, const Pt3D& pa, CurveClass* b, const Pt3D& pb, Pt3D out[4]);
// The bridge faired to meet both curves' ends with their tangents and
// curvature (GEI_DeformBridgeCurve), put into the model as one command; the
// new curve or null (nothing recorded).
EntData* spline_BridgePicked(CurveClass* a, const Pt3D& pa, CurveClass* b, const Pt3D& pb);

// The tool entries.
void spline_AddPointTool();
void spline_RemovePointTool();
void spline_ElevateTool();
void spline_FairTool();
void spline_BridgeTool();

// What the editing tools ask of the surface geometry. The default elevates
// nothing.
class CurveDegreePort {
  public:
    virtual ~CurveDegreePort() = default;
    // curve_ElevateDegree: 1 with a new NURBS curve of the next degree in
    // *elevated, -1 when the curve's degree is 22 or more, 0 when it gives no
    // NURBS data or the elevation fails.
    virtual int16_t ElevateDegree(EntData* /*curve*/, ACurveClass** elevated) {
        if (elevated != nullptr)
            *elevated = nullptr;
        return 0;
    }
};

// The installed port (a default instance when none is installed); the
// caller keeps ownership; null restores the default.
CurveDegreePort& curve_DegreePort();
void curve_SetDegreePort(CurveDegreePort* port);

// The fairing tolerance (inches), 0.1 at the start.
double& spline_FairTolerance();
