// Drop-down lists (see dropdown.h).
#include "modeling/ui/controls/dropdown.h"

#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/native/nativectl.h"

kelDropDownControl::kelDropDownControl(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect,
                                       const char* fontFace, int16_t fontSize, int16_t fontStyle)
    : kelBaseListControl(dialog, KEL_KIND_DROPDOWN, id, flags) {
    if (!dialog)
        return;
    SetHwnd(win_CreateComboBox(dialog->GetHwnd(), id, rect, flags));
    if (GetHwnd())
        SetFont(fontFace, fontSize, fontStyle);
}

kelDropDownControl::~kelDropDownControl() = default;

bool kelDropDownControl::SetFont(const char* face, int16_t size, int16_t style) {
    // Both must be missing to keep the window's font, and the style is then ignored: a style on
    // its own changes nothing. A face with size 0, or a size without a face, still goes to
    // SetFontByName.
    if ((!face || !*face) && size == 0)
        return true;  // the dialog's font, which the window has already
    return SetFontByName(face, size, style) != 0;
}

bool kelDropDownControl::AddString(const char* text) {
    // Index -1 stands for the end of the list.
    return text && win_ComboInsert(GetHwnd(), -1, text) != 0;
}

bool kelDropDownControl::InsertString(int32_t index, const char* text) {
    return text && win_ComboInsert(GetHwnd(), index, text) != 0;
}

bool kelDropDownControl::SelectString(const char* text) {
    // Only null clears the selection, through index -1. An empty string is not null and is looked
    // up like other text.
    if (!text)
        return win_ComboSetCurSel(GetHwnd(), -1) != 0;
    return win_ComboSelectText(GetHwnd(), text) != 0;
}

bool kelDropDownControl::SetCurSel(int32_t index) {
    return win_ComboSetCurSel(GetHwnd(), index) != 0;
}

bool kelDropDownControl::GetSelText(char* buffer, int16_t size) {
    return buffer && size > 0 && win_ComboGetCurText(GetHwnd(), buffer, size) != 0;
}

bool kelDropDownControl::GetCurSel(int32_t* index, char* buffer, int16_t size) {
    // Here the buffer may be null, for callers that want just the index, while GetSelText refuses
    // a null buffer.
    return win_ComboGetCurSel(GetHwnd(), index, buffer, size, nullptr) != 0;
}

bool kelDropDownControl::DeleteString(int32_t index) {
    return win_ComboDelete(GetHwnd(), index) != 0;
}

bool kelDropDownControl::ResetContent() {
    // The item data goes only after the window has emptied its list, so a failed reset leaves the
    // items and their data together.
    if (!win_ComboReset(GetHwnd()))
        return false;
    ClearItemData();
    return true;
}

bool kelDropDownControl::AppendStrings(std::vector<std::string>* texts, const std::vector<uint32_t>& values) {
    return win_ComboAppend(GetHwnd(), texts, values) != 0;
}

bool kelDropDownControl::SetNativeData(int32_t index, uint32_t value) {
    return win_ComboSetData(GetHwnd(), index, value) != 0;
}

int32_t kelDropDownControl::GetCount() const {
    int32_t count = 0;
    // A failed query answers 0, which a caller cannot tell from an empty list.
    return win_ComboCount(GetHwnd(), &count) ? count : 0;
}

bool kelDropDownControl::GetItemText(int32_t index, char* buffer, int16_t size) const {
    return buffer && win_ComboGetText(GetHwnd(), index, buffer, size, nullptr) != 0;
}
