// Reads a written movie back the way a player does, through libavformat's
// demuxer: its video stream's codec, size, time base, the presentation time
// of every packet and the file's metadata.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace torvex::test {

struct ProbedMovie {
    bool opened = false;
    int videoStreams = 0;
    std::string codec;  // FFmpeg's codec name ("mjpeg", "rawvideo")
    int width = 0;
    int height = 0;
    int timeBaseNum = 0;
    int timeBaseDen = 0;
    std::vector<int64_t> times;  // presentation times of the packets, in time-base units
    std::map<std::string, std::string> metadata;
};

ProbedMovie ProbeMovie(const std::string& path);

// What the ffprobe program says of the movie's first video stream, as its
// "key=value" lines (codec_name, width, height, time_base, nb_read_packets);
// empty when ffprobe is not installed.
std::map<std::string, std::string> FfprobeMovie(const std::string& path);

}  // namespace torvex::test
