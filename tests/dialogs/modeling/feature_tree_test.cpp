// The Design Explorer's Feature Tree page in the program's wiring (Qt offscreen):
//   - golden outlines (indent, prefix, text, suffix, picture, badge) of feature
//     chains, a Boolean of two tools, render and output link groups, a link
//     cycle, badges and a profile below its extrusion; building never changes
//     the model, even for a chain without its history holder;
//   - every picture a row can show is shipped;
//   - the update request's gates against its three modes; emptying the tree
//     empties the item table;
//   - an entity freed while shown leaves rows that name nothing;
//   - expanded rows survive a rebuild, an entity shown twice comes back
//     expanded when either row was;
//   - over real bodies: selecting a drilled block's hole selects exactly the
//     hole's new faces and marks its new edges, the base block adds none and a
//     blend's faces are its own;
//   - the context menu's entries per kind and place, what it offers, its
//     dispatch (refresh, a deleted entity, a dismissed menu), the properties
//     guard and the double click;
//   - renaming in place: refusals keep the old name with a message and no undo
//     step; an accepted name is kept by the saved document.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/dialogs/modeling/DELayerMgrCtlPg.h"
#include "modeling/dialogs/modeling/DesignExplorer.h"
#include "modeling/dialogs/modeling/featuretree/DEObjectsCtlPg.h"
#include "modeling/dialogs/modeling/featuretree/FeatureTreeBuild.h"
#include "modeling/dialogs/modeling/featuretree/FeatureTreeIcons.h"
#include "modeling/dialogs/modeling/featuretree/FeatureTreeMenu.h"
#include "modeling/dialogs/modeling/featuretree/FeatureTreeSelect.h"
#include "modeling/dialogs/modeling/featuretree/FeatureTreeTexts.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "modeling/main/program_featurecmds.h"
#include "modeling/ports/designexplorer_port.h"
#include "modeling/ports/editobject_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/blends/blend_feature.h"
#include "modeling/ui/treectl/treectl.h"
#include "modeling/win2d/win2d_bitmap.h"
#include "platform/kernel/bodies/body.h"
#include "platform/kernel/geometry/fingerprint.h"
#include "tests/dialogs/properties/entedit_fixture.h"
#include "tests/dialogs/properties/entedit_steps.h"
#include "tests/support/folder_roots.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

using Lines = std::vector<std::string>;

// The fixture opens the explorer window on its Feature Tree page for each test and offers two sets
// of helpers: one puts entities and links into the model, the other reads the rows back as text or
// pointers. Tests that compare whole trees go through Rebuilt; tests about rows not yet made call
// the page's Rebuild directly, because reading an outline makes the rows.
class FeatureTreeTest : public EntEditFixture {
  protected:
    void SetUp() override {
        EntEditFixture::SetUp();
        // A fatal failure in the base SetUp leaves only that function, so it has to be asked for
        // here before the window is opened on a half-prepared program.
        if (HasFatalFailure())
            return;
        ASSERT_EQ(DesignExplorer_Show(1, DE_FEATURE_PAGE_ID), 1);
        ASSERT_NE(Page(), nullptr) << "the program makes the Feature Tree the first page";
        ASSERT_EQ(DesignExplorer_Dialog()->CurrentPageId(), DE_FEATURE_PAGE_ID);
    }
    // The window goes first, then the remembered expansion, then the base fixture. The expansion
    // is kept apart from the rows and outlives them, so without clearing it one test's collapsed
    // rows could show up in the next.
    void TearDown() override {
        DesignExplorer_Show(0, 0);
        FeatureTree_ForgetExpansion();
        EntEditFixture::TearDown();
    }

    // Looked up anew at each use, because the page is null once the window has been closed with
    // DesignExplorer_Show(0, 0).
    static kelDEObjectsCtlPgC* Page() { return FeatureTree_Page(); }
    static kelTreeControl* Tree() { return Page()->GetTreeControl(); }

    // The entity is handed back with its own type so that calls can be nested. A null name leaves
    // the entity unnamed, which the long chain uses for its features.
    template <typename T>
    T* Put(T* entity, const char* name) {
        entity->Flags().shown = 1;
        if (name != nullptr)
            entity->SetName(name);
        EXPECT_TRUE(ModelList->Append(entity));
        return entity;
    }
    // A solid of the subtype that is never built (the outlines need no body).
    SolidClass* Solid(uint8_t subType, const char* name) {
        auto* solid = new SolidClass();
        solid->SetSubType(subType);
        // Marked as prepared, so that drawing it never tries to build it.
        solid->data.BuildState = 1;
        return Put(solid, name);
    }
    // The link runs from the earlier solid to the new one and carries the history state. That
    // state puts the two beside each other in the chain; an input linked with the normal state
    // shows below the row that uses it. Returning the new solid lets the next call build on it.
    SolidClass* Feature(EntData* before, uint8_t subType, const char* name, uint8_t link = LINK_SOLID_HOLE) {
        SolidClass* solid = Solid(subType, name);
        link_Add(before, solid, link, 0, LINK_STATE_HISTORY);
        return solid;
    }
    // The tests pass the chain's first solid here, and the holder then becomes the row the flat
    // chain hangs below. It is linked with the normal state, so it counts as an output of the
    // block but not as a step of its history.
    SolidClass* Holder(EntData* top, const char* name) {
        SolidClass* holder = Solid(SOLID_HISTORY_HOLDER, name);
        holder->Flags().hiddenState = 1;
        link_Add(top, holder, LINK_SOLID_HISTORY, 0, LINK_STATE_NORMAL);
        return holder;
    }
    EntData* Named(int32_t type, uint8_t subType, const char* name) {
        EntData* e = AddOfType(type, subType);
        e->Flags().shown = 1;
        e->SetName(name);
        return e;
    }

    // The rows depth first, collapsed branches included.
    static Lines Outline() {
        // GetTreeData makes the rows the view has not reached yet, so after an outline the whole
        // tree exists. A test that checks for rows still unmade must do so before calling this.
        Lines lines;
        // A row without children has a null child tree, which ends the recursion. As an example, a
        // suppressed hole at depth 1 gives two spaces, its name and suffix, the picture and the
        // badge: "  Hole [1/1/1] #1071 !3".
        std::function<void(kelTree*, int)> walk = [&](kelTree* list, int depth) {
            for (int32_t i = 0; list != nullptr && i < list->GetCount(); ++i) {
                kelTreeItem* row = list->GetItem(i);
                std::string line(static_cast<size_t>(depth) * 2, ' ');
                if (const char* prefix = row->GetPrefix())
                    line += prefix;
                // A row without text adds an empty string, since appending a null pointer to a
                // std::string is undefined.
                line += row->GetText(nullptr, 0) != nullptr ? row->GetText(nullptr, 0) : "";
                if (const char* suffix = row->GetSuffix())
                    line += suffix;
                line += " #" + std::to_string(row->GetIcon(false));
                // Badge 0 means no badge and is left out, so an expected line without an
                // exclamation mark also checks that the row carries none.
                if (row->GetBadge() != 0)
                    line += " !" + std::to_string(row->GetBadge());
                lines.push_back(line);
                walk(row->GetChildTree(), depth + 1);
            }
        };
        walk(Tree()->GetTreeData(), 0);
        return lines;
    }
    // Selection comes before the rebuild because the tree is built from what is selected. The
    // outline returned has made the remaining rows as a side effect.
    Lines Rebuilt(const std::vector<EntData*>& selected) {
        SelectOnly(selected);
        Page()->Rebuild(FEATURETREE_REBUILD);
        return Outline();
    }
    // One entity can have several rows, for example a profile used by two extrusions; n picks
    // among them in table order. The result is null when the entity has no row or fewer than n + 1
    // of them.
    static kelDEObjsTreeItem* RowOf(const EntData* entity, size_t n = 0) {
        const std::vector<kelDEObjsTreeItem*>* rows = FeatureTree_ItemsOf(entity);
        return rows != nullptr && rows->size() > n ? (*rows)[n] : nullptr;
    }
    static int32_t ModelCount() {
        int32_t n = 0;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            ++n;
        return n;
    }
};

// ---- contents ----

TEST_F(FeatureTreeTest, OutlinesShowChainsInputsLinkGroupsCyclesAndBadges) {
    // The model is made by a function and not ahead of time, because the loop empties the model
    // before each case and would delete entities built earlier.
    struct Case {
        const char* what;
        std::function<std::vector<EntData*>()> make;
        Lines expected;
    };
    // In these outlines the three numbers in brackets agree with the links made: links into the
    // entity, links out of it, and how many of those going out carry the history state. The block
    // of the first case has none coming in, goes out to the holder and to the hole, and only the
    // hole's link is history, hence [0/2/1].
    const Case cases[] = {
        {"block, hole, blend: the holder with the flat chain, newest first",
         [this]() -> std::vector<EntData*> {
             // The last feature made is the one selected, and the chain is found from it back to
             // the block. The holder is linked to the block before the features exist, yet shows
             // above them.
             SolidClass* block = Solid(solidsub::block, "Block");
             Holder(block, "Part");
             SolidClass* hole = Feature(block, solidsub::holePlain, "Hole");
             return {Feature(hole, 235, "Blend", LINK_SOLID_FILLET)};
         },
         {"Part [1/0/0] #297", "  Blend [1/0/0] #1083", "  Hole [1/1/1] #1071", "  Block [0/2/1] #5020"}},
        {"a Boolean of two tools: the tools below the Boolean, the last linked first",
         [this]() -> std::vector<EntData*> {
             SolidClass* block = Solid(solidsub::block, "Block");
             Holder(block, "Part");
             SolidClass* tool1 = Solid(solidsub::block, "Tool 1");
             SolidClass* tool2 = Solid(solidsub::block, "Tool 2");
             // The block reaches the Boolean by a history link and stays in the flat chain, while
             // the tools come in by normal links and nest one level deeper. The three incoming
             // links together give [3/0/0].
             SolidClass* join = Feature(block, 200, "Union", LINK_SURFACE_BOOLEAN);
             link_Add(tool1, join, LINK_SURFACE_BOOLEAN, 0, LINK_STATE_NORMAL);
             link_Add(tool2, join, LINK_SURFACE_BOOLEAN, 0, LINK_STATE_NORMAL);
             return {join};
         },
         {"Part [1/0/0] #297", "  Union [3/0/0] #1080", "    Tool 2 [0/1/0] #5020",
          "    Tool 1 [0/1/0] #5020", "  Block [0/2/1] #5020"}},
        {"a render group of 2: render properties and a decal",
         [this]() -> std::vector<EntData*> {
             // Two render links are enough for a group row. The members sit at depth 2, which is
             // four spaces, and the fifth space in the expected lines comes from the row itself.
             SolidClass* block = Solid(solidsub::block, "Block");
             link_Add(block, Named(ENT_RENDER_PROPS, 0, "Finish"), LINK_RENDER_PROPS, 0, LINK_STATE_NORMAL);
             link_Add(block, Named(ENT_RENDER_DECAL, 0, "Label"), LINK_RENDER_DECAL, 0, LINK_STATE_NORMAL);
             return {block};
         },
         {"Block [0/2/0] #5020", "  >>>> [+2] Render Links #296", "     Finish [1/0/0] #6149",
          "     Label [1/0/0] #6142"}},
        {"one render-properties entity shows directly below its solid",
         [this]() -> std::vector<EntData*> {
             // With a single render link no group row is made, so the properties stand at depth 1:
             // two spaces of indent plus the one that render rows bring themselves.
             SolidClass* block = Solid(solidsub::block, "Block");
             link_Add(block, Named(ENT_RENDER_PROPS, 0, "Finish"), LINK_RENDER_PROPS, 0, LINK_STATE_NORMAL);
             return {block};
         },
         {"Block [0/1/0] #5020", "   Finish [1/0/0] #6149"}},
        {"an output group of 3: constraint, hatch, dimension, their own outputs not again",
         [this]() -> std::vector<EntData*> {
             // The line has three different kinds of output link, and they are gathered under one
             // group row in the order they were linked.
             LineClass* line = AddLine(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
             line->Flags().shown = 1;
             line->SetName("Edge");
             link_Add(line, Named(ENT_DCM, 0, "Fixed"), LINK_CONSTRAINTS, 0, LINK_STATE_NORMAL);
             link_Add(line, Named(ENT_HATCH, 0, "Fill"), LINK_HATCH, 0, LINK_STATE_NORMAL);
             link_Add(line, Named(ENT_DIMENSION, 'M', "D1"), LINK_DIMENSION, 0, LINK_STATE_NORMAL);
             return {line};
         },
         {"Edge [0/3/0] #400", "  >>>> [+3] Output Links #296", "    Fixed [1/0/0] #6129",
          "    Fill [1/0/0] #259", "    D1 [1/0/0] #1200"}},
        {"a link cycle stops once, the repeat marked failed",
         [this]() -> std::vector<EntData*> {
             // Each line is the other's input. The walk goes from A to B and meets A again at
             // depth 2, where it stops; that third row gets badge 4, the same number a failed
             // feature shows below.
             LineClass* a = AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
             LineClass* b = AddLine(Pt3D(1, 0, 0), Pt3D(2, 0, 0));
             for (LineClass* l : {a, b})
                 l->Flags().shown = 1;
             a->SetName("A");
             b->SetName("B");
             link_Add(a, b, LINK_DATA, 0, LINK_STATE_NORMAL);
             link_Add(b, a, LINK_DATA, 0, LINK_STATE_NORMAL);
             return {a};
         },
         {"A [1/1/0] #400", "  B [1/1/0] #400", "    A [1/1/0] #400 !4"}},
        {"suppressed and failed features, and one waiting for a rebuild",
         [this]() -> std::vector<EntData*> {
             // Each solid of the chain is put in a different state, so the case also shows that
             // badges do not spread to neighbours: waiting gives 2, suppressed 3 and failed 4.
             SolidClass* block = Solid(solidsub::block, "Block");
             block->Flags().needsRegen = 1;
             Holder(block, "Part");
             SolidClass* hole = Feature(block, solidsub::holePlain, "Hole");
             hole->SuppressState() = SOLID_SUPPRESSED;
             SolidClass* blend = Feature(hole, 235, "Blend", LINK_SOLID_FILLET);
             blend->SuppressState() = SOLID_FAILED;
             return {blend};
         },
         {"Part [1/0/0] #297", "  Blend [1/0/0] #1083 !4", "  Hole [1/1/1] #1071 !3",
          "  Block [0/2/1] #5020 !2"}},
        {"an extrusion without a holder shows with its profile below it",
         [this]() -> std::vector<EntData*> {
             // The circle is joined by a normal link and not by history, so it is an input and
             // shows below the extrusion. No holder row is made up to stand above them.
             CircleClass* circle = AddCircle(Pt3D(0, 0, 0), 1.0);
             circle->Flags().shown = 1;
             circle->SetName("Profile");
             SolidClass* extrusion = Solid(4, "Extrusion");
             link_Add(circle, extrusion, LINK_SOLID_EXTRUDE_VEC, 0, LINK_STATE_NORMAL);
             return {extrusion};
         },
         {"Extrusion [1/0/0] #1059", "  Profile [0/1/0] #7000"}},
        {"a chain without its holder is shown from its top solid",
         [this]() -> std::vector<EntData*> {
             // Without a holder the block takes its place at the top and still ends the chain
             // below, so the same block has two rows with the same counts.
             SolidClass* block = Solid(solidsub::block, "Block");
             return {Feature(block, solidsub::holePlain, "Hole")};
         },
         {"Block [0/1/1] #5020", "  Hole [1/0/0] #1071", "  Block [0/1/1] #5020"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The selection is dropped before the entities are deleted, so that it does not go on
        // naming entities that no longer exist.
        gSelect->DeselectAll(false);
        EntListClass::DeleteAll(ModelList);
        const std::vector<EntData*> selected = k.make();
        // Taken after the case has made its entities and before the tree is built, so that any
        // difference later comes from the building.
        const int32_t entities = ModelCount();
        const int16_t undo = UndoCount();
        EXPECT_EQ(Rebuilt(selected), k.expected);
        EXPECT_EQ(ModelCount(), entities) << "building adds nothing to the model";
        EXPECT_EQ(UndoCount(), undo);
        // The rows are removed before the next round deletes the entities they stand for.
        Page()->Rebuild(FEATURETREE_EMPTY);
    }
}

// Every picture a row can show is shipped: each id the icon tables, their
// fallbacks and the link-group rows name loads from the program's bitmaps, large
// enough to fill the icon column once its frame is cut away.
TEST_F(FeatureTreeTest, EveryPictureARowCanShowIsShipped) {
    // For the length of this test the program's data folder is the one in the source tree, so the
    // pictures loaded are those kept there.
    FolderRoots roots({{"TORVEX_DATA_DIR", std::string(TORVEX_SOURCE_DATA_DIR)}});
    std::vector<uint32_t> ids = FeatureTree_IconIds();
    // A lower bound: new kinds may add pictures without touching the test, while a table that
    // shrinks is noticed.
    EXPECT_GE(ids.size(), 190u) << "the tables lost rows";
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    // The group picture is not expected in the tables and is added by hand. It goes in after the
    // order check, because at the end of the list it need not be in order.
    ids.push_back(FEATURETREE_GROUP_ICON);
    for (const uint32_t id : ids) {
        const Win2dImage picture = win_LoadBitmapResource(static_cast<int32_t>(id));
        // Starting from zero makes the size checks fail as well when a picture cannot be read, and
        // the message then names its id.
        int width = 0, height = 0;
        EXPECT_TRUE(win_GetBitmapSize(&picture, &width, &height)) << "no picture " << id;
        EXPECT_GE(width, 16) << id;
        EXPECT_GE(height, 16) << id;
    }
    // The default is what an unknown kind shows; a null entity shows it too.
    EXPECT_EQ(FeatureTree_IconFor(nullptr), FEATURETREE_ICON_DEFAULT);
}

TEST_F(FeatureTreeTest, AChainOfAHundredThousandFeaturesShowsFlatAndItsRowsAreMadeAsTheyAreReached) {
    // Deeper than any call stack holds frames for: the chain is walked without
    // one call per feature. Three features carry an input line each.
    constexpr int kFeatures = 100000;
    SolidClass* block = Solid(solidsub::block, "Block");
    Holder(block, "Part");
    std::vector<EntData*> features;
    std::vector<EntData*> inputs;
    // Holds the newest solid so far, the one the next feature is linked to; after the loop it is
    // the top of the chain and the only entity selected.
    EntData* last = block;
    for (int i = 0; i < kFeatures; ++i) {
        last = Feature(last, solidsub::holePlain, nullptr);
        features.push_back(last);
        // The oldest, the middle and the newest feature, numbers 0, 50000 and 99999, each get a
        // line. Inputs at both ends and in between show whether rows keep their order across the
        // whole chain.
        if (i == 0 || i == kFeatures / 2 || i == kFeatures - 1) {
            LineClass* line = AddLine(Pt3D(i, 0, 0), Pt3D(i, 1, 0));
            line->Flags().shown = 1;
            link_Add(line, last, LINK_DATA, 0, LINK_STATE_NORMAL);
            inputs.push_back(line);
        }
    }
    SelectOnly({last});
    Page()->Rebuild(FEATURETREE_REBUILD);
    // The rebuild makes the rows the view shows; the tree counts the others
    // in its height and makes them when it is walked.
    const int32_t rows = kFeatures + 2 + static_cast<int32_t>(inputs.size());
    // The count is 100000 features, the holder, the block and 3 input lines, 100005 in all. It is
    // right although most of the rows do not exist yet, which the next check confirms.
    EXPECT_EQ(Tree()->GetRowCount(), rows);
    EXPECT_FALSE(FeatureTree_AllRowsMade());
    // The height is worked out from the count alone. Each row takes one unit more than its nominal
    // height.
    int32_t height = 0;
    Tree()->GetCanvasMetrics(nullptr, &height, nullptr);
    EXPECT_EQ(height, rows * (KEL_TREE_ROW_HEIGHT + 1));
    // Asking for the tree data is what makes the remaining rows, so the checks for an incomplete
    // tree have to stand above this line.
    kelTree* top = Tree()->GetTreeData();
    EXPECT_TRUE(FeatureTree_AllRowsMade());
    EXPECT_EQ(Tree()->GetRowCount(), rows);
    // The only top-level row is the holder. Everything else hangs below it, which is why the chain
    // has one row more than there are features: the block closes it.
    ASSERT_EQ(top->GetCount(), 1);
    kelTree* chain = top->GetItem(0)->GetChildTree();
    ASSERT_NE(chain, nullptr);
    ASSERT_EQ(chain->GetCount(), kFeatures + 1) << "every feature and the block beside each other";
    EXPECT_EQ(static_cast<kelDEObjsTreeItem*>(chain->GetItem(0))->Entity(), features.back());
    EXPECT_EQ(static_cast<kelDEObjsTreeItem*>(chain->GetItem(kFeatures))->Entity(), block);
    // The rows are made in the order they show: the holder, the newest
    // feature with its input, down to the oldest feature with its input and
    // the block.
    std::vector<const EntData*> made;
    // The item table is in the order the rows were made. Of 100005 entries, number 0 is the
    // holder, 1 the newest feature, 2 its line, 100002 the oldest feature, 100003 its line and
    // 100004 the block.
    for (const auto& [entity, row] : FeatureTree_ItemTable())
        made.push_back(entity);
    ASSERT_EQ(made.size(), static_cast<size_t>(rows));
    EXPECT_EQ(made[1], features.back());
    EXPECT_EQ(made[2], inputs[2]);
    EXPECT_EQ(made[made.size() - 3], features.front());
    EXPECT_EQ(made[made.size() - 2], inputs[0]);
    EXPECT_EQ(made.back(), block);
    // The middle line, far outside the view when the tree was built, must still know the feature
    // it belongs to, number 50000.
    EXPECT_EQ(RowOf(inputs[1])->LogicalParent(), RowOf(features[kFeatures / 2]));
}

TEST_F(FeatureTreeTest, TwoSelectedEntitiesShowTheLaterCreatedFirstAndNothingSelectedShowsNothing) {
    LineClass* first = AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass* second = AddLine(Pt3D(0, 1, 0), Pt3D(1, 1, 0));
    first->SetName("First");
    second->SetName("Second");
    // The lines are passed in the order they were made and come back reversed. Neither has links,
    // so all three counts are 0.
    EXPECT_EQ(Rebuilt({first, second}), (Lines{"Second [0/0/0] #400", "First [0/0/0] #400"}));
    // An empty selection must clear what the call above left, both in the tree and in the item
    // table.
    EXPECT_TRUE(Rebuilt({}).empty());
    EXPECT_TRUE(FeatureTree_ItemTable().empty());
}

// ---- requests ----

TEST_F(FeatureTreeTest, UpdateRequestsRebuildOnlyThroughEveryGateAndModeOneOnlyRepaintsBadges) {
    // Despite its name the entity is a plain line; one row is enough to watch a badge and a
    // rebuild count.
    LineClass* block = AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    SelectOnly({block});
    // Remembered so that the last gate can put the real window number back after setting it to -1.
    const int16_t drawWindow = globals->CurDrawWindow;
    // Each gate can be closed and opened by itself. Only one is closed at a time while the others
    // stay open, so a request that slips through points at the gate that failed.
    struct Gate {
        const char* what;
        std::function<void()> close;
        std::function<void()> open;
    };
    // Show(-1, 0) hides the window but keeps its page and rows, which the loop goes on reading.
    // Show(0, 0), used at the end of the test, takes the page away.
    const Gate gates[] = {
        {"window hidden", [] { DesignExplorer_Show(-1, 0); },
         [] { DesignExplorer_Show(1, DE_FEATURE_PAGE_ID); }},
        {"the layer page in front", [] { DesignExplorer_Dialog()->SelectPage(DELAYER_PAGE_ID); },
         [] { DesignExplorer_Dialog()->SelectPage(DE_FEATURE_PAGE_ID); }},
        {"tree-refresh flag clear", [] { globals->ExplorerRefreshEnabled = 0; },
         [] { globals->ExplorerRefreshEnabled = 1; }},
        {"no drawing window", [] { globals->CurDrawWindow = -1; },
         [drawWindow] { globals->CurDrawWindow = drawWindow; }},
    };
    for (const Gate& gate : gates) {
        SCOPED_TRACE(gate.what);
        for (int mode : {FEATURETREE_REBUILD, FEATURETREE_BADGES}) {
            gate.close();
            // The flag would give the row a badge as soon as anything repainted it, so a badge
            // still at 0 shows that a closed gate stops mode 1 as well as mode 0.
            block->Flags().needsRegen = 1;
            const int32_t before = Page()->RebuildCount();
            DesignExplorer_UpdateTree(mode);
            EXPECT_EQ(Page()->RebuildCount(), before);
            EXPECT_TRUE(Page()->NeedsRebuild()) << "the request is kept for later";
            ASSERT_NE(RowOf(block), nullptr);
            EXPECT_EQ(RowOf(block)->GetBadge(), 0) << "mode " << mode;
            gate.open();
            block->Flags().needsRegen = 0;
            // The kept request is settled here, with the flag already cleared, so the next round
            // starts with nothing pending and a row without a badge.
            Page()->Rebuild(FEATURETREE_REBUILD);
        }
    }
    // Every gate open: mode 0 rebuilds, mode 1 repaints the badges alone.
    int32_t before = Page()->RebuildCount();
    DesignExplorer_UpdateTree(FEATURETREE_REBUILD);
    EXPECT_EQ(Page()->RebuildCount(), before + 1);
    EXPECT_FALSE(Page()->NeedsRebuild());
    // Fetched after the rebuild. Comparing the pointer later shows that the badge refresh changed
    // this very row and did not make a new one.
    kelDEObjsTreeItem* row = RowOf(block);
    block->Flags().needsRegen = 1;
    before = Page()->RebuildCount();
    DesignExplorer_UpdateTree(FEATURETREE_BADGES);
    EXPECT_EQ(Page()->RebuildCount(), before);
    EXPECT_EQ(RowOf(block), row) << "the rows stay";
    EXPECT_EQ(row->GetBadge(), FEATURETREE_BADGE_REGEN);

    // Mode 2 empties the tree and its table, even while the window is hidden,
    // so that a later badge refresh meets no row of the model that went.
    DesignExplorer_Show(-1, 0);
    // The window is hidden at this point, so a rebuild would be held back as above. Emptying is
    // not, because rows must not outlast the model they name.
    DesignExplorer_UpdateTree(FEATURETREE_EMPTY);
    EXPECT_EQ(Tree()->GetTreeData()->GetCount(), 0);
    EXPECT_TRUE(FeatureTree_ItemTable().empty());
    FeatureTree_UpdateBadges();
    // Without the window every request does nothing.
    DesignExplorer_Show(0, 0);
    // With the page gone, the two port calls that follow have no result to check; the test passes
    // when they return without touching the missing page.
    EXPECT_EQ(FeatureTree_Page(), nullptr);
    designexplorer_Port().RefreshTree(0);
    designexplorer_Port().UpdateTree(1);
}

TEST_F(FeatureTreeTest, AnEntityFreedWhileItsRowsShowLeavesRowsThatNameNothing) {
    LineClass* line = AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    line->SetName("Edge");
    Rebuilt({line});
    kelDEObjsTreeItem* row = RowOf(line);
    ASSERT_NE(row, nullptr);
    // Deselecting comes first and removal from the list second, so nothing else still refers to
    // the line when it is deleted. The list gives up the entity without freeing it.
    gSelect->DeselectAll(false);
    ModelList->RemoveEntity(line);
    delete line;
    // The row stays in the tree until the next rebuild, so the pointer fetched earlier can still
    // be asked. It has let go of its entity by itself, with no call on the page in between.
    EXPECT_EQ(row->Entity(), nullptr);
    EXPECT_EQ(FeatureTree_ItemsOf(line), nullptr);
    EXPECT_TRUE(FeatureTree_ItemTable().empty());
    EXPECT_TRUE(Page()->NeedsRebuild());
    EXPECT_STREQ(row->GetText(nullptr, 0), "Edge") << "the row keeps its last text";
    // The badge refresh and a full redraw both go over rows without an entity here. The click
    // handlers below answer 0, which means not handled.
    FeatureTree_UpdateBadges();
    Tree()->Redraw(true);
    uint32_t flags = KEL_TREE_ZONE_LABEL;
    EXPECT_EQ(row->OnContextMenu(&flags, 0, 0), 0);
    EXPECT_EQ(row->OnDoubleClick(&flags, kelPoint{0, 0}, kelRect()), 0);
}

// The rows the view does not reach are made when the tree reaches them: an
// entity freed before then leaves a row that names nothing, and the
// expansion of rows never made is kept across rebuilds as that of made ones.
TEST_F(FeatureTreeTest, RowsNotYetMadeFollowTheModelAndKeepTheirExpansion) {
    // Three hundred features with one line each are more than the view reaches, so part of the
    // rows stays unmade after a rebuild.
    constexpr int kFeatures = 300;
    SolidClass* block = Solid(solidsub::block, "Block");
    Holder(block, "Part");
    EntData* last = block;
    std::vector<LineClass*> inputs;
    for (int i = 0; i < kFeatures; ++i) {
        last = Feature(last, solidsub::holePlain, ("Hole " + std::to_string(i)).c_str());
        LineClass* line = AddLine(Pt3D(i, 0, 0), Pt3D(i, 1, 0));
        line->Flags().shown = 1;
        line->SetName(("Axis " + std::to_string(i)).c_str());
        // Referred to only: freeing it leaves the chain as it is.
        link_Add(line, last, LINK_DATA, 0, LINK_STATE_REFERENCE);
        inputs.push_back(line);
    }
    // The line has a single link, so the entity at its other end is the feature it was added to.
    // The name check that follows makes sure this really is number 0.
    SolidClass* oldest = static_cast<SolidClass*>(inputs.front()->LinkHead()->other);
    ASSERT_EQ(oldest->GetName(nullptr, 0), std::string("Hole 0"));
    SelectOnly({last});
    // Called directly and not through Rebuilt, whose outline would make the rows and leave nothing
    // to test.
    Page()->Rebuild(FEATURETREE_REBUILD);
    ASSERT_FALSE(FeatureTree_AllRowsMade());
    const int32_t rows = Tree()->GetRowCount();
    // 300 features, 300 lines, the holder and the block give 602 rows.
    EXPECT_EQ(rows, 2 * kFeatures + 2);

    // The oldest feature's input goes before its row is made.
    ModelList->RemoveEntity(inputs.front());
    delete inputs.front();
    EXPECT_TRUE(Page()->NeedsRebuild());
    EXPECT_EQ(FeatureTree_ItemsOf(inputs.front()), nullptr);
    // The oldest feature stands near the bottom of the tree. Looking up its row makes it, and its
    // child is then made for a line that has already been freed.
    kelDEObjsTreeItem* oldestRow = RowOf(oldest);
    ASSERT_NE(oldestRow, nullptr);
    ASSERT_NE(oldestRow->GetChildTree(), nullptr);
    auto* freed = static_cast<kelDEObjsTreeItem*>(oldestRow->GetChildTree()->GetItem(0));
    EXPECT_EQ(freed->Entity(), nullptr) << "the row names nothing";
    uint32_t flags = KEL_TREE_ZONE_LABEL;
    EXPECT_EQ(freed->OnContextMenu(&flags, 0, 0), 0);
    Page()->Rebuild(FEATURETREE_REBUILD);
    // Only the rebuild drops the freed line's row, leaving 601.
    EXPECT_EQ(Tree()->GetRowCount(), rows - 1);

    // A row collapsed once made stays collapsed while the rebuilds that
    // follow never make it again.
    const EntData* second = inputs[1]->LinkHead()->other;
    const EntData* middle = inputs[kFeatures / 2]->LinkHead()->other;
    // These are Hole 1 and Hole 150. Their rows have to exist before they can be collapsed, so the
    // lookup makes them.
    for (const EntData* feature : {second, middle}) {
        ASSERT_NE(RowOf(feature), nullptr);
        RowOf(feature)->SetExpanded(0, false, nullptr);
    }
    // The first pass starts from rows that were made and collapsed; the second starts from a tree
    // in which they were not made again. Both must end at 599 rows: 602 less the freed line and
    // the two lines hidden below collapsed features.
    for (int pass = 0; pass < 2; ++pass) {
        Page()->Rebuild(FEATURETREE_REBUILD);
        EXPECT_FALSE(FeatureTree_AllRowsMade());
        EXPECT_EQ(Tree()->GetRowCount(), rows - 3) << "the freed row and two below collapsed ones";
    }
    EXPECT_EQ(RowOf(second)->IsExpanded(), 0);
    EXPECT_EQ(RowOf(middle)->IsExpanded(), 0);
    // The neighbour that was not touched is still expanded, so the collapse was remembered for the
    // two features alone.
    EXPECT_EQ(RowOf(inputs[2]->LinkHead()->other)->IsExpanded(), 1);
}

// A refresh with nothing changed shows the tree as it was (its rows
// unselected, counted as a rebuild); any change a row is made from shows at
// the next refresh exactly as a build into an emptied tree shows it.
TEST_F(FeatureTreeTest, ARefreshShowsAnUnchangedTreeAgainAndEveryChangeAsAFreshBuildWould) {
    SolidClass* block = Solid(solidsub::block, "Block");
    Holder(block, "Part");
    SolidClass* hole = Feature(block, solidsub::holePlain, "Hole");
    SolidClass* blend = Feature(hole, 235, "Blend", LINK_SOLID_FILLET);
    LineClass* profile = AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    profile->Flags().shown = 1;
    profile->SetName("Axis");
    link_Add(profile, hole, LINK_DATA, 0, LINK_STATE_NORMAL);
    LineClass* other = AddLine(Pt3D(0, 2, 0), Pt3D(1, 2, 0));
    other->Flags().shown = 1;
    other->SetName("Other");
    // Kept in a variable because one of the changes below adds to it and selects again.
    std::vector<EntData*> selected{blend};
    const Lines first = Rebuilt(selected);
    ASSERT_FALSE(first.empty());

    kelDEObjsTreeItem* holeRow = RowOf(hole);
    ASSERT_NE(holeRow, nullptr);
    // The row is selected directly, so that the refresh has something to undo although nothing in
    // the model changed.
    holeRow->SetSelected(1);
    const int32_t count = Page()->RebuildCount();
    Page()->Rebuild(FEATURETREE_REBUILD);
    EXPECT_EQ(Outline(), first);
    EXPECT_EQ(RowOf(hole)->IsSelected(), 0) << "rows come back unselected";
    EXPECT_EQ(Page()->RebuildCount(), count + 1);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes add up: each one is applied to the model as the one before left it. The deleted
    // input is only marked as deleted, so its pointer stays valid for the rest of the test.
    const Change changes[] = {
        {"a feature renamed", [&] { hole->SetName("Drill"); }},
        {"a feature suppressed", [&] { hole->SuppressState() = SOLID_SUPPRESSED; }},
        {"a feature waiting for a rebuild", [&] { blend->Flags().needsRegen = 1; }},
        {"an input added", [&] { link_Add(other, blend, LINK_DATA, 0, LINK_STATE_NORMAL); }},
        {"an input deleted", [&] { profile->Flags().deleteState = ENT_DELETED; }},
        {"another entity selected",
         [&] {
             selected.push_back(other);
             SelectOnly(selected);
         }},
    };
    // The outline with each row's own text, which its width is measured on.
    const auto shown = [] {
        Lines lines = Outline();
        // The stored texts follow the outline in table order. A difference in them is found even
        // where the outline, which shows the live name, looks the same.
        for (const auto& entry : FeatureTree_ItemTable())
            lines.push_back(entry.second->GetStoredText() != nullptr ? entry.second->GetStoredText() : "");
        return lines;
    };
    // Each change is shown twice, first by refreshing the tree that is there, then by emptying it
    // and building again. The comparison with the earlier state is needed too: a change that
    // showed nowhere would make the two builds agree and prove nothing.
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        const Lines before = shown();
        c.apply();
        Page()->Rebuild(FEATURETREE_REBUILD);
        const Lines refreshed = shown();
        Page()->Rebuild(FEATURETREE_EMPTY);
        Page()->Rebuild(FEATURETREE_REBUILD);
        EXPECT_EQ(refreshed, shown());
        EXPECT_NE(refreshed, before) << "the change does not show";
    }
    // A row collapsed by hand stays collapsed through the refresh.
    ASSERT_NE(RowOf(blend), nullptr);
    // A row without children could not show a collapse, so the blend must still have the input
    // that one of the changes gave it.
    ASSERT_NE(RowOf(blend)->GetChildTree(), nullptr);
    RowOf(blend)->SetExpanded(0, false, nullptr);
    Page()->Rebuild(FEATURETREE_REBUILD);
    EXPECT_EQ(RowOf(blend)->IsExpanded(), 0);
}

TEST_F(FeatureTreeTest, ExpandedRowsSurviveARebuildAndAnEntityShownTwiceIsExpandedWhenEitherWas) {
    LineClass* edge = AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    edge->SetName("Edge");
    CircleClass* circle = AddCircle(Pt3D(0, 0, 0), 1.0);
    circle->Flags().shown = 1;
    circle->SetName("Profile");
    // The line below the circle gives both of the circle's rows something to expand.
    link_Add(edge, circle, LINK_DATA, 0, LINK_STATE_NORMAL);
    SolidClass* one = Solid(4, "One");
    SolidClass* two = Solid(4, "Two");
    // Using one circle for both solids is what gives it two rows.
    for (SolidClass* s : {one, two})
        link_Add(circle, s, LINK_SOLID_EXTRUDE_VEC, 0, LINK_STATE_NORMAL);
    Rebuilt({one, two});
    ASSERT_NE(RowOf(circle, 1), nullptr);

    struct Case {
        int16_t first;
        int16_t second;
        int16_t after;
    };
    // The four combinations: either row expanded brings both back expanded, and only two collapsed
    // rows come back collapsed. The state belongs to the entity and not to the single row, so both
    // rows agree after a rebuild.
    for (const Case& k : {Case{1, 0, 1}, Case{0, 1, 1}, Case{0, 0, 0}, Case{1, 1, 1}}) {
        SCOPED_TRACE(std::to_string(k.first) + std::to_string(k.second));
        RowOf(circle, 0)->SetExpanded(k.first, false, nullptr);
        RowOf(circle, 1)->SetExpanded(k.second, false, nullptr);
        // Its child keeps a row in the table even below a collapsed parent, so both rows of the
        // circle can still be looked up.
        RowOf(one)->SetExpanded(0, false, nullptr);
        Page()->Rebuild(FEATURETREE_REBUILD);
        EXPECT_EQ(RowOf(circle, 0)->IsExpanded(), k.after);
        EXPECT_EQ(RowOf(circle, 1)->IsExpanded(), k.after);
        EXPECT_EQ(RowOf(one)->IsExpanded(), 0) << "a collapsed row stays collapsed";
        EXPECT_EQ(RowOf(two)->IsExpanded(), 1);
    }
    // An entity that dropped out of the tree comes back as it was.
    RowOf(one)->SetExpanded(1, false, nullptr);
    RowOf(two)->SetExpanded(0, false, nullptr);
    // Solid Two loses its row in this rebuild and gets a new one in the next. Its collapsed state
    // must come from what is remembered, as no old row is left to copy it from.
    Rebuilt({one});
    Rebuilt({one, two});
    EXPECT_EQ(RowOf(two)->IsExpanded(), 0);
    EXPECT_EQ(RowOf(one)->IsExpanded(), 1);
}

// Whatever changed between two rebuilds, the tree ends exactly as a build
// into an empty tree makes it: texts, pictures, badges, expansion, selection,
// connectors, logical parents and cycle marks.
TEST_F(FeatureTreeTest, ARebuildEndsAsAFreshBuildWhateverChanged) {
    // Every row's full state, depth first.
    const auto state = [] {
        // Builds on the outline and appends to each line what it leaves out: expanded, selected,
        // item flags, cycle mark, the id of the logical parent or -1, and a plus for a child tree.
        // The counter is shared by the whole recursion; both walks go in the same order, so line n
        // and row n belong together.
        Lines lines = Outline();
        size_t n = 0;
        std::function<void(kelTree*)> walk = [&](kelTree* list) {
            for (int32_t i = 0; list != nullptr && i < list->GetCount(); ++i) {
                auto* row = static_cast<kelDEObjsTreeItem*>(list->GetItem(i));
                const kelDEObjsTreeItem* up = row->LogicalParent();
                lines[n++] += " e" + std::to_string(row->IsExpanded()) + " s" +
                              std::to_string(row->IsSelected()) + " f" + std::to_string(row->GetItemFlags()) +
                              " c" + std::to_string(row->InCycle()) + " u" +
                              std::to_string(up != nullptr ? up->EntityId() : -1) +
                              (row->GetChildTree() != nullptr ? " +" : "");
                walk(row->GetChildTree());
            }
        };
        walk(Tree()->GetTreeData());
        return lines;
    };
    CircleClass* profile = AddCircle(Pt3D(0, 0, 0), 1.0);
    profile->Flags().shown = 1;
    profile->SetName("Profile");
    SolidClass* block = Solid(solidsub::block, "Block");
    Holder(block, "Part");
    SolidClass* hole = Feature(block, solidsub::holePlain, "Hole");
    link_Add(profile, hole, LINK_DATA, 0, LINK_STATE_NORMAL);
    SolidClass* blend = Feature(hole, 235, "Blend", LINK_SOLID_FILLET);
    LineClass* other = AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    other->SetName("Other");
    // The outline is not needed here; the call only selects the blend and builds the tree.
    Rebuilt({blend});
    const Lines first = state();
    Page()->Rebuild(FEATURETREE_REBUILD);
    EXPECT_EQ(state(), first);

    // The first change puts a new feature on the chain and moves this along, so the later cases
    // link from and select the real end of the chain.
    SolidClass* top = blend;
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The cases run in order on one model and are not undone, so each starts from everything the
    // earlier ones did.
    const Case cases[] = {
        {"a feature added on top of the chain", [&] { top = Feature(top, solidsub::holePlain, "Hole 2"); }},
        {"a feature renamed", [&] { hole->SetName("Counterbore"); }},
        {"a row selected and collapsed",
         [&] {
             ASSERT_TRUE(Tree()->SelectItem(RowOf(hole), true));
             RowOf(block)->SetExpanded(0, false, nullptr);
         }},
        {"an input removed",
         [&] {
             // Both ends of a link keep a record of it, so the link is gone only after the record
             // has been removed on either side.
             link_RemoveRecordTo(hole, profile);
             link_RemoveRecordTo(profile, hole);
         }},
        {"render links added",
         [&] {
             // Two render links added together bring in a group row, which has no entity of its
             // own, besides the two entity rows.
             link_Add(block, Named(ENT_RENDER_PROPS, 0, "Finish"), LINK_RENDER_PROPS, 0, LINK_STATE_NORMAL);
             link_Add(block, Named(ENT_RENDER_DECAL, 0, "Label"), LINK_RENDER_DECAL, 0, LINK_STATE_NORMAL);
         }},
        {"the history looped", [&] { link_Add(top, block, LINK_SOLID_HOLE, 0, LINK_STATE_HISTORY); }},
        {"another entity selected beside",
         [&] {
             SelectOnly({top, other});
         }},
        {"the chain no longer selected", [&] { SelectOnly({other}); }},
        {"nothing selected", [&] { SelectOnly({}); }},
        {"the chain selected again", [&] { SelectOnly({top}); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.change();
        Page()->Rebuild(FEATURETREE_REBUILD);
        const Lines kept = state();
        // A copy, because emptying the tree clears the table. Later only the entities are
        // compared: the rows named in the copy belonged to the tree that was emptied.
        const std::vector<std::pair<EntData*, kelDEObjsTreeItem*>> table = FeatureTree_ItemTable();
        Page()->Rebuild(FEATURETREE_EMPTY);
        Page()->Rebuild(FEATURETREE_REBUILD);
        EXPECT_EQ(kept, state());
        ASSERT_EQ(table.size(), FeatureTree_ItemTable().size());
        for (size_t i = 0; i < table.size(); ++i)
            EXPECT_EQ(table[i].first, FeatureTree_ItemTable()[i].first) << i;
    }
}

// ---- selecting over real bodies ----

class FeatureTreeBodies : public FeatureTreeTest {
  protected:
    // A 10 x 10 x 2 plate with three holes through it.
    void MakeDrilledBlock() {
        // The plate reaches from z = -2 up to z = 0, so the hole points at z = 0 lie on its top
        // face.
        block_ = Put(new BlockClass(Pt3D(0, 0, -2), 10, 10, 2), "Block");
        ASSERT_EQ(block_->Update(), 1);
        hole_ = new HoleClass(solidsub::holePlain, GEI_DEPTH_THROUGH, GEI_DEPTH_BLIND);
        hole_->SetDiameter(1.0, false);
        // Links to the block and to the three points have to be in place before the update, which
        // cuts the hole from them.
        link_Add(block_, hole_, LINK_SOLID_HOLE, 0, LINK_STATE_HISTORY);
        for (const Pt3D& p : {Pt3D(-3, -3, 0), Pt3D(0, 2, 0), Pt3D(3, -1, 0)}) {
            auto* placement = new PointClass(p);
            link_Add(placement, hole_, LINK_FEATURE_POINT, 0, LINK_STATE_NORMAL);
            ModelList->Append(placement);
        }
        ASSERT_EQ(hole_->Update(), 1);
        Put(hole_, "Hole");
        // The block's body is hidden once the hole's result stands for the chain; its row can
        // still be chosen.
        block_->Flags().hiddenState = 1;
        Rebuilt({hole_});
    }
    // The chain goes on with one top edge along x rounded.
    void AddBlend() {
        blend_ = new BlendSolidClass();
        blend_->SetSubType(235);
        const tvk::Body& body = *hole_->Body();
        // The loop stops at the first edge that fits. It needs both ends at z = 0, which is the
        // top, and the same y at both ends, so that the edge runs along x; the small tolerance
        // allows for rounding.
        for (int e = 0; e < body.edgeCount() && blendEdges_ == 0; ++e) {
            tvk::EdgeEnds ends;
            if (!tvk::edgeEnds(body, e, ends) || ends.start.z < -1e-9 || ends.end.z < -1e-9 ||
                std::fabs(ends.start.y - ends.end.y) > 1e-9)
                continue;
            int32_t f1 = -1, f2 = -1;
            // The blend names its edge by id together with the two faces beside it, and not by the
            // position in the body that the loop counts.
            soltool_EdgeFaces(hole_, body.edgeId(e), &f1, &f2);
            blend_->SetEdgeBlend(body.edgeId(e), f1, f2, 0.5, 1);
            ++blendEdges_;
        }
        blend_->data.D1 = 0.5;
        // The same order as for the hole: link first, then update, then add to the model, and only
        // then hide the solid before it.
        link_Add(hole_, blend_, LINK_SOLID_FILLET, 0, LINK_STATE_HISTORY);
        ASSERT_EQ(blend_->Update(), 1);
        Put(blend_, "Blend");
        hole_->Flags().hiddenState = 1;
        Rebuilt({blend_});
    }
    void Choose(EntData* entity) {
        kelDEObjsTreeItem* row = RowOf(entity);
        ASSERT_NE(row, nullptr);
        // Clearing the tree's selection first leaves one row selected, so the faces and marks seen
        // afterwards come from this entity alone.
        Tree()->DeselectAll();
        ASSERT_TRUE(Tree()->SelectItem(row, true));
    }
    // Marks of other kinds on the solid are passed over, so the counts in the test are counts of
    // edges.
    static std::vector<int32_t> MarkedEdges(const EntData* solid) {
        std::vector<int32_t> ids;
        for (const PointMark& mark : solid->PointMarks())
            if (mark.kind == 5)
                ids.push_back(mark.index);
        return ids;
    }

    SolidClass* block_ = nullptr;
    HoleClass* hole_ = nullptr;
    BlendSolidClass* blend_ = nullptr;
    // Serves twice: it ends the search after one edge, and the test checks that an edge was found
    // at all.
    int blendEdges_ = 0;
};

TEST_F(FeatureTreeBodies, SelectingAFeatureSelectsItAloneWithTheFacesAndEdgesItMade) {
    // The helper's own assertions only leave the helper; this wrapper also ends the test, which
    // could do nothing without the bodies.
    ASSERT_NO_FATAL_FAILURE(MakeDrilledBlock());
    const std::vector<int32_t> blockFaces = FeatureTree_FaceIds(block_);
    const std::vector<int32_t> holeFaces = FeatureTree_FaceIds(hole_);
    ASSERT_EQ(blockFaces.size(), 6u);

    Choose(hole_);
    // Selecting the row in the tree has also changed the program's selection, which holds this one
    // feature.
    ASSERT_EQ(gSelect->Count(), 1);
    EXPECT_EQ(gSelect->Record(0).entity, hole_);
    EXPECT_EQ(gSelect->Record(0).kind, FEATURETREE_PICK_KIND);
    EXPECT_EQ(gSelect->deFeatureFacesInUse, 1);
    EXPECT_EQ(gSelect->DEFeatureFaces.size(), 3u) << "one wall per hole";
    // The hole's solid also has the plate's faces. Being among the hole's faces is therefore not
    // enough, and each id must also be missing from the block's.
    for (int32_t id : gSelect->DEFeatureFaces) {
        EXPECT_NE(std::find(holeFaces.begin(), holeFaces.end(), id), holeFaces.end());
        EXPECT_EQ(std::find(blockFaces.begin(), blockFaces.end(), id), blockFaces.end());
    }
    // Three holes with a rim at the top and one at the bottom give 6 edges. The marks are read
    // from the hole's solid because it is the end of the chain at this point.
    EXPECT_EQ(MarkedEdges(hole_).size(), 6u) << "two rims per hole, shown on the chain's result";

    Choose(block_);
    EXPECT_EQ(gSelect->Record(0).entity, block_);
    EXPECT_EQ(gSelect->deFeatureFacesInUse, 0) << "the base block made no faces of its own";
    EXPECT_TRUE(MarkedEdges(hole_).empty()) << "the hole's marks went with its selection";

    ASSERT_NO_FATAL_FAILURE(AddBlend());
    ASSERT_EQ(blendEdges_, 1);
    Choose(blend_);
    EXPECT_EQ(gSelect->deFeatureFacesInUse, 1);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(gSelect->DEFeatureFaces.empty());
    for (int32_t id : gSelect->DEFeatureFaces)
        EXPECT_EQ(std::find(holeFaces.begin(), holeFaces.end(), id), holeFaces.end())
            << "the blend's own faces";
    // The round is far from the holes: their rims keep their ids through it, so
    // the hole's row still finds what it made on the chain's result.
    Choose(hole_);
    EXPECT_EQ(MarkedEdges(blend_).size(), 6u) << "the hole's rims are shown on the blended result";

    // A later refresh clears the highlight and the handed-over faces.
    designexplorer_Port().RefreshTree(0);
    EXPECT_EQ(gSelect->deFeatureFacesInUse, 0);
}

// ---- the context menu ----

std::vector<FeatureTreeMenuEntry> Entries(std::initializer_list<std::pair<int16_t, uint32_t>> list) {
    std::vector<FeatureTreeMenuEntry> out;
    for (const auto& [command, label] : list)
        out.push_back({command, label});
    return out;
}
// Command 0 with label 0 stands for a separator line in the expected menus.
constexpr std::pair<int16_t, uint32_t> kSep{0, 0};
// The three entries that open every menu in the table below; the lambda in the test puts them in
// front of what each case adds.
constexpr std::pair<int16_t, uint32_t> kHead[] = {{20, FEATURETREE_TEXT_REFRESH}, {1, 4675}, {7, 1731}};

TEST_F(FeatureTreeTest, TheMenuEntriesFollowTheKindAndThePlaceOfTheRow) {
    LineClass* curve = AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    SolidClass* extrusion = Solid(4, "Extrusion");
    link_Add(curve, extrusion, LINK_SOLID_EXTRUDE_VEC, 0, LINK_STATE_NORMAL);
    auto* skin = Put(new ASurfClass(), "Skin");
    skin->SetSubType(13);
    // Three sections go to the first skin and one to the second, which otherwise has the same kind
    // and subtype. The two section cases can then differ only through the number of sections.
    std::vector<LineClass*> sections;
    for (int i = 0; i < 3; ++i) {
        sections.push_back(AddLine(Pt3D(0, i, 0), Pt3D(1, i, 0)));
        link_Add(sections.back(), skin, LINK_DATA, 0, LINK_STATE_NORMAL);
    }
    auto* single = Put(new ASurfClass(), "Single");
    single->SetSubType(13);
    LineClass* only = AddLine(Pt3D(0, 5, 0), Pt3D(1, 5, 0));
    link_Add(only, single, LINK_DATA, 0, LINK_STATE_NORMAL);
    SolidClass* block = Solid(solidsub::block, "Block");
    SolidClass* hole = Feature(block, solidsub::holePlain, "Hole");
    SolidClass* suppressed = Feature(hole, 235, "Blend", LINK_SOLID_FILLET);
    suppressed->SuppressState() = SOLID_SUPPRESSED;
    EntData* props = Named(ENT_RENDER_PROPS, 0, "Finish");
    EntData* view = Named(ENT_AUXVIEW, 0, "Front");

    const auto head = [](std::initializer_list<std::pair<int16_t, uint32_t>> rest) {
        std::vector<FeatureTreeMenuEntry> out = Entries({kHead[0], kHead[1], kHead[2]});
        for (const FeatureTreeMenuEntry& e : Entries(rest))
            out.push_back(e);
        return out;
    };
    struct Case {
        const char* what;
        EntData* entity;
        EntData* above;
        std::vector<FeatureTreeMenuEntry> expected;
    };
    // The row above matters as well as the entity: a section below its skin gains entry 13, and
    // entry 14 comes only with the skin of three. The suppressed blend keeps command 3 but under
    // another label, 4049 where the active hole has 4050.
    const Case cases[] = {
        {"a top-level curve with a dependent", curve, nullptr, head({kSep, {12, 4006}, kSep, {9, 4062}})},
        {"a section of a skin of three", sections[1], skin,
         head({kSep, {13, 4627}, {12, 4006}, {14, 4628}, kSep, {9, 4062}})},
        {"the section of a skin of one", only, single, head({kSep, {13, 4627}, {12, 4006}, kSep, {9, 4062}})},
        {"the first solid of a chain", block, nullptr, head({kSep, {9, 4062}})},
        {"a hole feature", hole, nullptr,
         head({kSep, {3, 4050}, {4, 4051}, {6, 4055}, {5, 4052}, {24, 5795}, kSep, {9, 4062}})},
        {"a suppressed feature", suppressed, nullptr,
         head({kSep, {3, 4049}, {4, 4051}, {6, 4055}, kSep, {9, 4062}})},
        {"render properties", props, nullptr,
         head({kSep, {6, 4053}, {18, 4617}, {19, 4727}, kSep, {9, 4062}})},
        {"a drawing view", view, nullptr, head({kSep, {6, 4054}, kSep, {9, 4062}})},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(FeatureTree_MenuEntries(k.entity, k.above), k.expected);
    }
    // Only what runs is offered: the program installs the history commands.
    EXPECT_EQ(FeatureTree_OfferedEntries(hole, nullptr),
              head({kSep, {3, 4050}, {4, 4051}, {6, 4055}, {5, 4052}, {24, 5795}, kSep, {9, 4062}}));
    EXPECT_EQ(FeatureTree_OfferedEntries(props, nullptr),
              head({kSep, {6, 4053}, {18, 4617}, {19, 4727}, kSep, {9, 4062}}));
    // A null handler takes a command away. With these five gone the hole loses its whole middle
    // part, and the two separators around it become one.
    FeatureTree_SetCommand(FT_CMD_SUPPRESS, nullptr);
    FeatureTree_SetCommand(FT_CMD_MOVE_FEATURE, nullptr);
    FeatureTree_SetCommand(FT_CMD_DELETE, nullptr);
    FeatureTree_SetCommand(FT_CMD_MOVE_HOLE, nullptr);
    FeatureTree_SetCommand(FT_CMD_ADD_HOLE_POINTS, nullptr);
    EXPECT_EQ(FeatureTree_OfferedEntries(hole, nullptr), head({kSep, {9, 4062}}));
    FeatureTree_SetCommand(FT_CMD_REGENERATE, nullptr);
    // Entry 6 has gone here too, because a command's handler is shared by the kinds that list it.
    // Entries 18 and 19 are untouched.
    EXPECT_EQ(FeatureTree_OfferedEntries(props, nullptr), head({kSep, {18, 4617}, {19, 4727}}));
    // The handlers belong to the whole program and not to this test, so they are installed again
    // for the tests that follow.
    program_InstallFeatureCmds();
}

TEST_F(FeatureTreeTest, TheMenuRunsItsChoiceAndAlwaysEndsWithTheSelectionTool) {
    SolidClass* block = Solid(solidsub::block, "Block");
    SolidClass* hole = Feature(block, solidsub::holePlain, "Hole");
    Rebuilt({hole});
    struct Case {
        const char* what;
        int32_t choice;  // 0 dismissed
        bool deleteMeanwhile;
        int32_t rebuilds;
    };
    const Case cases[] = {{"dismissed", 0, false, 0},
                          {"refresh", FT_CMD_REFRESH, false, 1},
                          {"rename of an entity deleted while the menu was open", FT_CMD_RENAME, true, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Rebuilt({hole});
        // Any tool other than the selection tool will do; it makes the change back visible at the
        // end of each round.
        globals->CurrentTool = 210;
        // Runs while the menu is open, between the making of its entries and the choice. The
        // feature is thus still there when the menu is made and marked as deleted when the command
        // arrives.
        menus_.beforeChoice = [&](PopupMenu&) {
            if (k.deleteMeanwhile)
                hole->Flags().SetDeleteState(ENT_DELETED);
        };
        // With no answer prepared the menu counts as dismissed.
        if (k.choice != 0)
            menus_.Answer(FEATURETREE_MENU_BASE, k.choice);
        const int32_t before = Page()->RebuildCount();
        const int16_t undo = UndoCount();
        kelDEObjsTreeItem* row = RowOf(hole);
        ASSERT_NE(row, nullptr);
        uint32_t flags = KEL_TREE_ZONE_LABEL;
        row->OnContextMenu(&flags, 10, 10);
        EXPECT_EQ(menus_.Last().base, FEATURETREE_MENU_BASE);
        EXPECT_EQ(menus_.Last().main.size(), FeatureTree_OfferedEntries(hole, nullptr).size());
        // For the deleted feature the chosen rename turns into one rebuild, and no edit field
        // opens. Dismissing rebuilds nothing.
        EXPECT_EQ(Page()->RebuildCount(), before + k.rebuilds);
        EXPECT_FALSE(Tree()->IsEditing());
        EXPECT_EQ(globals->CurrentTool, APP_TOOL_SELECT);
        EXPECT_EQ(UndoCount(), undo);
        // The callback refers to this round's case and must not run in the next one. The feature
        // is also made live again so that it can be shown.
        menus_.beforeChoice = nullptr;
        hole->Flags().SetDeleteState(ENT_LIVE);
    }
    // A link group has no handler: no menu, the tool left as it is.
    SolidClass* props = block;
    // Two render links are needed, since a single one would show without a group row.
    link_Add(props, Named(ENT_RENDER_PROPS, 0, "A"), LINK_RENDER_PROPS, 0, LINK_STATE_NORMAL);
    link_Add(props, Named(ENT_RENDER_PROPS, 0, "B"), LINK_RENDER_PROPS, 0, LINK_STATE_NORMAL);
    Rebuilt({block});
    auto* group = dynamic_cast<kelDEObjsTreeItem*>(RowOf(block)->GetChildTree()->GetItem(0));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->Entity(), nullptr);
    const size_t shown = menus_.popups.size();
    globals->CurrentTool = 210;
    uint32_t flags = KEL_TREE_ZONE_LABEL;
    // Answer 0 and an unchanged number of menus show that nothing opened. The tool stays at 210
    // because a row without an entity returns before the part that restores it.
    EXPECT_EQ(group->OnContextMenu(&flags, 0, 0), 0);
    EXPECT_EQ(menus_.popups.size(), shown);
    EXPECT_EQ(globals->CurrentTool, 210);
    // The current tool is a global that outlives the test, so it is put back by hand.
    globals->CurrentTool = APP_TOOL_SELECT;
    gLeaveTool = 0;
}

// Stands in for the properties window and, while it is being shown, asks for the properties again.
// This is how a second call during the first is brought about without real input.
class ReenteringEditObject : public EditObjectPort {
  public:
    int16_t Show(int16_t mode) override {
        ++shows;
        inner = FeatureTree_ShowProperties(entity);
        return mode;
    }
    EntData* entity = nullptr;
    int shows = 0;
    // Starts at -1 so that a call that never happened is not taken for the refusal, which is 0.
    int16_t inner = -1;
};

TEST_F(FeatureTreeTest, PropertiesOpenOnTheRowsEntityOnceAndTheLabelsDoubleClickOpensThem) {
    SolidClass* block = Solid(solidsub::block, "Block");
    SolidClass* hole = Feature(block, solidsub::holePlain, "Hole");
    Rebuilt({block});
    ReenteringEditObject port;
    port.entity = hole;
    // The program's own port is kept and put back as soon as the call is over, because the
    // replacement is a local object.
    EditObjectPort* program = &editobject_Port();
    editobject_SetPort(&port);
    EXPECT_EQ(FeatureTree_ShowProperties(hole), 1);
    editobject_SetPort(program);
    EXPECT_EQ(port.shows, 1);
    EXPECT_EQ(port.inner, 0) << "a second call while one runs does nothing";
    // The block was selected before; opening the properties has replaced it with the feature of
    // the row.
    EXPECT_EQ(gSelect->Count(), 1);
    EXPECT_EQ(gSelect->Record(0).entity, hole);
    // The dialog is closed so that the first zones below, which must not open it, start from a
    // closed one.
    EntEdit_Show(0);

    Rebuilt({block});
    struct Case {
        uint32_t zone;
        int16_t answer;
    };
    // The label comes last because it is the zone that opens the dialog; in another order the
    // dialog would still be open when the other zones are checked.
    for (const Case& k :
         {Case{KEL_TREE_ZONE_ICON, 0}, Case{KEL_TREE_ZONE_EXPANDER, 0}, Case{KEL_TREE_ZONE_LABEL, 1}}) {
        SCOPED_TRACE(k.zone);
        uint32_t flags = k.zone;
        EXPECT_EQ(RowOf(hole)->OnDoubleClick(&flags, kelPoint{0, 0}, kelRect()), k.answer);
        EXPECT_EQ(EntEdit_Dialog() != nullptr && EntEdit_Dialog()->IsOpen(), k.answer == 1);
    }
}

// ---- renaming ----

TEST_F(FeatureTreeTest, RenamingInPlaceRefusesEmptyLongAndSiblingNamesWithAMessage) {
    // The block and the hole stand in the same chain, which makes the block's name one the hole
    // cannot take.
    SolidClass* block = Solid(solidsub::block, "Block");
    Holder(block, "Part");
    SolidClass* hole = Feature(block, solidsub::holePlain, "Hole");
    Rebuilt({hole});
    struct Case {
        std::string text;
        int16_t answer;
        uint32_t message;  // 0 none
        const char* name;
    };
    // The cases run in order on one feature. A refusal must leave the name of the case before, and
    // 64 characters pass where 65 do not. A feature may be given its own name again without being
    // told it is taken. A null name means that the text itself is expected.
    const Case cases[] = {
        {"Hole", 1, 0, "Hole"},
        {"", 0, FEATURETREE_TEXT_NAME_EMPTY, "Hole"},
        {std::string(65, 'x'), 0, FEATURETREE_TEXT_NAME_TOO_LONG, "Hole"},
        {"Block", 0, FEATURETREE_TEXT_NAME_TAKEN, "Hole"},
        {std::string(64, 'y'), 1, 0, nullptr},
        {"Drill", 1, 0, "Drill"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        // Messages of the case before are removed, so the count below is this case's alone: one
        // for a refusal, none otherwise.
        Boxes().clear();
        const int16_t undo = UndoCount();
        EXPECT_EQ(RowOf(hole)->RenameLabel(k.text.c_str()), k.answer);
        EXPECT_EQ(hole->Name(), k.name != nullptr ? std::string(k.name) : k.text);
        EXPECT_EQ(RowOf(hole)->GetText(nullptr, 0), std::string(hole->Name()))
            << "the row shows the live name";
        ASSERT_NE(RowOf(hole)->GetStoredText(), nullptr);
        EXPECT_EQ(std::string(RowOf(hole)->GetStoredText()), hole->Name())
            << "the row keeps the name as its own text: it is measured on it and shows it once the hole goes";
        ASSERT_EQ(Boxes().size(), k.message != 0 ? 1u : 0u);
        if (k.message != 0) {
            EXPECT_EQ(Boxes().front(), Text(k.message));
        }
        // Holds for accepted names as well: renaming in place records no undo step.
        EXPECT_EQ(UndoCount(), undo);
    }
    // The edit field stops at the same 64 characters that the rename accepts.
    EXPECT_EQ(RowOf(hole)->GetEditLimit(), 64);

    // The new name is the entity's own: the saved document keeps it.
    TempDir dir;
    FileSpec spec;
    spec.SetPath(dir.file("renamed.tx"));
    ASSERT_EQ(DOC_SaveNative(spec, FILETYPE_NATIVE, DOC_SAVE_AS), 1);
    // Remembered because the next lines bind an empty document in its place. From then on the
    // model list is that of the reopened file, so a name found there was read from disk.
    DocModel* open = DOC_CurrentDocument();
    DocModel reopened;
    DOC_BindDocument(&reopened);
    // The result is stored and checked only after the first document is bound again, so that no
    // check can leave the test with a local document still bound.
    const bool read = DOC_ImportNative(spec, FILETYPE_NATIVE, DOC_READ_OPEN) == 1;
    bool named = false;
    // Entries without an entity and entities without a name are passed over; a null name cannot be
    // made into a string.
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        named = named || (e->GetEntity() != nullptr && e->GetEntity()->Name() != nullptr &&
                          std::string(e->GetEntity()->Name()) == "Drill");
    DOC_BindDocument(open);
    EXPECT_TRUE(read);
    EXPECT_TRUE(named) << "the reopened document lost the name";
}

}  // namespace
}  // namespace torvex::test
