// The typed change every solid bar editor goes through, in the running
// program: a change is recorded only when the solid was rebuilt with it.
// Values in force record nothing; a change is one command that Undo takes
// back with the solid's points; a change the kernel refuses leaves the
// solid, its body and both undo lists as they were. A kept solid is answered
// only while it is in the model, and the bar keeps its entity after Enter
// only while a tool asks it to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_primitives.h"
#include "modeling/editbar/editbar.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/tools/solids/typed_change.h"
#include "modeling/undo/undolist.h"
#include "tests/support/harness/drawing_session.h"
#include "tests/support/harness/solid_scene.h"

namespace torvex::test {
namespace {

constexpr uint32_t kChangeText = 1061;  // "Change Block"

bool Quietly(int, const std::string&, const std::string&) {
    return true;
}

class TypedChange : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        app_SetMessageBoxHandler(Quietly);
    }
    void TearDown() override {
        app_SetMessageBoxHandler(nullptr);
        DrawingSessionTest::TearDown();
    }
    static int16_t Redos() { return undo_GetCurrent() != nullptr ? undo_GetCurrent()->CountRedo() : -1; }
};

TEST_F(TypedChange, ARecordIsMadeOnlyWhenTheSolidWasRebuiltWithTheValues) {
    SolidClass* block = nullptr;
    InScene([&] { block = Block({0, 0, 0}, 4, 4, 2); });
    struct Case {
        const char* what;
        std::function<void(SolidClass&)> write;
        bool movesPoints;
        SolTypedOutcome outcome;
        double height;  // the block's afterwards
        Pt3D base;
    };
    const Case cases[] = {
        {"the height in force",
         [](SolidClass& s) { s.data.D3 = 2; },
         false,
         SolTypedOutcome::kUnchanged,
         2,
         {}},
        {"the height in force a rounding away",
         [](SolidClass& s) { s.data.D3 = 2 * (1 + 1e-15); },
         false,
         SolTypedOutcome::kUnchanged,
         2,
         {}},
        {"a new height", [](SolidClass& s) { s.data.D3 = 3; }, false, SolTypedOutcome::kChanged, 3, {}},
        {"a new place",
         [](SolidClass& s) {
             const Pt3D at(5, 0, 0);
             s.AssignPts(&at, 1);
         },
         true,
         SolTypedOutcome::kChanged,
         3,
         {5, 0, 0}},
        {"a height the kernel refuses",
         [](SolidClass& s) { s.data.D3 = 0; },
         false,
         SolTypedOutcome::kRefused,
         3,
         {5, 0, 0}},
    };
    std::vector<std::string> names = UndoNames();
    for (const Case& k : cases) {
        const int16_t redos = Redos();
        SolTypedChange change;
        change.solid = block;
        change.undoText = kChangeText;
        change.write = k.write;
        change.movesPoints = k.movesPoints;
        EXPECT_EQ(soltool_ApplyTypedChange(change), k.outcome) << k.what;
        if (k.outcome == SolTypedOutcome::kChanged)
            names.push_back(app_Text(kChangeText));
        EXPECT_EQ(UndoNames(), names) << k.what;
        EXPECT_EQ(Redos(), redos) << k.what;
        EXPECT_DOUBLE_EQ(block->data.D3, k.height) << k.what;
        EXPECT_EQ(block->RefPts(0), k.base) << k.what;
        EXPECT_NEAR(Volume(block), 16 * k.height, 1e-9) << k.what;
    }
    // Undo takes the move back with the block's points, then the height.
    undo_GetCurrent()->PerformUndo(0);
    EXPECT_EQ(block->RefPts(0), Pt3D(0, 0, 0));
    undo_GetCurrent()->PerformUndo(0);
    block->Update();
    EXPECT_NEAR(Volume(block), 32, 1e-9);
}

// The values a caller wrote straight into the solid become the change.
TEST_F(TypedChange, ValuesWrittenStraightInBecomeOneChange) {
    SolidClass* block = nullptr;
    InScene([&] { block = Block({0, 0, 0}, 4, 4, 2); });
    std::vector<std::string> names = UndoNames();
    {
        const SolTypedValues before(*block);
        EXPECT_EQ(before.Apply(*block, kChangeText), SolTypedOutcome::kUnchanged);
    }
    const SolTypedValues before(*block);
    block->data.D1 = 6;
    EXPECT_EQ(before.Apply(*block, kChangeText), SolTypedOutcome::kChanged);
    names.push_back(app_Text(kChangeText));
    EXPECT_EQ(UndoNames(), names);
    EXPECT_NEAR(Volume(block), 48, 1e-9);
}

// Changes that join a caller's open command (one Apply over several
// solids): a value in force records nothing, a new one is recorded into
// that command and marked for the caller's one regeneration, and nothing
// joins without an open command.
TEST_F(TypedChange, ChangesJoiningTheCallersCommandAreRecordedThereAndRebuiltByTheCaller) {
    SolidClass* block = nullptr;
    InScene([&] { block = Block({0, 0, 0}, 4, 4, 2); });
    const std::vector<std::string> before = UndoNames();
    auto change = [&](double height) {
        SolTypedChange c;
        c.solid = block;
        c.write = [height](SolidClass& s) { s.data.D3 = height; };
        c.joinsOpenCommand = true;
        return soltool_ApplyTypedChange(c);
    };
    EXPECT_EQ(change(3), SolTypedOutcome::kUnchanged) << "no command is open";
    EXPECT_DOUBLE_EQ(block->data.D3, 2.0);

    UndoList* history = undo_GetCurrent();
    ASSERT_EQ(history->InitList("Apply", 1), 1);
    EXPECT_EQ(change(2), SolTypedOutcome::kUnchanged);
    EXPECT_EQ(history->OpenCmd()->ActionCount(), 0) << "the height in force records nothing";
    EXPECT_EQ(change(3), SolTypedOutcome::kChanged);
    EXPECT_GT(history->OpenCmd()->ActionCount(), 0);
    EXPECT_NE(block->Flags().NeedsRegen(), 0) << "left for the caller's regeneration";
    EXPECT_NEAR(Volume(block), 32, 1e-9) << "not rebuilt yet";
    EXPECT_TRUE(link_RegenerateDirty(1));
    history->CloseList();
    EXPECT_NEAR(Volume(block), 48, 1e-9);
    std::vector<std::string> names = before;
    names.push_back("Apply");
    EXPECT_EQ(UndoNames(), names) << "one command, the caller's";
    history->PerformUndo(0);
    EXPECT_DOUBLE_EQ(block->data.D3, 2.0);
}

// A kept solid is answered while it is a live solid of the model, also
// hidden, and no longer once it left the model.
TEST_F(TypedChange, AKeptSolidIsAnsweredOnlyWhileItIsInTheModel) {
    SolidClass* block = nullptr;
    InScene([&] { block = Block({0, 0, 0}, 4, 4, 2); });
    SolKeptSolid kept;
    EXPECT_EQ(kept.Live(), nullptr);
    kept.Keep(block);
    EXPECT_EQ(kept.Live(), block);
    block->Flags().hiddenState = 1;
    EXPECT_EQ(kept.Live(), block) << "inside a feature chain";
    block->Flags().hiddenState = 0;
    ModelList->RemoveEntity(block);
    EXPECT_EQ(kept.Live(), nullptr);
    ModelList->Append(block);
    kept.Forget();
    EXPECT_EQ(kept.Live(), nullptr);
}

// While a tool keeps the bar's entity, Enter leaves it attached; afterwards
// Enter lets it go again.
TEST_F(TypedChange, TheBarKeepsItsEntityAfterEnterWhileAToolAsks) {
    SolidClass* block = nullptr;
    InScene([&] { block = Block({0, 0, 0}, 4, 4, 2); });
    EditBar* bar = editbar_Get();
    ASSERT_NE(bar, nullptr);
    const uint8_t kinds[1] = {EDITBAR_LENGTH};
    const double values[1] = {1};
    bar->SetValues(1, {"Size"}, values, kinds);
    bar->Setup([](const EditBarTexts&, const uint8_t*, int16_t, int16_t) -> int16_t { return 0; }, true);
    {
        const SolBarKeepsEntity keep;
        bar->AttachSelected(block);
        bar->Commit(0);
        EXPECT_EQ(bar->GetEntity(false), block);
    }
    EXPECT_EQ(bar->Mode(), 1);
    bar->Commit(0);
    EXPECT_EQ(bar->GetEntity(false), nullptr);
    bar->Setup(nullptr, true);
}

}  // namespace
}  // namespace torvex::test
