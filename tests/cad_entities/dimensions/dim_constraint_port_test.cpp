// The dimensions' constraint port: without the constraints subsystem nothing
// is bound (no equation list, no sketch); an installed port hears every call.
#include "modeling/cad_entities/dimensions/dim_constraint_port.h"

#include <gtest/gtest.h>

#include "modeling/cad_entities/entity/entdata.h"

namespace {

// Records what the port's free functions pass on, so that the test can compare arguments and
// return values with the default behaviour. The defaults are checked first, while this test has
// installed nothing; then a local port is installed, called through the same functions and removed
// again. Its answers, 1 and the entity itself, differ from the default 0 and null.
class RecordingPort : public DimConstraintPort {
  public:
    int16_t SetFromDimension(EntData* dimension) override {
        set = dimension;
        return 1;
    }
    void ReformatUnits() override { ++reformats; }
    void AddDimension(EntData* dimension, int16_t flag) override {
        added = dimension;
        addFlag = flag;
    }
    EntData* FindOwnerSolid(EntData* entity) override { return entity; }

    EntData* set = nullptr;
    EntData* added = nullptr;
    int16_t addFlag = -1;
    int reformats = 0;
};

TEST(DimConstraintPort, DefaultsBindNothingAndAnInstalledPortHearsEveryCall) {
    EntData dimension;
    EXPECT_EQ(equations_SetFromDimension(&dimension), 0);
    EXPECT_EQ(sketch_FindOwnerSolid(&dimension), nullptr);
    EXPECT_FALSE(sketch_IsActive());
    equations_ReformatUnits();
    sketch_AddDimension(&dimension, 0);

    RecordingPort port;
    dim_SetConstraintPort(&port);
    EXPECT_EQ(equations_SetFromDimension(&dimension), 1);
    EXPECT_EQ(port.set, &dimension);
    equations_ReformatUnits();
    EXPECT_EQ(port.reformats, 1);
    sketch_AddDimension(&dimension, 0);
    EXPECT_EQ(port.added, &dimension);
    EXPECT_EQ(port.addFlag, 0);
    EXPECT_EQ(sketch_FindOwnerSolid(&dimension), &dimension);
    // The port is a local object, so it must be uninstalled before it goes out of scope.
    dim_SetConstraintPort(nullptr);
    EXPECT_NE(&dim_ConstraintPort(), &port);
}

}  // namespace
