// The render world's settings: "Render.ini", the presets, the fixed render
// modes of "RenderFix.ini", the kit's interface options and the render timer.
#include <algorithm>
#include <cmath>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/render/kelrenderprops.h"
#include "modeling/photorender/settings/render_presets.h"
#include "modeling/photorender/world/envmap_record.h"
#include "modeling/photorender/world/render_world.h"

namespace {

// Moves render settings between ini files, the world's members and the kit. LoadSettings reads the
// projection and image settings, then fills the options from the current or default preset;
// LoadPreset switches presets and also updates the current model's switches. The fixed modes take
// another route: ren_LoadRenderModeOptions fills an options record that ren_SetInterfaceOptions
// can send to a shader. The ambient light's intensity and colour are shared by all worlds, so
// loading a preset in one changes them for the others. The timer stands apart and works from two
// tick values.
constexpr const char* kSettingsSection = "PhotoRealRenderSettings";
constexpr uint32_t kDefaultPresetText = 5739;
constexpr std::size_t kMaxName = 255;

// Kept outside the class because the static accessors below have no world to read from. These
// values hold until a preset is read or a setter is called.
double g_ambientIntensity = 0.2;
double g_defaultAmbientIntensity = 0.2;
uint8_t g_ambientColour[3] = {255, 255, 255};

std::string RenderIniPath() {
    return FILE_GetFilePath(FOLDERID_ENVIRON, 7);
}

// Only logs: the callers go on reading from the same file, and the fallback given with each read
// covers what was lost.
void NoteDamaged(IniFile& ini, const char* name) {
    if (!ini.IsIntact())
        LOGGER_Warning(
            (std::string(name) + " could not be read whole; the render settings it does not give take "
                                 "their defaults")
                .c_str(),
            __FILE__, __LINE__);
}

// The text is copied into a std::string before the string resource is released, so the result does
// not depend on it.
std::string DefaultPresetName() {
    std::string name = IString_GetString(kDefaultPresetText);
    IString_ReleaseString(kDefaultPresetText);
    return name;
}

// Reads the world's options from one preset section through the presets' key
// table, so a key the section leaves out reads as it does in the render
// settings window; the ambient colour stays when the section gives none.
void ReadWorldPreset(IniFile& ini, const std::string& section, RenderWorld::RenderOptions* o,
                     int16_t* featureFollow, int16_t* useMaterials) {
    RenderPresetValues v;
    // ReadPreset gets the colour now in use as its starting value. Without this, a section with no
    // colour would send the record's initial colour to SetAmbientLightColour below.
    RenderWorld::GetAmbientLightColour(v.ambient_light_color);
    ReadPreset(ini, section.c_str(), &v);
    o->globalMaxReflections = v.global_max_reflections;
    *featureFollow = v.feature_follow;
    o->sampleCutoff = v.sample_cutoff;
    o->transparentShadows = v.transparent_shadows;
    // The sense is inverted: the preset says whether to use its own clip distances, the option
    // whether to find them automatically. use_clip 1 gives autoClip 0, and both distances are
    // copied either way.
    o->autoClip = v.use_clip ? 0 : 1;
    o->clipNear = v.clip_near;
    o->clipFar = v.clip_far;
    o->allowShadows = v.allow_shadows;
    o->transparency = v.transparency;
    o->reflections = v.reflections;
    o->antiAliasing = v.anti_aliasing;
    o->antiAliasEdges = v.anti_alias_edges;
    o->antiAliasReflections = v.anti_alias_reflections;
    o->antiAliasShadows = v.anti_alias_shadows;
    o->textureQuality = v.texture_quality;
    o->oversamplingLevel = v.oversampling_level;
    o->useAmbientLight = v.use_ambient_light;
    // This key is read directly and not through RenderPresetValues. It falls back to 0.2 when
    // absent, so a default from an earlier preset does not carry over.
    g_defaultAmbientIntensity = ini.GetDFLOAT(section.c_str(), "default_ambient_light_intensity", 0.2);
    g_ambientIntensity = v.ambient_light_intensity;
    RenderWorld::SetAmbientLightColour(v.ambient_light_color);
    o->maxRayBounces = v.max_ray_bounces;
    o->rayContribution = v.max_ray_contribution;
    o->overrideGlobalBounces = v.override_global_bounces;
    o->maxReflections = v.max_reflections;
    o->maxRefractions = v.max_refractions;
    *useMaterials = v.use_materials_for_rendering;
}

// Indexed by mode - 1, so the order is part of the meaning: mode 1 is the first name and mode 4 is
// RENMODE_RAYTRACE_SH_NOAA. A new entry also needs the range check in ren_LoadRenderModeOptions
// changed.
const char* const kModeSections[] = {
    "RENMODE_PREVIEW_NOSH_NOAA", "RENMODE_PREVIEW_SH_NOAA",  "RENMODE_RAYTRACE_NOSH_NOAA",
    "RENMODE_RAYTRACE_SH_NOAA",  "RENMODE_RAYTRACE_NOSH_AA", "RENMODE_RAYTRACE_SH_AA",
    "RENMODE_IIR_PREVIEW_NOSH",  "RENMODE_IIR_PREVIEW_SH",   "RENMODE_IIR_RAYTRACE_NOSH",
    "RENMODE_IIR_RAYTRACE_SH",
};

// The type decides which argument counts: KIT_SFLOAT sends real and ignores number, and other
// types send number through the u32 member. A float setting must therefore be passed as the fifth
// argument.
void SetArg(LiShader shader, const char* name, int32_t type, uint32_t number, float real = 0.0f) {
    KitArgValue value;
    value.Clear();
    value.type = type;
    if (type == KIT_SFLOAT)
        value.v.f = real;
    else
        value.v.u32 = number;
    LiShaderSetArg(shader, name, &value);
}

// Rounds to whole seconds before splitting, so the parts agree and a rounded 60 carries into the
// minutes: 3725.6 becomes 3726, which gives 1 hour, 2 minutes and 6 seconds. A null pointer skips
// that part.
void SplitSeconds(double seconds, int* hours, int* minutes, int* secs) {
    const int64_t whole = static_cast<int64_t>(seconds + 0.5);
    if (hours)
        *hours = static_cast<int>(whole / 3600);
    if (minutes)
        *minutes = static_cast<int>(whole % 3600 / 60);
    if (secs)
        *secs = static_cast<int>(whole % 60);
}

}  // namespace

void RenderWorld::LoadSettings() {
    {
        IniFile ini(RenderIniPath(), false);
        NoteDamaged(ini, "Render.ini");
        // 1 stands for perspective and 2 for the other projection; SaveSettings compares with 1 to
        // write the same key back.
        projection_ = ini.GetBool(kSettingsSection, "UsePerspective", false) ? 1 : 2;
        // The value goes through the setter so that the file is held to the same limits as a
        // caller. When it is refused, the member is set outright to the fallback.
        if (!SetOrthoFieldOfView(ini.GetDFLOAT(kSettingsSection, "OrthoFieldOfView", 12.0)))
            orthoFieldOfView_ = 12.0;
        if (!SetPerspFieldOfView(ini.GetDFLOAT(kSettingsSection, "PerspFieldOfView", 65.0)))
            perspFieldOfView_ = 65.0;
        // A refused name leaves imageFileName_ as it was; an absent entry reads as empty and
        // clears it.
        std::string name = ini.GetText(kSettingsSection, "ImgFileName", "");
        if (!SetImageFileName(name.c_str()))
            LOGGER_Warning("Render.ini: the image file name is longer than 255 characters; it is not used",
                           __FILE__, __LINE__);
        if (!SetImageType(ini.GetUShort(kSettingsSection, "ImgType", 19)))
            imageType_ = 19;
        imageWidth_ = ini.GetUINT32(kSettingsSection, "ImgWidth", 64);
        imageHeight_ = ini.GetUINT32(kSettingsSection, "ImgHeight", 64);
    }
    IniFile presets(renderpreset_FilePath(), false);
    NoteDamaged(presets, "RenderPresets.ini");
    ReadWorldPreset(presets, presetName_.empty() ? DefaultPresetName() : presetName_, options_.get(),
                    &featureFollow_, &useMaterials_);
}

// The name is remembered even when the file has no such section, and the options are read in
// either case; the return value alone tells whether the section exists.
bool RenderWorld::LoadPreset(const std::string& name) {
    presetName_ = name;
    IniFile presets(renderpreset_FilePath(), false);
    NoteDamaged(presets, "RenderPresets.ini");
    ReadWorldPreset(presets, name, options_.get(), &featureFollow_, &useMaterials_);
    // The preset's model-wide switches (environment map, sun, wireframe) go
    // to the current model's render settings, made when missing.
    // A preset that does not name a switch leaves the model's as it is.
    if (kelModelRenderProps* model = rend_GetModelRenderProps(true)) {
        const auto named = [&](const char* key, int16_t* value) {
            // GetBool reports through missing whether the key was absent, which its false result
            // alone could not tell from a switch turned off.
            bool missing = true;
            const bool on = presets.GetBool(name.c_str(), key, false, &missing);
            if (!missing)
                *value = on ? 1 : 0;
        };
        // The model keeps its environment map as a block, so it is unpacked into a record, one
        // switch is changed, and the record is packed again. Without ToBlock the change would stay
        // in the local copy.
        EnvironmentMapRecord map;
        map.FromBlock(*model->GetEnvironmentMap());
        named("use_envmap", &map.use);
        map.ToBlock(model->GetEnvironmentMap());
        named("use_sunlight", &model->GetBackgroundRecord()->isOn);
        named("render_wireframe", &model->GetForegroundRecord()->on);
    }
    return presets.HasSection(name.c_str());
}

void RenderWorld::SaveSettings() const {
    IniFile ini(RenderIniPath(), true);
    ini.WriteBool(kSettingsSection, "UsePerspective", projection_ == 1);
    ini.WriteDFLOAT(kSettingsSection, "SampleCutoff", options_->sampleCutoff);
    ini.WriteDFLOAT(kSettingsSection, "OrthoFieldOfView", orthoFieldOfView_);
    ini.WriteDFLOAT(kSettingsSection, "PerspFieldOfView", perspFieldOfView_);
    ini.WriteString(kSettingsSection, "ImgFileName", imageFileName_.c_str());
    ini.WriteUShort(kSettingsSection, "ImgType", imageType_);
    ini.WriteUINT32(kSettingsSection, "ImgWidth", imageWidth_);
    ini.WriteUINT32(kSettingsSection, "ImgHeight", imageHeight_);
}

bool RenderWorld::SetClipDistances(double nearDistance, double farDistance) {
    // Written as a negated comparison so that a NaN in either distance is refused too, along with
    // equal distances: 10 and 10 fails. On refusal both old distances stay.
    if (!(nearDistance < farDistance))
        return false;
    options_->clipNear = nearDistance;
    options_->clipFar = farDistance;
    return true;
}

bool RenderWorld::SetImageFileName(const char* name) {
    // A longer name would have been cut into another file's name: refused.
    if (!name || std::char_traits<char>::length(name) > kMaxName)
        return false;
    imageFileName_ = name;
    return true;
}

bool RenderWorld::SetImageType(uint16_t type) {
    // Types outside this list are refused and the old one stays. The list must keep 19, the
    // fallback LoadSettings uses.
    static constexpr uint16_t kTypes[] = {12, 19, 20, 21, 22, 23, 28, 29};
    if (std::find(std::begin(kTypes), std::end(kTypes), type) == std::end(kTypes))
        return false;
    imageType_ = type;
    return true;
}

void RenderWorld::SetImageSize(uint32_t width, uint32_t height) {
    imageWidth_ = width;
    imageHeight_ = height;
}

void RenderWorld::SetAmbientLightIntensity(double value) {
    g_ambientIntensity = value;
}
double RenderWorld::GetAmbientLightIntensity() {
    return g_ambientIntensity;
}
double RenderWorld::GetDefaultAmbientLightIntensity() {
    return g_defaultAmbientIntensity;
}
void RenderWorld::SetAmbientLightColour(const uint8_t rgb[3]) {
    std::copy(rgb, rgb + 3, g_ambientColour);
}
void RenderWorld::GetAmbientLightColour(uint8_t rgb[3]) {
    std::copy(g_ambientColour, g_ambientColour + 3, rgb);
}

namespace {
void SetTextControl(int32_t code, const char* text) {
    KitArgValue value;
    value.Clear();
    value.type = KIT_STRING;
    // Null is sent as an empty string, so the kit receives a string pointer in either case.
    value.v.str = text ? text : "";
    LiControlSet(code, &value);
}
std::string GetTextControl(int32_t code) {
    KitArgValue value;
    value.Clear();
    if (LiControlGet(code, &value) != LI_OK || value.type != KIT_STRING || !value.v.str)
        return "";
    // Copies the kit's text, keeping at most its first 64 characters. A failed query, another
    // value type or a null string gives an empty result above.
    return std::string(value.v.str).substr(0, 64);
}
}  // namespace

void RenderWorld::SetImageCredit(const char* text) {
    SetTextControl(LI_CONTROL_CREDIT, text);
}
void RenderWorld::SetImageCopyright(const char* text) {
    SetTextControl(LI_CONTROL_COPYRIGHT, text);
}
std::string RenderWorld::GetImageCredit() {
    return GetTextControl(LI_CONTROL_CREDIT);
}
std::string RenderWorld::GetImageCopyright() {
    return GetTextControl(LI_CONTROL_COPYRIGHT);
}

// ---- Timer ----

void RenderWorld::StartTimer() {
    startTick_ = ren_Ticks();
    // Zero marks the timer as running: GetElapsedTime then measures up to the present tick, and
    // after StopTimer up to the stored one.
    endTick_ = 0;
}

void RenderWorld::StopTimer() {
    endTick_ = ren_Ticks();
}

double RenderWorld::GetElapsedTime(int* hours, int* minutes, int* seconds) const {
    const int64_t end = endTick_ ? endTick_ : ren_Ticks();
    // Ticks count 60 to the second, so 90 ticks are 1.5 seconds. The return value keeps the
    // fraction, while the split parts are rounded.
    const double elapsed = static_cast<double>(end - startTick_) / 60.0;
    SplitSeconds(elapsed, hours, minutes, seconds);
    return elapsed;
}

// Assumes steady progress: 30 seconds at 25 percent give 30 * (100 / 25 - 1) = 90 seconds left.
// Zero or less is treated as 100, which avoids the division by zero and yields 0; above 100 the
// negative result is raised to 0.
double RenderWorld::GetRemainingTime(double percentDone, int* hours, int* minutes, int* seconds) const {
    const double p = percentDone <= 0.0 ? 100.0 : percentDone;
    const double remaining = std::max(0.0, GetElapsedTime(nullptr, nullptr, nullptr) * (100.0 / p - 1.0));
    SplitSeconds(remaining, hours, minutes, seconds);
    return remaining;
}

double RenderWorld::RestartTimer(int* hours, int* minutes, int* seconds) {
    // Must be read before StartTimer overwrites the start tick. For a stopped timer the time
    // returned ends at the stop.
    const double elapsed = GetElapsedTime(hours, minutes, seconds);
    StartTimer();
    return elapsed;
}

// ---- Fixed modes and the kit's interface options ----

bool ren_LoadRenderModeOptions(RenderWorld::RenderOptions* o, int32_t mode) {
    if (!o || mode < 1 || mode > 10)
        return false;
    IniFile ini(FILE_GetFilePath(FOLDERID_ENVIRON, 8), false);
    NoteDamaged(ini, "RenderFix.ini");
    const char* s = kModeSections[mode - 1];
    o->transparency = ini.GetBool(s, "transparency", true);
    o->reflections = ini.GetBool(s, "reflections", true);
    o->antiAliasing = ini.GetBool(s, "anti_aliasing", false);
    o->maxRayBounces = ini.GetUINT32(s, "max_ray_bounces", 6);
    o->rayContribution = ini.GetDFLOAT(s, "min_ray_contribution", 5.0);
    o->antiAliasEdges = ini.GetBool(s, "anti_alias_edges", false);
    o->textureQuality = ini.GetUINT32(s, "texture_quality", 0);
    o->antiAliasReflections = ini.GetBool(s, "anti_alias_reflections", false);
    o->antiAliasShadows = ini.GetBool(s, "anti_alias_shadows", false);
    o->overrideGlobalBounces = ini.GetBool(s, "override_global_bounces", false);
    o->maxReflections = ini.GetUINT32(s, "max_reflections", 3);
    o->maxRefractions = ini.GetUINT32(s, "max_refractions", 3);
    // The anti-aliased modes sample as many points a pixel as the render
    // settings ask, unless the mode names its own count.
    o->oversamplingLevel = ini.GetUINT32(s, "oversampling_level", o->oversamplingLevel);
    o->allowShadows = ini.GetBool(s, "allow_shadows", false);
    return true;
}

void ren_SetInterfaceOptions(RenderWorld::RenderOptions o, LiShader shader) {
    SetArg(shader, "transparency", KIT_BOOLEAN, o.transparency != 0);
    SetArg(shader, "reflections", KIT_BOOLEAN, o.reflections != 0);
    SetArg(shader, "max ray bounces", KIT_UINT32, o.maxRayBounces);
    SetArg(shader, "min ray contribution", KIT_SFLOAT, 0, static_cast<float>(o.rayContribution));
    SetArg(shader, "override global bounces", KIT_BOOLEAN, o.overrideGlobalBounces != 0);
    // The two limits are sent only with the override on; otherwise this function leaves those
    // shader arguments as they are.
    if (o.overrideGlobalBounces) {
        SetArg(shader, "max reflections", KIT_UINT32, o.maxReflections);
        SetArg(shader, "max refractions", KIT_UINT32, o.maxRefractions);
    }
    SetArg(shader, "anti aliasing", KIT_BOOLEAN, o.antiAliasing != 0);
    SetArg(shader, "anti alias edges", KIT_BOOLEAN, o.antiAliasEdges != 0);
    SetArg(shader, "anti alias reflections", KIT_BOOLEAN, o.antiAliasReflections != 0);
    SetArg(shader, "anti alias shadows", KIT_BOOLEAN, o.antiAliasShadows != 0);
    SetArg(shader, "texture quality", KIT_ENUM, o.textureQuality);
    SetArg(shader, "oversampling level", KIT_UINT32, o.oversamplingLevel);
}

void ren_SetSmoothing(LiShader shader, int32_t mode) {
    SetArg(shader, "use smoothing", KIT_BOOLEAN, 1);
    // Mode 11 alone selects effect 1. It lies outside the range ren_LoadRenderModeOptions accepts,
    // so it has no section of its own there.
    SetArg(shader, "smoothing effect", KIT_ENUM, mode == 11 ? 1 : 0);
}
