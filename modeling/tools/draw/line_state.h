// What the line tools share: their text ids, the values of the line edit
// bar, the remembered parallel distance, and the line (or chain arc) made
// last with the running Connected Line chain.
//
// The current line and the active chain are references the tools do not
// own: every line tool clears both when it starts and when it ends, and the
// current line is handed out only while the model list still holds it live
// (an undo may have taken it away, a cleared redo freed it).
#pragma once

#include <array>
#include <cstdint>

class EntData;
class InputEvent;

// ---- text ids ----
inline constexpr uint32_t LINE_TEXT_X = 134;
inline constexpr uint32_t LINE_TEXT_Y = 135;
inline constexpr uint32_t LINE_TEXT_Z = 136;
inline constexpr uint32_t LINE_TEXT_DIAMETER = 137;
inline constexpr uint32_t LINE_TEXT_DX = 150;
inline constexpr uint32_t LINE_TEXT_DY = 151;
inline constexpr uint32_t LINE_TEXT_DZ = 152;
inline constexpr uint32_t LINE_TEXT_ANGLE = 154;
inline constexpr uint32_t LINE_TEXT_DISTANCE = 222;
inline constexpr uint32_t LINE_TEXT_UNDO_COPY = 302;
inline constexpr uint32_t LINE_TEXT_LENGTH = 303;
inline constexpr uint32_t LINE_TEXT_STAMP_MODE = 304;
inline constexpr uint32_t LINE_TEXT_UNDO_EDIT = 305;
inline constexpr uint32_t LINE_TEXT_UNDO_TYPED = 306;
inline constexpr uint32_t LINE_TEXT_UNDO_LINE = 307;
inline constexpr uint32_t LINE_TEXT_UNDO_ARC = 308;
inline constexpr uint32_t LINE_TEXT_SECOND_POINT = 309;
inline constexpr uint32_t LINE_TEXT_NEXT_POINT = 310;
inline constexpr uint32_t LINE_TEXT_SINGLE_PROMPT = 311;
inline constexpr uint32_t LINE_TEXT_CHAIN_PROMPT = 312;
inline constexpr uint32_t LINE_TEXT_CHAIN_NEXT = 313;
inline constexpr uint32_t LINE_TEXT_NOT_A_LINE = 314;
inline constexpr uint32_t LINE_TEXT_PARALLEL_PROMPT = 315;
inline constexpr uint32_t LINE_TEXT_UNDO_CONSTRUCTION = 316;
inline constexpr uint32_t LINE_TEXT_PALETTE_NAME = 318;
inline constexpr uint32_t LINE_TEXT_MIDPOINT_PROMPT = 5726;
inline constexpr uint32_t LINE_TEXT_MIDPOINT_SECOND = 5727;

// Cursors: the standard arrow, Connected Line's arc mode, Parallel.
inline constexpr int16_t LINE_CURSOR_ARROW = 38;
inline constexpr int16_t LINE_CURSOR_ARC = 50;
inline constexpr int16_t LINE_CURSOR_PARALLEL = 66;

// The entries of the line bar values.
enum LineBarValue : int {
    LINE_BAR_X = 0,
    LINE_BAR_Y = 1,
    LINE_BAR_Z = 2,
    LINE_BAR_DX = 3,
    LINE_BAR_DY = 4,
    LINE_BAR_DZ = 5,
    LINE_BAR_LENGTH = 6,
    LINE_BAR_ANGLE = 7,
    LINE_BAR_COUNT = 10,
};
// The fields the bar shows.
inline constexpr int LINE_BAR_FIELDS = 8;

struct LineToolState {
    std::array<double, LINE_BAR_COUNT> bar{};
    // The Parallel tool's offset, inches.
    double parallelDistance = 1.0;
    // Set until the palette loop first runs.
    int16_t firstRun = 1;
    // The line or arc made or stamped last (not owned).
    EntData* currentLine = nullptr;
    // The running Connected Line chain's point input (not owned).
    InputEvent* activeChain = nullptr;
};

LineToolState& line_State();
// Everything back to its start values (a new session, tests).
void line_ResetState();
// The current line while the model list holds it live; null otherwise.
EntData* line_CurrentLine();
void line_SetCurrentLine(EntData* entity);
// Clears the current line and the active chain.
void line_ClearShared();
// Whether the model list holds the entity and it is live.
bool line_IsLive(const EntData* entity);
