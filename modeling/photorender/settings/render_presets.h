// The render presets of "RenderPresets.ini" (FileID 32): one section a preset,
// holding one value a key of a single key table.
//
// Every reader and writer of a preset section goes through this table, so the
// render world and the render settings window can never disagree on a key's
// name, its type or the value a section that leaves it out gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class IniFile;

// The values a preset section holds, by key. A record starts with every
// key's default from the key table and the ambient colour white.
struct RenderPresetValues {
    RenderPresetValues();

    uint16_t global_max_reflections;
    bool feature_follow;
    double sample_cutoff;
    bool transparent_shadows;
    bool use_clip;
    double clip_near;
    double clip_far;
    bool use_materials_for_rendering;
    bool allow_shadows;
    bool anti_aliasing;
    bool anti_alias_edges;
    bool anti_alias_shadows;
    bool anti_alias_reflections;
    uint32_t texture_quality;
    uint32_t oversampling_level;
    bool transparency;
    bool reflections;
    uint32_t max_ray_bounces;
    double max_ray_contribution;
    bool override_global_bounces;
    uint32_t max_reflections;
    uint32_t max_refractions;
    bool use_ambient_light;
    double ambient_light_intensity;
    // Levels 0..255; kept as they were when the entry is missing or refused.
    uint8_t ambient_light_color[3];

    bool operator==(const RenderPresetValues& other) const;
};

// Reads the section into out, key by key in table order; a key that is
// missing or does not parse takes the table's default (the one a new record
// holds), whoever reads; the colour keeps out's. The clip switch is
// "use_clip", or the opposite of "AutoClip" in a section that only the
// render world's own files wrote. True when the section exists.
bool ReadPreset(IniFile& ini, const char* section, RenderPresetValues* out);
// Writes every key of the table into the section, in table order, with
// "AutoClip" (the opposite of "use_clip") beside the clip switch, so that
// every reader of the file clips alike.
void WritePreset(IniFile& ini, const char* section, const RenderPresetValues& values);
// The factory values of section "RENDER_DEFAULTS": the keys of the table from
// "global_max_reflections" to "max_refractions", the ray contribution under
// "min_ray_contribution", each missing one the table's default; the ambient
// light keys are not read (out keeps them).
void ReadFactoryPreset(IniFile& ini, RenderPresetValues* out);
// The section names of the file, sorted ascending (the file's sections are
// sorted in place too).
std::vector<std::string> renderpreset_SectionNames(IniFile& ini);

// The presets file and the fixed-settings file as the known-files table finds them.
std::string renderpreset_FilePath();
std::string renderpreset_FactoryFilePath();
inline constexpr const char* RENDERPRESET_FACTORY_SECTION = "RENDER_DEFAULTS";
// The longest preset name: the render options keep at most 255 characters.
inline constexpr std::size_t RENDERPRESET_NAME_MAX = 255;
