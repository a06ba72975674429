// The Add to Library prompts and command (see AddToLibrary.h).
#include "modeling/dialogs/render/library/AddToLibrary.h"

#include <cstdio>

#include "modeling/base/filemgr.h"
#include "modeling/base/folder.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/dialogs/render/library/RenderLibraryDlg.h"
#include "modeling/photorender/kelrendermaterial.h"
#include "modeling/photorender/utils/scene_specs.h"
#include "modeling/photorender/world/envmap_record.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Both prompts pass this dialog id, and their control ids start at 101, so no control shares a
// number with the dialog.
constexpr int32_t kDialogId = 100;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;
constexpr uint32_t kNameLabel = 2128;
constexpr uint32_t kRightAligned = 0x4;
// The material prompt reads and writes its remembered category under this one section name;
// changing it in one place only would lose the memory.
constexpr const char* kMaterialSection = "AddMatToLib";

// Indexed by map type, so the order is fixed. Each text serves as the item's category and as the
// start of its file name, so a changed spelling would no longer match items already in a library.
const char* const kTypeLiterals[7] = {"Cube",   "Fixed Cude", "Cross",   "Fixed Cross",
                                      "Sphere", "Angular",    "Panorama"};

std::string Text(uint32_t id) {
    return IString_Text(id);
}

// The buffer holds 255 characters and the terminator. It starts as an empty string, and callers
// cut the result to their own limit.
std::string FieldText(kelDialog& d, int32_t id) {
    char text[256] = "";
    d.GetItemText(id, text, sizeof text);
    return text;
}

// The refusal of a name that cannot be part of a library file name.
bool RefuseBadName(const std::string& text, std::size_t limit) {
    // The result is true when the name is refused, so callers return at once and their dialog
    // stays open for another try.
    if (renu_LibraryNameOk(text, limit))
        return false;
    char message[320];
    // The message text is used as a format and is handed one int, the limit in characters; a
    // translation must keep exactly that placeholder. Anything beyond 319 characters is cut.
    std::snprintf(message, sizeof message, Text(ADDLIB_STR_BAD_NAME).c_str(), static_cast<int>(limit));
    msgbox_Run(message, Text(ADDLIB_STR_CAPTION).c_str(), 1);
    return true;
}

std::string DialogSettingsPath() {
    return FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS);
}

}  // namespace

// Type 3 gives "Fixed Cross"; -1 and 7 give null, which callers must test before building a string
// from it.
const char* envmap_TypeLiteral(int16_t type) {
    return type >= 0 && type <= 6 ? kTypeLiterals[type] : nullptr;
}

// ---- The environment-map prompt ----------------------------------------------------------

kelAddEnvMapToLibDlgC::kelAddEnvMapToLibDlgC(const char* category, int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, Text(ADDLIB_STR_MAP_TITLE).c_str(), dlg_UnitBox(480, 37), flags, helpValue,
                "AddMapToLib"),
      category_(category != nullptr ? std::string(category).substr(0, kelRenderSpec::kCategoryLength) : "") {
    LoadPosition(DLG_PLACE_ON_FRAME);
    AddControl(new kelPushBtnControl(this, KEL_ID_OK, 1, Text(kOk).c_str(), dlg_UnitRect(316, 7, 390, 30)));
    AddControl(
        new kelPushBtnControl(this, KEL_ID_CANCEL, 0, Text(kCancel).c_str(), dlg_UnitRect(398, 7, 472, 30)));
    AddControl(
        new kelTextControl(this, 101, kRightAligned, Text(kNameLabel).c_str(), dlg_UnitRect(6, 11, 66, 28)));
    AddControl(new kelEditControl(this, ADDMAP_NAME, 0, "", dlg_UnitRect(70, 7, 308, 30)));
}

// Runs after OK and after Cancel alike, so the position is kept either way.
kelAddEnvMapToLibDlgC::~kelAddEnvMapToLibDlgC() {
    SavePosition();
}

// Ends the dialog with 1 only when the name may be written: it is new, or the user agreed to
// replace an item. Every other path returns with the dialog still open.
void kelAddEnvMapToLibDlgC::Ok() {
    if (RefuseBadName(name_, kelRenderSpec::kNameLength))
        return;
    kelRenderSpecDB* library = renderlib_EnvMapLibrary();
    // Set afresh on each press. If the user declines to replace "Studio" and then enters an unused
    // name, the 0 left by the first press would otherwise keep the new item out of the library.
    isNew_ = 1;
    // With no library there is nothing to clash with, so the name counts as new.
    kelRenderSpec* found = library != nullptr ? library->FindSpec(category_.c_str(), name_.c_str()) : nullptr;
    if (found == nullptr) {
        EndDialog(1);
        return;
    }
    isNew_ = 0;
    if (found->IsSysDefined() != 0) {
        msgbox_Run(Text(ADDLIB_STR_MAP_SYSTEM).c_str(), Text(ADDLIB_STR_CAPTION).c_str(), 1);
        return;
    }
    if (msgbox_Run(Text(ADDLIB_STR_MAP_REPLACE).c_str(), Text(ADDLIB_STR_CAPTION).c_str(), MSGBOX_YES_NO) ==
        1)
        EndDialog(1);
}

void kelAddEnvMapToLibDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        // The base class handles the initialisation first; the field's limit and the state of OK
        // are set after it.
        kelDialog::HandleEvent(controlId, event);
        if (auto* field = dynamic_cast<kelEditControl*>(FindControl(ADDMAP_NAME))) {
            field->SetTextLimit(static_cast<int32_t>(kelRenderSpec::kNameLength));
            if (name_.empty())
                field->SetFocus(1);
        }
        EnableItem(KEL_ID_OK, !name_.empty());
        event->result = 1;
        return;
    }
    if (controlId == ADDMAP_NAME && event->group == KEL_GROUP_EDIT && event->code == KEL_EDIT_TEXTCHANGE) {
        // The name is cut here as well as limited in the field, so name_ never exceeds kNameLength
        // however the text got there.
        name_ = FieldText(*this, ADDMAP_NAME).substr(0, kelRenderSpec::kNameLength);
        event->result = 1;
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        Ok();
        event->result = 1;
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_CANCEL)) {
        EndDialog(0);
        event->result = 1;
    } else {
        // Events not meant for this prompt go to the base class, which decides the result; the
        // early return leaves OK as it was.
        kelDialog::HandleEvent(controlId, event);
        return;
    }
    EnableItem(KEL_ID_OK, !name_.empty());
}

// ---- The material prompt -----------------------------------------------------------------

kelAddMaterialToLibDlgC::kelAddMaterialToLibDlgC(int32_t value, int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, Text(ADDLIB_STR_MAT_TITLE).c_str(), dlg_UnitBox(400, 57), flags, helpValue,
                "AddMatToLib"),
      value_(value) {
    {
        IniFile ini(DialogSettingsPath(), false);
        // The remembered category goes through SetCategory, so an overlong entry in the settings
        // file is cut to kCategoryLength. Open later shows it in the field.
        SetCategory(ini.GetText(kMaterialSection, "Category", ""));
    }
    LoadPosition(DLG_PLACE_ON_FRAME);
    AddControl(new kelTextControl(this, 102, kRightAligned, Text(ADDLIB_STR_CATEGORY).c_str(),
                                  dlg_UnitRect(4, 8, 70, 25)));
    AddControl(new kelEditControl(this, ADDMAT_CATEGORY, 0, "", dlg_UnitRect(74, 4, 190, 27)));
    AddControl(new kelDropDownControl(this, ADDMAT_CATEGORIES, 0, dlg_UnitRect(194, 4, 310, 134)));
    AddControl(
        new kelTextControl(this, 104, kRightAligned, Text(kNameLabel).c_str(), dlg_UnitRect(4, 32, 70, 49)));
    AddControl(new kelEditControl(this, ADDMAT_NAME, 0, "", dlg_UnitRect(74, 28, 310, 51)));
    AddControl(new kelPushBtnControl(this, KEL_ID_OK, 1, Text(kOk).c_str(), dlg_UnitRect(318, 4, 394, 27)));
    AddControl(
        new kelPushBtnControl(this, KEL_ID_CANCEL, 0, Text(kCancel).c_str(), dlg_UnitRect(318, 30, 394, 53)));
}

kelAddMaterialToLibDlgC::~kelAddMaterialToLibDlgC() {
    SavePosition();
}

// Sets the state of OK as well as answering, so it must be called after each change of the texts
// or the list.
bool kelAddMaterialToLibDlgC::IsComplete() {
    auto* list = dynamic_cast<kelDropDownControl*>(FindControl(ADDMAT_CATEGORIES));
    // The list must have at least one entry, but the typed category need not be one of them. A
    // library holding only the RENDERSPEC_NONE category leaves the list empty and OK disabled.
    const bool complete = list != nullptr && list->GetCount() > 0 && !category_.empty() && !name_.empty();
    EnableItem(KEL_ID_OK, complete);
    return complete;
}

void kelAddMaterialToLibDlgC::SelectCategoryInList() {
    if (auto* list = dynamic_cast<kelDropDownControl*>(FindControl(ADDMAT_CATEGORIES)))
        list->SelectString(category_.empty() ? nullptr : category_.c_str());
}

// Fills the controls from category_ and name_ once they exist. The list is filled before the
// category is selected in it, and each field gets its limit before its text.
void kelAddMaterialToLibDlgC::Open() {
    if (auto* list = dynamic_cast<kelDropDownControl*>(FindControl(ADDMAT_CATEGORIES))) {
        list->ResetContent();
        if (kelRenderSpecDB* library = renderlib_MaterialLibrary()) {
            char category[64];
            // The cursor carries the position from one category call to the next, so both calls
            // must share this variable.
            int32_t cursor = -1;
            for (const char* c = library->GetFirstCategory(category, sizeof category, &cursor); c != nullptr;
                 c = library->GetNextCategory(category, sizeof category, &cursor))
                if (std::string(c) != RENDERSPEC_NONE)
                    list->AddString(c);
        }
    }
    if (auto* field = dynamic_cast<kelEditControl*>(FindControl(ADDMAT_CATEGORY)))
        field->SetTextLimit(static_cast<int32_t>(kelRenderSpec::kCategoryLength));
    SetItemText(ADDMAT_CATEGORY, category_.c_str());
    SelectCategoryInList();
    if (auto* field = dynamic_cast<kelEditControl*>(FindControl(ADDMAT_NAME)))
        field->SetTextLimit(static_cast<int32_t>(kelRenderSpec::kNameLength));
    SetItemText(ADDMAT_NAME, name_.c_str());
    // Typing starts in the category field when none was remembered, otherwise in the name field.
    if (kelControl* focus = FindControl(category_.empty() ? ADDMAT_CATEGORY : ADDMAT_NAME))
        focus->SetFocus(1);
}

void kelAddMaterialToLibDlgC::Ok() {
    // The category is checked first and the name only if it passes, so one press shows at most one
    // of these messages.
    if (RefuseBadName(category_, kelRenderSpec::kCategoryLength) ||
        RefuseBadName(name_, kelRenderSpec::kNameLength))
        return;
    if (kelRenderSpecDB* library = renderlib_MaterialLibrary())
        if (kelRenderSpec* found = library->FindSpec(category_.c_str(), name_.c_str())) {
            if (found->IsSysDefined() != 0) {
                msgbox_Run(Text(ADDLIB_STR_MAT_SYSTEM).c_str(), Text(ADDLIB_STR_CAPTION).c_str(), 1);
                return;
            }
            if (msgbox_Run(Text(ADDLIB_STR_MAT_REPLACE).c_str(), Text(ADDLIB_STR_CAPTION).c_str(),
                           MSGBOX_YES_NO) != 1)
                return;
        }
    {
        // Reached only when every check has passed, so a cancelled or refused entry does not
        // replace the remembered category. The block closes the settings file before the dialog
        // ends.
        IniFile ini(DialogSettingsPath(), true);
        ini.WriteString(kMaterialSection, "Category", category_.c_str());
    }
    EndDialog(1);
}

void kelAddMaterialToLibDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        kelDialog::HandleEvent(controlId, event);
        Open();
        IsComplete();
        event->result = 1;
        return;
    }
    // SetItemText can raise the same text-change event as typing. The flag tells them apart, so a
    // text set by the program is not read back as the user's.
    const bool setByProgram = event->control != nullptr && event->control->IsSettingText() != 0;
    if (controlId == ADDMAT_CATEGORIES && event->group == KEL_GROUP_LIST &&
        event->code == KEL_LIST_SELCHANGE) {
        char text[64] = "";
        int32_t index = -1;
        auto* list = dynamic_cast<kelDropDownControl*>(FindControl(ADDMAT_CATEGORIES));
        // If nothing can be read from the list, or the category exceeds kCategoryLength, the
        // choice is ignored; cutting it would name a different category.
        if (list != nullptr && list->GetCurSel(&index, text, sizeof text) &&
            std::string(text).size() <= kelRenderSpec::kCategoryLength) {
            // Stored before the field is set, so a change event raised by SetItemText already
            // finds the new category here.
            category_ = text;
            SetItemText(ADDMAT_CATEGORY, text);
        }
        event->result = 1;
    } else if (controlId == ADDMAT_CATEGORY && event->group == KEL_GROUP_EDIT &&
               event->code == KEL_EDIT_TEXTCHANGE) {
        if (!setByProgram) {
            SetCategory(FieldText(*this, ADDMAT_CATEGORY));
            // The list follows the typing, while a choice in the list fills the field above; the
            // setByProgram test keeps the two from triggering each other.
            SelectCategoryInList();
        }
        event->result = 1;
    } else if (controlId == ADDMAT_NAME && event->group == KEL_GROUP_EDIT &&
               event->code == KEL_EDIT_TEXTCHANGE) {
        if (!setByProgram)
            SetName(FieldText(*this, ADDMAT_NAME));
        event->result = 1;
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        Ok();
        event->result = 1;
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_CANCEL)) {
        EndDialog(0);
        event->result = 1;
    } else {
        kelDialog::HandleEvent(controlId, event);
        return;
    }
    // Each handled event ends here, so OK follows the latest texts; the initialisation and
    // base-class paths return earlier.
    IsComplete();
}

// ---- The environment-map command ---------------------------------------------------------

bool envmap_AddToLibrary(const EnvironmentMapRecord& record) {
    // An unknown map type ends the command before the user is asked for anything.
    const char* category = envmap_TypeLiteral(record.mapType);
    if (category == nullptr)
        return false;
    std::string name;
    bool isNew = false;
    {
        // The block copies the answers out and destroys the prompt, which saves its position,
        // before any file is written.
        kelAddEnvMapToLibDlgC prompt(category, 0, DLG_MODAL);
        if (prompt.DoModal() != 1)
            return false;
        name = prompt.GetName();
        isNew = prompt.IsNew();
    }
    // For map type 4 and the name "Studio" this gives "Sphere - Studio.tse". The prompt has
    // already refused names that cannot be part of a file name.
    const std::string file = std::string(category) + " - " + name + ".tse";
    const kelFolder folder(SCENESPEC_ENVMAP_FOLDER, "", "");
    std::string path;
    folder.GetEntryPath(file, path);
    if (path.empty())
        return false;
    // Held by a unique_ptr so that the early return below frees it; ownership is given up only
    // when the library is offered the item.
    auto spec = std::make_unique<kelEnvMapSpec>(nullptr);
    {
        IniFile ini(path, true);
        // Clearing comes before all writing, so a replaced item leaves no old entries among the
        // new ones.
        ini.Clear();
        spec->SetSysDefined(0);
        spec->SetImgAllowed(1);
        if (spec->WriteSpecFile(path.c_str(), category, name.c_str()) == 0)
            return false;
        spec->DeletePreviewImage();
        CPreviewSectionInfo preview;
        preview.SetShape("Sphere");
        // The defaults go in first and the Set calls follow, so the environment-map values are the
        // last ones given for their entries.
        kelRenderMaterial::FillPreviewDefaults(preview, category);
        preview.Set("Preview", "GeomTSMFile", "Environment.tsm", true);
        preview.Set("PreviewBackground", "Type", "graduated", true);
        preview.Set("PreviewBackground", "top colour", "128/1.5,128/1.5,0/1.5", true);
        preview.Set("PreviewBackground", "bottom colour", "128,128,0", true);
        for (int32_t i = 0; i < preview.GetCount(); ++i) {
            std::string section, entry, value;
            // Entries that cannot be read by index are skipped, and the rest are still written.
            if (preview.Get(i, &section, &entry, &value))
                ini.WriteString(section.c_str(), entry.c_str(), value.c_str());
        }
        record.WriteIni(ini);
        // Sorting comes last so that it covers the preview entries and the record's own sections.
        ini.SortSections(true);
    }
    // The preview is made after the block above has closed the file, when all its entries have
    // been written.
    spec->GetPreviewImage(spec.get(), 1);
    kelRenderSpecDB* library = renderlib_EnvMapLibrary();
    // A replaced item is already in the library, so only a new one is added; adding both would
    // list the same item twice.
    if (library != nullptr && isNew) {
        kelRenderSpec* added = spec.release();
        // A result of 0 means the library did not take the item, so it is deleted here. The
        // command still returns true, because the file has been written.
        if (library->AddSpec(added) == 0)
            delete added;
    }
    return true;
}

// ---- The add-material question --------------------------------------------------------------

bool RenderLibAddMaterialPrompt::Ask(std::string* category, std::string* name) {
    // On Cancel the caller's strings stay untouched. Either pointer may be null when that answer
    // is not wanted.
    kelAddMaterialToLibDlgC prompt(1000, 0, DLG_MODAL);
    if (prompt.DoModal() != 1)
        return false;
    if (category != nullptr)
        *category = prompt.GetCategory();
    if (name != nullptr)
        *name = prompt.GetName();
    return true;
}

// The given spec is only asked for its category and name; a new library item is built from the
// file at path, so that file must already be written.
void RenderLibAddMaterialPrompt::Added(kelMaterialSpec& spec, const std::string& path) {
    kelRenderSpecDB* library = renderlib_MaterialLibrary();
    if (library == nullptr)
        return;
    if (kelRenderSpec* old = library->FindSpec(spec.GetCategory(), spec.GetName())) {
        // The file was rewritten in place: the item keeps its place, its preview is renewed.
        old->GetPreviewImage(old, 1);
        return;
    }
    auto* copy = new kelMaterialSpec(path.c_str());
    // The window takes over the copy only when AddSpec succeeds. With no window, or on refusal, it
    // is still ours to delete.
    if (renderlib_Window() == nullptr || !renderlib_Window()->AddSpec(copy))
        delete copy;
}
