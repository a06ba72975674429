// The status area of the edit-bar window: a fixed 300-pixel strip below the
// edit bar's fields with the free-memory figures, the previous-layer button,
// the current layer's name and the next-layer button. The buttons step
// through the document's layers, a click on the name opens a popup of the
// layer tree (at most 250 layers, then a new layer and the layer manager).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The four rectangles, in the edit-bar window's client coordinates.
struct WinStatusRect {
    int16_t left = 0;
    int16_t right = 0;
    int16_t top = 0;
    int16_t bottom = 0;
};

struct WinStatusArea {
    WinStatusRect memory;
    WinStatusRect previousLayer;
    WinStatusRect layerName;
    WinStatusRect nextLayer;
};

// The rectangles as the last layout made them.
const WinStatusArea& win_StatusArea();
// Language texts of the layer popup: the new layer and the layer manager.
inline constexpr uint32_t WIN_STR_NEW_LAYER = 3466;
inline constexpr uint32_t WIN_STR_LAYER_MANAGER = 1742;
// The most layers the popup lists, and the characters of the name shown.
inline constexpr int WIN_LAYER_MENU_MAX = 250;
inline constexpr std::size_t WIN_LAYER_NAME_SHOWN = 22;

// The free memory in bytes: the available physical memory and the available
// physical memory with the swap space; false when unknown. Tests replace it.
using WinMemorySource = std::function<bool(uint64_t* physical, uint64_t* all)>;
void win_SetMemorySource(WinMemorySource source);
// "%3ldM %4ldM" of the two figures in whole mebibytes.
std::string win_MemoryStatusText(uint64_t physical, uint64_t all);
// The figures as they fit the display: the mebibyte text when fits accepts
// it, else gibibytes with one decimal ("19.8G 19.8G"), else whole gibibytes
// ("198G 1024G"), the last whatever fits says.
std::string win_MemoryStatusText(uint64_t physical, uint64_t all,
                                 const std::function<bool(const std::string&)>& fits);

// The rectangles for the edit-bar window's height.
void win_LayoutStatusArea(int16_t editBarWindowId);
// The memory display (only with a current drawing window and no output pass).
void win_ShowMemoryStatus();
// Lays the area out and draws all of it.
void win_DrawStatusArea();
// A mouse press in the edit-bar window; 1 when handled here, else the edit
// bar's own answer.
int16_t win_StatusAreaClick(int16_t windowId, int16_t x, int16_t y);
// The layer popup at a screen point.
void win_LayerMenu(int16_t x, int16_t y);
