// Helpers that several parts of the program's wiring share: the menu bar on
// the frame, the main bar's sub-menus that follow the document, the current
// document's history commands and the activation of the current drawing
// window.
#pragma once

#include <cstdint>

class kelMenu;
class kelMenuBar;

namespace program_wiring {

kelMenuBar* ActiveMenuBar();
kelMenu* MainBarSubMenu(int16_t menu);
void MainBarTruncate(int16_t menu, int16_t position);
void MainBarAppend(int16_t menu, const char* text, int32_t command, bool enabled, bool checked);
int16_t HistoryInitList(const char* name);
int16_t HistoryCloseList();
void ActivateCurrentDrawWindow();

}  // namespace program_wiring
