// The movie writer over FFmpeg, read back through FFmpeg's demuxer: one video
// stream of the frames added, time base 1/600 with frame k at
// round(600 k / f), the codec chosen, the three texts as metadata, and only
// the target left in its folder. Failures (a folder that cannot be written, a
// full disk in the middle of a recording, a frame of another size, a codec
// this build lacks) report the call and FFmpeg's code, never touch an
// earlier file of the target's name and keep the recording when it holds
// frames.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/movie/movie_file.h"
#include "tests/platform/movie/movie_probe.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace {

using torvex::test::ProbedMovie;
using torvex::test::ProbeMovie;
using torvex::test::ReadFileBytes;
using torvex::test::TempDir;
using torvex::test::WriteFileBytes;

// A frame whose colour moves with its number, so encoders see changes.
struct Pixels {
    // Casting w to size_t first makes the whole product w * h * 3 a size_t computation, which a
    // 32-bit product could overflow for large sizes.
    Pixels(int32_t w, int32_t h, int k) : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3) {
        // Byte i of frame k is (7 i + 29 k) mod 256, so byte 0 is 0 in frame 0, 29 in frame 1 and
        // 5 in frame 9 (261 - 256).
        for (size_t i = 0; i < rgb.size(); ++i)
            rgb[i] = static_cast<uint8_t>((i * 7 + static_cast<size_t>(k) * 29) & 0xFF);
    }
    // The frame is given the address of rgb, so the Pixels must live as long as the frame is used.
    // A temporary inside an AddFrame argument lasts until that full expression ends, after the
    // call has returned. Rows are packed: 64 pixels give a stride of 192 bytes.
    MovieFrame Frame() const { return {rgb.data(), width, height, width * 3}; }
    int32_t width;
    int32_t height;
    std::vector<uint8_t> rgb;
};

// Directory iteration has no fixed order, so the names are sorted to make the result comparable
// with a literal list. Every entry counts, which is how a leftover temporary file shows up.
std::vector<std::string> Files(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

MovieOptions Options(uint32_t codec, int32_t rate) {
    MovieOptions options;
    options.codec = codec;
    options.framesPerSecond = rate;
    options.information = "Created by Torvex";
    options.fullName = "Ann Example";
    options.copyright = "Copyright 2027 Ann Example, Example Works";
    return options;
}

struct TimingCase {
    uint32_t codec;
    const char* codecName;
    int32_t rate;
    int frames;
};

TEST(MovieFileTest, FramesArePlacedAtExactTimesOnTheSixHundredScale) {
    // Rates 10 and 30 divide 600 evenly, giving steps of 60 and 20 units. Rate 7 does not, so its
    // frames need rounding: 0, 86, 171, 257 for the first four, with steps that differ by one.
    const TimingCase cases[] = {
        {MOVIE_CODEC_MJPEG_A, "mjpeg", 10, 12},
        {MOVIE_CODEC_MJPEG_A, "mjpeg", 30, 31},
        {MOVIE_CODEC_RAW, "rawvideo", 7, 15},
        {MOVIE_CODEC_PNG, "png", 7, 3},
    };
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(std::string(c.codecName) + " at " + std::to_string(c.rate));
        // Each case gets its own folder, so the listing below sees only this case's files. It is
        // declared before the movie and therefore outlives it.
        TempDir dir;
        const std::string target = dir.file("walk.mov");
        MovieFile movie;
        ASSERT_TRUE(movie.Open(target, 64, 48, Options(c.codec, c.rate))) << movie.Error().text;
        for (int k = 0; k < c.frames; ++k)
            ASSERT_TRUE(movie.AddFrame(Pixels(64, 48, k).Frame())) << movie.Error().text;
        ASSERT_TRUE(movie.Close()) << movie.Error().call << ": " << movie.Error().text;

        EXPECT_EQ(Files(dir.path()), std::vector<std::string>{"walk.mov"}) << "a temporary file was left";
        const ProbedMovie probed = ProbeMovie(target);
        ASSERT_TRUE(probed.opened);
        EXPECT_EQ(probed.videoStreams, 1);
        EXPECT_EQ(probed.codec, c.codecName);
        EXPECT_EQ(probed.width, 64);
        EXPECT_EQ(probed.height, 48);
        EXPECT_EQ(probed.timeBaseNum, 1);
        EXPECT_EQ(probed.timeBaseDen, 600);
        // A fatal check, because the loop below indexes times up to c.frames - 1.
        ASSERT_EQ(probed.times.size(), static_cast<size_t>(c.frames));
        // Each time is worked out from k and not by adding a rounded step, so rounding errors must
        // not pile up: at rate 7, frame 14 belongs at 1200, while fourteen steps of 86 would reach
        // 1204.
        for (int k = 0; k < c.frames; ++k)
            EXPECT_EQ(probed.times[static_cast<size_t>(k)], std::llround(600.0 * k / c.rate))
                << "frame " << k;
        // The ffprobe program, where installed, reads the same.
        const std::map<std::string, std::string> ffprobe = torvex::test::FfprobeMovie(target);
        if (!ffprobe.empty()) {
            EXPECT_EQ(ffprobe.at("codec_name"), c.codecName);
            EXPECT_EQ(ffprobe.at("time_base"), "1/600");
            EXPECT_EQ(ffprobe.at("nb_read_packets"), std::to_string(c.frames));
            EXPECT_EQ(ffprobe.at("width"), "64");
        }
        // Looking up count first turns a missing key into an empty text, which fails the
        // comparison instead of throwing from at().
        EXPECT_EQ(probed.metadata.count("comment") ? probed.metadata.at("comment") : "", "Created by Torvex");
        EXPECT_EQ(probed.metadata.count("title") ? probed.metadata.at("title") : "", "Ann Example");
        EXPECT_EQ(probed.metadata.count("copyright") ? probed.metadata.at("copyright") : "",
                  "Copyright 2027 Ann Example, Example Works");
    }
}

TEST(MovieFileTest, ARateBelowOneFrameASecondCountsAsOne) {
    // With the rate raised to 1, frame 3 falls at 600 * 3 = 1800. The last line has an ordinary
    // rate: 600 / 7 = 85.7, rounded to 86.
    EXPECT_EQ(MovieFile::FrameTime(3, 0), 1800);
    EXPECT_EQ(MovieFile::FrameTime(3, -4), 1800);
    EXPECT_EQ(MovieFile::FrameTime(1, 7), 86);
}

TEST(MovieFileTest, AnEarlierFileIsReplacedOnlyWhenTheNewMovieIsComplete) {
    TempDir dir;
    const std::string target = dir.file("clip.mov");
    WriteFileBytes(target, "earlier movie");
    {
        // The inner scope destroys the movie without a Close, so the checks after it see what the
        // destructor leaves behind.
        MovieFile movie;
        ASSERT_TRUE(movie.Open(target, 32, 32, Options(MOVIE_CODEC_MJPEG_A, 10)));
        EXPECT_EQ(ReadFileBytes(target), "earlier movie") << "the target was touched before the end";
        // Abandoned before any frame: nothing stays.
    }
    EXPECT_EQ(ReadFileBytes(target), "earlier movie");
    EXPECT_EQ(Files(dir.path()), std::vector<std::string>{"clip.mov"});

    MovieFile movie;
    ASSERT_TRUE(movie.Open(target, 32, 32, Options(MOVIE_CODEC_MJPEG_A, 10)));
    ASSERT_TRUE(movie.AddFrame(Pixels(32, 32, 0).Frame()));
    ASSERT_TRUE(movie.Close());
    EXPECT_EQ(ProbeMovie(target).times.size(), 1u);
    EXPECT_EQ(Files(dir.path()), std::vector<std::string>{"clip.mov"});
}

TEST(MovieFileTest, AFrameOfAnotherSizeIsSkippedAndTheMovieGoesOn) {
    TempDir dir;
    const std::string target = dir.file("sizes.mov");
    MovieFile movie;
    ASSERT_TRUE(movie.Open(target, 40, 30, Options(MOVIE_CODEC_MJPEG_A, 10)));
    ASSERT_TRUE(movie.AddFrame(Pixels(40, 30, 0).Frame()));
    // One pixel too wide. The refusal must count as a parameter error and not as a failed write,
    // since a failed write would end the recording and the next AddFrame has to succeed.
    EXPECT_FALSE(movie.AddFrame(Pixels(41, 30, 1).Frame()));
    EXPECT_EQ(movie.Error().code, MOVIE_ERROR_PARAMETER);
    EXPECT_NE(movie.Error().text.find("41 x 30"), std::string::npos) << movie.Error().text;
    EXPECT_FALSE(movie.WriteFailed());
    ASSERT_TRUE(movie.AddFrame(Pixels(40, 30, 2).Frame()));
    ASSERT_TRUE(movie.Close());
    // The two accepted frames only; the refused one adds no packet.
    EXPECT_EQ(ProbeMovie(target).times.size(), 2u);
}

TEST(MovieFileTest, AnOpenThatFailsLeavesNothingAndSaysWhy) {
    TempDir dir;
    // This plain file serves as the parent in the "file as folder" case, and is the one entry the
    // folder may hold after each failed open.
    WriteFileBytes(dir.file("plain"), "a file, not a folder");
    struct Case {
        const char* what;
        std::string target;
        uint32_t codec;
        int32_t width;
    };
    // Each row spoils one thing and keeps the rest valid, so the failure can be put down to it.
    // The height is 32 throughout, so the last row asks for 0 x 32.
    const Case cases[] = {
        {"missing folder", dir.file("none/clip.mov"), MOVIE_CODEC_MJPEG_A, 32},
        {"file as folder", dir.file("plain/clip.mov"), MOVIE_CODEC_MJPEG_A, 32},
        {"unknown codec", dir.file("clip.mov"), movie_FourCC("zzzz"), 32},
        {"no size", dir.file("clip.mov"), MOVIE_CODEC_MJPEG_A, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MovieFile movie;
        EXPECT_FALSE(movie.Open(c.target, c.width, 32, Options(c.codec, 10)));
        EXPECT_FALSE(movie.IsOpen());
        EXPECT_LT(movie.Error().code, 0);
        EXPECT_FALSE(movie.Error().call.empty());
        EXPECT_FALSE(movie.Error().text.empty());
        // A movie that did not open must refuse frames, even one of a usable size.
        EXPECT_FALSE(movie.AddFrame(Pixels(32, 32, 0).Frame()));
        EXPECT_EQ(Files(dir.path()), std::vector<std::string>{"plain"});
    }
    EXPECT_FALSE(MovieFile::CodecAvailable(movie_FourCC("zzzz")));
    EXPECT_TRUE(MovieFile::CodecAvailable(MOVIE_CODEC_MJPEG_A));
    EXPECT_TRUE(MovieFile::CodecAvailable(MOVIE_CODEC_RAW));
}

// A child writes raw frames under a file-size limit until the disk is "full".
TEST(MovieFileTest, AFullDiskKeepsTheRecordingAndTheEarlierFile) {
    TempDir dir;
    const std::string target = dir.file("full.mov");
    WriteFileBytes(target, "earlier movie");
    const std::string report = dir.file("report.txt");
    // The limit is 409,600 bytes. At three bytes a pixel a 160 x 120 frame takes 57,600, so the
    // eighth would pass it, and the 100 frames allowed below leave ample room for buffering to
    // delay the error.
    const pid_t child = torvex::test::ForkWithFileSizeLimit(400 * 1024);
    ASSERT_GE(child, 0);
    if (child == 0) {
        MovieFile movie;
        int failedAt = -1;
        bool refusedAfter = false;
        if (movie.Open(target, 160, 120, Options(MOVIE_CODEC_RAW, 10))) {
            for (int k = 0; k < 100 && failedAt < 0; ++k)
                if (!movie.AddFrame(Pixels(160, 120, k).Frame()))
                    failedAt = k;
            // This frame has the right size, so only the earlier failure can be the reason to
            // refuse it.
            refusedAfter = !movie.AddFrame(Pixels(160, 120, 0).Frame());
        }
        // The error, the failure flag and the frame count are taken before Close, so nothing Close
        // does can alter what is reported.
        const std::string call = movie.Error().call;
        const bool failedWrite = movie.WriteFailed();
        const int64_t frames = movie.FramesWritten();
        const bool closed = movie.Close();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the report before _exit. The path comes last, so an empty one leaves the fields before
        // it in place.
        std::ofstream(report) << failedAt << ' ' << refusedAfter << ' ' << failedWrite << ' ' << frames << ' '
                              << closed << ' ' << call << ' ' << movie.KeptPath() << '\n';
        // Leaves without running destructors or exit handlers, so the child never destroys its
        // copy of dir or carries on with the parent's remaining tests.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // False when a signal ended the child, as SIGXFSZ does by default to a process that writes
    // past its file-size limit.
    ASSERT_TRUE(WIFEXITED(status));
    std::ifstream in(report);
    // Starting values that fail the checks below: if the report cannot be read, they stay as they
    // are and the test does not pass by accident.
    int failedAt = -2, refusedAfter = 0, failedWrite = 0, closed = 1;
    int64_t frames = 0;
    std::string call, kept;
    in >> failedAt >> refusedAfter >> failedWrite >> frames >> closed >> call >> kept;
    EXPECT_GT(failedAt, 0) << "the limit never hit";
    EXPECT_TRUE(refusedAfter) << "a frame was taken after the failed write";
    EXPECT_TRUE(failedWrite);
    EXPECT_GT(frames, 0);
    EXPECT_FALSE(closed);
    // Names the packet write as the failing call, which shows that the error came from adding
    // frames and not from finishing the file.
    EXPECT_EQ(call, "av_interleaved_write_frame");
    EXPECT_EQ(ReadFileBytes(target), "earlier movie");
    ASSERT_FALSE(kept.empty()) << "the recording was not kept";
    EXPECT_TRUE(std::filesystem::exists(kept));
    EXPECT_EQ(std::filesystem::path(kept).parent_path(), dir.path());
    // The kept recording lies beside the target under another name, which is what lets the earlier
    // file survive.
    EXPECT_NE(kept, target);
}

}  // namespace
