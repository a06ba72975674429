// SurfClass: the plane surface entity (type 2).
//
// Its main kind (subtype 10) is an infinite plane shown as a square about its
// centre: a unit normal and two in-plane axes orient it, nine def points (the
// centre, the four corners, the four edge midpoints) are its handles, the
// corners push it along its normal and the edge midpoints tilt it. A plane
// with clipping on cuts every view open at it (the redraw gives it one of the
// six OpenGL clip planes) and fills the sections of the solids it cuts with
// caps (plane_draw.cpp). Subtype 73 is the sketch mode's axis marker (three
// arrows from the centre). The older kinds (11, 13 to 17, 20, 21, 24) only
// load, draw their outline and save.
//
// The plane has no kernel body; its orientation is kept as two angles about
// the reference frame the creating tool set, so that the tilt handles turn it
// by whole angles and snap to 45 degrees.
//
// Files: plane.cpp (fields, sizes, angles, drags, undo, copies), plane_io.cpp
// (the document record and kind), plane_draw.cpp (drawing, handles, caps and
// picks).
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "modeling/acis/session/operations.h"
#include "modeling/cad_entities/entity/entdata.h"

class SolidClass;

// The kinds of a plane surface.
inline constexpr uint8_t PLANE_SUBTYPE = 10;
inline constexpr uint8_t PLANE_AXIS_MARKER = 73;
// The def points of a styled plane: centre, corners 1..4, edge midpoints 5..8.
inline constexpr int32_t PLANE_HANDLE_COUNT = 9;
// The remembered pointer position that means "no previous drag event".
inline constexpr double PLANE_NO_POSITION = -100000.0;
// Cap colour modes: none, each solid's own colour, the plane's pen colour, the cap colour.
inline constexpr int32_t PLANE_CAPS_NONE = 0;
inline constexpr int32_t PLANE_CAPS_SOLID_COLOR = 1;
inline constexpr int32_t PLANE_CAPS_PEN_COLOR = 2;
inline constexpr int32_t PLANE_CAPS_CAP_COLOR = 3;
// The hover cursors of a plane's handles: move, and turn.
inline constexpr int16_t PLANE_CURSOR_MOVE = 20;
inline constexpr int16_t PLANE_CURSOR_TURN = 125;
// The newest record version.
inline constexpr int16_t PLANE_RECORD_VERSION = 5;

// The plane's own fields from the normal on: one plain block, so that the undo
// snapshot copies it whole.
struct PlaneFields {
    Pt3D normal;
    Pt3D xAxis;
    Pt3D yAxis;
    Pt3D refNormal;
    Pt3D refXAxis;
    Pt3D refYAxis;
    double firstAngle = 0.0;
    double secondAngle = 0.0;
    double spare[2] = {0.0, 0.0};
    double sizeTolerance = 0.001;
    uint8_t clipping = 0;
    int32_t clipSlot = -1;
    int32_t sizeStyle = 0;
    int32_t currentHandle = -1;
    int32_t capMode = PLANE_CAPS_PEN_COLOR;
    Color8 capColor{0, 0, 0};
    uint8_t capsSelectedOnly = 0;
};
static_assert(std::is_trivially_copyable_v<PlaneFields>, "snapshots are copied as bytes");

// A plane is also the kernel interface's plane surface: the cutter of splits and shaves.
class SurfClass : public EntData, public KernelPlaneSurface {
  public:
    // Type 2, subtype 10, the defaults of the fields, the pen's arrowheads off,
    // transparent byte 1; the size tolerance 0.001 in the document's unit.
    SurfClass();
    ~SurfClass() override;

    PlaneFields fields;

    // ---- EntData ----
    int WriteData(FILE* stream, signed char mode, int generation) override;
    int ReadData(FILE* stream, signed char mode) override;
    int16_t Undo(int action, int32_t value) override;
    // The legacy kinds' outline (four runs along the face boundary); nothing for planes.
    void Tessellate(int kind, double a, double b) override;
    void GetExtents(int flags, Pt3D* min, Pt3D* max) override;
    // Handle drags (mode 1, one entity selected: tilt by an edge midpoint, push
    // by a corner) and ordinary moves; see plane.cpp.
    void Transform(int kind, Matrix3D matrix) override;
    EntData* Clone(const Matrix3D& matrix) const override;
    int Pick(PickRequest* request, PickResult* hit, void* hitData) override;
    void DrawDefPoints(int mode, int marker) override;
    void Draw(int mode) override;
    // SetAngles (first, second + 180).
    void Reverse() override;
    bool SetSurfaceStyle(int style) override;
    // SetCapColor.
    void SetSecondColor(int mode, const Color8& color) override { SetCapColor(mode, color); }
    // HoverCursor.
    int PickPriority() const override { return HoverCursor(); }
    bool ModelValuesInRange() const override;

    // ---- KernelPlaneSurface ----
    uint8_t SurfaceSubtype() const override { return IsSubType(); }
    // The centre and the unit normal (subtypes 10 and 73).
    bool SurfacePlane(Pt3D* point, Pt3D* normal) const override;

    // ---- orientation and size ----
    // Resets to the reference frame, re-places the handles, stores both angles
    // normalised and turns about the X axis by the first, then about the turned
    // Y axis by the second, both through the centre.
    void SetAngles(double first, double second);
    // SetAngles with the angles of the direction; a zero direction changes nothing.
    void SetNormal(const Pt3D& direction);
    // The two angles of a direction in the reference frame (degrees, not normalised).
    void AnglesOf(const Pt3D& direction, double* first, double* second) const;
    // 0 <= a < 360 stays; 360 and above reduce modulo 360 (fraction kept); a
    // negative value becomes 360 minus the reduction of its magnitude (so -360 gives 360).
    static double NormalizeAngle(double angle);
    // Subtype 10: the def points for the style (the centre alone for style 0).
    void PlaceHandles(double factor);
    // The square's corners for the factor (-r X + r Y, r X + r Y, r X - r Y,
    // -r X - r Y, the first again; r the view length of 10 pixels); style 1's
    // negative factor fits the model (30 without a finite model box).
    void ComputeSquare(Pt3D out[5], double factor) const;
    // The size factor of a style: -1 for 1, 15 for 3, 30 for 4, 50 for 5, else 1.
    static double StyleFactor(int style);
    // The X and Y axes, made from the normal (and stored) when either is zero.
    void EnsureAxes();
    Pt3D Centre() const { return HasPoints() ? RefPts(0) : Pt3D(); }

    // ---- caps, cursor, legacy kinds ----
    // Mode 2 copies the pen colour, 3 and above the given colour; 0 and 1 keep the cap colour.
    void SetCapColor(int mode, const Color8& color);
    // The cursor over the plane: 20 over the centre and corners, 125 over an
    // edge midpoint with one entity selected, 0 without a handle.
    int16_t HoverCursor() const;
    static bool IsLegacyKind(uint8_t subtype);
    // The point at fractions of the entity's face; the legacy kinds keep no
    // face of their own, so 0 whenever none is found.
    int16_t EvalAt(double u, double v, Pt3D* out) const;
    // The facet-mesh request of the legacy kinds: nothing to make.
    bool MakeFacetMesh() { return true; }

    // ---- drawing (plane_draw.cpp) ----
    void DrawHandles(int style, int mode);
    void DrawPlane(int mode);
    // Fills the section of one solid cut by this plane through the stencil
    // buffer; nothing without a clip slot of this redraw.
    void DrawCap(SolidClass& solid, int mode);
    // The plane as one filled quad of the given half size in the cap colour.
    void DrawCapQuad(double halfSize);
    // The quad's half size that covers every section: the model's and the
    // view's extents as seen from the plane's centre.
    double CapHalfSize() const;
    // The handle whose screen image lies within `pixels` of a screen point; -1 none.
    int32_t HandleAtScreen(int32_t x, int32_t y, int32_t pixels) const;

    // The heap block the plane owns (nothing fills it yet); freed with the plane.
    std::vector<uint8_t>* OwnedBlock() const { return ownedBlock_.get(); }
    void SetOwnedBlock(std::unique_ptr<std::vector<uint8_t>> block) { ownedBlock_ = std::move(block); }
    uint16_t TransientWord() const { return transient_; }
    void SetTransientWord(uint16_t word) { transient_ = word; }
    // Copies a snapshot back (the undo restore): the fields, the dependents
    // marked, the transient word cleared and the owned block freed.
    void RestoreFields(const PlaneFields& snapshot);

    // Styled planes keep their size in pixels: the handles are placed again
    // when the view's length of 10 pixels changed since they were placed
    // (another zoom, or a plane read from a document).
    void KeepPixelSize();

  private:
    uint32_t reservedHandle_ = 0;
    // The view length of 10 pixels the handles were placed with; 0 when unknown.
    double placedLength_ = 0.0;
    uint16_t transient_ = 0;
    std::unique_ptr<std::vector<uint8_t>> ownedBlock_;
    // Rotates the def points and the frame about an axis through a point.
    void Rotate(const Pt3D& point, const Pt3D& axis, double degrees);
    void RefreshDerived();
};

// The plane of an entity; null for anything else.
SurfClass* plane_Of(EntData* entity);
const SurfClass* plane_Of(const EntData* entity);
// A styled plane of subtype 10 through a point with a normal (reference frame
// the normal and its frame axes), size style 0 when the view has no size yet.
SurfClass* plane_New(const Pt3D& centre, const Pt3D& normal, int style);

// The document kind of type 2.
void plane_RegisterDocumentKind();
void plane_UnregisterDocumentKind();

// The clip slot a visible plane with clipping on was given by this redraw; -1 none.
int plane_ClipSlot(const EntData& entity);
// The clipping switch of a plane (the undo history's surface boolean).
bool plane_GetClipping(const EntData& entity, int32_t* value);
void plane_SetClipping(EntData& entity, int32_t value);
// A point and the normal of a plane (subtype 10 or 73); false for anything else.
bool plane_PointAndNormal(const EntData& entity, Pt3D* point, Pt3D* normal);
// The redraw's clip-plane surface: a visible plane of subtype 10 with clipping on.
bool plane_ClipPlaneSurface(const EntData& entity, Pt3D* point, Pt3D* direction);
// Stores the slot a redraw gave a plane.
void plane_SetClipSlot(EntData& entity, int slot);
// Every plane's clip slot becomes -1 (at the start of each redraw, so that a
// plane beyond the sixth keeps no slot of an earlier one).
void plane_ResetClipSlots();

// The program-wide drag memory: the pointer position of the last handle-drag
// event (PLANE_NO_POSITION each way when none) and the 45-degree snap's counter.
Pt3D plane_LastPointer();
void plane_ResetDrag();
// The angle-snap switch of the plane tilts (off by default).
void plane_SetAngleSnap(bool on);
bool plane_AngleSnap();

// What a plane asks of the subsystems above it; each default does nothing.
class PlaneServices {
  public:
    virtual ~PlaneServices() = default;
    // sketch_FollowPlane: the sketch a plane carries follows the plane's move.
    virtual void sketch_FollowPlane(SurfClass& /*plane*/, const Matrix3D& /*matrix*/) {}
    // sketch_IsActive: the sketch mode is running.
    virtual bool sketch_IsActive() const { return false; }
    // The pointer's world position at the drag event being applied; false when
    // not known (the move's own offset then stands for the pointer's travel).
    virtual bool PointerPosition(Pt3D* /*out*/) const { return false; }
    // The number of entities in the selection set.
    virtual int32_t SelectedCount() const { return 0; }
};
PlaneServices& plane_Services();
void plane_SetServices(PlaneServices* services);
