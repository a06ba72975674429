// The Translate tool as a user meets it, in the real program through the real
// event getter: two lines drawn, the Tools palette's XForm button clicked,
// one line picked and the other added with Shift, the two moved by two
// clicks, copied back by two clicks with Control held, the copy replaced by
// an offset typed on the edit bar (whose other fields kept the copy's
// offset), the document saved and read back, and Edit > Undo taking the copy
// away.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/main/program_services.h"
#include "tests/support/harness/harness_protocol.h"
#include "tests/support/harness/harness_runner.h"
#include "tests/support/harness/harness_tools.h"
#include "tests/support/harness/journal_builder.h"

namespace torvex::test {
namespace {

// The Tools palette's window in a harness run (the first palette the
// start-up builds, after the status window, the edit-bar strip and the
// drawing window) and the centre of its item 12, the XForm button.
constexpr int kToolsPaletteWindow = 3;
constexpr int kXFormButtonX = 17;
constexpr int kXFormButtonY = 300;
constexpr int kControlKey = 0x11;
constexpr int kShiftKey = 0x10;
// The Edit menu's Undo, File > Save As (which the save dialog answers) and
// File > Exit.
constexpr int kEditMenu = 130;
constexpr int kUndoItem = 1;
constexpr int kFileMenu = 129;
constexpr int kSaveAsItem = 6;
constexpr int kExitItem = 22;

using Line = std::array<double, 6>;

Line LineOf(const std::vector<double>& values) {
    Line l{};
    for (size_t i = 0; i < 6 && i < values.size(); ++i)
        l[i] = values[i];
    return l;
}

Line Moved(const Line& l, double dx, double dy, double dz) {
    return {l[0] + dx, l[1] + dy, l[2] + dz, l[3] + dx, l[4] + dy, l[5] + dz};
}

void ExpectSameLines(std::vector<Line> got, std::vector<Line> want) {
    ASSERT_EQ(got.size(), want.size());
    auto less = [](const Line& a, const Line& b) { return a < b; };
    std::sort(got.begin(), got.end(), less);
    std::sort(want.begin(), want.end(), less);
    for (size_t i = 0; i < got.size(); ++i)
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(got[i][k], want[i][k], 1e-6) << "line " << i << " value " << k;
}

std::vector<Line> LinesOf(const HarnessSnapshot& s) {
    std::vector<Line> out;
    for (const auto& values : s.lines)
        out.push_back(LineOf(values));
    return out;
}

class XFormJournal : public ::testing::Test {
  protected:
    HarnessResult Play(const std::string& name, const JournalBuilder& journal) {
        HarnessRun run;
        run.play = runner_.Document(name);
        EXPECT_TRUE(journal.WriteTo(run.play));
        run.startTool = HARNESS_TOOL_TWO_POINTS;
        run.limitMs = 40000;
        return runner_.Run(run);
    }
    static JournalBuilder Journal() { return JournalBuilder(HARNESS_DRAWING_WINDOW); }
    // The two lines of every run, then Esc: the selection tool is current.
    static JournalBuilder TwoLines() {
        JournalBuilder j = Journal();
        j.Click(100, 100).Click(300, 200).Click(100, 300).Click(300, 400).Escape().Wait(50);
        return j;
    }

    HarnessRunner runner_;
};

TEST_F(XFormJournal, TranslateMovesCopiesTakesATypedOffsetAndTheDocumentKeepsTheResult) {
    // Where the clicks put the lines.
    JournalBuilder drawn = TwoLines();
    drawn.MenuCommand(kFileMenu, kSaveAsItem).MenuCommand(kFileMenu, kExitItem);
    const HarnessResult reference = Play("lines.jrn", drawn);
    ASSERT_TRUE(reference.Ok()) << reference.Describe();
    const std::vector<Line> lines = LinesOf(reference.Last());
    ASSERT_EQ(lines.size(), 2u) << reference.Describe();
    // The model list's order: line A (the clicks at (100, 100) and (300, 200)), then B.
    const Line lineA = lines[0];
    const Line lineB = lines[1];
    const double dx = lineA[3] - lineA[0];
    const double dy = lineA[4] - lineA[1];
    const double dz = lineA[5] - lineA[2];
    ASSERT_GT(std::abs(dx) + std::abs(dy), 1e-6);

    JournalBuilder journal = TwoLines();
    journal
        // The Tools palette's XForm button runs the palette's first tool, Translate.
        .Window(kToolsPaletteWindow)
        .Click(kXFormButtonX, kXFormButtonY)
        .Window(HARNESS_DRAWING_WINDOW)
        .Wait(50)
        // Nothing is selected: a click picks line A, Shift adds line B.
        .Click(200, 150)
        .Wait(50)
        .KeyDown(kShiftKey)
        .Wait(50)
        .Click(200, 350)
        .Wait(50)
        .KeyUp(kShiftKey)
        .Wait(50)
        // Two clicks move both from A's start to A's end.
        .Click(100, 100)
        .Click(300, 200)
        .Wait(50)
        // With Control held, two clicks copy them back (the first of them
        // well after the last click there, or it would be a double click).
        .Wait(1000)
        .KeyDown(kControlKey)
        .Wait(50)
        .Click(300, 200)
        .Click(100, 100)
        .Wait(50)
        .Move(110, 110)
        .Wait(50)
        .KeyUp(kControlKey)
        .Wait(50)
        // 7 typed on the edit bar's X: the copy is made again with X = 7.
        .Key('7')
        .Enter()
        .Wait(50)
        .MenuCommand(kFileMenu, kSaveAsItem)
        .MenuCommand(kEditMenu, kUndoItem)
        .Wait(50)
        .Move(10, 10);
    const HarnessResult r = Play("translate.jrn", journal);
    ASSERT_TRUE(r.Ok()) << r.Describe();
    // The save's snapshot, then the end of the journal's (after Undo).
    ASSERT_EQ(r.snapshots.size(), 2u) << r.Describe();

    const std::string move = "Move";
    const std::string copy = "Copy";
    const Line movedA = Moved(lineA, dx, dy, dz);
    const Line movedB = Moved(lineB, dx, dy, dz);
    // After the typed offset: the moves, and the copy made again from the
    // moved lines by (7, -dy, -dz), the offset the copy clicks left on the bar.
    const HarnessSnapshot typed = r.snapshots[0];
    EXPECT_EQ(typed.undo,
              (std::vector<std::string>{HARNESS_TOOL_UNDO_NAME, HARNESS_TOOL_UNDO_NAME, move, copy}))
        << r.Describe();
    ExpectSameLines(LinesOf(typed), {movedA, movedB, Moved(movedA, 7, -dy, -dz), Moved(movedB, 7, -dy, -dz)});
    // Edit > Undo takes the copy away.
    const HarnessSnapshot undone = r.snapshots[1];
    EXPECT_EQ(undone.undo, (std::vector<std::string>{HARNESS_TOOL_UNDO_NAME, HARNESS_TOOL_UNDO_NAME, move}))
        << r.Describe();
    ExpectSameLines(LinesOf(undone), {movedA, movedB});

    // Read back: the saved document holds the two moved lines and their
    // copies by the typed offset, and nothing else.
    ASSERT_FALSE(r.savedPath.empty());
    program_InstallServices();
    DocModel document;
    DOC_BindDocument(&document);
    FileSpec spec;
    spec.SetPath(r.savedPath);
    ASSERT_EQ(DOC_ImportNative(spec, FILETYPE_NATIVE, DOC_READ_OPEN), 1);
    std::vector<Line> read;
    int32_t entities = 0;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        const EntData* entity = e->GetEntity();
        if (entity == nullptr || entity->Flags().DeleteState() != ENT_LIVE || entity->Type() == ENT_VIEW)
            continue;
        ++entities;
        if (entity->Type() != ENT_LINE)
            continue;
        Line l{};
        for (int i = 0; i < 2; ++i) {
            const Pt3D p = entity->RefPts(i);
            l[3 * i] = p.x;
            l[3 * i + 1] = p.y;
            l[3 * i + 2] = p.z;
        }
        read.push_back(l);
    }
    DOC_BindDocument(nullptr);
    program_RemoveServices();
    EXPECT_EQ(entities, 4) << r.Describe();
    ExpectSameLines(read, LinesOf(typed));
}

}  // namespace
}  // namespace torvex::test
