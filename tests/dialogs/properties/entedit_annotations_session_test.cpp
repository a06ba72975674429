// The dimension page in the program as the start-up leaves it (under
// xvfb-run), driven by a journal through the real getter: two horizontal
// dimensions placed with their tool, both selected, Window > Edit Object
// opens the window on them, the upper tolerance typed on the dimension page
// and applied, File > Save As. The document read back holds both dimensions
// with their ids and the new tolerance, their deviation texts regenerated
// from it; one Undo gives both their old tolerance back.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "modeling/base/units.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_dimension.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/shell_services.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/dimensions/dimtool_palette.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/native/kelevent.h"
#include "tests/dialogs/properties/entedit_steps.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

class EditObjectDimensionsSession : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(dimtool_Palette(), nullptr);
        shell_Services().DataEntryBarCreate();
        for (int16_t i = 0; i < SNAP_FILTER_COUNT; ++i)
            gSCData->SetSnapFilter(i, 0, 0);
        // New dimensions show their deviations, so their texts follow the tolerance.
        savedStyle_ = DefaultDimStyle;
        DefaultDimStyle.ToleranceMode = 4;
    }
    void TearDown() override {
        EntEdit_Show(0);
        DefaultDimStyle = savedStyle_;
        DrawingSessionTest::TearDown();
    }
    static std::vector<DimenClass*> LiveDimensions() {
        std::vector<DimenClass*> out;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            if (DimenClass* d = dim_Of(e->GetEntity()); d != nullptr && d->Flags().DeleteState() == ENT_LIVE)
                out.push_back(d);
        return out;
    }

    DimStyleRecord savedStyle_;
};

TEST_F(EditObjectDimensionsSession, TheUpperToleranceOfTwoDimensionsIsSavedAndUndoneTogether) {
    std::map<int32_t, double> before;  // dimension id -> upper tolerance as placed
    bool opened = false;
    DrawingSession s = Session();
    s.Palette(DIMTOOL_PALETTE_ID, DIMTOOL_ITEM_HORIZONTAL).Click({0, 0, 0}).Click({8, 0, 0}).Wait(100);
    s.Move({4.5, -4.5, 0}).Move({4, -5, 0}).Click({4, -5, 0}).Wait(100);
    s.Palette(DIMTOOL_PALETTE_ID, DIMTOOL_ITEM_HORIZONTAL).Click({0, 10, 0}).Click({8, 10, 0}).Wait(100);
    s.Move({4.5, 15.5, 0}).Move({4, 15, 0}).Click({4, 15, 0}).Wait(100).Escape();
    s.Wait(200)
        .Do([&] {
            for (DimenClass* d : LiveDimensions())
                before[d->GetId()] = d->GetUpperTolerance();
            const std::vector<DimenClass*> dimensions = LiveDimensions();
            SelectOnly({dimensions.begin(), dimensions.end()});
        })
        .Menu(ENTEDIT_MENU, ENTEDIT_MENU_ITEM)
        .Wait(200)
        .Do([&] {
            opened = EntEdit_Dialog() != nullptr && EntEdit_Dialog()->IsOpen();
            FocusField(DIMPAGE_UPPER_TOLERANCE);
        })
        .Key('2')
        .Wait(100)
        .Do([] { PressApply(); })
        .SaveAs()
        .Wait(200);
    ASSERT_TRUE(Run(s));
    ASSERT_TRUE(opened) << "Window > Edit Object opened no window";
    ASSERT_EQ(before.size(), 2u) << "two dimensions placed with their tool";
    const double typed = UNIT_FromDisplay(2.0, -1);

    std::map<int32_t, double> saved;
    std::map<int32_t, std::string> upperTexts;
    ASSERT_TRUE(session_VisitDocument(savedPath_, [&](const std::vector<EntData*>& entities) {
        for (EntData* e : entities)
            if (DimenClass* d = dim_Of(e)) {
                saved[d->GetId()] = d->GetUpperTolerance();
                if (const TextClass* upper = d->GetPiece(DIM_PIECE_UPPER))
                    upperTexts[d->GetId()] = upper->Text();
            }
    }));
    ASSERT_EQ(saved.size(), 2u);
    for (const auto& [id, old] : before) {
        ASSERT_EQ(saved.count(id), 1u) << "dimension " << id << " lost its id";
        EXPECT_DOUBLE_EQ(saved[id], typed) << "dimension " << id;
        EXPECT_NE(old, typed);
        ASSERT_EQ(upperTexts.count(id), 1u) << "dimension " << id << " has no deviation text";
        EXPECT_NE(upperTexts[id].find('2'), std::string::npos)
            << "the text of dimension " << id << " was regenerated: " << upperTexts[id];
    }

    DrawingSession t = Session();
    t.Undo().Wait(100);
    ASSERT_TRUE(Run(t));
    const std::vector<DimenClass*> after = LiveDimensions();
    ASSERT_EQ(after.size(), 2u);
    for (DimenClass* d : after) {
        ASSERT_EQ(before.count(d->GetId()), 1u);
        EXPECT_DOUBLE_EQ(d->GetUpperTolerance(), before[d->GetId()]) << "one Undo restores both";
    }
}

}  // namespace
}  // namespace torvex::test
