// The colour, point, vector and bounds pages (see sharg_triple_pages.h).
#include "modeling/dialogs/render/material/sharg_triple_pages.h"

#include <algorithm>
#include <cstring>

#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/dialogs/render/material/material_texts.h"
#include "modeling/dialogs/render/material/rendermaterialdlg.h"
#include "modeling/display/colortable/colortable.h"
#include "modeling/inputsets/inputsets.h"
#include "modeling/photorender/kelshader.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/slider.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"
#include "platform/render/kit_args.h"
#include "platform/win/winpaint.h"

namespace {

// Edits the arguments made of three or six numbers. The colour page holds one current colour and
// keeps its name list, fields, sliders and painted swatch in step with it, using a flag per row to
// stop text set by the program from being taken for typing. The point, vector and bounds pages
// share a base that lays out the fields, ties each corner to an input set of the dialog and reads
// the fields back. Activation loads the argument into the controls, and Apply writes the controls'
// value to the shader and reports the change.
constexpr int16_t kLeft = 316, kTop = 50, kRight = 450;
// The three tables run in parallel: a row number picks the field, slider and label of the same
// component, in the order that Component uses.
constexpr std::array<int32_t, 3> kColourFields = {SHARG_RED_FIELD, SHARG_GREEN_FIELD, SHARG_BLUE_FIELD};
constexpr std::array<int32_t, 3> kColourSliders = {SHARG_RED_SLIDER, SHARG_GREEN_SLIDER, SHARG_BLUE_SLIDER};
constexpr std::array<uint32_t, 3> kColourLabels = {mattext::kRed, mattext::kGreen, mattext::kBlue};

int16_t I16(int v) {
    return static_cast<int16_t>(v);
}

bool IsSliderMove(const kelEvent* event) {
    // Tests a span of codes, so it relies on the slider's event codes lying together between these
    // two.
    return event->code >= KEL_SLIDER_VALCHANGE && event->code <= KEL_SLIDER_VAL_MIN;
}

// A whole number in the field: its magnitude; false when the field holds none.
bool ReadWhole(kelEditControl* field, uint32_t* value) {
    // Leading spaces and one sign are skipped and reading stops at the first other character:
    // "-12" gives 12 and "40x" gives 40.
    const std::string text = field->GetWholeText();
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    uint32_t v = 0;
    const std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        // Holding the number at 1000000 after each digit keeps the next step at 10000009 at most,
        // so a long row of digits cannot overflow, yet the result stays far above 255 and is still
        // seen as too large.
        v = std::min<uint32_t>(v * 10 + static_cast<uint32_t>(text[i] - '0'), 1000000u);
        ++i;
    }
    *value = v;
    return i > start;
}

std::string Triple(const std::string& a, const std::string& b, const std::string& c) {
    // Each part is cut to 15 characters, so a triple is at most 51 characters long: 45 of values
    // and 6 of brackets and separators.
    return "[" + a.substr(0, 15) + ", " + b.substr(0, 15) + ", " + c.substr(0, 15) + "]";
}

}  // namespace

// ---- Colour ----

ColorCtlPage::ColorCtlPage(kelRenderMaterialDlgC& owner, uint32_t flags)
    : ShArgCtlPage(owner, 3, "Color", flags) {
    names_ = Add(new kelDropDownControl(&owner, SHARG_COLOR_NAME, 0, kelRect(kLeft, kTop, kRight, 210)));
    for (int row = 0; row < 3; ++row) {
        // The rows start at 80, 106 and 132, below the name list's closed box.
        const int16_t top = I16(kTop + 30 + row * 26);
        // A label's id is one less than its field's id.
        Add(new kelTextControl(&owner, kColourFields[row] - 1, 0, IString_Text(kColourLabels[row]).c_str(),
                               kelRect(kLeft, I16(top + 3), 356, I16(top + 19))));
        fields_[row] =
            Add(new kelEditControl(&owner, kColourFields[row], 0, "", kelRect(358, top, 394, I16(top + 21))));
        sliders_[row] = Add(
            new kelSliderControl(&owner, kColourSliders[row], 0, kelRect(398, top, kRight, I16(top + 20))));
        // The positions are the component values themselves, so no mapping is needed.
        sliders_[row]->SetRange(0, 255);
        sliders_[row]->SetLineSize(4);
        sliders_[row]->SetPageSize(32);
    }
    // The named colours sorted by their names byte for byte.
    if (gColorTable != nullptr) {
        // order_ turns a list position into a table entry. Entries without a name are left out, so
        // the two numberings differ even before sorting. Without a colour table the list stays
        // empty.
        for (int32_t entry = 0; entry < COLORTABLE_FILE_END; ++entry) {
            const char* name = gColorTable->EntryName(entry);
            if (name != nullptr && *name != '\0')
                order_.push_back(entry);
        }
        // Entries of equal name keep their table order. The list is then filled in this same
        // order, which must hold for as long as positions are looked up in order_.
        std::stable_sort(order_.begin(), order_.end(), [](int32_t a, int32_t b) {
            return std::strcmp(gColorTable->EntryName(a), gColorTable->EntryName(b)) < 0;
        });
        names_->SetRedraw(0);
        for (const int32_t entry : order_)
            names_->AddString(gColorTable->EntryName(entry));
        names_->SetRedraw(1);
    }
}

uint8_t& ColorCtlPage::Component(int row) {
    // Returns a reference, so callers also assign through it. A row other than 0 or 1 means blue.
    return row == 0 ? colour_.red : row == 1 ? colour_.green : colour_.blue;
}

int ColorCtlPage::RowOf(int32_t controlId, bool slider) {
    // The result is -1 for the id of another control, and callers test for that before they use
    // the row as an index.
    const auto& ids = slider ? kColourSliders : kColourFields;
    for (int row = 0; row < 3; ++row)
        if (ids[row] == controlId)
            return row;
    return -1;
}

void ColorCtlPage::ShowComponents() {
    for (int row = 0; row < 3; ++row) {
        fields_[row]->SetText(std::to_string(Component(row)).c_str());
        sliders_[row]->SetPos(Component(row));
    }
}

void ColorCtlPage::PaintSwatch(bool erase) {
    // Only asks for the swatch's rectangle to be repainted; the drawing is done when the dialog's
    // paint event reaches HandleControlEvent.
    const RECT r{swatch_.left, swatch_.top, swatch_.right, swatch_.bottom};
    InvalidateRect(owner_.GetHwnd(), &r, erase);
}

void ColorCtlPage::Activate(bool active, bool setFocus) {
    // Sets the argument type for the test below. It has to run before the shader is used, since
    // the type is 0 when the page goes off.
    ShArgCtlPage::Activate(active, setFocus);
    if (ArgType() == KIT_COLOR) {
        kelShader* shader = Shader();
        const char* name = ArgName().c_str();
        Color8 low, high;
        bool noLow[3] = {true, true, true}, noHigh[3] = {true, true, true};
        const bool ranged = shader->HasArgConstraint(name, false) &&
                            shader->GetArgColorRange(name, &low, noLow, &high, noHigh);
        if (ranged) {
            const auto end = [](const Color8& c, const bool* unbounded) {
                return Triple(sharg_FormatIntEnd(c.red, unbounded[0]),
                              sharg_FormatIntEnd(c.green, unbounded[1]),
                              sharg_FormatIntEnd(c.blue, unbounded[2]));
            };
            owner_.ShowHint(sharg_RangeText(end(low, noLow), end(high, noHigh)), "");
        }
        // The value is the argument's own whether or not it has a range.
        Color8 value;
        // Without a value of its own the argument shows the low end of its range, or a default
        // Color8 when it has no range either. This only fills the controls; nothing is written by
        // it.
        if (!shader->GetArgColor(name, &value))
            value = ranged ? low : Color8{};
        colour_ = value;
        for (int row = 0; row < 3; ++row)
            setBySlider_[row] = 0;
        ShowComponents();
        SelectMatchingName();
    }
    // Reached for other types and on deactivation too. Going off asks for the background to be
    // erased so that the old colour disappears; going on does not, as the paint covers the whole
    // rectangle.
    PaintSwatch(!active);
}

void ColorCtlPage::SelectMatchingName() {
    if (gColorTable == nullptr)
        return;
    const int index = gColorTable->FindRGB(colour_, -1, 0);
    if (index >= 0 && index < COLORTABLE_FILE_END) {
        // The table index has to be turned into a list position: with order_ holding 7, 2, 5,
        // index 2 selects position 1. A colour that is not in the table, or whose entry has no
        // name, clears the selection.
        const auto at = std::find(order_.begin(), order_.end(), index);
        if (at != order_.end()) {
            names_->SetCurSel(static_cast<int32_t>(at - order_.begin()));
            return;
        }
    }
    names_->SetCurSel(-1);
}

void ColorCtlPage::HandleControlEvent(int32_t controlId, kelEvent* event) {
    // The paint event carries the dialog's own id, so it is handled before the type test. It
    // leaves event->result alone.
    if (controlId == owner_.GetId() && event->code == KEL_DLG_PAINT) {
        if (IsActive()) {
            win2d_SetColor(colour_);
            win2d_FillRect(2, swatch_.left, swatch_.top, swatch_.right, swatch_.bottom, 0);
            win2d_SetColor(Color8{0, 0, 0});
            win2d_FillRect(5, swatch_.left, swatch_.top, swatch_.right, swatch_.bottom, 0);
        }
        return;
    }
    if (ArgType() != KIT_COLOR)
        return;
    if (controlId == SHARG_COLOR_NAME && event->code == KEL_LIST_SELCHANGE) {
        int32_t position = -1;
        // The position is checked against order_ because it is used as an index into it just
        // below.
        if (!names_->GetCurSel(&position, nullptr, 0) || position < 0 ||
            position >= static_cast<int32_t>(order_.size()) || gColorTable == nullptr)
            return;
        int16_t valid = 0;
        Color8 chosen;
        gColorTable->GetRGB(&chosen, order_[static_cast<std::size_t>(position)], &valid);
        // An entry without a valid colour leaves the current colour and the argument as they were.
        if (!valid)
            return;
        colour_ = chosen;
        // The fields show the colour without writing it once per component:
        // the one write follows.
        for (int row = 0; row < 3; ++row)
            setBySlider_[row] = 1;
        ShowComponents();
        for (int row = 0; row < 3; ++row)
            setBySlider_[row] = 0;
        PaintSwatch(false);
        Apply();
        event->result = 1;
        return;
    }
    if (const int row = RowOf(controlId, false); row >= 0 && event->code == KEL_EDIT_TEXTCHANGE) {
        // Marked as handled even when the change is ignored below, because it did come from one of
        // this page's fields.
        event->result = 1;
        if (setBySlider_[row] != 0 || fields_[row]->IsSettingText())
            return;
        uint32_t value = 0;
        // The value is 0 when the field holds no digits, so emptying a field sets its component to
        // 0.
        ReadWhole(fields_[row], &value);
        if (value > 255) {
            // A component is held to 0..255, with a beep.
            value = 255;
            owner_.Beep();
            // Typing 300 puts 255 into the field. The flag makes the text change caused by this
            // return early, so the value is written once, by the Apply below.
            setBySlider_[row] = 1;
            fields_[row]->SetText("255");
            setBySlider_[row] = 0;
        }
        Component(row) = static_cast<uint8_t>(value);
        // The slider follows the typed value, which is at most 255 by now and so fits both the
        // cast and the slider's range.
        sliders_[row]->SetPos(static_cast<uint16_t>(value));
        PaintSwatch(false);
        SelectMatchingName();
        Apply();
        return;
    }
    if (const int row = RowOf(controlId, true); row >= 0 && IsSliderMove(event)) {
        uint16_t position = 0;
        sliders_[row]->GetPos(&position);
        Component(row) = static_cast<uint8_t>(std::min<uint16_t>(position, 255));
        // Only this event writes the argument and looks up the name. The other slider events just
        // update the field and the swatch, so the shader is not written at every step of a drag.
        if (event->code == KEL_SLIDER_PAGE_VALDROP) {
            SelectMatchingName();
            Apply();
            return;
        }
        // The flag keeps the field's text change from writing the argument in the middle of a
        // drag.
        setBySlider_[row] = 1;
        fields_[row]->SetText(std::to_string(Component(row)).c_str());
        setBySlider_[row] = 0;
        event->result = 1;
        PaintSwatch(false);
    }
}

void ColorCtlPage::Apply() {
    kelShader* shader = Shader();
    if (ArgType() != KIT_COLOR || shader == nullptr)
        return;
    Color8 current;
    // An unchanged colour is not written, so the preview is not marked out of date for nothing. A
    // value that cannot be read counts as different.
    if (!shader->GetArgColor(ArgName().c_str(), &current) || colour_.NotEqual(current)) {
        shader->SetArgColor(ArgName().c_str(), colour_);
        Changed();
    }
}

// ---- Point, vector, bounds ----

TripleCtlPage::TripleCtlPage(kelRenderMaterialDlgC& owner, int32_t pageId, const char* title, uint32_t flags,
                             int32_t firstField, const std::array<uint32_t, 3>& labels, int corners,
                             bool direction)
    : ShArgCtlPage(owner, pageId, title, flags), corners_(corners), direction_(direction) {
    // Fields are numbered corner * 3 + axis and their ids go up by two, leaving room for each
    // label's id. The second corner's first field therefore has index 3, id firstField + 6 and top
    // 50 + 78 + 8 = 136.
    for (int corner = 0; corner < corners; ++corner) {
        for (int axis = 0; axis < 3; ++axis) {
            const int32_t id = firstField + (corner * 3 + axis) * 2;
            const int16_t top = I16(kTop + (corner * 3 + axis) * 26 + corner * 8);
            Add(new kelTextControl(&owner, id - 1, 0, IString_Text(labels[axis]).c_str(),
                                   kelRect(kLeft, I16(top + 3), 346, I16(top + 19))));
            fields_[corner * 3 + axis] =
                Add(new kelFloatControl(&owner, id, 0, 0.0, kelRect(348, top, kRight, I16(top + 21))));
        }
        // The corner's label and field pairs, without a title control; the
        // set joins the dialog's sets without becoming active.
        const int32_t first = firstField + corner * 6;
        // Gives the label id and field id of one axis: axis 2 yields first + 3 and first + 4. A
        // corner takes six ids in all.
        const auto pair = [first](int axis) {
            return kelInputPairIds{first + axis * 2 - 1, first + axis * 2};
        };
        // The kind of set made here is what ShowPoint casts back to, going by the same direction
        // flag, so the two choices must stay alike.
        if (direction)
            sets_[corner] = std::make_unique<kelInputSetVector>(&owner, 0, 0, pair(0), pair(1), pair(2));
        else
            sets_[corner] = std::make_unique<kelInputSetXYZ>(&owner, 0, 0, pair(0), pair(1), pair(2));
        // The dialog is handed a plain pointer, while the page keeps ownership through its
        // unique_ptr.
        owner.AddInputSet(sets_[corner].get(), false);
    }
}

// Defined here, where the input set classes are complete, as deleting them through unique_ptr
// requires.
TripleCtlPage::~TripleCtlPage() = default;

void TripleCtlPage::ShowPoint(int corner, const Pt3D& point) {
    // The static casts rely on the constructor having made a vector set exactly when direction_ is
    // set.
    if (direction_)
        static_cast<kelInputSetVector*>(sets_[corner].get())->SetVector(point, true);
    else
        static_cast<kelInputSetXYZ*>(sets_[corner].get())->SetXYZ(point, true);
}

void TripleCtlPage::UseInputSets(bool inUse) {
    for (int corner = 0; corner < corners_; ++corner) {
        inUse_[corner] = inUse;
        // A set going out of use hands the dialog back its own set.
        if (!inUse && sets_[corner] && owner_.CurrentInputSet() == sets_[corner].get())
            owner_.SetActiveInputSet(owner_.OwnInputSet());
    }
    // With two corners it is the first one's set that becomes active.
    if (inUse && sets_[0])
        owner_.SetActiveInputSet(sets_[0].get());
}

void TripleCtlPage::ReadPoint(int corner, Pt3D* point) const {
    // A field without a readable value leaves its coordinate as it was, so callers pass the point
    // they already hold rather than a fresh one.
    double value = 0;
    if (Field(corner, 0)->GetValue(&value))
        point->x = value;
    if (Field(corner, 1)->GetValue(&value))
        point->y = value;
    if (Field(corner, 2)->GetValue(&value))
        point->z = value;
}

void TripleCtlPage::ShowRange(bool toDisplay) {
    Pt3D low, high;
    bool noLow[3] = {true, true, true}, noHigh[3] = {true, true, true};
    if (!Shader()->GetArgPointRanges(ArgName().c_str(), &low, noLow, &high, noHigh))
        return;
    // Lengths are shown in the document's unit. Unbounded ends are converted as well, but their
    // numbers do not appear, because the flags make the formatting use words instead.
    if (toDisplay) {
        UNIT_PointToDisplay(&low, low, UNIT_DOCUMENT);
        UNIT_PointToDisplay(&high, high, UNIT_DOCUMENT);
    }
    const auto end = [](const Pt3D& p, const bool* unbounded) {
        return Triple(sharg_FormatFloatEnd(p.x, unbounded[0]), sharg_FormatFloatEnd(p.y, unbounded[1]),
                      sharg_FormatFloatEnd(p.z, unbounded[2]));
    };
    owner_.ShowHint(sharg_RangeText(end(low, noLow), end(high, noHigh)), "");
}

bool TripleCtlPage::OwnsField(int32_t controlId) const {
    // Covers the corners in use only and not the labels, so a label's id gives false.
    for (int i = 0; i < corners_ * 3; ++i)
        if (fields_[i] != nullptr && fields_[i]->GetId() == controlId)
            return true;
    return false;
}

PointCtlPage::PointCtlPage(kelRenderMaterialDlgC& owner, uint32_t flags)
    : TripleCtlPage(owner, 4, "Point", flags, SHARG_POINT_X, {mattext::kX, mattext::kY, mattext::kZ}, 1,
                    false) {}

void PointCtlPage::Activate(bool active, bool setFocus) {
    ShArgCtlPage::Activate(active, setFocus);
    // Comes before the type test, so the page lets go of the dialog's active set whenever it goes
    // off or meets an argument of another type.
    UseInputSets(false);
    if (ArgType() != KIT_POINT || !Shader()->HasArgConstraint(ArgName().c_str(), false))
        return;
    ShowRange(true);
    Pt3D value;
    if (!Shader()->GetArgPoint(ArgName().c_str(), &value))
        value = Pt3D(0, 0, 0);
    // point_ is kept in display units, the same as the fields; the shader's value stays in its own
    // units.
    UNIT_PointToDisplay(&point_, value, UNIT_DOCUMENT);
    ShowPoint(0, point_);
    // The set becomes active only after the fields hold the argument's value.
    UseInputSets(true);
}

void PointCtlPage::HandleControlEvent(int32_t controlId, kelEvent* event) {
    // A change the program makes counts too: a point picked through the
    // input set reaches the argument.
    if (OwnsField(controlId) && event->code == KEL_EDIT_TEXTCHANGE) {
        Apply();
        event->result = 1;
    }
}

void PointCtlPage::Apply() {
    if (ArgType() != KIT_POINT || Shader() == nullptr)
        return;
    ReadPoint(0, &point_);
    // The conversion goes into a separate point, so point_ stays in display units for the next
    // ReadPoint, which may keep some of its coordinates.
    Pt3D stored;
    UNIT_PointFromDisplay(&stored, point_, UNIT_DOCUMENT);
    Shader()->SetArgPoint(ArgName().c_str(), stored);
    Changed();
}

VectorCtlPage::VectorCtlPage(kelRenderMaterialDlgC& owner, uint32_t flags)
    : TripleCtlPage(owner, 5, "Vector", flags, SHARG_VECTOR_X, {mattext::kDX, mattext::kDY, mattext::kDZ}, 1,
                    true) {}

void VectorCtlPage::Activate(bool active, bool setFocus) {
    ShArgCtlPage::Activate(active, setFocus);
    // Runs for every type, as on the point page, so that a deactivated page gives up the input
    // set.
    UseInputSets(false);
    if (ArgType() != KIT_VECTOR || !Shader()->HasArgConstraint(ArgName().c_str(), false))
        return;
    ShowRange(false);
    // An argument without a value shows a direction along Z instead of a zero vector, which would
    // have no direction.
    if (!Shader()->GetArgVector(ArgName().c_str(), &vector_))
        vector_ = Pt3D(0, 0, 1);
    ShowPoint(0, vector_);
    UseInputSets(true);
}

void VectorCtlPage::HandleControlEvent(int32_t controlId, kelEvent* event) {
    // A change the program makes counts too: a point picked through the
    // input set reaches the argument.
    if (OwnsField(controlId) && event->code == KEL_EDIT_TEXTCHANGE) {
        Apply();
        event->result = 1;
    }
}

void VectorCtlPage::Apply() {
    if (ArgType() != KIT_VECTOR || Shader() == nullptr)
        return;
    // The components are written as they stand in the fields: a vector is shown without unit
    // conversion, so there is none to undo.
    ReadPoint(0, &vector_);
    Shader()->SetArgVector(ArgName().c_str(), vector_);
    Changed();
}

BoundsCtlPage::BoundsCtlPage(kelRenderMaterialDlgC& owner, uint32_t flags)
    : TripleCtlPage(owner, 4, "Point", flags, SHARG_BOUNDS_FIRST, {mattext::kX, mattext::kY, mattext::kZ}, 2,
                    false) {}

void BoundsCtlPage::Activate(bool active, bool setFocus) {
    ShArgCtlPage::Activate(active, setFocus);
    UseInputSets(false);
    if (ArgType() != KIT_BOUNDS)
        return;
    // The range only feeds the hint here; the corners are loaded and shown whether or not the
    // argument has one.
    if (Shader()->HasArgConstraint(ArgName().c_str(), false))
        ShowRange(false);
    if (!Shader()->GetArgBounds(ArgName().c_str(), &first_, &second_))
        first_ = second_ = Pt3D(0, 0, 0);
    ShowPoint(0, first_);
    ShowPoint(1, second_);
    UseInputSets(true);
}

void BoundsCtlPage::HandleControlEvent(int32_t controlId, kelEvent* event) {
    if (!OwnsField(controlId) || event->code != KEL_EDIT_TEXTCHANGE)
        return;
    // Text set by the program is ignored, unlike on the point and vector pages. Filling the six
    // fields one by one would otherwise write a mix of new and old coordinates after each of them.
    // An event without a control is treated as typing.
    if (event->control != nullptr && event->control->IsSettingText())
        return;
    Apply();
    event->result = 1;
}

void BoundsCtlPage::Apply() {
    if (ArgType() != KIT_BOUNDS || Shader() == nullptr)
        return;
    // Both corners are read even when one field changed, because the argument takes them as a
    // pair.
    ReadPoint(0, &first_);
    ReadPoint(1, &second_);
    Shader()->SetArgBounds(ArgName().c_str(), first_, second_);
    Changed();
}
