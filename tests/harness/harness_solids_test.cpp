// Solids in the running program, driven by a journal: a real block made, then
// moved by (10, 0, 0), turned a quarter about the Z axis and mirrored in the
// plane x = 0 through the solid's own transform, each in one undo command.
// The move and the turn move the body and its display without a rebuild, the
// mirror rebuilds; the saved document, read back with the native reader,
// holds the block where the three transforms left it.
#include <gtest/gtest.h>

#include <sstream>

#include "modeling/acis/acisgei_measure.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/main/program_services.h"
#include "tests/harness/harness_protocol.h"
#include "tests/harness/harness_runner.h"
#include "tests/harness/harness_solids.h"
#include "tests/harness/journal_builder.h"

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

    AppSettingsScope app;
    ASSERT_TRUE(app.Ok());
    program_InstallServices();
    DocModel document;
    DOC_BindDocument(&document);
    FileSpec spec;
    spec.SetPath(r.savedPath);
    ASSERT_EQ(DOC_ImportNative(spec, FILETYPE_NATIVE, DOC_READ_OPEN), 1);
    int blocks = 0;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        SolidClass* solid = solid_Of(e->GetEntity());
        if (solid == nullptr || solid->Flags().deleteState != ENT_LIVE)
            continue;
        ++blocks;
        EXPECT_EQ(solid->IsSubType(), 120);
        if (!solid->Body())
            EXPECT_EQ(solid->Update(), 1);
        EXPECT_TRUE(solid->Body()) << r.Describe();
        Pt3D min(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT),
            max(-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT);
        GEI_GetBodyExtents(solid, 0, &min, &max);
        const double read[6] = {min.x, min.y, min.z, max.x, max.y, max.z};
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(read[i], expected[i], 1e-6) << i;
    }
    DOC_BindDocument(nullptr);
    program_RemoveServices();
    EXPECT_EQ(blocks, 1);
}

}  // namespace
}  // namespace torvex::test
