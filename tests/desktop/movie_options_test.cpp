// The movie capture options and the live message log, reached as a user
// reaches them. Movie > Start Screen Capture... by real clicks opens the
// options; with the drawing window stored as the last choice, the frame's
// radio button is clicked and OK taken: the recording writer the test put in
// the program's place is started with the frame window's size, and the
// Movie menu's stop row finishes it. With a "msglog.ini" holding AutoShow
// TRUE, File > Open of a damaged document logs its warning: the Message Log
// window comes up beside the frame, painted, while the program goes on and
// its message box is answered; Clear empties the window's list. With the
// program's own movie writer, a recording of the drawing window is read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"
#include "tests/platform/movie/movie_probe.h"

namespace torvex::desktop {
namespace {

constexpr size_t kFileMenu = 0, kOpenRow = 1;
constexpr size_t kMovieMenu = 11;
// Movie rows with a writer: three journal-movie rows, the frame rate, two
// more, then start, stop and open the screen capture.
constexpr size_t kStartRow = 6, kStopRow = 7;
// The options' client rectangle is 227 x 100; the frame window's radio
// button and OK, from the client area's top left.
constexpr int kFrameRadioX = 30, kFrameRadioY = 53;
constexpr int kOkX = 180, kOkY = 22;
// The log window's client area is 470 x 237 at first; Clear sits centred
// under the list, the list spans its top.
constexpr int kClearX = 235, kClearY = 221;
const Rect kListInside{10, 10, 440, 180};

class MovieOptionsDesktop : public DesktopTest {
  protected:
    void WriteSettings(const std::string& name, const std::string& text) {
        for (const char* root : {"/config/torvex/Environ", "/data/torvex/Environ"}) {
            const std::string folder = home_.path().string() + root;
            std::filesystem::create_directories(folder);
            std::ofstream(folder + "/" + name) << text;
        }
    }
    std::string Recorded() const {
        std::ifstream in(record_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // A row of a menu clicked; false when it is missing or greyed.
    bool ClickRow(size_t title, size_t row) {
        const WindowInfo menu = OpenMenu(title);
        const std::vector<MenuRow> rows = RowsOf(menu);
        if (rows.size() <= row || !rows[row].enabled) {
            CloseMenus();
            return false;
        }
        desktop_->Click(rows[row].rect.x + 40, rows[row].rect.CentreY());
        return true;
    }
    // The dark pixels of a picture inside a rectangle: text shown there.
    static int Ink(const QImage& picture, const Rect& r) {
        int ink = 0;
        for (int y = r.y; y < r.y + r.h && y < picture.height(); ++y)
            for (int x = r.x; x < r.x + r.w && x < picture.width(); ++x)
                ink += qGray(picture.pixel(x, y)) < 100 ? 1 : 0;
        return ink;
    }

    std::string record_ = Scratch() + "/movie-record.txt";
};

TEST_F(MovieOptionsDesktop, TheFrameChoiceStartsTheMovieAtTheFrameSize) {
    WriteSettings("txDialogs.ini", "[QTMovieOpts]\nCaptureMode=1\n");
    program_->AddEnvironment("TORVEX_MOVIE_RECORD=" + record_);
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();

    const std::set<xcb_window_t> before = WindowIds();
    ASSERT_TRUE(ClickRow(kMovieMenu, kStartRow)) << "no enabled start row in the Movie menu";
    WindowInfo options;
    ASSERT_TRUE(WaitForDialog(before, &options)) << "the start row opened no options";
    desktop_->Settle(1000);
    EXPECT_EQ(options.name, "Start Screen Capture...");
    EXPECT_EQ(UnpaintedWhy(desktop_->Capture(options.rect)), "");
    KeepPicture(desktop_->Capture(options.rect), "movie-options.png");
    desktop_->Click(options.rect.x + kFrameRadioX, options.rect.y + kFrameRadioY);
    desktop_->Settle(500);
    desktop_->Click(options.rect.x + kOkX, options.rect.y + kOkY);
    ASSERT_TRUE(WaitUntil([&] { return Recorded().find("start ") != std::string::npos; }, 10000))
        << "no movie was started:\n"
        << Recorded();

    int width = 0, height = 0;
    std::istringstream(Recorded().substr(Recorded().find("start ") + 6)) >> width >> height;
    // The frame's window rectangle: its client area and at most the window
    // manager's border and title around it.
    EXPECT_GE(width, frame.rect.w) << Recorded();
    EXPECT_LE(width, frame.rect.w + 20) << Recorded();
    EXPECT_GE(height, frame.rect.h) << Recorded();
    EXPECT_LE(height, frame.rect.h + 40) << Recorded();

    desktop_->Settle(1500);
    ASSERT_TRUE(ClickRow(kMovieMenu, kStopRow)) << "no enabled stop row while capturing";
    EXPECT_TRUE(WaitUntil([&] { return Recorded().find("finish") != std::string::npos; }, 10000))
        << Recorded();
    for (const std::string& stuck : AnswerNewWindows(before))
        ADD_FAILURE() << stuck;
    EXPECT_TRUE(program_->Running());
}

TEST_F(MovieOptionsDesktop, AWarningOpensTheMessageLogBesideTheFrame) {
    WriteSettings("msglog.ini", "[Message Log]\nMaxItems=100\nAutoShow=TRUE\n");
    const std::string damaged = Scratch() + "/damaged.tx";
    std::ofstream(damaged, std::ios::binary) << "this is not a drawing\n";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    WindowInfo log;
    EXPECT_FALSE(desktop_->FindWindow("Message Log", false, &log)) << "open before any warning";

    const std::set<xcb_window_t> before = WindowIds();
    WindowInfo picker;
    ASSERT_TRUE(ChooseFileRow(kOpenRow, &picker)) << "File > Open showed no picker";
    KeepPicture(desktop_->Capture(picker.rect), "message-log-picker.png");
    desktop_->Type(damaged);
    desktop_->Key("Return");
    desktop_->Settle(2000);
    // Whether the document takes the empty drawing's place: OK.
    WindowInfo question;
    if (WaitForDialog(before, &question, 5000))
        desktop_->Key("Return");
    const bool came = WaitUntil([&] { return desktop_->FindWindow("Message Log", false, &log); }, 15000);
    if (!came)
        KeepPicture(desktop_->Capture(), "message-log-missing.png");
    ASSERT_TRUE(came) << "no Message Log window came";
    const QImage screen = desktop_->Settle(1500);
    KeepPicture(screen, "message-log.png");
    EXPECT_EQ(log.type, "_NET_WM_WINDOW_TYPE_UTILITY") << "not a tool window";
    EXPECT_EQ(UnpaintedWhy(desktop_->Capture(log.rect)), "");
    EXPECT_GT(Ink(desktop_->Capture(log.rect), kListInside), 30) << "the warning is not listed";
    // The program goes on: the open's own box is there to be answered.
    EXPECT_TRUE(program_->Running());
    WindowInfo box;
    for (const WindowInfo& w : desktop_->Windows())
        if (IsDialog(w) && before.count(w.id) == 0 && w.id != log.id)
            box = w;
    EXPECT_NE(box.id, XCB_WINDOW_NONE) << "the open reported nothing";
    if (box.id != XCB_WINDOW_NONE) {
        desktop_->Click(box.rect.CentreX(), box.rect.y + 5);
        desktop_->Key("Return");
        EXPECT_TRUE(WaitUntil(
            [&] { return !desktop_->FindWindow(box.name, false, nullptr) || box.name == log.name; }, 5000))
            << "the open's box would not go";
    }
    desktop_->Settle(1000);
    // Clear, clicked as a user clicks it, empties the list; the window stays.
    desktop_->Click(log.rect.x + kClearX, log.rect.y + kClearY);
    desktop_->Settle(1000);
    KeepPicture(desktop_->Capture(log.rect), "message-log-cleared.png");
    ASSERT_TRUE(desktop_->FindWindow("Message Log", false, &log));
    EXPECT_LT(Ink(desktop_->Capture(log.rect), kListInside), 5) << "Clear left lines in the list";
    EXPECT_TRUE(program_->Running());
    for (const std::string& stuck : AnswerNewWindows(before))
        if (stuck.find("Message Log") == std::string::npos)
            ADD_FAILURE() << stuck;
}

// A movie recorded as a user records one, with the program's own writer: the
// Movie menu's start row, the capture options (the drawing window), the
// movie's file typed into the save request, the compression settings taken
// with OK; the view turned while the drawing window is recorded; the stop
// row. The movie is read back through FFmpeg. A frame rate of 0 is refused
// with a message; Cancel in the compression settings then leaves no file and
// no capture running.
class MovieDesktop : public MovieOptionsDesktop {
  protected:
    // The compression settings' client rectangle is 300 x 160; OK and Cancel
    // sit in its bottom row.
    static constexpr int kCompressionOkX = 160, kCompressionOkY = 141;
    static constexpr int kCompressionCancelX = 250;
    // The frame rate's field, the second of the three.
    static constexpr int kRateFieldX = 187, kRateFieldY = 80;
    // The View Tools palette's dynamic rotation.
    static constexpr size_t kRotateButton = 3;

    // Start row, options OK, the file typed; the compression settings shown in *compression.
    void StartUpToCompression(const std::string& movie, WindowInfo* compression) {
        WriteSettings("txDialogs.ini", "[QTMovieOpts]\nCaptureMode=1\n");
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        std::set<xcb_window_t> before = WindowIds();
        ASSERT_TRUE(ClickRow(kMovieMenu, kStartRow)) << "no enabled start row in the Movie menu";
        WindowInfo options;
        ASSERT_TRUE(WaitForDialog(before, &options)) << "the start row opened no options";
        desktop_->Settle(1000);
        desktop_->Click(options.rect.x + kOkX, options.rect.y + kOkY);
        WindowInfo picker;
        ASSERT_TRUE(WaitUntil(
            [&] {
                for (const WindowInfo& w : desktop_->Windows())
                    if (!before.count(w.id) && IsDialog(w) && w.id != options.id && w.name != options.name) {
                        picker = w;
                        return true;
                    }
                return false;
            },
            15000))
            << "no save request for the movie";
        desktop_->Settle(2000);
        KeepPicture(desktop_->Capture(picker.rect), "movie-save-request.png");
        desktop_->Type(movie);
        desktop_->Key("Return");
        ASSERT_TRUE(WaitUntil(
            [&] { return desktop_->FindWindow("Compression Settings", false, compression); }, 15000))
            << "no compression settings after the file was chosen";
        desktop_->Settle(1000);
        EXPECT_EQ(UnpaintedWhy(desktop_->Capture(compression->rect)), "");
        KeepPicture(desktop_->Capture(compression->rect), "movie-compression.png");
    }
    std::vector<std::string> FilesIn(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

TEST_F(MovieDesktop, TheDrawingWindowIsRecordedWhileTheViewTurns) {
    const std::string folder = Scratch() + "/movies";
    std::filesystem::create_directories(folder);
    const std::string movie = folder + "/turn.mov";
    WindowInfo compression;
    ASSERT_NO_FATAL_FAILURE(StartUpToCompression(movie, &compression));
    desktop_->Click(compression.rect.x + kCompressionOkX, compression.rect.y + kCompressionOkY);
    ASSERT_TRUE(
        WaitUntil([&] { return !desktop_->FindWindow("Compression Settings", false, nullptr); }, 10000))
        << "the compression settings stayed";

    // The view turned by the dynamic rotation, dragged across the drawing.
    const WindowInfo frame = Frame();
    WindowInfo viewTools;
    if (ShowPaletteNamed("View Tools", &viewTools)) {
        const std::vector<Rect> buttons = ButtonsOfPalette("View Tools", &viewTools, kRotateButton + 1);
        if (buttons.size() > kRotateButton)
            desktop_->Click(viewTools.rect.x + buttons[kRotateButton].CentreX(),
                            viewTools.rect.y + buttons[kRotateButton].CentreY());
    }
    for (int turn = 0; turn < 3; ++turn)
        desktop_->Drag(frame.rect.CentreX() - 100, frame.rect.CentreY(), frame.rect.CentreX() + 100,
                       frame.rect.CentreY() + 40);
    desktop_->Settle(3000);
    ASSERT_TRUE(ClickRow(kMovieMenu, kStopRow)) << "no enabled stop row while recording";
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(movie); }, 15000)) << "no movie was written";
    desktop_->Settle(1000);

    const torvex::test::ProbedMovie probed = torvex::test::ProbeMovie(movie);
    ASSERT_TRUE(probed.opened);
    EXPECT_EQ(probed.videoStreams, 1);
    EXPECT_GE(probed.times.size(), 15u) << "fewer frames than two seconds give";
    EXPECT_EQ(probed.timeBaseDen, 600);
    // The drawing window's size: inside the frame, most of it.
    EXPECT_GT(probed.width, frame.rect.w / 2);
    EXPECT_LE(probed.width, frame.rect.w);
    EXPECT_GT(probed.height, frame.rect.h / 2);
    EXPECT_LE(probed.height, frame.rect.h);
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"turn.mov"}) << "a temporary file was left";
    EXPECT_FALSE(desktop_->FindWindow("Movie Error", false, nullptr)) << "the recording reported a failure";
    EXPECT_TRUE(program_->Running());
}

TEST_F(MovieDesktop, CancelInTheCompressionSettingsLeavesNoFile) {
    const std::string folder = Scratch() + "/movies";
    std::filesystem::create_directories(folder);
    WindowInfo compression;
    ASSERT_NO_FATAL_FAILURE(StartUpToCompression(folder + "/cancelled.mov", &compression));
    // A frame rate of 0 is refused with a message; the settings stay open.
    desktop_->Click(compression.rect.x + kRateFieldX, compression.rect.y + kRateFieldY);
    desktop_->Key("ctrl+a");
    desktop_->Type("0");
    const std::set<xcb_window_t> before = WindowIds();
    desktop_->Click(compression.rect.x + kCompressionOkX, compression.rect.y + kCompressionOkY);
    WindowInfo refusal;
    ASSERT_TRUE(WaitForDialog(before, &refusal, 10000)) << "a frame rate of 0 was taken";
    desktop_->Settle(1000);
    KeepPicture(desktop_->Capture(refusal.rect), "movie-compression-refused.png");
    desktop_->Key("Return");
    ASSERT_TRUE(WaitUntil([&] { return WindowIds().size() < before.size() + 1; }, 10000));
    ASSERT_TRUE(desktop_->FindWindow("Compression Settings", false, &compression)) << "the settings closed";
    desktop_->Click(compression.rect.x + kCompressionCancelX, compression.rect.y + kCompressionOkY);
    ASSERT_TRUE(
        WaitUntil([&] { return !desktop_->FindWindow("Compression Settings", false, nullptr); }, 10000));
    desktop_->Settle(1500);
    EXPECT_TRUE(FilesIn(folder).empty());
    // Nothing records: the start row is offered again.
    const WindowInfo menu = OpenMenu(kMovieMenu);
    const std::vector<MenuRow> rows = RowsOf(menu);
    ASSERT_GT(rows.size(), kStopRow);
    EXPECT_TRUE(rows[kStartRow].enabled);
    EXPECT_FALSE(rows[kStopRow].enabled);
    CloseMenus();
    EXPECT_TRUE(program_->Running());
}

}  // namespace
}  // namespace torvex::desktop
