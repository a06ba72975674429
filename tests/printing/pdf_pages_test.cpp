// PDF files written page by page, and the PDF filter's writer: one page per
// page of its setup, a failed write reported and leaving no file behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "modeling/base/filespecs.h"
#include "modeling/files/filters/ffltrPDF.h"
#include "modeling/printing/pdf_pages.h"
#include "modeling/printing/print_job.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"
#include "tests/printing/print_fixture.h"

namespace torvex::test {
namespace {

class PdfPagesTest : public PrintTest {};

// Answers the options dialog with a fixed number of pages.
class PagesDialog : public PdfOptionsDialogPort {
  public:
    explicit PagesDialog(int pages) : pages_(pages) {}
    bool Run(PdfPageSetupState* setup) override {
        setup->pageLayerSets.assign(pages_, IdSet{});
        return true;
    }

  private:
    int pages_;
};

FileSpec SpecOf(const std::string& path) {
    FileSpec spec;
    spec.SetPath(path);
    return spec;
}

TEST_F(PdfPagesTest, WritesOnePageObjectPerPageOrNoFileAtAll) {
    struct Case {
        const char* name;
        int pages;
        int failAt;  // the page whose drawing fails; -1 none
        bool written;
    };
    const Case cases[] = {
        {"one", 1, -1, true},
        {"three", 3, -1, true},
        {"none", 0, -1, false},
        {"second fails", 3, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir_.file(std::string(c.name) + ".pdf");
        std::string error;
        const bool written = print_WritePdfPages(
            path, c.pages,
            [&](PrintJob*, int index) {
                win2d_SetColor(Color8(0, 0, 0));
                win2d_FillRect(2, 10, 10, 100, 100, 0);
                return index != c.failAt;
            },
            &error);
        ASSERT_EQ(written, c.written);
        if (!c.written) {
            EXPECT_FALSE(error.empty());
            EXPECT_FALSE(std::filesystem::exists(path));
            continue;
        }
        const std::string bytes = ReadFileBytes(path);
        ASSERT_EQ(bytes.rfind("%PDF-", 0), 0u);
        EXPECT_EQ(PdfPageCount(bytes), c.pages);
    }
}

TEST_F(PdfPagesTest, AFolderThatDoesNotExistIsRefused) {
    std::string error;
    EXPECT_FALSE(print_WritePdfPages(dir_.file("missing/x.pdf"), 1, nullptr, &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(PdfPagesTest, TheFilterWritesTheWindowOncePerSetupPage) {
    NewWindow();
    PrintedPdfExport writer;
    for (int pages : {0, 2}) {
        SCOPED_TRACE(pages);
        kelPDFFilterC filter(nullptr, 0, "PDF");
        PagesDialog dialog(pages);
        pdf_SetOptionsDialogPort(&dialog);
        if (pages > 0)
            filter.EditPageSetup();
        pdf_SetOptionsDialogPort(nullptr);
        const std::string path = dir_.file("drawing" + std::to_string(pages) + ".pdf");
        ASSERT_EQ(writer.ExportDrawing(SpecOf(path), filter), 1);
        const std::string bytes = ReadFileBytes(path);
        ASSERT_EQ(bytes.rfind("%PDF-", 0), 0u);
        EXPECT_EQ(PdfPageCount(bytes), std::max(1, pages));
    }
}

TEST_F(PdfPagesTest, TheFilterRefusesWithoutADrawingWindow) {
    PrintedPdfExport writer;
    kelPDFFilterC filter(nullptr, 0, "PDF");
    const std::string path = dir_.file("nothing.pdf");
    EXPECT_EQ(writer.ExportDrawing(SpecOf(path), filter), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace torvex::test
