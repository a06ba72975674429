// kelDraftAsstPrefsGroup: the Drafting Assistant preferences (section
// "Drafting Assistant"): the hit radius within which the cursor snaps, the
// percentage point offered along an object and the two lists of preferred
// angles, for alignment lines and for creation.
//
// The current values are not the group's: they live in the program's one snap
// state, which the drafting assistant reads while it works and which lies far
// above the groups. The program installs a driver that reaches the state (made
// when none exists yet); without one the group keeps the values in a store of
// its own. The group holds only the saved copies that tell Save what changed.
//
// The angle lists are read from the group's own file only ("AlignAngle00",
// "AlignAngle01", ...): a factory list would otherwise shadow a list the user
// shortened. A list ends at its first missing entry, at an entry of 999 or
// after ten entries; a list whose first entry ends it keeps its defaults.
// ReadAngleList and ClampHitRadius are the reading rule of the section, which
// the snap state's own reader shares.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "modeling/preferences/prefs_group.h"

class IniFile;

inline constexpr uint16_t PREFS_DRAFTASST_GROUP_ID = 12;
inline constexpr uint32_t PREFS_DRAFTASST_TITLE_TEXT = 7230;
inline constexpr const char* PREFS_DRAFTASST_SECTION = "Drafting Assistant";
// The room of one angle list, and the value that ends a list in the file.
inline constexpr int PREFS_ANGLE_SLOTS = 10;
inline constexpr double PREFS_ANGLE_END = 999.0;

// One list of preferred angles, in degrees.
struct PrefsAngleList {
    int16_t count = 0;
    std::array<double, PREFS_ANGLE_SLOTS> angles{};
};

// The settings as the snap state holds them.
struct DraftAsstValues {
    uint8_t hitRadius = 12;     // pixels, 1..255
    double percentPoint = 0.0;  // a fraction 0..1
    PrefsAngleList align{2, {0.0, 90.0}};
    PrefsAngleList creation{2, {45.0, -45.0}};
};

// The snap state seen from the group.
struct DraftAsstDriver {
    // The state's values; the state is made when none exists.
    std::function<DraftAsstValues()> get;
    std::function<void(const DraftAsstValues&)> set;
    // Every object's snap data made again with the state's values.
    std::function<void()> refreshAllSnapData;
};
// Replaces the driver (an empty one: the group's own store).
void PREFS_SetDraftAsstDriver(DraftAsstDriver driver);

class kelDraftAsstPrefsGroup : public kelPrefsGroup {
  public:
    // Loads the settings into the snap state.
    kelDraftAsstPrefsGroup();

    void Load() override;
    void Save() override;

    // The current values (the snap state's) and their replacement.
    DraftAsstValues Current() const;
    void SetCurrent(const DraftAsstValues& values);
    // The snap data of every object made again after a change.
    void RefreshAllSnapData();

    // Reads the list "<name>00".. of the section; an 11th entry is dropped
    // with one log line.
    static PrefsAngleList ReadAngleList(IniFile& ini, const char* name, const PrefsAngleList& defaults);
    // Writes the list when it differs from the saved one (a count, or an angle
    // by 3.6e-5 degrees or more) or force is set: entries 0..count-1, and
    // entries count..saved count-1 emptied. Answers whether it wrote.
    static bool WriteAngleList(IniFile& ini, const char* name, const PrefsAngleList& list,
                               const PrefsAngleList& saved, bool force);
    // A hit radius read from a file, held to 1..255 (one log line when it was
    // not), so that it fits the state's 8 bits without wrapping.
    static uint8_t ClampHitRadius(double value);

    // What the user's file last held.
    DraftAsstValues saved;
};
