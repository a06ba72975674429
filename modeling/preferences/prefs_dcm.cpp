// The constraint display preferences (see prefs_dcm.h).
#include "modeling/preferences/prefs_dcm.h"

#include <utility>

namespace {

// Keys by state, in the order of reading and writing: 2, 1, 3, 4.
struct StateKey {
    int state;
    const char* key;
};
// Load and Save both walk this table, so a state left out of it would be neither read, handed to
// the driver nor written.
constexpr StateKey kKeys[] = {
    {2, "UnderDefined"}, {1, "OverDefined"}, {3, "FullyDefined"}, {4, "FixedDefined"}};
constexpr const char* kShowLayer = "ShowConstrLayer";

// The values while no driver is installed.
struct OwnStore {
    // Slot 0 is filler that lets a state number index the array directly; the order must follow
    // the states 1..4, not that of kKeys.
    PrefsColor colours[5] = {{},
                             kelDCMPrefsGroup::kOverBuiltIn,
                             kelDCMPrefsGroup::kUnderBuiltIn,
                             kelDCMPrefsGroup::kFullBuiltIn,
                             kelDCMPrefsGroup::kFixedBuiltIn};
    int16_t show = 0;
};

OwnStore& Own() {
    static OwnStore store;
    return store;
}

DcmPrefsDriver& Driver() {
    // The local static is built on first use, so the driver can be installed or queried even while
    // other globals are still being initialised.
    static DcmPrefsDriver driver;
    return driver;
}

bool ValidState(int state) {
    return state >= 1 && state <= 4;
}

}  // namespace

void PREFS_SetDcmDriver(DcmPrefsDriver driver) {
    // Only the functions are replaced. No values are carried over, so a group that loaded earlier
    // must Load again to hand its colours to the new driver.
    Driver() = std::move(driver);
}

PrefsColor kelDCMPrefsGroup::BuiltInColour(int state) {
    switch (state) {
        case 1:
            return kOverBuiltIn;
        case 2:
            return kUnderBuiltIn;
        case 3:
            return kFullBuiltIn;
        case 4:
            return kFixedBuiltIn;
        default:
            return {};
    }
}

kelDCMPrefsGroup::kelDCMPrefsGroup() : kelPrefsGroup(1, PREFS_DCM_GROUP_ID, "DCM", PREFS_VENDOR) {
    savedShow_ = IsConstraintLayerShown();
    kelDCMPrefsGroup::Load();
}

PrefsColor kelDCMPrefsGroup::StateColour(int state) const {
    // With a driver the state number is passed on unchecked; the range test below guards only the
    // array of the group's own store.
    if (Driver().getColour)
        return Driver().getColour(state);
    return ValidState(state) ? Own().colours[state] : PrefsColor{};
}

PrefsColor kelDCMPrefsGroup::SetStateColour(int state, const PrefsColor& colour) {
    if (Driver().setColour)
        return Driver().setColour(state, colour);
    if (!ValidState(state))
        return {};
    // The exchange stores the new colour and returns the old one, matching what the driver's
    // setColour answers.
    return std::exchange(Own().colours[state], colour);
}

int16_t kelDCMPrefsGroup::IsConstraintLayerShown() const {
    // Each accessor tests just the function it needs, so getter and setter have to be installed as
    // a pair to reach the same value.
    return Driver().getShowLayer ? Driver().getShowLayer() : Own().show;
}

void kelDCMPrefsGroup::ShowConstraintLayer(int16_t show) {
    if (Driver().setShowLayer)
        Driver().setShowLayer(show);
    else
        Own().show = show;
}

void kelDCMPrefsGroup::Load() {
    {
        PrefsKeyReader keys(*this, PREFS_DCM_SECTION);
        // The fallback is the colour already in saved_: the built-in one on the first load, but
        // the last saved one when a later load finds no entry.
        for (const StateKey& k : kKeys)
            saved_[k.state] = keys.Color(k.key, saved_[k.state]);
        savedShow_ = keys.Bool(kShowLayer, false) ? 1 : 0;
    }
    // The driver is updated only after all entries are read and the reader is gone. This
    // overwrites any colour the driver changed since the last save.
    for (const StateKey& k : kKeys)
        SetStateColour(k.state, saved_[k.state]);
    ShowConstraintLayer(savedShow_);
}

void kelDCMPrefsGroup::Save() {
    PrefsKeyWriter keys(*this, PREFS_DCM_SECTION);
    for (const StateKey& k : kKeys)
        keys.Color(k.key, StateColour(k.state), &saved_[k.state]);
    keys.Bool(kShowLayer, IsConstraintLayerShown(), &savedShow_);
}
