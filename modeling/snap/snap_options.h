// The "Drafting Assistant" settings of the cursor and snap state: the
// aperture, the division fraction and the two angle lists of the alignment
// lines.
//
// They belong to the preferences, which read them from section "Drafting
// Assistant" of the preferences file and hand them to the state. The state
// asks a provider for them when it is made; until the preferences install
// theirs, the provider answers the construction values below. The reader here
// applies the Drafting Assistant group's rule (its list reading and its
// clamp of the hit radius), so that the preferences and this reader share one
// rule.
//
// The filters, the Drafting Assistant switch and the two plane options are not
// settings: every start of the program begins with their construction values.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "modeling/snap/snap_kinds.h"

class IniFile;

struct SnapOptions {
    uint8_t hitRadius = 12;     // "HitRadius", pixels
    double percentPoint = 0.0;  // "PercentPoint" / 100; 0 none
    int16_t alignAngleCount = 2;
    std::array<double, SNAP_ANGLE_SLOTS> alignAngles{0.0, 90.0};
    int16_t creationAngleCount = 2;
    std::array<double, SNAP_ANGLE_SLOTS> creationAngles{45.0, -45.0};
};

inline constexpr const char* SNAP_SETTINGS_SECTION = "Drafting Assistant";
// The value of an absent angle key, which ends a list.
inline constexpr double SNAP_ANGLE_END = 999.0;

// Reads the section: "HitRadius" (default 12, held to 1..255), "PercentPoint"
// (a percentage, default 0) and the lists "AlignAngle00".."AlignAngle09" and
// "CreationAngle00".."CreationAngle09", each ending at the first value that
// reads 999 (the value of a missing key); a list whose first entry ends it
// keeps its defaults (0 and 90, 45 and -45).
SnapOptions snap_ReadDraftingAssistant(IniFile& ini);

// Where the state takes its settings from; an empty provider restores the
// construction values.
using SnapOptionsProvider = std::function<SnapOptions()>;
void snap_SetOptionsProvider(SnapOptionsProvider provider);
SnapOptions snap_CurrentOptions();
