// The tool edit bar (editbar.h): fields, layout and scrolling, formatting and
// reading of values, the commit to the tool's callback, typing focus and
// type-ahead. The work-plane menu, the coordinate mode and the drawing of the
// row are in editbar_plane.cpp.
#include "modeling/editbar/editbar.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include <QFontMetrics>
#include <QWidget>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/calc.h"
#include "modeling/base/txt.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/display/window/window_table.h"
#include "modeling/editbar/editbar_controls.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ports/editobject_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winconst.h"
#include "platform/win/wingeometry.h"
#include "platform/win/wininput.h"
#include "platform/win/wintext.h"
#include "platform/win/winwindow.h"

namespace {

// Turns a tool's numbers into box text, takes typed text back and hands it to the tool. SetValues
// comes first and fills count_, kinds_, values_ (in display units) and the label widths; Setup
// then stores the callback and places the fields from them. Typing reaches NoteEdited, which sets
// gEdited and changedField_; Commit reads the boxes, uses values_ to keep precision, converts to
// inches and world space and runs the callback. gBar owns the bar, the window layer gets a plain
// pointer to it, and the EditBar_ functions at the end forward to it.
std::unique_ptr<EditBar> gBar;
// A field was edited since the last commit.
bool gEdited = false;

// Texts of the read-failure messages: the caption, the number's and the angle's text.
constexpr uint32_t kTextCaption = 948;
constexpr uint32_t kTextUnreadable = 949;
constexpr uint32_t kTextBadAngle = 5169;
// Widths of a field's parts in pixels.
constexpr int16_t kMinLabelWidth = 14;
constexpr int16_t kNumberWidth = 65;
constexpr int16_t kTextWidth = 97;
// The margin of the row while the scroll buttons are in use, and where a
// field out of sight goes.
constexpr int16_t kButtonMargin = 12;
constexpr int kOutOfSight = 4000;
// The longest text a field gives.
constexpr std::size_t kTextMax = 255;
// Angles: degrees, minutes and seconds, zero parts dropped.
constexpr int kAngleFlags = TXT_DMS_SECONDS | TXT_DMS_DROP_ZERO;
// Decimals codes of the number formatter: the document's, and full precision.
constexpr int kDocumentDecimals = 0;
constexpr int kFullDecimals = 16;

// A number written plainly ("%lf" in the C locale: blanks, a sign, digits).
bool ParsePlain(const std::string& text, double* value) {
    // from_chars takes no leading blanks and no "+", so both are skipped by hand. It stops at the
    // first character that is not part of the number: "12 mm" gives 12, and "1,5" gives 1, so a
    // decimal comma has to be replaced beforehand. Empty text or words fail and leave *value as it
    // was.
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p == '+')
        ++p;
    const char* end = text.c_str() + text.size();
    return std::from_chars(p, end, *value).ec == std::errc();
}

// Changes one comma at most: "1,5" becomes "1.5", "1,234,5" becomes "1.234,5".
void FirstCommaToPoint(std::string* text) {
    const std::size_t comma = text->find(',');
    if (comma != std::string::npos)
        (*text)[comma] = '.';
}

}  // namespace

bool EditBar::Edited() {
    return gEdited;
}

// ---- construction ----

EditBar::EditBar(int16_t hostWindow) : hostWindow_(hostWindow) {
    // These arrays have no initial values in the class. They are filled before the early return
    // below, so that a bar without a strip still has defined kinds and widths, and before FieldX,
    // which adds the widths up.
    std::fill(std::begin(kinds_), std::end(kinds_), EDITBAR_NUMBER);
    std::fill(std::begin(labelWidth_), std::end(labelWidth_), kMinLabelWidth);
    std::fill(std::begin(editWidth_), std::end(editWidth_), kNumberWidth);
    HWND host = win_IsValidWindow(hostWindow) ? win_TableWindow(hostWindow) : nullptr;
    if (host == nullptr)
        return;
    RECT client;
    GetClientRect(host, &client);
    left_ = 44;
    top_ = 0;
    width_ = static_cast<int16_t>(client.right - client.left - 22);
    for (int i = 0; i < EDITBAR_FIELDS; ++i) {
        // With the default widths (label 14, box 65) the first box starts at 44 + 14 + 1 = 59 and
        // the second at 44 + (14 + 65 + 10) + 14 + 1 = 148. PlaceFields moves them once the real
        // label widths are known.
        const int16_t x = FieldX(i, 0);
        labelWindow_[i] = win_AddStaticLabel(hostWindow, EDITBAR_LABEL_ID + i, x - labelWidth_[i] - 1,
                                             top_ + 7, labelWidth_[i], 15);
        editWindow_[i] = win_AddEditBox(hostWindow, EDITBAR_EDIT_ID + i, x, top_ + 2, editWidth_[i], 20);
    }
    leftButton_ =
        win_AddPushButton(hostWindow, EDITBAR_LEFT_ID, left_, top_ + 2, height_ / 2, height_ - 1, "<");
    rightButton_ = win_AddPushButton(hostWindow, EDITBAR_RIGHT_ID, width_ - height_ + 4, top_ + 2,
                                     height_ / 2, height_ - 1, ">");
    // A bar without fields shows nothing.
    HideAll();
    if (globals != nullptr)
        win_ActivateWindow(globals->CurDrawWindow, 0);
}

EditBar::~EditBar() {
    // The pointer in the window layer is cleared only if it is this bar's, so a bar that was never
    // installed, or has been replaced there, does not take another one out.
    if (win_EditBar() == this)
        win_SetEditBar(nullptr);
    for (int i = 0; i < EDITBAR_FIELDS; ++i) {
        win_DestroyChild(labelWindow_[i]);
        win_DestroyChild(editWindow_[i]);
    }
    win_DestroyChild(leftButton_);
    win_DestroyChild(rightButton_);
}

// ---- kinds and fields ----

bool EditBar::ValidField(int index) const {
    // SetValues stores the kinds it is given unchecked, so the range is tested here. A field of
    // kind 0 or 14 counts in count_ but is refused by the getters, and it ends the loop in Commit.
    return index >= 0 && index < count_ && kinds_[index] >= EDITBAR_NUMBER &&
           kinds_[index] <= EDITBAR_LAST_KIND;
}

// Kinds written with decimals: the plain number (1) and the lengths (5 to 13). LengthKind leaves
// out the plain number, which is never converted between units.
bool EditBar::RealKind(uint8_t kind) const {
    return kind == EDITBAR_NUMBER || (kind >= EDITBAR_POINT_X && kind <= EDITBAR_LAST_KIND);
}

bool EditBar::LengthKind(uint8_t kind) const {
    return kind >= EDITBAR_POINT_X && kind <= EDITBAR_LAST_KIND;
}

int EditBar::FieldOf(HWND window, bool label) const {
    // Without a strip the stored handles are null, and a null window would otherwise match field
    // 0.
    if (window == nullptr)
        return -1;
    for (int i = 0; i < EDITBAR_FIELDS; ++i)
        if ((label ? labelWindow_[i] : editWindow_[i]) == window)
            return i;
    return -1;
}

bool EditBar::IsShown(int index) const {
    return index >= 0 && index < EDITBAR_FIELDS && shown_[index] != 0;
}

bool EditBar::HasFocus(int index) const {
    return index >= 0 && index < EDITBAR_FIELDS && focus_[index] != 0;
}

double EditBar::StoredValue(int index) const {
    return index >= 0 && index < EDITBAR_FIELDS ? values_[index] : 0.0;
}

HWND EditBar::LabelWindow(int index) const {
    return index >= 0 && index < EDITBAR_FIELDS ? labelWindow_[index] : nullptr;
}

HWND EditBar::EditWindow(int index) const {
    return index >= 0 && index < EDITBAR_FIELDS ? editWindow_[index] : nullptr;
}

std::string EditBar::FieldText(int16_t index) const {
    return win_GetChildText(EditWindow(index));
}

// ---- formatting and reading ----

std::string EditBar::Format(double value, uint8_t kind, bool fullPrecision, bool decimalPoint) const {
    char buffer[kTextMax + 1] = {};
    if (RealKind(kind)) {
        TXT_FormatNumber(value, buffer, sizeof buffer, true,
                         fullPrecision ? kFullDecimals : kDocumentDecimals);
    } else if (kind == EDITBAR_WHOLE) {
        // The fraction is cut off, not rounded: 2.9 is shown as 2. A text kind matches no branch
        // here and gives an empty string, so SetFieldValue on a text field empties its box.
        std::snprintf(buffer, sizeof buffer, "%ld", static_cast<long>(value));
    } else if (kind == EDITBAR_ANGLE) {
        if (TXT_GetDisplayPrefs().DisplayDecimalAngles != 0)
            TXT_FormatNumber(value, buffer, sizeof buffer, true, kDocumentDecimals);
        else
            TXT_FormatAngleDMS(value, kAngleFlags, buffer, sizeof buffer);
    }
    std::string text = buffer;
    if (decimalPoint && RealKind(kind))
        FirstCommaToPoint(&text);
    return text;
}

// Compares what was typed with what the stored value looks like in the box. If 1.23456789 is shown
// as 1.23 and the box still reads 1.23, the answer is 1.23456789; typing 1.24 gives 1.24. Both
// sides are in display units, so this has to run before the conversion to inches.
double EditBar::KeepStoredValue(int index, double typed) const {
    const uint8_t kind = kinds_[index];
    const std::string shown = Format(values_[index], kind, false, true);
    double readBack = 0.0;
    const bool read = kind == EDITBAR_ANGLE
                          ? TXT_ParseDMS(shown.c_str(), &readBack, nullptr, nullptr, nullptr)
                          : ParsePlain(shown, &readBack);
    // An untouched field keeps the full precision of the value it was given.
    return read && std::fabs(typed - readBack) <= 1e-8 ? values_[index] : typed;
}

// Shows the message, the typed text, the word "at" and the rest from where reading stopped, each
// on its own line. Longer text is cut at the buffer's end by snprintf.
void EditBar::ShowReadError(const std::string& typed, const std::string& rest) {
    char text[3 * kTextMax + 64];
    std::snprintf(text, sizeof text, "%s%c%s%cat%c%s", app_Text(kTextUnreadable).c_str(), '\n', typed.c_str(),
                  '\n', '\n', rest.c_str());
    app_MessageBox(1, text, app_Text(kTextCaption));
}

bool EditBar::ReadNumber(int index, bool commaToPoint, double* value) {
    const uint8_t kind = kinds_[index];
    std::string text = FieldText(static_cast<int16_t>(index));
    if (text.size() > kTextMax)
        text.resize(kTextMax);
    if (commaToPoint && RealKind(kind))
        FirstCommaToPoint(&text);
    if (kind == EDITBAR_ANGLE) {
        double angle = 0.0;
        if (!TXT_ParseDMS(text.c_str(), &angle, nullptr, nullptr, nullptr)) {
            app_MessageBox(1, app_Text(kTextBadAngle), app_Text(kTextCaption));
            return false;
        }
        *value = KeepStoredValue(index, angle);
        return true;
    }
    const char* end = nullptr;
    double number = 0.0;
    // An answer of 0 means the text did not evaluate; end then marks where the unread rest begins.
    // The rest is passed on while text is still alive, since end may point into it.
    if (calc_Evaluate(text.c_str(), &end, &number, false) == 0) {
        ShowReadError(text, end != nullptr ? end : "");
        return false;
    }
    // The stored value is in the document's unit, so it is matched first and converted to inches
    // afterwards. The other way round, inches would be compared with display units.
    number = KeepStoredValue(index, number);
    *value = LengthKind(kind) ? UNIT_FromDisplay(number, UNIT_DOCUMENT) : number;
    return true;
}

double EditBar::GetFieldValue(int16_t index) {
    if (!ValidField(index) || FieldText(index).empty())
        return 0.0;
    const uint8_t kind = kinds_[index];
    // A whole number or a text answers 0 here whatever the box holds; GetFieldText is the way to
    // read those kinds.
    if (kind == EDITBAR_WHOLE || kind == EDITBAR_TEXT)
        return 0.0;
    double value = 0.0;
    return ReadNumber(index, true, &value) ? value : 0.0;
}

bool EditBar::GetFieldText(int16_t index, std::string* out) {
    if (!ValidField(index) || out == nullptr)
        return false;
    const uint8_t kind = kinds_[index];
    if (kind == EDITBAR_TEXT) {
        *out = FieldText(index);
        if (out->size() > kTextMax)
            out->resize(kTextMax);
        return true;
    }
    // Besides evaluating expressions, this puts the result into one form for the tool: full
    // precision and a decimal point, with an angle given as a plain decimal number instead of
    // degrees, minutes and seconds. A failed read leaves *out untouched.
    double value = 0.0;
    if (!ReadNumber(index, false, &value))
        return false;
    *out = Format(value, kind == EDITBAR_ANGLE ? EDITBAR_NUMBER : kind, true, true);
    return true;
}

void EditBar::SetFieldValue(int16_t index, double value) {
    if (index < 0 || index >= EDITBAR_FIELDS)
        return;
    // Only the box changes, not values_. A number set here that differs from the stored one is
    // therefore read back as displayed, as a typed number would be.
    SetOwnText(index, Format(value, kinds_[index], false, false).c_str());
}

void EditBar::SetFieldText(int16_t index, const char* text) {
    if (index < 0 || index >= EDITBAR_FIELDS)
        return;
    SetOwnText(index, text != nullptr ? text : "");
}

void EditBar::SetOwnText(int16_t index, const char* text) {
    // The box reports every change of its text, the program's as the user's:
    // while the bar writes it, that report is no edit, or a value a tool shows
    // during a drag would be committed as if typed (and kept as the tool's
    // remembered value).
    const bool outer = !settingText_;
    // NoteEdited looks at this flag. For nested writes only the outermost call clears it, so an
    // inner write does not end the protection of the outer one.
    settingText_ = true;
    win_SetChildText(editWindow_[index], text);
    if (outer)
        settingText_ = false;
}

bool EditBar::SetFieldKind(int16_t index, uint8_t kind) {
    if (index < 0 || index >= count_ || kind < EDITBAR_NUMBER || kind > EDITBAR_LAST_KIND)
        return false;
    const uint8_t old = kinds_[index];
    if (kind != old) {
        // A text field has no number of its own in values_, so a readable number is taken from the
        // box before the kind changes: "12" turned into a length shows 12. With other text the
        // earlier stored value stays.
        if (old == EDITBAR_TEXT) {
            double value = 0.0;
            if (ParsePlain(FieldText(index), &value))
                values_[index] = value;
        }
        kinds_[index] = kind;
        // Text boxes are 97 pixels wide and the other kinds 65, so the width changes only when
        // text is on one side of the switch. The fields to the right keep their places until
        // PlaceFields runs again.
        if ((old == EDITBAR_TEXT) != (kind == EDITBAR_TEXT))
            ResizeForKind(index);
    }
    // The box is rewritten from the stored value even if the kind is unchanged, so typed text that
    // was not committed is lost.
    SetFieldValue(index, values_[index]);
    return true;
}

bool EditBar::GetFieldKind(int16_t index, uint8_t* kind) const {
    const bool valid = ValidField(index);
    if (kind != nullptr)
        *kind = valid ? kinds_[index] : 0;
    return valid;
}

// ---- set-up ----

void EditBar::SetLabelText(int index, const std::string& text) {
    // The width comes from the label's own font plus 2 pixels, with 14 as the minimum: a text 30
    // pixels wide gives 32, one of 9 gives 14. An empty label, or one without a widget, also takes
    // 14. FieldX depends on these widths.
    int16_t width = kMinLabelWidth;
    if (QWidget* label = qwin_Widget(labelWindow_[index])) {
        const auto measured =
            static_cast<int16_t>(label->fontMetrics().horizontalAdvance(qwin_FromCp1252(text)) + 2);
        width = std::max(kMinLabelWidth, measured);
    }
    labelWidth_[index] = width;
    win_SetChildText(labelWindow_[index], text.c_str());
    win_SizeLabel(labelWindow_[index], width);
}

void EditBar::ResizeForKind(int index) {
    editWidth_[index] = kinds_[index] == EDITBAR_TEXT ? kTextWidth : kNumberWidth;
    win_SizeEditBox(editWindow_[index], editWidth_[index]);
}

void EditBar::StoreRun(int first, bool vector, const double* inches) {
    // The change to plane coordinates is done in inches and before the unit conversion. A
    // direction goes through the vector conversion, because it has no position that the plane's
    // origin could shift.
    Pt3D p(inches[0], inches[1], inches[2]);
    if (coordMode_ == EDITBAR_PLANE && ActivePlane != nullptr)
        p = vector ? ActivePlane->VectorToLocal(p) : ActivePlane->WorldToLocal(p);
    values_[first] = UNIT_ToDisplay(p.x, UNIT_DOCUMENT);
    values_[first + 1] = UNIT_ToDisplay(p.y, UNIT_DOCUMENT);
    values_[first + 2] = UNIT_ToDisplay(p.z, UNIT_DOCUMENT);
}

void EditBar::SetValues(int count, const std::vector<std::string>& labels, const double* values,
                        const uint8_t* kinds) {
    // More than ten fields are cut to ten and a negative count becomes 0, so the loops below stay
    // inside the arrays.
    count = std::clamp(count, 0, EDITBAR_FIELDS);
    count_ = static_cast<int16_t>(count);
    for (int i = 0; i < count; ++i) {
        const uint8_t old = kinds_[i];
        // All kinds are stored before any value is, because recognising a point or direction below
        // means looking at the kinds of the next two fields.
        kinds_[i] = kinds != nullptr ? kinds[i] : EDITBAR_NUMBER;
        if ((old == EDITBAR_TEXT) != (kinds_[i] == EDITBAR_TEXT))
            ResizeForKind(i);
        SetLabelText(i,
                     static_cast<std::size_t>(i) < labels.size() ? labels[static_cast<std::size_t>(i)] : "");
    }
    for (int i = 0; i < count;) {
        const uint8_t kind = kinds_[i];
        const double given[3] = {values != nullptr ? values[i] : 0.0,
                                 values != nullptr && i + 1 < count ? values[i + 1] : 0.0,
                                 values != nullptr && i + 2 < count ? values[i + 2] : 0.0};
        // Three fields in a row are needed: kinds 5, 6, 7, 11 give one point in fields 0 to 2 and
        // a length in field 3. A coordinate outside a full run is stored as a plain length and
        // does not follow the work plane.
        const bool run = (kind == EDITBAR_POINT_X || kind == EDITBAR_VECTOR_X) && i + 2 < count &&
                         kinds_[i + 1] == kind + 1 && kinds_[i + 2] == kind + 2;
        if (run) {
            StoreRun(i, kind == EDITBAR_VECTOR_X, given);
            i += 3;
            continue;
        }
        values_[i] = LengthKind(kind) ? UNIT_ToDisplay(given[0], UNIT_DOCUMENT) : given[0];
        ++i;
    }
    for (int i = 0; i < count; ++i) {
        if (kinds_[i] == EDITBAR_TEXT) {
            // The starting texts follow the labels in the same list: with 3 fields, the text of
            // field 1 is labels[4]. If the list is too short, the box starts empty.
            const auto at = static_cast<std::size_t>(count + i);
            SetFieldText(static_cast<int16_t>(i), at < labels.size() ? labels[at].c_str() : "");
        } else {
            SetFieldValue(static_cast<int16_t>(i), values_[i]);
        }
    }
    // shown_ still describes the last layout. New fields and new label widths take their places
    // when Setup or Layout runs PlaceFields, so SetValues alone does not finish a change of
    // fields.
    for (int i = scroll_; i < count; ++i)
        if (shown_[i])
            win_ShowChild(editWindow_[i], true);
    RepaintActiveLabel();
}

// ---- layout ----

int16_t EditBar::FieldX(int index, int16_t margin) const {
    // Adds up the fields from the first one in view, with 10 pixels between them. For an index
    // before scroll_ the loop does not run and the result is no real place; Fits refuses such
    // fields before it uses this.
    int x = left_ + margin;
    for (int j = scroll_; j < index; ++j)
        x += labelWidth_[j] + editWidth_[j] + 10;
    return static_cast<int16_t>(x + labelWidth_[index] + 1);
}

bool EditBar::Fits(int index, int16_t margin) const {
    if (index < scroll_ || index >= count_)
        return false;
    const int x = FieldX(index, margin);
    // The strip's last height_ pixels are kept free for the right scroll button. With width_ 978
    // and height_ 22, a box has to end before 956.
    return x > 0 && x + editWidth_[index] < width_ - height_;
}

bool EditBar::ButtonsInUse() const {
    // The test uses margin 0, since the margin exists only once the buttons are in use. If the
    // last field fits without the margin, no buttons appear and no margin is taken, so the answer
    // cannot contradict itself.
    return active_ != 0 && count_ > 0 && (scroll_ > 0 || !Fits(count_ - 1, 0));
}

void EditBar::PlaceFields() {
    const bool buttons = ButtonsInUse();
    const int16_t margin = buttons ? kButtonMargin : 0;
    for (int i = 0; i < EDITBAR_FIELDS; ++i) {
        shown_[i] = Fits(i, margin) ? 1 : 0;
        const int16_t x = FieldX(i, margin);
        // Hiding alone would not be enough: TakeChar shows the box it types into without asking
        // shown_. Moved 4000 pixels to the right, such a box stays out of the row.
        const int shift = shown_[i] ? 0 : kOutOfSight;
        win_MoveChild(labelWindow_[i], x - labelWidth_[i] - 1 + shift, top_ + 7);
        win_MoveChild(editWindow_[i], x + shift, top_ + 2);
        win_EnableChild(labelWindow_[i], shown_[i] != 0);
        win_EnableChild(editWindow_[i], shown_[i] != 0);
        win_ShowChild(labelWindow_[i], shown_[i] != 0);
        win_ShowChild(editWindow_[i], shown_[i] != 0);
    }
    win_ShowChild(leftButton_, buttons);
    win_ShowChild(rightButton_, buttons);
    win_EnableChild(leftButton_, buttons && scroll_ > 0);
    // There is something to scroll to on the right as long as the last field is out of sight.
    win_EnableChild(rightButton_, buttons && count_ > 0 && !shown_[count_ - 1]);
}

void EditBar::HideAll() {
    for (int i = 0; i < EDITBAR_FIELDS; ++i) {
        shown_[i] = 0;
        for (HWND control : {labelWindow_[i], editWindow_[i]}) {
            win_EnableChild(control, false);
            win_ShowChild(control, false);
        }
    }
    for (HWND button : {leftButton_, rightButton_}) {
        win_EnableChild(button, false);
        win_ShowChild(button, false);
    }
}

void EditBar::Setup(EditBarCallback callback, bool autoApply) {
    if (callback) {
        // ButtonsInUse answers false for an inactive bar, so active_ is set before PlaceFields, as
        // is scroll_. The fields are those of the last SetValues, which has to come before this
        // call.
        active_ = 1;
        callback_ = std::move(callback);
        scroll_ = 0;
        PlaceFields();
        autoApply_ = autoApply;
        Draw(true);
        return;
    }
    // Clearing sets count_ to 0, so fields defined before this call are gone and a new tool has to
    // call SetValues again. The kinds and the release mode are left as they are.
    active_ = 0;
    callback_ = nullptr;
    count_ = 0;
    scroll_ = 0;
    activeField_ = 0;
    entity_ = nullptr;
    std::fill(std::begin(values_), std::end(values_), 0.0);
    std::fill(std::begin(focus_), std::end(focus_), 0);
    for (int i = 0; i < EDITBAR_FIELDS; ++i)
        SetLabelText(i, "");
    HideAll();
}

void EditBar::SetupLocked(EditBarCallback callback, const std::vector<int>& lockedFields, bool autoApply) {
    // The boxes are locked after Setup, because its PlaceFields enables every box in sight.
    // Indices outside the fields in use are skipped.
    Setup(std::move(callback), autoApply);
    for (int index : lockedFields)
        if (index >= 0 && index < count_)
            win_EnableChild(editWindow_[index], false);
}

void EditBar::Layout() {
    if (active_ != 0)
        PlaceFields();
    Draw(true);
}

void EditBar::Scroll(bool towardsStart) {
    if (towardsStart) {
        if (scroll_ == 0) {
            win_EnableChild(leftButton_, false);
            return;
        }
        --scroll_;
    } else {
        // Scrolling goes one field at a time and ends when the last field is in sight or is the
        // first in the row. The second condition stops it even if that field is too wide to fit.
        if (count_ == 0 || scroll_ >= count_ - 1 || shown_[count_ - 1]) {
            win_EnableChild(rightButton_, false);
            return;
        }
        ++scroll_;
    }
    PlaceFields();
    Draw(true);
}

// ---- the attached entity ----

void EditBar::SetEntity(EntData* entity) {
    entity_ = entity;
    if (entity != nullptr)
        selection_Port().Select(entity, true, 125, true);
}

void EditBar::ReleaseEntity(bool show) {
    SelectionPort& s = selection_Port();
    if (show) {
        if (entity_ != nullptr)
            s.Select(entity_, true, 125, true);
        return;
    }
    // In any other release mode the entity stays attached and selected, so a tool can commit
    // several times to the same one. In mode 1 the whole selection is cleared, not just this
    // entity.
    if (releaseMode_ != 1)
        return;
    s.DeselectAll(false);
    s.BeginEndUpdate(2);
    entity_ = nullptr;
}

EntData* EditBar::GetEntity(bool checkVisible) const {
    if (entity_ == nullptr || (checkVisible && !entity_->IsVisible()))
        return nullptr;
    return entity_;
}

// ---- typing focus ----

void EditBar::RepaintActiveLabel() {
    // Goes over the labels in sight and not just the active one, because the label that loses the
    // highlight has to change too. Callers update focus_ and activeField_ first, since
    // IsLabelHighlighted reads them.
    for (int i = 0; i < EDITBAR_FIELDS; ++i)
        if (shown_[i])
            win_FocusChild(labelWindow_[i], true);
}

void EditBar::FocusField(int index) {
    // At most one entry of focus_ is set, so the old ones are cleared first. The index is not
    // checked here; callers pass a valid field.
    std::fill(std::begin(focus_), std::end(focus_), 0);
    focus_[index] = 1;
    // A field scrolled out of sight still becomes the bar's focused field, but its window does not
    // get the keyboard.
    if (shown_[index])
        win_FocusChild(editWindow_[index], true);
    RepaintActiveLabel();
}

int16_t EditBar::SetActiveField(int16_t index) {
    if (!win_IsValidWindow(hostWindow_))
        return -1;
    const int16_t previous = activeField_;
    std::fill(std::begin(focus_), std::end(focus_), 0);
    // An index outside 0..9, -1 included, just ends the typing focus and leaves the active field
    // alone. The focus has to be cleared in any case, as no label is highlighted while a box has
    // it.
    if (index >= 0 && index < EDITBAR_FIELDS)
        activeField_ = index;
    RepaintActiveLabel();
    return previous;
}

void EditBar::NextField() {
    if (count_ == 0)
        return;
    int current = -1;
    for (int i = 0; i < count_; ++i)
        if (focus_[i])
            current = i;
    // The active field may date from a tool with more fields; if it is beyond the present count,
    // the first field is used.
    int next = activeField_ < count_ ? activeField_ : 0;
    if (current != -1) {
        const bool backwards = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        // Adding count_ before the remainder keeps the number from going negative: with 3 fields,
        // back from field 0 is (0 + 3 - 1) % 3 = 2, and forward from field 2 is 3 % 3 = 0. The top
        // bit of GetKeyState means the key is down.
        next = backwards ? (current + count_ - 1) % count_ : (current + 1) % count_;
    }
    FocusField(next);
}

bool EditBar::TakeChar(uint8_t character) {
    const bool taken =
        character == '+' || character == '-' || character == '.' || (character >= '0' && character <= '9');
    if (!taken)
        return false;
    // The character counts as taken even when there is no field for it, so the answer depends on
    // the character alone.
    if (active_ == 0 || count_ == 0)
        return true;
    // Without a typing focus the active field gets the character; if a box already has it, the
    // character goes to the one after.
    NextField();
    for (int i = 0; i < count_; ++i) {
        if (focus_[i]) {
            const char text[2] = {static_cast<char>(character), 0};
            // The character replaces the whole old text. The write does not go through SetOwnText,
            // because this is the user's input, and NoteEdited below records it as an edit.
            win_SetChildText(editWindow_[i], text);
            win_ShowChild(editWindow_[i], true);
            NoteEdited(editWindow_[i]);
        }
    }
    return true;
}

void EditBar::OnEditFocus(HWND editWindow) {
    const int index = FieldOf(editWindow, false);
    if (index < 0)
        return;
    // Keeps focus_ in step when a box gets the keyboard by other means than FocusField, such as a
    // click. The active field does not change.
    std::fill(std::begin(focus_), std::end(focus_), 0);
    focus_[index] = 1;
    RepaintActiveLabel();
}

void EditBar::NoteEdited(HWND editWindow) {
    const int index = FieldOf(editWindow, false);
    // Changes the bar writes itself are left out here, so neither changedField_ nor the automatic
    // apply reacts to them.
    if (index < 0 || settingText_)
        return;
    changedField_ = static_cast<int16_t>(index);
    gEdited = true;
}

void EditBar::OnLabelClicked(HWND labelWindow) {
    const int index = FieldOf(labelWindow, true);
    if (index >= 0 && shown_[index])
        FocusField(index);
}

bool EditBar::IsLabelHighlighted(HWND labelWindow) {
    const int index = FieldOf(labelWindow, true);
    if (index < 0 || index != activeField_ || !shown_[index])
        return false;
    // The highlight marks where typing would begin, so it goes off as soon as a box has the focus.
    for (int16_t f : focus_)
        if (f)
            return false;
    return true;
}

// ---- commit ----

void EditBar::CommitField() {
    if (!gEdited || !autoApply_)
        return;
    Commit(1);
    // Commit returns early while the bar is inactive and then leaves the flag set, so it is
    // cleared here as well.
    gEdited = false;
    Draw(true);
}

void EditBar::Commit(int16_t live) {
    if (active_ == 0)
        return;
    EditBarTexts texts;
    bool failed = false;
    // The loop ends at the first field whose kind is not valid without counting that as a failure:
    // the callback still runs, with empty texts from that field on.
    for (int i = 0; i < count_ && ValidField(i) && !failed;) {
        const uint8_t kind = kinds_[i];
        if (kind == EDITBAR_POINT_X || kind == EDITBAR_VECTOR_X) {
            // A point or direction that is not complete cannot be converted as a whole, so the
            // commit fails and the callback is not called.
            if (i + 2 >= count_ || kinds_[i + 1] != kind + 1 || kinds_[i + 2] != kind + 2) {
                failed = true;
                break;
            }
            const double z = GetFieldValue(static_cast<int16_t>(i + 2));
            const double y = GetFieldValue(static_cast<int16_t>(i + 1));
            const double x = GetFieldValue(static_cast<int16_t>(i));
            // The three values are already in inches. They are converted together because in a
            // tilted plane one changed coordinate can move all three world coordinates, so all
            // three texts are written anew.
            Pt3D p(x, y, z);
            if (coordMode_ == EDITBAR_PLANE && ActivePlane != nullptr)
                p = kind == EDITBAR_VECTOR_X ? ActivePlane->LocalVectorToWorld(p)
                                             : ActivePlane->LocalToWorld(p);
            texts[static_cast<std::size_t>(i)] = Format(p.x, kind, true, true);
            texts[static_cast<std::size_t>(i + 1)] = Format(p.y, kind, true, true);
            texts[static_cast<std::size_t>(i + 2)] = Format(p.z, kind, true, true);
            i += 3;
            continue;
        }
        if (!GetFieldText(static_cast<int16_t>(i), &texts[static_cast<std::size_t>(i)])) {
            // A value typed as words or out of range: the bar beeps and the
            // field shows its old value again; the tool is not called.
            failed = true;
            // During an automatic apply the box keeps what was typed, so that a half-finished
            // entry is not overwritten under the user's hands.
            if (live == 0) {
                beep_Port().win_Beep();
                SetFieldValue(static_cast<int16_t>(i), values_[i]);
            }
            break;
        }
        ++i;
    }
    // Cleared before the callback, which can set it through KeepEntity, and tested after it. A
    // request from an earlier commit therefore has no effect on this one.
    keepEntity_ = false;
    if (!failed && callback_) {
        // The callback may set the bar up anew: it runs on a copy.
        const EditBarCallback callback = callback_;
        // The texts are a local copy, but kinds_ is the bar's own array: a callback that calls
        // SetValues sees its kinds change.
        callback(texts, kinds_, changedField_, live);
    }
    std::fill(std::begin(focus_), std::end(focus_), 0);
    RepaintActiveLabel();
    // Refused values (the bar's or the tool's) leave the entity attached.
    if (live == 0 && !failed && !keepEntity_)
        ReleaseEntity(false);
    keepEntity_ = false;
    // Cleared after a failed commit too, so CommitField does not try the same text again until
    // another edit is noted.
    gEdited = false;
    editobject_Port().Refresh(0);
}

// ---- the program-wide bar and its wrappers ----

void editbar_Create(int16_t hostWindow) {
    // The old bar goes first: its destructor takes it out of the window layer and destroys its
    // controls before new ones with the same ids are made.
    editbar_Delete();
    gBar = std::make_unique<EditBar>(hostWindow);
    win_SetEditBar(gBar.get());
}

void editbar_Delete() {
    gBar.reset();
    // The flag belongs to the program and not to the bar, so an edit noted in the old bar would
    // otherwise carry over to the next one.
    gEdited = false;
}

EditBar* editbar_Get() {
    return gBar.get();
}

void EditBar_SetValues(int count, const std::vector<std::string>& labels, const double* values,
                       const uint8_t* kinds) {
    if (gBar)
        gBar->SetValues(count, labels, values, kinds);
}
void EditBar_Setup(EditBarCallback callback, bool autoApply) {
    if (gBar)
        gBar->Setup(std::move(callback), autoApply);
}
void EditBar_SetupLocked(EditBarCallback callback, const std::vector<int>& lockedFields, bool autoApply) {
    if (gBar)
        gBar->SetupLocked(std::move(callback), lockedFields, autoApply);
}
void EditBar_Layout() {
    if (gBar)
        gBar->Layout();
}
void EditBar_SetEntity(EntData* entity) {
    if (gBar)
        gBar->SetEntity(entity);
}
void EditBar_AttachSelected(EntData* entity) {
    if (gBar)
        gBar->AttachSelected(entity);
}
void EditBar_ReleaseEntity(bool show) {
    if (gBar)
        gBar->ReleaseEntity(show);
}
void EditBar_KeepEntity() {
    if (gBar)
        gBar->KeepEntity();
}
void EditBar_SetMode(int16_t mode) {
    if (gBar)
        gBar->SetMode(mode);
}
EntData* EditBar_GetEntity(bool checkVisible) {
    return gBar ? gBar->GetEntity(checkVisible) : nullptr;
}
int16_t EditBar_SetActiveField(int16_t index) {
    // Without a bar the answer is 0, which is also a valid field index; -1 comes from the bar
    // itself when its strip is gone.
    return gBar ? gBar->SetActiveField(index) : 0;
}
bool EditBar_SetFieldKind(int16_t index, uint8_t kind) {
    return gBar && gBar->SetFieldKind(index, kind);
}
bool EditBar_GetFieldKind(int16_t index, uint8_t* kind) {
    // Set here as well as in the bar, so that the caller gets 0 and not an unset value when there
    // is no bar.
    if (kind != nullptr)
        *kind = 0;
    return gBar && gBar->GetFieldKind(index, kind);
}
double EditBar_GetFieldValue(int16_t index) {
    return gBar ? gBar->GetFieldValue(index) : 0.0;
}
bool EditBar_GetFieldText(int16_t index, std::string* out) {
    return gBar && gBar->GetFieldText(index, out);
}
void EditBar_SetFieldValue(int16_t index, double value) {
    if (gBar)
        gBar->SetFieldValue(index, value);
}
void EditBar_SetFieldText(int16_t index, const char* text) {
    if (gBar)
        gBar->SetFieldText(index, text);
}
void EditBar_CommitField() {
    if (gBar)
        gBar->CommitField();
}
bool EditBar_TakeChar(uint8_t character) {
    return gBar && gBar->TakeChar(character);
}
uint8_t EditBar_SetCoordMode(int16_t mode, bool redraw) {
    return gBar ? gBar->SetCoordMode(mode, redraw) : 0;
}
bool EditBar_OnClick(int16_t x, int16_t y) {
    return gBar && gBar->OnClick(x, y);
}
void EditBar_Draw(bool full) {
    if (gBar)
        gBar->Draw(full);
}
