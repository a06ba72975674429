// The Import and Export dialog (see importexport.h).
#include "modeling/dialogs/iofiles/importexport.h"

#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <list>
#include <set>
#include <system_error>
#include <vector>

#include "modeling/base/filespecs.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/dialogs/iofiles/iofiles.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/filters/filter_page.h"
#include "modeling/preferences/prefs_manager.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/ui/tabs/tabs.h"

namespace fs = std::filesystem;

namespace {

// Runs the Import and Export dialog, including its attach mode, and carries out the chosen
// transfer. File filters are rows in two lists, one per tab; current_ points at the chosen row,
// whose option controls appear and vanish as the selection moves. OK saves the choice and closes
// the dialog, after which impexp_RunDialog calls RunFilter on the same object. In attach mode OK
// fills an ExportRecipe instead, from which impexp_AttachFile can perform the export without the
// dialog. The save chooser and the replace question go through exchangeable services.
constexpr char kSource[] = "dialogs/iofiles";

constexpr uint32_t kTextUntitled = 605;
constexpr uint32_t kTextImportTitle = 9750;
constexpr uint32_t kTextExportTitle = 9751;
constexpr uint32_t kTextAttachTitle = 9752;
constexpr uint32_t kTextAttachOk = 9753;
constexpr uint32_t kTextFormats = 9754;
constexpr uint32_t kTextApplications = 9755;
constexpr uint32_t kTextImportFrom = 9756;
constexpr uint32_t kTextImportOptions = 9757;
constexpr uint32_t kTextExportTo = 9758;
constexpr uint32_t kTextExportOptions = 9759;
constexpr uint32_t kTextLineEnds = 9760;
constexpr uint32_t kTextNoOptions = 9761;
constexpr uint32_t kTextIntoDrawing = 9762;
constexpr uint32_t kTextSelectionOnly = 9763;
constexpr uint32_t kTextEachObject = 9764;
constexpr uint32_t kTextLineEndItems[] = {9765, 9766, 9767};
constexpr uint32_t kTextReplace = 9768;
constexpr uint32_t kTextOk = 128;
constexpr uint32_t kTextCancel = 129;

// Indexed by the drop-down's item number, so the order must match kTextLineEndItems and the
// fallback labels in the constructor: CR, CR LF, LF.
constexpr const char* kLineEnds[] = {"\r", "\r\n", "\n"};
// LF, the line end of text files on this platform.
constexpr int32_t kDefaultLineEndItem = 2;

constexpr int32_t kFormatsPageId = 10;
constexpr int32_t kApplicationsPageId = 11;
constexpr int32_t kFormatsListGroup = 1, kApplicationsListGroup = 2;
constexpr int32_t kFormatsOptionsGroup = 3, kApplicationsOptionsGroup = 4;
constexpr uint32_t kTabStop = 0x10000000;
constexpr uint32_t kDefaultButton = 0x1;
constexpr uint32_t kPlacementFlags = 0x10000000;
// Counts the terminator, so 32 characters are usable. SelectRow compares a text read into a buffer
// of this size with a row's full name, so list names have to fit in it.
constexpr int16_t kListTextSize = 33;
constexpr int16_t kTabTextSize = 64;
constexpr int16_t kRenderDecal = ENT_RENDER_DECAL;
constexpr int kNameSize = 64;

constexpr const char* kKeyFilter = "CurFilter";
constexpr const char* kKeyTab = "CurTab";

std::string Text(uint32_t id, const char* fallback) {
    return IString_Text(id, fallback);
}

ImportExportServices DefaultServices() {
    ImportExportServices services;
    services.chooseSaveFile = [](int16_t type, FileSpec* spec) {
        return win_SaveFileRequest(type, spec) == 1;
    };
    services.askReplace = [](const std::string& text) { return msgbox_Show(2, text.c_str(), ""); };
    return services;
}

// Built on first use and shared by the whole program; impexp_SetServices changes this same object.
ImportExportServices& Services() {
    static ImportExportServices services = DefaultServices();
    return services;
}

// ImportInProgress raised for the life of the scope, also when the import
// throws.
class ImportScope {
  public:
    // A plain flag and not a counter: the end of an inner scope would clear it for an outer one,
    // so these scopes must not be nested.
    ImportScope() { ImportInProgress = 1; }
    ~ImportScope() { ImportInProgress = 0; }
    ImportScope(const ImportScope&) = delete;
    ImportScope& operator=(const ImportScope&) = delete;
};

// The current document's file name ("" before any open or save); null
// without a preferences manager.
const std::string* DocumentName() {
    return gPrefsMgr != nullptr ? &gPrefsMgr->DocFile.name : nullptr;
}

// Rewrites a text row's file when the chosen line end is not the LF the
// writers write.
void ConvertLineEnds(kelFileFilterC* row, const std::string& path, const std::string& lineEnd) {
    if (row->IsTextFormat() != 0 && lineEnd != "\n")
        row->RewriteLineEnds(path, lineEnd, 1);
}

std::string EntityName(EntData* entity) {
    char name[kNameSize] = {};
    const char* got = entity->GetName(name, kNameSize);
    // An entity without a name of its own gets its default name. The result is copied into a
    // string because got may point into the local buffer.
    if (got == nullptr || *got == '\0')
        got = entity->DefaultName(name, kNameSize, 1);
    return got != nullptr ? got : "";
}

// A dialog of no window use that lends a row its settings file: the recipe's
// options are read from a private copy, so that the user's stored options
// stay as they are.
class RecipeOwner : public kelIOFilesDlgC {
  public:
    explicit RecipeOwner(std::string file)
        : kelIOFilesDlgC(IMPEXP_DIALOG_ID, "", dlg_UnitRect(0, 0, 10, 10), 0, 0, "AttachFile"),
          file_(std::move(file)) {}
    const char* GetIniFileName(char* buffer, std::size_t size) override {
        return CopyOut(file_.c_str(), buffer, size);
    }
    void HandleEvent(int32_t, kelEvent*) override {}

  private:
    std::string file_;
};

}  // namespace

// Returns a copy of the services in force before the call, so that a caller can put them back
// later. A function left empty in the argument selects the default for that service, not the one
// currently installed.
ImportExportServices impexp_SetServices(const ImportExportServices& services) {
    ImportExportServices previous = Services();
    const ImportExportServices defaults = DefaultServices();
    Services().chooseSaveFile = services.chooseSaveFile ? services.chooseSaveFile : defaults.chooseSaveFile;
    Services().askReplace = services.askReplace ? services.askReplace : defaults.askReplace;
    return previous;
}

// The caller's second argument is ignored and the base page is given true instead.
void kelImportExportCtlPg::Activate(bool active, bool) {
    kelCtlPage::Activate(active, true);
}

namespace {

// Attach mode takes precedence over the direction. Of the directions, 1 means import and any other
// value export.
const char* ModeName(int32_t direction, int16_t attach) {
    return attach != 0 ? "AttachFile" : direction == 1 ? "Import" : "Export";
}

std::string ModeTitle(int32_t direction, int16_t attach) {
    if (attach != 0)
        return Text(kTextAttachTitle, "Attach File");
    return direction == 1 ? Text(kTextImportTitle, "Import") : Text(kTextExportTitle, "Export");
}

}  // namespace

// Creates every control and filter row up front, then hides the options. Filling the lists and
// restoring the last choice wait for Initialise, which runs on KEL_DLG_INIT.
kelImportExportDlgC::kelImportExportDlgC(kelUserObj* parent, int32_t direction, uint32_t flags,
                                         int16_t attach)
    : kelIOFilesDlgC(parent, IMPEXP_DIALOG_ID, ModeTitle(direction, attach).c_str(),
                     dlg_UnitRect(151, 115, 600, 380), flags, direction, ModeName(direction, attach)),
      attach_(attach) {
    formatsTitle_ = Text(kTextFormats, "Formats");
    applicationsTitle_ = Text(kTextApplications, "Applications");
    // The attach mode neither loads nor saves a window position; the destructor makes the same
    // test.
    if (attach_ == 0)
        LoadPosition(kPlacementFlags);

    formatsPage_ = new kelImportExportCtlPg(this, kFormatsPageId, formatsTitle_.c_str(), 0);
    applicationsPage_ = new kelImportExportCtlPg(this, kApplicationsPageId, applicationsTitle_.c_str(), 0);
    tabs_ = new kelTabPgMgrControl(this, IMPEXP_TABS, 0, dlg_UnitRect(3, 4, 300, 250));
    AddControl(tabs_);
    const bool import = direction == 1;
    const std::string listCaption =
        import ? Text(kTextImportFrom, "Import from") : Text(kTextExportTo, "Export to");
    const std::string optionsCaption =
        import ? Text(kTextImportOptions, "Options") : Text(kTextExportOptions, "Options");
    struct PageParts {
        kelImportExportCtlPg* page;
        int32_t listGroup, optionsGroup, listId;
    };
    for (const PageParts& part :
         {PageParts{formatsPage_, kFormatsListGroup, kFormatsOptionsGroup, IMPEXP_FORMATS_LIST},
          PageParts{applicationsPage_, kApplicationsListGroup, kApplicationsOptionsGroup,
                    IMPEXP_APPLICATIONS_LIST}}) {
        filter_Place(
            this, part.page,
            new kelGroupControl(this, part.listGroup, 0, listCaption.c_str(), dlg_UnitRect(4, 3, 145, 214)));
        filter_Place(this, part.page,
                     new kelGroupControl(this, part.optionsGroup, 0, optionsCaption.c_str(),
                                         dlg_UnitRect(150, 3, 287, 214)));
        // The list after its frame: a later window lies above and takes the clicks.
        filter_Place(this, part.page,
                     new kelListControl(this, part.listId, kTabStop, dlg_UnitRect(10, 18, 139, 207), 0));
    }
    const std::string note = Text(kTextNoOptions, "No options");
    formatsNote_ = filter_Place(
        this, formatsPage_, new kelTextControl(this, -1, 0, note.c_str(), dlg_UnitRect(181, 38, 254, 55)));
    applicationsNote_ =
        filter_Place(this, applicationsPage_,
                     new kelTextControl(this, -1, 0, note.c_str(), dlg_UnitRect(165, 38, 274, 75)));
    // The last argument is false in attach mode, as it is in impexp_AttachFile, so both build
    // their rows with the same setting. The lookup there depends on finding the row that was
    // chosen here.
    iofiles_BuildFileTypes(this, &formats_, formatsPage_, &applications_, applicationsPage_, attach_ == 0);

    AddControl(new kelGroupControl(this, IMPEXP_LINE_END_GROUP, 0, Text(kTextLineEnds, "Line ends").c_str(),
                                   dlg_UnitRect(319, 165, 411, 207)));
    // One check box serves both directions under different captions. Initialise checks and hides
    // it for an import.
    selectionOnly_ = new kelCheckBtnControl(
        this, IMPEXP_SELECTION_ONLY, kTabStop,
        (import ? Text(kTextIntoDrawing, "Into this drawing") : Text(kTextSelectionOnly, "Selection only"))
            .c_str(),
        dlg_UnitRect(323, 124, 453, 140));
    AddControl(selectionOnly_);
    eachObject_ = new kelCheckBtnControl(this, IMPEXP_EACH_OBJECT, kTabStop,
                                         Text(kTextEachObject, "One file per object").c_str(),
                                         dlg_UnitRect(323, 142, 453, 158));
    AddControl(eachObject_);
    lineEnd_ = new kelDropDownControl(this, IMPEXP_LINE_END, kTabStop, dlg_UnitRect(323, 180, 408, 265));
    AddControl(lineEnd_);
    const char* itemFallbacks[] = {"CR", "CR LF", "LF"};
    for (int i = 0; i < 3; ++i)
        lineEnd_->AddString(Text(kTextLineEndItems[i], itemFallbacks[i]).c_str());
    const std::string okText = attach_ != 0 ? Text(kTextAttachOk, "Attach") : Text(kTextOk, "OK");
    AddControl(new kelPushBtnControl(this, IMPEXP_OK, kDefaultButton, okText.c_str(),
                                     dlg_UnitRect(344, 41, 419, 64)));
    AddControl(new kelPushBtnControl(this, IMPEXP_CANCEL, 0, Text(kTextCancel, "Cancel").c_str(),
                                     dlg_UnitRect(344, 71, 419, 94)));

    // Each row makes its option controls now, on its page, so that adding the
    // pages places them with the rest of the page.
    const int16_t forImport = import ? 1 : 0;
    for (const auto& row : formats_)
        row->ShowOptions(forImport);
    for (const auto& row : applications_)
        row->ShowOptions(forImport);
    tabs_->AddPage(formatsPage_);
    tabs_->AddPage(applicationsPage_);
    tabs_->SelectPage(kFormatsPageId);
    // 1 stands for the formats tab and 0 for the applications tab, the same values that SaveChoice
    // stores under kKeyTab.
    currentPage_ = 1;
    // The ShowOptions calls above left the controls of all rows switched on, one set over another.
    // SelectRow later shows those of the chosen row.
    HideAllOptions();
    for (int32_t id : {IMPEXP_SELECTION_ONLY, IMPEXP_EACH_OBJECT, IMPEXP_LINE_END_GROUP, IMPEXP_LINE_END})
        HideItem(id);
}

kelImportExportDlgC::~kelImportExportDlgC() {
    // current_ points into the lists, so it is cleared before they go. The rows are destroyed
    // here, from the back, while the base dialog they were built with still exists.
    current_ = nullptr;
    while (!formats_.empty())
        formats_.pop_back();
    while (!applications_.empty())
        applications_.pop_back();
    if (attach_ == 0)
        SavePosition();
}

void kelImportExportDlgC::HideAllOptions() {
    for (const auto& row : formats_)
        row->HideOptions();
    for (const auto& row : applications_)
        row->HideOptions();
    formatsNote_->SetVisible(0);
    applicationsNote_->SetVisible(0);
}

void kelImportExportDlgC::ShowLineEnd(bool show) {
    ShowItem(IMPEXP_LINE_END_GROUP, show);
    ShowItem(IMPEXP_LINE_END, show);
}

// Updates the line end controls for a change in the current row's text format. They appear for a
// text format on export; any which other than 1 is ignored.
void kelImportExportDlgC::RefreshTextFormat(int16_t which) {
    if (which == 1 && current_ != nullptr)
        ShowLineEnd(current_->IsTextFormat() != 0 && !IsImport());
}

// Without a valid selection the answer is LF. Item 1, for example, gives CR LF. An import never
// sets a selection in Initialise, so it starts from the default.
const char* kelImportExportDlgC::GetLineEnd(char* buffer, std::size_t size) {
    int32_t item = -1;
    const char* text = kLineEnds[kDefaultLineEndItem];
    if (lineEnd_ != nullptr && lineEnd_->GetCurSel(&item, nullptr, 0) && item >= 0 && item < 3)
        text = kLineEnds[item];
    return CopyOut(text, buffer, size);
}

void kelImportExportDlgC::FillList(int32_t listId) {
    auto* control = dynamic_cast<kelBaseListControl*>(FindControl(listId));
    kelFilterList& rows = listId == IMPEXP_FORMATS_LIST ? formats_ : applications_;
    if (control == nullptr)
        return;
    // A row that has no name for this direction is left out of the list. List positions can
    // therefore differ from row positions, which is why SelectRow looks a row up by its text.
    for (const auto& row : rows)
        if (const char* name = row->GetName(IsImport() ? 1 : 0))
            control->AddItem(name, 0);
}

void kelImportExportDlgC::Initialise() {
    const bool import = IsImport();
    const std::string listCaption =
        import ? Text(kTextImportFrom, "Import from") : Text(kTextExportTo, "Export to");
    const std::string optionsCaption =
        import ? Text(kTextImportOptions, "Options") : Text(kTextExportOptions, "Options");
    SetItemText(kFormatsListGroup, listCaption.c_str());
    SetItemText(kApplicationsListGroup, listCaption.c_str());
    SetItemText(kFormatsOptionsGroup, optionsCaption.c_str());
    SetItemText(kApplicationsOptionsGroup, optionsCaption.c_str());
    if (import) {
        // Every import goes into the open drawing: checked, not offered.
        selectionOnly_->SetCheck(1);
        HideItem(IMPEXP_SELECTION_ONLY);
        HideItem(IMPEXP_EACH_OBJECT);
    } else {
        selectionOnly_->SetCheck(0);
        ShowItem(IMPEXP_SELECTION_ONLY, true);
        lineEnd_->SetCurSel(kDefaultLineEndItem);
        eachObject_->SetCheck(0);
        ShowItem(IMPEXP_EACH_OBJECT, true);
        // Disabled because the selection box starts unchecked; HandleEvent enables it once that
        // box is checked.
        DisableItem(IMPEXP_EACH_OBJECT);
    }
    FillList(IMPEXP_FORMATS_LIST);
    FillList(IMPEXP_APPLICATIONS_LIST);

    std::string stored;
    int16_t storedPage = 1;
    {
        IniFile ini(GetIniFileName(nullptr, 0), false);
        const char* section = GetName(nullptr, 0);
        stored = ini.GetText(section, kKeyFilter, "");
        // A missing key counts as the formats tab, as does any stored value other than 0.
        storedPage = ini.GetText(section, kKeyTab, "1") == "0" ? 0 : 1;
    }
    // Cut to the 32 characters that fit a list text buffer, so that a longer stored name is
    // searched for in the same shortened form.
    if (stored.size() >= static_cast<std::size_t>(kListTextSize))
        stored.resize(kListTextSize - 1);
    auto* formatsList = dynamic_cast<kelBaseListControl*>(FindControl(IMPEXP_FORMATS_LIST));
    auto* applicationsList = dynamic_cast<kelBaseListControl*>(FindControl(IMPEXP_APPLICATIONS_LIST));
    // The remembered name is tried in the applications list if it was saved from that tab. If it
    // is no longer there, the formats list opens on its first row, without a search for a name
    // that belonged to the other tab.
    if (storedPage == 0 && !stored.empty() && applicationsList != nullptr &&
        applicationsList->SelectString(stored.c_str())) {
        // A remembered application reopens on its own tab.
        tabs_->SelectPage(kApplicationsPageId);
        currentPage_ = 0;
        HideAllOptions();
        SelectRow(IMPEXP_APPLICATIONS_LIST);
    } else if (!formats_.empty() && formatsList != nullptr) {
        // The tests run from left to right: SelectString is reached just when a name from the
        // formats tab is stored, and its failure falls back to the first row.
        if (stored.empty() || storedPage == 0 || !formatsList->SelectString(stored.c_str()))
            formatsList->SetCurSel(0);
        SelectRow(IMPEXP_FORMATS_LIST);
    }
    // With no format rows and no remembered application current_ is still null, and OK stays
    // disabled.
    EnableItem(IMPEXP_OK, current_ != nullptr);
}

void kelImportExportDlgC::SelectRow(int32_t listId) {
    const bool applications = listId == IMPEXP_APPLICATIONS_LIST;
    // Has to happen before current_ is replaced, or the old row's controls would stay on the page
    // with nothing left to hide them.
    if (current_ != nullptr)
        current_->HideOptions();
    kelTextControl* note = applications ? applicationsNote_ : formatsNote_;
    note->SetVisible(0);
    bool hasOptions = false;
    bool lineEnds = false;
    auto* control = dynamic_cast<kelBaseListControl*>(FindControl(listId));
    char text[kListTextSize] = {};
    kelFileFilterC* found = nullptr;
    const int16_t forImport = IsImport() ? 1 : 0;
    if (control != nullptr && control->GetSelText(text, kListTextSize)) {
        // The first row whose name for this direction equals the selected text wins, so names
        // within one list should be unique. If none matches, current_ becomes null and OK is
        // disabled below.
        for (const auto& row : applications ? applications_ : formats_)
            if (const char* name = row->GetName(forImport); name != nullptr && std::strcmp(name, text) == 0) {
                found = row.get();
                break;
            }
        current_ = found;
    }
    if (found != nullptr) {
        hasOptions = found->ShowOptions(forImport) != 0;
        // The applications note is rebuilt for each row, since its text is formatted with that
        // row's extension. The formats note keeps the text from the constructor.
        if (applications)
            note->SetText(
                FormatFilter(Text(kTextNoOptions, "No options"), found->DefaultExtension()).c_str());
        lineEnds = found->IsTextFormat() != 0 && !IsImport();
    }
    // The note stands in for missing options. It also appears when no row was found, because
    // hasOptions is then still false.
    note->SetVisible(!hasOptions);
    ShowLineEnd(lineEnds);
    EnableItem(IMPEXP_OK, current_ != nullptr);
}

void kelImportExportDlgC::OnPageChanged() {
    HideAllOptions();
    char text[kTabTextSize] = {};
    tabs_->GetCurText(text, kTabTextSize);
    // The tab is recognised by its caption, so the two titles must differ and each must fit the
    // 64-byte buffer. With equal titles the formats branch would always be taken.
    if (formatsTitle_ == text) {
        SelectRow(IMPEXP_FORMATS_LIST);
        currentPage_ = 1;
    } else if (applicationsTitle_ == text) {
        SelectRow(IMPEXP_APPLICATIONS_LIST);
        currentPage_ = 0;
    } else {
        LOGGER_Warning("Error in ExportDlg : no  current tab found", kSource, __LINE__);
    }
}

ExportRecipe kelImportExportDlgC::MakeRecipe() const {
    ExportRecipe recipe;
    if (current_ == nullptr)
        return recipe;
    recipe.typeCode = current_->GetType();
    // Name 0 is the export name whatever the dialog's direction. impexp_AttachFile compares
    // listText with the same name.
    if (const char* name = current_->GetName(0))
        recipe.listText = name;
    recipe.fromApplications = currentPage_ == 0;
    recipe.extension = current_->DefaultExtension();
    recipe.textFormat = current_->IsTextFormat();
    // Reads the flag from the row and not from the check box, so OnOk has to set it first.
    recipe.selectionOnly = current_->scopeFlag != 0;
    recipe.lineEnd = const_cast<kelImportExportDlgC*>(this)->GetLineEnd(nullptr, 0);
    // The options come from the settings file, not from the controls. SaveChoice must have run
    // before this, or the recipe would hold the options of an earlier session.
    IniFile ini(current_->OptionsFile(), false);
    std::list<std::string> keys;
    ini.GetEntryNames(current_->SectionName().c_str(), keys);
    for (const std::string& key : keys)
        recipe.options[key] = ini.GetText(current_->SectionName().c_str(), key.c_str(), "");
    return recipe;
}

void kelImportExportDlgC::SaveChoice() {
    if (current_ == nullptr)
        return;
    const char* name = current_->GetName(IsImport() ? 1 : 0);
    if (name == nullptr)
        return;
    {
        // Stores the list name and its tab together, since Initialise needs the tab to know which
        // list to search. The row's own options are saved separately afterwards.
        IniFile ini(GetIniFileName(nullptr, 0), true);
        const char* section = GetName(nullptr, 0);
        ini.WriteString(section, kKeyFilter, name);
        ini.WriteString(section, kKeyTab, currentPage_ == 0 ? "0" : "1");
    }
    current_->SaveOptions();
}

void kelImportExportDlgC::OnOk() {
    // Without a row OK is disabled; a stray press changes nothing.
    if (current_ == nullptr)
        return;
    // The order matters from here on: the row gets its scope, then sees the button press, then has
    // its options saved, and finally the recipe reads them back from the file.
    current_->scopeFlag = selectionOnly_->IsChecked() ? 1 : 0;
    // The row gets a newly made press event, so whatever it does to that event does not reach the
    // one the dialog is handling.
    kelEvent ok(KEL_BTN_PRESSED, KEL_GROUP_PUSHBTN);
    current_->HandleEvent(IMPEXP_OK, &ok);
    SaveChoice();
    if (attach_ != 0) {
        recipe_ = MakeRecipe();
        Show(0);
        EndDialog(1);
        return;
    }
    // The transfer runs once the modal run is over (impexp_RunDialog), so
    // that the drawing windows draw what it reads while it runs.
    Show(0);
    EndDialog(1);
}

void kelImportExportDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    switch (controlId) {
        // Initialise takes the place of the base handling for KEL_DLG_INIT; other events of the
        // dialog itself go on to kelDialog.
        case IMPEXP_DIALOG_ID:
            if (event->code == KEL_DLG_INIT) {
                Initialise();
                return;
            }
            kelDialog::HandleEvent(controlId, event);
            return;
        case IMPEXP_TABS:
            if (event->code == KEL_TAB_CHANGED)
                OnPageChanged();
            return;
        case IMPEXP_FORMATS_LIST:
        case IMPEXP_APPLICATIONS_LIST:
            if (event->code == KEL_LIST_SELCHANGE)
                SelectRow(controlId);
            return;
        case IMPEXP_SELECTION_ONLY:
            if (!IsImport()) {
                const bool only = selectionOnly_->IsChecked();
                EnableItem(IMPEXP_EACH_OBJECT, only);
                // One file per object makes sense for a selection alone, so clearing the selection
                // box also clears this one. RunFilter looks at its check mark, not at whether it
                // is enabled.
                if (!only)
                    eachObject_->SetCheck(0);
            }
            return;
        case IMPEXP_OK:
        case IMPEXP_CANCEL:
            if (event->code != KEL_BTN_PRESSED)
                return;
            event->result = 1;
            if (controlId == IMPEXP_OK) {
                OnOk();
            } else {
                // The row hears of the cancel before the dialog ends, while its controls are still
                // there.
                if (current_ != nullptr)
                    current_->HandleEvent(IMPEXP_CANCEL, event);
                EndDialog(0);
            }
            return;
        default:
            // The option controls of the rows live in this dialog, so their events arrive here and
            // are passed to the chosen row.
            if (current_ != nullptr)
                current_->HandleEvent(controlId, event);
            return;
    }
}

// Runs after the modal loop has ended but before the dialog is destroyed, because it still reads
// the check box and the line end list.
void kelImportExportDlgC::RunFilter() {
    if (current_ == nullptr)
        return;
    if (IsImport()) {
        const ImportScope importing;
        current_->Import(nullptr);
        return;
    }
    FileSpec target;
    const std::string* document = DocumentName();
    const std::string base =
        document != nullptr && !document->empty() ? *document : Text(kTextUntitled, "Untitled");
    // The document's own extension is kept in the proposal: a document Bracket.mod with the
    // extension stl gives Bracket.mod.stl. impexp_AttachName cuts it off instead.
    target.name = base + "." + current_->DefaultExtension();
    if (!Services().chooseSaveFile(current_->GetType(), &target))
        return;
    if (eachObject_ != nullptr && eachObject_->IsChecked()) {
        ExportEachSelected(target);
        return;
    }
    current_->Export(target);
    ConvertLineEnds(current_, target.FullPath(), GetLineEnd(nullptr, 0));
}

int32_t kelImportExportDlgC::ExportEachSelected(const FileSpec& chosen) {
    return impexp_ExportEachSelected(current_, chosen, GetLineEnd(nullptr, 0));
}

// Exports the selected entities one at a time by making each in turn the sole selected one. This
// depends on the row exporting the selection, which its scopeFlag controls. The return value
// counts the successful exports.
int32_t impexp_ExportEachSelected(kelFileFilterC* row, const FileSpec& chosen, const std::string& lineEnd) {
    if (row == nullptr || ModelList == nullptr)
        return 0;
    std::vector<EntData*> selected;
    // The selection is remembered in model order and cleared in the same pass, so the first export
    // does not see all the entities still selected.
    for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next())
        if (EntData* entity = e->GetEntity(); entity != nullptr && entity->Flags().IsSelected()) {
            selected.push_back(entity);
            entity->Flags().SetSelected(0);
        }
    const std::string chosenPath = chosen.FullPath();
    const std::string extension = row->DefaultExtension();
    // The files of this run: a name met twice takes the entity id, and files
    // that were there before are replaced only when the user agrees, once.
    std::set<std::string> written;
    std::vector<std::pair<EntData*, std::string>> targets;
    bool anyExists = false;
    for (EntData* entity : selected) {
        // Decals get no file, but they stay in the selected list and so regain their selection at
        // the end.
        if (entity->Type() == kRenderDecal)
            continue;
        const std::string name = EntityName(entity);
        std::string path = filter_PerEntityPath(chosenPath, name, extension);
        // With two entities named Box, the first uses Box and the second, with id 15, uses Box_15.
        // Otherwise the second export would overwrite the first within the same run.
        if (written.count(path) != 0)
            path = filter_PerEntityPath(chosenPath, name + "_" + std::to_string(entity->GetId()), extension);
        written.insert(path);
        std::error_code error;
        // Once one file is found the others are not looked up. The error_code form makes a failed
        // lookup count as not existing instead of throwing.
        anyExists = anyExists || fs::exists(path, error);
        targets.emplace_back(entity, path);
    }
    // The question comes before anything is written and is skipped when no target exists. Files
    // written in this run therefore cannot cause it.
    const bool replace =
        !anyExists || Services().askReplace(Text(kTextReplace, "Some of the files exist. Replace them?"));
    int32_t count = 0;
    for (const auto& [entity, path] : targets) {
        std::error_code error;
        // A refusal protects the existing files but does not stop the run: targets that do not
        // exist yet are still written.
        if (!replace && fs::exists(path, error))
            continue;
        entity->Flags().SetSelected(1);
        FileSpec spec;
        spec.SetPath(path);
        spec.untitled = 0;
        if (row->Export(spec) != 0) {
            ++count;
            ConvertLineEnds(row, path, lineEnd);
        }
        entity->Flags().SetSelected(0);
    }
    // Restores the user's selection in full, including decals and entities whose file was skipped
    // or failed.
    for (EntData* entity : selected)
        entity->Flags().SetSelected(1);
    return count;
}

// Cuts the document name at its first dot: Bracket.v2.mod with stl gives Bracket.stl. An empty
// name, or one that starts with a dot, becomes untitled. Without a preferences manager the
// translated fallback is used uncut.
std::string impexp_AttachName(const std::string& extension) {
    const std::string* document = DocumentName();
    std::string base = document != nullptr ? *document : Text(kTextUntitled, "Untitled");
    if (document != nullptr)
        base = base.substr(0, base.find('.'));
    if (base.empty())
        base = "untitled";
    return base + "." + extension;
}

std::string kelImportExportDlgC::GetAttachName() const {
    return current_ != nullptr ? impexp_AttachName(current_->DefaultExtension()) : std::string();
}

bool impexp_AttachFile(const ExportRecipe& recipe, const std::string& path) {
    // An incomplete recipe is turned down before any temporary folder is created.
    if (recipe.typeCode == 0 || recipe.listText.empty() || path.empty())
        return false;
    // The recipe's options in a private settings file the row reads.
    std::error_code error;
    std::string pattern = (fs::temp_directory_path(error) / "torvex-attach-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable, null-terminated
    // buffer. After the call this buffer holds the real folder name.
    std::vector<char> folder(pattern.begin(), pattern.end());
    folder.push_back('\0');
    if (mkdtemp(folder.data()) == nullptr)
        return false;
    const std::string file = std::string(folder.data()) + "/options.ini";
    {
        // The block ends the life of this IniFile before any row is built to read the same file.
        IniFile ini(file, true);
        for (const auto& [key, value] : recipe.options)
            ini.WriteString(recipe.listText.c_str(), key.c_str(), value.c_str());
    }
    bool result = false;
    {
        // The owner is declared before the lists, so the rows are destroyed first and never
        // outlive the dialog they refer to. The block also ends before the folder is removed.
        RecipeOwner owner(file);
        kelFilterList formats, applications;
        // No pages are given, as nothing is shown here; the rows are needed for their export code
        // alone.
        iofiles_BuildFileTypes(&owner, &formats, nullptr, &applications, nullptr, false);
        kelFileFilterC* row = nullptr;
        // Both the export name and the type code must agree, so a recipe whose format is no longer
        // offered finds no row and the result stays false.
        for (const auto& candidate : recipe.fromApplications ? applications : formats)
            if (const char* name = candidate->GetName(0);
                name != nullptr && recipe.listText == name && candidate->GetType() == recipe.typeCode) {
                row = candidate.get();
                break;
            }
        if (row != nullptr) {
            row->LoadOptions();
            // Set after LoadOptions, so that the recipe's scope is the last one applied before the
            // export.
            row->scopeFlag = recipe.selectionOnly ? 1 : 0;
            FileSpec spec;
            spec.SetPath(path);
            spec.untitled = 0;
            result = row->Export(spec) != 0;
            if (result)
                ConvertLineEnds(row, path, recipe.lineEnd);
        }
    }
    // Reached whether or not the export worked. The error_code overload keeps a failed removal
    // from throwing and leaves the result alone.
    fs::remove_all(folder.data(), error);
    return result;
}

// The dialog object outlives DoModal because RunFilter still needs it. The return value is that of
// the dialog, so 1 means that OK was pressed and does not tell whether the transfer succeeded.
int16_t impexp_RunDialog(bool forImport) {
    kelImportExportDlgC dialog(nullptr, forImport ? 1 : 0, 1, 0);
    const int16_t result = dialog.DoModal();
    if (result == 1)
        dialog.RunFilter();
    return result;
}
