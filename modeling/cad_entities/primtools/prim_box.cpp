// The primitive tools' box input (see prim_box.h).
#include "modeling/cad_entities/primtools/prim_box.h"

#include <cmath>
#include <memory>
#include <vector>

#include "modeling/appstate/appstate.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/drawtools/draw_frame.h"
#include "modeling/cad_entities/primtools/prim_frame.h"
#include "modeling/display/view/view.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_track.h"
#include "modeling/math/lines.h"
#include "modeling/ports/status_port.h"
#include "modeling/shell/app_state.h"

namespace {

// The twelve edges of a box, as pairs of corner indices.
constexpr int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                               {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

// The preview on screen: twelve feedback lines drawn and erased together.
class BoxPreview {
  public:
    BoxPreview() {
        for (auto& line : lines_) {
            line = std::make_unique<LineClass>();
            line->SetColorRGB(0, 0, 0);
        }
    }
    // Solid_PickBox can return in the middle of a step; the destructor then takes the preview off
    // the screen.
    ~BoxPreview() { Erase(); }
    BoxPreview(const BoxPreview&) = delete;
    BoxPreview& operator=(const BoxPreview&) = delete;

    void Show(const Pt3D corners[8]) {
        // The old box must be erased before the lines get new ends, because a line is erased at
        // the points it holds at that moment.
        Erase();
        for (int i = 0; i < 12; ++i) {
            const Pt3D ends[2] = {corners[kEdges[i][0]], corners[kEdges[i][1]]};
            lines_[static_cast<size_t>(i)]->AssignPts(ends, 2);
            lines_[static_cast<size_t>(i)]->DrawAs(2);
        }
        shown_ = true;
    }
    void Erase() {
        // Makes a second call harmless, such as the destructor's after an explicit Erase.
        if (!shown_)
            return;
        for (auto& line : lines_)
            line->DrawAs(-2);
        shown_ = false;
    }

  private:
    std::unique_ptr<LineClass> lines_[12];
    bool shown_ = false;
};

bool ShiftHeld() {
    return app_State() != nullptr && drawtool_IsPressStamp(app_State()->KeyState(KEY_SHIFT_STATE));
}

// The next point the user clicks (the cursor's, snapped); false once the
// user left the tool or ended the input.
bool NextClick(Pt3D* point) {
    // The point serves as input and output: it seeds the pick, and it is overwritten only when the
    // pick succeeds.
    PrimRun one;
    one.wanted = 1;
    one.picked[0] = *point;
    if (primtool_PickPoints(one) < 1 || gLeaveTool != 0)
        return false;
    *point = one.picked[0];
    return true;
}

void ShowPrompt(const std::string& text) {
    status_Port().ui_ShowStatus(1, 0, text.c_str());
}

Pt3D ViewDirection() {
    if (gCurView != nullptr) {
        Pt3D d = gCurView->ViewDirection();
        if (d.Normalize())
            return d;
    }
    // Used without a view, or when the view's direction has no length, so callers get a unit
    // vector in each case.
    return {0, 0, -1};
}

}  // namespace

std::string primbox_Prompt(const std::string& prefix, uint32_t text) {
    std::string prompt = prefix + drawtool_Text(text);
    // The cut takes characters from the end, so a long prefix crowds out the step's text: after
    // 250 characters of prefix 5 remain for it.
    if (prompt.size() > PRIMBOX_PROMPT_CHARS)
        prompt.resize(PRIMBOX_PROMPT_CHARS);
    return prompt;
}

void primbox_Corners(const Pt3D& first, const Pt3D& opposite, const Pt3D frame[3], double height,
                     Pt3D corners[8]) {
    // The diagonal is split along the two base axes, which must be unit vectors. From the origin
    // to (4, 3) with height 2, corners 1 and 3 are (4, 0, 0) and (0, 3, 0), and corners 4 to 7
    // repeat the base at z = 2. The opposite corner is taken as given, so it must already lie in
    // the base plane.
    const Pt3D d = opposite - first;
    corners[0] = first;
    corners[1] = first + frame[0] * (d * frame[0]);
    corners[2] = opposite;
    corners[3] = first + frame[1] * (d * frame[1]);
    const Pt3D up = frame[2] * height;
    for (int i = 0; i < 4; ++i)
        corners[i + 4] = corners[i] + up;
}

Pt3D primbox_Square(const Pt3D& first, const Pt3D& opposite, const Pt3D frame[3]) {
    const Pt3D d = opposite - first;
    Pt3D xSide = frame[0] * (d * frame[0]);
    Pt3D ySide = frame[1] * (d * frame[1]);
    const double a = xSide.Length(), b = ySide.Length();
    // Scaling the side vectors keeps their directions, so the square stays in the quadrant of the
    // cursor: a diagonal of (6, -4) becomes (4, -4). If one side is zero the result is the first
    // corner, and two zero sides skip both divisions.
    if (a < b) {
        if (b > 0)
            ySide = ySide * (a / b);
    } else if (a > 0) {
        xSide = xSide * (b / a);
    }
    return first + xSide + ySide;
}

bool primbox_HeightFromCursor(const Pt3D& cursor, const Pt3D& viewDirection, const Pt3D& normal,
                              Pt3D corners[8], Pt3D* heightPoint) {
    // The cursor is followed along the view direction to an upright plane through each base
    // corner; w is the normal these parallel planes share. The hit is then dropped onto the
    // corner's own vertical, and the corner with the shortest drop decides the height.
    Pt3D w = (corners[1] - corners[2]) ^ normal;
    w.Normalize();
    double best = 1e12;
    Pt3D lift, foot;
    for (int i = 0; i < 4; ++i) {
        Pt3D hit = cursor;
        if (!GEOM_LinePlaneIntersect(&hit, cursor, viewDirection, w, corners[i]))
            hit = cursor;
        // For a corner at the origin, normal Z and a hit at (0, 3, 5), f is (0, 0, 5): the
        // distance is 3 and the lift 5.
        const Pt3D f = corners[i] + normal * ((hit - corners[i]) * normal);
        const double distance = (hit - f).Length();
        if (distance < best) {
            best = distance;
            lift = f - corners[i];
            foot = f;
        }
    }
    *heightPoint = foot;
    // The height point has already been written at this step, so it is valid for a false result
    // too.
    if (lift.Length() <= 0.001)
        return false;
    for (int i = 0; i < 4; ++i)
        corners[i + 4] = corners[i] + lift;
    return true;
}

int16_t Solid_PickBox(const std::string& prefix, Pt3D points[3], double* height, Pt3D frame[3]) {
    // The base step: the first corner and the base plane.
    ShowPrompt(primbox_Prompt(prefix, PRIMBOX_TEXT_FIRST));
    PrimRun first;
    first.wanted = 1;
    first.picked[0] = points[0];
    if (primtool_PickPoints(first) < 1 || gLeaveTool != 0)
        return 0;
    points[0] = first.picked[0];
    // Without a snapped face the frame comes from the work plane. It is fixed here, since both
    // later steps measure against it.
    if (!primtool_SnapPlane(frame)) {
        frame[0] = primtool_PlaneX();
        frame[1] = primtool_PlaneY();
        frame[2] = primtool_PlaneNormal();
    }
    ShowPrompt(primbox_Prompt(prefix, PRIMBOX_TEXT_OPPOSITE));
    // Declared before the remaining picks, so that leaving during one of them erases what was
    // drawn.
    BoxPreview preview;
    Pt3D corners[8];
    Pt3D cursor = points[0];
    if (!NextClick(&cursor))
        return 0;
    // The opposite corner stays in the base plane.
    const Pt3D inPlane = cursor - frame[2] * ((cursor - points[0]) * frame[2]);
    // Shift is read after the click, so its state at that moment decides whether the base becomes
    // a square.
    points[1] = ShiftHeld() ? primbox_Square(points[0], inPlane, frame) : inPlane;
    primbox_Corners(points[0], points[1], frame, *height, corners);
    preview.Show(corners);
    // The height step.
    ShowPrompt(primbox_Prompt(prefix, PRIMBOX_TEXT_HEIGHT));
    if (!NextClick(&cursor))
        return 0;
    Pt3D heightPoint;
    // The result is not needed here: it tells whether the top corners moved, while the height
    // point is set either way. That point may stand over any of the four base corners, which does
    // not matter because only its distance along the normal is used.
    primbox_HeightFromCursor(cursor, ViewDirection(), frame[2], corners, &heightPoint);
    points[2] = heightPoint;
    preview.Erase();
    // Below the base plane the frame turns over, so that the normal points to the height point.
    if ((points[2] - points[0]) * frame[2] < 0) {
        // X turns together with the normal so that the frame keeps its handedness. A height point
        // 3 below the base gives -3 before the turn and a height of 3 after it.
        frame[0] = -frame[0];
        frame[2] = -frame[2];
    }
    *height = (points[2] - points[0]) * frame[2];
    return 1;
}
