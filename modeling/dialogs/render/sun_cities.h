// The named cities of the sun light, kept in "cities.ini": one section per
// city, named as the list shows it, with the keys "Latitude", "Longitude"
// (degrees) and "TimeZone" (whole hours). The section order is the list
// order; adding a city sorts the sections by name, nothing else reorders
// them, so a file edited by hand keeps its order until the next addition.
//
// The file is the user's copy in the settings folder (made from the shipped
// one on first use), since adding and deleting write it.
//
// City names become section names, so a name is refused that the INI form
// cannot hold back: empty after trimming, longer than SUNCITY_NAME_MAX, with
// "[", "]" or "=", beginning with ";" or holding a control character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::size_t SUNCITY_NAME_MAX = 120;

struct SunCity {
    double latitude = 0.0;
    double longitude = 0.0;
    int32_t timeZone = 0;
};

// The path of the cities file (the user's copy).
std::string suncity_Path();

// The name trimmed of blanks at both ends.
std::string suncity_Trim(const std::string& name);
// Whether a (trimmed) name can be a city.
bool suncity_NameOk(const std::string& name);

// The cities in file order. Sections that are no city (a refused name, no key
// at all) are left out and reported to the log once per listing.
std::vector<std::string> suncity_List(const std::string& path = suncity_Path());
// The city of that exact name; false (*city unchanged) when there is none.
// A missing or unreadable key reads as 0.
bool suncity_Read(const std::string& name, SunCity* city, const std::string& path = suncity_Path());
// Writes the city (the section updated in place when it exists), then sorts
// the sections by name. False, nothing written, for a refused name.
bool suncity_AddOrUpdate(const std::string& name, const SunCity& city,
                         const std::string& path = suncity_Path());
// Removes the city of that exact name; false when there was none.
bool suncity_Delete(const std::string& name, const std::string& path = suncity_Path());
