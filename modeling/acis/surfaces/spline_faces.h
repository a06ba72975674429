// Spline faces from control data: the B-spline surface record the program passes
// between the kernel and the readers, writers and surface entities (TrimData), faces
// built from a record or from loose control arrays (coincident boundary rows and
// columns dropped first when asked), a face rebuilt from its own record, the record of
// an entity's face, and a face fitted through a grid of points.
//
// Control points are u-major: the point with u index i and v index j is element
// i * countV + j, with one weight per point. Data are checked before the kernel sees
// them: knots = points + degree + 1 in each direction, knots that never decrease,
// weights above 0, at least two points each way. Rejected data leave the target's body
// as it was.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class EntData;
namespace tvk::geom {
struct SurfaceSplineRecord;
}

// One tensor-product B-spline surface. The record owns its four arrays, allocated with
// MEM_Alloc by the fillers below; a filler overwrites the array fields, so arrays the
// record held before are the caller's to free first.
struct TrimData {
    int32_t dimension = 0;
    int16_t rationalU = 0, rationalV = 0;
    int32_t countU = 0, countV = 0;
    int16_t formU = 0, formV = 0;
    int16_t poleU = 0, poleV = 0;
    int16_t degreeU = 0, degreeV = 0;
    int32_t knotCountU = 0, knotCountV = 0;
    double* weights = nullptr;
    double* knotsU = nullptr;
    double* knotsV = nullptr;
    Pt3D* points = nullptr;

    // Every field zero and every pointer null.
    static void Clear(TrimData* record);
    // Frees the arrays that are present and nulls their pointers (the counts and codes
    // stay as they were).
    static void Free(TrimData* record);
};

// Within this distance two rows (columns) of control points are one.
inline constexpr double GEI_COINCIDENT_ROWS = 1e-9;

// Drops a first or last row (fixed u index) or column (fixed v index) of control points
// that repeats its neighbour, in place: the counts, knots, points and weights are changed.
// With each row or column goes the knot next to the clamped end of that direction (index
// degree + 1 at the start, knot count - degree - 2 at the end), so the span stays whole.
// Columns are tested before rows. The number of rows and columns dropped.
int GEI_DropDegenerateRows(int degreeU, int32_t* countU, int32_t* knotCountU, double* knotsU, int degreeV,
                           int32_t* countV, int32_t* knotCountV, double* knotsV, Pt3D* points,
                           double* weights);

// Why loose control data cannot make a face (null when they can); the arrays are only
// read.
const char* GEI_SplineDataFault(int degreeU, int32_t countU, int32_t knotCountU, const double* knotsU,
                                int degreeV, int32_t countV, int32_t knotCountV, const double* knotsV,
                                const Pt3D* points, const double* weights);

// The readers' entry: a face of the loose arrays given to the target (weights may be
// null: all 1). With `dropDegenerate` set, coincident boundary rows and columns go first
// (the arrays change in place). 1 when the target holds the face; 0 for a null point
// array, data that fail the checks or a kernel failure, each reported with one message.
int16_t GEI_MakeSplineFaceFromArrays(int degreeU, int16_t rationalU, int32_t countU, int32_t knotCountU,
                                     double* knotsU, int degreeV, int16_t rationalV, int32_t countV,
                                     int32_t knotCountV, double* knotsV, Pt3D* points, double* weights,
                                     EntData* target, int16_t dropDegenerate);

// A face of the record given to the target; reported as above. 0 for a null record.
int16_t GEI_MakeSplineFace(const TrimData* record, EntData* target);

// The target's face rebuilt from its own record: only a target that holds a body
// already; nothing is reported.
int16_t GEI_RebuildSplineFace(EntData* target, const TrimData* record);

// The record of the first face of the entity's body in model space (a face of another
// kind converted over its parameter box); the entity's body is not changed. 1 with the
// record filled (its arrays allocated); 0, the record as it was, otherwise.
int16_t GEI_GetFaceSplineData(const EntData* entity, TrimData* record);

// The kernel's spline data as a record (its arrays allocated). 1 with the record filled;
// 0, the record as it was, when the arrays cannot be allocated.
int16_t GEI_SplineDataToTrimData(const tvk::geom::SurfaceSplineRecord& data, TrimData* record);

// A face through a grid of countU x countV points (u-major) given to the target:
// approximated within the tolerance (above 0), else interpolated. 0 for a null grid
// or one the kernel cannot fit (reported).
int16_t GEI_FitSplineFace(int32_t countU, int32_t countV, double tolerance, const Pt3D* grid,
                          EntData* target);
