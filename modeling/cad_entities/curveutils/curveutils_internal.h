// Helpers the curve-utility sources share: curve tests, curve ends, and a spatial
// hash of curve ends so that chain questions over many curves look only at the ends
// near a point instead of scanning every curve.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/curve_util.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/math/pt3d.h"

class kelList;

// The curve of an entity whose category is 1 (a point entity is not one), else null.
inline CurveClass* curveutil_AsCurve(EntData* entity) {
    if (entity == nullptr || entity->Category() != 1)
        return nullptr;
    return dynamic_cast<CurveClass*>(entity);
}
// The same, point entities (type 8) included.
inline CurveClass* curveutil_AsCurveOrPoint(EntData* entity) {
    if (entity != nullptr && entity->Type() == ENT_POINT)
        return dynamic_cast<CurveClass*>(entity);
    return curveutil_AsCurve(entity);
}

// A curve's ends: Evaluate (1, 0) and Evaluate (1, 1).
struct CurveEnds {
    Pt3D start, end;
};
inline CurveEnds curveutil_Ends(CurveClass& curve) {
    CurveEnds e;
    curve.Evaluate(1, 0.0, &e.start, nullptr);
    curve.Evaluate(1, 1.0, &e.end, nullptr);
    return e;
}

// The entities of a list as a vector (order kept).
std::vector<EntData*> curveutil_Entries(const kelList* list);
// Lets a list grow by doubling, so that filling it with many entities stays linear.
void curveutil_GrowByDoubling(kelList* list);

// The mark word of an entity's flag record (the 16-bit visit mark after its id):
// the closure test marks open curves with it, the loop builder chained ones.
inline int16_t& curveutil_Mark(EntData& entity) {
    return entity.Flags().currentPoint;
}

// Curve ends hashed into cubic cells of one size: a query finds every stored end
// within the cell size of a point by looking only at the cells its box overlaps.
// The table is one flat array of chained entries (no allocation per cell), so a
// set of many thousands of ends is hashed and searched in linear time.
class EndGrid {
  public:
    // `within` is the largest distance queries will ask for; the cells are four times
    // that, centred on whole multiples, so that a query's box usually lies in one
    // cell (each further cell looked at is a likely cache miss in a large set).
    explicit EndGrid(double within, size_t expected = 0)
        : within_(within), cell_(within > 0.0 ? 4 * within : 1e-9) {
        Rehash(expected < 512 ? 1024 : 2 * expected);
    }

    // Stores the end of item `item` (an index the caller chooses).
    void Add(const Pt3D& p, int32_t item) {
        if (entries_.size() >= heads_.size())
            Rehash(4 * heads_.size());
        const size_t b = Bucket(Coord(p.x), Coord(p.y), Coord(p.z));
        entries_.push_back({p, item, heads_[b]});
        heads_[b] = static_cast<int32_t>(entries_.size() - 1);
    }
    // Calls visit(item, point) for every stored end strictly closer than `within`
    // (at most the distance the grid was made for) to p.
    template <class Visit>
    void Near(const Pt3D& p, double within, Visit visit) const {
        within = std::min(within, within_);
        const int64_t x0 = Coord(p.x - within), x1 = Coord(p.x + within);
        const int64_t y0 = Coord(p.y - within), y1 = Coord(p.y + within);
        const int64_t z0 = Coord(p.z - within), z1 = Coord(p.z + within);
        const double within2 = within * within;
        // Cells that share a bucket are visited once: a bucket seen before is skipped.
        size_t seen[8];
        int nSeen = 0;
        for (int64_t x = x0; x <= x1; ++x)
            for (int64_t y = y0; y <= y1; ++y)
                for (int64_t z = z0; z <= z1; ++z) {
                    const size_t b = Bucket(x, y, z);
                    bool again = false;
                    for (int k = 0; k < nSeen; ++k)
                        again = again || seen[k] == b;
                    if (again)
                        continue;
                    if (nSeen < 8)
                        seen[nSeen++] = b;
                    for (int32_t i = heads_[b]; i >= 0; i = entries_[i].next) {
                        const Pt3D d = entries_[i].point - p;
                        if (d * d < within2 && std::sqrt(d * d) < within)
                            visit(entries_[i].item, entries_[i].point);
                    }
                }
    }

  private:
    struct Entry {
        Pt3D point;
        int32_t item;
        int32_t next;
    };
    // A cell coordinate, kept well inside 64 bits: ends farther out (trim
    // curves of a far or huge surface) share the outermost cells, which costs
    // time but never a partner, and one that is not a number takes the lowest
    // cell (its distance to anything fails the test of Near).
    static constexpr double kCellLimit = 1e15;
    int64_t Coord(double v) const {
        const double c = std::floor(v / cell_ + 0.5);
        if (!(c > -kCellLimit))
            return static_cast<int64_t>(-kCellLimit);
        return static_cast<int64_t>(std::min(c, kCellLimit));
    }
    size_t Bucket(int64_t x, int64_t y, int64_t z) const {
        // The cell's coordinates combined, then mixed so that every bit reaches the
        // low bits the mask keeps (the finaliser of splitmix64).
        uint64_t h = static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull +
                     static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full +
                     static_cast<uint64_t>(z) * 0x165667B19E3779F9ull;
        h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
        h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
        h ^= h >> 31;
        return static_cast<size_t>(h) & (heads_.size() - 1);
    }
    // A power-of-two bucket count of at least n; every entry is chained again.
    void Rehash(size_t n) {
        size_t count = 1;
        while (count < n)
            count <<= 1;
        heads_.assign(count, -1);
        for (size_t i = 0; i < entries_.size(); ++i) {
            const Pt3D& p = entries_[i].point;
            const size_t b = Bucket(Coord(p.x), Coord(p.y), Coord(p.z));
            entries_[i].next = heads_[b];
            heads_[b] = static_cast<int32_t>(i);
        }
    }

    double within_;
    double cell_;
    std::vector<int32_t> heads_;
    std::vector<Entry> entries_;
};
