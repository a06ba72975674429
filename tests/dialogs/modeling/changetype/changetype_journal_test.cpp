// Change Type as a user meets it, in the real program through the real event
// getter: two arcs made and selected, Edit > Change Type... chosen, the modal
// dialog answered with Return (Lines and delete-sources are its first-use
// state), and the document saved: only segments on the arcs remain, in the
// snapshot and read back from the file, and the run is one undo command.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "modeling/cad_entities/entity/entdata.h"
#include "tests/support/harness/harness_protocol.h"
#include "tests/support/harness/harness_runner.h"
#include "tests/support/harness/harness_tools.h"
#include "tests/support/harness/journal_builder.h"
#include "tests/support/harness/journal_suite.h"
#include "tests/support/harness/saved_document.h"

namespace torvex::test {
namespace {

constexpr int kFileMenu = 129;
constexpr int kEditMenu = 130;
constexpr int kChangeTypeItem = 16;
constexpr int kSaveAsItem = 6;
constexpr int kExitItem = 22;
// The first toolkit dialog made since the playback began.
constexpr int kFirstDialog = -1;

struct ReadBack {
    int lines = 0;
    int curves = 0;
    std::vector<Pt3D> ends;
};

ReadBack Read(const std::string& path) {
    ReadBack read;
    EXPECT_TRUE(ForEachEntityReadBack(path, [&](EntData* entity) {
        if (entity->Flags().hiddenState != 0)
            return;
        if (entity->Type() == ENT_CIRCLE)
            ++read.curves;
        if (entity->Type() != ENT_LINE)
            return;
        ++read.lines;
        read.ends.push_back(entity->RefPts(0));
        read.ends.push_back(entity->RefPts(1));
    }));
    return read;
}

double FromCentre(double x, double y) {
    return std::hypot(x - HARNESS_ARC_CENTRE_X, y - HARNESS_ARC_CENTRE_Y);
}

class ChangeTypeJournal : public ToolJournalTest {
  protected:
    // Two arcs made and selected, Change Type chosen and its dialog answered
    // with Return (ok) or Escape, the document saved and the program left.
    HarnessResult Play(const std::string& name, bool ok) {
        JournalBuilder j(HARNESS_DRAWING_WINDOW);
        j.MenuCommand(HARNESS_MENU, HARNESS_MENU_ARC).Wait(50);
        j.MenuCommand(HARNESS_MENU, HARNESS_MENU_ARC).Wait(50);
        j.MenuCommand(HARNESS_MENU, HARNESS_MENU_SELECT_ALL).Wait(50);
        j.MenuCommand(kEditMenu, kChangeTypeItem).Wait(500).Window(kFirstDialog);
        if (ok)
            j.Enter();
        else
            j.Escape();
        j.Wait(500).Window(HARNESS_DRAWING_WINDOW).Move(400, 400).Wait(200);
        j.MenuCommand(kFileMenu, kSaveAsItem).MenuCommand(kFileMenu, kExitItem);
        return ToolJournalTest::Play(name, j);
    }
};

TEST_F(ChangeTypeJournal, TwoArcsBecomeSegmentsOnThemInOneCommandAndTheFileHoldsOnlySegments) {
    const HarnessResult r = Play("lines.jrn", true);
    ASSERT_TRUE(r.Ok()) << r.Describe();
    const HarnessSnapshot saved = r.Last();
    EXPECT_TRUE(saved.arcs.empty()) << r.Describe();
    ASSERT_GE(saved.lines.size(), 4u) << r.Describe();
    for (const auto& values : saved.lines) {
        ASSERT_GE(values.size(), 6u);
        EXPECT_NEAR(FromCentre(values[0], values[1]), HARNESS_ARC_RADIUS, 1e-6);
        EXPECT_NEAR(FromCentre(values[3], values[4]), HARNESS_ARC_RADIUS, 1e-6);
    }
    ASSERT_EQ(saved.undo.size(), 3u) << r.Describe();
    EXPECT_EQ(saved.undo[0], HARNESS_ARC_UNDO_NAME);
    EXPECT_EQ(saved.undo[1], HARNESS_ARC_UNDO_NAME);
    ASSERT_FALSE(r.savedPath.empty());
    const ReadBack read = Read(r.savedPath);
    EXPECT_EQ(read.curves, 0) << "the sources are gone from the file";
    EXPECT_EQ(read.lines, static_cast<int>(saved.lines.size()));
    for (const Pt3D& p : read.ends)
        EXPECT_NEAR(FromCentre(p.x, p.y), HARNESS_ARC_RADIUS, 1e-6);
}

TEST_F(ChangeTypeJournal, EscapeInTheDialogKeepsTheArcsAndRecordsNothing) {
    const HarnessResult r = Play("cancel.jrn", false);
    ASSERT_TRUE(r.Ok()) << r.Describe();
    EXPECT_EQ(r.Last().arcs.size(), 2u) << r.Describe();
    EXPECT_TRUE(r.Last().lines.empty());
    EXPECT_EQ(r.Last().undo, (std::vector<std::string>{HARNESS_ARC_UNDO_NAME, HARNESS_ARC_UNDO_NAME}));
}

}  // namespace
}  // namespace torvex::test
