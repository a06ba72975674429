// The Bill of Materials Attributes window (see bom_attributes_dialog.h).
#include "modeling/drafting/bom/bom_attributes_dialog.h"

#include <utility>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/attributes/attribute.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Turns attribute sets into lines of text and shows them in a modal list window.
// bom_ShowAttributes builds the lines first and hands them to the dialog, which owns them from
// then on, so the window never goes back to the attribute sets while it is open.
constexpr int32_t kDialogId = 100;
constexpr uint32_t kCloseText = 6492;

}  // namespace

// A field called Mass with the text 12.5 in the set Frame gives "Frame: Mass = 12.5". Null sets
// are passed over.
std::vector<std::string> bom_AttributeLines(const std::vector<AttributeClass*>& sets) {
    std::vector<std::string> lines;
    for (const AttributeClass* set : sets) {
        if (set == nullptr)
            continue;
        const std::string title = set->Title().empty() ? IString_Text(ATTR_STR_UNTITLED) : set->Title();
        for (int i = 0; i < set->FieldCount(); ++i) {
            std::string value;
            // A field that yields no text gets no line, so the list may be shorter than the field
            // count.
            if (!set->GetFieldText(0, i, &value))
                continue;
            lines.push_back(title + ": " + set->Field(i).name + " = " + value);
        }
    }
    return lines;
}

kelBomAttrsDlgC::kelBomAttrsDlgC(std::vector<std::string> lines, int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, IString_Text(BOMATTRS_TEXT_TITLE, "Bill of Materials Attributes").c_str(),
                dlg_UnitBox(260, 170), flags, helpValue, "Bill of Materials Attributes"),
      lines_(std::move(lines)) {
    AddControl(new kelListControl(this, BOMATTRS_LIST, 0, dlg_UnitRect(7, 7, 253, 136), 0));
    AddControl(new kelPushBtnControl(this, KEL_ID_OK, 1, IString_Text(kCloseText, "Close").c_str(),
                                     dlg_UnitRect(95, 144, 165, 163)));
    LoadPosition(DLG_PLACE_ON_FRAME);
}

kelBomAttrsDlgC::~kelBomAttrsDlgC() {
    // Pairs with LoadPosition in the constructor, so the window reopens where it was left.
    SavePosition();
}

void kelBomAttrsDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    // The list is filled on the dialog's own init event, from the lines kept since construction.
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        if (auto* list = dynamic_cast<kelListControl*>(FindControl(BOMATTRS_LIST)))
            for (const std::string& line : lines_)
                list->AddString(line.c_str());
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_OK) ||
               kel_ButtonPushed(event, controlId, KEL_ID_CANCEL)) {
        EndDialog(1);
        event->result = 1;
        // A handled close does not go on to the base class; other events do, the init event
        // included.
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}

void bom_ShowAttributes(const std::vector<AttributeClass*>& sets) {
    if (sets.empty())
        return;
    kelBomAttrsDlgC dialog(bom_AttributeLines(sets), 0, DLG_MODAL);
    dialog.DoModal();
}
