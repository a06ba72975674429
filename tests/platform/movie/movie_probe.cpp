// Reads a movie back through libavformat (see movie_probe.h).
#include "tests/platform/movie/movie_probe.h"

#include <cstdio>
#include <cstdlib>

extern "C" {
#include <libavformat/avformat.h>
}

namespace torvex::test {

// When the file cannot be opened, the result keeps its defaults with opened false. When only the
// stream search fails, opened is false too, but the other fields are still filled from what was
// found.
ProbedMovie ProbeMovie(const std::string& path) {
    ProbedMovie out;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0)
        return out;
    out.opened = avformat_find_stream_info(format, nullptr) >= 0;
    int video = -1;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* stream = format->streams[i];
        if (stream->codecpar->codec_type != AVMEDIA_TYPE_VIDEO)
            continue;
        ++out.videoStreams;
        // All video streams are counted, but only the first one is described and has its packet
        // times collected.
        if (video < 0) {
            video = static_cast<int>(i);
            out.codec = avcodec_get_name(stream->codecpar->codec_id);
            out.width = stream->codecpar->width;
            out.height = stream->codecpar->height;
            out.timeBaseNum = stream->time_base.num;
            out.timeBaseDen = stream->time_base.den;
        }
    }
    // An empty key with the ignore-suffix flag matches every entry; passing the previous entry
    // back moves the search on until it returns null.
    const AVDictionaryEntry* entry = nullptr;
    while ((entry = av_dict_get(format->metadata, "", entry, AV_DICT_IGNORE_SUFFIX)) != nullptr)
        out.metadata[entry->key] = entry->value;
    AVPacket* packet = av_packet_alloc();
    // Packets are read without decoding. The loop ends at the end of the file and on a read error
    // alike, so a damaged movie shows as fewer times.
    while (packet != nullptr && av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == video)
            out.times.push_back(packet->pts);
        // Releases the packet's data before the next read reuses the packet.
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&format);
    return out;
}

std::map<std::string, std::string> FfprobeMovie(const std::string& path) {
    std::map<std::string, std::string> out;
    // The shell's command -v exits with 0 only when it finds the program.
    if (std::system("command -v ffprobe >/dev/null 2>&1") != 0)
        return out;
    const std::string command =
        "ffprobe -v error -select_streams v:0 -count_packets -show_entries "
        "stream=codec_name,width,height,time_base,nb_read_packets -of default=nw=1 '" +
        path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return out;
    char line[512];
    while (std::fgets(line, sizeof(line), pipe) != nullptr) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        // Splits at the first equals sign: "time_base=1/600" becomes key "time_base" and value
        // "1/600". Lines without one are dropped.
        const size_t equals = text.find('=');
        if (equals != std::string::npos)
            out[text.substr(0, equals)] = text.substr(equals + 1);
    }
    pclose(pipe);
    return out;
}

}  // namespace torvex::test
