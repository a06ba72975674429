// Solid transforms, copies, undo snapshots, names and feature histories:
// which transforms move the display data and which rebuild, stretches of
// defining points, uneven scalings of primitives, clones and feature copies,
// snapshots restored through the undo history, default names, flattening a
// history, history holders and the solids that own a feature's references, and
// the solid's own body while a placed one is shown in its place.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/link.h"
#include "modeling/base/fio.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/solids/solid_undo.h"
#include "modeling/cad_entities/solids/solid_xform.h"
#include "modeling/files/doc_factory.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undo_services.h"
#include "modeling/undo/undolist.h"
#include "platform/kernel/features/primitives.h"
#include "tests/cad_entities/solids/solid_fixture.h"
#include "tests/support/folder_roots.h"
#include "tests/support/log_capture.h"
#include "tests/support/program_texts.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// The number of builds: every stage answer other than "not mine".
int g_builds = 0;
// Runs the default stage number N and counts the call when the stage took the solid. SetUp
// installs one instance for each of the six slots, so a test sets g_builds to 0, acts, and reads
// whether anything was rebuilt.
template <int N>
int16_t Counted(SolidClass& solid) {
    // The defaults are fetched anew and not read from solid_Stages(), which holds these counting
    // functions by then and would make each one call itself without end. The order of the array
    // has to match the slots that SetUp fills.
    const SolidStages defaults = solid_DefaultStages();
    const SolidStage stages[6] = {defaults.passThrough, defaults.primitive,     defaults.profileSolid,
                                  defaults.feature,     defaults.historyHolder, defaults.other};
    const int16_t r = stages[N](solid);
    // A stage that takes the solid and then fails is counted too, since its answer also differs
    // from "not mine".
    if (r != SOLID_STAGE_NOT_MINE)
        ++g_builds;
    return r;
}

// The undo history answers solid records with snapshots, as the program does.
class SolidUndoServices : public UndoServices {
  public:
    // The three calls work on the same kind of record, a solid snapshot behind a void pointer:
    // what is captured or cloned here has to be destroyed here, and not by a plain delete
    // elsewhere.
    void* CloneSolidRecord(const void* record) override { return solid_CloneSnapshotRecord(record); }
    void* CaptureSolidRecord(EntData& solid) override { return solid_CaptureSnapshotRecord(solid); }
    void DestroySolidRecord(void* record) override { solid_DestroySnapshotRecord(record); }
};

// Puts a model, a layer table and an undo history of its own in place of the program's globals for
// the length of one test, and wraps the build stages with counters.
class SolidXform : public SolidFixture {
  protected:
    void SetUp() override {
        SolidFixture::SetUp();
        solid_Stages() = {&Counted<0>, &Counted<1>, &Counted<2>, &Counted<3>, &Counted<4>, &Counted<5>};
        savedModel_ = ModelList;
        ModelList = &model_;
        savedTable_ = CurrentLayerTable;
        table_ = std::make_unique<LayerClass>(1, 0);
        CurrentLayerTable = table_.get();
        undo_SetServices(&undoServices_);
        undo_SetCurrent(&history_);
    }
    // Takes the history off first, so that clearing the model has no current history to record
    // into. The model is cleared while ModelList and the layer table still point to this fixture's
    // objects; the saved pointers go back after that.
    void TearDown() override {
        undo_SetCurrent(nullptr);
        undo_SetServices(nullptr);
        history_.Clear();
        model_.Clear(1);
        ModelList = savedModel_;
        CurrentLayerTable = savedTable_;
        SolidFixture::TearDown();
    }
    // Puts a solid in the model and marks it shown. The model is cleared in TearDown, so a test
    // must not delete such a solid or hold it in a unique_ptr as well.
    template <typename T>
    T* Add(T* solid) {
        solid->Flags().shown = 1;
        model_.Append(solid);
        return solid;
    }
    // The box starts inside out, with the minimum at the far positive limit and the maximum at the
    // far negative one, so that the first point measured replaces both. The const_cast is needed
    // because the extents call takes a solid it could change.
    static void Box(const SolidClass& s, Pt3D* min, Pt3D* max) {
        *min = Pt3D(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT);
        *max = Pt3D(-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT);
        GEI_GetBodyExtents(const_cast<SolidClass*>(&s), 0, min, max);
    }
    // The start value of -1 is no possible volume, so a measurement that writes nothing fails the
    // comparison in the test. It measures data.Body, the body being shown, even while the solid's
    // own one is set aside.
    static double Volume(const SolidClass& s) {
        double v = -1;
        GEI_BodyVolume(s.data.Body, &v);
        return v;
    }
    // A plain solid (16) of the box between two corners.
    static SolidClass* PlainBox(const tvk::Point3& a, const tvk::Point3& b,
                                uint8_t subType = solidsub::plain) {
        // The caller owns the result and passes it to Add or to a unique_ptr. With another
        // subtype, such as 211, it gives a solid that counts as a feature but has a plain box for
        // a body, so no feature has to be built.
        auto* s = new SolidClass();
        s->SetSubType(subType);
        EXPECT_EQ(GEI_ReplaceBody(s, KernelObject::OfBody(BoxBetween(a, b)), true), 1);
        s->RefreshSubEntityIds(false);
        return s;
    }
    static Matrix3D Translation(double x, double y, double z) {
        Matrix3D m;
        m.Translate(x, y, z);
        return m;
    }
    static Matrix3D Scaling(double sx, double sy, double sz) {
        Matrix3D m;
        m.Scale(sx, sy, sz);
        return m;
    }

    EntListClass model_;
    EntListClass* savedModel_ = nullptr;
    std::unique_ptr<LayerClass> table_;
    LayerClass* savedTable_ = nullptr;
    SolidUndoServices undoServices_;
    UndoList history_;
};

TEST_F(SolidXform, WhichTransformsMoveTheDisplayDataAndWhichRebuild) {
    struct Row {
        const char* what;
        Matrix3D matrix;
        bool rebuilt;
    };
    // A mirror reverses the orientation of the body, which none of the other rows does, and it is
    // the one expected to rebuild.
    Matrix3D mirror;
    mirror.Scale(-1, 1, 1);
    Matrix3D turn(3, 90.0);
    const Row rows[] = {
        {"translation", Translation(10, 0, 0), false},
        {"rotation", turn, false},
        {"uniform scaling", Scaling(2, 2, 2), false},
        {"mirror", mirror, true},
    };
    for (const Row& row : rows) {
        std::unique_ptr<SolidClass> s(PlainBox({0, 0, 0}, {1, 2, 3}));
        // The facets and curves have to exist before the counter is set to 0. Made later, they
        // could be counted as builds of the transform, and there would be no old corner or curve
        // start to compare with.
        ASSERT_TRUE(s->PrepareDisplay());
        ASSERT_TRUE(s->UpdateFacets());
        const DPt3D corner = s->FacetList(false)->GetVerticesAt(0)[0];
        const Pt3D curveStart = s->EdgeCurves().front()->RefPts(0);
        g_builds = 0;
        // The 2 transforms the solid as a whole; the stretch tests below pass 1, which acts on
        // marked points.
        s->Transform(2, row.matrix);
        EXPECT_EQ(g_builds > 0, row.rebuilt) << row.what;
        Pt3D expected;
        Matrix3D_TransformPoint(&expected, Pt3D(corner.x, corner.y, corner.z), row.matrix);
        // The mirrored solid is left out because its display data is made anew, and vertex 0 of
        // the new list need not be the corner noted before.
        if (!row.rebuilt) {
            // The facets and curves moved with the body, in place.
            const DPt3D moved = s->FacetList(false)->GetVerticesAt(0)[0];
            EXPECT_NEAR(moved.x, expected.x, 1e-4) << row.what;
            EXPECT_NEAR(moved.y, expected.y, 1e-4) << row.what;
            EXPECT_NEAR(moved.z, expected.z, 1e-4) << row.what;
            Pt3D curveExpected;
            Matrix3D_TransformPoint(&curveExpected, curveStart, row.matrix);
            EXPECT_NEAR(Pt3D_Distance(s->EdgeCurves().front()->RefPts(0), curveExpected), 0, 1e-6)
                << row.what;
        }
        EXPECT_EQ(s->IsSubType(), solidsub::plain);
    }
}

TEST_F(SolidXform, ASphereScaledByTwoDoublesItsRadiusWithoutARebuild) {
    // The centre lies off the origin, so the scaling has two effects to check: the radius goes
    // from 2 to 4 and the centre from (1, 0, 0) to (2, 0, 0). The volume grows by 2 cubed, that is
    // 8.
    SphereClass sphere(Pt3D(1, 0, 0), 2);
    ASSERT_TRUE(sphere.PrepareDisplay());
    const double volume = Volume(sphere);
    g_builds = 0;
    sphere.Transform(2, Scaling(2, 2, 2));
    EXPECT_EQ(g_builds, 0);
    EXPECT_DOUBLE_EQ(sphere.data.D1, 4);
    EXPECT_NEAR(Volume(sphere), 8 * volume, 1e-6 * volume);
    EXPECT_NEAR(Pt3D_Distance(sphere.RefPts(0), Pt3D(2, 0, 0)), 0, 1e-12);
    // Rebuilding from the scaled parameters gives the same solid.
    ASSERT_EQ(sphere.Update(), 1);
    EXPECT_NEAR(Volume(sphere), 8 * volume, 1e-6 * volume);
    // A scaled clone is rebuilt from its scaled parameters too.
    std::unique_ptr<EntData> copy(sphere.Clone(Scaling(0.5, 0.5, 0.5)));
    ASSERT_NE(solid_Of(copy.get()), nullptr);
    // The sphere has radius 4 by now, so half of it is 2 and the clone is back at the volume
    // measured at the start.
    EXPECT_DOUBLE_EQ(solid_Of(copy.get())->data.D1, 2);
    EXPECT_NEAR(Volume(*solid_Of(copy.get())), volume, 1e-6 * volume);
}

// A uniform scaling scales every size a primitive is rebuilt from: the body
// scaled in place and the body rebuilt from the parameters afterwards (as a
// compact reopen or a dependent's edit does) are the same, for the solid and
// for a scaled copy of it. Ratios and draft angles stay as they were.
TEST_F(SolidXform, EveryPrimitiveRebuiltAfterAUniformScaleKeepsTheScaledSize) {
    const Pt3D x(1, 0, 0), y(0, 1, 0);
    const struct {
        const char* what;
        std::function<SolidClass*()> make;
    } rows[] = {
        {"sphere", [] { return new SphereClass(Pt3D(1, 0, 0), 2); }},
        {"slab",
         [] {
             return new SlabClass({Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(4, 3, 0), Pt3D(0, 3, 0)}, 1.5, 0);
         }},
        {"block", [] { return new BlockClass(Pt3D(), 1, 2, 3); }},
        {"pyramid frustum",
         [] {
             auto* s = new PyramidClass(Pt3D(), 2, 3, 5);
             // The constructor has built the body already, so a size set afterwards reaches it
             // through Update. The frustum rows need this second size, in D4 for a pyramid and D3
             // for a cone, because it has to be scaled like the others.
             s->data.D4 = 1;
             s->Update();
             return s;
         }},
        {"pyramid frustum on an axis",
         [] {
             auto* s = new PyramidClass(Pt3D(), Pt3D(0, 0, 3), 2, 4);
             s->data.D4 = 1;
             s->Update();
             return s;
         }},
        {"pyramid frustum in a box",
         [x, y] {
             auto* s = new PyramidClass(Pt3D(0, 0, 0), Pt3D(4, 2, 0), 3, x, y, 4);
             s->data.D4 = 0.75;
             s->Update();
             return s;
         }},
        {"prism", [] { return new PrismClass(Pt3D(), 2, 3, 6); }},
        {"cylinder", [] { return new CylinderClass(Pt3D(), 1, 1, 4); }},
        {"torus", [] { return new TorusClass(Pt3D(), 3, 1); }},
        {"cone frustum",
         [] {
             auto* s = new ConeClass(Pt3D(), 2, 3);
             s->data.D3 = 1;
             s->Update();
             return s;
         }},
        {"cone frustum on an axis",
         [] {
             auto* s = new ConeClass(Pt3D(), Pt3D(0, 0, 3), 2);
             s->data.D3 = 1;
             s->Update();
             return s;
         }},
        {"cone frustum in a box",
         [x, y] {
             auto* s = new ConeClass(Pt3D(0, 0, 0), Pt3D(4, 2, 0), 3, x, y);
             s->data.D3 = 0.5;
             s->Update();
             return s;
         }},
        {"ellipsoid", [] { return new EllipsoidClass(Pt3D(), 3, 2, 1); }},
    };
    for (const auto& row : rows) {
        std::unique_ptr<SolidClass> s(row.make());
        ASSERT_TRUE(s->IsPrimitive()) << row.what;
        const double volume = Volume(*s);
        ASSERT_GT(volume, 0) << row.what;
        // D2 is an angle in a slab but a length in other primitives, such as the block, so the
        // check that it is unchanged is made for the slab alone.
        const double draft = s->data.D2;
        // The copy has to be made before the solid itself is scaled. Taken afterwards it would be
        // scaled twice, and its volume would be 64 times the first one and not 8.
        std::unique_ptr<EntData> copy(s->Clone(Scaling(2, 2, 2)));
        s->Transform(2, Scaling(2, 2, 2));
        EXPECT_NEAR(Volume(*s), 8 * volume, 1e-6 * volume) << row.what << ": scaled in place";
        // This is the step that finds a forgotten parameter: the body scaled in place has the
        // right volume even if a size was left as it was, but a rebuild from that size does not.
        ASSERT_EQ(s->Update(), 1) << row.what;
        EXPECT_NEAR(Volume(*s), 8 * volume, 1e-6 * volume) << row.what << ": rebuilt";
        if (s->IsSubType() == solidsub::slab) {
            EXPECT_EQ(s->data.D2, draft);
        }
        SolidClass* c = solid_Of(copy.get());
        ASSERT_NE(c, nullptr) << row.what;
        EXPECT_NEAR(Volume(*c), 8 * volume, 1e-6 * volume) << row.what << ": copy";
        ASSERT_EQ(c->Update(), 1) << row.what;
        EXPECT_NEAR(Volume(*c), 8 * volume, 1e-6 * volume) << row.what << ": copy rebuilt";
    }
}

TEST_F(SolidXform, AnUnevenlyScaledSphereBecomesAPlainSolidUndoably) {
    // The sphere goes into the model, and the transform runs between InitList and CloseList, so
    // that the change is recorded and can be undone.
    SphereClass* sphere = Add(new SphereClass(Pt3D(), 1));
    ASSERT_EQ(history_.InitList("Scale", 1), 1);
    // Radius 1 stretched by 2 along x gives a body 4 long and 2 wide. No single radius describes
    // that, so the solid gives up its subtype and keeps the body.
    sphere->Transform(2, Scaling(2, 1, 1));
    history_.CloseList();
    EXPECT_EQ(sphere->IsSubType(), solidsub::plain);
    Pt3D min, max;
    Box(*sphere, &min, &max);
    EXPECT_NEAR(max.x - min.x, 4, 1e-3);
    EXPECT_NEAR(max.y - min.y, 2, 1e-3);
    history_.PerformUndo(0);
    EXPECT_EQ(sphere->IsSubType(), solidsub::sphere);
}

TEST_F(SolidXform, AThreePointBlockScaledAlongItsFrameStaysABlock) {
    // The block's frame lies along x and y, the same axes the scaling uses, so the result is still
    // a box that the parameters can describe. The sizes are compared as ratios to the measured
    // ones: twice in x, three times in y, the same in z.
    BlockClass block(Pt3D(0, 0, 0), Pt3D(2, 1, 0), 3, Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    ASSERT_EQ(block.IsSubType(), solidsub::blockBox);
    Pt3D min, max;
    Box(block, &min, &max);
    const Pt3D size = max - min;
    block.Transform(2, Scaling(2, 3, 1));
    EXPECT_EQ(block.IsSubType(), solidsub::blockBox);
    Box(block, &min, &max);
    EXPECT_NEAR(max.x - min.x, 2 * size.x, 1e-6);
    EXPECT_NEAR(max.y - min.y, 3 * size.y, 1e-6);
    EXPECT_NEAR(max.z - min.z, size.z, 1e-6);
}

TEST_F(SolidXform, StretchingTheHeightPointOfAThreePointBlock) {
    const struct {
        const char* what;
        Pt3D offset;
        bool moves;
    } rows[] = {
        {"along its line", {0, 0, 1}, true},
        {"sideways", {0.01, 0, 0}, false},
        {"onto point 1", {0, 0, -3}, false},
    };
    for (const auto& row : rows) {
        BlockClass block(Pt3D(0, 0, 0), Pt3D(2, 1, 0), 3, Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        const Pt3D before = block.RefPts(2);
        // Point 2 is the second corner raised by the height: (2, 1, 0) and 3 give (2, 1, 3). The
        // offsets in the rows are measured from there, so (0, 0, -3) lands on point 1 and would
        // leave a block without height.
        ASSERT_NEAR(Pt3D_Distance(before, Pt3D(2, 1, 3)), 0, 1e-9);
        // Marks defining point 2, and the transform with 1 then moves what is marked.
        block.AddPointMark(2, 1);
        block.Transform(1, Translation(row.offset.x, row.offset.y, row.offset.z));
        // Two checks leave a point just two places to be: at the full offset or where it was. A
        // point moved part of the way, for instance snapped back onto its line, would fail the
        // second one.
        EXPECT_EQ(Pt3D_Distance(block.RefPts(2), before + row.offset) < 1e-9, row.moves) << row.what;
        EXPECT_EQ(Pt3D_Distance(block.RefPts(2), before) < 1e-9, !row.moves) << row.what;
    }
}

TEST_F(SolidXform, AFaceMarkTurnsAStretchIntoAMoveOfTheWholeSolid) {
    BlockClass block(Pt3D(0, 0, 0), 1, 1, 1);
    const Pt3D before = block.RefPts(0);
    // The first argument means different things in the two calls: with 6 it is the id of a face,
    // with 1 the index of a defining point. Both marks are on the solid when it is stretched.
    block.AddPointMark(block.Body()->faceId(0), 6);
    block.AddPointMark(0, 1);
    Pt3D min, max;
    Box(block, &min, &max);
    block.Transform(1, Translation(5, 0, 0));
    EXPECT_NEAR(Pt3D_Distance(block.RefPts(0), before + Pt3D(5, 0, 0)), 0, 1e-9);
    Pt3D min2, max2;
    Box(block, &min2, &max2);
    EXPECT_NEAR(min2.x - min.x, 5, 1e-6);
}

TEST_F(SolidXform, ClonesOfPrimitivesStayPrimitivesAndOthersBecomePlainSolids) {
    CylinderClass cylinder(Pt3D(), 1, 1, 4);
    // The clone has radius 1 and its centre at y = 10, so its box begins at 9. The height of 4
    // shows that the sizes came along, and it gets an id of its own.
    std::unique_ptr<EntData> copy(cylinder.Clone(Translation(0, 10, 0)));
    SolidClass* c = solid_Of(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->IsSubType(), solidsub::cylinder);
    EXPECT_NE(c->GetId(), cylinder.GetId());
    Pt3D min, max;
    Box(*c, &min, &max);
    EXPECT_NEAR(min.y, 9, 1e-6);
    EXPECT_NEAR(max.z - min.z, 4, 1e-6);

    // A Boolean result with a parent: a plain copy with its body, no links.
    BlockClass parent(Pt3D(), 1, 1, 1);
    std::unique_ptr<SolidClass> result(PlainBox({0, 0, 0}, {2, 2, 2}, 200));
    link_Add(&parent, result.get(), LINK_SOLID_UNION, 0, LINK_STATE_NORMAL);
    // The display has to be ready before the clone is made, because the test is that it is copied
    // and moved and not built again. The counter is set to 0 after this for the same reason.
    ASSERT_TRUE(result->PrepareDisplay());
    result->UpdateFacets();
    g_builds = 0;
    std::unique_ptr<EntData> plain(result->Clone(Translation(5, 0, 0)));
    SolidClass* p = solid_Of(plain.get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->IsSubType(), solidsub::plain);
    EXPECT_EQ(p->LinkHead(), nullptr);
    EXPECT_EQ(g_builds, 0);  // the display was copied and moved
    Box(*p, &min, &max);
    EXPECT_NEAR(min.x, 5, 1e-6);
    EXPECT_EQ(p->EdgeCurves().size(), result->EdgeCurves().size());
    EXPECT_NEAR(p->EdgeCurves().front()->RefPts(0).x, result->EdgeCurves().front()->RefPts(0).x + 5, 1e-6);
    // Both ends of the link are locals of this test, so it is taken off before either of them is
    // destroyed.
    link_RemoveAll(result.get(), 0, 0);
}

TEST_F(SolidXform, AFeatureCopyTakesTheFieldsAndAMissingSolidIsRefused) {
    std::unique_ptr<SolidClass> source(PlainBox({0, 0, 0}, {1, 1, 1}));
    source->data.D7 = 7.5;
    source->data.S3 = 3;
    source->data.FaceColors[1] = Color8(1, 2, 3);
    source->SetEdgeValue(1, 5, 0, 0.25);
    EntData* out = nullptr;
    // The new solid comes back through the pointer and belongs to the caller, hence the unique_ptr
    // on the next line. The numbers, the edge records and the body are copied; the face colours
    // are not, and the id is a new one.
    ASSERT_TRUE(Solid_Duplicate(source.get(), &out));
    std::unique_ptr<EntData> owned(out);
    SolidClass* copy = solid_Of(out);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->data.D7, 7.5);
    EXPECT_EQ(copy->data.S3, 3);
    ASSERT_TRUE(copy->data.BlendEdges.has_value());
    EXPECT_EQ(copy->data.BlendEdges->size(), 1u);
    EXPECT_TRUE(copy->data.FaceColors.empty());
    EXPECT_NE(copy->Body(), nullptr);
    EXPECT_NE(copy->GetId(), source->GetId());

    LogCapture log;
    EntData* none = nullptr;
    // A null source and, below, a null output are both refused with false. For the source the log
    // must hold the text of the condition that failed, and the output stays null.
    EXPECT_FALSE(Solid_Duplicate(nullptr, &none));
    EXPECT_EQ(none, nullptr);
    EXPECT_TRUE(log.Contains("fromSolid && toSolid"));
    EXPECT_FALSE(Solid_Duplicate(source.get(), nullptr));
}

TEST_F(SolidXform, SnapshotsRestoreAPlainSolidsBodyAndABlocksSizes) {
    SolidClass* plain = Add(PlainBox({0, 0, 0}, {1, 1, 1}));
    BlockClass* block = Add(new BlockClass(Pt3D(), 1, 2, 3));
    const tvk::BodyPtr plainBody = plain->Body();
    const tvk::BodyPtr blockBody = block->Body();
    ASSERT_EQ(history_.InitList("Change", 1), 1);
    // Despite its name, Undo records the present state in the open list and takes nothing back. It
    // therefore has to be called before the solid is changed and before CloseList.
    EXPECT_EQ(plain->Undo(UNDO_MISC_DATA, 0), 1);
    EXPECT_EQ(block->Undo(UNDO_MISC_DATA, 0), 1);
    history_.CloseList();
    GEI_ReplaceBody(plain, KernelObject::OfBody(BoxBetween({0, 0, 0}, {5, 5, 5})), false);
    block->data.D1 = 9;
    block->Update();
    // One undo brings back both solids in different ways: the plain one gets the very same body
    // again, the block gets its sizes and a body built from them, with a volume of 1 x 2 x 3 = 6.
    history_.PerformUndo(0);
    EXPECT_EQ(plain->Body(), plainBody);
    EXPECT_EQ(block->data.D1, 1);
    EXPECT_EQ(block->data.D2, 2);
    // The regeneration after the undo rebuilt the block from its sizes.
    EXPECT_NEAR(Volume(*block), 6, 1e-6);
    // Redo gives the changed state back.
    history_.PerformRedo();
    EXPECT_NE(plain->Body(), plainBody);
    EXPECT_EQ(block->data.D1, 9);
}

TEST_F(SolidXform, ARestoredBlockKeepsItsBodyUntilItIsRebuilt) {
    BlockClass block(Pt3D(), 1, 2, 3);
    // The snapshot of a block holds no body, since the sizes are enough to build it again. A plain
    // solid has no such sizes, so its snapshot has to keep the body.
    const std::unique_ptr<SolidSnapshot> snapshot = solid_MakeSnapshot(block);
    EXPECT_FALSE(snapshot->body);
    block.data.D1 = 9;
    ASSERT_EQ(block.Update(), 1);
    const tvk::BodyPtr rebuilt = block.Body();
    // Restoring gives D1 = 1 again but leaves the body built with 9, so for a while the two do not
    // match. needsRegen and the facet state say so, and whoever restores a snapshot directly has
    // to rebuild before using the body.
    solid_RestoreSnapshot(block, *snapshot);
    EXPECT_EQ(block.data.D1, 1);
    EXPECT_EQ(block.Body(), rebuilt);
    EXPECT_NE(block.Flags().needsRegen, 0);
    EXPECT_EQ(block.data.FacetState, 1);
}

TEST_F(SolidXform, EachRecordingMakesASnapshotOfItsOwn) {
    BlockClass* block = Add(new BlockClass(Pt3D(), 1, 1, 1));
    ASSERT_EQ(history_.InitList("First", 1), 1);
    block->Undo(UNDO_MISC_DATA, 0);
    history_.CloseList();
    // D1 goes 1, 2, 3 with a recording before each change, so the undos have to give 2 and then 1.
    // If both lists shared a snapshot, the two would give the same number.
    block->data.D1 = 2;
    ASSERT_EQ(history_.InitList("Second", 1), 1);
    block->Undo(UNDO_MISC_DATA, 0);
    history_.CloseList();
    block->data.D1 = 3;
    history_.PerformUndo(0);
    EXPECT_EQ(block->data.D1, 2);
    history_.PerformUndo(0);
    EXPECT_EQ(block->data.D1, 1);
    const std::unique_ptr<SolidSnapshot> a = solid_MakeSnapshot(*block);
    block->data.D1 = 4;
    const std::unique_ptr<SolidSnapshot> b = solid_MakeSnapshot(*block);
    EXPECT_NE(a.get(), b.get());
    // A snapshot is a copy: the later change of D1 to 4 does not reach the one made before it.
    EXPECT_EQ(a->data.D1, 1);
    EXPECT_EQ(b->data.D1, 4);
}

TEST_F(SolidXform, UndoActionsOutsideTheRangeAreLoggedAndTransformsRecordNothing) {
    BlockClass* block = Add(new BlockClass(Pt3D(), 1, 1, 1));
    ASSERT_EQ(history_.InitList("Nothing", 1), 1);
    LogCapture log;
    // Action 16 lies outside the allowed range, which is logged and answered with 0. UNDO_XFORM
    // below also gets 0, but there it means that a solid records nothing for this action.
    EXPECT_EQ(block->Undo(16, 0), 0);
    EXPECT_TRUE(log.Contains("UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE"));
    EXPECT_EQ(block->Undo(UNDO_XFORM, 0), 0);
    history_.CloseList();
    // The list was opened and closed with nothing in it, and such a list does not become an undo
    // step.
    EXPECT_EQ(history_.CountUndo(), 0);
}

TEST_F(SolidXform, DefaultNames) {
    // The program's own English texts.
    TempDir dir;
    // The folders have to point to the temporary directory and the texts have to be written there
    // before IString_Init is called, as it is what loads them.
    FolderRoots roots(dir.path().string());
    WriteProgramTexts(dir.file("share"), std::string(TORVEX_SOURCE_DIR) + "/data");
    ASSERT_EQ(IString_Init(), 1);
    // Pins one text to its exact words. Most rows below compare one looked-up text with another,
    // and without this check they would also pass if each lookup gave the same empty string.
    ASSERT_EQ(IString_Text(3808), "Chamfer by Distance and Angle");
    const struct {
        uint8_t subType;
        int16_t s1;
        std::string expected;
    } rows[] = {
        {120, 0, IString_Text(3794)},
        {236, 2, IString_Text(3808)},
        {236, 9, IString_Text(3805)},
        {210, 4, IString_Text(3805)},
        {45, 3, IString_Text(3847)},
        {45, 9, ""},
        {228, 0, "Trim Solid"},
        {247, 1, IString_Text(5539) + "_" + IString_Text(1007)},
        {252, 0, IString_Text(5539) + "_" + IString_Text(5503)},
        {199, 0, IString_Text(3609) + " 199"},
    };
    // S1 picks the name within a subtype: 236 has a text of its own for 2 but falls back to the
    // general one for 9, and 45 has no name at all for 9. A subtype without a name, 199, gets a
    // general word and its number.
    for (const auto& row : rows) {
        SolidClass s;
        s.SetSubType(row.subType);
        s.data.S1 = row.s1;
        EXPECT_EQ(std::string(s.DefaultName(nullptr, 0, 0)), row.expected) << int(row.subType);
    }
    SolidClass s;
    s.SetSubType(236);
    s.data.S1 = 2;
    s.Flags().entityId = 57;
    char buffer[64];
    // The last argument, 1, adds an underscore and the entity id, here "_57".
    const std::string withId = s.DefaultName(buffer, sizeof buffer, 1);
    EXPECT_EQ(withId, IString_Text(3808) + "_57");
    char shortBuffer[5];
    s.SetSubType(228);
    // The buffer has room for four letters and the closing zero, so "Trim Solid" is cut to "Trim"
    // and nothing is written past the end.
    EXPECT_EQ(std::string(s.DefaultName(shortBuffer, 5, 0)), "Trim");
    IString_Term();
}

TEST_F(SolidXform, FlatteningAFeatureOnABlockDeletesTheBlockUndoably) {
    BlockClass* block = Add(new BlockClass(Pt3D(), 1, 1, 1));
    SolidClass* feature = Add(PlainBox({0, 0, 0}, {1, 1, 2}, 211));
    // The history state marks the block as a parent that lives on only inside the feature, and
    // hiddenState takes it out of view to match.
    link_Add(block, feature, LINK_SOLID_FILLET, 0, LINK_STATE_HISTORY);
    block->Flags().hiddenState = 1;
    ASSERT_EQ(history_.InitList("Flatten", 1), 1);
    // This is the call that flattens the history, whatever its name suggests: the feature becomes
    // a plain solid, loses its links, and its parent is marked deleted.
    ASSERT_EQ(feature->RelinkDrawingViews(1, 0), 1);
    history_.CloseList();
    EXPECT_EQ(feature->IsSubType(), solidsub::plain);
    // Deleting just sets a state. The object stays in memory, which is why the pointer can still
    // be read here and the undo can make the block live again.
    EXPECT_EQ(block->Flags().deleteState, ENT_DELETED);
    EXPECT_EQ(feature->LinkHead(), nullptr);
    history_.PerformUndo(0);
    EXPECT_EQ(feature->IsSubType(), 211);
    EXPECT_EQ(block->Flags().deleteState, ENT_LIVE);
    EXPECT_EQ(Solid_FindTopSolid(feature), block);
}

// The history walks end in a chain whose links loop (a damaged document): from
// any solid of a loop of n, the walk up ends on the solid just after it and the
// walk down on the solid just before it, the last ones met before a repeat.
TEST_F(SolidXform, HistoryWalksEndOnLoopsAndLongChains) {
    // The smallest loop of two solids, two short ones and a longer one of 37 are tried.
    for (const int n : {2, 3, 6, 37}) {
        std::vector<SolidClass*> loop;
        for (int i = 0; i < n; ++i)
            loop.push_back(Add(PlainBox({0, 0, 0}, {1, 1, 1.0 + i}, 211)));
        for (int i = 0; i + 1 < n; ++i)
            link_Add(loop[i], loop[i + 1], LINK_SOLID_FILLET, 0, LINK_STATE_HISTORY);
        // An open chain first: the walks reach its two ends.
        EXPECT_EQ(Solid_FindTopSolid(loop[n - 1]), loop[0]) << n;
        EXPECT_EQ(Solid_FindFeatureOwner(loop[0], false, false), loop[n - 1]) << n;
        // The link from the last solid back to the first closes the loop. From here on there is no
        // real top or end, and a walk that did not remember where it had been would go round
        // forever.
        link_Add(loop[n - 1], loop[0], LINK_SOLID_FILLET, 0, LINK_STATE_HISTORY);
        for (int k = 0; k < n; ++k) {
            // With n = 6 and k = 2 the walk up passes 1, 0, 5, 4 and ends on 3, which is (2 + 1) %
            // 6. The walk down passes 3, 4, 5, 0 and ends on 1, which is (2 + 5) % 6; adding n
            // keeps the remainder from going negative at k = 0.
            EXPECT_EQ(Solid_FindTopSolid(loop[k]), loop[(k + 1) % n]) << n << " from " << k;
            EXPECT_EQ(Solid_FindFeatureOwner(loop[k], false, false), loop[(k + n - 1) % n])
                << n << " from " << k;
        }
    }
}

TEST_F(SolidXform, ABlockWithTwoFeaturesHasOneHolder) {
    BlockClass* block = Add(new BlockClass(Pt3D(), 1, 1, 1));
    block->SetName("Part");
    SolidClass* first = Add(PlainBox({0, 0, 0}, {1, 1, 2}, 211));
    SolidClass* second = Add(PlainBox({0, 0, 0}, {1, 1, 3}, 211));
    link_Add(block, first, LINK_SOLID_FILLET, 0, LINK_STATE_HISTORY);
    link_Add(first, second, LINK_SOLID_FILLET, 0, LINK_STATE_HISTORY);
    EXPECT_EQ(Solid_FindTopSolid(second), block);
    EXPECT_EQ(Solid_FindFeatureOwner(block, false, false), second);
    // With false the call just looks, and as no holder has been made yet it finds none. With true,
    // below, it makes one, hidden and named after the block at the top.
    EXPECT_EQ(Solid_GetRootSolid(block, false), nullptr);
    SolidClass* holder = Solid_GetRootSolid(second, true);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->IsSubType(), solidsub::historyHolder);
    EXPECT_EQ(holder->Flags().hiddenState, 1);
    EXPECT_STREQ(holder->Name(), "Part");
    for (EntData* member :
         {static_cast<EntData*>(block), static_cast<EntData*>(first), static_cast<EntData*>(second)}) {
        // Asking for a holder from each member in turn must give the one that exists, even though
        // the call is allowed to make a new one.
        EXPECT_EQ(Solid_GetRootSolid(member, true), holder);
    }
    int holders = 0;
    // The holder is put into the model itself, so counting there would reveal a second one that
    // the calls above did not return.
    for (EntListElement* el = model_.GetHead(); el != nullptr; el = el->Next())
        holders += el->GetEntity()->IsSubType(solidsub::historyHolder) != 0;
    EXPECT_EQ(holders, 1);
    // The holder keeps the end's body; names pass through it.
    EXPECT_NEAR(Volume(*holder), 3, 1e-6);
    first->SetNameWrapper("Renamed");
    char name[32];
    EXPECT_STREQ(second->GetNameWrapper(name, 32), "Renamed");
    // A holder found deleted is revived.
    holder->Flags().SetDeleteState(ENT_DELETED);
    // The call is made with false, so the answer cannot be a new holder: the deleted one is found
    // through the links and made live again.
    EXPECT_EQ(Solid_GetRootSolid(first, false), holder);
    EXPECT_EQ(holder->Flags().deleteState, ENT_LIVE);
}

TEST_F(SolidXform, TheSolidThatOwnsAFeaturesReferenceBySubtype) {
    BlockClass* block = Add(new BlockClass(Pt3D(), 1, 1, 1));
    SolidClass* first = Add(PlainBox({0, 0, 0}, {1, 1, 2}, 233));
    link_Add(block, first, LINK_SOLID_REMOVE_FACE, 0, LINK_STATE_HISTORY);
    // The ids come from real bodies, so the search can be tested by which solid in the chain has
    // the face or edge: the block at the top or the first feature below it.
    const int32_t blockFace = block->Body()->faceId(0);
    const int32_t blockEdge = block->Body()->edgeId(0);
    const int32_t ownFace = first->Body()->faceId(0);
    const struct {
        const char* what;
        uint8_t subType;
        int16_t s1;
        int32_t refFace1, refFace2;
        int32_t recordId;
        EntData* expected;
    } rows[] = {
        {"a face feature's first face", 233, 0, blockFace, 0, -1, block},
        {"its own face", 233, 0, ownFace, 0, -1, first},
        {"a Boolean: the top", 200, 0, 0, 0, -1, block},
        {"an edge blend's first record", 211, 0, 0, 0, blockEdge, block},
        {"a chamfer by edge", 236, 3, blockEdge, 0, -1, block},
        {"a chamfer by face and edge", 236, 1, blockEdge, ownFace, -1, block},
        {"a chamfer of another kind", 236, 7, blockFace, 0, -1, nullptr},
        {"any other: the first suspended parent", 1, 0, 0, 0, -1, first},
    };
    for (const auto& row : rows) {
        // Each row gets a new feature at the end of the chain block, first, feature. The fields
        // its subtype refers by are filled in, and an edge record is made just for the row that
        // has an id for one.
        SolidClass feature;
        feature.SetSubType(row.subType);
        feature.data.S1 = row.s1;
        feature.RefFace1() = row.refFace1;
        feature.RefFace2() = row.refFace2;
        if (row.recordId >= 0)
            feature.SetEdgeValue(9, row.recordId, row.recordId, 0);
        GEI_CopyBodyTo(first, &feature, false);
        link_Add(first, &feature, LINK_SOLID_FILLET, 0, LINK_STATE_HISTORY);
        EntData* owner = nullptr;
        // The answer and the pointer have to agree: where no owner is expected, as for the chamfer
        // of another kind, the call gives false and the pointer is still null.
        EXPECT_EQ(Solid_FindReferenceOwner(&feature, &owner), row.expected != nullptr) << row.what;
        EXPECT_EQ(owner, row.expected) << row.what;
        // The feature is a local of the loop while the first solid stays in the model. Without
        // this, the first solid would keep a link to a destroyed one, and the next row would find
        // two features on it.
        link_RemoveAll(&feature, 0, 0);
    }
}

TEST_F(SolidXform, MovingADefiningPointRebuildsTheBlock) {
    BlockClass* block = Add(new BlockClass(Pt3D(), 1, 1, 1));
    Pt3D min, max;
    Box(*block, &min, &max);
    // With 2 the point given is an offset, with 1 below it is a position: from (1, 0, 0) the
    // second call goes to (0, 2, 0) and not to (1, 2, 0). The box has to follow, which shows that
    // the body was rebuilt.
    EXPECT_EQ(Solid_MoveDefPoint(block, 2, 0, Pt3D(1, 0, 0)), 1);
    EXPECT_NEAR(Pt3D_Distance(block->RefPts(0), Pt3D(1, 0, 0)), 0, 1e-12);
    Pt3D min2, max2;
    Box(*block, &min2, &max2);
    EXPECT_NEAR(min2.x - min.x, 1, 1e-6);
    EXPECT_EQ(Solid_MoveDefPoint(block, 1, 0, Pt3D(0, 2, 0)), 1);
    EXPECT_NEAR(Pt3D_Distance(block->RefPts(0), Pt3D(0, 2, 0)), 0, 1e-12);
    // An index outside the points changes nothing and still answers 1.
    EXPECT_EQ(Solid_MoveDefPoint(block, 1, 9, Pt3D(5, 5, 5)), 1);
}

TEST_F(SolidXform, WhileAPlacedBodyIsShownCopiesSavesAndMeasuresUseTheOwnBody) {
    BlockClass* block = Add(new BlockClass(Pt3D(), 1, 1, 1));
    const tvk::BodyPtr own = block->Body();
    // The state a placement leaves: another body shown, the own one aside.
    block->SavedBody() = block->data.Body;
    // The own body had to be put aside before this line overwrites it, and BodySwapped tells the
    // rest of the code where to look for it. The volumes, 1 for the own body and 64 for the shown
    // one, make any mix-up plain.
    block->data.Body = KernelObject::OfBody(BoxBetween({0, 0, 0}, {4, 4, 4}));
    block->data.BodySwapped = 1;

    MassProperties props;
    ASSERT_EQ(GEI_MassProperties(block, &props), 1);
    EXPECT_NEAR(props.volume, 1, 1e-6);
    std::unique_ptr<EntData> clone(block->Clone(Matrix3D()));
    EXPECT_NEAR(Volume(*solid_Of(clone.get())), 1, 1e-6);
    EntData* dup = nullptr;
    ASSERT_TRUE(Solid_Duplicate(block, &dup));
    std::unique_ptr<EntData> owned(dup);
    EXPECT_NEAR(Volume(*solid_Of(dup)), 1, 1e-6);
    // A block's snapshot carries no body, so the solid is made plain for a moment to have one to
    // compare. The subtype goes back right after, because the save below is meant to be that of a
    // block.
    block->SetSubType(solidsub::plain);
    const std::unique_ptr<SolidSnapshot> snapshot = solid_MakeSnapshot(*block);
    ASSERT_TRUE(snapshot->body.IsBody());
    EXPECT_EQ(snapshot->body.body, own);
    block->SetSubType(solidsub::block);

    // A save writes the own body and leaves the shown one in place.
    TempDir dir;
    const std::string path = dir.file("solid.bin");
    // Registering gives back the entry that was there before, which is put back after the read so
    // that later tests find it unchanged.
    const DocEntityKind before = DOC_RegisterEntityKind(ENT_SOLID, {&Solid_MakeForDocument, {}});
    // In a compact file a primitive is rebuilt from its parameters when read, which would give a
    // volume of 1 whichever body was saved. Turned off, the body itself has to come from the file.
    acis_.compact = false;
    const signed char mode = FIO_MODE_BINARY_DOC;
    FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
    ASSERT_NE(out, nullptr);
    WriteBinaryHeader(out, mode, block, 10);
    EXPECT_EQ(block->WriteData(out, mode, 10), ENT_READ_OK);
    ASSERT_TRUE(FIO_Close(out, mode));
    // Saving must not leave a trace: the flag is still set and the shown body of 64 is still in
    // place, while the solid read back has the own one.
    EXPECT_EQ(block->data.BodySwapped, 1);
    EXPECT_NEAR(Volume(*block), 64, 1e-6);
    FILE* in = FIO_Open(mode, FIO_OP_READ, path.c_str());
    ASSERT_NE(in, nullptr);
    // The list owns what is read into it, so the solid taken from its head must not be deleted by
    // the test.
    EntListClass list(EntListOwnership::Owning);
    EXPECT_EQ(DOC_ReadEntity(in, mode, ENT_SOLID, -1, list), ENT_READ_OK);
    FIO_Close(in, mode);
    DOC_RegisterEntityKind(ENT_SOLID, before);
    SolidClass* read = solid_Of(EntListClass::GetHead(&list)->GetEntity());
    ASSERT_NE(read, nullptr);
    ASSERT_TRUE(read->Body());
    EXPECT_NEAR(Volume(*read), 1, 1e-6);
}

}  // namespace
}  // namespace torvex::test
