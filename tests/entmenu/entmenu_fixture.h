// The set-up of the context menus' tests: the program's wiring over the real
// frame (Qt offscreen) with one drawing window (its model list, layer table
// and undo history) and the selection set, and menu services that record
// every popup as a table of its entries and answer a scripted choice. Fakes
// stand in for the subsystems the menus reach that are not built yet: the
// Design Explorer's layer page, symbols, solids with their instances and
// feature copies, and drawing views.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/display/window/window_document.h"
#include "modeling/entmenu/entmenu.h"
#include "modeling/entmenu/entmenu_services.h"
#include "modeling/ports/designexplorer_port.h"
#include "modeling/selection/selection.h"
#include "modeling/selection/selection_hooks.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/ui/native/nativemenu.h"
#include "modeling/undo/undolist.h"
#include "tests/main/program_windows_fixture.h"
#include "tests/support/program_texts.h"

namespace torvex::test {

// One menu as lines: "<position> <base>:<item> <text>" for an item (with " *"
// when checked and " ~" when greyed), "<position> -" for a separator and
// "<position> > <base> <title>" for a submenu.
inline std::vector<std::string> MenuTable(const kelMenu* menu) {
    std::vector<std::string> rows;
    if (menu == nullptr)
        return rows;
    for (int32_t p = 1; p <= menu->GetEntryCount(); ++p) {
        const uint32_t state = win_GetMenuItemState(menu->GetHandle(), static_cast<int16_t>(p));
        std::string marks;
        if ((state & MFS_CHECKED) != 0)
            marks += " *";
        if ((state & MFS_GRAYED) != 0)
            marks += " ~";
        std::string row = std::to_string(p) + " ";
        if (const kelMenu* sub = menu->SubMenuAt(p)) {
            row += "> " + std::to_string(sub->GetId() / 256) + " " + sub->GetTitle() + marks;
        } else if (const kelMenuItem* item = menu->ItemAt(p); item != nullptr && item->GetId() == 0) {
            row += "-";
        } else if (item != nullptr) {
            row += std::to_string(kel_CommandMenu(item->GetId())) + ":" +
                   std::to_string(kel_CommandItem(item->GetId())) + " " + item->GetText() + marks;
        }
        rows.push_back(row);
    }
    return rows;
}

// The submenu of a base anywhere below a menu; null when none.
inline const kelMenu* SubMenuOf(const kelMenu* menu, int32_t base) {
    return menu != nullptr ? menu->FindSubMenu(base) : nullptr;
}

class RecordingMenuServices : public EntMenuServices, public DesignExplorerPort {
  public:
    // ---- popups: recorded, answered from the script (dismissed when it is empty) ----
    struct Shown {
        int32_t base = 0;
        std::vector<std::string> main;
        std::map<int32_t, std::vector<std::string>> subs;
    };
    int32_t TrackPopup(PopupMenu& menu, int16_t, int16_t, int32_t* base) override {
        Shown shown;
        shown.base = menu.GetBase();
        shown.main = MenuTable(menu.GetMenu());
        for (int32_t b = 36; b <= 64; ++b)
            if (const kelMenu* sub = SubMenuOf(menu.GetMenu(), b))
                shown.subs[b] = MenuTable(sub);
        popups.push_back(shown);
        if (beforeChoice)
            beforeChoice(menu);
        if (answers.empty()) {
            *base = 0;
            return 0;
        }
        const auto [chosenBase, item] = answers.front();
        answers.erase(answers.begin());
        *base = chosenBase;
        return item;
    }
    void Answer(int32_t base, int32_t item) { answers.emplace_back(base, item); }
    const Shown& Last() const { return popups.back(); }

    // ---- the Design Explorer's layer page: the whole tree of plain layers ----
    bool LayerPage(int16_t* root, int* mask, int16_t* selected) override {
        if (!layerPage)
            return false;
        if (root != nullptr)
            *root = 0;
        if (mask != nullptr)
            *mask = LAYER_KIND_LAYER;
        if (selected != nullptr)
            *selected = 0;
        return true;
    }

    // ---- symbols: definitions are plain entities of type 21 ----
    bool HasSymbols() const override { return symbols; }
    EntData* CreateSymbolDefinition() override {
        if (refuseSymbol || ModelList == nullptr)
            return nullptr;
        auto* symbol = new EntData();
        symbol->SetType(ENT_SYMBOL);
        symbol->SetSubType(1);
        FlagData::Init(&symbol->Flags());
        symbol->Flags().typeCode = ENT_SYMBOL;
        if (!ModelList->Append(symbol)) {
            delete symbol;
            return nullptr;
        }
        definitions.push_back(symbol);
        return symbol;
    }
    int16_t SymbolConstructionLayer() override { return Layer("SymbolConLayer"); }
    int16_t SymbolDisplayLayer() override { return Layer("SymbolDisLayer"); }
    int32_t CountSymbolDefinitions() const override {
        int32_t live = 0;
        for (const EntData* d : definitions)
            live += d->Flags().deleteState == ENT_LIVE ? 1 : 0;
        return live;
    }
    void SetCurrentSymbol(int32_t index) override { currentSymbol = index; }
    void RunSymbolManager() override { ++managerRuns; }

    // ---- solids: instances and feature copies ----
    bool CanCopyWithHistory() const override { return true; }
    bool CanMakeInstances() const override { return true; }
    EntData* InstanceSource(EntData& solid) override {
        auto it = sources.find(&solid);
        return it != sources.end() ? it->second : nullptr;
    }
    bool CopyWithHistory(EntData& entity, std::vector<EntData*>* made, EntData** copy) override {
        if (refuseCopies)
            return false;
        // The copy and one copy of each history solid of the entity.
        auto make = [](const EntData& from) {
            auto* e = new EntData();
            FlagData::Duplicate(&e->Flags(), &from.Flags());
            e->SetType(from.Type());
            e->SetSubType(from.IsSubType() == SOLID_INSTANCE ? SOLID_PLAIN : from.IsSubType());
            return e;
        };
        for (EntData* h : history[&entity])
            made->push_back(make(*h));
        *copy = make(entity);
        made->push_back(*copy);
        return true;
    }
    EntData* MakeInstance(EntData& entity) override {
        EntData* of = roots.count(&entity) != 0 ? roots[&entity] : &entity;
        instanceOf.push_back(of);
        auto* instance = new EntData();
        FlagData::Duplicate(&instance->Flags(), &of->Flags());
        instance->SetType(ENT_SOLID);
        instance->SetSubType(SOLID_INSTANCE);
        sources[instance] = of;
        return instance;
    }
    void PassRenderProps(EntData& source, EntData& result) override { passed.emplace_back(&source, &result); }

    // ---- drawing views ----
    void RunDrawingViewPopup(EntData& view, int16_t, int16_t) override { viewPopups.push_back(&view); }

    std::vector<Shown> popups;
    std::vector<std::pair<int32_t, int32_t>> answers;
    std::function<void(PopupMenu&)> beforeChoice;
    bool layerPage = true;
    bool symbols = false;
    bool refuseSymbol = false;
    std::vector<EntData*> definitions;
    int32_t currentSymbol = -1;
    int managerRuns = 0;
    bool refuseCopies = false;
    std::map<EntData*, EntData*> sources;
    std::map<EntData*, EntData*> roots;
    std::map<EntData*, std::vector<EntData*>> history;
    std::vector<EntData*> instanceOf;
    std::vector<std::pair<EntData*, EntData*>> passed;
    std::vector<EntData*> viewPopups;

  private:
    static int16_t Layer(const char* name) {
        if (CurrentLayerTable == nullptr)
            return -1;
        const int16_t found = CurrentLayerTable->FindSystemByName(name, 1, -1);
        return found >= 0 ? found : CurrentLayerTable->AddSystemLayer(name, 0, 1);
    }
};

class EntMenuTest : public ProgramWindowsFixture {
  protected:
    void WriteTexts() override { WriteProgramTexts(dir_.file("share"), TORVEX_SOURCE_DATA_DIR); }
    void SetUp() override {
        ProgramWindowsFixture::SetUp();
        if (HasFatalFailure())
            return;
        window_ = win_CreateDrawingWindow(0);
        ASSERT_GE(window_, 0);
        ASSERT_NE(ModelList, nullptr);
        ASSERT_NE(CurrentLayerTable, nullptr);
        selection_Port().Create();
        ASSERT_NE(gSelect, nullptr);
        history_ = undo_GetCurrent();
        ASSERT_NE(history_, nullptr);
        entmenu_SetServices(&menus_);
    }
    void TearDown() override {
        entmenu_SetServices(nullptr);
        selection_SetModel(nullptr);
        selection_Port().Delete();
        ProgramWindowsFixture::TearDown();
    }

    LineClass* AddLine(const Pt3D& a, const Pt3D& b) {
        auto* line = new LineClass(&a, &b);
        EXPECT_TRUE(ModelList->Append(line));
        return line;
    }
    CircleClass* AddCircle(const Pt3D& centre, double radius) {
        auto* circle = new CircleClass(centre, radius);
        EXPECT_TRUE(ModelList->Append(circle));
        return circle;
    }
    // A plain entity of a type (a fake of a kind not built here).
    EntData* AddOfType(int32_t type, uint8_t subType = 0) {
        auto* e = new EntData();
        FlagData::Init(&e->Flags());
        e->SetType(type);
        e->SetSubType(subType);
        EXPECT_TRUE(ModelList->Append(e));
        return e;
    }
    int16_t UndoCount() const { return history_->CountUndo(); }
    static std::string Text(uint32_t id) { return app_Text(id); }
    // The row of a menu table for an item.
    static std::string Row(int position, int32_t base, int32_t item, uint32_t textId,
                           const char* marks = "") {
        return std::to_string(position) + " " + std::to_string(base) + ":" + std::to_string(item) + " " +
               Text(textId) + marks;
    }

    int16_t window_ = -1;
    UndoList* history_ = nullptr;
    RecordingMenuServices menus_;
};

}  // namespace torvex::test
