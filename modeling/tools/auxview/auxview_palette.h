// The "Sheet Tools" palette (palette and tool 150, key "AuxView"): a column of six
// buttons that put drawing views of the model on the sheet. Drawing drags a rectangle
// for a new front view; Regen Views regenerates the views that missed a regeneration.
// Model To Sheet puts views of the selection on a new drawing sheet. Auxiliary and Detail
// derive views from a view (auxview_auxiliary_tool.h, auxview_detail_tool.h); Section cuts
// a view along a line drawn in it (auxview_section_tool.h).
//
// The shared steps of the creation tools live here too: asking for a drawing view of a
// kind, and placing a new view by dragging it along a direction.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class AuxViewClass;
class PopUpClass;

inline constexpr int16_t AUXVIEW_PALETTE_ID = 150;
// The palette's slot in the application state (the Window menu's row 8).
inline constexpr int AUXVIEW_PALETTE_SLOT = 8;
enum : int16_t {
    AUXVIEW_ITEM_MODEL_TO_SHEET = 0,
    AUXVIEW_ITEM_DRAWING = 1,
    AUXVIEW_ITEM_AUXILIARY = 2,
    AUXVIEW_ITEM_SECTION = 3,
    AUXVIEW_ITEM_DETAIL = 4,
    AUXVIEW_ITEM_REGEN = 5,
    AUXVIEW_ITEM_COUNT = 6
};

// Texts of the palette and its tools.
inline constexpr uint32_t AUXVIEW_TEXT_MODEL_TO_SHEET = 6383;
inline constexpr uint32_t AUXVIEW_TEXT_DRAWING = 6384;
inline constexpr uint32_t AUXVIEW_TEXT_REGEN = 6385;
inline constexpr uint32_t AUXVIEW_TEXT_MODEL_TO_SHEET_TIP = 6386;
inline constexpr uint32_t AUXVIEW_TEXT_DRAWING_TIP = 6387;
inline constexpr uint32_t AUXVIEW_TEXT_REGEN_TIP = 6388;
inline constexpr uint32_t AUXVIEW_TEXT_NONE_STALE = 6389;
inline constexpr uint32_t AUXVIEW_TEXT_STALE_QUESTION = 6390;
inline constexpr uint32_t AUXVIEW_TEXT_REGENERATING = 6391;
inline constexpr uint32_t AUXVIEW_TEXT_FIRST_CORNER = 6392;
inline constexpr uint32_t AUXVIEW_TEXT_SECOND_CORNER = 6393;
inline constexpr uint32_t AUXVIEW_TEXT_WRONG_VIEW = 6394;
inline constexpr uint32_t AUXVIEW_TEXT_VIEWS_CAPTION = 6395;
inline constexpr uint32_t AUXVIEW_TEXT_PLACE_VIEW = 6396;

// What a caller of auxview_PickView is about to derive (the drawing-view kinds).
inline constexpr int16_t AUXVIEW_PICK_ANY = 0;
inline constexpr int16_t AUXVIEW_PICK_DETAIL = 1;
inline constexpr int16_t AUXVIEW_PICK_SECTION = 2;
inline constexpr int16_t AUXVIEW_PICK_AUXILIARY = 4;

// Builds the palette once, enters it in the table of palettes and the application
// state's slot, hidden until the Window menu shows it.
void auxview_BuildPalette();
PopUpClass* auxview_Palette();
// Registers the builder and tool 150; Unregister takes both away.
void auxview_RegisterPalette();
void auxview_UnregisterPalette();

// Tool 150: runs the palette's chosen item until the user leaves the tool. Model To
// Sheet and Regen Views are one-shot commands: after them the selection tool is current.
void auxview_ToolLoop();
// One pass of an item (an index outside the palette waits for a click).
void auxview_RunItem(int16_t item);

// The Drawing tool: two corners, with a rubber band between them, make a front view in
// that rectangle, one undo step each; it runs until the user leaves the tool. Answers
// the last view it made (null: none).
AuxViewClass* auxview_DrawingTool();
// Model To Sheet: the drawing-sheet command on the selection (see drawing_sheet.h).
// True when a sheet was made.
bool auxview_ModelToSheetTool();
// Regen Views: a message when no view is stale; otherwise a yes-or-no question naming
// how many are, and on yes the stale views regenerated and held again.
void auxview_RegenViewsTool();

// Whether the view exists and is not deleted; the application state's active view is
// cleared when it is not.
bool auxview_IsLive(AuxViewClass* view);
// A drawing view for the purpose: the active view when it already qualifies, else the
// one the user clicks (a view of the wrong kind says so and asks again). Null once the
// user leaves the tool.
AuxViewClass* auxview_PickView(const char* prompt, int16_t purpose);

// The placement constraint of a new view's centre (x, y in and out, window pixels):
// direction (0, 0, 0) leaves it, x = 1 takes the pointer's x, y = 1 the pointer's y,
// any other direction the foot of the point on the line through the start point along
// the direction (y upward on the screen).
void auxview_ConstrainPoint(const Pt3D& direction, int16_t startX, int16_t startY, int16_t pointerX,
                            int16_t pointerY, int16_t* x, int16_t* y);
// Drags the view with the pointer, constrained to the direction, until a button goes
// down (or the tool is left); the frame follows in XOR and the view is drawn where it
// was left. A view already in the model (`listed`) is shown itself at every step instead.
// False when it never moved.
bool auxview_PlaceView(AuxViewClass& view, const Pt3D& direction, bool listed = false);
