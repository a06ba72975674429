// What the entity base needs of the subsystems built above it: the application
// state (default pen, current layer, symbol editing, active drawing view), the
// layer table, the current view and drawing window, the drawing layer, the
// selection, the snap service and the kernel's facet cache.
//
// The entity base calls these through one installable interface, EntServices.
// Every method has a harmless default (nothing drawn, every layer visible, no
// view), so the entity model runs and is testable without a window. The
// application installs one implementation at start-up (ent_SetServices) that
// forwards to the real subsystems; tests install recording fakes. Method names
// follow the operations they stand for, so a subsystem can take its call over.
#pragma once

#include <cstdint>
#include <memory>

#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/math/pt3d.h"

class EntData;
class LayerClass;

// The snap points of one entity, built by the snap service; the entity owns it.
class SnapPointCache {
  public:
    virtual ~SnapPointCache() = default;
};

// The record of one entity in the constraint driver; the entity owns it.
class EntConstraintNode {
  public:
    virtual ~EntConstraintNode() = default;
};

// A screen rectangle in pixels.
struct EntRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// Opaque handle of a view made current for one computation; 0 = nothing changed.
using EntViewToken = std::intptr_t;

class EntServices {
  public:
    virtual ~EntServices() = default;

    // ---- application state ----
    // The pen of new entities (AppSettings::DefaultPen).
    virtual LineFont DefaultPen() const { return LineFont(); }
    // The default display options byte of new entities (bit 0 from
    // AppSettings::ShowDefiningPointsDefault).
    virtual uint8_t DefaultDisplayOptions() const { return 0; }
    // The current layer of the document's layer table (new entities go there).
    virtual int16_t CurrentLayer() const { return 0; }
    // Whether a symbol is being edited, and the symbol construction layer
    // (symbol_GetConLayer).
    virtual bool EditingSymbol() const { return false; }
    virtual int16_t symbol_GetConLayer() const { return 0; }
    // Entity id of the active drawing view (AppSettings::ActiveDrawingView), 0 in model space.
    virtual int32_t ActiveDrawingViewId() const { return 0; }
    // Scale of a drawing view given by entity, or of the active one when null; 1 when none.
    virtual double auxview_GetScale(const EntData* /*auxView*/) const { return 1.0; }
    // The sheet units that stand for a paper inch on the drawing sheet the drawing window
    // shows (auxview_PaperFactor); 1 when it shows no sheet.
    virtual double SheetPaperFactor() const { return 1.0; }
    // Capacity of the application's shared point buffer (AppSettings::PointBufferSize).
    virtual int32_t PointBufferSize() const { return 4000; }
    // Style `index` of the user's pen-style list; false when the list is absent
    // or holds fewer entries.
    virtual bool GetPenStyle(int /*index*/, LineFont* /*out*/) const { return false; }
    // The monochrome-output flag and the work-plane dimming (cp_AdjustColorForWorkPlane).
    virtual bool MonochromeOutput() const { return false; }
    virtual void cp_AdjustColorForWorkPlane(const EntData& /*entity*/, Color8* /*color*/) const {}

    // ---- layer table ----
    virtual bool HasLayerTable() const { return false; }
    // LayerClass::IsVisible of a layer (parent groups considered).
    virtual bool LayerIsVisible(int16_t /*layer*/) const { return true; }
    // LayerClass::HasColorOverride and the layer's colour.
    virtual bool LayerHasColorOverride(int16_t /*layer*/) const { return false; }
    virtual Color8 LayerColor(int16_t /*layer*/) const { return Color8(); }

    // ---- current view and drawing window ----
    // Makes the view of the entity's drawing view current when the entity is
    // owned by one and the current view is not a drawing view's own view
    // (auxview_GetViewOf); the token restores the previous view.
    virtual EntViewToken SelectViewForEntity(const EntData& /*entity*/) { return 0; }
    virtual void RestoreView(EntViewToken /*token*/) {}
    // A world point in the current view's coordinates.
    virtual Pt3D WorldToView(const Pt3D& p) const { return p; }
    // view_WorldBoxToViewBox: the view box of a world box's eight corners.
    virtual void view_WorldBoxToViewBox(const Pt3D& wmin, const Pt3D& wmax, Pt3D* vmin, Pt3D* vmax) const;
    // ViewClass::ViewToScreen of a view-space point.
    virtual void ViewToScreen(const Pt3D& /*p*/, int32_t* x, int32_t* y) const { *x = *y = 0; }
    // The view's normal (into the screen) and its width (view-box x extent).
    virtual Pt3D ViewNormal() const { return Pt3D(0, 0, 1); }
    virtual double ViewWidth() const { return 0.0; }
    // The current view's whole screen rectangle.
    virtual EntRect ViewScreenRect() const { return EntRect(); }
    // Current render mode; 1 and 12 draw straight to the window.
    virtual int RenderMode() const { return 1; }
    virtual bool RenderThinLines() const { return false; }
    virtual bool OpenGLDraws() const { return false; }
    virtual bool HasDrawWindow() const { return false; }
    // The drawing window's highlight-colour flag, highlight colour, extra line width, background.
    virtual bool WindowHighlightsByColor() const { return false; }
    virtual Color8 HighlightColor() const { return Color8(255, 0, 0); }
    virtual int WindowExtraLineWidth() const { return 0; }

    // ---- drawing layer ----
    virtual void draw_PolyLine3D(const Pt3D* /*points*/, int /*count*/, const LineFont& /*pen*/) {}
    // A def-point diamond: marker is the diamond's draw mode (0 erase, 1 draw,
    // 2 invert, 10 highlight); mode is the caller's own drawing pass.
    virtual void draw_Diamond3D(const Pt3D& /*p*/, int /*marker*/, int /*mode*/) {}
    // A physical (non-positive) pen weight in device pixels, 1..400.
    virtual int draw_PenWidthPixels(double /*weight*/) const { return 1; }
    virtual void win2d_SetColor(const Color8& /*color*/) {}
    virtual void win2d_SetPaletteColor(int /*index*/) {}
    virtual void win2d_SetPenStyle(int /*style*/, int /*width*/, int /*kind*/) {}
    virtual void gl_SetLineWidth(int /*width*/) {}
    // gl_EdgeOffset in a render mode: phase 0 before and 1 after lines drawn
    // over shaded faces, so that they show in front of the faces they lie on.
    virtual void gl_EdgeOffset(int /*phase*/, int /*renderMode*/) {}
    virtual int gl_GetMaxClipPlanes() const { return 0; }
    virtual bool gl_IsClipPlaneEnabled(int /*plane*/) const { return false; }
    virtual void gl_EnableClipPlane(int /*plane*/) {}
    virtual void gl_DisableClipPlane(int /*plane*/) {}
    // The OpenGL clip plane of a clipping surface (a visible surface of subtype
    // 10 whose plane is set and active); -1 when it has none.
    virtual int SurfaceClipPlane(const EntData& /*surface*/) const { return -1; }
    // OpenGL line stipple on or off (dashed lines drawn through OpenGL).
    virtual void gl_LineStipple(bool /*on*/) {}
    // gl_PointMarker: the bitmap of a point marker style at a point, lighting off.
    virtual void gl_PointMarker(int /*style*/, const Pt3D& /*point*/) {}
    // draw_Vector3D: an arrow of a length from a point along a direction.
    virtual void draw_Vector3D(const Pt3D& /*start*/, const Pt3D& /*direction*/, double /*length*/) {}
    // draw_DashedLine3D: a dashed line between two world points (construction lines
    // of curves).
    virtual void draw_DashedLine3D(const Pt3D& /*a*/, const Pt3D& /*b*/) {}
    // ui_DrawGuideLine: a dashed guide line between two points (extended to the
    // view's edges when asked), through the 2D window layer.
    virtual void ui_DrawGuideLine(const Pt3D& /*a*/, const Pt3D& /*b*/, bool /*extend*/) {}
    // The 2D window layer's shapes, in screen pixels, with the current colour and pen.
    virtual void win2d_DrawLine(int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/) {}
    virtual void win2d_FrameRect(const EntRect& /*rect*/) {}
    virtual void win2d_FillRect(const EntRect& /*rect*/) {}
    // An ellipse in a rectangle; kind 5 is an unfilled outline.
    virtual void win2d_DrawEllipse(const EntRect& /*rect*/, int /*kind*/) {}
    // A raised push-button face (style 0) in a rectangle.
    virtual void win2d_DrawBevelButton(const EntRect& /*rect*/, int /*style*/) {}
    // The interface font at a size and style (0 plain), and text on a baseline.
    virtual void win2d_SetInterfaceFont(int /*size*/, int /*style*/) {}
    virtual void win2d_DrawText(int /*x*/, int /*y*/, const char* /*text*/) {}
    // Sends the 2D window layer's drawing to the drawing window's overlay (on)
    // or back to the window (off): OpenGL views show 2D marks there. The
    // calls nest; a window without an overlay keeps drawing on its port.
    virtual void win2d_SetOverlay(bool /*on*/) {}
    // Whether the 2D window layer draws on an overlay now. An overlay is
    // XORed over the picture: its background (black) shows nothing, and
    // inverting a pixel of it inverts the picture there.
    virtual bool win2d_OverlayOn() const { return false; }
    // A count that changes whenever what the 2D layer now draws marks on is
    // redrawn (the overlay's marks emptied by a whole frame or a resize; an
    // OpenGL window's image replaced by a frame), so that a mark drawn before
    // is known to be gone; 0 where no such count is kept.
    virtual uint64_t win2d_OverlayGeneration() const { return 0; }
    // ViewClass::ScreenToWorld of the current view: the model point of a pixel.
    virtual Pt3D ScreenToWorld(int /*x*/, int /*y*/) const { return Pt3D(); }
    // The current view's viewing direction ("Ref Pt" minus "Eye Pt"); false without a view.
    virtual bool CurrentViewDirection(Pt3D* /*direction*/) const { return false; }
    // win_ActivateWindow(CurDrawWindow, 0): the current drawing window becomes the target of drawing.
    virtual void ActivateDrawWindow() {}
    // draw_Point3D: a point mark at a world point inside the current view's screen rectangle.
    virtual void draw_Point3D(const Pt3D& /*point*/) {}
    // The current view's camera: eye and reference point ("Eye Pt", "Ref Pt") and the
    // absolute difference of its two depth values; false without a view.
    virtual bool CurrentViewCamera(Pt3D* /*eye*/, Pt3D* /*reference*/, double* /*depthRange*/) const {
        return false;
    }
    // ViewClass::ViewToWorld of the current view; false without a view.
    virtual bool ViewToWorld(const Pt3D& /*view*/, Pt3D* /*world*/) const { return false; }
    // The drawn-something flag of the application state, set by entities that drew.
    virtual void SetDrewSomething() {}
    // The preferences' highlight suppression: no selection marks when true.
    virtual bool HighlightSuppressed() const { return false; }

    // ---- vector output ----
    // The EPS writer's arc: a circle of a redraw written as one arc (centre,
    // radius, start and end angle in degrees). True when it was written; the
    // default writes nothing and answers false, and the circle then goes out as
    // its polyline like every other curve.
    virtual bool eps_Arc(const Pt3D& /*center*/, double /*radius*/, double /*startAngle*/,
                         double /*endAngle*/) {
        return false;
    }

    // ---- snap service, kernel, solids, fonts ----
    // SCData::RebuildSnapCache: the snap points of an entity, or null.
    virtual std::unique_ptr<SnapPointCache> SCData_RebuildSnapCache(EntData& /*entity*/) { return nullptr; }
    // acis_DropCachedFacets: drops the cached facets of a solid or kernel surface body.
    virtual void acis_DropCachedFacets(EntData& /*entity*/) {}
    // Copies the solid parts' display values between two solids or kernel surfaces.
    virtual void CopySolidDisplayAttributes(const EntData& /*from*/, EntData& /*to*/) {}
    // The name of a solid's root solid (Solid_GetRootSolid); false when none.
    virtual bool Solid_GetRootName(EntData& /*solid*/, char* /*buffer*/, int /*size*/) { return false; }
    // Solid_FindTopSolid: the first solid of a solid's feature chain (the solid itself by default).
    virtual EntData* Solid_FindTopSolid(EntData* solid) { return solid; }
    // The font table (FontTable): its entry count, the font id of entry i and its used flag.
    virtual int FontTableCount() const { return 0; }
    virtual int16_t FontTableId(int /*index*/) const { return 0; }
    virtual void FontTableSetUsed(int /*index*/, bool /*used*/) {}
    // The application's default text font and the dimension font.
    virtual int16_t DefaultTextFontId() const { return 0; }
    virtual int16_t DimensionFontId() const { return 0; }
    // The font id an entity of the given type uses (text, dimension, decal text); false when none.
    virtual bool ent_GetFontId(int32_t /*type*/, int /*subType*/, const EntData* /*e*/,
                               int16_t* /*id*/) const {
        return false;
    }
};

// The installed services (a default instance when none is installed). The
// caller keeps ownership of what it installs; null restores the default.
EntServices& ent_Services();
void ent_SetServices(EntServices* services);
// What is installed (null when the default serves).
EntServices* ent_InstalledServices();

// Style `index` of the pen-style list the installed services answer
// (GetPenStyle): the pens' style look-up, which the program installs
// (pen_SetStyleLookup).
bool ent_PenStyle(int index, LineFont* out);

// Installs services for the life of a scope and restores the previous ones.
class EntServicesScope {
  public:
    explicit EntServicesScope(EntServices* services);
    ~EntServicesScope();
    EntServicesScope(const EntServicesScope&) = delete;
    EntServicesScope& operator=(const EntServicesScope&) = delete;

  private:
    EntServices* previous_;
};
