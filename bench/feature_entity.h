// The feature solid the kernel-interface benchmarks hand to the builders: an
// entity that keeps its body and the feature parameters by their field order,
// and (the blend variant) the blend records; with the volume and closeness
// checks the benchmarks make of the builders' results.
#pragma once

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "modeling/acis/blends/edge_blends.h"
#include "modeling/acis/session/holder.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/facelist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "platform/kernel/bodies/query.h"

namespace bench {

class FeatureEntity : public EntData, public KernelBodyHolder, public KernelFeatureSolid {
  public:
    explicit FeatureEntity(int32_t type = ENT_SOLID, uint8_t subtype = 0) {
        SetType(type);
        SetSubType(subtype);
    }
    ~FeatureEntity() override { link_RemoveAll(this, 0, 0); }
    FeatureEntity(const FeatureEntity&) = delete;
    FeatureEntity& operator=(const FeatureEntity&) = delete;
    KernelObject& KernelField() override { return object; }
    void ClearFacets() override {}
    FaceListClass* FacetList(bool) override { return nullptr; }
    FeatureFields FeatureFieldRefs() override {
        return {f1, f2, s1, s2, s3, s4, x, y, d1, d2, d3, d4, d5, d6, d7};
    }
    KernelObject object;
    int32_t f1 = -1, f2 = 0;
    int16_t s1 = 0, s2 = 0, s3 = 0, s4 = 0;
    Pt3D x{1, 0, 0}, y{0, 1, 0};
    double d1 = 0, d2 = 0, d3 = 0, d4 = 0, d5 = 0, d6 = 0, d7 = 0;
};

// A blend or chamfer feature: its records are what the builder rounds.
class BlendFeatureEntity : public FeatureEntity, public KernelBlendFeature {
  public:
    explicit BlendFeatureEntity(uint8_t subtype = 0) : FeatureEntity(ENT_SOLID, subtype) {}
    std::vector<BlendRecord> BlendRecords() const override { return records; }
    std::vector<BlendRecord> records;
};

inline double VolumeOf(const TopoDS_Shape& s) {
    GProp_GProps p;
    BRepGProp::VolumeProperties(s, p);
    return p.Mass();
}

inline double VolumeOf(const tvk::BodyPtr& b) {
    double v = 0;
    return b && tvk::volume(*b, v).ok() ? v : -1;
}

// The volume of the entity's body; -1 when it has none.
inline double VolumeOf(const EntData* e) {
    const KernelObject o = GEI_GetBody(e);
    return o.IsBody() ? VolumeOf(o.body) : -1;
}

inline bool Near(double a, double b, double relative = 1e-6) {
    return std::abs(a - b) <= relative * std::max(1.0, std::abs(b));
}

// A new entity of the kind holding the body (its faces and edges numbered).
template <typename Entity>
std::unique_ptr<Entity> Holding(const tvk::BodyPtr& body) {
    auto e = std::make_unique<Entity>();
    GEI_ReplaceBody(e.get(), KernelObject::OfBody(body), true);
    return e;
}

}  // namespace bench
