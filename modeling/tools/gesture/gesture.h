// Mouse gestures: while the user holds Control and Shift, a stroke drawn with
// the left button in the current drawing window is read as a command. A
// diagonal stroke zooms in or out or goes back to the previous view, a
// horizontal or vertical stroke draws a construction line along the work
// plane's X or Y axis, and a dot on an entity toggles the display of its
// defining points.
//
// The Control+Shift key hook of the application state runs the recording
// (GESTURE_Record) and, when a stroke was taken, its action
// (GESTURE_Execute). Recording reads its input through the central event
// getter, so strokes replay from journals; the stroke's dots and its
// bounding frame are drawn by inverting the drawing window's picture and
// removed by inverting it again.
//
// A stroke is classified by a code: its start cell (1..9) in a 3 x 3 grid
// around the stroke's core box in bits 16 and up, and four 4-bit counters of
// crossings of the core box's left, top, right and bottom edges in bits 0..15.
//
// The actions that belong to later subsystems (construction lines, the
// active drawing view, the edges of solids and surfaces) go through
// GestureServices, whose defaults do nothing.
#pragma once

#include <cstdint>

#include "modeling/ui/rect/kelrect.h"

class EntData;

// Codes of the strokes that do something.
inline constexpr uint32_t GESTURE_ZOOM_IN = 0x11111;     // top left to bottom right
inline constexpr uint32_t GESTURE_ZOOM_OUT = 0x31111;    // top right to bottom left
inline constexpr uint32_t GESTURE_PREVIOUS_1 = 0x71111;  // bottom left upwards
inline constexpr uint32_t GESTURE_PREVIOUS_2 = 0x91111;  // bottom right upwards
inline constexpr uint32_t GESTURE_X_LINE_1 = 0x40101;    // horizontal, from the left
inline constexpr uint32_t GESTURE_X_LINE_2 = 0x60101;    // horizontal, from the right
inline constexpr uint32_t GESTURE_Y_LINE_1 = 0x21010;    // vertical, from the top
inline constexpr uint32_t GESTURE_Y_LINE_2 = 0x81010;    // vertical, from the bottom
inline constexpr uint32_t GESTURE_DOT = 0x50000;         // a dot in the centre cell
// The most points a stroke keeps.
inline constexpr int GESTURE_MAX_POINTS = 255;
// The undo command's name of the dot action.
inline constexpr uint32_t GESTURE_STR_DEFINING_POINTS = 3237;
// The cursor shown while recording.
inline constexpr int16_t GESTURE_CURSOR = 21;

class GestureServices {
  public:
    virtual ~GestureServices() = default;
    // line_AxisLine: a construction line through the tracked first point along
    // the work plane's X (1) or Y (2) axis, as one undo command.
    virtual void AxisLine(int16_t /*axis*/, kelPoint /*first*/, kelPoint /*last*/) {}
    // AuxViewClass::FitToFrame of the active drawing view.
    virtual void FitDrawingView(EntData* /*drawingView*/, double /*factor*/) {}
    // Whether a solid (type 4) or kernel surface (type 15) keeps, among the
    // curves that stand for its edges, one with the edge id.
    virtual bool HoldsEdgeCurve(EntData* /*owner*/, int32_t /*edgeId*/) { return false; }
    // The cursor tracker forgets its last screen point.
    virtual void ForgetLastPoint() {}
};

GestureServices& gesture_Services();
// The caller keeps ownership; null restores the defaults.
void gesture_SetServices(GestureServices* services);

// The code of a stroke of count points (the first point alone for one point
// or none).
uint32_t GESTURE_StrokeCode(int count, const kelPoint* points);
// Runs the recording loop while Control and Shift are held; true when a
// stroke was taken (first, last and code written) or a secondary press ended
// it (outputs untouched); false when the keys were released or the running
// tool was left.
bool GESTURE_Record(kelPoint* first, kelPoint* last, uint32_t* code);
// The action of a code; codes outside the table do nothing.
void GESTURE_Execute(kelPoint first, kelPoint last, uint32_t code);
// The Control+Shift hook's work: record with zeroed outputs and, when that
// took something, execute it. True after a gesture.
bool GESTURE_RecordAndExecute();
// The dot action: the entity under the tracked point (or the solid or
// surface whose edge it stands for) shows or hides its defining points, as
// one undo command. Answers the snap kind, 0 when nothing is under the point.
int16_t GESTURE_TogglePoints(int16_t x, int16_t y);
// The solid or surface that an edge curve stands for, else the entity itself.
EntData* GESTURE_FindEdgeOwner(EntData* entity);

// ---- drawing and tracking steps ----
// Inverts the 3 x 3 square around the point.
void GESTURE_DrawDot(kelPoint point);
// The rectangle's outline drawn by inverting (pen mode 2, one pixel, solid);
// the pen is back in copy mode afterwards.
void GESTURE_XorFrame(const kelRect& rect);
// Grows the rectangle to include the point.
void GESTURE_ExtendBox(kelPoint point, kelRect* rect);
// Snaps a screen point through the cursor tracker; the point becomes the tracked one.
void GESTURE_TrackPoint(int16_t* x, int16_t* y, int16_t button);
// The zoom keys: only while input word 10 is set, keys 6, 27 and 29 fit the
// active drawing view to its frame. Answers 0.
int16_t GESTURE_ZoomKeys();
