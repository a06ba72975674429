// The "Line Pattern" dialog (kelLinePatternDlgC): one row per pattern of the
// dash-pattern table, its name padded to the longest name and a text picture
// of its dashes, and the pattern scale, typed or set with a slider whose
// positions 0..99 stand for 0.1..10.
//
// A typed scale below 0.1 counts as 0.1 (the field keeps what was typed); one
// above 10 stays as typed with the slider at its right end. The starting scale
// comes back exactly as given unless the field or the slider changed it, even
// when the field shows it rounded to the document's decimals.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/ui/dialog/dialog.h"

// Control ids.
inline constexpr int32_t LINEPATTERN_LIST = 101;
inline constexpr int32_t LINEPATTERN_SCALE = 102;
inline constexpr int32_t LINEPATTERN_SLIDER = 103;

// The slider's range of scales.
inline constexpr double LINEPATTERN_MIN_SCALE = 0.1;
inline constexpr double LINEPATTERN_MAX_SCALE = 10.0;

// The list's row of a pattern: its name left-aligned in width characters,
// one blank, then its preview.
std::string linepattern_Row(const std::string& name, int width, const std::string& preview);
// A typed scale as the dialog takes it: below 0.1, or no number, gives 0.1.
double linepattern_TakeScale(double typed);

class kelLinePatternDlgC : public kelDialog {
  public:
    kelLinePatternDlgC(int16_t pattern, double scale, int32_t helpValue, uint32_t flags);
    ~kelLinePatternDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

    int16_t Pattern() const { return pattern_; }
    double Scale() const { return scale_; }

  private:
    void FillList();
    void ShowScale(double scale);
    void MoveSlider(double scale);

    int16_t pattern_ = 0;
    double scale_ = 1.0;
    // True while the dialog writes the scale field itself.
    bool writingField_ = false;
    // The text the dialog last put into the scale field.
    std::string shownText_;
};

// Asks for a pattern and a scale: true after OK, with the choice written
// through the non-null arguments (a null one starts from pattern 0 or scale
// 1); false after Cancel or the close box, nothing written. A non-null title
// replaces the window's.
bool prompt_LinePattern(int16_t* pattern, double* scale, const char* title);
