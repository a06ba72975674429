// Spline faces from control data and the records of faces (see acissrf_splineface.h).
#include "modeling/acis/acissrf_splineface.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "modeling/acis/acis_internal.h"
#include "modeling/acis/acisgei_link.h"
#include "modeling/acis/acisgei_points.h"
#include "modeling/acis/acisgei_report.h"
#include "modeling/acis/acisgeom_faceops.h"
#include "modeling/base/mem.h"
#include "modeling/ports/message_port.h"
#include "platform/kernel/geom_fit.h"
#include "platform/kernel/geom_surface.h"

namespace {

constexpr uint32_t kTextBadData = 6332;
constexpr uint32_t kTextBadDataTitle = 6333;

void ShowRefusal(const char* why) {
    message_Port().MessageBox(
        3, acis_Text(kTextBadData, "The surface data cannot make a face:") + std::string(" ") + why,
        acis_Text(kTextBadDataTitle, "Spline surface"));
}

// The face of the record given to the target: 1, or 0 with the kernel's message when
// `report` is set.
int16_t BuildFace(const tvk::geom::SurfaceSplineRecord& record, EntData* target, bool report,
                  bool needsBody) {
    const tvk::OpResult sheet = tvk::geom::makeSplineSheet(record);
    if (!sheet.ok()) {
        if (report)
            GEI_ReportError(sheet.outcome, nullptr, nullptr);
        return 0;
    }
    if (needsBody && !GEI_GetBody(target).IsBody())
        return 0;
    return GEI_ReplaceBody(target, KernelObject::OfBody(sheet.body), false) != 0 ? 1 : 0;
}

bool Rational(const double* weights, size_t n) {
    for (size_t i = 0; weights != nullptr && i < n; ++i)
        if (weights[i] != 1.0)
            return true;
    return false;
}

// The kernel's record of loose arrays (copied: the kernel never writes the caller's).
tvk::geom::SurfaceSplineRecord RecordOf(int degreeU, int32_t countU, const double* knotsU, int degreeV,
                                        int32_t countV, const double* knotsV, const Pt3D* points,
                                        const double* weights, bool rational) {
    tvk::geom::SurfaceSplineRecord r;
    r.degreeU = degreeU;
    r.degreeV = degreeV;
    r.countU = countU;
    r.countV = countV;
    r.knotsU.assign(knotsU, knotsU + countU + degreeU + 1);
    r.knotsV.assign(knotsV, knotsV + countV + degreeV + 1);
    const size_t total = static_cast<size_t>(countU) * static_cast<size_t>(countV);
    r.poles.resize(total);
    for (size_t i = 0; i < total; ++i)
        r.poles[i] = Pt3D_ToPosition(points[i]);
    r.rationalU = r.rationalV = rational || Rational(weights, weights != nullptr ? total : 0);
    if (r.rationalU && weights != nullptr)
        r.weights.assign(weights, weights + total);
    return r;
}

bool Same(const Pt3D& a, const Pt3D& b) {
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= GEI_COINCIDENT_ROWS;
}

}  // namespace

void TrimData::Clear(TrimData* record) {
    if (record != nullptr)
        *record = TrimData{};
}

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

int GEI_DropDegenerateRows(int32_t* countU, int32_t* knotCountU, double* knotsU, int32_t* countV,
                           int32_t* knotCountV, double* knotsV, Pt3D* points, double* weights) {
    if (countU == nullptr || countV == nullptr || knotCountU == nullptr || knotCountV == nullptr ||
        knotsU == nullptr || knotsV == nullptr || points == nullptr)
        return 0;
    int32_t nu = *countU, nv = *countV;
    auto at = [&](int32_t i, int32_t j) -> Pt3D& { return points[static_cast<size_t>(i) * nv + j]; };
    // Removes row (u index) r or column (v index) c, keeping the layout u-major.
    auto removeRow = [&](int32_t r) {
        const size_t from = static_cast<size_t>(r + 1) * nv, to = static_cast<size_t>(r) * nv;
        const size_t rest = static_cast<size_t>(nu - r - 1) * nv;
        std::memmove(points + to, points + from, rest * sizeof(Pt3D));
        if (weights != nullptr)
            std::memmove(weights + to, weights + from, rest * sizeof(double));
        --nu;
    };
    auto removeColumn = [&](int32_t c) {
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
    auto dropKnot = [](double* knots, int32_t* count, bool first) {
        if (first)
            std::memmove(knots, knots + 1, static_cast<size_t>(*count - 1) * sizeof(double));
        --*count;
    };
    int dropped = 0;
    if (nu > 2 && rowsSame(0, 1)) {
        removeRow(0);
        dropKnot(knotsU, knotCountU, true);
        ++dropped;
    }
    if (nu > 2 && rowsSame(nu - 1, nu - 2)) {
        removeRow(nu - 1);
        dropKnot(knotsU, knotCountU, false);
        ++dropped;
    }
    if (nv > 2 && columnsSame(0, 1)) {
        removeColumn(0);
        dropKnot(knotsV, knotCountV, true);
        ++dropped;
    }
    if (nv > 2 && columnsSame(nv - 1, nv - 2)) {
        removeColumn(nv - 1);
        dropKnot(knotsV, knotCountV, false);
        ++dropped;
    }
    *countU = nu;
    *countV = nv;
    return dropped;
}

const char* GEI_SplineDataFault(int degreeU, int32_t countU, int32_t knotCountU, const double* knotsU,
                                int degreeV, int32_t countV, int32_t knotCountV, const double* knotsV,
                                const Pt3D* points, const double* weights) {
    if (points == nullptr || knotsU == nullptr || knotsV == nullptr)
        return "the control points or knots are missing.";
    if (countU < 2 || countV < 2)
        return "it needs at least two control points each way.";
    if (degreeU < 1 || degreeV < 1 || countU < degreeU + 1 || countV < degreeV + 1)
        return "a degree does not fit its control points.";
    if (knotCountU != countU + degreeU + 1 || knotCountV != countV + degreeV + 1)
        return "the knots do not number the control points plus the degree plus one.";
    for (const auto& [knots, count] : {std::pair{knotsU, knotCountU}, std::pair{knotsV, knotCountV}})
        for (int32_t i = 0; i < count; ++i)
            if (!std::isfinite(knots[i]) || (i > 0 && knots[i] < knots[i - 1]))
                return "the knots decrease.";
    const size_t total = static_cast<size_t>(countU) * static_cast<size_t>(countV);
    for (size_t i = 0; i < total; ++i) {
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y) || !std::isfinite(points[i].z))
            return "a control point is not a number.";
        if (weights != nullptr && !(weights[i] > 0.0 && std::isfinite(weights[i])))
            return "a weight is not above 0.";
    }
    return nullptr;
}

int16_t GEI_MakeSplineFaceFromArrays(int degreeU, int16_t rationalU, int32_t countU, int32_t knotCountU,
                                     double* knotsU, int degreeV, int16_t rationalV, int32_t countV,
                                     int32_t knotCountV, double* knotsV, Pt3D* points, double* weights,
                                     EntData* target, int16_t dropDegenerate) {
    if (points == nullptr || target == nullptr)
        return 0;
    if (const char* why = GEI_SplineDataFault(degreeU, countU, knotCountU, knotsU, degreeV, countV,
                                              knotCountV, knotsV, points, weights)) {
        ShowRefusal(why);
        return 0;
    }
    if (dropDegenerate != 0)
        GEI_DropDegenerateRows(&countU, &knotCountU, knotsU, &countV, &knotCountV, knotsV, points, weights);
    return BuildFace(RecordOf(degreeU, countU, knotsU, degreeV, countV, knotsV, points, weights,
                              rationalU != 0 || rationalV != 0),
                     target, true, false);
}

int16_t GEI_MakeSplineFace(const TrimData* record, EntData* target) {
    if (record == nullptr || target == nullptr)
        return 0;
    const TrimData& r = *record;
    if (const char* why = GEI_SplineDataFault(r.degreeU, r.countU, r.knotCountU, r.knotsU, r.degreeV,
                                              r.countV, r.knotCountV, r.knotsV, r.points, r.weights)) {
        ShowRefusal(why);
        return 0;
    }
    return BuildFace(RecordOf(r.degreeU, r.countU, r.knotsU, r.degreeV, r.countV, r.knotsV, r.points,
                              r.weights, r.rationalU != 0 || r.rationalV != 0),
                     target, true, false);
}

int16_t GEI_RebuildSplineFace(EntData* target, const TrimData* record) {
    if (record == nullptr || target == nullptr)
        return 0;
    const TrimData& r = *record;
    if (GEI_SplineDataFault(r.degreeU, r.countU, r.knotCountU, r.knotsU, r.degreeV, r.countV, r.knotCountV,
                            r.knotsV, r.points, r.weights) != nullptr)
        return 0;
    return BuildFace(RecordOf(r.degreeU, r.countU, r.knotsU, r.degreeV, r.countV, r.knotsV, r.points,
                              r.weights, r.rationalU != 0 || r.rationalV != 0),
                     target, false, true);
}

int16_t GEI_GetFaceSplineData(const EntData* entity, TrimData* record) {
    tvk::geom::SurfaceSplineRecord data;
    if (record == nullptr || GEI_GetFaceSplineData(entity, &data) == 0)
        return 0;
    const size_t total = data.poles.size();
    auto* points = static_cast<Pt3D*>(MEM_Alloc(total * sizeof(Pt3D)));
    auto* weights = static_cast<double*>(MEM_Alloc(total * sizeof(double)));
    auto* knotsU = static_cast<double*>(MEM_Alloc(data.knotsU.size() * sizeof(double)));
    auto* knotsV = static_cast<double*>(MEM_Alloc(data.knotsV.size() * sizeof(double)));
    if (points == nullptr || weights == nullptr || knotsU == nullptr || knotsV == nullptr) {
        for (void* p : {static_cast<void*>(points), static_cast<void*>(weights), static_cast<void*>(knotsU),
                        static_cast<void*>(knotsV)})
            if (p != nullptr)
                MEM_Free(p);
        return 0;
    }
    for (size_t i = 0; i < total; ++i) {
        Pt3D_FromPosition(&points[i], data.poles[i]);
        weights[i] = data.weights.empty() ? 1.0 : data.weights[i];
    }
    std::memcpy(knotsU, data.knotsU.data(), data.knotsU.size() * sizeof(double));
    std::memcpy(knotsV, data.knotsV.data(), data.knotsV.size() * sizeof(double));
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
