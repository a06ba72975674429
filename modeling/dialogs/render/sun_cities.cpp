// The cities file of the sun light (see sun_cities.h).
#include "modeling/dialogs/render/sun_cities.h"

#include <list>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/msglog.h"

namespace {

constexpr const char* kFileName = "cities.ini";
constexpr const char* kLatitude = "Latitude";
constexpr const char* kLongitude = "Longitude";
constexpr const char* kTimeZone = "TimeZone";

// Section names compare without regard to case in IniFile; a city is acted on
// only under its exact name, so that "paris" never changes "Paris".
bool HasExactSection(IniFile& ini, const std::string& name) {
    // Compares the names byte for byte, which a lookup through IniFile itself does not do.
    std::list<std::string> names;
    ini.GetSectionNames(names);
    for (const std::string& n : names)
        if (n == name)
            return true;
    return false;
}

}  // namespace

std::string suncity_Path() {
    return FILE_ResolveFile(FOLDERID_ENVIRON, kFileName, true, false);
}

std::string suncity_Trim(const std::string& name) {
    // Only spaces and tabs count as blanks. For " Rome" followed by a tab, first is 1 and last is
    // 4, so four characters are kept. A name of blanks alone becomes empty.
    const std::size_t first = name.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    const std::size_t last = name.find_last_not_of(" \t");
    return name.substr(first, last - first + 1);
}

bool suncity_NameOk(const std::string& name) {
    // A name with outer blanks is refused here, not trimmed, so callers trim before they ask.
    if (name.empty() || name.size() > SUNCITY_NAME_MAX || name != suncity_Trim(name) || name[0] == ';')
        return false;
    // The bytes are taken as unsigned so that those from 0x80 up, as in accented letters, do not
    // turn negative and fail the control character test.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '[' || c == ']' || c == '=')
            return false;
    return true;
}

std::vector<std::string> suncity_List(const std::string& path) {
    std::vector<std::string> cities;
    IniFile ini(path, false);
    std::list<std::string> names;
    ini.GetSectionNames(names);
    int skipped = 0;
    for (const std::string& name : names) {
        std::list<std::string> keys;
        ini.GetEntryNames(name.c_str(), keys);
        // Such a section is only left out of the answer; it stays in the file.
        if (!suncity_NameOk(name) || keys.empty()) {
            ++skipped;
            continue;
        }
        cities.push_back(name);
    }
    if (skipped > 0) {
        const std::string message = "cities.ini: " + std::to_string(skipped) +
                                    " section(s) left out of the city list (no keys or an unusable name)";
        LOGGER_Warning(message.c_str(), __FILE__, __LINE__);
    }
    return cities;
}

bool suncity_Read(const std::string& name, SunCity* city, const std::string& path) {
    IniFile ini(path, false);
    // Both tests come before the first write to *city, which keeps the caller's record as it was
    // on failure.
    if (!city || !HasExactSection(ini, name))
        return false;
    city->latitude = ini.GetDFLOAT(name.c_str(), kLatitude, 0.0);
    city->longitude = ini.GetDFLOAT(name.c_str(), kLongitude, 0.0);
    city->timeZone = ini.GetINT32(name.c_str(), kTimeZone, 0);
    return true;
}

bool suncity_AddOrUpdate(const std::string& name, const SunCity& city, const std::string& path) {
    // The name is tested before the file is opened, so a refused name leaves the file alone.
    if (!suncity_NameOk(name))
        return false;
    IniFile ini(path, true);
    // A section spelled in another case is a different city to the user:
    // replace it rather than write into it under the old spelling.
    if (ini.HasSection(name.c_str()) && !HasExactSection(ini, name))
        ini.DeleteSection(name.c_str());
    ini.WriteDFLOAT(name.c_str(), kLatitude, city.latitude);
    ini.WriteDFLOAT(name.c_str(), kLongitude, city.longitude);
    ini.WriteINT32(name.c_str(), kTimeZone, city.timeZone);
    // The sort also runs after an update of an existing city, so changing one coordinate puts a
    // hand-ordered file into name order too.
    ini.SortSections(true);
    return true;
}

bool suncity_Delete(const std::string& name, const std::string& path) {
    IniFile ini(path, true);
    // Without this exact test, deleting "paris" would take "Paris" with it.
    if (!HasExactSection(ini, name))
        return false;
    ini.DeleteSection(name.c_str());
    return true;
}
