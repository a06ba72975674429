// The equations window: a modeless window listing the variables of the
// current drawing (the dimensions' variables of its sketches and the
// equations) in a grid of name, value and expression, filtered by sketch and
// by kind. Names and expressions are edited in place; an expression's
// references go into the drawing's dependency table, a circular reference or
// a text that does not evaluate is refused, and a new value is carried
// through the equations that use it. Update re-solves the sketches.
//
// There is at most one window, behind equations_Show; equations_Refresh keeps
// it in step with the model and does nothing while it is absent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/ui/controls/ownerdrawctl.h"
#include "modeling/ui/dialog/dialog.h"

class DCMEquation;
class EntData;
class kelEquationDlgC;

// Control ids.
inline constexpr int32_t EQUATIONS_SKETCHES = 101;
inline constexpr int32_t EQUATIONS_KINDS = 102;
inline constexpr int32_t EQUATIONS_GRID = 107;
inline constexpr int32_t EQUATIONS_UPDATE = 97;
// The window's menu row (Window > Equations).
inline constexpr int16_t EQUATIONS_MENU = 138;
inline constexpr int16_t EQUATIONS_MENU_ITEM = 21;
// Texts of the refusals of a name: not an identifier the evaluator can
// resolve ("%s" is the name).
inline constexpr uint32_t EQUATIONS_TEXT_NOT_A_NAME = 10240;
// The Update button's caption, and the refusal of an expression that does not
// evaluate ("%s" is the expression).
inline constexpr uint32_t EQUATIONS_TEXT_UPDATE = 10241;
inline constexpr uint32_t EQUATIONS_TEXT_UNREADABLE = 10242;
// The undo command of Delete.
inline constexpr uint32_t EQUATIONS_TEXT_DELETE = 10243;

// Grid geometry: row height and the two fixed column widths.
inline constexpr int16_t EQUATIONS_ROW_HEIGHT = 20;
inline constexpr int16_t EQUATIONS_COLUMN_WIDTH = 60;

// The rectangles of the window's controls at a client size.
struct EquationsLayoutRects {
    kelRect sketches, label, kinds, headers[3], grid, update;
};
EquationsLayoutRects EquationsLayout(int16_t width, int16_t height);

// The filters of a row: the sketch test (no sketch selected, the variable's
// owner, or an equation without owner), the kind test (0 all, 1 linear,
// 2 radial, 3 angular, 4 equations; -1 none passes) and both.
bool equations_MatchesSketch(const DCMEquation& record, int32_t sketchId);
bool equations_MatchesKind(const DCMEquation& record, int32_t kindFilter);
bool equations_RowMatches(const DCMEquation& record, int32_t sketchId, int32_t kindFilter);

class kelGridControl : public kelOwnerDrawControl {
  public:
    kelGridControl(kelEquationDlgC* dialog, int32_t id, const char* text, const kelRect& rect);

    // Rebuilds the row index from the current list and the filters and lays
    // out the scroll bars; answers the row count.
    int16_t CountRows();
    int16_t RowCount() const { return static_cast<int16_t>(rows_.size()); }
    // The variable of a row, or null (the new line, outside the rows).
    DCMEquation* RowRecord(int32_t row) const;
    void SetHighlightRow(int16_t row);
    int16_t HighlightRow() const { return highlight_; }
    // The first row named name ignoring case, highlighted when asked; -1.
    int16_t FindRowByName(const char* name, bool highlight);
    // Makes the cell current and, for a name or expression of an unlocked
    // row or the new line's name, opens its edit (after one tick).
    void SetCurrentCell(int16_t row, int16_t column);
    int16_t CurrentRow() const { return row_; }
    int16_t CurrentColumn() const { return column_; }
    // Takes an edited text into the current cell (see the .cpp for each cell).
    int16_t ApplyEditText(const char* text) override;
    // Removes the highlighted variable (the Delete key).
    void DeleteHighlighted();
    // The left edges of the value and expression columns.
    int16_t ValueLeft() const { return nameLeft_ + EQUATIONS_COLUMN_WIDTH; }
    int16_t ExpressionLeft() const { return nameLeft_ + 2 * EQUATIONS_COLUMN_WIDTH; }
    // The cell a client point falls in: the column (-1 on a boundary or
    // outside) and the row.
    int16_t ColumnAt(int16_t x) const;

    void OnPaint(kelDialog* dialog, kelEvent* event) override;
    void OnMouseMove(kelDialog* dialog, kelEvent* event) override;
    void OnMouseButton(kelDialog* dialog, kelEvent* event) override;
    void OnKey(kelDialog* dialog, kelEvent* event) override;
    bool GetEditRect(kelRect* rect) override;
    int32_t GetEditTextSize() override;
    const char* GetEditText(char* buffer, int32_t size) override;
    bool GetContentSize(kelContentSize* size) override;
    // The grid takes the focus back from the closed edit field, so that the
    // next click reaches it as a click and not as the window's activation.
    void OnEndEdit() override;

  private:
    // Marks the document changed and tells the other windows of a rename.
    void Changed();
    int16_t CommitName(DCMEquation* record, const std::string& text);
    int16_t CommitNewLine(const std::string& text);
    int16_t CommitExpression(DCMEquation* record, const std::string& text);

    kelEquationDlgC* window_;
    std::vector<DCMEquation*> rows_;  // the listed variables, in list order
    int16_t row_ = -1;
    int16_t column_ = -1;
    int16_t highlight_ = -1;
    int16_t nameLeft_ = 0;
};

class kelEquationDlgC : public kelDialog {
  public:
    kelEquationDlgC(int32_t helpValue, uint32_t flags);
    ~kelEquationDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;
    // Refills the sketch list with the active sketch selected and recounts;
    // mode 1 keeps the highlight.
    void Refresh(int16_t mode);
    void FillSketchList();
    void FillKindFilter();
    void ApplySelection(bool clear);
    void Layout(int16_t width, int16_t height);
    // Update: ends the edit, re-solves the selected sketch or every sketch,
    // regenerates with AutoRegen on and redraws.
    void OnUpdate();

    EntData* SelectedSketch() const { return sketch_; }
    int32_t SelectedSketchId() const;
    // The kind filter's value; -1 when nothing is chosen.
    int32_t KindFilter() const;
    kelGridControl* Grid() const { return grid_; }

  private:
    kelGridControl* grid_ = nullptr;
    EntData* sketch_ = nullptr;
};

// The window's modes: -2 toggle, 99 start-up (shown when remembered), 100
// remember whether shown, -1 close (hide), 0 destroy, 1 show (made when absent).
void equations_Show(int16_t mode);
// Clears the collapse modes and expands the window; then 1 keeps it on the
// screen's work area, 0 hides it.
void equations_Close(int16_t flag);
// Mode 2 highlights the row of the first selected entity's name; any other
// mode refreshes keeping the highlight. 0, nothing while there is no window.
int16_t equations_Refresh(int16_t mode);
// The window, or null.
kelEquationDlgC* equations_Window();
// A driving dimension's value changed (its variable already up to date): the
// equations that use its name are re-evaluated, the sketches they drive
// re-solved when any was, and the window shows the new values.
void equations_DimensionChanged(EntData* dimension);

// Selects the visible dimension named like the row's variable; 1 when one was selected.
int16_t equations_SelectDimension(kelGridControl* grid, int32_t row);
// The first dimension named oldName (ignoring case) takes newName.
void equations_RenameDimension(const char* oldName, const char* newName);

// What the window needs of the program: its settings file, leaving the
// current tool, marking the document changed, regeneration under AutoRegen
// and the redraw after Update, selecting a dimension. Empty members do
// nothing (AutoRegen off).
struct EquationsServices {
    std::string (*settingsPath)() = nullptr;
    void (*leaveTool)() = nullptr;
    void (*documentChanged)() = nullptr;
    bool (*autoRegen)() = nullptr;
    void (*regenerateAndRedraw)() = nullptr;
    void (*selectEntity)(EntData* entity) = nullptr;
    void (*namesChanged)() = nullptr;
};
void equations_SetServices(const EquationsServices& services);
