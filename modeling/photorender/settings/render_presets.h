// The render presets of "RenderPresets.ini" (FileID 32): one section a preset,
// holding one value a key of a single key table.
//
// Every reader and writer of a preset section goes through this table, so the
// render world and the render settings window can never disagree on a key's
// name or type. The defaults a missing key takes differ between readers (the
// render world keeps its own), so the reader takes them as a record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class IniFile;

// The values a preset section holds, by key.
struct RenderPresetValues {
    uint16_t global_max_reflections = 16;
    bool feature_follow = false;
    double sample_cutoff = 0.1;
    bool transparent_shadows = true;
    bool use_clip = false;
    double clip_near = 1.0;
    double clip_far = 100.0;
    bool use_materials_for_rendering = false;
    bool allow_shadows = false;
    bool anti_aliasing = false;
    bool anti_alias_edges = false;
    bool anti_alias_shadows = false;
    bool anti_alias_reflections = false;
    uint32_t texture_quality = 0;
    uint32_t oversampling_level = 1;
    bool transparency = true;
    bool reflections = true;
    uint32_t max_ray_bounces = 6;
    double max_ray_contribution = 5.0;
    bool override_global_bounces = false;
    uint32_t max_reflections = 3;
    uint32_t max_refractions = 3;
    bool use_ambient_light = false;
    double ambient_light_intensity = 0.2;
    // Levels 0..255; kept as they were when the entry is missing or refused.
    uint8_t ambient_light_color[3] = {255, 255, 255};

    bool operator==(const RenderPresetValues& other) const;
};

// Reads the section into out, key by key in table order; a key that is
// missing or does not parse takes its value from defaults (the colour keeps
// out's). The clip switch is "use_clip", or the opposite of "AutoClip" in a
// section that only the render world's own files wrote. True when the
// section exists.
bool ReadPreset(IniFile& ini, const char* section, const RenderPresetValues& defaults,
                RenderPresetValues* out);
// Writes every key of the table into the section, in table order, with
// "AutoClip" (the opposite of "use_clip") beside the clip switch, so that
// every reader of the file clips alike.
void WritePreset(IniFile& ini, const char* section, const RenderPresetValues& values);
// The factory values of section "RENDER_DEFAULTS": the keys of the table from
// "global_max_reflections" to "max_refractions", the ray contribution under
// "min_ray_contribution"; the ambient light keys are not read (out keeps
// them).
void ReadFactoryPreset(IniFile& ini, const RenderPresetValues& defaults, RenderPresetValues* out);
// The section names of the file, sorted ascending (the file's sections are
// sorted in place too).
std::vector<std::string> renderpreset_SectionNames(IniFile& ini);

// The presets file and the fixed-settings file as the known-files table finds them.
std::string renderpreset_FilePath();
std::string renderpreset_FactoryFilePath();
inline constexpr const char* RENDERPRESET_FACTORY_SECTION = "RENDER_DEFAULTS";
// The longest preset name: the render options keep at most 255 characters.
inline constexpr std::size_t RENDERPRESET_NAME_MAX = 255;
