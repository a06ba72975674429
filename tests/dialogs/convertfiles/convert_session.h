// File > Batch Convert in the running program, played as a journal through
// the real getter: the fixture opens the "Convert" dialog from its menu row,
// chooses the two formats in its lists, presses OK by Enter and lets the real
// file helper answer the open and the save request in turn. The messages the
// conversion shows are recorded with the drawing windows' frames alive at
// each.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "modeling/dialogs/convertfiles/convertfiles.h"
#include "modeling/display/window/window_table.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/filedialogs/filedlg_server.h"
#include "modeling/shell/app_menu.h"
#include "modeling/ui/controls/baselist.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "pickerapp/picker_protocol.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {

inline constexpr int16_t kConvertFileMenu = 129;

// The messages shown, in turn.
inline std::vector<std::string> g_messages;
// The drawing windows' frames alive when each message was shown.
inline std::vector<int> g_framesAtMessage;

inline int SubWindowFrames() {
    int count = 0;
    for (QWidget* widget : QApplication::allWidgets())
        count += qobject_cast<QMdiSubWindow*>(widget) != nullptr ? 1 : 0;
    return count;
}

inline int16_t RecordBox(const char* text, const char*, uint16_t) {
    g_messages.emplace_back(text != nullptr ? text : "");
    g_framesAtMessage.push_back(SubWindowFrames());
    return 1;
}

inline int16_t DrawingWindows() {
    int16_t count = 0;
    for (int16_t i = 0; i < gWindows.count; ++i)
        count += gWindows.records[static_cast<std::size_t>(i)]->IsDrawingWindow() ? 1 : 0;
    return count;
}

inline kelConvertFilesDlgC* OpenConvertDialog() {
    for (int32_t i = 0; i < gDialogList.GetCount(); ++i)
        if (auto* dialog = dynamic_cast<kelConvertFilesDlgC*>(gDialogList.GetAt(i)))
            return dialog;
    return nullptr;
}

class BatchConvertSession : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        const std::string runtime = dir_.file("run");
        mkdir(runtime.c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        win_SetFilePickerPath(TORVEX_FILPICK_PATH);
        // Each request the helper serves takes the next scripted answer.
        previousHook_ = FILEDLG_SetListenHook([this](const std::string&) {
            ++requests_;
            if (answers_.empty()) {
                setenv(kPickerAnswerVariable, "", 1);
                return;
            }
            setenv(kPickerAnswerVariable, answers_.front().c_str(), 1);
            answers_.pop_front();
        });
        g_messages.clear();
        g_framesAtMessage.clear();
        msgbox_SetAnswerHook(RecordBox);
    }
    void TearDown() override {
        msgbox_SetAnswerHook(nullptr);
        FILEDLG_SetListenHook(previousHook_);
        win_SetFilePickerPath("");
        unsetenv(kPickerAnswerVariable);
        DrawingSessionTest::TearDown();
    }

    // File > Batch Convert, the formats chosen (and the folder box ticked
    // for folders, then the output's options set by `options`), OK by Enter;
    // the helper answers the source and then the destination, file or folder.
    void Convert(const char* input, const char* output, const std::string& source, const std::string& target,
                 bool folders = false, const std::function<void(kelConvertFilesDlgC*)>& options = {}) {
        answers_ = {source, target};
        requests_ = 0;
        bool opened = false;
        DrawingSession s = Session();
        s.Menu(kConvertFileMenu, FILE_ITEM_BATCH)
            .Do([&] {
                kelConvertFilesDlgC* dialog = OpenConvertDialog();
                ASSERT_NE(dialog, nullptr) << "File > Batch Convert opened no Convert dialog";
                opened = true;
                for (auto [list, text] :
                     {std::pair{CONVERT_LIST_INPUT, input}, std::pair{CONVERT_LIST_OUTPUT, output}}) {
                    auto* control = dynamic_cast<kelBaseListControl*>(dialog->FindControl(list));
                    ASSERT_NE(control, nullptr);
                    EXPECT_TRUE(control->SelectString(text)) << text;
                    dialog->ActivateList(list);
                }
                auto* folderBox = dynamic_cast<kelCheckBtnControl*>(dialog->FindControl(CONVERT_FOLDER));
                ASSERT_NE(folderBox, nullptr);
                folderBox->SetCheck(folders ? 1 : 0);
                if (options)
                    options(dialog);
            })
            .Enter();
        ASSERT_TRUE(Run(s));
        EXPECT_TRUE(opened);
        EXPECT_EQ(OpenConvertDialog(), nullptr) << "the dialog closed after OK";
        EXPECT_EQ(requests_, 2) << "one source and one destination request";
        EXPECT_TRUE(std::filesystem::exists(target)) << "nothing written at " << target;
    }

    std::deque<std::string> answers_;
    int requests_ = 0;
    FileDlgListenHook previousHook_;
};

}  // namespace torvex::test
