// The hot button: its record round trip in every encoding (fields always
// terminated, an unknown version refused), the click area (half width
// w / 2 + 10, strict edges; a 0 width with an empty label is 20 × 20), and the
// actions a click runs in their order, copies, and placing buttons from typed
// coordinates.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/hotbuttons/hotbutton.h"
#include "modeling/undo/undolist.h"
#include "tests/cad_entities/curves/record_round_trip.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// The two DOC modes and the two plain ones. The type is signed char because the write and read
// calls below take the mode as one.
constexpr signed char kModes[] = {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC, FIO_MODE_TEXT, FIO_MODE_BINARY};

// The label, layer name and other fields get values unlike those of a new button ("HOT", "main"),
// so a field the reader skipped would show up as its default. Both WriteData and ReadData report
// success as 101.
TEST(HotButtonRecord, KeepsEveryFieldInEveryEncoding) {
    TempDir dir;
    for (signed char mode : kModes) {
        HotButtonClass written(Pt3D(1, 2, 3));
        written.SetLabel("Next");
        written.SetWidth(101);
        written.SetActionFlags(HOTBUTTON_STANDARD_VIEW | HOTBUTTON_VIEW_FIT);
        written.SetViewNumber(3);
        written.SetLayerName("walls");
        HotButtonClass read;
        RecordRoundTrip(
            dir.file("hot"), mode, [&](FILE* f) { EXPECT_EQ(written.WriteData(f, mode, 6), 101); },
            [&](FILE* f) { EXPECT_EQ(read.ReadData(f, mode), 101); });
        EXPECT_EQ(read.Label(), "Next") << int(mode);
        EXPECT_EQ(read.Width(), 101);
        EXPECT_EQ(read.ActionFlags(), HOTBUTTON_STANDARD_VIEW | HOTBUTTON_VIEW_FIT);
        EXPECT_EQ(read.ViewNumber(), 3);
        EXPECT_EQ(read.LayerName(), "walls");
    }
}

TEST(HotButtonRecord, NewButtonsSayHotOnMainAndFullFieldsAreTerminated) {
    HotButtonClass b;
    EXPECT_EQ(b.Type(), ENT_HOTBUTTON);
    EXPECT_EQ(b.Label(), "HOT");
    EXPECT_EQ(b.LayerName(), "main");
    // A label as long as the field keeps 31 characters and its terminator.
    b.SetLabel(std::string(40, 'x'));
    EXPECT_EQ(b.Label(), std::string(31, 'x'));

    TempDir dir;
    const std::string path = dir.file("full");
    FILE* out = FIO_Open(FIO_MODE_BINARY, FIO_OP_WRITE, path.c_str());
    ASSERT_NE(out, nullptr);
    // The record is written by hand in field order: version, 32-byte label, width, action flags,
    // view number, 32-byte layer name.
    const long start = FIO_BeginBlock(out, FIO_MODE_BINARY);
    FIO_WriteShort(out, FIO_MODE_BINARY, 1);
    // 32 characters fill the field with no zero byte. SetLabel cuts at 31, so a button's own
    // writer could not be given such a label; here the reader has to end the text itself.
    const std::string full(32, 'L');
    FIO_WriteBytes(out, FIO_MODE_BINARY, full.data(), full.size());
    FIO_WriteShort(out, FIO_MODE_BINARY, 0);
    FIO_WriteLong(out, FIO_MODE_BINARY, 0);
    FIO_WriteShort(out, FIO_MODE_BINARY, 0);
    FIO_WriteBytes(out, FIO_MODE_BINARY, full.data(), full.size());
    FIO_EndBlock(out, FIO_MODE_BINARY, start);
    ASSERT_TRUE(FIO_Close(out, FIO_MODE_BINARY));
    FILE* in = FIO_Open(FIO_MODE_BINARY, FIO_OP_READ, path.c_str());
    HotButtonClass read;
    EXPECT_EQ(read.ReadData(in, FIO_MODE_BINARY), 101);
    FIO_Close(in, FIO_MODE_BINARY);
    EXPECT_EQ(read.Label(), std::string(31, 'L'));
    EXPECT_EQ(read.LayerName(), std::string(31, 'L'));
}

TEST(HotButtonRecord, AnUnknownVersionIsRefused) {
    TempDir dir;
    const std::string path = dir.file("v2");
    // The neighbours on either side of version 1, the one the other records here are written with.
    for (int16_t version : {0, 2}) {
        FILE* out = FIO_Open(FIO_MODE_BINARY, FIO_OP_WRITE, path.c_str());
        const long start = FIO_BeginBlock(out, FIO_MODE_BINARY);
        // The block holds the version alone, so the reader has to refuse before it reaches for any
        // field. It then returns 100 instead of 101, and the button keeps its default label.
        FIO_WriteShort(out, FIO_MODE_BINARY, version);
        FIO_EndBlock(out, FIO_MODE_BINARY, start);
        ASSERT_TRUE(FIO_Close(out, FIO_MODE_BINARY));
        FILE* in = FIO_Open(FIO_MODE_BINARY, FIO_OP_READ, path.c_str());
        HotButtonClass read;
        EXPECT_EQ(read.ReadData(in, FIO_MODE_BINARY), 100) << version;
        FIO_Close(in, FIO_MODE_BINARY);
        EXPECT_EQ(read.Label(), "HOT");
    }
}

// A record whose block holds bytes beyond its fields (a later writer's) is
// read, and the reader goes on after the whole block (documents have blocks).
TEST(HotButtonRecord, BytesBeyondTheFieldsAreSteppedOver) {
    TempDir dir;
    for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC}) {
        HotButtonClass read;
        RecordRoundTrip(
            dir.file("longer"), mode,
            [&](FILE* f) {
                const long start = FIO_BeginBlock(f, mode);
                FIO_WriteShort(f, mode, 1);
                std::string label(32, '\0');
                // Replacing two of the 32 zero bytes leaves the length at 32, so the field is "Go"
                // padded with zeros to its full size.
                FIO_WriteBytes(f, mode, label.replace(0, 2, "Go").data(), 32);
                // Back to 32 zero bytes, used below as an empty layer name.
                label.assign(32, '\0');
                FIO_WriteShort(f, mode, 5);
                FIO_WriteLong(f, mode, HOTBUTTON_VIEW_FIT);
                FIO_WriteShort(f, mode, 1);
                FIO_WriteBytes(f, mode, label.data(), 32);
                // Two longs past the layer name, the last field, yet still inside the block
                // because they come before FIO_EndBlock.
                FIO_WriteLong(f, mode, 1234);
                FIO_WriteLong(f, mode, 5678);
                FIO_EndBlock(f, mode, start);
            },
            [&](FILE* f) { EXPECT_EQ(read.ReadData(f, mode), 101) << int(mode); });
        EXPECT_EQ(read.Label(), "Go");
        EXPECT_EQ(read.Width(), 5);
    }
}

TEST(HotButtonClick, HalfWidthAndStrictEdges) {
    HotButtonClass b;
    b.SetWidth(101);
    const int32_t half = b.HalfWidth(0, false);
    // Integer division: 101 / 2 is 50, plus 10 gives 60.
    EXPECT_EQ(half, 60);
    // Across, 159 is 59 from the anchor at 100 and hits, while 160 is exactly 60 away and misses.
    // Downwards the half height is 10 whatever the width: from 50, y = 59 hits and y = 60 misses.
    EXPECT_TRUE(HotButtonClass::Hits(100, 50, half, 159, 50));
    EXPECT_FALSE(HotButtonClass::Hits(100, 50, half, 160, 50));
    EXPECT_TRUE(HotButtonClass::Hits(100, 50, half, 41, 59));
    EXPECT_FALSE(HotButtonClass::Hits(100, 50, half, 100, 60));
    // Width 0 and an empty label: 20 × 20, when drawn and when clicked.
    b.SetWidth(0);
    b.SetLabel("");
    EXPECT_EQ(b.HalfWidth(0, true), 10);
    EXPECT_EQ(b.HalfWidth(0, false), 10);
    // A label that measures 0 counts 10 pixels a character only when drawn.
    b.SetLabel("HOT");
    // Three characters at 10 pixels make 30, and 30 / 2 + 10 is 25. When not drawing, the measured
    // 0 is taken as it is, which leaves 10.
    EXPECT_EQ(b.HalfWidth(0, true), 25);
    EXPECT_EQ(b.HalfWidth(0, false), 10);
    // The first argument is the label's measured width, used while the set width is 0: 41 / 2 is
    // 20, plus 10 gives 30.
    EXPECT_EQ(b.HalfWidth(41, false), 30);
}

// Stands in for the program's actions for as long as it lives, and notes each call with its
// argument as text, so one comparison checks which actions ran, with what, and in what order. The
// destructor sets null and does not bring back an earlier recorder, so two of them must not
// overlap.
class RecordedActions : public HotButtonActions {
  public:
    RecordedActions() { hotbutton_SetActions(this); }
    ~RecordedActions() override { hotbutton_SetActions(nullptr); }
    void NextLayer() override { done.push_back("next"); }
    void PreviousLayer() override { done.push_back("previous"); }
    void NamedLayer(const std::string& name) override { done.push_back("layer " + name); }
    void StandardView(int16_t code) override { done.push_back("view " + std::to_string(code)); }
    void ViewCommand(int16_t command) override { done.push_back("command " + std::to_string(command)); }
    std::vector<std::string> done;
};

TEST(HotButtonClick, ActionsRunInTheirOrder) {
    struct Case {
        int32_t flags;
        int16_t view;
        std::vector<std::string> done;
    };
    // Next or previous layer wins over a named layer set along with it. The view number picks a
    // code, 1 giving 3 and 4 giving 9; 0 and 5 lie outside the range and run nothing, and a number
    // without the standard view flag is ignored. The fit command follows the standard view.
    const Case cases[] = {
        {HOTBUTTON_NEXT_LAYER | HOTBUTTON_NAMED_LAYER, 0, {"next"}},
        {HOTBUTTON_PREVIOUS_LAYER | HOTBUTTON_NAMED_LAYER, 0, {"previous"}},
        {HOTBUTTON_NAMED_LAYER, 0, {"layer walls"}},
        {HOTBUTTON_STANDARD_VIEW | HOTBUTTON_VIEW_FIT, 1, {"view 3", "command 25"}},
        {HOTBUTTON_STANDARD_VIEW, 4, {"view 9"}},
        {HOTBUTTON_STANDARD_VIEW, 0, {}},
        {HOTBUTTON_STANDARD_VIEW, 5, {}},
        {0, 2, {}},
    };
    for (const Case& c : cases) {
        // View numbers stay below 10, so the last digit of the trace is the view and the digits
        // before it are the flags.
        SCOPED_TRACE(c.flags * 10 + c.view);
        RecordedActions actions;
        HotButtonClass b;
        b.SetLayerName("walls");
        b.SetActionFlags(c.flags);
        b.SetViewNumber(c.view);
        b.RunActions();
        EXPECT_EQ(actions.done, c.done);
    }
}

TEST(HotButtonClick, WithoutADrawingWindowNothingIsHitOrRun) {
    RecordedActions actions;
    HotButtonClass b(Pt3D(0, 0, 0));
    // With an action set, a click wrongly taken as a hit would leave an entry in the recorder.
    b.SetActionFlags(HOTBUTTON_NEXT_LAYER);
    EXPECT_EQ(b.Click(0, 0), 0);
    EXPECT_TRUE(actions.done.empty());
}

TEST(HotButtonClone, CopiesTheFieldsAtTheMovedAnchor) {
    HotButtonClass b(Pt3D(1, 0, 0));
    b.SetLabel("Go");
    // Set on the original to show that the copy does not inherit the selection.
    b.Flags().selected = 1;
    Matrix3D m;
    m.SetIdentity();
    // Row 3 holds the translation, so this moves by 5 along y and takes the anchor from (1, 0, 0)
    // to (1, 5, 0).
    m.m[3][1] = 5;
    std::unique_ptr<EntData> copy(b.Clone(m));
    HotButtonClass* c = hotbutton_Of(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->RefPts(0), Pt3D(1, 5, 0));
    EXPECT_EQ(c->Label(), "Go");
    EXPECT_EQ(c->Flags().selected, 0);
    EXPECT_NE(c->Flags().entityId, b.Flags().entityId);
}

// Typed coordinates place a new button in the model list (a text that does
// not read gives 0), and move the bar's own button instead of making another.
TEST(HotButtonTyping, PlacesANewButtonOrMovesTheBarsOwn) {
    EntListClass model(EntListOwnership::Owning);
    EntListClass* saved = ModelList;
    // hotbutton_PointEntered adds to the global list, so a local one takes its place until the end
    // of the test.
    ModelList = &model;
    HotButtonClass* placed = hotbutton_PointEntered("1.5", "x", "-3", nullptr);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->RefPts(0), Pt3D(1.5, 0, -3));
    EXPECT_EQ(EntListClass::GetHead(&model)->GetEntity(), placed);
    HotButtonClass* moved = hotbutton_PointEntered("2", "4", "6", placed);
    EXPECT_EQ(moved, placed);
    EXPECT_EQ(placed->RefPts(0), Pt3D(2, 4, 6));
    EXPECT_EQ(EntListClass::GetHead(&model)->Next(), nullptr);
    ModelList = saved;
    model.Clear(1);
}

// The moves and placements of typed coordinates are undo commands of their
// own: Undo puts a moved button's point and fields back, Redo moves it again,
// and undoing the placement takes the button away; an undo action outside
// 1..15 is reported and records nothing.
TEST(HotButtonTyping, MovesAndPlacementsAreUndone) {
    EntListClass model(EntListOwnership::Owning);
    EntListClass* saved = ModelList;
    ModelList = &model;
    UndoList history;
    undo_SetCurrent(&history);
    HotButtonClass* b = hotbutton_PointEntered("1", "0", "0", nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(history.CountUndo(), 1);
    // Changing the label is no undo command by itself. "Before" is in place when the move is
    // recorded, so undoing the move brings it back over "After", and the count stays at two: the
    // placement and the move.
    b->SetLabel("Before");
    hotbutton_PointEntered("2", "4", "6", b);
    b->SetLabel("After");
    EXPECT_EQ(history.CountUndo(), 2);
    history.PerformUndo(0);
    EXPECT_EQ(b->RefPts(0), Pt3D(1, 0, 0));
    EXPECT_EQ(b->Label(), "Before");
    history.PerformRedo();
    EXPECT_EQ(b->RefPts(0), Pt3D(2, 4, 6));
    history.PerformUndo(0);
    // The first of these two calls takes back the redone move, the second the placement. The
    // button is then marked as no longer live, but the object still exists and can be read through
    // b.
    history.PerformUndo(0);
    EXPECT_NE(b->Flags().deleteState, ENT_LIVE);
    {
        LogCapture log;
        // 0 and 16 are the nearest values outside 1..15.
        EXPECT_EQ(b->Undo(0, 0), 0);
        EXPECT_EQ(b->Undo(16, 0), 0);
        EXPECT_TRUE(log.Contains("UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE"));
    }
    // The history is detached and emptied while the entities it recorded still exist; the model
    // list is cleared last.
    undo_SetCurrent(nullptr);
    history.Clear();
    ModelList = saved;
    model.Clear(1);
}

}  // namespace
}  // namespace torvex::test
