// The circle and arc edit bars (see circle_bar.h).
#include "modeling/tools/draw/circle_bar.h"

#include <cmath>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/txt_cnum.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/circle_construct.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/display/window/window_table.h"
#include "modeling/input/input_event.h"
#include "modeling/math/lines.h"
#include "modeling/ports/message_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/draw/circle_state.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/windows/winevents.h"

namespace {

// Carries circle and arc data between the model and the edit bar's typed fields. The fill
// functions read a circle's defining points, or fall back to the work plane and default sizes, and
// show them through a Layout that pairs each field with a label id and a kind. The apply functions
// parse the fields, refuse degenerate values, then change the attached circle through Edit or
// build one through AddNew, and refill the bar. The diameter handler instead swaps a tangent
// circle for a newly solved one. circle_AttachToBar chooses the fill and handler that belong to a
// circle's subtype.
struct Layout {
    int count;
    uint32_t labels[EDITBAR_FIELDS];
    uint8_t kinds[EDITBAR_FIELDS];
};

// The component kinds are reached by adding one and two to the X code, so this relies on the edit
// bar numbering x, y and z consecutively.
constexpr uint8_t X = EDITBAR_POINT_X, Y = EDITBAR_POINT_X + 1, Z = EDITBAR_POINT_X + 2;
constexpr uint8_t DX = EDITBAR_VECTOR_X, DY = EDITBAR_VECTOR_X + 1, DZ = EDITBAR_VECTOR_X + 2;

// A field's position here is the index its fill and apply functions use: 3 is the diameter in this
// layout. Changing a layout means changing both functions with it.
constexpr Layout kCenter{4, {134, 135, 136, 137}, {X, Y, Z, EDITBAR_LENGTH}};
// The last three fields are an offset from the first point, not the coordinates of the second.
constexpr Layout kOpposite{6, {134, 135, 136, 150, 151, 152}, {X, Y, Z, DX, DY, DZ}};
constexpr Layout kThree{9, {138, 139, 140, 141, 142, 143, 144, 145, 146}, {X, Y, Z, X, Y, Z, X, Y, Z}};
constexpr Layout kDiameter{1, {137}, {EDITBAR_LENGTH}};
// Fields 3, 4 and 5 are radius, start angle and sweep, with the angles in degrees.
constexpr Layout kArcCenter{
    6, {134, 135, 136, 153, 154, 155}, {X, Y, Z, EDITBAR_LENGTH, EDITBAR_ANGLE, EDITBAR_ANGLE}};
// Field 3 is the direction angle at the start point; fields 4 to 6 are the offset from the start
// to the end.
constexpr Layout kArcTangent{7, {134, 135, 136, 154, 150, 151, 152}, {X, Y, Z, EDITBAR_ANGLE, DX, DY, DZ}};

// The values array must hold at least layout.count numbers, in the layout's order.
void Show(const Layout& layout, const double* values) {
    std::vector<std::string> labels;
    for (int i = 0; i < layout.count; ++i)
        labels.push_back(IString_Text(layout.labels[i]));
    EditBar_SetValues(layout.count, labels, values, layout.kinds);
}

// The typed values of the fields, 0 for a text that is no number.
std::vector<double> Values(const EditBarTexts& texts, int count) {
    std::vector<double> values(static_cast<size_t>(count), 0.0);
    for (int i = 0; i < count; ++i)
        txt::ScanDouble(texts[static_cast<size_t>(i)].c_str(), &values[static_cast<size_t>(i)]);
    return values;
}

// Reads three consecutive fields, so i + 2 must be a valid index: At(v, 6) gives the last point of
// a nine-field bar.
Pt3D At(const std::vector<double>& v, size_t i) {
    return Pt3D(v[i], v[i + 1], v[i + 2]);
}

// The circle attached to the bar, when it is one.
CircleClass* BarCircle() {
    // Null tells most handlers to create a circle instead of editing one; the diameter handler
    // refuses it.
    EntData* entity = EditBar_GetEntity(true);
    return entity != nullptr && entity->Type() == ENT_CIRCLE ? dynamic_cast<CircleClass*>(entity) : nullptr;
}

bool HasPoints(const CircleClass* circle) {
    return circle != nullptr && circle->NumDefPts() > 0;
}

// The handlers call this after their checks on the typed values, so refused values do not change
// the active window.
void ActivateDrawingWindow() {
    if (globals != nullptr)
        win_ActivateWindow(globals->CurDrawWindow, 0);
}

// Changes the bar circle as one command: its fields and points recorded,
// the change made, Update. A change that leaves no circle is taken back with
// its command and beeps.
template <typename Change>
bool Edit(CircleClass* circle, Change change) {
    // Called while the circle still has its old shape; both exits call DrawAs(1) once the final
    // shape is settled.
    circle->DrawAs(0);
    // Fields and points are copied separately because the failure path writes both back by hand:
    // fields first, then points, then Update to rebuild from them.
    const CircleData before = circle->Data();
    std::vector<Pt3D> points;
    for (int32_t i = 0; i < circle->NumDefPts(); ++i)
        points.push_back(circle->RefPts(i));
    DrawCommand command(CIRCLE_TEXT_UNDO);
    // Must come before the change, or the command would record the new points and undo would have
    // nothing to return to.
    command.RecordPoints(circle);
    change(circle);
    if (circle->Update() == 0) {
        // The command is dropped before the old state is written back, so a refused edit leaves no
        // undo step.
        command.Abort();
        circle->SetData(before);
        if (!points.empty())
            circle->AssignPts(points.data(), static_cast<int32_t>(points.size()));
        circle->Update();
        circle->DrawAs(1);
        win_Beep();
        return false;
    }
    command.Keep();
    circle->DrawAs(1);
    return true;
}

// A new circle into the model as one command; false (deleted) when it
// cannot be updated or added.
bool AddNew(CircleClass* circle) {
    // Takes ownership: on failure the circle is already deleted, so a caller must return without
    // touching its pointer.
    if (circle == nullptr)
        return false;
    // Tested before the command is opened, so a circle that cannot be built never reaches the undo
    // history.
    if (circle->Update() == 0) {
        delete circle;
        win_Beep();
        return false;
    }
    DrawCommand command(CIRCLE_TEXT_UNDO);
    if (!command.Add(circle)) {
        delete circle;
        return false;
    }
    command.Keep();
    circle->DrawAs(1);
    return true;
}

// The centre arc's metric start radius, asked on every fill.
double ArcStartRadius() {
    return drawtool_MetricStart(1.0);
}

}  // namespace

Pt3D circle_TurnAbout(const Pt3D& point, const Pt3D& centre, const Pt3D& axis, double degrees) {
    // Works on a copy because Normalize changes the vector in place. An axis too short to give a
    // direction returns the point unturned.
    Pt3D k = axis;
    if (k.Length() < DRAWTOOL_ZERO_VECTOR || !k.Normalize())
        return point;
    // Positive angles turn counterclockwise seen from the tip of the axis: (2, 0, 0) about the
    // origin and the z axis by 90 degrees gives (0, 2, 0).
    const double a = degrees * M_PI / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    const Pt3D v = point - centre;
    // Rodrigues' rotation.
    return centre + v * c + (k ^ v) * s + k * ((k * v) * (1.0 - c));
}

// ---- fills ----

void circle_FillCenterBar(CircleClass* circle) {
    CircleToolState& state = circle_State();
    double values[4];
    Pt3D c;
    double d = 0.0;
    if (HasPoints(circle)) {
        c = circle->RefPts(0);
        // The bar shows a diameter while the circle stores a radius: radius 2.5 appears as 5.
        d = 2.0 * circle->GetRadius();
    } else {
        circle_WorkPlane(&c, nullptr, nullptr);
        d = 2.0 * state.defaultRadius;
    }
    values[0] = c.x;
    values[1] = c.y;
    values[2] = c.z;
    values[3] = d;
    // Remembered so that circle_ShowCenterAt can follow a moving centre without losing the
    // diameter on show.
    state.shownDiameter = d;
    Show(kCenter, values);
    EditBar_SetActiveField(3);
}

void circle_ShowCenterAt(const Pt3D& point) {
    // Only the centre comes from the caller; the diameter is whatever circle_FillCenterBar stored
    // last, so that fill has to run first.
    const double values[4] = {point.x, point.y, point.z, circle_State().shownDiameter};
    Show(kCenter, values);
    EditBar_SetActiveField(3);
}

void circle_FillOppositeBar(CircleClass* circle) {
    Pt3D p0, d;
    if (HasPoints(circle) && circle->NumDefPts() >= 2) {
        p0 = circle->RefPts(0);
        d = circle->RefPts(1) - p0;
    } else {
        circle_WorkPlane(&p0, nullptr, nullptr);
    }
    const double values[6] = {p0.x, p0.y, p0.z, d.x, d.y, d.z};
    Show(kOpposite, values);
}

void circle_FillThreePointBar(CircleClass* circle) {
    double values[9];
    Pt3D origin;
    circle_WorkPlane(&origin, nullptr, nullptr);
    for (int i = 0; i < 3; ++i) {
        // Each point falls back on its own: a circle with two defining points shows both and the
        // work plane origin in the third group.
        const Pt3D p = circle != nullptr && circle->NumDefPts() > i ? circle->RefPts(i) : origin;
        values[3 * i] = p.x;
        values[3 * i + 1] = p.y;
        values[3 * i + 2] = p.z;
    }
    Show(kThree, values);
}

void circle_FillDiameterBar(CircleClass* circle) {
    CircleToolState& state = circle_State();
    const double d = circle != nullptr ? 2.0 * circle->GetRadius() : 2.0 * state.defaultRadius;
    // Filling the bar also sets the default radius: attaching a circle of radius 3 shows 6 and
    // makes 3 the default.
    state.defaultRadius = d / 2.0;
    Show(kDiameter, &d);
}

void arc_FillCenterBar(CircleClass* arc, const Pt3D* point) {
    double values[6];
    // The arc wins over the point, and the point over the work plane origin.
    if (arc != nullptr && arc->NumDefPts() > 0) {
        const Pt3D c = arc->RefPts(0);
        values[0] = c.x;
        values[1] = c.y;
        values[2] = c.z;
        values[3] = arc->GetRadius();
        values[4] = arc->GetStartAngle();
        values[5] = arc->GetSweepAngle();
    } else {
        Pt3D c;
        if (point != nullptr)
            c = *point;
        else
            circle_WorkPlane(&c, nullptr, nullptr);
        values[0] = c.x;
        values[1] = c.y;
        values[2] = c.z;
        values[3] = ArcStartRadius();
        values[4] = 0.0;
        // Without an arc the bar proposes a full turn from angle 0.
        values[5] = 360.0;
    }
    Show(kArcCenter, values);
    // With a centre already known the next thing to type is the radius, field 3; otherwise typing
    // starts at the centre's x.
    EditBar_SetActiveField(arc != nullptr || point != nullptr ? 3 : 0);
}

void arc_FillTangentBar(CircleClass* arc) {
    // Zeroed, so the branch without an arc only has to fill in the start point and leaves the
    // angle and end offset at 0.
    double values[7] = {};
    if (arc != nullptr && arc->NumDefPts() >= 3) {
        const Pt3D p0 = arc->RefPts(0), p1 = arc->RefPts(1), p2 = arc->RefPts(2);
        const Pt3D x = arc->GetXAxis(), n = arc->GetNormal(), v = p1 - p0;
        values[0] = p0.x;
        values[1] = p0.y;
        values[2] = p0.z;
        // The signed angle from the arc's X axis to the direction from point 0 to point 1, about
        // the normal: the cross product gives the sine part and the dot product the cosine part.
        double a = std::atan2((x ^ v) * n, x * v) * 180.0 / M_PI;
        // Brings the range from -180..180 to 0..360: with X axis (1, 0, 0), normal (0, 0, 1) and
        // direction (0, -1, 0), atan2 gives -90 and the field shows 270.
        values[3] = a < 0.0 ? a + 360.0 : a;
        values[4] = p2.x - p0.x;
        values[5] = p2.y - p0.y;
        values[6] = p2.z - p0.z;
    } else {
        Pt3D o;
        circle_WorkPlane(&o, nullptr, nullptr);
        values[0] = o.x;
        values[1] = o.y;
        values[2] = o.z;
    }
    Show(kArcTangent, values);
    EditBar_SetActiveField(3);
}

// ---- handlers ----

int16_t circle_CenterBarApply(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t mode) {
    const std::vector<double> v = Values(texts, 4);
    const double d = v[3];
    // Checked before the default radius is stored, so a diameter of nearly nothing cannot replace
    // a usable default. It beeps only in mode 0.
    if (std::fabs(d) < DRAWTOOL_SAME_POINT) {
        if (mode == 0)
            win_Beep();
        return mode;
    }
    CircleToolState& state = circle_State();
    state.defaultRadius = d / 2.0;
    if (mode != 0)
        return mode;
    ActivateDrawingWindow();
    const Pt3D c = At(v, 0);
    // The sign of a typed diameter is dropped: -6 gives radius 3.
    const double r = std::fabs(d) / 2.0;
    CircleClass* circle = BarCircle();
    if (circle != nullptr) {
        if (!Edit(circle, [&](CircleClass* e) {
                // Both old points are read before SetPts overwrites the centre, because their
                // difference gives the direction kept below.
                const Pt3D old0 = e->NumDefPts() > 0 ? e->RefPts(0) : c;
                const Pt3D old1 = e->NumDefPts() > 1 ? e->RefPts(1) : c;
                e->SetPts(0, c.x, c.y, c.z);
                if (e->IsSubType(CIRCLE_CENTER_POINT) != 0 && e->NumDefPts() > 1) {
                    // The rim point keeps its direction and moves to the new radius: centre (0, 0,
                    // 0) with rim point (2, 0, 0), typed centre (10, 0, 0) and diameter 6, gives
                    // rim point (13, 0, 0).
                    Pt3D dir = old1 - old0;
                    if (dir.Length() < DRAWTOOL_ZERO_VECTOR || !dir.Normalize())
                        dir = e->GetXAxis();
                    const Pt3D p1 = c + dir * r;
                    e->SetPts(1, p1.x, p1.y, p1.z);
                }
                e->StoreRadius(r);
            }))
            return 0;
    } else {
        Pt3D normal;
        circle_WorkPlane(nullptr, &normal, nullptr);
        circle = new CircleClass(c, r, normal);
        if (!AddNew(circle))
            return 0;
        // Points already picked in the running input are dropped, so they do not count towards the
        // next circle.
        if (state.activeInput != nullptr)
            state.activeInput->NumPts = 0;
    }
    // Refilled from the circle, so the fields show what it accepted and not the typed text.
    circle_FillCenterBar(circle);
    return 1;
}

int16_t circle_OppositeBarApply(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t mode) {
    if (mode != 0)
        return mode;
    const std::vector<double> v = Values(texts, 6);
    // The second group is added to the first: 1, 0, 0 and 3, 0, 0 give the ends (1, 0, 0) and (4,
    // 0, 0).
    const Pt3D p0 = At(v, 0), p1 = p0 + At(v, 3);
    if (drawtool_SamePoint(p0, p1)) {
        win_Beep();
        return 0;
    }
    ActivateDrawingWindow();
    const Pt3D ends[2] = {p0, p1};
    CircleClass* circle = BarCircle();
    if (circle != nullptr) {
        if (!Edit(circle, [&](CircleClass* e) { e->AssignPts(ends, 2); }))
            return 0;
    } else {
        circle = new CircleClass();
        circle->SetSubType(CIRCLE_DIAMETER);
        circle->AssignPts(ends, 2);
        circle->StoreSweepAngle(360.0);
        // Two ends of a diameter do not fix a plane, so the circle takes its normal from the work
        // plane.
        Pt3D normal, xAxis;
        circle_WorkPlane(nullptr, &normal, &xAxis);
        circle->SetNormal(normal);
        circle->SetXAxis(xAxis);
        if (!AddNew(circle))
            return 0;
    }
    circle_FillOppositeBar(circle);
    return 1;
}

int16_t circle_ThreePointBarApply(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t mode) {
    if (mode != 0)
        return mode;
    const std::vector<double> v = Values(texts, 9);
    const Pt3D points[3] = {At(v, 0), At(v, 3), At(v, 6)};
    // No circle passes through three points on one line. The test runs before Edit, so an attached
    // circle is not disturbed.
    if (Pt3D_Collinear(points[0], points[1], points[2])) {
        win_Beep();
        return 0;
    }
    ActivateDrawingWindow();
    CircleClass* circle = BarCircle();
    if (circle != nullptr) {
        // The subtype stays: an arc stays an arc.
        if (!Edit(circle, [&](CircleClass* e) { e->AssignPts(points, 3); }))
            return 0;
    } else {
        circle = new CircleClass();
        circle->SetSubType(CIRCLE_THREE_POINTS);
        Pt3D normal, xAxis;
        circle_WorkPlane(nullptr, &normal, &xAxis);
        circle->SetNormal(normal);
        circle->SetXAxis(xAxis);
        circle->AssignPts(points, 3);
        if (!AddNew(circle))
            return 0;
    }
    circle_FillThreePointBar(circle);
    return 1;
}

int16_t circle_DiameterBarApply(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t mode) {
    const std::vector<double> v = Values(texts, 1);
    const double d = v[0];
    // A diameter without size makes no circle: refused as the centre bar
    // refuses it, the radius kept.
    if (std::fabs(d) < DRAWTOOL_SAME_POINT) {
        if (mode == 0)
            win_Beep();
        return mode;
    }
    CircleToolState& state = circle_State();
    state.defaultRadius = std::fabs(d) / 2.0;
    if (mode != 0)
        return mode;
    CircleClass* circle = BarCircle();
    CurveClass* a = circle_TangentCurve(0);
    CurveClass* b = circle_TangentCurve(1);
    // This handler only replaces: it needs the circle on the bar and both tangent curves, since a
    // radius alone does not place a circle.
    if (circle == nullptr || a == nullptr || b == nullptr) {
        win_Beep();
        return 0;
    }
    ActivateDrawingWindow();
    circle->DrawAs(0);
    std::vector<CircleClass*> found;
    CurveClass* const pair[2] = {a, b};
    // The solver hands back circles that this function must free or pass to the model.
    circle_TangentCirclesOfRadius(state.defaultRadius, pair, circle->GetCenter(), &found);
    // The one nearest the replaced circle's centre.
    CircleClass* best = nullptr;
    double nearest = 1e300;
    for (CircleClass* c : found) {
        const double dist = Pt3D_Distance(c->GetCenter(), circle->GetCenter());
        // Strictly less, so of two equally near circles the first found stays. With centres 9 and
        // 2 away, the second is kept.
        if (dist < nearest) {
            nearest = dist;
            best = c;
        }
    }
    // The losers are freed here; the best stays this function's to delete until command.Add
    // accepts it.
    for (CircleClass* c : found)
        if (c != best)
            delete c;
    if (best == nullptr) {
        // No circle fits the radius, so the old one is kept and drawn again after the DrawAs(0)
        // above.
        circle->DrawAs(1);
        message_Port().MessageBox(1, IString_Text(CIRCLE_TEXT_NO_TANGENT),
                                  IString_Text(CIRCLE_TEXT_NO_TANGENT_CAPTION));
        return 0;
    }
    if (globals != nullptr)
        best->SetColor(globals->DefaultPen.GetColor());
    // The replaced circle leaves the model in the same command: a shown
    // candidate (a preview, never recorded) is taken out and dropped from the
    // candidates, a committed circle is recorded as deleted.
    auto& list = state.solutions;
    bool candidate = false;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] != circle)
            continue;
        candidate = true;
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        state.shown = 0;
        break;
    }
    DrawCommand command(CIRCLE_TEXT_UNDO);
    if (!command.Add(best)) {
        delete best;
        circle->DrawAs(1);
        return 0;
    }
    // The bar still refers to the old circle and must let go before that circle is deleted below.
    EditBar_ReleaseEntity(false);
    if (candidate) {
        // Taken out of the model list before the delete, so the list keeps no pointer to freed
        // memory.
        if (ModelList != nullptr)
            ModelList->RemoveEntity(circle);
        delete circle;
    } else if (circle->Undo(UNDO_FLAG, UNDO_FLAG_DELETE) == 0) {
        // Used when Undo answers 0, so the circle is still marked deleted. It is not freed,
        // because an undo has to be able to bring it back.
        circle->Flags().SetDeleteState(ENT_DELETED);
    }
    command.Keep();
    best->DrawAs(1);
    EditBar_SetEntity(best);
    // Run after the attachment; it also makes the new circle's radius the default.
    circle_FillDiameterBar(best);
    return 1;
}

int16_t arc_CenterBarApply(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t mode) {
    if (mode != 0)
        return mode;
    const std::vector<double> v = Values(texts, 6);
    const Pt3D c = At(v, 0);
    const double r = v[3], a = v[4], s = v[5];
    // An arc needs both a radius and a sweep; a start angle of 0 is valid and not tested.
    if (std::fabs(r) < DRAWTOOL_SAME_POINT || std::fabs(s) < DRAWTOOL_SAME_POINT) {
        win_Beep();
        return 0;
    }
    ActivateDrawingWindow();
    CircleClass* arc = BarCircle();
    if (arc != nullptr) {
        if (!Edit(arc, [&](CircleClass* e) {
                const Pt3D n = e->GetNormal();
                // An existing arc keeps its own plane, and the start angle counts from its own X
                // axis, not the work plane's. Centre at the origin, X axis (1, 0, 0), normal z,
                // radius 2 and angle 90 put the start at (0, 2, 0).
                const Pt3D start = circle_TurnAbout(c + e->GetXAxis() * r, c, n, a);
                // The sweep turns on from the start point, so a sweep of 90 takes (0, 2, 0) to
                // (-2, 0, 0).
                const Pt3D end = circle_TurnAbout(start, c, n, s);
                const Pt3D points[3] = {c, start, end};
                e->AssignPts(points, 3);
            }))
            return 0;
    } else {
        CircleArcRecord record;
        record.center = c;
        circle_WorkPlane(nullptr, &record.normal, &record.xAxis);
        record.radius = std::fabs(r);
        record.startAngle = a;
        // The record wants an end angle where the bar holds a sweep: start 30 and sweep 90 give
        // 120.
        record.endAngle = a + s;
        arc = new CircleClass(record);
        const Pt3D start = circle_TurnAbout(c + record.xAxis * record.radius, c, record.normal, a);
        const Pt3D end = circle_TurnAbout(start, c, record.normal, s);
        const Pt3D points[3] = {c, start, end};
        arc->AssignPts(points, 3);
        // This subtype is what later leads circle_AttachToBar back to the centre arc's fill and
        // handler.
        arc->SetSubType(CIRCLE_ARC_ANGLES);
        if (!AddNew(arc))
            return 0;
    }
    arc_FillCenterBar(arc, nullptr);
    return 1;
}

int16_t arc_TangentBarApply(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t mode) {
    if (mode != 0)
        return mode;
    const std::vector<double> v = Values(texts, 7);
    const Pt3D s = At(v, 0);
    const double t = v[3];
    // The end is typed relative to the start, so retyping only the start moves both.
    const Pt3D p2 = s + At(v, 4);
    if (drawtool_SamePoint(s, p2)) {
        win_Beep();
        return 0;
    }
    ActivateDrawingWindow();
    CircleClass* arc = BarCircle();
    if (arc != nullptr) {
        if (!Edit(arc, [&](CircleClass* e) {
                // The distance from the start to the direction point is kept, so a new angle turns
                // that point without sliding it nearer or farther.
                const double length = e->NumDefPts() >= 2 ? Pt3D_Distance(e->RefPts(0), e->RefPts(1))
                                                          : circle_State().defaultRadius;
                // The inverse of the angle in arc_FillTangentBar: start at the origin, X axis (1,
                // 0, 0), normal z, length 5 and 90 degrees give (0, 5, 0).
                const Pt3D p1 = circle_TurnAbout(s + e->GetXAxis() * length, s, e->GetNormal(), t);
                const Pt3D points[3] = {s, p1, p2};
                e->AssignPts(points, 3);
            }))
            return 0;
    } else {
        Pt3D normal, xAxis;
        circle_WorkPlane(nullptr, &normal, &xAxis);
        // A new arc has no earlier direction point, so the default radius serves as its distance
        // from the start.
        const Pt3D p1 = circle_TurnAbout(s + xAxis * circle_State().defaultRadius, s, normal, t);
        const Pt3D points[3] = {s, p1, p2};
        arc = new CircleClass();
        arc->SetSubType(CIRCLE_ARC_TANGENT);
        arc->AssignPts(points, 3);
        arc->SetNormal(normal);
        arc->SetXAxis(xAxis);
        if (!AddNew(arc))
            return 0;
    }
    arc_FillTangentBar(arc);
    return 1;
}

bool circle_AttachToBar(EntData* entity) {
    auto* circle =
        entity != nullptr && entity->Type() == ENT_CIRCLE ? dynamic_cast<CircleClass*>(entity) : nullptr;
    if (circle == nullptr)
        return false;
    EditBarCallback handler = nullptr;
    int16_t focus = 0;
    switch (circle->Flags().subType) {
        case CIRCLE_CENTER_RADIUS:
        case CIRCLE_CENTER_POINT:
            circle_FillCenterBar(circle);
            handler = circle_CenterBarApply;
            focus = 3;
            break;
        case CIRCLE_THREE_POINTS:
        // Arcs can share the three-point handler because it assigns points without changing the
        // subtype of an attached circle.
        case CIRCLE_ARC_THREE_POINTS_2:
            circle_FillThreePointBar(circle);
            handler = circle_ThreePointBarApply;
            break;
        case CIRCLE_DIAMETER:
            circle_FillOppositeBar(circle);
            handler = circle_OppositeBarApply;
            break;
        case CIRCLE_ARC_ANGLES:
            arc_FillCenterBar(circle, nullptr);
            handler = arc_CenterBarApply;
            focus = 3;
            break;
        case CIRCLE_ARC_TANGENT:
            arc_FillTangentBar(circle);
            handler = arc_TangentBarApply;
            focus = 3;
            break;
        // A subtype without a bar returns before the setup below, so the current handler and
        // attachment stay.
        default:
            return false;
    }
    EditBar_Setup(handler, true);
    // Set again after the setup, so the point layouts, whose fills choose no field, start at field
    // 0.
    EditBar_SetActiveField(focus);
    // Attached last, once the fields and handler match the circle; from then on a typed value
    // edits this circle.
    EditBar_AttachSelected(circle);
    return true;
}
