// The printed list of the current keyboard shortcut set: every row, or only
// the rows that hold a key, in row order, in as many columns as fit across a
// page; a keyed line reads as the command's name, dots up to the key column
// and the key in bold.
//
// The list reads the set through ShortcutCatalogue, which the keyboard
// shortcut sets install; without one there is nothing to print.
#pragma once

#include <cstdint>
#include <string>

// What the list reads of the current shortcut set.
class ShortcutCatalogue {
  public:
    virtual ~ShortcutCatalogue() = default;
    // The set's name.
    virtual std::string SetName() const = 0;
    // The rows in use, in row order.
    virtual int16_t RowCount() const = 0;
    // A row's display name and its key text ("F5", "r"; empty without a key).
    virtual std::string DisplayName(int16_t row) const = 0;
    virtual std::string KeyText(int16_t row) const = 0;
};

// The installed catalogue (null: none). The caller keeps ownership.
ShortcutCatalogue* key_PrintCatalogue();
void key_SetPrintCatalogue(ShortcutCatalogue* catalogue);

// Prints the list (all rows, or only keyed ones); the job's status: false
// without a catalogue or a print job, or when a page could not be started.
bool KEY_PrintList(bool allRows);
// The rows that will be printed, and the index and length of the first
// longest display name among them (-1 and -1 when there is none).
void KEY_CountPrintRows(bool allRows, int16_t* count, int16_t* longestIndex, int16_t* longestLength);
// Erases, in the port's background colour, the box behind a text drawn with
// its baseline at (x, y) in a font of that size at the print scale.
void KEY_EraseBehindText(int16_t x, int16_t y, int16_t fontSize, const char* text);

// The page layout of the list on a printable area: line height L and column
// width W (in printer pixels), columns C, lines per column R and pages P.
struct KeyPrintLayout {
    int32_t lineHeight = 1;
    int32_t columnWidth = 1;
    int32_t columns = 1;
    int32_t linesPerColumn = 1;
    int32_t pages = 1;
    int32_t columnSpacing = 1;
};
// From the rows printed and the measures at screen resolution: a list
// without rows still has one page.
KeyPrintLayout KEY_LayoutList(int32_t count, int32_t width, int32_t height, int32_t lineHeight,
                              int32_t keyWidth, int32_t nameWidth, float printScale);
