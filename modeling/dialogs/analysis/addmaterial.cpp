// The "Add Material" dialog (see addmaterial.h).
#include "modeling/dialogs/analysis/addmaterial.h"

#include <list>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/dialogs/analysis/materialdb.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"

namespace {

// Collects a category, a name and a density and enables OK only when all three are usable. The
// members are the working state: HandleEvent updates the one that a changed control belongs to,
// then UpdateOK judges the members, not the controls. The category has two controls, a text field
// and a drop-down list, which are kept in step in both directions while category_ holds the single
// value. The owner reads the members through the getters once the dialog has ended with 1.
constexpr int32_t kDialogId = 100;
constexpr uint32_t kTitle = 5776;
constexpr uint32_t kCategoryCaption = 9931;
constexpr uint32_t kNameCaption = 2128;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;
constexpr uint32_t kRight = 0x4;
constexpr uint32_t kCentred = 0x1;
constexpr const char* kCategories = "_Categories";

}  // namespace

kelAddMaterialDlgC::kelAddMaterialDlgC(kelUserObj* parent, int32_t helpValue, uint32_t flags,
                                       const MaterialRecord* current, const std::string& densityCaption)
    : kelDialog(parent, kDialogId, IString_Text(kTitle).c_str(), kelRect(0, 0, 480, 80), flags, helpValue,
                nullptr) {
    CenterOn(nullptr);
    AddControl(new kelTextControl(this, 101, kRight, IString_Text(kCategoryCaption).c_str(),
                                  kelRect(4, 8, 101, 21)));
    AddControl(new kelEditControl(this, ADDMATERIAL_CATEGORY, 0, "", kelRect(105, 4, 233, 25)));
    auto* list =
        new kelDropDownControl(this, ADDMATERIAL_CATEGORIES, KEL_OBJ_TABSTOP, kelRect(237, 4, 382, 134));
    AddControl(list);
    {
        // The entry names of this section become the list's items, in the order GetEntryNames
        // gives them. With no entries the list stays empty and a category can still be typed.
        IniFile ini(FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_MATERIALS), false);
        std::list<std::string> names;
        ini.GetEntryNames(kCategories, names);
        for (const std::string& name : names)
            list->AddString(name.c_str());
    }
    AddControl(
        new kelTextControl(this, 104, kRight, IString_Text(kNameCaption).c_str(), kelRect(4, 32, 101, 45)));
    AddControl(new kelEditControl(this, ADDMATERIAL_NAME, 0, "", kelRect(105, 28, 382, 49)));
    AddControl(new kelTextControl(this, ADDMATERIAL_DENSITY_CAPTION, kCentred, densityCaption.c_str(),
                                  kelRect(14, 56, 111, 69)));
    AddControl(new kelEditControl(this, ADDMATERIAL_DENSITY, 0, "", kelRect(105, 52, 382, 73)));
    AddControl(
        new kelPushBtnControl(this, KEL_ID_OK, 1, IString_Text(kOk).c_str(), kelRect(390, 4, 465, 27)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, IString_Text(kCancel).c_str(),
                                     kelRect(390, 31, 465, 54)));
    // The proposal is stored in category_ directly, so UpdateOK counts it without waiting for a
    // change event. A category that the list lacks still appears in the text field.
    if (current != nullptr) {
        category_ = current->GetCategory();
        list->SelectString(category_.c_str());
        SetItemText(ADDMATERIAL_CATEGORY, category_.c_str());
    }
    // The name is still empty and the density 0 here, so OK starts disabled.
    UpdateOK();
}

kelAddMaterialDlgC::~kelAddMaterialDlgC() {
    SavePosition();
}

// A negative answer from GetItemText counts as empty text, which UpdateOK then refuses.
std::string kelAddMaterialDlgC::FieldText(int32_t id) {
    char text[255] = {};
    if (GetItemText(id, text, sizeof text) < 0)
        return {};
    return text;
}

// A density of 7.85 passes, 0 and -2 do not. For the texts only emptiness is tested, not their
// characters or whether a name is already in use.
void kelAddMaterialDlgC::UpdateOK() {
    EnableItem(KEL_ID_OK, !category_.empty() && !name_.empty() && density_ > 0.0);
}

void kelAddMaterialDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    // Assumed true; the last branch withdraws it, which sends the event to the base class and
    // skips UpdateOK.
    bool handled = true;
    const bool typed = event->group == KEL_GROUP_EDIT && event->code == KEL_EDIT_TEXTCHANGE;
    kelControl* control = FindControl(controlId);
    if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        EndDialog(1);
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_CANCEL)) {
        EndDialog(0);
    } else if (typed && controlId == ADDMATERIAL_CATEGORY && control != nullptr &&
               !control->IsSettingText()) {
        // Reached for typing only: IsSettingText screens out text that the program sets, since a
        // choice in the list would otherwise come back here and select in the list again.
        category_ = FieldText(ADDMATERIAL_CATEGORY);
        // Empty text is not searched for. Like text that no entry matches, it clears the list's
        // selection, so the list does not show another category than the field.
        if (auto* list = dynamic_cast<kelDropDownControl*>(FindControl(ADDMATERIAL_CATEGORIES));
            list != nullptr && (category_.empty() || !list->SelectString(category_.c_str())))
            list->SetCurSel(-1);
    } else if (event->group == KEL_GROUP_LIST && event->code == KEL_LIST_SELCHANGE &&
               controlId == ADDMATERIAL_CATEGORIES) {
        char text[255] = {};
        if (auto* list = dynamic_cast<kelDropDownControl*>(control);
            list != nullptr && list->GetSelText(text, sizeof text)) {
            // Set here because the SetItemText below is not treated as typing and would not update
            // it.
            category_ = text;
            SetItemText(ADDMATERIAL_CATEGORY, text);
        }
    } else if (typed && controlId == ADDMATERIAL_NAME) {
        name_ = FieldText(ADDMATERIAL_NAME);
    } else if (typed && controlId == ADDMATERIAL_DENSITY && control != nullptr) {
        // Text that does not evaluate is no density at all.
        double value = 0.0;
        // The number is kept as typed, without a unit conversion; 0.0 keeps OK disabled until the
        // text evaluates again.
        density_ = control->GetDouble(&value) == 1 ? value : 0.0;
    } else {
        handled = false;
    }
    if (handled) {
        event->result = 1;
        UpdateOK();
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}
