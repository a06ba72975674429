// The legacy export as a user reaches it: a drawing of four red lines and
// their dimensions opened from the command line, File > Export with "*.TR"
// typed into the picker's list of types and the path typed; the file written
// is read back by File > Import into a new drawing, which File > Save As
// keeps with the lines and the horizontal, vertical and aligned dimensions,
// each once: the drawing comes back as it went out, with no drawing view of
// copies added; Edit's Undo row reads as it did before the export.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/saved_document.h"

namespace torvex::desktop {
namespace {

constexpr int kSavedDimension = 33, kSavedDrawingView = 31;

bool IsRed(QRgb p) {
    return qRed(p) > 180 && qGreen(p) < 80 && qBlue(p) < 80;
}

class DesktopLegacyExport : public DesktopTest {};

TEST_F(DesktopLegacyExport, TheDrawingGoesOutAndComesBackWithItsKinds) {
    const std::string drawing = Scratch() + "/dimensioned.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "dimensions", drawing));
    ASSERT_NO_FATAL_FAILURE(StartProgram({drawing}));
    desktop_->Key("ctrl+f");
    desktop_->Settle(2000);
    const QImage undoBefore = UndoRowPicture();
    ASSERT_FALSE(undoBefore.isNull()) << "Edit has no Undo row";

    const std::string trk = Scratch() + "/drawing.trk";
    ASSERT_TRUE(ExportThroughPicker("*.TR", trk, "legacy-export-picker.png")) << "no legacy file written";
    desktop_->Settle(2000);
    EXPECT_GT(std::filesystem::file_size(trk), 64u);
    EXPECT_EQ(UndoRowPicture(), undoBefore) << "the export changed Edit's Undo row";

    QImage empty, imported;
    ASSERT_TRUE(ImportIntoNewDrawing(trk, "legacy-export", &empty, &imported))
        << "File > Import showed no picker";
    EXPECT_GT(DrawingPixels(imported, IsRed), DrawingPixels(empty, IsRed) + 40)
        << "the red lines read back do not show";
    const std::string saved = Scratch() + "/readback.tx";
    ASSERT_TRUE(SaveAs(saved)) << "File > Save As saved nothing";
    std::vector<SavedEntity> entities;
    std::string error;
    ASSERT_TRUE(ReadSavedDocument(saved, Scratch() + "/reader", &entities, &error)) << error;
    // The model's lines and dimensions, once each: a drawing without drawing
    // views goes out without sheet views, so none comes back.
    std::map<int, int> kinds;
    std::map<int, int> dimensionKinds;
    for (const SavedEntity& e : entities) {
        ++kinds[e.type];
        if (e.type == kSavedDimension)
            ++dimensionKinds[e.subType];
    }
    EXPECT_EQ(kinds[kSavedDrawingView], 0) << Describe(entities);
    EXPECT_EQ(kinds[kSavedLine], 4) << Describe(entities);
    EXPECT_EQ(kinds[kSavedDimension], 3) << Describe(entities);
    for (int kind : {'M', 'N', 'O'})
        EXPECT_EQ(dimensionKinds[kind], 1) << static_cast<char>(kind) << Describe(entities);
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
