// The trackball panel: its life, its settings, its drawing and the view
// rotations it performs (see trackball.h). The mouse handling is in
// trackball_input.cpp.
#include "modeling/tools/trackball/trackball.h"

#include <cmath>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/iniutils.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_camera.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/view/view_text.h"
#include "modeling/display/window/window_table.h"
#include "modeling/math/matrix3d.h"
#include "modeling/math/xform_build.h"
#include "modeling/shell/app_main.h"
#include "modeling/win2d/win2d_bitmap.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_services.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/win2d/win2d_skin.h"
#include "modeling/win2d/win2d_skin_services.h"
#include "modeling/win2d/win2d_text.h"
#include "modeling/windows/wintable.h"
#include "modeling/windows/wintablewin.h"

// Keeps one trackball panel in a global: its creation reads the step angle from the preferences
// and opens a hidden window, its destruction writes the angle back and frees the window's record.
// A full draw puts the face, the name strip and, in the compact face, the axis tripod on that
// window, then restores the previous drawing port. The hit tests use the same panel pixels as the
// drawing. A rotation turns eye, target and up vector of a view together about a centre, stores
// them in one call and redraws the view in its motion mode.
TrackballPanel* gTrackball = nullptr;

namespace {

TrackballServices g_defaultServices;
// Borrowed, not owned; while null, tball_Services answers with the default object.
TrackballServices* g_services = nullptr;

// The panel window's rectangle in the table (screen pixels): under the View
// Tools palette's row, clear of it and of the palettes down the left edge.
constexpr int16_t kLeft = 100, kTop = 452, kRight = 200, kBottom = 572;
// The panel's own pixels, equal to the window rectangle's extent (200 - 100 by 572 - 452).
// Pictures end at y 105 at the latest; the strip from there to 120 holds the view's name.
constexpr int16_t kWidth = 100, kHeight = 120;
constexpr double kDefaultAngle = 5.0;

bool Shown() {
    return gTrackball != nullptr && globals != nullptr && globals->IsPaletteShown(TBALL_PALETTE_SLOT) &&
           win_FindWindow(gTrackball->window, nullptr);
}

// Draws a picture of the panel: skinned when the skin preferences skin the
// trackball (built on first use), else the plain bitmap stretched.
void DrawPicture(int32_t picture, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    SkinServices& skins = skin_Services();
    if (skins.IsElementSkinned(SKIN_ELEMENT_TRACKBALL)) {
        if (!HasSkinPict(picture, SKIN_ELEMENT_TRACKBALL)) {
            skins.BuildSkinPicture(picture, SKIN_ELEMENT_TRACKBALL, SKIN_ELEMENT_TRACKBALL);
            // Building may draw elsewhere: the panel is the port again.
            if (gTrackball != nullptr)
                win_ActivateWindow(gTrackball->window, 0);
        }
        // Asked again because the build may have produced nothing. A missing or undrawable skin
        // picture falls through to the plain bitmap.
        if (HasSkinPict(picture, SKIN_ELEMENT_TRACKBALL) &&
            DrawSkinPict(left, top, right, bottom, picture, SKIN_ELEMENT_TRACKBALL, 0))
            return;
    }
    win2d_DrawBitmap(1, left, top, right, bottom, picture, 0);
}

Pt3D AxisVector(int16_t axis) {
    switch (axis) {
        case 1:
            return Pt3D(1, 0, 0);
        case 2:
            return Pt3D(0, 1, 0);
        default:
            return Pt3D(0, 0, 1);
    }
}

// The drawing mode of views in motion, and the normal one.
uint8_t DynamicMode() {
    return gRenderOptions != nullptr ? gRenderOptions->dynamicMode : 1;
}

}  // namespace

bool TrackballServices::HiddenInstance() const {
    return app_IsHidden();
}

TrackballServices& tball_Services() {
    return g_services != nullptr ? *g_services : g_defaultServices;
}

void tball_SetServices(TrackballServices* services) {
    g_services = services;
}

double TBALL_CheckAngle(double angle) {
    // NaN compares false with both bounds, so it needs its own test. Values out of range are
    // replaced, not wrapped: 400 gives 5, not 40, while 360 and -360 themselves pass.
    return angle > 360.0 || angle < -360.0 || std::isnan(angle) ? kDefaultAngle : angle;
}

void TBALL_Create() {
    if (gTrackball != nullptr)
        return;
    gTrackball = new TrackballPanel();
    {
        IniFile prefs(app_Services().PreferencesPath(), false);
        gTrackball->angle =
            TBALL_CheckAngle(prefs.GetDFLOAT(TBALL_INI_SECTION, TBALL_INI_ANGLE, kDefaultAngle));
    }
    int16_t id = -1;
    // The panel object stays even when no window could be made; a later call then returns early
    // and does not try again.
    if (win_CreateWindow(kLeft, kTop, kRight, kBottom, WIN_KIND_TRACKBALL, nullptr, &id) != 0) {
        gTrackball->window = id;
        win_SetWindowTitle(id, view_Text(TBALL_STR_TITLE).c_str());
    }
    if (globals != nullptr) {
        globals->SetPaletteId(TBALL_PALETTE_SLOT, gTrackball->window);
        globals->SetPaletteShown(TBALL_PALETTE_SLOT, false);
    }
}

void TBALL_Destroy() {
    if (gTrackball == nullptr)
        return;
    // The palette slot is emptied first, so it never names a window that is already gone.
    if (globals != nullptr) {
        globals->SetPaletteId(TBALL_PALETTE_SLOT, -1);
        globals->SetPaletteShown(TBALL_PALETTE_SLOT, false);
    }
    {
        IniFile prefs(app_Services().PreferencesPath(), true);
        prefs.WriteFloat(TBALL_INI_SECTION, TBALL_INI_ANGLE, static_cast<float>(gTrackball->angle));
    }
    TableWindowRecord* record = nullptr;
    // The record leaves the window table before it is deleted, so the table holds no dangling
    // pointer.
    if (win_FindWindow(gTrackball->window, &record)) {
        win_RemoveWindow(gTrackball->window);
        delete record;
    }
    delete gTrackball;
    gTrackball = nullptr;
}

// ---- drawing ----

void TBALL_DrawFace(int16_t window, int16_t face, int16_t spin, int32_t picture) {
    win_ActivateWindow(window, 0);
    win_SetWindowTitle(window, view_Text(TBALL_STR_TITLE).c_str());
    win2d_SetPenStyle(1, 1, 1);
    // The compact face is the ball alone, without pad, spin button or corner buttons.
    if (face == TBALL_FACE_COMPACT) {
        DrawPicture(TBALL_PICT_BALL, 0, 0, kWidth, 105);
        return;
    }
    if (skin_Services().IsElementSkinned(SKIN_ELEMENT_TRACKBALL))
        DrawPicture(picture, 0, 0, kWidth, 105);
    else
        win2d_DrawBitmap(1, 0, 2, kWidth, 102, picture, 0);
    // The spin picture covers the pad's centre, the area TBALL_PadZone reports as zone 0.
    DrawPicture(spin != 0 ? TBALL_PICT_SPIN_ON : TBALL_PICT_SPIN_OFF, 35, 37, 65, 67);
    DrawPicture(TBALL_PICT_OPTIONS, 2, 2, 16, 16);
    DrawPicture(TBALL_PICT_FACE, 82, 2, 96, 16);
}

void TBALL_DrawTripod(bool show) {
    if (gCurView == nullptr)
        return;
    Pt3D axes[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
    // Directions through the view's rotation: view x to the right, y up.
    Pt3D_TransformDirections(3, axes, gCurView->Data().matrix);
    win2d_SetPenStyle(1, 1, 1);
    for (int i = 0; i < 3; ++i) {
        // Colours 2, 3 and 4 mark x, y and z. Hiding redraws the same lines in colour 1, which
        // covers the old ones only while the view's matrix is unchanged.
        win2d_SetPaletteColor(static_cast<int16_t>(show ? 2 + i : 1));
        // Screen y grows downwards, hence the minus. An axis pointing right ends at (90, 52), one
        // pointing up at (50, 10), and one along the line of sight shrinks to the point (50, 52).
        win2d_DrawLine(50, 52, static_cast<int16_t>(std::lround(50 + 40 * axes[i].x)),
                       static_cast<int16_t>(std::lround(52 - 42 * axes[i].y)));
    }
}

// Unlike TBALL_Draw, this leaves the panel's window active afterwards.
void TBALL_DrawBall() {
    if (gTrackball == nullptr || tball_Services().HiddenInstance())
        return;
    win_ActivateWindow(gTrackball->window, 0);
    DrawPicture(TBALL_PICT_BALL, 0, 0, kWidth, 105);
}

void TBALL_Draw(bool invalidateOnly) {
    if (!Shown())
        return;
    if (invalidateOnly) {
        win_InvalidateRect(gTrackball->window, 0, 0, kWidth, kHeight);
        return;
    }
    // The panel draws on its own window; whatever was the port before is the port after.
    Win2dDC* before = win2d_GetCurrentDC();
    TBALL_DrawFace(gTrackball->window, gTrackball->face, gTrackball->spin, gTrackball->pad);
    win2d_Services().DrawBevelButton(0, 105, kWidth, kHeight, 2);
    win2d_SetFont(0, 10, 0);
    Color8 text;
    win2d_GetSystemColor(3, &text);
    win2d_SetColor(text);
    if (gCurView != nullptr)
        win2d_DrawText(3, 117, gCurView->GetViewName());
    // Drawn after the face, whose ball picture would otherwise cover it.
    if (gTrackball->face == TBALL_FACE_COMPACT)
        TBALL_DrawTripod(true);
    win2d_SetCurrentDC(before);
}

void TBALL_ToggleFace() {
    if (gTrackball == nullptr)
        return;
    gTrackball->face = gTrackball->face == TBALL_FACE_COMPACT ? TBALL_FACE_FULL : TBALL_FACE_COMPACT;
    TBALL_Draw(true);
}

// ---- geometry ----

bool TBALL_InBall(int16_t x, int16_t y) {
    // Doubled coordinates keep the centre (50, 52.5) in whole numbers; the radius is about 49.2
    // pixels. For (50, 4), dy is -97 and 9409 lies inside; for (50, 3), dy is -99 and 9801 lies
    // outside.
    const int32_t dx = 2 * x - 100;
    const int32_t dy = 2 * y - 105;
    return dx * dx + dy * dy < 9696;
}

int16_t TBALL_PadZone(int16_t x, int16_t y) {
    // The border pixels 35 and 65 (37 and 67 down) belong to the outer zones. Zones run clockwise
    // from 1 at the top: (50, 10) gives 1, (90, 10) gives 2, (50, 52) gives 0. Points beyond the
    // panel get the nearest outer zone.
    const int column = x <= 35 ? 0 : (x >= 65 ? 2 : 1);
    const int row = y <= 37 ? 0 : (y >= 67 ? 2 : 1);
    static constexpr int16_t zones[3][3] = {{8, 1, 2}, {7, 0, 3}, {6, 5, 4}};
    return zones[row][column];
}

// ---- rotations ----

void TBALL_Rotate(ViewClass* view, int16_t frame, double angle, int16_t axis, const Pt3D& centre) {
    if (view == nullptr)
        view = viewtool_UseCustomView();
    if (view == nullptr)
        return;
    const ViewData& v = view->Data();
    const Pt3D direction = AxisVector(axis);
    // Working copies: the view keeps its old state, and v its matrices, until all three are
    // computed.
    Pt3D eye = v.eye;
    Pt3D target = v.reference;
    Pt3D up = v.up;
    if (frame == TBALL_FRAME_MODEL) {
        Matrix3D m;
        Matrix3D_RotationAboutAxis(centre, direction, angle, &m);
        Matrix3D_TransformPoint(&eye, v.eye, m);
        Matrix3D_TransformPoint(&target, v.reference, m);
        Pt3D_TransformDirections(1, &up, m);
    } else {
        // About a screen axis through the centre: into view space, turn, back.
        Pt3D viewCentre;
        Matrix3D_TransformPoint(&viewCentre, centre, v.matrix);
        Matrix3D m;
        Matrix3D_RotationAboutAxis(viewCentre, direction, angle, &m);
        // The product applies from left to right: view matrix, turn, inverse. The centre is
        // therefore converted to view space first, so that it stays fixed under the whole
        // transform.
        const Matrix3D whole = Matrix3D_Multiply(Matrix3D_Multiply(v.matrix, m), v.inverse);
        Matrix3D_TransformPoint(&eye, v.eye, whole);
        Matrix3D_TransformPoint(&target, v.reference, whole);
        Pt3D_TransformDirections(1, &up, whole);
    }
    view->SetEyeAndTarget(eye, target, up);
    // The panel may be the active window here, so the drawing window is made the port before the
    // redraw.
    if (globals != nullptr)
        win_ActivateWindow(globals->CurDrawWindow, 0);
    view_Host().Redraw(*view, DynamicMode());
}

void TBALL_RotateCommand(int16_t command) {
    if (gTrackball == nullptr || command < 0 || command > 3)
        return;
    // Even commands turn backwards, odd ones forwards; 0 and 1 use the screen's x axis, 2 and 3
    // its y axis. With an angle of 5, command 2 turns by -5 about y.
    const double angle = (command % 2 == 0 ? -1.0 : 1.0) * gTrackball->angle;
    TBALL_Rotate(nullptr, TBALL_FRAME_SCREEN, angle, command < 2 ? 1 : 2, gTrackball->centre);
}

bool TBALL_GetModelOrigin(Pt3D* point) {
    if (gTrackball == nullptr)
        return false;
    // The centre is written whatever the centre mode; the result alone tells whether it is fixed.
    // Without a panel the point stays untouched.
    if (point != nullptr)
        *point = gTrackball->centre;
    return gTrackball->centreMode == TBALL_CENTRE_FIXED;
}
