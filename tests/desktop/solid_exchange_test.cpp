// Solid exchange files as a user reaches them: a red block opened from the
// command line is exported through File > Export with "*.SAT" chosen in the
// picker and the path typed, and the file holds a SAT body. Its window
// closed, a new drawing imports the file through File > Import and shows the
// block.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

constexpr size_t kExportRow = 7;
// The export picker's types: the native type, six plain types that write,
// "*.IGS, *.IGES", "*.STP, *.STEP", then "*.SAT".
constexpr int kSatTypeDowns = 9;

class DesktopSolidExchange : public DesktopTest {
  protected:
    // File > Export with the picker's type chosen by Down presses and the path typed.
    void ExportAs(int typeDowns, const std::string& path, const std::string& picture) {
        WindowInfo picker;
        ASSERT_TRUE(ChooseFileRow(kExportRow, &picker, path)) << "File > Export showed no picker";
        ChooseTypeAndName(picker, typeDowns, path, picture);
    }
};

TEST_F(DesktopSolidExchange, ABlockExportedAsSatImportsIntoANewDrawing) {
    const std::string block = Scratch() + "/block.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "block", block))
        << "the suite's writer made no document";
    ASSERT_NO_FATAL_FAILURE(StartProgram({block}));
    desktop_->Key("ctrl+f");
    desktop_->Settle(2000);
    KeepPicture(Still(), "solid-exchange-block.png");

    const std::string sat = Scratch() + "/block.sat";
    ASSERT_NO_FATAL_FAILURE(ExportAs(kSatTypeDowns, sat, "solid-exchange-sat-picker.png"));
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(sat); }, 15000)) << "no SAT file written";
    desktop_->Settle(2000);
    std::ifstream in(sat);
    int header = 0;
    ASSERT_TRUE(in >> header);
    EXPECT_EQ(header, 1600) << "written in the default version, 16.0";
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("body "), std::string::npos);

    // The block's window closed, a new drawing imports the SAT file.
    QImage empty, imported;
    ASSERT_TRUE(ImportIntoNewDrawing(sat, "solid-exchange", &empty, &imported))
        << "File > Import showed no picker";
    EXPECT_GT(DrawingInkPixels(imported), DrawingInkPixels(empty) + 500)
        << "the imported block does not show";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
