// The option bar loop of the dimension tools with modes (see dimtool_optionbar.h).
#include "modeling/tools/dimensions/dimtool_optionbar.h"

#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/shell/app_state.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/dimensions/dimtool_state.h"

namespace {

// A bar button that ends the running sub-tool leaves this in gLeaveTool.
constexpr int16_t kBarEndedTool = 2;

}  // namespace

void dimtool_OptionBarLoop(const DimToolButton* buttons, int count, const std::function<int()>& getMode,
                           const std::function<void(int)>& setMode, const std::function<void(int)>& run,
                           DimToolOptionBar options) {
    DataEntryBar* bar = gDataEntryBar;
    if (bar != nullptr) {
        bar->Reset();
        for (int i = 0; i < count; ++i) {
            const std::string label = dimtool_Text(buttons[i].label);
            bar->SetField(ENTRYBAR_PICTURE, static_cast<uint8_t>(i), 1, buttons[i].icon, 0, label.c_str(),
                          label.c_str());
        }
        bar->clickedField = static_cast<uint8_t>(getMode());
        bar->ClearFocus();
        bar->Draw();
    }
    while (gLeaveTool == 0) {
        if (bar != nullptr && bar->clickedField < count)
            setMode(bar->clickedField);
        if (options.resetControlKey && globals != nullptr)
            globals->SetControlKeyHook(nullptr);
        const int mode = getMode();
        run(mode >= 0 && mode < count ? mode : 0);
        // A button of the bar ends the running mode; the next pass runs the new one.
        if (gLeaveTool == kBarEndedTool)
            gLeaveTool = 0;
        input_CheckCancel();
    }
    if (bar != nullptr)
        bar->Close();
    if (options.resetControlKey && globals != nullptr)
        globals->SetControlKeyHook(nullptr);
}
