// kelFilePrefsGroup: the Filing preferences (section "Filing"): how documents
// are written and opened, how many recent files the File menu lists, and the
// automatic backup of the current document. The group also owns the two
// services these settings drive:
//
// - Autosave: a backup copy of the current document is written when the
//   number of changes since the last save or backup reaches AutoSaveCommands,
//   or AutoSaveMinutes minutes after the first such change (a one-shot save
//   timer). Document operations suspend it while they run (AutoSaveBlocker);
//   a timer that fires meanwhile leaves the backup pending until the last
//   suspension ends, so that no backup copies a half-read document. A backup
//   that fails keeps the count, and the next change tries again.
// - Recent files: the documents opened or saved last, at most 20, kept in the
//   section "RecentFiles" of the preferences file (rewritten when the group
//   goes at shut-down) and shown after the File menu's last fixed item.
//
// The save timer, the backup write, the File menu and the open documents'
// files lie above the foundation: the group reaches them through the hooks
// the program sets before the manager is made (PREFS_SetFilingHooks).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modeling/base/filespecs.h"
#include "modeling/preferences/prefs_group.h"

inline constexpr uint16_t PREFS_FILING_GROUP_ID = 13;
inline constexpr uint32_t PREFS_FILING_TITLE_TEXT = 7130;
inline constexpr const char* PREFS_FILING_SECTION = "Filing";
inline constexpr const char* PREFS_RECENT_SECTION = "RecentFiles";
// The recent-file table's fixed size, and the most backup names.
inline constexpr uint32_t PREFS_RECENT_CAPACITY = 20;
inline constexpr uint32_t PREFS_MAX_TMP_FILES = 10;
// The File menu's recent items: after item 22 (command id 33046) a separator,
// then entry i as item 24 + i with command id 33048 + i.
inline constexpr int16_t PREFS_FILE_MENU = 129;
inline constexpr int32_t PREFS_FILE_LAST_FIXED_ID = 129 * 256 + 22;
inline constexpr int16_t PREFS_FILE_FIRST_RECENT_ITEM = 24;
inline constexpr int32_t PREFS_FILE_FIRST_RECENT_ID = 129 * 256 + 24;
// The longest folder or file name a stored recent entry may have; longer
// ones come from an edited file and are skipped rather than cut (a cut path
// would name another file).
inline constexpr std::size_t PREFS_RECENT_TEXT_LIMIT = 1024;

// The save timer as the group drives it: one-shot, its period in minutes.
class FilingTimer {
  public:
    virtual ~FilingTimer() = default;
    virtual void Enable(bool on) = 0;
    virtual bool IsEnabled() const = 0;
    virtual void SetPeriodMinutes(uint32_t minutes) = 0;
    virtual void SetOneShot(bool oneShot) = 0;
};

// What the group asks of the program; an empty hook does without.
struct FilingHooks {
    // Makes the save timer, whose notifications (the toolkit timer's modes:
    // 1 enabled, 2 fired, 3 disabled, ...) go to `notify`. Without one the
    // group keeps an inert timer: backups by command count only.
    std::function<std::unique_ptr<FilingTimer>(std::function<void(int32_t mode)> notify)> makeTimer;
    // Whether a drawing window with its document is current.
    std::function<bool()> hasCurrentDocument;
    // Writes the backup copy of the current document; false when it could
    // not (the writer reports why, once).
    std::function<bool()> writeBackup;
    // Replaces the recent items after the File menu's last fixed item with
    // these texts (none: no separator either); false when the main bar has
    // no File menu.
    std::function<bool(const std::vector<std::string>& texts)> showRecentItems;
    // The files of the open documents that NetFileSharing governs: those
    // with a file that was not read-only when it was opened.
    std::function<std::vector<std::string>()> sharedDocumentFiles;
};
// Replaces the hooks (an empty set restores doing without). A group made
// earlier keeps the timer it made.
void PREFS_SetFilingHooks(FilingHooks hooks);

class kelFilePrefsGroup : public kelPrefsGroup {
  public:
    // Loads the settings, makes the save timer, reads the recent files and
    // shows them on the File menu.
    kelFilePrefsGroup();
    // Writes the recent files back.
    ~kelFilePrefsGroup() override;

    void Load() override;
    void Save() override;

    // ---- autosave ----
    // Counts one change of the current document; true when it wrote a
    // backup. Not counted while autosave is off or suspended.
    bool CheckAutoSave();
    // toZero: the count goes to 0 (the document was saved); else one change
    // fewer (the newest command was taken off). At 0 the timer stops.
    void ReduceCommandCount(bool toZero);
    // Nested suspension: true when it was not suspended before.
    bool SuspendAutoSave();
    // True when no suspension is left; a backup left pending by the timer
    // is written then.
    bool ResumeAutoSave();
    // The save timer's notification.
    void _SaveTimerCB(int32_t mode);
    uint32_t CommandCount() const { return _CommandCount; }
    int16_t SuspendCount() const { return suspendCount_; }
    bool TimerOn() const { return timer_ != nullptr && timer_->IsEnabled(); }
    bool BackupPending() const { return backupPending_; }

    // ---- recent files ----
    // The index of the first empty entry; 20 when none is.
    uint32_t RecentFileCount() const;
    bool GetRecentFile(uint32_t index, FileSpec* out) const;
    // Puts the file first (moving it there when it is listed) and rebuilds
    // the menu; true when the menu was built.
    bool AddRecentFile(const FileSpec& spec);
    bool RemoveRecentFile(uint32_t index);
    // Counts above 20 change nothing and answer false.
    bool SetMenuMaxFiles(uint32_t count);
    bool BuildRecentFilesMenu();
    bool LoadRecentFiles();
    bool SaveRecentFiles();
    bool FindRecentFile(const FileSpec& spec, uint32_t* index) const;
    bool InsertRecentFile(const FileSpec& spec);
    bool DeleteRecentFile(uint32_t index);
    // The File menu's text of entry i: "&<i + 1> <folder when ShowPath><name>".
    std::string RecentItemText(uint32_t index) const;

    // ---- settings (current values) ----
    int16_t NativeOnly = 0;
    int16_t ClearUndoOnSave = 0;
    int16_t CompactFile = 1;
    int16_t SaveWithSATFile = 0;  // read, never written
    int16_t NetFileSharing = 0;
    uint32_t MenuMaxFiles = 5;
    int16_t ShowPath = 0;
    int16_t AutoSave = 0;
    uint32_t AutoSaveCommands = 0;
    uint32_t AutoSaveMinutes = 0;
    uint32_t MaxTmpFiles = 5;
    int16_t AcisCheckOnOpen = 0;

  private:
    // Applies NetFileSharing to the open documents' files.
    void ApplyNetFileSharing() const;
    // Writes the backup; on success the count goes back to 0.
    bool WriteBackup();
    void EnableTimer(bool on);

    uint32_t _CommandCount = 0;
    std::unique_ptr<FilingTimer> timer_;
    // What the user's file last held.
    int16_t savedNativeOnly = 0;
    int16_t savedClearUndoOnSave = 0;
    int16_t savedCompactFile = 1;
    int16_t savedNetFileSharing = 0;
    uint32_t savedMenuMaxFiles = 5;
    int16_t savedShowPath = 0;
    int16_t savedAutoSave = 0;
    int16_t suspendCount_ = 0;
    uint32_t savedAutoSaveCommands = 0;
    uint32_t savedAutoSaveMinutes = 0;
    uint32_t savedMaxTmpFiles = 5;
    int16_t savedAcisCheckOnOpen = 0;
    // The timer fired while suspended: the backup waits for the resume.
    bool backupPending_ = false;
    // The last backup failed: the next counted change writes it.
    bool backupDue_ = false;
    std::array<FileSpec, PREFS_RECENT_CAPACITY> recent_{};
};

// Suspends autosave for its scope, on the manager's Filing group (nothing
// without the manager or the group).
class AutoSaveBlocker {
  public:
    AutoSaveBlocker();
    ~AutoSaveBlocker();
    AutoSaveBlocker(const AutoSaveBlocker&) = delete;
    AutoSaveBlocker& operator=(const AutoSaveBlocker&) = delete;
};
