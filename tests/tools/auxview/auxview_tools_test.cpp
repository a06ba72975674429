// The drawing views' tools on the sheet: labels of derived views, the Change View list
// and its codes, the rules by which the properties dialog regenerates a view, a change of
// orientation in one undo step, and pasting into the active view.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/display/view/view.h"
#include "modeling/tools/auxview/auxview_labels.h"
#include "modeling/tools/auxview/auxview_ops.h"
#include "modeling/tools/auxview/changeview.h"
#include "modeling/tools/auxview/drawing_sheet.h"
#include "modeling/undo/undolist.h"

namespace torvex::test {
namespace {

// Splits a string into one-letter labels: "ABC" gives {"A", "B", "C"}, and an empty string gives
// an empty list.
std::vector<std::string> Letters(const std::string& s) {
    std::vector<std::string> out;
    for (char c : s)
        out.emplace_back(1, c);
    return out;
}

// The scale a drawing sheet's views fit at: the largest of the series 1, 2, 2.5, 4, 5 a
// decade (and their reductions 1:2, 1:2.5, 1:4, 1:5) that is not above the fitting one.
TEST(DrawingSheetLayout, TheFittingScaleIsRoundedDownToTheSeries) {
    // The values 2.0, 10.0 and 0.5 lie exactly on the series and must come back unchanged, so the
    // limit itself counts as fitting. The others drop to the next lower step: 37 lies between 25
    // and 40 and gives 25, and 0.45 lies between 0.4 and 0.5 and gives 0.4.
    const struct {
        double fit, scale;
    } cases[] = {
        {1.0, 1.0},  {1.7, 1.0},   {2.0, 2.0},   {2.6, 2.5},  {4.9, 4.0},
        {9.99, 5.0}, {10.0, 10.0}, {37.0, 25.0}, {0.9, 0.5},  {0.5, 0.5},
        {0.45, 0.4}, {0.3, 0.25},  {0.21, 0.2},  {0.15, 0.1}, {0.012, 0.01},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(DrawingSheet_RoundScale(c.fit), c.scale, 1e-12) << c.fit;
    // Zero, negative and NaN inputs have no step below them, so the result is exactly 0.0, which a
    // caller can tell from every real scale.
    EXPECT_EQ(DrawingSheet_RoundScale(0.0), 0.0);
    EXPECT_EQ(DrawingSheet_RoundScale(-2.0), 0.0);
    EXPECT_EQ(DrawingSheet_RoundScale(std::nan("")), 0.0);
}

// The four frames sit in two columns and two rows above the title block, inside the
// sheet, apart from each other: front lower left, top above it, right beside it, the
// isometric view above that.
TEST(DrawingSheetLayout, TheFramesLieAboveTheTitleBlockInTwoRowsAndColumns) {
    // Rectangles are ordered min x, min y, max x, max y, for the sheet as well as for the frames.
    // The sheet's bottom is at 0, so the title block height of 27 is also the y that each frame
    // must stay above.
    const double sheet[4] = {0, 0, 110, 80};
    const DrawingSheetCells cells = DrawingSheet_Cells(sheet, 27);
    const auto& f = cells.frame;
    for (int i = 0; i < 4; ++i) {
        EXPECT_GT(f[i][0], sheet[0]) << i;
        EXPECT_LT(f[i][2], sheet[2]) << i;
        EXPECT_GT(f[i][1], 27.0) << i << ": the frame reaches into the title block";
        EXPECT_LT(f[i][3], sheet[3]) << i;
        // The minimum sizes keep the layout from passing with tiny frames. Two columns wider than
        // 40 leave less than 30 of the sheet's 110 for margins and the gap.
        EXPECT_GT(f[i][2] - f[i][0], 40.0) << i;
        EXPECT_GT(f[i][3] - f[i][1], 15.0) << i;
    }
    EXPECT_LT(f[DRAWINGSHEET_VIEW_FRONT][3], f[DRAWINGSHEET_VIEW_TOP][1])
        << "the top view is above the front";
    EXPECT_LT(f[DRAWINGSHEET_VIEW_FRONT][2], f[DRAWINGSHEET_VIEW_RIGHT][0]) << "the right view is beside it";
    // Front and right share their bottom edge, and top and front share their left edge, so the
    // rows and columns line up as well as being apart.
    EXPECT_NEAR(f[DRAWINGSHEET_VIEW_FRONT][1], f[DRAWINGSHEET_VIEW_RIGHT][1], 1e-9);
    EXPECT_LT(f[DRAWINGSHEET_VIEW_RIGHT][3], f[DRAWINGSHEET_VIEW_ISO][1]);
    EXPECT_NEAR(f[DRAWINGSHEET_VIEW_TOP][0], f[DRAWINGSHEET_VIEW_FRONT][0], 1e-9);
}

TEST(DrawingViewLabels, NextLabelFollowsTheHighestInUse) {
    std::vector<std::string> az = Letters("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    std::vector<std::string> azAaAb = az;
    azAaAb.insert(azAaAb.end(), {"AA", "AB"});
    struct Case {
        const char* name;
        std::vector<std::string> inUse;
        std::string next;
    };
    // Single letters continue after the highest one, so A and C give D and the free B is not
    // reused. Once Z is taken the rule differs: the first free double letter is used, so Z with AB
    // gives AA and not AC.
    const Case cases[] = {
        {"none", {}, "A"},
        {"A and C", {"A", "C"}, "D"},
        {"longer texts ignored", {"A", "Section"}, "B"},
        {"Y", {"Y"}, "Z"},
        {"past Z", {"Z"}, "AA"},
        {"past Z, AA and AB used", azAaAb, "AC"},
        {"past Z, a gap", {"Z", "AB"}, "AA"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(auxview_NextLabelAfter(c.inUse), c.next) << c.name;
}

// Gives each test its own model list, view list and undo history, with one section view already in
// the model. The saved list pointers are read by the member initializers, before SetUp puts the
// fixture's lists in their place.
class DrawingViewTools : public ::testing::Test {
  protected:
    void SetUp() override {
        ModelList = &model_;
        ViewList = &views_;
        undo_SetCurrent(&history_);
        // The paste test expects this id as the owner of the copied line.
        view_.Flags().entityId = 40;
        view_.SetSubType(AUXVIEW_SECTION);
        auto camera = std::make_unique<ViewClass>();
        // The eye looks along y with z up, a front view. The orientation test relies on this:
        // turning to the top view must move the normal onto the z axis.
        camera->SetEyeAndTarget(Pt3D(0, -100, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
        view_.SetCamera(std::move(camera));
        view_.SetPtsArray({Pt3D(0, 50, 0), Pt3D(100, 0, 0)});
        view_.Settings().frameMinX = -50;
        view_.Settings().frameMaxX = 50;
        view_.Settings().frameMinY = -25;
        view_.Settings().frameMaxY = 25;
        view_.Settings().drawMode = 3;
        model_.Append(&view_);
    }
    // The globals are pointed back at the saved lists here because the fixture's own lists are
    // destroyed right after this.
    void TearDown() override {
        undo_SetCurrent(nullptr);
        history_.Clear();
        model_.Clear(0);
        views_.Clear(0);
        ModelList = savedModel_;
        ViewList = savedViews_;
    }

    AppSettingsScope app_;
    UndoList history_;
    EntListClass model_, views_;
    EntListClass* savedModel_ = ModelList;
    EntListClass* savedViews_ = ViewList;
    AuxViewClass view_;
};

TEST_F(DrawingViewTools, LabelsInUseComeFromLiveSectionAndDetailMarks) {
    DimStyleRecord style;
    DetailDimen detail(style);
    SectionDimen section(style, DIM_KIND_SECTION_FIRST);
    LengthDimen length(style);
    DetailDimen deleted(style);
    detail.SetPiece(DIM_PIECE_VALUE, "C");
    section.SetPiece(DIM_PIECE_VALUE, "A");
    length.SetPiece(DIM_PIECE_VALUE, "X");
    deleted.SetPiece(DIM_PIECE_VALUE, "F");
    deleted.Flags().deleteState = 1;
    for (EntData* e : std::initializer_list<EntData*>{&detail, &section, &length, &deleted})
        model_.Append(e);
    // C is the highest label that counts. The length dimension's X would have led to Y, and the
    // deleted detail's F to G.
    EXPECT_EQ(auxview_NextLabel(), "D");
    // The four marks are locals and end with this test, before TearDown runs, so the list drops
    // them while they still exist. Then the view goes back in, as SetUp had it.
    model_.Clear(0);
    model_.Append(&view_);
}

TEST_F(DrawingViewTools, ChangeViewIndicesAndCodes) {
    // The codes do not follow the list order: index 4 has code 3, and index 6 has 90. Indices from
    // 16 on are the named views, with codes from 100. The view list is empty here, so the mapping
    // does not depend on such views existing.
    const std::pair<int16_t, int16_t> table[] = {{0, 1},  {2, 2},   {4, 3},    {6, 90},
                                                 {7, 31}, {15, 39}, {16, 100}, {17, 101}};
    for (const auto& [index, code] : table) {
        EXPECT_EQ(ChangeView_IndexToCode(index), code) << index;
        EXPECT_EQ(ChangeView_CodeToIndex(code), index) << code;
    }
    // Codes without an entry give no list index.
    for (int16_t code : {7, 8, 38}) {
        const int16_t index = ChangeView_CodeToIndex(code);
        EXPECT_LT(index, 0) << code;
    }
}

TEST_F(DrawingViewTools, NamedViewsFollowTheStandardEntriesLiveAndShownOnly) {
    ViewClass first, hidden, second, standard;
    for (ViewClass* v : {&first, &hidden, &second, &standard}) {
        v->SetSubType(20);
        v->Flags().shown = 1;
        views_.Append(v);
    }
    first.SetViewName("Mine");
    first.SetEyeAndTarget(Pt3D(5, 5, 5), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    hidden.SetViewName("Hidden");
    hidden.Flags().shown = 0;
    second.SetViewName("Other");
    standard.SetViewName("Standard");
    // A shown view with another subtype than 20 must stay out of the list, just like the hidden
    // one.
    standard.SetSubType(2);
    const std::vector<std::string> texts = ChangeView_ListTexts();
    // Sixteen fixed entries, 0 to 15, plus the two views that qualify. The index of a text is also
    // the one ChangeView_GetNamedView takes, so 18 is the first index past the end.
    ASSERT_EQ(texts.size(), 18u);
    EXPECT_EQ(texts[6], "~");
    EXPECT_EQ(texts[16], "Mine");
    EXPECT_EQ(texts[17], "Other");
    Pt3D eye, target, up;
    std::string name;
    ASSERT_TRUE(ChangeView_GetNamedView(16, &eye, &target, &up, &name));
    EXPECT_EQ(name, "Mine");
    EXPECT_EQ(eye, Pt3D(5, 5, 5));
    ASSERT_TRUE(ChangeView_GetNamedView(17, &eye, &target, &up, &name));
    EXPECT_EQ(name, "Other");
    EXPECT_FALSE(ChangeView_GetNamedView(18, &eye, &target, &up, &name));
}

TEST_F(DrawingViewTools, PropertiesRegenerateOnlyForChangesThatNeedIt) {
    struct Case {
        const char* name;
        void (*edit)(AuxViewProps&);
        bool updated;
        bool fullUpdate;
    };
    // The two results are independent. Draw mode 3 to 5 clears fullUpdate although nothing is
    // regenerated, while 3 to 17 also regenerates. The hold flag alone triggers nothing, but it
    // does not stop another changed option from doing so.
    const Case cases[] = {
        {"nothing", [](AuxViewProps&) {}, false, true},
        {"draw mode 3 to 5", [](AuxViewProps& p) { p.drawMode = 5; }, false, false},
        {"draw mode 3 to 17", [](AuxViewProps& p) { p.drawMode = 17; }, true, false},
        {"hold alone", [](AuxViewProps& p) { p.regenHold = 1; }, false, true},
        {"hold and section option B", [](AuxViewProps& p) { p.regenHold = 1, p.sectionOptionB = 1; }, true,
         true},
        {"hold and hidden-line option", [](AuxViewProps& p) { p.regenHold = 1, p.hiddenLineOption = 2; },
         true, true},
        {"a pen", [](AuxViewProps& p) { p.edgePens[2] = 3; }, true, false},
        {"frame shown", [](AuxViewProps& p) { p.showFrame = 1; }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes its edits into the same view, so the settings the cases touch are put
        // back first. Otherwise the draw mode 17 of one case would be the starting point of the
        // next.
        view_.Settings().drawMode = 3;
        view_.Settings().regenHold = 0;
        view_.Settings().sectionOptionB = 0;
        view_.Settings().hiddenLineOption = 0;
        view_.Settings().showFrame = 0;
        view_.Settings().edgePens = {255, 255, 0, 0, 0};
        const int16_t before = history_.CountUndo();
        AuxViewProps edited = auxview_PropsOf(view_);
        c.edit(edited);
        const AuxViewPropsResult r = auxview_ApplyProps(view_, edited);
        EXPECT_EQ(r.updated, c.updated);
        EXPECT_EQ(r.fullUpdate, c.fullUpdate);
        // Applying the properties adds one undo step in each case, even when nothing was edited.
        EXPECT_EQ(history_.CountUndo(), before + 1);
    }
    // Pen 1 of the dialog stores "none".
    AuxViewProps edited = auxview_PropsOf(view_);
    // The stored 255 comes from the reset in the last pass of the loop and reads as pen 1 in the
    // dialog. Below, the same conversion is checked in the other direction on a pen that was
    // stored as 0.
    EXPECT_EQ(edited.edgePens[0], 1);
    edited.edgePens[3] = 1;
    auxview_ApplyProps(view_, edited);
    EXPECT_EQ(view_.Settings().edgePens[3], 255);
}

TEST_F(DrawingViewTools, ChangeOrientationIsOneUndoStep) {
    view_.SetSubType(AUXVIEW_MODEL);
    const Pt3D eyeBefore = view_.Camera()->Data().eye;
    const Pt3D normalBefore = view_.Camera()->Data().normal;
    // The argument is an index into the Change View list, not a code: 4 is the top view, and 6
    // further down is the separator.
    ASSERT_TRUE(auxview_ChangeOrientationTo(view_, 4));  // Top
    EXPECT_NE(view_.Camera()->Data().normal, normalBefore);
    EXPECT_NEAR(std::abs(view_.Camera()->Data().normal.z), 1.0, 1e-9);
    ASSERT_EQ(history_.CountUndo(), 1);
    history_.PerformUndo(0);
    EXPECT_EQ(view_.Camera()->Data().eye, eyeBefore);
    EXPECT_EQ(view_.Camera()->Data().normal, normalBefore);
    // Nothing to record: the separator, an auxiliary view.
    EXPECT_FALSE(auxview_ChangeOrientationTo(view_, 6));
    view_.SetSubType(AUXVIEW_AUXILIARY);
    EXPECT_FALSE(auxview_ChangeOrientationTo(view_, 4));
    // The undo above emptied the count, so zero shows that neither refused call recorded a step.
    EXPECT_EQ(history_.CountUndo(), 0);
}

TEST_F(DrawingViewTools, PastingALineIntoASectionViewCopiesItIntoTheView) {
    EntListClass clip(EntListOwnership::Owning);
    const Pt3D pts[2] = {{0, 0, 0}, {10, 0, 0}};
    clip.Append(new LineClass(pts, 2));
    globals->ActiveDrawingView = &view_;
    // The test opens and closes the undo step around the paste itself, which is why a single
    // PerformUndo can take the copy back.
    history_.InitList("Paste", 1);
    EXPECT_EQ(auxview_PasteIntoView(view_, clip, Matrix3D()), 1);
    history_.CloseList();
    kelList copies;
    view_.CollectChildren(LINK_AUXVIEW_COPY, &copies);
    ASSERT_EQ(copies.GetCount(), 1);
    auto* copy = static_cast<EntData*>(copies.GetAt(0));
    EXPECT_EQ(copy->Type(), ENT_LINE);
    EXPECT_EQ(copy->Flags().ownerViewId, 40);
    EXPECT_TRUE(model_.GetTail()->Holds(copy) != nullptr);
    EXPECT_EQ(globals->ActiveDrawingView, &view_);
    // One undo takes the copy away again.
    history_.PerformUndo(0);
    // Undo marks the copy as deleted but does not free it, so the pointer is still valid here and
    // the test has to delete the object itself.
    EXPECT_NE(copy->Flags().deleteState, 0);
    // TearDown does not reset this global, and the view it points to goes away with the fixture.
    globals->ActiveDrawingView = nullptr;
    history_.Clear();
    // The links and the list entry are removed before the delete, so that neither the view nor the
    // model list is left pointing at a freed line.
    link_RemoveAll(copy, 0, 0);
    model_.RemoveEntity(copy);
    delete copy;
}

}  // namespace
}  // namespace torvex::test
