// EPS and CGM files as a user reaches them: a drawing with a filled rectangle
// opened from the command line is exported through File > Export with
// "*.EPS" and then "*.CGM" chosen in the picker and the path typed. The EPS
// page is run by Ghostscript, which finds the drawing inside the written
// bounding box; the metafile is read back element by element and holds the
// rectangle as a polygon. Exported with "*.AI" typed into the picker's type
// list, the Illustrator file is read back by the program's own File > Import
// into a new drawing, where the rectangle shows filled in its blue. A drawing
// of dimensioned lines goes out as both with every dimension's pieces, the
// Illustrator file with the heads filled, and reads back with its red lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

// In the export picker's list of types, after the native type: "*.EPS" and
// "*.CGM" are the first two plain types that write.
constexpr int kEpsTypeDowns = 1;
constexpr int kCgmTypeDowns = 2;

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

bool IsBlue(QRgb p) {
    return qBlue(p) > 150 && qRed(p) < 90 && qGreen(p) < 90;
}

// What a metafile holds, counted element by element.
struct CgmCounts {
    int polygons = 0;
    int polylines = 0;
    int colourTables = 0;
    bool whole = false;  // the elements add up to the file's size
};

CgmCounts CountElements(const std::string& bytes) {
    CgmCounts out;
    std::size_t at = 0;
    while (at + 2 <= bytes.size()) {
        const int h =
            (static_cast<unsigned char>(bytes[at]) << 8) | static_cast<unsigned char>(bytes[at + 1]);
        at += 2;
        std::size_t n = h & 31;
        if (n == 31 && at + 2 <= bytes.size()) {
            n = ((static_cast<unsigned char>(bytes[at]) << 8) | static_cast<unsigned char>(bytes[at + 1])) &
                0x7FFF;
            at += 2;
        }
        const int cls = h >> 12, id = (h >> 5) & 127;
        out.polygons += cls == 4 && id == 7;
        out.polylines += cls == 4 && id == 1;
        out.colourTables += cls == 5 && id == 34;
        at += n + n % 2;
    }
    out.whole = at == bytes.size();
    return out;
}

std::size_t LinesOf(const std::string& text, const std::string& line) {
    std::size_t n = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++n;
    return n;
}

bool IsRed(QRgb p) {
    return qRed(p) > 150 && qGreen(p) < 90 && qBlue(p) < 90;
}

class DesktopVectorFormats : public DesktopTest {};

TEST_F(DesktopVectorFormats, AFilledRectangleExportsAsEpsAndCgm) {
    const std::string drawing = Scratch() + "/polygon.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "polygon", drawing))
        << "the suite's writer made no document";
    ASSERT_NO_FATAL_FAILURE(StartProgram({drawing}));
    desktop_->Key("ctrl+f");
    desktop_->Settle(2000);
    KeepPicture(Still(), "vector-drawing.png");

    const std::string eps = Scratch() + "/drawing.eps";
    ASSERT_TRUE(ExportThroughPicker(kEpsTypeDowns, eps, "vector-eps-picker.png")) << "no EPS file written";
    desktop_->Settle(2000);
    const std::string page = FileText(eps);
    EXPECT_EQ(page.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u) << page.substr(0, 80);
    EXPECT_NE(page.find("closepath"), std::string::npos) << "the rectangle's fill is missing";
    std::smatch written;
    ASSERT_TRUE(std::regex_search(page, written, std::regex(R"(%%BoundingBox:  0 0 (\d+) (\d+))")));
    const std::string found = Scratch() + "/bbox.txt";
    const std::string command =
        "gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=bbox '" + eps + "' > '" + found + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << FileText(found);
    const std::string box = FileText(found);
    EXPECT_EQ(box.find("Error"), std::string::npos) << box;
    std::smatch painted;
    ASSERT_TRUE(
        std::regex_search(box, painted, std::regex(R"(%%BoundingBox: (-?\d+) (-?\d+) (-?\d+) (-?\d+))")))
        << box;
    EXPECT_GE(std::stoi(painted[1]), 0);
    EXPECT_GE(std::stoi(painted[2]), 0);
    EXPECT_LE(std::stoi(painted[3]), std::stoi(written[1]) + 1);
    EXPECT_LE(std::stoi(painted[4]), std::stoi(written[2]) + 1);
    EXPECT_GT(std::stoi(painted[3]) - std::stoi(painted[1]), 10) << "nothing painted";

    const std::string cgm = Scratch() + "/drawing.cgm";
    ASSERT_TRUE(ExportThroughPicker(kCgmTypeDowns, cgm, "vector-cgm-picker.png")) << "no CGM file written";
    desktop_->Settle(2000);
    const CgmCounts counts = CountElements(FileText(cgm));
    EXPECT_TRUE(counts.whole) << "the metafile's elements do not add up to its size";
    EXPECT_GE(counts.colourTables, 9);
    EXPECT_EQ(counts.polygons, 1);

    const std::string ai = Scratch() + "/drawing.ai";
    ASSERT_TRUE(ExportThroughPicker("*.AI", ai, "vector-ai-picker.png")) << "no Illustrator file written";
    desktop_->Settle(2000);
    const std::string paths = FileText(ai);
    EXPECT_EQ(paths.rfind("%!PS-Adobe-3.0 EPSF-3.0\r\n", 0), 0u) << paths.substr(0, 80);
    EXPECT_NE(paths.find("\r\nb\r\n"), std::string::npos) << "the rectangle is not a filled, outlined path";
    QImage empty, imported;
    ASSERT_TRUE(ImportIntoNewDrawing(ai, "vector-ai", &empty, &imported)) << "File > Import showed no picker";
    desktop_->Key("ctrl+f");
    desktop_->Settle(2000);
    const QImage fitted = Still();
    KeepPicture(fitted, "vector-ai-fitted.png");
    EXPECT_GT(DrawingPixels(fitted, IsBlue), DrawingPixels(empty, IsBlue) + 1000)
        << "the rectangle read back does not show its fill";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

// A drawing of four red lines with a dimension on each side: the
// Illustrator file holds every dimension's pieces with a filled head at each
// end of its line and reads back through File > Import with its red lines
// showing; the metafile holds the lines and the dimensions' pieces.
TEST_F(DesktopVectorFormats, DimensionsExportWithTheirPiecesAndArrowheads) {
    const std::string drawing = Scratch() + "/dimensions.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "dimensions", drawing))
        << "the suite's writer made no document";
    ASSERT_NO_FATAL_FAILURE(StartProgram({drawing}));
    desktop_->Key("ctrl+f");
    desktop_->Settle(2000);
    KeepPicture(Still(), "vector-dimensions.png");

    const std::string ai = Scratch() + "/dimensions.ai";
    ASSERT_TRUE(ExportThroughPicker("*.AI", ai, "vector-dimensions-ai-picker.png"))
        << "no Illustrator file written";
    desktop_->Settle(2000);
    const std::string paths = FileText(ai);
    EXPECT_GE(LinesOf(paths, "\r\nb\r\n"), 8u) << "two filled heads a dimension";
    EXPECT_GE(LinesOf(paths, "\r\nS\r\n"), 4u + 4u * 3u) << "the sides, dimension and extension lines";
    EXPECT_NE(paths.find(" 0.000000 1.000000 1.000000 0 K"), std::string::npos) << "the red sides";

    const std::string cgm = Scratch() + "/dimensions.cgm";
    ASSERT_TRUE(ExportThroughPicker(kCgmTypeDowns, cgm, "vector-dimensions-cgm-picker.png"))
        << "no CGM file written";
    desktop_->Settle(2000);
    const CgmCounts counts = CountElements(FileText(cgm));
    EXPECT_TRUE(counts.whole) << "the metafile's elements do not add up to its size";
    EXPECT_GE(counts.polylines, 4 + 4 * 3);

    QImage empty, imported;
    ASSERT_TRUE(ImportIntoNewDrawing(ai, "vector-dimensions-ai", &empty, &imported))
        << "File > Import showed no picker";
    desktop_->Key("ctrl+f");
    desktop_->Settle(2000);
    const QImage fitted = Still();
    KeepPicture(fitted, "vector-dimensions-ai-fitted.png");
    EXPECT_GT(DrawingPixels(fitted, IsRed), DrawingPixels(empty, IsRed) + 100)
        << "the red sides read back do not show";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

// A red block beside a drawing view of it: both files hold the block's
// edges and, through the view, the lines it shows on the sheet.
TEST_F(DesktopVectorFormats, ADrawingViewExportsWhatItShowsBesideTheBlock) {
    const std::string drawing = Scratch() + "/view.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "drawingview", drawing))
        << "the suite's writer made no document";
    ASSERT_NO_FATAL_FAILURE(StartProgram({drawing}));
    desktop_->Key("ctrl+f");
    desktop_->Settle(2000);
    KeepPicture(Still(), "vector-view.png");

    const std::string ai = Scratch() + "/view.ai";
    ASSERT_TRUE(ExportThroughPicker("*.AI", ai, "vector-view-ai-picker.png"))
        << "no Illustrator file written";
    desktop_->Settle(2000);
    const std::string paths = FileText(ai);
    // The block's twelve edges (or, shaded, its facets) and the view's own
    // stroked lines.
    const std::size_t strokes = LinesOf(paths, "\r\nS\r\n"), facets = LinesOf(paths, "\r\nb\r\n");
    EXPECT_GE(strokes + (facets > 0 ? 12u : 0u), 12u + 4u) << strokes << " strokes, " << facets << " facets";
    EXPECT_NE(paths.find(" 0.000000 1.000000 1.000000 0 K"), std::string::npos) << "the red block";

    const std::string cgm = Scratch() + "/view.cgm";
    ASSERT_TRUE(ExportThroughPicker(kCgmTypeDowns, cgm, "vector-view-cgm-picker.png"))
        << "no CGM file written";
    desktop_->Settle(2000);
    const CgmCounts counts = CountElements(FileText(cgm));
    EXPECT_TRUE(counts.whole) << "the metafile's elements do not add up to its size";
    EXPECT_GE(counts.polylines, 12 + 4) << "the block's twelve edges and the view's lines";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
