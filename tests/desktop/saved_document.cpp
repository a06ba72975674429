// The saved document read back by the suite's reader program (see saved_document.h).
#include "tests/desktop/saved_document.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/desktop/desktop.h"

namespace torvex::desktop {

// Runs the separate reader program on a saved document and turns its text listing into SavedEntity
// records that tests can filter and print. The reader is spawned with its own environment, waited
// for, and its listing file is then parsed line by line, with only lines headed "entity" becoming
// records. The result is true only if the reader exits normally with status 0. Once the listing
// has been parsed, why holds its full text, on success as well as on a failing exit status, and
// out holds whatever records were readable.
bool ReadSavedDocument(const std::string& path, const std::string& folder, std::vector<SavedEntity>* out,
                       std::string* why) {
    out->clear();
    std::filesystem::create_directories(folder);
    const std::string listing = folder + "/read.txt";
    // A listing left by an earlier call with the same folder must not be taken for this run's
    // output.
    std::filesystem::remove(listing);
    std::vector<std::string> env = BaseEnvironment();
    // Home, XDG and all-users directories all point below folder, so the reader does not pick up
    // the settings of the user running the suite.
    env.push_back("HOME=" + folder);
    env.push_back("XDG_CONFIG_HOME=" + folder + "/config");
    env.push_back("XDG_DATA_HOME=" + folder + "/data");
    env.push_back("XDG_CACHE_HOME=" + folder + "/cache");
    env.push_back("XDG_STATE_HOME=" + folder + "/state");
    env.push_back("TORVEX_ALLUSERS_DIR=" + folder + "/all");
    env.push_back("TORVEX_DATA_DIR=" TORVEX_SOURCE_DATA_DIR);
    // Qt's offscreen platform lets the reader run without opening windows on the desktop under
    // test.
    env.push_back("QT_QPA_PLATFORM=offscreen");
    pid_t pid = Spawn({TORVEX_DOCUMENT_READER_PATH, path}, env, false, listing);
    if (pid <= 0) {
        *why = "the reader program could not be started";
        return false;
    }
    // With WNOHANG, waitpid returns 0 while the reader still runs and pid once it has ended; that
    // same call fills in the status examined at the end.
    int status = 0;
    // A reader that hangs is a failure of its own, not a wait without end.
    if (!WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 60000)) {
        Stop(pid);
        *why = "the reader program did not end";
        return false;
    }
    std::ifstream in(listing);
    std::ostringstream all;
    std::string line;
    while (std::getline(in, line)) {
        all << line << "\n";
        std::istringstream fields(line);
        std::string head;
        fields >> head;
        if (head != "entity")
            continue;
        SavedEntity e;
        int hidden = 0;
        // These fields are positional, so their order here must match the order the reader writes
        // them in.
        fields >> e.type >> e.subType >> hidden >> e.assemblyKind >> e.volume >> e.min[0] >> e.min[1] >>
            e.min[2] >> e.max[0] >> e.max[1] >> e.max[2] >> e.centroid[0] >> e.centroid[1] >> e.centroid[2] >>
            e.faces >> e.d[0] >> e.d[1] >> e.d[2] >> e.d[3];
        size_t count = 0;
        fields >> count;
        // A failed read ends the loop early, so a count larger than the points present cannot run
        // on; the check below then drops the whole entity.
        for (size_t i = 0; fields && i < count; ++i) {
            SavedPoint point;
            fields >> point.x >> point.y >> point.z;
            e.points.push_back(point);
        }
        if (!fields)
            continue;
        const auto bytes = [](const std::string& hex) {
            std::string text;
            for (size_t i = 1; i + 1 < hex.size(); i += 2)
                text += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
            return text;
        };
        std::string part;
        // Optional parts follow as a tag and its values, in any order. An unknown tag is passed
        // over and its values are then tried as tags themselves.
        while (fields >> part) {
            // Skips one lead character, then decodes hex pairs: "x4142" gives "AB". The lead
            // character keeps an empty string present as a field of its own, since >> splits on
            // whitespace.
            const auto bytes = [](const std::string& hex) {
                std::string out;
                for (size_t i = 1; i + 1 < hex.size(); i += 2)
                    out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
                return out;
            };
            if (part == "text") {
                std::string text, font;
                fields >> text >> font >> e.textStyle >> e.textHeight >> e.textAngle;
                e.text = bytes(text);
                e.fontName = bytes(font);
            } else if (part == "part") {
                std::string key, protocol;
                fields >> key >> protocol;
                e.partKey = bytes(key);
                e.partProtocol = bytes(protocol);
            } else if (part == "wireframe") {
                int on = 0, curves = 0, common = 0;
                fields >> on >> curves >> common >> e.wireframeWidth;
                // Records that the part was present at all; whether it is switched on is kept
                // separately in wireframeOn.
                e.wireframe = true;
                e.wireframeOn = on != 0;
                e.wireframeCurves = curves != 0;
                e.wireframeCommonWidth = common != 0;
            } else if (part == "colour") {
                fields >> e.colour[0] >> e.colour[1] >> e.colour[2];
            } else if (part == "layer") {
                std::string layer;
                fields >> layer;
                e.layer = bytes(layer);
            } else if (part == "resolution") {
                fields >> e.resolution;
            }
        }
        e.hidden = hidden != 0;
        out->push_back(e);
    }
    *why = all.str();
    // A reader killed by a signal has no exit status, so WIFEXITED is tested first.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Returns copies in the order of the listing, hidden solids included.
std::vector<SavedEntity> SolidsOf(const std::vector<SavedEntity>& saved, int subType) {
    std::vector<SavedEntity> out;
    for (const SavedEntity& e : saved)
        if (e.type == kSavedSolid && e.subType == subType)
            out.push_back(e);
    return out;
}

std::string Describe(const SavedEntity& e) {
    // Text beyond the buffer would be cut off by snprintf, not written past its end.
    char text[400];
    std::snprintf(text, sizeof text,
                  "type %d subtype %d%s kind %d volume %.6g box (%.4g %.4g %.4g)-(%.4g %.4g %.4g) centroid "
                  "(%.4g %.4g %.4g) faces %d d %.4g %.4g %.4g %.4g",
                  e.type, e.subType, e.hidden ? " hidden" : "", e.assemblyKind, e.volume, e.min[0], e.min[1],
                  e.min[2], e.max[0], e.max[1], e.max[2], e.centroid[0], e.centroid[1], e.centroid[2],
                  e.faces, e.d[0], e.d[1], e.d[2], e.d[3]);
    return text;
}

std::string Describe(const std::vector<SavedEntity>& saved) {
    std::string all;
    for (const SavedEntity& e : saved)
        all += Describe(e) + "\n";
    return all.empty() ? "(nothing)\n" : all;
}

}  // namespace torvex::desktop
