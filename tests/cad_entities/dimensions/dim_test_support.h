// What every dimension test program shares: the document unit and the
// decimal comma set for one scope, the comparison of two style records field
// by field, a feature-control frame record filled in every saved field, and
// the display points of a dimension with the tolerance its points are
// compared within.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>

#include "modeling/base/txt_prefs.h"
#include "modeling/cad_entities/dimensions/dim_style.h"
#include "modeling/cad_entities/dimensions/gdt_frame.h"
#include "modeling/cad_entities/entity/entdata.h"

namespace torvex::test {

// How near a point a dimension computes must come to the one wanted.
inline constexpr double kDimPointTol = 1e-6;

// The display point i of the entity.
inline Pt3D DPoint(const EntData& e, int i) {
    const DPt3D& p = e.DPoints()[i];
    return Pt3D(p.x, p.y, p.z);
}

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

// A composite two-row frame record with something other than its default in
// every saved field: no leader and no size callout among them.
inline GdtFrameRecord FilledGdtFrame() {
    GdtFrameRecord r;
    r.Leader = 0;
    r.NoSizeCallout = 1;
    r.TolType = 5;
    r.FeatureCount = 4;
    r.Feature = 2;
    r.SizeValue = 1.25;
    r.UpperTol = 0.003;
    r.LowerTol = 0.001;
    r.MinMaxAvg = 3;
    r.SizeModifier = 2;
    r.Reference = 1;
    r.FrameKind = 3;
    r.AllAround = 1;
    for (int i = 0; i < 2; ++i) {
        GdtFrameRow& row = r.Rows[static_cast<std::size_t>(i)];
        row.GeomCharac = static_cast<int16_t>(5 + i);
        row.TolShape = 1;
        row.Tolerance = 0.01 * (i + 1);
        row.UnitBasis = {2, 1.5, 0.5};
        row.TolModMatCond = 2;
        row.TolModOther = 3;
        row.ProjTolZone = 1;
        row.ProjHeight = 0.75;
        row.Datums[0] = {1, "A", "", 1, -1};
        row.Datums[1] = {2, "B", "CD", 2, 3};
        row.Datums[2] = {-1, "", "", -1, -1};
    }
    return r;
}

}  // namespace torvex::test
