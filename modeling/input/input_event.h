// InputEvent: the point-input record through which an interactive tool gets
// the points the user clicks, drags or types in a drawing window.
//
// A tool makes one on its stack with the number of points it needs, sets a few
// options (feedback callback, end on a secondary click, plane handling), hands
// it to point tracking (input_TrackPoints, input_TrackPointsCount) and then
// reads the count, the points and the description of the last press. The same
// record carries what tracking keeps between events: the tool's feedback
// entity, the highlighted snap target and the plane that constrains points.
//
// The points live in one block of AllocPts + 3 points, so that the index
// AllocPts itself stays addressable after a growth; the accessors grow the
// block on demand up to MaxPts. New points are always zero, a failed growth
// keeps the block and the count it had, and the zero point RefPts hands out
// for a bad index is (0, 0, 0) every time, whatever a caller wrote into it.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class EntData;
class InputEvent;

// The tool's feedback callback: the record, the point the phase concerns and
// the phase code (INPUT_PHASE_...). Its result is ignored.
using InputFeedbackProc = int16_t (*)(InputEvent* record, Pt3D point, int16_t phase);

// Phase codes of the feedback callback.
inline constexpr int16_t INPUT_PHASE_HOVER = 0;    // the pointer reached another pixel, no button down
inline constexpr int16_t INPUT_PHASE_PRESS = 1;    // a press at the point, and again once it was accepted
inline constexpr int16_t INPUT_PHASE_DRAG = 2;     // the pointer moved during a drag
inline constexpr int16_t INPUT_PHASE_CLICK = 3;    // a click accepted the point (or a served pick ended)
inline constexpr int16_t INPUT_PHASE_DROP = 4;     // a drag accepted the point
inline constexpr int16_t INPUT_PHASE_REDRAW = 20;  // the views were redrawn: draw the feedback again

// Modes of input_TrackPoints.
inline constexpr int16_t INPUT_TRACK_MIN = 1;   // ends once MinPts points were accepted
inline constexpr int16_t INPUT_TRACK_KEY = 2;   // collects until MaxPts or the key-event hook
inline constexpr int16_t INPUT_TRACK_STEP = 3;  // one click or one drag

// The last accepted press.
struct InputHit {
    Pt3D Pt;               // the accepted point in model coordinates
    int16_t ScreenH = -1;  // its pixel in the current drawing window
    int16_t ScreenV = -1;
    int16_t SnapKind = -1;  // the cursor state's snap kind at the press
    int32_t SnapValue = 0;  // the cursor state's snap value at the press
};

class InputEvent {
  public:
    // (1, 1).
    InputEvent();
    InputEvent(int16_t minPts, int16_t maxPts);
    ~InputEvent();
    InputEvent(const InputEvent&) = delete;
    InputEvent& operator=(const InputEvent&) = delete;

    // ---- the accessors; a bad index is logged at level Error ----
    // Point i; out of range the shared zero point, reset to (0, 0, 0) first.
    Pt3D& RefPts(int32_t i);
    // Point i, i = -99 the first point; null out of range.
    Pt3D* AccessPts(int32_t i);
    // Copies point i into out and returns out; (0, 0, 0) out of range.
    Pt3D& GetPts(Pt3D& out, int32_t i);
    // Stores point i; nothing out of range.
    void SetPts(int32_t i, double x, double y, double z);
    // Accepts the live point (element NumPts): grows the block when it is full
    // and NumPts < MaxPts. Whether NumPts went up.
    bool AppendPoint();

    // ---- point tracking (input_track.cpp) ----
    // Collects points by mode (INPUT_TRACK_...) until the count rules, the
    // user or gLeaveTool end the input. Non-zero when the user ended it.
    int16_t input_TrackPoints(int16_t mode);
    // As input_TrackPoints, with points from the fourth on projected onto the
    // plane of the first three.
    int16_t input_TrackPointsCount(int16_t mode);
    // One step of tracking: a click or a drag; *dragged tells whether it ended
    // with a drag.
    void TrackStep(bool* dragged);
    // Waits for a press, feeding hover and press feedback.
    void WaitPress();
    // Reads one tool event into *live; answers the button state.
    int16_t NextEvent(Pt3D* live);
    // Follows the drag after a press; whether the press became a drag.
    bool TrackDrag();
    // Keeps the face under the snapping cursor highlighted.
    void HighlightSnapTarget(const Pt3D& point);
    // Serves a posted pick request: picks while the button is held. True.
    bool DragPick();

    // ---- fields, in record order ----
    int16_t PlaneMode = 0;  // 0 none, -1 from the first click, 1 set
    Pt3D PlaneNormal{0.0, 0.0, 1.0};
    int32_t NumPts = 0;
    int16_t MinPts;
    int16_t MaxPts;
    int16_t AllocPts = 0;
    Pt3D* Pts = nullptr;  // AllocPts + 3 points; null when allocation failed
    InputHit LastHit;
    EntData* FeedbackEnt = nullptr;  // the tool's, not owned
    int16_t ReplaceLast = 0;
    uint8_t ShowMarkers = 1;
    uint8_t SecondaryEnds = 0;
    InputFeedbackProc Feedback = nullptr;
    int32_t ClientData = 0;
    int32_t HiliteId = -1;
    EntData* HiliteEnt = nullptr;  // not owned
    uint8_t SnapAll = 1;

  private:
    // 1 for an index in range (growing the block when needed), else 0.
    bool IndexInRange(int32_t i);
    bool GrowTo(int32_t n);
};

// Points of the block a record starts with.
inline constexpr int16_t INPUT_INITIAL_ALLOC = 20;

// The block allocator of the records: by default MEM_Realloc (which also
// allocates for a null block). Tests put in one that fails.
using InputPointRealloc = void* (*)(void* block, std::size_t bytes);
void input_SetPointRealloc(InputPointRealloc realloc);
