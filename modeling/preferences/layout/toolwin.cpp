// The tool-window registry (see toolwin.h).
#include "modeling/preferences/layout/toolwin.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace {

struct ToolWindow {
    std::string name;
    ToolWinShow show;
    ToolWinClose close;
    int16_t storeCode = 0;
    int16_t startupCode = 0;
};

// The known windows in the order the reset closes them; others follow in
// the order they registered.
constexpr const char* kCloseOrder[] = {
    TOOLWIN_SELECTION_MASK, TOOLWIN_TEXT_FONT,   TOOLWIN_DIMENSION_FONT,
    TOOLWIN_RENDER_LIBRARY, TOOLWIN_EDIT_OBJECT, TOOLWIN_DESIGN_EXPLORER,
    TOOLWIN_SNAP_FILTERS,   TOOLWIN_EQUATIONS,   TOOLWIN_BOM_ATTRIBUTES,
};

// Gives the name's index in kCloseOrder, comparing text and not pointers. An unknown name yields
// the array's length, 9, and so sorts behind every known one.
std::size_t Rank(const std::string& name) {
    const auto* known = std::find(std::begin(kCloseOrder), std::end(kCloseOrder), name);
    return static_cast<std::size_t>(std::distance(std::begin(kCloseOrder), known));
}

// A static inside the function exists from the first call on, so windows can register even during
// static initialization.
std::vector<ToolWindow>& Windows() {
    static std::vector<ToolWindow> windows;
    return windows;
}

}  // namespace

void toolwin_Register(const std::string& name, ToolWinShow show, ToolWinClose close, int16_t storeCode,
                      int16_t startupCode) {
    // Removing the old entry first keeps names unique.
    toolwin_Unregister(name);
    std::vector<ToolWindow>& windows = Windows();
    ToolWindow entry{name, std::move(show), std::move(close), storeCode, startupCode};
    const std::size_t rank = Rank(name);
    // Inserts before the first entry of higher rank: TextFont (1) lands ahead of EditObject (4).
    // Equal ranks keep their order of registration.
    const auto at = std::find_if(windows.begin(), windows.end(),
                                 [rank](const ToolWindow& w) { return Rank(w.name) > rank; });
    windows.insert(at, std::move(entry));
}

void toolwin_Unregister(const std::string& name) {
    std::erase_if(Windows(), [&name](const ToolWindow& w) { return w.name == name; });
}

void toolwin_Clear() {
    Windows().clear();
}

// Walks the live list, so a show action must not register or unregister windows; that would
// invalidate the loop's iterators.
void toolwin_StoreAll() {
    for (const ToolWindow& w : Windows())
        if (w.show && w.storeCode != 0)
            w.show(w.storeCode);
}

void toolwin_ShowAtStartup() {
    for (const ToolWindow& w : Windows())
        if (w.show && w.startupCode != 0)
            w.show(w.startupCode);
}

void toolwin_CloseAll() {
    // A copy: a window's close may register or unregister windows.
    const std::vector<ToolWindow> windows = Windows();
    // A window that an earlier close unregistered is still closed, from the copy.
    for (const ToolWindow& w : windows)
        if (w.close)
            w.close();
}
