// The line light along a curve as a user meets it, in the real program
// through the real event getter: a line drawn, the "Lights" palette shown by
// its row of the Window menu, its "line along a curve" button clicked, the
// line clicked, and the document saved and read back with the native reader:
// a line light follows the line it was made on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/display/light/light.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/main/program_services.h"
#include "modeling/shell/app_menu.h"
#include "modeling/tools/light/lighttools.h"
#include "tests/support/harness/harness_protocol.h"
#include "tests/support/harness/harness_runner.h"
#include "tests/support/harness/harness_tools.h"
#include "tests/support/harness/journal_builder.h"

namespace torvex::test {
namespace {

// The Window menu's row that shows the Lights palette, File > Save As (which
// the save dialog answers) and File > Exit.
constexpr int kLightsRow = LIGHT_PALETTE_SLOT;
constexpr int kFileMenu = 129;
constexpr int kSaveAsItem = 6;
constexpr int kExitItem = 22;

// The centre of a button of the Lights palette's one column of 30 x 24.
constexpr int kButtonX = 15;
constexpr int ButtonY(int item) {
    return item * 24 + 12;
}

// What the saved document holds: its lines and line lights, and for each
// light whether its source is a line of the document and whether its points
// are that line's.
struct SavedLights {
    bool read = false;
    int lines = 0;
    int lineLights = 0;
    int onTheirLine = 0;
};

SavedLights ReadBack(const std::string& path) {
    program_InstallServices();
    DocModel document;
    DOC_BindDocument(&document);
    FileSpec spec;
    spec.SetPath(path);
    SavedLights saved;
    if (DOC_ImportNative(spec, FILETYPE_NATIVE, DOC_READ_OPEN) == 1) {
        saved.read = true;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
            EntData* entity = e->GetEntity();
            if (entity == nullptr || entity->Flags().deleteState != ENT_LIVE)
                continue;
            if (entity->Type() == ENT_LINE)
                ++saved.lines;
            if (entity->Type() != ENT_LIGHT || entity->IsSubType(LIGHT_LINE) == 0)
                continue;
            ++saved.lineLights;
            EntData* source = nullptr;
            if (!link_FindParent(entity->LinkHead(), LINK_LIGHT_CURVE, 1, &source) || source == nullptr ||
                source->Type() != ENT_LINE || entity->NumDefPts() != source->NumDefPts())
                continue;
            const Pt3D* a = entity->AccessPts(ENT_PTS_START);
            const Pt3D* b = source->AccessPts(ENT_PTS_START);
            // The light keeps the line's display points, which are single
            // precision.
            bool same = a != nullptr && b != nullptr;
            for (int32_t i = 0; same && i < entity->NumDefPts(); ++i)
                same = Pt3D_Distance(a[i], b[i]) < 1e-5;
            if (same)
                ++saved.onTheirLine;
        }
    }
    DOC_BindDocument(nullptr);
    program_RemoveServices();
    return saved;
}

class LightJournal : public ::testing::Test {
  protected:
    HarnessResult Play(const std::string& name, const JournalBuilder& journal) {
        HarnessRun run;
        run.play = runner_.Document(name);
        EXPECT_TRUE(journal.WriteTo(run.play));
        run.startTool = HARNESS_TOOL_TWO_POINTS;
        run.shortcuts = "[Shortcuts]\r\nTo Grid=g\r\n";
        return runner_.Run(run);
    }

    HarnessRunner runner_;
};

// A click on the line picks it: one line light, on that line, in one undo
// command after the line's; a click beside it picks nothing and makes none.
TEST_F(LightJournal, TheLineAlongACurveToolMakesALightOnTheLineClicked) {
    struct Case {
        const char* what;
        int clickX, clickY;
        int lights;
    };
    const Case cases[] = {
        {"a click on the line", 200, 150, 1},
        {"a click away from it", 200, 60, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The grid snap off by the user's shortcut, so the line lies where
        // it is clicked; then the two-point tool again.
        JournalBuilder journal(HARNESS_DRAWING_WINDOW);
        journal.Key('g')
            .MenuCommand(HARNESS_MENU, HARNESS_MENU_TWO_POINTS)
            .Click(100, 100)
            .Click(300, 200)
            .Escape()
            .Wait(100)
            .MenuCommand(MENU_WINDOW, kLightsRow)
            .Wait(100)
            .Window(HARNESS_LIGHTS_PALETTE_WINDOW)
            .Click(kButtonX, ButtonY(LIGHT_ITEM_LINE_CURVE))
            .Wait(100)
            .Window(HARNESS_DRAWING_WINDOW)
            .Click(c.clickX, c.clickY)
            .Wait(100)
            .MenuCommand(kFileMenu, kSaveAsItem)
            .MenuCommand(kFileMenu, kExitItem);
        const HarnessResult r = Play(c.lights != 0 ? "online.jrn" : "beside.jrn", journal);
        ASSERT_TRUE(r.Ok()) << r.Describe();
        ASSERT_FALSE(r.savedPath.empty()) << r.Describe();
        std::vector<std::string> undo{HARNESS_TOOL_UNDO_NAME};
        if (c.lights != 0)
            undo.push_back("Line Light on Curve");
        EXPECT_EQ(r.Last().undo, undo) << r.Describe();
        const SavedLights saved = ReadBack(r.savedPath);
        ASSERT_TRUE(saved.read) << r.Describe();
        EXPECT_EQ(saved.lines, 1);
        EXPECT_EQ(saved.lineLights, c.lights) << r.Describe();
        EXPECT_EQ(saved.onTheirLine, c.lights) << "the light does not follow the line it was made on";
    }
}

}  // namespace
}  // namespace torvex::test
