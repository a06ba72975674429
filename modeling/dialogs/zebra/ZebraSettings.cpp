// The zebra and normal plot settings window (see ZebraSettings.h).
#include "modeling/dialogs/zebra/ZebraSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/display/colortable/colortable.h"
#include "modeling/display/cpushade/zebra.h"
#include "modeling/display/cpushade/zebra_command.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/ports/refresh_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/slider.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"
#include "platform/win/winpaint.h"

namespace {

constexpr int32_t kDialogId = 100;
constexpr uint32_t kCountText = 3598;
constexpr uint32_t kAxisGroup = 3599;
constexpr uint32_t kAxisTexts[3] = {2296, 2297, 2298};
constexpr uint32_t kFirstText = 3600;
constexpr uint32_t kSecondText = 3601;
constexpr uint32_t kColoursGroup = 3602;
// In the order of Component's indices; the colour table names its built-in red, green and blue
// with the same three texts.
constexpr uint32_t kComponentTexts[3] = {548, 549, 550};
constexpr uint32_t kRightAligned = 0x4;
constexpr uint32_t kGroupStart = 0x20000000;
// Beside the right edge of the current drawing window, centred on it.
constexpr uint32_t kPlacement = 0x20000082;
constexpr uint32_t kPeriodSeconds = 1;
// The cylinder stands this much outside the analysed box.
constexpr double kRadiusMargin = 1.5;
constexpr double kNoLength = 1e-14;

// The red, green and blue of a colour by component index.
uint8_t& Component(Color8& c, int i) {
    return i == 0 ? c.red : i == 1 ? c.green : c.blue;
}

// The ids run in steps of three, so 112, 115 and 118 give 0, 1 and 2.
int ComponentOf(int32_t id) {
    return (id - ZEBRA_RED) / 3;
}

// Null when the control is absent or not a slider; the callers test for it.
kelSliderControl* Slider(kelDialog& dialog, int component) {
    return dynamic_cast<kelSliderControl*>(dialog.FindControl(ZEBRA_RED + 1 + 3 * component));
}

}  // namespace

// Copies the record's values into the dialog, creates the controls empty and then fits the
// cylinder to the entities. The record is read here but not written: edits stay in the members
// until Update. Initialise fills the controls later.
kelZebraSettingsDlgC::kelZebraSettingsDlgC(const char* title, ZebraAnalysis* settings,
                                           std::vector<EntData*> entities, int16_t analysisMode,
                                           int32_t helpValue, uint32_t flags)
    : kelUpdateTimerDlgC(kDialogId, title, dlg_UnitBox(230, 215), kPeriodSeconds, "ZebraNormPlotSettings",
                         helpValue, flags),
      entities_(std::move(entities)),
      settings_(settings),
      analysisMode_(analysisMode) {
    // Without a record the members keep the defaults of their declarations, such as 25 stripes
    // about X with a radius of 50.
    if (settings_ != nullptr) {
        count_ = settings_->stripeCount;
        // The axis is held to 0..2 because the button id, less ZEBRA_AXIS_X, later indexes
        // axisRadius_.
        axisButton_ = ZEBRA_AXIS_X + std::clamp<int16_t>(settings_->axis, 0, 2);
        radius_ = settings_->radius;
        // All three axes start from the record's radius, so that without a box a change of axis
        // keeps it.
        axisRadius_.fill(settings_->radius);
        centre_ = settings_->origin;
        ratio_ = settings_->darkFraction;
        firstColor_ = settings_->darkColour;
        secondColor_ = settings_->lightColour;
    }
    // Points at one of the dialog's own two colours, so the name, number and slider handlers edit
    // whichever is chosen without asking which it is.
    editedColor_ = &firstColor_;
    // The swatches are plain rectangles rather than controls; Paint draws them.
    firstSwatch_ = dlg_UnitRect(21, 85, 43, 106);
    secondSwatch_ = dlg_UnitRect(109, 85, 131, 106);
    LoadPosition(kPlacement);
    // -1 marks a place not filled yet; SelectName skips it and GetRGB reports it as not valid.
    colorOrder_.fill(-1);
    const auto text = [](uint32_t id) { return IString_Text(id); };
    AddControl(
        new kelTextControl(this, 101, kRightAligned, text(kCountText).c_str(), dlg_UnitRect(8, 7, 115, 24)));
    AddControl(new kelEditControl(this, ZEBRA_COUNT, 0, "", dlg_UnitRect(120, 4, 150, 27)));
    AddControl(new kelGroupControl(this, 103, 0, text(kAxisGroup).c_str(), dlg_UnitRect(4, 29, 226, 65)));
    for (int i = 0; i < 3; ++i) {
        const auto left = static_cast<int16_t>(8 + 72 * i);
        AddControl(new kelRadioBtnControl(this, ZEBRA_AXIS_X + i, i == 0 ? kGroupStart : 0,
                                          text(kAxisTexts[i]).c_str(),
                                          dlg_UnitRect(left, 43, static_cast<int16_t>(left + 69), 63)));
    }
    AddControl(new kelRadioBtnControl(this, ZEBRA_FIRST_COLOUR, kGroupStart, text(kFirstText).c_str(),
                                      dlg_UnitRect(46, 87, 104, 104)));
    AddControl(new kelRadioBtnControl(this, ZEBRA_SECOND_COLOUR, 0, text(kSecondText).c_str(),
                                      dlg_UnitRect(134, 87, 222, 104)));
    AddControl(new kelDropDownControl(this, ZEBRA_NAMES, 0, dlg_UnitRect(16, 110, 214, 215)));
    for (int i = 0; i < 3; ++i) {
        const auto down = static_cast<int16_t>(25 * i);
        // Each row takes three ids in a run: the label (111, 114, 117), the number field (112,
        // 115, 118) and the slider (113, 116, 119). ComponentOf and Slider compute with this
        // spacing, so the ids cannot be changed one at a time.
        AddControl(new kelTextControl(
            this, ZEBRA_RED - 1 + 3 * i, kRightAligned, text(kComponentTexts[i]).c_str(),
            dlg_UnitRect(16, static_cast<int16_t>(137 + down), 56, static_cast<int16_t>(154 + down))));
        AddControl(new kelEditControl(
            this, ZEBRA_RED + 3 * i, 0, "",
            dlg_UnitRect(61, static_cast<int16_t>(134 + down), 91, static_cast<int16_t>(157 + down))));
        AddControl(new kelSliderControl(
            this, ZEBRA_RED + 1 + 3 * i, 0,
            dlg_UnitRect(96, static_cast<int16_t>(136 + down), 214, static_cast<int16_t>(155 + down))));
    }
    AddControl(new kelGroupControl(this, 107, 0, text(kColoursGroup).c_str(), dlg_UnitRect(4, 69, 226, 211)));
    // The cylinder about the analysed entities' box; an empty box keeps the
    // record's centre and radius (the box's far limits would give a radius
    // of about 2e12 and a centre at the origin).
    Pt3D lo(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT), hi(-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT);
    bool any = false;
    for (EntData* e : entities_) {
        if (e == nullptr)
            continue;
        Pt3D a(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT),
            b(-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT);
        e->GetExtents(EXT_WORLD, &a, &b);
        // An entity without a box must not set the flag below: the centre and radii would then be
        // worked out from the far limits.
        if (ExtentsCache::IsEmpty(a) || a.x > b.x)
            continue;
        lo = Pt3D(std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z));
        hi = Pt3D(std::max(hi.x, b.x), std::max(hi.y, b.y), std::max(hi.z, b.z));
        any = true;
    }
    if (any) {
        centre_ = (lo + hi) * 0.5;
        // Half the box's diagonal. The radius for an axis uses the two components square to it, so
        // the circle encloses the box seen along that axis, with the margin on top.
        const Pt3D h = hi - centre_;
        const auto root = [](double a, double b) {
            const double r = std::sqrt(a * a + b * b);
            return r < kNoLength ? 0.0 : r;
        };
        // In the order of the axis buttons. Half sizes of 3, 4 and 12 give about 18.97 for X,
        // 18.55 for Y and 1.5 * 5 = 7.5 for Z.
        axisRadius_ = {kRadiusMargin * root(h.y, h.z), kRadiusMargin * root(h.x, h.z),
                       kRadiusMargin * root(h.x, h.y)};
    }
}

kelZebraSettingsDlgC::~kelZebraSettingsDlgC() {
    SavePosition();
}

// Marks the edits as pending and starts the timer; the record itself is written by Update, which
// does nothing while dirty_ is 0.
void kelZebraSettingsDlgC::Changed() {
    dirty_ = 1;
    Timer().Enable(true);
}

// Runs on the dialog's init event. The names are sorted and listed first, because
// SelectColourButton at the end looks the edited colour up among them.
void kelZebraSettingsDlgC::Initialise() {
    for (int i = 0; i < 256; ++i)
        colorOrder_[static_cast<std::size_t>(i)] = i;
    const auto name = [](int index) { return gColorTable != nullptr ? gColorTable->EntryName(index) : ""; };
    // Sorts table indices, not the table itself: place p of the list shows entry colorOrder_[p].
    // strcmp puts capitals before small letters, and entries of equal name keep their table order.
    std::stable_sort(colorOrder_.begin(), colorOrder_.end(),
                     [&name](int32_t a, int32_t b) { return std::strcmp(name(a), name(b)) < 0; });
    // The strings go in by colorOrder_, since SelectName and NamedColourChosen take a list
    // position as an index into it.
    if (auto* names = dynamic_cast<kelDropDownControl*>(FindControl(ZEBRA_NAMES)))
        for (int32_t index : colorOrder_)
            names->AddString(name(index));
    for (int i = 0; i < 3; ++i)
        if (kelSliderControl* slider = Slider(*this, i)) {
            slider->SetValueRange(0, 255, 255);
            slider->SetLineSize(4);
            slider->SetPageSize(32);
        }
    SetItemShort(ZEBRA_COUNT, count_);
    for (int32_t id = ZEBRA_AXIS_X; id < ZEBRA_AXIS_X + 3; ++id)
        if (auto* radio = dynamic_cast<kelRadioBtnControl*>(FindControl(id)))
            radio->SetCheck(id == axisButton_);
    for (int32_t id : {ZEBRA_FIRST_COLOUR, ZEBRA_SECOND_COLOUR})
        if (auto* radio = dynamic_cast<kelRadioBtnControl*>(FindControl(id)))
            radio->SetCheck(id == colorButton_);
    // The radius belongs to the axis, so the one copied from the record gives way to the one
    // fitted to the box; without a box the two are equal.
    radius_ = axisRadius_[static_cast<std::size_t>(axisButton_ - ZEBRA_AXIS_X)];
    SelectColourButton(colorButton_);
}

void kelZebraSettingsDlgC::SelectName() {
    auto* names = dynamic_cast<kelDropDownControl*>(FindControl(ZEBRA_NAMES));
    if (names == nullptr)
        return;
    char name[COLORTABLE_NAME_SIZE] = {};
    // With tolerance 0 an exact match is wanted. A colour the table lacks comes back as its text,
    // say "200,10,7", which as a rule equals no entry's name, and the loop below then ends without
    // a selection.
    if (gColorTable != nullptr)
        gColorTable->GetName(*editedColor_, name, sizeof name, 0);
    for (int32_t p = 0; p < 256; ++p) {
        const int32_t index = colorOrder_[static_cast<std::size_t>(p)];
        if (gColorTable != nullptr && index >= 0 && name[0] != '\0' &&
            std::strcmp(gColorTable->EntryName(index), name) == 0) {
            names->SetCurSel(p);
            return;
        }
    }
    names->SelectString(nullptr);
}

// These writes reach the number fields as text changes made by the dialog; ComponentTyped tells
// them from typing by IsSettingText.
void kelZebraSettingsDlgC::ShowComponents() {
    for (int i = 0; i < 3; ++i) {
        SetItemShort(ZEBRA_RED + 3 * i, Component(*editedColor_, i));
        if (kelSliderControl* slider = Slider(*this, i))
            slider->SetPos(Component(*editedColor_, i));
    }
}

void kelZebraSettingsDlgC::RepaintSwatches() {
    if (GetHwnd() != nullptr)
        InvalidateRect(GetHwnd(), nullptr, true);
}

void kelZebraSettingsDlgC::Paint() {
    // Takes the colours from the dialog's members, so the swatches show an edit at once, before
    // the record has it.
    const std::pair<const kelRect*, Color8> swatches[2] = {{&firstSwatch_, firstColor_},
                                                           {&secondSwatch_, secondColor_}};
    for (const auto& [rect, colour] : swatches) {
        win2d_SetColor(colour);
        win2d_FillRect(2, rect->left, rect->top, rect->right, rect->bottom, 0);
        win2d_SetColor(Color8{0, 0, 0});
        win2d_FillRect(5, rect->left, rect->top, rect->right, rect->bottom, 0);
    }
}

void kelZebraSettingsDlgC::SelectAxis(int32_t id) {
    if (id == axisButton_)
        return;
    axisButton_ = id;
    radius_ = axisRadius_[static_cast<std::size_t>(id - ZEBRA_AXIS_X)];
    Changed();
}

// The pointer must move first: the calls after it read the colour through it. Nothing is marked as
// pending, since choosing which colour to edit changes neither of them.
void kelZebraSettingsDlgC::SelectColourButton(int32_t id) {
    colorButton_ = id;
    editedColor_ = id == ZEBRA_SECOND_COLOUR ? &secondColor_ : &firstColor_;
    SelectName();
    ShowComponents();
    RepaintSwatches();
}

void kelZebraSettingsDlgC::NamedColourChosen() {
    auto* names = dynamic_cast<kelDropDownControl*>(FindControl(ZEBRA_NAMES));
    int32_t p = -1;
    // No selection leaves p at -1; the range test keeps the index into colorOrder_ within its 256
    // places.
    if (names == nullptr || gColorTable == nullptr || !names->GetCurSel(&p, nullptr, 0) || p < 0 || p > 255)
        return;
    int16_t valid = 0;
    Color8 colour{};
    gColorTable->GetRGB(&colour, colorOrder_[static_cast<std::size_t>(p)], &valid);
    if (valid == 0)
        return;
    *editedColor_ = colour;
    ShowComponents();
    RepaintSwatches();
    Changed();
}

void kelZebraSettingsDlgC::CountTyped(kelEvent* event) {
    kelControl* field = FindControl(ZEBRA_COUNT);
    int32_t typed = 0;
    if (field == nullptr || field->GetLong(&typed) != 1)
        return;
    // Held to the same limit on both sides, so the value fits 16 bits and Update can negate it:
    // 40000 becomes 32767, while -40 passes as a share in percent.
    const auto value = static_cast<int16_t>(std::clamp<int32_t>(typed, -ZEBRA_MAX_COUNT, ZEBRA_MAX_COUNT));
    // Text set by the dialog itself is stored but not marked as pending, as the user changed
    // nothing.
    if (event->control != nullptr && event->control->IsSettingText() != 0) {
        count_ = value;
        return;
    }
    // A 0 is passed over, being neither a stripe count nor a share.
    if (value != count_ && value != 0) {
        count_ = value;
        Changed();
    }
}

void kelZebraSettingsDlgC::ComponentTyped(int32_t id, kelEvent* event) {
    kelControl* field = FindControl(id);
    int32_t typed = 0;
    if (field == nullptr || field->GetLong(&typed) != 1)
        return;
    // Below, the sign is dropped, so -40 counts as 40. The value is widened to 64 bits first
    // because the lowest 32-bit number has no positive counterpart.
    const int i = ComponentOf(id);
    // Beyond 255 the component stays at 255 (its low bits would be another colour).
    const auto v = static_cast<uint8_t>(std::min(std::abs(static_cast<int64_t>(typed)), int64_t{255}));
    kelSliderControl* slider = Slider(*this, i);
    // The colour already holds a number written by the dialog, so the slider follows it and
    // nothing more is done.
    if (event->control != nullptr && event->control->IsSettingText() != 0) {
        if (slider != nullptr)
            slider->SetPos(v);
        return;
    }
    // Typing 300 over 255 ends here, since both stand for 255.
    if (v == Component(*editedColor_, i))
        return;
    Component(*editedColor_, i) = v;
    if (slider != nullptr)
        slider->SetPos(v);
    RepaintSwatches();
    SelectName();
    Changed();
}

void kelZebraSettingsDlgC::SliderMoved(int32_t id, kelEvent* event) {
    // Keeps Update from running between two steps of a drag.
    Timer().Disable();
    if (event->code == KEL_SLIDER_PAGE_VALDROP) {
        SelectName();
        Timer().Enable(true);
        return;
    }
    // The number field's id is one below its slider's: 116 gives 115, component 1.
    kelSliderControl* slider = Slider(*this, ComponentOf(id - 1));
    uint16_t position = 0;
    if (slider == nullptr || !slider->GetPos(&position))
        return;
    const int i = ComponentOf(id - 1);
    // Limited before the cast, which would turn 256 into 0.
    Component(*editedColor_, i) = static_cast<uint8_t>(std::min<uint16_t>(position, 255));
    SetItemShort(id - 1, Component(*editedColor_, i));
    RepaintSwatches();
    // The views follow once the operation ends: until then the timer stays
    // stopped and only the swatch changes.
    if (event->code == KEL_SLIDER_VALCHANGE) {
        SelectName();
        Changed();
    }
}

// Hands the pending edits over to the record, switches the render modes to the analysis and asks
// for the redraw last, so that the views are drawn from the new values.
void kelZebraSettingsDlgC::Update(bool redraw) {
    if (dirty_ == 0 || settings_ == nullptr)
        return;
    // A negative count is the first colour's share: -40 gives 0.4, and -150 is held to 1.0. The
    // count then returns to the record's and the field shows it again, so the next Update does not
    // read the share a second time.
    if (count_ < 0) {
        const double share = -count_ / 100.0;
        ratio_ = std::min(share, 1.0);
        count_ = settings_->stripeCount;
        SetItemShort(ZEBRA_COUNT, count_);
    } else {
        // A typed 1 reaches the record as 2.
        zebra_SetStripeCount(*settings_, std::clamp(count_, ZEBRA_MIN_COUNT, ZEBRA_MAX_COUNT));
    }
    zebra_SetAxis(*settings_, static_cast<int16_t>(axisButton_ - ZEBRA_AXIS_X));
    settings_->darkColour = firstColor_;
    settings_->lightColour = secondColor_;
    zebra_SetRadius(*settings_, radius_);
    settings_->origin = centre_;
    zebra_SetDarkFraction(*settings_, ratio_);
    if (gRenderOptions != nullptr) {
        // Also ends the dynamic mode that a move of the window switches to in HandleEvent.
        gRenderOptions->staticMode = static_cast<uint8_t>(analysisMode_);
        gRenderOptions->nowMode = static_cast<uint8_t>(analysisMode_);
    }
    if (redraw)
        refresh_Port().win_InvalidateRect(nullptr);
    dirty_ = 0;
}

// Deals with the dialog's own events first, then with those of the controls. A control event used
// here sets the result to 1 and stops; the others go on to kelDialog.
void kelZebraSettingsDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG) {
        switch (event->code) {
            case KEL_DLG_INIT:
                Initialise();
                kelUpdateTimerDlgC::HandleEvent(1, event);
                return;
            case KEL_DLG_CLOSE_REQUEST:
                Close();
                app_LeaveTool();
                event->result = 1;
                return;
            case KEL_DLG_PAINT:
                // The base paints first so that the swatches lie on top.
                kelDialog::HandleEvent(controlId, event);
                Paint();
                return;
            case KEL_DLG_MOVED:
                // While the window moves, the views use the dynamic mode. Changed is needed
                // although no setting differs: without it Update would return early and not bring
                // the analysis mode back.
                if (gRenderOptions != nullptr)
                    gRenderOptions->nowMode = gRenderOptions->dynamicMode;
                Changed();
                break;
            default:
                break;
        }
        kelDialog::HandleEvent(controlId, event);
        return;
    }
    bool handled = true;
    // Stopped while an event is handled and started again afterwards, even for an event not used
    // here, so that no update falls in the middle of an edit.
    Timer().Disable();
    if (controlId == ZEBRA_COUNT && event->group == KEL_GROUP_EDIT && event->code == KEL_EDIT_TEXTCHANGE) {
        CountTyped(event);
    } else if (controlId >= ZEBRA_AXIS_X && controlId < ZEBRA_AXIS_X + 3 &&
               event->group == KEL_GROUP_RADIOBTN && event->code == KEL_RADIO_CLICKED) {
        SelectAxis(controlId);
    } else if ((controlId == ZEBRA_FIRST_COLOUR || controlId == ZEBRA_SECOND_COLOUR) &&
               event->group == KEL_GROUP_RADIOBTN && event->code == KEL_RADIO_CLICKED) {
        if (controlId != colorButton_)
            SelectColourButton(controlId);
    } else if (controlId == ZEBRA_NAMES && event->group == KEL_GROUP_LIST &&
               event->code == KEL_LIST_SELCHANGE) {
        NamedColourChosen();
    } else if ((controlId == ZEBRA_RED || controlId == ZEBRA_RED + 3 || controlId == ZEBRA_RED + 6) &&
               event->group == KEL_GROUP_EDIT && event->code == KEL_EDIT_TEXTCHANGE) {
        ComponentTyped(controlId, event);
    } else if ((controlId == ZEBRA_RED + 1 || controlId == ZEBRA_RED + 4 || controlId == ZEBRA_RED + 7) &&
               event->group == KEL_GROUP_SLIDER) {
        SliderMoved(controlId, event);
        // Returns past the common restart of the timer: SliderMoved decides itself when it runs
        // again, and a restart here would redraw the views during a drag.
        event->result = 1;
        return;
    } else {
        handled = false;
    }
    Timer().Enable(true);
    if (handled) {
        event->result = 1;
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}

// Gathers the visible, selected solids and surfaces and opens the window on them and the shared
// record. With none selected the list is empty and the cylinder keeps the record's centre and
// radius.
void zebra_RunSettings(int16_t analysisMode) {
    std::vector<EntData*> analysed;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity != nullptr && entity->IsVisible() && entity->Flags().selected != 0 &&
            (entity->Type() == ENT_SOLID || entity->Type() == ENT_ASURF))
            analysed.push_back(entity);
    }
    const uint32_t title = analysisMode == ZEBRA_MODE_NORMAL ? ZEBRA_STR_NORMALS : ZEBRA_STR_REFLECTIONS;
    kelZebraSettingsDlgC dialog(IString_Text(title).c_str(), &gZebraAnalysis, analysed, analysisMode, 0,
                                0x8000000);
    // The dialog is a local that outlives both calls: its destructor, which saves the window's
    // position, runs after render_ZebraCommand returns.
    dialog.DoModal();
    render_ZebraCommand(analysisMode);
}
