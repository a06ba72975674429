// Hatches made from the selection and for the section cuts of drawing
// views, and the two commands of the Pen menu's cross-hatch items.
//
// Hatch_CreateFromSelection re-patterns the selected hatches and hatches the
// selected boundaries (curves, polygons, the curves of groups) once they
// pass three checks: one plane, closed, no two curves crossing. Everything it
// changes is one undo step; a refused selection is reported and leaves the
// model, the selection and the undo history as they were (re-patterned
// hatches stay changed, in their own closed, undoable step).
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/cad_entities/hatches/hatch_def.h"

class EntData;
class HatchClass;
class Selection;
class kelList;

// Modes of CrossHatch_Command.
inline constexpr int16_t CROSSHATCH_OPEN_WINDOW = 0;
inline constexpr int16_t CROSSHATCH_HATCH_SELECTION = 1;
inline constexpr int16_t CROSSHATCH_EXIT = 99;
// Reports (texts, caption 2948).
inline constexpr uint32_t HATCH_STR_CAPTION = 2948;
inline constexpr uint32_t HATCH_STR_NOTHING_SUITABLE = 696;
inline constexpr uint32_t HATCH_STR_NOT_PLANAR = 5369;
inline constexpr uint32_t HATCH_STR_NOT_COPLANAR = 2947;
inline constexpr uint32_t HATCH_STR_INTERSECTING = 2949;
inline constexpr uint32_t HATCH_STR_UNDO_NAME = 2195;

// The menu items' handler: (99, 99) deletes the Cross Hatch window (at
// exit); otherwise the current pattern is made sure of, then mode 0 opens
// the window and mode 1 hatches the selection with the current pattern,
// existing hatches kept. Always 1.
int16_t CrossHatch_Command(int16_t mode, int16_t argument);
// Enables the Pen menu's Hatch item when `code` is 1 and the selection holds
// an entity that can bound a hatch; disables it otherwise.
void CrossHatch_UpdateMenu(int16_t code);
// Whether the selection holds an entity that can bound a hatch.
bool Hatch_SelectionCanBound(Selection* selection);

// See the file comment. The scale is in the document's length unit; the
// rotation in degrees. With `keepExisting` selected hatches are neither
// changed nor taken as boundaries. True when a hatch was changed or made.
bool Hatch_CreateFromSelection(Selection* selection, double scale, double rotation, const HatchDef& pattern,
                               bool keepExisting);
// A hatch of the current pattern for a drawing view's section cut: subtype
// and scale as given (no unit conversion), appended to the model list, the
// curves linked as its parents, updated; no undo, no drawing, no selection
// change. Null for no curves (the library is not read then).
HatchClass* Hatch_CreateForCurves(const std::vector<EntData*>& curves, uint8_t subType, double scale);

// How an open boundary is reported: the program installs the solid tools'
// open-profile report (the curves in a list); null restores the default,
// which logs it.
using HatchOpenReport = void (*)(kelList* curves);
void hatch_SetOpenReport(HatchOpenReport report);
