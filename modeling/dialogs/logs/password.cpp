// The drawing password prompt (see password.h).
#include "modeling/dialogs/logs/password.h"

#include <algorithm>
#include <vector>

#include "modeling/base/istring.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/native/kelevent.h"

namespace {

constexpr uint32_t kTitle = 5845;
constexpr uint32_t kLabel = 5844;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;

// Overwrites a text before its memory is given back.
void Wipe(std::string& text) {
    std::fill(text.begin(), text.end(), '\0');
    text.clear();
}

}  // namespace

kelPasswordDlgC::kelPasswordDlgC(kelUserObj* parent)
    : kelDialog(parent, PASSWORD_DIALOG, IString_Text(kTitle).c_str(), kelRect(500, 500, 700, 570), DLG_MODAL,
                0, "Password") {
    AddControl(
        new kelTextControl(this, PASSWORD_LABEL, 0, IString_Text(kLabel).c_str(), kelRect(10, 13, 70, 33)));
    AddControl(new kelEditControl(this, PASSWORD_FIELD, KEL_EDIT_PASSWORD, "", kelRect(80, 10, 190, 30)));
    AddControl(new kelPushBtnControl(this, KEL_ID_OK, 0, IString_Text(kOk).c_str(), kelRect(30, 40, 90, 60)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, IString_Text(kCancel).c_str(),
                                     kelRect(110, 40, 170, 60)));
}

kelPasswordDlgC::~kelPasswordDlgC() {
    Wipe(password_);
    SetItemText(PASSWORD_FIELD, "");
}

void kelPasswordDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        std::vector<char> buffer(PASSWORD_MAX_LENGTH + 1, '\0');
        if (GetItemText(PASSWORD_FIELD, buffer.data(), static_cast<int16_t>(buffer.size())) > 0 &&
            buffer[0] != '\0') {
            Wipe(password_);
            password_ = buffer.data();
        }
        std::fill(buffer.begin(), buffer.end(), '\0');
        EndDialog(1);
        event->result = 1;
        return;
    }
    if (kel_ButtonPushed(event, controlId, KEL_ID_CANCEL)) {
        EndDialog(0);
        event->result = 1;
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}
