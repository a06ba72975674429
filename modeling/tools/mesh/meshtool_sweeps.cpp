// The Extrude and From Curves tools and their edit-bar callbacks (see meshtools.h).
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/editbar/editbar.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_track.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/mesh/meshtools.h"
#include "modeling/tools/mesh/meshtools_internal.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"

using namespace meshtool_detail;

namespace {

// Cursors while the extrusion vector is picked, and after.
constexpr int16_t kCursorVector = 87;
constexpr int16_t kCursorNormal = 38;
// Pick-filter entries: the curve group, polygons, points.
constexpr int kFilterCurves = 1;
constexpr int kFilterPolygons = 7;
constexpr int kFilterPoints = 8;
// A vector shorter than this extrudes nothing.
constexpr double kShortestVector = 0.0001;

// The meshes the latest Extrude command made, while the Extrude tool runs.
std::vector<MeshClass*> g_lastExtrusions;

std::vector<std::string> ExtrudeLabels() {
    return {app_Text(MESHTOOL_TEXT_X), app_Text(MESHTOOL_TEXT_Y), app_Text(MESHTOOL_TEXT_Z),
            app_Text(MESHTOOL_TEXT_POINTS)};
}

// The order is x, y, z, point count, and it must match ExtrudeLabels, the values in ShowExtrudeBar
// and the text indexes read in meshtool_ExtrudeBarChanged.
const uint8_t kExtrudeKinds[4] = {EDITBAR_VECTOR_X, EDITBAR_VECTOR_X + 1, EDITBAR_VECTOR_X + 2,
                                  EDITBAR_WHOLE};
const uint8_t kCountKind[1] = {EDITBAR_WHOLE};

void ShowExtrudeBar(const uint8_t* kinds) {
    const MeshToolSettings& s = meshtool_Settings();
    const double values[4] = {s.extrusion[0], s.extrusion[1], s.extrusion[2],
                              static_cast<double>(s.pointCount)};
    // Null kinds select the default field kinds; the bar callbacks pass on the kinds they were
    // given, so a redraw keeps them.
    EditBar_SetValues(4, ExtrudeLabels(), values, kinds != nullptr ? kinds : kExtrudeKinds);
}

void ShowCountBar(const uint8_t* kinds) {
    const double value = meshtool_Settings().pointCount;
    EditBar_SetValues(1, {app_Text(MESHTOOL_TEXT_POINTS)}, &value, kinds != nullptr ? kinds : kCountKind);
}

// The whole part of |value| when it is a count of points (above 1), else 0.
int32_t CountOf(double value) {
    const double whole = std::trunc(std::fabs(value));
    // The sign and the fraction are dropped first: -12.7 gives 12, while 1.9 becomes 1 and gives
    // 0. Testing the range before the cast keeps huge values and NaN out of the integer
    // conversion. Callers take 0 to mean that the stored count stays.
    return whole > 1.0 && whole <= 1000000.0 ? static_cast<int32_t>(whole) : 0;
}

// Null is accepted, since the dynamic_cast in meshtool_FromCurvesBarChanged can give it. The
// delete state is tested because a mesh can be marked deleted while the edit bar or
// g_lastExtrusions still refers to it.
bool IsLiveMesh(const EntData* e, uint8_t subType) {
    return e != nullptr && e->Type() == ENT_MESH && e->IsSubType() == subType &&
           e->Flags().DeleteState() == ENT_LIVE;
}

// The tool's pick request: a copy of the selection mask's.
PickRequest Request() {
    // Being a copy, it lets a tool change filters and counts without altering the mask that other
    // picks start from.
    return gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
}

bool Pick(PickRequest& request) {
    return gSelect != nullptr && pick_PickEntities(*gSelect, request, false);
}

// One extruded mesh of the entity along the vector; null when none can be made.
MeshClass* Extrusion(EntData* entity, const Pt3D& vector, int32_t points) {
    MeshClass* mesh = NewMesh();
    if (mesh == nullptr)
        return nullptr;
    mesh->Fields().extrusion = vector;
    mesh->SetSubType(MESH_EXTRUDED);
    // The link exists before the mesh is in the model, so a caller that gives the mesh up must
    // remove its links before deleting it, as ExtrudeAll does.
    link_Add(entity, mesh, LINK_EXTRUDE_MESH, 0, 1);
    mesh->Fields().pointsPerCurve = points;
    mesh->BuildExtrusion(entity);
    return mesh;
}

// Extrudes every entity along the vector in one undo command. False when a
// mesh could not be made: the tool ends (what was made stays, recorded).
bool ExtrudeAll(const std::vector<EntData*>& entities, const Pt3D& vector) {
    // The scope covers the whole loop, so one undo step takes back all the meshes of the batch. It
    // also closes on the early return.
    UndoCommandScope command(app_Text(MESHTOOL_UNDO_EXTRUDE).c_str());
    // Starting empty limits a later edit-bar change to the meshes of this batch.
    g_lastExtrusions.clear();
    for (EntData* entity : entities) {
        MeshClass* mesh = Extrusion(entity, vector, meshtool_Settings().pointCount);
        if (mesh == nullptr)
            return false;
        if (!AddToModel(mesh)) {
            // A link left in place would still refer to the mesh after the delete. The remaining
            // entities are still extruded.
            link_RemoveAll(mesh, 0, 0);
            delete mesh;
            continue;
        }
        g_lastExtrusions.push_back(mesh);
        mesh->ComputeExtents(17);
        mesh->DrawAs(1);
        mesh->Undo(UNDO_REMOVE, 0);
    }
    return true;
}

}  // namespace

const std::vector<MeshClass*>& meshtool_LastExtrusions() {
    return g_lastExtrusions;
}

void meshtool_Extrude() {
    MeshToolSettings& s = meshtool_Settings();
    ShowExtrudeBar(nullptr);
    EditBar_Setup(meshtool_ExtrudeBarChanged, false);
    Pt3D vector(0, 0, 0);
    g_lastExtrusions.clear();
    while (gLeaveTool == 0) {
        Prompt(MESHTOOL_PROMPT_EXTRUDE_CURVES);
        PickRequest request = Request();
        SelectFilter::Set(request, kFilterCurves, SELFILTER_ONLY);
        SelectFilter::Set(request, kFilterPolygons, SELFILTER_SET);
        SelectFilter::Set(request, kFilterPoints, SELFILTER_CLEAR);
        // The last meshes stay selected until the first pick of the loop
        // deselects them.
        request.selectionValue = 1;
        bool extrude = false;
        if (Pick(request) && gLeaveTool == 0) {
            win_SetCursorShape(kCursorVector);
            Prompt(MESHTOOL_PROMPT_EXTRUDE_VECTOR);
            std::vector<Pt3D> points;
            // Passed by address: it asks for two points and is then tested for how many were
            // picked.
            int32_t count = 2;
            input_PickPoints(&count, points, 1, nullptr, 0, nullptr);
            // Ended after one point there is no vector: nothing is made and
            // the tool asks again.
            if (gLeaveTool == 0 && count >= 2 && points.size() >= 2) {
                // The vector runs from the first point to the second: (1, 2, 0) and (4, 2, 5) give
                // (3, 0, 5). Copying it to the settings makes the edit bar show it and the next
                // run start from it.
                vector = points[1] - points[0];
                s.extrusion[0] = vector.x;
                s.extrusion[1] = vector.y;
                s.extrusion[2] = vector.z;
                ShowExtrudeBar(nullptr);
                extrude = true;
            }
            win_SetCursorShape(kCursorNormal);
        }
        if (gLeaveTool == 0 && extrude) {
            // The selection still holds the source entities here; it is replaced by the new meshes
            // only after all of them have been made.
            const std::vector<EntData*> picked = SelectedInOrder();
            // False means an allocation failed. Breaking out, rather than returning, still reaches
            // the code that removes the callback.
            if (!ExtrudeAll(picked, vector))
                break;
            selection_Port().DeselectAll(true);
            for (MeshClass* mesh : g_lastExtrusions)
                selection_Port().Select(mesh, false, 1, true);
        }
        input_CheckCancel();
    }
    // Every way out takes the bar's callback down.
    EditBar_Setup(nullptr, false);
    // The model owns the meshes; these bare pointers must not be kept once the tool has ended.
    g_lastExtrusions.clear();
}

int16_t meshtool_ExtrudeBarChanged(const EditBarTexts& texts, const uint8_t* kinds, int16_t,
                                   int16_t deferred) {
    MeshToolSettings& s = meshtool_Settings();
    for (int i = 0; i < 3; ++i)
        s.extrusion[i] = ReadNumber(texts[static_cast<std::size_t>(i)]);
    // An unusable count leaves the stored one alone, and the zero kept here also blocks the
    // rebuild below.
    const int32_t count = CountOf(ReadNumber(texts[3]));
    if (count != 0)
        s.pointCount = count;
    // A deferred change is only stored in the settings: no mesh is rebuilt and the bar is not
    // shown again.
    if (deferred != 0)
        return 0;
    const Pt3D vector(s.extrusion[0], s.extrusion[1], s.extrusion[2]);
    if (vector.Length() > kShortestVector && count != 0 && !g_lastExtrusions.empty()) {
        {
            UndoCommandScope command(app_Text(MESHTOOL_UNDO_EXTRUDE_CHANGE).c_str());
            for (MeshClass* mesh : g_lastExtrusions) {
                if (!IsLiveMesh(mesh, MESH_EXTRUDED))
                    continue;
                mesh->DrawAs(0);
                // The undo record has to be taken before the fields change, or it would hold the
                // new vector and point count instead of the old ones. Hiding the mesh comes
                // earlier still, while its old shape is there to erase.
                mesh->Undo(UNDO_MISC_DATA, 0);
                mesh->Fields().extrusion = vector;
                mesh->Fields().pointsPerCurve = s.pointCount;
                mesh->Update();
                mesh->DrawAs(1);
            }
        }
        // Later changes no longer reach these meshes.
        g_lastExtrusions.clear();
        selection_Port().DeselectAll(true);
    }
    ShowExtrudeBar(kinds);
    return 0;
}

void meshtool_FromCurves() {
    MeshToolSettings& s = meshtool_Settings();
    ShowCountBar(nullptr);
    EditBar_Setup(meshtool_FromCurvesBarChanged, false);
    PickRequest request = Request();
    // A mesh needs at least two curves to span; the size test after the pick checks this again,
    // because SelectedInOrder drops duplicates and deleted entities.
    request.minimumCount = 2;
    SelectFilter::Set(request, kFilterCurves, SELFILTER_ONLY);
    SelectFilter::Set(request, kFilterPoints, SELFILTER_SET);
    DataEntryBar* bar = gDataEntryBar;
    if (bar != nullptr) {
        bar->Reset();
        bar->SetField(ENTRYBAR_CHOICE, 0, 1, s.samplingKind, MESHTOOL_SPACING_LIST,
                      app_Text(MESHTOOL_TEXT_SPACING).c_str(), "");
        bar->ClearFocus();
        bar->Draw();
    }
    while (gLeaveTool == 0) {
        Prompt(MESHTOOL_PROMPT_CURVES);
        bool made = false;
        if (Pick(request) && gLeaveTool == 0) {
            const std::vector<EntData*> curves = SelectedInOrder();
            if (curves.size() > 1) {
                MeshClass* mesh = NewMesh();
                if (mesh == nullptr)
                    break;
                // The spacing is read when a mesh is about to be made, so a choice changed during
                // the pick still counts. Without a bar the remembered kind is used.
                if (bar != nullptr)
                    bar->GetField(0, &s.samplingKind, nullptr);
                mesh->SetSubType(MESH_FROM_CURVES);
                const int kind = static_cast<int>(std::trunc(s.samplingKind));
                // A value outside the range of sampling kinds leaves the mesh with the kind it was
                // constructed with.
                if (kind >= MESH_SAMPLE_ARC_LENGTH && kind <= MESH_SAMPLE_DENSE_ENDS)
                    mesh->Fields().samplingKind = static_cast<int16_t>(kind);
                // The links and both counts must be in place before Update, because the mesh is
                // given its curves only through the links.
                meshtool_LinkCurves(curves, mesh);
                mesh->Fields().curveCount = static_cast<double>(curves.size());
                mesh->Fields().pointsPerCurve = s.pointCount;
                mesh->Update();
                if (!AddToModel(mesh)) {
                    link_RemoveAll(mesh, 0, 0);
                    delete mesh;
                } else {
                    selection_Port().DeselectAll(true);
                    // Makes the new mesh the one that meshtool_FromCurvesBarChanged gets from
                    // EditBar_GetEntity, so a count typed next rebuilds this mesh.
                    EditBar_SetEntity(mesh);
                    UndoCommandScope command(app_Text(MESHTOOL_UNDO_CURVES).c_str());
                    mesh->Undo(UNDO_REMOVE, 0);
                    made = true;
                }
            }
        }
        // After a pass that made nothing, the picked curves are dropped so that they do not carry
        // over into the next pick.
        if (!made)
            selection_Port().DeselectAll(true);
        input_CheckCancel();
    }
    // Every way out closes the data-entry bar and takes the callback down.
    if (bar != nullptr)
        bar->Close();
    EditBar_Setup(nullptr, false);
}

int16_t meshtool_FromCurvesBarChanged(const EditBarTexts& texts, const uint8_t* kinds, int16_t,
                                      int16_t deferred) {
    MeshToolSettings& s = meshtool_Settings();
    const int32_t count = CountOf(ReadNumber(texts[0]));
    // With an unusable count, such as 1, the mesh is left alone and the bar goes back to showing
    // the stored count.
    if (count != 0) {
        s.pointCount = count;
        if (deferred != 0)
            return 0;
        auto* mesh = dynamic_cast<MeshClass*>(EditBar_GetEntity(true));
        UndoList* history = undo_GetCurrent();
        if (IsLiveMesh(mesh, MESH_FROM_CURVES) && history != nullptr) {
            mesh->DrawAs(0);
            // The command stays open through the rebuild, so that a rebuild
            // that fails is taken back without touching an earlier command.
            history->InitList(app_Text(MESHTOOL_UNDO_CURVES_CHANGE).c_str(), 1);
            // Recorded before the new count is written, so that the undo data holds the old one.
            mesh->Undo(UNDO_MISC_DATA, 0);
            mesh->Fields().pointsPerCurve = s.pointCount;
            mesh->Update();
            // Each curve should contribute one row of points: 4 curves at 10 points make 40
            // vertices. Any other number, or a mesh without facets, counts as a failed rebuild.
            const double expected = mesh->Fields().curveCount * s.pointCount;
            if (mesh->FacetCount() > 0 && static_cast<double>(mesh->VertexCount()) == expected) {
                history->CloseList();
                mesh->DrawAs(1);
            } else {
                // Aborting the open command takes the change back from its record, and the mesh is
                // then drawn again.
                history->AbortOpen();
                mesh->DrawAs(1);
            }
        }
    }
    ShowCountBar(kinds);
    return 0;
}
