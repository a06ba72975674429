// The circle and arc tools that place points: Center Point and Opposite
// Point circles (two points, with the Control stamp), the 3-Point circle and
// arc (with tangent marks), the centre arc and the tangent arc (three
// points).
//
// Each shape is one point input whose rubber band shows it while the last
// point moves and keeps the edit bar filled; the accepted shape is one undo
// command (circle_Commit). A shape the points do not make (a second point on
// the first, collinear points) is refused with a message and nothing enters
// the model. The tools repeat until the user leaves them.
//
// Holding Control before a two-point circle's first point starts the stamp
// mode: each click drops a copy of the last circle with its first def point
// on the click, each copy its own command. Holding Control while placing a
// point of a 3-Point input marks the curve the point snaps onto: the circle
// or arc is made tangent to the marked curves (at most three).
#pragma once

#include <cstdint>

#include "modeling/input/input_event.h"

class CircleClass;

// The point input of one circle or arc.
class CircleInput : public InputEvent {
  public:
    CircleInput(int16_t minPts, int16_t maxPts, int32_t variant, InputFeedbackProc feedback);
    // The points the prompts have seen (a change means a point was added).
    int32_t seen = 0;
    // Whether a centre arc's plane was chosen (it then keeps its side).
    bool planeChosen = false;
};

void circle_CenterPointTool();
void circle_OppositePointTool();
// variant 1: the full circle (circle palette), 0: the arc (arc palette).
void circle_ThreePointTool(int16_t variant);
void arc_CenterPointTool();
void arc_TangentPointTool();

int16_t circle_TwoPointRubberBand(InputEvent* record, Pt3D point, int16_t phase);
int16_t circle_ThreePointRubberBand(InputEvent* record, Pt3D point, int16_t phase);
int16_t arc_CenterRubberBand(InputEvent* record, Pt3D point, int16_t phase);

// The record's temporary circle (made on first need, black, in the snapped
// face's plane or the work plane); null when none can be made.
CircleClass* circle_MakeTempCircle(CircleInput* record);
// Gives the temporary circle the three points, applies tangent marks
// (variants 1 and 2) and updates it: true when it makes a circle.
bool circle_SolveThreePoints(CircleInput* record, int32_t variant, const Pt3D points[3]);
// Chooses the circle's plane from three points (a centre arc keeps its side
// once chosen).
void circle_SetPlaneFromPoints(CircleClass* circle, const Pt3D points[3], bool* planeChosen);
// Replaces the temporary circle by one that touches the marked curves, when
// the construction finds one.
void circle_ApplyTangentMarks(CircleInput* record, const Pt3D points[3], bool arc);
// The prompt after point n of a three-point input and, with Control held,
// the tangent mark of the point's snap curve.
void circle_PointPrompt(int32_t n, int32_t variant);

// The Control hooks: a new press drops copies of the last circle at the
// clicks while Control is held; in a three-point input it marks tangents.
int16_t circle_StampKeyHook(int16_t value);
int16_t circle_TangentMarkHook(int16_t value);
