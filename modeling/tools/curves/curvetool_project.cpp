// Project Curve, Explode curve and Curve to spline (see curvetool_project.h).
#include "modeling/tools/curves/curvetool_project.h"

#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/spline.h"
#include "modeling/cad_entities/curves/spline_fit.h"
#include "modeling/cad_entities/curveutils/curve_project.h"
#include "modeling/cad_entities/curveutils/curveutils_services.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkedit.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/editbar/editbar.h"
#include "modeling/input/input_event.h"
#include "modeling/math/matrix3d.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/pick_result.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/curves/curvetool_state.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"

namespace {

constexpr int kFilterCurves = 1;
constexpr uint8_t kPlaneList = 26;
// The value of the plane choice that makes ProjectInput ask for a surface rather than a point. The
// other choices are resolved by crvutil_ProjectNormal.
constexpr double kSurfaceChoice = 5.0;
// Bounds the recursion in Projectable: members down to depth 32 are visited and deeper ones
// dropped, so even groups that contain each other come to an end.
constexpr int kMaxGroupDepth = 32;

// Appends a new entity, records it as created into the open command and draws it.
bool AddRecorded(EntData* entity, bool update) {
    // On false the entity is not in the model and stays with the caller, which deletes it.
    if (entity == nullptr || ModelList == nullptr || !ModelList->Append(entity))
        return false;
    if (update)
        entity->Update();
    UndoList* history = undo_GetCurrent();
    if (history != nullptr && history->IsOpen())
        entity->Undo(UNDO_REMOVE, 0);
    entity->DrawAs(1);
    return true;
}

// The source leaves the visible model, recorded so that undo brings it back.
void RemoveRecorded(EntData* entity) {
    // The entity is only flagged as deleted, not freed, so the undo record can still refer to it.
    entity->DrawAs(0);
    // Recorded before the flag changes, so that the record is made while the entity still has its
    // old state.
    entity->Undo(UNDO_FLAG, UNDO_FLAG_DELETE);
    entity->Flags().SetDeleteState(ENT_DELETED);
    entity->Flags().SetSelected(0);
}

// The curves and points of an entity (a group's members, nested groups expanded).
void Projectable(EntData* entity, std::vector<EntData*>* out, int depth) {
    if (entity == nullptr || depth > kMaxGroupDepth)
        return;
    if (entity->Type() == ENT_GROUP) {
        kelList members;
        // A group whose members cannot be collected contributes nothing.
        if (!curveutil_Services().group_CollectSortedMembers(entity, &members))
            return;
        for (int32_t i = 0; i < members.GetCount(); ++i)
            Projectable(static_cast<EntData*>(members.GetAt(i)), out, depth + 1);
        return;
    }
    // Entities that are neither curve nor point are passed over silently, and a group itself never
    // enters the list.
    if (curve_Cast(entity) != nullptr || entity->Type() == ENT_POINT)
        out->push_back(entity);
}

// The sketch of a sketch's axis marker: its first LINK_SKETCH child, else its
// first LINK_SKETCH parent, when that is a sketch solid; null otherwise.
EntData* TargetSketch(EntData* target) {
    constexpr uint8_t kAxisMarker = 73;
    constexpr uint8_t kSketchSolid = 237;
    if (target == nullptr || target->Type() != ENT_SURF || target->IsSubType() != kAxisMarker)
        return nullptr;
    EntData* sketch = nullptr;
    // The parents are searched only when no child link is found.
    if (!link_FindChild(target->LinkHead(), LINK_SKETCH, 1, &sketch))
        link_FindParent(target->LinkHead(), LINK_SKETCH, 1, &sketch);
    if (sketch == nullptr || sketch->Type() != ENT_SOLID || sketch->IsSubType() != kSketchSolid)
        return nullptr;
    return sketch;
}

// Projects one curve or point and adds what comes out. Unless the source is kept, the first result
// stored takes over its links and group and the source is removed; further results are plain
// additions. The count returned covers only results that entered the model.
int ProjectOne(EntData* source, const Pt3D& point, const Pt3D& normal, EntData* sketch) {
    kelList in, out;
    if (!in.Add(source))
        return 0;
    curve_ProjectListToPlane(&in, &out, point, normal, 1);
    const bool keep = crvutil_State().keepSource != 0;
    int made = 0;
    for (int32_t i = 0; i < out.GetCount(); ++i) {
        auto* result = static_cast<EntData*>(out.GetAt(i));
        if (result == nullptr)
            continue;
        // A result the model refuses is deleted and not counted, so the next one can still take
        // the source's place.
        if (!AddRecorded(result, false)) {
            delete result;
            continue;
        }
        if (CurveClass* curve = curve_Cast(result))
            curve->SetEdgeId(0);
        // The count is 0 only until the first result is stored. A source that gives three results
        // is therefore replaced once, by the first, and the other two stand beside it.
        if (!keep && made == 0) {
            // The projection takes the source's place: its links and its group.
            undo_SaveReplace(source, result);
            // Links and group are handed over before the source is removed.
            link_ReplaceEntity(source, result);
            result->SetGroupDraw(source->GroupDraw());
            RemoveRecorded(source);
        }
        // Only a surface target that TargetSketch accepts gets here. The result is linked to the
        // sketch, which is marked for regeneration before the change is propagated.
        if (sketch != nullptr) {
            link_Add(result, sketch, LINK_SKETCH, 0, LINK_STATE_REFERENCE);
            sketch->Flags().SetNeedsRegen(1);
            link_Propagate(0, sketch);
        }
        ++made;
    }
    return made;
}

// The plane of the pass: the picked entities, the plane point and normal.
bool ProjectInput(std::vector<EntData*>* entities, Pt3D* point, Pt3D* normal, EntData** target) {
    // Gathers the input of one pass; false means that nothing is projected. The target is set only
    // on the surface route, so with the other choices no sketch is linked.
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    SelectFilter::Set(request, kFilterCurves, SELFILTER_ONLY);
    SelectFilter::Set(request, ENT_SOLID, SELFILTER_SET);
    SelectFilter::Set(request, ENT_POLY, SELFILTER_SET);
    SelectFilter::Set(request, ENT_GROUP, SELFILTER_SET);
    SelectFilter::Set(request, ENT_POINT, SELFILTER_SET);
    request.subElements = 2;
    request.minimumCount = 1;
    request.startFromSelection = 1;
    drawtool_Status(1, CRVUTIL_TEXT_PROJECT_PICK);
    if (gSelect == nullptr || !pick_PickEntities(*gSelect, request, false) || gLeaveTool != 0 ||
        gSelect->Count() == 0)
        return false;
    // The entities are copied out now, because the surface pick below clears and refills the same
    // selection.
    entities->clear();
    for (int32_t i = 0; i < gSelect->Count(); ++i)
        if (EntData* e = gSelect->Record(i).entity)
            entities->push_back(e);
    // Read after the pick, so a plane chosen in the bar while picking still counts for this pass.
    if (gDataEntryBar != nullptr)
        gDataEntryBar->GetField(0, &projectOption, nullptr);
    if (projectOption == kSurfaceChoice) {
        // The surface supplies both plane point and normal, so no point is asked for on this
        // route.
        PickRequest surfaces = gSelect->SelectionMask;
        SelectFilter::Set(surfaces, ENT_SURF, SELFILTER_ONLY);
        surfaces.minimumCount = 1;
        drawtool_Status(1, CRVUTIL_TEXT_PROJECT_SURFACE);
        selection_Port().DeselectAll(true);
        if (!pick_PickEntities(*gSelect, surfaces, false) || gLeaveTool != 0 || gSelect->Count() == 0)
            return false;
        *target = gSelect->Record(0).entity;
        return crvutil_Bodies().SurfacePlane(*target, point, normal);
    }
    drawtool_Status(1, CRVUTIL_TEXT_PROJECT_POINT);
    InputEvent record(1, 1);
    record.input_TrackPoints(INPUT_TRACK_MIN);
    // Only leaving the tool cancels the pass. If the tracking ends without a point, the origin
    // serves as the plane point.
    if (gLeaveTool != 0)
        return false;
    *point = record.NumPts >= 1 ? record.RefPts(0) : Pt3D(0, 0, 0);
    *normal = crvutil_ProjectNormal(projectOption);
    return true;
}

}  // namespace

// Choices 1, 2 and 3 give the Z, Y and X axes, so 2.0 projects along (0,1,0). Any other value,
// such as 4.0, uses the active plane's normal, or Z when there is no active plane. The exact
// comparison suits these small whole numbers, which a double holds exactly.
Pt3D crvutil_ProjectNormal(double option) {
    if (option == 1.0)
        return {0, 0, 1};
    if (option == 2.0)
        return {0, 1, 0};
    if (option == 3.0)
        return {1, 0, 0};
    return ActivePlane != nullptr ? ActivePlane->GetNormal() : Pt3D(0, 0, 1);
}

int crvutil_Project(const std::vector<EntData*>& entities, const Pt3D& point, const Pt3D& normal,
                    EntData* target) {
    // Checked before the command is opened, so an empty list opens none.
    if (entities.empty())
        return 0;
    int made = 0;
    DrawCommand command(CRVUTIL_TEXT_PROJECT_UNDO);
    for (EntData* e : entities) {
        if (e == nullptr)
            continue;
        // Members are collected before any is projected, so replacing a source does not disturb
        // the walk through its group.
        std::vector<EntData*> members;
        Projectable(e, &members, 0);
        for (EntData* m : members)
            made += ProjectOne(m, point, normal, TargetSketch(target));
        // Updated after its members, which may have been replaced by their projections.
        if (e->Type() == ENT_GROUP)
            e->Update();
    }
    command.Keep();
    return made;
}

// Keeps the source while Control is held: stamp -1 clears the flag, a new stamp sets it. Stamps 5,
// 5, -1 return 2, 0, 0 and leave the flag at 1, 1, 0, so 2 marks only the moment it is switched
// on.
int16_t crvutil_ProjectCtrlHook(int16_t) {
    CurveToolState& s = crvutil_State();
    const int32_t state = drawtool_ControlStamp();
    if (state == -1) {
        s.projectLastControl = 0;
        s.keepSource = 0;
        drawtool_Status(5, 0);
    } else if (state != s.projectLastControl) {
        s.projectLastControl = state;
        drawtool_Status(4, CRVUTIL_TEXT_KEEP_SOURCE);
        s.keepSource = 1;
        return 2;
    }
    return 0;
}

// The choice is read back into projectOption, which also fills the field the next time the tool
// starts, so the last plane is offered again.
void crvutil_ProjectTool() {
    DataEntryBar* bar = gDataEntryBar;
    if (bar != nullptr) {
        bar->Reset();
        const std::string label = IString_Text(CRVUTIL_TEXT_PLANE);
        const std::string help = IString_Text(CRVUTIL_TEXT_PROJECT_PLANE);
        bar->SetField(ENTRYBAR_CHOICE, 0, 1, projectOption, kPlaneList, label.c_str(), help.c_str());
        bar->ClearFocus();
        bar->Draw();
    }
    CurveToolState& s = crvutil_State();
    s.keepSource = 0;
    // Equal to neither -1 nor 0, the value the hook stores on release, so the first stamp other
    // than -1 counts as new.
    s.projectLastControl = -2;
    drawtool_SetControlHook(crvutil_ProjectCtrlHook);
    while (gLeaveTool == 0) {
        if (bar != nullptr)
            bar->GetField(0, &projectOption, nullptr);
        std::vector<EntData*> entities;
        Pt3D point, normal;
        EntData* target = nullptr;
        // A failed or cancelled input makes nothing; the selection is cleared either way and the
        // loop condition decides whether to go on.
        if (ProjectInput(&entities, &point, &normal, &target))
            crvutil_Project(entities, point, normal, target);
        selection_Port().DeselectAll(true);
        input_CheckCancel();
    }
    if (bar != nullptr)
        bar->Close();
    drawtool_SetControlHook(nullptr);
}

// Turns each picked edge into a curve of its own, all in one command, and leaves the new curves
// selected. The record's kind decides where the curve comes from; a record that yields none is
// skipped without stopping the others.
std::vector<EntData*> crvutil_Explode(const std::vector<PickResult>& records) {
    std::vector<EntData*> made;
    DrawCommand command(CRVUTIL_TEXT_EXPLODE_UNDO);
    for (const PickResult& record : records) {
        EntData* body = record.entity;
        if (body == nullptr)
            continue;
        // The last id of the record names the edge; -1 stands for a record without ids.
        const int32_t k = record.ids.empty() ? -1 : record.ids.back();
        EntData* curve = nullptr;
        if (record.kind == 7) {
            curve = crvutil_Bodies().DisplayCurveCopy(body, k);
            // This copy is not yet in the model, so it is appended here, and deleted if that
            // fails. Clearing the pointer makes the test below skip the record.
            if (curve != nullptr && (ModelList == nullptr || !ModelList->Append(curve))) {
                delete curve;
                curve = nullptr;
            }
        } else if (record.kind == PICK_KIND_SEGMENT) {
            curve = crvutil_Bodies().EdgeCurveClone(body, k);
            if (curve != nullptr && (ModelList == nullptr || !ModelList->Append(curve))) {
                delete curve;
                curve = nullptr;
            }
        } else {
            ACurveClass* holder = nullptr;
            // Unlike the two routes above, the result is not appended here. The extraction may
            // also give a holder, which needs its own undo record or it would stay behind when the
            // curve is undone.
            curve = curve_ExtractEdge(body, &holder, k);
            if (holder != nullptr && undo_GetCurrent() != nullptr && undo_GetCurrent()->IsOpen())
                holder->Undo(UNDO_REMOVE, 0);
        }
        if (curve == nullptr)
            continue;
        // Pen and layer are set before the curve is recorded and drawn, so it appears with them at
        // once.
        if (globals != nullptr)
            curve->Flags().pen = globals->DefaultPen;
        curve->SetLayer(ent_Services().CurrentLayer(), nullptr);
        if (undo_GetCurrent() != nullptr && undo_GetCurrent()->IsOpen())
            curve->Undo(UNDO_REMOVE, 0);
        curve->DrawAs(1);
        made.push_back(curve);
    }
    command.Keep();
    // The whole change of selection is bracketed by the calls with 1 and 2, and the old selection
    // is dropped before the new curves are added.
    selection_Port().BeginEndUpdate(1);
    selection_Port().DeselectAll(false);
    for (EntData* c : made)
        selection_Port().Select(c, false, 1, false);
    selection_Port().BeginEndUpdate(2);
    return made;
}

void crvutil_ExplodeTool() {
    // In sketch mode the sketch's own explode goes first; the pick loop below runs only when it
    // returns false.
    if (globals != nullptr && globals->SketchMode != 0 && crvutil_Bodies().RunSketchExplode())
        return;
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    SelectFilter::Set(request, ENT_SOLID, SELFILTER_ONLY);
    SelectFilter::Set(request, ENT_ASURF, SELFILTER_SET);
    request.subElements = 2;
    request.minimumCount = 1;
    while (gLeaveTool == 0) {
        drawtool_Status(1, CRVUTIL_TEXT_EXPLODE_PICK);
        if (gSelect == nullptr || !pick_PickEntities(*gSelect, request, false) || gLeaveTool != 0 ||
            gSelect->Count() == 0)
            continue;
        // The records are copied because crvutil_Explode clears the selection they come from.
        std::vector<PickResult> records;
        for (int32_t i = 0; i < gSelect->Count(); ++i)
            records.push_back(gSelect->Record(i));
        crvutil_Explode(records);
    }
    EditBar_Setup(nullptr, true);
    drawtool_SetControlHook(nullptr);
}

// Adds a spline fitted to each curve and leaves the source curve in the model. Points and curves
// without a fit are skipped, so the result can be shorter than the input and its indices need not
// match.
std::vector<EntData*> crvutil_CurveToSpline(const std::vector<EntData*>& curves) {
    std::vector<EntData*> made;
    // One undo step per pick for the splines it adds.
    DrawCommand command(CRVUTIL_TEXT_SPLINE_UNDO);
    for (EntData* e : curves) {
        CurveClass* c = curve_Cast(e);
        if (c == nullptr || c->Type() == ENT_POINT)
            continue;
        SplineClass* spline = nullptr;
        if (curve_FitSpline(c, &spline) == 0 || spline == nullptr)
            continue;
        // Copied before AddRecorded, which draws the spline, so that it is first drawn with the
        // source's attributes.
        EntData::CopyAttributes(c, spline);
        if (AddRecorded(spline, false))
            made.push_back(spline);
        else
            delete spline;
    }
    command.Keep();
    return made;
}

void crvutil_CurveToSplineTool() {
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    SelectFilter::Set(request, kFilterCurves, SELFILTER_ONLY);
    request.minimumCount = 1;
    while (gLeaveTool == 0) {
        drawtool_Status(1, CRVUTIL_TEXT_EXPLODE_PICK);
        if (gSelect == nullptr || !pick_PickEntities(*gSelect, request, false) || gLeaveTool != 0 ||
            gSelect->Count() == 0)
            continue;
        // Collected before the selection is cleared, since the fitting runs after that.
        std::vector<EntData*> curves;
        for (int32_t i = 0; i < gSelect->Count(); ++i)
            curves.push_back(gSelect->Record(i).entity);
        selection_Port().DeselectAll(true);
        crvutil_CurveToSpline(curves);
    }
    EditBar_Setup(nullptr, true);
    drawtool_SetControlHook(nullptr);
}
