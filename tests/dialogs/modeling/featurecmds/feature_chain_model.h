// Feature chains over real kernel bodies for the feature command tests: a
// 10 x 10 x 2 plate, a hole feature through it at three placement points, a
// blend of one top edge (or of a hole's top rim) and a shell open at the
// bottom; with the chain's feature names and its result's volume.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"

namespace torvex::test {

// The entity shown, named and appended to the model list.
template <typename T>
T* chain_Put(T* entity, const char* name) {
    entity->Flags().shown = 1;
    entity->SetName(name);
    ModelList->Append(entity);
    return entity;
}

struct FeatureChain {
    SolidClass* block = nullptr;
    HoleClass* hole = nullptr;
    BlendSolidClass* blend = nullptr;
    ShellSolidClass* shell = nullptr;
    std::vector<PointClass*> points;

    static constexpr double kPlate = 200.0;
    static double HolesVolume() { return 3 * M_PI * 0.25 * 2.0; }
    static double BlendVolume() { return (1.0 - M_PI / 4.0) * 0.25 * 10.0; }
};

// The plate and the hole and, when asked, the blend and the shell; every
// feature rebuilt, the earlier ones hidden. False when a feature failed to build.
bool chain_Make(bool blend, bool shell, bool blendOnRim, FeatureChain* out);
// The names of the features of the solid's chain from its top, in order.
std::vector<std::string> ChainNames(EntData* solid);
// The volume of the chain's current result.
double ResultVolume(EntData* solid);

}  // namespace torvex::test
