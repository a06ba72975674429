// Solids in the running program, driven by a journal: a real block made, then
// moved by (10, 0, 0), turned a quarter about the Z axis and mirrored in the
// plane x = 0 through the solid's own transform, each in one undo command.
// The move and the turn move the body and its display without a rebuild, the
// mirror rebuilds; the saved document, read back with the native reader,
// holds the block where the three transforms left it.
//
// Solids that hang on others: a plate's hole feature and a circle's extrusion.
// Scaling the plate and moving the circle rebuild nothing by themselves; Edit >
// Regenerate then rebuilds the hole feature through the bigger plate and the
// cylinder on the moved circle, and undoing the move rebuilds the cylinder where
// the circle is back.
#include <gtest/gtest.h>

#include <array>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "modeling/cad_entities/solids/solid.h"
#include "tests/support/harness/harness_protocol.h"
#include "tests/support/harness/harness_runner.h"
#include "tests/support/harness/harness_solids.h"
#include "tests/support/harness/journal_builder.h"
#include "tests/support/harness/journal_results.h"
#include "tests/support/harness/saved_document.h"

namespace torvex::test {
namespace {

// The values of the report lines with the keyword, in order.
std::vector<std::string> Reported(const HarnessResult& r, const std::string& keyword) {
    std::vector<std::string> out;
    for (const std::string& line : r.report)
        if (line.rfind(keyword + " ", 0) == 0)
            out.push_back(line.substr(keyword.size() + 1));
    return out;
}

TEST(HarnessSolids, AJournalMovesTurnsAndMirrorsARealBlockThatTheSavedDocumentKeeps) {
    HarnessRunner runner;
    JournalBuilder journal(HARNESS_DRAWING_WINDOW);
    journal.MenuCommand(HARNESS_MENU, HARNESS_MENU_SOLID_BLOCK)
        .MenuCommand(HARNESS_MENU, HARNESS_MENU_SOLID_MOVE)
        .MenuCommand(HARNESS_MENU, HARNESS_MENU_SOLID_TURN)
        .MenuCommand(HARNESS_MENU, HARNESS_MENU_SOLID_MIRROR)
        .MenuCommand(129, 6)
        .MenuCommand(129, 22);
    const std::string path = runner.Document("solids.jrn");
    ASSERT_TRUE(journal.WriteTo(path));
    HarnessRun run;
    run.play = path;
    const HarnessResult r = runner.Run(run);
    ASSERT_TRUE(r.Ok()) << r.Describe();
    ASSERT_FALSE(r.savedPath.empty()) << r.Describe();
    // Moving and turning move the body and its display; the mirror rebuilds.
    const std::vector<std::string> builds = Reported(r, HARNESS_REPORT_SOLID_BUILDS);
    ASSERT_EQ(builds.size(), 3u) << r.Describe();
    EXPECT_EQ(builds[0], "0");
    EXPECT_EQ(builds[1], "0");
    EXPECT_NE(builds[2], "0");
    EXPECT_EQ(r.Last().undo,
              (std::vector<std::string>{HARNESS_SOLID_UNDO_NAME, "Test Move", "Test Turn", "Test Mirror"}))
        << r.Describe();

    // The block of 4 x 2 x 1 from the origin: moved to x 10..14, turned
    // clockwise about Z to y -14..-10, mirrored to x -2..0.
    const double expected[6] = {-2, -14, 0, 0, -10, 1};
    const std::vector<std::string> solids = Reported(r, HARNESS_REPORT_SOLID);
    ASSERT_FALSE(solids.empty()) << r.Describe();
    std::istringstream last(solids.back());
    int subType = 0;
    double box[6];
    last >> subType >> box[0] >> box[1] >> box[2] >> box[3] >> box[4] >> box[5];
    EXPECT_EQ(subType, 120);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(box[i], expected[i], 1e-6) << i << ": " << solids.back();

    int blocks = 0;
    ASSERT_TRUE(ForEachEntityReadBack(r.savedPath, [&](EntData* entity) {
        SolidClass* solid = solid_Of(entity);
        if (solid == nullptr)
            return;
        ++blocks;
        EXPECT_EQ(solid->IsSubType(), 120);
        if (!solid->Body()) {
            EXPECT_EQ(solid->Update(), 1);
        }
        EXPECT_TRUE(solid->Body()) << r.Describe();
        const std::array<double, 6> read = BodyBox(solid);
        for (size_t i = 0; i < read.size(); ++i)
            EXPECT_NEAR(read[i], expected[i], 1e-6) << i;
    }));
    EXPECT_EQ(blocks, 1);
}

const ReportedSolid* OfSubType(const std::vector<ReportedSolid>& solids, int subType) {
    for (const ReportedSolid& s : solids)
        if (s.subType == subType)
            return &s;
    return nullptr;
}

constexpr int kHole = 212, kExtrusion = 4;
constexpr double kPi = std::numbers::pi;

void ExpectSolid(const std::vector<ReportedSolid>& solids, int subType, const std::array<double, 6>& box,
                 double volume, const std::string& when) {
    SCOPED_TRACE(when + ", subtype " + std::to_string(subType));
    const ReportedSolid* s = OfSubType(solids, subType);
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(s->box[i], box[static_cast<size_t>(i)], 1e-6) << i;
    EXPECT_NEAR(s->volume, volume, 1e-6 * volume);
}

HarnessResult PlayDependents(HarnessRunner& runner, const std::string& name, const std::vector<int>& rows) {
    JournalBuilder journal(HARNESS_DRAWING_WINDOW);
    journal.MenuCommand(HARNESS_MENU, HARNESS_MENU_SOLID_DEPENDENTS);
    for (int row : rows) {
        if (row > 0)
            journal.MenuCommand(HARNESS_MENU, row);
        else
            journal.MenuCommand(-row / 100, -row % 100);
    }
    const std::string path = runner.Document(name);
    EXPECT_TRUE(journal.WriteTo(path));
    HarnessRun run;
    run.play = path;
    return runner.Run(run);
}

// Rows of the Edit and File menus, told from the harness's rows by their sign.
constexpr int kEditUndo = -(130 * 100 + 1);
constexpr int kEditRegenerate = -(130 * 100 + 21);
constexpr int kFileSave = -(129 * 100 + 6);

TEST(HarnessSolids, EditingAPlateOrAProfileCircleRebuildsTheSolidsOnThem) {
    // The plate 10 x 10 x 2 with three holes 1 across; the cylinder of radius 1 and height 3.
    const double plate = 200 - 3 * kPi * 0.25 * 2, cylinder = 3 * kPi;
    // Scaled twice: 20 x 20 x 4 with the holes through 4.
    const double bigPlate = 1600 - 3 * kPi * 0.25 * 4;
    HarnessRunner runner;
    {
        const HarnessResult r = PlayDependents(
            runner, "regenerate.jrn",
            {HARNESS_MENU_SOLID_SCALE_BASE, HARNESS_MENU_SOLID_MOVE_PROFILE, kFileSave, kEditRegenerate});
        ASSERT_TRUE(r.Ok()) << r.Describe();
        const std::vector<std::string> builds = Reported(r, HARNESS_REPORT_SOLID_BUILDS);
        ASSERT_EQ(builds.size(), 2u) << r.Describe();
        EXPECT_EQ(builds[0], "0") << r.Describe();
        EXPECT_EQ(builds[1], "0") << r.Describe();
        const std::vector<std::vector<ReportedSolid>> reports = SolidsBySnapshot(r);
        ASSERT_EQ(reports.size(), 2u) << r.Describe();
        // Saved after the edits: the dependents are marked and not yet rebuilt.
        ExpectSolid(reports[0], kHole, {-5, -5, -2, 5, 5, 0}, plate, "after the edits");
        ExpectSolid(reports[0], kExtrusion, {-1, -1, 0, 1, 1, 3}, cylinder, "after the edits");
        // Regenerated.
        ExpectSolid(reports[1], kHole, {-10, -10, -4, 10, 10, 0}, bigPlate, "regenerated");
        ExpectSolid(reports[1], kExtrusion, {9, -1, 0, 11, 1, 3}, cylinder, "regenerated");
        EXPECT_EQ(r.Last().undo,
                  (std::vector<std::string>{HARNESS_DEPENDENTS_UNDO_NAME, HARNESS_SCALE_BASE_UNDO_NAME,
                                            HARNESS_MOVE_PROFILE_UNDO_NAME}))
            << r.Describe();
    }
    {
        // An undo rebuilds what its changes marked: the plate's scale waits, the move
        // is undone, and both dependents come out of the undo rebuilt.
        const HarnessResult r = PlayDependents(
            runner, "undo.jrn", {HARNESS_MENU_SOLID_SCALE_BASE, HARNESS_MENU_SOLID_MOVE_PROFILE, kEditUndo});
        ASSERT_TRUE(r.Ok()) << r.Describe();
        const std::vector<std::vector<ReportedSolid>> reports = SolidsBySnapshot(r);
        ASSERT_EQ(reports.size(), 1u) << r.Describe();
        ExpectSolid(reports[0], kHole, {-10, -10, -4, 10, 10, 0}, bigPlate, "after the undo");
        ExpectSolid(reports[0], kExtrusion, {-1, -1, 0, 1, 1, 3}, cylinder, "after the undo");
    }
}

}  // namespace
}  // namespace torvex::test
