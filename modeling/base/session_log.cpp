// The session message log file (see session_log.h).
#include "modeling/base/session_log.h"

#include <utility>

SessionLogFile::SessionLogFile(std::string path) : path_(std::move(path)) {
    // Binary mode: the texts reach the file byte for byte, line ends included.
    stream_.open(path_, std::ios::out | std::ios::trunc | std::ios::binary);
}

std::unique_ptr<SessionLogFile> SessionLogFile::Open(const std::string& path, std::string* error) {
    std::unique_ptr<SessionLogFile> file(new SessionLogFile(path));
    if (!file->stream_.is_open()) {
        if (error != nullptr) {
            *error = "File: " + path + "Cannot be opened for writing. Canceling logging...";
        }
        return nullptr;
    }
    return file;
}

bool SessionLogFile::Write(const std::string& text) {
    stream_.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Flushed at once so that a failed write is seen by the caller that made it.
    stream_.flush();
    if (!stream_.good()) {
        return false;
    }
    written_ = true;
    return true;
}
