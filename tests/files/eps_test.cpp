// The EPS page: what each primitive writes under the one page mapping, the
// prologue in every export, the font names, strings that stay valid, a page
// Ghostscript reads with the drawing upright inside the written box, and a
// failed write that leaves no file and says so once.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/eps/eps_writer.h"
#include "tests/display/fixed_view.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// The search resumes one character after each hit, so overlapping occurrences count too.
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// A plan view of (0, 0)-(100, 50) on 200 x 100 pixels (2 pixels a unit),
// the messages collected.
class EpsPage : public ::testing::Test {
  protected:
    // Services start from a default DocServices, with just the message box filled in. The view
    // sets the scale that the expected coordinates in these tests rest on: 200 pixels over 100
    // units across and 100 over 50 down, both 2 pixels a unit.
    EpsPage() : view_(FixedView::Plan(0, 0, 100, 50, 200, 100)), scope_(&view_) {
        DocServices services;
        services.messageBox = [this](const std::string& text, const std::string&) {
            messages_.push_back(text);
        };
        kept_ = DOC_SetServices(services);
    }
    // Puts the earlier services back before the members go, since the message callback writes into
    // messages_ through this object.
    ~EpsPage() override { DOC_SetServices(kept_); }

    // The page of a redraw over the view box (10, 10)-(60, 30).
    std::string Export(const std::function<void()>& redraw, const std::string& name = "page.eps") {
        // The path is built from the fixture's own folder, so a test that needs the file again can
        // name it with dir_.file and the same name. The return value 1 is checked here, which
        // leaves the tests free to look at the text alone.
        const std::string path = dir_.file(name);
        EXPECT_EQ(EPS_ExportWith(FileSpec(path.c_str()), EpsViewBox{10, 10, 60, 30}, redraw), 1);
        return ReadFileBytes(path);
    }

    TempDir dir_;
    std::vector<std::string> messages_;

  private:
    AppSettingsScope app_;
    FixedView view_;
    // Must stay below view_: it is built from the address of view_, and members are destroyed in
    // reverse order, so the scope ends before the view it points to.
    DrawViewScope scope_;
    DocServices kept_;
};

TEST_F(EpsPage, EveryExportHoldsTheHeaderPrologueAndFortyPatterns) {
    // Two exports in a row show that the header and patterns are written again for the second
    // page. The empty redraw function is a valid input and gives a page with the frame but no
    // drawing.
    for (const char* name : {"one.eps", "two.eps"}) {
        const std::string page = Export({}, name);
        // Searching backwards from position 0 can match at the very start alone, so this is a
        // prefix test.
        EXPECT_EQ(page.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u) << name;
        // Widened by 10 %: (5, 8)-(65, 32), 2 pixels a unit from the corner.
        EXPECT_NE(page.find("%%HiResBoundingBox:  0.000000 0.000000 120.000000 48.000000\n"),
                  std::string::npos);
        EXPECT_NE(page.find("%%BoundingBox:  0 0 120 48\n"), std::string::npos);
        EXPECT_NE(page.find("/setuserscreen {"), std::string::npos);
        EXPECT_NE(page.find("/setpattern {"), std::string::npos);
        // The leading newline restricts the count to definitions at the start of a line; a fill
        // that uses a pattern names it without the slash.
        EXPECT_EQ(Count(page, "\n/pat"), EPS_PATTERN_COUNT) << "one line per pattern";
        EXPECT_NE(page.find("\n/pat0  <0000000000000000> def\n"), std::string::npos);
        EXPECT_NE(page.find("\n/pat39 <0000000000000000> def\n"), std::string::npos);
        EXPECT_NE(page.find("\n/pat9  <b130031bd8c00c8d> def\n"), std::string::npos);
        EXPECT_NE(page.find("4 setmiterlimit\n"), std::string::npos);
        // The tail is 15 characters: 9 for showpage with its newline and 6 for %%EOF with its own.
        EXPECT_EQ(page.substr(page.size() - 15), "showpage\n%%EOF\n");
    }
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(globals->PostScriptOutput, 0);
}

TEST_F(EpsPage, PrimitivesWriteThroughOneUprightMapping) {
    struct Case {
        const char* what;
        std::function<void()> draw;
        std::vector<std::string> lines;  // in this order
    };
    // The page origin is the corner (5, 8) of the widened box, so a point maps to ((x - 5) * 2, (y
    // - 8) * 2). (10, 10) becomes (10, 4) and (60, 30) becomes (110, 44).
    const Pt3D line[] = {Pt3D(10, 10, 0), Pt3D(60, 30, 0)};
    const Pt3D square[] = {Pt3D(10, 10, 0), Pt3D(20, 10, 0), Pt3D(20, 20, 0), Pt3D(10, 20, 0)};
    const Case cases[] = {
        {"polyline",
         [&] { EPS_PolyLine(2, line); },
         {"newpath", " 10.000000 4.000000 moveto", " 110.000000 44.000000 lineto", "0.25 setlinewidth",
          "0 setgray", "stroke"}},
        {"arc of radius 5 (10 pixels)",
         [] {
             // The centre (20, 20) maps to (30, 24) and the radius is scaled as a length, 5 units
             // to 10 pixels, while the angles 0 and 360 pass through unchanged.
             EPS_Arc(EpsArcRecord{20, 20, 0, 5, 0, 360});
         },
         {"newpath", " 30.000000 24.000000 10.000000 0.000000 360.000000 arc", "stroke"}},
        {"polygon with colour",
         [&] { EPS_FillPolygon(Color8(255, 128, 0), 1, 4, square); },
         {" 10.000000 4.000000 moveto", " 30.000000 24.000000 lineto", "closepath",
          "1.000 0.502 0.000 setrgbcolor", "fill"}},
        {"polygon with pattern 7",
         [&] { EPS_FillPolygon(Color8(), 7, 4, square); },
         {"closepath", "pat7 8 1 72 300 32 div div setpattern", "fill"}},
        {"triangle in view space",
         [] { EPS_FillTriangle(Color8(0, 0, 255), 10, 10, 20, 10, 10, 20); },
         {" 10.000000 4.000000 moveto", " 30.000000 4.000000 lineto", " 10.000000 24.000000 lineto",
          "closepath", "0.000 0.000 1.000 setrgbcolor", "fill stroke"}},
        // Pixel (60, 60) is view (30, 20) on this screen, y running down.
        {"text at a screen point",
         [] {
             // The font is set before the text because the page must hold the font line ahead of
             // the moveto. View point (30, 20) then lands on page point (50, 24), and the bracket
             // and backslash in the text come out escaped.
             EPS_SetFont("Arial", 12, 1);
             EPS_Text(Color8(), 60, 60, "a) b\\");
         },
         {"/Helvetica-Bold findfont 12 scalefont setfont", "50 24 moveto", "0.000 0.000 0.000 setrgbcolor",
          "(a\\) b\\\\) show"}},
    };
    for (const Case& c : cases) {
        globals->DrawHandled = 0;
        const std::string page = Export(c.draw);
        // Starting at the miter limit line keeps matches in the earlier part of the page from
        // counting as drawing output.
        std::size_t at = page.find("4 setmiterlimit\n");
        for (const std::string& l : c.lines) {
            // The newlines on both sides make this a whole-line match. Moving on by one character
            // keeps the line's closing newline available as the opening newline of the next, so
            // adjacent lines can both be found, while other lines may stand between them.
            const std::size_t next = page.find("\n" + l + "\n", at);
            ASSERT_NE(next, std::string::npos) << c.what << ": " << l;
            at = next + 1;
        }
    }
}

TEST_F(EpsPage, PiecesThatWriteNothing) {
    const Pt3D two[] = {Pt3D(0, 0, 0), Pt3D(1, 1, 0)};
    globals->DrawHandled = 0;
    // Two points enclose no area, so the polygon is dropped without even a newpath, and
    // DrawHandled stays 0 to show that the call did not claim the drawing.
    const std::string page = Export([&] { EPS_FillPolygon(Color8(), 1, 2, two); });
    EXPECT_EQ(page.find("newpath"), std::string::npos) << "a polygon of two points";
    EXPECT_EQ(globals->DrawHandled, 0);
    // Outside an export there is no page: nothing is written, nothing handled.
    EXPECT_FALSE(EPS_Capturing());
    EPS_PolyLine(2, two);
    EXPECT_EQ(globals->DrawHandled, 0);
}

TEST(EpsFontName, FamiliesAndStyles) {
    struct Case {
        const char* font;
        uint8_t style;
        const char* name;
    };
    // Style 1 is bold, 2 is italic and 3 is both. Times has its own words for this, Roman for
    // plain and Italic for slanted, where the other families use no suffix and Oblique. A family
    // without a match of its own, here Wingdings, falls back to Helvetica.
    const Case cases[] = {
        {"Arial", 3, "Helvetica-BoldOblique"},  {"Times New Roman", 0, "Times-Roman"},
        {"Times New Roman", 2, "Times-Italic"}, {"Courier New", 1, "Courier-Bold"},
        {"Symbol", 3, "Symbol-BoldOblique"},    {"Wingdings", 0, "Helvetica"},
        {"Helvetica", 2, "Helvetica-Oblique"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EPS_FontName(c.font, c.style), c.name) << c.font << " " << int(c.style);
}

TEST(EpsString, StaysOneValidString) {
    EXPECT_EQ(EPS_String("(x)"), "(\\(x\\))");
    EXPECT_EQ(EPS_String("a\\b"), "(a\\\\b)");
    // A control character becomes a backslash and three octal digits: tab is 9, which is 011.
    EXPECT_EQ(EPS_String("tab\there"), "(tab\\011here)");
}

TEST_F(EpsPage, AnUnwritableTargetLeavesNoFileAndSaysSoOnce) {
    // A folder that does not exist, and a target that is a folder: neither
    // can take the file, whoever runs the test.
    const std::string taken = dir_.file("taken.eps");
    std::filesystem::create_directory(taken);
    const Pt3D line[] = {Pt3D(10, 10, 0), Pt3D(60, 30, 0)};
    for (const std::string& path : {dir_.file("missing/page.eps"), taken}) {
        // Cleared for each target, so that the count of one below belongs to this failure alone.
        messages_.clear();
        EXPECT_EQ(EPS_ExportWith(FileSpec(path.c_str()), EpsViewBox{10, 10, 60, 30},
                                 [&] { EPS_PolyLine(2, line); }),
                  0);
        EXPECT_TRUE(std::filesystem::is_directory(taken));
        EXPECT_FALSE(std::filesystem::exists(dir_.file("missing")));
        ASSERT_EQ(messages_.size(), 1u) << path;
        EXPECT_NE(messages_[0].find(path), std::string::npos);
        // A failed export must also end the capture; otherwise later drawing calls would still be
        // taken as page output.
        EXPECT_FALSE(EPS_Capturing());
    }
    // Nothing but the folder is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.file("")), {}), 1);
}

// Ghostscript runs the page of lines, a filled polygon and a text and finds
// what it paints inside the written box.
TEST_F(EpsPage, GhostscriptFindsTheDrawingInsideTheBox) {
    if (std::system("gs --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "Ghostscript is not installed (scripts/install-deps brings it)";
    const Pt3D line[] = {Pt3D(10, 10, 0), Pt3D(60, 30, 0)};
    const Pt3D square[] = {Pt3D(20, 12, 0), Pt3D(30, 12, 0), Pt3D(30, 20, 0), Pt3D(20, 20, 0)};
    // The line is the widest piece. The square covers (30, 8)-(50, 24) on the page and the circle
    // (62, 16)-(78, 32), both within the line's extent, so the limits at the end can be stated
    // from the line.
    const std::string page = Export([&] {
        EPS_PolyLine(2, line);
        EPS_FillPolygon(Color8(200, 0, 0), 4, 4, square);
        EPS_Arc(EpsArcRecord{40, 20, 0, 4, 0, 360});
        EPS_SetFont("Times New Roman", 10, 0);
        EPS_Text(Color8(0, 0, 0), 60, 60, "Edge (1)");
    });
    const std::string path = dir_.file("page.eps");
    const std::string out = dir_.file("bbox.txt");
    // The bbox device paints nothing and reports the extent of the marks on the error stream,
    // hence the 2>&1. The quotes keep a folder name with spaces in one piece.
    const std::string command =
        "gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=bbox '" + path + "' > '" + out + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadFileBytes(out);
    const std::string found = ReadFileBytes(out);
    EXPECT_EQ(found.find("Error"), std::string::npos) << found;
    std::smatch m;
    // The pattern needs the two percent signs directly before BoundingBox, so the HiResBoundingBox
    // line that the device also prints does not match.
    ASSERT_TRUE(std::regex_search(found, m, std::regex(R"(%%BoundingBox: (-?\d+) (-?\d+) (-?\d+) (-?\d+))")))
        << found;
    const int x0 = std::stoi(m[1]), y0 = std::stoi(m[2]), x1 = std::stoi(m[3]), y1 = std::stoi(m[4]);
    // The written box is 0 0 120 48; the line spans (10, 4)-(110, 44).
    EXPECT_GE(x0, 0);
    EXPECT_GE(y0, 0);
    EXPECT_LE(x1, 120);
    EXPECT_LE(y1, 48);
    // The first four checks keep the paint inside the written box; these four make sure that it
    // reaches at least as far as the line does, so an empty or shrunken page fails too.
    EXPECT_LE(x0, 10);
    EXPECT_GE(x1, 110);
    EXPECT_LE(y0, 4);
    EXPECT_GE(y1, 44);
}

}  // namespace
}  // namespace torvex::test
