// The window layer's file and folder utilities.
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "modeling/base/filemgr.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/fio.h"
#include "modeling/base/iniutils.h"
#include "modeling/filedialogs/filedlg_services.h"
#include "modeling/filedialogs/winfutls.h"
#include "platform/win/winapp.h"
#include "tests/support/folder_roots.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using torvex::test::FolderRoots;
using torvex::test::ReadFileBytes;
using torvex::test::TempDir;
using torvex::test::WriteFileBytes;

// Checks the file and folder utilities against real files, folders, links and pipes in a temporary
// directory. The fixture also sets up folder roots inside that directory and swaps the dialog
// services for a message box that records its first text, so a test can count alerts without a
// window opening. Tests that change the environment put it back themselves, since the fixture
// restores only the services.
class FileUtilities : public ::testing::Test {
  protected:
    void SetUp() override {
        FileDialogServices services;
        services.messageBox = [this](short, const std::string& first, const std::string&) -> short {
            alerts_.push_back(first);
            return 1;
        };
        previous_ = FILEDLG_SetServices(services);
    }
    // The installed message box captures this fixture, so the earlier services must return before
    // the fixture is destroyed.
    void TearDown() override { FILEDLG_SetServices(previous_); }

    std::string File(const std::string& name, const std::string& bytes = "data") {
        const std::string path = dir_.file(name);
        WriteFileBytes(path, bytes);
        return path;
    }

    // Must stay declared ahead of roots_, whose initializer calls dir_.file(); members are
    // initialized in declaration order.
    TempDir dir_;
    FolderRoots roots_{dir_.file("roots")};
    std::vector<std::string> alerts_;
    FileDialogServices previous_;
};

TEST_F(FileUtilities, CreateFolder) {
    const std::string path = dir_.file("made");
    EXPECT_TRUE(win_CreateFolder(path.c_str(), true));
    EXPECT_TRUE(win_FolderExists(path.c_str()));
    // The flag decides about a folder that already exists: false accepts it, true reports failure.
    EXPECT_TRUE(win_CreateFolder(path.c_str(), false));
    EXPECT_FALSE(win_CreateFolder(path.c_str(), true));
    const std::string file = File("plain");
    // A plain file in the way is a failure even with false.
    EXPECT_FALSE(win_CreateFolder(file.c_str(), false));
    // Parents are not created: "a" is missing, so "a/b" fails.
    EXPECT_FALSE(win_CreateFolder((path + "/a/b").c_str(), false));
}

TEST_F(FileUtilities, DeleteFolderOnlyInsideTheProgramsOwnFolders) {
    const std::string own = _QueryUserRoot() + "scratch";
    // The folder is rebuilt in each round because the round before deleted it; a trailing slash
    // must make no difference.
    for (const std::string& spelling : {own, own + "/"}) {
        SCOPED_TRACE(spelling);
        ASSERT_TRUE(FILE_CreateFolder(own + "/inner"));
        WriteFileBytes(own + "/inner/file.txt", "x");
        EXPECT_TRUE(win_DeleteFolder(spelling));
        EXPECT_FALSE(fs::exists(own));
    }
    ASSERT_TRUE(FILE_CreateFolder(FILE_GetTempFolder() + "job"));
    EXPECT_TRUE(win_DeleteFolder(FILE_GetTempFolder() + "job"));

    // Outside the program's folders, the roots themselves, links and climbs out.
    const std::string outside = dir_.file("outside");
    ASSERT_TRUE(FILE_CreateFolder(outside));
    ASSERT_TRUE(FILE_CreateFolder(_QueryUserRoot()));
    // The link lies inside an allowed root but points outside it, so neither the link nor its
    // target may go.
    const std::string link = _QueryUserRoot() + "link";
    ASSERT_EQ(symlink(outside.c_str(), link.c_str()), 0);
    // The last entry begins with the user root's own text and then climbs out, so comparing
    // prefixes alone would accept it.
    const std::string refused[] = {
        "",
        "/",
        getenv("HOME"),
        outside,
        _QueryUserRoot(),
        _QueryUserSettingsRoot(),
        link,
        _QueryUserRoot() + "../../outside",
    };
    for (const std::string& path : refused) {
        EXPECT_FALSE(win_DeleteFolder(path)) << path;
    }
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::exists(_QueryUserRoot()));
}

TEST_F(FileUtilities, ReadOnlyState) {
    const std::string path = File("part.tx");
    // Starts as true so that the false checked below must have been written by the call.
    bool readOnly = true;
    EXPECT_TRUE(win_FileExists(path.c_str(), &readOnly));
    EXPECT_FALSE(readOnly);
    // The result tells whether the state changed, so asking for the state a file already has gives
    // false.
    EXPECT_FALSE(win_SetReadOnly(path.c_str(), false));  // already writable
    EXPECT_TRUE(win_SetReadOnly(path.c_str(), true));
    EXPECT_FALSE(win_SetReadOnly(path.c_str(), true));
    EXPECT_TRUE(win_FileExists(path.c_str(), &readOnly));
    EXPECT_TRUE(readOnly);
    EXPECT_TRUE(win_IsReadOnlyInFolder(dir_.path().string(), "part.tx"));
    int32_t attributes = 0;
    EXPECT_TRUE(win_GetFileState(path.c_str(), &attributes, &readOnly));
    EXPECT_EQ(attributes, WIN_ATTRIBUTE_READONLY);
    EXPECT_TRUE(win_SetReadOnly(path.c_str(), false));
    EXPECT_FALSE(win_IsReadOnlyInFolder(dir_.path().string(), "part.tx"));
    EXPECT_TRUE(win_GetFileState(path.c_str(), &attributes, &readOnly));
    EXPECT_EQ(attributes, WIN_ATTRIBUTE_NORMAL);
    EXPECT_FALSE(readOnly);

    const std::string missing = dir_.file("missing.tx");
    EXPECT_FALSE(win_SetReadOnly(missing.c_str(), true));
    EXPECT_FALSE(win_IsReadOnlyInFolder(dir_.path().string(), "missing.tx"));
    EXPECT_FALSE(win_GetFileState(missing.c_str(), &attributes, &readOnly));
    // For a missing file the outputs are still written: the attributes become -1 and readOnly
    // turns true, though it was false after the call before.
    EXPECT_EQ(attributes, -1);
    EXPECT_TRUE(readOnly);
}

TEST_F(FileUtilities, ExistenceTestsLookOnly) {
    const std::string file = File("a.tx");
    const std::string folder = dir_.path().string();
    const std::string fifo = dir_.file("pipe");
    // Opening a pipe for reading blocks until a writer appears, so an existence test that opened
    // its path would hang here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string cwd = fs::current_path().string();
    EXPECT_TRUE(win_FileExists(file.c_str()));
    EXPECT_FALSE(win_FileExists(folder.c_str()));
    EXPECT_FALSE(win_FileExists(fifo.c_str()));
    EXPECT_FALSE(win_FileExists(""));
    EXPECT_FALSE(win_FileExists(nullptr));
    EXPECT_TRUE(win_FolderExists(folder.c_str()));
    EXPECT_FALSE(win_FolderExists(file.c_str()));
    EXPECT_FALSE(win_FolderExists((folder + "/none").c_str()));
    EXPECT_EQ(fs::current_path().string(), cwd);
    int32_t attributes = 0;
    bool readOnly = false;
    // False means "not a regular file", yet the attributes are filled in; the mask leaves room for
    // other bits.
    EXPECT_FALSE(win_GetFileState(folder.c_str(), &attributes, &readOnly));
    EXPECT_EQ(attributes & WIN_ATTRIBUTE_DIRECTORY, WIN_ATTRIBUTE_DIRECTORY);
    EXPECT_FALSE(win_GetFileState(fifo.c_str(), &attributes, &readOnly));
    EXPECT_EQ(attributes & WIN_ATTRIBUTE_SYSTEM, WIN_ATTRIBUTE_SYSTEM);
}

TEST_F(FileUtilities, CopyKeepsOrClearsReadOnlyAndRenameNeverReplaces) {
    const std::string source = File("source.tx", "model");
    ASSERT_TRUE(win_SetReadOnly(source.c_str(), true));
    const std::string kept = dir_.file("kept.tx");
    // This target exists beforehand, so the copy also has to replace old content.
    const std::string cleared = File("cleared.tx", "old content");
    EXPECT_TRUE(win_CopyFile(source, kept, false));
    EXPECT_TRUE(win_CopyFile(source, cleared, true));
    bool readOnly = false;
    EXPECT_TRUE(win_FileExists(kept.c_str(), &readOnly));
    EXPECT_TRUE(readOnly);
    EXPECT_TRUE(win_FileExists(cleared.c_str(), &readOnly));
    EXPECT_FALSE(readOnly);
    EXPECT_EQ(ReadFileBytes(cleared), "model");
    EXPECT_FALSE(win_CopyFile(dir_.file("none.tx"), dir_.file("to.tx"), true));

    const std::string renamed = dir_.file("renamed.tx");
    // Beeps are compared with a starting count, as earlier code may have beeped: a successful
    // rename adds none, a refused one adds one.
    const unsigned long beeps = qwin_BeepCount();
    EXPECT_TRUE(win_RenameFile(cleared.c_str(), renamed.c_str()));
    EXPECT_EQ(qwin_BeepCount(), beeps);
    // The target exists, so the rename is refused and the source keeps its name and content.
    EXPECT_FALSE(win_RenameFile(renamed.c_str(), kept.c_str()));
    EXPECT_EQ(qwin_BeepCount(), beeps + 1);
    EXPECT_EQ(ReadFileBytes(renamed), "model");
}

TEST_F(FileUtilities, TimeStampInLocalTimeByTheZonesRules) {
    const char* oldZone = getenv("TZ");
    // Copied at once, because a later setenv may invalidate the pointer getenv returned.
    const std::string saved = oldZone != nullptr ? oldZone : "";
    // In this notation CET-1 is one hour ahead of UTC, with summer time from the last Sunday in
    // March to the last in October. Noon UTC is therefore 14:00 in July and 13:00 in January.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    struct Case {
        std::time_t utc;
        const char* stamp;
    };
    const Case cases[] = {
        {1688212800, "20230701140000"},  // 2023-07-01 12:00:00 UTC, summer time
        {1673784005, "20230115130005"},  // 2023-01-15 12:00:05 UTC, winter time
    };
    const std::string path = File("stamped.tx");
    for (const Case& c : cases) {
        const timeval times[2] = {{c.utc, 0}, {c.utc, 0}};
        ASSERT_EQ(utimes(path.c_str(), times), 0);
        // The stamp is appended to the text, not assigned: "v" becomes "v20230701140000" in the
        // first case.
        std::string text = "v";
        EXPECT_TRUE(win_GetFileTimeStamp(path.c_str(), &text));
        EXPECT_EQ(text, std::string("v") + c.stamp);
    }
    std::string untouched;
    EXPECT_FALSE(win_GetFileTimeStamp(dir_.file("missing").c_str(), &untouched));
    EXPECT_EQ(untouched, "");
    // An unset TZ and an empty one mean different things to the C library, so an unset one is
    // removed again, not set to "".
    if (oldZone != nullptr) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST_F(FileUtilities, Folders) {
    char buffer[8] = "keep";
    // With a size of 1 the buffer stays untouched, yet the full path is returned, so the result
    // cannot point into the buffer.
    EXPECT_EQ(std::string(win_GetAppFolder(buffer, 1)), FILE_GetProgramDataFolder());
    EXPECT_STREQ(buffer, "keep");
    // Eight bytes hold seven characters and the terminator, and here the returned text is cut as
    // well.
    EXPECT_EQ(std::string(win_GetAppFolder(buffer, sizeof buffer)), FILE_GetProgramDataFolder().substr(0, 7));
    EXPECT_EQ(win_GetWindowsFolderPath(), FILE_GetProgramDataFolder() + "Windows/");
    EXPECT_EQ(std::string(win_GetWindowsFolder()), win_GetWindowsFolderPath());
    const std::string temp = win_GetTempFolder();
    EXPECT_EQ(temp, FILE_GetTempFolder());
    EXPECT_TRUE(win_FolderExists(temp.c_str()));
    char small[4];
    // Unlike the program folder above, a path too long for the buffer is a failure, not a
    // shortened result.
    EXPECT_FALSE(win_GetTempFolderPath(small, sizeof small));
    EXPECT_EQ(win_GetUserAppDataFolder(), _QueryUserRoot());
    EXPECT_EQ(win_GetCustomDataFolder(), "");
    EXPECT_NE(win_GetModulePath().find("test_filedialogs"), std::string::npos);
}

TEST_F(FileUtilities, LanguageCodeFromTheLocale) {
    struct Case {
        const char* locale;
        const char* code;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", "de"}, {"en_GB", "en"}, {"fr_CA.UTF-8", "fr"}, {"it_IT", "it"},
        {"pt_BR", "pt"},       {"ru_RU", "ru"}, {"sv_SE", "sv"},       {"es_ES.UTF-8", "Sp"},
        {"nl_NL@euro", "Du"},  {"C", "en"},     {"POSIX", "en"},       {"zz_ZZ", ""},
    };
    // The code comes from the language part, without country, encoding or modifier. Spanish and
    // Dutch have their own spellings, "C" and "POSIX" count as English, and an unknown language
    // gives an empty code.
    for (const Case& c : cases) {
        EXPECT_EQ(win_LanguageCodeFor(c.locale), c.code) << c.locale;
    }
    const char* old = getenv("LC_ALL");
    const std::string saved = old != nullptr ? old : "";
    // LC_ALL overrides the other locale variables, so the result does not depend on the machine's
    // settings.
    setenv("LC_ALL", "es_ES.UTF-8", 1);
    EXPECT_EQ(win_GetLanguageCode(), "Sp");
    if (old != nullptr) {
        setenv("LC_ALL", saved.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
}

TEST_F(FileUtilities, ConverterArguments) {
    // The path stays one argument despite its space. The second argument is looked up from the
    // number, and the third is the flag as "0" or "1".
    EXPECT_EQ(win_ZiziVedArguments("/m/a b.x_t", 3, false),
              (std::vector<std::string>{"/m/a b.x_t", "90", "0"}));
    EXPECT_EQ(win_ZiziVedArguments("/m/p.x_t", 8, true), (std::vector<std::string>{"/m/p.x_t", "111", "1"}));
    EXPECT_EQ(win_ZiziVedArguments("/m/p.x_t", 0, true)[1], "70");
    EXPECT_EQ(win_ZiziVedArguments("/m/p.x_t", 9, true)[1], "120");
    // Values on either side of the tested 0 to 9, here 10 and -1, share the fallback "110".
    EXPECT_EQ(win_ZiziVedArguments("/m/p.x_t", 10, true)[1], "110");
    EXPECT_EQ(win_ZiziVedArguments("/m/p.x_t", -1, true)[1], "110");
}

TEST_F(FileUtilities, ConverterStartsOnlyWhenConfigured) {
    // With no command in the preferences the start fails and raises one alert.
    EXPECT_FALSE(win_StartZiziVed("/m/p.x_t", 3, false));
    ASSERT_EQ(alerts_.size(), 1u);

    // A converter that writes its arguments, one a line, beside itself.
    const std::string script =
        File("zizived.sh", "#!/bin/sh\nprintf '%s\\n' \"$@\" > args.tmp\nmv args.tmp args\n");
    ASSERT_EQ(chmod(script.c_str(), 0700), 0);
    {
        // The inner block destroys prefs before the converter is started and the setting is
        // needed.
        IniFile prefs(FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_PREFS), true);
        // The extra word after the script's path must arrive as an argument of its own, ahead of
        // the converter's.
        prefs.WriteString("ExternalPrograms", "ZiziVedCommand", (script + " --quiet").c_str());
    }
    EXPECT_TRUE(win_StartZiziVed("/m/a b.x_t", 3, false));
    // The script writes to relative names, so the file appears here only if the converter is
    // started in its own folder.
    const std::string args = dir_.file("args");
    // The converter runs alongside the test, so its output is polled for, 200 times 10 ms or about
    // two seconds at most. The script renames its finished file into place, so a file that exists
    // is complete.
    for (int i = 0; i < 200 && !fs::exists(args); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(ReadFileBytes(args), "--quiet\n/m/a b.x_t\n90\n0\n");
    // Still the one alert from the unconfigured attempt; the successful start added none.
    EXPECT_EQ(alerts_.size(), 1u);
}

TEST_F(FileUtilities, OpenSpecStreamReadsANativeDocument) {
    const std::string path = dir_.file("doc.tx");
    // Opening and closing for writing, with nothing written in between, is enough to make a
    // document the reader accepts.
    FILE* out = FIO_Open(FIO_MODE_BINARY_DOC, FIO_OP_WRITE, path.c_str());
    ASSERT_NE(out, nullptr);
    ASSERT_TRUE(FIO_Close(out, FIO_MODE_BINARY_DOC));
    FileSpec spec(path.c_str());
    ASSERT_TRUE(win_OpenSpecStream(&spec));
    EXPECT_NE(spec.stream, nullptr);
    // After a successful open the caller has to close the stream, in the same binary document
    // mode.
    FIO_Close(spec.stream, FIO_MODE_BINARY_DOC);
    FileSpec text(File("text.tx", "not a document").c_str());
    EXPECT_FALSE(win_OpenSpecStream(&text));
    // A refused file leaves the stream null, so there is nothing to close.
    EXPECT_EQ(text.stream, nullptr);
    EXPECT_FALSE(win_OpenSpecStream(nullptr));
}

}  // namespace
