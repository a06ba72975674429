// DataEntryBar: the row of up to ten option fields at the left end of the
// status window through which a running tool offers its options.
//
// Fields are picture buttons that choose a mode, check boxes (those of one
// group exclude each other), choice fields bound to a popup option list, typed
// text and number fields and text displays. A tool resets the bar, defines its
// fields in index order, draws it and runs its input loop. A click on a field
// changes the field's value; when the field's ends-the-tool flag is set the
// change also sets the leave-current-tool flag to 2, which ends the tool's wait
// for input, and the tool then reads the clicked-field index and the values
// (input_CheckCancel, status_progress.h, tells it which case it is). Each
// field may carry a help text shown as a tooltip.
//
// The one bar object (gDataEntryBar, status_line.h) also keeps the status
// line's state (the remembered prompt, where the line starts, the baseline)
// and the coordinate readout's boxes.
//
// Typed entries (text and number fields) read their keys through the central
// event getter, so journals record and replay them like every other input.
// Texts are kept whole; they are cut only where a field shows them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

inline constexpr int ENTRYBAR_FIELDS = 10;
inline constexpr uint8_t ENTRYBAR_NO_FOCUS = 255;
// The default range of a number field.
inline constexpr double ENTRYBAR_LOW = -100000.0;
inline constexpr double ENTRYBAR_HIGH = 100000.0;
// The most characters a typed entry takes.
inline constexpr std::size_t ENTRYBAR_ENTRY_CHARS = 10;

// Field kinds.
inline constexpr uint8_t ENTRYBAR_TEXT = 1;
inline constexpr uint8_t ENTRYBAR_CHECK = 2;
inline constexpr uint8_t ENTRYBAR_NUMBER = 3;
inline constexpr uint8_t ENTRYBAR_CHOICE = 6;
inline constexpr uint8_t ENTRYBAR_DISPLAY = 7;
inline constexpr uint8_t ENTRYBAR_PICTURE = 8;

// A rectangle of the status window (the edit-bar window for the readout's boxes).
struct EntryRect {
    int16_t left = 0;
    int16_t right = 0;
    int16_t top = 0;
    int16_t bottom = 0;
};

// The width a choice field of option list `list` takes on the bar: 111
// pixels, or more when the longest of its items needs more room to show whole
// in the bar's font (measured in the status window; 111 without one).
int16_t entrybar_ChoiceWidth(uint8_t list);

class DataEntryBar {
  public:
    // Every field unused and empty, the limits -100000 and 100000, no clicked
    // field (0), no focus (255), the status line starting at x 5.
    DataEntryBar();

    // ---- defining the fields ----
    // Every field's value, use, group, text and limits back to the start;
    // nothing clicked, no focus, the status line at x 5. Kinds, labels,
    // rectangles, flags, lists and help texts stay until defined again.
    void Reset();
    void ClearFocus() { focusField = ENTRYBAR_NO_FOCUS; }
    // Defines field index (0..9; a higher index is refused): kind, ends-the-
    // tool flag, value (a picture button's picture id, a choice field's item),
    // group (a choice field's option list number), label and help text. It is
    // laid out right of the closest lower field that has a place on the bar.
    void SetField(uint8_t kind, uint8_t index, uint8_t endsTool, double value, uint8_t group,
                  const char* label, const char* help);
    void SetFieldLimits(uint8_t index, double low, double high);
    // Takes the last defined field out of use and draws the bar.
    void RemoveLastField();
    // The value, and for text fields and displays the text (when text is given).
    void GetField(uint8_t index, double* value, std::string* text) const;
    // Sets the value (and the text of a text field or display; null empties
    // it) and draws the bar.
    void SetFieldValue(uint8_t index, double value, const char* text);

    // ---- drawing ----
    // Draws the bar; the status line is erased, so callers show the prompt
    // again (ui_ShowStatus kind 5) when they need it.
    void Draw();
    // Erases the bar and takes every field out of use.
    void Close();

    // ---- input ----
    // A mouse press at (x, y) of a table window: 0 when it is not the status
    // window's or lies below the bar; otherwise acts on the field hit, draws
    // the bar and the prompt, waits until every button is up and answers 1.
    int16_t HandleClick(int16_t window, int16_t x, int16_t y);
    // The action of field index at a click point (key 0) or started by a typed key. 1.
    int16_t EditField(int16_t x, int16_t y, uint8_t key, uint8_t index);
    // Tab: the typing focus to the next typed field (none after the last); 0
    // when the bar has no typed field.
    int16_t NextFocus();
    // A typed '0'..'9' or '.' starts the entry of the focused field; 1 when taken.
    int16_t TypeKey(uint8_t key);
    // The pointer at a screen point over the status window: the tooltip of the
    // field under it, refreshed once the pointer moved more than 2 pixels.
    void OnMouseMove(int16_t x, int16_t y);
    // Clicks the first field whose label starts (after blanks) with the key; 1 when one did.
    int16_t ClickByLabelKey(char key);

    // Whether index names a field that is in use and has a place on the bar.
    bool IsPlaced(int index) const;

    // ---- members ----
    std::array<std::string, ENTRYBAR_FIELDS> helpText;
    EntryRect barRect;
    std::string statusText;  // the remembered prompt
    int16_t statusTextLeft = 5;
    std::array<uint8_t, ENTRYBAR_FIELDS> fieldMenu{};
    uint8_t fieldCount = 0;
    uint8_t clickedField = 0;
    uint8_t focusField = ENTRYBAR_NO_FOCUS;
    std::array<EntryRect, ENTRYBAR_FIELDS> fieldRect{};
    std::array<std::string, ENTRYBAR_FIELDS> fieldLabel;
    std::array<std::string, ENTRYBAR_FIELDS> fieldText;
    std::array<double, ENTRYBAR_FIELDS> fieldValue{};
    std::array<double, ENTRYBAR_FIELDS> fieldLow{};
    std::array<double, ENTRYBAR_FIELDS> fieldHigh{};
    std::array<uint8_t, ENTRYBAR_FIELDS> fieldKind{};
    std::array<uint8_t, ENTRYBAR_FIELDS> fieldGroup{};
    std::array<uint8_t, ENTRYBAR_FIELDS> fieldEndsTool{};
    std::array<uint8_t, ENTRYBAR_FIELDS> fieldInUse{};
    int16_t baseline = 0;
    EntryRect xBox;
    EntryRect yBox;
    EntryRect zBox;

  private:
    void DrawField(int index, bool first);
};

// The value-out-of-range alert with the field's limits; nothing without a bar.
void ui_ShowRangeAlert(uint8_t index, double value);
// The number a typed entry holds: leading blanks, a number in the C locale,
// then nothing but blanks and line ends; false when it holds none.
bool entrybar_ReadNumber(const std::string& text, double* value);
