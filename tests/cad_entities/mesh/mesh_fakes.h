// Test doubles for meshes: mesh services that record the shaded drawing, edge
// offset, transparency, box and hit-test calls as text beside the entity
// services' own record, and a fixture that installs both with a model list.
#pragma once

#include <string>
#include <vector>

#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/mesh/mesh_services.h"
#include "tests/cad_entities/curves/curve_fakes.h"

namespace torvex::test {

// Stands in for the drawing services in mesh tests, so a test can compare a mesh's calls as
// strings in the order they were made. The mesh services push into a vector they are handed, and
// the fixture hands them the one inside its entity services, so facets, polylines and hit tests
// form one sequence. SetUp swaps in the fixture's model list and entity services, and TearDown
// puts the previous ones back. Two helpers read a facet's corners and indices for assertions.
class MeshRecordingServices : public MeshServices {
  public:
    explicit MeshRecordingServices(std::vector<std::string>* calls) : calls_(calls) {}

    bool transparencyOn = false;
    bool transparentByDefault = false;
    std::vector<std::intptr_t> destroyed;

    void draw_ShadedFacets(MeshClass&, int renderMode) override {
        calls_->push_back("shaded " + std::to_string(renderMode));
    }
    void gl_EdgeOffset(int phase, int) override { calls_->push_back("offset " + std::to_string(phase)); }
    void gl_SetTransparency(bool on) override { calls_->push_back(on ? "transparent" : "opaque"); }
    bool TransparencyOn() const override { return transparencyOn; }
    void draw_Box3D(const Pt3D&, const Pt3D&) override { calls_->push_back("box"); }
    bool TransparentByDefault() const override { return transparentByDefault; }
    void ren_DestroyPrimitive(std::intptr_t handle) override { destroyed.push_back(handle); }

  private:
    std::vector<std::string>* calls_;
};

// Entity services whose polylines and hit tests also go into the call record.
class MeshDrawServices : public CurveRecordingServices {
  public:
    // The answers the two hit tests below give; a test sets them to steer the mesh's path.
    int vertexHit = 0, facetHit = 0;

    int Selection_HitTestDisplayPoints(EntData&, const Pt3D*, int, PickRequest*, PickResult*,
                                       void*) override {
        calls.push_back("vertices");
        return vertexHit;
    }
    int Selection_HitTestFacets(EntData&, PickRequest*, PickResult*, void*) override {
        calls.push_back("facets");
        return facetHit;
    }
    void draw_PolyLine3D(const Pt3D* points, int count, const LineFont& pen) override {
        RecordingServices::draw_PolyLine3D(points, count, pen);
        calls.push_back("polyline " + std::to_string(count));
    }
    // Records the entity's display point count at the moment of the call and answers 0, so a test
    // sees each segment that is tried.
    int Selection_HitTestPolyline(EntData& e, PickRequest*, PickResult*, void*) override {
        calls.push_back("segment " + std::to_string(e.NumDPoints()));
        return 0;
    }
};

class MeshFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(app_.Ok());
        savedModel_ = ModelList;
        ModelList = &model_;
        previous_ = ent_InstalledServices();
        ent_SetServices(&draw);
    }
    void TearDown() override {
        ent_SetServices(previous_);
        // The model is cleared while ModelList still points at it; the old list returns last.
        model_.Clear(1);
        ModelList = savedModel_;
    }
    template <typename T>
    T* Add(T* e) {
        // The list owns what it is given, so a test must not delete e as well.
        model_.Append(e);
        return e;
    }

    MeshDrawServices draw;
    // Declared after draw, whose vector it borrows, and before meshScope, which refers to it;
    // members are destroyed in the reverse order.
    MeshRecordingServices meshServices{&draw.calls};
    MeshServicesScope meshScope{&meshServices};
    EntListClass model_{EntListOwnership::Owning};

  private:
    AppSettingsScope app_;
    EntListClass* savedModel_ = nullptr;
    EntServices* previous_ = nullptr;
};

// The corners of facet f as vertex positions.
inline std::vector<Pt3D> Corners(const MeshClass& m, int f) {
    const MeshFacet& r = m.Facets().at(static_cast<std::size_t>(f));
    std::vector<Pt3D> out;
    for (int32_t i : {r.point0, r.point1, r.point2, r.point3}) {
        // An index of -1 marks a triangle: {0, 1, 2, -1} yields three corners.
        if (i == -1)
            break;
        const DPt3D& v = m.Vertices().at(static_cast<std::size_t>(i));
        out.emplace_back(v.x, v.y, v.z);
    }
    return out;
}

// The four vertex and four normal indices of facet f.
inline std::vector<int32_t> Indices(const MeshClass& m, int f) {
    const MeshFacet& r = m.Facets().at(static_cast<std::size_t>(f));
    return {r.point0, r.point1, r.point2, r.point3, r.normal0, r.normal1, r.normal2, r.normal3};
}

}  // namespace torvex::test
