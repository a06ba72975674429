// Faces mode under the program's wiring: a move, turn, scale or mirror of
// faces of a real block is one undo command that leaves a face-transform
// feature (subtype 247) carrying the faces by a hidden carrier, the block
// hidden behind it; undo and redo take it away and back; saved and opened,
// the feature comes back and rebuilds from nothing to the same body. A curved
// face fails with the kernel's message and leaves no trace. The pattern
// parameters of the duplicate dialogs land in the fields each pattern reads.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "modeling/acis/blends/edge_blends.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "modeling/math/xform_build.h"
#include "modeling/ports/message_port.h"
#include "modeling/selection/selection.h"
#include "modeling/tools/xform/xform_face_patterns.h"
#include "modeling/tools/xform/xform_faces.h"
#include "modeling/tools/xform/xform_mirror.h"
#include "modeling/tools/xform/xform_scale.h"
#include "modeling/tools/xform/xform_step.h"
#include "modeling/undo/undolist.h"
#include "modeling/xform/xform_services.h"
#include "modeling/xform/xform_state.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "tests/support/harness/face_mode_fixture.h"
#include "tests/support/translation.h"

namespace torvex::test {
namespace {

class FaceFeatures : public FaceModeFixture {
  protected:
    // The id of the planar face of the solid with this outer normal.
    static tvk::Id FaceWithNormal(const SolidClass* solid, const Pt3D& n) {
        const tvk::Body& b = *solid->Body();
        for (int f = 0; f < b.faceCount(); ++f) {
            Pt3D m;
            if (GEI_PlanarFaceNormal(b, f, &m) && (m - n).Length() < 1e-9)
                return b.faceId(f);
        }
        return tvk::kNoId;
    }
    // Runs one faces-mode operation of the palette item on the faces.
    int16_t RunOnFaces(SolidClass* owner, const std::vector<int32_t>& faces, int16_t item, const char* name,
                       const Matrix3D& matrix, int16_t copy = 0) {
        gSelect->DeselectAll(false);
        gXForm.currentItem = item;
        gXForm.facesActive = true;
        gXForm.faceOwner = owner;
        gXForm.faceIds = faces;
        gXForm.firstFaceId = faces.empty() ? 0 : faces.front();
        const int16_t status = xform_RunOperation(name, matrix, copy, true, nullptr);
        xform_ResetFaceState();
        return status;
    }
};

// Two faces of a block moved by (1, 0, 1): one command "Move", one feature of
// subtype 247 with two face records of kind 9, the block its hidden base and
// the moved carrier its hidden instance; the block grown to 5 x 3 x 3.
TEST_F(FaceFeatures, MovingTwoFacesOfABlockIsOneCommandThatUndoesRedoesAndComesBackFromAFile) {
    ASSERT_TRUE(dynamic_cast<XFormFaceServices*>(&xform_Services()) != nullptr)
        << "the program installs the face features";
    auto* block = Model(new BlockClass(Pt3D(), 4, 3, 2));
    ASSERT_NEAR(VolumeOf(block), 24.0, 1e-9);
    const tvk::Id top = FaceWithNormal(block, {0, 0, 1});
    const tvk::Id right = FaceWithNormal(block, {1, 0, 0});
    ASSERT_NE(top, tvk::kNoId);
    ASSERT_NE(right, tvk::kNoId);

    ASSERT_EQ(RunOnFaces(block, {top, right}, 0, "Move", Translation(1, 0, 1)), 1)
        << (boxes.shown.empty() ? "" : boxes.shown.back());
    EXPECT_EQ(history.CountUndo(), 1);
    const std::vector<SolidClass*> features = Live(XFORM_FACE_FEATURE_SUBTYPE);
    ASSERT_EQ(features.size(), 1u);
    SolidClass* feature = features[0];
    EXPECT_NEAR(VolumeOf(feature), 45.0, 1e-6);
    EXPECT_EQ(feature->data.S1, 0);
    EXPECT_EQ(feature->RefFace1(), top);
    const std::vector<BlendRecord> records = feature->BlendRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].key, top);
    EXPECT_EQ(records[1].key, right);
    for (int32_t id : {top, right}) {
        const BlendEdgeRec* r = feature->FindEdgeRecord(id);
        ASSERT_NE(r, nullptr);
        int32_t first = 0;
        EXPECT_TRUE(r->GetValue(XFORM_FACE_RECORD_KIND, &first, nullptr));
        EXPECT_EQ(first, id);
    }
    EntData* base = nullptr;
    ASSERT_TRUE(link_FindParent(feature->LinkHead(), LINK_SOLID_FEATURE_ARRAY, 1, &base));
    EXPECT_EQ(base, block);
    EXPECT_EQ(block->Flags().hiddenState, 1);
    EntData* carrier = nullptr;
    ASSERT_TRUE(link_FindParent(feature->LinkHead(), LINK_SOLID_FEATURE_INSTANCE, 1, &carrier));
    EXPECT_FALSE(link_FindParent(feature->LinkHead(), LINK_SOLID_FEATURE_INSTANCE, 2, &carrier))
        << "a move has one carrier";
    ASSERT_TRUE(link_FindParent(feature->LinkHead(), LINK_SOLID_FEATURE_INSTANCE, 1, &carrier));
    EXPECT_EQ(carrier->IsSubType(), XFORM_FACE_CARRIER_SUBTYPE);
    EXPECT_EQ(carrier->Flags().hiddenState, 1);
    EXPECT_TRUE(boxes.shown.empty());

    // Undo takes the whole step back; redo plays it again.
    history.PerformUndo(0);
    EXPECT_TRUE(Live(XFORM_FACE_FEATURE_SUBTYPE).empty());
    EXPECT_EQ(block->Flags().hiddenState, 0);
    EXPECT_NEAR(VolumeOf(block), 24.0, 1e-9);
    history.PerformRedo();
    ASSERT_EQ(Live(XFORM_FACE_FEATURE_SUBTYPE).size(), 1u);
    EXPECT_NEAR(VolumeOf(Live(XFORM_FACE_FEATURE_SUBTYPE)[0]), 45.0, 1e-6);
    EXPECT_EQ(block->Flags().hiddenState, 1);

    // Saved and opened: the feature and its carrier come back; rebuilt from
    // nothing on the opened block it is the same body.
    ASSERT_EQ(DOC_SaveNative(Spec("faces.tx"), FILETYPE_NATIVE, DOC_SAVE), 1);
    ASSERT_EQ(DOC_ImportNative(Spec("faces.tx"), FILETYPE_NATIVE, DOC_READ_OPEN), 1)
        << (messages.empty() ? "" : messages.back());
    const std::vector<SolidClass*> opened = Live(XFORM_FACE_FEATURE_SUBTYPE);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NEAR(VolumeOf(opened[0]), 45.0, 1e-6);
    EXPECT_EQ(opened[0]->BlendRecords().size(), 2u);
    ASSERT_FALSE(Live(XFORM_FACE_CARRIER_SUBTYPE).empty()) << "the carriers";
    for (const SolidClass* c : Live(XFORM_FACE_CARRIER_SUBTYPE))
        EXPECT_EQ(c->Flags().hiddenState, 1);
    GEI_DropBody(opened[0]);
    ASSERT_EQ(opened[0]->Update(), 1);
    EXPECT_NEAR(VolumeOf(opened[0]), 45.0, 1e-6);
}

// Each tool's face transform on a fresh 4 x 3 x 2 block, by the kind of its
// matrix: the palette item recorded, the volume of the carried faces.
TEST_F(FaceFeatures, TurnScaleAndMirrorCarryTheFacesByTheirMatrices) {
    const double tilt = std::tan(10.0 * std::numbers::pi / 180.0);
    struct Case {
        const char* name;
        int16_t item;
        std::function<Matrix3D(const tvk::Box3&)> matrix;
        double volume;
    } cases[] = {
        // The top turned 10 degrees about the block's left top edge (along y):
        // it falls towards +x, z = top - x tan 10.
        {"Rotate", 1,
         [](const tvk::Box3& b) {
             Matrix3D m;
             Matrix3D_RotationAboutAxis(Pt3D(b.min.x, 0, b.max.z), Pt3D(0, 1, 0), 10.0, &m);
             return m;
         },
         3.0 * (8.0 - 8.0 * tilt)},
        // Scaled by 2 about the block's lower corner: the top to twice the
        // height, the right side to twice the length.
        {"Scale", 2,
         [](const tvk::Box3& b) { return xform_ScaleMatrix(Pt3D(b.min.x, b.min.y, b.min.z), 2, 2, 2); },
         8.0 * 3 * 4},
        // Mirrored in the plane one above the top: the top rises by 2.
        {"Mirror", 3,
         [](const tvk::Box3& b) { return xform_MirrorMatrix(Pt3D(0, 0, b.max.z + 1), Pt3D(0, 0, 1)); },
         4.0 * 3 * 4},
    };
    double x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* block = Model(new BlockClass(Pt3D(x, 0, 0), 4, 3, 2));
        x += 10;
        const tvk::Box3 box = tvk::boundingBox(*block->Body());
        const std::vector<int32_t> faces =
            c.item == 1 ? std::vector<int32_t>{FaceWithNormal(block, {0, 0, 1})}
            : c.item == 2
                ? std::vector<int32_t>{FaceWithNormal(block, {0, 0, 1}), FaceWithNormal(block, {1, 0, 0})}
                : std::vector<int32_t>{FaceWithNormal(block, {0, 0, 1})};
        const int32_t before = history.CountUndo();
        ASSERT_EQ(RunOnFaces(block, faces, c.item, c.name, c.matrix(box)), 1)
            << (boxes.shown.empty() ? "" : boxes.shown.back());
        EXPECT_EQ(history.CountUndo(), before + 1);
        SolidClass* feature = nullptr;
        for (SolidClass* s : Live(XFORM_FACE_FEATURE_SUBTYPE)) {
            EntData* base = nullptr;
            if (link_FindParent(s->LinkHead(), LINK_SOLID_FEATURE_ARRAY, 1, &base) && base == block)
                feature = s;
        }
        ASSERT_NE(feature, nullptr);
        EXPECT_EQ(feature->data.S1, c.item);
        EXPECT_NEAR(VolumeOf(feature), c.volume, 1e-6);
        EXPECT_EQ(block->Flags().hiddenState, 1);
    }
}

// A copy of faces that bound a boss: the feature has two carrier inputs, the
// unmoved carrier and its moved copy, and the boss stands twice on the plate.
TEST_F(FaceFeatures, ACopyOfABossesFacesHasBothCarriersAndRepeatsTheBoss) {
    // The boss's top and four sides: the faces with a point above the plate.
    std::vector<int32_t> bossFaces;
    SolidClass* solid = PlateWithBoss(10, 6, -2, &bossFaces);
    ASSERT_NE(solid, nullptr);
    ASSERT_NEAR(VolumeOf(solid), 64.0, 1e-6);
    ASSERT_EQ(bossFaces.size(), 5u);

    ASSERT_EQ(RunOnFaces(solid, bossFaces, 0, "Copy", Translation(5, 0, 0), 1), 1)
        << (boxes.shown.empty() ? "" : boxes.shown.back());
    const std::vector<SolidClass*> features = Live(XFORM_FACE_FEATURE_SUBTYPE);
    ASSERT_EQ(features.size(), 1u);
    EntData* first = nullptr;
    EntData* second = nullptr;
    EntData* third = nullptr;
    EXPECT_TRUE(link_FindParent(features[0]->LinkHead(), LINK_SOLID_FEATURE_INSTANCE, 1, &first));
    EXPECT_TRUE(link_FindParent(features[0]->LinkHead(), LINK_SOLID_FEATURE_INSTANCE, 2, &second));
    EXPECT_FALSE(link_FindParent(features[0]->LinkHead(), LINK_SOLID_FEATURE_INSTANCE, 3, &third));
    EXPECT_NEAR(VolumeOf(features[0]), 68.0, 1e-6) << "the plate and two bosses";
    EXPECT_EQ(history.CountUndo(), 1);
}

// A curved face cannot be carried: the program's words for the kernel's reason
// are shown, the step leaves no command, no feature and no carrier, and the
// solid stays shown.
TEST_F(FaceFeatures, ACurvedFaceShowsTheKernelsReasonAndLeavesTheSolidAsItWas) {
    auto* cylinder = Model(new CylinderClass(Pt3D(), 1.0, 1.0, 3.0));
    const double volume = VolumeOf(cylinder);
    tvk::Id side = tvk::kNoId;
    const tvk::Body& b = *cylinder->Body();
    for (int f = 0; f < b.faceCount() && side == tvk::kNoId; ++f) {
        Pt3D n;
        if (!GEI_PlanarFaceNormal(b, f, &n))
            side = b.faceId(f);
    }
    ASSERT_NE(side, tvk::kNoId);
    EXPECT_EQ(RunOnFaces(cylinder, {side}, 0, "Move", Translation(1, 0, 0)), 0);
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back().rfind("Only planar faces can be moved", 0), 0u) << boxes.shown.back();
    EXPECT_EQ(history.CountUndo(), 0);
    EXPECT_TRUE(Live(XFORM_FACE_FEATURE_SUBTYPE).empty());
    EXPECT_TRUE(Live(XFORM_FACE_CARRIER_SUBTYPE).empty());
    EXPECT_EQ(cylinder->Flags().hiddenState, 0);
    EXPECT_NEAR(VolumeOf(cylinder), volume, 1e-9);
    EXPECT_EQ(gXForm.faceCarrier, nullptr);
}

// The duplicate dialogs' values in the fields each pattern kind reads; a
// linear pattern whose column step runs along the work-plane normal takes the
// row step's direction as its second direction; the exchanges write only
// what differs and copy back to the dialog.
TEST_F(FaceFeatures, PatternParametersFromTheDuplicateDialogs) {
    LinearDupValues linear;
    linear.numCols = 3;
    linear.numRows = 2;
    linear.deltaCol = {2, 0, 0};
    linear.deltaRow = {0, -1.5, 0};
    SolidClass grid;
    grid.SetSubType(XFORM_PATTERN_LINEAR);
    xform_LinearPatternFromDialog(linear, &grid);
    EXPECT_EQ(grid.data.S1, 3);
    EXPECT_EQ(grid.data.S2, 2);
    EXPECT_DOUBLE_EQ(grid.data.D1, 2.0);
    EXPECT_DOUBLE_EQ(grid.data.D2, -1.5) << "the rows run against z x x = +y";
    EXPECT_NEAR((grid.data.P1 - Pt3D(1, 0, 0)).Length(), 0, 1e-12);
    EXPECT_NEAR((grid.data.P2 - Pt3D(0, 1, 0)).Length(), 0, 1e-12);

    linear.deltaCol = {0, 0, 4};
    linear.deltaRow = {0, 2, 0};
    xform_LinearPatternFromDialog(linear, &grid);
    EXPECT_NEAR((grid.data.P1 - Pt3D(0, 0, 1)).Length(), 0, 1e-12);
    EXPECT_NEAR((grid.data.P2 - Pt3D(0, 1, 0)).Length(), 0, 1e-12) << "along the normal: the row direction";
    EXPECT_DOUBLE_EQ(grid.data.D2, 2.0);

    PolarDupValues polar;
    polar.numCopies = 6;
    polar.numRings = 2;
    polar.rotateDups = true;
    polar.doGrid = false;
    polar.angle = 360;
    polar.angleAsTotal = true;
    polar.spacing = 1.25;
    polar.rotCenter = {1, 2, 3};
    polar.rotRef = {4, 2, 3};
    SolidClass ring;
    ring.SetSubType(XFORM_PATTERN_POLAR);
    EXPECT_TRUE(xform_PolarPatternExchange(&polar, &ring, false, true));
    EXPECT_EQ(ring.data.S1, 6);
    EXPECT_EQ(ring.data.S2, 2);
    EXPECT_EQ(ring.data.S3, 1);
    EXPECT_DOUBLE_EQ(ring.data.D1, 60);
    EXPECT_DOUBLE_EQ(ring.data.D2, 360);
    EXPECT_DOUBLE_EQ(ring.data.D3, 1.25);
    EXPECT_NEAR((ring.data.P1 - Pt3D(0, 0, 1)).Length(), 0, 1e-12) << "the work-plane normal";
    EXPECT_NEAR((ring.data.P2 - Pt3D(1, 0, 0)).Length(), 0, 1e-12) << "the work-plane X axis";
    EXPECT_NEAR((ring.data.P3 - Pt3D(1, 2, 3)).Length(), 0, 1e-12);
    EXPECT_NEAR((ring.data.P4 - Pt3D(4, 2, 3)).Length(), 0, 1e-12);
    EXPECT_FALSE(xform_PolarPatternExchange(&polar, &ring, false, false)) << "nothing differs";
    polar.rotCenter.x += 1e-7;
    EXPECT_FALSE(xform_PolarPatternExchange(&polar, &ring, false, false)) << "within 1e-6";
    polar.spacing = 2;
    EXPECT_TRUE(xform_PolarPatternExchange(&polar, &ring, false, false));
    EXPECT_DOUBLE_EQ(ring.data.D3, 2);
    PolarDupValues back;
    EXPECT_TRUE(xform_PolarPatternExchange(&back, &ring, true, false));
    EXPECT_EQ(back.numCopies, 6u);
    EXPECT_DOUBLE_EQ(back.spacing, 2);
    EXPECT_DOUBLE_EQ(back.angle, 360) << "a total comes back as the total";
    back.angleAsTotal = false;
    EXPECT_TRUE(xform_PolarPatternExchange(&back, &ring, true, false));
    EXPECT_DOUBLE_EQ(back.angle, 60) << "a step as the angle between copies";
    // A step of 40 over 10 copies is 360 in all, and stays a step of 40.
    polar.numCopies = 10;
    polar.angle = 40;
    polar.angleAsTotal = false;
    EXPECT_TRUE(xform_PolarPatternExchange(&polar, &ring, false, false));
    EXPECT_DOUBLE_EQ(ring.data.D1, 40);
    EXPECT_DOUBLE_EQ(ring.data.D2, 360);

    CylindricalDupValues cylin;
    cylin.numCopies = 4;
    cylin.numRings = 3;
    cylin.doGrid = true;
    cylin.angle = 90;
    cylin.angleAsTotal = false;
    cylin.spacing = 0.5;
    cylin.turnAngle = 15;
    cylin.rotCenter = {0, 1, 0};
    SolidClass axial;
    axial.SetSubType(XFORM_PATTERN_CYLINDRICAL);
    EXPECT_TRUE(xform_CylindricalPatternExchange(&cylin, &axial, false, true));
    EXPECT_EQ(axial.data.S1, 4);
    EXPECT_EQ(axial.data.S2, 3);
    EXPECT_EQ(axial.data.S4, 1);
    EXPECT_DOUBLE_EQ(axial.data.D1, 90);
    EXPECT_DOUBLE_EQ(axial.data.D2, 270) << "three steps of 90";
    EXPECT_DOUBLE_EQ(axial.data.D3, 0.5);
    EXPECT_DOUBLE_EQ(axial.data.D4, 15);
    EXPECT_NEAR((axial.data.P1 - Pt3D(0, 0, 1)).Length(), 0, 1e-12);
    EXPECT_NEAR((axial.data.P2 - Pt3D(0, 1, 0)).Length(), 0, 1e-12) << "the point on the axis";

    SphericalDupValues spher;
    spher.verNumCopies = 3;
    spher.horNumCopies = 5;
    spher.verAngle = 60;
    spher.verAngleAsTotal = true;
    spher.horAngle = 360;
    spher.horAngleAsTotal = true;
    spher.rotCenter = {0, 0, 0};
    spher.rotRef = {1, 0, 0};
    spher.rotMer = {0, 0, 1};
    SolidClass twoAxis;
    twoAxis.SetSubType(XFORM_PATTERN_SPHERICAL);
    EXPECT_TRUE(xform_SphericalPatternExchange(&spher, &twoAxis, false, true));
    EXPECT_EQ(twoAxis.data.S1, 3);
    EXPECT_EQ(twoAxis.data.S2, 5);
    EXPECT_DOUBLE_EQ(twoAxis.data.D1, 30) << "60 over three copies";
    EXPECT_DOUBLE_EQ(twoAxis.data.D2, 72) << "a whole turn over five";
    EXPECT_NEAR((twoAxis.data.P2 - Pt3D(0, 0, 1)).Length(), 0, 1e-12) << "the meridian point";
    EXPECT_NEAR((twoAxis.data.P3 - Pt3D(0, 0, 0)).Length(), 0, 1e-12) << "the centre";
    EXPECT_NEAR((twoAxis.data.P4 - Pt3D(1, 0, 0)).Length(), 0, 1e-12) << "the polar axis point";

    // The services make a pattern of the values' kind; a kind that is no
    // pattern makes none.
    XFormFacePattern values = xform_LinearPattern(linear);
    EntData* made = xform_Services().MakeFacePattern(values);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->IsSubType(), XFORM_PATTERN_LINEAR);
    delete made;
    values.subtype = 200;
    EXPECT_EQ(xform_Services().MakeFacePattern(values), nullptr);
}

// A pattern whose body fails leaves no dead record in the model list.
TEST_F(FaceFeatures, APatternThatCannotBeBuiltLeavesNoRecord) {
    auto* block = Model(new BlockClass(Pt3D(), 4, 3, 2));
    gXForm.faceOwner = block;
    gXForm.faceIds = {987654};  // no such face
    gXForm.firstFaceId = 987654;
    LinearDupValues linear;
    linear.numCols = 2;
    linear.deltaCol = {5, 0, 0};
    EntData* pattern = xform_Services().MakeFacePattern(xform_LinearPattern(linear));
    ASSERT_NE(pattern, nullptr);
    const int32_t count = document->model->Count();
    EXPECT_EQ(xform_Services().FinishFacePattern(pattern), 0);
    EXPECT_EQ(document->model->Count(), count);
    EXPECT_EQ(block->Flags().hiddenState, 0);
}

}  // namespace
}  // namespace torvex::test
