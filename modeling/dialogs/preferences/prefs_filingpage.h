// kelFilePrefsPage: the Filing page of the preferences dialog: how documents
// are written and opened (five switches), how many recent files the File
// menu lists and whether it shows their folders, and the automatic backup:
// its switch, the number of changes and of minutes after which a backup is
// written, and how many backup names it cycles through. The autosave fields
// are enabled only while the switch is checked; they keep their values
// either way. "SaveWithSATFile" has no control: it keeps what the files say.
//
// PREFS_MakeSaveTimer is the Filing group's save timer over the toolkit's
// timer manager, which the program installs through the group's hooks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "modeling/dialogs/preferences/prefs_page.h"

class FilingTimer;
class kelCheckBtnControl;
class kelDropDownControl;
class kelFilePrefsGroup;

// Control ids of the page.
inline constexpr int32_t FILEPAGE_NATIVE_ONLY = 400;
inline constexpr int32_t FILEPAGE_CLEAR_UNDO = 401;
inline constexpr int32_t FILEPAGE_COMPACT = 402;
inline constexpr int32_t FILEPAGE_NET_SHARING = 403;
inline constexpr int32_t FILEPAGE_CHECK_ON_OPEN = 404;
inline constexpr int32_t FILEPAGE_MENU_MAX = 405;
inline constexpr int32_t FILEPAGE_SHOW_PATH = 406;
inline constexpr int32_t FILEPAGE_AUTOSAVE = 407;
inline constexpr int32_t FILEPAGE_COMMANDS = 409;
inline constexpr int32_t FILEPAGE_MINUTES = 412;
inline constexpr int32_t FILEPAGE_MAX_TMP = 415;
// The autosave fields with their labels: 408 to 416.
inline constexpr int32_t FILEPAGE_FIRST_AUTOSAVE_FIELD = 408;
inline constexpr int32_t FILEPAGE_LAST_AUTOSAVE_FIELD = 416;

class kelFilePrefsPage : public kelPrefsCtlPage {
  public:
    kelFilePrefsPage(kelFilePrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list);

    void Notify(int32_t controlId, kelEvent* event) override;
    void Save() override;
    void Revert() override;

    // Enables the nine autosave fields while 407 is checked.
    void EnableAutoSaveFields();
    // Shows the working values.
    void _SynchControls();

    static void Make(kelPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list);

    // Working values (shown; Save reads the controls).
    int16_t NativeOnly = 0;
    int16_t ClearUndoOnSave = 0;
    int16_t CompactFile = 0;
    int16_t NetFileSharing = 0;
    uint32_t MenuMaxFiles = 0;
    int16_t ShowPath = 0;
    int16_t AutoSave = 0;
    int16_t AcisCheckOnOpen = 0;
    uint32_t AutoSaveCommands = 0;
    uint32_t AutoSaveMinutes = 0;
    uint32_t MaxTmpFiles = 0;

  private:
    kelCheckBtnControl* Box(int32_t id) const;

    kelFilePrefsGroup& filing_;
    kelDialog* dialog_;
    // 400, 401, 402, 403, 407, 406 and 404.
    kelCheckBtnControl* boxes_[7] = {};
    kelDropDownControl* menuMax_ = nullptr;
};

// A one-shot-capable timer of the toolkit's manager whose notifications go to `notify`.
std::unique_ptr<FilingTimer> PREFS_MakeSaveTimer(std::function<void(int32_t mode)> notify);
