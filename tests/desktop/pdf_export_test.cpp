// The PDF export as a user reaches it: a drawing with a text opened from the
// command line, File > Export with a PDF name typed into the picker gives a
// PDF file that readers open, whose text can be found, and Edit's Undo row
// reads as it did before the export (the export is no change of the model).
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

constexpr size_t kExportRow = 7;

std::string Capture(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, got);
        ::pclose(pipe);
    }
    return out;
}

class PdfExportDesktop : public DesktopTest {};

TEST_F(PdfExportDesktop, TheDrawingGoesOutAsAPdfWithItsText) {
    const std::string kinds = Scratch() + "/kinds.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "dxfkinds", kinds));
    ASSERT_NO_FATAL_FAILURE(StartProgram({kinds}));
    desktop_->Key("ctrl+f");
    desktop_->Settle(2000);
    const QImage undoBefore = UndoRowPicture();
    ASSERT_FALSE(undoBefore.isNull()) << "Edit has no Undo row";

    const std::set<xcb_window_t> before = WindowIds();
    const std::string pdf = Scratch() + "/drawing.pdf";
    WindowInfo picker;
    ASSERT_TRUE(ChooseFileRow(kExportRow, &picker, pdf)) << "File > Export showed no picker";
    desktop_->Click(picker.rect.x + picker.rect.w / 2, picker.rect.y + picker.rect.h - 54);
    desktop_->Key("ctrl+a");
    desktop_->Type(pdf);
    desktop_->Key("Return");
    ASSERT_EQ(WrittenPdfPages(pdf), 1) << "no whole PDF file of one page";
    desktop_->Settle(2000);
    KeepPicture(Still(), "pdf-export-written.png");
    for (const std::string& stuck : AnswerNewWindows(before))
        ADD_FAILURE() << stuck << " after the export";

    EXPECT_NE(Capture("pdfinfo " + pdf + " 2>&1").find("Pages:"), std::string::npos)
        << "pdfinfo cannot read it";
    EXPECT_NE(Capture("pdftotext " + pdf + " - 2>&1").find("Plate"), std::string::npos)
        << "the drawing's text is not in the file";
    EXPECT_EQ(UndoRowPicture(), undoBefore) << "the export changed Edit's Undo row";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
