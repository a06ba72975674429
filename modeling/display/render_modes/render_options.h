// Render and shading modes: the named drawing modes and the program-wide
// render options record gRenderOptions.
//
// Every redraw runs in a drawing mode, an 8-bit code: wireframe, the shaded
// modes, the hidden-line modes and the photorender modes (21..27, drawn as
// shaded until rendering exists). The record says which mode full (static)
// redraws use, which one is used while the view moves (dynamic), which one the
// render-now command uses and which one the pass in progress draws in; it also
// holds the shading switches, two transparency percentages, the global
// environment-map settings and the name of a render preset.
//
// The record is made once at start-up from the settings file "Render.ini",
// section "RenderOptions", changed by the Render Options command and written
// back at exit. Modes are stored by name, read back ignoring case.
//
// The dialogs these commands show, the redraw of the current view and the
// palettes and windows the render entry points hide belong to subsystems
// above this one; they are reached through RenderServices, whose defaults
// cancel every dialog and draw nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/display/render_modes/envmap.h"

// Named drawing modes.
inline constexpr uint8_t RENDER_WIREFRAME = 1;
inline constexpr uint8_t RENDER_FLAT = 2;
inline constexpr uint8_t RENDER_GOURAUD = 3;
inline constexpr uint8_t RENDER_GOURAUD_EDGES = 4;
inline constexpr uint8_t RENDER_PHONG = 5;
inline constexpr uint8_t RENDER_PHONG_EDGES = 6;
inline constexpr uint8_t RENDER_HIDDEN = 7;
inline constexpr uint8_t RENDER_HIDDEN_DIMMED = 8;
inline constexpr uint8_t RENDER_PHOTO_FIRST = 21;
inline constexpr uint8_t RENDER_USER_PRESET = 27;
// Passes of their own, without a name: analysis colours and the zebra analysis.
inline constexpr uint8_t RENDER_ANALYSIS_COLORS = 9;
inline constexpr uint8_t RENDER_ZEBRA = 33;
inline constexpr uint8_t RENDER_ZEBRA_2 = 34;

// The settings file (FileID 7) and its section.
inline constexpr short RENDER_INI_FILE = 7;
inline constexpr const char* RENDER_INI_SECTION = "RenderOptions";
// The longest mode name and the longest preset name.
inline constexpr std::size_t RENDER_MODE_NAME_MAX = 32;
inline constexpr std::size_t RENDER_PRESET_MAX = 255;

struct RenderOptions {
    uint8_t staticMode = RENDER_WIREFRAME;
    uint8_t dynamicMode = RENDER_WIREFRAME;
    uint8_t nowMode = RENDER_GOURAUD;
    uint8_t passMode = RENDER_WIREFRAME;
    // 1 while a dynamic manipulation of the view redraws (drawing code may then take shortcuts).
    uint8_t dynamicNow = 0;
    // While set, entities whose pen has no width of its own draw one pixel wide.
    bool thinLines = false;
    bool doubleBuffer = true;
    uint8_t shadedStaticMode = RENDER_PHONG_EDGES;
    // One depth per pixel column of the current view (the software renderer's).
    std::vector<float> rowDepthBuffer;
    // Read by the facet drawing; always 0.
    int16_t facetValue1 = 0;
    int16_t facetValue2 = 0;
    bool bufferedPass = false;
    bool flipNormals = true;
    bool antiAlias = false;
    bool depthBufferedCurves = false;
    uint8_t colorDepth = 8;
    bool depthClip = false;
    bool eyeClip = false;
    bool facetEdges = false;
    bool useTransparency = false;
    float transparencyIntensity = 20.0f;
    bool useClipPlanes = false;
    float clipPlaneTransparency = 80.0f;
    EnvMapSettings envMap;
    bool useEnvironmentMap = false;
    std::string renderPreset;
};

// The one record; null before render_CreateOptions and after render_DestroyOptions.
extern RenderOptions* gRenderOptions;

// The sixteen values the Render Options dialog edits, in the dialog's order.
struct RenderOptionsValues {
    uint8_t staticMode = 1;
    uint8_t dynamicMode = 1;
    uint8_t nowMode = 3;
    bool flipNormals = true;
    bool antiAlias = false;
    bool depthBufferedCurves = false;
    bool eyeClip = false;
    bool facetEdges = false;
    bool useTransparency = false;
    bool useClipPlanes = false;
    float transparencyIntensity = 20.0f;
    int16_t culling = 0;
    bool useEnvironmentMap = false;
    EnvMapSettings envMap;
    float clipPlaneTransparency = 80.0f;
    std::string presetName;
};

class RenderServices {
  public:
    virtual ~RenderServices() = default;
    // The Render Options dialog on the values; true when confirmed.
    virtual bool RunOptionsDialog(RenderOptionsValues* /*values*/) { return false; }
    // The environment-map dialog on a copy of the settings; true when confirmed.
    virtual bool RunEnvMapDialog(EnvMapSettings* /*settings*/) { return false; }
    // The current drawing window's environment-map settings; null without a window.
    virtual EnvMapSettings* CurrentWindowEnvMap() { return nullptr; }
    // Marks the current document changed.
    virtual void MarkDocumentChanged() {}
    // Makes the current drawing window the port and redraws its view in the mode.
    virtual void RedrawCurrentView(uint8_t /*mode*/) {}
    // The view-tools palette shows the modes again.
    virtual void RefreshViewPalette() {}
    // Applies a named render preset to the photorender settings.
    virtual void ApplyPreset(const std::string& /*name*/) {}
    // The application state's back-face-culling switch for solids.
    virtual int16_t Culling() const { return 0; }
    virtual void SetCulling(int16_t /*value*/) {}
    // What hiding the interface for a render hides and shows again: the popup
    // palettes (their state kept), the Design Explorer, the trackball panel,
    // the open dialogs, and the redraw of every window after it.
    virtual void HidePopupPalettes() {}
    virtual void HideDesignExplorer() {}
    virtual void HideTrackball() {}
    virtual void ShowOpenDialogs(bool /*show*/) {}
    virtual void RedrawAllWindows() {}
};

// The installed services (a default instance when none is installed); the
// caller keeps ownership; null restores the default.
RenderServices& render_Services();
void render_SetServices(RenderServices* services);

// Start-up: builds gRenderOptions (environment map initialised and read from the
// dialog settings file, then Render.ini); the clip-plane percentage goes to the
// OpenGL layer. Exit: writes both files and frees the record.
void render_CreateOptions();
void render_DestroyOptions();
// Reads and writes the section "RenderOptions" of Render.ini.
void render_LoadOptions();
void render_SaveOptions();

// The name of the first mode with the code, or "Unknown". With a buffer of a
// non-zero length the name is also copied there, cut to length - 1 characters.
const char* render_ModeName(uint8_t code, char* buffer = nullptr, std::size_t length = 0);
// The code of the mode whose name equals the text ignoring case; 0 when none.
uint8_t render_ModeFromName(const char* name);
// Modes 2..6 and 21..26.
bool render_IsShadedMode(uint8_t code);
// The mode entities draw in for a pass of the mode: the photorender modes
// (21..27) draw as shaded (Phong) until rendering exists; others as they are.
uint8_t render_DrawnMode(uint8_t code);
// The dynamic mode differs from the static one.
bool render_DynamicDiffers();

// The Render Options command (View menu item 35).
void render_OptionsCommand();
// The environment-map settings command (analysis menu item 8).
void render_EnvMapCommand();
// Hides the interface before a render (hide 1) and restores it afterwards
// (hide 0); alsoTrackball hides the trackball panel too.
void render_HideInterface(bool hide, bool alsoTrackball);
