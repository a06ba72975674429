// The "Add City" dialog (kelAddCitySunLightSettingsDlgC): the name, latitude,
// longitude and time zone of a city for the sun light's city list.
//
// The fields start at values OK refuses (an empty name, latitude -100,
// longitude -200, zone -14) and take them again whenever their edit does not
// read as a number, so OK is enabled only once every field holds a valid
// value: a name the cities file can hold (sun_cities.h), -90 to 90, -180 to
// 180 and a zone of -13 to +14 hours (a typed fraction is cut to its whole
// hours). The name is kept whole and trimmed.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/ui/dialog/dialog.h"

// Control ids.
inline constexpr int32_t ADDCITY_NAME = 102;
inline constexpr int32_t ADDCITY_LATITUDE = 104;
inline constexpr int32_t ADDCITY_LONGITUDE = 106;
inline constexpr int32_t ADDCITY_TIMEZONE = 108;

// The values a field holds while its edit does not read as a valid one.
inline constexpr double ADDCITY_NO_LATITUDE = -100.0;
inline constexpr double ADDCITY_NO_LONGITUDE = -200.0;
inline constexpr int32_t ADDCITY_NO_TIMEZONE = -14;

// The time zones the sun light accepts, in whole hours.
inline constexpr int32_t SUN_ZONE_MIN = -13;
inline constexpr int32_t SUN_ZONE_MAX = 14;

class kelAddCitySunLightSettingsDlgC : public kelDialog {
  public:
    kelAddCitySunLightSettingsDlgC(int32_t helpValue, uint32_t flags);
    ~kelAddCitySunLightSettingsDlgC() override;

    // Enables OK exactly when every field is valid; answers whether they are.
    bool CheckValues();
    void HandleEvent(int32_t controlId, kelEvent* event) override;

    std::string name;
    double latitude = ADDCITY_NO_LATITUDE;
    double longitude = ADDCITY_NO_LONGITUDE;
    int32_t timeZone = ADDCITY_NO_TIMEZONE;
};
