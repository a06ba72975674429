// The set-up of the feature command tests: the program's wiring with one
// drawing window and its undo history, the Design Explorer showing the
// Feature Tree, and the feature chains of feature_chain_model.h. A snapshot of the model (every
// entity's document record, header and link list; a solid's record without
// the persistent ids a rebuild makes anew) tells whether Undo gave back
// exactly what was there.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/dialogs/modeling/DesignExplorer.h"
#include "modeling/dialogs/modeling/featuretree/DEObjectsCtlPg.h"
#include "tests/dialogs/modeling/featurecmds/feature_chain_model.h"
#include "tests/dialogs/properties/entedit_fixture.h"

namespace torvex::test {

// One entity as the snapshot keeps it.
struct EntitySnapshot {
    int32_t id = 0;
    std::vector<unsigned char> record;
    std::string header;
    std::string links;
    bool operator==(const EntitySnapshot& o) const {
        return id == o.id && record == o.record && header == o.header && links == o.links;
    }
};
using ModelSnapshot = std::vector<EntitySnapshot>;

ModelSnapshot TakeSnapshot();
// Where two snapshots differ (empty when they are equal).
std::string SnapshotDifference(const ModelSnapshot& a, const ModelSnapshot& b);
// The records of the model whose pair is broken: no counterpart on the other
// entity with the opposite role, the same kind, state and id (empty when none).
std::string BrokenLinkPairs();

class FeatureCommandsTest : public EntEditFixture {
  public:
    void SetUp() override;
    void TearDown() override;

    template <typename T>
    T* Put(T* entity, const char* name) {
        entity->Flags().shown = 1;
        entity->SetName(name);
        EXPECT_TRUE(ModelList->Append(entity));
        return entity;
    }
    // The plate, the hole through it at three points and, when asked, the
    // blend and the shell; every feature rebuilt, the earlier ones hidden.
    void MakeChain(bool blend, bool shell, bool blendOnRim = false);
    // A chain of `holes` single-point hole features on a plate (for the
    // delete purge): each hole on the previous one.
    void MakeHoleChain(int holes);

    static constexpr double kPlate = FeatureChain::kPlate;
    static double HolesVolume() { return FeatureChain::HolesVolume(); }
    static double BlendVolume() { return FeatureChain::BlendVolume(); }

    SolidClass* block_ = nullptr;
    HoleClass* hole_ = nullptr;
    BlendSolidClass* blend_ = nullptr;
    ShellSolidClass* shell_ = nullptr;
    std::vector<PointClass*> points_;
    std::vector<HoleClass*> holes_;
};

}  // namespace torvex::test
