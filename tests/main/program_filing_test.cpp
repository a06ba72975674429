// The Filing preferences in the program (Qt offscreen, the real frame and
// menu bar): the recent files stored in the account's txPrefs.ini become the
// File menu's items after its last fixed item, a missing one is offered for
// removal, the document layer and the kernel layer read the group's
// switches, and NetFileSharing reaches the drawing windows' files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "modeling/acis/session/services.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/display/window/window_document.h"
#include "modeling/display/window/window_table.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_services.h"
#include "modeling/main/program_preferences.h"
#include "modeling/preferences/prefs_filing.h"
#include "modeling/preferences/prefs_manager.h"
#include "modeling/shell/app_main.h"
#include "modeling/shell/app_menu.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/shell/shell_services.h"
#include "modeling/ui/dialog/menu.h"
#include "tests/main/program_windows_fixture.h"

namespace torvex::test {
namespace {

struct Asked {
    std::string text, title;
};
// The message box handler is a plain function without captures, so what it was asked is kept in
// this static list. It outlives a single test, which is why SetUp clears it.
std::vector<Asked>& Questions() {
    static std::vector<Asked> asked;
    return asked;
}
bool g_answer = true;
// Records whatever is asked, but only a question of kind 2 gets the scripted g_answer; other kinds
// are answered false.
bool Answer(int kind, const std::string& text, const std::string& title) {
    Questions().push_back({text, title});
    return kind == 2 && g_answer;
}

// The tests write a preferences file, make the preferences manager again from it and then look at
// the File menu, the services and the files on disk. The menu bar must exist before the manager is
// made, since the recent files become items in it.
class ProgramFiling : public ProgramWindowsFixture {
  protected:
    void SetUp() override {
        ProgramWindowsFixture::SetUp();
        shell_Services().MenuBarBuild();
        shell_Services().MenuBarAttach();
        // A fatal failure here keeps the test body from running, so the tests use gMainMenuBar
        // without checking it again.
        ASSERT_NE(gMainMenuBar, nullptr);
        Questions().clear();
    }
    void TearDown() override {
        app_SetMessageBoxHandler(nullptr);
        shell_Services().MenuBarDelete();
        ProgramWindowsFixture::TearDown();
    }
    // The account's settings, and the manager made again as the start-up does
    // once the menu bars exist.
    void StartWith(const std::string& prefs) {
        // The manager made at start-up goes first: it writes its list back as it goes.
        PREFS_Shutdown();
        const std::string path = FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_PREFS);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // Settings still held in memory go out before the test's text is written; coming out later
        // they could replace it.
        IniFile_FlushAll();
        WriteFileBytes(path, prefs);
        program_CreatePrefs();
        ASSERT_NE(gPrefsMgr, nullptr);
        ASSERT_NE(gPrefsMgr->filing, nullptr);
    }
    // The File menu's entries after Quit (command id 33046): kind and text.
    static std::vector<std::string> RecentRows() {
        kelMenu* file = gMainMenuBar->GetMenu()->FindSubMenu(PREFS_FILE_MENU);
        std::vector<std::string> rows;
        if (file == nullptr)
            return rows;
        // Menu positions count from 1, so the loop starts one after the last fixed item and
        // includes GetEntryCount() itself.
        const int32_t last = file->IndexOfItem(file->FindItem(PREFS_FILE_LAST_FIXED_ID));
        for (int32_t p = last + 1; p <= file->GetEntryCount(); ++p) {
            kelMenuItem* item = file->ItemAt(p);
            // A separator is known by its id 0 and becomes "-"; another item becomes its id and
            // text, as in "33048 &1 doc1.tx". A position without an item shows as "?" so that it
            // fails a comparison visibly.
            rows.push_back(item == nullptr      ? "?"
                           : item->GetId() == 0 ? "-"
                                                : std::to_string(item->GetId()) + " " + item->GetText());
        }
        return rows;
    }
    // Makes a file that really exists, for tests where a missing file would behave differently.
    std::string Touch(const std::string& name) {
        const std::string path = dir_.file(name);
        WriteFileBytes(path, "x");
        return path;
    }
};

TEST_F(ProgramFiling, TheStoredRecentFilesAreTheFileMenusLastItemsWithTheirNumbersAndIds) {
    std::string prefs = "[Filing]\nMenuMaxFiles=10\n[RecentFiles]\n";
    // The keys carry two digits, FilePath01 to FilePath10. The documents themselves are never
    // created, so this also shows that listing a recent file does not depend on its being there.
    for (int i = 1; i <= 10; ++i) {
        char key[8];
        std::snprintf(key, sizeof key, "%02d", i);
        prefs += std::string("FilePath") + key + "=" + dir_.path().string() + "/\nFileName" + key + "=doc" +
                 std::to_string(i) + ".tx\n";
    }
    StartWith(prefs);
    const std::vector<std::string> rows = RecentRows();
    // One separator and ten files.
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[0], "-");
    EXPECT_EQ(rows[1], "33048 &1 doc1.tx") << "ShowPath off: the name only";
    // The ids run on from the first item: 33048 + 9 = 33057 for the tenth file.
    EXPECT_EQ(rows[10], "33057 &10 doc10.tx");
    // RecentGet counts from 0, so 9 is the tenth file, and it answers the full path even while the
    // menu shows only the name.
    EXPECT_EQ(shell_Services().RecentGet(9).value_or(""), dir_.file("doc10.tx"));

    gPrefsMgr->filing->ShowPath = 1;
    // Save alone brings the menu up to date; the manager is not made again.
    gPrefsMgr->filing->Save();
    EXPECT_EQ(RecentRows()[1], "33048 &1 " + dir_.file("doc1.tx"));
    gPrefsMgr->filing->MenuMaxFiles = 0;
    gPrefsMgr->filing->Save();
    EXPECT_TRUE(RecentRows().empty()) << "no separator and no item after item 22";
}

TEST_F(ProgramFiling, AMissingRecentFileIsOfferedForRemovalAndDroppedOnYes) {
    const std::string kept = Touch("kept.tx");
    StartWith("[RecentFiles]\nFilePath01=" + dir_.path().string() +
              "/\nFileName01=gone.tx\nFilePath02=" + dir_.path().string() + "/\nFileName02=kept.tx\n");
    app_SetMessageBoxHandler(Answer);
    globals->Quiet = 0;  // the question goes to the scripted answer
    g_answer = false;
    // The first recent item is gone.tx, which was never created, so choosing it asks the question
    // instead of opening a document.
    app_DoMenuCommand(PREFS_FILE_MENU, PREFS_FILE_FIRST_RECENT_ITEM);
    ASSERT_EQ(Questions().size(), 1u);
    EXPECT_NE(Questions()[0].text.find(app_Text(866)), std::string::npos);
    EXPECT_NE(Questions()[0].text.find(app_Text(867)), std::string::npos);
    EXPECT_EQ(Questions()[0].title, app_Text(812));
    EXPECT_EQ(gPrefsMgr->filing->RecentFileCount(), 2u) << "declined: the entry stays";
    g_answer = true;
    app_DoMenuCommand(PREFS_FILE_MENU, PREFS_FILE_FIRST_RECENT_ITEM);
    EXPECT_EQ(gPrefsMgr->filing->RecentFileCount(), 1u);
    EXPECT_EQ(shell_Services().RecentGet(0).value_or(""), kept);
    // The remaining file moves up and takes the first number and the first id, so an item's id
    // follows its place in the list and not its file.
    EXPECT_EQ(RecentRows(), (std::vector<std::string>{"-", "33048 &1 kept.tx"}));
    globals->Quiet = 1;
}

TEST_F(ProgramFiling, TheDocumentAndKernelLayersReadTheGroupAndNetFileSharingReachesTheWindowsFiles) {
    namespace fs = std::filesystem;
    // NetFileSharing and SaveWithSATFile are left out here, and the checks below expect both to
    // read as off.
    StartWith("[Filing]\nMaxTmpFiles=3\nClearUndoOnSave=TRUE\nCompactFile=FALSE\nAcisCheckOnOpen=TRUE\n");
    EXPECT_EQ(DOC_Services().maxTmpFiles(), 3);
    EXPECT_TRUE(DOC_Services().clearUndoOnSave());
    EXPECT_FALSE(DOC_Services().netFileSharing());
    EXPECT_FALSE(acis_Services().CompactFile());
    EXPECT_TRUE(acis_Services().AcisCheckOnOpen());
    EXPECT_FALSE(acis_Services().SaveWithSATFile());

    // Two drawing windows with saved documents; the second's file was
    // read-only when it was opened.
    const std::string shared = Touch("shared.tx"), locked = Touch("locked.tx");
    // The write permission is taken from the file on disk, while openedReadOnly further down
    // records the same for its document; the last check needs both.
    fs::permissions(locked, fs::perms::owner_write, fs::perm_options::remove);
    ASSERT_NE(win_CreateDrawingWindow(0), -1);
    Current()->document->spec.SetPath(shared);
    // The document now counts as saved under its path, so the preference has a file to act on.
    Current()->document->spec.untitled = 0;
    ASSERT_NE(win_CreateDrawingWindow(0), -1);
    Current()->document->spec.SetPath(locked);
    Current()->document->spec.untitled = 0;
    Current()->document->spec.openedReadOnly = 1;
    // Looks at the owner's permission bit instead of trying to open the file, because an open by a
    // privileged user can succeed whatever the bits say.
    auto writable = [](const std::string& path) {
        return (fs::status(path).permissions() & fs::perms::owner_write) != fs::perms::none;
    };
    gPrefsMgr->filing->NetFileSharing = 1;
    // Saving with sharing on takes the write permission from the open document's file; saving with
    // it off gives it back, except where the file was read-only when opened.
    gPrefsMgr->filing->Save();
    EXPECT_FALSE(writable(shared));
    EXPECT_TRUE(DOC_Services().netFileSharing());
    gPrefsMgr->filing->NetFileSharing = 0;
    gPrefsMgr->filing->Save();
    EXPECT_TRUE(writable(shared));
    EXPECT_FALSE(writable(locked)) << "read-only at open: left alone";
}

}  // namespace
}  // namespace torvex::test
