// The duplicate tools as a user meets them, in the real program through the
// real event getter: two lines drawn and selected, the "XForm:" palette torn
// off the Tools palette's XForm button, its Linear duplicate (or Polar
// Duplicate) button chosen, the dialog that opens answered with a click on
// OK (its first-use values, or counts and angles typed into the Cylindrical
// and Spherical Duplicate dialogs), and the document saved: the copies are where the
// defaults put them within 1e-9, in the snapshot and read back from the
// file, and the run is one undo command. A Cancel of the dialog makes nothing
// and no command.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "modeling/cad_entities/entity/entdata.h"
#include "platform/win/winconst.h"
#include "tests/support/harness/harness_protocol.h"
#include "tests/support/harness/harness_runner.h"
#include "tests/support/harness/harness_tools.h"
#include "tests/support/harness/journal_builder.h"
#include "tests/support/harness/journal_results.h"
#include "tests/support/harness/journal_suite.h"
#include "tests/support/harness/saved_document.h"

namespace torvex::test {
namespace {

constexpr int kPathButtonX = 135;
constexpr int kLinearButtonX = 165;
constexpr int kPolarButtonX = 195;
constexpr int kSphericalButtonX = 225;
constexpr int kCylindricalButtonX = 255;
constexpr int kPaletteButtonY = 12;
constexpr int kFileMenu = 129;
constexpr int kSaveAsItem = 6;
constexpr int kExitItem = 22;
// The first toolkit dialog made since the playback began, and the centre of
// its OK button in client pixels with the program's dialog font (7 x 13 base
// units): the Linear dialog's at dialog units 55..130 x 236..259, the Polar
// dialog's at 55..130 x 292..315.
constexpr int kFirstDialog = -1;
constexpr int kOkX = 160;
constexpr int kLinearOkY = 401;
constexpr int kPolarOkY = 493;
// The Cylindrical Duplicate dialog's Copies field (dialog units 84..150 x
// 18..39), Rings field (64..120 x 205..226) and OK (58..138 x 293..317).
constexpr int kCylinCopiesX = 204, kCylinCopiesY = 46;
constexpr int kCylinRingsX = 161, kCylinRingsY = 350;
constexpr int kCylinOkX = 171, kCylinOkY = 495;
// The Spherical Duplicate dialog's vertical count (64..120 x 138..159) and
// angle (64..150 x 165..186), horizontal count (64..120 x 214..235) and angle
// (64..150 x 241..262), and OK (70..150 x 318..342).
constexpr int kSpherVerCountX = 161, kSpherVerCountY = 241, kSpherVerAngleX = 187, kSpherVerAngleY = 285;
constexpr int kSpherHorCountX = 161, kSpherHorCountY = 365, kSpherHorAngleX = 187, kSpherHorAngleY = 409;
constexpr int kSpherOkX = 192, kSpherOkY = 536;
constexpr double kPi = 3.14159265358979323846;

Line Moved(const Line& l, double dx, double dy) {
    return {l[0] + dx, l[1] + dy, l[2], l[3] + dx, l[4] + dy, l[5]};
}

// Turned about the world Z axis by the angle in degrees.
Line Turned(const Line& l, double degrees) {
    const double c = std::cos(degrees * kPi / 180.0);
    const double s = std::sin(degrees * kPi / 180.0);
    return {c * l[0] - s * l[1], s * l[0] + c * l[1], l[2], c * l[3] - s * l[4], s * l[3] + c * l[4], l[5]};
}

// Turned about the world Y axis by the angle in degrees (+Z towards +X).
Line Tilted(const Line& l, double degrees) {
    const double c = std::cos(degrees * kPi / 180.0);
    const double s = std::sin(degrees * kPi / 180.0);
    return {c * l[0] + s * l[2], l[1], -s * l[0] + c * l[2], c * l[3] + s * l[5], l[4], -s * l[3] + c * l[5]};
}

// Lifted along the world Z axis.
Line Lifted(const Line& l, double dz) {
    return {l[0], l[1], l[2] + dz, l[3], l[4], l[5] + dz};
}

class DuplicateJournal : public ToolJournalTest {
  protected:
    // Two lines drawn, everything selected and the XForm palette torn off.
    static JournalBuilder Prepared() {
        JournalBuilder j = TwoLines();
        j.MenuCommand(HARNESS_MENU, HARNESS_MENU_SELECT_ALL).Wait(50);
        TearOffXFormPalette(j);
        return j;
    }
    // The button chosen: the records after it address the dialog it opens.
    static void OpenDialog(JournalBuilder* j, int buttonX) {
        j->Window(HARNESS_XFORM_PALETTE_WINDOW).Click(buttonX, kPaletteButtonY).Wait(500);
        j->Window(kFirstDialog);
    }
    // Back in the drawing once the dialog is answered; the document saved and
    // the program left.
    static void SaveAfterDialog(JournalBuilder* j) {
        j->Wait(500).Window(HARNESS_DRAWING_WINDOW).Move(400, 400).Wait(200);
        j->MenuCommand(kFileMenu, kSaveAsItem).MenuCommand(kFileMenu, kExitItem);
    }
    // The button chosen and its dialog answered: a click on OK at okY, or
    // Escape when okY is 0.
    static void Run(JournalBuilder* j, int buttonX, int okY) {
        OpenDialog(j, buttonX);
        if (okY != 0)
            j->Click(kOkX, okY);
        else
            j->Escape();
        SaveAfterDialog(j);
    }
    // A field's text replaced by typing: a click into it, its text erased from the end.
    static void TypeInto(JournalBuilder* j, int x, int y, const std::string& text) {
        j->Click(x, y).Wait(50).VirtualKey(VK_END);
        for (int i = 0; i < 16; ++i)
            j->VirtualKey(VK_BACK);
        for (char c : text)
            j->Key(c);
        j->Wait(50);
    }
    // The shown lines of the saved document.
    static std::vector<Line> ReadBack(const std::string& path) {
        std::vector<Line> read;
        EXPECT_TRUE(ForEachEntityReadBack(path, [&](EntData* entity) {
            if (entity->Type() == ENT_LINE && entity->Flags().hiddenState == 0)
                read.push_back(LineOf(*entity));
        }));
        return read;
    }
};

TEST_F(DuplicateJournal, TheLinearDialogsFirstUseValuesMakeFourteenCopiesOfEachLine) {
    std::vector<Line> lines;
    ASSERT_NO_FATAL_FAILURE(ReferenceLines(&lines));
    JournalBuilder journal = Prepared();
    Run(&journal, kLinearButtonX, kLinearOkY);
    const HarnessResult r = Play("linear.jrn", journal);
    ASSERT_TRUE(r.Ok()) << r.Describe();
    std::vector<Line> want;
    for (const Line& l : lines)
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 5; ++j)
                want.push_back(Moved(l, 2.0 * j, 2.0 * i));
    const HarnessSnapshot saved = r.Last();
    ExpectSameLines(LinesOf(saved), want);
    EXPECT_EQ(saved.undo,
              (std::vector<std::string>{HARNESS_TOOL_UNDO_NAME, HARNESS_TOOL_UNDO_NAME, "Linear Duplicate"}))
        << r.Describe();
    ASSERT_FALSE(r.savedPath.empty());
    ExpectSameLines(ReadBack(r.savedPath), want);
}

TEST_F(DuplicateJournal, ThePolarDialogsFirstUseValuesMakeTenPositionsAboutTheOrigin) {
    std::vector<Line> lines;
    ASSERT_NO_FATAL_FAILURE(ReferenceLines(&lines));
    JournalBuilder journal = Prepared();
    Run(&journal, kPolarButtonX, kPolarOkY);
    const HarnessResult r = Play("polar.jrn", journal);
    ASSERT_TRUE(r.Ok()) << r.Describe();
    std::vector<Line> want;
    for (const Line& l : lines)
        for (int k = 0; k < 10; ++k)
            want.push_back(Turned(l, 36.0 * k));
    const HarnessSnapshot saved = r.Last();
    ExpectSameLines(LinesOf(saved), want);
    EXPECT_EQ(saved.undo,
              (std::vector<std::string>{HARNESS_TOOL_UNDO_NAME, HARNESS_TOOL_UNDO_NAME, "Polar Duplicate"}))
        << r.Describe();
    ASSERT_FALSE(r.savedPath.empty());
    ExpectSameLines(ReadBack(r.savedPath), want);
}

// The Cylindrical button, 6 copies and 2 rings typed into its dialog, OK:
// each ring holds the selection and five copies 60 degrees apart about the
// world Z axis through the origin, the second ring lifted by the first-use
// spacing of 2 along that axis; one command, read back from the file.
TEST_F(DuplicateJournal, TheCylindricalDialogsTypedCopiesAndRingsStackTwoRingsOfSix) {
    std::vector<Line> lines;
    ASSERT_NO_FATAL_FAILURE(ReferenceLines(&lines));
    JournalBuilder journal = Prepared();
    OpenDialog(&journal, kCylindricalButtonX);
    TypeInto(&journal, kCylinCopiesX, kCylinCopiesY, "6");
    TypeInto(&journal, kCylinRingsX, kCylinRingsY, "2");
    journal.Click(kCylinOkX, kCylinOkY);
    SaveAfterDialog(&journal);
    const HarnessResult r = Play("cylindrical.jrn", journal);
    ASSERT_TRUE(r.Ok()) << r.Describe();
    std::vector<Line> want;
    for (const Line& l : lines)
        for (int ring = 0; ring < 2; ++ring)
            for (int k = 0; k < 6; ++k)
                want.push_back(Lifted(Turned(l, 60.0 * k), 2.0 * ring));
    // The tool keeps the first step of each two-step copy as a hidden
    // entity, which the snapshot lists: the shown lines are read from the file.
    EXPECT_EQ(r.Last().undo.size(), 3u) << r.Describe();
    ASSERT_FALSE(r.savedPath.empty());
    ExpectSameLines(ReadBack(r.savedPath), want);
}

// The Spherical button, a vertical series of 3 over 60 degrees and a
// horizontal one of 4 over a full turn typed into its dialog, OK, about its
// first-use points (centre at the origin, the polar axis +Z, the meridian
// through +X): each line tilted by 0, 30 and 60 degrees along the meridian
// (about +Y) and then turned by 0, 90, 180 and 270 degrees about +Z, twelve
// positions with the original, read back from the file.
TEST_F(DuplicateJournal, TheSphericalDialogsTypedSeriesLayCopiesOverTheSphere) {
    std::vector<Line> lines;
    ASSERT_NO_FATAL_FAILURE(ReferenceLines(&lines));
    JournalBuilder journal = Prepared();
    OpenDialog(&journal, kSphericalButtonX);
    TypeInto(&journal, kSpherVerCountX, kSpherVerCountY, "3");
    TypeInto(&journal, kSpherVerAngleX, kSpherVerAngleY, "60");
    TypeInto(&journal, kSpherHorCountX, kSpherHorCountY, "4");
    TypeInto(&journal, kSpherHorAngleX, kSpherHorAngleY, "360");
    journal.Click(kSpherOkX, kSpherOkY);
    SaveAfterDialog(&journal);
    const HarnessResult r = Play("spherical.jrn", journal);
    ASSERT_TRUE(r.Ok()) << r.Describe();
    ASSERT_FALSE(r.savedPath.empty());
    std::vector<Line> want;
    for (const Line& l : lines)
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 4; ++j)
                want.push_back(Turned(Tilted(l, 30.0 * i), 90.0 * j));
    EXPECT_EQ(r.Last().undo.size(), 3u) << r.Describe();
    ExpectSameLines(ReadBack(r.savedPath), want);
}

// The Path tool with nothing selected: a click on the first line picks the
// target, one on the second the path; the base point at the first line's
// start and the direction along the path: three copies at the path's start,
// middle and end, unturned. Then 5 typed on the edit bar replaces them by
// five in the same command.
TEST_F(DuplicateJournal, APathCopyAlongTheSecondLineAndATypedCountReplacingIt) {
    std::vector<Line> lines;
    ASSERT_NO_FATAL_FAILURE(ReferenceLines(&lines));
    JournalBuilder j = TwoLines();
    TearOffXFormPalette(j)
        .Window(HARNESS_XFORM_PALETTE_WINDOW)
        .Click(kPathButtonX, kPaletteButtonY)
        .Wait(100)
        .Window(HARNESS_DRAWING_WINDOW)
        .Wait(1000)
        .Click(200, 150)
        .Wait(100)
        .Click(200, 350)
        .Wait(100)
        .Click(100, 100)
        .Wait(50)
        .Click(100, 300)
        .Wait(50)
        .Click(300, 400)
        .Wait(50)
        .Move(450, 450)
        .Wait(100)
        .MenuCommand(kFileMenu, kSaveAsItem)
        .Key('5')
        .Enter()
        .Wait(50)
        .MenuCommand(kFileMenu, kSaveAsItem)
        .MenuCommand(kFileMenu, kExitItem);
    const HarnessResult r = Play("path.jrn", j);
    ASSERT_TRUE(r.Ok()) << r.Describe();
    ASSERT_GE(r.snapshots.size(), 2u) << r.Describe();
    const Line& a = lines[0];
    const Line& b = lines[1];
    auto along = [&](int count) {
        std::vector<Line> want = {a, b};
        for (int k = 0; k < count; ++k) {
            const double t = count > 1 ? static_cast<double>(k) / (count - 1) : 0.0;
            want.push_back(Moved(a, b[0] + t * (b[3] - b[0]) - a[0], b[1] + t * (b[4] - b[1]) - a[1]));
        }
        return want;
    };
    const std::vector<std::string> undo = {HARNESS_TOOL_UNDO_NAME, HARNESS_TOOL_UNDO_NAME, "Path Copy"};
    EXPECT_EQ(r.snapshots[0].undo, undo) << r.Describe();
    ExpectSameLines(LinesOf(r.snapshots[0]), along(3));
    EXPECT_EQ(r.snapshots[1].undo, undo) << r.Describe();
    ExpectSameLines(LinesOf(r.snapshots[1]), along(5));
    ExpectSameLines(ReadBack(r.savedPath), along(5));
}

TEST_F(DuplicateJournal, CancelInTheDialogMakesNothing) {
    JournalBuilder journal = Prepared();
    Run(&journal, kLinearButtonX, 0);
    const HarnessResult r = Play("cancel.jrn", journal);
    ASSERT_TRUE(r.Ok()) << r.Describe();
    EXPECT_EQ(r.Last().lines.size(), 2u);
    EXPECT_EQ(r.Last().undo, (std::vector<std::string>{HARNESS_TOOL_UNDO_NAME, HARNESS_TOOL_UNDO_NAME}));
}

}  // namespace
}  // namespace torvex::test
