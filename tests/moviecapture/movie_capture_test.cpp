// Screen movie capture: the period from the writer's frame rate, frames of
// the capture area taken by the timer and numbered by the journal's event
// counter, the Movie menu rows, the refusals, and movies opened with the
// system's player.
#include "modeling/moviecapture/movie_capture.h"

#include <QDesktopServices>
#include <QImage>
#include <QUrl>

#include "modeling/base/filespecs.h"
#include "modeling/journal/journal_file.h"
#include "modeling/journal/journal_services.h"
#include "modeling/moviecapture/movie_writer.h"
#include "modeling/ports/message_port.h"
#include "platform/win/winpaint.h"
#include "tests/support/temp_dir.h"
#include "tests/windows/windows_fixture.h"

namespace torvex::test {
namespace {

// Starting and finishing go into the shared call log, where their order against other calls is
// checked. Frames are kept apart, so that they don't get in between.
class FakeWriter : public MovieWriter {
  public:
    bool Start(int32_t width, int32_t height) override {
        Call("writer start " + std::to_string(width) + "x" + std::to_string(height));
        return startOk;
    }
    int32_t FrameRate() const override { return rate; }
    void AddFrame(const QImage& frame, int32_t number) override {
        numbers.push_back(number);
        frames.push_back(frame);
    }
    void Finish() override { Call("writer finish"); }
    bool startOk = true;
    int32_t rate = 10;
    std::vector<int32_t> numbers;
    std::vector<QImage> frames;
};

class ScriptedCaptureServices : public MovieCaptureServices {
  public:
    // area 0 plays the cancelled dialog: it returns false and leaves the caller's value alone.
    bool MovieOptions(int32_t* a) override {
        Call("options");
        if (area)
            *a = area;
        return area != 0;
    }
    void HideWindows() override { Call("hide windows"); }
    void ShowWindows() override { Call("show windows"); }
    // An empty path plays the cancelled choice of a file.
    bool ChooseMovie(FileSpec* spec) override {
        if (path.empty())
            return false;
        spec->SetPath(path);
        return true;
    }
    int32_t area = MOVIE_AREA_DRAWING;
    std::string path;
};

// Receives the URLs handed to the system's player.
class UrlCatcher : public QObject {
    Q_OBJECT
  public slots:
    // QDesktopServices calls this slot by its name, "open", so it must stay a slot of a Q_OBJECT
    // class under that name.
    void open(const QUrl& url) { Call("player " + url.toLocalFile().toStdString()); }
};

// The journal's end messages are answered at once.
class QuietJournal : public JournalServices, public MessagePort {
  public:
    int MessageBox(int, const std::string&, const std::string&) override { return 1; }
};

class MovieCaptureTest : public WindowsTest {
  protected:
    void SetUp() override {
        WindowsTest::SetUp();
        // One object serves as both the journal's services and the message port, so TearDown has
        // to clear both.
        journal_SetServices(&quiet_);
        message_SetPort(&quiet_);
        movie_SetServices(&services_);
        movie_SetWriter(&writer_);
        journal_File().Reset();
        drawing_ = AddDrawingWindow(0, 10, 20, 200, 150);
        globals->CurDrawWindow = 0;
        Drain();
        // Drops the calls made while the windows were set up, so each test sees its own alone.
        Calls().clear();
        ASSERT_TRUE(movie_CreateCaptureTimer());
    }
    void TearDown() override {
        movie_DeleteCaptureTimer();
        movie_SetWriter(nullptr);
        movie_SetServices(nullptr);
        journal_File().Reset();
        journal_SetServices(nullptr);
        message_SetPort(nullptr);
        // PollAt ties the clock to given times; this lets it run on its own again for the tests
        // that follow.
        qwin_ClockLive();
        WindowsTest::TearDown();
    }
    // The timer manager's pass at a time in ms.
    static void PollAt(int64_t ms) {
        // The clock is set before the poll, so the timers see the new time. A poll takes place
        // only when a test asks for it, which makes the frame times exact.
        qwin_ClockFollow(ms);
        gTimerMgr.Poll();
    }

    QuietJournal quiet_;
    ScriptedCaptureServices services_;
    FakeWriter writer_;
    HWND drawing_ = nullptr;
};

TEST(MovieCapture, ThePeriodInTenthsFollowsTheWritersFrameRate) {
    struct Case {
        int32_t rate;
        uint32_t tenths;
    };
    // The values fit a whole division of 10 by the rate: 4 gives 2 and 3 gives 3. Where that gives
    // 0, as for 30 frames, or the rate is 0 or negative, the period is 10 tenths, one second.
    const Case cases[] = {{10, 1}, {4, 2}, {30, 10}, {1, 10}, {3, 3}, {0, 10}, {-5, 10}};
    for (const Case& c : cases)
        EXPECT_EQ(movie_CapturePeriodTenths(c.rate), c.tenths) << c.rate << " frames per second";
}

TEST_F(MovieCaptureTest, FramesOfTheDrawingWindowAreNumberedByTheJournalsCounter) {
    // A single colour is painted into the window, so that the captured frame can be told from an
    // empty picture.
    qwin_WindowImage(drawing_)->fill(qRgb(200, 30, 40));
    RECT client{};
    // A client rectangle starts at 0,0, so right and bottom are the width and height the writer
    // must be given.
    GetClientRect(drawing_, &client);
    writer_.rate = 4;
    PollAt(1000);
    movie_StartCapture();
    ASSERT_TRUE(movie_IsCapturing());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"options",
                                                 "writer start " + std::to_string(client.right) + "x" +
                                                     std::to_string(client.bottom),
                                                 "enable 202 7 0", "enable 202 8 1", "enable 202 9 0"}));
    // Periods count in ticks, sixty to the second: 2 tenths are 200 ms, or 12 ticks.
    EXPECT_EQ(movie_CaptureTimer()->GetPeriod(), 12u) << "2 tenths at 4 frames per second";

    PollAt(1150);  // 9 ticks: not yet
    EXPECT_TRUE(writer_.numbers.empty());
    // The polls are 210 ms apart, just over the period of 200 ms, so each of the three gives one
    // frame.
    PollAt(1210);
    PollAt(1420);
    PollAt(1630);
    EXPECT_EQ(writer_.numbers, (std::vector<int32_t>{0, 1, 2}));
    ASSERT_EQ(writer_.frames.size(), 3u);
    EXPECT_EQ(writer_.frames[0].size(), QSize(client.right, client.bottom));
    EXPECT_EQ(writer_.frames[0].pixel(5, 5), qRgb(200, 30, 40)) << "the window's picture";

    Calls().clear();
    movie_StopCapture();
    EXPECT_FALSE(movie_IsCapturing());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"writer finish", "enable 202 7 1", "enable 202 8 0",
                                                 "enable 202 9 1"}));
    // Many periods later, so a timer that still ran would have added a frame.
    PollAt(5000);
    EXPECT_EQ(writer_.frames.size(), 3u) << "no frame after the stop";
}

// At 10 frames per second the period is 100 ms, so the polls at 1110 and 1220 take one frame each.
// The first gets number 0. Play sets the counter back to 0, the two events read bring it to 2, and
// that is the number of the second frame.
TEST_F(MovieCaptureTest, EventsPlayedDuringACaptureLeaveGapsInTheFrameNumbers) {
    PollAt(1000);
    movie_StartCapture();
    PollAt(1110);
    TempDir dir;
    WriteFileBytes(dir.file("j.wj"), "NODELAY\r\n0 0 512 5 0  1 1  \r\n0 0 512 6 0  2 2  \r\n");
    ASSERT_TRUE(journal_File().Play("j.wj", dir.path().string() + "/"));
    JournalEvent e;
    journal_File().ReadEvent(&e);
    journal_File().ReadEvent(&e);
    PollAt(1220);
    EXPECT_EQ(writer_.numbers, (std::vector<int32_t>{0, 2})) << "the playback began at 0 and read two events";
}

// The refusals come in the order of the checks: the timer, then the options, then the writer. The
// menu rows change just after a writer has started, so a refusal leaves them as they were.
TEST_F(MovieCaptureTest, NothingStartsWithoutTimerOptionsOrAWriterThatStarts) {
    movie_DeleteCaptureTimer();
    movie_StartCapture();
    EXPECT_TRUE(Calls().empty()) << "no timer: not even the options";
    ASSERT_TRUE(movie_CreateCaptureTimer());

    services_.area = 0;
    movie_StartCapture();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"options"}));

    Calls().clear();
    services_.area = MOVIE_AREA_FRAME;
    writer_.startOk = false;
    movie_StartCapture();
    EXPECT_FALSE(movie_IsCapturing());
    RECT frame{};
    // A window rectangle is in screen coordinates, so the size is the difference of its edges.
    GetWindowRect(frame_, &frame);
    EXPECT_EQ(Calls(), (std::vector<std::string>{
                           "options", "writer start " + std::to_string(frame.right - frame.left) + "x" +
                                          std::to_string(frame.bottom - frame.top)}))
        << "the frame window's size; the menu unchanged";

    Calls().clear();
    // The options are still asked for, as the writer is looked for after them.
    movie_SetWriter(nullptr);
    services_.area = MOVIE_AREA_DRAWING;
    movie_StartCapture();
    EXPECT_FALSE(movie_IsCapturing());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"options"})) << "no movie library";
}

TEST_F(MovieCaptureTest, AMovieOpensWithTheSystemsPlayerWhileTheWindowsAreHidden) {
    UrlCatcher catcher;
    // From here on file URLs go to the catcher and no real player is opened.
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    services_.path = "/data/movies/demo.mov";
    movie_OpenMovie();
    // The windows are hidden before the player gets the file and shown again after the call.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"hide windows", "leave tool", "player /data/movies/demo.mov",
                                                 "show windows"}));
    Calls().clear();
    services_.path.clear();
    movie_OpenMovie();
    // The choice comes first, so a cancelled one hides no windows.
    EXPECT_TRUE(Calls().empty()) << "cancelled";
    // The catcher is a local object, so the handler must be removed before it goes. The checks
    // above are EXPECTs, which don't leave the test early and skip this line.
    QDesktopServices::unsetUrlHandler("file");
}

}  // namespace
}  // namespace torvex::test

#include "movie_capture_test.moc"
