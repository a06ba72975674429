// The Select preferences (see prefs_select.h).
#include "modeling/preferences/prefs_select.h"

#include <utility>

#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"

namespace {

// Moves the selection settings between the ini file and the group's fields, and hands the
// transparency to the drawing layer through hooks. Load fills each current value together with its
// saved copy and then applies the transparency; Save passes both to the key writer. The
// constructor already loads, so the hooks must be set before the group is made, or the level comes
// from kInitialLevel and nothing is applied. The two size limits are read at each call and not
// kept.
constexpr const char* kSelectColor = "SelectColor";
constexpr const char* kNameTracking = "NameTracking";
constexpr const char* kAmbPopup = "AmbPopup";
constexpr const char* kEntireExtents = "EntireExtents";
constexpr const char* kPickBoxSize = "PickBoxSize";
constexpr const char* kSelectSize = "SelectSize";
constexpr const char* kSelectTransparency = "SelectTransparency";
constexpr const char* kMaxPickSize = "MaxPickSize";
constexpr const char* kMaxSelectSize = "MaxSelectSize";
// The drawing layer's selected-object level before anything sets it.
constexpr double kInitialLevel = 128.0;

SelectPrefsHooks& Hooks() {
    static SelectPrefsHooks hooks;
    return hooks;
}

int16_t Flag(bool on) {
    return on ? 1 : 0;
}

}  // namespace

void PREFS_SetSelectHooks(SelectPrefsHooks hooks) {
    Hooks() = std::move(hooks);
}

void PREFS_ApplySelectTransparency(double percent) {
    if (Hooks().setSelectTransparencyPercent)
        Hooks().setSelectTransparencyPercent(percent);
}

void PREFS_RedrawSelection() {
    if (Hooks().redrawView)
        Hooks().redrawView();
}

kelSelectPrefsGroup::kelSelectPrefsGroup()
    : kelPrefsGroup(1, PREFS_SELECT_GROUP_ID, IString_Text(PREFS_SELECT_TITLE_TEXT, "Select").c_str(),
                    PREFS_VENDOR) {
    kelSelectPrefsGroup::Load();
}

double kelSelectPrefsGroup::PercentOfLevel(double level) {
    // Level 255 gives 0 percent, level 0 gives 100, and the initial 128 gives about 49.8.
    return (1.0 - level / 255.0) * 100.0;
}

void kelSelectPrefsGroup::Load() {
    // On a reload the colour falls back to the one the group holds now. The other keys fall back
    // to fixed values or, for the transparency, to the drawing layer's level.
    PrefsKeyReader keys(*this, PREFS_SELECT_SECTION);
    // The user's colour wins whole; the factory's only when the user has none.
    savedSelectColor = SelectColor = keys.Color(kSelectColor, SelectColor);
    savedNameTracking = NameTracking = Flag(keys.Bool(kNameTracking, true));
    savedAmbPopup = AmbPopup = Flag(keys.Bool(kAmbPopup, true));
    savedEntireExtents = EntireExtents = Flag(keys.Bool(kEntireExtents, true));
    savedPickBoxSize = PickBoxSize = keys.Short(kPickBoxSize, kPickBoxBuiltIn);
    savedSelectSize = SelectSize = keys.Short(kSelectSize, kSelectSizeBuiltIn);
    // Read before the transparency is applied below, so that without a stored key the percentage
    // matches the level already in use.
    const double level = Hooks().selectLevel ? Hooks().selectLevel() : kInitialLevel;
    savedSelectTransparency = SelectTransparency = keys.Double(kSelectTransparency, PercentOfLevel(level));
    PREFS_ApplySelectTransparency(SelectTransparency);
}

void kelSelectPrefsGroup::Save() {
    PrefsKeyWriter keys(*this, PREFS_SELECT_SECTION);
    keys.Color(kSelectColor, SelectColor, &savedSelectColor);
    keys.Bool(kNameTracking, NameTracking, &savedNameTracking);
    keys.Bool(kAmbPopup, AmbPopup, &savedAmbPopup);
    keys.Bool(kEntireExtents, EntireExtents, &savedEntireExtents);
    keys.Short(kPickBoxSize, PickBoxSize, &savedPickBoxSize);
    keys.Short(kSelectSize, SelectSize, &savedSelectSize);
    keys.Double(kSelectTransparency, SelectTransparency, &savedSelectTransparency);
}

uint16_t kelSelectPrefsGroup::MaxPickSize() const {
    const uint16_t read =
        IniFile(GetIniPath(), false).GetUShort(PREFS_SELECT_SECTION, kMaxPickSize, kMaxPickBuiltIn);
    // 0 and 1 give 16, 2 to 100 stay as they are, and 250 gives 100.
    return read < 2 ? kMaxPickBuiltIn : read > 100 ? 100 : read;
}

uint16_t kelSelectPrefsGroup::MaxSelectSize() const {
    const uint16_t read =
        IniFile(GetIniPath(), false).GetUShort(PREFS_SELECT_SECTION, kMaxSelectSize, kMaxSelectBuiltIn);
    // Unlike the pick size, 0 is kept, since the list of weights starts at "0"; 25 gives 10.
    return read > 10 ? 10 : read;
}
