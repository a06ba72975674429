// The file-dialog server against the real helper (answering by script, no
// dialog shown) and against fakes that break the protocol: every failure ends
// as a cancel within the time limits, the helper is ended, and the program
// keeps serving its windows and its next request.
#include <signal.h>

#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMouseEvent>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <clocale>
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "modeling/base/filespecs.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/filedialogs/filedlg_server.h"
#include "pickerapp/picker_protocol.h"
#include "tests/filedialogs/filedlg_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/qt_app.h"

namespace {

using torvex::test::FakeFilpickPath;
using torvex::test::FilpickPath;
using torvex::test::LogCapture;
using torvex::test::PrivateRuntime;
using torvex::test::QtApp;
using torvex::test::ScopedEnv;

// Qt hands events numbered from User upwards to customEvent, so a posted command can be told from
// Qt's own events.
constexpr QEvent::Type kPostedCommand = QEvent::User;

// A program window that counts what reaches it.
class CountingWindow : public QWidget {
  public:
    int paints = 0;
    int clicks = 0;
    int commands = 0;

  protected:
    // Paints are delivered by the event loop, so a rising count shows that the program still
    // serves its windows during a request.
    void paintEvent(QPaintEvent*) override { ++paints; }
    void mousePressEvent(QMouseEvent*) override { ++clicks; }
    void customEvent(QEvent* event) override {
        if (event->type() == kPostedCommand) {
            ++commands;
        }
    }
};

// The program has to be an absolute path, as xGetPath refuses a bare name. The name field matters
// for a save alone.
FileDlgRequest MakeRequest(char mode, const std::string& program) {
    FileDlgRequest request;
    request.mode = mode;
    std::strcpy(request.folder, "/tmp/");
    std::strcpy(request.filter, "Torvex Files (*.tx)|*.tx|");
    std::strcpy(request.name, "part");
    std::strcpy(request.program, program.c_str());
    return request;
}

// True when the pid in the file belongs to no process. A file that can't be opened gives false, so
// a fake that never started doesn't count as ended.
bool ProcessGone(const std::string& pidFile) {
    QFile file(QString::fromStdString(pidFile));
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const pid_t pid = static_cast<pid_t>(file.readAll().toLongLong());
    // Signal 0 delivers nothing and just tests for the process. An empty file reads as pid 0,
    // which kill would take as the caller's own process group, hence the check first. An ended
    // child that nobody has waited for still exists here, so true also means it was reaped.
    return pid > 0 && kill(pid, 0) != 0 && errno == ESRCH;
}

class FileDialogServer : public ::testing::Test {
  protected:
    void SetUp() override {
        QtApp();
        FileDlgLimits limits;
        // Short enough for the fakes, long enough for a real helper to start
        // on a busy machine.
        limits.connectMs = 4000;
        limits.exchangeMs = 1500;
        limits.exitMs = 1000;
        // The limits outlive a single test, so the old ones are kept for TearDown.
        previousLimits_ = FILEDLG_SetLimits(limits);
    }
    void TearDown() override {
        FILEDLG_SetLimits(previousLimits_);
        // A test's hook refers to that test's local variables and must not stay set after them.
        FILEDLG_SetListenHook(nullptr);
    }

    // One request with the real helper answering `answer`; the result.
    int RealRequest(const std::string& answer, FileDlgRequest* out = nullptr) {
        // Restores the answer variable on return, so that this request leaves no script behind for
        // later ones.
        ScopedEnv env;
        env.Set(kPickerAnswerVariable, answer);
        FileDlgRequest request = MakeRequest('O', FilpickPath());
        // Passes the address of a null window, whereas other tests pass no owner pointer at all.
        const HWND owner = nullptr;
        const int result = xGetPath(&request, &owner);
        if (out != nullptr) {
            *out = request;
        }
        return result;
    }

    PrivateRuntime runtime_;
    FileDlgLimits previousLimits_;
};

TEST_F(FileDialogServer, RealHelperReturnsTheChosenPathAndLeavesTheLocale) {
    // Copied into a string because a later setlocale call may overwrite the text it returned.
    const std::string localeBefore = std::setlocale(LC_ALL, nullptr);
    FileDlgRequest request;
    // The result counts the NUL: 24 characters of path plus one.
    EXPECT_EQ(RealRequest("/home/user/Work/plate.tx", &request), 25);
    EXPECT_STREQ(request.answer, "/home/user/Work/plate.tx");
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), localeBefore);
}

TEST_F(FileDialogServer, RealHelperCancelGivesAnEmptyAnswer) {
    FileDlgRequest request;
    std::strcpy(request.answer, "stale");
    // 1 is a cancel by the user, an empty answer with its NUL. A broken exchange gives 0 and a
    // request that can't start gives -1.
    EXPECT_EQ(RealRequest("", &request), 1);
    EXPECT_STREQ(request.answer, "");
}

// Each fake breaks the protocol in its own way; each request ends as a cancel
// within the limits (connect 4 s, exchange 1.5 s, grace 0.5 s after the
// helper's end), the fake is gone, and the next real request is served.
TEST_F(FileDialogServer, BrokenHelpersEndAsCancelWithinTheLimits) {
    struct Case {
        const char* scenario;
        const char* logged;
    };
    // The log text tells the failures apart, since the caller gets the same 0 and empty answer for
    // all of them.
    const Case cases[] = {
        {"never_connect", "did not connect in time"},
        {"stall", "did not arrive in time"},
        {"die_after_1", "ended before its answer"},
        {"first_not_zero", "first message is not all zero"},
        {"send_2001", "longer than 2000 bytes"},
        {"no_nul", "answer is not an empty text or an absolute path"},
        {"answer_1500", "answer is not an empty text or an absolute path"},
        {"relative", "answer is not an empty text or an absolute path"},
        {"garbage_after_nul", "answer is not an empty text or an absolute path"},
        {"third_connection", "more connections than its two exchanges"},
    };
    CountingWindow window;
    window.show();
    QTimer repaint;
    // Asks for a repaint every 20 ms, so that there is something to paint while xGetPath waits.
    QObject::connect(&repaint, &QTimer::timeout, [&] { window.update(); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        ScopedEnv env;
        // A file for each scenario, so that ProcessGone can't read the pid of an earlier fake.
        const std::string pidFile = runtime_.dir().file(std::string(c.scenario) + ".pid");
        env.Set("FAKE_FILPICK_SCENARIO", c.scenario);
        env.Set("FAKE_FILPICK_PIDFILE", pidFile);
        LogCapture log;
        FileDlgRequest request = MakeRequest('S', FakeFilpickPath());
        // Shows that a failed exchange empties the answer and doesn't leave the old text in place.
        std::strcpy(request.answer, "stale");
        const int paintsBefore = window.paints;
        repaint.start(20);
        QElapsedTimer clock;
        clock.start();
        const int result = xGetPath(&request, nullptr);
        const qint64 elapsed = clock.elapsed();
        repaint.stop();
        EXPECT_EQ(result, 0);
        EXPECT_STREQ(request.answer, "");
        // 4000 + 1500 + 500 ms is the longest a request may take; the other 500 ms allow for a
        // slow machine.
        EXPECT_LT(elapsed, 6500);
        EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
        EXPECT_TRUE(ProcessGone(pidFile));
        // A fake that fails at once may be done before the first paint is due.
        if (elapsed > 300) {
            EXPECT_GT(window.paints, paintsBefore) << "no paint served during " << elapsed << " ms";
        }
        // "/srv/next.tx" has 12 characters, so 13 with the NUL. It shows that the failure left
        // nothing behind that blocks the next request.
        EXPECT_EQ(RealRequest("/srv/next.tx"), 13);
    }
}

TEST_F(FileDialogServer, AnotherProcessOfTheUserIsRefusedAndTheHelperStillServed) {
    std::unique_ptr<QProcess> intruder;
    // The hook gets the socket's name and returns once the intruder reports its connection, so the
    // request waits until the stranger is in.
    FILEDLG_SetListenHook([&](const std::string& socketName) {
        intruder = std::make_unique<QProcess>();
        // The scenario goes into the intruder's own environment, and this process's stays
        // unchanged.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("FAKE_FILPICK_SCENARIO", "intruder");
        intruder->setProcessEnvironment(env);
        intruder->start(FakeFilpickPath(), {kPickerSocketSwitch, QString::fromStdString(socketName)});
        // A failed ASSERT in here leaves the lambda but not the test, so the test checks the
        // results again below.
        ASSERT_TRUE(intruder->waitForReadyRead(5000));
        ASSERT_EQ(intruder->readAllStandardOutput(), "connected\n");
    });
    LogCapture log;
    FileDlgRequest request;
    EXPECT_EQ(RealRequest("/data/right.tx", &request), 15);
    EXPECT_STREQ(request.answer, "/data/right.tx");
    ASSERT_TRUE(intruder != nullptr);
    intruder->waitForFinished(5000);
    // The exit code means something only after the process has ended.
    ASSERT_EQ(intruder->state(), QProcess::NotRunning);
    // The intruder exits with 1 when it connected but received no byte, 0 when it got any reply
    // and 3 when it could not connect or send.
    EXPECT_EQ(intruder->exitCode(), 1) << "the intruder got a reply";
    EXPECT_TRUE(log.Contains("refused a connection from process")) << log.Text();
}

TEST_F(FileDialogServer, ClicksAreDroppedPostedCommandsKeptDuringTheDialog) {
    CountingWindow window;
    window.show();
    // Handles the events of showing the window now, before the request starts.
    QCoreApplication::processEvents();
    ScopedEnv env;
    env.Set("FAKE_FILPICK_SCENARIO", "slow_answer");
    env.Set("FAKE_FILPICK_ANSWER", "/work/slow.tx");
    // Fires after 100 ms, while the fake holds its answer back for 600 ms, so both events arrive
    // in the middle of the request. The timer runs only because xGetPath keeps the event loop
    // going.
    QTimer::singleShot(100, [&] {
        const QPointF at(5, 5);
        // postEvent takes over the event and deletes it, so it must come from new.
        QCoreApplication::postEvent(&window, new QMouseEvent(QEvent::MouseButtonPress, at, at, at,
                                                             Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(&window, new QEvent(kPostedCommand));
    });
    FileDlgRequest request = MakeRequest('O', FakeFilpickPath());
    EXPECT_EQ(xGetPath(&request, nullptr), 14);
    EXPECT_STREQ(request.answer, "/work/slow.tx");
    // Empties the queue once more: a click merely held back during the dialog would reach the
    // window here and be counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(window.clicks, 0);
    EXPECT_EQ(window.commands, 1);
}

TEST_F(FileDialogServer, RequestsThatCannotStartAreRefusedBeforeAnyHelper) {
    ScopedEnv env;
    const std::string pidFile = runtime_.dir().file("started.pid");
    env.Set("FAKE_FILPICK_SCENARIO", "slow_answer");
    env.Set("FAKE_FILPICK_PIDFILE", pidFile);

    // Each text is terminated, but together they are too long: mode 1, filter 990 + 2 NULs, folder
    // 1001, owner at least 2 and name 5 make 2001 bytes for a block of 2000.
    FileDlgRequest overLong = MakeRequest('S', FakeFilpickPath());
    std::memset(overLong.folder, 'f', 1000);
    overLong.folder[1000] = '\0';
    std::memset(overLong.filter, 'g', 990);
    overLong.filter[990] = '\0';
    FileDlgRequest unterminated = MakeRequest('O', FakeFilpickPath());
    // The title must end in a NUL like the other texts, although it has no place in the request
    // block.
    std::memset(unterminated.title, 't', sizeof unterminated.title);
    FileDlgRequest relativeProgram = MakeRequest('O', "filpick");
    FileDlgRequest noMode = MakeRequest('\0', FakeFilpickPath());

    for (FileDlgRequest* request : {&overLong, &unterminated, &relativeProgram, &noMode}) {
        std::strcpy(request->answer, "kept");
        EXPECT_EQ(xGetPath(request, nullptr), -1);
        // A refusal with -1 leaves the answer alone, unlike a failed exchange, which empties it.
        EXPECT_STREQ(request->answer, "kept");
    }
    // The fake writes its pid before it looks at the scenario, so a missing file means that it was
    // not started.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pidFile)));
}

// The helper ends at once, before any dialog, when no valid request arrives:
// without a socket argument, without a server, and on an all-zero request
// block (mode 0). It never comes back for a second exchange.
TEST_F(FileDialogServer, HelperEndsAtOnceWithoutAValidRequest) {
    // The "run" folder was made by PrivateRuntime, so the socket has a folder to go into.
    const QString name = QString::fromStdString(runtime_.dir().file("run/test-server"));
    struct Case {
        QStringList arguments;
        bool serve;
        int exitCode;
    };
    // The helper exits with 2 when it has no socket argument, and with 3 both when nobody listens
    // and when the request has mode 0.
    const Case cases[] = {
        {{}, false, 2},
        {{kPickerSocketSwitch, name + "-none"}, false, 3},
        {{kPickerSocketSwitch, name}, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exitCode);
        QLocalServer server;
        // Listens just for the cases that serve; for the others the first half is already true and
        // listen isn't called.
        ASSERT_TRUE(!c.serve || server.listen(name));
        int connections = 0;
        QObject::connect(&server, &QLocalServer::newConnection, [&] {
            QLocalSocket* socket = server.nextPendingConnection();
            ++connections;
            // Takes the helper's first message before replying, in the order of the protocol.
            socket->waitForReadyRead(2000);
            socket->readAll();
            // Writes the size explicitly, since the block is all NULs and would count as empty
            // text. The temporary string lives until the end of this statement.
            socket->write(std::string(kPickerBlockSize, '\0').c_str(), kPickerBlockSize);
            socket->flush();
            socket->disconnectFromServer();
        });
        QProcess helper;
        helper.start(FilpickPath(), c.arguments);
        QElapsedTimer clock;
        clock.start();
        // Runs the event loop and the process wait in turns. The helper waits for a reply that the
        // newConnection handler sends, so waiting for its end alone would leave both sides stuck.
        // After 10 s the loop gives up and the state check fails.
        while (helper.state() != QProcess::NotRunning && clock.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            helper.waitForFinished(20);
        }
        EXPECT_EQ(helper.state(), QProcess::NotRunning);
        EXPECT_EQ(helper.exitCode(), c.exitCode);
        // A second connection would mean that the helper went on to an answer despite the invalid
        // request.
        EXPECT_EQ(connections, c.serve ? 1 : 0);
    }
}

TEST_F(FileDialogServer, SaveRequestWhileOneRunsAnswersZero) {
    ScopedEnv env;
    env.Set("FAKE_FILPICK_SCENARIO", "slow_answer");
    env.Set("FAKE_FILPICK_ANSWER", runtime_.dir().file("outer.tx"));
    win_SetFilePickerPath(FakeFilpickPath());
    // Starts at a value the test doesn't expect, so that 0 can only come from the nested call.
    short inner = -1;
    // Runs inside the outer request's wait, as the fake answers after 600 ms. The nested save must
    // return 0 at once and leave the outer exchange undisturbed.
    QTimer::singleShot(100, [&] {
        FileSpec nested;
        nested.name = "nested.tx";
        inner = win_SaveFileRequest(1, &nested);
    });
    FileSpec spec;
    spec.name = "outer.tx";
    EXPECT_EQ(win_SaveFileRequest(1, &spec), 1);
    // This fixture's TearDown doesn't reset the helper path, so the test does it here.
    win_SetFilePickerPath("");
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(spec.name, "outer.tx");
}

}  // namespace
