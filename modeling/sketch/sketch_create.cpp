// A new sketch (see sketch_create.h).
#include "modeling/sketch/sketch_create.h"

#include <cmath>
#include <unordered_set>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/constraints/sketch_frame.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/groups/group_members.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/planes/plane.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/solids/solid_inputs.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/math/lines.h"
#include "modeling/ports/designexplorer_port.h"
#include "modeling/sketch/sketch_layers.h"
#include "modeling/sketch/sketch_mode.h"
#include "modeling/sketch/sketch_mode_port.h"
#include "modeling/sketch/sketch_state.h"
#include "modeling/sketch/sketch_support.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"

namespace {

constexpr int32_t kCategoryCurve = 1;

// Works on its own copy of v. A zero length or a vector that cannot be normalised gives the zero
// vector, and a negative length points the other way: (0,0,2) with length 5 gives (0,0,5), with -5
// gives (0,0,-5).
Pt3D WithLength(Pt3D v, double length) {
    if (length == 0.0 || !v.Normalize())
        return Pt3D();
    return v * length;
}

}  // namespace

// The normal is both input and output. Without a base body, an axis-parallel normal is turned to
// one fixed sense, so opposite normals give the same frame; with a base body its direction is
// kept. The comparison with 1.0 is exact, so a slightly tilted normal takes the general branch.
int16_t sketch_AxesFromNormal(Pt3D* normal, Pt3D* xAxis, Pt3D* yAxis) {
    Pt3D& n = *normal;
    const bool free = sketch_State().baseBody == nullptr;
    if (free && std::fabs(n.x) == 1.0) {
        n.x = 1.0;
        *xAxis = Pt3D(0, 1, 0);
    } else if (free && std::fabs(n.y) == 1.0) {
        // The sense is -Y so that the cross product below yields an upward axis: (0,-1,0) ^
        // (1,0,0) = (0,0,1).
        n.y = -1.0;
        *xAxis = Pt3D(1, 0, 0);
    } else if (free && std::fabs(n.z) == 1.0) {
        n.z = 1.0;
        *xAxis = Pt3D(1, 0, 0);
    } else {
        Pt3D y;
        Pt3D_MakeFrameAxes(n, xAxis, &y);
    }
    *yAxis = n ^ *xAxis;
    return 1;
}

// Builds the chain base body, plane surface, sketch solid, each linked as parent of the next.
// Origin must already include the plane offset, which is only stored beside the frame here. Null
// means nothing was made.
EntData* sketch_CreateSolid(const Pt3D& origin, Pt3D normal, Pt3D xAxis, EntData** planeSurface) {
    SketchModeState& s = sketch_State();
    if (planeSurface != nullptr)
        *planeSurface = nullptr;
    if (ModelList == nullptr)
        return nullptr;
    const Pt3D y = normal ^ xAxis;
    normal.Normalize();
    xAxis.Normalize();
    auto* solid = new SolidClass();
    solid->SetSubType(solidsub::sketch);
    sketch_SetFrame(solid, origin, normal, xAxis);
    sketch_SetPlaneOffset(solid, s.planeOffset);
    solid->Flags().hiddenState = 1;
    // Once appended, the solid is left to the model; only a refused one is deleted here.
    if (!ModelList->Append(solid)) {
        delete solid;
        return nullptr;
    }
    auto* plane = new SurfClass();
    // If the plane is refused, the sketch solid is still returned, with no plane, links or axes.
    // Callers must therefore be ready for *planeSurface to be null.
    if (!ModelList->Append(plane)) {
        delete plane;
        return solid;
    }
    plane->SetSubType(PLANE_AXIS_MARKER);
    plane->fields.normal = normal;
    const Pt3D pts[3] = {origin, origin + xAxis, origin + y};
    plane->AssignPts(pts, 3);
    plane->Update();
    // Only a sketch on a body gets this parent link and the record of its face. A free sketch has
    // a plane without a parent.
    if (s.baseBody != nullptr) {
        link_Add(s.baseBody, plane, LINK_SKETCH, 0, LINK_STATE_NORMAL);
        sketch_SetBaseFace(solid, s.baseFaceId, s.baseFaceU, s.baseFaceV);
    }
    link_Add(plane, solid, LINK_SKETCH, 0, LINK_STATE_NORMAL);
    if (planeSurface != nullptr)
        *planeSurface = plane;
    dcm_CreateSketchAxes(solid);
    return solid;
}

EntData* sketch_Create(const Pt3D& normal, const Pt3D& xAxis, const Pt3D& origin) {
    SketchModeState& s = sketch_State();
    SketchModePort& port = sketch_Port();
    const Pt3D y = normal ^ xAxis;
    // With offset 5, normal (0,0,1) and origin (1,2,0), the work plane and the sketch both sit at
    // (1,2,5).
    const Pt3D lifted = origin + WithLength(normal, s.planeOffset);
    if (ActivePlane != nullptr)
        ActivePlane->SetAxes(xAxis, y, normal, lifted);
    // The display and assist settings are saved before they are overridden, since the failure
    // branch below puts them back from these fields.
    s.savedAxisDisplay = port.AxisDisplay();
    port.SetAxisDisplay(0, true);
    s.savedAssistA = port.AssistOption(0);
    s.savedAssistB = port.AssistOption(1);
    port.SetAssistOption(0, 1);
    port.SetAssistOption(1, 1);
    EntData* plane = nullptr;
    EntData* sketch = sketch_CreateSolid(lifted, normal, xAxis, &plane);
    if (sketch == nullptr) {
        port.SetAxisDisplay(s.savedAxisDisplay, true);
        port.SetAssistOption(0, s.savedAssistA);
        port.SetAssistOption(1, s.savedAssistB);
        return nullptr;
    }
    // The session state changes only after the solid exists. The render mode is saved here too,
    // which is why the failure branch has no need to restore it.
    s.active = 1;
    s.savedRenderMode = port.RenderMode();
    port.SetRenderMode(1);
    port.ResetTool();
    s.sketch = sketch;
    // The creation opens the document's command; it stays open for the
    // session, which adds what is drawn, and closes on leaving.
    if (UndoList* document = undo_GetCurrent()) {
        document->InitList(sketch_Text(SKETCH_STR_CREATE).c_str(), 1);
        // The solid, plane and axes were made before the command was opened, so they are entered
        // into it one by one here.
        undo_SaveRemove(sketch, UNDO_REMOVE_KEEP_DEPENDENTS);
        if (plane != nullptr)
            undo_SaveRemove(plane, UNDO_REMOVE_KEEP_DEPENDENTS);
        // The two sketch axes hang below the sketch as numbered LINK_SKETCH_AXIS parents; one that
        // was not made is passed over.
        for (int n = 1; n <= 2; ++n) {
            EntData* axis = nullptr;
            if (link_FindParent(sketch->LinkHead(), LINK_SKETCH_AXIS, n, &axis) && axis != nullptr)
                undo_SaveRemove(axis, UNDO_REMOVE_KEEP_DEPENDENTS);
        }
    }
    sketch_NewSketchLayers(sketch, plane, false);
    sketch_BeginUndoList(sketch, SKETCH_STR_CREATE);
    // The automatic constraint rules need this switch, so it is set only once the sketch's own
    // plane and axes exist.
    if (globals != nullptr)
        globals->SketchMode = 1;
    s.sketchWindow = globals != nullptr ? globals->CurDrawWindow : -1;
    sketch_FillPaletteActive();
    sketch_HidePalettes();
    port.RedrawView();
    designexplorer_Port().RefreshLayers(0);
    port.RefreshEquations();
    return sketch;
}

void sketch_AdoptEntities(const kelList& list) {
    SketchModeState& s = sketch_State();
    EntData* sketch = s.sketch;
    if (sketch == nullptr)
        return;
    // Does the joining for one entity. Curves are always taken; a point entity only when the
    // caller allows it, and other types are ignored.
    auto adopt = [&](EntData* e, bool points) {
        const bool curve = e->Category() == kCategoryCurve;
        if (!curve && !(points && e->Type() == ENT_POINT))
            return;
        // Noted first, while the entity still has its old layer, edge id and links.
        sketch_NoteJoining(e);
        // A layer number of 0 or less means there is no geometry layer to move to, and the entity
        // stays on its own.
        if (s.geometryLayer > 0)
            e->SetLayer(s.geometryLayer, nullptr);
        if (curve)
            static_cast<CurveClass*>(e)->SetEdgeId(0);
        link_Add(e, sketch, LINK_SKETCH, 0, 2);
    };
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        EntData* e = static_cast<EntData*>(list.GetAt(i));
        if (e == nullptr)
            continue;
        // A group is not linked itself; its members join one by one. Points inside a group are
        // left out, while a point picked directly is adopted.
        if (e->Type() == ENT_GROUP) {
            kelList members;
            group_CollectMembers(e, &members, 1, nullptr);
            for (int32_t k = 0; k < members.GetCount(); ++k)
                adopt(static_cast<EntData*>(members.GetAt(k)), false);
        } else {
            adopt(e, true);
        }
    }
}

int16_t sketch_AdoptFaceCurves(EntData* baseBody, int32_t faceId) {
    SketchModeState& s = sketch_State();
    // Having no solid to search counts as success with nothing to do. The 0 below is for a solid
    // without a top, or when no sketch is open.
    if (baseBody == nullptr || baseBody->Type() != ENT_SOLID)
        return 1;
    EntData* top = Solid_FindTopSolid(baseBody);
    if (top == nullptr || s.sketch == nullptr)
        return 0;
    // The top and the solids that follow it down the history, each once.
    std::vector<EntData*> chain{top};
    std::unordered_set<const EntData*> seen{top};
    for (EntData* e = top;;) {
        EntData* next = nullptr;
        // The failed insert ends the walk if the history leads back to a solid already visited,
        // which would otherwise loop forever. The whole chain is gathered before any links are
        // added.
        if (!link_FindHistoryChild(e, 1, &next, true) || next == nullptr || !seen.insert(next).second)
            break;
        chain.push_back(next);
        e = next;
    }
    for (EntData* e : chain) {
        const SolidClass* solid = e->Type() == ENT_SOLID ? static_cast<const SolidClass*>(e) : nullptr;
        if (solid == nullptr)
            continue;
        const uint8_t sub = solid->IsSubType();
        // The feature data is read only after the subtype has shown the solid to be one of the
        // three hole kinds.
        if (sub != solidsub::holePlain && sub != solidsub::holeStep && sub != solidsub::holeCone)
            continue;
        if (solid->data.Feature.faceId != faceId)
            continue;
        // The feature's placement entity, which was drawn on this face.
        EntData* profile = Solid_Parent(e, LINK_FEATURE_POINT, 1);
        EntData* owner = nullptr;
        // A placement entity that already has a sketch below it is left with that sketch. This
        // also covers two holes sharing one entity: the first pass links it, and the second finds
        // that link and skips it.
        if (profile == nullptr || link_FindChild(profile->LinkHead(), LINK_SKETCH, 1, &owner))
            continue;
        sketch_NoteJoining(profile);
        link_Add(profile, s.sketch, LINK_SKETCH, 0, 2);
        if (s.geometryLayer > 0)
            profile->SetLayer(s.geometryLayer, nullptr);
        // Drawn again after its possible change of layer.
        profile->DrawAs(1);
    }
    return 1;
}
