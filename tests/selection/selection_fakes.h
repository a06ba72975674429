// Test doubles for the selection set: entities of a chosen type and colour in
// a model list of their own, and hooks that record what the selection asks of
// the program (redraws, refreshes, the leave-tool flag, cursors) and answer
// groups, edge entities and named colours from plain fields.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/ports/editobject_port.h"
#include "modeling/selection/selection.h"
#include "modeling/selection/selection_hooks.h"

namespace torvex::test {

// A shown entity of a type (lines by default) in a colour.
class FakeEntity : public EntData {
  public:
    explicit FakeEntity(int32_t type = ENT_LINE, Color8 color = Color8(0, 0, 0)) {
        SetType(type);
        Flags().shown = 1;
        Pen().SetColor(color);
    }
};

struct RecordingHooks : SelectionHost, SelectionModel, SelectionRefresh, EditObjectPort {
    bool window = true;
    int leaveTool = 0;
    std::vector<std::string> refreshes;
    std::vector<std::pair<const EntData*, int>> redraws;
    std::vector<std::pair<const EntData*, int>> highlights;
    std::vector<std::pair<int, int>> cursors;
    std::map<const EntData*, std::vector<EntData*>> groups;
    std::map<std::pair<const EntData*, int32_t>, EntData*> edges;
    std::vector<Color8> named{Color8(0, 0, 0), Color8(255, 0, 0)};

    RecordingHooks() {
        selection_SetHost(this);
        selection_SetModel(this);
        selection_SetRefresh(this);
        editobject_SetPort(this);
    }
    ~RecordingHooks() override {
        selection_SetHost(nullptr);
        selection_SetModel(nullptr);
        selection_SetRefresh(nullptr);
        editobject_SetPort(nullptr);
    }
    RecordingHooks(const RecordingHooks&) = delete;
    RecordingHooks& operator=(const RecordingHooks&) = delete;

    bool DrawingWindowCurrent() const override { return window; }
    void SetLeaveTool(uint8_t value) override { leaveTool = value; }
    int NamedColorIndex(const Color8& color) const override {
        for (size_t i = 0; i < named.size(); ++i) {
            if (named[i].Equal(color))
                return static_cast<int>(i);
        }
        return static_cast<int>(named.size());
    }
    void SetCursor(int16_t mode, int16_t cursor) override { cursors.emplace_back(mode, cursor); }
    void RedrawEntity(EntData& entity, int mode) override { redraws.emplace_back(&entity, mode); }
    void HighlightEntity(EntData& entity, int mode) override { highlights.emplace_back(&entity, mode); }
    void GroupMembers(EntData& group, std::vector<EntData*>* members) override {
        const auto it = groups.find(&group);
        if (it != groups.end())
            *members = it->second;
    }
    EntData* EdgeEntity(EntData& body, int32_t id) override {
        const auto it = edges.find({&body, id});
        return it != edges.end() ? it->second : nullptr;
    }
    void Menus() override { refreshes.emplace_back("menus"); }
    void DesignExplorer() override { refreshes.emplace_back("explorer"); }
    void Refresh(int) override { refreshes.emplace_back("editobject"); }
    void AttributePalettes() override { refreshes.emplace_back("palettes"); }
    void BillOfMaterials() override { refreshes.emplace_back("bom"); }
    void EquationsWindow(int) override { refreshes.emplace_back("equations"); }
};

// A model list of owned entities installed as ModelList while it lives.
class FakeModel {
  public:
    FakeModel() : previous_(ModelList) { ModelList = &list_; }
    ~FakeModel() {
        ModelList = previous_;
        list_.Reset();
    }
    FakeModel(const FakeModel&) = delete;
    FakeModel& operator=(const FakeModel&) = delete;

    template <typename... Args>
    FakeEntity* Add(Args&&... args) {
        entities_.push_back(std::make_unique<FakeEntity>(std::forward<Args>(args)...));
        list_.Append(entities_.back().get());
        return entities_.back().get();
    }
    EntListClass& List() { return list_; }

  private:
    EntListClass* previous_;
    EntListClass list_;
    std::vector<std::unique_ptr<FakeEntity>> entities_;
};

// Whether SelList and the selected bytes agree: every record's entity is
// selected, and every selected model entity has a record.
inline ::testing::AssertionResult SelListAgrees(Selection& selection) {
    std::map<const EntData*, int> records;
    for (const PickResult& r : selection.SelList()) {
        if (r.entity == nullptr)
            continue;
        ++records[r.entity];
        if (r.entity->Flags().selected == 0)
            return ::testing::AssertionFailure() << "a record's entity is not selected";
    }
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        const EntData* entity = e->GetEntity();
        if (entity->Flags().selected != 0 && records.count(entity) == 0)
            return ::testing::AssertionFailure() << "a selected entity has no record";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace torvex::test
