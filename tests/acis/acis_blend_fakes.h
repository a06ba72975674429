// Test doubles and fixtures for the blend and chamfer builders: a blend feature that keeps
// its records, linked to an input solid, and helpers that find a block's edges and faces by
// where they lie.
#pragma once

#include <cmath>
#include <numbers>
#include <vector>

#include "modeling/acis/blends/edge_blends.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "platform/kernel/blends/blend.h"
#include "platform/kernel/bodies/face_sheet.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/mesh/facet_body.h"
#include "tests/acis/acis_feature_fakes.h"

namespace torvex::test {

constexpr double kBlendPi = std::numbers::pi;

class FakeBlendFeature : public FakeFeatureSolid, public KernelBlendFeature {
  public:
    explicit FakeBlendFeature(uint8_t subtype = 235) { SetSubType(subtype); }
    std::vector<BlendRecord> BlendRecords() const override { return records; }
    std::vector<BlendRecord> records;
};

// A block from the corner (x, y, z) with the sizes.
inline tvk::BodyPtr BlockAt(double x, double y, double z, double sx, double sy, double sz) {
    tvk::Frame f;
    f.origin = {x + sx / 2, y + sy / 2, z + sz / 2};
    return tvk::makeBlock(f, sx, sy, sz).body;
}

// The position of the edge passing through the point, or -1.
inline int EdgeThrough(const tvk::Body& body, const tvk::Point3& p) {
    for (int e = 0; e < body.edgeCount(); ++e) {
        tvk::Point3 on;
        double d = 1.0;
        if (tvk::nearestPoint(body, e, p, on, d).ok() && d < 1e-6)
            return e;
    }
    return -1;
}

// The position of the face through the point, or -1.
inline int FaceThrough(const tvk::Body& body, const tvk::Point3& p) {
    for (int f = 0; f < body.faceCount(); ++f) {
        tvk::ClosestPoint c;
        if (tvk::closestPointOnFaces(body, p, f, c).ok() && c.distance < 1e-6)
            return f;
    }
    return -1;
}

inline int VertexAt(const tvk::Body& body, const tvk::Point3& p) {
    for (int v = 0; v < body.vertexCount(); ++v) {
        const tvk::Point3 q = body.vertexPoint(v);
        if (std::abs(q.x - p.x) + std::abs(q.y - p.y) + std::abs(q.z - p.z) < 1e-9)
            return v;
    }
    return -1;
}

// The removed volume of a constant round of radius r along a right-angle edge of length l.
inline double RoundLoss(double r, double l) {
    return r * r * (1.0 - kBlendPi / 4.0) * l;
}

// An input solid with a body, a blend feature linked to it, and the builder's messages.
class BlendBuilderTest : public FeatureBuilderTest {
  protected:
    void TearDown() override {
        tvk::setBlendFaultHook(nullptr);
        link_RemoveAll(&feature_, 0, 0);
        FeatureBuilderTest::TearDown();
    }
    // Gives the input the body and links the feature to it.
    void Input(const tvk::BodyPtr& body, uint8_t subtype) {
        GiveBody(&input_, body);
        feature_.SetSubType(subtype);
        link_Add(&input_, &feature_, LINK_SOLID_FILLET, 0, 0);
    }
    const tvk::Body& In() const { return *input_.object.body; }
    // A record of the input's edge through the point, with its face ids.
    BlendRecord RecordAt(const tvk::Point3& p, double value1, double value2 = 0.0) const {
        BlendRecord r;
        const int e = EdgeThrough(In(), p);
        EXPECT_GE(e, 0);
        r.key = In().edgeId(e);
        const std::vector<int> faces = In().edgeFaces(e);
        r.face1Id = In().faceId(faces.at(0));
        r.face2Id = In().faceId(faces.at(1));
        r.value1 = value1;
        r.value2 = value2;
        return r;
    }
    FakeBodyEntity input_{ENT_SOLID};
    FakeBlendFeature feature_{GEI_EDGE_BLEND};
};

}  // namespace torvex::test
