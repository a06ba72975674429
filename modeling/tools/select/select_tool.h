// The Select tool: the pointer tool of the "Select:" palette (its items 0
// "Select" and 2 "SelectDeep"). While it runs the user selects with a click
// or a rubber-band box, drags the selection (or, with Control, copies of it),
// nudges it with the arrow keys and types into a selected text.
//
// Input comes from the input layer's event wait (input_GetEvent), so journals
// drive the tool as they drive every other. The cursor state reads in its
// selection mode while the tool waits (it snaps only to what is selected or
// point-marked, so a press there is a press on the selection) and in its drag
// mode while a drag runs (it snaps only to the rest, so the moved entities
// never snap to themselves). Moving, copying and nudging are in
// select_drag.h. Main thread only.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class EntData;

// Codes of entlist_ReadSelectEvent.
inline constexpr int16_t SELECT_EVENT_NONE = 0;        // nothing for the tool
inline constexpr int16_t SELECT_EVENT_OTHER = 1;       // a release, a move, other mouse input
inline constexpr int16_t SELECT_EVENT_KEY = 2;         // a key (passed on)
inline constexpr int16_t SELECT_EVENT_BOX = 3;         // a press that starts a box or point selection
inline constexpr int16_t SELECT_EVENT_DRAG = 4;        // a press on the selection with Shift up
inline constexpr int16_t SELECT_EVENT_SELECT_ALL = 5;  // the palette's Select chosen again
inline constexpr int16_t SELECT_EVENT_MARKER = 6;      // a press the view marker accepted

// The key code of no key.
inline constexpr uint8_t SELECT_KEY_NONE = 126;

// Texts: the prompts, the Shift and Control hints, the driven-entity message.
inline constexpr uint32_t SELECT_TEXT_PROMPT = 892;
inline constexpr uint32_t SELECT_TEXT_FACE_PROMPT = 5831;
inline constexpr uint32_t SELECT_TEXT_SHIFT = 891;
inline constexpr uint32_t SELECT_TEXT_CONTROL = 890;
inline constexpr uint32_t SELECT_TEXT_DRIVEN = 885;
inline constexpr uint32_t SELECT_TEXT_DRIVEN_HINT = 886;
inline constexpr uint32_t SELECT_TEXT_DRIVEN_TITLE = 4479;

// Cursors: the tool's own, the text being edited.
inline constexpr int16_t SELECT_CURSOR_TOOL = 0;
inline constexpr int16_t SELECT_CURSOR_TEXT = 10;

// The tool's state, shared with the drag: the Shift state the Shift hook saw
// last (0 after its release; while it is set presses never drag and boxes
// add), whether Control is held (a drag copies), the Control state the
// Control hook saw last (-1 at the start), and whether the last move step was
// long enough to ask the user before it stays.
struct SelectToolState {
    int32_t shiftDown = 0;
    int16_t copyDown = 0;
    int32_t lastControl = -1;
    uint8_t moveWarnPending = 0;
};
SelectToolState& entlist_SelectState();

// What one reading of input gave: the event code, the key (126 none), the
// snapped cursor point, the pixel of the event and the entity under the
// pointer (selected or point-marked; null for none).
struct SelectEvent {
    int16_t code = SELECT_EVENT_NONE;
    uint8_t key = SELECT_KEY_NONE;
    Pt3D point;
    int16_t h = 0;
    int16_t v = 0;
    EntData* entity = nullptr;
};

// The tool of palette item 0 (faces: item 2, which selects faces): runs until
// the leave-current-tool flag is set or the palette's item changes; the hooks
// it installs are removed on every way out.
void entlist_SelectTool();
void entlist_SelectFaceTool();

// Reads the user's next input and classifies it (see the codes above).
SelectEvent entlist_ReadSelectEvent();
// The entity under the pointer: the cursor state's snap entity, else a
// selected text, symbol, picture or dimension whose screen box holds the
// pixel. With none a press near the view marker or taken by a drawing view
// is left alone (a drawing view's press clears *buttonDown).
EntData* entlist_ClickPick(int16_t x, int16_t y, bool* buttonDown);
// The first visible, selected entity of the model list whose screen box
// holds the pixel (texts and symbols by their cached rectangle, pictures and
// dimensions by their own hit test); null for none.
EntData* entlist_PickScreenBox(int16_t x, int16_t y);
// Whether the pixel lies strictly inside the entity's cached screen
// rectangle (computed first when missing); false without one.
bool entlist_InScreenBox(EntData* entity, int16_t x, int16_t y);
// Box or point selection from a press at the pixel: nothing while the space
// bar is held; a rubber band to the release; under 4 pixels both ways the
// aperture square about the press is a point pick. Without Shift the box
// replaces the selection, with Shift it adds. faces selects faces of solids.
void entlist_BoxSelect(int16_t h, int16_t v, bool faces);

// The hooks the tool installs in the application state.
int16_t entlist_OnShiftKey(int16_t value);
int16_t entlist_OnControlKey(int16_t value);
// The key hook: with exactly one text of subtype 4 selected, the text is
// edited in place and deselected (1, the key is taken); otherwise 0.
int16_t entlist_OnKey(int32_t key);

// The data-entry bar brought up to date after the selection changed: empty,
// or handed to the kind of the single selected entity.
void entlist_AfterSelect();
// The action of a press on the view marker: the handle drag of the first
// selected entity when it is a solid.
void entlist_DragSolidHandle();
// 1 when the entity may not be dragged because a live parent drives it (a
// curve or polygon with a first parent whose delete state is 0), else 0;
// with warn the message (885, 886) is shown first.
int16_t entlist_CheckDriven(EntData* entity, bool warn);
