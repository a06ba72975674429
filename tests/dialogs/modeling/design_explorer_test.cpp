// The Design Explorer window and its Layer Manager page in the program's
// wiring (Qt offscreen), reached through the port the program installs:
//   - the modes: toggling keeps the same window object, a query answers
//     whether it is shown, mode 1 with page 2 on a hidden and a shown
//     window, mode 100 without a window writes "DisplayAtStartup" FALSE,
//     "CurTab" written at deletion and read at the next show (a damaged
//     value opens the Layer Manager);
//   - refreshes while the window is hidden or the other tab is in front only
//     count; one rebuild follows, keeping the selected layer;
//   - the page's buttons and rows: a new layer, a rename refused for a
//     sibling's name or an empty one with a message and the old name kept,
//     the current and dimension layers kept from deletion with a beep, a
//     cancelled colour chooser changing nothing, a collapsed row kept in its
//     layer's flag;
//   - the label popup's move of the selection and own-pen switch;
//   - a document saved after those edits and opened again keeps them;
//   - an entity popup's Layer submenu over the page, and a render hiding
//     the window for its duration.
#include <gtest/gtest.h>

#include <QTimer>

#include <algorithm>
#include <string>
#include <vector>

#include "modeling/base/filemgr.h"
#include "modeling/base/filetypes.h"
#include "modeling/base/iniutils.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/dialogs/drafting/ChangeLayer.h"
#include "modeling/dialogs/modeling/DELayerMgrCtlPg.h"
#include "modeling/dialogs/modeling/DELayerRows.h"
#include "modeling/dialogs/modeling/DELayerTreeItem.h"
#include "modeling/dialogs/modeling/DesignExplorer.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/entmenu/entmenu.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "modeling/ports/designexplorer_port.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/ui/tabs/tabs.h"
#include "modeling/ui/treectl/treectl.h"
#include "modeling/undo/hook/undo.h"
#include "tests/dialogs/properties/entedit_fixture.h"
#include "tests/dialogs/properties/entedit_steps.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

class DesignExplorerTest : public EntEditFixture {
  protected:
    void TearDown() override {
        kelDELayerTreeItem::SetColorChooser(nullptr);
        DesignExplorer_Show(0, 0);
        EntEditFixture::TearDown();
    }
    static std::string Settings(const char* key) {
        IniFile ini(FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS), false);
        return ini.GetText(DE_SECTION, key, "<missing>");
    }
    static void WriteCurTab(const char* value) {
        IniFile ini(FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS), true);
        ini.WriteString(DE_SECTION, DE_KEY_CURTAB, value);
    }
    static int32_t Front() { return DesignExplorer_Dialog()->CurrentPageId(); }
    static kelDELayerMgrCtlPgC* Page() { return DesignExplorer_LayerPageObject(); }
    static kelTreeControl* Tree() { return Page()->GetTreeControl(); }
    static void Press(int32_t id) {
        kelEventPushBtn push(KEL_BTN_PRESSED);
        DesignExplorer_Dialog()->HandleEvent(id, &push);
    }
    static kelDELayerTreeItem* Row(int16_t id) {
        return dynamic_cast<kelDELayerTreeItem*>(
            Tree()->GetTreeData()->FindItemByData(static_cast<uintptr_t>(id), true, true, true));
    }
};

TEST_F(DesignExplorerTest, TheModesShowHideQueryAndKeepOneWindow) {
    DesignExplorerPort& port = designexplorer_Port();
    ASSERT_TRUE(port.Exists()) << "the program installs the window behind the port";
    EXPECT_EQ(port.Show(-3, 0), -1) << "no window yet";
    port.Show(100, 0);
    EXPECT_EQ(Settings(DE_KEY_STARTUP), "FALSE") << "mode 100 without a window";
    EXPECT_EQ(DesignExplorer_Dialog(), nullptr);

    ASSERT_EQ(port.Show(-2, 0), 1);
    kelDesignExplorerDlgC* first = DesignExplorer_Dialog();
    EXPECT_EQ(port.Show(-2, 0), -1);
    EXPECT_EQ(port.Show(-3, 0), -1) << "hidden, not deleted";
    EXPECT_EQ(DesignExplorer_Dialog(), first);
    EXPECT_EQ(port.Show(-2, 0), 1);
    EXPECT_EQ(DesignExplorer_Dialog(), first) << "the third toggle shows the same window";
    EXPECT_EQ(port.Show(-3, 0), 1);

    // Mode 1 with page 2: on a shown window it only switches the tab, on a
    // hidden one it shows it first.
    DesignExplorer_Dialog()->SelectPage(DE_FEATURE_PAGE_ID);
    EXPECT_EQ(port.Show(1, DELAYER_PAGE_ID), 1);
    EXPECT_EQ(Front(), DELAYER_PAGE_ID);
    port.Show(-1, 0);
    DesignExplorer_Dialog()->SelectPage(DE_FEATURE_PAGE_ID);
    EXPECT_EQ(port.Show(1, DELAYER_PAGE_ID), 1);
    EXPECT_EQ(Front(), DELAYER_PAGE_ID);
    port.Show(100, 0);
    EXPECT_EQ(Settings(DE_KEY_STARTUP), "TRUE");

    // The tab in front is written when the window goes and read at the next show.
    port.Show(0, 0);
    EXPECT_EQ(DesignExplorer_Dialog(), nullptr);
    EXPECT_EQ(Settings(DE_KEY_CURTAB), "Layer Manager");
    struct Case {
        const char* saved;
        int32_t front;
    };
    const Case cases[] = {{"Feature Tree", DE_FEATURE_PAGE_ID},
                          {"Layer Manager", DELAYER_PAGE_ID},
                          {"\x01garbage", DELAYER_PAGE_ID},
                          {"", DE_FEATURE_PAGE_ID}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.saved);
        WriteCurTab(k.saved);
        port.Show(-1, 0);
        ASSERT_EQ(port.Show(1, 0), 1);
        EXPECT_EQ(Front(), k.front);
    }
}

TEST_F(DesignExplorerTest, RefreshesThatCannotBeSeenOnlyCountAndOneRebuildFollows) {
    DesignExplorer_Show(-6, 0);
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(DesignExplorer_Show(-3, 0), -1) << "made hidden";
    const int32_t pending = Page()->PendingRebuilds();
    designexplorer_Port().RefreshLayers(0);
    designexplorer_Port().RefreshLayers(1);
    EXPECT_EQ(Page()->PendingRebuilds(), pending + 2);
    EXPECT_EQ(Page()->RebuildCount(), 0);

    WriteCurTab("Layer Manager");
    ASSERT_EQ(DesignExplorer_Show(1, 0), 1);
    EXPECT_EQ(Page()->RebuildCount(), 1) << "one rebuild on show";
    EXPECT_EQ(Page()->PendingRebuilds(), 0);
    ASSERT_TRUE(Tree()->SelectItemByData(2, true));

    DesignExplorer_Dialog()->SelectPage(DE_FEATURE_PAGE_ID);
    const int32_t built = Page()->RebuildCount();
    designexplorer_Port().RefreshLayers(0);
    EXPECT_EQ(Page()->RebuildCount(), built) << "the other tab is in front";
    EXPECT_EQ(Page()->PendingRebuilds(), 1);
    designexplorer_Port().RefreshLayers(1);
    EXPECT_EQ(Page()->RebuildCount(), built + 1) << "forced";
    DesignExplorer_Dialog()->SelectPage(DELAYER_PAGE_ID);
    ASSERT_NE(Tree()->GetSelection(), nullptr);
    EXPECT_EQ(Tree()->GetSelection()->GetData(), 2u) << "the selected layer kept";

    // A mask of 0 empties the tree; the returned mask refills it.
    const int mask = designexplorer_Port().UpdateLayer(0, true);
    EXPECT_EQ(mask, DELAYER_DEFAULT_MASK);
    EXPECT_EQ(Tree()->GetTreeData()->GetCount(), 0);
    designexplorer_Port().UpdateLayer(mask, true);
    EXPECT_GT(Tree()->GetTreeData()->GetCount(), 0);
}

TEST_F(DesignExplorerTest, TheLayerTreeMakesRenamesAndKeepsLayers) {
    LayerClass& table = *CurrentLayerTable;
    WriteCurTab("Layer Manager");
    ASSERT_EQ(designexplorer_Port().Show(1, DELAYER_PAGE_ID), 1);
    const int32_t before = table.Count(LAYER_ALL_KINDS, 1, 0);
    Press(DELAYER_NEW);
    EXPECT_EQ(table.Count(LAYER_ALL_KINDS, 1, 0), before + 1) << "the new-layer button";
    kelTreeItem* selected = Tree()->GetSelection();
    ASSERT_NE(selected, nullptr);
    auto* row = dynamic_cast<kelDELayerTreeItem*>(selected);
    ASSERT_NE(row, nullptr);
    const int16_t made = row->LayerId();

    // Renames: a sibling's name and an empty one are refused with a message.
    Boxes().clear();
    EXPECT_EQ(row->RenameLabel("Dimension"), 0);
    EXPECT_EQ(row->RenameLabel(""), 0);
    EXPECT_EQ(Boxes().size(), 2u);
    EXPECT_NE(table.GetName(made), "Dimension");
    EXPECT_EQ(row->RenameLabel("Walls"), 1);
    EXPECT_EQ(table.GetName(made), "Walls");

    // The current and the dimension layers are kept, with a beep each.
    for (int16_t kept : {table.GetCurrentIndex(), table.GetDimensionLayer()}) {
        SCOPED_TRACE(kept);
        ASSERT_TRUE(Tree()->SelectItemByData(static_cast<uintptr_t>(kept), true));
        const int beeps = beeps_.beeps;
        Press(DELAYER_DELETE);
        EXPECT_TRUE(table.HasLayer(kept));
        EXPECT_EQ(beeps_.beeps, beeps + 1);
    }

    // A cancelled colour chooser changes nothing; a confirmed one colours the layer.
    kelDELayerTreeItem::SetColorChooser([](Color8*, kelDialog*) { return false; });
    Row(made)->RunColorItem(12, nullptr);
    EXPECT_EQ(table.HasColorOverride(made), 0);
    kelDELayerTreeItem::SetColorChooser([](Color8* c, kelDialog*) {
        *c = Color8(10, 20, 30);
        return true;
    });
    Row(made)->RunColorItem(12, nullptr);
    Color8 colour;
    table.GetColor(made, &colour);
    EXPECT_EQ(table.HasColorOverride(made), 1);
    EXPECT_EQ(colour.green, 20);

    // A sub-layer, then its row collapsed: the rebuild keeps the state in the layer.
    ASSERT_TRUE(Tree()->SelectItemByData(static_cast<uintptr_t>(made), true));
    Press(DELAYER_NEW_SUB);
    ASSERT_EQ(table.Count(LAYER_ALL_KINDS, 0, made), 1);
    EXPECT_EQ(Row(made)->IsExpanded(), 1);
    Row(made)->SetExpanded(0, false, nullptr);
    designexplorer_Port().RefreshLayers(1);
    EXPECT_EQ(table.TestFlags(made, LAYERTREE_EXPANDED_FLAG), 0);
    EXPECT_EQ(Row(made)->IsExpanded(), 0) << "the rebuilt row stays collapsed";
    Row(made)->SetExpanded(1, false, nullptr);
    designexplorer_Port().RefreshLayers(1);
    EXPECT_NE(table.TestFlags(made, LAYERTREE_EXPANDED_FLAG), 0);
    EXPECT_EQ(Row(made)->IsExpanded(), 1);
}

// The label's context menu below its fixed items: the selection moved onto
// the row's layer as one undoable command, and the layer's own pen switched
// on (taking the application's pen) and off again. The counts the rows show
// are those of the last rebuild.
TEST_F(DesignExplorerTest, TheContextMenuMovesTheSelectionAndSwitchesTheOwnPen) {
    LayerClass& table = *CurrentLayerTable;
    WriteCurTab("Layer Manager");
    ASSERT_EQ(designexplorer_Port().Show(1, DELAYER_PAGE_ID), 1);
    Press(DELAYER_NEW);
    auto* row = dynamic_cast<kelDELayerTreeItem*>(Tree()->GetSelection());
    ASSERT_NE(row, nullptr);
    const int16_t made = row->LayerId();
    ASSERT_GT(made, 2);
    LineClass* line = AddLine({0, 0, 0}, {1, 0, 0});
    const int16_t was = line->GetLayer();
    ASSERT_NE(was, made);
    SelectOnly({line});

    Row(made)->RunContextItem(16, nullptr);
    EXPECT_EQ(line->GetLayer(), made) << "the selected line moved onto the row's layer";
    designexplorer_Port().RefreshLayers(1);
    EXPECT_EQ(Page()->Counts().Own(made), 1);
    undo_Undo(0);
    EXPECT_EQ(line->GetLayer(), was) << "one undoable command";

    globals->DefaultPen.SetWeight(3.0f);
    Row(made)->RunContextItem(17, nullptr);
    LineFont pen;
    table.GetPen(made, &pen);
    EXPECT_NE(table.GetItem(made)->penFlag, 0);
    EXPECT_FLOAT_EQ(pen.GetWeight(), 3.0f) << "the layer took the application's pen";
    Row(made)->RunContextItem(17, nullptr);
    EXPECT_EQ(table.GetItem(made)->penFlag, 0);
    // The system layers have no pen of their own.
    ASSERT_NE(Row(1), nullptr);
    Row(1)->RunContextItem(17, nullptr);
    EXPECT_EQ(table.GetItem(1)->penFlag, 0);
}

// What the page did travels with the document: a new layer renamed,
// coloured from its colour popup and made current, and a collapsed row whose
// state the rebuild kept in its layer's flag; the reopened document has them.
TEST_F(DesignExplorerTest, TheSavedDocumentKeepsTheLayersTheirColourCurrentAndCollapsedState) {
    LayerClass& table = *CurrentLayerTable;
    WriteCurTab("Layer Manager");
    ASSERT_EQ(designexplorer_Port().Show(1, DELAYER_PAGE_ID), 1);
    Press(DELAYER_NEW);
    auto* row = dynamic_cast<kelDELayerTreeItem*>(Tree()->GetSelection());
    ASSERT_NE(row, nullptr);
    const int16_t made = row->LayerId();
    ASSERT_EQ(row->RenameLabel("Walls"), 1);
    row->RunColorItem(4, nullptr);
    Color8 chosen;
    table.GetColor(made, &chosen);
    ASSERT_EQ(table.HasColorOverride(made), 1);
    ASSERT_TRUE(LayerTree_MakeCurrent(row, nullptr));
    Press(DELAYER_NEW_SUB);
    ASSERT_EQ(table.Count(LAYER_ALL_KINDS, 0, made), 1);
    Row(made)->SetExpanded(0, false, nullptr);
    designexplorer_Port().RefreshLayers(1);
    ASSERT_EQ(table.TestFlags(made, LAYERTREE_EXPANDED_FLAG), 0);

    TempDir dir;
    const std::string path = dir.file("layers.tx");
    FileSpec spec;
    spec.SetPath(path);
    ASSERT_EQ(DOC_SaveNative(spec, FILETYPE_NATIVE, DOC_SAVE_AS), 1);

    DocModel* open = DOC_CurrentDocument();
    DocModel reopened;
    DOC_BindDocument(&reopened);
    const bool read = DOC_ImportNative(spec, FILETYPE_NATIVE, DOC_READ_OPEN) == 1;
    LayerClass& again = *CurrentLayerTable;
    const int16_t walls = again.FindByName("Walls", 1, 0);
    Color8 colour;
    const bool coloured =
        walls != -1 && again.HasColorOverride(walls) != 0 && again.GetColor(walls, &colour) != 0;
    const bool current = walls != -1 && again.GetCurrentIndex() == walls;
    const bool collapsed = walls != -1 && again.TestFlags(walls, LAYERTREE_EXPANDED_FLAG) == 0;
    const int32_t children = walls != -1 ? again.Count(LAYER_ALL_KINDS, 0, walls) : -1;
    DOC_BindDocument(open);
    ASSERT_TRUE(read) << "the saved document did not open";
    ASSERT_NE(walls, -1) << "the renamed layer is missing";
    EXPECT_TRUE(coloured);
    EXPECT_TRUE(colour == chosen) << "the colour chosen from the popup";
    EXPECT_TRUE(current);
    EXPECT_TRUE(collapsed) << "the collapsed row came back expanded";
    EXPECT_EQ(children, 1);
}

// An entity's popup lists the layers of the Layer Manager page in its Layer
// submenu, the entity's own layer checked; the page is made for it without
// showing the window.
TEST_F(DesignExplorerTest, TheEntityPopupsLayerSubmenuListsThePagesLayersWithoutShowingTheWindow) {
    LayerClass& table = *CurrentLayerTable;
    const int16_t walls = table.AddLayer("Walls", 0, 0);
    LineClass* line = AddLine({0, 0, 0}, {1, 0, 0});
    line->SetLayer(walls, nullptr);
    entmenu_RunForList({line}, nullptr, 0, 10, 10);
    ASSERT_FALSE(menus_.popups.empty());
    const auto& subs = menus_.Last().subs;
    ASSERT_EQ(subs.count(ENTMENU_BASE_LAYER), 1u) << "the popup has no Layer submenu";
    std::vector<std::string> names;
    for (const std::string& row : subs.at(ENTMENU_BASE_LAYER))
        names.push_back(row.substr(row.find(' ') + 1));
    std::vector<std::string> expected;
    int32_t n = 0;
    int16_t root = -1;
    int mask = 0;
    ASSERT_TRUE(designexplorer_Port().LayerPage(&root, &mask, nullptr));
    for (int16_t id = table.GetFirst(mask, 0, root); id != -1; id = table.GetNext(id, mask, 0, root))
        expected.push_back("38:" + std::to_string(++n) + " " + table.GetName(id) + (id == walls ? " *" : ""));
    expected.push_back("-");
    expected.push_back("38:" + std::to_string(ENTMENU_ITEM_NEW_LAYER) + " " + Text(3466));
    EXPECT_EQ(names, expected);
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& row) { return row.find(" Walls *") != std::string::npos; }),
              1)
        << "the line's layer is not listed checked";
    EXPECT_NE(DesignExplorer_Dialog(), nullptr);
    EXPECT_EQ(designexplorer_Port().Show(-3, 0), -1) << "the popup showed the window";
}

// Hiding the interface for a render hides the shown window with the open
// dialogs, keeping it open; showing the interface again brings it back.
TEST_F(DesignExplorerTest, ARenderHidesTheShownWindowAndShowsItAgainAfterwards) {
    ASSERT_EQ(designexplorer_Port().Show(1, 0), 1);
    ASSERT_NE(DesignExplorer_Dialog()->IsVisible(), 0);
    render_HideInterface(true, false);
    EXPECT_EQ(DesignExplorer_Dialog()->IsVisible(), 0) << "the window stayed on the screen";
    EXPECT_EQ(designexplorer_Port().Show(-3, 0), 1) << "hidden for the render, still open";
    render_HideInterface(false, false);
    EXPECT_NE(DesignExplorer_Dialog()->IsVisible(), 0) << "the window did not come back";

    // A closed window stays closed through a render.
    designexplorer_Port().Show(-1, 0);
    render_HideInterface(true, false);
    render_HideInterface(false, false);
    EXPECT_EQ(DesignExplorer_Dialog()->IsVisible(), 0);
    EXPECT_EQ(designexplorer_Port().Show(-3, 0), -1);
}

// Change Layer in the program lists what the layer page lists: the items
// under the page's root, depth first, and makes its new layers as the page
// does, under that root and with a row in the page's tree; a layer made
// there stays after Cancel.
TEST_F(DesignExplorerTest, ChangeLayerListsThePagesTreeAndMakesLayersThere) {
    LayerClass& table = *CurrentLayerTable;
    const int16_t group = table.AddLayer("Storey", 0, 0);
    const int16_t walls = table.AddLayer("Walls", group, 0);
    ASSERT_NE(table.AddLayer("Doors", walls, 0), -1);
    ASSERT_NE(DesignExplorer_ShowLayerManager(0), nullptr);
    ASSERT_NE(Page()->SetRoot(group, true), -1);
    std::vector<std::string> rows;
    int16_t made = -1;
    QObject owner;
    // Once the dialog is open: its rows read, then its buttons pressed in turn.
    const auto answer = [&](std::vector<int32_t> presses) {
        QTimer::singleShot(20, &owner, [&, presses] {
            kelDialog* d = nullptr;
            for (int32_t i = gDialogList.GetCount() - 1; i >= 0 && d == nullptr; --i) {
                kelDialog* open = gDialogList.GetAt(i);
                char name[40] = {};
                if (open != nullptr && open->IsOpen() &&
                    std::string(open->GetName(name, sizeof name)) == "Change Layer")
                    d = open;
            }
            ASSERT_NE(d, nullptr) << "no Change Layer dialog";
            auto* list = dynamic_cast<kelDropDownControl*>(d->FindControl(CHANGELAYER_LIST));
            ASSERT_NE(list, nullptr);
            rows.clear();
            for (int32_t i = 0; i < list->GetCount(); ++i) {
                char text[300] = {};
                list->GetItemText(i, text, sizeof text);
                rows.emplace_back(text);
            }
            for (int32_t id : presses) {
                kelEventPushBtn push(KEL_BTN_PRESSED);
                kelDialog::SendEvent(d, id, &push);
            }
        });
    };
    int16_t chosen = 0;
    answer({CHANGELAYER_NEW, KEL_ID_CANCEL});
    EXPECT_EQ(ChangeLayer_Run("Move to", &chosen), 0);
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0], "Walls");
    EXPECT_EQ(rows[1], "   Doors");
    EXPECT_EQ(chosen, 0) << "Cancel leaves the variable";
    const int32_t underRoot = table.Count(LAYER_ALL_KINDS, 0, group);
    EXPECT_EQ(underRoot, 2) << "the new layer is made under the page's root and stays after Cancel";
    for (int16_t id = table.GetFirst(LAYER_ALL_KINDS, 0, group); id != -1;
         id = table.GetNext(id, LAYER_ALL_KINDS, 0, group))
        if (id != walls)
            made = id;
    ASSERT_NE(made, -1);
    EXPECT_NE(Row(made), nullptr) << "the page's tree shows the new layer";

    // Chosen and OK: the variable holds it.
    answer({KEL_ID_OK});
    EXPECT_EQ(ChangeLayer_Run("Move to", &chosen), 1);
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_EQ(chosen, walls) << "the dimension layer is not listed: the first row is chosen";
    Page()->SetRoot(0, true);
}

}  // namespace
}  // namespace torvex::test
