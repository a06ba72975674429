// The Pathes group over settings files and data trees in a temporary folder:
// its keys and defaults, the custom location in the folder search order, and
// the render library copy between the per-user, all-users and custom
// locations, with its checks, counts, the replace switch and a destination
// that cannot be written; the File associations group's flags and what it
// hands to the registration.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modeling/base/filemgr.h"
#include "modeling/base/filemgr_lists.h"
#include "modeling/base/folder.h"
#include "modeling/base/iniutils.h"
#include "modeling/preferences/prefs_assoc.h"
#include "modeling/preferences/prefs_manager.h"
#include "modeling/preferences/prefs_pathes.h"
#include "tests/support/folder_roots.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary folder roots, the file manager wired to the preferences group,
// and message boxes collected in `messages` instead of shown. Tests that need the manager start it
// through Pathes(), so they can still prepare files before it reads them.
class PathesPrefs : public ::testing::Test {
  protected:
    void SetUp() override {
        roots.emplace(dir.path());
        FileManagerServices services;
        // The folder search asks the group for its custom location through this service, so
        // changing `Custom` or `CustomIsChecked` in a test shows in the next lookup without a
        // save.
        services.customFolder = PATHES_CustomFolder;
        services.messageBox = [this](const std::string& text, const std::string&, int) {
            messages.push_back(text);
        };
        // The lambda above captures the fixture, so the services it replaces are kept here and
        // must be put back before the fixture is destroyed.
        previous = FILE_SetServices(services);
        // The probe group only answers where the settings file lies. It is made after the roots
        // are in place, so the path falls in the temporary folder.
        kelPrefsGroup probe(1, 99, "probe", nullptr);
        userPath = probe.GetIniPath();
        userRoot = _QueryUserRoot();
        allUsersRoot = _QueryAllUsersRoot();
    }
    // Order matters: the manager ends and the INI files are flushed while the temporary roots
    // still hold, and the roots are given up last.
    void TearDown() override {
        PREFS_Shutdown();
        IniFile_FlushAll();
        FILE_SetServices(previous);
        roots.reset();
    }
    // Creates the missing parent folders, so a test can name a deep path directly. The default
    // text serves tests in which only the file's existence counts.
    static void Put(const std::string& path, const std::string& text = "x") {
        fs::create_directories(fs::path(path).parent_path());
        WriteFileBytes(path, text);
    }
    // The reference points into the manager and is good until PREFS_Shutdown in TearDown.
    kelPathesPrefsGroup& Pathes() {
        if (gPrefsMgr == nullptr)
            PREFS_Init();
        return *gPrefsMgr->pathes;
    }

    // Declared before `roots`, which is built on its path, because members are destroyed in
    // reverse order.
    TempDir dir;
    std::optional<FolderRoots> roots;
    FileManagerServices previous;
    std::vector<std::string> messages;
    std::string userPath, userRoot, allUsersRoot;
};

TEST_F(PathesPrefs, StartsOnTheNetworkChoiceAndWritesEveryKeyAtEverySave) {
    kelPathesPrefsGroup& pathes = Pathes();
    EXPECT_EQ(pathes.NetworkIsChecked, 1);
    EXPECT_EQ(pathes.CustomIsChecked, 0);
    EXPECT_EQ(pathes.ReplaceIsChecked, 1);
    EXPECT_EQ(pathes.CurItemIndexFirstCB, 0);
    EXPECT_EQ(pathes.CurItemIndexSecondCB, 0);
    EXPECT_EQ(pathes.CustomFolder(), "");
    pathes.Save();
    // The flush must come before the raw read below, which goes to the file itself and not through
    // IniFile.
    IniFile_FlushAll();
    const std::string text = ReadFileBytes(userPath);
    // "Custom=" is looked for although its value is empty: a save writes the keys that still hold
    // their defaults too.
    for (const char* key : {"Custom=", "NetworkIsChecked=TRUE", "CustomIsChecked=FALSE",
                            "ReplaceIsChecked=TRUE", "CurItemIndexFirstCB=0", "CurItemIndexSecondCB=0"})
        EXPECT_NE(text.find(key), std::string::npos) << key;

    // These values differ from the defaults checked above, so the second save has to replace the
    // lines of the first.
    pathes.Custom = dir.file("cad") + "/";
    pathes.CustomIsChecked = 1;
    pathes.NetworkIsChecked = 0;
    pathes.CurItemIndexSecondCB = 1;
    pathes.Save();
    IniFile_FlushAll();
    pathes.Load();
    EXPECT_EQ(pathes.Custom, dir.file("cad") + "/");
    EXPECT_EQ(pathes.CustomIsChecked, 1);
    EXPECT_EQ(pathes.NetworkIsChecked, 0);
    EXPECT_EQ(pathes.CurItemIndexSecondCB, 1);
}

TEST_F(PathesPrefs, TheCheckedCustomFolderJoinsTheSearchOrderAfterTheAllUsersLocation) {
    kelPathesPrefsGroup& pathes = Pathes();
    // The trailing slash belongs to the value, since the expected paths are made by plain joining.
    const std::string custom = dir.file("cad") + "/";
    pathes.Custom = custom;
    pathes.CustomIsChecked = 1;
    // Folder 12 is the texture library here. The search goes user, all users, custom, application;
    // the custom location has an extra "torvex/" level that the user and all-users roots do not
    // have.
    const std::vector<std::string> order = FILE_GetFolderListDirectories(12, "", FOLDER_SOURCE_ALL);
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], userRoot + "PhotoRender/Textures/");
    EXPECT_EQ(order[1], allUsersRoot + "PhotoRender/Textures/");
    EXPECT_EQ(order[2], custom + "torvex/PhotoRender/Textures/");
    EXPECT_EQ(order[3], _QueryAppFolderPath(12));
    // A file only the custom location holds is read from there.
    Put(custom + "torvex/PhotoRender/Textures/wood.jpg");
    EXPECT_EQ(FILE_GetFolderPathEx(12, "wood.jpg"), custom + "torvex/PhotoRender/Textures/wood.jpg");

    // Clearing the switch is enough, although `Custom` keeps its text. The picture is still on
    // disk, so the lookup below misses it because the location has left the order, which shrinks
    // from four entries to three.
    pathes.CustomIsChecked = 0;
    EXPECT_EQ(FILE_GetFolderListDirectories(12, "", FOLDER_SOURCE_ALL).size(), 3u);
    EXPECT_NE(FILE_GetFolderPathEx(12, "wood.jpg"), custom + "torvex/PhotoRender/Textures/wood.jpg");
}

TEST_F(PathesPrefs, CopyLibrariesChecksTheLocationsAndCountsTheFilesCopied) {
    // Called only to start the manager; the locations to copy between come from each request.
    Pathes();
    // The three switches shape the request: `sameFolders` gives the source as destination,
    // `noSource` empties the source text, and `missingDestination` leaves the all-users root
    // uncreated. An empty `message` means the text is not compared.
    struct Case {
        const char* name;
        std::vector<std::string> sourceFiles;  // below the user's root
        bool sameFolders;
        bool noSource;
        bool missingDestination;
        uint32_t textId;
        std::string message;
    };
    const Case cases[] = {
        {"same folders", {}, true, false, false, PATHES_TEXT_SAME, ""},
        {"no source", {}, false, true, false, PATHES_TEXT_NO_SOURCE, ""},
        {"no destination", {}, false, false, true, PATHES_TEXT_NO_DESTINATION, ""},
        {"three files",
         {"PhotoRender/Textures/a.jpg", "PhotoRender/Materials/b.mat", "PhotoRender/Materials/tsi/b.bmp"},
         false,
         false,
         false,
         PATHES_TEXT_FILES,
         "3 files were copied."},
        {"one file",
         {"PhotoRender/Decals/tsi/d.bmp"},
         false,
         false,
         false,
         PATHES_TEXT_ONE_FILE,
         "1 file was copied."},
        {"no files", {}, false, false, false, PATHES_TEXT_NO_FILES, "No files were copied."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both trees are wiped for each case, or files left by the case before would be counted or
        // found. The user's root is always made again, so "no source" can come only from the empty
        // text.
        fs::remove_all(userRoot);
        fs::remove_all(allUsersRoot);
        fs::create_directories(userRoot);
        if (!c.missingDestination)
            fs::create_directories(allUsersRoot);
        for (const std::string& file : c.sourceFiles)
            Put(userRoot + file);
        PathesCopyRequest request;
        request.sourceText = c.noSource ? "" : userRoot;
        request.sourceLocation = FOLDER_SOURCE_USER;
        // In the "same folders" case only the texts agree; the two location values still differ,
        // so the check cannot rest on those alone.
        request.destinationText = c.sameFolders ? userRoot : allUsersRoot;
        request.destinationLocation = FOLDER_SOURCE_ALLUSERS;
        const PathesCopyResult result = PATHES_CopyLibraries(request);
        EXPECT_EQ(result.textId, c.textId);
        if (!c.message.empty())
            EXPECT_EQ(result.message, c.message);
        // Refused requests list no source files, so this line also requires a count of 0 from
        // them.
        EXPECT_EQ(result.count, static_cast<int>(c.sourceFiles.size()));
        for (const std::string& file : c.sourceFiles)
            EXPECT_TRUE(fs::exists(allUsersRoot + file)) << file;
    }
}

// Six source files are set up, five previews and one texture, with the texture also present at the
// destination. Without replace only the five previews are copied.
TEST_F(PathesPrefs, EveryPreviewFolderIsCopiedAndReplaceDecidesOverNewerFiles) {
    Pathes();
    for (const char* library : {"Materials", "Backgrounds", "Foregrounds", "Decals", "Posts"})
        Put(userRoot + "PhotoRender/" + library + "/tsi/p.bmp", "new");
    Put(userRoot + "PhotoRender/Textures/a.jpg", "new");
    // Written after the source's texture, so the file to be kept is not the older of the two.
    Put(allUsersRoot + "PhotoRender/Textures/a.jpg", "kept");
    PathesCopyRequest request{userRoot, FOLDER_SOURCE_USER, allUsersRoot, FOLDER_SOURCE_ALLUSERS, false};
    PathesCopyResult result = PATHES_CopyLibraries(request);
    EXPECT_EQ(result.count, 5);
    for (const char* library : {"Materials", "Backgrounds", "Foregrounds", "Decals", "Posts"})
        EXPECT_TRUE(fs::exists(allUsersRoot + "PhotoRender/" + library + "/tsi/p.bmp")) << library;
    EXPECT_EQ(ReadFileBytes(allUsersRoot + "PhotoRender/Textures/a.jpg"), "kept");

    // The previews from the first pass now exist at the destination as well, so 6 means five
    // previews replaced plus the texture.
    request.replace = true;
    result = PATHES_CopyLibraries(request);
    EXPECT_EQ(result.count, 6);
    EXPECT_EQ(ReadFileBytes(allUsersRoot + "PhotoRender/Textures/a.jpg"), "new");
}

TEST_F(PathesPrefs, ADestinationThatCannotBeWrittenStopsTheCopyWithAMessage) {
    Pathes();
    Put(userRoot + "PhotoRender/Textures/a.jpg");
    Put(userRoot + "PhotoRender/Materials/b.mat");
    // The all-users texture library is a file, so nothing can be written into it.
    Put(allUsersRoot + "PhotoRender/Textures", "not a folder");
    const PathesCopyRequest request{userRoot, FOLDER_SOURCE_USER, allUsersRoot, FOLDER_SOURCE_ALLUSERS, true};
    const PathesCopyResult result = PATHES_CopyLibraries(request);
    // `checked` says the locations passed the tests made before copying, `completed` that the copy
    // ran to its end; here the first holds and the second does not.
    EXPECT_TRUE(result.checked);
    EXPECT_FALSE(result.completed);
    EXPECT_EQ(result.count, 0);
    // One failure gives one message box, collected by the fixture's service, although another
    // library still had a file waiting.
    EXPECT_EQ(messages.size(), 1u);
    // The copy stopped at the first library: the materials were not copied.
    EXPECT_FALSE(fs::exists(allUsersRoot + "PhotoRender/Materials/b.mat"));
}

TEST_F(PathesPrefs, TheAssociationFlagsStartOnAndOnlyTheCheckedTypesAreRegistered) {
    std::vector<std::vector<std::string>> registered;
    // The hook stands in for the system registration and records each call as one list of
    // "key=class" entries. It refers to the local `registered`, so it must be removed before the
    // test returns.
    PREFS_SetRegisterTypesHook([&](const std::vector<PrefsDocumentType>& types) {
        std::vector<std::string> keys;
        for (const PrefsDocumentType& type : types)
            keys.push_back(std::string(type.key) + "=" + type.className);
        registered.push_back(keys);
        return true;
    });
    kelFileAssocPrefsGroup assoc;
    for (int16_t flag : assoc.flags)
        EXPECT_EQ(flag, 1);
    assoc.flags = {1, 0, 0, 1, 0};
    assoc.Save();
    IniFile_FlushAll();
    // A second group has to get the flags from the file, which shows that the save reached it.
    kelFileAssocPrefsGroup reread;
    EXPECT_EQ(reread.flags, (std::array<int16_t, PREFS_ASSOC_TYPES>{1, 0, 0, 1, 0}));
    EXPECT_TRUE(reread.RegisterFileTypes());
    reread.flags = {0, 0, 0, 0, 0};
    EXPECT_TRUE(reread.RegisterFileTypes()) << "nothing to register is no failure";
    // RegisterFileTypes ran twice but the hook only once: with all flags at 0 it reports success
    // without calling the hook.
    ASSERT_EQ(registered.size(), 1u) << "no type checked: the registration is not run";
    // Flags {1, 0, 0, 1, 0} pick the types at positions 0 and 3, handed over in table order.
    EXPECT_EQ(registered[0], (std::vector<std::string>{"tx=Torvex.v8", "ts=TriskSolids"}));
    PREFS_SetRegisterTypesHook(nullptr);
    reread.flags = {1, 0, 0, 0, 0};
    EXPECT_FALSE(reread.RegisterFileTypes()) << "without the program's registration nothing is registered";
}

// A list whose names are given, as a damaged or hostile listing could give them.
class NamedList : public _kelIFolder {
  public:
    NamedList(std::string folder, std::vector<std::string> names)
        : folder_(std::move(folder)), names_(std::move(names)) {}
    // Pattern, refresh and sort are accepted without effect, so the names stay exactly as given
    // and in their order.
    short SetPattern(const std::string&, short) override { return 1; }
    short Refresh(short) override { return 1; }
    void Sort(short) override {}
    // Joins folder and name as they are, so the folder must end in a slash and "../secret.bin"
    // really gives a path outside it. The index is not checked.
    short GetFullPath(int index, std::string& path) const override {
        path = folder_ + names_[static_cast<std::size_t>(index)];
        return 1;
    }
    short GetName(int index, std::string& name) const override {
        name = names_[static_cast<std::size_t>(index)];
        return 1;
    }
    int GetCount() const override { return static_cast<int>(names_.size()); }
    short GetPath(std::string& path) const override {
        path = folder_;
        return 1;
    }
    short IsSortedAscending() const override { return 0; }
    short IsSortedDescending() const override { return 0; }
    // The pointer leads into the list's own vector and is good only as long as the list lives.
    const std::string* NameAt(int index) const override { return &names_[static_cast<std::size_t>(index)]; }

  private:
    std::string folder_;
    std::vector<std::string> names_;
};

TEST_F(PathesPrefs, AListedNameThatLeadsOutOfTheFolderIsSkippedWithALogLine) {
    // The destination lies two levels down, so that "../secret.bin" would land at "to/secret.bin",
    // still inside the temporary folder where the test can look for it.
    const std::string from = dir.file("from") + "/", to = dir.file("to/deep") + "/";
    Put(from + "ok.bin");
    // The file outside the source folder really exists, so it is not left out merely because it
    // could not be found.
    Put(dir.file("secret.bin"));
    fs::create_directories(to);
    LogCapture log;
    const kelFolder source(
        std::make_shared<NamedList>(from, std::vector<std::string>{"ok.bin", "../secret.bin", ".."}));
    const kelFolder destination(std::make_shared<NamedList>(to, std::vector<std::string>{}));
    int count = 0;
    // The result is 0 because names were skipped, yet the good file is copied and counted: a bad
    // name does not stop the rest.
    EXPECT_EQ(FILE_CopyFolderFiles(source, destination, true, count), 0);
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(fs::exists(to + "ok.bin"));
    // Nothing was written beside the destination folder.
    EXPECT_FALSE(fs::exists(dir.file("to/secret.bin")));
    EXPECT_EQ(std::distance(fs::directory_iterator(to), fs::directory_iterator()), 1);
    EXPECT_TRUE(log.Contains("../secret.bin"));
    // A skipped name goes to the log only; the user sees no message box.
    EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace torvex::test
