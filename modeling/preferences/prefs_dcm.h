// kelDCMPrefsGroup: the constraint display preferences (section "DCM"): the
// colours the constraint driver draws sketch geometry in by its state
// (1 over-defined, 2 under-defined, 3 fully defined, 4 fixed) and whether
// the active sketch's constraint layer is shown. The driver holds the
// current values: the accessors read and write the driver's, and the group
// keeps only what the file last held, so a colour the driver changed is
// written at the next save. The driver lies above the groups; the program
// installs it (without one the group keeps the values itself).
#pragma once

#include <cstdint>
#include <functional>

#include "modeling/preferences/prefs_group.h"

inline constexpr uint16_t PREFS_DCM_GROUP_ID = 19;
inline constexpr const char* PREFS_DCM_SECTION = "DCM";

// The driver's colours and layer switch.
struct DcmPrefsDriver {
    std::function<PrefsColor(int state)> getColour;
    // Answers the previous colour.
    std::function<PrefsColor(int state, const PrefsColor& colour)> setColour;
    std::function<int16_t()> getShowLayer;
    // Shows or hides the active sketch's constraint layer at once.
    std::function<void(int16_t show)> setShowLayer;
};
// Replaces the driver (an empty one: the group's own store).
void PREFS_SetDcmDriver(DcmPrefsDriver driver);

class kelDCMPrefsGroup : public kelPrefsGroup {
  public:
    static constexpr PrefsColor kOverBuiltIn{200, 200, 0};
    static constexpr PrefsColor kUnderBuiltIn{0, 0, 255};
    static constexpr PrefsColor kFullBuiltIn{0, 255, 0};
    static constexpr PrefsColor kFixedBuiltIn{125, 125, 125};
    // The built-in colour of state 1..4 (black for any other).
    static PrefsColor BuiltInColour(int state);

    // Loads the settings into the driver.
    kelDCMPrefsGroup();

    void Load() override;
    void Save() override;

    PrefsColor GetOverDefinedColor() const { return StateColour(1); }
    PrefsColor SetOverDefinedColor(const PrefsColor& c) { return SetStateColour(1, c); }
    PrefsColor GetUnderDefinedColor() const { return StateColour(2); }
    PrefsColor SetUnderDefinedColor(const PrefsColor& c) { return SetStateColour(2, c); }
    PrefsColor GetFullyDefinedColor() const { return StateColour(3); }
    PrefsColor SetFullyDefinedColor(const PrefsColor& c) { return SetStateColour(3, c); }
    PrefsColor GetFixedDefinedColor() const { return StateColour(4); }
    PrefsColor SetFixedDefinedColor(const PrefsColor& c) { return SetStateColour(4, c); }
    int16_t IsConstraintLayerShown() const;
    void ShowConstraintLayer(int16_t show);

    // The driver's colour of state 1..4.
    PrefsColor StateColour(int state) const;
    PrefsColor SetStateColour(int state, const PrefsColor& colour);

  private:
    // What the file last held, by state 1..4 (index 0 unused).
    PrefsColor saved_[5] = {{}, kOverBuiltIn, kUnderBuiltIn, kFullBuiltIn, kFixedBuiltIn};
    int16_t savedShow_ = 0;
};
