// The Line Pattern command (see pattern_command.h).
#include "modeling/drafting/patterns/pattern_command.h"

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/penui/penui_current.h"
#include "modeling/selcmds/attributes.h"

namespace {

// Runs the Line Pattern command: it gathers a starting pattern and scale, asks the installed
// prompt and hands the answer to the selection or the default pen. The default pen carries the
// choice in both cases and is put back once the selection has taken it.
LinePatternPrompt gPrompt = nullptr;

constexpr uint32_t kTitleSelection = 3431;
constexpr uint32_t kTitleDefault = 3432;

}  // namespace

void pattern_SetPrompt(LinePatternPrompt prompt) {
    gPrompt = prompt;
}

LinePatternPrompt pattern_Prompt() {
    return gPrompt;
}

int32_t pattern_GetSelectionPattern(int16_t* index, double* scale) {
    int32_t selected = 0;
    LineFont pen = globals != nullptr ? globals->DefaultPen : LineFont();
    penui_ForEachSelected([&](EntData* e) {
        ++selected;
        // Overwritten on each pass, so the last entity visited decides.
        pen = e->Pen();
    });
    if (index != nullptr)
        *index = pen.GetPattern();
    if (scale != nullptr)
        *scale = pen.GetPatScale() * ent_Services().auxview_GetScale(nullptr);
    return selected;
}

bool pattern_LinePatternCommand(int16_t* defaultChanged) {
    if (globals == nullptr)
        return false;
    const LineFont kept = globals->DefaultPen;
    int16_t index = 0;
    double scale = 1.0;
    const int32_t selected = pattern_GetSelectionPattern(&index, &scale);
    const std::string title = IString_Text(selected > 0 ? kTitleSelection : kTitleDefault);
    if (gPrompt == nullptr || !gPrompt(&index, &scale, title.c_str()))
        return false;
    // The pen takes the index as uint8_t; anything outside 0 to 255 becomes 0 here instead of
    // wrapping.
    if (index < 0 || index > 255)
        index = 0;
    const double viewScale = ent_Services().auxview_GetScale(nullptr);
    globals->DefaultPen.SetPattern(static_cast<uint8_t>(index));
    // Undoes the view factor applied for the dialog: 0.5 in a view of scale 2 is offered as 1.0
    // and stored as 1.0 / 2 = 0.5. A scale near zero is not divided by.
    globals->DefaultPen.SetPatScale(static_cast<float>(viewScale > 1e-12 ? scale / viewScale : scale));
    // Pattern and pattern scale, not the weight.
    const int16_t flags[3] = {1, 0, 1};
    // When no entity was changed, the default pen keeps the choice and is reported as changed.
    if (selected > 0 && attr_ApplyPenToSelection(ATTR_LINE, flags) > 0) {
        globals->DefaultPen = kept;
        if (defaultChanged != nullptr)
            *defaultChanged = 0;
    } else if (defaultChanged != nullptr) {
        *defaultChanged = 1;
    }
    return true;
}
