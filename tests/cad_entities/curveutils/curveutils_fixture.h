// A fixture for the curve utilities: the free-form curves' kernel fixture with
// fake groups, polygons and surfaces behind the curve utilities' services, and
// small makers of lines, arcs and B-splines.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "modeling/acis/session/link.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/curveutils/curveutils_services.h"
#include "modeling/cad_entities/entity/kernel_holder.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "tests/cad_entities/curves/freeform_fixture.h"

namespace torvex::test {

// A surface entity (type 15) holding a kernel sheet, with the profile fields.
class FakeSurface : public EntData, public KernelBodyHolder, public ProfileSurface {
  public:
    explicit FakeSurface(tvk::BodyPtr sheet = nullptr) {
        SetType(ENT_ASURF);
        if (sheet)
            GEI_ReplaceBody(this, KernelObject::OfBody(std::move(sheet)), true);
    }
    KernelObject& KernelField() override { return object; }
    EntData& Entity() override { return *this; }
    int16_t ProfileKind() const override { return kind; }
    int32_t ReferenceFaceId() const override { return faceId; }
    void ReferenceFaceParams(double* u, double* v) const override {
        *u = faceU;
        *v = faceV;
    }
    Pt3D PlaneNormal() const override { return normal; }
    void SetPlaneNormal(const Pt3D& n) override { normal = n; }
    bool IsPlanar() override { return planar; }

    KernelObject object;
    int16_t kind = 0;
    int32_t faceId = 0;
    double faceU = 0.0, faceV = 0.0;
    Pt3D normal{0, 0, 1};
    bool planar = true;
};

// Fake groups (members listed per group entity) and polygons (points per entity).
class FakeCurveUtilServices : public CurveUtilServices, public SelectionPort {
  public:
    // The selection is this fake's while it lives.
    FakeCurveUtilServices() { selection_SetPort(this); }
    ~FakeCurveUtilServices() override { selection_SetPort(nullptr); }
    FakeCurveUtilServices(const FakeCurveUtilServices&) = delete;
    FakeCurveUtilServices& operator=(const FakeCurveUtilServices&) = delete;
    std::map<const EntData*, std::vector<EntData*>> groups;
    std::map<const EntData*, std::vector<Pt3D>> polygons;
    std::vector<EntData*> selected;
    int spins = 0;

    bool group_CollectSortedMembers(EntData* group, kelList* out) override {
        auto it = groups.find(group);
        if (it == groups.end())
            return false;
        for (EntData* e : it->second)
            out->Add(e);
        return true;
    }
    bool poly_GetPoints(const EntData* polygon, std::vector<Pt3D>* out) override {
        auto it = polygons.find(polygon);
        if (it == polygons.end())
            return false;
        *out = it->second;
        return true;
    }
    void SpinBusy() override { ++spins; }
    void CollectSelected(bool, kelList* out) override {
        for (EntData* e : selected)
            out->Add(e);
    }
    ProfileSurface* NewSurface() override {
        made.push_back(new FakeSurface());
        return made.back();
    }
    ProfileSurface* AsProfileSurface(EntData* entity) override { return dynamic_cast<FakeSurface*>(entity); }

    std::vector<FakeSurface*> made;  // surfaces made by the region code (owned by the model list)
};

class CurveUtilFixture : public FreeformFixture {
  protected:
    // An updated line through the points; the fixture keeps it.
    LineClass* Line(std::initializer_list<Pt3D> points) {
        std::vector<Pt3D> p(points);
        auto* line = new LineClass(p.data(), static_cast<int>(p.size()));
        line->Update();
        owned_.emplace_back(line);
        return line;
    }
    // An arc about the centre in the XY plane from a to b degrees.
    CircleClass* Arc(const Pt3D& centre, double radius, double a, double b) {
        CircleArcRecord r;
        r.center = centre;
        r.radius = radius;
        r.startAngle = a;
        r.endAngle = b;
        auto* arc = new CircleClass(r);
        owned_.emplace_back(arc);
        return arc;
    }
    // A through-points B-spline (kind 1) through the points.
    BSplClass* Spline(std::initializer_list<Pt3D> points) {
        std::vector<Pt3D> p(points);
        BSplClass* spline = nullptr;
        EXPECT_EQ(
            BSplClass::FromPoints(p.data(), static_cast<int32_t>(p.size()), BSPL_THROUGH_POINTS, &spline), 1);
        owned_.emplace_back(spline);
        return spline;
    }
    // Takes an entity made by a utility so that it is freed with the fixture.
    template <class T>
    T* Keep(T* entity) {
        if (entity != nullptr)
            owned_.emplace_back(entity);
        return entity;
    }
    static kelList ListOf(std::initializer_list<EntData*> entities) {
        kelList list;
        for (EntData* e : entities)
            list.Add(e);
        return list;
    }
    static EntData* At(const kelList& list, int i) { return static_cast<EntData*>(list.GetAt(i)); }

    FakeCurveUtilServices utils_;
    CurveUtilServicesScope utilsScope_{&utils_};
    std::vector<std::unique_ptr<EntData>> owned_;
};

}  // namespace torvex::test
