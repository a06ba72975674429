// The Draw View Properties dialog (see auxprops_dialog.h).
#include "modeling/tools/auxview/auxprops_dialog.h"

#include <cmath>
#include <string>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/ok_cancel.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Builds, fills and reads back the modal dialog for a drawing view's properties. auxprops_Run
// copies the caller's values in and sets what may be edited for the view kind; the dialog's init
// event then calls Show, which puts the values into the controls and disables those that don't
// apply. OK goes through Read, which checks everything in a local copy and replaces values_ only
// when all of it is usable. The check boxes work through bound 16-bit members, while number fields
// and the name are fetched by control id.
constexpr int32_t kDialogId = 100;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;
constexpr uint32_t kRightAligned = 0x4;
// Labels are numbered upwards from here, one per caption. The twelve made by the constructor take
// 200 to 211, clear of the field ids, which end at 155.
constexpr int32_t kLabelBase = 200;
// The name buffer in Read is one byte larger, for the terminator.
constexpr int16_t kNameLimit = 63;

// Texts.
constexpr uint32_t kTitle = 6305;
constexpr uint32_t kNameText = 6306;
constexpr uint32_t kScaleText = 6307;
constexpr uint32_t kFirstXText = 6308;
constexpr uint32_t kSecondXText = 6309;
constexpr uint32_t kFirstYText = 6310;
constexpr uint32_t kSecondYText = 6311;
constexpr uint32_t kTransparentText = 6312;
constexpr uint32_t kFrameText = 6313;
constexpr uint32_t kLabelText = 6314;
constexpr uint32_t kScaleShownText = 6315;
constexpr uint32_t kPatternText = 6316;
constexpr uint32_t kSectionAText = 6317;
constexpr uint32_t kSectionBText = 6318;
constexpr uint32_t kFlattenText = 6319;
constexpr uint32_t kHoldText = 6320;
constexpr uint32_t kParameterText = 6321;
constexpr uint32_t kDrawModeText = 6322;
constexpr uint32_t kShadeModeText = 6323;
constexpr uint32_t kHiddenModeText = 6324;
constexpr uint32_t kPensText = 6325;

// The two columns of labelled fields.
constexpr int16_t kColumn[2] = {7, 170};
constexpr int16_t kLabelWidth = 86;
constexpr int16_t kFieldWidth = 62;

// Null when the control is missing or is not a number field; ShowNumber and ReadNumber both rely
// on that to pass over it.
kelFloatControl* Field(kelDialog* dialog, int32_t id) {
    return dynamic_cast<kelFloatControl*>(dialog->FindControl(id));
}

void ShowNumber(kelDialog* dialog, int32_t id, double value) {
    if (kelFloatControl* field = Field(dialog, id))
        field->SetValue(value);
}

// A field's number as typed (the number calculator's forms allowed); false when what
// it holds is no number.
bool ReadNumber(kelDialog* dialog, int32_t id, double* value) {
    // A field that isn't there counts as read and leaves the value as it was, so the caller's
    // starting value stands.
    if (Field(dialog, id) == nullptr)
        return true;
    double v = 0;
    // Infinities and NaN are refused here, which lets the callers' range checks assume a finite
    // number.
    if (dialog->GetItemDouble(id, &v) != 1 || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

// A whole-number field read into a 32-bit value (rounded).
bool ReadWhole(kelDialog* dialog, int32_t id, int32_t* value) {
    // Starts from the current value, so a missing field gives the same number back. The 2.0e9
    // bound keeps the rounded result inside 32 bits: 2.4 becomes 2 and 2.5 becomes 3, while 3e9 is
    // refused before the cast could overflow.
    double v = *value;
    if (!ReadNumber(dialog, id, &v) || std::abs(v) > 2.0e9)
        return false;
    *value = static_cast<int32_t>(std::lround(v));
    return true;
}

}  // namespace

kelAuxPropsDlgC::kelAuxPropsDlgC(int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, IString_Text(kTitle, "Draw View Properties").c_str(), dlg_UnitBox(330, 262), flags,
                helpValue, "Draw View Properties") {
    const auto text = [](uint32_t id, const char* fallback) { return IString_Text(id, fallback); };
    // Shared by the lambdas through capture by reference, so captions get successive ids in the
    // order they are created.
    int32_t label = kLabelBase;
    // A labelled number field in a column at a row's top.
    const auto number = [&](int32_t id, int column, int16_t top, uint32_t textId, const char* fallback) {
        // In column 0 the caption runs from 7 to 93 and the field from 97 to 159; in column 1 they
        // run from 170 to 256 and 260 to 322, within the dialog's width of 330. The caption sits 3
        // units lower than the field to line up with its text.
        const int16_t x = kColumn[column];
        AddControl(new kelTextControl(this, label++, kRightAligned, text(textId, fallback).c_str(),
                                      dlg_UnitRect(x, top + 3, x + kLabelWidth, top + 16)));
        AddControl(new kelFloatControl(
            this, id, 0, 0.0,
            dlg_UnitRect(x + kLabelWidth + 4, top, x + kLabelWidth + 4 + kFieldWidth, top + 21)));
    };
    // The control is given the address of the 16-bit variable, so what is passed as bound must
    // live as long as the dialog; the callers below pass members only.
    const auto check = [&](int32_t id, int column, int16_t top, uint32_t textId, const char* fallback,
                           int16_t* bound) {
        const int16_t x = kColumn[column];
        AddControl(new kelCheckBtnControl(this, id, 0, text(textId, fallback).c_str(),
                                          dlg_UnitRect(x + 10, top, x + 152, top + 13), bound));
    };
    // The scale comes first: it takes the keyboard when the dialog opens.
    number(AUXPROPS_SCALE, 0, 30, kScaleText, "Scale:");
    AddControl(new kelTextControl(this, label++, kRightAligned, text(kNameText, "Name:").c_str(),
                                  dlg_UnitRect(kColumn[0], 9, kColumn[0] + kLabelWidth, 22)));
    AddControl(new kelEditControl(this, AUXPROPS_NAME, 0, "",
                                  dlg_UnitRect(kColumn[0] + kLabelWidth + 4, 6, 318, 27)));
    number(AUXPROPS_PATTERN_SCALE, 1, 30, kPatternText, "Hidden pattern scale:");
    number(AUXPROPS_FIRST_X, 0, 54, kFirstXText, "First corner X:");
    number(AUXPROPS_SECOND_X, 1, 54, kSecondXText, "Second corner X:");
    number(AUXPROPS_FIRST_Y, 0, 78, kFirstYText, "First corner Y:");
    number(AUXPROPS_SECOND_Y, 1, 78, kSecondYText, "Second corner Y:");
    // Bound to a member of its own because the stored value has the opposite sense (opaque);
    // SetValues and Read convert between the two.
    check(AUXPROPS_TRANSPARENT, 0, 104, kTransparentText, "Transparent", &transparent_);
    // Frame, label and scale text are bound straight into values_. Read needs no line for them, as
    // they come along with the copy it starts from.
    check(AUXPROPS_SHOW_FRAME, 1, 104, kFrameText, "Show frame", &values_.showFrame);
    check(AUXPROPS_SHOW_LABEL, 0, 119, kLabelText, "Show label", &values_.showLabel);
    check(AUXPROPS_SHOW_SCALE, 1, 119, kScaleShownText, "Show scale", &values_.showScale);
    check(AUXPROPS_SECTION_A, 0, 134, kSectionAText, "Hatch the cut regions", &sectionA_);
    check(AUXPROPS_SECTION_B, 1, 134, kSectionBText, "Leave out what lies behind the cut", &sectionB_);
    check(AUXPROPS_FLATTEN, 0, 149, kFlattenText, "Flatten onto the view plane", &flatten_);
    check(AUXPROPS_HOLD, 1, 149, kHoldText, "Hold regeneration", &hold_);
    number(AUXPROPS_DRAW_MODE, 0, 166, kDrawModeText, "Draw mode:");
    number(AUXPROPS_SHADE_MODE, 1, 166, kShadeModeText, "Shade mode:");
    number(AUXPROPS_HIDDEN_MODE, 0, 190, kHiddenModeText, "Hidden-line mode:");
    number(AUXPROPS_PARAMETER, 1, 190, kParameterText, "Hidden-line setting:");
    AddControl(new kelTextControl(this, label++, kRightAligned, text(kPensText, "Edge pens:").c_str(),
                                  dlg_UnitRect(kColumn[0], 217, kColumn[0] + kLabelWidth, 230)));
    // The five pen fields share one caption and stand 44 units apart, each 40 wide: they start at
    // 97, 141, 185, 229 and 273. Their ids are consecutive, which Show and Read depend on.
    for (int32_t i = 0; i < 5; ++i) {
        const int16_t x = static_cast<int16_t>(kColumn[0] + kLabelWidth + 4 + i * 44);
        AddControl(
            new kelFloatControl(this, AUXPROPS_PEN_FIRST + i, 0, 0.0, dlg_UnitRect(x, 214, x + 40, 235)));
    }
    AddControl(new kelPushBtnControl(this, KEL_ID_OK, 1, IString_Text(kOk).c_str(),
                                     dlg_UnitRect(90, 240, 160, 259)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, IString_Text(kCancel).c_str(),
                                     dlg_UnitRect(170, 240, 240, 259)));
    LoadPosition(DLG_PLACE_ON_FRAME);
}

kelAuxPropsDlgC::~kelAuxPropsDlgC() {
    // Runs however the dialog was closed, so the position is kept after Cancel too.
    SavePosition();
}

void kelAuxPropsDlgC::SetValues(const AuxViewProps& values) {
    // Assigned in place, so the check boxes bound to members of values_ keep valid addresses. Call
    // this before the dialog runs, since Show reads the values at init.
    values_ = values;
    transparent_ = values_.opaque == 0 ? 1 : 0;
    // The stored options may hold other nonzero numbers; the check boxes get plain 0 or 1. A
    // regenHold of 2 therefore shows as ticked, and Read has to take care not to flatten it to 1.
    sectionA_ = values_.sectionOptionA != 0 ? 1 : 0;
    sectionB_ = values_.sectionOptionB != 0 ? 1 : 0;
    flatten_ = values_.hiddenLineOption != 0 ? 1 : 0;
    hold_ = values_.regenHold != 0 ? 1 : 0;
}

void kelAuxPropsDlgC::SetName(const char* text) {
    // Null is taken as an empty name, as a std::string must not be assigned from a null pointer.
    values_.name = text != nullptr ? text : "";
}

void kelAuxPropsDlgC::Show() {
    SetItemText(AUXPROPS_NAME, values_.name.c_str());
    if (auto* name = dynamic_cast<kelEditControl*>(FindControl(AUXPROPS_NAME)))
        name->SetTextLimit(kNameLimit);
    ShowNumber(this, AUXPROPS_SCALE, values_.scale);
    ShowNumber(this, AUXPROPS_PATTERN_SCALE, values_.hiddenPatternScale);
    // The order matches frame[0] to frame[3]: both X values first, then both Y values. Read uses
    // the same order, and the two must change together.
    const int32_t corners[4] = {AUXPROPS_FIRST_X, AUXPROPS_SECOND_X, AUXPROPS_FIRST_Y, AUXPROPS_SECOND_Y};
    for (size_t i = 0; i < 4; ++i) {
        ShowNumber(this, corners[i], values_.frame[i]);
        // Without a frame the corners are still shown but cannot be edited, and Read leaves them
        // out.
        if (!values_.hasFrame)
            EnableItem(corners[i], false);
    }
    ShowNumber(this, AUXPROPS_DRAW_MODE, values_.drawMode);
    ShowNumber(this, AUXPROPS_SHADE_MODE, values_.shadeMode);
    ShowNumber(this, AUXPROPS_HIDDEN_MODE, values_.hiddenLineMode);
    ShowNumber(this, AUXPROPS_PARAMETER, values_.hiddenLineParameter);
    for (int32_t i = 0; i < 5; ++i)
        ShowNumber(this, AUXPROPS_PEN_FIRST + i, values_.edgePens[static_cast<size_t>(i)]);
    if (!nameEditable_)
        EnableItem(AUXPROPS_NAME, false);
    if (!sectionEnabled_) {
        EnableItem(AUXPROPS_SECTION_A, false);
        EnableItem(AUXPROPS_SECTION_B, false);
    }
    // Comes last and only disables, so a detail view locks its section options whatever the
    // earlier flags said.
    if (detail_) {
        const int32_t fixed[7] = {AUXPROPS_SCALE,    AUXPROPS_FIRST_X,   AUXPROPS_SECOND_X, AUXPROPS_FIRST_Y,
                                  AUXPROPS_SECOND_Y, AUXPROPS_SECTION_A, AUXPROPS_SECTION_B};
        for (int32_t id : fixed)
            EnableItem(id, false);
    }
}

bool kelAuxPropsDlgC::Read() {
    // Everything is read into a copy, so a bad field further down cannot leave values_ half
    // changed.
    AuxViewProps read = values_;
    double scale = read.scale;
    // Zero and negative scales are refused; the hidden pattern scale below may be zero but not
    // negative.
    if (!ReadNumber(this, AUXPROPS_SCALE, &scale) || !(scale > 0.0))
        return false;
    read.scale = scale;
    if (!ReadNumber(this, AUXPROPS_PATTERN_SCALE, &read.hiddenPatternScale) || read.hiddenPatternScale < 0.0)
        return false;
    if (read.hasFrame) {
        const int32_t corners[4] = {AUXPROPS_FIRST_X, AUXPROPS_SECOND_X, AUXPROPS_FIRST_Y, AUXPROPS_SECOND_Y};
        for (size_t i = 0; i < 4; ++i)
            if (!ReadNumber(this, corners[i], &read.frame[i]))
                return false;
    }
    // Read through a 32-bit variable so the range can be tested before narrowing: 40000 is refused
    // here, where a bare cast to 16 bits would turn it into -25536.
    int32_t parameter = read.hiddenLineParameter;
    if (!ReadWhole(this, AUXPROPS_DRAW_MODE, &read.drawMode) ||
        !ReadWhole(this, AUXPROPS_SHADE_MODE, &read.shadeMode) ||
        !ReadWhole(this, AUXPROPS_HIDDEN_MODE, &read.hiddenLineMode) ||
        !ReadWhole(this, AUXPROPS_PARAMETER, &parameter) || parameter < -32768 || parameter > 32767)
        return false;
    read.hiddenLineParameter = static_cast<int16_t>(parameter);
    // The modes are stored in 16 bits; a pen is a byte.
    for (int32_t mode : {read.drawMode, read.shadeMode, read.hiddenLineMode})
        if (mode < 0 || mode > 32767)
            return false;
    // The reference writes each pen directly into the local copy, so a refused pen, such as 256,
    // is dropped along with the rest of it.
    for (int32_t i = 0; i < 5; ++i) {
        int32_t& pen = read.edgePens[static_cast<size_t>(i)];
        if (!ReadWhole(this, AUXPROPS_PEN_FIRST + i, &pen) || pen < 0 || pen > 255)
            return false;
    }
    // A name that may not be edited is not fetched, so the one given to SetValues comes back
    // unchanged.
    if (nameEditable_ && FindControl(AUXPROPS_NAME) != nullptr) {
        char buffer[kNameLimit + 1] = {};
        GetItemText(AUXPROPS_NAME, buffer, static_cast<int16_t>(sizeof buffer));
        read.name = buffer;
    }
    read.opaque = transparent_ != 0 ? 0 : 1;
    read.sectionOptionA = sectionA_;
    read.sectionOptionB = sectionB_;
    read.hiddenLineOption = flatten_;
    // A hold left as it was keeps its value (2 marks a request held back).
    if ((hold_ != 0) != (values_.regenHold != 0))
        read.regenHold = hold_;
    // Reached only after every check has passed; this is what Values hands to the opener.
    values_ = read;
    return true;
}

void kelAuxPropsDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    // The dialog's own init event carries the dialog's id. After Show it still goes on to the base
    // handler, whereas a handled OK or Cancel returns before reaching it.
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        Show();
    } else if (dlg_HandleOkCancel(*this, controlId, event, [this] {
                   // A field that holds no usable number keeps the dialog open.
                   return Read();
               })) {
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}

bool auxprops_Run(AuxViewProps* values, uint8_t kind) {
    if (values == nullptr)
        return false;
    // All settings must be made between construction and DoModal, because Show applies them once,
    // at init.
    kelAuxPropsDlgC dialog(0, DLG_MODAL);
    dialog.SetValues(*values);
    // Both section kinds take their names from the cutting line; the options are offered
    // on a plain section view.
    dialog.SetNameEditable(kind != AUXVIEW_SECTION && kind != AUXVIEW_ALIGNED_SECTION);
    // An aligned section gets neither: its name is locked above and its section options stay
    // disabled here.
    dialog.SetSectionOptionsEnabled(kind == AUXVIEW_SECTION);
    dialog.SetDetail(kind == AUXVIEW_DETAIL);
    // Any result but 1 leaves the caller's values untouched, edits included.
    if (dialog.DoModal() != 1)
        return false;
    *values = dialog.Values();
    return true;
}
