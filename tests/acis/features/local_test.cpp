// Shells, thickening, thin features, drafts and parting lines built on real solids through
// their GEI entries: exact volumes against closed forms, ids kept on the faces that stay,
// tilt or move and fresh on new faces, the retries driven by the test seam, and the
// messages of refused inputs. Every result passes the kernel's check.
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "modeling/acis/features/drafts.h"
#include "modeling/acis/features/shell.h"
#include "modeling/acis/session/fault_texts.h"
#include "modeling/acis/session/internal.h"
#include "platform/kernel/blends/blend.h"
#include "platform/kernel/features/draft.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/fingerprint.h"
#include "tests/acis/features/local_fakes.h"

namespace torvex::test {
namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

using Shells = LocalFeatureTest;

TEST_F(Shells, UniformShellsAgainstClosedForms) {
    // A 10-unit block, wall 1. Rows: the face records (point on the face, own thickness,
    // open flag) and the volume left.
    struct Rec {
        tvk::Point3 at;
        double thickness;
        int16_t open;
    };
    struct Case {
        const char* what;
        double wall;
        std::vector<Rec> records;
        double volume;
    } cases[] = {
        {"top open", 1, {{{5, 5, 10}, 0, 0}}, 1000 - 8 * 8 * 9},
        {"own thicknesses equal to the shell's keep it uniform",
         2,
         {{{5, 5, 10}, 0, 0}, {{5, 5, 0}, 2, 0}, {{0, 5, 5}, 2, 0}},
         1000 - 6 * 6 * 8},
        {"an open face with a thickness is opened, its thickness the wall's",
         1,
         {{{5, 5, 10}, 2, 1}},
         1000 - 6 * 6 * 8},
    };
    for (const Case& c : cases) {
        Input(BlockAt(0, 0, 0, 10, 10, 10), GEI_SHELL_SOLID, LINK_SOLID_SHELL);
        feature_.D1 = c.wall;
        for (const Rec& r : c.records)
            feature_.records.push_back(Face(r.at, 0.0, r.thickness, r.open));
        EXPECT_FALSE(GEI_HasVaryingThickness(&feature_)) << c.what;
        ASSERT_EQ(GEI_ShellSolid(&input_, &feature_), 1) << c.what;
        EXPECT_TRUE(ValidBody(&feature_)) << c.what;
        EXPECT_NEAR(VolumeOf(&feature_), c.volume, 1e-6) << c.what;
    }
    EXPECT_TRUE(services_.boxes.empty());
}

// A block whose upright edges are rounded by 1, shelled with its top open and a
// wall of 2: the rounds cannot keep so thick a wall, and the one report says so in
// the program's words (what stood in the way and what to try), under the shell's
// name; the shell keeps no body.
TEST_F(Shells, AWallThickerThanARoundReadsAsSuch) {
    const tvk::BodyPtr block = BlockAt(0, 0, 0, 10, 10, 10);
    std::vector<int> upright;
    for (int e = 0; e < block->edgeCount(); ++e) {
        tvk::EdgeEnds ends;
        if (tvk::edgeEnds(*block, e, ends) && std::abs(ends.start.z - ends.end.z) > 5)
            upright.push_back(e);
    }
    ASSERT_EQ(upright.size(), 4u);
    const tvk::OpResult rounded = tvk::filletEdges(*block, upright, 1.0);
    ASSERT_TRUE(rounded.ok());
    Input(rounded.body, GEI_SHELL_SOLID, LINK_SOLID_SHELL);
    feature_.SetName("Shell_233");
    feature_.D1 = 2.0;
    feature_.records = {Face({5, 5, 10})};
    EXPECT_EQ(GEI_ShellSolid(&input_, &feature_), 0);
    ASSERT_EQ(services_.boxes.size(), 1u);
    const std::string words =
        GEI_KernelMessage(tvk::Outcome::failure(tvk::Code::failed, tvk::Fault::wallThickerThanRound, ""));
    // The program's own name of the feature means nothing to the user: it is not shown.
    EXPECT_EQ(services_.boxes[0].text, words);
    EXPECT_EQ(services_.boxes[0].text.find("kernel"), std::string::npos);
    // A solid the user named is named.
    services_.boxes.clear();
    input_.SetName("Bracket");
    EXPECT_EQ(GEI_ShellSolid(&input_, &feature_), 0);
    ASSERT_EQ(services_.boxes.size(), 1u);
    EXPECT_EQ(services_.boxes[0].text, words + "\nBracket");
}

// A torus shelled with a wall thicker than its tube: the kernel answers a body,
// but not a hollowed torus. The shell fails on every attempt with the shell's
// words and keeps no body.
TEST_F(Shells, AShellTheKernelCannotMakeFailsWithTheShellsWords) {
    tvk::Frame at;
    const tvk::OpResult torus = tvk::makeTorus(at, 2.0, 0.5);
    ASSERT_TRUE(torus.ok());
    Input(torus.body, GEI_SHELL_SOLID, LINK_SOLID_SHELL);
    feature_.D1 = 5.5;
    EXPECT_EQ(GEI_ShellSolid(&input_, &feature_), 0);
    EXPECT_EQ(BodyOf(&feature_), nullptr);
    ASSERT_EQ(services_.boxes.size(), 1u);
    EXPECT_EQ(services_.boxes[0].text.find("Shell"), std::string::npos) << services_.boxes[0].text;
    EXPECT_NE(services_.boxes[0].text.find("shell"), std::string::npos) << services_.boxes[0].text;
}

TEST_F(Shells, OuterFacesKeepTheirIdsAndTheInnerWallsGetFreshOnes) {
    Input(BlockAt(0, 0, 0, 10, 10, 10), GEI_SHELL_SOLID, LINK_SOLID_SHELL);
    feature_.D1 = 1.0;
    feature_.records = {Face({5, 5, 10})};
    ASSERT_EQ(GEI_ShellSolid(&input_, &feature_), 1);
    const tvk::Body& out = *BodyOf(&feature_);
    const std::set<tvk::Id> before(In().faceIds().begin(), In().faceIds().end());
    std::set<tvk::Id> seen;
    int kept = 0;
    for (tvk::Id id : out.faceIds()) {
        ASSERT_NE(id, tvk::kNoId);
        EXPECT_TRUE(seen.insert(id).second) << id;
        kept += before.count(id);
    }
    EXPECT_EQ(kept, 5);
    EXPECT_EQ(out.faceCount(), 11);
}

TEST_F(Shells, VaryingThicknessesAgainstClosedForms) {
    // Top open, bottom 2 and one side 3: the cavity runs x 3..9, y 1..9, z 2..10.
    Input(BlockAt(0, 0, 0, 10, 10, 10), GEI_SHELL_SOLID, LINK_SOLID_SHELL);
    feature_.D1 = 1.0;
    feature_.records = {Face({5, 5, 10}), Face({5, 5, 0}, 0, 2), Face({0, 5, 5}, 0, 3)};
    ASSERT_TRUE(GEI_HasVaryingThickness(&feature_));
    ASSERT_EQ(GEI_ShellSolid(&input_, &feature_), 1);
    EXPECT_TRUE(ValidBody(&feature_));
    EXPECT_NEAR(VolumeOf(&feature_), 1000 - 6 * 8 * 8, 1e-6);

    // An open flag with a thickness of its own: the varying shell thickens the face and
    // does not open it, so the cavity is closed (x 1..9, y 1..9, z 3..8).
    Input(BlockAt(0, 0, 0, 10, 10, 10), GEI_SHELL_SOLID, LINK_SOLID_SHELL);
    feature_.D1 = 1.0;
    feature_.records = {Face({5, 5, 10}, 0, 2, 1), Face({5, 5, 0}, 0, 3)};
    ASSERT_TRUE(GEI_HasVaryingThickness(&feature_));
    ASSERT_EQ(GEI_ShellSolid(&input_, &feature_), 1);
    EXPECT_TRUE(ValidBody(&feature_));
    EXPECT_NEAR(VolumeOf(&feature_), 1000 - 8 * 8 * 5, 1e-6);
}

// A 5 x 2 x 2 block shelled 0.25 with its top open, one face given a wall of
// 0.5 of its own: that wall alone is 0.5, every other stays at the shell's.
TEST_F(Shells, OneWallOfItsOwnLeavesTheOthersAtTheShellsThickness) {
    const struct {
        const char* what;
        tvk::Point3 face;
        double cavity;  // the hollow's volume
    } cases[] = {
        {"an end", {0, 1, 1}, 4.25 * 1.5 * 1.75},
        {"a long side", {2.5, 0, 1}, 4.5 * 1.25 * 1.75},
        {"the bottom", {2.5, 1, 0}, 4.5 * 1.5 * 1.5},
    };
    for (const auto& c : cases) {
        Input(BlockAt(0, 0, 0, 5, 2, 2), GEI_SHELL_SOLID, LINK_SOLID_SHELL);
        feature_.D1 = 0.25;
        feature_.records = {Face({2.5, 1, 2}), Face(c.face, 0, 0.5)};
        EXPECT_TRUE(GEI_HasVaryingThickness(&feature_)) << c.what;
        ASSERT_EQ(GEI_ShellSolid(&input_, &feature_), 1) << c.what;
        EXPECT_TRUE(ValidBody(&feature_)) << c.what;
        EXPECT_NEAR(VolumeOf(&feature_), 20 - c.cavity, 1e-6) << c.what;
    }
}

TEST_F(Shells, AFaceThatIsGoneIsNeitherOpenedNorThickened) {
    Input(BlockAt(0, 0, 0, 10, 10, 10), GEI_SHELL_SOLID, LINK_SOLID_SHELL);
    feature_.D1 = 1.0;
    BlendRecord gone;
    gone.key = 99999;
    gone.value2 = 4.0;
    feature_.records = {gone, Face({5, 5, 10})};
    ASSERT_EQ(GEI_ShellSolid(&input_, &feature_), 1);
    EXPECT_NEAR(VolumeOf(&feature_), 424.0, 1e-6);
}

TEST_F(Shells, TheThirdAttemptAtATenthOfTheSizeComesBackAtFullSize) {
    Input(BlockAt(0, 0, 0, 10, 10, 10), GEI_SHELL_SOLID, LINK_SOLID_SHELL);
    feature_.D1 = 1.0;
    feature_.records = {Face({5, 5, 10})};
    std::vector<tvk::LocalOptions> calls;
    tvk::setLocalOpFaultHook([&](const tvk::LocalOpCall& call) {
        calls.push_back(call.options);
        return call.options.resolution == 0.0;
    });
    ASSERT_EQ(GEI_ShellSolid(&input_, &feature_), 1);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_FALSE(calls[0].repairSelfIntersections);
    EXPECT_TRUE(calls[1].repairSelfIntersections);
    EXPECT_FALSE(calls[1].checkInverted);
    EXPECT_GT(calls[2].resolution, 0.0);
    EXPECT_NEAR(VolumeOf(&feature_), 424.0, 1e-4);
    const tvk::Box3 box = BoxOf(*BodyOf(&feature_));
    EXPECT_NEAR(box.max.x - box.min.x, 10.0, 1e-6);
    EXPECT_TRUE(services_.boxes.empty());
}

TEST_F(Shells, AShellThatFailsEveryAttemptLeavesTheFeatureItsBodyAndReportsOnce) {
    // The feature never holds a body that failed: its previous body stays.
    Input(BlockAt(0, 0, 0, 10, 10, 10), GEI_SHELL_SOLID, LINK_SOLID_SHELL);
    feature_.D1 = 1.0;
    feature_.records = {Face({5, 5, 10})};
    ASSERT_EQ(GEI_ShellSolid(&input_, &feature_), 1);
    const tvk::BodyPtr before = BodyOf(&feature_);
    feature_.D1 = 2.0;
    tvk::setLocalOpFaultHook([](const tvk::LocalOpCall&) { return true; });
    EXPECT_EQ(GEI_ShellSolid(&input_, &feature_), 0);
    EXPECT_EQ(BodyOf(&feature_), before);
    EXPECT_EQ(services_.boxes.size(), 1u);
}

using Thickening = LocalFeatureTest;

TEST_F(Thickening, SheetsToOneSideTheOtherOrBoth) {
    FakeSurfaceEntity surface;
    const tvk::OpResult sheet = tvk::sheetFromFace(*BlockAt(0, 0, 0, 4, 3, 2), 0);
    ASSERT_TRUE(sheet.ok());
    const tvk::Box3 flat = tvk::boundingBox(*sheet.body);
    struct Case {
        int16_t mode;
        double volume;
        double extent;  // of the result across the sheet
    } cases[] = {{1, 0.5 * 6, 0.5}, {2, 0.5 * 6, 0.5}, {3, 1.0 * 6, 1.0}};
    std::vector<double> centres;
    for (const Case& c : cases) {
        GiveBody(&surface, sheet.body);
        link_RemoveAll(&feature_, 0, 0);
        GEI_DropBody(&feature_);
        feature_.SetSubType(GEI_THICKEN_SOLID);
        link_Add(&surface, &feature_, LINK_SOLID_THICKEN, 0, 0);
        feature_.S1 = c.mode;
        feature_.D1 = 0.5;
        ASSERT_EQ(GEI_ThickenSolid(&surface, &feature_), 1) << c.mode;
        EXPECT_TRUE(ValidBody(&feature_));
        const tvk::Box3 box = BoxOf(*BodyOf(&feature_));
        const double extent = std::max({box.max.x - box.min.x - (flat.max.x - flat.min.x),
                                        box.max.y - box.min.y - (flat.max.y - flat.min.y),
                                        box.max.z - box.min.z - (flat.max.z - flat.min.z)});
        EXPECT_NEAR(VolumeOf(&feature_), c.volume, 1e-6) << c.mode;
        EXPECT_NEAR(extent, c.extent, 1e-6) << c.mode;
        centres.push_back((box.min.x + box.max.x + box.min.y + box.max.y + box.min.z + box.max.z) / 2);
    }
    // One side and the other lie on either side of the sheet; both sides straddle it.
    EXPECT_NEAR(centres[0] + centres[1], 2 * centres[2], 1e-6);
    EXPECT_GT(std::abs(centres[0] - centres[1]), 0.4);
    link_RemoveAll(&feature_, 0, 0);
}

TEST_F(Thickening, ASolidsFaceAddsOrRemovesMaterial) {
    for (double t : {0.5, -0.5}) {
        Input(BlockAt(0, 0, 0, 4, 3, 2), GEI_THICKEN_SOLID, LINK_SOLID_THICKEN);
        feature_.RefFace1 = FaceIdAt({2, 1.5, 2});
        feature_.S1 = 1;
        feature_.D1 = t;
        ASSERT_EQ(GEI_ThickenSolid(&input_, &feature_), 1) << t;
        EXPECT_TRUE(ValidBody(&feature_));
        // A positive thickness grows along the face's normal (out of the solid).
        EXPECT_NEAR(VolumeOf(&feature_), 24 + 12 * t, 1e-6) << t;
    }
    // Without a face the whole solid is offset.
    Input(BlockAt(0, 0, 0, 4, 3, 2), GEI_THICKEN_SOLID, LINK_SOLID_THICKEN);
    feature_.RefFace1 = 0;
    feature_.D1 = 0.5;
    ASSERT_EQ(GEI_ThickenSolid(&input_, &feature_), 1);
    EXPECT_NEAR(VolumeOf(&feature_), 5 * 4 * 3, 1e-6);
}

// A torus thickened inward as a whole (an offset of every face) by more
// than its tube's radius: the kernel answers a valid torus with the tube
// turned inside out, which holds far more than the little material such an
// offset could leave. The thickening fails with the offset's words, keeps no
// body and leaves the torus as it was; a thinner offset goes through.
TEST_F(Thickening, AnOffsetTheKernelAnswersWithTooLittleChangeFailsAndKeepsTheSolid) {
    tvk::Frame at;
    const tvk::OpResult torus = tvk::makeTorus(at, 2.0, 0.5);
    ASSERT_TRUE(torus.ok());
    // 0.55 and 0.7 the builder answers with the tube turned inside out: a thin
    // torus that takes away enough volume, but whose faces lie at the wrong
    // distance from the solid.
    for (double d : {0.55, 0.7, 0.9, 1.2}) {
        Input(torus.body, GEI_THICKEN_SOLID, LINK_SOLID_THICKEN);
        const tvk::BodyPtr kept = input_.object.body;
        services_.boxes.clear();
        feature_.RefFace1 = 0;
        feature_.S1 = 2;
        feature_.D1 = d;
        EXPECT_EQ(GEI_ThickenSolid(&input_, &feature_), 0) << d;
        EXPECT_EQ(BodyOf(&feature_), nullptr) << d;
        EXPECT_EQ(input_.object.body, kept) << d;
        ASSERT_EQ(services_.boxes.size(), 1u) << d;
        EXPECT_EQ(services_.boxes[0].text,
                  GEI_KernelMessage(tvk::Outcome::failure(tvk::Code::invalidResult, tvk::Fault::offset, "")))
            << d;
    }
    Input(torus.body, GEI_THICKEN_SOLID, LINK_SOLID_THICKEN);
    feature_.RefFace1 = 0;
    feature_.S1 = 2;
    feature_.D1 = 0.25;
    ASSERT_EQ(GEI_ThickenSolid(&input_, &feature_), 1);
    EXPECT_NEAR(VolumeOf(&feature_), 2 * M_PI * M_PI * 2.0 * 0.25 * 0.25, 1e-3);
}

TEST_F(Thickening, AThinFeatureOf250CurvesUsesTheFirst200) {
    std::vector<std::unique_ptr<LineClass>> lines;
    std::vector<EntData*> curves;
    for (int i = 0; i < 250; ++i) {
        lines.push_back(Polyline({{0.1 * i, 0, 0}, {0.1 * (i + 1), 0, 0}}));
        curves.push_back(lines.back().get());
    }
    feature_.SetSubType(241);
    feature_.D1 = 1.0;
    feature_.D5 = 0;
    feature_.D6 = 1;
    feature_.D7 = 0;
    feature_.D2 = 0.1;
    feature_.S1 = 2;
    ASSERT_EQ(GEI_ThinSweepCurves(curves, &feature_), 1);
    EXPECT_TRUE(ValidBody(&feature_));
    EXPECT_NEAR(VolumeOf(&feature_), 20.0 * 1.0 * 0.1, 1e-6);
}

using Drafts = LocalFeatureTest;

TEST_F(Drafts, FacesAreTiltedByTheLastRecordsAngle) {
    Input(BlockAt(-2, -1.5, 0, 4, 3, 2), GEI_DRAFT_SOLID, LINK_SOLID_TAPER);
    feature_.AssignPts(std::vector<Pt3D>{{0, 0, 0}}.data(), 1);
    feature_.XAxis = {0, 0, 2};
    feature_.records = {Face({2, 0, 1}, 1.0), Face({-2, 0, 1}, 1.0), Face({0, 1.5, 1}, 5.0)};
    ASSERT_EQ(GEI_DraftSolid(&input_, &feature_), 1);
    EXPECT_TRUE(ValidBody(&feature_));
    const tvk::Body& out = *BodyOf(&feature_);
    for (const BlendRecord& r : feature_.records) {
        const tvk::Point3 n = NormalOfFace(out, r.key);
        EXPECT_NEAR(std::asin(std::abs(n.z)) / kDeg, 5.0, 1e-6) << r.key;
    }
    // The faces not drafted stay where they were, with their ids.
    EXPECT_NEAR(NormalOfFace(out, FaceIdAt({0, -1.5, 1})).y, -1.0, 1e-12);
    EXPECT_EQ(std::set<tvk::Id>(out.faceIds().begin(), out.faceIds().end()),
              std::set<tvk::Id>(In().faceIds().begin(), In().faceIds().end()));
}

TEST_F(Drafts, AnAngleOfZeroKeepsTheBodyAndItsIds) {
    Input(BlockAt(-2, -1.5, 0, 4, 3, 2), GEI_DRAFT_SOLID, LINK_SOLID_TAPER);
    feature_.AssignPts(std::vector<Pt3D>{{0, 0, 0}}.data(), 1);
    feature_.XAxis = {0, 0, 1};
    feature_.records = {Face({2, 0, 1}, 0.0)};
    ASSERT_EQ(GEI_DraftSolid(&input_, &feature_), 1);
    EXPECT_EQ(BodyOf(&feature_)->faceIds(), In().faceIds());
    EXPECT_EQ(BodyOf(&feature_)->edgeIds(), In().edgeIds());
    EXPECT_NEAR(VolumeOf(&feature_), 24.0, 1e-9);
}

TEST_F(Drafts, IdsFollowTheDraftsHistoryNotThePositions) {
    // A parent whose ids do not run in the kernel's order: the ids are carried face by
    // face and edge by edge through the draft's history, so each face keeps its own id
    // (found by its normal) and every edge id survives.
    Input(BlockAt(-2, -1.5, 0, 4, 3, 2), GEI_DRAFT_SOLID, LINK_SOLID_TAPER);
    std::vector<tvk::Id> faces = In().faceIds(), edges = In().edgeIds();
    std::reverse(faces.begin(), faces.end());
    std::rotate(edges.begin(), edges.begin() + 5, edges.end());
    GEI_SetBody(&input_, KernelObject::OfBody(In().withIds(faces, edges)));
    feature_.AssignPts(std::vector<Pt3D>{{0, 0, 0}}.data(), 1);
    feature_.XAxis = {0, 0, 1};
    feature_.records = {Face({2, 0, 1}, 4.0)};
    ASSERT_EQ(GEI_DraftSolid(&input_, &feature_), 1);
    const tvk::Body& out = *BodyOf(&feature_);
    for (int f = 0; f < In().faceCount(); ++f) {
        const tvk::Point3 n0 = NormalOfFace(In(), In().faceId(f));
        const tvk::Point3 n1 = NormalOfFace(out, In().faceId(f));
        EXPECT_GT(n0.x * n1.x + n0.y * n1.y + n0.z * n1.z, 0.99) << f;
    }
    EXPECT_EQ(std::set<tvk::Id>(out.edgeIds().begin(), out.edgeIds().end()),
              std::set<tvk::Id>(edges.begin(), edges.end()));
}

using PartingLines = LocalFeatureTest;

TEST_F(PartingLines, CurvesOnTheSolidTiltBothSidesWithTheirSigns) {
    Input(BlockAt(-2, -1.5, 0, 4, 3, 2), GEI_PARTING_LINE_SOLID, LINK_SOLID_PARTINGLINE);
    auto ring = Outline({{-2, -1.5, 1}, {2, -1.5, 1}, {2, 1.5, 1}, {-2, 1.5, 1}});
    feature_.XAxis = {0, 0, 1};
    feature_.D1 = 3.0;
    feature_.D2 = 3.0;
    ASSERT_EQ(GEI_PartingLineSolid(&input_, {ring.get()}, nullptr, &feature_), 1);
    EXPECT_TRUE(ValidBody(&feature_));
    const tvk::Body& out = *BodyOf(&feature_);
    EXPECT_EQ(out.faceCount(), 10);
    // The upper side is tilted by minus value1, the lower by value2: the same sense as a
    // draft of the upper faces by -3 and of the lower by +3 about the line's plane.
    const tvk::OpResult upper = tvk::taperFaces(In(), {FaceIdAt({2, 0, 1})}, {0, 0, 1}, {0, 0, 1}, -3.0);
    ASSERT_TRUE(upper.ok());
    const double expectUpper = NormalOfFace(*upper.body, FaceIdAt({2, 0, 1})).z;
    int upperFaces = 0, lowerFaces = 0;
    for (int f = 0; f < out.faceCount(); ++f) {
        tvk::Point3 p, n;
        double u0, u1, v0, v1;
        ASSERT_TRUE(tvk::faceParamRange(out, f, u0, u1, v0, v1));
        ASSERT_TRUE(tvk::evalFace(out, f, (u0 + u1) / 2, (v0 + v1) / 2, p, n));
        if (std::abs(n.z) > 0.9)
            continue;
        if (p.z > 1) {
            EXPECT_NEAR(n.z, expectUpper, 1e-9);
            ++upperFaces;
        } else {
            EXPECT_NEAR(n.z, -expectUpper, 1e-9);
            ++lowerFaces;
        }
    }
    EXPECT_EQ(upperFaces, 4);
    EXPECT_EQ(lowerFaces, 4);
    EXPECT_TRUE(services_.boxes.empty());
}

TEST_F(PartingLines, ASecondAngleOfZeroTiltsOnlyTheFirstSide) {
    Input(BlockAt(-2, -1.5, 0, 4, 3, 2), GEI_PARTING_LINE_SOLID, LINK_SOLID_PARTINGLINE);
    auto ring = Outline({{-2, -1.5, 1}, {2, -1.5, 1}, {2, 1.5, 1}, {-2, 1.5, 1}});
    feature_.XAxis = {0, 0, 1};
    feature_.D1 = 3.0;
    ASSERT_EQ(GEI_PartingLineSolid(&input_, {ring.get()}, nullptr, &feature_), 1);
    const tvk::Body& out = *BodyOf(&feature_);
    int tilted = 0;
    for (tvk::Id id : out.faceIds())
        tilted += std::abs(NormalOfFace(out, id).z) > 1e-6 && std::abs(NormalOfFace(out, id).z) < 0.9;
    EXPECT_EQ(tilted, 4);
}

TEST_F(PartingLines, CurvesOffTheSolidShowTheMessageAndChangeNothing) {
    Input(BlockAt(-2, -1.5, 0, 4, 3, 2), GEI_PARTING_LINE_SOLID, LINK_SOLID_PARTINGLINE);
    auto away = Outline({{10, 10, 1}, {12, 10, 1}, {12, 12, 1}});
    feature_.XAxis = {0, 0, 1};
    feature_.D1 = 3.0;
    EXPECT_EQ(GEI_PartingLineSolid(&input_, {away.get()}, nullptr, &feature_), 0);
    EXPECT_FALSE(BodyOf(&feature_));
    ASSERT_EQ(services_.boxes.size(), 1u);
    EXPECT_EQ(services_.boxes[0].kind, 3);
    EXPECT_EQ(services_.boxes[0].text,
              acis_Text(GEI_TEXT_PARTING_NONE, "No curve of the parting line lies on the solid"));
    EXPECT_EQ(services_.boxes[0].title, acis_Text(GEI_TEXT_PARTING_CAPTION, "Parting line"));
}

TEST_F(PartingLines, ASplittingSurfaceTiltsTheFacesOnBothSides) {
    Input(BlockAt(-2, -1.5, 0, 4, 3, 2), GEI_PARTING_LINE_SOLID, LINK_SOLID_PARTINGLINE);
    FakeSurfaceEntity plane;
    const tvk::OpResult sheet = tvk::sheetFromFace(*BlockAt(-5, -5, 1, 10, 10, 1), 0);
    ASSERT_TRUE(sheet.ok());
    tvk::BodyPtr flat = sheet.body;
    for (int f = 0; f < 6 && std::abs(tvk::boundingBox(*flat).max.z - 1) > 1e-9; ++f)
        flat = tvk::sheetFromFace(*BlockAt(-5, -5, 1, 10, 10, 1), f).body;
    GiveBody(&plane, flat);
    feature_.XAxis = {0, 0, 1};
    feature_.D1 = 3.0;
    feature_.D2 = 3.0;
    ASSERT_EQ(GEI_PartingLineSolid(&input_, {}, &plane, &feature_), 1);
    EXPECT_TRUE(ValidBody(&feature_));
    const tvk::Body& out = *BodyOf(&feature_);
    int tilted = 0;
    for (tvk::Id id : out.faceIds())
        tilted += std::abs(NormalOfFace(out, id).z) > 1e-6 && std::abs(NormalOfFace(out, id).z) < 0.9;
    EXPECT_EQ(tilted, 8);
}

}  // namespace
}  // namespace torvex::test
