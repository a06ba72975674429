// The solid class: construction defaults, the silhouette and fine-facet mark,
// the class services, edge records, holes and blend kinds.
#include <gtest/gtest.h>

#include <functional>

#include "modeling/base/units.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "tests/cad_entities/solids/solid_fixture.h"

namespace torvex::test {
namespace {

using SolidClassTest = SolidFixture;

// Ignores its argument and answers four different numbers, 2 to 5, so that two swapped fields
// would show in the checks.
SolidDisplayPrefs Prefs32(uint8_t) {
    SolidDisplayPrefs p;
    p.silhouette = 2;
    p.resolution = 3;
    p.isoU = 4;
    p.isoV = 5;
    return p;
}

TEST_F(SolidClassTest, ConstructionTakesDefaultsAndDisplayPreferences) {
    SolidClass plain;
    EXPECT_EQ(plain.Type(), ENT_SOLID);
    EXPECT_EQ(plain.RefFace1(), -1);
    EXPECT_EQ(plain.RefFace2(), 0);
    EXPECT_EQ(plain.data.I1, -1);
    EXPECT_EQ(plain.data.I2, -1);
    EXPECT_EQ(plain.data.MaterialIndex, -1);
    EXPECT_EQ(plain.data.Silhouette, 2);
    EXPECT_EQ(plain.DisplayResolution(), 2);
    EXPECT_EQ(plain.data.FacetState, 1);
    EXPECT_FALSE(plain.Body());
    EXPECT_FALSE(plain.data.BlendEdges.has_value());
    EXPECT_FALSE(plain.FeatureRefs().has_value());

    // The setter hands back the source it replaces. That one returns straight after the
    // construction, so no solid built later meets Prefs32.
    const SolidDisplayPrefsSource before = Solid_SetDisplayPrefsSource(&Prefs32);
    SolidClass s;
    Solid_SetDisplayPrefsSource(before);
    EXPECT_EQ(s.data.Silhouette, 2);
    EXPECT_EQ(s.DisplayResolution(), 3);
    EXPECT_EQ(s.data.IsoU, 4);
    EXPECT_EQ(s.data.IsoV, 5);
    // The fine-facet mark is 100 added to the stored silhouette: 2 becomes 102 while
    // GetSilhouetteMode still answers 2. A new mode keeps the mark (101), a second set does not
    // add up to 201, and a second clear stays at 1.
    s.SetFineFacets(true);
    EXPECT_EQ(s.data.Silhouette, 102);
    EXPECT_EQ(s.GetSilhouetteMode(), 2);
    EXPECT_TRUE(s.ForcesFineFacets());
    s.SetSilhouetteMode(1);
    EXPECT_EQ(s.data.Silhouette, 101);
    s.SetFineFacets(true);
    EXPECT_EQ(s.data.Silhouette, 101);
    s.SetFineFacets(false);
    s.SetFineFacets(false);
    EXPECT_EQ(s.data.Silhouette, 1);
}

TEST_F(SolidClassTest, ServicesKeepTheirValuesOnRefusedInput) {
    SolidClass s;
    s.SetDensity(2.5);
    // A negative density is dropped and the 2.5 set before it stays. Null axes and the colour of a
    // face without an entry follow the same rule: what was there is kept.
    s.SetDensity(-1.0);
    EXPECT_EQ(s.GetDensity(), 2.5);
    const Pt3D x(0, 1, 0), y(0, 0, 1);
    s.SetFrameAxes(&x, &y);
    s.SetFrameAxes(nullptr, nullptr);
    EXPECT_EQ(s.data.XAxis, x);
    EXPECT_EQ(s.data.YAxis, y);
    Color8 out(9, 9, 9);
    EXPECT_FALSE(s.GetFaceColor(7, &out));
    EXPECT_EQ(out, Color8(9, 9, 9));
    s.data.FaceColors[7] = Color8(1, 2, 3);
    EXPECT_TRUE(s.GetFaceColor(7, &out));
    EXPECT_EQ(out, Color8(1, 2, 3));
}

// FeatureData hands out a reference into the solid and not a copy, so a write on either side is
// seen on the other at once: faceId is RefFace1, secondFaceId is RefFace2. The last check compares
// addresses.
TEST_F(SolidClassTest, FeatureDataIsTheSolidsOwnFields) {
    SolidClass s;
    FeatureSolidData& view = s.FeatureData();
    view.faceId = 42;
    view.featureState = FEAT_STATE_SUPPRESSED;
    view.faceIds = {1, 2};
    EXPECT_EQ(s.RefFace1(), 42);
    EXPECT_EQ(s.SuppressState(), SOLID_SUPPRESSED);
    EXPECT_EQ(s.FaceIds(), (std::vector<int32_t>{1, 2}));
    s.RefFace2() = 5;
    EXPECT_EQ(view.secondFaceId, 5);
    EXPECT_EQ(feat_DataOf(&s), &view);
}

TEST_F(SolidClassTest, PrimitiveSubtypes) {
    // Every byte value is tried, so the gaps count as much as the ranges: 102 is a primitive, 103
    // is not. The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would
    // not end.
    for (int sub = 0; sub < 256; ++sub) {
        const bool expected = (sub >= 100 && sub <= 102) || sub == 110 || (sub >= 120 && sub <= 122) ||
                              (sub >= 130 && sub <= 132) || (sub >= 135 && sub <= 137) ||
                              (sub >= 140 && sub <= 142) || (sub >= 150 && sub <= 152) ||
                              (sub >= 160 && sub <= 165);
        EXPECT_EQ(SolidClass::IsPrimitiveSubtype(static_cast<uint8_t>(sub)), expected) << sub;
    }
}

TEST_F(SolidClassTest, EdgeRecordsByCode) {
    SolidClass s;
    ASSERT_TRUE(s.SetEdgeValue(1, 7, 0, 2.5));
    ASSERT_EQ(s.data.BlendEdges->size(), 1u);
    BlendEdgeRec expected;
    expected.EdgeId = 7;
    expected.Value1 = 2.5;
    const BlendEdgeRec& r = s.data.BlendEdges->front();
    EXPECT_EQ(r.Value1, 2.5);
    EXPECT_EQ(r.Value2, 0.0);
    EXPECT_EQ(r.Ref1, -1);
    EXPECT_EQ(r.Kind, 0);
    // Edge 7 has a record by now, so code 2 fills in its Value2 and the list keeps one entry.
    ASSERT_TRUE(s.SetEdgeValue(2, 7, 0, 4.0));
    EXPECT_EQ(s.data.BlendEdges->size(), 1u);
    EXPECT_EQ(s.FindEdgeRecord(7)->Value1, 2.5);
    EXPECT_EQ(s.FindEdgeRecord(7)->Value2, 4.0);
    ASSERT_TRUE(s.SetEdgeValue(9, 8, 8, 0));
    EXPECT_EQ(s.FindEdgeRecord(8)->Value1, 0.0);
    // Kind and option travel as one byte: wider values are refused.
    EXPECT_FALSE(s.SetEdgeValue(11, 7, 300, 0));
    // A refused value has to leave the record alone: cut down to a byte, 300 would have become 44,
    // but Kind is still 0. The largest value that fits, 255, is taken.
    EXPECT_FALSE(s.SetEdgeValue(16, 7, -1, 0));
    EXPECT_EQ(s.FindEdgeRecord(7)->Kind, 0);
    EXPECT_TRUE(s.SetEdgeValue(16, 7, 255, 0));
    EXPECT_EQ(s.FindEdgeRecord(7)->Option, 255);

    // Every code reads back what it set; unknown codes set and read nothing.
    const struct {
        int code;
        bool isDouble;
    } codes[] = {{1, true},   {2, true},   {3, true},   {4, true},  {13, true}, {14, true},
                 {15, true},  {5, false},  {6, false},  {7, false}, {8, false}, {9, false},
                 {10, false}, {11, false}, {12, false}, {16, false}};
    for (const auto& c : codes) {
        // A fresh record for each code keeps a value set by an earlier one from passing the test.
        // Both 17 and 1.25 are offered and the code picks which is stored; the -5 starts reveal an
        // output left unwritten.
        BlendEdgeRec rec;
        ASSERT_TRUE(rec.SetValue(c.code, 17, 1.25)) << c.code;
        int32_t i = -5;
        double d = -5;
        ASSERT_TRUE(rec.GetValue(c.code, &i, &d));
        if (c.isDouble)
            EXPECT_EQ(d, 1.25) << c.code;
        else
            EXPECT_EQ(i, 17) << c.code;
    }
    BlendEdgeRec rec;
    // The known codes run from 1 to 16, so 17 and 0 are the nearest ones outside.
    EXPECT_FALSE(rec.SetValue(17, 1, 1));
    int32_t i = -5;
    EXPECT_FALSE(rec.GetValue(0, &i, nullptr));
    EXPECT_EQ(i, -5);
}

TEST_F(SolidClassTest, BlendAndShellAndTaperRecords) {
    BlendSolidClass blend;
    int32_t r3 = 0, r4 = 0;
    double v1 = -1;
    int16_t kind = -1;
    EXPECT_FALSE(blend.GetEdgeBlend(3, &r3, &r4, &v1, &kind));
    EXPECT_EQ(v1, -1);
    blend.SetEdgeBlend(3, 11, 12, 0.5, 2);
    ASSERT_TRUE(blend.GetEdgeBlend(3, &r3, &r4, &v1, &kind));
    EXPECT_EQ(r3, 11);
    EXPECT_EQ(r4, 12);
    EXPECT_EQ(v1, 0.5);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(blend.GetEdgeOption(99), 0);

    ShellSolidClass shell;
    shell.data.D1 = 0.2;
    // A thickness of 0.0 counts as a record, even with D1 at 0.2: face 5 answers 1 and gives 0.0,
    // while face 6, not yet set, answers 0.
    shell.SetFaceThickness(5, 0.0, 0);
    double t = -1;
    int16_t open = -1;
    ASSERT_EQ(shell.GetFaceThickness(5, &t, &open), 1);
    EXPECT_EQ(t, 0.0);
    EXPECT_EQ(shell.GetFaceThickness(6, &t, &open), 0);
    shell.SetFaceThickness(6, 0.3, 0);
    shell.SetFaceThickness(7, 0.4, 0);
    EXPECT_TRUE(shell.HasMixedFaceValues());

    TaperSolidClass taper;
    // The three calls share one record for face 4. The value follows each call, 3 to 5 to 6, but a
    // second id of -1 or 0 does not replace the stored 9.
    taper.SetFaceRecord(4, 9, 3.0);
    taper.SetFaceRecord(4, -1, 5.0);
    taper.SetFaceRecord(4, 0, 6.0);
    int32_t second = 0;
    double value = 0;
    ASSERT_TRUE(taper.GetFaceRecord(4, &second, &value));
    EXPECT_EQ(taper.data.BlendEdges->size(), 1u);
    EXPECT_EQ(value, 6.0);
    EXPECT_EQ(second, 9);
    EXPECT_FALSE(taper.GetFaceRecord(5, &second, &value));
}

TEST_F(SolidClassTest, HoleSettersCheckAndConvert) {
    HoleClass hole(solidsub::holePlain, 1, 2);
    EXPECT_EQ(hole.GetHoleKind(), solidsub::holePlain);
    EXPECT_EQ(hole.GetOptionB(), 1);
    EXPECT_EQ(hole.GetOptionA(), 2);
    const struct {
        const char* what;
        bool accepted;
        // The calls run in the loop below in row order, on the same hole, so the accepted rows
        // leave kind 213, option A 3 and option C 1 for the checks that follow.
        std::function<bool()> set;
    } rows[] = {
        {"kind 215", false, [&] { return hole.SetHoleKind(215); }},
        {"kind 213", true, [&] { return hole.SetHoleKind(213); }},
        {"option A 4", false, [&] { return hole.SetOptionA(4); }},
        {"option A 3", true, [&] { return hole.SetOptionA(3); }},
        {"option B -1", false, [&] { return hole.SetOptionB(-1); }},
        {"option C 2", false, [&] { return hole.SetOptionC(2); }},
        {"option C 1", true, [&] { return hole.SetOptionC(1); }},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.set(), row.accepted) << row.what;
    EXPECT_EQ(hole.GetHoleKind(), 213);
    EXPECT_TRUE(hole.IsHoleKind(213));
    EXPECT_FALSE(hole.IsHoleKind(212));
    EXPECT_TRUE(hole.IsOptionA(3));
    EXPECT_TRUE(hole.IsOptionC(1));

    hole.SetDiameter(10.0, false);
    EXPECT_EQ(hole.data.D1, 5.0);
    EXPECT_EQ(hole.GetDiameter(false), 10.0);
    // With true the angle is passed in radians and stored in degrees: 1.0 becomes 180/pi, about
    // 57.3. The diameter above is stored halved, as a radius.
    hole.SetAngle1(1.0, true);
    EXPECT_DOUBLE_EQ(hole.data.D3, 57.29577951308232);
    EXPECT_DOUBLE_EQ(hole.GetAngle1(true), 1.0);
    hole.SetLength2(2.0, false);
    // Here true asks for the document's display unit. The expected value uses the fixture's own
    // unit code, so the check does not depend on which unit that is.
    EXPECT_DOUBLE_EQ(hole.GetLength2(true), UNIT_ToDisplay(2.0, acis_.DocumentUnitCode()));
    EXPECT_EQ(hole.GetLength2(false), 2.0);
}

TEST_F(SolidClassTest, BlendKindTable) {
    constexpr int32_t A = SOLID_BLEND_FLAG_A, B = SOLID_BLEND_FLAG_B, C = SOLID_BLEND_FLAG_C,
                      D = SOLID_BLEND_FLAG_D;
    // Each row gives a subtype and the fields that pick the code within it. For 235 at most one
    // field is set per row, and with all of them at zero the code is A | C | D | 1.
    const struct {
        uint8_t sub;
        int16_t s1, s2, s4;
        double d3;
        int32_t code;
        bool distanceInD6;
    } rows[] = {
        {235, 4, 0, 0, 0, 256, false},
        {235, 0, 0, 21, 0, 4096, false},
        {235, 0, 0, 0, 1, A | C | 2, false},
        {235, 0, 0, 0, 0, A | C | D | 1, false},
        {235, 0, 1, 0, 0, C | 2048, false},
        {236, 1, 0, 0, 0, A | 8, false},
        {236, 2, 0, 0, 0, A | 16, false},
        {236, 3, 0, 0, 0, C | 512, false},
        {236, 6, 0, 0, 0, 1024, false},
        {236, 10, 0, 0, 0, A | 32, false},
        {236, 7, 0, 0, 0, 0, false},
        {222, 0, 0, 0, 0, A | 4, false},
        {221, 0, 0, 0, 0, A | 64, false},
        {211, 0, 0, 0, 0, A | B | C | D | 1, true},
        {211, 0, 20, 0, 0, A | B | C | D | 2, true},
        {211, 0, 21, 0, 0, A | B | 8, false},
        {211, 0, 22, 0, 0, B | C | 2048, false},
        {211, 0, 51, 0, 0, B | C | 4096, false},
        {175, 0, 0, 0, 0, A | B | C | D | 4, true},
        {175, 0, 40, 0, 0, B | C | D | 1024, true},
        {176, 0, 0, 0, 0, B | C | D | 256, true},
        {176, 0, 30, 0, 0, B | C | D | 512, true},
        {120, 0, 0, 0, 0, 0, false},
    };
    for (const auto& row : rows) {
        SolidClass s;
        s.SetSubType(row.sub);
        s.data.S1 = row.s1, s.data.S2 = row.s2, s.data.S4 = row.s4, s.data.D3 = row.d3;
        // Starting at 7, neither 0 nor 1, shows an output left unwritten. In the call B comes
        // before A.
        int16_t hasA = 7, hasB = 7;
        const int32_t code = Solid_GetBlendKind(s, &hasB, &hasA);
        EXPECT_EQ(code, row.code) << int(row.sub) << "/" << row.s1 << "/" << row.s2;
        if (code != 0) {
            EXPECT_EQ(hasA, Solid_BlendKindHasA(code) ? 1 : 0);
            EXPECT_EQ(hasB, Solid_BlendKindHasB(code) ? 1 : 0);
        }
        EXPECT_EQ(Solid_BlendDistanceField(s, -1) == &s.data.D6, row.distanceInD6);
    }
    SolidClass s;
    s.SetSubType(235);
    // The sign is dropped: -3.0 is stored as 3.0. Subtype 235 keeps it in D2, in line with the
    // false in its rows above.
    Solid_SetBlendDistance(s, -3.0);
    EXPECT_EQ(s.data.D2, 3.0);
    double d = 0;
    EXPECT_TRUE(Solid_GetBlendDistance(s, &d));
    EXPECT_EQ(d, 3.0);
    EXPECT_TRUE(Solid_BlendHasDistance(s, -1));
}

}  // namespace
}  // namespace torvex::test
