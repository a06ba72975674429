// Test doubles for the variable-radius, fixed-width and face blend builders: a blend
// feature that keeps its records in a list, a fillet surface with its fillet fields, and
// the measures the blend tests share.
#pragma once

#include <gtest/gtest.h>

#include <BRepAlgoAPI_Section.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <vector>

#include "modeling/acis/blends/edge_blends.h"
#include "modeling/acis/blends/face_blends.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "platform/kernel/bodies/body_occt.h"
#include "tests/acis/acis_blend_fakes.h"
#include "tests/acis/acis_feature_fakes.h"

namespace torvex::test {

class FakeFilletSurface : public FakeSurfaceEntity, public KernelFilletSurface {
  public:
    int16_t FilletTrimInputs() const override { return trimInputs; }
    double FilletRadius() const override { return radius; }
    double FilletFaceId(int input) const override { return input == 1 ? face1Id : face2Id; }
    int16_t trimInputs = 0;
    double radius = 0.5;
    double face1Id = -1, face2Id = -1;
};

// Links the feature to its parents in order (parent 1, then parent 2).
inline void LinkParents(EntData* feature, std::initializer_list<EntData*> parents) {
    for (EntData* p : parents)
        link_Add(p, feature, LINK_SOLID_FILLET, 0, 0);
}

// The edge of the body whose middle is at `p`, or -1.
inline int EdgeNear(const tvk::Body& body, Pt3D p) {
    for (int e = 0; e < body.edgeCount(); ++e) {
        const auto v = body.edgeVertices(e);
        const tvk::Point3 a = body.vertexPoint(v[0]), b = body.vertexPoint(v[1]);
        if (std::abs((a.x + b.x) / 2 - p.x) < 1e-6 && std::abs((a.y + b.y) / 2 - p.y) < 1e-6 &&
            std::abs((a.z + b.z) / 2 - p.z) < 1e-6)
            return e;
    }
    return -1;
}

// The radius of a round of the edge along x at y = 1, z = 1 in the section x = c: the
// distance from that corner to where the round meets the face z = 1.
inline double RoundRadiusAt(const tvk::Body& body, double x) {
    BRepAlgoAPI_Section section(tvk::shapeOf(body), gp_Pln(gp_Pnt(x, 0, 0), gp_Dir(1, 0, 0)));
    section.Build();
    double best = -1e9;
    for (TopExp_Explorer v(section.Shape(), TopAbs_VERTEX); v.More(); v.Next()) {
        const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(v.Current()));
        if (std::abs(p.Z() - 1) < 1e-6 && p.Y() < 1 - 1e-7)
            best = std::max(best, p.Y());
    }
    return 1 - best;
}

}  // namespace torvex::test
