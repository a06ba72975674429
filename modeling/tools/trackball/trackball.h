// The trackball panel: a small tool window (100 x 120 pixels of content) with
// which the user turns the current view of the model.
//
// It has two faces. The compact face shows a ball with the model's axis
// tripod: dragging inside the ball turns the view freely, like rolling a
// trackball, and holding X, Y or Z while dragging turns it in steps about one
// model axis. The full face shows a pad of eight arrows around a centre
// button: an arrow turns the view one step (the rotation angle, 5 degrees by
// default) about a screen or model axis, and with the centre button pressed in
// the arrows spin the view until the next mouse press. A strip under the ball
// names the current view and opens a menu of the standard and saved views; two
// small buttons in the top corners open the rotation options and switch faces.
//
// One panel exists while the program runs (gTrackball); the application
// main creates it after the palettes and deletes it at exit, which writes the
// angle back to the preferences file ("View Rotation Options",
// "TBRotationAngle"). Its window is a window-table window of kind 9, drawn
// through the 2D port from the program's bitmap resources (skinned when the
// skin preferences skin the trackball). The 3D mouse and the dynamic view
// rotation ask the panel for its fixed rotation centre.
//
// What the panel needs of subsystems built above it (the rotation options
// dialog, the selected solids, sketch mode, facet preparation) goes through
// TrackballServices, whose defaults do nothing.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class ViewClass;

// ---- texts and pictures ----
inline constexpr uint32_t TBALL_STR_TITLE = 607;
inline constexpr uint32_t TBALL_STR_USER_VIEW = 586;
inline constexpr uint32_t TBALL_STR_SAVE_VIEW = 2113;
inline constexpr int32_t TBALL_PICT_BALL = 287;
inline constexpr int32_t TBALL_PICT_PAD = 6300;  // 6301..6308 with arrow zone 1..8 pressed
inline constexpr int32_t TBALL_PICT_SPIN_ON = 6309;
inline constexpr int32_t TBALL_PICT_SPIN_OFF = 6310;
inline constexpr int32_t TBALL_PICT_OPTIONS = 307;
inline constexpr int32_t TBALL_PICT_FACE = 308;
// The menu of the view strip.
inline constexpr int32_t TBALL_VIEWS_MENU = 31;
// The palette slot of the panel (the Window menu's "Trackball" row).
inline constexpr int TBALL_PALETTE_SLOT = 12;
// The preferences file's section and key of the rotation angle.
inline constexpr const char* TBALL_INI_SECTION = "View Rotation Options";
inline constexpr const char* TBALL_INI_ANGLE = "TBRotationAngle";

// Faces, rotation frames and centre modes.
inline constexpr int16_t TBALL_FACE_COMPACT = 1;
inline constexpr int16_t TBALL_FACE_FULL = 2;
inline constexpr int16_t TBALL_FRAME_MODEL = 1;
inline constexpr int16_t TBALL_FRAME_SCREEN = 2;
inline constexpr int16_t TBALL_CENTRE_FIXED = 1;
inline constexpr int16_t TBALL_CENTRE_MODEL_BOX = 2;

// The settings the rotation options dialog shows and changes.
struct TrackballOptions {
    int16_t frame = TBALL_FRAME_SCREEN;
    int16_t centreMode = TBALL_CENTRE_MODEL_BOX;
    Pt3D centre;  // in display units in the dialog
    double angle = 5.0;
    int16_t face = TBALL_FACE_COMPACT;
};

class TrackballServices {
  public:
    virtual ~TrackballServices() = default;
    // A hidden instance (started with "HIDE") draws no ball; by default the shell's answer.
    virtual bool HiddenInstance() const;
    // The rotation options dialog, run modally: true on OK, with the options changed.
    virtual bool RotationOptions(TrackballOptions* /*options*/) { return false; }
    // render_PrepareFacets: the shown entities on visible layers get their facet meshes.
    virtual void PrepareFacets() {}
    // The sketch-mode mark of the current drawing window is drawn again.
    virtual void RedrawSketchMark() {}
};

TrackballServices& tball_Services();
// The caller keeps ownership; null restores the defaults.
void tball_SetServices(TrackballServices* services);

// The panel.
struct TrackballPanel {
    int16_t window = -1;  // the window-table id of its window
    int16_t face = TBALL_FACE_COMPACT;
    int16_t spin = 0;
    double angle = 5.0;  // degrees
    int16_t axis = 1;    // of the last arrow: 1 X, 2 Y, 3 to 5 Z
    int16_t frame = TBALL_FRAME_SCREEN;
    int16_t centreMode = TBALL_CENTRE_MODEL_BOX;
    Pt3D centre;  // the fixed centre, world units
    int32_t pad = TBALL_PICT_PAD;
    // The direction of the last constrained drag step (0 before the first).
    int16_t dragDirection = 0;
};

// The program's panel; null when there is none.
extern TrackballPanel* gTrackball;

// Makes the panel with its defaults, reads the angle, makes its window
// (kind 9 at 100, 400, 200, 520) titled with text 607 and records it in the
// application state; the panel starts hidden. Nothing when it exists.
void TBALL_Create();
// Clears the panel's window and shown flag in the application state, writes
// the angle and deletes the panel (and its window).
void TBALL_Destroy();
// The angle a stored value stands for: values outside -360 .. 360 become 5.
double TBALL_CheckAngle(double angle);

// ---- drawing ----
// Nothing unless the panel is shown and has a window; with invalidateOnly
// the panel's rectangle is invalidated, else the face, the view strip with
// the current view's name and, in the compact face, the tripod are drawn.
void TBALL_Draw(bool invalidateOnly);
void TBALL_DrawFace(int16_t window, int16_t face, int16_t spin, int32_t picture);
// The model's axes turned by the current view, from (50, 52); all in pen
// colour 1 when show is false.
void TBALL_DrawTripod(bool show);
// The compact face's ball (nothing in a hidden instance).
void TBALL_DrawBall();
void TBALL_ToggleFace();

// ---- geometry ----
// Inside the ball: (2x - 100)^2 + (2y - 105)^2 < 9696.
bool TBALL_InBall(int16_t x, int16_t y);
// The pad zone of a point: 0 the centre, 1..8 clockwise from the top.
int16_t TBALL_PadZone(int16_t x, int16_t y);

// ---- input ----
// A left press in the panel: the views menu in the strip, the corner
// buttons, the free drag (compact face) or the pad (full face).
void TBALL_OnMouseDown(int16_t x, int16_t y);
// A double click: the ball as a press; the face button toggles the face;
// elsewhere the rotation options.
void TBALL_OnDoubleClick(int16_t x, int16_t y);

// ---- rotations ----
// One step of angle degrees about axis (1 X, 2 Y, 3..5 Z) of the model's
// (frame 1) or the screen's (frame 2) axes through the centre (world); null
// turns the current view after switching to the user view.
void TBALL_Rotate(ViewClass* view, int16_t frame, double angle, int16_t axis, const Pt3D& centre);
// The View menu's rotations: 0 and 1 -/+ angle about the screen's X axis, 2
// and 3 about its Y axis, through the panel's centre point.
void TBALL_RotateCommand(int16_t command);
// A pad step: 4 +angle, 3 -angle, 2 spin +angle, 0 spin -angle, 1 nothing.
void TBALL_Step(int16_t direction);
// The constrained drag step of a move from the previous point; true when it
// applies (an axis key is down), with previous updated when the move was used.
bool TBALL_AxisDrag(int16_t x, int16_t y, int16_t* previousX, int16_t* previousY);
// The fixed centre point, and whether the panel uses it (centre mode 1);
// false without a panel.
bool TBALL_GetModelOrigin(Pt3D* point);
