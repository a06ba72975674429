// The "Drafting Assistant" settings and their provider (see snap_options.h).
#include "modeling/snap/snap_options.h"

#include <cstdio>
#include <string>
#include <utility>

#include "modeling/base/iniutils.h"

namespace {

SnapOptionsProvider& Provider() {
    static SnapOptionsProvider provider;
    return provider;
}

// One list "<name>00".."<name>09": the values before the first 999. A list
// whose first key is absent keeps the defaults it was given.
void ReadAngleList(IniFile& ini, const char* name, std::array<double, SNAP_ANGLE_SLOTS>* angles,
                   int16_t* count) {
    char key[32];
    std::snprintf(key, sizeof key, "%s%02d", name, 0);
    bool missing = false;
    ini.GetDFLOAT(SNAP_SETTINGS_SECTION, key, SNAP_ANGLE_END, &missing);
    if (missing)
        return;
    int16_t n = 0;
    for (int i = 0; i < SNAP_ANGLE_SLOTS; ++i) {
        std::snprintf(key, sizeof key, "%s%02d", name, i);
        const double value = ini.GetDFLOAT(SNAP_SETTINGS_SECTION, key, SNAP_ANGLE_END);
        if (value == SNAP_ANGLE_END)
            break;
        (*angles)[static_cast<std::size_t>(n++)] = value;
    }
    *count = n;
}

}  // namespace

SnapOptions snap_ReadDraftingAssistant(IniFile& ini) {
    SnapOptions options;
    const uint32_t radius = ini.GetUINT32(SNAP_SETTINGS_SECTION, "HitRadius", options.hitRadius);
    options.hitRadius = static_cast<uint8_t>(radius > 255 ? 255 : radius);
    options.percentPoint = ini.GetDFLOAT(SNAP_SETTINGS_SECTION, "PercentPoint", 0.0) / 100.0;
    ReadAngleList(ini, "AlignAngle", &options.alignAngles, &options.alignAngleCount);
    ReadAngleList(ini, "CreationAngle", &options.creationAngles, &options.creationAngleCount);
    return options;
}

void snap_SetOptionsProvider(SnapOptionsProvider provider) {
    Provider() = std::move(provider);
}

SnapOptions snap_CurrentOptions() {
    return Provider() ? Provider()() : SnapOptions();
}
