// The edit-bar window's status area: memory figures and the layer display (see
// window_status.h).
#include "modeling/display/window/window_status.h"

#include <cinttypes>
#include <cstdio>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/mem.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/layers/layer_commands.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/window/window_services.h"
#include "modeling/display/window/window_system.h"
#include "modeling/display/window/window_table.h"
#include "modeling/files/doc_services.h"
#include "modeling/ports/designexplorer_port.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_services.h"
#include "modeling/win2d/win2d_system.h"
#include "modeling/win2d/win2d_text.h"

namespace {

// Draws the status area of the edit-bar window, with the free-memory figures and the current
// layer's name between two arrow buttons, and answers clicks on it. The box rectangles live in
// g_area: win_LayoutStatusArea fills them from the window's height, and both drawing and hit
// testing read them, so a layout must come first. Drawing activates the edit-bar window and
// afterwards makes the current drawing window active again. An arrow steps through the layers, and
// the name opens win_LayerMenu.
WinStatusArea g_area;

// The top of the status area, below the edit bar's fields, and its status font size.
constexpr int16_t kAreaTop = 24;
// The right edge of the last box; the inner edges are written out in win_LayoutStatusArea and must
// change along with it.
constexpr int16_t kAreaWidth = 300;
constexpr int16_t kStatusFontSize = 10;
// Bevel styles: plain box, the name field, the two arrow buttons.
constexpr int kBevelPlain = 0;
constexpr int kBevelField = 2;
constexpr int kBevelPrevious = 3;
constexpr int kBevelNext = 4;
// The system's window-text colour.
constexpr int kWindowTextColor = 3;

// Returns a reference, so that win_SetMemorySource can replace the source by assigning to it.
WinMemorySource& MemorySource() {
    static WinMemorySource source = [](uint64_t* physical, uint64_t* all) {
        const uint64_t available = win_GetFreeMemory(nullptr);
        const uint64_t withSwap = MEM_SystemFreeMemory();
        // Zero available memory or a UINT64_MAX total counts as unknown; neither output is set
        // then, and the caller draws no figures.
        if (available == 0 || withSwap == UINT64_MAX)
            return false;
        *physical = available;
        *all = withSwap;
        return true;
    };
    return source;
}

bool OutputPass() {
    return globals != nullptr && globals->Printing != 0;
}

bool HasCurrentWindow() {
    TableWindowRecord* record = nullptr;
    return win_GetCurrentWindow(&record);
}

// Governs both the layer name and the clicks on the layer boxes. The boxes themselves are drawn
// even when this is false.
bool LayerDisplayOn() {
    return CurrentLayerTable != nullptr && !layer_ChangesBlocked();
}

// Ends the work done in the edit-bar window. Without it, later drawing meant for the document
// would find the edit bar still active. With no current window nothing is switched.
void PortToCurrentWindow() {
    if (globals != nullptr && HasCurrentWindow())
        win_ActivateWindow(globals->CurDrawWindow, 0);
}

// The edges do not count, which matters because neighbouring boxes overlap by one pixel.
bool StrictlyInside(const WinStatusRect& r, int16_t x, int16_t y) {
    return x > r.left && x < r.right && y > r.top && y < r.bottom;
}

void Bevel(const WinStatusRect& r, int style) {
    win2d_Services().DrawBevelButton(r.left, r.top, r.right, r.bottom, style);
}

// The layers of one level under parent, and recursively their children, while
// fewer than the most the menu lists; each item's id is its position.
void AddLayerItems(const LayerClass& layers, std::vector<WindowMenuItem>* items, std::vector<int16_t>* ids,
                   int depth, int16_t parent, int32_t mask) {
    // The list of ids is shared by the whole recursion, so the limit holds for the menu as a whole
    // and not for one level. It is tested again after each subtree, which may have filled the
    // list.
    for (int16_t layer = layers.GetFirst(mask, 0, parent);
         layer != -1 && static_cast<int>(ids->size()) < WIN_LAYER_MENU_MAX;
         layer = layers.GetNext(layer, mask, 0, parent)) {
        ids->push_back(layer);
        WindowMenuItem item;
        // The id is taken after the push, so the first layer gets 1 and 0 stays free for
        // separators and for no choice.
        item.id = static_cast<int16_t>(ids->size());
        // Three spaces per level show the nesting: a layer at depth 2 is indented by six.
        item.text = std::string(static_cast<std::size_t>(3 * depth), ' ') + layers.GetName(layer);
        item.checked = layers.TestFlags(layer, LAYER_CURRENT) != 0;
        items->push_back(item);
        // Descending at once places the children directly below their parent.
        AddLayerItems(layers, items, ids, depth + 1, layer, mask);
    }
}

}  // namespace

const WinStatusArea& win_StatusArea() {
    return g_area;
}

void win_SetMemorySource(WinMemorySource source) {
    // The static is set on the first call, before the assignment below, so it keeps the built-in
    // source. An empty source then restores it, however many replacements came between.
    static const WinMemorySource standard = MemorySource();
    MemorySource() = source ? std::move(source) : standard;
}

std::string win_MemoryStatusText(uint64_t physical, uint64_t all) {
    char text[48];
    // Shifting by 20 gives whole mebibytes, rounded down: 512 MiB and 2 GiB read "512M 2048M".
    std::snprintf(text, sizeof text, "%3" PRIu64 "M %4" PRIu64 "M", physical >> 20, all >> 20);
    return text;
}

std::string win_MemoryStatusText(uint64_t physical, uint64_t all,
                                 const std::function<bool(const std::string&)>& fits) {
    std::string text = win_MemoryStatusText(physical, all);
    if (fits(text))
        return text;
    // Machines with many gibibytes overflow the box in mebibytes.
    constexpr double kGibibyte = 1024.0 * 1024.0 * 1024.0;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.1fG %.1fG", static_cast<double>(physical) / kGibibyte,
                  static_cast<double>(all) / kGibibyte);
    if (fits(buffer))
        return buffer;
    // The shift drops the fraction, so 1.5 GiB shows as 1G here.
    std::snprintf(buffer, sizeof buffer, "%" PRIu64 "G %" PRIu64 "G", physical >> 30, all >> 30);
    return buffer;
}

void win_LayoutStatusArea(int16_t editBarWindowId) {
    WinScreenRect client;
    int16_t height = 0;
    // If the window has no client rectangle the height stays 0. The bottoms then lie above the
    // tops, and no point is strictly inside a box.
    if (win_System().GetClientRect(editBarWindowId, &client))
        height = static_cast<int16_t>(client.bottom - client.top);
    // Each box starts one pixel before its neighbour ends, so that their borders coincide. Hit
    // testing stays unambiguous: x = 85 belongs to the previous-layer button, and x = 86 to the
    // name.
    g_area.memory = {0, 70, kAreaTop, height};
    g_area.previousLayer = {69, 86, kAreaTop, height};
    g_area.layerName = {85, 285, kAreaTop, height};
    g_area.nextLayer = {284, kAreaWidth, kAreaTop, height};
}

void win_ShowMemoryStatus() {
    if (globals == nullptr || OutputPass() || !HasCurrentWindow())
        return;
    win_ActivateWindow(gEditBarWindow, 0);
    uint64_t physical = 0;
    uint64_t all = 0;
    // When the source has no figures the box is left undrawn, but the current window must still be
    // made active again below.
    if (MemorySource()(&physical, &all)) {
        const WinStatusRect& r = g_area.memory;
        // The whole readout goes through the 2D layer even while an OpenGL pass runs
        // (faceting inside a redraw shows the figures): were the pass's flag left on
        // for the bevel, its face colour would go to OpenGL and the box would be
        // filled with the 2D layer's last colour, the black of the text.
        const int16_t drawing = globals->InGLFrame;
        globals->InGLFrame = 0;
        Bevel(r, kBevelPlain);
        win2d_SetColor(win2d_GetSystemColor(kWindowTextColor, nullptr));
        win2d_SetFont(win2d_GetDefaultFontIndex(), kStatusFontSize, 0);
        // The text stays inside its bevel, clear of the layer button beside it.
        const int room = r.right - r.left - 3;
        const std::string text = win_MemoryStatusText(physical, all, [room](const std::string& t) {
            return win2d_TextWidth(t.c_str(), nullptr) <= room;
        });
        win2d_DrawText(static_cast<int16_t>(r.left + 1), static_cast<int16_t>(r.bottom - 4), text.c_str());
        // The saved value is put back, not a fixed one, because this also runs outside an OpenGL
        // pass.
        globals->InGLFrame = drawing;
    }
    PortToCurrentWindow();
}

// The layout comes first because the memory readout already needs its box.
void win_DrawStatusArea() {
    win_LayoutStatusArea(gEditBarWindow);
    win_ShowMemoryStatus();
    if (gEditBarWindow == -1 || OutputPass())
        return;
    // win_ShowMemoryStatus may have made the drawing window active again, so the edit-bar window
    // has to be activated a second time.
    win_ActivateWindow(gEditBarWindow, 0);
    Bevel(g_area.previousLayer, kBevelPrevious);
    Bevel(g_area.nextLayer, kBevelNext);
    Bevel(g_area.layerName, kBevelField);
    win2d_SetColor(win2d_GetSystemColor(kWindowTextColor, nullptr));
    if (LayerDisplayOn()) {
        std::string name = CurrentLayerTable->GetName(CurrentLayerTable->GetCurrentIndex());
        if (name.size() > WIN_LAYER_NAME_SHOWN)
            name.resize(WIN_LAYER_NAME_SHOWN);
        const WinStatusRect& r = g_area.layerName;
        win2d_DrawText(static_cast<int16_t>(r.left + 3), static_cast<int16_t>(r.bottom - 4), name.c_str());
    }
    PortToCurrentWindow();
}

int16_t win_StatusAreaClick(int16_t windowId, int16_t x, int16_t y) {
    // The second test is needed while no edit-bar window exists: gEditBarWindow is then -1 and
    // would match a windowId of -1.
    if (windowId != gEditBarWindow || windowId == -1)
        return 0;
    WindowServices& s = win_WindowServices();
    int16_t answer = 0;
    WinScreenRect client;
    const bool known = win_System().GetClientRect(windowId, &client);
    const int16_t width = static_cast<int16_t>(client.right - client.left);
    const int16_t height = static_cast<int16_t>(client.bottom - client.top);
    // The strip below the edit bar's fields is handled here across the full client width, even
    // where no box lies. Clicks elsewhere go to the edit bar, if it exists, and its answer is
    // passed on.
    if (known && x > 0 && x < width && y > 22 && y < height) {
        // Laid out again so that the boxes match the window's present height and not that of the
        // last drawing.
        win_LayoutStatusArea(windowId);
        if (LayerDisplayOn()) {
            if (StrictlyInside(g_area.previousLayer, x, y)) {
                layer_SelectPrevious(*CurrentLayerTable, LAYER_MODE_CURRENT_ONLY);
            } else if (StrictlyInside(g_area.nextLayer, x, y)) {
                layer_SelectNext(*CurrentLayerTable, LAYER_MODE_CURRENT_ONLY);
            } else if (StrictlyInside(g_area.layerName, x, y)) {
                // The menu is placed in screen coordinates, while the click arrives in client
                // coordinates.
                int16_t sx = x, sy = y;
                win_System().ClientToScreen(windowId, &sx, &sy);
                win_LayerMenu(sx, sy);
                win_ActivateWindow(windowId, 0);
            }
        }
        // Drawn after the click has taken effect, so that the name box shows a newly chosen layer.
        win_DrawStatusArea();
        answer = 1;
    } else if (s.EditBarExists()) {
        answer = s.EditBarClick(windowId, x, y);
    }
    PortToCurrentWindow();
    return answer;
}

void win_LayerMenu(int16_t x, int16_t y) {
    WindowServices& s = win_WindowServices();
    DesignExplorerPort& explorer = designexplorer_Port();
    int16_t filter = 0;
    int mask = 0;
    // The Design Explorer's layer page supplies the parent whose layers are listed and the mask
    // that filters them; without it no menu appears.
    if (CurrentLayerTable == nullptr || !explorer.LayerPage(&filter, &mask, nullptr))
        return;
    LayerClass& layers = *CurrentLayerTable;
    std::vector<WindowMenuItem> items;
    std::vector<int16_t> ids;
    AddLayerItems(layers, &items, &ids, 0, filter, mask);
    int16_t count = static_cast<int16_t>(ids.size());
    if (count > 0) {
        items.push_back(WindowMenuItem{});
        ++count;
    }
    items.push_back({count, DOC_Text(WIN_STR_NEW_LAYER, "New Layer"), false, true});
    ++count;
    items.push_back({count, DOC_Text(WIN_STR_LAYER_MANAGER, "Layer Manager..."), false, true});
    const int16_t chosen = s.TrackMenu(items, gEditBarWindow, x, y);
    if (chosen <= 0)
        return;
    if (chosen == count - 1) {
        int16_t parent = 0;
        if (!explorer.LayerPage(nullptr, nullptr, &parent))
            return;
        // The new item takes the kind of the item selected in the explorer; with none selected it
        // becomes a plain layer.
        const LayerItem* selected = parent != 0 ? layers.GetItem(parent) : nullptr;
        const uint32_t kind = selected != nullptr ? selected->Kind() : LAYER_KIND_LAYER;
        const int16_t made = layers.AddItem(kind, nullptr, parent, 1, 0, nullptr, 0);
        // An index of -1 means that nothing was added, so the current layer and the displays stay
        // as they are.
        if (made != -1) {
            layers.SetCurrent(made);
            explorer.RefreshLayers(0);
            layers.Refresh(LAYER_REFRESH_ADDED, 0);
        }
    } else if (chosen == count) {
        explorer.ShowLayerManager(true);
    } else if (chosen <= static_cast<int16_t>(ids.size())) {
        // Item ids start at 1 and the list at 0, so choice 2 reads ids[1].
        const int16_t layer = ids[static_cast<std::size_t>(chosen - 1)];
        // The ids were gathered before the menu was shown, so the layer is looked up again before
        // it is made current.
        if (layers.HasLayer(layer) == 0)
            return;
        layers.SetCurrent(layer);
        layers.Refresh(LAYER_REFRESH_VISIBILITY, 0);
        explorer.RefreshLayers(0);
        if (gWindowView != nullptr && gRenderOptions != nullptr)
            view_Host().Redraw(*gWindowView, gRenderOptions->staticMode);
    }
}
