// Transform targets and the pieces the tools share: the prompts of both modes
// with their token replaced once; the Control-key hook turning operations into
// copies and cutting the prompt at "["; the targets (shown, selected or
// marked); the faces of one solid gathered from the selection, refused for two
// solids, a surface ("Not solid") or a feature handed over without faces.
#include <gtest/gtest.h>

#include "modeling/appstate/appsettings.h"
#include "modeling/tools/xform/xform_targets.h"
#include "tests/xform/xform_texts.h"

namespace torvex::test {
namespace {

class Targets : public XFormTextsFixture {
  protected:
    static void AddRecord(EntData* entity, std::vector<int32_t> ids) {
        PickResult record;
        record.entity = entity;
        record.ids = std::move(ids);
        ASSERT_TRUE(gSelect->AddRecord(record, 1, true));
    }
};

TEST_F(Targets, ThePromptTokenIsReplacedOnceByTheWordOfEachMode) {
    const std::string objects = Text(XFORM_TEXT_OBJECTS_WORD);
    const std::string faces = Text(XFORM_TEXT_FACES_WORD);
    ASSERT_FALSE(objects.empty());
    ASSERT_FALSE(faces.empty());
    const struct {
        const char* prompt;
        std::string objects, faces;
    } cases[] = {
        {"Pick [OpItemType] to move", "Pick " + objects + " to move", "Pick " + faces + " to move"},
        {"[OpItemType] and [OpItemType]", objects + " and [OpItemType]", faces + " and [OpItemType]"},
        {"Pick what to move", "Pick what to move", "Pick what to move"},
    };
    for (const auto& c : cases) {
        xform_SetOperationPrompts(c.prompt);
        EXPECT_EQ(gXForm.objectPrompt, c.objects) << c.prompt;
        EXPECT_EQ(gXForm.facePrompt, c.faces) << c.prompt;
    }
    // The tools' own prompt carries the token.
    xform_SetOperationPrompts(Text(5459));
    EXPECT_EQ(gXForm.objectPrompt.find("[OpItemType]"), std::string::npos);
    EXPECT_NE(gXForm.objectPrompt.find(objects), std::string::npos);
    gXForm.facesMode = 1;
    xform_ShowTargetPrompt();
    ASSERT_FALSE(user.status.empty());
    EXPECT_EQ(user.status.back().kind, 1);
    EXPECT_EQ(user.status.back().text, gXForm.facePrompt);
}

// Control held: a copy, and the prompt without its bracketed hint; Control
// up: no copy, the prompt again.
TEST_F(Targets, TheControlKeyTurnsTheNextOperationIntoACopy) {
    const struct {
        const char* prompt;
        const char* whileHeld;
    } cases[] = {{"Pick the first point [Control copies]", "Pick the first point "},
                 {"Pick the first point", "Pick the first point"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prompt);
        xform_ShowPrompt(c.prompt);
        gXForm.controlState = -1;
        globals->KeyState(KEY_CONTROL_STATE) = 4711;
        EXPECT_EQ(xform_ControlKeyHook(0), 2);
        EXPECT_EQ(gXForm.copyToggle, 1);
        EXPECT_EQ(user.status.back().kind, 4);
        EXPECT_EQ(user.status.back().text, c.whileHeld);
        const size_t shown = user.status.size();
        EXPECT_EQ(xform_ControlKeyHook(0), 0) << "the same press again";
        EXPECT_EQ(user.status.size(), shown);
        globals->KeyState(KEY_CONTROL_STATE) = -1;
        EXPECT_EQ(xform_ControlKeyHook(0), 0);
        EXPECT_EQ(gXForm.copyToggle, 0);
        EXPECT_EQ(user.status.back().kind, 5);
        EXPECT_EQ(gXForm.controlState, -1);
        globals->KeyState(KEY_CONTROL_STATE) = 0;
    }
}

TEST_F(Targets, TargetsAreTheShownEntitiesThatAreSelectedOrMarked) {
    LineClass* selected = ModelLine({0, 0, 0}, {1, 0, 0});
    selected->Flags().SetSelected(1);
    LineClass* hidden = ModelLine({0, 1, 0}, {1, 1, 0});
    hidden->Flags().SetSelected(1);
    hidden->Flags().hiddenState = 1;
    LineClass* marked = ModelLine({0, 2, 0}, {1, 2, 0});
    marked->AddPointMark(1, 1);
    ModelLine({0, 3, 0}, {1, 3, 0});
    LineClass* both = ModelLine({0, 4, 0}, {1, 4, 0});
    both->Flags().SetSelected(1);
    xform_CollectTargets();
    ASSERT_EQ(gXForm.targets.GetCount(), 3);
    EXPECT_EQ(gXForm.targets.GetAt(0), selected);
    EXPECT_EQ(gXForm.targets.GetAt(1), marked);
    EXPECT_EQ(gXForm.targets.GetAt(2), both);
}

TEST_F(Targets, TheFacesOfOneSolidAreGatheredFromTheSelection) {
    FakeBodySolid* solid = ModelBlock({0, 0, 0}, 1, 1, 1);
    AddRecord(solid, {7, 3, 5});
    ASSERT_TRUE(xform_CollectFaceIds());
    EXPECT_EQ(gXForm.faceIds, (std::vector<int32_t>{7, 3, 5}));
    EXPECT_EQ(gXForm.firstFaceId, 7);

    gSelect->DeselectAll(false);
    xform_ResetFaceState();
    AddRecord(solid, {4, 9});
    AddRecord(solid, {2});
    AddRecord(solid, {6, 1});
    ASSERT_TRUE(xform_CollectFaceIds());
    EXPECT_EQ(gXForm.faceIds, (std::vector<int32_t>{4, 2, 6}));

    // The Design Explorer's feature faces are taken whole.
    xform_ResetFaceState();
    gSelect->DEFeatureFaces = {11, 12, 13, 14};
    gSelect->deFeatureFacesInUse = 1;
    ASSERT_TRUE(xform_CollectFaceIds());
    EXPECT_EQ(gXForm.faceIds, (std::vector<int32_t>{11, 12, 13, 14}));
    gSelect->DEFeatureFaces.clear();
    gSelect->deFeatureFacesInUse = 0;
}

TEST_F(Targets, FacesThatAreNotOfOneSolidAreRefused) {
    FakeBodySolid* a = ModelBlock({0, 0, 0}, 1, 1, 1);
    FakeBodySolid* b = ModelBlock({5, 0, 0}, 1, 1, 1);
    AddRecord(a, {1});
    AddRecord(b, {2});
    EXPECT_FALSE(xform_CollectFaceIds());
    EXPECT_EQ(gSelect->Count(), 0) << "the selection is cleared";
    EXPECT_TRUE(user.boxes.empty());

    auto* surface = new FakeBodySolid(nullptr, ENT_ASURF);
    model_.Append(surface);
    AddRecord(surface, {1});
    EXPECT_FALSE(xform_CollectFaceIds());
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(user.boxes.back(), "Error | Not solid");

    EXPECT_FALSE(xform_SelectionIsOneSolid()) << "an empty selection";
}

// A feature handed over without faces leaves nothing to transform: the tool
// is told no with a message instead of building a feature of no faces.
TEST_F(Targets, AFeatureWithoutFacesIsRefusedWithAMessage) {
    FakeBodySolid* solid = ModelBlock({0, 0, 0}, 1, 1, 1);
    AddRecord(solid, {1});
    gSelect->DEFeatureFaces.clear();
    gSelect->deFeatureFacesInUse = 1;
    EXPECT_FALSE(xform_CollectFaceIds());
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_NE(user.boxes.back().find(Text(5468)), std::string::npos);
    EXPECT_TRUE(gXForm.faceIds.empty());
    gSelect->deFeatureFacesInUse = 0;

    // With faces mode and a preselection, the tool's start gathers the faces itself.
    gXForm.facesMode = 1;
    gSelect->DeselectAll(false);
    AddRecord(solid, {3});
    EXPECT_TRUE(xform_PrepareTargets("Pick [OpItemType]"));
    EXPECT_TRUE(gXForm.facesActive);
    EXPECT_EQ(gXForm.faceOwner, solid);
    EXPECT_EQ(gXForm.faceIds, (std::vector<int32_t>{3}));
}

}  // namespace
}  // namespace torvex::test
