// Wires the kernel interface, curves and meshes (see program_kernel.h).
#include "modeling/main/program_kernel.h"

#include <QGuiApplication>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/curves/curve_kernel.h"
#include "modeling/acis/documents/kernel_section.h"
#include "modeling/acis/documents/sat.h"
#include "modeling/acis/documents/sat_text.h"
#include "modeling/acis/mesh/facets.h"
#include "modeling/acis/registry/freeform_curves.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/services.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/base/mem.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/curve_doc.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/spline.h"
#include "modeling/cad_entities/curves/splinefile.h"
#include "modeling/cad_entities/curveutils/curve_fit.h"
#include "modeling/cad_entities/curveutils/curve_intersect.h"
#include "modeling/cad_entities/curveutils/curve_planes.h"
#include "modeling/cad_entities/curveutils/curveutils_services.h"
#include "modeling/cad_entities/features/feature_chain.h"
#include "modeling/cad_entities/features/feature_services.h"
#include "modeling/cad_entities/groups/group_members.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/mesh/mesh_doc.h"
#include "modeling/cad_entities/mesh/mesh_services.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/solids/solid_xform.h"
#include "modeling/cad_entities/surfaces/geometry/grid_file.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/cad_entities/workplane/cp_services.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/light/light.h"
#include "modeling/display/material/material.h"
#include "modeling/display/redraw/redraw.h"
#include "modeling/display/redraw/redraw_services.h"
#include "modeling/display/redraw/shaded.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view_commands.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/view/view_saved.h"
#include "modeling/display/view/view_services.h"
#include "modeling/display/window/window_document.h"
#include "modeling/editbar/editbar.h"
#include "modeling/files/doc_exchange.h"
#include "modeling/files/doc_factory.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_save.h"
#include "modeling/files/doc_sections.h"
#include "modeling/input/input_services.h"
#include "modeling/keys/keyset.h"
#include "modeling/main/program_drawingviews.h"
#include "modeling/main/program_mainbar.h"
#include "modeling/main/program_preferences.h"
#include "modeling/main/program_sketch.h"
#include "modeling/main/program_surfaces.h"
#include "modeling/palettes/palette_services.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/penui/penui_current.h"
#include "modeling/penui/penui_services.h"
#include "modeling/photorender/scene/render_scene.h"
#include "modeling/ports/status_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/iges_mode.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/shell/shell_services.h"
#include "modeling/snap/scdata.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/gesture/gesture.h"
#include "modeling/tools/light/lighttools.h"
#include "modeling/tools/points/point_tools.h"
#include "modeling/tools/tools_palette.h"
#include "modeling/tools/trackball/trackball.h"
#include "modeling/tools/view/viewtools.h"
#include "modeling/undo/undo_services.h"
#include "modeling/undo/undolist.h"
#include "modeling/win2d/win2d_records.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winevents.h"
#include "modeling/winfiles/spacemouse.h"
#include "modeling/xform/xform_state.h"
#include "platform/win/wininput.h"

namespace {

using namespace program_wiring;

// The link code's services: each method a built subsystem answers forwards to it;
// the texts, the undo history's link records and clear, and the curve test
// are the interface's own answers.
class ProgramLinkServices : public LinkServices {
  public:
    // Sketch mode's flag and the re-solve of the open sketch.
    bool SketchIsActive() override { return program_sketch::IsActive(); }
    bool SketchSolveActive() override { return program_sketch::SolveActive(); }
    // The entity-body link knows which entities keep a kernel object.
    bool HasKernelBody(const EntData& entity) override { return static_cast<bool>(GEI_GetBody(&entity)); }
    void ActivateDrawWindow() override { ActivateCurrentDrawWindow(); }
    // The Edit menu's Regenerate item. While entities wait for it the
    // drawing window's title says so, and the status line says so when they
    // begin to wait; a note nothing waits for any more gives way to the
    // tool's prompt again.
    void EnableRegenerate(bool on) override {
        shell_Services().MenuEnable(130, 21, on);
        if (!win_SetDocumentOutOfDate(on))
            return;
        if (on)
            status_Port().ui_ShowStatus(4, 0, IString_Text(WIN_STR_OUT_OF_DATE_NOTE).c_str());
        else
            status_Port().ui_ShowStatus(5, 0, nullptr);
    }
    // The tool edit bar lays its row out again after a regeneration.
    void EditBarLayout() override { EditBar_Layout(); }
    // Feature chains rebuild in order through their references; a solid without
    // a body borrows one from its chain, else is built from its record (a
    // primitive saved compact, not drawn yet).
    bool feat_RegenerateChain(EntData& solid) override { return ::feat_RegenerateChain(&solid, false) != 0; }
    void feat_EnsureBody(EntData& solid) override {
        if (::feat_EnsureBody(&solid) == 0)
            if (SolidClass* s = solid_Of(&solid))
                s->BuildRecordedBody();
    }
    // The solids walk their feature histories; a feature copy copies a solid field for field.
    EntData* Solid_FindTopSolid(EntData* entity) override { return ::Solid_FindTopSolid(entity); }
    EntData* Solid_FindFeatureOwner(EntData* solid, bool allowDeleted, bool allowHidden) override {
        return ::Solid_FindFeatureOwner(solid, allowDeleted, allowHidden);
    }
    EntData* Solid_GetRootSolid(EntData* solid, bool create, bool* created) override {
        SolidClass* before = ::Solid_GetRootSolid(solid, false);
        SolidClass* root = before != nullptr || !create ? before : ::Solid_GetRootSolid(solid, true);
        if (created != nullptr)
            *created = before == nullptr && root != nullptr;
        return root;
    }
    EntData* Solid_Copy(const EntData& solid) override {
        EntData* copy = nullptr;
        return ::Solid_Duplicate(&solid, &copy) ? copy : nullptr;
    }
    // A rebuilt drawing view's curves take over the links of the old curves they match,
    // and during its hidden-line pass the curves of the shading pass stay.
    EntData* curve_FindCounterpart(EntData& oldCurve, kelList& newList) override {
        return program_drawingviews::FindCounterpart(oldCurve, newList);
    }
    bool AuxViewKeepsUnmatched(const EntData& view) override {
        return program_drawingviews::KeepsUnmatched(view);
    }
    bool IsInActiveSheetView(const EntData& entity) override {
        return program_drawingviews::InActiveSheetView(entity);
    }
    // The transform tools hold their matrix while the dependents of what they
    // moved regenerate, and the identity at any other time.
    bool RegenerationTransform(Matrix3D* matrix) const override {
        if (!matrix || (gXForm.currentMatrix.GetType() & MATRIX3D_IDENTITY) != 0)
            return false;
        *matrix = gXForm.currentMatrix;
        return true;
    }
};

ProgramLinkServices g_linkServices;

// A replay shown step by step waits for the user's next event through the
// event getter after each step's message; edits regenerate what depends on
// them as the General preferences' "AutoRegen" asks.
class ProgramFeatureServices : public FeatureServices {
  public:
    // Edits regenerate their dependents as the General preferences ask.
    bool AutoRegen() const override { return program_AutoRegen(); }
    void WaitForUserEvent() override {
        win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, WIN_WAIT);
    }
};

ProgramFeatureServices g_featureServices;

// The meshes' drawing: the shaded facets and the edge offset through the
// redraw pipeline, the wire box and the transparency through the drawing
// layer; the render settings' transparency switch; the display preferences.
class ProgramMeshServices : public MeshServices {
  public:
    // The render primitive a mesh or a light kept goes back to the renderer.
    void ren_DestroyPrimitive(std::intptr_t handle) override { ::ren_DestroyPrimitive(handle); }
    void draw_ShadedFacets(MeshClass& mesh, int renderMode) override {
        render_DrawShadedEntity(&mesh, static_cast<int16_t>(renderMode));
    }
    void gl_EdgeOffset(int phase, int renderMode) override {
        ::gl_EdgeOffset(static_cast<int16_t>(phase), static_cast<int16_t>(renderMode));
    }
    void draw_Box3D(const Pt3D& a, const Pt3D& b) override { ::draw_Box3D(a, b); }
    void gl_SetTransparency(bool on) override { ::gl_SetTransparency(on ? 0 : 1); }
    bool TransparencyOn() const override {
        return gRenderOptions != nullptr && gRenderOptions->useTransparency;
    }
    // The Display preferences: a mesh counts as a surface.
    bool TransparentByDefault() const override { return program_TransparentByDefault(ENT_MESH); }
    Color8 EntityColor(const Color8& penColor) const override {
        return program_EdgeColor(ENT_MESH, penColor);
    }
};

ProgramMeshServices g_meshServices;

// A mesh's facets are its own arrays.
bool MeshFacetMesh(EntData* entity, FacetMeshView* out) {
    const auto* mesh = dynamic_cast<const MeshClass*>(entity);
    if (mesh == nullptr || mesh->FacetCount() == 0)
        return false;
    out->pointCount = mesh->VertexCount();
    out->normalCount = mesh->NormalCount();
    out->facetCount = mesh->FacetCount();
    out->points = mesh->Vertices().data();
    out->normals = mesh->Normals().data();
    out->facets = mesh->Facets().data();
    return true;
}

// The kernel interface's services: a deleted body's facets leave the mesh
// manager's cache, which starts empty whenever the kernel starts or stops, its
// alerts are the program's message box, and the feature that owns an edge is
// found along the solid's history. The Filing preferences answer the
// switches of reading and writing bodies.
class ProgramAcisServices : public AcisServices {
  public:
    bool AcisCheckOnOpen() override { return program_AcisCheckOnOpen(); }
    bool SaveWithSATFile() override { return program_SaveWithSATFile(); }
    bool CompactFile() override { return program_CompactFile(); }
    void DeleteBodyFacets(const tvk::Body& body) override { acis_DropFacetCache(body); }
    // Curves made from kernel edges take the Display preferences' curve resolution.
    int CurveDisplaySetting() override {
        const int resolution = program_DisplayResolution(1);
        return resolution >= 0 ? resolution : AcisServices::CurveDisplaySetting();
    }
    // The Units preferences' unit, by which SAT files scale and the solid kinds measure.
    int16_t DocumentUnitCode() override { return UNIT_GetDocumentUnit(); }
    void InitFaceting(int16_t flag) override { GEI_InitFaceting(flag); }
    void ASurf_SetState(EntData* surface, int16_t state) override { program_SurfaceSetState(surface, state); }
    // The feature of a solid's history that owns an edge.
    EntData* Solid_FindFeatureLink(EntData* solid, tvk::Id edgeId) override {
        EntData* owner = nullptr;
        return ::Solid_FindFeatureLink(solid, edgeId, &owner, 2) ? owner : nullptr;
    }
};

ProgramAcisServices g_acisServices;

// The raw-triangle export: the kernel bodies of the visible entities of the
// model (the selected ones only, when asked) through the kernel's facet writer.
bool WriteRawTriangles(FILE* file, bool selectedOnly, long* bodies, long* triangles) {
    kelList entities;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr || !entity->IsVisible() || (selectedOnly && entity->Flags().IsSelected() == 0))
            continue;
        if (!entities.Add(entity))
            return false;
    }
    int32_t bodyCount = 0;
    *triangles = GEI_WriteRawFacets(&entities, file, &bodyCount);
    *bodies = bodyCount;
    return true;
}

// The curve entities' services: their undo bracket is the current document's
// history; the plane of a curve, where two curves meet and a curve's projection
// onto a plane are the curve utilities' answers; the language texts are the
// interface's own.
class ProgramCurveServices : public CurveServices {
  public:
    void ren_DestroyPrimitive(std::intptr_t handle) override { ::ren_DestroyPrimitive(handle); }
    int16_t curve_GetPlane(CurveClass& curve, Pt3D* point, Pt3D* normal) override {
        return ::curve_GetPlane(&curve, normal, point);
    }
    CurveClass* curve_ProjectToPlane(CurveClass& curve, const Pt3D& point, const Pt3D& normal) override {
        CurveClass* made = nullptr;
        return ::curve_ProjectToPlane(&curve, point, normal, &made) ? made : nullptr;
    }
    int curve_Intersect(CurveClass& a, CurveClass& b, Pt3D* out, int capacity) override {
        int count = 0;
        ::curve_Intersect(&a, &b, 0, out, &count, capacity);
        return count;
    }
    int16_t undo_InitList(const char* name) override { return HistoryInitList(name); }
    int16_t undo_CloseList() override { return HistoryCloseList(); }
    // A new curve takes the Display preferences' curve resolution.
    int CurveDisplayPreference() const override { return program_DisplayResolution(1); }
};

ProgramCurveServices g_curveServices;

// The curve utilities' services: the busy indicator is the shell's, the selected
// entities those of the model list, a group's curves its members chained end to
// end, a polygon's points its outline; surfaces answer through program_surfaces.cpp.
class ProgramCurveUtilServices : public CurveUtilServices {
  public:
    void SpinBusy() override { ui_SpinBusy(3, nullptr, 0, 0, 0); }
    bool group_CollectSortedMembers(EntData* group, kelList* out) override {
        return group_ChainCurves(group, out);
    }
    // A polygon's outline points.
    bool poly_GetPoints(const EntData* polygon, std::vector<Pt3D>* out) override {
        const PolyClass* p = poly_Of(polygon);
        return p != nullptr && out != nullptr && p->PolygonPoints(out);
    }
};

ProgramCurveUtilServices g_curveUtilServices;

}  // namespace

void program_InstallKernel() {
    link_SetServices(&g_linkServices);
    // Long kernel operations stop when the user holds Escape: read from the input
    // layer's key state as input arrived, never through the event getter.
    GEI_InstallInterrupt([] { return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0; });
    // Curves reach the kernel through the kernel interface's curve calls (with the
    // exact edges of circles, conics and ellipses), and documents bring curves back
    // as the curve classes.
    curve_SetKernel(&acis_CurveKernel());
    curve_SetServices(&g_curveServices);
    curveutil_SetServices(&g_curveUtilServices);
    curve_RegisterDocumentKinds();
    acis_RegisterAnalyticCurves();
    // Splines, B-splines and kernel-backed curves build their edges, and B-spline
    // edges come back as program curves, through the kernel interface; spline
    // point files are imported as file type 15.
    acis_RegisterFreeformCurves();
    splinefile_Register();
    // Grid-surface point files are imported as file type 44.
    GRID_Register();
    // Meshes: their document kind, drawing and facets; feature chains' messages.
    mesh_RegisterDocumentKind();
    mesh_SetServices(&g_meshServices);
    Ent_SetFacetMeshSource(ENT_MESH, MeshFacetMesh);
    feat_SetServices(&g_featureServices);
    // The kernel interface: the mesh manager's facets and the raw-triangle writer.
    acis_SetServices(&g_acisServices);
    DOC_SetTriangleWriter(WriteRawTriangles);
    // Documents keep kernel data through the kernel interface: the kernel
    // section of older generations, and the SAT preamble when it is asked for.
    DOC_SetSectionHandler(DOC_SECTION_KERNEL_TRAILER, acis_KernelSectionHandler());
    DOC_SetTagPreamble(GEI_WriteSatPreamble);
    // SAT files through the kernel layer's own text writer and reader.
    static SatTextTranslator satTranslator;
    GEI_SetSatTranslator(&satTranslator);
}

void program_RemoveKernel() {
    GEI_SetSatTranslator(nullptr);
    DOC_SetTagPreamble(nullptr);
    DOC_SetSectionHandler(DOC_SECTION_KERNEL_TRAILER, DOC_DefaultSectionHandler(DOC_SECTION_KERNEL_TRAILER));
    DOC_SetTriangleWriter(nullptr);
    acis_SetServices(nullptr);
    GRID_Unregister();
    splinefile_Unregister();
    acis_UnregisterFreeformCurves();
    feat_SetServices(nullptr);
    Ent_SetFacetMeshSource(ENT_MESH, nullptr);
    mesh_SetServices(nullptr);
    mesh_UnregisterDocumentKind();
    acis_UnregisterAnalyticCurves();
    curve_UnregisterDocumentKinds();
    curveutil_SetServices(nullptr);
    curve_SetServices(nullptr);
    curve_SetKernel(nullptr);
    GEI_InstallInterrupt(nullptr);
    link_SetServices(nullptr);
}
