// Registration of document types with the desktop (see windesktop.h).
#include "platform/win/windesktop.h"

#include <unistd.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

#include "platform/filesys/tempbeside.h"

namespace {

namespace fs = std::filesystem;

// Serves both as the file name under applications/ and as the value written to mimeapps.list; the
// desktop finds the program only while the two agree.
constexpr const char* kEntryName = "torvex.desktop";

// An environment folder that is set and absolute, with a trailing '/'; a
// relative one is ignored, as the base directory rules say.
std::string Home(const char* variable, const char* fallback) {
    // With the variable set to "/srv/d" the answer is "/srv/d/"; with it unset and HOME "/home/u"
    // it is "/home/u/" plus the fallback, which must therefore bring its own trailing '/'. An
    // empty answer means that no folder is known, and callers have to check for it.
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/')
        return std::string(value) + (std::string(value).back() == '/' ? "" : "/");
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/')
        return std::string();
    return std::string(home) + "/" + fallback;
}

// One Exec argument: in double quotes, with '"', '`', '$' and '\' escaped by
// a backslash; then the string rule doubles every backslash once more.
std::string ExecArgument(const std::string& argument) {
    // The two passes must run in this order, as the reader undoes the string rule first and the
    // quoting second. For /a$b the first pass gives "/a\$b" and the second "/a\\$b", quotes
    // included.
    std::string quoted = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    std::string value;
    for (char c : quoted) {
        if (c == '\\')
            value += "\\\\";
        else if (c == '\n')
            value += "\\n";
        else if (c == '\t')
            value += "\\t";
        else if (c == '\r')
            value += "\\r";
        else
            value += c;
    }
    return value;
}

// Escapes text for element content and for attribute values in double quotes; a single quote needs
// no escape in either.
std::string XmlText(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Comments may not hold "--".
std::string XmlComment(const std::string& text) {
    // The test looks at the output, not the input, so a run is broken up evenly: "a--b" becomes
    // "a- b" and "---" becomes "- -".
    std::string out;
    for (char c : text)
        out += (c == '-' && !out.empty() && out.back() == '-') ? ' ' : c;
    return out;
}

// The name is cut at the first dot, so "/opt/draw.v2.bin" gives "draw Drawing"; a name without a
// dot is kept whole, as find then answers npos.
std::string Description(const std::string& programPath) {
    std::string name = fs::path(programPath).filename().string();
    name = name.substr(0, name.find('.'));
    return name + " Drawing";
}

std::string MimeTypeList(const std::vector<win_DocumentType>& types) {
    std::string list;
    for (const win_DocumentType& type : types)
        list += win_MimeTypeName(type.extension) + ";";
    return list;
}

// A file written under a temporary name beside its target (TempBeside),
// renamed over it by Commit; one not committed is removed.
class PendingFile {
  public:
    // Nothing is thrown for a failed write: the result is kept in ok_, and the caller asks Ok()
    // before Commit(). An error in making the folders is not looked at here, since the temporary
    // file then cannot be opened and IsOpen() tells.
    PendingFile(std::string target, const std::string& text) : target_(std::move(target)) {
        std::error_code error;
        fs::create_directories(fs::path(target_).parent_path(), error);
        temp_ = std::make_unique<TempBeside>(target_);
        const char* p = text.data();
        std::size_t left = text.size();
        ok_ = temp_->IsOpen();
        while (ok_ && left > 0) {
            // write may take only part of the text, so the loop goes on from where it stopped. A
            // call interrupted by a signal is repeated; a result of 0 counts as failure, which
            // keeps the loop from running forever.
            const ssize_t n = ::write(temp_->Fd(), p, left);
            if (n < 0 && errno == EINTR)
                continue;
            ok_ = n > 0;
            if (ok_) {
                p += n;
                left -= static_cast<std::size_t>(n);
            }
        }
    }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    bool Ok() const { return ok_; }
    bool Commit() { return temp_->Commit(); }
    const std::string& Target() const { return target_; }

  private:
    std::string target_;
    std::unique_ptr<TempBeside> temp_;
    bool ok_ = false;
};

}  // namespace

// Answers the exit code, or -1 when the program did not start within 5 seconds, did not end within
// 60, or crashed. Exit codes here are never negative, so -1 stays unambiguous. The arguments go as
// a list without a shell, so spaces in them need no quoting. The call blocks until the end.
int win_RunProcess(const std::string& program, const std::vector<std::string>& args) {
    QStringList list;
    for (const std::string& arg : args)
        list << QString::fromStdString(arg);
    QProcess process;
    process.start(QString::fromStdString(program), list);
    if (!process.waitForStarted(5000))
        return -1;
    if (!process.waitForFinished(60000)) {
        process.kill();
        // Gives the killed process a moment to be collected before the QProcess is destroyed.
        process.waitForFinished(1000);
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

std::string win_MimeTypeName(const std::string& extension) {
    return "application/x-torvex-" + extension;
}

std::string win_DesktopEntryText(const std::string& programPath, const std::vector<win_DocumentType>& types) {
    std::ostringstream out;
    // The %f, which the desktop replaces with the opened file, stands outside the quoted program
    // path because field codes do not belong inside quotes. NoDisplay keeps the entry out of menus
    // while its associations still work.
    out << "[Desktop Entry]\n"
        << "Type=Application\n"
        << "Name=Torvex\n"
        << "Exec=" << ExecArgument(programPath) << " %f\n"
        << "Terminal=false\n"
        << "NoDisplay=true\n"
        << "MimeType=" << MimeTypeList(types) << "\n";
    return out.str();
}

std::string win_MimePackageText(const std::string& programPath, const std::vector<win_DocumentType>& types) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (const win_DocumentType& type : types) {
        out << "  <!-- " << XmlComment(type.className) << " -->\n"
            << "  <mime-type type=\"" << XmlText(win_MimeTypeName(type.extension)) << "\">\n"
            << "    <comment>" << XmlText(Description(programPath)) << "</comment>\n"
            << "    <glob pattern=\"*." << XmlText(type.extension) << "\"/>\n"
            << "  </mime-type>\n";
    }
    out << "</mime-info>\n";
    return out.str();
}

// Returns the existing text with this program as default for the types, leaving other sections and
// foreign lines in place. The new lines go right below the first [Default Applications] header;
// without such a section, one is added at the end. Running it on its own result changes nothing.
std::string win_MimeAppsText(const std::string& existing, const std::vector<win_DocumentType>& types) {
    const std::string header = "[Default Applications]";
    std::vector<std::string> lines;
    {
        std::istringstream in(existing);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
    }
    auto ours = [&types](const std::string& line) {
        // The "=" belongs to the compared prefix, so the extension "ab" does not match a line for
        // "abc".
        for (const win_DocumentType& type : types)
            if (line.rfind(win_MimeTypeName(type.extension) + "=", 0) == 0)
                return true;
        return false;
    };
    std::vector<std::string> result;
    bool inDefaults = false, added = false;
    auto addOurs = [&]() {
        for (const win_DocumentType& type : types)
            result.push_back(win_MimeTypeName(type.extension) + "=" + kEntryName + ";");
        added = true;
    };
    for (const std::string& line : lines) {
        const bool section = !line.empty() && line.front() == '[';
        if (section && inDefaults && !added)
            addOurs();
        if (section)
            inDefaults = line == header;
        // This program's earlier lines for these types give way to the new ones.
        if (inDefaults && !section && ours(line))
            continue;
        result.push_back(line);
        if (section && inDefaults && !added)
            addOurs();
    }
    // No section was found: a blank line sets the new one apart, unless the file is empty or
    // already ends with one.
    if (!added) {
        if (!result.empty() && !result.back().empty())
            result.push_back("");
        result.push_back(header);
        addOurs();
    }
    std::string text;
    for (const std::string& line : result)
        text += line + "\n";
    return text;
}

std::string win_XdgDataHome() {
    return Home("XDG_DATA_HOME", ".local/share/");
}

std::string win_XdgConfigHome() {
    return Home("XDG_CONFIG_HOME", ".config/");
}

// Answers an empty string on success, else a message for the user. Everything is checked and
// written under temporary names before the first target is replaced, so an early failure leaves
// the user's files as they were.
std::string win_RegisterDocumentTypes(const std::string& programPath,
                                      const std::vector<win_DocumentType>& types,
                                      const win_ProcessRunner& runner) {
    if (types.empty())
        return std::string();
    const std::string data = win_XdgDataHome();
    const std::string config = win_XdgConfigHome();
    if (data.empty() || config.empty())
        return "The user's data folder is not known (neither XDG_DATA_HOME nor HOME is set): "
               "the file types were not registered.";
    // The extension ends up in a type name, a glob pattern and a line of mimeapps.list, where
    // these characters would have a meaning of their own: "a*" would match far more files than
    // meant.
    for (const win_DocumentType& type : types)
        if (type.extension.empty() || type.extension.find_first_of("/\\*?[]<>&\"' ") != std::string::npos)
            return "\"" + type.extension +
                   "\" is not a file name extension: the file types were not registered.";
    std::string existing;
    const std::string appsPath = config + "mimeapps.list";
    {
        std::error_code error;
        // A missing file is normal and counts as empty. One that exists but cannot be opened ends
        // the registration, because going on with an empty text would wipe out the user's other
        // defaults.
        if (fs::exists(appsPath, error)) {
            std::ifstream in(appsPath, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            if (!in.good() && !in.eof())
                return "The file \"" + appsPath + "\" cannot be read: the file types were not registered.";
            existing = text.str();
        }
    }
    PendingFile entry(data + "applications/" + kEntryName, win_DesktopEntryText(programPath, types));
    PendingFile package(data + "mime/packages/torvex.xml", win_MimePackageText(programPath, types));
    PendingFile apps(appsPath, win_MimeAppsText(existing, types));
    // Returning from here destroys the three objects, which removes their temporary files.
    for (PendingFile* file : {&entry, &package, &apps})
        if (!file->Ok())
            return "The file \"" + file->Target() +
                   "\" cannot be written: the file types were not registered.";
    // The order matters: mimeapps.list comes last, so it names the desktop entry only once that is
    // in place.
    for (PendingFile* file : {&entry, &package, &apps})
        if (!file->Commit())
            return "The file \"" + file->Target() +
                   "\" cannot be replaced: the file types were not registered.";
    // The tool takes the folder above packages/ and rebuilds the database from it. The files are
    // already in place by now, so the messages below say "registered, but". An empty runner is
    // treated like a program that could not be run.
    const int code = runner ? runner("update-mime-database", {data + "mime"}) : -1;
    if (code == -1)
        return "The file types were registered, but \"update-mime-database\" (shared-mime-info) could not be "
               "run: the desktop may not know them until it is installed.";
    if (code != 0)
        return "The file types were registered, but \"update-mime-database\" failed (exit code " +
               std::to_string(code) + ").";
    return std::string();
}
