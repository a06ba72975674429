// The recovery copy of the open document (see crash_report.h).
#include <unistd.h>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/crash/crash_report.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_save.h"

namespace {

// Names tried for a recovery copy before giving up.
constexpr int kMaxNumber = 1000;

}  // namespace

// The fields go in raw, so months count from 0 and years from 1900. For 5 March 2024, 14:07:09,
// "part.tx" with extension "tx" becomes "part_CrashRecovery_251479124.tx"; without a file the
// "part_" is left out.
std::string crash_RecoveryName(const std::string& document, bool hasFile, const std::tm& when,
                               const std::string& extension) {
    std::string name;
    if (hasFile) {
        const std::size_t dot = document.find_last_of('.');
        name = (dot == std::string::npos ? document : document.substr(0, dot)) + "_";
    }
    name += "CrashRecovery_";
    for (int field : {when.tm_mon, when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec, when.tm_year})
        name += std::to_string(field);
    return name + "." + extension;
}

std::string crash_FreePath(const std::string& folder, const std::string& name) {
    std::string base = folder;
    if (!base.empty() && base.back() != '/')
        base += '/';
    const std::size_t dot = name.find_last_of('.');
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    // The extension keeps its dot, so the second try for "a.tx" is "a_2.tx" and the last is
    // "a_1000.tx". When all are taken the answer is empty.
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    // Without padding, month 1 day 11 and month 11 day 1 give the same
    // digits: a taken name gets a number instead of being overwritten.
    for (int number = 1; number <= kMaxNumber; ++number) {
        const std::string candidate =
            base + (number == 1 ? name : stem + "_" + std::to_string(number) + extension);
        if (::access(candidate.c_str(), F_OK) != 0)
            return candidate;
    }
    return std::string();
}

// The crash handler calls this in a forked child, so the changes made to the program's memory
// here, such as the Quiet setting, never reach the crashed process.
bool crash_SaveRecovery(const std::string& documentsFolder, std::string* path) {
    const DocModel* document = DOC_CurrentDocument();
    if (document == nullptr || path == nullptr)
        return false;
    // A document without a folder has no place of its own, so its copy goes to documentsFolder;
    // with neither, nothing is saved.
    const bool hasFile = !document->spec.folder.empty();
    const std::string folder = hasFile ? document->spec.folder : documentsFolder;
    if (folder.empty())
        return false;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (::localtime_r(&now, &local) == nullptr)
        return false;
    const char* extension = FILETYPE_ExtById(FILETYPE_NATIVE);
    const std::string name =
        crash_RecoveryName(document->spec.name, hasFile, local, extension != nullptr ? extension : "tx");
    const std::string full = crash_FreePath(folder, name);
    if (full.empty())
        return false;
    // No message box may wait for an answer in the crashed program.
    if (globals != nullptr)
        globals->Quiet = 1;
    FileSpec spec(full.c_str());
    if (DOC_SaveNative(spec, FILETYPE_NATIVE, DOC_SAVE_AUTOSAVE) != 1)
        return false;
    *path = full;
    // The path is handed out only after a successful save; on every failure the caller's string is
    // untouched.
    return true;
}
