// The equations window and its grid (see Equations.h).
#include "modeling/dialogs/Equations.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/txt.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/constraints/dcm_dimension_names.h"
#include "modeling/constraints/dcm_equation.h"
#include "modeling/constraints/equation_deps.h"
#include "modeling/sketch/sketch_equations.h"
#include "modeling/sketch/sketch_state.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/undo/undolist.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/win2d/win2d_text.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winevents.h"

namespace {

// Shows the drawing's equations in a window with two filters and an editable grid, and keeps that
// window's single instance. equations_Show creates, opens, closes and destroys it. The filters
// decide which records CountRows gathers from the current equation list; painting, hit tests and
// edits then work on those gathered pointers, so a change to the list must be followed by
// CountRows. Edits come back through ApplyEditText, which commits a name, an expression or a new
// variable. The rest of the program is reached through the callbacks in g_services, each tested
// for null before use.
constexpr int32_t kDialogId = 100;
constexpr const char* kSection = "EquationsDlg";
constexpr const char* kStartupKey = "DisplayAtStartup";
constexpr uint32_t kWindowFlags = 0x8000000;
constexpr int16_t kWidth = 290;
constexpr int16_t kHeight = 325;
constexpr int16_t kMinHeight = 162;
constexpr uint32_t kTitle = 5064;
constexpr uint32_t kLabel = 5065;
constexpr uint32_t kHeaders[3] = {5066, 5067, 5068};
constexpr uint32_t kAllSketches = 4988;
// The kind filter's entries, by filter value.
constexpr uint32_t kEquationKindTexts[] = {4989, 4990, 4991, 4992, 4993};
constexpr int32_t kLabelId = 103;
constexpr int32_t kHeaderIds[3] = {104, 105, 106};
constexpr uint32_t kTabStop = 0x10000000;
// The longest text a name or an expression keeps.
constexpr size_t kFieldText = 254;
// The highlighted row's colour.
const Color8 kHighlight{255, 255, 125};

// Set as a whole by equations_SetServices. Any callback may be null, and the step that needs it is
// then left out.
EquationsServices g_services;

// The holder is allocated once and never deleted, so program exit does not destroy the window;
// equations_Show(0) does.
std::unique_ptr<kelEquationDlgC>& Window() {
    static auto* window = new std::unique_ptr<kelEquationDlgC>;
    return *window;
}

// A closed window still exists as an object, so both its existence and its state are tested.
bool Shown() {
    return Window() != nullptr && Window()->IsOpen();
}

std::string SettingsPath() {
    return g_services.settingsPath != nullptr ? g_services.settingsPath() : std::string();
}

kelDropDownControl* List(kelDialog& d, int32_t id) {
    return static_cast<kelDropDownControl*>(d.FindControl(id));
}

// A rectangle whose right or bottom edge passes its left or top is empty.
bool Empty(const kelRect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

bool SameNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is defined only for unsigned char values and EOF, hence the casts for
               // characters above 127.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string NameOf(EntData* entity) {
    char name[DCM_NAME_FIELD + 1] = {0};
    entity->GetName(name, static_cast<int>(sizeof name));
    return name;
}

// The value a row shows: lengths in the document's unit, a diameter doubled.
double Shown(const DCMEquation& r) {
    double v = r.value;
    // Angles skip the unit conversion. A diameter is converted first and then doubled: a converted
    // 12.5 shows as 25.
    if (r.subkind != DCM_SUB_ANGLE)
        v = UNIT_ToDisplay(v, UNIT_GetDocumentUnit());
    if (r.subkind == DCM_SUB_DIAMETER)
        v *= 2;
    return v;
}

// A reference dimension's variable follows what the geometry measures: it
// is not edited in the grid.
bool Locked(const DCMEquation& r) {
    return r.notDriving != 0;
}

void Tell(const std::string& text, uint32_t title) {
    msgbox_Show(1, text.c_str(), IString_Text(title).c_str());
}

std::string WithName(uint32_t id, const std::string& name) {
    std::string text = IString_Text(id);
    const size_t at = text.find("%s");
    // The name replaces the first "%s" as plain text, so a percent sign inside it does no harm; a
    // text without the mark gets the name appended.
    return at == std::string::npos ? text + " " + name : text.replace(at, 2, name);
}

// A name the grid can give: an identifier the evaluator resolves, and not
// the name of another variable (ignoring case, as the lookups do).
bool NameUsable(const std::string& name, const DCMEquation* self) {
    // Each refusal shows its own message, so callers just return 0.
    if (!equations_IsIdentifier(name)) {
        Tell(WithName(EQUATIONS_TEXT_NOT_A_NAME, name), DCM_TEXT_EQUATIONS_TITLE);
        return false;
    }
    if (EquationList* list = equation_CurrentList())
        for (size_t i = 0; i < list->Size(); ++i)
            if (list->At(i) != self && SameNoCase(list->At(i)->Name(), name)) {
                Tell(WithName(DCM_TEXT_NAME_IN_USE, name), DCM_TEXT_EQUATIONS_TITLE);
                return false;
            }
    return true;
}

// The grid lists the current list again (an undone or redone Delete).
void Recount() {
    if (Window() == nullptr || Window()->Grid() == nullptr)
        return;
    // The grid keeps pointers to records, so they are gathered anew before the redraw can use
    // them.
    Window()->Grid()->CountRows();
    Window()->Grid()->Redraw(true);
}

// An equation that Delete took out of the drawing's list: undo puts it back
// at its place, redo takes it out again. The list is the current one when the
// command is played (the history and the list belong to the same document).
class DeletedEquation : public UndoRecordChange {
  public:
    // Starts with the record still in the list: the caller runs Redo to carry out the first
    // deletion, and only then is there something to undo.
    explicit DeletedEquation(DCMEquation* live) : live_(live) {}
    void Undo() override {
        EquationList* list = equation_CurrentList();
        if (list == nullptr || record_ == nullptr)
            return;
        // Ownership goes back to the list, and live_ remembers the record for the next Redo;
        // record_ is empty from here on.
        live_ = list->Insert(position_, std::move(record_));
        Recount();
    }
    void Redo() override {
        EquationList* list = equation_CurrentList();
        if (list == nullptr || live_ == nullptr)
            return;
        // Take hands over the record and notes its place in position_. If it returns nothing,
        // live_ stays set. A record still held here is destroyed together with the history entry.
        record_ = list->Take(live_, &position_);
        if (record_ != nullptr)
            live_ = nullptr;
        Recount();
    }

  private:
    DCMEquation* live_;                    // in the list, or null while taken out
    std::unique_ptr<DCMEquation> record_;  // held while taken out
    size_t position_ = 0;
};

}  // namespace

// ---------------------------------------------------------------- layout and filters

EquationsLayoutRects EquationsLayout(int16_t w, int16_t h) {
    EquationsLayoutRects r;
    // At the initial 290 by 325 this gives sketches (5, 5, 123, 320), kinds (167, 5, 285, 320) and
    // grid (5, 44, 285, 295).
    r.sketches = kelRect(5, 5, static_cast<int16_t>(w / 2 - 22), static_cast<int16_t>(h - 5));
    r.label = kelRect(static_cast<int16_t>(w / 2 - 16), 8, static_cast<int16_t>(w / 2 + 19), 21);
    r.kinds = kelRect(static_cast<int16_t>(w / 2 + 22), 5, static_cast<int16_t>(w - 5),
                      static_cast<int16_t>(h - 5));
    r.headers[0] = kelRect(5, 30, 65, 43);
    r.headers[1] = kelRect(67, 30, 127, 43);
    r.headers[2] = kelRect(129, 30, static_cast<int16_t>(w - 5), 43);
    r.grid = kelRect(5, 44, static_cast<int16_t>(w - 5), static_cast<int16_t>(h - 30));
    // The button keeps the middle third of the width between the margins.
    const int16_t left = static_cast<int16_t>(5 + w / 3);
    // At 290 the button spans 101 to 189. The maximum keeps a very narrow window from turning the
    // rectangle inside out: a width of 20 gives 11 to 11.
    const int16_t right = static_cast<int16_t>(std::max<int>(left, w - 5 - w / 3));
    r.update = kelRect(left, static_cast<int16_t>(h - 25), right, static_cast<int16_t>(h - 5));
    return r;
}

bool equations_MatchesSketch(const DCMEquation& r, int32_t sketchId) {
    // Sketch 0 stands for all sketches. An equation with owner 0 belongs to no single sketch and
    // is listed under each of them.
    return sketchId == 0 || r.owner == sketchId || (r.owner == 0 && equations_IsEquation(r));
}

bool equations_MatchesKind(const DCMEquation& r, int32_t kind) {
    // The numbers are the positions in kEquationKindTexts, which FillKindFilter attaches to its
    // entries; changing one means changing the other.
    switch (kind) {
        case 0:
            return true;
        case 1:
            return r.subkind == DCM_SUB_LENGTH;
        case 2:
            return r.subkind == DCM_SUB_DIAMETER || r.subkind == DCM_SUB_RADIUS;
        case 3:
            return r.subkind == DCM_SUB_ANGLE;
        case 4:
            return equations_IsEquation(r);
        default:
            // KindFilter returns -1 when nothing is selected, and the grid is then empty.
            return false;
    }
}

bool equations_RowMatches(const DCMEquation& r, int32_t sketchId, int32_t kind) {
    return equations_MatchesSketch(r, sketchId) && equations_MatchesKind(r, kind);
}

// ---------------------------------------------------------------- the grid

kelGridControl::kelGridControl(kelEquationDlgC* dialog, int32_t id, const char*, const kelRect& rect)
    : kelOwnerDrawControl(dialog, id, 0, "", rect), window_(dialog) {
    // The name column starts at the client area's left edge; when that cannot be read, nameLeft_
    // keeps its earlier value.
    kelRect client;
    if (GetClientRect(&client))
        nameLeft_ = client.left;
    SetEditDelay(1);
    GetScrollState() |= KEL_OD_VBAR_WHEN_NEEDED | KEL_OD_HBAR_WHEN_NEEDED;
}

int16_t kelGridControl::CountRows() {
    // One pass over the list: painting, hit tests and edits then index the
    // rows directly instead of walking the list for each row.
    rows_.clear();
    if (EquationList* list = equation_CurrentList()) {
        // Both filters are read once before the loop, so sketch_ and the kind selection must
        // already be up to date.
        const int32_t sketch = window_->SelectedSketchId();
        const int32_t kind = window_->KindFilter();
        // Row numbers are int16_t. With at most 32,766 rows, the new line's number and the row
        // count plus one still fit.
        for (size_t i = 0; i < list->Size() && rows_.size() < 32766; ++i)
            if (equations_RowMatches(*list->At(i), sketch, kind))
                rows_.push_back(list->At(i));
    }
    // A highlight beyond the shortened list is cleared; one still in range keeps its number,
    // though it may now mean another record.
    if (highlight_ >= RowCount())
        highlight_ = -1;
    UpdateScrollBars(true);
    return RowCount();
}

DCMEquation* kelGridControl::RowRecord(int32_t row) const {
    // Null stands for the new line below the last row as well as for any number out of range;
    // callers tell them apart by comparing with RowCount().
    return row >= 0 && row < static_cast<int32_t>(rows_.size()) ? rows_[static_cast<size_t>(row)] : nullptr;
}

void kelGridControl::SetHighlightRow(int16_t row) {
    // There is no lower limit, because -1 is how callers clear the highlight. An unchanged row
    // causes no redraw.
    if (row != highlight_ && row < RowCount()) {
        highlight_ = row;
        Redraw(true);
    }
}

int16_t kelGridControl::FindRowByName(const char* name, bool highlight) {
    if (name == nullptr)
        return -1;
    // Only the rows that pass the filters are searched, so a variable that is filtered out gives
    // -1.
    for (int16_t i = 0; i < RowCount(); ++i)
        if (SameNoCase(rows_[static_cast<size_t>(i)]->Name(), name)) {
            if (highlight)
                SetHighlightRow(i);
            return i;
        }
    return -1;
}

void kelGridControl::SetCurrentCell(int16_t row, int16_t column) {
    if (row != row_) {
        row_ = row;
        Redraw(true);
    }
    // Row and column are stored before the tests below, so they name the clicked cell even when no
    // edit starts.
    column_ = column;
    // Column 1 holds the computed value and is not edited. A row equal to RowCount() passes, since
    // that is the new line.
    if (column == 1 || row > RowCount() || row < 0)
        return;
    const DCMEquation* record = RowRecord(row);
    // The lock covers the name as well as the expression.
    if (record != nullptr && Locked(*record))
        return;
    if (record == nullptr && column != 0)
        return;  // the new line takes only a name
    BeginInPlaceEdit(true);
}

int16_t kelGridControl::ColumnAt(int16_t x) const {
    kelRect client;
    if (!GetClientRect(&client))
        return -1;
    // The comparisons are strict on both sides, so a click exactly on a column boundary belongs to
    // no column.
    if (x > nameLeft_ && x < ValueLeft())
        return 0;
    if (x > ValueLeft() && x < ExpressionLeft())
        return 1;
    if (x > ExpressionLeft() && x < client.right)
        return 2;
    return -1;
}

void kelGridControl::Changed() {
    if (g_services.documentChanged != nullptr)
        g_services.documentChanged();
}

int16_t kelGridControl::CommitName(DCMEquation* record, const std::string& text) {
    // Unchanged text counts as accepted and does not report a change to the document.
    if (text == record->Name())
        return 1;
    if (!NameUsable(text, record))
        return 0;
    // The old name is copied first, because the dimension and the dependencies are still looked up
    // by it once the record is renamed.
    const std::string old = record->Name();
    equations_RenameDimension(old.c_str(), text.c_str());
    record->SetName(text);
    if (EquationList* list = equation_CurrentList())
        list->Reindex();
    if (EquationDeps* deps = equations_CurrentDeps())
        deps->Rename(old, record->Name());
    Changed();
    if (g_services.namesChanged != nullptr)
        g_services.namesChanged();
    return 1;
}

int16_t kelGridControl::CommitNewLine(const std::string& text) {
    EquationList* list = equation_CurrentList();
    // There is no record to exempt yet, so null is passed and any equal name is refused.
    if (list == nullptr || !NameUsable(text, nullptr))
        return 0;
    auto record = std::make_unique<DCMEquation>(DCM_SUB_WINDOW);
    record->SetName(text);
    // A new variable starts as the constant 0, with expression, kind and value matching. Its owner
    // is the selected sketch, or 0 when all sketches are shown.
    record->SetExpression("0");
    record->kind = DCM_EQ_CONSTANT;
    record->value = 0;
    record->owner = window_->SelectedSketchId();
    list->Append(std::move(record));
    // The list now owns the record, and the gathered rows do not hold it until they are counted
    // again.
    CountRows();
    Changed();
    return 1;
}

int16_t kelGridControl::CommitExpression(DCMEquation* record, const std::string& text) {
    EquationList* list = equation_CurrentList();
    EquationDeps* deps = equations_CurrentDeps();
    if (list == nullptr || deps == nullptr)
        return 0;
    std::string message;
    // Only Taken reports a change. The cycle message comes from the commit itself, while for
    // unreadable text the typed text is put into the message.
    switch (equations_CommitExpression(*deps, *list, record, text, &message)) {
        case EquationCommit::Taken:
            Changed();
            return 1;
        case EquationCommit::Cycle:
            Tell(message, EQDEPS_TEXT_CYCLE_TITLE);
            return 0;
        case EquationCommit::Unreadable:
            Tell(WithName(EQUATIONS_TEXT_UNREADABLE, text), DCM_TEXT_EQUATIONS_TITLE);
            return 0;
    }
    return 0;
}

int16_t kelGridControl::ApplyEditText(const char* text) {
    if (Window() == nullptr || equation_CurrentList() == nullptr)
        return 0;
    std::string typed = text != nullptr ? text : "";
    // Cuts the text to 254 characters and never pads it; with a terminator that makes the 255 that
    // GetEditTextSize allows.
    typed.resize(std::min(typed.size(), kFieldText));
    // The target is the cell that SetCurrentCell stored last, so an edit has to be ended before
    // row_ and column_ move on.
    DCMEquation* record = RowRecord(row_);
    int16_t result = 0;
    if (record != nullptr && column_ == 0)
        result = CommitName(record, typed);
    else if (record != nullptr && column_ == 2)
        result = CommitExpression(record, typed);
    else if (record == nullptr && row_ == RowCount() && column_ == 0)
        result = CommitNewLine(typed);
    else if (record == nullptr) {
        // A row without a record takes nothing but a name on the new line; the rest is refused
        // with a beep.
        win_Beep();
        return 0;
    }
    Redraw(true);
    return result;
}

void kelGridControl::DeleteHighlighted() {
    EquationList* list = equation_CurrentList();
    DCMEquation* record = RowRecord(highlight_);
    if (list == nullptr || record == nullptr)
        return;
    // The deletion is one command of the drawing's history, so one Undo gives
    // the row back; without a history the record is destroyed at once.
    const int16_t highlighted = highlight_;
    auto change = std::make_unique<DeletedEquation>(record);
    // The plain pointer is needed because the history takes ownership of the change, while the
    // deletion still has to be carried out through it.
    DeletedEquation* deletion = change.get();
    UndoList* history = undo_GetCurrent();
    // A command that is already open is joined and left open; only a command started here is
    // closed here.
    const bool ownCommand = history != nullptr && !history->IsOpen() &&
                            history->InitList(IString_Text(EQUATIONS_TEXT_DELETE).c_str(), 1) != 0;
    // The change is saved first and its Redo then takes the record out, so the first deletion runs
    // the same code as a later redo.
    if (history != nullptr && history->IsOpen() && history->SaveRecordChange(std::move(change)) != 0)
        deletion->Redo();
    else
        list->Take(record);
    if (ownCommand)
        history->CloseList();
    CountRows();
    if (RowCount() == 0)
        highlight_ = -1;
    else
        highlight_ = std::min<int16_t>(highlighted, static_cast<int16_t>(RowCount() - 1));
    Changed();
    UpdateScrollBars(true);
    Redraw(true);
}

void kelGridControl::OnPaint(kelDialog*, kelEvent* event) {
    event->result = 1;
    kelRect client;
    if (!GetClientRect(&client))
        return;
    const auto* paint = static_cast<kelEventOwnerDraw*>(event);
    Color8 previous;
    // The previous background colour is kept and restored at the end, so the setting does not leak
    // into later drawing.
    win2d_SetBackColor(&previous, GetBackColor());
    if (paint->erase != 0)
        win2d_FillRect(1, client.left, client.top, client.right, client.bottom, 0);
    win2d_SetFont(0, 10, 0x80);
    const Color8 text = win2d_GetSystemColor(3, nullptr);
    const auto h = static_cast<int16_t>(GetHScrollPos());
    // Horizontal positions are shifted by the scroll position; vertical scrolling is already
    // contained in y.
    const auto shift = [h](int x) { return static_cast<int16_t>(x - h); };
    // Draws a groove as two lines, one directly below the other, in two system colours.
    const auto grooveH = [&](int16_t y) {
        win2d_SetColor(win2d_GetSystemColor(0, nullptr));
        win2d_MoveTo(client.left, y);
        win2d_LineTo(client.right, y);
        win2d_SetColor(win2d_GetSystemColor(7, nullptr));
        win2d_MoveTo(client.left, static_cast<int16_t>(y + 1));
        win2d_LineTo(client.right, static_cast<int16_t>(y + 1));
    };
    // Only the rows inside the window are drawn: the first one is found from
    // the scroll position, not by walking every row above it.
    const int32_t top = client.top - GetVScrollPos();
    // Starts one row early as a margin. With client.top 0 and a scroll of exactly five rows, first
    // is 4, and y starts one row height above the window.
    const int32_t first = std::max<int32_t>(0, -top / EQUATIONS_ROW_HEIGHT - 1);
    int32_t y = top + first * EQUATIONS_ROW_HEIGHT;
    for (int32_t i = first; i < RowCount() && y <= client.bottom; ++i) {
        // From here y is the bottom edge of row i, and the text and fill positions below are
        // measured upwards from it.
        y += EQUATIONS_ROW_HEIGHT;
        if (y < 0)
            continue;
        const DCMEquation& r = *rows_[static_cast<size_t>(i)];
        const auto y16 = static_cast<int16_t>(y);
        win2d_SetColor(i == highlight_ ? kHighlight : GetBackColor());
        win2d_FillRect(2, shift(nameLeft_), static_cast<int16_t>(y - 19), client.right, y16, 0);
        win2d_SetColor(text);
        win2d_DrawText(shift(nameLeft_ + 6), static_cast<int16_t>(y - 5), r.Name().c_str());
        win2d_DrawReal(shift(ValueLeft() + 6), static_cast<int16_t>(y - 5), Shown(r), 7, 2);
        // Only the expression changes colour when the record's kind is 0; name and value keep the
        // normal text colour.
        if (r.kind != 0)
            win2d_SetColor(text);
        else
            win2d_SetPaletteColor(2);
        win2d_DrawText(shift(ExpressionLeft() + 6), static_cast<int16_t>(y - 5), r.Expression().c_str());
        grooveH(y16);
    }
    // Adds the groove that closes the empty new line below the last row.
    if (y <= client.bottom + EQUATIONS_ROW_HEIGHT) {
        y += EQUATIONS_ROW_HEIGHT;
        grooveH(static_cast<int16_t>(y));
    }
    // The column lines end at the last groove or at the window's bottom, whichever comes first.
    const auto bottom = static_cast<int16_t>(std::min<int32_t>(y, client.bottom));
    for (int x : {ValueLeft() - 1, ExpressionLeft() - 1, client.right - 1}) {
        win2d_SetColor(win2d_GetSystemColor(0, nullptr));
        win2d_MoveTo(shift(x), bottom);
        win2d_LineTo(shift(x), client.top);
        win2d_SetColor(win2d_GetSystemColor(7, nullptr));
        win2d_MoveTo(shift(x + 1), bottom);
        win2d_LineTo(shift(x + 1), client.top);
    }
    win2d_SetBackColor(nullptr, previous);
}

void kelGridControl::OnMouseMove(kelDialog*, kelEvent* event) {
    kelPoint p{event->x, event->y};
    if ((event->flags & KEL_FLAG_SETCURSOR) != 0 && PointFromScreen(&p))
        win_ApplyCursor(0);
    event->result = 1;
}

void kelGridControl::OnMouseButton(kelDialog*, kelEvent* event) {
    const uint32_t buttons = event->flags;
    if ((buttons & (KEL_FLAG_PRIMARY_DOWN | KEL_FLAG_SECONDARY_DOWN)) != 0)
        EndInPlaceEdit(true);
    kelPoint p{event->x, event->y};
    kelRect client;
    if ((buttons & KEL_FLAG_PRIMARY_DOWN) == 0 || !PointFromScreen(&p) || !GetClientRect(&client))
        return;
    // The scroll position is added back to get the row in the whole list. The result may lie below
    // the last row; SetCurrentCell and RowRecord deal with that.
    const auto row = static_cast<int16_t>((p.y + GetVScrollPos() - client.top) / EQUATIONS_ROW_HEIGHT);
    const auto x = static_cast<int16_t>(p.x + GetHScrollPos());
    const int16_t column = ColumnAt(x);
    if (column < 0)
        return;
    // A click on the value selects the matching dimension and highlights the row, which is the one
    // Delete acts on. A click in another column clears the highlight, so Delete then finds no row.
    if (column == 1) {
        SetCurrentCell(row, 1);
        equations_SelectDimension(this, row);
        SetHighlightRow(row);
        event->result = 1;
        return;
    }
    SetCurrentCell(row, column);
    SetHighlightRow(-1);
    event->result = 1;
}

void kelGridControl::OnKey(kelDialog*, kelEvent* event) {
    // Events flagged as characters are left alone, so typed text cannot delete a row.
    if (event->key == KEL_KEY_DELETE && (event->flags & KEL_FLAG_CHARACTER) == 0)
        DeleteHighlighted();
}

bool kelGridControl::GetEditRect(kelRect* rect) {
    kelRect client;
    // Only names and expressions have an edit field. The row may equal RowCount(), which places
    // the field on the new line.
    if ((column_ != 0 && column_ != 2) || row_ < 0 || row_ > RowCount() || !GetClientRect(&client))
        return false;
    const int16_t left = static_cast<int16_t>((column_ == 0 ? nameLeft_ : ExpressionLeft()) + 3);
    const int16_t right = column_ == 0 ? ValueLeft() : client.right;
    const auto top = static_cast<int16_t>(client.top + row_ * EQUATIONS_ROW_HEIGHT);
    kelRect r(left, top, right, static_cast<int16_t>(top + EQUATIONS_ROW_HEIGHT));
    r.Inset(1, 2, true);
    // The rectangle is built in list coordinates and moved by the scroll position last; *rect is
    // written only on success.
    r.Offset(static_cast<int16_t>(-GetHScrollPos()), static_cast<int16_t>(-GetVScrollPos()));
    *rect = r;
    return true;
}

int32_t kelGridControl::GetEditTextSize() {
    return column_ == 0 || column_ == 2 ? 255 : column_ == 1 ? 8 : 0;
}

const char* kelGridControl::GetEditText(char* buffer, int32_t size) {
    if (buffer == nullptr || size <= 0)
        return nullptr;
    buffer[0] = '\0';
    const DCMEquation* record = RowRecord(row_);
    // The text stays empty for the new line, so naming a variable starts with an empty field.
    std::string text;
    if (record != nullptr && column_ == 0)
        text = record->Name();
    else if (record != nullptr && column_ == 1)
        text = dcm_FormatValue(record->value);
    else if (record != nullptr && column_ == 2)
        text = record->Expression();
    STR_CopyN(buffer, text.c_str(), static_cast<size_t>(size));
    return buffer;
}

void kelGridControl::OnEndEdit() {
    SetFocus(1);
}

bool kelGridControl::GetContentSize(kelContentSize* size) {
    size->width = 280;
    // The extra row leaves space to scroll to the new line. The width of 280 equals the grid's
    // width in the initial layout, 285 - 5.
    size->height = (RowCount() + 1) * EQUATIONS_ROW_HEIGHT;
    size->vLineStep = EQUATIONS_ROW_HEIGHT;
    size->hLineStep = 28;
    return true;
}

// ---------------------------------------------------------------- the window

kelEquationDlgC::kelEquationDlgC(int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, IString_Text(kTitle).c_str(), kelRect(0, 0, kWidth, kHeight), flags | DLG_SIZABLE,
                helpValue, kSection) {
    SetMenuCommand(EQUATIONS_MENU, EQUATIONS_MENU_ITEM);
    SetMinSize(kWidth, kMinHeight);
    // Without a native window no controls are built; equations_Show discards such an object.
    if (GetHwnd() == nullptr)
        return;
    const EquationsLayoutRects r = EquationsLayout(kWidth, kHeight);
    AddControl(new kelDropDownControl(this, EQUATIONS_SKETCHES, kTabStop, r.sketches));
    AddControl(new kelTextControl(this, kLabelId, 4, IString_Text(kLabel).c_str(), r.label));
    AddControl(new kelDropDownControl(this, EQUATIONS_KINDS, kTabStop | 4, r.kinds));
    for (int i = 0; i < 3; ++i)
        AddControl(
            new kelTextControl(this, kHeaderIds[i], 0, IString_Text(kHeaders[i]).c_str(), r.headers[i]));
    grid_ = new kelGridControl(this, EQUATIONS_GRID, nullptr, r.grid);
    AddControl(grid_);
    grid_->SetBackColor(win2d_GetSystemColor(8, nullptr));
    AddControl(new kelPushBtnControl(this, EQUATIONS_UPDATE, 0, IString_Text(EQUATIONS_TEXT_UPDATE).c_str(),
                                     r.update));
    LoadPosition(DLG_PLACE_ON_FRAME);
    FillKindFilter();
}

kelEquationDlgC::~kelEquationDlgC() {
    // The position is saved only if there was a native window to have one.
    if (GetHwnd() != nullptr)
        SavePosition();
}

int32_t kelEquationDlgC::SelectedSketchId() const {
    // 0 is also the filter value for all sketches, so no selection shows them all.
    return sketch_ != nullptr ? sketch_->GetId() : 0;
}

int32_t kelEquationDlgC::KindFilter() const {
    auto* kinds =
        static_cast<kelDropDownControl*>(const_cast<kelEquationDlgC*>(this)->FindControl(EQUATIONS_KINDS));
    int32_t index = -1;
    intptr_t data = -1;
    if (kinds == nullptr || !kinds->GetCurSel(&index, nullptr, 0) || index < 0 ||
        !kinds->GetItemData(index, &data))
        return -1;
    // The entry's attached number is returned, not its position in the list.
    return static_cast<int32_t>(data);
}

void kelEquationDlgC::FillSketchList() {
    kelDropDownControl* list = List(*this, EQUATIONS_SKETCHES);
    if (list == nullptr)
        return;
    list->ResetContent();
    // The entry for all sketches comes first, so a sketch's list position is its place among the
    // collected sketches plus one.
    list->AddString(IString_Text(kAllSketches).c_str());
    std::vector<EntData*> sketches;
    dcm_CollectSketches(&sketches);
    for (EntData* s : sketches)
        list->AddString(NameOf(s).c_str());
}

void kelEquationDlgC::FillKindFilter() {
    kelDropDownControl* list = List(*this, EQUATIONS_KINDS);
    if (list == nullptr)
        return;
    list->ResetContent();
    intptr_t value = 0;
    for (uint32_t id : kEquationKindTexts)
        list->AddItem(IString_Text(id).c_str(), value++);
    // Selects the first kind, which lets every record pass.
    list->SelectByData(0, nullptr);
}

void kelEquationDlgC::ApplySelection(bool clear) {
    sketch_ = nullptr;
    if (clear && grid_ != nullptr)
        grid_->SetHighlightRow(-1);
    int32_t index = -1;
    kelDropDownControl* list = List(*this, EQUATIONS_SKETCHES);
    if (list != nullptr && list->GetCurSel(&index, nullptr, 0) && index > 0) {
        std::vector<EntData*> sketches;
        dcm_CollectSketches(&sketches);
        // The sketches are collected again and matched by position, so the list must have been
        // filled from the same set in the same order. The bounds test covers a set that has become
        // shorter.
        if (static_cast<size_t>(index - 1) < sketches.size())
            sketch_ = sketches[static_cast<size_t>(index - 1)];
    }
    if (grid_ != nullptr) {
        // Must follow the setting of sketch_, because the count reads it back through
        // SelectedSketchId.
        grid_->CountRows();
        grid_->Redraw(true);
    }
}

void kelEquationDlgC::Refresh(int16_t mode) {
    EntData* active = sketch_GetActive();
    std::vector<EntData*> sketches;
    dcm_CollectSketches(&sketches);
    int32_t index = 0;
    if (active != nullptr)
        if (auto it = std::find(sketches.begin(), sketches.end(), active); it != sketches.end())
            index = static_cast<int32_t>(it - sketches.begin()) + 1;
    FillSketchList();
    if (kelDropDownControl* list = List(*this, EQUATIONS_SKETCHES))
        list->SetCurSel(index);
    // Mode 1 keeps the highlighted row; the other modes clear it. The selection is set before this
    // call because ApplySelection reads it from the list.
    ApplySelection(mode != 1);
}

void kelEquationDlgC::Layout(int16_t width, int16_t height) {
    const EquationsLayoutRects r = EquationsLayout(width, height);
    // A header left without width is hidden. The third one starts at 129 and ends at width - 5, so
    // this happens at widths up to 134.
    for (int i = 0; i < 3; ++i)
        ShowItem(kHeaderIds[i], !Empty(r.headers[i]));
    SetItemRect(EQUATIONS_SKETCHES, r.sketches);
    SetItemRect(kLabelId, r.label);
    SetItemRect(EQUATIONS_KINDS, r.kinds);
    for (int i = 0; i < 3; ++i)
        SetItemRect(kHeaderIds[i], r.headers[i]);
    SetItemRect(EQUATIONS_GRID, r.grid);
    SetItemRect(EQUATIONS_UPDATE, r.update);
}

void kelEquationDlgC::OnUpdate() {
    if (grid_ != nullptr)
        grid_->EndInPlaceEdit(true);
    if (sketch_ != nullptr)
        equations_ResolveSketch(sketch_, false);
    else
        equations_UpdateDriven(nullptr);
    // Regeneration needs both callbacks and a true answer from autoRegen, and comes after solving
    // so that it works with the new values.
    if (g_services.autoRegen != nullptr && g_services.autoRegen() &&
        g_services.regenerateAndRedraw != nullptr)
        g_services.regenerateAndRedraw();
    if (grid_ != nullptr) {
        grid_->CountRows();
        grid_->Redraw(true);
    }
}

void kelEquationDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == EQUATIONS_UPDATE && event->group == KEL_GROUP_PUSHBTN &&
        event->code == KEL_BTN_PRESSED) {
        OnUpdate();
        event->result = 1;
        return;
    }
    if ((controlId == EQUATIONS_SKETCHES || controlId == EQUATIONS_KINDS) && event->group == KEL_GROUP_LIST &&
        event->code == KEL_LIST_SELCHANGE) {
        ApplySelection(true);
        event->result = 1;
        return;
    }
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG) {
        switch (event->code) {
            case KEL_DLG_INIT:
                Refresh(0);
                event->result = 1;
                return;
            case KEL_DLG_CLOSED:
                // Closing keeps the object, so a later equations_Show(1) opens the same window
                // again.
                event->result = 1;
                return;
            case KEL_DLG_SIZED: {
                const auto* sized = static_cast<kelEventDlg*>(event);
                Layout(sized->width, sized->height);
                event->result = 1;
                return;
            }
            default:
                break;
        }
    }
    if (controlId == GetId() && event->group == KEL_GROUP_RAW && event->code == 3 &&
        event->key == KEL_KEY_TAB && grid_ != nullptr) {
        // Tab ends the edit with a beep and then still goes on to the base class below.
        grid_->EndInPlaceEdit(true);
        win_Beep();
    }
    kelDialog::HandleEvent(controlId, event);
}

// ---------------------------------------------------------------- the entry points

void equations_SetServices(const EquationsServices& services) {
    g_services = services;
}

kelEquationDlgC* equations_Window() {
    return Window().get();
}

void equations_Show(int16_t mode) {
    std::unique_ptr<kelEquationDlgC>& window = Window();
    switch (mode) {
        case -2:
            // Mode -2 switches between open and closed by calling itself with -1 or 1.
            equations_Show(Shown() ? -1 : 1);
            break;
        case 99: {
            IniFile settings(SettingsPath(), true);
            // Mode 99 opens the window only if the settings say so, and leaves the current tool
            // before that.
            if (settings.GetBool(kSection, kStartupKey, false)) {
                if (g_services.leaveTool != nullptr)
                    g_services.leaveTool();
                equations_Show(1);
            }
            break;
        }
        case 100: {
            IniFile settings(SettingsPath(), true);
            // Mode 100 stores whether the window is open now. It has to run before mode 0, after
            // which the answer is always false.
            settings.WriteBool(kSection, kStartupKey, Shown());
            break;
        }
        case -1:
            if (window != nullptr)
                window->Close();
            break;
        case 0:
            window.reset();
            break;
        case 1:
            if (window == nullptr) {
                window = std::make_unique<kelEquationDlgC>(0, kWindowFlags);
                // A window that could not be created is dropped, so the next call tries again
                // instead of using an object without controls.
                if (window->GetHwnd() == nullptr) {
                    window.reset();
                    return;
                }
            }
            if (!window->IsOpen())
                window->DoModal();
            break;
        default:
            break;
    }
}

void equations_Close(int16_t flag) {
    kelEquationDlgC* window = equations_Window();
    if (window == nullptr)
        return;
    // The window is freed from its collapsed state first, for any flag; 1 then places it at the
    // frame, 0 closes it, and other values leave it expanded.
    window->SetCollapseEdges(DLG_EDGE_NONE, DLG_EDGE_NONE);
    window->Expand();
    if (flag == 1)
        window->PlaceRelative(DLG_PLACE_ON_FRAME);
    else if (flag == 0)
        window->Close();
}

int16_t equations_Refresh(int16_t mode) {
    kelEquationDlgC* window = equations_Window();
    if (window == nullptr || window->Grid() == nullptr)
        return 0;
    if (mode != 2) {
        // Any mode but 2 fills the sketch list and the rows again while keeping the highlight;
        // mode 2 only moves the highlight to follow the selection.
        window->Refresh(1);
        return 0;
    }
    kelGridControl* grid = window->Grid();
    if (ModelList != nullptr)
        for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next()) {
            EntData* entity = e->GetEntity();
            if (entity == nullptr || !entity->Flags().IsSelected())
                continue;
            // The first selected entity whose name has a row wins. If none has one, the highlight
            // is cleared after the loop.
            if (grid->FindRowByName(NameOf(entity).c_str(), true) >= 0)
                return 0;
        }
    grid->SetHighlightRow(-1);
    return 0;
}

void equations_DimensionChanged(EntData* dimension) {
    EquationDeps* deps = equations_CurrentDeps();
    EquationList* list = equation_CurrentList();
    // Driven geometry is updated only when the change reached at least one other equation; the
    // window is refreshed in any case.
    if (dimension != nullptr && deps != nullptr && list != nullptr &&
        equations_PropagateChange(*deps, *list, NameOf(dimension)) > 0)
        equations_UpdateDriven(dimension);
    equations_Refresh(1);
}

int16_t equations_SelectDimension(kelGridControl* grid, int32_t row) {
    const DCMEquation* record = grid != nullptr ? grid->RowRecord(row) : nullptr;
    if (record == nullptr || ModelList == nullptr)
        return 0;
    for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        // Hidden dimensions are passed over, and the first visible one with the row's name is
        // taken. A variable without a dimension gives 0.
        if (entity == nullptr || entity->Type() != ENT_DIMENSION || !entity->IsVisible() ||
            !SameNoCase(NameOf(entity), record->Name()))
            continue;
        if (g_services.selectEntity != nullptr)
            g_services.selectEntity(entity);
        return 1;
    }
    return 0;
}

void equations_RenameDimension(const char* oldName, const char* newName) {
    if (ModelList == nullptr || oldName == nullptr || newName == nullptr)
        return;
    for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity != nullptr && entity->Type() == ENT_DIMENSION && SameNoCase(NameOf(entity), oldName)) {
            // Only the first match is renamed, whether visible or not. CommitName has already made
            // sure that no other variable in the list uses the new name.
            entity->SetName(newName);
            return;
        }
    }
}
