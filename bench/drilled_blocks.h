// The scenes the hidden-line benchmarks share: drilled blocks (a plain block with a grid
// of through holes, made once and placed on a grid of copies), the solid entity that
// holds a body, and the isometric parallel view they are seen along.
#pragma once

#include <cmath>
#include <vector>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/kernel_holder.h"
#include "modeling/cad_entities/entity/kernel_view.h"
#include "platform/kernel/bodies/body.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"

namespace bench {

// A block of the size with a holes-across by holes-along grid of holes of the radius at
// the pitches, centred on the block.
struct DrilledBlockShape {
    double width, depth;
    int holesAcross, holesAlong;
    double pitchAcross, pitchAlong, radius;
    // The distance between neighbouring copies on the grid.
    double stepX, stepY;
};

// 6 x 5 x 1 with a 4 x 5 grid of holes: 26 faces.
inline constexpr DrilledBlockShape kTwentyHoles{6, 5, 4, 5, 1.5, 1, 0.3, 8, 7};
// 4 x 3 x 1 with four holes: 14 faces, 24 edges.
inline constexpr DrilledBlockShape kFourHoles{4, 3, 2, 2, 2, 1.5, 0.4, 6, 5};

inline tvk::BodyPtr DrilledBlock(const DrilledBlockShape& s) {
    const tvk::BodyPtr plain = tvk::makeBlock(tvk::Frame{}, s.width, s.depth, 1).body;
    std::vector<tvk::BodyPtr> holes;
    std::vector<const tvk::Body*> tools;
    for (int i = 0; i < s.holesAcross; ++i) {
        for (int j = 0; j < s.holesAlong; ++j) {
            const double x = s.pitchAcross * (i - (s.holesAcross - 1) / 2.0);
            const double y = s.pitchAlong * (j - (s.holesAlong - 1) / 2.0);
            holes.push_back(
                tvk::makeCylinderCone({x, y, -1}, {x, y, 1}, s.radius, s.radius, s.radius, {1, 0, 0}).body);
            tools.push_back(holes.back().get());
        }
    }
    return tvk::booleanOp(tvk::BooleanKind::subtract, *plain, tools).body;
}

// Where copy i of n sits on the square grid.
inline tvk::Point3 GridPlace(const DrilledBlockShape& s, int i, int n) {
    const int side = static_cast<int>(std::ceil(std::sqrt(n)));
    return tvk::Point3{s.stepX * (i % side), s.stepY * (i / side), 0.0};
}

// n copies of the block on the grid, each its own body.
inline std::vector<tvk::BodyPtr> DrilledBlocks(const tvk::Body& block, const DrilledBlockShape& s, int n) {
    std::vector<tvk::BodyPtr> out;
    for (int i = 0; i < n; ++i)
        out.push_back(tvk::transformRigid(block, tvk::translation(GridPlace(s, i, n))).body);
    return out;
}

class BenchSolid : public EntData, public KernelBodyHolder {
  public:
    BenchSolid() { SetType(ENT_SOLID); }
    KernelObject& KernelField() override { return object; }
    KernelObject object;
};

// The isometric parallel view of the scene.
class IsoView : public KernelView {
  public:
    void GetEyeAndTarget(Pt3D* eye, Pt3D* target, double* n, double* f, int16_t) const override {
        *eye = Pt3D(200, -200, 200);
        *target = Pt3D(0, 0, 0);
        *n = 0.01;
        *f = 1000;
    }
    void WorldToViewPoints(int32_t, Pt3D*, int) const override {}
    Pt3D ViewToWorld(const Pt3D& v) const override { return v; }
    void GetViewWindow(double* l, double* r, double* t, double* b) const override {
        *l = *b = -100;
        *r = *t = 100;
    }
    Pt3D ViewNormal() const override { return Pt3D(-1, 1, -1) * (1 / std::sqrt(3.0)); }
};

}  // namespace bench
