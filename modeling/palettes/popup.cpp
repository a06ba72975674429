// The palette object: fields, items, flyout hierarchy and grid geometry (see popup.h).
#include "modeling/palettes/popup.h"

#include "modeling/base/msglog.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/windows/wintablewin.h"

namespace {

// The item accessors log under the unit of the older item code.
constexpr const char* kItemUnit = "old_popup";

// a / b truncated toward zero; 0 when b is 0 (a palette whose grid was never
// set has no rows or columns to divide by).
int Divide(int a, int b) {
    return b == 0 ? 0 : a / b;
}

// Shares Divide's rule for a zero divisor, so an item of a palette without a grid falls into cell
// 0 and does not fault.
int Remainder(int a, int b) {
    return b == 0 ? 0 : a % b;
}

}  // namespace

// Only logs. A failed check does not stop the caller, which goes on with the bad value unless it
// returns by itself.
void popup_Report(const char* condition, int line) {
    LOGGER_Error(condition, POPUP_LOG_UNIT, line);
}

// Stores the arguments and nothing more: it does not enter the palette in the table or open a
// window. SetButtonSize or SetGrid has to follow before the sizes mean anything.
PopUpClass::PopUpClass(int16_t orientation, int kind, int skinSizeClass, uint8_t toolPalette, int16_t x,
                       int16_t y)
    : skinSizeClass_(skinSizeClass),
      kind_(kind),
      orientation_(orientation),
      toolPalette_(toolPalette),
      x_(x),
      y_(y) {}

PopUpClass::~PopUpClass() {
    // Taken out of the table before the window closes, so a lookup during Close no longer finds an
    // object that is being destroyed.
    popup_Unregister(this);
    if (windowId_ != 0)
        Close();
}

void PopUpClass::SetName(const std::string& name) {
    title_ = name;
    // The key keeps the first non-empty name. Naming a palette "A" and later "B" leaves the title
    // "B" and the key "A".
    if (key_.empty())
        key_ = name;
    // The window's caption shows the title.
    if (windowId_ != 0)
        win_SetWindowTitle(windowId_, title_.c_str());
}

void PopUpClass::SetButtonSize(int flag, int16_t width, int16_t height) {
    if (!(width > 0))
        popup_Report("i_bw > 0", __LINE__);
    if (!(height > 0))
        popup_Report("i_bh > 0", __LINE__);
    // Setting the layout drops the items, so it has to come before they are added.
    ClearItems();
    // The -1 marks the dimension that follows the item count. Flag 1 gives a single row that grows
    // in columns, any other flag a single column that grows in rows.
    if (flag == 1) {
        columns_ = -1;
        rows_ = 1;
    } else {
        columns_ = 1;
        rows_ = -1;
    }
    buttonWidth_ = width;
    buttonHeight_ = height;
}

void PopUpClass::SetGrid(int16_t columns, int16_t rows, int16_t width, int16_t height) {
    if (!(columns > 0))
        popup_Report("i_nc > 0", __LINE__);
    if (!(rows > 0))
        popup_Report("i_nr > 0", __LINE__);
    if (!(width > 0))
        popup_Report("i_bw > 0", __LINE__);
    if (!(height > 0))
        popup_Report("i_bh > 0", __LINE__);
    // Items are dropped here as well. Both dimensions are then fixed: adding items no longer
    // changes the palette's size, and their number is not checked against the cells.
    ClearItems();
    columns_ = columns;
    rows_ = rows;
    buttonWidth_ = width;
    buttonHeight_ = height;
}

// An item given to the wrong kind of palette is reported but still added. Null strings become
// empty ones, since std::string must not be built from a null pointer.
void PopUpClass::AddCustomItem(const PopupCustomItem& item) {
    if (kind_ == POPUP_STRS)
        popup_Report("kind != POPUP_STRS", __LINE__);
    PopupItem added;
    added.picture = static_cast<int16_t>(item.picture);
    added.displayName = item.displayName ? item.displayName : "";
    added.tooltip = item.tooltip ? item.tooltip : "";
    added.commandKey = item.commandKey ? item.commandKey : "";
    items_.push_back(std::move(added));
}

void PopUpClass::AddStringItem(const PopupStringItem& item) {
    if (kind_ != POPUP_STRS)
        popup_Report("kind == POPUP_STRS", __LINE__);
    PopupItem added;
    added.label = item.label ? item.label : "";
    added.value = item.value;
    added.displayName = item.displayName ? item.displayName : "";
    added.tooltip = item.tooltip ? item.tooltip : "";
    added.commandKey = item.commandKey ? item.commandKey : "";
    // The caller's record supplies no picture for this kind; each string item starts with this one
    // and SetPicture can change it.
    added.picture = POPUP_LINE_PLAIN;
    items_.push_back(std::move(added));
}

void PopUpClass::AddBlankItem() {
    if (kind_ != POPUP_CUSTOM)
        popup_Report("kind == POPUP_CUSTOM", __LINE__);
    // Takes up a cell with a default item, which moves the items added after it one cell on.
    items_.push_back(PopupItem{});
}

void PopUpClass::ClearItems() {
    items_.clear();
    // The old selection would otherwise point at an item that is gone.
    selection_ = -1;
}

void PopUpClass::SetFlyout(int16_t item, int16_t flyoutId) {
    if (!(item < GetNumItems())) {
        popup_Report("i_item<GetNumItems()", __LINE__);
        return;
    }
    // A negative item is skipped without a report, unlike one past the end.
    if (item >= 0)
        items_[static_cast<std::size_t>(item)].flyoutId = flyoutId;
}

void PopUpClass::SetMenuId(int16_t id) {
    if (id == -1)
        popup_Report("-1!=i_MenuId", __LINE__);
    // Meant for a palette without a parent; one under a parent gets its id from SetParent. Both
    // checks only report, and the id is stored regardless.
    if (parentId_ != -1)
        popup_Report("-1==ParentId", __LINE__);
    menuId_ = id;
}

// Links both ways: this palette records its parent's id, and the parent's item records this
// palette's id. The parent must already be in the table and hold the item. With no parent found
// nothing changes; with an item out of range the ids are set here but the parent gets no link. An
// item that already has a child is reported and then given the new one.
void PopUpClass::SetParent(int16_t parentId, int16_t parentItem, int16_t ownId) {
    if (parentId == -1)
        popup_Report("-1!=i_parent_menu_id", __LINE__);
    if (!(parentItem >= 0))
        popup_Report("i_parent_item_id>=0", __LINE__);
    if (parentId_ != -1)
        popup_Report("-1==ParentId", __LINE__);
    PopUpClass* parent = nullptr;
    popup_FindById(parentId, &parent);
    if (parent == nullptr) {
        popup_Report("0!=parent", __LINE__);
        return;
    }
    if (!(parentItem < parent->GetNumItems())) {
        popup_Report("i_parent_item_id<parent->GetNumItems()", __LINE__);
    } else if (parentItem >= 0 && parent->GetChildId(parentItem) != -1) {
        popup_Report("-1==parent->ChildId[i_parent_item_id]", __LINE__);
    }
    parentId_ = parentId;
    menuId_ = ownId;
    if (parentItem >= 0 && parentItem < parent->GetNumItems())
        parent->SetChildId(parentItem, ownId);
}

int16_t PopUpClass::GetNumCols() const {
    if (columns_ != -1)
        return columns_;
    // Rounds up so that a partly filled column counts: 7 items in 2 rows give (7 + 2 - 1) / 2 = 4
    // columns. It reads rows_ directly, because GetNumRows may itself depend on the columns.
    return static_cast<int16_t>(Divide(GetNumItems() + rows_ - 1, rows_));
}

int16_t PopUpClass::GetNumRows() const {
    if (rows_ != -1)
        return rows_;
    return static_cast<int16_t>(Divide(GetNumItems() + columns_ - 1, columns_));
}

int16_t PopUpClass::GetWidth() const {
    int width = GetNumCols() * buttonWidth_;
    // Custom palettes add their own margins, string palettes add nothing, and the other kinds add
    // 4 pixels in all: three columns of 20 give 64.
    if (kind_ == POPUP_CUSTOM)
        width += leftMargin + rightMargin;
    else if (kind_ != POPUP_STRS)
        width += 4;
    return static_cast<int16_t>(width);
}

int16_t PopUpClass::GetHeight() const {
    int height = GetNumRows() * buttonHeight_;
    if (kind_ == POPUP_CUSTOM)
        height += topMargin + bottomMargin;
    else if (kind_ != POPUP_STRS)
        height += 4;
    return static_cast<int16_t>(height);
}

void PopUpClass::GetItemPos(int16_t item, int16_t* x, int16_t* y) const {
    if (!(item < GetNumItems()))
        popup_Report("i_item<GetNumItems()", __LINE__);
    const int columns = GetNumCols();
    const int rows = GetNumRows();
    if (!(columns > 0))
        popup_Report("GetNumCols()>0", __LINE__);
    if (!(rows > 0))
        popup_Report("GetNumRows()>0", __LINE__);
    int column = 0;
    int row = 0;
    // A grid taller than wide fills column by column, any other row by row, square ones included.
    // With 2 columns and 3 rows item 3 is at column 1, row 0; with 3 columns and 2 rows it is at
    // column 0, row 1. HitTest has to use the same rule.
    if (columns < rows) {
        column = Divide(item, rows);
        row = Remainder(item, rows);
    } else {
        column = Remainder(item, columns);
        row = Divide(item, columns);
    }
    int px = column * buttonWidth_;
    int py = row * buttonHeight_;
    if (kind_ == POPUP_CUSTOM) {
        px += leftMargin;
        py += topMargin;
    }
    if (x != nullptr)
        *x = static_cast<int16_t>(px);
    if (y != nullptr)
        *y = static_cast<int16_t>(py);
}

int16_t PopUpClass::HitTest(int16_t x, int16_t y) const {
    int px = x;
    int py = y;
    if (kind_ == POPUP_CUSTOM) {
        px -= leftMargin;
        py -= topMargin;
    } else if (orientation_ == POPUP_VERTICAL) {
        py -= 1;
    } else if (orientation_ == POPUP_HORIZONTAL) {
        px -= 1;
    }
    // Past the right or bottom limit the answer is the current selection, not -1, so moving off
    // that way keeps the choice.
    if (px > GetWidth() || py > GetHeight())
        return selection_;
    const int columns = GetNumCols();
    const int rows = GetNumRows();
    const int column = Divide(px, buttonWidth_);
    const int row = Divide(py, buttonHeight_);
    // Reverses GetItemPos: with 2 columns and 3 rows, column 1 and row 0 give 0 + 1 * 3 = 3. An
    // empty cell after the last item ends up as -1 below.
    const int item = columns < rows ? row + column * rows : column + row * columns;
    // A point left of or above the grid (negative cell numbers) is no item either.
    if (item < 0 || item >= GetNumItems())
        return -1;
    return static_cast<int16_t>(item);
}

// Turns an index in the palette's own fill order into the number of the same cell counted the
// other way. With 2 columns and 3 rows, index 1 is column 0, row 1, and becomes 1 * 2 + 0 = 2. The
// result is a cell number and can pass the last item: 4 items in 3 columns and 2 rows turn index 2
// into 4.
int16_t PopUpClass::TransposeIndex(int16_t index) const {
    const int columns = GetNumCols();
    const int rows = GetNumRows();
    if (columns < rows)
        return static_cast<int16_t>(Remainder(index, rows) * columns + Divide(index, rows));
    if (columns > rows)
        return static_cast<int16_t>(Divide(index, columns) + Remainder(index, columns) * rows);
    return index;
}

int16_t PopUpClass::TransposeIndex(int16_t index, int16_t* out) const {
    if (out == nullptr) {
        popup_Report("0!=newItem", __LINE__);
        return 0;
    }
    *out = TransposeIndex(index);
    // Success means only that there was somewhere to store the result; the index itself is not
    // checked.
    return 1;
}

// The inverse of TransposeIndex, with the two formulas swapped: for 2 columns and 3 rows, 2 goes
// back to 2 / 2 + 0 * 3 = 1. Change both together.
int16_t PopUpClass::UntransposeIndex(int16_t index) const {
    const int columns = GetNumCols();
    const int rows = GetNumRows();
    if (rows < columns)
        return static_cast<int16_t>(Remainder(index, rows) * columns + Divide(index, rows));
    if (rows > columns)
        return static_cast<int16_t>(Divide(index, columns) + Remainder(index, columns) * rows);
    return index;
}

void PopUpClass::SetSelection(int16_t index) {
    if (!(index >= 0 || index == -1))
        popup_Report("(i_sel >= 0)||(i_sel == -1)", __LINE__);
    // There is no upper check, so the selection may lie beyond the items; -1 means none.
    selection_ = index;
}

bool PopUpClass::CheckItem(int16_t item, int line) const {
    if (item >= 0 && item < GetNumItems())
        return true;
    // The line comes from the caller. Setters pass their own, while getters go through Item and so
    // all log the line inside Item.
    LOGGER_Error("i_id<GetNumItems()", kItemUnit, line);
    return false;
}

PopupItem* PopUpClass::MutableItem(int16_t item, int line) {
    // The pointer lasts only until items are added or cleared, as the vector may move or destroy
    // its elements.
    return CheckItem(item, line) ? &items_[static_cast<std::size_t>(item)] : nullptr;
}

const PopupItem* PopUpClass::Item(int16_t item) const {
    return CheckItem(item, __LINE__) ? &items_[static_cast<std::size_t>(item)] : nullptr;
}

std::string PopUpClass::GetLabel(int16_t item) const {
    const PopupItem* i = Item(item);
    // A bad index is logged and gives an empty string, the same answer as an item without a label.
    // The other text getters follow this rule.
    return i ? i->label : std::string();
}

std::string PopUpClass::GetTooltip(int16_t item) const {
    const PopupItem* i = Item(item);
    return i ? i->tooltip : std::string();
}

std::string PopUpClass::GetDisplayName(int16_t item) const {
    const PopupItem* i = Item(item);
    return i ? i->displayName : std::string();
}

std::string PopUpClass::GetCommandKey(int16_t item) const {
    const PopupItem* i = Item(item);
    return i ? i->commandKey : std::string();
}

int16_t PopUpClass::GetPicture(int16_t item) const {
    const PopupItem* i = Item(item);
    return i ? i->picture : POPUP_NO_PICTURE;
}

void PopUpClass::SetPicture(int16_t item, int16_t picture) {
    if (PopupItem* i = MutableItem(item, __LINE__))
        i->picture = picture;
}

double PopUpClass::GetValue(int16_t item) const {
    const PopupItem* i = Item(item);
    // 0.0 can also be a real value, so it does not prove that the index was bad.
    return i ? i->value : 0.0;
}

void PopUpClass::SetValue(int16_t item, double value) {
    if (PopupItem* i = MutableItem(item, __LINE__))
        i->value = value;
}

int16_t PopUpClass::GetFlyout(int16_t item) const {
    const PopupItem* i = Item(item);
    return i ? i->flyoutId : -1;
}

int16_t PopUpClass::GetChildId(int16_t item) const {
    const PopupItem* i = Item(item);
    // SetParent reads -1 as a free item.
    return i ? i->childId : -1;
}

void PopUpClass::SetChildId(int16_t item, int16_t childId) {
    // Sets the parent's side of the link only; the child's own parent id is set in SetParent.
    if (PopupItem* i = MutableItem(item, __LINE__))
        i->childId = childId;
}

bool PopUpClass::IsItemEnabled(int16_t item) const {
    const PopupItem* i = Item(item);
    // An index outside the items counts as disabled, after being logged.
    return i != nullptr && i->enabled;
}

void PopUpClass::EnableItem(int16_t item, bool enabled) {
    if (PopupItem* i = MutableItem(item, __LINE__))
        i->enabled = enabled;
}

void popup_GetItemValue(int16_t id, int16_t item, double* value) {
    PopUpClass* palette = nullptr;
    if (!popup_FindById(id, &palette))
        return;
    if (!(item < palette->GetNumItems()))
        popup_Report("i_item<GetNumItems()", __LINE__);
    // For an unknown palette or an item out of range the output keeps its old content, so the
    // caller should set it beforehand.
    if (value != nullptr && item >= 0 && item < palette->GetNumItems())
        *value = palette->GetValue(item);
}
