// The output filters as a user reaches them: a red block opened from the
// command line, File > Export with a picture name typed into the picker gives
// a picture of the view with the block's red in it; a W3D name gives the
// refusal and no W3D file (nor a scene dump: the W3D options' "CreateLogFile"
// is off, and File > Export offers no options yet); a PDF name
// gives a PDF file of one page.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

constexpr size_t kExportRow = 7;

class OutputFilters : public DesktopTest {
  protected:
    // File > Export, the path typed into the picker's name field.
    bool ExportTo(const std::string& path) {
        WindowInfo picker;
        if (!ChooseFileRow(kExportRow, &picker, path))
            return false;
        const Rect& p = picker.rect;
        desktop_->Click(p.x + p.w / 2, p.y + p.h - 54);
        desktop_->Key("ctrl+a");
        desktop_->Type(path);
        desktop_->Key("Return");
        return true;
    }
};

TEST_F(OutputFilters, APictureOfTheViewAndTheSceneListing) {
    const std::string block = Scratch() + "/block.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "block", block));
    ASSERT_NO_FATAL_FAILURE(StartProgram({block}));
    desktop_->Key("ctrl+f");
    desktop_->Settle(2000);

    const std::string picture = Scratch() + "/view.png";
    ASSERT_TRUE(ExportTo(picture)) << "File > Export showed no picker";
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(picture); }, 15000)) << "no picture written";
    desktop_->Settle(2000);
    const QImage image(QString::fromStdString(picture));
    ASSERT_FALSE(image.isNull());
    KeepPicture(image, "output-filters-view.png");
    EXPECT_GT(image.width(), 100);
    EXPECT_GT(image.height(), 100);
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            red += qRed(p) > 150 && qGreen(p) < 90 && qBlue(p) < 90 ? 1 : 0;
        }
    EXPECT_GT(red, 200) << "the block's red is not in the picture";

    const std::string pdf = Scratch() + "/drawing.pdf";
    ASSERT_TRUE(ExportTo(pdf));
    EXPECT_EQ(WrittenPdfPages(pdf), 1) << "the PDF file is not a whole PDF of one page";
    desktop_->Settle(1000);

    const std::string scene = Scratch() + "/part.w3d";
    std::set<xcb_window_t> ids = WindowIds();
    ASSERT_TRUE(ExportTo(scene));
    EXPECT_TRUE(WaitUntil([&] { return WindowIds().size() > ids.size(); }, 15000))
        << "the refusal did not show";
    desktop_->Settle(2000);
    KeepPicture(Still(), "output-filters-w3d-refused.png");
    EXPECT_FALSE(std::filesystem::exists(scene + ".DebugInfo.txt")) << "a scene dump without the log option";
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck << " after the refusal";
    EXPECT_FALSE(std::filesystem::exists(scene));
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
