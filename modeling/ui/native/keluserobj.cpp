// kelUserObj (see keluserobj.h).
#include "modeling/ui/native/keluserobj.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "modeling/base/calc.h"
#include "modeling/base/txt.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winops.h"

namespace {

// Numbers are read from at most this many characters of the window text.
constexpr int16_t kNumberTextSize = 64;

// A non-negative double as an unsigned 32-bit integer, truncated; values past
// the range saturate instead of being undefined.
uint32_t TruncateUnsigned(double v) {
    // Written as a negated "less than" so that a NaN, which fails every ordered comparison, also
    // ends at UINT32_MAX instead of reaching the cast.
    if (!(v < 4294967296.0))
        return UINT32_MAX;
    return static_cast<uint32_t>(v);
}

int32_t TruncateSigned(double v) {
    // The bounds lie one past the integer range because the cast drops the fraction: 2147483647.9
    // still truncates to INT32_MAX, and -2147483648.7 to INT32_MIN.
    if (v >= 2147483648.0)
        return INT32_MAX;
    if (v <= -2147483649.0)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

}  // namespace

kelUserObj::kelUserObj(kelUserObj* parent, int16_t kind, int32_t id, uint32_t flags, HWND window)
    : parent_(parent), kind_(kind), id_(id), flags_(flags), window_(window) {}

kelUserObj::~kelUserObj() {
    // The object owns its font but not its window: the native window is not destroyed here, and
    // one that lives on must no longer draw with this font.
    win_DeleteFont(font_);
}

// ---- hooks ----

int16_t kelUserObj::OnGetRect(kelRect*, int16_t) {
    // The base hooks change nothing. An override that wants another rectangle, size or point
    // writes it through its pointer; the callers below act on that and not on the returned value,
    // so returning nonzero does not stop the operation.
    return 0;
}
int16_t kelUserObj::OnBeforeSetRect(kelRect*, int16_t, int16_t) {
    return 0;
}
void kelUserObj::OnSetRect(const kelRect&, int16_t, int16_t) {}
int16_t kelUserObj::OnBeforeSetSize(kelSize*) {
    return 0;
}
void kelUserObj::OnSetSize(const kelSize&) {}
int16_t kelUserObj::OnBeforeMove(kelPoint*, int16_t) {
    return 0;
}
void kelUserObj::OnMove(const kelPoint&, int16_t) {}
void kelUserObj::OnShow(int16_t) {}
void kelUserObj::OnEnable(int16_t) {}

// ---- window-procedure entry points ----

int16_t kelUserObj::DispatchEvent(int32_t, kelEvent*) {
    // The base object takes no event and leaves the record's result as it was.
    return 0;
}
kelUserObj* kelUserObj::FindControl(int32_t) {
    return nullptr;
}
kelUserObj* kelUserObj::FindControlByHwnd(HWND) {
    return nullptr;
}
kelSliderRange* kelUserObj::SliderRange() {
    return nullptr;
}

// ---- values ----

int16_t kelUserObj::GetFloatWithUnits(float* out, double* degrees, double* minutes, double* seconds) {
    double v = 0.0;
    if (!GetValueWithUnits(&v, degrees, minutes, seconds))
        return 0;
    if (out)
        *out = static_cast<float>(v);
    return 1;
}

int16_t kelUserObj::GetValueWithUnits(double* out, double* degrees, double* minutes, double* seconds) {
    char text[kNumberTextSize + 1] = {};
    // An empty field counts as having no number, so the call fails and the caller's value stays
    // untouched.
    if (win_GetText(window_, text, sizeof text) <= 0)
        return 0;
    double v = 0.0;
    if (!TXT_ParseDMS(TXT_TypedNumberText(text).c_str(), &v, degrees, minutes, seconds))
        return 0;
    if (out)
        *out = v;
    return 1;
}

int16_t kelUserObj::SetSize(const kelSize& size) {
    kelSize s = size;
    OnBeforeSetSize(&s);
    int16_t result = 0;
    // A width or height of 0 or less, whether passed in or set by the hook, skips the resize and
    // gives 0. OnSetSize still runs, and sees the size as the hook left it; the caller's own size
    // is never changed.
    if (s.width > 0 && s.height > 0)
        result = win_Resize(window_, s.width, s.height);
    OnSetSize(s);
    return result;
}

int16_t kelUserObj::SetFloat(float value, int16_t precision, int16_t width) {
    return SetDouble(static_cast<double>(value), precision, width);
}

int16_t kelUserObj::SetDouble(double value, int16_t precision, int16_t) {
    char text[kNumberTextSize] = {};
    if (!TXT_FormatNumber(value, text, sizeof text, true, precision))
        return 0;
    return PutText(text);
}

int16_t kelUserObj::SetFloatLength(float value, uint32_t format) {
    return SetLength(static_cast<double>(value), format);
}

int16_t kelUserObj::SetLength(double value, uint32_t format) {
    char text[kNumberTextSize] = {};
    int16_t decimalAngles = TXT_GetDisplayPrefs().DisplayDecimalAngles;
    const char* made = nullptr;
    // Both 0 and -1 choose degrees, minutes and seconds; other values choose a plain number with
    // precision 0. Bit 4 of the format matters only to the plain number, where it takes the place
    // of the true that SetDouble passes: format 6 passes true, format 3 false. The other form gets
    // the whole format.
    if (decimalAngles != 0 && decimalAngles != -1)
        made = TXT_FormatNumber(value, text, sizeof text, (format & 4) != 0, 0);
    else
        made = TXT_FormatAngleDMS(value, static_cast<int>(format), text, sizeof text);
    if (!made)
        return 0;
    return PutText(text);
}

int16_t kelUserObj::GetFloat(float* out) {
    double v = 0.0;
    if (!GetDouble(&v))
        return 0;
    if (out)
        *out = static_cast<float>(v);
    return 1;
}

int16_t kelUserObj::GetDouble(double* out) {
    char text[kNumberTextSize + 1] = {};
    if (win_GetText(window_, text, sizeof text) <= 0)
        return 0;
    const char* end = nullptr;
    double v = 0.0;
    const std::string typed = TXT_TypedNumberText(text);
    if (!calc_Evaluate(typed.c_str(), &end, &v, false))
        return 0;
    if (out)
        *out = v;
    return 1;
}

// ---- text ----

int16_t kelUserObj::PutText(const char* text) {
    // Only the change this call makes is the program's: no change event comes
    // when the text is already this one, or when the control has not joined its
    // dialog yet, so a flag left raised would take the user's next change for
    // the program's. A change handler that sets the text again nests.
    const int16_t outer = settingText_;
    // The earlier value is put back rather than 0, so that a nested call ends with the flag still
    // 1 and only the outermost call returns it to 0. Clearing it outright would make the rest of
    // the outer change look like the user's.
    settingText_ = 1;
    const bool set = win_SetText(window_, text) != 0;
    settingText_ = outer;
    return set ? 1 : 0;
}

int16_t kelUserObj::SetText(const char* text, char* oldText, int16_t oldSize) {
    // The old text has to be fetched before PutText replaces it.
    if (oldText && oldSize > 0)
        win_GetText(window_, oldText, oldSize);
    return PutText(text);
}

int16_t kelUserObj::GetText(char* buffer, int16_t size) {
    return win_GetText(window_, buffer, size);
}

int16_t kelUserObj::GetTextLength() {
    return win_GetTextLength(window_);
}

std::string kelUserObj::GetWholeText() {
    return win_GetWholeText(window_);
}

// ---- numbers as text ----

int16_t kelUserObj::SetULong(uint32_t value) {
    char text[32];
    // The cast matches %lu, as the width of unsigned long differs between platforms; 32 bytes hold
    // the ten digits of 4294967295 with room to spare.
    std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(value));
    return PutText(text);
}

int16_t kelUserObj::SetLong(int32_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
    return PutText(text);
}

int16_t kelUserObj::SetUShort(uint16_t value) {
    return SetULong(value);
}

int16_t kelUserObj::SetShort(int16_t value) {
    return SetLong(value);
}

int16_t kelUserObj::SetUChar(uint32_t value) {
    // Only the low byte is shown: 300 appears as 44.
    return SetLong(static_cast<int32_t>(value & 0xFF));
}

int16_t kelUserObj::GetULong(uint32_t* out, int16_t allowNegative, int16_t* negative) {
    // Reset before the text is read, so that a failed call does not leave the sign of an earlier
    // reading behind.
    if (negative)
        *negative = 0;
    double v = 0.0;
    if (!GetDouble(&v))
        return 0;
    uint32_t magnitude = 0;
    if (v >= 0.0) {
        magnitude = TruncateUnsigned(v);
    } else {
        // The sign is reported apart from the size: "-5" gives 5 with *negative set to 1 when
        // negatives are allowed, and otherwise fails with *out untouched. A value past the range,
        // such as 5000000000, saturates to 4294967295.
        if (!allowNegative)
            return 0;
        magnitude = TruncateUnsigned(-v);
        if (negative)
            *negative = 1;
    }
    if (out)
        *out = magnitude;
    return 1;
}

int16_t kelUserObj::GetLong(int32_t* out) {
    double v = 0.0;
    if (!GetDouble(&v))
        return 0;
    if (out)
        *out = TruncateSigned(v);
    return 1;
}

namespace {

// An unsigned reading narrowed to a smaller type (the same rules for negatives).
template <typename T>
int16_t NarrowedULong(kelUserObj& object, T* out, int16_t allowNegative, int16_t* negative) {
    uint32_t v = 0;
    if (!object.GetULong(&v, allowNegative, negative))
        return 0;
    // Narrowing keeps the low bits and does not saturate: 70000 read as 16 bits gives 4464, and
    // 300 read as 8 bits gives 44.
    if (out)
        *out = static_cast<T>(v);
    return 1;
}

}  // namespace

int16_t kelUserObj::GetUShort(uint16_t* out, int16_t allowNegative, int16_t* negative) {
    return NarrowedULong(*this, out, allowNegative, negative);
}

int16_t kelUserObj::GetUChar(uint8_t* out, int16_t allowNegative, int16_t* negative) {
    return NarrowedULong(*this, out, allowNegative, negative);
}

int16_t kelUserObj::GetShort(int16_t* out) {
    int32_t v = 0;
    if (!GetLong(&v))
        return 0;
    // GetLong saturates at 32 bits, but this step keeps the low 16: 40000 becomes -25536.
    if (out)
        *out = static_cast<int16_t>(v);
    return 1;
}

int16_t kelUserObj::HasValue(int16_t emptyIsValid) {
    // GetDouble accepts a null result pointer, so it serves here as a pure test of whether the
    // text reads as a number.
    if (GetDouble(nullptr))
        return 1;
    if (!emptyIsValid)
        return 0;
    // A few bytes are enough, since only the first character decides whether the field is empty.
    // The buffer starts zeroed, so a read that writes nothing counts as empty; a text that is
    // present but no number still gives 0.
    char text[8] = {};
    win_GetText(window_, text, sizeof text);
    return text[0] == 0 ? 1 : 0;
}

// ---- geometry ----

int16_t kelUserObj::GetRect(kelRect* rect, int16_t mapped) {
    if (!rect || !win_GetWindowRectIn(window_, rect, mapped != 0))
        return 0;
    // Runs only after a successful read, so an override always gets a filled rectangle to adjust,
    // and callers such as MoveBy see the adjusted one.
    OnGetRect(rect, mapped);
    return 1;
}

int16_t kelUserObj::SetRect(const kelRect& rect, int16_t mode, int16_t dialogClient) {
    kelRect r = rect;
    // The hook works on a copy, and both the window call and OnSetRect get that copy, so they
    // agree on the rectangle even when the hook changed it.
    OnBeforeSetRect(&r, mode, dialogClient);
    int16_t result = win_SetWindowRect(window_, r, dialogClient != 0);
    OnSetRect(r, mode, dialogClient);
    return result;
}

int16_t kelUserObj::Move(const kelPoint& point, int16_t flag) {
    if (!window_)
        return 0;
    kelPoint p = point;
    OnBeforeMove(&p, flag);
    int16_t result = win_MoveTo(window_, p);
    // Follows the attempt whatever its result, so an override cannot take the call as proof that
    // the window moved.
    OnMove(p, flag);
    return result;
}

int16_t kelUserObj::MoveBy(const kelPoint& delta) {
    kelRect r;
    if (!GetRect(&r, 1))
        return 0;
    // The sum is formed as int and then cut to the 16 bits of a point: left 10 with a delta of -3
    // moves to 7. Because it goes through Move, the move hooks run as well.
    kelPoint to{static_cast<int16_t>(r.left + delta.x), static_cast<int16_t>(r.top + delta.y)};
    return Move(to, 1);
}

int16_t kelUserObj::MapPointFrom(kelPoint* point, const kelUserObj* other) const {
    // A null window must be refused here because win_MapPoint takes null to mean the screen, as
    // PointFromScreen below uses it; an object without a window would otherwise be mapped as if
    // its coordinates were screen ones.
    if (!window_ || !other || !other->window_)
        return 0;
    return win_MapPoint(point, other->window_, window_);
}

int16_t kelUserObj::MapRectFrom(kelRect* rect, const kelUserObj* other) const {
    if (!window_ || !other || !other->window_)
        return 0;
    return win_MapRect(rect, other->window_, window_);
}

int16_t kelUserObj::PointFromScreen(kelPoint* point) const {
    return window_ ? win_MapPoint(point, nullptr, window_) : 0;
}

int16_t kelUserObj::PointToScreen(kelPoint* point) const {
    return window_ ? win_MapPoint(point, window_, nullptr) : 0;
}

int16_t kelUserObj::RectFromScreen(kelRect* rect) const {
    return window_ ? win_MapRect(rect, nullptr, window_) : 0;
}

int16_t kelUserObj::RectToScreen(kelRect* rect) const {
    return window_ ? win_MapRect(rect, window_, nullptr) : 0;
}

int16_t kelUserObj::SetZOrder(int16_t where) {
    switch (where) {
        case 0:
            return win_BringToTop(window_);
        case 1:
            return win_SendToBottom(window_);
        default:
            return 0;
    }
}

// ---- state ----

int16_t kelUserObj::Show(int16_t shown) {
    // Without a window the hook is not run either; with one, OnShow follows even when win_Show
    // answers 0. Enable keeps the same order.
    if (!window_)
        return 0;
    int16_t result = win_Show(window_, shown != 0);
    OnShow(shown);
    return result;
}

int16_t kelUserObj::IsVisible() const {
    return win_IsVisible(window_);
}

int16_t kelUserObj::Enable(int16_t enabled) {
    if (!window_)
        return 0;
    int16_t result = win_Enable(window_, enabled != 0);
    OnEnable(enabled);
    return result;
}

int16_t kelUserObj::SetFocus(int8_t take) {
    return win_SetFocus(window_, take != 0);
}

int16_t kelUserObj::HasFocus() const {
    return win_HasFocus(window_);
}

int16_t kelUserObj::SetRedraw(int16_t on) {
    return win_SetRedraw(window_, on != 0);
}

// ---- fonts ----

int16_t kelUserObj::SetFont(HFONT font) {
    if (!font)
        return 0;
    // The object takes over the handle and deletes it later. Passing the handle already held must
    // not delete it, or font_ would name a dead font; a null handle is refused and the old font
    // kept.
    if (font != font_) {
        win_DeleteFont(font_);
        font_ = font;
    }
    return 1;
}

int16_t kelUserObj::SetFontByName(const char* face, int16_t size, int16_t style) {
    // The new font is made before SetFont deletes the old one, so a failure leaves the object with
    // the font it had.
    HFONT font = win_SetControlFont(window_, face, size, style);
    return font ? SetFont(font) : 0;
}

int16_t kelUserObj::SetFontByIndex(int16_t index, int16_t size, int16_t style) {
    HFONT font = win_SetControlFontByIndex(window_, index, size, style);
    return font ? SetFont(font) : 0;
}

kelUserObj* win_DialogUserObj(HWND dialog) {
    void* object = nullptr;
    if (!win_GetDialogObject(dialog, &object))
        return nullptr;
    // The cast is valid only for a pointer stored as a kelUserObj*, which is how
    // win_SetDialogUserObj stores it.
    return static_cast<kelUserObj*>(object);
}

// Taking a kelUserObj* converts a derived object to its base before the type is lost in void*;
// storing a derived pointer directly could give another address under multiple inheritance.
int16_t win_SetDialogUserObj(HWND dialog, kelUserObj* object) {
    return win_SetDialogObject(dialog, static_cast<void*>(object));
}
