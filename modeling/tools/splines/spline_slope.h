// The Set Slope tool: changes the end slopes of a spline through points, the
// first and last legs of a control-point spline or a NURBS curve, and the
// tangent handles of a Bezier spline. A choice field of the data-entry bar
// holds the method, remembered as "SlopeMethod"; each pick applies it to the
// picked curve as one undo command.
//
//   1 free the picked end slopes of a through spline; reset the picked (or,
//     picked away from its points, every) handle of a Bezier spline
//   2 take the slope's direction from another curve, keeping its length
//   3 reverse the picked end slopes or handles
//   4 set the slope's angle in the active work plane, keeping its length
//   5 give the picked Bezier handles their automatic length
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/math/pt3d.h"

class BSplClass;
class CurveClass;
class EntData;
struct PickResult;

inline constexpr int16_t SLOPE_FREE = 1;
inline constexpr int16_t SLOPE_FROM_REFERENCE = 2;
inline constexpr int16_t SLOPE_REVERSE = 3;
inline constexpr int16_t SLOPE_ANGLE = 4;
inline constexpr int16_t SLOPE_HANDLE_LENGTH = 5;
// The choice list of the methods.
inline constexpr uint8_t SLOPE_METHOD_LIST = 11;

// What a pick of the curve hit: the defining points (their indices; empty
// when the curve was hit away from them) and the picked location.
struct SlopePick {
    std::vector<int32_t> points;
    Pt3D location;
};
SlopePick spline_SlopePickOf(const PickResult& result);

void spline_SetSlopeTool();
// The method on the picked curve, inside one command with the curve's data
// recorded first; a kind the method does not serve records a command that
// changes nothing.
void spline_ApplySlopeMethod(int16_t method, EntData* curve, const SlopePick& pick);

void spline_SlopeFree(EntData* curve, const SlopePick& pick);
void spline_SlopeReverse(EntData* curve, const SlopePick& pick);
void spline_SlopeHandleLength(EntData* curve, const SlopePick& pick);
// Method 4 with the angle given (degrees about the work plane's normal from
// its X axis).
void spline_SlopeAngleTo(EntData* curve, const SlopePick& pick, double degrees);
void spline_SlopeAngle(EntData* curve, const SlopePick& pick);
// Method 2 with the reference direction given (a curve's tangent where the
// user clicked on it): the slope takes its direction, keeping its length.
void spline_SlopeFromDirection(EntData* curve, const SlopePick& pick, Pt3D direction);
void spline_SlopeFromReference(EntData* curve, const SlopePick& pick);

// The Bezier anchor nearest a point (within 100000): its index; -1 for none.
int32_t spline_NearestAnchor(const BSplClass* spline, const Pt3D& point);
// Half the distance from anchor i to its nearer neighbouring anchor.
double spline_AutoHandleLength(const BSplClass* spline, int32_t anchor);
// The tangent of a curve where it runs nearest q, turned to point along v.
Pt3D spline_CurveDirectionAt(const Pt3D& v, const Pt3D& q, CurveClass* curve);
// The surface's parameter direction (u or v) at its point nearest q that lies
// nearer to v's line, in v's sense (both directions drawn as arrows); false,
// with *out untouched, when the surface has no point there.
bool spline_SurfaceDirectionAt(const Pt3D& v, const Pt3D& q, EntData* surface, Pt3D* out);
