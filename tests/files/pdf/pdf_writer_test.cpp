// The PDF file writer: object numbers and byte offsets that readers accept,
// embedded files that come back byte for byte, font selection, numbers in
// the C form under any locale, and write failures reported.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <string>

#include "modeling/files/pdf/pdf_writer.h"
#include "modeling/files/pdf_state.h"
#include "tests/support/comma_locale.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// The smallest JPEG readers decode: one grey pixel.
const unsigned char kJpeg[] = {
    0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00, 0x08, 0x06, 0x06, 0x07, 0x06, 0x05, 0x08, 0x07, 0x07,
    0x07, 0x09, 0x09, 0x08, 0x0A, 0x0C, 0x14, 0x0D, 0x0C, 0x0B, 0x0B, 0x0C, 0x19, 0x12, 0x13, 0x0F,
    0x14, 0x1D, 0x1A, 0x1F, 0x1E, 0x1D, 0x1A, 0x1C, 0x1C, 0x20, 0x24, 0x2E, 0x27, 0x20, 0x22, 0x2C,
    0x23, 0x1C, 0x1C, 0x28, 0x37, 0x29, 0x2C, 0x30, 0x31, 0x34, 0x34, 0x34, 0x1F, 0x27, 0x39, 0x3D,
    0x38, 0x32, 0x3C, 0x2E, 0x33, 0x34, 0x32, 0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00, 0x01, 0x00, 0x01,
    0x01, 0x01, 0x11, 0x00, 0xFF, 0xC4, 0x00, 0x14, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x09, 0xFF, 0xC4, 0x00, 0x14, 0x10,
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00, 0x2A, 0x9F, 0xFF, 0xD9};

bool Has(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Returns the raw status from system; 0 means that the command ran and reported success. Its
// output is thrown away, so use Capture when the text matters.
int Shell(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
}

// Collects standard output. Error output is included only when the command itself redirects it, as
// the pdfinfo call does.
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

// Writes a file of a attachments, i images and p pages (a line and a text
// on each, the image placed once on each).
std::string WriteSample(const TempDir& dir, int a, int i, int p, const std::string& attachment) {
    // Keeps the order the object numbers rest on: attachments, then images, then pages. The
    // expected numbers in the tests below count on exactly this sequence.
    const std::string path = dir.file("sample.pdf");
    const std::string jpeg = dir.file("grey.jpg");
    // The picture contains zero bytes, so its length is passed along; built as a C string it would
    // stop at the first of them.
    WriteFileBytes(jpeg, std::string(reinterpret_cast<const char*>(kJpeg), sizeof kJpeg));
    EXPECT_EQ(PDF_Open(path), 1);
    for (int k = 0; k < a; ++k)
        EXPECT_EQ(PDF_AttachFile(attachment, "Attached file", "a(1).txt", "20270102070000", "5"), 0);
    // Holds the number of the last image added. Without images it stays at -1 and the pages place
    // none.
    int image = -1;
    for (int k = 0; k < i; ++k)
        image = PDF_AddImage(jpeg, 1, 1);
    for (int k = 0; k < p; ++k) {
        PDF_BeginContent(200, 100);
        PDF_SetColor(1, 0, 0);
        PDF_MoveTo(10, 10);
        PDF_LineTo(190, 10);
        PDF_Stroke();
        PDF_SelectFont(316, 12);
        // The label has parentheses on purpose, so each sample page also carries an escaped
        // string.
        PDF_Text(PDF_EscapeText("Page (" + std::to_string(k + 1) + ")"), 20, 50);
        if (image > 0)
            PDF_PlaceImage(image, 20, 20, 150, 60);
        PDF_EndContent();
    }
    EXPECT_EQ(PDF_Finish(), 0);
    return path;
}

// "N 0 obj" at its real offset, for every object of the file.
std::map<int, long> RealOffsets(const std::string& bytes) {
    // Walks the file line by line and notes where each object really starts, without using the
    // cross-reference table that it is there to check.
    std::map<int, long> offsets;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t end = bytes.find('\n', at);
        const std::string line = bytes.substr(at, end == std::string::npos ? std::string::npos : end - at);
        std::smatch m;
        static const std::regex kObj("^([0-9]+) 0 obj$");
        // The whole line must match, and the first place found for a number wins, so a later line
        // of the same form can't move an object.
        if (std::regex_match(line, m, kObj) && offsets.count(std::stoi(m[1])) == 0)
            offsets[std::stoi(m[1])] = static_cast<long>(at);
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return offsets;
}

struct Layout {
    // Numbers of attachments, images and pages, in the order WriteSample takes them.
    int a, i, p;
};

class PdfWriterLayout : public ::testing::TestWithParam<Layout> {};

TEST_P(PdfWriterLayout, ObjectNumbersFollowTheFormulasAndEveryOffsetIsTheRealOne) {
    const Layout c = GetParam();
    TempDir dir;
    const std::string source = dir.file("source.txt");
    WriteFileBytes(source, "hello");
    const std::string bytes = ReadFileBytes(WriteSample(dir, c.a, c.i, c.p, source));
    // Four objects for each attachment and two for each image and page come before the fixed
    // block. Layout {2, 1, 3} gives b = 8 + 2 + 6 = 16, the catalog as 16 + 325 = 341 and the last
    // object as 16 + 327 + 3 = 346.
    const int b = 4 * c.a + 2 * c.i + 2 * c.p;
    const int last = b + 327 + c.p;

    const std::map<int, long> offsets = RealOffsets(bytes);
    // Fatal on a mismatch, because the loop below looks up each number up to last and at() throws
    // on a missing one.
    ASSERT_EQ(static_cast<int>(offsets.size()), last);
    EXPECT_NE(bytes.find(std::to_string(b + 325) + " 0 obj\n<< /Type/Catalog"), std::string::npos);
    EXPECT_NE(bytes.find(std::to_string(b + 2) + " 0 obj\n<< /Type/Font"), std::string::npos);
    EXPECT_NE(bytes.find(std::to_string(b + 327) + " 0 obj\n<< /Type/Pages"), std::string::npos);
    EXPECT_NE(bytes.find("xref\n0 " + std::to_string(last + 1) + "\n"), std::string::npos);
    // The size is one more than the highest number, as it also counts the free entry of object 0.
    EXPECT_NE(bytes.find("/Size " + std::to_string(last + 1) + "\n/Root " + std::to_string(b + 325) + " 0 R"),
              std::string::npos);
    EXPECT_EQ(bytes.find("/UseAttachments") != std::string::npos, c.a > 0);

    // The newline in front keeps "startxref" from matching. If nothing is found, npos + 1 wraps to
    // 0, which the ASSERT below catches.
    const std::size_t xref = bytes.rfind("\nxref\n") + 1;
    const std::size_t startxref = bytes.rfind("startxref\n");
    ASSERT_GT(xref, 0u);
    EXPECT_EQ(std::stol(bytes.substr(startxref + 10)), static_cast<long>(xref));
    // Skips the line "xref" and the line with the count, then the 20 bytes of the entry for object
    // 0.
    std::size_t entry = bytes.find('\n', bytes.find('\n', xref) + 1) + 1 + 20;
    for (int n = 1; n <= last; ++n, entry += 20) {
        // An entry is exactly 20 bytes: ten digits of offset and these ten characters. One byte
        // more or less would shift all entries after it.
        ASSERT_EQ(bytes.substr(entry + 10, 10), " 00000 n \n") << n;
        EXPECT_EQ(std::stol(bytes.substr(entry, 10)), offsets.at(n)) << "object " << n;
    }
    if (Has("qpdf"))
        EXPECT_EQ(Shell("qpdf --check " + dir.file("sample.pdf")), 0);
    if (Has("pdfinfo")) {
        const std::string info = Capture("pdfinfo " + dir.file("sample.pdf") + " 2>&1");
        EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +" + std::to_string(c.p) + "\n"))) << info;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, PdfWriterLayout,
                         ::testing::Values(Layout{0, 0, 1}, Layout{1, 1, 1}, Layout{2, 1, 3},
                                           Layout{0, 2, 2}));

TEST(PdfWriter, OnePagePlainFileHasTheKnownNumbers) {
    TempDir dir;
    // The same formulas with b = 2: the first font descriptor is 3, the catalog 327 and the single
    // page object 330, so the size is 331.
    const std::string bytes = ReadFileBytes(WriteSample(dir, 0, 0, 1, ""));
    EXPECT_NE(bytes.find("\n3 0 obj\n<< /Type/FontDescriptor"), std::string::npos);
    EXPECT_NE(bytes.find("\n324 0 obj\n<< /Type/Font"), std::string::npos);
    EXPECT_NE(bytes.find("\n327 0 obj\n<< /Type/Catalog"), std::string::npos);
    EXPECT_NE(bytes.find("\n330 0 obj\n<</Type/Page\n"), std::string::npos);
    EXPECT_NE(bytes.find("xref\n0 331\n"), std::string::npos);
    EXPECT_NE(bytes.find("/Size 331"), std::string::npos);
    EXPECT_EQ(bytes.find("/XObject"), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - 5), "%%EOF");
}

TEST(PdfWriter, EmbeddedFilesComeBackByteForByte) {
    if (!Has("pdfdetach"))
        GTEST_SKIP() << "pdfdetach is not installed";
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string big;
    // 50000 bytes with a pattern that repeats after 251. As 251 is prime, a block lost or written
    // twice at a round size would shift the pattern and be noticed.
    for (int k = 0; k < 50000; ++k)
        big += static_cast<char>((k * 7919) % 251);
    // An empty file, a short one with a newline inside, and one long enough to need several reads.
    for (const Case& c : {Case{"empty", ""}, Case{"short", "a\nb"}, Case{"chunks", big}}) {
        TempDir dir;
        const std::string source = dir.file(c.name);
        WriteFileBytes(source, c.bytes);
        ASSERT_EQ(PDF_Open(dir.file("a.pdf")), 1);
        ASSERT_EQ(
            PDF_AttachFile(source, "Attached file", c.name, "20270102070000", std::to_string(c.bytes.size())),
            0);
        PDF_BeginContent(100, 100);
        PDF_EndContent();
        ASSERT_EQ(PDF_Finish(), 0);
        EXPECT_NE(Capture("pdfdetach -list " + dir.file("a.pdf")).find(c.name), std::string::npos) << c.name;
        ASSERT_EQ(Shell("pdfdetach -save 1 -o " + dir.file("back") + " " + dir.file("a.pdf")), 0) << c.name;
        EXPECT_EQ(ReadFileBytes(dir.file("back")), c.bytes) << c.name;
        if (Has("qpdf"))
            EXPECT_EQ(Shell("qpdf --check " + dir.file("a.pdf")), 0) << c.name;
    }
}

TEST(PdfWriter, UnreadableSourcesWriteNothing) {
    TempDir dir;
    ASSERT_EQ(PDF_Open(dir.file("a.pdf")), 1);
    // A failed attachment or image must not leave part of an object behind: the byte count is what
    // later offsets are built on, so it has to stay as it was.
    const int32_t before = PDF_State().byteCount;
    EXPECT_EQ(PDF_AttachFile(dir.file("missing"), "k", "n", "", "0"), -1);
    EXPECT_EQ(PDF_AddImage(dir.file("missing.jpg"), 1, 1), -1);
    EXPECT_EQ(PDF_State().byteCount, before);
    EXPECT_EQ(PDF_State().attachmentCount, 0);
    EXPECT_EQ(PDF_State().imageCount, 0);
    // Drops the file that is still open, so the next PDF_Open is judged by its path alone.
    PDF_Reset();
    EXPECT_EQ(PDF_Open(dir.file("no/such/folder/a.pdf")), -1);
}

TEST(PdfWriter, FontCodesSelectTheirResources) {
    struct Case {
        int32_t code;
        const char* resource;
    };
    // 399 is the last code with a resource of its own; 400 and -1 lie outside the range on either
    // side and fall back to F1. Neighbouring codes need not have neighbouring resources: 9, 10 and
    // 11 give F6, F7 and F8, but 4 gives F21.
    for (const Case& c :
         {Case{0, "F1"}, Case{3, "F1"}, Case{399, "F161"}, Case{400, "F1"}, Case{-1, "F1"}, Case{316, "F137"},
          Case{9, "F6"}, Case{11, "F8"}, Case{10, "F7"}, Case{4, "F21"}, Case{249, "F104"}}) {
        PDF_SelectFont(c.code, 9);
        EXPECT_EQ(PDF_State().currentFont, c.resource) << c.code;
    }
    EXPECT_STREQ(PDF_FamilyName(100), "");
    EXPECT_STREQ(PDF_FamilyName(79), "Helvetica");
}

TEST(PdfWriter, TextsAreEscapedAndCut) {
    EXPECT_EQ(PDF_EscapeText("a(b)c\\d"), "a\\(b\\)c\\\\d");
    EXPECT_EQ(PDF_EscapeText(std::string(300, 'x')).size(), 255u);
    // The escaped parenthesis needs two characters and just one is left below 255. It is dropped
    // whole, since a lone backslash at the end would escape the string's closing parenthesis.
    EXPECT_EQ(PDF_EscapeText(std::string(254, 'x') + "("), std::string(254, 'x'));
}

TEST(PdfWriter, NumbersKeepThePointUnderACommaLocale) {
    CommaLocale comma;
    if (!comma.Active())
        GTEST_SKIP() << "no comma-decimal locale";
    TempDir dir;
    ASSERT_EQ(PDF_Open(dir.file("a.pdf")), 1);
    // Sizes, widths and positions are printed in different places and with different numbers of
    // decimals, so one of each is written and checked.
    PDF_BeginContent(595.28, 841.89);
    PDF_SetLineWidth(0.5);
    PDF_SelectFont(316, 12.5);
    PDF_Text("x", 1.25, 2.5);
    PDF_EndContent();
    ASSERT_EQ(PDF_Finish(), 0);
    const std::string bytes = ReadFileBytes(dir.file("a.pdf"));
    EXPECT_NE(bytes.find("0.500000 w\n"), std::string::npos);
    EXPECT_NE(bytes.find("/F137 12.500000 Tf\n1.250 2.500 Td\n"), std::string::npos);
    EXPECT_NE(bytes.find("/MediaBox [0 0 595.280000 841.890000]"), std::string::npos);
    EXPECT_EQ(bytes.find("0,5"), std::string::npos);
}

TEST(PdfWriter, AFullDiskFailsTheFinish) {
    TempDir dir;
    const std::string path = dir.file("full.pdf");
    // The limit of 8192 bytes is set in a forked child, so it can't hit the files of the test
    // process. Even one empty page exceeds it: the table alone takes 331 entries of 20 bytes, 6620
    // in all, on top of the objects.
    const pid_t child = ForkWithFileSizeLimit(8192);
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so it neither runs the rest of the test nor the destructor
    // of the directory it shares with the parent.
    if (child == 0) {
        // Its own exit code tells a file that could not be opened from a finish that did not
        // report the failure.
        if (PDF_Open(path) != 1)
            ::_exit(3);
        PDF_BeginContent(100, 100);
        PDF_EndContent();
        ::_exit(PDF_Finish() == -1 && PDF_Failed() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal for passing the limit would fail here: the writer has to see the
    // failed write and return -1.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace torvex::test
