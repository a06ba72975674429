// Tangent and perpendicular line ends: while a line is dragged from a point
// on a curve, the start slides along the curve so that the line leaves it
// tangentially or square, whichever the drag direction suggests; when the
// cursor rests on another curve the end does the same, so a line can touch
// two circles. The choice is made from the angle between the drag and the
// curve once the cursor is more than 8 pixels from the start; the solved
// ends carry tangent or perpendicular marks while the line is dragged.
//
// Everything here works in the current view (screen positions, the viewing
// direction) and reads the snap state for the curve under the cursor. A
// failed query or a solution outside the snap aperture never stops the
// input: the end concerned is released and follows the cursor.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class CurveClass;
class InputEvent;

// The kinds of a line end.
inline constexpr int16_t LINE_END_HIDDEN = -1;  // a remembered mark that is not shown
inline constexpr int16_t LINE_END_NONE = 0;
inline constexpr int16_t LINE_END_ON_CURVE = 3;  // on a curve, not decided yet
inline constexpr int16_t LINE_END_ON_FACE = 5;
inline constexpr int16_t LINE_END_FREE = 20;
inline constexpr int16_t LINE_END_TANGENT = 21;
inline constexpr int16_t LINE_END_PERPENDICULAR = 22;

// The decision distance (|dx| + |dy| pixels), the tangent cone, the
// convergence of the two-end passes and their count.
inline constexpr int LINE_DECIDE_PIXELS = 8;
inline constexpr double LINE_TANGENT_CONE = 0.707;
inline constexpr double LINE_SOLVE_CONVERGED = 1e-6;
inline constexpr int LINE_SOLVE_PASSES = 10;

// How a line end was snapped.
struct LineSnapRecord {
    Pt3D point;
    int16_t screenX = -1;
    int16_t screenY = -1;
    int16_t kind = LINE_END_HIDDEN;
    CurveClass* curve = nullptr;  // not owned
};

// The snap record of the point the cursor is at: its screen position, the
// snap state's kind (tangent and perpendicular snaps as end kinds) and curve.
LineSnapRecord line_SnapAtCursor(const Pt3D& cursor);

// The smart ends of one drag: `start` is the first point's snap record
// (its kind decided here once), *s and *e the line's two ends, which may be
// rewritten, as are the record's points 0 and 1. Applies only to the drag
// (INPUT_PHASE_DRAG) and the drop that accepts it (INPUT_PHASE_DROP), and
// only when the start lies on a curve; 1 when it applied.
int16_t line_SmartEnds(InputEvent* record, LineSnapRecord* start, int16_t phase, const Pt3D& cursor, Pt3D* s,
                       Pt3D* e);

// The steps, for tests and the benchmark.
void line_DecideStartKind(InputEvent* record, LineSnapRecord* start, const Pt3D& cursor);
int16_t line_TangentOrPerp(CurveClass* curve, const Pt3D& onCurve, const Pt3D& other);
// The plane of the curve at a point on it: false when it has none (a point on
// a straight line has none).
bool line_CurvePlaneAt(CurveClass* curve, const Pt3D& onCurve, Pt3D* normal, Pt3D* point);
void line_ClassifyEnd(const LineSnapRecord& start, LineSnapRecord* end, const Pt3D& cursor);
bool line_SolveOneEnd(LineSnapRecord* start, LineSnapRecord* end, int16_t x, int16_t y);
bool line_SolveBothEnds(LineSnapRecord* start, LineSnapRecord* end, int16_t x, int16_t y,
                        int* passes = nullptr);
// The candidate nearest the reference (the first of equals); with none, the
// curve's end nearer in parameter to the reference's foot.
void line_NearestCandidate(Pt3D* out, const Pt3D& reference, const Pt3D* candidates, int count,
                           CurveClass* curve);

// The marks on screen: the remembered start and end records (kind -1: none).
LineSnapRecord& line_StartMark();
LineSnapRecord& line_EndMark();
// Takes the old marks off (null: none) and draws the new ones (null: none).
void line_RefreshMarkers(const LineSnapRecord* oldStart, const LineSnapRecord* oldEnd,
                         const LineSnapRecord* newStart, const LineSnapRecord* newEnd);
void line_DrawMarker(const LineSnapRecord& record);
// The cursor state's tangent and alignment snaps (filters 11 and 18) off
// while an end is solved, and back to the user's choice once the point is
// accepted.
void line_SetTanPerpSnaps(bool on);
