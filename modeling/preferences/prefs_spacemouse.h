// kelSpaceMousePrefsGroup: the Space Mouse preferences (section "Space
// Mouse"): whether the program listens to a 3D mouse, the four inverts of
// rotation, zoom and the two pans, and the orbit, pan and zoom sensitivities.
//
// The group hands every value to the program's 3D-mouse input, which lies
// above the groups: the program installs a source that answers the input
// (made when none exists yet). Load hands all eight values on without
// touching the device; Save hands on what it wrote, and connects or
// disconnects the device only when the switch itself was written (a real
// change, or every key forced). Nothing bounds the sensitivities: what was
// typed or stored is used.
#pragma once

#include <cstdint>
#include <functional>

#include "modeling/preferences/prefs_group.h"

inline constexpr uint16_t PREFS_SPACEMOUSE_GROUP_ID = 20;
inline constexpr uint32_t PREFS_SPACEMOUSE_TITLE_TEXT = 7244;
inline constexpr const char* PREFS_SPACEMOUSE_SECTION = "Space Mouse";

// The 3D-mouse input seen from the group.
class SpaceMousePrefsTarget {
  public:
    virtual ~SpaceMousePrefsTarget() = default;
    virtual void SetEnabled(bool on) = 0;
    virtual void SetInvertRotation(bool on) = 0;
    virtual void SetInvertZoom(bool on) = 0;
    virtual void SetInvertXPan(bool on) = 0;
    virtual void SetInvertYPan(bool on) = 0;
    virtual void SetOrbitalSensitivity(double value) = 0;
    virtual void SetPanSensitivity(double value) = 0;
    virtual void SetZoomSensitivity(double value) = 0;
    // Connects to the device (a failure is the input's to report) or disconnects.
    virtual void Open() = 0;
    virtual void Close() = 0;
};
// The program's input, made when none exists; null: the values go nowhere.
using SpaceMousePrefsSource = std::function<SpaceMousePrefsTarget*()>;
void PREFS_SetSpaceMouseSource(SpaceMousePrefsSource source);

// The eight settings, in the order of the section.
struct SpaceMouseValues {
    int16_t SpaceMouse = 0;
    int16_t InvertRotation = 0;
    int16_t InvertZoom = 0;
    int16_t InvertXPan = 0;
    int16_t InvertYPan = 0;
    double OrbitalSensitivity = 0.1;
    double PanSensitivity = 0.05;
    double ZoomSensitivity = 0.05;
};

class kelSpaceMousePrefsGroup : public kelPrefsGroup {
  public:
    // Loads the settings and hands them to the input.
    kelSpaceMousePrefsGroup();

    void Load() override;
    void Save() override;

    // Current values (the page edits them) and what the file last held.
    SpaceMouseValues current;
    SpaceMouseValues saved;
};
