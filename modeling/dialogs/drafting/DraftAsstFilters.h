// The "Snap Filters" tool window (kelDraftAsstFiltersDlgC): the drafting
// assistant's switch and the kinds of snap the cursor may use, one check box
// each. The window keeps no values of its own: every click goes straight
// into the cursor and snap state (gSCData), and every change the state's
// setters make elsewhere (keys, tools, sketch mode) refreshes the boxes
// through DraftAsstFilters_Refresh.
//
// There is at most one window; closing it only hides it, the program deletes
// it at exit. While it is shown Window > Snap Filters carries a check mark,
// and whether it was shown at exit is kept as "DisplayAtStartup" in section
// "SnapFiltersDlg" of the dialogs' settings file.
#pragma once

#include <cstdint>

#include "modeling/ui/dialog/dialog.h"

// Control ids: the switch, then the boxes (a filter's box is 101 + its index).
inline constexpr int32_t SNAPFILTERS_SWITCH = 101;
inline constexpr int32_t SNAPFILTERS_PROJECT = 123;
inline constexpr int32_t SNAPFILTERS_WORKPLANE_ONLY = 124;

// The modes of DraftAsstFilters_Show.
inline constexpr int16_t SNAPFILTERS_TOGGLE = -2;
inline constexpr int16_t SNAPFILTERS_CLOSE = -1;
inline constexpr int16_t SNAPFILTERS_DELETE = 0;
inline constexpr int16_t SNAPFILTERS_SHOW = 1;
inline constexpr int16_t SNAPFILTERS_STARTUP = 99;
inline constexpr int16_t SNAPFILTERS_STORE = 100;

class kelDraftAsstFiltersDlgC : public kelDialog {
  public:
    kelDraftAsstFiltersDlgC(int32_t helpValue, uint32_t flags);
    ~kelDraftAsstFiltersDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

    // The boxes from gSCData: with snapping off every box but the switch is
    // unchecked and disabled (the state keeps its filters).
    void Refresh();
};

// -2 toggles, -1 closes, 0 deletes, 1 creates and shows, 99 shows when the
// window was open at the last exit, 100 stores whether it is shown now; any
// other mode does nothing.
void DraftAsstFilters_Show(int16_t mode);
// Brings a collapsed window back; keepOnScreen moves it inside the desktop,
// otherwise it is closed. Nothing without a window.
void DraftAsstFilters_Hide(bool keepOnScreen);
// Refreshes the window's boxes when it exists (shown or not).
void DraftAsstFilters_Refresh();
// The window, or null while none exists.
kelDraftAsstFiltersDlgC* DraftAsstFilters_Window();
