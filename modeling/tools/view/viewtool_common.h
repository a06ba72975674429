// Small pieces the view tools share: key states, waits, prompts, cursors and
// the redraw of the window's view.
#pragma once

#include <cstdint>
#include <string>

class ViewClass;

namespace viewtool_detail {

// Prompt and cursor ids of the tools.
inline constexpr uint32_t kPromptDynZoom = 580;
inline constexpr uint32_t kPromptDynPan = 581;
inline constexpr uint32_t kPromptZoomOut = 582;
inline constexpr uint32_t kPromptZoomIn = 583;
inline constexpr uint32_t kPromptControlOut = 584;
inline constexpr uint32_t kPromptControlIn = 585;
inline constexpr uint32_t kScaleLabel = 873;
inline constexpr int16_t kCursorPan = 9;
inline constexpr int16_t kCursorZoom = 14;
inline constexpr int16_t kCursorDefault = 38;
inline constexpr int16_t kCursorZoomIn = 64;
inline constexpr int16_t kCursorZoomOut = 65;
inline constexpr int16_t kCursorPanning = 114;

// Shift or Control held (a positive key state; -1 is "just released").
bool ShiftHeld();
bool ControlHeld();
// Reads pending pointer input until no button is down (or the tool is left).
void WaitButtonsUp();
// The text of a string id.
std::string Text(uint32_t id);
// The prompt line: kind 4 shows a tool's prompt, 5 restores the kept one, 1 shows at once.
void ShowPrompt(int16_t kind, const std::string& text);
// Applies a cursor and makes it the tool cursor of the current drawing window.
void SetToolCursor(int16_t id);
// The current drawing window's id (-1 none).
int16_t CurrentWindow();
// Makes the current drawing window the drawing port.
void ActivateCurrentWindow();
// Redraws the window's view in the static (display) or the dynamic mode.
void RedrawWindowView(bool dynamic);
// The static and dynamic display modes (1 without render options).
uint8_t DisplayMode();
uint8_t DynamicMode();

}  // namespace viewtool_detail
