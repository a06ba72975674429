// Point tracking's free operations: the two older pickers that collect points
// into a plain array, the one-point read they share, the hooks tracking
// installs in the application state, and the tracking state they keep
// between calls. The tracking of an InputEvent itself is in input_event.h.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/math/pt3d.h"

// Called with the new point count after each point input_PickPoints takes.
using InputPointCountProc = void (*)(int16_t count);

// Collects points into points from index start (the vector grows as needed).
// A positive *count is the number wanted; zero or negative means no limit.
// markMode 1 collects until the count is reached or the user ends the input
// (Enter, a finish signal, the tool left); any other markMode takes one event
// pass. *count becomes the index after the last point taken; *button the
// button of the last event.
void input_PickPoints(int32_t* count, std::vector<Pt3D>& points, int16_t markMode, int16_t* button,
                      int16_t start, InputPointCountProc onPoint);
// input_PickPoints, then (unless the tool was left) every point from the
// second up to |count| + start brought into the plane through the first
// point normal to the work plane: along the view direction without a snap,
// else by orthogonal projection.
void input_PickPointsInPlane(int32_t* count, std::vector<Pt3D>& points, int16_t markMode, int16_t* button,
                             int16_t start, InputPointCountProc onPoint);
// Reads one event and its point (the snapped cursor point, or the pointer on
// the work plane, rounded to the grid when grid snapping is on). An event
// outside the current drawing window or its view's area leaves *point and
// gives button 0; Enter returns at once; in mode 1 a primary press waits for
// the release.
void input_GetOnePoint(int16_t mode, int16_t* button, uint8_t* key, Pt3D* point);

// The redraw-done hook tracking installs: raises the redraw flag. True.
int16_t input_OnRedrawDone(int16_t value);
// The key-event hook of tracking mode 2: the user ended the input. True.
int16_t input_OnTrackKey(int32_t value);

// The input-ended flag: set when the user ended the running point input.
int16_t input_InputEnded();
void input_SetInputEnded(int16_t value);
// The point input_PickPoints accepted last ((0, 0, 0) at start).
Pt3D input_LastPickedPoint();
// The pixel of a model point in the current view; (x, y) truncated without one.
void input_ModelToPixel(const Pt3D& point, int16_t* h, int16_t* v);

// The tracking state back to its start (tests, a new program run).
void input_ResetTrackState();
