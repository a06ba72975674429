// The trim palette (Simple Trim, Relimit Trim, Segment, Divide, Corner Trim,
// Break Location, Join Curve: one row of 30 x 24 buttons under the Tools
// palette's Trim button), its loop, which runs the chosen item once, and the
// three trim tools: boundaries selected first, then each click on a curve or a
// kernel surface is one pass and one undo step.
#pragma once

#include <cstdint>

// The palette's id, which is also its item of the Tools palette.
inline constexpr int16_t TRIM_PALETTE_ID = 10;

enum TrimPaletteItem : int16_t {
    TRIM_ITEM_SIMPLE = 0,
    TRIM_ITEM_RELIMIT = 1,
    TRIM_ITEM_SEGMENT = 2,
    TRIM_ITEM_DIVIDE = 3,
    TRIM_ITEM_CORNER = 4,
    TRIM_ITEM_BREAK = 5,
    TRIM_ITEM_JOIN = 6,
    TRIM_ITEM_COUNT = 7,
};

// Builds the palette under the Tools palette's Trim item, then adapts the
// join tolerance to the document's unit.
bool trim_BuildPalette();
// Join tolerance 0.01 mm in millimetre documents, 0.001 cm in centimetre
// documents (in inches); other units leave it.
void trim_SetJoinToleranceForUnits();
// Runs the palette's chosen item once (an index outside the items waits for a click).
void trim_PaletteLoop();
// The trim tool of a mode (0 Simple, 1 Relimit, 2 Segment); returns when the
// user leaves the tool.
void trim_TrimTool(int16_t mode);
// The Control-key handlers of the three modes.
int16_t trim_SimpleCtrlHook(int16_t down);
int16_t trim_RelimitCtrlHook(int16_t down);
int16_t trim_SegmentCtrlHook(int16_t down);
// Registers (and removes) the palette's start-up builder.
void trim_RegisterPalette();
void trim_UnregisterPalette();
