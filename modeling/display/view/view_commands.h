// The view commands reached by number (ViewClass::DoCommand, view.h), and the
// two commands on the current views. Every window change goes through
// ViewClass::SetViewWindow, so each accepted change can be taken back through
// the view's ring of eight earlier windows.
#pragma once

#include <cstdint>

// Commands of ViewClass::DoCommand.
enum ViewCommand : int16_t {
    VIEW_CMD_REDRAW = 1,
    VIEW_CMD_LOOK_ALONG_PLANE = 12,
    VIEW_CMD_DEFINE_PLANE_AND_LOOK = 13,
    VIEW_CMD_OPPOSITE = 14,
    VIEW_CMD_TURN_AROUND = 15,
    VIEW_CMD_ZOOM_IN = 22,
    VIEW_CMD_ZOOM_OUT = 23,
    VIEW_CMD_PREVIOUS = 24,
    VIEW_CMD_FIT = 25,
    VIEW_CMD_ZOOM_RECTANGLE = 26,
    VIEW_CMD_START_SCALE = 27,
    VIEW_CMD_TYPED_FACTOR = 28,
    VIEW_CMD_TYPED_SCALE = 29,
    VIEW_CMD_FIT_SELECTION = 30,
    VIEW_CMD_DYN_PAN = 51,
    VIEW_CMD_DYN_ZOOM = 52,
    VIEW_CMD_ZOOM_UP_IN = 53,
    VIEW_CMD_ZOOM_UP_OUT = 54,
    VIEW_CMD_REFIT_ALL = 110,
    VIEW_CMD_PROPERTIES = 150,
    VIEW_CMD_REDRAW_MENU = 1000,
    VIEW_CMD_REDRAW_STATIC = 1001,
};

// The remembered zoom value shared by the typed zooms (2.0 at start; not saved).
double view_RememberedZoom();
void view_SetRememberedZoom(double value);

// Sets gWindowView's screen rectangle and shows its window again on it.
void view_SetScreenRect(int16_t left, int16_t right, int16_t top, int16_t bottom);
// Switches gCurView's perspective and shows its window again. Answers 1.
int16_t view_SetCurrentPerspective(int16_t on);
