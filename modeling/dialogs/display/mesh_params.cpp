// The "Mesh Parameters" dialog (see mesh_params.h).
#include "modeling/dialogs/display/mesh_params.h"

#include <algorithm>
#include <cmath>

#include "modeling/acis/mesh/facets.h"
#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/ports/refresh_port.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/slider.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/msgbox/msgbox.h"

namespace {

// Shows four faceting values as paired fields and sliders, and facets model entities with them on
// request. The members hold the exact values with lengths in inches; ShowValues converts them for
// the controls, and ReadFields goes the other way, parsing just the fields flagged in edited_.
// HandleEvent routes an event and then lets UpdateButtons decide whether Preview and OK are
// available. Preview facets with the values in the fields without storing them and remembers the
// entities in previewed_, OK stores the values in the members, and RestorePreviewed puts the
// entities back when the dialog ends otherwise.
constexpr int32_t kDialogId = 100;
constexpr uint32_t kTitle = 2728;
constexpr uint32_t kGridLabel = 2729;
constexpr uint32_t kSurfaceLabel = 2730;
constexpr uint32_t kNormalLabel = 2731;
constexpr uint32_t kEdgeLabel = 2732;
constexpr uint32_t kValuesGroup = 2733;
constexpr uint32_t kPreviewGroup = 2734;
constexpr uint32_t kPreviewText = 2735;
constexpr uint32_t kPolygonsLabel = 2736;
constexpr uint32_t kNodesLabel = 2737;
constexpr uint32_t kDefaultsText = 2738;
constexpr uint32_t kFineText = 2739;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;
// Refusals of values outside their ranges.
constexpr uint32_t kBadNormal = 10841;
constexpr uint32_t kBadLength = 10842;
constexpr uint32_t kBadGrid = 10843;
constexpr uint32_t kRight = 0x4;
constexpr uint32_t kPlacement = 0x10000000;
constexpr double kMaxNormalTolerance = 90.0;
// The fields in the order of the dialog's values.
constexpr int32_t kValueFields[4] = {MESHPARAMS_GRID, MESHPARAMS_SURFACE, MESHPARAMS_NORMAL, MESHPARAMS_EDGE};

// The index found here addresses edited_ and the values array of ReadFields, which follow the
// order of kValueFields; the normal tolerance, for instance, gives 2. Callers pass field ids
// alone, because the -1 for an unknown id would turn into a huge index when cast to size_t.
int FieldIndex(int32_t id) {
    for (int i = 0; i < 4; ++i)
        if (kValueFields[i] == id)
            return i;
    return -1;
}

// One value row: label, field and slider, with the slider's range and steps
// given the starting surface tolerance t (document unit).
struct MeshValueRow {
    uint32_t labelText;
    int32_t labelControl;
    int32_t field;
    int32_t slider;
};
// The rows stand on screen in this order, which differs from kValueFields. A slider's id must be
// its field's id plus 1 (field 106, slider 107), because ShowValues and HandleEvent reach one from
// the other by that step.
constexpr MeshValueRow kMeshValueRows[] = {
    {kSurfaceLabel, 105, MESHPARAMS_SURFACE, MESHPARAMS_SURFACE_SLIDER},
    {kNormalLabel, 108, MESHPARAMS_NORMAL, MESHPARAMS_NORMAL_SLIDER},
    {kEdgeLabel, 111, MESHPARAMS_EDGE, MESHPARAMS_EDGE_SLIDER},
    {kGridLabel, 102, MESHPARAMS_GRID, MESHPARAMS_GRID_SLIDER},
};

// Every control that Preview disables while it facets.
constexpr int32_t kBusyControls[] = {102, 103, 104, 105, 106, 107, 108,       109,           110,
                                     111, 112, 113, 117, 119, 120, KEL_ID_OK, KEL_ID_CANCEL, MESHPARAMS_FINE};

// Filter for the walk over the model list: a null, hidden or, on demand, unselected entity is
// passed over. A single entity handed to the preview does not go through it.
bool Previewable(EntData* e, bool selectedOnly) {
    if (e == nullptr || !e->IsVisible() || (selectedOnly && e->Flags().IsSelected() == 0))
        return false;
    return e->Type() == ENT_ASURF || e->Type() == ENT_SOLID;
}

}  // namespace

int32_t MeshParams_PreviewFacet(EntData* entity, bool all, bool selectedOnly, const FacetParams& params,
                                int16_t fine, int32_t* nodes, std::vector<EntData*>* faceted) {
    int32_t polygons = 0, nodeTotal = 0;
    auto facet = [&](EntData* e) {
        int32_t made = 0;
        polygons += GEI_FacetEntity(e, params, 0, fine, &made);
        nodeTotal += made;
        if (faceted != nullptr)
            faceted->push_back(e);
    };
    if (!all) {
        if (entity != nullptr)
            facet(entity);
    } else if (ModelList != nullptr) {
        for (EntListElement* el = ModelList->GetHead(); el != nullptr; el = el->Next())
            if (Previewable(el->GetEntity(), selectedOnly))
                facet(el->GetEntity());
    }
    if (nodes != nullptr)
        *nodes = nodeTotal;
    return polygons;
}

kelMeshParamsDlgC::kelMeshParamsDlgC(EntData* entity, int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, IString_Text(kTitle).c_str(), kelRect(0, 0, 381, 169), flags, helpValue,
                "Mesh Parameters"),
      entity_(entity) {
    LoadPosition(kPlacement);
    LoadEntityDefaults();
    // Taken once, after LoadEntityDefaults has filled surface_, and in the display unit because
    // the slider ranges are. A later SetParam2 changes the value shown but not these ranges.
    startSurface_ = UNIT_ToDisplay(surface_, -1);
    AddControl(
        new kelGroupControl(this, 101, 0, IString_Text(kValuesGroup).c_str(), kelRect(4, 3, 282, 118)));
    kelRect label(10, 21, 106, 34), field(112, 17, 160, 37), slider(166, 16, 276, 39);
    for (const MeshValueRow& r : kMeshValueRows) {
        AddControl(
            new kelTextControl(this, r.labelControl, kRight, IString_Text(r.labelText).c_str(), label));
        auto* value = new kelFloatControl(this, r.field, KEL_OBJ_TABSTOP, 0.0, field);
        value->SetIsAngle(r.field == MESHPARAMS_NORMAL);
        AddControl(value);
        AddControl(new kelSliderControl(this, r.slider, 0, slider));
        label.Offset(0, 25);
        field.Offset(0, 25);
        slider.Offset(0, 25);
    }
    AddControl(
        new kelGroupControl(this, 114, 0, IString_Text(kPreviewGroup).c_str(), kelRect(4, 120, 377, 164)));
    AddControl(new kelPushBtnControl(this, MESHPARAMS_PREVIEW, 0, IString_Text(kPreviewText).c_str(),
                                     kelRect(13, 136, 79, 158)));
    AddControl(new kelTextControl(this, 116, kRight, IString_Text(kPolygonsLabel).c_str(),
                                  kelRect(88, 141, 187, 154)));
    AddControl(new kelTextControl(this, MESHPARAMS_POLYGONS, kRight, "???", kelRect(192, 141, 246, 154)));
    AddControl(new kelTextControl(this, 118, kRight, IString_Text(kNodesLabel).c_str(),
                                  kelRect(258, 141, 308, 154)));
    AddControl(new kelTextControl(this, MESHPARAMS_NODES, kRight, "???", kelRect(314, 141, 368, 154)));
    AddControl(
        new kelPushBtnControl(this, KEL_ID_OK, 1, IString_Text(kOk).c_str(), kelRect(291, 7, 377, 30)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, IString_Text(kCancel).c_str(),
                                     kelRect(291, 35, 377, 58)));
    AddControl(new kelPushBtnControl(this, MESHPARAMS_DEFAULTS, 0, IString_Text(kDefaultsText).c_str(),
                                     kelRect(291, 74, 377, 96)));
    AddControl(new kelCheckBtnControl(this, MESHPARAMS_FINE, 0, IString_Text(kFineText).c_str(),
                                      kelRect(291, 98, 377, 120)));
    // The slider ranges; a zero surface tolerance gives no range, and its two
    // sliders keep their own.
    const double t = startSurface_;
    struct Range {
        int32_t id;
        double minimum, maximum, line, page;
    };
    // With t = 0.1 the surface slider runs from 0.01 to 1.0 in line steps of 0.0101 and page steps
    // of 0.0505, and the edge slider from 0 to 5 in steps of 0.05 and 0.25. The angle and the
    // aspect ratio do not depend on t.
    const Range ranges[] = {
        {MESHPARAMS_SURFACE_SLIDER, t / 10, t * 10, t * 101 / 10 / 100, t * 101 / 10 / 20},
        {MESHPARAMS_NORMAL_SLIDER, 0, 45, 0.1, 1.0},
        {MESHPARAMS_EDGE_SLIDER, 0, t * 50, t * 50 / 100, t * 50 / 20},
        {MESHPARAMS_GRID_SLIDER, 1, 10, 0.1, 0.5},
    };
    for (const Range& r : ranges) {
        auto* s = dynamic_cast<kelSliderControl*>(FindControl(r.id));
        // Written as a negated comparison so that a NaN bound is skipped as well as an empty
        // range; steps are set only on a slider that took its range.
        if (s == nullptr || !(r.minimum < r.maximum) || !s->SetValueRange(r.minimum, r.maximum, 100))
            continue;
        s->SetLineSizeValue(r.line);
        s->SetPageSizeValue(r.page);
    }
}

// Covers an end by other ways than the two buttons. After Cancel the list is already empty and
// nothing is faceted twice.
kelMeshParamsDlgC::~kelMeshParamsDlgC() {
    if (GetResult() != 1)
        RestorePreviewed();
}

// Sets the members only; ShowValues must follow for the controls to show them. Without an entity
// the values a fresh SolidFacetParams holds are used.
void kelMeshParamsDlgC::LoadEntityDefaults() {
    SolidFacetParams own;
    if (entity_ != nullptr)
        Ent_GetFacetParams(entity_, &own);
    grid_ = own.params.gridAspectRatio;
    surface_ = own.params.surfaceTolerance;
    normal_ = own.params.normalTolerance;
    edge_ = own.params.maxEdgeLength;
    fine_ = 0;
}

// Puts the stored aspect ratio back into its field and slider and clears its edited mark.
// Switching fine refinement comes through here too, so a ratio typed or slid before the switch
// gives way to grid_.
void kelMeshParamsDlgC::RefreshGridAspect(bool withCheckBox) {
    if (withCheckBox)
        if (auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(MESHPARAMS_FINE)))
            box->SetCheck(fine_);
    if (auto* field = dynamic_cast<kelFloatControl*>(FindControl(MESHPARAMS_GRID)))
        field->SetDisplayValue(grid_, 255, 255);
    edited_[0] = false;
    if (auto* slider = dynamic_cast<kelSliderControl*>(FindControl(MESHPARAMS_GRID_SLIDER)))
        slider->SetValue(grid_);
}

void kelMeshParamsDlgC::ShowValues() {
    const std::pair<int32_t, double> shown[] = {{MESHPARAMS_GRID, grid_},
                                                {MESHPARAMS_SURFACE, UNIT_ToDisplay(surface_, -1)},
                                                {MESHPARAMS_NORMAL, normal_},
                                                {MESHPARAMS_EDGE, UNIT_ToDisplay(edge_, -1)}};
    for (const auto& [id, value] : shown) {
        if (auto* field = dynamic_cast<kelFloatControl*>(FindControl(id))) {
            field->SetValue(value);
            field->Redisplay();
        }
        if (auto* slider = dynamic_cast<kelSliderControl*>(FindControl(id + 1)))
            slider->SetValue(value);
    }
    edited_.fill(false);
    RefreshGridAspect(true);
}

// Works in two stages: parse, then range check when the caller passes a refusal string. That
// string must come in empty, since a non-empty one counts as a refusal. A value that does not
// parse returns false with the string still empty, and callers then stay silent.
bool kelMeshParamsDlgC::ReadFields(FacetParams* params, std::string* refusal) {
    // Starting from the members keeps digits the text has lost: a tolerance of 0.01234 shown as
    // 0.012 comes back as 0.01234 unless its field was edited.
    double values[4] = {grid_, UNIT_ToDisplay(surface_, -1), normal_, UNIT_ToDisplay(edge_, -1)};
    const int32_t* ids = kValueFields;
    for (int i = 0; i < 4; ++i) {
        kelControl* field = FindControl(ids[i]);
        if (field == nullptr)
            return false;
        if (!edited_[static_cast<std::size_t>(i)])
            continue;
        const int16_t read = ids[i] == MESHPARAMS_NORMAL
                                 ? field->GetValueWithUnits(&values[i], nullptr, nullptr, nullptr)
                                 : field->GetDouble(&values[i]);
        // The ratio may be unreadable while fine refinement is off; it then falls back to grid_
        // below, where the other three fields would fail the whole read.
        const bool checked = ids[i] != MESHPARAMS_GRID || fine_ != 0;
        if (checked && (read != 1 || !std::isfinite(values[i])))
            return false;
        if (read != 1)
            values[i] = grid_;
    }
    if (refusal != nullptr) {
        // The negated form refuses NaN too. The angle must lie above 0 and up to 90, so 0 is
        // refused and 90 passes, while a length of 0 is allowed. The first rule broken gives the
        // message.
        if (!(values[2] > 0.0 && values[2] <= kMaxNormalTolerance))
            *refusal = IString_Text(kBadNormal);
        else if (values[1] < 0.0 || values[3] < 0.0)
            *refusal = IString_Text(kBadLength);
        else if (fine_ != 0 && values[0] < 0.0)
            *refusal = IString_Text(kBadGrid);
        if (!refusal->empty())
            return false;
    }
    if (params != nullptr) {
        params->gridAspectRatio = values[0];
        params->surfaceTolerance = UNIT_FromDisplay(values[1], -1);
        params->normalTolerance = values[2];
        params->maxEdgeLength = UNIT_FromDisplay(values[3], -1);
    }
    return true;
}

// Passing no refusal string leaves out the range check, so an angle of 120 keeps OK enabled and is
// refused with a message once the button is pressed.
bool kelMeshParamsDlgC::ValidateFields() {
    return ReadFields(nullptr, nullptr);
}

void kelMeshParamsDlgC::UpdateButtons() {
    const bool readable = ValidateFields();
    EnableItem(MESHPARAMS_PREVIEW, readable && changed_);
    EnableItem(KEL_ID_OK, readable);
}

// Works from a local record; typed values reach the members only through OK. A refused preview
// leaves changed_ set, so the button can be pressed again after a correction.
void kelMeshParamsDlgC::Preview() {
    FacetParams params;
    std::string refusal;
    if (!ReadFields(&params, &refusal)) {
        if (!refusal.empty())
            msgbox_Show(1, refusal.c_str(), IString_Text(kTitle).c_str());
        return;
    }
    for (int32_t id : kBusyControls)
        DisableItem(id);
    // Not in the busy list, because UpdateButtons decides after the event whether it comes back;
    // with changed_ cleared below it stays off until a value changes.
    DisableItem(MESHPARAMS_PREVIEW);
    int32_t nodes = 0;
    const int32_t polygons =
        MeshParams_PreviewFacet(entity_, previewAll_, selectedOnly_, params, fine_, &nodes, &previewed_);
    refresh_Port().RedrawCurrentView();
    for (int32_t id : kBusyControls)
        EnableItem(id, true);
    // A negative count would become a huge unsigned number, so it is shown as 0.
    SetItemULong(MESHPARAMS_POLYGONS, static_cast<uint32_t>(std::max(polygons, 0)));
    SetItemULong(MESHPARAMS_NODES, static_cast<uint32_t>(std::max(nodes, 0)));
    changed_ = false;
}

void kelMeshParamsDlgC::RestorePreviewed() {
    if (previewed_.empty())
        return;
    // Each preview appends its entities again; after three previews of one solid the list holds it
    // three times, and this leaves one. The pointers must still be valid here, so no previewed
    // entity may be deleted while the dialog is open.
    std::sort(previewed_.begin(), previewed_.end());
    previewed_.erase(std::unique(previewed_.begin(), previewed_.end()), previewed_.end());
    for (EntData* e : previewed_) {
        SolidFacetParams own;
        Ent_GetFacetParams(e, &own);
        GEI_FacetEntity(e, own.params, 0, own.fine ? 1 : 0, nullptr);
    }
    // Emptying the list makes a second call do nothing, as when the destructor runs after Cancel.
    previewed_.clear();
    refresh_Port().RedrawCurrentView();
}

void kelMeshParamsDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    bool handled = true;
    kelControl* control = FindControl(controlId);
    const bool isField = controlId == MESHPARAMS_GRID || controlId == MESHPARAMS_SURFACE ||
                         controlId == MESHPARAMS_NORMAL || controlId == MESHPARAMS_EDGE;
    const bool isSlider = controlId == MESHPARAMS_GRID_SLIDER || controlId == MESHPARAMS_SURFACE_SLIDER ||
                          controlId == MESHPARAMS_NORMAL_SLIDER || controlId == MESHPARAMS_EDGE_SLIDER;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        ShowValues();
    } else if (isField && event->group == KEL_GROUP_EDIT && event->code == KEL_EDIT_TEXTCHANGE) {
        changed_ = true;
        if (control != nullptr && !control->IsSettingText())
            edited_[static_cast<std::size_t>(FieldIndex(controlId))] = true;
        double value = 0.0;
        // Text that the program is setting must not move the slider, or slider and field could
        // keep answering each other. Text that does not parse leaves the slider where it is.
        const bool read =
            control != nullptr && !control->IsSettingText() &&
            (controlId == MESHPARAMS_NORMAL ? control->GetValueWithUnits(&value, nullptr, nullptr, nullptr)
                                            : control->GetDouble(&value)) == 1;
        if (read)
            if (auto* slider = dynamic_cast<kelSliderControl*>(FindControl(controlId + 1)))
                slider->SetValue(value);
    } else if (isSlider && event->group == KEL_GROUP_SLIDER && event->code >= KEL_SLIDER_VALCHANGE &&
               event->code <= KEL_SLIDER_PAGE_RIGHTDN) {
        double value = 0.0;
        auto* slider = dynamic_cast<kelSliderControl*>(control);
        if (slider != nullptr && slider->GetValue(&value))
            if (auto* field = dynamic_cast<kelFloatControl*>(FindControl(controlId - 1)))
                field->SetDisplayValue(value, 255, 255);
        // The member does not know the slider's value, so the field has to be parsed from now on.
        // Slider 107, for instance, leads to field 106 and index 1.
        edited_[static_cast<std::size_t>(FieldIndex(controlId - 1))] = true;
        changed_ = true;
    } else if (kel_ButtonPushed(event, controlId, MESHPARAMS_PREVIEW)) {
        Preview();
    } else if (kel_ButtonPushed(event, controlId, MESHPARAMS_DEFAULTS)) {
        LoadEntityDefaults();
        ShowValues();
        changed_ = true;
    } else if (event->group == KEL_GROUP_CHECKBTN && event->code == KEL_CHECK_CLICKED &&
               controlId == MESHPARAMS_FINE) {
        auto* box = dynamic_cast<kelCheckBtnControl*>(control);
        fine_ = box != nullptr && box->IsChecked() ? 1 : 0;
        changed_ = true;
        RefreshGridAspect(false);
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        FacetParams params;
        std::string refusal;
        if (ReadFields(&params, &refusal)) {
            grid_ = params.gridAspectRatio;
            surface_ = params.surfaceTolerance;
            normal_ = params.normalTolerance;
            edge_ = params.maxEdgeLength;
            EndDialog(1);
        } else if (!refusal.empty()) {
            msgbox_Show(1, refusal.c_str(), IString_Text(kTitle).c_str());
        }
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_CANCEL)) {
        RestorePreviewed();
        EndDialog(0);
    } else {
        handled = false;
    }
    if (handled) {
        event->result = 1;
        // Needed after Preview as well, which re-enables OK without looking at the fields.
        UpdateButtons();
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}
