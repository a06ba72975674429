// The shell page of the Edit Object window: the faces of one shell's body
// with their wall thicknesses. Each face of the shelled body is a row: a
// face with a record of its own shows that record's thickness (0: the face
// is opened), the others the shell's default thickness. Rows with their own
// thickness come first, each group by face id. The user selects rows
// (marked on the body while the page shows them), types one thickness for
// all selected rows, or selects by the select button, whose caption names
// what its next click selects: the walled faces, all faces, the open faces.
//
// Apply writes every row whose thickness differs from the one loaded, the
// current selection aside; a row whose face has left the body since is not
// written and is reported once. The shell is recorded for undo only when a
// row is written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/dialogs/properties/solid/solid_page.h"
#include "modeling/dialogs/properties/solid/solid_page_marks.h"
#include "modeling/dialogs/properties/solid/solid_row_field.h"

class kelEntEditDlgC;
class kelListControl;
class ShellSolidClass;

inline constexpr int32_t SHELLPAGE_GROUP = 1350;
inline constexpr int32_t SHELLPAGE_LABEL = 1351;
inline constexpr int32_t SHELLPAGE_THICKNESS = 1352;
inline constexpr int32_t SHELLPAGE_SELECT = 1353;
inline constexpr int32_t SHELLPAGE_LIST = 1354;

inline constexpr uint32_t SHELLPAGE_TEXT_GROUP = 7600;
inline constexpr uint32_t SHELLPAGE_TEXT_THICKNESS = 7601;
inline constexpr uint32_t SHELLPAGE_TEXT_OPEN = 7602;
inline constexpr uint32_t SHELLPAGE_TEXT_SELECT_WALLED = 7603;
inline constexpr uint32_t SHELLPAGE_TEXT_SELECT_ALL = 7604;
inline constexpr uint32_t SHELLPAGE_TEXT_SELECT_OPEN = 7605;
inline constexpr uint32_t SHELLPAGE_TEXT_NO_FACE = 7606;
// The refusal of a row whose face or edge left the body, and its title.
inline constexpr uint32_t SOLIDPAGE_TEXT_ROW_GONE = 7622;
inline constexpr uint32_t SOLIDPAGE_TEXT_ROWS_TITLE = 7623;
// The word of a face row.
inline constexpr uint32_t SOLIDPAGE_TEXT_FACE = 2270;

struct ShellFaceRow {
    int32_t faceId = 0;
    int16_t usesDefault = 0;
    double loaded = 0.0;   // display unit, as the shell held it
    double current = 0.0;  // display unit, as shown
    int16_t kind = 0;
    int16_t selected = 0;
};

// Own thicknesses first, then by ascending face id.
bool ShellRow_Compare(const ShellFaceRow& a, const ShellFaceRow& b);

class kelSolShellEditPage : public kelSolidEditPage {
  public:
    kelSolShellEditPage(kelEntEditDlgC* dialog, uint32_t flags);
    ~kelSolShellEditPage() override;
    static bool IsShell(const EntData* object);

    bool Accept(EntData* object) override;
    void Activate(bool active, bool setFocus) override;
    void Manage() override;
    void Reset() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    void Apply() override;

    bool LoadFaces();
    bool FillFaceList();
    // The typed thickness into every selected row: true when a row changed.
    bool StoreThickness();
    void SyncSelection();
    void MarkFaces();
    // 0, 1 or 2, or -1 for the next mode.
    void SetSelectMode(int32_t mode);
    void OnSelectButton();
    void OnListEvent(kelEvent* event);

    const std::vector<ShellFaceRow>& Rows() const { return rows_; }
    int32_t SelectMode() const { return selectMode_; }
    const SolidPageMarks& Marks() const { return marks_; }

  private:
    ShellSolidClass* Shell() const;
    // The row's line, with the face word and the open face's text given.
    std::string Line(const ShellFaceRow& row, const std::string& face, const std::string& open) const;
    // The list's selection becomes the rows' selected flags.
    void ShowSelection();

    std::vector<ShellFaceRow> rows_;
    int32_t selectMode_ = 0;
    kelListControl* list_ = nullptr;
    SolidRowField thickness_;
    SolidPageMarks marks_;
};

kelEntEditCtlPage* entedit_MakeShellPage(kelEntEditDlgC* dialog, int16_t general);
