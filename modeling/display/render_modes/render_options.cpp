// The mode table, gRenderOptions with its settings file, and the render
// commands (see render_options.h).
#include "modeling/display/render_modes/render_options.h"

#include <strings.h>
#include <array>
#include <cstring>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/msglog.h"
#include "modeling/display/gl/gl_layer.h"

// Keeps the program's one set of render options, loads and saves it, and runs the commands that
// change it. render_CreateOptions and render_DestroyOptions own the object, and the functions that
// use it test for null, so they can be called before or after its lifetime. Commands reach
// dialogs, windows and culling through render_Services, which can be replaced. A dialog edits a
// copy, and the stored options change only when it is confirmed.
RenderOptions* gRenderOptions = nullptr;

namespace {

// Ties a mode's numeric code to the name used for display and in the settings file.
struct ModeRow {
    uint8_t code;
    const char* name;
};

// The names are also the stored values: after renaming one, a settings file with the old name
// falls back to the default mode. Codes 9 to 20 have no row.
constexpr std::array<ModeRow, 15> kModes = {{
    {1, "Wireframe"},
    {2, "Flat"},
    {3, "Gouraud"},
    {4, "Gouraud w/Edges"},
    {5, "Phong"},
    {6, "Phong w/Edges"},
    {7, "Hidden"},
    {8, "Hidden w/Dimmed"},
    {21, "Preview Raytrace, Sh Off"},
    {22, "Preview Raytrace, Sh On"},
    {23, "Auto Full, Sh Off"},
    {24, "Auto Full, Sh On"},
    {25, "Auto Full, Sh Off, AA"},
    {26, "Auto Full, Sh On, AA"},
    {27, "User Preset"},
}};

// Deliberately absent from the table: a code without a row is saved under this name, which reads
// back as 0 and so gives the default.
constexpr const char* kUnknown = "Unknown";

RenderServices& DefaultServices() {
    static RenderServices services;
    return services;
}

// Borrowed, never deleted here, so the object must stay alive while it is set. Null selects the
// default services.
RenderServices* g_services = nullptr;

// Whether the interface was hidden for a render and waits to be shown again.
bool g_interfaceHidden = false;

std::string RenderIniPath() {
    return FILE_GetFilePath(FOLDERID_ENVIRON, RENDER_INI_FILE);
}

// A mode stored by name; an empty value or a name not in the table gives the default.
uint8_t ReadMode(IniFile& ini, const char* key, uint8_t def) {
    // Code 0 means "no such mode", so no row of the table may use it. A stored "gouraud" gives 3,
    // since case is ignored.
    const std::string name = ini.GetText(RENDER_INI_SECTION, key, "");
    const uint8_t code = render_ModeFromName(name.c_str());
    return code != 0 ? code : def;
}

// Fills the dialog's working copy. Fields the dialog does not receive, such as doubleBuffer and
// shadedStaticMode, have to be kept by the caller.
RenderOptionsValues ValuesOf(const RenderOptions& o) {
    RenderOptionsValues v;
    v.staticMode = o.staticMode;
    v.dynamicMode = o.dynamicMode;
    v.nowMode = o.nowMode;
    v.flipNormals = o.flipNormals;
    v.antiAlias = o.antiAlias;
    v.depthBufferedCurves = o.depthBufferedCurves;
    v.eyeClip = o.eyeClip;
    v.facetEdges = o.facetEdges;
    v.useTransparency = o.useTransparency;
    v.useClipPlanes = o.useClipPlanes;
    v.transparencyIntensity = o.transparencyIntensity;
    // Culling is not part of RenderOptions; the services hold it, so it is fetched here and handed
    // back through SetCulling.
    v.culling = render_Services().Culling();
    v.useEnvironmentMap = o.useEnvironmentMap;
    envmap_Copy(&v.envMap, o.envMap);
    v.clipPlaneTransparency = o.clipPlaneTransparency;
    v.presetName = o.renderPreset;
    return v;
}

// Whether a confirmed dialog changed anything that shows in the view.
bool NeedsRedraw(const RenderOptions& o, const RenderOptionsValues& v) {
    // Dynamic mode, now mode and preset name are left out, so changing only those causes no
    // redraw.
    return v.staticMode != o.staticMode || v.flipNormals != o.flipNormals ||
           v.depthBufferedCurves != o.depthBufferedCurves || v.eyeClip != o.eyeClip ||
           v.antiAlias != o.antiAlias || v.facetEdges != o.facetEdges ||
           v.useTransparency != o.useTransparency || v.useClipPlanes != o.useClipPlanes ||
           v.transparencyIntensity != o.transparencyIntensity ||
           v.clipPlaneTransparency != o.clipPlaneTransparency || v.culling != render_Services().Culling() ||
           v.useEnvironmentMap != o.useEnvironmentMap;
}

}  // namespace

RenderServices& render_Services() {
    return g_services != nullptr ? *g_services : DefaultServices();
}

// Null brings back the default services.
void render_SetServices(RenderServices* services) {
    g_services = services;
}

// Works in two ways: without a buffer it returns the constant name, which needs no freeing; with
// one it copies the name there and returns the buffer.
const char* render_ModeName(uint8_t code, char* buffer, std::size_t length) {
    const char* name = kUnknown;
    for (const ModeRow& row : kModes)
        if (row.code == code) {
            name = row.name;
            break;
        }
    if (buffer == nullptr || length == 0)
        return name;
    // strncpy writes no terminator when the name fills the space, so the last byte is set by hand.
    // With length 5, "Wireframe" becomes "Wire".
    std::strncpy(buffer, name, length - 1);
    buffer[length - 1] = 0;
    return buffer;
}

uint8_t render_ModeFromName(const char* name) {
    if (name == nullptr)
        return 0;
    for (const ModeRow& row : kModes)
        if (strcasecmp(row.name, name) == 0)
            return row.code;
    return 0;
}

// The second range takes in the ray-traced modes but leaves out 27, the user preset.
bool render_IsShadedMode(uint8_t code) {
    return (code >= RENDER_FLAT && code <= RENDER_PHONG_EDGES) || (code >= 21 && code <= 26);
}

// Photo modes and the user preset are drawn as Phong in the view; other codes come back unchanged.
uint8_t render_DrawnMode(uint8_t code) {
    return code >= RENDER_PHOTO_FIRST && code <= RENDER_USER_PRESET ? RENDER_PHONG : code;
}

// Answers false while no options exist.
bool render_DynamicDiffers() {
    return gRenderOptions != nullptr && gRenderOptions->dynamicMode != gRenderOptions->staticMode;
}

void render_CreateOptions() {
    if (gRenderOptions != nullptr)
        return;
    auto* options = new RenderOptions();
    // Defaults first, then the stored values over them: envmap_LoadIni keeps the current file name
    // when none is stored, so it needs the one set here.
    envmap_Init(&options->envMap);
    envmap_LoadIni(&options->envMap);
    // Must be set before render_LoadOptions, which works on the global and would return at once if
    // it were still null.
    gRenderOptions = options;
    render_LoadOptions();
}

void render_DestroyOptions() {
    if (gRenderOptions == nullptr)
        return;
    // Saving also goes through the global, so both files are written before the object is deleted.
    render_SaveOptions();
    envmap_SaveIni(gRenderOptions->envMap);
    delete gRenderOptions;
    // Cleared so that later calls see no options and render_CreateOptions can build a new set.
    gRenderOptions = nullptr;
}

void render_LoadOptions() {
    RenderOptions* o = gRenderOptions;
    if (o == nullptr)
        return;
    IniFile ini(RenderIniPath(), true);
    const char* s = RENDER_INI_SECTION;
    // The modes are stored as names, and a missing or unknown name gives the default passed here.
    o->staticMode = ReadMode(ini, "StaticMode", RENDER_WIREFRAME);
    o->dynamicMode = ReadMode(ini, "DynamicMode", RENDER_WIREFRAME);
    o->nowMode = ReadMode(ini, "NowMode", RENDER_GOURAUD);
    o->renderPreset.clear();
    // A preset belongs only to the user preset mode; in any other mode the name stays empty, even
    // if the file still holds one.
    if (o->nowMode == RENDER_USER_PRESET) {
        char preset[RENDER_PRESET_MAX + 1] = {};
        ini.GetString(s, "RenderPreset", "", preset, sizeof preset);
        o->renderPreset = preset;
    }
    o->doubleBuffer = ini.GetBool(s, "DoubleBuffer", true);
    o->flipNormals = ini.GetBool(s, "FlipNormals", true);
    o->antiAlias = ini.GetBool(s, "AntiAlias", false);
    o->depthBufferedCurves = ini.GetBool(s, "ZBufCurves", false);
    o->eyeClip = ini.GetBool(s, "EyeClip", false);
    o->facetEdges = ini.GetBool(s, "FacetEdges", false);
    o->useTransparency = ini.GetBool(s, "UseTransparency", false);
    o->useClipPlanes = ini.GetBool(s, "UseClipPlanes", false);
    o->transparencyIntensity = ini.GetFloat(s, "TransparencyIntensity", 20.0f);
    o->clipPlaneTransparency = ini.GetFloat(s, "ClipPlaneTransparencyIntensity", 80.0f);
    // The clip-plane percentage is in force from start-up; the other one only
    // once the Render Options dialog has handed it over.
    gl_SetClipPlaneTransparencyPercent(o->clipPlaneTransparency);
    o->shadedStaticMode = ReadMode(ini, "UserShadedStaticMode", RENDER_PHONG_EDGES);
    o->useEnvironmentMap = ini.GetBool(s, "UseEnvironmentMap", false);
}

void render_SaveOptions() {
    const RenderOptions* o = gRenderOptions;
    if (o == nullptr)
        return;
    IniFile ini(RenderIniPath(), true);
    const char* s = RENDER_INI_SECTION;
    // Called without a buffer, render_ModeName returns constant text, so nothing has to be kept or
    // freed.
    ini.WriteString(s, "StaticMode", render_ModeName(o->staticMode));
    ini.WriteString(s, "DynamicMode", render_ModeName(o->dynamicMode));
    ini.WriteString(s, "NowMode", render_ModeName(o->nowMode));
    ini.WriteString(s, "RenderPreset", o->renderPreset.c_str());
    ini.WriteBool(s, "DoubleBuffer", o->doubleBuffer);
    ini.WriteBool(s, "FlipNormals", o->flipNormals);
    ini.WriteBool(s, "AntiAlias", o->antiAlias);
    ini.WriteBool(s, "ZBufCurves", o->depthBufferedCurves);
    ini.WriteBool(s, "EyeClip", o->eyeClip);
    ini.WriteBool(s, "FacetEdges", o->facetEdges);
    ini.WriteBool(s, "UseTransparency", o->useTransparency);
    ini.WriteBool(s, "UseClipPlanes", o->useClipPlanes);
    ini.WriteFloat(s, "TransparencyIntensity", o->transparencyIntensity);
    ini.WriteFloat(s, "ClipPlaneTransparencyIntensity", o->clipPlaneTransparency);
    ini.WriteString(s, "UserShadedStaticMode", render_ModeName(o->shadedStaticMode));
    ini.WriteBool(s, "UseEnvironmentMap", o->useEnvironmentMap);
}

void render_OptionsCommand() {
    RenderOptions* o = gRenderOptions;
    if (o == nullptr)
        return;
    RenderServices& services = render_Services();
    // The dialog works on this copy, so a cancelled dialog leaves the stored options untouched.
    RenderOptionsValues v = ValuesOf(*o);
    if (!services.RunOptionsDialog(&v)) {
        // The dialog may have shown its percentages live: put the stored ones back.
        gl_SetTransparencyPercent(o->transparencyIntensity);
        gl_SetClipPlaneTransparencyPercent(o->clipPlaneTransparency);
        services.RedrawCurrentView(o->staticMode);
        return;
    }
    // Compares with the old values, so it has to run before the assignments below; afterwards it
    // would find no difference. The same holds for the two percentage checks.
    const bool redraw = NeedsRedraw(*o, v);
    if (v.transparencyIntensity != o->transparencyIntensity)
        gl_SetTransparencyPercent(v.transparencyIntensity);
    if (v.clipPlaneTransparency != o->clipPlaneTransparency)
        gl_SetClipPlaneTransparencyPercent(v.clipPlaneTransparency);
    o->staticMode = v.staticMode;
    o->dynamicMode = v.dynamicMode;
    o->nowMode = v.nowMode;
    o->flipNormals = v.flipNormals;
    o->antiAlias = v.antiAlias;
    o->depthBufferedCurves = v.depthBufferedCurves;
    o->eyeClip = v.eyeClip;
    o->facetEdges = v.facetEdges;
    o->useTransparency = v.useTransparency;
    o->useClipPlanes = v.useClipPlanes;
    o->transparencyIntensity = v.transparencyIntensity;
    // Culling goes back to the services, where ValuesOf and NeedsRedraw read it.
    services.SetCulling(v.culling);
    o->useEnvironmentMap = v.useEnvironmentMap;
    envmap_Assign(&o->envMap, v.envMap);
    o->clipPlaneTransparency = v.clipPlaneTransparency;
    // Relies on nowMode having been stored above. Leaving the user preset mode clears the name,
    // and a longer name is cut to the length that render_LoadOptions can read back.
    o->renderPreset =
        o->nowMode == RENDER_USER_PRESET ? v.presetName.substr(0, RENDER_PRESET_MAX) : std::string();
    if (!o->renderPreset.empty())
        services.ApplyPreset(o->renderPreset);
    // Comes after all values and the culling are stored, so the view is drawn with the new state.
    if (redraw) {
        services.RedrawCurrentView(o->staticMode);
        services.RefreshViewPalette();
    }
    // Remembers the last shaded mode. After choosing 22 and then 27, shadedStaticMode is still 22,
    // because 27 does not count as shaded.
    if (render_IsShadedMode(o->staticMode))
        o->shadedStaticMode = o->staticMode;
}

void render_EnvMapCommand() {
    RenderServices& services = render_Services();
    EnvMapSettings* windowSettings = services.CurrentWindowEnvMap();
    if (windowSettings == nullptr) {
        LOGGER_Error("Cannot find cur window", "display/render", __LINE__);
        return;
    }
    // The dialog gets a copy that shares the window's picture, so cancelling needs no undo of the
    // settings.
    EnvMapSettings copy;
    envmap_Copy(&copy, *windowSettings);
    // Only a confirmed dialog changes the document.
    if (services.RunEnvMapDialog(&copy)) {
        envmap_Assign(windowSettings, copy);
        // The render options take the same choice, so both sets of settings agree after a
        // confirmed dialog.
        if (gRenderOptions != nullptr)
            envmap_Assign(&gRenderOptions->envMap, copy);
        services.MarkDocumentChanged();
    }
    // Runs after a cancelled dialog too.
    services.RedrawCurrentView(gRenderOptions != nullptr ? gRenderOptions->passMode : RENDER_WIREFRAME);
}

// Hiding and showing come as a pair linked by g_interfaceHidden. alsoTrackball matters only when
// hiding.
void render_HideInterface(bool hide, bool alsoTrackball) {
    RenderServices& services = render_Services();
    if (hide) {
        g_interfaceHidden = true;
        services.HidePopupPalettes();
        services.HideDesignExplorer();
        if (alsoTrackball)
            services.HideTrackball();
        services.ShowOpenDialogs(false);
        return;
    }
    // Without an earlier hide there is nothing to bring back, so a stray or repeated show call
    // does no redraw.
    if (!g_interfaceHidden)
        return;
    services.RedrawAllWindows();
    services.ShowOpenDialogs(true);
    g_interfaceHidden = false;
}
