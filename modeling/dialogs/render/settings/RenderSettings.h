// The render settings window ("PhRealRenderSettings", kelRenSettingsDlgC) and
// the Render menu's command that runs it.
//
// The window edits a copy of the render settings record: ray depths, the
// sample cut-off, shadows, clipping, materials, the ambient light,
// anti-aliasing and the bounce limits, and keeps named presets of them in
// "RenderPresets.ini". Any change makes the values the custom preset's; OK
// writes that preset, and the command then hands the values to the render
// world. The three model switches (sun light, environment map, wireframe)
// act at once on the model, and stay when the window is cancelled.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/appstate/pen.h"
#include "modeling/dialogs/colorlist.h"
#include "modeling/photorender/settings/render_settings.h"
#include "modeling/ui/dialog/dialog.h"

class RenderWorld;

// Control ids.
inline constexpr int32_t RENSET_PRESETS_LABEL = 151;
inline constexpr int32_t RENSET_PRESETS = 152;
inline constexpr int32_t RENSET_SAVE = 153;
inline constexpr int32_t RENSET_DELETE = 154;
inline constexpr int32_t RENSET_RENAME = 155;
inline constexpr int32_t RENSET_RAY_GROUP = 101;
inline constexpr int32_t RENSET_GLOBAL_REFLECTIONS = 103;
inline constexpr int32_t RENSET_CUTOFF = 105;
inline constexpr int32_t RENSET_CUTOFF_SLIDER = 106;
inline constexpr int32_t RENSET_FEATURE_FOLLOW = 107;
inline constexpr int32_t RENSET_TRANSPARENT_SHADOWS = 108;
inline constexpr int32_t RENSET_USE_CLIP = 109;
inline constexpr int32_t RENSET_CLIP_NEAR = 111;
inline constexpr int32_t RENSET_CLIP_FAR = 113;
inline constexpr int32_t RENSET_USE_MATERIALS = 114;
inline constexpr int32_t RENSET_USE_AMBIENT = 115;
inline constexpr int32_t RENSET_AMBIENT_INTENSITY = 117;
inline constexpr int32_t RENSET_AMBIENT_COLOR = 119;
inline constexpr int32_t RENSET_QUALITY_GROUP = 121;
inline constexpr int32_t RENSET_SHADOWS = 122;
inline constexpr int32_t RENSET_ANTI_ALIASING = 123;
inline constexpr int32_t RENSET_AA_EDGES = 124;
inline constexpr int32_t RENSET_AA_SHADOWS = 125;
inline constexpr int32_t RENSET_AA_REFLECTIONS = 126;
inline constexpr int32_t RENSET_TEXTURE_QUALITY = 128;
inline constexpr int32_t RENSET_OVERSAMPLING = 130;
inline constexpr int32_t RENSET_TRANSPARENCY = 131;
inline constexpr int32_t RENSET_REFLECTIONS = 132;
inline constexpr int32_t RENSET_BOUNCES = 134;
inline constexpr int32_t RENSET_CONTRIBUTION = 136;
inline constexpr int32_t RENSET_OVERRIDE_BOUNCES = 137;
inline constexpr int32_t RENSET_MAX_REFLECTIONS = 139;
inline constexpr int32_t RENSET_MAX_REFRACTIONS = 141;
inline constexpr int32_t RENSET_SUN_ON = 143;
inline constexpr int32_t RENSET_SUN_SETTINGS = 144;
inline constexpr int32_t RENSET_ENVMAP_ON = 146;
inline constexpr int32_t RENSET_ENVMAP_SETTINGS = 147;
inline constexpr int32_t RENSET_WIREFRAME_ON = 149;
inline constexpr int32_t RENSET_WIREFRAME_SETTINGS = 150;

// The rule that enables OK: a cut-off in (0, 1]; bounces, reflections and
// refractions from 1; a contribution in [0, 100]; oversampling 1 to 16; and,
// while clipping is on, a near distance that is not 0, below the far one and,
// in a perspective view, at least 1.
bool rensettings_OkAllowed(const RenderPresetValues& values, bool perspective);

// The record from the render world (clip distances into the document's
// length unit) and back (into inches; the distances only when near < far).
void rensettings_FromWorld(const RenderWorld& world, RenderSettingsRecord* record);
void rensettings_ToWorld(const RenderSettingsRecord& record, RenderWorld* world);

class kelRenSettingsDlgC : public kelDialog {
  public:
    kelRenSettingsDlgC(int32_t helpValue, uint32_t flags);
    ~kelRenSettingsDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

    // Shows the record in the controls.
    void UpdateControls();
    void UpdateOkButton();
    // Save unless "Default" is selected; rename and delete unless "Default"
    // or the custom preset is.
    void UpdatePresetButtons();

    // The record from the preset's section (defaults for what it lacks; the
    // model switches untouched); true when the section exists. A file that
    // cannot be read whole is logged once.
    bool ReadPreset(const std::string& name);
    // The record into the preset's section (the model switches are not written).
    void WritePreset(const std::string& name);
    // Appends the file's section names, sorted, to the presets list.
    void FillPresetList();
    // The factory values of "RENDER_DEFAULTS", the model switches off (in the
    // model too, with their check marks), the ambient light off at 0.2 in the
    // render world's colour.
    void LoadFactoryDefaults();

    void SetAmbientColor(const Color8& color);
    Color8 GetAmbientColor() const;

    RenderSettingsRecord& Record() { return record_; }
    const std::string& PresetName() const { return presetName_; }
    void SetPresetName(const std::string& name) { presetName_ = name; }

  private:
    void Initialise();
    void SwitchToCustomPreset();
    void SelectPreset(const std::string& name);
    std::string SelectedPreset();
    void RefillPresetList(const std::string& select);
    void PresetChosen();
    void SavePresetAs();
    void DeletePreset();
    void RenamePreset();
    void AmbientColourChosen();
    void ModelSwitchClicked(int32_t id);
    bool Checked(int32_t id);
    void Check(int32_t id, bool on);
    void EnableIds(int32_t first, int32_t last, bool on);
    // An edit field's number into the value, which keeps fallback when the
    // text does not read.
    double ReadDouble(int32_t id, double fallback);
    uint32_t ReadUnsigned(int32_t id, uint32_t fallback);

    RenderSettingsRecord record_;
    ColorList colours_;
    int32_t colourChosen_ = -1;
    std::string presetName_;
    // The next text change of the cut-off field is the slider's own.
    bool skipCutoffText_ = false;
};

// Render > Render Settings: runs the window on the render world's settings
// (the program's record without a world) and, after OK, hands them back, the
// preset name to the render options too. Always 1.
int16_t RenderSettings_Run();
