// Header records: colour conversion, the pen's style-index rule, the bounds of
// the weights it reads and arrow geometry, entity ids and clone ids, and the
// one-argument query convention.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "modeling/base/fio.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/flagdata.h"
#include "tests/cad_entities/entity/entity_fakes.h"
#include "tests/support/temp_dir.h"

using torvex::test::RecordingServices;
using torvex::test::TempDir;

namespace {

// A cloneable entity, as every class's Clone is built: a copy with a duplicated header.
class CloneableEntity : public EntData {
  public:
    CloneableEntity() { SetType(ENT_LINE); }
    // The matrix is ignored, since this entity has no geometry to move. The caller owns the
    // returned object.
    EntData* Clone(const Matrix3D&) const override {
        auto* copy = new CloneableEntity();
        // The copy's header belongs to a different entity, so Duplicate must not carry over
        // everything: the layer follows the source, but the id is new and the selection is
        // cleared.
        FlagData::Duplicate(&copy->Flags(), &Flags());
        return copy;
    }
};

// Components are clamped to the range 0 to 1, scaled by 255 and cut off, not rounded: 0.5 gives
// 127.5 and so 127, and 0.999 gives 254.745 and so 254.
TEST(Color8Test, FromComponents) {
    const struct {
        double in;
        uint8_t out;
    } cases[] = {{-0.5, 0}, {0.0, 0}, {0.5, 127}, {1.0, 255}, {1.5, 255}, {0.999, 254}};
    for (const auto& c : cases) {
        Color8 color;
        color.FromPt3D(Pt3D(c.in, c.in, c.in));
        EXPECT_EQ(color, Color8(c.out, c.out, c.out)) << c.in;
    }
    EXPECT_TRUE(Color8(1, 2, 3).NotEqual(Color8(1, 2, 4)));
}

TEST(LineFontTest, RealChangesClearThePenStyleIndex) {
    LineFont pen;
    // The index says that the pen still looks like a listed style. The setters below are given the
    // values the pen already has, so the index has to survive them.
    pen.SetPenStyleIndex(5);
    pen.SetColor(Color8());  // same colour: nothing changes
    pen.SetWeight(1.0f);
    pen.SetPatScale(1.0f);
    pen.SetPattern(0);
    EXPECT_EQ(pen.GetPenStyle(), 5);
    // The weight was 1, so this is a real change: the pen no longer matches style 5 and the index
    // falls back to 0.
    pen.SetWeight(2.0f);
    EXPECT_EQ(pen.GetPenStyle(), 0);
    pen.SetPenStyleIndex(5);
    pen.SetColor(Color8(255, 0, 0));
    EXPECT_EQ(pen.GetPenStyle(), 0);
}

TEST(LineFontTest, ApplyPenStyleKeepsTheIndexAndNeedsTheList) {
    struct StyleServices : RecordingServices {
        bool GetPenStyle(int index, LineFont* out) const override {
            if (index != 2)
                return false;
            // Both setters clear the style index when they change something. The index 2 must
            // therefore end up in the pen after these values, or the pen would read 0.
            out->SetColor(Color8(0, 128, 0));
            out->SetWeight(3.0f);
            return true;
        }
    } services;
    // The scope is declared after the services it points to, so it ends before they are destroyed.
    EntServicesScope scope(&services);
    LineFont pen;
    pen.ApplyPenStyle(7);  // not in the list
    EXPECT_EQ(pen.GetPenStyle(), 0);
    EXPECT_EQ(pen.GetWeight(), 1.0f);
    pen.ApplyPenStyle(2);
    EXPECT_EQ(pen.GetPenStyle(), 2);
    EXPECT_EQ(pen.GetColor(), Color8(0, 128, 0));
    EXPECT_EQ(pen.GetWeight(), 3.0f);
}

// A pen read from a file keeps a weight within the pens' widest width (400
// pixels, or 400 inches as a world width); a weight that is no number reads
// as the default 1. Weights within the bounds read as written.
TEST(LineFontTest, WeightsReadAreBoundedToTheWidestPen) {
    // Too large a weight keeps its sign when it is bounded, so -1e30 becomes -400. NaN needs a
    // test of its own, because it compares false with both bounds and a plain clamp would let it
    // through.
    const struct {
        float written;
        float read;
    } cases[] = {
        {0.35f, 0.35f},
        {-0.02f, -0.02f},
        {400.0f, 400.0f},
        {3e9f, 400.0f},
        {-1e30f, -400.0f},
        {std::numeric_limits<float>::infinity(), 400.0f},
        {std::numeric_limits<float>::quiet_NaN(), 1.0f},
    };
    TempDir dir;
    for (const signed char mode : {FIO_MODE_BINARY, FIO_MODE_TEXT}) {
        for (const auto& c : cases) {
            // Without the conversion to int, the signed char would be printed as a character.
            SCOPED_TRACE(testing::Message() << "mode " << int{mode} << " weight " << c.written);
            const std::string path = dir.file("pen");
            LineFont pen;
            pen.SetWeight(c.written);
            FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
            ASSERT_NE(out, nullptr);
            ASSERT_TRUE(pen.Write(out, mode, 10));
            FIO_Close(out, mode);
            FILE* in = FIO_Open(mode, FIO_OP_READ, path.c_str());
            ASSERT_NE(in, nullptr);
            LineFont back;
            ASSERT_TRUE(back.Read(in, mode, 10));
            FIO_Close(in, mode);
            // A NaN never equals anything in this comparison, so one that got through the reader
            // would fail here.
            EXPECT_FLOAT_EQ(back.GetWeight(), c.read);
        }
    }
}

TEST(LineFontTest, ArrowGeometry) {
    LineFont pen;
    pen.SetArrowLength(0.0f);  // ignored
    EXPECT_FLOAT_EQ(pen.GetArrowLength(), 0.25f);
    pen.SetArrowLength(3.0f);
    pen.SetArrowWidth(8.0f);
    // Half the width and the length form a right triangle with the side: 4 and 3 give 5.
    EXPECT_NEAR(pen.GetArrowSideLength(), 5.0, 1e-6);
    const double angle = pen.GetArrowAngle();
    EXPECT_NEAR(angle, 2 * std::atan2(4.0, 3.0) * 180 / M_PI, 1e-6);
    // Going from 5 to 10 doubles both stored sizes, length 3 to 6 and width 8 to 16, which leaves
    // the angle unchanged.
    pen.SetArrowSideLength(10.0);  // same angle, doubled sides
    EXPECT_NEAR(pen.GetArrowLength(), 6.0, 1e-5);
    EXPECT_NEAR(pen.GetArrowWidth(), 16.0, 1e-5);
    pen.SetArrowAngle(180.0);  // out of range: ignored
    EXPECT_NEAR(pen.GetArrowAngle(), angle, 1e-4);
    // The side length stays 10 while the angle changes, so length and width are both worked out
    // anew: about 7.07 and 14.14.
    pen.SetArrowAngle(90.0);
    EXPECT_NEAR(pen.GetArrowSideLength(), 10.0, 1e-5);
    EXPECT_NEAR(pen.GetArrowAngle(), 90.0, 1e-4);

    pen.SetArrowStartStyle(5);
    pen.SetArrowStartShow(true);
    // The value is 130, or 0x82, whose low seven bits are 2. Bit 7 of the stored style is the show
    // flag, so a style must be masked before it is stored.
    pen.SetArrowStartStyle(0x7F + 3);  // only the low 7 bits are stored; bit 7 stays
    EXPECT_TRUE(pen.GetArrowStartShow());
    EXPECT_EQ(pen.GetArrowStartStyle(), 2);
    pen.SetArrowStartShow(false);
    EXPECT_EQ(pen.GetArrowStartStyle(), 2);
}

TEST(FlagDataTest, NewEntitiesTakeDefaultsAndConsecutiveIds) {
    RecordingServices services;
    services.currentLayer = 4;
    services.defaultDisplayOptions = 1;
    services.defaultPen.SetColor(Color8(9, 9, 9));
    services.activeView = 31;
    EntServicesScope scope(&services);
    // The id counter is shared by all entities, so without the reset the ids 1 and 2 would depend
    // on the tests run earlier in this process.
    FlagData::ResetIdCounter();
    // The defaults are taken when an entity is made, so the services have to be filled in and
    // current before this line.
    EntData a, b;
    EXPECT_EQ(a.GetId(), 1);
    EXPECT_EQ(b.GetId(), 2);
    EXPECT_EQ(ent_GetNextEntityId(), 3);
    const FlagData& f = a.Flags();
    EXPECT_EQ(f.displayMode, 2);
    EXPECT_EQ(f.shown, 1);
    EXPECT_EQ(f.redrawMark, 1);
    EXPECT_EQ(f.layer, 4);
    EXPECT_EQ(f.displayOptions, 1);
    EXPECT_EQ(f.pen.GetColor(), Color8(9, 9, 9));
    EXPECT_EQ(f.ownerViewId, 31);
    EXPECT_DOUBLE_EQ(a.FormatVersion(), 84.1);
}

TEST(FlagDataTest, ClonesGetNewIdsAndAreNeverSelected) {
    RecordingServices services;
    EntServicesScope scope(&services);
    CloneableEntity original;
    original.Flags().SetSelected(1);
    original.Flags().layer = 6;
    std::unique_ptr<EntData> c1(original.Clone(Matrix3D()));
    std::unique_ptr<EntData> c2(original.Clone(Matrix3D()));
    EXPECT_NE(c1->GetId(), original.GetId());
    EXPECT_NE(c1->GetId(), c2->GetId());
    EXPECT_EQ(c1->Flags().IsSelected(), 0);
    EXPECT_EQ(c1->Flags().layer, 6);
    EXPECT_EQ(original.Flags().IsSelected(), 1);

    // While a symbol is being edited, a clone goes to conLayer, here 12, and not to the source's
    // layer 6.
    services.editingSymbol = true;
    services.conLayer = 12;
    std::unique_ptr<EntData> c3(original.Clone(Matrix3D()));
    EXPECT_EQ(c3->Flags().layer, 12);

    FlagData fresh;
    // Asking for the next id does not use it up, since the record set up below receives that same
    // number. It is read after fresh is made, in case making a record takes an id itself.
    const int32_t next = ent_GetNextEntityId();
    FlagData::Duplicate(&fresh, nullptr);  // no source: a new record
    EXPECT_EQ(fresh.entityId, next);
    EXPECT_EQ(fresh.displayMode, 2);
}

TEST(FlagDataTest, QueryConvention) {
    EntData e;
    e.SetType(ENT_CIRCLE);
    e.Flags().SetDeleteState(ENT_DELETED);
    EXPECT_EQ(e.Flags().DeleteState(), 2);
    // With an argument DeleteState answers 1 or 0, but Type and IsSubType answer the matching
    // value itself or 0.
    EXPECT_EQ(e.Flags().DeleteState(2), 1);
    EXPECT_EQ(e.Flags().DeleteState(0), 0);
    EXPECT_EQ(e.Type(), ENT_CIRCLE);
    EXPECT_EQ(e.Type(ENT_CIRCLE), ENT_CIRCLE);
    EXPECT_EQ(e.Type(ENT_LINE), 0);
    // A match returns the argument, and for 0 that cannot be told from a mismatch. Use the form
    // without an argument to check for subtype 0.
    EXPECT_EQ(e.IsSubType(0), 0) << "subtype 0 always reads false";
    e.SetSubType(7);
    EXPECT_EQ(e.IsSubType(7), 7);
    EXPECT_EQ(e.IsSubType(3), 0);
    EXPECT_EQ(e.IsSubType(), 7);
    e.Flags().SetBits(0x5);
    // A second argument of 1 asks for all the bits and 0 for at least one. With 0x5 set, 0x7 fails
    // the first test for want of 0x2, while 0x6 passes the second through 0x4.
    EXPECT_TRUE(e.Flags().TestBits(0x5, 1));
    EXPECT_FALSE(e.Flags().TestBits(0x7, 1));
    EXPECT_TRUE(e.Flags().TestBits(0x6, 0));
    e.Flags().ClearBits(0x1);
    EXPECT_FALSE(e.Flags().TestBits(0x1, 0));
}

}  // namespace
