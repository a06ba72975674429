// Every action type on a scripted entity: the command changes the model, undo
// gives back exactly the model before it, redo exactly the model after it, and
// again. Then the orders that matter: two actions on one entity in one command,
// a removal with dependents, a layer created and made current.
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "modeling/cad_entities/links/linkedit.h"
#include "tests/undo/undo_fixture.h"

namespace torvex::test {
namespace {

class UndoActionsTest;

struct ActionCase {
    const char* name;
    int32_t type;  // the action the command must hold
    std::function<void(UndoActionsTest&)> setup;
    std::function<void(UndoActionsTest&)> change;
};

void PrintTo(const ActionCase& c, std::ostream* out) {
    *out << c.name;
}

class UndoActionsTest : public UndoFixture, public ::testing::WithParamInterface<ActionCase> {
  public:
    using UndoFixture::Add;
    FakeUndoServices& services() { return services_; }
    LayerClass& table() { return *table_; }
    UndoList& history() { return history_; }
    ScriptedEntity* e = nullptr;
    ScriptedEntity* other = nullptr;
};

// Class data of ScriptedEntity, as a class would save it.
void RestoreRadius(EntData* entity, void* block, int32_t) {
    static_cast<ScriptedEntity*>(entity)->radius = *static_cast<double*>(block);
}
bool CaptureRadius(EntData* entity, std::vector<unsigned char>* out) {
    const double r = static_cast<ScriptedEntity*>(entity)->radius;
    out->resize(sizeof r);
    std::memcpy(out->data(), &r, sizeof r);
    return true;
}

auto NoSetup = [](UndoActionsTest&) {};

// A flag code applied to an entity prepared by `prepare`; `after` is the
// caller's own change after recording (codes the recording does not apply).
ActionCase Flag(const char* name, int32_t code, std::function<void(ScriptedEntity&)> prepare,
                std::function<void(UndoActionsTest&)> after = nullptr) {
    return ActionCase{name, UNDO_FLAG,
                      [prepare](UndoActionsTest& t) {
                          t.e = t.Add();
                          prepare(*t.e);
                      },
                      [code, after](UndoActionsTest& t) {
                          EXPECT_EQ(t.e->Undo(UNDO_FLAG, code), 1);
                          if (after)
                              after(t);
                      }};
}

const std::vector<ActionCase>& Cases() {
    static const std::vector<ActionCase> cases = {
        {"Points", UNDO_PTS, [](UndoActionsTest& t) { t.e = t.Add(); },
         [](UndoActionsTest& t) {
             t.e->Undo(UNDO_PTS, 0);
             const Pt3D three[] = {{5, 6, 7}, {1, 1, 1}, {2, 2, 2}};
             t.e->AssignPts(three, 3);
         }},
        {"MeshVertices", UNDO_PTS,
         [](UndoActionsTest& t) {
             t.e = t.Add(ENT_MESH);
             t.services().meshVertices[t.e] = {DPt3D(0, 0, 0), DPt3D(1, 0, 0), DPt3D(0, 1, 0)};
         },
         [](UndoActionsTest& t) {
             t.e->Undo(UNDO_PTS, 0);
             t.services().meshVertices[t.e][2] = DPt3D(0, 4, 0);
         }},
        {"Header", UNDO_FLAGS, [](UndoActionsTest& t) { t.e = t.Add(); },
         [](UndoActionsTest& t) {
             t.e->Undo(UNDO_FLAGS, 0);
             t.e->Pen().SetColor(Color8(200, 10, 10));
             t.e->Flags().displayMode = 4;
             t.e->Flags().layer = 2;
             t.e->Flags().hiddenState = 1;
         }},
        // The header and a reversal held in one action: undo turns the
        // entity back and gives its header back, redo the other way round.
        {"HeaderWithReversal", UNDO_FLAGS, [](UndoActionsTest& t) { t.e = t.Add(); },
         [](UndoActionsTest& t) {
             ASSERT_EQ(undo_SaveReversal(t.e), 1);
             ASSERT_EQ(t.history().OpenCmd()->ActionCount(), 1);
             t.e->Reverse();
             t.e->Pen().SetColor(Color8(10, 200, 10));
             t.e->Flags().displayMode = 3;
         }},
        {"CreatedEntity", UNDO_REMOVE, NoSetup,
         [](UndoActionsTest& t) {
             t.e = t.Add();
             t.e->Undo(UNDO_REMOVE, 0);
         }},
        {"Transform", UNDO_XFORM, [](UndoActionsTest& t) { t.e = t.Add(ENT_ASURF); },
         [](UndoActionsTest& t) {
             Matrix3D move;
             move.Translate(1, 2, 3);
             move.SetType(MATRIX3D_TRANSLATION);
             t.history().SaveXformMatrix(move);
             t.e->Undo(UNDO_XFORM, 0);
             t.e->Transform(2, move);
         }},
        Flag("FlagDelete", UNDO_FLAG_DELETE, [](ScriptedEntity&) {}),
        Flag("FlagHide", UNDO_FLAG_HIDE, [](ScriptedEntity&) {}),
        Flag("FlagShownOff", UNDO_FLAG_SHOWN_OFF, [](ScriptedEntity&) {}),
        Flag("FlagShownOn", UNDO_FLAG_SHOWN_ON, [](ScriptedEntity& e) { e.Flags().shown = 0; }),
        Flag("FlagShow", UNDO_FLAG_SHOW, [](ScriptedEntity& e) { e.Flags().hiddenState = 1; }),
        Flag("FlagDeselect", UNDO_FLAG_DESELECT, [](ScriptedEntity& e) { e.Flags().selected = 1; }),
        Flag("FlagDefPointsOn", UNDO_FLAG_DEFPTS_ON, [](ScriptedEntity&) {}),
        Flag("FlagDefPointsOff", UNDO_FLAG_DEFPTS_OFF,
             [](ScriptedEntity& e) { e.Flags().displayOptions = 0x01; }),
        Flag(
            "FlagReverse", UNDO_FLAG_REVERSE, [](ScriptedEntity&) {},
            [](UndoActionsTest& t) { t.e->Reverse(); }),
        Flag(
            "FlagSubtype", UNDO_FLAG_SUBTYPE, [](ScriptedEntity&) {},
            [](UndoActionsTest& t) { t.e->SetSubType(7); }),
        Flag(
            "FlagLayer", UNDO_FLAG_LAYER, [](ScriptedEntity&) {},
            [](UndoActionsTest& t) { t.e->SetLayer(2, t.e); }),
        Flag("FlagOption4On", UNDO_FLAG_OPTION4_ON, [](ScriptedEntity&) {}),
        Flag("FlagOption4Off", UNDO_FLAG_OPTION4_OFF,
             [](ScriptedEntity& e) { e.Flags().displayOptions = 0x04; }),
        Flag(
            "FlagGroupDraw", UNDO_FLAG_GROUP_DRAW, [](ScriptedEntity& e) { e.SetGroupDraw(2); },
            [](UndoActionsTest& t) { t.e->SetGroupDraw(0); }),
        Flag(
            "FlagTransparent", UNDO_FLAG_TRANSPARENT, [](ScriptedEntity&) {},
            [](UndoActionsTest& t) { t.e->SetTransparent(1); }),
        {"FlagSurfaceSwitch", UNDO_FLAG,
         [](UndoActionsTest& t) {
             t.e = t.Add(ENT_SURF);
             t.services().surfaceSwitch[t.e] = 0;
         },
         [](UndoActionsTest& t) {
             EXPECT_EQ(t.e->Undo(UNDO_FLAG, UNDO_FLAG_SURFACE_BOOLEAN), 1);
             t.services().surfaceSwitch[t.e] = 1;
         }},
        Flag("FlagOption2On", UNDO_FLAG_OPTION2_ON, [](ScriptedEntity&) {}),
        Flag("FlagOption2Off", UNDO_FLAG_OPTION2_OFF,
             [](ScriptedEntity& e) { e.Flags().displayOptions = 0x02; }),
        {"ClassData", UNDO_MISC_DATA, [](UndoActionsTest& t) { t.e = t.Add(); },
         [](UndoActionsTest& t) {
             UndoMiscCallbacks cb;
             cb.restore = RestoreRadius;
             cb.capture = CaptureRadius;
             EXPECT_EQ(undo_SaveMiscData(t.e, &t.e->radius, sizeof(double), cb), 1);
             t.e->radius = 4.5;
         }},
        {"Links", UNDO_LINKS,
         [](UndoActionsTest& t) {
             t.e = t.Add();
             t.other = t.Add();
         },
         [](UndoActionsTest& t) {
             t.e->Undo(UNDO_LINKS, 0);
             t.other->Undo(UNDO_LINKS, 0);
             link_Add(t.e, t.other, LINK_DIMENSION, 0, LINK_STATE_NORMAL);
         }},
        {"Ungroup", UNDO_UNGROUP,
         [](UndoActionsTest& t) {
             t.other = t.Add(ENT_GROUP);
             t.other->SetSubType(3);
             t.e = t.Add();
             link_Add(t.e, t.other, LINK_GROUP, 0, LINK_STATE_NORMAL);
             t.e->Flags().hiddenState = 2;
             t.e->Flags().ownerSubType = 3;
         },
         [](UndoActionsTest& t) {
             EXPECT_EQ(undo_SaveUngroup(t.other, t.e), 1);
             link_Unlink(t.e, t.other);
             t.e->Flags().hiddenState = 0;
             t.e->Flags().ownerSubType = 0;
         }},
        {"ReplaceLinks", UNDO_REPLACE_LINKS,
         [](UndoActionsTest& t) {
             ScriptedEntity* parent = t.Add();
             t.e = t.Add();
             t.other = t.Add();
             link_Add(parent, t.e, LINK_DIMENSION, 0, LINK_STATE_NORMAL);
         },
         [](UndoActionsTest& t) {
             EXPECT_EQ(undo_SaveReplace(t.e, t.other), 1);
             link_ReplaceEntity(t.e, t.other);
         }},
        {"View", UNDO_VIEW,
         [](UndoActionsTest& t) {
             t.e = t.Add(ENT_VIEW);
             t.services().view = t.e;
             t.services().viewKind = 1;
         },
         [](UndoActionsTest& t) {
             EXPECT_EQ(undo_SaveView(), 1);
             t.services().ApplyViewKind(5);
         }},
        {"LayerVisible", UNDO_LAYER_VISIBLE, NoSetup,
         [](UndoActionsTest& t) {
             EXPECT_EQ(undo_SaveLayerVisible(1), 1);
             t.table().SetVisible(1, 0);
         }},
        {"LayerWork", UNDO_LAYER_WORK, NoSetup,
         [](UndoActionsTest& t) {
             EXPECT_EQ(undo_SaveLayerWork(t.table().GetCurrentIndex()), 1);
             t.table().SetCurrent(1);
         }},
        // Undo must make the old layer current before the created one can be
        // deleted, and redo must make the layer again before anything uses it.
        {"LayerCreated", UNDO_LAYER_REMOVE, NoSetup,
         [](UndoActionsTest& t) {
             EXPECT_EQ(undo_SaveLayerState(), 1);
             const int16_t id = t.table().AddLayer("Added", 0, 0);
             ASSERT_GT(id, 0);
             EXPECT_EQ(undo_SaveLayerRemove(id), 1);
             t.table().SetCurrent(id);
             t.e = t.Add();
             t.e->Flags().layer = id;
             t.e->Undo(UNDO_REMOVE, 0);
         }},
        {"KernelCurveCopy", UNDO_ACURVE_COPY, [](UndoActionsTest& t) { t.e = t.Add(ENT_ACURVE); },
         [](UndoActionsTest& t) {
             EXPECT_EQ(t.e->Undo(UNDO_ACURVE_COPY, 0), 1);
             t.e->SetPts(1, 3, 3, 0);
             t.e->radius = 8;
         }},
    };
    return cases;
}

TEST_P(UndoActionsTest, UndoGivesBackTheModelBeforeAndRedoTheModelAfter) {
    const ActionCase& c = GetParam();
    c.setup(*this);
    const std::string before = Snapshot();
    ASSERT_EQ(history_.InitList("Undo Case ", 1), 1);
    c.change(*this);
    ASSERT_EQ(history_.CloseList(), 1);
    ASSERT_NE(history_.TopUndoCmd()->HasActionOfType(c.type), nullptr);
    const std::string after = Snapshot();
    ASSERT_NE(before, after) << "the command changes the model";

    for (int round = 0; round < 2; ++round) {
        undo_Undo(0);
        EXPECT_EQ(Snapshot(), before) << "undo, round " << round;
        ASSERT_EQ(history_.CountRedo(), 1);
        undo_Redo(0);
        EXPECT_EQ(Snapshot(), after) << "redo, round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryType, UndoActionsTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ActionCase>& testInfo) {
                             return testInfo.param.name;
                         });

class UndoOrderTest : public UndoFixture {};

// The actions of a command are undone last first: two changes of one entity
// give back the original, not the state between them.
TEST_F(UndoOrderTest, TwoActionsOnOneEntityRestoreTheOriginal) {
    ScriptedEntity* e = Add();
    const std::string before = Snapshot();
    history_.InitList("Undo Twice ", 1);
    e->Undo(UNDO_PTS, 0);
    e->SetPts(0, 1, 1, 1);
    e->Undo(UNDO_PTS, 0);
    e->SetPts(0, 2, 2, 2);
    e->Undo(UNDO_FLAGS, 0);
    e->Flags().layer = 2;
    e->Undo(UNDO_FLAG, UNDO_FLAG_LAYER);
    e->SetLayer(3, e);
    history_.CloseList();
    const std::string after = Snapshot();

    undo_Undo(0);
    EXPECT_EQ(Snapshot(), before);
    undo_Redo(0);
    EXPECT_EQ(Snapshot(), after);
}

// A command that groups its flag records keeps consecutive ones in one action,
// an entry per record; another action in between starts a new group. Undo
// plays the entries last first (an entity recorded twice gets its original
// state back), redo first first, and a group that hides leaves the sketch alone
// just as separate flag actions would.
TEST_F(UndoOrderTest, GroupedFlagRecordsShareAnActionAndRestoreExactly) {
    ScriptedEntity* a = Add();
    ScriptedEntity* b = Add();
    ScriptedEntity* c = Add();
    b->Flags().shown = 0;
    const std::string before = Snapshot();

    history_.InitList("Undo Group ", 1);
    history_.OpenCmd()->GroupFlagRecords();
    EXPECT_EQ(a->Undo(UNDO_FLAG, UNDO_FLAG_SHOWN_OFF), 1);
    EXPECT_EQ(b->Undo(UNDO_FLAG, UNDO_FLAG_SHOWN_ON), 1);
    EXPECT_EQ(a->Undo(UNDO_FLAG, UNDO_FLAG_SHOWN_ON), 1);
    EXPECT_EQ(c->Undo(UNDO_FLAG, UNDO_FLAG_DEFPTS_ON), 1);
    c->Undo(UNDO_PTS, 0);
    c->SetPts(0, 4, 4, 4);
    EXPECT_EQ(c->Undo(UNDO_FLAG, UNDO_FLAG_HIDE), 1);
    history_.CloseList();
    const UndoCmd* cmd = history_.TopUndoCmd();
    ASSERT_EQ(cmd->ActionCount(), 3);
    EXPECT_TRUE(cmd->Action(0)->grouped);
    EXPECT_EQ(cmd->Action(0)->flagGroup.size(), 4u);
    EXPECT_EQ(cmd->Action(1)->type, UNDO_PTS);
    EXPECT_EQ(cmd->Action(2)->flagGroup.size(), 1u);
    EXPECT_EQ(services_.sketchSolves, 0);
    const std::string after = Snapshot();
    ASSERT_NE(before, after);

    for (int round = 0; round < 2; ++round) {
        undo_Undo(0);
        EXPECT_EQ(Snapshot(), before) << "undo, round " << round;
        EXPECT_EQ(a->Flags().shown, 1);
        undo_Redo(0);
        EXPECT_EQ(Snapshot(), after) << "redo, round " << round;
    }

    // Without grouping each record is an action of its own.
    history_.InitList("Undo Single ", 1);
    a->Undo(UNDO_FLAG, UNDO_FLAG_SHOWN_OFF);
    b->Undo(UNDO_FLAG, UNDO_FLAG_SHOWN_OFF);
    history_.CloseList();
    EXPECT_EQ(history_.TopUndoCmd()->ActionCount(), 2);
    EXPECT_FALSE(history_.TopUndoCmd()->Action(0)->grouped);
}

// Deleting an entity deletes its dependents through their own undo operation;
// undo brings every one back, redo takes them all away again.
// Layer edits stay outside undo: an undo that brings an entity back onto a
// layer deleted since puts it on the current layer, never on a missing id.
TEST_F(UndoOrderTest, AnUndoOntoALayerDeletedSincePutsTheEntityOnTheCurrentLayer) {
    struct Case {
        const char* what;
        int32_t kind;
        int32_t code;
    };
    for (const Case& c :
         {Case{"the flag header", UNDO_FLAGS, 0}, Case{"the layer", UNDO_FLAG, UNDO_FLAG_LAYER},
          Case{"a deletion", UNDO_FLAG, UNDO_FLAG_DELETE}}) {
        SCOPED_TRACE(c.what);
        const int16_t gone = table_->AddLayer("Gone", 0, 0);
        ASSERT_NE(gone, -1);
        const int16_t current = table_->GetCurrentIndex();
        ScriptedEntity* e = Add();
        e->SetLayer(gone, e);
        history_.InitList("Undo Layer ", 1);
        e->Undo(c.kind, c.code);
        if (c.code == UNDO_FLAG_DELETE)
            e->Flags().SetDeleteState(ENT_DELETED);
        else
            e->SetLayer(current, e);
        history_.CloseList();
        ASSERT_NE(table_->DeleteLayer(gone, 0, 0), 0);
        ASSERT_EQ(table_->HasLayer(gone), 0);

        undo_Undo(0);
        EXPECT_EQ(e->Flags().deleteState, ENT_LIVE);
        EXPECT_EQ(e->GetLayer(), current) << "the entity went back onto a missing layer";
    }
}

TEST_F(UndoOrderTest, UndoingADeletionBringsTheDependentsBack) {
    ScriptedEntity* input = Add();
    ScriptedEntity* child = Add();
    ScriptedEntity* grandchild = Add();
    ScriptedEntity* reference = Add();
    link_Add(input, child, LINK_DIMENSION, 0, LINK_STATE_NORMAL);
    link_Add(child, grandchild, LINK_DIMENSION, 0, LINK_STATE_NORMAL);
    link_Add(input, reference, LINK_DIMENSION, 0, LINK_STATE_REFERENCE);
    const std::string before = Snapshot();

    history_.InitList("Undo Delete ", 1);
    input->Undo(UNDO_FLAG, UNDO_FLAG_DELETE);
    link_DeleteLinked(input, 1, 0);
    history_.CloseList();
    EXPECT_EQ(child->Flags().deleteState, ENT_DELETED);
    EXPECT_EQ(grandchild->Flags().deleteState, ENT_DELETED);
    EXPECT_EQ(reference->Flags().deleteState, ENT_LIVE);
    const std::string after = Snapshot();

    undo_Undo(0);
    EXPECT_EQ(Snapshot(), before);
    undo_Redo(0);
    EXPECT_EQ(Snapshot(), after);
}

// Undoing a creation takes the live dependents with it and records each, so
// redo brings back exactly those: one deleted before the command stays deleted.
TEST_F(UndoOrderTest, UndoingACreationTakesItsLiveDependentsAndRedoBringsThemBack) {
    ScriptedEntity* created = Add();
    ScriptedEntity* child = Add();
    ScriptedEntity* grandchild = Add();
    ScriptedEntity* gone = Add();
    link_Add(created, child, LINK_DIMENSION, 0, LINK_STATE_NORMAL);
    link_Add(child, grandchild, LINK_DIMENSION, 0, LINK_STATE_HISTORY);
    link_Add(child, gone, LINK_DIMENSION, 0, LINK_STATE_NORMAL);
    link_Add(grandchild, created, LINK_DIMENSION, 0, LINK_STATE_NORMAL);  // a cycle
    gone->Flags().deleteState = ENT_DELETED;

    history_.InitList("Undo Create ", 1);
    created->Undo(UNDO_REMOVE, 0);
    history_.CloseList();
    const std::string after = Snapshot();

    for (int round = 0; round < 2; ++round) {
        undo_Undo(0);
        EXPECT_EQ(created->Flags().deleteState, ENT_DELETED);
        EXPECT_EQ(child->Flags().deleteState, ENT_DELETED);
        EXPECT_EQ(grandchild->Flags().deleteState, ENT_DELETED);
        undo_Redo(0);
        EXPECT_EQ(Snapshot(), after);
        EXPECT_EQ(gone->Flags().deleteState, ENT_DELETED);
    }
    EXPECT_EQ(history_.TopUndoCmd()->ActionCount(), 3) << "each dependent recorded once";
}

// A dependent that the undo of a creation takes away comes back with that
// creation on redo, before the later actions of the command: one that the
// command itself deleted after the creation stays deleted.
TEST_F(UndoOrderTest, RedoBringsDependentsBackBeforeTheLaterActions) {
    ScriptedEntity* created = Add();
    ScriptedEntity* child = Add();
    link_Add(created, child, LINK_DIMENSION, 0, LINK_STATE_NORMAL);

    history_.InitList("Undo Create ", 1);
    created->Undo(UNDO_REMOVE, 0);
    EXPECT_EQ(child->Undo(UNDO_FLAG, UNDO_FLAG_DELETE), 1);
    history_.CloseList();
    ASSERT_EQ(child->Flags().deleteState, ENT_DELETED);
    const std::string after = Snapshot();

    for (int round = 0; round < 2; ++round) {
        undo_Undo(0);
        EXPECT_EQ(created->Flags().deleteState, ENT_DELETED) << "round " << round;
        EXPECT_EQ(child->Flags().deleteState, ENT_DELETED) << "round " << round;
        undo_Redo(0);
        EXPECT_EQ(Snapshot(), after) << "round " << round;
        EXPECT_EQ(child->Flags().deleteState, ENT_DELETED) << "round " << round;
    }
}

// Points within 1e-6 of the saved ones are not exchanged: the entity is not
// touched, so nothing is redrawn or rebuilt for a command that moved nothing.
TEST_F(UndoOrderTest, PointsUnchangedWithinToleranceAreLeftAlone) {
    const struct {
        double moved;
        bool exchanged;
    } cases[] = {{5e-7, false}, {1e-3, true}};
    for (const auto& c : cases) {
        ScriptedEntity* e = Add();
        history_.InitList("Undo Nudge ", 1);
        e->Undo(UNDO_PTS, 0);
        e->SetPts(1, 1.0 + c.moved, 0, 0);
        history_.CloseList();
        e->Flags().redrawMark = 0;
        undo_Undo(0);
        EXPECT_EQ(e->Flags().redrawMark, c.exchanged ? 1 : 0) << "moved " << c.moved;
        EXPECT_NEAR(e->RefPts(1).x, c.exchanged ? 1.0 : 1.0 + c.moved, 1e-9) << "moved " << c.moved;
    }
}

TEST_F(UndoOrderTest, KeepDependentFlagsLeaveDependentsAlone) {
    ScriptedEntity* created = Add();
    ScriptedEntity* child = Add();
    link_Add(created, child, LINK_DIMENSION, 0, LINK_STATE_NORMAL);
    history_.InitList("Undo Create ", 1);
    created->Undo(UNDO_REMOVE, 0x01);
    history_.CloseList();
    undo_Undo(0);
    EXPECT_EQ(created->Flags().deleteState, ENT_DELETED);
    EXPECT_EQ(child->Flags().deleteState, ENT_LIVE);
}

// A class that cannot take its data again makes its command undo-only.
TEST_F(UndoOrderTest, ClassDataWithoutCaptureIsNotKeptForRedo) {
    ScriptedEntity* e = Add();
    history_.InitList("Undo Radius ", 1);
    UndoMiscCallbacks cb;
    cb.restore = RestoreRadius;
    undo_SaveMiscData(e, &e->radius, sizeof(double), cb);
    e->radius = 9;
    history_.CloseList();
    undo_Undo(0);
    EXPECT_DOUBLE_EQ(e->radius, 1.0);
    EXPECT_EQ(history_.CountRedo(), 0);
}

// A mesh whose vertex array cannot be replaced keeps it, and the command is not kept for redo.
TEST_F(UndoOrderTest, AMeshThatRefusesItsVerticesIsNotRedone) {
    ScriptedEntity* mesh = Add(ENT_MESH);
    services_.meshVertices[mesh] = {DPt3D(0, 0, 0)};
    history_.InitList("Undo Mesh ", 1);
    mesh->Undo(UNDO_PTS, 0);
    services_.meshVertices.erase(mesh);
    history_.CloseList();
    undo_Undo(0);
    EXPECT_EQ(history_.CountRedo(), 0);
}

}  // namespace
}  // namespace torvex::test
