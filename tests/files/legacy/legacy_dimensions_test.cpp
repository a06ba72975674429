// The legacy reader's dimensions over files the stream writes: the linear
// kinds and their extras, the radial kinds, the text split at "#", the
// tolerance-display map, the text object's font, and an angular dimension
// built from its second pair of legs.
#include <gtest/gtest.h>

#include "modeling/files/legacy/legacy_reader.h"
#include "tests/files/legacy/legacy_writer.h"

namespace torvex::test {
namespace {

// Each test passes a callback that writes a single dimension record, so the entities that come
// back show directly what the reader made of that record, or that it dropped it.
LegacyReadResult ReadOne(const std::function<void(LegacyStream&)>& record) {
    return LegacyReadLevel(1, record);
}

// Kinds 0, 1, 2 and 5 have one row each. Kind 4 has three and takes its subtype from the
// direction: (0,1,0) gives 78, (2,0,0) gives 77, and a zero vector, which points nowhere, gives no
// entity.
TEST(LegacyDimensions, LinearKindsGiveTheirSubtypes) {
    struct Case {
        int16_t kind;
        // Need not be a unit vector: the rows with lengths 2 and 3 still get a subtype.
        Pt3D direction;
        int subtype;  // 0: left out
    };
    const Case cases[] = {
        {0, Pt3D(1, 0, 0), 78}, {1, Pt3D(1, 0, 0), 77}, {2, Pt3D(1, 0, 0), 79},
        {3, Pt3D(1, 0, 0), 0},  {4, Pt3D(0, 1, 0), 78}, {4, Pt3D(2, 0, 0), 77},
        {4, Pt3D(0, 0, 0), 0},  {5, Pt3D(0, 3, 0), 97}, {9, Pt3D(1, 0, 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const LegacyReadResult r =
            ReadOne([&](LegacyStream& s) { WriteLinearDim(s, {"12"}, c.kind, c.direction, 2); });
        // A kind that is left out must not fail the read, so ok is 1 even in the rows that expect
        // no entity.
        ASSERT_EQ(r.ok, 1);
        ASSERT_EQ(r.in.entities.size(), c.subtype == 0 ? 0u : 1u);
        if (c.subtype == 0)
            continue;
        const LegacyEntity& e = r.in.entities[0];
        EXPECT_EQ(e.shape, LegacyShape::Dimension);
        EXPECT_EQ(e.arcKind, 'L');
        EXPECT_EQ(e.subtype, c.subtype);
        ASSERT_EQ(e.controlPoints.size(), 3u);
        // Kind 4 alone carries the extras; for the other kinds the flag must be off, and the
        // extension and witness fields are not compared.
        EXPECT_EQ(e.dimension.extras, c.kind == 4);
        if (c.kind == 4) {
            EXPECT_EQ(e.dimension.witnessStart, 0);
            EXPECT_EQ(e.dimension.witnessEnd, 1);
            EXPECT_FLOAT_EQ(e.dimension.extensionGap, 0.25f);
            EXPECT_FLOAT_EQ(e.dimension.extensionOver, 0.75f);
            EXPECT_EQ(e.dimension.lineInside, 1);
        }
        // The display group.
        EXPECT_EQ(e.dimension.textPlacement, 3);
        EXPECT_EQ(e.dimension.zeros, 0x5);
        EXPECT_EQ(e.dimension.tolPrecision, 2);
        EXPECT_FLOAT_EQ(e.dimension.arrowHeight, 0.2f);
    }
}

// The rows pin two independent mappings. Text splits at the first "#" only, so "#NOTE#B" gives an
// empty prefix and the suffix "NOTE#B", and text without "#" is all prefix. Tolerance displays 0,
// 2 and 7 map to modes 1, 13 and 3, while 9 gives 1, the same as 0.
TEST(LegacyDimensions, TheCommonFieldsMapToTheStyle) {
    struct Case {
        const char* text;
        uint8_t tolDisplay;
        const char* prefix;
        const char* suffix;
        int16_t mode;
    };
    const Case cases[] = {
        {"12.5#TYP", 2, "12.5", "TYP", 13},
        {"12.5", 0, "12.5", "", 1},
        {"#NOTE#B", 7, "", "NOTE#B", 3},
        {"", 9, "", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LegacyDimensionBase base;
        base.text = c.text;
        base.tolDisplay = c.tolDisplay;
        // 0.5 and 0.25 are exact in binary, so the double comparisons below hold even after a pass
        // through float; a value like 0.1f would not equal 0.1.
        base.upper = 0.5f;
        base.lower = 0.25f;
        base.precision = 2;
        base.arrow = 3;
        base.fontHeight = 2.5;
        const LegacyReadResult r = ReadOne([&](LegacyStream& s) { WriteRadialDim(s, base, 1); });
        ASSERT_EQ(r.ok, 1);
        ASSERT_EQ(r.in.entities.size(), 1u);
        const LegacyEntity& e = r.in.entities[0];
        EXPECT_EQ(e.arcKind, 'R');
        EXPECT_EQ(e.subtype, 93);
        EXPECT_EQ(e.dimension.prefix, c.prefix);
        EXPECT_EQ(e.dimension.suffix, c.suffix);
        EXPECT_EQ(e.dimension.toleranceMode, c.mode);
        EXPECT_DOUBLE_EQ(e.dimension.upper, 0.5);
        EXPECT_DOUBLE_EQ(e.dimension.lower, 0.25);
        EXPECT_EQ(e.dimension.precision, 2);
        // Stored one higher than written: arrow 3 comes back as 4.
        EXPECT_EQ(e.dimension.arrowType, 4);
        EXPECT_TRUE(e.dimension.hasFont);
        EXPECT_FLOAT_EQ(e.dimension.fontHeight, 2.5f);
        // The later of the two tolerance-precision and zero bytes counts.
        EXPECT_EQ(e.dimension.tolPrecision, 1);
        EXPECT_EQ(e.dimension.zeros, 0xA);
        EXPECT_EQ(e.dimension.textPlacement, 4);
        // Plane: the second vector, and the first crossed with it.
        EXPECT_DOUBLE_EQ(e.points[0].x, 1.0);
        EXPECT_DOUBLE_EQ(e.points[1].y, 1.0);
    }
    // With the value 1 used above, this covers flags 0 to 3, which give subtypes 92 to 95 in
    // order. These records set only the text, so no font height is given and hasFont must stay
    // false.
    for (uint8_t flags : {0, 2, 3}) {
        const LegacyReadResult r = ReadOne([&](LegacyStream& s) { WriteRadialDim(s, {"5"}, flags); });
        ASSERT_EQ(r.in.entities.size(), 1u);
        EXPECT_EQ(r.in.entities[0].subtype, flags == 0 ? 92 : flags == 2 ? 94 : 95);
        EXPECT_FALSE(r.in.entities[0].dimension.hasFont);
    }
}

// The points are numbered from 1, so a6 is a[5], the vertex at the origin. The first legs,
// (10,0,0) and (20,0,0), have a zero cross product and span no angle; the second, (10,0,0) and
// (0,10,0), do.
TEST(LegacyDimensions, AnAngularDimensionWhoseFirstLegsAreParallelUsesItsSecondPair) {
    // Legs from a6: a2 and a3 on one line through a6; a4 and a5 at a right angle.
    const Pt3D a[8] = {{3, 3, 0},  {10, 0, 0}, {20, 0, 0}, {10, 0, 0},
                       {0, 10, 0}, {0, 0, 0},  {0, 0, 1},  {1, 0, 0}};
    const LegacyReadResult r = ReadOne([&](LegacyStream& s) { WriteAngularDim(s, {"90"}, a); });
    ASSERT_EQ(r.ok, 1);
    ASSERT_EQ(r.in.entities.size(), 1u);
    const LegacyEntity& e = r.in.entities[0];
    EXPECT_EQ(e.arcKind, 'A');
    ASSERT_EQ(e.controlPoints.size(), 6u);
    EXPECT_DOUBLE_EQ(e.controlPoints[1].x, 10.0);
    // This check tells the pairs apart: a5 has y = 10, while a3 has y = 0. The x of 10 above would
    // fit a2 as well as a4.
    EXPECT_DOUBLE_EQ(e.controlPoints[3].y, 10.0);
    EXPECT_DOUBLE_EQ(e.controlPoints[4].x, 3.0);
    // All four legs on one line: nothing is made.
    const Pt3D flat[8] = {{3, 3, 0},  {10, 0, 0}, {20, 0, 0}, {30, 0, 0},
                          {40, 0, 0}, {0, 0, 0},  {0, 0, 1},  {1, 0, 0}};
    const LegacyReadResult none = ReadOne([&](LegacyStream& s) { WriteAngularDim(s, {"0"}, flat); });
    // Legs without an angle drop the dimension but are no read error.
    ASSERT_EQ(none.ok, 1);
    EXPECT_TRUE(none.in.entities.empty());
}

}  // namespace
}  // namespace torvex::test
