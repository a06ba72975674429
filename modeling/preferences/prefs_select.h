// kelSelectPrefsGroup: the Select preferences (section "Select"): the colour
// and extra line weight selected objects are drawn in, their transparency,
// the pick box's side in pixels, which of the two box-selection tests is
// used, and two switches ("NameTracking", "AmbPopup"). Other parts read the
// current values straight from the group. "MaxPickSize" and "MaxSelectSize"
// bound the page's lists; they are read from the user's file only and never
// written.
//
// The selection transparency belongs to the drawing layer, above the groups:
// the program sets the hooks through which the group reads and sets it and
// redraws the view.
#pragma once

#include <cstdint>
#include <functional>

#include "modeling/preferences/prefs_group.h"

inline constexpr uint16_t PREFS_SELECT_GROUP_ID = 16;
inline constexpr uint32_t PREFS_SELECT_TITLE_TEXT = 7031;
inline constexpr const char* PREFS_SELECT_SECTION = "Select";

// What the group reaches through the program; without hooks the level is
// the drawing layer's initial 128 and nothing is set or redrawn.
struct SelectPrefsHooks {
    // The drawing layer's selected-object alpha level, 0..255.
    std::function<double()> selectLevel;
    // Sets that level from a transparency percentage.
    std::function<void(double percent)> setSelectTransparencyPercent;
    // Redraws the current view in the current drawing mode (at most once
    // per pass of the event loop, however often it is asked).
    std::function<void()> redrawView;
};
void PREFS_SetSelectHooks(SelectPrefsHooks hooks);
// The selection transparency handed to the drawing layer.
void PREFS_ApplySelectTransparency(double percent);
// Asks for one redraw of the current view.
void PREFS_RedrawSelection();

class kelSelectPrefsGroup : public kelPrefsGroup {
  public:
    static constexpr PrefsColor kSelectColorBuiltIn{255, 0, 0};
    static constexpr int16_t kPickBoxBuiltIn = 8;
    static constexpr int16_t kSelectSizeBuiltIn = 1;
    static constexpr uint16_t kMaxPickBuiltIn = 16;
    static constexpr uint16_t kMaxSelectBuiltIn = 4;

    kelSelectPrefsGroup();

    void Load() override;
    void Save() override;

    // The transparency that keeps the drawing layer's level as it is:
    // (1 − level / 255) × 100, the inverse of the level rule.
    static double PercentOfLevel(double level);
    // The page's pick box sizes "2", "4", … up to "MaxPickSize" (below 2
    // counts as 16, above 100 as 100), and its weights "0" … "MaxSelectSize"
    // (above 10 as 10), from the user's file.
    uint16_t MaxPickSize() const;
    uint16_t MaxSelectSize() const;

    // Current values and the copies the user's file last held.
    PrefsColor SelectColor = kSelectColorBuiltIn;
    int16_t NameTracking = 1;
    int16_t AmbPopup = 1;
    int16_t EntireExtents = 1;
    int16_t PickBoxSize = kPickBoxBuiltIn;
    int16_t SelectSize = kSelectSizeBuiltIn;
    double SelectTransparency = 0.0;
    PrefsColor savedSelectColor = kSelectColorBuiltIn;
    int16_t savedNameTracking = 1;
    int16_t savedAmbPopup = 1;
    int16_t savedEntireExtents = 1;
    int16_t savedPickBoxSize = kPickBoxBuiltIn;
    int16_t savedSelectSize = kSelectSizeBuiltIn;
    double savedSelectTransparency = 0.0;
};
