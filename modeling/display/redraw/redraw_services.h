// What the redraw pipeline needs of the subsystems built above it: the
// preferences it reads (axes and triad switches, foreground and background
// colours, the letter font), the model's sun settings, the printer's page
// tiling, the photorender and software passes, the hidden-line picture of the
// kernel, drawing views, the window-corner markers, the prompt line, the
// entity kinds whose own fields decide how a pass treats them (texts,
// dimensions, polygons, groups, clip-plane surfaces, feature-tree solids), the
// analysis colour computations and the zebra analysis.
//
// Every method has a harmless default (switches off, white background, no
// sun, no other pass, nothing drawn, no such entity kinds), so the pipeline
// runs and is testable on its own; the program installs the real one at
// start-up and tests install fakes.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/math/dpt3d.h"
#include "modeling/math/pt3d.h"

class EntData;
class EntListClass;
class PageSetup;
class ViewClass;

// The model's sun settings that the compass shows.
struct RedrawSun {
    bool on = false;           // "is_on"
    bool drawCompass = false;  // "draw_compass"
    Pt3D north{0, 1, 0};
    Pt3D up{0, 0, 1};
};

// Printer pages that tile the sheet, in drawing units.
struct RedrawPageTiling {
    int across = 0;
    int down = 0;
    double pageWidth = 0.0;
    double pageHeight = 0.0;
};

// The kinds of analysis colours.
enum class AnalysisKind { curvature, draftAngle };

class RedrawServices {
  public:
    virtual ~RedrawServices() = default;

    // ---- preferences ----
    // The general preferences' world-axes ("AxisOnStartup") and corner-triad
    // ("TriadOnStartup") switches.
    virtual bool AxesShown() const { return false; }
    virtual bool TriadShown() const { return false; }
    // The colour preferences.
    virtual Color8 ForegroundColor() const { return Color8(0, 0, 0); }
    // The font-table entry of the status font, in which decorations letter their arms.
    virtual int16_t StatusFontIndex() const { return 0; }

    // ---- data of the decorations ----
    // rend_GetModelSun: false when the model has no render properties.
    virtual bool ModelSun(RedrawSun* /*sun*/) const { return false; }
    // DrawSize_PageTiling and DrawSize_PrinterMargins (top, left, bottom,
    // right) of a page setup; false without the printer's page metrics.
    virtual bool PageTiling(const PageSetup& /*setup*/, RedrawPageTiling* /*tiling*/) const { return false; }
    virtual bool PrinterMargins(const PageSetup& /*setup*/, double /*margins*/[4]) const { return false; }

    // ---- other passes and what is drawn around the model ----
    // ren2_MenuRender with a preset (1..6, -1 the user's); false when no
    // renderer exists, and the view is then drawn shaded through OpenGL.
    virtual bool PhotoRender(int /*preset*/) { return false; }
    // render_SoftwareDispatch of the 2D passes: the software-shaded model
    // (mode 2) and the zebra analysis (33, 34). The analysis pass (9) is the
    // pipeline's own.
    virtual void SoftwarePass(int16_t /*mode*/) {}
    // auxview_DrawAll (30, then 31): the drawing views of the sheet.
    virtual void DrawDrawingViews(int16_t /*kind*/) {}
    // A drawing view redrawing its own view: its own pass switches set and
    // it drawn.
    virtual void DrawDrawingViewPass(EntData& drawingView);
    // win_DrawWindowCornerMarkers: the symbol-editing and sketch markers.
    virtual void DrawWindowCornerMarkers() {}
    // SCData::Reset (10): the cursor state forgets its tracked points.
    virtual void ResetCursorState() {}
    // The prompt line: its text, and ui_ShowStatus (kind 4 shows, 1 restores).
    virtual std::string PromptText() const { return std::string(); }
    // The text of a string id of the language table (empty when none).
    virtual std::string Text(uint32_t /*id*/) const { return std::string(); }

    // ---- entity kinds the passes look into ----
    // A text's font id (32000 is the model font drawn through OpenGL).
    virtual int16_t TextFontId(const EntData& /*text*/) const { return 0; }
    // Whether a dimension is lettered in the model font.
    virtual bool DimensionUsesModelFont(const EntData& /*dimension*/) const { return false; }
    // A polygon's first and second display bytes.
    virtual void PolygonDisplayBytes(const EntData& /*polygon*/, uint8_t* first, uint8_t* second) const {
        *first = 0;
        *second = 0;
    }
    // GroupClass::DrawMembers (1, group).
    virtual void DrawGroupMembers(EntData& /*group*/) {}
    // Selection::HighlightEntity (mode 1): the handles of a selected entity
    // drawn in a view (nothing while the selection shows in colour).
    virtual void DrawSelectionHandles(const ViewClass& /*view*/, EntData& /*entity*/) {}
    // A solid's feature-tree flag, and its drawing as the selected feature
    // (solid_DrawTreeSelected).
    virtual bool SolidTreeFlag(const EntData& /*solid*/) const { return false; }
    virtual void DrawSolidTreeSelected(EntData& solid);
    // The colour a solid's face was painted with (its face-colour table);
    // false for a face without one.
    // A clip-plane surface (type 2, subtype 10) whose clip switch is on: a
    // point of its plane and the plane's direction; false for anything else.
    virtual bool ClipPlaneSurface(const EntData& /*surface*/, Pt3D* /*point*/, Pt3D* /*direction*/) const {
        return false;
    }
    // Stores the OpenGL clip plane a clip-plane surface was given.
    virtual void SetClipPlaneIndex(EntData& /*surface*/, int /*plane*/) {}

    // ---- analysis colours ----
    // The false-colour computation of the curvature or draft-angle plot
    // settings on one entity, without any dialog: fills its colour arrays.
    virtual void ComputeAnalysisColors(EntData& /*entity*/, AnalysisKind /*kind*/) {}
    // ACIS_EvalFacePoints: the kernel's surface data (two values) at each vertex.
    virtual void EvalFacePoints(EntData& /*entity*/, int32_t /*count*/, const DPt3D* /*vertices*/,
                                double* /*values*/) {}
    // The curvature and draft-angle plot tools on a list of entities (the
    // false-colour dialog, read until the tool is left).
    virtual void RunPlotTool(EntListClass& /*entities*/, AnalysisKind /*kind*/) {}
    // The zebra analyses (modes 33 and 34).
    virtual void RunZebra(int16_t /*mode*/) {}
    // Raises the leave-current-tool flag.
    virtual void LeaveCurrentTool() {}
};

// The installed services (a default instance when none is installed). The
// caller keeps ownership; null restores the default.
RedrawServices& redraw_Services();
void redraw_SetServices(RedrawServices* services);

class RedrawServicesScope {
  public:
    explicit RedrawServicesScope(RedrawServices* services);
    ~RedrawServicesScope();
    RedrawServicesScope(const RedrawServicesScope&) = delete;
    RedrawServicesScope& operator=(const RedrawServicesScope&) = delete;

  private:
    RedrawServices* previous_;
};

// The kernel's hidden-line picture of the solids (acis_DrawHiddenLines):
// computed for a view and drawn for mode 7 (hidden lines removed) or 8
// (hidden lines dimmed). The kernel interface implements it.
class HiddenLineSource {
  public:
    virtual ~HiddenLineSource() = default;
    virtual void DrawHiddenLines(ViewClass& view, int16_t mode, double tolerance, bool perspective) = 0;
};

// The installed source; null (the default) draws no hidden lines.
HiddenLineSource* redraw_HiddenLines();
void redraw_SetHiddenLines(HiddenLineSource* source);
