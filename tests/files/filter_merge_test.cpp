// The shared model import over the real window table and undo history: a merge
// is one command whose undo removes exactly what came in, a read into a new
// window records nothing, and a failed read leaves no entity, no command and
// no window behind.
#include "modeling/files/filters/filter_merge.h"

#include <string>

#include "modeling/base/filespecs.h"
#include "modeling/undo/undolist.h"
#include "tests/display/window_fixture.h"
#include "tests/files/filter_test_support.h"

namespace torvex::test {
namespace {

// Runs filter_MergeImport with a made-up reader in place of a real file format and compares the
// entities, windows and undo commands before and after. SetUp opens a window, puts two entities in
// it and notes their ids in before_; the reader notes in read_ the ids it adds.
class FilterMergeTest : public WindowTableTest {
  protected:
    FilterMergeTest() : WindowTableTest(true) {}
    void SetUp() override {
        WindowTableTest::SetUp();
        NewWindow(1);
        AddEntity();
        AddEntity();
        before_ = LiveIds();
        spec_.SetPath("/tmp/drawings/bracket-assembly.dxf");
    }
    // A reader that appends `count` entities and answers `result`.
    std::function<int16_t()> Reader(int count, int16_t result) {
        // read_ is not emptied between runs, so a test that compares it with the live ids must run
        // the reader once.
        return [this, count, result] {
            for (int i = 0; i < count; ++i)
                read_.push_back(AddEntity()->GetId());
            return result;
        };
    }

    FileSpec spec_;
    std::vector<int32_t> before_;
    std::vector<int32_t> read_;
};

TEST_F(FilterMergeTest, AMergeIsOneUndoStepRemovingExactlyWhatCameIn) {
    UndoList* history = undo_GetCurrent();
    ASSERT_NE(history, nullptr);
    ASSERT_EQ(filter_MergeImport(&spec_, 1, Reader(3, 1)), 1);
    std::vector<int32_t> all = before_;
    all.insert(all.end(), read_.begin(), read_.end());
    EXPECT_EQ(LiveIds(), all);
    ASSERT_EQ(history->CountUndo(), 1);
    EXPECT_EQ(history->UndoCmdAt(0)->Name(), "Merge bracket-as");  // 17 characters

    history->PerformUndo(0);
    EXPECT_EQ(LiveIds(), before_);
    // Redo must bring back the same ids in the same order, not fresh copies of the entities.
    history->PerformRedo();
    EXPECT_EQ(LiveIds(), all);
    EXPECT_EQ(DrawingWindowCount(), 1);
}

TEST_F(FilterMergeTest, TheLabelKeepsTenCharactersOfTheNameAndSeventeenInAll) {
    struct Case {
        std::string name, label;
    } cases[] = {
        {"a.dxf", "Merge a.dxf"},
        {"0123456789abc.igs", "Merge 0123456789"},
        {"", "Merge "},
    };
    // The cut ignores the extension: "0123456789abc.igs" loses it with the rest, while "a.dxf" is
    // short enough to keep it. An empty name leaves the space after "Merge".
    for (const Case& c : cases)
        EXPECT_EQ(filter_MergeLabel(c.name), c.label) << c.name;
}

TEST_F(FilterMergeTest, WithoutScopeTheReadOpensANewWindowAndRecordsNothing) {
    TableWindowRecord* first = Current();
    ASSERT_EQ(filter_MergeImport(&spec_, 0, Reader(3, 1)), 1);
    EXPECT_EQ(DrawingWindowCount(), 2);
    EXPECT_NE(Current(), first);
    EXPECT_EQ(LiveIds(), read_);
    EXPECT_EQ(undo_GetCurrent()->CountUndo(), 0);
    // Live ids and history follow the selected window, so the first one is selected again to show
    // that the read did not touch it.
    win_SelectWindow(first, 1);
    EXPECT_EQ(LiveIds(), before_);
    EXPECT_EQ(undo_GetCurrent()->CountUndo(), 0);
}

TEST_F(FilterMergeTest, AFailedReadLeavesTheDrawingAsItWas) {
    struct Case {
        const char* what;
        int16_t scope;
        int appended;
        int16_t result;
    } cases[] = {
        {"merge, nothing read", 1, 0, 0},
        {"merge, failing part-way", 1, 2, 0},
        {"merge, error code", 1, 2, -3},
        {"new window, failing part-way", 0, 2, 0},
    };
    TableWindowRecord* first = Current();
    for (const Case& c : cases) {
        // The reader's own answer must come back unchanged, so -3 is not flattened to 0.
        EXPECT_EQ(filter_MergeImport(&spec_, c.scope, Reader(c.appended, c.result)), c.result) << c.what;
        EXPECT_EQ(DrawingWindowCount(), 1) << c.what;
        EXPECT_EQ(Current(), first) << c.what;
        EXPECT_EQ(LiveIds(), before_) << c.what;
        EXPECT_EQ(ModelList->Count(), 2) << c.what;
        EXPECT_EQ(undo_GetCurrent()->CountUndo(), 0) << c.what;
        // A command left open would fail here even though the undo count is still 0.
        EXPECT_EQ(undo_GetCurrent()->IsOpen(), false) << c.what;
    }
}

TEST_F(FilterMergeTest, NoFileOrNoReaderReadsNothing) {
    EXPECT_EQ(filter_MergeImport(nullptr, 1, Reader(1, 1)), 0);
    // The nullptr becomes an empty std::function, and calling that would throw, so the import has
    // to test it first.
    EXPECT_EQ(filter_MergeImport(&spec_, 1, nullptr), 0);
    EXPECT_TRUE(read_.empty());
    EXPECT_EQ(undo_GetCurrent()->CountUndo(), 0);
}

}  // namespace
}  // namespace torvex::test
