// CPClass: the work plane, the coordinate frame on which the user draws.
//
// A plane keeps two frames. The defining frame (xAxis, yAxis, normal, origin)
// is what the user defined. The effective frame (dispXAxis, ...) is what input,
// snapping and drawing use; it equals the defining frame except while the view
// looks along the plane (edge-on), when it turns to face the viewer so that
// points can still be placed. Every drawing window's document owns one active
// plane object (not in the model list); the model list holds hidden planes that
// serve as stored planes (world, current and named planes, cp_planes.h).
//
// This header holds the class with its saved form, undo and transform
// behaviour, its geometry (cp_geom.cpp), its display (cp_draw.cpp), the
// record of the active plane in the native document, and the program-wide
// active-plane pointer.
#pragma once

#include <cstdint>
#include <cstdio>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

class CPView;

// Subtypes of planes.
inline constexpr uint8_t CP_SUBTYPE_CURRENT = 0;
inline constexpr uint8_t CP_SUBTYPE_WORLD = 1;
inline constexpr uint8_t CP_SUBTYPE_NAMED = 10;

// Orientation kinds (equal to the work-plane command numbers they check).
inline constexpr int CP_KIND_WORLD = 1;
inline constexpr int CP_KIND_FRONT = 2;
inline constexpr int CP_KIND_RIGHT = 3;
inline constexpr int CP_KIND_TOP = 4;
inline constexpr int CP_KIND_VIEW = 5;
inline constexpr int CP_KIND_OTHER = 12;

// Version of the plane's saved block.
inline constexpr int16_t CP_RECORD_VERSION = 1;
// Number of points of the axes icon outline.
inline constexpr int32_t CP_ICON_POINTS = 13;

// Axis-constraint modes of ConstrainToAxis.
inline constexpr int16_t CP_CONSTRAIN_NEAREST = 0;
inline constexpr int16_t CP_CONSTRAIN_X = 1;
inline constexpr int16_t CP_CONSTRAIN_Y = 2;
inline constexpr int16_t CP_CONSTRAIN_DIAGONAL = 3;
inline constexpr int16_t CP_CONSTRAIN_NORMAL = 4;

class CPClass : public EntData {
  public:
    // A hidden plane of the given subtype with the world frame.
    explicit CPClass(uint8_t subType);
    ~CPClass() override;

    // ---- effective frame ----
    Pt3D GetXAxis() const { return dispXAxis_; }
    Pt3D GetYAxis() const { return dispYAxis_; }
    Pt3D GetNormal() const { return dispNormal_; }
    Pt3D GetOrigin() const { return dispOrigin_; }

    // ---- defining frame (the commands write it directly) ----
    Pt3D& XAxis() { return xAxis_; }
    Pt3D& YAxis() { return yAxis_; }
    Pt3D& Normal() { return normal_; }
    Pt3D& Origin() { return origin_; }
    const Pt3D& XAxis() const { return xAxis_; }
    const Pt3D& YAxis() const { return yAxis_; }
    const Pt3D& Normal() const { return normal_; }
    const Pt3D& Origin() const { return origin_; }
    const Matrix3D& MatrixA() const { return matrixA_; }
    const Matrix3D& MatrixB() const { return matrixB_; }
    Matrix3D& MatrixA() { return matrixA_; }
    Matrix3D& MatrixB() { return matrixB_; }

    // showAxes: whether the axes icon is drawn.
    uint8_t GetFlag() const { return showAxes_; }
    // Sets showAxes and the default of planes created afterwards.
    void SetFlag(uint8_t show);
    // The default of showAxes for new planes (0 at program start).
    static uint8_t DefaultShowAxes();
    // Sets showAxes of this plane only (activation keeps the window's own value).
    void SetShowAxes(uint8_t show) { showAxes_ = show; }

    // Stores the defining frame as given (no normalisation, no update of the effective frame).
    void SetAxes(const Pt3D& x, const Pt3D& y, const Pt3D& n, const Pt3D& o);
    // Copies the whole plane record (both frames, both matrices, showAxes); the entity part is untouched.
    void CopyPlane(const CPClass& source);
    // Derives the effective frame from the defining frame and the current view.
    void UpdateDisplayAxes();
    // Sets the effective frame to the screen frame of the current view (drawing views on a sheet).
    void SetDisplayToScreen();
    // Classifies the orientation of the effective frame; copies its title into
    // buffer (bounded, terminated) when buffer and size are given.
    int GetKindName(char* buffer, int size) const;

    // ---- geometry (cp_geom.cpp) ----
    // The point of the plane that the user sees at the same place on the screen.
    Pt3D WorldToPlane(const Pt3D& p) const;
    // Signed distances from the effective origin along the effective axes.
    Pt3D WorldToLocal(const Pt3D& p) const;
    Pt3D VectorToLocal(const Pt3D& v) const;
    Pt3D LocalToWorld(const Pt3D& local) const;
    Pt3D LocalVectorToWorld(const Pt3D& local) const;
    // Moves *p onto an axis line through base (modes CP_CONSTRAIN_*); other modes leave it.
    void ConstrainToAxis(int16_t mode, const Pt3D& base, Pt3D* p) const;
    // Places *p on the plane and rounds it to the lattice of the spacings. A
    // spacing that is not a positive finite number refuses the rounding: *p is
    // only placed on the plane and the answer is false.
    bool SnapToSpacing(double sx, double sy, Pt3D* p) const;
    // SnapToSpacing with the grid preferences' SnapDX and SnapDY.
    bool SnapToGrid(Pt3D* p) const;

    // ---- display (cp_draw.cpp) ----
    // Draws the grid when it is shown, then the axes icon (mode 1 draw, 0 erase).
    void DrawAxes(int16_t mode);
    // Draws the grid of the plane.
    void DrawGrid(int16_t mode);

    // ---- overridden entity operations ----
    int WriteData(FILE* stream, signed char mode, int generation) override;
    int ReadData(FILE* stream, signed char mode) override;
    int16_t Undo(int action, int32_t value) override;
    // A work plane does not move with transformed entities.
    void Transform(int kind, Matrix3D matrix) override;

  private:
    Pt3D PerspectivePlacement(const Pt3D& p) const;

    Pt3D xAxis_;
    Pt3D yAxis_;
    Pt3D normal_;
    Pt3D origin_;
    Pt3D dispXAxis_;
    Pt3D dispYAxis_;
    Pt3D dispNormal_;
    Pt3D dispOrigin_;
    Matrix3D matrixA_;
    Matrix3D matrixB_;
    uint8_t showAxes_ = 0;
};

// The active plane of the current drawing window; null while none exists. The
// drawing-window code points it at the window document's plane when a window
// becomes current.
extern CPClass* ActivePlane;

// ---- the active plane's record in the native document ----
// A short holding the type code 24, then the active plane's entity record.
// 1 when written, 0 when there is no active plane or the stream failed.
int cp_WriteActivePlane(FILE* stream, signed char mode, int generation);
// Reads that record into the read plane: 100 in stream mode 4 (nothing read);
// 1 when read; 0 when the type is not 24 (status message 853) or the entity
// record could not be read (nothing is kept). A plane block of another version
// is skipped by its length and the plane keeps the world frame.
int cp_ReadPlane(FILE* stream, signed char mode);
// After a document has loaded: makes the read plane active (no redraw), refreshes
// the window's frame and status areas, and discards the read plane.
void cp_ApplyReadPlane();
// Whether a read plane is waiting for cp_ApplyReadPlane.
bool cp_HasReadPlane();

// Start-up and shut-down hooks of the application main.
void cp_Startup();
void cp_Shutdown();
