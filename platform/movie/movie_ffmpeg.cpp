// MovieFile over libavformat, libavcodec, libswscale and libavutil (see
// movie_file.h).
//
// FFmpeg is loaded when a movie is first written or its codecs are first
// asked about, not with the program: its four libraries bring some hundred
// and fifty more (every codec, TLS, network protocols, subtitles, ...) whose
// loading and relocation every start would pay and few sessions use.
#include "platform/movie/movie_file.h"

#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/filesys/tempbeside.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/macros.h>
#include <libavutil/mathematics.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
#include <libswscale/version.h>
}

#include "platform/firstuse/first_use.h"

namespace {

// Writes RGB frames into a QuickTime movie through FFmpeg libraries bound at run time. Open makes
// a temporary file beside the target, then the encoder, the muxer and the header; AddFrame
// converts a frame and sends it to the encoder, and Drain moves the finished packets into the
// file. Close flushes the encoder, writes the trailer and renames the file onto the target, while
// a movie that ends any other way keeps its file under another name if it holds frames. All of
// this works on one State, and AddFrame and Close need a successful Open first. Times are counted
// in ticks of 1/600 second.
constexpr int32_t kTimeScale = 600;

// The entry points the writer uses, found once by name; all null when a
// library could not be loaded, and then `error` says why.
struct FfmpegLibrary {
    // Each pointer takes its type from FFmpeg's own header, so calls through it are checked by the
    // compiler although the function is looked up by name.
    decltype(&::av_strerror) av_strerror = nullptr;
    decltype(&::av_log_set_level) av_log_set_level = nullptr;
    decltype(&::av_rescale_rnd) av_rescale_rnd = nullptr;
    decltype(&::av_dict_set) av_dict_set = nullptr;
    decltype(&::av_dict_free) av_dict_free = nullptr;
    decltype(&::av_frame_alloc) av_frame_alloc = nullptr;
    decltype(&::av_frame_free) av_frame_free = nullptr;
    decltype(&::av_frame_get_buffer) av_frame_get_buffer = nullptr;
    decltype(&::av_frame_make_writable) av_frame_make_writable = nullptr;
    decltype(&::sws_getContext) sws_getContext = nullptr;
    decltype(&::sws_scale) sws_scale = nullptr;
    decltype(&::sws_freeContext) sws_freeContext = nullptr;
    decltype(&::avcodec_find_encoder_by_name) avcodec_find_encoder_by_name = nullptr;
    decltype(&::avcodec_alloc_context3) avcodec_alloc_context3 = nullptr;
    decltype(&::avcodec_open2) avcodec_open2 = nullptr;
    decltype(&::avcodec_free_context) avcodec_free_context = nullptr;
    decltype(&::avcodec_send_frame) avcodec_send_frame = nullptr;
    decltype(&::avcodec_receive_packet) avcodec_receive_packet = nullptr;
    decltype(&::avcodec_parameters_from_context) avcodec_parameters_from_context = nullptr;
    decltype(&::av_packet_alloc) av_packet_alloc = nullptr;
    decltype(&::av_packet_free) av_packet_free = nullptr;
    decltype(&::av_packet_unref) av_packet_unref = nullptr;
    decltype(&::av_packet_rescale_ts) av_packet_rescale_ts = nullptr;
    decltype(&::avformat_alloc_output_context2) avformat_alloc_output_context2 = nullptr;
    decltype(&::avformat_new_stream) avformat_new_stream = nullptr;
    decltype(&::avformat_free_context) avformat_free_context = nullptr;
    decltype(&::avformat_write_header) avformat_write_header = nullptr;
    decltype(&::av_interleaved_write_frame) av_interleaved_write_frame = nullptr;
    decltype(&::av_write_trailer) av_write_trailer = nullptr;
    decltype(&::avio_open) avio_open = nullptr;
    decltype(&::avio_closep) avio_closep = nullptr;
    // Set last, after every entry point is bound; a caller that sees true may use any of the
    // pointers.
    bool loaded = false;
    std::string error;
};

// The sonames of the libraries the program is built against (their major
// versions), each after the ones it needs.
enum FfmpegPart { kAvutil, kSwscale, kAvcodec, kAvformat };
// Indexed by FfmpegPart, so both lists must keep the same order. The version is pasted in as text:
// a major version of 58 gives "libavutil.so.58".
const char* const kSonames[] = {
    "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
    "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
    "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
};

// Loads the libraries and binds their entry points; they then stay loaded
// for the rest of the process.
FfmpegLibrary OpenFfmpeg() {
    FfmpegLibrary lib;
    firstuse::Library handles[std::size(kSonames)];
    for (size_t i = 0; i < std::size(kSonames); ++i) {
        // The first library that does not open ends the attempt, with its own reason in the error
        // and no entry point bound yet.
        handles[i] = firstuse::OpenSystem(kSonames[i]);
        if (!handles[i].Open()) {
            lib.error = handles[i].error;
            return lib;
        }
    }
    // Each name is asked of the library that exports it, whatever its prefix: the av_packet
    // functions belong to libavcodec and av_interleaved_write_frame to libavformat. The chain
    // stops at the first name not found.
    const bool all =
        firstuse::Bind(handles[kAvutil], "av_strerror", &lib.av_strerror) &&
        firstuse::Bind(handles[kAvutil], "av_log_set_level", &lib.av_log_set_level) &&
        firstuse::Bind(handles[kAvutil], "av_rescale_rnd", &lib.av_rescale_rnd) &&
        firstuse::Bind(handles[kAvutil], "av_dict_set", &lib.av_dict_set) &&
        firstuse::Bind(handles[kAvutil], "av_dict_free", &lib.av_dict_free) &&
        firstuse::Bind(handles[kAvutil], "av_frame_alloc", &lib.av_frame_alloc) &&
        firstuse::Bind(handles[kAvutil], "av_frame_free", &lib.av_frame_free) &&
        firstuse::Bind(handles[kAvutil], "av_frame_get_buffer", &lib.av_frame_get_buffer) &&
        firstuse::Bind(handles[kAvutil], "av_frame_make_writable", &lib.av_frame_make_writable) &&
        firstuse::Bind(handles[kSwscale], "sws_getContext", &lib.sws_getContext) &&
        firstuse::Bind(handles[kSwscale], "sws_scale", &lib.sws_scale) &&
        firstuse::Bind(handles[kSwscale], "sws_freeContext", &lib.sws_freeContext) &&
        firstuse::Bind(handles[kAvcodec], "avcodec_find_encoder_by_name",
                       &lib.avcodec_find_encoder_by_name) &&
        firstuse::Bind(handles[kAvcodec], "avcodec_alloc_context3", &lib.avcodec_alloc_context3) &&
        firstuse::Bind(handles[kAvcodec], "avcodec_open2", &lib.avcodec_open2) &&
        firstuse::Bind(handles[kAvcodec], "avcodec_free_context", &lib.avcodec_free_context) &&
        firstuse::Bind(handles[kAvcodec], "avcodec_send_frame", &lib.avcodec_send_frame) &&
        firstuse::Bind(handles[kAvcodec], "avcodec_receive_packet", &lib.avcodec_receive_packet) &&
        firstuse::Bind(handles[kAvcodec], "avcodec_parameters_from_context",
                       &lib.avcodec_parameters_from_context) &&
        firstuse::Bind(handles[kAvcodec], "av_packet_alloc", &lib.av_packet_alloc) &&
        firstuse::Bind(handles[kAvcodec], "av_packet_free", &lib.av_packet_free) &&
        firstuse::Bind(handles[kAvcodec], "av_packet_unref", &lib.av_packet_unref) &&
        firstuse::Bind(handles[kAvcodec], "av_packet_rescale_ts", &lib.av_packet_rescale_ts) &&
        firstuse::Bind(handles[kAvformat], "avformat_alloc_output_context2",
                       &lib.avformat_alloc_output_context2) &&
        firstuse::Bind(handles[kAvformat], "avformat_new_stream", &lib.avformat_new_stream) &&
        firstuse::Bind(handles[kAvformat], "avformat_free_context", &lib.avformat_free_context) &&
        firstuse::Bind(handles[kAvformat], "avformat_write_header", &lib.avformat_write_header) &&
        firstuse::Bind(handles[kAvformat], "av_interleaved_write_frame", &lib.av_interleaved_write_frame) &&
        firstuse::Bind(handles[kAvformat], "av_write_trailer", &lib.av_write_trailer) &&
        firstuse::Bind(handles[kAvformat], "avio_open", &lib.avio_open) &&
        firstuse::Bind(handles[kAvformat], "avio_closep", &lib.avio_closep);
    if (!all) {
        // Wipes the pointers bound before the missing one, so a failed load leaves them all null.
        lib = FfmpegLibrary();
        lib.error = "FFmpeg's libraries lack an entry point the program uses";
        return lib;
    }
    lib.loaded = true;
    return lib;
}

// Whether every library is installed where the build found them, asked of
// the file system alone: the libraries are not loaded for it.
bool Installed() {
    // One unreadable file is enough for false. True says only that the files are there, not that
    // they load or hold every entry point.
    for (const char* soname : kSonames)
        if (access((std::string(TORVEX_FFMPEG_DIR "/") + soname).c_str(), R_OK) != 0)
            return false;
    return true;
}

// The first call loads the libraries, and the static keeps the outcome for the whole process. A
// failure is kept too: later calls do not try again.
const FfmpegLibrary& Av() {
    static const FfmpegLibrary lib = OpenFfmpeg();
    return lib;
}

// One row ties a movie codec to the FFmpeg encoder that writes it. Two rows may share an encoder
// and differ in pixel format, as the two JPEG ones do, so the code is the key and not the
// encoder's name.
struct CodecRow {
    uint32_t code;
    const char* encoder;
    const char* name;
    AVPixelFormat pixels;
    bool predicts;  // uses key frames
};

// MJPEG's full-range YUV format is the one its encoder takes without a
// strictness override.
const CodecRow kCodecs[] = {
    {MOVIE_CODEC_MJPEG_A, "mjpeg", "Motion JPEG A", AV_PIX_FMT_YUVJ420P, false},
    {MOVIE_CODEC_JPEG, "mjpeg", "Photo JPEG", AV_PIX_FMT_YUVJ444P, false},
    {MOVIE_CODEC_RAW, "rawvideo", "None (raw RGB)", AV_PIX_FMT_RGB24, false},
    {MOVIE_CODEC_PNG, "png", "PNG", AV_PIX_FMT_RGB24, false},
    {MOVIE_CODEC_H264, "libx264", "H.264", AV_PIX_FMT_YUV420P, true},
};

// Null for a code outside the table; callers test for it before they use the row.
const CodecRow* FindCodec(uint32_t code) {
    for (const CodecRow& row : kCodecs)
        if (row.code == code)
            return &row;
    return nullptr;
}

std::string ErrorText(int code) {
    // Without the libraries a negative code is read as a negated errno, which is how AVERROR forms
    // its system errors on Linux.
    if (!Av().loaded)
        return code < 0 ? std::strerror(-code) : std::string();
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (Av().av_strerror(code, text, sizeof(text)) < 0)
        return std::string();
    return text;
}

// Loads the libraries on first use and quiets their log; false when they
// could not be loaded.
bool LibrariesReady() {
    // Runs once, so the log level is set a single time. The level holds for the whole process, not
    // for one movie.
    static const bool ready = [] {
        if (!Av().loaded)
            return false;
        Av().av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    return ready;
}

std::string Folder(const std::string& path) {
    const size_t slash = path.rfind('/');
    // "/home/a.mov" gives "/home", "/a.mov" gives "/" and a bare "a.mov" gives ".".
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace

struct MovieFile::State {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    // Owned by the format context and freed with it, which is why Release only clears this
    // pointer.
    AVStream* stream = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    bool open = false;
    bool headerWritten = false;
    // Set when the file refuses a packet, and it stays set until the next Open. AddFrame then
    // takes no more frames and Close skips the flush and the trailer.
    bool writeFailed = false;
    int32_t width = 0;
    int32_t height = 0;
    int32_t framesPerSecond = 1;
    // Both the count of frames taken and the number of the next one, from which its time is worked
    // out. A count above 0 also decides that an unfinished file is kept.
    int64_t frames = 0;
    std::string target;
    std::unique_ptr<TempBeside> file;  // the movie being written, beside the target
    std::string temporary;             // its path
    // Where an unfinished movie's frames were left; empty until that happens, and cleared by Open.
    std::string kept;
    MovieError error;

    // Always returns false, so a caller can record the failure and return in one statement. A text
    // given here also avoids ErrorText, which would load the libraries just to word a message.
    bool Fail(const char* call, int code, std::string text = std::string()) {
        error.call = call;
        error.code = code;
        error.text = text.empty() ? ErrorText(code) : std::move(text);
        return false;
    }

    // Releases every FFmpeg object; the file itself is the caller's.
    void Release() {
        // Nothing made, nothing to free: a movie never opened does not load
        // the libraries on its way out.
        if (scaler == nullptr && frame == nullptr && packet == nullptr && codec == nullptr &&
            format == nullptr) {
            stream = nullptr;
            open = false;
            headerWritten = false;
            return;
        }
        // The free functions accept null, so a movie that failed halfway through Open can be
        // released by the same path.
        Av().sws_freeContext(scaler);
        scaler = nullptr;
        Av().av_frame_free(&frame);
        Av().av_packet_free(&packet);
        Av().avcodec_free_context(&codec);
        if (format != nullptr) {
            // Freeing the format context does not close its output, so that is done first, while
            // the pointer to it still exists.
            if (format->pb != nullptr)
                Av().avio_closep(&format->pb);
            Av().avformat_free_context(format);
            format = nullptr;
        }
        stream = nullptr;
        open = false;
        headerWritten = false;
    }

    // Drops the temporary file, or keeps it (and says where) when it holds frames.
    void DropTemporary() {
        // Must come first: it lets go of a file worth keeping, and the reset below then finds
        // nothing to drop. Without frames it does nothing and the reset ends the temporary.
        KeepWritten();
        file.reset();
        temporary.clear();
    }

    // A file that holds frames is kept, under a name no later save of the
    // target takes for a stale temporary; from then on that is the name told
    // (the writer may still hold the file open: the rename does not move it).
    void KeepWritten() {
        // A second call finds no file and changes nothing, so Close may follow a failed AddFrame
        // that has already kept the file.
        if (file == nullptr || frames <= 0)
            return;
        kept = file->Keep();
        file.reset();
        temporary = kept;
    }

    // Writes every packet the encoder has ready; false on a failed write.
    bool Drain() {
        for (;;) {
            int result = Av().avcodec_receive_packet(codec, packet);
            // EAGAIN means the encoder wants another frame first, and EOF that a flushed encoder
            // has given its last packet. Both are the normal end of the loop.
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
                return true;
            if (result < 0)
                return Fail("avcodec_receive_packet", result);
            // The frame's number from its time, and its duration to the next.
            const int64_t k =
                Av().av_rescale_rnd(packet->pts, framesPerSecond, kTimeScale, AV_ROUND_NEAR_INF);
            // Taken as the difference of two rounded times, so rounding never adds up. At 7 frames
            // a second, frame 1 starts at tick 86 and frame 2 at 171, so frame 1 lasts 85 ticks,
            // while frame 0 lasts 86; frame 7 falls exactly on 600.
            packet->duration = FrameTime(k + 1, framesPerSecond) - FrameTime(k, framesPerSecond);
            // The muxer may choose its own time base when the header is written, so the stream's
            // value is read here and not assumed to be the encoder's.
            Av().av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            result = Av().av_interleaved_write_frame(format, packet);
            // Done before the result is tested, so the packet is empty for the next round on
            // success and failure alike.
            Av().av_packet_unref(packet);
            if (result < 0) {
                // Marks a failure of the file, as opposed to one of the encoder; AddFrame treats
                // the two differently.
                writeFailed = true;
                return Fail("av_interleaved_write_frame", result);
            }
        }
    }
};

MovieFile::MovieFile() : state_(std::make_unique<State>()) {}

// A movie destroyed without Close never reaches its target, but its file is kept if it holds
// frames.
MovieFile::~MovieFile() {
    Abandon();
}

// A rate below 1 counts as 1. A negative frame number gives the negated time of its positive twin.
int64_t MovieFile::FrameTime(int64_t k, int32_t framesPerSecond) {
    // k 600 / f rounded to the nearest, halves away from zero, without
    // overflow (FFmpeg's rounding of its time stamps, done here so that a
    // time asked for loads no library).
    const __int128 f = std::max(framesPerSecond, 1);
    // The sign is taken off in 128 bits, since the lowest 64-bit number has no positive twin in 64
    // bits.
    const __int128 scaled = static_cast<__int128>(k < 0 ? -static_cast<__int128>(k) : k) * kTimeScale;
    // Adding half the divisor first turns the truncating division into rounding. Frame 1 at 16
    // frames a second is 37.5 ticks: (600 + 8) / 16 gives 38.
    const __int128 rounded = (scaled + f / 2) / f;
    return static_cast<int64_t>(k < 0 ? -rounded : rounded);
}

bool MovieFile::LibrariesInstalled() {
    // The file system is asked once; libraries added or removed later do not change the answer.
    static const bool installed = Installed();
    return installed;
}

// Loads the libraries, then tries the encoder for real by opening it on a tiny picture. The answer
// is not cached, so each call repeats the trial.
bool MovieFile::CodecAvailable(uint32_t code) {
    if (!LibrariesReady())
        return false;
    const CodecRow* row = FindCodec(code);
    const AVCodec* encoder = row != nullptr ? Av().avcodec_find_encoder_by_name(row->encoder) : nullptr;
    if (encoder == nullptr)
        return false;
    // An encoder that is listed may still refuse to open (a missing library).
    AVCodecContext* context = Av().avcodec_alloc_context3(encoder);
    if (context == nullptr)
        return false;
    // Even sides suit the formats that store colour at half the resolution.
    context->width = 16;
    context->height = 16;
    context->pix_fmt = row->pixels;
    context->time_base = AVRational{1, kTimeScale};
    const bool opens = Av().avcodec_open2(context, encoder, nullptr) >= 0;
    Av().avcodec_free_context(&context);
    return opens;
}

// Read from the table alone, so it loads nothing and also names codecs whose encoder is absent. An
// unknown code gives an empty name.
std::string MovieFile::CodecName(uint32_t code) {
    const CodecRow* row = FindCodec(code);
    return row != nullptr ? row->name : std::string();
}

bool MovieFile::Open(const std::string& target, int32_t width, int32_t height, const MovieOptions& options) {
    // Ends a movie still in progress, so one object can write several in turn. This happens even
    // when the arguments are then refused.
    Abandon();
    State& s = *state_;
    s.error = MovieError();
    s.kept.clear();
    s.frames = 0;
    s.writeFailed = false;
    // Checked before the libraries are loaded and before any file is made.
    if (width < 1 || height < 1 || width > 16384 || height > 16384 || target.empty())
        return s.Fail("Open", MOVIE_ERROR_PARAMETER, "invalid movie size or path");
    // Without the libraries no encoder can be found.
    if (!LibrariesReady())
        return s.Fail("dlopen", AVERROR_ENCODER_NOT_FOUND, Av().error);
    const CodecRow* row = FindCodec(options.codec);
    const AVCodec* encoder = row != nullptr ? Av().avcodec_find_encoder_by_name(row->encoder) : nullptr;
    // A code outside the table and an encoder this FFmpeg lacks end in the same error.
    if (encoder == nullptr)
        return s.Fail("avcodec_find_encoder", AVERROR_ENCODER_NOT_FOUND);
    s.width = width;
    s.height = height;
    s.framesPerSecond = std::max(options.framesPerSecond, 1);
    s.target = target;

    // A unique temporary file beside the target, so the rename stays on one file
    // system (beside the file a link names; a target that is no file refused).
    s.file = std::make_unique<TempBeside>(target, ".mov");
    if (!s.file->IsOpen()) {
        // Read before the reset below, which may change errno.
        const int code = AVERROR(errno);
        s.file.reset();
        return s.Fail("mkstemps", code, ErrorText(code) + ": " + Folder(target));
    }
    s.temporary = s.file->Path();

    // Undoes a half-made Open. The FFmpeg objects go first, which closes the output, and then the
    // temporary file; no frame has been counted yet, so the file is not kept.
    auto fail = [&s](const char* call, int code) {
        s.Fail(call, code);
        s.Release();
        s.DropTemporary();
        return false;
    };
    // The container is named outright and not guessed from the path.
    int result = Av().avformat_alloc_output_context2(&s.format, nullptr, "mov", s.temporary.c_str());
    if (result < 0 || s.format == nullptr)
        return fail("avformat_alloc_output_context2", result < 0 ? result : AVERROR(ENOMEM));
    s.stream = Av().avformat_new_stream(s.format, nullptr);
    s.codec = Av().avcodec_alloc_context3(encoder);
    s.frame = Av().av_frame_alloc();
    s.packet = Av().av_packet_alloc();
    // One test covers the four allocations, because Release copes with any of them being null.
    if (s.stream == nullptr || s.codec == nullptr || s.frame == nullptr || s.packet == nullptr)
        return fail("av_alloc", AVERROR(ENOMEM));

    AVCodecContext* c = s.codec;
    c->width = width;
    c->height = height;
    c->pix_fmt = row->pixels;
    c->time_base = AVRational{1, kTimeScale};
    c->framerate = AVRational{s.framesPerSecond, 1};
    // A group of 1 makes each picture a key frame. Only a predicting codec uses the caller's key
    // frame rate, raised to at least 1.
    c->gop_size = row->predicts ? std::max(options.keyFrameRate, 1) : 1;
    const int32_t quality = std::clamp(options.quality, 0, MOVIE_QUALITY_MAX);
    AVDictionary* codecOptions = nullptr;
    if (std::strcmp(row->encoder, "mjpeg") == 0) {
        // QuickTime's scale onto JPEG's quantiser: 1023 gives 2, 512 about 7, 0 gives 12.
        c->flags |= AV_CODEC_FLAG_QSCALE;
        // The encoder takes its quality in lambda units, hence the factor. It needs the flag above
        // to use this fixed quality.
        c->global_quality = FF_QP2LAMBDA * (2 + (MOVIE_QUALITY_MAX - quality) * 10 / MOVIE_QUALITY_MAX);
    } else if (row->predicts) {
        // The full quality gives 18 and quality 0 gives 38; a lower number means a better picture
        // and a larger file.
        const std::string crf = std::to_string(18 + (MOVIE_QUALITY_MAX - quality) * 20 / MOVIE_QUALITY_MAX);
        Av().av_dict_set(&codecOptions, "crf", crf.c_str(), 0);
    }
    // Such a container keeps the codec's setup data in its own header. The flag has to be set
    // before the encoder opens, as that is when the data is made.
    if (s.format->oformat->flags & AVFMT_GLOBALHEADER)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    result = Av().avcodec_open2(c, encoder, &codecOptions);
    // Opening leaves the options it did not use in the dictionary, so it is freed whether or not
    // the open worked.
    Av().av_dict_free(&codecOptions);
    if (result < 0)
        return fail("avcodec_open2", result);
    // Has to follow the open, which fills in the setup data copied here for the muxer.
    result = Av().avcodec_parameters_from_context(s.stream->codecpar, c);
    if (result < 0)
        return fail("avcodec_parameters_from_context", result);
    s.stream->time_base = c->time_base;
    s.stream->avg_frame_rate = AVRational{s.framesPerSecond, 1};

    s.frame->format = c->pix_fmt;
    s.frame->width = width;
    s.frame->height = height;
    // Needs the format and size set above. The rows may be padded for alignment, so a row can be
    // longer than its pixels.
    result = Av().av_frame_get_buffer(s.frame, 0);
    if (result < 0)
        return fail("av_frame_get_buffer", result);
    // The encoders that take RGB directly get no scaler, and AddFrame reads its absence as the
    // sign to copy rows. The sizes in and out are equal, so the scaler only converts the pixel
    // format.
    if (c->pix_fmt != AV_PIX_FMT_RGB24) {
        s.scaler = Av().sws_getContext(width, height, AV_PIX_FMT_RGB24, width, height, c->pix_fmt,
                                       SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (s.scaler == nullptr)
            return fail("sws_getContext", AVERROR(EINVAL));
    }

    // The muxer writes these texts out itself, so they must be in place before the header is
    // written.
    Av().av_dict_set(&s.format->metadata, "comment", options.information.c_str(), 0);
    if (!options.fullName.empty())
        Av().av_dict_set(&s.format->metadata, "title", options.fullName.c_str(), 0);
    if (!options.copyright.empty())
        Av().av_dict_set(&s.format->metadata, "copyright", options.copyright.c_str(), 0);

    // Opens the temporary file by its path, separately from the TempBeside object that looks after
    // it.
    result = Av().avio_open(&s.format->pb, s.temporary.c_str(), AVIO_FLAG_WRITE);
    if (result < 0)
        return fail("avio_open", result);
    AVDictionary* muxerOptions = nullptr;
    // Has to stay equal to kTimeScale, so that the frame times go into the track without a second
    // rounding.
    Av().av_dict_set(&muxerOptions, "video_track_timescale", "600", 0);
    // Has the trailer step move the movie's index ahead of the picture data, so playback can begin
    // before the whole file has been read.
    Av().av_dict_set(&muxerOptions, "movflags", "faststart", 0);
    result = Av().avformat_write_header(s.format, &muxerOptions);
    Av().av_dict_free(&muxerOptions);
    if (result < 0)
        return fail("avformat_write_header", result);
    s.headerWritten = true;
    // Set only once every step has succeeded; a failure before this leaves IsOpen false.
    s.open = true;
    return true;
}

bool MovieFile::AddFrame(const MovieFrame& frame) {
    State& s = *state_;
    if (!s.open)
        return s.Fail("AddFrame", MOVIE_ERROR_PARAMETER, "no movie is open");
    // Leaves the recorded error alone, so the caller still sees the write that first failed.
    if (s.writeFailed)
        return false;
    // The stride is in bytes: a frame 100 pixels wide needs at least 300. A frame refused here
    // does not end the movie, and the next good one takes its place.
    if (frame.rgb == nullptr || frame.width != s.width || frame.height != s.height ||
        frame.stride < frame.width * 3)
        return s.Fail("AddFrame", MOVIE_ERROR_PARAMETER,
                      "frame of " + std::to_string(frame.width) + " x " + std::to_string(frame.height) +
                          " pixels in a movie of " + std::to_string(s.width) + " x " +
                          std::to_string(s.height));
    // The encoder may still hold the last picture's buffer. This gives the frame a buffer of its
    // own in that case, so the pixels written below cannot alter a picture waiting to be encoded.
    int result = Av().av_frame_make_writable(s.frame);
    if (result < 0)
        return s.Fail("av_frame_make_writable", result);
    if (s.scaler != nullptr) {
        const uint8_t* planes[1] = {frame.rgb};
        const int strides[1] = {frame.stride};
        Av().sws_scale(s.scaler, planes, strides, 0, s.height, s.frame->data, s.frame->linesize);
    } else {
        // Copied row by row because the caller's stride and the frame's may differ; only the
        // pixels are copied, not the padding.
        for (int32_t y = 0; y < s.height; ++y)
            std::memcpy(s.frame->data[0] + static_cast<ptrdiff_t>(y) * s.frame->linesize[0],
                        frame.rgb + static_cast<ptrdiff_t>(y) * frame.stride,
                        static_cast<size_t>(s.width) * 3);
    }
    // The time comes from the frame's number alone, so it does not matter when the caller delivers
    // it.
    s.frame->pts = FrameTime(s.frames, s.framesPerSecond);
    result = Av().avcodec_send_frame(s.codec, s.frame);
    // The count has not moved yet, so after this failure the next frame gets the same time.
    if (result < 0)
        return s.Fail("avcodec_send_frame", result);
    const int64_t before = s.frames;
    s.frames = before + 1;
    if (!s.Drain()) {
        // A frame the encoder took but the file refused counts as not written.
        if (s.writeFailed) {
            // Restored before KeepWritten looks at the count: a movie whose very first frame fails
            // has 0 frames and its file is not kept.
            s.frames = before;
            s.KeepWritten();
        }
        return false;
    }
    return true;
}

bool MovieFile::Close() {
    State& s = *state_;
    if (!s.open)
        return s.Fail("Close", MOVIE_ERROR_PARAMETER, "no movie is open");
    // Each later step runs only while this is true, so the first failure is the one recorded.
    bool ok = !s.writeFailed;
    if (ok) {
        // A null frame tells the encoder that no more will come. It then releases the pictures it
        // held back, and Drain writes them until the encoder reports its end.
        const int result = Av().avcodec_send_frame(s.codec, nullptr);
        ok = (result >= 0 || s.Fail("avcodec_send_frame", result)) && s.Drain();
    }
    if (ok) {
        const int result = Av().av_write_trailer(s.format);
        ok = result >= 0 || (s.Fail("av_write_trailer", result), false);
    }
    if (ok && s.format->pb != nullptr) {
        // Closed here and not left to Release, which ignores the result: the last buffered bytes
        // may fail to reach the disk only now.
        const int result = Av().avio_closep(&s.format->pb);
        ok = result >= 0 || (s.Fail("avio_close", result), false);
    }
    // Frees the writer before the rename, on success and failure alike.
    s.Release();
    // The file is gone if a failed write already kept it, but ok is false in that case and Commit
    // is not reached.
    if (ok && !s.file->Commit()) {
        const int code = AVERROR(errno);
        ok = s.Fail("rename", code, ErrorText(code) + ": " + s.target);
    }
    if (ok) {
        // With the file let go, a later Abandon finds nothing to keep although the frame count is
        // still above 0.
        s.file.reset();
        s.temporary.clear();
        return true;
    }
    s.DropTemporary();
    return false;
}

// May be called at any time and more than once, as Open and the destructor do. The error and the
// frame count stay readable afterwards.
void MovieFile::Abandon() {
    State& s = *state_;
    s.Release();
    s.DropTemporary();
}

// Stays true after a failed write, until Close or Abandon ends the movie.
bool MovieFile::IsOpen() const {
    return state_->open;
}

bool MovieFile::WriteFailed() const {
    return state_->writeFailed;
}

// Includes frames the encoder still holds back. The number outlives Close and Abandon, and the
// next Open sets it to 0.
int64_t MovieFile::FramesWritten() const {
    return state_->frames;
}

// Empty when no movie is in progress. After a failed write it names the kept file until Close or
// Abandon clears it.
const std::string& MovieFile::TemporaryPath() const {
    return state_->temporary;
}

const std::string& MovieFile::KeptPath() const {
    return state_->kept;
}

// Success does not clear it, so it means something only after a call that returned false; Open
// starts it afresh.
const MovieError& MovieFile::Error() const {
    return state_->error;
}
