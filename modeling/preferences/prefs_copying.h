// kelCopyingPrefsGroup: the Copying preferences (section "Copying"): what a
// Control-drag of a solid or a surface makes (0 and 1 an independent copy,
// 2 an instance linked to the dragged object) and whether a long move asks
// first: with ConfirmMove on, a move longer than MovePercent per cent of the
// moved objects' reference length and longer than MinLength (in the
// document unit) is confirmed by the user.
#pragma once

#include <cstdint>

#include "modeling/preferences/prefs_group.h"

inline constexpr uint16_t PREFS_COPYING_GROUP_ID = 21;
inline constexpr uint32_t PREFS_COPYING_TITLE_TEXT = 5390;
inline constexpr const char* PREFS_COPYING_SECTION = "Copying";

class kelCopyingPrefsGroup : public kelPrefsGroup {
  public:
    // Loads the settings.
    kelCopyingPrefsGroup();

    void Load() override;
    void Save() override;

    // Current values (the drag code and the move tool read them).
    int32_t SolidDragCopyMode = 0;
    int32_t SurfaceDragCopyMode = 0;
    uint8_t ConfirmMove = 0;
    uint32_t MovePercent = 0;
    double MinLength = 0.0;
    // What the user's file last held.
    int32_t savedSolidDragCopyMode = 0;
    int32_t savedSurfaceDragCopyMode = 0;
    uint8_t savedConfirmMove = 0;
    uint32_t savedMovePercent = 0;
    double savedMinLength = 0.0;
};
