// The base of the argument pages and the scalar pages (see sharg_pages.h).
#include "modeling/dialogs/render/material/sharg_pages.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "modeling/base/istring.h"
#include "modeling/base/txt.h"
#include "modeling/base/units.h"
#include "modeling/dialogs/render/material/material_texts.h"
#include "modeling/dialogs/render/material/rendermaterialdlg.h"
#include "modeling/photorender/kelshader.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/slider.h"
#include "modeling/ui/native/kelevent.h"
#include "platform/render/kit_args.h"

namespace {

// The value frame's inner area, where every page puts its controls.
constexpr int16_t kLeft = 316, kTop = 50, kRight = 450;

// Builds a control rectangle from its top edge and height, spanning the value frame unless a
// narrower left or right is given. The cast is there because adding two int16_t values yields an
// int.
kelRect Row(int16_t top, int16_t height, int16_t left = kLeft, int16_t right = kRight) {
    return kelRect(left, top, right, static_cast<int16_t>(top + height));
}

// Tests the event code as a range, so it relies on the slider codes lying consecutively from
// KEL_SLIDER_VALCHANGE to KEL_SLIDER_VAL_MIN. A null event counts as no move.
bool IsSliderMove(kelEvent* event) {
    return event != nullptr && event->code >= KEL_SLIDER_VALCHANGE && event->code <= KEL_SLIDER_VAL_MIN;
}

bool IsIntType(uint32_t type) {
    return type == KIT_INT32 || type == KIT_UINT32 || type == KIT_INT16 || type == KIT_UINT16;
}

// The smallest and largest value an integer type holds.
void TypeLimits(uint32_t type, int64_t* low, int64_t* high) {
    switch (type) {
        case KIT_UINT32:
            *low = 0;
            *high = std::numeric_limits<uint32_t>::max();
            break;
        case KIT_INT16:
            *low = std::numeric_limits<int16_t>::min();
            *high = std::numeric_limits<int16_t>::max();
            break;
        case KIT_UINT16:
            *low = 0;
            *high = std::numeric_limits<uint16_t>::max();
            break;
        // KIT_INT32 lands here, and so does any type without a case of its own, so callers check
        // IsIntType first.
        default:
            *low = std::numeric_limits<int32_t>::min();
            *high = std::numeric_limits<int32_t>::max();
            break;
    }
}

// A whole number typed into a field: digits with an optional sign, blanks
// around; false for anything else.
bool ParseWhole(const std::string& text, int64_t* value) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    const std::size_t digits = i;
    int64_t v = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        // Digits past this bound are still read but no longer added, so a very long number cannot
        // overflow. Typing twenty nines stops the sum at 9999999999999, which lies beyond every
        // 32-bit limit, so the caller still sees it as out of range.
        if (v < (int64_t{1} << 40))
            v = v * 10 + (text[i] - '0');
        ++i;
    }
    // Rejects an empty field, blanks alone and a lone sign. On every false return the caller's
    // value is left untouched.
    if (i == digits)
        return false;
    while (i < text.size() && text[i] == ' ')
        ++i;
    // Anything left after the trailing blanks spoils the number, so "12a" and "1.5" are refused
    // rather than read as 12 and 1.
    if (i != text.size())
        return false;
    *value = negative ? -v : v;
    return true;
}

}  // namespace

// ---- The base ----

ShArgCtlPage::ShArgCtlPage(kelRenderMaterialDlgC& owner, int32_t pageId, const char* title, uint32_t flags)
    : kelCtlPage(&owner, pageId, title, flags), owner_(owner) {}

void ShArgCtlPage::AddOwned(kelControl* control) {
    AddControl(control, false);
}

// Looks the argument's type up afresh in the current shader, so SetArgName must come before it.
// The type stays 0 when the page is switched off, there is no shader, the name is empty or the
// shader does not know it. The derived pages call this first and test ArgType() before they touch
// the shader.
void ShArgCtlPage::Activate(bool active, bool setFocus) {
    kelCtlPage::Activate(active, setFocus);
    argType_ = 0;
    if (active && Shader() != nullptr && !argName_.empty()) {
        int32_t type = 0;
        if (Shader()->GetArgType(argName_.c_str(), &type))
            argType_ = static_cast<uint32_t>(type);
    }
}

// Keeps at most 63 characters, and null clears the name. The type found for the previous name
// stays in force until the next Activate.
void ShArgCtlPage::SetArgName(const char* name) {
    argName_ = name ? std::string(name).substr(0, 63) : std::string();
}

void ShArgCtlPage::Changed() {
    owner_.MarkChanged();
}

// Asks the dialog each time instead of keeping a pointer, so the page follows whichever shader is
// being edited. The result can be null, which is why each Apply checks it.
kelShader* ShArgCtlPage::Shader() const {
    return owner_.GetShader();
}

// ---- Range texts ----

std::string sharg_FormatIntEnd(int64_t value, bool unbounded) {
    // For an open end only the sign of the value matters: callers pass -1 to get the minus form,
    // and 0 counts as plus.
    if (unbounded)
        return std::string(value < 0 ? "-" : "+") + IString_Text(mattext::kUnbounded);
    return std::to_string(value);
}

std::string sharg_FormatFloatEnd(double value, bool unbounded) {
    if (unbounded)
        return std::string(value < 0 ? "-" : "+") + IString_Text(mattext::kUnbounded);
    char text[64] = {};
    // The formatter can return null, which becomes an empty text below because a std::string must
    // not be built from a null pointer.
    const char* shown = TXT_FormatNumber(value, text, sizeof text, true, 0);
    return shown ? shown : "";
}

std::string sharg_RangeText(const std::string& low, const std::string& high) {
    return low + " to " + high;
}

// Joins names with commas without ever exceeding the limit, and marks the place where names were
// dropped. With a limit of 10, "alpha" and "beta" give "alpha...": ", beta" would make 11
// characters, and the 5 left over have room for the dots.
std::string sharg_JoinNames(const std::vector<std::string>& names, std::size_t limit) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string next = (i == 0 ? "" : ", ") + names[i].substr(0, 63);
        if (text.size() + next.size() <= limit) {
            text += next;
            continue;
        }
        // The mark depends on the room left: three dots from 4 characters up, a single "<" for 2
        // or 3, and otherwise the last character already written is overwritten so the length does
        // not grow.
        const std::size_t left = limit > text.size() ? limit - text.size() : 0;
        if (left >= 4) {
            text += "...";
        } else if (left >= 2) {
            text += "<";
        } else if (!text.empty()) {
            text.back() = '<';
        }
        // Stops at the first name that does not fit, so a shorter later name cannot appear after
        // the mark.
        break;
    }
    return text;
}

// ---- The integer slider ----

void IntSliderMap::Set(int64_t low, int64_t high) {
    // Accepts the ends in either order. ToPosition needs min <= max, since std::clamp is undefined
    // otherwise.
    min = std::min(low, high);
    max = std::max(low, high);
    const int64_t span = max - min;
    // Rounds the step up so that the last position fits in 16 bits. A span of 65535 keeps step 1,
    // 65536 needs step 2, and the full unsigned 32-bit span gives step 65537 with exactly 65535 as
    // the last position.
    perPosition = span <= 65535 ? 1 : (span + 65534) / 65535;
}

uint16_t IntSliderMap::Positions() const {
    // This is the index of the last position, counted from 0, rounded up so that a shorter final
    // step still gets a position. It is 0 when both ends are equal.
    return static_cast<uint16_t>((max - min + perPosition - 1) / perPosition);
}

uint16_t IntSliderMap::ToPosition(int64_t value) const {
    const int64_t clamped = std::clamp(value, min, max);
    // The maximum needs its own case because the final step can be short. For 0 to 65537 the step
    // is 2, and plain division would put 65537 at 32768 although the last position is 32769.
    if (clamped == max)
        return Positions();
    return static_cast<uint16_t>((clamped - min) / perPosition);
}

int64_t IntSliderMap::FromPosition(uint16_t position) const {
    // Without this the last position could overshoot: in the range 0 to 65537, position 32769
    // times 2 would give 65538. With a step above 1 the way back is inexact, as 100 and 101 share
    // position 50, which returns 100.
    if (position >= Positions())
        return max;
    return min + int64_t{position} * perPosition;
}

// ---- Enumeration ----

EnumCtlPage::EnumCtlPage(kelRenderMaterialDlgC& owner, uint32_t flags)
    : ShArgCtlPage(owner, 0, "Enum", flags) {
    list_ = Add(new kelDropDownControl(&owner, SHARG_ENUM, 0, Row(kTop, 160)));
}

void EnumCtlPage::Activate(bool active, bool setFocus) {
    ShArgCtlPage::Activate(active, setFocus);
    // A matching type also means that the base found a shader, so the pointer below needs no null
    // check.
    if (ArgType() != KIT_ENUM)
        return;
    kelShader* shader = Shader();
    const char* name = ArgName().c_str();
    values_.clear();
    if (shader->HasArgConstraint(name, false)) {
        // The first call, without a buffer, only asks for the count. The second fills the values,
        // and the vector is then cut to the number it reports, with a negative result held to 0 so
        // it cannot turn into a huge size.
        const int32_t count = shader->GetArgChoices(name, false, nullptr, 0);
        if (count > 0) {
            values_.assign(static_cast<std::size_t>(count), 0);
            values_.resize(static_cast<std::size_t>(
                std::max(0, shader->GetArgChoices(name, false, values_.data(), count))));
        }
    } else {
        list_->Disable();
    }
    if (values_.empty()) {
        owner_.SetHelpText("<NIL domain error>");
        return;
    }
    // An earlier argument without choices may have disabled the list, so it is switched on again
    // before it is filled.
    list_->Enable(1);
    list_->ResetContent();
    std::vector<std::string> names;
    for (const int32_t value : values_) {
        std::string label;
        shader->GetArgValueLabel(name, static_cast<uint32_t>(value), true, label);
        names.push_back(label);
    }
    owner_.ShowHint(sharg_JoinNames(names, 255), "");
    int32_t current = 0;
    // If the current value cannot be read, the list is filled but no entry is selected here.
    const bool known = shader->GetArgEnum(name, &current);
    list_->SetRedraw(0);
    // Entries are added in the order of values_, so a list index is also an index into values_.
    // Apply depends on this, so the list must not be sorted or filtered on its own.
    for (std::size_t i = 0; i < names.size(); ++i) {
        list_->AddString(names[i].substr(0, 255).c_str());
        if (known && values_[i] == current)
            list_->SetCurSel(static_cast<int32_t>(i));
    }
    list_->SetRedraw(1);
}

void EnumCtlPage::HandleControlEvent(int32_t controlId, kelEvent* event) {
    if (controlId == SHARG_ENUM && event->code == KEL_LIST_SELCHANGE)
        Apply();
}

void EnumCtlPage::Apply() {
    kelShader* shader = Shader();
    if (ArgType() != KIT_ENUM || shader == nullptr)
        return;
    int32_t index = -1;
    // The index is checked against values_ because there may be no selection, or no choices at
    // all.
    if (!list_->GetCurSel(&index, nullptr, 0) || index < 0 || index >= static_cast<int32_t>(values_.size()))
        return;
    int32_t current = 0;
    // Picking the value that is already set writes nothing and does not mark the preview out of
    // date.
    if (shader->GetArgEnum(ArgName().c_str(), &current) &&
        current != values_[static_cast<std::size_t>(index)]) {
        shader->SetArgEnum(ArgName().c_str(), values_[static_cast<std::size_t>(index)]);
        Changed();
    }
}

// ---- Boolean ----

BoolCtlPage::BoolCtlPage(kelRenderMaterialDlgC& owner, uint32_t flags)
    : ShArgCtlPage(owner, 6, "Boolean", flags) {
    yes_ = Add(
        new kelRadioBtnControl(&owner, SHARG_TRUE, 0, IString_Text(mattext::kTrue).c_str(), Row(kTop, 16)));
    no_ = Add(new kelRadioBtnControl(&owner, SHARG_FALSE, 0, IString_Text(mattext::kFalse).c_str(),
                                     Row(kTop + 22, 16)));
}

void BoolCtlPage::Activate(bool active, bool setFocus) {
    ShArgCtlPage::Activate(active, setFocus);
    if (ArgType() != KIT_BOOLEAN)
        return;
    owner_.ShowHint(IString_Text(mattext::kBoolRange), "");
    // An argument whose value cannot be read is shown as true. The flag is set again after a
    // failed call so that nothing the call may have left in it counts.
    int16_t flag = 1;
    if (!Shader()->GetArgBool(ArgName().c_str(), &flag))
        flag = 1;
    yes_->SetCheck(flag != 0);
    no_->SetCheck(flag == 0);
}

void BoolCtlPage::HandleControlEvent(int32_t controlId, kelEvent* /*event*/) {
    if (controlId == SHARG_TRUE || controlId == SHARG_FALSE) {
        // The two buttons are one choice: the other one goes off.
        (controlId == SHARG_TRUE ? no_ : yes_)->SetCheck(false);
        Apply();
    }
}

// Takes the state from the yes button alone, so the handler must have settled both buttons before
// calling it.
void BoolCtlPage::Apply() {
    kelShader* shader = Shader();
    if (ArgType() != KIT_BOOLEAN || shader == nullptr)
        return;
    const int16_t value = yes_->IsChecked() ? 1 : 0;
    int16_t current = 1;
    // Compares truth rather than numbers, so a stored 2 already equals a checked yes button. A
    // value that cannot be read is written in any case.
    if (!shader->GetArgBool(ArgName().c_str(), &current) || (current != 0) != (value != 0)) {
        shader->SetArgBool(ArgName().c_str(), value);
        Changed();
    }
}

// ---- Integer ----

IntCtlPage::IntCtlPage(kelRenderMaterialDlgC& owner, uint32_t flags) : ShArgCtlPage(owner, 1, "Int", flags) {
    field_ = Add(new kelEditControl(&owner, SHARG_INT_FIELD, 0, "", Row(kTop, 21, kLeft, 400)));
    slider_ = Add(new kelSliderControl(&owner, SHARG_INT_SLIDER, 0, Row(kTop + 28, 20)));
}

// The slider works in positions, not values, so every range goes through map_ first. It must run
// before map_.ToPosition is used for the new argument.
void IntCtlPage::SetSliderRange(int64_t min, int64_t max) {
    map_.Set(min, max);
    slider_->SetRange(0, map_.Positions());
    const int64_t span = map_.max - map_.min;
    // A line step is a twentieth of the range and a page step a fifth, both converted to
    // positions. The range 0 to 255 gives 12 and 51; for 0 to 3 both come out as 0 and are
    // replaced by 1 and 2, so the slider still moves.
    int64_t line = span / 20 / map_.perPosition;
    int64_t page = span / 5 / map_.perPosition;
    slider_->SetLineSize(static_cast<uint32_t>(line == 0 ? 1 : line));
    slider_->SetPageSize(static_cast<uint32_t>(page == 0 ? 2 : page));
}

// Reads through the getter that matches the argument's type and widens to 64 bits, so large
// unsigned values stay positive. On failure the caller's value is unchanged. The comma expressions
// assign the value and then yield true.
bool IntCtlPage::ReadValue(int64_t* value) const {
    kelShader* shader = Shader();
    const char* name = ArgName().c_str();
    switch (ArgType()) {
        case KIT_INT32: {
            int32_t v = 0;
            return shader->GetArgInt32(name, &v) && ((*value = v), true);
        }
        case KIT_UINT32: {
            uint32_t v = 0;
            return shader->GetArgUInt32(name, &v) && ((*value = v), true);
        }
        case KIT_INT16: {
            int16_t v = 0;
            return shader->GetArgInt16(name, &v) && ((*value = v), true);
        }
        case KIT_UINT16: {
            uint16_t v = 0;
            return shader->GetArgUInt16(name, &v) && ((*value = v), true);
        }
        default:
            return false;
    }
}

// The casts narrow without a check, so the value must already fit the type. Apply clamps it before
// calling this.
bool IntCtlPage::WriteValue(int64_t value) {
    kelShader* shader = Shader();
    const char* name = ArgName().c_str();
    switch (ArgType()) {
        case KIT_INT32:
            return shader->SetArgInt32(name, static_cast<int32_t>(value));
        case KIT_UINT32:
            return shader->SetArgUInt32(name, static_cast<uint32_t>(value));
        case KIT_INT16:
            return shader->SetArgInt16(name, static_cast<int16_t>(value));
        case KIT_UINT16:
            return shader->SetArgUInt16(name, static_cast<uint16_t>(value));
        default:
            return false;
    }
}

void IntCtlPage::Activate(bool active, bool setFocus) {
    ShArgCtlPage::Activate(active, setFocus);
    if (!IsIntType(ArgType()) || !Shader()->HasArgConstraint(ArgName().c_str(), false))
        return;
    int32_t low = 0, high = 0;
    bool noLow = true, noHigh = true;
    // If the range cannot be read, both ends are treated as open and the limits of the type take
    // their place below.
    if (!Shader()->GetArgRangeInt32(ArgName().c_str(), &low, &noLow, &high, &noHigh)) {
        noLow = noHigh = true;
    }
    // An unsigned range's ends are its own, not their signed reading.
    int64_t min = ArgType() == KIT_UINT32 ? int64_t{static_cast<uint32_t>(low)} : low;
    // The range call returns signed numbers, so an unsigned upper end of 4294967295 arrives as -1
    // and is turned back here.
    int64_t max = ArgType() == KIT_UINT32 ? int64_t{static_cast<uint32_t>(high)} : high;
    owner_.ShowHint(
        sharg_RangeText(sharg_FormatIntEnd(noLow ? -1 : min, noLow), sharg_FormatIntEnd(max, noHigh)), "");
    int64_t typeLow = 0, typeHigh = 0;
    TypeLimits(ArgType(), &typeLow, &typeHigh);
    // Remembers which ends were open, because map_ holds the substituted limits and can no longer
    // tell them apart.
    noLower_ = noLow;
    noUpper_ = noHigh;
    if (noLow)
        min = typeLow;
    if (noHigh)
        max = typeHigh;
    // The range has to be set before the position is worked out below, otherwise the value would
    // be mapped with the previous argument's range.
    SetSliderRange(min, max);
    int64_t value = 0;
    if (!ReadValue(&value))
        value = min;
    setBySlider_ = 0;
    field_->SetText(std::to_string(value).c_str());
    slider_->SetPos(map_.ToPosition(value));
}

void IntCtlPage::HandleControlEvent(int32_t controlId, kelEvent* event) {
    if (controlId == SHARG_INT_FIELD && event->code == KEL_EDIT_TEXTCHANGE) {
        event->result = 1;
        // The text change came from the page itself, which has already dealt with the slider and
        // the shader. Handling it again would move the slider and apply the value a second time.
        if (setBySlider_ != 0) {
            setBySlider_ = 0;
            return;
        }
        int64_t value = 0;
        const bool number = ParseWhole(field_->GetWholeText(), &value);
        // Text that is not a number sends the slider to the low end, while Apply refuses the same
        // text and leaves the shader's value alone.
        slider_->SetPos(map_.ToPosition(number ? value : map_.min));
        // The field's own echo of a value the page showed writes nothing.
        if (!field_->IsSettingText())
            Apply();
    } else if (controlId == SHARG_INT_SLIDER && IsSliderMove(event) &&
               event->code != KEL_SLIDER_PAGE_VALDROP) {
        uint16_t position = 0;
        slider_->GetPos(&position);
        // Raised before the text is set, so that the change event from SetText is recognised as an
        // echo.
        setBySlider_ = 1;
        field_->SetText(std::to_string(map_.FromPosition(position)).c_str());
        // Cleared here as well, because the handler clears it only when a change event arrives. A
        // flag left standing would swallow the next thing the user types.
        setBySlider_ = 0;
        // The echo returned early, so the value is applied here. Each slider move therefore writes
        // to the shader, unlike on the decimal page.
        Apply();
        event->result = 1;
    }
}

// The field is the source of the value, not the slider, because slider positions can be coarser
// than whole numbers. Text that does not parse, such as a lone minus while typing, changes
// nothing.
void IntCtlPage::Apply() {
    if (!IsIntType(ArgType()) || Shader() == nullptr)
        return;
    int64_t value = 0;
    if (!ParseWhole(field_->GetWholeText(), &value))
        return;
    // A value outside the range (or the type) is held to it, with a beep.
    int64_t typeLow = 0, typeHigh = 0;
    TypeLimits(ArgType(), &typeLow, &typeHigh);
    // A given end limits the value itself, and an open end falls back to what the type can hold.
    const int64_t low = noLower_ ? typeLow : map_.min;
    const int64_t high = noUpper_ ? typeHigh : map_.max;
    // With a range of 0 to 100, typing 250 beeps, shows 100 in the field, moves the slider to its
    // last position and stores 100.
    if (value < low || value > high) {
        value = std::clamp(value, low, high);
        owner_.Beep();
        setBySlider_ = 1;
        field_->SetText(std::to_string(value).c_str());
        setBySlider_ = 0;
        slider_->SetPos(map_.ToPosition(value));
    }
    int64_t current = 0;
    // An unchanged value is neither written nor reported, so the preview is not marked out of date
    // for nothing.
    if (ReadValue(&current) && current == value)
        return;
    WriteValue(value);
    Changed();
}

// ---- Decimal ----

FloatCtlPage::FloatCtlPage(kelRenderMaterialDlgC& owner, uint32_t flags)
    : ShArgCtlPage(owner, 2, "Float", flags) {
    field_ = Add(new kelFloatControl(&owner, SHARG_FLOAT_FIELD, 0, 0.0, Row(kTop, 21, kLeft, 400)));
    slider_ = Add(new kelSliderControl(&owner, SHARG_FLOAT_SLIDER, 0, Row(kTop + 28, 20)));
}

// Sub-types 13, 14 and 15 choose the plain, area and volume conversions into the document's units.
// Any other, including the default 12, passes through unchanged.
double FloatCtlPage::ToDisplay(double value, int32_t subType) {
    switch (subType) {
        case 13:
            return UNIT_ToDisplay(value, UNIT_DOCUMENT);
        case 14:
            return UNIT_AreaToDisplay(value, UNIT_DOCUMENT);
        case 15:
            return UNIT_VolumeToDisplay(value, UNIT_DOCUMENT);
        default:
            return value;
    }
}

// The inverse of ToDisplay. The two switches must keep the same cases, or a value would change
// merely by being shown and stored again.
double FloatCtlPage::FromDisplay(double value, int32_t subType) {
    switch (subType) {
        case 13:
            return UNIT_FromDisplay(value, UNIT_DOCUMENT);
        case 14:
            return UNIT_AreaFromDisplay(value, UNIT_DOCUMENT);
        case 15:
            return UNIT_VolumeFromDisplay(value, UNIT_DOCUMENT);
        default:
            return value;
    }
}

void FloatCtlPage::SetSliderRange(double min, bool noMin, double max, bool noMax) {
    const double low = noMin ? -1000.0 : min;
    const double high = noMax ? 1000.0 : max;
    slider_->SetValueRange(low, high, 140);
    // A line step is a twentieth of the range and a page step a fifth: 0.05 and 0.2 for a range of
    // 0 to 1.
    slider_->SetLineSizeValue((high - low) / 20.0);
    slider_->SetPageSizeValue((high - low) / 5.0);
}

void FloatCtlPage::Activate(bool active, bool setFocus) {
    ShArgCtlPage::Activate(active, setFocus);
    if ((ArgType() != KIT_SFLOAT && ArgType() != KIT_DFLOAT) ||
        !Shader()->HasArgConstraint(ArgName().c_str(), false))
        return;
    kelShader* shader = Shader();
    const char* name = ArgName().c_str();
    const bool hasHint = shader->HasArgConstraint(name, true);
    // Set before the call as well as passed as its default, so that no sub-type from the previous
    // argument remains.
    subType_ = 12;
    shader->GetArgSubType(name, &subType_, 12);
    double low = 0, high = 0;
    bool noLow = true, noHigh = true;
    if (!shader->GetArgRangeDouble(name, &low, &noLow, &high, &noHigh, false))
        noLow = noHigh = true;
    // The ends are kept in display units, the same units as the field and the slider, so Apply can
    // compare them with the typed number directly.
    min_ = ToDisplay(low, subType_);
    max_ = ToDisplay(high, subType_);
    noMin_ = noLow;
    noMax_ = noHigh;
    const std::string range =
        sharg_RangeText(sharg_FormatFloatEnd(noLow ? -1 : min_, noLow), sharg_FormatFloatEnd(max_, noHigh));
    std::string hint;
    double hintLow = 0, hintHigh = 0;
    bool noHintLow = true, noHintHigh = true;
    // The hint is a second, narrower piece of advice shown beside the range. It does not limit the
    // slider or the typed value, and its text stays empty if there is none.
    if (hasHint && shader->GetArgRangeDouble(name, &hintLow, &noHintLow, &hintHigh, &noHintHigh, true))
        hint = sharg_RangeText(sharg_FormatFloatEnd(noHintLow ? -1 : ToDisplay(hintLow, subType_), noHintLow),
                               sharg_FormatFloatEnd(ToDisplay(hintHigh, subType_), noHintHigh));
    SetSliderRange(min_, noMin_, max_, noMax_);
    owner_.ShowHint(range, hint);
    double value = 0;
    if (shader->GetArgDouble(name, &value))
        value = ToDisplay(value, subType_);
    else
        value = noMin_ ? -1000.0 : min_;
    // The text change this causes is recognised through IsSettingText and writes nothing to the
    // shader.
    field_->SetValue(value);
    slider_->SetValue(value);
}

void FloatCtlPage::HandleControlEvent(int32_t controlId, kelEvent* event) {
    if (controlId == SHARG_FLOAT_FIELD && event->code == KEL_EDIT_TEXTCHANGE) {
        event->result = 1;
        if (field_->IsSettingText())
            return;
        double value = 0;
        // Text that is not a number puts the slider at 0. Apply reads the field again, fails in
        // the same way and leaves the shader's value as it was.
        if (!field_->GetValue(&value))
            value = 0;
        slider_->SetValue(value);
        Apply();
    } else if (controlId == SHARG_FLOAT_SLIDER && IsSliderMove(event)) {
        // The shader is written when the slider is let go. Until then the moves below only copy
        // the slider's value into the field, from which Apply then takes it.
        if (event->code == KEL_SLIDER_PAGE_VALDROP) {
            Apply();
            return;
        }
        if (event->code == KEL_SLIDER_VALCHANGE)
            return;
        double value = 0;
        slider_->GetValue(&value);
        field_->SetValue(value);
        event->result = 1;
    }
}

void FloatCtlPage::Apply() {
    kelShader* shader = Shader();
    if ((ArgType() != KIT_SFLOAT && ArgType() != KIT_DFLOAT) || shader == nullptr)
        return;
    double value = 0;
    if (!field_->GetValue(&value))
        return;
    // A value outside the range is held to it, with a beep.
    const double low = noMin_ ? -std::numeric_limits<double>::max() : min_;
    // An open end becomes the largest finite double, so that side does not clamp. The lower end
    // uses the negated max() because min() of a double is the smallest positive normal number, not
    // the most negative one.
    const double high = noMax_ ? std::numeric_limits<double>::max() : max_;
    // With a range of 0 to 1, typing 1.5 beeps, and both the field and the slider go to 1 before
    // the value is stored.
    if (value < low || value > high) {
        value = std::clamp(value, low, high);
        owner_.Beep();
        field_->SetValue(value);
        slider_->SetValue(value);
    }
    // Converted back only after clamping, since the limits are in display units while the shader
    // keeps its own.
    const double stored = FromDisplay(value, subType_);
    if (ArgType() == KIT_SFLOAT)
        shader->SetArgFloat(ArgName().c_str(), static_cast<float>(stored));
    else
        shader->SetArgDouble(ArgName().c_str(), stored);
    Changed();
}
