// The two-value and one-value blend pages of the Edit Object window: blend
// features defined by one or two values for the whole feature, edited for
// every selected feature of the page's kinds at once (a field is blank when
// they differ). The two-value feature also keeps its values in each of its
// edge records: a changed value is copied into every record, and the other
// value of each record is kept. Values are not checked here: a rebuild that
// cannot use them fails in the window's regeneration, which takes the whole
// Apply back.
#pragma once

#include <cstdint>

#include "modeling/dialogs/properties/solid/solid_page.h"

class kelEntEditDlgC;

inline constexpr int32_t BLEND2PAGE_FIRST = 2551;
inline constexpr int32_t BLEND2PAGE_SECOND = 2553;
inline constexpr int32_t BLEND1PAGE_VALUE = 2601;
inline constexpr uint32_t BLENDVALUE_TEXT_FIRST = 7614;
inline constexpr uint32_t BLENDVALUE_TEXT_SECOND = 7615;

class kelSolBlend2ValueEditPage : public kelSolidEditPage {
  public:
    kelSolBlend2ValueEditPage(kelEntEditDlgC* dialog, uint32_t flags);
    ~kelSolBlend2ValueEditPage() override;
    static bool IsTwoValueBlend(const EntData* object);

    bool Accept(EntData* object) override;
    void Manage() override;
    void Reset() override;
    void Apply() override;

  private:
    SolidPageValue first_, second_;
};

class kelSolBlend1ValueEditPage : public kelSolidEditPage {
  public:
    kelSolBlend1ValueEditPage(kelEntEditDlgC* dialog, uint32_t flags);
    ~kelSolBlend1ValueEditPage() override;
    static bool IsOneValueBlend(const EntData* object);

    bool Accept(EntData* object) override;
    void Manage() override;
    void Reset() override;
    void Apply() override;

  private:
    SolidPageValue value_;
};

kelEntEditCtlPage* entedit_MakeBlend2ValuePage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeBlend1ValuePage(kelEntEditDlgC* dialog, int16_t general);
