// Wires the views behind the entity model, work plane and history (see program_views.h).
#include "modeling/main/program_views.h"
#include "modeling/main/program_sketch.h"

#include <QGuiApplication>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/curves/freeform.h"
#include "modeling/acis/documents/kernel_section.h"
#include "modeling/acis/documents/sat.h"
#include "modeling/acis/mesh/facets.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/services.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/mem.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/spline.h"
#include "modeling/cad_entities/curves/splinefile.h"
#include "modeling/cad_entities/curveutils/curve_fit.h"
#include "modeling/cad_entities/curveutils/curve_intersect.h"
#include "modeling/cad_entities/curveutils/curve_planes.h"
#include "modeling/cad_entities/curveutils/curveutils_services.h"
#include "modeling/cad_entities/features/feature_chain.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/mesh/mesh_services.h"
#include "modeling/cad_entities/model/appsettings_entservices.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/cad_entities/planes/plane.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/solids/solid_services.h"
#include "modeling/cad_entities/solids/solid_undo.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/cad_entities/workplane/cp_planes.h"
#include "modeling/cad_entities/workplane/cp_services.h"
#include "modeling/constraints/dcm_delete.h"
#include "modeling/display/draw/dashes.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/display/gl/drawview.h"
#include "modeling/display/gl/gl_geometry.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/light/light.h"
#include "modeling/display/light/light_table.h"
#include "modeling/display/material/material.h"
#include "modeling/display/redraw/redraw.h"
#include "modeling/display/redraw/redraw_services.h"
#include "modeling/display/redraw/shaded.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_commands.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/view/view_list.h"
#include "modeling/display/view/view_saved.h"
#include "modeling/display/view/view_section.h"
#include "modeling/display/view/view_services.h"
#include "modeling/display/window/window_document.h"
#include "modeling/display/window/window_services.h"
#include "modeling/display/window/window_status.h"
#include "modeling/display/window/window_system.h"
#include "modeling/display/window/window_table.h"
#include "modeling/drafting/penstyles/penstyle_list.h"
#include "modeling/editbar/editbar.h"
#include "modeling/files/doc_factory.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_sections.h"
#include "modeling/files/eps/eps_writer.h"
#include "modeling/input/input_services.h"
#include "modeling/keys/keyset.h"
#include "modeling/main/program_dialogs.h"
#include "modeling/main/program_dimensions.h"
#include "modeling/main/program_drafting.h"
#include "modeling/main/program_drawingviews.h"
#include "modeling/main/program_mainbar.h"
#include "modeling/main/program_overlay.h"
#include "modeling/main/program_preferences.h"
#include "modeling/main/program_text.h"
#include "modeling/math/geom_context.h"
#include "modeling/palettes/palette_services.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/penui/penui_current.h"
#include "modeling/penui/penui_services.h"
#include "modeling/shell/app_menu.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/iges_mode.h"
#include "modeling/shell/shell_services.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/gesture/gesture.h"
#include "modeling/tools/light/lighttools.h"
#include "modeling/tools/points/point_tools.h"
#include "modeling/tools/tools_palette.h"
#include "modeling/tools/trackball/trackball.h"
#include "modeling/tools/view/viewtools.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/undo/undo_services.h"
#include "modeling/undo/undolist.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_records.h"
#include "modeling/win2d/win2d_services.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/win2d/win2d_text.h"
#include "modeling/windows/winclasses.h"
#include "modeling/winfiles/spacemouse.h"
#include "modeling/workplanecmds/cp_commands.h"

namespace {

using namespace program_wiring;

// The entity services: the application state, the layer table and the work
// plane answer through ModelEntServices; the view questions go to the views.
// The other subsystems add their answers here as they land.
class ProgramEntServices : public ModelEntServices {
  public:
    EntViewToken SelectViewForEntity(const EntData& entity) override {
        return view_SelectViewForEntity(entity);
    }
    void RestoreView(EntViewToken token) override { view_RestoreViewToken(token); }
    // Definition editing and its construction layer (program_drafting.cpp).
    bool EditingSymbol() const override { return program_symbols::Editing(); }
    int16_t symbol_GetConLayer() const override { return program_symbols::ConstructionLayer(); }
    // A drawing view's scale; for none, the active view's (program_drawingviews.cpp).
    double auxview_GetScale(const EntData* auxView) const override {
        return program_drawingviews::Scale(auxView);
    }
    double SheetPaperFactor() const override {
        double box[4];
        return gWindowView != nullptr && auxview_SheetBox(*gWindowView, box) ? auxview_PaperFactor(box) : 1.0;
    }
    void ViewToScreen(const Pt3D& p, int32_t* x, int32_t* y) const override {
        view_CurrentViewToScreen(p, x, y);
    }
    Pt3D ViewNormal() const override { return view_CurrentNormal(); }
    // A whole circle of an EPS redraw is one PostScript arc.
    bool eps_Arc(const Pt3D& center, double radius, double startAngle, double endAngle) override {
        if (!EPS_Capturing())
            return false;
        EPS_Arc(EpsArcRecord{center.x, center.y, center.z, radius, startAngle, endAngle});
        return true;
    }
    double ViewWidth() const override { return view_CurrentWidth(); }
    EntRect ViewScreenRect() const override { return view_CurrentScreenRect(); }
    // The font table, the default text font and the texts' fonts (program_text.cpp).
    int FontTableCount() const override { return program_text::FontTableCount(); }
    int16_t FontTableId(int index) const override { return program_text::FontTableId(index); }
    void FontTableSetUsed(int index, bool used) override { program_text::FontTableSetUsed(index, used); }
    int16_t DefaultTextFontId() const override {
        return globals != nullptr ? globals->DefaultTextFont.GetFontId() : 0;
    }
    bool ent_GetFontId(int32_t type, int, const EntData* e, int16_t* id) const override {
        return type == ENT_TEXT && e != nullptr && program_text::FontIdOf(*e, id);
    }
    // The drawing-window table and the render settings.
    bool HasDrawWindow() const override {
        TableWindowRecord* record = nullptr;
        return win_GetCurrentWindow(&record);
    }
    int RenderMode() const override {
        return gRenderOptions != nullptr ? render_DrawnMode(gRenderOptions->passMode) : 1;
    }
    bool RenderThinLines() const override { return gRenderOptions != nullptr && gRenderOptions->thinLines; }
    // Entities draw through OpenGL while a frame is open (not while printing).
    bool OpenGLDraws() const override { return draw_UsesGL(); }
    // The font of new dimensions, marked used with the fonts of the entities.
    int16_t DimensionFontId() const override { return program_DimensionFontId(); }

    // ---- the drawing layer ----
    void win2d_SetColor(const Color8& color) override { ::win2d_SetColor(color); }
    void win2d_SetPaletteColor(int index) override { ::win2d_SetPaletteColor(static_cast<int16_t>(index)); }
    void win2d_SetPenStyle(int style, int width, int kind) override {
        ::win2d_SetPenStyle(static_cast<int16_t>(style), static_cast<int16_t>(width),
                            static_cast<int16_t>(kind));
    }
    void SetDrewSomething() override {
        if (globals != nullptr)
            globals->DrewSomething = 1;
    }
    void draw_PolyLine3D(const Pt3D* points, int count, const LineFont& pen) override {
        ::draw_PolyLine3D(count, points, &pen, 2);
    }
    void draw_Diamond3D(const Pt3D& p, int marker, int /*mode*/) override {
        ::draw_Diamond3D(p, static_cast<int16_t>(marker));
    }
    int draw_PenWidthPixels(double weight) const override { return ::draw_PenWidthPixels(weight); }
    void gl_SetLineWidth(int width) override { ::gl_SetLineWidth(static_cast<int16_t>(width)); }
    void gl_EdgeOffset(int phase, int renderMode) override {
        if (gl_IsOn())
            ::gl_EdgeOffset(static_cast<int16_t>(phase), static_cast<int16_t>(renderMode));
    }
    int gl_GetMaxClipPlanes() const override { return gl_IsOn() ? gl_MaxClipPlanes() : 0; }
    bool gl_IsClipPlaneEnabled(int plane) const override {
        return gl_IsOn() && ::gl_IsClipPlaneEnabled(plane);
    }
    void gl_EnableClipPlane(int plane) override {
        if (gl_IsOn())
            ::gl_EnableClipPlane(plane);
    }
    void gl_DisableClipPlane(int plane) override {
        if (gl_IsOn())
            ::gl_DisableClipPlane(plane);
    }
    // The clip plane the redraw gave a plane surface with clipping on.
    int SurfaceClipPlane(const EntData& surface) const override { return plane_ClipSlot(surface); }

    // ---- what curves and points draw with ----
    Pt3D WorldToView(const Pt3D& p) const override {
        Pt3D v = p;
        view_CurrentWorldToView(&v, 1);
        return v;
    }
    Pt3D ScreenToWorld(int x, int y) const override {
        return gCurView != nullptr ? gCurView->ScreenToWorld(x, y) : Pt3D();
    }
    bool CurrentViewDirection(Pt3D* direction) const override {
        if (gCurView == nullptr || direction == nullptr)
            return false;
        Pt3D eye, target;
        double nearDistance = 0, farDistance = 0;
        gCurView->GetEyeAndTarget(&eye, &target, &nearDistance, &farDistance, 0);
        *direction = target - eye;
        return true;
    }
    void gl_LineStipple(bool on) override {
        if (gl_IsOn())
            ::gl_LineStipple(on ? 1 : 0);
    }
    void gl_PointMarker(int style, const Pt3D& point) override {
        if (gl_IsOn())
            ::gl_PointMarker(static_cast<int16_t>(style), point);
    }
    void draw_Vector3D(const Pt3D& start, const Pt3D& direction, double length) override {
        ::draw_Vector3D(start, direction, length, 1);
    }
    void draw_DashedLine3D(const Pt3D& a, const Pt3D& b) override { ::draw_DashedLine3D(a, b); }
    // Guide lines (construction lines outside an OpenGL frame) are dotted 2D
    // lines in the draw mode their pen was set up with.
    void ui_DrawGuideLine(const Pt3D& a, const Pt3D& b, bool extend) override {
        const DrawView* view = draw_CurrentView();
        Pt3D ends[2];
        int16_t lineType = 1;
        if (view == nullptr || !draw_GuideLineEnds(*view, a, b, extend, ends, &lineType))
            return;
        const auto mode = static_cast<int16_t>(app_State() != nullptr ? app_State()->PenStyle2D : 1);
        ::win2d_SetPenStyle(mode, 1, lineType);
        draw_PolyLineWin(2, ends);
        ::win2d_SetPenStyle(mode, 1, 1);
    }
    void win2d_DrawLine(int x1, int y1, int x2, int y2) override {
        ::win2d_DrawLine(static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
                         static_cast<int16_t>(y2));
    }
    void win2d_FrameRect(const EntRect& r) override {
        ::win2d_FrameRect(static_cast<int16_t>(r.left), static_cast<int16_t>(r.top),
                          static_cast<int16_t>(r.right), static_cast<int16_t>(r.bottom));
    }
    void win2d_FillRect(const EntRect& r) override {
        ::win2d_FillRect(2, static_cast<int16_t>(r.left), static_cast<int16_t>(r.top),
                         static_cast<int16_t>(r.right), static_cast<int16_t>(r.bottom), 0);
    }
    // OpenGL drawing windows take 2D marks on their surface's overlay.
    void win2d_SetOverlay(bool on) override { program_SetGLOverlay(on); }
    bool win2d_OverlayOn() const override { return program_GLOverlayOn(); }
    uint64_t win2d_OverlayGeneration() const override { return program_GLOverlayGeneration(); }
    void win2d_DrawEllipse(const EntRect& r, int kind) override {
        ::win2d_DrawEllipse(static_cast<int16_t>(kind), static_cast<int16_t>(r.left),
                            static_cast<int16_t>(r.top), static_cast<int16_t>(r.right),
                            static_cast<int16_t>(r.bottom), 0);
    }
    void win2d_DrawBevelButton(const EntRect& r, int style) override {
        win2d_Services().DrawBevelButton(r.left, r.top, r.right, r.bottom, style);
    }
    // Entry 0 of the font table is the interface font.
    void win2d_SetInterfaceFont(int size, int style) override {
        ::win2d_SetFont(0, static_cast<int16_t>(size), static_cast<uint8_t>(style));
    }
    void win2d_DrawText(int x, int y, const char* text) override {
        ::win2d_DrawText(static_cast<int16_t>(x), static_cast<int16_t>(y), text);
    }

    // ---- the snap points of an entity, with the state's division percent ----
    std::unique_ptr<SnapPointCache> SCData_RebuildSnapCache(EntData& entity) override {
        return snap_BuildCache(entity, gSCData != nullptr ? gSCData->percentPoint : 0.0);
    }

    // ---- the kernel's facets and wireframe ----
    void acis_DropCachedFacets(EntData& entity) override { GEI_DeleteBodyFacets(&entity); }
    // The solids: their display values, the name of a history and its first solid.
    void CopySolidDisplayAttributes(const EntData& from, EntData& to) override {
        solid_CopyDisplayAttributes(from, to);
    }
    bool Solid_GetRootName(EntData& solid, char* buffer, int size) override {
        return solid_RootName(solid, buffer, size);
    }
    EntData* Solid_FindTopSolid(EntData* solid) override { return ::Solid_FindTopSolid(solid); }
    void ActivateDrawWindow() override { ActivateCurrentDrawWindow(); }
    void draw_Point3D(const Pt3D& point) override { ::draw_Point3D(point); }
    // The camera of the current view; the depth values are the view box's near and far z.
    bool CurrentViewCamera(Pt3D* eye, Pt3D* reference, double* depthRange) const override {
        if (gCurView == nullptr)
            return false;
        const ViewData& v = gCurView->Data();
        *eye = v.eye;
        *reference = v.reference;
        *depthRange = std::fabs(v.viewMax.z - v.viewMin.z);
        return true;
    }
    bool ViewToWorld(const Pt3D& view, Pt3D* world) const override {
        if (gCurView == nullptr)
            return false;
        *world = gCurView->ViewToWorld(view);
        return true;
    }
    // The pens' styles come from the user pen-style list.
    bool GetPenStyle(int index, LineFont* out) const override { return penstyle_Lookup(index, out); }
};

ProgramEntServices g_entServices;

// The work plane's services: its two views are the current views.
class ProgramCPServices : public CPServices {
  public:
    CPView* CurrentView() const override { return gCurView; }
    CPView* WindowView() const override { return gWindowView; }
    void ActivateDrawWindow() override { ActivateCurrentDrawWindow(); }
    // The Colors group's foreground.
    Color8 ForegroundColor() const override { return program_ForegroundColor(); }

    // The window is redrawn after a plane became active, and the status area
    // shows the plane read with a document.
    void win_RefreshStatusAreas() override { win_DrawStatusArea(); }
    // A plane placed at the cursor takes the cursor state's point, and the
    // plane tools switch its snapping off and on.
    Pt3D CursorPoint() const override {
        Pt3D point;
        return gSCData != nullptr ? gSCData->GetCursorPoint(point) : point;
    }
    void SetCursorOption(int option, int value) override {
        if (gSCData != nullptr)
            gSCData->SetOption(static_cast<int16_t>(option), static_cast<int16_t>(value));
    }
    // Deleting a named plane is one command of the current document's history.
    int16_t undo_InitList(const char* name) override { return HistoryInitList(name); }
    int16_t undo_CloseList() override { return HistoryCloseList(); }
    // Whether a curve lies on a plane is asked of its points.
    bool CurveClass_Evaluate(const EntData& curve, double t, Pt3D* point) const override {
        auto* c = dynamic_cast<CurveClass*>(const_cast<EntData*>(&curve));
        return c != nullptr && c->Evaluate(1, t, point, nullptr) != 0;
    }

    // ---- the work-plane menu and its three plane lists on the main bar ----
    bool MenuExists(int16_t menuId) const override { return MainBarSubMenu(menuId) != nullptr; }
    void TruncateMenu(int16_t menuId, int16_t position) override { MainBarTruncate(menuId, position); }
    void AppendItem(int16_t menuId, const char* text, int32_t commandId, bool enabled,
                    bool checked) override {
        MainBarAppend(menuId, text, commandId, enabled, checked);
    }
    void CheckItem(int16_t menuId, int16_t item, bool checked) override {
        shell_Services().MenuCheck(menuId, item, checked);
    }
    void EnableItem(int16_t menuId, int16_t item, bool enabled) override {
        shell_Services().MenuEnable(menuId, item, enabled);
    }

    // ---- the drawing layer, through the current view ----
    void win2d_SetColor(const Color8& color) override { ::win2d_SetColor(color); }
    void win2d_SetPenStyle(int lineType, int a, int b) override {
        ::win2d_SetPenStyle(static_cast<int16_t>(lineType), static_cast<int16_t>(a), static_cast<int16_t>(b));
    }
    void draw_PolyLine3D(const Pt3D* points, int count) override {
        ::draw_PolyLine3D(count, points, nullptr, 2);
    }
    void draw_Vector3D(const Pt3D& start, const Pt3D& direction, double length, int mode) override {
        ::draw_Vector3D(start, direction, length, static_cast<int16_t>(mode));
    }
    void draw_PointRow(int count, const Pt3D& first, const Pt3D& step) override {
        Pt3D start = first;
        gl_PointRow(count, &start, step.x, step.y, step.z);
    }
    // The work plane's icon over shaded faces, in the mode being drawn.
    void gl_EdgeOffset(int phase) override {
        const uint8_t mode = gRenderOptions != nullptr ? render_DrawnMode(gRenderOptions->passMode) : 1;
        ::gl_EdgeOffset(static_cast<int16_t>(phase), mode);
    }
    // A new active plane sets the tool edit bar's coordinate mode.
    bool HasEditBar() const override { return editbar_Get() != nullptr; }
    void EditBar_SetPlaneKind(int kind, bool redraw) override {
        EditBar_SetCoordMode(static_cast<int16_t>(kind), redraw);
    }
    // The work-plane dialog of the naming and edit commands.
    int RunWorkPlaneDialog(CPDialogRecord* record) override { return program_RunWorkPlaneDialog(record); }
    // The grid is drawn from the Grid preferences while the Work-plane menu's
    // grid switch is on, and remembers where it lay; the standard
    // orientations follow the views' convention.
    CPGridPrefs GridPrefs() const override { return program_GridPrefs(); }
    void SetGridStartCorners(const Pt3D& linesAlongY, const Pt3D& /*linesAlongX*/) override {
        program_SetGridCorners(linesAlongY, ActivePlane != nullptr ? ActivePlane->GetOrigin() : Pt3D());
    }
    bool AerospaceViewDefs() const override { return view_Host().AerospaceViewDefs(); }
};

ProgramCPServices g_cpServices;

// The geometry routines' context: the current view's transform and subtype.
class ProgramGeomContext : public GeomContext {
  public:
    void WorldToViewPoints(Pt3D* points, int count) const override { view_CurrentWorldToView(points, count); }
    Matrix3D ViewMatrix() const override { return view_CurrentMatrix(); }
    int ViewSubType() const override { return view_CurrentSubType(); }
    // The active work plane's effective frame; the world XY plane without one.
    Pt3D WorkPlaneXAxis() const override {
        return ActivePlane != nullptr ? ActivePlane->GetXAxis() : GeomContext::WorkPlaneXAxis();
    }
    Pt3D WorkPlaneNormal() const override {
        return ActivePlane != nullptr ? ActivePlane->GetNormal() : GeomContext::WorkPlaneNormal();
    }
    void draw_PolyLine3D(const Pt3D* points, int count, int flag) override {
        ::draw_PolyLine3D(count, points, nullptr, static_cast<int16_t>(flag));
    }
    void win2d_SetPaletteColor(int index) override { ::win2d_SetPaletteColor(static_cast<int16_t>(index)); }
};

ProgramGeomContext g_geomContext;

// The undo history's services: the current view and its standard kind.
class ProgramUndoServices : public UndoServices {
  public:
    // An undo inside sketch mode re-solves the open sketch.
    void SolveSketch() override {
        if (program_sketch::IsActive())
            program_sketch::SolveActive();
    }
    // An entity that undo or redo deletes (2) or restores (0) takes its
    // constraint dependents and a dimension's equation with it.
    void ConstraintEntityState(EntData& entity, int state) override {
        dcm_PropagateDeleteState(&entity, static_cast<uint8_t>(state), false);
    }
    // A new entity joins the open sketch on the layer of its kind, with the
    // constraints its position implies.
    void AdoptNewEntity(EntData& entity) override { program_sketch::AdoptNewEntity(entity); }
    // The newest command taken off the list is one change fewer for autosave.
    void AutosaveCommandUndone() override { program_AutoSaveCommandUndone(); }
    bool CurrentView(EntData** view, int32_t* kind) const override {
        return view_CurrentViewKind(view, kind);
    }
    void ApplyViewKind(int32_t kind) override { view_ApplyViewKind(kind); }
    // The drawing-window table keeps the changed mark and the window port.
    void MarkDocumentChanged() override { win_SetDocumentChanged(1); }
    bool DocumentHasFile() const override {
        const DocModel* document = DOC_CurrentDocument();
        return document != nullptr && document->spec.untitled == 0;
    }
    void ActivateCurrentWindow() override { ActivateCurrentDrawWindow(); }
    void MarkUsedFonts() override { program_text::RebuildFontMenus(); }
    // The model's cached extents after an undo or redo.
    void RefreshExtents(bool forced) override { entlist_RefreshExtents(forced ? 1 : 0); }
    // A mesh's vertices are exchanged with the recorded ones; its shaded
    // drawing is made again from them.
    bool GetMeshVertices(const EntData& entity, std::vector<DPt3D>* out) const override {
        const auto* mesh = dynamic_cast<const MeshClass*>(&entity);
        if (mesh == nullptr || mesh->VertexCount() == 0 || out == nullptr)
            return false;
        *out = mesh->Vertices();
        return true;
    }
    bool SetMeshVertices(EntData& entity, const std::vector<DPt3D>& vertices) override {
        auto* mesh = dynamic_cast<MeshClass*>(&entity);
        if (mesh == nullptr || vertices.size() != static_cast<std::size_t>(mesh->VertexCount()))
            return false;
        std::vector<DPt3D> normals = mesh->Normals();
        std::vector<MeshFacet> facets = mesh->Facets();
        mesh->TakeArrays(std::vector<DPt3D>(vertices), std::move(normals), std::move(facets));
        mesh->DropDisplayData(false);
        return true;
    }
    // The Edit menu's Undo and Redo texts and the File menu's Save item.
    void SetMenuItemText(int16_t menu, int16_t item, const std::string& text) override {
        if (gMainMenuBar != nullptr &&
            gMainMenuBar->GetMenu()->FindItem(kel_CommandId(menu, item)) != nullptr)
            gMainMenuBar->SetItemText(menu, item, text.c_str());
    }
    void EnableMenuCommand(int32_t command, bool enable) override {
        shell_Services().MenuEnable(static_cast<int16_t>(kel_CommandMenu(command)),
                                    static_cast<int16_t>(kel_CommandItem(command)), enable);
    }
    // A spline whose points came back makes every slope automatic; its slope
    // records, recorded with the points, come back after them.
    void ResetSplineSegments(EntData& entity) override {
        if (auto* spline = dynamic_cast<SplineClass*>(&entity))
            spline->SetAllSlopesAuto();
    }
    // A solid's recorded state is its snapshot.
    void* CloneSolidRecord(const void* record) override { return solid_CloneSnapshotRecord(record); }
    void* CaptureSolidRecord(EntData& solid) override { return solid_CaptureSnapshotRecord(solid); }
    void DestroySolidRecord(void* record) override { solid_DestroySnapshotRecord(record); }
    // A plane surface's switch is its clipping.
    bool GetSurfaceBoolean(const EntData& surface, int32_t* value) const override {
        return plane_GetClipping(surface, value);
    }
    void SetSurfaceBoolean(EntData& surface, int32_t value) override { plane_SetClipping(surface, value); }
    // A dimension whose points came back is laid out from them again.
    void SurfaceAfterChange(EntData& entity) override { program_DimensionAfterUndo(entity); }
};

ProgramUndoServices g_undoServices;

// The rows of the work-plane lists (activate, edit, delete) and of the
// named-view lists (show, delete) that the work plane and the views append.
void RunPlaneListRow(int16_t menu, int16_t item) {
    cp_PlaneMenuCommand(menu, item);
}
void ShowNamedView(int16_t, int16_t item) {
    view_SelectViewByCode(static_cast<int16_t>(-item));
}
void DeleteNamedView(int16_t, int16_t item) {
    view_DeleteNamedView(item);
}
constexpr int16_t kPlaneLists[] = {CP_LIST_ACTIVATE, CP_LIST_EDIT, CP_LIST_DELETE};

}  // namespace

void program_InstallViews() {
    // The views: the entity model, the work plane, the geometry routines and
    // the undo history ask the current views; documents keep views and
    // texture materials.
    ent_SetServices(&g_entServices);
    cp_SetServices(&g_cpServices);
    GEOM_SetContext(&g_geomContext);
    undo_SetServices(&g_undoServices);
    view_SetViews(gWindowView, gCurView);
    view_RegisterEntityKind();
    DOC_RegisterEntityKind(ENT_MATERIAL, {[](int) { return std::make_unique<MaterialClass>(); }, {}});
    light_RegisterDocumentKind();
    DOC_SetSectionHandler(DOC_SECTION_VIEWS, view_SectionHandler());
    for (int16_t list : kPlaneLists)
        app_SetMenuHandler(list, RunPlaneListRow);
    app_SetMenuHandler(VIEW_MENU_SHOW_NAMED, ShowNamedView);
    app_SetMenuHandler(VIEW_MENU_DELETE_NAMED, DeleteNamedView);
}

void program_RemoveViews() {
    app_SetMenuHandler(VIEW_MENU_DELETE_NAMED, nullptr);
    app_SetMenuHandler(VIEW_MENU_SHOW_NAMED, nullptr);
    for (int16_t list : kPlaneLists)
        app_SetMenuHandler(list, nullptr);
    DOC_SetSectionHandler(DOC_SECTION_VIEWS, DOC_DefaultSectionHandler(DOC_SECTION_VIEWS));
    light_UnregisterDocumentKind();
    light_FreeDefaultLights();
    DOC_RegisterEntityKind(ENT_MATERIAL, {});
    view_UnregisterEntityKind();
    undo_SetServices(nullptr);
    GEOM_SetContext(nullptr);
    cp_SetServices(nullptr);
    ent_SetServices(nullptr);
}
