// Faces mode of the transform tools as a user meets it, in the real program
// through the real event getter: a real block made, the "XForm:" palette torn
// off the Tools palette's XForm button, a tool's button chosen, the faces
// button of the data-entry bar clicked, the block's top picked with a click
// and the face moved (an offset typed on the edit bar) or scaled (three
// clicks); the document saved and read back. The block is then shown only
// through the face-transform feature that carries its top, whose volume is
// the closed form's.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/status/entrybar.h"
#include "tests/support/harness/harness_protocol.h"
#include "tests/support/harness/harness_runner.h"
#include "tests/support/harness/harness_solids.h"
#include "tests/support/harness/harness_tools.h"
#include "tests/support/harness/journal_builder.h"
#include "tests/support/harness/journal_results.h"
#include "tests/support/harness/journal_suite.h"
#include "tests/support/harness/saved_document.h"

namespace torvex::test {
namespace {

constexpr int kTranslateButtonX = 15;
constexpr int kScaleButtonX = 75;
constexpr int kPaletteButtonY = 12;
constexpr int kFileMenu = 129;
constexpr int kSaveAsItem = 6;
constexpr int kExitItem = 22;
constexpr int kFaceFeatureSubtype = 247;
constexpr int kFaceCarrierSubtype = 248;
constexpr int kBlockSubtype = 120;
// The hidden holders of the solids' histories.
constexpr int kHistoryHolderSubtype = 53;

// A live solid of the saved document: subtype, hidden, box, volume.
struct ReadSolid {
    int subType = 0;
    bool hidden = false;
    std::array<double, 6> box{};
    double volume = -1;
};

std::vector<ReadSolid> ReadBack(const std::string& path) {
    std::vector<ReadSolid> out;
    EXPECT_TRUE(ForEachEntityReadBack(path, [&](EntData* entity) {
        SolidClass* solid = solid_Of(entity);
        if (solid == nullptr)
            return;
        if (!solid->Body())
            EXPECT_EQ(solid->Update(), 1);
        ReadSolid s;
        s.subType = solid->IsSubType();
        s.hidden = solid->Flags().hiddenState != 0;
        s.box = BodyBox(solid);
        GEI_BodyVolume(GEI_GetBody(solid), &s.volume);
        out.push_back(s);
    }));
    return out;
}

class XFormFacesJournal : public ToolJournalTest {
  protected:
    XFormFacesJournal() {
        // The click on the top also touches the block's other faces: with the
        // user's "AmbPopup" off it takes the face under the pointer without
        // asking, which is what these cases are about.
        run_.preferences = {{"Select", "AmbPopup", "FALSE"}};
    }
    // The block made, the XForm palette torn off, the tool's button chosen
    // and then the faces button of its bar.
    static JournalBuilder FacesOf(int toolButtonX) {
        JournalBuilder j(HARNESS_DRAWING_WINDOW);
        j.MenuCommand(HARNESS_MENU, HARNESS_MENU_SOLID_BLOCK).Wait(50);
        TearOffXFormPalette(j);
        int32_t fx = 0, fy = 0;
        harness_BarFieldPoint({ENTRYBAR_PICTURE, ENTRYBAR_PICTURE}, 1, &fx, &fy);
        j.Window(HARNESS_XFORM_PALETTE_WINDOW)
            .Click(toolButtonX, kPaletteButtonY)
            .Wait(100)
            .Window(HARNESS_DRAWING_WINDOW)
            .Wait(1000)
            .Window(HARNESS_STATUS_WINDOW)
            .Click(fx, fy)
            .Wait(500)
            .Window(HARNESS_DRAWING_WINDOW)
            .Move(400, 400)
            .Wait(500);
        return j;
    }
};

// Translate in faces mode: the block's top (4 x 2 at z = 1) picked with a
// click and moved up by 1 typed as the Z offset: one "Move" command, the block
// hidden behind a face-transform feature 4 x 2 x 2 (volume 16), its hidden
// carrier; the same read back from the saved document.
TEST_F(XFormFacesJournal, TheTopOfABlockPickedWithAClickAndMovedUp) {
    const PixelMap pixel = Pixels();
    int32_t tx = 0, ty = 0;
    pixel(2.0, 1.0, &tx, &ty);
    JournalBuilder journal = FacesOf(kTranslateButtonX);
    journal.Click(tx, ty)
        .Wait(500)
        .Key('\t')
        .Key('\t')
        .Key('1')
        .Enter()
        .Wait(500)
        .Move(400, 400)
        .Wait(200)
        .MenuCommand(kFileMenu, kSaveAsItem)
        .MenuCommand(kFileMenu, kExitItem);
    const HarnessResult r = Play("faces_move.jrn", journal);
    ASSERT_TRUE(r.Ok()) << r.Describe();
    ASSERT_FALSE(r.snapshots.empty()) << r.Describe();
    EXPECT_EQ(r.Last().undo, (std::vector<std::string>{HARNESS_SOLID_UNDO_NAME, "Move"})) << r.Describe();
    const auto solids = SolidsBySnapshot(r);
    ASSERT_FALSE(solids.empty()) << r.Describe();
    ASSERT_EQ(solids.front().size(), 1u) << "only the feature is shown: " << r.Describe();
    EXPECT_EQ(solids.front()[0].subType, kFaceFeatureSubtype);
    ExpectBox(solids.front()[0].box, {0, 0, 0, 4, 2, 2});
    EXPECT_NEAR(solids.front()[0].volume, 16.0, 1e-6);

    ASSERT_FALSE(r.savedPath.empty());
    int features = 0, carriers = 0, blocks = 0;
    for (const ReadSolid& s : ReadBack(r.savedPath)) {
        if (s.subType == kFaceFeatureSubtype) {
            ++features;
            EXPECT_FALSE(s.hidden);
            ExpectBox(s.box, {0, 0, 0, 4, 2, 2});
            EXPECT_NEAR(s.volume, 16.0, 1e-6);
        } else if (s.subType == kFaceCarrierSubtype || s.subType == kHistoryHolderSubtype) {
            carriers += s.subType == kFaceCarrierSubtype ? 1 : 0;
            EXPECT_TRUE(s.hidden);
        } else if (s.subType == kBlockSubtype) {
            ++blocks;
            EXPECT_TRUE(s.hidden) << "the block behind its feature";
            EXPECT_NEAR(s.volume, 8.0, 1e-6);
        }
    }
    EXPECT_EQ(features, 1);
    EXPECT_GE(carriers, 1);
    EXPECT_EQ(blocks, 1);
}

// Scale in faces mode by three points: the block's top picked with a click,
// then the centre at (-2, -2), the reference at (-1, -2) and the target at
// (1, -2) clicked beside the block: the top's plane scaled by 3 about the
// centre goes from z = 1 to z = 3, the block's other faces stay: 4 x 2 x 3
// (volume 24) in one "Scale" command, read back from the saved document.
TEST_F(XFormFacesJournal, TheTopOfABlockScaledByThreePoints) {
    const PixelMap pixel = Pixels();
    int32_t tx = 0, ty = 0, cx = 0, cy = 0, rx = 0, ry = 0, ex = 0, ey = 0;
    pixel(2.0, 1.0, &tx, &ty);
    pixel(-2.0, -2.0, &cx, &cy);
    pixel(-1.0, -2.0, &rx, &ry);
    pixel(1.0, -2.0, &ex, &ey);
    JournalBuilder journal = FacesOf(kScaleButtonX);
    journal.Click(tx, ty)
        .Wait(500)
        .Click(cx, cy)
        .Wait(50)
        .Click(rx, ry)
        .Wait(50)
        .Click(ex, ey)
        .Wait(50)
        .Move(400, 400)
        .Wait(500)
        .MenuCommand(kFileMenu, kSaveAsItem)
        .MenuCommand(kFileMenu, kExitItem);
    const HarnessResult r = Play("faces_scale.jrn", journal);
    ASSERT_TRUE(r.Ok()) << r.Describe();
    ASSERT_FALSE(r.snapshots.empty()) << r.Describe();
    EXPECT_EQ(r.Last().undo, (std::vector<std::string>{HARNESS_SOLID_UNDO_NAME, "Scale"})) << r.Describe();
    const auto solids = SolidsBySnapshot(r);
    ASSERT_FALSE(solids.empty()) << r.Describe();
    ASSERT_EQ(solids.front().size(), 1u) << "only the feature is shown: " << r.Describe();
    EXPECT_EQ(solids.front()[0].subType, kFaceFeatureSubtype);
    ExpectBox(solids.front()[0].box, {0, 0, 0, 4, 2, 3});
    EXPECT_NEAR(solids.front()[0].volume, 24.0, 1e-6);

    ASSERT_FALSE(r.savedPath.empty());
    int features = 0;
    for (const ReadSolid& s : ReadBack(r.savedPath))
        if (s.subType == kFaceFeatureSubtype) {
            ++features;
            ExpectBox(s.box, {0, 0, 0, 4, 2, 3});
            EXPECT_NEAR(s.volume, 24.0, 1e-6);
        }
    EXPECT_EQ(features, 1);
}

}  // namespace
}  // namespace torvex::test
