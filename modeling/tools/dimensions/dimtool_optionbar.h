// The option bar of the dimension tools with modes: one picture button per
// mode on the data-entry bar; the tool runs the selected mode's sub-tool
// until the tool is left, and a button pressed meanwhile ends the running
// sub-tool so that the next pass runs the new mode.
#pragma once

#include <cstdint>
#include <functional>

struct DimToolButton {
    uint32_t label;  // text id of the button's name and tip
    int16_t icon;
};

struct DimToolOptionBar {
    // Whether each pass clears the Control-key hook (the callout tool leaves it alone).
    bool resetControlKey = true;
};

// Shows the buttons with the mode of getMode selected, then runs run(mode)
// until the tool is left, taking the bar's pressed button into setMode
// before each pass; closes the bar at the end.
void dimtool_OptionBarLoop(const DimToolButton* buttons, int count, const std::function<int()>& getMode,
                           const std::function<void(int)>& setMode, const std::function<void(int)>& run,
                           DimToolOptionBar options = {});
