// The Sketch tool: a freehand stroke of the mouse becomes a smooth NURBS
// curve (an ACurveClass of subtype 20), either freely in space or lying on a
// face of a solid or on a surface. Two picture buttons of the data-entry bar
// choose the mode, remembered as "LastSketchSelect"; Control held at the end
// of a stroke closes the curve with a tangent-continuous seam.
//
// The free fit: the samples make a temporary through spline, which is
// resampled at 40 points per view width (so the curve depends on its size
// on screen, not on the speed of the mouse), taken as NURBS, and its control
// points are faired within 0.008 view widths.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/math/pt3d.h"

class ACurveClass;
class BSplClass;
class CurveClass;
class EntData;

// The most samples a stroke takes (the shared point buffer's capacity); a
// stroke stops one below it, so that closing it has a place.
inline constexpr int32_t SKETCH_CAPACITY = 4000;
// Fewer samples make nothing.
inline constexpr int32_t SKETCH_MIN_SAMPLES = 5;
// The pointer moves this many pixels (in x or y) before the next sample.
inline constexpr int16_t SKETCH_SAMPLE_PIXELS = 4;
// Resampled points per view width; the fairing tolerance in view widths.
inline constexpr double SKETCH_POINTS_PER_WIDTH = 40.0;
inline constexpr double SKETCH_FAIR_SHARE = 0.008;
// The data-entry bar's mode buttons.
inline constexpr uint8_t SKETCH_MODE_FREE = 0;
inline constexpr uint8_t SKETCH_MODE_ON_FACE = 1;
inline constexpr int16_t SKETCH_PICTURE_FREE = 294;
inline constexpr int16_t SKETCH_PICTURE_ON_FACE = 306;

void spline_SketchTool();
// One stroke: mode 0 free, 1 on a picked solid or surface.
void spline_SketchStroke(int16_t mode);
// The Control-key hook: a new press sets the close flag, the release clears it.
int16_t spline_SketchKeyHook(int16_t value);

// The number of resampled points of a stroke of length L in a view of width
// W: trunc(40 L / W), at least 2 and at most SKETCH_CAPACITY - 1.
int32_t spline_ResampleCount(double length, double viewWidth);
// Refills the through spline from points evenly spaced along it (the count
// above), its exact last point kept; 0 when it cannot be measured or refilled.
int16_t spline_ResampleStroke(BSplClass* spline, double viewWidth);
// A subtype-20 curve's two control points beside its seam moved onto one
// line through the seam point (tangent continuity); others are left alone.
void spline_SmoothSeam(ACurveClass* curve);
// The free fit of the samples, not in the model: null for fewer than 5
// samples or when no curve can be made. Closed appends the first sample.
ACurveClass* spline_FitStroke(const Pt3D* samples, int32_t count, bool closed, double viewWidth);
// The free fit put into the model as one command and selected.
void spline_FitFreeStroke(const std::vector<Pt3D>& samples, bool closed);
// Projects the samples along the view onto the entity and fits a curve on
// its face; null (with the refusal shown) when the stroke leaves the body or
// crosses from one face of a solid to another.
CurveClass* spline_ProjectStroke(EntData* entity, const Pt3D* samples, int32_t count, bool closed);
void spline_SketchOnFace(const std::vector<Pt3D>& samples, EntData* entity, bool closed);

// What the on-face sketch asks of the modelling kernel. The defaults find
// no hit, so a sketch on a body is refused until the kernel answers them.
class SketchGeometryPort {
  public:
    virtual ~SketchGeometryPort() = default;
    // The points where the line from a to b meets the entity's body (at most
    // `most`); false when the intersection fails.
    virtual bool CurveBodyIntersect(EntData* /*entity*/, const Pt3D& /*a*/, const Pt3D& /*b*/, int /*most*/,
                                    std::vector<Pt3D>* /*hits*/) {
        return false;
    }
    // The face of a solid under a point; false when none.
    virtual bool FaceAt(EntData* /*solid*/, const Pt3D& /*point*/, int32_t* /*face*/) { return false; }
    // The curve projected onto the face (the caller owns it); null when none.
    virtual CurveClass* ProjectCurveOnFace(CurveClass* /*curve*/, EntData* /*entity*/, int32_t /*face*/) {
        return nullptr;
    }
};

// The installed port (a default instance when none is installed); the
// caller keeps ownership; null restores the default.
SketchGeometryPort& sketch_GeometryPort();
void sketch_SetGeometryPort(SketchGeometryPort* port);
