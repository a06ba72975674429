// The file dialogs inside the program's window set-up: while the helper's
// dialog is open the program's windows are painted, clicks on them are
// dropped and posted messages stay queued.
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <string>

#include "modeling/filedialogs/filedlg_server.h"
#include "modeling/filedialogs/winfutls.h"
#include "tests/filedialogs/filedlg_fixture.h"
#include "tests/windows/windows_fixture.h"

namespace torvex::test {
namespace {

// Runs a file dialog request against a fake helper that answers late, and fires input at the
// program's windows while the request waits. A timer set up before the blocking call delivers
// clicks, a key, a posted command and an invalidation, and the recorded calls and the message
// queue then show what became of them. The second test checks window class names on the same kind
// of windows.
class FileDialogWait : public WindowsTest {
  protected:
    PrivateRuntime runtime_;
};

TEST_F(FileDialogWait, PaintsServedClicksDroppedPostedCommandsKept) {
    HWND drawing = AddDrawingWindow(3);
    Drain();
    // Creating the window may record repaints of its own, so the log is emptied after draining; a
    // later "repaint 3" can then only come from the wait.
    Calls().clear();
    ScopedEnv env;
    env.Set("FAKE_FILPICK_SCENARIO", "slow_answer");
    env.Set("FAKE_FILPICK_ANSWER", "/work/slow.tx");
    // Armed before xGetPath because that call does not return until the helper has answered, so
    // the lambda has to run from inside its wait.
    QTimer::singleShot(100, [&] {
        QTest::mouseClick(qwin_Widget(frame_), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QTest::mouseClick(qwin_Widget(drawing), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        QTest::keyClick(qwin_Widget(drawing), Qt::Key_A);
        PostMessage(frame_, WM_COMMAND, 4242, 0);
        InvalidateRect(drawing, nullptr, false);
    });
    FileDlgRequest request;
    request.mode = 'O';
    std::strcpy(request.folder, "/tmp/");
    std::strcpy(request.program, FakeFilpickPath());
    EXPECT_EQ(xGetPath(&request, &frame_), 14);
    EXPECT_STREQ(request.answer, "/work/slow.tx");

    EXPECT_NE(std::find(Calls().begin(), Calls().end(), "repaint 3"), Calls().end()) << "no paint served";
    // Exactly one entry: the posted command survived, and neither the clicks nor the key left a
    // message behind.
    ASSERT_EQ(qwin_QueueLength(), 1u);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, frame_);
    EXPECT_EQ(msg.message, WM_COMMAND);
    EXPECT_EQ(msg.wParam, 4242u);
}

TEST_F(FileDialogWait, ClassNames) {
    HWND drawing = AddDrawingWindow(4);
    EXPECT_TRUE(win_HasClassName(frame_, WIN_CLASS_FRAME));
    EXPECT_TRUE(win_HasClassName(drawing, WIN_CLASS_CHILD));
    EXPECT_FALSE(win_HasClassName(drawing, WIN_CLASS_FRAME));
    EXPECT_FALSE(win_HasClassName(nullptr, WIN_CLASS_FRAME));
}

}  // namespace
}  // namespace torvex::test
