// The program's report functions and the session message log (see msglog.h).
#include "modeling/base/msglog.h"

#include <charconv>
#include <memory>

#include "modeling/base/log.h"
#include "modeling/base/path.h"
#include "modeling/base/session_log.h"

namespace {

std::unique_ptr<SessionLogFile> gSessionLog;

void AppendPart(std::string& name, const std::string& part) {
    if (!name.empty()) {
        name.push_back('\\');
    }
    name += part;
}

// The source name of a report: the optional leading name, the file-name part of
// the source file and "line N", with a backslash between parts that are present.
std::string SourceName(const char* name, const char* sourceFile, int line) {
    std::string result;
    if (name != nullptr) {
        result = name;
    }
    if (sourceFile != nullptr) {
        AppendPart(result, Path::FileName(sourceFile));
    }
    if (line != -1) {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, line).ptr;
        AppendPart(result, "line " + std::string(digits, end));
    }
    return result;
}

using SourceCall = void (Log::Source::*)(std::string) const;
using GlobalCall = void (*)(std::string);

// A report with a place is sent through a source named after that place, made
// for the duration of the call; one without goes to the innermost live source.
void Report(SourceCall sourceCall, GlobalCall globalCall, const char* name, const char* message,
            const char* sourceFile, int line) {
    if (message == nullptr) {
        return;
    }
    if (sourceFile != nullptr || line != -1) {
        const Log::Source source(SourceName(name, sourceFile, line));
        (source.*sourceCall)(message);
    } else {
        globalCall(message);
    }
}

}  // namespace

void LOGGER_Error(const char* message, const char* sourceFile, int line) {
    Report(&Log::Source::Error, &Log::Error, nullptr, message, sourceFile, line);
}

void LOGGER_Warning(const char* message, const char* sourceFile, int line) {
    Report(&Log::Source::Warning, &Log::Warning, nullptr, message, sourceFile, line);
}

void LOGGER_Info(const char* message, const char* sourceFile, int line) {
    Report(&Log::Source::Info, &Log::Info, nullptr, message, sourceFile, line);
}

void LOGGER_Trace(const char* name, const char* message, const char* sourceFile, int line) {
    Report(&Log::Source::Trace, &Log::Trace, name, message, sourceFile, line);
}

void LOGGER_Debug(const char*, const char*, int) {}

void LOGGER_Assert(bool failed, const char* sourceFile, int line) {
    if (failed) {
        LOGGER_Error("Assertion failed", sourceFile, line);
    }
}

bool LOGGER_StartLog(const std::string& path) {
    if (gSessionLog) {
        LOGGER_Error("Cannot start a log file. Use LOGGER_EndLog() to close previous log file.", __FILE__,
                     __LINE__);
        return false;
    }
    std::string error;
    gSessionLog = SessionLogFile::Open(path, &error);
    if (!gSessionLog) {
        LOGGER_Error(error.c_str(), __FILE__, __LINE__);
    }
    return gSessionLog != nullptr;
}

bool LOGGER_Write(const std::string& text) {
    return gSessionLog && gSessionLog->Write(text);
}

bool LOGGER_IsEnabled() {
    return gSessionLog && gSessionLog->IsWritten();
}

bool LOGGER_EndLog() {
    if (!gSessionLog) {
        return false;
    }
    gSessionLog.reset();
    return true;
}
