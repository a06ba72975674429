// What the work plane needs of the subsystems built above the entity model: the
// view mapping of the current view and of the drawing window's view, the grid,
// colour and general preferences, the drawing layer, the menu bar, message boxes
// and the status line, the data-entry bar, the drawing window, the cursor state,
// the work-plane dialog and the undo bracket.
//
// The work-plane code calls these through two installable interfaces, CPView
// (one view's mapping; the views subsystem implements it on its ViewClass) and
// CPServices (everything else). Every CPServices method has a harmless default
// (no view, nothing drawn, no menus, questions answered "no"), so the planes run
// and are testable without a window. The application installs one implementation
// at start-up (cp_SetServices); tests install recording fakes. Method names follow
// the operations they stand for.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/math/pt3d.h"

class EntData;

// The mapping of one view between world space, its view space and the screen.
class CPView {
  public:
    virtual ~CPView() = default;
    // The viewing direction: the view's depth axis in world space (the world image of
    // the view-space direction (0, 0, 1)), a unit vector.
    virtual Pt3D ViewDirection() const = 0;
    // ViewClass::WorldToScreenD: screen position in pixels as doubles, no clamping.
    virtual void WorldToScreenD(const Pt3D& world, double* sx, double* sy) const = 0;
    // ViewClass::PointToScreen: screen position clamped to the 16-bit drawable range.
    virtual void PointToScreen(const Pt3D& world, int16_t* sx, int16_t* sy) const = 0;
    // ViewClass::ScreenToWorld: the world point on the view plane under a pixel.
    virtual Pt3D ScreenToWorld(int x, int y) const = 0;
    // ViewClass::ViewToWorld: a view-space point in world space (inverse view matrix).
    virtual Pt3D ViewToWorld(const Pt3D& view) const = 0;
    // ViewClass::ScreenToViewPlane: view-plane coordinates (x, y, 0) of a screen position.
    virtual Pt3D ScreenToViewPlane(double sx, double sy) const = 0;
    // ViewClass::IsPerspective: true when the perspective distance is > 0.
    virtual bool IsPerspective() const = 0;
    // Left and right edges of the visible window in view units.
    virtual void VisibleWindow(double* left, double* right) const = 0;
    // The view's screen rectangle in pixels.
    virtual EntRect ScreenRect() const = 0;
    // The view's subtype byte.
    virtual uint8_t SubType() const = 0;
};

// The grid preference group's values (kelGridPrefsGroup) as the INI gave them;
// the work-plane code checks them before use.
struct CPGridPrefs {
    double gridDX = 1.0;
    double gridDY = 1.0;
    double snapDX = 0.25;
    double snapDY = 0.25;
    int32_t sizeX = 10;
    int32_t sizeY = 10;
    bool displayAsDots = false;
    Color8 gridColor{128, 128, 128};
    bool gridShown = false;
};

// What the work-plane dialog (kelWorkPlnDlgC) edits. Option bits: 1 a name is
// edited, 2 the plane is the current plane, 4 an existing plane is edited.
struct CPDialogRecord {
    int options = 0;
    std::string name;
    Pt3D origin;  // in display units
    Pt3D xAxis;
    Pt3D yAxis;
};

class CPServices {
  public:
    virtual ~CPServices() = default;

    // ---- views (both null while no drawing window exists) ----
    virtual CPView* CurrentView() const { return nullptr; }
    virtual CPView* WindowView() const { return nullptr; }

    // ---- preferences ----
    virtual CPGridPrefs GridPrefs() const { return CPGridPrefs(); }
    // Where the last grid drawing started its two families of lines.
    virtual void SetGridStartCorners(const Pt3D& /*linesAlongY*/, const Pt3D& /*linesAlongX*/) {}
    virtual Color8 ForegroundColor() const { return Color8(0, 0, 0); }
    virtual bool AerospaceViewDefs() const { return false; }

    // ---- drawing layer (through the current view) ----
    virtual void win2d_SetColor(const Color8& /*color*/) {}
    virtual void win2d_SetPenStyle(int /*lineType*/, int /*a*/, int /*b*/) {}
    virtual void draw_PolyLine3D(const Pt3D* /*points*/, int /*count*/) {}
    virtual void draw_Vector3D(const Pt3D& /*start*/, const Pt3D& /*direction*/, double /*length*/,
                               int /*mode*/) {}
    virtual void draw_PointRow(int /*count*/, const Pt3D& /*first*/, const Pt3D& /*step*/) {}
    virtual void gl_EdgeOffset(int /*phase*/) {}

    // ---- menu bar ----
    // Whether the menu (searched through nested menus) exists.
    virtual bool MenuExists(int16_t /*menuId*/) const { return false; }
    // kelMenuBar::TruncateMenu: removes the items from `position` on.
    virtual void TruncateMenu(int16_t /*menuId*/, int16_t /*position*/) {}
    // Appends an item with a command id to a menu.
    virtual void AppendItem(int16_t /*menuId*/, const char* /*text*/, int32_t /*commandId*/, bool /*enabled*/,
                            bool /*checked*/) {}
    virtual void CheckItem(int16_t /*menuId*/, int16_t /*item*/, bool /*checked*/) {}
    virtual void EnableItem(int16_t /*menuId*/, int16_t /*item*/, bool /*enabled*/) {}

    // ---- messages ----

    // ---- data-entry bar, drawing window ----
    virtual bool HasEditBar() const { return false; }
    virtual void EditBar_SetPlaneKind(int /*kind*/, bool /*redraw*/) {}
    // win_ActivateWindow of the current drawing window, then view command 1 (redraw).
    virtual void ActivateDrawWindow() {}
    virtual void win_RefreshStatusAreas() {}

    // ---- cursor state ----
    virtual Pt3D CursorPoint() const { return Pt3D(); }
    virtual void SetCursorOption(int /*option*/, int /*value*/) {}

    // ---- the work-plane dialog: nonzero for OK (the record then holds the edits) ----
    virtual int RunWorkPlaneDialog(CPDialogRecord* /*record*/) { return 0; }

    // ---- curves ----
    // CurveClass::Evaluate (mode 1) of a curve entity at t; false when it cannot be evaluated.
    virtual bool CurveClass_Evaluate(const EntData& /*curve*/, double /*t*/, Pt3D* /*point*/) const {
        return false;
    }

    // ---- undo bracket (UndoList::InitList / CloseList of the current history) ----
    // The changes themselves are recorded through the calls of modeling/undo/hook/undo.h.
    // InitList: 1 when a command was opened; 0 when there is no history.
    virtual int16_t undo_InitList(const char* /*name*/) { return 0; }
    // CloseList: 0 when the command recorded nothing and was dropped.
    virtual int16_t undo_CloseList() { return 0; }
};

// The installed services (a default instance when none is installed). The
// caller keeps ownership; null restores the default.
CPServices& cp_Services();
void cp_SetServices(CPServices* services);

// Installs services for the life of a scope and restores the previous ones.
class CPServicesScope {
  public:
    explicit CPServicesScope(CPServices* services);
    ~CPServicesScope();
    CPServicesScope(const CPServicesScope&) = delete;
    CPServicesScope& operator=(const CPServicesScope&) = delete;

  private:
    CPServices* previous_;
};
