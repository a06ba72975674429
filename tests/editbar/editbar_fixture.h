// The set-up of the edit-bar suites: the input tests' frame, drawing window
// and scripted journal, a bottom strip (a kind-13 window of the table) with
// the bar made for it, a callback that keeps every commit, selection and
// message spies, and display preferences a test may change (unit, decimal
// comma, angles).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "modeling/base/txt_prefs.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/editbar/editbar.h"
#include "modeling/ports/editobject_port.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/windows/winclasses.h"
#include "platform/win/winwindow.h"
#include "tests/input/input_fixture.h"

namespace torvex::test {

struct Commit {
    EditBarTexts texts;
    std::vector<uint8_t> kinds;
    int16_t changed = -1;
    int16_t live = -1;
};

class SelectionSpy : public EditObjectPort, public SelectionPort {
  public:
    void Select(EntData*, bool, int, bool) override { calls.push_back("select"); }
    void DeselectAll(bool) override { calls.push_back("deselect all"); }
    void BeginEndUpdate(int mode) override {
        if (mode == 2)
            calls.push_back("end update");
    }
    void Refresh(int) override { calls.push_back("edit object"); }
    std::vector<std::string> calls;
};

inline std::vector<std::string>& Messages() {
    static std::vector<std::string> messages;
    return messages;
}
inline bool KeepMessage(int, const std::string& text, const std::string& title) {
    Messages().push_back(title + " | " + text);
    return true;
}

inline TXT_DisplayPrefs& Prefs() {
    static TXT_DisplayPrefs prefs;
    return prefs;
}

// The strip's table index.
inline constexpr int16_t kStrip = 5;

class EditBarTest : public InputTest {
  protected:
    void SetUp() override {
        InputTest::SetUp();
        Prefs() = TXT_DisplayPrefs();
        TXT_SetDisplayPrefsProvider([] { return Prefs(); });
        strip_ = AddMenuWindow(kStrip, WIN_KIND_EDITBAR, 0, 400, stripWidth_, 42);
        Drain();
        editobject_SetPort(&selection_);
        selection_SetPort(&selection_);
        app_SetMessageBoxHandler(KeepMessage);
        Messages().clear();
        editbar_Create(kStrip);
        bar_ = editbar_Get();
        ASSERT_NE(bar_, nullptr);
        commits_.clear();
    }
    void TearDown() override {
        editbar_Delete();
        ActivePlane = nullptr;
        app_SetMessageBoxHandler(nullptr);
        editobject_SetPort(nullptr);
        selection_SetPort(nullptr);
        TXT_SetDisplayPrefsProvider(nullptr);
        InputTest::TearDown();
    }

    // A callback that keeps every commit.
    EditBarCallback Keep() {
        return [this](const EditBarTexts& texts, const uint8_t* kinds, int16_t changed,
                      int16_t live) -> int16_t {
            Commit c;
            c.texts = texts;
            c.kinds.assign(kinds, kinds + EDITBAR_FIELDS);
            c.changed = changed;
            c.live = live;
            commits_.push_back(c);
            return 0;
        };
    }
    // Fields of the kinds with the values, labels "F0", "F1", ..., set up with the keeping callback.
    void Fields(const std::vector<uint8_t>& kinds, const std::vector<double>& values,
                bool autoApply = false) {
        std::vector<std::string> labels;
        for (std::size_t i = 0; i < kinds.size(); ++i)
            labels.push_back(std::string(1, 'F') + std::to_string(i));
        bar_->SetValues(static_cast<int>(kinds.size()), labels, values.data(), kinds.data());
        bar_->Setup(Keep(), autoApply);
    }
    // Types a text into a field's box as the user's own edit: the box's text
    // changes as typing changes it.
    void Type(int16_t index, const char* text) { SetWindowText(bar_->EditWindow(index), text); }
    double Number(const std::string& text) const { return std::stod(text); }

    int stripWidth_ = 1000;
    HWND strip_ = nullptr;
    EditBar* bar_ = nullptr;
    SelectionSpy selection_;
    std::vector<Commit> commits_;
};

}  // namespace torvex::test
