// What every drawing tool shares: prompts by string id, the test
// for one and the same point, the metric start values of lengths, the
// Control-press stamp, the Control copy loop, and the one-command commit.
//
// The commit (DrawCommand) opens one undo command of the current history,
// records each change before it is made (an entity it adds is appended and
// recorded as created, an entity it edits has its points recorded first) and
// keeps the command only when the tool says the pass succeeded. A pass that
// is refused, or that records nothing, takes back the command it opened
// (UndoList::AbortOpen) and never the user's previous one.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/appstate/appstate.h"
#include "modeling/math/pt3d.h"

class EntData;
class UndoList;

// Two points are one and the same point within this, per coordinate.
inline constexpr double DRAWTOOL_SAME_POINT = 1e-6;
// A vector shorter than this has no direction.
inline constexpr double DRAWTOOL_ZERO_VECTOR = 1e-14;
// The document unit codes that get metric start values.
inline constexpr int16_t DRAWTOOL_UNIT_MM = 4;
inline constexpr int16_t DRAWTOOL_UNIT_CM = 5;

// A status message of a kind (1 the prompt, 4 a mode text, 5 a hint) by
// string id; id 0 clears that kind.
void drawtool_Status(int16_t kind, uint32_t id);
// Whether the points agree within DRAWTOOL_SAME_POINT in every coordinate.
bool drawtool_SamePoint(const Pt3D& a, const Pt3D& b);
// A tool's start length: 10 document units in inches for millimetre (code 4)
// and centimetre (code 5) documents, `inches` for every other unit.
double drawtool_MetricStart(double inches);
// The application state's Control-press stamp: the clock time of the last
// press (never 0 or -1), -1 once Control is up, 0 at rest.
int32_t drawtool_ControlStamp();
// Sets the hook the settings call when Control goes down or up (null: none);
// nothing before the settings exist.
void drawtool_SetControlHook(AppState::KeyHook hook);
// Whether a stamp is the time of a press.
inline bool drawtool_IsPressStamp(int32_t stamp) {
    return stamp != 0 && stamp != -1;
}

// ---- the Control copy ----
// While Control is held, each click of a drawing tool drops a copy of the
// tool's last shape there, each copy its own command; letting Control go (or
// leaving the tool) ends the copies. The tools differ only in what one copy
// is and how it is committed.

// Makes and commits one copy for a click at the point.
using DrawToolPlaceCopy = void (*)(const Pt3D& at);

// The body of a tool's Control hook. A release clears the mode text; a press
// that `*pressSeen` has not seen yet is remembered there and, when `ready`,
// runs drawtool_CopyLoop under the mode text `modeText`. The hook is off
// while the copies run and is `self` again afterwards. Answers 1.
int16_t drawtool_ControlCopyHook(int32_t* pressSeen, AppState::KeyHook self, bool ready, uint32_t modeText,
                                 DrawToolPlaceCopy place);
// One `place` per click, each click's release waited out before the next,
// until Control is up or the tool is left. Sets its own Control hook.
void drawtool_CopyLoop(DrawToolPlaceCopy place);
// The visible live curve nearest the click within half the pick aperture
// (in pixels, both ways), for a click that snapped to none; null when none
// is that near.
EntData* drawtool_CurveUnderClick(const Pt3D& click);

// A clone of the entity moved so that `anchor` lands on `at` (null when the
// entity gives no clone).
EntData* drawtool_CloneMoved(EntData& source, const Pt3D& anchor, const Pt3D& at);

// One undo command of a drawing tool's pass. Without a current history the
// changes are made unrecorded.
class DrawCommand {
  public:
    // Opens the command, named by a string id.
    explicit DrawCommand(uint32_t nameId);
    // A command not kept is taken back with everything it recorded.
    ~DrawCommand();
    DrawCommand(const DrawCommand&) = delete;
    DrawCommand& operator=(const DrawCommand&) = delete;

    // Appends the entity to the model list, updates it and records it as
    // created; false (nothing appended, the caller still owns it) when the
    // model refuses it.
    bool Add(EntData* entity);
    // As Add for an entity that is up to date already (not updated again).
    bool Append(EntData* entity);
    // As Add, with the entity put at the head of the model list.
    bool AddFirst(EntData* entity);
    // Records the entity's points before the caller changes them; false when
    // nothing could be recorded.
    bool RecordPoints(EntData* entity);
    // Records a layer that the pass creates, so that undo removes it.
    void RecordNewLayer(int16_t layer);
    // Closes the command: true when it was kept (it recorded something).
    bool Keep();
    // Takes the command back now.
    void Abort();

  private:
    UndoList* history_ = nullptr;
    bool open_ = false;
};
