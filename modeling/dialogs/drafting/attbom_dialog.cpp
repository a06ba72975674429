// The bill-of-materials attributes window (see attbom_dialog.h).
#include "modeling/dialogs/drafting/attbom_dialog.h"

#include <strings.h>

#include <cmath>
#include <cstdio>

#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/cad_entities/attributes/attribute.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/dialogs/drafting/bomsettings_dialog.h"
#include "modeling/display/view/view_services.h"
#include "modeling/drafting/bom/bom.h"
#include "modeling/input/input_track.h"
#include "modeling/math/matrix3d.h"
#include "modeling/ports/message_port.h"
#include "modeling/ports/status_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"

namespace {

constexpr int32_t kDialogId = 100;
constexpr uint32_t kModeless = 0x8000000;
constexpr uint32_t kTemplateLabel = 5305;
constexpr uint32_t kAssignText = 5208;
constexpr uint32_t kPlaceTableText = 5209;
constexpr uint32_t kBalloonsText = 5210;
constexpr uint32_t kExportText = 5211;
constexpr uint32_t kUpdateTableText = 5212;
constexpr uint32_t kPickPointText = 5050;
constexpr int16_t kFieldWidth = 16;
constexpr int16_t kRowTop = 30;
constexpr int16_t kRowStep = 24;
// Leaves one char of ATTR_TEXT_SIZE for the terminator; SameTitle compares at most this many
// characters.
constexpr std::size_t kTextMax = ATTR_TEXT_SIZE - 1;

// KindRow::entry, kStringEntry and AttBom_KindEntry's fallback are positions in this array, so
// inserting or reordering a name means renumbering them too.
const char* const kKindEntries[] = {"Float",  "Integer", "String", "Area",  "Perimeter",
                                    "Volume", "Weight",  "Qty",    "Index", "Name",
                                    "CG-X",   "CG-Y",    "CG-Z",   "Sum",   "Material"};
constexpr int32_t kStringEntry = 2;

// The one window. AttBom_Show creates it and AttBom_Destroy frees it; closing the dialog leaves
// the object here. The AttBom_ functions below check it for null, because they can be called
// before the first show.
std::unique_ptr<kelAttBomDlgC> g_window;

// How a row shows a field of a kind.
enum class Shows { DisplayValue, StoredNumber, WholeNumber, Text, Nothing };
// Ties a field kind to its position in kKindEntries, the way its value is shown and whether the
// user may type over it.
struct KindRow {
    int16_t kind;
    int32_t entry;
    Shows shows;
    bool editable;
};
// Looked up by kind, so the order of the lines is free. The kinds marked editable are the three
// that StoreFields reads back (FLOAT, INTEGER, STRING); a new editable kind needs a branch there
// too, or what is typed is dropped. ATTR_DENSITY and ATTR_LAYER share entry 1 with ATTR_INTEGER,
// so an entry cannot be turned back into a kind.
constexpr KindRow kKindRows[] = {
    {ATTR_PERIMETER, 4, Shows::DisplayValue, false},
    {ATTR_AREA, 3, Shows::DisplayValue, false},
    {ATTR_CGX, 10, Shows::DisplayValue, false},
    {ATTR_VOLUME, 5, Shows::DisplayValue, false},
    {ATTR_FLOAT, 0, Shows::StoredNumber, true},
    {ATTR_INTEGER, 1, Shows::WholeNumber, true},
    {ATTR_STRING, 2, Shows::Text, true},
    {ATTR_WEIGHT, 6, Shows::DisplayValue, false},
    {ATTR_DENSITY, 1, Shows::DisplayValue, false},
    {ATTR_SUM, 13, Shows::DisplayValue, false},
    {ATTR_QTY, 7, Shows::StoredNumber, false},
    {ATTR_INDEX, 8, Shows::Nothing, false},
    {ATTR_LAYER, 1, Shows::Text, false},
    {ATTR_CGY, 11, Shows::DisplayValue, false},
    {ATTR_CGZ, 12, Shows::DisplayValue, false},
    {ATTR_NAME, 9, Shows::Text, false},
    {ATTR_MATERIAL, 14, Shows::Text, false},
};

// Returns a pointer into the static table, or null for a kind it does not list; both callers
// handle the null.
const KindRow* FindKind(int16_t kind) {
    for (const KindRow& k : kKindRows)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

// Titles match without regard to case, so "Parts" and "PARTS" name the same attribute.
bool SameTitle(const std::string& a, const std::string& b) {
    return strncasecmp(a.c_str(), b.c_str(), kTextMax) == 0;
}

void Tell(uint32_t textId) {
    message_Port().MessageBox(1, IString_Text(textId), IString_Text(ATTBOM_STR_TITLE));
}

// Returns the selection in its own order, without null and deleted entities. AttBom_Refresh relies
// on that order, since it shows the first one.
std::vector<EntData*> Selected() {
    kelList picked;
    selection_Port().CollectSelected(true, &picked);
    std::vector<EntData*> out;
    for (int32_t i = 0; i < picked.GetCount(); ++i)
        if (auto* e = static_cast<EntData*>(picked.GetAt(i));
            e != nullptr && e->Flags().DeleteState() == ENT_LIVE)
            out.push_back(e);
    return out;
}

// The part an entity's attribute hangs off: a solid's root solid (made when
// missing, inside the open command), else the entity.
EntData* PartOf(EntData* entity, bool create) {
    if (entity == nullptr || entity->Type() != ENT_SOLID)
        return entity;
    bool created = false;
    return link_Services().Solid_GetRootSolid(entity, create, &created);
}

// A selected table, or a line or text of one.
bool HoldsTable(const std::vector<EntData*>& entities) {
    for (EntData* e : entities) {
        EntData* parent = nullptr;
        // A parent that was filled in counts even when the call itself returns false.
        if (link_FindParent(e->LinkHead(), LINK_ATT_BOM_TABLE, 1, &parent) || parent != nullptr)
            return true;
        if (AttributeClass* a = attr_Of(e); a != nullptr && a->IsSubType(ATTR_SUBTYPE_TABLE) != 0)
            return true;
    }
    return false;
}

// Gathers the entities that carry an attribute with the template's title. An empty result is what
// the table and export commands report as having no parts.
std::vector<EntData*> Collected(const AttributeClass& templ) {
    std::vector<EntData*> parts;
    bom_CollectEntities(templ.Title(), &parts, 0);
    return parts;
}

// Prints right-aligned in kFieldWidth columns and then strips the padding, so 12.5 with two
// display digits becomes "12.50". A number wider than the field is not cut to it; the 64-byte
// buffer is the limit.
std::string FormatNumber(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%*.*f", kFieldWidth, TXT_GetDisplayPrefs().DisplayDecimalDigits, value);
    std::string s = text;
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

}  // namespace

// The last title containing "Standard" (case matters here) wins: {"A", "Standard 1", "Standard 2"}
// gives 2. Without one, the second title is taken, so {"A", "B", "C"} gives 1; a single title
// gives 0 and an empty list -1.
int32_t AttBom_InitialTemplate(const std::vector<std::string>& titles) {
    int32_t chosen = -1;
    for (std::size_t i = 0; i < titles.size(); ++i)
        if (titles[i].find("Standard") != std::string::npos)
            chosen = static_cast<int32_t>(i);
    if (chosen >= 0)
        return chosen;
    if (titles.size() > 1)
        return 1;
    return titles.empty() ? -1 : 0;
}

// A kind missing from the table falls back to entry 1, "Integer", so the drop-down always gets a
// valid position.
int32_t AttBom_KindEntry(int16_t kind) {
    const KindRow* k = FindKind(kind);
    return k != nullptr ? k->entry : 1;
}

// ---- the window ----

kelAttBomDlgC::kelAttBomDlgC(int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, IString_Text(ATTBOM_STR_TITLE).c_str(), dlg_UnitBox(424, 284), flags, helpValue,
                "AttBomDlg") {
    // Paired with SavePosition in the destructor, which carries the window's place over to the
    // next window object.
    LoadPosition(DLG_PLACE_ON_FRAME);
    SetMenuCommand(ATTBOM_MENU, ATTBOM_MENU_ITEM);
    Add(new kelTextControl(this, -1, 0, IString_Text(kTemplateLabel).c_str(), dlg_UnitRect(8, 8, 80, 24)));
    Add(new kelDropDownControl(this, ATTBOM_TEMPLATES, 0, dlg_UnitRect(84, 4, 310, 160)));
    struct Button {
        int32_t id;
        uint32_t text;
        int16_t top;
    };
    // Larger gaps after Assign and after Write File.
    const Button buttons[] = {{ATTBOM_ASSIGN, kAssignText, 30},
                              {ATTBOM_PLACE_TABLE, kPlaceTableText, 74},
                              {ATTBOM_UPDATE_TABLE, kUpdateTableText, 102},
                              {ATTBOM_EXPORT, kExportText, 130},
                              {ATTBOM_BALLOONS, kBalloonsText, 174}};
    // The buttons are 22 units high, so the tops 30 and 74 leave a gap of 22, while 74 and 102
    // leave 6. The attribute rows are not made here but in CreateRows, once a template is known to
    // exist.
    for (const Button& b : buttons)
        Add(new kelPushBtnControl(this, b.id, 0, IString_Text(b.text).c_str(),
                                  dlg_UnitRect(330, b.top, 416, static_cast<int16_t>(b.top + 22))));
}

kelAttBomDlgC::~kelAttBomDlgC() {
    SavePosition();
}

// Counts the controls the dialog accepted; a refused one leaves the count alone.
bool kelAttBomDlgC::Add(kelControl* control) {
    if (!AddControl(control))
        return false;
    ++controlCount_;
    return true;
}

// Rebuilds templates_ from the template files. A path that does not open is skipped, so positions
// in templates_ need not match those in the path list. Pointers obtained earlier from
// SelectedTemplate dangle after this call, and the drop-down must be refilled with
// FillTemplateList.
void kelAttBomDlgC::LoadTemplates() {
    // The old working copies go with the new listing.
    templates_.clear();
    for (const std::string& path : bom_TemplatePaths())
        if (std::unique_ptr<AttributeClass> t = bom_OpenTemplate(path))
            templates_.push_back(std::move(t));
}

// Adds the titles in templates_ order, which makes a drop-down position equal to an index into
// templates_. SelectedTemplate and SelectTemplateNamed depend on that, so the list must not be
// sorted or filtered on its own.
void kelAttBomDlgC::FillTemplateList() {
    auto* list = dynamic_cast<kelDropDownControl*>(FindControl(ATTBOM_TEMPLATES));
    if (list == nullptr)
        return;
    list->ResetContent();
    std::vector<std::string> titles;
    for (const auto& t : templates_) {
        titles.push_back(t->Title());
        list->AddString(t->Title().c_str());
    }
    list->SetCurSel(AttBom_InitialTemplate(titles));
}

// Makes the row controls once, at the first opening that finds a template. The later openings
// reuse them, and rowsMade_ tells the other methods that the pointers in rows_ are set.
void kelAttBomDlgC::CreateRows() {
    if (rowsMade_)
        return;
    for (int i = 0; i < ATTBOM_ROWS; ++i) {
        // Row 0 starts at 30 and row 3 at 30 + 3 * 24 = 102, ending at 122. The label sits 3 units
        // lower than the edit field beside it.
        const auto top = static_cast<int16_t>(kRowTop + i * kRowStep);
        const auto bottom = static_cast<int16_t>(top + 20);
        Row& row = rows_[static_cast<std::size_t>(i)];
        row.label = new kelTextControl(this, -1, 0, "", dlg_UnitRect(8, top + 3, 110, bottom));
        row.value = new kelEditControl(this, -1, 0, "", dlg_UnitRect(114, top, 226, bottom));
        row.kind = new kelDropDownControl(this, ATTBOM_KIND, 0, dlg_UnitRect(230, top, 322, top + 200));
        Add(row.label);
        Add(row.value);
        Add(row.kind);
        for (const char* entry : kKindEntries)
            row.kind->AddString(entry);
        row.kind->SetCurSel(kStringEntry);
        // The kind is shown for information; it comes from the template and cannot be changed in
        // this window.
        row.kind->Disable();
        row.shown = true;
        row.editable = true;
    }
    // Set last, after all ATTBOM_ROWS rows have their controls.
    rowsMade_ = true;
}

// Returns a borrowed pointer to the working copy chosen in the drop-down, or null when nothing is
// chosen or the position lies outside templates_. The commands take null as "nothing to do".
AttributeClass* kelAttBomDlgC::SelectedTemplate() {
    auto* list = dynamic_cast<kelDropDownControl*>(FindControl(ATTBOM_TEMPLATES));
    int32_t index = -1;
    if (list == nullptr || !list->GetCurSel(&index, nullptr, 0) || index < 0 || index >= TemplateCount())
        return nullptr;
    return templates_[static_cast<std::size_t>(index)].get();
}

// When several templates have the same title, the last one is chosen. With no match the drop-down
// keeps its selection and the result is false.
bool kelAttBomDlgC::SelectTemplateNamed(const std::string& name) {
    int32_t found = -1;
    for (int32_t i = 0; i < TemplateCount(); ++i)
        if (SameTitle(templates_[static_cast<std::size_t>(i)]->Title(), name))
            found = i;
    auto* list = dynamic_cast<kelDropDownControl*>(FindControl(ATTBOM_TEMPLATES));
    return found >= 0 && list != nullptr && list->SetCurSel(found);
}

// Does not check the row number or rowsMade_; the callers must do both.
void kelAttBomDlgC::ShowRow(int row, bool shown) {
    Row& r = rows_[static_cast<std::size_t>(row)];
    r.shown = shown;
    r.label->Show(shown ? 1 : 0);
    r.value->Show(shown ? 1 : 0);
    r.kind->Show(shown ? 1 : 0);
}

// Fills the rows from a part's record, or from the chosen template when given null. Both ways
// write to the object shown: the template is emptied, and the record receives totals. Does nothing
// until the rows exist.
void kelAttBomDlgC::ShowFields(AttributeClass* attribute) {
    if (ModelList == nullptr || !rowsMade_)
        return;
    AttributeClass* shown = attribute;
    if (shown == nullptr) {
        shown = SelectedTemplate();
        if (shown == nullptr)
            return;
        // Runs to Capacity rather than FieldCount, so slots beyond the fields in use are emptied
        // too. This clears the working copy itself: values typed for a template are gone once it
        // is shown again through null.
        for (int i = 0; i < shown->Capacity(); ++i) {
            shown->Field(i).text.clear();
            shown->Field(i).value = 0.0;
        }
    } else {
        // The derived values over every part carrying the title, and the
        // shown record's quantity and sums among them. The emptied template
        // is no part's record: it shows its zeros without a gathering.
        std::vector<EntData*> parts;
        std::vector<AttributeClass*> records;
        bom_CollectEntities(shown->Title(), &parts, 0);
        // The order matters: the parts' values are computed first, then their records are
        // collected, and the totals over those records go into the shown one last.
        for (EntData* e : parts)
            bom_ComputeValues(e);
        bom_CollectRecords(parts, shown->Title(), &records);
        bom_TotalRecord(records, *shown);
    }
    // Fields beyond ATTBOM_ROWS have no row. They are neither shown here nor read by StoreFields,
    // which uses the same limit.
    const int count = std::min<int>(shown->FieldCount(), ATTBOM_ROWS);
    for (int i = 0; i < count; ++i) {
        Row& r = rows_[static_cast<std::size_t>(i)];
        const AttributeField& f = shown->Field(i);
        ShowRow(i, true);
        r.label->SetText(f.name.c_str());
        r.kind->SetCurSel(AttBom_KindEntry(f.kind));
        r.kind->Disable();
        const KindRow* k = FindKind(f.kind);
        if (k == nullptr)
            continue;
        switch (k->shows) {
            case Shows::DisplayValue:
                r.value->SetText(FormatNumber(shown->GetValue(i, true)).c_str());
                break;
            case Shows::StoredNumber:
                r.value->SetText(FormatNumber(f.value).c_str());
                break;
            case Shows::WholeNumber:
                // The fraction is dropped, not rounded: 7.9 shows as 7 and -7.9 as -7.
                r.value->SetText(std::to_string(static_cast<long long>(std::trunc(f.value))).c_str());
                break;
            case Shows::Text:
                r.value->SetText(f.text.c_str());
                break;
            case Shows::Nothing:
                // An index has a value only in a table row.
                r.value->SetText("");
                break;
        }
        r.editable = k->editable;
        r.value->Enable(k->editable ? 1 : 0);
    }
    // Hides the rows left over from a template or record with more fields.
    for (int i = count; i < ATTBOM_ROWS; ++i)
        ShowRow(i, false);
}

// Copies the typed values into the chosen template, matching row i to field i. The rows must
// therefore show a record laid out like that template, which is why AttBom_Refresh also moves the
// drop-down. The commands that store call this first, so that they work with what is on screen.
void kelAttBomDlgC::StoreFields() {
    AttributeClass* templ = SelectedTemplate();
    if (templ == nullptr || !rowsMade_)
        return;
    const int count = std::min<int>(templ->FieldCount(), ATTBOM_ROWS);
    for (int i = 0; i < count; ++i) {
        AttributeField& f = templ->Field(i);
        kelEditControl* edit = rows_[static_cast<std::size_t>(i)].value;
        // Only what the user types is stored: derived kinds are computed from the part.
        if (f.kind == ATTR_STRING) {
            char text[ATTR_TEXT_SIZE] = {};
            edit->GetText(text, static_cast<int16_t>(sizeof text));
            f.text = text;
        } else if (f.kind == ATTR_FLOAT || f.kind == ATTR_INTEGER) {
            // Empty or no number: the field keeps its value.
            double typed = 0.0;
            // Infinity and NaN are refused like missing numbers. An integer field takes the whole
            // part: 3.9 is stored as 3 and -2.7 as -2, while a float field keeps 3.9.
            if (edit->GetDouble(&typed) != 0 && std::isfinite(typed))
                f.value = f.kind == ATTR_INTEGER ? std::trunc(typed) : typed;
        }
    }
}

bool kelAttBomDlgC::RowShown(int row) const {
    return rowsMade_ && row >= 0 && row < ATTBOM_ROWS && rows_[static_cast<std::size_t>(row)].shown;
}

// A hidden row is never editable, though its editable flag still holds what it was when last
// shown.
bool kelAttBomDlgC::RowEditable(int row) const {
    return RowShown(row) && rows_[static_cast<std::size_t>(row)].editable;
}

// Returns an empty string when the rows are not made yet or the row is out of range, as RowValue
// does.
std::string kelAttBomDlgC::RowName(int row) const {
    char text[ATTR_TEXT_SIZE] = {};
    if (rowsMade_ && row >= 0 && row < ATTBOM_ROWS)
        rows_[static_cast<std::size_t>(row)].label->GetText(text, static_cast<int16_t>(sizeof text));
    return text;
}

std::string kelAttBomDlgC::RowValue(int row) const {
    char text[ATTR_TEXT_SIZE] = {};
    if (rowsMade_ && row >= 0 && row < ATTBOM_ROWS)
        rows_[static_cast<std::size_t>(row)].value->GetText(text, static_cast<int16_t>(sizeof text));
    return text;
}

// Gives the position in kKindEntries, or -1 when there is no such row.
int32_t kelAttBomDlgC::RowKindEntry(int row) const {
    int32_t index = -1;
    if (rowsMade_ && row >= 0 && row < ATTBOM_ROWS)
        rows_[static_cast<std::size_t>(row)].kind->GetCurSel(&index, nullptr, 0);
    return index;
}

// Changes the text on screen alone; the template gets it at the next StoreFields. A row out of
// range is ignored.
void kelAttBomDlgC::SetRowValue(int row, const std::string& text) {
    if (rowsMade_ && row >= 0 && row < ATTBOM_ROWS)
        rows_[static_cast<std::size_t>(row)].value->SetText(text.c_str());
}

// Handles the opening, the five command buttons and a change of template; other events go to the
// base class. The commands are free functions that reach the window through g_window, not through
// this object.
void kelAttBomDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    // Runs at each opening, so template files added or changed since the last one are picked up.
    // The templates must be loaded before the list is filled, and the list must have its selection
    // before ShowFields(nullptr) asks for the chosen template.
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        LoadTemplates();
        FillTemplateList();
        if (templates_.empty()) {
            // The rows may remain from an earlier opening that did find templates.
            for (int i = 0; rowsMade_ && i < ATTBOM_ROWS; ++i)
                ShowRow(i, false);
        } else {
            CreateRows();
            ShowFields(nullptr);
            event->result = 1;
        }
        kelDialog::HandleEvent(controlId, event);
        return;
    }
    struct Command {
        int32_t id;
        void (*run)();
    };
    static const Command kCommands[] = {
        {ATTBOM_ASSIGN, [] { AttBom_AssignToSelection(); }},
        {ATTBOM_PLACE_TABLE, [] { AttBom_PlaceTable(); }},
        {ATTBOM_UPDATE_TABLE, [] { AttBom_UpdateTable(); }},
        {ATTBOM_EXPORT, [] { AttBom_ExportFile(); }},
        {ATTBOM_BALLOONS, [] { AttBom_PlaceBalloons(); }},
    };
    for (const Command& c : kCommands)
        if (kel_ButtonPushed(event, controlId, c.id)) {
            // Without a chosen template the click is used up here: no command runs, result is left
            // as it was and the base class does not see the event.
            if (SelectedTemplate() != nullptr) {
                c.run();
                event->result = 1;
            }
            return;
        }
    if (controlId == ATTBOM_TEMPLATES && event->code == KEL_LIST_SELCHANGE) {
        // Null shows the newly chosen template emptied, whatever is selected in the drawing.
        ShowFields(nullptr);
        event->result = 1;
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}

// ---- the singleton and its operations ----

kelAttBomDlgC* AttBom_Window() {
    return g_window.get();
}

void AttBom_Destroy() {
    g_window.reset();
}

// Mode 1 opens, -1 closes and -2 toggles: -2 becomes -1 when the window is open, otherwise 1.
// Other modes do no more than reset the settings height.
void AttBom_Show(int16_t mode) {
    BomSettings_ResetHeight();
    if (mode == -2)
        mode = g_window != nullptr && g_window->IsOpen() ? -1 : 1;
    if (mode == -1) {
        if (g_window != nullptr)
            g_window->Close();
        return;
    }
    if (mode != 1)
        return;
    if (g_window == nullptr) {
        g_window = std::make_unique<kelAttBomDlgC>(0, kModeless);
        // A window object without a native window is dropped, so the next call builds a new one
        // instead of finding a dead one.
        if (g_window->GetHwnd() == nullptr) {
            g_window.reset();
            return;
        }
    }
    if (!g_window->IsOpen()) {
        g_window->DoModal();
        // The window follows the selection from the moment it shows: a picked
        // part that carries an attribute shows it at once.
        AttBom_Refresh();
    }
}

// Expands the window and clears its collapse edges in both cases, then either keeps it on the
// screen or closes it. The object survives a close.
void AttBom_Hide(bool keepOnScreen) {
    if (g_window == nullptr)
        return;
    g_window->SetCollapseEdges(DLG_EDGE_NONE, DLG_EDGE_NONE);
    g_window->Expand();
    if (keepOnScreen)
        win_KeepWindowOnScreen(g_window.get());
    else
        g_window->Close();
}

void AttBom_ShowFields(AttributeClass* attribute) {
    if (g_window != nullptr)
        g_window->ShowFields(attribute);
}

void AttBom_StoreFields() {
    if (g_window != nullptr)
        g_window->StoreFields();
}

// Returns the part's first live attribute with the title, or null. Link positions count from 1,
// and the search ends at the first position without a child.
AttributeClass* AttBom_FindAttribute(EntData* part, const std::string& title) {
    if (part == nullptr)
        return nullptr;
    EntData* child = nullptr;
    for (int n = 1; link_FindChild(part->LinkHead(), LINK_ATT_BOM, n, &child); ++n) {
        AttributeClass* a = attr_Of(child);
        if (a != nullptr && a->Flags().DeleteState() == ENT_LIVE && SameTitle(a->Title(), title))
            return a;
    }
    return nullptr;
}

// Brings the rows in line with the selection. Of several selected entities the first one decides,
// and of its attributes the first live one, whatever its title. An empty selection or a part
// without an attribute shows the emptied template.
void AttBom_Refresh() {
    if (g_window == nullptr || !g_window->IsOpen() || g_window->SelectedTemplate() == nullptr)
        return;
    const std::vector<EntData*> selected = Selected();
    if (selected.empty()) {
        g_window->ShowFields(nullptr);
        return;
    }
    // Looking must not change the model, so a missing root solid is not created here; when there
    // is none, the rows stay as they are.
    EntData* part = PartOf(selected.front(), false);
    if (part == nullptr)
        return;
    EntData* child = nullptr;
    AttributeClass* attribute = nullptr;
    for (int n = 1; attribute == nullptr && link_FindChild(part->LinkHead(), LINK_ATT_BOM, n, &child); ++n)
        if (AttributeClass* a = attr_Of(child); a != nullptr && a->Flags().DeleteState() == ENT_LIVE)
            attribute = a;
    if (attribute == nullptr) {
        g_window->ShowFields(nullptr);
        return;
    }
    // The drop-down follows the record, so that a later StoreFields writes these rows into the
    // template of the same title.
    g_window->SelectTemplateNamed(attribute->Title());
    g_window->ShowFields(attribute);
}

// Gives the selected parts the template's attribute with the typed values: a part that has one
// with this title is overwritten, another gets a linked clone. Returns true when at least one part
// was changed. The selection checks come before the undo command opens, so a refusal leaves no
// empty command behind.
bool AttBom_AssignToSelection() {
    AttributeClass* templ = g_window != nullptr ? g_window->SelectedTemplate() : nullptr;
    if (templ == nullptr || ModelList == nullptr)
        return false;
    g_window->StoreFields();
    const std::vector<EntData*> selected = Selected();
    if (selected.empty()) {
        Tell(ATTBOM_STR_NOTHING_SELECTED);
        return false;
    }
    if (HoldsTable(selected)) {
        Tell(ATTBOM_STR_TABLE_SELECTED);
        return false;
    }
    UndoList* history = undo_GetCurrent();
    // Opens a command only if none is open; otherwise the changes join the caller's command, which
    // the caller closes. It must be open before the loop, because PartOf may create root solids.
    const bool ownCommand = history != nullptr && !history->IsOpen();
    if (ownCommand)
        history->InitList(IString_Text(kAssignText).c_str(), 1);
    // The source moves along with the loop. With three parts of which the second already has the
    // attribute, the first gets a clone of the template, the second's record is assigned from that
    // clone, and the third gets a clone of the second's record. The last source is the one shown
    // at the end.
    AttributeClass* source = templ;
    bool assigned = false;
    for (EntData* e : selected) {
        EntData* part = PartOf(e, true);
        if (part == nullptr)
            continue;
        if (AttributeClass* found = AttBom_FindAttribute(part, source->Title())) {
            // The fields as they were go into the command before they change.
            found->Undo(UNDO_MISC_DATA, 0);
            found->AssignFrom(*source);
            source = found;
            assigned = true;
            continue;
        }
        auto* clone = static_cast<AttributeClass*>(source->Clone(Matrix3D()));
        if (clone == nullptr)
            continue;
        clone->SetSubType(ATTR_SUBTYPE_ATTACHED);
        if (!ModelList->Append(clone)) {
            // The model list did not take the clone, so it is still ours to free. The undo entries
            // follow after this point, so a refused clone leaves none.
            delete clone;
            continue;
        }
        clone->Undo(UNDO_REMOVE, 0);
        // The part's links are recorded before link_Add changes them.
        part->Undo(UNDO_LINKS, 0);
        link_Add(part, clone, LINK_ATT_BOM, 0, 1);
        source = clone;
        assigned = true;
    }
    if (ownCommand)
        history->CloseList();
    // Shows a real record after a success, with its derived values computed. If no part took the
    // attribute, this is still the template.
    g_window->ShowFields(source);
    return assigned;
}

// Asks for a point and places the table there. The parts are checked before the pick, so the user
// is not asked for a point when there is nothing to list.
bool AttBom_PlaceTable() {
    AttributeClass* templ = g_window != nullptr ? g_window->SelectedTemplate() : nullptr;
    if (templ == nullptr)
        return false;
    g_window->StoreFields();
    if (Collected(*templ).empty()) {
        Tell(ATTBOM_STR_NO_PARTS);
        return false;
    }
    status_Port().ui_ShowStatus(1, 0, IString_Text(kPickPointText).c_str());
    int32_t count = 1;
    std::vector<Pt3D> points;
    int16_t button = 0;
    input_PickPoints(&count, points, 1, &button, 0, nullptr);
    // Leaving the tool or giving no point cancels without a message and without touching the
    // model.
    if (gLeaveTool != 0 || count < 1 || points.empty())
        return false;
    return AttBom_PlaceTableAt(points[0]);
}

// Places the table without any picking, so it repeats the storing and the parts check for callers
// that come here directly. The old selection is dropped first, and on success the new table's
// members become the selection.
bool AttBom_PlaceTableAt(const Pt3D& point) {
    AttributeClass* templ = g_window != nullptr ? g_window->SelectedTemplate() : nullptr;
    if (templ == nullptr)
        return false;
    g_window->StoreFields();
    if (Collected(*templ).empty()) {
        Tell(ATTBOM_STR_NO_PARTS);
        return false;
    }
    selection_Port().DeselectAll(true);
    UndoList* history = undo_GetCurrent();
    const bool ownCommand = history != nullptr && !history->IsOpen();
    if (ownCommand)
        history->InitList("BOM", 1);
    // The members and the table record go into this one command.
    AttributeClass* record = bom_TableCommand(*templ, point);
    // The command is closed even when no record was made, so the undo list is not left open.
    if (ownCommand)
        history->CloseList();
    if (record != nullptr) {
        EntData* member = nullptr;
        for (int n = 1; link_FindChild(record->LinkHead(), LINK_ATT_BOM_TABLE, n, &member); ++n)
            selection_Port().Select(member, false, 1, false);
    }
    view_RedrawCurrentView();
    return record != nullptr;
}

// Finds the table through the collected parts, links the parts that are not on it yet and rebuilds
// it. Without a table it returns before any command is opened.
void AttBom_UpdateTable() {
    AttributeClass* templ = g_window != nullptr ? g_window->SelectedTemplate() : nullptr;
    if (templ == nullptr)
        return;
    g_window->StoreFields();
    const std::vector<EntData*> parts = Collected(*templ);
    AttributeClass* table = nullptr;
    for (EntData* part : parts) {
        EntData* child = nullptr;
        for (int n = 1; link_FindChild(part->LinkHead(), LINK_ATT_BOM_TABLE, n, &child); ++n)
            if (child->Flags().DeleteState() == ENT_LIVE)
                table = attr_Of(child);
    }
    if (table == nullptr || table->IsSubType(ATTR_SUBTYPE_TABLE) == 0)
        return;
    UndoList* history = undo_GetCurrent();
    const bool ownCommand = history != nullptr && !history->IsOpen();
    if (ownCommand)
        history->InitList(IString_Text(kUpdateTableText).c_str(), 1);
    for (EntData* part : parts) {
        EntData* child = nullptr;
        // A part that already has a table link is passed over, so repeating the update adds no
        // second link.
        if (link_FindChild(part->LinkHead(), LINK_ATT_BOM_TABLE, 1, &child))
            continue;
        // A link changes both ends, so the part and the table are both recorded before it is made.
        part->Undo(UNDO_LINKS, 0);
        table->Undo(UNDO_LINKS, 0);
        link_Add(part, table, LINK_ATT_BOM_TABLE, 0, 3);
    }
    // Comes after the linking, so the rebuild finds the newly linked parts, and before CloseList,
    // so it belongs to the same command.
    table->Update();
    if (ownCommand)
        history->CloseList();
    view_RedrawCurrentView();
}

bool AttBom_ExportFile() {
    AttributeClass* templ = g_window != nullptr ? g_window->SelectedTemplate() : nullptr;
    if (templ == nullptr)
        return false;
    g_window->StoreFields();
    if (Collected(*templ).empty()) {
        Tell(ATTBOM_STR_NO_PARTS);
        return false;
    }
    // The window takes no input while the export runs, and is enabled again whether or not the
    // file was written.
    g_window->Disable();
    const bool written = bom_ExportFile(*templ);
    g_window->Enable(1);
    return written;
}

// Returns what bom_PlaceBalloons reports, or 0 without a window or a chosen template. It goes by
// the template as last stored; the rows are not read here.
int AttBom_PlaceBalloons() {
    AttributeClass* templ = g_window != nullptr ? g_window->SelectedTemplate() : nullptr;
    return templ != nullptr ? bom_PlaceBalloons(*templ) : 0;
}
