// The multi-edge blend page (see solid_blend_page.h).
#include "modeling/dialogs/properties/solid/solid_blend_page.h"

#include <cmath>
#include <cstdio>
#include <iterator>

#include "modeling/acis/curves/edge_eval.h"
#include "modeling/base/istring.h"
#include "modeling/base/txt.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_pointlist.h"
#include "modeling/dialogs/properties/solid/solid_shell_page.h"
#include "modeling/math/num.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/native/kelevent.h"

namespace {

constexpr int32_t kBlendPageId = 34;
constexpr int16_t kDocumentUnit = -1;
constexpr uint32_t kLabelRight = 0x4;
constexpr uint32_t kTabStop = 0x10000000;
constexpr uint32_t kTextFeatureValue = 2455;
constexpr uint32_t kTextEdge = 2487;
constexpr int32_t kFlagCaption = 0x200000;
// The feature-value row's height, which the group box and the list take
// when it is hidden, and the height of the second row of fields.
constexpr int16_t kRowStep = 25;
// A diamond at the edited position shows while it lies this far from the stored one.
constexpr double kPointMoved = 1e-6;

using F = BlendValueForm;
using A = BlendRecordAccess;
constexpr BlendLabel Id(uint32_t id) {
    return {id, nullptr};
}
// Id 0 marks a label without a string resource; Text() then returns the literal.
constexpr BlendLabel Lit(const char* text) {
    return {0, text};
}

// One row per supported blend kind: the kind, how its records are read and written, the form of
// each value, then the labels of the fields and of the list line. Slots left out must read as
// kNone and as empty labels, since the loops over four values skip them that way. For example
// 0x400200 goes through GetEdgeDistances, with value 0 a length and value 1 a position. A kind
// without a row here is refused by IsMultiEdgeBlend.
const BlendKindLayout kLayouts[] = {
    {0xd00001, A::kOne, {F::kLength}, {Id(BLENDPAGE_TEXT_RADIUS)}, {Id(153)}},
    {0x500002, A::kTwo, {F::kLength, F::kLength}, {Id(1160), Id(1161)}, {Id(1160), Id(1161)}},
    {0x400800, A::kOne, {F::kLength}, {Id(2203)}, {Id(647)}},
    {0x400200,
     A::kPoint,
     {F::kLength, F::kPosition},
     {Id(BLENDPAGE_TEXT_RADIUS), Id(BLENDPAGE_TEXT_POSITION)},
     {Id(153), Id(BLENDPAGE_TEXT_POSITION_SHORT)}},
    {0xf00001, A::kOne, {F::kLength}, {Id(618)}, {Lit("L")}},
    {0xf00002, A::kTwo, {F::kLength, F::kLength}, {Id(256), Id(257)}, {Id(256), Id(257)}},
    {0x600800,
     A::kPoint,
     {F::kLength, F::kPosition},
     {Id(2203), Id(BLENDPAGE_TEXT_POSITION)},
     {Id(647), Id(BLENDPAGE_TEXT_POSITION_SHORT)}},
    {0x601000, A::kOne, {F::kLength}, {Id(2203)}, {Id(647)}},
    {0xf00004, A::kTwo, {F::kLength, F::kAngle}, {Id(618), Lit("Angle")}, {Id(256), Id(154)}},
    {0xe00400,
     A::kFour,
     {F::kLength, F::kAngle, F::kLength, F::kAngle},
     {Id(256), Lit("Angle 1"), Id(257), Lit("Angle 2")},
     {Id(256), Id(258), Id(257), Id(259)}},
    {0xe00100, A::kTwo, {F::kLength, F::kLength}, {Id(256), Id(257)}, {Id(256), Id(257)}},
    {0xe00200,
     A::kFour,
     {F::kLength, F::kLength, F::kLength, F::kLength},
     {Id(256), Id(257), Id(3105), Id(3106)},
     {Id(256), Id(257), Id(3105), Id(3106)}},
};

int32_t KindOf(const SolidClass& solid) {
    return Solid_GetBlendKind(solid, nullptr, nullptr);
}

// Lengths alone are converted between stored and display units; angles and positions pass through
// unchanged. Stored() is the inverse, and a BlendEdgeRow holds the results of Shown(), so values
// go through Stored() before they reach the solid.
double Shown(BlendValueForm form, double stored) {
    return form == F::kLength ? UNIT_ToDisplay(stored, kDocumentUnit) : stored;
}
double Stored(BlendValueForm form, double shown) {
    return form == F::kLength ? UNIT_FromDisplay(shown, kDocumentUnit) : shown;
}

// Both sides are in display units, so the test involves no unit conversion. It decides per value
// whether Apply writes the row and which number BlendRow_Store passes on.
bool ValueChanged(const BlendEdgeRow& row, int i) {
    return NUM_Differ8(row.edited[i], row.loaded[i]);
}

// The record at the index of the feature's list; null past its end.
const BlendEdgeRec* RecordAt(const SolidClass& solid, int32_t index) {
    if (!solid.data.BlendEdges || index < 0 || index >= static_cast<int32_t>(solid.data.BlendEdges->size()))
        return nullptr;
    return &(*solid.data.BlendEdges)[static_cast<std::size_t>(index)];
}

// The solid the blend was made from (its edges are the ones blended).
EntData* FilletParent(EntData* blend) {
    // The edge ids in the blend's records are looked up on this parent, not on the blend. The
    // result is null for a null blend or one without a LINK_SOLID_FILLET parent, and MarkRowEdge
    // then shows no marks.
    EntData* parent = nullptr;
    if (blend == nullptr || !link_FindParent(blend->LinkHead(), LINK_SOLID_FILLET, 1, &parent))
        return nullptr;
    return parent;
}

// A control that is not an edit control still gets the focus, just without the text selection; an
// id the page does not have is ignored.
void FocusAll(kelCtlPage* page, int32_t id) {
    if (kelControl* field = page->FindControl(id)) {
        field->SetFocus(1);
        if (auto* edit = dynamic_cast<kelEditControl*>(field))
            edit->SelectAll();
    }
}

}  // namespace

std::string BlendLabel::Text() const {
    if (literal != nullptr)
        return literal;
    return id != 0 ? IString_Text(id) : std::string();
}

// The null result for an unlisted kind is the test the rest of the page uses before it touches any
// blend values.
const BlendKindLayout* BlendPage_Layout(int32_t kind) {
    for (const BlendKindLayout& l : kLayouts)
        if (l.kind == kind)
            return &l;
    return nullptr;
}

// Fills loaded and edited with the same numbers, so a fresh row counts as unchanged. The row is
// cleared first, and false means that the kind has no layout, the index is out of range or the
// blend gave no values for the record.
bool BlendRow_Load(const SolidClass& solid, int32_t index, BlendEdgeRow* row) {
    *row = BlendEdgeRow{};
    const BlendKindLayout* layout = BlendPage_Layout(KindOf(solid));
    const BlendEdgeRec* record = RecordAt(solid, index);
    if (layout == nullptr || record == nullptr)
        return false;
    // The cast is unchecked: what vouches for it is that the solid's kind has a layout. Keep it
    // below the test above.
    const auto& blend = static_cast<const BlendSolidClass&>(solid);
    double v[4] = {};
    bool found = false;
    switch (layout->access) {
        case A::kOne:
            row->edgeId = record->EdgeId;
            found = blend.GetEdgeBlend(record->EdgeId, nullptr, nullptr, &v[0], nullptr);
            break;
        case A::kTwo:
            row->edgeId = record->EdgeId;
            found = blend.GetEdgeBlend2(record->EdgeId, nullptr, nullptr, &v[0], &v[1], nullptr);
            break;
        case A::kFour:
            row->edgeId = record->EdgeId;
            found = blend.GetEdgeValues(record->EdgeId, &v[0], &v[1], &v[2], &v[3]);
            break;
        case A::kPoint:
            // Position records are addressed by their place in the list, counted from 1, so index
            // 0 asks for record 1. The call also supplies the edge id, which the other cases take
            // from the record.
            found = blend.GetEdgeDistances(index + 1, &row->edgeId, &v[0], &v[1]);
            break;
    }
    if (!found)
        return false;
    for (int i = 0; i < 4; ++i)
        row->loaded[i] = row->edited[i] = layout->forms[i] == F::kNone ? 0.0 : Shown(layout->forms[i], v[i]);
    return true;
}

// Writes one row back, replacing only the values the user changed. With loaded 1.5 and 2.0 and
// edited 1.5 and 3.0, value 0 goes back exactly as just read from the solid and value 1 as the
// stored form of 3.0, so an untouched number never suffers a round trip through display units. An
// unchanged row returns true without a write, provided its record can still be read.
bool BlendRow_Store(SolidClass& solid, int32_t index, const BlendEdgeRow& row, bool* written) {
    const BlendKindLayout* layout = BlendPage_Layout(KindOf(solid));
    if (layout == nullptr)
        return false;
    bool any = false;
    for (int i = 0; i < 4; ++i)
        any = any || (layout->forms[i] != F::kNone && ValueChanged(row, i));
    auto& blend = static_cast<BlendSolidClass&>(solid);
    // Read from the record and handed back unchanged by the setters, which take the whole record
    // and not just its values.
    int32_t ref3 = -1, ref4 = -1;
    int16_t kind = 0;
    double v[4] = {};
    // The stored value where the row did not change it, else the edited one.
    auto value = [&](int i) { return ValueChanged(row, i) ? Stored(layout->forms[i], row.edited[i]) : v[i]; };
    // In each case the getter must run before the setter: value() captures v by reference and
    // would pass zeros for unchanged values if v were not filled yet.
    switch (layout->access) {
        case A::kOne:
            if (!blend.GetEdgeBlend(row.edgeId, &ref3, &ref4, &v[0], &kind))
                return false;
            if (any)
                blend.SetEdgeBlend(row.edgeId, ref3, ref4, value(0), kind);
            break;
        case A::kTwo:
            if (!blend.GetEdgeBlend2(row.edgeId, &ref3, &ref4, &v[0], &v[1], &kind))
                return false;
            if (any)
                blend.SetEdgeBlend2(row.edgeId, ref3, ref4, value(0), value(1), kind);
            break;
        case A::kFour:
            if (!blend.GetEdgeValues(row.edgeId, &v[0], &v[1], &v[2], &v[3]))
                return false;
            if (any)
                blend.SetEdgeValues(row.edgeId, value(0), value(1), value(2), value(3));
            break;
        case A::kPoint: {
            int32_t edge = 0;
            // The list may have changed since the row was loaded, so the record at this place must
            // still name the row's edge; otherwise the values would land on another edge.
            if (!blend.GetEdgeDistances(index + 1, &edge, &v[0], &v[1]) || edge != row.edgeId)
                return false;
            if (any)
                blend.SetEdgeDistances(index + 1, edge, value(0), value(1));
            break;
        }
    }
    // The flag is set to true here but never to false, so the caller clears it beforehand.
    if (any && written != nullptr)
        *written = true;
    return true;
}

// Builds the list text from the edited values, so typed but unapplied numbers show up in it. For
// kind 0xf00001 and edge 7 the line is the edge word followed by "_7  L=" and the number; the two
// spaces come from the end of the prefix and the start of the value.
std::string BlendRow_FormatLine(const SolidClass& solid, const BlendEdgeRow& row) {
    const int32_t kind = KindOf(solid);
    const BlendKindLayout* layout = BlendPage_Layout(kind);
    if (layout == nullptr)
        return std::string();
    // The two kinds with four values per edge use the short "E", as their lines are the longest.
    const std::string prefix =
        kind == 0xe00200 || kind == 0xe00400 ? std::string("E") : IString_Text(kTextEdge);
    std::string line = prefix + "_" + std::to_string(static_cast<long>(row.edgeId)) + " ";
    for (int i = 0; i < 4; ++i) {
        if (layout->forms[i] == F::kNone)
            continue;
        char number[TXT_SHARED_BUFFER_SIZE] = {};
        if (layout->forms[i] == F::kAngle)
            TXT_FormatAngleDMS(row.edited[i], 6, number, sizeof number);
        else
            TXT_FormatNumber(row.edited[i], number, sizeof number, true, 0);
        line += " " + layout->lineLabels[i].Text() + "=" + number;
    }
    return line;
}

// Builds the controls for the largest case, four value fields and the feature value; LayOut later
// hides what the kind does not use. Data then runs from the solid through LoadRows into rows_,
// from the current row into the fields by SelectRow, back into the row by StoreFields, and to the
// solid only in Apply.
kelSolBlendMultiEdgeEditPage::kelSolBlendMultiEdgeEditPage(kelEntEditDlgC* dialog, uint32_t flags)
    : kelSolidEditPage(dialog, kBlendPageId, flags) {
    kelDialog* d = OwnerDialog();
    EntEdit_AddGroupFrame(this, BLENDPAGE_GROUP, BLENDPAGE_TEXT_GROUP, kelRect(0, 1, 194, 191));
    static const kelRect kLabels[4] = {kelRect(4, 19, 46, 35), kelRect(100, 19, 142, 35),
                                       kelRect(4, 44, 46, 60), kelRect(100, 44, 142, 60)};
    static const kelRect kFields[4] = {kelRect(49, 16, 94, 39), kelRect(145, 16, 190, 39),
                                       kelRect(49, 41, 94, 64), kelRect(145, 41, 190, 64)};
    // A starting text for all four labels; LayOut replaces it with the labels of the kind.
    const std::string radius = IString_Text(BLENDPAGE_TEXT_RADIUS);
    for (int i = 0; i < 4; ++i) {
        AddControl(new kelTextControl(d, BLENDPAGE_LABELS[i], kLabelRight, radius.c_str(), kLabels[i]),
                   false);
        AddControl(new kelEditControl(d, BLENDPAGE_FIELDS[i], 0, "", kFields[i]), false);
        fields_[i].Bind(this, BLENDPAGE_FIELDS[i]);
    }
    // The list is built for a single row of fields: its top at 40 overlaps the second row, which
    // spans 41 to 64. LayOut moves it down when that row is in use.
    list_ = new kelListControl(d, BLENDPAGE_LIST, kTabStop, kelRect(4, 40, 190, 187), 0);
    AddControl(list_, false);
    AddControl(new kelTextControl(d, BLENDPAGE_FEATURE_LABEL, kLabelRight,
                                  IString_Text(kTextFeatureValue).c_str(), kelRect(4, 196, 66, 212)),
               false);
    AddControl(new kelEditControl(d, BLENDPAGE_FEATURE, 0, "", kelRect(69, 193, 114, 216)), false);
    feature_.Bind(this, BLENDPAGE_FEATURE);
}

kelSolBlendMultiEdgeEditPage::~kelSolBlendMultiEdgeEditPage() = default;

// The object must be a solid of a blend kind that carries the flag and has a layout; the other
// methods rely on the layout being there.
bool kelSolBlendMultiEdgeEditPage::IsMultiEdgeBlend(const EntData* object) {
    const auto* solid = dynamic_cast<const SolidClass*>(object);
    if (solid == nullptr || object->Type() != ENT_SOLID)
        return false;
    const int32_t kind = KindOf(*solid);
    return (kind & SOLID_BLEND_FLAG_C) != 0 && BlendPage_Layout(kind) != nullptr;
}

bool kelSolBlendMultiEdgeEditPage::Accept(EntData* object) {
    // The page edits one blend at a time, so a further object is refused as soon as one is held.
    // This is read before AcceptSolid, which may add the object to the list.
    const bool first = Objects().empty();
    return AcceptSolid(object, IsMultiEdgeBlend(object) && first, [](SolidClass&, bool) {});
}

// Null unless exactly one object is held, so callers test the result before using it.
SolidClass* kelSolBlendMultiEdgeEditPage::Blend() const {
    return Objects().size() == 1 ? dynamic_cast<SolidClass*>(Objects()[0]) : nullptr;
}

// Leaving the page takes the marks off the drawing. Entering it lays the controls out for the kind
// and marks the current row's edge again.
void kelSolBlendMultiEdgeEditPage::Activate(bool active, bool setFocus) {
    kelSolidEditPage::Activate(active, setFocus);
    if (!active) {
        marks_.Clear();
        return;
    }
    if (!saved_) {
        // Every later layout starts from the constructed places.
        kelControl* list = FindControl(BLENDPAGE_LIST);
        kelControl* group = FindControl(BLENDPAGE_GROUP);
        // Both rectangles are needed. If either cannot be read, saved_ stays false, LayOut moves
        // nothing, and the next activation tries again.
        if (list != nullptr && group != nullptr && list->GetRect(&listRect_, 1) &&
            group->GetRect(&groupRect_, 1))
            saved_ = true;
    }
    LayOut();
    MarkRowEdge(current_);
}

// Fits the controls to the kind of the blend. It starts from the saved rectangles every time, so
// repeated calls do not add up their shifts. It also sets shown_, which SelectRow and StoreFields
// use to tell which fields count.
void kelSolBlendMultiEdgeEditPage::LayOut() {
    SolidClass* blend = Blend();
    const BlendKindLayout* layout = blend != nullptr ? BlendPage_Layout(KindOf(*blend)) : nullptr;
    if (layout == nullptr)
        return;
    kelDialog* dialog = OwnerDialog();
    const bool featureShown = Solid_BlendHasDistance(*blend, -1);
    for (int i = 0; i < 4; ++i) {
        shown_[i] = !layout->fieldLabels[i].Empty();
        dialog->SetItemText(BLENDPAGE_LABELS[i], layout->fieldLabels[i].Text().c_str());
        dialog->ShowItem(BLENDPAGE_LABELS[i], shown_[i]);
        dialog->ShowItem(BLENDPAGE_FIELDS[i], shown_[i]);
        fields_[i].SetAngleMode(layout->forms[i] == F::kAngle);
    }
    dialog->ShowItem(BLENDPAGE_FEATURE_LABEL, featureShown);
    dialog->ShowItem(BLENDPAGE_FEATURE, featureShown);
    if (!saved_)
        return;
    // With the feature row hidden, the group box and the list grow by its height: in constructed
    // places the box bottom goes from 191 to 216, level with the bottom of the feature field, and
    // the list bottom from 187 to 212.
    const int16_t extra = featureShown ? 0 : kRowStep;
    kelRect group = groupRect_;
    group.bottom = static_cast<int16_t>(group.bottom + extra);
    kelRect list = listRect_;
    // The second row of fields ends at 64, so the list top moves from 40 to 65 to clear it.
    if (shown_[2] || shown_[3])
        list.top = static_cast<int16_t>(list.top + kRowStep);
    list.bottom = static_cast<int16_t>(list.bottom + extra);
    // The saved rectangles end one past their last pixel; placing takes the last pixel.
    for (auto [id, r] : {std::pair{BLENDPAGE_GROUP, group}, std::pair{BLENDPAGE_LIST, list}})
        if (kelControl* c = FindControl(id))
            c->SetRect(
                kelRect(r.left, r.top, static_cast<int16_t>(r.right - 1), static_cast<int16_t>(r.bottom - 1)),
                0, 0);
}

void kelSolBlendMultiEdgeEditPage::Manage() {
    kelSolidEditPage::Manage();
    if (LoadRows()) {
        FillRowList();
        // With an empty list nothing is selected, and SelectRow then shows the "no edge" caption.
        if (list_ != nullptr && !rows_.empty())
            list_->SetCurSel(0);
        SelectRow();
    } else if (list_ != nullptr) {
        list_->ResetContent();
        SelectRow();
    }
}

// Rows and current_ are dropped together, so a later StoreFields finds no current row and cannot
// carry typed text of the old blend into the new one.
void kelSolBlendMultiEdgeEditPage::Reset() {
    kelSolidEditPage::Reset();
    marks_.Clear();
    current_ = -1;
    rows_.clear();
    for (SolidRowField& f : fields_)
        f.Clear();
    feature_.Clear();
}

bool kelSolBlendMultiEdgeEditPage::LoadRows() {
    rows_.clear();
    SolidClass* blend = Blend();
    if (blend == nullptr || !blend->data.BlendEdges)
        return false;
    // The owner is redrawn with its selected flag off, and the flag is put back right after, so
    // the selection itself does not change.
    if (EntData* owner = Solid_FindFeatureOwner(blend, false, false)) {
        const uint8_t selected = owner->Flags().selected;
        owner->Flags().SetSelected(0);
        owner->DrawAs(5);
        owner->Flags().SetSelected(selected);
    }
    double value = 0.0;
    if (Solid_GetBlendDistance(*blend, &value))
        feature_.SetValue(UNIT_ToDisplay(value, kDocumentUnit));
    else
        feature_.SetValue(0.0);
    // A record that does not load gets no row, so rows_ can be shorter than the feature's list.
    const auto count = static_cast<int32_t>(blend->data.BlendEdges->size());
    rows_.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        BlendEdgeRow row;
        if (BlendRow_Load(*blend, i, &row))
            rows_.push_back(row);
    }
    return true;
}

bool kelSolBlendMultiEdgeEditPage::FillRowList() {
    if (list_ == nullptr)
        return false;
    list_->SetRedraw(0);
    list_->ResetContent();
    SolidClass* blend = Blend();
    if (blend != nullptr)
        for (const BlendEdgeRow& row : rows_)
            list_->AddItem(BlendRow_FormatLine(*blend, row).c_str(), 0);
    list_->SetRedraw(1);
    return blend != nullptr;
}

// Makes the list's selection the current row: keeps what was typed for the old row, loads the
// fields, marks the edge and writes the caption. Without a usable selection it clears the fields
// and marks instead.
void kelSolBlendMultiEdgeEditPage::SelectRow() {
    kelDialog* dialog = OwnerDialog();
    SolidClass* blend = Blend();
    int32_t selected = -1;
    if (blend == nullptr || list_ == nullptr || !list_->GetCurSel(&selected, nullptr, 0) || selected < 0 ||
        selected >= static_cast<int32_t>(rows_.size())) {
        // What was typed for the row that was current stays with it.
        StoreFields();
        for (SolidRowField& f : fields_)
            f.Clear();
        current_ = -1;
        MarkRowEdge(-1);
        dialog->SetItemText(BLENDPAGE_GROUP, IString_Text(BLENDPAGE_TEXT_NO_EDGE).c_str());
        return;
    }
    // Choosing the current row again skips the reload, so text typed but not yet stored is not
    // overwritten.
    if (selected != current_) {
        // Must run while current_ still names the old row, or the typed values would go to the new
        // one. If something changed, the list is refilled because its lines show the values, and
        // scroll position and selection are restored.
        if (StoreFields()) {
            int32_t top = 0;
            list_->GetTopIndex(&top);
            FillRowList();
            list_->SetTopIndex(top);
            list_->SetCurSel(selected);
        }
        const BlendEdgeRow& row = rows_[static_cast<std::size_t>(selected)];
        for (int i = 0; i < 4; ++i) {
            if (shown_[i])
                fields_[i].SetValue(row.edited[i]);
            else
                fields_[i].Clear();
        }
        current_ = selected;
    }
    MarkRowEdge(current_);
    // The bit 0x200000 of the kind picks the word: 0xf00001 has it and gets the chamfer text,
    // 0xd00001 lacks it and gets the blend text.
    const uint32_t word =
        (KindOf(*blend) & kFlagCaption) != 0 ? BLENDPAGE_TEXT_CHAMFER_EDGE : BLENDPAGE_TEXT_BLEND_EDGE;
    char caption[256];
    // current_ counts from 0 and the caption from 1, so the first of three rows reads "1 / 3". A
    // text too long for the buffer is cut off by snprintf.
    std::snprintf(caption, sizeof caption, "%s %ld / %ld", IString_Text(word).c_str(),
                  static_cast<long>(current_ + 1), static_cast<long>(rows_.size()));
    dialog->SetItemText(BLENDPAGE_GROUP, caption);
}

// Moves typed values into the current row and reports whether there were any. Hidden fields are
// passed over, and the solid is not touched; that waits for Apply.
bool kelSolBlendMultiEdgeEditPage::StoreFields() {
    if (current_ < 0 || current_ >= static_cast<int32_t>(rows_.size()))
        return false;
    BlendEdgeRow& row = rows_[static_cast<std::size_t>(current_)];
    bool changed = false;
    for (int i = 0; i < 4; ++i) {
        double typed = 0.0;
        if (!shown_[i] || !fields_[i].Changed(&typed))
            continue;
        row.edited[i] = typed;
        fields_[i].SetValue(typed);
        changed = true;
    }
    return changed;
}

// Shows the row's edge on the parent solid. Marks are cleared when the page is inactive, the index
// has no row, or the blend or its parent is missing, so no mark outlives the row it belongs to.
void kelSolBlendMultiEdgeEditPage::MarkRowEdge(int32_t index) {
    SolidClass* blend = Blend();
    EntData* parent = FilletParent(blend);
    if (blend == nullptr || parent == nullptr || !IsActive() || index < 0 ||
        index >= static_cast<int32_t>(rows_.size())) {
        marks_.Clear();
        return;
    }
    const BlendEdgeRow& row = rows_[static_cast<std::size_t>(index)];
    std::vector<Pt3D> diamonds;
    const BlendKindLayout* layout = BlendPage_Layout(KindOf(*blend));
    // For position kinds value 1 is the place along the edge. It is kept unconverted in the row,
    // so it can go to GEI_PointOnEdgeAt directly. The second diamond appears only if the edited
    // point differs from the stored one, or if the stored one could not be found.
    if (layout != nullptr && layout->access == A::kPoint) {
        Pt3D stored, edited;
        if (GEI_PointOnEdgeAt(parent, row.edgeId, row.loaded[1], &stored) != 0)
            diamonds.push_back(stored);
        if (GEI_PointOnEdgeAt(parent, row.edgeId, row.edited[1], &edited) != 0 &&
            (diamonds.empty() || EntEdit_PointMoved(stored, edited)))
            diamonds.push_back(edited);
    }
    EntData* owner = Solid_FindFeatureOwner(blend, false, false);
    // A blend without a feature owner stands in for it as the first argument.
    marks_.Show(owner != nullptr ? owner : blend, SolidPageMarks::PartKind::kEdges, {{parent, row.edgeId}},
                std::move(diamonds));
}

// A double click jumps to the first value field with its text selected, ready to be overtyped.
// Other list events leave event->result as it was.
void kelSolBlendMultiEdgeEditPage::OnListEvent(kelEvent* event) {
    if (event->code == KEL_LIST_DBLCLK) {
        FocusAll(this, BLENDPAGE_FIELDS[0]);
        event->result = 1;
    } else if (event->code == KEL_LIST_SELCHANGE) {
        SelectRow();
        event->result = 1;
    }
}

void kelSolBlendMultiEdgeEditPage::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event != nullptr && controlId == BLENDPAGE_LIST)
        OnListEvent(event);
}

// Takes over the text still in the fields, sorts out which rows can be written, and writes them
// together with the feature value in one WriteSolids call. With nothing to write it returns before
// that call.
void kelSolBlendMultiEdgeEditPage::Apply() {
    StoreFields();
    SolidClass* blend = Blend();
    if (blend == nullptr || LiveObjects().size() != 1)
        return;
    double typed = 0.0;
    // The feature field is asked only if this blend has such a value; otherwise typed stays 0 and
    // featureValue goes unused.
    const bool featureChanged = Solid_BlendHasDistance(*blend, -1) && feature_.Changed(&typed);
    const double featureValue = UNIT_FromDisplay(typed, kDocumentUnit);
    // The rows to write: changed, and their records still in the feature.
    std::vector<int32_t> write;
    // Rows whose record is gone are left out while the others are still written. The flag is
    // raised once however many are missing, so the user sees a single message.
    bool gone = false;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const BlendEdgeRow& row = rows_[i];
        bool changed = false;
        for (int v = 0; v < 4; ++v)
            changed = changed || ValueChanged(row, v);
        if (!changed)
            continue;
        // A record keyed by edge must still be there; a position record must
        // still name the row's edge.
        const BlendKindLayout* layout = BlendPage_Layout(KindOf(*blend));
        bool present = false;
        if (layout != nullptr && layout->access == A::kPoint) {
            BlendEdgeRow now;
            present = BlendRow_Load(*blend, static_cast<int32_t>(i), &now) && now.edgeId == row.edgeId;
        } else {
            // These kinds are keyed by edge id, so a record that merely moved within the list
            // still counts as present.
            present = blend->FindEdgeRecord(row.edgeId) != nullptr;
        }
        if (!present) {
            gone = true;
            continue;
        }
        write.push_back(static_cast<int32_t>(i));
    }
    if (gone)
        RefuseValue(SOLIDPAGE_TEXT_ROW_GONE, SOLIDPAGE_TEXT_ROWS_TITLE);
    if (!featureChanged && write.empty())
        return;
    // The lambda holds write by reference, so it has to run before Apply returns. The feature
    // value is set before the edge rows.
    WriteSolids([this, &write, featureChanged, featureValue](SolidClass& s) {
        if (featureChanged)
            Solid_SetBlendDistance(s, featureValue);
        for (int32_t i : write) {
            bool written = false;
            BlendRow_Store(s, i, rows_[static_cast<std::size_t>(i)], &written);
        }
    });
}

kelEntEditCtlPage* entedit_MakeBlendMultiEdgePage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelSolBlendMultiEdgeEditPage(dialog, SolidPage_Flags(general));
}
