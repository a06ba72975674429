// A dimension draw port that records what a dimension draws: each polyline's
// points and each arrowhead's tip and the point on its body.
#pragma once

#include <vector>

#include "modeling/cad_entities/dimensions/dim_draw_port.h"
#include "modeling/math/pt3d.h"

namespace torvex::test {

class RecordingDimPort : public DimDrawPort {
  public:
    std::vector<std::vector<Pt3D>> polylines;
    struct Arrow {
        Pt3D tip, body;
    };
    std::vector<Arrow> arrows;
    void PolyLine(const Pt3D* p, int n, const LineFont&) override { polylines.emplace_back(p, p + n); }
    void DashedLine(const Pt3D&, const Pt3D&) override {}
    void Arrowhead(const Pt3D& tip, const Pt3D& body, const Pt3D&, double, double, int16_t,
                   int16_t) override {
        arrows.push_back({tip, body});
    }
    void Clear() {
        polylines.clear();
        arrows.clear();
    }
};

}  // namespace torvex::test
