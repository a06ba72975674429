// The dimension style record: the built-in values of each standard code,
// the fraction flags that follow the code, applying and matching the list's
// standards, and the display scale of its lengths with the raw flag.
#include "modeling/cad_entities/dimensions/dim_style.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/dimensions/dim_kinds.h"
#include "modeling/cad_entities/dimensions/dim_standards.h"
#include "tests/cad_entities/dimensions/dim_test_support.h"

namespace {

using torvex::test::ExpectSameStyle;

// The program's list for one test; none afterwards.
class ScopedList {
  public:
    // The list is handed over by move, so the caller keeps nothing to edit afterwards. Scopes must
    // not nest: the inner destructor sets no list at all rather than putting the outer one back.
    explicit ScopedList(std::unique_ptr<DimStdDefs> list) { dim_SetStandards(std::move(list)); }
    ~ScopedList() { dim_SetStandards(nullptr); }
};

TEST(DimStyle, DefaultIsIso) {
    DimStyleRecord iso;
    // A return of 1 means the record was filled. The assertion stops the test here on failure,
    // since the later expectations would otherwise read a record that was never initialised.
    ASSERT_EQ(dim_InitStyleRecord(&iso, DIM_STD_ISO), 1);
    EXPECT_EQ(iso.StandardCode, DIM_STD_ISO);
    EXPECT_EQ(iso.TextPlacement, DIM_PLACE_OVER);
    EXPECT_DOUBLE_EQ(iso.ArrowLength, 0.38);
    EXPECT_DOUBLE_EQ(iso.ArrowHeight, 0.125);
    // ExpectSameStyle compares doubles with plain equality, so the global default has to hold
    // exactly the values that initialising with the ISO code gives. A test that changes
    // DefaultDimStyle must therefore restore it.
    ExpectSameStyle(DefaultDimStyle, iso);
    // A bare record is that of code 0.
    DimStyleRecord zero;
    dim_InitStyleRecord(&zero, DIM_STD_NONE);
    ExpectSameStyle(DimStyleRecord{}, zero);
    EXPECT_EQ(dim_InitStyleRecord(nullptr, DIM_STD_ISO), 0);
}

TEST(DimStyle, BuiltinValuesOfEachCode) {
    // The arrow height shared by most rows. With the length of 0.125 beside it, the arrow is three
    // times as long as it is high.
    const double a = 1.0 / 24.0;
    const struct {
        uint16_t code;
        uint16_t arrowType;
        double arrowHeight, arrowLength, arrowLeader, extensionOver, extensionGap;
        // One zeros column serves two fields: the loop checks it against the leading zeros of both
        // the dimension and the tolerance. Trailing zeros are expected to be 0 for all codes and
        // have no column.
        int16_t zeros, dimLineInside;
        double nextOffset, firstOffset;
        uint8_t placement;
        double tolTextSize;
        // The loop seeds the mode with 5, so a 5 here means the code left it alone. Code 8 sets 1
        // and code 9 sets 9.
        int16_t toleranceMode;
        uint16_t flags;
        // The code found in the record afterwards. Code 12 has no built-in values of its own: its
        // row repeats that of code 0, and the record ends up with code 0 rather than 12.
        uint16_t codeAfter;
    } cases[] = {
        {0, 1, a, 0.125, 0.375, 0.05, 0.05, 0, 0, 0.375, 0.375, 1, 1.0, 5, 0, 0},
        {1, 1, a, 0.125, 0.375, 0.05, 0.05, 0, 0, 0.375, 0.375, 1, 1.0, 5, 0, 1},
        {2, 1, 0.125, 0.25, 0.197, 0.049, 0.0, 1, 1, 0.276, 0.394, 3, 0.7, 5, 0, 2},
        {3, 1, 0.125, 0.38, 0.375, 0.05, 0.0, 1, 0, 0.375, 0.375, 3, 1.0, 5, 0, 3},
        {4, 1, 0.125, 0.28, 0.197, 0.049, 0.0, 1, 1, 0.276, 0.394, 3, 0.7, 5, 0, 4},
        {5, 6, a, 0.125, 0.375, 0.05, 0.05, 0, 0, 0.375, 0.375, 3, 1.0, 5, 0, 5},
        {6, 1, a, 0.125, 0.375, 0.05, 0.05, 0, 0, 0.375, 0.375, 1, 1.0, 5, 0, 6},
        {7, 1, a, 0.125, 0.375, 0.05, 0.05, 0, 0, 0.375, 0.375, 1, 1.0, 5, 0, 7},
        {8, 1, a, 0.125, 0.375, 0.05, 0.05, 0, 0, 0.375, 0.375, 1, 1.0, 1, DIMFLAG_STACKED_FRACTION, 8},
        {9, 1, a, 0.125, 0.375, 0.05, 0.05, 0, 0, 0.375, 0.375, 1, 1.0, 9, DIMFLAG_FRACTION, 9},
        {12, 1, a, 0.125, 0.375, 0.05, 0.05, 0, 0, 0.375, 0.375, 1, 1.0, 5, 0, 0},
    };
    for (const auto& c : cases) {
        DimStyleRecord r;
        r.ToleranceMode = 5;  // kept unless the code sets its own
        // The low fifteen bits all start set, so an expected 0 shows that the defaults replace the
        // whole flag word. Codes 8 and 9 must likewise end with their own bit and no other.
        r.DimFlags = 0x7FFF;
        r.Precision = 6;
        dim_SetBuiltinDefaults(c.code, &r);
        EXPECT_EQ(r.ArrowType, c.arrowType) << c.code;
        EXPECT_DOUBLE_EQ(r.ArrowHeight, c.arrowHeight) << c.code;
        EXPECT_DOUBLE_EQ(r.ArrowLength, c.arrowLength) << c.code;
        EXPECT_DOUBLE_EQ(r.ArrowLeader, c.arrowLeader) << c.code;
        EXPECT_DOUBLE_EQ(r.ExtensionOver, c.extensionOver) << c.code;
        EXPECT_DOUBLE_EQ(r.ExtensionGap, c.extensionGap) << c.code;
        EXPECT_EQ(r.DimLeadingZeros, c.zeros) << c.code;
        EXPECT_EQ(r.TolLeadingZeros, c.zeros) << c.code;
        EXPECT_EQ(r.DimTrailingZeros, 0) << c.code;
        EXPECT_EQ(r.TolTrailingZeros, 0) << c.code;
        EXPECT_EQ(r.DimLineInside, c.dimLineInside) << c.code;
        EXPECT_DOUBLE_EQ(r.TextOffset, 0.088) << c.code;
        EXPECT_DOUBLE_EQ(r.NextOffset, c.nextOffset) << c.code;
        EXPECT_DOUBLE_EQ(r.FirstOffset, c.firstOffset) << c.code;
        EXPECT_EQ(r.TextPlacement, c.placement) << c.code;
        EXPECT_DOUBLE_EQ(r.TolTextSizePct, c.tolTextSize) << c.code;
        EXPECT_EQ(r.ToleranceMode, c.toleranceMode) << c.code;
        EXPECT_EQ(r.DimFlags, c.flags) << c.code;
        EXPECT_EQ(r.StandardCode, c.codeAfter) << c.code;
        // The upper and lower values are the same for all rows, whatever mode the record carries.
        // The sign of the lower one depends on the mode in DefaultDimStyle, which the next test
        // changes.
        EXPECT_DOUBLE_EQ(r.UpperTolerance, 0.001) << c.code;
        EXPECT_DOUBLE_EQ(r.LowerTolerance, -0.001) << c.code;
        EXPECT_EQ(r.Precision, 6) << c.code;  // not a field of the standards
    }
}

TEST(DimStyle, LowerToleranceFollowsTheToolsToleranceMode) {
    // DefaultDimStyle is shared by the whole program. Its mode is put back right after the record
    // is initialised, since DefaultIsIso compares the same global and would fail if it ran later
    // with mode 4 left in place.
    const int16_t saved = DefaultDimStyle.ToleranceMode;
    DefaultDimStyle.ToleranceMode = 4;
    DimStyleRecord r;
    dim_InitStyleRecord(&r, DIM_STD_ANSI);
    DefaultDimStyle.ToleranceMode = saved;
    // With mode 4 in the global default the lower tolerance comes out positive, 0.001 instead of
    // the usual -0.001, although the record being filled never had its own mode set by the test.
    EXPECT_DOUBLE_EQ(r.LowerTolerance, 0.001);
}

TEST(DimStyle, StandardCodeKeepsTheFractionFlags) {
    DimStyleRecord r;
    // SetStandardCode returns the code it replaces, here the 0 of a fresh record, and sets the
    // matching flag as a side effect. It changes the existing flag word, whereas
    // dim_SetBuiltinDefaults overwrites it.
    EXPECT_EQ(r.SetStandardCode(DIM_STD_FRACTION), DIM_STD_NONE);
    EXPECT_EQ(r.DimFlags, DIMFLAG_FRACTION);
    EXPECT_TRUE(r.IsFraction());
    r.SetStandardCode(DIM_STD_STACKED_FRACTION);
    EXPECT_EQ(r.DimFlags, DIMFLAG_FRACTION | DIMFLAG_STACKED_FRACTION);
    EXPECT_TRUE(r.IsStackedFraction());
    EXPECT_EQ(r.SetStandardCode(DIM_STD_ANSI), DIM_STD_STACKED_FRACTION);
    EXPECT_EQ(r.DimFlags, DIMFLAG_FRACTION);  // the fraction bit stays, the stacked one goes
    // The stacked bit is set again by hand so that both bits are present and the next call has
    // something it could wrongly clear.
    r.DimFlags |= DIMFLAG_STACKED_FRACTION;
    r.SetStandardCode(12);  // further standards leave the flags alone
    EXPECT_EQ(r.DimFlags, DIMFLAG_FRACTION | DIMFLAG_STACKED_FRACTION);
    // The setter stores 12 as given, while dim_SetBuiltinDefaults turns the same code into 0.
    EXPECT_EQ(r.GetStandardCode(), 12);
}

TEST(DimStyle, NamePlaneAndUnits) {
    DimStyleRecord r;
    r.SetName("A name far longer than thirty-two characters");
    // The 44-character name is cut to DIM_STD_NAME_LENGTH. Without a buffer the returned pointer
    // is still a readable string; with the five-byte buffer below, four characters and the
    // terminator fit, giving "A na".
    EXPECT_EQ(std::strlen(r.GetName(nullptr, 0)), DIM_STD_NAME_LENGTH);
    char small[5];
    EXPECT_STREQ(r.GetName(small, sizeof small), "A na");
    // A null name empties the stored one instead of leaving the previous text.
    r.SetName(nullptr);
    EXPECT_STREQ(r.Name, "");

    // The normal is the cross product of the two axes in the order given: (2,0,0) by (0,3,0) gives
    // (0,0,6). Code that needs a unit vector has to scale it itself.
    r.SetPlane(Pt3D(2, 0, 0), Pt3D(0, 3, 0));
    EXPECT_DOUBLE_EQ(r.PlaneNormal.z, 6.0);  // not normalised
    r.SetPlane(Pt3D(0, 1, 0), Pt3D(0, 0, 1));
    EXPECT_DOUBLE_EQ(r.PlaneNormal.x, 1.0);

    TXT_DisplayPrefs prefs;
    prefs.UnitType = UNIT_MM;
    TXT_SetDisplayPrefsProvider([prefs] { return prefs; });
    // A fresh record has no unit of its own, stored as -1. Passing true falls back to the unit of
    // the display preferences; passing false returns the stored value. Once Units is set, it wins
    // over the preferences.
    EXPECT_EQ(r.GetUnits(true), UNIT_MM);
    EXPECT_EQ(r.GetUnits(false), -1);
    r.Units = UNIT_CM;
    EXPECT_EQ(r.GetUnits(true), UNIT_CM);
    // The provider is shared by the program, so it is cleared here; otherwise later tests would
    // still see millimetres.
    TXT_SetDisplayPrefsProvider({});

    r.StandardCode = DIM_STD_DUAL_SIDE;
    EXPECT_TRUE(r.IsDualSide());
    EXPECT_FALSE(r.IsDualStacked());
    r.StandardCode = DIM_STD_ISO;
    // Dual stacking is recognised from tolerance mode 11 even while the standard code is ISO,
    // whereas the dual-side check above is met through the code.
    r.ToleranceMode = 11;
    EXPECT_TRUE(r.IsDualStacked());
}

// A dimension in a drawing view at scale 2 shows twice what it stores.
TEST(DimStyle, ScaledLengthsWithTheRawFlag) {
    using Getter = double (DimScaledStyle::*)(int16_t) const;
    using Setter = void (DimScaledStyle::*)(double, int16_t);
    // Member pointers tie each getter and setter to the field they must reach, so one loop can
    // catch an accessor wired to the wrong length. A new scaled length needs a row here.
    const struct {
        const char* name;
        Getter get;
        Setter set;
        double DimStyleRecord::*field;
    } lengths[] = {
        {"ExtensionOver", &DimScaledStyle::GetExtensionOver, &DimScaledStyle::SetExtensionOver,
         &DimStyleRecord::ExtensionOver},
        {"ExtensionGap", &DimScaledStyle::GetExtensionGap, &DimScaledStyle::SetExtensionGap,
         &DimStyleRecord::ExtensionGap},
        {"TextOffset", &DimScaledStyle::GetTextOffset, &DimScaledStyle::SetTextOffset,
         &DimStyleRecord::TextOffset},
        {"NextOffset", &DimScaledStyle::GetNextOffset, &DimScaledStyle::SetNextOffset,
         &DimStyleRecord::NextOffset},
        {"FirstOffset", &DimScaledStyle::GetFirstOffset, &DimScaledStyle::SetFirstOffset,
         &DimStyleRecord::FirstOffset},
        {"ArrowLeader", &DimScaledStyle::GetArrowLeader, &DimScaledStyle::SetArrowLeader,
         &DimStyleRecord::ArrowLeader},
        {"ArrowHeight", &DimScaledStyle::GetArrowHeight, &DimScaledStyle::SetArrowHeight,
         &DimStyleRecord::ArrowHeight},
        {"ArrowLength", &DimScaledStyle::GetArrowLength, &DimScaledStyle::SetArrowLength,
         &DimStyleRecord::ArrowLength},
    };
    for (const auto& l : lengths) {
        DimStyleRecord r;
        // The wrapper works on r itself, not on a copy, so what the setters store can be read
        // straight from the record.
        DimScaledStyle scaled(r, 2.0);
        (scaled.*l.set)(0.2, 0);
        // Flag 0 means display size: 0.2 shown at scale 2 is stored as 0.2 / 2 = 0.1, and reading
        // multiplies it back. Flag 1 bypasses the scale both ways, so the same 0.2 is then stored
        // unchanged.
        EXPECT_DOUBLE_EQ(r.*l.field, 0.1) << l.name;
        EXPECT_DOUBLE_EQ((scaled.*l.get)(0), 0.2) << l.name;
        EXPECT_DOUBLE_EQ((scaled.*l.get)(1), 0.1) << l.name;
        (scaled.*l.set)(0.2, 1);
        EXPECT_DOUBLE_EQ(r.*l.field, 0.2) << l.name;
    }
    DimStyleRecord r;
    DimScaledStyle scaled(r, 2.0);
    scaled.SetFontHeight(1.0, 0, DIM_KIND_HORIZONTAL, false);
    EXPECT_DOUBLE_EQ(r.FontHeight, 0.5);
    EXPECT_DOUBLE_EQ(scaled.GetFontHeight(0), 1.0);
    // A view of scale 0 stores what it is given rather than infinities.
    DimScaledStyle flat(r, 0.0);
    flat.SetTextOffset(0.3, 0);
    EXPECT_DOUBLE_EQ(r.TextOffset, 0.3);
}

// Twice the text height with spacing following it: which spacing grows, by kind.
TEST(DimStyle, FontHeightScalesTheSpacingOfTheKind) {
    // One bit for each length that may follow the text height, so that a kind's expected set fits
    // in a single mask.
    enum : unsigned { AL = 1, AH = 2, LD = 4, GAP = 8, OVR = 16, TXT = 32, FIRST = 64, NEXT = 128 };
    const struct {
        uint8_t kind;
        // The lengths expected to double. The angular kind is the one row with all eight; the
        // others leave out the first offset, the arrow leader, or both the first and next offsets.
        unsigned doubled;
    } cases[] = {
        {DIM_KIND_HORIZONTAL, AL | AH | LD | GAP | OVR | TXT | NEXT},
        {DIM_KIND_LINEAR, AL | AH | LD | GAP | OVR | TXT | NEXT},
        {'T', AL | AH | GAP | OVR | TXT | FIRST | NEXT},
        {DIM_KIND_BALLOON_LEADER, AL | AH | GAP | OVR | TXT | FIRST | NEXT},
        {'\\', AL | AH | LD | GAP | OVR | TXT},
        {'_', AL | AH | LD | GAP | OVR | TXT},
        {DIM_KIND_ANGULAR, AL | AH | LD | GAP | OVR | TXT | FIRST | NEXT},
    };
    for (const auto& c : cases) {
        for (bool follows : {true, false}) {
            DimStyleRecord r;
            const DimStyleRecord before = r;
            DimScaledStyle scaled(r, 1.0);
            // The return value is the ratio of new to old height: the default height is 0.25, so
            // 0.5 gives 2. It is returned even when the spacing does not follow.
            EXPECT_DOUBLE_EQ(scaled.SetFontHeight(0.5, 0, c.kind, follows), 2.0);
            auto factor = [&](unsigned bit) { return follows && (c.doubled & bit) != 0 ? 2.0 : 1.0; };
            EXPECT_DOUBLE_EQ(r.ArrowLength, before.ArrowLength * factor(AL)) << c.kind;
            EXPECT_DOUBLE_EQ(r.ArrowHeight, before.ArrowHeight * factor(AH)) << c.kind;
            EXPECT_DOUBLE_EQ(r.ArrowLeader, before.ArrowLeader * factor(LD)) << c.kind;
            EXPECT_DOUBLE_EQ(r.ExtensionGap, before.ExtensionGap * factor(GAP)) << c.kind;
            EXPECT_DOUBLE_EQ(r.ExtensionOver, before.ExtensionOver * factor(OVR)) << c.kind;
            EXPECT_DOUBLE_EQ(r.TextOffset, before.TextOffset * factor(TXT)) << c.kind;
            EXPECT_DOUBLE_EQ(r.FirstOffset, before.FirstOffset * factor(FIRST)) << c.kind;
            EXPECT_DOUBLE_EQ(r.NextOffset, before.NextOffset * factor(NEXT)) << c.kind;
        }
    }
}

// A list holding one standard of a code, with values that differ from every built-in.
std::unique_ptr<DimStdDefs> ListWith(uint16_t code) {
    auto list = std::make_unique<DimStdDefs>(DimStdDefs::Empty{});
    DimStdEntry e;
    // The entry starts from the code's built-in values, so fields not overwritten below, such as
    // the arrow length, keep them.
    dim_InitStyleRecord(&e.Record, code);
    e.Record.SetName("Shop");
    e.Record.TextOffset = 0.5;
    e.Record.ArrowType = 7;
    e.Record.Precision = 1;
    e.Record.TolPrecision = 2;
    e.Record.WitnessStart = 0;
    e.Record.WitnessEnd = 0;
    e.Record.FontIndex = 5;
    e.Record.FontHeight = 0.4;
    // Two flags are set so that the tests can see one cleared and the other carried over when the
    // standard is applied.
    e.Record.DimFlags = DIMFLAG_STACKED_FRACTION | DIMFLAG_SCALE_WITH_TEXT;
    e.Record.LeaderPresent = 1;
    list->Add(e);
    return list;
}

TEST(DimStyle, ApplyingAStandard) {
    {
        // Without a list: the built-in values of the code.
        DimStyleRecord r;
        dim_ApplyStandard(&r, DIM_STD_DIN, true);
        EXPECT_EQ(r.StandardCode, DIM_STD_DIN);
        EXPECT_DOUBLE_EQ(r.ArrowLength, 0.25);
        // There is no result to check for a null record; the call only has to return.
        dim_ApplyStandard(nullptr, DIM_STD_DIN, true);
    }
    {
        // A drafting standard leaves precision, extension lines and font.
        const ScopedList list(ListWith(DIM_STD_ISO));
        DimStyleRecord r;
        dim_ApplyStandard(&r, DIM_STD_ISO, true);
        EXPECT_STREQ(r.Name, "Shop");
        EXPECT_DOUBLE_EQ(r.TextOffset, 0.5);
        EXPECT_EQ(r.ArrowType, 7);
        EXPECT_EQ(r.LeaderPresent, 1);
        EXPECT_EQ(r.DimFlags, DIMFLAG_SCALE_WITH_TEXT);  // stacked fraction cleared
        EXPECT_EQ(r.Precision, 3);
        EXPECT_EQ(r.WitnessStart, 1);
        EXPECT_EQ(r.FontIndex, DIM_STROKE_FONT);
        // A code the list does not hold: the values of code 0.
        dim_ApplyStandard(&r, DIM_STD_DIN, true);
        // Once a list is set, a code missing from it gives code 0, not the built-in DIN values
        // that the first block got without a list.
        EXPECT_EQ(r.StandardCode, DIM_STD_NONE);
        EXPECT_EQ(r.TextPlacement, DIM_PLACE_HORIZONTAL);
    }
    {
        const ScopedList list(ListWith(DIM_STD_DUAL_STACKED));
        DimStyleRecord r;
        // This standard, unlike the ISO one, does carry precision and witness lines across. The
        // last argument decides only on the font, as the second call on the same record shows.
        dim_ApplyStandard(&r, DIM_STD_DUAL_STACKED, false);
        EXPECT_EQ(r.Precision, 1);
        EXPECT_EQ(r.TolPrecision, 2);
        EXPECT_EQ(r.WitnessStart, 0);
        EXPECT_EQ(r.WitnessEnd, 0);
        EXPECT_EQ(r.FontIndex, DIM_STROKE_FONT);  // no font asked for
        dim_ApplyStandard(&r, DIM_STD_DUAL_STACKED, true);
        EXPECT_EQ(r.FontIndex, 5);
        EXPECT_DOUBLE_EQ(r.FontHeight, 0.4);
    }
}

TEST(DimStyle, MatchingAStandard) {
    DimStyleRecord a;
    DimStyleRecord b;
    dim_InitStyleRecord(&a, DIM_STD_ANSI);
    dim_InitStyleRecord(&b, DIM_STD_ANSI);
    b.Precision = 6;  // not a defining field
    b.TextOffset += 1e-9;
    EXPECT_EQ(dim_StyleMatchesStandard(a, b), 1);
    // The additions accumulate: the offset is now 1.1e-8 away from a, beyond the tolerance, while
    // the 1e-9 difference before it still matched.
    b.TextOffset += 1e-8;
    EXPECT_EQ(dim_StyleMatchesStandard(a, b), 0);
    // Copying a back first removes the earlier differences, so each following mismatch is caused
    // by a single field.
    b = a;
    b.DimFlags |= DIMFLAG_SCALE_WITH_TEXT;
    EXPECT_EQ(dim_StyleMatchesStandard(a, b), 0);
    b = a;
    b.StandardCode = DIM_STD_DIN;
    EXPECT_EQ(dim_StyleMatchesStandard(a, b), 0);
    // The dual and fraction standards match on their code alone.
    dim_InitStyleRecord(&a, DIM_STD_FRACTION);
    b = a;
    b.ArrowType = 3;
    EXPECT_EQ(dim_StyleMatchesStandard(a, b), 1);

    // Without a list the search returns 0, even for a fraction record that would match on its code
    // alone.
    EXPECT_EQ(dim_FindMatchingStandard(a), 0);  // no list
    const ScopedList list(ListWith(DIM_STD_ISO));
    DimStyleRecord r;
    dim_ApplyStandard(&r, DIM_STD_ISO, false);
    // The entry is found although r kept its own precision of 3 against the entry's 1, and lacks
    // the stacked-fraction bit that ListWith set.
    EXPECT_EQ(dim_FindMatchingStandard(r), DIM_STD_ISO);
    r.ArrowType = 2;
    // One changed defining field is enough to lose the match. The result 0 stands both for no
    // match and for no list, so callers cannot tell the two apart.
    EXPECT_EQ(dim_FindMatchingStandard(r), 0);
}

}  // namespace
