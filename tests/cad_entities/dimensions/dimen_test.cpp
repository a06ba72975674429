// The dimension entity: what construction gives, the scaled accessors with
// their raw flag inside a drawing view, the text height and the spacing that
// follows it, the piece store (pieces configured after the style, reused,
// deleted, moved, kept in step) and the box around the texts.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/text/text.h"
#include "tests/cad_entities/dimensions/dim_fixture.h"

namespace torvex::test {
namespace {

class DimenEntity : public DimFixture {};

// The document reader's plain dimension is ISO's; each kind class sets its kind.
TEST_F(DimenEntity, ConstructionGivesIsoAndTheKindOfTheClass) {
    DimenClass plain;
    EXPECT_EQ(plain.Type(), 33);
    EXPECT_EQ(plain.Kind(), 0);
    EXPECT_EQ(plain.Style.StandardCode, DIM_STD_ISO);
    EXPECT_EQ(plain.GetTextPlacement(), DIM_PLACE_OVER);
    EXPECT_DOUBLE_EQ(plain.GetArrowLength(), 0.38);
    EXPECT_DOUBLE_EQ(plain.GetArrowHeight(), 0.125);
    EXPECT_EQ(plain.GetPiece(0), nullptr);

    const DimStyleRecord& s = DefaultDimStyle;
    const struct {
        std::function<DimenClass*()> make;
        uint8_t kind;
    } kinds[] = {
        {[&] { return new HVPDim(s, 'M'); }, 'M'},
        {[&] { return new CenterMark(s); }, 'R'},
        {[&] { return new AngularDimen(s); }, 'S'},
        {[&] { return new BalloonDim(s, 'Z'); }, 'Z'},
        {[&] { return new RadialDimen(s, '^'); }, '^'},
        {[&] { return new OrdinateDim(s, 'a'); }, 'a'},
        {[&] { return new SectionDimen(s, 'c'); }, 'c'},
        {[&] { return new DetailDimen(s); }, 'f'},
        {[&] { return new GDTDim(s); }, 'h'},
        {[&] { return new LengthDimen(s); }, 'i'},
        {[&] { return new AlignedSectionDimen(s); }, 'j'},
    };
    for (const auto& k : kinds) {
        std::unique_ptr<DimenClass> d(k.make());
        EXPECT_EQ(d->Kind(), k.kind);
        EXPECT_EQ(d->Type(), 33);
        EXPECT_EQ(dim_Of(d.get()), d.get());
    }
    TextClass text;
    EXPECT_EQ(dim_Of(&text), nullptr);
}

// A drawing view at scale 2: a length given as 0.2 is stored as 0.1 and
// shown as 0.2, the raw flag passes the stored value; a pen that does not
// follow the view, or no view at all, shows what is stored.
class ScaleTwo : public EntServices {
  public:
    double auxview_GetScale(const EntData*) const override { return 2.0; }
};

TEST_F(DimenEntity, LengthsInADrawingViewAreScaledUnlessRaw) {
    ScaleTwo services;
    EntServicesScope scope(&services);
    DimenClass d;
    EXPECT_DOUBLE_EQ(d.DisplayScale(), 1.0);
    d.Flags().ownerViewId = 7;
    EXPECT_DOUBLE_EQ(d.DisplayScale(), 2.0);
    d.SetTextOffset(0.2);
    EXPECT_DOUBLE_EQ(d.Style.TextOffset, 0.1);
    EXPECT_DOUBLE_EQ(d.GetTextOffset(), 0.2);
    EXPECT_DOUBLE_EQ(d.GetTextOffset(1), 0.1);
    d.SetArrowLength(0.5, 1);
    EXPECT_DOUBLE_EQ(d.GetArrowLength(), 1.0);
    d.SetFirstOffset(1.0);
    EXPECT_DOUBLE_EQ(d.GetFirstOffset(1), 0.5);
    d.Flags().SetBits(FLAG_PEN_UNSCALED);
    EXPECT_DOUBLE_EQ(d.GetTextOffset(), 0.1);
}

TEST_F(DimenEntity, PlainFieldsUnitsAndFlags) {
    DimenClass d;
    d.SetArrowType(0x1207);
    EXPECT_EQ(d.GetArrowType(), 7);
    d.SetUnits(-1);
    {
        DimDisplayScope mm(UNIT_MM);
        EXPECT_EQ(d.GetUnits(true), UNIT_MM);
        EXPECT_EQ(d.GetUnits(false), -1);
    }
    d.SetScaleWithText(true);
    EXPECT_TRUE(d.GetScaleWithText());
    EXPECT_NE(d.Style.DimFlags & DIMFLAG_SCALE_WITH_TEXT, 0);
    d.SetScaleWithText(false);
    EXPECT_FALSE(d.GetScaleWithText());
    EXPECT_EQ(d.Style.DimFlags & DIMFLAG_SCALE_WITH_TEXT, 0);
    d.SetStackedFraction(true);
    EXPECT_TRUE(d.IsStackedFraction());
    d.SetStackedFraction(false);
    EXPECT_FALSE(d.IsStackedFraction());
    d.SetPlane(Pt3D(2, 0, 0), Pt3D(0, 3, 0));
    EXPECT_EQ(d.Style.PlaneNormal, Pt3D(0, 0, 6));
    d.SetStandard(DIM_STD_ANSI);
    EXPECT_EQ(d.Style.StandardCode, DIM_STD_ANSI);
    EXPECT_EQ(d.GetTextPlacement(), DIM_PLACE_HORIZONTAL);
}

// Twice the text height with spacing following the text: a horizontal
// dimension's text and next offsets double, its first offset stays, and
// every piece takes the new height. Without the flag, or from a height of
// nothing, the spacing stays.
TEST_F(DimenEntity, FontHeightAndTheSpacingThatFollowsIt) {
    HVPDim d(DefaultDimStyle, 'M');
    d.SetScaleWithText(true);
    d.SetPiece(0, "12");
    d.SetPiece(1, "+.1");
    const DimStyleRecord before = d.Style;
    d.SetFontHeight(before.FontHeight * 2);
    EXPECT_DOUBLE_EQ(d.Style.TextOffset, before.TextOffset * 2);
    EXPECT_DOUBLE_EQ(d.Style.NextOffset, before.NextOffset * 2);
    EXPECT_DOUBLE_EQ(d.Style.FirstOffset, before.FirstOffset);
    EXPECT_FLOAT_EQ(static_cast<float>(d.GetPiece(0)->Height()), static_cast<float>(before.FontHeight * 2));
    EXPECT_FLOAT_EQ(static_cast<float>(d.GetPiece(1)->Height()), static_cast<float>(before.FontHeight * 2));

    d.Style.FontHeight = 0.0;
    const DimStyleRecord zero = d.Style;
    d.SetFontHeight(0.5);
    EXPECT_DOUBLE_EQ(d.Style.FontHeight, 0.5);
    EXPECT_DOUBLE_EQ(d.Style.TextOffset, zero.TextOffset);
    EXPECT_DOUBLE_EQ(d.Style.ArrowLength, zero.ArrowLength);

    d.SetScaleWithText(false);
    d.SetFontHeight(1.0);
    EXPECT_DOUBLE_EQ(d.Style.TextOffset, zero.TextOffset);
}

// SetPiece fills a slot with a text configured after the style, reuses it
// on the next call and deletes it without a text; slots outside 0..54 hold
// nothing.
TEST_F(DimenEntity, PiecesAreMadeReusedAndDeleted) {
    DimenClass d;
    d.Style.FontStyle = 2;
    d.Style.FontHeight = 0.3;
    d.SetPlane(Pt3D(0, 1, 0), Pt3D(-1, 0, 0));
    d.SetColorRGB(10, 20, 30);
    TextClass* piece = d.SetPiece(0, "12.5");
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->Text(), "12.5");
    EXPECT_EQ(piece->Font().GetFontId(), DIM_STROKE_FONT);
    EXPECT_EQ(piece->Font().GetStyle(), 2);
    EXPECT_FLOAT_EQ(piece->Font().GetHeight(), 0.3f);
    EXPECT_EQ(piece->Kind(), TEXT_AT_ANGLE);  // ISO writes over the line, in the plane
    EXPECT_EQ(piece->NumDefPts(), 1);
    EXPECT_EQ(piece->RefPts(0), Pt3D(0, 0, 0));
    EXPECT_EQ(piece->Block().xAxis, Pt3D(0, 1, 0));
    EXPECT_EQ(piece->Block().normal, Pt3D(0, 0, 1));
    Color8 color;
    piece->GetColor(&color);
    EXPECT_EQ(color, Color8(10, 20, 30));
    EXPECT_TRUE(d.UsesStrokeFont());

    EXPECT_EQ(d.SetPiece(0, "13"), piece);
    EXPECT_EQ(piece->Text(), "13");
    d.Style.TextPlacement = DIM_PLACE_HORIZONTAL;
    d.SetPiece(0, std::string(300, 'x').c_str());
    EXPECT_EQ(piece->Text().size(), DIM_PIECE_TEXT_MAX);
    EXPECT_EQ(piece->Kind(), TEXT_HORIZONTAL);
    EXPECT_EQ(d.SetPiece(0, nullptr), nullptr);
    EXPECT_EQ(d.GetPiece(0), nullptr);
    EXPECT_FALSE(d.UsesStrokeFont());

    EXPECT_EQ(d.SetPiece(-1, "a"), nullptr);
    EXPECT_EQ(d.SetPiece(55, "a"), nullptr);
    EXPECT_EQ(d.GetPiece(55), nullptr);
    d.DeletePiece(3);  // an empty slot: nothing happens

    // A frame is in the stroke font when every piece is: a symbol piece in
    // another font takes it out.
    DimStyleRecord stroke = DefaultDimStyle;
    stroke.FontIndex = DIM_STROKE_FONT;
    GDTDim frame(stroke);
    EXPECT_FALSE(frame.UsesStrokeFont());
    frame.SetPiece(10, "x");
    EXPECT_TRUE(frame.UsesStrokeFont());
    frame.SetPiece(8, "y")->SetFontId(1);
    EXPECT_FALSE(frame.UsesStrokeFont());
}

// A text that counts its deletions: each piece the store gives up is
// deleted exactly once, whether replaced, emptied or left at the end.
class CountedPiece : public TextClass {
  public:
    explicit CountedPiece(int* deleted) : deleted_(deleted) {}
    ~CountedPiece() override { ++*deleted_; }

  private:
    int* deleted_;
};

// The store keeps only the slots in use: pieces put in any order, past the
// few kept inside the dimension up to all 55, replaced and emptied, are
// found in their own slots; a copy has its own, and the dimension's end
// deletes each one once.
TEST_F(DimenEntity, EverySlotKeepsItsOwnPiece) {
    int deleted = 0;
    int made = 0;
    {
        DimenClass d;
        std::array<const TextClass*, DIM_PIECE_COUNT> model{};
        const auto expectModel = [&](const char* step) {
            for (int i = 0; i < DIM_PIECE_COUNT; ++i)
                ASSERT_EQ(d.GetPiece(i), model[static_cast<std::size_t>(i)]) << step << ", slot " << i;
        };
        const auto adopt = [&](int slot) {
            auto* piece = new CountedPiece(&deleted);
            ++made;
            d.AdoptPiece(slot, piece);
            model[static_cast<std::size_t>(slot)] = piece;
        };
        // Descending, then every third slot from the middle out, then the rest.
        for (int slot : {54, 40, 7, 3, 0})
            adopt(slot);
        expectModel("a few");
        for (int slot = 27; slot < DIM_PIECE_COUNT; slot += 3)
            adopt(slot);
        for (int slot = 26; slot >= 0; slot -= 3)
            adopt(slot);
        expectModel("many");
        for (int slot = 0; slot < DIM_PIECE_COUNT; ++slot)
            if (model[static_cast<std::size_t>(slot)] == nullptr)
                adopt(slot);
        expectModel("all 55");
        EXPECT_EQ(deleted, made - DIM_PIECE_COUNT);  // only the replaced ones

        // Emptied from both ends and the middle, one replaced.
        for (int slot : {0, 54, 27, 28, 1}) {
            d.DeletePiece(slot);
            model[static_cast<std::size_t>(slot)] = nullptr;
        }
        d.AdoptPiece(29, nullptr);
        model[29] = nullptr;
        adopt(30);
        expectModel("emptied");
        EXPECT_EQ(deleted, made - (DIM_PIECE_COUNT - 6));

        // A copy's pieces are its own.
        Matrix3D identity;
        std::unique_ptr<EntData> copy(d.Clone(identity));
        const DimenClass* c = dim_Of(copy.get());
        ASSERT_NE(c, nullptr);
        for (int i = 0; i < DIM_PIECE_COUNT; ++i) {
            ASSERT_EQ(c->GetPiece(i) != nullptr, model[static_cast<std::size_t>(i)] != nullptr) << i;
            if (c->GetPiece(i) != nullptr) {
                EXPECT_NE(c->GetPiece(i), model[static_cast<std::size_t>(i)]) << i;
            }
        }
        copy.reset();
        EXPECT_EQ(deleted, made - (DIM_PIECE_COUNT - 6));

        d.DeleteAllPieces();
        EXPECT_EQ(deleted, made);
        model = {};
        expectModel("none");
        for (int slot : {5, 2, 9})
            adopt(slot);
        expectModel("again");
    }
    EXPECT_EQ(deleted, made);
}

TEST_F(DimenEntity, PiecesMoveAndFollowTheStyle) {
    HVPDim d(DefaultDimStyle, 'M');
    d.SetPiece(0, "10");
    d.SetPiece(1, "+.1");
    d.SetPiece(2, "-.1");
    d.MovePiece(1, 1, 2, 0);
    EXPECT_EQ(d.GetPiece(1)->RefPts(0), Pt3D(1, 2, 0));
    EXPECT_EQ(d.GetPiece(0)->RefPts(0), Pt3D(0, 0, 0));
    d.MovePiece(-1, 0, 1, 0);
    EXPECT_EQ(d.GetPiece(0)->RefPts(0), Pt3D(0, 1, 0));
    EXPECT_EQ(d.GetPiece(2)->RefPts(0), Pt3D(0, 1, 0));

    d.SetFontIndex(5);
    d.SetFontStyle(4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(d.GetPiece(i)->Font().GetFontId(), 5);
        EXPECT_EQ(d.GetPiece(i)->Font().GetStyle(), 4);
    }
    d.Style.FontIndex = DIM_STROKE_FONT;
    // Over a horizontal dimension the texts face the screen; DimFlags 0x02
    // keeps them in the plane.
    d.SetPieceAngle(30.0);
    EXPECT_FLOAT_EQ(d.GetPiece(2)->Font().GetAngle(), 30.0f);
    EXPECT_EQ(d.GetPiece(2)->Kind(), TEXT_HORIZONTAL);
    d.Style.DimFlags |= DIMFLAG_PIECES_IN_PLANE;
    d.GetPiece(0)->Font().SetAngle(45.0f);
    d.Style.ToleranceMode = 3;
    d.Style.TolTextSizePct = 0.5;
    d.Style.FontHeight = 0.4;
    d.SyncPieces();
    EXPECT_FLOAT_EQ(d.GetPiece(1)->Font().GetAngle(), 45.0f);
    EXPECT_EQ(d.GetPiece(1)->Kind(), TEXT_AT_ANGLE);
    EXPECT_EQ(d.GetPiece(0)->Font().GetFontId(), DIM_STROKE_FONT);
    EXPECT_FLOAT_EQ(d.GetPiece(0)->Font().GetHeight(), 0.4f);
    EXPECT_FLOAT_EQ(d.GetPiece(1)->Font().GetHeight(), 0.2f);
    EXPECT_FLOAT_EQ(d.GetPiece(2)->Font().GetHeight(), 0.2f);
}

// The box around the texts: piece 0 always counts, even empty; another
// piece widens it; slots the mask leaves out do not; the margin mask grows
// it by half the first piece's height.
TEST_F(DimenEntity, TheTextBoxEnclosesTheCountedPieces) {
    DimenClass d;
    d.Style.FontHeight = 1.0;
    Pt3D box[5];
    EXPECT_EQ(d.GetTextBox(0, box), 0);
    d.SetPiece(0, "");
    ASSERT_EQ(d.GetTextBox(0, box), 1);
    EXPECT_EQ(box[0], Pt3D(0, 0, 0));
    EXPECT_NEAR(box[1].y, 1.0, 1e-9);
    EXPECT_EQ(box[4], box[0]);

    d.SetPiece(0, "12");
    ASSERT_EQ(d.GetTextBox(0, box), 1);
    const double width = box[3].x;
    EXPECT_GT(width, 1.0);
    // A suffix further along and lower widens the box to it.
    TextClass* suffix = d.SetPiece(DIM_PIECE_SUFFIX, "mm");
    suffix->SetPts(0, 5, -0.5, 0);
    ASSERT_EQ(d.GetTextBox(0, box), 1);
    EXPECT_NEAR(box[0].y, -0.5, 1e-9);
    EXPECT_NEAR(box[1].y, 1.0, 1e-9);
    EXPECT_GT(box[3].x, 5.0 + 1.0);
    ASSERT_EQ(d.GetTextBox(DIM_BOX_NO_SUFFIX, box), 1);
    EXPECT_NEAR(box[3].x, width, 1e-9);
    // An empty piece other than 0 does not count.
    d.SetPiece(DIM_PIECE_SUFFIX, "");
    ASSERT_EQ(d.GetTextBox(0, box), 1);
    EXPECT_NEAR(box[3].x, width, 1e-9);
    ASSERT_EQ(d.GetTextBox(DIM_BOX_MAIN_TEXT | 0x20, box), 1);
    EXPECT_NEAR(box[0].x, -0.5, 1e-9);
    EXPECT_NEAR(box[0].y, -0.5, 1e-9);
    EXPECT_NEAR(box[2].x, width + 0.5, 1e-9);
    EXPECT_NEAR(box[2].y, 1.5, 1e-9);
}

}  // namespace
}  // namespace torvex::test
