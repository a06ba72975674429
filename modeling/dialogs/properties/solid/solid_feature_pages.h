// The feature pages of the Edit Object window that are one table of values
// each (solid_value_page.h): boss, linear array, parting, loft, lathe,
// sweep, thicken, offset face, bend, stitch, sketch, stretch and twist. Each
// takes every selected solid of its kind.
//
// Where they differ: the boss, linear array, lathe, sweep and sketch pages
// write a value only to the solids whose own value differs and rebuild only
// those; the others write the value to every solid and rebuild them all.
// The linear array's copy and row counts are whole numbers, and a count
// whose grid would pass the kernel's limit of copies is refused with the
// kernel's own message. The offset face page writes its distance into every
// face record of the solid too, since the rebuild reads it there.
#pragma once

#include <cstdint>

#include "modeling/dialogs/properties/solid/solid_value_page.h"

class kelEntEditDlgC;

// Field ids.
inline constexpr int32_t BOSSPAGE_LENGTH = 1550;
inline constexpr int32_t BOSSPAGE_DIAMETER = 1551;
inline constexpr int32_t BOSSPAGE_SECOND_LENGTH = 1552;
inline constexpr int32_t BOSSPAGE_ANGLE = 1553;
inline constexpr int32_t ARRAYPAGE_COPIES = 4260;
inline constexpr int32_t ARRAYPAGE_ROWS = 4261;
inline constexpr int32_t ARRAYPAGE_SPACING = 4262;
inline constexpr int32_t ARRAYPAGE_ROW_SPACING = 4263;
inline constexpr int32_t PARTINGPAGE_FIRST = 1651;
inline constexpr int32_t PARTINGPAGE_SECOND = 1652;
inline constexpr int32_t LOFTPAGE_FIRST = 3701;
inline constexpr int32_t LOFTPAGE_SECOND = 3702;
inline constexpr int32_t LATHEPAGE_ANGLE = 1800;
inline constexpr int32_t LATHEPAGE_DRAFT = 1801;
inline constexpr int32_t SWEEPPAGE_TWIST = 1900;
inline constexpr int32_t SWEEPPAGE_DRAFT = 1901;
inline constexpr int32_t THICKENPAGE_THICKNESS = 3100;
inline constexpr int32_t OFFSETPAGE_DISTANCE = 3800;
inline constexpr int32_t BENDPAGE_RADIUS = 3950;
inline constexpr int32_t BENDPAGE_ANGLE = 3951;
// (not 4000 and 4001: the GD&T frame page of the same window has those)
inline constexpr int32_t STITCHPAGE_TOLERANCE = 4020;
inline constexpr int32_t STITCHPAGE_HEAL = 4021;
inline constexpr int32_t SKETCHPAGE_OFFSET = 4200;
inline constexpr int32_t STRETCHPAGE_DISTANCE = 4361;
inline constexpr int32_t TWISTPAGE_START = 4341;
inline constexpr int32_t TWISTPAGE_END = 4342;

#define TVX_SOLID_VALUE_PAGE(Class, Test)              \
    class Class : public kelSolidValuePage {           \
      public:                                          \
        Class(kelEntEditDlgC* dialog, uint32_t flags); \
        ~Class() override;                             \
        static bool Test(const EntData* object);       \
    }

TVX_SOLID_VALUE_PAGE(kelSolBossEditPage, IsBoss);
TVX_SOLID_VALUE_PAGE(kelSolPartingEditPage, IsParting);
TVX_SOLID_VALUE_PAGE(kelSolLoftEditPage, IsLoft);
TVX_SOLID_VALUE_PAGE(kelSolLatheEditPage, IsLathe);
TVX_SOLID_VALUE_PAGE(kelSolSweepEditPage, IsSweep);
TVX_SOLID_VALUE_PAGE(kelSolThickenEditPage, IsThicken);
TVX_SOLID_VALUE_PAGE(kelSolBendEditPage, IsBend);
TVX_SOLID_VALUE_PAGE(kelSolStitchEditPage, IsStitch);
TVX_SOLID_VALUE_PAGE(kelSolSketchEditPage, IsSketch);
TVX_SOLID_VALUE_PAGE(kelSolStretchEditPage, IsStretch);
TVX_SOLID_VALUE_PAGE(kelSolTwistEditPage, IsTwist);

#undef TVX_SOLID_VALUE_PAGE

class kelSolLinearArrayEditPage : public kelSolidValuePage {
  public:
    kelSolLinearArrayEditPage(kelEntEditDlgC* dialog, uint32_t flags);
    ~kelSolLinearArrayEditPage() override;
    static bool IsLinearArray(const EntData* object);

  protected:
    // A count whose grid would hold more copies than the kernel builds.
    bool CheckRow(std::size_t row, SolidPageValue* v) override;
};

class kelSolOffsetFacePage : public kelSolidValuePage {
  public:
    kelSolOffsetFacePage(kelEntEditDlgC* dialog, uint32_t flags);
    ~kelSolOffsetFacePage() override;
    static bool IsOffsetFace(const EntData* object);

  protected:
    // The new distance into every face record.
    void WriteMore(SolidClass& solid) const override;
};

kelEntEditCtlPage* entedit_MakeBossPage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeLinearArrayPage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakePartingPage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeLoftPage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeLathePage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeSweepPage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeThickenPage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeOffsetFacePage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeBendPage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeStitchPage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeSketchPage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeStretchPage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeTwistPage(kelEntEditDlgC* dialog, int16_t general);
