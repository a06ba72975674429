// The selection set: SelList and the entities' selected bytes stay in step
// through adds, removals, Select All and rebuilds; duplicates are refused; the
// list grows all or nothing and a full list never reports an add it did not
// make; updates refresh once at the outermost end.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/ports/status_port.h"
#include "modeling/selection/selection.h"
#include "modeling/selection/selection_answer.h"
#include "tests/selection/selection_fakes.h"

namespace torvex::test {
namespace {

// Status texts shown, by kind.
struct StatusSpy : StatusPort {
    std::vector<int> kinds;
    // Installs itself for as long as it lives. The destructor sets the port to null and does not
    // restore an earlier one, so two spies must not overlap.
    StatusSpy() { status_SetPort(this); }
    ~StatusSpy() override { status_SetPort(nullptr); }
    void ui_ShowStatus(int16_t kind, int16_t, const char*) override { kinds.push_back(kind); }
};

// A record without ids stands for the entity as a whole. Its first id reads as -1, which is the
// value HasRecord is given to find it.
PickResult WholeRecord(EntData* entity) {
    PickResult r;
    r.entity = entity;
    return r;
}

// The order of the ids matters: the first one, together with the entity, decides whether a record
// is a duplicate.
PickResult FaceRecord(EntData* entity, std::vector<int32_t> ids) {
    PickResult r;
    r.entity = entity;
    r.kind = PICK_KIND_FACE;
    r.ids = std::move(ids);
    return r;
}

// Members are destroyed in reverse order, so the set goes before the model that owns its entities
// and before the hooks. Keep sel last.
struct SelectionSetTest : ::testing::Test {
    RecordingHooks hooks;
    FakeModel model;
    Selection sel;
};

TEST_F(SelectionSetTest, DuplicateAddAnswersFalseAndLeavesOneRecord) {
    EntData* line = model.Add();
    EXPECT_TRUE(sel.AddRecord(FaceRecord(line, {4}), 1, false));
    // Refused because the first id is 4 again. The 9 is not merged into the existing record
    // either, which is why that record still counts one id.
    EXPECT_FALSE(sel.AddRecord(FaceRecord(line, {4, 9}), 1, false));
    EXPECT_EQ(sel.Count(), 1);
    EXPECT_EQ(sel.Record(0).Count(), 1);
    // Another first id is another record; the check can be switched off.
    EXPECT_TRUE(sel.AddRecord(FaceRecord(line, {5}), 1, false));
    // With the last argument true the duplicate check is skipped, so the list now holds first ids
    // 4, 5 and 4 for the same entity.
    EXPECT_TRUE(sel.AddRecord(FaceRecord(line, {4}), 1, true));
    EXPECT_EQ(sel.Count(), 3);
    EXPECT_EQ(line->Flags().selected, 1);
    EXPECT_TRUE(SelListAgrees(sel));
}

// Whether each record names an entity of its own follows adds and removals.
TEST_F(SelectionSetTest, OneRecordPerEntityUntilAnEntityHasTwo) {
    EntData* a = model.Add();
    EntData* b = model.Add(ENT_SOLID);
    ASSERT_TRUE(sel.AddRecord(WholeRecord(a), 1, false));
    ASSERT_TRUE(sel.AddRecord(FaceRecord(b, {3}), 1, false));
    EXPECT_TRUE(sel.OneRecordPerEntity());
    ASSERT_TRUE(sel.AddRecord(FaceRecord(b, {4}), 1, false));
    EXPECT_FALSE(sel.OneRecordPerEntity());
    // Id 4 is the only id of the second record, so the whole record goes and b is back to one.
    EXPECT_TRUE(sel.RemoveEntity(b, 4));
    EXPECT_TRUE(sel.OneRecordPerEntity());
    sel.RemoveRecord(a, false);
    EXPECT_TRUE(sel.OneRecordPerEntity());
}

// RemoveEntity answers whether a record left the list, not whether an id was found: taking 7 out
// of {3, 7} succeeds and still answers false, just as the absent id 99 does.
TEST_F(SelectionSetTest, RemovingIdsOfAFaceRecord) {
    EntData* solid = model.Add(ENT_SOLID);
    ASSERT_TRUE(sel.AddRecord(FaceRecord(solid, {3, 7}), 1, false));
    EXPECT_FALSE(sel.RemoveEntity(solid, 7));  // the record keeps id 3
    ASSERT_EQ(sel.Count(), 1);
    EXPECT_EQ(sel.Record(0).ids, (std::vector<int32_t>{3}));
    EXPECT_FALSE(sel.RemoveEntity(solid, 99));  // absent id
    EXPECT_TRUE(sel.RemoveEntity(solid, 3));    // the last id: the record goes
    EXPECT_EQ(sel.Count(), 0);
    EXPECT_FALSE(sel.RemoveEntity(nullptr, -1));
}

TEST_F(SelectionSetTest, RemovalKeepsTheOrderOfTheRest) {
    std::vector<EntData*> lines;
    for (int i = 0; i < 6; ++i) {
        lines.push_back(model.Add());
        ASSERT_TRUE(sel.AddRecord(WholeRecord(lines.back()), 1, false));
    }
    sel.RemoveRecord(lines[1], false);
    sel.RemoveRecord(lines[4], true);
    ASSERT_EQ(sel.Count(), 4);
    const std::vector<EntData*> expected{lines[0], lines[2], lines[3], lines[5]};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(sel.Record(i).entity, expected[static_cast<size_t>(i)]) << i;
    // Holes closed, the index still finds every record.
    for (EntData* e : expected)
        EXPECT_TRUE(sel.HasRecord(e, -1));
    EXPECT_FALSE(sel.HasRecord(lines[1], -1));
}

TEST_F(SelectionSetTest, The999thRecordGrowsTheListAndShowsText910) {
    StatusSpy status;
    std::vector<EntData*> lines;
    // Each pass adds a new entity, so no add is refused as a duplicate. After 998 records the
    // first capacity of 1000 is still in force and no status has been shown.
    for (int i = 0; i < 998; ++i)
        ASSERT_TRUE(sel.AddRecord(WholeRecord(model.Add()), 1, false));
    EXPECT_EQ(sel.Capacity(), 1000);
    EXPECT_TRUE(status.kinds.empty());
    ASSERT_TRUE(sel.AddRecord(WholeRecord(model.Add()), 1, false));
    // The list grows by 2000 while one place is still free after this add, so growth comes before
    // the list is full.
    EXPECT_EQ(sel.Capacity(), 3000);
    EXPECT_EQ(status.kinds, (std::vector<int>{4, 5}));  // shown, then cleared
    EXPECT_EQ(sel.Count(), 999);
    EXPECT_TRUE(SelListAgrees(sel));
}

// A set whose storage can be refused from a given capacity on.
class StarvedSelection : public Selection {
  public:
    size_t refuseFrom = 0;  // 0: never refuse
  protected:
    // Refuses by size without touching the base storage, so a test can fail a growth without using
    // up memory. With refuseFrom at 3000 the first 1000 places are granted and the step to 3000 is
    // not.
    bool ReserveRecords(size_t count) override {
        if (refuseFrom != 0 && count >= refuseFrom)
            return false;
        return Selection::ReserveRecords(count);
    }
};

TEST_F(SelectionSetTest, AFullListThatCannotGrowRefusesTheAddAndChangesNothing) {
    StarvedSelection starved;
    starved.refuseFrom = 3000;
    // The 999th add already asks for the larger list and is turned down. It must succeed all the
    // same, because there is room for it.
    for (int i = 0; i < 999; ++i)
        ASSERT_TRUE(starved.AddRecord(WholeRecord(model.Add()), 1, false));
    // The early growth failed: the capacity stays as it was.
    EXPECT_EQ(starved.Capacity(), 1000);
    EXPECT_TRUE(starved.AddRecord(WholeRecord(model.Add()), 1, false));  // the 1000th fits
    EXPECT_EQ(starved.Count(), 1000);
    EntData* extra = model.Add();
    EXPECT_FALSE(starved.AddRecord(WholeRecord(extra), 1, false));  // full, growth refused
    EXPECT_EQ(starved.Count(), 1000);
    // The selected byte may only be set once the record is in the list; otherwise the entity would
    // look selected with no record behind it.
    EXPECT_EQ(extra->Flags().selected, 0);
    // Once storage is there again the full list grows first, then appends.
    starved.refuseFrom = 0;
    EXPECT_TRUE(starved.AddRecord(WholeRecord(extra), 1, false));
    EXPECT_EQ(starved.Count(), 1001);
    EXPECT_EQ(starved.Capacity(), 3000);
    EXPECT_EQ(extra->Flags().selected, 1);
}

TEST_F(SelectionSetTest, NestedUpdatesRefreshOnceAtTheOutermostEnd) {
    const std::vector<std::string> all{"menus", "explorer", "editobject", "palettes", "bom", "equations"};
    struct Case {
        std::string name;
        std::function<void()> run;
        std::vector<std::string> refreshes;
    };
    // The cases run one after another on the same set and hooks, so each has to leave the depth at
    // 0 and the window switched on for the next.
    const std::vector<Case> cases = {
        {"nested pairs",
         [&] {
             sel.BeginEndUpdate(1);
             sel.BeginEndUpdate(1);
             sel.BeginEndUpdate(2);
             // Two begins and one end leave the depth at 1, so nothing may be refreshed yet; the
             // second end brings it to 0 and refreshes everything once.
             EXPECT_TRUE(hooks.refreshes.empty());
             sel.BeginEndUpdate(2);
         },
         all},
        {"an end without a begin", [&] { sel.BeginEndUpdate(2); }, all},
        {"reset without refreshing",
         [&] {
             sel.BeginEndUpdate(1);
             // Mode 3 drops the open update without the refreshes that mode 2 would run, and the
             // depth still has to be 0 afterwards.
             sel.BeginEndUpdate(3);
         },
         {}},
        {"no drawing window: no menus",
         [&] {
             hooks.window = false;
             sel.BeginEndUpdate(2);
             hooks.window = true;
         },
         {"explorer", "editobject", "palettes", "bom", "equations"}},
        {"Select All refreshes once",
         [&] {
             model.Add();
             model.Add();
             sel.SelectAll(1, 0);
         },
         all},
        {"Deselect All refreshes once", [&] { sel.DeselectAll(true); }, all},
    };
    for (const Case& c : cases) {
        hooks.refreshes.clear();
        c.run();
        // Compares whole lists, so the order of the refreshes is checked as well as their number.
        EXPECT_EQ(hooks.refreshes, c.refreshes) << c.name;
        EXPECT_EQ(sel.UpdateDepth(), 0) << c.name;
    }
}

TEST_F(SelectionSetTest, CountSelectedAndCollect) {
    EntData* a = model.Add();
    EntData* hidden = model.Add();
    EntData* b = model.Add();
    hidden->Flags().shown = 0;
    EXPECT_EQ(sel.CountSelected(false), 0);
    // b is selected before a on purpose: the list then holds b, a while the model holds a, b, and
    // the two ways of collecting can be told apart.
    sel.Select(b, false, 1, true);
    sel.Select(a, false, 1, true);
    hidden->Flags().SetSelected(1);  // selected but not visible: not counted
    // With false the answer is 1 although two visible entities are selected, so it tells only
    // whether there are any; true gives the full count.
    EXPECT_EQ(sel.CountSelected(false), 1);
    EXPECT_EQ(sel.CountSelected(true), 2);
    kelList fromList, fromModel;
    sel.CollectSelected(true, &fromList);
    sel.CollectSelected(false, &fromModel);
    ASSERT_EQ(fromList.GetCount(), 2);
    EXPECT_EQ(fromList.GetAt(0), b);  // selection order
    ASSERT_EQ(fromModel.GetCount(), 2);
    EXPECT_EQ(fromModel.GetAt(0), a);  // model order
}

TEST_F(SelectionSetTest, CollectSelectedCurvesAnswersForTheLastSelectedEntity) {
    EntData* line = model.Add(ENT_LINE);
    EntData* solid = model.Add(ENT_SOLID);
    sel.Select(line, false, 1, true);
    sel.Select(solid, false, 1, true);
    kelList curves;
    // The line is collected, yet the answer is false because the solid was selected last. Once the
    // solid is deselected the line is the last one, and the answer turns true, even with no list
    // to fill.
    EXPECT_FALSE(sel.CollectSelectedCurves(false, &curves));
    ASSERT_EQ(curves.GetCount(), 1);
    EXPECT_EQ(curves.GetAt(0), line);
    sel.DeselectEntity(solid, 0, true, true);
    EXPECT_TRUE(sel.CollectSelectedCurves(false, nullptr));
}

TEST_F(SelectionSetTest, SelectAllByCategory) {
    EntData* line = model.Add(ENT_LINE);
    EntData* circle = model.Add(ENT_CIRCLE);
    EntData* solid = model.Add(ENT_SOLID);
    EntData* text = model.Add(ENT_TEXT);
    struct Case {
        int32_t category;
        std::vector<EntData*> selected;
    };
    // Category 0 takes everything, 1 the curves and 4 the solid; 7 and 15 match nothing here. The
    // empty cases follow filled ones, so they also show that each Select All drops the earlier
    // selection.
    const std::vector<Case> cases = {
        {0, {line, circle, solid, text}}, {7, {}}, {1, {line, circle}}, {4, {solid}}, {15, {}},
    };
    for (const Case& c : cases) {
        // Reset for each case, so that the value checked below was set by this call.
        hooks.leaveTool = 0;
        ASSERT_TRUE(sel.SelectAll(0, c.category)) << c.category;
        EXPECT_EQ(hooks.leaveTool, SEL_LEAVE_SELECT_ALL) << c.category;
        ASSERT_EQ(sel.Count(), static_cast<int32_t>(c.selected.size())) << c.category;
        for (size_t i = 0; i < c.selected.size(); ++i) {
            EXPECT_EQ(sel.Record(static_cast<int32_t>(i)).entity, c.selected[i]) << c.category;
            EXPECT_TRUE(c.selected[i]->Flags().TestBits(FLAG_SELECTED_WHOLE, 1)) << c.category;
        }
        EXPECT_TRUE(SelListAgrees(sel)) << c.category;
    }
}

TEST_F(SelectionSetTest, SelectAllOutsideAPickShowsText911AndChangesNothing) {
    StatusSpy status;
    EntData* line = model.Add();
    sel.pickActive = 0;
    EXPECT_FALSE(sel.SelectAll(0, 0));
    EXPECT_EQ(status.kinds, (std::vector<int>{4, 5}));
    EXPECT_EQ(line->Flags().selected, 0);
    // The refusal comes before the tool is left, so a rejected Select All does not disturb the
    // running command.
    EXPECT_EQ(hooks.leaveTool, 0);
    EXPECT_TRUE(sel.SelectAll(1, 0));  // mode 1 runs anyway
    EXPECT_EQ(line->Flags().selected, 1);
}

TEST_F(SelectionSetTest, DeselectingKeepsListAndBytesInStep) {
    EntData* a = model.Add();
    EntData* b = model.Add(ENT_SOLID);
    EntData* c = model.Add();
    ASSERT_TRUE(sel.SelectAll(1, 0));
    // Two face records of b: deselecting b takes both out.
    ASSERT_TRUE(sel.AddRecord(FaceRecord(b, {3}), 1, false));
    sel.DeselectEntity(b, 0, true, true);
    EXPECT_EQ(b->Flags().selected, 0);
    // Both keys are tried: -1, under which a whole-entity record is found, and 3 for the face
    // record. A leftover under either would disagree with the cleared byte.
    EXPECT_FALSE(sel.HasRecord(b, -1));
    EXPECT_FALSE(sel.HasRecord(b, 3));
    EXPECT_TRUE(SelListAgrees(sel));
    // Redrawn in the select-colour mode.
    ASSERT_FALSE(hooks.redraws.empty());
    // The cast makes both pairs the same type, which comparing them needs; b alone would give a
    // pair with a non-const pointer.
    EXPECT_EQ(hooks.redraws.back(), std::make_pair(static_cast<const EntData*>(b), 5));
    // Without a drawing window the state is still cleared, nothing is drawn.
    hooks.window = false;
    hooks.redraws.clear();
    sel.DeselectAll(true);
    EXPECT_EQ(sel.Count(), 0);
    EXPECT_EQ(a->Flags().selected, 0);
    EXPECT_EQ(c->Flags().selected, 0);
    EXPECT_TRUE(hooks.redraws.empty());
    EXPECT_TRUE(SelListAgrees(sel));
}

// The selection's display mode is the preferences' "SelectMode": in handle
// mode (0) a deselected entity has its handles erased instead of being
// redrawn out of the select colour.
TEST_F(SelectionSetTest, DeselectingFollowsTheSelectModeOfThePreferences) {
    // The port is a local object, so it has to be taken out again before the test ends. SelectMode
    // is asked at the time of deselecting: the same set redraws a and, with this port installed,
    // erases the handles of b.
    struct HandleMode : PrefsPort {
        int SelectMode() const override { return 0; }
    } handles;
    EntData* a = model.Add();
    EntData* b = model.Add();
    ASSERT_TRUE(sel.SelectAll(1, 0));
    sel.DeselectEntity(a, 0, true, true);
    EXPECT_EQ(hooks.redraws.back(), std::make_pair(static_cast<const EntData*>(a), 5));
    EXPECT_TRUE(hooks.highlights.empty());
    // Drops the redraw of a, so that the empty list below speaks for b alone.
    hooks.redraws.clear();
    prefs_SetPort(&handles);
    sel.DeselectEntity(b, 0, true, true);
    prefs_SetPort(nullptr);
    EXPECT_EQ(b->Flags().selected, 0);
    EXPECT_TRUE(hooks.redraws.empty());
    EXPECT_EQ(hooks.highlights, (std::vector<std::pair<const EntData*, int>>{{b, -2}}));
    EXPECT_TRUE(SelListAgrees(sel));
}

TEST_F(SelectionSetTest, DeselectingAGroupClearsItsLiveMembers) {
    EntData* group = model.Add(ENT_GROUP);
    EntData* m1 = model.Add();
    EntData* m2 = model.Add();
    // The members get only their selected bytes and no records, so the group's member list is the
    // only way for the deselection to reach them.
    m1->Flags().SetSelected(1);
    m2->Flags().SetSelected(1);
    m2->Flags().SetDeleteState(ENT_DELETED);
    hooks.groups[group] = {m1, m2};
    sel.Select(group, false, 1, true);
    sel.DeselectEntity(group, 0, true, true);
    EXPECT_EQ(m1->Flags().selected, 0);
    EXPECT_EQ(m2->Flags().selected, 1);  // deleted members are left alone
}

TEST_F(SelectionSetTest, RebuildFromFlagsTakesTheSelectedVisibleEntities) {
    EntData* a = model.Add();
    EntData* b = model.Add();
    EntData* c = model.Add();
    a->Flags().SetSelected(1);
    const int32_t index = 0;
    // The selected byte of c stays 0; its point mark alone has to bring it into the list. The
    // rebuild then drops the mark, and b, with neither, is left out.
    c->SetPointMarks(1, &index, 1);  // point marks count as selected
    sel.RebuildFromFlags();
    ASSERT_EQ(sel.Count(), 2);
    EXPECT_EQ(sel.Record(0).entity, a);
    EXPECT_EQ(sel.Record(1).entity, c);
    EXPECT_TRUE(c->PointMarks().empty());
    EXPECT_EQ(b->Flags().selected, 0);
    EXPECT_TRUE(SelListAgrees(sel));
}

TEST_F(SelectionSetTest, SelectWithDeselectFirstAndSelectLast) {
    EntData* a = model.Add();
    EntData* b = model.Add();
    sel.Select(a, false, 1, true);
    // The second argument takes a out before b goes in, which leaves one record instead of two.
    sel.Select(b, true, 1, true);
    ASSERT_EQ(sel.Count(), 1);
    EXPECT_EQ(a->Flags().selected, 0);
    sel.DeselectAll(true);
    sel.SelectLast();
    ASSERT_EQ(sel.Count(), 1);
    // b was added to the model last, and that is what counts here; it is not brought back from the
    // earlier selection, which was cleared.
    EXPECT_EQ(sel.Record(0).entity, b);
    EXPECT_TRUE(SelListAgrees(sel));
}

TEST_F(SelectionSetTest, AWholeEntityAddReplacesItsVertexSelection) {
    EntData* line = model.Add();
    PickResult vertex;
    vertex.entity = line;
    vertex.kind = PICK_KIND_VERTEX;
    vertex.ids = {1};
    ASSERT_TRUE(sel.AddRecord(vertex, 0, false));  // vertex selection: byte 0, marks kept
    const int32_t index = 1;
    line->SetPointMarks(1, &index, 1);
    // The vertex record has first id 1 and the new one none, so this is no duplicate. It replaces
    // the vertex record, and the count stays at 1 instead of rising to 2.
    ASSERT_TRUE(sel.AddRecord(WholeRecord(line), 1, false));
    ASSERT_EQ(sel.Count(), 1);
    EXPECT_EQ(sel.Record(0).kind, PICK_KIND_NONE);
    EXPECT_TRUE(line->PointMarks().empty());
    EXPECT_EQ(line->Flags().selected, 1);
}

TEST(PickResultTest, ClearCopyAndRemoveId) {
    PickResult r;
    r.ids = {3, 7, 9};
    r.kind = PICK_KIND_FACE;
    // Not the default, which is 1 as the check after Clear shows, so the copy has to carry the
    // value over.
    r.redraw = 0;
    ASSERT_TRUE(r.SetPoint(1, Pt3D(1, 2, 3)));
    // PICK_POINTS is one past the last valid index and must be refused.
    EXPECT_FALSE(r.SetPoint(PICK_POINTS, Pt3D()));
    PickResult copy;
    ASSERT_TRUE(r.CopyTo(copy));
    EXPECT_EQ(copy.ids, r.ids);
    EXPECT_EQ(copy.Point(1).y, 2.0);
    EXPECT_EQ(copy.redraw, 0);
    // -1 is what FirstId answers for a record without ids, so it never counts as an id to remove.
    EXPECT_FALSE(copy.RemoveId(-1));
    EXPECT_FALSE(copy.RemoveId(4));
    EXPECT_TRUE(copy.RemoveId(3));
    EXPECT_EQ(copy.ids, (std::vector<int32_t>{7, 9}));
    // Removing 3 moves id 7 from place 1 to place 0, and its point with y = 2 has to move along;
    // otherwise the points would belong to the wrong ids.
    EXPECT_EQ(copy.Point(0).y, 2.0);  // the point follows its id
    copy.Clear();
    EXPECT_EQ(copy.Count(), 0);
    EXPECT_EQ(copy.FirstId(), -1);
    EXPECT_EQ(copy.redraw, 1);
    EXPECT_EQ(copy.Point(0).y, 0.0);
}

TEST_F(SelectionSetTest, TheAnswerForgetsADestroyedEntity) {
    SelectionAnswer answer;
    selection_SetPort(&answer);
    Selection* previous = gSelect;
    // The answer works on the set gSelect points to. Both this global and the port refer to
    // objects that end with the test, so both are put back at the end.
    gSelect = &sel;
    {
        FakeEntity gone;
        answer.SetEntitySelected(gone, true);
        EXPECT_EQ(sel.Count(), 1);
        EXPECT_EQ(answer.PickCount(), 1);
        EXPECT_EQ(answer.FirstPicked(), &gone);
    }
    // The entity was destroyed at the end of the block, and its record had to go with it;
    // otherwise the list would hold a dangling pointer.
    EXPECT_EQ(sel.Count(), 0);
    EntData* line = model.Add();
    answer.SetEntitySelected(*line, true);
    // Selecting twice is harmless: still one record, so a single deselection empties the set.
    answer.SetEntitySelected(*line, true);
    EXPECT_EQ(sel.Count(), 1);
    answer.SetEntitySelected(*line, false);
    EXPECT_EQ(sel.Count(), 0);
    EXPECT_EQ(line->Flags().selected, 0);
    gSelect = previous;
    selection_SetPort(nullptr);
}

}  // namespace
}  // namespace torvex::test
