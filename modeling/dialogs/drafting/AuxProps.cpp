// The "Draw View Properties" dialog (see AuxProps.h).
#include "modeling/dialogs/drafting/AuxProps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/dialogs/drafting/typed_numbers.h"
#include "modeling/drafting/penstyles/penstyle_dropdown.h"
#include "modeling/tools/auxview/auxview_ops.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/windows/winevents.h"
#include "platform/win/winwindow.h"

namespace {

// Shows the drawing properties of a view in a dialog and returns them to the caller only after OK.
// auxprops_Run copies the view's values into the dialog's members, greys what does not apply to
// the kind of view, and runs it. The start event moves the members into the controls. Mode choices
// update their members at once, while name, numbers and boxes wait for Accept, which checks them
// before storing. OK is held back while a number cannot be read or no way of showing the model is
// chosen.
constexpr int32_t kDialogId = 100;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;
constexpr uint32_t kRightAligned = 0x4;

// Texts.
constexpr uint32_t kTitle = 6305;
constexpr uint32_t kNameText = 6306;
constexpr uint32_t kScaleText = 6307;
constexpr uint32_t kCornerTexts[4] = {6308, 6309, 6310, 6311};
constexpr uint32_t kNoBackgroundText = 6312;
constexpr uint32_t kFrameText = 6313;
constexpr uint32_t kNameShownText = 6314;
constexpr uint32_t kLineWidthText = 6316;
constexpr uint32_t kSectionHatchText = 6317;
constexpr uint32_t kSectionCutAwayText = 6318;
constexpr uint32_t kFlattenText = 6319;
constexpr uint32_t kHoldText = 6320;
constexpr uint32_t kDrawModeText = 6322;
constexpr uint32_t kShadingText = 6323;
constexpr uint32_t kHiddenLinesText = 6324;
constexpr uint32_t kNoneItem = 12100;
constexpr uint32_t kCornersText = 12101;
constexpr uint32_t kHiddenSettingText = 12102;
constexpr uint32_t kPensText = 12103;
constexpr uint32_t kHiddenLineItem = 2223;
constexpr uint32_t kInteractiveItem = 2224;
constexpr uint32_t kFlatItem = 4697;
constexpr uint32_t kGouraudItem = 4698;
constexpr uint32_t kPhongItem = 4699;
constexpr uint32_t kPenTexts[5] = {2339, 2338, 4773, 4774, 4775};

// A drop-down item: a text of the language table, or a literal.
struct ModeItem {
    // The text id is used only when the literal is null; the value becomes the item's data and is
    // what the view stores.
    uint32_t text;
    const char* literal;
    int32_t value;
};
// Values, not positions, are stored, so this list can be reordered without changing what a view
// means.
constexpr ModeItem kDrawModes[] = {
    {kHiddenLineItem, nullptr, 36},
    {kInteractiveItem, nullptr, 20},
    {kFlatItem, nullptr, 2},
    {kGouraudItem, nullptr, 3},
    {kPhongItem, nullptr, 5},
    {0, "Photo-Rendered", 17},
    {0, "Photo-Rendered with Edges", 18},
    {0, "Photo-Rendered (no materials)", 19},
};
// The value 0 of the first item is what UpdateOk treats as no shading.
constexpr ModeItem kShadingModes[] = {
    {kNoneItem, nullptr, 0},  {kFlatItem, nullptr, 2},   {kGouraudItem, nullptr, 3},
    {kPhongItem, nullptr, 5}, {0, "Photo-Rendered", 17}, {0, "Photo-Rendered (no materials)", 19},
};
// The order matters here: UpdatePenGroup recognises the hidden-line item by its position, index 1.
// Moving it or inserting an item before it would enable the pens for the wrong mode.
constexpr ModeItem kHiddenLineModes[] = {
    {kNoneItem, nullptr, 0},
    {kHiddenLineItem, nullptr, 36},
    {kInteractiveItem, nullptr, 20},
};

// The number fields and whether each holds a length.
struct NumberField {
    int32_t id;
    bool length;
};
// Both the check while typing and the one in Accept walk this table, so a number field missing
// from it would never hold back OK.
constexpr NumberField kNumbers[] = {
    {AUXPROPS_SCALE, false},  {AUXPROPS_FIRST_X, true},  {AUXPROPS_SECOND_X, true},
    {AUXPROPS_FIRST_Y, true}, {AUXPROPS_SECOND_Y, true}, {AUXPROPS_LINE_WIDTH, true},
};

// Gives null when the id has no control or the control is of another class; the same holds for Box
// and DropDown.
kelFloatControl* Number(kelDialog* dialog, int32_t id) {
    return dynamic_cast<kelFloatControl*>(dialog->FindControl(id));
}

kelCheckBtnControl* Box(kelDialog* dialog, int32_t id) {
    return dynamic_cast<kelCheckBtnControl*>(dialog->FindControl(id));
}

kelDropDownControl* DropDown(kelDialog* dialog, int32_t id) {
    return dynamic_cast<kelDropDownControl*>(dialog->FindControl(id));
}

// Shows the value with the document's decimals as the field's given value.
void ShowNumber(kelFloatControl* field, double value) {
    field->SetFormat(0, 255);
    field->SetValue(value);
    field->Redisplay();
}

// A flag from its box: a state the user did not change keeps the flag as the
// caller gave it (any nonzero value stands for checked).
void Store(kelDialog* dialog, int32_t id, int16_t* flag) {
    const kelCheckBtnControl* box = Box(dialog, id);
    // A flag that arrives as 4 shows as checked and stays 4 if the box is left checked. Unchecking
    // stores 0, and checking a flag that was 0 stores 1.
    if (box != nullptr && box->IsChecked() != (*flag != 0))
        *flag = box->IsChecked() ? 1 : 0;
}

}  // namespace

// Creates the controls with placeholder contents, since the caller sets the members only after
// construction; Initialise transfers them when the dialog starts.
kelAuxPropsDlgC::kelAuxPropsDlgC(int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, IString_Text(kTitle).c_str(), dlg_UnitBox(613, 224), flags, helpValue,
                "Draw View Properties") {
    const auto text = [](uint32_t id) { return IString_Text(id); };
    // Labels sit 3 units below the given top to line up with their fields: top 34 gives a text
    // from 37 to 50 beside the drop-down that starts at 32.
    const auto label = [&](int32_t id, const std::string& t, int16_t l, int16_t top, int16_t r) {
        AddControl(new kelTextControl(
            this, id, kRightAligned, t.c_str(),
            dlg_UnitRect(l, static_cast<int16_t>(top + 3), r, static_cast<int16_t>(top + 16))));
    };
    // The 0.0 is only a starting value, replaced by ShowNumber in Initialise.
    const auto number = [&](int32_t id, int16_t l, int16_t top, int16_t r) {
        AddControl(
            new kelFloatControl(this, id, 0, 0.0, dlg_UnitRect(l, top, r, static_cast<int16_t>(top + 20))));
    };
    const auto modes = [&](int32_t id, const ModeItem* items, size_t count, const kelRect& rect) {
        auto* list = new kelDropDownControl(this, id, KEL_OBJ_ITEM_DATA, rect);
        AddControl(list);
        // The temporary string from IString_Text lives until the AddItem call ends, so its pointer
        // is valid for the length of that call but no longer.
        for (size_t i = 0; i < count; ++i)
            list->AddItem(
                items[i].literal != nullptr ? items[i].literal : IString_Text(items[i].text).c_str(),
                items[i].value);
    };
    // Each box is 96 units wide, which leaves 4 units between the columns at 8, 108, 208 and 308.
    const auto check = [&](int32_t id, const std::string& t, int16_t l, int16_t top) {
        AddControl(new kelCheckBtnControl(
            this, id, 0, t.c_str(),
            dlg_UnitRect(l, top, static_cast<int16_t>(l + 96), static_cast<int16_t>(top + 13))));
    };

    // The fields fill the left 400 units, the pen group the next 136, the
    // buttons the right edge.
    label(101, text(kNameText), 8, 8, 74);
    AddControl(new kelEditControl(this, AUXPROPS_NAME, 0, "", dlg_UnitRect(78, 6, 400, 26)));
    // The draw mode passes through: its drop-down lies outside the client area.
    label(103, text(kDrawModeText), 10000, 10000, 10060);
    modes(AUXPROPS_DRAW_MODE, kDrawModes, std::size(kDrawModes), dlg_UnitRect(10064, 10000, 10200, 10120));
    label(105, text(kShadingText), 8, 34, 74);
    modes(AUXPROPS_SHADING, kShadingModes, std::size(kShadingModes), dlg_UnitRect(78, 32, 200, 140));
    label(107, text(kHiddenLinesText), 204, 34, 274);
    modes(AUXPROPS_HIDDEN_LINES, kHiddenLineModes, std::size(kHiddenLineModes),
          dlg_UnitRect(278, 32, 400, 100));
    label(109, text(kScaleText), 8, 60, 74);
    number(AUXPROPS_SCALE, 78, 58, 160);
    label(111, text(kLineWidthText), 166, 60, 274);
    number(AUXPROPS_LINE_WIDTH, 278, 58, 360);
    AddControl(new kelGroupControl(this, 113, 0, text(kCornersText).c_str(), dlg_UnitRect(8, 84, 400, 140)));
    // This order must match kCornerTexts, since one index picks both the label and the field.
    const int32_t cornerFields[4] = {AUXPROPS_FIRST_X, AUXPROPS_SECOND_X, AUXPROPS_FIRST_Y,
                                     AUXPROPS_SECOND_Y};
    // Even indexes go to the left column and the first two to the upper row. Index 2, the first Y,
    // lands at 14, 118: its label runs from 14 to 102 across and its field from 106 to 204.
    for (int i = 0; i < 4; ++i) {
        const int16_t l = i % 2 == 0 ? 14 : 204;
        const int16_t top = i < 2 ? 96 : 118;
        // The label takes the id just below its field's, so that id must stay free.
        label(cornerFields[i] - 1, text(kCornerTexts[i]), l, top, static_cast<int16_t>(l + 88));
        number(cornerFields[i], static_cast<int16_t>(l + 92), top, static_cast<int16_t>(l + 190));
    }
    check(AUXPROPS_NO_BACKGROUND, text(kNoBackgroundText), 8, 150);
    check(AUXPROPS_DRAW_FRAME, text(kFrameText), 8, 166);
    check(AUXPROPS_FLATTEN, text(kFlattenText), 8, 182);
    check(AUXPROPS_DRAW_NAME, text(kNameShownText), 108, 150);
    check(AUXPROPS_DRAW_SCALE, "Draw scale", 108, 166);
    check(AUXPROPS_HOLD, text(kHoldText), 208, 150);
    check(AUXPROPS_HIDDEN_SETTING, text(kHiddenSettingText), 208, 166);
    check(AUXPROPS_SECTION_HATCH, text(kSectionHatchText), 308, 150);
    check(AUXPROPS_SECTION_CUT_AWAY, text(kSectionCutAwayText), 308, 166);

    AddControl(new kelGroupControl(this, AUXPROPS_PEN_GROUP, 0, text(kPensText).c_str(),
                                   dlg_UnitRect(408, 4, 544, 150)));
    // Five rows 25 units apart, with label tops given as 20, 45, 70, 95 and 120. Each drop-down
    // receives the address of its own entry in pens, so that array must stay in place as long as
    // the controls exist.
    for (int i = 0; i < 5; ++i) {
        const auto top = static_cast<int16_t>(20 + i * 25);
        label(AUXPROPS_PEN_LABEL_FIRST + i, text(kPenTexts[i]), 412, top, 462);
        AddControl(new kelPenStyleDropDownControl(
            this, AUXPROPS_PEN_FIRST + i, 0,
            dlg_UnitRect(466, static_cast<int16_t>(top - 2), 538, static_cast<int16_t>(top + 120)),
            &pens[i]));
    }
    AddControl(new kelPushBtnControl(this, KEL_ID_OK, 1, text(kOk).c_str(), dlg_UnitRect(550, 6, 606, 26)));
    AddControl(
        new kelPushBtnControl(this, KEL_ID_CANCEL, 0, text(kCancel).c_str(), dlg_UnitRect(550, 32, 606, 52)));
    LoadPosition(DLG_PLACE_ON_FRAME);
}

// Saves the position after Cancel as well as after OK.
kelAuxPropsDlgC::~kelAuxPropsDlgC() {
    SavePosition();
}

// Null gives an empty name, and a longer text is cut to AUXPROPS_NAME_LIMIT bytes. strnlen stops
// at the limit, so the source need not be terminated within it.
void kelAuxPropsDlgC::SetViewName(const char* text) {
    const size_t n = text != nullptr ? strnlen(text, AUXPROPS_NAME_LIMIT) : 0;
    std::memcpy(viewName_, text != nullptr ? text : "", n);
    viewName_[n] = '\0';
}

// Without a usable buffer the answer points into the dialog, so it is valid only during the
// dialog's life and changes with SetViewName. With a buffer the text is cut to fit and terminated:
// length 5 turns "Section" into "Sect".
const char* kelAuxPropsDlgC::GetViewName(char* buffer, int length) const {
    if (buffer == nullptr || length <= 0)
        return viewName_;
    const size_t n = std::min(std::strlen(viewName_), static_cast<size_t>(length - 1));
    std::memcpy(buffer, viewName_, n);
    buffer[n] = '\0';
    return buffer;
}

// Runs once the windows exist. The order counts: controls are checked, then filled, then the
// greyed pens are noted, and only then is the pen group updated.
void kelAuxPropsDlgC::Initialise(kelEvent* event) {
    event->result = 1;
    const int32_t needed[] = {
        AUXPROPS_NAME,       AUXPROPS_SCALE,          AUXPROPS_FIRST_X,       AUXPROPS_SECOND_X,
        AUXPROPS_FIRST_Y,    AUXPROPS_SECOND_Y,       AUXPROPS_LINE_WIDTH,    AUXPROPS_NO_BACKGROUND,
        AUXPROPS_DRAW_FRAME, AUXPROPS_DRAW_NAME,      AUXPROPS_DRAW_SCALE,    AUXPROPS_FLATTEN,
        AUXPROPS_HOLD,       AUXPROPS_HIDDEN_SETTING, AUXPROPS_SECTION_HATCH, AUXPROPS_SECTION_CUT_AWAY};
    // The code below uses these boxes and number fields without testing for null, so a missing one
    // ends the dialog as Cancel would. The drop-downs and pens are not in the list, because they
    // are tested where they are used.
    for (int32_t id : needed)
        if (FindControl(id) == nullptr) {
            EndDialog(0);
            return;
        }
    kelFloatControl* scaleField = Number(this, AUXPROPS_SCALE);
    ShowNumber(scaleField, scale);
    SetItemText(AUXPROPS_NAME, viewName_);
    if (auto* name = dynamic_cast<kelEditControl*>(FindControl(AUXPROPS_NAME)))
        name->SetTextLimit(AUXPROPS_NAME_LIMIT);
    EnableItem(AUXPROPS_NAME, nameEditable != 0);
    const double lengths[5] = {firstCornerX, secondCornerX, firstCornerY, secondCornerY, lineWidth};
    const int32_t lengthFields[5] = {AUXPROPS_FIRST_X, AUXPROPS_SECOND_X, AUXPROPS_FIRST_Y, AUXPROPS_SECOND_Y,
                                     AUXPROPS_LINE_WIDTH};
    // Lengths are converted to the document's display units, while the scale above is shown as it
    // is.
    for (int i = 0; i < 5; ++i)
        ShowNumber(Number(this, lengthFields[i]), UNIT_ToDisplay(lengths[i], UNIT_DOCUMENT));
    const struct {
        int32_t id;
        int16_t flag;
    } boxes[] = {
        {AUXPROPS_NO_BACKGROUND, noBackground},
        {AUXPROPS_DRAW_FRAME, drawFrame},
        {AUXPROPS_DRAW_NAME, drawName},
        {AUXPROPS_DRAW_SCALE, drawScale},
        {AUXPROPS_FLATTEN, flatten},
        {AUXPROPS_HOLD, holdRegeneration},
        {AUXPROPS_HIDDEN_SETTING, hiddenLineSetting},
        {AUXPROPS_SECTION_HATCH, sectionHatch},
        {AUXPROPS_SECTION_CUT_AWAY, sectionCutAway},
    };
    // Any nonzero flag shows as checked; Store later keeps its exact value if the box is left
    // alone.
    for (const auto& b : boxes)
        Box(this, b.id)->SetCheck(b.flag != 0 ? 1 : 0);
    EnableItem(AUXPROPS_DRAW_SCALE, true);
    // Hidden switches still receive their state, but Accept does not read them back, so their
    // flags return as they came.
    ShowItem(AUXPROPS_SECTION_HATCH, showSectionSwitches != 0);
    ShowItem(AUXPROPS_SECTION_CUT_AWAY, showSectionSwitches != 0);
    // A value no item carries leaves its drop-down without a selection.
    const struct {
        int32_t id;
        int32_t value;
    } lists[] = {{AUXPROPS_DRAW_MODE, drawMode},
                 {AUXPROPS_SHADING, shadingMode},
                 {AUXPROPS_HIDDEN_LINES, hiddenLineMode}};
    // The member keeps a value the list lacks, and ModeChosen replaces it only when an item is
    // picked, so such a value goes back to the view unchanged.
    for (const auto& l : lists)
        if (kelDropDownControl* list = DropDown(this, l.id)) {
            int32_t index = -1;
            list->SelectByData(l.value, &index);
        }
    // Pens the caller greyed before the run (a detail view's) stay grey.
    for (int i = 0; i < 5; ++i) {
        // This must be noted before UpdatePenGroup runs, because that method enables and disables
        // the same controls and would wipe out the difference. A pen without a control counts as
        // locked.
        const kelControl* pen = FindControl(AUXPROPS_PEN_FIRST + i);
        penLocked_[i] = pen == nullptr || !IsWindowEnabled(pen->GetHwnd());
    }
    // Reads the selected hidden-line item, so the drop-downs must have been set first.
    UpdatePenGroup();
    scaleField->SetFocus(1);
    scaleField->SelectAll();
    static_cast<kelEventDlg*>(event)->focusDone = 1;
}

// Combines two conditions, readable numbers and a chosen mode, and is called whenever either may
// have changed.
void kelAuxPropsDlgC::UpdateOk() {
    // The model must be shown somehow: a shading or a hidden-line mode other
    // than "None" (value 0).
    const bool modeChosen = shadingMode != 0 || hiddenLineMode != 0;
    // The number gate comes first and the mode rule can then only switch OK off; in the reverse
    // order the gate could overrule it.
    drafting_GateOnNumbers(*this, KEL_ID_OK, numbersRead_);
    if (numbersRead_ && !modeChosen)
        EnableItem(KEL_ID_OK, false);
}

// The pens are live only while the hidden-line item is selected, at index 1 of kHiddenLineModes.
// With "None", the interactive item or no selection, the whole group is grey.
void kelAuxPropsDlgC::UpdatePenGroup() {
    int32_t index = -1;
    kelDropDownControl* list = DropDown(this, AUXPROPS_HIDDEN_LINES);
    const bool live = list != nullptr && list->GetCurSel(&index, nullptr, 0) && index == 1;
    EnableItem(AUXPROPS_PEN_GROUP, live);
    for (int i = 0; i < 5; ++i) {
        // A pen also needs to be unlocked, so one greyed by the caller stays grey in every mode;
        // the labels follow the mode alone.
        EnableItem(AUXPROPS_PEN_FIRST + i, live && !penLocked_[i]);
        EnableItem(AUXPROPS_PEN_LABEL_FIRST + i, live);
    }
}

// Any id other than the draw mode's or the shading's is taken as the hidden-line list, so callers
// must pass one of the three, as HandleEvent does. Without a selection the stored mode is left
// alone.
void kelAuxPropsDlgC::ModeChosen(int32_t controlId) {
    kelDropDownControl* list = DropDown(this, controlId);
    intptr_t data = 0;
    int32_t index = -1;
    if (list == nullptr || !list->GetSelData(&data, &index))
        return;
    const auto value = static_cast<int32_t>(data);
    if (controlId == AUXPROPS_DRAW_MODE)
        drawMode = value;
    else if (controlId == AUXPROPS_SHADING)
        shadingMode = value;
    else
        hiddenLineMode = value;
}

// Every check comes before the first store, so a refused OK leaves the name, scale, flags and
// corners as they were and the dialog open.
bool kelAuxPropsDlgC::Accept() {
    kelFloatControl* scaleField = Number(this, AUXPROPS_SCALE);
    kelEditControl* nameField = dynamic_cast<kelEditControl*>(FindControl(AUXPROPS_NAME));
    if (scaleField == nullptr || nameField == nullptr)
        return false;
    // A number field's text that reads as no number keeps the dialog open.
    for (const NumberField& n : kNumbers)
        if (!drafting_FieldReadable(*this, n.id, false, false)) {
            // Recording the failure matters as well as greying OK: HandleEvent acts only when
            // readability differs from this flag, so the next readable text can enable OK again.
            numbersRead_ = false;
            UpdateOk();
            return false;
        }
    // The array starts zeroed and has room for the longest name plus its terminator.
    char typed[AUXPROPS_NAME_LIMIT + 1] = {};
    GetItemText(AUXPROPS_NAME, typed, static_cast<int16_t>(sizeof typed));
    // A name the user cannot edit is the caller's to keep, whatever it is.
    if (nameEditable != 0 && typed[0] == '\0') {
        nameField->SetFocus(1);
        nameField->SelectAll();
        win_Beep();
        return false;
    }
    // Starting from the stored scale means an untouched field keeps its exact value. The test
    // below is written as a negation so that NaN fails too; 0, negative numbers and infinity are
    // also refused.
    double newScale = scale;
    scaleField->GetChangedValue(&newScale);
    // A view drawn at no positive scale has no size: refused as the empty name is.
    if (!(newScale > 0.0) || !std::isfinite(newScale)) {
        scaleField->SetFocus(1);
        scaleField->SelectAll();
        win_Beep();
        return false;
    }
    Store(this, AUXPROPS_NO_BACKGROUND, &noBackground);
    Store(this, AUXPROPS_DRAW_FRAME, &drawFrame);
    Store(this, AUXPROPS_DRAW_NAME, &drawName);
    Store(this, AUXPROPS_DRAW_SCALE, &drawScale);
    // Switches that were not shown offered the user no choice, so their flags stay the caller's.
    if (showSectionSwitches != 0) {
        Store(this, AUXPROPS_SECTION_HATCH, &sectionHatch);
        Store(this, AUXPROPS_SECTION_CUT_AWAY, &sectionCutAway);
    }
    Store(this, AUXPROPS_FLATTEN, &flatten);
    Store(this, AUXPROPS_HOLD, &holdRegeneration);
    Store(this, AUXPROPS_HIDDEN_SETTING, &hiddenLineSetting);
    if (nameEditable != 0)
        SetViewName(typed);
    scale = newScale;
    double* const lengths[5] = {&firstCornerX, &secondCornerX, &firstCornerY, &secondCornerY, &lineWidth};
    const int32_t lengthFields[5] = {AUXPROPS_FIRST_X, AUXPROPS_SECOND_X, AUXPROPS_FIRST_Y, AUXPROPS_SECOND_Y,
                                     AUXPROPS_LINE_WIDTH};
    // Only an edited field is converted back. An untouched length keeps its full precision instead
    // of taking on the rounding of its displayed text and of two unit conversions.
    for (int i = 0; i < 5; ++i) {
        double shown = 0.0;
        kelFloatControl* field = Number(this, lengthFields[i]);
        if (field != nullptr && field->GetChangedValue(&shown))
            *lengths[i] = UNIT_FromDisplay(shown, UNIT_DOCUMENT);
    }
    return true;
}

// Start, typing, mode choices and the two buttons are handled here, and everything else goes to
// the base class. Typing is passed on to it as well.
void kelAuxPropsDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        Initialise(event);
        return;
    }
    if (event->group == KEL_GROUP_EDIT && event->code == KEL_EDIT_TEXTCHANGE) {
        // The fields are all read again, because the one just edited may be fine while another is
        // not. OK is touched only when the combined answer flips, so most keystrokes leave it
        // alone.
        bool readable = true;
        for (const NumberField& n : kNumbers)
            readable = readable && drafting_FieldReadable(*this, n.id, false, false);
        if (readable != numbersRead_) {
            numbersRead_ = readable;
            UpdateOk();
        }
        kelDialog::HandleEvent(controlId, event);
        return;
    }
    if (event->group == KEL_GROUP_LIST && event->code == KEL_LIST_SELCHANGE &&
        (controlId == AUXPROPS_DRAW_MODE || controlId == AUXPROPS_SHADING ||
         controlId == AUXPROPS_HIDDEN_LINES)) {
        // The member must be updated before UpdateOk, which judges the members and not the lists.
        // The draw mode plays no part in that rule, so a change to it skips the call.
        ModeChosen(controlId);
        if (controlId == AUXPROPS_HIDDEN_LINES)
            UpdatePenGroup();
        if (controlId != AUXPROPS_DRAW_MODE)
            UpdateOk();
        event->result = 1;
        return;
    }
    // Nothing depends on this box while the dialog is open; its state is picked up by Accept.
    if (controlId == AUXPROPS_DRAW_NAME && event->group == KEL_GROUP_CHECKBTN &&
        event->code == KEL_CHECK_CLICKED) {
        event->result = 1;
        return;
    }
    // The event counts as handled even when Accept refuses, and the dialog then stays open.
    if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        if (Accept())
            EndDialog(1);
        event->result = 1;
        return;
    }
    // Modes chosen so far remain in the members, but auxprops_Run does not copy them out after a
    // 0.
    if (kel_ButtonPushed(event, controlId, KEL_ID_CANCEL)) {
        EndDialog(0);
        event->result = 1;
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}

// The caller's values are written only after OK; a null pointer or Cancel returns false and leaves
// them untouched.
bool auxprops_Run(AuxViewProps* values, uint8_t kind) {
    if (values == nullptr)
        return false;
    kelAuxPropsDlgC dialog(0, DLG_MODAL);
    // This refers to the caller's own record, not to a copy. Once the writing back starts below, v
    // shows the new values; hasFrame is not among those written, so it can still be tested there.
    const AuxViewProps& v = *values;
    dialog.SetViewName(v.name.c_str());
    // Section and aligned section views have a fixed name, shown but not editable.
    dialog.nameEditable = kind != AUXVIEW_SECTION && kind != AUXVIEW_ALIGNED_SECTION ? 1 : 0;
    dialog.scale = v.scale;
    dialog.firstCornerX = v.frame[0];
    dialog.secondCornerX = v.frame[1];
    dialog.firstCornerY = v.frame[2];
    dialog.secondCornerY = v.frame[3];
    // The sense is reversed: an opaque value of 0 checks the "no background" box, and the way back
    // reverses it again.
    dialog.noBackground = v.opaque == 0 ? 1 : 0;
    dialog.drawFrame = v.showFrame;
    dialog.drawName = v.showLabel;
    dialog.drawScale = v.showScale;
    dialog.lineWidth = v.hiddenPatternScale;
    // Plain sections alone show these switches; an aligned section does not, although its name is
    // locked in the same way.
    dialog.showSectionSwitches = kind == AUXVIEW_SECTION ? 1 : 0;
    dialog.sectionHatch = v.sectionOptionA;
    dialog.sectionCutAway = v.sectionOptionB;
    dialog.flatten = v.hiddenLineOption;
    dialog.holdRegeneration = v.regenHold;
    dialog.hiddenLineSetting = v.hiddenLineParameter;
    // The view keeps its shading in the value it calls its hidden-line mode and
    // its hidden-line removal in the one it calls its shade mode.
    dialog.drawMode = v.drawMode;
    // The crossing here must match the one on the way back. Choosing the hidden-line item, for
    // example, puts 36 into the view's shadeMode; changing one side alone would swap the two modes
    // on every OK.
    dialog.shadingMode = v.hiddenLineMode;
    dialog.hiddenLineMode = v.shadeMode;
    // The drop-downs were given the addresses of these entries in the constructor, so the pens are
    // filled in place before the dialog runs.
    for (int i = 0; i < 5; ++i)
        dialog.pens[i] = v.edgePens[static_cast<size_t>(i)];
    // A view without a frame shows its corner fields greyed, and its frame is not written after
    // OK.
    if (!v.hasFrame)
        for (int32_t id : {AUXPROPS_FIRST_X, AUXPROPS_SECOND_X, AUXPROPS_FIRST_Y, AUXPROPS_SECOND_Y})
            dialog.EnableItem(id, false);
    // Has to happen before DoModal, since Initialise looks for greyed pens at the start and keeps
    // them locked.
    if (kind == AUXVIEW_DETAIL)
        for (int32_t id : {AUXPROPS_FLATTEN, AUXPROPS_HIDDEN_SETTING, 131, 132, 133, 134, 135})
            dialog.EnableItem(id, false);
    if (dialog.DoModal() != 1)
        return false;
    AuxViewProps& out = *values;
    char name[AUXPROPS_NAME_LIMIT + 1];
    out.name = dialog.GetViewName(name, static_cast<int>(sizeof name));
    out.scale = dialog.scale;
    if (v.hasFrame)
        out.frame = {dialog.firstCornerX, dialog.secondCornerX, dialog.firstCornerY, dialog.secondCornerY};
    out.opaque = dialog.noBackground != 0 ? 0 : 1;
    // The three show flags come back as exactly 0 or 1, whereas the section, flatten, hold and
    // hidden-line options return just as the dialog's members hold them.
    out.showFrame = dialog.drawFrame != 0 ? 1 : 0;
    out.showLabel = dialog.drawName != 0 ? 1 : 0;
    out.showScale = dialog.drawScale != 0 ? 1 : 0;
    out.hiddenPatternScale = dialog.lineWidth;
    out.sectionOptionA = dialog.sectionHatch;
    out.sectionOptionB = dialog.sectionCutAway;
    out.hiddenLineOption = dialog.flatten;
    out.regenHold = dialog.holdRegeneration;
    out.hiddenLineParameter = dialog.hiddenLineSetting;
    out.drawMode = dialog.drawMode;
    out.hiddenLineMode = dialog.shadingMode;
    out.shadeMode = dialog.hiddenLineMode;
    // Accept does not touch the pens; they are taken straight from the entries the drop-downs were
    // built on.
    for (int i = 0; i < 5; ++i)
        out.edgePens[static_cast<size_t>(i)] = dialog.pens[i];
    return true;
}
