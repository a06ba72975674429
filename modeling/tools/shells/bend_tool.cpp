// The Bend tool (see shelltools.h): a solid or a kernel surface bent about a
// drawn axis, on one side of it or about the middle, or laid onto a curve.
#include <algorithm>
#include <cmath>

#include "modeling/acis/queries/body_query.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/solids/solid_inputs.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/status/status_line.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/blends/blend_feature.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/faces/face_steps.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/shells/shell_steps.h"
#include "modeling/tools/shells/shelltools.h"
#include "modeling/tools/solids/feature_step.h"
#include "modeling/undo/undolist.h"

using namespace facetool;

namespace {

// Bends a solid or a kernel surface about a drawn axis or onto a picked curve, and lets the user
// go on adjusting an axis bend. soltool_RunBend turns the pressed picture into a method and runs
// soltool_BendByAxis or soltool_BendToCurve, whose picks go to soltool_MakeAxisBend or
// soltool_MakeCurveBend. Those fill a SolidClass or an ASurfClass by the parent's type and hand it
// to KeepBend or KeepSurfaceBend to be linked, built and recorded. The kept bend becomes the edit
// bar's entity, which is how the bar handler and the Control key find it again. Typed radius and
// angle live in soltool_ShellToolValues, so they also serve the next bend.
constexpr int16_t kPictures[3] = {SHELLTOOL_BEND_PICTURE, 321, 322};

// The distance of the point from the segment a b.
double SegmentDistance(const Pt3D& p, const Pt3D& a, const Pt3D& b) {
    const Pt3D d = b - a;
    const double length2 = d * d;
    // t is the foot of the perpendicular as a fraction of a b, held to 0..1 so that points past an
    // end measure to that end. With a = (0,0,0), b = (10,0,0), p = (13,4,0), t is 130/100 = 1.3,
    // held to 1, and the distance is 5, not 4. A segment of no length gives t = 0 and the distance
    // to a.
    double t = length2 > 0.0 ? ((p - a) * d) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return Pt3D_Distance(p, a + d * t);
}

bool Live(const EntData* e) {
    return e != nullptr && e->Flags().DeleteState() == ENT_LIVE;
}

bool IsSurface(const EntData* e) {
    return e != nullptr && e->Type() == ENT_ASURF;
}

// The bend attached to the edit bar while the user has it selected.
SolidClass* SelectedBend() {
    SolidClass* bend = AttachedOf(SHELLTOOL_SUB_BEND);
    // A bend that is attached but not selected gives null, so typed numbers are then only
    // remembered and the Control key does nothing.
    return bend != nullptr && bend->Flags().IsSelected() != 0 ? bend : nullptr;
}

// The surface bent about an axis attached to the edit bar; with `selected`
// only while the user has it selected.
ASurfClass* AttachedSurfaceBend(bool selected) {
    EntData* entity = EditBar_GetEntity(true);
    // IsSurface comes first because it also refuses null, which the later tests would dereference.
    // The subtype test keeps out surfaces laid onto a curve, which have no radius, angle or axis
    // line to edit.
    if (!IsSurface(entity) || !Live(entity) || entity->IsSubType() != SURF_BEND_AXIS ||
        (selected && entity->Flags().IsSelected() == 0))
        return nullptr;
    return static_cast<ASurfClass*>(entity);
}

ASurfClass* SelectedSurfaceBend() {
    return AttachedSurfaceBend(true);
}

bool SurfaceBuilt(ASurfClass& surface) {
    // The return of Update is not enough on its own: the surface must also hold a body and not be
    // marked as failed.
    return surface.Update() != 0 && surface.body && surface.fields.FailureState != ASURF_FAILED;
}

// A typed change of a bent surface's own values as one command, rolled back
// (values and body as before, no command left) when it cannot be built.
bool ChangeSurfaceBend(ASurfClass& surface, double radius, double angle) {
    surface.DrawAs(4);
    UndoList* history = undo_GetCurrent();
    const bool open =
        history != nullptr && history->InitList(IString_Text(SHELLTOOL_TEXT_BEND_CHANGE).c_str(), 1) != 0;
    // The old values have to be recorded before the two parameters are overwritten, or the
    // rollback would bring back the new ones.
    if (open)
        surface.Undo(UNDO_MISC_DATA, 0);
    surface.fields.Param[0] = radius;
    surface.fields.Param[1] = angle;
    const bool built = SurfaceBuilt(surface);
    if (open) {
        if (built) {
            history->CloseList();
        } else {
            history->AbortOpen();
            // AbortOpen has put the former values back to match the former body, so no rebuild is
            // left to do.
            surface.Flags().SetNeedsRegen(0);
        }
    }
    surface.DrawAs(1);
    return built;
}

// Solids and kernel surfaces bend.
PickRequest ParentRequest() {
    PickRequest request = SolidRequest(32, 1, false);
    // Adds surfaces to the solids the request already accepts; the curve pick further down uses
    // SELFILTER_ONLY to replace the types instead.
    SelectFilter::Set(request, ENT_ASURF, SELFILTER_SET);
    request.keepAndCollect = 0;
    return request;
}

// The feature steps for a bend (the made line recorded and dropped with it);
// the kept bend attached to the bar and selected, so that typed values and
// the Control key act on it.
SolidClass* KeepBend(SolidClass* bend, EntData* parent, EntData* input, bool madeInput) {
    SolFeatureRequest r;
    r.feature = bend;
    r.parent = parent;
    r.parentLinkType = LINK_SOLID_BEND;
    r.inputs.push_back({input, LINK_SOLID_BEND, SOLTOOL_LINK_HISTORY_PARENT});
    // Only a line made for this bend joins the command, so that Undo takes it away with the bend.
    // A line the user drew stays out of it and is never dropped on failure.
    if (madeInput)
        r.alsoCreated.push_back(input);
    r.undoText = SHELLTOOL_TEXT_BEND_UNDO;
    r.updateFirst = true;
    SolidClass* kept = soltool_MakeFeature(r);
    if (kept == nullptr) {
        if (madeInput)
            shelltool_DropEntity(input);
        return nullptr;
    }
    if (madeInput)
        input->DrawAs(1);
    EditBar_SetEntity(kept);
    return kept;
}

// The bent surface kept as the solid features are: built before it joins the
// model, then one command hides the parent and records the surface (and a
// line made for its axis) as new. A surface that cannot be built leaves
// nothing behind.
ASurfClass* KeepSurfaceBend(ASurfClass* bend, EntData* parent, EntData* input, bool madeInput) {
    // The links come before the build because the surface's own fields hold points, directions and
    // numbers but not what is bent; the parent and the input are reachable only through these
    // links.
    link_Add(parent, bend, LINK_SOLID_BEND, 0, SOLTOOL_LINK_HISTORY_PARENT);
    link_Add(input, bend, LINK_SOLID_BEND, 0, SOLTOOL_LINK_HISTORY_PARENT);
    parent->DrawAs(0);
    // The tests run in order, so the surface joins the model only after it has built. On failure
    // its links are removed before the delete, or the parent and the input would stay linked to a
    // destroyed object.
    if (!SurfaceBuilt(*bend) || ModelList == nullptr || !ModelList->Append(bend)) {
        link_RemoveAll(bend, 0, 0);
        delete bend;
        parent->DrawAs(1);
        if (madeInput)
            shelltool_DropEntity(input);
        return nullptr;
    }
    bend->Flags().shown = 1;
    UndoList* history = undo_GetCurrent();
    const bool open =
        history != nullptr && history->InitList(IString_Text(SHELLTOOL_TEXT_BEND_UNDO).c_str(), 1) != 0;
    Ent_CopyAttributes(parent, bend);
    // With a command open the parent is hidden through the undo record, so Undo shows it again,
    // and the new entities are recorded to be removed by Undo. Without one the hidden flag is set
    // directly.
    if (open) {
        parent->Undo(UNDO_FLAG, UNDO_FLAG_HIDE);
        bend->Undo(UNDO_REMOVE, 0);
        if (madeInput)
            input->Undo(UNDO_REMOVE, 0);
        history->CloseList();
    } else {
        parent->Flags().hiddenState = 1;
    }
    bend->DrawAs(1);
    if (madeInput)
        input->DrawAs(1);
    EditBar_SetEntity(bend);
    return bend;
}

}  // namespace

// Returns a visible line of the model that covers both points, or appends a new one from p0 to p1;
// null means the new line could not join the model. `made` tells the caller whether the line is
// its own to record or drop, or belongs to the user.
EntData* soltool_FindOrMakeAxisLine(const Pt3D& p0, const Pt3D& p1, bool* made) {
    *made = false;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr || entity->Type() != ENT_LINE || !entity->IsVisible() ||
            entity->NumDefPts() < 2)
            continue;
        const Pt3D a = entity->RefPts(0), b = entity->RefPts(1);
        // Both points need only lie on the segment, so a line from x = 0 to 10 serves an axis
        // drawn from 5 to 2. The line found may therefore be longer than the axis or run the other
        // way.
        if (SegmentDistance(p0, a, b) < SHELLTOOL_SAME_POINT &&
            SegmentDistance(p1, a, b) < SHELLTOOL_SAME_POINT)
            return entity;
    }
    auto* line = new LineClass(&p0, &p1);
    line->Flags().shown = 1;
    if (ModelList == nullptr || !ModelList->Append(line)) {
        delete line;
        return nullptr;
    }
    line->Update();
    *made = true;
    return line;
}

// Finds the face the axis lies on, takes the normal there as the bend direction and fills the
// feature from the remembered radius and angle. Returns null, with nothing added to the model,
// when the parent is of another type, the two points coincide, no face normal is found or the
// feature cannot be built.
EntData* soltool_MakeAxisBend(EntData* parent, const Pt3D& p0, const Pt3D& p1, const Pt3D& click,
                              int16_t method) {
    if (parent == nullptr || (parent->Type() != ENT_SOLID && !IsSurface(parent)))
        return nullptr;
    Pt3D axis = p1 - p0;
    if (!axis.Normalize())
        return nullptr;
    // The face is looked up one hundredth of the way along the axis instead of at p0, which may
    // lie on an edge where several faces meet. An axis from x = 0 to 50 is tested at x = 0.5.
    const Pt3D q = p0 + (p1 - p0) * 0.01;
    Pt3D found;
    double u = 0.0, v = 0.0;
    int32_t face = -1;
    bool on = GEI_ClosestPoint(parent, q, &found, &u, &v, &face) != 0 &&
              Pt3D_Distance(found, q) < SHELLTOOL_SAME_POINT;
    // An axis drawn off the body takes its face from the place where the parent was clicked, with
    // no limit on the distance. The face id is reset first so that nothing of the failed lookup
    // carries over.
    if (!on) {
        face = -1;
        on = GEI_ClosestPoint(parent, click, &found, &u, &v, &face) != 0;
    }
    Pt3D point, normal;
    if (!on || GEI_EvalFaceByIdAt(parent, face, u, v, &point, &normal) == 0 || !normal.Normalize())
        return nullptr;
    const ShellToolValues& values = soltool_ShellToolValues();
    if (IsSurface(parent)) {
        // The surface keeps the bend in its own fields: the root as def point
        // 0, the neutral axis, the bend direction, radius, angle and method.
        auto* surface = new ASurfClass();
        surface->SetSubType(SURF_BEND_AXIS);
        surface->AssignPts(&p0, 1);
        surface->fields.FirstAxis = axis;
        surface->fields.SecondAxis = normal;
        surface->fields.Param[0] = values.bendRadius;
        surface->fields.Param[1] = values.bendAngle;
        surface->fields.ShortParam1 = method;
        bool made = false;
        EntData* line = soltool_FindOrMakeAxisLine(p0, p1, &made);
        // The surface has no links yet and is not in the model, so a plain delete is enough here.
        // The solid branch below relies on the same order.
        if (line == nullptr) {
            delete surface;
            return nullptr;
        }
        return KeepSurfaceBend(surface, parent, line, made);
    }
    auto* bend = new SolidClass();
    bend->SetSubType(SHELLTOOL_SUB_BEND);
    bend->AssignPts(&p0, 1);
    // The solid keeps the same values under other names: D1 is the radius, D2 the angle and S1 the
    // method. The bar handler and the Control key write to these fields, so all three places must
    // agree.
    bend->data.XAxis = axis;
    bend->data.YAxis = normal;
    bend->data.D1 = values.bendRadius;
    bend->data.D2 = values.bendAngle;
    bend->data.S1 = method;
    bool made = false;
    EntData* line = soltool_FindOrMakeAxisLine(p0, p1, &made);
    if (line == nullptr) {
        delete bend;
        return nullptr;
    }
    return KeepBend(bend, parent, line, made);
}

EntData* soltool_MakeCurveBend(EntData* parent, EntData* curve, const Pt3D pair1[2], const Pt3D pair2[2]) {
    if (parent == nullptr || (parent->Type() != ENT_SOLID && !IsSurface(parent)) || curve == nullptr)
        return nullptr;
    // The order is fixed: the two points of the line first, then the two of the up direction. The
    // curve is the user's own entity, so both branches pass false for madeInput and a failed bend
    // leaves it alone.
    const Pt3D points[4] = {pair1[0], pair1[1], pair2[0], pair2[1]};
    if (IsSurface(parent)) {
        auto* surface = new ASurfClass();
        surface->SetSubType(SURF_BEND_CURVE);
        surface->AssignPts(points, 4);
        return KeepSurfaceBend(surface, parent, curve, false);
    }
    auto* bend = new SolidClass();
    bend->SetSubType(SHELLTOOL_SUB_CURVE_BEND);
    bend->AssignPts(points, 4);
    return KeepBend(bend, parent, curve, false);
}

int16_t soltool_BendBarHandler(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    ShellToolValues& v = soltool_ShellToolValues();
    ReadNumber(texts[0], &v.bendRadius);
    ReadNumber(texts[1], &v.bendAngle);
    // A nonzero `live` stops after the numbers are remembered; no bend is rebuilt.
    if (live != 0)
        return 0;
    const double radius = v.bendRadius, angle = v.bendAngle;
    // Surfaces are handled apart because soltool_ChangeFeature edits a SolidClass, while a bent
    // surface keeps its values in other fields.
    if (ASurfClass* surface = SelectedSurfaceBend()) {
        if (ChangeSurfaceBend(*surface, radius, angle))
            EditBar_AttachSelected(surface);
        return 0;
    }
    if (SelectedBend() == nullptr)
        return 0;
    // One command, rolled back when the bend cannot take the values.
    if (soltool_ChangeFeature(live, SHELLTOOL_TEXT_BEND_CHANGE, [=](SolidClass& bend) {
            bend.data.D1 = radius;
            bend.data.D2 = angle;
        }))
        EditBar_AttachSelected(SelectedBend());
    return 0;
}

// Flips the selected axis bend by swapping the ends of its line and, unless it is one-sided,
// negating its angle. Returns 1 only when the flipped bend was built, and 0 when the key did
// nothing or the change was rolled back.
int16_t soltool_BendControlKey(int16_t keyState) {
    if (keyState != 0 || drawtool_ControlStamp() != -1)
        return 0;
    SolidClass* solid = SelectedBend();
    ASurfClass* surface = solid == nullptr ? SelectedSurfaceBend() : nullptr;
    EntData* bend = solid != nullptr ? static_cast<EntData*>(solid) : surface;
    // The axis line is reached through the links made when the bend was kept. Live refuses null,
    // which also covers the case of no selected bend.
    EntData* line = bend != nullptr ? Solid_Parent(bend, LINK_SOLID_BEND, 2) : nullptr;
    if (!Live(line) || line->NumDefPts() < 2)
        return 0;
    UndoList* history = undo_GetCurrent();
    // Without an open command nothing is changed, since the failure branch needs AbortOpen to
    // restore the points and values.
    if (history == nullptr || history->InitList(IString_Text(SHELLTOOL_TEXT_BEND_CHANGE).c_str(), 1) == 0)
        return 0;
    // The line may be the user's own: its points and the bend's values are
    // recorded before either changes.
    line->Undo(UNDO_PTS, 0);
    bend->Undo(UNDO_PTS, 0);
    bend->Undo(UNDO_MISC_DATA, 0);
    bend->DrawAs(4);
    line->DrawAs(4);
    // Both ends are copied before either is written; otherwise the second SetPts would read the
    // point just overwritten.
    const Pt3D a = line->RefPts(0), b = line->RefPts(1);
    line->SetPts(0, b.x, b.y, b.z);
    line->SetPts(1, a.x, a.y, a.z);
    line->Update();
    // A surface keeps its method and angle in its own fields.
    if (solid != nullptr && solid->data.S1 != SHELLTOOL_BEND_ONE_SIDE)
        solid->data.D2 = -solid->data.D2;
    if (surface != nullptr && surface->fields.ShortParam1 != SHELLTOOL_BEND_ONE_SIDE)
        surface->fields.Param[1] = -surface->fields.Param[1];
    const bool built = solid != nullptr ? solid->Update() != 0 && solid->Body() : SurfaceBuilt(*surface);
    if (built) {
        history->CloseList();
    } else {
        history->AbortOpen();
        // AbortOpen restores the line's points, but the line was already updated with the swapped
        // ones and has to be updated again.
        line->Update();
        bend->Flags().SetNeedsRegen(0);
    }
    line->DrawAs(1);
    bend->DrawAs(1);
    EditBar_AttachSelected(bend);
    return built ? 1 : 0;
}

// Makes one axis bend per turn until a pick ends or the tool is left. Breaking out returns to
// soltool_RunBend, which reads the pressed picture again.
void soltool_BendByAxis(int16_t method) {
    ShellToolValues& v = soltool_ShellToolValues();
    SetupBar({IString_Text(SHELLTOOL_TEXT_BEND_RADIUS), IString_Text(SHELLTOOL_TEXT_BEND_ANGLE)},
             {EDITBAR_LENGTH, EDITBAR_ANGLE}, {v.bendRadius, v.bendAngle}, soltool_BendBarHandler);
    EditBar_SetMode(0);
    soltool_SetControlHook(soltool_BendControlKey);
    const bool middle = method == SHELLTOOL_BEND_MIDDLE;
    while (gLeaveTool == 0) {
        const bool attached =
            AttachedOf(SHELLTOOL_SUB_BEND) != nullptr || AttachedSurfaceBend(false) != nullptr;
        uint32_t prompt = attached ? SHELLTOOL_TEXT_BEND_PICK_AGAIN : SHELLTOOL_TEXT_BEND_PICK;
        if (middle)
            prompt = attached ? SHELLTOOL_TEXT_MIDDLE_PICK_AGAIN : SHELLTOOL_TEXT_MIDDLE_PICK;
        PickRequest request = ParentRequest();
        if (!Pick(request, prompt))
            break;
        EntData* parent = gSelect->Record(0).entity;
        // The parent and the click are taken now because the selection is cleared before the bend
        // is made.
        const Pt3D click = FirstPickedPoint();
        drawtool_Status(1, middle ? SHELLTOOL_TEXT_MIDDLE_AXIS : SHELLTOOL_TEXT_BEND_AXIS);
        Pt3D p0, p1;
        if (!TwoPoints(&p0, &p1))
            break;
        ClearSelection();
        soltool_MakeAxisBend(parent, p0, p1, click, method);
    }
    // The edit bar mode, the bar and the Control hook are all undone on leaving; a hook left in
    // place would still call this tool's handler.
    EditBar_SetMode(1);
    RemoveBar();
    soltool_SetControlHook(nullptr);
}

void soltool_BendToCurve() {
    while (gLeaveTool == 0) {
        PickRequest request = ParentRequest();
        ClearSelection();
        if (!Pick(request, SHELLTOOL_TEXT_CURVE_PICK))
            break;
        EntData* parent = gSelect->Record(0).entity;
        // Starts from the selector's current mask and narrows it to one entity type and exactly
        // one pick. It is copied before ClearSelection runs.
        PickRequest curves = gSelect->SelectionMask;
        SelectFilter::Set(curves, 1, SELFILTER_ONLY);
        curves.minimumCount = 1;
        curves.maximumCount = 1;
        curves.shiftHint = 0;
        ClearSelection();
        if (!Pick(curves, SHELLTOOL_TEXT_CURVE_CURVE))
            break;
        EntData* curve = gSelect->Record(0).entity;
        Pt3D line[2], up[2];
        drawtool_Status(1, SHELLTOOL_TEXT_CURVE_LINE);
        if (!TwoPoints(&line[0], &line[1]))
            break;
        drawtool_Status(1, SHELLTOOL_TEXT_CURVE_UP);
        if (!TwoPoints(&up[0], &up[1]))
            break;
        ClearSelection();
        soltool_MakeCurveBend(parent, curve, line, up);
    }
    ClearSelection();
}

// The number of the pressed picture is used directly as the bend method, so the pictures and
// labels must stay in the order of the method constants. Numbers past the last picture are held to
// the curve bend.
void soltool_RunBend() {
    shelltool_ShowPictureChoice(
        {kPictures[0], kPictures[1], kPictures[2]},
        {IString_Text(SHELLTOOL_TEXT_BEND_SIDE), IString_Text(SHELLTOOL_TEXT_BEND_MIDDLE),
         IString_Text(SHELLTOOL_TEXT_BEND_CURVE)},
        std::min<int16_t>(LastBendSelect, SHELLTOOL_BEND_TO_CURVE));
    while (gLeaveTool == 0) {
        const int16_t method = std::min<int16_t>(BarPicture(LastBendSelect), SHELLTOOL_BEND_TO_CURVE);
        if (method == SHELLTOOL_BEND_TO_CURVE)
            soltool_BendToCurve();
        else
            soltool_BendByAxis(method);
        // The picture is read again after the inner tool ends. If the curve picture was pressed
        // during an axis bend, the next turn therefore runs soltool_BendToCurve.
        LastBendSelect = static_cast<uint8_t>(std::min<int16_t>(BarPicture(method), SHELLTOOL_BEND_TO_CURVE));
        input_CheckCancel();
    }
    CloseEntryBar();
}
