// Smoothing a mesh's normals: one normal per vertex, the mean of the normals of
// the facet corners at the vertex's position that lie within a limit angle of
// the vertex's own normal. Corners across a crease (beyond the limit) keep the
// crease sharp; a vertex with nothing to average keeps its own facet's normal.
//
// Corners at "the same position" are those within MESH_SAME_POSITION in every
// coordinate. They are found through a grid of cells of that size: a vertex's
// partners lie in its own cell or one of the 26 around it, so the work grows
// with the number of corners, not with corners times vertices.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <unordered_map>
#include <vector>

#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/math/num.h"

namespace {

constexpr double kSamePosition = 0.0001;
// Cell coordinates are kept well inside 64 bits; positions farther out share the
// outermost cells, which costs time but never a partner.
constexpr double kCellLimit = 1e15;

struct Cell {
    int64_t x = 0, y = 0, z = 0;
    bool operator==(const Cell& o) const { return x == o.x && y == o.y && z == o.z; }
};

struct CellHash {
    std::size_t operator()(const Cell& c) const {
        uint64_t h = static_cast<uint64_t>(c.x) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<uint64_t>(c.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
        h ^= static_cast<uint64_t>(c.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
        return static_cast<std::size_t>(h);
    }
};

int64_t CellOf(double v) {
    return static_cast<int64_t>(std::floor(std::clamp(v / kSamePosition, -kCellLimit, kCellLimit)));
}

Cell CellOf(const DPt3D& p) {
    return {CellOf(p.x), CellOf(p.y), CellOf(p.z)};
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

}  // namespace

void MeshClass::SmoothNormals(int32_t /*ignored*/, double limitDegrees) {
    if (vertices_.empty() || facets_.empty() || !mesh_FacetsFit(facets_, vertices_.size(), normals_.size()))
        return;
    const std::size_t vertexCount = vertices_.size();

    // Every facet by the cells of its corners' positions.
    std::unordered_map<Cell, std::vector<uint32_t>, CellHash> cells;
    cells.reserve(facets_.size() * 2);
    // The vertex's own normal: that of the first corner that uses it.
    std::vector<int32_t> ownNormal(vertexCount, -1);
    for (std::size_t f = 0; f < facets_.size(); ++f) {
        const MeshFacet& facet = facets_[f];
        const int32_t points[4] = {facet.point0, facet.point1, facet.point2, facet.point3};
        const int32_t normals[4] = {facet.normal0, facet.normal1, facet.normal2, facet.normal3};
        for (int c = 0; c < mesh_CornerCount(facet); ++c) {
            std::vector<uint32_t>& in = cells[CellOf(vertices_[static_cast<std::size_t>(points[c])])];
            if (in.empty() || in.back() != f)
                in.push_back(static_cast<uint32_t>(f));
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
        const Cell home = CellOf(at);
        for (int64_t dx = -1; dx <= 1; ++dx) {
            for (int64_t dy = -1; dy <= 1; ++dy) {
                for (int64_t dz = -1; dz <= 1; ++dz) {
                    const auto found = cells.find({home.x + dx, home.y + dy, home.z + dz});
                    if (found == cells.end())
                        continue;
                    for (uint32_t f : found->second) {
                        if (visited[f] == i)
                            continue;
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
                    }
                }
            }
        }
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
