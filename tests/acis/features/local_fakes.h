// Fixtures for the local-operation builders: an input solid with a body and a feature that
// keeps face records, linked to the input with the link type of its subtype, and helpers
// that name a body's faces, edges and vertices by where they lie.
#pragma once

#include <cmath>
#include <numbers>
#include <vector>

#include "modeling/acis/blends/edge_blends.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "platform/kernel/features/local_ops.h"
#include "platform/kernel/geometry/geom.h"
#include "tests/acis/acis_blend_fakes.h"

namespace torvex::test {

class LocalFeatureTest : public FeatureBuilderTest {
  protected:
    void TearDown() override {
        tvk::setLocalOpFaultHook(nullptr);
        link_RemoveAll(&feature_, 0, 0);
        FeatureBuilderTest::TearDown();
    }
    // Gives the input the body and links the feature to it.
    void Input(const tvk::BodyPtr& body, uint8_t subtype, uint8_t link) {
        link_RemoveAll(&feature_, 0, 0);
        GEI_DropBody(&feature_);
        GiveBody(&input_, body);
        feature_.SetSubType(subtype);
        feature_.records.clear();
        link_Add(&input_, &feature_, link, 0, 0);
    }
    const tvk::Body& In() const { return *input_.object.body; }
    tvk::Id FaceIdAt(const tvk::Point3& p) const {
        const int f = FaceThrough(In(), p);
        EXPECT_GE(f, 0);
        return f >= 0 ? In().faceId(f) : tvk::kNoId;
    }
    tvk::Id EdgeIdAt(const tvk::Point3& p) const {
        const int e = EdgeThrough(In(), p);
        EXPECT_GE(e, 0);
        return e >= 0 ? In().edgeId(e) : tvk::kNoId;
    }
    BlendRecord Face(const tvk::Point3& p, double value1 = 0.0, double value2 = 0.0, int16_t flag = 0) const {
        BlendRecord r;
        r.key = FaceIdAt(p);
        r.value1 = value1;
        r.value2 = value2;
        r.chain = flag;
        return r;
    }
    FakeBodyEntity input_{ENT_SOLID};
    FakeBlendFeature feature_{230};
};

// The unit outward normal of the feature body's face with the id (zero when not found).
inline tvk::Point3 NormalOfFace(const tvk::Body& body, tvk::Id id) {
    const int f = body.findFace(id);
    tvk::Point3 p, n;
    double u0, u1, v0, v1;
    if (f < 0 || !tvk::faceParamRange(body, f, u0, u1, v0, v1) ||
        !tvk::evalFace(body, f, (u0 + u1) / 2, (v0 + v1) / 2, p, n))
        return {};
    return n;
}

inline tvk::Box3 BoxOf(const tvk::Body& body) {
    return tvk::boundingBox(body);
}

}  // namespace torvex::test
