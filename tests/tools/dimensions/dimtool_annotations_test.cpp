// The balloon and length tools as a user meets them in the running program
// (Qt offscreen): the palette item pressed, a mode chosen on the option bar,
// clicks at world points, typed texts and sizes, the document saved and read
// back. Each case compares the dimensions read back (kind, size, texts,
// parameters) and the undo history.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/palettes/popup.h"
#include "modeling/shell/shell_services.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/dimensions/dim_defaults.h"
#include "modeling/tools/dimensions/dimtool_balloon.h"
#include "modeling/tools/dimensions/dimtool_length.h"
#include "modeling/tools/dimensions/dimtool_palette.h"
#include "modeling/tools/dimensions/dimtool_state.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/undo/undolist.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

// Runs the balloon and length tools through scripted sessions and judges them by the saved file
// rather than the live model. A case chains palette, option bar, click and typing steps, ends them
// with SaveAs and hands the session to Run. ReadDimensions then loads savedPath_ into a document
// of its own and returns one row per live dimension, while UndoNames supplies the history of the
// running program. The fixture sets the remembered balloon texts and size that the expected rows
// start from.
constexpr double kPi = 3.14159265358979323846;

// What a test compares of a dimension read back from a document.
struct DimRow {
    uint8_t kind = 0;
    double size = 0;  // FirstOffset
    std::string text0, text1;
    double width0 = 0;  // of piece 0
    double param0 = 0, param1 = 0;
    int32_t index0 = 0, index1 = 0;
    double measured = 0;
};

// Binding a local document makes ModelList stand for the file's entities while the loop runs. A
// failed import gives an empty list, just as a file without dimensions does.
std::vector<DimRow> ReadDimensions(const std::string& path) {
    std::vector<DimRow> rows;
    DocModel* previous = DOC_CurrentDocument();
    DocModel document;
    DOC_BindDocument(&document);
    FileSpec spec;
    spec.SetPath(path);
    if (DOC_ImportNative(spec, FILETYPE_NATIVE, DOC_READ_OPEN) == 1) {
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
            DimenClass* d = dim_Of(e->GetEntity());
            // Entities that are no dimensions and dimensions marked as deleted give no row, so row
            // numbers count live dimensions only.
            if (d == nullptr || d->Flags().DeleteState() != ENT_LIVE)
                continue;
            DimRow row;
            row.kind = d->Kind();
            row.size = d->Style.FirstOffset;
            if (const TextClass* t = d->GetPiece(0)) {
                row.text0 = t->Text();
                row.width0 = t->GetTextWidth();
            }
            if (const TextClass* t = d->GetPiece(1))
                row.text1 = t->Text();
            row.param0 = d->CurveParam[0];
            row.param1 = d->CurveParam[1];
            row.index0 = d->CurveIndex[0];
            row.index1 = d->CurveIndex[1];
            // The stored fields are copied before this regeneration, so the row shows them as the
            // file held them; only the measured value comes from the updated geometry.
            d->Update();
            row.measured = d->GetMeasuredValue();
            rows.push_back(row);
        }
    }
    // The previous document must be bound again before the local one is destroyed on return.
    DOC_BindDocument(previous);
    return rows;
}

class AnnotationTools : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(dimtool_Palette(), nullptr);
        shell_Services().DataEntryBarCreate();
        // Grid snapping is off so that a click such as {3, 5, 0} is not pulled to a grid point.
        gSCData->SetSnapFilter(SNAP_GRID, 0, 0);
        DimToolOptions& o = dimtool_Options();
        o.BalloonText = "1";
        o.BalloonText2 = "2";
        o.BalloonSize = 3;
    }
};

TEST_F(AnnotationTools, EveryBalloonModeMakesItsKind) {
    struct Case {
        uint8_t mode;
        uint8_t kind;
        const char* second;  // piece 1
    };
    // Modes 0 to 7 map to consecutive characters from 'T' to '[', which follows 'Z' in ASCII; mode
    // 8 breaks the run with 'g'. Only modes 6 and 7 carry a second text.
    const Case cases[] = {{0, 'T', ""}, {1, 'U', ""},  {2, 'V', ""},  {3, 'W', ""}, {4, 'X', ""},
                          {5, 'Y', ""}, {6, 'Z', "2"}, {7, '[', "2"}, {8, 'g', ""}};
    DrawingSession s = Session();
    // The palette item is pressed once; the mode buttons then switch kinds within the same tool.
    s.Palette(DIMTOOL_PALETTE_ID, DIMTOOL_ITEM_BALLOON).Wait(100);
    double x = -40;
    for (const Case& c : cases) {
        s.EntryButton(c.mode).Wait(50).Click({x, 0, 0}).Click({x + 3, 5, 0}).Wait(50);
        // Steps of 9 keep the balloons, each 3 wide between its clicks, apart: the first starts at
        // x = -40 and the ninth at -40 + 8 * 9 = 32.
        x += 9;
    }
    s.SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<DimRow> dims = ReadDimensions(savedPath_);
    // The rows are compared by index, so the saved order must be the order of creation.
    ASSERT_EQ(dims.size(), std::size(cases));
    for (std::size_t i = 0; i < dims.size(); ++i) {
        SCOPED_TRACE(cases[i].kind);
        EXPECT_EQ(dims[i].kind, cases[i].kind);
        EXPECT_EQ(dims[i].text0, "1");
        EXPECT_EQ(dims[i].text1, cases[i].second);
        // A leader note too is made at the remembered size.
        EXPECT_DOUBLE_EQ(dims[i].size, 3);
    }
    // Each balloon is one undo step under the same name, whatever its mode; changing the mode adds
    // none.
    EXPECT_EQ(UndoNames(), std::vector<std::string>(std::size(cases), dimtool_Text(DIMTOOL_UNDO_BALLOON)));
    EXPECT_EQ(LastBalloonOption, 8);
}

TEST_F(AnnotationTools, TypedTextsAndSizesApplyToTheLastBalloon) {
    struct Case {
        const char* name;
        uint8_t mode;
        std::vector<std::pair<int16_t, std::string>> typed;
        std::string text0, text1;
        // The negative value is a marker, not a size: it selects the comparison with width0 below.
        double size;  // < 0: the width of its text
        // Making the balloon is one step and all its typed fields together are a second, so
        // refused input leaves 1.
        size_t undoSteps;
    };
    // The size field comes after the texts: field 1 for one text, field 2 for the split outline.
    // "-0.8" gives 0.8, as the sign is dropped. A refused size also holds back the valid text
    // typed with it, so "7" with "q" leaves "1" and 3.
    const Case cases[] = {
        {"circle", 0, {{0, "7"}, {1, "-0.8"}}, "7", "", 0.8, 2},
        {"a size that does not read changes nothing", 0, {{0, "7"}, {1, "q"}}, "1", "", 3, 1},
        {"a size of zero changes nothing", 1, {{0, "7"}, {1, "0"}}, "1", "", 3, 1},
        {"split outline fills two texts", 6, {{0, "A"}, {1, "B"}, {2, "2"}}, "A", "B", 2, 2},
        {"a note takes its text's width", 8, {{0, "NOTE"}}, "NOTE", "", -1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The options are set again for each case, since a typed text or size of the case before
        // could otherwise be the next balloon's starting value.
        DimToolOptions& o = dimtool_Options();
        o.BalloonText = "1";
        o.BalloonText2 = "2";
        o.BalloonSize = 3;
        ASSERT_TRUE(undo_GetCurrent() != nullptr);
        // The undo history grows across the loop, so only the difference from this count belongs
        // to the case.
        const size_t before = UndoNames().size();
        DrawingSession s = Session();
        s.Palette(DIMTOOL_PALETTE_ID, DIMTOOL_ITEM_BALLOON).Wait(100).EntryButton(c.mode).Wait(50);
        s.Click({0, 0, 0}).Click({4, 4, 0}).Wait(50).TypeAll(c.typed).Wait(50).SaveAs();
        ASSERT_TRUE(Run(s));
        const std::vector<DimRow> dims = ReadDimensions(savedPath_);
        ASSERT_FALSE(dims.empty());
        // Balloons of earlier cases are still in the saved model; the newest is the last row.
        const DimRow& d = dims.back();
        EXPECT_EQ(d.text0, c.text0);
        EXPECT_EQ(d.text1, c.text1);
        if (c.size < 0)
            EXPECT_NEAR(d.size, d.width0, 1e-9);
        else
            EXPECT_DOUBLE_EQ(d.size, c.size);
        EXPECT_EQ(UndoNames().size() - before, c.undoSteps);
    }
}

// The clicks go at 70 and then 20 degrees, against the arc's direction, so parameters kept in
// click order would come out descending. The length does not depend on that order: 20 * 50 * pi /
// 180 is about 17.45.
TEST_F(AnnotationTools, ALengthPickedFromEndToStartStoresTheSmallerParameterFirst) {
    CircleArcRecord arc;
    arc.radius = 20;
    arc.startAngle = 0;
    arc.endAngle = 90;
    auto* quarter = new CircleClass(arc);
    ASSERT_TRUE(ModelList->Append(quarter));
    quarter->Update();
    // The arc record takes degrees, while std::cos and std::sin need radians.
    const double a = 70 * kPi / 180, b = 20 * kPi / 180;
    DrawingSession s = Session();
    s.Palette(DIMTOOL_PALETTE_ID, DIMTOOL_ITEM_LENGTH).Wait(100);
    s.Click({20 * std::cos(a), 20 * std::sin(a), 0}).Click({20 * std::cos(b), 20 * std::sin(b), 0});
    s.Wait(100).SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<DimRow> dims = ReadDimensions(savedPath_);
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_EQ(dims[0].kind, DIM_KIND_LENGTH);
    EXPECT_LT(dims[0].param0, dims[0].param1);
    // 50 degrees of a radius-20 arc, within the pixel the clicks snap to.
    EXPECT_NEAR(dims[0].measured, 20 * 50 * kPi / 180, 0.5);
    EXPECT_EQ(UndoNames(), std::vector<std::string>{dimtool_Text(DIMTOOL_UNDO_LENGTH)});
}

// The line's end is its def point 1: that end is tied to it, the middle is not.
TEST_F(AnnotationTools, ALengthEndOnTheCurvesDefPointIsTiedToIt) {
    const Pt3D a(-20, -10, 0), b(20, -10, 0);
    auto* line = new LineClass(&a, &b);
    ASSERT_TRUE(ModelList->Append(line));
    line->Update();
    DrawingSession s = Session();
    // The end at x = 20 is clicked before the middle at x = 0, so the tool has to swap the two
    // picks to store the smaller parameter first.
    s.Palette(DIMTOOL_PALETTE_ID, DIMTOOL_ITEM_LENGTH).Wait(100).Click({20, -10, 0}).Click({0, -10, 0});
    s.Wait(100).SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<DimRow> dims = ReadDimensions(savedPath_);
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_LT(dims[0].param0, dims[0].param1);
    // The index must move with its parameter: the middle, now first, has 0 for no tie, and the
    // end, now second, has def point 1. Had only the parameters been swapped, these two would be
    // reversed.
    EXPECT_EQ(dims[0].index0, 0);
    EXPECT_EQ(dims[0].index1, 1);
    // Half of the 40-unit line lies between the clicks. The tolerance is far tighter than the
    // arc's 0.5 because the line's end and middle are exact points.
    EXPECT_NEAR(dims[0].measured, 20, 1e-6);
}

TEST_F(AnnotationTools, LengthClicksOffTheCurveMakeNothing) {
    DrawingSession s = Session();
    // The model holds no curve here, so neither click has anything to measure along.
    s.Palette(DIMTOOL_PALETTE_ID, DIMTOOL_ITEM_LENGTH).Wait(100).Click({3, 3, 0}).Click({9, 9, 0});
    s.Wait(100).SaveAs();
    ASSERT_TRUE(Run(s));
    EXPECT_TRUE(ReadDimensions(savedPath_).empty());
    // An empty history shows that the failed picks did not leave a step without a dimension
    // behind.
    EXPECT_TRUE(UndoNames().empty());
}

}  // namespace
}  // namespace torvex::test
