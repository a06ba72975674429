// Text-entry and numeric fields (see edit.h).
#include "modeling/ui/controls/edit.h"

#include <algorithm>
#include <cfloat>

#include "modeling/base/txt_prefs.h"
#include "modeling/math/num.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/native/nativectl.h"

namespace {

constexpr uint32_t kNumericFlag = 0x80000000u;
// As decimals or width, 255 means leave the stored setting alone, so 255 itself can never be
// stored.
constexpr uint8_t kKeep = 255;
// The text-limit message takes 16-bit limits.
constexpr int32_t kLargestLimit = 0x7FFF;

// Only the bottom edge moves, so a field that is too low grows downwards from its given top.
kelRect AtLeastMinimumHeight(const kelRect& rect) {
    kelRect r = rect;
    if (r.Height() < KEL_EDIT_MIN_HEIGHT)
        r.bottom = static_cast<int16_t>(r.top + KEL_EDIT_MIN_HEIGHT);
    return r;
}

}  // namespace

// ---- kelEditControl ----

kelEditControl::kelEditControl(kelDialog* dialog, int32_t id, uint32_t flags, const char* text,
                               const kelRect& rect)
    : kelControl(dialog, KEL_KIND_EDIT, id, flags) {
    if (dialog)
        SetHwnd(win_CreateEdit(dialog->GetHwnd(), id, AtLeastMinimumHeight(rect), text, flags));
}

kelEditControl::kelEditControl(kelControl* owner, int32_t id, uint32_t flags, const char* text,
                               const kelRect& rect)
    : kelControl(owner, KEL_KIND_EDIT, id, flags) {
    if (owner && owner->GetHwnd())
        SetHwnd(win_CreateEdit(owner->GetHwnd(), id, AtLeastMinimumHeight(rect), text,
                               flags | KEL_OBJ_IN_CONTROL));
}

kelEditControl::~kelEditControl() = default;

void kelEditControl::HandleEvent(kelDialog*, kelEvent*) {}

void kelEditControl::SetTextLimit(int32_t n) {
    // The limit is capped before the cast: 40000 becomes 32767, where a bare cast to 16 bits would
    // give -25536. A negative limit is ignored.
    if (n >= 0)
        win_EditSetLimit(GetHwnd(), static_cast<int16_t>(std::min(n, kLargestLimit)));
}

int32_t kelEditControl::GetTextLimit() const {
    int32_t limit = -1;
    if (!win_EditGetLimit(GetHwnd(), &limit))
        return -1;
    return limit;
}

void kelEditControl::SetSel(int32_t start, int32_t end) {
    win_EditSetSel(GetHwnd(), start, end);
}

void kelEditControl::Deselect(int32_t position) {
    win_EditSetSel(GetHwnd(), -1, position);
}

bool kelEditControl::GetSel(int32_t* start, int32_t* end) const {
    return win_EditGetSel(GetHwnd(), start, end) != 0;
}

// ---- kelFloatControl ----

kelFloatControl::kelFloatControl(kelDialog* dialog, int32_t id, uint32_t flags, double value,
                                 const kelRect& rect)
    : kelEditControl(dialog, id, flags | kNumericFlag, "", rect), angleFormat_(6) {
    // SetValue leaves count_ at 1, so a new field already holds its first value and AddValue
    // compares with it. Call ResetValue first to collect values from nothing.
    SetValue(value);
}

kelFloatControl::kelFloatControl(kelDialog* dialog, int32_t id, uint32_t flags, float value,
                                 const kelRect& rect)
    : kelEditControl(dialog, id, flags | kNumericFlag, "", rect), angleFormat_(5) {
    SetValueFloat(value);
}

kelFloatControl::~kelFloatControl() = default;

bool kelFloatControl::DecimalAngles() {
    int16_t decimal = TXT_GetDisplayPrefs().DisplayDecimalAngles;
    return decimal != 0 && decimal != -1;
}

void kelFloatControl::StoreFormat(uint8_t decimals, uint8_t width) {
    if (decimals != kKeep)
        decimals_ = decimals;
    if (width != kKeep)
        width_ = width;
}

// State changes only if the text was written; a failed write keeps the previous current_ and
// mixed_. given_ is not touched, so SetDisplayValue(3) after SetValue(2) makes GetChangedValue
// answer true with 3.
bool kelFloatControl::Shown(int16_t shown, double value) {
    if (!shown)
        return false;
    mixed_ = 0;
    current_ = value;
    return true;
}

bool kelFloatControl::SetDisplayValue(double value, uint8_t decimals, uint8_t width) {
    StoreFormat(decimals, width);
    const bool dms = isAngle_ && !DecimalAngles();
    return Shown(dms ? SetLength(value, angleFormat_) : SetDouble(value, decimals_, width_), value);
}

bool kelFloatControl::SetDisplayValueFloat(float value, uint8_t decimals, uint8_t width) {
    StoreFormat(decimals, width);
    const bool dms = isAngle_ && !DecimalAngles();
    return Shown(dms ? SetFloatLength(value, angleFormat_) : SetFloat(value, decimals_, width_),
                 static_cast<double>(value));
}

void kelFloatControl::SetValue(double value) {
    mixed_ = 0;
    count_ = 1;
    given_ = current_ = value;
    SetDisplayValue(current_, kKeep, kKeep);
}

void kelFloatControl::SetValueFloat(float value) {
    mixed_ = 0;
    count_ = 1;
    given_ = current_ = static_cast<double>(value);
    SetDisplayValueFloat(value, kKeep, kKeep);
}

// Once mixed, the field stays mixed whatever is added: 2, 2 and 3 give a blank field with count_
// 3, and another 2 only raises the count to 4. Both values become DBL_MAX, a marker and not a
// number to use.
bool kelFloatControl::CountValue(bool differs) {
    if (differs)
        mixed_ = 1;
    if (mixed_)
        given_ = current_ = DBL_MAX;
    ++count_;
    Redisplay();
    return mixed_ != 0;
}

bool kelFloatControl::AddValue(double value) {
    if (count_ == 0) {
        SetValue(value);
        return mixed_ != 0;
    }
    return CountValue(!mixed_ && NUM_Differ8(value, current_));
}

bool kelFloatControl::AddValueFloat(float value) {
    if (count_ == 0) {
        SetValueFloat(value);
        return mixed_ != 0;
    }
    // Compared in float precision (current_ is a float's value while not mixed).
    return CountValue(!mixed_ && NUM_DifferF4(value, static_cast<float>(current_)));
}

bool kelFloatControl::GetChangedValue(double* value) const {
    // If 2 was given and the user types 5, the answer is true with 5. If the text cannot be read,
    // the field counts as mixed and the answer is false with 2. A mixed field in which the user
    // types 5 answers true with 5, since given_ is still DBL_MAX.
    bool changed = !mixed_ && NUM_Differ8(current_, given_);
    if (value)
        *value = changed ? current_ : given_;
    return changed;
}

bool kelFloatControl::GetChangedValueFloat(float* value) const {
    double v = 0.0;
    bool changed = GetChangedValue(&v);
    if (value)
        *value = static_cast<float>(v);
    return changed;
}

bool kelFloatControl::GetValue(double* value) {
    // The changed flag is dropped here: true does not mean that the user edited the field or that
    // it is not mixed.
    GetChangedValue(value);
    return true;
}

bool kelFloatControl::GetValueFloat(float* value) {
    GetChangedValueFloat(value);
    return true;
}

void kelFloatControl::SetFormat(uint8_t decimals, uint8_t width) {
    // The new format shows from the next display; the present text is not redrawn.
    StoreFormat(decimals, width);
}

bool kelFloatControl::SetHideWhenEmpty(bool on) {
    bool previous = hideWhenEmpty_ != 0;
    hideWhenEmpty_ = on ? 1 : 0;
    return previous;
}

bool kelFloatControl::SetDisableWhenEmpty(bool on) {
    bool previous = disableWhenEmpty_ != 0;
    disableWhenEmpty_ = on ? 1 : 0;
    return previous;
}

void kelFloatControl::HandleEvent(kelDialog*, kelEvent* event) {
    if (!event)
        return;
    if (event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        if (mixed_)
            SetText("");
        else
            SetDisplayValue(current_, kKeep, kKeep);
        return;
    }
    // Text the program writes is skipped, or a shown value would be read back rounded: 2.3456
    // shown with two decimals would become 2.35 and look like a user's change.
    if (event->group != KEL_GROUP_EDIT || event->code != KEL_EDIT_TEXTCHANGE || IsSettingText())
        return;
    // The user's text: an expression, or for an angle degrees, minutes and seconds.
    double v = 0.0;
    bool read = isAngle_ ? GetValueWithUnits(&v, nullptr, nullptr, nullptr) != 0 : GetDouble(&v) != 0;
    mixed_ = read ? 0 : 1;
    current_ = read ? v : DBL_MAX;
}

void kelFloatControl::Redisplay() {
    if (mixed_)
        SetText("");
    else
        SetDisplayValue(current_, kKeep, kKeep);
}

void kelFloatControl::SetVisible(int16_t shown) {
    if (!shown) {
        Show(0);
        return;
    }
    // Empty means that no value came since ResetValue; a mixed field has a count and so is shown
    // and enabled.
    const bool empty = count_ == 0;
    Enable(disableWhenEmpty_ && empty ? 0 : 1);
    Show(hideWhenEmpty_ && empty ? 0 : 1);
}

void kelFloatControl::ResetValue() {
    // The window keeps its old text until the next display. With count_ at 0, the next AddValue is
    // taken as the first value and not compared.
    mixed_ = 0;
    count_ = 0;
    given_ = current_ = 0.0;
}
