// The one record of sketch mode and the operations on the open sketch: which
// sketch is active, re-solving it after a change, dragging its geometry with
// the mouse, recording its members for undo, and the hover tip that names
// the constraint under a resting pointer.
//
// A sketch is a hidden solid of subtype 237 whose members are its curves and
// points; the constraint driver carries them into the solver's plane and
// back around every solve, so nothing here maps coordinates.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/math/pt3d.h"

class EntData;
class EntUniqueList;
class UndoList;
class kelList;

// String ids of the sketch state: the undo commands of a drag and of a solve,
// and the base of the sketch group layers' names ("%s %d").
inline constexpr uint32_t SKETCH_STR_DRAG = 6135;
inline constexpr uint32_t SKETCH_STR_SOLVE = 6136;
inline constexpr uint32_t SKETCH_STR_GROUP_LAYER = 4586;

struct SketchModeState {
    EntData* sketch = nullptr;  // the active sketch; null when none
    int32_t reserved = 0;
    int16_t active = 0;  // 1 while sketch mode is on
    int16_t geometryLayer = 0;
    int16_t constraintLayer = 0;
    int16_t dimensionLayer = 0;
    int16_t groupLayer = 0;
    int16_t constructionLayer = 0;
    int16_t sketchNumber = 1;
    double planeOffset = 0.0;
    EntData* baseBody = nullptr;  // the solid or surface the sketch lies on
    int16_t baseBodyLayer = 0;
    uint8_t baseBodyHidden = 0;
    int32_t baseFaceId = 0;
    double baseFaceU = 0.0;
    double baseFaceV = 0.0;
    int16_t sketchWindow = -1;  // the drawing window sketch mode was entered in
    int16_t savedAssistB = 0;
    int16_t savedAssistA = 0;
    int16_t savedAxisDisplay = 0;
    int16_t savedCurrentLayer = 0;
    std::vector<int16_t> savedVisibleLayers;
    int16_t baseFaceFlag = 0;
    int16_t restoreVisibility = 1;
    uint8_t savedRenderMode = 0;
    int16_t savedPaletteShown[6] = {0, 0, 0, 0, 0, 0};
    UndoList* savedDocumentUndo = nullptr;  // the document's history while sketch mode runs

    // The reset: every field its start value but the saved settings, the
    // saved layers and the saved palettes; the render mode copied into its
    // saved byte; the sketch number the smallest n >= 1 for which no layer
    // is named "%s %d" from string 4586 and n (1 without a layer table).
    void Reset();
};

// The program-wide record.
SketchModeState& sketch_State();

// The active sketch (null when none).
EntData* sketch_GetActive();
// With force the active sketch becomes `sketch` (also null); without, only
// when no sketch is active.
void sketch_SetActive(EntData* sketch, bool force);
// 1 while sketch mode is on.
int16_t sketch_ModeOn();

// Re-solves the active sketch: its members with the solid edges they stand
// on, solved (with undo in one command of string 5140), then every visible
// entity marked for regeneration that is neither a solid nor a kernel
// surface updated and redrawn. 1 when the solve succeeded or there was
// nothing to solve; 0 when the solver failed (nothing was read back).
int16_t sketch_SolveActive(bool withUndo);

// Records every entity of the list for undo (its own data, then its points)
// into the open command.
void sketch_RecordListForUndo(const EntUniqueList& list);
// Finds the sketch the entity belongs to and records its members for undo.
void sketch_RecordForUndo(EntData* entity);

// Drags sketch geometry with the mouse: the sketch of the list's first
// entity, its members recorded in one command (string 5139), every pointer
// move above 0.001 handed to the driver's drag. With AutoRegen on, the
// sketch and its dependents regenerate afterwards; when that fails, the
// drag's own command is taken back (never an older one). `press` is the
// point the button went down at. 1 when something was dragged.
int16_t sketch_DragEntities(const kelList& list, const Pt3D& press);

// The hover tip, for every pointer event at client position (x, y): a
// pointer resting within the aperture for more than 90 ticks over a visible
// constraint's first point names the constraint in a tooltip 6 pixels right
// of and above the pointer and highlights its geometries (their selection
// untouched); a move beyond the aperture ends the tip. 1 while a tip shows.
int16_t sketch_WatchHover(int16_t x, int16_t y);
// Ends a showing tip (a key or button event); the next rest starts afresh.
void sketch_EndHover();
// The constraint the tip names (null when none shows).
EntData* sketch_HoverConstraint();
