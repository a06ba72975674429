// The pick object chooser over in-memory entities and a candidate table of
// its own: the rows it lists (faces of one solid, a solid with marks but no
// face row, at most ten candidates), the group row, the placement beside the
// pointer and mirrored at the work area's edge, and a cancel that gives back
// every selected flag and mark and leaves the table alone.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "modeling/cad_entities/solids/solid.h"
#include "modeling/dialogs/PickObject.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/pick_result.h"
#include "tests/selection/selection_fakes.h"
#include "tests/ui/controls/controls_fixture.h"

namespace torvex::test {
namespace {

TEST(PickObjectPlacement, BesideThePointerAndMirroredAtTheEdges) {
    const kelRect work(0, 0, 1023, 767);
    const struct {
        int16_t x, y, width, height;
        int box;
        int16_t left, top;
    } cases[] = {
        {100, 200, 120, 60, 5, 115, 200},   // 2p + 5 right of the pointer, level with it
        {100, 200, 120, 60, 8, 121, 200},   // the gap follows the pick box
        {950, 200, 120, 60, 5, 815, 200},   // past the right edge: the same gap on the left
        {100, 740, 120, 60, 5, 115, 708},   // past the bottom: moved up to fit
        {1000, 750, 120, 60, 5, 865, 708},  // both
    };
    for (const auto& c : cases) {
        const kelRect r = pickobj_Placement(c.x, c.y, c.width, c.height, c.box, work);
        EXPECT_EQ(r.left, c.left) << c.x << "," << c.y;
        EXPECT_EQ(r.top, c.top) << c.x << "," << c.y;
        EXPECT_EQ(r.Width(), c.width);
        EXPECT_EQ(r.Height(), c.height);
    }
}

class PickObject : public ControlsFixture {
  protected:
    PickResult& Hit(EntData* entity, uint8_t kind = PICK_KIND_NONE, int32_t id = -1) {
        PickResult& r = table_[static_cast<size_t>(count_++)];
        r.entity = entity;
        r.kind = kind;
        if (id >= 0)
            r.AddId(id);
        return r;
    }
    std::unique_ptr<kelPickObjDlgC> Dialog(uint32_t subElements = PICK_SUB_FACES | PICK_SUB_EDGES) {
        request_.subElements = subElements;
        return std::make_unique<kelPickObjDlgC>(table_.data(), &count_, &request_, 0, 0xc000001);
    }

    std::array<PickResult, 12> table_{};
    int16_t count_ = 0;
    PickRequest request_;
};

TEST_F(PickObject, TwoFacesOfOneSolidGiveTwoRowsAndTheHoverMovesTheMark) {
    FakeEntity solid(ENT_SOLID);
    solid.AddPointMark(7, PICK_KIND_FACE);
    solid.Flags().selected = 1;
    Hit(&solid, PICK_KIND_FACE, 7);
    Hit(&solid, PICK_KIND_FACE, 9);
    auto d = Dialog();
    ASSERT_EQ(d->Fill(), 2);
    EXPECT_NE(d->RowText(0), d->RowText(1));
    // The solid's name, the separator, the face word (no text in this
    // fixture's language file) and the face's id.
    const std::string name = d->RowText(0).substr(0, d->RowText(0).find(": "));
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(d->RowText(0), name + ":  7");
    EXPECT_EQ(d->RowText(1), name + ":  9");
    EXPECT_EQ(solid.Flags().selected, 0) << "the fill deselects what it lists";

    d->Hover(1);
    EXPECT_EQ(solid.Flags().selected, 1);
    ASSERT_EQ(solid.PointMarks().size(), 1u);
    EXPECT_EQ(solid.PointMarks()[0].index, 9);

    // A cancel gives back the flag and the marks as they were.
    d->Finish(false);
    EXPECT_EQ(solid.Flags().selected, 1);
    ASSERT_EQ(solid.PointMarks().size(), 1u);
    EXPECT_EQ(solid.PointMarks()[0].index, 7);
    EXPECT_EQ(count_, 2);
}

TEST_F(PickObject, ASolidWithMarksButNoFaceRowIsLeftAloneAndElevenCandidatesGiveTen) {
    FakeEntity marked(ENT_SOLID);
    marked.AddPointMark(3, PICK_KIND_FACE);
    marked.Flags().selected = 1;
    std::vector<std::unique_ptr<FakeEntity>> lines;
    Hit(&marked, PICK_KIND_FACE, 3);
    for (int i = 0; i < 10; ++i) {
        lines.push_back(std::make_unique<FakeEntity>(ENT_LINE));
        Hit(lines.back().get());
    }
    auto d = Dialog(0);  // neither faces nor edges asked for
    EXPECT_EQ(d->Fill(), 9) << "the solid gets no row, the eleventh candidate is not listed";
    EXPECT_EQ(marked.Flags().selected, 1);
    for (int32_t row = 0; row < d->RowCount(); ++row)
        EXPECT_NE(d->RowCandidate(row), 0);
}

// With body parts asked for, a marked face of a feature solid gives the
// feature's row before the face's own; a primitive or a sketch has no feature
// row.
TEST_F(PickObject, AFaceOfAFeatureSolidListsTheFeatureBeforeTheFace) {
    const struct {
        uint8_t subType;
        int rows;
    } cases[] = {{solidsub::plain, 2}, {solidsub::shell, 2}, {solidsub::block, 1}, {solidsub::sketch, 1}};
    for (const auto& c : cases) {
        SolidClass solid;
        solid.SetSubType(c.subType);
        solid.AddPointMark(4, PICK_KIND_FACE);
        count_ = 0;
        Hit(&solid, PICK_KIND_FACE, 4);
        auto d = Dialog(PICK_SUB_BODY_PARTS | PICK_SUB_FACES);
        ASSERT_EQ(d->Fill(), c.rows) << int(c.subType);
        // The face row is the last, "<name>: <face word> <id>".
        EXPECT_NE(d->RowText(c.rows - 1).find(": "), std::string::npos) << d->RowText(c.rows - 1);
        if (c.rows == 2)
            EXPECT_EQ(d->RowText(0).find(": "), std::string::npos) << "no feature row: " << d->RowText(0);
        for (int32_t row = 0; row < d->RowCount(); ++row)
            EXPECT_EQ(d->RowCandidate(row), 0);
        d->Finish(false);
    }
}

TEST_F(PickObject, ChoosingARowKeepsItsCandidateAndCancelRestoresEveryFlag) {
    FakeEntity a(ENT_LINE), b(ENT_CIRCLE);
    b.Flags().selected = 1;
    Hit(&a);
    Hit(&b);
    {
        auto d = Dialog();
        ASSERT_EQ(d->Fill(), 2);
        d->Hover(0);
        EXPECT_EQ(a.Flags().selected, 1);
        EXPECT_EQ(b.Flags().selected, 0);
        d->Finish(false);
        EXPECT_EQ(a.Flags().selected, 0);
        EXPECT_EQ(b.Flags().selected, 1);
        EXPECT_EQ(d->Chosen(), -1);
    }
    auto d = Dialog();
    ASSERT_EQ(d->Fill(), 2);
    d->Hover(1);
    d->Finish(true);
    EXPECT_EQ(d->Chosen(), 1);
    EXPECT_EQ(a.Flags().selected, 0);
    EXPECT_EQ(b.Flags().selected, 1);
}

TEST_F(PickObject, TheGroupRowSelectsTheGroupOnlyWhenChosen) {
    FakeEntity a(ENT_LINE), b(ENT_CIRCLE), member(ENT_LINE);
    Hit(&a);
    Hit(&b);
    for (bool chosen : {false, true}) {
        count_ = 2;
        a.Flags().selected = 1;
        member.Flags().selected = 0;
        request_.subElements = 0;
        kelPickObjDlgC d(table_.data(), &count_, &request_, {&member}, "The group");
        ASSERT_EQ(d.Fill(), 3);
        EXPECT_EQ(d.RowText(0), "The group");
        EXPECT_EQ(d.RowCandidate(0), -1);
        d.Hover(0);
        EXPECT_EQ(member.Flags().selected, 1);
        EXPECT_EQ(a.Flags().selected, 0);
        d.Finish(chosen);
        EXPECT_EQ(member.Flags().selected, chosen ? 1 : 0) << chosen;
        EXPECT_EQ(a.Flags().selected, chosen ? 0 : 1) << chosen;
        EXPECT_EQ(count_, chosen ? 0 : 2) << "a cancel leaves the table as it was";
    }
}

TEST_F(PickObject, WithoutATableOrARequestItEndsAtOnce) {
    kelPickObjDlgC d(nullptr, &count_, &request_, 0, 0xc000001);
    EXPECT_EQ(d.Fill(), 0);
    EXPECT_EQ(d.DoModal(), 0);
}

}  // namespace
}  // namespace torvex::test
