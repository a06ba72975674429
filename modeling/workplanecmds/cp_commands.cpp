// The work-plane commands (see cp_commands.h).
#include "modeling/workplanecmds/cp_commands.h"

#include <cstdio>
#include <memory>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/txt.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/cad_entities/workplane/cp_planes.h"
#include "modeling/cad_entities/workplane/cp_services.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_event.h"
#include "modeling/input/input_services.h"
#include "modeling/math/matrix3d.h"
#include "modeling/math/xform_build.h"
#include "modeling/ports/message_port.h"
#include "modeling/ports/refresh_port.h"
#include "modeling/preferences/prefs_manager.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/status/status_line.h"
#include "modeling/ui/controls/control_services.h"
#include "modeling/workplanecmds/cp_entityplane.h"

namespace {

// Text ids.
constexpr uint32_t kTextOffsetPrompt = 244;
constexpr uint32_t kTextEntityPrompt = 854;
constexpr uint32_t kTextThreePointsPrompt = 855;
constexpr uint32_t kTextOriginPrompt = 856;
constexpr uint32_t kTextNoPlane = 859;
constexpr uint32_t kTextNoPlaneTitle = 860;
constexpr uint32_t kTextNameTakenTitle = 5117;
constexpr uint32_t kTextEntityViewPrompt = 5313;

// The cursor every work-plane command shows while it runs.
constexpr int16_t kCommandCursor = INPUT_CURSOR_DEFAULT;
// The limits of the typed offset.
constexpr double kOffsetLimit = 1000.0;
// Plane names hold at most this many characters and a terminator.
constexpr int kNameLength = 128;

// This file holds the only copy of the grid state: it starts as shown on each run and changes only
// through cp_SetGridShown, while the triad's state lives in the preferences.
bool g_gridShown = true;

// The triad's one state is the General preferences' live state.
kelGeneralPrefsGroup* General() {
    // Null when there is no preferences manager; the triad then reads as hidden and setting it
    // does nothing.
    return gPrefsMgr != nullptr ? gPrefsMgr->general : nullptr;
}

void ShowPrompt(uint32_t id) {
    ui_ShowStatus(1, 0, app_Text(id).c_str());
}

// Returns a copy of the status text, so it must be taken before ShowPrompt puts up the command's
// own prompt. Without an edit bar it is empty.
std::string KeptPrompt() {
    return gDataEntryBar != nullptr ? gDataEntryBar->statusText : std::string();
}

// The drawing window activated and its view redrawn.
void RedrawDrawingWindow() {
    cp_Services().ActivateDrawWindow();
    refresh_Port().RedrawCurrentView();
}

// The rubber band of the three-point input: a line from the last point taken
// to the pointer, drawn in the feedback mode and erased before it moves.
class RubberBand {
  public:
    // Leaving the scope takes the last line off the display, however the input ended.
    ~RubberBand() { Erase(); }
    void Show(const Pt3D& from, const Pt3D& to) {
        // The old line goes first even when the new one would have no length, so a pointer resting
        // on the last point leaves no band at all.
        Erase();
        if (from == to)
            return;
        line_ = std::make_unique<LineClass>(&from, &to);
        line_->Draw(2);
    }
    void Erase() {
        // The line is undrawn with the same end points it was drawn with, so the object has to
        // live unchanged until this call.
        if (line_ != nullptr)
            line_->Draw(-2);
        line_.reset();
    }

  private:
    std::unique_ptr<LineClass> line_;
};

// The feedback is a plain function with no argument for the band, so it finds the band here.
// Non-null only while cp_PlaneBy3Points is tracking.
RubberBand* g_band = nullptr;

int16_t ThreePointFeedback(InputEvent* record, Pt3D pointer, int16_t phase) {
    if (g_band == nullptr || record == nullptr)
        return 0;
    // Before the first point there is nothing to draw from, and this test also keeps the index
    // NumPts - 1 below from becoming -1. On a click or drop the band is removed, and a later call
    // draws it from whichever point is then the last.
    if (record->NumPts == 0 || phase == INPUT_PHASE_CLICK || phase == INPUT_PHASE_DROP) {
        g_band->Erase();
        return 0;
    }
    // With two points taken NumPts is 2, so the band runs from Pts[1] to the pointer.
    g_band->Show(record->Pts[record->NumPts - 1], pointer);
    return 0;
}

// A quarter turn about the axis through O; the turned directions normalised.
Pt3D Turned(const Matrix3D& rotation, const Pt3D& direction) {
    Pt3D d = direction;
    Pt3D_TransformDirections(1, &d, rotation);
    return d;
}

Matrix3D QuarterTurn(const Pt3D& o, const Pt3D& axis) {
    Matrix3D rotation;
    Matrix3D_RotationAboutAxis(o, axis, 90.0, &rotation);
    return rotation;
}

// The naming loop: the dialog over the active plane's own frame until a free
// name is given or the dialog is cancelled; the active frame is stored under
// the name and made active.
void NamePlane() {
    CPClass* active = ActivePlane;
    if (active == nullptr)
        return;
    char name[kNameLength] = {};
    STR_CopyN(name, cp_DefaultName().c_str(), sizeof name);
    for (;;) {
        // The dialog receives the addresses of the active plane's own axes, normal and origin, not
        // copies, so what it writes there changes the plane at once. The display axes are
        // therefore updated after every round, before the result is looked at.
        const int ok = cp_EditPlaneDialog(name, sizeof name, &active->XAxis(), &active->YAxis(),
                                          &active->Normal(), &active->Origin(), false, false);
        // The typed frame is in force for input and drawing from here on.
        active->UpdateDisplayAxes();
        if (ok == 0)
            break;
        // An emptied name falls back to the default name and then passes the same check for
        // duplicates as a typed one.
        if (name[0] == '\0')
            STR_CopyN(name, cp_DefaultName().c_str(), sizeof name);
        // A name any stored plane holds, in any letter case, is refused:
        // stored planes are told apart by their names.
        if (cp_NameTaken(name, nullptr)) {
            // The fixed text takes 38 characters and a name at most 127, so with the terminator
            // 166 of the 192 bytes are used.
            char message[kNameLength + 64];
            std::snprintf(message, sizeof message, "The name \"%s\" already exists!\nTry Again!", name);
            message_Port().MessageBox(1, message, app_Text(kTextNameTakenTitle));
            // The next round starts with the refused name still in the buffer and the frame as
            // last edited.
            continue;
        }
        CPClass* plane = cp_FindNamedPlane(name, true);
        if (plane != nullptr) {
            active->SetName(name);
            plane->CopyPlane(*active);
            cp_SetActive(plane, true);
        }
        break;
    }
    // Reached after a cancel as well as after a naming.
    cp_UpdateMenu(nullptr);
}

// The cursor kept and the command cursor shown for the life of a command.
class CommandCursor {
  public:
    // The old cursor is read in the initialiser, before the body replaces it; 0 stands in when
    // there are no globals.
    CommandCursor() : kept_(globals != nullptr ? globals->CursorId : 0) {
        input_Services().SaveSnapState();
        input_SetCursorMode(INPUT_CURSOR_APPLY, kCommandCursor, Window());
    }
    // Being a destructor, this covers every early return of cp_DoCommand.
    ~CommandCursor() { input_SetCursorMode(INPUT_CURSOR_APPLY, kept_, Window()); }
    CommandCursor(const CommandCursor&) = delete;
    CommandCursor& operator=(const CommandCursor&) = delete;

  private:
    // Looked up anew at each call, so the old cursor goes back to the window that is current when
    // the command ends, and -1 is passed without globals.
    static int16_t Window() { return globals != nullptr ? globals->CurDrawWindow : -1; }
    int16_t kept_;
};

// Commands 18 and 19: a view switch of the active plane's window, its row
// checked as it now stands, the window redrawn and the menu refreshed.
void AfterViewSwitch(int16_t item, bool on) {
    cp_Services().CheckItem(CP_MENU, item, on);
    RedrawDrawingWindow();
    cp_UpdateMenu(nullptr);
}

}  // namespace

// Only x and y are given; the normal follows as x ^ y. That is (0,-1,0) for the usual definition
// and (-1,0,0) for the aerospace one. Either pointer may be null.
void cp_FrontAxes(Pt3D* x, Pt3D* y) {
    if (x != nullptr)
        *x = cp_Services().AerospaceViewDefs() ? Pt3D(0, -1, 0) : Pt3D(1, 0, 0);
    if (y != nullptr)
        *y = Pt3D(0, 0, 1);
}

// Here x ^ y gives (1,0,0), or (0,-1,0) with the aerospace definitions.
void cp_RightAxes(Pt3D* x, Pt3D* y) {
    if (x != nullptr)
        *x = cp_Services().AerospaceViewDefs() ? Pt3D(1, 0, 0) : Pt3D(0, 1, 0);
    if (y != nullptr)
        *y = Pt3D(0, 0, 1);
}

// The first point is the origin, the second gives the direction of x, and the third only the side
// on which y lies. Points (0,0,0), (2,0,0) and (1,3,0) give x (1,0,0), normal (0,0,1) and y
// (0,1,0). On false the outputs are untouched; any of them may be null.
bool cp_PlaneBy3Points(Pt3D* x, Pt3D* y, Pt3D* n, Pt3D* o) {
    const std::string kept = KeptPrompt();
    ShowPrompt(kTextThreePointsPrompt);
    bool made = false;
    {
        RubberBand band;
        g_band = &band;
        InputEvent record(3, 3);
        record.Feedback = ThreePointFeedback;
        record.input_TrackPoints(INPUT_TRACK_MIN);
        // Cleared before the band goes out of scope, so the feedback can never reach a destroyed
        // object.
        g_band = nullptr;
        if (gLeaveTool == 0 && record.NumPts >= 3) {
            const Pt3D p0 = record.Pts[0], p1 = record.Pts[1], p2 = record.Pts[2];
            Pt3D ax = p1 - p0, v = p2 - p0;
            ax.Normalize();
            v.Normalize();
            Pt3D normal = ax ^ v;
            // Collinear or coincident points have no plane.
            if (normal.Normalize() && normal.Length() > 0.0001) {
                if (n != nullptr)
                    *n = normal;
                if (x != nullptr)
                    *x = ax;
                // Built from the normal and x rather than from the third point, so y is square to
                // x whatever angle was picked, and already of unit length.
                if (y != nullptr)
                    *y = normal ^ ax;
                if (o != nullptr)
                    *o = p0;
                made = true;
            }
        }
    }
    ui_ShowStatus(1, 0, kept.c_str());
    return made;
}

// Nothing tells the caller that no point was taken: the origin simply keeps its value.
void cp_PickOrigin(Pt3D* o) {
    const std::string kept = KeptPrompt();
    ShowPrompt(kTextOriginPrompt);
    InputEvent record(1, 1);
    record.input_TrackPoints(INPUT_TRACK_MIN);
    if (gLeaveTool == 0 && record.NumPts >= 1 && o != nullptr)
        *o = record.Pts[0];
    ui_ShowStatus(1, 0, kept.c_str());
}

void cp_OffsetAlongNormal(const Pt3D& n, Pt3D* o) {
    if (o == nullptr)
        return;
    double value = 0.0;
    if (input_PromptValue(app_Text(kTextOffsetPrompt).c_str(), -kOffsetLimit, kOffsetLimit, &value) == 0)
        return;
    // The limits are passed for the number in display units; the conversion to a distance comes
    // after. With normal (0,0,1), a distance of 5 moves origin (1,2,0) to (1,2,5).
    const double distance = UNIT_FromDisplay(value, UNIT_DOCUMENT);
    Pt3D step;
    Pt3D_WithLength(&step, n, distance);
    *o = *o + step;
}

// x stays, y is turned, and n is then rebuilt from the new y, so the order matters and the frame
// stays right-handed. With x (1,0,0), a turn that takes y to (0,0,1) makes n (0,-1,0). The axis
// pointers must not be null.
void cp_RotateAboutX(const Pt3D& o, Pt3D* x, Pt3D* y, Pt3D* n) {
    const Matrix3D r = QuarterTurn(o, *x);
    *y = Turned(r, *y);
    *n = *x ^ *y;
}

void cp_RotateAboutY(const Pt3D& o, Pt3D* x, Pt3D* y, Pt3D* n) {
    const Matrix3D r = QuarterTurn(o, *y);
    *x = Turned(r, *x);
    *n = *x ^ *y;
}

// The matrix is made once, before either axis changes, so both turn by the same amount; n is the
// axis and stays.
void cp_RotateAboutNormal(const Pt3D& o, Pt3D* x, Pt3D* y, Pt3D* n) {
    const Matrix3D r = QuarterTurn(o, *n);
    *x = Turned(r, *x);
    *y = Turned(r, *y);
}

// Frame commands work on copies and write to a plane only at the end, so a failed or abandoned one
// leaves the planes alone. Naming and the display switches act directly inside their cases. The
// result is 1 when the end is reached or the tool is being left, and 0 for a failure and also for
// the naming, axes and dimension commands, which finish in their own case.
int16_t cp_DoCommand(int16_t item) {
    CPClass* active = ActivePlane;
    if (active == nullptr)
        return 0;
    CommandCursor cursor;
    Pt3D o = active->Origin(), x = active->XAxis(), y = active->YAxis(), n = active->Normal();
    // A plane set here is made active as it is; otherwise the frame flag decides whether o, x, y
    // and n are written to the current plane.
    CPClass* chosen = nullptr;
    bool frame = true;
    switch (item) {
        case CP_CMD_WORLD:
            chosen = cp_GetGlobalPlane(true);
            break;
        case CP_CMD_FRONT:
            // This case and the next ones that set only x and y leave the old normal in n, which
            // goes to cp_SpanAxes by address before it is stored.
            cp_FrontAxes(&x, &y);
            break;
        case CP_CMD_RIGHT:
            cp_RightAxes(&x, &y);
            break;
        case CP_CMD_TOP:
            x = Pt3D(1, 0, 0);
            y = Pt3D(0, 1, 0);
            break;
        case CP_CMD_VIEW:
            if (const CPView* view = cp_Services().CurrentView(); view != nullptr) {
                // Subtracting the mapped origin removes the view's offset and leaves pure
                // directions: if (0,0,0) maps to (10,20,5) and (1,0,0) to (10,21,5), x is (0,1,0).
                // Without a view the active plane's axes stay.
                const Pt3D w0 = view->ViewToWorld(Pt3D(0, 0, 0));
                x = view->ViewToWorld(Pt3D(1, 0, 0)) - w0;
                y = view->ViewToWorld(Pt3D(0, 1, 0)) - w0;
            }
            break;
        case CP_CMD_THREE_POINTS:
            if (!cp_PlaneBy3Points(&x, &y, &n, &o))
                return 0;
            break;
        case CP_CMD_ENTITY:
        case CP_CMD_ENTITY_VIEW: {
            const uint32_t prompt = item == CP_CMD_ENTITY ? kTextEntityPrompt : kTextEntityViewPrompt;
            if (!cp_PlaneFromEntity(&x, &y, &n, &o, app_Text(prompt).c_str()))
                return 0;
            break;
        }
        case CP_CMD_ORIGIN:
            cp_PickOrigin(&o);
            break;
        case CP_CMD_OFFSET:
            cp_OffsetAlongNormal(n, &o);
            break;
        case CP_CMD_NAME:
            NamePlane();
            return 0;
        case CP_CMD_TRIAD:
            cp_SetTriadShown(!cp_TriadShown());
            // The state is read back rather than assumed, because without preferences the switch
            // does not take and the row must stay unchecked.
            cp_Services().CheckItem(CP_MENU, CP_CMD_TRIAD, cp_TriadShown());
            RedrawDrawingWindow();
            frame = false;
            break;
        case CP_CMD_GRID:
            cp_SetGridShown(!g_gridShown);
            cp_Services().CheckItem(CP_MENU, CP_CMD_GRID, g_gridShown);
            RedrawDrawingWindow();
            frame = false;
            break;
        case CP_CMD_AXES:
            active->SetFlag(active->GetFlag() != 0 ? 0 : 1);
            AfterViewSwitch(CP_CMD_AXES, active->GetFlag() != 0);
            return 0;
        case CP_CMD_DIM:
            if (globals != nullptr) {
                globals->DimOffPlane = globals->DimOffPlane != 0 ? 0 : 1;
                AfterViewSwitch(CP_CMD_DIM, globals->DimOffPlane != 0);
            }
            return 0;
        case CP_CMD_TURN_X:
            cp_RotateAboutX(o, &x, &y, &n);
            break;
        case CP_CMD_TURN_Y:
            cp_RotateAboutY(o, &x, &y, &n);
            break;
        case CP_CMD_TURN_NORMAL:
            cp_RotateAboutNormal(o, &x, &y, &n);
            break;
        default:
            // Numbers without a command change nothing.
            frame = false;
            break;
    }
    // Tested after the switch so that leaving during a pick or prompt drops the working frame; a
    // display switch has already taken effect by then.
    if (gLeaveTool != 0)
        return 1;
    if (chosen != nullptr) {
        cp_SetActive(chosen, true);
    } else if (frame) {
        // The display switches and unknown numbers leave every plane and the
        // active choice as they were; a new frame goes into the current plane.
        if (!cp_SpanAxes(x, y, &n)) {
            message_Port().MessageBox(1, app_Text(kTextNoPlane), app_Text(kTextNoPlaneTitle));
            return 0;
        }
        CPClass* current = cp_GetCurrentPlane(true);
        if (current == nullptr)
            return 0;
        // The values are copies, so this holds even when the current plane is the active one they
        // came from. The whole frame is in place before the plane is made active.
        current->Origin() = o;
        current->XAxis() = x;
        current->YAxis() = y;
        current->Normal() = n;
        cp_SetActive(current, true);
    }
    input_StillDown();
    return 1;
}

bool cp_TriadShown() {
    const kelGeneralPrefsGroup* general = General();
    return general != nullptr && general->triadShown != 0;
}

bool cp_GridShown() {
    return g_gridShown;
}

void cp_SetTriadShown(bool shown) {
    if (kelGeneralPrefsGroup* general = General())
        general->SetTriadShown(shown ? 1 : 0);
}

// Sets the state only; the check mark and the redraw are up to the caller, as in the grid command.
void cp_SetGridShown(bool shown) {
    g_gridShown = shown;
}

// Sets the four rows from the live states without redrawing. A row whose source is absent, such as
// the axes row with no active plane, is unchecked.
void cp_UpdateSwitchChecks() {
    CPServices& s = cp_Services();
    s.CheckItem(CP_MENU, CP_CMD_TRIAD, cp_TriadShown());
    s.CheckItem(CP_MENU, CP_CMD_GRID, g_gridShown);
    s.CheckItem(CP_MENU, CP_CMD_AXES, ActivePlane != nullptr && ActivePlane->GetFlag() != 0);
    s.CheckItem(CP_MENU, CP_CMD_DIM, globals != nullptr && globals->DimOffPlane != 0);
}
