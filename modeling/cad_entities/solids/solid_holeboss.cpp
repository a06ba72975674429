// The fields of hole (212, 213, 214) and boss (215) features as the kernel's hole and
// boss builders read and write them: one table from the builders' names to the solid's
// state block, so that the hole tools, the property page, the document record and the
// builders all see the same values.
//
//   builders' field      state block   the hole's own name (HoleClass)
//   radius               D1            half the diameter; the boss's radius
//   firstDepth           D2            length 1; the boss's height
//   angle                D3            angle 1; the boss's fillet radius
//   secondRadius         D4            half the second diameter; the boss's draft
//   counterValue         D5            second depth (213) or second angle (214)
//   locationOffset       D8            length 2
//   secondDepth          D9            length 3
//   secondDepthType      S3            option A
//   firstDepthType       S4            option B
//   faceId, u, v         RefFace1 and the placement parameters the feature references keep
//   upToMainFaceId       RefFace2      (a hole starting on its own up-to face is refused)
//   upToBackFaceId       I1
//   directionMode        S5
//   direction            P1
//   locationMode         S6            option C
#include "modeling/cad_entities/features/feature_refs.h"
#include "modeling/cad_entities/solids/solid.h"

HoleBossFields SolidClass::HoleBossData() {
    FeatureSolidData& f = data.Feature;
    return {data.D1,  data.D2, data.D3, data.D4,        data.D5, data.D8, data.D9, data.S3, data.S4,
            f.faceId, f.u,     f.v,     f.secondFaceId, data.I1, data.S5, data.P1, data.S6};
}

void SolidClass::UpdateFeatureRefs() {
    FeatureSolid_CaptureRefs(this);
}
