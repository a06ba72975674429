// The language-file builder: compiles a master text file (one text per line, the
// line number being the text's id) into the binary language file that the
// string table reads, with a report of problem lines in "StringErrors.log" in
// the user's log folder. It runs at start-up, before the table reads its file,
// when "Strings.ini" asks for it; asked for at every start, it rebuilds only a
// language file whose master file (or the choice of it) changed since its
// build. Language files are written into the strings folder of the user's
// cache, never into the installation.
//
// The language file is replaced only when the whole new file was written: it is
// written record by record to a temporary file beside the target and renamed
// over it. A missing master file leaves the existing language file alone.
// Memory stays about the master file's size: the master is read whole, the
// lines are taken from it in place and the records stream out.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/istring_files.h"
#include "modeling/base/msglog.h"
#include "platform/filesys/tempbeside.h"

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

// Calls `each` with every line of a text file, lines ending at CR, LF or CR LF;
// a last line without an end counts, an end of file right after a line end does
// not start one. The lines are views into the bytes: no copy of the file is made.
template <class Each>
void ForEachLine(const std::string& bytes, Each each) {
    size_t start = 0;
    size_t i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            each(std::string_view(bytes).substr(start, i - start));
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < bytes.size())
        each(std::string_view(bytes).substr(start));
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
    bytes->resize(static_cast<size_t>(size));
    in.read(bytes->data(), static_cast<std::streamsize>(size));
    return static_cast<std::uintmax_t>(in.gcount()) == size && !in.bad();
}

// What a built language file was made from: the master file (path, identity,
// size and time) and the built file itself (size and time), one line. A built
// file is current while the stamp beside it still describes both: a master file
// replaced by an older copy (an upgrade's files keep their dates) differs too.
std::string SourceStamp(const std::string& master, const std::string& built) {
    struct stat m {};
    struct stat b {};
    if (::stat(master.c_str(), &m) != 0 || ::stat(built.c_str(), &b) != 0)
        return std::string();
    return master + "|" + std::to_string(m.st_dev) + ":" + std::to_string(m.st_ino) + ":" +
           std::to_string(m.st_size) + ":" + std::to_string(m.st_mtim.tv_sec) + "." +
           std::to_string(m.st_mtim.tv_nsec) + "|" + std::to_string(b.st_size) + ":" +
           std::to_string(b.st_mtim.tv_sec) + "." + std::to_string(b.st_mtim.tv_nsec) + "\n";
}

// The stamp's file: hidden beside the built file, so that no listing of
// language files takes it for one.
std::string StampPath(const std::string& folder, const std::string& builtName) {
    return folder + "." + builtName + ".source";
}

bool IsCurrent(const std::string& master, const std::string& built, const std::string& stampPath) {
    const std::string now = SourceStamp(master, built);
    if (now.empty())
        return false;
    std::ifstream in(stampPath, std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return kept == now;
}

void WriteStamp(const std::string& master, const std::string& built, const std::string& stampPath) {
    const std::string stamp = SourceStamp(master, built);
    std::ofstream out(stampPath, std::ios::binary | std::ios::trunc);
    if (!stamp.empty())
        out << stamp;
}

// The language file as it is built: records go out through a small buffer into
// a temporary beside the target, so memory does not grow with the file; the
// count at the front is patched in at the end.
class LanguageFileWriter {
  public:
    explicit LanguageFileWriter(const std::string& path) : m_temp(path) {
        AppendBigEndian(&m_buffer, 1);
        AppendBigEndian(&m_buffer, 0);  // the count, patched by Finish
    }
    void Add(int32_t id, const std::string& text) {
        AppendBigEndian(&m_buffer, id);
        AppendBigEndian(&m_buffer, static_cast<int32_t>(text.size()));
        m_buffer += text;
        ++m_count;
        if (m_buffer.size() >= kFlushAt)
            Flush();
    }
    // Writes out the rest and the count and puts the file in place.
    bool Finish() {
        Flush();
        std::string count;
        AppendBigEndian(&count, m_count);
        m_ok = m_ok && m_temp.IsOpen() && ::pwrite(m_temp.Fd(), count.data(), 4, 4) == 4;
        return m_ok && m_temp.Commit();
    }

  private:
    static constexpr size_t kFlushAt = 1 << 16;
    void Flush() {
        size_t done = 0;
        while (m_ok && done < m_buffer.size()) {
            const ssize_t n =
                m_temp.IsOpen() ? ::write(m_temp.Fd(), m_buffer.data() + done, m_buffer.size() - done) : -1;
            if (n < 0 && errno == EINTR)
                continue;
            m_ok = n > 0;
            done += n > 0 ? static_cast<size_t>(n) : 0;
        }
        m_buffer.clear();
    }

    TempBeside m_temp;
    std::string m_buffer;
    int32_t m_count = 0;
    bool m_ok = true;
};

// The report of one build, rewritten by every build.
class BuildLog {
  public:
    BuildLog() {
        // The build goes on without its report when the log folder cannot be made.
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

int16_t IStringTable::BuildLanguageFile(const std::string& language, const std::string& subFolder,
                                        bool whenChanged) {
    if (!IsSafeLanguageName(language)) {
        LOGGER_Error("Language name is not usable in a file name", kSourceFile, __LINE__);
        return 0;
    }
    const std::string sub = PlatformFolder(subFolder);
    if (sub.empty()) {
        LOGGER_Error("Unknown platform folder for language files", kSourceFile, __LINE__);
        return 0;
    }
    const std::string outFolder = istr_BuiltStringsFolder() + sub + "/";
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
        // The user's own master file first; else the master files the program ships.
        master = MasterPath(istr_UserStringsFolder() + sub + "/", language);
        if (!istr_FileExists(master))
            master = MasterPath(istr_ProgramStringsFolder() + sub + "/", language);
    }
    const std::string output = outFolder + MakeLanguageFileName(language);
    const std::string stamp = StampPath(outFolder, MakeLanguageFileName(language));
    if (whenChanged && IsCurrent(master, output, stamp))
        return 1;

    BuildLog log;
    log.Write("Parsing file " + FILE_ShownPath(master) + "\n\n");
    std::string bytes;
    if (!istr_FileExists(master) || !ReadWholeFile(master, &bytes)) {
        log.Write("Master file not found or not readable.\n");
        return 0;
    }

    std::error_code ec;
    fs::create_directories(outFolder, ec);
    LanguageFileWriter out(output);
    long errors = 0;
    int32_t records = 0;
    std::string text;
    ForEachLine(bytes, [&](std::string_view line) {
        const int32_t id = records + 1;
        text.clear();
        if (line.empty()) {
            ++errors;
            text = std::to_string(id) + " BLANK LINE FOUND";
            log.Write("Line: " + text + "\n");
        } else {
            if (line.size() > kMaxMasterLine) {
                ++errors;
                log.Write("Line " + std::to_string(id) + " is longer than " + std::to_string(kMaxMasterLine) +
                          " characters; kept whole.\n");
            }
            for (char c : line) {
                if (c != '"')
                    text.push_back(c);
            }
            size_t dc = text.find("$$DC$$");
            if (dc != std::string::npos)
                text.replace(dc, 6, "\"");
        }
        ++records;
        out.Add(records, text);
    });
    const bool written = out.Finish();
    if (written)
        WriteStamp(master, output, stamp);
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
        // A one-shot request rebuilds; the standing request of every start
        // rebuilds only what its master file or the settings changed.
        if (BuildLanguageFile(chosenLanguage, "", !oneShot) == 1 && oneShot)
            clear("CreateFile");
    }
}
