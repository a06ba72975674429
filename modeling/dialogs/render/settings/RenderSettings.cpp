// The render settings window and its command (see RenderSettings.h); the
// presets row is in RenderSettingsPresets.cpp.
#include "modeling/dialogs/render/settings/RenderSettings.h"

#include <algorithm>

#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/base/units.h"
#include "modeling/dialogs/WireframeGeometry.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/dialogs/render/SunLightCommands.h"
#include "modeling/dialogs/render/envmap/LwEnvMapSettings.h"
#include "modeling/dialogs/render/settings/render_model_switches.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/window/window_document.h"
#include "modeling/photorender/world/render_world.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/slider.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/colorpick.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Shows the render settings in one window and carries them between the render world, the preset
// files and the controls. RenderSettings_Run fills the dialog's record from the program and the
// world, runs the window and, after OK, writes the record back. Meanwhile record_ is the single
// working copy: UpdateControls shows it, HandleEvent puts each edit into it, and an edit also
// moves the window to the custom preset. The sun, environment map and wireframe switches are the
// exception, as they act on the model at once and not at OK.
constexpr int32_t kDialogId = 100;
// Texts.
constexpr uint32_t kTitle = 12550;
constexpr uint32_t kPresetsLabel = 12551;
constexpr uint32_t kSave = 2969;
constexpr uint32_t kRename = 4675;
constexpr uint32_t kDelete = 2832;
constexpr uint32_t kRayGroup = 12552;
constexpr uint32_t kGlobalReflections = 12553;
constexpr uint32_t kCutoff = 12554;
constexpr uint32_t kFeatureFollow = 12555;
constexpr uint32_t kTransparentShadows = 12556;
constexpr uint32_t kUseClip = 12557;
constexpr uint32_t kNear = 12558;
constexpr uint32_t kFar = 12559;
constexpr uint32_t kUseMaterials = 12560;
constexpr uint32_t kUseAmbient = 12561;
constexpr uint32_t kIntensity = 5637;
constexpr uint32_t kColour = 5681;
constexpr uint32_t kQualityGroup = 12562;
constexpr uint32_t kShadows = 6734;
constexpr uint32_t kAntiAliasing = 12563;
constexpr uint32_t kAaEdges = 12564;
constexpr uint32_t kAaShadows = 12565;
constexpr uint32_t kAaReflections = 12566;
constexpr uint32_t kTextureQuality = 12567;
constexpr uint32_t kLow = 2110;
constexpr uint32_t kHigh = 2106;
constexpr uint32_t kOversampling = 12568;
constexpr uint32_t kTransparency = 4725;
constexpr uint32_t kReflections = 12569;
constexpr uint32_t kBounces = 12570;
constexpr uint32_t kContribution = 12571;
constexpr uint32_t kOverride = 12572;
constexpr uint32_t kMaxReflections = 12573;
constexpr uint32_t kMaxRefractions = 12574;
constexpr uint32_t kSunGroup = 12575;
constexpr uint32_t kSunOn = 12576;
constexpr uint32_t kEnvGroup = 5484;
constexpr uint32_t kEnvOn = 5534;
constexpr uint32_t kWireGroup = 12577;
constexpr uint32_t kWireOn = 12578;
constexpr uint32_t kSettings = 12579;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;
// The first named colours the ambient colour list offers.
constexpr int kTableColours = 9;
// What an unreadable clip distance becomes: never a valid one.
constexpr double kUnreadableDistance = -1e20;

// Any id other than the sun and environment map boxes gives wireframe, so callers must pass only
// the three switch boxes.
RenderModelSwitch SwitchOf(int32_t id) {
    if (id == RENSET_SUN_ON)
        return RenderModelSwitch::sunLight;
    if (id == RENSET_ENVMAP_ON)
        return RenderModelSwitch::environmentMap;
    return RenderModelSwitch::wireframe;
}

}  // namespace

bool rensettings_OkAllowed(const RenderPresetValues& v, bool perspective) {
    // Written as a negated range, so that a NaN, which fails every comparison, is refused too. 1.0
    // is allowed and 0.0 is not.
    if (!(v.sample_cutoff > 0.0 && v.sample_cutoff <= 1.0))
        return false;
    // The ends of the ranges are allowed: a contribution of 0 or 100 passes, and so does an
    // oversampling level of 1 or 16, while 17 refuses OK.
    if (v.max_ray_bounces < 1 || !(v.max_ray_contribution >= 0.0 && v.max_ray_contribution <= 100.0) ||
        v.max_reflections < 1 || v.max_refractions < 1 || v.oversampling_level < 1 ||
        v.oversampling_level > 16)
        return false;
    // With clipping off the distances are not looked at, so a bad number left in the greyed fields
    // does not hold OK back.
    if (!v.use_clip)
        return true;
    // Near may be negative in a parallel view but must be at least 1 in a perspective one. Near
    // 0.5 with far 100 passes in a parallel view and is refused in perspective; near -10 with far
    // 10 passes only in a parallel view. The distances are compared in display units, as they
    // stand in the fields.
    return v.clip_near != 0.0 && v.clip_near < v.clip_far && (!perspective || v.clip_near >= 1.0);
}

// The counterpart of rensettings_ToWorld: a setting added to one needs its line in the other, or
// it is lost between opening the window and OK. The three model switches of the record are not
// filled here; RenderSettings_Run does that.
void rensettings_FromWorld(const RenderWorld& world, RenderSettingsRecord* record) {
    if (record == nullptr)
        return;
    const RenderWorld::RenderOptions& o = world.Options();
    RenderPresetValues& v = record->values;
    v.global_max_reflections = o.globalMaxReflections;
    v.feature_follow = world.FeatureFollow() != 0;
    v.sample_cutoff = o.sampleCutoff;
    v.transparent_shadows = o.transparentShadows != 0;
    // The world stores the opposite of the check box: automatic clipping on means that the user's
    // own distances are off.
    v.use_clip = o.autoClip == 0;
    // The record holds display units, so typed numbers go into it as they are and are converted
    // only on the way back to the world.
    v.clip_near = UNIT_ToDisplay(o.clipNear, -1);
    v.clip_far = UNIT_ToDisplay(o.clipFar, -1);
    v.use_materials_for_rendering = world.UseMaterials() != 0;
    v.use_ambient_light = o.useAmbientLight != 0;
    // Ambient intensity and colour come from static functions of RenderWorld, so they do not
    // belong to the world passed in, unlike the flag that turns the light on.
    v.ambient_light_intensity = RenderWorld::GetAmbientLightIntensity();
    RenderWorld::GetAmbientLightColour(v.ambient_light_color);
    v.allow_shadows = o.allowShadows != 0;
    v.anti_aliasing = o.antiAliasing != 0;
    v.anti_alias_edges = o.antiAliasEdges != 0;
    v.anti_alias_shadows = o.antiAliasShadows != 0;
    v.anti_alias_reflections = o.antiAliasReflections != 0;
    v.texture_quality = o.textureQuality;
    v.oversampling_level = o.oversamplingLevel;
    v.transparency = o.transparency != 0;
    v.reflections = o.reflections != 0;
    v.max_ray_bounces = o.maxRayBounces;
    v.max_ray_contribution = o.rayContribution;
    v.override_global_bounces = o.overrideGlobalBounces != 0;
    v.max_reflections = o.maxReflections;
    v.max_refractions = o.maxRefractions;
}

void rensettings_ToWorld(const RenderSettingsRecord& record, RenderWorld* world) {
    if (world == nullptr)
        return;
    // A reference to the world's own options, so every assignment below takes effect directly and
    // there is no later step that stores them.
    RenderWorld::RenderOptions& o = world->Options();
    const RenderPresetValues& v = record.values;
    o.globalMaxReflections = v.global_max_reflections;
    world->SetFeatureFollow(v.feature_follow ? 1 : 0);
    o.sampleCutoff = v.sample_cutoff;
    o.transparentShadows = v.transparent_shadows ? 1 : 0;
    o.autoClip = v.use_clip ? 0 : 1;
    // The old distances stay unless near < far.
    world->SetClipDistances(UNIT_FromDisplay(v.clip_near, -1), UNIT_FromDisplay(v.clip_far, -1));
    world->SetUseMaterials(v.use_materials_for_rendering ? 1 : 0);
    o.useAmbientLight = v.use_ambient_light ? 1 : 0;
    // Static again: these two calls reach beyond the world passed in.
    RenderWorld::SetAmbientLightIntensity(v.ambient_light_intensity);
    RenderWorld::SetAmbientLightColour(v.ambient_light_color);
    o.allowShadows = v.allow_shadows ? 1 : 0;
    o.antiAliasing = v.anti_aliasing ? 1 : 0;
    o.antiAliasEdges = v.anti_alias_edges ? 1 : 0;
    o.antiAliasShadows = v.anti_alias_shadows ? 1 : 0;
    o.antiAliasReflections = v.anti_alias_reflections ? 1 : 0;
    o.textureQuality = v.texture_quality;
    o.oversamplingLevel = v.oversampling_level;
    o.transparency = v.transparency ? 1 : 0;
    o.reflections = v.reflections ? 1 : 0;
    o.maxRayBounces = v.max_ray_bounces;
    o.rayContribution = v.max_ray_contribution;
    o.overrideGlobalBounces = v.override_global_bounces ? 1 : 0;
    o.maxReflections = v.max_reflections;
    o.maxRefractions = v.max_refractions;
}

// Builds the controls and leaves their values empty, apart from the preset list and the two
// texture rows. The settings are shown later, at the init event, because RenderSettings_Run fills
// the record only after this constructor has run.
kelRenSettingsDlgC::kelRenSettingsDlgC(int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, IString_Text(kTitle).c_str(), dlg_UnitBox(421, 382), flags, helpValue,
                "PhRealRenderSet") {
    const auto text = [](uint32_t id) { return IString_Text(id); };
    const auto label = [&](int32_t id, uint32_t caption, kelRect r) {
        AddControl(new kelTextControl(this, id, 0, text(caption).c_str(), r));
    };
    const auto edit = [&](int32_t id, kelRect r) { AddControl(new kelEditControl(this, id, 0, "", r)); };
    const auto box = [&](int32_t id, uint32_t caption, kelRect r) {
        AddControl(new kelCheckBtnControl(this, id, 0, text(caption).c_str(), r));
    };
    const auto push = [&](int32_t id, uint32_t caption, kelRect r) {
        AddControl(new kelPushBtnControl(this, id, 0, text(caption).c_str(), r));
    };
    const auto group = [&](int32_t id, uint32_t caption, kelRect r) {
        AddControl(new kelGroupControl(this, id, 0, text(caption).c_str(), r));
    };
    label(RENSET_PRESETS_LABEL, kPresetsLabel, dlg_UnitRect(5, 8, 45, 20));
    AddControl(new kelDropDownControl(this, RENSET_PRESETS, 0, dlg_UnitRect(50, 5, 200, 120)));
    // Must follow the line that adds the list, since FillPresetList looks the control up by its id
    // and does nothing when it is missing.
    FillPresetList();
    push(RENSET_SAVE, kSave, dlg_UnitRect(205, 5, 255, 20));
    push(RENSET_RENAME, kRename, dlg_UnitRect(260, 5, 310, 20));
    push(RENSET_DELETE, kDelete, dlg_UnitRect(315, 5, 365, 20));

    group(RENSET_RAY_GROUP, kRayGroup, dlg_UnitRect(5, 25, 330, 168));
    label(102, kGlobalReflections, dlg_UnitRect(10, 38, 110, 50));
    edit(RENSET_GLOBAL_REFLECTIONS, dlg_UnitRect(115, 36, 165, 50));
    label(104, kCutoff, dlg_UnitRect(10, 56, 110, 68));
    edit(RENSET_CUTOFF, dlg_UnitRect(115, 54, 165, 68));
    AddControl(new kelSliderControl(this, RENSET_CUTOFF_SLIDER, 0, dlg_UnitRect(170, 54, 325, 68)));
    box(RENSET_FEATURE_FOLLOW, kFeatureFollow, dlg_UnitRect(10, 73, 160, 85));
    box(RENSET_TRANSPARENT_SHADOWS, kTransparentShadows, dlg_UnitRect(165, 73, 325, 85));
    box(RENSET_USE_CLIP, kUseClip, dlg_UnitRect(10, 89, 200, 101));
    // The bare label ids 110, 116, 118 and 138 are also the starts of the ranges given to
    // EnableIds in UpdateControls and HandleEvent. Renumbering one of them here changes which
    // controls turn grey.
    label(110, kNear, dlg_UnitRect(20, 106, 45, 118));
    edit(RENSET_CLIP_NEAR, dlg_UnitRect(50, 104, 110, 118));
    label(112, kFar, dlg_UnitRect(120, 106, 145, 118));
    edit(RENSET_CLIP_FAR, dlg_UnitRect(150, 104, 210, 118));
    box(RENSET_USE_MATERIALS, kUseMaterials, dlg_UnitRect(10, 122, 200, 134));
    box(RENSET_USE_AMBIENT, kUseAmbient, dlg_UnitRect(10, 138, 160, 150));
    label(116, kIntensity, dlg_UnitRect(165, 140, 210, 152));
    edit(RENSET_AMBIENT_INTENSITY, dlg_UnitRect(215, 138, 260, 152));
    label(118, kColour, dlg_UnitRect(20, 154, 60, 166));
    AddControl(new kelDropDownControl(this, RENSET_AMBIENT_COLOR, 0, dlg_UnitRect(65, 152, 170, 300)));
    AddControl(new kelPushBtnControl(this, KEL_ID_OK, 1, text(kOk).c_str(), dlg_UnitRect(340, 28, 415, 44)));
    push(KEL_ID_CANCEL, kCancel, dlg_UnitRect(340, 48, 415, 64));

    group(RENSET_QUALITY_GROUP, kQualityGroup, dlg_UnitRect(5, 172, 415, 294));
    box(RENSET_SHADOWS, kShadows, dlg_UnitRect(10, 184, 200, 196));
    box(RENSET_ANTI_ALIASING, kAntiAliasing, dlg_UnitRect(10, 198, 200, 210));
    box(RENSET_AA_EDGES, kAaEdges, dlg_UnitRect(20, 212, 200, 224));
    box(RENSET_AA_SHADOWS, kAaShadows, dlg_UnitRect(20, 226, 200, 238));
    box(RENSET_AA_REFLECTIONS, kAaReflections, dlg_UnitRect(20, 240, 200, 252));
    label(127, kTextureQuality, dlg_UnitRect(20, 256, 100, 268));
    AddControl(new kelDropDownControl(this, RENSET_TEXTURE_QUALITY, 0, dlg_UnitRect(105, 254, 195, 300)));
    label(129, kOversampling, dlg_UnitRect(20, 274, 100, 286));
    edit(RENSET_OVERSAMPLING, dlg_UnitRect(105, 272, 150, 286));
    box(RENSET_TRANSPARENCY, kTransparency, dlg_UnitRect(210, 184, 400, 196));
    box(RENSET_REFLECTIONS, kReflections, dlg_UnitRect(210, 198, 400, 210));
    label(133, kBounces, dlg_UnitRect(210, 214, 310, 226));
    edit(RENSET_BOUNCES, dlg_UnitRect(315, 212, 360, 226));
    label(135, kContribution, dlg_UnitRect(210, 230, 310, 242));
    edit(RENSET_CONTRIBUTION, dlg_UnitRect(315, 228, 360, 242));
    box(RENSET_OVERRIDE_BOUNCES, kOverride, dlg_UnitRect(210, 245, 400, 257));
    label(138, kMaxReflections, dlg_UnitRect(220, 261, 310, 273));
    edit(RENSET_MAX_REFLECTIONS, dlg_UnitRect(315, 259, 360, 273));
    label(140, kMaxRefractions, dlg_UnitRect(220, 277, 310, 289));
    edit(RENSET_MAX_REFRACTIONS, dlg_UnitRect(315, 275, 360, 289));

    group(142, kSunGroup, dlg_UnitRect(5, 298, 415, 322));
    box(RENSET_SUN_ON, kSunOn, dlg_UnitRect(10, 307, 200, 319));
    push(RENSET_SUN_SETTINGS, kSettings, dlg_UnitRect(330, 305, 410, 319));
    group(145, kEnvGroup, dlg_UnitRect(5, 326, 415, 350));
    box(RENSET_ENVMAP_ON, kEnvOn, dlg_UnitRect(10, 335, 200, 347));
    push(RENSET_ENVMAP_SETTINGS, kSettings, dlg_UnitRect(330, 333, 410, 347));
    group(148, kWireGroup, dlg_UnitRect(5, 354, 415, 378));
    box(RENSET_WIREFRAME_ON, kWireOn, dlg_UnitRect(10, 363, 200, 375));
    push(RENSET_WIREFRAME_SETTINGS, kSettings, dlg_UnitRect(330, 361, 410, 375));

    // The order of the rows is the stored value: row 0, low, is texture_quality 0 and row 1, high,
    // is 1. A new row has to go at the end to keep the saved numbers right.
    if (auto* quality = dynamic_cast<kelDropDownControl*>(FindControl(RENSET_TEXTURE_QUALITY))) {
        quality->AddString(text(kLow).c_str());
        quality->AddString(text(kHigh).c_str());
        quality->SetCurSel(0);
    }
    LoadPosition(DLG_PLACE_ON_FRAME);
}

kelRenSettingsDlgC::~kelRenSettingsDlgC() {
    SavePosition();
}

// Changes only the record; the world gets the colour in rensettings_ToWorld after OK.
void kelRenSettingsDlgC::SetAmbientColor(const Color8& color) {
    record_.values.ambient_light_color[0] = color.red;
    record_.values.ambient_light_color[1] = color.green;
    record_.values.ambient_light_color[2] = color.blue;
}

Color8 kelRenSettingsDlgC::GetAmbientColor() const {
    const uint8_t* c = record_.values.ambient_light_color;
    return Color8(c[0], c[1], c[2]);
}

// Reads into the values part of the record, so the three model switches keep their state. A file
// that is not intact is only logged, and the result still says whether the preset was found.
bool kelRenSettingsDlgC::ReadPreset(const std::string& name) {
    IniFile ini(renderpreset_FilePath(), true);
    // The leading :: is needed, because the member of the same name hides the free function.
    const bool found = ::ReadPreset(ini, name.c_str(), &record_.values);
    if (!ini.IsIntact())
        LOGGER_Warning(
            "RenderPresets.ini could not be read whole; the render settings it does not give take "
            "their defaults",
            __FILE__, __LINE__);
    return found;
}

// Writes all values of the record under the name, not just those that differ from what the file
// holds.
void kelRenSettingsDlgC::WritePreset(const std::string& name) {
    IniFile ini(renderpreset_FilePath(), true);
    ::WritePreset(ini, name.c_str(), record_.values);
}

// Only adds rows and does not empty the list first, so it is meant for a list that holds no names
// yet.
void kelRenSettingsDlgC::FillPresetList() {
    auto* list = dynamic_cast<kelDropDownControl*>(FindControl(RENSET_PRESETS));
    if (list == nullptr)
        return;
    IniFile ini(renderpreset_FilePath(), false);
    for (const std::string& name : renderpreset_SectionNames(ini))
        list->AddItem(name.c_str(), 0);
}

// Fills the record and turns the model switches off, but does not touch the controls; the caller
// has to call UpdateControls to show the result.
void kelRenSettingsDlgC::LoadFactoryDefaults() {
    {
        IniFile ini(renderpreset_FactoryFilePath(), false);
        ReadFactoryPreset(ini, &record_.values);
    }
    // The model itself is changed here, not just the record, so a later Cancel does not bring the
    // switches back. The next line keeps the record in step with the model.
    for (RenderModelSwitch which :
         {RenderModelSwitch::sunLight, RenderModelSwitch::environmentMap, RenderModelSwitch::wireframe})
        rensettings_SetModelSwitch(which, false);
    record_.sunLightOn = record_.environmentMapOn = record_.wireframeOn = 0;
    // The ambient settings must come after the factory preset is read, because they replace
    // whatever it gave: the light is off, the intensity is 0.2 and the colour is the one
    // RenderWorld holds now.
    record_.values.use_ambient_light = false;
    record_.values.ambient_light_intensity = 0.2;
    RenderWorld::GetAmbientLightColour(record_.values.ambient_light_color);
}

// A control that is missing or is not a check box counts as unchecked.
bool kelRenSettingsDlgC::Checked(int32_t id) {
    auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(id));
    return box != nullptr && box->IsChecked();
}

void kelRenSettingsDlgC::Check(int32_t id, bool on) {
    if (auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(id)))
        box->SetCheck(on ? 1 : 0);
}

// Both ends are included, and ids in the range without a control are skipped, so a range may have
// gaps.
void kelRenSettingsDlgC::EnableIds(int32_t first, int32_t last, bool on) {
    for (int32_t id = first; id <= last; ++id)
        if (FindControl(id) != nullptr)
            EnableItem(id, on);
}

// Goes one way, from the record to the controls. The text changes this causes come back to
// HandleEvent, which drops them while the field says its text is being set; otherwise showing a
// preset would count as editing it.
void kelRenSettingsDlgC::UpdateControls() {
    const RenderPresetValues& v = record_.values;
    SetItemUShort(RENSET_GLOBAL_REFLECTIONS, v.global_max_reflections);
    Check(RENSET_FEATURE_FOLLOW, v.feature_follow);
    Check(RENSET_USE_CLIP, v.use_clip);
    SetItemDouble(RENSET_CLIP_NEAR, v.clip_near, 0, 16);
    SetItemDouble(RENSET_CLIP_FAR, v.clip_far, 0, 16);
    // Greys the labels together with the fields, as the range starts at the label's id. The other
    // EnableIds calls below work the same way for their check boxes.
    EnableIds(110, RENSET_CLIP_FAR, v.use_clip);
    Check(RENSET_USE_AMBIENT, v.use_ambient_light);
    SetItemDouble(RENSET_AMBIENT_INTENSITY, v.ambient_light_intensity, 0, 16);
    EnableIds(116, RENSET_AMBIENT_INTENSITY, v.use_ambient_light);
    // Built anew each time: the nine table colours, then the colour in use, so that the list has a
    // row to select for it. colourChosen_ receives that row, which AmbientColourChosen needs when
    // the colour picker is cancelled.
    colours_.clear();
    for (int i = 0; i < kTableColours; ++i)
        colorlist_AddTableColor(colours_, i);
    const Color8 colour = GetAmbientColor();
    colorlist_Add(colours_, colour);
    colorlist_Fill(colours_, dynamic_cast<kelDropDownControl*>(FindControl(RENSET_AMBIENT_COLOR)), colour,
                   &colourChosen_);
    EnableIds(118, RENSET_AMBIENT_COLOR, v.use_ambient_light);
    SetItemDouble(RENSET_CUTOFF, v.sample_cutoff, 0, 16);
    if (auto* slider = dynamic_cast<kelSliderControl*>(FindControl(RENSET_CUTOFF_SLIDER))) {
        // The slider reaches down to 0.0, which rensettings_OkAllowed refuses, so at its lower end
        // OK turns grey.
        slider->SetValueRange(0.0, 1.0, 20);
        slider->SetLineSize(1);
        slider->SetPageSize(4);
        slider->SetValue(v.sample_cutoff);
    }
    Check(RENSET_TRANSPARENT_SHADOWS, v.transparent_shadows);
    Check(RENSET_USE_MATERIALS, v.use_materials_for_rendering);
    Check(RENSET_SHADOWS, v.allow_shadows);
    Check(RENSET_ANTI_ALIASING, v.anti_aliasing);
    Check(RENSET_AA_EDGES, v.anti_alias_edges);
    Check(RENSET_AA_SHADOWS, v.anti_alias_shadows);
    Check(RENSET_AA_REFLECTIONS, v.anti_alias_reflections);
    if (auto* quality = dynamic_cast<kelDropDownControl*>(FindControl(RENSET_TEXTURE_QUALITY)))
        quality->SetCurSel(static_cast<int32_t>(v.texture_quality));
    SetItemULong(RENSET_OVERSAMPLING, v.oversampling_level);
    EnableIds(RENSET_AA_EDGES, RENSET_OVERSAMPLING, v.anti_aliasing);
    Check(RENSET_TRANSPARENCY, v.transparency);
    Check(RENSET_REFLECTIONS, v.reflections);
    SetItemULong(RENSET_BOUNCES, v.max_ray_bounces);
    SetItemDouble(RENSET_CONTRIBUTION, v.max_ray_contribution, 0, 16);
    Check(RENSET_OVERRIDE_BOUNCES, v.override_global_bounces);
    SetItemULong(RENSET_MAX_REFLECTIONS, v.max_reflections);
    SetItemULong(RENSET_MAX_REFRACTIONS, v.max_refractions);
    EnableIds(138, RENSET_MAX_REFRACTIONS, v.override_global_bounces);
    Check(RENSET_SUN_ON, record_.sunLightOn != 0);
    Check(RENSET_ENVMAP_ON, record_.environmentMapOn != 0);
    Check(RENSET_WIREFRAME_ON, record_.wireframeOn != 0);
}

void kelRenSettingsDlgC::UpdateOkButton() {
    // Without a current view the stricter perspective rule for the near distance is not applied.
    const bool perspective = gCurView != nullptr && gCurView->IsPerspective();
    EnableItem(KEL_ID_OK, rensettings_OkAllowed(record_.values, perspective));
}

// The value starts as the fallback and stays so when the control is missing or GetDouble leaves it
// alone. The fallback therefore decides whether an unreadable field holds OK back.
double kelRenSettingsDlgC::ReadDouble(int32_t id, double fallback) {
    double value = fallback;
    if (kelControl* field = FindControl(id))
        field->GetDouble(&value);
    return value;
}

uint32_t kelRenSettingsDlgC::ReadUnsigned(int32_t id, uint32_t fallback) {
    uint32_t value = fallback;
    if (kelControl* field = FindControl(id))
        field->GetULong(&value, 1);
    return value;
}

void kelRenSettingsDlgC::Initialise() {
    // The name is kept in a local and put back after UpdateControls, so that nothing done while
    // the controls are filled can change which preset is selected at the end.
    const std::string name = presetName_;
    // The preset is read into a record that already holds the world's values. Whether it was found
    // is not asked: the window shows the record as it then stands.
    ReadPreset(name);
    UpdateControls();
    presetName_ = name;
    SelectPreset(presetName_);
}

// The list has rows beyond the colours in colours_, and choosing one of those opens the colour
// picker. With ten colours, rows 0 to 9 take a colour directly and row 10 opens the picker.
void kelRenSettingsDlgC::AmbientColourChosen() {
    auto* list = dynamic_cast<kelDropDownControl*>(FindControl(RENSET_AMBIENT_COLOR));
    int32_t row = -1;
    if (list == nullptr || list->GetCount() == 0 || !list->GetCurSel(&row, nullptr, 0) || row < 0)
        return;
    if (row < static_cast<int32_t>(colours_.size())) {
        SetAmbientColor(colours_[static_cast<std::size_t>(row)].color);
        colourChosen_ = row;
        return;
    }
    // The picker starts from the colour in use.
    Color8 picked = GetAmbientColor();
    if (win2d_ChooseColor(-1, &picked, reinterpret_cast<intptr_t>(GetHwnd())) == 1) {
        SetAmbientColor(picked);
        // Added before the list is filled again, so that the new colour has a row which can be
        // selected and stored in colourChosen_.
        colorlist_Add(colours_, picked);
        colorlist_Fill(colours_, list, picked, &colourChosen_);
        return;
    }
    // Cancelled: the selection goes back to the row of the colour still in use, instead of staying
    // on the row that opened the picker.
    list->SetCurSel(colourChosen_);
}

// Unlike the other boxes this one acts on the model straight away. The document is therefore
// marked as changed here and does not wait for OK, since Cancel leaves the switch as it was
// clicked.
void kelRenSettingsDlgC::ModelSwitchClicked(int32_t id) {
    const bool on = Checked(id);
    int16_t* mirror = id == RENSET_SUN_ON      ? &record_.sunLightOn
                      : id == RENSET_ENVMAP_ON ? &record_.environmentMapOn
                                               : &record_.wireframeOn;
    *mirror = on ? 1 : 0;
    rensettings_SetModelSwitch(SwitchOf(id), on);
    SwitchToCustomPreset();
    win_SetDocumentChanged(1);
}

// Two flags steer the end of the method. An event that is not handled goes to the base dialog and
// nothing else happens; one that changed a setting also moves the window to the custom preset. A
// new case that alters no preset value must clear the second flag.
void kelRenSettingsDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    RenderPresetValues& v = record_.values;
    bool handled = true;
    bool changed = true;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        Initialise();
        // Opening the window is not an edit; without this the preset just selected would give way
        // to the custom one.
        changed = false;
    } else if (event->group == KEL_GROUP_EDIT && event->code == KEL_EDIT_TEXTCHANGE) {
        // Text the window shows itself (a preset read, the slider moved) is not a change.
        kelControl* field = FindControl(controlId);
        if (field != nullptr && field->IsSettingText()) {
            event->result = 1;
            return;
        }
        switch (controlId) {
            case RENSET_GLOBAL_REFLECTIONS: {
                // A field that gives no number stores 0, and OK stays possible, because
                // rensettings_OkAllowed does not look at this setting.
                uint16_t value = 0;
                if (field != nullptr)
                    field->GetUShort(&value, 1);
                v.global_max_reflections = value;
                break;
            }
            case RENSET_CUTOFF:
                // The text came from the slider, which has already stored its exact value; reading
                // it back from the field could bring in a rounded one and move the slider again.
                if (skipCutoffText_) {
                    skipCutoffText_ = false;
                    break;
                }
                // An unreadable cutoff becomes 0.0, which is outside the allowed range, so OK
                // turns grey until a number is typed.
                v.sample_cutoff = ReadDouble(controlId, 0.0);
                if (auto* slider = dynamic_cast<kelSliderControl*>(FindControl(RENSET_CUTOFF_SLIDER)))
                    slider->SetValue(v.sample_cutoff);
                break;
            case RENSET_CLIP_NEAR:
                v.clip_near = ReadDouble(controlId, kUnreadableDistance);
                break;
            case RENSET_CLIP_FAR:
                v.clip_far = ReadDouble(controlId, kUnreadableDistance);
                break;
            case RENSET_AMBIENT_INTENSITY:
                v.ambient_light_intensity = ReadDouble(controlId, 0.2);
                break;
            case RENSET_OVERSAMPLING:
                // The fallbacks of this field and the four below, 1, 6, 5.0, 3 and 3, all lie in
                // the allowed ranges. An unreadable entry there takes the fallback and does not
                // grey OK.
                v.oversampling_level = ReadUnsigned(controlId, 1);
                break;
            case RENSET_BOUNCES:
                v.max_ray_bounces = ReadUnsigned(controlId, 6);
                break;
            case RENSET_CONTRIBUTION:
                v.max_ray_contribution = ReadDouble(controlId, 5.0);
                break;
            case RENSET_MAX_REFLECTIONS:
                v.max_reflections = ReadUnsigned(controlId, 3);
                break;
            case RENSET_MAX_REFRACTIONS:
                v.max_refractions = ReadUnsigned(controlId, 3);
                break;
            default:
                handled = false;
        }
    } else if (event->group == KEL_GROUP_SLIDER && controlId == RENSET_CUTOFF_SLIDER &&
               event->code >= KEL_SLIDER_VALCHANGE && event->code <= KEL_SLIDER_PAGE_RIGHTDN) {
        // The value carried by the event is preferred; the slider is asked only when the event is
        // of another type.
        double value = v.sample_cutoff;
        if (auto* moved = dynamic_cast<kelEventSlider*>(event))
            value = moved->value;
        else if (auto* slider = dynamic_cast<kelSliderControl*>(FindControl(controlId)))
            slider->GetValue(&value);
        v.sample_cutoff = value;
        skipCutoffText_ = true;
        SetItemDouble(RENSET_CUTOFF, value, 0, 16);
        // Cleared here as well, because the text branch may not have reached its own reset. Left
        // set, the flag would swallow the next cutoff the user types.
        skipCutoffText_ = false;
    } else if (event->group == KEL_GROUP_CHECKBTN && event->code == KEL_CHECK_CLICKED) {
        const bool on = Checked(controlId);
        switch (controlId) {
            case RENSET_FEATURE_FOLLOW:
                v.feature_follow = on;
                break;
            case RENSET_TRANSPARENT_SHADOWS:
                v.transparent_shadows = on;
                break;
            case RENSET_USE_CLIP:
                v.use_clip = on;
                EnableIds(110, RENSET_CLIP_FAR, on);
                break;
            case RENSET_USE_MATERIALS:
                v.use_materials_for_rendering = on;
                break;
            case RENSET_USE_AMBIENT:
                v.use_ambient_light = on;
                // One range covers the intensity and the colour with their labels, where
                // UpdateControls uses two calls.
                EnableIds(116, RENSET_AMBIENT_COLOR, on);
                break;
            case RENSET_SHADOWS:
                v.allow_shadows = on;
                break;
            case RENSET_ANTI_ALIASING:
                v.anti_aliasing = on;
                EnableIds(RENSET_AA_EDGES, RENSET_OVERSAMPLING, on);
                break;
            case RENSET_AA_EDGES:
                v.anti_alias_edges = on;
                break;
            case RENSET_AA_SHADOWS:
                v.anti_alias_shadows = on;
                break;
            case RENSET_AA_REFLECTIONS:
                v.anti_alias_reflections = on;
                break;
            case RENSET_TRANSPARENCY:
                v.transparency = on;
                break;
            case RENSET_REFLECTIONS:
                v.reflections = on;
                break;
            case RENSET_OVERRIDE_BOUNCES:
                v.override_global_bounces = on;
                EnableIds(138, RENSET_MAX_REFRACTIONS, on);
                break;
            case RENSET_SUN_ON:
            case RENSET_ENVMAP_ON:
            case RENSET_WIREFRAME_ON:
                ModelSwitchClicked(controlId);
                // ModelSwitchClicked has already moved to the custom preset, so the common step at
                // the end must not do it a second time.
                changed = false;
                break;
            default:
                handled = false;
        }
    } else if (event->group == KEL_GROUP_LIST && event->code == KEL_LIST_SELCHANGE) {
        switch (controlId) {
            case RENSET_AMBIENT_COLOR:
                AmbientColourChosen();
                break;
            case RENSET_TEXTURE_QUALITY: {
                int32_t row = -1;
                auto* list = dynamic_cast<kelDropDownControl*>(FindControl(controlId));
                if (list != nullptr && list->GetCurSel(&row, nullptr, 0) && row >= 0)
                    v.texture_quality = static_cast<uint32_t>(row);
                break;
            }
            case RENSET_PRESETS:
                PresetChosen();
                // Choosing a preset replaces the values as a whole; counting it as an edit would
                // switch straight from the chosen preset to the custom one.
                changed = false;
                break;
            default:
                handled = false;
        }
    } else if (event->group == KEL_GROUP_PUSHBTN && event->code == KEL_BTN_PRESSED) {
        // No button counts as an edit of a value, not even those that open other dialogs or work
        // on the presets.
        changed = false;
        switch (controlId) {
            case KEL_ID_OK:
                // A press that reaches a greyed OK (a played journal) ends nothing.
                if (!rensettings_OkAllowed(record_.values, gCurView != nullptr && gCurView->IsPerspective()))
                    break;
                // Only the custom preset is written on OK. Under any other name the preset file
                // stays as it is, and the values reach the world through RenderSettings_Run.
                if (presetName_ == rensettings_CustomPresetName())
                    WritePreset(presetName_);
                EndDialog(1);
                break;
            case KEL_ID_CANCEL:
                EndDialog(0);
                break;
            case RENSET_SUN_SETTINGS:
                SunLight_Run();
                break;
            case RENSET_ENVMAP_SETTINGS:
                envmap_EditModelEnvironment();
                break;
            case RENSET_WIREFRAME_SETTINGS:
                WireframeGeometry_Run();
                break;
            case RENSET_SAVE:
                SavePresetAs();
                break;
            case RENSET_DELETE:
                DeletePreset();
                break;
            case RENSET_RENAME:
                RenamePreset();
                break;
            default:
                handled = false;
        }
    } else {
        handled = false;
    }
    // Returns before the result is set and before the buttons are updated, so the base dialog
    // alone decides about the event.
    if (!handled) {
        kelDialog::HandleEvent(controlId, event);
        return;
    }
    if (changed)
        SwitchToCustomPreset();
    event->result = 1;
    // After OK or Cancel the dialog is ending, so its buttons are no longer updated.
    if (IsFinished())
        return;
    UpdatePresetButtons();
    // Runs after every handled event, so OK follows each keystroke, check box and preset choice
    // without the cases having to see to it.
    UpdateOkButton();
}

// Returns 1 after OK and after Cancel alike, so the result does not tell the caller whether
// anything changed.
int16_t RenderSettings_Run() {
    RenderWorld* world = REN2_pRenderWorld;
    RenderSettingsRecord* program = rensettings_Record();
    kelRenSettingsDlgC dialog(0, DLG_MODAL);
    // A reference into the dialog: what is stored here before DoModal is what the window starts
    // from, and after it the same record holds the user's choices.
    RenderSettingsRecord& record = dialog.Record();
    // The order matters: the program's record is the base, the world's values go over it, and the
    // switches are then taken from the model, so the later source wins.
    if (program != nullptr)
        record = *program;
    if (world != nullptr)
        rensettings_FromWorld(*world, &record);
    record.sunLightOn = rensettings_ModelSwitch(RenderModelSwitch::sunLight);
    record.environmentMapOn = rensettings_ModelSwitch(RenderModelSwitch::environmentMap);
    record.wireframeOn = rensettings_ModelSwitch(RenderModelSwitch::wireframe);
    const std::string name = world != nullptr ? world->PresetName() : std::string();
    // A world that names no preset, or no world at all, opens the window on the custom preset. The
    // name has to be set before DoModal, because Initialise reads that preset at the start.
    dialog.SetPresetName(name.empty() ? rensettings_CustomPresetName() : name);
    // OK ends the dialog with 1 and Cancel with 0. After Cancel the world, the program's record
    // and the render options keep their values, while a model switch clicked in the window stays
    // changed.
    if (dialog.DoModal() != 0) {
        win_SetDocumentChanged(1);
        if (world != nullptr) {
            rensettings_ToWorld(record, world);
            world->SetPresetName(dialog.PresetName());
        }
        if (program != nullptr)
            *program = record;
        // The options hold a name of limited length, so a longer one is cut here, while the world
        // gets the full name.
        if (gRenderOptions != nullptr)
            gRenderOptions->renderPreset = dialog.PresetName().substr(0, RENDER_PRESET_MAX);
    }
    return 1;
}
