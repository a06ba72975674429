// The key table of the preset sections and the reader and writer over it.
#include "modeling/photorender/settings/render_presets.h"

#include <algorithm>
#include <iterator>
#include <list>
#include <type_traits>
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
    // What a section that lacks the key, or holds it unreadable, gives.
    double byDefault;
};

// The preset file's keys in the order they are written, each with the one
// value every reader takes when a section leaves the key out.
const Key kKeys[] = {
    {"global_max_reflections", &RenderPresetValues::global_max_reflections, "global_max_reflections", 16},
    {"feature_follow", &RenderPresetValues::feature_follow, "feature_follow", false},
    {"sample_cutoff", &RenderPresetValues::sample_cutoff, "sample_cutoff", 0.1},
    {"transparent_shadows", &RenderPresetValues::transparent_shadows, "transparent_shadows", true},
    {"use_clip", &RenderPresetValues::use_clip, "use_clip", false},
    {"clip_near", &RenderPresetValues::clip_near, "clip_near", 1.0},
    {"clip_far", &RenderPresetValues::clip_far, "clip_far", 100.0},
    // On unless a preset turns it off: a lost presets file, or a section
    // without the key, must not render every entity in its plain colour
    // after materials were applied to them.
    {"use_materials_for_rendering", &RenderPresetValues::use_materials_for_rendering,
     "use_materials_for_rendering", true},
    {"allow_shadows", &RenderPresetValues::allow_shadows, "allow_shadows", false},
    {"anti_aliasing", &RenderPresetValues::anti_aliasing, "anti_aliasing", false},
    {"anti_alias_edges", &RenderPresetValues::anti_alias_edges, "anti_alias_edges", false},
    {"anti_alias_shadows", &RenderPresetValues::anti_alias_shadows, "anti_alias_shadows", false},
    {"anti_alias_reflections", &RenderPresetValues::anti_alias_reflections, "anti_alias_reflections", false},
    {"texture_quality", &RenderPresetValues::texture_quality, "texture_quality", 0},
    {"oversampling_level", &RenderPresetValues::oversampling_level, "oversampling_level", 1},
    {"transparency", &RenderPresetValues::transparency, "transparency", true},
    {"reflections", &RenderPresetValues::reflections, "reflections", true},
    {"max_ray_bounces", &RenderPresetValues::max_ray_bounces, "max_ray_bounces", 6},
    {"max_ray_contribution", &RenderPresetValues::max_ray_contribution, "min_ray_contribution", 5.0},
    {"override_global_bounces", &RenderPresetValues::override_global_bounces, "override_global_bounces",
     false},
    {"max_reflections", &RenderPresetValues::max_reflections, "max_reflections", 3},
    {"max_refractions", &RenderPresetValues::max_refractions, "max_refractions", 3},
    {"use_ambient_light", &RenderPresetValues::use_ambient_light, nullptr, false},
    {"ambient_light_intensity", &RenderPresetValues::ambient_light_intensity, nullptr, 0.2},
};
// The colour a record starts with; a section without a readable colour
// leaves the reader's as it was.
constexpr uint8_t kStartColour[3] = {255, 255, 255};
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

// The key's default in the member's own type.
void SetDefault(const Key& key, RenderPresetValues* out) {
    std::visit(
        Visitor{
            [&](bool RenderPresetValues::*m) { out->*m = key.byDefault != 0.0; },
            [&](auto m) { out->*m = static_cast<std::remove_reference_t<decltype(out->*m)>>(key.byDefault); },
        },
        key.member);
}

}  // namespace

RenderPresetValues::RenderPresetValues() {
    for (const Key& key : kKeys)
        SetDefault(key, this);
    std::copy(std::begin(kStartColour), std::end(kStartColour), ambient_light_color);
}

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

void ReadKey(IniFile& ini, const char* section, const char* name, const Key& key, RenderPresetValues* out) {
    // The default first: a key that is missing or does not parse keeps it.
    SetDefault(key, out);
    std::visit(Visitor{
                   [&](uint16_t RenderPresetValues::*m) { out->*m = ini.GetUShort(section, name, out->*m); },
                   [&](uint32_t RenderPresetValues::*m) { out->*m = ini.GetUINT32(section, name, out->*m); },
                   [&](bool RenderPresetValues::*m) { out->*m = ini.GetBool(section, name, out->*m); },
                   [&](double RenderPresetValues::*m) { out->*m = ini.GetDFLOAT(section, name, out->*m); },
               },
               key.member);
}

}  // namespace

bool ReadPreset(IniFile& ini, const char* section, RenderPresetValues* out) {
    if (!out || !section)
        return false;
    for (const Key& key : kKeys)
        ReadKey(ini, section, key.name, key, out);
    // A section the render world's files wrote says "AutoClip" alone.
    bool missing = true;
    (void)ini.GetBool(section, kClipKey, false, &missing);
    if (missing)
        out->use_clip = !ini.GetBool(section, kAutoClipKey, !out->use_clip);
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

void ReadFactoryPreset(IniFile& ini, RenderPresetValues* out) {
    if (!out)
        return;
    for (const Key& key : kKeys)
        if (key.factoryName)
            ReadKey(ini, RENDERPRESET_FACTORY_SECTION, key.factoryName, key, out);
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
