// What every dimension test program shares: the document unit and the
// decimal comma set for one scope, and the comparison of two style records
// field by field.
#pragma once

#include <gtest/gtest.h>

#include "modeling/base/txt_prefs.h"
#include "modeling/cad_entities/dimensions/dim_style.h"

namespace torvex::test {

// Display preferences (document unit, decimal comma) for one scope.
class DimDisplayScope {
  public:
    explicit DimDisplayScope(int16_t unit, int16_t comma = 0) {
        TXT_DisplayPrefs prefs;
        prefs.UnitType = unit;
        prefs.CommaAsDecimal = comma;
        TXT_SetDisplayPrefsProvider([prefs] { return prefs; });
    }
    ~DimDisplayScope() { TXT_SetDisplayPrefsProvider({}); }
    DimDisplayScope(const DimDisplayScope&) = delete;
    DimDisplayScope& operator=(const DimDisplayScope&) = delete;
};

// Every field of two records, named when they differ.
inline void ExpectSameStyle(const DimStyleRecord& a, const DimStyleRecord& b) {
#define SAME(field) EXPECT_EQ(a.field, b.field) << #field
    SAME(StandardCode);
    EXPECT_STREQ(a.Name, b.Name);
    SAME(ExtensionOver);
    SAME(ExtensionGap);
    SAME(TextOffset);
    SAME(NextOffset);
    SAME(FirstOffset);
    SAME(ToleranceMode);
    SAME(Precision);
    SAME(TolPrecision);
    SAME(TextPlacement);
    SAME(DimLeadingZeros);
    SAME(DimTrailingZeros);
    SAME(TolLeadingZeros);
    SAME(TolTrailingZeros);
    SAME(Units);
    SAME(ArrowType);
    SAME(ArrowLeader);
    SAME(ArrowHeight);
    SAME(ArrowLength);
    SAME(TolTextSizePct);
    SAME(UpperTolerance);
    SAME(LowerTolerance);
    SAME(DimLineInside);
    SAME(WitnessStart);
    SAME(WitnessEnd);
    SAME(PlaneX);
    SAME(PlaneY);
    SAME(PlaneNormal);
    SAME(FontIndex);
    SAME(FontStyle);
    SAME(FontHeight);
    SAME(AppliedScale);
    SAME(AutoText);
    SAME(DimFlags);
    SAME(MarkerStyle);
    SAME(LeaderPresent);
#undef SAME
}

}  // namespace torvex::test
