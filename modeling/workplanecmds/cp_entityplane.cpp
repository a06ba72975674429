// Work planes from picked faces and entities (see cp_entityplane.h).
#include "modeling/workplanecmds/cp_entityplane.h"

#include <string>
#include <vector>

#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/surfaces/face_services.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/curve_geom_entity.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/cad_entities/workplane/cp_planes.h"
#include "modeling/input/input_cursor.h"
#include "modeling/math/lines.h"
#include "modeling/math/outline.h"
#include "modeling/ports/message_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/status/status_line.h"
#include "modeling/workplanecmds/cp_pick.h"

namespace {

// Turns what the user picks into a work-plane frame. Both entry points run the shared picker, hand
// its items to NormalOfItems and complete the normal to two in-plane axes with Pt3D_MakeFrameAxes.
// cp_PlaneFromEntity only returns the frame through its parameters, whereas cp_PlaneFromSolidFace
// insists on one given solid and writes the frame into the current plane itself. gLeaveTool is
// tested again after a pick, because the tool can be left while the pick loop runs.
constexpr uint32_t kTextNoPlane = 859;
constexpr uint32_t kTextNoPlaneTitle = 860;
constexpr uint8_t kSurfaceWithNormal = 10;
constexpr const char* kSolidFacePrompt = "Work Plane: Select faces of seleced solid to set Work Plane";

// ENT_LINE lies in the range, but cp_EntityNormal answers for a line with two definition points
// before it gets here, so only lines with another point count take the curve path.
bool IsCurveType(int32_t type) {
    return (type >= ENT_LINE && type <= 13) || type == 16 || type == 17;
}

// The status line's prompt, kept while a pick shows its own and shown again after.
class KeptPrompt {
  public:
    // The initialiser runs before the body, so the old text is saved before the new prompt
    // replaces it. Without a data entry bar the kept text is empty.
    explicit KeptPrompt(const char* prompt)
        : kept_(gDataEntryBar != nullptr ? gDataEntryBar->statusText : std::string()) {
        ui_ShowStatus(1, 0, prompt != nullptr ? prompt : "");
    }
    // Runs on every way out of the scope, so the early returns of the pick functions need no
    // restoring code of their own.
    ~KeptPrompt() { ui_ShowStatus(1, 0, kept_.c_str()); }
    // A copy would have a destructor of its own and write the kept text a second time.
    KeptPrompt(const KeptPrompt&) = delete;
    KeptPrompt& operator=(const KeptPrompt&) = delete;

  private:
    std::string kept_;
};

// The normal and origin of the picked items: the first item that offers a
// normal, else the plane of two picked lines. False when none applies.
bool NormalOfItems(const std::vector<CPPickItem>& items, Pt3D* n, Pt3D* o, int32_t* faceId, double* u,
                   double* v) {
    for (const CPPickItem& item : items) {
        // Written before the item is tested: when no item gives a normal, the values of the last
        // item tried remain, and cp_PlaneFromSolidFace returns that face identifier.
        if (faceId != nullptr)
            *faceId = item.faceId;
        if (u != nullptr)
            *u = item.u;
        if (v != nullptr)
            *v = item.v;
        if (cp_EntityNormal(item.entity, item.faceId, item.u, item.v, n)) {
            *o = item.point;
            return true;
        }
    }
    if (items.size() < 2)
        return false;
    EntData* first = items[0].entity;
    EntData* second = items[1].entity;
    if (first == nullptr || second == nullptr || first->Type() != ENT_LINE || second->Type() != ENT_LINE ||
        first->NumDefPts() < 2 || second->NumDefPts() < 2)
        return false;
    // The cross product of both directions is the normal: (2, 0, 0) and (0, 3, 0) give (0, 0, 6),
    // normalised to (0, 0, 1). Picking the lines in the other order flips it. Only directions
    // count, so lines that do not meet are accepted too.
    const Pt3D d0 = first->RefPts(1) - first->RefPts(0);
    const Pt3D d1 = second->RefPts(1) - second->RefPts(0);
    // Parallel lines give no plane.
    Pt3D normal = d0 ^ d1;
    if (!normal.Normalize() || normal.Length() <= 1e-7)
        return false;
    *n = normal;
    *o = items[0].point;
    return true;
}

}  // namespace

bool cp_EntityNormal(EntData* entity, int32_t faceId, double u, double v, Pt3D* normal) {
    if (entity == nullptr || normal == nullptr)
        return false;
    const int32_t type = entity->Type();
    if (type == ENT_LINE && entity->NumDefPts() == 2) {
        // A line among other items is refused so that two picked lines reach the cross product in
        // NormalOfItems; otherwise the first line's own direction would win.
        if (cp_Picker().SelectedCount() != 1)
            return false;
        *normal = entity->RefPts(1) - entity->RefPts(0);
        return true;
    }
    if (type == ENT_SURF) {
        if (entity->IsSubType(ENT_QUERY_VALUE) != kSurfaceWithNormal)
            return false;
        // The base CPPicker answers false here, so these surfaces give a normal only through an
        // installed picker that overrides it.
        return cp_Picker().SurfaceStoredNormal(*entity, normal);
    }
    if (type == ENT_SOLID) {
        Pt3D point, n;
        // The evaluated point is dropped, because the origin is taken from the item's picked
        // point.
        if (GEI_EvalFaceByIdAt(entity, faceId, u, v, &point, &n) == 0)
            return false;
        *normal = n;
        return true;
    }
    if (type == ENT_ASURF) {
        Pt3D point, n;
        if (GEI_EvalFaceAt(entity, u, v, &point, &n, true) == 0)
            return false;
        *normal = n;
        return true;
    }
    if (IsCurveType(type)) {
        // The type number alone does not prove the class, so the cast decides.
        auto* curve = dynamic_cast<CurveClass*>(entity);
        if (curve == nullptr)
            return false;
        CurveGeomEntity geometry(*curve);
        Pt3D n;
        if (CURVE_GetPlaneNormal(&geometry, &n) == 0)
            return false;
        *normal = n;
        return true;
    }
    return false;
}

bool cp_PlaneFromEntity(Pt3D* x, Pt3D* y, Pt3D* n, Pt3D* o, const char* prompt) {
    if (x == nullptr || y == nullptr || n == nullptr || o == nullptr)
        return false;
    KeptPrompt kept(prompt);
    CPPicker& picker = cp_Picker();
    std::vector<CPPickItem> items;
    Pt3D normal, origin;
    bool found = false;
    if (picker.PickEntities(&items) && gLeaveTool == 0) {
        found = NormalOfItems(items, &normal, &origin, nullptr, nullptr, nullptr);
        // Emptied only after NormalOfItems, which counts the selected items for a single line;
        // cleared earlier, that line would be refused.
        picker.ClearSelection();
    }
    if (!found || gLeaveTool != 0)
        return false;
    Pt3D ax, ay;
    // The normal can have any length, as a line gives its raw direction. N is therefore taken from
    // the cross product of the two axes, and the results are written only once the axes exist.
    if (!Pt3D_MakeFrameAxes(normal, &ax, &ay))
        return false;
    *x = ax;
    *y = ay;
    *n = ax ^ ay;
    *o = origin;
    return true;
}

int32_t cp_PlaneFromSolidFace(EntData* solid, double* u, double* v) {
    int32_t faceId = -1;
    if (ActivePlane == nullptr)
        return faceId;
    // Starting from the active frame lets a pick of the solid that yields no normal pass the span
    // check below with usable axes.
    Pt3D o = ActivePlane->Origin(), x = ActivePlane->XAxis(), y = ActivePlane->YAxis();
    Pt3D normal, origin;
    bool found = false;
    {
        // The enclosing block ends the prompt's life before the message box below can open.
        KeptPrompt kept(kSolidFacePrompt);
        CPPicker& picker = cp_Picker();
        while (gLeaveTool == 0) {
            std::vector<CPPickItem> items;
            // A pick loop that could not run (the drawing window went away)
            // ends the command without a change rather than asking forever.
            if (!picker.PickEntities(&items) && gLeaveTool == 0)
                return -1;
            // A pick of another entity is ignored and the loop asks again.
            if (items.empty() || items[0].entity != solid || solid == nullptr)
                continue;
            double pu = 0.0, pv = 0.0;
            found = NormalOfItems(items, &normal, &origin, &faceId, &pu, &pv);
            if (u != nullptr)
                *u = pu;
            if (v != nullptr)
                *v = pv;
            picker.ClearSelection();
            break;
        }
        if (found && gLeaveTool == 0 && Pt3D_MakeFrameAxes(normal, &x, &y))
            o = origin;
    }
    // The tool can also be left during a successful pick: the face identifier is still returned,
    // but no plane is written.
    if (gLeaveTool != 0)
        return faceId;
    Pt3D n;
    if (!cp_SpanAxes(x, y, &n)) {
        message_Port().MessageBox(1, app_Text(kTextNoPlane), app_Text(kTextNoPlaneTitle));
        return -1;
    }
    CPClass* current = cp_GetCurrentPlane(true);
    if (current == nullptr)
        return -1;
    // Written only after the span check and the null check, so a failure leaves no half-changed
    // plane.
    current->Origin() = o;
    current->XAxis() = x;
    current->YAxis() = y;
    current->Normal() = n;
    cp_SetActive(current, true);
    input_StillDown();
    return faceId;
}
