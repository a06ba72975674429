// 300 frames of 1280 x 720 RGB written into a Motion JPEG movie.
//
// What it shows:
//   MovieWriter        our movie writer (platform/movie): RGB converted to the codec's YUV, encoded,
//                      muxed into a ".mov" built beside its target and renamed over it
//   MovieWriterFfmpeg  FFmpeg's own encoder loop on the same frames: the same conversion, then
//                      avcodec_send_frame and av_interleaved_write_frame into the same muxer with
//                      the same options; the reference for the "within 1.2x" target
//   MovieWriterVsFfmpeg ours and the reference in turn in one loop: their ratio ("ratio"), robust
//                      to the machine's load
// Ours allocates its frame and packet buffers once per movie, as the reference does.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/movie/movie_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFrames = 300;

// Moving gradients, so every frame differs as a turning view's would.
const std::vector<std::vector<uint8_t>>& Frames() {
    static const std::vector<std::vector<uint8_t>> frames = [] {
        std::vector<std::vector<uint8_t>> out(
            16, std::vector<uint8_t>(static_cast<size_t>(kWidth) * kHeight * 3));
        for (size_t f = 0; f < out.size(); ++f)
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    uint8_t* p = &out[f][(static_cast<size_t>(y) * kWidth + x) * 3];
                    p[0] = static_cast<uint8_t>(x + f * 8);
                    p[1] = static_cast<uint8_t>(y + f * 4);
                    p[2] = static_cast<uint8_t>((x ^ y) + f);
                }
        return out;
    }();
    return frames;
}

std::string Target(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string("torvex-bench-") + name + ".mov")).string();
}

bool WriteOurs() {
    MovieFile movie;
    MovieOptions options;
    options.framesPerSecond = 30;
    const std::string target = Target("ours");
    if (!movie.Open(target, kWidth, kHeight, options))
        return false;
    const auto& frames = Frames();
    for (int k = 0; k < kFrames; ++k)
        if (!movie.AddFrame(
                {frames[static_cast<size_t>(k) % frames.size()].data(), kWidth, kHeight, kWidth * 3}))
            return false;
    const bool ok = movie.Close();
    std::remove(target.c_str());
    return ok;
}

// FFmpeg's own loop: the same encoder settings (quantiser 7 for quality 512) and muxer options.
bool WriteReference() {
    av_log_set_level(AV_LOG_QUIET);
    const std::string target = Target("reference");
    AVFormatContext* format = nullptr;
    if (avformat_alloc_output_context2(&format, nullptr, "mov", target.c_str()) < 0)
        return false;
    const AVCodec* encoder = avcodec_find_encoder_by_name("mjpeg");
    AVStream* stream = avformat_new_stream(format, nullptr);
    AVCodecContext* codec = avcodec_alloc_context3(encoder);
    codec->width = kWidth;
    codec->height = kHeight;
    codec->pix_fmt = AV_PIX_FMT_YUVJ420P;
    codec->time_base = AVRational{1, 600};
    codec->flags |= AV_CODEC_FLAG_QSCALE;
    codec->global_quality = FF_QP2LAMBDA * 7;
    bool ok = avcodec_open2(codec, encoder, nullptr) >= 0 &&
              avcodec_parameters_from_context(stream->codecpar, codec) >= 0;
    stream->time_base = codec->time_base;
    AVFrame* frame = av_frame_alloc();
    frame->format = codec->pix_fmt;
    frame->width = kWidth;
    frame->height = kHeight;
    ok = ok && av_frame_get_buffer(frame, 0) >= 0;
    SwsContext* scaler = sws_getContext(kWidth, kHeight, AV_PIX_FMT_RGB24, kWidth, kHeight, codec->pix_fmt,
                                        SWS_BILINEAR, nullptr, nullptr, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVDictionary* options = nullptr;
    av_dict_set(&options, "video_track_timescale", "600", 0);
    av_dict_set(&options, "movflags", "faststart", 0);
    ok = ok && avio_open(&format->pb, target.c_str(), AVIO_FLAG_WRITE) >= 0 &&
         avformat_write_header(format, &options) >= 0;
    av_dict_free(&options);
    const auto& frames = Frames();
    for (int k = 0; ok && k < kFrames; ++k) {
        const uint8_t* planes[1] = {frames[static_cast<size_t>(k) % frames.size()].data()};
        const int strides[1] = {kWidth * 3};
        av_frame_make_writable(frame);
        sws_scale(scaler, planes, strides, 0, kHeight, frame->data, frame->linesize);
        frame->pts = av_rescale_rnd(k, 600, 30, AV_ROUND_NEAR_INF);
        ok = avcodec_send_frame(codec, frame) >= 0;
        while (ok && avcodec_receive_packet(codec, packet) >= 0) {
            packet->duration = 20;
            packet->stream_index = stream->index;
            ok = av_interleaved_write_frame(format, packet) >= 0;
        }
    }
    ok = ok && av_write_trailer(format) >= 0;
    avio_closep(&format->pb);
    av_packet_free(&packet);
    sws_freeContext(scaler);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    avformat_free_context(format);
    std::remove(target.c_str());
    return ok;
}

void MovieWriter(benchmark::State& state) {
    Frames();
    for (auto _ : state)
        if (!WriteOurs())
            state.SkipWithError("our movie failed");
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(MovieWriter)->Unit(benchmark::kMillisecond)->Iterations(3);

void MovieWriterFfmpeg(benchmark::State& state) {
    Frames();
    for (auto _ : state)
        if (!WriteReference())
            state.SkipWithError("the reference movie failed");
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(MovieWriterFfmpeg)->Unit(benchmark::kMillisecond)->Iterations(3);

void MovieWriterVsFfmpeg(benchmark::State& state) {
    Frames();
    double ours = 0, reference = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto a = Clock::now();
        const bool oursOk = WriteOurs();
        const auto b = Clock::now();
        const bool referenceOk = WriteReference();
        const auto c = Clock::now();
        if (!oursOk || !referenceOk)
            state.SkipWithError("a movie failed");
        ours += std::chrono::duration<double>(b - a).count();
        reference += std::chrono::duration<double>(c - b).count();
    }
    state.counters["ratio"] = reference > 0 ? ours / reference : 0;
}
BENCHMARK(MovieWriterVsFfmpeg)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
