// The set-up of the control suites: the dialog tests' windows and services,
// known folders in a temporary folder with a language file holding the texts
// the controls show, and a modeless dialog that is open and shown, to which
// the tests add their controls.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "modeling/base/istring.h"
#include "tests/base/language_file.h"
#include "tests/support/folder_roots.h"
#include "tests/support/program_texts.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/dialog/dialog_fixture.h"

namespace torvex::test {

// The controls' texts as the tests expect to see them.
inline const std::vector<LanguageRecord>& ControlTexts() {
    static const std::vector<LanguageRecord> texts = {
        {128, "OK"},
        {129, "Cancel"},
        {733, "Type the size as a number."},
        {734, "A text size must be above 0."},
        {735, "That is too large: a text size is at most 7200 points or 100 inches."},
        {752, "Message"},
        {2379, "No"},
        {2380, "Yes"},
        {3504, "Dialog layout"},
        {3691, "(no file)"},
        {4385, "Progress"},
        {4761, "Type the new text"},
        {5181, "Dump layout"},
        {5183, "Apply layout"},
        {5185, "Writing the layout"},
        {5186, "Replace the layout file?"},
        {5187, "Dialog layout"},
        {5332, "Add a file..."},
        {5954, "Do not show this message again"},
    };
    return texts;
}

// The window layer's services with the dialogs' keyboard filter, as the
// program installs it: keys reach the controls before the dialog manager.
class KeyFilterServices : public FakeServices {
  public:
    bool DialogKeyFilter(MSG* msg) override { return win_DialogKeyFilter(msg) != 0; }
    void DialogWindowCreated(HWND h) override { win_RegisterDialogWindow(h); }
    void DialogWindowDestroyed(HWND h) override { win_UnregisterDialogWindow(h); }
};

class ControlsFixture : public DialogTest {
  protected:
    void SetUp() override {
        roots_ = std::make_unique<FolderRoots>(dir_.path().string());
        std::vector<std::string> numbered(6000);
        for (const LanguageRecord& r : ControlTexts())
            numbered[static_cast<std::size_t>(r.id - 1)] = r.text;
        WriteEnglishTexts(dir_.file("share"), NumberedLanguageFile(numbered));
        ASSERT_EQ(IString_Init(), 1);
        DialogTest::SetUp();
        win_SetServices(&keyServices_);
        dialog_ = std::make_unique<LogDialog>(DLG_NO_OWNER | DLG_VISIBLE, kelRect(100, 100, 600, 500));
        ASSERT_TRUE(dialog_->GetHwnd());
        dialog_->DoModal();
        Drain();
    }
    void TearDown() override {
        dialog_.reset();
        DialogTest::TearDown();
        IString_Term();
        roots_.reset();
    }

    // Makes a control of the test dialog and adds it there.
    template <typename T, typename... Args>
    T* Add(Args&&... args) {
        auto* c = new T(dialog_.get(), std::forward<Args>(args)...);
        dialog_->AddControl(c);
        return c;
    }

    // The window's rectangle in the dialog's client coordinates (right and
    // bottom one past the last pixel, as the system gives them).
    RECT ClientRectOf(HWND h) const {
        RECT r;
        GetWindowRect(h, &r);
        POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
        MapWindowPoints(nullptr, dialog_->GetHwnd(), corners, 2);
        return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    }

    KeyFilterServices keyServices_;
    TempDir dir_;
    std::unique_ptr<FolderRoots> roots_;
    std::unique_ptr<LogDialog> dialog_;
};

}  // namespace torvex::test
