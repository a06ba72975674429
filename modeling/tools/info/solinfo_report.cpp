// The report texts of the Information menu (see solinfo_report.h).
#include "modeling/tools/info/solinfo_report.h"

#include "modeling/base/txt_cnum.h"
#include "modeling/base/units.h"

namespace {

// Joins report lines from ready texts and fixed-decimal numbers, padding names on the right and
// numbers on the left so that columns line up. Padding does not shorten, so a text wider than its
// column pushes the rest of the line along unless solinfo_ClipName cut it first.
std::string PadRight(std::string text, size_t width) {
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

// The width includes the point and the decimals: 2.5 with width 8 and 4 decimals gives two spaces
// and then 2.5000.
std::string Number(double value, int width, int decimals) {
    return txt::PadLeft(txt::Fixed(value, decimals), width);
}

}  // namespace

std::string solinfo_LengthLine(const std::string& label, const std::string& length) {
    return " " + label + " =  " + length;
}

std::string solinfo_VolumeValue(double volume, const std::string& of, const std::string& unitName) {
    return Number(volume, 8, 4) + " " + of + " " + unitName + ".";
}

std::string solinfo_VolumeLine(const std::string& label, const std::string& value) {
    return " " + label + " = " + value;
}

std::string solinfo_FailedPairLine(const std::string& first, const std::string& second,
                                   const std::string& text) {
    return PadRight(first, 18) + "  " + PadRight(second, 18) + " " + text + ".";
}

std::string solinfo_InterferenceVolume(double volume, const std::string& unitName) {
    return Number(volume, 9, 4) + " " + unitName + "3";
}

std::string solinfo_InterferenceLine(const std::string& first, const std::string& second,
                                     const std::string& solid, const std::string& volume,
                                     const Pt3D& centroid) {
    return PadRight(first, 12) + "  " + PadRight(second, 12) + " " + PadRight(solid, 12) + "  " + volume +
           "  (" + Number(centroid.x, 8, 4) + ", " + Number(centroid.y, 8, 4) + ", " +
           Number(centroid.z, 8, 4) + ")";
}

// A name of exactly `limit` bytes is returned whole; "Solid_12" with a limit of 5 becomes "Solid".
std::string solinfo_ClipName(const std::string& name, size_t limit) {
    return name.size() > limit ? name.substr(0, limit) : name;
}

// Codes and labels are matched by position, so a change of order in one list must be made in the
// other.
SolInfoAreaUnits solinfo_AreaUnits(int16_t documentUnit) {
    if (UNIT_IsMetric(documentUnit))
        return {{4, 5, 6}, {"mm2", "cm2", "m2"}};
    return {{1, 2, 8}, {"in2", "ft2", "yd2"}};
}
