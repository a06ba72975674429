// The language-file builder: compiles a master text file (one text per line, the
// line number being the text's id) into the binary language file that the
// string table reads, with a report of problem lines in "StringErrors.log" in
// the user's temp folder. It runs at start-up, before the table reads its file,
// when "Strings.ini" asks for it. Language files are written into the user's
// copy of the strings folder, never into the installation.
//
// The language file is replaced only when the whole new file was written: it is
// built in memory, written to a temporary file beside the target and renamed
// over it. A missing master file leaves the existing language file alone.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/istring_files.h"
#include "modeling/base/msglog.h"

namespace fs = std::filesystem;

namespace {

constexpr char kSourceFile[] = "modeling/base/lang_builder";
constexpr char kSection[] = "IString";
// Master lines hold at most this many characters; a longer one is reported and
// kept whole, so that the ids of the lines after it stay their line numbers.
constexpr size_t kMaxMasterLine = 999;
// Master files are a few hundred kilobytes; anything far beyond is no master file.
constexpr std::uintmax_t kMaxMasterFile = 64u * 1024u * 1024u;

void AppendBigEndian(std::string* out, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    out->push_back(static_cast<char>(u >> 24));
    out->push_back(static_cast<char>(u >> 16));
    out->push_back(static_cast<char>(u >> 8));
    out->push_back(static_cast<char>(u));
}

// Splits a text file into lines ending at CR, LF or CR LF; a last line without
// an end counts, an end of file right after a line end does not start one.
std::vector<std::string> SplitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    size_t i = 0;
    while (i < bytes.size()) {
        char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(bytes, start, i - start);
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < bytes.size())
        lines.emplace_back(bytes, start, bytes.size() - start);
    return lines;
}

// The platform sub-folder named by the argument ("win" when empty), or "" when
// it names none.
std::string PlatformFolder(const std::string& sub) {
    std::string s = sub;
    while (!s.empty() && (s.back() == '\\' || s.back() == '/'))
        s.pop_back();
    if (s.empty())
        return kIstrPlatformFolder;
    if (s == "win" || s == "mac")
        return s;
    return std::string();
}

// The master folder from the settings: an absolute path without ".." steps
// (backslashes read as '/'), ending with '/'; "" when the setting is empty or
// not usable.
std::string MasterFolderSetting(const std::string& value) {
    if (value.empty())
        return std::string();
    std::string path = value;
    for (char& c : path) {
        if (c == '\\')
            c = '/';
        if (static_cast<unsigned char>(c) < 0x20)
            return std::string();
    }
    if (path.front() != '/') {
        LOGGER_Error("MasterFileFolder is not an absolute folder; ignored", kSourceFile, __LINE__);
        return std::string();
    }
    for (const auto& part : fs::path(path)) {
        if (part == "..") {
            LOGGER_Error("MasterFileFolder holds \"..\"; ignored", kSourceFile, __LINE__);
            return std::string();
        }
    }
    if (path.back() != '/')
        path += '/';
    return path;
}

// The master file of a language in a folder: the name without extension when
// it exists, else with ".csv" when that exists, else with ".txt".
std::string MasterPath(const std::string& folder, const std::string& language) {
    const std::string base = "Master_Strings_" + language;
    std::string path = istr_FindInFolder(folder, base);
    if (istr_FileExists(path))
        return path;
    path = istr_FindInFolder(folder, base + ".csv");
    if (istr_FileExists(path))
        return path;
    return istr_FindInFolder(folder, base + ".txt");
}

bool ReadWholeFile(const std::string& path, std::string* bytes) {
    std::error_code ec;
    std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size > kMaxMasterFile)
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes->assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Writes bytes to a temporary file beside path and renames it over path.
bool WriteReplacing(const std::string& path, const std::string& bytes) {
    std::string temp = path + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0)
        return false;
    size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0)
        ok = false;
    if (::close(fd) != 0)
        ok = false;
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0)
        ok = false;
    if (!ok)
        ::unlink(temp.c_str());
    return ok;
}

// The report of one build, rewritten by every build.
class BuildLog {
  public:
    BuildLog() {
        // The build goes on without its report when the temp folder cannot be made.
        const std::string path = istr_BuildLogPath();
        if (!path.empty())
            m_file = std::fopen(path.c_str(), "w+");
    }
    ~BuildLog() {
        if (m_file)
            std::fclose(m_file);
    }
    BuildLog(const BuildLog&) = delete;
    BuildLog& operator=(const BuildLog&) = delete;

    void Write(const std::string& text) {
        if (m_file)
            std::fputs(text.c_str(), m_file);
    }

  private:
    std::FILE* m_file = nullptr;
};

}  // namespace

int16_t IStringTable::BuildLanguageFile(const std::string& language, const std::string& subFolder) {
    if (!IsSafeLanguageName(language)) {
        LOGGER_Error("Language name is not usable in a file name", kSourceFile, __LINE__);
        return 0;
    }
    const std::string sub = PlatformFolder(subFolder);
    if (sub.empty()) {
        LOGGER_Error("Unknown platform folder for language files", kSourceFile, __LINE__);
        return 0;
    }
    const std::string outFolder = istr_UserStringsFolder() + sub + "/";
    std::string masterSetting;
    {
        IniFile ini(istr_StringsIniPath().c_str(), true);
        masterSetting = ini.GetText(kSection, "MasterFileFolder", "");
    }
    std::string masterFolder = MasterFolderSetting(masterSetting);
    std::string master;
    if (!masterFolder.empty()) {
        master = MasterPath(masterFolder, language);
    } else {
        // Beside the language files first; else the master files the program ships.
        master = MasterPath(outFolder, language);
        if (!istr_FileExists(master))
            master = MasterPath(istr_ProgramStringsFolder() + sub + "/", language);
    }
    const std::string output = outFolder + MakeLanguageFileName(language);

    BuildLog log;
    log.Write("Parsing file " + master + "\n\n");
    std::string bytes;
    if (!istr_FileExists(master) || !ReadWholeFile(master, &bytes)) {
        log.Write("Master file not found or not readable.\n");
        return 0;
    }

    long errors = 0;
    std::string out;
    AppendBigEndian(&out, 1);
    AppendBigEndian(&out, 0);  // the count, set below
    int32_t records = 0;
    for (std::string& line : SplitLines(bytes)) {
        const int32_t id = records + 1;
        if (line.empty()) {
            ++errors;
            line = std::to_string(id) + " BLANK LINE FOUND";
            log.Write("Line: " + line + "\n");
        } else if (line.size() > kMaxMasterLine) {
            ++errors;
            log.Write("Line " + std::to_string(id) + " is longer than " + std::to_string(kMaxMasterLine) +
                      " characters; kept whole.\n");
        }
        std::string text;
        text.reserve(line.size());
        for (char c : line) {
            if (c != '"')
                text.push_back(c);
        }
        size_t dc = text.find("$$DC$$");
        if (dc != std::string::npos)
            text.replace(dc, 6, "\"");
        ++records;
        AppendBigEndian(&out, records);
        AppendBigEndian(&out, static_cast<int32_t>(text.size()));
        out += text;
    }
    std::string count;
    AppendBigEndian(&count, records);
    out.replace(4, 4, count);

    std::error_code ec;
    fs::create_directories(outFolder, ec);
    const bool written = WriteReplacing(output, out);
    if (!written) {
        log.Write("The language file could not be written: " + output + "\n");
        LOGGER_Error(("Language file could not be written: " + output).c_str(), kSourceFile, __LINE__);
    }
    if (errors == 0) {
        log.Write("No errors found.\n");
    } else {
        log.Write("\n" + std::to_string(errors) + " error" + (errors > 1 ? "s" : "") + " found.\n");
    }
    return written ? 1 : 0;
}

void IStringTable::BuildOnStart(const std::string& chosenLanguage) {
    const std::string settings = istr_StringsIniPath();
    bool all = false, mac = false, win = false, one = false, oneShot = true;
    {
        IniFile ini(settings.c_str(), true);
        all = ini.GetBool(kSection, "CreateAllFiles", false);
        mac = ini.GetBool(kSection, "CreateMacFiles", false);
        win = ini.GetBool(kSection, "CreateWinFiles", false);
        one = ini.GetBool(kSection, "CreateFile", false);
        oneShot = ini.GetBool(kSection, "OneShotCreateFile", true);
    }
    auto buildAll = [](const char* sub) {
        std::vector<std::string> languages;
        ListLanguages(&languages, true);
        for (const std::string& language : languages)
            BuildLanguageFile(language, sub);
    };
    auto clear = [&settings](const char* key) {
        IniFile ini(settings.c_str(), true);
        ini.WriteBool(kSection, key, false);
    };
    if (all) {
        buildAll("win");
        buildAll("mac");
        clear("CreateAllFiles");
    } else if (mac) {
        buildAll("mac");
        clear("CreateMacFiles");
    } else if (win) {
        buildAll("win");
        clear("CreateWinFiles");
    } else if (one) {
        if (BuildLanguageFile(chosenLanguage, "") == 1 && oneShot)
            clear("CreateFile");
    }
}
