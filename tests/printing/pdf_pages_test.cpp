// PDF files written page by page, and the PDF filter's writer: one page per
// page of its setup in the paper of its record, the drawing's file and the
// listed files embedded, the result opened only when asked for, and a failed
// or refused write reported and leaving no file behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "modeling/base/filespecs.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/display/view/view.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/filters/ffltrPDF.h"
#include "modeling/printing/pdf_attach.h"
#include "modeling/printing/pdf_pages.h"
#include "modeling/printing/print_job.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/win2d/win2d_system.h"
#include "platform/win/wingeometry.h"
#include "tests/printing/print_fixture.h"

namespace torvex::test {
namespace {

// Keeps exports off the desktop: opened files go to a spy and message texts into a list, so tests
// can check what the user would have been shown.
class PdfPagesTest : public PrintTest {
  protected:
    void SetUp() override {
        PrintTest::SetUp();
        win_SetLauncher(&spy_);
        // Starts from a copy of the current services, so everything but the message box keeps
        // working as before.
        DocServices services = DOC_Services();
        services.messageBox = [this](const std::string& text, const std::string&) {
            messages_.push_back(text);
        };
        previous_ = DOC_SetServices(services);
    }
    void TearDown() override {
        // The message box lambda holds a pointer to this fixture, so the earlier services have to
        // return before the fixture is destroyed.
        DOC_SetServices(previous_);
        win_SetLauncher(nullptr);
        // Tests hand over dialogs that are local variables. A failed ASSERT leaves the test early,
        // and clearing the port here keeps it from pointing at a dead one.
        pdf_SetOptionsDialogPort(nullptr);
        PrintTest::TearDown();
    }
    OpenSpy spy_;
    std::vector<std::string> messages_;
    DocServices previous_;
};

// Answers the options dialog with the pages (each of every visible layer
// unless given), their records, units and attachments.
class PagesDialog : public PdfOptionsDialogPort {
  public:
    explicit PagesDialog(int pages) : pages_(pages) {}
    bool Run(PdfPageSetupState* setup) override {
        // Every page gets the same layer set. The visible layers are looked up when the dialog
        // runs, not when it is made.
        setup->pageLayerSets.assign(pages_, layers.value_or(pdf_ExportPort().VisibleLayers()));
        // There may be fewer records than pages; a page without one takes the size of the drawing.
        setup->pages = records;
        setup->units = units;
        for (const std::string& path : attachments)
            setup->attachments.push_back({path, nullptr});
        return true;
    }
    // Unset and empty differ: unset means the visible layers, while an empty set makes pages that
    // show no layer at all.
    std::optional<IdSet> layers;
    std::vector<PdfPageSetup> records;
    int32_t units = 0;
    std::vector<std::string> attachments;

  private:
    int pages_;
};

// The first two values are the paper's width and height, the other four the margins, all in the
// units of the setup. With followsDrawing the page takes the drawing's size and its own width and
// height do not count.
PdfPageSetup Record(double width, double height, bool followsDrawing = false, double margin = 0) {
    PdfPageSetup record;
    record.values[0] = width;
    record.values[1] = height;
    for (int i = 2; i < 6; ++i)
        record.values[i] = margin;
    record.flag2 = followsDrawing;
    return record;
}

// The width and height of every page's "/MediaBox", in page order.
std::vector<std::pair<double, double>> MediaBoxes(const std::string& bytes) {
    std::vector<std::pair<double, double>> boxes;
    // Going on from at + 1 finds the next box and keeps page order. A box that does not hold four
    // numbers is skipped, so the callers' check of the count catches it.
    for (std::size_t at = bytes.find("/MediaBox"); at != std::string::npos;
         at = bytes.find("/MediaBox", at + 1)) {
        const std::size_t open = bytes.find('[', at);
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (open != std::string::npos &&
            std::sscanf(bytes.c_str() + open + 1, "%lf %lf %lf %lf", &x0, &y0, &x1, &y1) == 4)
            boxes.emplace_back(x1 - x0, y1 - y0);
    }
    return boxes;
}

// Whether the last cross-reference section and every one before it (through
// "/Prev") lie where the trailers say, and each entry in use points at its object.
bool CrossReferencesHold(const std::string& bytes) {
    // Searching from the end finds the newest section, since an update appended to a PDF adds its
    // own startxref after the old one.
    std::size_t at = bytes.rfind("startxref");
    if (at == std::string::npos)
        return false;
    // Skips the nine letters of "startxref"; atoll itself passes over the line break before the
    // number.
    long long offset = std::atoll(bytes.c_str() + at + 9);
    int sections = 0;
    // Each round checks one section and moves to the older one named by its trailer; -1 ends the
    // chain.
    while (offset >= 0) {
        if (bytes.compare(static_cast<std::size_t>(offset), 4, "xref") != 0)
            return false;
        ++sections;
        std::size_t line = bytes.find('\n', static_cast<std::size_t>(offset)) + 1;
        // A section may hold several runs of objects, each led by a line with its first number and
        // its count, until the trailer begins.
        while (bytes.compare(line, 7, "trailer") != 0) {
            long long first = 0, count = 0;
            if (std::sscanf(bytes.c_str() + line, "%lld %lld", &first, &count) != 2)
                return false;
            line = bytes.find('\n', line) + 1;
            // An entry is 20 bytes long: ten digits of offset, a space, five of generation, a
            // space, the letter and a two-byte line end. That puts the letter at position 17 and
            // lets the loop step by 20.
            for (long long i = 0; i < count; ++i, line += 20) {
                // Other entries are free ones, which have no object to point at.
                if (bytes[line + 17] != 'n')
                    continue;
                const long long object = std::atoll(bytes.c_str() + line);
                // The file must have this text exactly at the stated offset, so a table that is
                // off by one byte fails. Generation 0 is expected throughout.
                const std::string header = std::to_string(first + i) + " 0 obj";
                if (bytes.compare(static_cast<std::size_t>(object), header.size(), header) != 0)
                    return false;
            }
        }
        // "/Prev" counts only when it comes before the end of this trailer. The search runs on
        // through the file, and from an older section it would otherwise find the link of a newer
        // one and go round in circles.
        const std::size_t end = bytes.find(">>", line);
        const std::size_t prev = bytes.find("/Prev", line);
        offset = prev != std::string::npos && prev < end ? std::atoll(bytes.c_str() + prev + 5) : -1;
    }
    return sections > 0;
}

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
    // An empty list of pages fails just like a failed drawing. In the last row the first page has
    // been drawn when the second one fails, and still no file may remain.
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
        std::vector<PdfPageLayout> layouts(static_cast<std::size_t>(c.pages));
        // Widths of 200, 300 and 400 points make a swapped order, or one paper used for all pages,
        // show up in the boxes.
        for (int i = 0; i < c.pages; ++i)
            layouts[static_cast<std::size_t>(i)].width = 200 + 100 * i;
        const bool written = print_WritePdfPages(
            path, layouts,
            [&](PrintJob*, int index) {
                win2d_SetColor(Color8(0, 0, 0));
                win2d_FillRect(2, 10, 10, 100, 100, 0);
                // Returning false gives up the whole write, not just this page.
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
        // rfind with position 0 can match only at the very start, so it checks what the file
        // begins with.
        ASSERT_EQ(bytes.rfind("%PDF-", 0), 0u);
        EXPECT_EQ(PdfPageCount(bytes), c.pages);
        const auto boxes = MediaBoxes(bytes);
        ASSERT_EQ(boxes.size(), static_cast<std::size_t>(c.pages));
        for (int i = 0; i < c.pages; ++i) {
            EXPECT_NEAR(boxes[static_cast<std::size_t>(i)].first, 200 + 100 * i, 0.5)
                << "each page its paper";
            EXPECT_NEAR(boxes[static_cast<std::size_t>(i)].second, 792, 0.5);
        }
    }
}

TEST_F(PdfPagesTest, AFolderThatDoesNotExistIsRefused) {
    std::string error;
    // No drawing function is passed, as the write is refused without any page being drawn.
    EXPECT_FALSE(print_WritePdfPages(dir_.file("missing/x.pdf"), {PdfPageLayout()}, nullptr, &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(PdfPagesTest, TheFilterWritesTheWindowOncePerSetupPage) {
    NewWindow();
    PrintedPdfExport writer;
    // With 0 the page setup is never edited, and the export still gives one page: max(1, 0) = 1.
    // With 2 the dialog supplies the pages.
    for (int pages : {0, 2}) {
        SCOPED_TRACE(pages);
        kelPDFFilterC filter(nullptr, 0, "PDF");
        PagesDialog dialog(pages);
        pdf_SetOptionsDialogPort(&dialog);
        if (pages > 0)
            filter.EditPageSetup();
        // The setup now lies in the filter, so the export needs no dialog any more.
        pdf_SetOptionsDialogPort(nullptr);
        const std::string path = dir_.file("drawing" + std::to_string(pages) + ".pdf");
        ASSERT_EQ(writer.ExportDrawing(SpecOf(path), filter), 1);
        const std::string bytes = ReadFileBytes(path);
        ASSERT_EQ(bytes.rfind("%PDF-", 0), 0u);
        EXPECT_EQ(PdfPageCount(bytes), std::max(1, pages));
    }
}

// NewWindow is not called here, so there is nothing to draw: the export answers 0 and leaves no
// file.
TEST_F(PdfPagesTest, TheFilterRefusesWithoutADrawingWindow) {
    PrintedPdfExport writer;
    kelPDFFilterC filter(nullptr, 0, "PDF");
    const std::string path = dir_.file("nothing.pdf");
    EXPECT_EQ(writer.ExportDrawing(SpecOf(path), filter), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(PdfPagesTest, PageRecordsGiveThePaperInTheSetupsUnits) {
    NewWindow();
    int16_t x = 0, y = 0, width = 0, height = 0;
    view_GetWindowSize(globals->CurDrawWindow, &x, &y, &width, &height);
    // Window pixels become points through the screen resolution, so 960 pixels at 96 dpi are 720
    // points. The vertical resolution is used for both sides.
    const double drawingWidth = width * 72.0 / qwin_LogPixelsY();
    const double drawingHeight = height * 72.0 / qwin_LogPixelsY();
    struct Case {
        const char* name;
        int32_t units;
        std::vector<PdfPageSetup> records;
        std::vector<std::pair<double, double>> paper;
    };
    // Units are 0 for points, 1 for inches and 2 for millimetres: 210 / 25.4 x 72 = 595.3 and 8.5
    // x 72 = 612. The record of 1 x 1 that follows the drawing must not show up as a page of that
    // size, and margins narrow the drawing's area without changing the paper.
    const Case cases[] = {
        {"A4 in millimetres", 2, {Record(210, 297)}, {{595.3, 841.9}}},
        {"letter in inches, then a page without a record",
         1,
         {Record(8.5, 11)},
         {{612, 792}, {drawingWidth, drawingHeight}}},
        {"points, the second follows the drawing",
         0,
         {Record(300, 400), Record(1, 1, true)},
         {{300, 400}, {drawingWidth, drawingHeight}}},
        {"margins keep the paper", 1, {Record(8.5, 11, false, 1)}, {{612, 792}}},
    };
    PrintedPdfExport writer;
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The number of pages comes from the expected papers and not from the records, which gives
        // the second case a page without a record.
        PagesDialog dialog(static_cast<int>(c.paper.size()));
        dialog.records = c.records;
        dialog.units = c.units;
        // The port points at a dialog that lives for one round; the next round replaces it and
        // TearDown clears the last.
        pdf_SetOptionsDialogPort(&dialog);
        kelPDFFilterC filter(nullptr, 0, "PDF");
        filter.EditPageSetup();
        const std::string path = dir_.file("paper" + std::to_string(index++) + ".pdf");
        ASSERT_EQ(writer.ExportDrawing(SpecOf(path), filter), 1);
        const auto boxes = MediaBoxes(ReadFileBytes(path));
        ASSERT_EQ(boxes.size(), c.paper.size());
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_NEAR(boxes[i].first, c.paper[i].first, 0.5) << i;
            EXPECT_NEAR(boxes[i].second, c.paper[i].second, 0.5) << i;
        }
    }
    EXPECT_TRUE(spy_.opened.empty()) << "nobody asked for the result";
}

TEST_F(PdfPagesTest, ASetupThatCannotBeWrittenIsRefusedBeforeAnyFile) {
    NewWindow();
    const int16_t second = CurrentLayerTable->AddLayer("Second", 0, 0);
    ASSERT_GE(second, 0);
    // With one layer hidden, the visible set is smaller than the full set, so an export that left
    // other layers switched on would be noticed below.
    CurrentLayerTable->SetVisible(second, 0);
    const IdSet visibleBefore = pdf_ExportPort().VisibleLayers();
    struct Case {
        const char* name;
        std::optional<IdSet> layers;
        std::vector<PdfPageSetup> records;
        std::vector<std::string> attachments;
        const char* said;
    };
    // Each row breaks one rule, and its last field is a piece of the message expected. Sizes are
    // in points, as the units stay 0. Margins of 50 on both sides use up all of a 100-point page.
    const Case cases[] = {
        {"a page naming no layer", IdSet{}, {}, {}, "page 1 shows no layer"},
        {"a page too small", std::nullopt, {Record(2, 100)}, {}, "page 1 is 2 x 100 points"},
        {"a page too large", std::nullopt, {Record(14400, 100)}, {}, "page 1 is 14400 x 100 points"},
        {"margins over the whole page", std::nullopt, {Record(100, 100, false, 50)}, {}, "leave nothing"},
        {"an attachment that cannot be read", std::nullopt, {}, {dir_.file("gone.txt")}, "gone.txt"},
    };
    PrintedPdfExport writer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Exactly one message is expected for each case, so those of the case before have to go.
        messages_.clear();
        PagesDialog dialog(1);
        dialog.layers = c.layers;
        dialog.records = c.records;
        dialog.attachments = c.attachments;
        pdf_SetOptionsDialogPort(&dialog);
        kelPDFFilterC filter(nullptr, 0, "PDF");
        // Opening is asked for on purpose: the empty list after the loop shows that a refused
        // export opens nothing.
        filter.SetOpenResult(true);
        filter.EditPageSetup();
        const std::string path = dir_.file("refused.pdf");
        EXPECT_EQ(writer.ExportDrawing(SpecOf(path), filter), 0);
        EXPECT_FALSE(std::filesystem::exists(path));
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_NE(messages_[0].find(c.said), std::string::npos) << messages_[0];
        EXPECT_EQ(pdf_ExportPort().VisibleLayers(), visibleBefore);
    }
    EXPECT_TRUE(spy_.opened.empty());
}

TEST_F(PdfPagesTest, TheDrawingsFileAndTheListedFilesAreEmbeddedAndTheResultOpenedWhenAsked) {
    NewWindow();
    const std::string drawing = dir_.file("part.tx");
    // Parentheses delimit strings in a PDF, so this name can be written only with them escaped.
    const std::string notes = dir_.file("notes (1).txt");
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the export reads it.
    std::ofstream(drawing, std::ios::binary) << "drawing bytes";
    std::ofstream(notes, std::ios::binary) << "notes bytes";
    PagesDialog dialog(2);
    dialog.attachments = {notes};
    pdf_SetOptionsDialogPort(&dialog);
    PrintedPdfExport writer;
    // The drawing's own file is embedded only if it has been saved and the option is on; the
    // listed file goes in every time.
    struct Case {
        const char* name;
        bool saved, attachItself, open;
        std::vector<std::string> embedded;
    } cases[] = {
        {"saved drawing, opened", true, true, true, {"drawing bytes", "notes bytes"}},
        {"untitled drawing", false, true, false, {"notes bytes"}},
        {"without the drawing", true, false, false, {"notes bytes"}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spy_.opened.clear();
        DocModel* document = DOC_CurrentDocument();
        ASSERT_NE(document, nullptr);
        // The path is set for the untitled case as well, so only the untitled flag can keep the
        // drawing's bytes out.
        document->spec.SetPath(drawing);
        document->spec.untitled = c.saved ? 0 : 1;
        kelPDFFilterC filter(nullptr, 0, "PDF");
        filter.EditPageSetup();
        filter.SetAttachItself(c.attachItself);
        filter.SetOpenResult(c.open);
        const std::string path = dir_.file("attached" + std::to_string(index++) + ".pdf");
        ASSERT_EQ(writer.ExportDrawing(SpecOf(path), filter), 1);
        const std::string bytes = ReadFileBytes(path);
        EXPECT_EQ(PdfPageCount(bytes), 2);
        // Embedding adds objects to the PDF, and a reader finds them only if the offsets in its
        // tables are right.
        EXPECT_TRUE(CrossReferencesHold(bytes));
        EXPECT_NE(bytes.find("/EmbeddedFiles"), std::string::npos);
        int streams = 0;
        // The space at the end of the search text keeps "/EmbeddedFiles", the name of the whole
        // list, from being counted as a file.
        for (std::size_t at = bytes.find("/Type /EmbeddedFile "); at != std::string::npos;
             at = bytes.find("/Type /EmbeddedFile ", at + 1))
            ++streams;
        EXPECT_EQ(streams, static_cast<int>(c.embedded.size()));
        // The contents are stored uncompressed, so they can be found word for word between the
        // stream keywords.
        for (const std::string& content : c.embedded)
            EXPECT_NE(bytes.find("stream\n" + content + "\nendstream"), std::string::npos) << content;
        EXPECT_NE(bytes.find("/F (notes \\(1\\).txt)"), std::string::npos)
            << "the name's parentheses escaped";
        EXPECT_EQ(spy_.opened,
                  c.open ? std::vector<std::string>{"open " + path} : std::vector<std::string>{});
    }
}

TEST_F(PdfPagesTest, AFileThatIsNoExtendablePdfIsLeftAsItWas) {
    const std::string path = dir_.file("plain.pdf");
    // The start looks like a PDF, but with no trailer and no cross-reference there is nothing to
    // attach new objects to.
    std::ofstream(path, std::ios::binary) << "%PDF-1.4\nno trailer here\n";
    std::string error;
    EXPECT_FALSE(print_EmbedFilesInPdf(path, {{"a.txt", "a"}}, &error));
    EXPECT_FALSE(error.empty());
    // The failed call must not have appended anything before it noticed.
    EXPECT_EQ(ReadFileBytes(path), "%PDF-1.4\nno trailer here\n");
    // An empty list succeeds even on this file, which is not looked at for a trailer in vain.
    EXPECT_TRUE(print_EmbedFilesInPdf(path, {}, &error)) << "nothing to embed";
}

}  // namespace
}  // namespace torvex::test
