// The Cut tool: planes picked first (selection mark 1), then the objects they
// cut (mark 2); every plane sections every object in one undo command, each
// pair under a holder of its own (see surftool_cut.h). Control held when the
// object pick ends puts each plane's sections on a new layer named after the
// plane's position, under one parent layer made for the pass.
#include "modeling/tools/surfaces/surftool_cut.h"

#include <new>
#include <string>

#include "modeling/acis/surfaces/face_services.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/base/txt.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/planes/plane.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/section_holders.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ports/designexplorer_port.h"
#include "modeling/selcmds/selcmd_services.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/surfaces/surftool_internal.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/hook/undo_types.h"

namespace {

// These four values are compared with EntData::Category() in surftool_CutWithPlane, where an
// object of another category is passed over without a section.
constexpr int32_t kCurveCategory = 1;
constexpr int32_t kMeshCategory = 3;
constexpr int32_t kSolidCategory = 4;
constexpr int32_t kSurfaceCategory = 15;
// A pick request carries one of these marks in selectionValue, and Marked later finds the entities
// whose selected flag holds it. Two different values keep the planes and the objects apart while
// both are selected.
constexpr uint8_t kPlaneMark = 1;
constexpr uint8_t kObjectMark = 2;
// Longest layer name in characters, without the terminating null; buffers are therefore declared
// one larger.
constexpr size_t kNameRoom = 255;

// Which of the two picks is running. The Control handler has no other way to know which prompt to
// show.
enum class Phase { planes, objects };

// Written by the Control handler while a pick runs and read once the object pick has ended.
// surftool_Cut clears it on entry and exit, so one use of the tool does not hand the mode to the
// next.
bool g_layersMode = false;
Phase g_phase = Phase::planes;
// The Control stamp the handler saw last; kept across uses of the tool.
int32_t g_controlSeen = -1;
// The layer the sections of the current plane go on in the layer mode (-1: the
// layer each result was made with).
int16_t g_sectionLayer = -1;

// The holder comes back hidden, without links and outside the model. The caller owns it until an
// Append succeeds and must handle null when the allocation fails.
ASurfClass* NewSectionHolder() {
    auto* holder = new (std::nothrow) ASurfClass();
    if (holder == nullptr)
        return nullptr;
    holder->SetSubType(SURF_HOLDER_PLANE_SECTION);
    holder->Flags().hiddenState = 1;
    holder->fields.ShortParam1 = SURF_RESULTS_BY_MATCH;
    return holder;
}

// Adds a result of the holder to the model in the command, linked and drawn.
bool AddResult(EntData* holder, EntData* result, uint8_t link, DrawCommand& command) {
    result->Flags().shown = 1;
    // Section curves come with their object's attributes, its layer among them.
    if (g_sectionLayer >= 0)
        result->SetLayer(g_sectionLayer, nullptr);
    // Takes over the result in both outcomes: the model has it after a successful Append,
    // otherwise it is deleted here, so a caller must not use the pointer after false. The section
    // functions ignore the return value, and one refused result does not stop the others.
    if (!command.Append(result)) {
        delete result;
        return false;
    }
    // Linked only after the Append has succeeded, so the failure path above can delete the result
    // without removing links first.
    link_Add(holder, result, link, 0, LINK_STATE_NORMAL);
    result->DrawAs(1);
    return true;
}

// For results that never reached the model. The list keeps its pointers, which now dangle, so
// callers return straight afterwards without reading it again.
void DeleteList(kelList& list) {
    for (int32_t i = 0; i < list.GetCount(); ++i)
        delete static_cast<EntData*>(list.GetAt(i));
}

// Slices first and builds the holder only for a hit. The return value counts the plane and object
// pair, not the curves: a slice giving three curves still returns 1.
int32_t SectionBody(EntData* plane, const Pt3D& point, const Pt3D& normal, EntData* object,
                    DrawCommand& command) {
    kelList curves;
    // A plane that misses the body makes no holder: nothing would follow from it.
    if (GEI_PlanarSlice(object, point, normal, &curves) == 0 || curves.GetCount() == 0)
        return 0;
    ASurfClass* holder = NewSectionHolder();
    // Either half of the test can fail: deleting a null holder does nothing, and one that was
    // refused has no links yet. The curves are still owned here and have to be freed too.
    if (holder == nullptr || !command.Append(holder)) {
        delete holder;
        DeleteList(curves);
        return 0;
    }
    // The links form a chain: plane and object lead to the holder, and the holder leads to each
    // curve through AddResult.
    link_Add(plane, holder, LINK_ISECT_PLNSURF, 0, LINK_STATE_NORMAL);
    link_Add(object, holder, LINK_ISECT_PLNSURF, 0, LINK_STATE_NORMAL);
    for (int32_t i = 0; i < curves.GetCount(); ++i)
        AddResult(holder, static_cast<EntData*>(curves.GetAt(i)), LINK_ISECT_PLNSURF, command);
    return 1;
}

int32_t SectionMesh(EntData* plane, const Pt3D& point, const Pt3D& normal, EntData* mesh,
                    DrawCommand& command) {
    kelList lines;
    // The list alone tells whether the plane met the mesh; an empty one means a miss and leaves
    // nothing to free.
    MESH_PlaneSectionLine(point, normal, mesh, &lines);
    if (lines.GetCount() == 0)
        return 0;
    ASurfClass* holder = NewSectionHolder();
    if (holder == nullptr || !command.Append(holder)) {
        delete holder;
        DeleteList(lines);
        return 0;
    }
    link_Add(plane, holder, LINK_ISECT_PLNSURF, 0, LINK_STATE_NORMAL);
    link_Add(mesh, holder, LINK_ISECT_PLNSURF, 0, LINK_STATE_NORMAL);
    for (int32_t i = 0; i < lines.GetCount(); ++i)
        AddResult(holder, static_cast<EntData*>(lines.GetAt(i)), LINK_ISECT_PLNSURF, command);
    return 1;
}

int32_t SectionCurve(EntData* plane, const Pt3D& point, const Pt3D& normal, EntData* curve,
                     DrawCommand& command) {
    const std::vector<Pt3D> points = SURF_CurvePlanePoints(curve, point, normal);
    if (points.empty())
        return 0;
    // For a curve the holder is itself a point, placed at the first crossing. That crossing also
    // gets its own visible point below, so three crossings make four points, one of them hidden.
    auto* holder = new (std::nothrow) PointClass(points.front());
    if (holder == nullptr)
        return 0;
    holder->SetSubType(SURFCUT_CURVE_HOLDER);
    holder->Flags().hiddenState = 1;
    if (!command.Append(holder)) {
        delete holder;
        return 0;
    }
    link_Add(curve, holder, LINK_PLNCURVE_ISECT, 0, LINK_STATE_NORMAL);
    link_Add(plane, holder, LINK_PLNCURVE_ISECT, 0, LINK_STATE_NORMAL);
    for (const Pt3D& p : points)
        if (auto* crossing = new (std::nothrow) PointClass(p))
            AddResult(holder, crossing, LINK_PLNCURVE_ISECT, command);
    return 1;
}

// The result follows the order of the model list, not the order of picking, and that is also the
// order in which CutPass makes its layers. With planes false, a marked plane is left out.
std::vector<EntData*> Marked(uint8_t mark, bool planes) {
    std::vector<EntData*> out;
    for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr; el = el->Next()) {
        EntData* e = el->GetEntity();
        if (e == nullptr || e->Flags().DeleteState() != ENT_LIVE || e->Flags().selected != mark)
            continue;
        // Drops the entity when being a plane disagrees with what was asked for, so one test
        // serves both uses.
        if (planes != (e->Type() == ENT_SURF && e->IsSubType() == PLANE_SUBTYPE))
            continue;
        out.push_back(e);
    }
    return out;
}

PickRequest PlaneRequest() {
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    SelectFilter::Set(request, ENT_SURF, SELFILTER_ONLY);
    request.subtypeFilter = PLANE_SUBTYPE;
    request.selectionValue = kPlaneMark;
    request.startFromSelection = 0;
    return request;
}

// The ONLY call has to come before the SET calls, which widen the filter type by type. The subtype
// filter is zeroed because the mask copied from the selection may carry one.
PickRequest ObjectRequest() {
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    SelectFilter::Set(request, ENT_SOLID, SELFILTER_ONLY);
    SelectFilter::Set(request, 1, SELFILTER_SET);
    SelectFilter::Set(request, ENT_ASURF, SELFILTER_SET);
    SelectFilter::Set(request, ENT_MESH, SELFILTER_SET);
    request.subtypeFilter = 0;
    request.selectionValue = kObjectMark;
    request.startFromSelection = 0;
    return request;
}

// The coordinate of the plane's point in the document's unit, as the document
// shows numbers, followed by the plural name of the unit.
std::string Coordinate(double inches) {
    // With millimetres as the document unit, 2 inches become 50.8 before formatting. Number and
    // unit name are joined without a separator being added here.
    const int16_t unit = UNIT_GetDocumentUnit();
    char number[64] = {};
    TXT_FormatNumber(UNIT_ToDisplay(inches, unit), number, sizeof number, true, 0);
    char name[64] = {};
    UNIT_GetName(unit, 1, name, sizeof name, true);
    return std::string(number) + name;
}

void Bounded(std::string* text) {
    if (text->size() > kNameRoom)
        text->resize(kNameRoom);
}

// One pass over the picked planes and objects; false when nothing was made.
bool CutPass(bool onLayers) {
    const std::vector<EntData*> planes = Marked(kPlaneMark, true);
    const std::vector<EntData*> objects = Marked(kObjectMark, false);
    if (planes.empty() || objects.empty())
        return false;
    DrawCommand command(SURFCUT_TEXT_CUT);
    // surftool_MakePlaneLayer changes the current layer for each plane, so the user's own is kept
    // here to be restored after the loop. It is -1 when there is no layer table, in which case the
    // pass runs without layers.
    const int16_t remembered = CurrentLayerTable != nullptr ? CurrentLayerTable->GetCurrentIndex() : -1;
    onLayers = onLayers && CurrentLayerTable != nullptr;
    // Has to run before the first AddLayer or SetCurrent below, while the layers are still as the
    // user left them.
    if (onLayers)
        undo_SaveLayerState();
    int16_t parent = -1;
    int32_t made = 0;
    for (EntData* plane : planes) {
        if (onLayers) {
            // The parent is made at the first plane and shared by the rest.
            if (parent < 0) {
                const std::string name = CurrentLayerTable->MakeUniqueName(
                    1, IString_Text(SURFCUT_TEXT_PARENT_LAYER).c_str(), 1, 1, remembered, nullptr);
                parent = CurrentLayerTable->AddLayer(name.c_str(), remembered < 0 ? 0 : remembered, 1);
                command.RecordNewLayer(parent);
            }
            // A layer that cannot be made leaves the sections on the current one.
            g_sectionLayer = surftool_MakePlaneLayer(plane, parent, true, command);
            if (g_sectionLayer < 0)
                g_sectionLayer = CurrentLayerTable->GetCurrentIndex();
        }
        made += surftool_CutWithPlane(plane, objects, command);
        // Reset after each plane; a value left behind would make AddResult move the sections of a
        // later pass without layers onto this layer.
        g_sectionLayer = -1;
    }
    // Done before the result is judged, so the current layer is restored whether the command is
    // kept or aborted.
    if (onLayers) {
        if (remembered >= 0)
            CurrentLayerTable->SetCurrent(remembered);
        designexplorer_Port().RefreshLayers(0);
        CurrentLayerTable->Refresh(1, 1);
    }
    if (made == 0) {
        // The layers made for nothing go with the command.
        command.Abort();
        return false;
    }
    return command.Keep();
}

}  // namespace

bool surftool_CutLayersMode() {
    return g_layersMode;
}

// A stamp of 0, or -1 with flag 0, turns the mode off; a stamp not seen before turns it on. For
// example, 7 switches it on and is remembered, a second call with 7 changes nothing, and 0
// switches it off.
int16_t surftool_CutControlKey(int16_t flag) {
    const int32_t state = drawtool_ControlStamp();
    if ((flag == 0 && state == -1) || state == 0) {
        drawtool_Status(5, 0);
        g_layersMode = false;
    } else if (state != g_controlSeen) {
        g_controlSeen = state;
        g_layersMode = true;
        drawtool_Status(4,
                        g_phase == Phase::objects ? SURFCUT_TEXT_LAYERS_OBJECTS : SURFCUT_TEXT_LAYERS_PLANES);
    }
    return 0;
}

// Only a component exactly equal to 1.0 gives a coordinate name. A normal of (0, 0, 1) is named by
// z, while (0, 0, -1) or a tilted plane takes the plane's own name. The string is empty for a null
// plane or one without point and normal.
std::string surftool_PlaneLayerName(EntData* plane) {
    Pt3D point, normal;
    if (plane == nullptr || !plane_PointAndNormal(*plane, &point, &normal))
        return {};
    std::string name;
    if (normal.x == 1.0)
        name = IString_Text(SURFCUT_TEXT_LAYER_X) + Coordinate(point.x);
    else if (normal.y == 1.0)
        name = IString_Text(SURFCUT_TEXT_LAYER_Y) + Coordinate(point.y);
    else if (normal.z == 1.0)
        name = IString_Text(SURFCUT_TEXT_LAYER_Z) + Coordinate(point.z);
    else {
        char own[kNameRoom + 1] = {};
        const char* text = plane->GetName(own, sizeof own);
        name = IString_Text(SURFCUT_TEXT_LAYER_PLANE) + (text != nullptr ? text : "");
    }
    // The plane's own name can fill the whole room by itself, so the limit is applied again once
    // the prefix is in front.
    Bounded(&name);
    return name;
}

// Returns the new layer's index, or -1 with plane and current layer untouched. On success the new
// layer stays current, and restoring the earlier one is up to the caller.
int16_t surftool_MakePlaneLayer(EntData* plane, int16_t parent, bool movePlane, DrawCommand& command) {
    if (plane == nullptr || parent < 0 || CurrentLayerTable == nullptr)
        return -1;
    const int16_t layer = CurrentLayerTable->AddLayer(surftool_PlaneLayerName(plane).c_str(), parent, 1);
    if (layer < 0)
        return -1;
    if (movePlane) {
        // The undo record must precede SetLayer, or it would hold the new layer instead of the
        // old. The plane goes to the parent layer, not to the one made for its sections.
        plane->Undo(UNDO_FLAG, UNDO_FLAG_LAYER);
        plane->SetLayer(parent, plane);
    }
    CurrentLayerTable->SetCurrent(layer);
    command.RecordNewLayer(layer);
    return layer;
}

// Works inside the caller's command and neither keeps nor aborts it. The sum counts pairs that
// met: a plane crossing two of three objects returns 2, and 0 also stands for a plane without
// point and normal.
int32_t surftool_CutWithPlane(EntData* plane, const std::vector<EntData*>& objects, DrawCommand& command) {
    Pt3D point, normal;
    if (plane == nullptr || !plane_PointAndNormal(*plane, &point, &normal))
        return 0;
    int32_t made = 0;
    for (EntData* object : objects) {
        if (object == nullptr || object == plane)
            continue;
        switch (object->Category()) {
            case kCurveCategory:
                made += SectionCurve(plane, point, normal, object, command);
                break;
            case kMeshCategory:
                made += SectionMesh(plane, point, normal, object, command);
                break;
            case kSolidCategory:
            case kSurfaceCategory:
                made += SectionBody(plane, point, normal, object, command);
                break;
            default:
                break;
        }
    }
    return made;
}

void surftool_Cut() {
    using namespace surftool_detail;
    if (globals != nullptr)
        globals->SetControlKeyHook(surftool_CutControlKey);
    g_layersMode = false;
    // Each turn is one complete pass with its own undo command, repeated until something sets
    // gLeaveTool.
    while (gLeaveTool == 0) {
        g_phase = Phase::planes;
        PickRequest planes = PlaneRequest();
        if (Pick(planes, SURFCUT_TEXT_PICK_PLANES)) {
            g_phase = Phase::objects;
            PickRequest objects = ObjectRequest();
            // The mode is read only after the object pick has returned, so Control counts as it
            // stands at that moment. A pick that fails skips CutPass and gives neither message nor
            // beep.
            if (Pick(objects, SURFCUT_TEXT_PICK_OBJECTS) && !CutPass(g_layersMode)) {
                drawtool_Status(5, SURFCUT_TEXT_NO_SECTION);
                beep_Port().win_Beep();
            }
        }
        // Clears the marks as well; otherwise Marked would find this pass's planes and objects
        // again in the next one.
        selection_Port().DeselectAll(true);
    }
    if (globals != nullptr)
        globals->SetControlKeyHook(nullptr);
    g_layersMode = false;
}
