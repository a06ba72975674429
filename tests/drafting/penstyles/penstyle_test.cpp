// The user pen styles: the nine built-in styles and their weights in both
// unit systems, "PenStyles.ini" read and written, look-ups, and the document
// section that merges the stored styles and points the document's pens at
// them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "modeling/base/fio.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/drafting/penstyles/penstyle_document.h"
#include "modeling/drafting/penstyles/penstyle_list.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

class PenStyles : public ::testing::Test {
  protected:
    // The preferences provider and the style list are process-wide, so both are reset here.
    // Otherwise a test that switched to millimetres would change the built-in weights the next
    // test sees.
    void TearDown() override {
        TXT_SetDisplayPrefsProvider({});
        penstyle_ExitTo("");
    }
    // The provider keeps its own copy of the unit, so it stays valid after this call returns. It
    // does not touch weights already in the list; a test must call ResetBuiltInWeights for those
    // to follow.
    static void Unit(int16_t unit) {
        TXT_SetDisplayPrefsProvider([unit] {
            TXT_DisplayPrefs p;
            p.UnitType = unit;
            return p;
        });
    }
    TempDir dir_;
};

TEST_F(PenStyles, AnEmptySettingsFileGivesTheNineBuiltInStyles) {
    WriteFileBytes(dir_.file("PenStyles.ini"), "");
    penstyle_InitFrom(dir_.file("PenStyles.ini"));
    PenStyleList& list = *penstyle_List();
    EXPECT_EQ(list.TotalCount(), 9);
    EXPECT_EQ(list.BuiltInCount(), 9);
    EXPECT_EQ(list.UserCount(), 0);
    EXPECT_EQ(list.Get(3)->pattern, 7);
    // Style numbers start at 1. With nine styles, 0 and 10 are the nearest numbers outside the
    // range, and both give null rather than a neighbouring style.
    EXPECT_EQ(list.Get(0), nullptr);
    EXPECT_EQ(list.Get(10), nullptr);
}

TEST_F(PenStyles, AUserStyleWithItsArrowsIsSavedAndReadBackAsStyleTen) {
    penstyle_InitFrom(dir_.file("PenStyles.ini"));
    // The first user style gets number 10, right behind the nine built-in ones. Stopping on
    // failure here matters because Get(10) is dereferenced unchecked just below.
    ASSERT_TRUE(penstyle_List()->AddStyle("Cutting Plane", Color8(10, 20, 30), -0.03f, 3, 2.5f));
    PenStyle* added = penstyle_List()->Get(10);
    added->arrowStart = 0x81;
    added->arrowEnd = 0x82;
    added->arrowLength = 0.3f;
    added->arrowWidth = 0.12f;
    // This is a copy by value, taken before the list is written out and loaded again, so the later
    // comparison does not depend on storage the list owns.
    const PenStyle kept = *added;
    penstyle_ExitTo(dir_.file("PenStyles.ini"));
    const std::string ini = ReadFileBytes(dir_.file("PenStyles.ini"));
    // Keys in the file count user styles from 1, so the style numbered 10 in the list is stored
    // under the suffix 1.
    EXPECT_NE(ini.find("numberofuserstyles=1"), std::string::npos) << ini;
    for (const char* key : {"name1", "color1", "weight1", "scale1", "pattern1", "arrowStart1", "arrowEnd1",
                            "arrowLength1", "arrowWidth1"})
        EXPECT_NE(ini.find(key), std::string::npos) << key;

    penstyle_InitFrom(dir_.file("PenStyles.ini"));
    const PenStyle* back = penstyle_List()->Get(10);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->Equal(kept));
    // The name look-up ignores case. A miss gives 0, which can't be mistaken for a hit because no
    // style has that number.
    EXPECT_EQ(penstyle_List()->FindByName("cutting PLANE"), 10);
    EXPECT_EQ(penstyle_List()->FindByName("none such"), 0);
    EXPECT_EQ(penstyle_List()->FindByAttributes(Color8(10, 20, 30), -0.03f, 3, 2.5f), 10);
}

TEST_F(PenStyles, AStyleThatDoesNotParseIsSkippedAndLoggedOnceAndTheRestLoads) {
    // Only "heavy" is unreadable here. Styles 1 and 3 leave out most of their keys and still load,
    // so a missing key is not a parse failure.
    WriteFileBytes(dir_.file("PenStyles.ini"),
                   "[Styles]\nnumberofuserstyles=3\nname1=Good\nweight1=-0.01\n"
                   "name2=Bad\nweight2=heavy\nname3=Also good\npattern3=2\n");
    LogCapture log;
    penstyle_InitFrom(dir_.file("PenStyles.ini"));
    ASSERT_EQ(penstyle_List()->UserCount(), 2);
    EXPECT_EQ(penstyle_List()->Get(10)->name, "Good");
    // The skipped style leaves no gap: the third style of the file becomes number 11, not 12. The
    // logged message, in contrast, uses the number from the file.
    EXPECT_EQ(penstyle_List()->Get(11)->name, "Also good");
    EXPECT_EQ(log.ErrorLines().size(), 1u) << log.Text();
    EXPECT_TRUE(log.Contains("pen style 2 does not parse")) << log.Text();
}

TEST_F(PenStyles, TheUnitSystemChoosesTheBuiltInWeightsAndThePensFollow) {
    penstyle_InitFrom("");
    PenStyleList& list = *penstyle_List();
    EXPECT_FLOAT_EQ(list.Get(2)->weight, -0.02f);
    EntListClass model(EntListOwnership::Owning);
    auto* line = new EntData();
    line->SetType(9);
    // The pen receives the style's attributes together with the number 2. That number is what lets
    // the reset further down find this pen and give it the new weight.
    penstyle_ApplyTo(line->Pen(), *list.Get(2), 2);
    // The model is an owning list, so the entity belongs to it from here on and the test must not
    // delete it.
    ASSERT_TRUE(model.Append(line));
    Unit(UNIT_MM);
    list.ResetBuiltInWeights(&model);
    // Weights are kept in inches in both unit systems. The metric set gives this style 0.7 mm, so
    // -0.7 / 25.4 is about -0.0276, where the inch set has -0.02.
    EXPECT_FLOAT_EQ(list.Get(2)->weight, static_cast<float>(-0.7 / 25.4));
    EXPECT_FLOAT_EQ(line->Pen().GetWeight(), static_cast<float>(-0.7 / 25.4));
    EXPECT_EQ(line->Pen().GetPenStyle(), 2);
    Unit(UNIT_INCH);
    list.ResetBuiltInWeights(&model);
    // Switching back gives exactly the inch weight again, so repeated unit changes do not pile up
    // conversion errors.
    EXPECT_FLOAT_EQ(line->Pen().GetWeight(), -0.02f);
    EXPECT_FLOAT_EQ(list.Get(8)->weight, -0.002f);
}

TEST_F(PenStyles, EqualityTakesTheColourIntoAccount) {
    PenStyle a;
    a.name = "Same";
    PenStyle b = a;
    EXPECT_TRUE(a.Equal(b));
    b.color = Color8(1, 0, 0);
    EXPECT_TRUE(a.NotEqual(b));
}

// The section written in both document encodings and read into a list that
// holds other user styles.
class PenStyleDocument : public ::testing::TestWithParam<signed char> {
  protected:
    void TearDown() override { penstyle_ExitTo(""); }
    // The file is closed whenever it was opened, even if writing failed, because FIO_Close is
    // evaluated before ok. The result is true only if opening, writing and closing all succeeded.
    bool Write(const PenStyleList& list) {
        FILE* f = FIO_Open(GetParam(), FIO_OP_WRITE, dir_.file("section").c_str());
        const bool ok = f != nullptr && penstyle_WriteDocument(f, GetParam(), list);
        return f != nullptr && FIO_Close(f, GetParam()) && ok;
    }
    bool Read(EntListClass* entities, PenStyleList* list) {
        FILE* f = FIO_Open(GetParam(), FIO_OP_READ, dir_.file("section").c_str());
        if (f == nullptr)
            return false;
        const bool ok = penstyle_ReadDocument(f, GetParam(), entities, list);
        FIO_Close(f, GetParam());
        return ok;
    }
    // Sets the style number only, leaving the pen's other attributes as they were, like a pen
    // whose number still refers to the stored list. The model owns the entity, so the returned
    // pointer is for use while the model lives.
    static EntData* Styled(EntListClass* model, uint8_t style) {
        auto* e = new EntData();
        e->SetType(9);
        e->Pen().SetPenStyleIndex(style);
        model->Append(e);
        return e;
    }
    TempDir dir_;
};

TEST_P(PenStyleDocument, StoredStylesMergeAndTheDocumentsPensAreRenumbered) {
    PenStyleList writer;
    writer.AddStyle("Shared", Color8(1, 2, 3), -0.01f, 2, 1.0f);
    writer.AddStyle("Only here", Color8(4, 5, 6), -0.02f, 3, 2.0f);
    ASSERT_TRUE(Write(writer));

    PenStyleList reader;
    // The reader's own style takes number 10, so the stored "Shared" (10 in the writer) matches
    // number 11 here, and "Only here" (11 in the writer) has to be appended as 12.
    reader.AddStyle("Reader's own", Color8(9, 9, 9), -0.05f, 0, 1.0f);
    reader.AddStyle("Shared", Color8(1, 2, 3), -0.01f, 2, 1.0f);
    EntListClass model(EntListOwnership::Owning);
    EntData* builtIn = Styled(&model, 3);
    EntData* shared = Styled(&model, 10);
    EntData* onlyHere = Styled(&model, 11);
    // The writer stored styles up to 11, so 12 refers to nothing and must end as 0. After the
    // merge the reader does have a style 12, so a pen's number has to be judged against the stored
    // list, not the merged one.
    EntData* beyond = Styled(&model, 12);
    ASSERT_TRUE(Read(&model, &reader));
    EXPECT_EQ(reader.UserCount(), 3);
    EXPECT_EQ(builtIn->Pen().GetPenStyle(), 3);
    EXPECT_EQ(shared->Pen().GetPenStyle(), 11);
    EXPECT_EQ(onlyHere->Pen().GetPenStyle(), 12);
    // Colour and pattern scale were never set on this pen, so these values show that the merged
    // style was applied and not just its number.
    EXPECT_EQ(onlyHere->Pen().GetColor(), Color8(4, 5, 6));
    EXPECT_FLOAT_EQ(onlyHere->Pen().GetPatScale(), 2.0f);
    EXPECT_EQ(beyond->Pen().GetPenStyle(), 0);
}

TEST_P(PenStyleDocument, SmallPositiveWeightsAreReadAsDrawnWidths) {
    PenStyleList writer;
    // The two weights lie on either side of the limit for small values: 0.015 comes back negated
    // as -0.015, while 0.03 keeps its sign.
    writer.AddStyle("Thin", Color8(), 0.015f, 0, 1.0f);
    writer.AddStyle("Device", Color8(), 0.03f, 0, 1.0f);
    ASSERT_TRUE(Write(writer));
    PenStyleList reader;
    EntListClass model(EntListOwnership::Owning);
    ASSERT_TRUE(Read(&model, &reader));
    EXPECT_FLOAT_EQ(reader.Get(10)->weight, -0.015f);
    EXPECT_FLOAT_EQ(reader.Get(11)->weight, 0.03f);
}

TEST_P(PenStyleDocument, ASectionOfAnotherVersionIsSteppedOverAndThePensKeepTheirStyles) {
    FILE* f = FIO_Open(GetParam(), FIO_OP_WRITE, dir_.file("section").c_str());
    ASSERT_NE(f, nullptr);
    // The section is built by hand as a block, so that a reader which does not accept its contents
    // can still find where it ends.
    const long start = FIO_BeginBlock(f, GetParam());
    FIO_WriteShort(f, GetParam(), 2);
    FIO_WriteLong(f, GetParam(), 77);
    FIO_EndBlock(f, GetParam(), start);
    // A marker directly behind the block. Reading 1234 after the refused section proves that the
    // file position is at the block's end, not somewhere inside it.
    FIO_WriteShort(f, GetParam(), 1234);
    ASSERT_TRUE(FIO_Close(f, GetParam()));
    PenStyleList reader;
    EntListClass model(EntListOwnership::Owning);
    EntData* user = Styled(&model, 10);
    f = FIO_Open(GetParam(), FIO_OP_READ, dir_.file("section").c_str());
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(penstyle_ReadDocument(f, GetParam(), &model, &reader));
    EXPECT_EQ(FIO_ReadShort(f, GetParam()), 1234) << "the section was not stepped over";
    FIO_Close(f, GetParam());
    // The reader has no user styles at all, yet the pen keeps 10. A refused section must not
    // renumber pens or reset them to 0.
    EXPECT_EQ(user->Pen().GetPenStyle(), 10);
}

// Each TEST_P above runs twice, once with the text and once with the binary encoding; GetParam()
// is the mode handed to the FIO calls.
INSTANTIATE_TEST_SUITE_P(Encodings, PenStyleDocument,
                         ::testing::Values(FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC));

}  // namespace
}  // namespace torvex::test
