// The document fixture under the program's wiring: the application state, a
// view list of the test's own, every service installed, and the document's
// message boxes still scripted into `messages` (the program's own boxes would
// wait for an answer).
#pragma once

#include <gtest/gtest.h>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_list.h"
#include "modeling/drafting/patterns/pattern_table.h"
#include "modeling/main/program_services.h"
#include "tests/files/doc_test_support.h"

namespace torvex::test {

class ProgramDocFixture : public DocFixture {
  protected:
    void SetUp() override {
        DocFixture::SetUp();
        ASSERT_TRUE(state_.Ok());
        ViewList = &views_;
        program_InstallServices();
        DocServices scripted = DOC_Services();
        scripted.errorBox = [this](const std::string& text) { messages.push_back(text); };
        scripted.messageBox = [this](const std::string& text, const std::string&) {
            messages.push_back(text);
        };
        DOC_SetServices(scripted);
    }
    void TearDown() override {
        program_RemoveServices();
        view_SetViews(nullptr, nullptr);
        views_.Clear(1);
        ViewList = nullptr;
        DocFixture::TearDown();
    }

    AppSettingsScope state_;
    EntListClass views_{EntListOwnership::Owning};
};

// The same with a dash-pattern table of its own while none is loaded.
class ProgramPatternFixture : public ProgramDocFixture {
  protected:
    void SetUp() override {
        ProgramDocFixture::SetUp();
        ownTable_ = !pattern_HasTable();
        if (ownTable_)
            pattern_InitTableFrom(dir.file("none.lin"));
    }
    void TearDown() override {
        if (ownTable_)
            pattern_FreeTable();
        ProgramDocFixture::TearDown();
    }

  private:
    bool ownTable_ = false;
};

}  // namespace torvex::test
