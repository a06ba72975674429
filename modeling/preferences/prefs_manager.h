// kelPrefsMgr: owns the preference groups for the whole run and reads the
// general switches of the "Misc" section. The program makes it at start-up
// (PREFS_Init) and deletes it at shut-down (PREFS_Shutdown); between the two
// gPrefsMgr reaches it and, through its typed pointers, the groups.
//
// The groups are made in one fixed order of fifteen rows; a row whose group
// is not built in this program yet is an empty slot. The list keeps the groups
// made in creation order, which is the order of their pages in the
// preferences dialog. What lies above the foundation (the dialog, the tools'
// remembered options, the status line) the manager reaches through hooks the
// program sets.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modeling/base/filespecs.h"
#include "modeling/preferences/prefs_general.h"
#include "modeling/preferences/prefs_units.h"

class kelPrefsMgr;
// The groups still to come, each of its own row.
class kelColorPrefsGroup;
class kelDCMPrefsGroup;
class kelDisplayPrefsGroup;
class kelDraftAsstPrefsGroup;
class kelFileAssocPrefsGroup;
class kelFilePrefsGroup;
class kelGridPrefsGroup;
class kelLocalPrefsGroup;
class kelCopyingPrefsGroup;
class kelPathesPrefsGroup;
class kelSelectPrefsGroup;
class kelSkinPrefsGroup;
class kelSpaceMousePrefsGroup;

// One row of the creation order: the group's id and fixed section, and how
// it is made (null: the group is not built yet, its slot stays empty). A
// maker stores the group in its typed pointer and answers it, or null when
// it could not be made.
struct PrefsGroupRow {
    uint16_t groupId;
    const char* section;
    kelPrefsGroup* (*make)(kelPrefsMgr& manager);
};
inline constexpr std::size_t PREFS_GROUP_ROWS = 15;
const std::array<PrefsGroupRow, PREFS_GROUP_ROWS>& PREFS_GroupRows();

// What the manager runs through the program; an empty hook does nothing
// (the dialog answers 0).
struct PrefsHooks {
    // Runs the preferences dialog modally on the manager: 1 after OK, else 0.
    std::function<int16_t(kelPrefsMgr& manager)> runDialog;
    // The tools' remembered options: restored, saved, set to their defaults.
    std::function<void()> loadToolOptions;
    std::function<void()> saveToolOptions;
    std::function<void()> setToolOptionDefaults;
    // A message for the status line.
    std::function<void(const std::string& text)> statusMessage;
};
// Replaces the hooks (an empty set restores doing nothing).
void PREFS_SetHooks(PrefsHooks hooks);

class kelPrefsMgr {
  public:
    kelPrefsMgr();
    ~kelPrefsMgr();
    kelPrefsMgr(const kelPrefsMgr&) = delete;
    kelPrefsMgr& operator=(const kelPrefsMgr&) = delete;

    // Reads the "Misc" keys of the file (only that file: no factory values).
    // For a file other than the user's, every group's keys are read from it
    // and written, all of them, into the user's file. Answers 1.
    int16_t Load(int16_t folderId, int16_t fileId);
    // False for a null group.
    bool AddGroup(std::unique_ptr<kelPrefsGroup> group);
    const std::vector<std::unique_ptr<kelPrefsGroup>>& Groups() const { return groups_; }
    // Drives a visitor of the toolkit's shape (kelIter) over the groups:
    // Begin (count); when it answers true, Visit each group in list order
    // until one answers false; the result of End. A template, so that the
    // foundation names no toolkit type.
    template <class Iter>
    int32_t ForEachGroup(Iter& iterator, void* argument) {
        if (iterator.Begin(static_cast<int32_t>(groups_.size()), argument))
            for (const auto& group : groups_)
                if (!iterator.Visit(group.get(), argument))
                    break;
        return iterator.End(argument);
    }
    // Runs the preferences dialog through the program's hook; its result
    // (1 after OK, 0 after Cancel or without a dialog).
    int16_t ShowDialog();

    // Typed pointers, in creation order; null when a group is not built yet
    // or could not be made, so every reader checks.
    kelColorPrefsGroup* colors = nullptr;
    kelDCMPrefsGroup* dcm = nullptr;
    kelDisplayPrefsGroup* display = nullptr;
    kelDraftAsstPrefsGroup* draftAsst = nullptr;
    kelFileAssocPrefsGroup* fileAssoc = nullptr;
    kelFilePrefsGroup* filing = nullptr;
    kelGeneralPrefsGroup* general = nullptr;
    kelGridPrefsGroup* grid = nullptr;
    kelLocalPrefsGroup* local = nullptr;
    kelCopyingPrefsGroup* copying = nullptr;
    kelPathesPrefsGroup* pathes = nullptr;
    kelSelectPrefsGroup* select = nullptr;
    kelSkinPrefsGroup* skins = nullptr;
    kelSpaceMousePrefsGroup* spaceMouse = nullptr;
    kelUnitPrefsGroup* units = nullptr;

    // The "Misc" section, read only.
    int16_t snapToLockedObjects = 0;
    int16_t autoConstraints = 0;
    int16_t selectMode = 1;
    double modelStartScale = 1.0;
    // The user's and the company's names ("UserName", "CompanyName", at most
    // 256 characters), written into the headers of exported files.
    std::string userName;
    std::string companyName;
    // The current document's file, set when a native document is opened or
    // saved; its name is empty before either.
    FileSpec DocFile;

  private:
    std::vector<std::unique_ptr<kelPrefsGroup>> groups_;
};

// The one manager; null before PREFS_Init and after PREFS_Shutdown.
extern kelPrefsMgr* gPrefsMgr;

// Makes the manager and its groups (a manager made before is deleted
// first, unsaved), reads the user's "Misc" keys, runs every group's deferred
// load, installs the Units group as the formatting's display preferences and
// restores the tools' remembered options (their defaults while the General
// group's "Save Last Tool's Option" is off). Answers 1.
int16_t PREFS_Init();
// Every group's on-close save, when the manager exists.
void PREFS_CloseAll();
// Saves the tools' remembered options once (while "Save Last Tool's Option"
// is on), takes the display preferences back to the built-in ones and
// deletes the manager and its groups; the groups are not saved.
void PREFS_Shutdown();
