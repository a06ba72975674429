// The Short Cut Manager (see ShortCutMgr.h).
#include "modeling/dialogs/ShortCutMgr.h"

#include <cstring>

#include "modeling/base/istring.h"
#include "modeling/base/txt.h"
#include "modeling/dialogs/InputString.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/keys/key_catalogue.h"
#include "modeling/keys/keyset.h"
#include "modeling/printing/key_print.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// The dialog edits the current key set through the KEY_ functions and holds no keys itself: list
// rows are built from the table, and the selected row's text is cut back into the category and
// command names that address it. HandleEvent drives everything. Opening takes a snapshot, then
// fills sets, categories and commands in that order, because the commands depend on the selected
// category. Assign, Remove, Undo and Defaults change the table, refill the command list and show
// the selected command again. modified_ tells whether keys differ since the snapshot and drives
// the Undo button and the question asked before a switch of set.
constexpr int32_t kDialogId = 100;
constexpr const char* kName = "Short Cut Manager";
// Texts: the title, the captions, the questions and their titles.
constexpr uint32_t kTitle = 2811;
constexpr uint32_t kSetGroup = 3593;
constexpr uint32_t kSaveAs = 10660;
constexpr uint32_t kDelete = 3595;
constexpr uint32_t kCategories = 2812;
constexpr uint32_t kCommands = 2813;
constexpr uint32_t kKeyLabel = 2814;
constexpr uint32_t kDescription = 2815;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;
constexpr uint32_t kAssign = 2816;
constexpr uint32_t kRemove = 2817;
constexpr uint32_t kPrint = 2818;
constexpr uint32_t kKeysOnly = 2819;
constexpr uint32_t kUndo = 2820;
constexpr uint32_t kDefaults = 2821;
constexpr uint32_t kNoNameText = 2963;
constexpr uint32_t kNoNameTitle = 2964;
constexpr uint32_t kBadNameText = 10663;
constexpr uint32_t kSaveChangesText = 4161;
constexpr uint32_t kSaveChangesTitle = 4162;
constexpr uint32_t kNamePrompt = 4163;
constexpr uint32_t kNamePromptTitle = 4164;
constexpr uint32_t kReplaceText = 4165;
constexpr uint32_t kReplaceTitle = 4166;
constexpr uint32_t kDeleteText = 10661;
constexpr uint32_t kDeleteTitle = 10662;

// Buffers: set names, categories and commands, the key field as read.
constexpr int16_t kSetNameSize = 128;
constexpr int16_t kPartSize = 64;
// Room for four characters and the terminator, one more than the three that HandleEvent lets the
// user type into the key field.
constexpr int16_t kKeyReadSize = 5;
// FillCommands writes this between command and key text and SelectedCommand cuts at its first
// occurrence, so both must use the same string and no command name may contain it.
constexpr const char* kArrow = " --> ";

bool SameNoCase(const char* a, const char* b) {
    return STR_EqualNoCase(a, b, -1);
}

}  // namespace

bool ShortCutMgr_IsUsableSetName(const std::string& name) {
    if (name.empty())
        return false;
    for (const char c : name) {
        // Plain char can be signed, where a byte such as 0xE9 is negative and would fall below
        // 0x20. Through the cast it is 233, so accented letters pass and control characters do
        // not.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == '[' || c == ']' || byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

// Controls that the methods call directly are also kept in members; the others are reached by
// their id through SetItemText, EnableItem or FindControl.
kelShortCutMgrDlgC::kelShortCutMgrDlgC(int32_t helpValue, uint32_t flags)
    : kelDialog(nullptr, kDialogId, IString_Text(kTitle).c_str(), dlg_UnitBox(420, 282), flags, helpValue,
                kName) {
    LoadPosition(DLG_PLACE_ON_FRAME);
    // The frames first, so that the controls inside them lie above them.
    AddControl(new kelGroupControl(this, SHORTCUT_SET_GROUP, 0, IString_Text(kSetGroup).c_str(),
                                   dlg_UnitRect(6, 4, 340, 34)));
    AddControl(new kelGroupControl(this, SHORTCUT_CATEGORY_GROUP, 0, IString_Text(kCategories).c_str(),
                                   dlg_UnitRect(6, 38, 150, 200)));
    AddControl(new kelGroupControl(this, SHORTCUT_COMMAND_GROUP, 0, IString_Text(kCommands).c_str(),
                                   dlg_UnitRect(156, 38, 340, 200)));
    AddControl(new kelGroupControl(this, SHORTCUT_DESCRIPTION_GROUP, 0, IString_Text(kDescription).c_str(),
                                   dlg_UnitRect(6, 204, 340, 276)));
    sets_ = new kelDropDownControl(this, SHORTCUT_SETS, 0x10000000, dlg_UnitRect(12, 15, 200, 120));
    AddControl(sets_);
    AddControl(new kelPushBtnControl(this, SHORTCUT_SAVE_AS, 0, IString_Text(kSaveAs).c_str(),
                                     dlg_UnitRect(206, 14, 268, 28)));
    AddControl(new kelPushBtnControl(this, SHORTCUT_DELETE, 0, IString_Text(kDelete).c_str(),
                                     dlg_UnitRect(274, 14, 334, 28)));
    categories_ = new kelListControl(this, SHORTCUT_CATEGORIES, 0, dlg_UnitRect(12, 50, 144, 194), 0);
    AddControl(categories_);
    commands_ = new kelListControl(this, SHORTCUT_COMMANDS, 0, dlg_UnitRect(162, 50, 334, 166), 0);
    AddControl(commands_);
    AddControl(new kelTextControl(this, 0, 0x4 | 0x8, IString_Text(kKeyLabel).c_str(),
                                  dlg_UnitRect(162, 174, 200, 186)));
    key_ = new kelEditControl(this, SHORTCUT_KEY, 0, "", dlg_UnitRect(204, 172, 240, 186));
    AddControl(key_);
    // The text is a placeholder: ShowCommand replaces it while the opening event is handled.
    description_ = new kelTextControl(this, SHORTCUT_DESCRIPTION, 0, "Description text goes here",
                                      dlg_UnitRect(12, 216, 334, 270));
    AddControl(description_);
    AddControl(
        new kelPushBtnControl(this, KEL_ID_OK, 0, IString_Text(kOk).c_str(), dlg_UnitRect(348, 8, 414, 24)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, IString_Text(kCancel).c_str(),
                                     dlg_UnitRect(348, 28, 414, 44)));
    AddControl(new kelPushBtnControl(this, SHORTCUT_ASSIGN, 1, IString_Text(kAssign).c_str(),
                                     dlg_UnitRect(348, 60, 414, 76)));
    AddControl(new kelPushBtnControl(this, SHORTCUT_REMOVE, 0, IString_Text(kRemove).c_str(),
                                     dlg_UnitRect(348, 80, 414, 96)));
    AddControl(new kelPushBtnControl(this, SHORTCUT_UNDO, 0, IString_Text(kUndo).c_str(),
                                     dlg_UnitRect(348, 112, 414, 128)));
    AddControl(new kelPushBtnControl(this, SHORTCUT_DEFAULTS, 0, IString_Text(kDefaults).c_str(),
                                     dlg_UnitRect(348, 132, 414, 148)));
    AddControl(new kelPushBtnControl(this, SHORTCUT_PRINT, 0, IString_Text(kPrint).c_str(),
                                     dlg_UnitRect(348, 236, 414, 252)));
    AddControl(new kelCheckBtnControl(this, SHORTCUT_KEYS_ONLY, 0, IString_Text(kKeysOnly).c_str(),
                                      dlg_UnitRect(348, 258, 418, 272)));
    // The methods use these pointers without further tests, so a control without a window ends the
    // dialog, with the same result as Cancel.
    if (categories_->GetHwnd() == nullptr || commands_->GetHwnd() == nullptr || key_->GetHwnd() == nullptr ||
        description_->GetHwnd() == nullptr)
        EndDialog(0);
}

kelShortCutMgrDlgC::~kelShortCutMgrDlgC() {
    // This runs before the base class destructor, while the kelDialog part still exists.
    SavePosition();
}

// ---- reading the selection ----

bool kelShortCutMgrDlgC::SelectedCategory(char* buffer, int16_t size) {
    // A text without '(' stays whole. One that begins with '(' does too, since open[-1] would then
    // lie before the buffer.
    if (!categories_->GetSelText(buffer, size))
        return false;
    // "Solids (2)" names the category "Solids": the cut drops the blank before the last '('.
    if (char* open = std::strrchr(buffer, '('); open != nullptr && open != buffer)
        open[-1] = 0;
    return true;
}

bool kelShortCutMgrDlgC::SelectedCommand(char* buffer, int16_t size) {
    if (!commands_->GetSelText(buffer, size))
        return false;
    // This reverses the line made by FillCommands: "Copy --> C" gives "Copy", and a command
    // without a key has no arrow and comes back as it is.
    if (char* arrow = std::strstr(buffer, kArrow))
        *arrow = 0;
    return true;
}

bool kelShortCutMgrDlgC::SelectedRow(char* category, char* command) {
    // A command line holds the command, the arrow and a key text.
    char line[kPartSize + 16] = {};
    // Both output buffers must hold kPartSize bytes, as no sizes are passed. The line is read into
    // a longer buffer because the arrow and key text come on top of the name: a command of 60
    // characters with a one-letter key makes 66, more than the 63 that kPartSize can hold.
    if (!SelectedCategory(category, kPartSize) || !SelectedCommand(line, sizeof line))
        return false;
    return STR_CopyN(command, line, kPartSize);
}

// ---- filling the lists ----

int32_t kelShortCutMgrDlgC::FillSets(const char* select) {
    sets_->ResetContent();
    // The names as the set reader cuts them.
    char name[kSetNameSize] = {};
    for (const std::string& stored : KEY_SetNames())
        if (STR_CopyN(name, stored.c_str(), sizeof name))
            sets_->AddString(name);
    // With nothing stored, the default name is listed and made current, so that row 0 exists for
    // the fallback below.
    if (sets_->GetCount() == 0) {
        sets_->AddString(KEY_DEFAULT_SET);
        KEY_SetCurSetName(KEY_DEFAULT_SET);
    }
    char wanted[kSetNameSize] = {};
    if (select != nullptr)
        STR_CopyN(wanted, select, sizeof wanted);
    else
        KEY_GetCurSetName(wanted, sizeof wanted);
    // If the wanted name is not listed, or is empty, the first row is selected and its name made
    // the current one, so that the list and the key set agree on which set is being edited.
    if (!sets_->SelectString(wanted) || wanted[0] == 0) {
        sets_->SetCurSel(0);
        char first[kSetNameSize] = {};
        sets_->GetItemText(0, first, sizeof first);
        KEY_SetCurSetName(first);
    }
    // The index is read back from the control, whichever branch made the selection. Callers store
    // it in setIndex_, which SwitchSet compares to tell a real switch from choosing the same row
    // again.
    int32_t index = -1;
    sets_->GetCurSel(&index, nullptr, 0);
    return index;
}

void kelShortCutMgrDlgC::FillCategories() {
    categories_->SetRedraw(0);
    categories_->ResetContent();
    char category[kPartSize] = {};
    char command[kPartSize] = {};
    int16_t iterator = 0;
    for (bool more = KEY_FirstMenu(&iterator, category, sizeof category); more;
         more = KEY_NextMenu(&iterator, category, sizeof category)) {
        // Each menu gets its own item iterator, so looking into a menu does not disturb the outer
        // walk. The first item serves only as a test: a menu without items is left out, and the
        // command text is not used.
        int16_t items = 0;
        if (KEY_FirstItemOfMenu(&items, category, command, sizeof command)) {
            // A category name that comes up again later in the walk is not listed a second time.
            int32_t found = -1;
            if (!categories_->FindString(category, &found))
                categories_->AddString(category);
        }
    }
    categories_->SetRedraw(1);
}

void kelShortCutMgrDlgC::FillCommands(bool keep) {
    int32_t selected = -1;
    int32_t top = 0;
    // Selection and scroll position have to be read before ResetContent empties the list. Without
    // a selected row there is nothing to keep, and the first row is chosen as for a new category.
    keep = keep && commands_->GetCurSel(&selected, nullptr, 0) && selected >= 0;
    if (keep)
        commands_->GetTopIndex(&top);
    commands_->SetRedraw(0);
    commands_->ResetContent();
    char category[kPartSize] = {};
    // The category comes from the other list's selection, so that must be set first. With none
    // selected the command list stays empty.
    if (SelectedCategory(category, sizeof category)) {
        char command[kPartSize] = {};
        int16_t iterator = 0;
        for (bool more = KEY_FirstItemOfMenu(&iterator, category, command, sizeof command); more;
             more = KEY_NextItemOfMenu(&iterator, command, sizeof command)) {
            // The iterator is the command's row: its key is read there, not
            // looked up by name again for every line.
            uint8_t key = 0;
            std::string line = command;
            // Key 0 means that the command has no key; its line is then the bare command name.
            if (KEY_CurrentSet()->GetRow(iterator, nullptr, &key, nullptr) && key != 0)
                line += kArrow + KEY_KeyText(key);
            commands_->AddString(line.c_str());
        }
    }
    if (keep) {
        // The row is restored by index, not by name. That fits because callers pass keep only when
        // the category selection has not changed. The top row is set last, so that the old scroll
        // position has the final word.
        commands_->SetCurSel(selected);
        commands_->SetTopIndex(top);
    } else {
        commands_->SetCurSel(0);
    }
    commands_->SetRedraw(1);
}

void kelShortCutMgrDlgC::ShowCommand() {
    char category[kPartSize] = {};
    char command[kPartSize] = {};
    uint8_t key = 0;
    std::string hint;
    if (SelectedRow(category, command) && KEY_GetKeyOfMenuItem(category, command, &key, &hint)) {
        // For a command without a key the field is emptied rather than given a text for key 0, and
        // Remove is switched off because there is nothing to take away.
        SetItemText(SHORTCUT_KEY, key != 0 ? KEY_KeyText(key).c_str() : "");
        SetItemText(SHORTCUT_DESCRIPTION, hint.c_str());
        EnableItem(SHORTCUT_REMOVE, key != 0);
        return;
    }
    // With no usable selection the fields are cleared, so they do not go on describing the command
    // shown before.
    SetItemText(SHORTCUT_KEY, "");
    SetItemText(SHORTCUT_DESCRIPTION, "");
    EnableItem(SHORTCUT_REMOVE, false);
}

void kelShortCutMgrDlgC::UpdateAssign() {
    char category[kPartSize] = {};
    char command[kPartSize] = {};
    char text[kKeyReadSize] = {};
    GetItemText(SHORTCUT_KEY, text, sizeof text);
    const uint8_t parsed = KEY_ParseKeyText(text);
    uint8_t key = 0;
    // The order of the tests matters: key is filled by KEY_GetKeyOfMenuItem before it is compared.
    // With C in the field and C already the command's key, parsed equals key and Assign stays off.
    EnableItem(SHORTCUT_ASSIGN, parsed != 0 && SelectedRow(category, command) &&
                                    KEY_GetKeyOfMenuItem(category, command, &key, nullptr) && parsed != key);
}

void kelShortCutMgrDlgC::UpdateButtons() {
    char name[kSetNameSize] = {};
    KEY_GetCurSetName(name, sizeof name);
    // The comparison ignores case, in line with SaveAs, which treats names differing only in case
    // as the same set.
    EnableItem(SHORTCUT_DELETE, !SameNoCase(name, KEY_DEFAULT_SET));
    EnableItem(SHORTCUT_UNDO, modified_ != 0);
}

void kelShortCutMgrDlgC::Restart() {
    // A snapshot that is still open must be closed with KEY_EndEdit before this is called; at
    // opening there is none. modified_ is cleared along with it, because it describes changes
    // since this point.
    KEY_BeginEdit();
    modified_ = 0;
}

// ---- the actions ----

void kelShortCutMgrDlgC::SwitchSet() {
    int32_t index = -1;
    char name[kSetNameSize] = {};
    // Choosing the set that is already loaded must not ask the question or reload the keys.
    if (!sets_->GetCurSel(&index, name, sizeof name) || index == setIndex_)
        return;
    // Declining the question does not stop the switch, it only skips the save. The save must come
    // before KEY_LoadSet, while the table still holds the old set's keys.
    if (modified_ != 0 && app_MessageBox(2, app_Text(kSaveChangesText), app_Text(kSaveChangesTitle))) {
        KEY_SaveSet(nullptr);
        modified_ = 0;
    }
    // The old snapshot is closed before the load. If it stayed open, a later Cancel would put the
    // previous set's keys back over the new one.
    KEY_EndEdit(true);
    // Loading rebuilds the whole table: changes not saved above are gone.
    KEY_LoadSet(name);
    Restart();
    setIndex_ = index;
    FillCommands(true);
    ShowCommand();
}

void kelShortCutMgrDlgC::SaveAs() {
    char name[kPartSize] = {};
    // The prompt keeps a pointer to its label text until it closes.
    const std::string label = IString_Text(kNamePrompt);
    const std::string title = IString_Text(kNamePromptTitle);
    kelInputStrDlgC prompt(this, label.c_str(), name, sizeof name, 0, DLG_MODAL);
    prompt.SetText(title.c_str());
    // Any ending of the prompt other than 1 leaves the file, the keys and the snapshot untouched.
    if (prompt.DoModal() != 1)
        return;
    if (name[0] == 0) {
        app_MessageBox(1, app_Text(kNoNameText), app_Text(kNoNameTitle));
        return;
    }
    // The name is tested before anything is written, because it becomes a section name of the
    // settings file.
    if (!ShortCutMgr_IsUsableSetName(name)) {
        app_MessageBox(1, app_Text(kBadNameText), app_Text(kNoNameTitle));
        return;
    }
    // A name that differs from a stored set's only in case replaces that set,
    // under the spelling it has, so the file never holds both.
    for (const std::string& existing : KEY_SetNames()) {
        if (!SameNoCase(existing.c_str(), name))
            continue;
        if (!app_MessageBox(2, app_Text(kReplaceText), app_Text(kReplaceTitle)))
            return;
        // Typing "MYKEYS" when "MyKeys" is stored therefore saves to, and later selects, "MyKeys".
        STR_CopyN(name, existing.c_str(), sizeof name);
        break;
    }
    // The keys are saved first, then the snapshot is closed with the edits kept, so from here on
    // Cancel can no longer undo them. The command list needs no refill, since only the set's name
    // has changed.
    KEY_SaveSet(name);
    KEY_EndEdit(true);
    KEY_SetCurSetName(name);
    setIndex_ = FillSets(name);
    Restart();
}

void kelShortCutMgrDlgC::DeleteSet() {
    char name[kSetNameSize] = {};
    if (!sets_->GetSelText(name, sizeof name))
        return;
    const std::string question = app_Text(kDeleteText) + " '" + name + "'?";
    if (!app_MessageBox(2, question, app_Text(kDeleteTitle)))
        return;
    KEY_DeleteSet(name);
    // The deleted set's snapshot is closed here, so that Undo or Cancel cannot bring its keys back
    // into the set loaded next.
    KEY_EndEdit(true);
    // Deleting the current set makes the first remaining one current.
    setIndex_ = FillSets(nullptr);
    // FillSets may just have changed which set is current, so the load without a name has to
    // follow it.
    KEY_LoadSet(nullptr);
    Restart();
    FillCommands(true);
    ShowCommand();
}

void kelShortCutMgrDlgC::Assign() {
    char text[kKeyReadSize] = {};
    GetItemText(SHORTCUT_KEY, text, sizeof text);
    const uint8_t parsed = KEY_ParseKeyText(text);
    if (parsed == 0) {
        // Text that names no key changes nothing; the user is sent back to the field to correct
        // it.
        key_->SetFocus(1);
        return;
    }
    char category[kPartSize] = {};
    char command[kPartSize] = {};
    uint8_t key = 0;
    if (SelectedRow(category, command) && KEY_GetKeyOfMenuItem(category, command, &key, nullptr) &&
        key != parsed) {
        // The check runs before the table is changed, and its answer alone decides whether the
        // command gets the key.
        const bool taken = KEY_CheckKey(parsed, true, true);
        if (taken)
            KEY_SetKeyOfMenuItem(category, command, parsed);
        FillCommands(true);
        ShowCommand();
        // This must follow ShowCommand, which has just written the command's key into the field.
        // After a refusal the field keeps what ShowCommand wrote, the present key, in place of the
        // one typed.
        if (taken)
            SetItemText(SHORTCUT_KEY, "");
    }
    commands_->SetFocus(1);
    // The key set is asked instead of assuming a change, so a refused key does not switch Undo on
    // by itself.
    modified_ = KEY_IsEdited() ? 1 : 0;
}

void kelShortCutMgrDlgC::Remove() {
    char category[kPartSize] = {};
    char command[kPartSize] = {};
    if (!SelectedRow(category, command))
        return;
    // Key 0 stands for no key, so the refilled line loses its arrow and key text.
    KEY_SetKeyOfMenuItem(category, command, 0);
    FillCommands(true);
    ShowCommand();
    key_->SetFocus(1);
    modified_ = KEY_IsEdited() ? 1 : 0;
}

// ---- events ----

void kelShortCutMgrDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    const bool pushed = event->group == KEL_GROUP_PUSHBTN && event->code == KEL_BTN_PRESSED;
    // The set drop-down reports a new selection with the same group and code as the two lists, so
    // one test serves all three.
    const bool listChanged = event->group == KEL_GROUP_LIST && event->code == KEL_LIST_SELCHANGE;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        key_->SetTextLimit(3);
        // The snapshot is taken before the lists are filled and before any edit can happen, so
        // Cancel can return to the keys as they were at opening.
        Restart();
        setIndex_ = FillSets(nullptr);
        FillCategories();
        // FillCommands reads the selected category, so one has to be selected before it runs.
        categories_->SetCurSel(0);
        FillCommands(false);
        ShowCommand();
        key_->SetFocus(1);
        static_cast<kelEventDlg*>(event)->focusDone = 1;
        event->result = 1;
    } else if (controlId == GetId() && event->group == KEL_GROUP_DIALOG &&
               event->code == KEL_DLG_CLOSE_REQUEST) {
        // The close box is Cancel: the snapshot goes back, so that a later
        // opening starts from the keys as they were and takes a fresh one.
        KEY_EndEdit(false);
        EndDialog(0);
        event->result = 1;
        // Returning here skips the button update below, which has no purpose once the dialog is
        // ending. OK and Cancel leave in the same way.
        return;
    } else if (controlId == SHORTCUT_SETS && listChanged) {
        SwitchSet();
        event->result = 1;
    } else if (pushed && controlId == SHORTCUT_SAVE_AS) {
        SaveAs();
        event->result = 1;
    } else if (pushed && controlId == SHORTCUT_DELETE) {
        DeleteSet();
        event->result = 1;
    } else if (controlId == SHORTCUT_CATEGORIES && listChanged) {
        FillCommands(false);
        ShowCommand();
        event->result = 1;
    } else if (controlId == SHORTCUT_COMMANDS && listChanged) {
        // The result is not set here, so the event also goes on to the base class. The button
        // update can be skipped, because Delete and Undo do not depend on the row and ShowCommand
        // has already set Remove.
        ShowCommand();
    } else if (controlId == SHORTCUT_COMMANDS && event->group == KEL_GROUP_LIST &&
               event->code == KEL_LIST_DBLCLK) {
        key_->SetFocus(1);
        // With the old key text selected, the next key typed replaces it.
        key_->SelectAll();
        event->result = 1;
    } else if (controlId == SHORTCUT_KEY && event->group == KEL_GROUP_EDIT &&
               event->code == KEL_EDIT_TEXTCHANGE) {
        UpdateAssign();
        event->result = 1;
    } else if (pushed && controlId == SHORTCUT_ASSIGN) {
        Assign();
        event->result = 1;
    } else if (pushed && controlId == SHORTCUT_REMOVE) {
        Remove();
        event->result = 1;
    } else if (pushed && controlId == SHORTCUT_UNDO) {
        // The snapshot is put back and a new one taken at once, so later edits can be undone
        // again.
        KEY_EndEdit(false);
        Restart();
        FillCommands(true);
        ShowCommand();
        event->result = 1;
    } else if (pushed && controlId == SHORTCUT_DEFAULTS) {
        // The built-in keys are put in inside the running snapshot, without Restart, so Undo and
        // Cancel can still bring the former keys back.
        KEY_BuildCatalogue(false);
        modified_ = KEY_IsEdited() ? 1 : 0;
        FillCommands(true);
        ShowCommand();
        event->result = 1;
    } else if (pushed && controlId == SHORTCUT_PRINT) {
        const auto* keysOnly = dynamic_cast<kelCheckBtnControl*>(FindControl(SHORTCUT_KEYS_ONLY));
        // The argument is true for the full list: a ticked box passes false, and a check box that
        // cannot be found counts as not ticked.
        KEY_PrintList(keysOnly == nullptr || !keysOnly->IsChecked());
        key_->SetFocus(1);
        event->result = 1;
    } else if (pushed && controlId == KEL_ID_OK) {
        // The edits are kept first and then saved. The dialog result 1 is what ShortCutMgr_Run
        // reports as true.
        KEY_EndEdit(true);
        KEY_SaveSet(nullptr);
        EndDialog(1);
        event->result = 1;
        return;
    } else if (pushed && controlId == KEL_ID_CANCEL) {
        KEY_EndEdit(false);
        EndDialog(0);
        event->result = 1;
        return;
    }
    // A handled event may have changed the current set or modified_, so the buttons are brought up
    // to date here in one place; other events go to the base class.
    if (event->result != 0) {
        UpdateButtons();
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}

bool ShortCutMgr_Run() {
    // FillCommands uses the current set without testing it, so the dialog must not open when there
    // is none.
    if (KEY_CurrentSet() == nullptr)
        return false;
    kelShortCutMgrDlgC dialog(0, DLG_MODAL);
    return dialog.DoModal() == 1;
}
