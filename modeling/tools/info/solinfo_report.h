// The texts of the Information menu's reports, built in the C locale whatever
// the process locale is (a user's comma-decimal locale gives the same text):
// the length and volume lines of the message boxes, the lines of the
// interference report, and the area units of the document's unit system.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "modeling/math/pt3d.h"

// " <label> =  <length>": the label (text 70) and the formatted length.
std::string solinfo_LengthLine(const std::string& label, const std::string& length);
// "<volume, 8.4> <text 4066> <unit name>."
std::string solinfo_VolumeValue(double volume, const std::string& of, const std::string& unitName);
// " <text 2764> = " followed by the volume value.
std::string solinfo_VolumeLine(const std::string& label, const std::string& value);
// A pair the kernel could not intersect: both names left-aligned in 18
// places, then the text (3471) and a full stop.
std::string solinfo_FailedPairLine(const std::string& first, const std::string& second,
                                   const std::string& text);
// An interference volume: 9 places, 4 decimals, the plural unit name and "3".
std::string solinfo_InterferenceVolume(double volume, const std::string& unitName);
// An interference: the two names and the interference solid's name in 12
// places each, the volume text and the centroid (8.4 each) in brackets.
std::string solinfo_InterferenceLine(const std::string& first, const std::string& second,
                                     const std::string& solid, const std::string& volume,
                                     const Pt3D& centroid);
// A name as the reports use it: at most `limit` characters.
std::string solinfo_ClipName(const std::string& name, size_t limit);

// The three area units of the document's unit system and their labels: a
// metric unit (4, 5, 6, 9) gives mm2, cm2 and m2 (codes 4, 5, 6), any other
// in2, ft2 and yd2 (codes 1, 2, 8).
struct SolInfoAreaUnits {
    std::array<int16_t, 3> codes;
    std::array<const char*, 3> labels;
};
SolInfoAreaUnits solinfo_AreaUnits(int16_t documentUnit);
