// kelImportExportDlgC: the Import and Export dialog of the File menu. Two tab
// pages list every format, by file pattern and by the application that uses
// it; the chosen row shows its own options beside the list. Below the pages,
// exports offer "selection only", "one file per object" and, for text
// formats, the line end. OK runs the import or export through the row; in
// attach mode (the PDF set-up's attachments) OK only records the choice as an
// ExportRecipe that the attachment keeps and writes later without the dialog.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "modeling/files/filters/iofilesdlg.h"
#include "modeling/ui/controls/ctlpage.h"

class FileSpec;
class kelCheckBtnControl;
class kelDropDownControl;
class kelTabPgMgrControl;
class kelTextControl;

// Control ids.
inline constexpr int32_t IMPEXP_DIALOG_ID = 100;
inline constexpr int32_t IMPEXP_LINE_END_GROUP = 5;
inline constexpr int32_t IMPEXP_TABS = 7;
inline constexpr int32_t IMPEXP_FORMATS_LIST = 8;
inline constexpr int32_t IMPEXP_APPLICATIONS_LIST = 9;
inline constexpr int32_t IMPEXP_SELECTION_ONLY = 12;
inline constexpr int32_t IMPEXP_EACH_OBJECT = 14;
inline constexpr int32_t IMPEXP_LINE_END = 16;
inline constexpr int32_t IMPEXP_OK = 98;
inline constexpr int32_t IMPEXP_CANCEL = 99;

// Everything an attachment needs to write its file after the dialog is gone:
// which row, its stored options, selection only and the line end.
struct ExportRecipe {
    int16_t typeCode = 0;
    std::string listText;
    bool fromApplications = false;
    std::string extension;
    int16_t textFormat = 0;
    bool selectionOnly = false;
    std::string lineEnd = "\n";
    // The row's option section as it stood at OK.
    std::map<std::string, std::string> options;
};

// What a run asks of the user; tests install their own answers (empty
// members keep the defaults).
struct ImportExportServices {
    // The target of an export, starting from the proposal; false on Cancel.
    std::function<bool(int16_t fileType, FileSpec* spec)> chooseSaveFile;
    // Whether files that exist may be replaced (asked once per run).
    std::function<bool(const std::string& text)> askReplace;
};
// Installs the services and answers the previous set.
ImportExportServices impexp_SetServices(const ImportExportServices& services);

// A tab page that always gives the focus to its first field when shown.
class kelImportExportCtlPg : public kelCtlPage {
  public:
    using kelCtlPage::kelCtlPage;
    void Activate(bool active, bool setFocus) override;
};

class kelImportExportDlgC : public kelIOFilesDlgC {
  public:
    // direction 1 imports, anything else exports; attach nonzero is attach mode.
    kelImportExportDlgC(kelUserObj* parent, int32_t direction, uint32_t flags, int16_t attach);
    ~kelImportExportDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;
    void RefreshTextFormat(int16_t which) override;
    // Item 0 "\r", 1 "\r\n", 2 "\n"; "\n" without a selection.
    const char* GetLineEnd(char* buffer, std::size_t size) override;

    // Runs the import or export with the current filter; File > Import and
    // File > Export run it after OK ended the dialog.
    void RunFilter();
    // Writes every selected object but decals to a file of its own next to
    // the chosen one; the selection is as before afterwards. The number of
    // files written.
    int32_t ExportEachSelected(const FileSpec& chosen);
    // The name an attachment of the current filter is given.
    std::string GetAttachName() const;
    // The choice OK recorded in attach mode (empty type code without one).
    const ExportRecipe& Recipe() const { return recipe_; }

    bool IsImport() const { return GetHelpValue() == 1; }
    kelFileFilterC* CurrentFilter() const { return current_; }
    kelFilterList& FormatRows() { return formats_; }
    kelFilterList& ApplicationRows() { return applications_; }
    kelTabPgMgrControl* Tabs() const { return tabs_; }
    // 1 while the formats page is shown, 0 for the applications page.
    int16_t CurrentPage() const { return currentPage_; }

  private:
    void Initialise();
    void FillList(int32_t listId);
    void SelectRow(int32_t listId);
    void OnPageChanged();
    void OnOk();
    void SaveChoice();
    void ShowLineEnd(bool show);
    void HideAllOptions();
    ExportRecipe MakeRecipe() const;

    int16_t attach_ = 0;
    kelCheckBtnControl* selectionOnly_ = nullptr;
    kelCheckBtnControl* eachObject_ = nullptr;
    kelDropDownControl* lineEnd_ = nullptr;
    kelTextControl* formatsNote_ = nullptr;
    kelTextControl* applicationsNote_ = nullptr;
    kelFileFilterC* current_ = nullptr;
    kelFilterList formats_;
    kelFilterList applications_;
    int16_t currentPage_ = 1;
    kelTabPgMgrControl* tabs_ = nullptr;
    kelImportExportCtlPg* formatsPage_ = nullptr;
    kelImportExportCtlPg* applicationsPage_ = nullptr;
    std::string formatsTitle_;
    std::string applicationsTitle_;
    ExportRecipe recipe_;
};

// Writes every selected entity but decals through the row to a file of its
// own beside the chosen one ("<chosen name>_<entity name>.<extension>", one
// path component, the entity id added when a name comes twice); files that
// exist are replaced only when the user agrees, asked once. Text rows get
// the line end. The selection is as before; the number of files written.
int32_t impexp_ExportEachSelected(kelFileFilterC* row, const FileSpec& chosen, const std::string& lineEnd);

// Writes the recipe's file at path, with the options, selection and line end
// it recorded; true when the row's export succeeded. No dialog needs to exist.
bool impexp_AttachFile(const ExportRecipe& recipe, const std::string& path);
// The name an attachment of the recipe is given: the document's name up to
// its first point (or the untitled name), a point and the extension.
std::string impexp_AttachName(const std::string& extension);

// File > Import (forImport) and File > Export: the dialog run modally; its
// result (1 after OK, 0 after Cancel).
int16_t impexp_RunDialog(bool forImport);
