// The size-callout page of the Feature Control dialog: whether the frame has
// a size callout, the count of like features, the feature symbol, the nominal
// size with its tolerance in one of five looks (picked by sample callouts),
// the qualifier, the tolerance type and the reference mark. The value fields
// move to match the chosen look, and the check reads exactly the fields that
// look shows.
#pragma once

#include <cstdint>

#include "modeling/dialogs/drafting/gdt_dialog.h"
#include "modeling/ui/rect/kelrect.h"

class DDFeature;
class DDMinMaxAvg;
class DDTolType;
class kelCheckBtnControl;
class kelEditControl;
class kelRadioBtnControl;

// Control ids.
inline constexpr int32_t GDTSIZE_OMIT = 104;
inline constexpr int32_t GDTSIZE_MODE_SIZE = 105;
inline constexpr int32_t GDTSIZE_MODE_DEVIATIONS = 107;
inline constexpr int32_t GDTSIZE_MODE_SYMMETRIC = 108;
inline constexpr int32_t GDTSIZE_MODE_LIMITS_STACKED = 109;
inline constexpr int32_t GDTSIZE_MODE_LIMITS_LINE = 110;
inline constexpr int32_t GDTSIZE_SAMPLE_PLUS = 111;
inline constexpr int32_t GDTSIZE_SAMPLE_MINUS = 112;
inline constexpr int32_t GDTSIZE_SAMPLE_UPPER = 113;
inline constexpr int32_t GDTSIZE_SAMPLE_LOWER = 114;
inline constexpr int32_t GDTSIZE_COUNT = 115;
inline constexpr int32_t GDTSIZE_COUNT_MARK = 116;
inline constexpr int32_t GDTSIZE_FEATURE = 117;
inline constexpr int32_t GDTSIZE_NOMINAL = 118;
inline constexpr int32_t GDTSIZE_TOL1 = 119;
inline constexpr int32_t GDTSIZE_TOL2 = 120;
inline constexpr int32_t GDTSIZE_QUALIFIER = 121;
inline constexpr int32_t GDTSIZE_TOL_TYPE = 122;
inline constexpr int32_t GDTSIZE_REFERENCE = 123;

// Which value fields a tolerance display code shows and the check needs:
// bit 0 the nominal, bit 1 the first tolerance, bit 2 the second.
int gdt_SizeFieldsNeeded(int16_t toleranceMode);

class kelGDTSizeCalloutCtlPage : public kelGDTCtlPage {
  public:
    kelGDTSizeCalloutCtlPage(kelDialog* dialog, uint32_t flags);
    ~kelGDTSizeCalloutCtlPage() override;

    void Activate(bool active, bool setFocus) override;
    void Manage() override;
    void Notify(int32_t controlId, kelEvent* event) override;
    bool Validate(int32_t* failingId) override;

    void Refresh();
    void LayoutTolerances();
    void UpdateCountMark();

  private:
    void PickMode(int32_t radioId, int16_t mode, bool focus);

    kelCheckBtnControl* omit_ = nullptr;
    kelRadioBtnControl* modes_[5] = {};
    kelEditControl* count_ = nullptr;
    DDFeature* feature_ = nullptr;
    kelEditControl* values_[3] = {};
    DDTolType* tolType_ = nullptr;
    DDMinMaxAvg* qualifier_ = nullptr;
    kelCheckBtnControl* reference_ = nullptr;
    kelRect home_[3];
};
