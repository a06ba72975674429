// Drawing drawing views into a drawing window: the frame with its handles and tab, the
// name and scale texts, the axis mark of the active view, and the contents, drawn entity
// by entity or by the view's own camera redrawing a model list that holds only them.
//
// What reaches the window goes through AuxViewDrawPort, which the program answers with
// its 2D drawing port and its redraw pipeline; the default draws nothing, so the
// geometry here is testable with a recording port.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/appstate/pen.h"
#include "modeling/math/pt3d.h"

class AuxViewClass;
class EntData;
class EntListClass;
class ViewClass;

// Frame colours of DrawFrame.
enum class AuxFrameColor { active, foreground, background, highlight, own, xorPen };

// Pen styles of the frame: the vertical edges, the horizontal edges and a selected view's.
inline constexpr int16_t AUXVIEW_PEN_VERTICAL = 1000;
inline constexpr int16_t AUXVIEW_PEN_HORIZONTAL = 1001;
inline constexpr int16_t AUXVIEW_PEN_SOLID = 1;

// Handle codes of HitFrameHandle: corners 1..4 (top-left, top-right, bottom-right,
// bottom-left), edge middles 5..8 (top, right, bottom, left), edges 9..12 (top, right,
// bottom, left), 0 for none; 13 moves the whole view.
inline constexpr int16_t AUXVIEW_HANDLE_MOVE = 13;

struct AuxScreenRect {
    int16_t left = 0, top = 0, right = 0, bottom = 0;
};

class AuxViewDrawPort {
  public:
    virtual ~AuxViewDrawPort() = default;
    virtual bool Printing() const { return false; }
    // Whether the window has a drawing port to draw into.
    virtual bool HasPort() const { return false; }
    // The drawing window's client size in pixels.
    virtual void WindowSize(int16_t* width, int16_t* height) const {
        *width = 0;
        *height = 0;
    }
    // Pixels per inch of the printed page (150 when the printer is not asked).
    virtual int16_t PrintResolution() const { return 150; }
    virtual void SetFrameColor(AuxFrameColor /*color*/, const EntData& /*view*/) {}
    virtual void Line(int16_t /*x1*/, int16_t /*y1*/, int16_t /*x2*/, int16_t /*y2*/, int16_t /*penStyle*/) {}
    virtual void FillRect(int16_t /*l*/, int16_t /*t*/, int16_t /*r*/, int16_t /*b*/, bool /*background*/) {}
    virtual void FillQuad(const int16_t* /*xs*/, const int16_t* /*ys*/) {}
    virtual int16_t TextWidth(const std::string& /*text*/) const { return 0; }
    // Letters a text in the default font at size 10, its base line at y.
    virtual void Text(int16_t /*x*/, int16_t /*baseLine*/, const std::string& /*text*/) {}
    // The window origin of the entity drawing (the clipped frame's top-left corner).
    virtual void SetOrigin(int16_t /*h*/, int16_t /*v*/) {}
    virtual void ResetPort() {}
    // The camera's ordinary redraw in a drawing mode, clipped to its screen rectangle,
    // of the model list as it stands (the view's contents while they are swapped in).
    virtual void RedrawCamera(ViewClass& /*camera*/, int16_t /*mode*/) {}
    // The view's photorendered picture painted into its frame rectangle (the
    // printed page's kept image while printing); false when it has none, and the
    // camera's own drawing shows instead.
    virtual bool DrawPhoto(AuxViewClass& /*view*/, const AuxScreenRect& /*frame*/) { return false; }
    // A 3D polyline in the entity's pen (the outline of a view seen at an angle, the
    // axis mark, the detail circle).
    virtual void PolyLine3D(EntData& /*view*/, const Pt3D* /*points*/, int /*count*/, int16_t /*palette*/) {}
    // One content entity drawn.
    virtual void DrawEntity(EntData& entity, int mode);
    // The display preference of the drawing-view axis mark.
    virtual bool AxisMarkShown() const { return false; }
    // The foreground colour of the preferences: derived views draw their curves and the
    // detail circle in it.
    virtual Color8 ForegroundColor() const { return Color8(0, 0, 0); }
};

AuxViewDrawPort& auxview_DrawPort();
// Installs a port (null: the default); answers the previous one.
AuxViewDrawPort* auxview_SetDrawPort(AuxViewDrawPort* port);

// Draws every visible drawing view of the model list: pass 30 in its hidden-line mode,
// pass 31 in its shade mode (any other pass draws with mode 1 and the mode kept).
void auxview_DrawAll(int16_t pass);

// The scale text under a view: "(2:1)" at scale 2, "(1:2)" at scale 0.5.
std::string auxview_ScaleText(double scale);

// The view's frame in window pixels through the window's view, kept in its camera's
// screen rectangle. False without two corner points or a camera.
bool auxview_FrameScreenRect(AuxViewClass& view, const ViewClass& window, AuxScreenRect* out);

// Which part of a screen rectangle a window point touches (handle codes above), "near"
// meaning within 3 pixels.
int16_t auxview_HitRect(const AuxScreenRect& r, int16_t x, int16_t y);

// While alive, the model list holds only a drawing view's contents with their owning-view
// ids cleared; the real list, every id and every flag word come back on destruction,
// whatever path leaves the scope.
class AuxViewContentsScope {
  public:
    explicit AuxViewContentsScope(AuxViewClass& view);
    ~AuxViewContentsScope();
    AuxViewContentsScope(const AuxViewContentsScope&) = delete;
    AuxViewContentsScope& operator=(const AuxViewContentsScope&) = delete;
    EntListClass& Contents() { return *contents_; }

  private:
    AuxViewClass& view_;
    EntListClass* saved_;
    EntListClass* contents_;
};
