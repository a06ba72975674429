// Wires the redraw pipeline to the subsystems that exist (see program_redraw.h).
#include "modeling/main/program_redraw.h"
#include "modeling/cad_entities/planes/plane.h"

#include "modeling/acis/hidden/interactive.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/groups/group_members.h"
#include "modeling/cad_entities/model/drawpass.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/dialogs/ViewRotation.h"
#include "modeling/dialogs/modeling/falsecolor/falsecolor_dialog.h"
#include "modeling/dialogs/zebra/ZebraSettings.h"
#include "modeling/display/cpushade/scanline.h"
#include "modeling/display/cpushade/zebra_command.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/display/gl/gl_services.h"
#include "modeling/display/light/light_table.h"
#include "modeling/display/redraw/analysis_pass.h"
#include "modeling/display/redraw/redraw_services.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_services.h"
#include "modeling/display/window/window_table.h"
#include "modeling/input/input_services.h"
#include "modeling/main/program_dimensions.h"
#include "modeling/main/program_drafting.h"
#include "modeling/main/program_drawingviews.h"
#include "modeling/main/program_pagelayout.h"
#include "modeling/main/program_preferences.h"
#include "modeling/main/program_sketch.h"
#include "modeling/main/program_text.h"
#include "modeling/photorender/scene/render_pipeline.h"
#include "modeling/photorender/sunsky_record.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/ports/refresh_port.h"
#include "modeling/selection/hittest/handles.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/status/status_line.h"
#include "modeling/tools/trackball/trackball.h"
#include "modeling/tools/view/viewtools.h"
#include "modeling/windows/wintable.h"
#include "modeling/workplanecmds/cp_commands.h"
#include "platform/win/winwindow.h"

namespace {

// Set while View > Render Now draws the view.
bool g_renderNowRunning = false;

// What the redraw asks of the subsystems above it: the language texts, the
// prompt line and the leave-current-tool flag of the shell, the cursor
// state's reset; the text members of groups; whether a dimension is lettered
// in the stroke font; the photorender view modes through the render pipeline;
// the world axes, the foreground colour and the triad, the model's sun, the
// page's tiling and margins, the drawing views and the analysis computations
// (the false-colour engine). The status font's table entry and a solid's
// feature-tree flag keep their defaults (entry 0, no flag).
class ProgramRedrawServices : public RedrawServices {
  public:
    // The corner markers after a redraw: the sketch window's badge.
    void DrawWindowCornerMarkers() override {
        program_symbols::DrawExitButton();
        program_sketch::DrawBadge();
    }
    int16_t TextFontId(const EntData& text) const override {
        int16_t id = 0;
        return program_text::FontIdOf(text, &id) ? id : 0;
    }
    // Dimensions lettered in the stroke font are drawn with the model.
    bool DimensionUsesModelFont(const EntData& dimension) const override {
        return program_DimensionUsesModelFont(dimension);
    }
    std::string Text(uint32_t id) const override { return app_Text(id); }
    // The clipping plane surfaces and the clip planes a redraw gives them.
    bool ClipPlaneSurface(const EntData& surface, Pt3D* point, Pt3D* direction) const override {
        return plane_ClipPlaneSurface(surface, point, direction);
    }
    void SetClipPlaneIndex(EntData& surface, int plane) override { plane_SetClipSlot(surface, plane); }
    // The prompt the status line remembers, put back after a message.
    std::string PromptText() const override {
        return gDataEntryBar != nullptr ? gDataEntryBar->statusText : "";
    }
    void ResetCursorState() override { input_Services().ResetTracking(10); }
    // The plots' colours and principal curvatures come from the false-colour engine.
    void ComputeAnalysisColors(EntData& entity, AnalysisKind kind) override {
        falsecolor_ComputeColors({&entity}, kind == AnalysisKind::draftAngle);
    }
    // The Information menu's plot settings: the legend window until the tool is left.
    void RunPlotTool(EntListClass& entities, AnalysisKind kind) override {
        std::vector<EntData*> list;
        for (EntListElement* el = entities.GetHead(); el != nullptr; el = el->Next())
            list.push_back(el->GetEntity());
        falsecolor_RunPlot(list, kind == AnalysisKind::draftAngle);
    }
    void EvalFacePoints(EntData& entity, int32_t count, const DPt3D* vertices, double* values) override {
        falsecolor_EvalFacePoints(entity, count, vertices, values);
    }
    // Shaded views without OpenGL, the zebra analysis and output passes are
    // drawn by the CPU renderers.
    void SoftwarePass(int16_t mode) override { render_SoftwareDispatch(mode); }
    // The photorender view modes render the view through the render
    // pipeline; a refused or failed render leaves the view to the shaded pass.
    bool PhotoRender(int preset) override {
        return ren2_MenuRender(preset, 0, g_renderNowRunning ? REN_CROP_WITH_CONTROL : REN_CROP_NEVER);
    }
    void DrawSelectionHandles(const ViewClass& view, EntData& entity) override {
        if (!ent_Services().WindowHighlightsByColor())
            hittest_HighlightEntity(view, entity, 1);
    }
    // The analysis menu's zebra commands: the settings window beside the
    // drawing window while the analysis runs.
    void RunZebra(int16_t mode) override { zebra_RunSettings(mode); }
    void LeaveCurrentTool() override { app_LeaveTool(); }
    // The print page layout's tiling of the sheet and the printer's margins.
    bool PageTiling(const PageSetup& setup, RedrawPageTiling* tiling) const override {
        return program_PageTiling(setup, tiling);
    }
    bool PrinterMargins(const PageSetup& setup, double margins[4]) const override {
        return program_PrinterMargins(setup, margins);
    }
    // The world axes follow the General preferences' live state.
    bool AxesShown() const override { return program_AxesShown(); }
    // The compass follows the model's sun.
    bool ModelSun(RedrawSun* sun) const override {
        const SunSkyRecord* record = rend_GetModelSunSky(false);
        if (!record || !sun)
            return false;
        sun->on = record->isOn != 0;
        sun->drawCompass = record->drawCompass != 0;
        sun->north = record->north;
        sun->up = record->up;
        return true;
    }
    // What the drawing views and the redraw draw over the background with.
    Color8 ForegroundColor() const override { return program_ForegroundColor(); }
    // The corner triad follows the Work-plane menu's triad switch.
    bool TriadShown() const override { return cp_TriadShown(); }
    // The annotation pass draws a group's text members.
    void DrawGroupMembers(EntData& group) override { group_DrawTextMembers(1, &group); }
    // The drawing views of the sheet, in their hidden-line pass and then their shade pass.
    void DrawDrawingViews(int16_t kind) override { program_drawingviews::DrawAll(kind); }
    // A polygon's outline flag and fill pattern: an outlined polygon without a
    // fill is drawn with the model in OpenGL, a filled one in the pass after,
    // through the 2D port's pattern brushes.
    void PolygonDisplayBytes(const EntData& polygon, uint8_t* first, uint8_t* second) const override {
        const PolyClass* p = poly_Of(&polygon);
        *first = p != nullptr ? p->Block().outline : 0;
        *second = p != nullptr ? p->Block().fillPattern : 0;
    }
};

ProgramRedrawServices g_redrawServices;

// The OpenGL layer reads the render options, lights each frame from the light
// table and gives the port back to the current drawing window after each frame.
class ProgramGLServices : public GLServices {
  public:
    bool RenderOptions(GLRenderOptions* out) const override {
        if (gRenderOptions == nullptr)
            return false;
        out->antiAlias = gRenderOptions->antiAlias;
        out->useClipPlanes = gRenderOptions->useClipPlanes;
        return true;
    }
    void CollectLights() override { light_CollectLights(1); }
    // The Colors group: the background, its gradient and its picture.
    bool ColorPrefs(GLColorPrefs* out) const override { return program_GLColorPrefs(out); }
    GLBackgroundPicture BackgroundPicture() const override { return program_BackgroundPicture(); }
    void DrawBackgroundPicture() override { program_DrawBackgroundPicture(); }
    void ActivateCurrentDrawWindow() override {
        if (globals != nullptr)
            win_ActivateWindow(globals->CurDrawWindow, 0);
    }
    // A frame without a current OpenGL window draws into the current drawing window.
    QWidget* ActiveDrawingWindow() const override {
        HWND window = globals != nullptr ? win_TableWindow(globals->CurDrawWindow) : nullptr;
        return window != nullptr ? qwin_Widget(window) : nullptr;
    }
};

ProgramGLServices g_glServices;

// The hidden-line modes draw the kernel's interactive hidden-line picture of
// the shown solids and surfaces into the view.
class ProgramHiddenLines : public HiddenLineSource {
  public:
    void DrawHiddenLines(ViewClass& view, int16_t mode, double tolerance, bool perspective) override {
        GEI_ComputeInteractiveHiddenLine(&view, mode, tolerance, perspective ? 1 : 0, nullptr, nullptr, 0);
    }
};

ProgramHiddenLines g_hiddenLines;

// The model drawing pass draws entities themselves and boxes through the
// primitives.
class ProgramDrawSink : public ModelDrawSink {
  public:
    void view_DrawBox(const Pt3D& min, const Pt3D& max) override { draw_Box3D(min, max); }
};

ProgramDrawSink g_drawSink;

// A view drawn again is the redraw pipeline's; an erased entity's screen box
// (the whole window for none) is painted again by the current drawing window.
class ProgramRefreshPort : public RefreshPort {
  public:
    void RedrawCurrentView() override { view_RedrawCurrentView(); }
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
};

ProgramRefreshPort g_refreshPort;

// Before the trackball turns the view in a shaded mode, every shown solid and
// kernel surface gets its facets, so that the turning frames draw them
// instead of faceting between frames. The panel's options go through the
// View Rotation Options dialog. Its hidden-instance question keeps the
// interface's own answer, the shell's (see program_redraw.h).
class ProgramTrackballServices : public TrackballServices {
  public:
    bool RotationOptions(TrackballOptions* options) override {
        kelViewRotationDlgC dialog(options->frame, options->centreMode, options->centre, options->angle,
                                   options->face, DLG_MODAL);
        if (dialog.DoModal() != 1)
            return false;
        options->frame = dialog.axesMode;
        options->centreMode = dialog.centreMode;
        options->centre = dialog.centre;
        options->angle = dialog.angle;
        return true;
    }
    // The sketch window's badge after a trackball redraw.
    void RedrawSketchMark() override { program_sketch::DrawBadge(); }
    void PrepareFacets() override { render_FacetAllVisible(); }
};

ProgramTrackballServices g_trackballServices;

}  // namespace

void program_SetRenderNowRunning(bool running) {
    g_renderNowRunning = running;
}

void program_InstallRedraw() {
    refresh_SetPort(&g_refreshPort);
    redraw_SetServices(&g_redrawServices);
    redraw_SetHiddenLines(&g_hiddenLines);
    gl_SetServices(&g_glServices);
    entlist_SetDrawSink(&g_drawSink);
    tball_SetServices(&g_trackballServices);
    // The view palette's tool and menu.
    viewtool_Register();
}

void program_RemoveRedraw() {
    viewtool_Unregister();
    tball_SetServices(nullptr);
    entlist_SetDrawSink(nullptr);
    gl_SetServices(nullptr);
    redraw_SetHiddenLines(nullptr);
    redraw_SetServices(nullptr);
    refresh_SetPort(nullptr);
}
