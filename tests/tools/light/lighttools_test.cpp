// The light tools played by hand-written journals through the real event
// getter in a drawing window of 400 x 300 pixels whose view maps a pixel to a
// model unit: what each tool places, the refusals, and the undo commands.
#include <gtest/gtest.h>

#include <memory>

#include "modeling/base/iniutils.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/display/light/light.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ports/message_port.h"
#include "modeling/tools/light/lighttools.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"
#include "tests/input/input_fixture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// A pipe whose rebuild succeeds or fails as the test says.
class FakePipe : public EntData {
  public:
    // The flag is fixed at construction and read later by Update, so a test must set pipeBuilds
    // before it runs the tool.
    explicit FakePipe(bool builds) : builds_(builds) {
        SetType(ENT_SOLID);
        SetSubType(217);
    }
    int Update() override { return builds_ ? 1 : 0; }
    // Hands the action to the undo recorder, so the fake joins the same undo command as the real
    // entities and can be taken back with them.
    int16_t Undo(int action, int32_t value) override { return undo_RecordEntity(this, action, value); }

  private:
    bool builds_;
};

// One object stands behind three interfaces, and the fixture registers it with each of them.
// Answers are set through the public fields before a tool runs, and what the tool reported is read
// from them afterwards.
class RecordingLightServices : public LightToolServices, public MessagePort, public BeepPort {
  public:
    // Answers at once with 1, so a tool that shows a message does not wait for a user.
    int MessageBox(int, const std::string& text, const std::string&) override {
        messages.push_back(text);
        return 1;
    }
    void win_Beep() override { ++beeps; }
    // A refusal returns before either output is written, which lets a test tell a cancelled dialog
    // from one that was accepted with unchanged values.
    bool AmbientDialog(Color8* colour, double* intensity) override {
        if (!accept)
            return false;
        *colour = Color8(10, 20, 30);
        *intensity = newIntensity;
        return true;
    }
    // Keeps the requested size for a later comparison and returns a new pipe on each call. The
    // services object holds no pointer to it, so the caller has to take care of the pipe.
    EntData* MakeEmitterPipe(LightClass&, double outerSize) override {
        pipeSize = outerSize;
        return new FakePipe(pipeBuilds);
    }

    std::vector<std::string> messages;
    int beeps = 0;
    bool accept = true;
    double newIntensity = 0.5;
    bool pipeBuilds = true;
    double pipeSize = 0;
};

// Replaces the global layer table, model list, undo history and ports with members of its own, so
// each test starts with an empty model and an empty history.
class LightTools : public InputTest {
  protected:
    // The base is set up first, and the current globals are saved before they are overwritten. The
    // pipe option is switched off because it is shared state that an earlier test may have left
    // on.
    void SetUp() override {
        InputTest::SetUp();
        savedTable_ = CurrentLayerTable;
        CurrentLayerTable = &table_;
        savedModel_ = ModelList;
        ModelList = &model_;
        undo_SetCurrent(&history_);
        lighttool_SetServices(&services);
        beep_SetPort(&services);
        message_SetPort(&services);
        lighttool_SetCreateSolid(false);
    }
    // The ports and the current history are detached before the members they point to go away. The
    // history is emptied ahead of the model, so no undo record is left when the list lets go of
    // its entities. The base is torn down last, mirroring SetUp.
    void TearDown() override {
        lighttool_SetServices(nullptr);
        beep_SetPort(nullptr);
        message_SetPort(nullptr);
        lighttool_SetCreateSolid(false);
        undo_SetCurrent(nullptr);
        history_.Clear();
        model_.Clear(1);
        ModelList = savedModel_;
        CurrentLayerTable = savedTable_;
        InputTest::TearDown();
    }
    // Collects in list order the entities that are of type T and still live. An entity marked as
    // deleted is passed over even if it remains in the list, so a creation that was undone counts
    // as gone.
    template <typename T>
    std::vector<T*> All() const {
        std::vector<T*> out;
        for (EntListElement* e = EntListClass::GetHead(&model_); e != nullptr; e = e->Next())
            if (auto* t = dynamic_cast<T*>(e->GetEntity());
                t != nullptr && t->Flags().deleteState == ENT_LIVE)
                out.push_back(t);
        return out;
    }

    RecordingLightServices services;
    LayerClass table_{1, 0};
    EntListClass model_{EntListOwnership::Owning};
    // Declared after the model, so it is destroyed before it.
    UndoList history_;

  private:
    LayerClass* savedTable_ = nullptr;
    EntListClass* savedModel_ = nullptr;
};

TEST_F(LightTools, DistantAndPointLightsArePlacedOneUndoCommandEach) {
    // The two clicks give position and target, and Escape ends the tool, which would otherwise go
    // on asking for input.
    Play(JournalBuilder().Click(100, 100).Wait(500).Click(200, 100).Wait(500).Escape());
    lighttool_Distant();
    std::vector<LightClass*> lights = All<LightClass>();
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_EQ(lights[0]->Kind(), LIGHT_DISTANT);
    EXPECT_EQ(lights[0]->RefPts(0), At(100, 100));
    EXPECT_EQ(lights[0]->RefPts(1), At(200, 100));
    EXPECT_EQ(lights[0]->Data().intensity, LIGHT_TOOL_INTENSITY);
    EXPECT_EQ(history_.CountUndo(), 1);

    // Runs on the same model and history as the distant light, so the new light is expected second
    // in the list.
    Play(JournalBuilder().Click(50, 60).Wait(500).Escape());
    lighttool_Point();
    lights = All<LightClass>();
    ASSERT_EQ(lights.size(), 2u);
    EXPECT_EQ(lights[1]->Kind(), LIGHT_POINT);
    // A point light's second point lies straight below it, never at the origin.
    EXPECT_EQ(lights[1]->RefPts(1), At(50, 60) + Pt3D(0, 0, -1));
    // One undo takes back the point light alone: two lights become one, and the distant light
    // stays.
    history_.PerformUndo(0);
    EXPECT_EQ(All<LightClass>().size(), 1u);
}

TEST_F(LightTools, ASpotWithItsTargetOnItsPositionIsRefused) {
    // Both clicks hit the same pixel, so position and target coincide and leave the spot no
    // direction. The refusal must show one message, beep once and leave neither a light nor an
    // undo command.
    Play(JournalBuilder().Click(100, 100).Wait(500).Click(100, 100).Wait(500).Escape());
    lighttool_Spot();
    EXPECT_TRUE(All<LightClass>().empty());
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.beeps, 1);
    EXPECT_EQ(history_.CountUndo(), 0);
}

TEST_F(LightTools, TheLineToolWithItsOptionMakesLightLineAndPipeInOneCommand) {
    lighttool_SetCreateSolid(true);
    // The pointer moves to an intermediate place before the second click, so the tool also gets a
    // move event while its second point is still open.
    Play(JournalBuilder()
             .Click(100, 100)
             .Wait(300)
             .Move(150, 100)
             .Wait(300)
             .Click(200, 100)
             .Wait(500)
             .Escape());
    lighttool_LineTwoPoints();
    const std::vector<LightClass*> lights = All<LightClass>();
    ASSERT_EQ(lights.size(), 1u);
    LightClass* light = lights[0];
    EXPECT_EQ(light->Kind(), LIGHT_LINE);
    ASSERT_EQ(light->NumDefPts(), 2);
    EXPECT_EQ(light->RefPts(1), At(200, 100));
    EntData* line = nullptr;
    // The links run in opposite directions: the line is the parent of the light, while the pipe is
    // its child. Looking up either one from the wrong side would not find it.
    ASSERT_TRUE(link_FindParent(light->LinkHead(), LINK_LIGHT_CURVE, 1, &line));
    EXPECT_EQ(line->Type(), ENT_LINE);
    EntData* pipe = nullptr;
    ASSERT_TRUE(link_FindChild(light->LinkHead(), LINK_SOLID_PIPE, 1, &pipe));
    EXPECT_EQ(All<FakePipe>().size(), 1u);
    EXPECT_DOUBLE_EQ(services.pipeSize, lighttool_PipeOuterSize(UNIT_GetDocumentUnit()));
    EXPECT_EQ(history_.CountUndo(), 1);
    // A single undo has to remove light, line and pipe together, since all three were recorded
    // under one command.
    history_.PerformUndo(0);
    EXPECT_TRUE(All<LightClass>().empty());
    EXPECT_TRUE(All<LineClass>().empty());
    EXPECT_TRUE(All<FakePipe>().empty());
}

TEST_F(LightTools, APipeThatCannotBeBuiltTakesTheWholeLightBack) {
    lighttool_SetCreateSolid(true);
    // Makes Update return 0 on the pipe. By then the tool has more than the pipe to take back, so
    // the test looks for leftovers of all three types and for an undo command that should not
    // exist.
    services.pipeBuilds = false;
    Play(JournalBuilder()
             .Click(100, 100)
             .Wait(300)
             .Move(150, 100)
             .Wait(300)
             .Click(200, 100)
             .Wait(500)
             .Escape());
    lighttool_LineTwoPoints();
    EXPECT_TRUE(All<LightClass>().empty());
    EXPECT_TRUE(All<LineClass>().empty());
    EXPECT_TRUE(All<FakePipe>().empty());
    EXPECT_EQ(history_.CountUndo(), 0);
}

TEST_F(LightTools, ARectangularAreaLightFromThreeClicks) {
    // The first two clicks set an edge 100 pixels long, and the third, 50 pixels off that edge,
    // sets the width.
    Play(JournalBuilder()
             .Click(100, 100)
             .Wait(300)
             .Click(200, 100)
             .Wait(300)
             .Move(200, 150)
             .Wait(300)
             .Click(200, 150)
             .Wait(500)
             .Escape());
    lighttool_AreaRectangle();
    const std::vector<LightClass*> lights = All<LightClass>();
    ASSERT_EQ(lights.size(), 1u);
    LightClass* light = lights[0];
    EXPECT_EQ(light->Kind(), LIGHT_AREA);
    ASSERT_NE(light->Mesh(), nullptr);
    EXPECT_EQ(light->Mesh()->GetFacetCountAt(0), 1);
    EXPECT_EQ(light->NumDefPts(), 8);  // four corners and their normal tips
    // The sign is ignored, because the normal may point either way along z depending on the
    // direction in which the corners run.
    EXPECT_NEAR(std::fabs(light->Data().areaNormal.z), 1.0, 1e-9);
    // The box starts inside out, with the low corner at the far positive limit, so the first point
    // merged into it replaces both corners.
    Pt3D lo(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT), hi(-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT);
    light->GetExtents(EXT_WORLD, &lo, &hi);
    // The first edge from the first two clicks, the width from the third.
    EXPECT_NEAR(hi.x - lo.x, At(200, 100).x - At(100, 100).x, 1e-3);
    // The absolute value keeps the check independent of whether model y grows up or down the
    // screen.
    EXPECT_NEAR(hi.y - lo.y, std::fabs(At(200, 150).y - At(200, 100).y), 1e-3);
    EXPECT_EQ(history_.CountUndo(), 1);
}

TEST_F(LightTools, UndoingAnAmbientChangeKeepsTheLight) {
    // Cancelled: nothing changes, nothing is recorded.
    services.accept = false;
    lighttool_AmbientSettings();
    EXPECT_TRUE(All<LightClass>().empty());
    EXPECT_EQ(history_.CountUndo(), 0);

    services.accept = true;
    // With no ambient light in the model yet, the first accepted dialog creates one, and it is
    // expected to be hidden. The next accepted dialog changes that same light.
    lighttool_AmbientSettings();
    LightClass* ambient = lighttool_FindAmbient();
    ASSERT_NE(ambient, nullptr);
    EXPECT_EQ(ambient->Data().intensity, 0.5);
    EXPECT_EQ(ambient->Flags().hiddenState, 1);

    services.newIntensity = 0.9;
    lighttool_AmbientSettings();
    EXPECT_EQ(ambient->Data().intensity, 0.9);
    Color8 colour;
    ambient->GetColor(&colour);
    EXPECT_EQ(colour, Color8(10, 20, 30));
    // Takes back the second dialog alone: intensity returns from 0.9 to 0.5. The pointer
    // comparison after it shows that the light was edited in place and not replaced by a new one.
    history_.PerformUndo(0);
    EXPECT_EQ(lighttool_FindAmbient(), ambient);
    EXPECT_EQ(ambient->Data().intensity, 0.5);
}

// The option is the remembered tool option gLightCreateSolid, kept with the
// other tools' options.
TEST(LightToolRules, TheLineOptionIsRememberedWithTheToolOptions) {
    TempDir dir;
    const std::string path = dir.file("txDialogs.ini");
    toolopt_Load(path);
    EXPECT_FALSE(lighttool_CreateSolid());  // no file: off
    lighttool_SetCreateSolid(true);
    toolopt_Save(path);
    IniFile_FlushAll();
    // Switched off in memory first, so the true value expected after the reload can come from the
    // saved file alone.
    lighttool_SetCreateSolid(false);
    toolopt_Load(path);
    EXPECT_TRUE(lighttool_CreateSolid());
    // This test runs without the fixture, so it has to reset the shared option itself.
    lighttool_SetCreateSolid(false);
}

TEST(LightToolRules, PipeSizeFollowsTheDocumentUnit) {
    EXPECT_NEAR(UNIT_ToDisplay(lighttool_PipeOuterSize(UNIT_MM), UNIT_MM), 2.0, 1e-9);
    EXPECT_NEAR(UNIT_ToDisplay(lighttool_PipeOuterSize(UNIT_CM), UNIT_CM), 0.2, 1e-9);
    // A document in metres gets the size of 0.2 inch, not a metric one, whereas millimetres and
    // centimetres agree on 2 mm.
    EXPECT_NEAR(UNIT_ToDisplay(lighttool_PipeOuterSize(UNIT_M), UNIT_INCH), 0.2, 1e-9);
    // The tolerance for equal points lies between the two offsets: 5e-7 still counts as the same
    // point, 2e-6 does not.
    EXPECT_TRUE(geo_PointsEqual(Pt3D(1, 2, 3), Pt3D(1, 2, 3 + 5e-7)));
    EXPECT_FALSE(geo_PointsEqual(Pt3D(1, 2, 3), Pt3D(1, 2, 3 + 2e-6)));
}

}  // namespace
}  // namespace torvex::test
