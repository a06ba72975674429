// The program's folders and the user's language code.
#include <unistd.h>

#include <QLocale>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "modeling/base/filemgr.h"
#include "modeling/filedialogs/winfutls.h"

namespace {

// The text into the caller's buffer (cut to size - 1 and terminated) when it
// has more than one byte, else into the module's copy.
const char* CopyOut(const std::string& text, std::string& kept, char* buffer, std::size_t size) {
    // The module's copy is renewed even when the caller brings a buffer, so a pointer handed out
    // by an earlier call does not survive this one.
    kept = text;
    if (buffer == nullptr || size <= 1) {
        return kept.c_str();
    }
    // For "/opt/torvex/" (12 bytes) and a size of 8, n is 7 and the buffer receives "/opt/to" and
    // the terminator.
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return buffer;
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

const char* win_GetAppFolder(char* buffer, std::size_t size) {
    // Each folder getter has its own copy, so asking for the Windows folder leaves a pointer to
    // the program folder valid.
    static std::string kept;
    return CopyOut(_QueryAppFolderPath(FOLDERID_PROGRAM), kept, buffer, size);
}

const char* win_GetProgramFileName() {
    return "torvex";
}

const char* win_GetWindowsFolder(char* buffer, std::size_t size) {
    static std::string kept;
    return CopyOut(_QueryAppFolderPath(FOLDERID_WINDOWS), kept, buffer, size);
}

std::string win_GetWindowsFolderPath() {
    return _QueryAppFolderPath(FOLDERID_WINDOWS);
}

std::string win_GetModulePath() {
    // Read once, at the first call; later calls return the same text, "Unknown" included.
    static const std::string path = [] {
        char buffer[PATH_MAX];
        // readlink writes no terminator, so the string is built from the returned length.
        const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
        return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string("Unknown");
    }();
    return path;
}

std::string win_GetTempFolder() {
    const std::string folder = FILE_GetTempFolder();
    // Callers can write into the folder at once, because it is created before its name is handed
    // out.
    return FILE_CreateFolder(folder) ? folder : std::string();
}

bool win_GetTempFolderPath(char* buffer, std::size_t size) {
    const std::string folder = win_GetTempFolder();
    // Unlike CopyOut this never cuts: a folder of 12 characters needs at least 13 bytes, the last
    // for the terminator.
    if (buffer == nullptr || folder.empty() || folder.size() >= size) {
        return false;
    }
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return true;
}

std::string win_GetUserAppDataFolder() {
    return _QueryUserRoot();
}

std::string win_GetCommonAppDataFolder() {
    return _QueryAllUsersRoot();
}

std::string win_GetCustomDataFolder() {
    return std::string();
}

std::string win_LanguageCodeFor(const std::string& localeName) {
    // "de_DE.UTF-8@euro": the language and territory come before '.' and '@'.
    const std::string base = localeName.substr(0, localeName.find_first_of(".@"));
    // An empty name, or one that starts with '.' or '@', counts as the C locale here.
    if (base.empty() || base == "C" || base == "POSIX") {
        return "en";
    }
    const QLocale locale(QString::fromLatin1(base.c_str()));
    switch (locale.language()) {
        case QLocale::German:
            return "de";
        case QLocale::English:
            return "en";
        case QLocale::French:
            return "fr";
        case QLocale::Italian:
            return "it";
        case QLocale::Portuguese:
            return "pt";
        case QLocale::Russian:
            return "ru";
        case QLocale::Swedish:
            return "sv";
        case QLocale::C:
        case QLocale::AnyLanguage:
            // QLocale answers the C locale for a name it does not know.
            return std::string();
        default:
            // "nl_NL" is Dutch and gives "Du", with the capital of the English name, unlike the
            // lower-case codes above.
            return QLocale::languageToString(locale.language()).left(2).toStdString();
    }
}

// The first variable with a value decides, even if its language is unknown and the answer is
// empty. A variable set to nothing is passed over like an unset one.
std::string win_GetLanguageCode() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string value = Env(variable);
        if (!value.empty()) {
            return win_LanguageCodeFor(value);
        }
    }
    return win_LanguageCodeFor("C");
}
