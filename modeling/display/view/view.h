// ViewClass: the camera through which a drawing window shows the model.
//
// A view holds a world-to-view transform and its inverse (row vectors: a point
// p maps to p x M), the camera's eye, reference and up points, the visible
// rectangle of the view plane with its depth range (the view window), the
// screen rectangle it maps to, the pixel scales, a perspective switch with its
// eye distance, and a ring of eight earlier windows for "previous view".
//
// Spaces and conventions:
//   - world: the model's coordinates;
//   - view: world x view matrix; x to the right and y up on the view plane
//     z = 0, z towards the viewer;
//   - screen: the window's 16-bit client pixels, x to the right, y downwards.
// Every conversion to pixels adds 0.5 before truncating towards zero and then
// clamps, so that nothing beyond 16 bits ever reaches the drawing layer.
//
// Views are entities (type 23) so that the document saves, reads and lists
// them with the same machinery as model entities; they live in ViewList, never
// in the model list, and never draw themselves (the hidden byte is set). The
// standard views have subtypes 1 to 8, user views 20, the work-plane view 200.
//
// gWindowView is the current drawing window's view; gCurView is the view
// through which everything is drawn, picked and transformed (the active
// drawing view's own view while one is active). Both change only through
// view_SetCurrent, which also points the entity model's CurrentView and
// WindowView at them.
//
// The view implements the three small view interfaces that the layers below it
// declare (ModelView for extents, CPView for the work plane, KernelView for the
// kernel's hidden lines). What the view
// needs of windows, menus, dialogs and input goes through ViewHost
// (view_host.h).
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/kernel_view.h"
#include "modeling/cad_entities/model/extents_view.h"
#include "modeling/cad_entities/workplane/cp_services.h"
#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

// Subtypes of views.
inline constexpr uint8_t VIEW_SUBTYPE_NEW = 0;
inline constexpr uint8_t VIEW_SUBTYPE_FIRST_STANDARD = 1;
inline constexpr uint8_t VIEW_SUBTYPE_LAST_STANDARD = 8;
inline constexpr uint8_t VIEW_SUBTYPE_NAMED = 20;
inline constexpr uint8_t VIEW_SUBTYPE_WORK_PLANE = 200;

// The name field: at most 255 characters and a terminating zero.
inline constexpr int VIEW_NAME_SIZE = 256;
// The version of the "View" record.
inline constexpr int16_t VIEW_RECORD_VERSION = 1;
// Slots of the old-view ring.
inline constexpr int VIEW_RING_SIZE = 8;
// The text id of a new view's name.
inline constexpr uint32_t VIEW_STR_DEFAULT_NAME = 563;

// Pixel clamps of the screen mapping.
inline constexpr int VIEW_PIXEL_MAX = 32735;
inline constexpr int VIEW_PIXEL_MIN = -32736;
inline constexpr int VIEW_SCREEN_LIMIT = 16000;
inline constexpr int VIEW_OUTPUT_LIMIT = 32700;

// A view window: lower and upper corner in view space.
struct ViewWindow {
    Pt3D min;
    Pt3D max;
};

// The view's own fields, in record order; a plain value that a clone copies whole.
struct ViewData {
    std::array<char, VIEW_NAME_SIZE> name{};
    Matrix3D matrix;   // world to view
    Matrix3D inverse;  // view to world
    // The display-mode record: the render mode of the window whose view this
    // was when its document was saved (a drawing mode 1 to 8), and a copy of
    // it. The two are equal when the record carries a mode; views that never
    // carried one hold 1 and 0 (the defaults, and every older document).
    int16_t displayMode = 1;
    int16_t displayModeCopy = 0;
    Pt3D eye;
    Pt3D reference;
    Pt3D up;      // the camera's up direction (a unit vector for the cameras set here)
    Pt3D normal;  // the viewing direction, from the eye towards the reference point
    Pt3D viewMin{0.0, 0.0, -1000.0};
    Pt3D viewMax{1000.0, 1000.0, 1000.0};
    int16_t sMinX = 0;
    int16_t sMaxX = 0;
    int16_t sMinY = 0;
    int16_t sMaxY = 0;
    double xScale = 1.0;  // pixels per view unit
    double yScale = 1.0;  // kept equal to xScale
    double depth = 0.0;
    // The eight windows before the current one: [component][slot], components
    // minimum x, y, z, maximum x, y, z.
    std::array<std::array<double, VIEW_RING_SIZE>, 6> ring{};
    double requestedDepthLow = -1.0;
    double requestedDepthHigh = 1.0;
    double perspectiveAngle = 60.0;       // degrees; stored only
    double perspectiveDistance = -100.0;  // |d| is the eye distance; perspective on when > 0
    int16_t drawingViewFlag = 0;          // 1 for a drawing view's own view
    uint8_t ringIndex = 0;                // the slot the next push writes
};

class ViewClass : public EntData, public ModelView, public CPView, public KernelView {
  public:
    // Defaults of ViewData; the name from the text of VIEW_STR_DEFAULT_NAME.
    ViewClass();
    ~ViewClass() override;

    ViewData& Data() { return data_; }
    const ViewData& Data() const { return data_; }

    // ---- name ----
    const char* GetViewName() const { return data_.name.data(); }
    // Copies at most 255 characters (null empties it).
    void SetViewName(const char* name);

    // ---- perspective: the sign of one number carries the switch ----
    // True when the perspective distance is greater than 0.
    bool IsPerspective() const final { return data_.perspectiveDistance > 0.0; }
    // On: distance := |distance|; off: distance := -|distance|.
    void SetPerspective(int16_t on);
    // |distance|; a stored 0 (or NaN) first becomes -100.
    double GetPerspectiveDistance();
    // |distance| without changing the view: 100 for a stored 0 or NaN.
    double EyeDistance() const;
    // Keeps the switch: distance := +|d| when on, -|d| when off.
    void SetPerspectiveDistance(double d);

    // SMinX = left, SMinY = top, SMaxX = right, SMaxY = bottom.
    void SetScreenExtents(int16_t left, int16_t top, int16_t right, int16_t bottom);

    // ---- world, view and screen (view_mapping.cpp) ----
    // Carries world points into view space in place, with the perspective
    // divide when perspective is on. The last argument is not used.
    void WorldToViewPoints(int32_t count, Pt3D* points, int unused = 0) const final;
    // Undoes the perspective divide of a view-space point and carries it to world.
    Pt3D PerspectiveToWorld(const Pt3D& view) const;
    // A view-space point times the inverse matrix (no perspective undone).
    void ViewToWorld(double x, double y, double z, double* wx, double* wy, double* wz) const;
    void ScreenToView(int16_t sx, int16_t sy, double* x, double* y, double* z) const;
    void ScreenToViewD(double sx, double sy, double* x, double* y, double* z) const;
    // The world point on the view plane under a pixel; each output may be null.
    void ScreenToWorld(int16_t sx, int16_t sy, double* x, double* y, double* z) const;
    void ScreenToWorldD(double sx, double sy, double* x, double* y, double* z) const;
    // Rounded and clamped twice (to +-16000, or +-32700 in an output pass); each output may be null.
    void ViewToScreen(double x, double y, double z, int16_t* sx, int16_t* sy) const;
    // Unrounded, unclamped.
    void ViewToScreenD(double x, double y, double z, double* sx, double* sy) const;
    // A world point to pixels, clamped once to [-32736, 32735].
    void PointToScreen(const Pt3D& world, int16_t* sx, int16_t* sy) const final;
    void WorldToScreen(double x, double y, double z, int16_t* sx, int16_t* sy) const;
    void WorldToScreenD(double x, double y, double z, double* sx, double* sy) const;

    // ---- the view window (view_mapping.cpp) ----
    // Shows the box (any corner order) whole and centred with square pixels,
    // pushing the window shown before onto the old-view ring. Refused (nothing
    // changes) for a box under 0.0001 in both directions or not finite, and for
    // a screen rectangle narrower or lower than 2 pixels. True when accepted.
    bool SetViewWindow(double x0, double y0, double z0, double x1, double y1, double z1);
    // Stores the box (widened by the margin rule when margin is set) with the
    // camera's depth, then shows it as SetViewWindow does; the ring receives
    // the window shown before the call.
    bool SetViewExtents(double x0, double y0, double z0, double x1, double y1, double z1, int16_t margin);
    // The current window's size becomes the screen rectangle; the view's own
    // window is shown again on it.
    void RefitToCurrentWindow();
    // The window shown now.
    ViewWindow CurrentWindow() const { return {data_.viewMin, data_.viewMax}; }

    // ---- standard frames (view_frame.cpp) ----
    // Puts the camera of a standard-view code (1 to 8, 30 to 37, 39) on the
    // view; aerospace != 0 uses the aerospace table. Any other code is logged
    // ("Not implemented!") and changes nothing; false then.
    bool SetStandardView(int code, int16_t aerospace);

    // ---- cameras (view_camera.cpp) ----
    // Camera from eye, target and up; 0 (inverse kept) when the matrix is singular.
    int16_t SetEyeAndTarget(const Pt3D& eye, const Pt3D& target, const Pt3D& up);
    // The camera for the renderers: eye, target, near and far distances.
    void GetEyeAndTarget(Pt3D* eye, Pt3D* target, double* nearDistance, double* farDistance,
                         int16_t perspective) const override;
    void OppositeView();
    void TurnAround();
    void RotateAboutViewAxis(int16_t axis, const Pt3D& centre, double degrees);

    // ---- commands (view_commands.cpp) ----
    void DoCommand(int16_t command);
    void Zoom(int16_t kind, double factor);
    void ZoomAboutPoint(int16_t x, int16_t y, double factor);
    void ZoomWindow(int16_t kind, int16_t x0, int16_t y0, int16_t x1, int16_t y1);
    void Fit(int16_t selectedOnly, int16_t redraw);
    void SetScale(double scale);
    double GetZoomPercent() const;
    void PushOldView();
    void PreviousView(int16_t redraw);
    double Scroll(int16_t vertical, double value);
    void SetViewAngle(double radians);
    double GetViewAngle(int16_t smaller);

    // ---- the entity ----
    int WriteData(FILE* stream, signed char mode, int generation) override;
    int ReadData(FILE* stream, signed char mode) override;
    // A named copy (subtype 20, new id, selected cleared), not in any list; null
    // when it cannot be made.
    EntData* Clone(const Matrix3D& unused) const override;

    // ---- ModelView and CPView ----
    void GetViewWindow(double* left, double* right, double* top, double* bottom) const override;
    Pt3D ViewDirection() const override;
    void WorldToScreenD(const Pt3D& world, double* sx, double* sy) const override;
    Pt3D ScreenToWorld(int x, int y) const override;
    Pt3D ViewToWorld(const Pt3D& view) const override;
    Pt3D ScreenToViewPlane(double sx, double sy) const override;
    void VisibleWindow(double* left, double* right) const override;
    EntRect ScreenRect() const override;
    uint8_t SubType() const override { return Flags().subType; }

    // ---- KernelView ----
    // The stored normal: from the eye towards the reference point.
    Pt3D ViewNormal() const override { return data_.normal; }

    // ---- internal steps shared by the view's own operations ----
    // Shows a box as SetViewWindow does; pushes `shown` onto the ring when given.
    bool ShowWindow(const double corners[6], const ViewWindow* shown);
    // SetViewExtents whose ring entry is `shown` (null: push nothing).
    bool ShowExtents(double x0, double y0, double z0, double x1, double y1, double z1, int16_t margin,
                     const ViewWindow* shown);
    // Pushes a window onto the old-view ring (x and y only).
    void PushWindow(const ViewWindow& window);

  private:
    // x and y of a world point in view space, perspective divide included.
    void ViewXY(const Pt3D& world, double* x, double* y) const;

    ViewData data_;
};

// The first clamp of every conversion to pixels: values above 32735 give
// 32735, below -32736 (and NaN) give -32736, the rest are truncated towards
// zero. On x86-64 it is a max, a min and a truncation, without branches
// (MAXSD gives its second operand for a NaN).
inline int16_t view_ClampPixel(double f) {
#if defined(__SSE2__)
    __m128d v = _mm_max_sd(_mm_set_sd(f), _mm_set_sd(VIEW_PIXEL_MIN));
    v = _mm_min_sd(v, _mm_set_sd(VIEW_PIXEL_MAX));
    return static_cast<int16_t>(_mm_cvttsd_si32(v));
#else
    f = f > VIEW_PIXEL_MIN ? f : static_cast<double>(VIEW_PIXEL_MIN);
    f = f < VIEW_PIXEL_MAX ? f : static_cast<double>(VIEW_PIXEL_MAX);
    return static_cast<int16_t>(static_cast<int>(f));
#endif
}

// Whether a matrix needs no homogeneous divide: its last column is exactly
// (0, 0, 0, 1) (either zero). Compared as bit patterns, which costs less than
// four floating-point comparisons on every point drawn.
inline bool view_IsAffine(const double (&m)[4][4]) {
    uint64_t a, b, c, w;
    std::memcpy(&a, &m[0][3], sizeof a);
    std::memcpy(&b, &m[1][3], sizeof b);
    std::memcpy(&c, &m[2][3], sizeof c);
    std::memcpy(&w, &m[3][3], sizeof w);
    return ((a | b | c) << 1) == 0 && w == 0x3FF0000000000000ULL;
}

// PointToScreen runs for every point drawn: it is inline, and an affine
// camera (every camera this module sets) is computed on the spot.
__attribute__((always_inline)) inline void ViewClass::ViewXY(const Pt3D& w, double* x, double* y) const {
    const double(&m)[4][4] = data_.matrix.m;
    if (!view_IsAffine(m)) {
        Pt3D p = w;
        WorldToViewPoints(1, &p);
        *x = p.x;
        *y = p.y;
        return;
    }
    double vx = w.x * m[0][0] + w.y * m[1][0] + w.z * m[2][0] + m[3][0];
    double vy = w.x * m[0][1] + w.y * m[1][1] + w.z * m[2][1] + m[3][1];
    if (IsPerspective()) {
        const double d = data_.perspectiveDistance;
        const double z = w.x * m[0][2] + w.y * m[1][2] + w.z * m[2][2] + m[3][2];
        const double zd = z - d;
        if (zd < -0.001) {
            const double r = 1.0 / zd;
            vx = ((data_.viewMax.x + data_.viewMin.x) / 2.0 * z - d * vx) * r;
            vy = ((data_.viewMax.y + data_.viewMin.y) / 2.0 * z - d * vy) * r;
        }
    }
    *x = vx;
    *y = vy;
}

__attribute__((always_inline)) inline void ViewClass::PointToScreen(const Pt3D& world, int16_t* sx,
                                                                    int16_t* sy) const {
    double x = 0.0;
    double y = 0.0;
    ViewXY(world, &x, &y);
    const ViewData& v = data_;
    *sx = view_ClampPixel(v.sMinX + ((x - v.viewMin.x) * v.xScale + 0.5));
    *sy = view_ClampPixel(v.sMaxY - ((y - v.viewMin.y) * v.yScale + 0.5));
}

// ---- the current views ----
// The current drawing window's view and the view everything is drawn through;
// null when there is no drawing window.
extern ViewClass* gWindowView;
extern ViewClass* gCurView;

// gWindowView := view; gCurView := the active drawing view's own view, or the
// view itself. Keeps the entity model's CurrentView and WindowView in step. No redraw.
void view_SetCurrent(ViewClass* view);
// Sets both globals as given (drawing-view context switches) and keeps the
// entity model's pointers in step.
void view_SetViews(ViewClass* windowView, ViewClass* curView);
// The live view (type 23, delete state 0, shown) an element holds, or null.
ViewClass* view_LiveViewAt(const EntListElement* element);
// Whether an entity is a live view.
bool view_IsLive(const EntData* entity);
