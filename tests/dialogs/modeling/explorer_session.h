// The drawing session of the Design Explorer's journals: every message box
// answered yes with its text kept, and the explorer closed when a case ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/dialogs/modeling/DesignExplorer.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "tests/support/harness/dialog_journal.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {

class ExplorerSessionTest : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        Messages().clear();
        msgbox_SetAnswerHook(&Answer);
        app_SetMessageBoxHandler(&AnswerApp);
    }
    void TearDown() override {
        DesignExplorer_Show(-1, 0);
        app_SetMessageBoxHandler(nullptr);
        msgbox_SetAnswerHook(nullptr);
        DrawingSessionTest::TearDown();
    }
    // The texts of the boxes shown so far in this case.
    static std::vector<std::string>& Messages() {
        static std::vector<std::string> messages;
        return messages;
    }

  private:
    static int16_t Answer(const char* text, const char*, uint16_t) {
        Messages().emplace_back(text != nullptr ? text : "");
        return 1;
    }
    static bool AnswerApp(int, const std::string& text, const std::string&) {
        Messages().push_back(text);
        return true;
    }
};

}  // namespace torvex::test
