// VRML files as a user reaches them: a red block opened from the command line
// is exported through File > Export with "*.WRL" chosen in the picker and the
// path typed; with VRML 2.0 stored as the filter's version, OpenCASCADE's own
// VRML reader takes the file and finds the block's twelve triangles in red.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/desktop/desktop_fixture.h"
#include "tests/platform/kernel/io/outside_readers.h"

namespace torvex::desktop {
namespace {

// "*.WRL" in the export picker's list of types, after the native type, the
// six plain types that write, IGES, STEP, SAT, DWG, DXF and STL.
constexpr int kVrmlTypeDowns = 13;

class DesktopVrmlFile : public DesktopTest {};

TEST_F(DesktopVrmlFile, ABlockExportedAsVrmlIsReadByAnOutsideReader) {
    const std::string block = Scratch() + "/block.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "block", block))
        << "the suite's writer made no document";
    // The filter's version as the options dialog stores it: VRML 2.0.
    const std::filesystem::path settings = home_.path() / "config/torvex/Environ";
    std::filesystem::create_directories(settings);
    std::ofstream(settings / "txDialogs.ini") << "[*.WRL]\nExportFormat=FALSE\n";
    ASSERT_NO_FATAL_FAILURE(StartProgram({block}));
    desktop_->Key("ctrl+f");
    desktop_->Settle(2000);

    const std::string wrl = Scratch() + "/block.wrl";
    ASSERT_TRUE(ExportThroughPicker(kVrmlTypeDowns, wrl, "vrml-picker.png")) << "no VRML file written";
    desktop_->Settle(2000);
    std::ifstream in(wrl, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text.rfind("#VRML V2.0 utf8\n", 0), 0u) << text.substr(0, 80);
    EXPECT_NE(text.find("diffuseColor 1.000000 0.000000 0.000000"), std::string::npos) << "the block is red";
    const outside::VrmlScene read = outside::ReadVrml(wrl);
    ASSERT_TRUE(read.read) << "OpenCASCADE's reader refused the file, status " << read.status;
    EXPECT_EQ(read.triangles, 12) << "a block has twelve triangles";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
