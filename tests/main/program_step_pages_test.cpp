// PDF pages of solids read from STEP files, under the program's wiring: a sphere, a pipe
// and a turned shaft written by OpenCASCADE's own writer, each read through the
// program's STEP import and exported in wireframe, hidden-line and shaded display as
// seen from the front, the page rendered by poppler's pdftoppm. A solid read from a file
// keeps no silhouettes of its own, yet every mode draws its outline from the page's view:
// every row of the page across the part carries ink on both sides of its axis.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "modeling/cad_entities/solids/solid.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/files/filters/stepfilter.h"
#include "modeling/files/pdf/pdf_export.h"
#include "modeling/files/xlat/stepread.h"
#include "tests/files/page_scene.h"
#include "tests/main/program_doc_fixture.h"
#include "tests/platform/kernel/io/outside_readers.h"

namespace torvex::test {
namespace {

using outside::StepFixture;

bool Has(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Anything but the paper's white: thin lines come out pale at this resolution.
bool Ink(QRgb p) {
    return std::min({qRed(p), qGreen(p), qBlue(p)}) < 225;
}

class ProgramStepPages : public ProgramDocFixture {
  protected:
    void SetUp() override {
        ProgramDocFixture::SetUp();
        savedOptions_ = gRenderOptions;
        gRenderOptions = &options_;
    }
    void TearDown() override {
        gRenderOptions = savedOptions_;
        ProgramDocFixture::TearDown();
    }
    // The page of the drawing in the mode, seen from the front, rendered at 100 pixels
    // an inch; a null picture when nothing was written.
    QImage Page(uint8_t mode, const std::string& name) {
        options_.staticMode = mode;
        // From the front, the part's axis up the page.
        std::unique_ptr<ViewClass> camera = PageCamera(Pt3D(0, -10, 0));
        camera->SetEyeAndTarget(Pt3D(0, -10, 2), Pt3D(0, 0, 2), Pt3D(0, 0, 1));
        // The window's view, as the drawing window would show it; the boxes of what is
        // shown follow it, as after any change of view.
        ViewClass* const window = gWindowView;
        ViewClass* const current = gCurView;
        view_SetViews(camera.get(), camera.get());
        globals->ExtentsStale = 1;
        const std::string pdf = dir.file(name + ".pdf");
        const int16_t written = PDFExport_Run(pdf, PdfExportOptions{}, camera.get());
        view_SetViews(window, current);
        if (written != 1)
            return QImage();
        const std::string stem = dir.file(name);
        const std::string command = "pdftoppm -r 100 -png -singlefile '" + pdf + "' '" + stem + "'";
        if (std::system(command.c_str()) != 0)
            return QImage();
        return QImage(QString::fromStdString(stem + ".png")).convertToFormat(QImage::Format_RGB32);
    }

    RenderOptions options_;
    RenderOptions* savedOptions_ = nullptr;
};

TEST_F(ProgramStepPages, EveryPageModeDrawsTheOutlineOfAnImportedSolid) {
    if (!Has("pdftoppm"))
        GTEST_SKIP() << "poppler-utils are not installed";
    struct Part {
        const char* name;
        StepFixture fixture;
    };
    struct Mode {
        const char* name;
        uint8_t code;
    };
    const Part parts[] = {
        {"sphere", StepFixture::sphere}, {"pipe", StepFixture::pipe}, {"turned", StepFixture::turnedPart}};
    const Mode modes[] = {
        {"wireframe", RENDER_WIREFRAME}, {"hidden", RENDER_HIDDEN}, {"shaded", RENDER_PHONG}};
    for (const Part& part : parts) {
        SCOPED_TRACE(part.name);
        document->model->Clear(1);
        const std::string path = dir.file(std::string(part.name) + ".stp");
        ASSERT_TRUE(outside::WriteStepFixture(path, part.fixture, "INCH"));
        kelSTEPFilterC filter(nullptr, 0, nullptr, "STEP");
        ASSERT_EQ(STEP_Import(SpecOf(path), &filter), 1) << (messages.empty() ? "" : messages.back());
        for (const Mode& mode : modes) {
            SCOPED_TRACE(mode.name);
            const QImage page = Page(mode.code, std::string(part.name) + "-" + mode.name);
            ASSERT_FALSE(page.isNull()) << "no page was written";
            // The page fits the part: each row from a tenth below its top to a tenth
            // above its bottom meets the outline left and right of the axis (edges
            // alone would leave the rows between a part's ends empty).
            int rows = 0, outlined = 0;
            const int half = page.width() / 2, clear = page.width() / 20;
            for (int y = page.height() / 10; y < page.height() * 9 / 10; ++y) {
                ++rows;
                bool left = false, right = false;
                for (int x = 0; x < half - clear; ++x) {
                    left = left || Ink(page.pixel(x, y));
                    right = right || Ink(page.pixel(page.width() - 1 - x, y));
                }
                outlined += left && right ? 1 : 0;
            }
            EXPECT_GT(outlined, rows * 9 / 10) << outlined << " of " << rows << " rows show the outline";
        }
    }
}

}  // namespace
}  // namespace torvex::test
