// The kernel surface's state codes (the silhouette setting and the lock kept
// in one byte) and the rules that decide whether its record carries the body.
#include <gtest/gtest.h>

#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/surfaces/asurf.h"

namespace torvex::test {
namespace {

// A new surface: type 15, subtype 0, no body, and the field defaults.
TEST(ASurf, ANewSurfaceHasTheDefaultsOfItsFields) {
    ASurfClass s;
    EXPECT_EQ(s.Type(), ENT_ASURF);
    EXPECT_EQ(s.IsSubType(), 0);
    EXPECT_FALSE(s.body);
    EXPECT_EQ(s.fields.IntParam2, -1);
    EXPECT_DOUBLE_EQ(s.fields.Param[6], 1.0e-6);
    EXPECT_EQ(s.fields.Silhouette, 2);
    EXPECT_EQ(s.fields.FacetState, 1);
    EXPECT_FALSE(s.IsLocked());
    EXPECT_EQ(s.Flags().displayMode, 2);
    EXPECT_EQ(s.fields.IsoU, 0);
    EXPECT_EQ(s.fields.IsoV, 0);
    EXPECT_EQ(s.fields.FailureState, 0);
}

// The setting and the lock share one code: the lock adds 100.
TEST(ASurf, StateAndLockShareOneCode) {
    struct Case {
        uint8_t code;
        int16_t newState;
        uint8_t afterState;
        bool lock;
        uint8_t afterLock;
    } cases[] = {
        {102, 1, 101, false, 1},
        {2, 0, 0, true, 100},
        {100, 2, 102, true, 102},
        {1, 2, 2, false, 2},
    };
    for (const Case& c : cases) {
        ASurfClass s;
        s.fields.Silhouette = c.code;
        EXPECT_EQ(s.IsLocked(), c.code >= 100);
        s.SetState(c.newState);
        EXPECT_EQ(s.fields.Silhouette, c.afterState) << int(c.code);
        EXPECT_EQ(s.GetState(), c.newState);
        s.SetLocked(c.lock);
        EXPECT_EQ(s.fields.Silhouette, c.afterLock) << int(c.code);
        EXPECT_EQ(s.IsLocked(), c.lock);
    }
}

// With the compact default the body is left out only for a surface that its
// parents rebuild and that nothing depends on; generation 0, a failure, a
// pending rebuild and a free surface keep it.
TEST(ASurf, TheRecordKeepsTheBodyUnlessTheParentsRebuildIt) {
    ASurfClass parentless;
    EXPECT_TRUE(parentless.NeedsBodyInFile(10));

    ASurfClass curveParent;  // any entity can stand for a parent
    ASurfClass region, dependent;
    region.SetSubType(ASURF_PLANAR_REGION);
    link_Add(&curveParent, &region, LINK_PROFILE, 0, 1);
    EXPECT_FALSE(region.NeedsBodyInFile(10));
    EXPECT_TRUE(region.NeedsBodyInFile(0));
    region.fields.FailureState = ASURF_FAILED;
    EXPECT_TRUE(region.NeedsBodyInFile(10));
    region.fields.FailureState = 0;
    region.Flags().SetNeedsRegen(1);
    EXPECT_TRUE(region.NeedsBodyInFile(10));
    region.Flags().SetNeedsRegen(0);
    region.SetSubType(225);
    EXPECT_TRUE(region.NeedsBodyInFile(10));
    region.SetSubType(ASURF_PLANAR_REGION);
    link_Add(&region, &dependent, LINK_SOLID_EXTRUDE_VEC, 0, 1);
    EXPECT_TRUE(region.NeedsBodyInFile(10)) << "a parent and a dependent";
    link_RemoveAll(&dependent, 0, 0);
    link_RemoveAll(&region, 0, 0);
}

}  // namespace
}  // namespace torvex::test
