// The bill-of-materials attributes window (kelAttBomDlgC): the modeless
// window of Window > Bill of Materials. It lists the ".bom" templates of the
// "BOM/" data folders, shows the chosen template's fields one per row (name,
// value, kind) and, with the typed values, gives the attribute to the selected
// parts, places, updates and exports the bill of materials and places
// balloons. While it is shown the selection refreshes it: a selected part that
// carries an attribute shows that attribute under its template.
//
// The templates are working copies owned by the window and read anew at each
// showing; the typed values go into the chosen template when an operation
// runs. Every change to the model is one undo command.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modeling/ui/dialog/dialog.h"

class AttributeClass;
class EntData;
class kelDropDownControl;
class kelEditControl;
class kelTextControl;
struct Pt3D;

// Control ids.
inline constexpr int32_t ATTBOM_TEMPLATES = 101;
inline constexpr int32_t ATTBOM_ASSIGN = 104;
inline constexpr int32_t ATTBOM_KIND = 105;
inline constexpr int32_t ATTBOM_PLACE_TABLE = 106;
inline constexpr int32_t ATTBOM_EXPORT = 107;
inline constexpr int32_t ATTBOM_BALLOONS = 108;
inline constexpr int32_t ATTBOM_UPDATE_TABLE = 109;
inline constexpr int ATTBOM_ROWS = 10;

// The Window menu's row that toggles the window.
inline constexpr int16_t ATTBOM_MENU = 138;
inline constexpr int16_t ATTBOM_MENU_ITEM = 22;

// Messages (string ids): a table in the selection; nothing selected; no part
// carries the template.
inline constexpr uint32_t ATTBOM_STR_TITLE = 5207;
inline constexpr uint32_t ATTBOM_STR_TABLE_SELECTED = 5221;
inline constexpr uint32_t ATTBOM_STR_NOTHING_SELECTED = 9887;
inline constexpr uint32_t ATTBOM_STR_NO_PARTS = 9888;

class kelAttBomDlgC : public kelDialog {
  public:
    kelAttBomDlgC(int32_t helpValue, uint32_t flags);
    ~kelAttBomDlgC() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;

    // The chosen template; null when none is loaded or the choice is none.
    AttributeClass* SelectedTemplate();
    int32_t TemplateCount() const { return static_cast<int32_t>(templates_.size()); }
    // Chooses the last template whose title equals the name, ignoring case; false when none does.
    bool SelectTemplateNamed(const std::string& name);

    // The rows as they stand (for the window's own operations and its checks).
    bool RowsMade() const { return rowsMade_; }
    bool RowShown(int row) const;
    bool RowEditable(int row) const;
    std::string RowName(int row) const;
    std::string RowValue(int row) const;
    int32_t RowKindEntry(int row) const;
    void SetRowValue(int row, const std::string& text);
    // The controls the window made over its lifetime (rows are made once).
    int32_t ControlCount() { return controlCount_; }

    void ShowFields(AttributeClass* attribute);
    void StoreFields();

  private:
    struct Row {
        kelTextControl* label = nullptr;
        kelEditControl* value = nullptr;
        kelDropDownControl* kind = nullptr;
        bool shown = false;
        bool editable = false;
    };
    void LoadTemplates();
    void FillTemplateList();
    void CreateRows();
    void ShowRow(int row, bool shown);
    bool Add(kelControl* control);

    std::vector<std::unique_ptr<AttributeClass>> templates_;
    std::array<Row, ATTBOM_ROWS> rows_{};
    bool rowsMade_ = false;
    int32_t controlCount_ = 0;
};

// The template chosen when the window shows: the last whose title contains
// "Standard"; else the second; else the first (-1 for none).
int32_t AttBom_InitialTemplate(const std::vector<std::string>& titles);
// The entry of the rows' kind list that shows a field kind.
int32_t AttBom_KindEntry(int16_t kind);

// Mode -2 toggles, -1 closes, 1 shows (making the window on first use). Every
// call resets the BOM Settings' remembered text height to 0.2.
void AttBom_Show(int16_t mode);
// Gives a collapsed window back its full size; then keeps it on the screen
// (true) or closes it (false).
void AttBom_Hide(bool keepOnScreen);
// While the window is shown: the attribute of the selected part, or the
// chosen template emptied when nothing is selected.
void AttBom_Refresh();
// The window (null until first shown), and its deletion at exit.
kelAttBomDlgC* AttBom_Window();
void AttBom_Destroy();

// The window's operations on the chosen template; each does nothing without
// a window or template. Refusals say why and leave the model and history as
// they were.
void AttBom_ShowFields(AttributeClass* attribute);
void AttBom_StoreFields();
// One undo command: an existing attribute of the template on a part updated,
// else a clone of the template linked to the part (a solid's root solid).
// False when nothing was assigned.
bool AttBom_AssignToSelection();
// Asks for the table's point, then places it (AttBom_PlaceTableAt).
bool AttBom_PlaceTable();
// The table at the point after the BOM Settings dialog: one "BOM" undo
// command holding the members and the table record; the members selected.
bool AttBom_PlaceTableAt(const Pt3D& point);
void AttBom_UpdateTable();
bool AttBom_ExportFile();
int AttBom_PlaceBalloons();
// The part's live attribute of the title (LINK_ATT_BOM children in order,
// titles compared ignoring case); null when none.
AttributeClass* AttBom_FindAttribute(EntData* part, const std::string& title);
