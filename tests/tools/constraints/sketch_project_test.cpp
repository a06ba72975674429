// Projected edges on a real cylinder: its top circle projected into a sketch
// on the work plane lies in the plane with the circle's radius and joins the
// sketch on its geometry layer; a rebuild of the cylinder replaces the curve
// and keeps the old one deleted; Undo of the tool's command takes the
// projection and its first curve away together; without an active sketch
// nothing is made.
#include <gtest/gtest.h>

#include <cmath>

#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/tools/constraints/sketch_project_tool.h"
#include "tests/sketch/sketch_mode_fixture.h"

namespace torvex::test {
namespace {

class SketchProjection : public SketchModeFixture {
  protected:
    // The id of the cylinder's edge whose points lie at height z.
    int32_t EdgeAt(SolidClass* solid, double z) {
        solid->PrepareDisplay();
        if (solid->EdgeCurves().empty())
            solid->Tessellate(1, 0, 0);
        for (const auto& c : solid->EdgeCurves()) {
            Pt3D a, b;
            c->Evaluate(1, 0.0, &a, nullptr);
            c->Evaluate(1, 0.5, &b, nullptr);
            if (c->EdgeId() > 0 && std::fabs(a.z - z) < 1e-6 && std::fabs(b.z - z) < 1e-6 &&
                (a - b).Length() > 1e-3)
                return c->EdgeId();
        }
        return 0;
    }
    EntData* Projected(EntData* projection, int n = 1) {
        EntData* out = nullptr;
        return link_FindChild(projection->LinkHead(), LINK_SKETCH_PROJECT, n, &out) ? out : nullptr;
    }
};

TEST_F(SketchProjection, ACircularEdgeLandsInThePlaneAndIsReplacedAfterARebuild) {
    auto* cylinder = new CylinderClass(Pt3D(0, 0, 2), 1.5, 1.5, 3);
    model_.Append(cylinder);
    const int32_t edge = EdgeAt(cylinder, 5);
    ASSERT_GT(edge, 0);
    EntData* sketch = sketch_Create(Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D());
    const int16_t before = undo_GetCurrent()->CountUndo();
    EntData* projection = sketch_ProjectEdge(cylinder, edge);
    ASSERT_NE(projection, nullptr);
    EXPECT_EQ(undo_GetCurrent()->CountUndo(), before + 1);
    EntData* curve = Projected(projection);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(static_cast<CurveClass*>(curve)->EdgeId(), -10);
    EXPECT_EQ(sketch_OwnerSolid(curve), sketch);
    EXPECT_EQ(curve->GetLayer(), sketch_State().geometryLayer);
    for (int32_t i = 0; i < curve->NumDefPts(); ++i)
        EXPECT_NEAR(curve->RefPts(i).z, 0.0, 1e-6);
    double far = 0;
    for (int32_t i = 0; i < curve->NumDefPts(); ++i)
        far = std::max(far, std::hypot(curve->RefPts(i).x, curve->RefPts(i).y));
    EXPECT_NEAR(far, 1.5, 0.05);

    UndoList* h = undo_GetCurrent();
    h->InitList("Rebuild", 1);
    ASSERT_EQ(projection->Update(), 1);
    h->CloseList();
    EntData* replacement = Projected(projection);
    ASSERT_NE(replacement, nullptr);
    EXPECT_NE(replacement, curve);
    EXPECT_EQ(curve->Flags().DeleteState(), ENT_DELETED);
    EXPECT_EQ(replacement->Flags().DeleteState(), ENT_LIVE);
    EXPECT_EQ(sketch_OwnerSolid(replacement), sketch);

    // Undo of the rebuild, then of the tool: nothing projected is left live.
    undo_Undo(0);
    EXPECT_EQ(replacement->Flags().DeleteState(), ENT_DELETED);
    EXPECT_EQ(curve->Flags().DeleteState(), ENT_LIVE);
    undo_Undo(0);
    EXPECT_EQ(projection->Flags().DeleteState(), ENT_DELETED);
    EXPECT_EQ(curve->Flags().DeleteState(), ENT_DELETED);
}

TEST_F(SketchProjection, NothingIsProjectedWithoutAnActiveSketch) {
    LineClass* line = AddLine(Pt3D(0, 0, 3), Pt3D(1, 0, 3));
    const int32_t entities = model_.Count();
    EXPECT_EQ(sketch_ProjectEdge(line, 0), nullptr);
    EXPECT_EQ(model_.Count(), entities);
    EXPECT_EQ(history_.CountUndo(), 0);
}

}  // namespace
}  // namespace torvex::test
