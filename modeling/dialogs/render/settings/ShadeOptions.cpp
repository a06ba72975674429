// The Shade Options dialog (see ShadeOptions.h).
#include "modeling/dialogs/render/settings/ShadeOptions.h"

#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/dialogs/render/settings/RenderPresetName.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/photorender/settings/render_presets.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/slider.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"
#include "platform/win/winmessages.h"

namespace {

constexpr int32_t kDialogId = 100;
constexpr uint32_t kTitle = 12585;
constexpr uint32_t kStatic = 12586;
constexpr uint32_t kDynamic = 12587;
constexpr uint32_t kNow = 12588;
constexpr uint32_t kFlipNormals = 12589;
constexpr uint32_t kAntiAlias = 12590;
constexpr uint32_t kDepthCurves = 12591;
constexpr uint32_t kEyeClip = 12592;
constexpr uint32_t kFacetEdges = 12593;
constexpr uint32_t kUseTransparency = 12594;
constexpr uint32_t kUseClipPlanes = 12595;
constexpr uint32_t kClipLabel = 12596;
constexpr uint32_t kCulling = 12597;
constexpr uint32_t kUseEnvMap = 5534;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;
constexpr const char* kDefaultPreset = "Default";
// Rows of the mode lists.
constexpr int32_t kPlainModes = 8;
// Rows 0 to 7 hold the plain modes, rows 8 to 13 the modes counted from RENDER_PHOTO_FIRST, and
// rows from 14 on the preset names, which only the "now" list has.
constexpr int32_t kNowModes = 14;
// SetTimer and KillTimer must be given the same id, or the redraw timer would go on firing.
constexpr uintptr_t kRedrawTimer = 0x5348;

// The dialog whose slider redraw waits for the queue to empty (one is open at a time).
kelRenderOptionsDlgC* g_waiting = nullptr;

kelDropDownControl* List(kelDialog* d, int32_t id) {
    return dynamic_cast<kelDropDownControl*>(d->FindControl(id));
}

// Returns -1 when the list is missing or gives no selection, and then leaves the caller's text as
// it was.
int32_t SelectedRow(kelDialog* d, int32_t id, std::string* text = nullptr) {
    kelDropDownControl* list = List(d, id);
    char buffer[RENDERPRESET_NAME_MAX + 1] = {};
    int32_t row = -1;
    if (list == nullptr || !list->GetCurSel(&row, buffer, sizeof buffer))
        return -1;
    if (text != nullptr)
        *text = buffer;
    return row;
}

}  // namespace

// Plain modes count from 1 and rows from 0, so mode 3 is row 2. In the "now" list
// RENDER_PHOTO_FIRST + 2 is row 10. Other modes take the row of the plain mode that
// render_DrawnMode gives, and -1, no selection, when there is none. A user preset gives -1 too,
// since its row depends on its name.
int32_t shadeopt_RowOfMode(uint8_t mode, bool nowList) {
    if (mode >= 1 && mode <= kPlainModes)
        return mode - 1;
    if (nowList && mode >= RENDER_PHOTO_FIRST && mode < RENDER_USER_PRESET)
        return kPlainModes + (mode - RENDER_PHOTO_FIRST);
    const uint8_t drawn = render_DrawnMode(mode);
    return drawn >= 1 && drawn <= kPlainModes && mode != RENDER_USER_PRESET ? drawn - 1 : -1;
}

// The way back from a row to a mode: row 2 gives mode 3, and row 10 of the "now" list gives
// RENDER_PHOTO_FIRST + 2. Zero means no choice, and ReadBack then keeps the stored mode.
uint8_t shadeopt_ModeOfRow(int32_t row, bool nowList) {
    if (row < 0)
        return 0;
    if (row < kPlainModes)
        return static_cast<uint8_t>(row + 1);
    if (!nowList)
        return 0;
    if (row < kNowModes)
        return static_cast<uint8_t>(RENDER_PHOTO_FIRST + (row - kPlainModes));
    // Preset rows from 14 on all share this one mode, so the caller needs the row's text as well
    // to know which preset is meant.
    return RENDER_USER_PRESET;
}

// Builds the controls and reads the preset names, but shows no values: ShadeOptions_Run fills
// values_ after construction, and Initialise puts them into the controls when the dialog's init
// event arrives.
kelRenderOptionsDlgC::kelRenderOptionsDlgC()
    : kelDialog(kDialogId, IString_Text(kTitle).c_str(), dlg_UnitBox(385, 230), DLG_MODAL, 0,
                "Shade Options") {
    const auto text = [](uint32_t id) { return IString_Text(id); };
    const auto label = [&](int32_t id, uint32_t caption, kelRect r) {
        AddControl(new kelTextControl(this, id, 0, text(caption).c_str(), r));
    };
    const auto box = [&](int32_t id, uint32_t caption, kelRect r) {
        AddControl(new kelCheckBtnControl(this, id, 0, text(caption).c_str(), r));
    };
    label(0, kStatic, dlg_UnitRect(5, 7, 95, 19));
    AddControl(new kelDropDownControl(this, SHADEOPT_STATIC, 0, dlg_UnitRect(100, 5, 290, 150)));
    label(0, kDynamic, dlg_UnitRect(5, 25, 95, 37));
    AddControl(new kelDropDownControl(this, SHADEOPT_DYNAMIC, 0, dlg_UnitRect(100, 23, 290, 168)));
    label(0, kNow, dlg_UnitRect(5, 43, 95, 55));
    AddControl(new kelDropDownControl(this, SHADEOPT_NOW, 0, dlg_UnitRect(100, 41, 290, 220)));
    box(SHADEOPT_FLIP_NORMALS, kFlipNormals, dlg_UnitRect(5, 64, 185, 76));
    box(SHADEOPT_ANTI_ALIAS, kAntiAlias, dlg_UnitRect(195, 64, 380, 76));
    box(SHADEOPT_DEPTH_CURVES, kDepthCurves, dlg_UnitRect(5, 80, 185, 92));
    box(SHADEOPT_EYE_CLIP, kEyeClip, dlg_UnitRect(195, 80, 380, 92));
    box(SHADEOPT_FACET_EDGES, kFacetEdges, dlg_UnitRect(5, 96, 185, 108));
    box(SHADEOPT_USE_TRANSPARENCY, kUseTransparency, dlg_UnitRect(195, 96, 380, 108));
    AddControl(
        new kelTextControl(this, SHADEOPT_TRANSPARENCY_TEXT, 0, "0", dlg_UnitRect(195, 112, 230, 124)));
    AddControl(new kelSliderControl(this, SHADEOPT_TRANSPARENCY, 0, dlg_UnitRect(235, 110, 380, 126)));
    box(SHADEOPT_USE_CLIP_PLANES, kUseClipPlanes, dlg_UnitRect(5, 132, 185, 144));
    label(SHADEOPT_CLIP_LABEL, kClipLabel, dlg_UnitRect(15, 150, 110, 162));
    AddControl(new kelTextControl(this, SHADEOPT_CLIP_TEXT, 0, "0.0", dlg_UnitRect(115, 150, 150, 162)));
    AddControl(new kelSliderControl(this, SHADEOPT_CLIP_TRANSPARENCY, 0, dlg_UnitRect(155, 148, 380, 164)));
    box(SHADEOPT_CULLING, kCulling, dlg_UnitRect(5, 172, 185, 184));
    box(SHADEOPT_USE_ENVMAP, kUseEnvMap, dlg_UnitRect(5, 190, 185, 202));
    // The box is hidden together with its Edit button, yet Initialise still sets it and ReadBack
    // still reads it, so the stored flag passes through the dialog unchanged.
    ShowItem(SHADEOPT_USE_ENVMAP, false);
    AddControl(new kelPushBtnControl(this, KEL_ID_OK, 1, text(kOk).c_str(), dlg_UnitRect(305, 5, 380, 21)));
    AddControl(
        new kelPushBtnControl(this, KEL_ID_CANCEL, 0, text(kCancel).c_str(), dlg_UnitRect(305, 25, 380, 41)));
    AddControl(
        new kelPushBtnControl(this, SHADEOPT_EDIT_ENVMAP, 0, "Edit...", dlg_UnitRect(195, 190, 270, 204)));
    ShowItem(SHADEOPT_EDIT_ENVMAP, false);
    LoadPosition(DLG_PLACE_ON_FRAME);
    IniFile ini(renderpreset_FilePath(), false);
    // Read once here; Initialise appends these names in this order, so name i lands on row 14 + i
    // of the "now" list.
    presets_ = renderpreset_SectionNames(ini);
}

// StopRedraw clears g_waiting, which would otherwise go on pointing at a destroyed dialog for
// RedrawTimer to call.
kelRenderOptionsDlgC::~kelRenderOptionsDlgC() {
    StopRedraw();
    SavePosition();
}

// A missing check box counts as unchecked.
bool kelRenderOptionsDlgC::Checked(int32_t id) {
    auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(id));
    return box != nullptr && box->IsChecked();
}

void kelRenderOptionsDlgC::Check(int32_t id, bool on) {
    if (auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(id)))
        box->SetCheck(on ? 1 : 0);
}

// Expects the three lists to exist, which HandleEvent checks before calling it: further down they
// are used without a null test.
void kelRenderOptionsDlgC::Initialise() {
    for (int32_t id : {SHADEOPT_STATIC, SHADEOPT_DYNAMIC, SHADEOPT_NOW}) {
        kelDropDownControl* list = List(this, id);
        if (list == nullptr)
            continue;
        list->ResetContent();
        // Passing true for every list does no harm, because rows below 8 give the same mode with
        // either flag.
        for (int32_t row = 0; row < (id == SHADEOPT_NOW ? kNowModes : kPlainModes); ++row)
            list->AddString(render_ModeName(shadeopt_ModeOfRow(row, true)));
    }
    kelDropDownControl* now = List(this, SHADEOPT_NOW);
    for (const std::string& name : presets_)
        now->AddString(name.c_str());
    List(this, SHADEOPT_STATIC)->SetCurSel(shadeopt_RowOfMode(values_.staticMode, false));
    List(this, SHADEOPT_DYNAMIC)->SetCurSel(shadeopt_RowOfMode(values_.dynamicMode, false));
    // A preset is looked for by its name, then as "Default"; failing both, row 14, the first
    // preset, is selected, or nothing when the file has no presets.
    if (values_.nowMode == RENDER_USER_PRESET) {
        if (!now->SelectString(values_.presetName.c_str()) && !now->SelectString(kDefaultPreset))
            now->SetCurSel(presets_.empty() ? -1 : kNowModes);
    } else {
        now->SetCurSel(shadeopt_RowOfMode(values_.nowMode, true));
    }
    Check(SHADEOPT_FLIP_NORMALS, values_.flipNormals);
    Check(SHADEOPT_ANTI_ALIAS, values_.antiAlias);
    Check(SHADEOPT_DEPTH_CURVES, values_.depthBufferedCurves);
    Check(SHADEOPT_EYE_CLIP, values_.eyeClip);
    Check(SHADEOPT_FACET_EDGES, values_.facetEdges);
    Check(SHADEOPT_USE_TRANSPARENCY, values_.useTransparency);
    Check(SHADEOPT_USE_CLIP_PLANES, values_.useClipPlanes);
    Check(SHADEOPT_CULLING, values_.culling != 0);
    Check(SHADEOPT_USE_ENVMAP, values_.useEnvironmentMap);
    // Sets a slider and its text from one value and enables both by the matching check box. The
    // range goes in before the value, so that the value is placed on the 0 to 100 scale.
    const auto slider = [&](int32_t id, int32_t textId, float value, bool on) {
        SetItemDouble(textId, value, 0, 16);
        if (auto* s = dynamic_cast<kelSliderControl*>(FindControl(id))) {
            s->SetValueRange(0.0, 100.0, 100);
            s->SetLineSize(1);
            s->SetPageSize(20);
            s->SetValue(value);
        }
        EnableItem(id, on);
        EnableItem(textId, on);
    };
    slider(SHADEOPT_TRANSPARENCY, SHADEOPT_TRANSPARENCY_TEXT, values_.transparencyIntensity,
           values_.useTransparency);
    slider(SHADEOPT_CLIP_TRANSPARENCY, SHADEOPT_CLIP_TEXT, values_.clipPlaneTransparency,
           values_.useClipPlanes);
    EnableItem(SHADEOPT_EDIT_ENVMAP, values_.useEnvironmentMap);
}

// Collects the controls into values_ when OK is pushed. The clip plane transparency and the
// environment map settings are not read here, because SliderMoved and the Edit button have already
// stored them.
void kelRenderOptionsDlgC::ReadBack() {
    // A list without a choice keeps its mode; the boxes and sliders are read whatever the lists hold.
    const uint8_t staticMode = shadeopt_ModeOfRow(SelectedRow(this, SHADEOPT_STATIC), false);
    if (staticMode != 0)
        values_.staticMode = staticMode;
    const uint8_t dynamicMode = shadeopt_ModeOfRow(SelectedRow(this, SHADEOPT_DYNAMIC), false);
    if (dynamicMode != 0)
        values_.dynamicMode = dynamicMode;
    std::string chosen;
    // A mode other than 0 means a row was selected, so chosen holds that row's text by the time
    // the preset name is taken from it.
    const uint8_t nowMode = shadeopt_ModeOfRow(SelectedRow(this, SHADEOPT_NOW, &chosen), true);
    if (nowMode != 0) {
        values_.nowMode = nowMode;
        if (nowMode == RENDER_USER_PRESET)
            values_.presetName = renpreset_Trimmed(chosen);
    }
    values_.flipNormals = Checked(SHADEOPT_FLIP_NORMALS);
    values_.antiAlias = Checked(SHADEOPT_ANTI_ALIAS);
    values_.depthBufferedCurves = Checked(SHADEOPT_DEPTH_CURVES);
    values_.eyeClip = Checked(SHADEOPT_EYE_CLIP);
    values_.facetEdges = Checked(SHADEOPT_FACET_EDGES);
    values_.useTransparency = Checked(SHADEOPT_USE_TRANSPARENCY);
    values_.useClipPlanes = Checked(SHADEOPT_USE_CLIP_PLANES);
    values_.culling = Checked(SHADEOPT_CULLING) ? 1 : 0;
    values_.useEnvironmentMap = Checked(SHADEOPT_USE_ENVMAP);
    // Starts from the stored value, and values_ is written only when the slider exists and reports
    // a value.
    double value = values_.transparencyIntensity;
    if (auto* s = dynamic_cast<kelSliderControl*>(FindControl(SHADEOPT_TRANSPARENCY));
        s && s->GetValue(&value))
        values_.transparencyIntensity = static_cast<float>(value);
}

// A timer callback has no object of its own, so the dialog is found through g_waiting. The null
// test matters because KillTimer does not remove a timer message already posted to the queue.
void kelRenderOptionsDlgC::RedrawTimer(HWND, UINT, uintptr_t, int64_t) {
    if (g_waiting != nullptr)
        g_waiting->FlushRedraw();
}

// Merges a burst of slider moves into one redraw. If ten moves come before the timer, the first
// arms it and the other nine return at once; SliderMoved has already passed each value to the
// display layer, so the single redraw shows the last one.
void kelRenderOptionsDlgC::RequestRedraw() {
    if (redrawPending_)
        return;
    redrawPending_ = true;
    g_waiting = this;
    // The timer comes once no queued message is left: every move already
    // waiting is taken before the one redraw.
    SetTimer(GetHwnd(), kRedrawTimer, 0, &kelRenderOptionsDlgC::RedrawTimer);
}

// A Windows timer repeats until it is killed, so this ends it and clears the flag that lets the
// next move arm a new one. Calling it with nothing pending is harmless, as HandleEvent and the
// destructor both may.
void kelRenderOptionsDlgC::StopRedraw() {
    if (GetHwnd() != nullptr)
        KillTimer(GetHwnd(), kRedrawTimer);
    redrawPending_ = false;
    if (g_waiting == this)
        g_waiting = nullptr;
}

// Returns true only when a redraw was pending and has been carried out.
bool kelRenderOptionsDlgC::FlushRedraw() {
    if (!redrawPending_)
        return false;
    // Cleared before drawing, so that a slider move arriving during the redraw can request another
    // one instead of being swallowed by the pending flag.
    StopRedraw();
    // The view draws in the stored static mode, not the one the list shows.
    render_Services().RedrawCurrentView(gRenderOptions != nullptr ? gRenderOptions->staticMode
                                                                  : values_.staticMode);
    return true;
}

// Both sliders act on the display layer at once. The clip plane value is also stored in values_
// here, while the other transparency is left for ReadBack to fetch from its slider.
void kelRenderOptionsDlgC::SliderMoved(int32_t id, double value) {
    if (id == SHADEOPT_TRANSPARENCY) {
        SetItemDouble(SHADEOPT_TRANSPARENCY_TEXT, value, 0, 16);
        gl_SetTransparencyPercent(static_cast<float>(value));
    } else {
        if (value >= 0.0)
            SetItemDouble(SHADEOPT_CLIP_TEXT, value, 0, 16);
        values_.clipPlaneTransparency = static_cast<float>(value);
        gl_SetClipPlaneTransparencyPercent(static_cast<float>(value));
    }
    RequestRedraw();
}

void kelRenderOptionsDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        // Initialise relies on these controls, so without any one of them the dialog ends with 0,
        // the same result as Cancel.
        for (int32_t id : {SHADEOPT_STATIC, SHADEOPT_DYNAMIC, SHADEOPT_NOW, SHADEOPT_FLIP_NORMALS})
            if (FindControl(id) == nullptr) {
                EndDialog(0);
                event->result = 1;
                return;
            }
        Initialise();
        event->result = 1;
        return;
    }
    // A click only enables or disables the controls that depend on the box; its state reaches
    // values_ through ReadBack. The event still goes on to the base class.
    if (event->group == KEL_GROUP_CHECKBTN && event->code == KEL_CHECK_CLICKED) {
        const bool on = Checked(controlId);
        if (controlId == SHADEOPT_USE_TRANSPARENCY) {
            EnableItem(SHADEOPT_TRANSPARENCY_TEXT, on);
            EnableItem(SHADEOPT_TRANSPARENCY, on);
        } else if (controlId == SHADEOPT_USE_CLIP_PLANES) {
            for (int32_t id : {SHADEOPT_CLIP_TRANSPARENCY, SHADEOPT_CLIP_TEXT, SHADEOPT_CLIP_LABEL})
                EnableItem(id, on);
        } else if (controlId == SHADEOPT_USE_ENVMAP) {
            EnableItem(SHADEOPT_EDIT_ENVMAP, on);
        }
        kelDialog::HandleEvent(controlId, event);
        return;
    }
    // The range test relies on the slider codes from KEL_SLIDER_VALCHANGE to KEL_SLIDER_VAL_MIN
    // being consecutive and all meaning a changed value.
    if (event->group == KEL_GROUP_SLIDER && event->code >= KEL_SLIDER_VALCHANGE &&
        event->code <= KEL_SLIDER_VAL_MIN &&
        (controlId == SHADEOPT_TRANSPARENCY || controlId == SHADEOPT_CLIP_TRANSPARENCY)) {
        double value = 0.0;
        // The value carried by the event is preferred; the slider itself is asked only when the
        // event is of another type.
        if (auto* moved = dynamic_cast<kelEventSlider*>(event))
            value = moved->value;
        else if (auto* s = dynamic_cast<kelSliderControl*>(FindControl(controlId)))
            s->GetValue(&value);
        SliderMoved(controlId, value);
        event->result = 1;
        return;
    }
    if (kel_ButtonPushed(event, controlId, SHADEOPT_EDIT_ENVMAP)) {
        // The environment map dialog edits a copy, so values_ changes only when that dialog
        // reports success.
        EnvMapSettings copy = values_.envMap;
        if (render_Services().RunEnvMapDialog(&copy))
            values_.envMap = copy;
        event->result = 1;
        return;
    }
    if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        // A redraw still waiting is dropped before the dialog closes, so the timer cannot call
        // into it afterwards.
        StopRedraw();
        ReadBack();
        EndDialog(1);
        event->result = 1;
        return;
    }
    if (kel_ButtonPushed(event, controlId, KEL_ID_CANCEL)) {
        StopRedraw();
        // ReadBack is skipped, and the result 0 tells ShadeOptions_Run to leave the caller's
        // values alone.
        EndDialog(0);
        event->result = 1;
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}

// Runs the dialog on its own copy of the values and returns its result; a null pointer returns 0
// without opening anything.
int16_t ShadeOptions_Run(RenderOptionsValues* values) {
    if (values == nullptr)
        return 0;
    kelRenderOptionsDlgC dialog;
    RenderOptionsValues& v = dialog.Values();
    v = *values;
    // The name is trimmed as ReadBack trims it, and culling is reduced to 0 or 1, the two values
    // the check box can give back: a stored 5 becomes 1.
    v.presetName = renpreset_Trimmed(values->presetName);
    v.culling = values->culling != 0 ? 1 : 0;
    const int16_t result = dialog.DoModal();
    // The caller's values are replaced as a whole or not at all.
    if (result != 0)
        *values = v;
    return result;
}
