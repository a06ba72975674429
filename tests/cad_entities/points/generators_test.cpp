// Generator points on the real kernel and in the real undo history: counts
// along a curve going down, to one and to none; children that follow their
// curve and tell their own dependents; the crossings of a curve with a planar
// surface; a 5 x 7 grid over a face with a hole, whose children in the hole
// are hidden; the grid's column count kept apart from the layer.
#include <gtest/gtest.h>

#include <vector>

#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/points/point_generators.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"
#include "platform/kernel/geometry/face_ops.h"
#include "platform/kernel/geometry/geom.h"
#include "tests/cad_entities/curveutils/curveutils_fixture.h"

namespace torvex::test {
namespace {

// Places generator points on curves and surfaces, regenerates them and checks where their child
// points lie and whether they are live, deleted or hidden. Links lead from a source to its
// generator and from there to the children, so a test finds the generator first and then collects
// its children. The collected pointers stay usable across updates and undo, because children that
// are no longer needed are marked as deleted and not freed. The fixture makes a layer table and an
// undo history current for the whole test.
class GeneratorTest : public CurveUtilFixture {
  protected:
    void SetUp() override {
        CurveUtilFixture::SetUp();
        table_ = std::make_unique<LayerClass>(1, 0);
        // The table is a global pointer, so the old value is kept and put back at the end.
        savedTable_ = CurrentLayerTable;
        CurrentLayerTable = table_.get();
        undo_SetCurrent(&history);
        point_RegisterGenerators();
    }
    // Takes things down in the reverse order of SetUp. The history is emptied before the base
    // fixture ends, and the global table pointer is restored before the table it points to is
    // destroyed with the fixture.
    void TearDown() override {
        point_UnregisterGenerators();
        undo_SetCurrent(nullptr);
        history.Clear();
        CurrentLayerTable = savedTable_;
        CurveUtilFixture::TearDown();
    }
    // A line in the model list.
    LineClass* ModelLine(const Pt3D& a, const Pt3D& b) {
        const Pt3D pts[2] = {a, b};
        auto* line = new LineClass(pts, 2);
        line->Flags().shown = 1;
        model_.Append(line);
        line->Update();
        return line;
    }
    // The index of link_FindChild starts at 1, and the search fails past the last child, which
    // ends the loop. Children marked as deleted are listed too, as long as their links exist.
    static std::vector<EntData*> Children(EntData* generator, uint8_t type) {
        std::vector<EntData*> out;
        EntData* child = nullptr;
        for (int k = 1; link_FindChild(generator->LinkHead(), type, k, &child); ++k)
            out.push_back(child);
        return out;
    }
    // Gives null when the curve has no generator or the child is no point, so a caller has to
    // check before using it.
    static PointClass* GeneratorOf(EntData* curve) {
        EntData* g = nullptr;
        EXPECT_TRUE(link_FindChild(curve->LinkHead(), LINK_PT_ALONG_CURVE, 1, &g));
        return dynamic_cast<PointClass*>(g);
    }
    // Sets a generator's count and regenerates it as the link machinery does.
    static void Recount(PointClass* generator, int count) {
        // The count is stored in a single byte, so it must lie between 0 and 255.
        generator->Flags().auxIndex = static_cast<uint8_t>(count);
        generator->Update();
    }

    UndoList history;

  private:
    std::unique_ptr<LayerClass> table_;
    LayerClass* savedTable_ = nullptr;
};

TEST_F(GeneratorTest, AlongCurveCountsGoDownToOneAndNone) {
    LineClass* line = ModelLine({0, 0, 0}, {10, 0, 0});
    kelList curves = ListOf({line});
    ASSERT_EQ(point_MakeAlongCurves(&curves, 5, nullptr), 1);
    // The whole placement is one entry in the history, however many points it makes.
    EXPECT_EQ(history.CountUndo(), 1);
    PointClass* generator = GeneratorOf(line);
    ASSERT_NE(generator, nullptr);
    EXPECT_EQ(generator->Flags().subType, POINT_ALONG_CURVE_GENERATOR);
    EXPECT_EQ(generator->Flags().hiddenState, 1);
    std::vector<EntData*> children = Children(generator, LINK_PT_ALONG_CURVE);
    ASSERT_EQ(children.size(), 5u);
    // The points include both ends of the line, so five of them are 10 / 4 = 2.5 apart.
    for (int i = 0; i < 5; ++i)
        ExpectNearPt(children[i]->RefPts(0), Pt3D(2.5 * i, 0, 0));

    // 5 -> 3: the first three move, the last two are deleted with their links kept.
    Recount(generator, 3);
    // The list still has all five children, in the same order and with the same addresses. Three
    // points are now 10 / 2 = 5 apart.
    ASSERT_EQ(Children(generator, LINK_PT_ALONG_CURVE), children);
    for (int i = 0; i < 3; ++i) {
        ExpectNearPt(children[i]->RefPts(0), Pt3D(5.0 * i, 0, 0));
        EXPECT_EQ(children[i]->Flags().deleteState, ENT_LIVE);
    }
    EXPECT_EQ(children[3]->Flags().deleteState, ENT_DELETED);
    EXPECT_EQ(children[4]->Flags().deleteState, ENT_DELETED);

    // Back to 4: a deleted child is used again, alive.
    Recount(generator, 4);
    EXPECT_EQ(children[3]->Flags().deleteState, ENT_LIVE);
    ExpectNearPt(children[3]->RefPts(0), Pt3D(10, 0, 0));

    // With one point there is no spacing to work out, as it would divide by 1 - 1 = 0; the child
    // goes to the start of the curve.
    Recount(generator, 1);
    ExpectNearPt(children[0]->RefPts(0), Pt3D(0, 0, 0));
    EXPECT_EQ(children[1]->Flags().deleteState, ENT_DELETED);

    // A count of zero differs from a smaller count: the links are removed too, so a later update
    // could not find these children through them.
    Recount(generator, 0);
    EXPECT_TRUE(Children(generator, LINK_PT_ALONG_CURVE).empty());
    EXPECT_EQ(children[0]->Flags().deleteState, ENT_DELETED);
    EXPECT_EQ(children[0]->LinkHead(), nullptr);
}

TEST_F(GeneratorTest, APlacementIsOneCommandAndChildrenFollowTheirCurve) {
    LineClass* a = ModelLine({0, 0, 0}, {4, 0, 0});
    LineClass* b = ModelLine({0, 1, 0}, {0, 5, 0});
    kelList curves = ListOf({a, b});
    ASSERT_EQ(point_MakeAlongCurves(&curves, 3, "Points"), 1);
    ASSERT_EQ(history.CountUndo(), 1);
    // Two curves with three points each: 2 + 2 * 3 = 8 recorded actions.
    EXPECT_EQ(history.TopUndoCmd()->ActionCount(), 8) << "two generators and six children";
    PointClass* generator = GeneratorOf(a);
    std::vector<EntData*> children = Children(generator, LINK_PT_ALONG_CURVE);
    ASSERT_EQ(children.size(), 3u);

    // A dependent of a child hears of the child's move.
    LineClass* dependent = ModelLine({9, 9, 9}, {9, 9, 8});
    link_Add(children[1], dependent, 1, 0, LINK_STATE_NORMAL);
    dependent->Flags().SetNeedsRegen(0);

    a->SetPts(1, 8, 0, 0);
    a->Update();
    // Updating the curve only marks the generator. The children move when the generator itself is
    // updated.
    EXPECT_NE(generator->Flags().needsRegen, 0);
    // Cleared once more right before the generator's update, so that the flag found below can only
    // come from the moved child.
    dependent->Flags().SetNeedsRegen(0);
    generator->Update();
    // The line is now 8 long, so the three children are 8 / 2 = 4 apart.
    ExpectNearPt(children[1]->RefPts(0), Pt3D(4, 0, 0));
    ExpectNearPt(children[2]->RefPts(0), Pt3D(8, 0, 0));
    EXPECT_NE(dependent->Flags().needsRegen, 0) << "a moved child is updated";

    history.PerformUndo(0);
    EXPECT_EQ(generator->Flags().deleteState, ENT_DELETED);
    for (EntData* child : children)
        EXPECT_EQ(child->Flags().deleteState, ENT_DELETED);
    history.PerformRedo();
    EXPECT_EQ(generator->Flags().deleteState, ENT_LIVE);
    for (EntData* child : children)
        EXPECT_EQ(child->Flags().deleteState, ENT_LIVE);

    kelList none;
    // An empty list and a count of zero both give 0 and leave no entry in the history.
    EXPECT_EQ(point_MakeAlongCurves(&none, 3, nullptr), 0);
    EXPECT_EQ(point_MakeAlongCurves(&curves, 0, nullptr), 0);
    EXPECT_EQ(history.CountUndo(), 1);
}

TEST_F(GeneratorTest, APlaneCurveGeneratorFollowsItsCurve) {
    LineClass* curve = ModelLine({0, 0, 0}, {0, 0, 10});
    const tvk::Point3 corners[5] = {{-5, -5, 4}, {5, -5, 4}, {5, 5, 4}, {-5, 5, 4}, {-5, -5, 4}};
    // The sheet is a 10 x 10 square at z = 4, and the curve is a line along z that crosses it
    // once.
    const tvk::OpResult wire = tvk::geom::makePolylineWire(corners, true);
    const tvk::OpResult sheet = tvk::geom::coverPlanarWire(*wire.body, {0, 0, 1});
    ASSERT_TRUE(sheet.ok());
    FakeSurface* plane = Keep(new FakeSurface(sheet.body));
    plane->SetSubType(10);
    const Pt3D origin(0, 0, 4);
    plane->AssignPts(&origin, 1);

    auto* generator = new PointClass();
    generator->SetSubType(POINT_PLANE_CURVE_GENERATOR);
    generator->Flags().hiddenState = 1;
    model_.Append(generator);
    // The generator has two parents here, the curve and the surface, both through the same link
    // type that its own children use.
    link_Add(curve, generator, LINK_PLNCURVE_ISECT, 0, LINK_STATE_NORMAL);
    link_Add(plane, generator, LINK_PLNCURVE_ISECT, 0, LINK_STATE_NORMAL);
    EXPECT_EQ(generator->Update(), 1);
    std::vector<EntData*> children = Children(generator, LINK_PLNCURVE_ISECT);
    ASSERT_EQ(children.size(), 1u);
    ExpectNearPt(children[0]->RefPts(0), Pt3D(0, 0, 4), 1e-6);

    curve->SetPts(0, 3, 0, 0);
    curve->SetPts(1, 3, 0, 10);
    curve->Update();
    EXPECT_EQ(generator->Update(), 1);
    // The child is moved and not replaced, so whatever is linked to it keeps its link.
    ASSERT_EQ(Children(generator, LINK_PLNCURVE_ISECT), children);
    ExpectNearPt(children[0]->RefPts(0), Pt3D(3, 0, 4), 1e-6);

    // The curve leaves the plane: the child goes.
    curve->SetPts(1, 3, 0, 1);
    curve->Update();
    generator->Update();
    EXPECT_EQ(children[0]->Flags().deleteState, ENT_DELETED);
}

// A 10 x 10 square with a 2 x 2 hole in its middle, in the XY plane.
tvk::BodyPtr SquareWithHole() {
    // Both loops repeat their first corner at the end, and the inner one becomes the hole once the
    // two wires are covered together.
    const tvk::Point3 outer[5] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}};
    const tvk::Point3 inner[5] = {{4, 4, 0}, {6, 4, 0}, {6, 6, 0}, {4, 6, 0}, {4, 4, 0}};
    const tvk::BodyPtr wires[2] = {tvk::geom::makePolylineWire(outer, true).body,
                                   tvk::geom::makePolylineWire(inner, true).body};
    const tvk::OpResult sheet = tvk::coverPlanarEdges(wires, {0, 0, 1}, 1e-6);
    EXPECT_TRUE(sheet.ok());
    return sheet.body;
}

TEST_F(GeneratorTest, AGridOverATrimmedFaceHidesTheChildrenInItsHole) {
    FakeSurface* surface = Keep(new FakeSurface(SquareWithHole()));
    // The test opens and closes the undo list itself, so that the generator and its children form
    // one command.
    ASSERT_EQ(history.InitList("grid", 1), 1);
    PointClass* generator = point_MakeOnSurface(surface, 5, 7);
    history.CloseList();
    ASSERT_NE(generator, nullptr);
    EXPECT_EQ(generator->SurfaceColumns(), 7);
    std::vector<EntData*> children = Children(generator, LINK_PT_ALONG_CURVE);
    ASSERT_EQ(children.size(), 35u);
    int hidden = 0;
    for (EntData* child : children) {
        const Pt3D p = child->RefPts(0);
        EXPECT_TRUE(p.x > -1e-9 && p.x < 10 + 1e-9 && p.y > -1e-9 && p.y < 10 + 1e-9 && std::abs(p.z) < 1e-9);
        if (child->Flags().hiddenState != 0) {
            ++hidden;
            // Five points across 10 units are 2.5 apart and seven are 10 / 6, about 1.67. Only the
            // middle one of each, at 5, lies between 4 and 6, so (5, 5) is the single grid point
            // in the hole.
            ExpectNearPt(p, Pt3D(5, 5, 0), 1e-6);
        }
    }
    EXPECT_EQ(hidden, 1);
    // One generator and 35 children.
    EXPECT_EQ(history.TopUndoCmd()->ActionCount(), 36);
    history.PerformUndo(0);
    EXPECT_EQ(generator->Flags().deleteState, ENT_DELETED);
    EXPECT_EQ(children[0]->Flags().deleteState, ENT_DELETED);
    history.PerformRedo();
    EXPECT_EQ(children[34]->Flags().deleteState, ENT_LIVE);

    // A layer change leaves the column count alone.
    generator->Flags().layer = 3;
    generator->Update();
    EXPECT_EQ(Children(generator, LINK_PT_ALONG_CURVE).size(), 35u);

    // One row and one column: the middle of the face, no division by zero.
    generator->Flags().auxIndex = 1;
    generator->SetSurfaceColumns(1);
    generator->Update();
    // This middle point falls into the hole again, so the child is in place but hidden.
    ExpectNearPt(children[0]->RefPts(0), Pt3D(5, 5, 0), 1e-6);
    EXPECT_EQ(children[0]->Flags().hiddenState, 1);
    EXPECT_EQ(children[1]->Flags().deleteState, ENT_DELETED);

    // A count of 255 is refused in both directions, and no generator is made.
    EXPECT_EQ(point_MakeOnSurface(surface, 255, 2), nullptr);
    EXPECT_EQ(point_MakeOnSurface(surface, 2, 255), nullptr);
}

TEST_F(GeneratorTest, TheGridsColumnCountIsTheLayerFieldOnlyOnFile) {
    PointClass generator;
    generator.SetSubType(POINT_ON_SURFACE_GENERATOR);
    generator.Flags().auxIndex = 5;
    generator.Flags().layer = 2;
    generator.SetSurfaceColumns(7);
    PointClass read;
    // A failed ASSERT inside these lambdas leaves only the lambda, so the checks after the round
    // trip still run.
    RoundTrip(
        FIO_MODE_BINARY, [&](FILE* out) { ASSERT_GT(generator.Write(out, FIO_MODE_BINARY, 5), 0); },
        [&](FILE* in) { ASSERT_GT(read.Read(in, FIO_MODE_BINARY), 0); });
    EXPECT_EQ(generator.Flags().layer, 2) << "the entity itself keeps its layer";
    EXPECT_EQ(read.SurfaceColumns(), 7);
    EXPECT_EQ(read.Flags().auxIndex, 5);
}

}  // namespace
}  // namespace torvex::test
