// The feature pages of one table each (see solid_feature_pages.h).
#include "modeling/dialogs/properties/solid/solid_feature_pages.h"

#include <algorithm>

#include "modeling/acis/features/arrays.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"

namespace {

using F = SolidRowForm;
using W = SolidRowWrite;
using M = SolidRowMark;

// Labels.
constexpr uint32_t kTextThickness = 1139, kTextBlend = 1233, kTextDraft = 1030, kTextX = 2743, kTextY = 135;
constexpr uint32_t kTextCopies = 7500, kTextRows = 7501, kTextFirstAngle = 7502, kTextSecondAngle = 7503;
constexpr uint32_t kTextFirstValue = 7504, kTextSecondValue = 7505, kTextAngle = 623, kTextTwist = 1023;
constexpr uint32_t kTextWall = 1054, kTextOffset = 7514, kTextRadius = 7515, kTextStitchTolerance = 7521;
constexpr uint32_t kTextHealTolerance = 7522, kTextDistance = 4322, kTextStart = 2117, kTextEnd = 2118;

// Subtypes.
constexpr uint8_t kLathe = 1, kSweep = 3, kBend = 50, kTwist = 51, kStretch = 52, kBoss = 215;
constexpr uint8_t kStitch = 223, kLoft = 226, kParting = 232, kThicken = 242, kLinearArray = 253;

// Rows at the two usual places of a page: the label left, the field right.
constexpr SolidPageField At(int row, uint32_t label, int32_t id) {
    // Rows are 25 apart. Row 2 has top 54, so its label spans 54 to 67 and its field 51 to 74,
    // leaving 2 before the field of row 3 starts at 76. The casts are there because the sums are
    // int, which brace initialization does not narrow silently.
    const int16_t top = static_cast<int16_t>(4 + 25 * row);
    return {label,
            2,
            top,
            62,
            static_cast<int16_t>(top + 13),
            id,
            67,
            static_cast<int16_t>(top - 3),
            195,
            static_cast<int16_t>(top + 20)};
}
// The same pitch as At, but 5 lower and with slightly different edges: row 1 has top 34, its label
// spans 34 to 47 and its field 31 to 54.
constexpr SolidPageField Near(int row, uint32_t label, int32_t id) {
    const int16_t top = static_cast<int16_t>(9 + 25 * row);
    return {label,
            8,
            top,
            62,
            static_cast<int16_t>(top + 13),
            id,
            68,
            static_cast<int16_t>(top - 3),
            194,
            static_cast<int16_t>(top + 20)};
}

// Rows stand in page order, not in member order: the first row edits D2 and the second D1. A row's
// index therefore does not tell which member it writes.
constexpr SolidValueRow kBossRows[] = {
    {At(0, kTextThickness, BOSSPAGE_LENGTH), F::kLength, &SolidData::D2},
    {At(1, SOLIDPAGE_TEXT_DIAMETER, BOSSPAGE_DIAMETER), F::kDiameter, &SolidData::D1},
    {At(2, kTextBlend, BOSSPAGE_SECOND_LENGTH), F::kLength, &SolidData::D3},
    {At(3, kTextDraft, BOSSPAGE_ANGLE), F::kAngle, &SolidData::D4},
};
// The grid: copies along the first direction (S1), rows along the second (S2).
constexpr SolidValueRow kArrayRows[] = {
    {At(0, kTextCopies, ARRAYPAGE_COPIES), F::kCount, nullptr, &SolidData::S1},
    {At(1, kTextRows, ARRAYPAGE_ROWS), F::kCount, nullptr, &SolidData::S2},
    {At(2, kTextX, ARRAYPAGE_SPACING), F::kLength, &SolidData::D1},
    {At(3, kTextY, ARRAYPAGE_ROW_SPACING), F::kLength, &SolidData::D2},
};
// Row order is also the index order that Value and CheckRow work with, here and in the other
// tables, so inserting a row shifts the ones after it.
constexpr SolidValueRow kPartingRows[] = {
    {At(0, kTextFirstAngle, PARTINGPAGE_FIRST), F::kAngle, &SolidData::D1},
    {At(1, kTextSecondAngle, PARTINGPAGE_SECOND), F::kAngle, &SolidData::D2},
};
constexpr SolidValueRow kLoftRows[] = {
    {At(0, kTextFirstValue, LOFTPAGE_FIRST), F::kPlain, &SolidData::D1},
    {At(1, kTextSecondValue, LOFTPAGE_SECOND), F::kPlain, &SolidData::D2},
};
constexpr SolidValueRow kLatheRows[] = {
    {At(0, kTextAngle, LATHEPAGE_ANGLE), F::kAngle, &SolidData::D1},
    {At(1, kTextDraft, LATHEPAGE_DRAFT), F::kAngle, &SolidData::D2},
};
constexpr SolidValueRow kSweepRows[] = {
    {At(0, kTextTwist, SWEEPPAGE_TWIST), F::kAngle, &SolidData::D1},
    {At(1, kTextDraft, SWEEPPAGE_DRAFT), F::kAngle, &SolidData::D2},
};
constexpr SolidValueRow kThickenRows[] = {
    {At(0, kTextWall, THICKENPAGE_THICKNESS), F::kLength, &SolidData::D1},
};
// WriteMore of the offset face page reads this row as Value(0), so the distance must stay first.
constexpr SolidValueRow kOffsetRows[] = {
    {At(0, kTextOffset, OFFSETPAGE_DISTANCE), F::kLength, &SolidData::D1},
};
// The angle has the plain form here, as both twist rows do, while the boss, parting, lathe and
// sweep angles use the angle form. Check the form when copying a row from one table to another.
constexpr SolidValueRow kBendRows[] = {
    {Near(0, kTextRadius, BENDPAGE_RADIUS), F::kLength, &SolidData::D1},
    {Near(1, kTextAngle, BENDPAGE_ANGLE), F::kPlain, &SolidData::D2},
};
// The stitch tolerance is a length; the healing tolerance is kept as the kernel takes it.
constexpr SolidValueRow kStitchRows[] = {
    {Near(0, kTextStitchTolerance, STITCHPAGE_TOLERANCE), F::kLength, &SolidData::D1},
    {Near(1, kTextHealTolerance, STITCHPAGE_HEAL), F::kPlain, &SolidData::D3},
};
// The sketch plane's distance from the plane the sketch was made on.
constexpr SolidValueRow kSketchRows[] = {
    {{kTextOffset, 2, 9, 62, 22, SKETCHPAGE_OFFSET, 68, 6, 194, 29}, F::kLength, &SolidData::D1},
};
// The distance the stretch moves its second point by.
constexpr SolidValueRow kStretchRows[] = {
    {Near(0, kTextDistance, STRETCHPAGE_DISTANCE), F::kLength, &SolidData::D2},
};
constexpr SolidValueRow kTwistRows[] = {
    {Near(0, kTextStart, TWISTPAGE_START), F::kPlain, &SolidData::D1},
    {Near(1, kTextEnd, TWISTPAGE_END), F::kPlain, &SolidData::D2},
};

// The write and mark policies go in pairs: kWhenDiffers with kWritten, kAlways with kEvery.
// Changing one alone would break the match between the solids written and the solids rebuilt.
constexpr SolidValuePageTable kBossTable =
    SolidValueTable(37, kBoss, kBoss, kBossRows, W::kWhenDiffers, M::kWritten);
// The two count rows must stay at index 0 and 1, because CheckRow tells counts from spacings by
// index. They store through the S members and have no D member, hence the null pointer in their
// rows.
constexpr SolidValuePageTable kArrayTable =
    SolidValueTable(97, kLinearArray, kLinearArray, kArrayRows, W::kWhenDiffers, M::kWritten);
constexpr SolidValuePageTable kPartingTable =
    SolidValueTable(39, kParting, kParting, kPartingRows, W::kAlways, M::kEvery);
constexpr SolidValuePageTable kLoftTable =
    SolidValueTable(80, kLoft, kLoft, kLoftRows, W::kAlways, M::kEvery);
constexpr SolidValuePageTable kLatheTable =
    SolidValueTable(42, kLathe, kLathe, kLatheRows, W::kWhenDiffers, M::kWritten);
constexpr SolidValuePageTable kSweepTable =
    SolidValueTable(44, kSweep, kSweep, kSweepRows, W::kWhenDiffers, M::kWritten);
constexpr SolidValuePageTable kThickenTable =
    SolidValueTable(68, kThicken, kThicken, kThickenRows, W::kAlways, M::kEvery);
constexpr SolidValuePageTable kOffsetTable =
    SolidValueTable(82, solidsub::offsetFace, solidsub::offsetFace, kOffsetRows, W::kAlways, M::kEvery);
constexpr SolidValuePageTable kBendTable =
    SolidValueTable(83, kBend, kBend, kBendRows, W::kAlways, M::kEvery);
// The two rows edit D1 and D3; the page offers no row for D2.
constexpr SolidValuePageTable kStitchTable =
    SolidValueTable(84, kStitch, kStitch, kStitchRows, W::kAlways, M::kEvery);
// The sketch row is written out because it matches Near(0) except for its label, which starts at 2
// instead of 8.
constexpr SolidValuePageTable kSketchTable =
    SolidValueTable(91, solidsub::sketch, solidsub::sketch, kSketchRows, W::kWhenDiffers, M::kWritten);
constexpr SolidValuePageTable kStretchTable =
    SolidValueTable(99, kStretch, kStretch, kStretchRows, W::kAlways, M::kEvery);
constexpr SolidValuePageTable kTwistTable =
    SolidValueTable(98, kTwist, kTwist, kTwistRows, W::kAlways, M::kEvery);

}  // namespace

// The constructor and the kind test use the same table, so a page and the test that selects it
// cannot disagree about the subtype. The tables have static storage and outlast every page built
// on them.
#define TVX_SOLID_VALUE_PAGE_BODY(Class, Test, table)                                                 \
    Class::Class(kelEntEditDlgC* dialog, uint32_t flags) : kelSolidValuePage(dialog, flags, table) {} \
    Class::~Class() = default;                                                                        \
    bool Class::Test(const EntData* object) {                                                         \
        return SolidValuePage_IsKind(table, object);                                                  \
    }

// The linear array and offset face pages use this macro too, although the header spells out their
// classes: it supplies only the constructor, destructor and kind test, and their overrides follow
// below.
TVX_SOLID_VALUE_PAGE_BODY(kelSolBossEditPage, IsBoss, kBossTable)
TVX_SOLID_VALUE_PAGE_BODY(kelSolPartingEditPage, IsParting, kPartingTable)
TVX_SOLID_VALUE_PAGE_BODY(kelSolLoftEditPage, IsLoft, kLoftTable)
TVX_SOLID_VALUE_PAGE_BODY(kelSolLatheEditPage, IsLathe, kLatheTable)
TVX_SOLID_VALUE_PAGE_BODY(kelSolSweepEditPage, IsSweep, kSweepTable)
TVX_SOLID_VALUE_PAGE_BODY(kelSolThickenEditPage, IsThicken, kThickenTable)
TVX_SOLID_VALUE_PAGE_BODY(kelSolBendEditPage, IsBend, kBendTable)
TVX_SOLID_VALUE_PAGE_BODY(kelSolStitchEditPage, IsStitch, kStitchTable)
TVX_SOLID_VALUE_PAGE_BODY(kelSolSketchEditPage, IsSketch, kSketchTable)
TVX_SOLID_VALUE_PAGE_BODY(kelSolStretchEditPage, IsStretch, kStretchTable)
TVX_SOLID_VALUE_PAGE_BODY(kelSolTwistEditPage, IsTwist, kTwistTable)
TVX_SOLID_VALUE_PAGE_BODY(kelSolLinearArrayEditPage, IsLinearArray, kArrayTable)
TVX_SOLID_VALUE_PAGE_BODY(kelSolOffsetFacePage, IsOffsetFace, kOffsetTable)

#undef TVX_SOLID_VALUE_PAGE_BODY

bool kelSolLinearArrayEditPage::CheckRow(std::size_t row, SolidPageValue* v) {
    // Rows 0 and 1 are the counts; the spacings in rows 2 and 3 have no limit to check here.
    if (row > 1)
        return true;
    // The other count: typed above, else each array's own.
    const SolidPageValue& copies = Value(0);
    // One typed count goes to all the selected arrays, so a single array that would pass the limit
    // refuses it for all of them.
    for (EntData* object : LiveObjects()) {
        const auto* array = dynamic_cast<const SolidClass*>(object);
        if (array == nullptr)
            continue;
        // The copies are measured against the array's stored rows, the rows against the copies
        // typed above. For a 4 by 5 array with 10 copies and 6 rows typed, row 0 checks 10 x 5 =
        // 50 and row 1 checks 10 x 6 = 60.
        const double other = row == 0 ? array->data.S2 : copies.Over(array->data.S1);
        // Negative counts are raised to 0 first, since -3 x -4 would otherwise count as 12 copies.
        // The product is a double, so large counts cannot overflow an integer. A grid of exactly
        // the limit passes.
        const double placed = std::max(v->value, 0.0) * std::max(other, 0.0);
        if (placed > GEI_ARRAY_MAX_COPIES) {
            RefuseValue(GEI_TEXT_ARRAY_TOO_MANY, SOLIDPAGE_TEXT_SOLIDS);
            return false;
        }
    }
    return true;
}

void kelSolOffsetFacePage::WriteMore(SolidClass& solid) const {
    const SolidPageValue& distance = Value(0);
    // An untouched field leaves the face records alone, and a solid without a record list has
    // nothing to update.
    if (!distance.Changed() || !solid.data.BlendEdges)
        return;
    // The ids are collected first so that the record list is not being iterated while the setters
    // below write to the solid's records.
    std::vector<int32_t> faces;
    for (const BlendEdgeRec& record : *solid.data.BlendEdges)
        faces.push_back(record.EdgeId);
    // A solid read from a document is a plain SolidClass: its records are the same.
    auto* taper = dynamic_cast<TaperSolidClass*>(&solid);
    // Each face gets the same distance, by the setter that the solid's class offers. A face id
    // listed twice is simply written twice with the same value.
    for (int32_t face : faces) {
        if (taper != nullptr)
            taper->SetFaceRecord(face, -1, distance.value);
        else
            solid.SetEdgeValue(3, face, 0, distance.value);
    }
}

// Each factory turns the general argument into page flags through SolidPage_Flags and returns a
// newly allocated page as its base type.
#define TVX_SOLID_PAGE_FACTORY(Make, Class)                            \
    kelEntEditCtlPage* Make(kelEntEditDlgC* dialog, int16_t general) { \
        return new Class(dialog, SolidPage_Flags(general));            \
    }

// A new page needs an entry here as well as its table, its line in the body macro list and its
// declarations in the header.
TVX_SOLID_PAGE_FACTORY(entedit_MakeBossPage, kelSolBossEditPage)
TVX_SOLID_PAGE_FACTORY(entedit_MakeLinearArrayPage, kelSolLinearArrayEditPage)
TVX_SOLID_PAGE_FACTORY(entedit_MakePartingPage, kelSolPartingEditPage)
TVX_SOLID_PAGE_FACTORY(entedit_MakeLoftPage, kelSolLoftEditPage)
TVX_SOLID_PAGE_FACTORY(entedit_MakeLathePage, kelSolLatheEditPage)
TVX_SOLID_PAGE_FACTORY(entedit_MakeSweepPage, kelSolSweepEditPage)
TVX_SOLID_PAGE_FACTORY(entedit_MakeThickenPage, kelSolThickenEditPage)
TVX_SOLID_PAGE_FACTORY(entedit_MakeOffsetFacePage, kelSolOffsetFacePage)
TVX_SOLID_PAGE_FACTORY(entedit_MakeBendPage, kelSolBendEditPage)
TVX_SOLID_PAGE_FACTORY(entedit_MakeStitchPage, kelSolStitchEditPage)
TVX_SOLID_PAGE_FACTORY(entedit_MakeSketchPage, kelSolSketchEditPage)
TVX_SOLID_PAGE_FACTORY(entedit_MakeStretchPage, kelSolStretchEditPage)
TVX_SOLID_PAGE_FACTORY(entedit_MakeTwistPage, kelSolTwistEditPage)
