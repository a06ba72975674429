// The GD&T callout tool in the running program (Qt offscreen): the palette's
// GD&T item pressed, the option bar's datum, datum target and frame
// buttons, two clicks each, a typed letter, the feature-control dialog
// scripted, and every session ending in Save As with the document read back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/dimensions/gdt_frame.h"
#include "modeling/cad_entities/dimensions/gdt_layout.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/shell/shell_services.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/dimensions/dim_defaults.h"
#include "modeling/tools/dimensions/dimtool_gdt.h"
#include "modeling/tools/dimensions/dimtool_palette.h"
#include "modeling/tools/dimensions/dimtool_state.h"
#include "modeling/tools/options/toolopt.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

// What a saved dimension holds that the tests compare.
struct SavedDim {
    uint8_t kind = 0;
    std::vector<Pt3D> points;
    double size = 0;  // the balloon size (FirstOffset)
    uint16_t arrow = 0;
    bool scaleWithText = false;
    std::string piece0, piece1;
    bool hasFrame = false;
    GdtFrameRecord frame;
    int16_t toleranceMode = 0;
};

std::vector<SavedDim> ReadDims(const std::string& path) {
    std::vector<SavedDim> out;
    session_VisitDocument(path, [&](const std::vector<EntData*>& entities) {
        for (EntData* e : entities) {
            DimenClass* d = dim_Of(e);
            if (d == nullptr)
                continue;
            SavedDim s;
            s.kind = d->Kind();
            for (int i = 0; i < d->NumDefPts(); ++i)
                s.points.push_back(d->RefPts(i));
            s.size = d->GetFirstOffset(1);
            s.arrow = d->GetArrowType();
            s.scaleWithText = d->GetScaleWithText();
            if (const TextClass* p = d->GetPiece(0))
                s.piece0 = p->Text();
            if (const TextClass* p = d->GetPiece(1))
                s.piece1 = p->Text();
            s.hasFrame = d->GdtFrame != nullptr;
            if (d->GdtFrame)
                s.frame = *d->GdtFrame;
            s.toleranceMode = d->GetToleranceMode();
            out.push_back(s);
        }
    });
    return out;
}

// The dialog as a user fills it: a two-row frame with datums, or a cancel.
class ScriptedDialog : public GdtFrameDialogPort {
  public:
    bool confirm = true;
    int runs = 0;
    bool EditNewFrame(GdtFrameRecord* record) override {
        ++runs;
        if (!confirm)
            return false;
        record->TolType = 2;
        record->SizeValue = 0.5;
        record->UpperTol = 0.002;
        record->FrameKind = 2;
        record->AllAround = 1;
        record->Rows[0].GeomCharac = 8;
        record->Rows[0].TolShape = 1;
        record->Rows[0].Tolerance = 0.01;
        record->Rows[0].TolModMatCond = 1;
        record->Rows[0].Datums[0] = {1, "A", "", -1, -1};
        record->Rows[0].Datums[1] = {2, "B", "C", 1, -1};
        record->Rows[1].GeomCharac = 6;
        record->Rows[1].Tolerance = 0.004;
        record->Rows[1].Datums[0] = {1, "A", "", -1, -1};
        return true;
    }
};

class GdtCalloutSessions : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(dimtool_Palette(), nullptr);
        shell_Services().DataEntryBarCreate();
        gSCData->SetSnapFilter(SNAP_GRID, 0, 0);
        LastGDTSelect = 0;
    }
    void TearDown() override {
        dimtool_SetGdtDialog(nullptr);
        DrawingSessionTest::TearDown();
    }
};

// A datum symbol is twice its letter's ascent whatever the default balloon
// size, and keeps that size when its letter is typed anew.
TEST_F(GdtCalloutSessions, ADatumIsTwiceItsLettersAscentAndKeepsItWhenRetyped) {
    dimtool_Options().BalloonSize = 0.9;
    DrawingSession s = Session();
    s.Palette(DIMTOOL_PALETTE_ID, DIMTOOL_ITEM_GDT).EntryButton(0).Wait(100);
    s.Click({0, 0, 0}).Click({4, 4, 0}).Wait(100).SaveAs();
    s.Type(0, "D").Wait(100).SaveAs();
    ASSERT_TRUE(Run(s));
    std::vector<SavedDim> dims = ReadDims(savedPath_);
    ASSERT_EQ(dims.size(), 1u);
    const SavedDim& d = dims[0];
    EXPECT_EQ(d.kind, 'U');
    ASSERT_GE(d.points.size(), 2u);
    EXPECT_EQ(d.points[0], Pt3D(0, 0, 0));
    EXPECT_EQ(d.points[1], Pt3D(4, 4, 0));
    EXPECT_EQ(d.piece0, "D");
    EXPECT_EQ(d.arrow, 9);
    EXPECT_TRUE(d.scaleWithText);
    const double h = DefaultDimStyle.FontHeight;
    const double ascent = gdt_AscentPart(DefaultDimStyle.FontIndex, DefaultDimStyle.FontStyle, h);
    EXPECT_NEAR(d.size, 2 * ascent, 1e-6);
    EXPECT_NE(d.size, 0.9);
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{dimtool_Text(DIMTOOL_UNDO_DATUM),
                                                     dimtool_Text(DIMTOOL_UNDO_TYPED_DATUM)}));
}

TEST_F(GdtCalloutSessions, ADatumTargetTakesBothTextsAndTheBalloonSize) {
    dimtool_Options().BalloonSize = 0.7;
    dimtool_Options().TargetSizeText = "6";
    dimtool_Options().TargetLabelText = "A1";
    DrawingSession s = Session();
    s.Palette(DIMTOOL_PALETTE_ID, DIMTOOL_ITEM_GDT).EntryButton(1).Wait(100);
    s.Click({1, 1, 0}).Click({5, 6, 0}).Wait(100).SaveAs();
    ASSERT_TRUE(Run(s));
    std::vector<SavedDim> dims = ReadDims(savedPath_);
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_EQ(dims[0].kind, 'Z');
    EXPECT_EQ(dims[0].piece0, "6");
    EXPECT_EQ(dims[0].piece1, "A1");
    EXPECT_NEAR(dims[0].size, 0.7, 1e-12);
    EXPECT_EQ(dims[0].arrow, 11);
    EXPECT_EQ(LastGDTSelect, 1);
}

// A frame from the scripted dialog, saved and read back with its record.
TEST_F(GdtCalloutSessions, AFrameThroughTheDialogIsSavedWithItsRecord) {
    ScriptedDialog dialog;
    dimtool_SetGdtDialog(&dialog);
    DrawingSession s = Session();
    s.Palette(DIMTOOL_PALETTE_ID, DIMTOOL_ITEM_GDT).EntryButton(2).Wait(100);
    s.Click({0, 0, 0}).Click({3, 3, 0}).Wait(100).SaveAs();
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(dialog.runs, 1);
    std::vector<SavedDim> dims = ReadDims(savedPath_);
    ASSERT_EQ(dims.size(), 1u);
    const SavedDim& d = dims[0];
    EXPECT_EQ(d.kind, DIM_KIND_GDT);
    ASSERT_TRUE(d.hasFrame);
    EXPECT_EQ(d.toleranceMode, 2);
    EXPECT_EQ(d.frame.TolType, 2);
    EXPECT_EQ(d.frame.FrameKind, 2);
    EXPECT_EQ(d.frame.AllAround, 1);
    EXPECT_EQ(d.frame.Rows[0].GeomCharac, 8);
    EXPECT_EQ(d.frame.Rows[1].GeomCharac, 6);
    EXPECT_STREQ(d.frame.Rows[0].Datums[1].Datum2, "C");
    EXPECT_EQ(d.frame.Rows[0].Datums[1].MatCond, 1);
    ASSERT_GE(d.points.size(), 2u);
    EXPECT_EQ(d.points[1], Pt3D(3, 3, 0));
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{dimtool_Text(DIMTOOL_UNDO_FRAME)}));
}

// The dialog cancelled (and the default port, which always cancels): no
// frame, no undo step, and the tool asks for the next two points.
TEST_F(GdtCalloutSessions, ACancelledDialogMakesAndRecordsNothing) {
    ScriptedDialog dialog;
    dialog.confirm = false;
    for (GdtFrameDialogPort* port :
         {static_cast<GdtFrameDialogPort*>(&dialog), static_cast<GdtFrameDialogPort*>(nullptr)}) {
        dimtool_SetGdtDialog(port);
        DrawingSession s = Session();
        s.Palette(DIMTOOL_PALETTE_ID, DIMTOOL_ITEM_GDT).EntryButton(2).Wait(100);
        s.Click({0, 0, 0}).Click({3, 3, 0}).Wait(100).Click({1, 0, 0}).Click({4, 3, 0}).Wait(100).SaveAs();
        ASSERT_TRUE(Run(s));
        EXPECT_TRUE(ReadDims(savedPath_).empty());
        EXPECT_TRUE(UndoNames().empty());
    }
    EXPECT_EQ(dialog.runs, 2);
}

}  // namespace
}  // namespace torvex::test
