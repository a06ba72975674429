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

#include <algorithm>
#include <array>
#include <cmath>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/main/program_services.h"
#include "platform/win/winconst.h"
#include "tests/support/harness/harness_protocol.h"
#include "tests/support/harness/harness_runner.h"
#include "tests/support/harness/harness_tools.h"
#include "tests/support/harness/journal_builder.h"

namespace torvex::test {
namespace {

constexpr int kXFormButtonX = 17;
constexpr int kXFormButtonY = 300;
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

using Line = std::array<double, 6>;

std::vector<Line> LinesOf(const HarnessSnapshot& s) {
    std::vector<Line> out;
    for (const auto& values : s.lines) {
        Line l{};
        for (size_t i = 0; i < 6 && i < values.size(); ++i)
            l[i] = values[i];
        out.push_back(l);
    }
    return out;
}

void SortLines(std::vector<Line>* lines) {
    auto key = [](const Line& l) {
        std::array<long long, 6> k{};
        for (int i = 0; i < 6; ++i)
            k[i] = std::llround(l[i] * 1e6);
        return k;
    };
    std::sort(lines->begin(), lines->end(), [&](const Line& a, const Line& b) { return key(a) < key(b); });
}

void ExpectSameLines(std::vector<Line> got, std::vector<Line> want) {
    ASSERT_EQ(got.size(), want.size());
    SortLines(&got);
    SortLines(&want);
    for (size_t i = 0; i < got.size(); ++i)
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(got[i][k], want[i][k], 1e-9) << "line " << i << " value " << k;
}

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

class DuplicateJournal : public ::testing::Test {
  protected:
    HarnessResult Play(const std::string& name, const JournalBuilder& journal) {
        HarnessRun run;
        run.play = runner_.Document(name);
        EXPECT_TRUE(journal.WriteTo(run.play));
        run.startTool = HARNESS_TOOL_TWO_POINTS;
        run.limitMs = 60000;
        return runner_.Run(run);
    }
    // Two lines drawn, everything selected and the XForm palette torn off.
    static JournalBuilder Prepared() {
        JournalBuilder j(HARNESS_DRAWING_WINDOW);
        j.Click(100, 100).Click(300, 200).Click(100, 300).Click(300, 400).Escape().Wait(50);
        j.MenuCommand(HARNESS_MENU, HARNESS_MENU_SELECT_ALL)
            .Wait(50)
            .Window(HARNESS_TOOLS_WINDOW)
            .Press(kXFormButtonX, kXFormButtonY)
            .Wait(30)
            .Window(HARNESS_DRAWING_WINDOW)
            .Move(500, 200, 1)
            .Wait(30)
            .Move(600, 220, 1)
            .Wait(30)
            .Move(620, 240, 1)
            .Wait(30)
            .Release(620, 240)
            .Wait(50)
            .Move(620, 241)
            .Move(620, 242)
            .Wait(100);
        return j;
    }
    // The button chosen and its dialog answered: a click on OK at okY, or
    // Escape when okY is 0.
    static void Run(JournalBuilder* j, int buttonX, int okY) {
        j->Window(HARNESS_XFORM_PALETTE_WINDOW)
            .Click(buttonX, kPaletteButtonY)
            .Wait(500)
            .Window(kFirstDialog);
        if (okY != 0)
            j->Click(kOkX, okY);
        else
            j->Escape();
        j->Wait(500).Window(HARNESS_DRAWING_WINDOW).Move(400, 400).Wait(200);
        j->MenuCommand(kFileMenu, kSaveAsItem).MenuCommand(kFileMenu, kExitItem);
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
    static std::vector<Line> ReadBack(const std::string& path) {
        std::vector<Line> read;
        AppSettingsScope app;
        EXPECT_TRUE(app.Ok());
        program_InstallServices();
        DocModel document;
        DOC_BindDocument(&document);
        FileSpec spec;
        spec.SetPath(path);
        EXPECT_EQ(DOC_ImportNative(spec, FILETYPE_NATIVE, DOC_READ_OPEN), 1);
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
            EntData* entity = e->GetEntity();
            if (entity == nullptr || entity->Flags().DeleteState() != ENT_LIVE ||
                entity->Type() != ENT_LINE || entity->Flags().hiddenState != 0)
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
        return read;
    }
    std::vector<Line> Originals() {
        JournalBuilder j(HARNESS_DRAWING_WINDOW);
        j.Click(100, 100).Click(300, 200).Click(100, 300).Click(300, 400).Escape().Wait(50);
        j.MenuCommand(kFileMenu, kSaveAsItem).MenuCommand(kFileMenu, kExitItem);
        const HarnessResult r = Play("lines.jrn", j);
        EXPECT_TRUE(r.Ok()) << r.Describe();
        return r.snapshots.empty() ? std::vector<Line>{} : LinesOf(r.Last());
    }

    HarnessRunner runner_;
};

TEST_F(DuplicateJournal, TheLinearDialogsFirstUseValuesMakeFourteenCopiesOfEachLine) {
    const std::vector<Line> lines = Originals();
    ASSERT_EQ(lines.size(), 2u);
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
    const std::vector<Line> lines = Originals();
    ASSERT_EQ(lines.size(), 2u);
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
    const std::vector<Line> lines = Originals();
    ASSERT_EQ(lines.size(), 2u);
    JournalBuilder journal = Prepared();
    journal.Window(HARNESS_XFORM_PALETTE_WINDOW).Click(kCylindricalButtonX, kPaletteButtonY).Wait(500);
    journal.Window(kFirstDialog);
    TypeInto(&journal, kCylinCopiesX, kCylinCopiesY, "6");
    TypeInto(&journal, kCylinRingsX, kCylinRingsY, "2");
    journal.Click(kCylinOkX, kCylinOkY);
    journal.Wait(500).Window(HARNESS_DRAWING_WINDOW).Move(400, 400).Wait(200);
    journal.MenuCommand(kFileMenu, kSaveAsItem).MenuCommand(kFileMenu, kExitItem);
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
    const std::vector<Line> lines = Originals();
    ASSERT_EQ(lines.size(), 2u);
    JournalBuilder journal = Prepared();
    journal.Window(HARNESS_XFORM_PALETTE_WINDOW).Click(kSphericalButtonX, kPaletteButtonY).Wait(500);
    journal.Window(kFirstDialog);
    TypeInto(&journal, kSpherVerCountX, kSpherVerCountY, "3");
    TypeInto(&journal, kSpherVerAngleX, kSpherVerAngleY, "60");
    TypeInto(&journal, kSpherHorCountX, kSpherHorCountY, "4");
    TypeInto(&journal, kSpherHorAngleX, kSpherHorAngleY, "360");
    journal.Click(kSpherOkX, kSpherOkY);
    journal.Wait(500).Window(HARNESS_DRAWING_WINDOW).Move(400, 400).Wait(200);
    journal.MenuCommand(kFileMenu, kSaveAsItem).MenuCommand(kFileMenu, kExitItem);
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
    const std::vector<Line> lines = Originals();
    ASSERT_EQ(lines.size(), 2u);
    JournalBuilder j(HARNESS_DRAWING_WINDOW);
    j.Click(100, 100).Click(300, 200).Click(100, 300).Click(300, 400).Escape().Wait(50);
    j.Window(HARNESS_TOOLS_WINDOW)
        .Press(kXFormButtonX, kXFormButtonY)
        .Wait(30)
        .Window(HARNESS_DRAWING_WINDOW)
        .Move(500, 200, 1)
        .Wait(30)
        .Move(600, 220, 1)
        .Wait(30)
        .Move(620, 240, 1)
        .Wait(30)
        .Release(620, 240)
        .Wait(50)
        .Move(620, 241)
        .Move(620, 242)
        .Wait(100)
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
