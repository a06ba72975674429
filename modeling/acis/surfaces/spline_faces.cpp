// Spline faces from control data and the records of faces (see spline_faces.h).
#include "modeling/acis/surfaces/spline_faces.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "modeling/acis/session/internal.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/points.h"
#include "modeling/acis/session/report.h"
#include "modeling/acis/surfaces/face_services.h"
#include "modeling/base/mem.h"
#include "modeling/ports/message_port.h"
#include "platform/kernel/geometry/geom_fit.h"
#include "platform/kernel/geometry/geom_surface.h"

namespace {

constexpr uint32_t kTextBadData = 6332;
constexpr uint32_t kTextBadDataTitle = 6333;

// `why` is joined after a space to the opening sentence, so the fault texts in this file begin in
// lower case and end with a full stop.
void ShowRefusal(const char* why) {
    message_Port().MessageBox(
        3, acis_Text(kTextBadData, "The surface data cannot make a face:") + std::string(" ") + why,
        acis_Text(kTextBadDataTitle, "Spline surface"));
}

// The sheet given to the target: 1, or 0 when it needs a body and has none.
int16_t TakeSheet(const tvk::OpResult& sheet, EntData* target, bool needsBody) {
    if (needsBody && !GEI_GetBody(target).IsBody())
        return 0;
    return GEI_ReplaceBody(target, KernelObject::OfBody(sheet.body), false) != 0 ? 1 : 0;
}

bool Finite(const Pt3D& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

const char* kPointFault = "a control point is not a number.";
const char* kWeightFault = "a weight is not above 0.";

// Why the counts, degrees and knots cannot make a face (null when they can).
const char* LayoutFault(int degreeU, int32_t countU, int32_t knotCountU, const double* knotsU, int degreeV,
                        int32_t countV, int32_t knotCountV, const double* knotsV, const Pt3D* points) {
    if (points == nullptr || knotsU == nullptr || knotsV == nullptr)
        return "the control points or knots are missing.";
    if (countU < 2 || countV < 2)
        return "it needs at least two control points each way.";
    if (degreeU < 1 || degreeV < 1 || countU < degreeU + 1 || countV < degreeV + 1)
        return "a degree does not fit its control points.";
    // Degree 3 with 5 points calls for 5 + 3 + 1 = 9 knots. ViewOf computes its knot lengths from
    // this same sum, so a mismatch let through here would give the kernel a wrong array length.
    if (knotCountU != countU + degreeU + 1 || knotCountV != countV + degreeV + 1)
        return "the knots do not number the control points plus the degree plus one.";
    // Both directions go through one loop. Equal neighbours pass, since repeated knots are how the
    // ends are clamped; a NaN or infinite knot is refused with the same text as a decreasing one.
    for (const auto& [knots, count] : {std::pair{knotsU, knotCountU}, std::pair{knotsV, knotCountV}})
        for (int32_t i = 0; i < count; ++i)
            if (!std::isfinite(knots[i]) || (i > 0 && knots[i] < knots[i - 1]))
                return "the knots decrease.";
    return nullptr;
}

// The control points are handed to the kernel where they lie: a point of the program
// and one of the kernel are both three doubles x, y, z.
static_assert(sizeof(Pt3D) == 3 * sizeof(double) && sizeof(Pt3D) == sizeof(tvk::Point3) &&
              std::is_standard_layout_v<Pt3D> && std::is_standard_layout_v<tvk::Point3> &&
              offsetof(Pt3D, z) == offsetof(tvk::Point3, z));

// The kernel's view of loose arrays whose layout is sound (read in place: the kernel
// never writes them). The kernel checks the points and weights as it reads them; the
// weights go whenever there are some, as the kernel lays them out only when one is not 1.
tvk::geom::SurfaceSplineView ViewOf(int degreeU, int32_t countU, const double* knotsU, int degreeV,
                                    int32_t countV, const double* knotsV, const Pt3D* points,
                                    const double* weights) {
    // The view borrows the caller's arrays, so they must outlive its use; FaceOfArrays keeps the
    // view within its own call.
    tvk::geom::SurfaceSplineView v;
    v.degreeU = degreeU;
    v.degreeV = degreeV;
    v.countU = countU;
    v.countV = countV;
    v.knotsU = {knotsU, static_cast<size_t>(countU + degreeU + 1)};
    v.knotsV = {knotsV, static_cast<size_t>(countV + degreeV + 1)};
    // Widened before multiplying: 50000 by 50000 points is 2500000000, more than an int32_t holds.
    const size_t total = static_cast<size_t>(countU) * static_cast<size_t>(countV);
    v.poles = {reinterpret_cast<const tvk::Point3*>(points), total};
    if (weights != nullptr)
        v.weights = {weights, total};
    return v;
}

// Why the points or weights of arrays whose layout is sound cannot make a face, or null.
const char* ValueFault(int32_t countU, int32_t countV, const Pt3D* points, const double* weights) {
    const size_t total = static_cast<size_t>(countU) * static_cast<size_t>(countV);
    for (size_t i = 0; i < total; ++i)
        if (!Finite(points[i]))
            return kPointFault;
    // A NaN weight fails the comparison with 0 and an infinite one fails isfinite, so the negated
    // test catches both along with zero and negative weights.
    for (size_t i = 0; weights != nullptr && i < total; ++i)
        if (!(weights[i] > 0.0 && std::isfinite(weights[i])))
            return kWeightFault;
    return nullptr;
}

bool Same(const Pt3D& a, const Pt3D& b) {
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= GEI_COINCIDENT_ROWS;
}

}  // namespace

// Resets the fields without freeing the arrays, so a record that owns arrays goes through Free
// first or they are leaked.
void TrimData::Clear(TrimData* record) {
    if (record != nullptr)
        *record = TrimData{};
}

// Releases the four arrays with MEM_Free, matching the MEM_Alloc in GEI_SplineDataToTrimData;
// arrays from another allocator must not be hung on a record that comes here. The pointers are
// nulled, so a second call does nothing, but counts and degrees keep their old values.
void TrimData::Free(TrimData* record) {
    if (record == nullptr)
        return;
    for (void** p : {reinterpret_cast<void**>(&record->points), reinterpret_cast<void**>(&record->weights),
                     reinterpret_cast<void**>(&record->knotsU), reinterpret_cast<void**>(&record->knotsV)}) {
        if (*p != nullptr)
            MEM_Free(*p);
        *p = nullptr;
    }
}

// Compacts the caller's arrays in place and lowers the counts to match. At most one row or column
// goes at each of the four ends, so the answer is 0 to 4, and no removal brings a direction below
// two. Each removal takes one knot with it, which keeps the knot count equal to points plus degree
// plus one. Null weights are allowed; any other null pointer answers 0 with nothing touched.
int GEI_DropDegenerateRows(int degreeU, int32_t* countU, int32_t* knotCountU, double* knotsU, int degreeV,
                           int32_t* countV, int32_t* knotCountV, double* knotsV, Pt3D* points,
                           double* weights) {
    if (countU == nullptr || countV == nullptr || knotCountU == nullptr || knotCountV == nullptr ||
        knotsU == nullptr || knotsV == nullptr || points == nullptr)
        return 0;
    int32_t nu = *countU, nv = *countV;
    auto at = [&](int32_t i, int32_t j) -> Pt3D& { return points[static_cast<size_t>(i) * nv + j]; };
    // Removes row (u index) r or column (v index) c, keeping the layout u-major.
    auto removeRow = [&](int32_t r) {
        // With 4 rows of 3 points and r = 1, the 6 points from index 6 move down to index 3. The
        // ranges can overlap, hence memmove; for the last row `rest` is 0 and lowering nu is
        // enough.
        const size_t from = static_cast<size_t>(r + 1) * nv, to = static_cast<size_t>(r) * nv;
        const size_t rest = static_cast<size_t>(nu - r - 1) * nv;
        std::memmove(points + to, points + from, rest * sizeof(Pt3D));
        if (weights != nullptr)
            std::memmove(weights + to, weights + from, rest * sizeof(double));
        --nu;
    };
    auto removeColumn = [&](int32_t c) {
        // `out` never runs ahead of `in`, so copying forward in place does not overwrite a point
        // still to be read. With 2 rows of 3 and c = 0, indices 1, 2, 4, 5 land on 0, 1, 2, 3.
        size_t out = 0;
        for (int32_t i = 0; i < nu; ++i)
            for (int32_t j = 0; j < nv; ++j) {
                if (j == c)
                    continue;
                const size_t in = static_cast<size_t>(i) * nv + j;
                points[out] = points[in];
                if (weights != nullptr)
                    weights[out] = weights[in];
                ++out;
            }
        // Lowered after the loops, because `in` is computed with the old row length.
        --nv;
    };
    auto rowsSame = [&](int32_t a, int32_t b) {
        for (int32_t j = 0; j < nv; ++j)
            if (!Same(at(a, j), at(b, j)))
                return false;
        return true;
    };
    auto columnsSame = [&](int32_t a, int32_t b) {
        for (int32_t i = 0; i < nu; ++i)
            if (!Same(at(i, a), at(i, b)))
                return false;
        return true;
    };
    // The knot that goes is the first one past the clamped start (index degree + 1), or
    // the last one before the clamped end: the ends stay clamped and the span whole.
    auto dropKnot = [](double* knots, int32_t* count, int32_t at) {
        if (at < 0 || at >= *count)
            return;
        std::memmove(knots + at, knots + at + 1, static_cast<size_t>(*count - at - 1) * sizeof(double));
        --*count;
    };
    int dropped = 0;
    // The size is tested again before each removal: if three columns all coincide, the first goes,
    // nv becomes 2 and the test for the last column is skipped.
    if (nv > 2 && columnsSame(0, 1)) {
        removeColumn(0);
        dropKnot(knotsV, knotCountV, degreeV + 1);
        ++dropped;
    }
    if (nv > 2 && columnsSame(nv - 1, nv - 2)) {
        removeColumn(nv - 1);
        // *knotCountV already reflects a drop at the start. For degree 3 and 10 knots the index is
        // 10 - 3 - 2 = 5, just before the four end knots 6 to 9.
        dropKnot(knotsV, knotCountV, *knotCountV - degreeV - 2);
        ++dropped;
    }
    if (nu > 2 && rowsSame(0, 1)) {
        removeRow(0);
        dropKnot(knotsU, knotCountU, degreeU + 1);
        ++dropped;
    }
    if (nu > 2 && rowsSame(nu - 1, nu - 2)) {
        removeRow(nu - 1);
        dropKnot(knotsU, knotCountU, *knotCountU - degreeU - 2);
        ++dropped;
    }
    *countU = nu;
    *countV = nv;
    return dropped;
}

const char* GEI_SplineDataFault(int degreeU, int32_t countU, int32_t knotCountU, const double* knotsU,
                                int degreeV, int32_t countV, int32_t knotCountV, const double* knotsV,
                                const Pt3D* points, const double* weights) {
    if (const char* why =
            LayoutFault(degreeU, countU, knotCountU, knotsU, degreeV, countV, knotCountV, knotsV, points))
        return why;
    const size_t total = static_cast<size_t>(countU) * static_cast<size_t>(countV);
    // Point and weight are tested together at each index, so the lowest faulty index decides the
    // text. ValueFault scans the points to the end first: with a bad weight at 0 and a bad point
    // at 5 it names the point, while this loop names the weight.
    for (size_t i = 0; i < total; ++i) {
        if (!Finite(points[i]))
            return kPointFault;
        if (weights != nullptr && !(weights[i] > 0.0 && std::isfinite(weights[i])))
            return kWeightFault;
    }
    return nullptr;
}

// The face of loose arrays whose layout is sound, or the refusal shown. The points and
// weights are only looked at again when the kernel refuses them, to name the fault.
static int16_t FaceOfArrays(int degreeU, int32_t countU, const double* knotsU, int degreeV, int32_t countV,
                            const double* knotsV, const Pt3D* points, const double* weights, EntData* target,
                            bool report, bool needsBody) {
    const tvk::geom::SurfaceSplineView view =
        ViewOf(degreeU, countU, knotsU, degreeV, countV, knotsV, points, weights);
    const tvk::OpResult sheet = tvk::geom::makeSplineSheet(view);
    // With `report` off a refusal is a silent 0. With it on, a value fault gets its own text, and
    // a refusal the arrays do not explain passes the kernel's outcome to GEI_ReportError.
    if (!sheet.ok()) {
        if (report) {
            if (const char* why = ValueFault(countU, countV, points, weights))
                ShowRefusal(why);
            else
                GEI_ReportError(sheet.outcome, nullptr, nullptr);
        }
        return 0;
    }
    return TakeSheet(sheet, target, needsBody);
}

int16_t GEI_MakeSplineFaceFromArrays(int degreeU, int16_t /*rationalU*/, int32_t countU, int32_t knotCountU,
                                     double* knotsU, int degreeV, int16_t /*rationalV*/, int32_t countV,
                                     int32_t knotCountV, double* knotsV, Pt3D* points, double* weights,
                                     EntData* target, int16_t dropDegenerate) {
    // Missing points or a missing target give 0 with no message, while missing knots reach
    // LayoutFault and are shown to the user.
    if (points == nullptr || target == nullptr)
        return 0;
    // Every value is checked before coincident rows are dropped from the caller's arrays;
    // without dropping, the points and weights are checked by the kernel as it reads them.
    // The rational flags need not be read: the weights themselves tell the kernel.
    const char* why = dropDegenerate != 0 ? GEI_SplineDataFault(degreeU, countU, knotCountU, knotsU, degreeV,
                                                                countV, knotCountV, knotsV, points, weights)
                                          : LayoutFault(degreeU, countU, knotCountU, knotsU, degreeV, countV,
                                                        knotCountV, knotsV, points);
    if (why != nullptr) {
        ShowRefusal(why);
        return 0;
    }
    // The counts are by-value parameters, so the reduced sizes serve the call below while the
    // caller's variables keep the old ones, even though the caller's arrays have been shifted.
    if (dropDegenerate != 0)
        GEI_DropDegenerateRows(degreeU, &countU, &knotCountU, knotsU, degreeV, &countV, &knotCountV, knotsV,
                               points, weights);
    return FaceOfArrays(degreeU, countU, knotsU, degreeV, countV, knotsV, points, weights, target, true,
                        false);
}

// Unlike the array form it drops no rows and leaves the record untouched. Null weights in the
// record are accepted and make a face without weights.
int16_t GEI_MakeSplineFace(const TrimData* record, EntData* target) {
    if (record == nullptr || target == nullptr)
        return 0;
    const TrimData& r = *record;
    if (const char* why = LayoutFault(r.degreeU, r.countU, r.knotCountU, r.knotsU, r.degreeV, r.countV,
                                      r.knotCountV, r.knotsV, r.points)) {
        ShowRefusal(why);
        return 0;
    }
    return FaceOfArrays(r.degreeU, r.countU, r.knotsU, r.degreeV, r.countV, r.knotsV, r.points, r.weights,
                        target, true, false);
}

// The silent counterpart of GEI_MakeSplineFace: it shows no message for bad data or a kernel
// refusal, and it needs the target to have a body already, which TakeSheet tests once the new
// sheet has been built.
int16_t GEI_RebuildSplineFace(EntData* target, const TrimData* record) {
    if (record == nullptr || target == nullptr)
        return 0;
    const TrimData& r = *record;
    if (LayoutFault(r.degreeU, r.countU, r.knotCountU, r.knotsU, r.degreeV, r.countV, r.knotCountV, r.knotsV,
                    r.points) != nullptr)
        return 0;
    return FaceOfArrays(r.degreeU, r.countU, r.knotsU, r.degreeV, r.countV, r.knotsV, r.points, r.weights,
                        target, false, true);
}

int16_t GEI_GetFaceSplineData(const EntData* entity, TrimData* record) {
    tvk::geom::SurfaceSplineRecord data;
    if (record == nullptr || GEI_GetFaceSplineData(entity, &data) == 0)
        return 0;
    return GEI_SplineDataToTrimData(data, record);
}

// Gives the record four fresh arrays, which the caller releases with TrimData::Free. Arrays the
// record already holds are overwritten, not freed, so it should come in cleared or freed.
int16_t GEI_SplineDataToTrimData(const tvk::geom::SurfaceSplineRecord& data, TrimData* record) {
    if (record == nullptr)
        return 0;
    const size_t total = data.poles.size();
    auto* points = static_cast<Pt3D*>(MEM_Alloc(total * sizeof(Pt3D)));
    auto* weights = static_cast<double*>(MEM_Alloc(total * sizeof(double)));
    auto* knotsU = static_cast<double*>(MEM_Alloc(data.knotsU.size() * sizeof(double)));
    auto* knotsV = static_cast<double*>(MEM_Alloc(data.knotsV.size() * sizeof(double)));
    // All four allocations are settled before the record is written, so running out of memory
    // frees the ones that worked and leaves the record as it came.
    if (points == nullptr || weights == nullptr || knotsU == nullptr || knotsV == nullptr) {
        for (void* p : {static_cast<void*>(points), static_cast<void*>(weights), static_cast<void*>(knotsU),
                        static_cast<void*>(knotsV)})
            if (p != nullptr)
                MEM_Free(p);
        return 0;
    }
    for (size_t i = 0; i < total; ++i) {
        Pt3D_FromPosition(&points[i], data.poles[i]);
        // A surface whose weights list is empty gets 1.0 for each point, so the filled record
        // carries a weights array whether or not the surface is rational.
        weights[i] = data.weights.empty() ? 1.0 : data.weights[i];
    }
    std::memcpy(knotsU, data.knotsU.data(), data.knotsU.size() * sizeof(double));
    std::memcpy(knotsV, data.knotsV.data(), data.knotsV.size() * sizeof(double));
    // Rational in u alone still gives 4; the two flags below keep the directions apart.
    record->dimension = data.rationalU || data.rationalV ? 4 : 3;
    record->rationalU = data.rationalU ? 1 : 0;
    record->rationalV = data.rationalV ? 1 : 0;
    record->countU = data.countU;
    record->countV = data.countV;
    record->formU = record->formV = 0;
    record->poleU = record->poleV = 0;
    record->degreeU = static_cast<int16_t>(data.degreeU);
    record->degreeV = static_cast<int16_t>(data.degreeV);
    record->knotCountU = static_cast<int32_t>(data.knotsU.size());
    record->knotCountV = static_cast<int32_t>(data.knotsV.size());
    record->points = points;
    record->weights = weights;
    record->knotsU = knotsU;
    record->knotsV = knotsV;
    return 1;
}

int16_t GEI_FitSplineFace(int32_t countU, int32_t countV, double tolerance, const Pt3D* grid,
                          EntData* target) {
    if (grid == nullptr || target == nullptr || countU < 2 || countV < 2)
        return 0;
    // The grid is read as countU * countV points in the order it lies, 12 for 3 by 4, and handed
    // over as converted copies, so the caller's array is not written.
    std::vector<tvk::Point3> points;
    points.reserve(static_cast<size_t>(countU) * static_cast<size_t>(countV));
    for (size_t i = 0; i < static_cast<size_t>(countU) * static_cast<size_t>(countV); ++i)
        points.push_back(Pt3D_ToPosition(grid[i]));
    const tvk::OpResult sheet = tvk::geom::fitSurfacePoints(countU, countV, points, tolerance);
    if (!sheet.ok()) {
        GEI_ReportError(sheet.outcome, target, nullptr);
        return 0;
    }
    return GEI_ReplaceBody(target, KernelObject::OfBody(sheet.body), false) != 0 ? 1 : 0;
}
