// The Edit Object window's tests in the program's wiring over the real frame:
// the dialog classes registered, the menu bar built and attached, message
// boxes answered and kept instead of shown, and beeps counted. A suite adds
// its pages and ports in its own SetUp after this one and takes them away in
// its TearDown before this one.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/base/txt_prefs.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/ports/beep_port.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/shell_services.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/native/dlgproc.h"
#include "tests/dialogs/properties/entedit_steps.h"
#include "tests/entmenu/entmenu_fixture.h"

namespace torvex::test {

class CountingBeeps : public BeepPort {
  public:
    void win_Beep() override { ++beeps; }
    int beeps = 0;
};

class EntEditFixture : public EntMenuTest {
  protected:
    void SetUp() override {
        EntMenuTest::SetUp();
        if (HasFatalFailure())
            return;
        win_InstallDialogProcedures();
        ASSERT_TRUE(win_RegisterDialogClasses());
        shell_Services().MenuBarBuild();
        shell_Services().MenuBarAttach();
        beep_SetPort(&beeps_);
        Boxes().clear();
        msgbox_SetAnswerHook(KeepBox);
    }
    void TearDown() override {
        EntEdit_Show(0);
        TXT_SetDisplayPrefsProvider(nullptr);
        msgbox_SetAnswerHook(nullptr);
        beep_SetPort(nullptr);
        shell_Services().MenuBarDelete();
        EntMenuTest::TearDown();
    }

    static void Select(const std::vector<EntData*>& entities) { SelectOnly(entities); }
    static kelEntEditDlgC* Window() { return EntEdit_Dialog(); }

    // The texts of the message boxes opened since SetUp, each answered with 1.
    static std::vector<std::string>& Boxes() {
        static std::vector<std::string> boxes;
        return boxes;
    }

    // Shows the window with lengths in four decimals and angles in decimal
    // degrees, the forms the page suites compare against.
    void ShowWithFourDecimals() {
        prefs_.DisplayDecimalDigits = 4;
        prefs_.DisplayDecimalAngles = 1;
        TXT_SetDisplayPrefsProvider([this] { return prefs_; });
        ASSERT_EQ(EntEdit_Show(1), 1);
    }

    CountingBeeps beeps_;
    TXT_DisplayPrefs prefs_;

  private:
    static int16_t KeepBox(const char* text, const char*, uint16_t) {
        Boxes().emplace_back(text != nullptr ? text : "");
        return 1;
    }
};

}  // namespace torvex::test
