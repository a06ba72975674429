// The extrusion vector dragged out of a profile's plane (see profile_drag.h).
#include "modeling/tools/profiles/profile_drag.h"

#include <cmath>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/display/view/view.h"
#include "modeling/input/input_event.h"
#include "modeling/input/input_services.h"
#include "modeling/shell/app_state.h"
#include "modeling/snap/scdata.h"
#include "modeling/snap/snap_kinds.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/profiles/profile_frame.h"

namespace {

// A normal this close to the line of sight (about 10 degrees) shows no depth.
constexpr double kAlongSight = 0.985;
// Vectors shorter than this draw no arrow.
constexpr double kNoLength = 1e-9;

// The unit direction of the line of sight through a point, from the viewer.
Pt3D SightThrough(const Pt3D& point) {
    if (gCurView == nullptr)
        return {0, 0, -1};
    const ViewData& view = gCurView->Data();
    Pt3D d = gCurView->IsPerspective() ? point - view.eye : view.reference - view.eye;
    if (!d.Normalize())
        d = gCurView->ViewDirection() * -1.0;
    return d;
}

// Up the screen, in the model.
Pt3D ScreenUp() {
    if (gCurView == nullptr)
        return {0, 1, 0};
    const Matrix3D& inverse = gCurView->Data().inverse;
    Pt3D up(inverse.m[1][0], inverse.m[1][1], inverse.m[1][2]);
    if (!up.Normalize())
        up = Pt3D(0, 1, 0);
    return up;
}

// A snap onto an entity, unlike none, the grid's or an alignment line's:
// those move the cursor in the work plane (or along a line through the first
// point), which says nothing of the depth the user points at.
bool Aimed() {
    const int16_t kind = input_Services().SnapKind();
    return kind != SNAP_NONE && kind != SNAP_GRID && kind != SNAP_ALIGNMENT;
}

// Where the cursor is: the snapped point when it snapped onto an entity,
// else the pointer's own pixel carried onto the work plane.
Pt3D CursorAt(const Pt3D& snapped) {
    if (Aimed() || gSCData == nullptr)
        return snapped;
    return input_PointerToModel(gSCData->snap.cursorX, gSCData->snap.cursorY);
}

// The rubber-band arrow, drawn on the drawing window's overlay in black,
// solid, one pixel, not-xor: drawing the same arrow again takes it away.
class Band {
  public:
    void Show(const Pt3D& from, const Pt3D& to) {
        Hide();
        if ((to - from).Length() < kNoLength)
            return;
        from_ = from;
        to_ = to;
        Draw();
        shown_ = true;
    }
    void Hide() {
        if (shown_)
            Draw();
        shown_ = false;
    }
    // The views were redrawn, which took the arrow away.
    void Again() {
        if (shown_)
            Draw();
    }

  private:
    void Draw() const {
        EntServices& s = ent_Services();
        if (!s.HasDrawWindow())
            return;
        s.ActivateDrawWindow();
        s.win2d_SetOverlay(true);
        s.win2d_SetColor(Color8(0, 0, 0));
        s.win2d_SetPenStyle(2, 1, 1);
        draw_Vector3D(from_, to_ - from_, (to_ - from_).Length(), 2);
        s.win2d_SetPenStyle(1, 1, 1);
        s.win2d_SetOverlay(false);
    }

    Pt3D from_, to_;
    bool shown_ = false;
};

// The two-point input of the drag: a press, a drag and a release, or two
// clicks; every move after the first point shows the vector it gives. It
// keeps the cursor of the first point and of the last event (CursorAt).
class DragInput : public InputEvent {
  public:
    explicit DragInput(const Pt3D& normal) : InputEvent(2, 2), normal_(normal) {
        ShowMarkers = 0;
        Feedback = Follow;
    }
    ~DragInput() { band_.Hide(); }
    DragInput(const DragInput&) = delete;
    DragInput& operator=(const DragInput&) = delete;

    // The vector of the input's two points.
    Pt3D Vector() const { return profile_DragVectorOf(first_, last_, normal_, lastAimed_); }

  private:
    static int16_t Follow(InputEvent* record, Pt3D point, int16_t phase) {
        auto* input = static_cast<DragInput*>(record);
        if (phase == INPUT_PHASE_REDRAW) {
            input->band_.Again();
            return 1;
        }
        if (input->NumPts < 1 || input->Pts == nullptr)
            return 1;
        if (phase == INPUT_PHASE_PRESS && input->NumPts == 1)
            input->first_ = CursorAt(input->Pts[0]);
        input->last_ = CursorAt(point);
        input->lastAimed_ = Aimed();
        const Pt3D vector = input->Vector();
        // Looking along the normal the vector shows as a point: the arrow
        // then follows the drag on the screen, the length it gives.
        const Pt3D& first = input->first_;
        Pt3D shown = vector;
        const Pt3D sight = SightThrough(first);
        if ((vector - sight * (vector * sight)).Length() < 0.5 * vector.Length())
            shown = input->last_ - first;
        input->band_.Show(first, first + shown);
        return 1;
    }

    Pt3D normal_;
    Pt3D first_, last_;
    bool lastAimed_ = false;
    Band band_;
};

}  // namespace

Pt3D profile_DragVectorOf(const Pt3D& first, const Pt3D& cursor, const Pt3D& normal, bool aimed) {
    if (aimed)
        return cursor - first;
    Pt3D n = normal;
    if (!n.Normalize())
        return cursor - first;
    const Pt3D sight = SightThrough(cursor);
    const double b = n * sight;
    if (std::fabs(b) > kAlongSight) {
        // No depth shows: the drag across the screen gives the length.
        Pt3D across = cursor - first;
        across = across - sight * (across * sight);
        const Pt3D towardsViewer = b < 0.0 ? n : n * -1.0;
        const double length = across.Length();
        return towardsViewer * (across * ScreenUp() < 0.0 ? -length : length);
    }
    // The point of the normal line first + n t nearest to the line of sight
    // cursor + sight s.
    const Pt3D w = first - cursor;
    const double t = (b * (sight * w) - n * w) / (1.0 - b * b);
    return n * t;
}

bool profile_DragOutOfPlane(uint32_t prompt, EntData* profile, Pt3D* vector) {
    Pt3D normal;
    if (!profile_PlaneNormal(profile, 0, &normal))
        normal = ActivePlane != nullptr ? ActivePlane->GetNormal() : Pt3D(0, 0, 1);
    drawtool_Status(1, prompt);
    Pt3D dragged;
    int32_t count = 0;
    {
        DragInput input(normal);
        input.input_TrackPoints(INPUT_TRACK_MIN);
        count = input.NumPts;
        dragged = input.Vector();
    }
    // A window request (the program quits, another document) ends the tool.
    if (count < 2 && gLeaveTool == 0 && globals != nullptr && globals->WindowRequest > 0)
        gLeaveTool = 1;
    if (gLeaveTool != 0 || count < 2)
        return false;
    *vector = dragged;
    return true;
}
