// The render presets of "RenderPresets.ini" (FileID 32): one section a preset,
// holding one value a key of a single key table.
//
// Every reader and writer of a preset section goes through this table, so the
// render world and the render settings window can never disagree on a key's
// name or type. The defaults a missing key takes differ between readers (the
// render world keeps its own), so the reader takes them as a record.
#pragma once

#include <cstdint>
#include <string>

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
// out's). True when the section exists.
bool ReadPreset(IniFile& ini, const char* section, const RenderPresetValues& defaults,
                RenderPresetValues* out);
// Writes every key of the table into the section, in table order.
void WritePreset(IniFile& ini, const char* section, const RenderPresetValues& values);

// The presets file as the known-files table finds it.
std::string renderpreset_FilePath();
