// Faces mode of the duplicate tools under the program's wiring: the five
// faces of a boss on a plate, run through the linear, polar, cylindrical and
// spherical duplicates' runs of their dialog values, give one face pattern
// feature of the kind's subtype (251 to 254) in one undo command, the plate
// hidden behind it; the feature's body repeats the boss where the object
// patterns would put copies (volume against the closed form); Undo takes the
// command back whole, Redo brings it again, and saved and opened the feature
// comes back and rebuilds from nothing to the same body. Faces that are no
// feature (a plain block's top) fail with nothing left, and without the face
// features the user is told faces cannot be patterned.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/base/filetypes.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "modeling/ports/message_port.h"
#include "modeling/selection/selection.h"
#include "modeling/tools/duplicate/dup_linear.h"
#include "modeling/tools/duplicate/dup_polar.h"
#include "modeling/tools/xform/xform_face_patterns.h"
#include "modeling/tools/xform/xform_faces.h"
#include "modeling/undo/undolist.h"
#include "modeling/xform/xform_services.h"
#include "modeling/xform/xform_state.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "tests/support/harness/face_mode_fixture.h"

namespace torvex::test {
namespace {

// The plate 12 x 12 x 1 (z from 0 to 1) and the boss 2 x 2 x 1 on it, centred
// at (-3, 0): 144 + 4.
constexpr double kPlate = 144.0;
constexpr double kBoss = 4.0;

class DuplicateFacePatterns : public FaceModeFixture {
  protected:
    // The plate with its boss, and the boss's top and four sides chosen as
    // faces mode's pick leaves them (owner, first face, ids).
    SolidClass* PlateWithChosenBoss() {
        std::vector<int32_t> faces;
        SolidClass* solid = PlateWithBoss(12, 12, -3, &faces);
        EXPECT_EQ(faces.size(), 5u);
        ChooseFaces(solid, faces);
        return solid;
    }
    static void ChooseFaces(SolidClass* owner, const std::vector<int32_t>& faces) {
        gXForm.facesActive = true;
        gXForm.faceOwner = owner;
        gXForm.faceIds = faces;
        gXForm.firstFaceId = faces.empty() ? 0 : faces.front();
    }
    std::string Shown() const { return boxes.shown.empty() ? "" : boxes.shown.back(); }
};

// The four kinds, each from its dialog's values: the subtype, the command's
// name, the volume of the plate with every repeated boss.
TEST_F(DuplicateFacePatterns, EachKindIsOneCommandThatUndoesRedoesAndComesBackFromAFile) {
    ASSERT_TRUE(dynamic_cast<XFormFaceServices*>(&xform_Services()) != nullptr)
        << "the program installs the face features";
    struct Case {
        const char* name;
        uint8_t subtype;
        uint32_t undoText;
        std::function<int16_t()> run;
        double volume;
    } cases[] = {
        // Three columns 3 apart along X and two rows 4 apart along Y: six bosses.
        {"linear", XFORM_PATTERN_LINEAR, DUP_TEXT_LINEAR_UNDO,
         [] {
             LinearDupValues v;
             v.numCols = 3;
             v.deltaCol = {3, 0, 0};
             v.numRows = 2;
             v.deltaRow = {0, 4, 0};
             return xform_LinearDuplicate(v);
         },
         kPlate + 6 * kBoss},
        // Rows toward -Y: the second value is negative, the bosses below.
        {"linear, rows toward -Y", XFORM_PATTERN_LINEAR, DUP_TEXT_LINEAR_UNDO,
         [] {
             LinearDupValues v;
             v.numCols = 2;
             v.deltaCol = {4, 0, 0};
             v.numRows = 2;
             v.deltaRow = {0, -4, 0};
             return xform_LinearDuplicate(v);
         },
         kPlate + 4 * kBoss},
        // Four over a whole turn about the plate's centre, turned with the pattern.
        {"polar", XFORM_PATTERN_POLAR, DUP_TEXT_POLAR_UNDO,
         [] {
             PolarDupValues v;
             v.numCopies = 4;
             v.angle = 360;
             v.angleAsTotal = true;
             v.rotCenter = {0, 0, 0};
             return xform_PolarDuplicateValues(v);
         },
         kPlate + 4 * kBoss},
        // Three steps of 90 given as a step: a half ring and one more.
        {"polar by a step", XFORM_PATTERN_POLAR, DUP_TEXT_POLAR_UNDO,
         [] {
             PolarDupValues v;
             v.numCopies = 3;
             v.angle = 90;
             v.angleAsTotal = false;
             v.rotCenter = {0, 0, 0};
             return xform_PolarDuplicateValues(v);
         },
         kPlate + 3 * kBoss},
        {"cylindrical", XFORM_PATTERN_CYLINDRICAL, DUP_TEXT_CYLINDRICAL_UNDO,
         [] {
             CylindricalDupValues v;
             v.numCopies = 4;
             v.angle = 360;
             v.numRings = 1;
             v.rotCenter = {0, 0, 0};
             return xform_CylindricalDuplicateValues(v);
         },
         kPlate + 4 * kBoss},
        // One position on the meridian, four around the polar axis (world Z).
        {"spherical", XFORM_PATTERN_SPHERICAL, DUP_TEXT_SPHERICAL_UNDO,
         [] {
             SphericalDupValues v;
             v.verNumCopies = 1;
             v.horNumCopies = 4;
             v.horAngle = 360;
             v.rotCenter = {0, 0, 0};
             v.rotRef = {0, 0, 1};
             v.rotMer = {1, 0, 0};
             return xform_SphericalDuplicateValues(v);
         },
         kPlate + 4 * kBoss},
    };
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* plate = PlateWithChosenBoss();
        ASSERT_NE(plate, nullptr);
        ASSERT_NEAR(VolumeOf(plate), kPlate + kBoss, 1e-6);
        const int32_t before = history.CountUndo();
        const size_t already = Live(c.subtype).size();
        ASSERT_EQ(c.run(), 1) << Shown();
        EXPECT_EQ(history.CountUndo(), before + 1) << "one command";
        EXPECT_EQ(history.UndoCmdAt(history.CountUndo() - 1)->Name(), IString_Text(c.undoText));
        std::vector<SolidClass*> features = Live(c.subtype);
        ASSERT_EQ(features.size(), already + 1);
        SolidClass* feature = features.back();
        EXPECT_NEAR(VolumeOf(feature), c.volume, 1e-6);
        EntData* base = nullptr;
        ASSERT_TRUE(link_FindParent(feature->LinkHead(), LINK_SOLID_FEATURE_ARRAY, 1, &base));
        EXPECT_EQ(base, plate);
        EXPECT_EQ(feature->RefFace1(), gXForm.firstFaceId);
        EXPECT_EQ(feature->BlendRecords().size(), 5u) << "one record per face";
        EXPECT_EQ(plate->Flags().hiddenState, 1);

        history.PerformUndo(0);
        EXPECT_EQ(Live(c.subtype).size(), already);
        EXPECT_EQ(plate->Flags().hiddenState, 0);
        EXPECT_NEAR(VolumeOf(plate), kPlate + kBoss, 1e-6);
        history.PerformRedo();
        features = Live(c.subtype);
        ASSERT_EQ(features.size(), already + 1);
        EXPECT_NEAR(VolumeOf(features.back()), c.volume, 1e-6);

        // The opened document replaces the model: what the feature holds is
        // kept before.
        const XFormFacePattern made = xform_FacePatternOf(*features.back());
        const std::string name = "pattern" + std::to_string(file++) + ".tx";
        ASSERT_EQ(DOC_SaveNative(Spec(name), FILETYPE_NATIVE, DOC_SAVE), 1);
        ASSERT_EQ(DOC_ImportNative(Spec(name), FILETYPE_NATIVE, DOC_READ_OPEN), 1)
            << (messages.empty() ? "" : messages.back());
        const std::vector<SolidClass*> opened = Live(c.subtype);
        ASSERT_EQ(opened.size(), already + 1);
        SolidClass* read = opened.back();
        EXPECT_NEAR(VolumeOf(read), c.volume, 1e-6);
        const XFormFacePattern held = xform_FacePatternOf(*read);
        EXPECT_EQ(held.firstCount, made.firstCount);
        EXPECT_EQ(held.secondCount, made.secondCount);
        EXPECT_DOUBLE_EQ(held.value1, made.value1);
        EXPECT_DOUBLE_EQ(held.value2, made.value2);
        GEI_DropBody(read);
        ASSERT_EQ(read->Update(), 1);
        EXPECT_NEAR(VolumeOf(read), c.volume, 1e-6) << "rebuilt from nothing";
        xform_ResetState();
    }
    EXPECT_TRUE(boxes.shown.empty()) << Shown();
}

// A plain block's top is no feature the pattern can repeat: the kernel says
// why, and the run leaves no command, no feature and the block shown.
TEST_F(DuplicateFacePatterns, FacesThatAreNoFeatureLeaveNothing) {
    SolidClass* block = Model(new BlockClass(Pt3D(), 4, 3, 2));
    const tvk::Body& b = *block->Body();
    int32_t top = 0;
    for (int f = 0; f < b.faceCount(); ++f) {
        Pt3D n;
        if (GEI_PlanarFaceNormal(b, f, &n) && n.z > 0.5)
            top = b.faceId(f);
    }
    ChooseFaces(block, {top});
    const int32_t count = document->model->Count();
    LinearDupValues v;
    v.numCols = 3;
    v.deltaCol = {5, 0, 0};
    EXPECT_EQ(xform_LinearDuplicate(v), 0);
    EXPECT_EQ(history.CountUndo(), 0);
    EXPECT_EQ(document->model->Count(), count);
    EXPECT_TRUE(Live(XFORM_PATTERN_LINEAR).empty());
    EXPECT_EQ(block->Flags().hiddenState, 0);
    EXPECT_NEAR(VolumeOf(block), 24.0, 1e-9);
}

// Without the face features installed the user is told faces cannot be
// patterned, and nothing is made.
TEST_F(DuplicateFacePatterns, WithoutTheFaceFeaturesTheUserIsTold) {
    XFormServices* installed = &xform_Services();
    xform_SetServices(nullptr);
    SolidClass* plate = PlateWithChosenBoss();
    ASSERT_NE(plate, nullptr);
    PolarDupValues v;
    v.numCopies = 4;
    EXPECT_EQ(xform_PolarDuplicateValues(v), 0);
    xform_SetServices(installed);
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back(), IString_Text(XFORM_TEXT_NO_FACE_FEATURES));
    EXPECT_EQ(history.CountUndo(), 0);
    EXPECT_EQ(plate->Flags().hiddenState, 0);
}

// The directions come from the plane the duplicate tools lay their copies
// out in, the active one (the frame chosen on the bar): here the world YZ
// plane, normal along X.
TEST_F(DuplicateFacePatterns, TheDirectionsAreTheActivePlanes) {
    CPClass plane(CP_SUBTYPE_CURRENT);
    plane.SetAxes({0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, 0});
    plane.UpdateDisplayAxes();
    CPClass* saved = ActivePlane;
    ActivePlane = &plane;
    const XFormFacePattern polar = xform_PolarPattern(PolarDupValues{});
    CylindricalDupValues cylinder;
    const XFormFacePattern axial = xform_CylindricalPattern(cylinder);
    LinearDupValues linear;
    linear.deltaCol = {0, 0, 2};
    linear.deltaRow = {0, 3, 0};
    const XFormFacePattern grid = xform_LinearPattern(linear);
    ActivePlane = saved;
    EXPECT_NEAR((polar.direction1 - Pt3D(1, 0, 0)).Length(), 0, 1e-12) << "the normal";
    EXPECT_NEAR((polar.direction2 - Pt3D(0, 1, 0)).Length(), 0, 1e-12) << "the X axis";
    EXPECT_NEAR((axial.direction1 - Pt3D(1, 0, 0)).Length(), 0, 1e-12);
    // Rows at right angles to the columns in the plane: X x Z = -Y, so a row
    // step along +Y is negative.
    EXPECT_NEAR((grid.direction2 - Pt3D(0, -1, 0)).Length(), 0, 1e-12);
    EXPECT_DOUBLE_EQ(grid.value2, -3.0);
}

}  // namespace
}  // namespace torvex::test
