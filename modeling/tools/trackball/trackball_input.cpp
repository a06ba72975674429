// The trackball panel's mouse handling: the views menu of the strip, the
// corner buttons, the free and constrained drags of the compact face, the
// pad's steps and spins, and the rotation options (see trackball.h). Every
// loop here reads its input through the central event getter, so journals
// drive the panel as they drive everything else.
#include <cmath>
#include <cstdio>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/cad_entities/workplane/cp_planes.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_camera.h"
#include "modeling/display/view/view_commands.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/view/view_list.h"
#include "modeling/display/view/view_saved.h"
#include "modeling/display/view/view_text.h"
#include "modeling/display/window/window_document.h"
#include "modeling/display/window/window_table.h"
#include "modeling/input/input_services.h"
#include "modeling/input/input_wait.h"
#include "modeling/math/xform_build.h"
#include "modeling/ports/solid_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/trackball/trackball.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/wintablewin.h"

namespace {

// The standard views' names in the strip's menu, after the work-plane view.
constexpr uint32_t kMenuTexts[] = {5312, 4013, 566, 565, 4012, 4014, 2139, 567, 568};
// Set while TBALL_OnDoubleClick runs. Its drag, release wait and options dialog can take further
// input before it returns, and a call arriving in that time is dropped instead of starting a
// second dialog or drag.
bool g_doubleClickRunning = false;
int g_nextUserView = 1;

uint8_t DynamicMode() {
    return gRenderOptions != nullptr ? gRenderOptions->dynamicMode : 1;
}

// Both modes fall back to 1 without render options, so they compare equal then and FreeDrag leaves
// out its closing redraw.
uint8_t NormalMode() {
    return gRenderOptions != nullptr ? gRenderOptions->staticMode : 1;
}

int16_t CurrentWindow() {
    return globals != nullptr ? globals->CurDrawWindow : -1;
}

// Waits in the getter until no mouse button is held.
void WaitForRelease() {
    // The button state is refreshed by taking events, so the loop has to keep calling the getter.
    // A raised leave flag ends the wait even with a button still down.
    while (win_EventState().ButtonState != 0 && gLeaveTool == 0)
        win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, WIN_WAIT);
}

// The user view is recognised by its name, compared with the same text table entry that names it,
// so the test holds in whatever language the texts are.
bool IsUserView() {
    return gCurView != nullptr && view_Text(TBALL_STR_USER_VIEW) == gCurView->GetViewName();
}

// The current window shows the rotatable user view; its title and the panel follow.
void SwitchToUserView() {
    viewtool_UseCustomView();
    win_UpdateTitle(CurrentWindow());
    TBALL_Draw(false);
}

bool AnySelected() {
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (EntData* entity = e->GetEntity(); entity != nullptr && entity->Flags().IsSelected() != 0)
            return true;
    return false;
}

// The pad picture and the centre button as the panel's state says.
void DrawPad() {
    if (gTrackball == nullptr)
        return;
    // The drawing context is put back afterwards, because a pad redraw can come in the middle of
    // other drawing.
    Win2dDC* before = win2d_GetCurrentDC();
    TBALL_DrawFace(gTrackball->window, gTrackball->face, gTrackball->spin, gTrackball->pad);
    win2d_SetCurrentDC(before);
}

// A point of the panel on the unit sphere of the free-drag ball.
Pt3D SpherePoint(int16_t x, int16_t y) {
    // The ball's centre is (50, 52) and its radius 50; y is flipped because panel y grows
    // downwards. The point (75, 52) gives px 0.5, py 0 and a height of sqrt(0.75), about 0.866.
    double px = (x - 50) / 50.0;
    double py = (52 - y) / 50.0;
    const double d = px * px + py * py;
    // Outside the ball there is no height to take a root of, so the point is pulled back to the
    // rim: (150, 52) has px 2 and becomes (1, 0, 0). A drag that leaves the ball therefore goes on
    // as a roll along its edge.
    if (d >= 1.0) {
        const double r = std::sqrt(d);
        return Pt3D(px / r, py / r, 0.0);
    }
    return Pt3D(px, py, std::sqrt(1.0 - d));
}

// Carries the view's camera through M given in view space: into view space,
// M, and back.
void TurnInViewSpace(ViewClass* view, const Matrix3D& m) {
    const ViewData& v = view->Data();
    // The product applies from left to right: world to view space, the turn, then back to world.
    // Eye and target go through it as points, up as a direction, so that the shift to and from the
    // rotation centre does not bend it.
    const Matrix3D whole = Matrix3D_Multiply(Matrix3D_Multiply(v.matrix, m), v.inverse);
    Pt3D eye, target, up = v.up;
    Matrix3D_TransformPoint(&eye, v.eye, whole);
    Matrix3D_TransformPoint(&target, v.reference, whole);
    Pt3D_TransformDirections(1, &up, whole);
    view->SetEyeAndTarget(eye, target, up);
    win_ActivateWindow(CurrentWindow(), 0);
    view_Host().Redraw(*view, DynamicMode());
}

void RedrawBallAndTripod() {
    Win2dDC* before = win2d_GetCurrentDC();
    TBALL_DrawBall();
    TBALL_DrawTripod(true);
    win2d_SetCurrentDC(before);
}

// Turns the view in steps until the leave flag is raised or a mouse button
// is pressed.
void Spin(double angle, const Pt3D& centre) {
    // The angle and centre stay as they were at the start of the spin, while the frame and axis
    // are read from the panel again at each step.
    viewtool_UseCustomView();
    InputServices& input = input_Services();
    const int16_t option = input.SnapOption();
    input.SetSnapOption(0);
    // The press that started the spin must be over first, or it would be taken below as the press
    // that stops it.
    WaitForRelease();
    ViewClass* spun = gCurView;
    while (gLeaveTool == 0) {
        // A press in any of the events drained before a step is remembered here, so that a later
        // event without a button cannot hide it. The limit of 1000 events keeps a steady stream of
        // input from holding up the rotation for good.
        bool pressed = false;
        // Everything queued is taken before the next step.
        for (int guard = 0; guard < 1000 && gLeaveTool == 0; ++guard) {
            int16_t button = 0;
            if (globals != nullptr)
                globals->EventReady = 0;
            input_GetEvent(nullptr, nullptr, nullptr, &button, INPUT_WAIT_IDLE, nullptr);
            pressed = pressed || button != 0;
            if (globals == nullptr || globals->EventReady != 0)
                break;
        }
        if (pressed || gLeaveTool != 0)
            break;
        // Handling events may have made another view current. The spin then carries on in that
        // one, once it has been switched to the user view.
        if (gCurView != spun) {
            SwitchToUserView();
            spun = gCurView;
        }
        TBALL_Rotate(gCurView, gTrackball->frame, angle, gTrackball->axis, centre);
    }
    // All ways out of the loop come through here, so the snap option set to 0 above gets its old
    // value back.
    input.SetSnapOption(option);
}

// Zone 1..8 of the pad: the axis, the sign of the step and whether it turns
// once (direction 4 or 3) or spins (2 or 0).
struct PadArrow {
    int16_t axis;
    bool positive;
};
// Indexed by pad zone; entry 0 is a filler, since PressPad looks up arrows for nonzero zones.
// Opposite side arrows share an axis with opposite signs (1 and 5 on axis 1, 3 and 7 on axis 2),
// while opposite corners are equal: 2 and 6 on axis 5, 4 and 8 on axis 4.
constexpr PadArrow kArrows[9] = {{0, true},  {1, true},  {5, false}, {2, false}, {4, true},
                                 {1, false}, {5, false}, {2, true},  {4, true}};

void PressPad(int16_t x, int16_t y) {
    const int16_t zone = TBALL_PadZone(x, y);
    bool spinEnded = false;
    if (zone == 0) {
        // The centre button just toggles the spin mode and turns nothing itself; the mode decides
        // what the next arrow press does.
        gTrackball->spin = gTrackball->spin != 0 ? 0 : 1;
        gTrackball->pad = TBALL_PICT_PAD;
        spinEnded = gTrackball->spin == 0;
    } else {
        gTrackball->pad = TBALL_PICT_PAD + zone;
        if (!IsUserView())
            SwitchToUserView();
    }
    // Drawn before the step, because a spin does not return until it is stopped and the pressed
    // arrow has to show meanwhile.
    DrawPad();
    if (zone != 0) {
        const PadArrow& arrow = kArrows[zone];
        gTrackball->axis = arrow.axis;
        const bool spin = gTrackball->spin != 0;
        // Zone 5 is negative on axis 1, so it gives direction 3, a single step of -angle, with the
        // centre button out, and direction 0, a spin of -angle, with it pressed in.
        TBALL_Step(spin ? (arrow.positive ? 2 : 0) : (arrow.positive ? 4 : 3));
    }
    // While spin mode stays on, the arrow last used keeps its pressed picture; otherwise the plain
    // pad returns as soon as the step is done.
    if (gTrackball->spin == 0) {
        gTrackball->pad = TBALL_PICT_PAD;
        DrawPad();
    }
    if (spinEnded)
        app_LeaveTool();
    WaitForRelease();
}

// Drags inside the ball of the compact face: the view follows the pointer,
// or turns in steps about a model axis while X, Y or Z is held.
void FreeDrag(int16_t x, int16_t y) {
    TrackballServices& services = tball_Services();
    layer_Services().auxview_DeactivateAll();
    viewtool_UseCustomView();
    win_WindowCommand(CurrentWindow(), 2);
    win_UpdateTitle(CurrentWindow());
    InputServices& input = input_Services();
    // The drag runs with snapping set to 0; the old option is restored at the very end, after the
    // closing redraws.
    const int16_t option = input.SnapOption();
    input.SetSnapOption(0);
    if (DynamicMode() != 1)
        services.PrepareFacets();
    ViewClass* view = gCurView;
    Pt3D centre;
    if (view != nullptr) {
        // The centre is needed in view space, where the drag turns the camera. The box centre is
        // asked for with perspective switched off for the moment, around the selected entities if
        // there are any, else around what the window shows. The fixed centre is kept in world
        // units and goes through the view matrix instead.
        if (gTrackball->centreMode == TBALL_CENTRE_MODEL_BOX) {
            const bool perspective = view->IsPerspective();
            view->SetPerspective(0);
            Pt3D min, max;
            entlist_GetModelBox(AnySelected() ? MODELBOX_MARKED_VIEW : MODELBOX_IN_WINDOW, &centre, &min,
                                &max);
            view->SetPerspective(perspective ? 1 : 0);
        } else {
            Matrix3D_TransformPoint(&centre, gTrackball->centre, view->Data().matrix);
        }
    }
    TBALL_Draw(true);
    gl_Frame(4, nullptr, 0);
    solid_Port().SolidsRotating(true);
    const int16_t panel = gTrackball->window;
    gTrackball->dragDirection = 0;
    int16_t previousX = x, previousY = y;
    // With the mouse captured the panel keeps receiving moves after the pointer has left its small
    // window. The capture, like the rotating state of the solids, must be released after the loop.
    win_CaptureMouse(panel, true);
    while (view != nullptr && win_EventState().ButtonState == 1 && gLeaveTool == 0) {
        int16_t h = 0, v = 0, buttons = 0, window = -1;
        uint8_t key = 0;
        win_GetNextEvent(&h, &v, &key, &buttons, &window, WIN_WAIT);
        if (window != panel)
            continue;
        // Horizontal jitter of up to 2 pixels without vertical motion is no move.
        const bool moved = !(std::abs(h - previousX) <= 2 && v == previousY);
        // The constrained drag is asked first. It answers true whenever an axis key is down, even
        // for a move too small to turn anything, so that free turning does not mix into it.
        if (buttons == 1 && moved && !TBALL_AxisDrag(h, v, &previousX, &previousY)) {
            if (gCurView != view) {
                viewtool_UseCustomView();
                view = gCurView;
            }
            if (view != nullptr) {
                Matrix3D rotation;
                // On the sphere a move through the middle tilts the view and a move along the rim
                // rolls it. From (50, 52) to (75, 52) the points are (0, 0, 1) and (0.5, 0,
                // 0.866), 30 degrees apart about the vertical screen axis.
                rotation.RotationBetween(SpherePoint(h, v), SpherePoint(previousX, previousY));
                Matrix3D toCentre, back;
                toCentre.Translate(-centre.x, -centre.y, -centre.z);
                back.Translate(centre.x, centre.y, centre.z);
                // Shifting the centre to the origin, turning and shifting back leaves the centre
                // in place on the screen.
                TurnInViewSpace(view, Matrix3D_Multiply(Matrix3D_Multiply(toCentre, rotation), back));
                RedrawBallAndTripod();
                // The camera already holds the turn made so far, so the next move must be measured
                // from this point and not from where the drag began.
                previousX = h;
                previousY = v;
            }
        }
        gl_Frame(5, nullptr, 0);
    }
    win_CaptureMouse(panel, false);
    gl_Frame(5, nullptr, 0);
    solid_Port().SolidsRotating(false);
    win_ActivateWindow(CurrentWindow(), 0);
    services.RedrawSketchMark();
    // The last frame of the drag was drawn in the dynamic mode; a further redraw is needed just
    // when the normal mode differs from it.
    if (gCurView != nullptr && DynamicMode() != NormalMode())
        view_Host().Redraw(*gCurView, NormalMode());
    entlist_SetExtentsStale(1);
    input.SetSnapOption(option);
    win2d_SetPenStyle(1, 1, 1);
    cp_UpdateMenu(ActivePlane);
}

// The menu of the view strip at a panel point.
void ViewsMenu(int16_t x, int16_t y) {
    PopupMenu menu(TBALL_VIEWS_MENU);
    // Item numbers are positions in this list plus one: the nine standard names take 1 to 9 and
    // saved views follow. With two saved views the save item is 12.
    std::vector<std::string> names;
    for (uint32_t id : kMenuTexts)
        names.push_back(view_Text(id));
    for (int n = 1; n <= view_CountNamedViews(); ++n)
        if (ViewClass* named = view_NamedViewAt(n))
            names.emplace_back(named->GetViewName());
    const std::string current = gCurView != nullptr ? gCurView->GetViewName() : "";
    for (std::size_t i = 0; i < names.size(); ++i) {
        menu.AddItem(static_cast<int32_t>(i + 1), names[i].c_str());
        if (names[i] == current)
            menu.CheckItem(static_cast<int32_t>(i + 1), true);
    }
    menu.AddSeparator();
    const auto saveItem = static_cast<int32_t>(names.size() + 1);
    menu.AddItem(saveItem, view_Text(TBALL_STR_SAVE_VIEW).c_str());
    int32_t menuNumber = 0;
    const int32_t choice = menu.TrackInWindow(gTrackball->window, x, y, 0, &menuNumber);
    // The first item is a command, not a view with a name to select. A choice outside 1 to
    // saveItem falls through all the branches and changes nothing.
    if (choice == 1) {
        if (gCurView != nullptr)
            gCurView->DoCommand(VIEW_CMD_DEFINE_PLANE_AND_LOOK);
    } else if (choice >= 2 && choice < saveItem) {
        view_SelectViewByName(names[static_cast<std::size_t>(choice - 1)].c_str(), 1);
    } else if (choice == saveItem && gCurView != nullptr && ViewList != nullptr) {
        // The next free name of the counter, so that every saved view can be chosen by its name.
        char name[32];
        do
            std::snprintf(name, sizeof name, "UserView%d", g_nextUserView++);
        while (view_NameIsFree(name) == 0);
        auto* copy = static_cast<ViewClass*>(gCurView->Clone(Matrix3D()));
        if (copy != nullptr) {
            copy->SetViewName(name);
            // The list takes over the copy when Append succeeds; when it fails the copy still
            // belongs to this function and is deleted.
            if (ViewList->Append(copy))
                view_BuildViewMenu();
            else
                delete copy;
        }
    }
}

}  // namespace

void TBALL_Step(int16_t direction) {
    if (gTrackball == nullptr || direction == 1)
        return;
    // This centre is in world units, unlike the view-space one of the free drag. In model-box mode
    // the box centre replaces the fixed one, and a spin keeps it until it ends.
    Pt3D centre = gTrackball->centre;
    if (gTrackball->centreMode == TBALL_CENTRE_MODEL_BOX) {
        Pt3D min, max;
        entlist_GetModelBox(MODELBOX_WORLD, &centre, &min, &max);
    }
    const double angle = gTrackball->angle;
    switch (direction) {
        case 4:
            TBALL_Rotate(nullptr, gTrackball->frame, angle, gTrackball->axis, centre);
            break;
        case 3:
            TBALL_Rotate(nullptr, gTrackball->frame, -angle, gTrackball->axis, centre);
            break;
        case 2:
            Spin(angle, centre);
            break;
        case 0:
            Spin(-angle, centre);
            break;
        default:
            break;
    }
    // Reached after a single step or once a whole spin is over, since Spin returns only then.
    entlist_SetExtentsStale(1);
}

bool TBALL_AxisDrag(int16_t x, int16_t y, int16_t* previousX, int16_t* previousY) {
    if (gTrackball == nullptr)
        return false;
    // With several keys down X goes before Y and Y before Z.
    const int16_t axis = win_IsKeyDown('X') ? 1 : win_IsKeyDown('Y') ? 2 : win_IsKeyDown('Z') ? 3 : 0;
    if (axis == 0)
        return false;
    const int dx = *previousX - x;
    const int dy = *previousY - y;
    // The previous point is left alone here, so slow movement adds up: 3 pixels and then 2 more in
    // the same direction reach the 5 that make a step.
    if (std::abs(dx) < 5 && std::abs(dy) < 5)
        return true;
    // The larger of the two movements gives the sign, and right or down is negative: from (50, 52)
    // to (58, 49) dx is -8 and dy 3, so the direction is -1. On an exact diagonal the last
    // direction is kept, and before the first one nothing turns. The length of the move does not
    // matter; each use gives one step of the panel's angle.
    if (std::abs(dx) != std::abs(dy)) {
        const int larger = std::abs(dx) > std::abs(dy) ? dx : dy;
        gTrackball->dragDirection = larger < 0 ? -1 : 1;
    }
    if (gTrackball->dragDirection != 0)
        TBALL_Rotate(gCurView, TBALL_FRAME_MODEL, gTrackball->dragDirection * gTrackball->angle, axis,
                     gTrackball->centre);
    RedrawBallAndTripod();
    *previousX = x;
    *previousY = y;
    return true;
}

void TBALL_OnMouseDown(int16_t x, int16_t y) {
    if (gTrackball == nullptr)
        return;
    // The strip lies below the ball, so it can be tested first, and it works the same in both
    // faces.
    if (y >= 106 && y <= 119) {
        ViewsMenu(x, y);
        return;
    }
    // The corner squares lie wholly outside the ball: their innermost point (15, 15) gives 70
    // squared plus 75 squared, 10525, which is above 9696.
    if (!TBALL_InBall(x, y)) {
        if (x >= 0 && x <= 15 && y >= 0 && y <= 15) {
            TBALL_OnDoubleClick(x, y);
        } else if (x >= 85 && x <= 100 && y <= 15) {
            TBALL_ToggleFace();
            WaitForRelease();
        }
        return;
    }
    // Remembered before the press is handled, because PressPad can toggle the spin; the interface
    // must be shown again exactly when it was hidden here.
    const bool spinning = gTrackball->spin != 0;
    if (spinning)
        render_HideInterface(true, false);
    if (gTrackball->face == TBALL_FACE_COMPACT)
        FreeDrag(x, y);
    else
        PressPad(x, y);
    if (spinning)
        render_HideInterface(false, false);
}

void TBALL_OnDoubleClick(int16_t x, int16_t y) {
    if (gTrackball == nullptr || g_doubleClickRunning)
        return;
    g_doubleClickRunning = true;
    if (TBALL_InBall(x, y)) {
        TBALL_OnMouseDown(x, y);
    } else if (x >= 85 && x <= 100 && y <= 15) {
        TBALL_ToggleFace();
        WaitForRelease();
    } else {
        // The dialog works on a copy with the centre in display units, so a cancel leaves the
        // panel untouched. On OK the centre is converted back and the angle passes the range
        // check.
        TrackballOptions options;
        options.frame = gTrackball->frame;
        options.centreMode = gTrackball->centreMode;
        UNIT_PointToDisplay(&options.centre, gTrackball->centre, -1);
        options.angle = gTrackball->angle;
        options.face = gTrackball->face;
        if (tball_Services().RotationOptions(&options)) {
            gTrackball->frame = options.frame;
            gTrackball->centreMode = options.centreMode;
            UNIT_PointFromDisplay(&gTrackball->centre, options.centre, -1);
            gTrackball->angle = TBALL_CheckAngle(options.angle);
        }
    }
    g_doubleClickRunning = false;
}
