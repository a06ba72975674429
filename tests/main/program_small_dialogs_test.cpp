// The eye dropper's filter window under the program's wiring: the tool's
// Control-key hook shows it on the key's release, a second release shows the
// same window again rather than a second one, and the end of the tool closes
// and deletes it and takes the hook away.
#include <gtest/gtest.h>

#include "modeling/appstate/appsettings.h"
#include "modeling/selcmds/eyedrop.h"
#include "modeling/selcmds/selcmd_services.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winprocs.h"
#include "platform/win/winwindow.h"
#include "tests/main/program_doc_fixture.h"
#include "tests/support/qt_app.h"

namespace torvex::test {
namespace {

class ProgramSmallDialogs : public ProgramDocFixture {
  protected:
    void SetUp() override {
        QtApp();
        ProgramDocFixture::SetUp();
        win_RegisterWindowClasses();
        win_RegisterDialogClasses();
        // The program's frame, which owns its modeless windows.
        frame_ = win_CreateFrame();
        ASSERT_NE(frame_, nullptr);
    }
    void TearDown() override {
        selcmd_Services().CloseFilterDialog();
        if (IsWindow(frame_))
            DestroyWindow(frame_);
        ProgramDocFixture::TearDown();
    }
    // The dialogs listed under the name.
    static int Named(const char* name) {
        int count = 0;
        for (int32_t i = 0; i < gDialogList.GetCount(); ++i)
            if (kelDialog* d = gDialogList.GetAt(i);
                d != nullptr && d->GetName(nullptr, 0) == std::string(name))
                ++count;
        return count;
    }
    HWND frame_ = nullptr;
};

TEST_F(ProgramSmallDialogs, TheEyeDroppersControlKeyShowsOneFilterWindowUntilTheToolEnds) {
    SelCmdServices& s = selcmd_Services();
    s.ControlKeyHook(true);
    ASSERT_NE(globals, nullptr);
    EXPECT_EQ(globals->GetControlKeyHook(), eyedrop_OnControlKey);
    EXPECT_FALSE(s.FilterDialogExists());
    EXPECT_EQ(globals->CallControlKeyHook(1), 1);  // the press shows nothing
    EXPECT_FALSE(s.FilterDialogExists());
    for (int release = 0; release < 2; ++release) {
        EXPECT_EQ(globals->CallControlKeyHook(0), 1);
        EXPECT_TRUE(s.FilterDialogExists());
        EXPECT_EQ(Named("Eye Dropper Filter"), 1) << "release " << release;
    }
    s.ControlKeyHook(false);
    EXPECT_EQ(globals->GetControlKeyHook(), nullptr);
    s.CloseFilterDialog();
    EXPECT_FALSE(s.FilterDialogExists());
    EXPECT_EQ(Named("Eye Dropper Filter"), 0);
}

}  // namespace
}  // namespace torvex::test
