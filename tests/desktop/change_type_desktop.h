// What the desktop cases of Change Type share: the Edit menu's rows, and the
// whole drawing converted by Edit > Select All and Edit > Change Type..., the
// dialog answered with Return (OK with the choice it opens with).
#pragma once

#include <set>
#include <string>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {

class ChangeTypeDesktopTest : public DesktopTest {
  protected:
    // Edit > Select All and Change Type..., separators left out.
    static constexpr size_t kEditMenu = 1;
    static constexpr size_t kSelectAllRow = 6;
    static constexpr size_t kChangeTypeRow = 12;

    // Everything selected, the dialog opened by real clicks, kept as the
    // picture and taken with Return. Failures are fatal.
    void ConvertAllWithReturn(const std::string& picture) {
        ASSERT_TRUE(ChooseMenuRow(kEditMenu, kSelectAllRow)) << "no enabled Select All row";
        desktop_->Settle(1000);
        const std::set<xcb_window_t> before = WindowIds();
        ASSERT_TRUE(ChooseMenuRow(kEditMenu, kChangeTypeRow)) << "no enabled Change Type row";
        WindowInfo dialog;
        ASSERT_TRUE(WaitForDialog(before, &dialog)) << "Edit > Change Type... opened no dialog";
        desktop_->Settle(800);
        KeepPicture(desktop_->Capture(dialog.rect), picture);
        desktop_->Key("Return");
        EXPECT_TRUE(WaitUntil([&] { return !desktop_->FindWindow(dialog.name, false, nullptr); }, 5000))
            << "OK did not end the dialog";
    }
};

}  // namespace torvex::desktop
