// The "Text Size" dialog (kelTextSizeDlgC): one field for the size of a text
// and a choice of what the number means, points or a length in the
// document's unit; and prompt_TextSizeStr, which asks for a text size through
// it.
//
// Sizes travel as one signed number: a positive value is a point size, a
// negative one a height in inches, negated.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/ui/dialog/dialog.h"

// Control ids.
inline constexpr int32_t TEXTSIZE_GROUP = 101;
inline constexpr int32_t TEXTSIZE_FIELD = 102;
inline constexpr int32_t TEXTSIZE_POINTS = 103;
inline constexpr int32_t TEXTSIZE_LENGTH = 104;
inline constexpr int32_t TEXTSIZE_MESSAGE = 105;

// The largest sizes the dialog accepts.
inline constexpr double TEXTSIZE_MAX_POINTS = 7200.0;
inline constexpr double TEXTSIZE_MAX_INCHES = 100.0;

// What a typed size is: a size, or why it is refused.
enum class TextSizeVerdict { Size, NotANumber, NotAboveZero, TooLarge };

class kelTextSizeDlgC : public kelDialog {
  public:
    // *value is the size shown when the dialog opens and the size chosen
    // after OK; unitLabel names the document's unit beside the length choice.
    // The initial text, when not empty, stands in the field instead of the
    // value's own text.
    kelTextSizeDlgC(double* value, const char* unitLabel, const char* initialText, uint32_t flags);

    void HandleEvent(int32_t controlId, kelEvent* event) override;

  private:
    // The field read as a size of the chosen kind, or why it is refused.
    TextSizeVerdict ReadField(double* size);

    double* value_;
    std::string shown_;
};

// The signed size typed as text: a number in the points (points true) or in
// the document's length unit, which must be finite, above 0 and at most the
// largest size. Anything else is refused with its reason, *size unchanged.
TextSizeVerdict textsize_Check(const char* text, bool points, double* size);
// The same, true for a size.
bool textsize_Parse(const char* text, bool points, double* size);
// The dialog's message for a refused size (empty for a size).
std::string textsize_RefusalText(TextSizeVerdict verdict);
// The field's text of a signed size: the points, or the length in the
// document's unit with its decimals.
std::string textsize_Format(double size);

// Asks for a text size starting from *value: true after OK with the chosen
// size in *value; false after Cancel, *value unchanged.
bool prompt_TextSizeStr(double* value, const char* unitLabel, const char* initialText);
