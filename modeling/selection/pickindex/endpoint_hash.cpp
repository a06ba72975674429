// EndpointHash: curve ends on a tolerance-wide grid of hashed cells.
#include "modeling/selection/pickindex/endpoint_hash.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

bool Finite(const Pt3D& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Cell coordinates far beyond any model stay apart from the real ones but
// never overflow; two such points are still compared exactly by Meet.
int64_t CellCoord(double v) {
    constexpr double kLimit = 4.0e18;
    const double c = std::floor(v);
    if (c >= kLimit)
        return static_cast<int64_t>(kLimit);
    if (c <= -kLimit)
        return -static_cast<int64_t>(kLimit);
    return static_cast<int64_t>(c);
}

}  // namespace

std::size_t EndpointHash::CellHash::operator()(const Cell& c) const {
    uint64_t h = static_cast<uint64_t>(c.x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(c.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<uint64_t>(c.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return static_cast<std::size_t>(h);
}

EndpointHash::EndpointHash(double tolerance)
    : tolerance_(tolerance > 0.0 && std::isfinite(tolerance) ? tolerance : kDefaultTolerance),
      inv_(1.0 / tolerance_) {}

bool EndpointHash::Meet(const Pt3D& a, const Pt3D& b) const {
    return std::abs(a.x - b.x) < tolerance_ && std::abs(a.y - b.y) < tolerance_ &&
           std::abs(a.z - b.z) < tolerance_;
}

EndpointHash::Cell EndpointHash::CellOf(const Pt3D& p) const {
    return {CellCoord(p.x * inv_), CellCoord(p.y * inv_), CellCoord(p.z * inv_)};
}

void EndpointHash::Clear() {
    cells_.clear();
    ends_.clear();
}

void EndpointHash::Reserve(std::size_t curves) {
    cells_.reserve(curves * 2);
    ends_.reserve(curves);
}

void EndpointHash::Unplace(uint32_t key, const Pt3D& p) {
    if (!Finite(p))
        return;
    auto it = cells_.find(CellOf(p));
    if (it == cells_.end())
        return;
    std::vector<End>& list = it->second;
    list.erase(std::remove_if(list.begin(), list.end(), [key](const End& e) { return e.key == key; }),
               list.end());
    if (list.empty())
        cells_.erase(it);
}

bool EndpointHash::Add(uint32_t key, const Pt3D& start, const Pt3D& end) {
    Remove(key);
    try {
        ends_.emplace(key, std::make_pair(start, end));
        if (Finite(start))
            cells_[CellOf(start)].push_back({key, start});
        if (Finite(end))
            cells_[CellOf(end)].push_back({key, end});
    } catch (const std::bad_alloc&) {
        Remove(key);
        return false;
    }
    return true;
}

bool EndpointHash::Remove(uint32_t key) {
    auto it = ends_.find(key);
    if (it == ends_.end())
        return false;
    Unplace(key, it->second.first);
    Unplace(key, it->second.second);
    ends_.erase(it);
    return true;
}

void EndpointHash::Collect(const Pt3D& p, std::vector<uint32_t>& out) const {
    if (!Finite(p))
        return;
    const Cell c = CellOf(p);
    for (int64_t dz = -1; dz <= 1; ++dz) {
        for (int64_t dy = -1; dy <= 1; ++dy) {
            for (int64_t dx = -1; dx <= 1; ++dx) {
                auto it = cells_.find(Cell{c.x + dx, c.y + dy, c.z + dz});
                if (it == cells_.end())
                    continue;
                for (const End& e : it->second) {
                    if (Meet(e.point, p))
                        out.push_back(e.key);
                }
            }
        }
    }
}

void EndpointHash::Near(const Pt3D& p, std::vector<uint32_t>& out) const {
    out.clear();
    Collect(p, out);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void EndpointHash::Connected(const Pt3D& start, const Pt3D& end, std::vector<uint32_t>& out) const {
    out.clear();
    Collect(start, out);
    Collect(end, out);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}
