// The sun-light settings dialog (kelSunLightSettingsDlgC, window name
// "SunLightSet"): where the sun stands (a city of "cities.ini" or a typed
// latitude, longitude and zone; the model's orientation), when (a date and
// time; in the time-line variant also an end), what colour it gives (computed
// from its altitude, chosen, or a colour temperature with presets), how
// strong (computed or typed) and an optional physical sky. A swatch shows the
// computed sun colour while the user types.
//
// The dialog edits its own SunLightFields; the commands (SunLightCommands.h)
// fill them from the model's record and copy them back after OK. Only the
// orientation button and the city buttons act outside the dialog while it runs.
//
// OK is enabled while every value is valid: latitude -90 to 90, longitude
// -180 to 180, zone -13 to +14, the date a real one (the day against its month
// and year) and the time within the day, in the time-line variant the end
// date and time too, temperature 150 to 20000, intensity from 0, cloudiness 0
// to below 1, pressure 0 to 2500, alpha 0 to 2, aod 0 to 1, and every number
// field readable. The status line under the buttons names the first fault.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <string>

#include "modeling/appstate/pen.h"
#include "modeling/photorender/sunsky_record.h"
#include "modeling/ui/dialog/dialog.h"
#include "platform/render/sun/sun_model.h"

// The values the dialog edits.
struct SunLightFields {
    int32_t city = 0;  // position in the city list; 0 is "Custom"
    double latitude = 0.0, longitude = 0.0;
    int32_t timeZone = 0;
    bool compass = true, sceneLights = true;
    SunDateTime start{0, 1, 1, 12, 0, 0};  // year 0: not set
    bool timeLine = false;
    SunDateTime end{2000, 1, 1, 0, 0, 0};
    bool autoColour = true, byColour = true;
    Color8 colour;
    int32_t temperature = 1700;
    std::string presetName;
    bool autoIntensity = true;
    double intensity = 100.0;
    int16_t intensityUnits = 5;
    bool sky = false;
    double cloudiness = 0.0, pressure = 1013.0, alpha = 1.14, aod = 0.0;
};

// Control ids.
inline constexpr int32_t SUNLIGHT_CITY = 103;
inline constexpr int32_t SUNLIGHT_LATITUDE = 105;
inline constexpr int32_t SUNLIGHT_LONGITUDE = 107;
inline constexpr int32_t SUNLIGHT_COMPASS = 108;
inline constexpr int32_t SUNLIGHT_ORIENTATION = 109;
inline constexpr int32_t SUNLIGHT_ADD_CITY = 110;
inline constexpr int32_t SUNLIGHT_DELETE_CITY = 111;
inline constexpr int32_t SUNLIGHT_SCENE_LIGHTS = 112;
inline constexpr int32_t SUNLIGHT_YEAR = 116;
inline constexpr int32_t SUNLIGHT_MONTH = 118;
inline constexpr int32_t SUNLIGHT_DAY = 120;
inline constexpr int32_t SUNLIGHT_HOUR = 123;
inline constexpr int32_t SUNLIGHT_MINUTE = 125;
inline constexpr int32_t SUNLIGHT_SECOND = 127;
inline constexpr int32_t SUNLIGHT_TIMEZONE = 129;
inline constexpr int32_t SUNLIGHT_NOW = 130;
inline constexpr int32_t SUNLIGHT_TIME_LINE = 131;
inline constexpr int32_t SUNLIGHT_END_YEAR = 135;
inline constexpr int32_t SUNLIGHT_END_MONTH = 137;
inline constexpr int32_t SUNLIGHT_END_DAY = 139;
inline constexpr int32_t SUNLIGHT_END_HOUR = 142;
inline constexpr int32_t SUNLIGHT_END_MINUTE = 144;
inline constexpr int32_t SUNLIGHT_END_SECOND = 146;
inline constexpr int32_t SUNLIGHT_END_NOW = 147;
inline constexpr int32_t SUNLIGHT_COLOUR_NAME = 152;
inline constexpr int32_t SUNLIGHT_CHOOSE_COLOUR = 153;
inline constexpr int32_t SUNLIGHT_AUTO_INTENSITY = 155;
inline constexpr int32_t SUNLIGHT_USER_INTENSITY = 156;
inline constexpr int32_t SUNLIGHT_INTENSITY = 158;
inline constexpr int32_t SUNLIGHT_UNITS = 160;
inline constexpr int32_t SUNLIGHT_SKY = 161;
inline constexpr int32_t SUNLIGHT_SKY_LIST = 164;
inline constexpr int32_t SUNLIGHT_SKY_LABEL = 165;
inline constexpr int32_t SUNLIGHT_SKY_VALUE = 166;
inline constexpr int32_t SUNLIGHT_SKY_SLIDER = 167;
inline constexpr int32_t SUNLIGHT_PRESET = 173;
inline constexpr int32_t SUNLIGHT_TEMPERATURE_SLIDER = 174;
inline constexpr int32_t SUNLIGHT_COLOUR_MODE = 179;
inline constexpr int32_t SUNLIGHT_TEMPERATURE_TEXT = 180;
inline constexpr int32_t SUNLIGHT_STATUS = 181;

// The temperature of a preset position (1 to 11); 0 for position 0, which
// keeps the temperature; 5800 for any other position.
int32_t sunlight_PresetTemperature(int32_t position);

class kelSunLightSettingsDlgC : public kelDialog {
  public:
    kelSunLightSettingsDlgC(int32_t helpValue, uint32_t flags, bool timeLineVariant);
    ~kelSunLightSettingsDlgC() override;

    SunLightFields fields;

    void SetColour(const Color8& colour) { fields.colour = colour; }
    Color8 GetColour() const { return fields.colour; }
    bool IsTimeLineVariant() const { return timeLineVariant_; }

    // The clock's date, time and zone into the start (end: the end) fields
    // and their controls.
    void SetToNow(bool end);
    void FillCityList();
    // The named city's place into the fields and their edits; false (nothing
    // changed) when the file has no such city.
    bool ReadCity(const std::string& name);
    void EnableLocation();
    void ShowTemperature();
    // The sun's colour for the fields' place and start moment.
    Color8 ComputeSunColour() const;
    void RefreshColour();
    void EnableColourControls(bool autoColourOff);
    // Enables OK exactly when every value is valid and shows the first fault.
    bool CheckValues();
    // The text id of the fault the status line shows; 0 when there is none.
    uint32_t Fault() const { return fault_; }
    // The swatch rectangle in the dialog's pixels.
    kelRect SwatchRect() const { return swatch_; }

    void HandleEvent(int32_t controlId, kelEvent* event) override;

  private:
    void Initialise();
    void ShowDateTime(bool end);
    void AddCity();
    void DeleteCity();
    void SelectCity();
    void ShowSkyParameter(int32_t position);
    void PaintSwatch();
    void EnableUserIntensity();
    void EnableSky();
    bool ReadEdit(int32_t controlId);
    void SetUnreadable(int32_t controlId, bool unreadable);
    void Enable(std::initializer_list<int32_t> ids, bool on);
    // Shows a value in an edit and remembers the text, whose echo then
    // leaves the value as it is.
    void ShowDouble(int32_t id, double value);
    void ShowLong(int32_t id, int32_t value);
    void Shown(int32_t id);
    std::string SelectedCity();

    bool timeLineVariant_;
    kelRect swatch_;
    kelControl* unitsLabel_ = nullptr;
    kelControl* skyGroup_ = nullptr;
    int32_t skyParameter_ = -1;
    // The edits whose text does not read as a number.
    std::set<int32_t> unreadable_;
    // The text the dialog last wrote into each edit itself, and whether it
    // is writing one (the edit reports the change at once or later).
    std::map<int32_t, std::string> shown_;
    bool showing_ = false;
    uint32_t fault_ = 0;
};
