// The entity data page in the program as the start-up leaves it (under
// xvfb-run), driven by a journal through the real getter: two lines and a
// circle selected, Window > Edit Object opens the window, the page's colour,
// layer and width are chosen, Apply writes them as one command, Save As
// writes the document, which read back holds them on all three objects with
// their ids kept, and one Edit > Undo gives all three their old pens back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_entdata.h"
#include "modeling/dialogs/properties/entedit_table.h"
#include "modeling/selection/selection.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/native/kelevent.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

class EntDataSession : public DrawingSessionTest {
  protected:
    void TearDown() override {
        EntEdit_Show(0);
        DrawingSessionTest::TearDown();
    }
    // The user picks an item of one of the page's drop-downs.
    static void Choose(kelEntDataEditPage* page, int32_t id, int32_t item) {
        auto* list = dynamic_cast<kelDropDownControl*>(page->FindControl(id));
        if (list == nullptr || !list->SetCurSel(item))
            return;
        kelEvent changed(KEL_LIST_SELCHANGE, KEL_GROUP_RAW);
        page->HandleEvent(id, &changed);
    }
};

TEST_F(EntDataSession, ColourLayerAndWidthReachTwoLinesAndACircleAreSavedAndUndoneAtOnce) {
    const Pt3D a(-10, 0, 0), b(10, 0, 0), c(-10, 5, 0), d(10, 5, 0);
    auto* first = new LineClass(&a, &b);
    auto* second = new LineClass(&c, &d);
    auto* circle = new CircleClass(Pt3D(0, -5, 0), 3.0);
    std::vector<EntData*> objects{first, second, circle};
    for (EntData* e : objects) {
        ASSERT_TRUE(ModelList->Append(e));
        e->Pen().SetColor(Color8(0, 0, 0));
        e->Pen().SetWeight(1.0f);
        gSelect->Select(e, e == first, 1, true);
    }
    const int16_t layer = CurrentLayerTable->AddLayer("Parts", 0, 0);
    ASSERT_GE(layer, 0);
    std::vector<int32_t> ids;
    for (EntData* e : objects)
        ids.push_back(e->GetId());

    bool opened = false;
    std::vector<std::string> names;
    DrawingSession s = Session();
    s.Menu(ENTEDIT_MENU, ENTEDIT_MENU_ITEM)
        .Wait(200)
        .Do([&] {
            kelEntEditDlgC* window = EntEdit_Dialog();
            auto* page =
                window != nullptr ? dynamic_cast<kelEntDataEditPage*>(window->EntityDataPage()) : nullptr;
            opened = page != nullptr && window->IsOpen() && page->Objects().size() == 3;
            if (!opened)
                return;
            Choose(page, ENTDATA_COLOR, 2);  // red, after black and white
            int32_t at = -1;
            auto* layers = dynamic_cast<kelDropDownControl*>(page->FindControl(ENTDATA_LAYER));
            if (layers != nullptr && layers->FindItemByData(layer, &at, -1))
                Choose(page, ENTDATA_LAYER, at);
            Choose(page, ENTDATA_WIDTH, static_cast<int32_t>(page->Widths().size()) - 1);  // 4 units
            kelEvent pushed(KEL_BTN_PRESSED, KEL_GROUP_PUSHBTN);
            kelDialog::SendEvent(window, ENTEDIT_APPLY, &pushed);
            names = UndoNames();
        })
        .SaveAs()
        .Wait(200)
        .Undo()
        .Wait(200);
    ASSERT_TRUE(Run(s));

    ASSERT_TRUE(opened) << "Window > Edit Object showed no entity data page over the three objects";
    ASSERT_EQ(names.size(), 1u) << "Apply made other than one command";
    std::vector<int32_t> savedIds;
    std::vector<float> savedWidths;
    std::vector<Color8> savedColours;
    std::vector<int16_t> savedLayers;
    ASSERT_TRUE(session_VisitDocument(savedPath_, [&](const std::vector<EntData*>& entities) {
        for (EntData* e : entities) {
            savedIds.push_back(e->GetId());
            savedWidths.push_back(e->Pen().GetWeight());
            savedColours.push_back(e->Pen().GetColor());
        }
    })) << "File > Save As wrote no document";
    const std::vector<EntityRow> rows = Saved();
    ASSERT_EQ(savedIds.size(), 3u);
    EXPECT_EQ(savedIds, ids) << "the ids changed";
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(savedColours[i].Equal(Color8(255, 0, 0))) << i;
        EXPECT_FLOAT_EQ(savedWidths[i], 4.0f) << i;
        EXPECT_EQ(rows[i].layer, "Parts") << i;
    }
    for (EntData* e : objects) {
        EXPECT_TRUE(e->Pen().GetColor().Equal(Color8(0, 0, 0))) << "one undo left a colour";
        EXPECT_FLOAT_EQ(e->Pen().GetWeight(), 1.0f) << "one undo left a width";
        EXPECT_NE(e->GetLayer(), layer) << "one undo left a layer";
    }
}

}  // namespace
}  // namespace torvex::test
