// IGES files as a user reaches them: a block opened from the command line is
// exported through File > Export with "*.IGS, *.IGES" chosen in the picker,
// and OpenCASCADE's own reader finds its faces in the file. Its window closed,
// a new drawing imports a model of levels written by OpenCASCADE through
// File > Import, the results box comes, the model shows, File > Save As keeps
// it on the layers of its levels, and one Edit > Undo takes all of it away.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/saved_document.h"
#include "tests/platform/kernel/io/outside_readers.h"

namespace torvex::desktop {
namespace {

constexpr size_t kEditMenu = 1, kUndoRow = 0;
// "*.IGS, *.IGES" in the export picker's types: after the native type, six
// plain types that write.
constexpr int kIgesTypeDowns = 7;

class DesktopIgesExchange : public DesktopTest {};

TEST_F(DesktopIgesExchange, ABlockLeavesAsIgesAndAModelOfLevelsComesInAsOneUndoStep) {
    const std::string block = Scratch() + "/block.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "block", block))
        << "the suite's writer made no document";
    ASSERT_NO_FATAL_FAILURE(StartProgram({block}));
    desktop_->Key("ctrl+f");
    desktop_->Settle(2000);

    const std::string iges = Scratch() + "/block.igs";
    ASSERT_TRUE(ExportThroughPicker(kIgesTypeDowns, iges, "iges-export-picker.png"))
        << "no IGES file written";
    desktop_->Settle(2000);
    const outside::IgesContent written = outside::ReadIges(iges);
    ASSERT_TRUE(written.read);
    EXPECT_GE(written.roots, 1);
    // The block's faces, as trimmed surfaces or faces of a solid.
    EXPECT_GE(written.Count(144) + written.Count(510), 6);

    const std::string model = Scratch() + "/levels.igs";
    ASSERT_TRUE(outside::WriteIgesLevelFixture(model, false));
    QImage empty, imported;
    std::vector<std::string> boxes;
    ASSERT_TRUE(ImportIntoNewDrawing(model, "iges", &empty, &imported, &boxes))
        << "File > Import showed no picker";
    // The results box (its counts are in its picture), and nothing else.
    EXPECT_EQ(boxes, std::vector<std::string>{"IGES Import Results"});
    const int empties = DrawingInkPixels(empty);
    EXPECT_GT(DrawingInkPixels(imported), empties + 200) << "the imported model does not show";

    const std::string saved = Scratch() + "/levels.tx";
    ASSERT_TRUE(SaveAs(saved)) << "File > Save As saved nothing";
    std::vector<SavedEntity> entities;
    std::string error;
    ASSERT_TRUE(ReadSavedDocument(saved, Scratch() + "/reader", &entities, &error)) << error;
    std::set<std::string> layers;
    for (const SavedEntity& e : entities)
        if (e.type == kSavedSolid)
            layers.insert(e.layer);
    EXPECT_EQ(layers, (std::set<std::string>{"IGES_7", "IGES_12"})) << Describe(entities);

    const WindowInfo edit = OpenMenu(kEditMenu);
    const std::vector<MenuRow> rows = RowsOf(edit);
    ASSERT_GT(rows.size(), kUndoRow);
    EXPECT_TRUE(rows[kUndoRow].enabled) << "Edit > Undo is greyed after the import";
    desktop_->Click(rows[kUndoRow].rect.x + 40, rows[kUndoRow].rect.CentreY());
    desktop_->Settle(2000);
    const QImage undone = Still();
    KeepPicture(undone, "iges-undone.png");
    EXPECT_LT(DrawingInkPixels(undone), empties + 50) << "one Edit > Undo left part of the import";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
