// The Plane tool: reference planes by six methods chosen in the data-entry
// bar (see surftools.h).
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/planes/plane.h"
#include "modeling/editbar/editbar.h"
#include "modeling/input/input_event.h"
#include "modeling/input/input_track.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/surfaces/surftools.h"
#include "modeling/ui/controls/control_services.h"

// The normal for planes made by the axis methods. AxisMethod sets it and surftool_PlaneBarCallback
// reads it when a typed origin has to create a plane, which is why it outlives the call. It is
// zero until an axis method has run.
Pt3D gPlaneAxis{0.0, 0.0, 0.0};

namespace {

constexpr uint8_t kMethodList = 14;
// The planes show as a square of this style about their origin.
constexpr int kPlaneStyle = 3;
// Upper limit both for the number the user may enter and for the count surftool_PlanesAlongCurve
// accepts from other callers.
constexpr int32_t kMostPlanes = 1000;
constexpr uint32_t kCountPrompt = SURFTOOL_TEXT_PLANE_COUNT;
// A typed origin moving the attached plane.
constexpr uint32_t kMoveUndo = 6353;

// The last points of method 4: points not given keep their earlier values.
std::array<Pt3D, 3> g_points{};

// Fills the edit bar in the order x, y, z. The callback installed by AxisMethod reads its texts
// back in the same order.
void ShowOrigin(const Pt3D& p) {
    const std::vector<std::string> labels = {IString_Text(134), IString_Text(135), IString_Text(136)};
    const double values[3] = {p.x, p.y, p.z};
    const uint8_t kinds[3] = {5, 6, 7};
    EditBar_SetValues(3, labels, values, kinds);
}

// Reads the number at the start of the text: "12abc" gives 12, and "abc" gives 0. A field that
// can't be read therefore means coordinate 0, not an error.
double ReadField(const std::string& text) {
    double value = 0.0;
    return std::sscanf(text.c_str(), "%lf", &value) == 1 ? value : 0.0;
}

// One plane in one undo command named by the plane text.
SurfClass* AddPlane(const Pt3D& origin, const Pt3D& normal) {
    SurfClass* plane = surftool_NewPlane(origin, normal);
    if (plane == nullptr)
        return nullptr;
    DrawCommand command(SURFTOOL_TEXT_PLANE);
    // Until the append succeeds the plane belongs to this function, so a failed append has to
    // delete it as well as abort the command.
    if (!command.Append(plane)) {
        command.Abort();
        delete plane;
        return nullptr;
    }
    command.Keep();
    plane->DrawAs(1);
    return plane;
}

// Methods 1, 2 and 3 give planes normal to X, Y and Z. Each picked point makes one plane, until
// the tool is left or a pick returns no point; in the second case surftool_PlaneTool reads the
// method again.
void AxisMethod(int16_t method) {
    gPlaneAxis = method == 1 ? Pt3D(1, 0, 0) : method == 2 ? Pt3D(0, 1, 0) : Pt3D(0, 0, 1);
    ShowOrigin(Pt3D());
    // The callback captures nothing and gets its axis from gPlaneAxis, so that must be set before
    // this call.
    EditBar_Setup(
        [](const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
            return surftool_PlaneBarCallback({ReadField(texts[0]), ReadField(texts[1]), ReadField(texts[2])},
                                             live);
        },
        false);
    while (gLeaveTool == 0) {
        InputEvent input(1, 1);
        drawtool_Status(1, SURFTOOL_TEXT_PLANE_POINT);
        input.input_TrackPoints(INPUT_TRACK_MIN);
        if (gLeaveTool != 0 || input.NumPts < 1)
            break;
        const Pt3D at = input.RefPts(0);
        if (SurfClass* plane = AddPlane(at, gPlaneAxis)) {
            ShowOrigin(at);
            // The newest plane becomes the bar's entity, so an origin typed next moves this plane
            // instead of making another one.
            EditBar_SetEntity(plane);
        }
    }
    // Both ways out of the loop reach this line, so the callback doesn't stay installed for the
    // methods that don't use it.
    EditBar_Setup(nullptr, false);
}

bool NormalAndPoint(Pt3D* normal, Pt3D* origin) {
    drawtool_Status(1, SURFTOOL_TEXT_PLANE_POINTS);
    // The pick starts from the stored points, and only the points actually given are written back
    // below. They are stored even when no plane results.
    std::vector<Pt3D> points(g_points.begin(), g_points.end());
    int32_t count = 3;
    int16_t button = 0;
    input_PickPoints(&count, points, 1, &button, 0, nullptr);
    if (gLeaveTool != 0)
        return false;
    for (size_t i = 0; i < g_points.size() && i < points.size(); ++i)
        if (static_cast<int32_t>(i) < count)
            g_points[i] = points[i];
    // Fewer than three points leave a plane undefined: nothing stale is reused.
    if (count < 3 || !surftool_PlaneFromNormalPoints(g_points.data(), count, normal, origin)) {
        drawtool_Status(1, SURFTOOL_TEXT_NO_PLANE);
        return false;
    }
    return true;
}

// Unlike NormalAndPoint, this keeps nothing between calls: with fewer than three points it gives
// up, and the points are read only after that test.
bool ThreePoints(Pt3D* normal, Pt3D* origin) {
    InputEvent input(3, 3);
    drawtool_Status(1, SURFTOOL_TEXT_PLANE_POINTS);
    input.input_TrackPoints(INPUT_TRACK_MIN);
    if (gLeaveTool != 0 || input.NumPts < 3)
        return false;
    const Pt3D p[3] = {input.RefPts(0), input.RefPts(1), input.RefPts(2)};
    if (!surftool_PlaneFromThreePoints(p, normal, origin)) {
        drawtool_Status(1, SURFTOOL_TEXT_NO_PLANE);
        return false;
    }
    return true;
}

// Lets the user pick a curve and a number of planes, starting from 5. Only the first picked entity
// is used.
void AlongCurve() {
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    SelectFilter::Set(request, 1, SELFILTER_ONLY);
    SelectFilter::Set(request, ENT_POINT, SELFILTER_CLEAR);
    request.minimumCount = 1;
    drawtool_Status(1, SURFTOOL_TEXT_PICK);
    if (gSelect != nullptr && pick_PickEntities(*gSelect, request, false) && gLeaveTool == 0 &&
        !gSelect->SelList().empty()) {
        double value = 5.0;
        EntData* curve = gSelect->SelList().front().entity;
        if (input_PromptValue(IString_Text(kCountPrompt).c_str(), 1, kMostPlanes, &value) != 0)
            surftool_PlanesAlongCurve(curve, static_cast<int32_t>(value));
    }
    // Reached after a cancelled pick or prompt too, so the curve doesn't stay selected for the
    // next pass.
    selection_Port().DeselectAll(true);
}

}  // namespace

// Works on a copy of the normal, which may have any length but must have a direction. The result
// is null if it has none, and the caller owns the plane until a command has taken it.
SurfClass* surftool_NewPlane(const Pt3D& origin, const Pt3D& normal) {
    Pt3D n = normal;
    if (!n.Normalize())
        return nullptr;
    SurfClass* plane = plane_New(origin, n, kPlaneStyle);
    if (plane != nullptr)
        plane->Flags().shown = 1;
    return plane;
}

// The normal runs from the second point to the first, and the third point is the origin. Points
// (0,0,5), (0,0,0) and (2,3,0) give normal (0,0,1) through (2,3,0). On failure the outputs are
// left untouched.
bool surftool_PlaneFromNormalPoints(const Pt3D* points, int32_t count, Pt3D* normal, Pt3D* origin) {
    if (points == nullptr || count < 3)
        return false;
    Pt3D n = points[0] - points[1];
    if (!n.Normalize())
        return false;
    *normal = n;
    *origin = points[2];
    return true;
}

// The second point is the corner and the first becomes the origin. Points (1,0,0), (0,0,0) and
// (0,1,0) give normal (0,0,1) through (1,0,0); swapping the first and third turns the normal
// round. Points on one line have a zero cross product and define no plane.
bool surftool_PlaneFromThreePoints(const Pt3D* p, Pt3D* normal, Pt3D* origin) {
    if (p == nullptr)
        return false;
    Pt3D n = (p[0] - p[1]) ^ (p[2] - p[1]);
    if (!n.Normalize())
        return false;
    *normal = n;
    *origin = p[0];
    return true;
}

// Acts on a finished entry only; calls with live set, or with fewer than three values, change
// nothing. With a plane attached to the bar the entry moves it, otherwise it creates one along
// gPlaneAxis and attaches that.
int16_t surftool_PlaneBarCallback(const std::vector<double>& xyz, int16_t live) {
    if (live != 0 || xyz.size() < 3)
        return 1;
    const Pt3D at(xyz[0], xyz[1], xyz[2]);
    SurfClass* plane = plane_Of(EditBar_GetEntity(true));
    if (plane == nullptr) {
        if (SurfClass* made = AddPlane(at, gPlaneAxis)) {
            EditBar_SetEntity(made);
            ShowOrigin(at);
        }
        return 1;
    }
    plane->DrawAs(4);
    DrawCommand command(kMoveUndo);
    // The points must be recorded before the loop changes them, because aborting after a failed
    // update relies on that record.
    command.RecordPoints(plane);
    // All defining points get the same shift, so the plane keeps its size and direction. With the
    // centre at (1,2,3) and (4,2,3) typed, each point moves by (3,0,0).
    const Pt3D delta = at - plane->Centre();
    for (int32_t i = 0; i < plane->NumDefPts(); ++i) {
        const Pt3D p = plane->RefPts(i) + delta;
        plane->SetPts(i, p.x, p.y, p.z);
    }
    if (plane->Update() == 0) {
        // Only this change is taken back.
        command.Abort();
        plane->DrawAs(1);
        return 1;
    }
    command.Keep();
    plane->DrawAs(1);
    ShowOrigin(at);
    return 1;
}

// Places planes at equal distances along the curve, each normal to the tangent there, all in one
// undo command. Returns how many were made, which can be fewer than asked for, and 0 if the entity
// is not a curve.
int32_t surftool_PlanesAlongCurve(EntData* entity, int32_t n) {
    auto* curve = dynamic_cast<CurveClass*>(entity);
    if (curve == nullptr || n < 1)
        return 0;
    n = std::min(n, kMostPlanes);
    // Both ends get a plane, so n planes leave n - 1 gaps: length 12 with 5 planes gives a spacing
    // of 3 and planes at 0, 3, 6, 9 and 12. A single plane goes at the start, which also avoids
    // dividing by zero.
    const double spacing = n > 1 ? curve->Length(0.0, 1.0) / (n - 1) : 0.0;
    DrawCommand command(SURFTOOL_TEXT_PLANE);
    int32_t made = 0;
    for (int32_t i = 0; i < n; ++i) {
        Pt3D point, tangent;
        double t = 0.0;
        // A position that can't be evaluated is skipped, while a plane that can't be made or
        // appended ends the loop. Planes already made are kept in both cases.
        if (curve->ParamAtLength(i * spacing, &point, &tangent, &t) == 0)
            continue;
        SurfClass* plane = surftool_NewPlane(point, tangent);
        if (plane == nullptr)
            break;
        if (!command.Append(plane)) {
            delete plane;
            break;
        }
        plane->DrawAs(1);
        ++made;
    }
    command.Keep();
    return made;
}

void surftool_PlaneTool() {
    // Method 4 remembers its points only within one run of the tool.
    g_points.fill(Pt3D());
    DataEntryBar* bar = gDataEntryBar;
    if (gPlaneOption < 1 || gPlaneOption > 6)
        gPlaneOption = 5;
    if (bar != nullptr) {
        bar->Reset();
        const std::string help = IString_Text(SURFTOOL_TEXT_PLANE);
        bar->SetField(ENTRYBAR_CHOICE, 0, 1, gPlaneOption, kMethodList, "", help.c_str());
        bar->ClearFocus();
        bar->Draw();
    }
    while (gLeaveTool == 0) {
        if (bar != nullptr) {
            bar->Draw();
            double value = gPlaneOption;
            bar->GetField(0, &value, nullptr);
            gPlaneOption = static_cast<int16_t>(value);
        }
        // The value read from the bar is checked again, and anything outside 1 to 6 is handled as
        // method 5, the three-point case under default.
        const int16_t method = gPlaneOption >= 1 && gPlaneOption <= 6 ? gPlaneOption : 5;
        Pt3D normal, origin;
        switch (method) {
            case 1:
            case 2:
            case 3:
                AxisMethod(method);
                break;
            case 4:
                // The tool can be left during the pick, so the flag is tested once more before
                // anything is added to the model.
                if (NormalAndPoint(&normal, &origin) && gLeaveTool == 0)
                    AddPlane(origin, normal);
                break;
            case 6:
                AlongCurve();
                break;
            default:
                if (ThreePoints(&normal, &origin) && gLeaveTool == 0)
                    AddPlane(origin, normal);
                break;
        }
        input_CheckCancel();
    }
    if (bar != nullptr)
        bar->Close();
}
