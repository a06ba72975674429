// The command line's files and switches (see cmdline.h).
#include "modeling/shell/cmdline.h"

#include <sys/stat.h>

#include <strings.h>
#include <cstring>
#include <filesystem>

namespace {

// Turns the argument list into files to open and into answers about switches.
// cmdline_FileArguments and cmdline_JoinArguments yield the one line of text that
// cmdline_CollectFiles walks, calling cmdline_NextFile with a moving cursor until a text names no
// file or the list is full. A path that is found goes through cmdline_SplitPath, which makes it
// absolute and fits it into a fixed-size record. Switches are read straight from the argument
// list, and nothing is kept between calls.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The full path of a text, made absolute against the current folder.
std::string FullPath(const std::string& text) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(text, ec);
    if (ec)
        return std::string();
    // Folds "." and ".." as text without asking the disk, so the file need not exist: from
    // /home/u, "../a.doc" gives /home/a.doc.
    return p.lexically_normal().string();
}

// The record of a candidate resolved in a copy, so the caller's text stays as
// it was; true when the resolved path is an existing plain file.
bool TryPlainFile(const std::string& text, DdeOpenFileRecord* record) {
    std::string candidate = text;
    DdeOpenFileRecord trial;
    if (!cmdline_SplitPath(&candidate, &trial) || !cmdline_IsPlainFile(candidate))
        return false;
    *record = trial;
    return true;
}

}  // namespace

std::string cmdline_JoinArguments(const std::vector<std::string>& args) {
    std::string line;
    for (const std::string& arg : args) {
        if (!line.empty())
            line += ' ';
        bool blank = false;
        for (char c : arg)
            blank = blank || IsBlank(c);
        // The arguments a.doc and b c.doc become a.doc "b c.doc"; the quotes keep the blank from
        // ending the second name.
        line += blank ? "\"" + arg + "\"" : arg;
    }
    return line;
}

bool cmdline_IsPlainFile(const std::string& path) {
    if (path.empty() || path.size() > CMDLINE_MAX_PATH)
        return false;
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts, while a folder or a
    // dangling link does not.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool cmdline_SplitPath(std::string* candidate, DdeOpenFileRecord* record) {
    *record = DdeOpenFileRecord{};
    std::string full = FullPath(*candidate);
    if (full.empty() || full.size() > CMDLINE_MAX_PATH)
        return false;
    // The path is absolute, so a slash is found, and the folder keeps it: /home/u/a.doc gives
    // /home/u/ and a.doc. A text that ends in a slash leaves the name empty and is refused.
    size_t slash = full.rfind('/');
    std::string folder = full.substr(0, slash + 1);
    std::string name = full.substr(slash + 1);
    // Each field needs one byte for its NUL, so at most 260 bytes of folder and 256 of name pass;
    // the copies take the NUL along through size() + 1.
    if (folder.empty() || name.empty() || folder.size() >= sizeof record->folder ||
        name.size() >= sizeof record->name)
        return false;
    std::memcpy(record->folder, folder.c_str(), folder.size() + 1);
    std::memcpy(record->name, name.c_str(), name.size() + 1);
    *candidate = full;
    return true;
}

bool cmdline_NextFile(const std::string& line, size_t* cursor, DdeOpenFileRecord* record) {
    size_t at = *cursor;
    while (at < line.size() && IsBlank(line[at]))
        ++at;
    if (at >= line.size())
        return false;
    constexpr size_t kWork = CMDLINE_MAX_PATH - 1;
    if (line[at] == '"') {
        // A quoted name: taken as it stands, without an existence test.
        std::string work = line.substr(at + 1, kWork);
        size_t close = work.find('"');
        if (close == std::string::npos)
            return false;
        std::string candidate = work.substr(0, close);
        if (!cmdline_SplitPath(&candidate, record))
            return false;
        *cursor = at + 1 + close + 1;
        return true;
    }
    std::string work = line.substr(at, kWork);
    bool anyBlank = false;
    // The shortest prefix that exists wins. In the line /p/a b.doc /p/c.doc the blank at 4 gives
    // /p/a, which is no file here; the blank at 10 gives /p/a b.doc, and the cursor becomes 11,
    // just past that blank.
    for (size_t i = 0; i < work.size(); ++i) {
        if (!IsBlank(work[i]))
            continue;
        anyBlank = true;
        std::string prefix = work.substr(0, i);
        if (prefix.find('"') != std::string::npos)
            return false;
        if (TryPlainFile(prefix, record)) {
            *cursor = at + i + 1;
            return true;
        }
    }
    if (anyBlank)
        return false;
    // No blank in the rest: the whole rest is the only candidate.
    if (!TryPlainFile(work, record))
        return false;
    *cursor = at + work.size();
    return true;
}

CmdlineFileList cmdline_CollectFiles(const std::string& line) {
    CmdlineFileList list;
    size_t cursor = 0;
    while (list.count < CMDLINE_MAX_FILES) {
        DdeOpenFileRecord record;
        if (!cmdline_NextFile(line, &cursor, &record)) {
            // The failed call left the cursor where it was, so the trimmed rest is the text that
            // names no file. After the last file only blanks can remain, and the result is empty.
            size_t first = cursor;
            while (first < line.size() && IsBlank(line[first]))
                ++first;
            size_t last = line.size();
            while (last > first && IsBlank(line[last - 1]))
                --last;
            list.unread = line.substr(first, last - first);
            break;
        }
        list.records[static_cast<size_t>(list.count++)] = record;
    }
    return list;
}

std::vector<std::string> cmdline_FileArguments(const AppCommandLine& commandLine) {
    std::vector<std::string> files;
    for (const std::string& arg : commandLine.args)
        if (!cmdline_IsSwitch(arg, "HIDE"))
            files.push_back(arg);
    return files;
}

bool cmdline_IsSwitch(const std::string& arg, const char* word) {
    const char* text = arg.c_str();
    if (*text == '-')
        ++text;
    return strcasecmp(text, word) == 0;
}

namespace {
bool HasSwitch(const AppCommandLine& commandLine, const char* word) {
    for (const std::string& arg : commandLine.args)
        if (cmdline_IsSwitch(arg, word))
            return true;
    return false;
}
}  // namespace

bool cmdline_HasHide(const AppCommandLine& commandLine) {
    return HasSwitch(commandLine, "HIDE");
}

bool cmdline_HasSaveToIges(const AppCommandLine& commandLine) {
    return HasSwitch(commandLine, "SAVETOIGESAS");
}

bool cmdline_IsUnitTest(const AppCommandLine& commandLine) {
    // Compared exactly, unlike the other switches: another case or a second argument makes this
    // false.
    return commandLine.args.size() == 1 && commandLine.args[0] == "-unittest";
}

IgesConversionRequest cmdline_ParseIgesConversion(const AppCommandLine& commandLine) {
    IgesConversionRequest request;
    const std::vector<std::string>& args = commandLine.args;
    for (size_t i = 0; i < args.size(); ++i) {
        // The dash is required here, so an argument that merely spells a switch word is passed
        // over.
        if (args[i].empty() || args[i][0] != '-')
            continue;
        if (cmdline_IsSwitch(args[i], "SETIGESEXPORTPREFS") && i + 1 < args.size()) {
            request.optionFiles.push_back(FullPath(args[++i]));
        } else if (cmdline_IsSwitch(args[i], "SAVETOIGESAS") && i + 2 < args.size()) {
            // Both values are known to exist through the i + 2 test. A later -SAVETOIGESAS
            // replaces the paths of an earlier one.
            request.source = FullPath(args[i + 1]);
            request.target = FullPath(args[i + 2]);
            i += 2;
        }
    }
    return request;
}
