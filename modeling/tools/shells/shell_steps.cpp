// The shared steps of the boss, shell, bend and twist tools (see shell_steps.h).
#include "modeling/tools/shells/shell_steps.h"

#include <string>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/tools/draw/draw_frame.h"

// Removes entities left over from a failed feature and runs the picture buttons and check box of
// the tools. The bar helpers all work on the one gDataEntryBar and do nothing without it. Each
// Show call resets the bar, so its fields replace the earlier ones, and shelltool_CheckBoxValue
// expects the check box that shelltool_ShowCheckBox put at position 0.
void shelltool_DropEntity(EntData* entity) {
    if (entity == nullptr)
        return;
    entity->DrawAs(4);
    // Links, model list and selection must all let go of the entity before the delete, or they
    // would keep pointers to freed memory.
    link_RemoveAll(entity, 0, 0);
    if (ModelList != nullptr)
        ModelList->RemoveEntity(entity);
    selection_Port().ForgetEntity(*entity);
    delete entity;
}

void shelltool_ShowPictureChoice(const std::vector<int16_t>& pictures, const std::vector<std::string>& labels,
                                 int16_t chosen) {
    DataEntryBar* bar = gDataEntryBar;
    if (bar == nullptr)
        return;
    bar->Reset();
    // Stops at the shorter of the two lists.
    for (size_t i = 0; i < pictures.size() && i < labels.size(); ++i) {
        bar->SetField(ENTRYBAR_PICTURE, static_cast<uint8_t>(i), 1, pictures[i], 0, "", labels[i].c_str());
    }
    bar->clickedField = static_cast<uint8_t>(chosen);
    bar->ClearFocus();
    bar->Draw();
}

void shelltool_ShowCheckBox(uint32_t label, int16_t value) {
    DataEntryBar* bar = gDataEntryBar;
    if (bar == nullptr)
        return;
    bar->Reset();
    const std::string text = IString_Text(label);
    bar->SetField(ENTRYBAR_CHECK, 0, 1, value != 0 ? 1.0 : 0.0, 0, text.c_str(), text.c_str());
    bar->ClearFocus();
    bar->Draw();
}

int16_t shelltool_CheckBoxValue(int16_t fallback) {
    DataEntryBar* bar = gDataEntryBar;
    if (bar == nullptr)
        return fallback;
    double value = fallback;
    bar->GetField(0, &value, nullptr);
    return value != 0.0 ? 1 : 0;
}
