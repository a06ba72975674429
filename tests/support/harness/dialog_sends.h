// What a session's look at the program does to an open dialog, as its window
// procedure would send it: the open dialog of a class found, an item chosen
// in a list, a text entered in a field, a check box set, a button pushed.
// Each sends the event the user's action gives, through the dialog's own
// dispatch, so the dialog's handlers and its OK rule run as they do for the
// user.
#pragma once

#include <cstdint>
#include <functional>

#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/native/kelevent.h"

namespace torvex::test {

// The first open dialog of the class; null when none is open.
template <class Dialog>
Dialog* session_OpenDialog() {
    for (int32_t i = 0; i < gDialogList.GetCount(); ++i)
        if (auto* d = dynamic_cast<Dialog*>(gDialogList.GetAt(i)); d && d->IsOpen())
            return d;
    return nullptr;
}

// An action on the open dialog of the class; *opened says whether one was open.
template <class Dialog>
std::function<void()> session_InOpenDialog(bool* opened, std::function<void(Dialog*)> user) {
    return [opened, user] {
        Dialog* d = session_OpenDialog<Dialog>();
        *opened = d != nullptr;
        if (d)
            user(d);
    };
}

inline void session_ChooseText(kelDialog& d, int32_t id, const char* text) {
    if (auto* list = dynamic_cast<kelDropDownControl*>(d.FindControl(id)); list && list->SelectString(text)) {
        kelEvent chosen(KEL_LIST_SELCHANGE, KEL_GROUP_LIST);
        kelDialog::SendEvent(&d, id, &chosen);
    }
}
inline void session_ChooseItem(kelDialog& d, int32_t id, int32_t item) {
    if (auto* list = dynamic_cast<kelDropDownControl*>(d.FindControl(id)); list && list->SetCurSel(item)) {
        kelEvent chosen(KEL_LIST_SELCHANGE, KEL_GROUP_LIST);
        kelDialog::SendEvent(&d, id, &chosen);
    }
}
inline void session_Enter(kelDialog& d, int32_t id, const char* text) {
    d.FindControl(id)->SetText(text);
    kelEvent changed(KEL_EDIT_TEXTCHANGE, KEL_GROUP_EDIT);
    kelDialog::SendEvent(&d, id, &changed);
}
inline void session_SetBox(kelDialog& d, int32_t id, bool on) {
    if (auto* box = dynamic_cast<kelCheckBtnControl*>(d.FindControl(id))) {
        box->SetCheck(on ? 1 : 0);
        kelEvent clicked(KEL_CHECK_CLICKED, KEL_GROUP_CHECKBTN);
        kelDialog::SendEvent(&d, id, &clicked);
    }
}
inline void session_Push(kelDialog& d, int32_t id) {
    kelEvent pushed(KEL_BTN_PRESSED, KEL_GROUP_PUSHBTN);
    kelDialog::SendEvent(&d, id, &pushed);
}

}  // namespace torvex::test
