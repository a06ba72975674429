// The "Drafting Assistant" settings and their provider (see snap_options.h).
#include "modeling/snap/snap_options.h"

#include <algorithm>
#include <utility>

#include "modeling/base/iniutils.h"
#include "modeling/preferences/prefs_draftasst.h"

namespace {

// Built on first use, so a provider can be installed during static initialization too; it starts
// empty.
SnapOptionsProvider& Provider() {
    static SnapOptionsProvider provider;
    return provider;
}

// ReadAngleList copies whole arrays in both directions, so differing sizes would run past the end
// of one of them.
static_assert(SNAP_ANGLE_SLOTS == PREFS_ANGLE_SLOTS, "the state holds as many angles as a list");

// The preferences' list into the state's form.
void ReadAngleList(IniFile& ini, const char* name, std::array<double, SNAP_ANGLE_SLOTS>* angles,
                   int16_t* count) {
    // The caller's current angles and count go in as the defaults, so both must hold valid values
    // before the call.
    PrefsAngleList defaults;
    defaults.count = *count;
    std::copy(angles->begin(), angles->end(), defaults.angles.begin());
    const PrefsAngleList list = kelDraftAsstPrefsGroup::ReadAngleList(ini, name, defaults);
    std::copy(list.angles.begin(), list.angles.end(), angles->begin());
    *count = list.count;
}

}  // namespace

SnapOptions snap_ReadDraftingAssistant(IniFile& ini) {
    SnapOptions options;
    options.hitRadius = kelDraftAsstPrefsGroup::ClampHitRadius(
        ini.GetDFLOAT(SNAP_SETTINGS_SECTION, "HitRadius", options.hitRadius));
    // A stored 25 becomes the fraction 0.25.
    options.percentPoint = ini.GetDFLOAT(SNAP_SETTINGS_SECTION, "PercentPoint", 0.0) / 100.0;
    ReadAngleList(ini, "AlignAngle", &options.alignAngles, &options.alignAngleCount);
    ReadAngleList(ini, "CreationAngle", &options.creationAngles, &options.creationAngleCount);
    return options;
}

void snap_SetOptionsProvider(SnapOptionsProvider provider) {
    Provider() = std::move(provider);
}

SnapOptions snap_CurrentOptions() {
    // Calling an empty std::function throws, so without a provider the result is a
    // default-constructed SnapOptions.
    return Provider() ? Provider()() : SnapOptions();
}
