// Test doubles for the solid feature builders: a feature solid that keeps the feature
// parameters by the solid's names, a surface with a flip flag and a face selector, and
// helpers that give entities bodies and read them back.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "modeling/acis/queries/body_check.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/line.h"
#include "platform/kernel/bodies/query.h"
#include "tests/acis/acis_fakes.h"

namespace torvex::test {

class FakeFeatureSolid : public FakeBodyEntity, public KernelFeatureSolid {
  public:
    FakeFeatureSolid() : FakeBodyEntity(ENT_SOLID) {}
    FeatureFields FeatureFieldRefs() override {
        return {RefFace1, RefFace2, S1, S2, S3, S4, XAxis, YAxis, D1, D2, D3, D4, D5, D6, D7};
    }
    int32_t RefFace1 = -1, RefFace2 = 0;
    int16_t S1 = 0, S2 = 0, S3 = 0, S4 = 0;
    Pt3D XAxis{1, 0, 0}, YAxis{0, 1, 0};
    double D1 = 0, D2 = 0, D3 = 0, D4 = 0, D5 = 0, D6 = 0, D7 = 0;
};

class FakeSurfaceEntity : public FakeBodyEntity, public KernelSurface {
  public:
    FakeSurfaceEntity() : FakeBodyEntity(ENT_ASURF) {}
    bool SurfaceFlipped() const override { return flipped; }
    int32_t SurfaceFaceSelector() const override { return selector; }
    bool flipped = false;
    int32_t selector = 0;
};

// A polygon of points, or (subtype 6) of the curves linked to it as its LINK_POLYGON
// parents.
class FakePolygonEntity : public FakeBodyEntity, public KernelPolygonProfile {
  public:
    explicit FakePolygonEntity(std::vector<Pt3D> corners = {}, int16_t kind = 0)
        : FakeBodyEntity(ENT_POLY), points(std::move(corners)), subtype(kind) {}
    int16_t PolygonSubtype() const override { return subtype; }
    bool PolygonPoints(std::vector<Pt3D>* out) const override {
        *out = points;
        return true;
    }
    std::vector<Pt3D> points;
    int16_t subtype = 0;
};

// Gives the entity the body (its faces and edges numbered afresh).
inline void GiveBody(EntData* entity, const tvk::BodyPtr& body) {
    ASSERT_TRUE(body);
    ASSERT_EQ(GEI_ReplaceBody(entity, KernelObject::OfBody(body), true), 1);
}

inline tvk::BodyPtr BodyOf(const EntData* entity) {
    const KernelObject o = GEI_GetBody(entity);
    return o.IsBody() ? o.body : nullptr;
}

inline double VolumeOf(const EntData* entity) {
    const tvk::BodyPtr b = BodyOf(entity);
    double v = 0;
    if (!b || !tvk::volume(*b, v))
        return -1;
    return v;
}

inline bool ValidBody(const EntData* entity) {
    return GEI_IsEntityValid(GEI_GetBody(entity)) == 1;
}

// A closed polyline through the points (the first repeated at the end).
inline std::unique_ptr<LineClass> Outline(std::vector<Pt3D> points) {
    auto line = std::make_unique<LineClass>();
    points.push_back(points.front());
    line->AssignPts(points.data(), static_cast<int32_t>(points.size()));
    return line;
}

// An open polyline.
inline std::unique_ptr<LineClass> Polyline(const std::vector<Pt3D>& points) {
    auto line = std::make_unique<LineClass>();
    line->AssignPts(points.data(), static_cast<int32_t>(points.size()));
    return line;
}

// A pointer list of entities.
inline void Fill(kelList* list, std::initializer_list<EntData*> entities) {
    for (EntData* e : entities)
        list->Add(e);
}

// Records the message boxes of a test.
class FeatureBuilderTest : public ::testing::Test {
  protected:
    void SetUp() override { GEI_ResetIdCounter(); }
    void TearDown() override {
        tvk::setInterruptHook(nullptr);
        GEI_BeginKernelOperation();
    }
    RecordingAcisServices services_;
    AcisServicesScope scope_{&services_};
};

}  // namespace torvex::test
