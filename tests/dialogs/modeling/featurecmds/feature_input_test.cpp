// The Feature Tree's input commands in the program's wiring:
//   - a new parent link goes just after, at the head of or just before the
//     record of a given parent, its counterpart on the new parent;
//   - a curve inserted into a 2 x 2 net lands in the direction the yes/no
//     answer gives, and the first direction's count follows;
//   - a profile whose dependents end at a symbol is replaced in the symbol's
//     definition: a copy of the picked curve joins its members, hidden on the
//     members' layer, the old profile is deleted, the layers are as before,
//     and one Undo takes the whole edit back;
//   - a skin of three sections gives one up and keeps two; a skin of two
//     refuses, recording nothing and keeping the user's earlier command;
//   - hole points: a point that places the hole already is not linked twice,
//     removing and replacing a point rebuild the hole, every placement counts
//     (no limit), and each edit is one step that Undo takes back;
//   - typed hole coordinates read as C-locale numbers under a comma-decimal
//     locale, bad text refused with a message; the moved hole lands on the
//     previous feature's body, placed by one point there (one standing there
//     already, else a new one), and Undo gives back its point and placements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/symbols/symbol.h"
#include "modeling/dialogs/modeling/featurecmds/FeatureCmdTexts.h"
#include "modeling/dialogs/modeling/featurecmds/FeatureInputCmds.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/undo/undolist.h"
#include "tests/dialogs/modeling/featurecmds/feature_commands_fixture.h"
#include "tests/support/comma_locale.h"

namespace torvex::test {
namespace {

// The others of the entity's records of a role and type, in list order.
std::vector<EntData*> Linked(EntData* e, uint8_t role, uint8_t type) {
    std::vector<EntData*> out;
    for (LinkRecord* r = e->LinkHead(); r != nullptr; r = r->next)
        if (r->role == role && r->type == type)
            out.push_back(r->other);
    return out;
}

int16_t g_answer = 1;
int16_t Answer(const char*, const char*, uint16_t) {
    return g_answer;
}

class FeatureInputs : public FeatureCommandsTest {
  public:
    LineClass* Line(const Pt3D& a, const Pt3D& b) {
        LineClass* line = AddLine(a, b);
        line->Flags().shown = 1;
        return line;
    }
    ASurfClass* Surface(uint8_t subType, uint8_t link, const std::vector<EntData*>& inputs) {
        auto* surface = Put(new ASurfClass(), "Surface");
        surface->SetSubType(subType);
        for (EntData* e : inputs)
            link_Add(e, surface, link, 0, LINK_STATE_NORMAL);
        return surface;
    }
};

TEST_F(FeatureInputs, ANewParentLinkGoesWhereTheOrderSays) {
    struct Case {
        int order;
        bool besideFirst;
        bool inserted;
        std::vector<int> expected;  // indices into {a, b, new}
    } cases[] = {
        {0, false, true, {0, 1, 2}}, {0, true, true, {0, 2, 1}}, {1, false, true, {2, 0, 1}},
        {2, false, true, {0, 2, 1}}, {2, true, false, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("order " + std::to_string(c.order) + (c.besideFirst ? " beside the first" : ""));
        LineClass* a = Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
        LineClass* b = Line(Pt3D(0, 1, 0), Pt3D(1, 1, 0));
        LineClass* c2 = Line(Pt3D(0, 2, 0), Pt3D(1, 2, 0));
        ASurfClass* skin = Surface(13, LINK_SURFACE_SKIN, {a, b});
        const std::vector<EntData*> all{a, b, c2};
        EXPECT_EQ(FeatureTree_InsertParentLink(skin, LINK_SURFACE_SKIN, c.besideFirst ? a : b, c2, c.order),
                  c.inserted);
        std::vector<EntData*> expected;
        for (int i : c.expected)
            expected.push_back(all[static_cast<size_t>(i)]);
        EXPECT_EQ(Linked(skin, LINK_ROLE_CHILD, LINK_SURFACE_SKIN), expected);
        EXPECT_EQ(Linked(c2, LINK_ROLE_PARENT, LINK_SURFACE_SKIN).size(), c.inserted ? 1u : 0u);
        if (c.inserted) {
            EXPECT_EQ(
                FeatureTree_ParentIndex(skin, c2, LINK_SURFACE_SKIN),
                static_cast<int32_t>(std::find(expected.begin(), expected.end(), c2) - expected.begin()) + 1);
            EXPECT_EQ(link_FindRecordTo(skin, c2)->id, link_FindRecordTo(c2, skin)->id)
                << "one id for the pair";
        }
    }
    EXPECT_EQ(FeatureTree_ParentIndex(nullptr, nullptr, LINK_SURFACE_SKIN), 0);
}

TEST_F(FeatureInputs, ANetCurveGoesIntoTheDirectionTheAnswerGives) {
    struct Case {
        const char* what;
        int beside;  // 0, 1 first direction; 2, 3 second
        int16_t answer;
        Pt3D a, b;  // the new curve
        int32_t place;
        int16_t firstCount;
    } cases[] = {
        {"after the first curve", 0, 0, Pt3D(-1, 0.5, 0), Pt3D(2, 0.5, 0), 2, 3},
        {"before the first curve", 0, 1, Pt3D(-1, -0.5, 0), Pt3D(2, -0.5, 0), 1, 3},
        {"before the second direction's first", 2, 1, Pt3D(-0.5, -1, 0), Pt3D(-0.5, 2, 0), 3, 2},
        {"after the second direction's first", 2, 0, Pt3D(0.5, -1, 0), Pt3D(0.5, 2, 0), 4, 2},
    };
    msgbox_SetAnswerHook(Answer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<EntData*> curves{
            Line(Pt3D(-1, 0, 0), Pt3D(2, 0, 0)), Line(Pt3D(-1, 1, 0), Pt3D(2, 1, 0)),
            Line(Pt3D(0, -1, 0), Pt3D(0, 2, 0)), Line(Pt3D(1, -1, 0), Pt3D(1, 2, 0))};
        ASurfClass* net = Surface(251, LINK_SURFACE_NET, curves);
        net->fields.ShortParam1 = 2;
        ASSERT_EQ(net->Update(), 1);
        LineClass* added = Line(c.a, c.b);
        g_answer = c.answer;
        const int16_t before = UndoCount();
        ASSERT_EQ(FeatureTree_InsertSectionWith(curves[static_cast<size_t>(c.beside)], added), 1);
        EXPECT_EQ(UndoCount(), before + 1);
        EXPECT_EQ(FeatureTree_ParentIndex(net, added, LINK_SURFACE_NET), c.place);
        EXPECT_EQ(net->fields.ShortParam1, c.firstCount);
        undo_Undo(0);
        EXPECT_EQ(net->fields.ShortParam1, 2);
        EXPECT_EQ(FeatureTree_ParentIndex(net, added, LINK_SURFACE_NET), 0);
    }
}

TEST_F(FeatureInputs, AProfileInsideASymbolIsReplacedInItsDefinitionAsOneStep) {
    ASSERT_NE(CurrentLayerTable, nullptr);

    // A skin of two sections that is a member of a definition, as members lie
    // outside editing: hidden, on the members' layer.
    SymbolClass* definition = nullptr;
    ASSERT_TRUE(symbol_NewDefinition(&definition, Pt3D(0, 0, 0), "Bracket"));
    LineClass* profile = Line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    LineClass* other = Line(Pt3D(0, 2, 1), Pt3D(4, 2, 1));
    ASurfClass* skin = Surface(13, LINK_SURFACE_SKIN, {profile, other});
    ASSERT_EQ(skin->Update(), 1);
    link_Add(skin, definition, LINK_SYMBOL, 0, LINK_STATE_ATTACHED);
    for (EntData* e : std::vector<EntData*>{definition, profile, other, skin}) {
        e->Flags().layer = SYMBOL_MEMBER_LAYER;
        e->Flags().hiddenState = 1;
    }
    LineClass* picked = Line(Pt3D(0, -3, 0), Pt3D(5, -3, 0));
    LineClass* earlier = Line(Pt3D(9, 9, 0), Pt3D(9, 8, 0));
    ASSERT_TRUE(history_->InitList("earlier", 1));
    earlier->Undo(UNDO_FLAGS, 0);
    earlier->Flags().hiddenState = 1;
    history_->CloseList();
    const int16_t before = UndoCount();
    // The program makes the clipboard list with its state; the fixture's
    // state came first and has none. Without it nothing can be copied: the
    // profile stays and nothing is recorded.
    if (!globals->ClipboardList) {
        EXPECT_EQ(FeatureTree_ReplaceProfileWith(profile, nullptr, picked), 0);
        EXPECT_EQ(UndoCount(), before);
        EXPECT_EQ(profile->Flags().deleteState, ENT_LIVE);
        globals->ClipboardList = std::unique_ptr<EntListClass, ClipboardListDeleter>(
            app_ClipboardListPort().make(), ClipboardListDeleter{app_ClipboardListPort()});
    }
    const int16_t layer = CurrentLayerTable->GetCurrentIndex();
    std::vector<int16_t> visible;
    for (int16_t id = CurrentLayerTable->GetFirst(2, 1, -1); id >= 0;
         id = CurrentLayerTable->GetNext(id, 2, 1, -1))
        visible.push_back(CurrentLayerTable->IsVisible(id));
    const ModelSnapshot start = TakeSnapshot();

    ASSERT_EQ(FeatureTree_ReplaceProfileWith(profile, nullptr, picked), 1);
    EXPECT_EQ(UndoCount(), before + 1) << "one step for the whole edit";
    EXPECT_EQ(history_->TopUndoCmd()->Name(), Text(FEATCMD_TEXT_EDIT_INPUTS));
    EXPECT_EQ(profile->Flags().deleteState, ENT_DELETED);
    std::vector<EntData*> copies;
    for (EntData* m : Linked(definition, LINK_ROLE_CHILD, LINK_SYMBOL))
        if (m != skin)
            copies.push_back(m);
    ASSERT_EQ(copies.size(), 1u) << "the picked curve's copy joins the members";
    EXPECT_NE(copies[0], picked);
    EXPECT_EQ(copies[0]->Type(), ENT_LINE);
    EXPECT_NEAR(Pt3D_Distance(copies[0]->RefPts(0), picked->RefPts(0)), 0.0, 1e-9);
    for (EntData* e : std::vector<EntData*>{definition, skin, copies[0]}) {
        EXPECT_EQ(e->GetLayer(), SYMBOL_MEMBER_LAYER);
        EXPECT_EQ(e->Flags().hiddenState, 1);
    }
    EXPECT_EQ(picked->Flags().deleteState, ENT_LIVE);
    EXPECT_TRUE(Linked(picked, LINK_ROLE_PARENT, LINK_SYMBOL).empty()) << "the picked curve is not a member";
    EXPECT_EQ(CurrentLayerTable->GetCurrentIndex(), layer);
    std::vector<int16_t> visibleAfter;
    for (int16_t id = CurrentLayerTable->GetFirst(2, 1, -1); id >= 0;
         id = CurrentLayerTable->GetNext(id, 2, 1, -1))
        if (visibleAfter.size() < visible.size())
            visibleAfter.push_back(CurrentLayerTable->IsVisible(id));
    EXPECT_EQ(visibleAfter, visible);
    EXPECT_EQ(BrokenLinkPairs(), "");

    undo_Undo(0);
    EXPECT_EQ(UndoCount(), before) << "the earlier command is still on the history";
    EXPECT_EQ(earlier->Flags().hiddenState, 1);
    const ModelSnapshot back = TakeSnapshot();
    ASSERT_GE(back.size(), start.size());
    EXPECT_EQ(SnapshotDifference(ModelSnapshot(back.begin(), back.begin() + static_cast<long>(start.size())),
                                 start),
              "");
    EXPECT_EQ(Linked(definition, LINK_ROLE_CHILD, LINK_SYMBOL), std::vector<EntData*>{skin});
}

TEST_F(FeatureInputs, ASkinGivesUpASectionOnlyWhileItKeepsTwo) {
    const std::vector<EntData*> sections{Line(Pt3D(0, 0, 0), Pt3D(4, 0, 0)),
                                         Line(Pt3D(0, 1, 1), Pt3D(4, 1, 1)),
                                         Line(Pt3D(0, 2, 0), Pt3D(4, 2, 0))};
    ASurfClass* skin = Surface(13, LINK_SURFACE_SKIN, sections);
    ASSERT_EQ(skin->Update(), 1);
    const int16_t before = UndoCount();
    ASSERT_EQ(FeatureTree_RemoveSection(sections[1], nullptr), 1);
    EXPECT_EQ(Linked(skin, LINK_ROLE_CHILD, LINK_SURFACE_SKIN),
              (std::vector<EntData*>{sections[0], sections[2]}));
    EXPECT_EQ(UndoCount(), before + 1);
    // Two sections left: the skin refuses and nothing is recorded.
    EXPECT_EQ(FeatureTree_RemoveSection(sections[0], nullptr), 0);
    EXPECT_EQ(UndoCount(), before + 1);
    EXPECT_EQ(history_->TopUndoCmd()->Name(), Text(FEATCMD_TEXT_EDIT_INPUTS));
    undo_Undo(0);
    EXPECT_EQ(Linked(skin, LINK_ROLE_CHILD, LINK_SURFACE_SKIN), sections);

    // A section inserted after the last one goes to the end; yes for the first puts it first.
    msgbox_SetAnswerHook(Answer);
    LineClass* last = Line(Pt3D(0, 3, 1), Pt3D(4, 3, 1));
    ASSERT_EQ(FeatureTree_InsertSectionWith(sections[2], last), 1);
    EXPECT_EQ(FeatureTree_ParentIndex(skin, last, LINK_SURFACE_SKIN), 4);
    g_answer = 1;
    LineClass* first = Line(Pt3D(0, -1, 1), Pt3D(4, -1, 1));
    ASSERT_EQ(FeatureTree_InsertSectionWith(sections[0], first), 1);
    EXPECT_EQ(FeatureTree_ParentIndex(skin, first, LINK_SURFACE_SKIN), 1);
}

TEST_F(FeatureInputs, HolePointsAreLinkedOnceAndEachEditIsOneStep) {
    ASSERT_NO_FATAL_FAILURE(MakeChain(false, false));
    const ModelSnapshot start = TakeSnapshot();
    auto* fresh = new PointClass(Pt3D(-3, 3, 0));
    ModelList->Append(fresh);
    ASSERT_EQ(FeatureTree_AddHolePointsWith(hole_, {points_[0], fresh, fresh}), 1);
    EXPECT_EQ(Linked(hole_, LINK_ROLE_CHILD, LINK_FEATURE_POINT).size(), 4u) << "each point once";
    EXPECT_EQ(hole_->NumDefPts(), 4);
    EXPECT_NEAR(ResultVolume(hole_), kPlate - 4 * M_PI * 0.25 * 2.0, 1e-3);
    EXPECT_EQ(FeatureTree_AddHolePointsWith(hole_, {points_[1]}), 0) << "nothing new: no step";

    ASSERT_EQ(FeatureTree_RemoveHolePoint(points_[2]), 1);
    EXPECT_EQ(hole_->NumDefPts(), 3);
    ASSERT_EQ(FeatureTree_ReplaceHolePointWith(points_[1], points_[0]), 0) << "it places the hole already";
    auto* other = new PointClass(Pt3D(2, 3, 0));
    ModelList->Append(other);
    ASSERT_EQ(FeatureTree_ReplaceHolePointWith(points_[1], other), 1);
    EXPECT_EQ(Linked(hole_, LINK_ROLE_CHILD, LINK_FEATURE_POINT),
              (std::vector<EntData*>{points_[0], fresh, other}));
    EXPECT_NEAR(hole_->RefPts(2).x, 2.0, 1e-9);
    EXPECT_EQ(UndoCount(), 3);
    undo_Undo(0);
    undo_Undo(0);
    undo_Undo(0);
    const ModelSnapshot back = TakeSnapshot();
    // The two points made here stay in the model; the rest is as it was.
    ASSERT_EQ(back.size(), start.size() + 2);
    EXPECT_EQ(SnapshotDifference(ModelSnapshot(back.begin(), back.begin() + static_cast<long>(start.size())),
                                 start),
              "");
}

TEST_F(FeatureInputs, EveryPlacementOfAHoleCountsWithoutALimit) {
    auto* hole = Put(new HoleClass(solidsub::holePlain, GEI_DEPTH_THROUGH, GEI_DEPTH_BLIND), "Hole");
    hole->data.BuildState = 1;
    for (int i = 0; i < 1005; ++i) {
        auto* p = new PointClass(Pt3D(i, 0, 0));
        ModelList->Append(p);
        link_Add(p, hole, LINK_FEATURE_POINT, 0, LINK_STATE_NORMAL);
    }
    FeatureTree_RebuildHolePoints(hole);
    ASSERT_EQ(hole->NumDefPts(), 1005);
    EXPECT_NEAR(hole->RefPts(1004).x, 1004.0, 1e-9);
}

TEST_F(FeatureInputs, TypedHoleCoordinatesReadTheSameUnderACommaLocale) {
    CommaLocale comma;
    if (!comma.Active())
        GTEST_SKIP() << "no comma-decimal locale";
    Pt3D p;
    ASSERT_TRUE(FeatureTree_ReadHoleValues({"1.5", "-2.25", "0.5*2"}, &p));
    EXPECT_DOUBLE_EQ(p.x, 1.5);
    EXPECT_DOUBLE_EQ(p.y, -2.25);
    EXPECT_DOUBLE_EQ(p.z, 1.0);
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"1,5", "0", "0"}, {"1", "", "0"}, {"x", "0", "0"}}) {
        Boxes().clear();
        EXPECT_FALSE(FeatureTree_ReadHoleValues(bad, &p)) << bad[0] << " " << bad[1];
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0], Text(FEATCMD_TEXT_BAD_COORDINATE));
    }
}

TEST_F(FeatureInputs, AMovedHoleLandsOnThePreviousBodyAndUndoGivesBackItsPoint) {
    auto* block = Put(new BlockClass(Pt3D(0, 0, -2), 10, 10, 2), "Block");
    ASSERT_EQ(block->Update(), 1);
    auto* hole = new HoleClass(solidsub::holePlain, GEI_DEPTH_THROUGH, GEI_DEPTH_BLIND);
    hole->SetDiameter(1.0, false);
    link_Add(block, hole, LINK_SOLID_HOLE, 0, LINK_STATE_HISTORY);
    auto* placement = new PointClass(Pt3D(-3, -3, 0));
    ModelList->Append(placement);
    link_Add(placement, hole, LINK_FEATURE_POINT, 0, LINK_STATE_NORMAL);
    ASSERT_EQ(hole->Update(), 1);
    Put(hole, "Hole");
    block->Flags().hiddenState = 1;
    const Pt3D old = hole->RefPts(0);
    const ModelSnapshot start = TakeSnapshot();
    ASSERT_EQ(FeatureTree_MoveHoleTo(hole, Pt3D(1, 2, 5)), 1);
    EXPECT_EQ(UndoCount(), 1);
    // The hole is cut at the projection onto the plate's top, placed by one
    // point there; the point it had no longer places it.
    ASSERT_EQ(hole->NumDefPts(), 1);
    EXPECT_NEAR(Pt3D_Distance(hole->RefPts(0), Pt3D(1, 2, 0)), 0.0, 1e-6);
    const std::vector<EntData*> placing = Linked(hole, LINK_ROLE_CHILD, LINK_FEATURE_POINT);
    ASSERT_EQ(placing.size(), 1u);
    EXPECT_NE(placing[0], placement);
    EXPECT_NEAR(Pt3D_Distance(placing[0]->RefPts(0), Pt3D(1, 2, 0)), 0.0, 1e-6);
    EXPECT_EQ(BrokenLinkPairs(), "");
    hole->Update();
    EXPECT_NEAR(Pt3D_Distance(hole->RefPts(0), Pt3D(1, 2, 0)), 0.0, 1e-6) << "a rebuild put the hole back";
    EXPECT_NEAR(ResultVolume(hole), kPlate - M_PI * 0.25 * 2.0, 1e-3);
    undo_Undo(0);
    EXPECT_NEAR(hole->RefPts(0).x, old.x, 1e-9);
    EXPECT_NEAR(hole->RefPts(0).y, old.y, 1e-9);
    EXPECT_NEAR(hole->RefPts(0).z, old.z, 1e-9);
    EXPECT_EQ(Linked(hole, LINK_ROLE_CHILD, LINK_FEATURE_POINT), std::vector<EntData*>{placement});
    EXPECT_EQ(BrokenLinkPairs(), "");
    // The point made for the move stays in the list, taken out of the model.
    const ModelSnapshot back = TakeSnapshot();
    ASSERT_GE(back.size(), start.size());
    EXPECT_EQ(SnapshotDifference(ModelSnapshot(back.begin(), back.begin() + static_cast<long>(start.size())),
                                 start),
              "");

    // A point standing where the hole goes places it: no second point is made.
    auto* there = new PointClass(Pt3D(-2, 3, 0));
    there->Flags().shown = 1;
    ModelList->Append(there);
    ASSERT_EQ(FeatureTree_MoveHoleTo(hole, Pt3D(-2, 3, 1)), 1);
    EXPECT_EQ(Linked(hole, LINK_ROLE_CHILD, LINK_FEATURE_POINT), std::vector<EntData*>{there});
    undo_Undo(0);
    EXPECT_TRUE(Linked(there, LINK_ROLE_PARENT, LINK_FEATURE_POINT).empty())
        << "the found point keeps a link";
    EXPECT_EQ(BrokenLinkPairs(), "");
}

}  // namespace
}  // namespace torvex::test
