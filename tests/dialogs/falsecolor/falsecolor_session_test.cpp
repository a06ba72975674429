// The curvature plot in the program as the start-up leaves it (under
// xvfb-run), driven by a journal through the real getter: a block with one
// edge rounded selected, Information > Display Modes > Curvature Plot
// Settings... opens the legend, mean curvature chosen, a maximum typed,
// the legend closed (the document is marked changed), File > Save As. The
// document read back gives the window the ranges it had, and the block's
// colours are not read from the file but computed again, as they were.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "modeling/acis/mesh/facets.h"
#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/facet_display.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/dialogs/modeling/falsecolor/falsecolor_dialog.h"
#include "modeling/display/redraw/analysis_overlay.h"
#include "modeling/display/render_modes/analysis_display.h"
#include "modeling/display/window/window_table.h"
#include "modeling/ui/native/kelevent.h"
#include "platform/kernel/blends/blend.h"
#include "platform/kernel/features/primitives.h"
#include "tests/dialogs/properties/entedit_steps.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

constexpr int16_t kDisplayModeMenu = 204;
constexpr int32_t kMeanRadio = CRVPLOT_FIRST_RADIO + 1;

kelCrvPlotSettingsDlgC* OpenLegend() {
    for (int32_t i = 0; i < gDialogList.GetCount(); ++i)
        if (auto* d = dynamic_cast<kelCrvPlotSettingsDlgC*>(gDialogList.GetAt(i));
            d != nullptr && d->IsOpen())
            return d;
    return nullptr;
}

void Send(kelDialog& d, int32_t id, int16_t code, int16_t group) {
    kelEvent event(code, group);
    kelDialog::SendEvent(&d, id, &event);
}

using Ranges = std::vector<std::pair<double, double>>;
// The window's ranges that its document keeps.
Ranges Kept(const AnalysisDisplay& a) {
    return {a.ranges[0], a.ranges[1], a.ranges[2], a.ranges[4]};
}

class CurvaturePlotSession : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        const tvk::OpResult block = tvk::makeBlock(tvk::Frame{}, 10, 10, 10);
        ASSERT_TRUE(block.ok());
        const tvk::OpResult rounded = tvk::filletEdges(*block.body, std::vector<int>{0}, 1.5);
        ASSERT_TRUE(rounded.ok()) << rounded.outcome.message;
        auto* solid = new SolidClass();
        solid->SetSubType(solidsub::plain);
        solid->Flags().shown = 1;
        ASSERT_EQ(GEI_ReplaceBody(solid, KernelObject::OfBody(rounded.body), false), 1);
        ASSERT_TRUE(ModelList->Append(solid));
        solid_ = solid;
    }
    SolidClass* solid_ = nullptr;
};

TEST_F(CurvaturePlotSession, TypedMeanRangeIsSavedWithTheWindowAndColoursAreComputedAgain) {
    bool opened = false;
    double typedMax = 0.0, shownMin = 0.0;
    int changedAfter = -1;
    AnalysisDisplay kept;
    std::vector<uint8_t> colours;
    TableWindowRecord* record = nullptr;
    DrawingSession s = Session();
    s.Do([&] {
         SelectOnly({solid_});
         if (win_GetCurrentWindow(&record))
             record->changed = 0;
     })
        .Menu(kDisplayModeMenu, ANALYSIS_ITEM_CURVATURE)
        .Wait(200)
        .Do([&] {
            kelCrvPlotSettingsDlgC* d = OpenLegend();
            opened = d != nullptr;
            if (d == nullptr)
                return;
            Send(*d, kMeanRadio, KEL_RADIO_CLICKED, KEL_GROUP_RADIOBTN);
            // A maximum half-way up the data range of the mean curvature.
            shownMin = d->Engine().UserMin();
            typedMax = (d->Engine().UserMin() + d->Engine().UserMax()) / 2;
            char text[32];
            std::snprintf(text, sizeof text, "%.6g", typedMax);
            d->FindControl(FALSECOLOR_MAX)->SetText(text);
            Send(*d, FALSECOLOR_MAX, KEL_EDIT_TEXTCHANGE, KEL_GROUP_EDIT);
            Send(*d, d->GetId(), KEL_DLG_CLOSE_REQUEST, KEL_GROUP_DIALOG);
        })
        // The record the legend's loop ends on.
        .Move({0, 0, 0})
        .Wait(200)
        .Do([&] {
            changedAfter = record != nullptr ? record->changed : -1;
            if (record != nullptr)
                kept = record->analysis;
            if (const FacetAnalysis* a = falsecolor_Analysis(solid_))
                colours = a->curvatureColors;
        })
        .SaveAs()
        .Wait(200);
    ASSERT_TRUE(Run(s));
    ASSERT_TRUE(opened) << "Curvature Plot Settings... opened no legend";
    EXPECT_EQ(changedAfter, 1) << "closing the legend left the document unchanged";
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(kept.curvatureKind, 1) << "the window does not keep mean curvature";
    EXPECT_DOUBLE_EQ(kept.ranges[1].second, typedMax);
    EXPECT_DOUBLE_EQ(kept.ranges[1].first, shownMin);
    ASSERT_FALSE(colours.empty()) << "the block was not coloured";
    ASSERT_FALSE(savedPath_.empty()) << "File > Save As wrote no document";

    // The window forgets its ranges; the document read back gives them again.
    record->analysis.ranges.fill({ANALYSIS_EMPTY_MIN, ANALYSIS_EMPTY_MAX});
    bool readColoursEmpty = false;
    std::vector<uint8_t> computed;
    ASSERT_TRUE(session_VisitDocument(savedPath_, [&](const std::vector<EntData*>& entities) {
        for (EntData* e : entities)
            if (FacetAnalysis* a = falsecolor_Analysis(e)) {
                readColoursEmpty = a->curvatureColors.empty();
                falsecolor_ComputeColors({e}, false);
                computed = a->curvatureColors;
            }
    }));
    EXPECT_EQ(Kept(record->analysis), Kept(kept));
    EXPECT_TRUE(readColoursEmpty) << "the colours were read from the document";
    EXPECT_EQ(computed, colours) << "the colours computed again differ from the ones shown";
}

}  // namespace
}  // namespace torvex::test
