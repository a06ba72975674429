// The Filing group over settings files in a temporary folder: its keys in
// order with their clamps, NetFileSharing on real files, the autosave state
// machine on the toolkit's save timer with a followed clock and a scripted
// backup writer, and the recent-file list with its stored form and menu texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "modeling/base/iniutils.h"
#include "modeling/dialogs/preferences/prefs_filingpage.h"
#include "modeling/preferences/prefs_filing.h"
#include "modeling/preferences/prefs_manager.h"
#include "modeling/ui/dialog/timer.h"
#include "platform/win/winapp.h"
#include "platform/win/winclock.h"
#include "tests/support/folder_roots.h"
#include "tests/support/log_capture.h"
#include "tests/support/qt_app.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// The followed clock counts in milliseconds.
constexpr int64_t kMinuteMs = 60 * 1000;

class FilingPrefs : public ::testing::Test {
  protected:
    void SetUp() override {
        QtApp();
        qwin_Init();
        // From here time stands still until a test moves it, so the timers do not depend on how
        // fast the test runs.
        qwin_ClockFollow(now);
        roots.emplace(dir.path());
        kelPrefsGroup probe(1, 99, "probe", nullptr);
        userPath = probe.GetIniPath();
        probe.fileId = PREFS_FILE_FACTORY;
        factoryPath = probe.GetIniPath();
        FilingHooks hooks;
        // The real save timer is used; only the clock and the backup writer are scripted.
        hooks.makeTimer = PREFS_MakeSaveTimer;
        // The hooks read the fixture's fields when called, so a test can change the answers while
        // a group is alive.
        hooks.hasCurrentDocument = [this] { return hasDocument; };
        // Each call counts as an attempt but only a success as a backup, so a failed write can be
        // told from one never tried.
        hooks.writeBackup = [this] {
            ++attempts;
            if (!writerWorks)
                return false;
            ++backups;
            return true;
        };
        // Keeps only the texts of the latest call; an empty list means that the menu shows no
        // recent files.
        hooks.showRecentItems = [this](const std::vector<std::string>& texts) {
            menu = texts;
            return true;
        };
        hooks.sharedDocumentFiles = [this] { return shared; };
        PREFS_SetFilingHooks(hooks);
    }
    // The manager is shut down while the hooks still work, since closing a group can store its
    // recent files. The hooks capture this fixture and are replaced next, before it goes away.
    void TearDown() override {
        PREFS_Shutdown();
        PREFS_SetFilingHooks(FilingHooks{});
        IniFile_FlushAll();
        qwin_ClockLive();
        roots.reset();
    }
    // Flushing first gets rid of pending changes from an earlier group, which could otherwise land
    // on top of the new text; flushing afterwards makes the next reader see that text.
    static void Put(const std::string& path, const std::string& text) {
        IniFile_FlushAll();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFileBytes(path, text);
        IniFile_FlushAll();
    }
    // A file that does not exist reads as empty text.
    static std::string Read(const std::string& path) {
        IniFile_FlushAll();
        return std::filesystem::exists(path) ? ReadFileBytes(path) : std::string();
    }
    // The clock must move before the poll, as a timer is found due only by comparing with the new
    // time. There is one poll per call, however long the step.
    void Advance(int64_t ms) {
        now += ms;
        qwin_ClockFollow(now);
        gTimerMgr.Poll();
    }
    static FileSpec Spec(const std::string& path) {
        FileSpec spec;
        spec.SetPath(path);
        return spec;
    }
    // Asks for index 0, 1, 2 and so on until the group says no. The folder is left out, so equal
    // names from different folders look alike.
    static std::vector<std::string> Names(const kelFilePrefsGroup& group) {
        std::vector<std::string> names;
        FileSpec entry;
        for (uint32_t i = 0; group.GetRecentFile(i, &entry); ++i)
            names.push_back(entry.name);
        return names;
    }

    TempDir dir;
    std::optional<FolderRoots> roots;
    std::string userPath, factoryPath;
    int64_t now = 1000;
    bool hasDocument = true;
    bool writerWorks = true;
    int attempts = 0;
    int backups = 0;
    std::vector<std::string> menu;
    std::vector<std::string> shared;
};

TEST_F(FilingPrefs, TheKeysReadTheUsersOverTheFactorysAreClampedAndAForcedSaveWritesThemInOrder) {
    {
        kelFilePrefsGroup defaults;
        EXPECT_EQ(defaults.CompactFile, 1);
        // The flags are 0 or 1, so a sum of 0 proves that each of them is off.
        EXPECT_EQ(defaults.NativeOnly + defaults.ClearUndoOnSave + defaults.NetFileSharing +
                      defaults.ShowPath + defaults.AutoSave + defaults.AcisCheckOnOpen +
                      defaults.SaveWithSATFile,
                  0);
        EXPECT_EQ(defaults.MenuMaxFiles, 5u);
        EXPECT_EQ(defaults.MaxTmpFiles, 5u);
        EXPECT_EQ(defaults.AutoSaveCommands + defaults.AutoSaveMinutes, 0u);
    }
    // ShowPath stands in both files with opposite values, which shows whose entry is preferred;
    // the other keys are in one file each, and MaxTmpFiles and MenuMaxFiles lie above their
    // limits.
    Put(factoryPath, "[Filing]\nSaveWithSATFile=TRUE\nAutoSaveMinutes=7\nMaxTmpFiles=25\nShowPath=TRUE\n");
    Put(userPath, "[Filing]\nMenuMaxFiles=30\nShowPath=FALSE\nAutoSave=TRUE\n");
    kelFilePrefsGroup group;
    EXPECT_EQ(group.SaveWithSATFile, 1);
    EXPECT_EQ(group.AutoSaveMinutes, 7u) << "a key only the factory file holds takes its value";
    EXPECT_EQ(group.ShowPath, 0) << "the user's entry wins";
    EXPECT_EQ(group.AutoSave, 1);
    EXPECT_EQ(group.MaxTmpFiles, 10u) << "25 backup names are clamped to 10";
    EXPECT_EQ(group.MenuMaxFiles, 20u) << "the table holds 20 recent files";

    // The group keeps its loaded values in memory. Without the old file the forced save starts
    // from nothing, so its whole output can be compared byte for byte.
    std::filesystem::remove(userPath);
    IniFile_FlushAll();
    group.NativeOnly = 1;
    group.forceSave = 1;
    group.Save();
    // The values in effect are written, not those read: MenuMaxFiles is the clamped 20 and not 30,
    // and the 7 minutes from the factory file now stand in the user's file.
    EXPECT_EQ(
        Read(userPath),
        "\r\n[Filing]\r\nPrefsGroupVersion=1.0.0\r\nNativeOnly=TRUE\r\nAcisCheckOnOpen=FALSE\r\n"
        "ClearUndoOnSave=FALSE\r\nCompactFile=TRUE\r\nNetFileSharing=FALSE\r\nMenuMaxFiles=20\r\n"
        "ShowPath=FALSE\r\nAutoSave=TRUE\r\nAutoSaveCommands=0\r\nAutoSaveMinutes=7\r\nMaxTmpFiles=10\r\n")
        << "eleven keys in their order; SaveWithSATFile is never written";
}

TEST_F(FilingPrefs, NetFileSharingTakesTheWriteBitsOfTheOpenDocumentsAndGivesThemBack) {
    namespace fs = std::filesystem;
    const std::string open = dir.file("open.tx"), other = dir.file("other.tx");
    WriteFileBytes(open, "document");
    WriteFileBytes(other, "document");
    // Takes away just the owner's write bit; the remove option leaves the other permissions alone.
    fs::permissions(other, fs::perms::owner_write, fs::perm_options::remove);
    shared = {open};  // other.tx was read-only when it was opened: not listed
    // Looks at the owner's bit only; the bits of group and others are checked separately below.
    auto writable = [](const std::string& path) {
        return (fs::status(path).permissions() & fs::perms::owner_write) != fs::perms::none;
    };
    kelFilePrefsGroup group;
    group.NetFileSharing = 1;
    // Setting the field does nothing to the files by itself; the save acts on it.
    group.Save();
    EXPECT_FALSE(writable(open));
    EXPECT_EQ(fs::status(open).permissions() & (fs::perms::group_write | fs::perms::others_write),
              fs::perms::none);
    // The second save meets the switch from on to off and restores the write bit it took.
    group.NetFileSharing = 0;
    group.Save();
    EXPECT_TRUE(writable(open));
    EXPECT_FALSE(writable(other)) << "a file read-only at open stays read-only";
}

// One step of an autosave script, and what must hold after it.
struct AutoStep {
    enum Op { Change, Undo, Suspend, Resume, Minutes, WriterFails, WriterWorks } op;
    int minutes;  // Minutes: how far the clock moves (then the timer manager polls)
    // Total since the start of the script, not the number written by this step.
    int backups;
    // Changes counted and not yet covered by a backup.
    uint32_t count;
    bool timerOn;
};

struct AutoCase {
    const char* name;
    // Number of counted changes that triggers a backup; 0 turns this trigger off.
    uint32_t commands;
    // Period of the timer, started by the first counted change; 0 means that no timer runs.
    uint32_t minutes;
    std::vector<AutoStep> steps;
};

TEST_F(FilingPrefs, AutosaveCountsChangesArmsTheTimerAndWritesBackupsAsTheScriptsSay) {
    using S = AutoStep;
    // In the 0 / 5 script the second change, at minute 3, does not restart the period: the backup
    // comes at 3 + 1 + 1 = 5 minutes after the first. An undo down to 0 does end the period, so
    // the change after it waits 4 + 1 minutes again and not just the one left over. In the nested
    // suspension the timer runs out at minute 6 but the count stays 1; the first resume leaves one
    // suspension open, and only the second writes. After a failed write the count is kept, so with
    // a limit of 2 the third change triggers again.
    const AutoCase cases[] = {
        {"3 commands / 10 minutes: the third change writes and stops the timer",
         3,
         10,
         {{S::Change, 0, 0, 1, true},
          {S::Change, 0, 0, 2, true},
          {S::Change, 0, 1, 0, false},
          {S::Change, 0, 1, 1, true}}},
        {"0 / 0: counted, never written",
         0,
         0,
         {{S::Change, 0, 0, 1, false}, {S::Change, 0, 0, 2, false}, {S::Minutes, 600, 0, 2, false}}},
        {"0 / 5: a backup five minutes after the first change; the next change starts a new period",
         0,
         5,
         {{S::Change, 0, 0, 1, true},
          {S::Minutes, 3, 0, 1, true},
          {S::Change, 0, 0, 2, true},
          {S::Minutes, 1, 0, 2, true},
          {S::Minutes, 1, 1, 0, false},
          {S::Change, 0, 1, 1, true},
          {S::Minutes, 4, 1, 1, true},
          {S::Minutes, 1, 2, 0, false}}},
        {"undoing the only change stops the timer; the undo's change re-arms it for a full period",
         0,
         5,
         {{S::Change, 0, 0, 1, true},
          {S::Minutes, 4, 0, 1, true},
          {S::Undo, 0, 0, 0, false},
          {S::Change, 0, 0, 1, true},
          {S::Minutes, 4, 0, 1, true},
          {S::Minutes, 1, 1, 0, false}}},
        {"discarding the newest command lowers the count; at 0 the timer stops",
         0,
         5,
         {{S::Change, 0, 0, 1, true},
          {S::Change, 0, 0, 2, true},
          {S::Undo, 0, 0, 1, true},
          {S::Undo, 0, 0, 0, false},
          {S::Undo, 0, 0, 0, false}}},
        {"a change during a suspension is not counted",
         2,
         0,
         {{S::Suspend, 0, 0, 0, false},
          {S::Change, 0, 0, 0, false},
          {S::Change, 0, 0, 0, false},
          {S::Resume, 0, 0, 0, false},
          {S::Change, 0, 0, 1, false}}},
        {"a timer firing during a suspension writes once when the last suspension ends",
         0,
         5,
         {{S::Change, 0, 0, 1, true},
          {S::Suspend, 0, 0, 1, true},
          {S::Suspend, 0, 0, 1, true},
          {S::Minutes, 6, 0, 1, false},
          {S::Resume, 0, 0, 1, false},
          {S::Resume, 0, 1, 0, false},
          {S::Minutes, 10, 1, 0, false}}},
        {"a failed backup keeps the count and the next change tries again",
         2,
         0,
         {{S::WriterFails, 0, 0, 0, false},
          {S::Change, 0, 0, 1, false},
          {S::Change, 0, 0, 2, false},
          {S::WriterWorks, 0, 0, 2, false},
          {S::Change, 0, 1, 0, false}}},
        {"a failed timer backup is tried again at the next change",
         0,
         5,
         {{S::WriterFails, 0, 0, 0, false},
          {S::Change, 0, 0, 1, true},
          {S::Minutes, 5, 0, 1, false},
          {S::WriterWorks, 0, 0, 1, false},
          {S::Change, 0, 1, 0, false}}},
    };
    // Each script gets a new group, built after its settings are in place because the constructor
    // loads them.
    for (const AutoCase& c : cases) {
        SCOPED_TRACE(c.name);
        Put(userPath, "[Filing]\nAutoSave=TRUE\nAutoSaveCommands=" + std::to_string(c.commands) +
                          "\nAutoSaveMinutes=" + std::to_string(c.minutes) + "\n");
        // The expected totals are per script, and an earlier script may have left the writer
        // failing.
        backups = attempts = 0;
        writerWorks = true;
        kelFilePrefsGroup group;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const AutoStep& step = c.steps[i];
            // Names the step in a failure message, as the same expectations run after each one.
            SCOPED_TRACE("step " + std::to_string(i));
            switch (step.op) {
                case S::Change:
                    group.CheckAutoSave();
                    break;
                case S::Undo:
                    group.ReduceCommandCount(false);
                    break;
                case S::Suspend:
                    group.SuspendAutoSave();
                    break;
                case S::Resume:
                    group.ResumeAutoSave();
                    break;
                case S::Minutes:
                    Advance(step.minutes * kMinuteMs);
                    break;
                case S::WriterFails:
                    writerWorks = false;
                    break;
                case S::WriterWorks:
                    writerWorks = true;
                    break;
            }
            // Checked after steps that should change nothing as well, so a backup written too
            // early is caught at its own step.
            EXPECT_EQ(backups, step.backups);
            EXPECT_EQ(group.CommandCount(), step.count);
            EXPECT_EQ(group.TimerOn(), step.timerOn);
        }
    }
}

TEST_F(FilingPrefs, AutosaveOffCountsNothingAndTheBlockerAndTheSaveAnswerTheManagersGroup) {
    // With a limit of 1 a single change would be enough for a backup, but AutoSave is missing and
    // is off by default.
    Put(userPath, "[Filing]\nAutoSaveCommands=1\n");
    {
        kelFilePrefsGroup off;
        EXPECT_FALSE(off.CheckAutoSave());
        EXPECT_EQ(off.CommandCount(), 0u);
    }
    Put(userPath, "[Filing]\nAutoSave=TRUE\nAutoSaveMinutes=5\n");
    // The blockers take no group as argument and act on the manager's, so the manager has to exist
    // first.
    ASSERT_EQ(PREFS_Init(), 1);
    kelFilePrefsGroup* group = gPrefsMgr->filing;
    ASSERT_NE(group, nullptr);
    {
        // Blockers nest: each adds one suspension when built and takes it back at the closing
        // brace.
        AutoSaveBlocker outer;
        AutoSaveBlocker inner;
        EXPECT_EQ(group->SuspendCount(), 2);
    }
    EXPECT_EQ(group->SuspendCount(), 0);
    group->ResumeAutoSave();
    EXPECT_EQ(group->SuspendCount(), 0) << "a resume without a suspension does not go below 0";

    // Saving the page's values switches the timer by the three autosave keys.
    group->CheckAutoSave();
    EXPECT_TRUE(group->TimerOn());
    // A minute value of 0 stops the running timer at the save, not at the assignment.
    group->AutoSaveMinutes = 0;
    group->Save();
    EXPECT_FALSE(group->TimerOn());
    group->AutoSaveMinutes = 2;
    group->Save();
    // The timer is on again without a new change, because the one made before is still waiting for
    // a backup.
    EXPECT_TRUE(group->TimerOn());
    hasDocument = false;
    // Exactly the new period of 2 minutes, so the timer is due at this poll.
    Advance(2 * kMinuteMs);
    // Tests attempts and not backups, so even a failed call of the writer would show.
    EXPECT_EQ(attempts, 0) << "no backup without a document";
    EXPECT_EQ(group->CommandCount(), 0u) << "the count is reset all the same";
    PREFS_Shutdown();
}

TEST_F(FilingPrefs, TheRecentListMovesAFileToTheFrontAndDropsTheOldestShown) {
    Put(userPath, "[Filing]\nMenuMaxFiles=3\n");
    kelFilePrefsGroup group;
    // Added from C to A, so the last one added, A, ends up first.
    for (const char* name : {"C.tx", "B.tx", "A.tx"})
        group.AddRecentFile(Spec("/d/" + std::string(name)));
    EXPECT_EQ(Names(group), (std::vector<std::string>{"A.tx", "B.tx", "C.tx"}));
    struct Case {
        const char* path;
        std::vector<std::string> after;
    };
    // The rows build on one another. D pushes out C, the oldest of three. B is already listed and
    // moves to the front without a second entry. Another folder or another letter case makes a
    // different file, so the last two rows add entries and push out A and then D.
    const Case cases[] = {
        {"/d/D.tx", {"D.tx", "A.tx", "B.tx"}},
        {"/d/B.tx", {"B.tx", "D.tx", "A.tx"}},
        {"/e/B.tx", {"B.tx", "B.tx", "D.tx"}},  // the same name in another folder
        {"/e/b.tx", {"b.tx", "B.tx", "B.tx"}},  // another letter case
    };
    for (const Case& c : cases) {
        group.AddRecentFile(Spec(c.path));
        EXPECT_EQ(Names(group), c.after) << c.path;
    }
    // Each text is the position after an ampersand and then the name; the two B.tx come from /e/
    // and /d/ and look the same while paths are hidden.
    EXPECT_EQ(menu, (std::vector<std::string>{"&1 b.tx", "&2 B.tx", "&3 B.tx"}));
    group.ShowPath = 1;
    // The changed ShowPath reaches the menu only when it is built again.
    group.BuildRecentFilesMenu();
    EXPECT_EQ(menu.front(), "&1 /e/b.tx");
    // The index counts from 0: the middle of three goes and b.tx stays in front. D.tx does not
    // return, as a file pushed out by an addition has left the table.
    EXPECT_TRUE(group.RemoveRecentFile(1));
    EXPECT_EQ(Names(group), (std::vector<std::string>{"b.tx", "B.tx"}));
    // Two entries are left, so index 3 names none and the call reports failure.
    EXPECT_FALSE(group.RemoveRecentFile(3));

    // A value over 20 is refused here and the old one kept, whereas the same excess read from a
    // file is clamped.
    EXPECT_FALSE(group.SetMenuMaxFiles(21));
    EXPECT_EQ(group.MenuMaxFiles, 3u);
    EXPECT_TRUE(group.SetMenuMaxFiles(0));
    EXPECT_TRUE(menu.empty()) << "no separator and no recent items";
    group.AddRecentFile(Spec("/d/E.tx"));
    EXPECT_EQ(Names(group), (std::vector<std::string>{"b.tx", "B.tx"})) << "with 0 shown the list stays";
    EXPECT_TRUE(menu.empty());
}

TEST_F(FilingPrefs, TheListIsStoredAtShutDownAndReadBackWithoutTheEntriesNoSaveWrites) {
    Put(userPath, "[Filing]\nMenuMaxFiles=10\n");
    {
        kelFilePrefsGroup group;
        // Counts down, so f1 is added last and heads the list while f10 is the oldest.
        for (int i = 10; i >= 1; --i)
            group.AddRecentFile(Spec(dir.path().string() + "/f" + std::to_string(i) + ".tx"));
        EXPECT_EQ(menu.size(), 10u);
        EXPECT_EQ(menu[9], "&10 f10.tx");
        // Lowering the limit shortens the menu only; contrast an addition, which drops the oldest
        // entry for good.
        group.MenuMaxFiles = 3;
        group.Save();
        EXPECT_EQ(menu.size(), 3u) << "lowered to 3: three shown";
        EXPECT_EQ(group.RecentFileCount(), 10u) << "the other seven stay in the table";
    }
    IniFile_FlushAll();
    {
        // Read after the group's scope has closed, because the list is stored when the group goes.
        // Entries are numbered from 01, with folder and name under separate keys.
        IniFile ini(userPath, false);
        EXPECT_EQ(ini.GetText(PREFS_RECENT_SECTION, "FilePath10", ""), dir.path().string() + "/");
        EXPECT_EQ(ini.GetText(PREFS_RECENT_SECTION, "FileName01", ""), "f1.tx");
    }
    {
        kelFilePrefsGroup reread;
        // All ten are in the file, but the saved MenuMaxFiles=3 limits what a new group takes up.
        EXPECT_EQ(Names(reread), (std::vector<std::string>{"f1.tx", "f2.tx", "f3.tx"}));
        FileSpec first;
        ASSERT_TRUE(reread.GetRecentFile(0, &first));
        EXPECT_EQ(first.folder, dir.path().string() + "/");
    }

    // What an edited file may hold: half entries, relative folders, over-long texts.
    const std::string longFolder = "/" + std::string(2000, 'x') + "/";
    // Entries 01 and 07 are whole. Between them 02 has a relative folder, 03 a folder of 2002
    // characters, 04 an empty name, 05 no name entry and 06 an empty folder. Those five are
    // skipped, and none of them ends the reading, as 07 is still found. The limit of 20 keeps the
    // menu size from hiding an entry.
    Put(userPath,
        "[Filing]\nMenuMaxFiles=20\n[RecentFiles]\nFilePath01=/a/\nFileName01=one.tx\n"
        "FilePath02=relative/\nFileName02=two.tx\nFilePath03=" +
            longFolder +
            "\nFileName03=three.tx\nFilePath04=/a/\nFileName04=\nFilePath05=/a/\n"
            "FilePath06=\nFileName06=six.tx\nFilePath07=/b/\nFileName07=seven.tx\n");
    // Must start before the group, whose constructor reads the list and logs.
    LogCapture log;
    kelFilePrefsGroup edited;
    EXPECT_EQ(Names(edited), (std::vector<std::string>{"one.tx", "seven.tx"}));
    std::size_t lines = 0;
    for (std::size_t at = log.Text().find("recent-file list skips"); at != std::string::npos;
         at = log.Text().find("recent-file list skips", at + 1))
        ++lines;
    // One line sums up the skipped entries; there is not one for each.
    EXPECT_EQ(lines, 1u);
    EXPECT_TRUE(log.Contains("skips 5 stored entries"));
}

}  // namespace
}  // namespace torvex::test
