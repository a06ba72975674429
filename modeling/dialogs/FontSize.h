// The "Set Text Size" dialog (kelFontSizeDlgC): a height typed as a number,
// optionally followed by a unit word, with a list of eight units; choosing
// another unit converts the shown number so that the height stays the same
// (an unedited number is converted from the height itself, so that switching
// back and forth does not drift). The unit confirmed last is remembered in
// the dialog settings ("CurPenWeight" of section "DefaultPenWeight").
//
// A size travels as one signed number: a value of 0 or more is a height in
// points, a negative value is minus a height in inches (a model length). A
// typed number of 0 or less is refused with a message, the dialog left open.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/ui/dialog/dialog.h"

// Control ids.
inline constexpr int32_t FONTSIZE_FIELD = 101;
inline constexpr int32_t FONTSIZE_UNITS = 104;

// The unit code of the document's own unit, and the number of list rows.
inline constexpr int16_t FONTSIZE_MODEL_UNIT = -1;
inline constexpr int FONTSIZE_ROWS = 8;

// A row of the unit words.
struct TextSizeUnit {
    int16_t code;
    const char* longName;
    const char* shortName;
    const char* symbol;
};
// The unit words, in search order, ending with a row of code 0.
extern const TextSizeUnit TextSizeUnits[];

// The unit code of list row `row` (0 outside the rows), and the row of a
// code (-1 for none: the model unit has no row).
int16_t fontsize_RowUnit(int32_t row);
int32_t fontsize_UnitRow(int16_t code);
// The unit a word names: first a short name equal to it, else the first long
// name it begins; letter case aside. False for no unit.
bool fontsize_FindUnit(const std::string& word, int16_t* code);
// A typed text read: the number (decimal comma taken when the document uses
// one) and the unit word after it. False when no number leads the text.
bool fontsize_Scan(const char* text, double* number, std::string* word);

class kelFontSizeDlgC : public kelDialog {
  public:
    // *size is read on construction and written on OK; the units text must
    // be given (the plural name of the document's unit).
    kelFontSizeDlgC(double* size, const char* unitsText, int32_t helpValue, uint32_t flags);
    ~kelFontSizeDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

    int16_t ShownUnit() const { return shownUnit_; }
    double Height() const { return height_; }

  private:
    void Open(kelEvent* event);
    void Typed();
    void ChooseUnit();
    bool Ok();
    void Show(double number, int16_t unit);
    int32_t SelectedRow() const;

    double* size_ = nullptr;
    int32_t chosenIndex_ = 0;
    int32_t selectionIndex_ = 0;
    int16_t shownUnit_ = 10;
    int16_t selectedUnit_ = 10;
    std::string lastShown_;
    double height_ = 0.0;
    double typed_ = 0.0;
    bool listening_ = true;
};

// Asks for a text size in the signed form: 1 after OK (the size written),
// else 0. A non-empty title replaces the window's.
int16_t prompt_TextSizeStr(double* size, const char* unitsText, const char* title);
// The same for a float size; 0 at once for a null size.
int16_t prompt_TextSize(float* size, const char* unitsText, const char* title);
