// Helpers the curve-utility sources share: curve tests, curve ends, and a spatial
// hash of curve ends so that chain questions over many curves look only at the ends
// near a point instead of scanning every curve.
#pragma once

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "modeling/cad_entities/core/entdata.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/curve_util.h"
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

// The mark word of an entity's flag record (the 16-bit visit mark after its id):
// the closure test marks open curves with it, the loop builder chained ones.
inline int16_t& curveutil_Mark(EntData& entity) {
    return entity.Flags().currentPoint;
}

// Curve ends hashed into cubic cells of one size: a query finds every stored end
// within the cell size of a point by looking at the 27 cells around it.
class EndGrid {
  public:
    explicit EndGrid(double cell) : cell_(cell > 0.0 ? cell : 1e-9) {}

    // Stores the end of item `item` (an index the caller chooses).
    void Add(const Pt3D& p, int32_t item) { cells_[KeyOf(p)].push_back({p, item}); }
    // Calls visit(item, point) for every stored end strictly closer than `within`
    // (at most the cell size) to p.
    template <class Visit>
    void Near(const Pt3D& p, double within, Visit visit) const {
        const int64_t cx = Coord(p.x), cy = Coord(p.y), cz = Coord(p.z);
        const double within2 = within * within;
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy)
                for (int64_t dz = -1; dz <= 1; ++dz) {
                    const auto it = cells_.find(Key(cx + dx, cy + dy, cz + dz));
                    if (it == cells_.end())
                        continue;
                    for (const Entry& e : it->second) {
                        const Pt3D d = e.point - p;
                        if (d * d < within2 && std::sqrt(d * d) < within)
                            visit(e.item, e.point);
                    }
                }
    }

  private:
    struct Entry {
        Pt3D point;
        int32_t item;
    };
    int64_t Coord(double v) const { return static_cast<int64_t>(std::floor(v / cell_)); }
    static uint64_t Key(int64_t x, int64_t y, int64_t z) {
        return (static_cast<uint64_t>(x) * 73856093u) ^ (static_cast<uint64_t>(y) * 19349663u) ^
               (static_cast<uint64_t>(z) * 83492791u);
    }
    uint64_t KeyOf(const Pt3D& p) const { return Key(Coord(p.x), Coord(p.y), Coord(p.z)); }

    double cell_;
    std::unordered_map<uint64_t, std::vector<Entry>> cells_;
};
