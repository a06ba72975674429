// STEP files as a user reaches them: a block opened from the command line is
// exported through File > Export with "*.STP, *.STEP" chosen in the picker,
// and OpenCASCADE's own reader finds its solid in the file. Its window closed,
// a new drawing imports a coloured model written by OpenCASCADE through
// File > Import, the model shows, File > Save As keeps its two solids with
// their volumes in inches, and one Edit > Undo takes all of it away. A
// CATIA v4 file imported the same way shows in a box why it cannot be read,
// and the drawing stays empty.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/saved_document.h"
#include "tests/platform/kernel/io/outside_readers.h"

namespace torvex::desktop {
namespace {

constexpr size_t kEditMenu = 1, kUndoRow = 0, kImportRow = 6;
// "*.STP, *.STEP" in the export picker's types: after the native type, six
// plain types that write and "*.IGS, *.IGES".
constexpr int kStepTypeDowns = 8;

class DesktopStepExchange : public DesktopTest {};

TEST_F(DesktopStepExchange, ABlockLeavesAsStepAndAColouredModelComesInAsOneUndoStep) {
    const std::string block = Scratch() + "/block.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "block", block))
        << "the suite's writer made no document";
    ASSERT_NO_FATAL_FAILURE(StartProgram({block}));
    desktop_->Key("ctrl+f");
    desktop_->Settle(2000);

    const std::string step = Scratch() + "/block.stp";
    ASSERT_TRUE(ExportThroughPicker(kStepTypeDowns, step, "step-export-picker.png"))
        << "no STEP file written";
    desktop_->Settle(2000);
    const outside::StepContent written = outside::ReadStep(step, "INCH");
    ASSERT_TRUE(written.read);
    ASSERT_EQ(written.volumes.size(), 1u) << "the block's solid is in the file";
    EXPECT_GT(written.volumes[0], 0.0);
    EXPECT_TRUE(written.allValid);

    const std::string model = Scratch() + "/supplier.stp";
    ASSERT_TRUE(outside::WriteStepFixture(model, outside::StepFixture::colouredModel, "MM"));
    QImage empty, imported;
    ASSERT_TRUE(ImportIntoNewDrawing(model, "step", &empty, &imported)) << "File > Import showed no picker";
    const int empties = DrawingInkPixels(empty);
    EXPECT_GT(DrawingInkPixels(imported), empties + 200) << "the imported model does not show";

    // Saved, the document holds the red and the blue solid in inches (the file was in millimetres).
    const std::string saved = Scratch() + "/supplier.tx";
    ASSERT_TRUE(SaveAs(saved)) << "File > Save As saved nothing";
    std::vector<SavedEntity> entities;
    std::string error;
    ASSERT_TRUE(ReadSavedDocument(saved, Scratch() + "/reader", &entities, &error)) << error;
    const std::vector<SavedEntity> solids = SolidsOf(entities, 16);
    ASSERT_EQ(solids.size(), 2u) << Describe(entities);
    const double cube = std::pow(25.4, 3);
    EXPECT_NEAR(solids[0].volume, 6 / cube, 1e-9);
    EXPECT_NEAR(solids[1].volume, 2 * std::numbers::pi / cube, 1e-9);
    EXPECT_EQ(std::vector<int>(solids[0].colour, solids[0].colour + 3), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(std::vector<int>(solids[1].colour, solids[1].colour + 3), (std::vector<int>{0, 0, 255}));

    const WindowInfo edit = OpenMenu(kEditMenu);
    const std::vector<MenuRow> rows = RowsOf(edit);
    ASSERT_GT(rows.size(), kUndoRow);
    EXPECT_TRUE(rows[kUndoRow].enabled) << "Edit > Undo is greyed after the import";
    desktop_->Click(rows[kUndoRow].rect.x + 40, rows[kUndoRow].rect.CentreY());
    desktop_->Settle(2000);
    const QImage undone = Still();
    KeepPicture(undone, "step-undone.png");
    EXPECT_LT(DrawingInkPixels(undone), empties + 50) << "one Edit > Undo left part of the import";

    // A CATIA v4 file: a box says why, and nothing comes in.
    const std::string catia = Scratch() + "/part.model";
    std::ofstream(catia) << "CATIA";
    const std::set<xcb_window_t> ids = WindowIds();
    WindowInfo picker;
    ASSERT_TRUE(ChooseFileRow(kImportRow, &picker, catia)) << "File > Import showed no picker";
    desktop_->Type(catia);
    desktop_->Key("Return");
    WindowInfo box;
    EXPECT_TRUE(WaitForDialog(ids, &box)) << "no box said why the CATIA file was not read";
    KeepPicture(Still(), "step-catia-refused.png");
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck << " after the CATIA refusal";
    desktop_->Settle(2000);
    EXPECT_LT(DrawingInkPixels(Still()), empties + 50) << "the CATIA file changed the drawing";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
