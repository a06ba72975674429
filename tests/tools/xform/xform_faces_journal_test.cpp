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
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/link.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/main/program_services.h"
#include "modeling/status/entrybar.h"
#include "tests/support/harness/harness_protocol.h"
#include "tests/support/harness/harness_runner.h"
#include "tests/support/harness/harness_solids.h"
#include "tests/support/harness/harness_tools.h"
#include "tests/support/harness/journal_builder.h"

namespace torvex::test {
namespace {

constexpr int kXFormButtonX = 17;
constexpr int kXFormButtonY = 300;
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

// The solids of each snapshot as the report lists them (shown ones only).
struct ReportedSolid {
    int subType = 0;
    std::array<double, 6> box{};
    double volume = -1;
};

std::vector<std::vector<ReportedSolid>> SolidsBySnapshot(const HarnessResult& r) {
    std::vector<std::vector<ReportedSolid>> out;
    for (const std::string& line : r.report) {
        const std::string keyword = line.substr(0, line.find(' '));
        if (keyword == HARNESS_REPORT_SAVE || keyword == HARNESS_REPORT_END) {
            out.emplace_back();
        } else if (keyword == HARNESS_REPORT_SOLID && !out.empty()) {
            std::istringstream in(line.substr(keyword.size() + 1));
            ReportedSolid s;
            in >> s.subType;
            for (double& v : s.box)
                in >> v;
            in >> s.volume;
            out.back().push_back(s);
        }
    }
    return out;
}

// The pixel of a world point of the plane z = 0, from two reference lines
// clicked at (100, 100) - (300, 200) and (100, 300) - (300, 400).
struct PixelMap {
    std::array<double, 2> a0{}, a1{}, b0{};
    void operator()(double x, double y, int32_t* px, int32_t* py) const {
        *px = static_cast<int32_t>(std::lround(100 + (x - a0[0]) * 200 / (a1[0] - a0[0])));
        *py = static_cast<int32_t>(std::lround(100 + (y - a0[1]) * 200 / (b0[1] - a0[1])));
    }
};

// A live solid of the saved document: subtype, hidden, box, volume.
struct ReadSolid {
    int subType = 0;
    bool hidden = false;
    std::array<double, 6> box{};
    double volume = -1;
};

std::vector<ReadSolid> ReadBack(const std::string& path) {
    std::vector<ReadSolid> out;
    AppSettingsScope app;
    EXPECT_TRUE(app.Ok());
    program_InstallServices();
    DocModel document;
    DOC_BindDocument(&document);
    FileSpec spec;
    spec.SetPath(path);
    EXPECT_EQ(DOC_ImportNative(spec, FILETYPE_NATIVE, DOC_READ_OPEN), 1);
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        SolidClass* solid = solid_Of(e->GetEntity());
        if (solid == nullptr || solid->Flags().DeleteState() != ENT_LIVE)
            continue;
        if (!solid->Body())
            EXPECT_EQ(solid->Update(), 1);
        ReadSolid s;
        s.subType = solid->IsSubType();
        s.hidden = solid->Flags().hiddenState != 0;
        Pt3D min(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT),
            max(-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT);
        GEI_GetBodyExtents(solid, 0, &min, &max);
        s.box = {min.x, min.y, min.z, max.x, max.y, max.z};
        GEI_BodyVolume(GEI_GetBody(solid), &s.volume);
        out.push_back(s);
    }
    DOC_BindDocument(nullptr);
    program_RemoveServices();
    return out;
}

void ExpectBox(const std::array<double, 6>& got, const std::array<double, 6>& want) {
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-6) << "value " << i;
}

class XFormFacesJournal : public ::testing::Test {
  protected:
    HarnessResult Play(const std::string& name, const JournalBuilder& journal) {
        HarnessRun run;
        run.play = runner_.Document(name);
        EXPECT_TRUE(journal.WriteTo(run.play));
        run.startTool = HARNESS_TOOL_TWO_POINTS;
        run.limitMs = 60000;
        // The click on the top also touches the block's other faces: with the
        // user's "AmbPopup" off it takes the face under the pointer without
        // asking, which is what these cases are about.
        run.preferences = {{"Select", "AmbPopup", "FALSE"}};
        return runner_.Run(run);
    }
    // Where the drawing's clicks land, from two reference lines.
    PixelMap Pixels() {
        JournalBuilder drawn(HARNESS_DRAWING_WINDOW);
        drawn.Click(100, 100).Click(300, 200).Click(100, 300).Click(300, 400).Escape().Wait(50);
        drawn.MenuCommand(kFileMenu, kSaveAsItem).MenuCommand(kFileMenu, kExitItem);
        const HarnessResult r = Play("lines.jrn", drawn);
        EXPECT_TRUE(r.Ok()) << r.Describe();
        PixelMap map;
        if (r.snapshots.empty())
            return map;
        const HarnessSnapshot last = r.Last();
        if (last.lines.size() != 2 || last.lines[0].size() < 6 || last.lines[1].size() < 6)
            return map;
        const std::vector<double> a = last.lines[0];
        const std::vector<double> b = last.lines[1];
        map.a0 = {a[0], a[1]};
        map.a1 = {a[3], a[4]};
        map.b0 = {b[0], b[1]};
        return map;
    }
    // The block made, the XForm palette torn off, the tool's button chosen
    // and then the faces button of its bar.
    static JournalBuilder FacesOf(int toolButtonX) {
        JournalBuilder j(HARNESS_DRAWING_WINDOW);
        j.MenuCommand(HARNESS_MENU, HARNESS_MENU_SOLID_BLOCK).Wait(50);
        j.Window(HARNESS_TOOLS_WINDOW)
            .Press(kXFormButtonX, kXFormButtonY)
            .Wait(30)
            .Window(HARNESS_DRAWING_WINDOW)
            .Move(500, 200, 1)
            .Wait(30)
            .Move(600, 220, 1)
            .Wait(30)
            .Move(620, 240, 1)
            .Wait(30)
            .Release(620, 240)
            .Wait(50)
            .Move(620, 241)
            .Move(620, 242)
            .Wait(100);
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

    HarnessRunner runner_;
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
