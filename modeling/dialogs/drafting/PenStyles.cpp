// The "Pen Style" dialog (see PenStyles.h).
#include "modeling/dialogs/drafting/PenStyles.h"

#include <cmath>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/display/colortable/colortable.h"
#include "modeling/display/view/view_services.h"
#include "modeling/display/window/window_document.h"
#include "modeling/drafting/penstyles/penstyle_list.h"
#include "modeling/penui/penui_weights.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"

namespace {

// Edits one user pen style, or defines a new one, and carries an edit to the pens that already use
// it. The constructor fills the lists and shows the starting style through ShowStyle, which also
// remembers its exact weight and scale. OK and Apply both go through StoreStyle, which first
// checks every field and then adds a style, or updates one and calls penstyles_Reapply inside a
// single undo command. List rows stand for values: rowColours_ holds the colour of each colour
// row, penstyles_RowWeight gives a weight row's weight, and a pattern row's number is the pattern
// itself.
constexpr int32_t kDialogId = 100;
// Texts.
constexpr uint32_t kTitle = 5075;
constexpr uint32_t kNameGroup = 5076;
constexpr uint32_t kColourGroup = 5077;
constexpr uint32_t kWeightGroup = 5078;
constexpr uint32_t kPatternGroup = 5079;
constexpr uint32_t kPenScaleLabel = 10764;
constexpr uint32_t kApply = 2159;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;
constexpr uint32_t kNoName = 10760;
constexpr uint32_t kNoWeight = 10761;
constexpr uint32_t kBadScale = 10762;
constexpr uint32_t kNoList = 10763;
constexpr uint32_t kNoColourOrPattern = 10773;
constexpr uint32_t kRightAligned = 0x4;
// The names of the pattern rows, pattern indices 0 to 10.
constexpr uint32_t kPatternNames[] = {5080, 5081, 5082, 5083, 5084, 5085, 5086, 5087, 5088, 5089, 5090};
constexpr int kWeightRows = 8;

// The drawn widths of the eight weight rows.
constexpr double kMetricMillimetres[kWeightRows] = {0.18, 0.25, 0.35, 0.5, 0.7, 1.0, 1.4, 2.0};
constexpr float kInchWidths[kWeightRows] = {0.002f, 0.005f, 0.01f, 0.016f, 0.02f, 0.032f, 0.04f, 0.05f};

bool DocumentMetric() {
    return UNIT_IsMetric(UNIT_GetDocumentUnit());
}

kelDropDownControl* DropDown(const kelDialog* dialog, int32_t id) {
    // The const_cast lets the const method CurrentRow look up a control. The result is null when
    // the control is missing or is no drop-down, so callers test it.
    return dynamic_cast<kelDropDownControl*>(const_cast<kelDialog*>(dialog)->FindControl(id));
}

std::string FieldText(kelDialog* dialog, int32_t id) {
    char text[256] = {};
    dialog->GetItemText(id, text, sizeof text);
    return text;
}

}  // namespace

float penstyles_RowWeight(int row, bool metric) {
    if (row < 0 || row >= kWeightRows)
        return 0.0f;
    // Row 3 is 0.5 mm in a metric document, stored as about -0.0197 inch; in an inch document the
    // same row gives -0.016. A row number therefore means nothing without the document's unit.
    if (metric)
        return static_cast<float>(-UNIT_FromDisplay(kMetricMillimetres[row], UNIT_MM));
    return -kInchWidths[row];
}

int penstyles_FindWeightRow(float weight, bool metric) {
    for (int row = 0; row < kWeightRows; ++row) {
        const float value = penstyles_RowWeight(row, metric);
        // Metric weights pass through a unit conversion and a rounding to float, so they are
        // compared with a tolerance. The closest metric rows, 0.18 and 0.25 mm, lie about 0.0028
        // inch apart, so two rows cannot both match. Inch weights come straight from the table and
        // compare exactly.
        if (metric ? std::fabs(value - weight) <= 0.0001f : value == weight)
            return row;
    }
    return -1;
}

int penstyles_Reapply(EntListClass* list, int index) {
    PenStyleList* styles = penstyle_List();
    const PenStyle* style = styles != nullptr ? styles->Get(index) : nullptr;
    // Index 0 is what a pen without a style holds, so letting it through would restyle every plain
    // pen in the list.
    if (style == nullptr || index <= 0)
        return 0;
    int changed = 0;
    for (EntListElement* e = EntListClass::GetHead(list); e != nullptr; e = EntListClass::Next(e)) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr || entity->Flags().DeleteState() != ENT_LIVE ||
            entity->Pen().GetPenStyle() != index)
            continue;
        // The header has to be saved before the pen changes, or undo would bring back the new pen.
        // Nothing is saved without a current undo list or when Undo returns nonzero.
        if (undo_GetCurrent() != nullptr && entity->Undo(UNDO_FLAGS, 0) == 0)
            undo_SaveHeader(entity);
        penstyle_ApplyTo(entity->Pen(), *style, index);
        ++changed;
    }
    // The default pen belongs to no entity, so it is neither counted in the result nor recorded
    // for undo here.
    if (globals != nullptr && globals->DefaultPen.GetPenStyle() == index)
        penstyle_ApplyTo(globals->DefaultPen, *style, index);
    return changed;
}

std::string penstyles_RefusalText(PenStyleRefusal refusal) {
    // There is no default case, so a compiler can warn when a new refusal has no text; the return
    // after the switch covers values outside the enumeration.
    switch (refusal) {
        case PenStyleRefusal::None:
            return {};
        case PenStyleRefusal::NoName:
            return IString_Text(kNoName);
        case PenStyleRefusal::NoWeight:
            return IString_Text(kNoWeight);
        case PenStyleRefusal::NoColourOrPattern:
            return IString_Text(kNoColourOrPattern);
        case PenStyleRefusal::BadScale:
            return IString_Text(kBadScale);
        case PenStyleRefusal::NoList:
            return IString_Text(kNoList);
    }
    return {};
}

kelPenStylesDlgC::kelPenStylesDlgC(int32_t styleNumber, uint32_t flags)
    : kelDialog(kDialogId, IString_Text(kTitle).c_str(), dlg_UnitBox(175, 282), flags, styleNumber,
                "Pen Style"),
      styleNumber_(static_cast<uint8_t>(styleNumber & 0xFF)) {
    // Each text is a temporary string that lives until the end of its AddControl statement, long
    // enough for the control's constructor to read it.
    const auto text = [](uint32_t id) { return IString_Text(id); };
    AddControl(new kelGroupControl(this, -1, 0, text(kNameGroup).c_str(), dlg_UnitRect(4, 4, 151, 48)));
    AddControl(new kelGroupControl(this, -1, 0, text(kColourGroup).c_str(), dlg_UnitRect(4, 50, 151, 94)));
    AddControl(new kelGroupControl(this, -1, 0, text(kWeightGroup).c_str(), dlg_UnitRect(4, 96, 151, 140)));
    AddControl(new kelGroupControl(this, -1, 0, text(kPatternGroup).c_str(), dlg_UnitRect(4, 142, 151, 217)));
    AddControl(new kelEditControl(this, PENSTYLE_NAME, 0, "", dlg_UnitRect(11, 21, 144, 42)));
    AddControl(new kelDropDownControl(this, PENSTYLE_COLOUR, 0, dlg_UnitRect(11, 66, 144, 216)));
    AddControl(new kelDropDownControl(this, PENSTYLE_WEIGHT, 0, dlg_UnitRect(11, 112, 144, 305)));
    AddControl(new kelDropDownControl(this, PENSTYLE_PATTERN, 0, dlg_UnitRect(11, 158, 144, 338)));
    AddControl(new kelTextControl(this, PENSTYLE_SCALE_LABEL, kRightAligned, text(kPenScaleLabel).c_str(),
                                  dlg_UnitRect(11, 190, 66, 207)));
    AddControl(new kelEditControl(this, PENSTYLE_SCALE, 0, "", dlg_UnitRect(71, 187, 144, 207)));
    // Exactly one button is created with flag 1: Apply when a style is edited, OK when a new one
    // is defined.
    const bool editing = styleNumber_ != 0;
    if (editing)
        AddControl(new kelPushBtnControl(this, PENSTYLE_APPLY, 1, text(kApply).c_str(),
                                         dlg_UnitRect(30, 227, 120, 250)));
    AddControl(new kelPushBtnControl(this, KEL_ID_OK, editing ? 0 : 1, text(kOk).c_str(),
                                     dlg_UnitRect(5, 255, 82, 278)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, text(kCancel).c_str(),
                                     dlg_UnitRect(93, 255, 170, 278)));
    LoadPosition(DLG_PLACE_ON_FRAME);

    // The lists must be filled before ShowStyle, which selects among their rows and searches
    // rowColours_ for the style's colour.
    FillLists();
    // Matches the initial openScale_ of 1, so a new style with no style to start from is stored
    // with scale 1 when the field is left alone.
    SetItemDouble(PENSTYLE_SCALE, 1.0, 0, 16);
    PenStyleList* styles = penstyle_List();
    if (styles == nullptr)
        return;
    const PenStyle* style = nullptr;
    if (editing) {
        // User styles follow the built-in ones in the list: with 10 built-in styles, user style 3
        // is at index 13.
        style = styles->Get(styles->BuiltInCount() + styleNumber_);
        if (style != nullptr)
            SetItemText(PENSTYLE_NAME, style->name.c_str());
    } else if (globals != nullptr && globals->DefaultPen.GetPenStyle() != 0) {
        // The default pen already holds a list index, so no offset is added. Only the style's
        // values are taken over; the name stays empty and must be typed.
        style = styles->Get(globals->DefaultPen.GetPenStyle());
    }
    if (style != nullptr)
        ShowStyle(*style);
    // Taken after the last write to the field, so that a different text in StoreStyle means the
    // user edited it.
    openScaleText_ = FieldText(this, PENSTYLE_SCALE);
}

kelPenStylesDlgC::~kelPenStylesDlgC() {
    SavePosition();
}

void kelPenStylesDlgC::FillLists() {
    if (kelDropDownControl* colours = DropDown(this, PENSTYLE_COLOUR)) {
        colours->ResetContent();
        rowColours_.clear();
        const int count = gColorTable != nullptr ? gColorTable->count : 0;
        for (int i = 0; i < count; ++i) {
            const char* name = gColorTable->EntryName(i);
            // The first entry without a name ends the list. Entries are not skipped, so up to
            // there a row's number equals its index in the colour table.
            if (name == nullptr || name[0] == '\0')
                break;
            Color8 colour;
            int16_t valid = 0;
            gColorTable->GetRGB(&colour, i, &valid);
            colours->AddString(name);
            // Must grow together with the list: StoreStyle looks the colour up by row number.
            rowColours_.push_back(colour);
        }
        colours->SetCurSel(0);
    }
    if (kelDropDownControl* weights = DropDown(this, PENSTYLE_WEIGHT)) {
        weights->ResetContent();
        // Pens are numbered from 1 and rows from 0, so pen 1 is row 0. A missing label ends the
        // list early, which is why ShowStyle checks a row against GetCount.
        for (int16_t pen = 1; pen <= kWeightRows; ++pen) {
            const char* label = penui_GetWeightLabel(pen, nullptr, 0);
            if (label == nullptr || label[0] == '\0')
                break;
            weights->AddString(label);
        }
        weights->SetCurSel(0);
    }
    if (kelDropDownControl* patterns = DropDown(this, PENSTYLE_PATTERN)) {
        patterns->ResetContent();
        for (uint32_t patternText : kPatternNames)
            patterns->AddString(IString_Text(patternText).c_str());
        patterns->SetCurSel(0);
    }
}

void kelPenStylesDlgC::ShowStyle(const PenStyle& style) {
    // A pattern beyond the list leaves no row selected, and StoreStyle then refuses the style
    // until one is picked.
    if (kelDropDownControl* patterns = DropDown(this, PENSTYLE_PATTERN))
        patterns->SetCurSel(style.pattern < patterns->GetCount() ? style.pattern : -1);
    openScale_ = style.scale;
    SetItemFloat(PENSTYLE_SCALE, style.scale, 0, 16);

    hasOpenWeight_ = true;
    openWeight_ = style.weight;
    if (kelDropDownControl* weights = DropDown(this, PENSTYLE_WEIGHT)) {
        const int row = penstyles_FindWeightRow(style.weight, DocumentMetric());
        // A weight without a row, such as -0.1, gives -1 here and leaves the list unselected.
        // StoreStyle finds the row still at -1 and stores openWeight_ unchanged.
        openWeightRow_ = row >= 0 && row < weights->GetCount() ? row : -1;
        weights->SetCurSel(openWeightRow_);
    }

    if (kelDropDownControl* colours = DropDown(this, PENSTYLE_COLOUR)) {
        int32_t row = -1;
        for (std::size_t i = 0; i < rowColours_.size(); ++i)
            if (rowColours_[i] == style.color) {
                row = static_cast<int32_t>(i);
                break;
            }
        if (row < 0) {
            // A colour without a name gets a row of its own, so that OK
            // keeps it instead of storing another row's colour.
            char name[COLORTABLE_NAME_SIZE] = {};
            colour_FormatNameOf(style.color, name, sizeof name, "", "");
            colours->AddString(name);
            rowColours_.push_back(style.color);
            // The appended row is the last one, and the colour was pushed just before, so its
            // number is the size less one.
            row = static_cast<int32_t>(rowColours_.size() - 1);
        }
        colours->SetCurSel(row);
    }
}

int32_t kelPenStylesDlgC::CurrentRow(int32_t id) const {
    kelDropDownControl* list = DropDown(this, id);
    int32_t row = -1;
    // A missing list and a list without a selection both give -1, so callers have one value to
    // test.
    if (list == nullptr || !list->GetCurSel(&row, nullptr, 0))
        return -1;
    return row;
}

bool kelPenStylesDlgC::StoreStyle() {
    refusal_ = PenStyleRefusal::None;
    // One character more than the longest name, for the terminating zero.
    char name[PENSTYLE_NAME_CHARS + 1] = {};
    GetItemText(PENSTYLE_NAME, name, sizeof name);
    styleName_ = name;
    PenStyleList* styles = penstyle_List();
    const int32_t colourRow = CurrentRow(PENSTYLE_COLOUR);
    const int32_t weightRow = CurrentRow(PENSTYLE_WEIGHT);
    const int32_t patternRow = CurrentRow(PENSTYLE_PATTERN);
    // Also true when both rows are -1, the case of a weight no row holds; that is why the weight
    // check below lets a negative row pass then.
    const bool keepWeight = hasOpenWeight_ && weightRow == openWeightRow_;
    // The order of the checks decides which message appears when several things are wrong: the
    // list, the name, the weight, the scale, then colour and pattern.
    if (styles == nullptr)
        refusal_ = PenStyleRefusal::NoList;
    else if (styleName_.empty())
        refusal_ = PenStyleRefusal::NoName;
    else if (weightRow < 0 && !keepWeight)
        refusal_ = PenStyleRefusal::NoWeight;
    float scale = openScale_;
    // Only an edited field is parsed. A scale of 0.3333 that the field shows as 0.33 would
    // otherwise be stored as 0.33 by a mere OK.
    if (refusal_ == PenStyleRefusal::None && FieldText(this, PENSTYLE_SCALE) != openScaleText_) {
        double typed = 0.0;
        // The isfinite test is needed for NaN, which passes typed <= 0.0 as false; zero, negative
        // and infinite scales are refused as well.
        if (GetItemDouble(PENSTYLE_SCALE, &typed) != 1 || !std::isfinite(typed) || typed <= 0.0)
            refusal_ = PenStyleRefusal::BadScale;
        else
            scale = static_cast<float>(typed);
    }
    if (refusal_ == PenStyleRefusal::None && (colourRow < 0 || patternRow < 0))
        refusal_ = PenStyleRefusal::NoColourOrPattern;
    // Nothing has been stored up to here, so a refusal leaves the style list and the document
    // untouched. Past this line the colour and pattern rows are known not to be negative.
    if (refusal_ != PenStyleRefusal::None)
        return false;

    const Color8 colour = rowColours_[static_cast<std::size_t>(colourRow)];
    // The kept weight must be tried first: weightRow may be -1 then, for which penstyles_RowWeight
    // would give 0.
    const float weight = keepWeight ? openWeight_ : penstyles_RowWeight(weightRow, DocumentMetric());
    const uint8_t pattern = static_cast<uint8_t>(patternRow);
    // No pen can hold a style that did not exist until now, so a new one needs neither reapplying
    // nor an undo command.
    if (styleNumber_ == 0) {
        styles->AddStyle(styleName_.c_str(), colour, weight, pattern, scale);
        win_SetDocumentChanged(1);
        return true;
    }
    // A false result does not count as a refusal: no pen is touched, no undo command is opened,
    // and OK still closes the dialog.
    if (!styles->UpdateStyle(styleNumber_, styleName_.c_str(), colour, weight, pattern, scale))
        return true;
    // The pens that hold the style take it again, in one undoable command.
    UndoList* history = undo_GetCurrent();
    // The command must be open before penstyles_Reapply saves the headers and closed after it, so
    // that one undo takes back all the pens together.
    if (history != nullptr)
        history->InitList(IString_Text(kTitle).c_str(), 1);
    penstyles_Reapply(ModelList, styles->BuiltInCount() + styleNumber_);
    if (history != nullptr)
        history->CloseList();
    win_SetDocumentChanged(1);
    view_RedrawCurrentView();
    // What Apply stored is what the dialog now shows as opened.
    hasOpenWeight_ = true;
    // Apply leaves the dialog open. Without these updates, the next Apply or OK with untouched
    // fields would put back the weight and scale from before this one.
    openWeight_ = weight;
    openWeightRow_ = weightRow;
    openScale_ = scale;
    openScaleText_ = FieldText(this, PENSTYLE_SCALE);
    return true;
}

void kelPenStylesDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    const bool ok = kel_ButtonPushed(event, controlId, KEL_ID_OK);
    if (ok || kel_ButtonPushed(event, controlId, PENSTYLE_APPLY)) {
        event->result = 1;
        // OK and Apply differ only in closing the dialog; after a refusal both show the reason and
        // leave it open with the fields as they are.
        if (StoreStyle()) {
            if (ok)
                EndDialog(1);
            return;
        }
        msgbox_Run(penstyles_RefusalText(refusal_).c_str(), IString_Text(kTitle).c_str(), 1);
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}

int16_t prompt_PenStyle(int32_t styleNumber) {
    kelPenStylesDlgC dialog(styleNumber, DLG_MODAL);
    return dialog.DoModal() == 1 ? 1 : 0;
}
