// A dialog for the toolkit's window-procedure tests: a test dialog object that
// stands where the dialog toolkit's kelDialog will (it finds its controls, logs
// every event it is handed and lets a test decide the result), test control
// objects over the native control windows, and the window set-up of the
// event-loop tests with the dialog procedures and the keyboard filter wired.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modeling/ui/native/dlgproc.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/ui/native/keluserobj.h"
#include "modeling/ui/native/nativectl.h"
#include "modeling/ui/native/nativemenu.h"
#include "modeling/ui/native/ownerdraw.h"
#include "modeling/ui/native/slidermap.h"
#include "tests/windows/windows_fixture.h"

namespace torvex::test {

// A control object of the test dialog; a slider lends its mapping.
class TestControl : public kelUserObj {
  public:
    TestControl(kelUserObj* dialog, int16_t kind, int32_t id, uint32_t flags, HWND hwnd)
        : kelUserObj(dialog, kind, id, flags, hwnd) {}
    kelSliderRange* SliderRange() override { return GetKind() == KEL_KIND_SLIDER ? &range : nullptr; }
    kelSliderRange range;
};

// One event as the test dialog saw it.
struct SeenEvent {
    int32_t target = 0;
    int16_t group = 0;
    int16_t code = 0;
    uint8_t key = 0;
    uint32_t flags = 0;
    int32_t control = -1;  // the control's id, -1 none
    int16_t settingText = 0;
    int32_t position = -1;  // sliders
    std::string Text() const {
        return std::to_string(target) + ":" + std::to_string(group) + "/" + std::to_string(code) +
               (key ? " key " + std::to_string(key) : "") + (settingText ? " setting" : "") +
               (position >= 0 ? " pos " + std::to_string(position) : "");
    }
};

class TestDialog : public kelUserObj {
  public:
    explicit TestDialog(int32_t id = 100) : kelUserObj(nullptr, KEL_KIND_DIALOG, id, 0, nullptr) {}

    // The dispatch the dialog toolkit does: find the control by id, then let
    // the test's handler take the event.
    int16_t DispatchEvent(int32_t target, kelEvent* ev) override {
        if (target != GetId() && !ev->control)
            ev->control = FindControl(target);
        SeenEvent s;
        s.target = target;
        s.group = ev->group;
        s.code = ev->code;
        s.key = ev->key;
        s.flags = ev->flags;
        s.control = ev->control ? ev->control->GetId() : -1;
        s.settingText = ev->control ? ev->control->IsSettingText() : 0;
        if (ev->group == KEL_GROUP_SLIDER)
            s.position = static_cast<kelEventSlider*>(ev)->position;
        seen.push_back(s);
        if (handler)
            handler(target, ev);
        return ev->result;
    }
    kelUserObj* FindControl(int32_t id) override {
        for (auto it = controls.rbegin(); it != controls.rend(); ++it)
            if ((*it)->GetId() == id)
                return it->get();
        return nullptr;
    }
    kelUserObj* FindControlByHwnd(HWND h) override {
        for (auto it = controls.rbegin(); it != controls.rend(); ++it)
            if (h && (*it)->GetHwnd() == h)
                return it->get();
        return nullptr;
    }

    TestControl* Add(int16_t kind, int32_t id, uint32_t flags, HWND hwnd) {
        controls.push_back(std::make_unique<TestControl>(this, kind, id, flags, hwnd));
        return controls.back().get();
    }
    // The events seen, without the raw mouse moves.
    std::vector<std::string> Log(bool withMoves = false) const {
        std::vector<std::string> out;
        for (const SeenEvent& s : seen)
            if (withMoves || !(s.group == KEL_GROUP_RAW && s.code == KEL_RAW_MOUSEMOVE))
                out.push_back(s.Text());
        return out;
    }

    std::vector<std::unique_ptr<TestControl>> controls;
    std::vector<SeenEvent> seen;
    std::function<void(int32_t, kelEvent*)> handler;
};

// The window services of the event-loop tests with the toolkit's accelerator
// table, keyboard filter and dialog list behind them.
class NativeServices : public FakeServices {
  public:
    bool TranslateAccelerator(HWND frame, MSG* msg) override {
        return win_TranslateAccelerator(frame, msg) != 0;
    }
    bool DialogKeyFilter(MSG* msg) override { return win_DialogKeyFilter(msg) != 0; }
    void DialogWindowCreated(HWND h) override { win_RegisterDialogWindow(h); }
    void DialogWindowDestroyed(HWND h) override { win_UnregisterDialogWindow(h); }
};

class NativeTest : public WindowsTest {
  protected:
    void SetUp() override {
        WindowsTest::SetUp();
        win_SetServices(&native_);
        win_InstallDialogProcedures();
    }
    void TearDown() override {
        CloseDialog();
        win_SetDialogProcedures(nullptr, nullptr);
        win_SetServices(&services_);
        WindowsTest::TearDown();
    }

    // A modeless dialog window of the client rectangle with the test object attached.
    HWND OpenDialog(const RECT& client = RECT{200, 200, 520, 420}, uint32_t flags = DLG_VISIBLE) {
        dialog_ = std::make_unique<TestDialog>();
        hwnd_ = win_CreateDialogWindow(nullptr, "Test", client, flags);
        EXPECT_TRUE(hwnd_);
        dialog_->SetHwnd(hwnd_);
        win_SetDialogUserObj(hwnd_, dialog_.get());
        Drain();
        return hwnd_;
    }
    void CloseDialog() {
        if (IsWindow(hwnd_))
            win_DestroyDialogWindow(hwnd_);
        hwnd_ = nullptr;
        qwin_FlushDeletes();
        dialog_.reset();
    }

    TestDialog& D() { return *dialog_; }

    std::unique_ptr<TestDialog> dialog_;
    HWND hwnd_ = nullptr;
    NativeServices native_;
};

}  // namespace torvex::test
