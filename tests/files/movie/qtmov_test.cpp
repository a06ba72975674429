// The program's movie writer through its QTMOV_ entries, with the target and
// the compression settings answered by a script: the run's first settings
// and the screen-capture preset, movies read back through FFmpeg's demuxer,
// cancels that leave no file, the settings stream for the render
// application, the preview box of a render, and the one message each
// failure gives in the "label  (code) text" form.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "modeling/base/filespecs.h"
#include "modeling/base/fio.h"
#include "modeling/dialogs/logs/MovieCompression.h"
#include "modeling/files/movie/qtmov.h"
#include "modeling/moviecapture/movie_writer.h"
#include "platform/movie/movie_file.h"
#include "tests/platform/movie/movie_probe.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/qt_app.h"
#include "tests/support/said_messages.h"
#include "tests/support/temp_dir.h"

namespace {

using torvex::test::ProbeMovie;
using torvex::test::SaidMessages;
using torvex::test::TempDir;

// Answers the target and the compression dialog as a user would.
class ScriptedUser : public QTMovieServices {
  public:
    bool ChooseTarget(FileSpec* spec) override {
        ++targetAsked;
        // An empty target plays the user who cancels the file dialog.
        if (target.empty())
            return false;
        // Splits at the last slash, which stays with the folder: "/tmp/a/walk.mov" gives "/tmp/a/"
        // and "walk.mov".
        const size_t slash = target.rfind('/');
        spec->folder = target.substr(0, slash + 1);
        spec->name = target.substr(slash + 1);
        return true;
    }
    bool ChooseCompression(MovieCompressionChoice* choice) override {
        // Copied before anything is changed, so offered holds what the writer proposed, even when
        // the dialog is then cancelled.
        offered = *choice;
        if (!confirm)
            return false;
        // Zero for codec or rate means that the user leaves the offered value as it is.
        if (codec != 0)
            choice->codec = codec;
        if (rate != 0)
            choice->framesPerSecond = rate;
        return true;
    }
    std::string target;
    bool confirm = true;
    uint32_t codec = 0;
    int32_t rate = 0;
    int targetAsked = 0;
    MovieCompressionChoice offered;
};

class QtMovieTest : public ::testing::Test {
  protected:
    void SetUp() override {
        torvex::test::QtApp();
        // The settings outlive a movie and would carry over from one test to the next, so every
        // test starts from a reset.
        QTMOV_ResetSettings();
        qtmov_SetServices(&user_);
        user_.target = dir_.file("walk.mov");
    }
    void TearDown() override {
        // A test that stops at a failed assertion can leave its movie open. It is closed here
        // while user_ and the directory still exist, and only then are the services detached.
        QTMOV_Close();
        qtmov_SetServices(nullptr);
    }
    static QImage Frame(int width, int height, int k) {
        QImage image(width, height, QImage::Format_RGB32);
        // The red channel steps by 40 so that neighbouring frames differ; it wraps at 256, so k =
        // 7 gives 280 & 0xFF = 24.
        image.fill(QColor::fromRgb((k * 40) & 0xFF, 90, 200));
        return image;
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
            names.push_back(entry.path().filename().string());
        // The directory iterator promises no order, so the names are sorted before they are
        // compared with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir_;
    ScriptedUser user_;
};

TEST_F(QtMovieTest, TheFirstOpenSetsTheDefaultsAndACaptureLeavesItsPresetForTheNext) {
    std::string path;
    ASSERT_EQ(QTMOV_Open(64, 48, &path, 0, QTMOV_MODE_RENDER), 1);
    EXPECT_EQ(path, user_.target);
    EXPECT_EQ(user_.offered.codec, movie_FourCC("mjpa"));
    EXPECT_EQ(user_.offered.quality, 512);
    EXPECT_EQ(user_.offered.framesPerSecond, 10);
    EXPECT_EQ(user_.offered.keyFrameRate, 100);
    EXPECT_EQ(QTMOV_Settings().depth, 24);
    EXPECT_EQ(QTMOV_Settings().flags, 1);
    QTMOV_Close();

    // A capture confirmed without changes: raw video, the fastest codec, also next time.
    ASSERT_EQ(QTMOV_Open(64, 48, &path, 0, QTMOV_MODE_CAPTURE), 1);
    QTMOV_Close();
    // There is no reset between the two opens: a render is offered the raw codec because the
    // capture before it changed the kept settings.
    ASSERT_EQ(QTMOV_Open(64, 48, &path, 0, QTMOV_MODE_RENDER), 1);
    EXPECT_EQ(user_.offered.codec, movie_FourCC("WRAW"));
    EXPECT_EQ(QTMOV_Settings().codec, -1);
}

TEST_F(QtMovieTest, FramesReadBackAtTheChosenRateWithTheCreatorText) {
    struct Case {
        int32_t rateArgument;  // 0 keeps the settings' rate
        int32_t expectedRate;
        int frames;
    };
    for (const Case& c : {Case{0, 10, 4}, Case{30, 30, 5}, Case{7, 7, 8}}) {
        SCOPED_TRACE(c.rateArgument);
        // Each case starts again from the default rate of 10, so no case depends on the one before
        // it.
        QTMOV_ResetSettings();
        std::string path;
        ASSERT_EQ(QTMOV_Open(80, 60, &path, c.rateArgument, QTMOV_MODE_RENDER), 1);
        EXPECT_EQ(QTMOV_GetFrameRate(), c.expectedRate);
        for (int k = 0; k < c.frames; ++k)
            EXPECT_EQ(QTMOV_AddImageFrame(Frame(80, 60, k)), 1);
        QTMOV_Close();
        EXPECT_FALSE(QTMOV_IsOpen());
        const auto probed = ProbeMovie(path);
        EXPECT_EQ(probed.codec, "mjpeg");
        EXPECT_EQ(probed.timeBaseDen, 600);
        // Must hold before times.back() is read, which is undefined on an empty vector.
        ASSERT_EQ(probed.times.size(), static_cast<size_t>(c.frames));
        // Frame k belongs at round(600 * k / rate). The last frames fall at 600 * 3 / 10 = 180,
        // 600 * 4 / 30 = 80 and 600 * 7 / 7 = 600. The rate 7 does not divide 600: adding up a
        // rounded step of 86 would end at 602, so times have to be worked out from the frame
        // number.
        EXPECT_EQ(probed.times.back(), std::llround(600.0 * (c.frames - 1) / c.expectedRate));
        // The key is counted first because at() throws on a missing one; a movie without the
        // comment then fails as an ordinary mismatch.
        EXPECT_EQ(probed.metadata.count("comment") ? probed.metadata.at("comment") : "", "Created by Torvex");
        EXPECT_EQ(Files(), std::vector<std::string>{"walk.mov"});
    }
}

TEST_F(QtMovieTest, RenderedImagesBecomeFramesAndABadImageIsSaid) {
    // The image library has to be running before an image is created, and it is shut down only
    // after the image is destroyed.
    ASSERT_EQ(LiSystemInitialise(), LI_OK);
    ASSERT_EQ(LiSystemStart(), LI_OK);
    const LiHandle image = LiImageCreate(200, 100);
    ASSERT_NE(image, 0u);
    ASSERT_EQ(LiImageAllocateData(image), 0);
    const uint8_t red[4] = {255, 0, 0, 0};
    // Only row 10 is painted, so the byte checks below also settle the order of the rows.
    for (int32_t x = 0; x < 200; ++x)
        LiImageSetPixel(image, 24, x, 10, red);
    LiBitmapInfo info;
    std::vector<uint8_t> pixels;
    ASSERT_EQ(LiImageToMSDIB(image, &info, &pixels), 0);
    EXPECT_EQ(info.width, 200);
    // 200 pixels of 3 bytes make 600, already a multiple of four, so this width has no padding at
    // the end of a row.
    EXPECT_EQ(info.stride, 600);
    ASSERT_EQ(pixels.size(), 200u * 100 * 3);
    // Byte (10 * 200 + 7) * 3 = 6021 is the first of pixel 7 in row 10. Finding 255 there and 0
    // after it shows that rows run from the top and that red comes first.
    EXPECT_EQ(pixels[(10 * 200 + 7) * 3], 255);
    EXPECT_EQ(pixels[(10 * 200 + 7) * 3 + 1], 0);

    std::string path;
    ASSERT_EQ(QTMOV_Open(200, 100, &path, 0, QTMOV_MODE_RENDER), 1);
    // Collecting starts after the open, so the list holds only what adding frames says.
    SaidMessages said;
    EXPECT_EQ(QTMOV_AddRenderedFrame(image, 0, nullptr), 1);
    EXPECT_EQ(QTMOV_AddRenderedFrame(image, 0, nullptr), 1);
    // A handle that names no image is refused with one message, but the movie stays usable and
    // closes with its two good frames.
    EXPECT_EQ(QTMOV_AddRenderedFrame(image + 1000, 0, nullptr), 0);
    QTMOV_Close();
    LiImageDestroy(image);
    LiSystemTerminate();
    EXPECT_EQ(said.texts,
              (std::vector<std::string>{"LiImageToMSDIB  (   -50) error in user parameter list"}));
    const auto probed = ProbeMovie(path);
    EXPECT_EQ(probed.width, 200);
    EXPECT_EQ(probed.times.size(), 2u);
}

TEST_F(QtMovieTest, ACancelAtTheFileOrTheDialogLeavesNoFile) {
    std::string path;
    // The first cancel is at the file dialog. The second, below, comes after a target was given,
    // when the compression dialog is refused.
    user_.target.clear();
    EXPECT_EQ(QTMOV_Open(64, 48, &path, 0, QTMOV_MODE_RENDER), 0);
    user_.target = dir_.file("walk.mov");
    user_.confirm = false;
    EXPECT_EQ(QTMOV_Open(64, 48, &path, 0, QTMOV_MODE_RENDER), 0);
    EXPECT_FALSE(QTMOV_IsOpen());
    // With no movie open, adding a frame answers 0.
    EXPECT_EQ(QTMOV_AddImageFrame(Frame(64, 48, 0)), 0);
    EXPECT_TRUE(Files().empty());
}

TEST_F(QtMovieTest, TheRenderPreviewFitsCentredInItsBox) {
    struct Case {
        int32_t width, height;
        RECT expected;
    };
    // The expected rectangles all fit a box of 125 x 90 whose corner is at (65, 60), keeping the
    // image's proportions. 640 x 480 is bound by the height and becomes 120 x 90, moved right by
    // (125 - 120) / 2 = 2. 200 x 100 is bound by the width and becomes 125 x 62, moved down by (90
    // - 62) / 2 = 14.
    const Case cases[] = {
        {640, 480, {67, 60, 187, 150}},
        {200, 100, {65, 74, 190, 136}},
        {90, 90, {82, 60, 172, 150}},
    };
    for (const Case& c : cases) {
        const RECT r = QTMOV_PreviewRect(c.width, c.height);
        EXPECT_EQ(r.left, c.expected.left) << c.width << " x " << c.height;
        EXPECT_EQ(r.top, c.expected.top) << c.width << " x " << c.height;
        EXPECT_EQ(r.right, c.expected.right) << c.width << " x " << c.height;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.width << " x " << c.height;
    }
}

TEST_F(QtMovieTest, TheSettingsStreamHoldsTenValuesWithACodecAndNineWithout) {
    std::string path;
    // Writes the current settings and answers the size of the file. The size is taken after the
    // close, since buffered output may not have reached the file before.
    const auto written = [&](signed char mode) {
        const std::string file = dir_.file("settings.bin");
        FILE* out = FIO_Open(mode, 21, file.c_str());
        QTMOV_WriteSettings(out, mode);
        FIO_Close(out, mode);
        return std::filesystem::file_size(file);
    };
    const uintmax_t withoutCodec = written(FIO_MODE_BINARY);         // codec 0 at first
    ASSERT_EQ(QTMOV_Open(64, 48, &path, 0, QTMOV_MODE_CAPTURE), 1);  // codec -1 now
    QTMOV_Close();
    const uintmax_t withCodec = written(FIO_MODE_BINARY);
    // Eight 32-bit values and a 16-bit depth, and one more 32-bit word with a codec.
    EXPECT_EQ(withoutCodec, 8u * 4 + 2);
    // 34 bytes without a codec and 38 with one.
    EXPECT_EQ(withCodec, withoutCodec + 4);

    // The settings written are still those the capture left, so codec -1 has to survive both the
    // text and the binary form. The rate is kept multiplied by 65536: 10 << 16 is ten frames a
    // second.
    for (signed char mode : {FIO_MODE_TEXT, FIO_MODE_BINARY}) {
        const std::string file = dir_.file("roundtrip");
        FILE* out = FIO_Open(mode, 21, file.c_str());
        QTMOV_WriteSettings(out, mode);
        FIO_Close(out, mode);
        FILE* in = FIO_Open(mode, 20, file.c_str());
        QTCompressionSettings read;
        EXPECT_EQ(QTMOV_ReadSettings(in, mode, &read), 1);
        FIO_Close(in, mode);
        EXPECT_EQ(read.codecType, movie_FourCC("WRAW"));
        EXPECT_EQ(read.codec, -1);
        EXPECT_EQ(read.frameRate, 10 << 16);
    }
}

TEST_F(QtMovieTest, ASettingsStreamNamingACodecRecordIsRefusedForTheDefaults) {
    const std::string file = dir_.file("record.bin");
    // The stream is put together by hand with the ten values of the form that has a codec: six
    // longs, a short, an int and two longs. Its codec type and its rate of 30 differ from the
    // defaults, so a value taken over from it would show.
    FILE* out = FIO_Open(FIO_MODE_BINARY, 21, file.c_str());
    for (int32_t v : {1, static_cast<int32_t>(movie_FourCC("avc1")), 7, 300, 1023, 1023})
        FIO_WriteLong(out, FIO_MODE_BINARY, v);
    FIO_WriteShort(out, FIO_MODE_BINARY, 32);
    FIO_WriteInt(out, FIO_MODE_BINARY, 30 << 16);
    FIO_WriteLong(out, FIO_MODE_BINARY, 0);
    FIO_WriteLong(out, FIO_MODE_BINARY, 0);
    FIO_Close(out, FIO_MODE_BINARY);
    FILE* in = FIO_Open(FIO_MODE_BINARY, 20, file.c_str());
    QTCompressionSettings read;
    // A value that neither the stream's reader nor the defaults would produce: the 0 expected
    // below proves that the refused read filled in the defaults itself.
    read.codec = 99;
    EXPECT_EQ(QTMOV_ReadSettings(in, FIO_MODE_BINARY, &read), 0);
    FIO_Close(in, FIO_MODE_BINARY);
    EXPECT_EQ(read.codecType, movie_FourCC("mjpa"));
    EXPECT_EQ(read.codec, 0);
    EXPECT_EQ(read.frameRate, 10 << 16);
}

TEST_F(QtMovieTest, AFailureMessageShowsTheLabelCodeAndText) {
    // The code is padded to six characters, so -50 gets three spaces before it and -2022 gets one.
    EXPECT_EQ(QTMOV_ErrorMessage(-50, "CompressImage", "error in user parameter list"),
              "CompressImage  (   -50) error in user parameter list");
    EXPECT_EQ(QTMOV_ErrorMessage(-2022, "CreateMovieFile", "cantCreateSingleForkFile"),
              "CreateMovieFile  ( -2022) cantCreateSingleForkFile");
    // Without a text the message is the label alone, with no code; a code of 0 is no error and
    // gives an empty message.
    EXPECT_EQ(QTMOV_ErrorMessage(-108, "NewHandle", nullptr), "NewHandle");
    EXPECT_EQ(QTMOV_ErrorMessage(0, "NewHandle", "text"), "");
    SaidMessages said;
    // Reporting 0 says nothing, so three calls leave two messages. For -50 the text is found from
    // the code, while -108 has none and shows its label only.
    QTMOV_ReportError(0, "Nothing");
    QTMOV_ReportError(-50, "CompressImage");
    QTMOV_ReportError(-108, "NewHandle");
    EXPECT_EQ(said.texts, (std::vector<std::string>{"CompressImage  (   -50) error in user parameter list",
                                                    "NewHandle"}));
}

TEST_F(QtMovieTest, BadInputGivesOneMessageAndNoFile) {
    std::string path;
    struct Case {
        const char* what;
        std::string target;
        uint32_t codec;
        const char* label;
    };
    // The first case fails because its folder does not exist, the second because no encoder has
    // that code. A codec of 0 keeps the offered one.
    const Case cases[] = {
        {"folder missing", dir_.file("none/walk.mov"), 0, "mkstemps  ("},
        {"codec missing", dir_.file("walk.mov"), movie_FourCC("zzzz"), "avcodec_find_encoder  ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new collector for each case, so that the count of one message is per failure.
        SaidMessages said;
        user_.target = c.target;
        user_.codec = c.codec;
        EXPECT_EQ(QTMOV_Open(64, 48, &path, 0, QTMOV_MODE_RENDER), 0);
        ASSERT_EQ(said.texts.size(), 1u);
        // rfind with position 0 is a test of the beginning only; the code and text after the label
        // are left open.
        EXPECT_EQ(said.texts[0].rfind(c.label, 0), 0u) << said.texts[0];
        EXPECT_TRUE(Files().empty());
    }
}

TEST_F(QtMovieTest, FramesOfAnotherSizeAreSkippedAndSaidOnce) {
    std::string path;
    ASSERT_EQ(QTMOV_Open(64, 48, &path, 0, QTMOV_MODE_RENDER), 1);
    SaidMessages said;
    EXPECT_EQ(QTMOV_AddImageFrame(Frame(64, 48, 0)), 1);
    // One pixel too wide is enough to be refused. The second such frame is refused silently, and
    // the right-sized one after it is still accepted, so the movie ends with two frames.
    EXPECT_EQ(QTMOV_AddImageFrame(Frame(65, 48, 1)), 0);
    EXPECT_EQ(QTMOV_AddImageFrame(Frame(65, 48, 2)), 0);
    EXPECT_EQ(QTMOV_AddImageFrame(Frame(64, 48, 3)), 1);
    QTMOV_Close();
    ASSERT_EQ(said.texts.size(), 1u);
    EXPECT_EQ(said.texts[0].rfind("AddFrame  (   -50) frame of 65 x 48", 0), 0u) << said.texts[0];
    EXPECT_EQ(ProbeMovie(path).times.size(), 2u);
}

TEST_F(QtMovieTest, AFullDiskKeepsTheRecordingAndNamesItOnce) {
    const std::string report = dir_.file("report.txt");
    // The temporary stream closes at the end of the statement, so the old content is on disk
    // before the fork. It must still be there when the recording fails.
    std::ofstream(user_.target) << "earlier";
    // The limit applies to a process, so the recording runs in a child and the test itself stays
    // unlimited. At three bytes a pixel a raw frame of 160 x 120 takes 57,600 bytes, so 307,200
    // bytes hold about five of the sixty frames.
    const pid_t child = torvex::test::ForkWithFileSizeLimit(300 * 1024);
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::vector<std::string> texts;
        {
            SaidMessages said;
            std::string path;
            int added = 0;
            if (QTMOV_Open(160, 120, &path, 0, QTMOV_MODE_CAPTURE) == 1)
                for (int k = 0; k < 60; ++k)
                    added += QTMOV_AddImageFrame(Frame(160, 120, k));
            QTMOV_Close();
            // Copied after the close, so that a message given while closing is counted too. The
            // number of frames added goes last, as the parent expects.
            texts = said.texts;
            texts.push_back(std::to_string(added));
        }
        {
            // The inner block closes the report before _exit, which runs no destructors and would
            // lose what is still buffered.
            std::ofstream out(report);
            for (const std::string& t : texts)
                out << t << '\n';
        }
        // Ends the child without returning to the test runner, which would otherwise go on with a
        // second copy of the tests and tear down the directory the parent still uses.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Writing past the limit raises SIGXFSZ, which by default kills the process; a child ended by
    // a signal fails here instead of leaving a puzzling report.
    ASSERT_TRUE(WIFEXITED(status));
    std::ifstream in(report);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u) << "one message and the count of frames added";
    EXPECT_EQ(lines[0].rfind("av_interleaved_write_frame  (", 0), 0u) << lines[0];
    EXPECT_GT(std::stoi(lines[1]), 0);
    // The message names the kept file, which is beside the target and holds the frames.
    const size_t at = lines[0].find(dir_.path().string() + "/walk.mov.");
    ASSERT_NE(at, std::string::npos) << lines[0];
    // Everything from the path to the end of the line is taken as the file name, so the message
    // has to end with the name of the kept file.
    EXPECT_TRUE(std::filesystem::exists(lines[0].substr(at)));
    std::ifstream earlier(user_.target);
    std::string kept;
    earlier >> kept;
    // The target was not replaced by the unfinished recording.
    EXPECT_EQ(kept, "earlier");
}

}  // namespace

// A movie given up part way (the render stopped, a write failed) leaves
// nothing of itself: no temporary file beside the target, and the target
// keeps what it held. The screen-capture writer reports the failed write and
// discards through the same calls.
TEST_F(QtMovieTest, ADiscardedMovieLeavesNoFileAfterFramesOrAFailedWrite) {
    std::ofstream(user_.target) << "earlier";
    std::string path;
    ASSERT_EQ(QTMOV_Open(64, 48, &path, 0, QTMOV_MODE_RENDER), 1);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(QTMOV_AddImageFrame(Frame(64, 48, k)), 1);
    // Nothing has gone wrong yet, so this first half covers giving up a healthy movie with frames
    // in it.
    EXPECT_FALSE(QTMOV_Failed());
    QTMOV_Discard();
    EXPECT_FALSE(QTMOV_IsOpen());
    EXPECT_EQ(Files(), (std::vector<std::string>{"walk.mov"}));

    const std::string report = dir_.file("report.txt");
    const pid_t child = torvex::test::ForkWithFileSizeLimit(300 * 1024);
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Stays -1 when the movie did not open or no write failed; the parent asks for more than
        // 0, so a failure at the very first frame is not accepted either.
        int failedAt = -1;
        {
            SaidMessages said;
            std::string childPath;
            if (QTMOV_Open(160, 120, &childPath, 0, QTMOV_MODE_CAPTURE) == 1)
                for (int k = 0; k < 60 && failedAt < 0; ++k) {
                    // The answer is not looked at: the loop learns of the failure from the capture
                    // writer, which must see the state of a movie opened through QTMOV_Open.
                    QTMOV_AddImageFrame(Frame(160, 120, k));
                    if (QTMOV_CaptureWriter().Failed())
                        failedAt = k;
                }
            QTMOV_CaptureWriter().Discard();
        }
        // Written after the discard, so the second number shows whether discarding through the
        // capture writer also closed the movie for the QTMOV_ entries. The temporary stream is
        // flushed at the end of the statement, before _exit.
        std::ofstream(report) << failedAt << ' ' << (QTMOV_IsOpen() ? 1 : 0) << '\n';
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // A missing report leaves both at -1, which fails the two checks below.
    int failedAt = -1, open = -1;
    std::ifstream(report) >> failedAt >> open;
    EXPECT_GT(failedAt, 0) << "the writes should fail once the file reaches the limit";
    EXPECT_EQ(open, 0);
    // The report is the test's own file; a leftover temporary movie would appear as a third name.
    EXPECT_EQ(Files(), (std::vector<std::string>{"report.txt", "walk.mov"}));
    std::ifstream earlier(user_.target);
    std::string kept;
    earlier >> kept;
    EXPECT_EQ(kept, "earlier");
}
