// What the variable-radius, fixed-width and face blend builders read of their entities
// beyond the feature parameters of acissol.h: a blend feature's per-edge and per-point
// records, and a fillet surface's fillet fields.
//
// The entity classes live above this library and implement these interfaces (the blend
// feature solid, the fillet surface); tests use fakes. A blend feature's inputs are its
// LINK_SOLID_FILLET parents: parent 1 the solid whose body is blended, parent 2 a
// reference curve or a second body.
#pragma once

#include <cstdint>
#include <vector>

class EntData;

// One record, by the codes the blend records keep: the key is the record's edge id (for
// a radius point, the point's index plus 1).
struct BlendRecordValues {
    int32_t key = -1;
    int32_t face1Id = -1;      // code 7: the first face beside the edge
    int32_t face2Id = -1;      // code 8: the second face beside the edge
    int32_t pointEdgeId = -1;  // code 5: the edge that carries a radius point
    double value1 = 0.0;       // code 1: radius, width, or the radius at a point
    double value2 = 0.0;       // code 2: end radius; a point's place along its edge (0..1)
    int16_t chain = 0;         // code 11: 1 = the edge with its tangent chain
    int16_t reversed = 0;      // code 16: the values run the other way
};

// Implemented by the blend feature solid.
class KernelBlendFeature {
  public:
    virtual ~KernelBlendFeature() = default;
    // The keys of the feature's records, in list order.
    virtual std::vector<int32_t> BlendRecordKeys() const = 0;
    // The record of that key; false (and *out untouched) when no record has it.
    virtual bool BlendRecord(int32_t key, BlendRecordValues* out) const = 0;
};

// Implemented by the fillet surface entity.
class KernelFilletSurface {
  public:
    virtual ~KernelFilletSurface() = default;
    // Nonzero: keep the joined, trimmed inputs with the fillet; 0: the fillet's faces alone.
    virtual int16_t FilletTrimInputs() const = 0;
    virtual double FilletRadius() const = 0;
    // The face of input 1 or 2 used when that input is a solid (an id held as a double).
    virtual double FilletFaceId(int input) const = 0;
};

KernelBlendFeature* GEI_BlendFeatureOf(EntData* entity);
const KernelFilletSurface* GEI_FilletSurfaceOf(const EntData* entity);

// The feature's n-th LINK_SOLID_FILLET parent (1 or 2), or null.
EntData* GEI_BlendParent(EntData* feature, int n);
