// The "Short Cut Manager" (kelShortCutMgrDlgC): the editor of the keyboard
// shortcut sets of modeling/keys/keyset.h. It lists the stored sets, the
// commands of the current set by category with the key each one has, and the
// description of the chosen command; the user gives a command a key or takes
// it away, saves the keys under a new or an existing name, switches to
// another set, deletes a set, undoes the changes made since the last
// snapshot, restores the built-in keys and prints the list.
//
// The dialog keeps no copy of the table: it edits the current set inside an
// edit snapshot (KEY_BeginEdit). OK keeps the keys and saves the set; Cancel
// and the close box put the snapshot back. A switch of set, a save under a
// name and a delete act on "Shortcuts.ini" at once and start a new snapshot,
// so Cancel reverts only what changed since then.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/ui/dialog/dialog.h"

class kelDropDownControl;
class kelListControl;
class kelEditControl;

// Control ids.
inline constexpr int32_t SHORTCUT_SET_GROUP = 101;
inline constexpr int32_t SHORTCUT_SETS = 102;
inline constexpr int32_t SHORTCUT_SAVE_AS = 103;
inline constexpr int32_t SHORTCUT_DELETE = 104;
inline constexpr int32_t SHORTCUT_CATEGORY_GROUP = 105;
inline constexpr int32_t SHORTCUT_CATEGORIES = 106;
inline constexpr int32_t SHORTCUT_COMMAND_GROUP = 107;
inline constexpr int32_t SHORTCUT_COMMANDS = 108;
inline constexpr int32_t SHORTCUT_KEY = 109;
inline constexpr int32_t SHORTCUT_DESCRIPTION_GROUP = 110;
inline constexpr int32_t SHORTCUT_DESCRIPTION = 111;
inline constexpr int32_t SHORTCUT_ASSIGN = 112;
inline constexpr int32_t SHORTCUT_REMOVE = 113;
inline constexpr int32_t SHORTCUT_PRINT = 114;
inline constexpr int32_t SHORTCUT_KEYS_ONLY = 115;
inline constexpr int32_t SHORTCUT_UNDO = 116;
inline constexpr int32_t SHORTCUT_DEFAULTS = 117;

// Whether a name typed for a set can name a section of "Shortcuts.ini": not
// empty, no path separator, no bracket (which would end the section's
// header) and no control character.
bool ShortCutMgr_IsUsableSetName(const std::string& name);

class kelShortCutMgrDlgC : public kelDialog {
  public:
    kelShortCutMgrDlgC(int32_t helpValue, uint32_t flags);
    ~kelShortCutMgrDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

  private:
    // The selected category (cut before a trailing " (...)") and command
    // (cut at " --> "); false when nothing is selected.
    bool SelectedCategory(char* buffer, int16_t size);
    bool SelectedCommand(char* buffer, int16_t size);
    bool SelectedRow(char* category, char* command);
    // Fills the set drop-down, selecting the name (null: the current set);
    // answers the selected index.
    int32_t FillSets(const char* select);
    void FillCategories();
    void FillCommands(bool keep);
    void ShowCommand();
    // Enables Assign when the key field holds a key the command does not have.
    void UpdateAssign();
    // Delete for every set but "Shortcuts", Undo while keys changed.
    void UpdateButtons();
    // A new snapshot after an action that acted on the file.
    void Restart();

    void SwitchSet();
    void SaveAs();
    void DeleteSet();
    void Assign();
    void Remove();

    kelDropDownControl* sets_ = nullptr;
    kelListControl* categories_ = nullptr;
    kelListControl* commands_ = nullptr;
    kelEditControl* key_ = nullptr;
    kelControl* description_ = nullptr;
    int32_t setIndex_ = -1;
    int16_t modified_ = 0;
};

// Runs the manager modally: true after OK (the set is then saved by
// KEY_ShortcutManager), false after Cancel or the close box.
bool ShortCutMgr_Run();
