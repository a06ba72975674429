// MovieFile: one QuickTime movie (".mov") written through FFmpeg's libraries,
// which stay private to this layer and are loaded on first use.
//
// The movie holds one video track whose time scale is 600 units a second;
// frame k of a movie at f frames a second starts at round(600 k / f), so a
// rate that does not divide 600 still plays at its true speed. The file is
// self-contained (the movie header before the data) and carries three texts
// as its metadata.
//
// The movie is built in a temporary file beside the target, named uniquely,
// and renamed over the target only when everything was written: an earlier
// file of that name survives every failure. A failure after frames were
// written keeps the temporary file, so the recording is not lost; a failure
// before leaves nothing behind.
//
// Frames are plain RGB, three bytes a pixel, rows from the top. The frame
// and packet buffers are made once per movie.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

// A four-character code from its text, first character in the high byte.
constexpr uint32_t movie_FourCC(const char (&code)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(code[0])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(code[1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(code[2])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(code[3]));
}

// The codecs a movie can be written with, by their QuickTime codes.
inline constexpr uint32_t MOVIE_CODEC_MJPEG_A = movie_FourCC("mjpa");  // Motion JPEG A
inline constexpr uint32_t MOVIE_CODEC_JPEG = movie_FourCC("jpeg");     // Photo JPEG
inline constexpr uint32_t MOVIE_CODEC_RAW = movie_FourCC("WRAW");      // uncompressed RGB
inline constexpr uint32_t MOVIE_CODEC_PNG = movie_FourCC("png ");      // PNG, lossless
inline constexpr uint32_t MOVIE_CODEC_H264 = movie_FourCC("avc1");     // H.264

// Quality on QuickTime's scale: 0 least, 512 normal, 1023 lossless.
inline constexpr int32_t MOVIE_QUALITY_MAX = 1023;

// This layer's own failure codes beside FFmpeg's (which are negative errno
// values or FFmpeg's tags): a caller's mistake, as QuickTime's paramErr.
inline constexpr int32_t MOVIE_ERROR_PARAMETER = -50;

struct MovieOptions {
    uint32_t codec = MOVIE_CODEC_MJPEG_A;
    int32_t quality = 512;
    int32_t framesPerSecond = 10;  // below 1 counts as 1
    int32_t keyFrameRate = 100;    // for codecs that predict frames
    // Metadata: the information text, the full name and the copyright.
    std::string information;
    std::string fullName;
    std::string copyright;
};

// The last failure: the call that failed, its code and FFmpeg's text.
struct MovieError {
    std::string call;
    int32_t code = 0;
    std::string text;
};

struct MovieFrame {
    const uint8_t* rgb = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;  // bytes from one row to the next
};

class MovieFile {
  public:
    MovieFile();
    ~MovieFile();  // an unfinished movie is abandoned (see Abandon)
    MovieFile(const MovieFile&) = delete;
    MovieFile& operator=(const MovieFile&) = delete;

    // Opens a movie of width x height pixels for target; false with Error()
    // set and nothing left on disk.
    bool Open(const std::string& target, int32_t width, int32_t height, const MovieOptions& options);
    // Encodes and writes one frame; false with Error() set. A frame of
    // another size is skipped and the movie goes on; after a failed write
    // (a full disk) every further frame is refused.
    bool AddFrame(const MovieFrame& frame);
    // Finishes the movie and renames it over the target. False with Error()
    // set when that fails: the temporary file is kept when it holds frames.
    bool Close();
    // Stops without finishing: the temporary file is removed when it holds
    // no frame, else kept. Releases everything.
    void Abandon();

    bool IsOpen() const;
    // Whether a write failed since the open (further frames are refused).
    bool WriteFailed() const;
    int64_t FramesWritten() const;
    // The file the movie is built in (empty while none is open) and the
    // temporary file kept after the last failure (empty when none was kept).
    const std::string& TemporaryPath() const;
    const std::string& KeptPath() const;
    const MovieError& Error() const;

    // The presentation time of frame k at f frames a second, in 1/600 s.
    static int64_t FrameTime(int64_t k, int32_t framesPerSecond);
    // Whether FFmpeg's libraries are installed, without loading them (they
    // are loaded by the first open or codec question).
    static bool LibrariesInstalled();
    // Whether this FFmpeg build has an encoder for the codec that opens.
    static bool CodecAvailable(uint32_t codec);
    // The codec's name for menus ("Motion JPEG A"); empty for an unknown one.
    static std::string CodecName(uint32_t codec);

  private:
    struct State;
    std::unique_ptr<State> state_;
};
