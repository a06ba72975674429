// Installs the real services of the built subsystems behind the interfaces
// that lower layers declare. Each subsystem adds its installation here when it
// lands, and its removal in reverse order in program_RemoveServices.
#include "modeling/main/program_services.h"

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QGuiApplication>

#include "modeling/acis/acis_services.h"
#include "modeling/acis/aciscrv_analytic.h"
#include "modeling/acis/aciscrv_freeform.h"
#include "modeling/acis/aciscrv_kernel.h"
#include "modeling/acis/acisgei_docdata.h"
#include "modeling/acis/acisgei_link.h"
#include "modeling/acis/acisgei_sat.h"
#include "modeling/acis/acisgei_session.h"
#include "modeling/acis/acismesh.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/attrpalettes/attrpalettes.h"
#include "modeling/base/calc.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/base/kellist.h"
#include "modeling/base/mem.h"
#include "modeling/base/txt.h"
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
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/layers/layer_commands.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/mesh/mesh_doc.h"
#include "modeling/cad_entities/mesh/mesh_services.h"
#include "modeling/cad_entities/model/appsettings_entservices.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/cad_entities/points/point_tools.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/cad_entities/workplane/cp_planes.h"
#include "modeling/cad_entities/workplane/cp_services.h"
#include "modeling/display/colortable/colortable.h"
#include "modeling/display/draw/dashes.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/display/gesture/gesture.h"
#include "modeling/display/gl/gl_geometry.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/light/light.h"
#include "modeling/display/light/light_table.h"
#include "modeling/display/lighttools/lighttools.h"
#include "modeling/display/material/material.h"
#include "modeling/display/redraw/redraw.h"
#include "modeling/display/redraw/redraw_services.h"
#include "modeling/display/redraw/shaded.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/trackball/trackball.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_commands.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/view/view_list.h"
#include "modeling/display/view/view_saved.h"
#include "modeling/display/view/view_section.h"
#include "modeling/display/view/view_services.h"
#include "modeling/display/viewtools/viewtools.h"
#include "modeling/display/window/page_setup.h"
#include "modeling/display/window/window_document.h"
#include "modeling/display/window/window_geometry.h"
#include "modeling/display/window/window_services.h"
#include "modeling/display/window/window_status.h"
#include "modeling/display/window/window_system.h"
#include "modeling/display/window/window_table.h"
#include "modeling/editbar/editbar.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/filedialogs/filedlg_services.h"
#include "modeling/files/doc_exchange.h"
#include "modeling/files/doc_factory.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "modeling/files/doc_sections.h"
#include "modeling/files/doc_services.h"
#include "modeling/help/help_menu.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_cursor_files.h"
#include "modeling/input/input_services.h"
#include "modeling/journal/journal_file.h"
#include "modeling/journal/journal_services.h"
#include "modeling/keys/key_commands.h"
#include "modeling/keys/key_dispatch.h"
#include "modeling/keys/key_services.h"
#include "modeling/keys/keyset.h"
#include "modeling/main/program_drawing.h"
#include "modeling/main/program_icon.h"
#include "modeling/main/program_lights.h"
#include "modeling/main/program_menu_rows.h"
#include "modeling/main/program_output.h"
#include "modeling/main/program_points.h"
#include "modeling/main/program_redraw.h"
#include "modeling/main/program_solids.h"
#include "modeling/main/program_status.h"
#include "modeling/main/program_viewmanip.h"
#include "modeling/main/program_visibility.h"
#include "modeling/main/program_windows.h"
#include "modeling/math/geom_context.h"
#include "modeling/menus/menu_bars.h"
#include "modeling/menus/menu_services.h"
#include "modeling/moviecapture/movie_capture.h"
#include "modeling/moviecapture/movie_writer.h"
#include "modeling/palettes/caption.h"
#include "modeling/palettes/palette_services.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_click.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/palettes/popup_tip.h"
#include "modeling/penui/penui_current.h"
#include "modeling/penui/penui_menus.h"
#include "modeling/penui/penui_services.h"
#include "modeling/printing/key_print.h"
#include "modeling/printing/print_commands.h"
#include "modeling/printing/print_setup.h"
#include "modeling/shell/app_menu.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/iges_mode.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/shell/shell_services.h"
#include "modeling/snap/scdata.h"
#include "modeling/status/coord_readout.h"
#include "modeling/status/status_line.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/tool_dispatch.h"
#include "modeling/tools/tools_palette.h"
#include "modeling/ui/controls/control_services.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/dialog/dialog_services.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/ui/dialogmacro/dialog_macro.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/native/dlgproc.h"
#include "modeling/ui/native/nativemenu.h"
#include "modeling/ui/native/ownerdraw.h"
#include "modeling/undo/undo_layer_hooks.h"
#include "modeling/undo/undo_services.h"
#include "modeling/undo/undolist.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_records.h"
#include "modeling/win2d/win2d_services.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/win2d/win2d_text.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/winservices.h"
#include "modeling/windows/wintable.h"
#include "modeling/windows/wintablewin.h"
#include "modeling/winfiles/spacemouse.h"
#include "platform/win/wingeometry.h"

namespace {

// The bar on the frame: the main bar while it is active, else the bar of the
// no-document state when that one is; null when neither is.
kelMenuBar* ActiveMenuBar() {
    if (gMainMenuBar != nullptr && gMainMenuBar->IsActive())
        return gMainMenuBar;
    if (gEmptyMenuBar != nullptr && gEmptyMenuBar->IsActive())
        return gEmptyMenuBar;
    return nullptr;
}

// The lists of a document's named views and work planes are sub-menus of the
// main bar: they follow the document whichever bar is shown.
kelMenu* MainBarSubMenu(int16_t menu) {
    return gMainMenuBar != nullptr ? gMainMenuBar->GetMenu()->FindSubMenu(menu) : nullptr;
}

// Removes a main-bar sub-menu's entries from a position (1 empties it) on.
void MainBarTruncate(int16_t menu, int16_t position) {
    if (gMainMenuBar != nullptr)
        gMainMenuBar->TruncateMenu(menu, position);
}

// An appended row goes to the menu-command dispatcher like the built rows.
void MainBarAppend(int16_t menu, const char* text, int32_t command, bool enabled, bool checked) {
    kelMenu* list = MainBarSubMenu(menu);
    if (list == nullptr)
        return;
    auto* row = new kelMenuItem(text, command, 0, 0, menu_CommandHandler, kel_CommandMenu(command),
                                kel_CommandItem(command));
    if (!list->AppendItem(row))
        return;  // refused rows are deleted by the menu
    row->Enable(enabled);
    row->Check(checked);
}

// A command of the current document's history, opened (1) and closed (0 when
// it recorded nothing and was dropped); 0 without a history.
int16_t HistoryInitList(const char* name) {
    UndoList* history = undo_GetCurrent();
    return history != nullptr ? history->InitList(name, 1) : 0;
}
int16_t HistoryCloseList() {
    UndoList* history = undo_GetCurrent();
    return history != nullptr ? history->CloseList() : 0;
}

// win_ActivateWindow (CurDrawWindow, 0): the current drawing window becomes the port.
void ActivateCurrentDrawWindow() {
    if (globals != nullptr)
        win_ActivateWindow(globals->CurDrawWindow, 0);
}

// The link code's services: each method a built subsystem answers forwards to it;
// the others keep the interface's defaults until their subsystem lands.
class ProgramLinkServices : public LinkServices {
  public:
    // The entity-body link knows which entities keep a kernel object.
    bool HasKernelBody(const EntData& entity) override { return static_cast<bool>(GEI_GetBody(&entity)); }
    void RedrawCurrentView() override { view_RedrawCurrentView(); }
    void Beep() override { win_Beep(7); }
    void ActivateDrawWindow() override { ActivateCurrentDrawWindow(); }
    // The Edit menu's Regenerate item.
    void EnableRegenerate(bool on) override { shell_Services().MenuEnable(130, 21, on); }
    // The tool edit bar lays its row out again after a regeneration.
    void EditBarLayout() override { EditBar_Layout(); }
    // Selection updates nest in the pen attributes' counter (its outermost end
    // refreshes the pen menus and palettes).
    void SelectionUpdate(int phase) override { penui_Services().SelectionUpdate(phase); }
    // Feature chains rebuild in order through their references; a solid without
    // a body borrows one from its chain.
    bool feat_RegenerateChain(EntData& solid) override { return ::feat_RegenerateChain(&solid, false) != 0; }
    void feat_EnsureBody(EntData& solid) override { ::feat_EnsureBody(&solid); }
    // Messages and questions are the shell's, which are the program's message box.
    void ShowMessage(int textId, int titleId) override { app_MessageBox(1, GetText(textId), GetText(titleId)); }
    // Prompts and progress are the status window's.
    void ShowStatus(int textId) override { ui_ShowStatus(1, 0, GetText(textId).c_str()); }
    void SpinBusy(const std::string& text, int32_t total, int32_t position) override {
        ui_SpinBusy(1, text.c_str(), total, 1, position);
    }
    void EndProgress() override { ui_EndProgress(1); }
    bool AskYesNo(int textId1, int textId2, int titleId) override {
        return app_MessageBox(2, GetText(textId1) + "\n" + GetText(textId2), GetText(titleId));
    }
};

ProgramLinkServices g_linkServices;

// The feature chains' message box is the shell's.
class ProgramFeatureServices : public FeatureServices {
  public:
    void ShowMessage(const std::string& text, const std::string& caption) override {
        app_MessageBox(1, text, caption);
    }
};

ProgramFeatureServices g_featureServices;

// The meshes' drawing: the shaded facets and the edge offset through the
// redraw pipeline, the wire box and the transparency through the drawing
// layer; the render settings' transparency switch. The display preferences
// and the selection's hit tests keep their defaults until their subsystems land.
class ProgramMeshServices : public MeshServices {
  public:
    void draw_ShadedFacets(MeshClass& mesh, int renderMode) override {
        render_DrawShadedEntity(&mesh, static_cast<int16_t>(renderMode));
    }
    void gl_EdgeOffset(int phase, int renderMode) override {
        ::gl_EdgeOffset(static_cast<int16_t>(phase), static_cast<int16_t>(renderMode));
    }
    void draw_Box3D(const Pt3D& a, const Pt3D& b) override { ::draw_Box3D(a, b); }
    void gl_SetTransparency(bool on) override { ::gl_SetTransparency(on ? 0 : 1); }
    bool TransparencyOn() const override { return gRenderOptions != nullptr && gRenderOptions->useTransparency; }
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

// The layer table's user interface: the window layer's beep. The undo history
// answers the table's undo records around it.
class ProgramLayerServices : public LayerServices {
  public:
    void SysBeep() override { win_Beep(0); }
    // A layer's own pen that became the default shows in the pen menus.
    void ShowDefaultPen(const LineFont& pen) override { penui_ShowPenInMenus(pen); }
};

ProgramLayerServices g_layerUi;
UndoLayerHooks g_layerServices(&g_layerUi);

// The application state's services: the font questions go to the font table.
class ProgramAppSettingsServices : public AppSettingsServices {
  public:
    // The palette menu's check marks go to the menu bar through the shell.
    void CheckMenuItem(int16_t menu, int16_t item, bool checked) override {
        shell_Services().MenuCheck(menu, item, checked);
    }
    // The open palettes answer for themselves.
    bool PaletteIsShown(int16_t paletteId) const override {
        PopUpClass* palette = nullptr;
        return popup_FindById(paletteId, &palette) && palette->IsShown();
    }
    int PaletteCurrentItem(int16_t paletteId) const override {
        PopUpClass* palette = nullptr;
        return popup_FindById(paletteId, &palette) ? palette->GetSelection() : -1;
    }
    void PaletteSetCurrentItem(int16_t paletteId, int item) override {
        PopUpClass* palette = nullptr;
        if (popup_FindById(paletteId, &palette))
            palette->SetSelection(static_cast<int16_t>(item));
    }
    void PaletteRedraw(int16_t paletteId) override {
        PopUpClass* palette = nullptr;
        if (popup_FindById(paletteId, &palette))
            palette->Draw(2, -1, -1);
    }
    // The palettes show a colour by its entry of the named colour table.
    int ColorTable_FindRGB(const Color8& color) const override {
        return gColorTable != nullptr ? gColorTable->FindRGB(color, -1, 0) : -1;
    }
    std::string font_GetName(int16_t id) const override { return ::font_GetName(id); }
    int16_t font_Find(const std::string& name) const override { return ::font_Find(name.c_str()); }
    int16_t font_DefaultIndex() const override { return ::font_DefaultIndex(); }
    bool CurrentViewWidth(double* width) const override {
        if (gCurView == nullptr || width == nullptr)
            return false;
        *width = view_CurrentWidth();
        return true;
    }
};

ProgramAppSettingsServices g_appSettingsServices;

// The document's "save as" dialog: the save request, offering the document's
// name; the chosen file only when the user chose one.
bool SaveDialog(const std::string& defaultName, short fileType, FileSpec* chosen) {
    FileSpec spec;
    spec.name = defaultName;
    if (chosen == nullptr || win_SaveFileRequest(fileType, &spec) == 0) {
        return false;
    }
    *chosen = spec;
    return true;
}

// The entity services: the application state, the layer table and the work
// plane answer through ModelEntServices; the view questions go to the views.
// The other subsystems add their answers here as they land.
class ProgramEntServices : public ModelEntServices {
  public:
    EntViewToken SelectViewForEntity(const EntData& entity) override {
        return view_SelectViewForEntity(entity);
    }
    void RestoreView(EntViewToken token) override { view_RestoreViewToken(token); }
    void ViewToScreen(const Pt3D& p, int32_t* x, int32_t* y) const override {
        view_CurrentViewToScreen(p, x, y);
    }
    Pt3D ViewNormal() const override { return view_CurrentNormal(); }
    double ViewWidth() const override { return view_CurrentWidth(); }
    EntRect ViewScreenRect() const override { return view_CurrentScreenRect(); }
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
    // An erased entity's screen box (the whole window for an empty one) is
    // painted again by the current drawing window.
    void win_InvalidateRect(const EntRect* rect) override {
        if (globals == nullptr)
            return;
        if (rect == nullptr) {
            ::win_InvalidateRect(globals->CurDrawWindow, 0, 0, -1, -1);
            return;
        }
        ::win_InvalidateRect(globals->CurDrawWindow, static_cast<int16_t>(rect->left),
                             static_cast<int16_t>(rect->top), static_cast<int16_t>(rect->right),
                             static_cast<int16_t>(rect->bottom));
    }
    Color8 BackgroundColor() const override { return redraw_Services().BackgroundColor(); }

    // ---- the drawing layer ----
    void win2d_SetColor(const Color8& color) override { ::win2d_SetColor(color); }
    void win2d_SetPaletteColor(int index) override { ::win2d_SetPaletteColor(static_cast<int16_t>(index)); }
    void win2d_SetPenStyle(int style, int width, int kind) override {
        ::win2d_SetPenStyle(static_cast<int16_t>(style), static_cast<int16_t>(width), static_cast<int16_t>(kind));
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
    void win2d_DrawLine(int x1, int y1, int x2, int y2) override {
        ::win2d_DrawLine(static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
                         static_cast<int16_t>(y2));
    }
    void win2d_FrameRect(const EntRect& r) override {
        ::win2d_FrameRect(static_cast<int16_t>(r.left), static_cast<int16_t>(r.top), static_cast<int16_t>(r.right),
                          static_cast<int16_t>(r.bottom));
    }
    void win2d_FillRect(const EntRect& r) override {
        ::win2d_FillRect(2, static_cast<int16_t>(r.left), static_cast<int16_t>(r.top),
                         static_cast<int16_t>(r.right), static_cast<int16_t>(r.bottom), 0);
    }
    void win2d_DrawEllipse(const EntRect& r, int kind) override {
        ::win2d_DrawEllipse(static_cast<int16_t>(kind), static_cast<int16_t>(r.left), static_cast<int16_t>(r.top),
                            static_cast<int16_t>(r.right), static_cast<int16_t>(r.bottom), 0);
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

    // ---- the kernel's facets and wireframe ----
    void acis_DropCachedFacets(EntData& entity) override { GEI_DeleteBodyFacets(&entity); }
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
};

ProgramEntServices g_entServices;

// The kernel interface's services: a deleted body's facets leave the mesh
// manager's cache, and its alerts are the program's message box. The feature
// lookup and the Filing preferences keep their defaults until the solids and
// the preferences land.
class ProgramAcisServices : public AcisServices {
  public:
    void DeleteBodyFacets(const tvk::Body& body) override { acis_DropFacetCache(body); }
    int msgbox_Show(int kind, const std::string& text, const std::string& title) override {
        return app_MessageBox(kind == 2 ? 2 : 1, text, title) ? 1 : 0;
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
// onto a plane are the curve utilities' answers; the other answers keep their
// defaults until their subsystems land.
class ProgramCurveServices : public CurveServices {
  public:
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
};

ProgramCurveServices g_curveServices;

// The curve utilities' services: the busy indicator is the shell's, the selected
// entities those of the model list; groups, polygons and surfaces keep the
// defaults until their entity classes land.
class ProgramCurveUtilServices : public CurveUtilServices {
  public:
    void SpinBusy() override { ui_SpinBusy(3, nullptr, 0, 0, 0); }
    void CollectSelected(kelList* out) override {
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
            EntData* entity = e->GetEntity();
            if (entity != nullptr && entity->Flags().IsSelected() != 0 && entity->Flags().DeleteState() == ENT_LIVE)
                out->Add(entity);
        }
    }
};

ProgramCurveUtilServices g_curveUtilServices;

// The work plane's services: its two views are the current views.
class ProgramCPServices : public CPServices {
  public:
    CPView* CurrentView() const override { return gCurView; }
    CPView* WindowView() const override { return gWindowView; }
    void ActivateDrawWindow() override { ActivateCurrentDrawWindow(); }

    // The window is redrawn after a plane became active, and the status area
    // shows the plane read with a document.
    void RedrawView() override { view_RedrawCurrentView(); }
    void win_RefreshStatusAreas() override { win_DrawStatusArea(); }
    // The plane's messages go to the status line; a plane placed at the
    // cursor takes the cursor state's point, and the plane tools switch its
    // snapping off and on.
    void ui_ShowStatus(int kind, int level, const char* text) override {
        ::ui_ShowStatus(static_cast<int16_t>(kind), static_cast<int16_t>(level), text);
    }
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
    void AppendItem(int16_t menuId, const char* text, int32_t commandId, bool enabled, bool checked) override {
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
    // The work plane's messages and questions: the shell's message box.
    int msgbox_Show(int kind, const char* text, const char* title) override {
        return app_MessageBox(kind == 2 ? 2 : 1, text ? text : "", title ? title : "") ? 1 : 0;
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

// The window layer's services: the shell's menu commands and flags, the
// dialogs of the dialog toolkit, the drawing windows' OpenGL contexts; the
// drawing port, the base system's fonts and labels and the clipboard picture
// from the 2D drawing layer.
class ProgramWinServices : public WinServices {
  public:
    // The application shell: menu commands, the start-up flag, leaving the
    // running tool, files handed over or dropped.
    void DoMenuCommand(int16_t menu, int16_t item) override { app_DoMenuCommand(menu, item); }
    bool StartupFinished() override { return gWindowsReady != 0; }
    // The drawing window's scroll bars move the current view.
    void ScrollCurrentView(bool vertical, double value) override {
        if (gCurView != nullptr)
            gCurView->Scroll(vertical ? 1 : 0, value);
    }
    void LeaveCurrentTool() override { app_LeaveTool(); }
    void OpenNamedFile(const std::string& folder, const std::string& name, int mode) override {
        shell_Services().OpenDocumentByName(folder, name, mode);
    }
    // ---- the menu bars and the dialogs of the dialog toolkit ----
    MenuInvokeResult InvokeMenuCommand(uint16_t commandId) override {
        kelMenuBar* bar = ActiveMenuBar();
        if (bar == nullptr)
            return MenuInvokeResult::NoActiveBar;
        if (bar->GetMenu()->FindItem(commandId) == nullptr)
            return MenuInvokeResult::NotFound;
        bar->Invoke(commandId);
        return bar == gMainMenuBar ? MenuInvokeResult::InvokedMain : MenuInvokeResult::InvokedEmpty;
    }
    bool HasMenuCommand(uint16_t commandId) override {
        kelMenuBar* bar = ActiveMenuBar();
        return bar != nullptr && bar->GetMenu()->FindItem(commandId) != nullptr;
    }
    bool MainMenuBarExists() override { return gMainMenuBar != nullptr; }
    void EnableMainMenuItem(int16_t menu, int16_t item, bool enable) override {
        if (gMainMenuBar != nullptr)
            gMainMenuBar->EnableItem(menu, item, enable);
    }
    void CollapseAllDialogs() override { DLG_CollapseAllExcept(nullptr); }
    void KeepAllDialogsOnScreen() override { DLG_KeepAllOnScreen(); }
    // A dialog's active input set that keeps the owner enabled (a dialog
    // waiting for picks in the drawing windows).
    bool DialogHasModelessPage(void* dialog) override {
        auto* d = dynamic_cast<kelDialog*>(static_cast<kelUserObj*>(dialog));
        return d != nullptr && d->CurrentInputSet() != nullptr && d->CurrentInputSet()->keepOwnerEnabled != 0;
    }
    bool DialogHasFlags(void* dialog, uint32_t flags) override {
        return dialog != nullptr && static_cast<kelUserObj*>(dialog)->TestFlags(flags) != 0;
    }

    void Init3D(HWND hwnd) override { program_Init3D(hwnd); }
    void Release3D(HWND hwnd) override { program_Release3D(hwnd); }
    void SetGLWindow(HWND hwnd) override { program_SetGLWindow(hwnd); }

    bool ClipboardHasPicture() override { return win_ClipboardHasBitmap(); }
    // A window's or memory device context becomes the port through its drawing context.
    HDC CurrentPort() override { return win2d_HDCOf(win2d_GetCurrentDC()); }
    void SetCurrentPort(HDC dc) override { win2d_SetCurrentDC(win2d_ContextOf(dc)); }
    // The fill patterns are compiled in: there is nothing to load or free.
    void LoadPatterns() override {}
    void FreePatterns() override {}
    void LoadFonts() override { font_LoadFonts(); }
    // The default printer is read at start-up and forgotten at the end.
    void DefaultPrinter(bool on) override { print_InitDefaultPrinter(on); }
    // The 3D mouse sees every message first and follows the drawing windows.
    bool SpaceMouseHandleMessage(const MSG& msg) override {
        return spacemouse_Manager() != nullptr && spacemouse_Manager()->HandleMessage(msg);
    }
    void SpaceMouseSetFocusWindow(HWND hwnd) override {
        if (SpaceMouseManager* m = spacemouse_Manager())
            m->NoteCursorWindow(hwnd);
    }
    void SpaceMouseFollowWindow(HWND hwnd) override {
        if (SpaceMouseManager* m = spacemouse_Manager())
            m->RebindIfNeeded(hwnd);
    }
    void SpaceMouseClose() override {
        if (SpaceMouseManager* m = spacemouse_Manager())
            m->Stop();
    }
    void FreeLabels() override { win2d_FreeLabels(); }

    // The program's accelerator table, the dialog toolkit's keyboard filter and
    // the list of dialog windows it serves.
    bool TranslateAccelerator(HWND frame, MSG* msg) override { return win_TranslateAccelerator(frame, msg) != 0; }
    bool DialogKeyFilter(MSG* msg) override { return win_DialogKeyFilter(msg) != 0; }
    void DialogWindowCreated(HWND hwnd) override { win_RegisterDialogWindow(hwnd); }
    void DialogWindowDestroyed(HWND hwnd) override { win_UnregisterDialogWindow(hwnd); }

    // ---- the drawing-window table ----
    int16_t CreateDrawingWindow() override { return win_CreateDrawingWindow(0); }
    void RememberWindowName(int16_t index) override {
        TableWindowRecord* record = nullptr;
        if (win_FindWindow(index, &record) && record->document)
            keptName_ = record->document->spec;
    }
    void RestoreWindowName(int16_t index) override {
        TableWindowRecord* record = nullptr;
        if (!win_FindWindow(index, &record) || !record->document)
            return;
        record->document->spec.CopyFrom(keptName_);
        win_UpdateTitle(index);
    }
    int16_t StatusBarIndex() override { return gStatusWindow; }
    int16_t EditBarWindowIndex() override { return gEditBarWindow; }
    void HoverWindow(int16_t index) override { win_ExpandOnlyWindow(index); }
    void CaptionClick(int16_t index, int32_t x, int32_t y) override {
        win_WindowOptionsMenu(index, static_cast<int16_t>(x), static_cast<int16_t>(y));
    }
    int RenderMode() override {
        return gRenderOptions != nullptr ? render_DrawnMode(gRenderOptions->staticMode) : 1;
    }

    // Palette windows carry the small caption.
    LRESULT PaletteWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        return ib_WndProc(hwnd, message, wParam, lParam);
    }
    // The tooltip stands beside the pointer, inside the work area.
    RECT PlaceNearPoint(int32_t width, int32_t height, int32_t x, int32_t y) override {
        TipRect rect{0, 0, width, height};
        tip_PlaceAtCursor(&rect, x, y);
        return RECT{rect.left, rect.top, rect.right, rect.bottom};
    }
    // The cursor table's pictures and shapes come from the program's cursor files.
    bool CursorResource(int resourceId, QCursor* out) override { return input_CursorResource(resourceId, out); }

  private:
    FileSpec keptName_;
};

ProgramWinServices g_winServices;

// What dialogs ask of the shell: its leave-current-tool flag. Raising it
// also wakes a loop that waits in the event getter. Dialogs apply their macro
// files at their start and offer the dump menu when the dump is on.
class ProgramDialogServices : public DialogServices {
  public:
    int16_t LeaveToolFlag() override { return gLeaveTool; }
    void SetLeaveToolFlag(int16_t value) override {
        if (value == 1)
            app_LeaveTool();
        else
            gLeaveTool = static_cast<uint8_t>(value);
    }
    bool DialogDumpIsOn() override { return dlgmacro_DumpIsOn(); }
    void ShowDumpMenu(kelDialog* dialog, int16_t x, int16_t y) override { dlgmacro_ShowMenu(dialog, x, y); }
    void ApplyMacro(kelDialog* dialog) override { dlgmacro_Apply(dialog); }
    void DumpDialog(kelDialog* dialog) override { dlgmacro_Dump(dialog); }
};

ProgramDialogServices g_dialogServices;

// Pasting pictures: the current view places them and the model list takes
// them. Picture entities themselves come with the drafting entities; until
// then no picture is made.
class ProgramPasteServices : public PasteServices {
  public:
    bool ScreenToWorld(int x, int y, Pt3D* world) override {
        if (gCurView == nullptr)
            return false;
        *world = gCurView->ScreenToWorld(x, y);
        return true;
    }
    bool WorldToScreen(const Pt3D& world, int* x, int* y) override {
        if (gCurView == nullptr)
            return false;
        int16_t sx = 0, sy = 0;
        gCurView->PointToScreen(world, &sx, &sy);
        *x = sx;
        *y = sy;
        return true;
    }
    void PlacePicture(EntData& picture, const Pt3D* corners, int count) override {
        picture.AssignPts(corners, count);
    }
    bool AddToModel(std::unique_ptr<EntData> picture) override {
        if (ModelList == nullptr || !ModelList->Append(picture.get()))
            return false;
        picture.release()->Draw(1);
        return true;
    }
};

ProgramPasteServices g_pasteServices;

// The undo history's services: the current view and its standard kind.
class ProgramUndoServices : public UndoServices {
  public:
    bool CurrentView(EntData** view, int32_t* kind) const override {
        return view_CurrentViewKind(view, kind);
    }
    void ApplyViewKind(int32_t kind) override { view_ApplyViewKind(kind); }
    void RedrawCurrentView() override { view_RedrawCurrentView(); }
    // The drawing-window table keeps the changed mark and the window port.
    void MarkDocumentChanged() override { win_SetDocumentChanged(1); }
    bool DocumentHasFile() const override {
        const DocModel* document = DOC_CurrentDocument();
        return document != nullptr && document->spec.untitled == 0;
    }
    void ActivateCurrentWindow() override { ActivateCurrentDrawWindow(); }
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
        if (gMainMenuBar != nullptr && gMainMenuBar->GetMenu()->FindItem(kel_CommandId(menu, item)) != nullptr)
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
};

ProgramUndoServices g_undoServices;

// The shell's entries that built subsystems answer; the others keep the
// shell's defaults until their subsystem lands.
class ProgramShellServices : public ShellServices {
  public:
    // ---- the menu bars ----
    void MenuBarBuild() override { menu_BuildMenuBars(); }
    // Movie item 1 of the menu without a movie library says that there is none.
    void RenderMenuItem(int16_t item) override {
        if (item == 1 && !movie_IsAvailable())
            app_MessageBox(1, app_Text(MENUID_TEXT_NO_MOVIE_LIBRARY), app_Text(MENUID_TEXT_MOVIE));
    }
    void MenuBarAttach() override {
        if (gMainMenuBar != nullptr)
            gMainMenuBar->SetActive(true);
    }
    void MenuBarRedraw() override {
        if (kelMenuBar* bar = ActiveMenuBar())
            bar->Redraw();
    }
    void MenuBarDelete() override {
        delete gMainMenuBar;
        delete gEmptyMenuBar;
        gMainMenuBar = nullptr;
        gEmptyMenuBar = nullptr;
    }
    void MenuCheck(int16_t menu, int16_t item, bool on) override {
        if (kelMenuBar* bar = ActiveMenuBar())
            bar->CheckItem(menu, item, on);
    }
    void MenuEnable(int16_t menu, int16_t item, bool on) override {
        if (kelMenuBar* bar = ActiveMenuBar())
            bar->EnableItem(menu, item, on);
    }
    // ---- the drawing layer ----
    int16_t GLInitState() override { return program_StartGL(); }
    void GLReleaseContext() override { gl_ReleaseCurrent(); }
    // ---- the kernel and the model ----
    void KernelEndRound() override { ACIS_EndRound(); }
    void RefreshExtents(bool force) override { entlist_RefreshExtents(force ? 1 : 0); }
    bool RegenerateDirty() override { return link_RegenerateDirty(1); }
    // ---- documents ----
    void OpenCommand() override {
        FileSpec spec;
        if (win_OpenFileRequest(&spec, FILETYPE_NATIVE) != 0)
            DOC_OpenCommand(spec);
    }
    void ReopenDocument() override { DOC_Reopen(); }
    void SaveDocument(int16_t mode) override { DOC_SaveCommand(FILETYPE_NATIVE, mode == 2 ? DOC_SAVE_AS : DOC_SAVE); }
    // ---- undo and layers ----
    void Undo() override { undo_Undo(0); }
    void Redo() override { undo_Redo(0); }
    void LayerStep(bool next, int16_t mode) override {
        if (CurrentLayerTable == nullptr)
            return;
        if (next)
            layer_SelectNext(*CurrentLayerTable, mode);
        else
            layer_SelectPrevious(*CurrentLayerTable, mode);
    }
    // ---- the current view ----
    void ViewCommand(int16_t code) override {
        if (gCurView != nullptr)
            gCurView->DoCommand(code);
    }
    // The document's standard view of the code becomes the window's view (and
    // names the window), never a re-aimed copy of whatever view was shown.
    void ViewSelectStandard(int16_t code) override { view_SelectViewByCode(code); }
    void ViewZoom(double factor) override {
        if (gCurView != nullptr)
            gCurView->ZoomAboutPoint(-1, -1, factor);
    }
    void WorkPlaneMenuRefresh() override { cp_UpdateMenu(ActivePlane); }
    // ---- the File menu's print items ----
    void PrintSetupDialog() override { print_SetupDialog(nullptr); }
    void PrintWindow() override { file_PrintWindow(); }
    void PrintToFit(int16_t mode) override { file_PrintToFit(mode); }
    // ---- the tool edit bar in the bottom strip ----
    void EditBarCreate() override { editbar_Create(gEditBarWindow); }
    void EditBarDelete() override { editbar_Delete(); }
    // ---- the keyboard shortcut set and its manager ----
    void KeyInit() override { KEY_Init(); }
    void KeyExit() override { KEY_Exit(); }
    void ShortcutManager() override { KEY_ShortcutManager(); }
    // ---- the Help menu's entries and the 3D mouse ----
    void HelpRunEntry(const std::string& section) override { help_RunEntry(section); }
    std::string LastSessionNotice() override { return program_LastSessionNotice(); }
    bool SpaceMouseEnabled() override { return spacemouse_Manager() != nullptr && spacemouse_Manager()->IsEnabled(); }
    bool SpaceMouseStart() override {
        SpaceMouseManager* m = spacemouse_Manager();
        if (m == nullptr)
            return false;
        m->Start();
        return m->IsOpen();
    }
    SpaceMouseInfo SpaceMouseDevice() override {
        SpaceMouseInfo info;
        if (const SpaceMouseManager* m = spacemouse_Manager()) {
            info.deviceType = m->DeviceType();
            info.buttons = m->ButtonCount();
            info.degrees = m->DegreesOfFreedom();
            info.canBeep = m->CanBeep() ? 1 : 0;
        }
        return info;
    }
    // ---- the drawing-window table and the render settings ----
    void DrawingTableClear() override { win_InitWindowTable(); }
    void DrawingTableFree() override { win_DeleteAllWindows(); }
    void RenderSettingsCreate() override { render_CreateOptions(); }
    // The named colour table lives from start-up to exit.
    void ColourTableCreate() override { colortable_Create(); }
    void ColourTableDelete() override { colortable_Delete(); }
    void RenderSettingsDelete() override { render_DestroyOptions(); }
    void StatusBarCreateLower() override { win_CreateEditBarWindow(); }
    // The status window with its data-entry bar, the busy cursor and the
    // cursor state's reset and end.
    void StatusBarCreateUpper() override { ui_CreateStatusWindow(); }
    void DataEntryBarCreate() override { ui_CreateDataEntryBar(); }
    void StatusWindowDelete() override { ui_DestroyDataEntryBar(); }
    void SpinBusy() override { ui_SpinBusy(3, nullptr, 0, 0, 0); }
    void SnapReset() override {
        if (gSCData != nullptr) {
            gSCData->SetTrackedPoints(nullptr, 0);
            gSCData->Reset(1);
        }
    }
    void SnapStateDelete() override { snap_DeleteState(); }
    int16_t CreateDrawingWindow(int16_t mode) override { return win_CreateDrawingWindow(mode); }
    void ActivateWindow(int16_t index, int16_t mode) override { win_ActivateWindow(index, mode); }
    bool CloseCurrentDrawingWindow() override {
        return globals != nullptr && win_CloseDrawingWindow(globals->CurDrawWindow);
    }
    void CloseAllDrawingWindows() override { win_CloseAllDrawingWindows(); }
    // Messages the user may silence: the program's message box with its check box.
    int RememberedMessage(const std::string& name, const std::string& text, const std::string& title,
                          int buttons) override {
        return msgbox_RunRemembered(text.c_str(), title.c_str(), static_cast<uint16_t>(buttons), name.c_str());
    }
    std::optional<std::string> CurrentWindowTitle() override {
        TableWindowRecord* record = nullptr;
        if (!win_GetCurrentWindow(&record))
            return std::nullopt;
        return win_WindowTitle(*record);
    }
    void RestoreWindowAfterTemplate(const std::string& title) override {
        win_SetDocumentChanged(0);
        if (globals != nullptr)
            win_System().SetTitle(globals->CurDrawWindow, title);
    }
    int16_t FindWindowOfDocument(const std::string& path) override {
        for (int16_t i = 0; i < gWindows.count; ++i) {
            const TableWindowRecord* record = gWindows.records[static_cast<std::size_t>(i)];
            if (record->IsDrawingWindow() && record->document &&
                STR_EqualNoCase(record->document->spec.FullPath().c_str(), path.c_str(), -1))
                return record->Id();
        }
        return -1;
    }
    void BringWindowToFront(int16_t index) override {
        win_ActivateWindow(index, 2);
        win_WindowCommand(index, 1);
    }
    void RedrawAllWindows() override { win_RedrawAllWindows(1); }
    // ---- the capture timer, and the Movie menu's capture and journal commands ----
    void MovieTimerCreate() override { movie_CreateCaptureTimer(); }
    void MovieTimerDelete() override { movie_DeleteCaptureTimer(); }
    // ---- the input layer ----
    void SetCursorMode(int16_t kind) override {
        input_SetCursorMode(kind, 0, globals != nullptr ? globals->CurDrawWindow : -1);
    }
    AppSettings::KeyHook StrokeHook() override { return input_StrokeHook; }
    // ---- the palettes and the tool dispatcher ----
    // The palettes, then the current pen and fill (which builds the colour
    // and pattern palettes and sets the pen menus' marks and texts).
    void PaletteBuild() override {
        palette_BuildAll();
        penui_LoadDefaults();
    }
    void PopupDeleteAll() override { popup_DeleteAll(); }
    void RunTool(int16_t tool, int16_t subTool) override { app_RunTool(tool, subTool); }
    AppSettings::WindowEventHook WindowEventHook() override { return popup_WindowEventHook; }
    void MainPaletteSelectFirst() override { popup_SelectById(TOOL_MAIN, 0); }
    void SetCurrentTool(int16_t tool, int16_t subTool) override { popup_SetCurrentTool(tool, subTool); }
    void PaletteShow(int16_t paletteId, bool show) override {
        popup_ManageWindows(paletteId, -1, -1, show ? POPUP_OP_SHOW_WINDOW : POPUP_OP_HIDE_WINDOW);
    }
    void PopupsHideAll() override { popup_ManageWindows(-1, -1, -1, POPUP_OP_TEMP_HIDE); }
    // The open dialogs hide with the palettes and come back with them.
    void DialogsShowAll(bool show) override { DLG_ShowAllOpen(show); }
    // ---- the trackball panel: made after the palettes, gone at exit; the
    // View menu's four rotations ----
    void TreeCreate() override { TBALL_Create(); }
    void TreeDelete() override { TBALL_Destroy(); }
    void TreeCommand(int16_t mode) override { TBALL_RotateCommand(mode); }
    // ---- the Movie menu's journal commands ----
    void JournalCommand(int16_t item) override {
        switch (item) {
            case MOVIE_ITEM_START: movie_StartCapture(); break;
            case MOVIE_ITEM_STOP: movie_StopCapture(); break;
            case MOVIE_ITEM_OPEN: movie_OpenMovie(); break;
            case JOURNAL_ITEM_RECORD: journal_File().Record(); break;
            case JOURNAL_ITEM_STOP: journal_File().Stop(); break;
            case JOURNAL_ITEM_PLAY: journal_File().PlayCommand(); break;
            default: break;
        }
    }
};

ProgramShellServices g_shellServices;

// The journal's questions and messages are the program's message box.
class ProgramJournalServices : public JournalServices {
  public:
    int MessageBox(int kind, const std::string& text, const std::string& title) override {
        return app_MessageBox(kind, text, title) ? 1 : 0;
    }
};

ProgramJournalServices g_journalServices;

// Opening a movie with the system's player hides the drawing windows and
// palettes meanwhile.
class ProgramMovieCaptureServices : public MovieCaptureServices {
  public:
    void HideWindows() override { win_HideAllWindows(); }
    void ShowWindows() override { win_ShowAllWindows(); }
};

ProgramMovieCaptureServices g_movieCaptureServices;

// The menu bars' rows: ordinary rows go to the menu-command dispatcher; the
// conditional rows follow the CAM program and the parts catalogue.
class ProgramMenuServices : public MenuServices {
  public:
    void DoMenuCommand(int16_t menu, int16_t item) override { app_DoMenuCommand(menu, item); }
    bool CamInstalled() override { return cam_IsInstalled(); }
    bool PartsCatalogueFound() override { return gCatalogPresent != 0; }
    int16_t Direct(MenuDirect function, int32_t, int32_t) override {
        return function == MenuDirect::AmbientLight ? lighttool_AmbientSettings() : 0;
    }
    bool RowAvailable(int16_t menu, int16_t item) override { return program_MenuRowAvailable(menu, item); }
    bool DirectAvailable(MenuDirect function) override { return program_MenuDirectAvailable(function); }
};

ProgramMenuServices g_menuServices;

// The view module's questions that the shell answers: menu commands, the
// leave-current-tool flag, message boxes and the menu states.
class ProgramViewHost : public ViewHost {
  public:
    // Every redraw goes through the redraw dispatcher.
    void Redraw(ViewClass& view, int mode) override { view_Redraw(&view, static_cast<int16_t>(mode), 1, 1, nullptr); }
    // View commands 51 to 54 are the view tools.
    void RunViewTool(int16_t command) override {
        switch (command) {
            case VIEW_CMD_DYN_PAN: viewtool_DynPan(VIEWTOOL_FROM_COMMAND, 0, 0, -1, WIN_KEY_NONE); break;
            case VIEW_CMD_DYN_ZOOM: viewtool_DynZoom(VIEWTOOL_FROM_COMMAND); break;
            case VIEW_CMD_ZOOM_UP_IN: viewtool_ZoomUp(1); break;
            case VIEW_CMD_ZOOM_UP_OUT: viewtool_ZoomUp(2); break;
            default: break;
        }
    }
    void RefreshViewPalette() override { viewtool_RefreshPalette(); }
    void DoMenuCommand(int16_t menu, int16_t item) override { app_DoMenuCommand(menu, item); }
    void ShowStatus(int kind, const char* text) override { ui_ShowStatus(static_cast<int16_t>(kind), 0, text); }
    // The named-view lists on the main bar (built empty, so truncating from
    // the first position empties them).
    bool MenuExists(int16_t menu) const override { return MainBarSubMenu(menu) != nullptr; }
    void TruncateMenu(int16_t menu, int16_t keep) override { MainBarTruncate(menu, keep); }
    void AppendMenuItem(int16_t menu, const char* text, int32_t command) override {
        MainBarAppend(menu, text, command, true, false);
    }
    bool LeaveCurrentTool() const override { return gLeaveTool != 0; }
    int MessageBox(int kind, const char* text, const char* title) override {
        return app_MessageBox(kind, text ? text : "", title ? title : "") ? 1 : 0;
    }
    // The toolkit's value prompt (its prompt itself comes with the general dialogs).
    bool PromptValue(const char* prompt, double* value, double low, double high) override {
        return input_PromptValue(prompt, low, high, value) != 0;
    }
    void CheckMenuItem(int16_t menu, int16_t item, bool checked) override {
        shell_Services().MenuCheck(menu, item, checked);
    }
    void EnableMenuItem(int16_t menu, int16_t item, bool enabled) override {
        shell_Services().MenuEnable(menu, item, enabled);
    }

    // ---- the drawing-window table and the render settings ----
    bool GetWindowSize(int16_t window, int16_t* width, int16_t* height) const override {
        if (!win_FindWindow(window, nullptr))
            return false;
        view_GetWindowSize(window, nullptr, nullptr, width, height);
        return true;
    }
    void StoreDocumentState() override {
        TableWindowRecord* record = nullptr;
        if (win_GetCurrentWindow(&record))
            win_StoreDocumentState(record);
    }
    void SetDocumentChanged(bool changed) override { win_SetDocumentChanged(changed ? 1 : 0); }
    void UpdateTitle(int16_t window) override { win_UpdateTitle(window); }
    void SetScrollBar(int16_t bar, int16_t position) override {
        if (globals != nullptr)
            win_System().SetScrollBar(globals->CurDrawWindow, bar, position);
    }
    double ScreenPixelsPerInch() const override {
        return win_System().PixelsPerInch(globals != nullptr ? globals->CurDrawWindow : -1);
    }
    void DrawStatusArea() override { win_DrawStatusArea(); }
    void SetPort(int16_t window) override { win2d_SetPort(window); }
    int StaticMode() const override {
        return gRenderOptions != nullptr ? render_DrawnMode(gRenderOptions->staticMode) : 1;
    }
    int EyeClip() const override { return gRenderOptions != nullptr ? (gRenderOptions->eyeClip ? 1 : 0) : -1; }
    // The zoom rectangle is the input layer's rubber band, begun once a held
    // button is released; the cursor it sets for the time is the tool cursor.
    bool TrackRectangle(int16_t* x0, int16_t* y0, int16_t* x1, int16_t* y1) override {
        int16_t isPoint = 0;
        return input_TrackRectangle(x0, y0, x1, y1, 1, &isPoint);
    }
    int16_t SetCursorMode(int16_t mode) override {
        const int16_t previous = globals != nullptr ? globals->CursorId : 0;
        input_SetCursorMode(INPUT_CURSOR_APPLY, mode, globals != nullptr ? globals->CurDrawWindow : -1);
        return previous;
    }
    void RepaintTrackball() override { TBALL_Draw(true); }
};

ProgramViewHost g_viewHost;

// The input layer's services that built subsystems answer: the window an
// event came in becomes the drawing port through the window table. The
// others keep their defaults until their subsystems land.
class ProgramInputServices : public InputServices {
  public:
    void ActivateWindow(int16_t window) override { win_ActivateWindow(window, 0); }
    // The current shortcut set: the plain test whether a key is free, and its dispatch.
    bool KeyIsFree(uint8_t key) override { return KEY_CurrentSet() != nullptr && KEY_CheckKey(key, false, false); }
    bool RunShortcut(uint8_t key) override { return KEY_HandleKey(key); }
    // Presses on palettes and the key that shows the current tool's flyout.
    bool PaletteHandleClick(int16_t window, int16_t h, int16_t v) override {
        return popup_HandleClickInWindow(window, h, v) != 0;
    }
    void ShowCurrentFlyout() override { popup_ShowCurrentFlyout(); }
    // A press in the bottom strip goes to its status area and the edit bar; one in
    // the trackball panel's window is the panel's.
    bool HandleWindowClick(int16_t window, int16_t h, int16_t v) override {
        if (window != -1 && window == gEditBarWindow)
            return win_StatusAreaClick(window, h, v) != 0;
        if (gTrackball == nullptr || window != gTrackball->window)
            return false;
        TBALL_OnMouseDown(h, v);
        return true;
    }
    // A press in the current drawing window on a layer button or a hot button
    // (presses in palettes and the strip are theirs, whatever their position).
    bool HotButtonHandleClick(int16_t h, int16_t v) override {
        if (globals == nullptr || win_TableIndexOf(win_EventState().LastMessage.hwnd) != globals->CurDrawWindow)
            return false;
        return point_ClickLayerButtons(h, v) != 0;
    }
    // A view changed by a gesture is drawn again only when the moving display
    // mode differs from the static one.
    bool RenderDynamicDiffers() override { return render_DynamicDiffers(); }
    // The Control+Shift stroke is a mouse gesture.
    bool RecordStroke() override { return GESTURE_RecordAndExecute(); }
    // The tool edit bar: automatic apply on a press, type-ahead, the attached entity, the release mode.
    void EditBarCommitField() override { EditBar_CommitField(); }
    bool EditBarTakeChar(uint8_t key) override { return EditBar_TakeChar(key); }
    void EditBarSetEntity(EntData* entity) override { EditBar_SetEntity(entity); }
    void EditBarSetMode(int16_t mode) override { EditBar_SetMode(mode); }
    void SelectionUpdate(int16_t phase) override { penui_Services().SelectionUpdate(phase); }

    // ---- the cursor and snap state, while it exists ----
    int16_t SnapOption() const override { return gSCData != nullptr ? gSCData->GetOption(0) : 0; }
    void SetSnapOption(int16_t on) override {
        if (gSCData != nullptr)
            gSCData->SetOption(0, on);
    }
    uint8_t SnapSelectionFilter() const override { return gSCData != nullptr ? gSCData->classFilter : 0; }
    void SetSnapSelectionFilter(uint8_t filter) override {
        if (gSCData != nullptr)
            gSCData->classFilter = filter;
    }
    int16_t TrackingWord() const override { return gSCData != nullptr ? gSCData->trackingOn : 0; }
    void SetTrackingWord(int16_t word) override {
        if (gSCData != nullptr)
            gSCData->trackingOn = word;
    }
    // The two words of the pick-hit record that are cleared before each input.
    void ClearHintWords() override {
        if (gSCData != nullptr)
            gSCData->pickHitWords = {0, 0};
    }
    void SetBasePoint(const Pt3D& point, int16_t flag) override {
        if (gSCData != nullptr)
            gSCData->SetReferencePoint(point, flag);
    }
    void SetTrackedPoints(const Pt3D* points, int32_t count) override {
        if (gSCData != nullptr)
            gSCData->SetTrackedPoints(points, count);
    }
    void ResetTracking(int16_t mode) override {
        if (gSCData != nullptr)
            gSCData->Reset(mode);
    }
    void SaveSnapState() override {
        if (gSCData != nullptr)
            gSCData->SaveState();
    }
    void SetSnapFilter(int16_t index, bool on, bool notify) override {
        if (gSCData != nullptr)
            gSCData->SetSnapFilter(index, on ? 1 : 0, notify ? 1 : 0);
    }
    bool SnapFilter(int16_t index) const override { return gSCData != nullptr && gSCData->GetSnapFilter(index) != 0; }
    void Track(int16_t h, int16_t v, int16_t button, uint8_t key) override {
        if (gSCData != nullptr)
            gSCData->Track(h, v, button, key);
        else
            InputServices::Track(h, v, button, key);
    }
    Pt3D CursorPoint() const override {
        Pt3D point;
        return gSCData != nullptr ? gSCData->GetCursorPoint(point) : InputServices::CursorPoint();
    }
    void SetCursorPoint(const Pt3D& point) override {
        if (gSCData != nullptr)
            gSCData->snap.point = point;
        else
            InputServices::SetCursorPoint(point);
    }
    int16_t SnapKind() const override { return gSCData != nullptr ? gSCData->GetSnapKind() : 0; }
    int32_t SnapData() const override { return gSCData != nullptr ? gSCData->snap.faceId : 0; }
    EntData* SnapEntity() const override { return gSCData != nullptr ? gSCData->GetSnapEntity() : nullptr; }
    bool SnapPlaneFrame(Pt3D frame[3]) const override {
        return gSCData != nullptr && gSCData->GetSnapPlaneFrame(frame) != 0;
    }
    int16_t PickAperture() const override { return gSCData != nullptr ? gSCData->hitRadius : 5; }

    // ---- the status line, the coordinate readout and the data-entry bar ----
    void ShowStatus(int16_t kind, const char* text) override { ui_ShowStatus(kind, 0, text); }
    void ShowCursorPosition(int16_t form, int16_t h, int16_t v) override { ui_ShowCursorCoords(form, h, v); }
    bool DataEntryHandleClick(int16_t window, int16_t h, int16_t v) override {
        return gDataEntryBar != nullptr && gDataEntryBar->HandleClick(window, h, v) != 0;
    }
    bool DataEntryTakeChar(uint8_t key) override { return gDataEntryBar != nullptr && gDataEntryBar->TypeKey(key) != 0; }
    void DataEntryNextField() override {
        if (gDataEntryBar != nullptr)
            gDataEntryBar->NextFocus();
    }
};

ProgramInputServices g_inputServices;

// The edit bar's attached entity is selected and released through the input
// layer's selection calls, so it follows the selection the program installs
// there; the Edit Object dialog's refresh goes to the window table's.
class ProgramEditBarServices : public EditBarServices {
  public:
    void Select(EntData* entity) override { input_Services().Select(entity); }
    void DeselectAll() override { input_Services().DeselectAll(); }
    void EndSelectionUpdate() override { input_Services().SelectionUpdate(2); }
    void RefreshEditObject() override { win_WindowServices().RefreshEditObject(); }
};

ProgramEditBarServices g_editBarServices;

// The shortcuts' services that built subsystems answer: the open palettes
// whose items are catalogue rows and which a tool key selects, one sheet of
// the default printer for the single-page fit, and the cursor state's
// filters and options. The preferences, the line tools and the page fit keep
// their defaults until their subsystems land.
class ProgramKeyServices : public KeyServices {
  public:
    std::vector<KeyPalette> OpenPalettes() override {
        std::vector<KeyPalette> palettes;
        for (int slot = 0; slot < POPUP_TABLE_SIZE; ++slot) {
            const PopUpClass* p = popup_Slot(slot);
            if (p == nullptr)
                continue;
            KeyPalette palette;
            palette.menuId = p->GetMenuId();
            palette.parentId = p->GetParentId();
            palette.toolPalette = p->IsToolPalette() ? 1 : 0;
            palette.title = p->GetTitle();
            palette.key = p->GetKey();
            for (int16_t i = 0; i < p->GetNumItems(); ++i)
                palette.items.push_back({p->GetDisplayName(i), p->GetCommandKey(i), p->GetTooltip(i)});
            palettes.push_back(std::move(palette));
        }
        return palettes;
    }
    int16_t FindItemByFlyout(int16_t parentId, int16_t menuId) override {
        return popup_FindItemByFlyout(parentId, menuId);
    }
    void SelectInFlyout(int16_t menu, int16_t item, int16_t option) override {
        popup_SelectInFlyout(menu, item, option);
    }
    void SelectById(int16_t menu, int16_t item) override { popup_SelectById(menu, item); }
    bool FitSingleSheet(double* width, double* height) override { return page_PrintableSize(width, height); }
    // The view palette's marks after a display-mode key.
    void RefreshViewTools() override { viewtool_RefreshPalette(); }
    // The keys that switch snap filters, the Drafting Assistant and the
    // projection of snapped points onto the work plane.
    void ToggleSnapFilter(int16_t filter) override {
        if (gSCData != nullptr)
            gSCData->ToggleSnapFilter(filter);
    }
    void ToggleCursorOption(int16_t option) override {
        if (gSCData != nullptr)
            gSCData->ToggleOption(option);
    }
    int16_t WorkPlaneSnap() override { return gSCData != nullptr ? gSCData->ProjectToPlaneOption(-1) : 0; }
    void SetWorkPlaneSnap(int16_t mode) override {
        if (gSCData != nullptr)
            gSCData->ProjectToPlaneOption(mode);
    }
};

ProgramKeyServices g_keyServices;

// The palettes' tooltips name the keys of the current shortcut set.
class ProgramPaletteServices : public PaletteServices {
  public:
    int8_t ShortcutKey(int16_t menuId, int16_t option, int16_t item) override {
        uint8_t key = 0;
        return KEY_GetShortcutKey(menuId, option, item, &key) ? static_cast<int8_t>(key) : 0;
    }
};

ProgramPaletteServices g_paletteServices;

// The printed shortcut list reads the current shortcut set.
class ProgramShortcutCatalogue : public ShortcutCatalogue {
  public:
    std::string SetName() const override { return KEY_CurrentSet() != nullptr ? KEY_CurrentSet()->Name() : ""; }
    int16_t RowCount() const override { return KEY_CurrentSet() != nullptr ? KEY_CurrentSet()->Count() : 0; }
    std::string DisplayName(int16_t row) const override {
        const KeySetRow* r = KEY_CurrentSet() != nullptr ? KEY_CurrentSet()->Row(row) : nullptr;
        return r != nullptr ? r->displayName : "";
    }
    std::string KeyText(int16_t row) const override {
        const KeySetRow* r = KEY_CurrentSet() != nullptr ? KEY_CurrentSet()->Row(row) : nullptr;
        return r != nullptr && r->key != 0 ? KEY_KeyText(r->key) : "";
    }
};

ProgramShortcutCatalogue g_shortcutCatalogue;

// The program's message box behind the shell's: kind 2 asks yes or no, every
// other kind informs.
bool ProgramMessageBox(int kind, const std::string& text, const std::string& title) {
    return msgbox_Show(static_cast<int16_t>(kind == 2 ? 2 : 1), text.c_str(), title.c_str());
}

// The file dialogs' alerts (1 information, 2 OK and Cancel, 4 Yes and No) in
// the program's message box, answered as the system's box answers.
short FileDialogMessageBox(short kind, const std::string& first, const std::string& second) {
    const std::string text = second.empty() ? first : first + "\n\n" + second;
    if (kind == 2)
        return msgbox_Run(text.c_str(), nullptr, 0x102) ? IDOK : IDCANCEL;
    if (kind == 4)
        return msgbox_Show(4, text.c_str(), nullptr) ? IDYES : IDNO;
    msgbox_Show(kind, text.c_str(), nullptr);
    return IDOK;
}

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

// The known-files layer's message box, kept to be given back at removal.
std::function<void(const std::string&, const std::string&, int)> g_previousFileMessageBox;

}  // namespace

void program_InstallServices() {
    link_SetServices(&g_linkServices);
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
    // The font table is filled from the system's families once a GUI
    // application exists (the families come from its font database).
    if (QGuiApplication::instance() != nullptr && font_Table().GetCount() == 0)
        font_LoadFonts();
    app_SetServices(&g_appSettingsServices);
    DocServices doc = DOC_Services();
    doc.saveDialog = SaveDialog;
    doc.beep = []() { win_Beep(0); };
    // The shell's message boxes and save prompt.
    doc.errorBox = [](const std::string& text) { app_MessageBox(1, text, app_Text(810)); };
    doc.messageBox = [](const std::string& text, const std::string& title) { app_MessageBox(1, text, title); };
    doc.askYesNo = [](const std::string& text, const std::string& title) { return app_MessageBox(2, text, title); };
    doc.confirm = app_Confirm;
    doc.askSaveChanges = app_AskSaveChanges;
    DOC_SetServices(doc);
    MEM_SetLowMemoryWarning([](const char* text) { app_MessageBox(1, text, app_Text(3986)); });
    layer_SetServices(&g_layerServices);
    // The desktop work area's size, for the evaluator's screen constants.
    RECT work = qwin_WorkArea();
    calc_SetScreenSize(work.right - work.left - 1, work.bottom - work.top - 1);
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
    // The drawing layer draws through the current view and the 2D port; the
    // redraw pipeline draws the views.
    program_InstallDrawing();
    program_InstallRedraw();
    program_InstallStatus();
    program_InstallViewManip();
    program_InstallVisibility();
    program_InstallPoints();
    program_InstallLightTools();
    win_SetServices(&g_winServices);
    // The pointer over a dialog collapses the other dialogs set to collapse.
    win_SetCollapseOthersHook(DLG_CollapseOthers);
    dlg_SetServices(&g_dialogServices);
    win_SetPasteServices(&g_pasteServices);
    // Every message box of the program is the toolkit's: the shell's, the file
    // dialogs' alerts and the known-files layer's.
    app_SetMessageBoxHandler(ProgramMessageBox);
    FILEDLG_SetServices(FileDialogServices{FileDialogMessageBox});
    FileManagerServices files;
    files.messageBox = [](const std::string& text, const std::string& title, int code) {
        msgbox_Run(text.c_str(), title.c_str(), static_cast<uint16_t>(code));
    };
    g_previousFileMessageBox = FILE_SetServices(files).messageBox;
    // The application shell and the view module's host.
    shell_SetServices(&g_shellServices);
    view_SetHost(&g_viewHost);
    input_SetServices(&g_inputServices);
    editbar_SetServices(&g_editBarServices);
    // Keyboard shortcuts and the keyboard-only commands of menu 166.
    key_SetServices(&g_keyServices);
    palette_SetServices(&g_paletteServices);
    win_SetFrameMarginsHook(ib_FrameMargins);
    key_RegisterCommands();
    for (int16_t list : kPlaneLists)
        app_SetMenuHandler(list, RunPlaneListRow);
    app_SetMenuHandler(VIEW_MENU_SHOW_NAMED, ShowNamedView);
    app_SetMenuHandler(VIEW_MENU_DELETE_NAMED, DeleteNamedView);
    // The Pen and Fill menus, and the weight table's reload on a unit change.
    penui_RegisterMenus();
    penui_RegisterPalettes();
    key_SetPrintCatalogue(&g_shortcutCatalogue);
    // Journals are recorded into and played from journal files.
    journal_SetServices(&g_journalServices);
    movie_SetServices(&g_movieCaptureServices);
    menu_SetServices(&g_menuServices);
    Journal::SetBackend(&journal_File());
    // Dialog and owner-drawn windows answer through the dialog toolkit.
    win_SetDialogProcedures(win_DialogWndProc, win_OwnerDrawWndProc);
    // The drawing windows hold the documents.
    program_InstallWindows();
    // Printing, help, the crash handler and the 3D mouse.
    program_InstallOutput();
    // The windows carry the program's own icon.
    program_InstallIcon();
    // Solids in documents, from kernel bodies and for the link code.
    program_InstallSolids();
}

void program_RemoveServices() {
    program_RemoveSolids();
    program_RemoveOutput();
    program_RemoveWindows();
    editbar_Delete();
    editbar_SetServices(nullptr);
    win_SetDialogProcedures(nullptr, nullptr);
    Journal::SetBackend(nullptr);
    menu_SetServices(nullptr);
    movie_SetServices(nullptr);
    journal_SetServices(nullptr);
    key_SetPrintCatalogue(nullptr);
    penui_UnregisterPalettes();
    penui_UnregisterMenus();
    key_UnregisterCommands();
    app_SetMenuHandler(VIEW_MENU_DELETE_NAMED, nullptr);
    app_SetMenuHandler(VIEW_MENU_SHOW_NAMED, nullptr);
    for (int16_t list : kPlaneLists)
        app_SetMenuHandler(list, nullptr);
    win_SetFrameMarginsHook(nullptr);
    palette_SetServices(nullptr);
    key_SetServices(nullptr);
    input_SetServices(nullptr);
    view_SetHost(nullptr);
    shell_SetServices(nullptr);
    win_SetPasteServices(nullptr);
    if (g_previousFileMessageBox) {
        FileManagerServices files;
        files.messageBox = g_previousFileMessageBox;
        FILE_SetServices(files);
    }
    FILEDLG_SetServices(FileDialogServices{});
    app_SetMessageBoxHandler(nullptr);
    dlg_SetServices(nullptr);
    win_SetCollapseOthersHook(nullptr);
    win_SetServices(nullptr);
    program_RemovePoints();
    program_RemoveLightTools();
    program_RemoveVisibility();
    program_RemoveViewManip();
    program_RemoveStatus();
    program_RemoveRedraw();
    program_RemoveDrawing();
    DOC_SetSectionHandler(DOC_SECTION_VIEWS, DOC_DefaultSectionHandler(DOC_SECTION_VIEWS));
    light_UnregisterDocumentKind();
    light_FreeDefaultLights();
    DOC_RegisterEntityKind(ENT_MATERIAL, {});
    view_UnregisterEntityKind();
    undo_SetServices(nullptr);
    GEOM_SetContext(nullptr);
    cp_SetServices(nullptr);
    ent_SetServices(nullptr);
    layer_SetServices(nullptr);
    MEM_SetLowMemoryWarning(nullptr);
    DocServices doc = DOC_Services();
    doc.saveDialog = nullptr;
    doc.beep = nullptr;
    doc.errorBox = nullptr;
    doc.messageBox = nullptr;
    doc.askYesNo = nullptr;
    doc.confirm = nullptr;
    doc.askSaveChanges = nullptr;
    DOC_SetServices(doc);
    app_SetServices(nullptr);
    DOC_SetTagPreamble(nullptr);
    DOC_SetSectionHandler(DOC_SECTION_KERNEL_TRAILER, DOC_DefaultSectionHandler(DOC_SECTION_KERNEL_TRAILER));
    DOC_SetTriangleWriter(nullptr);
    acis_SetServices(nullptr);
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
    link_SetServices(nullptr);
}
