// The PDF document and the export of drawings: the call order with its fixed
// texts, entities drawn into page operators against a fake view (solids by
// the display mode, curves as Bézier spans, pictures and drawing views), page
// sizes that follow the drawing within the PDF limits, selection-only pages,
// and failures that leave no file and the layers as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "modeling/acis/mesh/facets.h"
#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/model/extents_view.h"
#include "modeling/cad_entities/pictures/pict.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/pdf/pdf_document.h"
#include "modeling/files/pdf/pdf_export.h"
#include "modeling/files/pdf/pdf_writer.h"
#include "modeling/ports/message_port.h"
#include "platform/kernel/features/primitives.h"
#include "tests/support/comma_locale.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// View coordinates are the world's x and y, in inches.
class FlatView : public ModelView {
  public:
    // Leaves the points untouched, so a world point reaches the document as view inches. At 72
    // points an inch, the tests can work out page numbers by hand: x = 1 becomes 72.000000.
    void WorldToViewPoints(int32_t /*count*/, Pt3D* /*points*/, int /*mode*/) const override {}
    // A window of 200 by 200 inches about the origin, with top above bottom, so y grows upwards as
    // it does on a PDF page. The drawings of the tests that use this view lie well inside it.
    void GetViewWindow(double* left, double* right, double* top, double* bottom) const override {
        *left = -100;
        *right = 100;
        *top = 100;
        *bottom = -100;
    }
};

// Runs the command through the shell and gathers its standard output until the pipe closes. A pipe
// that can't be opened gives an empty string, and the exit status is dropped, so callers judge by
// the text alone.
std::string Capture(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t got = 0;
        // Appends exactly the number of bytes read, so a short last block and zero bytes come
        // through unchanged.
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, got);
        ::pclose(pipe);
    }
    return out;
}

// The shell's "command -v" ends with 0 when it finds the tool. Checks that need an outside program
// ask here first, so a machine without it skips those checks instead of failing them.
bool Has(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// The export's questions come through the message port: each is kept and answered
// with the case's answer.
class QuestionPort : public MessagePort {
  public:
    // Kind 2 is treated as a question: its text is kept and the reply is 1 for yes or 0 for no.
    // Other kinds are acknowledged with 1 and leave no trace in the list.
    int MessageBox(int kind, const std::string& text, const std::string& /*caption*/) override {
        if (kind != 2)
            return 1;
        questions->push_back(text);
        return *answer ? 1 : 0;
    }
    std::vector<std::string>* questions = nullptr;
    // Read through the pointer at the moment of the question, so a test can change its answer
    // between two exports without touching the port. Both pointers must be set before the first
    // question arrives, which SetUp does before it installs the port.
    const bool* answer = nullptr;
};

// Puts a fake view, an empty model and a layer table in place of the process-wide ones and records
// what the user would be told or asked. All of that is global state, so SetUp and TearDown have to
// stay in step: whatever one installs, the other must take out.
class PdfDocumentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Starts from the services in force and replaces two callbacks, so the others keep working
        // as before.
        DocServices services = DOC_Services();
        services.messageBox = [this](const std::string& text, const std::string&) {
            // The callbacks hold the fixture's address, which is why TearDown must put the former
            // services back before the fixture is gone.
            messages.push_back(text);
        };
        // A question asked past the port would be counted here too, and answered no.
        services.confirm = [this](const std::string& text) {
            // The prefix tells such a question from one that came through the port, and any test
            // that counts or reads the questions will notice it.
            questions.push_back("confirm: " + text);
            return false;
        };
        previous_ = DOC_SetServices(services);
        port_.questions = &questions;
        port_.answer = &answer;
        message_SetPort(&port_);
        savedView_ = CurrentView;
        savedWindowView_ = WindowView;
        // Both globals get the same fake view, so it makes no difference which of the two the
        // drawing code consults.
        CurrentView = WindowView = &view_;
        ModelList = &model_;
        CurrentLayerTable = &layers_;
    }
    void TearDown() override {
        // The port is a member of the fixture, so the global pointer to it has to be cleared
        // before the member is destroyed.
        message_SetPort(nullptr);
        DOC_SetServices(previous_);
        CurrentView = savedView_;
        WindowView = savedWindowView_;
        // Set to null and not to an earlier value: left alone, the two globals would point at
        // members of a destroyed fixture in the next test.
        ModelList = nullptr;
        CurrentLayerTable = nullptr;
        // The writer keeps its state outside the document object, so a test that stopped with a
        // file still open must not hand that state on to the next one.
        PDF_Reset();
    }
    // Adds a shown two-point line at z = 0. The model owns it; the returned pointer is for
    // changing flags or drawing and must not be deleted by the caller.
    EntData* AddLine(double x0, double y0, double x1, double y1, Color8 color, float weight, int16_t layer) {
        const Pt3D a(x0, y0, 0), b(x1, y1, 0);
        auto* line = new LineClass(&a, &b);
        line->Pen().SetColor(color);
        line->Pen().SetWeight(weight);
        line->Flags().layer = layer;
        line->Flags().shown = 1;
        model_.Append(line);
        return line;
    }
    // The bytes of a one-page document that draws the entities (fake view,
    // scale 1, no shift).
    std::string Page(const std::vector<EntData*>& entities) {
        // Goes through the whole legal order: begin, page, entities, end page, end. Entities are
        // drawn straight from the list given, so they need not belong to the model or to a layer.
        kelPDFDocument document(&view_);
        // EXPECT and not ASSERT, because the fatal form returns without a value and can't be used
        // in a function that returns a string.
        EXPECT_TRUE(document.BeginDocument(dir.file("page.pdf")));
        // 612 by 792 points is 8.5 by 11 inches. Scale 1 with no shift puts the world's origin at
        // the lower left corner of the page.
        document.BeginPage(612, 792, 1, 0, 0, 0, 0, 0, 0);
        for (EntData* entity : entities)
            document.DrawEntity(entity);
        document.EndPage();
        EXPECT_TRUE(document.EndDocument());
        // Read after EndDocument has finished the file; before that, the cross-reference table and
        // trailer are not yet expected at this path.
        return ReadFileBytes(dir.file("page.pdf"));
    }

    TempDir dir;
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    // Yes by default, so an export that asks about its page size goes on unless the test sets this
    // to false first.
    bool answer = true;
    FlatView view_;
    // Owning, so entities made with new are appended and then left to the list. Entities that live
    // on a test's stack are never appended to it.
    EntListClass model_{EntListOwnership::Owning};
    LayerClass layers_{1, 0};

  private:
    QuestionPort port_;
    DocServices previous_;
    ModelView* savedView_ = nullptr;
    ModelView* savedWindowView_ = nullptr;
};

TEST_F(PdfDocumentTest, CallsOutOfOrderAreRefusedWithTheirTexts) {
    using Step = std::function<void(kelPDFDocument&)>;
    // The steps that need these paths hold them by reference, so both strings must outlive the
    // cases that run them.
    const std::string path = dir.file("order.pdf");
    // No file is written at this path. Asking for the image is still enough to move the document
    // past the stage where attachments are accepted, as the "attach after load" case shows.
    const std::string jpeg = dir.file("none.jpg");
    const Step begin = [&](kelPDFDocument& d) { d.BeginDocument(path); };
    const Step page = [](kelPDFDocument& d) { d.BeginPage(100, 100, 1, 0, 0, 0, 0, 0, 0); };
    const Step endPage = [](kelPDFDocument& d) { d.EndPage(); };
    const Step end = [](kelPDFDocument& d) { d.EndDocument(); };
    const Step attach = [&](kelPDFDocument& d) { d.AttachFile(path, "k", ""); };
    const Step load = [&](kelPDFDocument& d) { d.LoadImage(jpeg, 1, 1, 1); };
    const Step draw = [](kelPDFDocument& d) { d.DrawEntity(nullptr); };
    struct Case {
        const char* name;
        std::vector<Step> before;
        Step refused;
        const char* text;
    };
    // Ending has two texts. A document that was begun but has no page gets its own, while ending
    // inside an open page is answered like ending a document that never began.
    const Case cases[] = {
        {"begin twice", {begin}, begin, PDF_ERR_BEGIN_TWICE},
        {"end right after begin", {begin}, end, PDF_ERR_END_NO_PAGE},
        {"end inside a page", {begin, page}, end, PDF_ERR_END_NOT_BEGUN},
        {"end without begin", {}, end, PDF_ERR_END_NOT_BEGUN},
        {"attach after load", {begin, load}, attach, PDF_ERR_ATTACH},
        {"load after a page", {begin, page}, load, PDF_ERR_LOAD},
        {"page twice", {begin, page}, page, PDF_ERR_BEGIN_PAGE},
        {"draw between pages", {begin, page, endPage}, draw, PDF_ERR_DRAW},
        {"end page twice", {begin, page, endPage}, endPage, PDF_ERR_END_PAGE},
        {"page before begin", {}, page, PDF_ERR_BEGIN_PAGE},
    };
    for (const Case& c : cases) {
        // Each case gets a new document, so the stage reached in one case can't excuse or cause a
        // refusal in the next.
        kelPDFDocument document(&view_);
        for (const Step& step : c.before)
            step(document);
        try {
            // The call has to throw. If it returns, the next line records the failure and the loop
            // goes on to the remaining cases.
            c.refused(document);
            ADD_FAILURE() << c.name << ": not refused";
        } catch (const PdfOrderError& error) {
            // Compares the characters, not the pointers, so the text must match the constant
            // exactly.
            EXPECT_STREQ(error.what(), c.text) << c.name;
        }
    }
    // A null entity inside a page draws nothing; the object begins again
    // after its end.
    kelPDFDocument document(&view_);
    ASSERT_TRUE(document.BeginDocument(path));
    page(document);
    document.DrawEntity(nullptr);
    endPage(document);
    EXPECT_TRUE(document.EndDocument());
    // Begins on the same object and path a second time, which shows that EndDocument brings the
    // order back to its start. This second document is left unfinished on purpose.
    EXPECT_TRUE(document.BeginDocument(path));
}

TEST_F(PdfDocumentTest, AnUncreatableTargetIsToldAndLeavesNoFile) {
    kelPDFDocument document(&view_);
    // The folders "missing/folder" are never made, so the target's directory does not exist and
    // BeginDocument has to return false instead of throwing.
    const std::string target = dir.file("missing/folder/x.pdf");
    EXPECT_FALSE(document.BeginDocument(target));
    // Checked with ASSERT because the next lines read messages[0]. One message also means that the
    // failure is not reported twice.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("cannot be created"), std::string::npos);
    EXPECT_NE(messages[0].find(target), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(PdfDocumentTest, AnAbandonedDocumentLeavesNoFileBeside) {
    {
        // The inner scope destroys the document while its page is still open, without EndPage or
        // EndDocument. The directory must then be empty, which rules out a leftover working file
        // as well as the target.
        kelPDFDocument document(&view_);
        ASSERT_TRUE(document.BeginDocument(dir.file("gone.pdf")));
        document.BeginPage(100, 100, 1, 0, 0, 0, 0, 0, 0);
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// A written PDF has the permissions a new file gets under the umask, or those
// of the file it replaces; a link is written through to the file it names and
// stays a link; a target that is no file (a pipe) is refused with the message
// naming it and stays what it was.
TEST_F(PdfDocumentTest, AWrittenFileKeepsTheModeALinkAndANodeThatIsNoFile) {
    // With umask 022 a new file asked for as 0666 ends up as 0644. The umask belongs to the whole
    // process, so the old value is kept and set again at the end.
    const mode_t before = ::umask(022);
    // stat follows links and returns the type of the file with its mode; the mask 07777 keeps the
    // permission bits. A path that can't be read gives 0, which matches none of the expected
    // modes.
    const auto modeOf = [](const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    };
    // Writes one empty page and returns false as soon as the target is refused, since BeginPage
    // would throw on a document that did not begin.
    const auto write = [this](const std::string& target) {
        kelPDFDocument document(&view_);
        if (!document.BeginDocument(target))
            return false;
        document.BeginPage(100, 100, 1, 0, 0, 0, 0, 0, 0);
        document.EndPage();
        return document.EndDocument();
    };
    struct Case {
        const char* what;
        mode_t existing;  // 0: no file there before
        mode_t expected;
    };
    // 0640 and 0600 are the telling cases: a mode taken from the umask would be 0644 for both, so
    // they pass only if the old file's permissions are carried over.
    for (const Case& c : {Case{"new", 0, 0644}, Case{"replacing 0644", 0644, 0644},
                          Case{"replacing 0640", 0640, 0640}, Case{"replacing 0600", 0600, 0600}}) {
        SCOPED_TRACE(c.what);
        // The case's text becomes part of the file name, so no case finds the file of an earlier
        // one.
        const std::string target = dir.file(std::string(c.what) + ".pdf");
        // The mode is set by chmod after writing, because the mode given at creation would be cut
        // by the umask.
        if (c.existing != 0) {
            WriteFileBytes(target, "old");
            ::chmod(target.c_str(), c.existing);
        }
        ASSERT_TRUE(write(target));
        EXPECT_EQ(modeOf(target), c.expected);
        // rfind with position 0 tests whether the text starts there, without searching further. It
        // also shows that the old content is gone.
        EXPECT_EQ(ReadFileBytes(target).rfind("%PDF-1.4", 0), 0u);
    }
    // The real file lies in a folder of its own, so the link and the file it names have different
    // directories. A working file put beside the real one would be in "sheets", not beside the
    // link.
    std::filesystem::create_directory(dir.file("sheets"));
    const std::string named = dir.file("sheets/real.pdf");
    WriteFileBytes(named, "old");
    ::chmod(named.c_str(), 0664);
    // The link's text is relative and is resolved from the folder that holds the link, not from
    // the working directory of the test.
    std::filesystem::create_symlink("sheets/real.pdf", dir.file("link.pdf"));
    ASSERT_TRUE(write(dir.file("link.pdf")));
    // A file renamed onto the link's own path would replace the link, and this check would then
    // find a regular file.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.pdf")));
    EXPECT_EQ(ReadFileBytes(named).rfind("%PDF-1.4", 0), 0u);
    // 0664 has the group's write bit, which umask 022 would remove and leave 0644. Getting 0664
    // back shows that the mode came from the file that was replaced.
    EXPECT_EQ(modeOf(named), 0664u);

    // Opening a pipe for writing normally waits until someone reads it. Nothing reads this one, so
    // the target has to be refused by its type before such an open, or the test would hang.
    const std::string pipe = dir.file("pipe.pdf");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    messages.clear();
    EXPECT_FALSE(write(pipe));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(pipe), std::string::npos) << messages[0];
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    // Searches the subfolder as well, so working files left by the write through the link are
    // found too.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    ::umask(before);
}

TEST_F(PdfDocumentTest, PensColoursAndTextsBecomeTheirOperators) {
    struct Case {
        float weight;
        const char* width;
    };
    // A positive 25 gives half a point, a negative weight is a width in inches (0.5 times 72 is 36
    // points), and 0 becomes a thin 0.002 points instead of PDF's zero-width line.
    for (const Case& c : {Case{0, "0.002000 w"}, Case{-0.5f, "36.000000 w"}, Case{25, "0.500000 w"}}) {
        EntData* line = AddLine(0, 0, 1, 0, Color8(255, 128, 0), c.weight, 0);
        const std::string bytes = Page({line});
        // The leading newline ties the match to the start of a line, so a longer number ending in
        // the same digits can't pass. The width is expected directly before the q that saves the
        // graphics state.
        EXPECT_NE(bytes.find(std::string("\n") + c.width + "\nq\n"), std::string::npos) << c.weight;
        // Each channel is divided by 255: 128 becomes 0.501961. Stroke (RG) and fill (rg) are both
        // set to the pen's colour.
        EXPECT_NE(bytes.find("1.000000 0.501961 0.000000 RG\n1.000000 0.501961 0.000000 rg\n"),
                  std::string::npos);
        EXPECT_NE(bytes.find("0.000000 0.000000 m\n72.000000 0.000000 l\nS\nQ\n"), std::string::npos);
    }

    TextClass text(Pt3D(1, 2, 0), "a(b)c\\d");
    text.Flags().shown = 1;
    const std::string bytes = Page({&text});
    // The position (1, 2) becomes (72, 144) with no flip of y. Parentheses and backslashes delimit
    // or escape in a PDF string, so each gets a backslash before it.
    EXPECT_NE(bytes.find("72.000 144.000 Td\n(a\\(b\\)c\\\\d) Tj\n"), std::string::npos);
    // The encoding's object number follows the page count: the one page adds 2 in front of the
    // fixed 324, giving 326. Adding pages, images or attachments to the sample would shift it.
    EXPECT_NE(bytes.find("/Encoding " + std::to_string(2 + 324) + " 0 R"), std::string::npos);

    struct Font {
        const char* name;
        uint8_t style;
        const char* resource;
    };
    // An unknown face falls back to F137 instead of failing. The Arial numbers don't rise with the
    // style: style 2 gives F8 and style 3 gives F7, so a mix-up of the two shows here.
    for (const Font& f : {Font{"No Such Face", 0, "F137"}, Font{"Arial", 1, "F6"}, Font{"Arial", 2, "F8"},
                          Font{"Arial", 3, "F7"}, Font{"Arial", 0, "F5"}})
        EXPECT_EQ(PDF_FontResource(kelPDFDocument::FontCode(f.name, f.style)), f.resource)
            << f.name << f.style;
}

TEST_F(PdfDocumentTest, ALineOfSegmentPairsWritesItsOwnPen) {
    const Pt3D points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    // Drawn first with another colour. If the segment pairs did not write their own pen, they
    // would come out in this red and the blue RG would be absent.
    auto* red = AddLine(0, 0, 1, 0, Color8(255, 0, 0), 25, 0);
    auto* pairs = new LineClass(points, 4);
    // With this subtype, points 0 and 1 form one piece and points 2 and 3 another, with no stroke
    // from point 1 to point 2.
    pairs->SetSubType(LINE_SEGMENTS);
    pairs->Pen().SetColor(Color8(0, 0, 255));
    model_.Append(pairs);
    const std::string bytes = Page({red, pairs});
    EXPECT_NE(bytes.find("0.000000 0.000000 1.000000 RG"), std::string::npos);
    // The second pair must start with a move of its own to (0, 72). A connected polyline would
    // reach that point with an l operator instead.
    EXPECT_NE(bytes.find("0.000000 72.000000 m\n72.000000 72.000000 l\nS\nQ\n"), std::string::npos);
}

TEST_F(PdfDocumentTest, RenderedPageShowsTheRedLineTheFilledBoxAndTheText) {
    if (!Has("pdftoppm") || !Has("pdftotext"))
        GTEST_SKIP() << "poppler-utils are not installed";
    // The negative weight is 0.05 inches, or 3.6 points, so at 72 dots an inch the line is several
    // pixels thick and the row probed below lies inside it.
    EntData* line = AddLine(1, 1, 7, 1, Color8(255, 0, 0), -0.05f, 0);
    auto* box = new PolyClass();
    // Five points for four corners: the last repeats the first and closes the outline.
    const Pt3D corners[] = {{2, 4, 0}, {5, 4, 0}, {5, 7, 0}, {2, 7, 0}, {2, 4, 0}};
    box->AssignPts(corners, 5);
    box->SetSubType(5);
    box->Block().fillPattern = 1;
    box->Block().fillColor = Color8(0, 0, 200);
    model_.Append(box);
    TextClass text(Pt3D(1, 9, 0), "Torvex drawing");
    const std::string bytes = Page({line, box, &text});
    EXPECT_NE(Capture("pdftotext " + dir.file("page.pdf") + " -").find("Torvex drawing"), std::string::npos);
    ASSERT_EQ(std::system(("pdftoppm -r 72 -png -singlefile " + dir.file("page.pdf") + " " +
                           dir.file("shot") + " >/dev/null 2>&1")
                              .c_str()),
              0);
    // The picture probed through ImageMagick-free means: pdftoppm's PPM output.
    ASSERT_EQ(
        std::system(("pdftoppm -r 72 -singlefile " + dir.file("page.pdf") + " " + dir.file("shot")).c_str()),
        0);
    // The singlefile option leaves the page number out of the name, so the picture is found as
    // shot.ppm.
    const std::string ppm = ReadFileBytes(dir.file("shot.ppm"));
    // Header "P6\n612 792\n255\n".
    std::smatch m;
    // The last \s takes exactly one byte. A pixel byte that happens to look like white space must
    // stay with the data, or each later pixel would be read from the wrong place.
    ASSERT_TRUE(std::regex_search(ppm, m, std::regex("^P6\\s+(\\d+)\\s+(\\d+)\\s+255\\s")));
    const int width = std::stoi(m[1]), height = std::stoi(m[2]);
    const std::size_t data = static_cast<std::size_t>(m.length(0));
    // PPM rows run from the top down while the page counts from the bottom. With a height of 792,
    // y = 72 is row 719; three bytes make a pixel.
    auto pixel = [&](int x, int yFromBottom) {
        const std::size_t at = data + 3 * (static_cast<std::size_t>(height - 1 - yFromBottom) * width + x);
        // The cast to unsigned char keeps bytes of 128 and above from turning negative where char
        // is signed.
        return std::vector<int>{static_cast<unsigned char>(ppm[at]), static_cast<unsigned char>(ppm[at + 1]),
                                static_cast<unsigned char>(ppm[at + 2])};
    };
    // At 72 dots an inch one pixel is one point, so this is the page position (4, 1) inches, the
    // middle of the line. The limits leave room for smoothing at edges.
    const std::vector<int> onLine = pixel(4 * 72, 72);
    EXPECT_GT(onLine[0], 200);
    EXPECT_LT(onLine[1], 80);
    // Pixel (252, 396) is 3.5 by 5.5 inches, the centre of the box, far from its outline.
    const std::vector<int> inBox = pixel(3 * 72 + 36, 5 * 72 + 36);
    EXPECT_LT(inBox[0], 60);
    EXPECT_GT(inBox[2], 150);
    // The point (8, 3) inches lies outside everything drawn. White adds up to 765, so a sum above
    // 700 means bare paper.
    const std::vector<int> blank = pixel(8 * 72, 3 * 72);
    EXPECT_GT(blank[0] + blank[1] + blank[2], 700);
}

// One quadrilateral face for the facet access of meshes.
DPt3D gQuad[4];
FacetRec gFace;
// Hands out the addresses of the two globals, not copies. The source is registered as a plain
// function, so it can't capture a test's locals; the test changes the globals before each drawing
// instead.
bool QuadSource(EntData* /*entity*/, FacetMeshView* out) {
    out->pointCount = 4;
    out->points = gQuad;
    out->facetCount = 1;
    out->facets = &gFace;
    return true;
}

TEST_F(PdfDocumentTest, MeshQuadsAreFilledOnceOrAsTwoTrianglesWhenWarped) {
    // Registers the source for entity type 3 and keeps the former one. The table outlives the
    // test, so the former source has to be put back at the end.
    const FacetMeshSource previous = Ent_SetFacetMeshSource(3, &QuadSource);
    // Zero-based places in gQuad, in order round the square.
    gFace.point0 = 0, gFace.point1 = 1, gFace.point2 = 2, gFace.point3 = 3;
    struct Case {
        double lift;
        std::size_t fills;
    };
    // With no lift the four corners share a plane and one fill is enough. Raising the last corner
    // by 0.5 takes it out of the plane of the other three, so the face must come as two triangles.
    for (const Case& c : {Case{0, 1}, Case{0.5, 2}}) {
        gQuad[0] = {0, 0, 0};
        gQuad[1] = {1, 0, 0};
        gQuad[2] = {1, 1, 0};
        gQuad[3] = {0, 1, static_cast<float>(c.lift)};
        // A bare entity given the type the source was registered for; it has no geometry of its
        // own, so the shape drawn comes from QuadSource.
        EntData mesh;
        mesh.SetType(3);
        mesh.Pen().SetColor(Color8(0, 0, 0));
        const std::string bytes = Page({&mesh});
        std::size_t fills = 0;
        // B fills and strokes a path, so its count is the number of filled faces. The search moves
        // on by one character, which lets two neighbouring operators share a newline.
        for (std::size_t at = bytes.find("\nB\n"); at != std::string::npos; at = bytes.find("\nB\n", at + 1))
            ++fills;
        EXPECT_EQ(fills, c.fills) << c.lift;
        // A black body is shaded from grey, never drawn black.
        EXPECT_EQ(bytes.find("0.000000 0.000000 0.000000 rg"), std::string::npos);
    }
    Ent_SetFacetMeshSource(3, previous);
}

TEST_F(PdfDocumentTest, PageSizesFollowTheLimits) {
    // 72 points an inch divided by 25.4 millimetres gives about 2.8346, so 210 becomes 595.28:
    // unit 2 is the millimetre.
    EXPECT_NEAR(210 * PDFExport_UnitFactor(2), 595.28, 0.005);
    // The third argument is a margin that counts towards the limit: 21600 + 2 = 21602 is scaled
    // down to 14400, and the width returned leaves the margin out.
    const PdfFit wide = PDFExport_FitToLimits(21600, 100, 2);
    EXPECT_DOUBLE_EQ(wide.width + 2, 14400);
    EXPECT_DOUBLE_EQ(wide.scale, 14400.0 / 21602.0);
    // A height of 1 is raised to the smallest page side of 3. The offset is half of what was
    // added, (3 - 1) / 2 = 1, which keeps the drawing centred; the scale is not touched.
    const PdfFit flat = PDFExport_FitToLimits(500, 1, 2);
    EXPECT_DOUBLE_EQ(flat.height, 3);
    EXPECT_DOUBLE_EQ(flat.offsetY, 1);
    EXPECT_DOUBLE_EQ(flat.scale, 1);
}

// A drawing that puts nothing on any page is refused with one message before any
// page is sized: no question about page limits, no file, the layers as they were.
TEST_F(PdfDocumentTest, AnEmptyDrawingIsRefusedWithAMessageBeforeAnyPage) {
    const int16_t a = layers_.AddLayer("A", 0, 0);
    const int16_t b = layers_.AddLayer("B", 0, 0);
    // The line is in the model and on layer B but not shown, so a check that merely counts a
    // layer's entities would wrongly accept the last case.
    AddLine(0, 0, 2, 0, Color8(255, 0, 0), 1, b)->Flags().shown = 0;
    struct Case {
        const char* name;
        bool layerTable;
        std::vector<IdSet> pages;
    };
    const Case cases[] = {
        {"no layer table", false, {}},
        {"visible layers holding nothing", true, {}},
        {"a page of an empty layer", true, {IdSet{static_cast<uint16_t>(a)}}},
        {"a page of a layer holding only an unshown line", true, {IdSet{static_cast<uint16_t>(b)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurrentLayerTable = c.layerTable ? &layers_ : nullptr;
        // Taken anew for each case, since the layer table itself changes between cases and may be
        // null.
        const IdSet before = PDFExport_SaveLayerState();
        messages.clear();
        questions.clear();
        PdfExportOptions options;
        options.pages = c.pages;
        const std::string target = dir.file("empty.pdf");
        EXPECT_EQ(PDFExport_Run(target, options, &view_), 0);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("nothing"), std::string::npos) << messages[0];
        // The streamed text is evaluated only when the check fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(questions.empty()) << questions.front();
        EXPECT_FALSE(std::filesystem::exists(target));
        EXPECT_EQ(PDFExport_SaveLayerState(), before);
    }
}

TEST_F(PdfDocumentTest, TwoPagesOfLayerSetsUnderACommaLocale) {
    // Stays in force for the whole export, so any number printed through the C locale would come
    // out with a comma.
    CommaLocale comma;
    const int16_t a = layers_.AddLayer("A", 0, 0);
    const int16_t b = layers_.AddLayer("B", 0, 0);
    // One line on each layer, 2 inches across on A and 3 inches up on B, so the two pages have
    // different extents. A question about such a flat page gets the default yes.
    AddLine(0, 0, 2, 0, Color8(255, 0, 0), 1, a);
    AddLine(0, 0, 0, 3, Color8(0, 0, 255), 1, b);
    const IdSet before = PDFExport_SaveLayerState();
    PdfExportOptions options;
    options.pages = {IdSet{static_cast<uint16_t>(a)}, IdSet{static_cast<uint16_t>(b)}};
    const std::string target = dir.file("two.pdf");
    ASSERT_EQ(PDFExport_Run(target, options, &view_), 1);
    // Each page shows its own set of layers in turn, so the visible layers have to be set back
    // after the last one.
    EXPECT_EQ(PDFExport_SaveLayerState(), before);
    const std::string bytes = ReadFileBytes(target);
    EXPECT_NE(bytes.find("/Count 2\n"), std::string::npos);
    // Without a comma locale on the machine the search would prove nothing, so it is made only
    // when the locale took effect.
    if (comma.Active())
        EXPECT_FALSE(std::regex_search(bytes, std::regex("[0-9],[0-9]")));
    if (Has("pdfinfo"))
        EXPECT_TRUE(std::regex_search(Capture("pdfinfo " + target), std::regex("Pages: +2\n")));
}

TEST_F(PdfDocumentTest, SelectionOnlyDrawsTheSelectedAndKeepsThePageOfAnUnselectedSet) {
    const int16_t a = layers_.AddLayer("A", 0, 0);
    const int16_t b = layers_.AddLayer("B", 0, 0);
    // The three colours tell the lines apart in the output: red is selected, green shares its
    // layer but is not selected, and blue is an unselected line on the other layer.
    EntData* selected = AddLine(0, 0, 2, 0, Color8(255, 0, 0), 1, a);
    selected->Flags().SetSelected(1);
    AddLine(0, 1, 2, 1, Color8(0, 255, 0), 1, a);
    AddLine(0, 2, 2, 2, Color8(0, 0, 255), 1, b);
    PdfExportOptions options;
    options.selectionOnly = true;
    options.pages = {IdSet{static_cast<uint16_t>(a)}, IdSet{static_cast<uint16_t>(b)}};
    const std::string target = dir.file("selected.pdf");
    ASSERT_EQ(PDFExport_Run(target, options, &view_), 1);
    const std::string bytes = ReadFileBytes(target);
    EXPECT_NE(bytes.find("1.000000 0.000000 0.000000 RG"), std::string::npos);
    EXPECT_EQ(bytes.find("0.000000 1.000000 0.000000 RG"), std::string::npos);
    EXPECT_EQ(bytes.find("0.000000 0.000000 1.000000 RG"), std::string::npos);
    // Layer B has nothing selected, yet its page is still counted, so page numbers keep matching
    // the list of sets.
    EXPECT_NE(bytes.find("/Count 2\n"), std::string::npos);
    // Showing one page's layers deselects the others' entities for a while;
    // the selection comes back.
    EXPECT_EQ(selected->Flags().IsSelected(), 1);
}

TEST_F(PdfDocumentTest, FailuresLeaveNoFileAndTheLayersAsTheyWere) {
    const int16_t a = layers_.AddLayer("A", 0, 0);
    AddLine(0, 0, 2, 0, Color8(255, 0, 0), 1, a);
    const IdSet before = PDFExport_SaveLayerState();
    // The current layer is compared separately, because the saved set of layers alone would not
    // show that it had changed.
    const int16_t current = layers_.GetCurrentIndex();

    // A flat drawing on an autofit page asks; cancel writes nothing.
    PdfExportOptions options;
    options.pages = {IdSet{static_cast<uint16_t>(a)}};
    answer = false;
    EXPECT_EQ(PDFExport_Run(dir.file("cancel.pdf"), options, &view_), 0);
    // One question, though the run could have gone further: a no ends the export at once.
    ASSERT_EQ(questions.size(), 1u);
    // The page is named as the user counts pages, from 1.
    EXPECT_NE(questions[0].find("\nPage 1\n"), std::string::npos) << questions[0];
    EXPECT_EQ(questions[0].find("Page 0"), std::string::npos) << questions[0];
    EXPECT_FALSE(std::filesystem::exists(dir.file("cancel.pdf")));
    EXPECT_EQ(PDFExport_SaveLayerState(), before);
    EXPECT_EQ(layers_.GetCurrentIndex(), current);

    // An unwritable target: 0, told once.
    answer = true;
    messages.clear();
    // The answer is yes again, so the run gets past the size question and fails at the file. The
    // layers must be restored on this path as well.
    EXPECT_EQ(PDFExport_Run(dir.file("no/such/x.pdf"), options, &view_), 0);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(PDFExport_SaveLayerState(), before);

    // A missing attachment: the file is written without it, and the message
    // names it.
    messages.clear();
    options.attachments = {dir.file("missing.txt")};
    // Returns 1 in spite of the message: a missing attachment is reported but does not stop the
    // export.
    EXPECT_EQ(PDFExport_Run(dir.file("partly.pdf"), options, &view_), 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("missing.txt"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir.file("partly.pdf")));
    EXPECT_EQ(PDFExport_SaveLayerState(), before);

    // A setup list shorter than the pages: the page without one follows the
    // drawing.
    options.attachments.clear();
    PdfPageSetup a4;
    a4.values[0] = 210;
    a4.values[1] = 297;
    a4.flag2 = false;
    options.units = 2;
    // The same layer set twice with a single setup in the list, so the second page has no entry at
    // its place. It must not read past the end of the list.
    options.pages.push_back(options.pages[0]);
    options.setups = {a4};
    EXPECT_EQ(PDFExport_Run(dir.file("short.pdf"), options, &view_), 1);
    const std::string bytes = ReadFileBytes(dir.file("short.pdf"));
    // 210 and 297 millimetres times 72 / 25.4. The fixed size comes from the setup, not from the
    // extents of the line.
    EXPECT_NE(bytes.find("/MediaBox [0 0 595.275591 841.889764]"), std::string::npos);
    // Looks for names that go on after ".pdf", as a working file beside its target would. One pass
    // at the end covers each run of this test, refused and finished alike.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().string().find(".pdf."), std::string::npos) << entry.path();
}

// How often a text occurs in the bytes.
std::size_t Count(const std::string& bytes, const std::string& text) {
    std::size_t n = 0;
    // Moves on by one character and not by the length of the text, so "\nS\nS\n" counts as two
    // strokes although they share a newline.
    for (std::size_t at = bytes.find(text); at != std::string::npos; at = bytes.find(text, at + 1))
        ++n;
    return n;
}

// A camera of the view entity looking from the eye at the origin.
std::unique_ptr<ViewClass> Camera(const Pt3D& eye) {
    auto camera = std::make_unique<ViewClass>();
    // The target is the origin, so the eye is also the viewing direction. Close to the z axis, z
    // can't serve as the up direction and y is used: (0, 0, 10) is vertical as 10 > 9.9, while (3,
    // -4, 5) is not, as 5 < 7.
    const bool vertical = std::fabs(eye.z) > 0.99 * std::sqrt(eye.x * eye.x + eye.y * eye.y + eye.z * eye.z);
    camera->SetEyeAndTarget(eye, Pt3D(0, 0, 0), vertical ? Pt3D(0, 1, 0) : Pt3D(0, 0, 1));
    return camera;
}

TEST_F(PdfDocumentTest, SolidsAndSurfacesFollowTheDisplayMode) {
    RenderOptions options;
    RenderOptions* const saved = gRenderOptions;
    // The global points at a local object here, so the saved pointer must go back before the test
    // returns.
    gRenderOptions = &options;
    // Seen at an angle, a block shows some edges and hides others.
    std::unique_ptr<ViewClass> camera = Camera(Pt3D(3, -4, 5));
    // The document gets the same camera as the two globals, so hidden edges are worked out for the
    // view that is drawn. TearDown takes the globals off this local camera.
    CurrentView = WindowView = camera.get();
    auto* solid = new SolidClass();
    solid->SetSubType(solidsub::plain);
    solid->Flags().shown = 1;
    solid->Pen().SetColor(Color8(200, 0, 0));
    ASSERT_EQ(GEI_ReplaceBody(solid, KernelObject::OfBody(tvk::makeBlock(tvk::Frame{}, 2, 1, 1).body), false),
              1);
    model_.Append(solid);
    // Selected on purpose: a drawing that used the highlight colour, or that changed the selection
    // while finding hidden edges, would show up in the checks below.
    solid->Flags().SetSelected(1);

    // Sets the mode first and then draws into a new document. The file name is the same for each
    // mode, so the bytes are returned before the next call overwrites them.
    auto page = [&](uint8_t mode) {
        options.staticMode = mode;
        kelPDFDocument document(camera.get());
        EXPECT_TRUE(document.BeginDocument(dir.file("solid.pdf")));
        // The block stands at the origin, so a shift of 300 points each way brings it onto the
        // page.
        document.BeginPage(612, 792, 1, 300, 300, 0, 0, 0, 0);
        document.DrawEntity(solid);
        document.EndPage();
        EXPECT_TRUE(document.EndDocument());
        if (Has("qpdf"))
            EXPECT_EQ(std::system(("qpdf --check " + dir.file("solid.pdf") + " >/dev/null 2>&1").c_str()), 0)
                << int(mode);
        return ReadFileBytes(dir.file("solid.pdf"));
    };
    const std::string hidden = page(RENDER_HIDDEN);
    const std::string dimmed = page(RENDER_HIDDEN_DIMMED);
    const std::string shaded = page(RENDER_PHONG);
    const std::string edged = page(RENDER_PHONG_EDGES);
    const std::string wire = page(RENDER_WIREFRAME);
    // Each visible piece is one stroke. An edge may be cut into several pieces, so nine is a lower
    // bound.
    const std::size_t visible = Count(hidden, "\nS\n");
    // Nine edges of a block show from a corner's side, three are hidden.
    EXPECT_GE(visible, 9u);
    EXPECT_GT(Count(dimmed, "\nS\n"), visible);
    EXPECT_EQ(Count(hidden, "\nB\n"), 0u);
    // Shaded: facets only; with edges: the same facets and the visible pieces.
    EXPECT_GT(Count(shaded, "\nB\n"), 0u);
    // The mode with edges must add strokes without changing the facets, and must add exactly the
    // pieces that the hidden-line mode found.
    EXPECT_EQ(Count(edged, "\nB\n"), Count(shaded, "\nB\n"));
    EXPECT_EQ(Count(edged, "\nS\n"), visible);
    // Wireframe: the twelve edge curves.
    EXPECT_GE(Count(wire, "\nS\n"), 12u);
    // The pieces show the solid's own colour, not the selection's, and the
    // selection stays.
    EXPECT_NE(hidden.find("0.784314 0.000000 0.000000 RG"), std::string::npos);
    EXPECT_EQ(solid->Flags().IsSelected(), 1);
    // The opposite direction: drawing must not leave the solid selected when it was not.
    solid->Flags().SetSelected(0);
    page(RENDER_HIDDEN);
    EXPECT_EQ(solid->Flags().IsSelected(), 0) << "an unselected solid stays unselected";
    gRenderOptions = saved;
}

TEST_F(PdfDocumentTest, CurvesAreSmoothBezierSpansThroughTheirPoints) {
    CircleClass circle(Pt3D(2, 2, 0), 1);
    circle.Flags().shown = 1;
    circle.Update();
    const std::string bytes = Page({&circle});
    // Every span ends on the circle (72 points an inch about (144, 144)), and
    // at every joint the two control points lie on one line through it.
    const std::regex span("([-0-9.]+) ([-0-9.]+) ([-0-9.]+) ([-0-9.]+) ([-0-9.]+) ([-0-9.]+) c\n");
    // Each entry holds the two control points and then the end point, as x and y pairs. The start
    // is not part of the operator; it is the end of the span before.
    std::vector<std::array<double, 6>> spans;
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), span); it != std::sregex_iterator();
         ++it) {
        std::array<double, 6> v{};
        for (int k = 0; k < 6; ++k)
            v[static_cast<std::size_t>(k)] = std::stod((*it)[k + 1]);
        spans.push_back(v);
    }
    ASSERT_GE(spans.size(), 8u);
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const auto& a = spans[i];
        EXPECT_NEAR(std::hypot(a[4] - 144, a[5] - 144), 72, 0.01) << i;
        // The middle of the span stays on the circle too.
        const double mx = (a[4] + 3 * a[2] + 3 * a[0] + (i ? spans[i - 1][4] : a[4])) / 8;
        if (i > 0)
            EXPECT_NEAR(std::hypot(mx - 144, (a[5] + 3 * a[3] + 3 * a[1] + spans[i - 1][5]) / 8 - 144), 72,
                        0.5)
                << i;
        if (i + 1 < spans.size()) {
            const auto& b = spans[i + 1];
            // The cross product of the direction into the joint and the direction out of it. Zero
            // means the two are parallel, so the curve has no corner there; the closing joint from
            // the last span to the first is not compared.
            const double cross = (a[4] - a[2]) * (b[1] - a[5]) - (a[5] - a[3]) * (b[0] - a[4]);
            EXPECT_NEAR(cross, 0, 1e-3) << i;
        }
    }
}

TEST_F(PdfDocumentTest, PicturesAndDrawingViewsArePlacedAndWhatCannotBeWrittenIsNamed) {
    auto* picture = new PictClass(0, 160, 0);
    // The second and third points, (3, 4) and (1, 3), are opposite corners and give the size of 2
    // by 1 inches. The fourth repeats the second, so placement can't depend on it.
    picture->SetPtsArray({Pt3D(1, 4, 0), Pt3D(3, 4, 0), Pt3D(1, 3, 0), Pt3D(3, 4, 0)});
    picture->Flags().shown = 1;
    model_.Append(picture);
    auto* broken = new PictClass();
    // Its name is the one thing the report can show the user, so the check below looks for it.
    broken->SetName("Lost scan");
    broken->SetPtsArray({Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(1, 1, 0)});
    broken->Flags().shown = 1;
    model_.Append(broken);

    // A drawing view of a picture and a line, at scale 1 with its frame over
    // the window of a camera looking down.
    auto* view = new AuxViewClass();
    view->SetSubType(AUXVIEW_MODEL);
    view->SetCamera(Camera(Pt3D(0, 0, 10)));
    // The frame on the sheet is 4 by 2 inches with its centre at (6, 7), the same size as the
    // window set below, hence scale 1. The model's origin lands at (432, 504) points.
    view->SetPtsArray({Pt3D(4, 8, 0), Pt3D(8, 6, 0)});
    AuxViewSettings& s = view->Settings();
    s.frameMinX = -2, s.frameMaxX = 2, s.frameMinY = -1, s.frameMaxY = 1;
    view->Flags().shown = 1;
    model_.Append(view);
    const Pt3D a(0, 0, 0), b(1, 0, 0);
    LineClass generated(&a, &b);
    generated.Flags().ownerViewId = view->GetId();
    PictClass shown(0, 0, 160);
    shown.SetPtsArray({Pt3D(-1, 1, 0), Pt3D(0, 1, 0), Pt3D(-1, 0, 0), Pt3D(0, 1, 0)});
    // The line hangs on the view as a child and the picture as a copy; both kinds of link have to
    // be followed to draw the view's content.
    link_Add(view, &generated, LINK_AUXVIEW_CHILD, 0, LINK_STATE_NORMAL);
    link_Add(view, &shown, LINK_AUXVIEW_COPY, 0, LINK_STATE_NORMAL);

    std::vector<std::string> problems;
    kelPDFDocument document(&view_);
    // Given before LoadImages, because a picture that can't be written may be found out at loading
    // as well as at drawing.
    document.CollectProblems(&problems);
    ASSERT_TRUE(document.BeginDocument(dir.file("pictures.pdf")));
    // Images must be loaded before the first page, or the order check refuses them. The view is in
    // the list too, since its linked picture needs an image of its own.
    document.LoadImages({picture, broken, view});
    document.BeginPage(612, 792, 1, 0, 0, 0, 0, 0, 0);
    for (EntData* e : std::vector<EntData*>{picture, broken, view})
        document.DrawEntity(e);
    document.EndPage();
    ASSERT_TRUE(document.EndDocument());
    // The linked line and picture are locals of this test, while the view belongs to the model;
    // the links have to go before those locals do.
    link_RemoveAll(view, 0, 0);

    const std::string bytes = ReadFileBytes(dir.file("pictures.pdf"));
    // The broken picture was both loaded and drawn but must be named once, and the two good
    // pictures not at all.
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    EXPECT_NE(problems[0].find("Lost scan"), std::string::npos) << problems[0];
    // The model's picture at its corners 2 and 3: 144 x 72 from (72, 216).
    EXPECT_NE(bytes.find("144 0 0 72 72 216 cm"), std::string::npos);
    // The view's line on the sheet, and its picture two points larger.
    EXPECT_EQ(Count(bytes, " Do\n"), 2u);
    // The picture's corner (-1, 0) lies at (5, 7) inches on the sheet, so (360, 504) points. Its
    // side of 72 points grows to 74 while the corner stays.
    EXPECT_NE(bytes.find("74 0 0 74 360 504 cm"), std::string::npos);
    // From the model's origin at (432, 504), one inch along x ends at 504.
    EXPECT_NE(bytes.find("432.000000 504.000000 m\n504.000000 504.000000 l\nS\n"), std::string::npos);
    if (Has("qpdf"))
        EXPECT_EQ(std::system(("qpdf --check " + dir.file("pictures.pdf") + " >/dev/null 2>&1").c_str()), 0);
    EXPECT_EQ(PDFExport_PageProgressText(2), "Drawing PDF page 2...");
}

}  // namespace
}  // namespace torvex::test
