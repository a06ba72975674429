// A document an earlier build of the program saved opens as a user opens it:
// a plain extrusion of a circle, saved by the program before the sections
// after the window settings were tagged (Ctrl+O opens binary documents; the
// text one of the same build is read in the document tests), opened with
// Ctrl+O into the empty drawing, then saved with File > Save As. The document saved and
// read back holds the circle and its extrusion with the volume it had (a
// cylinder of radius 1 and height 3), so the open read the whole document.
#include <gtest/gtest.h>

#include <filesystem>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/saved_document.h"

namespace torvex::desktop {
namespace {

class EarlierDocuments : public DesktopTest {};

TEST_F(EarlierDocuments, AnExtrusionSavedByAnEarlierBuildOpensWhole) {
    const std::string name = "extrusion_8_41_untagged_sections.tx";
    const std::filesystem::path fixture =
        std::filesystem::path(TORVEX_SOURCE_DATA_DIR) / ".." / "tests/fixtures/documents" / name;
    const std::string path = Scratch() + "/" + name;
    ASSERT_TRUE(std::filesystem::copy_file(fixture, path)) << fixture;
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const std::set<xcb_window_t> ids = WindowIds();
    ASSERT_TRUE(OpenByCtrlO(path, ids)) << "Ctrl+O showed no box";
    desktop_->Settle(2000);
    // A refused document shows a box saying it could not be read.
    for (const WindowInfo& w : desktop_->Windows())
        if (IsDialog(w) && ids.count(w.id) == 0)
            ADD_FAILURE() << "a box came after the open: " << w.name;
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck;
    desktop_->Key("ctrl+f");
    desktop_->Settle(1500);
    KeepPicture(Still(), "earlier-" + name + ".png");
    const std::string saved = Scratch() + "/resaved.tx";
    ASSERT_TRUE(SaveAs(saved)) << "File > Save As saved nothing";
    std::vector<SavedEntity> entities;
    std::string why;
    ASSERT_TRUE(ReadSavedDocument(saved, Scratch() + "/reader", &entities, &why)) << why;
    size_t circles = 0;
    for (const SavedEntity& e : entities)
        circles += e.type == kSavedCircle;
    EXPECT_EQ(circles, 1u) << Describe(entities);
    const std::vector<SavedEntity> extrusions = SolidsOf(entities, 4);
    ASSERT_EQ(extrusions.size(), 1u) << Describe(entities);
    EXPECT_NEAR(extrusions[0].volume, 3 * std::numbers::pi, 1e-6) << Describe(entities);
    EXPECT_TRUE(program_->Running());
}

}  // namespace
}  // namespace torvex::desktop
