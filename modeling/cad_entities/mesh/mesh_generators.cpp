// The mesh generators: the grid builder, the extrusion of a curve or polygon, the
// skinning of a row of curves and the samplers along a curve (see mesh.h and
// mesh_generators.h).
//
// A grid of (rows + 1) x (columns + 1) points is laid out row by row: point
// (i, j) is entry i * (columns + 1) + j of the point and normal arrays. For a
// mesh from curves a row is one curve; for an extrusion row 0 is the curve and
// row 1 its copy moved by the extrusion vector.
//
// Whatever cannot be built from its inputs (a missing or unsuitable parent, a
// single curve, fewer than two points per row) keeps the mesh's arrays as they
// are: a rebuild never leaves a mesh of unset or divided-by-zero points.
#include "modeling/cad_entities/mesh/mesh_generators.h"

#include <cmath>
#include <new>
#include <numbers>
#include <vector>

#include "modeling/base/msglog.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/math/num.h"

namespace {

// Two grid points coincide when every coordinate differs by less than this.
constexpr double kCoincident = 1e-6;

bool Coincide(const Pt3D& a, const Pt3D& b) {
    return std::fabs(a.x - b.x) < kCoincident && std::fabs(a.y - b.y) < kCoincident &&
           std::fabs(a.z - b.z) < kCoincident;
}

// The points per row a mesh field asks for, truncated; 0 when it cannot be taken.
int32_t RowPoints(double field) {
    if (!(field < static_cast<double>(MESH_MAX_ROW_POINTS) + 1.0))
        return 0;
    return field >= 0 ? static_cast<int32_t>(field) : 0;
}

bool SamplerArgumentsOk(const Pt3D* points, const Pt3D* tangents, int32_t n) {
    return points != nullptr && tangents != nullptr && n >= 2 && n <= MESH_MAX_ROW_POINTS;
}

// n samples at the arc lengths `at(i)` (i = 0 .. n - 1); the first at 0 and the
// last at the whole length, whatever rounding the spacing rule has.
template <typename Spacing>
int16_t SampleByLength(Pt3D* points, Pt3D* tangents, int32_t n, CurveClass& curve, Spacing at) {
    if (!SamplerArgumentsOk(points, tangents, n))
        return 0;
    const double length = curve.Length(0.0, 1.0);
    for (int32_t i = 0; i < n; ++i) {
        const double s = i == 0 ? 0.0 : i == n - 1 ? length : at(i, length);
        double t = 0.0;
        curve.ParamAtLength(s, &points[i], &tangents[i], &t);
    }
    return 1;
}

}  // namespace

// ---- samplers -------------------------------------------------------------------------

int16_t mesh_SampleByParameter(Pt3D* points, Pt3D* tangents, int32_t n, CurveClass& curve) {
    if (!SamplerArgumentsOk(points, tangents, n))
        return 0;
    for (int32_t i = 0; i < n; ++i)
        curve.Evaluate(2, static_cast<double>(i) / (n - 1), &points[i], &tangents[i]);
    return 1;
}

int16_t mesh_SampleByArcLength(Pt3D* points, Pt3D* tangents, int32_t n, CurveClass& curve) {
    return SampleByLength(points, tangents, n, curve,
                          [n](int32_t i, double length) { return i * length / (n - 1); });
}

int16_t mesh_SampleDenseAtStart(Pt3D* points, Pt3D* tangents, int32_t n, CurveClass& curve) {
    return SampleByLength(points, tangents, n, curve, [n](int32_t i, double length) {
        return length * (1.0 - NUM_SafeCos(i * (std::numbers::pi / 2) / (n - 1)));
    });
}

int16_t mesh_SampleDenseAtEnd(Pt3D* points, Pt3D* tangents, int32_t n, CurveClass& curve) {
    return SampleByLength(points, tangents, n, curve, [n](int32_t i, double length) {
        return length * NUM_SafeCos(std::numbers::pi / 2 - i * (std::numbers::pi / 2) / (n - 1));
    });
}

int16_t mesh_SampleDenseAtEnds(Pt3D* points, Pt3D* tangents, int32_t n, CurveClass& curve) {
    return SampleByLength(points, tangents, n, curve, [n](int32_t i, double length) {
        return length * (0.5 - 0.5 * NUM_SafeCos(i * std::numbers::pi / (n - 1)));
    });
}

// ---- the grid -----------------------------------------------------------------------------

bool MeshClass::BuildGrid(int32_t rows, int32_t columns, const Pt3D* points, const Pt3D* normals,
                          int normalMode, int winding) {
    if (rows < 1 || columns < 1 || points == nullptr)
        return false;
    const int64_t total = (int64_t{rows} + 1) * (int64_t{columns} + 1);
    if (total > INT32_MAX)
        return false;
    std::vector<MeshFacet> records;
    try {
        records.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
    } catch (const std::bad_alloc&) {
        LOGGER_Error("MeshClass::BuildGrid: no memory for the facets", __FILE__, __LINE__);
        return false;
    }
    for (int32_t i = 0; i < rows; ++i) {
        for (int32_t j = 0; j < columns; ++j) {
            const int32_t b = i * (columns + 1) + j;
            int32_t v[4];
            if (winding != 0) {
                v[0] = b, v[1] = b + 1, v[2] = b + columns + 2, v[3] = b + columns + 1;
            } else {
                v[0] = b, v[1] = b + columns + 1, v[2] = b + columns + 2, v[3] = b + 1;
            }
            int32_t n[4] = {b, b, b, b};
            if (normalMode == 1)
                std::copy(v, v + 4, n);
            // A degenerate quadrilateral becomes a triangle; only the first
            // coincidence found is removed.
            if (Coincide(points[v[0]], points[v[3]])) {
                v[3] = n[3] = -1;
            } else if (Coincide(points[v[0]], points[v[1]])) {
                v[1] = v[2], v[2] = v[3], n[1] = n[2], n[2] = n[3];
                v[3] = n[3] = -1;
            } else if (Coincide(points[v[1]], points[v[2]])) {
                v[2] = v[3], n[2] = n[3];
                v[3] = n[3] = -1;
            } else if (Coincide(points[v[2]], points[v[3]])) {
                v[3] = n[3] = -1;
            }
            MeshFacet f;
            f.point0 = v[0], f.point1 = v[1], f.point2 = v[2], f.point3 = v[3];
            f.normal0 = n[0], f.normal1 = n[1], f.normal2 = n[2], f.normal3 = n[3];
            records.push_back(f);
        }
    }
    SetFloatPoints(points, static_cast<int32_t>(total));
    // Without normals the mesh keeps its own, but never fewer than the grid
    // indexes (new ones are zero).
    if (normals != nullptr || NormalCount() < total)
        SetFloatNormals(normals, static_cast<int32_t>(total));
    if (VertexCount() != total || NormalCount() < total)
        return false;
    return SetFacets(records.data(), static_cast<int32_t>(records.size()));
}

// ---- extrusion ----------------------------------------------------------------------------

bool MeshClass::BuildExtrusion(EntData* parent) {
    if (parent == nullptr)
        return false;
    if (std::fabs(fields_.pointsPerCurve) < 2.0 || fields_.pointsPerCurve < 0.0)
        fields_.pointsPerCurve = 2.0;
    int32_t m = RowPoints(fields_.pointsPerCurve);
    const Pt3D v = fields_.extrusion;
    std::vector<Pt3D> P, N;
    int normalMode = 1;
    auto* curve = dynamic_cast<CurveClass*>(parent);
    try {
        if (curve != nullptr && parent->Category() == 1 && m >= 2) {
            P.resize(2 * static_cast<std::size_t>(m));
            N.resize(P.size());
            for (int32_t i = 0; i < m; ++i) {
                Pt3D tangent;
                curve->Evaluate(2, static_cast<double>(i) / (m - 1), &P[i], &tangent);
                N[i] = tangent ^ v;
                N[i].Normalize();
            }
        } else if (parent->Type() == ENT_POLY && parent->NumDPoints() >= 2) {
            // A polygon: its corners, one normal per edge.
            m = parent->NumDPoints();
            const DPt3D* corners = parent->DPoints();
            P.resize(2 * static_cast<std::size_t>(m));
            N.resize(P.size());
            for (int32_t i = 0; i < m; ++i)
                P[i].Set(corners[i].x, corners[i].y, corners[i].z);
            for (int32_t i = 0; i + 1 < m; ++i) {
                Pt3D e = P[i] - P[i + 1];
                e.Normalize();
                N[i] = v ^ e;
                N[i].Normalize();
            }
            N[m - 1] = N[m - 2];
            normalMode = 2;
        } else {
            // Neither a curve nor a polygon: nothing to extrude.
            return false;
        }
    } catch (const std::bad_alloc&) {
        LOGGER_Error("MeshClass::BuildExtrusion: no memory for the grid", __FILE__, __LINE__);
        return false;
    }
    for (int32_t i = 0; i < m; ++i) {
        P[m + i] = P[i] + v;
        N[m + i] = N[i];
    }
    return BuildGrid(1, m - 1, P.data(), N.data(), normalMode, 1);
}

bool MeshClass::RebuildExtrusion() {
    EntData* parent = nullptr;
    if (!link_FindParent(LinkHead(), LINK_EXTRUDE_MESH, 1, &parent) || parent == nullptr)
        return false;
    return BuildExtrusion(parent);
}

// ---- rows of curves -----------------------------------------------------------------------

bool MeshClass::BuildFromCurves(const std::vector<CurveClass*>& curves) {
    const int32_t s =
        IsSubType(MESH_FROM_CURVES) != 0 ? RowPoints(fields_.pointsPerCurve) : DisplaySegments();
    const auto c = static_cast<int32_t>(curves.size());
    // The normals need a neighbouring curve and every row two points; a mesh of
    // subtype 3 samples nothing, so it keeps the arrays it was read with.
    if (c < 2 || s < 2 || IsSubType(MESH_CURVES_OLD) != 0)
        return false;
    for (const CurveClass* curve : curves) {
        if (curve == nullptr)
            return false;
    }
    const int64_t total64 = int64_t{c} * s;
    if (total64 > INT32_MAX)
        return false;
    const auto total = static_cast<int32_t>(total64);
    std::vector<Pt3D> P, T;
    try {
        P.resize(static_cast<std::size_t>(total));
        T.resize(static_cast<std::size_t>(total));
    } catch (const std::bad_alloc&) {
        LOGGER_Error("MeshClass::BuildFromCurves: no memory for the grid", __FILE__, __LINE__);
        return false;
    }
    using Sampler = int16_t (*)(Pt3D*, Pt3D*, int32_t, CurveClass&);
    Sampler sample = mesh_SampleByParameter;
    if (IsSubType(MESH_FROM_CURVES) != 0) {
        switch (fields_.samplingKind) {
            case MESH_SAMPLE_DENSE_START:
                sample = mesh_SampleDenseAtStart;
                break;
            case MESH_SAMPLE_DENSE_END:
                sample = mesh_SampleDenseAtEnd;
                break;
            case MESH_SAMPLE_DENSE_ENDS:
                sample = mesh_SampleDenseAtEnds;
                break;
            default:
                fields_.samplingKind = MESH_SAMPLE_ARC_LENGTH;
                sample = mesh_SampleByArcLength;
                break;
        }
    }
    for (int32_t k = 0; k < c; ++k)
        sample(&P[static_cast<std::size_t>(k) * s], &T[static_cast<std::size_t>(k) * s], s, *curves[k]);

    // A normal per point from the direction across the curves and the tangent.
    std::vector<Pt3D> normals(static_cast<std::size_t>(total));
    for (int32_t p = 0; p < total; ++p) {
        Pt3D d;
        if (p > total - s - 1) {
            if (!Coincide(P[p], P[p - s]))
                d = P[p] - P[p - s];
            else
                d = p + 1 < total ? P[p + 1] - P[p - s] : P[p - 1] - P[p - s];
        } else {
            if (!Coincide(P[p + s], P[p]))
                d = P[p + s] - P[p];
            else
                d = p + s + 1 < total ? P[p + s + 1] - P[p] : P[p + s - 1] - P[p];
        }
        Pt3D n = d ^ T[p];
        n.Normalize();
        if (fields_.reversed != 0)
            n.Negate();
        normals[p] = n;
    }
    return BuildGrid(c - 1, s - 1, P.data(), normals.data(), 1, 0);
}

bool MeshClass::RebuildFromCurves() {
    std::vector<CurveClass*> curves;
    EntData* parent = nullptr;
    for (int n = 1; link_FindParent(LinkHead(), LINK_CMESH, n, &parent); ++n) {
        auto* curve = dynamic_cast<CurveClass*>(parent);
        // A parent that is not a curve cannot be sampled: the mesh stays as it is.
        if (curve == nullptr)
            return false;
        curves.push_back(curve);
    }
    return !curves.empty() && BuildFromCurves(curves);
}
