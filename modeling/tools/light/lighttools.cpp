// The light tools and the ambient light command (see lighttools.h).
#include "modeling/tools/light/lighttools.h"

#include <cmath>
#include <memory>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/display/light/light.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/window/window_table.h"
#include "modeling/input/input_event.h"
#include "modeling/input/input_services.h"
#include "modeling/input/input_wait.h"
#include "modeling/math/lines.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ports/message_port.h"
#include "modeling/ports/status_port.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/undo/undolist.h"

namespace {

// Creates lights from points, curves, surfaces or a dialog. The point-reading tools loop until
// gLeaveTool is set; the line and rectangle tools build their light while the pointer moves, in a
// feedback function that parks it in record.FeedbackEnt. The tool then takes that light over or
// deletes it, so the pointer must be cleared at the handover. A finished light is added to the
// model and recorded with UNDO_REMOVE, usually in one undo command with its pipe and curve. Pipes,
// materials, the ambient dialog and redrawing come from a replaceable services object.
LightToolServices g_defaultServices;
LightToolServices* g_services = nullptr;

// Text ids of the prompts, undo names and messages.
constexpr uint32_t kPromptDistant = 3318, kUndoDistant = 3319;
constexpr uint32_t kPromptSpot = 3320, kUndoSpot = 3321, kSpotSamePoints = 3322, kSpotTitle = 2388;
constexpr uint32_t kPromptPoint = 3323, kUndoPoint = 3324;
constexpr uint32_t kUndoAmbient = 3325;
constexpr uint32_t kUndoLine = 5374, kPromptCurve = 5376, kUndoLineCurve = 5377;
constexpr uint32_t kUndoArea = 5381, kPromptSurface = 5383, kUndoAreaSurface = 5384;
constexpr uint32_t kNoExtentTitle = 5496, kNoExtent = 5497;
constexpr uint32_t kPromptLineFirst = 5498, kPromptLineSecond = 5499;
constexpr uint32_t kPromptAreaFirst = 5500, kPromptAreaSecond = 5501, kPromptAreaThird = 5502;
constexpr uint32_t kHasLight = 5714, kHasLightTitle = 5715;

void Status(uint32_t id) {
    status_Port().ui_ShowStatus(1, 0, app_Text(id).c_str());
}

void Message(uint32_t text, uint32_t title) {
    message_Port().MessageBox(1, app_Text(text), app_Text(title));
}

// One undo command around a tool's changes; without a history nothing is recorded.
class UndoCommand {
  public:
    // The history is fetched once, and a null one turns the later calls into no-ops.
    explicit UndoCommand(uint32_t name) : history_(undo_GetCurrent()) {
        if (history_ != nullptr)
            history_->InitList(app_Text(name).c_str(), 1);
    }
    ~UndoCommand() { Close(); }
    // Clearing the pointer makes a second Close harmless, including the one from the destructor
    // after an early Close or Abandon.
    void Close() {
        if (history_ != nullptr && history_->IsOpen())
            history_->CloseList();
        history_ = nullptr;
    }
    // Takes back what the command recorded so far and drops it.
    void Abandon() {
        // Undoes the still open list, so entities recorded in it must not be used by the caller
        // afterwards.
        if (history_ != nullptr && history_->IsOpen())
            undo_Undo(UNDO_DISCARD);
        history_ = nullptr;
    }

  private:
    UndoList* history_;
};

void Append(EntData* entity) {
    if (ModelList != nullptr)
        ModelList->Append(entity);
}

void SelectOnly(EntData* entity) {
    selection_Port().DeselectAll(false);
    selection_Port().Select(entity, false, 1, false);
}

// Adds a placed light to the model with the two points and records it.
void FinishPlacement(LightClass* light, const Pt3D& p0, const Pt3D& p1, uint32_t undoName) {
    Append(light);
    const Pt3D points[2] = {p0, p1};
    // Points come before Update and DrawAs, which work from them.
    light->AssignPts(points, 2);
    light->Update();
    SelectOnly(light);
    light->DrawAs(1);
    // Closed at the end of this function, so each light placed in a run of the tool is a separate
    // undo step.
    UndoCommand command(undoName);
    light->Undo(UNDO_REMOVE, 0);
}

// The distant, spot and point tools: positions (and targets) read until the tool is left.
void PlaceLights(uint8_t kind, uint32_t prompt, uint32_t undoName) {
    const int16_t count = kind == LIGHT_POINT ? 1 : 2;
    while (gLeaveTool == 0) {
        Status(prompt);
        InputEvent record(count, count);
        record.input_TrackPoints(INPUT_TRACK_MIN);
        // Tested again because tracking also ends when the tool is left; points read so far are
        // then dropped.
        if (gLeaveTool != 0)
            break;
        // Too few points start the placement over with the prompt instead of making a light.
        if (record.NumPts < count)
            continue;
        const Pt3D p0 = record.Pts[0];
        // A point light shines everywhere: its target only gives it a second
        // point, straight below.
        const Pt3D p1 = count == 2 ? record.Pts[1] : p0 + Pt3D(0, 0, -1);
        // The direction of a spot is the difference of its two points, so points within 0.0001 of
        // each other would give it none.
        if (kind == LIGHT_SPOT && Pt3D_Distance(p0, p1) <= 0.0001) {
            beep_Port().win_Beep();
            Message(kSpotSamePoints, kSpotTitle);
            continue;
        }
        // The constructor takes a direction, not a target: a position (0,0,10) aimed at (0,0,0)
        // passes (0,0,-10). The target itself goes in as the second point.
        FinishPlacement(new LightClass(kind, p0, p1 - p0, LIGHT_TOOL_INTENSITY), p0, p1, undoName);
    }
}

// Erases and deletes a tool's temporary light when the tool is left.
void DiscardTemporary(InputEvent& record) {
    auto* light = static_cast<LightClass*>(record.FeedbackEnt);
    // Cleared first, so that the record does not keep a pointer to the light deleted below.
    record.FeedbackEnt = nullptr;
    if (light == nullptr)
        return;
    if (globals != nullptr)
        win_ActivateWindow(globals->CurDrawWindow, 0);
    // A light that never got points was not drawn either; that happens when the pointer never left
    // the first point.
    if (light->HasPoints())
        light->Draw(4);
    delete light;
}

int16_t LineFeedback(InputEvent* record, Pt3D pointer, int16_t phase) {
    if (record->NumPts == 0)
        return 0;
    // The first point has just been fixed by a click or a drop, so the prompt moves on to the
    // second.
    if (record->NumPts == 1 && (phase == INPUT_PHASE_CLICK || phase == INPUT_PHASE_DROP))
        Status(kPromptLineSecond);
    auto* light = static_cast<LightClass*>(record->FeedbackEnt);
    // Made on the first call with a point and then reused for the whole drag. It exists even if
    // the pointer has not moved, so the tool must also ask HasPoints.
    if (light == nullptr) {
        light = new LightClass(LIGHT_LINE, LIGHT_TOOL_INTENSITY);
        record->FeedbackEnt = light;
    }
    const Pt3D first = record->Pts[0];
    // A line of no length is not taken over: the light keeps its last points and picture.
    if (geo_PointsEqual(pointer, first))
        return 0;
    // Draw(-2) has to come before AssignPts, while the light still holds the points it was last
    // drawn with.
    if (light->HasPoints())
        light->Draw(-2);
    const Pt3D points[2] = {first, pointer};
    light->AssignPts(points, 2);
    light->Update();
    light->Draw(2);
    return 0;
}

// Links an emitter pipe to a line light and adds it; a pipe that cannot be
// built takes back the whole command and leaves nothing behind.
bool AddPipe(LightClass& light, UndoCommand& command, uint8_t displayMode, bool useDisplayMode) {
    EntData* pipe =
        lighttool_Services().MakeEmitterPipe(light, lighttool_PipeOuterSize(UNIT_GetDocumentUnit()));
    // No pipe is not a failure: the light simply stays without one and the command goes on.
    if (pipe == nullptr)
        return true;
    if (useDisplayMode)
        pipe->Flags().displayMode = displayMode;
    link_Add(&light, pipe, LINK_SOLID_PIPE, 0, 1);
    Append(pipe);
    // Update answers 0 when the pipe cannot be built. The pipe enters the undo list only after it
    // succeeds.
    if (pipe->Update() != 0) {
        pipe->Undo(UNDO_REMOVE, 0);
        pipe->Draw(1);
        return true;
    }
    // The pipe is not in the undo list yet, so abandoning the command would not remove it. It is
    // unlinked and taken out of the model by hand, in this order, so that neither still refers to
    // it when it is deleted.
    link_RemoveAll(pipe, 0, 0);
    if (ModelList != nullptr)
        ModelList->RemoveEntity(pipe);
    delete pipe;
    command.Abandon();
    return false;
}

void CreateLineLight(LightClass* light) {
    // Opened before anything is added, so that the light, its line and its pipe are undone in one
    // step.
    UndoCommand command(kUndoLine);
    light->Update();
    light->Draw(1);
    Append(light);
    SelectOnly(light);
    light->Undo(UNDO_REMOVE, 0);
    lighttool_Services().AddEmitterMaterial(*light);
    if (lighttool_CreateSolid()) {
        // The new line becomes the parent of the light over the same link kind that
        // lighttool_LineAlongCurve uses for a picked curve.
        auto* line = new LineClass(light->AccessPts(ENT_PTS_START), 2);
        link_Add(line, light, LINK_LIGHT_CURVE, 0, 2);
        Append(line);
        line->Undo(UNDO_REMOVE, 0);
        // The failed pipe has abandoned the command, and the light with it, so the light must not
        // be touched any more.
        if (!AddPipe(*light, command, 0, false))
            return;
    }
    light->Flags().SetNeedsRegen(0);
}

// Waits for a click in a drawing window and picks the entity under it that
// the filter accepts; null when the tool is left or nothing fits.
template <typename Accept>
EntData* PickOne(Accept accept) {
    while (gLeaveTool == 0) {
        int16_t h = 0, v = 0, button = 0, window = -1;
        uint8_t key = 0;
        input_GetEvent(&h, &v, &key, &button, INPUT_WAIT_BUTTON, &window);
        if (gLeaveTool != 0)
            return nullptr;
        // Other events are passed over. The first click with button 1 ends the pick, even on an
        // entity the filter refuses, which then answers null.
        if (button != 1)
            continue;
        InputServices& input = input_Services();
        EntData* picked = selection_Port().DragPickAt(h, v, input.PickAperture());
        return picked != nullptr && accept(*picked) ? picked : nullptr;
    }
    return nullptr;
}

// Entries of the pick request's type filter: the curve group, points.
constexpr int kFilterCurves = 1;
constexpr int kFilterPoints = 8;

// One curve picked through the pick loop (a click, a box, or the choice
// among curves lying on each other): the curve, or null when the tool is
// left or the pick ended without one. The curve is left selected.
EntData* PickCurve() {
    if (gSelect == nullptr)
        return nullptr;
    // A copy, so that the filters and counts set here do not change the mask kept in gSelect.
    PickRequest request = gSelect->SelectionMask;
    SelectFilter::Set(request, kFilterCurves, SELFILTER_ONLY);
    // Set after the curve group, so that it takes points out of what the first call left allowed.
    SelectFilter::Set(request, kFilterPoints, SELFILTER_CLEAR);
    request.minimumCount = 1;
    request.maximumCount = 1;
    const bool ok = pick_PickEntities(*gSelect, request, false);
    if (!ok || gLeaveTool != 0)
        return nullptr;
    for (const PickResult& record : gSelect->SelList()) {
        EntData* entity = record.entity;
        // Selected records are checked once more: deleted entities and those of another category
        // are passed over, and the first that remains is the answer.
        if (entity != nullptr && entity->Flags().deleteState == ENT_LIVE && entity->Category() == 1)
            return entity;
    }
    return nullptr;
}

// Whether an entity already carries a live light over a link kind.
bool HasLiveLight(EntData& source, uint8_t linkKind) {
    // Children are numbered from 1, and the search ends when no n-th child is found. A light that
    // is deleted but still linked does not count, so its curve or surface can be given a new one.
    for (int n = 1;; ++n) {
        EntData* child = nullptr;
        if (!link_FindChild(source.LinkHead(), linkKind, n, &child))
            return false;
        if (child != nullptr && child->Type() == ENT_LIGHT && child->Flags().deleteState == ENT_LIVE)
            return true;
    }
}

// The unit normal of the work plane (its X axis x its Y axis); +z without one.
Pt3D WorkPlaneNormal() {
    if (ActivePlane == nullptr)
        return Pt3D(0, 0, 1);
    // With axes (1,0,0) and (0,1,0) the product is (0,0,1); the normalizing covers axes that are
    // not of unit length or not at right angles.
    Pt3D n = ActivePlane->GetXAxis() ^ ActivePlane->GetYAxis();
    n.Normalize();
    return n;
}

// Gives an area light the rectangle c0..c3 facing n: its def points, its
// facing and a one-facet emitter mesh.
void SetRectangle(LightClass& light, const Pt3D c[4], const Pt3D& normal) {
    Pt3D n = normal;
    // The normal may come in at any length. It is scaled first because the four extra points and
    // the stored facing both use it as a unit vector.
    n.Normalize();
    // Points 0 to 3 are the corners and 4 to 7 the same corners moved one unit along the normal,
    // so point k + 4 belongs to corner k.
    const Pt3D points[8] = {c[0], c[1], c[2], c[3], c[0] + n, c[1] + n, c[2] + n, c[3] + n};
    light.AssignPts(points, 8);
    light.Data().areaNormal = n;
    auto mesh = std::make_unique<FaceListClass>();
    mesh->AddFace(0, 4, 4, 1);
    const DPt3D dn(static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z));
    // One normal is added for each vertex, though all four are equal, so that the facet below can
    // use the indices 0 to 3 for both lists.
    for (int k = 0; k < 4; ++k) {
        const DPt3D v(static_cast<float>(c[k].x), static_cast<float>(c[k].y), static_cast<float>(c[k].z));
        mesh->AddVertex(0, &v);
        mesh->AddNormal(0, &dn);
    }
    mesh->AddFacet(0, 0, 1, 2, 3, 0, 1, 2, 3);
    // The light takes ownership of the mesh; the local pointer is empty afterwards.
    light.SetMesh(std::move(mesh));
}

int16_t AreaFeedback(InputEvent* record, Pt3D pointer, int16_t phase) {
    if (record->NumPts == 0)
        return 0;
    if (phase == INPUT_PHASE_CLICK || phase == INPUT_PHASE_DROP) {
        if (record->NumPts == 1)
            Status(kPromptAreaSecond);
        else if (record->NumPts == 2)
            Status(kPromptAreaThird);
    }
    // One point gives no edge yet, so the temporary light appears only once two points are fixed.
    if (record->NumPts < 2)
        return 0;
    auto* light = static_cast<LightClass*>(record->FeedbackEnt);
    if (light == nullptr) {
        light = new LightClass(LIGHT_AREA, LIGHT_TOOL_INTENSITY);
        record->FeedbackEnt = light;
    }
    const Pt3D p0 = record->Pts[0], p1 = record->Pts[1];
    // Without a first edge, or with the pointer back on the first point, the last picture is left
    // standing.
    if (geo_PointsEqual(pointer, p0) || geo_PointsEqual(p0, p1))
        return 0;
    if (light->HasPoints())
        light->Draw(-2);
    // The rectangle lies in the plane under the cursor: the first two points
    // give one edge, the pointer only the extent at right angles to it.
    Pt3D frame[3];
    Pt3D x = ActivePlane != nullptr ? ActivePlane->GetXAxis() : Pt3D(1, 0, 0);
    Pt3D y = ActivePlane != nullptr ? ActivePlane->GetYAxis() : Pt3D(0, 1, 0);
    // The snap frame, when there is one, replaces the axes of the work plane; without either, the
    // world X and Y axes serve.
    if (input_Services().SnapPlaneFrame(frame)) {
        x = frame[0];
        y = frame[1];
    }
    Pt3D n = x ^ y;
    n.Normalize();
    Pt3D u = p1 - p0;
    const double l1 = u.Length();
    u.Normalize();
    // v is the direction at right angles to the first edge. For p0 (0,0,0), p1 (4,0,0), the
    // pointer at (6,3,0) and n along +z, u is (1,0,0) and v is (0,1,0); the pointer projects to
    // (4,3,0), so l2 is 3 and the far corners are (4,3,0) and (0,3,0).
    const Pt3D v = n ^ u;
    Pt3D q;
    Pt3D_ProjectOnSegment(pointer, p1, p1 + v, &q);
    double l2 = Pt3D_Distance(q, p1);
    Pt3D side = q - p1;
    // A distance has no sign, so the side is found from the direction: it runs along v or against
    // it, giving a product near 1 or -1. A pointer at (6,-3,0) gives -1, and l2 becomes -3. If the
    // pointer projects onto p1 itself, Normalize fails and l2 stays zero.
    if (side.Normalize() && side * v < 0.99)
        l2 = -l2;
    const Pt3D corners[4] = {p0, p0 + u * l1, p1 + v * l2, p0 + v * l2};
    SetRectangle(*light, corners, n);
    light->Update();
    light->Draw(2);
    return 0;
}

}  // namespace

LightToolServices& lighttool_Services() {
    return g_services != nullptr ? *g_services : g_defaultServices;
}

void lighttool_SetServices(LightToolServices* services) {
    g_services = services;
}

// Compares axis by axis, so the tolerance is a small box and not a distance; a difference of 1e-6
// or more on one axis is enough to make the points differ.
bool geo_PointsEqual(const Pt3D& a, const Pt3D& b) {
    return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6 && std::fabs(a.z - b.z) < 1e-6;
}

bool lighttool_CreateSolid() {
    return gLightCreateSolid != 0;
}

void lighttool_SetCreateSolid(bool on) {
    gLightCreateSolid = on ? 1 : 0;
}

// Converts a round size in the document's unit to internal length: 2 mm and 0.2 cm are the same
// size, about 0.0787 inch, while units other than these two get 0.2 inch.
double lighttool_PipeOuterSize(int16_t documentUnit) {
    if (documentUnit == UNIT_MM)
        return UNIT_FromDisplay(2.0, UNIT_MM);
    if (documentUnit == UNIT_CM)
        return UNIT_FromDisplay(0.2, UNIT_CM);
    return UNIT_FromDisplay(0.2, UNIT_INCH);
}

void lighttool_Distant() {
    PlaceLights(LIGHT_DISTANT, kPromptDistant, kUndoDistant);
}

void lighttool_Spot() {
    PlaceLights(LIGHT_SPOT, kPromptSpot, kUndoSpot);
}

void lighttool_Point() {
    PlaceLights(LIGHT_POINT, kPromptPoint, kUndoPoint);
}

void lighttool_LineTwoPoints() {
    Status(kPromptLineFirst);
    while (gLeaveTool == 0) {
        InputEvent record(2, 2);
        record.Feedback = LineFeedback;
        record.input_TrackPoints(INPUT_TRACK_MIN);
        if (gLeaveTool != 0) {
            // The temporary light is still owned by the record's user here, so it has to be
            // deleted before the tool ends.
            DiscardTemporary(record);
            break;
        }
        auto* light = static_cast<LightClass*>(record.FeedbackEnt);
        if (light != nullptr && light->HasPoints() && record.NumPts == 2) {
            // Ownership passes to CreateLineLight, which adds the light to the model; a pointer
            // left in the record would still refer to it.
            record.FeedbackEnt = nullptr;
            CreateLineLight(light);
        } else {
            Message(kNoExtent, kNoExtentTitle);
            DiscardTemporary(record);
        }
        // The feedback function has changed the prompt to the second point, so the first one is
        // put back for the next line.
        Status(kPromptLineFirst);
    }
}

void lighttool_LineAlongCurve() {
    selection_Port().DeselectAll(false);
    while (gLeaveTool == 0) {
        Status(kPromptCurve);
        EntData* curve = PickCurve();
        // Null means either that nothing was picked or that the tool was left; the loop condition
        // tells the two apart.
        if (curve == nullptr)
            continue;
        // PickCurve leaves the curve selected, and it must not stay so whether the light is made
        // or refused.
        selection_Port().DeselectAll(false);
        if (HasLiveLight(*curve, LINK_LIGHT_CURVE)) {
            Message(kHasLight, kHasLightTitle);
            break;
        }
        // Lives for one pass of the loop, so each curve gets its own undo step, also when the pass
        // ends in `continue`.
        UndoCommand command(kUndoLineCurve);
        auto* light = new LightClass(LIGHT_LINE, LIGHT_TOOL_INTENSITY);
        Append(light);
        // The light is created without points, so it is linked to the curve before Update runs.
        link_Add(curve, light, LINK_LIGHT_CURVE, 0, 2);
        lighttool_Services().AddEmitterMaterial(*light);
        light->Update();
        SelectOnly(light);
        light->Draw(1);
        light->Undo(UNDO_REMOVE, 0);
        if (lighttool_CreateSolid()) {
            // A failed pipe has abandoned the command, so this pass ends without touching the
            // light and the next curve is asked for.
            if (!AddPipe(*light, command, curve->Flags().displayMode, true))
                continue;
            light->Flags().SetNeedsRegen(0);
        }
    }
}

void lighttool_AreaRectangle() {
    while (gLeaveTool == 0) {
        Status(kPromptAreaFirst);
        InputEvent record(3, 3);
        record.Feedback = AreaFeedback;
        record.input_TrackPointsCount(INPUT_TRACK_MIN);
        if (gLeaveTool != 0) {
            DiscardTemporary(record);
            break;
        }
        auto* light = static_cast<LightClass*>(record.FeedbackEnt);
        // The feedback has already given the light a rectangle; this block replaces it with exact
        // corners when the clicked points allow it.
        if (light != nullptr && record.NumPts == 3) {
            const Pt3D p0 = record.Pts[0], p1 = record.Pts[1], p2 = record.Pts[2];
            const Pt3D a = p0 - p1, b = p2 - p1;
            Pt3D n = a ^ b;
            n.Normalize();
            const Pt3D c = WorkPlaneNormal();
            // The light faces the work plane's side.
            if ((n + c).Length() < 0.0001)
                n = c;
            // The corners are taken over when the edges meet at a right angle at p1; otherwise the
            // feedback's rectangle stays. Points (0,0,0), (4,0,0) and (4,3,0) give a = (-4,0,0)
            // and b = (0,3,0), product zero, and a fourth corner of (0,3,0). Their normal (0,0,-1)
            // has been turned to +z above if the work plane faces that way.
            if (std::fabs(a * b) < 0.0001) {
                const Pt3D corners[4] = {p0, p1, p2, p2 + a};
                SetRectangle(*light, corners, n);
            }
        }
        // From here on the light belongs either to the model or to this function, which deletes it
        // when lighttool_FinishArea refuses it.
        record.FeedbackEnt = nullptr;
        if (lighttool_FinishArea(light) == 0) {
            Message(kNoExtent, kNoExtentTitle);
            delete light;
        }
    }
}

// Answers 0 before anything is recorded or added, which leaves the light with the caller; after 1
// the caller must not delete it.
int16_t lighttool_FinishArea(LightClass* light) {
    if (light == nullptr || !light->HasPoints())
        return 0;
    UndoCommand command(kUndoArea);
    light->Update();
    Append(light);
    lighttool_Services().AddEmitterMaterial(*light);
    SelectOnly(light);
    light->Undo(UNDO_REMOVE, 0);
    return 1;
}

void lighttool_AreaOnSurface() {
    Status(kPromptSurface);
    EntData* source = PickOne([](EntData& e) {
        const int32_t t = e.Type();
        return t == ENT_ASURF || t == ENT_MESH || t == ENT_SURF || t == ENT_SOLID;
    });
    // One pick per call: a click on nothing suitable returns to the dispatcher instead of asking
    // again.
    if (source == nullptr)
        return;
    if (HasLiveLight(*source, LINK_LIGHT_SURFACE)) {
        Message(kHasLight, kHasLightTitle);
        return;
    }
    // Opened after both refusals, so they leave no empty undo command.
    UndoCommand command(kUndoAreaSurface);
    auto* light = new LightClass(LIGHT_AREA, LIGHT_TOOL_INTENSITY);
    Append(light);
    // Linked before Update, as in lighttool_LineAlongCurve, because the light has no points of its
    // own.
    link_Add(source, light, LINK_LIGHT_SURFACE, 0, 2);
    lighttool_Services().AddEmitterMaterial(*light);
    // Drawn as the usual wireframe with shading (display mode 2).
    light->Flags().displayMode = 2;
    light->Update();
    SelectOnly(light);
    light->Draw(1);
    light->Undo(UNDO_REMOVE, 0);
}

// Answers the first live ambient light in list order, or null when there is none;
// lighttool_AmbientSettings then creates one.
LightClass* lighttool_FindAmbient() {
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity != nullptr && entity->Flags().deleteState == ENT_LIVE && entity->Type() == ENT_LIGHT &&
            entity->IsSubType(LIGHT_AMBIENT) != 0)
            return dynamic_cast<LightClass*>(entity);
    }
    return nullptr;
}

int16_t lighttool_AmbientSettings() {
    LightClass* ambient = lighttool_FindAmbient();
    Color8 colour(255, 255, 255);
    // White and 0.2 are what the dialog starts from when the model has no ambient light; an
    // existing light supplies its own values.
    double intensity = 0.2;
    if (ambient != nullptr) {
        intensity = ambient->Data().intensity;
        ambient->GetColor(&colour);
    }
    // Cancelling leaves the model and the undo history as they were.
    if (!lighttool_Services().AmbientDialog(&colour, &intensity))
        return 1;
    {
        // The inner block closes the undo command before the light is updated and the view
        // redrawn.
        UndoCommand command(kUndoAmbient);
        if (ambient != nullptr) {
            // The light's state before the change, so that Undo gives it back
            // rather than removing the light.
            ambient->Undo(UNDO_MISC_DATA, 0);
            ambient->Undo(UNDO_FLAGS, 0);
            ambient->Data().intensity = intensity;
            ambient->SetColor(colour);
        } else {
            ambient = new LightClass(LIGHT_AMBIENT, Pt3D(0, 0, 0), Pt3D(0, 0, 1), intensity);
            ambient->Flags().hiddenState = 1;
            ambient->SetColor(colour);
            Append(ambient);
            ambient->Undo(UNDO_REMOVE, 0);
        }
    }
    ambient->Update();
    // A wireframe view is not redrawn here; the other pass modes are redrawn in the mode they are
    // in.
    if (gRenderOptions != nullptr && gRenderOptions->passMode != RENDER_WIREFRAME)
        lighttool_Services().RedrawView(gRenderOptions->passMode);
    return 1;
}
