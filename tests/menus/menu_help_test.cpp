// The Help menu from "help.ini" and the Tutorials menu from the tutorial
// description files: separators, the Tutorials entry, row numbering by
// regular entries, "UseThese", titles, rows disabled for missing files (web
// rows never), the limit of 40 tutorials.
#include <fstream>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "tests/menus/menu_fixture.h"
#include "tests/support/log_capture.h"

namespace torvex::test {
namespace {

using Lines = std::vector<std::string>;

class HelpMenuTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        // The folder has a dot in its name, so a title made by cutting the whole path at its first
        // dot would come out wrong.
        share_ = dir_.path().string() + "/in.stall/share";
        std::filesystem::create_directories(share_ + "/Help");
        std::filesystem::create_directories(share_ + "/Tutorials");
        local_ =
            std::make_unique<FolderRoots>(std::vector<FolderRoots::Setting>{{"TORVEX_DATA_DIR", share_}});
        // Shows that the folders lead to this test's files. If they don't, the test body is not
        // run, and no other help.ini gets read.
        ASSERT_EQ(FILE_GetFilePath(FOLDERID_HELP, 24), share_ + "/Help/help.ini");
    }
    // The folder setting goes before the base fixture is taken down, in reverse order of SetUp.
    void TearDown() override {
        local_.reset();
        MenuTest::TearDown();
    }
    void Write(const std::string& relative, const std::string& text) {
        // The stream is a temporary, so the file is written and closed when the statement ends.
        // The folder must exist already.
        std::ofstream(share_ + "/" + relative) << text;
    }
    Lines HelpRows() {
        // The caller owns the menu that the builder returns; it is deleted on return, and the rows
        // live on as plain strings.
        std::unique_ptr<kelMenu> menu(menu_BuildHelpMenu());
        Lines rows;
        WalkMenu(menu.get(), &rows);
        return rows;
    }

    std::string share_;
    std::unique_ptr<FolderRoots> local_;
};

// Only regular entries get item numbers, so Beta is item 2 (36354) though it stands at position 4.
// Tutorial rows count from 0 in their own menu: 53760 is 210 * 256.
TEST_F(HelpMenuTest, RowsFollowTheEntriesOfMenuText) {
    Write("Help/help.ini",
          "[MenuText]\nUseThese=TRUE\nA=Alpha\nSEPARATOR=\nTutorials=\nB=Beta\nSEPARATOR2=\nseparator3="
          "Gamma\n");
    Write("Tutorials/one.ini", "[Settings]\ntitle=First steps\n[Step-by-step]\ntype=file\nfile=steps.pdf\n");
    Write("Tutorials/steps.pdf", "");
    EXPECT_EQ(HelpRows(), (Lines{"142.1 36353 Alpha E-", "142.2 -", "142.3 >209 S5808 E-",
                                 "209.1 >210 First steps E-", "210.1 53760 S5809 E-", "210.2 53761 S5810 D-",
                                 "210.3 53762 S5811 D-", "142.4 36354 Beta E-", "142.5 -",
                                 "142.6 36355 Gamma E-",  // "separator" in another case is a row
                                 "142.7 -", "142.8 36480 S1837 E-"}))
        << "UseThese is the section's switch, not a row";
    EXPECT_EQ(help_MenuEntry(2), "B") << "the command of row 2 finds entry B";
    EXPECT_EQ(help_MenuEntry(3), "separator3");
    // There are three regular entries, so number 4 gives an empty name.
    EXPECT_EQ(help_MenuEntry(4), "");
}

TEST_F(HelpMenuTest, UseTheseFalseEmptiesTheTextsButKeepsTheCommands) {
    Write("Help/help.ini", "[MenuText]\nUseThese=false\nA=Alpha\nB=Beta\n");
    Lines rows = HelpRows();
    ASSERT_GE(rows.size(), 3u);
    // Two blanks in a row, because the text between the command and the flags is empty.
    EXPECT_EQ(rows[0], "142.1 36353  E-");
    EXPECT_EQ(rows[1], "142.2 36354  E-");

    IniFile ini(share_ + "/Help/help.ini", false);
    // Four bytes hold three characters and the closing zero. The default is used although the file
    // has A=Alpha, because UseThese is false.
    char buffer[4];
    help_ReadMenuString(ini, "MenuText", "A", "default", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "def") << "the default, cut to the buffer";
}

TEST_F(HelpMenuTest, WithoutHelpIniOnlyTheAboutRowIsLeft) {
    EXPECT_EQ(HelpRows(), (Lines{"142.1 -", "142.2 36480 S1837 E-"}));
    // A Tutorials entry without tutorial files adds nothing.
    Write("Help/help.ini", "[MenuText]\nTutorials=\n");
    EXPECT_EQ(HelpRows(), (Lines{"142.1 -", "142.2 36480 S1837 E-"}));
    // No tutorial files means no menu at all and not an empty one, so callers must expect null.
    EXPECT_EQ(menu_BuildTutorialsMenu(), nullptr);
}

// The menus come in order of file name, a.ini before b.ini, though b.ini is written first.
// STEPS.PDF finds steps.pdf, so case doesn't matter, and Part finds part.tx. Sections that are
// absent or name no file give greyed rows, and notes.txt gives no row.
TEST_F(HelpMenuTest, TutorialRowsAreDisabledForMissingFilesOnly) {
    Write("Tutorials/b.ini",
          "[Step-by-step]\n"  // no keys: type file, no name
          "[Video]\ntype=web\nweb=https://example.org/video\n"
          "[Model]\ntype=file\nfile=Part\n");  // found without its extension
    Write("Tutorials/a.ini",
          "[Settings]\ntitle=Alpha\n[Step-by-step]\nfile=STEPS.PDF\n[Video]\nfile=gone.avi\n");
    Write("Tutorials/steps.pdf", "");
    Write("Tutorials/part.tx", "");
    Write("Tutorials/notes.txt", "");
    std::unique_ptr<kelMenu> menu(menu_BuildTutorialsMenu());
    ASSERT_TRUE(menu);
    Lines rows;
    WalkMenu(menu.get(), &rows);
    // The file's name without its extension, whatever dots its folders hold.
    const std::string defaultTitle = "b";
    EXPECT_EQ(rows, (Lines{"209.1 >210 Alpha E-", "210.1 53760 S5809 E-", "210.2 53761 S5810 D-",
                           "210.3 53762 S5811 D-", "209.2 >211 " + defaultTitle + " E-",
                           "211.1 54016 S5809 D-", "211.2 54017 S5810 E-", "211.3 54018 S5811 E-"}));
}

TEST_F(HelpMenuTest, AtMostFortyTutorialsAreListed) {
    for (int i = 0; i < 41; ++i) {
        char name[32];
        // Two digits make the order of names the order of numbers, so t40.ini is the 41st file.
        std::snprintf(name, sizeof name, "Tutorials/t%02d.ini", i);
        Write(name, "[Settings]\ntitle=T" + std::to_string(i) + "\n");
    }
    LogCapture log;
    std::unique_ptr<kelMenu> menu(menu_BuildTutorialsMenu());
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->GetItemCount(), 40);
    // Submenus are numbered from 210 on, so the fortieth is 249 and a 41st would be 250.
    EXPECT_NE(menu->FindSubMenu(249), nullptr);
    EXPECT_EQ(menu->FindSubMenu(250), nullptr);
    EXPECT_TRUE(log.Contains("t40.ini is left out")) << log.Text();
}

}  // namespace
}  // namespace torvex::test
