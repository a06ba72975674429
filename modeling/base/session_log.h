// The session message log file: a plain text file that one operation at a time
// opens to collect remarks for the user (the drawing import's unit conversions,
// say), writes texts to exactly as given, and closes. LOGGER_StartLog and its
// companions in msglog.h hold the one open instance.
#pragma once

#include <fstream>
#include <memory>
#include <string>

class SessionLogFile {
  public:
    // Opens the file at path, creating it or truncating it to empty. When it
    // cannot be opened, answers null and sets *error to the text to report:
    // "File: " + path + "Cannot be opened for writing. Canceling logging...".
    static std::unique_ptr<SessionLogFile> Open(const std::string& path, std::string* error);

    // Writes the text as given, no line end added. Answers false when the file
    // did not take it (a full disk, say); the written flag is set only by a
    // write that succeeded.
    bool Write(const std::string& text);
    // Whether any text has been written since the file was opened.
    bool IsWritten() const { return written_; }

    const std::string& Path() const { return path_; }

  private:
    explicit SessionLogFile(std::string path);

    std::string path_;
    std::ofstream stream_;
    bool written_ = false;
};
