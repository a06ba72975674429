// The Translate tool's typed offsets on real lines and the real history:
// typed X, Y, Z move the targets as one command; a second typed offset
// replaces that move; with Control held the offsets make copies and replace
// the last copy; pending text only stores the offset; and once the user undid
// the move or gave another command, a typed offset moves from where things
// are and leaves the user's commands alone. The point input's feedback shows
// the second point's prompt and cursor.
#include <gtest/gtest.h>

#include <functional>

#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_event.h"
#include "modeling/tools/xform/xform_targets.h"
#include "modeling/tools/xform/xform_translate.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/xform/xform_services.h"
#include "tests/xform/xform_texts.h"

namespace torvex::test {
namespace {

class Translate : public XFormTextsFixture {
  protected:
    static int16_t Type(double x, double y, double z, int16_t live = 0) {
        EditBarTexts texts;
        texts[0] = std::to_string(x);
        texts[1] = std::to_string(y);
        texts[2] = std::to_string(z);
        const uint8_t kinds[3] = {EDITBAR_VECTOR_X, EDITBAR_VECTOR_X + 1, EDITBAR_VECTOR_X + 2};
        return xform_TranslateBarCallback(texts, kinds, 0, live);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int16_t i = 0; i < history.CountUndo(); ++i)
            names.push_back(history.UndoCmdAt(i)->Name());
        return names;
    }
    // Two selected lines.
    void TwoLines() {
        a_ = ModelLine({0, 0, 0}, {1, 0, 0});
        b_ = ModelLine({0, 1, 0}, {1, 1, 0});
        gSelect->Select(a_, false, 1, true);
        gSelect->Select(b_, false, 1, true);
    }
    LineClass* a_ = nullptr;
    LineClass* b_ = nullptr;
};

TEST_F(Translate, TypedOffsetsMoveThenReplaceTheMove) {
    TwoLines();
    Type(1, 2, 3);
    ExpectNearPt(a_->RefPts(0), {1, 2, 3});
    ExpectNearPt(b_->RefPts(1), {2, 3, 3});
    EXPECT_EQ(Names(), (std::vector<std::string>{Text(XFORM_TEXT_MOVE_UNDO)}));
    Type(4, 0, 0);
    ExpectNearPt(a_->RefPts(0), {4, 0, 0});  // from the original place
    ExpectNearPt(b_->RefPts(0), {4, 1, 0});
    EXPECT_EQ(Names(), (std::vector<std::string>{Text(XFORM_TEXT_MOVE_UNDO)}));
    EXPECT_EQ(gXForm.translateOffset[0], 4.0);
}

TEST_F(Translate, WithControlTypedOffsetsMakeCopiesAndReplaceTheLastCopy) {
    TwoLines();
    gXForm.copyToggle = 1;
    Type(0, 0, 5);
    EXPECT_EQ(LiveCount(ENT_LINE), 4);
    EXPECT_EQ(Names(), (std::vector<std::string>{Text(XFORM_TEXT_COPY_UNDO)}));
    EXPECT_EQ(a_->Flags().selected, 0);
    EXPECT_EQ(gXForm.targets.GetCount(), 2) << "the copies are the next targets";
    gXForm.copyToggle = 0;
    Type(0, 0, 7);
    EXPECT_EQ(LiveCount(ENT_LINE), 4) << "the last copy step replaced";
    EXPECT_EQ(Names(), (std::vector<std::string>{Text(XFORM_TEXT_COPY_UNDO)}));
    int atSeven = 0;
    for (EntListElement* e = EntListClass::GetHead(&model_); e != nullptr; e = e->Next())
        if (e->GetEntity()->Flags().deleteState == ENT_LIVE &&
            std::abs(e->GetEntity()->RefPts(0).z - 7) < 1e-9)
            ++atSeven;
    EXPECT_EQ(atSeven, 2);
    ExpectNearPt(a_->RefPts(0), {0, 0, 0});
}

TEST_F(Translate, PendingTextOrNoTargetsOnlyStoresTheOffset) {
    TwoLines();
    Type(9, 9, 9, 1);
    EXPECT_EQ(gXForm.translateOffset[1], 9.0);
    ExpectNearPt(a_->RefPts(0), {0, 0, 0});
    EXPECT_EQ(history.CountUndo(), 0);
    gSelect->DeselectAll(false);
    Type(2, 0, 0);
    EXPECT_EQ(gXForm.translateOffset[0], 2.0);
    ExpectNearPt(a_->RefPts(0), {0, 0, 0});
    EXPECT_EQ(history.CountUndo(), 0);
    // Text without a number reads as 0.
    EditBarTexts texts;
    texts[0] = "abc";
    texts[1] = "1.5";
    texts[2] = "";
    xform_TranslateBarCallback(texts, nullptr, 0, 1);
    EXPECT_EQ(gXForm.translateOffset[0], 0.0);
    EXPECT_EQ(gXForm.translateOffset[1], 1.5);
}

// Edit > Undo, then another command, then a typed offset: the user's command
// stays, and the targets move from where they are.
TEST_F(Translate, AfterUndoAndAnotherCommandATypedOffsetLeavesTheUsersCommandAlone) {
    TwoLines();
    Type(1, 0, 0);
    undo_Undo(0);
    ExpectNearPt(a_->RefPts(0), {0, 0, 0});
    InCommand("User's line", [&] {
        LineClass* l = ModelLine({5, 5, 0}, {6, 5, 0});
        l->Undo(UNDO_REMOVE, 0);
        return 0;
    });
    Type(0, 3, 0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"User's line", Text(XFORM_TEXT_MOVE_UNDO)}));
    ExpectNearPt(a_->RefPts(0), {0, 3, 0});
    EXPECT_EQ(LiveCount(ENT_LINE), 3);
}

// A declined move leaves nothing to redo: the next typed offset does not undo
// the user's command that is then on top.
TEST_F(Translate, ADeclinedMoveIsNotRedoneByUndoingTheUsersCommand) {
    class AskAlways : public PrefsPort {
      public:
        bool ConfirmMove() const override { return true; }
        uint32_t MovePercent() const override { return 100; }
    } prefs;
    prefs_SetPort(&prefs);
    msgbox_SetAnswerHook([](const char*, const char*, uint16_t) -> int16_t { return 0; });
    TwoLines();
    InCommand("User's line", [&] {
        LineClass* l = ModelLine({5, 5, 0}, {6, 5, 0});
        l->Undo(UNDO_REMOVE, 0);
        return 0;
    });
    Type(50, 0, 0);
    ExpectNearPt(a_->RefPts(0), {0, 0, 0});
    EXPECT_EQ(gXForm.lastOpKind, 0);
    msgbox_SetAnswerHook(nullptr);
    prefs_SetPort(nullptr);
    Type(0.5, 0, 0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"User's line", Text(XFORM_TEXT_MOVE_UNDO)}));
    EXPECT_EQ(LiveCount(ENT_LINE), 3);
    ExpectNearPt(a_->RefPts(0), {0.5, 0, 0});
}

TEST_F(Translate, AfterTheFirstPointTheFeedbackShowsTheSecondPointsPromptAndCursor) {
    InputEvent record(2, 2);
    EXPECT_EQ(xform_TranslateTrackCallback(&record, Pt3D(), INPUT_PHASE_HOVER), 1);
    EXPECT_TRUE(user.status.empty()) << "nothing before the first point";
    record.NumPts = 1;
    xform_TranslateTrackCallback(&record, Pt3D(), INPUT_PHASE_HOVER);
    ASSERT_FALSE(user.status.empty());
    EXPECT_EQ(user.status.back().text, Text(XFORM_TEXT_MOVE_TO));
    EXPECT_EQ(input_StoredCursor(), XFORM_CURSOR_MOVE);
    gXForm.copyToggle = 1;
    xform_TranslateTrackCallback(&record, Pt3D(), INPUT_PHASE_PRESS);
    EXPECT_EQ(user.status.back().text, Text(XFORM_TEXT_COPY_TO));
    EXPECT_EQ(input_StoredCursor(), XFORM_CURSOR_COPY);
    const size_t shown = user.status.size();
    xform_TranslateTrackCallback(&record, Pt3D(), INPUT_PHASE_DRAG);
    EXPECT_EQ(user.status.size(), shown) << "other phases change nothing";
}

// The face-transform builder as a recording fake: a carrier block made and
// selected alone, and each feature request recorded with its carrier.
class RecordingFaces : public XFormServices {
  public:
    RecordingFaces() { xform_SetServices(this); }
    ~RecordingFaces() override { xform_SetServices(nullptr); }
    RecordingFaces(const RecordingFaces&) = delete;
    RecordingFaces& operator=(const RecordingFaces&) = delete;

    EntData* MakeFaceCarrier() override {
        carrier = make();
        carrier->SetSubType(248);
        carrier->Undo(UNDO_REMOVE, 0);
        gSelect->Select(carrier, true, 1, true);
        return carrier;
    }
    int16_t MakeFaceMoveFeature(EntData* extra) override {
        features.push_back(extra);
        return succeed ? 1 : 0;
    }

    std::function<EntData*()> make;
    EntData* carrier = nullptr;
    std::vector<EntData*> features;
    bool succeed = true;
};

// Faces mode: the typed offset moves the carrier made for the faces, the
// face-transform feature is built from it, all in one command; a feature that
// cannot be built leaves nothing behind, the user's command included.
TEST_F(Translate, InFacesModeATypedOffsetMovesTheCarrierAndBuildsTheFeature) {
    FakeBodySolid* owner = ModelBlock({0, 0, 0}, 4, 4, 4);
    gSelect->Select(owner, false, 1, true);
    RecordingFaces faces;
    // The carrier is a primitive (a small sphere in the program): it moves in place.
    faces.make = [&] {
        FakeBodySolid* carrier = ModelBlock({0, 0, 0}, 0.2, 0.2, 0.2);
        carrier->primitive = true;
        return carrier;
    };
    gXForm.facesActive = true;
    gXForm.faceOwner = owner;
    gXForm.faceIds = {1, 2};
    Type(10, 0, 0);
    ASSERT_NE(faces.carrier, nullptr);
    EXPECT_NEAR(Box(faces.carrier).min.x, 9.9, 1e-6);
    EXPECT_NEAR(Box(owner).min.x, -2.0, 1e-6) << "the owner itself does not move";
    EXPECT_EQ(faces.features, (std::vector<EntData*>{nullptr}));
    EXPECT_EQ(Names(), (std::vector<std::string>{Text(XFORM_TEXT_MOVE_UNDO)}));

    faces.succeed = false;
    gXForm.lastOpKind = 0;
    Type(0, 5, 0);
    EXPECT_EQ(Names(), (std::vector<std::string>{Text(XFORM_TEXT_MOVE_UNDO)}))
        << "the failed feature's command is gone, the earlier one kept";
    EXPECT_EQ(gXForm.lastOpKind, 0);
}

// Until the face-transform features exist, faces mode tells the user and changes nothing.
TEST_F(Translate, WithoutTheFaceFeaturesFacesModeSaysSoAndChangesNothing) {
    FakeBodySolid* owner = ModelBlock({0, 0, 0}, 4, 4, 4);
    gSelect->Select(owner, false, 1, true);
    gXForm.facesActive = true;
    gXForm.faceOwner = owner;
    Type(10, 0, 0);
    EXPECT_EQ(history.CountUndo(), 0);
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_NE(user.boxes[0].find(Text(XFORM_TEXT_NO_FACE_FEATURES)), std::string::npos);
    EXPECT_NEAR(Box(owner).min.x, -2.0, 1e-6);
}

// xform_TranslateList: a translation of kind 1 whose origin record is the offset.
TEST_F(Translate, TheTranslationOfAListIsOneNamedCommand) {
    TwoLines();
    xform_CollectTargets();
    const Pt3D points[2] = {Pt3D(1, 1, 1), Pt3D(3, 1, 0)};
    ASSERT_EQ(xform_TranslateList(0, points, "Named"), 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Named"}));
    ExpectNearPt(a_->RefPts(0), {2, 0, -1});
}

}  // namespace
}  // namespace torvex::test
