// kelDisplayPrefsGroup: the Display preferences (section "Display"): how new
// curves, surfaces and solids are faceted and drawn by default. Each of the
// three kinds has a facet resolution, iso-line counts in U and V, a
// silhouette mode, an edge colour mode with a custom edge colour and whether
// new objects of the kind are transparent; beside them one transparency
// percentage for transparent drawing, handed to the drawing layer at once.
//
// Entity constructors, the facet code and the drawing code read the saved
// copies through the accessors, by entity type code. The drawing layer lies
// above the groups, so the transparency and the current drawing mode go
// through the hooks the program sets.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "modeling/preferences/prefs_group.h"

inline constexpr uint16_t PREFS_DISPLAY_GROUP_ID = 17;
inline constexpr uint32_t PREFS_DISPLAY_TITLE_TEXT = 3499;
inline constexpr const char* PREFS_DISPLAY_SECTION = "Display";
inline constexpr int PREFS_DISPLAY_KINDS = 3;

// What the group reaches through the program; an empty hook does nothing
// (the drawing mode then counts as 0, shaded).
struct DisplayPrefsHooks {
    // The transparent-drawing percentage of the drawing layer.
    std::function<void(double percent)> setTransparencyPercent;
    // The drawing layer's current drawing mode.
    std::function<int16_t()> drawingMode;
};
void PREFS_SetDisplayHooks(DisplayPrefsHooks hooks);

// The settings of one kind.
struct DisplayKindSettings {
    uint8_t Resolution = 2;
    int16_t IsoU = 0;
    int16_t IsoV = 0;
    uint8_t Silhouette = 2;
    uint8_t EdgeMode = 3;
    PrefsColor EdgeColor{};
    uint8_t TransparentByDefault = 0;
    bool operator==(const DisplayKindSettings&) const = default;
};

class kelDisplayPrefsGroup : public kelPrefsGroup {
  public:
    static constexpr double kTransparencyBuiltIn = 75.0;
    static constexpr PrefsColor kEdgeColorBuiltIn{255, 255, 255};

    // One choice of a drop-down: its label text id and the stored value.
    struct Choice {
        uint32_t text;
        uint8_t value;
    };
    // The resolutions in the page's order, finest first.
    static constexpr std::array<Choice, 5> kResolutions{
        {{2106, 4}, {2107, 5}, {2108, 3}, {2109, 2}, {2110, 1}}};
    static constexpr std::array<Choice, 3> kSilhouettes{{{7035, 0}, {7036, 1}, {7037, 2}}};
    static constexpr std::array<Choice, 4> kEdgeModes{{{7041, 0}, {7042, 1}, {7043, 2}, {7044, 3}}};
    static constexpr std::array<Choice, PREFS_DISPLAY_KINDS> kKinds{{{7045, 0}, {1579, 1}, {2176, 2}}};

    kelDisplayPrefsGroup();

    void Load() override;
    void Save() override;

    // "<kind prefix>_<name>" into the buffer (a static one of 64 characters
    // when none is given); the name itself for a kind of 3 or more or no name.
    static const char* KeyName(int kind, const char* name, char* buffer = nullptr, std::size_t size = 0);
    // The kind of an entity type code: 0 curves (1, 9, 10, 11, 12, 16, 17),
    // 1 kernel surfaces (15), 2 solids (4); -1 for any other.
    static int KindOf(uint8_t typeCode);

    // The saved settings of a type's kind, or the defaults 2, 0, 0, 2 when
    // the type has no kind.
    uint8_t GetTypeSetting(uint8_t typeCode) const;
    int16_t GetIsoU(uint8_t typeCode) const;
    int16_t GetIsoV(uint8_t typeCode) const;
    uint8_t GetSilhouette(uint8_t typeCode) const;
    // Solids (4) answer their own flag, every other type the surfaces'.
    bool IsTransparentByDefault(uint8_t typeCode) const;
    // The colour an object's edges are drawn in: its own colour in the
    // drawing modes 1, 7, 8 and 12; else for meshes (3) and kernel surfaces
    // (15) by the surfaces' edge mode and for solids (4) by theirs: the
    // Colors group's foreground (0) or background (1), the object's own (2)
    // or the kind's edge colour (3). 0 (the colour untouched) for any other
    // type or mode.
    int16_t GetEntityColor(uint8_t typeCode, const PrefsColor& own, PrefsColor* colour) const;

    // Current values (what the page edits and Save writes) and the copies
    // the user's file last held (what the accessors answer).
    double SPTransparency = kTransparencyBuiltIn;
    std::array<DisplayKindSettings, PREFS_DISPLAY_KINDS> current{};
    double savedSPTransparency = kTransparencyBuiltIn;
    std::array<DisplayKindSettings, PREFS_DISPLAY_KINDS> saved{};
};

// The drawing layer's transparent-drawing percentage, through the hook.
void PREFS_ApplyTransparency(double percent);
