// The constraint palette (tool 206) and its tools: Sketch Mode and Animate
// outside sketch mode; in it also Auto, Horizontal, Vertical, Coincident,
// Tangent, Parallel, Perpendicular, Fixed, Concentric, Symmetric, Equal,
// Colinear and Offset. Each tool picks geometry, makes its constraint in one
// undo command and has the sketch re-solved; the Offset tool and a selected
// offset constraint share the distance field of the data-entry bar.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "modeling/editbar/editbar.h"

class EntData;
class PopUpClass;

inline constexpr int16_t CONTOOL_PALETTE_ID = 206;
inline constexpr int CONTOOL_PALETTE_SLOT = 20;
inline constexpr int16_t CONTOOL_ITEMS_IDLE = 2;
inline constexpr int16_t CONTOOL_ITEMS_ACTIVE = 15;

enum ContoolItem : int16_t {
    CONTOOL_SKETCH_MODE = 0,
    CONTOOL_ANIMATE,
    CONTOOL_AUTO,
    CONTOOL_HORIZONTAL,
    CONTOOL_VERTICAL,
    CONTOOL_COINCIDENT,
    CONTOOL_TANGENT,
    CONTOOL_PARALLEL,
    CONTOOL_PERPENDICULAR,
    CONTOOL_FIXED,
    CONTOOL_CONCENTRIC,
    CONTOOL_SYMMETRIC,
    CONTOOL_EQUAL,
    CONTOOL_COLINEAR,
    CONTOOL_OFFSET,
    CONTOOL_PROJECT,
};

// Messages of the tools.
inline constexpr uint32_t CONTOOL_TEXT_NEEDS_SKETCH = 5008;
inline constexpr uint32_t CONTOOL_TEXT_TITLE = 5009;
inline constexpr uint32_t CONTOOL_TEXT_SYMMETRY_MISMATCH = 4846;
inline constexpr uint32_t CONTOOL_TEXT_SYMMETRY_TITLE = 4847;
// Status-line refusals of geometry that cannot take the constraint.
inline constexpr uint32_t CONTOOL_TEXT_TANGENT_LINES = 6501;
inline constexpr uint32_t CONTOOL_TEXT_NOT_IN_SKETCH = 6502;
inline constexpr uint32_t CONTOOL_TEXT_ANIMATE_MISSING = 6503;
inline constexpr uint32_t CONTOOL_TEXT_SAME_ENTITY = 6504;

// The palette: two items outside sketch mode, fifteen in it.
PopUpClass* contool_Palette();
void sketch_BuildConstraintPalette();
// Refills the palette for sketch mode on (fifteen items, item 0 selected
// when select) or off (two items).
void contool_FillPalette(bool active, bool select);

// Tool 206, one turn: the item's tool (the sub-tool; -1: the palette's
// selected item) with the drawing-palette flag set; outside sketch mode any
// item but Sketch Mode and Animate refuses (5008) and Sketch Mode runs.
void contool_Run(int16_t subTool);
// 1 when sketch mode is on with an active sketch; else messages 5008/5009 and 0.
int16_t contool_RequireSketch();
// Runs one item's tool.
void contool_RunItem(int16_t item);

void contool_Animate();
void contool_Auto();
void contool_Horizontal();
void contool_Vertical();
void contool_Coincident();
void contool_Tangent();
void contool_Parallel();
void contool_Perpendicular();
void contool_Fixed();
void contool_Concentric();
void contool_Symmetric();
void contool_Equal();
void contool_Colinear();
void contool_Offset();
// Mode 1 a vertical point pair (kind 43), mode 2 a horizontal one (kind 42).
void contool_PointPair(int16_t mode);

// The Control-key handlers of the Horizontal and Vertical tools. A new
// Control press posts a point-pair request that the tool runs after the
// event getter returned; the same time stamp twice posts one request.
int16_t contool_HorizontalCtrlHook(int16_t flag);
int16_t contool_VerticalCtrlHook(int16_t flag);
// The posted point-pair mode (0 none), taken and cleared.
int16_t contool_TakePointPairRequest();
// The last Control press seen (-1 before one).
int32_t contool_LastControlPress();
void contool_ResetState();

// The offset field of the data-entry bar.
void offset_ShowValue(EntData* offset);
// A lone selected offset constraint takes the bar; false for other entities.
bool offset_AttachEditBar(EntData* constraint);
int16_t offset_OnEditBarValue(const EditBarTexts& texts, const uint8_t* kinds, int16_t changedField,
                              int16_t preview);
double contool_OffsetDefault();
void contool_SetOffsetDefault(double value);

// What the palette asks of the modelling dialogs: the constraint animation
// dialog. The default has none and tells the user so (status line).
class ContoolAnimation {
  public:
    virtual ~ContoolAnimation() = default;
    // Opens the dialog; false when there is none.
    virtual bool Open() { return false; }
    virtual void Animate(EntData* /*dimension*/) {}
    virtual void Close() {}
};
ContoolAnimation& contool_Animation();
void contool_SetAnimation(ContoolAnimation* animation);

// The dash pattern the Symmetric tool gives its axis (the centre-line
// pattern of the pattern table); none installed: the pen keeps its pattern.
void contool_SetCentreLinePattern(int16_t (*pattern)());

// Registers tool 206 and the palette builder; removes them.
void contool_Register();
void contool_Unregister();
