// The active plane and the stored planes: lookup by name, id and subtype,
// default names, activation, the work-plane menus through a fake menu bar,
// the list commands (make active, edit with unique names, undoable delete),
// and the dialog's refusal of axes that span no plane.
#include "modeling/cad_entities/workplane/cp_planes.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/cad_entities/workplane/cp_fakes.h"

using torvex::test::ExpectPt;
using torvex::test::FakeCPServices;
using torvex::test::FakeView;
using torvex::test::PlaneFixture;

namespace {

// The three lists exist, each with its own first item in front of the planes.
void AddPlaneLists(FakeCPServices* s) {
    // The first item takes index 0, so the first stored plane lands at index 1. That index is also
    // the item number the tests hand to cp_PlaneMenuCommand.
    for (int16_t list : {CP_LIST_ACTIVATE, CP_LIST_EDIT, CP_LIST_DELETE})
        s->menus[list] = {FakeCPServices::MenuItem{"(list)", 0, true, false}};
}

}  // namespace

TEST(CPPlanesTest, ActivatingNothingInAFreshDocumentChangesNothing) {
    PlaneFixture f;
    // The frame differs from the world frame, so a reset during the null activation would show in
    // the origin check.
    f.active.SetAxes(Pt3D(0, 1, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D(1, 2, 3));
    cp_SetActive(nullptr, true);
    ExpectPt(f.active.Origin(), Pt3D(1, 2, 3));
    EXPECT_EQ(f.services.redraws, 0);
    EXPECT_EQ(f.model.Count(), 0);
}

TEST(CPPlanesTest, LookupByNameIgnoresCaseAndNamesStayUnique) {
    PlaneFixture f;
    // The last argument decides what a miss does: true creates the plane, false only searches. The
    // later lookups can therefore pass false and still expect the same pointer.
    CPClass* bench = cp_FindNamedPlane("Bench", true);
    ASSERT_NE(bench, nullptr);
    EXPECT_EQ(bench->IsSubType(ENT_QUERY_VALUE), CP_SUBTYPE_NAMED);
    EXPECT_EQ(bench->Flags().hiddenState, 1);
    EXPECT_EQ(cp_FindNamedPlane("bENCH", false), bench);
    EXPECT_EQ(cp_FindPlane("BENCH", CP_ANY_SUBTYPE, 0, false), bench);
    // With a null name the id alone selects the plane. The subtype still filters, so the same id
    // asked for as a current plane finds nothing.
    EXPECT_EQ(cp_FindPlane(nullptr, CP_ANY_SUBTYPE, bench->GetId(), false), bench);
    EXPECT_EQ(cp_FindPlane(nullptr, CP_SUBTYPE_CURRENT, bench->GetId(), false), nullptr);
    // No name, no subtype and no id describe no plane, so even with creation allowed nothing is
    // made.
    EXPECT_EQ(cp_FindPlane(nullptr, CP_ANY_SUBTYPE, 0, true), nullptr);
    // The name is taken by a plane of another kind: not created twice.
    EXPECT_EQ(cp_FindPlane("bench", CP_SUBTYPE_CURRENT, 0, true), nullptr);
    EXPECT_EQ(f.model.Count(), 1);
    // World and current planes are found by kind, created once.
    CPClass* world = cp_GetGlobalPlane(true);
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(cp_GetGlobalPlane(true), world);
    EXPECT_NE(cp_GetCurrentPlane(true), nullptr);
    // The three are Bench, the world plane and the current plane; the repeated world lookup above
    // added none.
    EXPECT_EQ(f.model.Count(), 3);

    // ModelList is a global, so it is put back after the check. Without a list the lookup has
    // nowhere to store a new plane and returns null even when asked to create one.
    ModelList = nullptr;
    EXPECT_EQ(cp_FindNamedPlane("Bench", true), nullptr);
    ModelList = &f.model;
}

TEST(CPPlanesTest, DefaultNamesSkipNamesOfEveryKind) {
    PlaneFixture f;
    // The wording in front of the number is taken from the first default name, so the test depends
    // only on the two-digit ending.
    const std::string base = cp_DefaultName();
    ASSERT_EQ(base.substr(base.size() - 2), "01");
    const std::string prefix = base.substr(0, base.size() - 2);
    // Number 01 goes to a current plane and 02 to a named one. The next default is 03 only if both
    // kinds count as taken.
    ASSERT_NE(cp_FindPlane((prefix + "01").c_str(), CP_SUBTYPE_CURRENT, 0, true), nullptr);
    ASSERT_NE(cp_FindNamedPlane((prefix + "02").c_str(), true), nullptr);
    EXPECT_EQ(cp_DefaultName(), prefix + "03");
    // Looked up by kind alone, an existing plane answers; nothing new is made.
    EXPECT_EQ(cp_FindPlane(nullptr, CP_SUBTYPE_NAMED, 0, true),
              cp_FindNamedPlane((prefix + "02").c_str(), false));
    // Each proposed name has to be stored before the next call, because cp_DefaultName looks for a
    // free number and reserves nothing itself.
    for (int n = 3; n <= 99; ++n) {
        const std::string name = cp_DefaultName();
        // One-digit numbers are padded: n = 9 gives the ending "09", n = 10 gives "10".
        ASSERT_EQ(name, prefix + (n < 10 ? "0" : "") + std::to_string(n));
        ASSERT_NE(cp_FindNamedPlane(name.c_str(), true), nullptr);
    }
    // Numbering stops at two digits: with 01 to 99 all taken, no name ending in 100 is proposed.
    EXPECT_EQ(cp_DefaultName(), "");
}

TEST(CPPlanesTest, ActivationCopiesFrameIdAndKindButKeepsShowAxes) {
    // Each row pairs a subtype with the kind number the edit bar is expected to receive when such
    // a plane becomes active.
    struct Row {
        uint8_t subType;
        int barKind;
    } rows[] = {{CP_SUBTYPE_WORLD, 1}, {CP_SUBTYPE_CURRENT, 0}, {CP_SUBTYPE_NAMED, 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.subType));
        PlaneFixture f;
        f.services.editBar = true;
        CPClass* stored = cp_FindPlane("stored", row.subType, 0, true);
        ASSERT_NE(stored, nullptr);
        stored->SetAxes(Pt3D(0, 1, 0), Pt3D(-1, 0, 0), Pt3D(0, 0, 1), Pt3D(5, 6, 7));
        // The stored plane shows its axes and the active one does not. With opposite values, a
        // copied flag would turn the GetFlag check below from 0 to 1.
        stored->SetShowAxes(1);
        f.active.SetShowAxes(0);
        cp_SetActive(stored, true);
        ExpectPt(f.active.GetXAxis(), Pt3D(0, 1, 0));
        ExpectPt(f.active.GetOrigin(), Pt3D(5, 6, 7));
        EXPECT_EQ(f.active.GetId(), stored->GetId());
        EXPECT_EQ(f.active.IsSubType(ENT_QUERY_VALUE), row.subType);
        EXPECT_EQ(f.active.GetFlag(), 0);
        // Comparing the whole vector also proves that the bar is told exactly once per activation.
        EXPECT_EQ(f.services.planeKinds, (std::vector<int>{row.barKind}));
        EXPECT_EQ(f.services.redraws, 1);
    }
}

TEST(CPPlanesTest, CurrentPlaneFromAxesTakesTheCursorPoint) {
    PlaneFixture f;
    f.services.cursor = Pt3D(1, 1, 1);
    // Only the three axes are passed, so the origin has to come from the cursor. They form a
    // right-handed frame: (0,0,1) ^ (1,0,0) = (0,1,0).
    cp_SetCurrentFromAxes(Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    // Looking up without creation proves that the call above stored the current plane itself.
    CPClass* current = cp_GetCurrentPlane(false);
    ASSERT_NE(current, nullptr);
    ExpectPt(current->Origin(), Pt3D(1, 1, 1));
    ExpectPt(f.active.GetNormal(), Pt3D(0, 1, 0));
    EXPECT_EQ(f.active.GetId(), current->GetId());
}

TEST(CPPlanesTest, MenusListStoredPlanesWithTheirCommandIds) {
    PlaneFixture f;
    AddPlaneLists(&f.services);
    FakeView v;
    v.subType = 1;
    f.services.current = &v;
    // Creation order fixes the entry numbers checked below: the current plane is entry 1, A is 2
    // and B is 3. The world plane uses up no number.
    ASSERT_NE(cp_GetCurrentPlane(true), nullptr);
    ASSERT_NE(cp_GetGlobalPlane(true), nullptr);  // not listed
    ASSERT_NE(cp_FindNamedPlane("A", true), nullptr);
    CPClass* b = cp_FindNamedPlane("B", true);
    // B becomes active before the update because the check marks are set from the active plane
    // while the menus are filled.
    cp_SetActive(b, false);
    cp_UpdateMenu(nullptr);

    const auto& activate = f.services.menus[CP_LIST_ACTIVATE];
    ASSERT_EQ(activate.size(), 4u);
    // Ids run on by one within a list, and the same entry lies 256 further on in the next list.
    // Entry 3 is 3075 for activating and 3331 for editing; entry 1 is 3073 for activating and 3585
    // for deleting.
    EXPECT_EQ(activate[1].commandId, 3073);
    EXPECT_EQ(activate[2].text, "A");
    EXPECT_EQ(activate[2].commandId, 3074);
    EXPECT_EQ(activate[3].commandId, 3075);
    EXPECT_FALSE(activate[2].checked);
    EXPECT_TRUE(activate[3].checked);  // the active plane
    const auto& edit = f.services.menus[CP_LIST_EDIT];
    EXPECT_EQ(edit[3].commandId, 3331);
    const auto& del = f.services.menus[CP_LIST_DELETE];
    EXPECT_EQ(del[1].commandId, 3585);
    EXPECT_FALSE(del[1].enabled);  // the current plane is never offered for deletion
    EXPECT_TRUE(del[2].enabled);
    // The entry number leads back to the entity id, and 0 answers for a number past the last
    // entry.
    EXPECT_EQ(cp_PlaneMenuEntryId(3), b->GetId());
    EXPECT_EQ(cp_PlaneMenuEntryId(4), 0);
    // The second pair of parentheses keeps the comma inside the braces from splitting the macro
    // argument in two.
    for (int16_t item : {12, 13, 14})
        EXPECT_TRUE((f.services.enables[{CP_MENU, item}]));
    // View subtype 1 disables entries 2 and 4; the named plane checks entry 12 only.
    EXPECT_FALSE((f.services.enables[{CP_MENU, 2}]));
    EXPECT_TRUE((f.services.enables[{CP_MENU, 3}]));
    EXPECT_FALSE((f.services.enables[{CP_MENU, 4}]));
    EXPECT_TRUE((f.services.checks[{CP_MENU, 12}]));
    EXPECT_FALSE((f.services.checks[{CP_MENU, 4}]));

    // Rebuilding does not pile up entries; a missing list disables all three.
    cp_BuildPlaneMenus();
    EXPECT_EQ(f.services.menus[CP_LIST_ACTIVATE].size(), 4u);
    // Once one list is gone the entry table is emptied too, so entry 1 no longer leads to a plane.
    f.services.menus.erase(CP_LIST_EDIT);
    cp_BuildPlaneMenus();
    EXPECT_FALSE((f.services.enables[{CP_MENU, 12}]));
    EXPECT_EQ(cp_PlaneMenuEntryId(1), 0);
}

TEST(CPPlanesTest, ListEntriesFindTheirPlaneByIdAfterARename) {
    PlaneFixture f;
    AddPlaneLists(&f.services);
    CPClass* a = cp_FindNamedPlane("A", true);
    // Only A gets the origin (0,9,0), so the origin check below tells which of the two planes was
    // activated.
    a->SetAxes(Pt3D(1, 0, 0), Pt3D(0, 0, 1), Pt3D(0, -1, 0), Pt3D(0, 9, 0));
    ASSERT_NE(cp_FindNamedPlane("B", true), nullptr);
    cp_BuildPlaneMenus();
    // This rename goes past the edit dialog, which is where clashing names are refused. Both
    // planes now match "b" by text, and only the id kept with the entry tells them apart.
    a->SetName("b");  // now shares its text with B but for case
    EXPECT_EQ(cp_PlaneMenuCommand(CP_LIST_ACTIVATE, 1), 1);
    EXPECT_EQ(f.active.GetId(), a->GetId());
    ExpectPt(f.active.GetOrigin(), Pt3D(0, 9, 0));
    // The list holds entries 1 and 2. The command still counts as handled for entry 7, but the
    // active plane stays as it was.
    EXPECT_EQ(cp_PlaneMenuCommand(CP_LIST_ACTIVATE, 7), 1);  // no such entry: nothing
    EXPECT_EQ(f.active.GetId(), a->GetId());
}

TEST(CPPlanesTest, EditRefusesANameAnotherPlaneHolds) {
    PlaneFixture f;
    AddPlaneLists(&f.services);
    CPClass* a = cp_FindNamedPlane("A", true);
    ASSERT_NE(cp_FindNamedPlane("B", true), nullptr);
    cp_BuildPlaneMenus();
    int runs = 0;
    // The first run answers with a name B already holds, the second with a free one. Two runs and
    // one message show that a clash reopens the dialog within the same command instead of ending
    // it.
    f.services.dialog = [&runs](CPDialogRecord* r) {
        EXPECT_EQ(r->options, 1 | 4);
        r->name = ++runs == 1 ? "b" : "Fresh";
        r->origin = Pt3D(2, 0, 0);
        return 1;
    };
    EXPECT_EQ(cp_PlaneMenuCommand(CP_LIST_EDIT, 1), 1);
    EXPECT_EQ(runs, 2);
    ASSERT_EQ(f.services.messages.size(), 1u);
    EXPECT_NE(f.services.messages[0].text.find("The name \"b\" already exists!"), std::string::npos);
    EXPECT_STREQ(a->Name(), "Fresh");
    ExpectPt(a->Origin(), Pt3D(2, 0, 0));
    // A was never activated explicitly; accepting the edit made it the active plane.
    EXPECT_EQ(f.active.GetId(), a->GetId());
    // Keeping its own name (in another case) is no clash.
    f.services.dialog = [](CPDialogRecord* r) {
        r->name = "FRESH";
        return 1;
    };
    // A search for "FRESH" that ignores case finds the edited plane itself, so the clash test has
    // to leave that plane out. The message count staying at 1 proves it does.
    cp_PlaneMenuCommand(CP_LIST_EDIT, 1);
    EXPECT_STREQ(a->Name(), "FRESH");
    EXPECT_EQ(f.services.messages.size(), 1u);
}

TEST(CPPlanesTest, DeleteIsRecordedForUndoAndActivatesTheWorldPlane) {
    PlaneFixture f;
    AddPlaneLists(&f.services);
    // This setting selects how a delete is done: with a history the plane is only flagged, without
    // one it leaves the model.
    f.services.undoHistory = true;
    CPClass* world = cp_GetGlobalPlane(true);
    CPClass* a = cp_FindNamedPlane("A", true);
    // A has to be active beforehand, otherwise its deletion would give no reason to switch to
    // another plane.
    cp_SetActive(a, false);
    cp_BuildPlaneMenus();
    f.services.msgboxAnswers = {1};
    EXPECT_EQ(cp_PlaneMenuCommand(CP_LIST_DELETE, 1), 1);
    ASSERT_EQ(f.services.messages.size(), 1u);
    EXPECT_EQ(f.services.messages[0].kind, 2);
    EXPECT_NE(f.services.messages[0].text.find(" \"A \""), std::string::npos);
    // Kept in the list, deleted, for undo; one closed command with one action.
    EXPECT_EQ(f.model.Count(), 2);
    EXPECT_EQ(a->Flags().deleteState, ENT_DELETED);
    ASSERT_EQ(f.services.recorder.actions.size(), 1u);
    EXPECT_EQ(f.services.recorder.actions[0].type, UNDO_FLAG);
    EXPECT_EQ(f.services.recorder.actions[0].datum, UNDO_FLAG_DELETE);
    EXPECT_EQ(f.services.recorder.actions[0].entity, a);
    EXPECT_EQ(f.services.undoCommands, 1);
    EXPECT_FALSE(f.services.recorder.open);
    // The flagged plane is still in the model list, so the lookup has to pass over deleted planes.
    EXPECT_EQ(cp_FindNamedPlane("A", false), nullptr);
    EXPECT_EQ(f.active.GetId(), world->GetId());
    EXPECT_EQ(f.services.menus[CP_LIST_ACTIVATE].size(), 1u);  // the lists no longer show it
}

TEST(CPPlanesTest, DeleteAnsweredNoActivatesThePlaneAndWithoutHistoryDeletes) {
    PlaneFixture f;
    AddPlaneLists(&f.services);
    ASSERT_NE(cp_GetCurrentPlane(true), nullptr);
    CPClass* a = cp_FindNamedPlane("A", true);
    cp_BuildPlaneMenus();
    // The current plane's entry (1) deletes nothing, whatever the answer.
    f.services.msgboxAnswers = {1};
    // The plane is refused before the question is asked, so no message appears and the queued
    // answer stays unused.
    cp_PlaneMenuCommand(CP_LIST_DELETE, 1);
    EXPECT_TRUE(f.services.messages.empty());
    EXPECT_EQ(f.model.Count(), 2);

    f.services.msgboxAnswers = {0};
    // Entry 2 is A. Answering 0 keeps the plane and activates it.
    cp_PlaneMenuCommand(CP_LIST_DELETE, 2);
    EXPECT_EQ(f.model.Count(), 2);
    EXPECT_EQ(f.active.GetId(), a->GetId());

    // No undo history: removed and deleted; the current plane becomes active.
    f.services.msgboxAnswers = {1};
    // The plane is destroyed here, so the pointer a must not be used after this call.
    cp_PlaneMenuCommand(CP_LIST_DELETE, 2);
    EXPECT_EQ(f.model.Count(), 1);
    // No world plane is stored in this model, so the remaining current plane takes over.
    EXPECT_EQ(f.active.IsSubType(ENT_QUERY_VALUE), CP_SUBTYPE_CURRENT);
}

TEST(CPPlanesTest, DialogRefusesAxesThatSpanNoPlane) {
    PlaneFixture f;
    Pt3D x(1, 0, 0), y(0, 1, 0), n(0, 0, 1), o(1, 2, 3);
    char name[16] = "keep";
    f.services.dialog = [](CPDialogRecord* r) {
        // Parallel axes have a zero cross product, so no normal can be derived. The edit is then
        // refused as a whole: neither the name nor any axis is written back.
        r->xAxis = Pt3D(2, 0, 0);
        r->yAxis = Pt3D(-4, 0, 0);  // parallel
        r->name = "changed";
        return 1;
    };
    EXPECT_EQ(cp_EditPlaneDialog(name, sizeof name, &x, &y, &n, &o, false, false), 0);
    ASSERT_EQ(f.services.messages.size(), 1u);
    EXPECT_EQ(f.services.messages[0].kind, 1);
    EXPECT_STREQ(name, "keep");
    ExpectPt(n, Pt3D(0, 0, 1));
    ExpectPt(y, Pt3D(0, 1, 0));

    f.services.dialog = [](CPDialogRecord* r) {
        EXPECT_EQ(r->options, 1 | 2);
        r->xAxis = Pt3D(2, 0, 0);
        // X is scaled to (1,0,0). Y then loses its part along X, (1,3,0) - (1,0,0) = (0,3,0), and
        // is scaled to (0,1,0). The normal follows as X ^ Y = (0,0,1).
        r->yAxis = Pt3D(1, 3, 0);  // not orthogonal
        r->name = "a much longer name than fits";
        return 1;
    };
    EXPECT_NE(cp_EditPlaneDialog(name, sizeof name, &x, &y, &n, &o, true, false), 0);
    ExpectPt(x, Pt3D(1, 0, 0));
    ExpectPt(y, Pt3D(0, 1, 0));
    ExpectPt(n, Pt3D(0, 0, 1));
    ExpectPt(o, Pt3D(1, 2, 3));
    // The 16-byte buffer takes 15 characters and the terminator; the rest of the name is cut off.
    EXPECT_EQ(std::string(name), "a much longer n");
    // The axes need not have unit length, only a nonzero cross product. A zero vector has no
    // direction and fails.
    EXPECT_TRUE(cp_SpanAxes(Pt3D(1, 0, 0), Pt3D(0, 0, 2), &n));
    EXPECT_FALSE(cp_SpanAxes(Pt3D(0, 0, 0), Pt3D(0, 0, 2), &n));
}
