// The dimension style record: everything that decides how a dimension looks
// (spacing, arrowheads, units, precision, zero flags, tolerances, text
// placement, font, plane), held as one plain copyable struct.
//
// Every dimension holds a complete copy of it, and so does each entry of the
// list of named standards and the tools' default style. The record is plain
// data: the dimension's owned text pieces and geometric-tolerance frame live
// beside it in the dimension, so copying a record never shares or loses them.
//
// Lengths are stored in document units, unscaled. Inside a drawing view they
// are shown multiplied by the view's display scale; DimScaledStyle gives the
// scaled getters and setters with their raw flag.
#pragma once

#include <cstddef>
#include <cstdint>

#include "modeling/math/pt3d.h"

// Standard codes; codes above 9 are the further standards of the list.
inline constexpr uint16_t DIM_STD_NONE = 0;
inline constexpr uint16_t DIM_STD_ANSI = 1;
inline constexpr uint16_t DIM_STD_DIN = 2;
inline constexpr uint16_t DIM_STD_ISO = 3;
inline constexpr uint16_t DIM_STD_JIS = 4;
inline constexpr uint16_t DIM_STD_ARCHITECTURE = 5;
inline constexpr uint16_t DIM_STD_DUAL_SIDE = 6;
inline constexpr uint16_t DIM_STD_DUAL_STACKED = 7;
inline constexpr uint16_t DIM_STD_STACKED_FRACTION = 8;
inline constexpr uint16_t DIM_STD_FRACTION = 9;
inline constexpr uint16_t DIM_STD_BUILTIN_LAST = 9;
// A named standard that the list does not hold.
inline constexpr uint16_t DIM_STD_UNLISTED = 0xFFFF;

// Text placements.
inline constexpr uint8_t DIM_PLACE_UNKNOWN = 0;
inline constexpr uint8_t DIM_PLACE_HORIZONTAL = 1;
inline constexpr uint8_t DIM_PLACE_BREAK_IN = 2;
inline constexpr uint8_t DIM_PLACE_OVER = 3;
inline constexpr uint8_t DIM_PLACE_UNDER = 4;
// The text follows the screen; this placement has no name.
inline constexpr uint8_t DIM_PLACE_SCREEN = 5;

// DimFlags bits.
inline constexpr uint16_t DIMFLAG_REVERSED_PARENTS = 0x01;
inline constexpr uint16_t DIMFLAG_PIECES_IN_PLANE = 0x02;
inline constexpr uint16_t DIMFLAG_STACKED_FRACTION = 0x04;
inline constexpr uint16_t DIMFLAG_SCALE_WITH_TEXT = 0x08;
inline constexpr uint16_t DIMFLAG_ORDINATE = 0x10;
inline constexpr uint16_t DIMFLAG_TYPED_VALUE = 0x20;
inline constexpr uint16_t DIMFLAG_FRACTION = 0x40;
inline constexpr uint16_t DIMFLAG_QUADRANTS = 0x0800 | 0x1000 | 0x2000 | 0x4000;

// The font id of the built-in stroke font.
inline constexpr int16_t DIM_STROKE_FONT = 32000;

// The longest standard name, without its terminator.
inline constexpr std::size_t DIM_STD_NAME_LENGTH = 32;

// The member defaults are the record of standard code 0 (dim_InitStyleRecord
// with code 0 gives the same record).
struct DimStyleRecord {
    uint16_t StandardCode = DIM_STD_NONE;
    char Name[DIM_STD_NAME_LENGTH + 1] = {};
    double ExtensionOver = 0.05;
    double ExtensionGap = 0.05;
    double TextOffset = 0.088;
    double NextOffset = 0.375;  // center marks keep their mark size here
    double FirstOffset = 0.375;
    int16_t ToleranceMode = 1;
    int16_t Precision = 3;
    int16_t TolPrecision = 3;
    uint8_t TextPlacement = DIM_PLACE_HORIZONTAL;
    int16_t DimLeadingZeros = 0;
    int16_t DimTrailingZeros = 0;
    int16_t TolLeadingZeros = 0;
    int16_t TolTrailingZeros = 0;
    int16_t Units = -1;  // -1: the document's unit
    uint16_t ArrowType = 1;
    double ArrowLeader = 0.375;
    double ArrowHeight = 1.0 / 24.0;
    double ArrowLength = 0.125;
    double TolTextSizePct = 1.0;
    double UpperTolerance = 0.001;
    double LowerTolerance = -0.001;
    int16_t DimLineInside = 0;
    int16_t WitnessStart = 1;
    int16_t WitnessEnd = 1;
    Pt3D PlaneX = Pt3D(1, 0, 0);
    Pt3D PlaneY = Pt3D(0, 1, 0);
    Pt3D PlaneNormal = Pt3D(0, 0, 1);
    int16_t FontIndex = DIM_STROKE_FONT;
    uint8_t FontStyle = 0;
    double FontHeight = 0.25;
    double AppliedScale = 1.0;
    uint8_t AutoText = 1;
    uint16_t DimFlags = 0;
    int16_t MarkerStyle = 0;
    int16_t LeaderPresent = 0;

    uint16_t GetStandardCode() const { return StandardCode; }
    // Stores the code and answers the previous one. A built-in code (up to 9)
    // also keeps the fraction flags in step: 8 sets the stacked-fraction bit,
    // 9 the fraction bit, any other clears the stacked-fraction bit; further
    // standards leave the flags alone.
    uint16_t SetStandardCode(uint16_t code);
    // Copies the name into out (at most length - 1 characters, terminated)
    // and answers out; with no buffer, the record's own name.
    const char* GetName(char* out, std::size_t length) const;
    // Keeps at most 32 characters; a null text empties the name.
    void SetName(const char* text);
    bool IsStackedFraction() const {
        return StandardCode == DIM_STD_STACKED_FRACTION || (DimFlags & DIMFLAG_STACKED_FRACTION) != 0;
    }
    bool IsFraction() const { return StandardCode == DIM_STD_FRACTION || (DimFlags & DIMFLAG_FRACTION) != 0; }
    // The shown value is followed by its alternate-unit text in brackets.
    bool IsDualSide() const { return StandardCode == DIM_STD_DUAL_SIDE || ToleranceMode == 12; }
    // The alternate-unit text stands in a piece of its own under the value.
    bool IsDualStacked() const { return StandardCode == DIM_STD_DUAL_STACKED || ToleranceMode == 11; }
    // Units resolved to the document's unit when -1 and resolve is set.
    int16_t GetUnits(bool resolve) const;
    // The plane axes as given, and their cross product (not normalised) as the normal.
    void SetPlane(const Pt3D& xAxis, const Pt3D& yAxis);
};

// The tools' default style, which new dimensions copy: ISO's built-in record
// until the default settings are loaded.
extern DimStyleRecord DefaultDimStyle;

// Fills the record with the defaults of the standard code (the member
// defaults, the code, then dim_SetBuiltinDefaults). Answers 0 for a null record.
int dim_InitStyleRecord(DimStyleRecord* record, uint16_t code);

// Overwrites the standard-specific fields with the built-in values of the
// code (codes outside 1..9 take those of 0, and end as code 0). The lower
// tolerance is +0.001 when DefaultDimStyle's ToleranceMode is 4, else -0.001.
void dim_SetBuiltinDefaults(uint16_t code, DimStyleRecord* record);

// Copies the list's standard of the code into the record: its spacing,
// arrows, zero flags, tolerances and placement; for codes other than 1..5 also
// its precision and extension-line flags, and with withFont its font. Without
// a list the built-in defaults of the code; a code the list does not hold
// gives those of code 0. A null record is left alone.
void dim_ApplyStandard(DimStyleRecord* record, uint16_t code, bool withFont);

// 1 when the two records agree on the fields that define a standard.
int dim_StyleMatchesStandard(const DimStyleRecord& a, const DimStyleRecord& b);
// The code of the first standard of the list that the record matches, else 0.
uint16_t dim_FindMatchingStandard(const DimStyleRecord& record);

// The display scale applied to a record's lengths: a getter answers stored ×
// scale, a setter stores value / scale; with raw non-zero the value passes
// unchanged. The scale is the dimension's (ent_GetLineWidthScale: 1 outside
// drawing views). UpperTolerance, LowerTolerance and the other fields are
// never scaled and are read and written on the record itself.
class DimScaledStyle {
  public:
    DimScaledStyle(DimStyleRecord& record, double scale) : record_(record), scale_(scale) {}

    double GetExtensionOver(int16_t raw) const { return Shown(record_.ExtensionOver, raw); }
    double GetExtensionGap(int16_t raw) const { return Shown(record_.ExtensionGap, raw); }
    double GetTextOffset(int16_t raw) const { return Shown(record_.TextOffset, raw); }
    double GetNextOffset(int16_t raw) const { return Shown(record_.NextOffset, raw); }
    double GetFirstOffset(int16_t raw) const { return Shown(record_.FirstOffset, raw); }
    double GetArrowLeader(int16_t raw) const { return Shown(record_.ArrowLeader, raw); }
    double GetArrowHeight(int16_t raw) const { return Shown(record_.ArrowHeight, raw); }
    double GetArrowLength(int16_t raw) const { return Shown(record_.ArrowLength, raw); }
    double GetFontHeight(int16_t raw) const { return Shown(record_.FontHeight, raw); }
    void SetExtensionOver(double value, int16_t raw) { record_.ExtensionOver = Stored(value, raw); }
    void SetExtensionGap(double value, int16_t raw) { record_.ExtensionGap = Stored(value, raw); }
    void SetTextOffset(double value, int16_t raw) { record_.TextOffset = Stored(value, raw); }
    void SetNextOffset(double value, int16_t raw) { record_.NextOffset = Stored(value, raw); }
    void SetFirstOffset(double value, int16_t raw) { record_.FirstOffset = Stored(value, raw); }
    void SetArrowLeader(double value, int16_t raw) { record_.ArrowLeader = Stored(value, raw); }
    void SetArrowHeight(double value, int16_t raw) { record_.ArrowHeight = Stored(value, raw); }
    void SetArrowLength(double value, int16_t raw) { record_.ArrowLength = Stored(value, raw); }
    // Stores the text height. When spacing follows the text height the
    // spacing lengths of the kind grow by the same ratio (see
    // dim_ScaleSpacingWithText). Answers the ratio new / old stored height (1
    // when the old height was 0).
    double SetFontHeight(double value, int16_t raw, uint8_t kind, bool spacingFollowsText);

  private:
    double Shown(double stored, int16_t raw) const { return raw != 0 ? stored : stored * scale_; }
    double Stored(double value, int16_t raw) const;

    DimStyleRecord& record_;
    double scale_;
};

// Multiplies the spacing lengths that follow the text height, by kind:
// linear kinds the arrows, leader, gaps and text and next offsets; balloons
// the same with the first offset and without the leader; radial kinds
// without the first and next offsets; every other kind all eight.
void dim_ScaleSpacingWithText(DimStyleRecord* record, uint8_t kind, double ratio);
