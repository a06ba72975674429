// The Save Last Image dialog (see SaveLastImage.h).
#include "modeling/dialogs/render/tofile/SaveLastImage.h"

#include <cstdio>
#include <string>

#include "modeling/base/filetypes.h"
#include "modeling/base/istring.h"
#include "modeling/base/txt.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/dialogs/render/tofile/RenderToFile.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"

namespace {

constexpr int32_t kDialogId = 100;
constexpr const char* kSection = "SaveLastImage";
constexpr uint32_t kDefaultButton = 1;
constexpr uint32_t kOkText = 128;
constexpr uint32_t kCancelText = 129;

}  // namespace

kelSaveLastImageDlgC::kelSaveLastImageDlgC(int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, IString_Text(SAVELAST_STR_TITLE).c_str(), dlg_UnitBox(200, 80), flags, helpValue,
                kSection) {
    LoadPosition(DLG_PLACE_ON_FRAME);
    auto* list =
        new kelDropDownControl(this, SAVELAST_FORMAT, KEL_OBJ_ITEM_DATA, dlg_UnitRect(8, 8, 192, 160));
    AddControl(list);
    AddControl(new kelPushBtnControl(this, KEL_ID_OK, kDefaultButton, IString_Text(kOkText).c_str(),
                                     dlg_UnitRect(30, 54, 95, 72)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, IString_Text(kCancelText).c_str(),
                                     dlg_UnitRect(105, 54, 170, 72)));
    AddControl(new kelTextControl(this, SAVELAST_STATUS, 0, "", dlg_UnitRect(8, 28, 192, 50)));
    for (uint16_t type : SAVELAST_FORMATS) {
        const char* ext = FILETYPE_ExtById(static_cast<short>(type));
        char item[64] = {};
        std::snprintf(item, sizeof item, "%s", ext != nullptr ? ext : "");
        TXT_ChangeCase(item, nullptr, 1);
        std::string text = item;
        if (!renfile_CanWrite(type))
            text += " " + IString_Text(RENFILE_STR_NOT_WRITABLE_NOTE);
        list->AddItem(text.c_str(), type);
    }
    list->SetCurSel(0);
}

kelSaveLastImageDlgC::~kelSaveLastImageDlgC() = default;

bool kelSaveLastImageDlgC::Writable() const {
    return renfile_CanWrite(fileType_);
}

void kelSaveLastImageDlgC::ShowState() {
    std::string text;
    if (!Writable()) {
        const char* name = FILETYPE_ExtById(static_cast<short>(fileType_));
        char line[256];
        std::snprintf(line, sizeof line, IString_Text(RENFILE_STR_CANNOT_WRITE).c_str(),
                      name != nullptr ? name : "");
        text = line;
    }
    SetItemText(SAVELAST_STATUS, text.c_str());
    EnableItem(KEL_ID_OK, Writable());
}

void kelSaveLastImageDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        ShowState();
        kelDialog::HandleEvent(controlId, event);
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        event->result = 1;
        if (Writable())
            EndDialog(1);
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_CANCEL)) {
        event->result = 1;
        EndDialog(0);
    } else if (controlId == SAVELAST_FORMAT && event->group == KEL_GROUP_LIST &&
               event->code == KEL_LIST_SELCHANGE) {
        auto* list = dynamic_cast<kelDropDownControl*>(FindControl(SAVELAST_FORMAT));
        int32_t index = -1;
        if (list != nullptr && list->GetCurSel(&index, nullptr, 0) && index >= 0 &&
            index < SAVELAST_FORMAT_COUNT)
            fileType_ = SAVELAST_FORMATS[index];
        ShowState();
    } else {
        kelDialog::HandleEvent(controlId, event);
    }
}
