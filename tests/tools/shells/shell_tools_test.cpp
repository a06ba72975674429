// The boss, shell, bend and twist tools in the running program, driven as a
// user drives them: the Solids palette's Features item and a "SolFeat:"
// item pressed, solids and faces clicked in the top view, points given,
// values typed into the edit bar, the Control key tapped, Undo and Save As;
// the saved document read back and rebuilt. Volumes are checked against
// their closed forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "modeling/acis/queries/body_check.h"
#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/link.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_inputs.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/shell/shell_services.h"
#include "modeling/status/status_line.h"
#include "modeling/tools/holes/feature_locations.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/shells/hole_defaults.h"
#include "modeling/tools/shells/shelltools.h"
#include "modeling/tools/solids/solid_palette.h"
#include "modeling/undo/undolist.h"
#include "tests/support/harness/drawing_session.h"
#include "tests/support/harness/solid_scene.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;

std::vector<std::string> g_messages;

bool Answer(int, const std::string& text, const std::string&) {
    g_messages.push_back(text);
    return true;
}

// ---- the scene ----

bool Valid(SolidClass* solid) {
    return solid != nullptr && GEI_IsBodyValid(solid) == 1;
}

// The solids of a saved document of the subtype, rebuilt from nothing:
// their volumes (ascending) and whether every body is valid.
struct SavedSolids {
    std::vector<double> volumes;
    bool valid = true;
};

SavedSolids ReadBack(const std::string& path, uint8_t subType) {
    SavedSolids out;
    DocModel* previous = DOC_CurrentDocument();
    DocModel document;
    DOC_BindDocument(&document);
    FileSpec spec;
    spec.SetPath(path);
    if (DOC_ImportNative(spec, FILETYPE_NATIVE, DOC_READ_OPEN) == 1) {
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
            SolidClass* solid = solid_Of(e->GetEntity());
            if (!Live(solid) || solid->IsSubType() != subType)
                continue;
            solid->Update();
            out.volumes.push_back(Volume(solid));
            out.valid = out.valid && Valid(solid);
        }
    }
    DOC_BindDocument(previous);
    std::sort(out.volumes.begin(), out.volumes.end());
    return out;
}

// ---- the fixture ----

class FeatureTools : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(soltool_SolidsPalette(), nullptr);
        shell_Services().DataEntryBarCreate();
        ASSERT_NE(gDataEntryBar, nullptr);
        g_messages.clear();
        globals->Quiet = 0;
        app_SetMessageBoxHandler(Answer);
        soltool_ResetShellTools();
        soltool_ResetHoleDefaults();
    }
    void TearDown() override {
        app_SetMessageBoxHandler(nullptr);
        toolopt_SetDefaults();
        DrawingSessionTest::TearDown();
        ui_DestroyDataEntryBar();
    }
    // Solids > Features, then the item of "SolFeat:": the program's own tool runs.
    DrawingSession Start(int16_t item) {
        DrawingSession s = Session();
        s.Palette(SOLIDS_PALETTE_ID, SOLIDS_ITEM_FEATURES).Move({-30, -20, 0});
        s.Palette(SOLFEAT_PALETTE_ID, item).Move({-30, -20, 0});
        return s;
    }
    static DrawingSession& Pick(DrawingSession& s, const Pt3D& at) { return s.Wait(500).Click(at); }
    std::vector<std::string> Names(std::initializer_list<uint32_t> ids) const {
        std::vector<std::string> out{kSceneUndo};
        for (uint32_t id : ids)
            out.push_back(app_Text(id));
        return out;
    }
};

// A point of the work plane away from everything.
const Pt3D kEmpty{-30, 20, 0};

TEST_F(FeatureTools, TheFeaturesItemsRunTheirTools) {
    const struct {
        int16_t item;
        SolGroupTool tool;
    } kItems[] = {
        {SOLFEAT_BOSS, soltool_RunBoss},
        {SOLFEAT_SHELL, soltool_RunShell},
        {SOLFEAT_BEND, soltool_RunBend},
        {SOLFEAT_TWIST, soltool_RunTwist},
    };
    for (const auto& entry : kItems)
        EXPECT_EQ(soltool_GroupTool(SOLIDS_ITEM_FEATURES, entry.item), entry.tool) << entry.item;
}

// A diameter typed before any boss exists is only remembered, as its
// absolute value. A boss placed where a visible point lies is anchored at
// that point, which is hidden in the boss's command; a boss elsewhere makes
// its own anchor. Undo takes each boss back with its anchor, and shows the
// user's point again: nothing of the user's is lost.
TEST_F(FeatureTools, BossesAnchorAtFoundOrNewPointsAndUndoGivesThePointsBack) {
    SolidClass* block = nullptr;
    PointClass* mark = nullptr;
    const double r = 0.5;
    const double first = 32 + kPi * r * r * 0.5, raised = 32 + kPi * r * r * 1.0;
    DrawingSession s = Start(SOLFEAT_BOSS);
    s.Do([&] {
        InScene([&] {
            block = Block({0, 0, 0}, 4, 4, 2);
            const Pt3D at(1, 1, 2);
            mark = Add(new PointClass(&at));
        });
    });
    s.Type(1, "-1");
    s.Wait(200).Do([&] {
        EXPECT_EQ(gHoleRadius, 0.5);
        EXPECT_EQ(UndoNames(), Names({}));
    });
    Pick(s, {0, -1, 2});  // the top face
    Pick(s, {1, 1, 2});   // the boss's place, where the point lies
    s.Wait(300).Do([&] {
        const std::vector<SolidClass*> bosses = LiveSolids(SHELLTOOL_SUB_BOSS);
        ASSERT_EQ(bosses.size(), 1u);
        EXPECT_EQ(bosses[0]->data.D1, r);
        EXPECT_NEAR(Volume(bosses[0]), first, 1e-6);
        EXPECT_TRUE(Valid(bosses[0]));
        EXPECT_EQ(Solid_Parents(bosses[0], LINK_FEATURE_POINT), std::vector<EntData*>{mark});
        EXPECT_EQ(LiveOfType(ENT_POINT).size(), 1u) << "the point found is reused";
        EXPECT_TRUE(Live(mark));
        EXPECT_FALSE(Shown(mark));
        EXPECT_FALSE(Shown(block));
        EXPECT_EQ(UndoNames(), Names({SHELLTOOL_TEXT_BOSS_UNDO}));
    });
    s.Type(0, "1");  // the height of the boss just made
    s.Wait(300).Do([&] {
        const std::vector<SolidClass*> bosses = LiveSolids(SHELLTOOL_SUB_BOSS);
        ASSERT_EQ(bosses.size(), 1u);
        EXPECT_NEAR(Volume(bosses[0]), raised, 1e-6);
        EXPECT_EQ(UndoNames(), Names({SHELLTOOL_TEXT_BOSS_UNDO, SHELLTOOL_TEXT_BOSS_CHANGE}));
    });
    Pick(s, {0, 1.5, 2});
    Pick(s, {-1, -1, 2});
    s.Wait(300).Do([&] {
        const std::vector<SolidClass*> bosses = LiveSolids(SHELLTOOL_SUB_BOSS);
        ASSERT_EQ(bosses.size(), 2u);
        EXPECT_NEAR(Volume(bosses[1]), raised + kPi * r * r * 1.0, 1e-6);
        EXPECT_TRUE(Valid(bosses[1]));
        const std::vector<EntData*> points = LiveOfType(ENT_POINT);
        ASSERT_EQ(points.size(), 2u) << "a new anchor";
        EXPECT_FALSE(Shown(points[1]));
        EXPECT_EQ(Solid_Parents(bosses[1], LINK_FEATURE_POINT), std::vector<EntData*>{points[1]});
    });
    s.SaveAs();
    s.Undo().Wait(200).Do([&] {
        EXPECT_EQ(LiveSolids(SHELLTOOL_SUB_BOSS).size(), 1u);
        EXPECT_EQ(LiveOfType(ENT_POINT), std::vector<EntData*>{mark}) << "the new anchor went with its boss";
    });
    s.Undo().Undo().Wait(200).Do([&] {
        EXPECT_TRUE(LiveSolids(SHELLTOOL_SUB_BOSS).empty());
        EXPECT_TRUE(Shown(mark)) << "the user's point is shown again";
        EXPECT_TRUE(Shown(block));
        EXPECT_EQ(UndoNames(), Names({}));
    });
    s.Escape();
    ASSERT_TRUE(Run(s));
    const SavedSolids saved = ReadBack(savedPath_, SHELLTOOL_SUB_BOSS);
    ASSERT_EQ(saved.volumes.size(), 2u);
    EXPECT_NEAR(saved.volumes[0], raised, 1e-6);
    EXPECT_NEAR(saved.volumes[1], raised + kPi * r * r * 1.0, 1e-6);
    EXPECT_TRUE(saved.valid);
}

// Control held after a boss was made: each click adds a location to that
// boss, projected onto the solid's top, as one command of its own; Undo takes
// the location and its anchor away together.
TEST_F(FeatureTools, ControlClicksAddLocationsToTheBossJustMade) {
    const double r = 0.5;
    const double one = 32 + kPi * r * r * 0.5;
    DrawingSession s = Start(SOLFEAT_BOSS);
    s.Do([&] { InScene([&] { Block({0, 0, 0}, 4, 4, 2); }); });
    Pick(s, {0, -1, 2});  // the top face
    Pick(s, {1, 1, 2});   // the boss's place
    s.Wait(300).ControlDown().Wait(100).Click({-1, -1, 2}).Wait(300).ControlUp().Wait(300).Do([&] {
        const std::vector<SolidClass*> bosses = LiveSolids(SHELLTOOL_SUB_BOSS);
        ASSERT_EQ(bosses.size(), 1u) << "the location goes to the boss made, not to a new one";
        EXPECT_EQ(bosses[0]->NumDefPts(), 2);
        EXPECT_NEAR(Volume(bosses[0]), 32 + 2 * kPi * r * r * 0.5, 1e-6);
        EXPECT_TRUE(Valid(bosses[0]));
        EXPECT_EQ(Solid_Parents(bosses[0], LINK_FEATURE_POINT).size(), 2u);
        EXPECT_EQ(UndoNames(), Names({SHELLTOOL_TEXT_BOSS_UNDO, FEATLOC_TEXT_ADD_BOSS}));
    });
    s.Undo().Wait(200).Do([&] {
        const std::vector<SolidClass*> bosses = LiveSolids(SHELLTOOL_SUB_BOSS);
        ASSERT_EQ(bosses.size(), 1u);
        EXPECT_EQ(Solid_Parents(bosses[0], LINK_FEATURE_POINT).size(), 1u)
            << "the anchor went with its location";
        if (!bosses[0]->Body() || bosses[0]->Flags().NeedsRegen())
            bosses[0]->Update();
        EXPECT_NEAR(Volume(bosses[0]), one, 1e-6);
        EXPECT_EQ(UndoNames(), Names({SHELLTOOL_TEXT_BOSS_UNDO}));
    });
    s.Escape();
    ASSERT_TRUE(Run(s));
}

// A shell with no face picked is a closed hollow solid; with Keep Core on,
// the core is a third solid of the same command, and one Undo takes shell
// and core away together.
TEST_F(FeatureTools, AClosedShellKeepsItsCoreInTheSameCommand) {
    gKeepCore = 1;
    SolidClass* block = nullptr;
    const double inner = 3.5 * 3.5 * 1.5;
    DrawingSession s = Start(SOLFEAT_SHELL);
    s.Do([&] { InScene([&] { block = Block({0, 0, 0}, 4, 4, 2); }); });
    Pick(s, {0.5, 0.5, 2});
    Pick(s, kEmpty);  // no face: closed
    s.Wait(300).Do([&] {
        const std::vector<SolidClass*> shells = LiveSolids(SHELLTOOL_SUB_SHELL);
        const std::vector<SolidClass*> cores = LiveSolids(SHELLTOOL_SUB_CORE);
        ASSERT_EQ(shells.size(), 1u);
        ASSERT_EQ(cores.size(), 1u);
        EXPECT_TRUE(shells[0]->BlendRecords().empty());
        EXPECT_NEAR(Volume(shells[0]), 32 - inner, 1e-6);
        EXPECT_NEAR(Volume(cores[0]), inner, 1e-6);
        EXPECT_TRUE(Valid(shells[0]));
        EXPECT_TRUE(Valid(cores[0]));
        EXPECT_FALSE(Shown(block));
        EXPECT_EQ(UndoNames(), Names({SHELLTOOL_TEXT_SHELL_UNDO}));
    });
    s.SaveAs();
    s.Undo().Wait(200).Do([&] {
        EXPECT_TRUE(LiveSolids(SHELLTOOL_SUB_SHELL).empty());
        EXPECT_TRUE(LiveSolids(SHELLTOOL_SUB_CORE).empty());
        EXPECT_TRUE(Shown(block));
        EXPECT_EQ(UndoNames(), Names({}));
    });
    s.Escape();
    ASSERT_TRUE(Run(s));
    const SavedSolids shells = ReadBack(savedPath_, SHELLTOOL_SUB_SHELL);
    ASSERT_EQ(shells.volumes.size(), 1u);
    EXPECT_NEAR(shells.volumes[0], 32 - inner, 1e-6);
    EXPECT_TRUE(shells.valid);
    const SavedSolids cores = ReadBack(savedPath_, SHELLTOOL_SUB_CORE);
    ASSERT_EQ(cores.volumes.size(), 1u);
    EXPECT_NEAR(cores.volumes[0], inner, 1e-6);
}

// A picked face is left open; a typed thickness of 0 is ignored, a negative
// one is taken as its absolute value and changes the shell in one command.
TEST_F(FeatureTools, AnOpenShellTakesTypedThicknessesAsTheirAbsoluteValue) {
    gKeepCore = 0;
    DrawingSession s = Start(SOLFEAT_SHELL);
    s.Do([&] { InScene([&] { Block({0, 0, 0}, 4, 4, 2); }); });
    Pick(s, {0.5, 0.5, 2});
    Pick(s, {-1, -0.5, 2});  // the top face
    s.Wait(300).Do([&] {
        const std::vector<SolidClass*> shells = LiveSolids(SHELLTOOL_SUB_SHELL);
        ASSERT_EQ(shells.size(), 1u);
        EXPECT_EQ(shells[0]->BlendRecords().size(), 1u);
        EXPECT_NEAR(Volume(shells[0]), 32 - 3.5 * 3.5 * 1.75, 1e-6);
        EXPECT_TRUE(LiveSolids(SHELLTOOL_SUB_CORE).empty());
    });
    s.Type(0, "-0.5");
    s.Wait(300).Do([&] {
        const std::vector<SolidClass*> shells = LiveSolids(SHELLTOOL_SUB_SHELL);
        ASSERT_EQ(shells.size(), 1u);
        EXPECT_EQ(shells[0]->data.D1, 0.5);
        EXPECT_NEAR(Volume(shells[0]), 32 - 3.0 * 3.0 * 1.5, 1e-6);
        EXPECT_TRUE(Valid(shells[0]));
        EXPECT_EQ(UndoNames(), Names({SHELLTOOL_TEXT_SHELL_UNDO, SHELLTOOL_TEXT_SHELL_CHANGE}));
    });
    s.Type(0, "0");
    s.Wait(200).Do([&] {
        EXPECT_EQ(soltool_ShellToolValues().shellThickness, 0.5) << "a thickness of 0 is ignored";
        EXPECT_EQ(LiveSolids(SHELLTOOL_SUB_SHELL)[0]->data.D1, 0.5);
        EXPECT_EQ(UndoNames(), Names({SHELLTOOL_TEXT_SHELL_UNDO, SHELLTOOL_TEXT_SHELL_CHANGE}));
    });
    s.Escape();
    ASSERT_TRUE(Run(s));
}

// A face to open picked on another solid than the one to shell: the
// message, and nothing is made.
TEST_F(FeatureTools, AFaceOfAnotherSolidIsRefusedWithTheMessage) {
    gKeepCore = 0;
    DrawingSession s = Start(SOLFEAT_SHELL);
    s.Do([&] {
        InScene([&] {
            Block({0, 0, 0}, 4, 4, 2);
            Block({10, 0, 0}, 4, 4, 2);
        });
    });
    Pick(s, {0.5, 0.5, 2});
    Pick(s, {10.5, 0.5, 2});
    s.Wait(300).Do([&] {
        EXPECT_EQ(g_messages, std::vector<std::string>{app_Text(SHELLTOOL_TEXT_SHELL_TWO_SOLIDS)});
        EXPECT_TRUE(LiveSolids(SHELLTOOL_SUB_SHELL).empty());
        EXPECT_EQ(UndoNames(), Names({}));
    });
    s.Escape();
    ASSERT_TRUE(Run(s));
}

// The plate the bends act on: 10 x 4 x 0.5, its bottom face on the work
// plane. A bend of angle a about an axis on a face changes the volume by
// width x a x thickness^2 / 2 (the material beyond the face stretches or
// squeezes round the bend).
constexpr double kBendChange = 4 * (kPi / 2) * 0.25 / 2;
// The bent faces are fitted surfaces, within the deformation's tolerance.
constexpr double kBendFit = 0.05;

// Drawn away from any line, the axis is a new line, which Undo takes away
// with the bend.
TEST_F(FeatureTools, ABendAxisDrawnAnywhereIsANewLineUndoneWithTheBend) {
    LastBendSelect = 0;
    SolidClass* plate = nullptr;
    DrawingSession s = Start(SOLFEAT_BEND);
    s.Do([&] { InScene([&] { plate = Block({0, 0, 0}, 10, 4, 0.5); }); });
    Pick(s, {3, 1, 0.5});
    Pick(s, {0, 0, 0});
    Pick(s, {4, 0, 0});
    s.Wait(300).Do([&] {
        const std::vector<SolidClass*> bends = LiveSolids(SHELLTOOL_SUB_BEND);
        ASSERT_EQ(bends.size(), 1u);
        EXPECT_EQ(bends[0]->data.S1, 0);
        EXPECT_NEAR(std::abs(Volume(bends[0]) - 20.0), kBendChange, kBendFit);
        EXPECT_TRUE(Valid(bends[0]));
        EXPECT_EQ(LiveOfType(ENT_LINE).size(), 1u);
        EXPECT_FALSE(Shown(plate));
        EXPECT_EQ(UndoNames(), Names({SHELLTOOL_TEXT_BEND_UNDO}));
    });
    s.SaveAs();
    s.Undo().Wait(200).Do([&] {
        EXPECT_TRUE(LiveSolids(SHELLTOOL_SUB_BEND).empty());
        EXPECT_TRUE(LiveOfType(ENT_LINE).empty());
        EXPECT_TRUE(Shown(plate));
    });
    s.Escape();
    ASSERT_TRUE(Run(s));
    const SavedSolids saved = ReadBack(savedPath_, SHELLTOOL_SUB_BEND);
    ASSERT_EQ(saved.volumes.size(), 1u);
    EXPECT_NEAR(std::abs(saved.volumes[0] - 20.0), kBendChange, kBendFit);
    EXPECT_TRUE(saved.valid);
}

// Drawn along the user's line, the axis is that line. A Control tap then
// reverses the bend about the middle (the line's points swapped, the angle
// negated) as one command whose Undo gives the line back as it was; a typed
// angle changes the bend in one more command.
TEST_F(FeatureTools, ABendAlongAUsersLineReusesItAndControlFlipsItUndoably) {
    LastBendSelect = 1;
    LineClass* line = nullptr;
    const Pt3D a(-2, 0, 0), b(5, 0, 0);
    DrawingSession s = Start(SOLFEAT_BEND);
    s.Do([&] {
        InScene([&] {
            Block({0, 0, 0}, 10, 4, 0.5);
            line = Add(new LineClass(&a, &b));
        });
    });
    s.Type(0, "3");  // the radius
    Pick(s, {3, 1, 0.5});
    Pick(s, {0, 0, 0});
    Pick(s, {4, 0, 0});
    s.Wait(300).Do([&] {
        const std::vector<SolidClass*> bends = LiveSolids(SHELLTOOL_SUB_BEND);
        ASSERT_EQ(bends.size(), 1u);
        EXPECT_EQ(bends[0]->data.S1, 1);
        EXPECT_EQ(Solid_Parent(bends[0], LINK_SOLID_BEND, 2), line);
        EXPECT_EQ(LiveOfType(ENT_LINE).size(), 1u) << "the user's line is reused";
        EXPECT_EQ(bends[0]->data.D2, 90.0);
        EXPECT_TRUE(Valid(bends[0]));
    });
    s.Wait(200).ControlDown().Wait(100).ControlUp();
    s.Wait(300).Do([&] {
        const std::vector<SolidClass*> bends = LiveSolids(SHELLTOOL_SUB_BEND);
        ASSERT_EQ(bends.size(), 1u);
        EXPECT_EQ(line->RefPts(0), b);
        EXPECT_EQ(line->RefPts(1), a);
        EXPECT_EQ(bends[0]->data.D2, -90.0);
        EXPECT_TRUE(Valid(bends[0]));
        EXPECT_EQ(UndoNames(), Names({SHELLTOOL_TEXT_BEND_UNDO, SHELLTOOL_TEXT_BEND_CHANGE}));
    });
    s.Type(1, "60");
    s.Wait(300).Do([&] {
        const std::vector<SolidClass*> bends = LiveSolids(SHELLTOOL_SUB_BEND);
        ASSERT_EQ(bends.size(), 1u);
        EXPECT_EQ(bends[0]->data.D2, 60.0);
        EXPECT_EQ(UndoNames(),
                  Names({SHELLTOOL_TEXT_BEND_UNDO, SHELLTOOL_TEXT_BEND_CHANGE, SHELLTOOL_TEXT_BEND_CHANGE}));
    });
    s.Undo().Undo().Wait(300).Do([&] {
        EXPECT_EQ(line->RefPts(0), a) << "the user's line as it was";
        EXPECT_EQ(line->RefPts(1), b);
        const std::vector<SolidClass*> bends = LiveSolids(SHELLTOOL_SUB_BEND);
        ASSERT_EQ(bends.size(), 1u);
        EXPECT_EQ(bends[0]->data.D2, 90.0);
    });
    s.Escape();
    ASSERT_TRUE(Run(s));
}

// The twist keeps the popup choice as the continuity + 1 (choice 1: a kink
// at the ends) and the remembered angles; twisting each section about the
// axis keeps the volume.
TEST_F(FeatureTools, ATwistKeepsItsChoiceAndTheBlocksVolume) {
    LastTwistSelected = 1;
    SolidClass* block = nullptr;
    DrawingSession s = Start(SOLFEAT_TWIST);
    s.Do([&] { InScene([&] { block = Block({0, 0, 0}, 8, 2, 2); }); });
    s.Type(1, "45");
    Pick(s, {1, 0.5, 2});
    Pick(s, {-3, 0, 0});
    Pick(s, {3, 0, 0});
    s.Wait(300).Do([&] {
        const std::vector<SolidClass*> twists = LiveSolids(SHELLTOOL_SUB_TWIST);
        ASSERT_EQ(twists.size(), 1u);
        EXPECT_EQ(twists[0]->data.D3, 1.0);
        EXPECT_EQ(twists[0]->data.D1, 0.0);
        EXPECT_EQ(twists[0]->data.D2, 45.0);
        EXPECT_NEAR(Volume(twists[0]), 32.0, 0.01);
        EXPECT_TRUE(Valid(twists[0]));
        EXPECT_FALSE(Shown(block));
        EXPECT_EQ(UndoNames(), Names({SHELLTOOL_TEXT_TWIST_UNDO}));
    });
    s.Type(1, "30");  // only remembered: the twist keeps its angle
    s.SaveAs();
    s.Wait(200).Do([&] {
        EXPECT_EQ(soltool_ShellToolValues().twistEnd, 30.0);
        EXPECT_EQ(LiveSolids(SHELLTOOL_SUB_TWIST)[0]->data.D2, 45.0);
    });
    s.Escape();
    ASSERT_TRUE(Run(s));
    const SavedSolids saved = ReadBack(savedPath_, SHELLTOOL_SUB_TWIST);
    ASSERT_EQ(saved.volumes.size(), 1u);
    EXPECT_NEAR(saved.volumes[0], 32.0, 0.01);
    EXPECT_TRUE(saved.valid);
}

// ---- kernel surfaces ----

// A 10 x 4 sheet on the work plane: the bottom face of the plate the solid
// bends act on, copied into a kernel surface.
ASurfClass* Sheet() {
    BlockClass source(Pt3D(0, 0, 0), 10, 4, 0.5);
    source.Update();
    Pt3D at;
    double u = 0, v = 0;
    int32_t face = -1;
    if (GEI_ClosestPoint(&source, {1, 1, 0}, &at, &u, &v, &face) == 0)
        return nullptr;
    auto* surface = new ASurfClass();
    if (GEI_SheetFromFace(&source, face, surface) != 1) {
        delete surface;
        return nullptr;
    }
    return Add(surface);
}

std::vector<ASurfClass*> LiveSurfaces(uint8_t subType) {
    std::vector<ASurfClass*> out;
    for (EntData* e : LiveOfType(ENT_ASURF))
        if (e->IsSubType() == subType)
            out.push_back(static_cast<ASurfClass*>(e));
    return out;
}

double Area(const EntData* e) {
    double area = 0.0;
    GEI_BodyArea(e, &area);
    return area;
}

// The farthest of the sheet's four corners from the surface: how far the bend
// moved the sheet's ends.
double CornerMove(const EntData* surface) {
    double most = 0.0;
    for (const Pt3D corner : {Pt3D(5, 2, 0), Pt3D(5, -2, 0), Pt3D(-5, 2, 0), Pt3D(-5, -2, 0)}) {
        Pt3D at;
        double u = 0, v = 0;
        int32_t face = -1;
        if (GEI_ClosestPoint(surface, corner, &at, &u, &v, &face) != 0)
            most = std::max(most, Pt3D_Distance(at, corner));
    }
    return most;
}

// A sheet bends like a solid: the tool makes a bent surface that keeps the
// bend in its own fields, with a new axis line, in one command; the sheet
// (its own neutral surface) keeps its area. Undo takes surface and line
// away and shows the sheet; the saved document rebuilds the bend.
TEST_F(FeatureTools, ASheetBendsAboutAnAxisIntoABentSurface) {
    LastBendSelect = 0;
    ASurfClass* sheet = nullptr;
    DrawingSession s = Start(SOLFEAT_BEND);
    s.Do([&] { InScene([&] { sheet = Sheet(); }); });
    s.Do([&] { ASSERT_NE(sheet, nullptr); });
    Pick(s, {3, 1, 0});
    Pick(s, {0, 0, 0});
    Pick(s, {4, 0, 0});
    s.Wait(300).Do([&] {
        const std::vector<ASurfClass*> bends = LiveSurfaces(SURF_BEND_AXIS);
        ASSERT_EQ(bends.size(), 1u);
        ASurfClass& bend = *bends[0];
        EXPECT_EQ(bend.fields.ShortParam1, 0);
        EXPECT_EQ(bend.fields.Param[0], 1.0);
        EXPECT_EQ(bend.fields.Param[1], 90.0);
        EXPECT_EQ(bend.fields.FirstAxis, Pt3D(4, 0, 0)) << "the axis line's direction";
        EXPECT_NEAR(std::abs(bend.fields.SecondAxis.z), 1.0, 1e-9) << "the sheet's normal";
        EXPECT_EQ(bend.RefPts(0), Pt3D(0, 0, 0));
        EXPECT_NE(bend.fields.FailureState, ASURF_FAILED);
        EXPECT_EQ(GEI_IsBodyValid(&bend), 1);
        EXPECT_NEAR(Area(&bend), 40.0, kBendFit);
        EXPECT_GT(CornerMove(&bend), 1.0) << "the end is bent away";
        EXPECT_EQ(Solid_Parent(&bend, LINK_SOLID_BEND, 1), sheet);
        EXPECT_EQ(LiveOfType(ENT_LINE).size(), 1u);
        EXPECT_FALSE(Shown(sheet));
        EXPECT_EQ(UndoNames(), Names({SHELLTOOL_TEXT_BEND_UNDO}));
    });
    s.SaveAs();
    s.Undo().Wait(200).Do([&] {
        EXPECT_TRUE(LiveSurfaces(SURF_BEND_AXIS).empty());
        EXPECT_TRUE(LiveOfType(ENT_LINE).empty());
        EXPECT_TRUE(Shown(sheet));
    });
    s.Redo().Wait(200).Do([&] {
        ASSERT_EQ(LiveSurfaces(SURF_BEND_AXIS).size(), 1u);
        EXPECT_FALSE(Shown(sheet));
    });
    s.Escape();
    ASSERT_TRUE(Run(s));
    int bends = 0;
    ASSERT_TRUE(ForEachSavedEntity(savedPath_, [&](EntData* e, const SavedIndex&) {
        if (e->Type() != ENT_ASURF || e->IsSubType() != SURF_BEND_AXIS)
            return;
        ++bends;
        auto* bend = static_cast<ASurfClass*>(e);
        EXPECT_EQ(bend->fields.Param[1], 90.0);
        ASSERT_EQ(bend->Update(), 1);
        EXPECT_EQ(GEI_IsBodyValid(bend), 1);
        EXPECT_NEAR(Area(bend), 40.0, kBendFit);
        EXPECT_GT(CornerMove(bend), 1.0);
    }));
    EXPECT_EQ(bends, 1);
}

// A bent surface takes the Control tap and typed values in its own fields,
// each as one command: about the middle, the tap swaps the axis line's points
// and negates the angle; a typed angle rebuilds it; Undo gives both back.
TEST_F(FeatureTools, ABentSurfaceFlipsAndTakesTypedValuesUndoably) {
    LastBendSelect = 1;
    LineClass* line = nullptr;
    const Pt3D a(-2, 0, 0), b(5, 0, 0);
    DrawingSession s = Start(SOLFEAT_BEND);
    s.Do([&] {
        InScene([&] {
            Sheet();
            line = Add(new LineClass(&a, &b));
        });
    });
    s.Type(0, "3");  // the radius
    Pick(s, {3, 1, 0});
    Pick(s, {0, 0, 0});
    Pick(s, {4, 0, 0});
    double firstMove = 0.0;
    s.Wait(300).Do([&] {
        const std::vector<ASurfClass*> bends = LiveSurfaces(SURF_BEND_AXIS);
        ASSERT_EQ(bends.size(), 1u);
        EXPECT_EQ(bends[0]->fields.ShortParam1, 1);
        EXPECT_EQ(bends[0]->fields.Param[0], 3.0);
        EXPECT_EQ(Solid_Parent(bends[0], LINK_SOLID_BEND, 2), line) << "the user's line is reused";
        firstMove = CornerMove(bends[0]);
        EXPECT_GT(firstMove, 1.0);
    });
    s.Wait(200).ControlDown().Wait(100).ControlUp();
    s.Wait(300).Do([&] {
        const std::vector<ASurfClass*> bends = LiveSurfaces(SURF_BEND_AXIS);
        ASSERT_EQ(bends.size(), 1u);
        EXPECT_EQ(line->RefPts(0), b);
        EXPECT_EQ(line->RefPts(1), a);
        EXPECT_EQ(bends[0]->fields.Param[1], -90.0);
        EXPECT_EQ(GEI_IsBodyValid(bends[0]), 1);
        EXPECT_EQ(UndoNames(), Names({SHELLTOOL_TEXT_BEND_UNDO, SHELLTOOL_TEXT_BEND_CHANGE}));
    });
    s.Type(1, "30");
    s.Wait(300).Do([&] {
        const std::vector<ASurfClass*> bends = LiveSurfaces(SURF_BEND_AXIS);
        ASSERT_EQ(bends.size(), 1u);
        EXPECT_EQ(bends[0]->fields.Param[1], 30.0);
        EXPECT_LT(CornerMove(bends[0]), firstMove) << "a smaller angle moves the ends less";
        EXPECT_EQ(UndoNames(),
                  Names({SHELLTOOL_TEXT_BEND_UNDO, SHELLTOOL_TEXT_BEND_CHANGE, SHELLTOOL_TEXT_BEND_CHANGE}));
    });
    s.Undo().Undo().Wait(300).Do([&] {
        EXPECT_EQ(line->RefPts(0), a) << "the user's line as it was";
        EXPECT_EQ(line->RefPts(1), b);
        const std::vector<ASurfClass*> bends = LiveSurfaces(SURF_BEND_AXIS);
        ASSERT_EQ(bends.size(), 1u);
        EXPECT_EQ(bends[0]->fields.Param[1], 90.0);
        EXPECT_NEAR(CornerMove(bends[0]), firstMove, 1e-3);
    });
    s.Escape();
    ASSERT_TRUE(Run(s));
}

// Laid onto a line, the sheet becomes a surface bent onto the curve, linked
// from the sheet and the line, with the four points as its own.
TEST_F(FeatureTools, ASheetLaidOntoACurveIsABentSurface) {
    LastBendSelect = 2;
    ASurfClass* sheet = nullptr;
    EntData* curve = nullptr;
    DrawingSession s = Start(SOLFEAT_BEND);
    s.Do([&] {
        InScene([&] {
            sheet = Sheet();
            const Pt3D ends[2] = {{-5, 10, 0}, {5, 10, 0}};
            curve = Add(new LineClass(&ends[0], &ends[1]));
        });
    });
    Pick(s, {3, 1, 0});
    Pick(s, {0, 10, 0});
    Pick(s, {-5, 0, 0});
    Pick(s, {5, 0, 0});
    Pick(s, {-5, 0, 0});
    Pick(s, {-5, 1, 0});
    s.Wait(300).Do([&] {
        const std::vector<ASurfClass*> bends = LiveSurfaces(SURF_BEND_CURVE);
        ASSERT_EQ(bends.size(), 1u);
        ASurfClass& bend = *bends[0];
        ASSERT_EQ(bend.NumDefPts(), 4);
        EXPECT_EQ(bend.RefPts(1), Pt3D(5, 0, 0));
        EXPECT_EQ(GEI_IsBodyValid(&bend), 1);
        EXPECT_NEAR(Area(&bend), 40.0, kBendFit);
        EXPECT_FALSE(Shown(sheet));
        EXPECT_EQ(Solid_Parent(&bend, LINK_SOLID_BEND, 2), curve);
        EXPECT_EQ(UndoNames(), Names({SHELLTOOL_TEXT_BEND_UNDO}));
    });
    s.Undo().Wait(200).Do([&] {
        EXPECT_TRUE(LiveSurfaces(SURF_BEND_CURVE).empty());
        EXPECT_TRUE(Shown(sheet));
    });
    s.Escape();
    ASSERT_TRUE(Run(s));
}

// A surface has no twist: picked, it is refused with the message and
// nothing is made.
TEST_F(FeatureTools, ATwistRefusesASurfaceWithTheMessage) {
    ASurfClass* sheet = nullptr;
    DrawingSession s = Start(SOLFEAT_TWIST);
    s.Do([&] { InScene([&] { sheet = Sheet(); }); });
    Pick(s, {3, 1, 0});
    s.Wait(300).Do([&] {
        EXPECT_TRUE(LiveSolids(SHELLTOOL_SUB_TWIST).empty());
        EXPECT_TRUE(Shown(sheet));
        EXPECT_EQ(UndoNames(), Names({}));
        ASSERT_EQ(g_messages.size(), 1u);
        EXPECT_EQ(g_messages[0], app_Text(SHELLTOOL_TEXT_TWIST_NO_SURFACE));
    });
    s.Escape();
    ASSERT_TRUE(Run(s));
}

}  // namespace
}  // namespace torvex::test
