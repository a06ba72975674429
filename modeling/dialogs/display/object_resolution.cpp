// The "Object Resolution" dialog (see object_resolution.h).
#include "modeling/dialogs/display/object_resolution.h"

#include <algorithm>

#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/selcmds/selcmd_services.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/slider.h"
#include "modeling/ui/controls/statics.h"

namespace {

// Merges the display settings of several objects, lets the user change them, and reports what
// changed. objres_Run first feeds the objects through AddObject, AddSurface and AddCurve and only
// then runs the dialog, because OnInit turns settings that vary into mixed markers and records the
// opening values. Later handlers change the value of a setting and never its opening one, and the
// three-state boxes are read only in OnOK. After OK the getters compare value with opening, so a
// setting left mixed counts as unchanged.
constexpr int32_t kDialogId = 100;
constexpr uint32_t kTitle = 3006;
constexpr uint32_t kResolutionGroup = 2111;
constexpr uint32_t kOtherText = 3585;
constexpr uint32_t kIsoGroup = 3012;
constexpr uint32_t kULabel = 3013;
constexpr uint32_t kVLabel = 3014;
constexpr uint32_t kForceUVText = 3015;
constexpr uint32_t kSilhouetteText = 3016;
constexpr uint32_t kFineText = 4063;
constexpr uint32_t kCurveFlagText = 4388;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;
constexpr const char* kName = "Object Resolution";
constexpr const char* kKeyForceUV = "ForceUV";
constexpr uint32_t kRight = 0x4;
constexpr uint32_t kVertical = 0x2;
constexpr uint32_t kPlacement = 0x10000000;
// Stands outside the codes 1 to 5 and the flags 0 and 1, so it cannot be taken for a real setting.
constexpr int16_t kMixed = -1;

// The radios from the finest resolution to the coarsest: their codes and texts.
struct ResolutionRadio {
    int32_t id;
    int16_t code;
    uint32_t text;
    kelRect rect;
};
// The codes do not rise with fineness, as 4 stands above 5, so they are to be compared for
// equality only.
const ResolutionRadio kRadios[] = {
    {102, 4, 3007, kelRect(13, 19, 91, 35)},  {103, 5, 3008, kelRect(13, 38, 91, 55)},
    {104, 3, 3009, kelRect(13, 58, 91, 74)},  {105, 2, 3010, kelRect(13, 77, 91, 93)},
    {106, 1, 3011, kelRect(13, 97, 91, 113)},
};

// The controls of the isoline group, hidden when no solid or surface is given.
constexpr int32_t kIsoControls[] = {
    OBJRES_ISO_GROUP, 112, OBJRES_ISO_U, 114, OBJRES_ISO_V, OBJRES_FORCE_UV, OBJRES_SILHOUETTE, OBJRES_FINE};

// Brings flags to 0 or 1 so that Merge does not see a difference between two non-zero values such
// as 1 and 2.
int16_t Flag(int16_t v) {
    return v != 0 ? 1 : 0;
}

// The mixed marker has to pass untouched; cut to the limit it would look like a real isoline
// count.
uint16_t ClampIso(uint16_t v) {
    return v == OBJRES_MIXED_ISO ? v : std::min(v, OBJRES_MAX_ISOLINES);
}

// Folds one more object into a setting. The first object supplies the value, later ones only raise
// varies, which is not lowered again: 3, 3, 2 leave the value 3 with varies true.
template <class T>
void Merge(bool first, T value, T* into, bool* varies) {
    if (first)
        *into = value;
    else if (*into != value)
        *varies = true;
}

// Change is judged against the opening value and not by whether the control was touched, so a
// value altered and then put back reports 0. Either pointer may be null.
template <class T>
void Report(T value, T opening, T* out, int16_t* changed) {
    if (out != nullptr)
        *out = value;
    if (changed != nullptr)
        *changed = value != opening ? 1 : 0;
}

}  // namespace

kelObjectResDlgC::kelObjectResDlgC(int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, IString_Text(kTitle).c_str(), kelRect(0, 0, 358, 147), flags, helpValue, kName) {
    LoadPosition(kPlacement);
    AddControl(
        new kelGroupControl(this, 101, 0, IString_Text(kResolutionGroup).c_str(), kelRect(4, 3, 120, 143)));
    for (const ResolutionRadio& r : kRadios)
        AddControl(new kelRadioBtnControl(this, r.id,
                                          r.id == OBJRES_RES4 ? KEL_OBJ_TABSTOP | KEL_OBJ_GROUP : 0,
                                          IString_Text(r.text).c_str(), r.rect));
    AddControl(new kelRadioBtnControl(this, OBJRES_OTHER, 0, IString_Text(kOtherText).c_str(),
                                      kelRect(13, 117, 80, 133)));
    AddControl(new kelEditControl(this, OBJRES_FIELD, 0, "", kelRect(81, 114, 115, 133)));
    auto* slider = new kelSliderControl(this, OBJRES_SLIDER, kVertical, kelRect(93, 12, 115, 113));
    AddControl(slider);
    // The slider covers 0 to 255, so it can reach codes that have no radio; ShowResolution then
    // checks Other.
    slider->SetRange(0, 255);
    slider->SetLineSize(4);
    slider->SetPageSize(32);
    AddControl(new kelGroupControl(this, OBJRES_ISO_GROUP, 0, IString_Text(kIsoGroup).c_str(),
                                   kelRect(124, 3, 218, 87)));
    AddControl(
        new kelTextControl(this, 112, kRight, IString_Text(kULabel).c_str(), kelRect(135, 22, 150, 35)));
    AddControl(new kelEditControl(this, OBJRES_ISO_U, 0, "", kelRect(156, 19, 193, 38)));
    AddControl(
        new kelTextControl(this, 114, kRight, IString_Text(kVLabel).c_str(), kelRect(135, 45, 150, 58)));
    AddControl(new kelEditControl(this, OBJRES_ISO_V, 0, "", kelRect(156, 42, 193, 61)));
    AddControl(new kelCheckBtnControl(this, OBJRES_FORCE_UV, 0, IString_Text(kForceUVText).c_str(),
                                      kelRect(130, 66, 215, 82)));
    AddControl(new kelCheckBtnControl(this, OBJRES_SILHOUETTE, KEL_CHECK_THREE_STATE,
                                      IString_Text(kSilhouetteText).c_str(), kelRect(130, 91, 300, 107)));
    AddControl(new kelCheckBtnControl(this, OBJRES_FINE, KEL_CHECK_THREE_STATE,
                                      IString_Text(kFineText).c_str(), kelRect(130, 109, 300, 125)));
    AddControl(new kelCheckBtnControl(this, OBJRES_CURVE_FLAG, KEL_CHECK_THREE_STATE,
                                      IString_Text(kCurveFlagText).c_str(), kelRect(130, 127, 350, 143)));
    AddControl(
        new kelPushBtnControl(this, KEL_ID_OK, 1, IString_Text(kOk).c_str(), kelRect(276, 11, 351, 34)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, IString_Text(kCancel).c_str(),
                                     kelRect(276, 38, 351, 61)));
    // The free resolution code stays available to the handlers but out of sight.
    HideItem(OBJRES_OTHER);
    HideItem(OBJRES_FIELD);
    HideItem(OBJRES_SLIDER);
}

// Runs after Cancel too, so the place is remembered however the dialog ends.
kelObjectResDlgC::~kelObjectResDlgC() {
    SavePosition();
}

void kelObjectResDlgC::AddObject(uint8_t resolution) {
    Merge<int16_t>(firstObject_, resolution, &resolution_.value, &resolution_.varies);
    firstObject_ = false;
}

// The four settings share one first-object flag, so it is cleared only after the last merge;
// cleared sooner, the remaining settings would be compared with their initial values. Counts are
// kept unclamped here and clamped when reported.
void kelObjectResDlgC::AddSurface(uint16_t isoU, uint16_t isoV, int16_t silhouette, int16_t fine) {
    Merge(firstSurface_, isoU, &isoU_.value, &isoU_.varies);
    Merge(firstSurface_, isoV, &isoV_.value, &isoV_.varies);
    Merge(firstSurface_, Flag(silhouette), &silhouette_.value, &silhouette_.varies);
    Merge(firstSurface_, Flag(fine), &fine_.value, &fine_.varies);
    firstSurface_ = false;
}

void kelObjectResDlgC::AddCurve(int16_t flag) {
    Merge(firstCurve_, Flag(flag), &curveFlag_.value, &curveFlag_.varies);
    firstCurve_ = false;
}

// The value drives all the radios. Code 3 checks one of them, 7 checks none and so Other, and the
// mixed marker leaves everything unchecked.
void kelObjectResDlgC::ShowResolution() {
    bool known = false;
    for (const ResolutionRadio& r : kRadios) {
        if (auto* radio = dynamic_cast<kelRadioBtnControl*>(FindControl(r.id)))
            radio->SetCheck(resolution_.value == r.code);
        known = known || resolution_.value == r.code;
    }
    if (auto* other = dynamic_cast<kelRadioBtnControl*>(FindControl(OBJRES_OTHER)))
        other->SetCheck(!known && resolution_.value != kMixed);
}

// Replaces the first object's value with the marker when objects differ, even without a box, so it
// must run before OnInit records the opening values.
void kelObjectResDlgC::ShowBox(int32_t id, Setting<int16_t>& setting) {
    auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(id));
    if (setting.varies) {
        setting.value = kMixed;
        if (box != nullptr)
            box->SetIndeterminate();
    } else if (box != nullptr) {
        box->SetCheck(setting.value);
    }
}

void kelObjectResDlgC::OnInit() {
    if (resolution_.varies)
        resolution_.value = kMixed;
    ShowResolution();
    if (firstCurve_)
        HideItem(OBJRES_CURVE_FLAG);
    else
        ShowBox(OBJRES_CURVE_FLAG, curveFlag_);
    if (firstSurface_) {
        for (int32_t id : kIsoControls)
            HideItem(id);
    } else {
        // The preference is read only when it will be shown. Having it on does not level the
        // counts at once: U 4 and V 6 stay as they are until one is edited or the box is clicked.
        IniFile ini(GetIniFileName(nullptr, 0), false);
        forceUV_ = ini.GetBool(kName, kKeyForceUV, false) ? 1 : 0;
        if (auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(OBJRES_FORCE_UV)))
            box->SetCheck(forceUV_);
        for (auto [id, setting] : {std::pair{OBJRES_ISO_U, &isoU_}, std::pair{OBJRES_ISO_V, &isoV_}}) {
            if (setting->varies) {
                setting->value = OBJRES_MIXED_ISO;
                SetItemText(id, "");
            } else {
                SetItemULong(id, setting->value);
            }
        }
        ShowBox(OBJRES_SILHOUETTE, silhouette_);
        ShowBox(OBJRES_FINE, fine_);
    }
    // Taken after the markers are set: a box left indeterminate then compares -1 with -1. Settings
    // of an absent kind are copied too and so come out unchanged.
    for (Setting<int16_t>* s : {&resolution_, &silhouette_, &fine_, &curveFlag_})
        s->opening = s->value;
    isoU_.opening = isoU_.value;
    isoV_.opening = isoV_.value;
}

void kelObjectResDlgC::OnRadio(int32_t controlId) {
    // The clicked radio decides; the others follow it, so that the choice
    // stays single whatever the window system did with the group.
    auto checked = [this](int32_t id) {
        auto* radio = dynamic_cast<kelRadioBtnControl*>(FindControl(id));
        return radio != nullptr && radio->IsChecked();
    };
    bool other = controlId == OBJRES_OTHER && checked(OBJRES_OTHER);
    // The clicked radio wins if it is really checked; otherwise the first checked one in the table
    // is taken, and Other is considered when none is.
    if (!other) {
        const ResolutionRadio* chosen = nullptr;
        for (const ResolutionRadio& r : kRadios)
            if (r.id == controlId && checked(r.id))
                chosen = &r;
        for (const ResolutionRadio& r : kRadios)
            if (chosen == nullptr && checked(r.id))
                chosen = &r;
        if (chosen != nullptr)
            resolution_.value = chosen->code;
        else
            other = checked(OBJRES_OTHER);
    }
    // Other has no code of its own. The old value stands until the slider or the field supplies
    // one.
    if (other) {
        if (kelControl* field = FindControl(OBJRES_FIELD))
            field->SetFocus(1);
        return;
    }
    ShowResolution();
    SetItemShort(OBJRES_FIELD, resolution_.value);
    if (auto* slider = dynamic_cast<kelSliderControl*>(FindControl(OBJRES_SLIDER)))
        slider->SetPos(static_cast<uint16_t>(std::clamp<int16_t>(resolution_.value, 0, 255)));
}

void kelObjectResDlgC::OnIsoTyped(int32_t controlId) {
    kelControl* field = FindControl(controlId);
    // Counts written by OnInit or mirrored from the other field must not be taken for typing; the
    // blank of a mixed count would be read as 0.
    if (field == nullptr || field->IsSettingText())
        return;
    lastEdited_ = controlId;
    const bool isU = controlId == OBJRES_ISO_U;
    Setting<uint16_t>& mine = isU ? isoU_ : isoV_;
    // An empty or unreadable field counts as 0.
    uint16_t typed = 0;
    if (field->GetUShort(&typed) != 1)
        typed = 0;
    // A user who types the marker's own number gets the limit, because storing it would make the
    // count look mixed.
    mine.value = ClampIso(typed == OBJRES_MIXED_ISO ? OBJRES_MAX_ISOLINES : typed);
    if (forceUV_ != 0) {
        Setting<uint16_t>& other = isU ? isoV_ : isoU_;
        other.value = mine.value;
        SetItemULong(isU ? OBJRES_ISO_V : OBJRES_ISO_U, other.value);
    }
}

// Levels the counts in favour of the field edited last. With U at 4 and V at 6, both become 4 if U
// was edited last, and both become 6 if it was V.
void kelObjectResDlgC::OnForceUV() {
    auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(OBJRES_FORCE_UV));
    forceUV_ = box != nullptr && box->IsChecked() ? 1 : 0;
    if (forceUV_ == 0 || isoU_.value == isoV_.value)
        return;
    if (lastEdited_ == OBJRES_ISO_U) {
        isoV_.value = isoU_.value;
        SetItemULong(OBJRES_ISO_V, isoV_.value);
    } else {
        isoU_.value = isoV_.value;
        SetItemULong(OBJRES_ISO_U, isoU_.value);
    }
}

// Returns false and leaves the output alone for a missing or indeterminate box, which lets OnOK
// call it without a test: a setting still mixed keeps its -1.
bool kelObjectResDlgC::BoxState(int32_t id, int16_t* value) const {
    auto* box = dynamic_cast<kelCheckBtnControl*>(const_cast<kelObjectResDlgC*>(this)->FindControl(id));
    if (box == nullptr || box->IsIndeterminate())
        return false;
    *value = box->IsChecked() ? 1 : 0;
    return true;
}

void kelObjectResDlgC::OnOK() {
    // Without a surface the preference was not loaded, and writing it would replace the stored one
    // with a value nobody chose.
    if (!firstSurface_) {
        IniFile ini(GetIniFileName(nullptr, 0), true);
        ini.WriteBool(kName, kKeyForceUV, forceUV_ != 0);
    }
    // A box that was never shown keeps the merged value.
    if (!firstSurface_) {
        BoxState(OBJRES_SILHOUETTE, &silhouette_.value);
        BoxState(OBJRES_FINE, &fine_.value);
    }
    if (!firstCurve_)
        BoxState(OBJRES_CURVE_FLAG, &curveFlag_.value);
    EndDialog(1);
}

void kelObjectResDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    bool handled = true;
    kelControl* control = FindControl(controlId);
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        OnInit();
    } else if (event->group == KEL_GROUP_RADIOBTN && event->code == KEL_RADIO_CLICKED &&
               controlId >= OBJRES_RES4 && controlId <= OBJRES_OTHER) {
        OnRadio(controlId);
    } else if (event->group == KEL_GROUP_SLIDER && controlId == OBJRES_SLIDER) {
        // While the slider moves, value and field follow but the radios do not; they are brought
        // up to date on the drop.
        if (event->code == KEL_SLIDER_PAGE_VALDROP) {
            ShowResolution();
        } else if (auto* slider = dynamic_cast<kelSliderControl*>(control)) {
            uint16_t position = 0;
            if (slider->GetPos(&position)) {
                resolution_.value = static_cast<int16_t>(position);
                SetItemShort(OBJRES_FIELD, resolution_.value);
            }
        }
    } else if (event->group == KEL_GROUP_EDIT && event->code == KEL_EDIT_TEXTCHANGE &&
               controlId == OBJRES_FIELD) {
        int16_t typed = 0;
        if (control != nullptr && !control->IsSettingText()) {
            // Unreadable text keeps the previous code. A typed 300 is stored as 300 while the
            // slider stops at 255, and GetResolution later reports 5.
            if (control->GetShort(&typed) == 1) {
                resolution_.value = typed;
                if (auto* slider = dynamic_cast<kelSliderControl*>(FindControl(OBJRES_SLIDER)))
                    slider->SetPos(static_cast<uint16_t>(std::clamp<int16_t>(typed, 0, 255)));
            }
            ShowResolution();
        }
    } else if (event->group == KEL_GROUP_EDIT && event->code == KEL_EDIT_TEXTCHANGE &&
               (controlId == OBJRES_ISO_U || controlId == OBJRES_ISO_V)) {
        OnIsoTyped(controlId);
    } else if (event->group == KEL_GROUP_CHECKBTN && event->code == KEL_CHECK_CLICKED &&
               controlId == OBJRES_FORCE_UV) {
        OnForceUV();
    } else if (event->group == KEL_GROUP_CHECKBTN && event->code == KEL_CHECK_CLICKED &&
               controlId >= OBJRES_SILHOUETTE && controlId <= OBJRES_CURVE_FLAG) {
        // Once touched, a box alternates between checked and unchecked.
        if (auto* box = dynamic_cast<kelCheckBtnControl*>(control); box != nullptr && box->IsIndeterminate())
            box->Uncheck();
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        OnOK();
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_CANCEL)) {
        EndDialog(0);
    } else {
        handled = false;
    }
    if (handled) {
        event->result = 1;
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}

// Reports 255 for mixed and otherwise a code from 1 to 5, so a slider position of 200 comes out as
// 5. The change test uses the raw numbers: mixed at first and then radio code 3 gives 3 and
// changed 1.
void kelObjectResDlgC::GetResolution(uint8_t* value, int16_t* changed) const {
    const uint8_t shown = resolution_.value == kMixed
                              ? 255
                              : static_cast<uint8_t>(std::clamp<int16_t>(resolution_.value, 1, 5));
    if (value != nullptr)
        *value = shown;
    if (changed != nullptr)
        *changed = resolution_.value != resolution_.opening ? 1 : 0;
}

// Clamping both sides keeps an opening count above the limit from looking changed when the user
// leaves it alone or types the limit itself.
void kelObjectResDlgC::GetIsoU(uint16_t* value, int16_t* changed) const {
    Report(ClampIso(isoU_.value), ClampIso(isoU_.opening), value, changed);
}

void kelObjectResDlgC::GetIsoV(uint16_t* value, int16_t* changed) const {
    Report(ClampIso(isoV_.value), ClampIso(isoV_.opening), value, changed);
}

void kelObjectResDlgC::GetSilhouette(int16_t* value, int16_t* changed) const {
    Report(silhouette_.value, silhouette_.opening, value, changed);
}

void kelObjectResDlgC::GetFineRefinement(int16_t* value, int16_t* changed) const {
    Report(fine_.value, fine_.opening, value, changed);
}

void kelObjectResDlgC::GetCurveFlag(int16_t* value, int16_t* changed) const {
    Report(curveFlag_.value, curveFlag_.opening, value, changed);
}

// Returns false with *result untouched for an empty list, a null result or a dialog not ended by
// OK.
bool objres_Run(const std::vector<ResolutionObject>& objects, ResolutionResult* result) {
    if (objects.empty() || result == nullptr)
        return false;
    kelObjectResDlgC dialog(0, DLG_MODAL);
    // Each object counts toward the resolution, but only some categories have isolines or a curve
    // flag; an object of another category leaves both groups alone.
    for (const ResolutionObject& o : objects) {
        dialog.AddObject(static_cast<uint8_t>(o.displayMode));
        if (o.category == 4 || o.category == 15)
            dialog.AddSurface(static_cast<uint16_t>(o.values.first), static_cast<uint16_t>(o.values.second),
                              o.values.state, o.values.locked ? 1 : 0);
        else if (o.category == 1)
            dialog.AddCurve(o.curveFlag ? 1 : 0);
    }
    if (dialog.DoModal() != 1)
        return false;
    uint8_t resolution = 0;
    uint16_t u = 0, v = 0;
    int16_t silhouette = 0, fine = 0, curve = 0;
    int16_t changed[6] = {};
    dialog.GetResolution(&resolution, &changed[0]);
    dialog.GetIsoU(&u, &changed[1]);
    dialog.GetIsoV(&v, &changed[2]);
    dialog.GetSilhouette(&silhouette, &changed[3]);
    dialog.GetFineRefinement(&fine, &changed[4]);
    dialog.GetCurveFlag(&curve, &changed[5]);
    *result = ResolutionResult{};
    result->displayMode = resolution;
    // A value marked changed is one the caller can apply, so the mixed markers, 255 here and
    // negative flags below, never carry a changed flag.
    result->displayModeChanged = changed[0] != 0 && resolution != 255;
    result->first = static_cast<int16_t>(u);
    result->firstChanged = changed[1] != 0 && u != OBJRES_MIXED_ISO;
    result->second = static_cast<int16_t>(v);
    result->secondChanged = changed[2] != 0 && v != OBJRES_MIXED_ISO;
    result->state = silhouette == 1;
    result->stateChanged = changed[3] != 0 && silhouette >= 0;
    result->locked = fine == 1;
    result->lockedChanged = changed[4] != 0 && fine >= 0;
    result->curveFlag = curve == 1;
    result->curveFlagChanged = changed[5] != 0 && curve >= 0;
    return true;
}
