// The key table of the preset sections and the reader and writer over it.
#include "modeling/photorender/settings/render_presets.h"

#include <list>
#include <variant>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"

namespace {

using Member = std::variant<uint16_t RenderPresetValues::*, uint32_t RenderPresetValues::*,
                            bool RenderPresetValues::*, double RenderPresetValues::*>;

struct Key {
    const char* name;
    Member member;
    // The key in "RENDER_DEFAULTS" (null: not there).
    const char* factoryName;
};

// The preset file's keys in the order they are written.
const Key kKeys[] = {
    {"global_max_reflections", &RenderPresetValues::global_max_reflections, "global_max_reflections"},
    {"feature_follow", &RenderPresetValues::feature_follow, "feature_follow"},
    {"sample_cutoff", &RenderPresetValues::sample_cutoff, "sample_cutoff"},
    {"transparent_shadows", &RenderPresetValues::transparent_shadows, "transparent_shadows"},
    {"use_clip", &RenderPresetValues::use_clip, "use_clip"},
    {"clip_near", &RenderPresetValues::clip_near, "clip_near"},
    {"clip_far", &RenderPresetValues::clip_far, "clip_far"},
    {"use_materials_for_rendering", &RenderPresetValues::use_materials_for_rendering,
     "use_materials_for_rendering"},
    {"allow_shadows", &RenderPresetValues::allow_shadows, "allow_shadows"},
    {"anti_aliasing", &RenderPresetValues::anti_aliasing, "anti_aliasing"},
    {"anti_alias_edges", &RenderPresetValues::anti_alias_edges, "anti_alias_edges"},
    {"anti_alias_shadows", &RenderPresetValues::anti_alias_shadows, "anti_alias_shadows"},
    {"anti_alias_reflections", &RenderPresetValues::anti_alias_reflections, "anti_alias_reflections"},
    {"texture_quality", &RenderPresetValues::texture_quality, "texture_quality"},
    {"oversampling_level", &RenderPresetValues::oversampling_level, "oversampling_level"},
    {"transparency", &RenderPresetValues::transparency, "transparency"},
    {"reflections", &RenderPresetValues::reflections, "reflections"},
    {"max_ray_bounces", &RenderPresetValues::max_ray_bounces, "max_ray_bounces"},
    {"max_ray_contribution", &RenderPresetValues::max_ray_contribution, "min_ray_contribution"},
    {"override_global_bounces", &RenderPresetValues::override_global_bounces, "override_global_bounces"},
    {"max_reflections", &RenderPresetValues::max_reflections, "max_reflections"},
    {"max_refractions", &RenderPresetValues::max_refractions, "max_refractions"},
    {"use_ambient_light", &RenderPresetValues::use_ambient_light, nullptr},
    {"ambient_light_intensity", &RenderPresetValues::ambient_light_intensity, nullptr},
};
constexpr const char* kColourKey = "ambient_light_color";
constexpr const char* kClipKey = "use_clip";
// The render world's own name of the clip switch, with the opposite sense.
constexpr const char* kAutoClipKey = "AutoClip";

template <class... F>
struct Visitor : F... {
    using F::operator()...;
};
template <class... F>
Visitor(F...) -> Visitor<F...>;

}  // namespace

bool RenderPresetValues::operator==(const RenderPresetValues& other) const {
    for (const Key& key : kKeys) {
        bool same = std::visit([&](auto member) { return this->*member == other.*member; }, key.member);
        if (!same)
            return false;
    }
    for (int i = 0; i < 3; ++i)
        if (ambient_light_color[i] != other.ambient_light_color[i])
            return false;
    return true;
}

namespace {

void ReadKey(IniFile& ini, const char* section, const char* name, const Key& key,
             const RenderPresetValues& defaults, RenderPresetValues* out) {
    std::visit(
        Visitor{
            [&](uint16_t RenderPresetValues::*m) { out->*m = ini.GetUShort(section, name, defaults.*m); },
            [&](uint32_t RenderPresetValues::*m) { out->*m = ini.GetUINT32(section, name, defaults.*m); },
            [&](bool RenderPresetValues::*m) { out->*m = ini.GetBool(section, name, defaults.*m); },
            [&](double RenderPresetValues::*m) { out->*m = ini.GetDFLOAT(section, name, defaults.*m); },
        },
        key.member);
}

}  // namespace

bool ReadPreset(IniFile& ini, const char* section, const RenderPresetValues& defaults,
                RenderPresetValues* out) {
    if (!out || !section)
        return false;
    for (const Key& key : kKeys)
        ReadKey(ini, section, key.name, key, defaults, out);
    // A section the render world's files wrote says "AutoClip" alone.
    bool missing = true;
    (void)ini.GetBool(section, kClipKey, false, &missing);
    if (missing)
        out->use_clip = !ini.GetBool(section, kAutoClipKey, !defaults.use_clip);
    uint8_t rgb[3];
    if (ini.GetRGB8(section, kColourKey, &rgb[0], &rgb[1], &rgb[2]))
        for (int i = 0; i < 3; ++i)
            out->ambient_light_color[i] = rgb[i];
    return ini.HasSection(section);
}

void WritePreset(IniFile& ini, const char* section, const RenderPresetValues& values) {
    for (const Key& key : kKeys) {
        std::visit(
            Visitor{
                [&](uint16_t RenderPresetValues::*m) { ini.WriteUShort(section, key.name, values.*m); },
                [&](uint32_t RenderPresetValues::*m) { ini.WriteUINT32(section, key.name, values.*m); },
                [&](bool RenderPresetValues::*m) { ini.WriteBool(section, key.name, values.*m); },
                [&](double RenderPresetValues::*m) { ini.WriteDFLOAT(section, key.name, values.*m); },
            },
            key.member);
        if (key.member == Member(&RenderPresetValues::use_clip))
            ini.WriteBool(section, kAutoClipKey, !values.use_clip);
    }
    ini.WriteRGB(section, kColourKey, values.ambient_light_color[0], values.ambient_light_color[1],
                 values.ambient_light_color[2]);
}

void ReadFactoryPreset(IniFile& ini, const RenderPresetValues& defaults, RenderPresetValues* out) {
    if (!out)
        return;
    for (const Key& key : kKeys)
        if (key.factoryName)
            ReadKey(ini, RENDERPRESET_FACTORY_SECTION, key.factoryName, key, defaults, out);
}

std::vector<std::string> renderpreset_SectionNames(IniFile& ini) {
    ini.SortSections(true);
    std::list<std::string> names;
    ini.GetSectionNames(names);
    return {names.begin(), names.end()};
}

std::string renderpreset_FilePath() {
    return FILE_GetFilePath(FOLDERID_ENVIRON, 32);
}

std::string renderpreset_FactoryFilePath() {
    return FILE_GetFilePath(FOLDERID_ENVIRON, 8);
}
