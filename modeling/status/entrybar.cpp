// The data-entry bar's fields: definition, values and geometry (see
// entrybar.h). Drawing is in entrybar_draw.cpp, clicks and keys in
// entrybar_input.cpp.
#include "modeling/status/entrybar.h"

#include <charconv>
#include <cstring>

#include "modeling/appstate/appsettings.h"
#include "modeling/display/window/window_table.h"
#include "modeling/status/status_line.h"
#include "modeling/ui/templates/templates.h"

namespace {

// The picture button's size, and how far one overlaps the picture button before it.
constexpr int16_t kPictureWidth = 35;
constexpr int16_t kPictureHeight = 39;
constexpr int16_t kPictureOverlap = 5;
constexpr int16_t kFirstFieldInset = 5;

// Decides which kinds take up room. SetField lays out just these, and IsPlaced lets just these be
// drawn, clicked or given a tooltip.
bool HasGeometry(uint8_t kind) {
    return kind == ENTRYBAR_TEXT || kind == ENTRYBAR_CHECK || kind == ENTRYBAR_NUMBER ||
           kind == ENTRYBAR_CHOICE || kind == ENTRYBAR_DISPLAY || kind == ENTRYBAR_PICTURE;
}

}  // namespace

// The limit arrays start as zeros, which would make 0 the single value a number field accepts, so
// they are filled with the default range here.
DataEntryBar::DataEntryBar() {
    fieldLow.fill(ENTRYBAR_LOW);
    fieldHigh.fill(ENTRYBAR_HIGH);
}

// Both tests are needed: Reset, RemoveLastField and Close clear the use flag but leave the old
// kind behind, so the kind alone would bring back a removed field.
bool DataEntryBar::IsPlaced(int index) const {
    if (index < 0 || index >= ENTRYBAR_FIELDS)
        return false;
    const auto i = static_cast<std::size_t>(index);
    return fieldInUse[i] != 0 && HasGeometry(fieldKind[i]);
}

// Nothing is drawn here; the old picture stays on screen until Draw or Close. What remains in the
// kinds and rectangles does no harm to the layout, since IsPlaced looks at the use flag first.
void DataEntryBar::Reset() {
    fieldValue.fill(0.0);
    fieldInUse.fill(0);
    fieldGroup.fill(0);
    for (std::string& text : fieldText)
        text.clear();
    fieldLow.fill(ENTRYBAR_LOW);
    fieldHigh.fill(ENTRYBAR_HIGH);
    fieldCount = 0;
    clickedField = 0;
    statusTextLeft = 5;
    focusField = ENTRYBAR_NO_FOCUS;
}

// Position comes from the lower fields' rectangles as they are at this moment. Defining a lower
// field again with a longer label does not move the fields to its right, so define in index order.
void DataEntryBar::SetField(uint8_t kind, uint8_t index, uint8_t endsTool, double value, uint8_t group,
                            const char* label, const char* help) {
    if (index >= ENTRYBAR_FIELDS)
        return;
    const auto i = static_cast<std::size_t>(index);
    helpText[i] = help != nullptr ? help : "";
    fieldEndsTool[i] = endsTool;
    fieldInUse[i] = 1;
    // A kind without a place keeps its help text, flag and use mark, but gets no rectangle and is
    // not counted in fieldCount.
    if (!HasGeometry(kind)) {
        fieldKind[i] = kind;
        return;
    }
    // Right of the closest lower field that has a place on the bar.
    int previous = index - 1;
    while (previous >= 0 && !IsPlaced(previous))
        --previous;
    int16_t x = previous >= 0 ? fieldRect[static_cast<std::size_t>(previous)].right
                              : static_cast<int16_t>(barRect.left + kFirstFieldInset);
    const int16_t top = static_cast<int16_t>(barRect.top + 2);
    fieldLabel[i] = label != nullptr ? label : "";
    const auto L = static_cast<int16_t>(fieldLabel[i].size());
    EntryRect r;
    r.top = top;
    r.bottom = static_cast<int16_t>(barRect.bottom - 1);
    // Widths grow with the label's length in characters, not its measured width. A number field
    // labelled "Len:" is 7 * 4 + 51 = 79 wide, so from x 5 it ends at 84; a text field with that
    // label is 84 wide.
    switch (kind) {
        case ENTRYBAR_TEXT:
        case ENTRYBAR_DISPLAY:
            r.right = static_cast<int16_t>(x + 6 * L + 60);
            break;
        case ENTRYBAR_CHECK:
            r.right = static_cast<int16_t>(x + 7 * L + 17);
            break;
        case ENTRYBAR_NUMBER:
            r.right = static_cast<int16_t>(x + 7 * L + 51);
            break;
        case ENTRYBAR_CHOICE:
            // Measuring may select the status window's port and then activate the current drawing
            // window, so defining a choice field can change the active window.
            r.right = static_cast<int16_t>(x + entrybar_ChoiceWidth(group));
            break;
        default:  // ENTRYBAR_PICTURE
            // Overlap applies when the index just below is itself a picture. Two in a row from x 5
            // take 5 to 40 and 35 to 70; after another kind the button starts at that field's
            // right edge.
            if (previous == index - 1 && previous >= 0 &&
                fieldKind[static_cast<std::size_t>(previous)] == ENTRYBAR_PICTURE)
                x = static_cast<int16_t>(x - kPictureOverlap);
            r.right = static_cast<int16_t>(x + kPictureWidth);
            r.bottom = static_cast<int16_t>(top + kPictureHeight);
            break;
    }
    r.left = x;
    fieldRect[i] = r;
    fieldValue[i] = value;
    fieldKind[i] = kind;
    fieldGroup[i] = group;
    // Drawing and clicking take the list number from fieldMenu, which Reset leaves alone, while
    // fieldGroup is zeroed.
    if (kind == ENTRYBAR_CHOICE)
        fieldMenu[i] = group;
    ++fieldCount;
}

void DataEntryBar::SetFieldLimits(uint8_t index, double low, double high) {
    if (index >= ENTRYBAR_FIELDS)
        return;
    fieldLow[index] = low;
    fieldHigh[index] = high;
}

// The lowered count serves as the index of the field to remove, which relies on placed fields
// having been defined once each from 0 without gaps.
void DataEntryBar::RemoveLastField() {
    if (fieldCount == 0)
        return;
    --fieldCount;
    fieldInUse[fieldCount] = 0;
    Draw();
}

// For kinds other than text and display, *text is left untouched, as are both outputs when the
// index is too high.
void DataEntryBar::GetField(uint8_t index, double* value, std::string* text) const {
    if (index >= ENTRYBAR_FIELDS)
        return;
    if (value != nullptr)
        *value = fieldValue[index];
    if (text != nullptr && (fieldKind[index] == ENTRYBAR_TEXT || fieldKind[index] == ENTRYBAR_DISPLAY))
        *text = fieldText[index];
}

// The value is stored without a look at fieldLow and fieldHigh; those are checked when the user
// types a number in EditField.
void DataEntryBar::SetFieldValue(uint8_t index, double value, const char* text) {
    if (index >= ENTRYBAR_FIELDS)
        return;
    if (fieldKind[index] == ENTRYBAR_TEXT || fieldKind[index] == ENTRYBAR_DISPLAY)
        fieldText[index] = text != nullptr ? text : "";
    fieldValue[index] = value;
    Draw();
}

void ui_ShowRangeAlert(uint8_t index, double value) {
    if (gDataEntryBar == nullptr || index >= ENTRYBAR_FIELDS)
        return;
    dlg_ValueOutOfRange(gDataEntryBar->fieldLow[index], gDataEntryBar->fieldHigh[index], value, 0.0);
}

bool entrybar_ReadNumber(const std::string& text, double* value) {
    const char* p = text.c_str();
    const char* end = p + text.size();
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    // from_chars reads no leading '+'.
    if (p < end && *p == '+')
        ++p;
    double v = 0.0;
    // An empty entry or a number too large for a double gives an error and so false. "1e3" reads
    // as 1000, and "2.5 " passes the blank check below while "2.5mm" fails it; on failure *value
    // is not written.
    const auto [rest, error] = std::from_chars(p, end, v, std::chars_format::general);
    if (error != std::errc())
        return false;
    for (const char* q = rest; q < end; ++q)
        if (*q != ' ' && *q != '\t' && *q != '\r' && *q != '\n')
            return false;
    if (value != nullptr)
        *value = v;
    return true;
}
