// Known files and folders on a temporary fixture: where each file resolves, the
// copy to the user's folder on first use, language variants, folders made on
// demand, and the roots' fallbacks.
#include "modeling/base/filemgr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "modeling/base/iniutils.h"
#include "tests/base/filemgr_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using torvex::test::ReadFileBytes;
namespace fs = std::filesystem;

// Checks where a known file, given by a folder number and a file number, ends up on disk. The
// lookups have side effects, so many tests first place copies in some roots, resolve the file, and
// then inspect both the returned path and what was written. Writable settings are copied to the
// user's folder and later topped up, while others are read in place. The remaining tests cover the
// roots themselves, their fallbacks when a setting is unusable, and the copy and rename helpers.
class KnownFiles : public torvex::test::FileRootsTest {
  protected:
    std::string UserEnviron() const { return config + "torvex/Environ/"; }
};

// Numbers outside the tables must give null or an empty string, not a path built from nothing.
TEST_F(KnownFiles, TablesAndInvalidIds) {
    EXPECT_STREQ(FILE_GetIniFileName(0), "txPrefs.ini");
    EXPECT_STREQ(FILE_GetIniFileName(19), "Strings.ini");
    EXPECT_STREQ(FILE_GetIniFileName(23), "UserMacros.ini");
    EXPECT_STREQ(FILE_GetIniFileName(30), "StrSysIds.ini");
    EXPECT_STREQ(FILE_GetIniFileName(35), "MessageBox.ini");
    // 17 is a gap inside the table, while 36 and -1 lie just beyond its two ends.
    EXPECT_EQ(FILE_GetIniFileName(17), nullptr);
    EXPECT_EQ(FILE_GetIniFileName(36), nullptr);
    EXPECT_EQ(FILE_GetIniFileName(-1), nullptr);
    EXPECT_EQ(FILE_GetFilePath(2, 36), "");
    EXPECT_EQ(FILE_GetFilePath(2, 27), "");
    EXPECT_EQ(_QueryFolderSubPath(11), "PhotoRender/Materials/");
    EXPECT_EQ(_QueryFolderSubPath(-1), "");
    // 35 is valid as a file number above but not as a folder number: the two ranges are separate.
    EXPECT_EQ(_QueryAppFolderPath(35), "");
    EXPECT_EQ(FILE_GetFolderPathEx(35, "x.ini"), "");
    EXPECT_EQ(FILE_GetFilePath(-3, 0), "");
    EXPECT_TRUE(FILE_GetFolderListDirectories(40, "", FOLDER_SOURCE_ALL).empty());
    // Whether a folder has user copies and whether it has language variants are separate
    // properties, each checked with one folder that has it and one that lacks it.
    EXPECT_TRUE(_HasUserFolders(27));
    EXPECT_FALSE(_HasUserFolders(31));
    EXPECT_TRUE(_HasLanguageFolders(32));
    EXPECT_FALSE(_HasLanguageFolders(9));
}

TEST_F(KnownFiles, InstallationFolders) {
    EXPECT_EQ(FILE_GetProgramDataFolder(), install);
    // Folder -1 is accepted and stands for the installation folder itself, unlike the refused -3.
    EXPECT_EQ(FILE_GetFilePath(-1, 18), install + "StartUP.dat");
    // Folders 5 and 28 have no sub-path and resolve to the root.
    EXPECT_EQ(_QueryAppFolderPath(5), install);
    EXPECT_EQ(_QueryAppFolderPath(28), install);
    EXPECT_EQ(_QueryAppFolderPath(2), install + "Environ/");
    EXPECT_EQ(FILE_GetJournalDemosFolder(), install + "JournalDemos/");
    // Windows sub-paths in names; a sub-folder alone gives the folder's path.
    EXPECT_EQ(FILE_GetFolderPathEx(9, "win\\"), install + "Strings/win/");
    // Backslashes become slashes, while the blank in the file name is kept.
    EXPECT_EQ(FILE_GetFolderPathEx(9, "win\\English USA.lng"), install + "Strings/win/English USA.lng");
    // One leading separator is dropped, so both spellings name the same file.
    EXPECT_EQ(FILE_GetFolderPathEx(4, "\\help.ini"), FILE_GetFolderPathEx(4, "help.ini"));
    // Names that would leave their folder are refused.
    EXPECT_EQ(FILE_GetFolderPathEx(4, "../../etc/passwd"), "");
    // Goes down one level and up two, which ends above the folder, so checking just the start of
    // the name would not be enough.
    EXPECT_EQ(FILE_GetFolderPathEx(4, "a/../../x"), "");
    EXPECT_EQ(FILE_GetFolderPathEx(4, "//etc/passwd"), "");
}

TEST_F(KnownFiles, FirstResolutionCopiesToTheUserAndLaterOnesDoNot) {
    Put(install + "Environ/txPrefs.ini", "[A]\nx=1\n");
    // Asking for the path is what makes the copy; no separate call is needed.
    const std::string path = FILE_GetFilePath(2, 0);
    EXPECT_EQ(path, UserEnviron() + "txPrefs.ini");
    EXPECT_EQ(ReadFileBytes(path), "[A]\nx=1\n");
    // The user's copy takes later changes, so its owner must be able to write it.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::owner_write, fs::perms::owner_write);

    // The user's own change survives the next resolution.
    torvex::test::WriteFileBytes(path, "[A]\nx=2\n");
    EXPECT_EQ(FILE_GetFilePath(2, 0), path);
    // Looks for the value and does not compare the whole file, because resolving may also merge
    // installed keys into it. Key x is already there, so the installed x=1 must not come in.
    EXPECT_NE(ReadFileBytes(path).find("x=2"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(path).find("x=1"), std::string::npos);
}

// A newer installation's sections and keys are added to the user's copy; the
// user's own values stay.
TEST_F(KnownFiles, UserCopyIsToppedUpFromTheInstallation) {
    Put(install + "Environ/txDialogs.ini", "[Win]\nLeft=10\nTop=20\n");
    // This first lookup creates the user's copy, which is then replaced by one with a changed
    // Left, no Top and a section of its own.
    const std::string path = FILE_GetFilePath(2, 1);
    ASSERT_EQ(path, UserEnviron() + "txDialogs.ini");
    torvex::test::WriteFileBytes(path, "[Win]\nLeft=99\n[Mine]\nKeep=yes\n");
    Put(install + "Environ/txDialogs.ini", "[Win]\nLeft=10\nTop=20\n[New]\nA=1\nB=2\n");
    EXPECT_EQ(FILE_GetFilePath(2, 1), path);
    // Flushed first so that the IniFile opened next reads the added keys from disk.
    IniFile_FlushAll();
    IniFile ini(path, false);
    // Left is in both files, so the user's 99 stays; Top is missing from the user's copy, so the
    // installed 20 is added.
    EXPECT_EQ(ini.GetText("Win", "Left"), "99");
    EXPECT_EQ(ini.GetText("Win", "Top"), "20");
    EXPECT_EQ(ini.GetText("Mine", "Keep"), "yes");
    EXPECT_EQ(ini.GetText("New", "A"), "1");
    EXPECT_EQ(ini.GetText("New", "B"), "2");
    // A section taken over whole is marked by this key inside it. Existing user files depend on
    // the exact spelling.
    EXPECT_EQ(ini.GetText("New", "importded"), "true");
    EXPECT_FALSE(ini.HasSection("importded"));
    std::list<std::string> keys;
    ini.GetEntryNames("Win", keys);
    // Just Left and Top: a section the user already had gets neither a marker nor a second Left.
    EXPECT_EQ(keys.size(), 2u);
}

TEST_F(KnownFiles, CopySourceOrderAllUsersCustomInstallation) {
    customOn = true;
    // The contents name their root, so the copied text tells which source was chosen. With all
    // three present, all users wins.
    Put(install + "Environ/Render.ini", "install");
    Put(custom + "torvex/Environ/Render.ini", "custom");
    Put(allUsers + "Environ/Render.ini", "all users");
    EXPECT_EQ(ReadFileBytes(FILE_GetFilePath(2, 7)), "all users");

    Put(custom + "torvex/Environ/PenStyles.ini", "custom");
    Put(install + "Environ/PenStyles.ini", "install");
    // With no all-users copy the custom folder comes next, ahead of the installation.
    EXPECT_EQ(ReadFileBytes(FILE_GetFilePath(2, 14)), "custom");
    EXPECT_TRUE(fs::is_directory(custom + "torvex/Environ/"));
}

TEST_F(KnownFiles, ReadOnlyFilesComeFromTheInstallationFirst) {
    Put(install + "Environ/gdt.ini", "install");
    Put(UserEnviron() + "gdt.ini", "user");
    // This file is read in place, so an existing user copy does not hide the installed one.
    EXPECT_EQ(FILE_GetFilePath(2, 9), install + "Environ/gdt.ini");
    // Without an installed copy the first root that has it is taken.
    Put(UserEnviron() + "cities.ini", "user");
    EXPECT_EQ(FILE_GetFilePath(2, 29), UserEnviron() + "cities.ini");
    // Nowhere: the installation's path, where a writer would create it.
    EXPECT_EQ(FILE_GetFilePath(2, 31), install + "Environ/PageSizes.ini");
}

TEST_F(KnownFiles, LanguageVariantOnlyWhereInstalled) {
    language = "Deutsch";
    Put(install + "Environ/Deutsch/Shortcuts.ini", "de");
    Put(install + "Environ/Materials.ini", "plain");
    // The variant is installed, so the user's copy goes into a matching Deutsch folder.
    // Materials.ini below has no variant and keeps the plain path.
    EXPECT_EQ(FILE_GetFilePath(2, 12), UserEnviron() + "Deutsch/Shortcuts.ini");
    EXPECT_EQ(ReadFileBytes(UserEnviron() + "Deutsch/Shortcuts.ini"), "de");
    EXPECT_EQ(FILE_GetFilePath(2, 5), UserEnviron() + "Materials.ini");
    // Folder 9 has no language variants.
    Put(install + "Strings/Deutsch/StrSysIds.ini", "de");
    // The language file is passed over, and the plain path is returned even though no file is
    // there.
    EXPECT_EQ(FILE_GetFilePath(9, 30), install + "Strings/StrSysIds.ini");
    // A language name that could leave the folder is not used.
    language = "../Environ";
    Put(install + "Environ/Render.ini", "plain");
    // Joined to Environ/ the name would lead back to the same folder and find the file. The plain
    // path without ../Environ shows that it was dropped and not merely resolved.
    EXPECT_EQ(FILE_GetFilePath(2, 7), UserEnviron() + "Render.ini");
}

TEST_F(KnownFiles, NamesAreFoundWithoutRegardToCase) {
    Put(install + "environ/rgb.TXT", "colours");
    // The returned path has the spelling found on disk, for the folder as well as the file.
    EXPECT_EQ(FILE_GetFolderPathEx(2, "RGB.txt"), install + "environ/rgb.TXT");
    const std::string copied = FILE_GetFilePath(2, 3);
    // A new copy takes the table's spelling, RGB.txt, not that of the installed file.
    EXPECT_EQ(copied, UserEnviron() + "RGB.txt");
    EXPECT_EQ(ReadFileBytes(copied), "colours");
    // The user's copy in other letter case is the one used.
    Put(UserEnviron() + "filepaths.INI", "mine");
    EXPECT_EQ(FILE_GetFilePath(2, 25), UserEnviron() + "filepaths.INI");
}

TEST_F(KnownFiles, FoldersAreCreatedOnDemand) {
    EXPECT_FALSE(fs::exists(UserEnviron()));
    // The file is installed nowhere, yet the user's folder is made, ready for a writer.
    FILE_GetFilePath(2, 1);
    EXPECT_TRUE(fs::is_directory(UserEnviron()));
    const std::string temp = FILE_GetTempFilePath("VODAErr.log");
    EXPECT_EQ(temp, data + "torvex/temp/VODAErr.log");
    EXPECT_TRUE(fs::is_directory(data + "torvex/temp"));
    // Logs go to the state folder, files made again when gone to the cache.
    EXPECT_EQ(FILE_GetLogFilePath("AppLog.log"), state + "torvex/AppLog.log");
    EXPECT_TRUE(fs::is_directory(state + "torvex"));
    // Log names obey the same rule as other names: they may not climb out of their folder.
    EXPECT_EQ(FILE_GetLogFilePath("../AppLog.log"), "");
    EXPECT_EQ(FILE_GetCacheFolder(), cache + "torvex/");
    EXPECT_EQ(FILE_GetBackupFilePath("part.tx"), data + "torvex/Backup/part.tx");
    EXPECT_TRUE(fs::is_directory(data + "torvex/Backup"));
    EXPECT_EQ(FILE_GetInstallIniPath(), allUsers + "installinit.ini");
    // The installation is never written to.
    EXPECT_FALSE(fs::exists(install + "Environ"));

    // Missing parents are made too, and a trailing slash is accepted.
    EXPECT_TRUE(FILE_CreateFolder(dir.file("a/b/c/")));
    EXPECT_TRUE(fs::is_directory(dir.file("a/b/c")));
    // A folder that already exists counts as success.
    EXPECT_TRUE(FILE_CreateFolder(dir.file("a/b/c")));
    torvex::test::WriteFileBytes(dir.file("file"), "x");
    // A regular file stands where a parent folder is needed, so creation fails.
    EXPECT_FALSE(FILE_CreateFolder(dir.file("file/sub")));
}

// An unusable folder setting must not make the root relative to the current
// folder: the home-based folder is taken instead.
TEST_F(KnownFiles, UnusableFolderSettingsFallBackToHome) {
    const std::string home = dir.file("home");
    // These settings replace the fixture's within this test, with one relative, two empty and one
    // unset value.
    const torvex::test::FolderRoots unusable({{"HOME", home},
                                              {"XDG_CONFIG_HOME", "relative/config"},
                                              {"XDG_DATA_HOME", ""},
                                              {"XDG_STATE_HOME", ""},
                                              {"XDG_CACHE_HOME", std::nullopt}});
    torvex::test::LogCapture log;
    EXPECT_EQ(_QueryUserSettingsRoot(), home + "/.config/torvex/");
    EXPECT_TRUE(log.Contains("XDG_CONFIG_HOME is not an absolute folder"));
    // An empty value counts as not set, so it falls back without the message a relative path
    // earns.
    EXPECT_FALSE(log.Contains("XDG_DATA_HOME"));
    EXPECT_EQ(_QueryUserRoot(), home + "/.local/share/torvex/");
    EXPECT_EQ(_QueryUserStateRoot(), home + "/.local/state/torvex/");
    EXPECT_EQ(_QueryUserCacheRoot(), home + "/.cache/torvex/");
    setenv("HOME", "not-absolute", 1);
    // The roots are remembered once found; without the reset the earlier home folder would be
    // returned and the new HOME never tried.
    FILE_ResetFolderRoots();
    // The final fallback depends on the machine, so the test asks just for an absolute path.
    EXPECT_EQ(_QueryUserRoot()[0], '/');
}

// Logs name a file of the program's data folder by its path inside it.
TEST_F(KnownFiles, ShownPathsLeaveOutTheProgramDataFolder) {
    // The installation prefix is cut from files below it. The folder itself is shown whole, since
    // cutting would leave an empty name, and paths elsewhere pass unchanged.
    const struct {
        std::string path;
        std::string shown;
    } cases[] = {
        {install + "Strings/win/Master_Strings_English USA.txt",
         "Strings/win/Master_Strings_English USA.txt"},
        {install + "Cursors/Cursors.txt", "Cursors/Cursors.txt"},
        {install, install},
        {config + "torvex/Environ/txPrefs.ini", config + "torvex/Environ/txPrefs.ini"},
        {"relative/name.txt", "relative/name.txt"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FILE_ShownPath(c.path), c.shown) << c.path;
}

TEST_F(KnownFiles, CopyAndRename) {
    const std::string a = dir.file("a.txt");
    const std::string b = dir.file("b.txt");
    torvex::test::WriteFileBytes(a, "A");
    torvex::test::WriteFileBytes(b, "B");
    // Renaming never replaces an existing target, while copying does so when its last argument is
    // true.
    EXPECT_FALSE(FILE_RenameFile(a, b));
    EXPECT_EQ(ReadFileBytes(b), "B");
    EXPECT_FALSE(FILE_CopyFile(a, b, false));
    EXPECT_EQ(ReadFileBytes(b), "B");
    EXPECT_TRUE(FILE_CopyFile(a, b, true));
    EXPECT_EQ(ReadFileBytes(b), "A");
    EXPECT_TRUE(FILE_RenameFile(a, dir.file("c.txt")));
    EXPECT_FALSE(fs::exists(a));
    // The source is gone after the rename. A failed copy must leave the old target intact even
    // with overwriting allowed.
    EXPECT_FALSE(FILE_CopyFile(a, b, true));
    EXPECT_EQ(ReadFileBytes(b), "A");
    // No temporary file is left behind.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        files += entry.is_regular_file() ? 1 : 0;
    }
    // These are b.txt and c.txt. The fixture's install entry is a folder and is not counted.
    EXPECT_EQ(files, 2);
}

}  // namespace
