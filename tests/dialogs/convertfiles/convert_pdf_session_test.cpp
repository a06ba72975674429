// File > Batch Convert of a drawing of two layers into a PDF file in the
// running program (under xvfb-run), under a comma-decimal locale: the PDF
// filter's page setup, confirmed in a stand-in for the options dialog, puts
// each layer on a page of its own; the file has two pages, each with its own
// layer's text, and every number written has a decimal point.
#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "modeling/base/filespecs.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/files/doc_save.h"
#include "modeling/files/filters/ffltrPDF.h"
#include "modeling/win2d/win2d_system.h"
#include "tests/dialogs/convertfiles/convert_session.h"
#include "tests/support/comma_locale.h"

namespace torvex::test {
namespace {

// The options dialog as a user confirms it with one page per layer set.
class PagesDialog : public PdfOptionsDialogPort {
  public:
    explicit PagesDialog(std::vector<IdSet> pages) : pages_(std::move(pages)) {}
    bool Run(PdfPageSetupState* setup) override {
        ++runs;
        setup->pageLayerSets = pages_;
        setup->pages.assign(pages_.size(), PdfPageSetup{{0, 0, 0, 0, 0, 0}, false, true, 0});
        return true;
    }
    int runs = 0;

  private:
    std::vector<IdSet> pages_;
};

// Opening the result is recorded, not done.
class RecordingLauncher : public ShellLauncher {
  public:
    bool Open(const std::string& /*verb*/, const std::string& target) override {
        opened.push_back(target);
        return true;
    }
    std::vector<std::string> opened;
};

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

TEST_F(BatchConvertSession, TwoLayersBecomeTwoPdfPagesWithPointDecimals) {
    if (std::system("command -v pdfinfo >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "poppler-utils are not installed";
    ASSERT_NE(CurrentLayerTable, nullptr);
    const int16_t north = CurrentLayerTable->AddLayer("North", 0, 0);
    const int16_t south = CurrentLayerTable->AddLayer("South", 0, 0);
    for (auto [layer, word, y] :
         {std::tuple{north, "Northern wing", 1.0}, std::tuple{south, "Southern wing", 3.0}}) {
        auto* text = new TextClass(Pt3D(0.5, y, 0), word);
        text->Flags().layer = layer;
        text->Flags().shown = 1;
        ModelList->Append(text);
    }
    const std::string source = dir_.file("wings.tx");
    FileSpec spec;
    spec.SetPath(source);
    ASSERT_EQ(DOC_SaveNative(spec, 1, 0), 1);

    CommaLocale comma;
    PagesDialog dialog({IdSet{static_cast<uint16_t>(north)}, IdSet{static_cast<uint16_t>(south)}});
    pdf_SetOptionsDialogPort(&dialog);
    RecordingLauncher launcher;
    win_SetLauncher(&launcher);
    const std::string target = dir_.file("wings.pdf");
    Convert("*.TX", "*.PDF", source, target, false, [](kelConvertFilesDlgC* convert) {
        // The filter's "Page setup..." button.
        auto* pdf = dynamic_cast<kelPDFFilterC*>(convert->CurrentOutput());
        ASSERT_NE(pdf, nullptr) << "the output is not the PDF filter";
        pdf->EditPageSetup();
    });
    win_SetLauncher(nullptr);
    pdf_SetOptionsDialogPort(nullptr);
    EXPECT_EQ(dialog.runs, 1);

    EXPECT_TRUE(std::regex_search(Capture("pdfinfo " + target), std::regex("Pages: +2\n")));
    const std::string first = Capture("pdftotext -f 1 -l 1 " + target + " -");
    const std::string second = Capture("pdftotext -f 2 -l 2 " + target + " -");
    EXPECT_NE(first.find("Northern wing"), std::string::npos) << first;
    EXPECT_EQ(first.find("Southern wing"), std::string::npos) << first;
    EXPECT_NE(second.find("Southern wing"), std::string::npos) << second;
    if (comma.Active()) {
        EXPECT_FALSE(std::regex_search(ReadFileBytes(target), std::regex("[0-9],[0-9]")));
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
        EXPECT_EQ(entry.path().string().find(".pdf."), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace torvex::test
