// The splines placed point by point, each with a live preview: BSpline (a
// spline through the clicked points), Vector (the clicked points are its
// control points) and Bezier (through the clicked points with a tangent
// handle at each). They share the point bar (X, Y and Z typed in the edit
// bar: right after a click they move that point, else they add one) and the
// recording of the growing spline: one undo command for its creation, then
// one for each further placed point (none while a point is dragged).
#pragma once

#include <cstdint>
#include <functional>

#include "modeling/editbar/editbar.h"
#include "modeling/input/input_event.h"
#include "modeling/math/pt3d.h"

class BSplClass;

// The point input of one spline: the tool's settings and the number of
// points its spline was last built from (a press is fed twice, before and
// after its point is accepted; only a new point builds).
class SplineInput : public InputEvent {
  public:
    SplineInput(int16_t minPts, InputFeedbackProc feedback);
    int32_t built = 0;
};

// The tool entries, run by the palette loop until the tool is left.
void spline_BSplineTool();
void spline_VectorTool();
void spline_BezierTool();

// The rubber-band callbacks of the point inputs.
int16_t spline_BSplineRubberBand(InputEvent* record, Pt3D point, int16_t mode);
int16_t spline_VectorRubberBand(InputEvent* record, Pt3D point, int16_t mode);
int16_t spline_BezierRubberBand(InputEvent* record, Pt3D point, int16_t mode);

// Clears the current spline and the clicked-point flag, makes the record the
// active input, shows (0, 0, 0) in the point bar and installs its handler.
void spline_StartPointInput(SplineInput* record);
// Shows a point in the three-field point bar.
void spline_FillPointBar(const Pt3D& point);
// The edit bar's handler for typed coordinates (acts on Enter only).
int16_t spline_PointBarApply(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t live);

// Puts a spline into the model or records a change of its points, each as one
// undo command. `make` builds the spline (given null) or refills it (given the
// current spline) and answers it, null when it cannot be made. A spline not
// yet in the model is appended and recorded as created; one in the model has
// its points recorded before the change, except while a point is dragged
// (mode 2), which records nothing. Answers the spline, null when none.
BSplClass* spline_RecordNew(BSplClass* spline, int16_t mode,
                            const std::function<BSplClass*(BSplClass*)>& make);

// The control points of a Vector spline from the clicked ones: three points
// p0, p1, p2 give (p0, p1, p1, p2), more are taken as they are.
void spline_VectorPoints(const Pt3D* points, int32_t count, Pt3D* out, int32_t* outCount);
// Closes a through spline whose last point is its first: both end slopes set
// to one tangent, along the chord across the seam.
void spline_CloseThrough(BSplClass* spline);
