// What the commands of the context menus do: hide and hide others (each one
// undo step, entities of other drawing views left alone), making a symbol on
// a fake symbol service (members stowed hidden on layer 30000, the layers as
// they were, one Undo takes it all back), the copy and instance commands on
// fake solids, the transparency switch redone by redo, the colour chooser
// cancelled, the list menu's entities becoming real selection records, and
// the edge-owner and group-body tests.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <algorithm>
#include <string>
#include <vector>

#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/selection/pick/picker.h"
#include "modeling/undo/hook/undo.h"
#include "tests/entmenu/entmenu_fixture.h"
#include "tests/support/color_dialog_user.h"

namespace torvex::test {
namespace {

class EntMenuActions : public EntMenuTest {
  protected:
    static bool Shown(const EntData* e) { return e->Flags().shown != 0; }
    bool InModel(const EntData* entity) const {
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            if (e->GetEntity() == entity)
                return true;
        return false;
    }
    static bool Live(const EntData* e) { return e->Flags().deleteState == ENT_LIVE; }
    static int32_t LiveCount() {
        int32_t live = 0;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            live += Live(e->GetEntity()) ? 1 : 0;
        return live;
    }
    void Undo() { undo_Undo(0); }
    void Redo() { undo_Redo(0); }
};

TEST_F(EntMenuActions, HideAndHideOthersAreEachOneUndoStep) {
    LineClass* a = AddLine({0, 0, 0}, {1, 0, 0});
    LineClass* b = AddLine({0, 1, 0}, {1, 1, 0});
    LineClass* c = AddLine({0, 2, 0}, {1, 2, 0});
    LineClass* sheet = AddLine({0, 3, 0}, {1, 3, 0});
    sheet->Flags().ownerViewId = 7;  // an entity of another drawing view
    gSelect->Select(a, true, 1, true);

    const int16_t before = UndoCount();
    entmenu_HideList({a, b});
    EXPECT_FALSE(Shown(a));
    EXPECT_FALSE(Shown(b));
    EXPECT_TRUE(Shown(c));
    EXPECT_EQ(a->Flags().selected, 0);
    EXPECT_EQ(gSelect->Count(), 0) << "a hidden entity keeps no record";
    EXPECT_EQ(UndoCount(), before + 1);
    Undo();
    EXPECT_TRUE(Shown(a));
    EXPECT_TRUE(Shown(b));

    entmenu_HideOthers({a});
    EXPECT_TRUE(Shown(a));
    EXPECT_FALSE(Shown(b));
    EXPECT_FALSE(Shown(c));
    EXPECT_TRUE(Shown(sheet)) << "other drawing views are left alone";
    EXPECT_EQ(UndoCount(), before + 1);
    Undo();
    EXPECT_TRUE(Shown(b));
    EXPECT_TRUE(Shown(c));
}

// Make Symbol used to record only the paste, so that Undo left a definition
// linked to members that were gone; it is one command now.
TEST_F(EntMenuActions, MakeSymbolStowsTheMembersAndOneUndoTakesItAllBack) {
    menus_.symbols = true;
    LayerClass& table = *CurrentLayerTable;
    const int16_t hidden = table.AddLayer("Hidden", 0, 0);
    table.SetVisible(hidden, 0);
    const int16_t current = table.GetCurrentIndex();
    EntRefList lines{AddLine({0, 0, 0}, {1, 0, 0}), AddLine({0, 1, 0}, {1, 1, 0}),
                     AddLine({0, 2, 0}, {1, 2, 0})};
    for (EntData* e : lines)
        gSelect->Select(e, false, 1, true);
    const int32_t entities = LiveCount();
    const int16_t commands = UndoCount();

    ASSERT_TRUE(entmenu_MakeSymbol());
    ASSERT_EQ(menus_.definitions.size(), 1u);
    EntData* symbol = menus_.definitions[0];
    std::vector<EntData*> members;
    link_ForEachParent(
        symbol, LINK_SYMBOL,
        [](EntData* m, void* out) {
            static_cast<std::vector<EntData*>*>(out)->push_back(m);
            return 1;
        },
        &members);
    ASSERT_EQ(members.size(), 3u);
    for (EntData* m : members) {
        EXPECT_EQ(m->GetLayer(), ENTMENU_SYMBOL_STOW_LAYER);
        EXPECT_NE(m->Flags().hiddenState, 0);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), m), 0) << "the definition holds copies";
    }
    EXPECT_EQ(symbol->GetLayer(), ENTMENU_SYMBOL_STOW_LAYER);
    EXPECT_NE(symbol->Flags().hiddenState, 0);
    for (EntData* e : lines) {
        EXPECT_EQ(e->Flags().hiddenState, 0) << "the selected lines stay as they were";
        EXPECT_NE(e->GetLayer(), ENTMENU_SYMBOL_STOW_LAYER);
    }
    EXPECT_EQ(table.GetCurrentIndex(), current);
    int16_t own = 0;
    table.IsVisible(hidden, &own);
    EXPECT_EQ(own, 0) << "a hidden layer stays hidden";
    table.IsVisible(current, &own);
    EXPECT_NE(own, 0);
    EXPECT_EQ(menus_.currentSymbol, 0);
    EXPECT_EQ(menus_.managerRuns, 1);
    EXPECT_EQ(UndoCount(), commands + 1);

    Undo();
    EXPECT_EQ(UndoCount(), commands);
    EXPECT_EQ(LiveCount(), entities) << "the definition and its members are gone";
    EXPECT_TRUE(!InModel(symbol) || !Live(symbol));

    // A definition that cannot be made changes nothing, the history included.
    menus_.refuseSymbol = true;
    EXPECT_FALSE(entmenu_MakeSymbol());
    EXPECT_EQ(UndoCount(), commands);
}

TEST_F(EntMenuActions, CopiesAndInstancesOfSolids) {
    EntData* root = AddOfType(ENT_SOLID, SOLID_HISTORY_HOLDER);
    EntData* solid = AddOfType(ENT_SOLID, SOLID_PLAIN);
    EntData* feature = AddOfType(ENT_SOLID, SOLID_PLAIN);
    menus_.roots[solid] = root;
    menus_.history[solid] = {feature};
    const int32_t count = LiveCount();
    const int16_t commands = UndoCount();

    // The instance is made of the solid's root solid, selected, one step.
    entmenu_InstanceSolid(solid);
    ASSERT_EQ(menus_.instanceOf, std::vector<EntData*>{root});
    ASSERT_EQ(LiveCount(), count + 1);
    EntData* instance = ModelList->TailEntity();
    EXPECT_EQ(instance->IsSubType(), SOLID_INSTANCE);
    EXPECT_EQ(instance->Flags().selected, 1);
    EXPECT_EQ(UndoCount(), commands + 1);
    Undo();
    EXPECT_FALSE(InModel(instance) && Live(instance));

    // Copy with history: the copy and the copies of its history, undone as one.
    entmenu_CopyWithHistory(solid);
    EXPECT_EQ(LiveCount(), count + 2);
    EXPECT_EQ(gSelect->Count(), 1);
    EntData* copy = gSelect->Record(0).entity;
    EXPECT_NE(copy, solid);
    EXPECT_EQ(UndoCount(), commands + 1);
    Undo();
    EXPECT_EQ(LiveCount(), count);

    // Detach: the instance deleted, an independent copy selected; undo brings it back.
    EntData* made = AddOfType(ENT_SOLID, SOLID_INSTANCE);
    menus_.sources[made] = solid;
    entmenu_SelectInstanceSource(made);
    EXPECT_EQ(solid->Flags().selected, 1);
    gSelect->DeselectAll(true);
    const int16_t beforeDetach = UndoCount();
    entmenu_DetachInstance(made);
    EXPECT_EQ(made->Flags().deleteState, ENT_DELETED);
    ASSERT_EQ(gSelect->Count(), 1);
    EntData* independent = gSelect->Record(0).entity;
    EXPECT_EQ(independent->IsSubType(), SOLID_PLAIN);
    EXPECT_EQ(UndoCount(), beforeDetach + 1);
    Undo();
    EXPECT_EQ(made->Flags().deleteState, ENT_LIVE);
    EXPECT_FALSE(InModel(independent) && Live(independent));

    // A solid that is no instance has no source to select; a failed copy adds nothing.
    gSelect->DeselectAll(true);
    entmenu_SelectInstanceSource(solid);
    EXPECT_EQ(gSelect->Count(), 0);
    menus_.refuseCopies = true;
    const int16_t now = UndoCount();
    entmenu_CopyWithHistory(solid);
    EXPECT_EQ(UndoCount(), now);
}

// The switch used to change the flag after its step had closed, so that redo
// could not repeat it; it changes inside the step now.
TEST_F(EntMenuActions, TheTransparencySwitchIsRedone) {
    EntData* mesh = AddOfType(ENT_MESH);
    menus_.Answer(ENTMENU_BASE_ENTITY, 0);
    // Find the transparency item's number in the menu, then choose it.
    entmenu_RunForList({mesh}, nullptr, 0, 10, 10);
    int32_t item = 0;
    for (const std::string& row : menus_.Last().main)
        if (row.find(" " + Text(4726)) != std::string::npos)
            item = std::stoi(row.substr(row.find(':') + 1));
    ASSERT_GT(item, 0);
    menus_.Answer(ENTMENU_BASE_ENTITY, item);
    entmenu_RunForList({mesh}, nullptr, 0, 10, 10);
    EXPECT_EQ(mesh->Transparent(), 1);
    Undo();
    EXPECT_EQ(mesh->Transparent(), 0);
    Redo();
    EXPECT_EQ(mesh->Transparent(), 1);

    // A group holding a group that holds a mesh switches the mesh too, in the same step.
    EntData* group = AddOfType(ENT_GROUP);
    EntData* inner = AddOfType(ENT_GROUP);
    LineClass* line = AddLine({0, 0, 0}, {1, 0, 0});
    EntData* body = AddOfType(ENT_MESH);
    link_Add(inner, group, LINK_GROUP, 0, 1);
    link_Add(line, group, LINK_GROUP, 0, 1);
    link_Add(body, inner, LINK_GROUP, 0, 1);
    const int16_t before = UndoCount();
    menus_.Answer(ENTMENU_BASE_ENTITY, 0);
    entmenu_RunForList({group}, nullptr, 0, 10, 10);
    for (const std::string& row : menus_.Last().main)
        if (row.find(" " + Text(4726)) != std::string::npos)
            item = std::stoi(row.substr(row.find(':') + 1));
    menus_.Answer(ENTMENU_BASE_ENTITY, item);
    entmenu_RunForList({group}, nullptr, 0, 10, 10);
    EXPECT_EQ(group->Transparent(), 1);
    EXPECT_EQ(body->Transparent(), 1);
    EXPECT_EQ(line->Transparent(), 0) << "a curve keeps its own";
    EXPECT_EQ(UndoCount(), before + 1);
    Undo();
    EXPECT_EQ(body->Transparent(), 0);
}

TEST_F(EntMenuActions, ACancelledColourChooserChangesNothing) {
    LineClass* line = AddLine({0, 0, 0}, {1, 0, 0});
    line->Pen().SetColor(Color8(1, 2, 3));
    gSelect->Select(line, true, 1, true);
    const int16_t before = UndoCount();
    UseColorDialog([](QColorDialog* d) { d->reject(); });
    entmenu_ApplyColor({line}, 9);
    EXPECT_EQ(line->Pen().GetColor(), Color8(1, 2, 3));
    EXPECT_EQ(UndoCount(), before);
    EXPECT_EQ(gSelect->Count(), 1);
    EXPECT_EQ(line->Flags().selected, 1);
    // Confirmed, the chosen colour is one command.
    UseColorDialog([](QColorDialog* d) {
        d->setCurrentColor(QColor(10, 20, 30));
        d->accept();
    });
    entmenu_ApplyColor({line}, 9);
    EXPECT_EQ(line->Pen().GetColor(), Color8(10, 20, 30));
    EXPECT_EQ(UndoCount(), before + 1);
    EXPECT_EQ(line->Flags().selected, 1);
}

// The list menu used to leave its entities with the preview bytes 4 and 5
// and no records, so that SelList and the bytes disagreed after it.
TEST_F(EntMenuActions, TheListMenusEntitiesHoldRecordsWhenItCloses) {
    LineClass* a = AddLine({0, 0, 0}, {1, 0, 0});
    LineClass* b = AddLine({0, 1, 0}, {1, 1, 0});
    a->Flags().selected = PICK_PREVIEW_UNSELECTED;
    b->Flags().selected = PICK_PREVIEW_SELECTED;
    entmenu_RunForList({a, b}, nullptr, 0, 10, 10);
    ASSERT_EQ(gSelect->Count(), 2);
    EXPECT_EQ(gSelect->Record(0).entity, a);
    EXPECT_EQ(gSelect->Record(1).entity, b);
    EXPECT_EQ(a->Flags().selected, 1);
    EXPECT_EQ(b->Flags().selected, 1);
    // After hiding them, none is left selected.
    gSelect->DeselectAll(true);
    a->Flags().selected = PICK_PREVIEW_UNSELECTED;
    b->Flags().selected = PICK_PREVIEW_UNSELECTED;
    menus_.Answer(ENTMENU_BASE_ENTITY, ENTMENU_ITEM_HIDE);
    entmenu_RunForList({a, b}, nullptr, 0, 10, 10);
    EXPECT_EQ(gSelect->Count(), 0);
    EXPECT_EQ(a->Flags().selected, 0);
}

// An edge curve of a solid: a line standing for edge 5 with its middle at x.
class EdgeLine : public LineClass {
  public:
    EdgeLine(double x, int32_t edge) : LineClass(Start(x), End(x)) { SetEdgeId(edge); }

  private:
    static const Pt3D* Start(double x) {
        static thread_local Pt3D p;
        p = Pt3D(x - 1, 0, 0);
        return &p;
    }
    static const Pt3D* End(double x) {
        static thread_local Pt3D p;
        p = Pt3D(x + 1, 0, 0);
        return &p;
    }
};

class EdgeServices : public RecordingMenuServices {
  public:
    void EdgeCurves(EntData& body, std::vector<EntData*>* out) override {
        for (EntData* e : edges[&body])
            out->push_back(e);
    }
    std::map<EntData*, std::vector<EntData*>> edges;
};

TEST_F(EntMenuActions, EdgeOwnersAndGroupBodies) {
    EdgeServices services;
    entmenu_SetServices(&services);
    EntData* hiddenSolid = AddOfType(ENT_SOLID, SOLID_PLAIN);
    EntData* first = AddOfType(ENT_SOLID, SOLID_PLAIN);
    EntData* second = AddOfType(ENT_SOLID, SOLID_PLAIN);
    hiddenSolid->Flags().shown = 0;
    EdgeLine hiddenEdge(50, 5), farEdge(10, 5), nearEdge(0, 5), sameEdge(0.0005, 5);
    services.edges[hiddenSolid] = {&hiddenEdge};
    services.edges[first] = {&farEdge};
    services.edges[second] = {&nearEdge};
    EdgeLine atFifty(50, 5), atZero(0, 5), otherId(0, 6), plain(0, 0);
    struct Case {
        const char* what;
        EntData* curve;
        EntData* owner;
    } cases[] = {
        {"a curve of no edge has no owner", &plain, nullptr},
        {"the edge of a hidden solid has no owner", &atFifty, nullptr},
        {"the solid whose edge curve has the same middle", &atZero, second},
        {"another edge id matches nothing", &otherId, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(entmenu_FindEdgeOwner(c.curve), c.owner) << c.what;
    // Two solids with the same edge id: the first in model order within 0.001 owns it.
    services.edges[first] = {&farEdge, &sameEdge};
    EXPECT_EQ(entmenu_FindEdgeOwner(&atZero), first);

    // A click that hit edge 5 of a solid: its menu lists the edge curve's properties.
    PickResult& hit = gSelect->HitScratch[0];
    hit.Clear();
    hit.entity = second;
    hit.kind = PICK_KIND_EDGE;
    hit.AddId(5);
    gSelect->hitCount = 1;
    EXPECT_EQ(entmenu_FindPickedEdgeCurve(second), &nearEdge);
    EXPECT_EQ(entmenu_FindPickedEdgeCurve(first), nullptr) << "the hit is another solid's";
    entmenu_RunForList({second}, nullptr, 0, 10, 10);
    const std::vector<std::string>& rows = services.Last().main;
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                            [](const std::string& row) { return row.find(Text(618)) != std::string::npos; }),
              1)
        << "the edge curve's length";
    entmenu_SetServices(&menus_);

    EntData* lines = AddOfType(ENT_GROUP);
    link_Add(AddLine({0, 0, 0}, {1, 0, 0}), lines, LINK_GROUP, 0, 1);
    EntData* outer = AddOfType(ENT_GROUP);
    EntData* middle = AddOfType(ENT_GROUP);
    link_Add(middle, outer, LINK_GROUP, 0, 1);
    link_Add(AddOfType(ENT_MESH), middle, LINK_GROUP, 0, 1);
    EntData* withSolid = AddOfType(ENT_GROUP);
    link_Add(AddOfType(ENT_SOLID), withSolid, LINK_GROUP, 0, 1);
    struct GroupCase {
        const char* what;
        EntData* entity;
        bool holds;
    } groups[] = {{"a group of lines", lines, false},
                  {"a group in a group with a mesh", outer, true},
                  {"a group with a solid", withSolid, true},
                  {"a solid is no group", first, false}};
    for (const GroupCase& g : groups)
        EXPECT_EQ(entmenu_GroupHoldsBody(g.entity), g.holds) << g.what;
}

}  // namespace
}  // namespace torvex::test
