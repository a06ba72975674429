// The Drafting Assistant preferences (see prefs_draftasst.h).
#include "modeling/preferences/prefs_draftasst.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"

namespace {

constexpr const char* kSource = "prefs_draftasst.cpp";
constexpr const char* kHitRadius = "HitRadius";
constexpr const char* kPercentPoint = "PercentPoint";
constexpr const char* kAlign = "AlignAngle";
constexpr const char* kCreation = "CreationAngle";
// Below these an angle or a fraction counts as unchanged.
constexpr double kAngleTolerance = 3.6e-5;
// This one applies to the percentage point as a fraction, not as the percentage written to the
// file.
constexpr double kFractionTolerance = 1e-8;

DraftAsstDriver& Driver() {
    static DraftAsstDriver driver;
    return driver;
}

// The values while no driver is installed.
DraftAsstValues& Own() {
    static DraftAsstValues values;
    return values;
}

std::string EntryKey(const char* name, int index) {
    char key[48];
    // The index is padded to two digits, so "AlignAngle" with 0 gives "AlignAngle00" and with 10
    // gives "AlignAngle10".
    std::snprintf(key, sizeof key, "%s%02d", name, index);
    return key;
}

bool ListChanged(const PrefsAngleList& list, const PrefsAngleList& saved) {
    // Differing counts settle the matter before any angle is compared. After that, 45.0 against
    // 45.00003 counts as unchanged, while 45.0 against 45.00004 counts as changed. The loop is
    // also bounded by the slots, so a count above ten cannot index past the array.
    if (list.count != saved.count)
        return true;
    for (int i = 0; i < list.count && i < PREFS_ANGLE_SLOTS; ++i)
        if (std::fabs(list.angles[static_cast<std::size_t>(i)] - saved.angles[static_cast<std::size_t>(i)]) >=
            kAngleTolerance)
            return true;
    return false;
}

}  // namespace

void PREFS_SetDraftAsstDriver(DraftAsstDriver driver) {
    Driver() = std::move(driver);
}

kelDraftAsstPrefsGroup::kelDraftAsstPrefsGroup()
    : kelPrefsGroup(1, PREFS_DRAFTASST_GROUP_ID,
                    IString_Text(PREFS_DRAFTASST_TITLE_TEXT, PREFS_DRAFTASST_SECTION).c_str(), PREFS_VENDOR) {
    kelDraftAsstPrefsGroup::Load();
}

DraftAsstValues kelDraftAsstPrefsGroup::Current() const {
    return Driver().get ? Driver().get() : Own();
}

void kelDraftAsstPrefsGroup::SetCurrent(const DraftAsstValues& values) {
    if (Driver().set)
        Driver().set(values);
    else
        Own() = values;
}

void kelDraftAsstPrefsGroup::RefreshAllSnapData() {
    if (Driver().refreshAllSnapData)
        Driver().refreshAllSnapData();
}

uint8_t kelDraftAsstPrefsGroup::ClampHitRadius(double value) {
    // NaN has to be tested first: it fails both comparisons, would reach floor and then be cast to
    // an integer, which is undefined. Otherwise 0.4 gives 1, 12.7 gives 12 and 300 gives 255.
    const double held = std::isnan(value) ? 12.0
                        : value < 1.0     ? 1.0
                        : value > 255.0   ? 255.0
                                          : std::floor(value);
    // Any adjustment is logged, including a dropped fraction such as 12.7, and NaN too, because it
    // is unequal to everything.
    if (held != value) {
        const std::string message = std::string("\"") + kHitRadius + "\" " + std::to_string(value) +
                                    " is held to " + std::to_string(static_cast<int>(held)) + " pixels.";
        LOGGER_Warning(message.c_str(), kSource, __LINE__);
    }
    return static_cast<uint8_t>(held);
}

PrefsAngleList kelDraftAsstPrefsGroup::ReadAngleList(IniFile& ini, const char* name,
                                                     const PrefsAngleList& defaults) {
    PrefsAngleList list;
    // The end marker doubles as the fallback, so a missing entry and a stored 999 look the same to
    // the tests below.
    double value = ini.GetDFLOAT(PREFS_DRAFTASST_SECTION, EntryKey(name, 0).c_str(), PREFS_ANGLE_END);
    if (value == PREFS_ANGLE_END)
        return defaults;
    // The loop reads one entry ahead. With 00 = 0, 01 = 90 and no 02, it stores two angles and
    // stops on the marker. After a tenth angle it still reads entry 10, and that look-ahead is how
    // the overflow below is noticed.
    while (value != PREFS_ANGLE_END && list.count < PREFS_ANGLE_SLOTS) {
        list.angles[static_cast<std::size_t>(list.count++)] = value;
        value = ini.GetDFLOAT(PREFS_DRAFTASST_SECTION, EntryKey(name, list.count).c_str(), PREFS_ANGLE_END);
    }
    // An edited file may hold more angles than the state has room for.
    if (value != PREFS_ANGLE_END) {
        const std::string message = std::string("\"") + name + "\" holds more than " +
                                    std::to_string(PREFS_ANGLE_SLOTS) + " angles; the first " +
                                    std::to_string(PREFS_ANGLE_SLOTS) + " are used.";
        LOGGER_Warning(message.c_str(), kSource, __LINE__);
    }
    return list;
}

bool kelDraftAsstPrefsGroup::WriteAngleList(IniFile& ini, const char* name, const PrefsAngleList& list,
                                            const PrefsAngleList& saved, bool force) {
    // Going from four angles to two rewrites entries 00 and 01 and empties 02 and 03. A list cut
    // to none has entry 00 emptied, so the next read returns the defaults rather than an empty
    // list.
    if (!force && !ListChanged(list, saved))
        return false;
    for (int i = 0; i < list.count && i < PREFS_ANGLE_SLOTS; ++i)
        ini.WriteDFLOAT(PREFS_DRAFTASST_SECTION, EntryKey(name, i).c_str(),
                        list.angles[static_cast<std::size_t>(i)]);
    // An emptied entry reads as the end marker, so a shortened list ends there.
    for (int i = list.count; i < saved.count; ++i)
        ini.WriteString(PREFS_DRAFTASST_SECTION, EntryKey(name, i).c_str(), "");
    return true;
}

void kelDraftAsstPrefsGroup::Load() {
    const DraftAsstValues builtIn;
    DraftAsstValues values;
    {
        PrefsKeyReader keys(*this, PREFS_DRAFTASST_SECTION);
        values.hitRadius = ClampHitRadius(keys.Double(kHitRadius, builtIn.hitRadius));
        // The file holds a percentage and the state a fraction, so 25 becomes 0.25. The built-in
        // fraction is scaled up first because the fallback passes through the same division.
        values.percentPoint = keys.Double(kPercentPoint, builtIn.percentPoint * 100.0) / 100.0;
    }
    // The lists come from the group's own file alone.
    IniFile own(GetIniPath(), false);
    values.align = ReadAngleList(own, kAlign, builtIn.align);
    values.creation = ReadAngleList(own, kCreation, builtIn.creation);
    SetCurrent(values);
    // The saved copy is taken from the values just handed over, so an immediate Save finds nothing
    // changed in the lists.
    saved = values;
}

void kelDraftAsstPrefsGroup::Save() {
    // The values are fetched once, so what is compared, written and recorded as saved all comes
    // from the same snapshot of the state.
    const DraftAsstValues current = Current();
    const bool force = forceSave != 0;
    PrefsKeyWriter keys(*this, PREFS_DRAFTASST_SECTION);
    uint16_t radius = saved.hitRadius;
    if (keys.UShort(kHitRadius, current.hitRadius, &radius))
        saved.hitRadius = current.hitRadius;
    // A fraction that moved by less than the tolerance keeps the saved one.
    const double fraction = std::fabs(current.percentPoint - saved.percentPoint) >= kFractionTolerance
                                ? current.percentPoint
                                : saved.percentPoint;
    // Both sides are multiplied from a fraction in the same way, so when the saved fraction was
    // kept the two percentages are exactly equal, with no rounding difference between them.
    double percent = saved.percentPoint * 100.0;
    if (keys.Double(kPercentPoint, fraction * 100.0, &percent))
        saved.percentPoint = fraction;
    IniFile own(GetIniPath(), true);
    bool written = WriteAngleList(own, kAlign, current.align, saved.align, force);
    // The |= evaluates the call in every case; a short-circuiting || would skip the creation list
    // whenever the alignment list had been written.
    written |= WriteAngleList(own, kCreation, current.creation, saved.creation, force);
    // One written list refreshes both copies. A list that was not written has the same count and
    // angles within the tolerance, so its copy shifts by less than 3.6e-5 degrees per angle.
    if (written) {
        saved.align = current.align;
        saved.creation = current.creation;
    }
}
