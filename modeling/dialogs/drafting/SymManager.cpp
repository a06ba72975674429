// The "Symbol Manager" dialog (see SymManager.h).
#include "modeling/dialogs/drafting/SymManager.h"

#include <cstdlib>

#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/symbols/symbol.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/palettes/popup_click.h"
#include "modeling/tools/symbols/symtool.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/ui/native/ownerdraw.h"
#include "platform/win/winpaint.h"

namespace {

// Lists the symbol definitions with their instance counts beside a preview, and lets the user
// rename, delete, create or edit one. The dialog holds no selection of its own: a click in the
// list passes the row to symbol_SetCurrentIndex, Rename asks for the current definition again, and
// the other buttons and the preview call symbol functions that are given no row. After a rename or
// a delete, FillList rebuilds the rows and selects the current index, and Repaint brings the
// preview up to date.
constexpr int32_t kDialogId = 100;
// Serves as the window's title, as the name given to the base class and as the caption of the
// refusal messages.
constexpr const char* kTitle = "Symbol Manager";
// Texts.
constexpr uint32_t kEmptyName = 10770;
constexpr uint32_t kDuplicateName = 10771;
// The select tool, which New and Edit leave the program in.
constexpr int16_t kSelectTool = 100;

const kelRect& PreviewRect() {
    // Converted from dialog units once, at the first paint, and reused by later ones.
    static const kelRect rect = dlg_UnitRect(310, 50, 490, 230);
    return rect;
}

kelListControl* List(kelDialog* dialog) {
    return dynamic_cast<kelListControl*>(dialog->FindControl(SYMMGR_LIST));
}

}  // namespace

std::string symmgr_Row(const std::string& name, int32_t instances) {
    // "Door" with 3 instances gives "Door (3)".
    return name + " (" + std::to_string(instances) + ")";
}

// Keeps the order of symbol_DefinitionRows, since the dialog uses a row's number as the
// definition's index. strtol stops at the first blank, so "3  " gives 3, and a text without digits
// gives 0.
std::vector<std::string> symmgr_Rows() {
    std::vector<std::string> rows;
    // The rows' count texts ("3  ") carry the instance counts already.
    for (const SymbolRow& row : symbol_DefinitionRows())
        rows.push_back(
            symmgr_Row(row.name, static_cast<int32_t>(std::strtol(row.count.c_str(), nullptr, 10))));
    return rows;
}

SymbolNameRefusal symmgr_CheckName(const std::string& name, std::string* kept) {
    // The cut comes before the checks: two long names that differ only past the limit would become
    // equal once stored. The shortened name is handed back even when it is refused.
    std::string cut = name.substr(0, SYMMGR_NAME_CHARS);
    if (kept != nullptr)
        *kept = cut;
    if (cut.empty())
        return SymbolNameRefusal::Empty;
    SymbolClass* current = nullptr;
    symbol_GetCurrentDefinition(&current);
    // The current definition is left out of the comparison, so renaming it to the name it already
    // has is no duplicate.
    for (const SymbolRow& row : symbol_DefinitionRows())
        if (row.definition != current && row.name == cut)
            return SymbolNameRefusal::Duplicate;
    return SymbolNameRefusal::None;
}

kelSymManagerDlgC::kelSymManagerDlgC(int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, kTitle, dlg_UnitBox(520, 310), flags, helpValue, kTitle) {
    AddControl(new kelPushBtnControl(this, SYMMGR_NEW, 0, "New", dlg_UnitRect(10, 30, 75, 50)));
    AddControl(new kelPushBtnControl(this, SYMMGR_EDIT, 0, "Edit", dlg_UnitRect(10, 70, 75, 90)));
    AddControl(new kelPushBtnControl(this, SYMMGR_DELETE, 0, "Delete", dlg_UnitRect(10, 110, 75, 130)));
    AddControl(
        new kelTextControl(this, SYMMGR_HEADING, 0, " Symbol Name (Num) ", dlg_UnitRect(95, 20, 295, 40)));
    AddControl(new kelListControl(this, SYMMGR_LIST, 0, dlg_UnitRect(90, 40, 290, 240), 0));
    AddControl(new kelPushBtnControl(this, SYMMGR_RENAME, 0, " Rename ", dlg_UnitRect(10, 250, 75, 270)));
    AddControl(new kelEditControl(this, SYMMGR_NAME, 0, "", dlg_UnitRect(90, 250, 290, 270)));
    AddControl(new kelPushBtnControl(this, SYMMGR_OK, 1, "Ok", dlg_UnitRect(420, 280, 500, 300)));
    AddControl(
        new kelTextControl(this, SYMMGR_PREVIEW_CAPTION, 0, " Preview ", dlg_UnitRect(370, 250, 470, 270)));
    // Rename stays disabled until text is typed into the name field while the list has rows.
    DisableItem(SYMMGR_RENAME);
    LoadPosition(DLG_PLACE_ON_FRAME);
    FillList();
}

kelSymManagerDlgC::~kelSymManagerDlgC() {
    SavePosition();
}

void kelSymManagerDlgC::FillList() {
    kelListControl* list = List(this);
    if (list == nullptr)
        return;
    ++fills_;
    list->ResetContent();
    for (const std::string& row : symmgr_Rows())
        list->AddString(row.c_str());
    // ResetContent drops the selection along with the rows, so it is set again from the symbol
    // state.
    list->SetCurSel(symbol_GetCurrentIndex());
}

void kelSymManagerDlgC::DrawPreview() {
    const kelRect& r = PreviewRect();
    win2d_BeginControlDraw(GetHwnd());
    symbol_DrawPreview(static_cast<int16_t>(r.left), static_cast<int16_t>(r.top),
                       static_cast<int16_t>(r.right), static_cast<int16_t>(r.bottom), true);
}

void kelSymManagerDlgC::Repaint() {
    // InvalidateRect with a null window would make Windows redraw every window, hence the test.
    // The whole client area is marked without erasing its background, and the preview is drawn
    // when the paint event arrives.
    if (GetHwnd() != nullptr)
        InvalidateRect(GetHwnd(), nullptr, false);
}

bool kelSymManagerDlgC::Rename() {
    SymbolClass* current = nullptr;
    // Without a current definition nothing happens and no message is shown.
    if (!symbol_GetCurrentDefinition(&current) || current == nullptr)
        return false;
    char text[256] = {};
    GetItemText(SYMMGR_NAME, text, sizeof text);
    std::string name;
    const SymbolNameRefusal refusal = symmgr_CheckName(text, &name);
    if (refusal != SymbolNameRefusal::None) {
        const uint32_t message = refusal == SymbolNameRefusal::Empty ? kEmptyName : kDuplicateName;
        msgbox_Run(IString_Text(message).c_str(), kTitle, 1);
        return false;
    }
    // Uses the shortened name that symmgr_CheckName tested, not the raw text of the field.
    current->SetName(name.c_str());
    FillList();
    return true;
}

void kelSymManagerDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        FillList();
        return;
    }
    // The preview is drawn only here, so code that changes what it shows calls Repaint instead of
    // drawing directly.
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_PAINT) {
        DrawPreview();
        event->result = 1;
        return;
    }
    if (controlId == SYMMGR_LIST && event->group == KEL_GROUP_LIST && event->code == KEL_LIST_SELCHANGE) {
        // The row's index, not its text: two definitions may show the same row.
        int32_t row = -1;
        kelListControl* list = List(this);
        if (list == nullptr || !list->GetCurSel(&row, nullptr, 0) || row < 0) {
            LOGGER_Debug("Cannot get current item (evtLST_Pages() SymbolManager)", __FILE__, __LINE__);
            return;
        }
        // The index must be set before the repaint, because DrawPreview names no definition and
        // relies on the symbol state.
        symbol_SetCurrentIndex(row);
        Repaint();
        return;
    }
    if (controlId == SYMMGR_NAME && event->group == KEL_GROUP_EDIT && event->code == KEL_EDIT_TEXTCHANGE) {
        int32_t rows = 0;
        char text[256] = {};
        GetItemText(SYMMGR_NAME, text, sizeof text);
        kelListControl* list = List(this);
        // This only ever enables the button. If the field is emptied again, Rename can still be
        // pushed, and symmgr_CheckName then refuses the empty name with a message.
        if (list != nullptr && list->GetCount(&rows) && rows > 0 && text[0] != '\0')
            EnableItem(SYMMGR_RENAME, true);
        return;
    }
    if (kel_ButtonPushed(event, controlId, SYMMGR_RENAME)) {
        event->result = 1;
        if (Rename())
            Repaint();
        return;
    }
    if (kel_ButtonPushed(event, controlId, SYMMGR_NEW) || kel_ButtonPushed(event, controlId, SYMMGR_EDIT)) {
        event->result = 1;
        if (controlId == SYMMGR_NEW)
            (void)symbol_NewDefinitionTool();
        else
            (void)symbol_EditDefinitionTool();
        // The select tool is set after the definition tool has been called and before the dialog
        // ends.
        popup_SetCurrentTool(kSelectTool, 0);
        EndDialog(0);
        return;
    }
    if (kel_ButtonPushed(event, controlId, SYMMGR_DELETE)) {
        event->result = 1;
        // The rows behind the deleted one move up, so the list is rebuilt at once to keep row
        // numbers and definition indices in step.
        symbol_DeleteDefinition();
        FillList();
        Repaint();
        return;
    }
    if (kel_ButtonPushed(event, controlId, SYMMGR_OK)) {
        event->result = 1;
        EndDialog(1);
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}

void SymManager_Run() {
    // The result of DoModal is not used, as the changes were made while the dialog ran; leaving
    // the function destroys the dialog, which saves its position.
    kelSymManagerDlgC dialog(0, DLG_MODAL);
    (void)dialog.DoModal();
}
