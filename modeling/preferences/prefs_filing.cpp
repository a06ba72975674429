// The Filing preferences, autosave and the recent files (see prefs_filing.h).
#include "modeling/preferences/prefs_filing.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/preferences/prefs_manager.h"

namespace {

// Keeps the document-writing settings, decides when a backup of the current document is due, and
// maintains the list of recently used files. Each setting has a current value and a saved copy.
// Load fills both, and Save acts on the differences: menu settings rebuild the recent items,
// autosave settings set the timer again. Changes reach CheckAutoSave, which counts them and either
// writes a backup at once or starts the timer, whose notification comes back through _SaveTimerCB.
// The timer, the backup writer and the menu are reached through one shared set of hooks, which has
// to be set before the group is constructed for its timer to be made.
constexpr const char* kSource = "prefs_filing.cpp";

// The function-local static is built on first use, so the hooks can be set or read without
// depending on the order in which other static objects are initialised.
FilingHooks& Hooks() {
    static FilingHooks hooks;
    return hooks;
}

// Without the program's timer: never on, so only the command count backs up.
class InertTimer : public FilingTimer {
  public:
    void Enable(bool) override {}
    bool IsEnabled() const override { return false; }
    void SetPeriodMinutes(uint32_t) override {}
    void SetOneShot(bool) override {}
};

bool IsEmpty(const FileSpec& spec) {
    return spec.name.empty() && spec.folder.empty();
}

// Two digits keep the keys uniform: stem "FilePath" gives "FilePath03" for 3 and "FilePath20" for
// 20. Loading and saving both build their keys here, so a new format would no longer find stored
// entries.
std::string Key(const char* stem, uint32_t number) {
    char key[32] = {};
    std::snprintf(key, sizeof key, "%s%02u", stem, static_cast<unsigned>(number));
    return key;
}

// Sets or clears the write permissions of a file; a missing file or one the
// user may not change is left as it is (logged).
void SetWritable(const std::string& path, bool writable) {
    namespace fs = std::filesystem;
    // With an error_code the filesystem calls report failures here instead of throwing. A missing
    // path simply is no regular file.
    std::error_code error;
    if (!fs::is_regular_file(path, error))
        return;
    // Turning writing on adds the owner's bit only, while turning it off removes all three: mode
    // 664 becomes 444, and then 644.
    if (writable)
        fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, error);
    else
        fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove, error);
    if (error) {
        const std::string text = "NetFileSharing: the permissions of " + path + " cannot be changed";
        LOGGER_Warning(text.c_str(), kSource, __LINE__);
    }
}

}  // namespace

void PREFS_SetFilingHooks(FilingHooks hooks) {
    Hooks() = std::move(hooks);
}

kelFilePrefsGroup::kelFilePrefsGroup()
    : kelPrefsGroup(1, PREFS_FILING_GROUP_ID, IString_Text(PREFS_FILING_TITLE_TEXT, "Filing").c_str(),
                    PREFS_VENDOR) {
    // The callback captures this, so the timer must not notify after the group is gone. An empty
    // std::function would throw when called, hence the test before this and the other hook calls.
    if (Hooks().makeTimer)
        timer_ = Hooks().makeTimer([this](int32_t mode) { _SaveTimerCB(mode); });
    // Covers both an empty hook and a hook that returned no timer, so later code can use timer_
    // without a null test.
    if (timer_ == nullptr)
        timer_ = std::make_unique<InertTimer>();
    // The settings come first because LoadRecentFiles inserts through InsertRecentFile, which
    // obeys MenuMaxFiles, and the menu text depends on ShowPath. The qualified name states that no
    // override of a derived class runs during construction.
    kelFilePrefsGroup::Load();
    LoadRecentFiles();
    BuildRecentFilesMenu();
    timer_->SetPeriodMinutes(AutoSaveMinutes);
    timer_->SetOneShot(true);
}

// Only the recent files are written here; changed settings reach the file through Save.
kelFilePrefsGroup::~kelFilePrefsGroup() {
    SaveRecentFiles();
}

// Each value goes to the current member and its saved copy together, so a Save straight after a
// Load finds nothing to write.
void kelFilePrefsGroup::Load() {
    PrefsKeyReader keys(*this, PREFS_FILING_SECTION);
    NativeOnly = savedNativeOnly = keys.Bool("NativeOnly", false) ? 1 : 0;
    ClearUndoOnSave = savedClearUndoOnSave = keys.Bool("ClearUndoOnSave", false) ? 1 : 0;
    CompactFile = savedCompactFile = keys.Bool("CompactFile", true) ? 1 : 0;
    SaveWithSATFile = keys.Bool("SaveWithSATFile", false) ? 1 : 0;
    NetFileSharing = savedNetFileSharing = keys.Bool("NetFileSharing", false) ? 1 : 0;
    // The table holds 20 entries: a larger count can only come from an edited file.
    MenuMaxFiles = savedMenuMaxFiles = std::min(keys.UInt32("MenuMaxFiles", 5), PREFS_RECENT_CAPACITY);
    ShowPath = savedShowPath = keys.Bool("ShowPath", false) ? 1 : 0;
    AutoSave = savedAutoSave = keys.Bool("AutoSave", false) ? 1 : 0;
    AcisCheckOnOpen = savedAcisCheckOnOpen = keys.Bool("AcisCheckOnOpen", false) ? 1 : 0;
    AutoSaveCommands = savedAutoSaveCommands = keys.UInt32("AutoSaveCommands", 0);
    AutoSaveMinutes = savedAutoSaveMinutes = keys.UInt32("AutoSaveMinutes", 0);
    // Both copies take the limited value: a stored 50 becomes 10 in each, and the limit alone does
    // not make Save write the key.
    MaxTmpFiles = savedMaxTmpFiles = std::min(keys.UInt32("MaxTmpFiles", 5), PREFS_MAX_TMP_FILES);
}

void kelFilePrefsGroup::Save() {
    bool menuChanged = false, autosaveChanged = false;
    {
        // The inner block ends the writer's lifetime before the menu is rebuilt and the timer is
        // switched.
        PrefsKeyWriter keys(*this, PREFS_FILING_SECTION);
        keys.Bool("NativeOnly", NativeOnly, &savedNativeOnly);
        keys.Bool("AcisCheckOnOpen", AcisCheckOnOpen, &savedAcisCheckOnOpen);
        keys.Bool("ClearUndoOnSave", ClearUndoOnSave, &savedClearUndoOnSave);
        keys.Bool("CompactFile", CompactFile, &savedCompactFile);
        if (keys.Bool("NetFileSharing", NetFileSharing, &savedNetFileSharing))
            ApplyNetFileSharing();
        MenuMaxFiles = std::min(MenuMaxFiles, PREFS_RECENT_CAPACITY);
        if (keys.UInt32("MenuMaxFiles", MenuMaxFiles, &savedMenuMaxFiles)) {
            SetMenuMaxFiles(MenuMaxFiles);
            menuChanged = true;
        }
        // The key call stands left of the || on purpose: with menuChanged first, a true value
        // would short-circuit and ShowPath would not be written. The AutoSaveCommands line below
        // keeps the same order.
        menuChanged = keys.Bool("ShowPath", ShowPath, &savedShowPath) || menuChanged;
        autosaveChanged = keys.Bool("AutoSave", AutoSave, &savedAutoSave);
        autosaveChanged =
            keys.UInt32("AutoSaveCommands", AutoSaveCommands, &savedAutoSaveCommands) || autosaveChanged;
        if (keys.UInt32("AutoSaveMinutes", AutoSaveMinutes, &savedAutoSaveMinutes)) {
            timer_->SetPeriodMinutes(AutoSaveMinutes);
            autosaveChanged = true;
        }
        MaxTmpFiles = std::min(MaxTmpFiles, PREFS_MAX_TMP_FILES);
        keys.UInt32("MaxTmpFiles", MaxTmpFiles, &savedMaxTmpFiles);
    }
    if (menuChanged)
        BuildRecentFilesMenu();
    // The timer runs only while counted changes wait for a backup. Raising AutoSaveMinutes from 0
    // to 10 after 3 counted changes starts it now; with a count of 0 it stays off until
    // CheckAutoSave counts the first change.
    if (autosaveChanged)
        EnableTimer(AutoSave != 0 && _CommandCount != 0 && AutoSaveMinutes != 0);
}

void kelFilePrefsGroup::ApplyNetFileSharing() const {
    if (!Hooks().sharedDocumentFiles)
        return;
    // Sharing on takes the write permissions away, sharing off gives the owner's back.
    for (const std::string& path : Hooks().sharedDocumentFiles())
        SetWritable(path, NetFileSharing == 0);
}

// ---- autosave ----

void kelFilePrefsGroup::EnableTimer(bool on) {
    // Load can change AutoSaveMinutes without telling the timer, so the period is passed again
    // before each start made here.
    if (on)
        timer_->SetPeriodMinutes(AutoSaveMinutes);
    timer_->Enable(on);
}

// The pending flag is cleared whatever the outcome, since from here a failure is carried by
// backupDue_ instead. An empty hook counts as a failure.
bool kelFilePrefsGroup::WriteBackup() {
    backupPending_ = false;
    const bool written = Hooks().writeBackup ? Hooks().writeBackup() : false;
    if (!written) {
        // The count stays, so the next change tries again.
        backupDue_ = true;
        return false;
    }
    backupDue_ = false;
    // Besides the count, this stops a timer that is still running, so it does not fire for changes
    // the backup already holds.
    ReduceCommandCount(true);
    return true;
}

bool kelFilePrefsGroup::CheckAutoSave() {
    if (AutoSave == 0 || suspendCount_ != 0)
        return false;
    // Every change passes here: the debug report is not formatted.
    LOGGER_Debug("CheckAutoSave", kSource, __LINE__);
    ++_CommandCount;
    // With AutoSaveCommands at 10 the tenth counted change writes the backup. A backup that is due
    // after a failure ignores the limit and is tried at the very next change.
    if ((AutoSaveCommands != 0 && _CommandCount >= AutoSaveCommands) || backupDue_) {
        // The timer stops before the write. If the write fails it stays off, and the retry comes
        // from backupDue_ at the next change.
        EnableTimer(false);
        LOGGER_Debug("***** WRITING BACKUP (_CommandCount Limit Exceeded) *****", kSource, __LINE__);
        return WriteBackup();
    }
    // Only the first change starts the timer, so the period runs from that change and steady
    // editing does not keep pushing the backup back.
    if (_CommandCount == 1 && AutoSaveMinutes != 0)
        EnableTimer(true);
    return false;
}

void kelFilePrefsGroup::ReduceCommandCount(bool toZero) {
    // The test before the decrement keeps the unsigned count from wrapping round at 0.
    if (toZero)
        _CommandCount = 0;
    else if (_CommandCount > 0)
        --_CommandCount;
    // With no change left to back up, both a postponed and a failed backup lose their purpose and
    // are dropped.
    if (_CommandCount == 0) {
        backupDue_ = false;
        backupPending_ = false;
        if (timer_->IsEnabled())
            timer_->Enable(false);
    }
}

bool kelFilePrefsGroup::SuspendAutoSave() {
    // The test sees the value before the increment: of two nested calls the first returns true and
    // the second false.
    return suspendCount_++ == 0;
}

bool kelFilePrefsGroup::ResumeAutoSave() {
    // A resume without a matching suspension leaves the count at 0 instead of going negative, and
    // still returns true.
    if (suspendCount_ > 0)
        --suspendCount_;
    if (suspendCount_ != 0)
        return false;
    if (backupPending_) {
        LOGGER_Debug("***** WRITING BACKUP (Timer Exceeded, after a suspension) *****", kSource, __LINE__);
        // The document may have closed during the suspension; then there is nothing to copy and
        // the old count is discarded.
        if (Hooks().hasCurrentDocument && Hooks().hasCurrentDocument())
            WriteBackup();
        else
            ReduceCommandCount(true);
    }
    return true;
}

void kelFilePrefsGroup::_SaveTimerCB(int32_t mode) {
    switch (mode) {
        case 1:
            LOGGER_Debug("_SaveTimerCB (MODE_ENABLE)", kSource, __LINE__);
            return;
        case 3:
            LOGGER_Debug("_SaveTimerCB (MODE_DISABLE)", kSource, __LINE__);
            return;
        case 2:
            break;
        default:
            return;
    }
    LOGGER_Debug("_SaveTimerCB (MODE_ACTIVATE)", kSource, __LINE__);
    // Inside an open or a save the document may be half read: the backup
    // waits for the last suspension to end.
    if (suspendCount_ != 0) {
        // The count is left alone here, so the waiting backup still stands for the changes made so
        // far. ResumeAutoSave picks it up.
        backupPending_ = true;
        return;
    }
    if (Hooks().hasCurrentDocument && Hooks().hasCurrentDocument()) {
        LOGGER_Debug("***** WRITING BACKUP (Timer Exceeded) *****", kSource, __LINE__);
        WriteBackup();
        return;
    }
    // Without a current document the counted changes belong to nothing that could be backed up.
    ReduceCommandCount(true);
}

// ---- recent files ----

uint32_t kelFilePrefsGroup::RecentFileCount() const {
    for (uint32_t i = 0; i < PREFS_RECENT_CAPACITY; ++i)
        if (IsEmpty(recent_[i]))
            return i;
    return PREFS_RECENT_CAPACITY;
}

bool kelFilePrefsGroup::GetRecentFile(uint32_t index, FileSpec* out) const {
    if (index >= PREFS_RECENT_CAPACITY || IsEmpty(recent_[index]))
        return false;
    // A null out is allowed and turns the call into a test of whether the entry exists.
    if (out != nullptr)
        *out = recent_[index];
    return true;
}

// On a miss the index is still set, to the place InsertRecentFile may overwrite. With a limit of
// 5, three other entries give 3, the first free place; five give 4, so the oldest entry gives way.
// A limit of 0 gives 0. Name and folder must match exactly, including case.
bool kelFilePrefsGroup::FindRecentFile(const FileSpec& spec, uint32_t* index) const {
    const uint32_t shown = std::min(MenuMaxFiles, PREFS_RECENT_CAPACITY);
    uint32_t i = 0;
    for (; i < shown && !IsEmpty(recent_[i]); ++i) {
        if (recent_[i].name == spec.name && recent_[i].folder == spec.folder) {
            *index = i;
            return true;
        }
    }
    *index = i == shown && shown > 0 ? shown - 1 : i;
    return false;
}

bool kelFilePrefsGroup::InsertRecentFile(const FileSpec& spec) {
    if (MenuMaxFiles == 0)
        return true;
    uint32_t index = 0;
    FindRecentFile(spec, &index);
    // Moves entries down from the found place towards the front, so each is copied before it is
    // overwritten. Inserting C into A, B, C finds index 2 and yields C, A, B, without a duplicate.
    for (uint32_t i = index; i > 0; --i)
        recent_[i] = recent_[i - 1];
    recent_[0] = spec;
    // The list remembers which file it was, not the caller's open stream.
    recent_[0].stream = nullptr;
    return true;
}

bool kelFilePrefsGroup::DeleteRecentFile(uint32_t index) {
    const uint32_t shown = std::min(MenuMaxFiles, PREFS_RECENT_CAPACITY);
    if (index >= shown)
        return false;
    // Closes the gap within the shown part: removing index 1 from A, B, C, D, E with a limit of 5
    // leaves A, C, D, E and an empty last place.
    for (uint32_t i = index; i + 1 < shown; ++i)
        recent_[i] = recent_[i + 1];
    recent_[shown - 1] = FileSpec();
    return true;
}

bool kelFilePrefsGroup::AddRecentFile(const FileSpec& spec) {
    InsertRecentFile(spec);
    return BuildRecentFilesMenu();
}

bool kelFilePrefsGroup::RemoveRecentFile(uint32_t index) {
    const bool deleted = DeleteRecentFile(index);
    // The rebuild stands first in the && so that the menu is refreshed even when the index was out
    // of range.
    return BuildRecentFilesMenu() && deleted;
}

bool kelFilePrefsGroup::SetMenuMaxFiles(uint32_t count) {
    const uint32_t low = count & 0xFFu;
    if (low > PREFS_RECENT_CAPACITY)
        return false;
    if (low != MenuMaxFiles) {
        MenuMaxFiles = low;
        BuildRecentFilesMenu();
    }
    return true;
}

std::string kelFilePrefsGroup::RecentItemText(uint32_t index) const {
    if (index >= PREFS_RECENT_CAPACITY)
        return std::string();
    const FileSpec& entry = recent_[index];
    // Index 0 with folder "/docs/" and name "part" gives "&1 /docs/part", or "&1 part" without
    // ShowPath. The folder already ends in a slash, so none is added.
    return "&" + std::to_string(index + 1) + " " + (ShowPath != 0 ? entry.folder : std::string()) +
           entry.name;
}

bool kelFilePrefsGroup::BuildRecentFilesMenu() {
    std::vector<std::string> texts;
    const uint32_t shown = std::min(MenuMaxFiles, PREFS_RECENT_CAPACITY);
    for (uint32_t i = 0; i < shown && !IsEmpty(recent_[i]); ++i)
        texts.push_back(RecentItemText(i));
    // An empty list is passed on too, which is how the last recent items leave the menu.
    return Hooks().showRecentItems ? Hooks().showRecentItems(texts) : false;
}

bool kelFilePrefsGroup::LoadRecentFiles() {
    const std::string path = FILE_GetFilePath(folderId, PREFS_FILE_USER);
    if (path.empty())
        return false;
    IniFile ini(path, false);
    int skipped = 0;
    // Each insert goes to the front, so reading from 20 down to 1 ends with entry 1 first. With a
    // limit of 5 and seven stored entries, inserting 2 and 1 pushes out 7 and 6.
    for (uint32_t k = PREFS_RECENT_CAPACITY; k >= 1; --k) {
        const std::string folder = ini.GetText(PREFS_RECENT_SECTION, Key("FilePath", k).c_str(), "");
        const std::string name = ini.GetText(PREFS_RECENT_SECTION, Key("FileName", k).c_str(), "");
        if (folder.empty() || name.empty()) {
            // Half an entry is none (a number without either is just unused).
            if (!folder.empty() || !name.empty())
                ++skipped;
            continue;
        }
        // An edited file may hold what no save put there: a relative folder,
        // a name with a folder in it, texts longer than any path kept.
        if (folder.front() != '/' || folder.back() != '/' || name.find('/') != std::string::npos ||
            folder.size() > PREFS_RECENT_TEXT_LIMIT || name.size() > PREFS_RECENT_TEXT_LIMIT) {
            ++skipped;
            continue;
        }
        FileSpec entry;
        entry.SetFolderAndName(folder, name);
        entry.untitled = 0;
        InsertRecentFile(entry);
    }
    // One warning covers all skipped entries, and the load still succeeds with the rest.
    if (skipped > 0) {
        const std::string text = "The recent-file list skips " + std::to_string(skipped) + " stored entr" +
                                 (skipped == 1 ? "y" : "ies") +
                                 " that name no file (empty, relative or too long).";
        LOGGER_Warning(text.c_str(), kSource, __LINE__);
    }
    return true;
}

bool kelFilePrefsGroup::SaveRecentFiles() {
    const std::string path = FILE_GetFilePath(folderId, PREFS_FILE_USER);
    if (path.empty())
        return false;
    const uint32_t count = RecentFileCount();
    // An empty list over no stored one writes nothing (no file is made for it).
    if (count == 0 && !IniFile(path, false).HasSection(PREFS_RECENT_SECTION))
        return true;
    IniFile ini(path, true);
    // The section goes as a whole so that no key of a longer earlier list survives: after eight
    // entries, saving five would otherwise leave numbers 06 to 08 to be loaded again.
    ini.DeleteSection(PREFS_RECENT_SECTION);
    // The decrement inside the test lets an unsigned index reach 0 without wrapping: a count of 3
    // visits 2, 1, 0 and writes numbers 03, 02, 01.
    for (uint32_t i = count; i-- > 0;) {
        FileSpec entry;
        if (!GetRecentFile(i, &entry))
            continue;
        ini.WriteString(PREFS_RECENT_SECTION, Key("FilePath", i + 1).c_str(), entry.folder.c_str());
        ini.WriteString(PREFS_RECENT_SECTION, Key("FileName", i + 1).c_str(), entry.name.c_str());
    }
    return true;
}

// Blockers may nest, because each adds one to the group's suspension count and its destructor
// takes one off.
AutoSaveBlocker::AutoSaveBlocker() {
    if (gPrefsMgr != nullptr && gPrefsMgr->filing != nullptr)
        gPrefsMgr->filing->SuspendAutoSave();
}

AutoSaveBlocker::~AutoSaveBlocker() {
    if (gPrefsMgr != nullptr && gPrefsMgr->filing != nullptr)
        gPrefsMgr->filing->ResumeAutoSave();
}
