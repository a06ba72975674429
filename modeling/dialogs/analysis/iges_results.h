// The IGES transfer results ("IGES Import Results", kelIGESResultsDlgC): five
// rows, each the count the last IGES transfer read, the count it converted and
// the converted share in truncated percent; a row with nothing read is shown
// disabled at "0%". After a write the title and the note say so.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/ui/dialog/dialog.h"

struct IgesResults;

inline constexpr int32_t IGES_RESULTS_FIRST_ROW = 101;  // row k: label 101 + 4k, counts, percentage
inline constexpr int32_t IGES_RESULTS_NOTE = 121;

// The share text of a row: "%d%%" of converted / read * 100, truncated;
// "0%" when nothing was read.
std::string igesresults_PercentText(int32_t read, int32_t converted);

class kelIGESResultsDlgC : public kelDialog {
  public:
    // Shows the results given (the last transfer's when null).
    kelIGESResultsDlgC(int32_t helpValue, uint32_t flags, const IgesResults* results = nullptr);
    ~kelIGESResultsDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;
    // Fills the rows, the title and the note.
    void Fill();

  private:
    const IgesResults* results_;
};

// Runs the dialog over the results, modally.
void igesresults_Show(const IgesResults& results);
