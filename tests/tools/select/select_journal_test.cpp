// The Select tool as a user meets it, in the real program through the real
// event getter: three lines drawn with the grid off, Esc leaving the drawing
// tool for the Select tool, two lines box-selected, and then:
//   - a press on a selected line dragged 7 pixels moves the selection by the
//     offset as one "Drag" command, Edit > Undo puts it back exactly and
//     Edit > Redo moves it again;
//   - a press on a selected line released in place moves nothing and leaves
//     the history as it was;
//   - a click on an unselected line selects it alone and moves nothing;
//   - with Control held from the start the drag moves copies, the originals
//     stay, and Edit > Undo takes the copies away;
//   - a box drawn with the space bar held selects nothing, so a drag from a
//     line afterwards moves nothing;
//   - a press on a selected line with Shift held draws a box, never drags:
//     nothing moves, and the selection stays for a drag without Shift.
// The lines lie where the clicks put them; a reference run reads them first.
// Each session ends in Save As; the saved document is read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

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

constexpr int kShiftKey = 0x10;
constexpr int kControlKey = 0x11;
constexpr int kSpaceKey = 0x20;
constexpr int kEditMenu = 130;
constexpr int kUndoItem = 1;
constexpr int kRedoItem = 2;
constexpr int kFileMenu = 129;
constexpr int kSaveAsItem = 6;
constexpr int kExitItem = 22;
constexpr const char* kGridShortcut = "[Shortcuts]\r\nTo Grid=g\r\n";
constexpr const char* kDrag = "Drag";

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

std::vector<Line> LinesOf(const HarnessSnapshot& s) {
    std::vector<Line> out;
    for (const auto& values : s.lines)
        out.push_back(LineOf(values));
    return out;
}

std::string Listed(const std::vector<Line>& lines) {
    std::string out;
    for (const Line& l : lines) {
        for (double v : l)
            out += std::to_string(v) + " ";
        out += "\n";
    }
    return out;
}

void ExpectSameLines(std::vector<Line> got, std::vector<Line> want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what << "\n" << Listed(got);
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    bool same = true;
    for (size_t i = 0; i < got.size(); ++i)
        for (int k = 0; k < 6; ++k)
            same = same && std::abs(got[i][k] - want[i][k]) <= 1e-9;
    EXPECT_TRUE(same) << what << ": got\n" << Listed(got) << "wanted\n" << Listed(want);
}

// The live lines of a saved document, read back by the program's reader,
// and whether each is selected.
std::vector<Line> SavedLines(const std::string& path) {
    program_InstallServices();
    DocModel document;
    DOC_BindDocument(&document);
    FileSpec spec;
    spec.SetPath(path);
    std::vector<Line> out;
    if (DOC_ImportNative(spec, FILETYPE_NATIVE, DOC_READ_OPEN) == 1) {
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
            const EntData* entity = e->GetEntity();
            if (entity == nullptr || entity->Type() != ENT_LINE || entity->Flags().DeleteState() != ENT_LIVE)
                continue;
            Line l{};
            for (int i = 0; i < 2; ++i) {
                const Pt3D p = entity->RefPts(i);
                l[3 * i] = p.x;
                l[3 * i + 1] = p.y;
                l[3 * i + 2] = p.z;
            }
            out.push_back(l);
        }
    }
    DOC_BindDocument(nullptr);
    program_RemoveServices();
    return out;
}

class SelectJournal : public ::testing::Test {
  protected:
    HarnessResult Play(const std::string& name, const JournalBuilder& journal) {
        HarnessRun run;
        run.play = runner_.Document(name);
        EXPECT_TRUE(journal.WriteTo(run.play));
        run.startTool = HARNESS_TOOL_TWO_POINTS;
        run.shortcuts = kGridShortcut;
        run.limitMs = 40000;
        return runner_.Run(run);
    }
    // Grid snapping off, three horizontal lines (A at y 100, B at 150, C at
    // 300, each from x 100 to 200), Esc: the Select tool is current.
    static JournalBuilder ThreeLines() {
        JournalBuilder j(HARNESS_DRAWING_WINDOW);
        j.Key('g').MenuCommand(HARNESS_MENU, HARNESS_MENU_TWO_POINTS);
        j.Click(100, 100).Click(200, 100).Click(100, 150).Click(200, 150).Click(100, 300).Click(200, 300);
        j.Escape().Wait(100);
        return j;
    }
    // A box from empty space around A and B selects them; the pause keeps
    // the next press from making a double click.
    static JournalBuilder BoxedAB() {
        JournalBuilder j = ThreeLines();
        j.Drag(60, 70, 240, 180, 300, 6).Wait(1000);
        return j;
    }
    // The lines where the clicks put them, in the model list's order.
    std::vector<Line> Reference() {
        JournalBuilder j = ThreeLines();
        j.MenuCommand(kFileMenu, kSaveAsItem).MenuCommand(kFileMenu, kExitItem);
        const HarnessResult r = Play("lines.jrn", j);
        EXPECT_TRUE(r.Ok()) << r.Describe();
        return r.snapshots.empty() ? std::vector<Line>{} : LinesOf(r.snapshots.front());
    }

    HarnessRunner runner_;
};

TEST_F(SelectJournal, ADragOfTheSelectionIsOneCommandThatUndoesExactlyAndRedoes) {
    const std::vector<Line> lines = Reference();
    ASSERT_EQ(lines.size(), 3u);
    const Line a = lines[0], b = lines[1], c = lines[2];
    // 7 pixels to the right: the press snaps to A's midpoint, the pixel
    // under the release is 7 hundredths of A further along.
    const double dx = (a[3] - a[0]) * 0.07;
    const double dy = (a[4] - a[1]) * 0.07;
    const double dz = (a[5] - a[2]) * 0.07;
    ASSERT_GT(std::abs(dx) + std::abs(dy), 1e-6);

    JournalBuilder j = BoxedAB();
    // 7 pixels over 15 ticks (250 ms).
    j.Drag(150, 100, 157, 100, 250, 7).Wait(100);
    j.MenuCommand(kFileMenu, kSaveAsItem);
    j.MenuCommand(kEditMenu, kUndoItem).Wait(100);
    j.Move(400, 400).Wait(50);
    j.MenuCommand(kEditMenu, kRedoItem).Wait(100).Move(410, 400);
    const HarnessResult r = Play("drag.jrn", j);
    ASSERT_TRUE(r.Ok()) << r.Describe();
    ASSERT_GE(r.snapshots.size(), 2u) << r.Describe();

    const std::vector<std::string> drawn{HARNESS_TOOL_UNDO_NAME, HARNESS_TOOL_UNDO_NAME,
                                         HARNESS_TOOL_UNDO_NAME};
    std::vector<std::string> dragged = drawn;
    dragged.push_back(kDrag);
    const HarnessSnapshot& saved = r.snapshots.front();
    EXPECT_EQ(saved.undo, dragged) << r.Describe();
    ExpectSameLines(LinesOf(saved), {Moved(a, dx, dy, dz), Moved(b, dx, dy, dz), c}, "after the drag");
    ExpectSameLines(SavedLines(r.savedPath), {Moved(a, dx, dy, dz), Moved(b, dx, dy, dz), c}, "saved");
    const HarnessSnapshot& redone = r.snapshots.back();
    EXPECT_EQ(redone.undo, dragged) << r.Describe();
    ExpectSameLines(LinesOf(redone), {Moved(a, dx, dy, dz), Moved(b, dx, dy, dz), c}, "after Redo");
}

TEST_F(SelectJournal, UndoAfterADragPutsTheLinesBackExactly) {
    const std::vector<Line> lines = Reference();
    ASSERT_EQ(lines.size(), 3u);
    JournalBuilder j = BoxedAB();
    j.Drag(150, 100, 157, 100, 250, 7).Wait(100);
    j.MenuCommand(kEditMenu, kUndoItem).Wait(100).Move(400, 400).Wait(50);
    j.MenuCommand(kFileMenu, kSaveAsItem).MenuCommand(kFileMenu, kExitItem);
    const HarnessResult r = Play("undo.jrn", j);
    ASSERT_TRUE(r.Ok()) << r.Describe();
    ASSERT_FALSE(r.snapshots.empty()) << r.Describe();
    EXPECT_EQ(
        r.snapshots.front().undo,
        (std::vector<std::string>{HARNESS_TOOL_UNDO_NAME, HARNESS_TOOL_UNDO_NAME, HARNESS_TOOL_UNDO_NAME}))
        << r.Describe();
    ExpectSameLines(LinesOf(r.snapshots.front()), lines, "after Undo");
    ExpectSameLines(SavedLines(r.savedPath), lines, "saved after Undo");
}

// A press on the selection released where it was, and a click on a line
// that is not selected: nothing moves, no command is recorded.
TEST_F(SelectJournal, APressReleasedInPlaceAndAClickOnAnUnselectedLineMoveNothing) {
    const std::vector<Line> lines = Reference();
    ASSERT_EQ(lines.size(), 3u);
    JournalBuilder j = BoxedAB();
    j.Move(150, 150).Press(150, 150).Wait(200).Release(150, 150).Wait(1000);
    j.Move(150, 300).Press(150, 300).Wait(100).Release(150, 300).Wait(100);
    j.MenuCommand(kFileMenu, kSaveAsItem).MenuCommand(kFileMenu, kExitItem);
    const HarnessResult r = Play("inplace.jrn", j);
    ASSERT_TRUE(r.Ok()) << r.Describe();
    ASSERT_FALSE(r.snapshots.empty()) << r.Describe();
    EXPECT_EQ(
        r.snapshots.front().undo,
        (std::vector<std::string>{HARNESS_TOOL_UNDO_NAME, HARNESS_TOOL_UNDO_NAME, HARNESS_TOOL_UNDO_NAME}))
        << r.Describe();
    ExpectSameLines(LinesOf(r.snapshots.front()), lines, "after the presses");
}

TEST_F(SelectJournal, AControlDragMovesCopiesAndUndoTakesThemAway) {
    const std::vector<Line> lines = Reference();
    ASSERT_EQ(lines.size(), 3u);
    const Line a = lines[0], b = lines[1], c = lines[2];
    // 120 pixels down, into empty space: the originals stay where they are
    // and, no longer selected, are what the moving copies may snap to, so
    // the drag ends away from them. B lies 50 pixels below A.
    const double dx = (b[0] - a[0]) * 120.0 / 50.0;
    const double dy = (b[1] - a[1]) * 120.0 / 50.0;
    const double dz = (b[2] - a[2]) * 120.0 / 50.0;

    JournalBuilder j = BoxedAB();
    j.KeyDown(kControlKey).Wait(50);
    j.Drag(150, 100, 150, 220, 300, 6).Wait(100);
    j.KeyUp(kControlKey).Wait(50);
    j.MenuCommand(kFileMenu, kSaveAsItem);
    j.MenuCommand(kEditMenu, kUndoItem).Wait(100).Move(400, 400);
    const HarnessResult r = Play("copy.jrn", j);
    ASSERT_TRUE(r.Ok()) << r.Describe();
    ASSERT_GE(r.snapshots.size(), 2u) << r.Describe();
    const std::vector<std::string> drawn{HARNESS_TOOL_UNDO_NAME, HARNESS_TOOL_UNDO_NAME,
                                         HARNESS_TOOL_UNDO_NAME};
    std::vector<std::string> copied = drawn;
    copied.push_back(kDrag);
    EXPECT_EQ(r.snapshots.front().undo, copied) << r.Describe();
    ExpectSameLines(LinesOf(r.snapshots.front()), {a, b, c, Moved(a, dx, dy, dz), Moved(b, dx, dy, dz)},
                    "after the copy-drag");
    ExpectSameLines(SavedLines(r.savedPath), {a, b, c, Moved(a, dx, dy, dz), Moved(b, dx, dy, dz)}, "saved");
    EXPECT_EQ(r.snapshots.back().undo, drawn) << r.Describe();
    ExpectSameLines(LinesOf(r.snapshots.back()), lines, "after Undo");
}

TEST_F(SelectJournal, ABoxDrawnWithTheSpaceBarHeldSelectsNothing) {
    const std::vector<Line> lines = Reference();
    ASSERT_EQ(lines.size(), 3u);
    JournalBuilder j = ThreeLines();
    j.KeyDown(kSpaceKey).Wait(50);
    j.Drag(60, 70, 240, 180, 300, 6).Wait(100);
    j.KeyUp(kSpaceKey).Wait(1000);
    // Had the box selected A and B, this drag would move them.
    j.Drag(150, 100, 157, 100, 250, 7).Wait(100);
    j.MenuCommand(kFileMenu, kSaveAsItem).MenuCommand(kFileMenu, kExitItem);
    const HarnessResult r = Play("space.jrn", j);
    ASSERT_TRUE(r.Ok()) << r.Describe();
    ASSERT_FALSE(r.snapshots.empty()) << r.Describe();
    EXPECT_EQ(
        r.snapshots.front().undo,
        (std::vector<std::string>{HARNESS_TOOL_UNDO_NAME, HARNESS_TOOL_UNDO_NAME, HARNESS_TOOL_UNDO_NAME}))
        << r.Describe();
    ExpectSameLines(LinesOf(r.snapshots.front()), lines, "after the box and the drag");
    ExpectSameLines(SavedLines(r.savedPath), lines, "saved");
}

TEST_F(SelectJournal, AShiftPressOnASelectedLineBoxesAndNeverDrags) {
    const std::vector<Line> lines = Reference();
    ASSERT_EQ(lines.size(), 3u);
    const Line a = lines[0], b = lines[1], c = lines[2];
    const double dx = (a[3] - a[0]) * 0.07;
    const double dy = (a[4] - a[1]) * 0.07;
    const double dz = (a[5] - a[2]) * 0.07;

    JournalBuilder j = BoxedAB();
    j.KeyDown(kShiftKey).Wait(50);
    j.Drag(150, 100, 157, 100, 250, 7).Wait(100);
    j.KeyUp(kShiftKey).Wait(1000);
    j.MenuCommand(kFileMenu, kSaveAsItem);
    // The Shift box added nothing and took nothing away: without Shift the
    // same press drags A and B.
    j.Drag(150, 100, 157, 100, 250, 7).Wait(100);
    j.MenuCommand(kFileMenu, kSaveAsItem).MenuCommand(kFileMenu, kExitItem);
    const HarnessResult r = Play("shift.jrn", j);
    ASSERT_TRUE(r.Ok()) << r.Describe();
    ASSERT_GE(r.snapshots.size(), 2u) << r.Describe();
    const std::vector<std::string> drawn{HARNESS_TOOL_UNDO_NAME, HARNESS_TOOL_UNDO_NAME,
                                         HARNESS_TOOL_UNDO_NAME};
    EXPECT_EQ(r.snapshots.front().undo, drawn) << r.Describe();
    ExpectSameLines(LinesOf(r.snapshots.front()), lines, "after the Shift press");
    std::vector<std::string> dragged = drawn;
    dragged.push_back(kDrag);
    EXPECT_EQ(r.snapshots.back().undo, dragged) << r.Describe();
    ExpectSameLines(LinesOf(r.snapshots.back()), {Moved(a, dx, dy, dz), Moved(b, dx, dy, dz), c},
                    "after the drag without Shift");
    ExpectSameLines(SavedLines(r.savedPath), {Moved(a, dx, dy, dz), Moved(b, dx, dy, dz), c}, "saved");
}

}  // namespace
}  // namespace torvex::test
