// The remembered tool options in the program's wiring: loaded from the
// dialogs settings file at start-up and saved at exit while "Save Last Tool's
// Option" is on; with it off the file is neither read nor written.
#include <gtest/gtest.h>

#include <fstream>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/main/program_services.h"
#include "modeling/tools/options/toolopt.h"
#include "tests/support/folder_roots.h"
#include "tests/support/qt_app.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

class ProgramToolOptions : public ::testing::Test {
  protected:
    void SetUp() override {
        QtApp();
        toolopt_SetDefaults();
    }
    void TearDown() override {
        IniFile_FlushAll();
        toolopt_SetDefaults();
    }
    void WriteOptions(const std::string& lines) {
        program_InstallServices();
        const std::string path = toolopt_FilePath();
        program_RemoveServices();
        IniFile_FlushAll();
        std::ofstream out(path);
        out << "[" << TOOLOPT_SECTION << "]\r\n" << lines;
    }
    std::string Stored(const char* key) {
        IniFile_FlushAll();
        IniFile file(toolopt_FilePath(), false);
        return file.GetText(TOOLOPT_SECTION, key, "");
    }

    TempDir dir_;
    FolderRoots roots_{dir_.path().string()};
};

TEST_F(ProgramToolOptions, AFirstStartHasTheDefaults) {
    LastBlockSelect = 0;
    program_InstallServices();
    EXPECT_EQ(LastBlockSelect, 2);
    EXPECT_EQ(LastRibSelect, 3);
    EXPECT_EQ(projectOption, 4.0);
    program_RemoveServices();
}

TEST_F(ProgramToolOptions, TheProgramStartedOnOnePointNineWritesOneAtExit) {
    WriteOptions("LastBlockSelect=1.9\r\n");
    program_InstallServices();
    EXPECT_EQ(LastBlockSelect, 1);
    program_RemoveServices();
    EXPECT_EQ(std::stod(Stored("LastBlockSelect")), 1.0);
}

TEST_F(ProgramToolOptions, WithTheSettingOffTheFileIsIgnoredAndKept) {
    WriteOptions("LastBlockSelect=0\r\nSlopeMethod=4\r\n");
    // The account's General preferences turn the setting off.
    {
        IniFile prefs(FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_PREFS), true);
        prefs.WriteBool("General", "Save Last Tool's Option", false);
    }
    IniFile_FlushAll();
    program_InstallServices();
    EXPECT_FALSE(prefs_Port().SaveLastToolsOption());
    EXPECT_EQ(LastBlockSelect, 2) << "the defaults, not the file";
    EXPECT_EQ(SlopeMethod, 1.0);
    LastBlockSelect = 1;
    program_RemoveServices();
    EXPECT_EQ(Stored("LastBlockSelect"), "0") << "nothing written at exit";
}

}  // namespace
}  // namespace torvex::test
