// IGES files as a user reaches them: a block opened from the command line is
// exported through File > Export with "*.IGS, *.IGES" chosen in the picker,
// and OpenCASCADE's own reader finds its faces in the file. Its window closed,
// a new drawing imports a model of levels written by OpenCASCADE through
// File > Import, the model shows, and one Edit > Undo takes all of it away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"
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
    ASSERT_TRUE(ImportIntoNewDrawing(model, "iges", &empty, &imported)) << "File > Import showed no picker";
    const int empties = DrawingInkPixels(empty);
    EXPECT_GT(DrawingInkPixels(imported), empties + 200) << "the imported model does not show";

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
