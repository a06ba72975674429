// STL files as a user reaches them: a red block opened from the command line
// is exported through File > Export with "*.STL" chosen in the picker and the
// path typed; the file holds the block's twelve facets. Its window closed, a
// new drawing imports the file through File > Import and shows the mesh, and
// Edit > Undo takes the merge back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

constexpr size_t kEditMenu = 1, kUndoRow = 0;
// "*.STL" in the export picker's list of types, after the native type and the
// six plain types that write.
constexpr int kStlTypeDowns = 7;

class DesktopStl : public DesktopTest {};

TEST_F(DesktopStl, ABlockExportedAsStlImportsIntoANewDrawingAndUndoTakesItBack) {
    const std::string block = Scratch() + "/block.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "block", block))
        << "the suite's writer made no document";
    ASSERT_NO_FATAL_FAILURE(StartProgram({block}));
    desktop_->Key("ctrl+f");
    desktop_->Settle(2000);
    KeepPicture(Still(), "stl-block.png");

    const std::string stl = Scratch() + "/block.stl";
    ASSERT_TRUE(ExportThroughPicker(
        [&](const WindowInfo& picker) {
            ChooseTypeAndName(picker, kStlTypeDowns, stl, "stl-picker.png");
            EXPECT_TRUE(AnswerMeshParameters()) << "no faceting question";
        },
        stl))
        << "no STL file written";
    desktop_->Settle(2000);
    std::ifstream in(stl, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text.rfind("solid", 0), 0u) << text.substr(0, 80);
    size_t facets = 0;
    for (size_t at = text.find("facet normal"); at != std::string::npos;
         at = text.find("facet normal", at + 1))
        ++facets;
    EXPECT_EQ(facets, 12u) << "a block has twelve triangles";
    EXPECT_NE(text.find("endsolid"), std::string::npos);

    QImage empty, imported;
    ASSERT_TRUE(ImportIntoNewDrawing(stl, "stl", &empty, &imported)) << "File > Import showed no picker";
    const int empties = DrawingInkPixels(empty);
    EXPECT_GT(DrawingInkPixels(imported), empties + 500) << "the imported mesh does not show";

    const WindowInfo edit = OpenMenu(kEditMenu);
    const std::vector<MenuRow> rows = RowsOf(edit);
    ASSERT_GT(rows.size(), kUndoRow);
    EXPECT_TRUE(rows[kUndoRow].enabled) << "Edit > Undo is greyed after the import";
    desktop_->Click(rows[kUndoRow].rect.x + 40, rows[kUndoRow].rect.CentreY());
    desktop_->Settle(2000);
    const QImage undone = Still();
    KeepPicture(undone, "stl-undone.png");
    EXPECT_LT(DrawingInkPixels(undone), empties + 50) << "Edit > Undo left the mesh";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
