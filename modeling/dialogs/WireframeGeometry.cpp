// The wireframe geometry settings dialog (see WireframeGeometry.h).
#include "modeling/dialogs/WireframeGeometry.h"

#include <cmath>
#include <string>

#include "modeling/base/istring.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/display/window/window_document.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/photorender/wireframe_record.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/ok_cancel.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/colorpick.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Edits the wireframe and edge settings of a render record through a set of working copies. Load
// fills the copies, Initialise shows them in the controls on the init event, and HandleEvent
// updates the matching copy at each click or selection, so the copies are always current when OK
// arrives. Store writes them back, and wiregeom_RunOn calls it only after the modal run returned
// 1; a cancelled dialog leaves the record untouched. Each of the two colour lists also keeps its
// colours and the chosen row beside the copy, and ChooseColour needs these to agree with the
// drop-down.
constexpr int32_t kDialogId = 100;
// Texts.
constexpr uint32_t kTitle = 5884;
constexpr uint32_t kThicknessLabel = 10765;
constexpr uint32_t kDrawGeometry = 10766;
constexpr uint32_t kUseWidth = 10767;
constexpr uint32_t kUseColor = 10768;
constexpr uint32_t kCastShadows = 10769;
constexpr uint32_t kReceiveShadows = 5679;
constexpr uint32_t kDrawOutline = 5680;
constexpr uint32_t kOutlineColor = 5681;
constexpr uint32_t kEdgesA = 5682;
constexpr uint32_t kEdgesB = 5683;
constexpr uint32_t kEdgesC = 5684;
constexpr uint32_t kPixels = 2354;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;
constexpr uint32_t kRightAligned = 0x4;
// The first named colours every colour list offers.
constexpr int kTableColours = 9;

// Compares with zero instead of casting: a value such as 256 would become 0 in a uint8_t, while
// here it gives 1.
uint8_t Flag(int16_t value) {
    return value != 0 ? 1 : 0;
}

kelDropDownControl* DropDown(kelDialog* dialog, int32_t id) {
    return dynamic_cast<kelDropDownControl*>(dialog->FindControl(id));
}

// Returns -1 both when the list is missing and when no row is selected, so callers need only test
// for a negative row.
int32_t Selected(kelDialog* dialog, int32_t id) {
    int32_t row = -1;
    kelDropDownControl* list = DropDown(dialog, id);
    if (list == nullptr || !list->GetCurSel(&row, nullptr, 0))
        return -1;
    return row;
}

}  // namespace

kelWireframeGeometrySettingsDlgC::kelWireframeGeometrySettingsDlgC(int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, IString_Text(kTitle).c_str(), dlg_UnitBox(425, 220), flags, helpValue,
                "WireframeGeometrySet") {
    const auto text = [](uint32_t id) { return IString_Text(id); };
    // Adds one checkbox without a state; Initialise sets the ticks from the working copies later.
    const auto box = [&](int32_t id, uint32_t caption, kelRect rect) {
        AddControl(new kelCheckBtnControl(this, id, 0, text(caption).c_str(), rect));
    };
    AddControl(new kelGroupControl(this, WIREGEOM_GEOMETRY_GROUP, 0, "", dlg_UnitRect(5, 5, 195, 180)));
    box(WIREGEOM_DRAW_GEOMETRY, kDrawGeometry, dlg_UnitRect(10, 15, 150, 28));
    box(WIREGEOM_USE_WIDTH, kUseWidth, dlg_UnitRect(10, 30, 190, 43));
    AddControl(new kelDropDownControl(this, WIREGEOM_WIDTH, 0, dlg_UnitRect(60, 50, 190, 610)));
    box(WIREGEOM_USE_COLOR, kUseColor, dlg_UnitRect(10, 75, 190, 98));
    AddControl(new kelDropDownControl(this, WIREGEOM_COLOR, 0, dlg_UnitRect(100, 95, 190, 610)));
    box(WIREGEOM_CAST_SHADOWS, kCastShadows, dlg_UnitRect(10, 130, 190, 146));
    box(WIREGEOM_RECEIVE_SHADOWS, kReceiveShadows, dlg_UnitRect(10, 155, 190, 171));
    AddControl(new kelGroupControl(this, WIREGEOM_OUTLINE_GROUP, 0, "", dlg_UnitRect(200, 5, 420, 180)));
    box(WIREGEOM_DRAW_OUTLINE, kDrawOutline, dlg_UnitRect(205, 15, 345, 28));
    AddControl(new kelTextControl(this, WIREGEOM_THICKNESS_LABEL, kRightAligned,
                                  text(kThicknessLabel).c_str(), dlg_UnitRect(200, 50, 260, 65)));
    AddControl(new kelDropDownControl(this, WIREGEOM_THICKNESS, 0, dlg_UnitRect(270, 50, 415, 615)));
    AddControl(new kelTextControl(this, WIREGEOM_OUTLINE_COLOR_LABEL, kRightAligned,
                                  text(kOutlineColor).c_str(), dlg_UnitRect(200, 100, 260, 113)));
    AddControl(new kelDropDownControl(this, WIREGEOM_OUTLINE_COLOR, 0, dlg_UnitRect(270, 95, 415, 660)));
    box(WIREGEOM_EDGES_A, kEdgesA, dlg_UnitRect(205, 120, 385, 136));
    box(WIREGEOM_EDGES_B, kEdgesB, dlg_UnitRect(205, 141, 385, 156));
    box(WIREGEOM_EDGES_C, kEdgesC, dlg_UnitRect(205, 161, 385, 176));
    AddControl(
        new kelPushBtnControl(this, KEL_ID_OK, 1, text(kOk).c_str(), dlg_UnitRect(117, 190, 192, 213)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, text(kCancel).c_str(),
                                     dlg_UnitRect(202, 190, 277, 213)));
    LoadPosition(DLG_PLACE_ON_FRAME);
}

kelWireframeGeometrySettingsDlgC::~kelWireframeGeometrySettingsDlgC() {
    SavePosition();
}

// Must run before the dialog is shown, since Initialise reads only the working copies. On/off
// values are normalised to 0 or 1, while weights and colours are taken unchanged.
void kelWireframeGeometrySettingsDlgC::Load(const WireframeRenderRecord& r) {
    drawGeometry_ = Flag(r.wireframeOn);
    useWidth_ = Flag(r.useCommonWeight);
    width_ = r.commonWeight;
    useColor_ = Flag(r.useCommonColour);
    color_ = r.commonColour;
    castShadows_ = Flag(r.shadowCast);
    receiveShadows_ = Flag(r.shadowReceive);
    drawOutline_ = Flag(r.edgesOn);
    outlineColor_ = r.edgesColour;
    // The three edge boxes stand for visible, silhouette and hidden edges, in this order. Store
    // uses the same mapping, and the two must be kept in step.
    edgesA_ = Flag(r.visibleEdges);
    edgesB_ = Flag(r.silhouetteEdges);
    edgesC_ = Flag(r.hiddenEdges);
    outlineThickness_ = r.edgesWeight;
}

// The counterpart of Load: a setting added to one needs its line in the other. The weights go back
// as they were loaded unless a row was picked, so a weight of 2.5 survives an OK although the list
// shows 2.
void kelWireframeGeometrySettingsDlgC::Store(WireframeRenderRecord* r) const {
    if (r == nullptr)
        return;
    r->wireframeOn = drawGeometry_;
    r->useCommonWeight = useWidth_;
    r->commonWeight = width_;
    r->useCommonColour = useColor_;
    r->commonColour = GetGeometryColor();
    r->shadowCast = castShadows_;
    r->shadowReceive = receiveShadows_;
    r->edgesOn = drawOutline_;
    r->edgesColour = GetOutlineColor();
    r->visibleEdges = edgesA_;
    r->silhouetteEdges = edgesB_;
    r->hiddenEdges = edgesC_;
    r->edgesWeight = outlineThickness_;
}

bool kelWireframeGeometrySettingsDlgC::Checked(int32_t id) const {
    // FindControl is not a const method, hence the cast; the control is only queried here.
    auto* box = dynamic_cast<kelCheckBtnControl*>(
        const_cast<kelWireframeGeometrySettingsDlgC*>(this)->FindControl(id));
    return box != nullptr && box->IsChecked();
}

void kelWireframeGeometrySettingsDlgC::Check(int32_t id, uint8_t value) {
    if (auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(id)))
        box->SetCheck(value);
}

// Works from the working copies, not from the ticks, so the copies must be updated before the
// call. The two lists need both the group's box and their own: with the geometry on and the common
// width off, the width box is enabled but its list is not.
void kelWireframeGeometrySettingsDlgC::EnableGeometryGroup() {
    const bool g = drawGeometry_ != 0;
    for (int32_t id :
         {WIREGEOM_USE_WIDTH, WIREGEOM_USE_COLOR, WIREGEOM_CAST_SHADOWS, WIREGEOM_RECEIVE_SHADOWS})
        EnableItem(id, g);
    EnableItem(WIREGEOM_WIDTH, g && useWidth_ != 0);
    EnableItem(WIREGEOM_COLOR, g && useColor_ != 0);
}

void kelWireframeGeometrySettingsDlgC::EnableOutlineGroup() {
    // Switches every id from the first constant to the last, so the numbering decides which
    // controls follow the outline box. WIREGEOM_DRAW_OUTLINE itself must stay outside this range,
    // or clearing it would disable the box needed to turn the outline on again.
    for (int32_t id = WIREGEOM_OUTLINE_COLOR_LABEL; id <= WIREGEOM_THICKNESS; ++id)
        EnableItem(id, drawOutline_ != 0);
}

// Row 0 stands for 1 pixel, so a row is the width less one; the selection handler adds the one
// back. The old rows are cleared first, so the list can be filled again without duplicates.
void kelWireframeGeometrySettingsDlgC::FillWidths(int32_t id, float value) {
    kelDropDownControl* list = DropDown(this, id);
    if (list == nullptr)
        return;
    list->ResetContent();
    const std::string unit = IString_Text(kPixels);
    for (int w = 1; w <= WIREGEOM_WIDTHS; ++w)
        list->AddString((std::to_string(w) + " " + unit).c_str());
    // Fractions are rounded down for display only: 3.7 becomes 3 and selects row 2. A value below
    // 1, above WIREGEOM_WIDTHS or NaN fails the test and gives -1, so no row stands for it.
    const double whole = std::floor(value);
    const int position = whole >= 1.0 && whole <= WIREGEOM_WIDTHS ? static_cast<int>(whole) - 1 : -1;
    list->SetCurSel(position);
}

// Rebuilds the list as the table colours followed by the current colour, so that a colour outside
// the table can still be shown as selected. The chosen row is handed back through the last
// argument, for ChooseColour to return to.
void kelWireframeGeometrySettingsDlgC::FillColours(ColorList& list, int32_t id, const Color8& color,
                                                   int32_t* chosen) {
    list.clear();
    for (int i = 0; i < kTableColours; ++i)
        colorlist_AddTableColor(list, i);
    colorlist_Add(list, color);
    colorlist_Fill(list, DropDown(this, id), color, chosen);
}

// Shows the working copies and changes none of the settings. The two enable calls use the copies
// too, so a dialog opened with the geometry or the outline off starts with the dependent controls
// disabled.
void kelWireframeGeometrySettingsDlgC::Initialise() {
    Check(WIREGEOM_USE_WIDTH, useWidth_);
    FillWidths(WIREGEOM_WIDTH, width_);
    Check(WIREGEOM_USE_COLOR, useColor_);
    FillColours(colors_, WIREGEOM_COLOR, color_, &colorChosen_);
    Check(WIREGEOM_CAST_SHADOWS, castShadows_);
    Check(WIREGEOM_RECEIVE_SHADOWS, receiveShadows_);
    Check(WIREGEOM_DRAW_GEOMETRY, drawGeometry_);
    EnableGeometryGroup();
    FillColours(outlineColors_, WIREGEOM_OUTLINE_COLOR, outlineColor_, &outlineColorChosen_);
    Check(WIREGEOM_EDGES_A, edgesA_);
    Check(WIREGEOM_EDGES_B, edgesB_);
    Check(WIREGEOM_EDGES_C, edgesC_);
    Check(WIREGEOM_DRAW_OUTLINE, drawOutline_);
    FillWidths(WIREGEOM_THICKNESS, outlineThickness_);
    EnableOutlineGroup();
}

// Serves both colour lists; the caller passes the list, colour and chosen row that belong to the
// id. Without a control, rows or a selection nothing changes.
void kelWireframeGeometrySettingsDlgC::ChooseColour(int32_t id, ColorList& list, Color8* color,
                                                    int32_t* chosen) {
    kelDropDownControl* dropDown = DropDown(this, id);
    const int32_t row = Selected(this, id);
    if (dropDown == nullptr || dropDown->GetCount() == 0 || row < 0)
        return;
    // Rows are used as indexes into the colour list, so both must keep the same order. A row past
    // the end is the one that opens the colour picker: with ten stored colours, row 9 takes the
    // last of them and row 10 asks for a new one.
    if (row < static_cast<int32_t>(list.size())) {
        *color = list[static_cast<std::size_t>(row)].color;
        *chosen = row;
        return;
    }
    // The picker works on a copy that starts as the current colour, so cancelling it cannot alter
    // the setting.
    Color8 picked = *color;
    if (win2d_ChooseColor(-1, &picked, reinterpret_cast<intptr_t>(GetHwnd())) == 1) {
        *color = picked;
        // The new colour is added before the drop-down is refilled, so that the refill can find
        // and select it and update the chosen row.
        colorlist_Add(list, picked);
        colorlist_Fill(list, dropDown, picked, chosen);
        return;
    }
    // After a cancelled picker the selection returns to the last chosen row; otherwise the list
    // would stay on the row that opens the picker, which stands for no colour.
    dropDown->SetCurSel(*chosen);
}

void kelWireframeGeometrySettingsDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        Initialise();
        event->result = 1;
        return;
    }
    if (event->group == KEL_GROUP_CHECKBTN && event->code == KEL_CHECK_CLICKED) {
        // The state is read from the control after the click and stored as 0 or 1, then the
        // controls that depend on it are updated.
        const uint8_t state = Checked(controlId) ? 1 : 0;
        switch (controlId) {
            case WIREGEOM_DRAW_GEOMETRY:
                drawGeometry_ = state;
                EnableGeometryGroup();
                break;
            case WIREGEOM_USE_WIDTH:
                useWidth_ = state;
                // Testing the box's own state is enough here, because the box is disabled while
                // the geometry is off and cannot be clicked then.
                EnableItem(WIREGEOM_WIDTH, state != 0);
                break;
            case WIREGEOM_USE_COLOR:
                useColor_ = state;
                EnableItem(WIREGEOM_COLOR, state != 0);
                break;
            case WIREGEOM_CAST_SHADOWS:
                castShadows_ = state;
                break;
            case WIREGEOM_RECEIVE_SHADOWS:
                receiveShadows_ = state;
                break;
            case WIREGEOM_DRAW_OUTLINE:
                drawOutline_ = state;
                EnableOutlineGroup();
                break;
            case WIREGEOM_EDGES_A:
                edgesA_ = state;
                break;
            case WIREGEOM_EDGES_B:
                edgesB_ = state;
                break;
            case WIREGEOM_EDGES_C:
                edgesC_ = state;
                break;
            default:
                kelDialog::HandleEvent(controlId, event);
                return;
        }
        event->result = 1;
        return;
    }
    if (event->group == KEL_GROUP_LIST && event->code == KEL_LIST_SELCHANGE) {
        const int32_t row = Selected(this, controlId);
        switch (controlId) {
            case WIREGEOM_WIDTH:
                // A row of -1 keeps the present width, including one the list cannot show; row 2
                // gives 3 pixels.
                if (row >= 0)
                    width_ = static_cast<float>(row + 1);
                break;
            case WIREGEOM_THICKNESS:
                if (row >= 0)
                    outlineThickness_ = static_cast<float>(row + 1);
                break;
            case WIREGEOM_COLOR:
                ChooseColour(WIREGEOM_COLOR, colors_, &color_, &colorChosen_);
                break;
            case WIREGEOM_OUTLINE_COLOR:
                ChooseColour(WIREGEOM_OUTLINE_COLOR, outlineColors_, &outlineColor_, &outlineColorChosen_);
                break;
            default:
                kelDialog::HandleEvent(controlId, event);
                return;
        }
        event->result = 1;
        return;
    }
    // The OK step has nothing to check or read, since each change has already reached the working
    // copies, so it always agrees.
    if (dlg_HandleOkCancel(*this, controlId, event, [] { return true; }))
        return;
    kelDialog::HandleEvent(controlId, event);
}

// Returns true only after OK. A null record ends it before a dialog is created, and any result
// other than 1 leaves both the record and the document's changed mark alone.
bool wiregeom_RunOn(WireframeRenderRecord* record) {
    if (record == nullptr)
        return false;
    kelWireframeGeometrySettingsDlgC dialog(0, DLG_MODAL);
    dialog.Load(*record);
    if (dialog.DoModal() != 1)
        return false;
    // OK marks the document changed even when no setting differs, as the old and new values are
    // not compared.
    win_SetDocumentChanged(1);
    dialog.Store(record);
    return true;
}

// Returns 1 whatever happened: OK, Cancel and a missing record look the same to the caller, and
// wiregeom_RunOn does the null test.
int16_t WireframeGeometry_Run() {
    (void)wiregeom_RunOn(rend_GetModelWireframe(true));
    return 1;
}
