// The PDF page set-up as a user reaches it: File > Export of a drawing, the
// PDF row chosen and its "Page setup..." button clicked; in the set-up dialog
// "+" adds a page, the standard size A4 is chosen for it, its top margin
// typed, "Apply to all" gives the first page the same, and OK taken with the
// set-up kept with the drawing (as the dialog offers). The export then writes a PDF of two A4 pages, and
// a second export opens the set-up with both pages kept.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

constexpr size_t kExportRow = 7;
// The Import and Export dialog in dialog units: its size, the PDF row's
// "Page setup..." button on its options page and a place in its formats list.
constexpr double kUnitsWide = 449, kUnitsHigh = 265;
constexpr double kPageSetupX = 220, kPageSetupY = 122;
constexpr double kListX = 60, kListY = 60;
// The set-up dialog's client layout (pixels).
constexpr int kAddPageX = 42, kAddPageY = 282;
constexpr int kPagesListX = 60, kPagesRowTop = 28;
constexpr int kStandardSizeX = 420, kStandardSizeY = 50;
constexpr int kSizeListX = 580, kSizeListY = 50;
constexpr int kTopMarginX = 495, kTopMarginY = 191;
constexpr int kApplyAllX = 505, kApplyAllY = 262;
constexpr int kOkX = 255, kOkY = 427;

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

// The sizes of the first pages of a PDF in points, as pdfinfo reports them.
std::vector<std::pair<double, double>> PageSizes(const std::string& pdf, int pages) {
    std::vector<std::pair<double, double>> sizes;
    const std::string info = Capture("pdfinfo -f 1 -l " + std::to_string(pages) + " '" + pdf + "' 2>&1");
    const std::regex line(R"(Page +\d+ size: +([0-9.]+) x ([0-9.]+) pts)");
    for (auto it = std::sregex_iterator(info.begin(), info.end(), line); it != std::sregex_iterator(); ++it)
        sizes.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
    return sizes;
}

// The text lines of a list in the picture: bands of rows holding dark text,
// or light text on the selection's blue; a gap of one or two rows inside a
// line's text is no new band.
int ListRows(const QImage& picture, const Rect& area) {
    int rows = 0;
    int last = -10;
    for (int y = area.y; y < area.y + area.h && y < picture.height(); ++y) {
        bool dark = false, blue = false, light = false;
        for (int x = area.x; x < area.x + area.w && x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            dark = dark || qGray(p) < 100;
            blue = blue || qBlue(p) - qRed(p) > 80;
            light = light || qGray(p) > 230;
        }
        if (!dark && !(blue && light))
            continue;
        if (y - last > 3)
            ++rows;
        last = y;
    }
    return rows;
}

class PdfSetupDesktop : public DesktopTest {
  protected:
    // File > Export with the PDF row chosen and its "Page setup..." button
    // clicked: the set-up dialog that comes, laid out by layOut_; then OK of
    // the Import and Export dialog and the picker it opens.
    bool OpenPageSetup(const std::string& pdf, WindowInfo* setup, WindowInfo* picker) {
        bool opened = false;
        const bool chosen = ChooseFileRow(kExportRow, picker, pdf, [&](const WindowInfo& dialog) {
            const Rect& r = dialog.rect;
            const std::set<xcb_window_t> before = WindowIds();
            desktop_->Click(r.x + static_cast<int>(kPageSetupX * r.w / kUnitsWide),
                            r.y + static_cast<int>(kPageSetupY * r.h / kUnitsHigh));
            opened = WaitForDialog(before, setup);
            if (!opened)
                return;
            desktop_->Settle(2000);
            KeepPicture(desktop_->Capture(setup->rect), "pdf-setup-opened.png");
            layOut_(*setup);
            // The formats list takes the keys again (the PDF row typed once
            // more), so that Return is the dialog's OK and not the button.
            desktop_->Click(r.x + static_cast<int>(kListX * r.w / kUnitsWide),
                            r.y + static_cast<int>(kListY * r.h / kUnitsHigh));
            desktop_->Settle(800);
            desktop_->Type("*.PDF");
            desktop_->Settle(800);
        });
        return chosen && opened;
    }
    std::function<void(const WindowInfo&)> layOut_;
};

TEST_F(PdfSetupDesktop, TwoA4PagesLaidOutInTheSetUpAreWrittenAndKept) {
    const std::string kinds = Scratch() + "/kinds.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "dxfkinds", kinds));
    ASSERT_NO_FATAL_FAILURE(StartProgram({kinds}));
    desktop_->Key("ctrl+f");
    desktop_->Settle(2000);

    bool closed = false;
    layOut_ = [&](const WindowInfo& setup) {
        const Rect& r = setup.rect;
        const auto click = [&](int x, int y) {
            desktop_->Click(r.x + x, r.y + y);
            desktop_->Settle(800);
        };
        click(kAddPageX, kAddPageY);
        click(kStandardSizeX, kStandardSizeY);
        // The first size of the list, A4.
        click(kSizeListX, kSizeListY);
        desktop_->Key("Home");
        desktop_->Key("Return");
        desktop_->Settle(800);
        click(kTopMarginX, kTopMarginY);
        desktop_->Key("ctrl+a");
        desktop_->Type("1");
        desktop_->Settle(500);
        click(kApplyAllX, kApplyAllY);
        KeepPicture(desktop_->Capture(r), "pdf-setup-laid-out.png");
        click(kOkX, kOkY);
        closed = WaitUntil([&] { return !desktop_->FindWindow(setup.name, false, nullptr); }, 5000);
        desktop_->Settle(1000);
        KeepPicture(desktop_->Capture(), "pdf-setup-closed.png");
    };
    const std::string pdf = Scratch() + "/pages.pdf";
    WindowInfo setup, picker;
    ASSERT_TRUE(OpenPageSetup(pdf, &setup, &picker)) << "Page setup... opened no dialog";
    ASSERT_TRUE(closed) << "OK left the set-up dialog open";
    desktop_->Key("ctrl+a");
    desktop_->Type(pdf);
    desktop_->Key("Return");
    const int pages = WrittenPdfPages(pdf);
    KeepPicture(Still(), "pdf-setup-written.png");
    ASSERT_EQ(pages, 2) << "no whole PDF file of two pages";
    desktop_->Settle(2000);
    const std::vector<std::pair<double, double>> sizes = PageSizes(pdf, pages);
    ASSERT_EQ(sizes.size(), 2u) << Capture("pdfinfo -f 1 -l 2 '" + pdf + "' 2>&1");
    for (const auto& [w, h] : sizes) {
        EXPECT_NEAR(w, 595.3, 0.1);
        EXPECT_NEAR(h, 841.9, 0.1);
    }

    // Kept with the window: the next export's set-up lists both pages.
    QImage kept;
    layOut_ = [&](const WindowInfo& again) {
        kept = desktop_->Capture(again.rect);
        desktop_->Key("Escape");
        desktop_->Settle(1000);
    };
    const std::set<xcb_window_t> before = WindowIds();
    const std::string second = Scratch() + "/again.pdf";
    ASSERT_TRUE(OpenPageSetup(second, &setup, &picker)) << "Page setup... opened no dialog the second time";
    desktop_->Key("Escape");
    desktop_->Settle(1500);
    for (const std::string& stuck : AnswerNewWindows(before))
        ADD_FAILURE() << stuck << " after the second export was left";
    EXPECT_EQ(ListRows(kept, {kPagesListX - 36, kPagesRowTop, 88, 235}), 2) << "the set-up kept no two pages";
    EXPECT_TRUE(program_->Running());
}

}  // namespace
}  // namespace torvex::desktop
