// Smoothing a mesh's normals: one normal per vertex, the mean of the normals of
// the facet corners at the vertex's position that lie within a limit angle of
// the vertex's own normal. Corners across a crease (beyond the limit) keep the
// crease sharp; a vertex with nothing to average keeps its own facet's normal.
//
// Corners at "the same position" are those within 0.0001 in every coordinate.
// They are found through a grid of cells, indexed once: a vertex's partners lie
// in the (at most eight, mostly one) cells its tolerance box overlaps, so the
// work grows with the number of corners, not corners times vertices.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <unordered_map>
#include <vector>

#include "modeling/base/check.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/math/num.h"

namespace {

constexpr double kSamePosition = 0.0001;
// Cells much wider than the tolerance: the box of a vertex's partners mostly
// lies in one cell (and overlaps two along an axis at most), while corners of
// facets of any ordinary size seldom share one.
constexpr double kCell = 32 * kSamePosition;
// Cell coordinates are kept well inside 64 bits; positions farther out share the
// outermost cells, which costs time but never a partner.
constexpr double kCellLimit = 1e15;

// A position that is not a number has no cell: SmoothNormals refuses such a
// mesh before it indexes one, and a NaN that came here anyway takes the lowest
// cell instead of reaching the conversion (std::clamp lets a NaN through).
int64_t CellOf(double v) {
    const double c = v / kCell;
    if (!(c > -kCellLimit))
        return static_cast<int64_t>(-kCellLimit);
    return static_cast<int64_t>(std::floor(std::min(c, kCellLimit)));
}

// One key per cell. Two cells may share a key; that only adds candidates, which
// the position test then turns away.
uint64_t KeyOf(int64_t x, int64_t y, int64_t z) {
    uint64_t h = static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<uint64_t>(z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return h;
}

bool SamePosition(const DPt3D& a, const DPt3D& b) {
    return std::fabs(double{a.x} - b.x) < kSamePosition && std::fabs(double{a.y} - b.y) < kSamePosition &&
           std::fabs(double{a.z} - b.z) < kSamePosition;
}

Pt3D Unit(const DPt3D& n) {
    Pt3D p(n.x, n.y, n.z);
    p.Normalize();
    return p;
}

// The facets by the cells their corners lie in: entries sorted by key, and for
// each key the run of its entries.
struct CellIndex {
    struct Entry {
        uint64_t key;
        uint32_t facet;
    };
    std::vector<Entry> entries;
    std::unordered_map<uint64_t, std::pair<uint32_t, uint32_t>> runs;

    CellIndex(const std::vector<DPt3D>& vertices, const std::vector<MeshFacet>& facets) {
        entries.reserve(facets.size() * 3);
        for (std::size_t f = 0; f < facets.size(); ++f) {
            const MeshFacet& facet = facets[f];
            const int32_t points[4] = {facet.point0, facet.point1, facet.point2, facet.point3};
            for (int c = 0; c < mesh_CornerCount(facet); ++c) {
                const DPt3D& p = vertices[static_cast<std::size_t>(points[c])];
                entries.push_back({KeyOf(CellOf(p.x), CellOf(p.y), CellOf(p.z)), static_cast<uint32_t>(f)});
            }
        }
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            return a.key != b.key ? a.key < b.key : a.facet < b.facet;
        });
        runs.reserve(entries.size());
        for (std::size_t i = 0; i < entries.size();) {
            std::size_t j = i;
            while (j < entries.size() && entries[j].key == entries[i].key)
                ++j;
            runs.emplace(entries[i].key, std::make_pair(static_cast<uint32_t>(i), static_cast<uint32_t>(j)));
            i = j;
        }
    }

    // Calls visit(facet) for the facets with a corner in a cell the tolerance box
    // around p overlaps (a facet may come more than once).
    template <typename Visit>
    void ForEachNear(const DPt3D& p, Visit visit) const {
        const int64_t lo[3] = {CellOf(p.x - kSamePosition), CellOf(p.y - kSamePosition),
                               CellOf(p.z - kSamePosition)};
        const int64_t hi[3] = {CellOf(p.x + kSamePosition), CellOf(p.y + kSamePosition),
                               CellOf(p.z + kSamePosition)};
        for (int64_t x = lo[0]; x <= hi[0]; ++x) {
            for (int64_t y = lo[1]; y <= hi[1]; ++y) {
                for (int64_t z = lo[2]; z <= hi[2]; ++z) {
                    const auto found = runs.find(KeyOf(x, y, z));
                    if (found == runs.end())
                        continue;
                    for (uint32_t e = found->second.first; e < found->second.second; ++e)
                        visit(entries[e].facet);
                }
            }
        }
    }
};

}  // namespace

void MeshClass::SmoothNormals(int32_t /*ignored*/, double limitDegrees) {
    if (vertices_.empty() || facets_.empty() || !mesh_FacetsFit(facets_, vertices_.size(), normals_.size()))
        return;
    // Every reader refuses a point that is not a finite number, so one here is
    // a fault of the program: the mesh keeps its normals.
    const bool finite = std::all_of(vertices_.begin(), vertices_.end(), [](const DPt3D& p) {
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    });
    if (!TVX_CHECK(finite, "a mesh to smooth has a vertex that is not a finite number"))
        return;
    const std::size_t vertexCount = vertices_.size();

    const CellIndex index(vertices_, facets_);
    // The vertex's own normal: that of the first corner that uses it.
    std::vector<int32_t> ownNormal(vertexCount, -1);
    for (const MeshFacet& facet : facets_) {
        const int32_t points[4] = {facet.point0, facet.point1, facet.point2, facet.point3};
        const int32_t normals[4] = {facet.normal0, facet.normal1, facet.normal2, facet.normal3};
        for (int c = 0; c < mesh_CornerCount(facet); ++c) {
            int32_t& own = ownNormal[static_cast<std::size_t>(points[c])];
            if (own == -1)
                own = normals[c];
        }
    }

    const double limit = limitDegrees;
    std::vector<uint32_t> visited(facets_.size(), UINT32_MAX);
    std::vector<Pt3D> result(vertexCount);
    for (std::size_t i = 0; i < vertexCount; ++i) {
        const DPt3D& at = vertices_[i];
        // A vertex no facet uses has no normal of its own; it gets a zero normal.
        if (ownNormal[i] == -1)
            continue;
        const Pt3D reference = Unit(normals_[static_cast<std::size_t>(ownNormal[i])]);
        Pt3D sum;
        int count = 0;
        index.ForEachNear(at, [&](uint32_t f) {
            if (visited[f] == i)
                return;
            // Each facet counts once, through its first corner at the position.
            const MeshFacet& facet = facets_[f];
            const int32_t points[4] = {facet.point0, facet.point1, facet.point2, facet.point3};
            const int32_t normals[4] = {facet.normal0, facet.normal1, facet.normal2, facet.normal3};
            for (int c = 0; c < mesh_CornerCount(facet); ++c) {
                if (!SamePosition(vertices_[static_cast<std::size_t>(points[c])], at))
                    continue;
                visited[f] = static_cast<uint32_t>(i);
                const Pt3D n = Unit(normals_[static_cast<std::size_t>(normals[c])]);
                const double angle = std::fabs(NUM_SafeAcos(n * reference) * 180.0 / std::numbers::pi);
                if (angle <= limit) {
                    sum += n;
                    ++count;
                }
                break;
            }
        });
        // Normals that cancel out leave the vertex its own facet's normal.
        result[i] = count > 0 && sum.Normalize() ? sum : reference;
    }

    std::vector<DPt3D> smoothed(vertexCount);
    for (std::size_t i = 0; i < vertexCount; ++i)
        smoothed[i].FromPt3D(result[i]);
    normals_ = std::move(smoothed);
    for (MeshFacet& f : facets_) {
        f.normal0 = f.point0;
        f.normal1 = f.point1;
        f.normal2 = f.point2;
        f.normal3 = f.point3;
    }
    DropDisplayData(true);
}
