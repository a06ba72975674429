// Missing texture pictures (see texture_check.h).
#include "modeling/photorender/texture_check.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "modeling/base/filemgr_lists.h"
#include "modeling/base/folder.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"

namespace {

constexpr const char* kSource = "photorender/texture_check";

// Answers while no port has been installed, so the code below can ask and tell without testing for
// null.
TextureQuestionPort g_defaultPort;
TextureQuestionPort* g_port = nullptr;

// The answers of the current document.
struct DocumentAnswers {
    bool skipAll = false;
    // The folder and the name (letters a to z in lower case) of each question asked.
    std::set<std::pair<int32_t, std::string>> asked;
};
DocumentAnswers g_answers;

// Only A to Z change, whatever the locale; the bytes of other characters pass through, so accented
// letters still have to match in case.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Cuts at the last dot only: "oak.old.png" gives "oak.old", and a name without a dot comes back
// whole.
std::string Stem(const std::string& name) {
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The files of one folder by name, kept while none of its directories
// changes (a file added or removed changes its directory's time).
struct FolderIndex {
    std::vector<std::filesystem::file_time_type> stamps;
    std::map<std::string, std::string> exact, lower, lowerStem;
};
std::map<int32_t, FolderIndex> g_indexes;

std::vector<std::filesystem::file_time_type> Stamps(int32_t folderId) {
    std::vector<std::filesystem::file_time_type> stamps;
    for (const std::string& dir : FILE_GetFolderListDirectories(static_cast<short>(folderId), "", 31)) {
        std::error_code error;
        stamps.push_back(std::filesystem::last_write_time(dir, error));
        // A directory whose time cannot be read still takes its place in the list, so the list
        // compares equal on the next call and changes once the directory can be read.
        if (error)
            stamps.back() = std::filesystem::file_time_type::min();
    }
    return stamps;
}

// The reference points into g_indexes: a later call for the same folder may refill it, and
// texcheck_ResetForDocument destroys it, so it should not be kept. The times are read on every
// call, but the folder is listed again only when they differ.
const FolderIndex& IndexOf(int32_t folderId) {
    std::vector<std::filesystem::file_time_type> stamps = Stamps(folderId);
    auto found = g_indexes.find(folderId);
    if (found != g_indexes.end() && found->second.stamps == stamps)
        return found->second;
    FolderIndex& index = g_indexes[folderId];
    index = FolderIndex();
    index.stamps = std::move(stamps);
    kelFolder folder(static_cast<short>(folderId), "", "", 1, 31);
    std::string name, path;
    // The first of equal names is the one of highest priority.
    for (int i = 0; folder.GetName(i, name) && folder.GetFullPath(i, path); ++i) {
        // emplace leaves an existing key alone, which is what lets the first of equal names win.
        // In lowerStem "Oak.png" and "oak.jpg" share the key "oak", and the one listed first is
        // kept.
        index.exact.emplace(name, path);
        index.lower.emplace(Lower(name), path);
        index.lowerStem.emplace(Lower(Stem(name)), path);
    }
    return index;
}

// A name the document gives is used as a file name only when it stays in its folder.
bool SafeFileName(const std::string& name) {
    // Two dots in a row are refused anywhere, so "a..b.png" is turned down as well.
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
    // An empty path means no picture was chosen, and the call ends without a message.
    if (source.empty())
        return;
    kelFolder folder(static_cast<short>(folderId), "", "", 1, 31);
    std::string target;
    folder.GetEntryPath(name, target);
    std::error_code error;
    bool copied = false;
    if (!target.empty()) {
        // A failure here is not tested on its own; the copy then fails too and is reported below.
        std::filesystem::create_directories(std::filesystem::path(target).parent_path(), error);
        copied = std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing,
                                            error);
        // The copy takes over the source's permissions, so one made from a read-only picture could
        // not be overwritten later without this.
        if (copied)
            std::filesystem::permissions(target, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add, error);
    }
    const std::string rest =
        "\n\n" + Text(TEXCHECK_STR_FROM) + "\n" + source + "\n\n" + Text(TEXCHECK_STR_TO) + "\n" + target;
    if (copied) {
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

// Call it when the document changes: otherwise a "skip all" or a question already asked would
// silence questions about the next document's pictures.
void texcheck_ResetForDocument() {
    g_answers = DocumentAnswers();
    g_indexes.clear();
}

// The tries run from strictest to loosest and the first hit wins. With only "oak.png" in the
// folder, "OAK.PNG" is found by the second and "Oak" by the third; "Oak.png" finds a file named
// just "oak" by the fourth. "oak.jpg" does not find "oak.png".
std::string texcheck_FindPicture(const std::string& name, int32_t folderId) {
    if (name.empty())
        return {};
    const FolderIndex& index = IndexOf(folderId);
    const std::string lower = Lower(name);
    // Exactly; with letter case ignored; an entry without its extension; the
    // name without its extension.
    for (const auto& [table, key] :
         {std::pair{&index.exact, name}, std::pair{&index.lower, lower}, std::pair{&index.lowerStem, lower},
          std::pair{&index.lower, Lower(Stem(name))}}) {
        if (auto found = table->find(key); found != table->end())
            return found->second;
    }
    return {};
}

bool CheckTextureFile(const char* name, int32_t folderId) {
    const std::string wanted = name ? name : "";
    // Names under five characters count as missing without a question; "a.png" is the shortest of
    // its kind to pass.
    if (wanted.size() < 5)
        return false;
    // Only the exact spelling counts here, unlike in texcheck_FindPicture, which also accepts
    // other letter case.
    if (IndexOf(folderId).exact.count(wanted) != 0)
        return true;
    if (g_answers.skipAll)
        return false;
    // The question is noted before it is put, so each name is asked about once a folder and
    // document, whatever the answer; "Oak.png" and "oak.png" count as one.
    if (!g_answers.asked.emplace(folderId, Lower(wanted)).second)
        return false;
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
    // False even when Locate has just copied the picture; a later call looks in the folder again
    // through IndexOf.
    return false;
}

bool TextureFileChecker::CheckTextureFile(const char* name, int32_t folderId) {
    // The leading :: picks the free function; without it the method would call itself without end.
    return ::CheckTextureFile(name, folderId);
}
