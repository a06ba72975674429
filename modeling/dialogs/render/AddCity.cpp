// The "Add City" dialog (see AddCity.h).
#include "modeling/dialogs/render/AddCity.h"

#include <cmath>
#include <vector>

#include "modeling/base/istring.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/dialogs/render/sun_cities.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/ok_cancel.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Lets the user type a city and keeps the parsed values in the dialog's public members, where the
// caller can read them. Each text change updates one member through HandleEvent and then runs
// CheckValues, which sets the state of the OK button. A field that cannot be read stores a number
// just outside its valid range, so the range test alone decides validity and no separate flags are
// kept.
constexpr int32_t kDialogId = 100;
constexpr uint32_t kNameLabel = 5398;
constexpr uint32_t kPlaceLabel = 5401;
constexpr uint32_t kZoneLabel = 5402;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;
constexpr uint32_t kRightAligned = 0x4;

}  // namespace

// Labels take the odd ids 101 to 107, between the public ids of the edits they describe. The "/"
// label separates latitude from longitude, which share one row.
kelAddCitySunLightSettingsDlgC::kelAddCitySunLightSettingsDlgC(int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, "Add City", dlg_UnitBox(321, 140), flags, helpValue, "") {
    AddControl(new kelTextControl(this, 101, kRightAligned, IString_Text(kNameLabel).c_str(),
                                  dlg_UnitRect(4, 10, 110, 23)));
    AddControl(new kelEditControl(this, ADDCITY_NAME, 0, "", dlg_UnitRect(114, 6, 317, 27)));
    AddControl(new kelTextControl(this, 103, kRightAligned, IString_Text(kPlaceLabel).c_str(),
                                  dlg_UnitRect(4, 38, 110, 51)));
    AddControl(new kelEditControl(this, ADDCITY_LATITUDE, 0, "", dlg_UnitRect(114, 34, 208, 55)));
    AddControl(new kelTextControl(this, 105, 0x2, "/", dlg_UnitRect(210, 38, 220, 51)));
    AddControl(new kelEditControl(this, ADDCITY_LONGITUDE, 0, "", dlg_UnitRect(223, 34, 317, 55)));
    AddControl(new kelTextControl(this, 107, kRightAligned, IString_Text(kZoneLabel).c_str(),
                                  dlg_UnitRect(4, 66, 110, 79)));
    AddControl(new kelEditControl(this, ADDCITY_TIMEZONE, 0, "", dlg_UnitRect(114, 62, 208, 83)));
    AddControl(new kelPushBtnControl(this, KEL_ID_OK, 1, IString_Text(kOk).c_str(),
                                     dlg_UnitRect(70, 108, 150, 131)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, IString_Text(kCancel).c_str(),
                                     dlg_UnitRect(170, 108, 250, 131)));
    LoadPosition(DLG_PLACE_ON_FRAME);
    // The members start out invalid and no text change has happened yet to run CheckValues, so OK
    // must be switched off by hand.
    DisableItem(KEL_ID_OK);
}

kelAddCitySunLightSettingsDlgC::~kelAddCitySunLightSettingsDlgC() {
    SavePosition();
}

// Limits are inclusive: latitude 90 and zone 14 pass. Clearing the latitude edit stores -100,
// which fails the first range and disables OK again.
bool kelAddCitySunLightSettingsDlgC::CheckValues() {
    const bool ok = suncity_NameOk(name) && latitude >= -90 && latitude <= 90 && longitude >= -180 &&
                    longitude <= 180 && timeZone >= SUN_ZONE_MIN && timeZone <= SUN_ZONE_MAX;
    EnableItem(KEL_ID_OK, ok);
    return ok;
}

void kelAddCitySunLightSettingsDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    // Runs before the text handling and is given CheckValues, so the helper can test the members
    // when it deals with OK.
    if (dlg_HandleOkCancel(*this, controlId, event, [this] { return CheckValues(); }))
        return;
    if (event->group != KEL_GROUP_EDIT || event->code != KEL_EDIT_TEXTCHANGE) {
        kelDialog::HandleEvent(controlId, event);
        return;
    }
    double value = 0.0;
    // Infinity and NaN count as unreadable, so they end up as the field's out-of-range value.
    const bool number = GetItemDouble(controlId, &value) == 1 && std::isfinite(value);
    switch (controlId) {
        case ADDCITY_NAME: {
            // The buffer has room beyond SUNCITY_NAME_MAX, so an overlong name is not cut to the
            // limit here and CheckValues can judge what was typed.
            std::vector<char> text(SUNCITY_NAME_MAX * 2 + 2, '\0');
            GetItemText(controlId, text.data(), static_cast<int16_t>(text.size()));
            name = suncity_Trim(text.data());
            break;
        }
        case ADDCITY_LATITUDE:
            latitude = number ? value : ADDCITY_NO_LATITUDE;
            break;
        case ADDCITY_LONGITUDE:
            longitude = number ? value : ADDCITY_NO_LONGITUDE;
            break;
        case ADDCITY_TIMEZONE:
            // The size test comes before the cast because converting a double that does not fit an
            // int32_t is undefined. Truncation goes toward zero: 5.75 becomes 5, -3.5 becomes -3,
            // and 14.9 becomes 14 and is accepted. An entry of 5000 becomes -14 and is refused.
            timeZone = number && std::fabs(value) < 1000 ? static_cast<int32_t>(std::trunc(value))
                                                         : ADDCITY_NO_TIMEZONE;
            break;
        default:
            // Text changes of other controls store nothing, so they return before the validity
            // check.
            kelDialog::HandleEvent(controlId, event);
            return;
    }
    event->result = 1;
    CheckValues();
}
