// kelAIFilterC: Illustrator files (type 32, import and export, text). The
// import runs the Illustrator reader (PageOutputPort) into the current
// document as one undo step, or into a new window; the reader takes its
// options from the filter: grouping of curve segments ("GroupCurveSegs"),
// polygons made from fills ("CreatePolyFromFills") and the keeping of Bezier
// curves ("KeepBezier"), all on unless stored otherwise. The export is the
// generic one of type 32.
#pragma once

#include <cstdint>

#include "modeling/files/filters/filefilter.h"

class kelCheckBtnControl;
class kelCtlPage;

inline constexpr int16_t AI_FILTER_TYPE = 32;
inline constexpr int32_t AI_FILTER_GROUP_ID = 3201;
inline constexpr int32_t AI_FILTER_FILLS_ID = 3202;
inline constexpr int32_t AI_FILTER_BEZIER_ID = 3203;

class kelAIFilterC : public kelFileFilterC {
  public:
    // The display text is "*.AI" by pattern and "Adobe Illustrator 8" by
    // program; the second argument is not used.
    kelAIFilterC(kelDialog* ownerDialog, int32_t unused, kelCtlPage* optionPage, const char* displayText);
    ~kelAIFilterC() override;

    // The reader's result; 0 on cancel.
    int16_t Import(const FileSpec* spec) override;
    // Options on import only.
    int16_t ShowOptions(int16_t forImport) override;
    int16_t HideOptions() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    void SaveOptions() override;
    void LoadOptions() override;

    int16_t groupCurveSegs = 1;
    int16_t createPolyFromFills = 1;
    int16_t keepBezier = 1;

  private:
    bool ImportPage() const { return ownerDialog != nullptr && importDirection != 0; }

    kelCheckBtnControl* checks_[3] = {nullptr, nullptr, nullptr};
    kelCtlPage* optionPage_;
};
