// The Space Mouse preferences (see prefs_spacemouse.h).
#include "modeling/preferences/prefs_spacemouse.h"

#include <utility>

#include "modeling/base/istring.h"

namespace {

SpaceMousePrefsSource& Source() {
    static SpaceMousePrefsSource source;
    return source;
}

SpaceMousePrefsTarget* Target() {
    return Source() ? Source()() : nullptr;
}

// A switch: its key, its field and the input's setter.
struct SwitchKey {
    const char* key;
    int16_t SpaceMouseValues::*field;
    void (SpaceMousePrefsTarget::*set)(bool);
};
constexpr SwitchKey kInverts[] = {
    {"InvertRotation", &SpaceMouseValues::InvertRotation, &SpaceMousePrefsTarget::SetInvertRotation},
    {"InvertZoom", &SpaceMouseValues::InvertZoom, &SpaceMousePrefsTarget::SetInvertZoom},
    {"InvertXPan", &SpaceMouseValues::InvertXPan, &SpaceMousePrefsTarget::SetInvertXPan},
    {"InvertYPan", &SpaceMouseValues::InvertYPan, &SpaceMousePrefsTarget::SetInvertYPan},
};

struct SensitivityKey {
    const char* key;
    double SpaceMouseValues::*field;
    void (SpaceMousePrefsTarget::*set)(double);
};
constexpr SensitivityKey kSensitivities[] = {
    {"OrbitalSensitivity", &SpaceMouseValues::OrbitalSensitivity,
     &SpaceMousePrefsTarget::SetOrbitalSensitivity},
    {"PanSensitivity", &SpaceMouseValues::PanSensitivity, &SpaceMousePrefsTarget::SetPanSensitivity},
    {"ZoomSensitivity", &SpaceMouseValues::ZoomSensitivity, &SpaceMousePrefsTarget::SetZoomSensitivity},
};
constexpr const char* kSwitch = "SpaceMouse";

}  // namespace

void PREFS_SetSpaceMouseSource(SpaceMousePrefsSource source) {
    Source() = std::move(source);
}

kelSpaceMousePrefsGroup::kelSpaceMousePrefsGroup()
    : kelPrefsGroup(1, PREFS_SPACEMOUSE_GROUP_ID,
                    IString_Text(PREFS_SPACEMOUSE_TITLE_TEXT, PREFS_SPACEMOUSE_SECTION).c_str(),
                    PREFS_VENDOR) {
    kelSpaceMousePrefsGroup::Load();
}

void kelSpaceMousePrefsGroup::Load() {
    const SpaceMouseValues builtIn;
    SpaceMouseValues values;
    {
        PrefsKeyReader keys(*this, PREFS_SPACEMOUSE_SECTION);
        values.SpaceMouse = keys.Bool(kSwitch, builtIn.SpaceMouse != 0) ? 1 : 0;
        for (const SwitchKey& k : kInverts)
            values.*k.field = keys.Bool(k.key, builtIn.*k.field != 0) ? 1 : 0;
        for (const SensitivityKey& k : kSensitivities)
            values.*k.field = keys.Double(k.key, builtIn.*k.field);
    }
    current = saved = values;
    // The input only records the switch here; connecting is the shell's at start-up.
    if (SpaceMousePrefsTarget* target = Target()) {
        target->SetEnabled(current.SpaceMouse != 0);
        for (const SwitchKey& k : kInverts)
            (target->*k.set)(current.*k.field != 0);
        for (const SensitivityKey& k : kSensitivities)
            (target->*k.set)(current.*k.field);
    }
}

void kelSpaceMousePrefsGroup::Save() {
    PrefsKeyWriter keys(*this, PREFS_SPACEMOUSE_SECTION);
    SpaceMousePrefsTarget* target = Target();
    if (keys.Bool(kSwitch, current.SpaceMouse, &saved.SpaceMouse) && target != nullptr) {
        // The switch is recorded as well, so that the input follows the
        // drawing window it is bound to only while it is on.
        target->SetEnabled(current.SpaceMouse != 0);
        if (current.SpaceMouse != 0)
            target->Open();
        else
            target->Close();
    }
    for (const SwitchKey& k : kInverts)
        if (keys.Bool(k.key, current.*k.field, &(saved.*k.field)) && target != nullptr)
            (target->*k.set)(current.*k.field != 0);
    for (const SensitivityKey& k : kSensitivities)
        if (keys.Double(k.key, current.*k.field, &(saved.*k.field)) && target != nullptr)
            (target->*k.set)(current.*k.field);
}
