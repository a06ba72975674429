// The Symbol Manager as its user meets it (Qt offscreen): rows "name
// (instances)" in model-list order without deleted definitions; the list
// filled when the dialog opens and after a change, not on every paint; a row
// chosen by its index, also among two equal rows; names refused when empty
// or taken and cut to what a definition holds.
#include <QtTest/QTest>
#include <string>
#include <vector>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/symbols/symbol.h"
#include "modeling/dialogs/drafting/SymManager.h"
#include "modeling/ui/controls/listctl.h"
#include "tests/support/program_texts.h"
#include "tests/support/said_messages.h"
#include "tests/tools/auxview/dialog_user.h"

namespace torvex::test {
namespace {

class SymbolManager : public DialogUserFixture {
  protected:
    void SetUp() override {
        DialogUserFixture::SetUp();
        IString_Term();
        WriteProgramTexts(dir_.file("share"), TORVEX_SOURCE_DIR "/data");
        ASSERT_EQ(IString_Init(), 1);
        ModelList = &model_;
        symbol_SetCurrentIndex(0);
    }
    void TearDown() override {
        symbol_SetCurrentIndex(0);
        model_.Reset();
        ModelList = nullptr;
        DialogUserFixture::TearDown();
    }
    SymbolClass* Definition(const char* name, int instances) {
        SymbolClass* d = nullptr;
        EXPECT_TRUE(symbol_NewDefinition(&d, Pt3D(0, 0, 0), name));
        for (int i = 0; i < instances; ++i) {
            const Pt3D at(i, 0, 0);
            SymbolClass* s = symbol_NewInstance(d, 1, &at, 0, Pt3D(1, 1, 1), Pt3D(0, 0, 0));
            EXPECT_TRUE(model_.Append(s));
        }
        return d;
    }
    static std::vector<std::string> Rows(kelDialog& d) {
        auto* list = dynamic_cast<kelListControl*>(d.FindControl(SYMMGR_LIST));
        int32_t count = 0;
        list->GetCount(&count);
        std::vector<std::string> rows;
        for (int32_t i = 0; i < count; ++i) {
            char text[128] = {};
            list->GetText(i, text, sizeof text);
            rows.push_back(text);
        }
        return rows;
    }
    static void Choose(kelDialog& d, int32_t row) {
        auto* list = dynamic_cast<kelListControl*>(d.FindControl(SYMMGR_LIST));
        ASSERT_TRUE(list->SetCurSel(row));
        kelEventBaseList chosen(KEL_LIST_SELCHANGE, list);
        kelDialog::SendEvent(&d, SYMMGR_LIST, &chosen);
    }

    EntListClass model_{EntListOwnership::Owning};
    SaidMessages messages_;
    std::vector<std::string>& said_ = messages_.texts;
};

TEST_F(SymbolManager, RowsNameEachLiveDefinitionWithItsInstanceCount) {
    Definition("A", 0);
    Definition("B", 2);
    SymbolClass* gone = Definition("Gone", 0);
    gone->Flags().SetDeleteState(ENT_DELETED);
    kelSymManagerDlgC d(0, DLG_MODAL);
    Start(d);
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"A (0)", "B (2)"}));
    EXPECT_FALSE(Enabled(d, SYMMGR_RENAME));
    // A repaint draws the preview but does not fill the list again.
    const int32_t fills = d.FillCount();
    kelEventDlg paint(KEL_DLG_PAINT);
    kelDialog::SendEvent(&d, d.GetId(), &paint);
    EXPECT_EQ(d.FillCount(), fills);
    Choose(d, 1);
    EXPECT_EQ(symbol_GetCurrentIndex(), 1);
    EXPECT_EQ(d.FillCount(), fills) << "choosing a row changes nothing the rows show";
}

TEST_F(SymbolManager, TheSecondOfTwoEqualRowsIsChosenByItsIndex) {
    Definition("Same", 0);
    Definition("Same", 0);
    kelSymManagerDlgC d(0, DLG_MODAL);
    Start(d);
    Choose(d, 1);
    EXPECT_EQ(symbol_GetCurrentIndex(), 1);
}

TEST_F(SymbolManager, ANameIsRefusedWhenEmptyOrTakenAndCutToSeventyNineCharacters) {
    Definition("A", 0);
    SymbolClass* b = Definition("B", 0);
    kelSymManagerDlgC d(0, DLG_MODAL);
    Start(d);
    Choose(d, 1);
    struct Case {
        std::string typed;
        std::string kept;
        bool refused;
    };
    const Case cases[] = {
        {"A", "B", true},
        {"", "B", true},
        {"B", "B", false},  // its own name is no duplicate
        {std::string(255, 'x'), std::string(79, 'x'), false},
    };
    for (const Case& c : cases) {
        said_.clear();
        if (c.typed.empty()) {
            // The field cleared, as Delete over its whole text clears it.
            d.FindControl(SYMMGR_NAME)->SetText("");
            kelEvent changed(KEL_EDIT_TEXTCHANGE, KEL_GROUP_EDIT);
            kelDialog::SendEvent(&d, SYMMGR_NAME, &changed);
        } else {
            Type(d, SYMMGR_NAME, c.typed);
        }
        Push(d, SYMMGR_RENAME);
        EXPECT_EQ(b->SymbolName(), c.kept) << c.typed;
        EXPECT_EQ(said_.size(), c.refused ? 1u : 0u) << c.typed;
    }
    EXPECT_EQ(Rows(d)[1], std::string(79, 'x') + " (0)");
    EXPECT_TRUE(Enabled(d, SYMMGR_RENAME));
}

}  // namespace
}  // namespace torvex::test
