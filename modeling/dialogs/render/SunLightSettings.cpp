// The sun-light settings dialog (see SunLightSettings.h).
#include "modeling/dialogs/render/SunLightSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "modeling/base/istring.h"
#include "modeling/dialogs/render/AddCity.h"
#include "modeling/dialogs/render/SunOrientation.h"
#include "modeling/dialogs/render/sun_cities.h"
#include "modeling/display/colortable/colortable.h"
#include "modeling/photorender/sun_light_model.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/ui/controls/bitmapctl.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/controls/slider.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/ok_cancel.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/colorpick.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"
#include "platform/win/winpaint.h"

namespace {

constexpr int32_t kDialogId = 100;
constexpr uint32_t kRightAligned = 0x4;
constexpr const char* kCustom = "Custom";
constexpr int16_t kTemperatureStrip = 24001;

// Texts.
constexpr uint32_t kTitle = 5396;
constexpr uint32_t kOk = 128, kCancel = 129;
constexpr uint32_t kLocationGroup = 5397, kCityLabel = 5398, kAddCity = 5399, kDeleteCity = 5400;
constexpr uint32_t kPlaceLabel = 5401, kZoneLabel = 5402;
constexpr uint32_t kDateGroup = 5403, kDateGroupTimeLine = 5404, kDayGroup = 5405;
constexpr uint32_t kYearLabel = 5406, kMonthLabel = 5407, kDayLabel = 5420, kTimeGroup = 5421;
constexpr uint32_t kHourLabel = 5422, kMinuteLabel = 5423, kSecondLabel = 5424, kNow = 5425;
constexpr uint32_t kTimeLine = 5426, kEndGroup = 5486, kSceneLights = 5507, kCompass = 5594;
constexpr uint32_t kColourGroup = 5627, kChoose = 2597, kTemperatureGroup = 5632, kPresetLabel = 5633;
constexpr uint32_t kIntensityGroup = 5634, kAutoIntensity = 5635, kUserIntensity = 5636;
constexpr uint32_t kIntensityLabel = 5637, kUnitsLabel = 5638, kSkyBox = 5642, kSkyGroup = 5643;
constexpr uint32_t kSkyListLabel = 5644, kSkyValueLabel = 5649, kSkyRangeLabel = 5654;
// Indexed by month minus 1. The text ids are not consecutive (5408 is followed by 10440, 10445 by
// 5415), so a month's text must be looked up here and cannot be computed from the first id.
constexpr uint32_t kMonths[12] = {5408,  10440, 10441, 10442, 10443, 10444,
                                  10445, 5415,  5416,  5417,  5418,  5419};
constexpr uint32_t kPresets[12] = {5615,  5616,  5617,  5618,  5619,  10446,
                                   10447, 10448, 10449, 10450, 10451, 10452};
// Runs parallel to kPresets: position 3 is the text 5618 and 2800 K. Position 0 is the entry
// without a temperature of its own; its 0 would fail the 150 to 20000 check, and the event handler
// never stores it.
constexpr int32_t kPresetKelvin[12] = {0, 1700, 1850, 2800, 3350, 3400, 4100, 5000, 5500, 6420, 6500, 9300};
// Order matters: position 0 is the computed colour, 1 the chosen colour, 2 the temperature.
// Initialise and the selection event both rely on it.
constexpr uint32_t kColourModes[3] = {10453, 10454, 10455};
// Position plus 5 is the value kept in intensityUnits, so 0, 1 and 2 stand for 5, 6 and 7.
constexpr uint32_t kUnits[3] = {5639, 5640, 5641};
// The status line's faults.
constexpr uint32_t kBadNumber = 10456, kBadPlace = 10457, kBadZone = 10458, kBadDate = 10459;
constexpr uint32_t kBadEndDate = 10460, kBadTemperature = 10461, kBadIntensity = 10462, kBadSky = 10463;

// One row per sky parameter. The pointer to member lets a single edit and a single slider serve
// four different fields.
struct SkyParameter {
    uint32_t skyListText;
    double SunLightFields::*field;
    // Upper end of the slider, whose lower end is 0 for all four rows. CheckValues keeps its own
    // limits, so a change here has to be made there as well.
    double maximum;
    const char* suffix;
    // The texts of the scale labels 168, 169 and 170.
    uint32_t skyScaleLow;
    uint32_t skyScaleMid;
    uint32_t skyScaleHigh;
};
// The row order is the order of the sky list, and skyParameter_ is an index into this table. A new
// row also needs the bound in ShowSkyParameter raised.
const SkyParameter kSky[4] = {
    {5645, &SunLightFields::cloudiness, 0.999, " [0 - 0.999]", 5650, 5651, 5652},
    {5646, &SunLightFields::pressure, 2500, " [0 - 2500]", 5655, 5656, 5657},
    {5647, &SunLightFields::alpha, 2, " [0 - 2]", 5658, 5659, 5660},
    {5648, &SunLightFields::aod, 1, " [0 - 1]", 5661, 5662, 5663},
};

// The edits of one date and time set, in field order.
struct DateIds {
    // The month is a drop-down and now is a push button; the other five are edits, which is why
    // loops over the edits leave those two out.
    int32_t year, month, day, hour, minute, second, now;
};
constexpr DateIds kStartIds{SUNLIGHT_YEAR,   SUNLIGHT_MONTH,  SUNLIGHT_DAY, SUNLIGHT_HOUR,
                            SUNLIGHT_MINUTE, SUNLIGHT_SECOND, SUNLIGHT_NOW};
constexpr DateIds kEndIds{SUNLIGHT_END_YEAR,   SUNLIGHT_END_MONTH,  SUNLIGHT_END_DAY, SUNLIGHT_END_HOUR,
                          SUNLIGHT_END_MINUTE, SUNLIGHT_END_SECOND, SUNLIGHT_END_NOW};

std::string Text(uint32_t id) {
    return IString_Text(id);
}

// Joins a date and time with a zone, which SunDateTime does not hold: the dialog has one zone for
// both the start and the end.
SunTimeDate MomentOf(const SunDateTime& d, int32_t zone) {
    return SunTimeDate{d.year, d.month, d.day, d.hour, d.minute, d.second, zone};
}

int16_t I16(int v) {
    return static_cast<int16_t>(v);
}

}  // namespace

// Position 3 gives 2800. Anything outside the table, such as -1 or 12, gives 5800.
int32_t sunlight_PresetTemperature(int32_t position) {
    if (position >= 0 && position < 12)
        return kPresetKelvin[position];
    return 5800;
}

// Only creates and places the controls. Their values come later, in Initialise, because the caller
// fills the fields between construction and DoModal.
kelSunLightSettingsDlgC::kelSunLightSettingsDlgC(int32_t helpValue, uint32_t flags, bool timeLineVariant)
    : kelDialog(kDialogId, Text(kTitle).c_str(),
                timeLineVariant ? kelRect(0, 0, 444, 914) : kelRect(0, 0, 439, 714), flags, helpValue,
                "SunLightSet"),
      timeLineVariant_(timeLineVariant) {
    const auto add = [this](kelControl* c) { AddControl(c); };
    // The layout is in pixels: in dialog units the dialog would be taller than
    // most screens.
    const auto rect = [](int l, int t, int r, int b) { return kelRect(I16(l), I16(t), I16(r), I16(b)); };
    // The text sits 2 pixels below the row's top and is 17 high, which centres it on the 21-pixel
    // edit of the same row.
    const auto label = [&](int32_t id, uint32_t text, int l, int t, int r) {
        add(new kelTextControl(this, id, kRightAligned, Text(text).c_str(), rect(l, t + 2, r, t + 19)));
    };
    const auto edit = [&](int32_t id, int l, int t, int r) {
        add(new kelEditControl(this, id, 0, "", rect(l, t, r, t + 21)));
    };
    // Location.
    add(new kelGroupControl(this, 101, 0, Text(kLocationGroup).c_str(), rect(4, 4, 340, 150)));
    label(102, kCityLabel, 8, 18, 130);
    add(new kelDropDownControl(this, SUNLIGHT_CITY, 0, rect(134, 18, 240, 200)));
    add(new kelPushBtnControl(this, SUNLIGHT_ADD_CITY, 0, Text(kAddCity).c_str(), rect(244, 18, 290, 39)));
    add(new kelPushBtnControl(this, SUNLIGHT_DELETE_CITY, 0, Text(kDeleteCity).c_str(),
                              rect(292, 18, 336, 39)));
    label(104, kPlaceLabel, 8, 44, 130);
    edit(SUNLIGHT_LATITUDE, 134, 44, 226);
    add(new kelTextControl(this, 106, 0x2, "/", rect(228, 48, 238, 61)));
    edit(SUNLIGHT_LONGITUDE, 240, 44, 332);
    label(128, kZoneLabel, 8, 70, 130);
    edit(SUNLIGHT_TIMEZONE, 134, 70, 190);
    add(new kelCheckBtnControl(this, SUNLIGHT_COMPASS, 0, Text(kCompass).c_str(), rect(12, 98, 200, 114)));
    add(new kelPushBtnControl(this, SUNLIGHT_ORIENTATION, 0, "Orientation", rect(210, 96, 336, 117)));
    add(new kelCheckBtnControl(this, SUNLIGHT_SCENE_LIGHTS, 0, Text(kSceneLights).c_str(),
                               rect(12, 124, 336, 140)));
    // Date and time, and in the time-line variant the end.
    add(new kelGroupControl(this, 113, 0, Text(timeLineVariant ? kDateGroupTimeLine : kDateGroup).c_str(),
                            rect(4, 154, 436, timeLineVariant ? 460 : 290)));
    // Builds one set of day and time rows. The groups and labels take firstId plus 0, 1, 3, 5, 7,
    // 8, 10 and 12; the entry controls take their ids from the DateIds. For the end set that gives
    // 133 to 145, inside the range 132 to 147 that is switched as a whole with the time-line box.
    const auto dateSet = [&](const DateIds& ids, int32_t firstId, int top) {
        add(new kelGroupControl(this, firstId, 0, Text(kDayGroup).c_str(), rect(8, top, 432, top + 44)));
        label(firstId + 1, kYearLabel, 12, top + 16, 50);
        edit(ids.year, 54, top + 16, 110);
        label(firstId + 3, kMonthLabel, 114, top + 16, 170);
        add(new kelDropDownControl(this, ids.month, 0, rect(174, top + 16, 290, top + 200)));
        label(firstId + 5, kDayLabel, 294, top + 16, 340);
        edit(ids.day, 344, top + 16, 400);
        // The time group starts 50 below the day group, leaving 6 pixels after its height of 44.
        // With top at 168 it covers 218 to 262, just above the time-line box at 270.
        const int t2 = top + 50;
        add(new kelGroupControl(this, firstId + 7, 0, Text(kTimeGroup).c_str(), rect(8, t2, 432, t2 + 44)));
        label(firstId + 8, kHourLabel, 12, t2 + 16, 50);
        edit(ids.hour, 54, t2 + 16, 100);
        label(firstId + 10, kMinuteLabel, 104, t2 + 16, 160);
        edit(ids.minute, 164, t2 + 16, 210);
        label(firstId + 12, kSecondLabel, 214, t2 + 16, 270);
        edit(ids.second, 274, t2 + 16, 320);
        add(new kelPushBtnControl(this, ids.now, 0, Text(kNow).c_str(), rect(330, t2 + 16, 428, t2 + 37)));
    };
    dateSet(kStartIds, 114, 168);
    if (timeLineVariant) {
        add(new kelCheckBtnControl(this, SUNLIGHT_TIME_LINE, 0, Text(kTimeLine).c_str(),
                                   rect(12, 270, 300, 286)));
        add(new kelGroupControl(this, 132, 0, Text(kEndGroup).c_str(), rect(8, 290, 432, 456)));
        dateSet(kEndIds, 133, 306);
    }
    // All below the dates is placed relative to this, 10 pixels under the date group's end at 290
    // or 460. In the plain dialog the intensity group then starts at 456, the sky box at 556, and
    // the last group ends at 706, within the height of 714.
    const int low = timeLineVariant ? 470 : 300;
    // Colour.
    add(new kelGroupControl(this, 148, 0, Text(kColourGroup).c_str(), rect(4, low, 436, low + 150)));
    // The colour's name or its three components ("255,253,250") in full.
    add(new kelDropDownControl(this, SUNLIGHT_COLOUR_MODE, 0, rect(12, low + 16, 234, low + 100)));
    // The "123" is only a placeholder; RefreshColour replaces it during Initialise.
    add(new kelTextControl(this, SUNLIGHT_COLOUR_NAME, 0, "123", rect(238, low + 20, 314, low + 37)));
    add(new kelPushBtnControl(this, SUNLIGHT_CHOOSE_COLOUR, 0, Text(kChoose).c_str(),
                              rect(318, low + 16, 380, low + 37)));
    // No control stands here. PaintSwatch draws into this rectangle and RefreshColour invalidates
    // it, so it must stay clear of the neighbouring controls.
    swatch_ = rect(386, low + 16, 430, low + 37);
    add(new kelGroupControl(this, 171, 0, Text(kTemperatureGroup).c_str(),
                            rect(8, low + 44, 432, low + 146)));
    label(172, kPresetLabel, 12, low + 60, 100);
    add(new kelDropDownControl(this, SUNLIGHT_PRESET, 0, rect(104, low + 60, 300, low + 200)));
    add(new kelSliderControl(this, SUNLIGHT_TEMPERATURE_SLIDER, 0, rect(12, low + 88, 360, low + 108)));
    add(new kelTextControl(this, SUNLIGHT_TEMPERATURE_TEXT, 0, "", rect(366, low + 92, 428, low + 105)));
    // The colour-temperature strip under the slider.
    add(new kelBitmapControl(this, rect(12, low + 112, 360, low + 127), kTemperatureStrip));
    // Intensity.
    const int mid = low + 156;
    // The computed choice has a row of its own, its text at full width; the
    // typed value and its units follow the typed choice.
    add(new kelGroupControl(this, 154, 0, Text(kIntensityGroup).c_str(), rect(4, mid, 436, mid + 94)));
    add(new kelRadioBtnControl(this, SUNLIGHT_AUTO_INTENSITY, KEL_OBJ_TABSTOP | KEL_OBJ_GROUP,
                               Text(kAutoIntensity).c_str(), rect(12, mid + 16, 430, mid + 32)));
    add(new kelRadioBtnControl(this, SUNLIGHT_USER_INTENSITY, 0, Text(kUserIntensity).c_str(),
                               rect(12, mid + 40, 200, mid + 56)));
    label(157, kIntensityLabel, 204, mid + 38, 270);
    edit(SUNLIGHT_INTENSITY, 274, mid + 38, 340);
    // Created without the label helper, because that hands back no pointer and EnableUserIntensity
    // needs one.
    unitsLabel_ = new kelTextControl(this, 157, kRightAligned, Text(kUnitsLabel).c_str(),
                                     rect(204, mid + 68, 270, mid + 81));
    add(unitsLabel_);
    add(new kelDropDownControl(this, SUNLIGHT_UNITS, 0, rect(274, mid + 64, 432, mid + 144)));
    // Sky.
    const int sky = mid + 100;
    add(new kelCheckBtnControl(this, SUNLIGHT_SKY, 0, Text(kSkyBox).c_str(), rect(12, sky, 300, sky + 16)));
    skyGroup_ = new kelGroupControl(this, 154, 0, Text(kSkyGroup).c_str(), rect(4, sky + 20, 436, sky + 150));
    add(skyGroup_);
    label(163, kSkyListLabel, 8, sky + 34, 100);
    // The list is wide enough for its longest parameter's name.
    add(new kelListControl(this, SUNLIGHT_SKY_LIST, 0, rect(104, sky + 34, 290, sky + 100), 0));
    add(new kelTextControl(this, SUNLIGHT_SKY_LABEL, 0, Text(kSkyValueLabel).c_str(),
                           rect(296, sky + 38, 430, sky + 51)));
    edit(SUNLIGHT_SKY_VALUE, 296, sky + 56, 370);
    add(new kelSliderControl(this, SUNLIGHT_SKY_SLIDER, 0, rect(104, sky + 104, 430, sky + 124)));
    // These three texts are those of the first sky parameter; ShowSkyParameter replaces them
    // whenever another one is selected.
    add(new kelTextControl(this, 168, 0, Text(5650).c_str(), rect(104, sky + 128, 200, sky + 141)));
    add(new kelTextControl(this, 169, 0x2, Text(5651).c_str(), rect(220, sky + 128, 320, sky + 141)));
    add(new kelTextControl(this, 170, kRightAligned, Text(5652).c_str(),
                           rect(330, sky + 128, 430, sky + 141)));
    // OK, Cancel and the status line.
    add(new kelPushBtnControl(this, KEL_ID_OK, 1, Text(kOk).c_str(), rect(350, 10, 436, 33)));
    add(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, Text(kCancel).c_str(), rect(350, 40, 436, 63)));
    add(new kelTextControl(this, SUNLIGHT_STATUS, 0, "", rect(344, 70, 436, 150)));
    // Pairs with SavePosition in the destructor.
    LoadPosition(DLG_PLACE_ON_FRAME);
}

kelSunLightSettingsDlgC::~kelSunLightSettingsDlgC() {
    SavePosition();
}

// Shows a value without letting the edit's change event read it back into the fields. showing_
// covers an event raised during the set call; the text remembered by Shown covers one that arrives
// afterwards.
void kelSunLightSettingsDlgC::ShowDouble(int32_t id, double value) {
    showing_ = true;
    SetItemDouble(id, value, 0, 16);
    showing_ = false;
    Shown(id);
}

// Guards the edit the same way as ShowDouble.
void kelSunLightSettingsDlgC::ShowLong(int32_t id, int32_t value) {
    showing_ = true;
    SetItemLong(id, value);
    showing_ = false;
    Shown(id);
}

// Reads the text back from the control instead of formatting the value again, so that it equals
// what the change event will find. The event handler uses the same buffer size, so a cut would
// fall at the same place in both. A value shown by the dialog is a number, hence the id also
// leaves unreadable_.
void kelSunLightSettingsDlgC::Shown(int32_t id) {
    std::vector<char> text(256, '\0');
    GetItemText(id, text.data(), static_cast<int16_t>(text.size()));
    shown_[id] = text.data();
    unreadable_.erase(id);
}

void kelSunLightSettingsDlgC::Enable(std::initializer_list<int32_t> ids, bool on) {
    for (int32_t id : ids)
        EnableItem(id, on);
}

// The two labels 157 and the two groups 154 share their ids: the second of
// each is reached by its pointer.
void kelSunLightSettingsDlgC::EnableUserIntensity() {
    // The typed value and its units are open only while the intensity is not computed. Their
    // fields keep their contents when disabled, and CheckValues goes on judging the intensity.
    const bool on = !fields.autoIntensity;
    Enable({157, SUNLIGHT_INTENSITY, SUNLIGHT_UNITS}, on);
    if (unitsLabel_)
        unitsLabel_->Enable(on ? 1 : 0);
}

// Follows fields.sky, so set that first. Switching the sky off leaves the four parameter values as
// they are.
void kelSunLightSettingsDlgC::EnableSky() {
    Enable(
        {163, SUNLIGHT_SKY_LIST, SUNLIGHT_SKY_LABEL, SUNLIGHT_SKY_VALUE, SUNLIGHT_SKY_SLIDER, 168, 169, 170},
        fields.sky);
    if (skyGroup_)
        skyGroup_->Enable(fields.sky ? 1 : 0);
}

// Copies one moment from the fields to its controls and never the other way round, so the fields
// must be set before the call.
void kelSunLightSettingsDlgC::ShowDateTime(bool end) {
    const DateIds& ids = end ? kEndIds : kStartIds;
    const SunDateTime& d = end ? fields.end : fields.start;
    ShowLong(ids.year, d.year);
    // The month is a list, so it is set by position: month 3 is position 2. The clamp only gives
    // the list a valid position for a month outside 1 to 12; the field itself keeps its value.
    if (auto* month = dynamic_cast<kelDropDownControl*>(FindControl(ids.month)))
        month->SetCurSel(std::clamp(d.month, 1, 12) - 1);
    ShowLong(ids.day, d.day);
    ShowLong(ids.hour, d.hour);
    ShowLong(ids.minute, d.minute);
    ShowLong(ids.second, d.second);
    for (int32_t id : {ids.year, ids.day, ids.hour, ids.minute, ids.second})
        unreadable_.erase(id);
}

// Takes the zone along with the date and time. Since the dialog has only one zone, setting either
// moment replaces it for both, also when it came from a selected city. The colour is left to the
// caller.
void kelSunLightSettingsDlgC::SetToNow(bool end) {
    const SunTimeDate now = sun_Now();
    SunDateTime& d = end ? fields.end : fields.start;
    d = SunDateTime{now.year, now.month, now.day, now.hour, now.minute, now.second};
    fields.timeZone = now.zone;
    ShowDateTime(end);
    ShowLong(SUNLIGHT_TIMEZONE, fields.timeZone);
    unreadable_.erase(SUNLIGHT_TIMEZONE);
}

// Puts "Custom" at position 0 and the stored cities after it, so the city at index n of
// suncity_List is at position n + 1, and fields.city holds that position. Emptying the list drops
// the selection, which each caller sets again afterwards.
void kelSunLightSettingsDlgC::FillCityList() {
    auto* list = dynamic_cast<kelDropDownControl*>(FindControl(SUNLIGHT_CITY));
    if (!list)
        return;
    list->ResetContent();
    list->AddString(kCustom);
    for (const std::string& name : suncity_List())
        list->AddString(name.c_str());
}

// Goes by fields.city, not by the list's own selection, so the field and the list must be in step.
// Gives "" for "Custom", for a position past the end and when the text cannot be had.
std::string kelSunLightSettingsDlgC::SelectedCity() {
    auto* list = dynamic_cast<kelDropDownControl*>(FindControl(SUNLIGHT_CITY));
    if (!list || fields.city <= 0 || fields.city >= list->GetCount())
        return "";
    std::vector<char> text(SUNCITY_NAME_MAX * 2 + 2, '\0');
    if (!list->GetItemText(fields.city, text.data(), static_cast<int16_t>(text.size())))
        return "";
    return text.data();
}

// Replaces place and zone, in fields and edits, by those stored under the name. When the name
// cannot be read nothing is touched, which lets Initialise fall back on the record's own place.
bool kelSunLightSettingsDlgC::ReadCity(const std::string& name) {
    SunCity city;
    if (!suncity_Read(name, &city))
        return false;
    fields.latitude = city.latitude;
    fields.longitude = city.longitude;
    fields.timeZone = city.timeZone;
    ShowDouble(SUNLIGHT_LATITUDE, fields.latitude);
    ShowDouble(SUNLIGHT_LONGITUDE, fields.longitude);
    ShowLong(SUNLIGHT_TIMEZONE, fields.timeZone);
    for (int32_t id : {SUNLIGHT_LATITUDE, SUNLIGHT_LONGITUDE, SUNLIGHT_TIMEZONE})
        unreadable_.erase(id);
    return true;
}

// Place and zone can be typed only under "Custom"; with a city selected they show that city's
// values. Reads fields.city, so it has to be called after each change of it.
void kelSunLightSettingsDlgC::EnableLocation() {
    Enable({104, SUNLIGHT_LATITUDE, 106, SUNLIGHT_LONGITUDE, 128, SUNLIGHT_TIMEZONE}, fields.city == 0);
}

// For a temperature that does not come from a preset: moves the preset list to position 0 and
// writes the number beside the slider, 4200 as "4200K". The slider itself is left to the caller.
void kelSunLightSettingsDlgC::ShowTemperature() {
    if (auto* preset = dynamic_cast<kelDropDownControl*>(FindControl(SUNLIGHT_PRESET)))
        preset->SetCurSel(0);
    char text[32];
    std::snprintf(text, sizeof text, "%iK", static_cast<int>(fields.temperature));
    SetItemText(SUNLIGHT_TEMPERATURE_TEXT, text);
}

// Depends on latitude, longitude, zone and start only. ReadEdit returns true for just these edits,
// and a new input here must be added there too, or the colour shown would lag behind.
Color8 kelSunLightSettingsDlgC::ComputeSunColour() const {
    return sunlight_Colour(fields.latitude, fields.longitude, MomentOf(fields.start, fields.timeZone));
}

// Call this after any change to the place, the zone, the start or the colour mode. It updates the
// colour, its text and the swatch together.
void kelSunLightSettingsDlgC::RefreshColour() {
    const Color8 computed = ComputeSunColour();
    if (fields.autoColour)
        SetColour(computed);
    char name[COLORTABLE_NAME_SIZE] = "";
    // With a colour table its name for the colour is shown; without one, the three components, as
    // in "255,253,250".
    if (gColorTable)
        gColorTable->GetName(fields.colour, name, sizeof name, 0);
    else
        std::snprintf(name, sizeof name, "%d,%d,%d", fields.colour.red, fields.colour.green,
                      fields.colour.blue);
    SetItemText(SUNLIGHT_COLOUR_NAME, name);
    // Only the swatch's rectangle is marked for repainting, and without erasing, as PaintSwatch
    // covers it completely. In temperature mode PaintSwatch draws nothing, so a change of mode
    // needs the erasing repaint of the whole window that the event handler asks for.
    const RECT r{swatch_.left, swatch_.top, swatch_.right, swatch_.bottom};
    InvalidateRect(GetHwnd(), &r, false);
}

// Takes the negated flag. With true, byColour decides between the chooser with the colour's text
// and the temperature controls; with false both are off, whatever byColour holds. The two texts
// are hidden, not greyed.
void kelSunLightSettingsDlgC::EnableColourControls(bool autoColourOff) {
    const bool chosen = autoColourOff && fields.byColour;
    const bool temperature = autoColourOff && !fields.byColour;
    Enable({171, 172, SUNLIGHT_PRESET, SUNLIGHT_TEMPERATURE_SLIDER}, temperature);
    EnableItem(SUNLIGHT_CHOOSE_COLOUR, chosen);
    ShowItem(SUNLIGHT_COLOUR_NAME, chosen);
    ShowItem(SUNLIGHT_TEMPERATURE_TEXT, temperature);
}

void kelSunLightSettingsDlgC::SetUnreadable(int32_t controlId, bool unreadable) {
    if (unreadable)
        unreadable_.insert(controlId);
    else
        unreadable_.erase(controlId);
}

// Decides whether OK is available, and shows the first fault found in the status line. It looks at
// every field, also those whose controls are disabled at the moment, with the end date left out in
// the plain variant.
bool kelSunLightSettingsDlgC::CheckValues() {
    uint32_t fault = 0;
    // Both comparisons are false for NaN, so a NaN counts as outside. The tests on intensity and
    // cloudiness are written as a negated "in range" for the same effect.
    const auto within = [](double v, double lo, double hi) { return v >= lo && v <= hi; };
    // The zone is checked on its own before the dates, so a neutral 0 is enough here.
    const SunTimeDate start = MomentOf(fields.start, 0);
    const SunTimeDate end = MomentOf(fields.end, 0);
    // Has to come first: an edit that holds no number leaves a fallback or the previous value in
    // its field, and that could well pass all the later tests.
    if (!unreadable_.empty())
        fault = kBadNumber;
    else if (!within(fields.latitude, -90, 90) || !within(fields.longitude, -180, 180))
        fault = kBadPlace;
    else if (fields.timeZone < SUN_ZONE_MIN || fields.timeZone > SUN_ZONE_MAX)
        fault = kBadZone;
    else if (!sun_ValidTimeDate(start))
        fault = kBadDate;
    else if (timeLineVariant_ && !sun_ValidTimeDate(end))
        fault = kBadEndDate;
    else if (fields.temperature < 150 || fields.temperature > 20000)
        fault = kBadTemperature;
    else if (!(fields.intensity >= 0))
        fault = kBadIntensity;
    else if (!(fields.cloudiness >= 0 && fields.cloudiness < 1) || !within(fields.pressure, 0, 2500) ||
             !within(fields.alpha, 0, 2) || !within(fields.aod, 0, 1))
        fault = kBadSky;
    fault_ = fault;
    EnableItem(KEL_ID_OK, fault == 0);
    // The status is also cleared once the last fault is gone.
    SetItemText(SUNLIGHT_STATUS, fault == 0 ? "" : Text(fault).c_str());
    return fault == 0;
}

// Turns the shared label, scale, slider and edit over to one parameter. A position outside 0 to 3,
// such as the -1 of a list without selection, leaves the current one in place.
void kelSunLightSettingsDlgC::ShowSkyParameter(int32_t p) {
    if (p < 0 || p > 3)
        return;
    // Set before the controls change, because slider and edit events write to the field of this
    // index.
    skyParameter_ = p;
    const SkyParameter& s = kSky[p];
    SetItemText(SUNLIGHT_SKY_LABEL, (Text(kSkyRangeLabel) + s.suffix).c_str());
    SetItemText(168, Text(s.skyScaleLow).c_str());
    SetItemText(169, Text(s.skyScaleMid).c_str());
    SetItemText(170, Text(s.skyScaleHigh).c_str());
    // Reads the field that the table row points to, for instance fields.pressure for row 1.
    const double value = fields.*s.field;
    if (auto* slider = dynamic_cast<kelSliderControl*>(FindControl(SUNLIGHT_SKY_SLIDER))) {
        // The range goes first so that the value is placed on the new scale. With 100 steps, one
        // step of the pressure slider is 25 and one of the alpha slider 0.02.
        slider->SetValueRange(0.0, s.maximum, 100);
        slider->SetValue(value);
    }
    ShowDouble(SUNLIGHT_SKY_VALUE, value);
    unreadable_.erase(SUNLIGHT_SKY_VALUE);
}

// Runs once the window exists and the caller has filled the fields. Each list gets its entries
// before its selection, and the colour comes last because the city and the dates it depends on may
// still change on the way.
void kelSunLightSettingsDlgC::Initialise() {
    // Location.
    FillCityList();
    auto* cities = dynamic_cast<kelDropDownControl*>(FindControl(SUNLIGHT_CITY));
    // A stored index past the list (cities deleted since) is "Custom" with the
    // record's own place.
    if (cities && (fields.city < 0 || fields.city >= cities->GetCount()))
        fields.city = 0;
    // Here fields.city is known to be a position in the list, which both SetCurSel and
    // SelectedCity rely on.
    if (cities)
        cities->SetCurSel(fields.city);
    EnableLocation();
    // A city the file no longer holds leaves the record's own place shown.
    if (fields.city == 0 || !ReadCity(SelectedCity())) {
        // Shows the fields as they came from the record; ReadCity has changed none of them if it
        // failed.
        ShowDouble(SUNLIGHT_LATITUDE, fields.latitude);
        ShowDouble(SUNLIGHT_LONGITUDE, fields.longitude);
        ShowLong(SUNLIGHT_TIMEZONE, fields.timeZone);
    }
    if (auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(SUNLIGHT_COMPASS)))
        box->SetCheck(fields.compass ? 1 : 0);
    if (auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(SUNLIGHT_SCENE_LIGHTS)))
        box->SetCheck(fields.sceneLights ? 1 : 0);
    // Dates.
    for (int32_t id : {SUNLIGHT_MONTH, SUNLIGHT_END_MONTH})
        if (auto* months = dynamic_cast<kelDropDownControl*>(FindControl(id))) {
            months->ResetContent();
            for (uint32_t text : kMonths)
                months->AddString(Text(text).c_str());
        }
    // A year of 0 is taken as a start that was never set and becomes the present moment, zone
    // included.
    if (fields.start.year == 0)
        SetToNow(false);
    ShowDateTime(false);
    // In the plain variant the end controls do not exist, and fields.end is neither set nor
    // checked.
    if (timeLineVariant_) {
        if (auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(SUNLIGHT_TIME_LINE)))
            box->SetCheck(fields.timeLine ? 1 : 0);
        if (fields.end.year == 0)
            SetToNow(true);
        ShowDateTime(true);
        // Covers the end group, its labels and its inputs as one run of ids, so any control added
        // to the end set needs an id within it.
        for (int32_t id = 132; id <= 147; ++id)
            EnableItem(id, fields.timeLine);
    }
    // Colour.
    if (auto* modes = dynamic_cast<kelDropDownControl*>(FindControl(SUNLIGHT_COLOUR_MODE))) {
        modes->ResetContent();
        for (uint32_t text : kColourModes)
            modes->AddString(Text(text).c_str());
        // autoColour is asked first because it outranks byColour, which keeps its value while the
        // computed colour is on.
        modes->SetCurSel(fields.autoColour ? 0 : fields.byColour ? 1 : 2);
    }
    if (auto* slider = dynamic_cast<kelSliderControl*>(FindControl(SUNLIGHT_TEMPERATURE_SLIDER))) {
        // The range is set before the position. These limits are the ones CheckValues applies to
        // the temperature.
        slider->SetRange(150, 20000);
        slider->SetLineSize(10);
        slider->SetPageSize(100);
        // The clamp serves the slider alone: a stored 100 puts it at 150 while the field stays 100
        // and is refused by CheckValues.
        slider->SetPos(static_cast<uint16_t>(std::clamp(fields.temperature, 150, 20000)));
    }
    if (auto* presets = dynamic_cast<kelDropDownControl*>(FindControl(SUNLIGHT_PRESET))) {
        presets->ResetContent();
        for (uint32_t text : kPresets)
            presets->AddString(Text(text).c_str());
        // The preset is kept by its text, not its position. An empty name, or one the list does
        // not hold, leaves position 0 with the temperature as a number.
        if (fields.presetName.empty() || !presets->SelectString(fields.presetName.c_str()))
            ShowTemperature();
    }
    // Passes the negation because the parameter means "computed colour off".
    EnableColourControls(!fields.autoColour);
    // Intensity.
    ShowDouble(SUNLIGHT_INTENSITY, fields.intensity);
    if (auto* units = dynamic_cast<kelDropDownControl*>(FindControl(SUNLIGHT_UNITS))) {
        units->ResetContent();
        for (uint32_t text : kUnits)
            units->AddString(Text(text).c_str());
        // Units 5 to 7 become positions 0 to 2. Others go to the nearest end, so 0 shows as the
        // first and 9 as the last entry, while the field keeps its value until a selection is
        // made.
        units->SetCurSel(std::clamp<int32_t>(fields.intensityUnits - 5, 0, 2));
    }
    if (auto* radio = dynamic_cast<kelRadioBtnControl*>(
            FindControl(fields.autoIntensity ? SUNLIGHT_AUTO_INTENSITY : SUNLIGHT_USER_INTENSITY)))
        radio->SetCheck(true);
    EnableUserIntensity();
    // Sky.
    if (auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(SUNLIGHT_SKY)))
        box->SetCheck(fields.sky ? 1 : 0);
    if (auto* list = dynamic_cast<kelListControl*>(FindControl(SUNLIGHT_SKY_LIST))) {
        list->ResetContent();
        for (const SkyParameter& s : kSky)
            list->AddString(Text(s.skyListText).c_str());
        // Position 0 must match the ShowSkyParameter(0) that follows, or the list would name one
        // parameter and the edit change another.
        list->SetCurSel(0);
    }
    ShowSkyParameter(0);
    EnableSky();
    RefreshColour();
}

// Moves the text of one edit into its field. The result says whether the sun's colour depends on
// that field, so that the caller refreshes it: true for place, zone and start, false for the rest.
bool kelSunLightSettingsDlgC::ReadEdit(int32_t id) {
    double value = 0.0;
    // Infinity and NaN are treated like text that is no number.
    const bool number = GetItemDouble(id, &value) == 1 && std::isfinite(value);
    // Drops the fraction towards zero, so 5.9 becomes 5 and -5.9 becomes -5. The bound of 1e9
    // keeps the conversion within int32_t, beyond which the cast would be undefined.
    const auto whole = [&](int32_t fallback) {
        return number && std::fabs(value) < 1e9 ? static_cast<int32_t>(std::trunc(value)) : fallback;
    };
    // Marked before the field is set, so that the fallbacks below cannot reach the record: while
    // any id is marked, CheckValues keeps OK disabled.
    SetUnreadable(id, !number);
    switch (id) {
        case SUNLIGHT_LATITUDE:
            fields.latitude = number ? value : 0.0;
            return true;
        case SUNLIGHT_LONGITUDE:
            fields.longitude = number ? value : 0.0;
            return true;
        case SUNLIGHT_TIMEZONE:
            fields.timeZone = whole(0);
            return true;
        case SUNLIGHT_YEAR:
            // An emptied year edit puts 1984 in the field for the time being, and the edit itself
            // is not rewritten. The other date parts work alike, with 1 for the day and 0 for the
            // time.
            fields.start.year = whole(1984);
            return true;
        case SUNLIGHT_DAY:
            fields.start.day = whole(1);
            return true;
        case SUNLIGHT_HOUR:
            fields.start.hour = whole(0);
            return true;
        case SUNLIGHT_MINUTE:
            fields.start.minute = whole(0);
            return true;
        case SUNLIGHT_SECOND:
            fields.start.second = whole(0);
            return true;
        case SUNLIGHT_END_YEAR:
            fields.end.year = whole(1984);
            // The end takes no part in the sun's colour, so no refresh is asked for.
            return false;
        case SUNLIGHT_END_DAY:
            fields.end.day = whole(1);
            return false;
        case SUNLIGHT_END_HOUR:
            fields.end.hour = whole(0);
            return false;
        case SUNLIGHT_END_MINUTE:
            fields.end.minute = whole(0);
            return false;
        case SUNLIGHT_END_SECOND:
            fields.end.second = whole(0);
            return false;
        case SUNLIGHT_INTENSITY:
            // Unlike place and dates, an unreadable intensity has no fallback; the last good value
            // stays in the field.
            if (number)
                fields.intensity = value;
            return false;
        case SUNLIGHT_SKY_VALUE:
            // Without a selected parameter the text belongs to no field, so it is not held against
            // OK either.
            if (skyParameter_ < 0) {
                SetUnreadable(id, false);
                return false;
            }
            if (number) {
                // The typed value goes to the selected parameter and the slider follows it.
                // ShowSkyParameter is not used here, since it would rewrite the text under the
                // user's cursor.
                fields.*kSky[skyParameter_].field = value;
                if (auto* slider = dynamic_cast<kelSliderControl*>(FindControl(SUNLIGHT_SKY_SLIDER)))
                    slider->SetValue(value);
            }
            return false;
        default:
            // Takes back the mark made above, as an edit that feeds no field must not block OK.
            SetUnreadable(id, false);
            return false;
    }
}

// Changing to "Custom" keeps the place and zone of the city selected before, now open for editing,
// which gives the user a starting point.
void kelSunLightSettingsDlgC::SelectCity() {
    auto* list = dynamic_cast<kelDropDownControl*>(FindControl(SUNLIGHT_CITY));
    // A list that is missing or has no selection counts as "Custom".
    int32_t index = 0;
    if (!list || !list->GetCurSel(&index, nullptr, 0) || index < 0)
        index = 0;
    // Must precede the two calls below, which both work from fields.city.
    fields.city = index;
    EnableLocation();
    if (fields.city != 0)
        ReadCity(SelectedCity());
    RefreshColour();
}

// Runs the add dialog, stores the city and selects it here. A Cancel or a failed store leaves this
// dialog as it was.
void kelSunLightSettingsDlgC::AddCity() {
    kelAddCitySunLightSettingsDlgC add(0, DLG_MODAL);
    if (add.DoModal() == 0)
        return;
    const SunCity city{add.latitude, add.longitude, add.timeZone};
    if (!suncity_AddOrUpdate(add.name, city))
        return;
    FillCityList();
    auto* list = dynamic_cast<kelDropDownControl*>(FindControl(SUNLIGHT_CITY));
    if (!list)
        return;
    // The names are read again because the new city's place in the list is not known beforehand.
    // Index 0 becomes position 1, as "Custom" comes first; a name that is not found selects
    // "Custom".
    const std::vector<std::string> names = suncity_List();
    const auto at = std::find(names.begin(), names.end(), add.name);
    fields.city = at == names.end() ? 0 : static_cast<int32_t>(at - names.begin()) + 1;
    list->SetCurSel(fields.city);
    ReadCity(add.name);
    EnableLocation();
    RefreshColour();
}

// "Custom" is no stored city and cannot be deleted.
void kelSunLightSettingsDlgC::DeleteCity() {
    if (fields.city == 0)
        return;
    // The exact text of the selected entry, whole, so that no other city goes.
    const std::string name = SelectedCity();
    if (name.empty() || !suncity_Delete(name))
        return;
    FillCityList();
    // Selects the entry before the deleted one: position 3 gives 2. Deleting position 1 ends at
    // "Custom", and the place and zone of the deleted city stay in the edits, which are then open.
    fields.city -= 1;
    if (auto* list = dynamic_cast<kelDropDownControl*>(FindControl(SUNLIGHT_CITY)))
        list->SetCurSel(fields.city);
    EnableLocation();
    if (fields.city != 0)
        ReadCity(SelectedCity());
    RefreshColour();
}

// In temperature mode there is no swatch, so the area keeps the erased background.
void kelSunLightSettingsDlgC::PaintSwatch() {
    if (!fields.autoColour && !fields.byColour)
        return;
    win2d_SetColor(fields.autoColour ? ComputeSunColour() : fields.colour);
    win2d_FillRect(2, swatch_.left, swatch_.top, swatch_.right, swatch_.bottom, 0);
    win2d_SetColor(Color8{0, 0, 0});
    win2d_FillRect(5, swatch_.left, swatch_.top, swatch_.right, swatch_.bottom, 0);
}

// Events go through in this order: the dialog's own, OK and Cancel, then those of the controls. A
// handled event gets the result 1 and a new check of all values; any other goes to the base class.
void kelSunLightSettingsDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG) {
        if (event->code == KEL_DLG_INIT) {
            Initialise();
            // Checked at once, so that a record with values out of range opens with OK disabled
            // and the reason shown.
            CheckValues();
            event->result = 1;
            return;
        }
        if (event->code == KEL_DLG_PAINT) {
            // The base class paints first, so the swatch ends up on top.
            kelDialog::HandleEvent(controlId, event);
            PaintSwatch();
            return;
        }
    }
    // CheckValues is passed along for the OK button, so accepting the dialog is tied to the same
    // test that enables the button.
    if (dlg_HandleOkCancel(*this, controlId, event, [this] { return CheckValues(); }))
        return;
    bool handled = true;
    const int16_t code = event->code;
    if (event->group == KEL_GROUP_EDIT && code == KEL_EDIT_TEXTCHANGE) {
        // The echo of a value the dialog showed itself changes nothing, so
        // that a value keeps the precision it had before it was shown.
        std::vector<char> text(256, '\0');
        GetItemText(controlId, text.data(), static_cast<int16_t>(text.size()));
        const auto shown = shown_.find(controlId);
        if (showing_ || (shown != shown_.end() && shown->second == text.data())) {
            event->result = 1;
            return;
        }
        // From now on the text is the user's. If 12 was shown and 13 is typed and then 12 again,
        // the second 12 has to be read; with the old text still remembered it would pass for an
        // echo and the field would stay at 13.
        shown_.erase(controlId);
        // The colour is refreshed before CheckValues runs at the end, so it may be computed from a
        // value that is about to be refused.
        if (ReadEdit(controlId))
            RefreshColour();
    } else if (code == KEL_LIST_SELCHANGE) {
        // Drop-downs and the sky list box share this branch, hence the common base type. index
        // stays -1 if the control gives no selection, and the cases below have to allow for that.
        auto* list = dynamic_cast<kelBaseListControl*>(FindControl(controlId));
        int32_t index = -1;
        if (list)
            list->GetCurSel(&index, nullptr, 0);
        switch (controlId) {
            case SUNLIGHT_CITY:
                SelectCity();
                break;
            case SUNLIGHT_MONTH:
            case SUNLIGHT_END_MONTH:
                // Positions count from 0 and months from 1, so 0 is stored as 1 and 11 as 12. Only
                // the start month changes the sun's colour.
                if (index >= 0 && index < 12) {
                    (controlId == SUNLIGHT_MONTH ? fields.start : fields.end).month = index + 1;
                    if (controlId == SUNLIGHT_MONTH)
                        RefreshColour();
                }
                break;
            case SUNLIGHT_COLOUR_MODE:
                if (index == 0) {
                    // byColour is left alone, since autoColour outranks it.
                    fields.autoColour = true;
                } else if (index == 1) {
                    fields.autoColour = false;
                    fields.byColour = true;
                } else if (index == 2) {
                    fields.autoColour = false;
                    fields.byColour = false;
                }
                RefreshColour();
                EnableColourControls(!fields.autoColour);
                // Erases the whole window's background, because the swatch must vanish when the
                // temperature mode is chosen.
                InvalidateRect(GetHwnd(), nullptr, true);
                break;
            case SUNLIGHT_PRESET:
                if (index == 0) {
                    // Position 0 has no temperature of its own, so the current one stays and is
                    // written out as a number.
                    ShowTemperature();
                } else {
                    fields.temperature = sunlight_PresetTemperature(index);
                    std::vector<char> text(64, '\0');
                    if (list)
                        list->GetSelText(text.data(), static_cast<int16_t>(text.size()));
                    // The text is kept because Initialise finds the preset again by its name.
                    fields.presetName = text.data();
                    if (auto* slider =
                            dynamic_cast<kelSliderControl*>(FindControl(SUNLIGHT_TEMPERATURE_SLIDER)))
                        slider->SetPos(static_cast<uint16_t>(fields.temperature));
                }
                break;
            case SUNLIGHT_UNITS:
                if (index >= 0 && index < 3)
                    fields.intensityUnits = static_cast<int16_t>(index + 5);
                break;
            case SUNLIGHT_SKY_LIST:
                ShowSkyParameter(index);
                break;
            default:
                handled = false;
        }
    } else if (event->group == KEL_GROUP_SLIDER && code >= KEL_SLIDER_VALCHANGE &&
               code <= KEL_SLIDER_VAL_MIN) {
        auto* slider = dynamic_cast<kelSliderControl*>(FindControl(controlId));
        if (slider && controlId == SUNLIGHT_TEMPERATURE_SLIDER) {
            uint16_t position = 0;
            slider->GetPos(&position);
            // The slider's range of 150 to 20000 makes this a valid temperature. Moving it also
            // takes the list off its preset, through ShowTemperature.
            fields.temperature = position;
            ShowTemperature();
        } else if (slider && controlId == SUNLIGHT_SKY_SLIDER && skyParameter_ >= 0) {
            double value = 0;
            slider->GetValue(&value);
            // The field takes the slider's value directly. ShowDouble then writes the edit without
            // its echo being read back, which could cost the value some digits.
            fields.*kSky[skyParameter_].field = value;
            ShowDouble(SUNLIGHT_SKY_VALUE, value);
            unreadable_.erase(SUNLIGHT_SKY_VALUE);
        } else {
            handled = false;
        }
    } else if (event->group == KEL_GROUP_CHECKBTN && code == KEL_CHECK_CLICKED) {
        auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(controlId));
        // A control that is not a check box counts as off, and its id then falls to the default
        // case.
        const bool on = box && box->IsChecked();
        switch (controlId) {
            case SUNLIGHT_COMPASS:
                fields.compass = on;
                break;
            case SUNLIGHT_SCENE_LIGHTS:
                fields.sceneLights = on;
                break;
            case SUNLIGHT_TIME_LINE:
                fields.timeLine = on;
                // The same run of ids as in Initialise; the two loops must be changed together.
                for (int32_t id = 132; id <= 147; ++id)
                    EnableItem(id, on);
                break;
            case SUNLIGHT_SKY:
                fields.sky = on;
                EnableSky();
                break;
            default:
                handled = false;
        }
    } else if (event->group == KEL_GROUP_RADIOBTN && code == KEL_RADIO_CLICKED &&
               (controlId == SUNLIGHT_AUTO_INTENSITY || controlId == SUNLIGHT_USER_INTENSITY)) {
        // One flag serves both radio buttons, so either click sets it outright.
        fields.autoIntensity = controlId == SUNLIGHT_AUTO_INTENSITY;
        EnableUserIntensity();
    } else if (event->group == KEL_GROUP_PUSHBTN && code == KEL_BTN_PRESSED) {
        switch (controlId) {
            case SUNLIGHT_ADD_CITY:
                AddCity();
                break;
            case SUNLIGHT_DELETE_CITY:
                DeleteCity();
                break;
            case SUNLIGHT_ORIENTATION:
                // Gets the model's record itself and not this dialog's fields, so values typed
                // here but not yet confirmed with OK are unknown to it.
                SunOrientation_Run(rend_GetModelSunSky(true));
                break;
            case SUNLIGHT_NOW:
                // SetToNow shows the new moment but does not touch the colour, hence the refresh
                // after it.
                SetToNow(false);
                RefreshColour();
                break;
            case SUNLIGHT_END_NOW:
                SetToNow(true);
                break;
            case SUNLIGHT_CHOOSE_COLOUR: {
                // Works on a copy, so a cancelled chooser leaves the field's colour alone.
                Color8 colour = fields.colour;
                if (win2d_ChooseColor(-1, &colour, reinterpret_cast<intptr_t>(GetHwnd())) == 1) {
                    fields.colour = colour;
                    RefreshColour();
                }
                break;
            }
            default:
                handled = false;
        }
    } else {
        handled = false;
    }
    if (handled) {
        // Every handled change ends here, which keeps the OK button and the status line in step
        // with the fields.
        event->result = 1;
        CheckValues();
    } else {
        kelDialog::HandleEvent(controlId, event);
    }
}
