// A scripted pick loop for the work-plane commands: each call of the pick
// loop takes the next script entry (the items it picks, or the leave flag
// raised as Esc would), and the selection count follows what was picked.
#pragma once

#include <deque>
#include <utility>
#include <vector>

#include "modeling/shell/app_state.h"
#include "modeling/workplanecmds/cp_pick.h"

namespace torvex::test {

class FakePicker : public CPPicker {
  public:
    struct Pick {
        std::vector<CPPickItem> items;
        bool leave = false;  // the user left the tool instead of picking
    };
    FakePicker() { cp_SetPicker(this); }
    ~FakePicker() override {
        cp_SetPicker(nullptr);
        gLeaveTool = 0;
    }
    FakePicker(const FakePicker&) = delete;
    FakePicker& operator=(const FakePicker&) = delete;

    void Add(std::vector<CPPickItem> items) { script.push_back({std::move(items), false}); }
    void AddLeave() { script.push_back({{}, true}); }

    bool PickEntities(std::vector<CPPickItem>* items) override {
        ++picks;
        selected.clear();
        if (script.empty()) {
            gLeaveTool = 1;  // nothing scripted: as if the user left
            return false;
        }
        Pick next = script.front();
        script.pop_front();
        if (next.leave) {
            gLeaveTool = 1;
            return false;
        }
        selected = next.items;
        *items = next.items;
        return !items->empty();
    }
    int32_t SelectedCount() const override { return static_cast<int32_t>(selected.size()); }
    void ClearSelection() override {
        selected.clear();
        ++clears;
    }
    bool SurfaceStoredNormal(const EntData& surface, Pt3D* normal) const override {
        if (&surface != storedSurface)
            return false;
        *normal = storedNormal;
        return true;
    }

    std::deque<Pick> script;
    std::vector<CPPickItem> selected;
    int picks = 0;
    int clears = 0;
    const EntData* storedSurface = nullptr;
    Pt3D storedNormal;
};

}  // namespace torvex::test
