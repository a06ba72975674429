// The pick object chooser in the running program, played by journal through
// the real getter: two lines drawn across each other, the select tool's click
// on their crossing lists both beside the pointer, the pointer rests on the
// second row and clicks it; that line alone is picked (its records moved to
// the harness's selection layer), and the saved document, read back, keeps
// both lines with ids of their own.
#include <gtest/gtest.h>

#include <vector>

#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/main/program_services.h"
#include "tests/support/harness/harness_protocol.h"
#include "tests/support/harness/harness_runner.h"
#include "tests/support/harness/harness_tools.h"
#include "tests/support/harness/journal_builder.h"

namespace torvex::test {
namespace {

constexpr int kFileMenu = 129;
constexpr int kSaveAsItem = 6;
constexpr int kExitItem = 22;
// The chooser is the first dialog the session makes.
constexpr int kChooserWindow = -1;
// A point of the chooser's second row in its client area: the list fills the
// top of the dialog, its rows between 13 and 26 pixels high.
constexpr int kRowX = 40;
constexpr int kSecondRowY = 26;

struct ReadLine {
    int32_t id = 0;
    bool picked = false;  // on the selection layer
};

std::vector<ReadLine> ReadBack(const std::string& path) {
    std::vector<ReadLine> out;
    program_InstallServices();
    DocModel document;
    DOC_BindDocument(&document);
    FileSpec spec;
    spec.SetPath(path);
    EXPECT_EQ(DOC_ImportNative(spec, FILETYPE_NATIVE, DOC_READ_OPEN), 1);
    const int16_t layer = CurrentLayerTable != nullptr
                              ? CurrentLayerTable->FindByName(HARNESS_SELECTION_LAYER_NAME, 1, -1)
                              : -1;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        const EntData* entity = e->GetEntity();
        if (entity != nullptr && entity->Type() == ENT_LINE && entity->Flags().DeleteState() == ENT_LIVE)
            out.push_back({entity->GetId(), layer >= 0 && entity->GetLayer() == layer});
    }
    DOC_BindDocument(nullptr);
    program_RemoveServices();
    return out;
}

TEST(PickObjectJournal, TheSecondRowOfAnAmbiguousClickPicksTheSecondLine) {
    HarnessRunner runner;
    JournalBuilder j(HARNESS_DRAWING_WINDOW);
    // Grid snapping off, then two lines crossing at (200, 200).
    j.Key('g').MenuCommand(HARNESS_MENU, HARNESS_MENU_TWO_POINTS);
    j.Click(100, 100).Click(300, 300).Wait(600).Click(100, 300).Click(300, 100);
    j.Escape().Wait(100);
    // The select tool's click on the crossing; the chooser opens.
    j.Move(200, 200).Wait(50).Click(200, 200).Wait(300);
    j.Window(kChooserWindow).Move(kRowX, 8).Wait(100).Move(kRowX, kSecondRowY).Wait(200);
    j.Click(kRowX, kSecondRowY).Wait(300);
    j.Window(HARNESS_DRAWING_WINDOW).MenuCommand(HARNESS_MENU, HARNESS_MENU_SELECTION_LAYER);
    j.MenuCommand(kFileMenu, kSaveAsItem).MenuCommand(kFileMenu, kExitItem);
    HarnessRun run;
    run.play = runner.Document("chooser.jrn");
    ASSERT_TRUE(j.WriteTo(run.play));
    run.startTool = HARNESS_TOOL_TWO_POINTS;
    run.shortcuts = "[Shortcuts]\r\nTo Grid=g\r\n";
    run.limitMs = 40000;
    const HarnessResult r = runner.Run(run);
    ASSERT_TRUE(r.Ok()) << r.Describe();
    ASSERT_FALSE(r.savedPath.empty()) << r.Describe();
    ASSERT_EQ(r.Last().lines.size(), 2u) << r.Describe();

    const std::vector<ReadLine> lines = ReadBack(r.savedPath);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FALSE(lines[0].picked) << "the first line was picked too";
    EXPECT_TRUE(lines[1].picked) << "the second row did not pick the second line";
    EXPECT_NE(lines[0].id, 0);
    EXPECT_NE(lines[1].id, 0);
    EXPECT_NE(lines[0].id, lines[1].id);
}

}  // namespace
}  // namespace torvex::test
