// The Display preferences (see prefs_display.h).
#include "modeling/preferences/prefs_display.h"

#include <cstdio>
#include <utility>

#include "modeling/base/istring.h"
#include "modeling/preferences/prefs_colors.h"
#include "modeling/preferences/prefs_manager.h"

namespace {

constexpr const char* kTransparency = "SPTransparency";
// The index is the kind number, so the order has to agree with KindOf and with the current and
// saved arrays. The prefixes are also part of the entry names, so changing one abandons the
// settings stored under it.
constexpr const char* kPrefixes[PREFS_DISPLAY_KINDS] = {"Curve", "Surface", "Solid"};

DisplayPrefsHooks& Hooks() {
    static DisplayPrefsHooks hooks;
    return hooks;
}

// The cast keeps the low eight bits and does not clamp: 258 becomes 2 and -1 becomes 255.
uint8_t Byte(int16_t value) {
    return static_cast<uint8_t>(value);
}

}  // namespace

void PREFS_SetDisplayHooks(DisplayPrefsHooks hooks) {
    Hooks() = std::move(hooks);
}

void PREFS_ApplyTransparency(double percent) {
    // Calling an empty std::function throws std::bad_function_call, hence the test. A percentage
    // applied before the hook is set is not remembered here, so it has to be applied again
    // afterwards.
    if (Hooks().setTransparencyPercent)
        Hooks().setTransparencyPercent(percent);
}

kelDisplayPrefsGroup::kelDisplayPrefsGroup()
    : kelPrefsGroup(1, PREFS_DISPLAY_GROUP_ID, IString_Text(PREFS_DISPLAY_TITLE_TEXT, "Display").c_str(),
                    PREFS_VENDOR) {
    kelDisplayPrefsGroup::Load();
}

// KeyName(1, "IsoU") gives "Surface_IsoU". Without a caller's buffer the result lives in one
// static array that the next such call overwrites, so it must be used or copied before then. When
// the kind is out of range or the name is null, the caller's pointer comes back and the buffer is
// not written.
const char* kelDisplayPrefsGroup::KeyName(int kind, const char* name, char* buffer, std::size_t size) {
    static char shared[64];
    if (kind < 0 || kind >= PREFS_DISPLAY_KINDS || name == nullptr)
        return name;
    if (buffer == nullptr || size == 0) {
        buffer = shared;
        size = sizeof shared;
    }
    // snprintf never writes past size and always ends the string, so a name too long for the
    // buffer is cut short.
    std::snprintf(buffer, size, "%s_%s", kPrefixes[kind], name);
    return buffer;
}

int kelDisplayPrefsGroup::KindOf(uint8_t typeCode) {
    switch (typeCode) {
        case 1:
        case 9:
        case 10:
        case 11:
        case 12:
        case 16:
        case 17:
            return 0;
        case 15:
            return 1;
        case 4:
            return 2;
        default:
            // The result serves as an array index, so callers have to test for this negative value
            // first, as the accessors below do.
            return -1;
    }
}

void kelDisplayPrefsGroup::Load() {
    PrefsKeyReader keys(*this, PREFS_DISPLAY_SECTION);
    savedSPTransparency = SPTransparency = keys.Double(kTransparency, kTransparencyBuiltIn);
    // The drawing layer gets the percentage on every load, since it keeps its own copy behind the
    // hook and does not read this group's field.
    PREFS_ApplyTransparency(SPTransparency);
    // A default-constructed struct supplies the fallbacks, so the numeric defaults stand in one
    // place, the member initialisers of DisplayKindSettings. The edge colour is the exception: its
    // fallback is kEdgeColorBuiltIn, not the struct's empty colour.
    const DisplayKindSettings builtIn;
    for (int k = 0; k < PREFS_DISPLAY_KINDS; ++k) {
        DisplayKindSettings& s = saved[static_cast<std::size_t>(k)];
        s.Resolution = Byte(keys.Short(KeyName(k, "Resolution"), builtIn.Resolution));
        s.IsoU = keys.Short(KeyName(k, "IsoU"), builtIn.IsoU);
        s.IsoV = keys.Short(KeyName(k, "IsoV"), builtIn.IsoV);
        s.Silhouette = Byte(keys.Short(KeyName(k, "Silhouette"), builtIn.Silhouette));
        // The user's colour wins whole; the factory's only when the user has none.
        s.EdgeColor = keys.Color(KeyName(k, "EdgeColor"), kEdgeColorBuiltIn);
        s.EdgeMode = Byte(keys.Short(KeyName(k, "EdgeMode"), builtIn.EdgeMode));
        s.TransparentByDefault = keys.Bool(KeyName(k, "TransparentByDefault"), false) ? 1 : 0;
        // The whole kind is copied once its saved settings are complete, so after a load both
        // arrays match and unsaved edits are gone.
        current[static_cast<std::size_t>(k)] = s;
    }
}

void kelDisplayPrefsGroup::Save() {
    PrefsKeyWriter keys(*this, PREFS_DISPLAY_SECTION);
    keys.Double(kTransparency, SPTransparency, &savedSPTransparency);
    for (int k = 0; k < PREFS_DISPLAY_KINDS; ++k) {
        const DisplayKindSettings& c = current[static_cast<std::size_t>(k)];
        DisplayKindSettings& s = saved[static_cast<std::size_t>(k)];
        // The byte settings are written as 16-bit numbers.
        const auto byteKey = [&keys, k](const char* name, uint8_t value, uint8_t* stored) {
            // The writer needs an int16_t to work on, and pointing it at the uint8_t field would
            // touch the neighbouring byte. The local goes in with the saved value and is narrowed
            // back after the call.
            int16_t was = *stored;
            keys.Short(KeyName(k, name), value, &was);
            *stored = Byte(was);
        };
        byteKey("Resolution", c.Resolution, &s.Resolution);
        keys.Short(KeyName(k, "IsoU"), c.IsoU, &s.IsoU);
        keys.Short(KeyName(k, "IsoV"), c.IsoV, &s.IsoV);
        byteKey("Silhouette", c.Silhouette, &s.Silhouette);
        byteKey("EdgeMode", c.EdgeMode, &s.EdgeMode);
        keys.Color(KeyName(k, "EdgeColor"), c.EdgeColor, &s.EdgeColor);
        int16_t transparent = s.TransparentByDefault;
        keys.Bool(KeyName(k, "TransparentByDefault"), c.TransparentByDefault, &transparent);
        // The flag is brought back to 0 or 1 because operator== compares the raw bytes, where 1
        // and 2 would differ although both mean true.
        s.TransparentByDefault = transparent != 0 ? 1 : 0;
    }
}

uint8_t kelDisplayPrefsGroup::GetTypeSetting(uint8_t typeCode) const {
    const int k = KindOf(typeCode);
    return k < 0 ? 2 : saved[static_cast<std::size_t>(k)].Resolution;
}

int16_t kelDisplayPrefsGroup::GetIsoU(uint8_t typeCode) const {
    const int k = KindOf(typeCode);
    return k < 0 ? 0 : saved[static_cast<std::size_t>(k)].IsoU;
}

int16_t kelDisplayPrefsGroup::GetIsoV(uint8_t typeCode) const {
    const int k = KindOf(typeCode);
    return k < 0 ? 0 : saved[static_cast<std::size_t>(k)].IsoV;
}

uint8_t kelDisplayPrefsGroup::GetSilhouette(uint8_t typeCode) const {
    const int k = KindOf(typeCode);
    return k < 0 ? 2 : saved[static_cast<std::size_t>(k)].Silhouette;
}

bool kelDisplayPrefsGroup::IsTransparentByDefault(uint8_t typeCode) const {
    // KindOf is not used here, so no type can give a negative index. A curve of type 1 therefore
    // reads saved[1], the surfaces' flag, while GetIsoU for the same type reads saved[0].
    return saved[typeCode == 4 ? 2 : 1].TransparentByDefault != 0;
}

int16_t kelDisplayPrefsGroup::GetEntityColor(uint8_t typeCode, const PrefsColor& own,
                                             PrefsColor* colour) const {
    if (colour == nullptr)
        return 0;
    const int16_t mode = Hooks().drawingMode ? Hooks().drawingMode() : 0;
    // These modes are tested before the type, so even a type that has no edge settings gets its
    // own colour and the answer 1.
    if (mode == 1 || mode == 7 || mode == 8 || mode == 12) {
        *colour = own;
        return 1;
    }
    // Meshes count as surfaces here.
    const int k = typeCode == 3 || typeCode == 15 ? 1 : typeCode == 4 ? 2 : -1;
    if (k < 0)
        return 0;
    const DisplayKindSettings& s = saved[static_cast<std::size_t>(k)];
    // Both the manager and its Colors group may be null, in which case modes 0 and 1 fall back to
    // the built-in foreground and background.
    const kelColorPrefsGroup* colors = gPrefsMgr != nullptr ? gPrefsMgr->colors : nullptr;
    switch (s.EdgeMode) {
        case 0:
            *colour =
                colors != nullptr ? *colors->GetForegroundColor() : kelColorPrefsGroup::kForegroundBuiltIn;
            break;
        case 1:
            *colour =
                colors != nullptr ? *colors->GetBackgroundColor() : kelColorPrefsGroup::kBackgroundBuiltIn;
            break;
        case 2:
            *colour = own;
            break;
        case 3:
            *colour = s.EdgeColor;
            break;
        default:
            break;
    }
    return 1;
}
