// Folder lists of application folders: the directories of a request, merged
// lists across the roots, the shared-list cache, copying a list's files, and the
// skin picture paths resolved through the same roots.
#include "modeling/base/filemgr_lists.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "modeling/base/folder.h"
#include "modeling/base/skinpaths.h"
#include "tests/base/filemgr_fixture.h"

namespace {

using V = std::vector<std::string>;
namespace fs = std::filesystem;

// Checks how one request for an application folder turns into directories and files spread over
// several roots. The first fixture follows a request from its directory list through the merged
// kelFolder to the shared-list cache and the copying of files. The second resolves skin pictures
// through a chain of fallback folders. Both write small files under the temporary roots and
// compare the full paths that come back, so the root that won is visible in each result.
class FolderListsOfFolders : public torvex::test::FileRootsTest {};

TEST_F(FolderListsOfFolders, DirectoriesInSearchOrder) {
    language = "English USA";
    customOn = true;
    const std::string user = config + "torvex/Environ/";
    // The roots come in the order user, all users, custom, installation, and within each the
    // language folder precedes the plain one. The installation nests them the other way round:
    // Environ/Skins/English USA/ there, but Environ/English USA/Skins/ elsewhere.
    EXPECT_EQ(FILE_GetFolderListDirectories(2, "Skins\\", FOLDER_SOURCE_ALL),
              (V{user + "English USA/Skins/", user + "Skins/", allUsers + "Environ/English USA/Skins/",
                 allUsers + "Environ/Skins/", custom + "torvex/Environ/English USA/Skins/",
                 custom + "torvex/Environ/Skins/", install + "Environ/Skins/English USA/",
                 install + "Environ/Skins/"}));
    // The source bits drop whole roots without changing the order of the rest.
    EXPECT_EQ(FILE_GetFolderListDirectories(2, "Skins", FOLDER_SOURCE_USER | FOLDER_SOURCE_INSTALL),
              (V{user + "English USA/Skins/", user + "Skins/", install + "Environ/Skins/English USA/",
                 install + "Environ/Skins/"}));
    // Not a "user" folder: only the installation, whatever the bits say.
    EXPECT_EQ(FILE_GetFolderListDirectories(7, "", FOLDER_SOURCE_ALL), (V{install + "Example/"}));
    // With the installation bit missing nothing is left to search for this folder, and the list is
    // empty.
    EXPECT_EQ(FILE_GetFolderListDirectories(7, "", FOLDER_SOURCE_USER), V{});
    // A sub-folder cannot climb out of its folder.
    EXPECT_EQ(FILE_GetFolderListDirectories(7, "../..", FOLDER_SOURCE_ALL), (V{install + "Example/"}));
}

TEST_F(FolderListsOfFolders, MergedAcrossRootsWithoutDuplicates) {
    Put(install + "Strings/win/English USA.lng", "i");
    Put(install + "Strings/win/Deutsch.lng", "i");
    // Differs from the installed Deutsch.lng in letter case alone. The user's root is searched
    // first, so this spelling hides the installed file.
    Put(config + "torvex/Strings/win/deutsch.LNG", "u");
    Put(config + "torvex/Strings/win/Zulu.lng", "u");
    Put(install + "Strings/win/notes.txt", "i");
    kelFolder folder(9, "win\\", ".lng");
    // The order ignores case: deutsch, English, Zulu. A byte-wise sort would put deutsch.LNG last,
    // since capitals come before small letters.
    folder.Sort(1);
    V names;
    for (int i = 0; i < folder.GetCount(); ++i) {
        names.push_back(folder.GetNameCStr(i));
    }
    EXPECT_EQ(names, (V{"deutsch.LNG", "English USA.lng", "Zulu.lng"}));
    std::string path;
    // The name is given without its extension and in other letter case, and still finds the user's
    // file.
    ASSERT_TRUE(folder.Find("Deutsch", path));
    EXPECT_EQ(path, config + "torvex/Strings/win/deutsch.LNG");
    ASSERT_TRUE(folder.Find("English USA.lng", path));
    EXPECT_EQ(path, install + "Strings/win/English USA.lng");
    // New files go to the user's folder, which was made on demand.
    EXPECT_TRUE(folder.GetEntryPath("new.lng", path));
    EXPECT_EQ(path, config + "torvex/Strings/win/new.lng");
    EXPECT_FALSE(fs::exists(allUsers));
}

TEST_F(FolderListsOfFolders, CacheSharesEqualRequests) {
    Put(install + "PhotoRender/Materials/b.tsm", "x");
    Put(install + "PhotoRender/Materials/A.tsm", "x");
    // The switch returns its previous state: false here, true when it is turned off below.
    EXPECT_FALSE(FILE_SetFolderListCaching(true));
    const auto first = FILE_GetFolderList(11, "", ".tsm", 0, FOLDER_SOURCE_ALL);
    const auto second = FILE_GetFolderList(11, "", ".tsm", 0, FOLDER_SOURCE_ALL);
    // Compares the pointers: equal requests share one list object, not merely equal contents.
    EXPECT_EQ(first, second);
    // With caching on the list arrives sorted, although b.tsm was written before A.tsm.
    EXPECT_TRUE(first->IsSortedAscending());
    std::string name;
    first->GetName(0, name);
    EXPECT_EQ(name, "A.tsm");
    // The extension's letter case is part of the request, so .TSM gets a list of its own.
    EXPECT_NE(FILE_GetFolderList(11, "", ".TSM", 0, FOLDER_SOURCE_ALL), first);

    EXPECT_TRUE(FILE_SetFolderListCaching(false));
    const auto uncached = FILE_GetFolderList(11, "", ".tsm", 0, FOLDER_SOURCE_ALL);
    EXPECT_NE(uncached, first);
    // With caching off each call builds a new list and leaves the sorting to the caller.
    EXPECT_FALSE(uncached->IsSortedAscending());
    // Lists handed out stay valid after the cache is emptied.
    FILE_ClearFolderListCache();
    EXPECT_EQ(first->GetCount(), 2);
}

TEST_F(FolderListsOfFolders, CopyFolderFiles) {
    const std::string from = dir.file("from") + "/";
    const std::string to = dir.file("to") + "/";
    Put(from + "a.tsm", "new a");
    Put(from + "b.tsm", "new b");
    Put(to + "A.tsm", "old a");
    int count = 0;
    // Overwriting is off and names are compared without case. So a.tsm is held back by the
    // existing A.tsm, b.tsm is copied, and count becomes 1 while the result 0 reports success.
    EXPECT_EQ(
        FILE_CopyFolderFiles(kelFolder(from, ".tsm", false), kelFolder(to, ".tsm", false), false, count), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(torvex::test::ReadFileBytes(to + "A.tsm"), "old a");
    EXPECT_EQ(torvex::test::ReadFileBytes(to + "b.tsm"), "new b");
    count = 0;
    // Source and target are the same folder: nothing is copied, and that is not an error.
    EXPECT_EQ(FILE_CopyFolderFiles(kelFolder(to, ".tsm", false), kelFolder(to, ".tsm", false), false, count),
              0);
    EXPECT_EQ(count, 0);

    // A copy that fails shows the message and stops.
    std::string shown;
    FileManagerServices services;
    services.messageBox = [&](const std::string& text, const std::string& title, int) {
        shown = title + "|" + text;
    };
    // Replaces the fixture's services as a whole, so language and customFolder are unset from here
    // on.
    FILE_SetServices(services);
    // The target lies below A.tsm, which is a regular file left by the steps above, so the folder
    // cannot exist and the first copy must fail.
    const kelFolder nowhere(std::make_shared<_kelMultiFolder>(V{dir.file("to/A.tsm/x")}, ".tsm", 0));
    EXPECT_EQ(FILE_CopyFolderFiles(kelFolder(from, ".tsm", false), nowhere, true, count), 1);
    EXPECT_EQ(shown.substr(0, 6), "Error|");
    EXPECT_EQ(count, 0);
}

// Adds the installed skins folder, against which the expected paths are written.
class SkinPaths : public torvex::test::FileRootsTest {
  protected:
    std::string Skins() const { return install + "Environ/Skins/"; }
};

TEST_F(SkinPaths, CurrentSkinThenFallbackThenDE) {
    FileManagerServices services;
    std::string skin = "Blue";
    // Captured by reference, so assigning skin later in the test changes what the lookup sees.
    services.skinName = [&] { return skin; };
    FILE_SetServices(services);

    Put(Skins() + "Blue/Normal/3.bmp", "x");
    Put(Skins() + "Blue/7.bmp", "x");
    Put(Skins() + "Default/Hilite/3.bmp", "x");
    Put(Skins() + "Default/DE/4.bmp", "x");
    Put(Skins() + "bmp/12.bmp", "x");
    Put(Skins() + "Default/bmp/13.bmp", "x");
    // Each row stops at a different step. For a kind with its own sub-folder the search goes
    // Blue/Hilite, Default/Hilite, Default/DE, so 3.bmp is found at the second and 4.bmp at the
    // third. Kind 0 has no sub-folder. The BMP kind looks in bmp/ beside the skins before
    // Default/bmp/.
    const struct {
        int kind;
        const char* name;
        const char* path;  // under the installation's skins folder
    } cases[] = {
        {SKIN_KIND_NORMAL, "3.bmp", "Blue/Normal/3.bmp"},
        {0, "7.bmp", "Blue/7.bmp"},
        {SKIN_KIND_HILITE, "3.bmp", "Default/Hilite/3.bmp"},
        {SKIN_KIND_HILITE, "4.bmp", "Default/DE/4.bmp"},
        {SKIN_KIND_BMP, "12.bmp", "bmp/12.bmp"},
        {SKIN_KIND_BMP, "13.bmp", "Default/bmp/13.bmp"},
        {SKIN_KIND_CURSORS, "9.cur", "Default/DE/9.cur"},  // nowhere: the last try
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FILE_GetSkinFilePath(c.kind, c.name), Skins() + c.path) << c.kind << " " << c.name;
    }
    // A picture the installation lacks is taken from the user's skins folder.
    Put(config + "torvex/Environ/Skins/Blue/Normal/8.bmp", "mine");
    EXPECT_EQ(FILE_GetSkinFilePath(SKIN_KIND_NORMAL, "8.bmp"),
              config + "torvex/Environ/Skins/Blue/Normal/8.bmp");
    // A skin name that would leave the skins folder is not used.
    skin = "../../..";
    // 5.bmp exists nowhere, so the answer is the last fallback, free of any part of the refused
    // name.
    EXPECT_EQ(FILE_GetSkinFilePath(SKIN_KIND_NORMAL, "5.bmp"), Skins() + "Default/DE/5.bmp");
}

TEST_F(SkinPaths, ClassicIconsFallBackToClassicAndCacheIsCleared) {
    FileManagerServices services;
    services.iconsName = [] { return std::string("Classic"); };
    FILE_SetServices(services);
    Put(Skins() + "Classic/Other/1.bmp", "x");
    EXPECT_EQ(FILE_GetSkinFilePath(SKIN_KIND_OTHER, "1.bmp"), Skins() + "Classic/Other/1.bmp");

    // The file sits one folder down, so clearing has to remove the tree and not just the top
    // level.
    Put(FILE_GetSkinCacheFolder() + "a/b.bmp", "x");
    FILE_ClearSkinCache();
    EXPECT_FALSE(fs::exists(FILE_GetSkinCacheFolder()));
    FILE_ClearSkinCache();  // nothing there: nothing happens
}

}  // namespace
