// The "Set Text Size" dialog (see FontSize.h).
#include "modeling/dialogs/FontSize.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/txt.h"
#include "modeling/base/units.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/ok_cancel.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/native/kelevent.h"
#include "platform/win/wincontrols.h"
#include "platform/win/winmessages.h"

// Keeps a typed number, a unit list and an exact height in step. Opening turns the signed size
// into a height and shows it in the remembered unit; typing updates the number and moves the list
// to the unit word; choosing a row converts the height and rewrites the field; OK turns the result
// back into a signed size. The text last written by the dialog is kept, and a field that differs
// from it counts as edited, which decides whether the height is recomputed from the typed number.
const TextSizeUnit TextSizeUnits[] = {
    {UNIT_POINT, "points", "pt", "pt"},
    {FONTSIZE_MODEL_UNIT, "model", "mod", "md"},
    {UNIT_FOOT, "feet", "ft", "'"},
    {UNIT_INCH, "inches", "in", "\""},
    {UNIT_FEET_INCH, "feet/inches", "ft/in", " ' "},
    {UNIT_M, "meters", "m", "m"},
    {UNIT_DM, "decimeters", "dm", "dm"},
    {UNIT_CM, "centimeters", "cm", "cm"},
    {UNIT_MM, "millimeters", "mm", "mm"},
    {0, nullptr, nullptr, nullptr},
};

namespace {

constexpr int32_t kDialogId = 100;
// Texts.
constexpr uint32_t kTitle = 2691;
constexpr uint32_t kGroup = 1928;
constexpr uint32_t kDocumentUnit = 5880;
constexpr uint32_t kNotAboveZero = 10772;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;
// The remembered unit row.
constexpr const char* kSection = "DefaultPenWeight";
// The stored value is a list row from 0 to 7, not a unit code.
constexpr const char* kEntry = "CurPenWeight";

// The position in this array is both the list row and the number written to the settings, so a new
// order would change the meaning of a remembered row.
constexpr int16_t kRowUnits[FONTSIZE_ROWS] = {UNIT_INCH, UNIT_FOOT, UNIT_FEET_INCH, UNIT_MM,
                                              UNIT_CM,   UNIT_DM,   UNIT_M,         UNIT_POINT};

std::string Lower(std::string text) {
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The model unit borrows the symbol of the document's unit; a code without a table row gives an
// empty string.
const char* SymbolOf(int16_t code) {
    if (code == FONTSIZE_MODEL_UNIT)
        code = UNIT_GetDocumentUnit();
    for (const TextSizeUnit* u = TextSizeUnits; u->code != 0; ++u)
        if (u->code == code)
            return u->symbol;
    return "";
}

kelDropDownControl* Units(kelDialog* dialog) {
    return dynamic_cast<kelDropDownControl*>(dialog->FindControl(FONTSIZE_UNITS));
}

// The field takes the keys with its whole text selected, so that typing replaces it.
void FocusField(kelDialog* dialog) {
    if (kelControl* field = dialog->FindControl(FONTSIZE_FIELD)) {
        field->SetFocus(1);
        SendMessage(field->GetHwnd(), EM_SETSEL, 0, -1);
    }
}

// At most 63 characters are returned. The edited test relies on lastShown_ being read through this
// same function, so both sides are cut alike.
std::string FieldText(kelDialog* dialog) {
    char text[64] = {};
    dialog->GetItemText(FONTSIZE_FIELD, text, sizeof text);
    return text;
}

}  // namespace

int16_t fontsize_RowUnit(int32_t row) {
    return row >= 0 && row < FONTSIZE_ROWS ? kRowUnits[row] : 0;
}

int32_t fontsize_UnitRow(int16_t code) {
    for (int32_t row = 0; row < FONTSIZE_ROWS; ++row)
        if (kRowUnits[row] == code)
            return row;
    return -1;
}

// Exact short names are tried over the whole table before any prefix, so "m" is meters although
// "model" comes earlier, while "mo" is the model unit and "f" is feet. On failure *code is left
// alone.
bool fontsize_FindUnit(const std::string& word, int16_t* code) {
    const std::string w = Lower(word);
    // An empty word would otherwise match the first long name as a prefix.
    if (w.empty())
        return false;
    for (const TextSizeUnit* u = TextSizeUnits; u->code != 0; ++u)
        if (w == u->shortName) {
            *code = u->code;
            return true;
        }
    for (const TextSizeUnit* u = TextSizeUnits; u->code != 0; ++u)
        if (std::string(u->longName).compare(0, w.size(), w) == 0) {
            *code = u->code;
            return true;
        }
    return false;
}

// "2.5 in high" gives 2.5 and "in"; "12mm" gives 12 and "mm", since the blank is optional. Without
// a leading number neither output is written. strtod also accepts "inf" and "nan", which is why Ok
// tests for a finite number.
bool fontsize_Scan(const char* text, double* number, std::string* word) {
    const std::string typed = TXT_TypedNumberText(text);
    const char* start = typed.c_str();
    char* end = nullptr;
    const double value = std::strtod(start, &end);
    if (end == start)
        return false;
    *number = value;
    while (*end == ' ' || *end == '\t')
        ++end;
    std::string rest = end;
    const std::size_t blank = rest.find_first_of(" \t");
    if (blank != std::string::npos)
        rest.resize(blank);
    if (rest.size() > 19)
        rest.resize(19);
    *word = rest;
    return true;
}

kelFontSizeDlgC::kelFontSizeDlgC(double* size, const char* unitsText, int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, IString_Text(kTitle).c_str(), dlg_UnitBox(232, 91), flags, helpValue,
                "Set Text Size"),
      size_(size) {
    LoadPosition(DLG_PLACE_ON_FRAME);
    // Without a size or units text no control is added; Open then finds no unit list and ends the
    // dialog with 0.
    if (size == nullptr || unitsText == nullptr)
        return;
    // The sign picks the kind: 12 starts as 12 points, -0.5 as a height of 0.5 in the model unit.
    // height_ itself is not signed by kind.
    if (*size >= 0.0) {
        shownUnit_ = selectedUnit_ = UNIT_POINT;
        height_ = UNIT_FromDisplay(*size, UNIT_POINT);
    } else {
        shownUnit_ = selectedUnit_ = FONTSIZE_MODEL_UNIT;
        height_ = -*size;
    }
    AddControl(new kelGroupControl(this, -1, 0, IString_Text(kGroup).c_str(), dlg_UnitRect(4, 4, 226, 53)));
    AddControl(new kelEditControl(this, FONTSIZE_FIELD, 0, "", dlg_UnitRect(11, 22, 68, 42)));
    auto* units = new kelDropDownControl(this, FONTSIZE_UNITS, 0, dlg_UnitRect(77, 22, 217, 266));
    AddControl(units);
    AddControl(
        new kelPushBtnControl(this, KEL_ID_OK, 1, IString_Text(kOk).c_str(), dlg_UnitRect(10, 63, 105, 82)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, IString_Text(kCancel).c_str(),
                                     dlg_UnitRect(120, 63, 225, 82)));
    const int16_t documentUnit = UNIT_GetDocumentUnit();
    // Rows are added in the order of kRowUnits because fontsize_RowUnit turns a row number back
    // into a code through that array.
    for (int16_t code : kRowUnits) {
        char name[32] = {};
        UNIT_GetName(code, 1, name, sizeof name, true);
        std::string row = name;
        if (code == documentUnit)
            row += IString_Text(kDocumentUnit);
        if (row.size() > 31)
            row.resize(31);
        units->AddString(row.c_str());
    }
    units->SetCurSel(0);
}

kelFontSizeDlgC::~kelFontSizeDlgC() {
    SavePosition();
}

int32_t kelFontSizeDlgC::SelectedRow() const {
    kelDropDownControl* units = Units(const_cast<kelFontSizeDlgC*>(this));
    int32_t row = -1;
    if (units == nullptr || !units->GetCurSel(&row, nullptr, 0))
        return -1;
    return row;
}

// Setting the text can raise a text change event, so listening_ is off meanwhile; otherwise Typed
// would take the rounded display as user input. lastShown_ is read back from the field after the
// write, to hold just what a later comparison will see.
void kelFontSizeDlgC::Show(double number, int16_t unit) {
    char digits[64] = {};
    TXT_FormatNumber(number, digits, sizeof digits, true, 3);
    const std::string text = std::string(digits) + " " + SymbolOf(unit);
    listening_ = false;
    SetItemText(FONTSIZE_FIELD, text.c_str());
    listening_ = true;
    lastShown_ = FieldText(this);
}

void kelFontSizeDlgC::Open(kelEvent* event) {
    kelDropDownControl* units = Units(this);
    if (units == nullptr) {
        EndDialog(0);
        return;
    }
    // The model unit has no row, so a negative size starts on row 0, inches.
    int32_t row = fontsize_UnitRow(selectedUnit_);
    if (row < 0) {
        selectedUnit_ = UNIT_INCH;
        row = 0;
    }
    chosenIndex_ = selectionIndex_ = row;
    units->SetCurSel(row);
    // The unit confirmed last, taken as if chosen.
    IniFile ini(GetIniFileName(nullptr, 0), false);
    const uint32_t remembered = ini.GetUINT32(kSection, kEntry, 0);
    // A missing entry reads as 0, inches, and a number of 8 or more is ignored. ChooseUnit does
    // the switch: the field and lastShown_ are both still empty, so it counts as unedited and the
    // height from the constructor survives. With -0.5 and remembered row 3 the field opens at 12.7
    // mm.
    if (remembered < static_cast<uint32_t>(FONTSIZE_ROWS)) {
        units->SetCurSel(static_cast<int32_t>(remembered));
        ChooseUnit();
    }
    // Repeated here because ChooseUnit returns early when the remembered row is already the
    // current one.
    typed_ = UNIT_ToDisplay(height_, selectedUnit_);
    Show(typed_, selectedUnit_);
    shownUnit_ = selectedUnit_;
    FocusField(this);
    (void)event;
}

// A unit word overrides the list for as long as it stands. With inches chosen, "5 mm" moves the
// list to row 3; deleting "mm" brings back row 0, because chosenIndex_ is not changed here. Text
// without a number keeps the previous typed_. The word "mod" has no row and sets selectionIndex_
// to -1.
void kelFontSizeDlgC::Typed() {
    double number = 0.0;
    std::string word;
    const std::string text = FieldText(this);
    if (fontsize_Scan(text.c_str(), &number, &word))
        typed_ = number;
    kelDropDownControl* units = Units(this);
    int16_t code = 0;
    if (fontsize_FindUnit(word, &code)) {
        shownUnit_ = code;
        selectionIndex_ = fontsize_UnitRow(code);
    } else {
        shownUnit_ = fontsize_RowUnit(chosenIndex_);
        selectionIndex_ = chosenIndex_;
    }
    if (units != nullptr)
        units->SetCurSel(selectionIndex_);
}

void kelFontSizeDlgC::ChooseUnit() {
    const int32_t row = SelectedRow();
    if (row < 0 || row == selectionIndex_)
        return;
    chosenIndex_ = selectionIndex_ = row;
    selectedUnit_ = fontsize_RowUnit(row);
    if (selectedUnit_ == shownUnit_)
        return;
    // The typed number still belongs to the old unit, so it must become a height before shownUnit_
    // changes below. After "5 mm" is typed, choosing inches first stores the height of 5 mm, then
    // shows that height in inches.
    if (FieldText(this) != lastShown_)
        height_ = UNIT_FromDisplay(typed_, shownUnit_);
    typed_ = UNIT_ToDisplay(height_, selectedUnit_);
    Show(typed_, selectedUnit_);
    shownUnit_ = selectedUnit_;
}

bool kelFontSizeDlgC::Ok() {
    // An empty field skips the check and leaves *size_ as it was, yet the dialog still closes with
    // success.
    if (!FieldText(this).empty()) {
        double number = 0.0;
        std::string word;
        // A size must be a number above 0 whatever its unit: the sign is the
        // size's kind, never the user's to type.
        if (!fontsize_Scan(FieldText(this).c_str(), &number, &word) || !std::isfinite(typed_) ||
            typed_ <= 0.0) {
            msgbox_Run(IString_Text(kNotAboveZero).c_str(), IString_Text(kTitle).c_str(), 1);
            FocusField(this);
            return false;
        }
        // Points go out as typed, so "12 pt" gives 12; other units go out as minus the height, so
        // "25.4 mm" gives -1.
        if (shownUnit_ == UNIT_POINT) {
            *size_ = typed_;
        } else {
            // An unedited number is the height itself, unrounded.
            if (FieldText(this) != lastShown_)
                height_ = UNIT_FromDisplay(typed_, shownUnit_);
            *size_ = -height_;
        }
    }
    // The row is taken from the list rather than from selectedUnit_, so a unit that was typed as a
    // word is remembered too.
    const int32_t row = SelectedRow();
    if (row >= 0) {
        IniFile ini(GetIniFileName(nullptr, 0), true);
        ini.WriteString(kSection, kEntry, std::to_string(row).c_str());
    }
    return true;
}

void kelFontSizeDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        Open(event);
        return;
    }
    if (controlId == FONTSIZE_FIELD && event->group == KEL_GROUP_EDIT && event->code == KEL_EDIT_TEXTCHANGE) {
        // A change made by Show is swallowed here without reaching Typed or the base class.
        if (listening_)
            Typed();
        return;
    }
    if (controlId == FONTSIZE_UNITS && event->group == KEL_GROUP_LIST && event->code == KEL_LIST_SELCHANGE) {
        ChooseUnit();
        return;
    }
    if (dlg_HandleOkCancel(*this, controlId, event, [this] { return Ok(); }))
        return;
    kelDialog::HandleEvent(controlId, event);
}

int16_t prompt_TextSizeStr(double* size, const char* unitsText, const char* title) {
    kelFontSizeDlgC dialog(size, unitsText, 0, DLG_MODAL);
    if (title != nullptr && title[0] != '\0')
        dialog.SetText(title);
    return dialog.DoModal() == 1 ? 1 : 0;
}

int16_t prompt_TextSize(float* size, const char* unitsText, const char* title) {
    if (size == nullptr)
        return 0;
    // The dialog works on a double copy, so the caller's float is written only after success.
    double value = *size;
    if (prompt_TextSizeStr(&value, unitsText, title) != 1)
        return 0;
    *size = static_cast<float>(value);
    return 1;
}
