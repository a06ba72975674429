// Missing texture pictures (see texture_check.h).
#include "modeling/photorender/texture_check.h"

#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "modeling/base/folder.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"

namespace {

constexpr const char* kSource = "photorender/texture_check";

TextureQuestionPort g_defaultPort;
TextureQuestionPort* g_port = nullptr;

struct Asked {
    std::string name;
    int32_t folderId;
};

// The answers of the current document.
struct DocumentAnswers {
    bool skipAll = false;
    std::vector<Asked> asked;
    // The files of each folder asked about, listed once per document.
    std::map<int32_t, std::set<std::string>> listed;
};
DocumentAnswers g_answers;

bool SameLetters(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        const bool letters = std::isalpha(x) && std::isalpha(y) && x < 128 && y < 128;
        if (letters ? std::tolower(x) != std::tolower(y) : x != y)
            return false;
    }
    return true;
}

const std::set<std::string>& Listing(int32_t folderId) {
    auto found = g_answers.listed.find(folderId);
    if (found != g_answers.listed.end())
        return found->second;
    std::set<std::string>& names = g_answers.listed[folderId];
    kelFolder folder(static_cast<short>(folderId), "", "", 1, 31);
    std::string name;
    for (int i = 0; folder.GetName(i, name); ++i)
        names.insert(name);
    return names;
}

// A name the document gives is used as a file name only when it stays in its folder.
bool SafeFileName(const std::string& name) {
    return !name.empty() && name.find_first_of("/\\") == std::string::npos &&
           name.find("..") == std::string::npos;
}

std::string Text(uint32_t id) {
    return IString_Text(id);
}

void Locate(const std::string& name, int32_t folderId) {
    TextureQuestionPort& port = texcheck_QuestionPort();
    if (!SafeFileName(name)) {
        port.Tell(Text(TEXCHECK_STR_BAD_NAME) + "\n" + name, "Error");
        LOGGER_Error(("Refused to copy a picture under the name " + name).c_str(), kSource, 0);
        return;
    }
    const std::string source = port.Locate(name);
    if (source.empty())
        return;
    kelFolder folder(static_cast<short>(folderId), "", "", 1, 31);
    std::string target;
    folder.GetEntryPath(name, target);
    std::error_code error;
    bool copied = false;
    if (!target.empty()) {
        std::filesystem::create_directories(std::filesystem::path(target).parent_path(), error);
        copied = std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing,
                                            error);
        if (copied)
            std::filesystem::permissions(target, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add, error);
    }
    const std::string rest =
        "\n\n" + Text(TEXCHECK_STR_FROM) + "\n" + source + "\n\n" + Text(TEXCHECK_STR_TO) + "\n" + target;
    if (copied) {
        g_answers.listed[folderId].insert(name);
        port.Tell(Text(TEXCHECK_STR_COPIED) + rest, "");
    } else {
        port.Tell(Text(TEXCHECK_STR_NOT_COPIED) + rest, "Error");
    }
}

}  // namespace

TextureQuestionPort& texcheck_QuestionPort() {
    return g_port ? *g_port : g_defaultPort;
}

void texcheck_SetQuestionPort(TextureQuestionPort* port) {
    g_port = port;
}

void texcheck_ResetForDocument() {
    g_answers = DocumentAnswers();
}

bool CheckTextureFile(const char* name, int32_t folderId) {
    const std::string wanted = name ? name : "";
    if (wanted.size() < 5)
        return false;
    if (Listing(folderId).count(wanted) != 0)
        return true;
    if (g_answers.skipAll)
        return false;
    for (const Asked& a : g_answers.asked)
        if (a.folderId == folderId && SameLetters(a.name, wanted))
            return false;
    g_answers.asked.push_back({wanted, folderId});
    const std::string message = " " + Text(TEXCHECK_STR_MISSING) + " " + wanted + " " +
                                Text(TEXCHECK_STR_NOT_FOUND) + " " + Text(TEXCHECK_STR_LOCATE);
    switch (texcheck_QuestionPort().Ask(message)) {
        case TEXCHECK_LOCATE:
            Locate(wanted, folderId);
            break;
        case TEXCHECK_SKIP_ALL:
            g_answers.skipAll = true;
            break;
        default:
            break;
    }
    return false;
}

bool TextureFileChecker::CheckTextureFile(const char* name, int32_t folderId) {
    return ::CheckTextureFile(name, folderId);
}
