// The Pen Style dialog in the program as the start-up leaves it (under
// xvfb-run), driven by a journal through the real getter: on two selected
// lines, Pen > Pen Styles > Pen Styles... defines a red dashed style of the
// 0.5 weight row, its item applies it to the selection, and the document
// saved by File > Save As holds both lines with the style's colour, weight
// and pattern.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/dialogs/drafting/PenStyles.h"
#include "modeling/display/colortable/colortable.h"
#include "modeling/drafting/penstyles/penstyle_list.h"
#include "modeling/selection/selection.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/native/kelevent.h"
#include "tests/support/harness/drawing_session.h"
#include "tests/support/said_messages.h"

namespace torvex::test {
namespace {

constexpr int16_t kPenStyleMenu = 187;

kelPenStylesDlgC* OpenDialog() {
    for (int32_t i = 0; i < gDialogList.GetCount(); ++i)
        if (auto* d = dynamic_cast<kelPenStylesDlgC*>(gDialogList.GetAt(i)); d != nullptr && d->IsOpen())
            return d;
    return nullptr;
}

void Choose(kelDialog& d, int32_t id, int32_t item) {
    if (auto* list = dynamic_cast<kelDropDownControl*>(d.FindControl(id));
        list != nullptr && list->SetCurSel(item)) {
        kelEvent chosen(KEL_LIST_SELCHANGE, KEL_GROUP_LIST);
        kelDialog::SendEvent(&d, id, &chosen);
    }
}

void Push(kelDialog& d, int32_t id) {
    kelEvent pushed(KEL_BTN_PRESSED, KEL_GROUP_PUSHBTN);
    kelDialog::SendEvent(&d, id, &pushed);
}

class PenStyleSession : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        for (double y : {0.0, 10.0}) {
            const Pt3D a(-30, y, 0), b(30, y, 0);
            auto* line = new LineClass(&a, &b);
            ASSERT_TRUE(ModelList->Append(line));
            lines_.push_back(line);
        }
    }
    std::vector<LineClass*> lines_;
};

TEST_F(PenStyleSession, ANewStyleAppliedToTwoLinesIsSavedWithThem) {
    SaidMessages said;
    bool opened = false;
    int index = 0;
    PenStyle made;
    DrawingSession s = Session();
    s.Do([&] {
         gSelect->DeselectAll(false);
         for (LineClass* line : lines_)
             gSelect->Select(line, false, 1, false);
     })
        .Menu(kPenStyleMenu, 1)
        .Wait(200)
        .Do([&] {
            kelPenStylesDlgC* d = OpenDialog();
            opened = d != nullptr;
            if (d == nullptr)
                return;
            d->SetItemText(PENSTYLE_NAME, "red dashed");
            Choose(*d, PENSTYLE_COLOUR, gColorTable->FindName("Red", 0));
            Choose(*d, PENSTYLE_WEIGHT, 3);
            Choose(*d, PENSTYLE_PATTERN, 2);
            Push(*d, KEL_ID_OK);
            // A refused style leaves the dialog open: Cancel ends the session's wait.
            if (!d->IsFinished())
                Push(*d, KEL_ID_CANCEL);
        })
        .Move({0, 0, 0})
        .Wait(200)
        .Do([&] {
            PenStyleList* list = penstyle_List();
            index = list != nullptr ? list->TotalCount() : 0;
            if (list != nullptr && list->Get(index) != nullptr)
                made = *list->Get(index);
            // The style's own item of the Pen Styles menu applies it to the selection.
            gSelect->DeselectAll(false);
            for (LineClass* line : lines_)
                gSelect->Select(line, false, 1, false);
        })
        .Wait(100);
    ASSERT_TRUE(Run(s));
    ASSERT_TRUE(opened) << "Pen > Pen Styles > Pen Styles... opened no Pen Style dialog";
    EXPECT_TRUE(said.texts.empty()) << "refused: " << said.texts.front();
    ASSERT_EQ(made.name, "red dashed");
    EXPECT_EQ(made.color, Color8(255, 0, 0));
    EXPECT_EQ(made.pattern, 2);
    EXPECT_EQ(made.weight, penstyles_RowWeight(3, false));

    DrawingSession apply = Session();
    apply.Menu(kPenStyleMenu, static_cast<int16_t>(14 + index)).Wait(200).SaveAs().Wait(200);
    ASSERT_TRUE(Run(apply));
    ASSERT_FALSE(savedPath_.empty()) << "File > Save As wrote no document";
    int read = 0;
    ASSERT_TRUE(session_VisitDocument(savedPath_, [&](const std::vector<EntData*>& entities) {
        for (EntData* e : entities) {
            if (e->Type() != lines_[0]->Type())
                continue;
            ++read;
            EXPECT_EQ(e->Pen().GetColor(), Color8(255, 0, 0));
            EXPECT_EQ(e->Pen().GetPattern(), 2);
            EXPECT_EQ(e->Pen().GetWeight(), made.weight);
            EXPECT_EQ(e->Pen().GetPenStyle(), index);
        }
    }));
    EXPECT_EQ(read, 2);
}

}  // namespace
}  // namespace torvex::test
