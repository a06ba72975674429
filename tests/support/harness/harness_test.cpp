// The harness at work, each run a real program in a child process: the
// two-point test tool driven by hand-written journals (clicks, a drag against
// a held press, Esc leaving the tool for the selection tool), the
// end-of-journal rule failing a run left in a modal loop, the watchdog naming
// the journal line it stopped at, and a session recorded from injected Qt
// input (a menu command, clicks, a drag, Esc, Save As, Exit) replayed in a
// fresh process to the same document, read back with the native reader.
// Then the selection in the running program: a pick tool started from its
// menu row and the program's own select tool box-select and Shift-click four
// of five lines onto a new layer; "Select" chosen again on its palette, torn
// off the Tools palette, selects every line; Edit > Select Connected selects
// a closed chain; the list pick lists twelve overlapping lines and the curve
// pick orders two crossing ones by distance.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/layers/layer.h"
#include "tests/support/qt_app.h"

#include "tests/support/harness/harness_protocol.h"
#include "tests/support/harness/harness_runner.h"
#include "tests/support/harness/harness_tools.h"
#include "tests/support/harness/journal_builder.h"
#include "tests/support/harness/saved_document.h"

namespace torvex::test {
namespace {

class Harness : public ::testing::Test {
  protected:
    std::string Write(const std::string& name, const JournalBuilder& journal) {
        const std::string path = runner_.Document(name);
        EXPECT_TRUE(journal.WriteTo(path));
        return path;
    }
    HarnessResult Play(const std::string& name, const JournalBuilder& journal,
                       int16_t tool = HARNESS_TOOL_TWO_POINTS, const std::string& shortcuts = "") {
        HarnessRun run;
        run.play = Write(name, journal);
        run.startTool = tool;
        run.shortcuts = shortcuts;
        return runner_.Run(run);
    }
    // A journal of a GridlessJournal, with the user's grid shortcut.
    HarnessResult PlayGridless(const std::string& name, const JournalBuilder& journal) {
        return Play(name, journal, HARNESS_TOOL_TWO_POINTS, kGridShortcut);
    }
    // A journal whose points land where they are clicked: grid snapping off
    // by the user's shortcut, then the two-point tool chosen again.
    static JournalBuilder GridlessJournal() {
        JournalBuilder journal = Journal();
        journal.Key('g').MenuCommand(HARNESS_MENU, HARNESS_MENU_TWO_POINTS);
        return journal;
    }
    static constexpr const char* kGridShortcut = "[Shortcuts]\r\nTo Grid=g\r\n";
    // A GridlessJournal played on to its end: the selection moved to the
    // harness's selection layer, File > Save As, File > Exit.
    HarnessResult PlayToSelectionLayer(const std::string& name, JournalBuilder& journal) {
        journal.MenuCommand(HARNESS_MENU, HARNESS_MENU_SELECTION_LAYER)
            .MenuCommand(129, 6)
            .MenuCommand(129, 22);
        return PlayGridless(name, journal);
    }

    // A journal for the program's drawing window.
    static JournalBuilder Journal() { return JournalBuilder(HARNESS_DRAWING_WINDOW); }

    HarnessRunner runner_;
};

TEST_F(Harness, TwoClicksMakeOneLineInOneUndoCommand) {
    const HarnessResult r = Play("two.jrn", Journal().Click(100, 100).Click(300, 200));
    ASSERT_TRUE(r.Ok()) << r.Describe();
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(r.journalEnded);
    const HarnessSnapshot s = r.Last();
    EXPECT_EQ(s.undo, (std::vector<std::string>{HARNESS_TOOL_UNDO_NAME}));
    ASSERT_EQ(s.lines.size(), 1u);
    ASSERT_EQ(s.lines[0].size(), 6u);
    EXPECT_NE(s.lines[0][0], s.lines[0][3]);
    EXPECT_NE(s.lines[0][1], s.lines[0][4]);
    // The playback ends with its completion message, answered at once.
    EXPECT_NE(std::find(r.messages.begin(), r.messages.end(), "Journal | Journal Playback Complete!"),
              r.messages.end())
        << r.Describe();
}

TEST_F(Harness, APressHeldAndMovedSevenPixelsIsADragSixIsAClick) {
    const HarnessResult clicks = Play("clicks.jrn", Journal().Click(100, 100).Click(107, 100));
    ASSERT_TRUE(clicks.Ok()) << clicks.Describe();
    ASSERT_EQ(clicks.Last().lines.size(), 1u);

    const HarnessResult drag = Play("drag.jrn", Journal().Drag(100, 100, 107, 100, 300));
    ASSERT_TRUE(drag.Ok()) << drag.Describe();
    EXPECT_EQ(drag.Last().lines, clicks.Last().lines);

    const HarnessResult held = Play("held.jrn", Journal().Drag(100, 100, 106, 106, 300));
    ASSERT_TRUE(held.Ok()) << held.Describe();
    EXPECT_TRUE(held.Last().lines.empty());
    EXPECT_TRUE(held.Last().undo.empty());
}

TEST_F(Harness, EscLeavesTheToolAndItsPointAndTheToolStartsAgain) {
    const HarnessResult plain = Play("plain.jrn", Journal().Click(200, 150).Click(250, 180));
    // Esc with nothing selected makes the selection tool current; the menu
    // row picks the test tool again.
    const HarnessResult esc = Play("esc.jrn", Journal()
                                                  .Click(60, 60)
                                                  .Escape()
                                                  .MenuCommand(HARNESS_MENU, HARNESS_MENU_TWO_POINTS)
                                                  .Click(200, 150)
                                                  .Click(250, 180));
    ASSERT_TRUE(esc.Ok()) << esc.Describe();
    ASSERT_EQ(esc.Last().lines.size(), 1u);
    EXPECT_EQ(esc.Last().lines, plain.Last().lines);

    const HarnessResult left =
        Play("left.jrn", Journal().Click(60, 60).Escape().Click(200, 150).Click(250, 180));
    ASSERT_TRUE(left.Ok()) << left.Describe();
    EXPECT_TRUE(left.Last().lines.empty()) << "after Esc the clicks go to the selection tool";
}

TEST_F(Harness, AModalLoopRunningWhenTheJournalEndsFailsTheRun) {
    const HarnessResult r = Play("modal.jrn", Journal().Move(10, 10), HARNESS_TOOL_MODAL);
    EXPECT_FALSE(r.Ok());
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 91) << r.Describe();
    ASSERT_EQ(r.failures.size(), 1u);
    EXPECT_NE(r.failures[0].find("modal loop"), std::string::npos);
}

TEST_F(Harness, TheWatchdogFailsALongRunAndNamesTheLineItReached) {
    JournalBuilder slow = Journal();
    slow.Command("DELAY : 40");
    for (int i = 0; i < 40; ++i)
        slow.Move(10 + i, 10);
    // Forty records 400 ms apart take 16 s; the limit falls well inside them
    // and still leaves the child 8 s to start (the watchdog counts from the
    // start, and a sanitized child on a busy machine needs several seconds).
    HarnessRun run;
    run.play = Write("slow.jrn", slow);
    run.limitMs = 8000;
    const HarnessResult r = runner_.Run(run);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.exitCode, 90) << r.Describe();
    ASSERT_EQ(r.failures.size(), 1u);
    EXPECT_NE(r.failures[0].find("timeout after 8000 ms at journal line "), std::string::npos)
        << r.failures[0];
}

// The creation time of the native document's header: the 32-byte slot just
// before the platform slot ("Win32").
constexpr size_t kTimeWidth = 32;
size_t TimeSlot(const std::string& document) {
    const size_t platform = document.find("Win32");
    return platform == std::string::npos || platform < kTimeWidth ? std::string::npos : platform - kTimeWidth;
}

// The lines of a native document, read back by the program's reader.
std::vector<std::vector<double>> ReadLines(const std::string& path, std::string* kinds) {
    std::vector<std::vector<double>> lines;
    ForEachEntityReadBack(path, [&](EntData* entity) {
        *kinds += std::to_string(entity->Type()) + " ";
        std::vector<double> points;
        for (int32_t i = 0; i < entity->NumDefPts(); ++i) {
            Pt3D p;
            entity->GetPts(&p, i);
            points.insert(points.end(), {p.x, p.y, p.z});
        }
        lines.push_back(points);
    });
    return lines;
}

TEST_F(Harness, ASessionRecordedFromRealInputReplaysInAFreshProcessToTheSameDocument) {
    const std::string input = runner_.Document("session.txt");
    {
        std::ofstream script(input);
        script << "wait 300\n"
                  // The menu command that selects the test tool.
                  "menu "
               << HARNESS_MENU << " " << HARNESS_MENU_TWO_POINTS
               << "\nwait 100\n"
                  // Two clicks: a line.
                  "click 100 100\nwait 60\nclick 300 200\nwait 60\n"
                  // A press held over 15 ticks and moved 7 pixels: a drag, a second line.
                  "move 150 150\npress 150 150\nwait 100\nmove 152 150\nwait 120\nmove 155 150\nwait 150\n"
                  "move 157 150\nwait 30\nrelease 157 150\nwait 60\n"
                  // Esc leaves the tool, which starts again.
                  "vkey Escape\nwait 60\n"
                  // File > Save As into the test folder, then File > Exit.
                  "menu 129 6\nwait 200\nmenu 129 22\n";
    }
    HarnessRun record;
    record.record = runner_.Document("session.jrn");
    record.input = input;
    record.saveName = "live.tx";
    const HarnessResult live = runner_.Run(record);
    ASSERT_TRUE(live.Ok()) << live.Describe();
    ASSERT_EQ(live.savedPath, runner_.Document("live.tx")) << live.Describe();
    ASSERT_EQ(live.Last().lines.size(), 2u) << live.Describe();
    EXPECT_EQ(live.Last().undo, (std::vector<std::string>{HARNESS_TOOL_UNDO_NAME, HARNESS_TOOL_UNDO_NAME}));

    HarnessRun replay;
    replay.play = record.record;
    replay.saveName = "replayed.tx";
    const HarnessResult played = runner_.Run(replay);
    ASSERT_TRUE(played.Ok()) << played.Describe();
    ASSERT_EQ(played.savedPath, runner_.Document("replayed.tx")) << played.Describe();
    EXPECT_EQ(played.Last().undo, live.Last().undo);
    EXPECT_EQ(played.Last().lines, live.Last().lines);

    // Both documents, read back: the same entities at the same coordinates.
    std::string liveKinds, playedKinds;
    const auto liveLines = ReadLines(live.savedPath, &liveKinds);
    const auto playedLines = ReadLines(played.savedPath, &playedKinds);
    EXPECT_EQ(liveKinds, "9 9 ");
    EXPECT_EQ(playedKinds, liveKinds);
    EXPECT_EQ(playedLines, liveLines);
    ASSERT_EQ(liveLines.size(), 2u);
    ASSERT_EQ(liveLines[0].size(), 6u);
    EXPECT_DOUBLE_EQ(liveLines[0][0], live.Last().lines[0][0]);

    // And the same bytes, but for the creation time of the header.
    std::string a = ReadFileBytes(live.savedPath);
    std::string b = ReadFileBytes(played.savedPath);
    const size_t slot = TimeSlot(a);
    ASSERT_NE(slot, std::string::npos);
    ASSERT_EQ(TimeSlot(b), slot);
    ASSERT_EQ(a.size(), b.size());
    a.replace(slot, kTimeWidth, kTimeWidth, ' ');
    b.replace(slot, kTimeWidth, kTimeWidth, ' ');
    const auto differ = std::mismatch(a.begin(), a.end(), b.begin());
    EXPECT_TRUE(differ.first == a.end())
        << "the documents differ at byte " << (differ.first - a.begin()) << ": "
        << a.substr(differ.first - a.begin(), 24) << " | " << b.substr(differ.first - a.begin(), 24);
}

// A session of the selection: two lines drawn, Select All, a pen given to
// every record of the selection set, Save As. Read back, both lines carry the
// new pen (the selected bytes are not saved).
TEST_F(Harness, SelectAllThenAPenForTheSelectionReachesTheSavedDocument) {
    const HarnessResult r = Play("selectpen.jrn", Journal()
                                                      .Click(100, 100)
                                                      .Click(300, 200)
                                                      .Click(120, 250)
                                                      .Click(320, 60)
                                                      .Escape()
                                                      .MenuCommand(HARNESS_MENU, HARNESS_MENU_SELECT_ALL)
                                                      .MenuCommand(HARNESS_MENU, HARNESS_MENU_SELECTION_PEN)
                                                      .MenuCommand(129, 6)
                                                      .MenuCommand(129, 22));
    ASSERT_TRUE(r.Ok()) << r.Describe();
    ASSERT_FALSE(r.savedPath.empty()) << r.Describe();
    ASSERT_EQ(r.Last().lines.size(), 2u) << r.Describe();

    int lines = 0;
    ASSERT_TRUE(ForEachEntityReadBack(r.savedPath, [&](EntData* entity) {
        if (entity->Type() != ENT_LINE)
            return;
        ++lines;
        const Color8& color = entity->Pen().GetColor();
        EXPECT_EQ(color.red, HARNESS_SELECTION_PEN_RED) << r.Describe();
        EXPECT_EQ(color.green, HARNESS_SELECTION_PEN_GREEN);
        EXPECT_EQ(color.blue, HARNESS_SELECTION_PEN_BLUE);
        EXPECT_FLOAT_EQ(entity->Pen().GetWeight(), HARNESS_SELECTION_PEN_WEIGHT);
        EXPECT_EQ(entity->Flags().selected, 0);
    }));
    EXPECT_EQ(lines, 2);
}

// The lines of a saved document and which of them sit on the harness's
// selection layer, read back by the program's reader: their indices in the
// document's order (empty when the document does not read).
std::vector<int> LinesOnSelectionLayer(const std::string& path, int* lines) {
    std::vector<int> moved;
    *lines = 0;
    ForEachEntityReadBack(path, [&](EntData* entity) {
        if (entity->Type() != ENT_LINE)
            return;
        const int16_t layer = CurrentLayerTable != nullptr
                                  ? CurrentLayerTable->FindByName(HARNESS_SELECTION_LAYER_NAME, 1, -1)
                                  : -1;
        if (layer >= 0 && entity->GetLayer() == layer)
            moved.push_back(*lines);
        ++*lines;
    });
    return moved;
}

// The report lines of a run that begin with the keyword, without it, parsed
// as the points of a line.
std::vector<std::vector<double>> Reported(const HarnessResult& r, const std::string& keyword) {
    std::vector<std::vector<double>> out;
    for (const std::string& line : r.report) {
        if (line.rfind(keyword + " ", 0) != 0)
            continue;
        std::istringstream in(line.substr(keyword.size() + 1));
        std::vector<double> points;
        double v = 0.0;
        while (in >> v)
            points.push_back(v);
        out.push_back(points);
    }
    return out;
}

// Five horizontal lines drawn one above the other, from (100, y) to (200, y).
JournalBuilder& FiveLines(JournalBuilder& journal) {
    for (int i = 0; i < 5; ++i)
        journal.Click(100, 40 + 50 * i).Click(200, 40 + 50 * i);
    return journal;
}

constexpr int kShiftKey = 0x10;

// The pick tool made current by its menu row runs and reads the input that
// follows: five lines drawn, the pick tool box-selects the first three, a
// Shift-click while the tool waits adds the fourth; the selection's records
// go to a new layer and the document is saved. Read back, exactly those four
// lines sit on the new layer.
TEST_F(Harness, ThePickToolStartedFromItsMenuRowBoxPicksThenShiftClicksFourLinesToANewLayer) {
    JournalBuilder journal = GridlessJournal();
    FiveLines(journal)
        .Escape()
        .MenuCommand(HARNESS_MENU, HARNESS_MENU_PICK)
        .Wait(50)
        .Drag(80, 30, 220, 160, 200)
        .Wait(50)
        .KeyDown(kShiftKey)
        .Wait(50)
        .Click(150, 190)
        .Wait(50)
        .KeyUp(kShiftKey)
        .Wait(50);
    const HarnessResult r = PlayToSelectionLayer("picklayer.jrn", journal);
    ASSERT_TRUE(r.Ok()) << r.Describe();
    ASSERT_FALSE(r.savedPath.empty()) << r.Describe();
    ASSERT_EQ(r.Last().lines.size(), 5u) << r.Describe();
    int lines = 0;
    EXPECT_EQ(LinesOnSelectionLayer(r.savedPath, &lines), (std::vector<int>{0, 1, 2, 3})) << r.Describe();
    EXPECT_EQ(lines, 5);
}

// The same session through the program's own select tool, which Esc makes
// current: with Shift held the box selects three lines and the click adds the
// fourth in the same pick.
TEST_F(Harness, TheSelectToolBoxSelectsThreeLinesAndAShiftClickAddsTheFourth) {
    JournalBuilder journal = GridlessJournal();
    FiveLines(journal)
        .Escape()
        .Wait(50)
        .KeyDown(kShiftKey)
        .Wait(50)
        .Drag(80, 30, 220, 160, 200)
        .Wait(50)
        .Click(150, 190)
        .Wait(50)
        .KeyUp(kShiftKey)
        .Wait(50);
    const HarnessResult r = PlayToSelectionLayer("selecttool.jrn", journal);
    ASSERT_TRUE(r.Ok()) << r.Describe();
    ASSERT_FALSE(r.savedPath.empty()) << r.Describe();
    int lines = 0;
    EXPECT_EQ(LinesOnSelectionLayer(r.savedPath, &lines), (std::vector<int>{0, 1, 2, 3})) << r.Describe();
    EXPECT_EQ(lines, 5);
}

// The "Select:" palette torn off the Tools palette's Select button, then its
// Select item pressed again while the select tool runs: every line is
// selected. Without the second press nothing is.
TEST_F(Harness, ChoosingSelectAgainOnItsPaletteSelectsEveryLine) {
    auto session = [&](bool chooseAgain) {
        JournalBuilder journal = GridlessJournal();
        FiveLines(journal).Escape().Wait(50);
        // Press the Select button and drag out of the Tools palette into the
        // drawing: its flyout opens and, dragged far enough, tears off.
        journal.Window(HARNESS_TOOLS_WINDOW)
            .Press(15, 12)
            .Wait(30)
            .Window(HARNESS_DRAWING_WINDOW)
            .Move(300, 200, 1)
            .Wait(30)
            .Move(400, 220, 1)
            .Wait(30)
            .Move(420, 240, 1)
            .Wait(30)
            .Release(420, 240)
            .Wait(100);
        if (chooseAgain)
            journal.Window(HARNESS_SELECT_PALETTE_WINDOW).Click(15, 12).Wait(100);
        journal.Window(HARNESS_DRAWING_WINDOW);
        return PlayToSelectionLayer(chooseAgain ? "again.jrn" : "once.jrn", journal);
    };
    const HarnessResult once = session(false);
    ASSERT_TRUE(once.Ok()) << once.Describe();
    int lines = 0;
    EXPECT_TRUE(LinesOnSelectionLayer(once.savedPath, &lines).empty()) << once.Describe();
    const HarnessResult again = session(true);
    ASSERT_TRUE(again.Ok()) << again.Describe();
    EXPECT_EQ(LinesOnSelectionLayer(again.savedPath, &lines), (std::vector<int>{0, 1, 2, 3, 4}))
        << again.Describe();
    EXPECT_EQ(lines, 5);
}

// A closed chain of four lines and a line beside it: one click on the chain
// and Edit > Select Connected select the whole chain and nothing else.
TEST_F(Harness, SelectConnectedOnTheEditMenuSelectsAClosedChainOfFourLines) {
    // Each line starts where the last one ended, long enough after its end
    // that the two clicks are not a double click.
    JournalBuilder journal = GridlessJournal();
    const int corners[][2] = {{100, 100}, {300, 100}, {300, 300}, {100, 300}, {100, 100}};
    for (int i = 0; i < 4; ++i)
        journal.Click(corners[i][0], corners[i][1]).Click(corners[i + 1][0], corners[i + 1][1]).Wait(1000);
    journal.Click(400, 100).Click(500, 300);
    journal.Escape().Wait(50).Click(200, 100).Wait(50).MenuCommand(130, 10);
    const HarnessResult r = PlayToSelectionLayer("connected.jrn", journal);
    ASSERT_TRUE(r.Ok()) << r.Describe();
    ASSERT_EQ(r.Last().lines.size(), 5u) << r.Describe();
    int lines = 0;
    EXPECT_EQ(LinesOnSelectionLayer(r.savedPath, &lines), (std::vector<int>{0, 1, 2, 3})) << r.Describe();
}

// Twelve lines drawn over each other: the list pick under a click on them
// lists all twelve (more than a click pick gathers).
TEST_F(Harness, TheListPickListsAllOfTwelveOverlappingLines) {
    JournalBuilder journal = GridlessJournal();
    for (int i = 0; i < 12; ++i)
        journal.Click(100, 100).Click(300, 200);
    journal.Escape().MenuCommand(HARNESS_MENU, HARNESS_MENU_LIST_PICK).Wait(50).Click(200, 150).Wait(50);
    const HarnessResult r = PlayGridless("listpick.jrn", journal);
    ASSERT_TRUE(r.Ok()) << r.Describe();
    ASSERT_EQ(r.Last().lines.size(), 12u) << r.Describe();
    const auto listed = Reported(r, HARNESS_REPORT_LISTED);
    ASSERT_EQ(listed.size(), 12u) << r.Describe();
    for (const auto& points : listed)
        EXPECT_EQ(points, r.Last().lines[0]);
}

// Two crossing lines: the curve pick at a point nearer the second lists it
// first.
TEST_F(Harness, TheCurvePickOrdersTwoCrossingLinesByDistance) {
    JournalBuilder journal = GridlessJournal();
    journal.Click(100, 100).Click(300, 300).Click(100, 300).Click(300, 100);
    journal.Escape().MenuCommand(HARNESS_MENU, HARNESS_MENU_CURVE_PICK).Wait(50).Click(250, 190).Wait(50);
    const HarnessResult r = PlayGridless("curvepick.jrn", journal);
    ASSERT_TRUE(r.Ok()) << r.Describe();
    ASSERT_EQ(r.Last().lines.size(), 2u) << r.Describe();
    const auto curves = Reported(r, HARNESS_REPORT_CURVE);
    ASSERT_EQ(curves.size(), 2u) << r.Describe();
    EXPECT_EQ(curves[0], r.Last().lines[1]);
    EXPECT_EQ(curves[1], r.Last().lines[0]);
}

}  // namespace
}  // namespace torvex::test
