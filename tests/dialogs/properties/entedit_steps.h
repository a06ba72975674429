// What a user does with the Edit Object window in a test: make entities the
// whole selection, click into a field and select what it shows, press Apply.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_page.h"
#include "modeling/selection/selection.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/native/kelevent.h"
#include "platform/win/winwindow.h"

namespace torvex::test {

// Makes the entities the whole selection, in one update.
inline void SelectOnly(const std::vector<EntData*>& entities) {
    gSelect->BeginEndUpdate(SEL_UPDATE_BEGIN);
    gSelect->DeselectAll(false);
    for (EntData* e : entities)
        gSelect->Select(e, false, 1, false);
    gSelect->BeginEndUpdate(SEL_UPDATE_END);
}

// The user clicks into a field of the window and selects what it shows.
inline void FocusField(int32_t id) {
    kelEntEditDlgC* window = EntEdit_Dialog();
    if (window == nullptr)
        return;
    if (auto* field = dynamic_cast<kelEditControl*>(window->FindControl(id))) {
        SetFocus(field->GetHwnd());
        field->SelectAll();
    }
}

// The ids of the kind pages the window shows as tabs.
inline std::vector<int32_t> ShownKindPages() {
    std::vector<int32_t> ids;
    if (kelEntEditDlgC* window = EntEdit_Dialog())
        for (kelEntEditCtlPage* page : window->Pages())
            if (page->IsKindPage() && page->HasObjects())
                ids.push_back(page->GetPageId());
    return ids;
}

inline void PressApply() {
    kelEvent pushed(KEL_BTN_PRESSED, KEL_GROUP_PUSHBTN);
    if (kelEntEditDlgC* window = EntEdit_Dialog())
        kelDialog::SendEvent(window, ENTEDIT_APPLY, &pushed);
}

}  // namespace torvex::test
