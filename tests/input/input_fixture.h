// The set-up of the input layer's tests: the frame with one drawing window of
// 400 x 300 pixels at table index 0 whose view maps one pixel to one model
// unit, fake input services that log what the layer asks of the subsystems
// above it, and a scripted journal that feeds hand-written records to the
// real event getter (script_journal.h).
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/display/view/view.h"
#include "modeling/input/input_context_menu.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_event.h"
#include "modeling/input/input_services.h"
#include "modeling/input/input_track.h"
#include "modeling/input/input_wait.h"
#include "modeling/ports/status_port.h"
#include "modeling/shell/app_state.h"
#include "tests/support/harness/journal_builder.h"
#include "tests/support/harness/script_journal.h"
#include "tests/windows/windows_fixture.h"

namespace torvex::test {

// Logs each call as a line; answers from settable fields.
class FakeInputServices : public InputServices,
                          public SelectionPort,
                          public StatusPort,
                          public PrefsPort,
                          public ContextMenuPort {
  public:
    void Log(const std::string& line) { calls.push_back(line); }
    bool Called(const std::string& line) const {
        for (const auto& c : calls)
            if (c == line)
                return true;
        return false;
    }

    // The cursor state: the pointer's point, or scripted points by press.
    void Track(int16_t h, int16_t v, int16_t button, uint8_t key) override {
        if (trackHook)
            trackHook(h, v, button);
        else
            InputServices::Track(h, v, button, key);
    }
    int16_t SnapKind() const override { return snapKind; }
    int32_t SnapData() const override { return snapData; }
    EntData* SnapEntity() const override { return snapEntity; }
    bool SnapPlaneFrame(Pt3D frame[3]) const override {
        if (snapKind != 5)
            return false;
        frame[0] = Pt3D(1, 0, 0);
        frame[1] = Pt3D(0, 0, 1);
        frame[2] = Pt3D(0, -1, 0);
        return true;
    }
    bool KeyIsFree(uint8_t key) override { return freeKeys.count(key) != 0; }
    bool RunShortcut(uint8_t key) override {
        if (!shortcuts.count(key))
            return false;
        Log("shortcut " + std::to_string(key));
        return true;
    }
    bool EditBarTakeChar(uint8_t key) override {
        if (!editBar || key < '0' || key > '9')
            return false;
        Log(std::string("edit bar ") + static_cast<char>(key));
        return true;
    }
    void Open(int16_t h, int16_t v) override { Log("popup " + std::to_string(h) + "," + std::to_string(v)); }
    int32_t PickCount() override { return pickCount; }
    void DeleteSelection() override { Log("delete selection"); }
    void WorkPlaneFromFrame(const Pt3D[3]) override { Log("plane from frame"); }
    void WorkPlaneCommand(int16_t command) override { Log("plane command " + std::to_string(command)); }
    bool PaletteHandleClick(int16_t window, int16_t, int16_t) override {
        Log("palette " + std::to_string(window));
        return true;
    }
    EntData* DragPickAt(int16_t h, int16_t v, int16_t) override {
        auto it = pickAt.find(h);
        (void)v;
        return it == pickAt.end() ? nullptr : it->second;
    }
    void ShowPicked(EntData*, bool on) override { Log(on ? "show picked" : "show unpicked"); }
    void Select(EntData*, bool, int, bool) override { Log("select"); }
    void DeselectAll(bool) override { Log("deselect all"); }
    void ui_ShowStatus(int16_t kind, int16_t, const char* text) override {
        Log("status " + std::to_string(kind) + " " + (text ? text : ""));
    }
    bool CustomCursors() const override { return customCursors; }
    int PickBoxSize() const override { return 6; }

    std::vector<std::string> calls;
    std::function<void(int16_t h, int16_t v, int16_t button)> trackHook;
    int16_t snapKind = 0;
    int32_t snapData = 0;
    EntData* snapEntity = nullptr;
    std::map<uint8_t, bool> freeKeys;
    std::map<uint8_t, bool> shortcuts;
    bool editBar = false;
    int32_t pickCount = 0;
    std::map<int16_t, EntData*> pickAt;
    bool customCursors = true;
};

class InputTest : public WindowsTest {
  protected:
    void SetUp() override {
        WindowsTest::SetUp();
        drawing_ = AddDrawingWindow(0, 0, 0, 400, 300);
        Drain();
        globals->CurDrawWindow = 0;
        view_ = std::make_unique<ViewClass>();
        view_->SetEyeAndTarget(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        view_->SetScreenExtents(0, 0, 399, 299);
        view_->SetViewWindow(0, 0, -1000, 400, 300, 1000);
        view_SetCurrent(view_.get());
        input_SetServices(&services_);
        status_SetPort(&services_);
        selection_SetPort(&services_);
        prefs_SetPort(&services_);
        input_SetContextMenuPort(&services_);
        Journal::SetBackend(&script_);
        input_ResetWaitState();
        input_ResetTrackState();
        input_ResetCursorState();
        gLeaveTool = 0;
        Calls().clear();
    }
    void TearDown() override {
        script_.Stop();
        Journal::SetBackend(nullptr);
        input_SetServices(nullptr);
        status_SetPort(nullptr);
        selection_SetPort(nullptr);
        prefs_SetPort(nullptr);
        input_SetContextMenuPort(nullptr);
        view_SetCurrent(nullptr);
        view_.reset();
        input_ResetWaitState();
        gLeaveTool = 0;
        WindowsTest::TearDown();
    }

    // Plays the records from a fresh start (gLeaveTool clear). Their times
    // are moved to a second after the last script's, so that presses of
    // successive scripts never pair into double clicks.
    void Play(const JournalBuilder& b) {
        // What the last script still holds is played first (a release left
        // unplayed would keep the button down).
        while (script_.IsPlaying() && script_.Left() > 0)
            win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, WIN_IDLE);
        gLeaveTool = 0;
        std::vector<JournalEvent> events = b.Events();
        int32_t first = 0;
        for (const JournalEvent& e : events)
            if (e.time > 1 && (first == 0 || e.time < first))
                first = e.time;
        const int32_t shift = clock_ + 1000 - first;
        for (JournalEvent& e : events) {
            if (e.time > 1) {
                e.time += shift;
                clock_ = std::max(clock_, e.time);
            }
        }
        script_.Start(std::move(events));
    }
    int32_t clock_ = 0;

    // The model point under a pixel of the drawing window.
    Pt3D At(int16_t h, int16_t v) const { return input_PointerToModel(h, v); }

    ScriptJournal script_;
    FakeInputServices services_;
    std::unique_ptr<ViewClass> view_;
    HWND drawing_ = nullptr;
};

}  // namespace torvex::test
