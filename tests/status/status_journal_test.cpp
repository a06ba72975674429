// The data-entry bar in the running program, driven by a journal through the
// real event getter (the harness's child process): the entry-bar test tool
// shows a picture button and a length field; the journal clicks the picture,
// whose ends-the-tool flag ends the tool's wait with 2, clicks the field and
// types 42 with Return, places a line by two clicks and saves. The document
// read back holds one line, 42 long, from the first click towards the second.
#include <gtest/gtest.h>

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

// The menu command of File > Save As.
constexpr int kFileMenu = 129;
constexpr int kSaveAs = 6;

// The points of every entity of a native document, read by the program's reader.
std::vector<std::vector<Pt3D>> ReadEntities(const std::string& path) {
    DocModel document;
    DOC_BindDocument(&document);
    FileSpec spec;
    spec.SetPath(path);
    std::vector<std::vector<Pt3D>> entities;
    if (DOC_ImportNative(spec, FILETYPE_NATIVE, DOC_READ_OPEN) == 1) {
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
            EntData* entity = e->GetEntity();
            if (entity == nullptr || entity->Type() != ENT_LINE)
                continue;
            std::vector<Pt3D> points;
            for (int32_t i = 0; i < entity->NumDefPts(); ++i) {
                Pt3D p;
                entity->GetPts(&p, i);
                points.push_back(p);
            }
            entities.push_back(points);
        }
    }
    DOC_BindDocument(nullptr);
    return entities;
}

TEST(EntryBarJournal, APictureEndsTheWaitAndATypedLengthMakesTheLine) {
    HarnessRunner runner;
    // As recording writes it: the pointer moves between the presses, and the
    // waits for a released button read those moves.
    JournalBuilder journal(HARNESS_STATUS_WINDOW);
    journal
        .Click(22, 20)  // the picture button (x 5 to 40)
        .Move(40, 22)
        .Move(60, 21)
        .Click(70, 20)  // the length field (x 40 to 98)
        .Window(HARNESS_DRAWING_WINDOW)
        .Key('4')
        .Key('2')
        .Enter()
        .Click(100, 100)
        .Click(300, 220)
        .Move(310, 230)
        .MenuCommand(kFileMenu, kSaveAs);
    const std::string path = runner.Document("entrybar.jrn");
    ASSERT_TRUE(journal.WriteTo(path));
    HarnessRun run;
    run.play = path;
    run.startTool = HARNESS_TOOL_ENTRY_BAR;
    run.saveName = "entrybar.tx";
    const HarnessResult r = runner.Run(run);
    ASSERT_TRUE(r.Ok()) << r.Describe();
    ASSERT_EQ(r.savedPath, runner.Document("entrybar.tx")) << r.Describe();

    program_InstallServices();
    const auto lines = ReadEntities(r.savedPath);
    program_RemoveServices();
    ASSERT_EQ(lines.size(), 1u) << r.Describe();
    ASSERT_EQ(lines[0].size(), 2u);
    const Pt3D a = lines[0][0], b = lines[0][1];
    EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y, b.z - a.z), 42.0, 1e-9);
    // Towards the second click: right and down on the screen.
    EXPECT_GT(b.x, a.x);
    EXPECT_LT(b.y, a.y);
}

}  // namespace
}  // namespace torvex::test
