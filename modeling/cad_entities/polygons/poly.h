// The polygon entity (type 7): a closed planar outline that keeps how it was
// made. Its def points hold what the user picked (a centre, a corner, a
// radius point, the vertices of a free polygon); a plane frame and a few
// numbers complete the shape, and the subtype says how the outline is built
// from them (poly_outline.cpp). The outline is the entity's display points,
// drawn as one polyline and optionally filled with a pattern in a fill colour.
//
// The polygon answers the kernel interface's polygon questions
// (KernelPolygonProfile), so that extrusions, lathes, sweeps, cutouts and
// add-ons take its outline as a profile.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "modeling/acis/session/operations.h"
#include "modeling/appstate/pen.h"
#include "modeling/cad_entities/entity/entdata.h"

class kelList;

// Subtypes: how the outline is built.
enum PolySubtype : uint8_t {
    POLY_RECT = 1,              // rectangle from 1, 2 or 3 def points (RectCorners)
    POLY_RECT_ROUNDED = 2,      // with rounded corners of the corner radius
    POLY_RECT_CIRCLE = 3,       // the circle inscribed in the rectangle
    POLY_RECT_CONIC = 4,        // with conic corners of rho = count or shape
    POLY_FREE = 5,              // the def points themselves
    POLY_CURVES = 6,            // gathered from the LINK_POLYGON parents
    POLY_INSCRIBED = 7,         // regular: centre, a vertex
    POLY_CIRCUMSCRIBED = 8,     // regular: centre, the middle of an edge
    POLY_RECT_CENTRE = 9,       // centre, corner, on the plane axes
    POLY_RECT_CORNERS = 10,     // two opposite corners, on the plane axes
    POLY_RECT_ROT_CENTRE = 11,  // centre, middle of a side, a corner
    POLY_RECT_ROT_CORNER = 12,  // corner, end of the first side, a point on the opposite side
    POLY_STAR = 13,             // centre, outer vertex, inner vertex
};

// Limits of the regular polygon and the star.
inline constexpr int POLY_MIN_SIDES = 3;
inline constexpr int POLY_MAX_SIDES = 100;
inline constexpr int POLY_MAX_STAR_POINTS = 50;

// The polygon block: what undo saves and restores and a copy takes whole.
struct PolyBlock {
    int32_t starMode = 0;     // star only: 0 inner vertices halfway, else at def point 2's angle
    uint8_t outline = 1;      // the outline is drawn
    uint8_t fillPattern = 0;  // 0 not filled
    uint8_t normalReversed = 0;
    double cornerRadius = 0;  // subtype 2; subtype 3 stores its circle's radius here
    double countOrShape = 0;  // sides, star points, the two-point construction, or rho
    Pt3D xAxis{1, 0, 0};
    Pt3D yAxis{0, 1, 0};
    Color8 fillColor{5, 5, 5};
    Color8 secondColor{255, 255, 255};
    Color8 thirdColor{255, 255, 255};
    double width = 0;  // subtypes 9-12, signed
    double height = 0;
};
static_assert(std::is_trivially_copyable_v<PolyBlock>, "the undo snapshot copies the block as bytes");

class PolyClass : public EntData, public KernelPolygonProfile {
  public:
    // Type 7, subtype 0; the active work plane's axes, the default pen, the
    // module's outline flag and (when filling is on) its fill pattern.
    PolyClass();
    ~PolyClass() override;

    PolyBlock& Block() { return block_; }
    const PolyBlock& Block() const { return block_; }

    // X x Y, negated when reversed.
    Pt3D GetNormal() const;
    // Copies axes[0] (X) and axes[1] (Y); 0 for null.
    int SetAxes(const Pt3D* axes);
    // Sets the size and moves the dependent def points of subtypes 9-12. 1.
    int SetWidth(double width);
    int SetHeight(double height);

    // ---- outline (poly_outline.cpp) ----
    // The outline of the subtype into out (cleared first): a closed run whose
    // last point repeats the first. False for a subtype outside 1..13 or a
    // construction that cannot run (out then empty).
    static bool BuildVertices(PolyClass* polygon, std::vector<Pt3D>* out);
    // A star's def point 2 moved to its first inner vertex (halfway between
    // the outer vertices in star mode 0); Update does it, so that the points
    // say what the outline shows.
    static void PlaceStarInner(PolyClass* polygon);
    // The rectangle of subtypes 1-4: C0..C3 and C4 = C0.
    static void RectCorners(const PolyClass* polygon, Pt3D out[5]);
    // The corner radius a rounded rectangle (subtype 2) is drawn and built with: the
    // member, or a quarter of the shorter side when the member exceeds half a side.
    // The member itself is not changed.
    static double UsedCornerRadius(const PolyClass* polygon);
    // The outline points projected into the polygon's plane (normal given or its own).
    static bool GetPlanarPoints(PolyClass* polygon, const Pt3D* normal, std::vector<Pt3D>* out);
    // The outline's nearest point to q: its foot, the unit direction of its
    // segment and the parameter on it. 1.
    static int NearestOnOutline(const PolyClass* polygon, const Pt3D& q, Pt3D* foot, Pt3D* direction,
                                double* t);

    // ---- curves (poly_curves.cpp) ----
    // A new polygon of subtype 6 linked to the curves chained end to end; null
    // when the curves do not make one closed outline (nothing is linked then).
    static PolyClass* FromCurves(const std::vector<EntData*>& curves);
    // Gathers the outline of a subtype 6 polygon from its linked curves into
    // its def points; false (points untouched) without linked curves.
    static bool UpdateFromCurves(PolyClass* polygon);
    // The model curves of subtypes 2, 3 and 4 (lines and arcs, a circle, four
    // conics), not appended anywhere; the caller owns them. Empty otherwise.
    static std::vector<std::unique_ptr<EntData>> MakeCurves(const PolyClass* polygon);
    // New curves for the edges (the caller owns them): copies of the linked
    // curves of subtype 6, else one line per outline segment. 1.
    static int ExplodeToCurves(PolyClass* polygon, std::vector<EntData*>* out);
    // A free polygon (subtype 5) with the same def points, block and header
    // (a new id, not selected), updated; null without def points.
    static PolyClass* MakeFreeCopy(const PolyClass* polygon);

    // ---- EntData operations ----
    int WriteData(FILE* stream, signed char mode, int generation) override;
    int ReadData(FILE* stream, signed char mode) override;
    int16_t Undo(int action, int32_t value) override;
    void Tessellate(int kind, double a, double b) override;
    void Transform(int kind, Matrix3D matrix) override;
    EntData* Clone(const Matrix3D& matrix) const override;
    int Pick(PickRequest* request, PickResult* hit, void* hitData) override;
    int Update() override;
    void Draw(int mode) override;
    int RelinkDrawingViews(int recordUndo, int resetChildren) override;
    void Reverse() override;
    bool ModelValuesInRange() const override;

    // ---- kernel profile ----
    int16_t PolygonSubtype() const override { return IsSubType(); }
    bool PolygonPoints(std::vector<Pt3D>* points) const override;
    bool PolygonSideCurves(std::vector<std::unique_ptr<EntData>>* out) const override;

  private:
    // Update for def points already gathered: sizes, the outline, extents,
    // snap points and dependents.
    int UpdateGathered();
    // The sizes of subtypes 9-12 from their def points.
    void DeriveSizes();
    // Moves the dependent def points of subtypes 9-12 to the sizes.
    void PlacePointsForSize();
    void DrawFill(int mode);

    PolyBlock block_;
};

// The polygon of an entity, or null.
PolyClass* poly_Of(EntData* entity);
const PolyClass* poly_Of(const EntData* entity);

// Module-wide defaults of new polygons: the outline flag, and the fill
// pattern that new polygons get while filling is on.
uint8_t poly_DefaultOutline();
void poly_SetDefaultOutline(uint8_t on);
uint8_t poly_DefaultFillPattern();
// Stores the current fill pattern; filling is on for a nonzero pattern.
void poly_SetDefaultFillPattern(uint8_t pattern);
bool poly_FillingOn();

// The vector-output capture of a filled outline (world points): hands it to
// the installed writer, which sets AppSettings::DrawHandled when it wrote it.
void eps_CaptureFilledPolygon(const Pt3D* points, int count, const Color8& color, int pattern);
using PolyEpsFill = std::function<void(const Pt3D* points, int count, const Color8& color, int pattern)>;
// Installs the writer of captured fills (empty: none, the default).
void poly_SetEpsFill(PolyEpsFill writer);
